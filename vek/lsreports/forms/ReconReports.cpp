/*
 * Prints the livestock reconciliation reports: category numbers, a mob's daily tally beside its
 * recorded changes, and the consolidated stock return, which the client company's selector runs
 * too. TLS_ReconReps gathers the choices; its btDoItClick asks Entry() which report is meant and
 * hands SQL or a list of categories to a run routine here or in another unit. The routines that
 * fill a form here set title and options first, then load the data, then preview. Group bands rely
 * on rows arriving in the order of the group keys, so sort orders and group expressions must be
 * changed together.
 */
#include "vek/lsreports/forms/ReconReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lsreports/StockReturnBuild.h"
#include "vek/lsreports/StockReturnModel.h"
#include "vek/lsreports/TallyHistory.h"
#include "vek/reports/ReportSelections.h"
#include "platform/db/MemTable.h"
#include "vek/lsreports/forms/AgeSexReport.h"
#include "vek/db/Terminology.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// The three sections are for positive, negative and zero values; the last makes a zero print as 0
// and not as a blank.
const QString kZeroMask = QStringLiteral("######;-######;0");
const QString kStockReturnStory = QStringLiteral(
    "This report lists stock numbers at the start and end of your selected period showing totals for each age "
    "group and lists reasons for number changes for the nominated period.");
// The two grouping choices are kept under these keys between openings of the selector: FormShow
// reads them and the destructor writes them, both only in the enterprise editions. Renaming a key
// loses the stored choice, and the default of 1 applies again.
const QString kSRGroupingKey = QStringLiteral("ReportsSRGroupingOption");
const QString kActivityGroupingKey = QStringLiteral("ReportsActivtiesGroupingOption");

// Any one of the three flags is enough. The answer decides here whether groupings are stored and
// offered, whether the list has a stock return, and how the category and age-sex SQL is sorted.
bool EnterpriseMode()
{
    return Version::Flags().UseEnterprise || Version::Flags().EnterpriseOrMidTier || Version::Flags().UseKZQ;
}

} // namespace

// ---- TLS_ReconRep1

TLS_ReconRep1::TLS_ReconRep1()
{
    // This form serves the overall listing, which has no farm level, so the farm group is switched
    // off at once, before RunReconReport works with the form.
    DisableFarmGroup();
}

// ---- TLS_ReconRep2

TLS_ReconRep2::TLS_ReconRep2()
    : T_StdListingForm(QStringLiteral("Livestock Reconciliation Report")), Lines(std::make_unique<TMemTable>())
{
    // The report prints from this table in memory, since its rows are worked out by FillLines and
    // do not come from one query. The names here are the ones the bands in FormCreate refer to,
    // and the definitions must be complete before CreateTable.
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } fields[] = {{"Category", ftString, 60}, {"MobCode", ftString, 100}, {"MobID", ftInteger, 0},
                  {"TheDate", ftDate, 0},     {"Tally", ftInteger, 0},    {"MovesChange", ftInteger, 0},
                  {"Recorded", ftFloat, 0}};
    for (const auto &f : fields)
        Lines->FieldDefs().Add(QString::fromLatin1(f.Name), f.Type, f.Size);
    Lines->CreateTable();
    QR.SetDataSet(Lines.get());
}

TLS_ReconRep2::~TLS_ReconRep2()
{
    // Lines belongs to this class and is destroyed before the base's members, QR among them.
    // Without this line QR would for a time point at a freed table.
    QR.SetDataSet(nullptr);
}

