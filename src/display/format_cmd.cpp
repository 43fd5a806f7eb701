/*
 * Builds the formatting commands that display objects take in ApplyFormat. Each function picks a
 * command code and sets only the fields that go with it, leaving the others at their defaults. A
 * command owns its attribute but merely points to its style, so the style must outlive the
 * command.
 */
#include "display/format_cmd.h"

#include "support/units.h"

namespace tavlin {

TFormatCmdObj TFormatCmdObj::Move(TFormatCommand direction, int32_t amount) {
  // Any direction other than MoveLeft becomes MoveRight.
  TFormatCmdObj command(direction == TFormatCommand::MoveLeft ? TFormatCommand::MoveLeft : TFormatCommand::MoveRight);
  command.Amount = amount;
  return command;
}

TFormatCmdObj TFormatCmdObj::SetStyle(TStyleObj* style) {
  TFormatCmdObj command(TFormatCommand::SetStyle);
  command.Style = style;
  return command;
}

TFormatCmdObj TFormatCmdObj::SetFontFace(std::string face) {
  TFormatCmdObj command(TFormatCommand::SetFontFace);
  command.FontName = std::move(face);
  return command;
}

TFormatCmdObj TFormatCmdObj::SetFontSize(int32_t points) {
  TFormatCmdObj command(TFormatCommand::SetFontSize);
  // Size is kept in logical units, not points; 72 points are an inch, or 254 units.
  command.Size = PointsToLogical(points);
  return command;
}

TFormatCmdObj TFormatCmdObj::FontAttribute(uint8_t kind, bool on) {
  TFormatCmdObj command(on ? TFormatCommand::FontAttrOn : TFormatCommand::FontAttrOff);
  // The attribute carries just the kind here; its range is empty.
  command.Attr = std::make_unique<TAttrObj>(0, 0, kind);
  return command;
}

TFormatCmdObj TFormatCmdObj::AddAttr(std::unique_ptr<TAttrObj> attr) {
  TFormatCmdObj command(TFormatCommand::AddAttr);
  command.Attr = std::move(attr);
  return command;
}

TFormatCmdObj TFormatCmdObj::RemoveAttr(std::unique_ptr<TAttrObj> attr) {
  TFormatCmdObj command(TFormatCommand::RemoveAttr);
  command.Attr = std::move(attr);
  return command;
}

TFormatCmdObj TFormatCmdObj::Bullet(bool on) {
  return TFormatCmdObj(on ? TFormatCommand::BulletOn : TFormatCommand::BulletOff);
}

TFormatCmdObj TFormatCmdObj::Alignment(int alignment) {
  using enum TFormatCommand;
  // 1 is right and 2 is centre; any other number, 0 included, gives left.
  return TFormatCmdObj(alignment == 1 ? JustifyRight : alignment == 2 ? JustifyCentre : JustifyLeft);
}

}  // namespace tavlin
