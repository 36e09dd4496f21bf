/*
 * Works out the daily gain of chosen animals and projects it to a target weight or date, with the
 * work table SA_DLWG carrying the data between the steps. The table must be created first;
 * Calculate then fills it batch by batch and runs Project over the whole of it, ReportSQL gives
 * the statement that reads it, and DropWorkTable removes it. Animals and weighings come from the
 * current data alias, results go to the work alias. Calculate, ReportSQL and Title should get the
 * same options, since each chooses by them.
 */
#include "vek/traits/LiveweightGain.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace LiveweightGain {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// At most two decimals, without trailing zeros: 2.5 gives "2.5" and 0.456 gives "0.46".
// SaveOptions stores its weights through this, so finer digits are gone at the next load.
QString NumberText(double Value)
{
    return SysUtils::FormatFloat(S("#########0.##"), Value);
}

QString AliasFile(Global::TVekAlias Alias, const QString &Name)
{
    QString file = Global::GetAliasPath(Alias);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(Name);
    return dbUtil::QuoteSQLString(file);
}

constexpr int kLocation = 3;

} // namespace

TOptions LoadOptions()
{
    using namespace ConfigFiler;
    const double today = double(SysUtils::Date());
    int year = 0, month = 0, day = 0;
    SysUtils::DecodeDate(SysUtils::Date(), year, month, day);
    TOptions o;
    o.ReportType = GetConfigInteger(kLocation, S("SA_DLWG_RptType"), 0);
    if (o.ReportType < 0 || o.ReportType > rtGainPerAnimal)
        o.ReportType = rtDaysToWeight;
    o.TargetWeight = Global::SafeStrToFloat(GetConfigString(kLocation, S("SA_DLWG_TWgt"), S("0.00")), 0);
    // Dates are stored as whole day numbers without a time of day. With nothing stored the target
    // is today and the range runs from 1 January of this year to today.
    o.TargetDate = TDateTime(GetConfigInteger(kLocation, S("SA_DLWG_TDate"), int(today)));
    o.Calculate = GetConfigBoolean(kLocation, S("SA_DLWG_Calc"), true);
    o.CalcType = GetConfigInteger(kLocation, S("SA_DLWG_CalcType"), 0);
    if (o.CalcType < 0 || o.CalcType > ctLastTwo)
        o.CalcType = ctAllRecords;
    o.CalcFrom = TDateTime(GetConfigInteger(kLocation, S("SA_DLWG_CalcFrom"), int(double(SysUtils::EncodeDate(year, 1, 1)))));
    o.CalcTo = TDateTime(GetConfigInteger(kLocation, S("SA_DLWG_CalcTo"), int(today)));
    o.DefaultGain = Global::SafeStrToFloat(GetConfigString(kLocation, S("SA_DLWG_DefWgt"), S("0.00")), 0);
    o.SortBy = GetConfigInteger(kLocation, S("SA_DLWG_SortBy"), 0);
    if (o.SortBy < 0 || o.SortBy > sbReportValue)
        o.SortBy = sbVisualID;
    return o;
}

void SaveOptions(const TOptions &O)
{
    using namespace ConfigFiler;
    const int today = int(double(SysUtils::Date()));
    // A date that was never set (0) is stored as today, so that a later load does not bring back
    // day 0.
    const auto day = [today](TDateTime D) { return double(D) > 0 ? int(double(D)) : today; };
    SetConfigInteger(kLocation, S("SA_DLWG_RptType"), O.ReportType);
    SetConfigString(kLocation, S("SA_DLWG_TWgt"), NumberText(O.TargetWeight));
    SetConfigInteger(kLocation, S("SA_DLWG_TDate"), day(O.TargetDate));
    SetConfigBoolean(kLocation, S("SA_DLWG_Calc"), O.Calculate);
    SetConfigInteger(kLocation, S("SA_DLWG_CalcType"), O.CalcType);
    SetConfigInteger(kLocation, S("SA_DLWG_CalcFrom"), day(O.CalcFrom));
    SetConfigInteger(kLocation, S("SA_DLWG_CalcTo"), day(O.CalcTo));
    SetConfigString(kLocation, S("SA_DLWG_DefWgt"), NumberText(O.DefaultGain));
    SetConfigInteger(kLocation, S("SA_DLWG_SortBy"), O.SortBy);
}