void TLS_ReconRep2::FormCreate()
{
    T_StdListingForm::FormCreate();
    ColHead->SetHeight(36);
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"Date", "Date", "TheDate", 20, 90},
                   {"Tally", "Tally", "Tally", 120, 80},
                   {"Moves", "Changes in Stocked Paddocks (Moves) Table", "MovesChange", 220, 200},
                   {"Recorded", "Changes Recorded in Numbers Audit  and Mob Splits ", "Recorded", 440, 200}};
    // One entry gives a column its heading and its field at the same left edge and width, so the
    // two stay aligned. The last two headings are longer than their columns, hence the word wrap
    // and a height of 30 inside the band of 36.
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QString::fromLatin1(c.Name),
                               QString::fromLatin1(c.Heading), c.Left, 3, c.Width);
        l->SetWordWrap(true);
        l->SetHeight(30);
        l->SetAlignment(taRightJustify);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width);
        t->SetAlignment(taRightJustify);
        // Recorded is the only floating-point field of the table; the mask prints it in whole
        // numbers, with 0 for zero, like the integers beside it.
        if (QLatin1String(c.Name) == QLatin1String("Recorded"))
            t->SetMask(QStringLiteral("######;-######;0"));
    }
    DisableBusinessUnitGroup();
    // Each category starts a page and each mob code a group within it. FillLines adds a mob's days
    // together and keeps the order of the mob list, so that list has to arrive sorted by category
    // for these groups to hold.
    QRGroup2->SetExpression(QStringLiteral("Category"));
    QRGroup2->SetForceNewPage(true);
    AddLabel(QRGroup2, QStringLiteral("lblCategory"), QStringLiteral("Category:"), 0, 2, 60);
    AddDBText(QRGroup2, QStringLiteral("txtCategory"), QStringLiteral("Category"), 62, 2, 300);
    PdkGroup->SetExpression(QStringLiteral("MobCode"));
    QRLabel22->SetCaption(QStringLiteral("Mob Code:"));
    QRLabel22->SetLeft(10);
    AddDBText(PdkGroup, QStringLiteral("txtMobCode"), QStringLiteral("MobCode"), 75, 2, 200);
    AddLabel(PdkGroup, QStringLiteral("lblMobID"), QStringLiteral("Mob ID:"), 300, 2, 50);
    AddDBText(PdkGroup, QStringLiteral("txtMobID"), QStringLiteral("MobID"), 352, 2, 80);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Summary)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }
}

// Works in two passes: the mob list is read to its end and closed, then each mob's day lines are
// fetched and stored. The table is emptied first, so a second call replaces the rows and does not
// add to them.
void TLS_ReconRep2::FillLines(const QString &MobListSQL, TDateTime From, TDateTime To)
{
    Lines->EmptyTable();
    TovQuery list;
    list.SetDatabaseName(dbUtil::CurrentDataAlias);
    list.SetSQL(MobListSQL);
    // The user's selection is applied here, row by row, by category and mob code. It reads the
    // selections kept by ReportSelections, not a parameter, so they must be in place before the
    // list opens.
    list.OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Category;MobCode"));
    };
    list.SetFiltered(true);
    list.Open();
    QList<std::pair<QString, QString>> mobs;
    // The code is trimmed and cut to 99 characters, which fits the MobCode field of 100. The same
    // shortened text is used to fetch the day lines and to print.
    for (list.First(); !list.Eof(); list.Next())
        mobs << std::pair{list.FieldByName(QStringLiteral("Category"))->AsString(),
                          list.FieldByName(QStringLiteral("MobCode"))->AsString().trimmed().left(99)};
    list.Close();
    for (const auto &[category, mobCode] : mobs) {
        int mobID = 0;
        // The mob's ID comes back through the pointer. It is set to 0 anew for each mob, so a mob
        // that is not found cannot take over the ID of the one before.
        const QList<TallyHistory::TDayLine> lines = TallyHistory::MobDayLines(mobCode, From, To, &mobID);
        if (mobID == 0)
            continue; // no stocking rows: the mob is left out
        for (const TallyHistory::TDayLine &l : lines) {
            Lines->Append();
            Lines->FieldByName(QStringLiteral("Category"))->SetAsString(category);
            Lines->FieldByName(QStringLiteral("MobCode"))->SetAsString(mobCode);
            Lines->FieldByName(QStringLiteral("MobID"))->SetAsInteger(mobID);
            Lines->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(l.Day);
            Lines->FieldByName(QStringLiteral("Tally"))->SetAsInteger(l.Tally);
            // A change that is not to be shown leaves its field null, which keeps it apart from a
            // change of 0. Writing 0 in both cases would print a figure where there is none.
            if (l.MovesShown)
                Lines->FieldByName(QStringLiteral("MovesChange"))->SetAsInteger(l.MovesChange);
            if (l.RecordedShown)
                Lines->FieldByName(QStringLiteral("Recorded"))->SetAsFloat(l.Recorded);
            Lines->Post();
        }
    }
    // Appending leaves the table on its last row, so it is put back on the first before the report
    // reads it.
    Lines->First();
}

// ---- TMatedMobsForm14

