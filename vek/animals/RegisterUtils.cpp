/*
 * Looks up names and codes in the client database, parses imported dates, composes formula text
 * and finds the weight kind an imported weighing belongs to. Single-value look-ups go through
 * RegisterQueries::FirstText, so a missing row and a NULL both come back as empty text. The weight
 * kind is found in a chain: GetWeightCategory takes a number from the mob code or tag,
 * GetWeightLivestockType turns it into a livestock type, WeightAgeBirthDate supplies the birth
 * date and GetWeightIDForAnimal matches the resulting age against SA_WeightList. A link without an
 * answer gives -1 (0 for the birth date), which ends the chain with -1. Results are not cached
 * here, so a repeated call queries again.
 */
#include "vek/animals/RegisterUtils.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/CommaText.h"
#include "vek/animals/RegisterQueries.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/db/dbUtil.h"

#include <QFile>

#include <cmath>

namespace RegisterUtils {

namespace {

// The category number of a mob code or tag: the two characters before the last, -1 when they are no number.
int CategoryNumber(const QString &Code)
{
    // A shorter code has no two characters before its last one. For "AB123X" the characters read
    // are "23", so the category is 23.
    if (Code.size() < 3)
        return -1;
    bool ok = false;
    const int value = Code.mid(Code.size() - 3, 2).toInt(&ok);
    return ok ? value : -1;
}

// Reads Count characters as a number. Ok is only ever turned off, so one flag started at true
// covers several reads; a failed read returns 0, which is meaningless until Ok has been checked.
int DigitsAt(const QString &Text, int From, int Count, bool &Ok)
{
    bool ok = false;
    const int value = Text.mid(From, Count).toInt(&ok);
    Ok = Ok && ok;
    return value;
}

} // namespace

QString GetPaddockName(int PdkID)
{
    if (PdkID == -1)
        return QStringLiteral("*Yards*");
    return RegisterQueries::FirstText(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = :PdkID"),
                                      {{QStringLiteral("PdkID"), PdkID}});
}

void GetMobCodeAndNickName(int MobID, QString &NickName, QString &MobCode)
{
    // Cleared before the query, so that the early return cannot leave values from a previous call
    // in the caller's strings.
    NickName.clear();
    MobCode.clear();
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT MobCode, NickName FROM LS_MobsList WHERE MobID = :MobID"),
                               {{QStringLiteral("MobID"), MobID}});
    if (q->IsEmpty() || q->Field(0)->IsNull())
        return;
    MobCode = q->Field(0)->AsString();
    NickName = q->Field(1)->AsString();
}

QString GetMobCode(int MobID)
{
    QString nickName, code;
    GetMobCodeAndNickName(MobID, nickName, code);
    return code;
}

QString TextBeforeComma(const QString &Text)
{
    const qsizetype comma = Text.indexOf(QLatin1Char(','));
    return comma < 0 ? Text : Text.left(comma).trimmed();
}

QString LastCharacter(const QString &Text)
{
    return Text.right(1);
}

QString GetFormulaIDByName(const QString &Name)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT FormulaID FROM SA_Formula WHERE FormulaName = :Name"),
                                      {{QStringLiteral("Name"), Name}});
}

QString GetFormulaName(int FormulaID)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT FormulaName FROM SA_Formula WHERE FormulaID = :ID"),
                                      {{QStringLiteral("ID"), FormulaID}});
}

QString GetExportName(int ID)
{
    if (ID <= 0)
        return QString();
    // K ranks the branches, because UNION ALL alone promises no order and only the first row is
    // read. An ID present both as a trait (K 1) and as a formula (K 3) gives the trait's export
    // name, or empty text when that name is NULL; the formula's is not tried then.
    return RegisterQueries::FirstText(
        QStringLiteral(
            "SELECT ExportName, 1 AS K FROM SA_TraitList WHERE TraitID = :A UNION ALL SELECT ExportName, 2 "
            "FROM SA_WeightList WHERE WeightID = :B UNION ALL SELECT ExportName, 3 FROM SA_Formula WHERE "
            "FormulaID = :C UNION ALL SELECT ExportName, 4 FROM SA_BreedValues WHERE BreedValueID = :D UNION "
            "ALL SELECT ExportName, 5 FROM SA_BreedIndexes WHERE BreedIndexID = :E ORDER BY K"),
        {{QStringLiteral("A"), ID},
         {QStringLiteral("B"), ID},
         {QStringLiteral("C"), ID},
         {QStringLiteral("D"), ID},
         {QStringLiteral("E"), ID}});
}

QString GetShortName(int ID)
{
    if (ID <= 0)
        return QString();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TraitShortName AS ShortName, TraitLongName AS LongName FROM SA_TraitList WHERE TraitID "
                       "= :A UNION ALL SELECT WeightShortName, WeightName FROM SA_WeightList WHERE WeightID = :B"),
        {{QStringLiteral("A"), ID}, {QStringLiteral("B"), ID}});
    if (q->IsEmpty())
        return QString();
    if (!q->Field(0)->IsNull())
        return q->Field(0)->AsString();
    // Trimmed after the cut, as the sixth character may be a blank: "Birth weight" is cut to
    // "Birth " and returned as "Birth".
    return q->Field(1)->AsString().left(6).trimmed();
}

