/*
 * Turns the current client's shearing, lot, sale, bale and summary tables into listings: nested
 * groups of text cells with footers, columns and closing totals. Control enters at Build, which
 * picks a builder by report number; the selector functions supply the rows a user chooses from and
 * the shearing IDs the builders take as their selection. A typical builder runs one statement,
 * starts a group when the key changes from one row to the next, and adds each row to running
 * totals. Those totals become a footer when the following group begins, and once more after the
 * last row. The ORDER BY of a grouped statement and the sequence of closing, resetting and
 * advancing are therefore part of the logic. No builder keeps state between calls.
 */
#include "vek/advices/WoolReports.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalText.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QMap>

#include <cmath>
#include <functional>
#include <tuple>

namespace WoolReports {

namespace {

// Fills the :client parameter that the statements here name. CurrentClientID is read at each call,
// so a report follows the client that is current when its statement opens, not the one that was
// current when the selection was made.
LSBoundSQL::TBinds Client()
{
    return {{QStringLiteral("client"), MultiClient::CurrentClientID}};
}

// A NULL becomes 0, so the sums need no test of their own; afterwards a missing figure can no
// longer be told from a stored zero.
double Num(TovQuery &Q, const char *Field)
{
    TField *f = Q.FieldByName(QLatin1String(Field));
    return f->IsNull() ? 0 : f->AsFloat();
}

// The same rule for whole numbers. A NULL ShearingID becomes 0, an ID that SelectionOf never hands
// out, so ForEachRow drops such a row for a selection made there.
int Int(TovQuery &Q, const char *Field)
{
    TField *f = Q.FieldByName(QLatin1String(Field));
    return f->IsNull() ? 0 : f->AsInteger();
}

QString Text(TovQuery &Q, const char *Field)
{
    return Q.FieldByName(QLatin1String(Field))->AsString();
}

// Qt's asprintf formats in the C locale: 1234.5 has a point and no thousands separator whatever
// the user's settings. The same goes for F1 and F2.
QString F0(double V)
{
    return QString::asprintf("%.0f", V);
}
QString F1(double V)
{
    return QString::asprintf("%.1f", V);
}
QString F2(double V)
{
    return QString::asprintf("%.2f", V);
}
// Serves the income and cost columns of WoolSummary; the other reports print their values with F2.
QString Money(double V)
{
    return SysUtils::Format(QStringLiteral("%m"), {V});
}

// Runs the statement and hands each row whose shearing is selected to Use.
void ForEachRow(const QString &SQL, const char *ShearingField, const QList<int> &Selection,
                const std::function<void(TovQuery &)> &Use)
{
    // The selection is not part of the statement: all rows of the client are read and filtered
    // here. The rows keep the statement's order, which the grouping depends on. The query is owned
    // here and freed even if Use throws, so Use must not keep a reference to it.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, Client());
    for (q->First(); !q->Eof(); q->Next())
        if (Selection.contains(Int(*q, ShearingField)))
            Use(*q);
}

// Builds groups from rows in their order: a new group whenever its key differs from the previous row's.
struct TGrouping {
    // Only the previous row's key is remembered, so equal keys must arrive next to each other:
    // keys 5, 5, 7, 5 give three groups, not two. A statement feeding this has to keep the rows of
    // one key together.
    explicit TGrouping(QList<TGroup> &Groups) : Into(Groups) {}
    QList<TGroup> &Into;
    QString Key;
    // Tells the first row apart from a later one; without it a first row with an empty key would
    // equal the empty Key and find no group to return.
    bool Started = false;
    // Returns the group the row belongs to, appending it first if needed. The reference holds only
    // until the next append to the list, so callers use it for the row in hand and do not store
    // it. IsNew tells the caller to close its totals and start afresh.
    TGroup &Next(const QString &RowKey, const QString &Heading, bool &IsNew)
    {
        // Heading plays no part in the comparison: two shearings of the same name but different
        // IDs stay separate groups.
        IsNew = !Started || RowKey != Key;
        if (IsNew) {
            Into.append(TGroup{});
            Into.last().Heading = Heading;
            Key = RowKey;
            Started = true;
        }
        return Into.last();
    }
};

// The groups being filled, held by position: a list of groups moves its elements as it grows.
struct TCursor {
    // Works beside a TGrouping on the same list. Next appends the new outer group while Outer
    // still points at the previous one, so the closing lambdas can write the old group's footers
    // until NewOuter moves on.
    explicit TCursor(QList<TGroup> &Groups) : Root(Groups) {}
    QList<TGroup> &Root;
    // -1 means no group yet. The pointer getters then return null, which lets the closing lambdas
    // run before the first row, or after a report without rows, and do nothing.
    int Outer = -1, Inner = -1;
    TGroup *OuterGroup() { return Outer < 0 ? nullptr : &Root[Outer]; }
    TGroup *InnerGroup() { return Inner < 0 ? nullptr : &Root[Outer].Groups[Inner]; }
    // The outer group the grouping has just added.
    void NewOuter()
    {
        // Must come after Next has appended the group and after the old footers are written.
        // Clearing Inner makes the next row open an inner group of its own, even if its mob or
        // brand equals the last one of the previous shearing.
        Outer = int(Root.size()) - 1;
        Inner = -1;
    }
    // Needs an outer group: with Outer still at -1 the index would be out of range. The builders
    // call NewOuter for the first row of a shearing before they get here.
    TGroup &NewInner(const QString &Heading)
    {
        Root[Outer].Groups.append(TGroup{});
        Inner = int(Root[Outer].Groups.size()) - 1;
        InnerGroup()->Heading = Heading;
        return *InnerGroup();
    }
};

// Builds the column list from caption, width and a flag for right alignment. The order is binding:
// lines, footers and summaries are plain lists of cells matched to the columns by position, so a
// column added here needs a cell in each of them.
QList<TColumn> Columns(std::initializer_list<std::tuple<const char *, int, bool>> List)
{
    QList<TColumn> columns;
    for (const auto &[heading, width, right] : List)
        columns.append({QString::fromUtf8(heading), width, right});
    return columns;
}

// PdkID -1 stands for the yards. Other IDs show the name found by the LEFT JOIN on PdkStats, which
// keeps a row even when the paddock has no record there.
QString PaddockName(int PdkID, const QString &Pdk)
{
    return PdkID == -1 ? QStringLiteral("*Yards*") : Pdk;
}

} // namespace

// The texts are offered for choice in the same order as the titles in ReportTitle, though some
// wordings differ, such as the entry for the wool type ratios.
QStringList ReportEntries()
{
    return {QStringLiteral("Mob Wool Cuts and Prices Report"),
            QStringLiteral("Mob Wool Groups Report"),
            QStringLiteral("Mob Wool Test Results Report"),
            QStringLiteral("Wool Lots Test Results and Prices Report"),
            QStringLiteral("Fleeces, Pieces, Bellies,Lambs and Oddments Ratios..."),
            QStringLiteral("Wool Sales Listing Report"),
            QStringLiteral("Unsold Wool Lots Report"),
            QStringLiteral("Wool Summary Report"),
            QStringLiteral("Wool Super Summary Report"),
            QStringLiteral("Wool Bales Report")};
}

QString ReportTitle(int Report)
{
    // Indexed by the report number, so the order must follow the wr constants. The array has
    // wrReportCount places: an extra title does not compile, while a forgotten one leaves a null
    // pointer at the end.
    static const char *const titles[wrReportCount] = {"Mob Wool Cuts and Prices Report",
                                                      "Mob Wool Groups Report",
                                                      "Mob Wool Test Results",
                                                      "Wool Lots Test Results and Prices Report",
                                                      "Fleeces, Pieces, Bellies,Lambs and Oddments Report",
                                                      "Wool Sales Listing Report ",
                                                      "Unsold Wool Report",
                                                      "Wool Summary Report ",
                                                      "Wool Super Summary Report",
                                                      "Wool Bales Listing Report "};
    // A number outside 0 to wrReportCount - 1 gives an empty title instead of reading past the
    // array.
    return Report >= 0 && Report < wrReportCount ? QLatin1String(titles[Report]) : QString();
}

// Lists what the user can pick for a report. Whatever the source table, ID holds a ShearingID,
// because that is what ForEachRow compares with the selection; for the super summary it is the
// ShearingID stored in the summary row itself.
QList<TEntry> SelectorEntries(int Report)
{
    QString sql;
    const char *text = "Name";
    if (Report == wrSuperSummary) {
        sql = QStringLiteral("SELECT SummaryName, ShearingID FROM LS_WoolSummaries WHERE (IsSuperSummary <> 0) AND "
                             "(ClientID = :client) ORDER BY SummaryName");
        text = "SummaryName";
    } else if (Report == wrMobGroups) {
        // Offers only shearings with contributing mobs. DISTINCT folds the many mob rows of a
        // shearing into one, and StartDate is selected because a DISTINCT query can sort only by
        // columns it returns.
        sql = QStringLiteral("SELECT DISTINCT LS_WoolRecs.ShearingID, LS_Shearings.[Name], LS_Shearings.StartDate FROM "
                             "(LS_WoolRecs INNER JOIN LS_Shearings ON LS_WoolRecs.ShearingID = "
                             "LS_Shearings.ShearingID) INNER JOIN LS_MobsList ON LS_WoolRecs.MobID = LS_MobsList.MobID "
                             "WHERE LS_WoolRecs.ClientID = :client ORDER BY LS_Shearings.StartDate DESC");
    } else {
        sql = QStringLiteral("SELECT [Name], ShearingID FROM LS_Shearings WHERE ClientID = :client ORDER BY StartDate "
                             "DESC");
    }
    QList<TEntry> entries;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(sql, Client());
    for (q->First(); !q->Eof(); q->Next())
        entries.append({Text(*q, text), Int(*q, "ShearingID")});
    return entries;
}

// No chosen row means all entries. With IDs 7, 0 and 9, choosing nothing gives 7 and 9, choosing
// row 2 gives 9, and choosing row 1 alone gives an empty list, since an ID of 0 is never taken.
QList<int> SelectionOf(const QList<TEntry> &Entries, const QList<int> &ChosenRows)
{
    QList<int> ids;
    for (int row = 0; row < Entries.size(); ++row)
        if ((ChosenRows.isEmpty() || ChosenRows.contains(row)) && Entries[row].ID != 0)
            ids.append(Entries[row].ID);
    return ids;
}

// The wording follows SelectorEntries, which lists summaries for the super summary and shearings
// for the other reports.
QString EmptySelectionText(int Report)
{
    return Report == wrSuperSummary ? QStringLiteral("Please select some Summaries before continuing")
                                    : QStringLiteral("Please select some Shearings before continuing");
}

// Estimates the hauteur from a lot's tests. Length and strength are rounded to whole numbers
// first; micron and vegetable matter go in as they are. For length 90, strength 40, micron 19, Vmb
// 1 and BreakM 50 it is 46.8 + 18.8 + 18.05 - 0.45 - 9.5 - 3.5 = 70.2.
double ReportHauteur(double Length, double Strength, double Micron, double Vmb, double BreakM)
{
    // The mid break counts as at least 45. A BreakM of 30, or a NULL read as 0, takes off 0.19 *
    // 45 = 8.55, the same as a BreakM of 45.
    const double p = BreakM < 45 ? 45 : BreakM;
    return 0.52 * std::round(Length) + 0.47 * std::round(Strength) + 0.95 * Micron - 0.45 * Vmb - 0.19 * p - 3.5;
}

// With NewZealand set, a LongName "Main Fleece" and a Descr "AAA" give "Main Fleece (AAA)". If the
// long name is empty, or elsewhere, the Descr stands alone. WoolLotTests and WoolBales also
// compare this text to split their brand groups, so changing it can change the grouping.
QString BrandText(const QString &Descr, const QString &LongName, bool NewZealand)
{
    return NewZealand && !LongName.isEmpty() ? LongName + QStringLiteral(" (") + Descr + QLatin1Char(')') : Descr;
}

// ---- Reports 0 and 2: the mobs' shares of the lots.

namespace {

// One row of the mob reports: the part of one lot that came from one mob on one paddock. Kg is
// that part, while the price and the tests are those of the whole lot.
struct TMobLot {
    // Tally is the head count of the contribution and repeats on each lot row of the mob. It is
    // good for showing on a line but not for adding up; the totals take theirs from the Tallies
    // map.
    int Shearing = 0, Mob = 0, Pdk = 0, Tally = 0;
    QString Name, Code, Group, Paddock, Brand, Buyers, Lot;
    double Kg = 0, Price = 0, Micron = 0, Vmb = 0, Yield = 0, Length = 0, Strength = 0, BreakM = 0, CvLength = 0;
};

using TMobKey = std::tuple<int, int, int>;

// The contributing mobs' shares of the lots of their bales, and the mobs' tallies (the first row of each mob and
// paddock). With the crutching join the rows carry IsCrutching and may be left out by it.
QList<TMobLot> MobLots(const QList<int> &Selection, bool Crutching, bool ExcludeCrutching, bool NewZealand,
                       QMap<TMobKey, int> &Tallies)
{
    // Joins the mob record of the same client, mob, paddock, date and shearing. It is a LEFT JOIN
    // so that a contribution without such a record still reaches the report.
    const QString recs = QStringLiteral(
        "LEFT JOIN LS_MobRecs AS MR ON (MR.ClientID = R.ClientID) AND (MR.MobID = R.MobID) AND (MR.PdkID = R.PdkID) "
        "AND (MR.TheDate = R.TheDate) AND (MR.ShearingID = R.ShearingID)");
    // The condition names MR, so it may be added only together with the join above. The IS NULL
    // test keeps contributions that have no mob record; a bare "= 0" would drop them, because a
    // comparison with NULL is not true.
    const QString where =
        QStringLiteral(" WHERE (R.ClientID = :client)") +
        (Crutching && ExcludeCrutching ? QStringLiteral(" AND ((MR.IsCrutching = 0) OR (MR.IsCrutching IS NULL))")
                                       : QString());
    const QString crutching = Crutching ? QStringLiteral(", MR.IsCrutching") : QString();
    // The join to the bales yields a row for each bale, and a lot usually has several. DISTINCT
    // folds the equal rows into one, so the mob's kilograms in the lot are not counted once per
    // bale. Adding a column that differs from bale to bale, such as its number, would bring the
    // repeats back.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT R.ShearingID, S.[Name], R.MobID, M.MobCode, R.[Group], R.PdkID, P.Pdk, R.Tally, "
            "B.Descr, B.LongName, L.Buyerstype, W.GWeight, L.LotNumber, L.GPrice AS GreasyPrice, L.Micron, "
            "L.Vmb, L.SchYld, L.Length, L.Strength, L.BreakM, L.CvLength, L.CWeight") +
        crutching +
        QStringLiteral(" FROM (((((LS_WoolRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = M.MobID) INNER JOIN "
                       "LS_WoolBales AS WB ON WB.WoolKey = R.WoolKey) INNER JOIN LS_MobWoolLots AS W ON (W.WoolKey = "
                       "R.WoolKey) AND (W.WoolLotID = WB.WoolLotID)) INNER JOIN LS_WoolLots AS L ON L.WoolLotID = "
                       "W.WoolLotID) INNER JOIN LS_Shearings AS S ON S.ShearingID = R.ShearingID) LEFT JOIN "
                       "LS_WoolList AS B ON WB.WoolBrandID = B.WoolBrandID LEFT JOIN PdkStats AS P ON P.PdkID = "
                       "R.PdkID ") +
        (Crutching ? recs : QString()) + where +
        (Crutching ? QStringLiteral(" ORDER BY R.ShearingID, M.MobCode, P.Pdk, L.LotNumber")
                   : QStringLiteral(" ORDER BY R.ShearingID, M.MobCode, R.PdkID, L.LotNumber"));
    QList<TMobLot> rows;
    ForEachRow(sql, "ShearingID", Selection, [&](TovQuery &Q) {
        TMobLot r;
        r.Shearing = Int(Q, "ShearingID");
        r.Name = Text(Q, "Name");
        r.Mob = Int(Q, "MobID");
        // Trimmed because the code is part of the key by which MobListing groups, as well as of
        // the heading.
        r.Code = Text(Q, "MobCode").trimmed();
        r.Group = Text(Q, "Group").trimmed();
        r.Pdk = Int(Q, "PdkID");
        r.Paddock = PaddockName(r.Pdk, Text(Q, "Pdk"));
        r.Tally = Int(Q, "Tally");
        // The cuts report shows the plain Descr; the long name applies only to the tests report.
        r.Brand = Crutching ? Text(Q, "Descr") : BrandText(Text(Q, "Descr"), Text(Q, "LongName"), NewZealand);
        r.Buyers = Text(Q, "Buyerstype");
        r.Kg = Num(Q, "GWeight");
        r.Lot = Text(Q, "LotNumber");
        r.Price = Num(Q, "GreasyPrice");
        r.Micron = Num(Q, "Micron");
        r.Vmb = Num(Q, "Vmb");
        r.Yield = Num(Q, "SchYld");
        r.Length = Num(Q, "Length");
        r.Strength = Num(Q, "Strength");
        r.BreakM = Num(Q, "BreakM");
        r.CvLength = Num(Q, "CvLength");
        rows.append(r);
    });
    // The tallies come from a statement of their own that leaves out bales and lots. A mob of 300
    // head with wool in three lots has three rows above, each saying 300; adding them would give
    // 900, while this sum counts the contribution once. It shares the crutching condition, so both
    // statements cover the same contributions.
    const QString tallies =
        QStringLiteral("SELECT R.ShearingID, R.MobID, R.PdkID") + crutching +
        QStringLiteral(", Sum(R.Tally) AS SumOfTally FROM ((LS_WoolRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = "
                       "M.MobID) INNER JOIN LS_Shearings AS S ON S.ShearingID = R.ShearingID) LEFT JOIN PdkStats AS P "
                       "ON P.PdkID = R.PdkID ") +
        (Crutching ? recs : QString()) + where + QStringLiteral(" GROUP BY R.ShearingID, R.MobID, R.PdkID") +
        crutching + QStringLiteral(" ORDER BY R.ShearingID");
    ForEachRow(tallies, "ShearingID", Selection, [&](TovQuery &Q) {
        const TMobKey key{Int(Q, "ShearingID"), Int(Q, "MobID"), Int(Q, "PdkID")};
        // With the crutching column in the GROUP BY a mob and paddock can come up more than once;
        // the first row read is the one kept.
        if (!Tallies.contains(key))
            Tallies.insert(key, Int(Q, "SumOfTally"));
    });
    return rows;
}

// The kilograms, value, tally and weighted tests of a mob, a shearing or the report.
struct TMobCut {
    double Kg = 0, Value = 0;
    // Not touched by Add: MobListing sets it once per mob group, since a row's tally repeats for
    // each lot.
    int Tally = 0;
    TWeighted Micron, Yield, Vmb, Length, CvLength, Strength;
    void Add(const TMobLot &R)
    {
        Kg += R.Kg;
        // Adds up value rather than price so that the average price is weighted. 10 kg at 5.00 and
        // 20 kg at 8.00 give 50 + 160 = 210, and 210 / 30 kg = 7.00, where the plain mean of the
        // prices would be 6.50.
        Value += R.Kg * R.Price;
        Micron.Add(R.Kg, R.Micron);
        Yield.Add(R.Kg, R.Yield);
        Vmb.Add(R.Kg, R.Vmb);
        Length.Add(R.Kg, R.Length);
        CvLength.Add(R.Kg, R.CvLength);
        Strength.Add(R.Kg, R.Strength);
    }
    // Kilograms per head: 1500 kg from a tally of 300 give 5.00.
    QString AvgWgt() const { return F2(Global::SafeDivide(Kg, Tally)); }
};

// Groups the rows per shearing and, inside, per mob and paddock; Line gives a row's cells, Heading a mob's
// heading, Footer a total's cells.
TListing MobListing(const QList<TMobLot> &Rows, const QMap<TMobKey, int> &Tallies,
                    const std::function<QStringList(const TMobLot &)> &Line,
                    const std::function<QString(const TMobLot &, int Tally)> &Heading,
                    const std::function<QStringList(const TMobCut &)> &Footer, const QStringList &Captions)
{
    TListing listing;
    TGrouping shearings{listing.Groups};
    TMobCut report, shearing, mob;
    TCursor at(listing.Groups);
    // Writes the totals gathered so far into the group the cursor still points at. It has to run
    // before the totals are reset and before the cursor moves.
    const auto closeMob = [&] {
        if (TGroup *inner = at.InnerGroup()) {
            inner->FooterCaption = Captions[0];
            inner->Footer = Footer(mob);
        }
    };
    const auto closeShearing = [&] {
        if (TGroup *outer = at.OuterGroup()) {
            outer->FooterCaption = Captions[1];
            outer->Footer = Footer(shearing);
        }
    };
    int mobKeyShearing = -1;
    QString mobKey;
    for (const TMobLot &r : Rows) {
        bool isNew = false;
        shearings.Next(QString::number(r.Shearing), QStringLiteral("Shearing : ") + r.Name, isNew);
        if (isNew) {
            // The order matters: the previous shearing's last mob and its shearing are closed with
            // their finished totals, then the shearing total is cleared, and only then does the
            // cursor step to the group that Next has appended.
            closeMob();
            closeShearing();
            shearing = TMobCut{};
            at.NewOuter();
        }
        // The separator keeps the two parts apart: without it code "A1" on paddock 2 and code "A"
        // on paddock 12 would both read "A12".
        const QString key = r.Code + QChar(0x1f) + QString::number(r.Pdk);
        // A new shearing has cleared the inner group, so its first row opens a mob group here even
        // if it is the mob that ended the previous shearing. In that case closeMob finds no inner
        // group and does nothing.
        if (!at.InnerGroup() || key != mobKey || r.Shearing != mobKeyShearing) {
            closeMob();
            mob = TMobCut{};
            // The tally enters the three totals once, at the start of the mob group. Moving this
            // into the per-row part would multiply it by the number of lots. A mob missing from
            // the map counts 0.
            mob.Tally = Tallies.value({r.Shearing, r.Mob, r.Pdk}, 0);
            shearing.Tally += mob.Tally;
            report.Tally += mob.Tally;
            at.NewInner(Heading(r, mob.Tally));
            mobKey = key;
            mobKeyShearing = r.Shearing;
        }
        at.InnerGroup()->Lines.append(Line(r));
        mob.Add(r);
        shearing.Add(r);
        report.Add(r);
    }
    // The last mob and shearing have no following row to close them. Without rows both calls do
    // nothing, and the summary shows the totals of an empty report.
    closeMob();
    closeShearing();
    listing.SummaryCaption = Captions[2];
    listing.Summary = Footer(report);
    return listing;
}

// Read by position in MobListing: 0 closes a mob, 1 a shearing, 2 the report.
const QStringList kMobCaptions{QStringLiteral("Mob Totals and Averages:"),
                               QStringLiteral("Shearing Totals and Averages :"),
                               QStringLiteral("Report Totals and Averages :")};

} // namespace

