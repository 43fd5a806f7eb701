#include "editing/input_queue.h"

#include <memory>
#include <utility>

#include "editing/edit_view.h"
#include "persist/errors.h"
#include "persist/key_list.h"
#include "support/message_box.h"
#include "support/message_loop.h"

namespace tavlin::input {

namespace {

constexpr uint8_t chEscape = 27;

// Hidden for the life of the scope, also when the record raises.
class TCaretHidden {
public:
  explicit TCaretHidden(TEditView& view) : View(view) { View.HideCaret(); }
  ~TCaretHidden() { View.ShowCaret(); }
  TCaretHidden(const TCaretHidden&) = delete;
  TCaretHidden& operator=(const TCaretHidden&) = delete;

private:
  TEditView& View;
};

// The loop around the busy state runs for the events that are waiting;
// a cancel it reports had no run to stop, since the queue only changes
// state when none runs beneath it.
void LetWaitingEventsIn() {
  (void)ProcessMessages(TYieldMode::Now);
}

}  // namespace

TInputQueue::TBusyMark::TBusyMark(TInputQueue& queue) : Queue(queue) {
  // Busy before the loop runs, so that what the loop delivers is only
  // recorded and never applied ahead of the record that is waiting here.
  if (++Queue.BusyDepth > 1) return;
  try {
    LetWaitingEventsIn();
  } catch (...) {
    --Queue.BusyDepth;
    throw;
  }
}

TInputQueue::TBusyMark::~TBusyMark() {
  if (Marked) --Queue.BusyDepth;
}

void TInputQueue::TBusyMark::Finish() {
  if (!Marked) return;
  Marked = false;
  // Idle only after the loop has run, for the same reason as above; on an
  // exception from it the queue still becomes idle.
  struct TIdleAfter {
    int& Depth;
    ~TIdleAfter() { --Depth; }
  } idle{Queue.BusyDepth};
  if (Queue.BusyDepth == 1) LetWaitingEventsIn();
}

void TInputQueue::Append(std::unique_ptr<TQueueObj> record) {
  if (Closing) return;
  if (Queue.GetCount() >= MaxCollectionSize) {
    // More than the queue can hold: refused like any key that cannot act.
    Beep();
    return;
  }
  Queue.Add(std::move(record));
  ProcessInput();
}

void TInputQueue::RecordKeyDown(uint16_t key, uint8_t shift, bool listShowing) {
  if (Closing) return;
  // Escape stops the engines (its key press asks); queued, it would also
  // leave the equation once they had stopped.
  if (key == vkEscape && Target.EnginesRunning()) return;
  // A key without a code cannot be told from another such key.
  const bool repeat = key != 0 && key == HeldKey;
  HeldKey = key;
  Append(std::make_unique<TQKeyDown>(key, shift, listShowing ? 1 : 0, repeat));
}

void TInputQueue::RecordKeyPress(uint8_t ch) {
  if (Closing) return;
  if (ch == chEscape && Target.EnginesRunning()) {
    // The running engines' next look at the message loop asks whether to
    // cancel.
    RequestCancel();
    return;
  }
  Append(std::make_unique<TQKeyPress>(ch));
}

void TInputQueue::RecordMouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) {
  if (Closing) return;
  if (button == mbLeft) Down = 1;
  if (button == mbRight) Down = 2;
  Append(std::make_unique<TQMouseDown>(button, shift, x, y));
}

void TInputQueue::RecordMouseUp(uint8_t button, uint8_t shift, int32_t x, int32_t y) {
  if (Closing || Down == 0) return;
  Down = 0;
  Append(std::make_unique<TQMouseUp>(button, shift, x, y));
}

void TInputQueue::RecordDblClick() {
  Append(std::make_unique<TQMouseDblClick>());
}

void TInputQueue::KeyUp(uint16_t key, uint8_t shift) {
  if (key == HeldKey) HeldKey = 0;
  while (Queue.GetCount() > 0) {
    const int last = Queue.GetCount() - 1;
    const auto* down = dynamic_cast<const TQKeyDown*>(Queue.Get(last));
    if (!down || !down->Repeat || down->Key != key || down->Shift != shift) break;
    Queue.AtFree(last);
  }
}

void TInputQueue::ProcessInput() {
  while (!Closing && Queue.GetCount() > 0 && Idle()) {
    std::unique_ptr<TQueueObj> record(static_cast<TQueueObj*>(Queue.Delete(0)));
    const TCaretHidden caret(View);
    TBusyMark busy(*this);
    record->ApplyTo(Target, Keys);
    busy.Finish();
  }
  if (Closing && Destroy && Idle()) {
    const std::function<void()> destroy = std::exchange(Destroy, nullptr);
    destroy();  // may destroy this queue: nothing of it is touched after
  }
}

void TInputQueue::Close(std::function<void()> destroy) {
  Closing = true;
  Queue.FreeAll();
  Destroy = std::move(destroy);
  ProcessInput();
}

}  // namespace tavlin::input
