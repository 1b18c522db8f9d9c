/*
 * Reads and writes INI-style profile entries as the Win32 profile calls do. ReadProfile opens the
 * file through SharedFile without denying others, treating a missing file as empty; parsing and
 * editing are left to FindProfileValue and SetProfileValue. A write reads the whole file, changes
 * the one entry and hands the new text to SharedFile::Replace, so the file is never rewritten
 * piecemeal.
 */
#include "platform/profile.h"

#include <cstring>

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/profile_text.h"
#include "platform/sharedfile.h"

namespace platform {

namespace {

// The file's content; an absent file reads as empty. False when it exists but
// cannot be read.
bool ReadProfile(const std::string& path, std::string& content, bool& exists) {
    DWORD error = 0;
    auto file = SharedFile::Open(path, FileAccess::Read, FileDisposition::OpenExisting,
                                 FileShare::DenyNone, error);
    if (!file) {
        exists = false;
        // Only a missing file counts as success; any other open failure makes the caller stop.
        return error == ERROR_FILE_NOT_FOUND;
    }
    exists = true;
    return file->ReadAll(content, error);
}

}  // namespace

DWORD GetPrivateProfileStringA(const std::string& lpAppName, const std::string& lpKeyName,
                               const std::string& lpDefault, char* lpReturnedString, DWORD nSize,
                               const std::string& lpFileName) {
    // At least one byte is needed for the terminator.
    if (lpReturnedString == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string content;
    bool exists = false;
    std::string value = lpDefault;
    // The default stands when the file is missing, cannot be read, or lacks the section or key.
    if (ReadProfile(lpFileName, content, exists) && exists) {
        if (auto found = FindProfileValue(content, lpAppName, lpKeyName)) {
            value = *found;
        }
    }
    // The caller gets a C string, so anything after an embedded NUL could not be seen anyway.
    const size_t nul = value.find('\0');
    if (nul != std::string::npos) {
        value.resize(nul);
    }
    // Cut to fit the buffer: nSize 4 and "hello" give "hel" and a result of 3.
    const size_t count = std::min(value.size(), static_cast<size_t>(nSize - 1));
    std::memcpy(lpReturnedString, value.data(), count);
    lpReturnedString[count] = '\0';
    // A missing file is reported even though the default was copied out.
    SetLastError(exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return static_cast<DWORD>(count);
}

BOOL WritePrivateProfileStringA(const std::string& lpAppName, const std::string& lpKeyName,
                                const std::string& lpString, const std::string& lpFileName) {
    const DWORD check = CheckPath(lpFileName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return FALSE;
    }
    if (!FitsOneProfileEntry(lpAppName, lpKeyName, lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string content;
    bool exists = false;
    // An existing file that cannot be read stops the write, so it is never replaced by a file
    // holding only the new entry.
    if (!ReadProfile(lpFileName, content, exists)) {
        return FALSE;
    }
    // The file is replaced whole, or written in place when hard links share
    // it; a link is written through and stays a link.
    DWORD error = 0;
    // For a missing file the content is empty, so SetProfileValue builds the file from that one
    // entry.
    if (!SharedFile::Replace(lpFileName, SetProfileValue(content, lpAppName, lpKeyName, lpString),
                             FileShare::DenyNone, error)) {
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