bool IsNumberText(const QString &Text)
{
    double value = 0;
    return SysUtils::TryStrToFloat(Text.trimmed(), value);
}

QString DecimalFormatMask(int DecimalPlaces)
{
    return DecimalPlaces <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(DecimalPlaces, QLatin1Char('0'));
}

QStringList SplitCommaText(const QString &Text)
{
    return CommaText::Split(Text);
}

QString ByteToText(quint8 Value)
{
    return QString::number(Value);
}

quint8 TextToByte(const QString &Text)
{
    return quint8(SysUtils::StrToInt(Text));
}

int CountZeroChars(const QString &Text)
{
    return int(Text.count(QLatin1Char('0')));
}

void ParseImportDate(const QString &Text, bool NullDefault, bool YearFirst, QVariant &Date)
{
    // The default is stored first, so every path below that returns without assigning Date keeps
    // it.
    Date = NullDefault ? QVariant() : QVariant(double(SysUtils::Date()));
    if (Text.size() == 8) {
        if (CountZeroChars(Text) == 8)
            return;
        bool ok = true;
        // With YearFirst "20240315" is read as 2024, 03, 15; without it the same day is
        // "15032024", the year starting at index 4. The text must be exactly eight characters, as
        // it is not trimmed here.
        const int year = DigitsAt(Text, YearFirst ? 0 : 4, 4, ok);
        const int month = DigitsAt(Text, YearFirst ? 4 : 2, 2, ok);
        const int day = DigitsAt(Text, YearFirst ? 6 : 0, 2, ok);
        TDateTime date = 0;
        if (ok && SysUtils::TryEncodeDate(year, month, day, date))
            Date = double(date);
        return;
    }
    // The length is tested first, which makes the indexes 2 and 5 valid. YearFirst plays no part
    // in this form, and unlike the eight-digit one it reports bad digits to the caller as an
    // exception, so an import loop has to expect one.
    if (Text.size() == 10 && Text[2] == QLatin1Char('/') && Text[5] == QLatin1Char('/')) {
        bool ok = true;
        const int day = DigitsAt(Text, 0, 2, ok);
        const int month = DigitsAt(Text, 3, 2, ok);
        const int year = DigitsAt(Text, 6, 4, ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Text));
        Date = double(SysUtils::EncodeDate(year, month, day));
    }
}

// Sources are tried in order: the given mob code, then the animal's tag when no mob is given, else
// the code stored for MobID. A given MobCode wins even if it holds no number; the tag is not
// consulted after it.
int GetWeightCategory(int AnimalID, const QString &VisualID, int MobID, const QString &MobCode)
{
    int category = -1;
    if (!MobCode.isEmpty()) {
        category = CategoryNumber(MobCode);
    } else if (MobID < 0) {
        // Without an animal ID the tag is not used, even when VisualID is filled in.
        if (AnimalID < 0)
            return -1;
        const QString vid = VisualID.isEmpty() ? AnimalLifeCycle::GetAnimalVID(AnimalID) : VisualID;
        if (vid.isEmpty())
            return -1;
        QString tag;
        int year = 0, number = 0;
        VisualIDFormat::SplitVisualID(vid, tag, year, number);
        // The category's place is counted from the end of the tag, so only a tag of the full
        // configured length is read; a shorter or longer one leaves the category at -1.
        if (tag.size() == VIDFormat::Format().TagDigits)
            category = CategoryNumber(tag);
    } else {
        category = CategoryNumber(GetMobCode(MobID));
    }
    // Last resort when a mob was named but gave no number: the code of the mob the animal itself
    // is recorded in.
    if (MobID >= 0 && category < 0)
        category =
            CategoryNumber(GetMobCode(AnimalLifeCycle::GetAnimalField(AnimalID, QStringLiteral("MobID")).toInt()));
    return category;
}

int GetWeightLivestockType(int AnimalID, const QString &VisualID, int MobID, const QString &MobCode)
{
    const int category = GetWeightCategory(AnimalID, VisualID, MobID, MobCode);
    if (category < 0)
        return -1;
    const QString type =
        RegisterQueries::FirstText(QStringLiteral("SELECT LivestockType FROM LS_Categories WHERE CatID = :CatID"),
                                   {{QStringLiteral("CatID"), category}});
    // The flag separates a missing category from livestock type 0, which is valid: empty text also
    // converts to 0, but leaves typed false.
    bool typed = false;
    const int livestockType = type.toInt(&typed);
    return typed && livestockType >= 0 ? livestockType : -1;
}

double WeightAgeBirthDate(int AnimalID, TDateTime BirthDate)
{
    double birth = BirthDate;
    // A date of 0 or below means unknown, and only then is the stored birth date queried.
    if (birth <= 0) {
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT BirthDate FROM SA_AllAnimals WHERE AnimalID = :AnimalID"),
                                   {{QStringLiteral("AnimalID"), AnimalID}});
        birth = q->IsEmpty() || q->Field(0)->IsNull() ? 0 : q->Field(0)->AsFloat();
    }
    return birth <= 0 || birth > SysUtils::Now() ? 0 : birth;
}

