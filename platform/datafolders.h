// Where the system keeps data the program reads but does not ship. Free of
// the Win32 types, for code that includes libraries defining TRUE and FALSE
// as macros (Leptonica, Tesseract).
#pragma once

#include <string>
#include <vector>

namespace platform {

// The system's folders of Tesseract's language data, in the order they are
// looked at.
std::vector<std::string> SystemLanguageDataFolders();

}  // namespace platform
