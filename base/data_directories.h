// Where the read-only files the program ships (VEXALO.HLP, VEXALO.CFP) are
// installed. A copy of the program finds them wherever its tree was put:
// beside its own folder first, then where the build was configured to
// install them.
#pragma once

#include <string>
#include <vector>

// The data directories to look in, in order: $VEXALO_DATA_DIR alone when it
// is set (the demo folder and the tests choose their files so); else
// share/vexalo beside the folder of the running program (bin/../share/vexalo,
// found through /proc/self/exe), then the configured PREFIX/share/vexalo.
std::vector<std::string> data_directories();

// The data directory beside the running program's folder, whether or not it
// exists; "" when the program's own path cannot be read.
std::string data_directory_of_program();