int GetWeightIDForAnimal(int AnimalID, const QString &VisualID, int MobID, TDateTime BirthDate, TDateTime WeighDate,
                         const QString &MobCode)
{
    const int livestockType = GetWeightLivestockType(AnimalID, VisualID, MobID, MobCode);
    if (livestockType < 0)
        return -1;
    const double birth = WeightAgeBirthDate(AnimalID, BirthDate);
    if (birth <= 0)
        return -1;
    // A WeighDate of 0 stands for today.
    const double weighed = WeighDate != 0 ? double(WeighDate) : double(SysUtils::Date());
    // Both dates lose their time of day before subtracting, so the age counts calendar days: born
    // at 45000.9 and weighed at 45100.2 gives 100, where truncating the difference would give 99.
    const int age = int(std::trunc(weighed) - std::trunc(birth));
    // Both ends of the age window are inclusive. Where windows overlap, the ordering makes the
    // choice repeatable: at age 100, a window from 50 is taken before one from 80.
    const QString id = RegisterQueries::FirstText(
        QStringLiteral("SELECT TOP 1 WeightID FROM SA_WeightList WHERE LivestockTypeID = :Type "
                       "AND StartAge <= :Age AND EndAge >= :Age2 ORDER BY StartAge, WeightID"),
        {{QStringLiteral("Type"), livestockType}, {QStringLiteral("Age"), age}, {QStringLiteral("Age2"), age}});
    return id.isEmpty() ? -1 : id.toInt();
}

QString GetOperandName(quint8 Kind, const QString &ID)
{
    bool ok = false;
    int id = ID.trimmed().toInt(&ok);
    if (!ok)
        id = -1;
    switch (Kind) {
    case 7:
        return TraitObjects::GetTraitName(id);
    case 9:
        return TraitObjects::GetWeightName(id);
    case 10:
        return GetFormulaName(id);
    case 11:
        return TraitObjects::GetBreedValueName(id);
    default:
        return QString();
    }
}

QString FormulaLine(const std::vector<TFormulaElement> &Elements)
{
    // Indexed by FormatIndex; a value above 2 falls back to the plain name below, which keeps the
    // access inside the array. A trait named "Wt" with format 1 followed by the text "/ 2" gives
    // "AVE(Wt) / 2", the blank coming from the operand.
    static const char *const formats[] = {"%1", "AVE(%1)", "SUM(%1)"};
    QString line;
    for (const TFormulaElement &e : Elements) {
        if (e.Kind == 7 || e.Kind == 9 || e.Kind == 10 || e.Kind == 11)
            line += QString::fromLatin1(formats[e.FormatIndex <= 2 ? e.FormatIndex : 0])
                        .arg(GetOperandName(e.Kind, e.Text)) +
                    QLatin1Char(' ');
        else
            line += e.Text;
    }
    return line;
}

void ReadFormulaDateDefinition(TFormulaDateDef &Definition, TDataSet *DataSet)
{
    // A column absent from the data set reads as 0, just like a NULL one, so data sets without
    // some of these columns are accepted.
    const auto integer = [DataSet](const char *Name) {
        TField *f = DataSet->FindField(QLatin1String(Name));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    // Only the fields belonging to the type are written. The others keep what the caller passed
    // in, so a reused Definition can still hold values of its former type.
    Definition.DateType = integer("DateType");
    if (Definition.DateType == 1) {
        TField *date = DataSet->FindField(QStringLiteral("TheDate"));
        Definition.TheDate = date && !date->IsNull() ? date->AsFloat() : 0;
    } else if (Definition.DateType == 2) {
        Definition.Interval = integer("Interval");
        Definition.IntervalType = integer("IntervalType");
        Definition.BeforeAfter = integer("BeforeAfter");
        Definition.FirstLast = integer("FirstLast");
        Definition.TraitID = integer("TraitID");
        Definition.ElementType = integer("ElementType");
    }
}

void OpenTextFileForReading(QFile &File, const QString &FileName)
{
    // The caller's QFile must not be open yet, since QFile does not allow renaming an open file.
    // On success it is left open for the caller to read and close.
    File.setFileName(FileName);
    if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EInOutError(QStringLiteral("Unable to open the file named ") + FileName +
                          QStringLiteral("\r\rThis file may have been opened by another application, or the file "
                                         "path is invalid."));
}

void FillPickListFates(QStringList &Fates)
{
    // A filled list is taken as already loaded, so repeated calls cost no query; clear it to load
    // the fates afresh.
    if (!Fates.isEmpty())
        return;
    // AdminOnly needs the IS NULL test because in SQL a NULL compared with 0 is not true, and such
    // fates would drop out.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT FateID FROM LS_Fates WHERE InPickList <> 0 AND (AdminOnly IS NULL OR AdminOnly = 0)"),
        {});
    for (q->First(); !q->Eof(); q->Next())
        Fates << q->Field(0)->AsString();
}

} // namespace RegisterUtils
