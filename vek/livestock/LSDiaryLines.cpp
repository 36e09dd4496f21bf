/*
 * Turns the livestock records of one kind into diary lines, report table rows or both, and builds
 * the month and day nodes of a diary year. ListDiaryRecords does the main work: it reopens the
 * kind's dataset with a filter, reads its columns through SetupFor and ItemText, and hands each
 * line to the grid's Place. FillDiaryReportTable runs it once per kind marked in LA_Diary, whose
 * boolean columns carry the dataset names. The datasets belong to the shared LSData module, so a
 * listing moves their cursor and replaces their SQL and filter for other users too.
 */
#include "vek/livestock/LSDiaryLines.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/FarmFilterServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSSettings.h"
#include "vek/records/PadGlobals.h"

#include <cassert>
#include <cmath>

namespace LSDiaryLines {

namespace {

// Gives an empty string when the dataset lacks the column, so code shared by kinds with different
// columns can ask without checking first. An absent column and a blank one look the same here; Has
// tells them apart.
QString Str(TDataSet *DS, const char *Name)
{
    TField *f = DS->FindField(QLatin1String(Name));
    return f ? f->AsString() : QString();
}

bool Has(TDataSet *DS, const char *Name)
{
    return DS->FindField(QLatin1String(Name)) != nullptr;
}

// The per-kind reading of the records: which columns give the number, rate and cost, the icon and income flag.
struct TKindSetup {
    // These three are column names, looked up with FindField once the dataset is open. A name the
    // dataset lacks leaves that text of the line blank instead of failing.
    const char *Number = "Tally";
    const char *Rate = "RateHd";
    const char *Cost = "Cost";
    // Stays -1 for a kind SetupFor doesn't list. The job notes mark is added to icons above 0, so
    // -1 passes through unchanged.
    int Icon = -1;
    bool Income = false;
};

// Gives the icon before the record is looked at. ListDiaryRecords may still replace it for
// negative numbers (kinds 28 and 32) or by ActivityID (kind 33), then add 100 for job notes.
TKindSetup SetupFor(int RecsID)
{
    TKindSetup k;
    switch (RecsID) {
    case 23:
        k.Icon = 6;
        break;
    case 24:
        k.Icon = 1;
        break;
    case 25:
        k.Icon = 8, k.Income = true;
        break;
    case 26:
        k.Icon = 9;
        break;
    case 27:
        k.Icon = 5, k.Rate = "Sire Percentage";
        break;
    case 28:
        k.Icon = 4, k.Income = true, k.Cost = "CostperHead";
        break;
    case 29:
        k.Icon = 13;
        break;
    case 30:
        k.Icon = 10;
        break;
    case 31:
        k.Icon = 7, k.Income = true, k.Cost = "CostperHead";
        break;
    case 32:
        k.Icon = 12, k.Cost = "CostperHead";
        break;
    case 33:
        k.Icon = 2;
        break;
    case 34:
    case 44:
        // Where TallyWeighed is missing, ListDiaryRecords falls back to Tally for these two kinds.
        k.Icon = 3, k.Number = "TallyWeighed";
        break;
    case 35:
        k.Icon = 11;
        break;
    case 36:
        k.Icon = 16, k.Cost = "CostperHead";
        break;
    case 37:
        k.Icon = 17, k.Cost = "CostperHead";
        break;
    case 38:
        k.Icon = LSSettings::IsQuvoClient() ? 23 : 15, k.Income = true;
        break;
    case 39:
        k.Icon = 18;
        break;
    case 40:
        k.Icon = 19;
        break;
    case 41:
        k.Icon = 2;
        break;
    case 43:
        k.Icon = 21;
        break;
    case 45:
        k.Icon = 22;
        break;
    case 48:
        k.Icon = 28;
        break;
    default:
        break;
    }
    return k;
}

QString Fixed2(double Value)
{
    return SysUtils::Format(QStringLiteral("%.2f"), Value);
}

// The item column of a record.
QString ItemText(int RecsID, TDataSet *DS, double Number, bool HasNumber, bool ShowMoveTimes)
{
    switch (RecsID) {
    case 23: {
        QString text = Str(DS, "Activity");
        if (!Str(DS, "Consumable").isEmpty())
            text += QStringLiteral(" (") + Str(DS, "Consumable") + QLatin1Char(')');
        return text;
    }
    case 24:
    case 36: {
        // Built from up to three parts, each left out when its column is blank. For kind 24,
        // FromPdk "Creek" and FromFarm "Northside" give "From: Creek (Nor)", with the time in
        // square brackets when move times are shown. "New" reads as "New Arrivals" for kind 24 but
        // as "From: New" for kind 36.
        QString text;
        const QString from = Str(DS, "FromPdk");
        if (!from.isEmpty())
            text = RecsID == 24 && from == QLatin1String("New") ? QStringLiteral("New Arrivals")
                                                                : QStringLiteral("From") + QStringLiteral(": ") + from;
        const QString farm = Str(DS, "FromFarm");
        if (!farm.isEmpty())
            text += QStringLiteral(" (") + farm.left(3) + QLatin1Char(')');
        if (RecsID == 24 && ShowMoveTimes)
            text += QStringLiteral(" [") + SysUtils::TimeToStr(DS->FieldByName(QStringLiteral("TheTime"))->AsFloat()) +
                    QLatin1Char(']');
        return text;
    }
    case 25: {
        const QString customer = Str(DS, "Customer").trimmed();
        return customer.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" C: ") + customer + QLatin1Char(' ');
    }
    case 26: {
        TField *supplier = DS->FindField(QStringLiteral("Supplier"));
        return supplier && !supplier->IsNull() ? QStringLiteral(" V: ") + supplier->AsString() + QLatin1Char(' ')
                                               : QStringLiteral(" ");
    }
    case 28:
        // HasNumber tells whether the column exists, not whether it holds a value. A null number
        // arrives as 0 and so reads "Expected Income"; -5 reads "Actual Income".
        if (!HasNumber)
            return Str(DS, "Comments");
        return Number < 0 ? QStringLiteral("Actual Income") : QStringLiteral("Expected Income");
    case 29:
        return QStringLiteral("Pregnancy Test");
    case 30:
        return QStringLiteral("Mothers: ") + Str(DS, "Mothers");
    case 31:
        return Str(DS, "Item");
    case 32:
        return Str(DS, "FromFarm").isEmpty() ? Str(DS, "Comments") : QStringLiteral("From - ") + Str(DS, "FromFarm");
    case 33: {
        const QString adjustment = Str(DS, "Adjustment");
        if (LSSettings::IsQuvoClient() && adjustment == QLatin1String("Add (Tally Update)"))
            return QStringLiteral("Recoveries");
        return adjustment;
    }
    case 34:
    case 44: {
        // FieldByName is used here because these columns are required of both weighing kinds,
        // unlike the optional ones read through Str.
        const double dse = DS->FieldByName(QStringLiteral("DSE"))->AsFloat();
        const double bw = DS->FieldByName(QStringLiteral("BodyWgt"))->AsFloat();
        QString text = LSSettings::DSEName() + QLatin1Char(':') + Fixed2(dse);
        if (LSSettings::IsQuvoClient())
            return text + QStringLiteral(" KgLW:") + Fixed2(bw);
        return text + QStringLiteral(" BW:") + Fixed2(bw) + QStringLiteral(" CS:") +
               Fixed2(DS->FieldByName(QStringLiteral("CsIn"))->AsFloat());
    }
    case 35:
        return Str(DS, "Consumable");
    case 37:
        return Str(DS, "ToFarm").isEmpty() ? QString() : QStringLiteral("To - ") + Str(DS, "ToFarm");
    case 38:
        return Str(DS, "ToFarm").isEmpty() ? Str(DS, "Comments") : QStringLiteral("To - ") + Str(DS, "ToFarm");
    case 39:
        return SysUtils::Format(QStringLiteral("Mob-%s Total"), LSSettings::PaddockWord());
    case 40:
        return Str(DS, "FromPdk").isEmpty()
                   ? QString()
                   : SysUtils::Format(QStringLiteral("Joined from %s"), Str(DS, "splitfrommobcode"));
    case 41:
        return QStringLiteral("Group Name Change");
    case 43:
        return QStringLiteral("<< Tally Problem >>");
    case 45:
        return DS->FieldByName(QStringLiteral("IsCrutching"))->AsBoolean() ? QStringLiteral("Crutching Event")
                                                                           : QStringLiteral("Shearing Event");
    default:
        return Str(DS, "Comments");
    }
}

// Applied to grid lines after the report row has been written, so the report table keeps single
// ampersands: "A&B" becomes "A&&B" in the grid alone.
QString Doubled(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString Currency(double Value)
{
    return SysUtils::Format(QStringLiteral("%m"), Value);
}

// The dataset's filter text for the kind (the caller's dates, edited-only, real mobs, the kind's own rows).
QString KindFilter(int RecsID, TDataSet *DS, const QString &Filter, const TDiaryOptions &Options)
{
    QString text = Filter;
    if (Options.EditedOnly)
        text += QStringLiteral(" AND (Edited = True)");
    // The brackets close around the caller's text before the kind's own conditions are joined on,
    // so those apply to the whole of it even when it contains an OR.
    if (!text.isEmpty())
        text = QLatin1Char('(') + text + QStringLiteral(") ");
    QStringList more;
    if (Has(DS, "PdkID"))
        more << QStringLiteral(" (MobID <> -99)");
    // Column checks like this one need the dataset open, which is why ListDiaryRecords opens it
    // unfiltered before building the filter. A condition on a column the kind lacks would not be
    // valid for it.
    if (RecsID == 44 && Options.HideActivityAttributes && Has(DS, "LSActivity"))
        more << QStringLiteral("(LSActivity = False)");
    if (RecsID == 48)
        more << QStringLiteral(" (Tally > 0)");
    for (const QString &m : more)
        text += (text.isEmpty() ? QString() : QStringLiteral(" AND ")) + m;
    return text;
}

} // namespace

// Ids outside 0 to 55 count as visible. The range test must come first, since a negative id cast
// to size_t would become a huge index.
bool IsHidden(const THiddenKinds &Hidden, int RecsID)
{
    return RecsID >= 0 && RecsID < 56 && Hidden.test(static_cast<size_t>(RecsID));
}

// Inserts the line before the first one whose key is not smaller, or before the first line with no
// mob text, and returns the index it took. With keys 10, 20, 30, a new 20 goes to index 1, ahead
// of the older 20. The scan is linear for a reason: lines of kinds without Sequence have their key
// reset to 0 after placing, so the stored keys may run 10, 0, 30 and a binary search could go
// astray.
size_t TDiaryLines::Place(const TDiaryLine &Line)
{
    size_t at = 0;
    while (at < FLines.size() && !FLines[at].MobText.isEmpty() && FLines[at].SortKey < Line.SortKey)
        ++at;
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), Line);
    return at;
}

