// SIGTERM and SIGINT end a program as closing its window does, at every
// moment, the hand-over included. They stay blocked in every thread: the
// program's thread takes a pending one when it looks for input, and one that
// arrives during the hand-over stays pending across the exec, so the next
// program finds it before it opens a window.
#pragma once

namespace vextron {

// First thing in the process, before any thread is started.
void BlockTerminationSignals();
// Takes a pending signal if there is one; true from the first one on.
bool TerminationRequested();

}  // namespace vextron
