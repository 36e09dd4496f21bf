/*
 * Decides which recorded rows an animal's detail pages list, formats their cells and deletes rows
 * on request. LoadPlanFlags gathers options and settings, PlanFlags combines them, and RowListed
 * applies the result to one row. The text functions keep nothing between calls, except
 * TWeightKindTexts, which holds one animal's birth date and weight kinds and can share the kinds
 * through a caller's cache. The deletes build SQL from a row's own values and run it through Exec.
 */
#include "vek/animals/DetailRecords.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <cmath>
#include <memory>

namespace DetailRecords {

TPlanFlags PlanFlags(bool BreedPlanOption, bool LambPlanOption, bool BreedPlanSetting, bool LambPlanSetting,
                     bool OtherSetting)
{
    TPlanFlags f;
    f.BreedPlanOffered = BreedPlanOption;
    f.LambPlanOffered = LambPlanOption;
    f.OtherOffered = BreedPlanOption || LambPlanOption;
    f.BreedPlan = BreedPlanOption && BreedPlanSetting;
    f.LambPlan = LambPlanOption && LambPlanSetting;
    // With neither option on, a stored false is overridden: the user has no menu item to turn
    // these rows back on. With one option on, the stored setting decides.
    f.Other = OtherSetting || !f.OtherOffered;
    return f;
}

TPlanFlags LoadPlanFlags(const QString &Suffix)
{
    const auto &options = ProgramOptions::Flags();
    return PlanFlags(options.SA_BreedPlan, options.SA_LambPlan,
                     ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_MainShowBP") + Suffix, true),
                     ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_MainShowLP") + Suffix, true),
                     ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_MainShowOthers") + Suffix, true));
}

bool RowListed(const TPlanFlags &Flags, bool IsBreedPlan, bool IsLambPlan)
{
    // A row of both kinds needs just one of the two flags. The other flag is not consulted for it,
    // so BreedPlan false, LambPlan true and Other false still list it.
    return (Flags.BreedPlan && IsBreedPlan) || (Flags.LambPlan && IsLambPlan) ||
           (!IsBreedPlan && !IsLambPlan && Flags.Other);
}

QList<QPair<QString, int>> TraitFilterChoices()
{
    QList<QPair<QString, int>> choices{{QStringLiteral("All"), 0}};
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TraitID, TraitLongName, CreateType FROM SA_TraitList WHERE (IsCurrent <> 0) ORDER BY "
                       "TraitLongName"),
        {});
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("CreateType"))->AsString().compare(QStringLiteral("M"), Qt::CaseInsensitive) == 0)
            choices.append({q->FieldByName(QStringLiteral("TraitLongName"))->AsString(),
                            q->FieldByName(QStringLiteral("TraitID"))->AsInteger()});
    return choices;
}

QString TraitFilterCondition(int TraitID)
{
    // 0 is the number TraitFilterChoices gives "All", so that choice adds no condition to the
    // caller's query.
    return TraitID == 0 ? QString() : QStringLiteral("(SA_TraitRecs.TraitID=%1)").arg(TraitID);
}

QString DateText(TDateTime Date)
{
    return Date > 0 ? SysUtils::DateToStr(Date) : QString();
}

QString WeightAgeDays(TDateTime BirthDate, TDateTime WeighDate)
{
    if (BirthDate <= 0 || WeighDate <= 0)
        return QString();
    // The difference is truncated, not the two dates, so times of day count: born at 100.5 and
    // weighed at 110.25 gives 9.75 and shows 9.
    return QString::number(qint64(std::trunc(WeighDate - BirthDate)));
}

QString WeightText(double Weight)
{
    return QString::asprintf("%.1f", Weight) + QStringLiteral("Kg");
}

QString TraitValueText(const TTraitRecObj &Record, bool MultiplePage)
{
    switch (Record.TraitType) {
    case 0:
        if (MultiplePage && Record.Rate == -999999)
            return QStringLiteral("-");
        return SysUtils::FormatFloat(RegisterUtils::DecimalFormatMask(Record.DecimalPlaces), Record.Rate) +
               QLatin1Char(' ') + Record.Unit;
    case 1:
    case 2:
        return Record.TextValue;
    case 3:
        return AnimalCodes::YesNoText(Record.Boolean);
    default:
        // Trait types other than 0 to 3 land here and are shown as dates; DeleteTraitRecord splits
        // the types in the same way and must stay in step.
        return DateText(Record.Date);
    }
}

