#include "platform/shell.h"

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

}  // namespace

// The shell's own call: its confirmations and progress window are the
// system's, shown over `hwnd`.
int SHFileOperationA(SHFILEOPSTRUCT* lpFileOp) {
    if (lpFileOp == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR_INVALID_PARAMETER;
    }
    const std::string from = PathList(lpFileOp->pFrom);
    const std::string to = PathList(lpFileOp->pTo);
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
