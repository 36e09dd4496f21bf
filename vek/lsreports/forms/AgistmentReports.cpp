/*
 * Lets the user pick a mob agistment, transfer or livestock produce report on a selector form, and
 * prints the first two on listing forms built here. A selector's btDoItClick gathers selections
 * and dates and has the SQL built; OpenAndPreview then titles, filters, opens and previews the
 * listing. The listings keep sums in arrays with one slot per group level: a detail row adds to
 * all of them, a group header clears its own and a footer prints it. Produce reports go to the
 * standard report instead. The record filter works from ReportSelections, so selections must be
 * gathered before a run.
 */
#include "vek/lsreports/forms/AgistmentReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/lsreports/Agistments.h"
#include "vek/lsreports/Treatments.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>

namespace {

// Null and missing fields both count as 0, so the callers can add and multiply without testing the
// field first.
double Number(TDataSet *Q, const char *Field)
{
    TField *f = Q->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Currency with two decimals and the user's symbol ("$###,###,##0.00").
QString Money(double Value)
{
    // The amount is formatted without its sign so that the minus goes before the symbol: with $ as
    // the symbol, -1234.5 becomes -$1,234.50.
    const QString amount = SysUtils::FormatFloat(QStringLiteral("###,###,##0.00"), std::fabs(Value));
    return (Value < 0 ? QStringLiteral("-") : QString()) + SysUtils::FormatSettings().CurrencyString + amount;
}

QString Head(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("########"), Value);
}

// Rows outside the chosen categories and mobs are dropped here, after the SQL, so they reach
// neither the page nor the sums.
bool ChosenMob(TDataSet *Row)
{
    return ReportSelections::FilterRecordByAreasAndItems(Row, QStringLiteral("Category;MobCode"));
}

// The preview runs before this returns, so a caller must have set AsAt, the grouping and the like
// on the form first. A failed open is raised again to the caller.
void OpenAndPreview(T_StdListingForm &Form, const QString &Title, const QString &SQL)
{
    Form.SetCaption(Title);
    Form.QRTitle->SetCaption(Title);
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.Qry->SetRequestLive(false);
    Form.Qry->SetSQL(SQL);
    Form.Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) { Accept = ChosenMob(DataSet); };
    Form.Qry->SetFiltered(true);
    {
        Global::BeginBusyCursor();
        // The block ends before Preview so that the cursor is reset first; the guard also covers
        // an open that throws.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
    }
    // Made only once the query is open, and closes it however Preview ends.
    const auto close = qScopeGuard([&Form] { Form.Qry->Close(); });
    Form.QR.Preview();
}

TQRLabel *Right(TQRLabel *Label)
{
    Label->SetAlignment(taRightJustify);
    return Label;
}

} // namespace

// ---- TAgistRepForm

namespace {
// Detail columns: left and width.
constexpr int kDate = 0, kMob = 62, kGroup = 154, kParty = 266, kNumber = 400, kDays = 462, kMisc = 514,
              kRate = 616, kTotal = 738, kWide = 100;
} // namespace

TAgistRepForm::TAgistRepForm() : T_StdListingForm(QStringLiteral("Agisted Mobs"))
{
    QR.SetOrientation(poLandscape);
}

void TAgistRepForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    ColHead->SetHeight(40);
    const auto heading = [this](const char *Name, const QString &Caption, int Left, int Width, bool AtRight) {
        TQRLabel *l = AddLabel(ColHead, QString::fromLatin1(Name), Caption, Left, 3, Width);
        l->SetWordWrap(true);
        l->SetHeight(34);
        if (AtRight)
            Right(l);
        return l;
    };
    heading("lblDate", QStringLiteral("Date"), kDate, 60, false);
    heading("lblMobCode", QStringLiteral("Mob Code"), kMob, 90, false);
    heading("lblGroup", QStringLiteral("Group"), kGroup, 110, false);
    heading("lblParty", QStringLiteral("Other Party"), kParty, 130, false);
    lblNumberHead = heading("lblNumber", QStringLiteral("Number In/Out"), kNumber, 60, true);
    heading("lblDays", QStringLiteral("Days "), kDays, 50, true);
    // The misc. caption starts out in the Away/Return wording, the number, rate and total captions
    // in wording for In/Out; SetAwayReturn changes whichever do not fit.
    lblMiscHead = heading("lblMisc", QStringLiteral("Misc. Costs"), kMisc, kWide, true);
    lblRateHead = heading("lblRate", QStringLiteral("Income per Head (excl. Misc Income)"), kRate, 120, true);
    lblTotalHead = heading("lblTotal", QStringLiteral("Total Income (excl. Misc Income)"), kTotal, 120, true);

    AddDBText(Details, QStringLiteral("txtDate"), QStringLiteral("TheDate"), kDate, 1, 60);
    AddDBText(Details, QStringLiteral("txtMobCode"), QStringLiteral("MobCode"), kMob, 1, 90);
    AddDBText(Details, QStringLiteral("txtGroup"), QStringLiteral("Nickname"), kGroup, 1, 110);
    AddDBText(Details, QStringLiteral("txtParty"), QStringLiteral("Supplier"), kParty, 1, 130);
    TQRDBText *tally = AddDBText(Details, QStringLiteral("txtTally"), QStringLiteral("Tally"), kNumber, 1, 60);
    tally->SetAlignment(taRightJustify);
    tally->SetMask(QStringLiteral("########"));
    // Plain labels, not bound to fields: their text is worked out for each row in the detail
    // band's BeforePrint.
    txtDays = Right(AddLabel(Details, QStringLiteral("txtDays"), QString(), kDays, 1, 50));
    txtMisc = Right(AddLabel(Details, QStringLiteral("txtMisc"), QString(), kMisc, 1, kWide));
    txtRate = Right(AddLabel(Details, QStringLiteral("txtRate"), QString(), kRate, 1, 120));
    txtTotal = Right(AddLabel(Details, QStringLiteral("txtTotal"), QString(), kTotal, 1, 120));

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Supplier"));
    AddLabel(QRGroup2, QStringLiteral("lblPartyHead"), QStringLiteral("Other Party:"), 0, 2, 80);
    AddDBText(QRGroup2, QStringLiteral("txtPartyHead"), QStringLiteral("Supplier"), 82, 2, 300);
    // The other party is part of the key, so a category that ends one party's rows and also starts
    // the next one's still breaks into two groups.
    PdkGroup->SetExpression(QStringLiteral("Supplier + Category"));
    QRLabel22->SetCaption(QStringLiteral("Category : "));
    AddDBText(PdkGroup, QStringLiteral("txtCategoryHead"), QStringLiteral("Category"), 100, 2, 300);
    for (TQRLabel *l : {QRLabel21, QRLabel23, Total})
        l->SetCaption(QString());

    // Category, other party, report.
    TQRCustomBand *bands[3] = {PdkFooter, Footer, Summary};
    // The level number picks the band, the slot in Footers and the slot in FSums alike, so all
    // three must keep the same order.
    for (int level = 0; level < 3; ++level) {
        TQRCustomBand *b = bands[level];
        b->SetHeight(40);
        TFooter &f = Footers[level];
        const QString n = QString::number(level);
        f.Tally = Right(AddLabel(b, QStringLiteral("sumTally") + n, QString(), kNumber, 3, 60));
        f.Misc = Right(AddLabel(b, QStringLiteral("sumMisc") + n, QString(), kMisc, 3, kWide));
        AddLabel(b, QStringLiteral("lblTotIncExp") + n, QStringLiteral("Tot Inc/Exp"), kRate, 3, 120)
            ->SetAlignment(taRightJustify);
        f.Total = Right(AddLabel(b, QStringLiteral("sumTotal") + n, QString(), kTotal, 3, 120));
        f.Current = AddLabel(b, QStringLiteral("lblCurrent") + n, QString(), kGroup, 3, 240);
        f.ExpectedCaption = Right(AddLabel(b, QStringLiteral("lblExpected") + n, QString(), kParty, 21, 450));
        f.Expected = Right(AddLabel(b, QStringLiteral("sumExpected") + n, QString(), kTotal, 21, 120));
    }

    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { FSums[0] = TSums(); };
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FSums[1] = TSums(); };
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const double tally = Number(Qry, "Tally");
        const double misc = Number(Qry, FAwayReturn ? "MiscCosts" : "MiscIncome");
        const Agistments::TLine line = Agistments::LineFigures(FAwayReturn, tally, Number(Qry, "CostPerHead"), misc,
                                                               Number(Qry, "TotalDays"), Number(Qry, "TotCost"));
        // Days are shown only for a weekly line and left blank otherwise, though TotalDays has
        // gone into LineFigures either way.
        txtDays->SetCaption(line.Weekly ? SysUtils::FormatFloat(QStringLiteral("###0"), Number(Qry, "TotalDays"))
                                        : QString());
        txtMisc->SetCaption(Money(misc));
        txtRate->SetCaption(Money(line.Rate));
        txtTotal->SetCaption(line.HasTotal ? Money(line.Total) : QString());
        TField *date = Qry->FindField(QStringLiteral("TheDate"));
        // Expected income is reckoned for In/Out only. If the query has no TheDate field, AsAt
        // stands in for the line's date, so both dates passed are the same.
        const double expected =
            FAwayReturn ? 0 : Agistments::ExpectedIncome(line, tally, date ? date->AsFloat() : AsAt, AsAt);
        // Each level takes the row directly, so no footer has to pass these sums on. A row of 50
        // head with 20 misc. and no total adds 50, 20 and 0 to each of the three.
        for (TSums &s : FSums) {
            s.Tally += tally;
            s.Misc += misc;
            s.Total += line.HasTotal ? line.Total : 0;
            s.Expected += expected;
        }
        // The group's last row names the mob whose current tally its footer shows.
        FLastMob = int(Number(Qry, "MobID"));
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        // Without a tally the caption is empty and nothing is added. The wider levels' Current
        // grows only here, which works because category footers print before theirs: categories
        // that give 40 and 60 make the party's footer show 100.
        const std::optional<double> current = Agistments::CurrentMobTally(FLastMob);
        Footers[0].Current->SetCaption(current ? QStringLiteral("(") + QStringLiteral("Current Mob Tally") +
                                                     QStringLiteral(" : ") + Head(*current) + QStringLiteral(")")
                                               : QString());
        if (current) {
            FSums[1].Current += *current;
            FSums[2].Current += *current;
        }
        PrintFooter(0);
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) { PrintFooter(1); };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) { PrintFooter(2); };
}