QString BreedValueText(const TTraitRecObj &Record)
{
    return SysUtils::FormatFloat(RegisterUtils::DecimalFormatMask(Record.DecimalPlaces), Record.Rate);
}

QString AccuracyText(double Accuracy)
{
    // The limit itself counts as no accuracy: -99 gives the dash, while -98 is formatted.
    return Accuracy > -99 ? SysUtils::FormatFloat(RegisterUtils::DecimalFormatMask(0), Accuracy) : QStringLiteral("-");
}

QString BreedIndexValueText(const TBreedIndexRecObj &Record)
{
    if (Record.IndexValue == QLatin1String("NULL"))
        return Record.IndexValue;
    bool ok = false;
    // The conversion expects a decimal point whatever the system locale, so "12.5" is formatted,
    // while "12,5" fails and is shown as stored.
    const double v = Record.IndexValue.toDouble(&ok);
    return ok ? SysUtils::FormatFloat(RegisterUtils::DecimalFormatMask(Record.DecimalPlaces), v) : Record.IndexValue;
}

QString BreedPercentText(double Percentage)
{
    return SysUtils::FormatFloat(QStringLiteral("0.0##%"), Percentage);
}

QString WeightKindText(const TWeightObj &Weight, const QString &VisualID, int MobID, const QString &MobCode,
                       TDateTime BirthDate)
{
    if (Weight.WeightName.isEmpty())
        return QString();
    // The stored name above only decides whether there is a text at all. The kind shown is worked
    // out again from the birth and weighing dates, so it can differ from the stored name.
    const int kind = RegisterUtils::GetWeightIDForAnimal(Weight.AnimalID, VisualID, MobID, BirthDate, Weight.TheDate,
                                                         MobCode);
    return kind >= 0 ? TraitObjects::GetWeightName(kind) : QString();
}

// The cache is borrowed: it must outlive this object, and a null pointer means the kinds are
// queried for this animal alone.
TWeightKindTexts::TWeightKindTexts(int AnimalID, const QString &VisualID, int MobID, const QString &MobCode,
                                   TDateTime BirthDate, TWeightKindCache *Cache)
    : FAnimalID(AnimalID), FMobID(MobID), FVisualID(VisualID), FMobCode(MobCode), FBirthDate(BirthDate), FCache(Cache)
{
}

void TWeightKindTexts::Read()
{
    // Set before the early returns, so that an animal without a category or birth date is not
    // looked up again for each weighing.
    FRead = true;
    const int category = RegisterUtils::GetWeightCategory(FAnimalID, FVisualID, FMobID, FMobCode);
    if (category < 0)
        return;
    // A negative category leaves FBirth at 0, which Text takes as the sign that no kind can be
    // given.
    FBirth = RegisterUtils::WeightAgeBirthDate(FAnimalID, FBirthDate);
    if (FBirth <= 0)
        return;
    // The birth date is resolved before this point because the cache holds kinds by category and
    // nothing about the animal. A cached empty list counts as a hit too, so a category without
    // kinds is queried once per cache.
    if (FCache && FCache->contains(category)) {
        FKinds = FCache->value(category);
        return;
    }
    // The kinds of the category's livestock type (none for a negative type) in the order the one-weighing look-up
    // takes the first of; a kind without both ages holds no age.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT W.WeightID, W.StartAge, W.EndAge, W.WeightName FROM SA_WeightList AS W WHERE "
                       "W.LivestockTypeID = (SELECT TOP 1 C.LivestockType FROM LS_Categories AS C WHERE C.CatID = "
                       ":CatID) AND W.LivestockTypeID >= 0 AND W.StartAge IS NOT NULL AND W.EndAge IS NOT NULL ORDER "
                       "BY W.StartAge, W.WeightID"),
        {{QStringLiteral("CatID"), category}});
    for (q->First(); !q->Eof(); q->Next())
        FKinds.append({q->Field(0)->AsInteger(), q->Field(1)->AsFloat(), q->Field(2)->AsFloat(), q->Field(3)->AsString()});
    if (FCache)
        FCache->insert(category, FKinds);
}

