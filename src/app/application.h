// The program as a desktop application: the run's global objects, the
// settings and the frame window, until the frame closes.
#pragma once

#include <string>
#include <vector>

namespace tavlin {

// The process exit status. files open in the window; without them the
// startup dialog shows when the settings ask for it.
int RunApplication(int argc, char** argv, const std::vector<std::string>& files);

}  // namespace tavlin