// Call this after the form is created, as it rewrites labels that FormCreate makes, and before the
// title is built from Caption. The flag it sets also decides which misc. field each detail row
// reads.
void TAgistRepForm::SetAwayReturn(bool AwayReturn)
{
    FAwayReturn = AwayReturn;
    const QString kind = AwayReturn ? QStringLiteral("Away/Return") : QStringLiteral("In/Out");
    SetCaption(QStringLiteral("Agisted") + QStringLiteral(" ") + kind + QStringLiteral(" ") + QStringLiteral("mobs"));
    if (AwayReturn) {
        lblNumberHead->SetCaption(QStringLiteral("Number Away/Return"));
        lblRateHead->SetCaption(QStringLiteral("Expense per Head per Week (excl. Misc Costs)"));
        lblTotalHead->SetCaption(QStringLiteral("Total Expense (excl. Misc Costs)"));
    } else {
        lblMiscHead->SetCaption(QStringLiteral("Misc. Income"));
    }
    // Away/Return rows add 0 to the expected sums, so the caption and figure are switched off at
    // all three levels.
    for (TFooter &f : Footers) {
        f.ExpectedCaption->SetEnabled(!AwayReturn);
        f.Expected->SetEnabled(!AwayReturn);
    }
}

void TAgistRepForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    // FSums[2], the report's level, is cleared nowhere else; without this a second run of the form
    // would add to the first.
    for (TSums &s : FSums)
        s = TSums();
    FLastMob = 0;
}

