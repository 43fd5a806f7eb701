// One formatting command applied to selected objects through ApplyFormat.
//
// Math objects obey moving (0, 1) and font attributes (5, 6); paragraphs
// obey every command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/attr_obj.h"
#include "persist/object.h"

namespace tavlin {

class TStyleObj;

enum class TFormatCommand : uint8_t {
  MoveRight = 0,
  MoveLeft = 1,
  SetStyle = 2,
  SetFontFace = 3,
  SetFontSize = 4,
  FontAttrOn = 5,
  FontAttrOff = 6,
  AddAttr = 7,
  RemoveAttr = 8,
  BulletOn = 9,
  BulletOff = 10,
  JustifyLeft = 11,
  JustifyCentre = 12,
  JustifyRight = 13,
};

class TFormatCmdObj : public TObject {
public:
  static TFormatCmdObj Move(TFormatCommand direction, int32_t amount);
  static TFormatCmdObj SetStyle(TStyleObj* style);
  static TFormatCmdObj SetFontFace(std::string face);
  static TFormatCmdObj SetFontSize(int32_t points);
  static TFormatCmdObj FontAttribute(uint8_t kind, bool on);
  static TFormatCmdObj AddAttr(std::unique_ptr<TAttrObj> attr);
  static TFormatCmdObj RemoveAttr(std::unique_ptr<TAttrObj> attr);
  static TFormatCmdObj Bullet(bool on);
  // 1 right, 2 centre, anything else left.
  static TFormatCmdObj Alignment(int alignment);

  TFormatCommand Command = TFormatCommand::MoveRight;
  // Math objects ignore the font-attribute commands when it is 4 or 6.
  // The selection that applies the command sets it to its selection kind.
  mutable uint8_t Guard = 0;
  TStyleObj* Style = nullptr;
  std::unique_ptr<TAttrObj> Attr;
  int32_t Amount = 0;
  std::string FontName;
  // Logical units.
  int32_t Size = 0;

private:
  explicit TFormatCmdObj(TFormatCommand command) : Command(command) {}
};

}  // namespace tavlin
