/*
 * Builds a printed listing of what is planned per paddock and period. RunPBPaddockReport drives
 * the order: FillReportTable writes the paddock and period rows to PB_PaddockRpt, then the query
 * opens over them, then the preview prints. The table holds no stock or feed figures, so as each
 * row prints the band handlers go back to FMaster with the row's PaddockID and TheDate and fill
 * the memos. The model must therefore stay alive and unchanged until the preview ends.
 */
#include "vek/pasture/forms/PBPdkRpt.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/pasture/PBClasses.h"
#include "vek/pasture/PBGlobals.h"

#include <QScopeGuard>

#include <initializer_list>

using namespace PB_Classes;

namespace {

// Width stays fixed while height can grow: word wrap breaks long lines and auto stretch lets the
// memo exceed its 15 units when a row has several entries.
TQRMemo *Memo(TQRCustomBand *Band, const QString &Name, int Left, int Width)
{
    auto *m = new TQRMemo(Band, Name);
    m->SetBounds(Left, 1, Width, 15);
    m->SetAutoSize(false);
    m->SetAutoStretch(true);
    m->SetWordWrap(true);
    return m;
}

QString Fixed(const char *Mask, double Value)
{
    return SysUtils::FormatFloat(QString::fromLatin1(Mask), Value);
}

} // namespace

TfmPBPdkRpt::TfmPBPdkRpt(TMasterObj *Master)
    : T_StdListingForm(QStringLiteral("Pasture Budgeting Paddock Report")), FMaster(Master)
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetSQL(QStringLiteral("SELECT * FROM PB_PaddockRpt ORDER BY Paddock, TheDate"));
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Footer, Summary, PdkFooter, QRGroup2,
                                                                      ProjectHeader, ProjectFooter})
        band->SetEnabled(false);
    QRGroup2->SetExpression(QStringLiteral("Paddock"));

    // Column heads over the three memos.
    QFont small = ColHead->Font();
    small.setPointSize(8);
    lblStocking = AddLabel(ColHead, QStringLiteral("lblStocking"), QStringLiteral("Stocking"), 20, 3, 240);
    lblFeed = AddLabel(ColHead, QStringLiteral("lblFeed"), QStringLiteral("Supplementary Feed"), 270, 3, 220);
    lblFert = AddLabel(ColHead, QStringLiteral("lblFert"), QStringLiteral("Fertiliser"), 500, 3, 220);
    for (TQRLabel *l : {lblStocking, lblFeed, lblFert})
        l->SetFont(small);

    // One header per paddock, in the rows' order.
    PdkGroup->SetExpression(QStringLiteral("Paddock"));
    QRLabel22->SetWidth(600);
    // The caption is built at print time from the row the query stands on, giving for example
    // "River (12.5ha)" for an area of 12.5 where the unit's short name is "ha".
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        QRLabel22->SetCaption(Qry->FieldByName(QStringLiteral("Paddock"))->AsString() + QStringLiteral(" (") +
                              Fixed("0.0", Qry->FieldByName(QStringLiteral("Area"))->AsFloat()) +
                              Global::GetAreaUnitShortName() + QStringLiteral(")"));
    };

    qrlMonth = AddLabel(Details, QStringLiteral("qrlMonth"), QString(), 10, 1, 240);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        qrlMonth->SetCaption(PB_Globals::GetPeriodCaption(Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime()));
    };

    ChildBand2 = new TQRChildBand(&QR, QStringLiteral("ChildBand2"));
    ChildBand2->SetParentBand(Details);
    ChildBand2->SetHeight(18);
    qrmSC = Memo(ChildBand2, QStringLiteral("qrmSC"), 20, 240);
    qrmFeed = Memo(ChildBand2, QStringLiteral("qrmFeed"), 270, 220);
    qrmFert = Memo(ChildBand2, QStringLiteral("qrmFert"), 500, 220);
    ChildBand2->BeforePrint = [this](TQRCustomBand *, bool &) { ChildBand2BeforePrint(); };

    // ChildBand1 hangs below ChildBand2, not below Details, because its handler tests qrmTotal,
    // which is filled by ChildBand2's handler. The total band is left out when that memo has no
    // lines, so a row without stock takes no extra space.
    ChildBand1 = new TQRChildBand(&QR, QStringLiteral("ChildBand1"));
    ChildBand1->SetParentBand(ChildBand2);
    ChildBand1->SetHeight(18);
    qrmTotal = Memo(ChildBand1, QStringLiteral("qrmTotal"), 20, 460);
    ChildBand1->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = !qrmTotal->Lines().isEmpty(); };
}

