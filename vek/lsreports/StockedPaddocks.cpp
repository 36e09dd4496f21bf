/*
 * Supplies the texts, the sorted statement and the stocking rate arithmetic of the stocked
 * paddocks reports, and traces when a mob entered a paddock. One entry number picks the caption,
 * the story and the sort order, so these must stay in step. AreaPerLU decides the direction of
 * both the heading and the rate. The running totals rely on the bands calling them in order: farm
 * header, then header and footer for each paddock.
 */
#include "vek/lsreports/StockedPaddocks.h"

#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"

#include <cmath>

namespace StockedPaddocks {

namespace {

// Indexed by TEntry, as are the stories below, so a new entry needs its text at the same position
// in both.
const char *const kCaptions[] = {"Stocked Paddocks Report (as at any date)",
                                 "Concise Stocked Paddocks Report (as at any date) ",
                                 "Mob Whereabouts Report (as at any date)"};
const char *const kStories[] = {
    "This report lists %s showing mobs in selected categories Totals and stocking rates are shown.",
    "This concise report lists %s showing mobs in selected categories Totals and stocking rates are shown.",
    "This report lists mobs for selected categories showing their %s. Totals and stocking rates are shown."};

} // namespace

QString EntryCaption(int Entry)
{
    return Entry >= 0 && Entry < kEntryCount ? QString::fromLatin1(kCaptions[Entry]) : QString();
}

QString Story(int Entry, const QString &PaddockPlural)
{
    if (Entry < 0 || Entry >= kEntryCount)
        return QString();
    return QString::fromLatin1(kStories[Entry]).replace(QStringLiteral("%s"), PaddockPlural.toLower());
}

QString EntrySQL(int Entry)
{
    QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("StockedPaddocks"));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    dbUtil::SetSQLTextSortOrder(sql,
                                Entry == seWhereabouts ? QStringLiteral("Category;MobCode;Farm;Pdk")
                                                       : QStringLiteral("Farm;Pdk;Category;MobCode"),
                                QStringLiteral("AAAA"));
    return sql;
}

bool AreaPerLU()
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    return f.ShowinLUPerKm || f.ShowinHaPerDSE;
}

QString RateHeading()
{
    return AreaPerLU() ? Global::GetAreaPerLUCaption() : QStringLiteral("L.U. / Ha");
}

// 200 of area with 50 livestock units gives 4 as area per unit and 0.25 as units per area.
double StockingRate(double Area, double LU, bool PerArea)
{
    return PerArea ? Global::SafeDivide(Area, LU) : Global::SafeDivide(LU, Area);
}

void TStockingTotals::FarmHeader()
{
    FarmArea = 0;
    FarmLU = 0;
}

// The area is known at the header and goes into all three levels at once. The units follow only in
// the footer, so they are cleared here lest the last paddock's figure remain. The report's totals
// are never reset, so each run needs a fresh struct.
void TStockingTotals::PaddockHeader(double DSEArea)
{
    PaddockArea = DSEArea;
    FarmArea += DSEArea;
    ReportArea += DSEArea;
    PaddockLU = 0;
}

void TStockingTotals::PaddockFooter(double PaddockUnits)
{
    if (!TakeUnits)
        return;
    PaddockLU = PaddockUnits;
    FarmLU += PaddockUnits;
    ReportLU += PaddockUnits;
}

TDateTime DateIntoPaddock(int MobID, int PdkID, TDateTime RowDate)
{
    TDateTime start = RowDate;
    // Each step goes back a row; a mob's stay has no more rows than its history has days.
    for (int step = 0; step < 10000; ++step) {
        // With rows of 1 to 5, 5 to 9 and from 9 March, a RowDate of 9 March steps back to the 5th
        // and then the 1st. OutDate is compared by whole day, so times do not break the chain. The
        // strict TheDate < :S makes each step earlier, which ends the walk; a gap between rows
        // ends it too.
        const auto before = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Min(TheDate) FROM LS_StkdPdks WHERE (MobId = :M) AND (PdkID = :P) AND "
                           "(Int(OutDate) = :D) AND (TheDate < :S)"),
            {{QStringLiteral("M"), MobID},
             {QStringLiteral("P"), PdkID},
             {QStringLiteral("D"), int(std::floor(double(start)))},
             {QStringLiteral("S"), double(start)}});
        // Min returns a row even when nothing matches, so the Null is what marks the start of the
        // stay.
        if (before->IsEmpty() || before->Field(0)->IsNull())
            break;
        start = before->Field(0)->AsDateTime();
    }
    return start;
}

} // namespace StockedPaddocks
