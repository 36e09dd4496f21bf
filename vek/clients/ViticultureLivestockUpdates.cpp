/*
 * Carries existing client data over to the tables and rows that the viticulture model and the
 * livestock modules work with. The viticulture steps copy rows of the Updates table into the
 * client register's reference tables, then carry growth stages, activities, operations and model
 * IDs into the client database. The livestock steps work with SQL inside the client database
 * alone. The steps share no state in memory, but VitiMasterLists1 has to fill its tables in the
 * order written, since later statements read what earlier ones stored. Many inserts first look for
 * an existing row, so running those again adds nothing twice.
 */
#include "vek/clients/ViticultureLivestockUpdates.h"
#include "platform/rtl/SysUtils.h"

#include "vek/clients/ClientDataServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace ViticultureLivestockUpdates {

namespace {

using dbUtil::ExecSQL;
using dbUtil::ExecSQLNoError;

const QString kLineBreak = QStringLiteral("\r\n");

// The clause ends in its WHERE condition, so a caller can narrow it by appending " AND ...", as
// the weather station insert does. UpdateName goes between double quotes as it stands and must not
// contain one.
QString UpdatesFrom(const QString &UpdateName)
{
    return QStringLiteral(" FROM Updates") + ClientDataServices::QueriesInClause() +
           QStringLiteral(" WHERE UpdateName = \"%1\"").arg(UpdateName);
}

// Empties a reference table of the client register and fills it from the update rows of UpdateName. Without
// such rows the table keeps the reference data it was delivered with.
void RefillRegisterTable(const QString &Table, const QString &Columns, const QString &Sources,
                         const QString &UpdateName)
{
    // The count comes before the DELETE because an empty source would otherwise leave the table
    // empty. COUNT(*) gives one row even when nothing matches, so the first field can be read
    // without testing for the end.
    std::unique_ptr<TovQuery> count =
        dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("SELECT COUNT(*) AS Rows") + UpdatesFrom(UpdateName));
    if (count->Fields()[0]->AsInteger() == 0)
        return;
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("DELETE FROM ") + Table);
    // Columns and Sources pair up by position: the third column named takes the third Updates
    // field named. A column added to one list needs its source at the same place in the other.
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3").arg(Table, Columns, Sources) +
                                     UpdatesFrom(UpdateName));
}

// Edits and posts every row unchanged, so that the client database's post hook stamps client and URI.
void TouchRows(const QString &SQL)
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(SQL, dbUtil::ooLive | dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        rows->Edit();
        rows->Post();
    }
}

// SQL has to be a COUNT query, as the number it returns is compared with 0. The default of 0 makes
// a query without a value count as "no row".
bool RowExists(const QString &SQL)
{
    return dbUtil::GetSQLIntegerEx(SQL, 0, QString()) > 0;
}

// Quotes inside Value are not doubled, so this suits only names that contain none; longer texts go
// through dbUtil::Quote.
QString Text(const QString &Value)
{
    return QLatin1Char('"') + Value + QLatin1Char('"');
}

// Mode 0 is sent once with the full scale (100), mode 1 with the percentage reached. Without a
// handler set the call does nothing, so the steps also run where no one follows them.
void ReportProgress(int Mode, int Value)
{
    if (const dbUtil::TProgressEvent progress = dbUtil::ProgressEvent())
        progress(Mode, Value);
}

} // namespace

// VitiRecs1 makes the yield estimate tip from this text by replacing "Crop Observation", so that
// phrase has to survive a rewording. "Crop Observation items" becomes "Yield Estimate items",
// while "new observation items" lacks the full phrase and stays as it is.
QString CropObservationTip()
{
    return kLineBreak + QStringLiteral("    Select one or more Crop Observation items and enter their ") + kLineBreak +
           QStringLiteral("    details (the reading and the Crop growth stage) in turn into the grid below.") +
           kLineBreak + QStringLiteral("    Check the \"Tools\" button options to do the following : ") + kLineBreak +
           QStringLiteral("       To add a new observation items to the pick-list;") + kLineBreak +
           QStringLiteral("       To add or edit the growth stages list");
}