// Shows what each mob's wool was worth, lot by lot. This report reads the crutching flag and can
// leave such contributions out; the value of a line is the mob's kilograms in the lot times the
// lot's greasy price.
TListing MobWoolCuts(const QList<int> &Selection, const TOptions &Options)
{
    QMap<TMobKey, int> tallies;
    const QList<TMobLot> rows = MobLots(Selection, true, Options.ExcludeCrutching, false, tallies);
    TListing listing = MobListing(
        rows, tallies,
        [](const TMobLot &R) {
            // The empty seventh cell is the average fleece weight, which is given only in the
            // footers, where the kilograms of all the mob's lots are known.
            return QStringList{R.Lot,
                               R.Brand,
                               R.Buyers,
                               F1(R.Kg),
                               F2(R.Kg * R.Price),
                               F2(R.Price),
                               QString(),
                               QString::number(R.Tally)};
        },
        [](const TMobLot &R, int) {
            // The arg call with several strings replaces the markers in one pass, so a "%2" inside
            // a mob code is not taken for a marker. Chained single calls would not have that
            // property. The tally is left out because this report has a column for it.
            return QStringLiteral("Mob : %1  %2     Paddock : %3").arg(R.Code, R.Group, R.Paddock);
        },
        [](const TMobCut &C) {
            return QStringList{QString(),   QString(),
                               QString(),   F1(C.Kg),
                               F2(C.Value), F2(Global::SafeDivide(C.Value, C.Kg)),
                               C.AvgWgt(),  QString::number(C.Tally)};
        },
        kMobCaptions);
    listing.Title = ReportTitle(wrMobCuts);
    // The lines are built in full even for a summary; the flag only travels with the listing for
    // whoever shows it.
    listing.SummaryOnly = Options.SummaryOnly;
    listing.Columns = Columns({{"Lot #", 60, false},
                               {"Wool Brand", 100, false},
                               {"Buyers Type", 70, false},
                               {"Greasy Kg", 70, true},
                               {"Total Value", 80, true},
                               {"Greasy Price", 70, true},
                               {"Avg Fleece Wgt", 70, true},
                               {"Tally", 60, true}});
    return listing;
}

