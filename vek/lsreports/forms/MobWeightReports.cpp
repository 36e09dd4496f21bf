/*
 * Produces two mob weight reports from one selector: monthly weights with their gain, and stock
 * numbers by weight range as at a date. The selector's btDoItClick chooses the run routine, which
 * creates the listing, stores the parameters in its fields and calls OpenAndPreview. The fields
 * must be set before that call, since row filters, QRStartReport and band handlers read them while
 * the report runs. In the monthly listing the query supplies the mobs and MobWeights::MobLine
 * works out each row; in the range listing the query supplies the range number and the bands add
 * up the tallies. Both apply the mob choice through ChosenMob as a row filter.
 */
#include "vek/lsreports/forms/MobWeightReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/lsreports/forms/MobWhereabouts.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>

#include <cmath>

namespace {

// An absent column and a null value both give an empty string, so callers need no check of their
// own.
QString Text(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The band is switched off and its height removed as well, so that it takes no room in the layout.
void NoBand(TQRCustomBand *Band)
{
    Band->SetEnabled(false);
    Band->SetHeight(0);
}

// Shared by the filters of both listings. The statement behind either one must return Category and
// MobCode, the two fields compared with the selection.
bool ChosenMob(TDataSet *Row)
{
    return ReportSelections::FilterRecordByAreasAndItems(Row, QStringLiteral("Category;MobCode"));
}

} // namespace

// ---- TAnnualMobWeightsRep

TAnnualMobWeightsRep::TAnnualMobWeightsRep() : T_StdListingForm(QStringLiteral("Annual Mob Weights Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // This listing filters by mob alone; whether a mob has weights in the period is decided later,
    // when its row is about to print.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) { Accept = ChosenMob(DataSet); };
    QR.SetOrientation(poLandscape);
}

void TAnnualMobWeightsRep::FormCreate()
{
    T_StdListingForm::FormCreate();
    ColHead->SetHeight(44);
    AddLabel(ColHead, QStringLiteral("lblMobHead"), QStringLiteral("Mob Code"), 0, 24, 128);
    AddDBText(Details, QStringLiteral("txtMobCode"), QStringLiteral("MobCode"), 0, 1, 128);
    // The month headings are named as the report starts, at their places.
    for (int k = 0; k < 12; ++k) {
        // Heading and cell share the same left edge, 57 units a month with 55 used. The last
        // month, k = 11, starts at 757 and ends at 812, just before the gain columns at 814.
        // Twelve are made whatever the period, because the number of months is not yet set at this
        // point.
        lblMonthHead[k] = AddLabel(ColHead, QStringLiteral("lblMonth%1").arg(k), QString(), 130 + 57 * k, 24, 55);
        lblMonthHead[k]->SetAlignment(taRightJustify);
        lblCell[k] = AddLabel(Details, QStringLiteral("txtCell%1").arg(k + 1), QString(), 130 + 57 * k, 1, 55);
        lblCell[k]->SetAlignment(taRightJustify);
    }
    const int right = 130 + 57 * 12;
    // These captions wrap over several lines: they start at 3 and are 40 high, ending at 43 in a
    // band of 44. The month names sit lower, at 24.
    const auto heading = [this](const char *Name, const char *Caption, int Left) {
        TQRLabel *l = AddLabel(ColHead, QString::fromLatin1(Name), QString::fromLatin1(Caption), Left, 3, 64);
        l->SetWordWrap(true);
        l->SetHeight(40);
        l->SetAlignment(taRightJustify);
    };
    heading("lblGainHead", "Wgt.Gain", right);
    heading("lblDailyHead", "*Avg Daily Wgt.Gain", right + 66);
    heading("lblDaysHead", "Days in Calculation", right + 132);
    lblGain = AddLabel(Details, QStringLiteral("txtGain"), QString(), right, 1, 64);
    lblDailyGain = AddLabel(Details, QStringLiteral("txtDailyGain"), QString(), right + 66, 1, 64);
    lblDays = AddLabel(Details, QStringLiteral("txtDays"), QString(), right + 132, 1, 64);
    for (TQRLabel *l : {lblGain, lblDailyGain, lblDays})
        l->SetAlignment(taRightJustify);

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Category"));
    AddLabel(QRGroup2, QStringLiteral("lblCategoryHead"), QStringLiteral("Category :"), 0, 2, 70);
    AddDBText(QRGroup2, QStringLiteral("txtCategoryHead"), QStringLiteral("Category"), 72, 2, 300);
    // Joining both fields makes the group break when the category changes but the sub-category
    // name stays the same, as when two categories each have a sub-category "Young".
    PdkGroup->SetExpression(QStringLiteral("Category + SubCategory"));
    QRLabel22->SetCaption(QStringLiteral("Sub-Category :"));
    AddDBText(PdkGroup, QStringLiteral("txtSubCategoryHead"), QStringLiteral("SubCategory"), 100, 2, 300);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                             static_cast<TQRCustomBand *>(Summary)})
        NoBand(b);
    // The note is placed at the footer's present height and the footer is then made 18 taller to
    // hold it. In the reverse order the note would start below the band.
    AddLabel(PageFooter, QStringLiteral("lblNote"),
             QStringLiteral("*Only date ranges where data is recorded are used for Average Daily Weight Gain "
                            "calculations."),
             0, PageFooter->Height(), 600);
    PageFooter->SetHeight(PageFooter->Height() + 18);