// Cleaning up must not fail the caller, so errors are swallowed. The table may then still exist,
// which CreateWorkTable allows for by dropping it first.
void DropWorkTable()
{
    // Dropping a table also clears its rows of the file's catalog: one commit for all of it.
    try {
        dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(),
                                 [] { dbUtil::ExecWorkSQLNoError(S("Drop Table [SA_DLWG] ")); });
    } catch (...) {
    }
}

bool CreateWorkTable()
{
    try {
        // The table, its index and their catalog rows (one per column) in one commit rather than one each.
        dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [] {
            dbUtil::ExecWorkSQLNoError(S("Drop Table [SA_DLWG] "));
            dbUtil::ExecWorkSQL(S("Create Table [SA_DLWG] ([AnimalID] Int, [VisualID] VarChar(30), [StartWeight] Float, "
                                  "[StartDate] DateTime, [EndWeight] Float, [EndDate] DateTime, [DLWG] Float, "
                                  "[DaysToTarget] Int, [TargetDate] DateTime, [ExpWeight] Float)"));
            // Each animal's row is updated on its own.
            dbUtil::ExecWorkSQL(S("Create Index [AnimalID] On [SA_DLWG] ([AnimalID])"));
        });
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), S("CreateDLWGWorkTable()"));
        return false;
    }
}

namespace {

// Sets both the number of placeholders in the prepared statements and the size of the lists
// IDBatches makes. The two have to agree, as Run throws on a longer batch.
constexpr int kBatchSize = 50;

// "(:I0, :I1, ...)" for a batch of kBatchSize: every batch runs the same prepared statements.
QString IDParameters()
{
    QStringList names;
    for (int i = 0; i < kBatchSize; ++i)
        names << S(":I") + QString::number(i);
    return S("(") + names.join(S(", ")) + S(")");
}

// The batches' statements, prepared once for all of them: the animals, their weighings, and each animal's row
// written whole with its gain. A batch of fewer animals repeats its last ID, which leaves the IN list's set as it is.
class TBatchCalculator {
public:
    TBatchCalculator(const TOptions &O) : FOptions(O)
    {
        const QString ids = IDParameters();
        FAnimals.SetDatabaseName(dbUtil::CurrentDataAlias);
        FAnimals.SetSQL(S("SELECT AnimalID, VisualID FROM SA_AllAnimals WHERE AnimalID IN ") + ids);
        FAnimals.Prepare();
        FInsert.SetDatabaseName(dbUtil::CurrentWorkAlias);
        FInsert.SetSQL(S("INSERT INTO SA_DLWG (AnimalID, VisualID, DLWG, StartWeight, StartDate, EndWeight, EndDate) "
                         "VALUES (:A, :V, :G, :SW, :SD, :EW, :ED)"));
        FInsert.Prepare();
        FWeighings.SetDatabaseName(dbUtil::CurrentDataAlias);
        // This text and the reader picked in Run both hang on LastTwo(), because the two queries
        // return different columns. The order matters here: ReadLastTwo needs an animal's days
        // next to each other, newest first.
        if (LastTwo()) {
            FWeighings.SetSQL(
                S("SELECT SA_AllAnimals.VisualID, SA_WeightRecs.AnimalID, SA_WeightRecs.TheDate, MAX(sa_weightrecs.Weight) "
                  "AS Weight FROM SA_WeightRecs INNER JOIN SA_AllAnimals ON SA_WeightRecs.AnimalID = "
                  "SA_AllAnimals.AnimalID WHERE (SA_WeightRecs.AnimalID in ") +
                ids +
                S(") GROUP BY SA_AllAnimals.VisualID, SA_WeightRecs.AnimalID, SA_WeightRecs.TheDate ORDER BY "
                  "SA_AllAnimals.VisualID DESC, SA_WeightRecs.AnimalID DESC , SA_WeightRecs.TheDate DESC"));
        } else {
            // The weighings alone, grouped by animal.
            QString sql = S("SELECT SA_WeightRecs.AnimalID, Min(SA_WeightRecs.TheDate) AS StartDate, "
                            "Min(SA_WeightRecs.Weight) AS StartWeight, Max(SA_WeightRecs.TheDate) AS EndDate, "
                            "Max(SA_WeightRecs.Weight) AS EndWeight FROM SA_WeightRecs WHERE (SA_WeightRecs.AnimalID in ") +
                          ids + S(") GROUP BY SA_WeightRecs.AnimalID");
            // Without Calculate the weighings are still read, over all dates: Project replaces the
            // gain by the default, but EndWeight and EndDate are what the projection starts from.
            if (O.Calculate && O.CalcType == ctDateRange)
                dbUtil::InsertSQLWhere(sql, S("((SA_WeightRecs.TheDate >= ") + dbUtil::DateToSQL(O.CalcFrom) +
                                                S(") AND (SA_WeightRecs.TheDate <= ") + dbUtil::DateToSQL(O.CalcTo) +
                                                S("))"));
            FWeighings.SetSQL(sql);
        }
        FWeighings.Prepare();
        // The parameters stay while the statements' texts do: found by name once, not for every row.
        for (int i = 0; i < kBatchSize; ++i) {
            FAnimalIDs.push_back(&FAnimals.ParamByName(S("I") + QString::number(i)));
            FWeighingIDs.push_back(&FWeighings.ParamByName(S("I") + QString::number(i)));
        }
        // Run relies on this order by index: 0 animal, 1 Visual ID, 2 gain, 3 and 4 start weight
        // and date, 5 and 6 end weight and date. Its loop that clears 2 to 6 depends on it too.
        for (const char *name : {"A", "V", "G", "SW", "SD", "EW", "ED"})
            FInsertParams.push_back(&FInsert.ParamByName(S(name)));
    }