// Uses the same rows as the cuts report but without the crutching join, so crutchings are always
// included and Options.ExcludeCrutching has no effect here.
TListing MobWoolTests(const QList<int> &Selection, const TOptions &Options, bool NewZealand)
{
    QMap<TMobKey, int> tallies;
    const QList<TMobLot> rows = MobLots(Selection, false, false, NewZealand, tallies);
    TListing listing = MobListing(
        rows, tallies,
        [](const TMobLot &R) {
            // The hauteur is worked out for each lot from that lot's tests. The footers leave it
            // empty, as they do the price.
            return QStringList{
                R.Lot,          R.Brand,        R.Buyers,
                F1(R.Kg),       F2(R.Price),    F2(R.Micron),
                F1(R.Yield),    F1(R.Vmb),      F1(R.Length),
                F1(R.CvLength), F1(R.Strength), F1(ReportHauteur(R.Length, R.Strength, R.Micron, R.Vmb, R.BreakM)),
                QString()};
        },
        [](const TMobLot &R, int Tally) {
            // The tally stands in the heading because this report has no column for it. It is the
            // mob's figure from the map, not the row's own.
            return QStringLiteral("Mob : %1  %2     Tally : %3     Paddock : %4")
                .arg(R.Code, R.Group, QString::number(Tally), R.Paddock);
        },
        [](const TMobCut &C) {
            // The test averages are weighted by the mob's greasy kilograms in each lot, so a small
            // share of a lot moves them little.
            return QStringList{QString(),
                               QString(),
                               QString(),
                               F1(C.Kg),
                               QString(),
                               F2(C.Micron.Value()),
                               F1(C.Yield.Value()),
                               F1(C.Vmb.Value()),
                               F1(C.Length.Value()),
                               F1(C.CvLength.Value()),
                               F1(C.Strength.Value()),
                               QString(),
                               C.AvgWgt()};
        },
        kMobCaptions);
    listing.Title = ReportTitle(wrMobTests);
    listing.Landscape = true;
    listing.SummaryOnly = Options.SummaryOnly;
    listing.Columns = Columns({{"Lot #", 50, false},
                               {"Wool Brand", 110, false},
                               {"Type", 50, false},
                               {"Greasy Kg", 65, true},
                               {"Greasy Price", 60, true},
                               {"Avg. Micron", 60, true},
                               {"Avg. Yield", 55, true},
                               {"%  Veg.", 50, true},
                               {"Length", 50, true},
                               {"CV Length", 55, true},
                               {"Strength", 55, true},
                               {"Hauteur", 55, true},
                               {"Avg Fleece Wgt", 65, true}});
    return listing;
}

