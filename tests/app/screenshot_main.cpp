// Renders the main window into a PNG file, for the documentation: after it
// has recognised a page drawn from a text file with a Korean font, while it
// reads a PDF document of three such pages, its progress shown. The engine
// is the one in ENGINE_DIR.
// Usage: app_screenshot ENGINE_DIR TEXT_FILE PAGE.png OUT.png
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include "app/QtUserInterface.h"
#include "app/frmMain.h"
#include "app/modCommon.h"
#include "support/TextPage.h"

namespace {

// Draws the lines of `textFile` as a page and saves the picture at `page`.
bool DrawPage(const QString& textFile, const QString& page) {
    QFile file(textFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return testsupport::DrawTextPage(lines, 34).save(page, "PNG");
}

// A PDF document at `pdf` of three pages, each the picture at `page`.
bool WritePdf(const QString& page, const QString& pdf) {
    const QImage image(page);
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            writer.newPage();
        }
        painter.drawImage(QRect(QPoint(0, 0), image.size().scaled(painter.viewport().size(),
                                                                  Qt::KeepAspectRatio)),
                          image);
    }
    return !image.isNull();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    QApplication application(argc, argv);
    if (!DrawPage(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))) {
        return 1;
    }
    app::QtUserInterface ui;
    app::strAppPath = argv[1];
    app::strCmdFile = argv[3];
    const QString pdf =
        QFileInfo(QString::fromLocal8Bit(argv[3])).path() + QString::fromUtf8("/보고서.pdf");
    if (!WritePdf(QString::fromLocal8Bit(argv[3]), pdf)) {
        return 1;
    }
    app::frmMain window;
    window.Load();
    window.show();
    // Once the page is read, the PDF is; the picture is taken when a page of
    // it is done.
    QTimer::singleShot(1500, [&] {
        window.txtImg_Path->setText(pdf);
        auto* watch = new QTimer(&window);
        QObject::connect(watch, &QTimer::timeout, [&window, watch, argv] {
            if (window.Busy() && window.prgPages->value() >= 1) {
                window.grab().save(QString::fromLocal8Bit(argv[4]));
                watch->stop();
                window.cmdStop_Click();
                QTimer::singleShot(1000, [] { QCoreApplication::exit(0); });
            }
        });
        watch->start(20);
        window.cmdOCR_Click();
    });
    return application.exec();
}