    Details->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        // Labels keep the last row's text, so the cells are emptied first; otherwise a month
        // without a weight would show the previous mob's figure.
        for (TQRLabel *l : lblCell)
            l->SetCaption(QString());
        TField *mob = Qry->FindField(QStringLiteral("MobID"));
        // The figures are worked out here for one mob at a time from the report's period. A
        // missing MobID column is passed as mob 0.
        const MobWeights::TMobLine line = MobWeights::MobLine(mob ? mob->AsInteger() : 0, Year, Months, EndMonth);
        // A mob with no weighing in the period gets no line at all, and the remaining labels are
        // left alone because they will not print.
        PrintBand = line.Weighed;
        if (!line.Weighed)
            return;
        // A cell of zero means there is nothing to show for that month, so it stays blank rather
        // than printing 0.0. Cell k belongs under month heading k, both counted from the start of
        // the period.
        for (int k = 0; k < 12; ++k)
            if (line.Cells[std::size_t(k)] > 0)
                lblCell[k]->SetCaption(SysUtils::Format(QStringLiteral("%6.1f"), {line.Cells[std::size_t(k)]}));
        lblGain->SetCaption(SysUtils::Format(QStringLiteral("%6.1f"), {line.Gain}));
        lblDailyGain->SetCaption(SysUtils::Format(QStringLiteral("%6.2f"), {line.DailyGain}));
        // The number of days is shown beside a positive gain and left blank when the gain is zero
        // or negative.
        lblDays->SetCaption(line.Gain > 0 ? QString::number(line.Days) : QString());
    };
}

// The headings are filled here and not in FormCreate, because Year, Months and EndMonth are
// assigned after the form has been created.
void TAnnualMobWeightsRep::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    const MobWeights::TWindow w = MobWeights::Window(Year, Months, EndMonth);
    for (int k = 0; k < 12; ++k) {
        lblMonthHead[k]->SetEnabled(k < Months);
        // StartMonth counts from 1 and the name table from 0, and the remainder carries the period
        // over the year end. With StartMonth 11 and Months 4, k = 0 to 3 gives indexes 10, 11, 0
        // and 1: November, December, January, February. Headings from k = 4 on are disabled.
        lblMonthHead[k]->SetCaption(
            SysUtils::FormatSettings().ShortMonthNames[std::size_t((w.StartMonth - 1 + k) % 12)]);
    }
}

// ---- TStkdPdksRepForm4

TStkdPdksRepForm4::TStkdPdksRepForm4() : T_StdListingForm(QStringLiteral("Stock Numbers in Weight Ranges"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // AsAt is read when a row is tested, so it can be set after construction. The mob test comes
    // first and spares the stocking test for mobs not chosen. The floor drops the time of day from
    // the current moment: 45000.75 becomes 45000, so whole dates are compared.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) {
        Accept = ChosenMob(DataSet) &&
                 MobWhereabouts::StockedOnDate(DataSet, AsAt, std::floor(dbUtil::GetCurrentDateTime()));
    };
}

