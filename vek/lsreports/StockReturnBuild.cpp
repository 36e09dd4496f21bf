/*
 * Fills the work table StockReturn from the client's livestock records, either by stock-return
 * sub-category or by livestock sub-category. Each of the three Build functions at the end opens
 * InWorkTransaction, which empties the table and hands over one TWriter; the builder then writes
 * zero rows for the classes that must show, where its mode asks for them, and one row per accepted
 * source record. Data runs from a statement function through ForEachRow and TSource into a TValues
 * array, which gets its class, its figures and lastly its year key before it is inserted. The two
 * livestock builders share TLivestockBuild, whose flags and writer must be set before any of its
 * row methods run. Class rows and record rows meet only through equal keys, so YearKey and
 * ClassKeys have to be changed together.
 */
#include "vek/lsreports/StockReturnBuild.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"

#include <QHash>
#include <QSet>

#include <cmath>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace StockReturnBuild {

namespace {

// Both the delete and the prepared insert run against this database, so that the one transaction
// covers them.
const QString kWork = QStringLiteral("VekWorkLocal");

// The work table's columns, in the order of the insert's parameters.
enum TColumn : int {
    // These values index TValues and the insert's parameters alike. A new column goes before
    // kColumnCount and at the same place in Columns().
    cBusinessUnit, cClientID, cFarmID, cCategory, cCatID, cSex, cSubCategory, cSubCatID, cYearBorn, cReportOrder,
    cOpening, cClosing, cBirths, cSales, cPurchases, cTransfersIn, cTransfersOut, cRations, cDeaths, cRecoveries,
    cAgistments, cAgistmentsIn, cAgistmentsOut, cSplitsAndJoins, cReclassFrom, cReclassTo, cJobDate, kColumnCount
};

// Must list the names in exactly the order of TColumn. Binding goes by position, so a name out of
// place would not fail here but would put values under the wrong column.
const QStringList &Columns()
{
    static const QStringList columns{
        QStringLiteral("BusinessUnit"), QStringLiteral("ClientID"),      QStringLiteral("FarmID"),
        QStringLiteral("Category"),     QStringLiteral("CatID"),         QStringLiteral("Sex"),
        QStringLiteral("SubCategory"),  QStringLiteral("SubCatID"),      QStringLiteral("YearBorn"),
        QStringLiteral("ReportOrder"),  QStringLiteral("Opening"),       QStringLiteral("Closing"),
        QStringLiteral("Births"),       QStringLiteral("Sales"),         QStringLiteral("Purchases"),
        QStringLiteral("TransfersIn"),  QStringLiteral("TransfersOut"),  QStringLiteral("Rations"),
        QStringLiteral("Deaths"),       QStringLiteral("Recoveries"),    QStringLiteral("Agistments"),
        QStringLiteral("AgistmentsIn"), QStringLiteral("AgistmentsOut"), QStringLiteral("SplitsAndJoins"),
        QStringLiteral("ReclassFrom"),  QStringLiteral("ReclassTo"),     QStringLiteral("JobDate")};
    return columns;
}

// One row of the work table; a column a row does not set stays empty.
using TValues = std::array<QVariant, kColumnCount>;

// The one insert of a build, prepared once; its parameters follow the columns' order, so a row binds by position.
class TWriter {
public:
    TWriter()
    {
        FQuery.SetDatabaseName(kWork);
        QStringList params;
        for (const QString &c : Columns())
            params << QLatin1Char(':') + c;
        // Gives "INSERT INTO StockReturn (BusinessUnit, ClientID, ...) VALUES (:BusinessUnit,
        // :ClientID, ...)". Each name occurs once among the parameters, which keeps parameter c
        // equal to column c.
        FQuery.SetSQL(QStringLiteral("INSERT INTO StockReturn (") + Columns().join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    void Write(const TValues &Values)
    {
        TParams &params = FQuery.Params();
        // Every parameter is set on each write, the empty ones too; otherwise a column this row
        // leaves unset would repeat the value of the row before.
        for (int c = 0; c < kColumnCount; ++c)
            params[c].SetValue(Values[c]);
        FQuery.ExecSQL();
    }

private:
    TovQuery FQuery;
};

// A source statement's current row; each field is looked up by name once per statement, not once per row.
class TSource {
public:
    explicit TSource(TDataSet *Q) : FQ(Q) {}
    // A linear search is enough for the few fields a statement reads. The pointers belong to the
    // dataset, so a TSource must not outlive the query it was made for.
    TField *Field(const QString &Name)
    {
        for (const auto &[name, field] : FFields)
            if (name == Name)
                return field;
        TField *f = FQ->FindField(Name);
        // A name that is not found is stored as null as well, so a missing field is also searched
        // for once and the readers below treat it like a NULL value.
        FFields.emplace_back(Name, f);
        return f;
    }

private:
    TDataSet *FQ;
    std::vector<std::pair<QString, TField *>> FFields;
};

// A missing field or a NULL counts as 0, so figures can be added and compared without further
// checks. The price is that a misspelt field name shows up as zeros, not as an error.
double Num(TSource &Q, const QString &Field)
{
    TField *f = Q.Field(Field);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QString Text(TSource &Q, const QString &Field)
{
    TField *f = Q.Field(Field);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Date zero stands for a missing date; callers pass it on as it is.
TDateTime Date(TSource &Q, const QString &Field)
{
    TField *f = Q.Field(Field);
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
}

// Use gets the same TSource for each row, positioned on the current record, and may return early
// to skip it. It must copy out what it needs, since query and source are gone when this function
// returns.
void ForEachRow(const QString &SQL, const dbUtil::TBoundValues &Binds, const std::function<void(TSource &)> &Use)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, Binds);
    TSource source(q.get());
    for (q->First(); !q->Eof(); q->Next())
        Use(source);
}

// The number-change columns of one LS_MobStats row, by the rule of the statement that read it.
enum TActivityRule { arStandard, arConsolidated, arConsolidatedQuvo };

// Sorts one record's transfers into in or out and fills the movement columns; class, year key and
// job date stay with the caller. Under the rules other than arConsolidated, 10 transferred with
// activity 1174 gives out = 10, while any other activity or none gives in = 10.
void AddMovements(TValues &Row, TSource &Q, TActivityRule Rule)
{
    const double transfers = Num(Q, QStringLiteral("Transfers"));
    TField *activityField = Q.Field(QStringLiteral("ActivityID"));
    const bool activityNull = !activityField || activityField->IsNull();
    // The 0 is just a filler: each test below looks at activityNull first, because a record with
    // no activity counts as a transfer in.
    const int activity = activityNull ? 0 : activityField->AsInteger();
    double in = 0, out = 0;
    // This rule accepts negative transfers and keeps their sign: -5 with activity 1165 gives in =
    // -5, and with another activity out = -5. The branch below drops anything not above zero.
    if (Rule == arConsolidated) {
        // Outside the client-company mode a group transfer in (1165) is the only transfer in.
        if (transfers != 0 && !activityNull && activity != kGroupTransferIn)
            out = transfers;
        if (transfers != 0 && (activityNull || activity == kGroupTransferIn))
            in = transfers;
    } else {
        if (transfers > 0 && !activityNull && activity == kGroupTransferOut)
            out = transfers;
        if (transfers > 0 && (activityNull || activity != kGroupTransferOut))
            in = transfers;
    }
    double deaths = Num(Q, QStringLiteral("Deaths"));
    // Negative deaths are cut to 0 under this rule alone; the other two let them reduce the total.
    if (Rule == arConsolidatedQuvo && deaths < 0)
        deaths = 0;
    Row[cBirths] = Num(Q, QStringLiteral("Births"));
    Row[cSales] = Num(Q, QStringLiteral("Sales"));
    Row[cPurchases] = Num(Q, QStringLiteral("Purchases"));
    Row[cTransfersIn] = in;
    Row[cTransfersOut] = out;
    Row[cRations] = Num(Q, QStringLiteral("Rations"));
    Row[cDeaths] = deaths;
    Row[cRecoveries] = Num(Q, QStringLiteral("Corrections"));
    // In a consolidated build the agistment figures come from the separate Agistments step. Taking
    // them here too would count the same records twice.
    Row[cAgistments] = Rule == arStandard ? Num(Q, QStringLiteral("Agistments")) : 0.0;
    if (Rule != arStandard) {
        Row[cAgistmentsIn] = 0.0;
        Row[cAgistmentsOut] = 0.0;
    }
}

// The names must match :dStart and :dEnd in the period statements. LossesSQL and AgistmentSQL have
// a single date under another name and are bound where they are called.
dbUtil::TBoundValues PeriodBinds(const TPeriod &P)
{
    return {{QStringLiteral("dStart"), double(P.Start)}, {QStringLiteral("dEnd"), double(P.End)}};
}

// Runs the build in one transaction of the work database, the table emptied first.
void InWorkTransaction(const std::function<void(TWriter &)> &Build)
{
    ovData::Initialise();
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM StockReturn"), {}, kWork);
        // Made inside the transaction and gone when the lambda ends, so a builder may keep the
        // writer's address only for the length of its own callback.
        TWriter writer;
        Build(writer);
    });
}

// The livestock builders: the client-company one and the consolidated one.
struct TLivestockBuild {
    explicit TLivestockBuild(const TPeriod &P) : Period(P) {}
    // A reference, not a copy: the caller's period has to outlive this object.
    const TPeriod &Period;
    // Together with Quvo this picks the sex rule, the movement rule and the steps that run, so
    // both are set before the first row is made.
    bool Consolidated = false;
    bool Quvo = false;
    // Borrowed from InWorkTransaction and not owned; it must be set before any method that writes.
    TWriter *Writer = nullptr;
    QString BusinessUnit;
    QHash<QString, int> Years; // report years by sub-category, read once each
    QHash<QString, bool> Males; // the sub-category's male flag, read once each

