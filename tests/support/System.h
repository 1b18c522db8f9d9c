// What the tests need to know of the system they run on, on either backend.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Lets the owner write `path` (and enter it, for a folder) again, so that a
// test's folder can be removed whatever the test left read-only.
void MakeWritable(const std::string& path);

// Makes the file `path` read-only: its permission bits on POSIX, its
// read-only attribute on Windows.
void MakeReadOnly(const std::string& path);

// True when the tests run with root's power to ignore permissions.
bool RunningAsRoot();

// Sets the last-write and last-access times of `path` to `seconds` and
// `nanoseconds` after 1970-01-01 UTC, in the file system's full precision.
void SetFileTimes(const std::string& path, int64_t seconds, int32_t nanoseconds);

// Whether another process may open `path` for writing through the layer,
// sharing everything.
bool OtherProcessCanWrite(const std::string& path);

// True under Wine, whose departures from Windows some tests must pass over
// (each says which where it does).
bool RunningUnderWine();

}  // namespace testsupport