// Also the source of the yield estimate operation's text: VitiRecs1 replaces "Crop Monitoring" in
// it, giving "To enter Yield Estimate items, ...".
QString CropMonitoringInfo()
{
    return QStringLiteral("To enter Crop Monitoring items, select the Date and Season. Then make sure you have checked "
                          "the additional Activities (above) for this operation [Eg. Manual Tasks].") +
           kLineBreak +
           QStringLiteral("On the next page select the appropriate Cropped area. Then proceed to the next page to "
                          "select the monitoring item or items and enter the readings, scores or counts as required.") +
           kLineBreak + kLineBreak +
           QStringLiteral("On subsequent pages, enter any other extra associated data [Eg. Manual Tasks].");
}

// Order matters here: the register's growth stages are refilled first, the master list is matched
// against them, GrowthStages takes its rows from the master list, and only then is the result
// propagated.
void VitiMasterLists1()
{
    RefillRegisterTable(QStringLiteral("MeradoExplanations"), QStringLiteral("ExpType, Scenario, Descr"),
                        QStringLiteral("Data1, Data2, Other1"), QStringLiteral("MeradoExplanations1"));
    RefillRegisterTable(QStringLiteral("MeradoNutrRecmdOutComes"),
                        QStringLiteral("NutrientID, Nutrient, RangeType, OutCome, LowerValue, UpperValue"),
                        QStringLiteral("Data1, Data2, Data3, Data4, Data5, Data6"),
                        QStringLiteral("MeradoNutrRecmdOutComes1"));
    RefillRegisterTable(QStringLiteral("MeradoNutrRecmd"), QStringLiteral("NutrientID, NutrientName, RecCode, Recommendation"),
                        QStringLiteral("Data1, Data2, Data3, Other1"), QStringLiteral("MeradoNutrRecmd1"));
    RefillRegisterTable(QStringLiteral("MeradoVarieties"), QStringLiteral("Variety, PMSUSCEPT, BSSUSCEPT, BTSUSCEPT"),
                        QStringLiteral("Data1, Data2, Data3, Data4"), QStringLiteral("MeradoVarieties"));
    RefillRegisterTable(QStringLiteral("MeradoDefaultTemps"), QStringLiteral("Location, MonthNumber, AvgMax, AvgMin"),
                        QStringLiteral("Data1, Data2, Data3, Data4"), QStringLiteral("MeradoDefaultTemps"));
    RefillRegisterTable(QStringLiteral("MeradoLocations"),
                        QStringLiteral("Location, State, AvgRain, Latitude, Longitude, TimeZone, LocationID"),
                        QStringLiteral("Data1, Data2, Data3, Data4, Data5, Data6, Data7"),
                        QStringLiteral("MeradoLocations"));

    // Client 0 and a NULL URI are placeholders that the TouchRows call below has the post hook
    // replace. The NOT EXISTS keeps a type already listed from being inserted again when the step
    // is repeated.
    ExecSQL(QStringLiteral("INSERT INTO WeatherStationTypes (ClientID, WeatherStationType, WeatherStationTypeID, URI) "
                           "SELECT 0, Data1, Data2, NULL") +
            UpdatesFrom(QStringLiteral("WeatherStationTypes1")) +
            QStringLiteral(" AND NOT EXISTS (SELECT * FROM WeatherStationTypes AS W WHERE W.WeatherStationType = Data1)"));
    TouchRows(QStringLiteral("SELECT * FROM WeatherStationTypes"));

    RefillRegisterTable(QStringLiteral("MeradoGrowthStages"), QStringLiteral("GrowthStageID, GrowthStage, ShortName"),
                        QStringLiteral("Data1, Data2, Data3"), QStringLiteral("MeradoGrowthStages"));
    // Opened only after the refill, so it reads the new stages, or those already in the table when
    // Updates has none.
    std::unique_ptr<TovQuery> stages = dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("SELECT * FROM MeradoGrowthStages"));
    std::unique_ptr<TovQuery> master =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM GrowthStagesMaster"), dbUtil::ooLive | dbUtil::ooReRaise);
    for (stages->First(); !stages->Eof(); stages->Next()) {
        // The second trim removes a blank the cut may leave at the end: with a blank as 50th
        // character, 49 remain. The lookup has to use the cut name because that is what gets
        // stored; a name of 60 characters looked up in full would not be found and would be added
        // again on each run.
        const QString stage =
            SysUtils::LeftChars(stages->FieldByName(QStringLiteral("GrowthStage"))->AsString().trimmed(), 50).trimmed();
        if (master->Locate(QStringLiteral("Stage"), QVariant(stage), {loCaseInsensitive})) {
            // A stage already in the master list only receives the model's ID below; its name,
            // short name and InCrop setting stay as the user has them.
            master->Edit();
        } else {
            master->Append();
            master->FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(Formulae::GetNextPrimaryID());
            master->FieldByName(QStringLiteral("Stage"))->SetAsString(stage);
            master->FieldByName(QStringLiteral("ShortName"))
                ->SetAsString(
                    SysUtils::LeftChars(stages->FieldByName(QStringLiteral("ShortName"))->AsString().trimmed(), 3)
                        .trimmed());
            master->FieldByName(QStringLiteral("InCrop"))->SetAsBoolean(false);
        }
        master->FieldByName(QStringLiteral("MeradoGrowthStageID"))
            ->SetAsInteger(stages->FieldByName(QStringLiteral("GrowthStageID"))->AsInteger());
        master->Post();
    }
    // Closes the live query, with its rows posted, before the INSERT below reads the same table.
    master.reset();

    // Adds a row under crop -999 for each master stage linked to the model that has no
    // GrowthStages row yet. A stage listed under any other crop counts as present and gets none.
    ExecSQL(QStringLiteral("INSERT INTO GrowthStages (ClientID, CropID, GrowthID, DaysFromOrigin, URI) SELECT 0, -999, "
                           "GrowthID, 0, NULL FROM GrowthStagesMaster WHERE (MeradoGrowthStageID > 0) AND NOT EXISTS "
                           "(SELECT * FROM GrowthStages AS G WHERE G.GrowthID = GrowthStagesMaster.GrowthID)"));
    // The NULL URI singles out rows not yet stamped, such as those just inserted, so stamped rows
    // are not posted again.
    TouchRows(QStringLiteral("SELECT * FROM GrowthStages WHERE URI IS NULL"));
    ClientDataServices::PropagateVitiMasterConfig({QStringLiteral("GrowthStages")});
}

