// Skips a test, saying so, where what it needs exists on POSIX alone
// (symbolic links as POSIX makes them, extended attributes, fork, permission
// bits, descriptors).
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define SKIP_UNLESS_POSIX(what) GTEST_SKIP() << "POSIX only: " << what
#else
#define SKIP_UNLESS_POSIX(what) static_cast<void>(0)
#endif
