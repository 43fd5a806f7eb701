// The stream IDs of every streamable class, in one place.
//
// The numbers are part of the file format and never change: a stored object
// starts with its class's 16-bit ID, and 0 stands for nil. Classes register
// with these constants; IDs not listed here are unassigned.
#pragma once

#include <cstdint>

namespace tavlin::StreamID {

// TStreamList::IDOf returns this same value for a class it does not know, so no class may be given
// the number 0.
inline constexpr uint16_t Nil = 0;

// The numbers rise down the list, so a duplicate would stand out as two equal neighbours. Two
// classes sharing an ID would break reading: TStreamList::Register points the ID at the newer
// class while IDOf still returns it for the older, so an object stored as the older class would be
// looked up as the newer.
inline constexpr uint16_t Collection = 1100;
// Lookup is by exact type, so this needs a number of its own beside Collection;
// RegisterPersistClasses binds both, after FileNameObj.
inline constexpr uint16_t SortedCollection = 1101;
inline constexpr uint16_t FileNameObj = 1102;
inline constexpr uint16_t PointObj = 1703;
inline constexpr uint16_t DisplayObj = 1704;
inline constexpr uint16_t CharDispObj = 1705;
inline constexpr uint16_t MathDispObj = 1706;
inline constexpr uint16_t SymScaleObj = 1708;
inline constexpr uint16_t MathObj = 1709;
inline constexpr uint16_t Member = 1710;
inline constexpr uint16_t MathNameObj = 1711;
inline constexpr uint16_t MathNameList = 1712;
inline constexpr uint16_t ParagraphObj = 1714;
inline constexpr uint16_t PosCollection = 1715;
inline constexpr uint16_t RuleDispObj = 1717;
inline constexpr uint16_t DocCollection = 1718;
inline constexpr uint16_t AttrLineObj = 1721;
inline constexpr uint16_t Defaults = 1722;
inline constexpr uint16_t SymObj = 1724;
inline constexpr uint16_t SymStrObj = 1725;
inline constexpr uint16_t SymLineObj = 1726;
inline constexpr uint16_t AttrObj = 1727;
inline constexpr uint16_t AttrListObj = 1728;
inline constexpr uint16_t AttrJumpObj = 1729;
inline constexpr uint16_t DisplayCollection = 1730;
inline constexpr uint16_t ControlObj = 1740;
inline constexpr uint16_t MarginCtrlObj = 1742;
inline constexpr uint16_t FontCtrlObj = 1743;
inline constexpr uint16_t TabCtrlObj = 1744;
inline constexpr uint16_t RuleIDCtrlObj = 1746;
inline constexpr uint16_t EquNumCtrlObj = 1747;
inline constexpr uint16_t MathConstObj = 1751;
inline constexpr uint16_t LocListObj = 1753;
inline constexpr uint16_t MathVerObj = 1754;
inline constexpr uint16_t MathObjList = 1755;
inline constexpr uint16_t RuleObj = 1760;
inline constexpr uint16_t RuleList = 1761;
inline constexpr uint16_t MathOnlyObj = 1762;
inline constexpr uint16_t MathOnlyConstObj = 1763;
inline constexpr uint16_t MathEngine = 1770;
inline constexpr uint16_t MathEngDef = 1772;
inline constexpr uint16_t MathEngList = 1774;
inline constexpr uint16_t OldPageBrkObj = 1790;
inline constexpr uint16_t BreakObj = 1792;
inline constexpr uint16_t SoftPageBrkObj = 1794;
inline constexpr uint16_t HardPageBrkObj = 1796;
inline constexpr uint16_t FormatCtrlObj = 1810;
inline constexpr uint16_t PageSetupObj = 1820;
inline constexpr uint16_t MatrixObj = 1830;
// A new number must fit in 16 bits: the initialiser would reduce a larger one modulo 65536, so
// 70000 would become 4464.
inline constexpr uint16_t MatrixOnlyObj = 1840;

}  // namespace tavlin::StreamID
