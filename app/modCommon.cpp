/*
 * Starts the program. It builds the Qt application and its Korean translation, then turns the
 * command line into one absolute file path. A later start hands that path to the instance already
 * running and leaves; the first start opens the main window, with a listener that passes each
 * handed-over path to it. The shared globals are filled in order: the start folder and command
 * file before the instance check, so a refused start can still hand its file over, and the
 * application folder only once this process holds the lock.
 */
#include "app/modCommon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>

#include "app/Handover.h"
#include "app/QtUserInterface.h"
#include "app/frmMain.h"
#include "filecontrol/VbString.h"
#include "platform/attributes.h"
#include "platform/codepage.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace app {

std::string strAppPath;
std::string strStartPath;
std::string strCmdFile;
bool F_AutoRun = false;
std::unique_ptr<filecontrol::clsFileControl> objFileControl;

// Starts at 1 to skip the program name, and converts each argument from the code page. Example:
// argv {"prog", "a b.png", "c"} gives "a b.png c", so the arguments can no longer be told apart.
std::string CommandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += platform::FromAnsi(argv[i]);
    }
    return text;
}

// Removes every double quote, not only the outer ones, so "\"scan 1.png\"" becomes "scan 1.png".
std::string CleanCommandLine(const std::string& text) {
    std::string cleaned = filecontrol::vb::Trim(text);
    std::erase(cleaned, '"');
    return cleaned;
}

// Empty stays empty, meaning no command file, and a path that starts with the separator is already
// absolute. Example: "scan.png" started in /home/u gives "/home/u/scan.png". The folder is read at
// call time, so this must run before anything changes it.
std::string AbsoluteFromStart(const std::string& path) {
    if (path.empty() || path.front() == platform::kPathSeparator) {
        return path;
    }
    return platform::FromAnsi(platform::GetCurrentDirectoryA()) + platform::kPathSeparator + path;
}

// Main ignores a false answer, and Qt then keeps its own untranslated texts. The translator must
// outlive its installation: Main keeps it on its stack for the whole run.
bool LoadQtTranslation(QTranslator& translator) {
    if (!translator.load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(&translator);
    return true;
}

// An exception from the conversion or the attribute query is shown in a message box and counts as
// no file.
bool F_Find_File(const std::string& path) {
    try {
        if (path.empty()) {
            return false;
        }
        const std::string ansiPath = platform::ToAnsi(path);
        const platform::DWORD attributes = platform::GetFileAttributesA(ansiPath);
        if (attributes == platform::INVALID_FILE_ATTRIBUTES ||
            (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return false;
        }
        // A link counts only when what it points to is there.
        platform::FileIdentity target;
        // An ordinary file passes at once; a reparse point passes only when GetFileIdentity
        // succeeds on what it points to.
        return (attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
               platform::GetFileIdentity(ansiPath, target);
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbExclamation, std::string("F_Find_File"));
        return false;
    }
}

bool AcquireSingleInstance() {
    // Every instance asks for the same lock name, so only one of them can hold it.
    return platform::HoldInstanceLock("fulltextrecognition");
}

int Main(int argc, char** argv) {
    // The windowing toolkit comes first and goes last, so that every box of
    // the start, the refused second start and the trap below included, is a
    // real one.
    QApplication application(argc, argv);
    QTranslator qtTranslation;
    LoadQtTranslation(qtTranslation);
    QtUserInterface ui;
    try {
        // Read first, before a recognition run makes the application folder current;
        // AbsoluteFromStart relies on the same folder.
        strStartPath = platform::FromAnsi(platform::GetCurrentDirectoryA());
        strCmdFile = AbsoluteFromStart(CleanCommandLine(CommandLineText(argc, argv)));
        if (!AcquireSingleInstance()) {
            // The open window takes the file (a file manager's "Open with"
            // on a second image); the notice is shown all the same.
            if (!strCmdFile.empty()) {
                HandOver(strCmdFile);
            }
            platform::MsgBox("프로그램이 이미 실행 중 입니다.",
                             platform::vbOKOnly | platform::vbInformation, std::string("알림"));
            // A refused second start still ends with exit code 0.
            return 0;
        }
        strAppPath = platform::ApplicationFolder();
        frmMain window;
        // Declared after the window, so it is destroyed before it and its callback never reaches a
        // window that is gone.
        HandoverListener listener([&window](const std::string& path) { window.Receive(path); });
        // Load runs before show; per the header, the load handler is where F_AutoRun is set from
        // strCmdFile.
        window.Load();
        window.show();
        return application.exec();
    } catch (const std::exception& e) {
        // QApplication is still alive here, so the box can be shown before the process ends with
        // code 1.
        platform::MsgBox(e.what(), platform::vbExclamation, std::string("main"));
        return 1;
    }
}

}  // namespace app
