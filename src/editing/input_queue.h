// The document window's input queue: every keyboard and mouse event is
// recorded here and applied later, in the order it came, when the window is
// neither busy nor running engines.
//
// Long edits let the message loop run, so events arrive while a record is
// being applied. They are only recorded then; a record is never applied
// inside another. While a record is applied the caret is hidden and the
// queue is busy. The message loop runs once as the queue turns busy and
// once more before it turns idle, so that the events already waiting are
// recorded before the state changes; the queue counts as busy in both
// runs, so what they deliver waits its turn. A long command that the window runs on its own (not from
// a record) marks the queue busy with a TBusyMark and drains the queue
// afterwards with ProcessInput.
//
// What is not recorded: a mouse-up without a button down (its gesture was
// already ended), Escape while engines run (it asks for a cancel instead),
// anything once the window is closing, and an event that finds the queue
// full (it beeps). A key-up drops the auto-repeats of its key waiting at
// the end of the queue; the first press stays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editing/queue_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TEditView;

namespace input {

class TInputQueue {
public:
  TInputQueue(TInputTarget& target, TEditView& view) : Target(target), View(view) {}
  TInputQueue(const TInputQueue&) = delete;
  TInputQueue& operator=(const TInputQueue&) = delete;

  // The window's events: each records its record and drains the queue.
  void RecordKeyDown(uint16_t key, uint8_t shift, bool listShowing);
  void RecordKeyPress(uint8_t ch);
  // Button 0 left, 1 right, 2 middle.
  void RecordMouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  // Also the mouse-up that a move records when it finds the button already
  // released; the real one that follows is then ignored.
  void RecordMouseUp(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void RecordDblClick();
  // Drops the auto-repeats of the key with this shift state at the end of
  // the queue.
  void KeyUp(uint16_t key, uint8_t shift);

  // Applies the records in order until the queue is empty, the queue is
  // busy or engines run; then, once idle, a deferred close. The close may
  // destroy the queue, so it is the last thing done.
  void ProcessInput();

  // The window closes: queued records are freed and nothing more is
  // recorded. When idle, destroy runs at once; otherwise it runs when
  // ProcessInput next finds the window idle, after the record being
  // applied has returned, so that nothing is destroyed under it.
  void Close(std::function<void()> destroy);

  bool Busy() const { return BusyDepth > 0; }
  int Count() const { return Queue.GetCount(); }
  const TQueueObj* At(int index) const { return Queue.At<TQueueObj>(index); }
  // 0 no button, 1 left, 2 right button down.
  uint8_t ButtonDown() const { return Down; }
  uint16_t LastShortCut() const { return Keys.LastShortCut; }

  // Marks the queue busy for its life; the outermost mark lets the message
  // loop run before the queue becomes busy, and Finish lets it run again
  // before it becomes idle. Without Finish (an exception) it becomes idle
  // without running the loop.
  class TBusyMark {
  public:
    explicit TBusyMark(TInputQueue& queue);
    ~TBusyMark();
    TBusyMark(const TBusyMark&) = delete;
    TBusyMark& operator=(const TBusyMark&) = delete;
    void Finish();

  private:
    TInputQueue& Queue;
    bool Marked = true;
  };

private:
  void Append(std::unique_ptr<TQueueObj> record);
  bool Idle() const { return BusyDepth == 0 && !Target.EnginesRunning(); }

  TInputTarget& Target;
  TEditView& View;
  TCollection Queue;
  int BusyDepth = 0;
  TKeyState Keys;
  uint8_t Down = 0;
  // The virtual key of the last key-down recorded while no key-up of it has
  // come: a further key-down of it is an auto-repeat.
  uint16_t HeldKey = 0;
  bool Closing = false;
  std::function<void()> Destroy;
};

}  // namespace input
}  // namespace tavlin