    int YearsOf(const QString &CatID, const QString &SubCatID)
    {
        // The tab keeps the two parts apart: without it "1" + "12" and "11" + "2" would share one
        // entry.
        const QString key = CatID + QLatin1Char('\t') + SubCatID;
        auto it = Years.find(key);
        if (it == Years.end())
            it = Years.insert(key, SubCatYears(CatID, SubCatID));
        return *it;
    }

    // Has three modes: a consolidated build outside Quvo passes the mob's sex through unchanged, a
    // build outside Quvo that is not consolidated asks the lookup for every row, and Quvo mode
    // asks once per sub-category and reuses the answer.
    QString SexOf(const QString &CatID, const QString &SubCatID, const QString &MobSex)
    {
        if (Consolidated && !Quvo)
            return MobSex;
        if (!Quvo) // the mob's own sex decides: no sub-category flag to look up
            return LSLookups::IsSubCatMale(CatID, SubCatID, MobSex) ? QStringLiteral("M") : QStringLiteral("F");
        // The key leaves out MobSex, so the answer for the first row read serves all later rows of
        // that sub-category. This cache must not be used in a mode where the mob's sex can change
        // the result.
        const QString key = CatID + QLatin1Char('\t') + SubCatID;
        auto it = Males.find(key);
        if (it == Males.end())
            it = Males.insert(key, LSLookups::IsSubCatMale(CatID, SubCatID, MobSex));
        return *it ? QStringLiteral("M") : QStringLiteral("F");
    }

