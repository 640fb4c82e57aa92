// Ctrl-C (SIGINT), SIGTERM and SIGHUP stop a run at once, with the shell's exit
// code for the signal (130, 143, 129).
//
// The database client puts handlers of its own on these signals when it
// attaches, and with them a run would go on and replace its output; the host
// takes the signals back after each attach. Stopping this way loses nothing:
// a run's temporaries have no names and its output is replaced only at the
// end, with these signals held.
#pragma once

namespace host {

void StopOnSignals();

}  // namespace host