TMatedMobsForm14::TMatedMobsForm14() : TMatedMobsForm12(QStringLiteral("Stock Return")), FQuvo(LSSettings::IsQuvoClient())
{
    // Landscape, to make room for the fourteen number columns that Columns() returns.
    QR.SetOrientation(poLandscape);
}

std::vector<TStockReturnColumn> TMatedMobsForm14::Columns() const
{
    // Outside the client-company mode the purchases and sales groups give way to their own words.
    const bool q = FQuvo;
    // Only the headings depend on the mode; the fields and their order are the same, so the query
    // serves both. "Group" stands twice, once beside the external purchases and once beside the
    // external sales. The blank after a hyphen, as in "Reco- veries", gives the heading a place to
    // wrap.
    return {{QStringLiteral("Opening Stock"), QStringLiteral("SumOfOpening")},
            {q ? QStringLiteral("Purchases External") : QStringLiteral("Purchases"), QStringLiteral("SumOfPurchases")},
            {q ? QStringLiteral("Group") : QStringLiteral("Transfers In"), QStringLiteral("SumOfTransfersIn")},
            {q ? QStringLiteral("Natural Increase") : QStringLiteral("Births"), QStringLiteral("SumOfBirths")},
            {q ? QStringLiteral("Reco- veries") : QStringLiteral("Corrections"), QStringLiteral("SumOfRecoveries")},
            {q ? QStringLiteral("Sales External") : QStringLiteral("Sales"), QStringLiteral("SumOfSales")},
            {q ? QStringLiteral("Group") : QStringLiteral("Transfers Out"), QStringLiteral("SumOfTransfersOut")},
            {QStringLiteral("Rations"), QStringLiteral("SumOfRations")},
            {QStringLiteral("Deaths"), QStringLiteral("SumOfDeaths")},
            {q ? QStringLiteral("Adjust- ments") : QStringLiteral("Splits / Joins"), QStringLiteral("SumOfSplitsAndJoins")},
            {QStringLiteral("Closing Stock"), QStringLiteral("SumOfClosing")},
            {QStringLiteral("Total Away on Agistment"), QStringLiteral("SumOfAgistmentsOut")},
            {QStringLiteral("Total Agisted in on Farm"), QStringLiteral("SumOfAgistmentsIN")},
            {QStringLiteral("On Station Total"), QStringLiteral("OnStationTotal")}};
}

QString TMatedMobsForm14::DetailMask(const QString &) const
{
    // The field name is ignored: every column gets the same mask, so a class without movements
    // shows zeros and not gaps.
    return kZeroMask;
}

QString TMatedMobsForm14::YearLabelOfRow() const
{
    // The label depends on the row's year, the year in which the period ends, and whether the row
    // is of mixed age. EndDate must therefore be set before printing, as
    // RunConsolidatedStockReturn does.
    return StockReturnModel::ConsolidatedYearLabel(FieldText(QStringLiteral("YearVal")), SysUtils::YearOf(EndDate),
                                                   MixedAgeOfRow(GroupByHerd), FQuvo);
}

void TMatedMobsForm14::FormCreate()
{
    // The base makes the bands and labels that are renamed below, so it has to run first.
    TMatedMobsForm12::FormCreate();
    lblSubCatTotal->SetCaption(QStringLiteral("Sub Totals"));
    // The sex group shows the category's word for the sex; its footer a fixed heading.
    PdkGroup->SetHeight(20);
    lblSexGroup = AddLabel(PdkGroup, QStringLiteral("lblSexGroup"), QString(), 4, 2, 200);
    // The caption is set each time the band is about to print, because the word depends on the row
    // the query stands on at that moment.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { lblSexGroup->SetCaption(SexLabelOfRow()); };
    lblSexTotal->SetCaption(QStringLiteral("Totals for Sex:"));
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblCategoryTotal->SetCaption(FQuvo ? QStringLiteral("Totals for Herd:") : QStringLiteral("Totals for Category:"));
    };
    AddFooterSums(GroupBusinessUnitFooter, QStringLiteral("BusinessUnit"), 4);
    lblGroupBusinessUnitFooterTotals->SetCaption(QStringLiteral("Business Unit Totals:"));
    // Losses and strays are in the opening and closing outside the client-company mode, where the builder leaves
    // them out of the movements.
    lblNote = AddLabel(PageFooter, QStringLiteral("lblNote"),
                       QStringLiteral("*Note: Any losses or strays are included in the Opening and Closing Stock values"),
                       0, PageFooter->Height(), 600);
    // The note was placed at the footer's old height, and only now does the band grow by 18 to
    // hold it. With a footer of 20, the note sits at 20 and the band becomes 38. Growing first
    // would put the note below the band's end. The client-company mode keeps the extra room but
    // not the note.
    PageFooter->SetHeight(PageFooter->Height() + 18);
    lblNote->SetEnabled(!FQuvo);
}

