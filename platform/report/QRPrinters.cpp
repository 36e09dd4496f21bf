/*
 * Reaches printers through a replaceable seam and paints prepared pages on paged devices. Current
 * gives the seam that was set, or a built-in one on Qt's printing classes. PrintPages there sets a
 * QPrinter up from the job and hands it to PaintPages, which gives each page its own paper layout
 * and scales the painter from report units to device dots. The dialog takes the same job setup as
 * its starting values and writes back the printer and copies chosen.
 */
#include "platform/report/QRPrinters.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

std::shared_ptr<TQRPrinterSeam> &CurrentSeam()
{
    static std::shared_ptr<TQRPrinterSeam> seam;
    return seam;
}

QPageLayout LayoutForPage(const TQRPage &page)
{
    // Paper is named by its portrait size in points; the orientation comes from the page itself.
    const double w = std::min(page.Size.width(), page.Size.height()) * 72.0 / 96.0;
    const double h = std::max(page.Size.width(), page.Size.height()) * 72.0 / 96.0;
    // A4 landscape, 1123 x 794, gives 596 x 842 points here; the fuzzy match takes that as A4 (595
    // x 842) in spite of the rounding.
    const QPageSize size(QSize(qRound(w), qRound(h)), QString(), QPageSize::FuzzyMatch);
    const auto orientation = page.Size.width() > page.Size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

void ApplyJob(QPrinter &printer, const TQRPrintJob &job)
{
    printer.setPrinterName(job.PrinterName);
    printer.setCopyCount(job.Copies);
    printer.setDocName(job.Title);
    printer.setPageSize(QPageSize(job.Paper == Letter ? QPageSize::Letter : QPageSize::A4));
    printer.setPageOrientation(job.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

TQRPrinterSeam::~TQRPrinterSeam() = default;

QStringList TQRSystemPrinters::PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TQRSystemPrinters::DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

void TQRSystemPrinters::PrintPages(const TPreparedReport &pages, const TQRPrintJob &job)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyJob(printer, job);
    // Item positions already hold the margins, so the origin must be the paper's corner.
    printer.setFullPage(true);
    QRPrinters::PaintPages(printer, pages);
}

bool TQRSystemPrinters::ShowPrintDialog(TQRPrinterSettings &settings, const TQRPrintJob &job)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyJob(printer, job);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.PrinterName = printer.printerName();
    settings.Copies = printer.copyCount();
    return true;
}

namespace QRPrinters {

TQRPrinterSeam &Current()
{
    static TQRSystemPrinters system;
    auto &seam = CurrentSeam();
    return seam ? *seam : system;
}

void SetCurrent(std::shared_ptr<TQRPrinterSeam> seam)
{
    CurrentSeam() = std::move(seam);
}

void PaintPages(QPagedPaintDevice &device, const TPreparedReport &pages)
{
    if (pages.Pages.empty())
        return;
    // The first page begins with the painter, so its layout has to be set before begin; later ones
    // are set before newPage.
    device.setPageLayout(LayoutForPage(pages.Pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception(QStringLiteral("The report could not be sent to its destination."));
    for (size_t i = 0; i < pages.Pages.size(); ++i) {
        const TQRPage &page = pages.Pages[i];
        if (i > 0) {
            device.setPageLayout(LayoutForPage(page));
            device.newPage();
        }
        // Without save and restore the scale would multiply from page to page. At 1200 dpi it is
        // 12.5 dots a unit.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Devices are reached by a painter scale of dpi / 96, never by the device's width.
        const double dpi = device.logicalDpiX();
        painter.scale(dpi / QRPaint::kReportDpi, device.logicalDpiY() / QRPaint::kReportDpi);
        QRPaint::PaintPage(painter, page, device.logicalDpiY());
        painter.restore();
    }
    painter.end();
}

} // namespace QRPrinters
