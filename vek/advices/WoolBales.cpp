#include "vek/advices/WoolBales.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

namespace WoolBales {

namespace {

int Client()
{
    return MultiClient::CurrentClientID;
}

} // namespace

void FirstRange(int ShearingID, int &First, int &Last)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Min(BaleNumber) AS MinB, Max(BaleNumber) AS MaxB FROM LS_WoolBales WHERE (ShearingID = "
                       ":s) AND (ClientID = :client)"),
        {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), Client()}});
    First = q->Field(0)->IsNull() ? 0 : q->Field(0)->AsInteger();
    Last = q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
}

std::vector<TBale> LoadRange(int ShearingID, int First, int Last)
{
    std::vector<TBale> bales;
    if (Last < First)
        return bales;
    bales.resize(size_t(Last - First) + 1);
    for (size_t i = 0; i < bales.size(); ++i)
        bales[i].Number = First + int(i);
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT BaleNumber, WoolBrandID, WoolLotID, WoolKey, Weight, JobNo FROM LS_WoolBales WHERE "
                       "(ShearingID = :s) AND (ClientID = :client) AND (BaleNumber BETWEEN :first AND :last) ORDER BY "
                       "BaleNumber, WoolKey"),
        {{QStringLiteral("s"), ShearingID},
         {QStringLiteral("client"), Client()},
         {QStringLiteral("first"), First},
         {QStringLiteral("last"), Last}});
    for (q->First(); !q->Eof(); q->Next()) {
        TBale &b = bales[size_t(q->Field(0)->AsInteger() - First)];
        b.Stored = true;
        b.BrandID = q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
        b.LotID = q->Field(2)->IsNull() ? 0 : q->Field(2)->AsInteger();
        const int key = q->Field(3)->IsNull() ? 0 : q->Field(3)->AsInteger();
        if (key > 0) {
            b.Keys << key;
            b.Jobs << (q->Field(5)->IsNull() ? 0 : q->Field(5)->AsInteger());
        } else if (b.Jobs.isEmpty() && !q->Field(5)->IsNull()) {
            b.Jobs << q->Field(5)->AsInteger();
        }
        b.Weight = q->Field(4)->IsNull() ? 0 : q->Field(4)->AsFloat();
    }
    return bales;
}

void SaveRange(int ShearingID, int First, int Last, const std::vector<TBale> &Bales)
{
    const int client = Client();
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::DeleteWhere(QStringLiteral("ls_WoolBales"),
                            QStringLiteral("(ShearingID = %1) AND (ClientID = %2) AND (BaleNumber BETWEEN %3 AND %4)")
                                .arg(ShearingID)
                                .arg(client)
                                .arg(First)
                                .arg(Last));
        for (const TBale &b : Bales) {
            const bool keep = b.BrandID > 0 || (b.BrandID == 0 && b.Stored && !b.PaintedNone);
            if (!keep)
                continue;
            const auto append = [&](int Key, int Job) {
                LSBoundSQL::Exec(
                    QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                   "WoolKey, Weight, JobNo) VALUES (:client, :s, :bale, :brand, :lot, :key, :weight, "
                                   ":job)"),
                    {{QStringLiteral("client"), client},
                     {QStringLiteral("s"), ShearingID},
                     {QStringLiteral("bale"), b.Number},
                     {QStringLiteral("brand"), b.BrandID},
                     {QStringLiteral("lot"), b.LotID},
                     {QStringLiteral("key"), Key},
                     {QStringLiteral("weight"), b.Weight},
                     {QStringLiteral("job"), Job > 0 ? QVariant(Job) : QVariant()}});
            };
            if (b.Keys.isEmpty())
                append(0, b.Jobs.value(0));
            else
                for (int i = 0; i < b.Keys.size(); ++i)
                    append(b.Keys[i], b.Jobs.value(i));
        }
    });
}

QString WeightText(double Weight)
{
    return SysUtils::FormatFloat(QStringLiteral("#.0"), Weight);
}

} // namespace WoolBales