// Activities are added before operations because an operation refers to its activity by
// PrimaryActivityID: 1179 to 21 and 1177 to 20. IDs already present are passed over, so their rows
// keep what the user changed; only activity 18 and operation 1148 are rewritten on each run.
void VitiRecs1()
{
    if (!UserCaps::UserIsAdmin())
        return;
    struct TActivity {
        int ID;
        QString Name;
        int Group;
    };
    const TActivity activities[] = {{21, QStringLiteral("Merado Black Spot"), 0},
                                    {22, QStringLiteral("Merado Botrytis"), 0},
                                    {23, QStringLiteral("Merado Downy Mildew"), 0},
                                    {24, QStringLiteral("Merado Powdery Mildew"), 0},
                                    {25, QStringLiteral("Merado Light Brown Apple Moth"), 0},
                                    {26, QStringLiteral("Merado Mealybugs"), 0},
                                    {20, dbRecs::GetDisplayNameForRecsID(19), 2}};
    // Remembers that activity 20 was inserted in this run. Its tip is written only then, so a tip
    // edited later survives a repeat of the step.
    bool yieldEstimatesAdded = false;
    for (const TActivity &a : activities) {
        if (RowExists(QStringLiteral("SELECT COUNT(*) FROM Activities WHERE ActivityID = %1").arg(a.ID)))
            continue;
        // The URI is generated with the row, so no later touch is needed to supply it. Passing all
        // values in one arg call fills the places in a single pass; a name containing "%2" would
        // not be taken for a place itself.
        ExecSQL(
            QStringLiteral("INSERT INTO Activities (ClientID, Activity, ActivityID, UsesPaddocks, UsesCroppedAreas, "
                           "MultipleAllowed, NeedArea, GroupIndex, Tips, URI) VALUES (0, %1, %2, False, True, False, "
                           "False, %3, NULL, %4)")
                .arg(Text(a.Name), QString::number(a.ID), QString::number(a.Group), dbUtil::Quote(URI::GenerateURI())));
        yieldEstimatesAdded = yieldEstimatesAdded || a.ID == 20;
    }
    if (yieldEstimatesAdded)
        ExecSQL(QStringLiteral("UPDATE Activities SET Tips = %1 WHERE ActivityID = 20")
                    .arg(dbUtil::Quote(CropObservationTip().replace(QStringLiteral("Crop Observation"),
                                                                     QStringLiteral("Yield Estimate"), Qt::CaseInsensitive))));
    // Without a row check: where activity 18 is missing the statement changes nothing, and where
    // it exists name and tip are set to the current wording again.
    ExecSQL(QStringLiteral("UPDATE Activities SET Activity = %1, Tips = %2 WHERE ActivityID = 18")
                .arg(dbUtil::Quote(QStringLiteral("Crop Observations")), dbUtil::Quote(CropObservationTip())));

    // Returns True only for a row it has just inserted, which lets the caller add the information
    // text to a new operation without overwriting an existing one.
    const auto addOperation = [](int ID, const QString &Name, int Primary, int Group) {
        if (RowExists(QStringLiteral("SELECT COUNT(*) FROM Operations WHERE OperationID = %1").arg(ID)))
            return false;
        ExecSQL(QStringLiteral("INSERT INTO Operations (ClientID, OperationID, Operation, PrimaryActivityID, GroupID, "
                               "Info, MonoActivity, URI) VALUES (0, %1, %2, %3, %4, NULL, False, %5)")
                    .arg(QString::number(ID), Text(Name), QString::number(Primary), QString::number(Group),
                         dbUtil::Quote(URI::GenerateURI())));
        return true;
    };
    addOperation(1179, QStringLiteral("Pests and Diseases Models"), 21, 2);
    if (addOperation(1177, ClientDataServices::GetOperationName(1177), 20, 0))
        ExecSQL(QStringLiteral("UPDATE Operations SET Info = %1 WHERE OperationID = 1177")
                    .arg(dbUtil::Quote(CropMonitoringInfo().replace(QStringLiteral("Crop Monitoring"),
                                                                     QStringLiteral("Yield Estimate"), Qt::CaseInsensitive))));
    ExecSQL(QStringLiteral("UPDATE Operations SET Operation = %1, Info = %2 WHERE OperationID = 1148")
                .arg(dbUtil::Quote(QStringLiteral("Crop Monitoring")), dbUtil::Quote(CropMonitoringInfo())));
}