    // A row of a class read from a source row (Category, CatID, SubCatID, SubCategory, Sex, YearBorn).
    TValues ClassRow(TSource &Q)
    {
        const QString catID = Text(Q, QStringLiteral("CatID"));
        const QString subCat = Text(Q, QStringLiteral("SubCatID"));
        TValues row;
        // Only consolidated rows name their business unit and client; in the other builds these
        // two columns stay empty.
        if (Consolidated) {
            row[cBusinessUnit] = BusinessUnit;
            row[cClientID] = MultiClient::CurrentClientID;
        }
        // No builder here splits by farm, so every row carries -1.
        row[cFarmID] = -1;
        row[cCategory] = Text(Q, QStringLiteral("Category"));
        row[cCatID] = catID.toInt();
        row[cSubCategory] = Text(Q, QStringLiteral("SubCategory"));
        row[cSubCatID] = subCat;
        row[cSex] = SexOf(catID, subCat, Text(Q, QStringLiteral("Sex")));
        return row;
    }

    // Takes the row by value, adds the key and writes it. The year field is a parameter because
    // StockingSQL returns the year born under the name YearBrn.
    void WriteKeyed(TSource &Q, TValues Row, const QString &YearField = QStringLiteral("YearBorn"))
    {
        // These are the report years with an omitted first year already added, which is the count
        // YearKey needs to agree with the keys ClassRows wrote.
        const int n = YearsOf(Text(Q, QStringLiteral("CatID")), Text(Q, QStringLiteral("SubCatID")));
        Row[cYearBorn] = YearKey(YearNumber(Text(Q, YearField)), Period.EndYear(), n);
        Writer->Write(Row);
    }

    void ClassRows(const QString &Category, const QString &CatID)
    {
        // The test is for a null string, not an empty one: QString() asks for all categories,
        // while "" would be bound as a category name.
        const bool all = Category.isNull();
        ForEachRow(ClassesSQL(all), all ? dbUtil::TBoundValues{} : dbUtil::TBoundValues{{QStringLiteral("Category"), Category}},
                   [&](TSource &Q) {
                       const QString cat = all ? Text(Q, QStringLiteral("CatID")) : CatID;
                       const QString subCat = Text(Q, QStringLiteral("SubCatID"));
                       TValues row = ClassRow(Q);
                       // With one category the caller's ID is used, with all categories the row's
                       // own; this replaces what ClassRow took from the source.
                       row[cCatID] = cat.toInt();
                       row[cSex] = SexOf(cat, subCat, QString());
                       // Zeros rather than empty values, so a class without any record still sums
                       // to 0 in the listings.
                       row[cOpening] = 0.0;
                       row[cClosing] = 0.0;
                       for (const QString &key :
                            ClassKeys(Period.EndYear(), LSLookups::GetSubCatMaxReportYears(cat, subCat),
                                      LSLookups::GetSubCatOmitFirstYear(cat, subCat))) {
                           row[cYearBorn] = key;
                           Writer->Write(row);
                       }
                   });
    }

