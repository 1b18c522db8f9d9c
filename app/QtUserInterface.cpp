/*
 * Shows the program's message boxes, open-file dialog and progress dialog with Qt widgets. The
 * constructor installs this object as the platform's user interface unless FTR_MESSAGE_BOXES is
 * exactly "stderr", and the destructor uninstalls it only if it was installed. MsgBox turns the
 * flag bits into an icon, a row of captioned buttons and a default button. The first ShowProgress
 * creates the progress dialog, later calls update that same dialog, and EndProgress destroys it.
 */
#include "app/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace app {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), text.size());
}

// "description|pattern|..." pairs as a Qt filter; "*.*" also takes names
// without a dot.
QString QtFilter(const std::string& filter) {
    const QStringList parts = FromUtf8(filter).split('|');
    QStringList entries;
    // Stepping by two reads description and pattern pairs; a trailing description with no pattern
    // is dropped. Example: "PDF|*.pdf|All|*.*" gives "PDF (*.pdf);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ').replace("*.*", "*");
        entries << parts[i] + " (" + patterns + ")";
    }
    return entries.join(";;");
}

}  // namespace

QtUserInterface::QtUserInterface() {
    const char* boxes = std::getenv("FTR_MESSAGE_BOXES");
    if (boxes == nullptr || std::strcmp(boxes, "stderr") != 0) {
        platform::InstallUserInterface(this);
        installed_ = true;
    }
}

QtUserInterface::~QtUserInterface() {
    if (installed_) {
        platform::InstallUserInterface(nullptr);
    }
}

int32_t QtUserInterface::MsgBox(const std::string& prompt, int32_t buttons,
                                const std::optional<std::string>& title) {
    using platform::MsgBoxResult;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(FromUtf8(title.value_or(platform::ApplicationTitle())));
    box.setText(FromUtf8(prompt));
    // Only the icon bits choose the icon; any other value shows none.
    switch (buttons & platform::kIconMask) {
        case platform::vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case platform::vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case platform::vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case platform::vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
    }
    // The row index is the value of the button bits, so row 1 holds OK and Cancel, and row 5 holds
    // Retry and Cancel.
    static const std::vector<std::vector<std::pair<const char*, int32_t>>> sets = {
        {{"확인", platform::vbOK}},
        {{"확인", platform::vbOK}, {"취소", platform::vbCancel}},
        {{"중단", platform::vbAbort},
         {"다시 시도", platform::vbRetry},
         {"무시", platform::vbIgnore}},
        {{"예", platform::vbYes}, {"아니요", platform::vbNo}, {"취소", platform::vbCancel}},
        {{"예", platform::vbYes}, {"아니요", platform::vbNo}},
        {{"다시 시도", platform::vbRetry}, {"취소", platform::vbCancel}},
    };
    // A button value above 5 falls back to row 0, the single OK.
    const int set = (buttons & platform::kButtonsMask) <= 5 ? buttons & platform::kButtonsMask : 0;
    // The default-button bits shifted down by 8 give an index; for example 0x100 gives 1, the
    // second button.
    const int defaultIndex = (buttons & platform::kDefaultButtonMask) >> 8;
    std::vector<std::pair<QPushButton*, int32_t>> made;
    for (const auto& [caption, answer] : sets[set]) {
        made.emplace_back(box.addButton(QString::fromUtf8(caption), QMessageBox::AcceptRole),
                          answer);
    }
    // An index past the row's end picks its last button.
    box.setDefaultButton(made[std::min<size_t>(defaultIndex, made.size() - 1)].first);
    box.exec();
    for (const auto& [button, answer] : made) {
        if (box.clickedButton() == button) {
            return answer;
        }
    }
    // Reached when the box closes without any added button being clicked.
    return platform::DefaultAnswer(buttons);
}

void QtUserInterface::DoEvents() {
    QCoreApplication::processEvents();
}

std::string QtUserInterface::ShowOpen(const platform::OpenFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString(),
                       QtFilter(request.filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog is needed because the header views below are found as its child widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    if (!request.fileName.empty()) {
        dialog.selectFile(FromUtf8(request.fileName));
    }
    // Wide enough for the list's columns in a Korean face, each column as
    // wide as what it shows (sizes were cut to "41....KiB"), the name taking
    // the rest.
    dialog.resize(900, 560);
    for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // The name column takes the spare width; turning off last-section stretch keeps it from
        // going to the last column.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setStretchLastSection(false);
    }
    // A cancel or an empty selection returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QByteArray utf8 = dialog.selectedFiles().front().toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

bool QtUserInterface::ShowProgress(const platform::FileProgress& progress) {
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>(QApplication::activeWindow());
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setCancelButtonText(QStringLiteral("취소"));
        // The dialog shows only when work lasts past 500 ms. With auto-close and auto-reset off,
        // it stays open at its maximum until EndProgress.
        progress_->setMinimumDuration(500);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setWindowTitle(
        FromUtf8(progress.title.empty() ? platform::ApplicationTitle() : progress.title));
    // The dialog takes int, so larger counts are clamped; the label below still shows the full
    // numbers.
    progress_->setMaximum(static_cast<int>(std::min<int64_t>(progress.total, INT32_MAX)));
    progress_->setValue(static_cast<int>(std::min<int64_t>(progress.done, INT32_MAX)));
    progress_->setLabelText(QStringLiteral("%1 / %2\n%3")
                                .arg(progress.done)
                                .arg(progress.total)
                                .arg(FromUtf8(progress.current)));
    // Processing events lets the dialog paint and lets a cancel click arrive before it is checked.
    QCoreApplication::processEvents();
    return !progress_->wasCanceled();
}

void QtUserInterface::EndProgress() {
    progress_.reset();
}

}  // namespace app
