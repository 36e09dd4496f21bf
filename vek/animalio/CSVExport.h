#pragma once
// The animal file export's data: the column rows of an export format with their settings, loaded from and saved to
// the saved formats, the user's selection rows the export queries join (RptFilter1 to rptFilter4), the values of
// each column and the lines of the file, written whole or not at all.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TProgress;

namespace CSVExport {

// The export kinds: the CSVType of the formats listed.
enum TExportKind : int { ekDelimited = 0, ekFixedWidth = 1, ekSIL = 4 };
// The kind's window caption.
QString KindCaption(int Kind);

// The column types as the Type drop-down lists them; their TypeIDs are those of the saved formats.
enum TColumnType : int {
    ctAnimal = 1,
    ctTrait = 2,
    ctWeight = 3,
    ctConstant = 4,
    ctTraitDate = 5,
    ctWeightDate = 6,
    ctBreedValue = 7,
    ctBreedValueDate = 8
};
const QStringList &ColumnTypeList();
// 0 for an unknown type.
int TypeIDOf(const QString &Type);
QString TypeNameOf(int TypeID);

// One output column.
struct TExportColumn {
    QString Type, Field, Title;
    bool QuoteField = false;
    QString DefaultValue;
    int FieldID = 0, TypeID = 0;
    QString FieldType;
    QVariant StartingPosition, EndingPosition;
    QString TableFieldName;
    int FieldPosition = 0;
    bool IsDefaultField = false;
    int FieldLength() const;
};
using TExportColumns = std::vector<TExportColumn>;

// The format's settings the export screen edits.
struct TExportSettings {
    QString FileName, YesText = QStringLiteral("Yes"), NoText = QStringLiteral("No"),
                      DateFormat = QStringLiteral("DD/MM/YYYY");
    bool ColumnHeadings = true;
    QString QuoteStr = QStringLiteral("\"");
    bool EIDSpace = false;
};

// A row the user entered or changed: IDs from the names, the heading, positions as numbers, the table field name,
// the trait type code.
void PostColumn(TExportColumn &Column);
// A row read from a saved format: the type and the current name of its trait, weight or breed value from the IDs.
void PostLoadedColumn(TExportColumn &Column);

// The format's settings and its columns in FieldOrder order.
void LoadFormat(int FormatID, TExportColumns &Columns, TExportSettings &Settings);
// The columns and settings into the format in one transaction; rows without a type and a field are dropped from
// Columns. The column checks of the kind come first: false, writing nothing, when one fails.
bool SaveFormat(int FormatID, int Kind, TExportColumns &Columns, const TExportSettings &Settings);

// The animals of a selection of the export's animal list, by visual ID: 0 assigned or off farm, 1 unassigned,
// 3 to 5 by sex, 6 current, 7 to 13 by status (agisted away ... sold for slaughter); none for other tags.
struct TListedAnimal {
    int AnimalID = 0;
    QString Text;
};
QList<TListedAnimal> SelectionAnimals(int Tag);

// The user's RptFilter1 rows: the animals in order, or all of them when none is selected; the number written.
int WriteSelectionToFilter(const QList<int> &AnimalIDs, const QList<bool> &Selected, TProgress *Progress);

// The date in the typed format (day D DD, month M MM MMM MMMM, year YY YYYY, "/" the regional separator, letters in
// any case); Valid false, giving "", when the format holds any other letter or no date code.
QString FormatExportDate(TDateTime Date, const QString &Format, bool &Valid);
// The Setup page's example: today in the format, or "Invalid Date Format".
QString DateFormatExample(const QString &Format);

// A typed name without a folder is taken in the folder of SA_CSVExLastPath (the program's data folder when none).
QString ResolveExportFileName(const QString &Typed);
// The file checks before an export, each shown as a "Problem" under the caption: no name, a folder that cannot be
// made, a file or folder that cannot be written. False when one failed.
bool CheckExportFile(const QString &FileName, const QString &Caption);

// The export's lines for the user's RptFilter1 animals in the kind's layout, and the number of animal lines.
QStringList BuildExportLines(int Kind, const TExportColumns &Columns, const TExportSettings &Settings,
                             TProgress *Progress, int &Count, TDateTime Today);
// Builds the lines and writes them to the file (Windows-1252, CR LF), replacing an old file only once every line
// is written; the number of animal lines. Errors raise and leave an old file as it was.
int ExportToFile(int Kind, const TExportColumns &Columns, const TExportSettings &Settings, TProgress *Progress,
                 TDateTime Today);

} // namespace CSVExport
