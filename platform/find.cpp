/*
 * Finds entries by pattern. FindFirstFileA asks for all fields, and FindFirstMatchA gives the
 * first entry that is not hidden, system, an unadmitted folder or a link whose target is gone.
 */
#include "platform/find.h"

#include "platform/attributes.h"
#include "platform/lasterror.h"
#include "platform/paths.h"

namespace platform {

HANDLE FindFirstFileA(const std::string& lpFileName, WIN32_FIND_DATA* lpFindFileData) {
    return FindFirstFileFieldsA(lpFileName, lpFindFileData, FIND_FIELDS_ALL);
}

BOOL FindFirstMatchA(const std::string& lpFileName, DWORD dwAdmitted, std::string& name) {
    name.clear();
    if (lpFileName.empty()) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;  // an empty pattern names nothing
    }
    const DWORD check = CheckPath(lpFileName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return FALSE;
    }
    // Only the folder bit can be admitted; hidden and system entries stay refused whatever
    // dwAdmitted holds.
    const DWORD refused =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | (FILE_ATTRIBUTE_DIRECTORY & ~dwAdmitted);
    WIN32_FIND_DATA data;
    HANDLE handle = FindFirstFileFieldsA(lpFileName, &data, FIND_FIELD_ATTRIBUTES);
    // A pattern that matches nothing is success with an empty name.
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    // Link targets are checked through the resolved folder plus the entry name; ParentFolder gives
    // "/" for root entries, so no second separator is added there.
    std::string folder = ResolvePath(ParentFolder(lpFileName));
    if (folder.back() != kPathSeparator) {
        folder += kPathSeparator;
    }
    do {
        if ((data.dwFileAttributes & refused) != 0) {
            continue;
        }
        // A link counts only while what it leads to is there.
        FileIdentity target;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
            !GetFileIdentity(folder + data.cFileName, target)) {
            continue;
        }
        name = data.cFileName;
        break;
    } while (FindNextFileA(handle, &data));
    FindClose(handle);
    // Success even when every entry was skipped, in which case name stays empty.
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