// Two passes: the first finds the position of the first row holding ID, the second clears the rows
// above it. With rows C, B, A in descending order and ID on B, holder is 2: C is cleared whatever
// ID it held, B keeps its own and A is not touched. With ID on C, holder is 1 and nothing changes.
// Condition goes into the WHERE clause as it stands and must not be empty.
bool AssignMappingIDByName(const QString &Table, const QString &Condition, const QString &OrderField,
                           const QString &MappingField, int ID)
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(QStringLiteral("SELECT [%1].* FROM [%1] WHERE %2 ORDER BY %3 DESC")
                                                           .arg(Table, Condition, OrderField),
                                                       dbUtil::ooLive | dbUtil::ooReRaise);
    if (rows->IsEmpty())
        return false;
    // 0 can mean "none found" because RecNo counts from 1.
    int holder = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TField *field = rows->FieldByName(MappingField);
        if (!field->IsNull() && field->AsInteger() == ID) {
            holder = rows->RecNo();
            break;
        }
    }
    // No row holds ID, so the first one in descending order takes it, replacing any other ID it
    // had.
    if (holder == 0) {
        rows->First();
        rows->Edit();
        rows->FieldByName(MappingField)->SetAsInteger(ID);
        rows->Post();
        return true;
    }
    // Needs no test for the end, as holder is the position of a row seen in the first pass. Only
    // the mapping field is written; were it also the OrderField, the posts could shift the rows
    // being counted.
    for (rows->First(); rows->RecNo() < holder; rows->Next()) {
        rows->Edit();
        rows->FieldByName(MappingField)->Clear();
        rows->Post();
    }
    return true;
}

