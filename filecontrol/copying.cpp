// Copying: one file or the files that match a pattern, and a whole folder
// tree into another folder, with the FileCopy event as they go.
#include <string>
#include <vector>

#include "filecontrol/FindEntries.h"
#include "filecontrol/clsFileControl.h"
#include "platform/codepage.h"
#include "platform/entries.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/walk.h"

namespace filecontrol {

namespace {

constexpr char kSeparator = platform::kPathSeparator;

bool CopyOne(const std::string& source, const std::string& destination, bool failIfExists) {
    return platform::FitsCodePage(source) && platform::FitsCodePage(destination) &&
           platform::CopyFileA(platform::ToAnsi(source), platform::ToAnsi(destination),
                               failIfExists ? 1 : 0) == 1;
}

}  // namespace

bool clsFileControl::Copy_File(const std::string& strSrcFileName, const std::string& strDstFileName,
                               bool F_OverWrite) {
    const bool failIfExists = !F_OverWrite;
    const size_t last = strSrcFileName.rfind(kSeparator);
    if (last == std::string::npos) {
        throw VbError(vberr::kInvalidCall);
    }
    const std::string sourceFolder = strSrcFileName.substr(0, last);
    bool cancel = false;
    if (strDstFileName.empty() || strDstFileName.back() != kSeparator) {
        if (!CopyOne(strSrcFileName, strDstFileName, failIfExists)) {
            return false;
        }
        if (FileCopy) {
            FileCopy(strSrcFileName, cancel);
        }
        return true;
    }
    const std::string destinationFolder = strDstFileName.substr(0, strDstFileName.size() - 1);
    StrArray names;
    if (!SearchFile(strSrcFileName, names)) {
        return false;
    }
    for (int32_t i = 0; i <= names.UBound(); ++i) {
        if (!CopyOne(sourceFolder + kSeparator + names[i],
                     destinationFolder + kSeparator + names[i], failIfExists)) {
            return false;
        }
        if (FileCopy) {
            FileCopy(names[i], cancel);  // the answer is not read: the copy goes on
        }
    }
    return true;
}

bool clsFileControl::CopyFolder(const std::string& strSrcDirName, const std::string& strDstDirName,
                                bool F_OverWrite) {
    if (!platform::FitsCodePage(strSrcDirName) || !platform::FitsCodePage(strDstDirName) ||
        platform::IsSameOrBelow(platform::ToAnsi(strDstDirName), platform::ToAnsi(strSrcDirName))) {
        return false;
    }
    const size_t last = strSrcDirName.rfind(kSeparator);
    const std::string target =
        strDstDirName + kSeparator +
        (last == std::string::npos ? strSrcDirName : strSrcDirName.substr(last + 1));
    CreateFolder(target);
    // The folders the caller named are taken as they are, links included;
    // below them the walk goes through open folders only.
    const platform::WalkFolder from =
        platform::WalkFolder::Open(platform::ToAnsi(strSrcDirName), true);
    if (!from.valid()) {
        return true;
    }
    return CopyFolderInto(from, platform::WalkFolder::Open(platform::ToAnsi(target), true),
                          F_OverWrite);
}

namespace {

// Whether the last failure was this process's own want of descriptors or
// memory rather than something about the entry it was used on.
bool OutOfRoom() {
    const platform::DWORD error = platform::GetLastError();
    return error == platform::ERROR_TOO_MANY_OPEN_FILES ||
           error == platform::ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace

bool clsFileControl::CopyFolderInto(const platform::WalkFolder& from,
                                    const platform::WalkFolder& to, bool F_OverWrite) {
    const platform::DWORD failIfExists = F_OverWrite ? 0 : platform::COPY_FILE_FAIL_IF_EXISTS;
    std::vector<platform::WalkEntry> entries;
    if (!from.List(entries)) {
        // A folder that cannot be listed is copied as an enumeration that
        // cannot start: nothing, and true. Running out of descriptors or
        // memory says nothing of the folder, and answering true then would
        // report a copy cut short as whole.
        return !OutOfRoom();
    }
    for (const platform::WalkEntry& entry : entries) {
        const std::string name = platform::FromAnsi(entry.name);
        bool cancel = false;
        if (entry.kind == platform::WalkKind::Folder ||
            entry.kind == platform::WalkKind::MountPoint) {
            // Made in the target as CreateFolder makes it, its answer not
            // read: a subfolder that cannot be made fails at its first file.
            to.MakeSubfolder(entry.name);
            platform::WalkEntry made;
            const platform::WalkFolder inner = from.Enter(entry);
            if (!inner.valid() && OutOfRoom()) {
                return false;
            }
            if (inner.valid() &&
                !CopyFolderInto(
                    inner, to.Lookup(entry.name, made) ? to.Enter(made) : platform::WalkFolder(),
                    F_OverWrite)) {
                return false;
            }
            if (FileCopy) {
                FileCopy(name, cancel);
            }
            if (cancel) {
                return false;
            }
            continue;
        }
        // A file is copied without following a link that took its place; a
        // link to a folder is copied as a link, since its target may be
        // anywhere, this tree included; a link to a file, as the file.
        const platform::DWORD flags =
            failIfExists |
            (entry.kind == platform::WalkKind::OtherLink ? 0 : platform::COPY_FILE_COPY_SYMLINK);
        if (from.CopyEntry(entry.name, to, entry.name, flags) == 0) {
            return false;
        }
        if (FileCopy) {
            FileCopy(name, cancel);
        }
        if (cancel) {
            return false;
        }
        platform::DoEvents();
    }
    return true;
}

}  // namespace filecontrol