    // The head stocked at the as-at date, written into Column.
    void Stocking(const std::function<bool(TSource &)> &Wanted, TDateTime AsAt, TColumn Column)
    {
        TDateTime last = 0;
        // Called for the date it leaves in last, which the stocking test of every row needs; the
        // returned answer is not used. Once before the loop is enough, as AsAt does not change.
        LSGrazingCalcs::IsBeforeLastDiaryDate(last, AsAt);
        ForEachRow(StockingSQL(), {}, [&](TSource &Q) {
            // The category test comes first, so rows of other categories skip the stocking test
            // and the lookups in ClassRow.
            if (!Wanted(Q))
                return;
            TField *current = Q.Field(QStringLiteral("Current"));
            if (!LSStockingQueries::IsStockedAtDate(current && !current->IsNull() && current->AsBoolean(),
                                                    Date(Q, QStringLiteral("TheDate")),
                                                    Date(Q, QStringLiteral("OutDate")), AsAt, last))
                return;
            TValues row = ClassRow(Q);
            // Column is cOpening or cClosing; the other one stays empty, so a mob stocked at both
            // dates gives two rows.
            row[Column] = Num(Q, QStringLiteral("Tally"));
            row[cJobDate] = double(Date(Q, QStringLiteral("TheDate")));
            WriteKeyed(Q, row, QStringLiteral("YearBrn"));
        });
    }

    // Adds losses and strays to the same balance column that Stocking fills. When the listing sums
    // the class, 100 head stocked and 5 lost give 105. The source is grouped by class, so there is
    // no single job date to write.
    void Losses(const std::function<bool(TSource &)> &Wanted, TDateTime AsAt, TColumn Column)
    {
        ForEachRow(LossesSQL(), {{QStringLiteral("A"), double(AsAt)}}, [&](TSource &Q) {
            if (!Wanted(Q))
                return;
            TValues row = ClassRow(Q);
            row[Column] = Num(Q, QStringLiteral("Loss"));
            WriteKeyed(Q, row);
        });
    }

    void Activity(const std::function<bool(TSource &)> &Wanted)
    {
        // A build that is not consolidated uses the standard rule even for a Quvo client; the Quvo
        // rule applies only when both flags are set.
        const TActivityRule rule = !Consolidated ? arStandard : Quvo ? arConsolidatedQuvo : arConsolidated;
        ForEachRow(ActivitySQL(), PeriodBinds(Period), [&](TSource &Q) {
            if (!Wanted(Q))
                return;
            TValues row = ClassRow(Q);
            AddMovements(row, Q, rule);
            row[cJobDate] = double(Date(Q, QStringLiteral("TheDate")));
            WriteKeyed(Q, row);
        });
    }

    void Splits(const std::function<bool(TSource &)> &Wanted)
    {
        // Each split is read twice, once by the class of the mob it left and once by that of the
        // mob it went to. A tally of 20 gives -20 and +20, which cancel out when both mobs are in
        // one class.
        for (const bool destination : {false, true})
            ForEachRow(SplitsSQL(destination), PeriodBinds(Period), [&](TSource &Q) {
                if (!Wanted(Q))
                    return;
                TValues row = ClassRow(Q);
                const double tally = Num(Q, QStringLiteral("Tally"));
                row[cSplitsAndJoins] = destination ? tally : -tally;
                WriteKeyed(Q, row);
            });
    }

    // Opening and closing exclude the stock agisted in; the balances on agistment at the end date.
    void Agistments(const std::function<bool(TSource &)> &Wanted)
    {
        // Reads every agistment record up to To, not just those of the period, because a balance
        // needs the whole history. Fill decides which columns the record's three figures go to.
        const auto pass = [&](TDateTime To, const std::function<void(TValues &, double, double, double)> &Fill) {
            ForEachRow(AgistmentSQL(), {{QStringLiteral("dend"), double(To)}}, [&](TSource &Q) {
                if (!Wanted(Q))
                    return;
                const double agisted = Num(Q, QStringLiteral("Agistments"));
                const int activity = int(Num(Q, QStringLiteral("ActivityID")));
                double away = 0, in = 0;
                // Turns the sign round so that stock away is positive: 30 sent away is recorded as
                // -30 and gives away = 30, and their return as +30 gives away = -30, for a balance
                // of 0. A record with the opposite sign adds nothing to this balance.
                if ((activity == kSentAway && agisted < 0) || (activity == kReturnedFromAgistment && agisted > 0))
                    away = -agisted;
                // Arrivals and departures keep their recorded sign, so 50 in and -50 leaving also
                // net to 0.
                if (activity == kAgistmentIn || activity == kAgistedInLeaving)
                    in = agisted;
                TValues row = ClassRow(Q);
                Fill(row, agisted, away, in);
                WriteKeyed(Q, row);
            });
        };
        pass(Period.Start, [](TValues &Row, double, double, double In) { Row[cOpening] = -In; });
        // Written as a negative so that it comes off the head counted by Stocking: 200 closing
        // head with 50 agisted in sum to 150.
        pass(Period.End, [](TValues &Row, double, double, double In) { Row[cClosing] = -In; });
        pass(Period.End, [this](TValues &Row, double Agisted, double Away, double In) {
            // The movements themselves were already written by Activity, so these columns are zero
            // here and the row adds only the agistment figures.
            for (const TColumn c :
                 {cBirths, cSales, cPurchases, cTransfersIn, cTransfersOut, cRations, cDeaths, cRecoveries})
                Row[c] = 0.0;
            Row[cAgistments] = Agisted;
            Row[cAgistmentsIn] = In;
            Row[cAgistmentsOut] = Away;
            // The rows together make up a balance at the end date, so they carry that date and not
            // the record's own, which may lie long before the period.
            Row[cJobDate] = double(Period.End);
        });
    }

