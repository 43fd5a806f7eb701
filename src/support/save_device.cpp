/*
 * Gathers a writer's bytes in memory, sends them to the save file's descriptor once 64 KiB have
 * collected, and decides at the end whether the save file may replace its target. The first write
 * error stays in Error, so a failure halfway through still surfaces in Finish, which drains the
 * rest, closes the device, and then either abandons the save file and throws or finishes it.
 * Commit runs Finish first.
 */
#include "support/save_device.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QByteArray>

#include "persist/errors.h"

namespace tavlin {

// Writes to a descriptor through a buffer of its own. The first write that
// fails is remembered, and everything after it is refused.
class TDescriptorDevice : public QIODevice {
public:
  explicit TDescriptorDevice(int descriptor) : Descriptor(descriptor) {}

  bool isSequential() const override { return true; }

  // Writes out what is buffered; false when any write failed.
  bool Drain() {
    qsizetype done = 0;
    while (!Error && done < Pending.size()) {
      const ssize_t n = ::write(Descriptor, Pending.constData() + done, static_cast<size_t>(Pending.size() - done));
      // A short write only advances done and the loop sends the remainder; an interrupted call is
      // tried again.
      if (n > 0)
        done += n;
      else if (n < 0 && errno != EINTR)
        Error = errno;
    }
    // Cleared after a failure too, as Error already refuses everything that follows.
    Pending.clear();
    return Error == 0;
  }

  int Error = 0;

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (Error) return -1;
    Pending.append(data, static_cast<qsizetype>(size));
    if (Pending.size() >= BufferSize && !Drain()) return -1;
    return size;
  }

private:
  static constexpr qsizetype BufferSize = 64 * 1024;

  int Descriptor;
  QByteArray Pending;
};

// Saving is declared before File, so the descriptor exists when the device is made.
TSaveDevice::TSaveDevice(const std::string& path)
    : Path(path), Saving(path), File(std::make_unique<TDescriptorDevice>(Saving.Handle())) {
  File->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TSaveDevice::~TSaveDevice() = default;

QIODevice& TSaveDevice::Device() {
  return *File;
}

void TSaveDevice::Finish(bool written) {
  if (Finished) return;
  // Set before anything can throw, so a repeated Finish returns at once.
  Finished = true;
  const bool drained = File->Drain();
  File->close();
  if (!drained || !written) {
    Saving.Abandon();
    throw Exception("File error: Cannot write " + Path + ": " +
                    (drained ? std::string("the writer did not finish") : std::string(std::strerror(File->Error))));
  }
  Saving.Finish();
}

void TSaveDevice::Commit() {
  Finish(true);
  Saving.Commit();
}

}  // namespace tavlin
