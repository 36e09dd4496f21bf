/*
 * Turns a prepared report, whose pages hold positioned items, into a file of a chosen format, and
 * supplies the names and extensions of those formats. Export picks the writer. CSV and the
 * spreadsheet share TableLines, which rebuilds a table from item positions with the help of
 * TColumnGrid; plain text and RTF share Rows and TextLeft, which keep the look of the page
 * instead. HTML places each item by its coordinates, while PDF and JPEG leave the drawing to the
 * report's painting code. No state is kept between calls, and failures that are detected here are
 * thrown as exceptions.
 */
#include "platform/report/QRExport.h"

#include "platform/report/QRPrinters.h"
#include "platform/report/QuickRpt.h"
#include "platform/zip/Zip.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>


#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Tells items that repeat with the page from those that carry the report's data. Only the table
// formats leave them out; plain text, RTF and HTML keep them.
bool PageFurniture(const TQRPageItem &it)
{
    return it.BandType() == rbPageHeader || it.BandType() == rbPageFooter;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed export leaves
// an earlier file of that name as it was.
void WriteFile(const QString &fileName, const QByteArray &data)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, f.errorString()));
    f.write(data);
    // The result of write needs no check of its own: QSaveFile remembers a write error, and commit
    // then returns false and discards the temporary file.
    if (!f.commit())
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, f.errorString()));
}

