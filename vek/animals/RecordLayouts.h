#pragma once
// The fixed-width records exchanged with breeding services and a breed society: the column descriptor, the column
// tables of every layout, the objects that hold one cut record, cutting a line by a layout (EBV files by their
// version), formatting a written field, and the breed society's record writers.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace RecordLayouts {

// A column of a layout.
struct TTraitInfoRec {
    int Width;
    const char *Name; // a named column of an import layout is the long name of the trait its value is stored as
    int TraitType;    // 0 numeric, 1 text, 2 list, 3 yes/no, 4 date
    const char *ListItem, *Unit;
    int RangeFrom, RangeTo;
    int Alignment;  // writing: 0 left, 1 right
    int ValueWidth; // writing: the value's own width
    int Position;   // 1-based, as the layout places it in the latest version (0: takes no room)
    double MinVersion; // EBV files: the first version holding the column
};
struct TLayout {
    std::vector<TTraitInfoRec> Columns;
};
// A column that no version holds.
inline constexpr double kNever = 1e9;
// The latest EBV version.
inline constexpr double kLatestVersion = 4.2;

const TLayout &BreedPlanWeight();
const TLayout &BreedPlanAnimalA();
const TLayout &BreedPlanAnimalB();
const TLayout &EBVHeader();
const TLayout &EBVDetail();
const TLayout &ABRIAnimal();
const TLayout &Carcass();
const TLayout &WeightImport();
const TLayout &RuddWeigh();
const TLayout &SocietyAnimal();
const TLayout &SocietyBirth();
const TLayout &SocietyMatureWeight();
const TLayout &SocietyImmatureWeight();

bool ColumnPresent(const TTraitInfoRec &Column, double Version);
// The characters a record of the layout takes in the version.
int RecordLength(const TLayout &Layout, double Version = kLatestVersion);
// One field per column: Width characters from where the previous present column ended (fewer at the end of the
// line), trimmed; a column the version does not hold takes nothing and stays empty.
QStringList CutRecord(const QString &Line, const TLayout &Layout, double Version = kLatestVersion);
// The fields of a comma-separated line, each running to the next comma, double quotes dropped.
QStringList SplitCommaLine(const QString &Line);

// Record objects: a field's index is its column number less one.
template <int N> struct TTextRecord {
    std::array<QString, N> Fields;
    void Assign(const QStringList &Values, int MaxWidth = 0)
    {
        for (int i = 0; i < N; ++i)
            Fields[size_t(i)] = MaxWidth > 0 ? Values.value(i).left(MaxWidth) : Values.value(i);
    }
};
struct TEBVHeaderImportObj : TTextRecord<14> {};
struct TEBVDetailImportObj : TTextRecord<75> {};
struct TAnimalImportObj : TTextRecord<38> {};
struct TCarcassImportObj : TTextRecord<38> {};
struct TWeightImportEntry : TTextRecord<8> {};
// Owns its entries.
struct TWeightImportObj {
    std::vector<std::unique_ptr<TWeightImportEntry>> Entries;
};
struct TRuddWeighImportObj : TTextRecord<5> {};
struct TTruTestImportObj : TTextRecord<4> {};
// Columns 1-24 of the animal record, then columns 1-8 of the birth record.
struct TNZBreedSocietyAnimalObj : TTextRecord<32> {
    // A new object whose first column holds the text when one is given.
    static std::unique_ptr<TNZBreedSocietyAnimalObj> Create(const QString &FirstColumn = QString());
};
struct TNZBreedSocietyMatureWeightObj : TTextRecord<14> {};
struct TNZBreedSocietyImmatureWeightObj : TTextRecord<7> {};

// Kept while a breed society file is matched against the register.
struct TNzBreedSocietyMating {
    TNzBreedSocietyMating(const QString &Type, const QString &Sire, const QString &Dam, TDateTime Date)
        : SireTattoo(Sire), DamTattoo(Dam), MatingType(Type), MatingDate(Date)
    {
    }
    QString SireTattoo, DamTattoo, MatingType;
    TDateTime MatingDate = 0;
    int SireAID = -1, DamAID = -1;
    bool Complete = false;
    void SetSireAID(int ID) { SireAID = ID, Complete = SireAID != -1 && DamAID != -1; }
    void SetDamAID(int ID) { DamAID = ID, Complete = SireAID != -1 && DamAID != -1; }
};
struct TNzBreedSocietyDamFate {
    int FateCode = 0;
    TDateTime FateDate = 0;
};
struct TNzBreedSocietyBullAID {
    int AnimalID = 0;
    QString VisualID;
};

// Cut lines.
void CutEBVDetail(const QString &Line, double Version, TEBVDetailImportObj &Record);
void CutAnimal(const QString &Line, TAnimalImportObj &Record);
void CutCarcass(const QString &Line, TCarcassImportObj &Record);
void CutWeight(const QString &Line, TWeightImportObj &Record);
void CutRuddWeigh(const QString &Line, TRuddWeighImportObj &Record);
void CutTruTest(const QString &Line, TTruTestImportObj &Record);
// True when column 1 of the line is the record type; Version is then column 2 as a number (0 when it is none) and
// the header is cut by it.
bool ReadEBVHeader(const QString &Line, const QString &RecordType, TEBVHeaderImportObj &Header, double &Version);

// A value padded with Pad to ValueWidth (on the right for left alignment, on the left for right) and cut to it,
// then Fill appended up to Width; an empty value is Width fill characters.
QString FormatRecordField(const QString &Value, const TTraitInfoRec &Column, QChar Pad, QChar Fill);
QString GetAnimalRecordText(const TNZBreedSocietyAnimalObj &Animal);
// Column 1 of the birth part becomes "B"; the weight (column 2) is padded with zeros.
QString GetBirthRecordText(TNZBreedSocietyAnimalObj &Animal);
// Column 1 becomes "K".
QString GetMatureWeightRecordText(TNZBreedSocietyMatureWeightObj &Weight);
QString GetImmatureWeightRecordText(const TNZBreedSocietyImmatureWeightObj &Weight);
// The named columns of the carcass record, sorted.
QStringList GetCarcassColumnNames();

} // namespace RecordLayouts
