#pragma once
// The grid export: the rows of a dataset as delimited text or one HTML table, in the form users open these
// files in. CSV: a title line, a line of double-quoted column titles, one line per record with its number first
// and every value double-quoted (a quote inside doubled), and "Records: n"; TXT the same with tabs; HTML one
// table captioned with the title, a header row, the records in alternating colours and the footer line. Lines
// end in CR LF; files are UTF-8 with a byte-order mark and written whole.

#include <QList>
#include <QString>

class TDataSet;
class TField;

namespace DBGridExport {

enum TFormat { efCSV, efTXT, efHTML };

struct TColumn {
    TField *Field = nullptr;
    QString Title;
    QString Format; // a number's display format; empty: the field's own text
};

// Every visible field of the dataset, titled by its display label.
QList<TColumn> VisibleColumns(TDataSet *DataSet);
// The rows from the first to the last (the dataset is left on its last row).
QString ExportText(TDataSet *DataSet, const QList<TColumn> &Columns, TFormat Format, const QString &Title);
// ".txt" tabs, ".html" HTML, ".csv" or none commas, any other Otherwise.
TFormat FormatForFile(const QString &FileName, TFormat Otherwise);
// Replaces the file only once the new one is complete; raises when it cannot be written.
void WriteExportFile(const QString &FileName, const QString &Text);

} // namespace DBGridExport
