/*
 * Builds the statements and texts of the agistment, transfer and produce listings and works out
 * the figures of a single agistment line. An entry number picks the caption, the story and the
 * statement together. A row's values go through LineFigures first, since ExpectedIncome takes its
 * rate from the resulting TLine. Nothing is kept between calls: the report functions hand back SQL
 * text for the caller to run, while CurrentMobTally runs its own query.
 */
#include "vek/lsreports/Agistments.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"

#include <cmath>

namespace Agistments {

namespace {

struct TEntryInfo {
    const char *Caption, *Story;
};
// Indexed by TEntry, so the rows must stay in the enum's order. An entry added to the enum without
// a row here would have null pointers, which show as an empty caption and story.
const TEntryInfo kEntries[kEntryCount] = {
    {"Mob Agistments In and Out (Income)",
     "This report will list all recorded agistment In/Out transactions on selected mobs between the selected dates. "
     "The report is grouped by category."},
    {"Mob Agistments Away and Return (Expense)",
     "This report will list all recorded agistment Away/Return transactions on selected mobs between the selected "
     "dates. The report is grouped by category."},
    {"Mob Transfers In and Out",
     "This report will list all recorded transfers transactions on selected mobs between the selected dates. The "
     "report is grouped by category."},
};

// Indexed by TProduceEntry. Order is appended to the statement as it stands, so it needs its
// leading space.
const TProduceInfo kProduce[kProduceEntryCount] = {
    {"Livestock Produce : Listed by Mobs", "qrep_lsprod2", "Category;MobCode;Item",
     " order by mobcode, ls_harvest.thedate "},
    {"Livestock Produce : Listed by Paddock", "qrep_lsprod1", "Farm;Pdk;Item", " order by farm, pdk, ls_harvest.thedate "},
};

// The agistment columns of both agistment entries; Supplier is the other party.
QString AgistmentSQL(const QString &Supplier, const QString &Join, const QString &Condition)
{
    // Supplier goes in as an SQL expression, so a literal must bring its own quotes, as 'External
    // Party' does. The single arg call fills the three markers in one pass, so text in one
    // argument is not mistaken for a marker of another.
    return QStringLiteral(
               "SELECT LS_MobStats.TheDate, LS_MobStats.MiscIncome, LS_MobStats.MiscCosts, LS_MobStats.TotalDays, "
               "LS_Categories.Category, LS_MobsList.MobCode, LS_MobsList.Nickname, LS_MobStats.Agistments AS Tally, "
               "LS_MobStats.ActivityID, LS_MobStats.MobID, %1 AS Supplier, LS_MobStats.CostPerHead, "
               "LS_MobStats.TotVal AS TotCost FROM ((LS_MobStats INNER JOIN LS_MobsList ON (LS_MobStats.MobID = "
               "LS_MobsList.MobID AND LS_MobStats.ClientID = LS_MobsList.ClientID)) LEFT JOIN LS_Categories ON "
               "LS_MobsList.CatID = LS_Categories.CatID)%2 WHERE %3")
        .arg(Supplier, Join, Condition);
}

} // namespace

QString EntryCaption(int Entry)
{
    return QString::fromLatin1(kEntries[std::clamp(Entry, 0, kEntryCount - 1)].Caption);
}

QString Story(int Entry)
{
    return QString::fromLatin1(kEntries[std::clamp(Entry, 0, kEntryCount - 1)].Story);
}

QString ReportSQL(int Entry, TDateTime From, TDateTime To, bool ByBusinessUnit)
{
    QString sql, sort;
    switch (Entry) {
    case aeInOut:
        // Activities 1172 and 1173 are left to the away and return entry. That one takes 1172 with
        // either sign but 1173 only with a count above zero, so a 1173 row with a negative count
        // is in neither listing.
        sql = AgistmentSQL(QStringLiteral("'External Party'"), QString(),
                           QStringLiteral("(LS_MobStats.Agistments<>0) AND (LS_MobStats.ActivityID not in (1172, "
                                          "1173))"));
        sort = QStringLiteral("Supplier;Category;Mobcode;ls_mobstats.TheDate");
        break;
    case aeAwayReturn:
        // For these activities SupplierID is matched to a paddock, whose name becomes the
        // Supplier. The left join keeps a line whose paddock is not found, with a null Supplier.
        sql = AgistmentSQL(QStringLiteral("PdkStats.Pdk"),
                           QStringLiteral(" LEFT JOIN PdkStats ON (LS_MobStats.SupplierID = PdkStats.PdkID AND "
                                          "LS_MobStats.ClientID = PdkStats.ClientID)"),
                           QStringLiteral("(LS_MobStats.Agistments<>0) AND ((LS_MobStats.ActivityID = 1172) or "
                                          "((LS_MobStats.ActivityID = 1173) and (LS_MobStats.Agistments>0)))"));
        sort = QStringLiteral("Supplier;Category;Mobcode;ls_mobstats.TheDate");
        break;
    default:
        sql = QStringLiteral(
            "SELECT LS_MobStats.TheDate, LS_Categories.Category, LS_MobsList.MobCode, LS_MobsList.Nickname, "
            "ClientBudget.ChildName AS BusinessUnit, QV_Stations.Station AS Supplier, LS_MobStats.Transfers, "
            "LS_MobStats.ActivityID, LS_MobStats.MobID, IIf(LS_MobStats.ActivityID = 1165, 'Transfered From: ', "
            "'Transfered To: ') AS Direction FROM (((LS_MobStats INNER JOIN LS_MobsList ON (LS_MobStats.MobID = "
            "LS_MobsList.MobID AND LS_MobStats.ClientID = LS_MobsList.ClientID)) LEFT JOIN LS_Categories ON "
            "LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN ClientBudget ON LS_MobStats.ClientID = "
            "ClientBudget.ID) LEFT JOIN QV_Stations ON (LS_MobStats.SupplierID = QV_Stations.StationID AND "
            "LS_MobStats.ClientID = QV_Stations.ClientID) WHERE LS_MobStats.ActivityID in (1165, 1166, 1174)");
        sort = QStringLiteral("ActivityID;Category;MobCode;ls_mobstats.TheDate");
    }
    // Flooring drops the time of day, so a From or To taken during the day still covers rows dated
    // that day at midnight.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("( ls_mobstats.TheDate >=") + dbUtil::DateToSQL(std::floor(From)) +
                                    QStringLiteral(") AND (ls_mobstats.TheDate <=") +
                                    dbUtil::DateToSQL(std::floor(To)) + QStringLiteral(")"));
    // Only the transfers statement selects BusinessUnit; the agistment statements have no such
    // column to sort by, so the flag is ignored for them.
    if (ByBusinessUnit && Entry == aeTransfers)
        sort.prepend(QStringLiteral("BusinessUnit;"));
    dbUtil::SetSQLTextSortOrder(sql, sort, QStringLiteral("AAAAA"));
    return sql;
}

