// The file copy of CopyFileExA relative to open folders, for the layer's POSIX
// sources that walk trees. Private to those sources.
#pragma once

#include <string>

#include "platform/win32types.h"

namespace platform {

// CopyFileExA's copy of the entry `name` of the folder open as `fromFolder`
// to `toName` in the folder open as `toFolder` (AT_FDCWD: the names are
// paths, taken as they are). The same answers and flags; with
// COPY_FILE_COPY_SYMLINK a source that is a link is copied as a link and one
// that turns into a link meanwhile is refused, never followed.
BOOL CopyFileAt(int fromFolder, const std::string& name, int toFolder, const std::string& toName,
                DWORD dwCopyFlags);

}  // namespace platform