// Numbers runs of neighbouring lines with the same job, so jobs 7, 7, 9, 7 get bands 0, 0, 1, 2.
// Call it after the last Place, because Place neither sets a band nor renumbers the lines it
// shifts.
void TDiaryLines::BandByJob()
{
    int band = -1;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i == 0 || FLines[i].JobNo != FLines[i - 1].JobNo)
            ++band;
        FLines[i].Band = band;
    }
}

// Writes the date as text in the current short date format, so whatever evaluates the filter must
// read dates in that same format. With dd/mm/yyyy, 5 March 2021 gives TheDate='05/03/2021'.
QString DateFilter(TDateTime Date)
{
    return QStringLiteral("TheDate='") + SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat, Date) +
           QLatin1Char('\'');
}

// Returns true when at least one record passed every test, even if both Grid and Output are null.
// Either target may be null independently of the other. Lines are added to what the grid already
// holds, so a caller can list several kinds into one grid; clearing it and banding by job are left
// to the caller.
bool ListDiaryRecords(const QString &Kind, const QString &Filter, const THiddenKinds &Hidden,
                      const TDiaryOptions &Options, const QStringList &MobFilter, TDiaryLines *Grid, TDataSet *Output)
{
    const int kindID = dbRecs::GetRecsIDForTableName(Kind);
    if (Options.ApplyActivityFilter && IsHidden(Hidden, kindID))
        return false;
    TLSData *module = LSDataModule::GetLSData();
    TDataSet *ds = module->FindDataset(Kind);
    if (!ds) {
        VekMessage::ShowMessageBox(QString(), QString(),
                                   QStringLiteral("No dataset found") + QStringLiteral(" (") + Kind + QLatin1Char(')'),
                                   VekMessage::mkWarning, VekMessage::taCenter);
        return false;
    }
    const int recsID = dbRecs::GetRecsIDForTableName(ds->Name());
    if (!ListRefresh::IsListUpToDate(static_cast<unsigned char>(recsID), ListRefresh::ckLSDiary)) {
        ds->Close();
        ListRefresh::MarkListUpToDate(static_cast<unsigned char>(recsID), ListRefresh::ckLSDiary);
    }
    // Screens may have left their own SQL in this query. Without putting the design SQL back
    // before the open below, the listing would show whatever selection was used last.
    module->RestoreDesignSQL(ds->Name());

    // The filter names columns only some kinds have: read them from the open dataset first.
    ds->Close();
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    ds->Open();
    // No record of a kind that does not keep the edited mark was edited.
    if (Options.EditedOnly && !Has(ds, "Edited"))
        return false;
    const QString filter = KindFilter(recsID, ds, Filter, Options);
    ds->SetFilter(filter);
    ds->SetFiltered(!filter.isEmpty());
    // Runs on each return from here on, including the empty one just below, and when an exception
    // passes through. It leaves the shared dataset open but unfiltered, so the next user doesn't
    // inherit this listing's conditions. Staying open matters to the grid lines, which keep a
    // pointer to the dataset and a bookmark in it.
    struct TClearFilter {
        TDataSet *DS;
        ~TClearFilter()
        {
            DS->SetFiltered(false);
            DS->SetFilter(QString());
        }
    } clearFilter{ds};
    if (ds->IsEmpty())
        return false;

    assert(Has(ds, "Farm") && Has(ds, "Pdk") && Has(ds, "TheDate"));
    const TKindSetup setup = SetupFor(recsID);
    TField *numberField = ds->FindField(QLatin1String(setup.Number));
    if (!numberField && (recsID == 34 || recsID == 44))
        numberField = ds->FindField(QStringLiteral("Tally"));
    TField *rateField = ds->FindField(QLatin1String(setup.Rate));
    TField *costField = ds->FindField(QLatin1String(setup.Cost));
    TField *totalField = ds->FindField(QStringLiteral("TotCost"));
    TField *jobField = ds->FindField(QStringLiteral("JobNo"));
    TField *seqField = ds->FindField(QStringLiteral("Sequence"));
    const bool estDeaths = ProgramOptions::Flags().LSEstDeaths && !LSSettings::IsQuvoClient();
    const QString unitText = QString();
    // Remembers the last job's answer so that consecutive records of one job cost a single notes
    // lookup: jobs 5, 5, 8 ask twice. Job 0 at the start matches the initial value and counts as
    // having no notes.
    int lastJob = 0;
    bool lastJobHasNotes = false;
    bool listed = false;

    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString pdk = Str(ds, "Pdk"), farm = Str(ds, "Farm");
        // Records in the yards, under either spelling, and those of kind 42 pass whatever farms
        // are selected.
        if (Options.ApplyFarmFilter && pdk != QLatin1String("Yards") && pdk != QLatin1String("*Yards*") &&
            recsID != 42 && !FarmFilterServices::IsFarmIncluded(farm))
            continue;
        // An empty mob list means no restriction, not no mobs. A kind 40 record also passes when
        // the mob it was split from is in the list, so it shows up under both mobs.
        if (Options.ApplyMobFilter && !MobFilter.isEmpty() && !MobFilter.contains(Str(ds, "MobID")) &&
            !(recsID == 40 && MobFilter.contains(Str(ds, "SplitFromMobID"))))
            continue;
        // Kind 39 is listed solely when current totals are wanted and the record is marked
        // current. Testing the kind first also keeps Current from being read on kinds that may
        // lack it.
        if (recsID == 39 && !(Options.ShowCurrent && ds->FieldByName(QStringLiteral("Current"))->AsBoolean()))
            continue;

        TDiaryLine line;
        line.Dataset = ds;
        line.Bookmark = ds->GetBookmark();
        line.RecsID = recsID;
        line.Income = setup.Income;
        const double number = numberField && !numberField->IsNull() ? numberField->AsFloat() : 0;
        line.Icon = setup.Icon;
        // A null number was read as 0 above, so it keeps the kind's normal icon.
        if ((recsID == 28 || recsID == 32) && number < 0)
            line.Icon = recsID == 28 ? 14 : 15;
        // Activity 1175 gets icon 26 when estimated deaths are on, which estDeaths rules out for a
        // Quvo client; activity 1185 gets 27 for a Quvo client. Anything else gets 2.
        if (recsID == 33) {
            const int activity = ds->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
            line.Icon = activity == 1175 && estDeaths ? 26 : activity == 1185 && LSSettings::IsQuvoClient() ? 27 : 2;
        }
        line.JobNo = jobField ? jobField->AsInteger() : 0;
        if (jobField) {
            if (line.JobNo != lastJob) {
                lastJob = line.JobNo;
                lastJobHasNotes = PadGlobals::JobNotesExist(line.JobNo);
            }
            // An offset of 100 marks an icon as having job notes, so 8 becomes 108. This must
            // follow the icon choices above, which assign the icon outright and would wipe out the
            // offset.
            if (lastJobHasNotes && recsID != 39 && line.Icon > 0)
                line.Icon += 100;
        }
        const int sequence = seqField ? seqField->AsInteger() : 0;
        // A positive Sequence decides the place in the grid; otherwise the job number does.
        // Sequence 3 on job 512 gives key 3, while Sequence 0 gives 512.
        line.SortKey = sequence > 0 ? sequence : line.JobNo;
        const int storedKey = seqField ? line.SortKey : 0;

        // The group is cut to 19 characters for the line's text; the report row further down takes
        // the full group.
        const QString code = Str(ds, "MobCode"), group = SysUtils::LeftChars(Str(ds, "Group"), 19);
        if (Options.ShowDescriptions && Options.ShowCodes)
            line.MobText = code + QStringLiteral(": ") + group;
        else if (Options.ShowDescriptions)
            line.MobText = group;
        else
            line.MobText = code;
        line.NumberText = numberField ? numberField->AsString() : QString();
        const QString unit = Options.ShowUnit ? QStringLiteral(" ") + Str(ds, "Unit") : unitText;
        // Rates of kinds 27 and 29 are percentages and take no unit: 87.5 shows as "87.5%". Kinds
        // 23 and 35 round to one decimal and also go without a unit, even when ShowUnit is set.
        if (rateField) {
            const double rate = rateField->AsFloat();
            if (recsID == 31)
                line.RateText = SysUtils::FormatFloat(QStringLiteral("#########0.##"), rate) + unit;
            else if (recsID == 27 || recsID == 29)
                line.RateText = SysUtils::FormatFloat(QStringLiteral("#########0.##"), rate) + QLatin1Char('%');
            else if (recsID == 23 || recsID == 35)
                line.RateText = SysUtils::FormatFloat(QStringLiteral("#########0.#"), rate);
            else
                line.RateText = rateField->AsString() + unit;
        }
        // For these kinds the cost is worked out from the total, not read from the cost column: a
        // total of 150 over a number of 60 gives 2.50. A number of zero or less, or a null one,
        // leaves the cost blank and avoids dividing by zero.
        if (recsID == 23 || recsID == 35 || recsID == 45) {
            if (totalField && !totalField->IsNull() && numberField && number > 0)
                line.CostText = Currency(totalField->AsFloat() / number);
        } else if (costField && !costField->IsNull()) {
            line.CostText = Currency(costField->AsFloat());
        }
        if (totalField && !totalField->IsNull())
            line.TotalText = Currency(totalField->AsFloat());
        line.ItemText = ItemText(recsID, ds, number, numberField != nullptr, Options.ShowMoveTimes);
        line.TheDate = ds->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        // A blank paddock is named as unknown for kind 24 and becomes 16 spaces for the rest.
        // Otherwise the first three letters of the farm follow: "Creek" on "Northside" gives
        // "Creek (Nor)".
        if (pdk.trimmed().isEmpty())
            line.PdkText = recsID == 24 ? QStringLiteral("Unknown ") + LSSettings::PaddockWord() : QString(16, u' ');
        else
            line.PdkText = farm.trimmed().isEmpty() ? pdk : pdk + QStringLiteral(" (") + farm.left(3) + u')';

        // The row is written before the grid changes below, so it gets costs even when ShowCosts
        // is off.
        if (Output) {
            Output->Append();
            // Skips columns the output table doesn't have, so the table may hold fewer fields than
            // are set here.
            const auto set = [Output](const char *Name, const QVariant &Value) {
                if (TField *f = Output->FindField(QLatin1String(Name)))
                    f->SetValue(Value);
            };
            set("ClientID", Has(ds, "ClientID") ? ds->FieldByName(QStringLiteral("ClientID"))->AsInteger()
                                                : AppContext::CurrentClientID);
            set("SANID", Has(ds, "SANID") ? ds->FieldByName(QStringLiteral("SANID"))->AsInteger() : 0);
            set("Mob", code);
            set("CatID", ds->FindField(QStringLiteral("CatID")) ? ds->FieldByName(QStringLiteral("CatID"))->AsVariant()
                                                                : QVariant());
            set("SubCatID", Str(ds, "SubCatID"));
            set("Group", Str(ds, "Group"));
            set("Number", numberField && !numberField->IsNull() ? QVariant(number) : QVariant());
            set("Farm", farm);
            set("Pdk", pdk);
            set("TheDate", line.TheDate);
            set("JobNo", line.JobNo);
            set("Activity", dbRecs::GetDisplayNameForRecsID(recsID));
            set("Item", line.ItemText);
            set("RateHd", line.RateText);
            set("Cost", line.CostText);
            set("TotCost", line.TotalText);
            if (jobField) {
                QString notes;
                PadGlobals::GetJobNotesText(line.JobNo, notes);
                set("Notes", notes);
            }
            Output->Post();
        }
        // The line must be complete by now, since Place stores a copy. The index it returns is
        // valid until the next insertion, so it is used at once to overwrite the key.
        if (Grid) {
            line.MobText = Doubled(line.MobText);
            line.PdkText = Doubled(line.PdkText);
            line.ItemText = Doubled(line.ItemText);
            if (!Options.ShowCosts)
                line.CostText.clear(), line.TotalText.clear();
            // A kind without Sequence is placed by its job number but keeps key 0.
            Grid->Lines()[Grid->Place(line)].SortKey = storedKey;
        }
        listed = true;
    }
    return listed;
}

