#include "vek/pasture/PBApplyFeeds.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/pasture/PBGlobals.h"

#include <cstdlib>

using namespace PB_Classes;

namespace PB_ApplyFeeds {

namespace {

TCurrency Field(TovQuery &Query, const char *Name)
{
    return TCurrency::FromDouble(Query.FieldByName(QLatin1String(Name))->AsFloat());
}

const TCurrency Hundred = TCurrency::FromInt(100);

} // namespace

TCurrency RoundTo2(TCurrency Value)
{
    const std::int64_t units = Value.Units();
    const std::int64_t step = 100;
    const std::int64_t rounded = (std::llabs(units) + step / 2) / step * step;
    return TCurrency::FromUnits(units < 0 ? -rounded : rounded);
}

TApplyFeeds::TApplyFeeds(TPaddockObj *Paddock, TDateTime Date) : Paddock(Paddock), Date(Date)
{
    PB_Globals::LoadNResponseSettings();
    NResponse = PB_Globals::State().NResponse;
    Surplus = Paddock->GetSurplus(Date, false);
    Deficit = Surplus.Units() < 0 ? -Surplus : Surplus;
    Loading = true;
    const TSupplementListObj &entries = Paddock->Supplements;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Consumables.ConID, Consumables.Consumable, FertNutrList.Percent AS NitrogenPcnt, "
                           "Units.Unit FROM (Consumables INNER JOIN FertNutrList ON Consumables.ConID = "
                           "FertNutrList.ConId) INNER JOIN Units ON Consumables.ApplUnits = Units.UnitID WHERE "
                           "(FertNutrList.NutrientID=1) AND (Consumables.Type=1) AND (FertNutrList.Percent IS NOT "
                           "NULL) AND (FertNutrList.Percent > 0) ORDER BY Consumable"),
            dbUtil::ooReRaise);
        for (; !q->Eof(); q->Next()) {
            TNitrogenRow row;
            row.ConID = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
            row.Consumable = q->FieldByName(QStringLiteral("Consumable"))->AsString().left(20);
            row.Unit = q->FieldByName(QStringLiteral("Unit"))->AsString().left(20);
            row.NitrogenPcnt = Field(*q, "NitrogenPcnt");
            Nitrogen << row;
        }
    }
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Consumables.ConID, Consumables.Consumable, Units.Unit, Consumables.FeedKgPerDay "
                           "FROM Consumables INNER JOIN Units ON Consumables.ApplUnits = Units.UnitID WHERE "
                           "(Consumables.Type=32) AND (Units.Type = 'M') ORDER BY Consumables.Consumable"),
            dbUtil::ooReRaise);
        for (; !q->Eof(); q->Next()) {
            TFeedRow row;
            row.ConID = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
            row.Consumable = q->FieldByName(QStringLiteral("Consumable"))->AsString().left(20);
            row.Unit = q->FieldByName(QStringLiteral("Unit"))->AsString().left(20);
            row.FeedKgPerDay = Field(*q, "FeedKgPerDay");
            Feeds << row;
        }
    }
    if (entries.Count() == 0) {
        if (Nitrogen.size() == 1)
            Nitrogen[0].Apply = true;
        if (Feeds.size() == 1)
            Feeds[0].Pcnt = 100;
    } else {
        for (int i = 0; i < entries.Count(); ++i) {
            const TSupplementObj *e = entries.GetItem(i);
            if (e->TheDate != Date)
                continue;
            for (TNitrogenRow &row : Nitrogen)
                if (e->Type == 1 && row.ConID == e->ConID) {
                    row.Actual = e->Rate;
                    row.Apply = true;
                }
            for (TFeedRow &row : Feeds)
                if (e->Type == 32 && row.ConID == e->ConID) {
                    row.Actual = e->Rate;
                    row.Pcnt = static_cast<int>(e->ApplyPcnt.Units() / TCurrency::Scale);
                }
        }
    }
    HasAnimals = !Paddock->Allocations.GetPeriodTotal(0, 0, Date).IsZero();
    Position = HasAnimals ? StoredPosition(Paddock->BudgetID, Paddock->PdkID, Date) : 0;
    Loading = false;
}

int TApplyFeeds::StoredPosition(int BudgetID, int PdkID, TDateTime Date)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Position FROM PB_Slider\r\nWHERE (BudgetID = %1) AND (PdkID = %2) AND (TheDate = %3)")
            .arg(BudgetID)
            .arg(PdkID)
            .arg(dbUtil::DateToSQL(Date)),
        dbUtil::ooReRaise);
    return q->Eof() ? 50 : q->FieldByName(QStringLiteral("Position"))->AsInteger();
}

QString TApplyFeeds::Heading(const QString &AreaUnit) const
{
    return (Surplus.Units() >= 0 ? QStringLiteral("Surplus:") : QStringLiteral("Deficit:")) + QStringLiteral(" ") +
           SysUtils::FormatFloat(QStringLiteral("0.0"), Deficit.ToDouble()) + QStringLiteral(" kg DM/") + AreaUnit +
           QStringLiteral("/Day");
}