// Leaf tests are only linked, never created: the result is ignored, and a nutrient without a
// matching test stays unlinked. A target without a match is added to the list instead.
void VitiMapMeradoIDs1()
{
    if (!UserCaps::UserIsAdmin())
        return;
    // The asterisk is the Access wildcard. "Boron ppm" has to match the whole name, while "Calcium
    // (*" accepts any unit after the bracket. Phosphorus and potassium appear twice, in brackets
    // and as ppm, and each form has an ID of its own.
    const std::pair<int, const char *> nutrients[] = {
        {192, "Boron ppm"},        {193, "Calcium (*"},      {194, "Chlorine (*"},    {195, "Copper ppm"},
        {196, "Germination(*"},    {197, "Iron ppm"},        {198, "Magnesium (*"},   {199, "Manganese ppm"},
        {200, "Molybdenum ppm"},   {201, "Nitrate ppm"},     {202, "Nitrogen (*"},    {203, "Phosphorus (*"},
        {204, "Phosphorus ppm"},   {205, "Potassium (*"},    {206, "Potassium ppm"},  {207, "Sodium (*"},
        {208, "Purity"},           {209, "Sulphur (*"},      {210, "Zinc ppm"}};
    for (const auto &n : nutrients)
        AssignMappingIDByName(QStringLiteral("LeafTest"),
                              QStringLiteral("LongName LIKE ") + dbUtil::Quote(QString::fromLatin1(n.second)),
                              QStringLiteral("LongName"), QStringLiteral("MeradoNutrientID"), n.first);

    // Name and Code are used only when a row has to be added. Name must fit one of the Patterns,
    // otherwise the next run would not recognise the row and would add another; "Mealybugs" fits
    // "MealyBug*" because Access compares without regard to case.
    struct TTarget {
        int ID;
        QStringList Patterns;
        QString Name;
        QString Code;
    };
    const TTarget targets[] = {
        {1, {"BlackSpot*", "Black Spot*", "BSpot*", "Blk Spot*"}, "Black Spot", "BS"},
        {2, {"Botrytis*"}, "Botrytis", "Bot"},
        {3, {"DownyMildew*", "Downy Mildew*", "DMildew*", "Dwny Mildew*"}, "Downy Mildew", "DM"},
        {4,
         {"Light Brown Apple Moth*", "Lightbrown Apple Moth*", "Lightbrown Apple Mot*", "Lght Brwn Apple Moth*",
          "Lt Brown Apple Moth*", "Lghtbrown Apple Moth*", "LB Apple Moth*", "L B Apple Moth*", "LBAM*"},
         "Lt Brown Apple Moth",
         "LAM"},
        {5, {"PowderyMildew*", "Powdery Mildew*", "PMildew*", "Pwdry Mildew*"}, "Powdery Mildew", "PM"},
        {6, {"MealyBug*", "Mealy Bug*", "MBug*", "Mly Bug*"}, "Mealybugs", "MB"}};
    for (const TTarget &t : targets) {
        QString condition;
        if (t.Patterns.size() == 1) {
            condition = QStringLiteral("ItemName LIKE ") + dbUtil::Quote(t.Patterns.first());
        } else {
            QStringList terms;
            for (const QString &p : t.Patterns)
                terms << QStringLiteral("(ItemName LIKE ") + dbUtil::Quote(p) + QLatin1Char(')');
            condition = terms.join(QStringLiteral(" OR "));
        }
        // True means that at least one target matched and is now linked, so there is nothing to
        // add.
        if (AssignMappingIDByName(QStringLiteral("TargetsList"), condition, QStringLiteral("ItemName"),
                                  QStringLiteral("MeradoID"), t.ID))
            continue;
        // The query serves only to append, so it asks for rows without an ItemID instead of
        // loading the whole list.
        std::unique_ptr<TovQuery> list =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM TargetsList WHERE ItemID IS NULL"), dbUtil::ooLive | dbUtil::ooReRaise);
        // Drawn before the append because the same number goes into both TargetsList and PestList.
        const int item = Formulae::GetNextPrimaryID();
        list->Append();
        list->FieldByName(QStringLiteral("ItemID"))->SetAsInteger(item);
        list->FieldByName(QStringLiteral("ItemName"))->SetAsString(t.Name);
        list->FieldByName(QStringLiteral("ItemType"))->SetAsInteger(1);
        list->FieldByName(QStringLiteral("ShortName"))->SetAsString(t.Code);
        list->FieldByName(QStringLiteral("MeradoID"))->SetAsInteger(t.ID);
        list->Post();
        if (!RowExists(QStringLiteral("SELECT COUNT(*) FROM PestList WHERE (CropID = -999) AND (PestID = %1)").arg(item)))
            ExecSQL(QStringLiteral("INSERT INTO PestList (CropID, PestID) VALUES (-999, %1)").arg(item));
    }
    // Runs even when no target was added, so pest entries of an earlier run are propagated too.
    ClientDataServices::PropagateVitiMasterConfig({QStringLiteral("PestList")});
}

