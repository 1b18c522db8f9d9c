/*
 * Gives each test its own uniquely named folder under the system temp folder, removed with its
 * contents when the TempDir goes. Names under it are joined with the platform's separator. Files
 * are written and read in binary, byte for byte, and Exists sees links without following them.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/win32types.h"
#include "support/System.h"

namespace testsupport {

// A name of random letters, made exclusively: create_directory answers
// false for one that is taken.
TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 draw(seed());
    const auto folder = std::filesystem::temp_directory_path();
    // Up to 100 names are tried before giving up. With 36 characters in each of 10 places, a clash
    // is rare.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "ftr-test-";
        for (int i = 0; i < 10; ++i) {
            name += "abcdefghijklmnopqrstuvwxyz0123456789"[draw() % 36];
        }
        if (std::filesystem::create_directory(folder / name)) {
            path_ = (folder / name).string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    // Restore write permission everywhere so that removal cannot fail.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Links are skipped because chmod follows them and would change a target that may lie
        // outside the folder. Each folder is made writable and enterable before the iterator
        // descends into it.
        if (!it->is_symlink(ec)) {
            MakeWritable(it->path().string());
        }
    }
    // The error_code forms keep the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& name) const {
    std::string path = path_ + platform::kPathSeparatorText + name;
    // The replacement runs over the whole string, path() included, so a '/' anywhere in it becomes
    // kPathSeparator.
    std::replace(path.begin(), path.end(), '/', platform::kPathSeparator);
    return path;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers both the open and the write, so a missing folder or a read-only
    // file throws here.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened reads as an empty string rather than throwing.
    content << in.rdbuf();
    return content.str();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status makes a dangling link count as existing, and the error_code form answers
    // false for a missing path instead of throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

int EntriesIn(const std::string& folder) {
    int count = 0;
    // The throwing iterator is used, so a missing folder raises an error rather than counting 0.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

void MakeFolder(const std::string& path) {
    std::error_code ec;
    // create_directory answers false for a name already taken, so an existing folder throws just
    // as a real failure does.
    if (!std::filesystem::create_directory(path, ec)) {
        throw std::runtime_error("cannot make folder " + path);
    }
}

}  // namespace testsupport
