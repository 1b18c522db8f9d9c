// The per-thread last-error value and the translation of POSIX errors into
// Win32 error codes.
#pragma once

#include <string>

#include "platform/win32types.h"

namespace platform {

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// The Win32 code for a failed POSIX call on `path`. ENOENT becomes
// ERROR_PATH_NOT_FOUND when the folder that should hold the entry is missing,
// otherwise ERROR_FILE_NOT_FOUND.
DWORD ErrorFromErrno(int err, const std::string& path);

// The system's own wording of the Win32 code `code`, as FormatMessage gives
// it, for messages to a user ("Permission denied", "No space left on
// device").
std::string ErrorText(DWORD code);

}  // namespace platform