// Gives each animal that stands in a mob and a paddock, but has no job or no movement yet, an
// opening row. The two tables are checked separately, so an animal with jobs but no movements gets
// only the movement. A second run finds the rows of the first and adds nothing.
void InitIARAnimalMobPdk2()
{
    // The early date places the opening rows before later-dated entries of the animal.
    const QString date = dbUtil::DateToSQL(SysUtils::EncodeDate(1901, 1, 1));
    // The condition refers to the alias A, which both statements have to give SA_AllAnimals. An
    // animal whose mob or paddock is NULL is left out as well, since NOT IN on NULL is not true.
    const QString placed = QStringLiteral("(A.MobID NOT IN (-99, -9, 0)) AND (A.PdkID NOT IN (-99, -9, 0))");
    ExecSQL(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, [Sequence], TheDate, OperationID) SELECT "
                           "A.ClientID, A.AnimalID, -1, -1, %1, -1 FROM SA_AllAnimals AS A WHERE %2 AND NOT EXISTS "
                           "(SELECT * FROM SA_Jobs AS J WHERE J.AnimalID = A.AnimalID)")
                .arg(date, placed));
    // The movement leads from mob and paddock -99, values the condition excludes as real places,
    // to where the animal is now.
    ExecSQL(QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, FromMobID, FromPdkID, ToMobID, "
                           "ToPdkID, [Sequence], OperationID) SELECT A.ClientID, A.AnimalID, -1, %1, -99, -99, A.MobID, "
                           "A.PdkID, -1, -1 FROM SA_AllAnimals AS A WHERE %2 AND NOT EXISTS (SELECT * FROM SA_StkdPdks "
                           "AS S WHERE S.AnimalID = A.AnimalID)")
                .arg(date, placed));
}

// Sets the date to the first of the month of the last diary entry before today: an entry of 28
// February, seen on 15 March, gives 1 February. An empty diary leaves the setting as it was.
void SystemMinLSRebuildDate2()
{
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM LA_Diary"), 0, QString()) == 0)
        return;
    // Dropping the time of day makes the comparison below stop at midnight, so entries made
    // earlier today do not count.
    const TDateTime today = std::floor(dbUtil::GetCurrentDateTime());
    // Today is passed as the default for a diary with entries from today on only; the result is
    // then the first of the current month.
    const TDateTime latest = dbUtil::GetSQLDate(
        QStringLiteral("SELECT MAX(TheDate) FROM LA_Diary WHERE TheDate < ") + dbUtil::DateToSQL(today), QString(), today);
    int year = 0, month = 0, day = 0;
    SysUtils::DecodeDate(latest, year, month, day);
    ConfigFiler::SetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), SysUtils::EncodeDate(year, month, 1));
}

// Rebuilds each ID from single characters: a blank is trimmed to nothing and the rest is joined,
// so "982 000" becomes "982000". Twenty positions are read, so an ID must not be longer than that.
void RemoveEIDSpaces()
{
    QStringList terms;
    for (int i = 1; i <= 20; ++i)
        terms << QStringLiteral(" TRIM(FORMAT(MID(ElectronicID,%1,1), \"@\"))").arg(i);
    // The LIKE limits the update to IDs with a blank in them; others are not rewritten. The table
    // name is filled in before the terms are appended.
    for (const char *table : {"SA_AllAnimals", "SA_VIDList"})
        ExecSQL(QStringLiteral("UPDATE [%1] SET ElectronicID = ").arg(QLatin1String(table)) +
                terms.join(QStringLiteral(" + ")) + QStringLiteral(" WHERE (ElectronicID IS NOT NULL) AND ") +
                QStringLiteral("(ElectronicID LIKE ") + dbUtil::Quote(QStringLiteral("* *")) + QLatin1Char(')'));
}

