// The help viewer, addressed by context number, reached only through this
// seam.
//
// The shell installs a viewer that knows the help file; tests install a
// recording one. Without a viewer nothing is shown and the last request is
// only recorded, so a run without a window can still say what it asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tavlin {

enum class THelpCommand {
  Context,        // the topic of `Context`
  Contents,       // the help file's contents
  KeywordSearch,  // the viewer's search with `Keyword`
  HelpOnHelp,     // how to use help
  Quit,           // the program ends: close the viewer
};

struct THelpRequest {
  THelpCommand Command = THelpCommand::Context;
  int32_t Context = 0;
  std::string Keyword;

  bool operator==(const THelpRequest&) const = default;
};

using THelpViewer = std::function<void(const THelpRequest&)>;
// Installs `viewer` (empty: the recording default) and returns the one it
// replaces.
THelpViewer SetHelpViewer(THelpViewer viewer);

void ShowHelp(const THelpRequest& request);
void ShowHelpContext(int32_t context);

// The last request that reached the default viewer.
std::optional<THelpRequest> LastHelpRequest();

}  // namespace tavlin
