#pragma once
// The global helper module, continued: SQL conditions on paddock, season and crop; the metadata table's table
// lists; safe number conversions; delimited-text parsing and text tidying; decimal separators; ordinal dates; and
// turning imported date and time texts into the local layout.

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QFont>
#include <QString>
#include <QVariant>

#include <memory>

namespace Global {

// ---- SQL conditions: a blank at both ends; " WHERE" in front with AddWhere; with an alias every field is
// qualified as [alias].Field.
QString GetPdkWhereClause(int PdkID, bool AddWhere, const QString &TableAlias = QString());
QString GetYearWhereClause(const QString &Year, bool AddWhere, const QString &TableAlias = QString());
QString GetPdkYearWhereClause(int PdkID, const QString &Year, bool AddWhere, const QString &TableAlias = QString());
QString GetPdkYearCropWhereClause(int PdkID, const QString &Year, const QString &CropCode, bool AddWhere,
                                  const QString &TableAlias = QString());
// The three lists are SQL lists written by the caller and go in unchanged.
QString GetPdkYearCropInClause(const QString &PdkIDs, const QString &Years, const QString &CropCodes, bool AddWhere,
                               const QString &TableAlias = QString());

// ---- Table lists from "TableList" in the query-definition database
// A null variant when no row matches, otherwise a list of the TableName values in the query's order.
QVariant GetTableListArray(const QString &Condition);
// nullptr when no row matches, otherwise a new list owned by the caller.
std::unique_ptr<TStringList> GetTableList(const QString &Condition);

// ---- Numbers
double SafeDivide(double Numerator, double Denominator);
// Default for a blank text or one that is not a number in the locale's format.
double SafeStrToFloat(const QString &Text, double Default);

// ---- Delimited text
// Splits one line at the parse delimiter and at tabs; double quotes protect delimiters and are removed from
// around a field. Trimmed and without blanks as delimiters (the file imports' form) it reads as Delimited does: a
// doubled quote in a quoted field is one quote. Raises when Fields is nullptr. Returns the number of fields.
int ParseStringEx(const QString &Text, TStringList *Fields, bool SpacesDelimit, bool TrimFields);
void SetParseDelimiter(QChar Delimiter);
// Back to ",".
void ResetParseDelimiter();
QChar ParseDelimiter();

// ---- Text
// "JAN" ... "DEC" for 1 to 12; other months leave Result as it was.
void GetMonthAbbreviation(int Month, QString &Result);
// Every "." and "," becomes the locale's decimal separator.
QString ToLocalDecimalSeparator(const QString &Text);
// Saves the locale's separators and sets "." and ","; used in pairs around SQL text; does not nest.
void UseDotDecimalSeparator();
void RestoreDecimalSeparator();
QString ProperCase(const QString &Text);
// Control characters become blanks, runs of blanks one blank, the ends trimmed.
QString CollapseWhiteSpace(const QString &Text);
// "st.", "nd.", "rd." or "th." for the day of Date in English; empty in any other language.
QString GetOrdinalSuffix(TDateTime Date);
// e.g. "Monday 5th. March 2007" for "dddd d", "mmmm", "yyyy".
QString FormatDateWithOrdinal(const QString &DayFormat, const QString &MonthFormat, const QString &YearFormat,
                              TDateTime Date);

// ---- Imported dates and times
// The dataset layer's field-type numbers that NormaliseDateTimeText knows, and the compact day-month-year form.
enum TImportDateKind : int { idkCompactDate = 1, idkDate = 9, idkTime = 10, idkDateTime = 11 };
// The text in the locale's date, time or date-time layout, found by trying a fixed cascade of layouts; empty for
// an empty text; any other field type gives the text unchanged.
QString NormaliseDateTimeText(const QString &Text, int FieldType, bool FallbackToday);
// yyyy-mm-ddThh:nn:ss[.zzz]; False when a check fails or the parts make no valid date-time.
bool TryParseIsoDateTime(const QString &Text, TDateTime &Value);
// Separators ".", "-", "/" to the locale's date separator, then day and month names to their numbers.
void NormaliseDateSeparators(QString &Text);

// ---- Fitting text
// Text as wide as Width pixels at most in Font, measured at 96 dpi: whole characters (graphemes) go from the end, or
// from the start with CutAtStart, until it fits; the text itself when it already fits.
QString FitTextToWidth(const QString &Text, const QFont &Font, int Width, bool CutAtStart = false);

} // namespace Global
