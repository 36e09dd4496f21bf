/*
 * Creates or refreshes a fixed set of trait and weight definitions for the current client and
 * records the ID of each in the configuration. CreateLambPlanDefinitions walks Traits and then
 * Weights; FindByName tells whether the client already has a row of that name, a missing row is
 * inserted under a newly drawn ID, and WriteSetting stores name and ID under a domain numbered by
 * the entry's place in its table. The long names and the order of both tables are therefore part
 * of the stored data.
 */
#include "vek/animals/LambPlanDefinitions.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>
#include <QVariant>

#include <cmath>
#include <limits>

namespace LambPlanDefinitions {

namespace {

// Marks a bound that is not set. NaN is equal to nothing, itself included, so it must be tested
// with std::isnan and never with ==.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// An unset bound is stored as NULL, which keeps it apart from a real bound of 0.
QVariant RangeValue(double Value)
{
    return std::isnan(Value) ? QVariant() : QVariant(Value);
}

// Reads the first character, so Text must not be a null pointer; a table entry without a text uses
// "" and ends as NULL. fromLatin1 takes one byte per character, so the tables must keep to Latin-1
// text.
QVariant TextOrNull(const char *Text)
{
    return *Text ? QVariant(QString::fromLatin1(Text)) : QVariant();
}

// The row's ID of the name in any letter case, or 0.
int FindByName(const QString &Table, const QString &IDField, const QString &NameField, const QString &Name)
{
    // Table and column names are put into the statement as text, so they must come from the code,
    // while the name sought is bound as a value. The ClientID condition keeps another client's row
    // of the same name from being taken and overwritten.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE ClientID = :ClientID AND ").arg(IDField, Table) +
            dbUtil::SameNameCondition(NameField, QStringLiteral("Name")) + QStringLiteral(" ORDER BY %1").arg(IDField),
        {{QStringLiteral("ClientID"), AppContext::CurrentClientID}, {QStringLiteral("Name"), Name}});
    // With several rows of the name the lowest ID wins through the ORDER BY, so repeated runs
    // settle on the same row. 0 stands for none, which relies on no row having ID 0.
    return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
}

void WriteSetting(const QString &Domain, const QString &Name, int ID)
{
    // The name is passed as the first value and the ID, as text, as the second; the other three
    // are passed empty.
    ConfigFiler::SetConfigStringMultiple(2, Domain, Name, QString::number(ID), QString(), QString(), QString());
}

} // namespace