void TAgistRepForm::PrintFooter(int Level)
{
    const TSums &s = FSums[Level];
    TFooter &f = Footers[Level];
    f.Tally->SetCaption(Head(s.Tally));
    f.Misc->SetCaption(Money(s.Misc));
    f.Total->SetCaption(Money(s.Total));
    f.Expected->SetCaption(Money(s.Expected));
    // Level 0 returns early because the category footer's handler has just set its Current
    // caption, which the lines below would overwrite.
    if (Level == 0) {
        f.ExpectedCaption->SetCaption(QStringLiteral("Expected Income as at") + QStringLiteral(" ") +
                                      SysUtils::DateToStr(AsAt) + QStringLiteral(" :"));
        return;
    }
    f.Current->SetCaption(QStringLiteral("(") + QStringLiteral("Current") + QStringLiteral(" : ") + Head(s.Current) +
                          QStringLiteral(")"));
    f.ExpectedCaption->SetCaption((Level == 1 ? QStringLiteral("Expected Income for Category")
                                              : QStringLiteral("Total Expected Income")) +
                                  QStringLiteral(" :"));
}

// ---- TTransfersRepForm

TTransfersRepForm::TTransfersRepForm() : T_StdListingForm(QStringLiteral("Transfered Mobs")) {}

void TTransfersRepForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"Date", "Date", "TheDate", 0, 60},
                   {"MobCode", "Mob Code", "MobCode", 62, 100},
                   {"Group", "Group", "Nickname", 164, 130},
                   {"Tally", "Tally", "Transfers", 296, 60}};
    // One table entry makes both the heading and the data text, so the two share their left and
    // width. Only Tally is a number, and it is aligned right to match the sums below it.
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Name), QLatin1String(c.Heading), c.Left,
                               3, c.Width);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Name), QLatin1String(c.Field),
                                 c.Left, 1, c.Width);
        if (QLatin1String(c.Name) == QLatin1String("Tally")) {
            l->SetAlignment(taRightJustify);
            t->SetAlignment(taRightJustify);
            t->SetMask(QStringLiteral("########"));
        }
    }
    AddLabel(ColHead, QStringLiteral("lblOtherParty"), QStringLiteral("Other Party"), 370, 3, 330);
    txtOtherParty = AddLabel(Details, QStringLiteral("txtOtherParty"), QString(), 370, 1, 330);

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Direction"));
    AddDBText(QRGroup2, QStringLiteral("txtDirection"), QStringLiteral("Direction"), 0, 2, 300);
    // Direction leads the key so that a category moved both ways gets one group and one sum under
    // each direction.
    PdkGroup->SetExpression(QStringLiteral("Direction + Category"));
    QRLabel22->SetCaption(QStringLiteral("Category:"));
    AddDBText(PdkGroup, QStringLiteral("txtCategoryHead"), QStringLiteral("Category"), 100, 2, 300);
    for (TQRLabel *l : {QRLabel21, QRLabel23, Total})
        l->SetCaption(QString());
    const auto sum = [](TQRCustomBand *Band, const char *Name) {
        return Right(AddLabel(Band, QLatin1String(Name), QString(), 296, 3, 60));
    };
    sumCategory = sum(PdkFooter, "sumCategory");
    sumDirection = sum(Footer, "sumDirection");
    sumBusinessUnit = sum(GroupBusinessUnitFooter, "sumBusinessUnit");
    sumReport = sum(Summary, "sumReport");

    // The slots are category, direction, business unit and report. The last has no header and is
    // cleared in QRStartReport alone; the business unit slot adds up even when its bands are
    // switched off.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { FSums[0] = 0; };
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FSums[1] = 0; };
    GroupBusinessUnit->BeforePrint = [this](TQRCustomBand *, bool &) { FSums[2] = 0; };
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        TField *activity = Qry->FindField(QStringLiteral("ActivityID"));
        TField *supplier = Qry->FindField(QStringLiteral("Supplier"));
        // The other party's name follows the text that TransferDirection gives for the activity. A
        // missing activity field counts as 0, a missing supplier as no name.
        txtOtherParty->SetCaption(Agistments::TransferDirection(activity ? activity->AsInteger() : 0) +
                                  (supplier ? supplier->AsString() : QString()));
        for (double &s : FSums)
            s += Number(Qry, "Transfers");
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) { sumCategory->SetCaption(Head(FSums[0])); };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) { sumDirection->SetCaption(Head(FSums[1])); };
    GroupBusinessUnitFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        sumBusinessUnit->SetCaption(Head(FSums[2]));
    };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) { sumReport->SetCaption(Head(FSums[3])); };
}