    void Run(const QString &IDs)
    {
        // An empty text would split into one blank entry and be looked up as animal 0.
        if (IDs.isEmpty())
            return;
        const QStringList ids = IDs.split(u',');
        if (ids.size() > kBatchSize)
            throw Exception(S("A batch of more than %1 animals").arg(kBatchSize));
        // With the IDs 7,9,12 the parameters I0 and I1 get 7 and 9, and I2 to I49 all get 12, so
        // no placeholder keeps a value from the batch before.
        for (int i = 0; i < kBatchSize; ++i) {
            const int id = ids[std::min<qsizetype>(i, ids.size() - 1)].toInt();
            FAnimalIDs[i]->SetAsInteger(id);
            FWeighingIDs[i]->SetAsInteger(id);
        }
        FGains.clear();
        FWeighings.Open();
        if (LastTwo())
            ReadLastTwo();
        else
            ReadFirstAndLast();
        FWeighings.Close();
        // Every chosen animal gets its row; one never weighed keeps its gain and weighings empty.
        FAnimals.Open();
        TField *animal = FAnimals.FieldByName(S("AnimalID"));
        TField *visual = FAnimals.FieldByName(S("VisualID"));
        for (; !FAnimals.Eof(); FAnimals.Next()) {
            const int id = animal->AsInteger();
            FInsertParams[0]->SetAsInteger(id);
            if (visual->IsNull())
                FInsertParams[1]->Clear();
            else
                FInsertParams[1]->SetAsString(visual->AsString());
            const auto gain = FGains.constFind(id);
            // Project later replaces the null gain by the default, but with no end weight and date
            // the projected columns stay null.
            if (gain == FGains.constEnd()) {
                for (int p = 2; p < 7; ++p)
                    FInsertParams[p]->Clear();
            } else {
                FInsertParams[2]->SetAsFloat(gain->Gain);
                FInsertParams[3]->SetAsFloat(gain->StartWeight);
                Date(*FInsertParams[4], gain->StartDate);
                FInsertParams[5]->SetAsFloat(gain->EndWeight);
                Date(*FInsertParams[6], gain->EndDate);
            }
            FInsert.ExecSQL();
        }
        FAnimals.Close();
    }

private:
    // Both readers fill this by position, so the order of the members must not change without
    // them.
    struct TGain {
        double Gain, StartWeight;
        TDateTime StartDate;
        double EndWeight;
        TDateTime EndDate;
    };

    bool LastTwo() const { return FOptions.Calculate && FOptions.CalcType == ctLastTwo; }

