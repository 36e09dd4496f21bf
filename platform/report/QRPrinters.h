// Printers through a seam: the printer list, the default printer's name and a print target. The program uses
// the system's printers (QPrinterInfo, QPrinter, QPrintDialog); tests put in a fake with no printers, no
// default printer, or a PDF file as the target.
#pragma once

#include "platform/report/QuickRpt.h"

#include <QStringList>

#include <memory>

class QPagedPaintDevice;

struct TQRPrintJob {
    QString PrinterName;
    int Copies = 1;
    TQRPaperSize Paper = A4;
    TPrinterOrientation Orientation = poPortrait;
    QString Title;
};

class TQRPrinterSeam {
public:
    virtual ~TQRPrinterSeam();
    virtual QStringList PrinterNames() = 0;
    // "" when no default printer is defined.
    virtual QString DefaultPrinterName() = 0;
    // Sends the pages to the job's printer.
    virtual void PrintPages(const TPreparedReport &pages, const TQRPrintJob &job) = 0;
    // The print dialog; false when cancelled, else the settings hold the choice.
    virtual bool ShowPrintDialog(TQRPrinterSettings &settings, const TQRPrintJob &job) = 0;
};

class TQRSystemPrinters : public TQRPrinterSeam {
public:
    QStringList PrinterNames() override;
    QString DefaultPrinterName() override;
    void PrintPages(const TPreparedReport &pages, const TQRPrintJob &job) override;
    bool ShowPrintDialog(TQRPrinterSettings &settings, const TQRPrintJob &job) override;
};

namespace QRPrinters {
// The seam in use: the system's unless replaced.
TQRPrinterSeam &Current();
// Replaces the seam; nullptr puts the system's back.
void SetCurrent(std::shared_ptr<TQRPrinterSeam> seam);

// Paints every page on a paged device (a printer or a PDF writer), each page on paper of its own size and
// orientation, without margins. The device should be set to 96 dpi where it can be.
void PaintPages(QPagedPaintDevice &device, const TPreparedReport &pages);
} // namespace QRPrinters
