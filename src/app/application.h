// The program as a desktop application: the run's global objects, the
// settings and the frame window, until the frame closes.
#pragma once

namespace tavlin {

// The process exit status.
int RunApplication(int argc, char** argv);

}  // namespace tavlin
