/*
 * Enters the stream classes of this layer in the shared list that StreamList() returns, each with
 * its id and class name. TDisplayRun does this first, before it creates the name list.
 */
#include "display/display_classes.h"

#include "display/attr_obj.h"
#include "display/char_disp_obj.h"
#include "display/math_disp_obj.h"
#include "display/math_name_list.h"
#include "display/member.h"
#include "display/sym_obj.h"
#include "persist/stream_ids.h"

namespace tavlin {

void RegisterDisplayClasses() {
  // A reference, so that the entries land in the shared list and not in a copy.
  TStreamList& list = StreamList();
  // Type, id and name are paired by hand and must belong to the same class.
  list.Register<TPointObj>(StreamID::PointObj, "TPointObj");
  list.Register<TDisplayObj>(StreamID::DisplayObj, "TDisplayObj");
  list.Register<TCharDispObj>(StreamID::CharDispObj, "TCharDispObj");
  list.Register<TMathDispObj>(StreamID::MathDispObj, "TMathDispObj");
  list.Register<TSymScaleObj>(StreamID::SymScaleObj, "TSymScaleObj");
  list.Register<TMember>(StreamID::Member, "TMember");
  list.Register<TMathNameObj>(StreamID::MathNameObj, "TMathNameObj");
  list.Register<TMathNameList>(StreamID::MathNameList, "TMathNameList");
  list.Register<TSymObj>(StreamID::SymObj, "TSymObj");
  list.Register<TSymStrObj>(StreamID::SymStrObj, "TSymStrObj");
  list.Register<TSymLineObj>(StreamID::SymLineObj, "TSymLineObj");
  list.Register<TAttrObj>(StreamID::AttrObj, "TAttrObj");
}

}  // namespace tavlin