void TMatedMobsForm14::ApplyGrouping()
{
    // Both grouping flags must be set before this runs, and it must run before the preview.
    // Business units add an outer group with its own totals and switch the report's summary off.
    if (GroupByBusinessUnit) {
        GroupByBusinessUnit = true;
        GroupBusinessUnit->SetEnabled(true);
        GroupBusinessUnit->SetExpression(QStringLiteral("Qry.BusinessUnit"));
        GroupBusinessUnit->SetForceNewPage(false);
        GroupBusinessUnitFooter->SetEnabled(true);
        // The unit is part of the category's key, so the group also breaks when only the unit
        // changes. If unit North ends with Cattle and South starts with Cattle, the key goes from
        // "NorthCattle" to "SouthCattle"; with Category alone the two would run on as one group.
        QRGroup2->SetExpression(QStringLiteral("Qry.BusinessUnit + Qry.Category"));
        Summary->SetEnabled(false);
    }
    // Without herds the category and sex levels go, headers and footers alike. This comes after
    // the business unit step because it clears the QRGroup2 expression set there; the business
    // unit group itself stays.
    if (!GroupByHerd) {
        for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(QRGroup2), static_cast<TQRCustomBand *>(Footer),
                                 static_cast<TQRCustomBand *>(PdkGroup), static_cast<TQRCustomBand *>(PdkFooter)}) {
            b->SetEnabled(false);
            b->SetHeight(0);
        }
        QRGroup2->SetExpression(QString());
        PdkGroup->SetExpression(QString());
    }
}

// ---- Run routines

namespace ReconReports {

void RunCategoryNumbersReport(const QString &SQL, bool Detailed, TDateTime ReportDate)
{
    // The form lives only for this call. It is handed over without its farm group, which is what
    // sets this listing apart from the one grouped by farm.
    auto form = T_StdListingForm::Create<TLS_ReconRep1>();
    LSReconReport::RunReconReport(*form, SQL, Detailed, ReportDate);
}

void RunMobTallyHistoryReport(const QString &MobListSQL, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TLS_ReconRep2>();
    // The period is added to the caption the form was created with, and the same text serves as
    // window caption and printed title.
    const QString title = form->Caption() + QLatin1Char(' ') +
                          SysUtils::Format(QStringLiteral("From %s to %s"),
                                           {SysUtils::DateToStr(From), SysUtils::DateToStr(To)});
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    Global::BeginBusyCursor();
    {
        // The guard sits in a block of its own, so the cursor is lowered when the lines are ready
        // and not only after the preview is closed. It also covers an exception from FillLines.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        form->FillLines(MobListSQL, From, To);
    }
    form->QR.Preview();
}

void RunConsolidatedStockReturn(const QStringList &Categories, const QString &TitleSuffix, int ReportStyle,
                                bool GroupByHerd, bool GroupByBusinessUnit, TDateTime Start, TDateTime End)
{
    auto form = T_StdListingForm::Create<TMatedMobsForm14>();
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    // The form's period, categories and flags are read while it is arranged and printed, so they
    // are all set before ApplyGrouping and the preview.
    form->StartDate = Start;
    form->EndDate = End;
    form->CategoryList = Categories;
    form->ReportStyle = ReportStyle;
    form->GroupByHerd = GroupByHerd;
    form->GroupByBusinessUnit = GroupByBusinessUnit;
    // Callers may pass a suffix with a leading blank; trimming it leaves exactly one blank between
    // caption and suffix.
    const QString title = form->Caption() + QLatin1Char(' ') + TitleSuffix.trimmed();
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    form->ApplyGrouping();
    // The builder has to finish before the query is opened, as the query reports what it has
    // built. GroupByHerd goes to the builder, to the SQL and to the form, and all three must get
    // the same value, or the rows would not fit the bands.
    StockReturnBuild::BuildConsolidatedStockReturn({Categories, Start, End}, GroupByHerd);
    form->Qry->SetSQL(StockReturnModel::ConsolidatedSQL(ReportStyle, GroupByBusinessUnit, GroupByHerd));
    dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    // Lowered before the preview, where the user takes over. The guard above remains for the build
    // or the open failing with an exception.
    Global::ResetBusyCursor();
    form->QR.Preview();
    form->Qry->Close();
}

void OpenReconciliationReports(int InitialReport)
{
    auto form = T_ReportSelector::Create<TLS_ReconReps>(QApplication::activeWindow());
    // Set between Create and ShowModal, because FormShow reads it to choose the starting entry. It
    // is a row of the report list, counted from 0.
    form->InitialReport = InitialReport;
    KeyForms::ShowModal(form.get());
}

void ShowReconciliationReports()
{
    OpenReconciliationReports(0);
}

} // namespace ReconReports

