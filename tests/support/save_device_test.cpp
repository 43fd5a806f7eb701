// Qt's writers through a save file: the old file stays unless the writer
// finished and every byte reached the disk.
#include "support/save_device.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "harness/full_disk.h"
#include "persist/errors.h"

namespace tavlin {
namespace {

class SaveDeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  QString Target() const { return Folder.filePath("out.bin"); }
  std::string Name() const { return Target().toStdString(); }
  QByteArray Contents() const {
    QFile file(Target());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QStringList Listing() const { return QDir(Folder.path()).entryList(QDir::Files); }

  QTemporaryDir Folder;
};

TEST_F(SaveDeviceTest, AFinishedWriteReplacesTheFile) {
  TSaveDevice file(Name());
  EXPECT_EQ(file.Device().write("new"), 3);
  file.Finish(true);
  EXPECT_EQ(Contents(), "old");
  file.Commit();
  EXPECT_EQ(Contents(), "new");
  EXPECT_EQ(Listing(), QStringList{"out.bin"});
}

// A writer that says it failed, or a device that could not take the bytes
// while the writer took no notice (the disk filled up), fails the write;
// Commit then refuses too.
TEST_F(SaveDeviceTest, AFailedWriterOrDeviceLeavesTheOldFile) {
  const struct {
    const char* name;
    std::size_t diskBytes;
    bool writerFinished;
  } cases[] = {
      {"the writer failed", 1 << 20, false},
      {"the disk is full", 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSaveDevice file(Name());
    {
      const test::TFullDisk disk(c.diskBytes);
      file.Device().write(QByteArray(50000, 'x'));
      try {
        file.Finish(c.writerFinished);
        ADD_FAILURE() << "finished";
      } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("File error: Cannot write " + Name() + ": ", 0), 0u) << e.what();
      }
    }
    EXPECT_THROW(file.Commit(), Exception);
    EXPECT_EQ(Contents(), "old");
    EXPECT_EQ(Listing(), QStringList{"out.bin"});
  }
}

}  // namespace
}  // namespace tavlin
