#include "platform/profile.h"

#include "platform/lasterror.h"
#include "platform/profile_text.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// The system looks for a file named without a folder in the Windows folder;
// this layer's callers mean the current folder, so the name is made full.
std::string FullPath(const std::string& path) {
    const std::string full = win32::FullPath(path);
    return full.empty() ? path : full;
}

}  // namespace

DWORD GetPrivateProfileStringA(const std::string& lpAppName, const std::string& lpKeyName,
                               const std::string& lpDefault, char* lpReturnedString, DWORD nSize,
                               const std::string& lpFileName) {
    if (lpReturnedString == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return ::GetPrivateProfileStringA(lpAppName.c_str(), lpKeyName.c_str(), lpDefault.c_str(),
                                      lpReturnedString, nSize, FullPath(lpFileName).c_str());
}

// An entry that would not stay one entry is refused before the system
// writes it: it would write the line break, and the file would read as keys
// or sections nobody wrote.
BOOL WritePrivateProfileStringA(const std::string& lpAppName, const std::string& lpKeyName,
                                const std::string& lpString, const std::string& lpFileName) {
    if (!FitsOneProfileEntry(lpAppName, lpKeyName, lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ::WritePrivateProfileStringA(lpAppName.c_str(), lpKeyName.c_str(), lpString.c_str(),
                                        FullPath(lpFileName).c_str())
               ? TRUE
               : FALSE;
}

}  // namespace platform
