// A "full disk" for the tests of failing writes: while a TFullDisk lives, no
// regular file of the process can grow beyond the given size (a file-size
// limit), and a write beyond it fails with EFBIG instead of killing the
// process. Everything is put back when it goes.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace tavlin::test {

class TFullDisk {
public:
  explicit TFullDisk(std::size_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Saved);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = Saved;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~TFullDisk() {
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

private:
  rlimit Saved{};
  void (*OldHandler)(int) = SIG_DFL;
};

}  // namespace tavlin::test
