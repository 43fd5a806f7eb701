#include "display/display_classes.h"

#include "display/math_name_list.h"
#include "display/member.h"
#include "persist/stream_ids.h"

namespace tavlin {

void RegisterDisplayClasses() {
  TStreamList& list = StreamList();
  list.Register<TMember>(StreamID::Member, "TMember");
  list.Register<TMathNameObj>(StreamID::MathNameObj, "TMathNameObj");
  list.Register<TMathNameList>(StreamID::MathNameList, "TMathNameList");
}

}  // namespace tavlin