// The three bytes in front mark the data as UTF-8 for programs that would otherwise assume a local
// code page. CSV and plain text use this; HTML declares its charset in the markup instead.
QByteArray Utf8WithBom(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// The left edge of the text as drawn inside its box.
double TextLeft(const TQRPageItem &it)
{
    // Alignment 0 is left, 1 is right and other values count as centred. For a box from 100 to 300
    // and a text 50 wide, the results are 100, 250 and 175.
    if (it.Alignment() == 0)
        return it.Rect.left();
    const double w = QRPaint::TextWidth(it.Font(), it.Text);
    return it.Alignment() == 1 ? it.Rect.right() - w : it.Rect.center().x() - w / 2;
}

// Text items joined per printable: the lines of one printable print become one value.
struct TValue {
    double Left = 0;
    double Top = 0;
    QString Text;
};

// The text items of the CSV and spreadsheet: no page furniture, the column header only from its first print.
bool CsvIncluded(const TQRPageItem &it)
{
    // TColumnGrid and TableLines both filter with this test, and they have to agree: a text that
    // the grid has not seen has no column of its own.
    if (it.Kind != ikText || PageFurniture(it) || it.Reprint)
        return false;
    if (it.BandType() == rbColumnHeader && it.BandPrint != 1)
        return false;
    return true;
}

// Top is the top of the item that opened the row, and it stays fixed while further items join, so
// a row cannot creep down the page.
struct TRow {
    double Top;
    std::vector<TQRPageItem> Items;
};

// Text items of a page grouped into rows, rows top to bottom, items left to right. An item joins the row above
// when its top is less than half its height below the row's top, so texts of one band placed a unit or two
// apart share a line.
std::vector<TRow> Rows(const TQRPage &page)
{
    // The items are copied because they are sorted and then moved into the rows, while the page
    // itself is const.
    std::vector<TQRPageItem> items;
    for (const TQRPageItem &it : page.Items.Values())
        if (it.Kind == ikText)
            items.push_back(it);
    // With the tops ascending, an item can only belong to the last row or start a new one, so the
    // loop below never looks further back.
    std::stable_sort(items.begin(), items.end(),
                     [](const TQRPageItem &a, const TQRPageItem &b) { return a.Rect.top() < b.Rect.top(); });
    std::vector<TRow> out;
    for (TQRPageItem &it : items) {
        // With a row at 100 and an item 16 high, the limit is 108: a top of 106 joins the row, a
        // top of 108 opens the next one.
        if (out.empty() || it.Rect.top() >= out.back().Top + it.Rect.height() / 2)
            out.push_back({it.Rect.top(), {}});
        out.back().Items.push_back(std::move(it));
    }
    // Inside a row the items still stand in order of their tops, so a text placed slightly higher
    // would come first whatever its left edge.
    for (TRow &row : out)
        std::stable_sort(row.Items.begin(), row.Items.end(),
                         [](const TQRPageItem &a, const TQRPageItem &b) { return a.Rect.left() < b.Rect.left(); });
    return out;
}

// The columns of the CSV and the spreadsheet: the distinct left edges of the included texts, left to right.
// Right-aligned texts that end at one edge are one column, however wide their boxes (a total under the figures
// it adds up): they take the left edge of the leftmost of them.
class TColumnGrid {
public:
    // Two passes are needed. The first finds the leftmost left edge for each right edge of the
    // right-aligned texts, and the second calls Left, which reads that finished map. Boxes 300 to
    // 400 and 350 to 400 both end at 400, so both get column edge 300.
    explicit TColumnGrid(const TPreparedReport &pages)
    {
        for (const TQRPage &page : pages.Pages)
            for (const TQRPageItem &it : page.Items.Values())
                if (CsvIncluded(it) && it.Alignment() == 1) {
                    // Edges are rounded to whole units, so that boxes a small fraction apart still
                    // count as the same edge.
                    const long right = std::lround(it.Rect.right()), left = std::lround(it.Rect.left());
                    const auto [at, added] = FRightColumn.emplace(right, left);
                    if (!added)
                        at->second = std::min(at->second, left);
                }
        for (const TQRPage &page : pages.Pages)
            for (const TQRPageItem &it : page.Items.Values())
                if (CsvIncluded(it))
                    FLefts.push_back(Left(it));
        // Sorted and without duplicates, the position of an edge in the list is its column number,
        // and Column can find it by binary search.
        std::sort(FLefts.begin(), FLefts.end());
        FLefts.erase(std::unique(FLefts.begin(), FLefts.end()), FLefts.end());
    }
    // Gives the zero-based column. The item must be one that CsvIncluded accepts from the same
    // report: for a right-aligned text with an unknown right edge, the lookup in Left throws, and
    // an unknown left edge would get the number of the next column to the right.
    int Column(const TQRPageItem &It) const
    {
        return int(std::lower_bound(FLefts.begin(), FLefts.end(), Left(It)) - FLefts.begin());
    }
    int Count() const { return int(FLefts.size()); }

private:
    // The edge that stands for the item's column: its own left edge, or for right-aligned text the
    // one shared by the texts with the same right edge.
    long Left(const TQRPageItem &It) const
    {
        return It.Alignment() == 1 ? FRightColumn.at(std::lround(It.Rect.right())) : std::lround(It.Rect.left());
    }
    std::map<long, long> FRightColumn;
    std::vector<long> FLefts;
};

// Quotes a field only when it holds a comma, a quote or a line break, which would otherwise end
// the field or the record early. Inner quotes are doubled: 5" pipe becomes "5"" pipe".
QString CsvField(const QString &s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
        !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Escapes the ampersand, the angle brackets and the double quote, but not the apostrophe, so
// attribute values filled with the result have to stand in double quotes.
QString XmlEscape(const QString &s)
{
    QString out = s.toHtmlEscaped();
    return out;
}

// A plain number in the report's format: digits with optional sign, thousand and decimal separators.
bool PlainNumber(const QString &text, double &value)
{
    // The value is meaningful only when the result is true. With a comma for thousands and a point
    // for decimals, "1,234.50" loses its comma and gives 1234.5.
    const TFormatSettings &fs = SysUtils::FormatSettings();
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // This check keeps texts such as "1e5" from becoming numbers. It looks at characters only, not
    // at their order, so the conversion below still decides.
    for (QChar c : t)
        if (!c.isDigit() && c != fs.DecimalSeparator && c != fs.ThousandSeparator && c != QLatin1Char('-'))
            return false;
    t.remove(fs.ThousandSeparator);
    return SysUtils::TryStrToFloat(t, value);
}

// A whole date in the short date format (day, month and year, as a date column prints it).
bool PlainDate(const QString &text, double &value)
{
    // Gives the date as a day count in value. Exactly two separators are required, so a text with
    // only a day and month, or a bare number, is not taken for a date.
    const TFormatSettings &fs = SysUtils::FormatSettings();
    const QString t = text.trimmed();
    if (t.count(fs.DateSeparator) != 2)
        return false;
    // Digits and separators only: a date with a time or a month name after it stays text.
    for (QChar c : t)
        if (!c.isDigit() && c != fs.DateSeparator)
            return false;
    TDateTime date = 0;
    if (!SysUtils::TryStrToDate(t, date))
        return false;
    value = date;
    return true;
}

// The spreadsheet's number format of a date in the short date format: its parts as the report prints them.
QString SheetDateFormat()
{
    // A slash in the short date format stands for the date separator, so it is replaced by the
    // actual one, and letters are lowered to the spreadsheet's codes. With "dd/MM/yyyy" and a
    // point as separator the result is "dd.mm.yyyy".
    const TFormatSettings &fs = SysUtils::FormatSettings();
    QString format;
    for (QChar c : fs.ShortDateFormat) {
        if (c == QLatin1Char('/'))
            format += fs.DateSeparator;
        else
            format += c.toLower();
    }
    return format;
}

// Turns a zero-based column into spreadsheet letters. There is no zero digit in this numbering,
// hence the index - 1 before each division. For 27 the counter starts at 28: remainder 1 gives B,
// the quotient 1 gives A in front, and the name is AB.
QString ColumnName(int index)
{
    QString name;
    ++index;
    while (index > 0) {
        const int rem = (index - 1) % 26;
        name.prepend(QChar('A' + rem));
        index = (index - 1) / 26;
    }
    return name;
}

QString RtfEscape(const QString &s)
{
    QString out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (u < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

} // namespace

namespace QRExport {

// The label that FilterList puts before the pattern. The switch has no default, so a value outside
// the enumeration falls through to the empty string.
QString FilterName(TQRExportFormat format)
{
    switch (format) {
    case efPDF:
        return QStringLiteral("Adobe PDF");
    case efCSV:
        return QStringLiteral("Comma Separated (CSV)");
    case efExcel:
        return QStringLiteral("Excel (XLSX)");
    case efText:
        return QStringLiteral("Text (TXT)");
    case efWMF:
        return QStringLiteral("Windows Meta File (WMF)");
    case efHTML:
        return QStringLiteral("HTML File");
    case efQRP:
        return QStringLiteral("Quick Reports (QRP)");
    case efRTF:
        return QStringLiteral("Rich Text (RTF)");
    case efJPEG:
        return QStringLiteral("JPeg Image File (JPG)");
    }
    return QString();
}

// The extensions are lower case and include the dot. FormatOfFileName relies on that, as it
// compares them with a lowered file name.
QString Extension(TQRExportFormat format)
{
    switch (format) {
    case efPDF:
        return QStringLiteral(".pdf");
    case efCSV:
        return QStringLiteral(".csv");
    case efExcel:
        return QStringLiteral(".xlsx");
    case efText:
        return QStringLiteral(".txt");
    case efWMF:
        return QStringLiteral(".wmf");
    case efHTML:
        return QStringLiteral(".htm");
    case efQRP:
        return QStringLiteral(".qrp");
    case efRTF:
        return QStringLiteral(".rtf");
    case efJPEG:
        return QStringLiteral(".jpg");
    }
    return QString();
}

// Finds the format from the end of the name, ignoring case. When nothing matches, the result is
// false and format keeps the value the caller gave it.
bool FormatOfFileName(const QString &fileName, TQRExportFormat &format)
{
    const QString name = fileName.toLower();
    // This loop and the one in FilterList count through the enumeration, so its values must be
    // consecutive, with efPDF first and efJPEG last.
    for (int f = efPDF; f <= efJPEG; ++f)
        if (name.endsWith(Extension(TQRExportFormat(f)))) {
            format = TQRExportFormat(f);
            return true;
        }
    // Second spellings that Extension does not return. The loop above misses them, as "page.html"
    // does not end in ".htm".
    for (const auto &[extension, f] : {std::pair{".html", efHTML}, std::pair{".jpeg", efJPEG}})
        if (name.endsWith(QLatin1String(extension))) {
            format = f;
            return true;
        }
    return false;
}

QString FilterPattern(TQRExportFormat format)
{
    return QStringLiteral("*") + Extension(format).toUpper();
}

// Joins the entries with two semicolons, the form that Qt's file dialogs expect, as in "Adobe PDF
// (*.PDF);;Comma Separated (CSV) (*.CSV)". The entries follow the order of the enumeration.
QString FilterList()
{
    QStringList out;
    for (int f = efPDF; f <= efJPEG; ++f)
        out << FilterName(TQRExportFormat(f)) + QStringLiteral(" (") + FilterPattern(TQRExportFormat(f)) +
                   QLatin1Char(')');
    return out.join(QLatin1String(";;"));
}

// The writer works at the report's own resolution. Title and creator go to the writer as well as
// into the XMP packet; author and subject are only in the packet.
void ExportPDF(const TPreparedReport &pages, const QString &fileName, const TQRDocumentInfo &info)
{
    QPdfWriter writer(fileName);
    writer.setResolution(int(QRPaint::kReportDpi));
    writer.setCreator(info.Creator);
    writer.setTitle(info.Title);
    // The four values are escaped, since a bare ampersand or bracket would make the packet invalid
    // XML. They are filled in by one arg call, so a "%2" inside a title is not taken for a
    // placeholder.
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt></dc:description>\n"
            "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
            "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
            .arg(XmlEscape(info.Title), XmlEscape(info.Author), XmlEscape(info.Subject), XmlEscape(info.Creator));
    writer.setDocumentXmpMetadata(xmp.toUtf8());
    QRPrinters::PaintPages(writer, pages);
}

namespace {

// The lines of the CSV and the spreadsheet: a list of cells per line, one per column, blank where the line prints
// nothing.
std::vector<QStringList> TableLines(const TPreparedReport &pages)
{
    // The grid is built from the whole report before the first line, so a column has the same
    // number on each page.
    const TColumnGrid grid(pages);
    // One printed value. Page is kept beside the position because tops start again on each page
    // and cannot be compared across pages.
    struct TCell {
        size_t Page;
        double Left, Top, Height;
        int Column;
        QString Text;
    };
    // One print of a band with its values, which may come from more than one page.
    struct TBandPrint {
        QString Band;
        int BandType, Print;
        std::vector<TCell> Cells;
    };
    // Keyed by band print, in the order bands first appear: a band split between pages stays together.
    std::vector<TBandPrint> prints;
    // Finds the place in prints for a band print. The vector holds the order of first appearance,
    // which the sorted map would lose.
    std::map<QString, size_t> index;
    for (size_t p = 0; p < pages.Pages.size(); ++p) {
        for (const TQRPageItem &it : pages.Pages[p].Items.Values()) {
            if (!CsvIncluded(it))
                continue;
            // The control character keeps name and number apart: without it, print 12 of "Band"
            // and print 2 of "Band1" would have the same key.
            const QString key = it.Band() + QLatin1Char('\x1f') + QString::number(it.BandPrint);
            auto found = index.find(key);
            if (found == index.end()) {
                found = index.emplace(key, prints.size()).first;
                prints.push_back({it.Band(), it.BandType(), it.BandPrint, {}});
            }
            auto &cells = prints[found->second].Cells;
            // Kind 0 starts a value, kind 1 continues the previous one after a space, and other
            // kinds continue it after a line break. This relies on the order of items on the page.
            // A continuation keeps the column of the first piece; one with no value before it in
            // its band print becomes a value itself.
            if (it.LineKind != 0 && !cells.empty()) {
                // A further line of the printable just before.
                cells.back().Text += (it.LineKind == 1 ? QStringLiteral(" ") : QStringLiteral("\n")) + it.Text;
                continue;
            }
            cells.push_back({p, it.Rect.left(), it.Rect.top(), it.Rect.height(), grid.Column(it), it.Text});
        }
    }
    // Each text line of a band print is a row with a cell per column, blank where the line prints nothing. The
    // part of a band that ran over to the next page stays on its line.
    struct TLine {
        // Points into prints, which must therefore not grow or move while lines is in use.
        // LineInBand counts from 0 in each print and lets lines of different prints be compared.
        const TBandPrint *Of;
        int LineInBand;
        QStringList Cells;
    };
    std::vector<TLine> lines;
    for (TBandPrint &print : prints) {
        // Pages come first, then tops, then left edges. Tops that round to the same unit count as
        // equal: texts at 49.8 and 50.2 are ordered by their left edges.
        std::stable_sort(print.Cells.begin(), print.Cells.end(), [](const TCell &a, const TCell &b) {
            if (a.Page != b.Page)
                return a.Page < b.Page;
            return std::lround(a.Top) != std::lround(b.Top) ? a.Top < b.Top : a.Left < b.Left;
        });
        std::vector<std::vector<const TCell *>> rows;
        size_t rowPage = 0;
        double rowTop = 0;
        for (const TCell &cell : print.Cells) {
            // Only a cell on the page where the current row began can open another row. Cells from
            // a later page fail that test and join the last row, which is how a band that ran over
            // keeps its line. On the same page half the cell's height decides, as in Rows.
            if (rows.empty() || (cell.Page == rowPage && cell.Top >= rowTop + cell.Height / 2)) {
                rows.emplace_back();
                rowPage = cell.Page;
                rowTop = cell.Top;
            }
            rows.back().push_back(&cell);
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            // Cells of one row may differ slightly in top, so their order so far need not be the
            // column order that the filling below counts on.
            std::stable_sort(rows[r].begin(), rows[r].end(),
                             [](const TCell *a, const TCell *b) { return a->Column < b->Column; });
            QStringList cells;
            int last = -1;
            for (const TCell *cell : rows[r]) {
                // When two cells claim one column, the second moves to the next free one: columns
                // 0, 2, 2 become 0, 2, 3. A row can thus grow wider than the grid, which the
                // padding at the end allows for.
                const int column = std::max(cell->Column, last + 1);
                while (cells.size() < column)
                    cells << QString();
                cells << cell->Text;
                last = column;
            }
            lines.push_back({&print, int(r), cells});
        }
    }
    // Column headings a group header prints above each group's lines (the same words on every print beside the
    // group's own line) are the headings of the whole listing: they come once, above its first line.
    std::map<std::pair<QString, int>, std::pair<int, bool>> headings; // line: prints seen, same words each time
    // The cells of each group header line as first printed, the pattern that later prints are
    // compared with.
    std::map<std::pair<QString, int>, QStringList> firstWords;
    std::map<QString, std::set<int>> bandPrints;
    std::map<QString, int> bandLines;
    for (const TLine &line : lines) {
        if (line.Of->BandType != rbGroupHeader)
            continue;
        const auto key = std::make_pair(line.Of->Band, line.LineInBand);
        // The pair holds how often the line was printed and whether its cells were the same each
        // time. One different print clears the flag for good.
        auto [at, added] = headings.emplace(key, std::make_pair(0, true));
        if (added)
            firstWords[key] = line.Cells;
        else if (firstWords[key] != line.Cells)
            at->second.second = false;
        ++at->second.first;
        bandPrints[line.Of->Band].insert(line.Of->Print);
        // The most lines that any print of the band had.
        bandLines[line.Of->Band] = std::max(bandLines[line.Of->Band], line.LineInBand + 1);
    }
    // A heading is a line with the same cells in every print of its group header. The band needs
    // two prints, as one gives nothing to compare, and two lines, as a single line is taken for
    // the group's own. With "North" and "South" each above "Name, Amount", the first line differs
    // and stays, while the second is a heading.
    const auto isHeading = [&](const TLine &Line) {
        if (Line.Of->BandType != rbGroupHeader || bandLines[Line.Of->Band] < 2 || bandPrints[Line.Of->Band].size() < 2)
            return false;
        const auto &seen = headings.at(std::make_pair(Line.Of->Band, Line.LineInBand));
        return seen.second && seen.first == int(bandPrints[Line.Of->Band].size());
    };
    std::vector<QStringList> out;
    // Counts the title lines at the start. Headings come only from group headers, so no title line
    // is removed and the count still fits as a position in out.
    size_t firstBody = 0;
    while (firstBody < lines.size() && lines[firstBody].Of->BandType == rbTitle)
        ++firstBody;
    std::vector<QStringList> moved;
    std::set<std::pair<QString, int>> placed;
    // The first print of a heading goes to moved, later ones are dropped, and the other lines keep
    // their order.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isHeading(lines[i])) {
            if (placed.insert(std::make_pair(lines[i].Of->Band, lines[i].LineInBand)).second)
                moved.push_back(lines[i].Cells);
            continue;
        }
        out.push_back(lines[i].Cells);
    }
    // The headings go in below the title and above the rest, including column headers and the
    // first group's own line.
    out.insert(out.begin() + qsizetype(std::min(firstBody, out.size())), moved.begin(), moved.end());
    // Lines so far end at their last filled cell. All are padded to the widest one, so that each
    // row has the same number of fields.
    qsizetype width = grid.Count();
    for (const QStringList &cells : out)
        width = std::max(width, cells.size());
    for (QStringList &cells : out)
        while (cells.size() < width)
            cells << QString();
    return out;
}

} // namespace

// Each line ends with CR LF, the last one too. A report without included texts gives an empty
// string.
QString CSVText(const TPreparedReport &pages)
{
    QString text;
    for (const QStringList &cells : TableLines(pages)) {
        QStringList fields;
        for (const QString &cell : cells)
            fields << CsvField(cell);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

void ExportCSV(const TPreparedReport &pages, const QString &fileName)
{
    WriteFile(fileName, Utf8WithBom(CSVText(pages)));
}

// Lays the texts out on a character grid to resemble the page, with a form feed line between
// pages. Unlike the CSV, it keeps page headers, page footers and reprinted items.
QString PlainText(const TPreparedReport &pages)
{
    QString out;
    for (size_t p = 0; p < pages.Pages.size(); ++p) {
        if (p > 0)
            out += QStringLiteral("\f\r\n");
        for (const TRow &row : Rows(pages.Pages[p])) {
            QString line;
            for (const TQRPageItem &it : row.Items) {
                // One character stands for 7 units of width: a text that starts at 70 goes to
                // column 10. A start left of the page counts as column 0.
                const int column = std::max(0, int(std::lround(TextLeft(it) / 7.0)));
                // When the line has already reached the column, a single space parts the two
                // texts, so they never run together; the rest of the line then shifts right.
                if (line.size() < column)
                    line += QString(column - line.size(), QLatin1Char(' '));
                else if (!line.isEmpty())
                    line += QLatin1Char(' ');
                line += it.Text;
            }
            // Blanks at the end come from texts that are empty or end in spaces.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out += line + QStringLiteral("\r\n");
        }
    }
    return out;
}

void ExportText(const TPreparedReport &pages, const QString &fileName)
{
    WriteFile(fileName, Utf8WithBom(PlainText(pages)));
}

// Takes part in the list of formats but always throws, without looking at the pages or creating a
// file.
void ExportWMF(const TPreparedReport &, const QString &)
{
    throw EQRNotAvailable(QStringLiteral("Windows Meta File (WMF) export is not available on this system."));
}

void ExportXLSX(const TPreparedReport &pages, const QString &fileName)
{
    QString sheet = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                   "<sheetData>");
    // The rows and columns of the CSV: a cell for each text, in the column of its heading.
    int rowNo = 0;
    for (const QStringList &cells : TableLines(pages)) {
        ++rowNo;
        sheet += QStringLiteral("<row r=\"%1\">").arg(rowNo);
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const QString &text = cells[column];
            // Blank cells can be left out because each written cell carries its own reference,
            // such as C5, so the ones after a gap keep their place.
            if (text.isEmpty())
                continue;
            const QString ref = ColumnName(int(column)) + QString::number(rowNo);
            double number = 0;
            // Number, date and text are tried in that order, and the first match decides the cell
            // type. The value is written with a decimal point whatever the report's separators
            // are, because the file format demands it, and with up to 15 significant digits.
            if (PlainNumber(text, number))
                sheet += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, QString::number(number, 'g', 15));
            else if (PlainDate(text, number))
                // A date cell: the day number (the same count of days as the program's) in the date style.
                sheet += QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref, QString::number(number, 'g', 15));
            else
                sheet += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                             .arg(ref, XmlEscape(text));
        }
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");

    // Sheet names are at most 31 characters and hold none of []:*?/\.
    QString title = pages.Title;
    // The order matters: forbidden characters go first, then the title is trimmed and cut, and
    // escaping comes last. Escaping before the cut could leave half an entity, and the limit
    // applies to the visible characters. A title with nothing left becomes "Report".
    title.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    title = XmlEscape(title.trimmed().isEmpty() ? QStringLiteral("Report") : title.trimmed().left(31));
    // The parts refer to one another by path and id: the root relationships lead to the workbook,
    // whose rId1 is the sheet and rId2 the styles. Renaming a part means changing its content type
    // entry and its relationship too. The s="1" of a date cell is the second entry of cellXfs.
    const std::vector<std::pair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>"},
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                        "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                        "<sheets><sheet name=\"%1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
             .arg(title)
             .toUtf8()},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet.toUtf8()},
        // Style 0 the default, style 1 a date in the short date format.
        {"xl/styles.xml",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                        "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"%1\"/></numFmts>"
                        "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
                        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                        "</cellStyleXfs>"
                        "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                        "applyNumberFormat=\"1\"/></cellXfs></styleSheet>")
             .arg(XmlEscape(SheetDateFormat()))
             .toUtf8()},
    };

    Zip::TZipWriter writer(fileName);
    for (const auto &[name, data] : parts)
        writer.AddData(QString::fromLatin1(name), data);
    // Only an error from Commit is turned into EFCreateError, the type WriteFile throws; one from
    // the lines above passes through unchanged.
    try {
        writer.Commit();
    } catch (const Exception &) {
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\".").arg(fileName));
    }
}

