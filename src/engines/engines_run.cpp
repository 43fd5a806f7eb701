/*
 * Registers the three engine classes with the stream list and creates the recorder and options
 * after the member Lower, the evaluator's run, is built; the destructor frees both in reverse,
 * before Lower goes.
 */
#include "engines/engines_run.h"

#include "engines/details.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "engines/math_engine.h"
#include "persist/stream_ids.h"

namespace tavlin {

TEnginesRun::TEnginesRun(TScreenCursor screen) : Lower(std::move(screen)) {
  TStreamList& list = StreamList();
  list.Register<TMathEngine>(StreamID::MathEngine, "TMathEngine");
  list.Register<TMathEngDef>(StreamID::MathEngDef, "TMathEngDef");
  list.Register<TMathEngList>(StreamID::MathEngList, "TMathEngList");
  DetailRecorder.Create();
  EngineOptions.Create();
}

TEnginesRun::~TEnginesRun() {
  EngineOptions.Free();
  DetailRecorder.Free();
}

}  // namespace tavlin
