#pragma once

#include "vek/base/Registry.h"
// The common viewer of the plain-text logs that imports, merges, restores and model runs write: the file shown
// read-only, word wrap on request, and printed line by line to the default printer.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;

class TfrmImportLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportLog(QWidget *Parent = nullptr);

    QLabel *Panel2() const { return FHeading; }
    QPlainTextEdit *Memo1() const { return FMemo; }
    QCheckBox *cbxWordWrap() const { return FWordWrap; }
    QPushButton *btnClose() const { return FClose; }
    QPushButton *btnPrint() const { return FPrint; }
    QPushButton *btnPrintSetup() const { return FPrintSetup; }

    void SetFileName(const QString &FileName);
    // Loads the file into the memo; the run-time's file error when it cannot be read.
    void LoadFile();
    void btnPrintClick();

private:
    QString FFileName;
    QLabel *FHeading;
    QPlainTextEdit *FMemo;
    QCheckBox *FWordWrap;
    QPushButton *FClose;
    QPushButton *FPrint;
    QPushButton *FPrintSetup;
};

namespace ImportLog {

// Where printing goes; tests give a PDF writer (nullptr: not available, which fails the print). Empty puts the
// default printer back.
struct TPrintDevice : std::function<QPagedPaintDevice *()> {
    using function::function;
    using function::operator=;
};

// Shows the file modally; True when closed with the Close button. An empty Caption, a Width or Height of 0 and a
// FontSize of 0 or less keep the designed caption, size and font.
bool ShowLogFile(const QString &FileName, const QString &Caption, int Width, int Height, bool WordWrap,
                 int FontSize);

} // namespace ImportLog