// Each page becomes a box of the page's size with its items placed absolutely inside it. Later
// items cover earlier ones, so the order on the page is kept.
void ExportHTML(const TPreparedReport &pages, const QString &fileName)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                 "<style>body{background:transparent;margin:0}"
                                 ".page{position:relative;overflow:hidden;margin:0 0 16px 0;border:1px solid #ccc}"
                                 ".page *{position:absolute;margin:0;white-space:pre}</style></head><body>\n")
                      .arg(pages.Title.toHtmlEscaped());
    // Lengths have one decimal and always a point: 12.34 becomes 12.3px.
    auto px = [](double v) -> QString { return QString::number(v, 'f', 1) + QStringLiteral("px"); };
    for (const TQRPage &page : pages.Pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                   .arg(px(page.Size.width()), px(page.Size.height()));
        for (const TQRPageItem &it : page.Items.Values()) {
            // A rectangle may have a negative width or height, which CSS does not accept;
            // normalized swaps the edges so that both are positive.
            const QRectF r = it.Rect.normalized();
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                    .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
            switch (it.Kind) {
            case ikText:
                // The eight values go in with one arg call, so a percent sign followed by a digit
                // in the report's text is left alone.
                out +=
                    QStringLiteral("<div style=\"%1;font-family:'%2';font-size:%3pt;%4%5color:%6;text-align:%7\">"
                                   "%8</div>\n")
                        .arg(box, it.Font().family(), QString::number(it.Font().pointSizeF()),
                             it.Font().bold() ? QStringLiteral("font-weight:bold;") : QString(),
                             it.Font().italic() ? QStringLiteral("font-style:italic;") : QString(), it.Color().name(),
                             it.Alignment() == 1
                                 ? QStringLiteral("right")
                                 : (it.Alignment() == 2 ? QStringLiteral("center") : QStringLiteral("left")),
                             it.Text.toHtmlEscaped());
                break;
            case ikLine: {
                // A line is a box without thickness that shows a single border: the left one if it
                // is higher than wide, otherwise the top one.
                const bool vertical = std::abs(it.Rect.width()) < std::abs(it.Rect.height());
                // The border is at least one pixel wide, so a line with pen width 0 still shows.
                out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border-%5:%6 solid %7\"></div>\n")
                           .arg(px(r.left()), px(r.top()), px(vertical ? 0 : r.width()), px(vertical ? r.height() : 0),
                                vertical ? QStringLiteral("left") : QStringLiteral("top"),
                                px(std::max<qreal>(it.PenWidth(), 1)), it.Color().name());
                break;
            }
            case ikRect:
                // With border-box the border lies inside the given size, so the rectangle keeps
                // its outer measure. A pen width of 0 gives no border, and an invalid fill colour
                // gives no background.
                out +=
                    QStringLiteral("<div style=\"%1;box-sizing:border-box;%2%3\"></div>\n")
                        .arg(box,
                             it.PenWidth() > 0
                                 ? QStringLiteral("border:%1 solid %2;").arg(px(it.PenWidth()), it.Color().name())
                                 : QString(),
                             it.Fill().isValid() ? QStringLiteral("background:%1").arg(it.Fill().name()) : QString());
                break;
            case ikImage:
            case ikPicture: {
                // Recorded drawings are turned into pixels first. The image is embedded in the
                // page as base64 PNG, so the export stays one file.
                const QImage img = it.Kind == ikImage ? it.Image() : QRPaint::PictureImage(it, 192);
                out += QStringLiteral("<img style=\"%1\" src=\"data:image/png;base64,%2\">\n")
                           .arg(box, QString::fromLatin1(QRPaint::PngBytes(img).toBase64()));
                break;
            }
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    WriteFile(fileName, out.toUtf8());
}

// Each row of texts becomes a paragraph whose tab stops put the texts at their place on the page.
// Lines and images are not carried over, and the text is set in one font, with bold kept for each
// item.
void ExportRTF(const TPreparedReport &pages, const QString &fileName)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n");
    for (size_t p = 0; p < pages.Pages.size(); ++p) {
        const TQRPage &page = pages.Pages[p];
        if (p > 0)
            out += QStringLiteral("\\page\n");
        for (const TRow &row : Rows(page)) {
            QString tabs, text;
            // RTF counts font sizes in half points, so 10 points is 20. The first text of the row
            // sets the size for the whole row.
            const int size = row.Items.empty() ? 16 : int(std::lround(row.Items.front().Font().pointSizeF() * 2));
            bool first = true;
            for (const TQRPageItem &it : row.Items) {
                // One unit is 15 twips, so 96 units make the 1440 twips of an inch.
                const long twips = std::lround(TextLeft(it) * 15);
                // Each tab gets its own stop, in the same order. Only a first text at the left
                // edge does without both. The lower limit of 1 keeps a stop from being zero or
                // negative.
                if (!first || twips > 0) {
                    tabs += QStringLiteral("\\tx%1").arg(std::max(1L, twips));
                    text += QStringLiteral("\\tab ");
                }
                first = false;
                if (it.Font().bold())
                    text += QStringLiteral("{\\b ") + RtfEscape(it.Text) + QLatin1Char('}');
                else
                    text += RtfEscape(it.Text);
            }
            // The text is filled in last, so percent signs in it are not taken for placeholders by
            // another arg call.
            out += QStringLiteral("\\pard%1\\f0\\fs%2 %3\\par\n").arg(tabs).arg(size).arg(text);
        }
    }
    out += QStringLiteral("}\n");
    // The content is ASCII only after RtfEscape, so the UTF-8 conversion changes nothing and no
    // byte order mark is needed.
    WriteFile(fileName, out.toUtf8());
}

