#include "platform/shell.h"

#include <cstring>

#include "platform/lasterror.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// A list of paths ended by an empty one, with the system's separator, as the
// shell reads it; null stays null.
std::string PathList(const char* list) {
    std::string out;
    if (list == nullptr) {
        return out;
    }
    while (*list != '\0') {
        const std::string path = list;
        out += win32::WithBackslashes(path);
        out += '\0';
        list += path.size() + 1;
    }
    out += '\0';
    return out;
}

// The number of paths in a list ended by an empty one.
size_t PathCount(const char* list) {
    size_t count = 0;
    for (; list != nullptr && *list != '\0'; list += std::strlen(list) + 1) {
        ++count;
    }
    return count;
}

// Makes the destination folder of a copy or move, with every folder above it,
// where the record says it is a folder (it ends with a separator, or there
// are several sources) and may be made unasked: Windows does so, Wine's shell
// makes at most the last level.
void MakeDestinationFolder(const SHFILEOPSTRUCT& operation, const std::string& to) {
    if ((operation.wFunc != FO_COPY && operation.wFunc != FO_MOVE) ||
        (operation.fFlags & FOF_NOCONFIRMMKDIR) == 0 || operation.pTo == nullptr) {
        return;
    }
    const std::string folder = to.c_str();
    const bool named = !folder.empty() && win32::IsSeparator(folder.back());
    if (folder.empty() || (!named && PathCount(operation.pFrom) < 2) ||
        ::GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return;
    }
    char full[MAX_PATH];
    const ::DWORD length = ::GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    if (length != 0 && length < sizeof full) {
        ::SHCreateDirectoryExA(nullptr, full, nullptr);
    }
}

// ERROR_FILE_NOT_FOUND when a source named without wildcards is missing,
// checked before anything is done: Windows answers so, Wine's shell does
// nothing and answers success.
DWORD MissingSource(const char* list) {
    for (; list != nullptr && *list != '\0'; list += std::strlen(list) + 1) {
        const std::string path = list;
        if (path.find_first_of("*?") == std::string::npos &&
            ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return ERROR_FILE_NOT_FOUND;
        }
    }
    return ERROR_SUCCESS;
}

}  // namespace

// The shell's own call: its confirmations and progress window are the
// system's, shown over `hwnd`.
int SHFileOperationA(SHFILEOPSTRUCT* lpFileOp) {
    if (lpFileOp == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR_INVALID_PARAMETER;
    }
    const std::string from = PathList(lpFileOp->pFrom);
    const DWORD missing = MissingSource(from.c_str());
    if (missing != ERROR_SUCCESS) {
        SetLastError(missing);
        return static_cast<int>(missing);
    }
    const std::string to = PathList(lpFileOp->pTo);
    MakeDestinationFolder(*lpFileOp, to);
    SHFILEOPSTRUCTA operation{};
    operation.hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(lpFileOp->hwnd));
    operation.wFunc = lpFileOp->wFunc;
    operation.pFrom = from.c_str();
    operation.pTo = lpFileOp->pTo != nullptr ? to.c_str() : nullptr;
    operation.fFlags = lpFileOp->fFlags;
    operation.lpszProgressTitle = lpFileOp->lpszProgressTitle;
    const int answer = ::SHFileOperationA(&operation);
    lpFileOp->fAnyOperationsAborted = operation.fAnyOperationsAborted ? TRUE : FALSE;
    SetLastError(static_cast<DWORD>(answer));
    return answer;
}

int32_t ShellExecuteA(int32_t hwnd, const std::string& lpOperation, const std::string& lpFile,
                      const std::string& lpParameters, const std::string& lpDirectory,
                      int32_t nShowCmd) {
    const HINSTANCE started =
        ::ShellExecuteA(reinterpret_cast<HWND>(static_cast<intptr_t>(hwnd)),
                        lpOperation.empty() ? nullptr : lpOperation.c_str(), lpFile.c_str(),
                        lpParameters.empty() ? nullptr : lpParameters.c_str(),
                        lpDirectory.empty() ? nullptr : lpDirectory.c_str(), nShowCmd);
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(started));
}

}  // namespace platform
