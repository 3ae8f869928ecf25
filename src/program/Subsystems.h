// The program: every subsystem's window classes and the web-browser control registered, as the
// program does at start-up (and the test that opens every window class).
#pragma once

namespace corvanth::program {

void registerEverySubsystem();

} // namespace corvanth::program