// Switches back on what FormCreate turned off through DisableBusinessUnitGroup, so it must run
// after FormCreate and before the preview.
void TTransfersRepForm::GroupByBusinessUnits()
{
    ReportSelections::GroupByBusinessUnit = true;
    GroupBusinessUnit->SetEnabled(true);
    GroupBusinessUnit->SetHeight(22);
    GroupBusinessUnit->SetExpression(QStringLiteral("Qry.BusinessUnit"));
    GroupBusinessUnit->SetForceNewPage(false);
    GroupBusinessUnitFooter->SetEnabled(true);
    GroupBusinessUnitFooter->SetHeight(22);
    // With the unit in both keys, a unit that ends on one direction and a next unit that starts on
    // the same one still get separate groups and sums.
    QRGroup2->SetExpression(QStringLiteral("BusinessUnit + Direction"));
    PdkGroup->SetExpression(QStringLiteral("BusinessUnit + Direction + Category"));
}

void TTransfersRepForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    for (double &s : FSums)
        s = 0;
}

// ---- Run routines

namespace AgistmentReports {

void RunAgistmentReport(const QString &TitleSuffix, const QString &SQL, bool AwayReturn, TDateTime AsAtDate)
{
    auto form = T_StdListingForm::Create<TAgistRepForm>();
    form->SetAwayReturn(AwayReturn);
    // Set before the preview because the detail rows reckon expected income to this date and the
    // category footer prints it.
    form->AsAt = AsAtDate;
    OpenAndPreview(*form, form->Caption() + QStringLiteral(" ") + TitleSuffix, SQL);
}

void RunTransfersReport(const QString &TitleSuffix, const QString &SQL, TDateTime)
{
    // Read before the form is created, so that nothing done to the shared flag during creation
    // alters the choice; GroupByBusinessUnits then sets it again.
    const bool byBusinessUnit = ReportSelections::GroupByBusinessUnit;
    auto form = T_StdListingForm::Create<TTransfersRepForm>();
    if (byBusinessUnit)
        form->GroupByBusinessUnits();
    OpenAndPreview(*form, form->Caption() + QStringLiteral(" ") + TitleSuffix, SQL);
}

void ShowAgistmentAndTransferReports()
{
    auto form = T_ReportSelector::Create<TMobHistoryRepsForm1>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowLivestockProduceReports()
{
    auto form = T_ReportSelector::Create<TLSProduceRepsForm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace AgistmentReports

// ---- TMobHistoryRepsForm1

TMobHistoryRepsForm1::TMobHistoryRepsForm1(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("MobHistoryRepsForm1"));
    setWindowTitle(QStringLiteral("Mob Agistments and Transfers"));
    SelectorKind = 2;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // Adding the first item to an empty combo box makes it current and signals the change; the
    // blocker keeps that from reaching the handler while the form is still being built.
    const QSignalBlocker block(cbReportList);
    for (int e = 0; e < Agistments::kEntryCount; ++e)
        cbReportList->addItem(Agistments::EntryCaption(e));
}

void TMobHistoryRepsForm1::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = 2;
}

void TMobHistoryRepsForm1::FormShow()
{
    T_ReportSelector::FormShow();
    chkClientGrouping->setText(QStringLiteral("Group by Business Unit"));
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);
    pcPaddocks->setCurrentIndex(0);
    // The date type is fixed to the second choice: it is selected, put into effect by calling the
    // click handler, and then hidden so that the user cannot change it.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpSelect_1->hide();
    FullorSummary->hide();
    grpSelect_2->setTitle(QStringLiteral("Step &2 : Select Mobs "));
    {
        // The index is set silently and the handler then called by hand. It so runs once in either
        // case, even when entry 0 was already current and no signal would come.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TMobHistoryRepsForm1::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    TheStory->setText(Agistments::Story(cbReportList->currentIndex()));
}

void TMobHistoryRepsForm1::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    // This must come before ReportSQL and the run, which work from the shared selections and the
    // business unit flag. The season is received because the call needs somewhere to put it;
    // nothing below reads it.
    GetSelections(season);
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const QString suffix = Treatments::PeriodText(from, to);
    const int entry = cbReportList->currentIndex();
    const QString sql = Agistments::ReportSQL(entry, from, to, ReportSelections::GroupByBusinessUnit);
    // The end of the period becomes the as-at date, so expected income is reckoned up to it. All
    // entries but transfers share the one agistment form, with the flag setting Away/Return apart.
    if (entry == Agistments::aeTransfers)
        AgistmentReports::RunTransfersReport(suffix, sql, to);
    else
        AgistmentReports::RunAgistmentReport(suffix, sql, entry == Agistments::aeAwayReturn, to);
}