// For an away and return line of 50 head at 10 a head, with misc 100, 14 days and a TotCost of
// 500, the rate is 10 - 100 / 50 = 8, made weekly as 8 / 14 * 7 = 4, and the total is 400.
TLine LineFigures(bool AwayReturn, double Tally, double CostPerHead, double Misc, double TotalDays, double TotCost)
{
    TLine line;
    const double head = std::fabs(Tally);
    line.Rate = CostPerHead - (head == 0 ? 0 : Misc / head);
    // The signs run opposite ways: a positive tally is stock returning on an away and return line,
    // a negative one is stock leaving on an in and out line.
    line.Weekly = AwayReturn ? Tally > 0 : Tally < 0;
    if (line.Weekly)
        line.Rate = TotalDays == 0 ? 0 : line.Rate / TotalDays * 7;
    // Total is filled in for every line, so HasTotal has to be tested before it is printed or
    // added up.
    line.HasTotal = AwayReturn || Tally < 0;
    line.Total = TotCost - Misc;
    return line;
}

// Treats the rate as weekly: 100 head at 1.4 over 30 days give 100 * 1.4 / 7 * 30 = 600, and a
// tally of -100 gives -600. The sign comes from Tally alone.
double ExpectedIncome(const TLine &Line, double Tally, TDateTime Date, TDateTime AsAt)
{
    const double days = std::floor(AsAt) - std::floor(Date);
    const double income = std::fabs(Tally * Line.Rate / 7 * days);
    return Tally > 0 ? income : Tally < 0 ? -income : 0;
}

std::optional<double> CurrentMobTally(int MobID)
{
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SUM(Tally) AS SumTally FROM ls_CurrentStkdPdks WHERE MobID = :m"),
        {{QStringLiteral("m"), MobID}});
    // SUM over no rows still returns one row holding null, so the null test is what tells a mob
    // without current rows from one whose tally adds up to 0.
    TField *sum = q->FindField(QStringLiteral("SumTally"));
    if (q->Eof() || !sum || sum->IsNull())
        return std::nullopt;
    return sum->AsFloat();
}

QString TransferDirection(int ActivityID)
{
    return ActivityID == 1165 ? QStringLiteral("Transfered From: ") : QStringLiteral("Transfered To: ");
}

const TProduceInfo &ProduceInfo(int Entry)
{
    return kProduce[std::clamp(Entry, 0, kProduceEntryCount - 1)];
}

QString ProduceStory(int Entry, const QString &PaddockTerm)
{
    if (Entry == peByPaddocks)
        return SysUtils::Format(QStringLiteral("This report lists livestock production listed by the %s they were in at "
                                               "the time Totals incomes are shown."),
                                {PaddockTerm.toLower()});
    return QStringLiteral("This report lists livestock production listed by mobs Total incomes are shown.");
}

int ProduceSelectorKind(int Entry)
{
    return Entry == peByPaddocks ? 3 : 2;
}

QString ProduceTypesSQL()
{
    return QStringLiteral("SELECT Item, HarvestID FROM LS_HarvestTypes WHERE Item <> 'Wool' ORDER BY Item");
}

QString ProduceSQL(int Entry, TDateTime From, TDateTime To)
{
    QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("ProdRecs"));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    dbUtil::InsertSQLWhere(sql, SysUtils::Format(QStringLiteral(" ls_harvest.thedate >= %s and ls_harvest.thedate <= %s "),
                                                 {dbUtil::DateToSQL(std::floor(From)), dbUtil::DateToSQL(std::floor(To))}));
    // The order clause is plain text added at the end, so the date condition must already be in
    // and the statement must carry no ordering of its own by this point.
    return sql + QString::fromLatin1(ProduceInfo(Entry).Order);
}

} // namespace Agistments
