#include "math/math_classes.h"

#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_obj.h"
#include "persist/stream_ids.h"

namespace tavlin {

void RegisterMathClasses() {
  TStreamList& list = StreamList();
  list.Register<TMathObj>(StreamID::MathObj, "TMathObj");
  list.Register<TMathVerObj>(StreamID::MathVerObj, "TMathVerObj");
  list.Register<TMathObjList>(StreamID::MathObjList, "TMathObjList");
  list.Register<TMathOnlyObj>(StreamID::MathOnlyObj, "TMathOnlyObj");
}

}  // namespace tavlin
