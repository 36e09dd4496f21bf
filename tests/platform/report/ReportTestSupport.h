// Test doubles of the report engine's seams and the image comparison of rendered pages.
#pragma once

#include "platform/report/QRPreview.h"
#include "platform/report/QRPrinters.h"
#include "tests/vek/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// Prepares the report as the program's preview window would and keeps what it saw, without a window.
class TRecordingPreview : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &report) override
    {
        ++Calls;
        Progress.clear();
        report.Prepare([this](int pages) { Progress.push_back(pages); });
        Pages = report.PreparedPages();
    }
    // The texts of the last report's pages printed by the band of that name, in page order.
    QStringList BandTexts(const QString &Band) const
    {
        QStringList texts;
        for (const TQRPage &page : Pages.Pages)
            for (const TQRPageItem &it : page.Items)
                if (it.Kind == ikText && it.Band() == Band)
                    texts << it.Text;
        return texts;
    }
    int Calls = 0;
    std::vector<int> Progress;
    TPreparedReport Pages;
};

// Printers as a test wants them: none, no default, or a default whose jobs are recorded (and optionally
// painted into a PDF file).
class TFakePrinters : public TQRPrinterSeam {
public:
    QStringList PrinterNames() override { return Names; }
    QString DefaultPrinterName() override { return Default; }
    void PrintPages(const TPreparedReport &pages, const TQRPrintJob &job) override;
    bool ShowPrintDialog(TQRPrinterSettings &settings, const TQRPrintJob &) override
    {
        ++Dialogs;
        if (DialogChoice.isEmpty())
            return false;
        settings.PrinterName = DialogChoice;
        return true;
    }

    QStringList Names;
    QString Default;
    QString DialogChoice;
    QString PdfTarget;
    int Dialogs = 0;
    std::vector<TPreparedReport> Printed;
    std::vector<TQRPrintJob> Jobs;
};

namespace ReportTest {

// Renders page `page` (1-based) of a PDF with pdftoppm at the given dpi. Fails the test (never skips) when
// pdftoppm cannot run.
QImage RenderPdfPage(const QString &pdf, int page, int dpi);

// The text layer of a PDF as pdftotext reads it back, one list of trimmed, non-empty lines per page. Fails the
// test (never skips) when pdftotext cannot run.
std::vector<QStringList> PdfPageTexts(const QString &pdf);

// Compares an image with the control image of that name under tests/fixtures/report. Pixels differing by more
// than 64 in a channel count as different; up to maxDifferent of them (a fraction) pass. On failure a
// difference image is written beside the test's output and named in the message. With the environment
// variable VEK_UPDATE_REPORT_CONTROLS set, the control is written instead.
::testing::AssertionResult MatchesControl(const QImage &image, const QString &controlName, double maxDifferent);

// The same comparison with an image at hand; the name labels the files written on failure.
::testing::AssertionResult MatchesImage(const QImage &image, const QImage &reference, const QString &name,
                                        double maxDifferent);

// Compares a text with the expected file of that name under tests/fixtures/report, line by line; the same
// environment variable rewrites it.
::testing::AssertionResult MatchesExpectedFile(const QByteArray &actual, const QString &fileName);

} // namespace ReportTest