void TStkdPdksRepForm4::FormCreate()
{
    T_StdListingForm::FormCreate();
    // Columns follow one another with a gap of two: 160 + 2 puts Mob Code at 162, and 284 + 160 +
    // 2 puts Tally at 446, where the footer's total is placed as well.
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"Pdk", "Paddock", "Pdk", 0, 160},
                   {"MobCode", "Mob Code", "MobCode", 162, 120},
                   {"Group", "Group Description", "Group", 284, 160},
                   {"Tally", "Tally", "Tally", 446, 70}};
    for (const auto &c : columns) {
        AddLabel(ColHead, QStringLiteral("lbl") + QString::fromLatin1(c.Name), QString::fromLatin1(c.Heading), c.Left,
                 3, c.Width - 2);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        if (QLatin1String(c.Name) == QLatin1String("Tally"))
            t->SetMask(QStringLiteral("#######"));
    }
    DisableBusinessUnitGroup();
    // The category and sub-category groups are off: the bands group the rows.
    NoBand(QRGroup2);
    NoBand(Footer);
    NoBand(Summary);
    // The paddock group now breaks on the range number, so rows of one range must arrive together
    // or the range would be headed and totalled in pieces.
    PdkGroup->SetExpression(QStringLiteral("Range"));
    QRLabel22->SetCaption(QStringLiteral("Weight Range :"));
    lblBand = AddLabel(PdkGroup, QStringLiteral("txtBand"), QString(), 100, 2, 300);
    // The base form's own footer texts are blanked because the category and tally labels added
    // below take over the footer.
    for (TQRLabel *l : {QRLabel21, QRLabel23, Total})
        l->SetCaption(QString());
    lblBandCategory = AddLabel(PdkFooter, QStringLiteral("txtBandCategory"), QString(), 0, 3, 280);
    lblBandTally = AddLabel(PdkFooter, QStringLiteral("txtBandTally"), QString(), 446, 3, 70);

    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        TField *range = Qry->FindField(QStringLiteral("Range"));
        const int band = range ? range->AsInteger() : 0;
        lblBand->SetCaption(QString::number(band) + MobWeights::BandRange(band, Width));
        // The group heading comes before its rows, so this starts the sum afresh for each range.
        // Without it a range would include the tallies of those before it.
        FBandTally = 0;
    };
    Details->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        TField *tally = Qry->FindField(QStringLiteral("Tally"));
        // The tally is added before PrintBand is decided, so a summary with its rows hidden still
        // has correct totals. Rows of 120 and 80 give 200 in the footer either way.
        FBandTally += tally ? tally->AsFloat() : 0;
        // The band's last row names its category.
        lblBandCategory->SetCaption(Text(Qry, QStringLiteral("Category")));
        PrintBand = !SummaryOnly;
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        // The footer follows the range's last row, when the sum is complete.
        lblBandTally->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######"), FBandTally));
    };
}

// ---- Run routines

namespace MobWeightReports {

namespace {

// Shared last step of both run routines. The form's parameters must already be set, because
// opening the query can call the filter and the preview runs the band handlers.
void OpenAndPreview(T_StdListingForm &Form, const QString &Title, const QString &SQL, const dbUtil::TBoundValues &Binds)
{
    Form.SetCaption(Title);
    Form.QRTitle->SetCaption(Title);
    Form.Qry->SetSQL(SQL);
    // Values are bound after the statement is set, since the parameters belong to its text. The
    // monthly report has none and passes an empty list.
    if (!Binds.isEmpty())
        dbUtil::BindValues(*Form.Qry, Binds);
    Form.Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The busy cursor covers the opening alone: it ends before the preview, and also when the
        // open raises an error.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
    }
    // The query is closed after the preview, even if that throws. The caller owns the form, so it
    // still exists when this guard runs.
    const auto close = qScopeGuard([&Form] { Form.Qry->Close(); });
    Form.QR.Preview();
}

} // namespace

void RunMonthlyMobWeightsReport(const QString &SQL, int Year, int Months, int EndMonth)
{
    auto form = T_StdListingForm::Create<TAnnualMobWeightsRep>();
    form->Year = Year;
    // The listing has twelve month columns, so the values are held to 1 to 12: 15 months becomes
    // 12, and end month 0 becomes 1. The title below uses the limited values and so agrees with
    // the columns.
    form->Months = std::clamp(Months, 1, 12);
    form->EndMonth = std::clamp(EndMonth, 1, 12);
    OpenAndPreview(*form, MobWeights::MonthlyTitle(form->Caption(), Year, form->Months, form->EndMonth), SQL, {});
}