// Refills LaDiaryReport from the kinds in LADiary. With OneDateOnly the kinds are those marked on
// that date's row; otherwise every boolean column is tried, whatever its value. Date serves to
// find the diary row alone, so the records themselves are limited by Filter, which the caller must
// make match the date.
void FillDiaryReportTable(bool OneDateOnly, const QString &Filter, const THiddenKinds &Hidden, TDateTime Date,
                          bool ApplyActivityFilter, bool ApplyFarmFilter, bool ApplyMobFilter,
                          const QStringList &MobFilter)
{
    TovTable report;
    report.SetDatabaseName(dbUtil::CurrentWorkAlias);
    report.SetTableName(QStringLiteral("LaDiaryReport"));
    TDataSet *diary = LSDataModule::GetLSData()->Table(QStringLiteral("LADiary"));
    diary->Close();
    diary->Open();
    Global::BeginBusyCursor();
    // Restores the cursor on the early return below as well as at the end or on an exception.
    struct TEndBusy {
        ~TEndBusy() { Global::EndBusyCursor(); }
    } endBusy;
    // The cast drops the time of day, so 45000.75 looks for 45000. A date without a diary row
    // returns before the delete, leaving the report's earlier rows in place.
    if (OneDateOnly && !diary->Locate(QStringLiteral("TheDate"), QVariant(static_cast<double>(static_cast<int>(Date)))))
        return;
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LaDiaryReport"));
    report.Open();
    TDiaryOptions options;
    options.ShowUnit = true;
    options.ApplyActivityFilter = ApplyActivityFilter;
    options.ApplyFarmFilter = ApplyFarmFilter;
    options.ApplyMobFilter = ApplyMobFilter;
    options.ShowCodes = options.ShowDescriptions = options.ShowCosts = true;
    for (int i = 0; i < diary->Fields().Count(); ++i) {
        TField *f = diary->Field(i);
        if (f->DataType() != ftBoolean)
            continue;
        if (OneDateOnly && !f->AsBoolean())
            continue;
        // The boolean column's name doubles as the dataset name. One that has no dataset in the
        // module brings up the warning message, and the loop goes on with the next column.
        ListDiaryRecords(f->FieldName(), Filter, Hidden, options, MobFilter, nullptr, &report);
    }
    report.Close();
}

