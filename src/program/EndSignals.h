// The program: the end a session asks for. SIGTERM (the session ends, or a service manager
// stops the program), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal went) end
// Corvanth as File > Exit does, without the quit question: the tables are closed and the
// program ends with status 0. The end waits while start-up is still under way or a window
// waits for an answer (a message box, a modal window), and happens once the shell is back to
// itself; a second signal ends the program at once, as the signal's own action does.
#pragma once

namespace corvanth::program {

// Called once, after the application object exists.
void endOnSignals();

} // namespace corvanth::program
