/*
 * Prints a landscape cross-tab of head counts with one line per sex and footers that total the
 * category, the farm and the report. RunAgeSexCategoryReport creates the form, sets its dates and
 * title, and only then opens the query, because the record filter reads those dates. Rows print
 * nothing themselves: CountRow adds them to SexCounts, and the sex footer prints that and rolls it
 * up into the three wider counters. The same CurrentYear must serve the headings and CountRow, or
 * counts would stand under the wrong year.
 */
#include "vek/lsreports/forms/AgeSexReport.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/reports/ReportSelections.h"

#include <QScopeGuard>

namespace {

// Count columns start at 150 and step by 46: column 2 sits at 150 + 2 * 46 = 242 and is 44 wide,
// which leaves a gap of 2.
constexpr int kFirstLeft = 150, kCountWidth = 46;

TDateTime FieldDate(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
}

} // namespace

TAgeSexCatRep::TAgeSexCatRep() : T_StdListingForm(QStringLiteral("Age-Sex-Category Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
    QR.SetOrientation(poLandscape);
}

void TAgeSexCatRep::FormCreate()
{
    T_StdListingForm::FormCreate();
    // Taken from today's date, not from ReportDate, which is set only after Create has returned
    // the form.
    CurrentYear = SysUtils::YearOf(LSJobServices::GetTodaysDate());
    const QStringList headings = AgeSexColumns::Headings(CurrentYear);
    lblYearBorn = AddLabel(ColHead, QStringLiteral("lblYearBorn"),
                           CompanySettings::IsPemberlo() ? QStringLiteral("Season Born") : QStringLiteral("Year Born :"),
                           0, 3, kFirstLeft - 10);
    // The loop runs one past the last counter: index kColumns is the Totals column, which has a
    // heading but no counter of its own.
    for (int i = 0; i <= AgeSexColumns::kColumns; ++i) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lblColumn%1").arg(i),
                               i < AgeSexColumns::kColumns ? headings[i] : QStringLiteral("Totals"),
                               kFirstLeft + i * kCountWidth, 3, kCountWidth - 2);
        l->SetAlignment(taRightJustify);
    }
    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblFarmGroup"), QStringLiteral("Farm: "), 0, 2, 40);
    AddDBText(QRGroup2, QStringLiteral("txtFarmGroup"), QStringLiteral("Farm"), 42, 2, 300);
    PdkGroup->SetExpression(QStringLiteral("Category"));
    QRLabel22->SetCaption(QStringLiteral("Category: "));
    QRLabel22->SetLeft(10);
    AddDBText(PdkGroup, QStringLiteral("txtCategoryGroup"), QStringLiteral("Category"), 72, 2, 300);
    SexFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("SexFooter"));
    SexGroup = new TQRGroup(&QR, QStringLiteral("SexGroup"));
    SexGroup->SetExpression(QStringLiteral("qry.sexname"));
    // With the group header and the detail band at height 0 only the footer takes up room, so a
    // sex with twenty rows still prints as one line.
    SexGroup->SetHeight(0);
    SexGroup->SetFooterBand(SexFooter);
    Details->SetHeight(0);
    SexFooter->SetHeight(18);
    auto *sexName = AddLabel(SexFooter, QStringLiteral("txtSexName"), QString(), 20, 1, kFirstLeft - 30);
    AddCounterLabels(SexFooter, QStringLiteral("Sex"), 1);
    QRLabel21->SetCaption(QStringLiteral("Totals :"));
    QRLabel21->SetLeft(10);
    AddCounterLabels(PdkFooter, QStringLiteral("Category"), 3);
    QRLabel23->SetCaption(QStringLiteral("Farm Totals :"));
    AddCounterLabels(Footer, QStringLiteral("Farm"), 3);
    Total->SetCaption(QStringLiteral("Report Totals :"));
    Total->SetWidth(120);
    AddCounterLabels(Summary, QStringLiteral("Report"), 4);

    // Counting: a row adds to its sex; each sex line adds into the category, the farm and the report.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { CountRow(); };
    SexGroup->BeforePrint = [this, sexName](TQRCustomBand *, bool &) {
        // The name goes into the footer's label at the group's start, so the footer does not
        // depend on the dataset's position when it prints.
        SexCounts.fill(0);
        TField *f = Qry->FindField(QStringLiteral("SexName"));
        sexName->SetCaption(f ? f->AsString() : QString());
    };
    SexFooter->BeforePrint = [this](TQRCustomBand *Band, bool &) {
        ShowCounters(Band, QStringLiteral("Sex"), SexCounts);
        // The roll-up happens once per sex, after its rows are in. Sexes of 30 and 12 head leave
        // 42 in the category; adding in CountRow as well would count them twice.
        for (AgeSexColumns::TCounters *c : {&CategoryCounts, &FarmCounts, &ReportCounts})
            AgeSexColumns::Add(*c, SexCounts);
    };
    PdkGroup->AfterPrint = [this](TQRCustomBand *, bool) { CategoryCounts.fill(0); };
    QRGroup2->AfterPrint = [this](TQRCustomBand *, bool) { FarmCounts.fill(0); };
    PdkFooter->BeforePrint = [this](TQRCustomBand *Band, bool &) {
        ShowCounters(Band, QStringLiteral("Category"), CategoryCounts);
    };
    Footer->BeforePrint = [this](TQRCustomBand *Band, bool &) { ShowCounters(Band, QStringLiteral("Farm"), FarmCounts); };
    Summary->BeforePrint = [this](TQRCustomBand *Band, bool &) {
        ShowCounters(Band, QStringLiteral("Report"), ReportCounts);
    };
    // ReportCounts has no group header to clear it, so without this a further run of the same form
    // would add to the old total.
    QR.BeforePrint = [this](TQuickRep *, bool &) {
        QRStartReport();
        ReportCounts.fill(0);
        CategoryCounts.fill(0);
        FarmCounts.fill(0);
    };
}

