// Process services: the current folder, the folder of the running program,
// the processors and the per-user instance lock.
#pragma once

#include <string>

#include "platform/win32types.h"

namespace platform {

// FALSE, with the last error set, when the folder cannot be made current; the
// current folder then stays as it was.
BOOL SetCurrentDirectoryA(const std::string& lpPathName);

std::string GetCurrentDirectoryA();

// The folder that holds the running program's file, without a trailing
// separator except for the root.
std::string ApplicationFolder();

// The number of processors online (at least 1).
int ProcessorCount();

// True when standard error is a terminal, where a progress line is drawn.
bool StandardErrorIsTerminal();

// A path for a file of this user's that lasts no longer than the session:
// `name`, made the user's own, in the per-user runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder).
std::string UserRuntimeFile(const std::string& name);

// Holds the per-user lock `name` for the life of the process: true when it
// got it (or no lock can be had at all, so none is held by another either),
// false when another process holds it.
bool HoldInstanceLock(const std::string& name);

}  // namespace platform
