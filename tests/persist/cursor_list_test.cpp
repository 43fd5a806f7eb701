/*
 * Drives the global cursor list through a local variable that plays the screen, so that pushes,
 * pops and a scoped hourglass can be seen to uncover the cursor beneath.
 */
#include "persist/cursor_list.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(CursorListTest, PushAndPopRestoreTheScreensCursor) {
  int16_t screen = 5;
  CursorList.Create(TScreenCursor{[&] { return screen; }, [&](int16_t c) { screen = c; }});
  EXPECT_EQ(CursorList->Current, 5);
  {
    THourglass outer;
    EXPECT_EQ(screen, crHourGlass);
    CursorList->Push(7);
    EXPECT_EQ(screen, 7);
    CursorList->Pop();
    EXPECT_EQ(screen, crHourGlass);
  }
  EXPECT_EQ(screen, 5);
  EXPECT_EQ(CursorList->Current, 5);
  CursorList->Pop();  // an empty stack changes nothing
  EXPECT_EQ(screen, 5);
  // Changing the screen behind the list shows that Restore writes Current out again.
  screen = 1;
  CursorList->Restore();
  EXPECT_EQ(screen, 5);
  CursorList.Free();
}

}  // namespace
}  // namespace tavlin