    // Newest first per animal: the gain between its last two days of weighing (the heaviest of a day).
    void ReadLastTwo()
    {
        TField *animal = FWeighings.FieldByName(S("AnimalID"));
        TField *theDate = FWeighings.FieldByName(S("TheDate"));
        TField *theWeight = FWeighings.FieldByName(S("Weight"));
        // The outer loop has no Next of its own: the inner one moves on until the animal changes,
        // testing for the end first because the last animal has no row after it.
        while (!FWeighings.Eof()) {
            const int id = animal->AsInteger();
            int count = 0;
            bool computed = false;
            double gain = 0, startWeight = 0, endWeight = 0;
            TDateTime startDate = 0, endDate = 0;
            for (; !FWeighings.Eof() && animal->AsInteger() == id; FWeighings.Next()) {
                ++count;
                const TDateTime date = TDateTime(std::floor(double(theDate->AsDateTime())));
                const double weight = theWeight->AsFloat();
                // Example: 412 on 12 March and 403 on 2 March give 9 / 10 = 0.9 a day; older rows
                // are just passed over. With a single weighing the default gain is taken, and the
                // start date stays 0, which Date() writes as null.
                if (count == 1) {
                    endDate = date;
                    endWeight = weight;
                } else if (count == 2) {
                    startDate = date;
                    startWeight = weight;
                    gain = Global::SafeDivide(endWeight - startWeight, double(endDate) - double(startDate));
                    computed = true;
                }
            }
            FGains.insert(id, {computed ? gain : FOptions.DefaultGain, startWeight, startDate, endWeight, endDate});
        }
    }

    // The gain over the days between the first and last weighing, the default gain when they share a day.
    void ReadFirstAndLast()
    {
        TField *animal = FWeighings.FieldByName(S("AnimalID"));
        TField *startDate = FWeighings.FieldByName(S("StartDate"));
        TField *startWeight = FWeighings.FieldByName(S("StartWeight"));
        TField *endDate = FWeighings.FieldByName(S("EndDate"));
        TField *endWeight = FWeighings.FieldByName(S("EndWeight"));
        for (; !FWeighings.Eof(); FWeighings.Next()) {
            const double days = double(endDate->AsDateTime()) - double(startDate->AsDateTime());
            // The query gives one row per animal, so there is nothing to group here. An animal
            // weighed once has equal dates, and the test keeps its 0 days out of the division.
            const double gain = days > 0 ? (endWeight->AsFloat() - startWeight->AsFloat()) / days : FOptions.DefaultGain;
            FGains.insert(animal->AsInteger(), {gain, startWeight->AsFloat(), startDate->AsDateTime(),
                                                endWeight->AsFloat(), endDate->AsDateTime()});
        }
    }

    static void Date(TParam &Param, TDateTime D)
    {
        if (D > 0)
            Param.SetAsDateTime(D);
        else
            Param.Clear();
    }

    const TOptions FOptions;
    TovQuery FAnimals, FWeighings, FInsert;
    std::vector<TParam *> FAnimalIDs, FWeighingIDs, FInsertParams;
    QHash<int, TGain> FGains;
};

} // namespace

// 120 IDs give three texts of 50, 50 and 20 IDs; an empty list gives no batch at all. Duplicates
// are not removed.
QStringList IDBatches(const QList<int> &AnimalIDs)
{
    QStringList batches;
    for (qsizetype first = 0; first < AnimalIDs.size(); first += kBatchSize) {
        QStringList batch;
        for (qsizetype i = first; i < std::min<qsizetype>(first + kBatchSize, AnimalIDs.size()); ++i)
            batch << QString::number(AnimalIDs[i]);
        batches << batch.join(u',');
    }
    return batches;
}