// ---- TLS_ReconReps

TLS_ReconReps::TLS_ReconReps(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("LS_ReconReps"));
    setWindowTitle(QStringLiteral("Livestock Reconciliation Reports"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // Entry() recognises these texts by how they begin and end, so a change of wording here must
    // be matched there. The stock return below is the fifth entry and not present in every
    // edition, which is why its position is not relied on.
    cbReportList->addItems({QStringLiteral("Category Numbers Listing : Grouped by Farm"),
                            QStringLiteral("Category Numbers Listing : Overall Totals"),
                            QStringLiteral("Age-Sex-Category Report : Grouped by Farm"),
                            QStringLiteral("Age-Sex-Category Report : Overall Totals")});
    // The client company's enterprise editions make their stock returns elsewhere.
    if (!(EnterpriseMode() && LSSettings::IsQuvoClient()))
        cbReportList->addItem(QStringLiteral("Stock Return : For Selected Period"));
    // Made after the list is filled. While it is still null, cbReportListChange and
    // ArrangeSelectionControls know that the controls are not ready and return early. The first
    // choice, index 0, asks for business units.
    rgSRGrouping = new TSelectorRadioGroup(QString(),
                                           {QStringLiteral("Group Records by Business Unit then by Category"),
                                            QStringLiteral("Group Records for all Selected Business Units")},
                                           pnlBack);
    rgSRGrouping->setObjectName(QStringLiteral("rgSRGrouping"));
    rgSRGrouping->hide();
    rgActivityGrouping = new TSelectorRadioGroup(QString(),
                                                 {QStringLiteral("Group Records by Business Unit then by Category"),
                                                  QStringLiteral("Group Records for all Selected Business Units")},
                                                 pnlBack);
    rgActivityGrouping->setObjectName(QStringLiteral("rgActivityGrouping"));
    rgActivityGrouping->hide();
    FullorSummary->Item(0)->setText(QStringLiteral("Full detailed report"));
    FullorSummary->Item(1)->setText(QStringLiteral("Summary report only"));
}

TLS_ReconReps::~TLS_ReconReps()
{
    // The groupings are stored as the selector goes; its child controls still exist here, since
    // the widget base deletes them later. No exception may leave a destructor, or the program
    // would end, so a failed write is only reported.
    try {
        if (EnterpriseMode()) {
            ConfigFiler::SetConfigInteger(2, kSRGroupingKey, rgSRGrouping->ItemIndex());
            ConfigFiler::SetConfigInteger(2, kActivityGroupingKey, rgActivityGrouping->ItemIndex());
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLS_ReconReps.FormClose"));
    }
}

void TLS_ReconReps::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 3;
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Categories"));
}

void TLS_ReconReps::FormShow()
{
    RepDate = LSJobServices::GetTodaysDate();
    T_ReportSelector::FormShow();
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);
    // The default of 1 groups all the selected business units together. The other editions get 1
    // whatever is stored.
    rgSRGrouping->SetItemIndex(EnterpriseMode() ? ConfigFiler::GetConfigInteger(2, kSRGroupingKey, 1) : 1);
    rgActivityGrouping->SetItemIndex(EnterpriseMode() ? ConfigFiler::GetConfigInteger(2, kActivityGroupingKey, 1) : 1);
    // Always dates: one day for the numbers, two for the return.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    DatePanel1->SetFromDate(RepDate);
    DatePanel1->SetToDate(RepDate);
    {
        // The starting entry is forced into the list: with four entries, a request for 4 selects
        // row 3, and -1 selects row 0. Signals are held back and the handler called by hand,
        // because setting the row that is already current sends no signal.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(std::clamp(InitialReport, 0, cbReportList->count() - 1));
    }
    cbReportListChange();
}