// ---- Report 3: the lots' tests.

TListing WoolLotTests(const QList<int> &Selection, const TOptions &Options, bool NewZealand)
{
    TListing listing;
    listing.Title = ReportTitle(wrLotTests);
    listing.Landscape = true;
    listing.SummaryOnly = Options.SummaryOnly;
    listing.Columns = Columns({{"Type", 45, false},
                               {"Lot #", 45, false},
                               {"Greasy Kg", 55, true},
                               {"Greasy Price", 55, true},
                               {"Clean Kg", 55, true},
                               {"Clean Price", 55, true},
                               {"Avg. Micron", 50, true},
                               {"Avg. Yield", 50, true},
                               {"%  Veg.", 45, true},
                               {"Length", 45, true},
                               {"CV of Length", 50, true},
                               {"Strength", 50, true},
                               {"% Top Break", 50, true},
                               {"% Mid Break", 50, true},
                               {"% Bot Break", 50, true},
                               {"Hauteur", 50, true}});
    // Running totals of a brand and of the report. Prices are averaged over their own weight,
    // greasy value by greasy kilograms and clean value by clean kilograms, while the tests are all
    // weighted by greasy kilograms.
    struct TCut {
        double Kg = 0, Clean = 0, Value = 0, CleanValue = 0;
        TWeighted Micron, Yield, Vmb, Length, Strength, CvLength, BreakT, BreakM, BreakB;
        QStringList Cells() const
        {
            return {QString(),
                    QString(),
                    F1(Kg),
                    F2(Global::SafeDivide(Value, Kg)),
                    F1(Clean),
                    F2(Global::SafeDivide(CleanValue, Clean)),
                    F2(Micron.Value()),
                    F1(Yield.Value()),
                    F1(Vmb.Value()),
                    F1(Length.Value()),
                    F1(CvLength.Value()),
                    F1(Strength.Value()),
                    F1(BreakT.Value()),
                    F1(BreakM.Value()),
                    F1(BreakB.Value()),
                    QString()};
        }
    } report, brand;
    TGrouping shearings{listing.Groups};
    TCursor at(listing.Groups);
    QString brandKey;
    const auto closeBrand = [&] {
        if (TGroup *inner = at.InnerGroup()) {
            inner->FooterCaption = QStringLiteral("Totals & Averages :");
            inner->Footer = brand.Cells();
        }
    };
    // The INNER JOIN on the wool list leaves out lots without a known brand, unlike UnsoldWool,
    // which keeps them.
    ForEachRow(QStringLiteral("SELECT L.*, B.Descr, B.LongName, S.[Name] FROM (LS_WoolLots AS L INNER JOIN LS_WoolList "
                              "AS B ON L.WoolBrandID = B.WoolBrandID) INNER JOIN LS_Shearings AS S ON L.ShearingID = "
                              "S.ShearingID WHERE L.ClientID = :client ORDER BY S.[Name], B.Descr, L.LotNumber, "
                              "L.WoolLotID"),
               "ShearingID", Selection, [&](TovQuery &Q) {
                   bool isNew = false;
                   shearings.Next(QString::number(Int(Q, "ShearingID")),
                                  QStringLiteral("Shearing : ") + Text(Q, "Name"), isNew);
                   const QString name = BrandText(Text(Q, "Descr"), Text(Q, "LongName"), NewZealand);
                   // isNew is tested as well as the name, because a brand that ends one shearing
                   // and begins the next must still get a separate group and total.
                   if (isNew || !at.InnerGroup() || name != brandKey) {
                       // Must come before NewOuter, which clears the inner position: the other way
                       // round the last brand of the previous shearing would get no footer.
                       closeBrand();
                       brand = TCut{};
                       if (isNew)
                           at.NewOuter();
                       at.NewInner(QStringLiteral("Wool Brand : ") + name);
                       brandKey = name;
                   }
                   TGroup *inner = at.InnerGroup();
                   const double kg = Num(Q, "GWeight"), clean = Num(Q, "CWeight");
                   const double micron = Num(Q, "Micron"), yield = Num(Q, "SchYld"), vmb = Num(Q, "Vmb"),
                                length = Num(Q, "Length"), strength = Num(Q, "Strength"), cvLength = Num(Q, "CvLength"),
                                breakT = Num(Q, "BreakT"), breakM = Num(Q, "BreakM"), breakB = Num(Q, "BreakB");
                   // Prices come straight from the lot's row; only the footers compute them from
                   // value and weight. The cells follow the order of the sixteen columns above.
                   inner->Lines.append({Text(Q, "Buyerstype"), Text(Q, "LotNumber"), F1(kg), F2(Num(Q, "GPrice")),
                                        F1(clean), F2(Num(Q, "CPrice")), F2(micron), F1(yield), F1(vmb), F1(length),
                                        F1(cvLength), F1(strength), F1(breakT), F1(breakM), F1(breakB),
                                        F1(ReportHauteur(length, strength, micron, vmb, breakM))});
                   // One pass feeds both totals from the same figures. The brand total is reset at
                   // each new brand, the report total never.
                   for (TCut *c : {&brand, &report}) {
                       c->Kg += kg;
                       c->Clean += clean;
                       c->Value += kg * Num(Q, "GPrice");
                       c->CleanValue += clean * Num(Q, "CPrice");
                       c->Micron.Add(kg, micron);
                       c->Yield.Add(kg, yield);
                       c->Vmb.Add(kg, vmb);
                       c->Length.Add(kg, length);
                       c->Strength.Add(kg, strength);
                       c->CvLength.Add(kg, cvLength);
                       c->BreakT.Add(kg, breakT);
                       c->BreakM.Add(kg, breakM);
                       c->BreakB.Add(kg, breakB);
                   }
               });
    closeBrand();
    listing.SummaryCaption = QStringLiteral("Totals & Averages :");
    listing.Summary = report.Cells();
    return listing;
}

