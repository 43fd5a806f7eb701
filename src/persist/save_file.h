// Writing a file safely: the new content goes to a temporary file beside the
// file it replaces, and takes the old file's place only once it is complete
// and on disk. Every file the program writes (documents, rule files,
// printed pages, exports) goes through this one piece.
//
// What holds: the target is never truncated or half-written. Until Commit
// succeeds the old file, or its absence, stays as it was; a TSaveFile that
// goes without Commit removes its temporary file. A target that is a
// symbolic link is replaced where the link points, so the link stays and
// the file it names gets the new content. The temporary file gets the
// permissions of the file it replaces, or those of a new file.
#pragma once

#include <string>

namespace tavlin {

class TSaveFile {
public:
  // Creates the temporary file; raises an Exception "Cannot create PATH:
  // reason".
  explicit TSaveFile(const std::string& path);
  ~TSaveFile();
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  // The temporary file's descriptor, open for writing until Finish. The
  // writer may write through a duplicate or a wrapper of its own; it must
  // have flushed everything before Finish.
  int Handle() const { return Descriptor; }
  // The file that Commit replaces: the path with its links followed.
  const std::string& Target() const { return TargetPath; }

  // Puts what was written on disk and closes the temporary file; raises an
  // Exception "File error: Cannot write PATH: reason" when that fails.
  void Finish();
  // Gives up: the temporary file goes now, and Commit raises.
  void Abandon();
  // Finish when not done yet, then the temporary file replaces the target;
  // raises "File error: Cannot replace PATH: reason" when that fails. After
  // a failed Finish it raises again and replaces nothing.
  void Commit();

private:
  enum class TState { Open, Finished, Failed, Committed };

  [[noreturn]] void Fail(const std::string& what, int error) const;

  std::string Path;        // as the caller named it, for messages
  std::string TargetPath;  // links followed
  std::string TempPath;    // empty once committed
  int Descriptor = -1;
  TState State = TState::Open;
};

}  // namespace tavlin