    // One pass of the steps over the rows Wanted accepts.
    void Steps(const std::function<bool(TSource &)> &Wanted)
    {
        // Opening is the position on the day before the period, as movements dated on the first
        // day are already counted as activity: a start of 1 July opens with 30 June.
        Stocking(Wanted, Period.Start - 1, cOpening);
        Stocking(Wanted, Period.End, cClosing);
        // Losses enter the balances for Quvo clients only; for others the stocking history stands
        // alone.
        if (Quvo) {
            Losses(Wanted, Period.Start - 1, cOpening);
            Losses(Wanted, Period.End, cClosing);
        }
        Activity(Wanted);
        Splits(Wanted);
        if (Consolidated)
            Agistments(Wanted);
    }
};

// The current client's name: one client per database file here.
QString CurrentBusinessUnit()
{
    try {
        return MultiClient::GetClientNameForID(MultiClient::CurrentClientID);
    } catch (const std::exception &) {
        // A failed name lookup falls back to the default name. Letting the exception out would end
        // the whole build, since this is called inside the transaction.
        return Global::GetDefaultClientName();
    }
}

// Compares whole names without regard to case but does not trim them, so a stray space makes a
// category fail to match.
bool InList(const QStringList &List, const QString &Name)
{
    for (const QString &s : List)
        if (s.compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The standard builder's row of a stock-return class.
TValues StandardRow(TSource &Q, const QString &Category, int CatID)
{
    TValues row;
    row[cFarmID] = -1;
    // Category and ID come from the caller because the split, reclassification and stock-number
    // statements do not select a category name.
    row[cCategory] = Category;
    row[cCatID] = CatID;
    // The standard classes are not divided by sex, so each row gets the same mark and the rows of
    // a class stay together.
    row[cSex] = QStringLiteral("x");
    row[cSubCategory] = Text(Q, QStringLiteral("SRSubCategory"));
    row[cSubCatID] = Text(Q, QStringLiteral("SRSubCatID"));
    row[cReportOrder] = int(Num(Q, QStringLiteral("ReportOrder")));
    return row;
}

} // namespace

int TPeriod::EndYear() const
{
    // Only the end of the period counts: 1 July 2023 to 30 June 2024 is keyed against 2024.
    return SysUtils::YearOf(End);
}

QString YearKey(int YearBorn, int EndYear, int N)
{
    if (YearBorn < 0)
        YearBorn = 0;
    // With EndYear 2024 and N = 3 the limit is 2022: 2022 and earlier become "MX", 2023 and 2024
    // stay as they are. That matches the keys 2024, 2023 and MX which ClassKeys gives for the same
    // numbers.
    return EndYear - N + 1 >= YearBorn ? QStringLiteral("MX") : QString::number(YearBorn);
}

int YearNumber(const QString &Text)
{
    bool ok = false;
    // Read as a decimal so that "2021.0" also gives 2021; text that is no number, or empty, gives
    // 0.
    const double v = Text.trimmed().toDouble(&ok);
    return ok && v > 0 ? int(v) : 0;
}

QStringList ClassKeys(int EndYear, int N, bool OmitFirstYear)
{
    int first = 0;
    // For 2024 and N = 3 the loop then runs from 1 to 3 and gives 2023, 2022 and MX. There are
    // still three keys, moved back by one year.
    if (OmitFirstYear) {
        ++N;
        first = 1;
    }
    QStringList keys;
    // With N = 0 the list is empty and the class gets no zero rows; with N = 1 and no omission it
    // holds just "MX".
    for (int i = first; i < N; ++i)
        keys << (i == N - 1 ? QStringLiteral("MX") : QString::number(EndYear - i));
    return keys;
}

int SubCatYears(const QString &CatID, const QString &SubCatID)
{
    // Mirrors the ++N in ClassKeys: 3 report years with the first omitted make 4 here, which puts
    // the limit for 2024 at 2021 and leaves 2022 and 2023 as years of their own.
    return LSLookups::GetSubCatMaxReportYears(CatID, SubCatID) +
           (LSLookups::GetSubCatOmitFirstYear(CatID, SubCatID) ? 1 : 0);
}

// ---- Statements

namespace {

// The left join keeps mobs whose sub-category has no row in LS_SubCats; their SubCategory is then
// read as empty text. The outer brackets let each statement add its own join behind it.
const QString kClassFrom = QStringLiteral(
    "((LS_MobsList INNER JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN LS_SubCats ON "
    "(LS_MobsList.CatID = LS_SubCats.CatID AND LS_MobsList.SubCatID = LS_SubCats.SubCatID))");
// LossesSQL also uses this list as its GROUP BY, so it must hold plain columns without aliases.
const QString kClassColumns = QStringLiteral(
    "LS_Categories.Category, LS_Categories.CatID, LS_MobsList.Sex, LS_MobsList.SubCatID, LS_SubCats.SubCategory");

// The stock-return class of a mob: its sub-category's stock-return sub-category.
QString SRFrom(const QString &Source, const QString &MobField)
{
    return QStringLiteral("((%1 INNER JOIN LS_MobsList ON %1.%2 = LS_MobsList.MobID) INNER JOIN LS_SubCats ON "
                          "(LS_MobsList.CatID = LS_SubCats.CatID AND LS_MobsList.SubCatID = LS_SubCats.SubCatID)) "
                          "INNER JOIN LS_SRSubCats ON LS_SubCats.SRSubCatID = LS_SRSubCats.SRSubCatID")
        .arg(Source, MobField);
}

// SRCatID selects the chosen categories and MaxReportYears feeds the year key, so both are needed
// besides the columns that StandardRow writes.
const QString kSRColumns = QStringLiteral("LS_SRSubCats.SRCatID, LS_SRSubCats.SRSubCatID, LS_SRSubCats.SRSubCategory, "
                                          "LS_SRSubCats.MaxReportYears, LS_SRSubCats.ReportOrder");

} // namespace

QString StandardClassesSQL()
{
    return QStringLiteral("SELECT * FROM ls_AllSRCategories WHERE Category = :Category ORDER BY ReportOrder, "
                          "SRSubCategory");
}

QString StandardActivitySQL()
{
    // Joins on the sub-category stored in the LS_MobStats record and takes the year from there
    // too, whereas SRFrom goes by what the mob's own entry says.
    return QStringLiteral(
        "SELECT LS_SRSubCats.SRCatID, LS_SRSubCats.SRSubCatID, LS_SRSubCats.SRSubCategory, "
        "LS_SRSubCats.MaxReportYears, LS_SRSubCats.ReportOrder, LS_SRSubCats.SexMales, LS_Categories.Category, "
        "LS_MobStats.YearNumber, LS_MobStats.Purchases, LS_MobStats.Births, LS_MobStats.Rations, LS_MobStats.Deaths, "
        "LS_MobStats.Corrections, LS_MobStats.Sales, LS_MobStats.Agistments, LS_MobStats.Transfers, "
        "LS_MobStats.ActivityID, LS_MobStats.TheDate FROM ((LS_MobStats INNER JOIN LS_SRSubCats ON "
        "LS_MobStats.SRSubCatID = LS_SRSubCats.SRSubCatID) INNER JOIN LS_MobsList ON LS_MobStats.MobID = "
        "LS_MobsList.MobID) INNER JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID WHERE "
        "LS_MobStats.TheDate >= :dStart AND LS_MobStats.TheDate <= :dEnd ORDER BY LS_Categories.Category, "
        "LS_SRSubCats.SRSubCategory, LS_SRSubCats.SexMales");
}

// Parts 0 and 2 put a minus before the tally, 1 and 3 do not. The builder relies on that sign to
// tell stock leaving a class from stock joining it.
QString StandardSplitsSQL(int Part)
{
    const QString period = QStringLiteral(" WHERE %1.TheDate >= :dStart AND %1.TheDate <= :dEnd");
    switch (Part) {
    case 0:
    case 1:
        // Each arg() call binds to the literal just before it, not to the joined string, so a
        // placeholder has to stand in that same literal.
        return QStringLiteral("SELECT ") + kSRColumns +
               QStringLiteral(", LS_MobsList.YearBorn AS YearNumber, %1LS_Splits.Tally AS Tally FROM ")
                   .arg(Part == 0 ? QStringLiteral("-") : QString()) +
               SRFrom(QStringLiteral("LS_Splits"), Part == 0 ? QStringLiteral("MobId") : QStringLiteral("GoneToMobID")) +
               period.arg(QStringLiteral("LS_Splits"));
    default: {
        const QString side = Part == 2 ? QStringLiteral("Src") : QStringLiteral("Dest");
        return QStringLiteral("SELECT ") + kSRColumns +
               QStringLiteral(", LS_SRReclass.%1YearNumber AS YearNumber, %2LS_SRReclass.Tally AS Tally FROM "
                              "LS_SRReclass INNER JOIN LS_SRSubCats ON LS_SRReclass.%1SRSubCatID = "
                              "LS_SRSubCats.SRSubCatID")
                   .arg(side, Part == 2 ? QStringLiteral("-") : QString()) +
               period.arg(QStringLiteral("LS_SRReclass"));
    }
    }
}

QString StandardStockNumbersSQL()
{
    // Number is renamed to TallyChange, the name under which the builder reads it before writing
    // it as deaths.
    return QStringLiteral("SELECT ") + kSRColumns +
           QStringLiteral(", LS_StockNumbers.YearNumber, LS_StockNumbers.Number AS TallyChange FROM ") +
           SRFrom(QStringLiteral("LS_StockNumbers"), QStringLiteral("MobID")) +
           QStringLiteral(" WHERE LS_StockNumbers.TallyChangeType = 2 AND LS_StockNumbers.TheDate >= :dStart AND "
                          "LS_StockNumbers.TheDate <= :dEnd");
}

QString ClassesSQL(bool AllCategories)
{
    // The :Category parameter exists only when one category is asked for; ClassRows binds a value
    // under the same condition.
    return QStringLiteral("SELECT * FROM ls_allCategories") +
           (AllCategories ? QString() : QStringLiteral(" WHERE (Category = :Category)")) +
           QStringLiteral(" ORDER BY Category, SubCategory");
}

QString StockingSQL()
{
    // Has no date condition: Stocking decides row by row whether the stock was there on its date,
    // so the same statement serves opening and closing.
    return QStringLiteral("SELECT ") + kClassColumns +
           QStringLiteral(", LS_MobsList.YearBorn AS YearBrn, LS_StkdPdks.[Current], LS_StkdPdks.TheDate, "
                          "LS_StkdPdks.OutDate, LS_StkdPdks.Tally FROM (") +
           kClassFrom +
           QStringLiteral(" INNER JOIN LS_StkdPdks ON LS_MobsList.MobID = LS_StkdPdks.MobID) WHERE LS_StkdPdks.Tally > "
                          "0 ORDER BY LS_Categories.Category, LS_SubCats.SubCategory, LS_MobsList.Sex");
}

QString LossesSQL()
{
    const QString group = kClassColumns + QStringLiteral(", LS_MobsList.YearBorn");
    // Nz is applied inside each Sum because a group whose strays are all NULL would otherwise make
    // the whole addition NULL, and its losses would be read as 0.
    return QStringLiteral("SELECT ") + group +
           QStringLiteral(", Sum(Nz(LS_MobStats.Losses, 0)) + Sum(Nz(LS_MobStats.Strays, 0)) AS Loss FROM (") + kClassFrom +
           QStringLiteral(" INNER JOIN LS_MobStats ON LS_MobsList.MobID = LS_MobStats.MobID) WHERE LS_MobStats.TheDate "
                          "<= :A GROUP BY ") +
           group;
}

QString ActivitySQL()
{
    // The inner join to LSPaddockList serves as a filter: a record whose paddock is not in that
    // list is left out. StandardActivitySQL has no such condition.
    return QStringLiteral("SELECT ") + kClassColumns +
           QStringLiteral(", LS_MobsList.YearBorn, LS_MobStats.Purchases, LS_MobStats.Births, LS_MobStats.Rations, "
                          "LS_MobStats.Deaths, LS_MobStats.Corrections, LS_MobStats.Sales, LS_MobStats.Agistments, "
                          "LS_MobStats.Transfers, LS_MobStats.ActivityID, LS_MobStats.TheDate FROM ((") +
           kClassFrom +
           QStringLiteral(" INNER JOIN LS_MobStats ON LS_MobsList.MobID = LS_MobStats.MobID) INNER JOIN LSPaddockList "
                          "ON LS_MobStats.PdkID = LSPaddockList.PdkID) WHERE LS_MobStats.TheDate >= :dStart AND "
                          "LS_MobStats.TheDate <= :dEnd ORDER BY LS_MobsList.SubCatID, LS_MobsList.Sex");
}

QString SplitsSQL(bool Destination)
{
    return QStringLiteral("SELECT ") + kClassColumns +
           QStringLiteral(", LS_MobsList.YearBorn, LS_Splits.Tally, LS_Splits.TheDate FROM (") + kClassFrom +
           QStringLiteral(" INNER JOIN LS_Splits ON LS_MobsList.MobID = LS_Splits.%1) WHERE LS_Splits.TheDate >= "
                          ":dStart AND LS_Splits.TheDate <= :dEnd")
               .arg(Destination ? QStringLiteral("GoneToMobID") : QStringLiteral("MobId"));
}

QString AgistmentSQL()
{
    // There is no lower date limit, since the records add up to a running balance.
    return QStringLiteral("SELECT ") + kClassColumns +
           QStringLiteral(", LS_MobsList.YearBorn, LS_MobStats.Agistments, LS_MobStats.ActivityID, LS_MobStats.TheDate "
                          "FROM (") +
           kClassFrom +
           QStringLiteral(" INNER JOIN LS_MobStats ON LS_MobsList.MobID = LS_MobStats.MobID) WHERE LS_MobStats.TheDate "
                          "<= :dend AND LS_MobStats.Agistments <> 0");
}

// ---- Builders

void BuildStandardStockReturn(const TPeriod &Period)
{
    InWorkTransaction([&](TWriter &Writer) {
        const int endYear = Period.EndYear();
        // The chosen categories by their IDs: each source statement is read once for all of them.
        QHash<int, QString> chosen;
        for (const QString &category : Period.Categories) {
            const int catID = LSLookups::GetCategoryID(category);
            // An unknown category is skipped, and so is an ID already taken, so a category given
            // twice does not write its class rows twice.
            if (catID == -1 || chosen.contains(catID))
                continue;
            chosen.insert(catID, category);
            ForEachRow(StandardClassesSQL(), {{QStringLiteral("Category"), category}}, [&](TSource &Q) {
                TValues row = StandardRow(Q, category, catID);
                row[cOpening] = 0.0;
                row[cClosing] = 0.0;
                // The standard sub-categories have no omitted first year, so the plain
                // MaxReportYears serves here and for the record keys below.
                for (const QString &key : ClassKeys(endYear, int(Num(Q, QStringLiteral("MaxReportYears"))), false)) {
                    row[cYearBorn] = key;
                    Writer.Write(row);
                }
            });
        }
        // The row of a source record of a chosen category, keyed by its year; nothing for other categories.
        const auto classRow = [&](TSource &Q, const std::function<void(TValues &)> &Fill) {
            const int catID = int(Num(Q, QStringLiteral("SRCatID")));
            const auto it = chosen.constFind(catID);
            if (it == chosen.constEnd())
                return;
            TValues row = StandardRow(Q, *it, catID);
            // Fill runs after the class columns and before the year key, and is not called for
            // categories that were not chosen.
            Fill(row);
            row[cYearBorn] = YearKey(YearNumber(Text(Q, QStringLiteral("YearNumber"))), endYear,
                                     int(Num(Q, QStringLiteral("MaxReportYears"))));
            Writer.Write(row);
        };
        ForEachRow(StandardActivitySQL(), PeriodBinds(Period), [&](TSource &Q) {
            classRow(Q, [&](TValues &Row) {
                AddMovements(Row, Q, arStandard);
                Row[cJobDate] = double(Date(Q, QStringLiteral("TheDate")));
            });
        });
        for (int part = 0; part < 4; ++part)
            ForEachRow(StandardSplitsSQL(part), PeriodBinds(Period), [&](TSource &Q) {
                classRow(Q, [&](TValues &Row) {
                    const double tally = Num(Q, QStringLiteral("Tally"));
                    Row[cSplitsAndJoins] = tally;
                    // A tally of -20 writes -20 to SplitsAndJoins and 20 to ReclassTo; +20 goes to
                    // ReclassFrom. The unused one of the two stays empty.
                    Row[tally > 0 ? cReclassFrom : cReclassTo] = std::abs(tally);
                });
            });
        ForEachRow(StandardStockNumbersSQL(), PeriodBinds(Period), [&](TSource &Q) {
            // These rows add to the deaths already written from LS_MobStats; the listing sums
            // both.
            classRow(Q, [&](TValues &Row) { Row[cDeaths] = Num(Q, QStringLiteral("TallyChange")); });
        });
    });
}

void BuildQuvoStockReturn(const TPeriod &Period)
{
    InWorkTransaction([&](TWriter &Writer) {
        TLivestockBuild build(Period);
        build.Quvo = LSSettings::IsQuvoClient();
        build.Writer = &Writer;
        QSet<int> chosen;
        for (const QString &category : Period.Categories) {
            // Works on IDs from here on: the steps compare each record's CatID with this set, so
            // differences in how a name is spelt no longer matter.
            const int catID = LSLookups::GetCategoryID(category);
            if (catID == -1 || chosen.contains(catID))
                continue;
            chosen.insert(catID);
            build.ClassRows(category, QString::number(catID));
        }
        // One pass of the sources for all the chosen categories.
        if (!chosen.isEmpty())
            build.Steps([&chosen](TSource &Q) { return chosen.contains(int(Num(Q, QStringLiteral("CatID")))); });
    });
}

void BuildConsolidatedStockReturn(const TPeriod &Period, bool GroupByHerd)
{
    InWorkTransaction([&](TWriter &Writer) {
        TLivestockBuild build(Period);
        build.Consolidated = true;
        // Read once, before any row is made, because ClassRow copies it into each consolidated
        // row.
        build.BusinessUnit = CurrentBusinessUnit();
        build.Quvo = LSSettings::IsQuvoClient();
        build.Writer = &Writer;
        // Without the Quvo setting no zero rows are written, so only classes that have a record
        // appear.
        if (build.Quvo) {
            if (GroupByHerd) {
                for (const QString &category : Period.Categories)
                    if (const int catID = LSLookups::GetCategoryID(category); catID != -1)
                        build.ClassRows(category, QString::number(catID));
            } else {
                // The null category makes ClassRows cover all categories, though the steps below
                // still accept records of the chosen ones only.
                build.ClassRows(QString(), QString());
            }
        }
        // Matches by name here, not by ID as the client-company builder does. With no chosen
        // categories every record is turned away, though the statements still run.
        build.Steps([&](TSource &Q) { return InList(Period.Categories, Text(Q, QStringLiteral("Category"))); });
    });
}

} // namespace StockReturnBuild
