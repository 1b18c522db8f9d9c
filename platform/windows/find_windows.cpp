/*
 * Wraps the system's directory search in handles that the layer issues itself. The first call
 * opens the system search, wraps it in a heap-allocated state that records which record fields
 * were requested, and registers it in a set guarded by a mutex. The next and close calls accept
 * only a handle found in that set. Each record is copied into the layer's structure with the
 * fields that were not requested cleared.
 */
#include "platform/find.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// The system's search and what its caller reads of the records.
struct FindState {
    ::HANDLE search = nullptr;
    // A bit mask of FIND_FIELD_* flags, fixed when the search starts and applied to every record
    // it returns.
    DWORD fields = FIND_FIELDS_ALL;
};

// Each handle handed out and not yet closed is kept here, so a stray or closed handle is never
// dereferenced.
std::mutex handlesMutex;
std::unordered_set<FindState*> liveHandles;

FindState* Lookup(HANDLE h) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    // The handle is only compared by address; it is used as a FindState only once it is found in
    // the set.
    auto* state = static_cast<FindState*>(h);
    return liveHandles.count(state) != 0 ? state : nullptr;
}

// The system fills every field at no extra cost; what the caller did not ask
// for is cleared all the same, so that a caller reads the same on every
// backend.
void Fill(const WIN32_FIND_DATAA& found, DWORD fields, WIN32_FIND_DATA* data) {
    *data = WIN32_FIND_DATA{};
    const DWORD attributes = found.dwFileAttributes;
    if ((fields & FIND_FIELD_ATTRIBUTES) != 0) {
        data->dwFileAttributes = attributes;
    } else {
        // For example, attributes 0x411 (read-only, folder, reparse point) read as 0x10 without
        // FIND_FIELD_LINK_BIT and as 0x410 with it.
        data->dwFileAttributes = attributes & FILE_ATTRIBUTE_DIRECTORY;
        if ((fields & FIND_FIELD_LINK_BIT) != 0) {
            data->dwFileAttributes |= attributes & FILE_ATTRIBUTE_REPARSE_POINT;
        }
    }
    if ((fields & FIND_FIELD_SIZE_AND_TIMES) != 0) {
        data->ftCreationTime = win32::FromSystem(found.ftCreationTime);
        data->ftLastAccessTime = win32::FromSystem(found.ftLastAccessTime);
        data->ftLastWriteTime = win32::FromSystem(found.ftLastWriteTime);
        data->nFileSizeHigh = found.nFileSizeHigh;
        data->nFileSizeLow = found.nFileSizeLow;
    }
    // The system keeps the reparse tag here for a reparse point.
    data->dwReserved0 = found.dwReserved0;
    std::memcpy(data->cFileName, found.cFileName, sizeof data->cFileName);
    std::memcpy(data->cAlternateFileName, found.cAlternateFileName,
                sizeof data->cAlternateFileName);
}

}  // namespace

HANDLE FindFirstFileFieldsA(const std::string& lpFileName, WIN32_FIND_DATA* lpFindFileData,
                            DWORD fields) {
    if (lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const DWORD check = CheckPath(lpFileName);
    if (check != ERROR_SUCCESS) {
        // An empty pattern gets ERROR_PATH_NOT_FOUND rather than ERROR_INVALID_NAME.
        SetLastError(check == ERROR_INVALID_NAME && lpFileName.empty() ? ERROR_PATH_NOT_FOUND
                                                                       : check);
        return INVALID_HANDLE_VALUE;
    }
    WIN32_FIND_DATAA found;
    const ::HANDLE search = ::FindFirstFileA(lpFileName.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return INVALID_HANDLE_VALUE;  // the system's reason stays the last error
    }
    // The state is allocated only after the system search succeeds, and its address is the handle
    // the caller receives.
    auto* state = new FindState{search, fields};
    Fill(found, fields, lpFindFileData);
    std::lock_guard<std::mutex> lock(handlesMutex);
    liveHandles.insert(state);
    SetLastError(ERROR_SUCCESS);
    return state;
}

BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATA* lpFindFileData) {
    FindState* state = Lookup(hFindFile);
    if (state == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    WIN32_FIND_DATAA found;
    // The system's reason, such as ERROR_NO_MORE_FILES, is left as the last error.
    if (!::FindNextFileA(state->search, &found)) {
        return FALSE;
    }
    Fill(found, state->fields, lpFindFileData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    FindState* state = nullptr;
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        auto* candidate = static_cast<FindState*>(hFindFile);
        // The handle is erased under the lock, so if two threads close the same handle, only one
        // of them closes and deletes it.
        if (liveHandles.erase(candidate) != 0) {
            state = candidate;
        }
    }
    if (state == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ::FindClose(state->search);
    delete state;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
