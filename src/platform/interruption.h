#pragma once

namespace pakuro {

// Ctrl-C and the signals that ask a program to end (SIGINT, SIGTERM,
// SIGHUP), turned into a request a transfer can honour: the first one is
// only noted, so that the transfer settles what it has in flight and
// reports; a second one ends the process at once, as the signal would have.
namespace interruption {

// Starts watching. Call once, before the transfer starts.
void watch();

// The signal that asked to end, or 0 while none came.
int requested();

// The exit status a program ended by that signal reports: 128 + its number.
int exitStatus(int signal);

} // namespace interruption
} // namespace pakuro
