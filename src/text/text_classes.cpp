/*
 * Fills the class list of the object streams with the object types of the text layer. One call
 * covers the layer, tying each stream id to a C++ type and to the class name as text, so that a
 * record's id can lead to the type it holds.
 */
#include "text/text_classes.h"

#include "persist/stream_ids.h"
#include "text/attr_list.h"
#include "text/break_obj.h"
#include "text/control_obj.h"
#include "text/old_controls.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

// The list is taken by reference, so the entries stay in it after the return.
void RegisterTextClasses() {
  TStreamList& list = StreamList();
  // The compiler does not check that id, type and name on a row belong together.
  list.Register<TParagraphObj>(StreamID::ParagraphObj, "TParagraphObj");
  list.Register<TAttrLineObj>(StreamID::AttrLineObj, "TAttrLineObj");
  list.Register<TAttrListObj>(StreamID::AttrListObj, "TAttrListObj");
  list.Register<TAttrJumpObj>(StreamID::AttrJumpObj, "TAttrJumpObj");
  // TControlObj (1740) is abstract: no record names it.
  list.Register<TMarginCtrlObj>(StreamID::MarginCtrlObj, "TMarginCtrlObj");
  list.Register<TFontCtrlObj>(StreamID::FontCtrlObj, "TFontCtrlObj");
  list.Register<TTabCtrlObj>(StreamID::TabCtrlObj, "TTabCtrlObj");
  list.Register<TRuleIDCtrlObj>(StreamID::RuleIDCtrlObj, "TRuleIDCtrlObj");
  list.Register<TEquNumCtrlObj>(StreamID::EquNumCtrlObj, "TEquNumCtrlObj");
  list.Register<TOldPageBrkObj>(StreamID::OldPageBrkObj, "TOldPageBrkObj");
  list.Register<TBreakObj>(StreamID::BreakObj, "TBreakObj");
  list.Register<TSoftPageBrkObj>(StreamID::SoftPageBrkObj, "TSoftPageBrkObj");
  list.Register<THardPageBrkObj>(StreamID::HardPageBrkObj, "THardPageBrkObj");
  list.Register<TFormatCtrlObj>(StreamID::FormatCtrlObj, "TFormatCtrlObj");
  list.Register<TPageSetupObj>(StreamID::PageSetupObj, "TPageSetupObj");
}

}  // namespace tavlin