// Built on the first call and kept until the program ends, so references to its entries stay
// valid.
const std::vector<TLambPlanTrait> &Traits()
{
    // The place in this list is the number in the setting: EPDDMM is LP_Trait_1, BT LP_Trait_6 and
    // NLB LP_Trait_13. Put a new trait at the end; one in the middle would move every later trait
    // to another number. A changed long name is not found again, so the next run inserts a second
    // row beside the old one. Entries of type L are those with a list, whose text ends in a comma;
    // where ApplyRange is true both bounds are given.
    static const std::vector<TLambPlanTrait> traits = {
    {"EPDDMM", "Early Post Weaning Date", 'D', false, kNone, kNone, "", ""},
    {"HDDMM", "Hogget Date", 'D', false, kNone, kNone, "", ""},
    {"PWDDMM", "Post Weaning Date", 'D', false, kNone, kNone, "", ""},
    {"WDDMM", "Weaning Date", 'D', false, kNone, kNone, "", ""},
    {"YDDMM", "Yearling Date", 'D', false, kNone, kNone, "", ""},
    {"BT", "Birth Type", 'L', false, kNone, kNone, "", "Single,Twin,3,4,5,6,"},
    {"CM", "Conception Method", 'L', false, kNone, kNone, "", "Natural,ET,AI,Jivet,"},
    {"DAC", "Dam Age Class", 'L', false, kNone, kNone, "", "1,2,3,"},
    {"DAM", "Dams ID", 'T', false, kNone, kNone, "", ""},
    {"DOB", "Date of Birth", 'D', false, kNone, kNone, "", ""},
    {"ID", "Animals ID", 'T', false, kNone, kNone, "", ""},
    {"LOP", "Lambing Opportunities", 'L', false, kNone, kNone, "", "1,2,3,4,5,6,7,8,9,"},
    {"NLB", "Number of Lambs Born", 'N', true, 1, 19, "", ""},
    {"NLW", "Number of Lambs Weaned", 'N', true, 1, 19, "", ""},
    {"RT", "Rearing Type", 'L', false, kNone, kNone, "", "1,2,3,4,"},
    {"SEX", "Sex", 'L', false, kNone, kNone, "", "Male,Female,"},
    {"SIRE", "Sires ID", 'T', false, kNone, kNone, "", ""},
    {"ACF", "CFAT", 'N', true, 0.5, 25, "", ""},
    {"EPCF", "Early Post Weaning C Fat", 'N', true, 0.5, 15, "", ""},
    {"HCF", "Hogget C Fat", 'N', true, 0.5, 2, "", ""},
    {"PWCF", "Post Weaning C Fat", 'N', true, 0.5, 15, "", ""},
    {"YCF", "Yearling CFAT", 'N', true, 0.5, 15, "", ""},
    {"A3CFW", "Clean Fleece Wgt (Adult 3 Yrs)", 'N', true, 1, 9, "", ""},
    {"A4CFW", "Clean Fleece Wgt (Adult 4 Yrs)", 'N', true, 1, 9, "", ""},
    {"A5CFW", "Clean Fleece Wgt (Adult 5 Yrs)", 'N', true, 1, 9, "", ""},
    {"ACFW", "Clean Fleece Wgt (Adult)", 'N', true, 1, 9, "", ""},
    {"HCFW", "Clean Fleece Wgt (Hogget)", 'N', true, 1, 9, "", ""},
    {"YCFW", "Clean Fleece Wgt (Yearling)", 'N', true, 1, 9, "", ""},
    {"AEMD", "Adult Eye Muscle Depth", 'N', true, 11, 59, "", ""},
    {"EPEMD", "Early Post Weaning Eye Muscle", 'N', true, 11, 49, "", ""},
    {"HEMD", "Hogget Eye Muscle Depth", 'N', true, 11, 59, "", ""},
    {"PEMD", "Post Weaning Eye Muscle Depth", 'N', true, 11, 49, "", ""},
    {"YEMD", "Yearling Eye Muscle Depth", 'N', true, 11, 59, "", ""},
    {"A3FD", "Fibre Diameter (Adult 3 Yrs)", 'N', true, 11, 49, "", ""},
    {"A4FD", "Fibre Diameter (Adult 4 Yrs)", 'N', true, 11, 49, "", ""},
    {"A5FD", "Fibre Diameter (Adult 5 Yrs)", 'N', true, 11, 49, "", ""},
    {"AFD", "Fibre Diameter (Adult)", 'N', true, 11, 49, "", ""},
    {"HFD", "Fibre Diameter (Hogget)", 'N', true, 11, 49, "", ""},
    {"YFD", "Fibre Diameter (Yearling)", 'N', true, 11, 49, "", ""},
    {"A3FDCV", "Fibre Diameter Curvature (Adult 3 Yrs)", 'N', true, 10, 35, "", ""},
    {"A4FDCV", "Fibre Diameter Curvature (Adult 4 Yrs)", 'N', true, 10, 35, "", ""},
    {"A5FDCV", "Fibre Diameter Curvature (Adult 5 Yrs)", 'N', true, 10, 35, "", ""},
    {"AFDCV", "Fibre Diameter Curvature (Adult)", 'N', true, 10, 35, "", ""},
    {"HFDCV", "Fibre Diameter Curvature (Hogget)", 'N', true, 10, 35, "", ""},
    {"YFDCV", "Fibre Diameter Curvature (Yearling)", 'N', true, 10, 35, "", ""},
    {"AFDPK", "Prickle Factor (Adult)", 'N', true, 0.01, 99, "", ""},
    {"HFDPK", "Prickle Factor (Hogget)", 'N', true, 0.01, 99, "", ""},
    {"YFDPK", "Prickle Factor (Yearling)", 'N', true, 0.01, 99, "", ""},
    {"AFDSD", "Fibre Diameter Standard Deviation (Adult)", 'N', false, kNone, kNone, "", ""},
    {"HFDSD", "Fibre Diameter Standard Deviation (Hogget)", 'N', false, kNone, kNone, "", ""},
    {"YFDSD", "Fibre Diameter Standard Deviation (Yearling)", 'N', false, kNone, kNone, "", ""},
    {"A3FDSD", "Fibre Diameter Standard Deviation (Adult 3 Yrs)", 'N', false, kNone, kNone, "", ""},
    {"A4FDSD", "Fibre Diameter Standard Deviation (Adult 4 Yrs)", 'N', false, kNone, kNone, "", ""},
    {"A5FDSD", "Fibre Diameter Standard Deviation (Adult 5 Yrs)", 'N', false, kNone, kNone, "", ""},
    {"AFEC", "Fecal Egg Count (Adult)", 'N', false, kNone, kNone, "", ""},
    {"HFEC", "Fecal Egg Count (Hogget)", 'N', false, kNone, kNone, "", ""},
    {"YFEC", "Fecal Egg Count (Yearling)", 'N', false, kNone, kNone, "", ""},
    {"A3GFW", "Greasy Fleece Wgt (Adult 3 Yrs)", 'N', true, 1, 12, "kg", ""},
    {"A4GFW", "Greasy Fleece Wgt (Adult 4 Yrs)", 'N', true, 1, 12, "kg", ""},
    {"A5GFW", "Greasy Fleece Wgt (Adult 5 Yrs)", 'N', true, 1, 12, "kg", ""},
    {"AGFW", "Greasy Fleece Wgt (Adult)", 'N', true, 1, 12, "kg", ""},
    {"HGFW", "Greasy Fleece Wgt (Hogget)", 'N', true, 1, 12, "kg", ""},
    {"YGFW", "Greasy Fleece Wgt (Yearling)", 'N', true, 0.5, 12, "kg", ""},
    {"ASC", "Adult Scrotal Circumference", 'N', true, 11, 49, "cm", ""},
    {"HSC", "Hogget Scrotal Circumference", 'N', true, 11, 49, "cm", ""},
    {"PWSC", "Post Weaning Scrotal Circumference", 'N', true, 11, 49, "cm", ""},
    {"YSC", "Yearling Scrotal Circumference", 'N', true, 11, 49, "cm", ""},
    {"AYLD", "Yield As % (Adult)", 'N', true, 0.01, 99, "%", ""},
    {"HYLD", "Yield As % (Hogget)", 'N', true, 0.01, 99, "%", ""},
    {"YYLD", "Yield As % (Yearling)", 'N', true, 0.01, 99, "%", ""},
    {"WAGE", "Weaning Age", 'N', true, 10, 50, "", ""},
    {"EPAGE", "Early Post Weaning Age 100 Day", 'N', true, 80, 240, "", ""},
    {"PAGE", "Post Weaning Age 200 Day", 'N', true, 160, 340, "", ""},
    {"YAGE", "Yearling Age 12 Month 300 Day", 'N', true, 290, 430, "", ""},
    {"HAGE", "Hogget Age  18 Month 400 Day", 'N', true, 400, 600, "", ""},
    {"AAGE", "Adult Age 2 Years Old", 'N', true, 585, 915, "", ""},
    {"A3AGE", "Adult Age 3 Years Old", 'N', true, 910, 1280, "", ""},
    {"A4AGE", "Adult Age 4 Years Old", 'N', true, 1275, 1645, "", ""},
    {"A5AGE", "Adult Age 5 Years Old", 'N', true, 1640, 2110, "", ""},
    {"WGRP", "Weaning Group", 'L', false, kNone, kNone, "", "1,2,3,4,"},
    {"EPGRP", "Early POST Weaning Group", 'L', false, kNone, kNone, "", "1,2,3,4,"},
    {"PGRP", "Post Weaning Group", 'L', false, kNone, kNone, "", "1,2,3,4,"},
    {"YGRP", "Yearling Group", 'L', false, kNone, kNone, "", "1,2,3,4,"},
    {"HGRP", "Hogget Group", 'L', false, 1, 4, "", "1,2,3,4,"},
    {"AGRP", "Adult Group", 'L', false, 1, 4, "", "1,2,3,4,"},
    {"YSS", "Staple Strength (Yearling)", 'N', true, 0.1, 99.9, "", ""},
    {"HSS", "Staple Strength (Hogget)", 'N', true, 0.1, 99.9, "", ""},
    {"ASS", "Staple Strength (Adult)", 'N', true, 0.1, 99.9, "", ""},
    {"YSL", "Staple Length (Yearling)", 'N', true, 40, 150, "", ""},
    {"HSL", "Staple Length (Hogget)", 'N', true, 40, 150, "", ""},
    {"ASL", "Staple Length (Adult)", 'N', true, 40, 150, "", ""},
    {"YCURV", "Fibre Curvature (Yearling)", 'N', true, 30, 200, "", ""},
    {"HCURV", "Fibre Curvature (Hogget)", 'N', true, 30, 200, "", ""},
    {"ACURV", "Fibre Curvature (Adult)", 'N', true, 30, 200, "", ""},
    {"EWEWT", "Ewe Weight at Joining", 'N', true, 25, 150, "", ""},
    {"WFEC", "Weaning Fecal Egg Count", 'N', false, kNone, kNone, "", ""},
    {"EPFEC", "EP Fecal Egg Count", 'N', false, kNone, kNone, "", ""},
    {"PFEC", "Post Weaning Fecal Egg Count", 'N', false, kNone, kNone, "", ""},
    {"YFCF", "Fleece Comfort Factor 12 Month", 'N', true, 0.01, 100, "", ""},
    {"HFCF", "Fleece Comfort Factor 18 Month", 'N', true, 0.01, 100, "", ""},
    {"AFCF", "Fleece Comfort Factor 2 Years", 'N', true, 0.01, 100, "", ""},
    {"WCF", "Weaning C Fat", 'N', true, 0.5, 9, "mm", ""},
    {"WEMD", "Weaning Eye Muscle", 'N', true, 8, 30, "", ""},
    {"A3FCF", "Fleece Comfort Factor (Adult 3 Yrs)", 'N', true, 0.01, 100, "", ""},
    {"A4FCF", "Fleece Comfort Factor (Adult 4 Yrs)", 'N', true, 0.01, 100, "", ""},
    {"A5FCF", "Fleece Comfort Factor (Adult 5 Yrs)", 'N', true, 0.01, 100, "", ""},
    {"A3SL", "Staple Length (Adult 3 Yrs)", 'N', true, 40, 150, "", ""},
    {"A4SL", "Staple Length (Adult 4 Yrs)", 'N', true, 40, 150, "", ""},
    {"A5SL", "Staple Length (Adult 5 Yrs)", 'N', true, 40, 150, "", ""},
    {"A3SS", "Staple Strength (Adult 3 Yrs)", 'N', true, 0.1, 99.9, "", ""},
    {"A4SS", "Staple Strength (Adult 4 Yrs)", 'N', true, 0.1, 99.9, "", ""},
    {"A5SS", "Staple Strength (Adult 5 Yrs)", 'N', true, 0.1, 99.9, "", ""},
    {"A3CURV", "Fibre Curvature (Adult 3 Yrs)", 'N', true, 30, 200, "", ""},
    {"A4CURV", "Fibre Curvature (Adult 4 Yrs)", 'N', true, 30, 200, "", ""},
    {"A5CURV", "Fibre Curvature (Adult 5 Yrs)", 'N', true, 30, 200, "", ""},
    {"A3YLD", "Yield AS % (Adult 3 Yrs)", 'N', true, 0.01, 99, "%", ""},
    {"A4YLD", "Yield AS % (Adult 4 Yrs)", 'N', true, 0.01, 99, "%", ""},
    {"A5YLD", "Yield AS % (Adult 5 Yrs)", 'N', true, 0.01, 99, "%", ""},
    };
    // Neighbouring age ranges overlap: 910 to 915 lies in both AAGE and A3AGE, so an age alone
    // does not pick one trait. HGRP and AGRP carry bounds with ApplyRange false; the bounds are
    // stored all the same.
    return traits;
}

