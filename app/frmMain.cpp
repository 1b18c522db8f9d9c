#include "app/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QUrl>
#include <thread>

#include "app/ResultBuffer.h"
#include "app/modCommon.h"
#include "app/modFullText.h"
#include "filecontrol/VbString.h"
#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace app {

namespace {

constexpr const char* kTitle = "전문인식 (Full Text Recognition)";

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), text.size());
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The text up to its first NUL character.
std::string UpToNul(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

void ShowTrapped(const std::exception& e) {
    platform::MsgBox(e.what());
}

// Input a user gives with mouse, keyboard or a drop.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}

// Why the engine's `answer` is a failure, for the user.
std::string FailureReason(int32_t answer) {
    switch (answer) {
        case 0:
            return "경로가 주어지지 않았습니다.";
        case -1:
            return "파일이 없거나 읽을 수 없습니다.";
        case -2:
            return "이미지나 PDF 문서가 아닙니다.";
        case -3:
            return "이미지가 너무 큽니다 (한 변 30,000 픽셀, 모두 1억 픽셀, PDF 5,000쪽까지).";
        case -4:
            return "파일이 손상되었습니다.";
        case -5:
            return "언어 자료를 불러올 수 없습니다.";
        case -7:
            return "암호가 걸린 PDF 문서입니다.";
        case -8:
            return "쪽을 그리는 데 너무 오래 걸렸습니다.";
        default:
            return "인식 중에 오류가 났습니다 (" + std::to_string(answer) + ").";
    }
}

// The engine's answer when the user stopped the run.
constexpr int32_t kStopped = -9;

}  // namespace

int FrameEdgeTop(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box.alignment();
    return box.style()
        ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box)
        .top();
}

