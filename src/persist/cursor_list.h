// The stack of mouse cursors around long operations.
//
// `Push` shows a cursor and remembers the one it replaced; `Pop` brings the
// remembered one back. The screen itself is a seam that the shell installs;
// `THourglass` pushes the hourglass and pops it on every path out of a scope.
#pragma once

#include <cstdint>
#include <functional>

#include "persist/collection.h"

namespace tavlin {

inline constexpr int16_t crDefault = 0;
inline constexpr int16_t crHourGlass = -11;

// The screen's cursor. Without an installed seam it is a plain value.
struct TScreenCursor {
  std::function<int16_t()> Get;
  std::function<void(int16_t)> Set;
};

class TCursorObj : public TObject {
public:
  explicit TCursorObj(int16_t cursor) : Cursor(cursor) {}
  int16_t Cursor;
};

class TCursorList {
public:
  explicit TCursorList(TScreenCursor screen = {});

  void Push(int16_t cursor);
  void Pop();
  void Restore();

  int16_t Current;
  TCollection Saved;

private:
  int16_t ScreenCursor() const;
  void SetScreenCursor(int16_t cursor);

  TScreenCursor Screen;
  int16_t PlainScreenCursor = crDefault;
};

inline TRunGlobal<TCursorList> CursorList("CursorList");

class THourglass {
public:
  THourglass() { CursorList->Push(crHourGlass); }
  ~THourglass() { CursorList->Pop(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

}  // namespace tavlin
