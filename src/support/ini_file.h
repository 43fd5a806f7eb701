// The codec of the initialisation file "TAVLIN32.INI".
//
// The file is Windows-1252 text with CRLF or LF line ends, read and written
// as the classic profile functions do: "[Section]" headers, "key=value"
// lines, spaces around keys and values not part of them, section and key
// names compared without regard to case, the first of equal keys winning,
// several sections of one name read as one.
// Everything else is kept exactly: the order of sections and keys, comments
// (lines starting with ';' or '#'), blank lines, line ends, and the raw
// text of every value (backslashes, commas, quotes, '=' signs). A file that
// is not changed is written back byte for byte; a change touches only the
// lines it concerns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlin {

inline constexpr const char* IniFileName = "TAVLIN32.INI";

class TIniFile {
public:
  TIniFile() = default;
  explicit TIniFile(std::string_view bytes);

  // A file that does not exist reads as an empty one; one that cannot be
  // read raises `Exception`.
  static TIniFile Load(const std::string& path);
  // Writes through a temporary file renamed over `path`, creating the
  // folder; on failure the old file is untouched and `Exception` is raised.
  void Save(const std::string& path) const;
  std::string Bytes() const;
  bool Modified() const { return Changed; }

  // A value enclosed in matching single or double quotes is read without
  // them, as the classic functions read it.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // Replaces the value of the key in place (keeping the key's spelling and
  // the spaces around '='), or appends "key=value" after the last key of the
  // section, or appends the section at the end of the file. A key or
  // section that could not be read back (empty, a line break, '=' in a
  // key, a key starting with ';', '#' or '[') raises `Exception`.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // The key names of the section, in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // "key=value" for every key of the section, values as stored.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  // Removes the header and every line up to the next header.
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

private:
  struct TLine {
    std::string Text;
    std::string Ending;  // "\r\n", "\n", or empty on a last line without one
  };

  // The lines of every section of that name, header included.
  std::vector<size_t> LinesOf(std::string_view section) const;
  // The first line holding the key in that section, or Lines.size().
  size_t FindKey(std::string_view section, std::string_view key) const;
  void InsertLine(size_t index, std::string text);

  std::vector<TLine> Lines;
  std::string NewLine = "\n";
  bool Changed = false;
};

// $XDG_CONFIG_HOME/tavlin/TAVLIN32.INI, with ~/.config when the variable is
// unset or not an absolute path.
std::string DefaultIniPath();

}  // namespace tavlin
