/*
 * Turns report output into images, lines of text and bytes that tests can compare with stored
 * files. The fake printer records each job and can paint it into a PDF, which the external tools
 * pdftoppm and pdftotext then read back as an image or as text. A tool that fails to start or
 * exits with an error fails the test and yields an empty result. The comparisons take their
 * expected files from the report fixtures, and one environment variable turns them from checking
 * into rewriting those files.
 */
#include "tests/platform/report/ReportTestSupport.h"

#include "platform/report/QRExport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

void TFakePrinters::PrintPages(const TPreparedReport &pages, const TQRPrintJob &job)
{
    // Printed and Jobs grow together, so the same index in both belongs to one call.
    Printed.push_back(pages);
    Jobs.push_back(job);
    if (!PdfTarget.isEmpty()) {
        QPdfWriter writer(PdfTarget);
        // Painting coordinates are in units of this resolution, so it is set before the pages are
        // painted.
        writer.setResolution(96);
        QRPrinters::PaintPages(writer, pages);
    }
}

namespace ReportTest {

namespace {

QString ControlPath(const QString &name)
{
    return TestSupport::FixturePath(QStringLiteral("report/") + name);
}

bool Updating()
{
    // Any non-empty value switches updating on, even 0; a variable set to nothing counts as off.
    return !qEnvironmentVariableIsEmpty("VEK_UPDATE_REPORT_CONTROLS");
}

// Failure images outlive the test's sandbox: they go beside the test program.
QString OutputPath(const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/report-test-output");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

} // namespace

QImage RenderPdfPage(const QString &pdf, int page, int dpi)
{
    // With -singlefile the tool adds only .png to the prefix, so out.pdf gives out.pdf.page.png.
    // Another page of the same PDF overwrites that file, which is why the image is loaded before
    // returning.
    const QString prefix = pdf + QStringLiteral(".page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "pdftoppm cannot run (install poppler-utils: scripts/install-deps)";
        return QImage();
    }
    p.waitForFinished(60000);
    if (p.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed: " << p.readAllStandardError().toStdString();
        return QImage();
    }
    QImage img(prefix + QStringLiteral(".png"));
    if (img.isNull())
        ADD_FAILURE() << "pdftoppm wrote no image";
    // MatchesImage reads pixels as 32-bit QRgb values, so the format has to be fixed here. A null
    // image stays null.
    return img.convertToFormat(QImage::Format_RGB32);
}

std::vector<QStringList> PdfPageTexts(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "pdftotext cannot run (install poppler-utils: scripts/install-deps)";
        return {};
    }
    p.waitForFinished(60000);
    if (p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    // Pages end in a form feed; the last one is followed by nothing.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Two pages come as A, form feed, B, form feed, which splits into three parts with the last
    // one empty. Only that one part is dropped, so blank pages keep their place in the result.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    std::vector<QStringList> out;
    for (const QString &page : pages) {
        // One row of a report becomes several entries: North and 10 with a wide gap between them
        // are split, while Total DM with its single blank stays whole.
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            // -layout keeps items of one row apart by runs of blanks.
            for (const QString &part : line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts))
                if (!part.trimmed().isEmpty())
                    lines << part.trimmed();
        }
        out.push_back(lines);
    }
    return out;
}

::testing::AssertionResult MatchesControl(const QImage &image, const QString &controlName, double maxDifferent)
{
    // This comes before the update branch, so a failed rendering cannot replace a control image.
    if (image.isNull())
        return ::testing::AssertionFailure() << "no image to compare";
    const QString path = ControlPath(controlName);
    if (Updating()) {
        image.save(path);
        return ::testing::AssertionSuccess();
    }
    const QImage control = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (control.isNull())
        return ::testing::AssertionFailure() << "no control image " << path.toStdString();
    return MatchesImage(image, control, controlName, maxDifferent);
}

::testing::AssertionResult MatchesImage(const QImage &image, const QImage &control, const QString &controlName,
                                        double maxDifferent)
{
    const QString path = controlName;
    const QString actualPath = OutputPath(controlName);
    // Saved before any check, so the image is at hand for a size mismatch too, where no difference
    // image is made.
    image.save(actualPath);
    // The loop below indexes both images by the size of the first, so unequal sizes must return
    // here.
    if (control.size() != image.size())
        return ::testing::AssertionFailure()
               << "size " << image.width() << "x" << image.height() << " instead of " << control.width() << "x"
               << control.height() << "; image written to " << actualPath.toStdString();
    QImage diff(image.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    qint64 different = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(control.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(diff.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The largest channel difference decides. Red 200 against 130 is 70, which counts and
            // is marked red; a difference of 1 to 64 is only tinted pale and does not count.
            const int delta = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                        std::abs(qBlue(a[x]) - qBlue(b[x]))});
            if (delta > 64) {
                ++different;
                d[x] = qRgb(255, 0, 0);
            } else if (delta > 0) {
                d[x] = qRgb(255, 200, 200);
            }
        }
    }
    // For 1000 x 800 pixels with 400 different the fraction is 0.0005, which passes a limit of
    // 0.001. The limit itself still passes.
    const double fraction = double(different) / (double(image.width()) * image.height());
    if (fraction <= maxDifferent)
        return ::testing::AssertionSuccess();
    const QString diffPath = OutputPath(QStringLiteral("diff-") + controlName);
    diff.save(diffPath);
    return ::testing::AssertionFailure() << fraction * 100 << "% of the pixels differ from " << path.toStdString()
                                         << " (allowed " << maxDifferent * 100 << "%); image "
                                         << actualPath.toStdString() << ", differences " << diffPath.toStdString();
}

::testing::AssertionResult MatchesExpectedFile(const QByteArray &actual, const QString &fileName)
{
    const QString path = ControlPath(fileName);
    if (Updating()) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(actual);
        return ::testing::AssertionSuccess();
    }
    const QByteArray expected = TestSupport::FileBytes(path);
    // A final line break yields an empty last entry, so a text lacking it differs from one that
    // has it.
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    // Running to the longer list reports surplus lines on either side, with <missing> standing for
    // the absent one. The first difference ends the comparison.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QByteArray x = a.value(i, "<missing>"), y = e.value(i, "<missing>");
        if (x != y)
            return ::testing::AssertionFailure() << fileName.toStdString() << " line " << i + 1 << ": \""
                                                 << x.toStdString() << "\" instead of \"" << y.toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}

} // namespace ReportTest