// Takes the text before the first "recs" of the lowercased name, so "SaleRecs" gives "sale";
// lowercasing first lets the search and the comparisons ignore case. The transfer columns change
// label with the cattle-station and Quvo modes, so labels should not be kept across a client
// switch. An empty result means the kind has no label.
QString KindLabel(const QString &Column)
{
    const QString name = Column.toLower().section(QStringLiteral("recs"), 0, 0);
    const bool station = LSSettings::IsCattleStation(), quvo = LSSettings::IsQuvoClient();
    if (name == QLatin1String("quvogrpsales"))
        return quvo || !station ? QStringLiteral("Grp Sales") : QStringLiteral("TrnOut");
    if (name == QLatin1String("trn") && station)
        return quvo ? QStringLiteral("Grp Purchases") : QStringLiteral("TrnIn");
    if (name == QLatin1String("groupnamechange"))
        return QStringLiteral("Group Name Change");
    if (name == QLatin1String("srreclass"))
        return QStringLiteral("Reclass");
    if (name == QLatin1String("lserror") || name == QLatin1String("pdk"))
        return QString();
    return name;
}

// Joins the labels in column order, leaving out hidden kinds. An empty result tells DiaryDateNodes
// to drop the day.
QString DateKindsText(const QStringList &MarkedColumns, const THiddenKinds &Hidden)
{
    QString text;
    for (const QString &column : MarkedColumns) {
        if (column.compare(QLatin1String("pdkrecs"), Qt::CaseInsensitive) == 0 ||
            IsHidden(Hidden, dbRecs::GetRecsIDForTableName(column)))
            continue;
        // Tally problems show as a star at the front instead of a label. The star alone makes the
        // text non-empty, so a day with nothing else to show still gets its node.
        if (column.compare(QLatin1String("lserrorrecs"), Qt::CaseInsensitive) == 0) {
            text.prepend(QStringLiteral("*  "));
            continue;
        }
        const QString label = KindLabel(column);
        if (!text.isEmpty())
            text += u',';
        text += label;
    }
    return text;
}

