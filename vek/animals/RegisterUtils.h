#pragma once
// The register's small shared routines: look-ups of names, the import date parser, the weight kind of an imported
// weighing, text helpers and number masks. None keeps state.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QFile;
class TDataSet;

// One element of a trait browser formula: its kind (7 trait, 9 weight kind, 10 formula, 11 breeding value, others
// their own text), its format (0 the value, 1 its average, 2 its sum), its text and where that text stands in the
// displayed line.
struct TFormulaElement {
    quint8 Kind = 0, FormatIndex = 0;
    QString Text;
    int StartPos = 0, EndPos = 0;
};

// When a formula is worked out: a fixed date (DateType 1) or one relative to a trait record (DateType 2).
struct TFormulaDateDef {
    int DateType = 0;
    TDateTime TheDate = 0;
    int Interval = 0, IntervalType = 0, BeforeAfter = 0, FirstLast = 0, TraitID = 0, ElementType = 0;
};

namespace RegisterUtils {

// "*Yards*" for -1; else the paddock's name, empty when missing.
QString GetPaddockName(int PdkID);
// The mob's code and nickname; both empty without a row or a code.
void GetMobCodeAndNickName(int MobID, QString &NickName, QString &MobCode);
QString GetMobCode(int MobID);
// The trimmed text before the first comma, or the whole text without one.
QString TextBeforeComma(const QString &Text);
QString LastCharacter(const QString &Text);
QString GetFormulaIDByName(const QString &Name);
QString GetFormulaName(int FormulaID);
// The export name of the trait, weight kind, formula, breeding value or breed index with that ID (in that order);
// empty for an ID of 0 or below.
QString GetExportName(int ID);
// A trait's or weight kind's short name, or its long name's first six characters (trimmed) without one; empty
// for a formula or an ID of 0 or below.
QString GetShortName(int ID);
// True when the trimmed text is a floating-point number.
bool IsNumberText(const QString &Text);
// "0" for no decimals, else "0." and one "0" per place.
QString DecimalFormatMask(int DecimalPlaces);
// Items split at commas outside double quotes (the quotes dropped), each trimmed; a trailing comma gives a last,
// empty item; an empty text no item.
QStringList SplitCommaText(const QString &Text);
QString ByteToText(quint8 Value);
// The text as a byte; an error for a text that is not a number.
quint8 TextToByte(const QString &Text);
int CountZeroChars(const QString &Text);
// An imported date: eight digits (year first or day first; an invalid date keeps the default), eight zeros (the
// default), "dd/mm/yyyy" (an invalid date raises), anything else the default. The default is NULL with NullDefault,
// else today.
void ParseImportDate(const QString &Text, bool NullDefault, bool YearFirst, QVariant &Date);
// The weight kind of a weighing: the livestock type from the category number in the mob code or the tag (the two
// characters before the last), then the kind whose age window holds the animal's age at the weighing (the first by
// start age, then WeightID); -1 when none.
int GetWeightIDForAnimal(int AnimalID, const QString &VisualID, int MobID, TDateTime BirthDate, TDateTime WeighDate,
                         const QString &MobCode);
// Its parts that do not depend on the weighing: the category number (-1 when none), the livestock type of that
// category (-1 when none) and the birth date the age is counted from (the given one, else the stored one; 0 when
// none or in the future).
int GetWeightCategory(int AnimalID, const QString &VisualID, int MobID, const QString &MobCode);
int GetWeightLivestockType(int AnimalID, const QString &VisualID, int MobID, const QString &MobCode);
double WeightAgeBirthDate(int AnimalID, TDateTime BirthDate);
// The name of an operand: kind 7 the trait's, 9 the weight kind's, 10 the formula's, 11 the breeding value's; an
// ID that is not a number is -1; other kinds give the empty text.
QString GetOperandName(quint8 Kind, const QString &ID);
// The formula's line: operands by name in their format ("%s", "AVE(%s)", "SUM(%s)") and a blank, other elements
// as their text.
QString FormulaLine(const std::vector<TFormulaElement> &Elements);
void ReadFormulaDateDefinition(TFormulaDateDef &Definition, TDataSet *DataSet);
// Opens the file for reading; any failure raises naming the file.
void OpenTextFileForReading(QFile &File, const QString &FileName);

// The fates offered in pick lists (not for administrators only), as IDs, when the list is empty.
void FillPickListFates(QStringList &Fates);

} // namespace RegisterUtils
