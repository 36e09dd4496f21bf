#pragma once
// Saved column formats of animal files: a named layout per file type, direction and export kind (SA_CSVFormats)
// with its columns (SA_CSVColumns), the routines that write a layout into a format and read it back, and the checks
// a layout passes before it is saved. Every check that fails shows its message once as a "Problem" and answers
// false. Names and texts reach SQL only as bound values.

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace CSVFormats {

// The column type codes and their texts ("Animal" 1 ... "Performance Group Date" 10).
const QStringList &ColumnTypeTexts();
// The code of a type text: a whole number of 0 or more as itself, the ten texts (exact) as their codes, else null.
QVariant TypeIDOfText(const QString &Type);

// One row of a column layout as the import and export screens edit it.
struct TLayoutRow {
    QString Title, Type, Field;
    QVariant StartingPosition, EndingPosition, TypeID;
    QString TableFieldName;
    int FieldPosition = 0;
    int FieldLength() const
    {
        return StartingPosition.isNull() || EndingPosition.isNull()
                   ? 0
                   : EndingPosition.toInt() - StartingPosition.toInt() + 1;
    }
};
using TLayout = std::vector<TLayoutRow>;

// The formats of one file type, direction (IsExport -1 export, 0 import) and export kind.
struct TFormatScope {
    int CSVType = 0;
    int IsExport = 0;
    QString ExportKind;
};

struct TFormatEntry {
    int FormatID = 0;
    QString Name;
};
// By name.
QList<TFormatEntry> ListFormats(const TFormatScope &Scope);
int CountSavedFormats(const TFormatScope &Scope);
// Ignoring case, within the scope.
bool FormatNameExists(const TFormatScope &Scope, const QString &Name);
// A new format with the default settings (the name cut to its 50 characters); its FormatID.
int CreateFormat(const TFormatScope &Scope, const QString &Name);
// A copy of the format and its columns under the new name; its FormatID, or -1 when SourceID is not above 0.
int CopyFormat(int SourceID, const QString &Name);
// The format's rows of both tables, all or nothing.
void DeleteFormat(int FormatID);
// The rows of one table (SA_CSVFormats or SA_CSVColumns) of the format.
void DeleteFormatRows(const QString &Table, int FormatID);

void AddFormatColumn(int FormatID, const QString &Type, const QString &Field, int FieldID, const QString &Title,
                     int QuoteField, const QString &DefaultValue, int FieldOrder, const QString &TableFieldName,
                     int StartPosition, int EndPosition);
// Without Merge the layout becomes the format's columns; with Merge only rows whose Title matches a column's
// (ignoring case) take its values.
void LoadFormatColumns(int FormatID, TLayout &Layout, bool Merge);

bool ValidateDelimitedRows(const TLayout &Layout, bool AllowEmptyName);
bool ValidateFixedWidthRows(const TLayout &Layout, bool AllowEmptyName);
bool CheckStartsPresent(const TLayout &Layout);
bool CheckEndsPresent(const TLayout &Layout);
bool CheckEndsNotBeforeStarts(const TLayout &Layout);
bool CheckEndsBeforeNextStarts(const TLayout &Layout);
bool CheckStartsAscending(const TLayout &Layout);
bool CheckEndsAscending(const TLayout &Layout);
bool CheckPositionsPositive(const TLayout &Layout);

} // namespace CSVFormats
