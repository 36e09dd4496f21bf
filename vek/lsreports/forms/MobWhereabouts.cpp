/*
 * Lists the stocking rows that held stock on one date, with head and livestock unit totals, by
 * filtering a caller's SQL row by row. Run sets the selection mode, the report date and the last
 * diary date before it opens the query, because the filter hooked up in the constructor reads them
 * for every row. It then walks the filtered rows once to build the sums, goes back to the first
 * row and previews. The two public entry points differ in the fields the user's selection is
 * matched on.
 */
#include "vek/lsreports/forms/MobWhereabouts.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/lsreports/MobHistories.h"
#include "vek/reports/ReportSelections.h"

#include <QScopeGuard>

namespace {

using MobWhereabouts::FieldNumber;

double Num(TDataSet *Q, const QString &Field)
{
    return FieldNumber(Q, Field);
}

// A missing or empty date comes back as 0, so the callers pass it on without a null test of their
// own.
TDateTime DateOf(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
}

} // namespace

TStkdPdksRepForm1::TStkdPdksRepForm1() : T_StdListingForm(QStringLiteral("Mob Whereabouts Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The filter reads ByMobs and the two dates from the form at the time a row is tested, so they
    // must be set before the query opens.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
    QR.SetOrientation(poLandscape);
}

void TStkdPdksRepForm1::FormCreate()
{
    T_StdListingForm::FormCreate();
    // The lefts leave two gaps for cells that are worked out rather than bound to a field: 152 to
    // 280 for Date In and 550 to 620 for the total units.
    const struct {
        const char *Name, *Heading, *Field, *Mask;
        int Left, Width;
    } columns[] = {{"Group", "Group or Common Name", "Group", "", 0, 150},
                   {"CsIn", "Condition Score", "CsIn", "", 282, 70},
                   {"BodyWgt", "Body Weight", "BodyWgt", "", 354, 70},
                   {"Dse", "L.U. Rating", "Dse", "###.0", 426, 60},
                   {"Tally", "Tally ", "Tally", "######", 488, 60},
                   {"Farm", "Farm", "Farm", "", 622, 130},
                   {"Pdk", "Paddock", "Pdk", "", 754, 130},
                   {"DSEArea", "Area", "DSEArea", "#####.0", 886, 70}};
    ColHead->SetHeight(36);
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QString::fromLatin1(c.Name),
                               QString::fromLatin1(c.Heading), c.Left, 3, c.Width - 2);
        l->SetWordWrap(true);
        l->SetHeight(30);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        if (*c.Mask)
            t->SetMask(QString::fromLatin1(c.Mask));
    }
    AddLabel(ColHead, QStringLiteral("lblDateIn"), QStringLiteral("Date In"), 152, 3, 128);
    lblDate = AddLabel(Details, QStringLiteral("txtDateIn"), QString(), 152, 1, 128);
    TQRLabel *head = AddLabel(ColHead, QStringLiteral("lblTotalLU"), QStringLiteral("Total L.U. Units"), 550, 3, 64);
    head->SetWordWrap(true);
    head->SetHeight(30);
    lblLU = AddLabel(Details, QStringLiteral("txtTotalLU"), QString(), 550, 1, 70);
    // Units are head times rating: 120 head at 1.5 print as 180. The mask rounds only what is
    // shown, while SumLU adds the unrounded products, so printed lines can differ slightly from
    // the printed total.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const double tally = Num(Qry, QStringLiteral("Tally")), lu = tally * Num(Qry, QStringLiteral("Dse"));
        lblDate->SetCaption(MobHistories::DateAndTime(DateOf(Qry, QStringLiteral("TheDate")),
                                                      DateOf(Qry, QStringLiteral("TheTime"))));
        lblLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), lu));
    };
    DisableBusinessUnitGroup();
    // This listing has no group breaks, so these bands are switched off and flattened to take no
    // room.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(QRGroup2), static_cast<TQRCustomBand *>(PdkGroup),
                             static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(PdkFooter)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }
    lblSumTally = AddLabel(Summary, QStringLiteral("txtSumTally"), QString(), 488, 3, 60);
    lblSumLU = AddLabel(Summary, QStringLiteral("txtSumLU"), QString(), 550, 3, 70);
    // The sums are read when the band prints, so Run has to finish adding them before the preview
    // starts.
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblSumTally->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), SumTally));
        lblSumLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), SumLU));
    };
}

void TStkdPdksRepForm1::Arrange(bool Full)
{
    // The totals-only style prints no detail lines.
    Details->SetEnabled(Full);
}

// A row must pass both the user's selection and the date test; the selection goes first and a miss
// ends the check.
bool TStkdPdksRepForm1::FilterRecord(TDataSet *DataSet)
{
    if (!ReportSelections::FilterRecordByAreasAndItems(
            DataSet, ByMobs ? QStringLiteral("Category;MobCode") : QStringLiteral("Farm;Pdk;Category")))
        return false;
    return MobWhereabouts::StockedOnDate(DataSet, ReportDate, LastDiaryDate);
}

namespace MobWhereabouts {

double FieldNumber(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

bool StockedOnDate(TDataSet *Q, TDateTime ReportDate, TDateTime LastDiaryDate)
{
    TField *current = Q->FindField(QStringLiteral("Current"));
    return LSStockingQueries::IsStockedAtDate(current && !current->IsNull() && current->AsBoolean(),
                                              DateOf(Q, QStringLiteral("TheDate")), DateOf(Q, QStringLiteral("OutDate")),
                                              ReportDate, LastDiaryDate);
}

namespace {

void Run(const QString &SQL, bool Full, TDateTime ReportDate, bool ByMobs)
{
    auto form = T_StdListingForm::Create<TStkdPdksRepForm1>();
    form->ByMobs = ByMobs;
    form->ReportDate = ReportDate;
    // Called for the last diary date it puts in the form, which StockedOnDate needs; the returned
    // answer is not used.
    LSGrazingCalcs::IsBeforeLastDiaryDate(form->LastDiaryDate, ReportDate);
    form->Arrange(Full);
    const QString title =
        SysUtils::Format(QStringLiteral("%s as at %s"), {form->Caption(), SysUtils::DateToStr(ReportDate)});
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    form->Qry->SetSQL(SQL);
    form->Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The inner block ends before the preview, so the busy cursor is gone by then, and also
        // when opening the query throws.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
        // The totals of the rows that pass, printed or not.
        for (form->Qry->First(); !form->Qry->Eof(); form->Qry->Next()) {
            const double tally = Num(form->Qry, QStringLiteral("Tally"));
            form->SumTally += tally;
            form->SumLU += tally * Num(form->Qry, QStringLiteral("Dse"));
        }
        // The adding loop leaves the query at its end.
        form->Qry->First();
    }
    const auto close = qScopeGuard([&form] { form->Qry->Close(); });
    form->QR.Preview();
}

} // namespace

void RunMobWhereaboutsReport(const QString &SQL, bool Full, TDateTime ReportDate)
{
    Run(SQL, Full, ReportDate, false);
}

void RunMobWhereaboutsForMobs(const QString &SQL, bool Full, TDateTime ReportDate)
{
    Run(SQL, Full, ReportDate, true);
}

} // namespace MobWhereabouts
