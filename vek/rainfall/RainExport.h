#pragma once
// A station's rainfall written as the program's own LST file or as a generic CSV file, the two forms the import
// reads back: station-years in year order, daily lines (all 31 day fields of each month) when the year has a
// January daily row, else twelve monthly lines. Values carry the regional decimal separator.

#include <QString>
#include <QStringList>

namespace RainExport {

// ".lst" in any case writes the LST form; any other name the CSV form.
bool IsLSTFileName(const QString &FileName);
// The file's lines, without line ends; none for a station without station-years. Errors propagate.
QStringList RainfallFileLines(int GaugeID, bool LST);
// The lines, each ended by CR LF, in Windows-1252, built whole and put in place of FileName only when complete.
void WriteRainfallFile(const QString &FileName, const QStringList &Lines);
// The station's file in the form its name chooses; nothing is written when reading the rows fails.
void ExportRainfallFile(int GaugeID, const QString &FileName);

} // namespace RainExport