// ---- Report 4: the wool types' shares of each shearing.

TListing WoolTypeRatios(const QList<int> &Selection)
{
    TListing listing;
    listing.Title = ReportTitle(wrTypeRatios);
    listing.Columns = Columns({{"Shearing", 150, false},
                               {"Fleeces", 55, true},
                               {"%", 45, true},
                               {"Pieces", 55, true},
                               {"%", 45, true},
                               {"Bellies", 55, true},
                               {"%", 45, true},
                               {"Oddments", 65, true},
                               {"%", 45, true},
                               {"Lambs", 55, true},
                               {"%", 45, true}});
    // A single group without a heading holds all the lines. It is made up front, so a selection
    // without rows yields one empty group.
    listing.Groups.append(TGroup{});
    // The order must match the pairs of columns above: fleeces, pieces, bellies, oddments, lambs.
    // The letters also form the column names KgF, KgP and so on, which the rows are read by.
    const char *const types[] = {"F", "P", "B", "O", "L"};
    QString sums;
    // Adds one conditional sum per type, so the database returns a shearing's five weights side by
    // side in one row instead of a row per type.
    for (const char *t : types)
        sums += QStringLiteral(", Sum(IIF(B.WoolType = '%1', L.GWeight, 0)) AS Kg%1").arg(QLatin1String(t));
    ForEachRow(QStringLiteral("SELECT S.[Name], S.ShearingID") + sums +
                   QStringLiteral(" FROM (LS_WoolLots AS L INNER JOIN LS_WoolList AS B ON L.WoolBrandID = "
                                  "B.WoolBrandID) INNER JOIN LS_Shearings AS S ON L.ShearingID = S.ShearingID WHERE "
                                  "L.ClientID = :client GROUP BY S.[Name], S.ShearingID ORDER BY S.[Name], "
                                  "S.ShearingID"),
               "ShearingID", Selection, [&](TovQuery &Q) {
                   double kg[5];
                   double total = 0;
                   // Stores each weight and adds it to the total in one expression. The total
                   // covers just these five types; wool of another type is in neither the cells
                   // nor the 100 %.
                   for (int i = 0; i < 5; ++i)
                       total += kg[i] = Num(Q, QByteArray(QByteArray("Kg") + types[i]).constData());
                   QStringList line{Text(Q, "Name")};
                   for (double k : kg) {
                       // A type without wool leaves both of its cells blank, and the test of total
                       // also prevents a division by zero. With 600, 300 and 100 kg of fleeces,
                       // pieces and bellies the line shows 60.0%, 30.0% and 10.0%, and nothing for
                       // oddments and lambs.
                       const bool shown = total > 0 && k > 0;
                       line << (shown ? F1(k) : QString()) << (shown ? F1(k / total * 100) + u'%' : QString());
                   }
                   listing.Groups[0].Lines.append(line);
               });
    return listing;
}