void RunWeightRangesReport(int LowWeight, int HighWeight, int BandWidth, bool SummaryOnly, TDateTime AsAtDate)
{
    auto form = T_StdListingForm::Create<TStkdPdksRepForm4>();
    // A width of zero or less becomes 1. The stored value goes to the query as well as the group
    // headings, so the range numbers and the limits printed beside them agree.
    form->Width = BandWidth > 0 ? BandWidth : 1;
    // The date is not bound into the statement; the form's row filter uses it to keep the mobs
    // stocked on that day.
    form->AsAt = AsAtDate;
    form->SummaryOnly = SummaryOnly;
    // The band width is one value for both of its places.
    OpenAndPreview(*form,
                   SysUtils::Format(QStringLiteral("%s as at %s"), {form->Caption(), SysUtils::DateToStr(AsAtDate)}),
                   MobWeights::WeightBandSQL(),
                   {{QStringLiteral("span"), form->Width},
                    {QStringLiteral("lo"), LowWeight},
                    {QStringLiteral("hi"), HighWeight}});
}

void ShowMobWeightReports()
{
    auto form = T_ReportSelector::Create<TMobHistoryRepsForm2>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace MobWeightReports

// ---- TMobHistoryRepsForm2

TMobHistoryRepsForm2::TMobHistoryRepsForm2(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("MobHistoryRepsForm2"));
    setWindowTitle(QStringLiteral("Mob Weight History Reports "));
    SelectorKind = 2;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // The list index is later compared with the entry codes, so items are added in code order.
    // Filling it can call cbReportListChange before the groups below exist, which is why that
    // method tests grpRange.
    for (int e = 0; e < MobWeights::kEntryCount; ++e)
        cbReportList->addItem(MobWeights::EntryCaption(e));
    const TDateTime today = LSJobServices::GetTodaysDate();

    grpMonths = new QGroupBox(QString(), pnlBack);
    grpMonths->setObjectName(QStringLiteral("grpMonths"));
    // The label is given a parent, so Qt deletes it together with the group box.
    const auto label = [](QWidget *Parent, const QString &Text, int Left, int Top, int Width) {
        auto *l = new QLabel(Text, Parent);
        l->setGeometry(Left, Top, Width, 20);
        return l;
    };
    const auto spin = [](QWidget *Parent, const char *Name, int Low, int High, int Value, int Left, int Top) {
        auto *s = new QSpinBox(Parent);
        s->setObjectName(QString::fromLatin1(Name));
        // The range must be set before the value. A new spin box allows 0 to 99, so a starting
        // weight of 400 would otherwise be cut to 99.
        s->setRange(Low, High);
        s->setValue(Value);
        s->setGeometry(Left, Top, 70, 24);
        return s;
    };
    label(grpMonths, QStringLiteral("Report for "), 8, 14, 70);
    seMonths = spin(grpMonths, "seMonths", 1, 12, 12, 80, 12);
    label(grpMonths, QStringLiteral("Months"), 156, 14, 60);
    label(grpMonths, QStringLiteral("Ending with Month"), 8, 44, 120);
    cbEndMonth = new QComboBox(grpMonths);
    cbEndMonth->setObjectName(QStringLiteral("cbEndMonth"));
    cbEndMonth->setGeometry(130, 42, 120, 24);
    for (const QString &m : SysUtils::FormatSettings().LongMonthNames)
        cbEndMonth->addItem(m);
    // MonthOf counts from 1 and the list from 0. March is month 3 and index 2, and btDoItClick
    // adds the 1 back.
    cbEndMonth->setCurrentIndex(SysUtils::MonthOf(today) - 1);
    label(grpMonths, QStringLiteral("of Year"), 8, 74, 60);
    seYear = spin(grpMonths, "seYear", 1990, 2050, SysUtils::YearOf(today), 80, 72);

    grpRange = new QGroupBox(QStringLiteral(" Weight Range As At Date... "), pnlBack);
    grpRange->setObjectName(QStringLiteral("grpRange"));
    label(grpRange, QStringLiteral("Low Weight "), 8, 24, 80);
    seLow = spin(grpRange, "seLow", 0, 100000, 400, 90, 22);
    label(grpRange, QStringLiteral("High Weight "), 168, 24, 80);
    seHigh = spin(grpRange, "seHigh", 0, 100000, 500, 250, 22);
    label(grpRange, QStringLiteral("Weight Band"), 8, 54, 80);
    seSpan = spin(grpRange, "seSpan", 1, 10000, 50, 90, 52);
    cbSummaryOnly = new QCheckBox(QStringLiteral("Summary Only"), grpRange);
    cbSummaryOnly->setObjectName(QStringLiteral("cbSummaryOnly"));
    cbSummaryOnly->setGeometry(168, 54, 140, 22);
    DatePanel1->SetFromDate(today);
    // In their places from the start, not over the report list until the first arrangement.
    grpMonths->setGeometry(grpSelect_1->x(), grpSelect_1->y(), grpSelect_1->width(), 104);
    grpRange->setGeometry(grpSelect_1->x(), grpSelect_1->y() + 110, grpSelect_1->width(), 86);
}

