/*
 * Sets up the math layer's globals once the text run stands, and frees the list and notifier, last
 * created first, before it ends.
 */
#include "math/math_run.h"

#include "math/file_rules.h"
#include "math/math_classes.h"
#include "math/math_obj_list.h"
#include "styles/style_list.h"

namespace tavlin {

TMathRun::TMathRun(TScreenCursor screen) : Lower(std::move(screen)) {
  RegisterMathClasses();
  TStyleList defaults;
  MathObjList.Create(defaults.ParamStyle());
  RuleNotifier.Create();
}

TMathRun::~TMathRun() {
  RuleNotifier.Free();
  MathObjList.Free();
}

}  // namespace tavlin
