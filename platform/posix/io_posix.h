// Whole reads and writes on a descriptor, for the layer's POSIX sources:
// interrupted calls are repeated and short writes continued; and the names of
// the files that new content is written to before it takes an old file's
// place.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes all of `bytes`; false, with errno telling why, when it cannot.
bool WriteAll(int fd, std::string_view bytes);

// A free name beside `name` (a path, or a name in an open folder) for a
// file being written: hidden, and unlikely to meet another's, since it is
// created exclusively anyway.
std::string TemporaryNameBeside(const std::string& name);

// Appends what `fd` holds from its position to its end to `out`; false, with
// errno telling why, when a read fails.
bool ReadToEnd(int fd, std::string& out);

}  // namespace platform