TLS_ReconReps::TEntry TLS_ReconReps::Entry() const
{
    // The entry is found by its text, since the number of rows depends on the edition.
    // "Age-Sex-Category Report : Overall Totals" ends in "Overall Totals" and starts with
    // "Age-Sex", so it gives reAgeSexOverall. A text that fits none of the tests, an empty one
    // included, counts as the category listing by farm.
    const QString text = cbReportList->currentText();
    if (text.startsWith(QLatin1String("Stock Return")))
        return reStockReturn;
    const bool overall = text.endsWith(QLatin1String("Overall Totals"));
    if (text.startsWith(QLatin1String("Age-Sex")))
        return overall ? reAgeSexOverall : reAgeSexByFarm;
    return overall ? reOverall : reByFarm;
}

void TLS_ReconReps::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    if (!rgSRGrouping)
        return; // the list is still being filled
    ReportTitle->setText(cbReportList->currentText());
    AvailableItems->setSelectionMode(QAbstractItemView::MultiSelection);
    SelectAll->setEnabled(true);
    Invert->setEnabled(true);
    const bool stockReturn = Entry() == reStockReturn;
    // The stock return is chosen by category alone, so the second selection group is shown for the
    // other reports only.
    grpSelect_2->setVisible(!stockReturn);
    grpDateSelection->show();
    grpDateSelection->setEnabled(true);
    grpDateSelection->setTitle(stockReturn ? QStringLiteral("Step &4 : Enter Report Date Range")
                                           : QStringLiteral("Step &4 : Enter Report Date "));
    // One day for the numbers, two for the return.
    for (QWidget *w : {static_cast<QWidget *>(DatePanel1->edToDate), static_cast<QWidget *>(DatePanel1->laEndingDate)})
        w->setVisible(stockReturn);
    // Only the two category listings read the detailed or summary choice, so it is hidden for the
    // rest.
    FullorSummary->setVisible(Entry() == reByFarm || Entry() == reOverall);
    FullorSummary->Box()->setTitle(QStringLiteral("Step &5 : Select Report Style"));
    // Visibility is settled before the controls are arranged. Outside the enterprise editions the
    // grouping stays hidden, and btDoItClick then ignores its index.
    rgSRGrouping->setVisible(stockReturn && EnterpriseMode());
    ArrangeSelectionControls();
    const QString ageSex = QStringLiteral("This report lists category numbers showing totals for each sex and age for "
                                          "the selected category as at the date selected. ");
    // The local word for paddocks is taken from the farm terms, then from the settings, and is
    // "Paddocks" when neither has one. Its first letter is raised, so "fields" becomes "Fields";
    // the rest stays as it is.
    QString plural = Global::FarmPaddockTerms().PaddockPlural;
    if (plural.isEmpty())
        plural = ConfigFiler::GetConfigString(1, QStringLiteral("PaddockNamePlural"), QStringLiteral("Paddocks"));
    plural = plural.left(1).toUpper() + plural.mid(1);
    switch (Entry()) {
    case reByFarm:
        TheStory->setText(QStringLiteral("This report lists category numbers showing totals for each mob code within "
                                         "each selected category as at the date selected. Farm totals for each "
                                         "category are shown."));
        break;
    case reOverall:
        TheStory->setText(QStringLiteral("This report lists category numbers showing totals for each mob code within "
                                         "each selected category as at the date selected."));
        break;
    case reAgeSexByFarm:
        TheStory->setText(ageSex + QStringLiteral("The report is Grouped and Filtered by selected Farms"));
        break;
    case reAgeSexOverall:
        TheStory->setText(ageSex + SysUtils::Format(QStringLiteral("The report is Filtered by selected Farms and %s"),
                                                    {plural}));
        break;
    case reStockReturn: TheStory->setText(kStockReturnStory); break;
    }
}