// ---- Report 5: the sales.

TListing WoolSalesListing(const QList<int> &Selection, const TOptions &Options)
{
    TListing listing;
    listing.Title = ReportTitle(wrSales);
    listing.SummaryOnly = Options.SummaryOnly;
    listing.Columns = Columns({{"Sale Date", 70, false},
                               {"Sale Number", 70, false},
                               {"Bales", 45, true},
                               {"Av Bale Weights", 55, true},
                               {"Total Greasy Kg", 65, true},
                               {"Avg. Micron", 50, true},
                               {"Avg. Yield %", 50, true},
                               {"Gross Income", 75, true},
                               {"Total Clean Kg", 65, true}});
    struct TCut {
        double Bales = 0, Kg = 0, Clean = 0, Gross = 0;
        // The average bale weight is weighted by each sale's greasy kilograms, like the tests.
        // WoolSummary instead divides kilograms by bales.
        TWeighted Micron, Yield, AvWgt;
        QStringList Cells() const
        {
            return {QString(),          QString(),         F0(Bales), F1(AvWgt.Value()), F1(Kg),
                    F2(Micron.Value()), F1(Yield.Value()), F2(Gross), F1(Clean)};
        }
    } report, shearing;
    TGrouping shearings{listing.Groups};
    TCursor at(listing.Groups);
    const auto close = [&] {
        if (TGroup *outer = at.OuterGroup()) {
            outer->FooterCaption = QStringLiteral("Totals & Averages :");
            outer->Footer = shearing.Cells();
        }
    };
    // The shearing's ID gets an alias of its own because LS_WoolSales.* also brings a ShearingID
    // column; the alias leaves no doubt about which one is read.
    ForEachRow(QStringLiteral("SELECT LS_Shearings.ShearingID AS aShearingID, LS_Shearings.[Name], "
                              "LS_Shearings.Startdate, LS_WoolSales.* FROM LS_Shearings INNER JOIN LS_WoolSales ON "
                              "LS_Shearings.ShearingID = LS_WoolSales.ShearingID WHERE LS_WoolSales.ClientID = :client "
                              "ORDER BY LS_Shearings.[StartDate], LS_WoolSales.TheDate, LS_WoolSales.SaleID"),
               "aShearingID", Selection, [&](TovQuery &Q) {
                   bool isNew = false;
                   shearings.Next(QString::number(Int(Q, "aShearingID")),
                                  QStringLiteral("Shearing : ") + Text(Q, "Name"), isNew);
                   // Closing comes first, while the cursor and the totals still belong to the
                   // previous shearing.
                   if (isNew) {
                       close();
                       shearing = TCut{};
                       at.NewOuter();
                   }
                   // Taken after NewOuter, so it is the group of this row's shearing. No group is
                   // appended before the row is done, so the reference holds that long.
                   TGroup &g = *at.OuterGroup();
                   TField *date = Q.FieldByName(QStringLiteral("TheDate"));
                   const double kg = Num(Q, "TotalGreasyKg");
                   // A sale without a date gets an empty cell; the test keeps the null field from
                   // being converted to a date.
                   g.Lines.append({date->IsNull() ? QString() : SysUtils::DateToStr(date->AsDateTime()),
                                   Text(Q, "SaleNumber"), F0(Num(Q, "Bales")), F1(Num(Q, "AvWgt")), F1(kg),
                                   F2(Num(Q, "AvgMicron")), F1(Num(Q, "AvgYield")), F2(Num(Q, "Gross")),
                                   F1(Num(Q, "TotalCleanKg"))});
                   for (TCut *c : {&shearing, &report}) {
                       c->Bales += Num(Q, "Bales");
                       c->Kg += kg;
                       c->Clean += Num(Q, "TotalCleanKg");
                       c->Gross += Num(Q, "Gross");
                       c->Micron.Add(kg, Num(Q, "AvgMicron"));
                       c->Yield.Add(kg, Num(Q, "AvgYield"));
                       c->AvWgt.Add(kg, Num(Q, "AvWgt"));
                   }
               });
    close();
    listing.SummaryCaption = QStringLiteral("Totals & Averages :");
    listing.Summary = report.Cells();
    return listing;
}

// ---- Report 6: the unsold lots.

