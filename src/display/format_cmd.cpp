/*
 * Builds formatting commands through named factories, which are the way in because the constructor
 * that takes a command code is private. Each factory fills just the fields its command uses and
 * leaves the others at their defaults. Style is a plain pointer that the command does not own,
 * while Attr belongs to the command.
 */
#include "display/format_cmd.h"

#include "support/units.h"

namespace tavlin {

TFormatCmdObj TFormatCmdObj::Move(TFormatCommand direction, int32_t amount) {
  // A direction other than fcMoveLeft becomes fcMoveRight, so no unrelated command code can slip
  // in.
  TFormatCmdObj command(direction == fcMoveLeft ? fcMoveLeft : fcMoveRight);
  command.Amount = amount;
  return command;
}

TFormatCmdObj TFormatCmdObj::SetStyle(TStyleObj* style) {
  TFormatCmdObj command(fcSetStyle);
  command.Style = style;
  return command;
}

TFormatCmdObj TFormatCmdObj::SetFontFace(std::string face) {
  TFormatCmdObj command(fcSetFontFace);
  command.FontName = std::move(face);
  return command;
}

TFormatCmdObj TFormatCmdObj::SetFontSize(int32_t points) {
  TFormatCmdObj command(fcSetFontSize);
  command.Size = PointsToLogical(points);
  return command;
}

TFormatCmdObj TFormatCmdObj::FontAttribute(uint8_t kind, bool on) {
  TFormatCmdObj command(on ? fcFontAttrOn : fcFontAttrOff);
  // The range is empty because Attr serves here to carry the kind alone.
  command.Attr = std::make_unique<TAttrObj>(0, 0, kind);
  return command;
}

TFormatCmdObj TFormatCmdObj::AddAttr(std::unique_ptr<TAttrObj> attr) {
  TFormatCmdObj command(fcAddAttr);
  command.Attr = std::move(attr);
  return command;
}

TFormatCmdObj TFormatCmdObj::RemoveAttr(std::unique_ptr<TAttrObj> attr) {
  TFormatCmdObj command(fcRemoveAttr);
  command.Attr = std::move(attr);
  return command;
}

TFormatCmdObj TFormatCmdObj::Bullet(bool on) {
  return TFormatCmdObj(on ? fcBulletOn : fcBulletOff);
}

TFormatCmdObj TFormatCmdObj::Alignment(int alignment) {
  return TFormatCmdObj(alignment == 1 ? fcAlignRight : alignment == 2 ? fcAlignCentre : fcAlignLeft);
}

}  // namespace tavlin
