// The byte sources and sinks under an object stream: files and memory.
//
// `Read` delivers up to n bytes and returns how many (0 at the end); `Write`
// takes all n bytes or raises. A file opened for writing is written through a
// save file (persist/save_file.h): `Finish` puts it on disk and lets it
// replace the target; a stream destroyed without `Finish` removes it, so an
// interrupted or failed write never replaces a good file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tavlin {

class TSaveFile;

class TByteStream {
public:
  virtual ~TByteStream() = default;
  virtual std::size_t Read(void* buffer, std::size_t n) = 0;
  virtual void Write(const void* buffer, std::size_t n) = 0;
  // Makes everything written final; raises when that fails.
  virtual void Finish() {}
};

class TFileStream : public TByteStream {
public:
  enum class TMode { Read, Create };

  // Read opens an existing regular file; Create prepares a new file that
  // replaces `path` at Finish. Both raise an Exception naming the path.
  TFileStream(const std::string& path, TMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t n) override;
  void Write(const void* buffer, std::size_t n) override;
  void Finish() override;

  const std::string& Path() const { return TargetPath; }

private:
  [[noreturn]] void Fail(const std::string& what) const;

  std::string TargetPath;
  std::unique_ptr<TSaveFile> Saving;  // none when reading
  TMode Mode;
  std::FILE* File = nullptr;
};

class TMemoryStream : public TByteStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : Data(std::move(bytes)) {}

  std::size_t Read(void* buffer, std::size_t n) override;
  void Write(const void* buffer, std::size_t n) override;

  const std::vector<uint8_t>& Bytes() const { return Data; }

private:
  std::vector<uint8_t> Data;
  std::size_t ReadPos = 0;
};

}  // namespace tavlin