void TLS_ReconReps::PrepareSelections(bool Reload, bool Second)
{
    // The base runs first and its items are then cleared, so that the list holds categories only.
    // Each item inserts itself through its parent and carries the category's ID.
    T_ReportSelector::PrepareSelections(Reload, Second);
    AvailableItems->clear();
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, AvailableItems);
        item->setData(Qt::UserRole, i.ID);
    }
}

void TLS_ReconReps::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!rgSRGrouping)
        return; // the base's design is still being made
    // The date type is fixed at dates by FormShow, so neither its choice nor the month selection
    // is needed. The hidden group still gives the position for the date group below.
    GrpReportDateType->hide();
    grpYearSelection->hide();
    // The date group takes the room of the date-type choice; the grouping options sit under it.
    grpDateSelection->move(GrpReportDateType->x(), GrpReportDateType->y());
    grpDateSelection->resize(grpDateSelection->width(), 190);
    // Placed 4 below the date group, whose height was just set to 190: with that group at 100,
    // this one starts at 294.
    rgSRGrouping->setGeometry(grpDateSelection->x(), grpDateSelection->y() + grpDateSelection->height() + 4,
                              grpDateSelection->width(), 68 + 18);
}

QStringList TLS_ReconReps::SelectedCategories() const
{
    // Returns the texts in list order, not in the order they were clicked. With nothing selected
    // the list is empty.
    QStringList names;
    for (int i = 0; i < AvailableItems->count(); ++i)
        if (AvailableItems->item(i)->isSelected())
            names << AvailableItems->item(i)->text();
    return names;
}

void TLS_ReconReps::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    // The numbers are for one day, and the From field holds it, as the To field is hidden for
    // these reports.
    RepDate = DatePanel1->FromDate();
    const bool detailed = FullorSummary->ItemIndex() == 0;
    switch (Entry()) {
    case reByFarm:
    case reOverall: {
        QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("ReconReps"));
        // The enterprise editions put the farm first in the sort even for the overall totals;
        // elsewhere only the listing by farm does.
        const bool byFarm = Entry() == reByFarm || EnterpriseMode();
        // The letters go with the keys one to one: Farm, Category, Sex and MobCode make four, and
        // without the farm three. A key added to the list needs its letter as well.
        dbUtil::SetSQLTextSortOrder(sql,
                                    (byFarm ? QStringLiteral("LSPaddockList.Farm;") : QString()) +
                                        QStringLiteral("LS_Categories.Category;LS_MobsList.Sex;LS_MobsList.MobCode"),
                                    byFarm ? QStringLiteral("AAAA") : QStringLiteral("AAA"));
        // By farm, the report unit's own form is used, with its farm groups. The overall listing
        // goes through the form whose farm group is off.
        if (Entry() == reByFarm)
            LSReconReport::ShowReconciliationReport(sql, detailed, RepDate);
        else
            ReconReports::RunCategoryNumbersReport(sql, detailed, RepDate);
        break;
    }
    case reAgeSexByFarm:
    case reAgeSexOverall: {
        QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("AgeSexCat"));
        // The enterprise editions keep the order the stored SQL already has. Elsewhere the farm
        // leads only when the report is grouped by it, and again there is one letter for each key.
        if (!EnterpriseMode()) {
            const bool byFarm = Entry() == reAgeSexByFarm;
            dbUtil::SetSQLTextSortOrder(sql,
                                        (byFarm ? QStringLiteral("LSPaddockList.Farm;") : QString()) +
                                            QStringLiteral("LS_Categories.Category;LS_MobsList.MobCode"),
                                        byFarm ? QStringLiteral("AAA") : QStringLiteral("AA"));
        }
        AgeSexReport::RunAgeSexCategoryReport(sql, Entry() == reAgeSexByFarm, RepDate);
        break;
    }
    case reStockReturn: {
        const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
        const QString suffix = QStringLiteral(" For the period : ") + SysUtils::DateToStr(from) + QStringLiteral(" ") +
                               QStringLiteral("To").toLower() + QStringLiteral(" ") + SysUtils::DateToStr(to);
        // Style 0 and grouping by herd are fixed here, while the client company's selector passes
        // its own. Business units are used only in the enterprise editions and when the first
        // grouping, index 0, is chosen.
        ReconReports::RunConsolidatedStockReturn(SelectedCategories(), suffix, 0, true,
                                                 EnterpriseMode() && rgSRGrouping->ItemIndex() == 0, from, to);
        break;
    }
    }
}
