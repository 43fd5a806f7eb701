/*
 * Enters the eleven storable math classes into the list that StreamList returns, each with its own
 * stream ID and its class name as text. The display classes, their display-free counterparts and
 * the rule classes stand side by side here. The list is held by reference, so the entries remain
 * after the call; a class in it needs an ID and a name of its own.
 */
#include "math/math_classes.h"

#include "math/math_const_obj.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_const_obj.h"
#include "math/math_only_obj.h"
#include "math/matrix_obj.h"
#include "math/matrix_only_obj.h"
#include "math/rule_disp_obj.h"
#include "math/rule_list.h"
#include "math/rule_obj.h"
#include "persist/stream_ids.h"

namespace tavlin {

void RegisterMathClasses() {
  TStreamList& list = StreamList();
  list.Register<TMathObj>(StreamID::MathObj, "TMathObj");
  list.Register<TMathConstObj>(StreamID::MathConstObj, "TMathConstObj");
  list.Register<TMathVerObj>(StreamID::MathVerObj, "TMathVerObj");
  list.Register<TMathObjList>(StreamID::MathObjList, "TMathObjList");
  list.Register<TMathOnlyObj>(StreamID::MathOnlyObj, "TMathOnlyObj");
  list.Register<TMathOnlyConstObj>(StreamID::MathOnlyConstObj, "TMathOnlyConstObj");
  list.Register<TMatrixObj>(StreamID::MatrixObj, "TMatrixObj");
  list.Register<TMatrixOnlyObj>(StreamID::MatrixOnlyObj, "TMatrixOnlyObj");
  list.Register<TRuleDispObj>(StreamID::RuleDispObj, "TRuleDispObj");
  list.Register<TRuleObj>(StreamID::RuleObj, "TRuleObj");
  list.Register<TRuleList>(StreamID::RuleList, "TRuleList");
}

}  // namespace tavlin
