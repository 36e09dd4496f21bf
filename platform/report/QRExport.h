// The report writers. Each reads only the prepared page list, so an export holds exactly the pages the user saw.
//
// Formats, in the order of the preview's save filters (index 1 to 9):
//   PDF   QPdfWriter at 96 dpi, no margins; creator and title in the document information, author and subject
//         (which QPdfWriter has no setter for) with them in the XMP metadata.
//   CSV   one line per text line of a printed band, page header and footer left out, the column header once,
//         group headers printed again on a new page left out; a cell per column of the spreadsheet's columns
//         (blank where the line prints nothing), quoted when it holds a comma, a quote or a line break; the lines
//         of a wrapped text are joined by a blank, those of a multi-line text by a line break. Headings that a
//         group header prints above every group come once, under the title.
//   Excel an .xlsx workbook (written through libzip) of the CSV's rows and cells; plain numbers become number
//         cells, dates date cells in the short date format. (No old-format writer exists.)
//   Text  one line per text row of a page (items sharing a top), each item at column left / 7; a line holding
//         only a form feed between pages.
//   WMF   refused: "Windows Meta File (WMF) export is not available on this system."
//   HTML  one block per page, every item absolutely placed; images and charts as embedded PNG.
//   QRP   the saved-report file (TPreparedReport::SaveToFile).
//   RTF   a paragraph per text row with a tab stop at each item's left edge; a page break between pages.
//   JPEG  page 1 under the chosen name, then name_2.jpg, name_3.jpg, ..., at 150 dpi.
// CSV and text are UTF-8 with a byte-order mark and CR LF line ends.
#pragma once

#include "platform/report/QRPrepared.h"

#include <QString>

enum TQRExportFormat { efPDF = 1, efCSV, efExcel, efText, efWMF, efHTML, efQRP, efRTF, efJPEG };

// An export that this system cannot make; the message is for a note headed "Please Note".
class EQRNotAvailable : public Exception {
public:
    using Exception::Exception;
    static QString Heading() { return QStringLiteral("Please Note"); }
};

struct TQRDocumentInfo {
    QString Title;
    QString Creator;
    QString Author;
    QString Subject;
};

namespace QRExport {

// "Adobe PDF" ... as the save dialog lists them, with their patterns.
QString FilterName(TQRExportFormat format);
QString FilterPattern(TQRExportFormat format);
// The whole filter list for a file dialog, ";;"-separated, in format order.
QString FilterList();
// ".pdf", ".csv", ".xlsx", ".txt", ".wmf", ".htm", ".qrp", ".rtf", ".jpg".
QString Extension(TQRExportFormat format);
// The format whose extension a file name ends in (any case; ".html" and ".jpeg" too); False when none is.
bool FormatOfFileName(const QString &fileName, TQRExportFormat &format);

void ExportPDF(const TPreparedReport &pages, const QString &fileName, const TQRDocumentInfo &info);
void ExportCSV(const TPreparedReport &pages, const QString &fileName);
void ExportXLSX(const TPreparedReport &pages, const QString &fileName);
void ExportText(const TPreparedReport &pages, const QString &fileName);
[[noreturn]] void ExportWMF(const TPreparedReport &pages, const QString &fileName);
void ExportHTML(const TPreparedReport &pages, const QString &fileName);
void ExportRTF(const TPreparedReport &pages, const QString &fileName);
// Returns the names written.
QStringList ExportJPEG(const TPreparedReport &pages, const QString &fileName);

// The text of the CSV and text writers (without byte-order mark), for callers that want it in memory.
QString CSVText(const TPreparedReport &pages);
QString PlainText(const TPreparedReport &pages);

// Writes the pages in a format to the file name as given. Raises for a report without pages.
void Export(TQRExportFormat format, const TPreparedReport &pages, const QString &fileName,
            const TQRDocumentInfo &info = {});

} // namespace QRExport