frmMain::frmMain() : strOCRResult(kResultLength, ' ') {
    platform::SetApplicationTitle(kTitle);
    setWindowTitle(QString::fromUtf8(kTitle));
    // A Korean face for every caption and the recognised text.
    QFont font(QStringLiteral("NanumGothic"));
    font.setPointSize(10);
    setFont(font);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    auto px = [dpi](int twips) { return static_cast<int>(twips * dpi / 1440.0 + 0.5); };
    auto place = [&](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    resize(px(7320), px(13680));

    Frame2 = new QGroupBox(QString::fromUtf8("[ 이미지 파일정보 ]"), this);
    place(Frame2, 120, 240, 6930, 885);
    txtImg_Path = new QLineEdit(Frame2);
    place(txtImg_Path, 120, 300, 5160, 390);
    cmdOpen = new QPushButton(QString::fromUtf8("파일 열기"), Frame2);
    place(cmdOpen, 5280, 270, 1500, 465);
    cmdOCR = new QPushButton(QString::fromUtf8("인  식"), this);
    place(cmdOCR, 3720, 1200, 1650, 495);
    cmdExit = new QPushButton(QString::fromUtf8("종   료"), this);
    place(cmdExit, 5400, 1200, 1650, 495);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setGeometry(px(120), px(1920), px(7200) - px(120), 1);
    Frame1 = new QGroupBox(QString::fromUtf8(" 인식결과 정보 "), this);
    place(Frame1, 120, 2160, 7065, 11295);
    tbxFull_Txt = new QPlainTextEdit(Frame1);
    place(tbxFull_Txt, 120, 240, 6855, 10935);
    tbxFull_Txt->setTabChangesFocus(true);
    cmdSave = new QPushButton(QString::fromUtf8("저장하기"), this);
    place(cmdSave, 120, 1200, 1500, 495);
    cmdSave->setToolTip(QString::fromUtf8("인식 결과를 텍스트, 검색 가능한 PDF, hOCR, TSV로 저장"));
    cmdStop = new QPushButton(QString::fromUtf8("중  지"), this);
    place(cmdStop, 120, 1200, 1500, 495);
    cmdStop->setToolTip(QString::fromUtf8("인식을 멈춥니다 (Esc)"));
    cmdStop->hide();
    prgPages = new QProgressBar(this);
    place(prgPages, 1680, 1260, 1950, 375);
    prgPages->hide();
    ClearFrameEdges();
    setAcceptDrops(true);
    designedSize_ = size();
    for (QWidget* control :
         std::initializer_list<QWidget*>{Frame2, txtImg_Path, cmdOpen, cmdOCR, cmdExit, Line1,
                                         Frame1, tbxFull_Txt, cmdSave, cmdStop, prgPages}) {
        designed_.emplace_back(control, control->geometry());
    }
    // Smaller than designed only in height, the result box keeping a few
    // lines.
    const int fewLines = tbxFull_Txt->fontMetrics().lineSpacing() * 5;
    setMinimumSize(width(), height() - std::max(0, tbxFull_Txt->height() - fewLines));
    askSaveFile = [this](std::string& format) {
        const QString text = QString::fromUtf8("텍스트 (*.txt)"),
                      pdf = QString::fromUtf8("검색 가능한 PDF (*.pdf)"),
                      hocr = QStringLiteral("hOCR (*.hocr)"), tsv = QStringLiteral("TSV (*.tsv)");
        QString chosen = text;
        const QString name =
            QFileDialog::getSaveFileName(this, QString::fromUtf8("다른 형식으로 저장"),
                                         QFileInfo(FromUtf8(documentPath_)).path(),
                                         QStringList{text, pdf, hocr, tsv}.join(";;"), &chosen);
        format = chosen == pdf ? "pdf" : chosen == hocr ? "hocr" : chosen == tsv ? "tsv" : "txt";
        return ToUtf8(name);
    };

    // Tab order by tab index: result box 1, exit 2, recognise 3, path 5, open 6.
    setTabOrder(tbxFull_Txt, cmdExit);
    setTabOrder(cmdExit, cmdOCR);
    setTabOrder(cmdOCR, txtImg_Path);
    setTabOrder(txtImg_Path, cmdOpen);

    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdOCR, &QPushButton::clicked, this, [this] { cmdOCR_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    // Enter in the path box recognises, as the button does.
    connect(txtImg_Path, &QLineEdit::returnPressed, this, [this] { cmdOCR_Click(); });
}

void frmMain::LayOut() {
    const int dx = width() - designedSize_.width();
    const int dy = height() - designedSize_.height();
    for (const auto& [control, rect] : designed_) {
        QRect placed = rect;
        if (control == Frame2 || control == txtImg_Path || control == Line1 ||
            control == prgPages) {
            placed.setWidth(rect.width() + dx);
        } else if (control == cmdOpen || control == cmdOCR || control == cmdExit) {
            placed.translate(dx, 0);
        } else if (control == Frame1 || control == tbxFull_Txt) {
            placed.setSize(rect.size() + QSize(dx, dy));
        }
        control->setGeometry(placed);
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void frmMain::ClearFrameEdges() {
    for (QGroupBox* box : {Frame2, Frame1}) {
        int top = box->height();
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            top = std::min(top, child->y());
        }
        const int shift = FrameEdgeTop(*box) + 2 - top;
        if (shift <= 0) {
            continue;
        }
        // The frame grows by what its controls move down, so nothing is cut;
        // the result frame's box gives the room back at its bottom.
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->move(child->x(), child->y() + shift);
            if (box == Frame1) {
                child->resize(child->width(), child->height() - shift);
            }
        }
        if (box == Frame2) {
            box->resize(box->width(), box->height() + shift);
        }
    }
}

void frmMain::FitToScreen(const QRect& available) {
    // Before the window is mapped its frame is not known: a title bar's
    // height is kept free then.
    const int decoration = frameGeometry().height() > height()
                               ? frameGeometry().height() - height()
                               : style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int missing = height() + decoration - available.height();
    if (missing <= 0) {
        return;
    }
    // The result box gives up what is missing, keeping a few lines however
    // small the screen.
    resize(width(), std::max(minimumHeight(), height() - missing));
    LayOut();
    move(x(), available.top());
}

void frmMain::Form_Load() {
    try {
        if (strCmdFile.empty()) {
            return;
        }
        if (F_Find_File(strCmdFile)) {
            F_AutoRun = true;
            txtImg_Path->setText(FromUtf8(strCmdFile));
        } else {
            platform::MsgBox(std::string("입력한 파일이 존재하지 않습니다.") + "\r\n\r\n" +
                                 "- 파일 정보: [" + strCmdFile + "]",
                             platform::vbExclamation, std::string("오류"));
        }
    } catch (const std::exception& e) {
        ShowTrapped(e);
    }
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_ && screen() != nullptr) {
        FitToScreen(screen()->availableGeometry());
    }
    // The window is activated in the sense of the automatic start only when it
    // first appears; closing a box or a dialog, or returning from another
    // program, does not count.
    if (!shownOnce_) {
        shownOnce_ = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void frmMain::Form_Activate() {
    if (F_AutoRun) {
        cmdOCR_Click();
    }
}

void frmMain::cmdOpen_Click() {
    try {
        dlgCommonDialog.Flags = 0x80000;
        dlgCommonDialog.Filter =
            "이미지 파일|*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.bmp;*.gif;*.webp;*.pnm;*.pbm;*.pgm;"
            "*.ppm|PDF 문서|*.pdf|모든 파일|*.*";
        const std::string chosen = platform::ShowOpenDialog(
            {dlgCommonDialog.Flags, dlgCommonDialog.Filter, dlgCommonDialog.FileName});
        if (!chosen.empty()) {
            dlgCommonDialog.FileName = chosen;
        }
        if (!dlgCommonDialog.FileName.empty()) {
            txtImg_Path->setText(FromUtf8(dlgCommonDialog.FileName));
            // The original working folder of the engine's data; where it does
            // not exist the current folder stays as it is.
            platform::SetCurrentDirectoryA("/Module/Marrowfield/Exec");
        } else {
            platform::MsgBox("선택된 파일이 없습니다.", platform::vbOKOnly);
        }
    } catch (const std::exception& e) {
        ShowTrapped(e);
    }
}

void frmMain::cmdOCR_Click() {
    if (busy_) {
        return;  // the engine is never called twice at once
    }
    RunOCR(filecontrol::vb::Trim(ToUtf8(txtImg_Path->text())));
}

void frmMain::cmdExit_Click() {
    try {
        close();
        QCoreApplication::exit(0);
    } catch (const std::exception& e) {
        ShowTrapped(e);
    }
}

void frmMain::cmdSave_Click() {
    try {
        if (!document_) {
            platform::MsgBox("저장할 인식 결과가 없습니다.", platform::vbOKOnly);
            return;
        }
        std::string format = "txt";
        const std::string path = askSaveFile(format);
        if (path.empty()) {
            return;
        }
        const int32_t answer = KorvexOCRWrite(*document_, format, platform::ToAnsi(path));
        if (answer != 1) {
            platform::MsgBox("인식 결과를 저장하지 못했습니다.\n" + path + "\n" +
                                 (answer == -101 ? platform::ErrorText(platform::GetLastError())
                                                 : FailureReason(answer)),
                             platform::vbOKOnly);
        }
    } catch (const std::exception& e) {
        ShowTrapped(e);
    }
}

void frmMain::cmdStop_Click() {
    if (busy_) {
        stopRequested_ = true;
        cmdStop->setEnabled(false);
    }
}

void frmMain::Receive(const std::string& path) {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    handedOver_.push_back(path);
    if (!busy_) {
        QTimer::singleShot(0, this, [this] {
            if (!busy_ && !handedOver_.empty()) {
                txtImg_Path->setText(FromUtf8(handedOver_.front()));
                handedOver_.pop_front();
                cmdOCR_Click();
            }
        });
    }
}

void frmMain::ShowPages(int done, int count) {
    prgPages->setMaximum(std::max(1, count));
    prgPages->setValue(std::min(done, std::max(1, count)));
    prgPages->setFormat(count > 0 ? QString::fromUtf8("%1 / %2 쪽").arg(done).arg(count)
                                  : QString::fromUtf8("여는 중"));
}

int32_t frmMain::CallEngine(const std::string& ansiPath, std::string& ansiBuffer) {
    busy_ = true;
    stopRequested_ = false;
    document_.reset();
    // The designed controls take no input meanwhile; the stop button and
    // the pages read take the save button's place.
    const std::initializer_list<QWidget*> idle = {Frame2, cmdOCR, cmdExit, Frame1};
    for (QWidget* control : idle) {
        control->setEnabled(false);
    }
    cmdSave->hide();
    cmdStop->setEnabled(true);
    cmdStop->show();
    ShowPages(0, 0);
    prgPages->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
    // The window goes on painting and can be moved while the engine works on
    // its own thread; the loop ends when the worker says it is done.
    QEventLoop waiting;
    int32_t answer = 0;
    std::shared_ptr<EngineDocument> document;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            answer = KorvexOCRRecognize(
                strAppPath, ansiPath, ansiBuffer,
                [this](int done, int count) {
                    QMetaObject::invokeMethod(
                        this, [this, done, count] { ShowPages(done, count); },
                        Qt::QueuedConnection);
                    return !stopRequested_;
                },
                document);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // However the wait ends, even by an exception, the worker is joined
    // before what it uses goes.
    struct Joiner {
        std::thread& thread;
        ~Joiner() {
            if (thread.joinable()) {
                thread.join();
            }
        }
    } joiner{worker};
    waiting.exec();
    worker.join();
    // Input that came meanwhile and is still queued is dropped with the rest.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    prgPages->hide();
    cmdStop->hide();
    cmdSave->show();
    for (QWidget* control : idle) {
        control->setEnabled(true);
    }
    busy_ = false;
    if (answer == 1) {
        document_ = std::move(document);
    }
    if (closeAfterRun_) {
        QTimer::singleShot(0, this, [this] { close(); });
    } else if (!handedOver_.empty()) {
        Receive(handedOver_.back());
        handedOver_.pop_back();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return answer;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (!busy_ || !IsUserInput(event->type()) || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this) {
        return QWidget::eventFilter(watched, event);
    }
    // Esc stops the run; the stop button takes its clicks; the rest waits
    // for nothing and is dropped.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cmdStop_Click();
        return true;
    }
    return watched != cmdStop;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // The engine's run ends first; the user says whether to stop it.
        event->ignore();
        if (!closeAfterRun_ && platform::MsgBox("인식을 멈추고 창을 닫을까요?",
                                                platform::vbYesNo | platform::vbQuestion,
                                                std::string(kTitle)) == platform::vbYes) {
            closeAfterRun_ = true;
            cmdStop_Click();
        }
        return;
    }
    QWidget::closeEvent(event);
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!busy_ && !urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (busy_ || urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    txtImg_Path->setText(urls.front().toLocalFile());
    cmdOCR_Click();
}

void frmMain::RunOCR(const std::string&) {
    try {
        objFileControl = std::make_unique<filecontrol::clsFileControl>();
        std::string path = filecontrol::vb::Trim(ToUtf8(txtImg_Path->text()));
        // A relative path is the user's, from the folder the program was
        // started in, not the engine's working folder.
        if (!path.empty() && path.front() != platform::kPathSeparator && !strStartPath.empty()) {
            path = strStartPath + platform::kPathSeparator + path;
        }
        strOCRResult = FixedLength("");
        platform::SetCurrentDirectoryA(strAppPath);

        std::string buffer = platform::ToAnsi(strOCRResult);
        buffer.push_back('\0');  // room for the terminator of a full buffer
        const int32_t answer = CallEngine(platform::ToAnsi(path), buffer);
        buffer.resize(kResultLength);
        strOCRResult = FixedLength(platform::FromAnsi(buffer));
        documentPath_ = path;

        if (answer == 1) {
            tbxFull_Txt->setPlainText(FromUtf8(UpToNul(strOCRResult)));
        } else {
            // The box no longer shows another file's text as if it were
            // this one's.
            tbxFull_Txt->clear();
            if (answer == kStopped) {
                return;  // stopped by the user: nothing to say, nothing written
            }
            platform::MsgBox("인식에 실패했습니다.\r\n\r\n- 이유: " + FailureReason(answer),
                             platform::vbOKOnly);
        }

        if (filecontrol::vb::Len(path) < 3) {
            throw filecontrol::VbError(filecontrol::vberr::kInvalidCall);
        }
        const std::string resultFile = ResultFileOf(path);
        // Only a recognised text is written: a failed run would replace an
        // earlier result, or a file of the user's that happens to bear the
        // name, with blanks. An image whose name already ends in "txt" would
        // be overwritten by its own result; no result file is written then.
        if (answer == 1 && resultFile != path &&
            !objFileControl->WriteFile(resultFile, strOCRResult, 0)) {
            // The text is on the screen but not on the disk: the user is told
            // which file could not be written and why.
            const int32_t error = filecontrol::RuntimeErrorFromWin32(platform::GetLastError());
            platform::MsgBox("인식한 글을 파일에 저장하지 못했습니다.\n" + resultFile + "\n" +
                                 filecontrol::VbError::StandardDescription(error),
                             platform::vbOKOnly);
        }
    } catch (const std::exception& e) {
        ShowTrapped(e);
    }
}

}  // namespace app