void TMobHistoryRepsForm2::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 2;
}

void TMobHistoryRepsForm2::FormShow()
{
    T_ReportSelector::FormShow();
    pcPaddocks->setCurrentIndex(0);
    // The date type is fixed at index 1, applied through its handler and then hidden, as this
    // selector offers no choice of it.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpSelect_1->hide();
    FullorSummary->hide();
    grpSelect_2->setTitle(QStringLiteral("Step &2 : Select Mobs "));
    // Neither report takes an ending date, so its edit and label are hidden and the remaining date
    // is captioned plainly.
    for (QWidget *w : {static_cast<QWidget *>(DatePanel1->edToDate), static_cast<QWidget *>(DatePanel1->laEndingDate)})
        w->hide();
    DatePanel1->SetStartingDateCaption(QStringLiteral("Date"));
    {
        // The blocked signal avoids a second run of the handler, which is called directly below to
        // set up the first entry.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TMobHistoryRepsForm2::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    if (!grpRange)
        return; // the report list is being filled
    const int entry = cbReportList->currentIndex();
    TheStory->setText(MobWeights::Story(entry));
    // Each entry's own inputs.
    grpMonths->setEnabled(entry == MobWeights::weMonthly);
    grpRange->setEnabled(entry == MobWeights::weBands);
    DatePanel1->setEnabled(entry == MobWeights::weBands);
    ArrangeSelectionControls();
}

void TMobHistoryRepsForm2::ArrangeSelectionControls()
{
    // The base arrangement runs first because the positions below are taken from grpSelect_1,
    // which it may have moved.
    T_ReportSelector::ArrangeSelectionControls();
    if (!grpRange)
        return;
    // The months and the weight range in the item list's place; the as-at date below them.
    grpMonths->setGeometry(grpSelect_1->x(), grpSelect_1->y(), grpSelect_1->width(), 104);
    // The months group is 104 high, so an offset of 110 leaves a gap of 6 between the two groups.
    // The constructor uses the same figures, and both places must change together.
    grpRange->setGeometry(grpSelect_1->x(), grpSelect_1->y() + 110, grpSelect_1->width(), 86);
    // The groups share their place with other controls of the panel, so they are brought to the
    // front to stay visible and usable.
    grpMonths->raise();
    grpRange->raise();
}

void TMobHistoryRepsForm2::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    // The selections are collected before either report starts, because ChosenMob tests rows
    // against them.
    GetSelections(season);
    if (cbReportList->currentIndex() == MobWeights::weMonthly) {
        QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("MobWeightsReport"));
        // The order must begin with Category and SubCategory to suit the listing's groups, with
        // one letter in the second list for each field.
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Category;SubCategory;MobCode"), QStringLiteral("AAA"));
        MobWeightReports::RunMonthlyMobWeightsReport(sql, seYear->value(), seMonths->value(),
                                                     cbEndMonth->currentIndex() + 1);
    } else {
        // Any index other than the monthly one comes here, including -1 when nothing is selected.
        // Low and high weights are passed as entered, with no check of their order.
        MobWeightReports::RunWeightRangesReport(seLow->value(), seHigh->value(), seSpan->value(),
                                                cbSummaryOnly->isChecked(), DatePanel1->FromDate());
    }
}