void TAgeSexCatRep::AddCounterLabels(TQRCustomBand *Band, const QString &Name, int Top)
{
    for (int i = 0; i <= AgeSexColumns::kColumns; ++i) {
        TQRLabel *l = AddLabel(Band, QStringLiteral("cnt%1%2").arg(Name).arg(i), QString(), kFirstLeft + i * kCountWidth,
                               Top, kCountWidth - 2);
        l->SetAlignment(taRightJustify);
    }
}

// The labels are found by the names AddCounterLabels gave them, so both must build the same string
// of cnt, name and index; a label that is not found is skipped.
void TAgeSexCatRep::ShowCounters(TQRCustomBand *Band, const QString &Name, const AgeSexColumns::TCounters &Counts)
{
    for (int i = 0; i <= AgeSexColumns::kColumns; ++i)
        if (auto *l = dynamic_cast<TQRLabel *>(Band->FindPrintable(QStringLiteral("cnt%1%2").arg(Name).arg(i))))
            l->SetCaption(QString::number(i < AgeSexColumns::kColumns ? Counts[size_t(i)] : AgeSexColumns::Total(Counts)));
}

// The user's selection is tested first, then the stocking dates. A missing or null Current counts
// as false, and a missing or null date as 0.
bool TAgeSexCatRep::FilterRecord(TDataSet *DataSet)
{
    if (!ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Farm;Pdk;Category")))
        return false;
    TField *current = DataSet->FindField(QStringLiteral("Current"));
    return LSStockingQueries::IsStockedAtDate(current && !current->IsNull() && current->AsBoolean(),
                                              FieldDate(DataSet, QStringLiteral("TheDate")),
                                              FieldDate(DataSet, QStringLiteral("OutDate")), ReportDate, LastDiaryDate);
}

void TAgeSexCatRep::CountRow()
{
    try {
        for (int i = 0; i < Qry->Fields().Count(); ++i) {
            TField *f = Qry->Field(i);
            const int column = AgeSexColumns::ColumnOf(f->FieldName(), CurrentYear);
            // A negative column means the field is not a count. Amounts added before a field fails
            // to read stay in SexCounts.
            if (column >= 0 && !f->IsNull())
                SexCounts[size_t(column)] += f->AsInteger();
        }
    } catch (const std::exception &) {
        // A field that cannot be read ends this row's counting.
    }
}

namespace AgeSexReport {

void RunAgeSexCategoryReport(const QString &SQL, bool ByFarm, TDateTime ReportDate)
{
    auto form = T_StdListingForm::Create<TAgeSexCatRep>();
    form->ReportDate = ReportDate;
    form->ByFarm = ByFarm;
    LSGrazingCalcs::IsBeforeLastDiaryDate(form->LastDiaryDate, ReportDate);
    const QString title =
        SysUtils::Format(QStringLiteral("%s as at %s"), {form->Caption(), SysUtils::DateToStr(ReportDate)});
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    // Without farms the group's header and footer are switched off and take no room; FarmCounts
    // goes on adding up but is not shown.
    if (!ByFarm) {
        for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(form->QRGroup2), static_cast<TQRCustomBand *>(form->Footer)}) {
            b->SetEnabled(false);
            b->SetHeight(0);
        }
        form->QRGroup2->SetExpression(QString());
    }
    form->Qry->SetSQL(SQL);
    form->Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The guard ends the busy cursor even when the open throws, and the block closes before
        // Preview so that this is done by then.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    }
    form->QR.Preview();
    form->Qry->Close();
}

} // namespace AgeSexReport
