#pragma once

#include "app/options.h"

namespace app {

// Wires the machine services, the save store and the world together and runs the
// frame loop. Returns the process exit status.
int runGame(const Options& options);

}  // namespace app