QString TWeightKindTexts::Text(const TWeightObj &Weight)
{
    if (Weight.WeightName.isEmpty())
        return QString();
    if (!FRead)
        Read();
    if (FBirth <= 0)
        return QString();
    // A weighing without a date is aged as of today.
    const double weighed = Weight.TheDate != 0 ? double(Weight.TheDate) : double(SysUtils::Date());
    // Both dates lose their time of day before the subtraction, so the age counts calendar days:
    // 100.5 to 110.25 gives 10, where WeightAgeDays shows 9.
    const int age = int(std::trunc(weighed) - std::trunc(FBirth));
    // Both ends of a window are included and the first match wins, so the query's order matters:
    // with windows 0 to 100 and 100 to 200, an age of 100 takes the first.
    for (const TWeightKind &k : std::as_const(FKinds))
        if (k.StartAge <= age && k.EndAge >= age)
            return k.WeightID <= 0 ? QStringLiteral("Weight") : k.Name;
    return QString();
}

namespace {

// Runs one statement against the current data alias and returns the rows it changed. The SQL text
// is set before the named values are bound to it.
int Exec(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    ovData::Initialise();
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    q.SetSQL(SQL);
    dbUtil::BindValues(q, Values);
    q.ExecSQL();
    return q.RowsAffected();
}

} // namespace

int DeleteTraitRecord(int AnimalID, const TTraitRecObj &Record)
{
    QString sql = QStringLiteral("DELETE FROM SA_TraitRecs WHERE (AnimalID = %1) AND (TraitID = %2) AND (TheDate = %3) ")
                      .arg(AnimalID)
                      .arg(Record.TraitID)
                      .arg(dbUtil::DateToSQL(Record.TheDate));
    dbUtil::TBoundValues values;
    // The value column is part of the key, so two records of one trait on one day stay apart when
    // their values differ. Records equal in value as well are deleted together.
    switch (Record.TraitType) {
    case 0:
        sql += QStringLiteral("AND (Rate = :Value)");
        values.append({QStringLiteral("Value"), Record.Rate});
        break;
    case 1:
    case 2:
        sql += QStringLiteral("AND (TextValue = :Value)");
        values.append({QStringLiteral("Value"), Record.TextValue.isEmpty() ? QVariant() : QVariant(Record.TextValue)});
        break;
    case 3:
        // A true value is matched as -1, so writing 1 here would miss the rows stored that way.
        sql += QStringLiteral("AND (Boolean = %1)").arg(Record.Boolean ? -1 : 0);
        break;
    default:
        sql += QStringLiteral("AND (Date = %1)").arg(dbUtil::DateToSQL(Record.Date));
        break;
    }
    return Exec(sql, values);
}

int DeleteWeightRecord(int AnimalID, const TWeightObj &Weight)
{
    if (Weight.WeightID > 0)
        return Exec(QStringLiteral("DELETE FROM SA_WeightRecs WHERE (AnimalID = %1) AND (WeightID = %2) AND (TheDate = "
                                   "%3) AND (Weight = :Weight)")
                        .arg(AnimalID)
                        .arg(Weight.WeightID)
                        .arg(dbUtil::DateToSQL(Weight.TheDate)),
                    {{QStringLiteral("Weight"), Weight.Weight}});
    // Without a positive WeightID the kind is left out of the key, so weighings of that animal
    // with the same date and weight go together, whatever their kind.
    return Exec(QStringLiteral("DELETE FROM SA_WeightRecs WHERE (AnimalID = %1) AND (TheDate = %2) AND (Weight = "
                               ":Weight)")
                    .arg(AnimalID)
                    .arg(dbUtil::DateToSQL(Weight.TheDate)),
                {{QStringLiteral("Weight"), Weight.Weight}});
}

int DeleteBreedValueRecords(int AnimalID, int BreedValueID)
{
    return Exec(QStringLiteral("DELETE FROM SA_BreedValueRecs WHERE (AnimalID = %1) AND (BreedValueID = %2) ")
                    .arg(AnimalID)
                    .arg(BreedValueID),
                {});
}

} // namespace DetailRecords