namespace {

// The default gain where none was found, then the days to the target weight or the weight at the target date.
void Project(const TOptions &O)
{
    // Without Calculate every row takes the default gain, whatever was computed. With it, a
    // computed gain of exactly 0 counts as none found and gets the default too.
    QString defaults = S("UPDATE SA_DLWG SET DLWG = ") + dbUtil::FloatToSQL(O.DefaultGain);
    if (O.Calculate)
        defaults += S(" WHERE IsNull(DLWG) OR (DLWG = 0)");
    dbUtil::ExecWorkSQL(defaults);
    if (O.ReportType == rtDaysToWeight) {
        // Example with target 500, end weight 450 and gain 0.8: 50 / 0.8 = 62.5, and Int(0.000001
        // - 62.5) is -63 because Int rounds down, so subtracting it gives the end date plus 63
        // days. A gain of 0 cannot be divided by and leaves the date null.
        const QString tw = dbUtil::FloatToSQL(O.TargetWeight);
        // The day the target is reached: the days it takes rounded up, so that on the target's date the animal
        // weighs the target (rounded down it would still be short of it). A whole number of days that division
        // leaves a hair above stays whole.
        dbUtil::ExecWorkSQL(S("UPDATE SA_DLWG ") + S("SET TargetDate = IIF((NOT IsNull(DLWG)) AND ") +
                            S("(DLWG <> 0), Int(EndDate) - Int(0.000001 - ((") + tw +
                            S(" - EndWeight) / DLWG)),NULL)"));
        dbUtil::ExecWorkSQL(S("UPDATE SA_DLWG SET DaysToTarget = Int(TargetDate - EndDate)"));
        // The target already lies behind: an animal of 520 gaining 1 a day would reach 500 at -20
        // days, so it gets 0 and no date. The same goes for one below the target that is losing
        // weight.
        dbUtil::ExecWorkSQL(S("UPDATE SA_DLWG SET DaysToTarget = 0, TargetDate = NULL WHERE ((EndWeight > ") + tw +
                            S(") AND (DLWG > 0)) OR ") + S("((EndWeight < ") + tw + S(") AND (DLWG < 0))"));
    } else {
        const QString td = dbUtil::DateToSQL(O.TargetDate);
        // Example: 400 at the end date, 30 days to go and a gain of 0.9 give 427. The
        // gain-per-animal report comes through here as well, though its sorting and title do not
        // use the result.
        dbUtil::ExecWorkSQL(S("UPDATE SA_DLWG ") + S("SET ExpWeight = EndWeight + ((") +
                            QString::number(int(double(O.TargetDate))) + S(" - EndDate) * DLWG)"));
        dbUtil::ExecWorkSQL(S("UPDATE SA_DLWG SET ExpWeight = 0 WHERE ((EndDate > ") + td + S(") AND (DLWG > 0)) OR ") +
                            S("((EndDate < ") + td + S(") AND (DLWG < 0))"));
    }
}

} // namespace

void Calculate(const QList<int> &AnimalIDs, const TOptions &O)
{
    // The work table's rows and their projection in one transaction: a statement of its own commits each time.
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        // The calculator and its statements are gone before the transaction ends. Project has to
        // wait for the last batch, because its updates cover the whole table at once.
        TBatchCalculator batches(O);
        for (const QString &batch : IDBatches(AnimalIDs))
            batches.Run(batch);
        Project(O);
    });
}

QString ReportSQL(const TOptions &O)
{
    // Equal values fall back to the Visual ID order. For the gain report the report value is the
    // gain itself, so both of those sort choices give the same list.
    QString key;
    if (O.SortBy == sbGain)
        key = S("DLWG DESC,");
    else if (O.SortBy == sbReportValue)
        key = O.ReportType == rtDaysToWeight   ? S("DaysToTarget DESC,")
              : O.ReportType == rtWeightAtDate ? S("ExpWeight DESC,")
                                               : S("DLWG DESC,");
    return S("Select * from SA_DLWG in ") + AliasFile(Global::TVekAlias::VEKWork, dbUtil::CurrentWorkAlias) +
           S(" Order by ") + key + S("VisualID ASC");
}

QString Title(const TOptions &O)
{
    QString title = O.ReportType == rtDaysToWeight
                        ? S("Days to reach target weight of : %1").arg(NumberText(O.TargetWeight) + Global::GetMassUnitShortName())
                    : O.ReportType == rtWeightAtDate
                        ? S("Expected weight at target date : %1").arg(SysUtils::FormatDateTime(S("ddd. d mmmm yyyy"), O.TargetDate))
                        : S("Daily Liveweight Gain values");
    // Without Calculate the bracketed part is left out, since the gain is then the default and not
    // taken from weighings.
    if (O.Calculate)
        title += S(" (") +
                 (O.CalcType == ctDateRange ? S("Weight Records from %1 to %2")
                                                  .arg(SysUtils::DateToStr(O.CalcFrom), SysUtils::DateToStr(O.CalcTo))
                  : O.CalcType == ctLastTwo ? S("Last calculated Daily Liveweight Gain")
                                            : S("All Weight Records")) +
                 S(")");
    return title;
}

} // namespace LiveweightGain
