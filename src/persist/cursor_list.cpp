/*
 * Keeps a stack of replaced cursors beside the current one; each read and write of the screen goes
 * through the installed functions, or a plain member where one is absent.
 */
#include "persist/cursor_list.h"

namespace tavlin {

TCursorList::TCursorList(TScreenCursor screen) : Screen(std::move(screen)) {
  Current = ScreenCursor();
}

int16_t TCursorList::ScreenCursor() const {
  return Screen.Get ? Screen.Get() : PlainScreenCursor;
}

void TCursorList::SetScreenCursor(int16_t cursor) {
  if (Screen.Set)
    Screen.Set(cursor);
  else
    PlainScreenCursor = cursor;
}

void TCursorList::Push(int16_t cursor) {
  // The shown cursor must be saved before the next line replaces it.
  Saved.Add(std::make_unique<TCursorObj>(ScreenCursor()));
  SetScreenCursor(cursor);
  Current = cursor;
}

void TCursorList::Pop() {
  int last = Saved.GetCount() - 1;
  if (last < 0) return;
  SetScreenCursor(Saved.At<TCursorObj>(last)->Cursor);
  // Read back from the screen, so Current matches what it now reports.
  Current = ScreenCursor();
  Saved.AtFree(last);
}

void TCursorList::Restore() {
  // Shows the last pushed or popped cursor again; the stack stays as it is.
  SetScreenCursor(Current);
}

}  // namespace tavlin