// Writes one image per page and returns the names written. The first page keeps the given name and
// the others get their number, as in "report.jpg" and "report_2.jpg".
QStringList ExportJPEG(const TPreparedReport &pages, const QString &fileName)
{
    QStringList written;
    const QString ext = SysUtils::ExtractFileExt(fileName);
    const QString base = ext.isEmpty() ? fileName : fileName.left(fileName.size() - ext.size());
    for (size_t p = 0; p < pages.Pages.size(); ++p) {
        const QString name = p == 0 ? fileName : base + QStringLiteral("_%1.jpg").arg(p + 1);
        const QImage img = QRPaint::RenderPage(pages.Pages[p], 150);
        // Images are saved directly, one after another: if a page fails, the exception ends the
        // export and the files of earlier pages remain.
        if (!img.save(name, "JPG", 90))
            throw EFCreateError(QStringLiteral("Cannot write file \"%1\".").arg(name));
        written << name;
    }
    return written;
}

// The document information reaches only the PDF writer, and the list of names from ExportJPEG is
// not passed on.
void Export(TQRExportFormat format, const TPreparedReport &pages, const QString &fileName, const TQRDocumentInfo &info)
{
    // Comes before the page check, so the caller learns that the format is unavailable even when
    // the report is empty. ExportWMF throws, so the efWMF case below just completes the switch.
    if (format == efWMF)
        ExportWMF(pages, fileName);
    // Stops here before a writer creates a file without pages.
    if (pages.PageCount() == 0)
        throw Exception(QStringLiteral("There is nothing to export: the report has no pages."));
    switch (format) {
    case efPDF:
        ExportPDF(pages, fileName, info);
        break;
    case efCSV:
        ExportCSV(pages, fileName);
        break;
    case efExcel:
        ExportXLSX(pages, fileName);
        break;
    case efText:
        ExportText(pages, fileName);
        break;
    case efWMF:
        break;
    case efHTML:
        ExportHTML(pages, fileName);
        break;
    case efQRP:
        pages.SaveToFile(fileName);
        break;
    case efRTF:
        ExportRTF(pages, fileName);
        break;
    case efJPEG:
        ExportJPEG(pages, fileName);
        break;
    }
}

} // namespace QRExport