// ---- TLSProduceRepsForm

TLSProduceRepsForm::TLSProduceRepsForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("LSProduceRepsForm"));
    setWindowTitle(QStringLiteral("Livestock Produce Reports"));
    SelectorKind = 2;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // Item 0 must stay the detailed style, since btDoItClick takes that index to mean full detail.
    FullorSummary->Item(0)->setText(QStringLiteral("Full detailed report"));
    FullorSummary->Item(1)->setText(QStringLiteral("Summary report only"));
    const QSignalBlocker block(cbReportList);
    for (int e = 0; e < Agistments::kProduceEntryCount; ++e)
        cbReportList->addItem(QString::fromLatin1(Agistments::ProduceInfo(e).Caption));
}

void TLSProduceRepsForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = 2;
}

void TLSProduceRepsForm::FormShow()
{
    T_ReportSelector::FormShow();
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpDateSelection->setTitle(QStringLiteral("Step &4 : Date Selection "));
    FullorSummary->Box()->setTitle(QStringLiteral("Step &5 : Select Report Style "));
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Produce "));
    // Emptied first so that showing the form again does not list each produce twice.
    AvailableItems->clear();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(Agistments::ProduceTypesSQL(), {});
    for (; !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->FieldByName(QStringLiteral("Item"))->AsString(), AvailableItems);
        // The ID travels with the item under UserRole, as the visible text holds only the name.
        item->setData(Qt::UserRole, q->FieldByName(QStringLiteral("HarvestID"))->AsInteger());
    }
    {
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TLSProduceRepsForm::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    const int entry = cbReportList->currentIndex();
    // A combo box with nothing selected gives -1, which is no entry to look up.
    if (entry < 0)
        return;
    const int kind = Agistments::ProduceSelectorKind(entry);
    // The selection lists are prepared again only when the kind changes, so moving between two
    // entries of one kind skips that work. The new kind is stored before the call.
    if (kind != SelectorKind) {
        SelectorKind = quint8(kind);
        PrepareSelections(true, false);
    }
    pcPaddocks->setVisible(true);
    TheStory->setText(Agistments::ProduceStory(entry, Global::FarmPaddockTerms().Paddock));
}

void TLSProduceRepsForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const int entry = cbReportList->currentIndex();
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const Agistments::TProduceInfo &info = Agistments::ProduceInfo(entry);
    // Report, filter fields, SQL and caption all come from the same entry index, so they belong
    // together. PeriodText brings its own leading space and is joined to the caption directly,
    // unlike the suffix that the agistment runs add after a space.
    StdReport::ShowStandardReport(QString::fromLatin1(info.Report), QString::fromLatin1(info.FilterFields),
                                  Agistments::ProduceSQL(entry, from, to), QStringLiteral("9999"),
                                  FullorSummary->ItemIndex() == 0, 0,
                                  QString::fromLatin1(info.Caption) + Treatments::PeriodText(from, to));
}
