// The per-thread last-error value and the system's wording of an error code.
#pragma once

#include <string>

#include "platform/win32types.h"

namespace platform {

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// The system's own wording of the Win32 code `code`, as FormatMessage gives
// it, for messages to a user ("Permission denied", "No space left on
// device").
std::string ErrorText(DWORD code);

}  // namespace platform