// Returns the year's nodes newest first, each month heading followed by its days. A heading is
// added before it is known whether any of its days will show, and is taken off again if none did.
std::vector<TDiaryDateNode> DiaryDateNodes(int Year, const THiddenKinds &Hidden)
{
    std::vector<TDiaryDateNode> nodes;
    // The upper bound is the first day of the next year, exclusive, so entries with a time of day
    // on 31 December are included.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM LA_Diary WHERE TheDate >= %1 AND TheDate < %2 ORDER BY TheDate DESC")
            .arg(SysUtils::EncodeDate(Year, 1, 1))
            .arg(SysUtils::EncodeDate(Year + 1, 1, 1)),
        dbUtil::ooReRaise);
    int lastMonth = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const TDateTime date = std::floor(q->FieldByName(QStringLiteral("TheDate"))->AsFloat());
        int y = 0, m = 0, d = 0;
        SysUtils::DecodeDate(date, y, m, d);
        // Comparing the month number alone is enough because the query covers a single year; 0
        // matches no month, so the first row starts a heading.
        if (m != lastMonth) {
            // A heading still at the end of the list had no visible days, so it goes before the
            // next one is added.
            if (!nodes.empty() && nodes.back().Month)
                nodes.pop_back();
            nodes.push_back(
                {true, SysUtils::FormatDateTime(QStringLiteral("mmmm"), date), SysUtils::EncodeDate(y, m, 1)});
            lastMonth = m;
        }
        QStringList marked;
        for (int i = 0; i < q->Fields().Count(); ++i)
            if (q->Field(i)->DataType() == ftBoolean && q->Field(i)->AsBoolean())
                marked << q->Field(i)->FieldName();
        const QString text = DateKindsText(marked, Hidden);
        if (!text.isEmpty())
            nodes.push_back(
                {false, SysUtils::FormatDateTime(QStringLiteral("d-ddd"), date) + QStringLiteral("   (") + text + u')',
                 date});
    }
    // The loop removes an empty heading when the following month starts, which leaves the last
    // month to be checked here.
    if (!nodes.empty() && nodes.back().Month)
        nodes.pop_back();
    return nodes;
}

// Moves by whole years in months, keeping month and day where the target year has them. 29
// February 2020 to 2021 moves 12 months and lands on 28 February.
TDateTime DateInYear(TDateTime Date, int Year)
{
    return SysUtils::IncMonth(Date, 12 * (Year - SysUtils::YearOf(Date)));
}

} // namespace LSDiaryLines