TCurrency TApplyFeeds::FeedShare() const
{
    return TCurrency::FromInt(Position) / Hundred * Deficit;
}

int TApplyFeeds::PcntTotal() const
{
    int total = 0;
    for (const TFeedRow &row : Feeds)
        total += row.Pcnt;
    return total;
}

void TApplyFeeds::RecalcFeed(int Row)
{
    if (Loading || Recalculating || Row < 0 || Row >= Feeds.size())
        return;
    Recalculating = true;
    TFeedRow &row = Feeds[Row];
    TCurrency actual = RoundTo2(row.Actual);
    const TCurrency intake = PB_Globals::GetMonthIntake(Date);
    const TCurrency recommend = RoundTo2(TCurrency::FromInt(row.Pcnt) / Hundred * row.FeedKgPerDay *
                                         (intake.IsZero() ? TCurrency() : FeedShare() / intake) * Paddock->Area);
    if (actual.IsZero() || row.Recommend == actual)
        actual = recommend;
    row.Actual = RoundTo2(actual);
    row.Recommend = recommend;
    Recalculating = false;
}

void TApplyFeeds::RecalcNitrogen(int Row, bool FromUser)
{
    if (Loading || Recalculating || Row < 0 || Row >= Nitrogen.size())
        return;
    Recalculating = true;
    TNitrogenRow &row = Nitrogen[Row];
    TCurrency actual = RoundTo2(row.Actual);
    const TCurrency content = row.NitrogenPcnt / Hundred;
    const TCurrency recommend = RoundTo2(content.IsZero() ? TCurrency() : (NitrogenShare() / NResponse) / content);
    if (actual.IsZero() || row.Recommend == actual)
        actual = recommend;
    row.Actual = RoundTo2(actual);
    row.Recommend = recommend;
    row.Growth = RoundTo2(content * row.Actual * NResponse);
    if (FromUser && row.Apply)
        for (int i = 0; i < Nitrogen.size(); ++i)
            if (i != Row)
                Nitrogen[i].Apply = false;
    Recalculating = false;
}

void TApplyFeeds::RecalcAll()
{
    if (Loading)
        return;
    for (int i = 0; i < Feeds.size(); ++i)
        RecalcFeed(i);
    for (int i = 0; i < Nitrogen.size(); ++i)
        RecalcNitrogen(i, false);
}

void TApplyFeeds::Clear()
{
    for (int i = 0; i < Feeds.size(); ++i) {
        Feeds[i].Pcnt = 0;
        RecalcFeed(i);
    }
    for (int i = 0; i < Nitrogen.size(); ++i) {
        Nitrogen[i].Apply = false;
        RecalcNitrogen(i, false);
    }
}

QString TApplyFeeds::CheckOK() const
{
    const int total = PcntTotal();
    if (Position > 0 && total != 100 && total != 0)
        return QStringLiteral("Please finish selecting the %1 to use").arg(QStringLiteral("Supplementary Feeding"));
    return QString();
}

void TApplyFeeds::Apply()
{
    TSupplementListObj &entries = Paddock->Supplements;
    const TDateTime end = PB_Globals::BudgetInfo().EndDate;
    // The period starts the feed is repeated into, none after the plan's end.
    QList<TDateTime> repeats;
    TDateTime d = Date;
    for (int k = 0; k < Repeat; ++k) {
        d = PB_Globals::NextPeriod(d);
        if (d > end)
            break;
        repeats << d;
    }
    entries.DeleteAtDate(Date);
    if (Position > 0) {
        for (TDateTime r : repeats)
            entries.DeleteFeedAtDate(r);
        for (const TFeedRow &row : Feeds) {
            if (row.Pcnt <= 0)
                continue;
            for (TDateTime at : QList<TDateTime>{Date} + repeats)
                entries.SetSupplement(row.ConID, row.Consumable, at, 32, TCurrency::FromInt(row.Pcnt), row.FeedKgPerDay,
                                      TCurrency(), row.Actual, QString());
        }
    }
    if (Position < 100)
        for (const TNitrogenRow &row : Nitrogen)
            if (row.Apply)
                entries.SetSupplement(row.ConID, row.Consumable, Date, 1, Hundred, TCurrency(), row.NitrogenPcnt,
                                      row.Actual, row.Unit);
    entries.Modified = true;
}

void TApplyFeeds::StorePosition() const
{
    // The old row goes only with the new one in its place.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        PB_Globals::Write(QStringLiteral("DELETE FROM PB_Slider WHERE (BudgetID = %1) AND (PdkID = %2) AND (TheDate = %3)")
                              .arg(Paddock->BudgetID)
                              .arg(Paddock->PdkID)
                              .arg(dbUtil::DateToSQL(Date)));
        PB_Globals::Write(QStringLiteral("INSERT INTO PB_Slider (BudgetID,PdkID,TheDate,Position) VALUES (%1,%2,%3,%4)")
                              .arg(Paddock->BudgetID)
                              .arg(Paddock->PdkID)
                              .arg(dbUtil::DateToSQL(Date))
                              .arg(Position));
    });
}

} // namespace PB_ApplyFeeds