// The rules of Traits hold here too: the place gives the setting's number, so A3WT is LP_Weight_1
// and YWT LP_Weight_10, and the long name is the key by which a row is found again.
const std::vector<TLambPlanWeight> &Weights()
{
    static const std::vector<TLambPlanWeight> weights = {
        {"A3WT", "Body Weight (Adult 3 Yrs)"}, {"A4WT", "Body Weight (Adult 4 Yrs)"},
        {"A5WT", "Body Weight (Adult 5 Yrs)"}, {"AWT", "Adult Weight 2 Years"},
        {"BWT", "Birth Weight"},              {"EPWT", "Early Post Weaning Weight"},
        {"HWT", "Hogget Weight"},             {"PWWT", "Post Weaning Weight"},
        {"WWT", "Weaning Weight"},            {"YWT", "Yearling Weight"},
    };
    return weights;
}

void CreateLambPlanDefinitions(bool Force)
{
    // Force does not override this switch, only the created flag below. Both early returns come
    // before the busy cursor is set, so they leave nothing to undo.
    if (!ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_LambPlan"), false))
        return;
    // Force repeats the whole run for a client that already has the definitions, which puts its
    // trait rows back to the table's values.
    if (ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_LambPlanCreated"), false) && !Force)
        return;
    Global::BeginBusyCursor();
    // Ends the busy cursor on every way out, an exception from a statement included.
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    // FindByName reads the current client for itself, so the client must not change during the
    // run, or rows would be sought for one and inserted for another.
    const int client = AppContext::CurrentClientID;
    int n = 0;
    for (const TLambPlanTrait &t : Traits()) {
        // Raised before use, so the numbers in the settings start at 1.
        ++n;
        const QString name = QString::fromLatin1(t.LongName);
        // Matched on the long name alone: a trait of the client that shares only the short name is
        // not touched, and a new row is added beside it.
        int id = FindByName(QStringLiteral("SA_TraitList"), QStringLiteral("TraitID"), QStringLiteral("TraitLongName"),
                            name);
        const dbUtil::TBoundValues values = {
            {QStringLiteral("ShortName"), QString::fromLatin1(t.ShortName)},
            {QStringLiteral("LongName"), name},
            {QStringLiteral("TraitType"), QString(QLatin1Char(t.TraitType))},
            {QStringLiteral("ListItem"), TextOrNull(t.ListItem)},
            {QStringLiteral("ApplyRange"), t.ApplyRange},
            {QStringLiteral("RangeFrom"), RangeValue(t.RangeFrom)},
            {QStringLiteral("RangeTo"), RangeValue(t.RangeTo)},
            {QStringLiteral("Unit"), TextOrNull(t.Unit)},
        };
        // Each branch adds only the parameters its own statement names: the insert ClientID and
        // TraitID, the update TraitID alone.
        dbUtil::TBoundValues row = values;
        if (id == 0) {
            id = Formulae::GetNextPrimaryID();
            row << std::pair{QStringLiteral("ClientID"), QVariant(client)} << std::pair{QStringLiteral("TraitID"), QVariant(id)};
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitShortName, TraitLongName, TraitType, "
                               "ListItem, ApplyRange, RangeFrom, RangeTo, Unit, IsCurrent, IsNotDeletable, IsBreedPlan, "
                               "IsLambPlan, IsInBulkAdd, CreateType) VALUES (:ClientID, :TraitID, :ShortName, "
                               ":LongName, :TraitType, :ListItem, :ApplyRange, :RangeFrom, :RangeTo, :Unit, True, True, "
                               "False, True, False, 'S')"),
                row);
        } else {
            // A found trait is overwritten, so a type, list, range or unit changed since goes back
            // to the table's, and the name takes the table's letter case. The WHERE needs no
            // ClientID because FindByName has already limited the ID to this client.
            row << std::pair{QStringLiteral("TraitID"), QVariant(id)};
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE SA_TraitList SET TraitShortName = :ShortName, TraitLongName = :LongName, "
                               "TraitType = :TraitType, ListItem = :ListItem, ApplyRange = :ApplyRange, RangeFrom = "
                               ":RangeFrom, RangeTo = :RangeTo, Unit = :Unit, IsCurrent = True, IsNotDeletable = True, "
                               "IsBreedPlan = False, IsLambPlan = True, IsInBulkAdd = False, CreateType = 'S' WHERE "
                               "TraitID = :TraitID"),
                row);
        }
        // Written for found and new traits alike, so the setting follows the row even if its ID
        // has changed since the last run.
        WriteSetting(QStringLiteral("LP_Trait_%1").arg(n), name, id);
    }
    // Weights have a numbering of their own from 1, under the LP_Weight_ domains.
    n = 0;
    for (const TLambPlanWeight &w : Weights()) {
        ++n;
        const QString name = QString::fromLatin1(w.LongName);
        int id = FindByName(QStringLiteral("SA_WeightList"), QStringLiteral("WeightID"), QStringLiteral("WeightName"),
                            name);
        // Unlike a trait, a weight that is found is left as it stands, its short name and flags
        // included; only the setting below is written for it.
        if (id == 0) {
            id = Formulae::GetNextPrimaryID();
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, "
                                                "WeightShortName, IsCurrent, AllowMultiple, IsBreedPlan, IsLambPlan) "
                                                "VALUES (:ClientID, :WeightID, :Name, :ShortName, True, False, False, "
                                                "True)"),
                                 {{QStringLiteral("ClientID"), client},
                                  {QStringLiteral("WeightID"), id},
                                  {QStringLiteral("Name"), name},
                                  {QStringLiteral("ShortName"), QString::fromLatin1(w.ShortName)}});
        }
        WriteSetting(QStringLiteral("LP_Weight_%1").arg(n), name, id);
    }
    // Set last: on a first run an error part-way leaves the flag unset, so the next call starts
    // over. Traits and weights already inserted are then found by name and not added twice.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SA_LambPlanCreated"), true);
}

} // namespace LambPlanDefinitions
