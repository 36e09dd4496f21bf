/*
 * Turns the records of a dataset into one text and puts that text on disk. VisibleColumns gives a
 * caller its starting list of columns, ExportText walks the dataset once and builds the whole
 * result in memory, and WriteExportFile encodes and saves it. CellText reads whatever record the
 * dataset stands on, so the walk in ExportText is what moves the values along.
 */
#include "platform/dbcontrols/DBGridExport.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>
#include <QSaveFile>

namespace DBGridExport {

namespace {

QString Quoted(QString Text)
{
    // A value of 5" comes out as "5""", so a separator or line break inside a value stays within
    // its quotes.
    return QLatin1Char('"') + Text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString CellText(const TColumn &Column)
{
    TField *f = Column.Field;
    // Null is settled first, so a missing value gives an empty cell and never reaches the number
    // format.
    if (f->IsNull())
        return QString();
    if (!Column.Format.isEmpty() && (f->DataType() == ftFloat || f->DataType() == ftCurrency ||
                                     f->DataType() == ftInteger || f->DataType() == ftSmallint ||
                                     f->DataType() == ftLargeint || f->DataType() == ftBCD))
        return SysUtils::FormatFloat(Column.Format, f->AsFloat()).trimmed();
    return f->AsString();
}

} // namespace

QList<TColumn> VisibleColumns(TDataSet *DataSet)
{
    QList<TColumn> columns;
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        if (TField *f = DataSet->Field(i); f->Visible())
            columns.append({f, f->DisplayLabel(), QString()});
    return columns;
}

// The fields in Columns must belong to DataSet: only DataSet is moved, and a field from elsewhere
// would repeat one value on each line. An empty dataset still gives the titles and "Records: 0".
QString ExportText(TDataSet *DataSet, const QList<TColumn> &Columns, TFormat Format, const QString &Title)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    int records = 0;
    if (Format == efHTML) {
        auto html = [](const QString &Text) { return Text.toHtmlEscaped(); };
        text += QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + crlf;
        text += QStringLiteral("<table border=\"1\"><caption>%1</caption>").arg(html(Title)) + crlf;
        text += QStringLiteral("<tr><th>#</th>");
        for (const TColumn &c : Columns)
            text += QStringLiteral("<th>%1</th>").arg(html(c.Title));
        text += QStringLiteral("</tr>") + crlf;
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
            ++records;
            // Record 1 is white, record 2 tinted, record 3 white again.
            text += QStringLiteral("<tr bgcolor=\"%1\"><td>%2</td>")
                        .arg(records % 2 ? QStringLiteral("#FFFFFF") : QStringLiteral("#E8F0E8"))
                        .arg(records);
            for (const TColumn &c : Columns)
                text += QStringLiteral("<td>%1</td>").arg(html(CellText(c)));
            text += QStringLiteral("</tr>") + crlf;
        }
        text += QStringLiteral("</table><p>Records: %1</p></body></html>").arg(records) + crlf;
        return text;
    }
    const QString sep = Format == efTXT ? QStringLiteral("\t") : QStringLiteral(",");
    text += Title + crlf;
    QStringList header;
    for (const TColumn &c : Columns)
        header << Quoted(c.Title);
    text += header.join(sep) + crlf;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        // The record number goes in bare and the values quoted, as in 1,"Ann","12" for CSV.
        QStringList line{QString::number(++records)};
        for (const TColumn &c : Columns)
            line << Quoted(CellText(c));
        text += line.join(sep) + crlf;
    }
    text += QStringLiteral("Records: %1").arg(records) + crlf;
    return text;
}

TFormat FormatForFile(const QString &FileName, TFormat Otherwise)
{
    // Only the part after the last dot counts, in any case: "a.b.TXT" gives efTXT, while "a.htm"
    // falls through to Otherwise.
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix.isEmpty())
        return efCSV;
    if (suffix == QLatin1String("txt"))
        return efTXT;
    if (suffix == QLatin1String("html"))
        return efHTML;
    return Otherwise;
}

void WriteExportFile(const QString &FileName, const QString &Text)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(FileName, file.errorString()));
    // The byte-order mark must come before the text, as it tells readers the file is UTF-8.
    file.write("\xEF\xBB\xBF");
    file.write(Text.toUtf8());
    // Writes are not checked one by one because commit fails if an earlier write did; the file
    // that was there before then stays as it was.
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(FileName, file.errorString()));
}

} // namespace DBGridExport
