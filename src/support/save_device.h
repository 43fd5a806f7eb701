// A save file (persist/save_file.h) for Qt's writers: PDF, images and
// whatever else writes to a QIODevice writes here, and the file it makes
// replaces the target only when the writer finished and every byte reached
// the disk.
//
// Qt's writers do not all look at what a write returns (the PDF writer goes
// on as if nothing happened), so the device remembers any write that did
// not go through whole and Finish fails on it, whatever the writer said.
// The device is sequential: a writer that would seek fails. A device that
// goes without Commit leaves the old file as it was.
#pragma once

#include <memory>
#include <string>

#include <QIODevice>

#include "persist/save_file.h"

namespace tavlin {

class TDescriptorDevice;

class TSaveDevice {
public:
  // Raises like TSaveFile.
  explicit TSaveDevice(const std::string& path);
  ~TSaveDevice();
  TSaveDevice(const TSaveDevice&) = delete;
  TSaveDevice& operator=(const TSaveDevice&) = delete;

  // Open for writing until Finish.
  QIODevice& Device();

  // written: the writer said it finished. Everything the device took is put
  // on disk; raises an Exception "File error: Cannot write PATH: reason"
  // when the writer or the device failed, and Commit then raises too.
  void Finish(bool written);
  // Finish(true) when not done yet; then the file replaces the target.
  void Commit();

private:
  std::string Path;
  TSaveFile Saving;
  std::unique_ptr<TDescriptorDevice> File;
  bool Finished = false;
};

}  // namespace tavlin
