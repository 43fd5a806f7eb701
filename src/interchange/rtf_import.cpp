/*
 * Loads the whole file named by the record, has the reader parse it into a temporary collection,
 * and moves that collection's defaults and objects into a new document of the record. The record's
 * defaults are replaced after both of the reader's checks have passed, so damaged RTF leaves them
 * untouched.
 */
#include "interchange/rtf_import.h"

#include <string>
#include <string_view>
#include <vector>

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_records.h"
#include "interchange/rtf_reader.h"
#include "persist/byte_stream.h"
#include "styles/style_list.h"

namespace tavlin {

namespace {

std::string ReadWholeFile(const std::string& path) {
  TFileStream file(path, TFileStream::TMode::Read);
  std::string text;
  char buffer[1 << 16];
  while (const std::size_t got = file.Read(buffer, sizeof buffer)) text.append(buffer, got);
  return text;
}

// RTF opens with its group and "\rtf"; blanks and line ends may come first.
bool IsRTF(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  // The npos test comes first because substr throws on a position past the end, which an empty or
  // all-blank text would give.
  return start != std::string_view::npos && text.substr(start).starts_with("{\\rtf");
}

}  // namespace

bool ImportRTF(TFileUseObj& record, std::unique_ptr<TDocCollection>& document) {
  document.reset();
  if (!record.FileName->Exists()) {
    record.Missing = 1;
    return false;
  }
  const std::string text = ReadWholeFile(record.FileName->Path());
  if (!IsRTF(text)) throw ERTFError("File is not an RTF file");
  TRTFReader reader;
  std::unique_ptr<TDisplayCollection> read = reader.Read(text, record.Defaults.get());
  // Read hands back a partial collection even after an error, so both checks must come before
  // anything moves into the record.
  if (!reader.Failure().empty()) throw ERTFError("RTF error: " + reader.Failure());
  if (reader.EndedInGroup()) throw ERTFError("RTF error: The text ends inside a group");

  // The objects draw in the styles of the defaults they were read on,
  // which become the record's.
  record.Defaults = std::move(read->OwnDefaults);
  document = record.NewDocument();
  // Objects A, B, C are taken from the end as C, B, A; walking that vector backwards inserts them
  // as A, B, C.
  std::vector<std::unique_ptr<TDisplayObj>> objects;
  objects.reserve(static_cast<std::size_t>(read->GetCount()));
  while (read->GetCount() > 0) objects.emplace_back(static_cast<TDisplayObj*>(read->Delete(read->GetCount() - 1)));
  for (auto obj = objects.rbegin(); obj != objects.rend(); ++obj)
    document->InsertNew(std::move(*obj), 0, uaNone, TInsertMode::Plain);
  return true;
}

}  // namespace tavlin
