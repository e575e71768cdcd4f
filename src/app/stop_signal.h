#pragma once

namespace app {

// SIGINT and SIGTERM ask the game to stop: every loop that runs frames looks at
// stopRequested() once a frame, lets the frame finish, and the save commits on the way
// out. A second signal while the first is being honoured ends the process at once.
void installStopHandlers();
bool stopRequested();
// The exit status for the signal that asked: 128 + its number (130 for SIGINT, 143 for
// SIGTERM), as shells report a process ended by it; 0 when none came.
int stopExitStatus();

}  // namespace app
