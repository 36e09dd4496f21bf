// The log viewer: the file shown as it is, the caller's caption and size, and printing with its two messages.
#include "platform/report/QRPrinters.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/shell/ImportLog.h"
#include "vek/base/widgets/KeyForms.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

namespace {

// Puts the two program-wide hooks back when the test ends. Being a destructor, it also runs when a
// failed ASSERT leaves the test early, so no later test meets a runner or a device whose captured
// variables are gone.
struct TViewerGuard {
    ~TViewerGuard()
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<ImportLog::TPrintDevice>() = nullptr;
    }
};

// The bytes are written as given, without any change of line ends, so a test decides between \r\n
// and \n itself. An existing file is replaced. The file is closed when the function returns, and
// the result is its full path.
QString WriteLog(const QTemporaryDir &Dir, const QString &Name, const QByteArray &Content)
{
    QFile file(Dir.filePath(Name));
    file.open(QIODevice::WriteOnly);
    file.write(Content);
    return file.fileName();
}

} // namespace

TEST(ImportLog, ShowsTheFileUnderItsBareNameWithTheCallersCaptionAndSize)
{
    TScriptedShell shell;
    TViewerGuard guard;
    QTemporaryDir dir;
    const QString log = WriteLog(dir, QStringLiteral("Import.log"), "first line\r\nsecond line\r\n");
    // A size counts only if both numbers are given: 700 by 300 is taken, while 700 by 0 falls back
    // to the designed 600 by 450. An empty caption likewise gives the form's own.
    struct {
        const char *what;
        QString caption;
        int width, height;
        bool wrap;
        int result;
        QString expectedCaption;
        QSize expectedSize;
    } cases[] = {
        {"designed", QString(), 0, 0, false, QDialog::Accepted, QStringLiteral("View Log File"), QSize(600, 450)},
        {"the caller's", QStringLiteral("Restore Log"), 700, 300, true, QDialog::Accepted, QStringLiteral("Restore Log"),
         QSize(700, 300)},
        {"a width without a height", QString(), 700, 0, false, QDialog::Rejected, QStringLiteral("View Log File"),
         QSize(600, 450)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Runs in place of the modal loop, once the form has been set up by ShowLogFile, so it
        // sees what the user would see.
        KeyForms::SetModalRunner([&](QDialog *d) {
            auto *form = static_cast<TfrmImportLog *>(d);
            EXPECT_EQ(form->windowTitle(), c.expectedCaption);
            EXPECT_EQ(form->size(), c.expectedSize);
            EXPECT_EQ(form->Panel2()->text(), QStringLiteral("Import.log"));
            // The viewer joins lines with \n, and the line end after the second line does not
            // leave an empty third one.
            EXPECT_EQ(form->Memo1()->toPlainText(), QStringLiteral("first line\nsecond line"));
            EXPECT_TRUE(form->Memo1()->isReadOnly());
            EXPECT_EQ(form->cbxWordWrap()->isChecked(), c.wrap);
            EXPECT_EQ(form->Memo1()->lineWrapMode(), c.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            // An accepted case goes through the Close button and returns the result that the
            // button left in the form, which proves that Close accepts. The rejected case returns
            // its result directly.
            if (c.result == QDialog::Accepted)
                form->btnClose()->click();
            return c.result == QDialog::Accepted ? form->result() : c.result;
        });
        // ShowLogFile turns the result into true for Accepted and false otherwise.
        EXPECT_EQ(ImportLog::ShowLogFile(log, c.caption, c.width, c.height, c.wrap, -1), c.result == QDialog::Accepted);
    }
    // A file that cannot be read reaches the caller.
    EXPECT_THROW(ImportLog::ShowLogFile(dir.filePath(QStringLiteral("missing.log")), QString(), 0, 0, false, -1),
                 EInOutError);
}

TEST(ImportLog, WithoutAPrinterTheLogIsSaidNotToBePrinted)
{
    // A printing system without printers. Reaching PrintPages fails the test, since the form has
    // to notice that there is nothing to print on before it sends a page.
    struct TNoPrinters : TQRPrinterSeam {
        QStringList PrinterNames() override { return {}; }
        QString DefaultPrinterName() override { return {}; }
        void PrintPages(const TPreparedReport &, const TQRPrintJob &) override { ADD_FAILURE() << "printed"; }
        bool ShowPrintDialog(TQRPrinterSettings &, const TQRPrintJob &) override { return false; }
    };
    TScriptedShell shell;
    TViewerGuard guard;
    QTemporaryDir dir;
    // With no device supplied the form has to turn to the printer list, which is the empty one set
    // on the next line.
    Registry::Entry<ImportLog::TPrintDevice>() = nullptr;
    QRPrinters::SetCurrent(std::make_shared<TNoPrinters>());
    const auto back = qScopeGuard([] { QRPrinters::SetCurrent(nullptr); });
    TfrmImportLog form;
    form.SetFileName(WriteLog(dir, QStringLiteral("IMPORT.LOG"), "line 1\n"));
    form.LoadFile();
    form.btnPrintClick();
    ASSERT_EQ(shell.Messages.size(), 1);
    // The message shows the name without its folder and in the letters it was given, here
    // capitals.
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("No printer is installed on this computer: \"IMPORT.LOG\" was not printed."));
}

TEST(ImportLog, PrintingReportsSuccessOrFailureWithTheBareFileName)
{
    TScriptedShell shell;
    TViewerGuard guard;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // The form gets a bare pointer to the writer, so the writer is owned out here and lives until
    // printing is over.
    std::unique_ptr<QPdfWriter> writer;
    // An empty log counts as printed although no output is made, so its message says success while
    // printed is false.
    struct {
        const char *what;
        QByteArray content;
        bool broken;
        const char *heading;
        const char *text;
        bool printed;
    } cases[] = {
        {"a log", "line 1\nline 2\n", false, "Please Note", "\"Merge.log\" printed successfully.", true},
        {"an empty log prints nothing", "", false, "Please Note", "\"Merge.log\" printed successfully.", false},
        {"a printer that fails", "line\n", true, "Error", "An Error occurred while printing file \"Merge.log\".", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the output of the case before, whose size would otherwise pass for this one's.
        QFile::remove(pdf);
        shell.Messages.clear();
        const QString log = WriteLog(dir, QStringLiteral("Merge.log"), c.content);
        Registry::Entry<ImportLog::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
            // The failing printer is a writer whose file lies in a folder that does not exist, so
            // it cannot begin a document.
            writer = std::make_unique<QPdfWriter>(c.broken ? QStringLiteral("/nonexistent/dir/x.pdf") : pdf);
            return writer.get();
        };
        TfrmImportLog form;
        form.SetFileName(log);
        form.LoadFile();
        form.btnPrintClick();
        // Destroying the writer completes and closes the PDF. The size is read after that, and a
        // file that was not made has the size 0.
        writer.reset();
        ASSERT_EQ(shell.Messages.size(), 1);
        EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Print File"));
        EXPECT_EQ(shell.Messages[0].Heading, QLatin1String(c.heading));
        EXPECT_EQ(shell.Messages[0].Text, QLatin1String(c.text));
        EXPECT_EQ(QFileInfo(pdf).size() > 0, c.printed);
    }
}