// Fills in body weights still at 0 from the mob statistics, taking the greater of the two averages
// with NULL as 0: no AveWeight and an AvgWeight of 52.5 give 52.5. The query demands that one of
// them is above 0, so an updated row has a weight and is not selected by the next run.
void UpdateLS_AttributesBW1()
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT A.ClientID, A.JobNo, A.MobID, A.PdkID, IIf(Nz(M.AveWeight, 0) > Nz(M.AvgWeight, 0), "
                       "Nz(M.AveWeight, 0), Nz(M.AvgWeight, 0)) AS BW FROM LS_Attributes AS A INNER JOIN LS_MobStats "
                       "AS M ON (A.JobNo = M.JobNo) AND (A.MobID = M.MobID) AND (A.PdkID = M.PdkID) WHERE (A.BW = 0) "
                       "AND ((M.AveWeight > 0) OR (M.AvgWeight > 0))"),
        dbUtil::ooReRaise);
    ReportProgress(0, 100);
    const int count = rows->RecordCount();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int mob = rows->FieldByName(QStringLiteral("MobID"))->AsInteger();
        // The values fill the places in number order, so the paddock has to come before the mob
        // here, unlike in the query. DSE is the mob's default rating rounded to a whole number.
        ExecSQL(QStringLiteral("UPDATE LS_Attributes SET BW = %1, DSE = %2 WHERE ClientID = %3 AND JobNo = %4 AND PdkID "
                               "= %5 AND MobID = %6")
                    .arg(dbUtil::FloatToSQL(rows->FieldByName(QStringLiteral("BW"))->AsFloat()))
                    .arg(qRound(ClientDataServices::GetMobDefaultLSUnitRating(mob)))
                    .arg(rows->FieldByName(QStringLiteral("ClientID"))->AsInteger())
                    .arg(rows->FieldByName(QStringLiteral("JobNo"))->AsInteger())
                    .arg(rows->FieldByName(QStringLiteral("PdkID"))->AsInteger())
                    .arg(mob));
        // The conversion to double prevents integer division, which would give 0 until the last
        // row; row 3 of 8 reports 38. With no rows the loop is not entered, so count is not 0
        // here.
        ReportProgress(1, qRound(double(rows->RecNo()) / count * 100));
    }
}

// Splits each SA_Matings row into sire, dam, pair and pregnancy test. The four statements read
// only the old table and not each other's results, and the old rows stay in place.
void UpdateLS_Matings1()
{
    // One sire mated to three dams in a job has three old rows; DISTINCT makes them one sire row
    // as long as the type, count and out date agree.
    ExecSQLNoError(QStringLiteral("INSERT INTO SA_MATINGSIRES (ClientID, JobNo, AnimalID, MatingType, NumNonSA, OutDate) "
                                  "SELECT DISTINCT ClientID, JobNo, SireAID, MatingType, NumNonSA, SireOutDate FROM "
                                  "SA_Matings WHERE (SireAID IS NOT NULL) AND (SireAID > -1) AND (JobNo <> -1)"));
    // The sire is not tested here, so a dam whose sire is unknown is still kept.
    ExecSQLNoError(QStringLiteral("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) SELECT DISTINCT "
                                  "ClientID, JobNo, DamAID, MatingType FROM SA_Matings WHERE (DamAID IS NOT NULL) AND "
                                  "(JobNo <> -1)"));
    // A pair needs both animals known, so matings without a sire appear only among the dams.
    ExecSQLNoError(QStringLiteral("INSERT INTO SA_MatingPairs (ClientID, JobNo, DamAID, SireAID, MatingType) SELECT "
                                  "DISTINCT ClientID, JobNo, DamAID, SireAID, MatingType FROM SA_Matings WHERE (DamAID IS "
                                  "NOT NULL) AND (SireAID IS NOT NULL) AND (SireAID > -1)"));
    // The test has a job of its own: PregTestJobNo becomes the JobNo of the new row, and matings
    // never tested are left out.
    ExecSQLNoError(QStringLiteral("INSERT INTO SA_PregTests (ClientID, JobNo, TheDate, AnimalID, Pregnant, Embryo, "
                                  "PredictedBirthGroup, PredictedBirthDate) SELECT DISTINCT ClientID, PregTestJobNo, "
                                  "PregTestDate, DamAID, Pregnant, Embryo, PredictedBirthGroup, PredictedBirthDate FROM "
                                  "SA_Matings WHERE PregTestJobNo IS NOT NULL"));
}

} // namespace ViticultureLivestockUpdates
