// The one routine that turns path texts into native Linux paths.
//
// Paths keep their case. Paths stored in files may come from Windows:
// backslashes, a drive letter, letters in any case. Those are converted,
// resolved against the folder of the file that stored them, and matched
// case-insensitively against what is on disk when the exact name is absent.
#pragma once

#include <string>
#include <string_view>

namespace tavlin {

// `name` made absolute against `folder` (the current directory when empty)
// and lexically normalised; the case is kept and nothing on disk is asked.
std::string ExpandPath(std::string_view name, std::string_view folder = {});

// A path text as stored in a file, made native: backslashes become slashes,
// a drive letter is dropped, a relative path is taken against `folder`; when
// that file does not exist, each component is matched case-insensitively,
// and a drive-letter path falls back to the longest tail of it that exists
// under `folder` (a tree of documents moved from another machine).
// The result names the file if any of these finds it, else the plain
// conversion.
std::string NativePath(std::string_view stored, std::string_view folder);

}  // namespace tavlin
