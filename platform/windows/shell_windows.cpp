#include "platform/shell.h"

#include <vector>

#include "platform/entries.h"
#include "platform/lasterror.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// The paths of a list ended by an empty one (none for null).
std::vector<std::string> Paths(const char* list) {
    std::vector<std::string> paths;
    for (; list != nullptr && *list != '\0'; list += paths.back().size() + 1) {
        paths.emplace_back(list);
    }
    return paths;
}

// `paths` as the shell reads them: each with the system's separator and
// ended by a NUL, one more NUL after the last.
std::string PathList(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& path : paths) {
        out += win32::WithBackslashes(path);
        out += '\0';
    }
    out += '\0';
    return out;
}

// Makes the destination folder `to` of a copy or move from `sources`, with
// every folder above it, where the record says it is a folder (it ends with a
// separator, or there are several sources) and may be made unasked: Windows
// does so, Wine's shell makes at most the last level.
void MakeDestinationFolder(const SHFILEOPSTRUCT& operation, const std::vector<std::string>& sources,
                           const std::vector<std::string>& to) {
    if ((operation.wFunc != FO_COPY && operation.wFunc != FO_MOVE) ||
        (operation.fFlags & FOF_NOCONFIRMMKDIR) == 0 || to.empty()) {
        return;
    }
    const std::string& folder = to.front();
    const bool named = win32::IsSeparator(folder.back());
    if ((named || sources.size() >= 2) &&
        ::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        SHCreateDirectoryExA(0, folder, nullptr);
    }
}

// ERROR_FILE_NOT_FOUND when a source named without wildcards is missing,
// checked before anything is done: Windows answers so, Wine's shell does
// nothing and answers success.
DWORD MissingSource(const std::vector<std::string>& sources) {
    for (const std::string& path : sources) {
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
    const std::vector<std::string> sources = Paths(lpFileOp->pFrom);
    const std::vector<std::string> destinations = Paths(lpFileOp->pTo);
    const DWORD missing = MissingSource(sources);
    if (missing != ERROR_SUCCESS) {
        SetLastError(missing);
        return static_cast<int>(missing);
    }
    MakeDestinationFolder(*lpFileOp, sources, destinations);
    const std::string from = PathList(sources);
    const std::string to = PathList(destinations);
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
