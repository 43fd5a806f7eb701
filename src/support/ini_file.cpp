/*
 * Reads and edits settings text as a list of raw lines, so that comments, blank lines and line
 * endings survive a round trip. Nothing is indexed: lookups parse the lines again through LinesOf
 * and FindKey, which keeps the text the single source of truth. Edits change or insert single
 * lines and set Changed when the text differs. Load and Save move the whole text between file and
 * memory and throw when that fails.
 */
#include "support/ini_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include "persist/errors.h"
#include "support/text_codec.h"

namespace tavlin {

namespace {

enum class TLineKind { Other, Section, Entry };

// One line as the profile functions see it. Blank lines, comments, headers
// without ']' and lines with an empty key are `Other`: kept, never read.
struct TParsedLine {
  TLineKind Kind = TLineKind::Other;
  // Name and Value are views into the line's text and go stale once that text changes.
  std::string_view Name;   // the section or key name
  std::string_view Value;  // trimmed, as stored
  size_t ValueStart = 0;   // where the value's text starts in the line
};

constexpr std::string_view Blanks = " \t\r\v\f";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// A header's name runs to the last ']', so "[a]b]" names "a]b". An entry is cut at the first '=';
// without one the whole line is the key and the value is empty.
TParsedLine ParseLine(std::string_view text) {
  TParsedLine parsed;
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') return parsed;
  if (trimmed[0] == '[') {
    const size_t close = trimmed.rfind(']');
    if (close == 0 || close == std::string_view::npos) return parsed;
    parsed.Kind = TLineKind::Section;
    parsed.Name = Trim(trimmed.substr(1, close - 1));
    return parsed;
  }
  const size_t equals = text.find('=');
  parsed.Name = Trim(text.substr(0, equals));
  if (parsed.Name.empty()) return parsed;
  parsed.Kind = TLineKind::Entry;
  if (equals != std::string_view::npos) {
    const std::string_view rest = text.substr(equals + 1);
    const size_t start = rest.find_first_not_of(" \t");
    // ValueStart counts from the untrimmed line: in "key =  5" the '=' is at 4 and two blanks
    // follow, giving 4 + 1 + 2 = 7. An all-blank value puts it at the line's end.
    parsed.ValueStart = equals + 1 + (start == std::string_view::npos ? rest.size() : start);
    parsed.Value = Trim(rest);
  } else {
    parsed.ValueStart = text.size();
  }
  return parsed;
}

// Decoding first lets the case-insensitive comparison cover accented letters as well as ASCII.
bool SameName(std::string_view a, std::string_view b) {
  return FromWindows1252(a).compare(FromWindows1252(b), Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The line-break test takes the untrimmed name, because Trim would silently drop a '\r' at either
// end.
std::string CheckedSection(std::string_view section) {
  const std::string_view name = Trim(section);
  if (name.empty() || HasLineBreak(section)) throw Exception("TIniFile.WriteString - Invalid section name");
  return std::string(name);
}

// Rejects keys that ParseLine would read back as something else: "a=b" would become key "a", a
// leading ';' or '#' a comment, and a leading '[' a header.
std::string CheckedKey(std::string_view key) {
  const std::string_view name = Trim(key);
  if (name.empty() || HasLineBreak(key) || name.find('=') != std::string_view::npos || name[0] == ';' ||
      name[0] == '#' || name[0] == '[')
    throw Exception("TIniFile.WriteString - Invalid key name");
  return std::string(name);
}

// Strips one matching pair of quotes; a lone quote character is too short to be a pair and stays.
std::string Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return std::string(value.substr(1, value.size() - 2));
  return std::string(value);
}

}  // namespace

// Each line keeps its own ending, so Bytes gives back the input exactly. The first ending found
// becomes NewLine for inserted lines, and a last line without a break keeps an empty ending.
TIniFile::TIniFile(std::string_view bytes) {
  bool endingSeen = false;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    TLine line;
    if (end == std::string_view::npos) {
      line.Text = std::string(bytes);
      bytes = {};
    } else {
      const bool crlf = end > 0 && bytes[end - 1] == '\r';
      line.Text = std::string(bytes.substr(0, crlf ? end - 1 : end));
      line.Ending = crlf ? "\r\n" : "\n";
      bytes.remove_prefix(end + 1);
      if (!endingSeen) NewLine = line.Ending;
      endingSeen = true;
    }
    Lines.push_back(std::move(line));
  }
}

TIniFile TIniFile::Load(const std::string& path) {
  QFile file(QFile::decodeName(path.c_str()));
  // A missing file counts as empty settings, while one that exists but can't be read throws, so
  // the two are not confused.
  if (!file.exists()) return TIniFile();
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot read the settings file " + path);
  const QByteArray bytes = file.readAll();
  // readAll has no way to report a failure in its result, so the error state is checked
  // afterwards.
  if (file.error() != QFileDevice::NoError) throw Exception("Cannot read the settings file " + path);
  return TIniFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void TIniFile::Save(const std::string& path) const {
  const QString name = QFile::decodeName(path.c_str());
  const std::string bytes = Bytes();
  // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
  // leaves the earlier settings in place. It does not create directories, hence mkpath first.
  QSaveFile file(name);
  const bool written =
      QDir().mkpath(QFileInfo(name).absolutePath()) && file.open(QIODevice::WriteOnly) &&
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) && file.commit();
  if (!written) throw Exception("Cannot write the settings file " + path);
}

std::string TIniFile::Bytes() const {
  std::string bytes;
  for (const TLine& line : Lines) bytes += line.Text + line.Ending;
  return bytes;
}

// Gives ascending indexes, header lines included, so even a section without keys yields a
// non-empty result. Sections repeated under the same name are joined; lines before the first
// header belong to none.
std::vector<size_t> TIniFile::LinesOf(std::string_view section) const {
  std::vector<size_t> indexes;
  bool inside = false;
  for (size_t i = 0; i < Lines.size(); ++i) {
    const TParsedLine parsed = ParseLine(Lines[i].Text);
    if (parsed.Kind == TLineKind::Section) inside = SameName(parsed.Name, Trim(section));
    if (inside) indexes.push_back(i);
  }
  return indexes;
}

// The first match wins among duplicates, and Lines.size() means not found.
size_t TIniFile::FindKey(std::string_view section, std::string_view key) const {
  for (size_t i : LinesOf(section)) {
    const TParsedLine parsed = ParseLine(Lines[i].Text);
    if (parsed.Kind == TLineKind::Entry && SameName(parsed.Name, Trim(key))) return i;
  }
  return Lines.size();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  const size_t index = FindKey(section, key);
  // The default is for a missing key only; a key with an empty value reads as an empty string.
  if (index == Lines.size()) return std::string(defaultValue);
  return Unquoted(ParseLine(Lines[index].Text).Value);
}

void TIniFile::InsertLine(size_t index, std::string text) {
  // A last line without an ending needs one first, or the new text would run on from it.
  if (index > 0 && Lines[index - 1].Ending.empty()) Lines[index - 1].Ending = NewLine;
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(index), TLine{std::move(text), NewLine});
  Changed = true;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sectionName = CheckedSection(section);
  const std::string keyName = CheckedKey(key);
  if (HasLineBreak(value)) throw Exception("TIniFile.WriteString - Line break in a value");
  const size_t index = FindKey(sectionName, keyName);
  if (index < Lines.size()) {
    TLine& line = Lines[index];
    const TParsedLine parsed = ParseLine(line.Text);
    // Keeps the key's spelling and the spacing around '=': writing 7 over "Key = 5" gives "Key =
    // 7". A bare "Key" has no '=' to keep and gets one below.
    std::string text = line.Text.substr(0, parsed.ValueStart);
    if (text.find('=') == std::string::npos) text = std::string(Trim(text)) + "=";
    text += value;
    // Rewriting the same value leaves Changed alone.
    if (text != line.Text) {
      line.Text = std::move(text);
      Changed = true;
    }
    return;
  }
  const std::vector<size_t> sectionLines = LinesOf(sectionName);
  if (!sectionLines.empty()) {
    // After the last key of the first section of that name, so that blank
    // lines and comments before the next header stay where they are.
    size_t after = sectionLines.front();
    // For "[a]", "x=1", "", "[b]" the scan stops at "[b]" with after = 1, so the new key goes in
    // at 2, above the blank line. A section without keys gets it right below its header.
    for (size_t i = after + 1; i < Lines.size(); ++i) {
      const TLineKind kind = ParseLine(Lines[i].Text).Kind;
      if (kind == TLineKind::Section) break;
      if (kind == TLineKind::Entry) after = i;
    }
    InsertLine(after + 1, keyName + "=" + std::string(value));
    return;
  }
  // A blank line sets the new section apart, unless the text is empty or already ends with one.
  if (!Lines.empty() && !Trim(Lines.back().Text).empty()) InsertLine(Lines.size(), "");
  InsertLine(Lines.size(), "[" + sectionName + "]");
  InsertLine(Lines.size(), keyName + "=" + std::string(value));
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  for (size_t i : LinesOf(section)) {
    const TParsedLine parsed = ParseLine(Lines[i].Text);
    if (parsed.Kind == TLineKind::Entry) keys.emplace_back(parsed.Name);
  }
  return keys;
}

// Values keep their quotes here, unlike in ReadString, and a key without '=' is given as "key=".
std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> entries;
  for (size_t i : LinesOf(section)) {
    const TParsedLine parsed = ParseLine(Lines[i].Text);
    if (parsed.Kind == TLineKind::Entry) entries.push_back(std::string(parsed.Name) + "=" + std::string(parsed.Value));
  }
  return entries;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return !LinesOf(section).empty();
}

void TIniFile::EraseSection(std::string_view section) {
  const std::vector<size_t> indexes = LinesOf(section);
  // Erasing from the back keeps the remaining, smaller indexes valid.
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(*it));
  if (!indexes.empty()) Changed = true;
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  const size_t index = FindKey(section, key);
  if (index == Lines.size()) return;
  Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(index));
  Changed = true;
}

std::string DefaultIniPath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // The XDG rules have a relative XDG_CONFIG_HOME ignored, so it falls back to ~/.config just as
  // an unset one does.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return QFile::encodeName(base + QStringLiteral("/tavlin/") + QString::fromLatin1(IniFileName)).toStdString();
}

}  // namespace tavlin
