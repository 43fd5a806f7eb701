/*
 * Turns a collection and its defaults into one block of bytes in memory and back. Reading follows
 * the order of writing, and each part is checked before the next is read. A mismatch and an
 * exception both reach the caller as null.
 */
#include "interchange/private_block.h"

#include <exception>
#include <string>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/file_header.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"
#include "styles/style_list.h"

namespace tavlin {

namespace {

std::unique_ptr<TDisplayCollection> ReadSoundBlock(std::span<const uint8_t> block) {
  TObjectStream stream(std::make_unique<TMemoryStream>(std::vector<uint8_t>(block.begin(), block.end())),
                       TObjectStream::ReadMode);
  const int16_t version = stream.ReadInt16();
  if (version != CurrentFileVersion) return nullptr;
  stream.Version = version;
  if (stream.ReadPChar() != FileIdentification) return nullptr;
  // Loading the defaults puts their sheet on the stream, for the style
  // numbers of the objects that follow.
  std::unique_ptr<TDefaults> defaults = stream.Get<TDefaults>();
  if (!defaults) return nullptr;
  std::unique_ptr<TDisplayCollection> collection = stream.Get<TDisplayCollection>();
  if (!collection) return nullptr;
  collection->OwnDefaults = std::move(defaults);
  // Defaults is set after the move, so it points at the object the collection owns and lives
  // exactly as long as that one does.
  collection->Defaults = collection->OwnDefaults.get();
  return collection;
}

}  // namespace

std::vector<uint8_t> WritePrivateBlock(const TDefaults& defaults, const TDisplayCollection& collection) {
  auto memory = std::make_unique<TMemoryStream>();
  // The stream takes over the memory object, so this plain pointer is kept to fetch the bytes; it
  // must not be used after the stream is gone.
  TMemoryStream* bytes = memory.get();
  TObjectStream stream(std::move(memory), TObjectStream::WriteMode);
  stream.WriteInt16(CurrentFileVersion);
  stream.WritePChar(FileIdentification);
  stream.Put(&defaults);
  stream.Put(&collection);
  // Flush must come before Bytes, so that nothing the stream still holds back is missing from the
  // copy.
  stream.Flush();
  return bytes->Bytes();
}

std::unique_ptr<TDisplayCollection> ReadPrivateBlock(std::span<const uint8_t> block) {
  try {
    return ReadSoundBlock(block);
  } catch (const std::exception&) {
    // Damaged, cut short or hostile: nothing to paste.
    return nullptr;
  }
}

}  // namespace tavlin
