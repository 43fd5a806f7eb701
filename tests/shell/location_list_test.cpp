// File locations: the folder a location name stands for and the stored
// record of a location.
#include <gtest/gtest.h>

#include "harness/stream_bytes.h"
#include "persist/file_name.h"
#include "persist/stream_ids.h"
#include "shell/location_list.h"
#include "shell/shell_run.h"

namespace tavlin {
namespace {

using test::Bytes;
using test::Concat;
using test::Str;

// A lookup compares names with their case and answers an unknown or empty name with an empty
// string. AddLocation accepts a name already in the list, but the earlier entry keeps winning.
TEST(LocationList, ANameIsLookedUpExactlyAndTheFirstOfAName) {
  TLocationList locations;
  locations.AddLocation("Tutorials", "/usr/share/tavlin/tutorials");
  locations.AddLocation("Work", "/srv/work/");
  locations.AddLocation("Tutorials", "/elsewhere");
  struct TCase {
    const char* Location;
    const char* Directory;
  };
  for (const TCase& c : {TCase{"Tutorials", "/usr/share/tavlin/tutorials/"}, TCase{"Work", "/srv/work/"},
                         TCase{"tutorials", ""}, TCase{"None", ""}, TCase{"", ""}}) {
    // Only the location name decides the answer; the /tmp path is there to show that the file's
    // own folder is not used.
    TFileNameObj name(c.Location, "/tmp/Tutorial.equ");
    EXPECT_EQ(locations.LocationDir(name), c.Directory) << c.Location;
  }
}

TEST(LocationList, ALocationIsStoredAsTwoShortStrings) {
  TShellRun run;
  TLocListObj location("Home", "/home/a");
  // The closing slash is added on construction, so the stored record and the object read back both
  // carry it.
  EXPECT_EQ(location.Directory, "/home/a/");
  const test::TBytes record = Concat({Str("Home"), Str("/home/a/")});
  EXPECT_EQ(test::Written([&](TObjectStream& s) { location.Store(s); }), record);
  // Put writes the class ID ahead of the record, low byte first, while Store writes the two
  // strings alone.
  EXPECT_EQ(test::Written([&](TObjectStream& s) { s.Put(&location); }),
            Concat({Bytes({StreamID::LocListObj & 0xff, StreamID::LocListObj >> 8}), record}));
  auto read = test::Reader(Concat({Bytes({StreamID::LocListObj & 0xff, StreamID::LocListObj >> 8}), record}))
                  ->Get<TLocListObj>();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name, "Home");
  EXPECT_EQ(read->Directory, "/home/a/");
}

}  // namespace
}  // namespace tavlin