void TfmPBPdkRpt::FillReportTable(const QStringList &PaddockNames)
{
    // Rows of an earlier run must go first, since the query selects the whole table without a
    // filter.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PB_PaddockRpt"));
    const PB_Globals::TPBBudgetInfo &info = PB_Globals::BudgetInfo();
    for (int i = 0; i < FMaster->Paddocks.Count(); ++i) {
        const TPaddockObj *pdk = FMaster->Paddocks.GetItem(i);
        // An empty list means no restriction. Otherwise the match is exact, including case.
        if (!PaddockNames.isEmpty() && !PaddockNames.contains(pdk->Pdk))
            continue;
        for (TDateTime p = info.StartDate; p <= info.EndDate; p = PB_Globals::NextPeriod(p)) {
            // A period without entries gets no row, so a paddock with nothing planned does not
            // appear at all, and a plan without entries leaves the table empty.
            if (!pdk->HasEntriesAt(p))
                continue;
            // The paddock's name is the user's: bound, never pasted.
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PB_PaddockRpt (PaddockID,Paddock,TheDate,Area) "
                                                "VALUES (%1,:Paddock,%2,%3)")
                                     .arg(QString::number(pdk->PdkID), dbUtil::DateToSQL(p),
                                          dbUtil::FloatToSQL(pdk->Area.ToDouble())),
                                 {{QStringLiteral("Paddock"), pdk->Pdk}}, dbUtil::CurrentWorkAlias);
        }
    }
}

// Fills the four memos for the query's current row. ChildBand1 relies on this having run for the
// same row, as it decides from qrmTotal whether to print.
void TfmPBPdkRpt::ChildBand2BeforePrint()
{
    // The memos keep their lines from row to row, so they are emptied before the early return
    // below; otherwise a row whose paddock is not found would repeat the previous row's texts.
    for (TQRMemo *m : {qrmSC, qrmFeed, qrmFert, qrmTotal})
        m->Lines().clear();
    const int at = FMaster->Paddocks.IndexOfPaddock(Qry->FieldByName(QStringLiteral("PaddockID"))->AsInteger());
    const TPaddockObj *pdk = FMaster->Paddocks.GetItem(at);
    if (!pdk)
        return;
    const TDateTime d = Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
    const QString areaUnit = Global::GetAreaUnitShortName();
    long long total = 0;
    for (int column : {0, 1}) {
        // The cast drops the fraction: 12.75 counts as 12 head, and 0.6 becomes 0 and is skipped
        // as if nothing were placed.
        const auto head = static_cast<long long>(pdk->Allocations.GetPeriodTotal(2, column, d).ToDouble());
        if (head <= 0)
            continue;
        const int cls = FMaster->Budgets.IndexOfStockClass(pdk->Allocations.GetStockClassAt(column, d));
        // A class the plan's budgets do not hold is neither listed nor added to the total, so the
        // total always agrees with the lines above it.
        if (const TBudgetObj *b = FMaster->Budgets.GetItem(cls)) {
            qrmSC->Lines() << b->StockClass + QStringLiteral(": ") + QString::number(head);
            total += head;
        }
    }
    // With 120 head in one column and 30 in the other the line starts "Total: 150", followed in
    // brackets by the model's value for the period per area unit.
    if (total > 0) {
        qrmTotal->Lines() << QStringLiteral("Total: ") + QString::number(total) + QStringLiteral(" (") +
                                 Fixed("0.0", pdk->GetValue(1, d).ToDouble()) + QStringLiteral(" ") + Global::LivestockUnitLabel() +
                                 QStringLiteral("/") + areaUnit + QStringLiteral(")");
    }
    for (int i = 0; i < pdk->Supplements.Count(); ++i) {
        const TSupplementObj *s = pdk->Supplements.GetItem(i);
        // Supplements belong to a row only when their date equals the row's period start exactly.
        if (s->TheDate != d)
            continue;
        const QString rate = Fixed("0.00", s->Rate.ToDouble());
        // Type 1 is printed as a rate per area unit with the supplement's own unit, type 32 as a
        // rate in Kg per day. Other types are passed over.
        if (s->Type == 1)
            qrmFert->Lines() << s->Consumable + QStringLiteral(": ") + rate + QStringLiteral(" ") + s->GetUnitText() +
                                    QStringLiteral("/") + areaUnit;
        else if (s->Type == 32)
            qrmFeed->Lines() << s->Consumable + QStringLiteral(": ") + rate + QStringLiteral(" Kg/Day");
    }
}

namespace PB_PdkRpt {

const QString NoRecordsText = QStringLiteral("There were no records found using your Report Options.\n\n"
                                             "Please adjust your Report Options and try again.");

void RunPBPaddockReport(TMasterObj *Master, const QStringList &PaddockNames)
{
    auto form = T_StdListingForm::Create<TfmPBPdkRpt>(Master);
    // The table has to be filled before the query opens, because the query reads the rows as they
    // stand then.
    form->FillReportTable(PaddockNames);
    form->Qry->Open();
    // Closes the query on the early return, after the preview and when an exception leaves the
    // function.
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    if (form->Qry->IsEmpty()) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Please Note"), NoRecordsText,
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    form->QR.Preview();
}

} // namespace PB_PdkRpt
