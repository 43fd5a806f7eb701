/*
 * Turns stored path texts into native ones by trying looser and looser readings until one names
 * something on disk. NativePath converts the text, makes it absolute through ExpandPath, then
 * tries the exact name, a component-by-component walk ignoring ASCII case and, for drive-letter
 * paths only, ever shorter tails under the folder. When nothing matches, the plain conversion
 * comes back, so callers get a path and not an error.
 */
#include "persist/native_path.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace tavlin {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; the
// exact name wins, then the first in sorted order.
std::optional<fs::path> MatchInFolder(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return folder / name;
  std::optional<std::string> best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // Directory order is arbitrary, so the smallest name is kept to make the choice repeatable:
    // for readme, README beats Readme because E sorts before e.
    if (SameIgnoringCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

std::optional<fs::path> MatchIgnoringCase(const fs::path& path) {
  fs::path resolved = path.root_path();
  for (const fs::path& part : path.relative_path()) {
    std::optional<fs::path> next = MatchInFolder(resolved, part.string());
    if (!next) return std::nullopt;
    resolved = *next;
  }
  return resolved;
}

}  // namespace

std::string ExpandPath(std::string_view name, std::string_view folder) {
  fs::path path(name);
  if (path.is_relative()) {
    std::error_code ec;
    fs::path base = folder.empty() ? fs::current_path(ec) : fs::path(folder);
    path = base / path;
  }
  std::string normal = path.lexically_normal().string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string NativePath(std::string_view stored, std::string_view folder) {
  std::string text(stored);
  std::replace(text.begin(), text.end(), '\\', '/');
  bool driveLetter =
      text.size() >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
  // What follows the colon decides the rest: C:\Docs\a leaves /Docs/a, which is absolute and
  // ignores folder, while C:a leaves a, which is taken against it.
  if (driveLetter) text.erase(0, 2);
  std::string converted = ExpandPath(text, folder);

  std::error_code ec;
  if (fs::exists(converted, ec)) return converted;
  if (std::optional<fs::path> match = MatchIgnoringCase(converted)) return match->string();
  if (driveLetter) {
    // A tree moved from another machine: the longest tail of the stored path
    // that exists under the folder.
    fs::path base = folder.empty() ? fs::current_path(ec) : fs::path(folder);
    fs::path whole(converted);
    std::vector<fs::path> parts(whole.begin(), whole.end());
    // Starts at 1 because parts[0] is the root of an absolute path, and joining an absolute tail
    // would discard base. For /Docs/Old/a.txt the tails tried are Docs/Old/a.txt, Old/a.txt and
    // a.txt.
    for (std::size_t first = 1; first < parts.size(); ++first) {
      fs::path tail;
      for (std::size_t i = first; i < parts.size(); ++i) tail /= parts[i];
      if (std::optional<fs::path> match = MatchIgnoringCase(base / tail)) return match->string();
    }
  }
  return converted;
}

}  // namespace tavlin
