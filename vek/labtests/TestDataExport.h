#pragma once
// Test records of one season written to a comma-separated file in the positioned generic layout the data file
// import reads: the sample's map position, paddock, site and date, one column per item used in the season (a
// numeric item followed by its comment column) and the notes. Only the current client's records are written; the
// file is written whole, so a failure leaves an earlier file as it was.

#include <QString>
#include <QStringList>

namespace LabTests {

// The export kinds: 0 soil, 1 leaf, 2 sap, 3 nutrient; nullptr-like empty names for any other.
QString ExportRecordsTable(int Kind);
// The seasons of the kind's records, latest first, empty ones left out.
QStringList ExportSeasons(int Kind);
// The file's lines (headings first) for the season.
QStringList TestDataExportLines(int Kind, const QString &Year);
// Writes them to Path (CR LF; the code page, or UTF-8 when a character needs it), replacing the file only once it is
// complete.
void ExportTestData(int Kind, const QString &Year, const QString &Path);

} // namespace LabTests
