/*
 * Shows a text log in a read-only window and prints it page by page. ShowLogFile builds the
 * dialog, applies the caller's caption, size and font, loads the file and only then runs it
 * modally. SetFileName must come before LoadFile and btnPrintClick, since both work from the
 * stored name. The set-up dialog and the print share one printer object that outlives the window,
 * so page settings last from one viewing to the next.
 */
#include "vek/shell/ImportLog.h"

#include "platform/report/QRPrinters.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace ImportLog {

namespace {


// The printer the set-up dialog configures; the next print uses it.
QPrinter &DefaultPrinter()
{
    // Made at first use, when the application object that a QPrinter needs already exists.
    static QPrinter printer;
    return printer;
}

} // namespace


// A file that cannot be opened makes LoadFile throw before the window is shown, and the exception
// goes on to the caller. Leaving with Esc rejects the dialog and so returns false.
bool ShowLogFile(const QString &FileName, const QString &Caption, int Width, int Height, bool WordWrap, int FontSize)
{
    TfrmImportLog form;
    form.SetFileName(FileName);
    // The memo gets the font as well as the form, and btnPrintClick prints in the memo's font, so
    // FontSize affects paper too.
    if (FontSize > 0) {
        QFont font = form.font();
        font.setPointSize(FontSize);
        form.setFont(font);
        form.Memo1()->setFont(font);
    }
    if (!Caption.isEmpty())
        form.setWindowTitle(Caption);
    if (Width > 0 && Height > 0)
        form.resize(Width, Height);
    // Ticking the box fires toggled, which switches the memo's wrapping. For false nothing fires,
    // because the box starts unticked and the constructor has already set that state.
    form.cbxWordWrap()->setChecked(WordWrap);
    form.LoadFile();
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ImportLog

TfrmImportLog::TfrmImportLog(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmImportLog"));
    setWindowTitle(QStringLiteral("View Log File"));
    resize(600, 450);
    auto *layout = new QVBoxLayout(this);
    FHeading = new QLabel(QStringLiteral("Log File Listing"), this);
    FHeading->setObjectName(QStringLiteral("Panel2"));
    layout->addWidget(FHeading);
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("Memo1"));
    FMemo->setReadOnly(true);
    layout->addWidget(FMemo);
    auto *buttons = new QHBoxLayout;
    FWordWrap = new QCheckBox(QStringLiteral("Word Wrap"), this);
    FWordWrap->setObjectName(QStringLiteral("cbxWordWrap"));
    FPrint = new QPushButton(QStringLiteral("&Print"), this);
    FPrintSetup = new QPushButton(QStringLiteral("Print &Setup"), this);
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    FClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(FWordWrap);
    buttons->addStretch();
    buttons->addWidget(FPrint);
    buttons->addWidget(FPrintSetup);
    buttons->addWidget(FClose);
    layout->addLayout(buttons);

    const auto wrap = [this](bool On) {
        FMemo->setLineWrapMode(On ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        FMemo->setHorizontalScrollBarPolicy(On ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    };
    // Brings the memo into line with the unticked box, since toggled fires only on a change.
    wrap(false);
    connect(FWordWrap, &QCheckBox::toggled, this, wrap);
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(FPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(FPrintSetup, &QPushButton::clicked, this, [this] {
        // The same printer object that btnPrintClick falls back on, so the choices made here reach
        // the next print.
        QPageSetupDialog setup(&ImportLog::DefaultPrinter(), this);
        KeyForms::ShowModal(&setup);
    });
}

void TfrmImportLog::SetFileName(const QString &FileName)
{
    FFileName = FileName;
    FHeading->setText(QFileInfo(FileName).fileName());
}

void TfrmImportLog::LoadFile()
{
    Global::BeginBusyCursor();
    // The guard ends the busy cursor on the throw below as well as on a normal return.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("File not found: %1").arg(FFileName), 2);
    QStringList lines;
    while (!file.atEnd()) {
        // Removes whichever line ending the file uses: "abc\r\n" and "abc\n" both become "abc".
        // Latin-1 maps every byte to one character, so no content can fail to decode.
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLatin1(line);
    }
    FMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmImportLog::btnPrintClick()
{
    const QString name = QFileInfo(FFileName).fileName();
    const QString quoted = QStringLiteral("\"") + name + QStringLiteral("\"");
    // Without a printer nothing can be printed: said so, never "printed successfully".
    if (!Registry::Entry<ImportLog::TPrintDevice>() && QRPrinters::Current().PrinterNames().isEmpty()) {
        // A registered print device skips this check, since printing then needs no installed
        // printer.
        VekMessage::ShowMessageBox(QStringLiteral("Print File"), QStringLiteral("Please Note"),
                                   QStringLiteral("No printer is installed on this computer: %1 was not printed.")
                                       .arg(quoted),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    try {
        const QString text = FMemo->toPlainText();
        // An empty log prints nothing and is still done.
        if (!text.isEmpty()) {
            QPagedPaintDevice *device =
                Registry::Entry<ImportLog::TPrintDevice>() ? Registry::Entry<ImportLog::TPrintDevice>()() : static_cast<QPagedPaintDevice *>(&ImportLog::DefaultPrinter());
            if (!device)
                throw Exception(QStringLiteral("No printer"));
            QPainter painter;
            if (!painter.begin(device))
                throw Exception(QStringLiteral("The printer could not start the document"));
            QTextDocument document;
            // The layout must measure with the device's resolution before the text is set; with
            // screen metrics, point sizes and page breaks would not fit the paper.
            document.documentLayout()->setPaintDevice(device);
            document.setDefaultFont(FMemo->font());
            document.setPlainText(text);
            const QSizeF page(device->width(), device->height());
            document.setPageSize(page);
            // A new page is begun only between pages, so three pages take two calls. For i = 1 and
            // a page height of 1000 the painter moves up by 1000 and draws the band from 1000 to
            // 2000 of the document, which lands at the top of the sheet.
            for (int i = 0; i < document.pageCount(); ++i) {
                if (i > 0)
                    device->newPage();
                painter.save();
                painter.translate(0, -i * page.height());
                document.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
                painter.restore();
            }
            painter.end();
        }
    } catch (const std::exception &) {
        VekMessage::ShowMessageBox(QStringLiteral("Print File"), QStringLiteral("Error"),
                                   QStringLiteral("An Error occurred while printing file %1.").arg(quoted),
                                   VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    VekMessage::ShowMessageBox(QStringLiteral("Print File"), QStringLiteral("Please Note"),
                               QStringLiteral("%1 printed successfully.").arg(quoted), VekMessage::mkNote,
                               VekMessage::taCenter);
}
