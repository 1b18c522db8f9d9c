/*
 * Drives the main recognition window from start to finish against the engine library in
 * FAKE_ENGINE_DIR. The FAKE_OCR_* environment variables steer that library, and it writes each
 * call as a tab-separated line to a log that the fixture reads back. Each test first sets the
 * shared globals (strAppPath, strCmdFile, F_AutoRun, strStartPath) and builds a frmMain. It then
 * starts a run by command line, button, key, drop or handover, and pumps the event loop with
 * Settle until the window is no longer busy. Message boxes and file dialogs go to a recording user
 * interface; the tests check its boxes and dialogs lists and preload its answer queues.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

#include "app/Handover.h"
#include "app/frmMain.h"
#include "app/modCommon.h"
#include "platform/codepage.h"
#include "platform/process.h"
#include "support/Child.h"
#include "support/TempDir.h"
#include "support/ui_recorder.h"

namespace {

using namespace app;
using testsupport::ReadBytes;
using testsupport::TempDir;

// Converts to UTF-8 bytes so that Qt text compares with the tests' UTF-8 std::string literals.
std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

class WindowTest : public ::testing::Test {
  protected:
    // Every test starts from the same state: the engine's steering variables are unset and its
    // call log is redirected into this fixture's own folder. The global app path, command-line
    // file and auto-run flag are reset, and page1.png is written with bytes that are not an image.
    void SetUp() override {
        for (const char* name :
             {"FAKE_OCR_RETURN", "FAKE_OCR_TEXT", "FAKE_OCR_SLEEP_MS", "FAKE_OCR_PAGES"}) {
            ::unsetenv(name);
        }
        ::setenv("FAKE_OCR_LOG", log.c_str(), 1);
        strAppPath = FAKE_ENGINE_DIR;
        strCmdFile.clear();
        F_AutoRun = false;
        image = images / "page1.png";
        testsupport::WriteBytes(image, "not really an image");
        // Saved so that TearDown can put it back, because one test changes the working directory.
        cwd = platform::GetCurrentDirectoryA();
    }
    void TearDown() override {
        // Puts back the code page and working directory that a test may have changed, so later
        // tests do not inherit them.
        platform::SetCodePage("");
        platform::SetCurrentDirectoryA(cwd);
    }

    // Lets the window handle what is pending, including a running engine call.
    void Settle(frmMain& window) {
        // Runs at least twenty rounds of up to 10 ms each, then keeps going while the window
        // reports it is busy. This way a run started by show, click or drop has finished before
        // the test looks at the result.
        for (int i = 0; i < 20 || window.Busy(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // The engine calls made so far, one line each.
    std::vector<std::string> Calls() {
        // Reads the log file anew on each call, so a count taken after Settle includes every call
        // made so far; an absent log gives an empty list.
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Follows the same path as a user who types a path and presses the button: the text is set
    // unchanged, leading blanks included, and the click handler runs directly.
    void Run(frmMain& window, const std::string& path) {
        window.txtImg_Path->setText(QString::fromStdString(path));
        window.cmdOCR_Click();
        Settle(window);
    }

    TempDir images;
    TempDir logs;
    // Kept in a folder apart from the images, so the log never shows up among the page and result
    // files the tests inspect.
    std::string log = logs / "calls.log";
    std::string image;
    std::string cwd;
    // Records the message boxes and file dialogs the window shows, and hands out the answers
    // queued in boxAnswers and dialogAnswers.
    platform::RecordingUserInterface ui;
};

TEST_F(WindowTest, CommandLineFileIsRecognisedWhenTheWindowFirstAppears) {
    strCmdFile = image;
    ::setenv("FAKE_OCR_TEXT", "첫 페이지", 1);
    frmMain window;
    // Load only prepares the run: it sets F_AutoRun and fills the path box. Recognition starts
    // when the window is first shown; the log line holds the engine folder, the image path and a
    // third field, separated by tabs.
    window.Load();
    EXPECT_TRUE(F_AutoRun);
    EXPECT_EQ(Utf8(window.txtImg_Path->text()), image);
    window.show();
    Settle(window);
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "첫 페이지");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0], std::string(FAKE_ENGINE_DIR) + "\t" + image + "\tblank");
    EXPECT_TRUE(ui.boxes.empty());

    // Showing again (as after a box or a dialog closed) starts nothing.
    window.hide();
    window.show();
    Settle(window);
    EXPECT_EQ(Calls().size(), 1u);
    // The button does.
    window.cmdOCR->click();
    Settle(window);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(WindowTest, MissingCommandLineFileIsReportedAndNothingRuns) {
    // The file name contains a blank; the message quotes it in brackets exactly as given.
    strCmdFile = images / "no such.png";
    frmMain window;
    window.Load();
    window.show();
    Settle(window);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, std::optional<std::string>("오류"));
    EXPECT_EQ(ui.boxes[0].buttons, platform::vbExclamation);
    EXPECT_EQ(ui.boxes[0].prompt,
              "입력한 파일이 존재하지 않습니다.\r\n\r\n- 파일 정보: [" + strCmdFile + "]");
    // A missing file also clears the auto-run flag and leaves the path box empty, so showing the
    // window starts nothing.
    EXPECT_FALSE(F_AutoRun);
    EXPECT_TRUE(window.txtImg_Path->text().isEmpty());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WindowTest, OpenDialogCancelledOrChosen) {
    frmMain window;
    window.txtImg_Path->setText("kept");
    // With no dialog answer queued, the dialog counts as cancelled: one plain OK box without a
    // title appears, and the path box keeps its text.
    window.cmdOpen_Click();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].flags, 0x80000);
    EXPECT_EQ(ui.dialogs[0].filter,
              "이미지 파일|*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.bmp;*.gif;*.webp;*.pnm;*.pbm;*.pgm;"
              "*.ppm|PDF 문서|*.pdf|모든 파일|*.*");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "선택된 파일이 없습니다.");
    EXPECT_EQ(ui.boxes[0].buttons, platform::vbOKOnly);
    EXPECT_FALSE(ui.boxes[0].title.has_value());
    EXPECT_EQ(Utf8(window.txtImg_Path->text()), "kept");

    // The next dialog answers with the image: the path box takes it, no new box is shown, and the
    // engine is not called.
    ui.dialogAnswers = {image};
    window.cmdOpen_Click();
    EXPECT_EQ(Utf8(window.txtImg_Path->text()), image);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(Calls().empty());  // choosing does not recognise
}

TEST_F(WindowTest, SuccessShowsTextAndWritesTheWholeBuffer) {
    ::setenv("FAKE_OCR_TEXT", "줄 하나\r\nline two", 1);
    frmMain window;
    // Blanks around the path are trimmed before the engine sees it, as the log line without them
    // shows.
    Run(window, "  " + image + "  ");
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "줄 하나\nline two");
    const std::string text = "줄 하나\r\nline two";
    // The result file holds the whole 65000-character buffer. That is the text's 14 characters
    // (counted as characters, not as its 20 UTF-8 bytes), a NUL, 65000 - 1 - 14 = 64985 blanks,
    // then a line break added on writing.
    const std::string expected =
        text + std::string(1, '\0') + std::string(65000 - 1 - 14, ' ') + "\r\n";
    EXPECT_EQ(ReadBytes(images / "page1.txt"), expected);
    EXPECT_EQ(Calls().at(0), std::string(FAKE_ENGINE_DIR) + "\t" + image + "\tblank");
}

TEST_F(WindowTest, SuccessInCp949WritesTheCodePage) {
    // Under CP949 the file is written in that code page: the two characters of the text, a NUL and
    // 65000 - 3 blanks. The box still shows the text as Unicode.
    ASSERT_TRUE(platform::SetCodePage("CP949"));
    ::setenv("FAKE_OCR_TEXT", platform::ToAnsi("인식").c_str(), 1);
    frmMain window;
    Run(window, image);
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "인식");
    const std::string expected =
        platform::ToAnsi("인식") + std::string(1, '\0') + std::string(65000 - 3, ' ') + "\r\n";
    EXPECT_EQ(ReadBytes(images / "page1.txt"), expected);
}

TEST_F(WindowTest, AFailureSaysWhyClearsTheBoxAndLeavesAnEarlierResultAsItIs) {
    // An earlier result file must survive a failed run byte for byte. Meanwhile the result box is
    // cleared, and the engine's failure code is reported together with its reason.
    testsupport::WriteBytes(images / "page1.txt", "an older result");
    ::setenv("FAKE_OCR_RETURN", "-4", 1);
    frmMain window;
    window.tbxFull_Txt->setPlainText("old text");
    Run(window, image);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "인식에 실패했습니다.\r\n\r\n- 이유: 파일이 손상되었습니다.");
    EXPECT_FALSE(ui.boxes[0].title.has_value());
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "");
    EXPECT_EQ(ReadBytes(images / "page1.txt"), "an older result");
}

TEST_F(WindowTest, AResultThatCannotBeWrittenIsNamedWithTheReason) {
    // A folder with the result file's name makes the write fail. The text still reaches the box,
    // and the message names the path along with the error description.
    testsupport::MakeFolder(images / "page1.txt");  // the name is taken by a folder
    ::setenv("FAKE_OCR_TEXT", "text", 1);
    frmMain window;
    Run(window, image);
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "text");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "인식한 글을 파일에 저장하지 못했습니다.\n" +
                                      images / "page1.txt" + "\n경로/파일 액세스 오류입니다.");
}

// A blank path is trimmed to empty and still passed to the engine, as the empty middle field of
// the log line shows. The failure code gives the first box, an error raised after it gives the
// second, untitled box, and no result file appears under the engine folder.
TEST_F(WindowTest, EmptyPathFailsThenTrapsAndWritesNothing) {
    ::setenv("FAKE_OCR_RETURN", "-1", 1);
    frmMain window;
    Run(window, "   ");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0], std::string(FAKE_ENGINE_DIR) + "\t\tblank");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].prompt,
              "인식에 실패했습니다.\r\n\r\n- 이유: 파일이 없거나 읽을 수 없습니다.");
    EXPECT_EQ(ui.boxes[1].prompt, "프로시저 호출 또는 인수가 잘못되었습니다.");
    EXPECT_FALSE(ui.boxes[1].title.has_value());
    EXPECT_FALSE(testsupport::Exists(std::string(FAKE_ENGINE_DIR) + "/txt"));
}

// The second run has no text steered, so the buffer comes back as 65000 blanks and the file holds
// those blanks plus a line break. Nothing of the first run's text is carried over.
TEST_F(WindowTest, SecondRunSeesNoTextOfTheFirst) {
    ::setenv("FAKE_OCR_TEXT", "a long text of the first run", 1);
    frmMain window;
    Run(window, image);
    ::unsetenv("FAKE_OCR_TEXT");
    Run(window, image);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[1], std::string(FAKE_ENGINE_DIR) + "\t" + image + "\tblank");
    EXPECT_EQ(window.Result(), std::string(65000, ' '));
    EXPECT_EQ(ReadBytes(images / "page1.txt"), std::string(65000, ' ') + "\r\n");
}

TEST_F(WindowTest, ImageWhoseNameEndsInTxtIsNeverOverwritten) {
    // An image named like a result file keeps its bytes after a successful run, while the text
    // still appears in the box.
    const std::string odd = images / "scan.txt";
    testsupport::WriteBytes(odd, "image bytes");
    ::setenv("FAKE_OCR_TEXT", "text", 1);
    frmMain window;
    Run(window, odd);
    EXPECT_EQ(ReadBytes(odd), "image bytes");
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "text");
}

// An empty folder as the app path means there is no engine library. The box names the library
// file, nothing is written, and the window is enabled again afterwards.
TEST_F(WindowTest, MissingEngineIsATrappedFailure) {
    TempDir empty;
    strAppPath = empty.path();
    frmMain window;
    Run(window, image);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].prompt.find("libKorvexOCR.so"), std::string::npos);
    EXPECT_FALSE(ui.boxes[0].title.has_value());
    EXPECT_FALSE(testsupport::Exists(images / "page1.txt"));
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(WindowTest, BrokenEngineIsATrappedFailure) {
    // A file with the library's name that is not a shared library: loading fails on both runs, and
    // each run gives its own box.
    TempDir folder;
    testsupport::WriteBytes(folder / "libKorvexOCR.so", "this is no shared library");
    strAppPath = folder.path();
    frmMain window;
    Run(window, image);
    Run(window, image);  // and again: the failure is not cached as success
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[0].prompt.find("OCR 엔진 라이브러리를 불러올 수 없습니다"),
              std::string::npos);
    EXPECT_FALSE(testsupport::Exists(images / "page1.txt"));
}

TEST_F(WindowTest, BusyWindowTakesNoInputAndCallsTheEngineOnce) {
    ::setenv("FAKE_OCR_SLEEP_MS", "400", 1);
    ::setenv("FAKE_OCR_TEXT", "done", 1);
    frmMain window;
    window.show();
    Settle(window);
    bool enabledDuring = true;
    bool busyDuring = false;
    // The engine sleeps 400 ms, and this timer fires 150 ms in while Settle pumps events. It reads
    // the button and the busy flag and clicks again; the log still shows only one call.
    QTimer::singleShot(150, &window, [&] {
        enabledDuring = window.cmdOCR->isEnabled();
        busyDuring = window.Busy();
        window.cmdOCR_Click();  // a click meanwhile is not a second call
    });
    Run(window, image);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(busyDuring);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(window.cmdOCR->isEnabled());
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "done");
}

TEST_F(WindowTest, LayoutFollowsTheTwipsAtTheScreenDpi) {
    frmMain window;
    const double dpi = window.logicalDpiX();
    // Converts twips to pixels, rounded to nearest: at 96 dpi, 7320 twips * 96 / 1440 = 488 px
    // wide.
    auto px = [dpi](int twips) { return static_cast<int>(twips * dpi / 1440.0 + 0.5); };
    EXPECT_EQ(window.width(), px(7320));
    EXPECT_EQ(window.height(), px(13680));
    EXPECT_EQ(window.cmdOCR->geometry(), QRect(px(3720), px(1200), px(1650), px(495)));
    EXPECT_EQ(window.cmdOCR->text(), QString::fromUtf8("인  식"));
    EXPECT_EQ(window.cmdExit->text(), QString::fromUtf8("종   료"));
    EXPECT_EQ(window.Frame1->title(), QString::fromUtf8(" 인식결과 정보 "));
    EXPECT_EQ(window.Frame2->title(), QString::fromUtf8("[ 이미지 파일정보 ]"));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("전문인식 (Full Text Recognition)"));
    // Tab order by tab index: result box, exit, recognise, path, open.
    std::vector<QWidget*> order;
    QWidget* w = window.tbxFull_Txt;
    // Walks the focus chain from the result box for at most 50 steps. It keeps the first five
    // widgets that take Tab focus in this window, skipping repeats and the result box's viewport.
    for (int i = 0; i < 50 && order.size() < 5; ++i, w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == &window &&
            (order.empty() || order.back() != w) && w != window.tbxFull_Txt->viewport()) {
            order.push_back(w);
        }
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{window.tbxFull_Txt, window.cmdExit, window.cmdOCR,
                                            window.txtImg_Path, window.cmdOpen}));
}

TEST_F(WindowTest, InputGivenWhileTheEngineWorksIsDroppedNotReplayed) {
    ::setenv("FAKE_OCR_SLEEP_MS", "400", 1);
    frmMain window;
    window.show();
    Settle(window);
    window.txtImg_Path->setText(QString::fromStdString(image));
    // 150 ms into the 400 ms engine call, the events are posted, not sent, so they wait in the
    // queue as real input would during the run.
    QTimer::singleShot(150, &window, [&] {
        // A click on the exit button and a key for the path box, as the
        // window system delivers them in the middle of the run.
        const QPointF centre = QRectF(window.cmdExit->rect()).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                window.cmdExit, new QMouseEvent(type, centre, window.cmdExit->mapToGlobal(centre),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        }
        QCoreApplication::postEvent(
            window.txtImg_Path, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    });
    window.cmdOCR_Click();
    Settle(window);
    // The window is still visible and the path unchanged: neither the posted click nor the key
    // took effect, and no second call was made.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Utf8(window.txtImg_Path->text()), image);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(WindowTest, ARelativeCommandLinePathIsRecognisedFromTheStartingFolder) {
    ASSERT_TRUE(platform::SetCurrentDirectoryA(images.path()));
    // CleanCommandLine takes the quotes off the argument, and AbsoluteFromStart resolves it
    // against the working directory, here the images folder, giving the full image path.
    strCmdFile = AbsoluteFromStart(CleanCommandLine("\"page1.png\""));
    EXPECT_EQ(strCmdFile, image);
    frmMain window;
    window.Load();
    window.show();
    Settle(window);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find(image), std::string::npos);
    EXPECT_TRUE(testsupport::Exists(images / "page1.txt"));
}

TEST_F(WindowTest, TabLeavesTheResultBoxAndADroppedFileIsRecognised) {
    ::setenv("FAKE_OCR_TEXT", "dropped", 1);
    frmMain window;
    window.show();
    Settle(window);
    window.tbxFull_Txt->setFocus();
    // Tab in the result box moves focus to the exit button instead of being typed as text, so the
    // box stays empty.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(window.tbxFull_Txt, &tab);
    EXPECT_EQ(QApplication::focusWidget(), window.cmdExit);
    EXPECT_TRUE(window.tbxFull_Txt->toPlainText().isEmpty());

    // A drag carrying the image as a local file URL is accepted on enter; the drop then fills the
    // path box and starts one recognition.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(image))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    Settle(window);
    EXPECT_EQ(Utf8(window.txtImg_Path->text()), image);
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "dropped");
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(WindowTest, TheWindowFitsASmallScreenAndFramesClearTheirControls) {
    frmMain large;
    const QSize designed = large.size();
    // On a screen larger than the window, FitToScreen leaves the designed size as it is.
    large.FitToScreen(QRect(0, 0, 1920, 1200));
    EXPECT_EQ(large.size(), designed);

    frmMain small;
    // A screen area 700 pixels high shrinks only the height: the frame and result box shrink to
    // fit, and the box stays over 100 px high.
    small.FitToScreen(QRect(0, 32, 1366, 700));
    EXPECT_LE(small.height(), 700);
    EXPECT_EQ(small.width(), designed.width());
    EXPECT_LE(small.Frame1->geometry().bottom(), small.height());
    EXPECT_LE(small.tbxFull_Txt->geometry().bottom(), small.Frame1->height());
    EXPECT_GT(small.tbxFull_Txt->height(), 100);

    // Every direct child of each frame starts below the frame's top edge, as FrameEdgeTop computes
    // it, and ends inside the frame.
    for (QGroupBox* box : {small.Frame1, small.Frame2}) {
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_GT(child->y(), FrameEdgeTop(*box)) << child->metaObject()->className();
            EXPECT_LE(child->geometry().bottom(), box->height());
        }
    }
}

TEST_F(WindowTest, QtsOwnDialogsAndMenusAreKorean) {
    QTranslator translation;
    // Without Qt's Korean translation files the test is skipped. The translator is removed at the
    // end, so later tests run without it.
    if (!LoadQtTranslation(translation)) {
        GTEST_SKIP() << "Qt's Korean translation (qt6-translations-l10n) is not installed";
    }
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
              QString::fromUtf8("복사(&C)"));
    QCoreApplication::removeTranslator(&translation);
}

// While the engine reads, the window shows the pages read of all; Esc, the
// stop button or the close button (the user agreeing) ends the run within a
// second, and a stopped run writes nothing.
TEST_F(WindowTest, PagesAreShownAndAStopEndsTheRunWithinASecondWritingNothing) {
    ::setenv("FAKE_OCR_PAGES", "20", 1);
    ::setenv("FAKE_OCR_SLEEP_MS", "150", 1);
    ::setenv("FAKE_OCR_TEXT", "never shown", 1);
    frmMain window;
    window.show();
    Settle(window);
    // Each pass runs a 20-page document at 150 ms a page, about three seconds. It stops the run
    // 500 ms in, by Esc in the result box, by the stop button, or by closing with a Yes answer
    // queued for the question.
    for (const char* how : {"Esc", "button", "close"}) {
        QString shown;
        std::chrono::steady_clock::time_point stopped;
        QTimer::singleShot(500, &window, [&] {
            // Reads the page label only while it is visible, so an empty string means the progress
            // display was not up at the stop.
            shown = window.prgPages->isVisible() ? window.prgPages->text() : QString();
            stopped = std::chrono::steady_clock::now();
            if (std::string(how) == "Esc") {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(window.tbxFull_Txt, &escape);
            } else if (std::string(how) == "button") {
                window.cmdStop->click();
            } else {
                ui.boxAnswers = {platform::vbYes};
                window.close();
            }
        });
        Run(window, image);
        // Measures the time from the stop to the end of Run, Settle included; the run must end
        // within a second of the stop.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
        EXPECT_LT(seconds, 1.0) << how;
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8("/ 20 쪽"))) << how << Utf8(shown);
        EXPECT_FALSE(testsupport::Exists(images / "page1.txt")) << how;
        EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "") << how;
        EXPECT_FALSE(window.prgPages->isVisible()) << how;
    }
    // Esc and the stop button ask nothing; only closing asks, and the Yes answer lets the window
    // close once events are settled.
    ASSERT_EQ(ui.boxes.size(), 1u);  // only the close button's question
    EXPECT_EQ(ui.boxes[0].prompt, "인식을 멈추고 창을 닫을까요?");
    Settle(window);
    EXPECT_FALSE(window.isVisible());
}

// A typed relative path is the user's, from where the program was started;
// Enter recognises it; a larger window gives the room to the result box, the
// buttons keeping to the right.
TEST_F(WindowTest, ATypedRelativePathIsReadFromTheStartingFolderOnEnterAndTheWindowResizes) {
    // The starting folder for relative paths is a global shared with the other tests, so it is set
    // here and cleared at the end.
    strStartPath = images.path();
    frmMain window;
    window.show();
    Settle(window);
    // These sizes are taken before typing, to compare after the resize.
    const QRect box = window.tbxFull_Txt->geometry(), ocr = window.cmdOCR->geometry();
    window.txtImg_Path->setText("page1.png");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the path box starts recognition. The log shows page1.png resolved against
    // strStartPath rather than the working directory.
    QApplication::sendEvent(window.txtImg_Path, &enter);
    Settle(window);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0], std::string(FAKE_ENGINE_DIR) + "\t" + image + "\tblank");
    EXPECT_TRUE(testsupport::Exists(images / "page1.txt"));

    // Growing the window by 200 x 300 px grows the result box by exactly that much. It also moves
    // the recognise button 200 px right, and the frame stays inside the window.
    window.resize(window.width() + 200, window.height() + 300);
    Settle(window);
    EXPECT_EQ(window.tbxFull_Txt->size(), box.size() + QSize(200, 300));
    EXPECT_EQ(window.cmdOCR->geometry(), ocr.translated(200, 0));
    EXPECT_LE(window.Frame1->geometry().bottom(), window.height());
    strStartPath.clear();
}

// "Save as" writes the last document in the form chosen; before any, it says
// there is nothing to save.
TEST_F(WindowTest, SaveAsWritesTheLastDocumentInTheFormChosen) {
    ::setenv("FAKE_OCR_TEXT", "saved text", 1);
    frmMain window;
    const std::string target = images / "out.pdf";
    // Replaces the save question: it picks the pdf format and the target path. The file written
    // holds the format name, a blank and the recognised text.
    window.askSaveFile = [&](std::string& format) {
        format = "pdf";
        return target;
    };
    // Before any run there is nothing to save, so a box says so.
    window.cmdSave_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "저장할 인식 결과가 없습니다.");
    Run(window, image);
    window.cmdSave_Click();
    EXPECT_EQ(ReadBytes(target), "pdf saved text");
    // There is still only one box: a save after a run shows none.
    EXPECT_EQ(ui.boxes.size(), 1u);
}

// A second start with a file ("Open with" on another image) hands the file
// to the open window, which recognises it, and still shows its notice.
TEST_F(WindowTest, ASecondStartHandsItsFileToTheOpenWindow) {
    // This process takes the single instance first, in a fresh runtime folder that the second
    // start is given too.
    TempDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ASSERT_TRUE(AcquireSingleInstance());
    ::setenv("FAKE_OCR_TEXT", "handed over", 1);
    frmMain window;
    window.show();
    Settle(window);
    // Files handed over by a later start go to Receive, which fills the path box and recognises
    // the file.
    HandoverListener listener([&window](const std::string& path) { window.Receive(path); });
    ASSERT_TRUE(listener.Listening());
    // The second start runs from the images folder with a relative file name and sees the same
    // runtime folder. It is cut off after 30 seconds, and its stderr is dropped.
    const std::string command =
        std::string("cd '") + images.path() + "' && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" +
        runtime.path() + "' timeout 30 " + STARTUP_PROBE + " page1.png 2>/dev/null";
    auto second = std::async(std::launch::async, [&] { return testsupport::RunCommand(command); });
    // Events are pumped while waiting, so the listener can take the handover and the window can
    // run the engine.
    while (second.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    Settle(window);
    // The second start's output records the one notice box it showed, with its title, prompt and
    // buttons.
    EXPECT_EQ(second.get().output, "box|알림|프로그램이 이미 실행 중 입니다.|1\n");
    EXPECT_EQ(Utf8(window.txtImg_Path->text()), image);
    EXPECT_EQ(Utf8(window.tbxFull_Txt->toPlainText()), "handed over");
    EXPECT_TRUE(testsupport::Exists(images / "page1.txt"));
}

}  // namespace
