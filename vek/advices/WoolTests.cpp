/*
 * Loads a shearing's lots into TLotTests records, works their dependent values in memory and
 * writes one lot back. The column list drives both the select and the update, so a record goes out
 * by the same positions it came in. GreasyChanged, YieldChanged and StartEdit alter only the
 * record they are given, and nothing reaches the table until SaveLotTests, which stores the values
 * as they stand without recomputing them.
 */
#include "vek/advices/WoolTests.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/GlobalText.h"
#include "vek/livestock/LSBoundSQL.h"

namespace WoolTests {

// Entry c names the column behind Values[c], so this order and TColumn must change together.
const char *const ColumnNames[tcColumnCount] = {"GWeight", "Micron",   "CvDiameter", "SchYld", "CWeight",
                                                "Vmb",     "Length",   "Strength",   "BreakT", "BreakM",
                                                "BreakB",  "CvLength", "GPrice",     "CPrice", "TotVal"};

QList<TLotTests> LotsOf(int ShearingID, bool NewZealand)
{
    QString columns;
    for (const char *name : ColumnNames)
        columns += QStringLiteral("L.") + QLatin1String(name) + QStringLiteral(", ");
    // The tests are selected first, so field c is TColumn c and the other fields count on from
    // tcColumnCount. The left join keeps lots whose brand has no row.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT ") + columns +
            QStringLiteral("L.WoolLotID, L.LotNumber, B.Descr, B.LongName, L.Buyerstype, L.SummaryID FROM "
                           "LS_WoolLots AS L LEFT JOIN LS_WoolList AS B ON L.WoolBrandID = B.WoolBrandID WHERE "
                           "(L.ShearingID = :s) AND (L.ClientID = :client) ORDER BY L.ShearingID, L.LotNumber, "
                           "L.WoolLotID"),
        {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), MultiClient::CurrentClientID}});
    QList<TLotTests> lots;
    for (q->First(); !q->Eof(); q->Next()) {
        TLotTests lot;
        // A null field stays a null QVariant, which lets StartEdit tell an empty yield from an
        // entered 0.
        for (int c = 0; c < tcColumnCount; ++c)
            if (!q->Field(c)->IsNull())
                lot.Values[c] = q->Field(c)->AsFloat();
        lot.WoolLotID = q->Field(tcColumnCount)->AsInteger();
        lot.LotNumber = q->Field(tcColumnCount + 1)->AsString();
        const QString descr = q->Field(tcColumnCount + 2)->AsString();
        const QString longName = q->Field(tcColumnCount + 3)->AsString();
        lot.Brand = NewZealand ? longName + QStringLiteral(" (") + descr + QLatin1Char(')') : descr;
        lot.BuyersType = q->Field(tcColumnCount + 4)->AsString();
        if (!q->Field(tcColumnCount + 5)->IsNull())
            lot.SummaryID = q->Field(tcColumnCount + 5)->AsInteger();
        lots.append(lot);
    }
    return lots;
}

void GreasyChanged(TLotTests &Lot)
{
    // The yield has no part in the total value, but both clean figures depend on the greasy ones
    // and so are worked again.
    Lot.Values[tcTotVal] = Lot.Value(tcGWeight) * Lot.Value(tcGPrice);
    YieldChanged(Lot);
}

void YieldChanged(TLotTests &Lot)
{
    // With 1000 kg at 8 and a yield of 80, the clean weight is 800 and the clean price 10, which
    // leaves the total at 8000.
    Lot.Values[tcCWeight] = Lot.Value(tcSchYld) / 100 * Lot.Value(tcGWeight);
    Lot.Values[tcCPrice] = Lot.Value(tcGPrice) * Global::SafeDivide(100, Lot.Value(tcSchYld));
}

void StartEdit(TLotTests &Lot)
{
    // Only null is replaced; a stored 0 stays. The clean figures are not reworked here.
    if (Lot.Values[tcSchYld].isNull())
        Lot.Values[tcSchYld] = 100.0;
}

double Hauteur(const TLotTests &Lot)
{
    // A lot with no tests gives the constant 21.8, not 0.
    return 0.43 * Lot.Value(tcLength) + 0.35 * Lot.Value(tcStrength) + 1.38 * Lot.Value(tcMicron) -
           0.15 * Lot.Value(tcBreakM) - 0.45 * Lot.Value(tcVmb) - 0.59 * Lot.Value(tcCvDiameter) -
           0.32 * Lot.Value(tcCvLength) + 21.8;
}

QString HauteurText(const TLotTests &Lot)
{
    return QString::asprintf("%.1f", Hauteur(Lot));
}

QList<QPair<QString, int>> SaleChoices(int ShearingID)
{
    QList<QPair<QString, int>> choices{{QStringLiteral("No Sale"), -1}};
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT SaleNumber, TheDate, SaleID FROM LS_WoolSales WHERE (ShearingID = :s) AND (ClientID = "
                       ":client) ORDER BY TheDate, SaleID"),
        {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), MultiClient::CurrentClientID}});
    for (q->First(); !q->Eof(); q->Next())
        choices.append({q->Field(0)->AsString() + QStringLiteral(" / ") +
                            (q->Field(1)->IsNull() ? QString() : SysUtils::DateToStr(q->Field(1)->AsDateTime())),
                        q->Field(2)->AsInteger()});
    return choices;
}

void SaveLotTests(const TLotTests &Lot)
{
    // Logged ahead of the update, while the select still finds the old values.
    EditOrDelete::GetEditOrDelete()->LogEditsForSQL(
        QStringLiteral("LS_WoolLots"),
        QStringLiteral("SELECT * FROM LS_WoolLots WHERE (WoolLotID = %1) AND (ClientID = %2)")
            .arg(Lot.WoolLotID)
            .arg(MultiClient::CurrentClientID));
    QString sets;
    LSBoundSQL::TBinds binds;
    for (int c = 0; c < tcColumnCount; ++c) {
        // Binds v0 to v14; the trailing comma leads into the SummaryID assignment.
        sets += QLatin1String(ColumnNames[c]) + QStringLiteral(" = :v%1, ").arg(c);
        binds.append({QStringLiteral("v%1").arg(c), Lot.Values[c]});
    }
    binds.append({QStringLiteral("sale"), Lot.SummaryID});
    binds.append({QStringLiteral("id"), Lot.WoolLotID});
    binds.append({QStringLiteral("client"), MultiClient::CurrentClientID});
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolLots SET ") + sets +
                         QStringLiteral("SummaryID = :sale WHERE (WoolLotID = :id) AND (ClientID = :client)"),
                     binds);
}

} // namespace WoolTests