TListing UnsoldWool(const QList<int> &Selection, const TOptions &Options, bool NewZealand)
{
    TListing listing;
    listing.Title = ReportTitle(wrUnsold);
    listing.SummaryOnly = Options.SummaryOnly;
    listing.Columns = Columns(
        {{"Lot #", 60, false}, {"Wool Brand", 150, false}, {"Greasy Weight", 80, true}, {"Shearing", 200, false}});
    TGrouping shearings{listing.Groups};
    double total = 0;
    // A lot counts as unsold while its SummaryID is NULL or not above 0. The ORDER BY has
    // ShearingID after StartDate so that two shearings starting on the same day do not mix their
    // rows, which would split them into many small groups. The LEFT JOIN keeps lots whose brand is
    // not in the list.
    ForEachRow(QStringLiteral("SELECT L.LotNumber, L.GWeight, L.ShearingID, B.Descr, B.LongName, S.[Name] FROM "
                              "(LS_WoolLots AS L LEFT JOIN LS_WoolList AS B ON L.WoolBrandID = B.WoolBrandID) INNER "
                              "JOIN LS_Shearings AS S ON L.ShearingID = S.ShearingID WHERE (L.ClientID = :client) AND "
                              "((L.SummaryID IS NULL) OR (L.SummaryID <= 0)) ORDER BY S.StartDate, L.ShearingID, "
                              "L.LotNumber, L.WoolLotID"),
               "ShearingID", Selection, [&](TovQuery &Q) {
                   bool isNew = false;
                   // The returned group is filled at once, and no footer has to be written later,
                   // so this report needs no cursor.
                   TGroup &g = shearings.Next(QString::number(Int(Q, "ShearingID")), QString(), isNew);
                   g.Lines.append({Text(Q, "LotNumber"), BrandText(Text(Q, "Descr"), Text(Q, "LongName"), NewZealand),
                                   F1(Num(Q, "GWeight")), Text(Q, "Name")});
                   total += Num(Q, "GWeight");
               });
    listing.SummaryCaption = QStringLiteral("Totals :");
    listing.Summary = QStringList{QString(), QString(), F1(total), QString()};
    return listing;
}

// ---- Reports 7 and 8: the summaries.

TListing WoolSummary(const QList<int> &Selection, const TOptions &Options, bool Super)
{
    TListing listing;
    listing.Title = ReportTitle(Super ? wrSuperSummary : wrSummary);
    listing.Landscape = true;
    listing.SummaryOnly = Options.SummaryOnly;
    // The first column holds the footers' captions.
    listing.Columns = Columns({{"", 120, false},
                               {"Bales", 45, true},
                               {"Av Bale Weights", 55, true},
                               {"Greasy Flc Wgt", 55, true},
                               {"Clean Flc Wgt", 55, true},
                               {"Greasy Kg", 65, true},
                               {"Avg. Micron", 50, true},
                               {"Avg. Yield %", 50, true},
                               {"Tally", 50, true},
                               {"Gross Income", 80, true},
                               {"Total Costs", 80, true},
                               {"Net Income", 80, true},
                               {"Net Per Head", 65, true},
                               {"Lambs", 45, true}});
    // Used in two ways: a fresh one per row for the group's footer, and one that adds up the whole
    // report. Averages are computed from the sums when the cells are made: 1500 kg in 8 bales from
    // 300 head give 187.5 per bale and 5.0 per head.
    struct TCut {
        double Bales = 0, Kg = 0, Clean = 0, Tally = 0, Net = 0, Costs = 0, Gross = 0, Lambs = 0;
        TWeighted Micron, Yield;
        QStringList Cells() const
        {
            return {QString(),
                    F0(Bales),
                    F1(Global::SafeDivide(Kg, Bales)),
                    F1(Global::SafeDivide(Kg, Tally)),
                    F1(Global::SafeDivide(Clean, Tally)),
                    F1(Kg),
                    F2(Micron.Value()),
                    F1(Yield.Value()),
                    F0(Tally),
                    Money(Gross),
                    Money(Costs),
                    Money(Net),
                    Money(Global::SafeDivide(Net, Tally)),
                    F0(Lambs)};
        }
    } report;
    // The two statements split the table by IsSuperSummary. An ordinary summary takes its name
    // from the joined shearing; a super summary carries its own SummaryName and is read without
    // that join. Both hand out the ID as aShearingID, the column ForEachRow filters by.
    const QString sql =
        Super
            ? QStringLiteral("SELECT Ls_WoolSummaries.ShearingID AS aShearingID, * FROM Ls_WoolSummaries WHERE "
                             "(Ls_WoolSummaries.IsSuperSummary <> 0) AND (Ls_WoolSummaries.ClientID = :client) "
                             "ORDER BY Ls_WoolSummaries.SummaryName")
            : QStringLiteral("SELECT Ls_WoolSummaries.*, LS_Shearings.[Name] AS ShearingName, "
                             "Ls_WoolSummaries.ShearingID AS aShearingID FROM Ls_WoolSummaries INNER JOIN LS_Shearings "
                             "ON Ls_WoolSummaries.ShearingID = LS_Shearings.ShearingID WHERE "
                             "(Ls_WoolSummaries.IsSuperSummary = 0) AND (Ls_WoolSummaries.ClientID = :client) ORDER "
                             "BY LS_Shearings.StartDate DESC");
    TGrouping groups{listing.Groups};
    ForEachRow(sql, "aShearingID", Selection, [&](TovQuery &Q) {
        bool isNew = false;
        TGroup &g = groups.Next(QString::number(Int(Q, "aShearingID")),
                                Super ? QStringLiteral("Summary: ") + Text(Q, "SummaryName")
                                      : QStringLiteral("Shearing : ") + Text(Q, "ShearingName"),
                                isNew);
        TCut row;
        row.Bales = Num(Q, "SumBales");
        row.Kg = Num(Q, "SumTotGfw");
        row.Clean = Num(Q, "SumTotCfw");
        row.Tally = Num(Q, "SumTally");
        // Net income is the stored figure and is not derived from gross and costs here, so the
        // three columns agree only as far as the stored row does.
        row.Net = Num(Q, "SumNet");
        row.Gross = Num(Q, "SumGross");
        row.Lambs = Num(Q, "SumLambs");
        // Total costs are the sum of these seven fields; a NULL cost adds 0. A new kind of cost
        // has to be listed here to reach the line, the footer and the report total.
        for (const char *cost : {"SumShearing", "SumTax", "SumBroker", "SumTests", "SumFreight", "SumOther", "SumLevy"})
            row.Costs += Num(Q, cost);
        row.Micron.Add(row.Kg, Num(Q, "AveMicron"));
        row.Yield.Add(row.Kg, Num(Q, "Aveyield"));
        // A line shows the row's own averages; its footer adds up the group.
        g.Lines.append({QString(), F0(row.Bales), F1(Num(Q, "AvWgt")), F1(Num(Q, "AvGfw")), F1(Num(Q, "AvCfw")),
                        F1(row.Kg), F2(Num(Q, "AveMicron")), F1(Num(Q, "Aveyield")), F0(row.Tally), Money(row.Gross),
                        Money(row.Costs), Money(row.Net), Money(Global::SafeDivide(row.Net, row.Tally)),
                        F0(row.Lambs)});
        // Each group holds one summary row: its footer is the row's figures.
        g.FooterCaption = QStringLiteral("Totals & Averages :");
        g.Footer = row.Cells();
        // The sums are added field by field. The averages cannot be added that way, so micron and
        // yield go into the report again with the row's kilograms as weight.
        report.Bales += row.Bales;
        report.Kg += row.Kg;
        report.Clean += row.Clean;
        report.Tally += row.Tally;
        report.Net += row.Net;
        report.Costs += row.Costs;
        report.Gross += row.Gross;
        report.Lambs += row.Lambs;
        report.Micron.Add(row.Kg, Num(Q, "AveMicron"));
        report.Yield.Add(row.Kg, Num(Q, "Aveyield"));
    });
    listing.SummaryCaption = QStringLiteral("Totals & Averages :");
    listing.Summary = report.Cells();
    return listing;
}

