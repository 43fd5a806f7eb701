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

enum TFormatCommand : uint8_t {
  fcMoveRight = 0,
  fcMoveLeft = 1,
  fcSetStyle = 2,
  fcSetFontFace = 3,
  fcSetFontSize = 4,
  fcFontAttrOn = 5,
  fcFontAttrOff = 6,
  fcAddAttr = 7,
  fcRemoveAttr = 8,
  fcBulletOn = 9,
  fcBulletOff = 10,
  fcAlignLeft = 11,
  fcAlignCentre = 12,
  fcAlignRight = 13,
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

  uint8_t Command = fcMoveRight;
  // Math objects ignore the font-attribute commands when it is 4 or 6.
  uint8_t Guard = 0;
  TStyleObj* Style = nullptr;
  std::unique_ptr<TAttrObj> Attr;
  int32_t Amount = 0;
  std::string FontName;
  // Logical units.
  int32_t Size = 0;

private:
  explicit TFormatCmdObj(uint8_t command) : Command(command) {}
};

}  // namespace tavlin
