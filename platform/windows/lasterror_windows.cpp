#include "platform/lasterror.h"

#include "platform/windows/win32.h"

namespace platform {

// The layer's last error is the system's own, so that a code set by a Win32
// call the backend makes reaches the caller unchanged.
DWORD GetLastError() {
    return ::GetLastError();
}

void SetLastError(DWORD dwErrCode) {
    ::SetLastError(dwErrCode);
}

std::string ErrorText(DWORD code) {
    char* text = nullptr;
    const ::DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "Error " + std::to_string(code);
    }
    std::string wording(text, length);
    ::LocalFree(text);
    // The system ends its wording with a full stop and a line break.
    while (!wording.empty() &&
           (wording.back() == '\n' || wording.back() == '\r' || wording.back() == '.')) {
        wording.pop_back();
    }
    return wording;
}

}  // namespace platform