// ---- Report 9: the bales.

TListing WoolBales(const QList<int> &Selection, const TOptions &Options, bool NewZealand)
{
    TListing listing;
    listing.Title = ReportTitle(wrBales);
    listing.SummaryOnly = Options.SummaryOnly;
    listing.FooterFrames = !Options.SummaryOnly;
    // A summary shows just the footers, whose captions already name brand and shearing, so the
    // columns lose their headings except the kilograms. There are five columns either way, because
    // the same lines and footers of five cells are built for both.
    if (Options.SummaryOnly)
        listing.Columns =
            Columns({{"", 70, false}, {"", 80, false}, {"", 70, false}, {"Total Greasy Kg", 80, true}, {"", 90, false}});
    else
        listing.Columns = Columns({{"Bale Number", 70, false},
                                   {"Wool Brand Type", 80, false},
                                   {"Lot Number", 70, false},
                                   {"Lot Greasy Kg", 80, true},
                                   {"Lot Buyers Type", 90, false}});
    TGrouping shearings{listing.Groups};
    TCursor at(listing.Groups);
    double shearingKg = 0, brandKg = 0;
    // Both texts belong to the group being closed. The closing lambdas run when the row in hand is
    // already the next group's, so the names cannot be taken from the query at that point.
    QString brandKey, shearingName;
    const auto closeBrand = [&] {
        if (TGroup *inner = at.InnerGroup()) {
            inner->FooterCaption = brandKey;
            inner->Footer = QStringList{QString(), QString(), QString(), F1(brandKg), QString()};
        }
    };
    const auto closeShearing = [&] {
        if (TGroup *outer = at.OuterGroup()) {
            outer->FooterCaption = QStringLiteral("Shearing: ") + shearingName;
            outer->Footer = QStringList{QString(), QString(), QString(), F1(shearingKg), QString()};
        }
    };
    // The LEFT JOINs keep bales that are in no lot yet or have no known brand; their lot or brand
    // cells have no data to show.
    ForEachRow(QStringLiteral("SELECT W.ShearingID, S.[Name], S.ShearYear, S.ShearMonth, S.StartDate, S.EndDate, "
                              "W.BaleNumber, W.WoolBrandID, B.Descr, B.LongName, B.WoolType, L.LotNumber, L.GWeight AS "
                              "LotGWeight, W.WoolLotID, L.GPrice, L.Buyerstype, W.Weight FROM ((LS_WoolBales AS W "
                              "INNER JOIN LS_Shearings AS S ON W.ShearingID = S.ShearingID) LEFT JOIN LS_WoolLots AS L "
                              "ON W.WoolLotID = L.WoolLotID) LEFT JOIN LS_WoolList AS B ON W.WoolBrandID = "
                              "B.WoolBrandID WHERE W.ClientID = :client GROUP BY W.ShearingID, S.[Name], S.ShearYear, "
                              "S.ShearMonth, S.StartDate, S.EndDate, W.BaleNumber, W.WoolBrandID, B.Descr, B.LongName, "
                              "B.WoolType, L.LotNumber, L.GWeight, W.WoolLotID, L.GPrice, L.Buyerstype, W.Weight ORDER "
                              "BY W.BaleNumber, L.LotNumber"),
               "ShearingID", Selection, [&](TovQuery &Q) {
                   bool isNew = false;
                   shearings.Next(QString::number(Int(Q, "ShearingID")),
                                  Options.SummaryOnly ? QString() : QStringLiteral("Shearing : ") + Text(Q, "Name"),
                                  isNew);
                   const QString brand = BrandText(Text(Q, "Descr"), Text(Q, "LongName"), NewZealand);
                   // The brand is closed before its shearing and both before NewOuter. brandKg is
                   // not reset here: NewOuter leaves no inner group, so the brand test below runs
                   // for this row and does it.
                   if (isNew) {
                       closeBrand();
                       closeShearing();
                       shearingKg = 0;
                       shearingName = Text(Q, "Name");
                       at.NewOuter();
                   }
                   if (!at.InnerGroup() || brand != brandKey) {
                       closeBrand();
                       brandKg = 0;
                       // In a summary the heading is empty, since the footer's caption carries the
                       // brand. brandKey is set either way, as it serves both the comparison and
                       // that caption.
                       at.NewInner(Options.SummaryOnly ? QString() : brand);
                       brandKey = brand;
                   }
                   // The bale's own weight, not the lot's greasy weight, which repeats on each
                   // bale: a lot of 1800 kg in 10 bales would otherwise add 18000.
                   const double kg = Num(Q, "Weight");
                   at.InnerGroup()->Lines.append({QString::number(Int(Q, "BaleNumber")), Text(Q, "WoolType"),
                                                  Text(Q, "LotNumber"), F1(kg), Text(Q, "Buyerstype")});
                   brandKg += kg;
                   shearingKg += kg;
               });
    closeBrand();
    closeShearing();
    return listing;
}

// NewZealand goes only to the reports that show long brand names. The selection should not be
// empty: no row would match, and the result would be a listing without lines.
TListing Build(int Report, const QList<int> &Selection, const TOptions &Options, bool NewZealand)
{
    switch (Report) {
    case wrMobCuts:
        return MobWoolCuts(Selection, Options);
    case wrMobTests:
        return MobWoolTests(Selection, Options, NewZealand);
    case wrLotTests:
        return WoolLotTests(Selection, Options, NewZealand);
    case wrTypeRatios:
        return WoolTypeRatios(Selection);
    case wrSales:
        return WoolSalesListing(Selection, Options);
    case wrUnsold:
        return UnsoldWool(Selection, Options, NewZealand);
    case wrSummary:
        return WoolSummary(Selection, Options, false);
    case wrSuperSummary:
        return WoolSummary(Selection, Options, true);
    case wrBales:
        return WoolBales(Selection, Options, NewZealand);
    // The mob groups report also ends here and gives an empty listing. It is made by
    // WoolMobGroups::MobGroupsReport, which needs a total in kilograms that this function does not
    // receive.
    default:
        return {};
    }
}

} // namespace WoolReports
