/*
 * Lets the user pick a season, activities and management groups, then prints a landscape listing
 * of costs and income for them. The dialog passes its choices to ShowManagementGroupSummary, which
 * turns the activities into sections and has Walk produce a flat list of typed lines. The report
 * form prints that list band by band, one band at most for a line, with the options deciding which
 * kinds are skipped. The order matters: the dialog is filled before it is shown, and the form
 * needs its options and lines before the preview starts.
 */
#include "vek/lsreports/forms/MgtGroupReports.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/records/PadOperations.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace MgtGroupSummary;

namespace {

// Columns: left and width.
constexpr int kDate = 0, kArea = 70, kItem = 150, kRate = 420, kUnitCost = 590, kCostPerHa = 690, kTotal = 790,
              kIncome = 900, kMoney = 100;

// Adds a label with an empty caption that is filled in later, for each printed line or from the
// options. Auto-sizing is switched off so that the given width holds; right-justified figures then
// share one edge, as in the total column, where left 790 plus width 100 puts it at 890.
TQRLabel *Value(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width, bool Right = true)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, QString(), Left, Top, Width);
    l->SetAutoSize(false);
    if (Right)
        l->SetAlignment(taRightJustify);
    return l;
}

// Changes only the weight of the label's current font and returns the same label, so the call can
// be wrapped around Value in one expression.
TQRLabel *Bold(TQRLabel *L)
{
    QFont f = L->Font();
    f.setBold(true);
    L->SetFont(f);
    return L;
}

// Every band of this report body is a sub-detail band, printed when WriteBands asks for it.
TQRBand *SubBand(TQuickRep *Report, const char *Name, int Height)
{
    auto *b = new TQRBand(Report, rbSubDetail, QLatin1String(Name));
    b->SetHeight(Height);
    return b;
}

const QString ReportCaption = QStringLiteral("Management Group Summary Report");

} // namespace

// ---- TMgtGrpSummaryRep

TMgtGrpSummaryRep::TMgtGrpSummaryRep() : T_StdListingForm(ReportCaption)
{
    // The income column ends at 900 + 100 = 1000, hence the wide page.
    QR.SetOrientation(poLandscape);
    DisableBusinessUnitGroup();
    // The standard listing's own bands are turned off because the body is built entirely from the
    // bands created below.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{
             Details, Footer, Summary, PdkFooter, QRGroup2, PdkGroup, ProjectHeader, ProjectFooter, ColHead})
        band->SetEnabled(false);

    // This band carries both the group's name, year and area and, at top 26, the column headings,
    // so the headings are repeated for each management group.
    grpGroup = SubBand(&QR, "grpGroup", 48);
    grpGroup->Frame().DrawBottom = true;
    AddLabel(grpGroup, QStringLiteral("lblGroupCaption"), QStringLiteral("Management Group :"), 0, 3, 120);
    lblGroupName = Bold(Value(grpGroup, QStringLiteral("lblGroupName"), 125, 3, 300, false));
    AddLabel(grpGroup, QStringLiteral("lblYearCaption"), QStringLiteral("Year:"), 440, 3, 40);
    lblSeason = Bold(Value(grpGroup, QStringLiteral("lblSeason"), 485, 3, 60, false));
    AddLabel(grpGroup, QStringLiteral("lblAreaCaption"), QStringLiteral("Total Area"), 560, 3, 70);
    lblGroupArea = Value(grpGroup, QStringLiteral("lblGroupArea"), 635, 3, 80);
    AddLabel(grpGroup, QStringLiteral("lblHa"), QStringLiteral("Ha."), 720, 3, 30);
    const struct {
        const char *Name, *Caption;
        int Left, Width;
        bool Right;
    } heads[] = {{"lblDateHead", "Date", kDate, 65, false},
                 {"lblAreaHead", "Area", kArea, 70, true},
                 {"lblItemHead", "Item", kItem, 260, false},
                 {"lblRateHead", "Rate or Yield", kRate, 165, false},
                 {"lblUnitCostHead", "Unit Cost or Price", kUnitCost, kMoney, true},
                 {"lblCostPerHaHead", "Cost/Ha", kCostPerHa, kMoney, true},
                 {"lblTotalHead", "Total Costs", kTotal, kMoney, true},
                 {"lblIncomeHead", "Total Income", kIncome, kMoney, true}};
    // Filled in the order of heads, and the four labels kept below are picked by position.
    // Inserting or moving a heading means changing the indexes 4 to 7 as well, or SetOptions would
    // act on the wrong heading.
    TQRLabel *made[8] = {};
    for (int i = 0; i < 8; ++i) {
        made[i] = Value(grpGroup, QLatin1String(heads[i].Name), heads[i].Left, 26, heads[i].Width, heads[i].Right);
        made[i]->SetCaption(QLatin1String(heads[i].Caption));
    }
    lblUnitCostHead = made[4];
    lblCostPerHaHead = made[5];
    lblTotalHead = made[6];
    lblIncomeHead = made[7];

    grpOp = SubBand(&QR, "grpOp", 22);
    lblOperation = Bold(Value(grpOp, QStringLiteral("lblOperation"), 0, 3, 400, false));
    grpType = SubBand(&QR, "grpType", 20);
    lblType = Value(grpType, QStringLiteral("lblType"), 20, 2, 400, false);

    // One detail line. Its labels use the same column constants as the headings, so moving a
    // constant moves both together.
    info = SubBand(&QR, "info", 18);
    txtDate = Value(info, QStringLiteral("txtDate"), kDate, 1, 65, false);
    txtArea = Value(info, QStringLiteral("txtArea"), kArea, 1, 70);
    txtItem = Value(info, QStringLiteral("txtItem"), kItem, 1, 260, false);
    txtRate = Value(info, QStringLiteral("txtRate"), kRate, 1, 165, false);
    txtUnitCost = Value(info, QStringLiteral("txtUnitCost"), kUnitCost, 1, kMoney);
    txtCostPerHa = Value(info, QStringLiteral("txtCostPerHa"), kCostPerHa, 1, kMoney);
    txtTotal = Value(info, QStringLiteral("txtTotal"), kTotal, 1, kMoney);
    txtIncome = Value(info, QStringLiteral("txtIncome"), kIncome, 1, kMoney);

    TypeFooter = SubBand(&QR, "TypeFooter", 22);
    OpFooter = SubBand(&QR, "OpFooter", 22);
    GroupFooter = SubBand(&QR, "GroupFooter", 44);
    // The position here is the index into the lblFooter arrays: 0 type, 1 operation, 2 group.
    // WriteBands relies on the same numbering.
    TQRBand *footers[3] = {TypeFooter, OpFooter, GroupFooter};
    for (int i = 0; i < 3; ++i) {
        TQRBand *b = footers[i];
        b->Frame().DrawTop = true;
        // The number is appended to the label names so that the three footers do not share any,
        // for example lblFooterTotal0 and lblFooterTotal2.
        const QString n = QString::number(i);
        Value(b, QStringLiteral("lblFooterCaption") + n, 0, 3, 260, false)
            ->SetCaption(i == 2 ? QStringLiteral("Total Costs and Total Income :")
                                : QStringLiteral("Costs and income for the arable area :"));
        lblFooterName[i] = Bold(Value(b, QStringLiteral("lblFooterName") + n, 265, 3, 320, false));
        lblFooterCostPerHa[i] = Value(b, QStringLiteral("lblFooterCostPerHa") + n, kCostPerHa, 3, kMoney);
        lblFooterTotal[i] = Value(b, QStringLiteral("lblFooterTotal") + n, kTotal, 3, kMoney);
        lblFooterIncome[i] = Value(b, QStringLiteral("lblFooterIncome") + n, kIncome, 3, kMoney);
    }
    // The group's per-hectare line: cost and net income per hectare of its area.
    Value(GroupFooter, QStringLiteral("lblNetCaption"), 0, 22, 400, false)
        ->SetCaption(QStringLiteral("Costs and Net income per Ha (Arable Area):"));
    // The loop placed this label in the first row under Cost/Ha. In the group footer it moves to
    // the second row under the total column, so cost per hectare stands below total costs and net
    // income per hectare below total income.
    lblFooterCostPerHa[2]->SetTop(22);
    lblFooterCostPerHa[2]->SetLeft(kTotal);
    lblGroupNetPerHa = Value(GroupFooter, QStringLiteral("lblGroupNetPerHa"), kIncome, 22, kMoney);

    // The body is the walk's lines, not a dataset.
    QR.SetDataSet(nullptr);
    // The lines are read when the writer runs, not here, so the form can be built first and given
    // its Lines afterwards.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

// Call this after construction and before the preview, since WriteBands reads the stored options
// for each line. Headings and value labels are switched as pairs so that a hidden column leaves no
// orphan heading.
void TMgtGrpSummaryRep::SetOptions(const TOptions &Options, const QString &Season)
{
    FOptions = Options;
    lblSeason->SetCaption(Season);
    // Hidden financials: the unit cost, cost per hectare and income go, the total column counts units.
    for (TQRLabel *l : {lblUnitCostHead, lblCostPerHaHead, lblIncomeHead, txtUnitCost, txtCostPerHa, txtIncome})
        l->SetEnabled(!Options.HideFinancials);
    lblTotalHead->SetCaption(Options.HideFinancials ? QStringLiteral("Total Units") : QStringLiteral("Total Costs"));
    // In a summary the type footers follow each other without detail lines between them, so the
    // rule above each one is dropped.
    TypeFooter->Frame().DrawTop = !Options.SummaryOnly;
}

// Prints the lines in the order Walk delivered them; nothing is sorted or added up here. The
// labels are reused from line to line, so the captions must be set before each PrintBand call.
void TMgtGrpSummaryRep::WriteBands()
{
    for (const TReportLine &line : Lines) {
        switch (line.Kind) {
        case lkGroupHeader:
            lblGroupName->SetCaption(line.Name);
            // One decimal is always shown, so an area of 12 prints as 12.0.
            lblGroupArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#####.0"), line.Area));
            QR.PrintBand(grpGroup);
            break;
        case lkOperationHeader:
            // A summary leaves out operation headers, type headers and detail lines, keeping the
            // group header and the type and group footers.
            if (FOptions.SummaryOnly)
                break;
            lblOperation->SetCaption(line.Name);
            QR.PrintBand(grpOp);
            break;
        case lkTypeHeader:
            // Type headings need both the detailed style and the split by type.
            if (FOptions.SummaryOnly || !FOptions.SplitByType)
                break;
            lblType->SetCaption(line.Name);
            QR.PrintBand(grpType);
            break;
        case lkLine:
            if (FOptions.SummaryOnly)
                break;
            txtDate->SetCaption(line.Date);
            txtArea->SetCaption(line.LineArea);
            txtItem->SetCaption(line.Item);
            txtRate->SetCaption(line.Rate);
            txtUnitCost->SetCaption(line.UnitCost);
            txtCostPerHa->SetCaption(line.CostPerHa);
            txtTotal->SetCaption(line.TotalCost);
            txtIncome->SetCaption(line.TotalIncome);
            QR.PrintBand(info);
            break;
        case lkTypeFooter:
        case lkOperationFooter:
        case lkGroupFooter: {
            // Footers hold nothing but money, so hiding the financials drops all three kinds. A
            // summary drops only the operation footer.
            if (FOptions.HideFinancials || (line.Kind == lkOperationFooter && FOptions.SummaryOnly))
                break;
            // An operation footer gives 1, which selects the second label of each array and,
            // further down, OpFooter.
            const int i = line.Kind == lkTypeFooter ? 0 : line.Kind == lkOperationFooter ? 1 : 2;
            lblFooterName[i]->SetCaption(line.Name);
            lblFooterCostPerHa[i]->SetCaption(line.CostPerHa);
            lblFooterTotal[i]->SetCaption(line.TotalCost);
            lblFooterIncome[i]->SetCaption(line.TotalIncome);
            // Only the group footer has the second row with net income per hectare.
            if (i == 2)
                lblGroupNetPerHa->SetCaption(line.NetPerHa);
            QR.PrintBand(i == 0 ? TypeFooter : i == 1 ? OpFooter : GroupFooter);
            break;
        }
        }
    }
}

// ---- Run routines

namespace MgtGroupReports {

void ShowManagementGroupSummary(bool HideFinancials, bool SummaryOnly, bool SplitByType, const QStringList &Activities,
                                const QStringList &Groups, const QString &Season)
{
    // An empty result here, or an empty group or activity list, ends in the note below before any
    // form is created.
    const QList<TSqlData> sections = BuildSections(Activities, SplitByType);
    if (sections.isEmpty() || Groups.isEmpty() || Activities.isEmpty()) {
        VekMessage::ShowMessageBox(ReportCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.") +
                                       QStringLiteral("\n\n") + QStringLiteral("Please adjust your Report Options and try again."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    TOptions options;
    options.HideFinancials = HideFinancials;
    // Hiding the financials wins over the summary. A summary prints no details and hidden
    // financials print no footers, so with both set only the group headers would be left.
    options.SummaryOnly = SummaryOnly && !HideFinancials;
    options.SplitByType = SplitByType;
    auto form = T_StdListingForm::Create<TMgtGrpSummaryRep>();
    form->SetOptions(options, Season);
    {
        // The inner block limits the busy cursor to the walk: the guard resets it on leaving, also
        // when an exception passes through, and always before the preview opens.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        form->Lines = Walk(Groups, Season, sections, options,
                           [](std::exception_ptr E, TDataSet *DataSet, const QString &Routine) {
                               // The cursor is reset before the error is shown, so the user does
                               // not face a message under a busy cursor. The guard still resets it
                               // again at the end of the block.
                               Global::ResetBusyCursor();
                               Errors::ShowErrorTrapDataSet(E, DataSet, Routine);
                           });
    }
    form->SetCaption(ReportCaption);
    form->QRTitle->SetCaption(ReportCaption);
    form->QR.Preview();
}

void ShowManagementGroupReports()
{
    // The dialog lives on the stack and is gone when this routine returns. Fill has to run before
    // it is shown, and a false result means there is no season to choose from, so the user gets an
    // explanation instead of an empty dialog.
    TREP_ManagementGroups form(QApplication::activeWindow());
    if (!form.Fill()) {
        VekMessage::ShowMessageBox(QStringLiteral("Management Group Reports"),
                                   QStringLiteral("No Management Groups Found?"),
                                   QStringLiteral("VEK could not find any Management Groups in your database ") +
                                       QStringLiteral("\n\n") +
                                       QStringLiteral("Management Groups are set up while using the Add Activities Wizard"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    KeyForms::ShowModal(&form);
}

} // namespace MgtGroupReports

// ---- TREP_ManagementGroups

namespace {

// A multi-select list with "Select All", "De-Select All" and "Invert Selections" under a group box.
QListWidget *PickList(QGroupBox *Box, const char *Name)
{
    // The list and its buttons are children of the box, which deletes them. The caller may still
    // change the list's geometry, but the buttons start at x 268, just right of the list's edge at
    // 260.
    auto *list = new QListWidget(Box);
    list->setObjectName(QLatin1String(Name));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setGeometry(10, 22, 250, 170);
    const struct {
        const char *Caption;
        int Mode;
    } buttons[] = {{"Select All", 0}, {"De-Select All", 1}, {"Invert Selections", 2}};
    int top = 22;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QLatin1String(b.Caption), Box);
        button->setGeometry(268, top, 120, 26);
        top += 30;
        // The mode is copied into the handler because the buttons array no longer exists when a
        // click arrives. Passing the list as context also ends the connection if the list is
        // deleted.
        const int mode = b.Mode;
        QObject::connect(button, &QPushButton::clicked, list, [list, mode] {
            // Invert looks at each item on its own: with B selected out of A, B and C, the result
            // is A and C.
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setSelected(mode == 0 ? true : mode == 1 ? false : !list->item(i)->isSelected());
        });
    }
    return list;
}

// Returns the selected texts in list order. No selection counts as everything, so with A, B and C
// listed and none picked all three are returned; the result is empty only when the list itself is
// empty.
QStringList Chosen(QListWidget *List)
{
    QStringList chosen, all;
    for (int i = 0; i < List->count(); ++i) {
        all << List->item(i)->text();
        if (List->item(i)->isSelected())
            chosen << List->item(i)->text();
    }
    return chosen.isEmpty() ? all : chosen;
}

} // namespace

TREP_ManagementGroups::TREP_ManagementGroups(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("REP_ManagementGroups"));
    setWindowTitle(QStringLiteral("Management Group Reports"));
    setProperty("HelpContext", 12000);
    resize(820, 470);
    ReportTitle = new QLabel(this);
    ReportTitle->setObjectName(QStringLiteral("ReportTitle"));
    ReportTitle->setGeometry(10, 6, 800, 24);
    QFont f = ReportTitle->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    ReportTitle->setFont(f);
    TheStory = new QLabel(
        QStringLiteral("This report lists details for all selected activities for the whole season for the selected "
                       "management groups"),
        this);
    TheStory->setObjectName(QStringLiteral("TheStory"));
    TheStory->setWordWrap(true);
    TheStory->setGeometry(10, 32, 800, 34);

    auto *step1 = new QGroupBox(QStringLiteral("Step 1: Report Selection "), this);
    step1->setGeometry(10, 70, 400, 56);
    cbReportList = new QComboBox(step1);
    cbReportList->setObjectName(QStringLiteral("cbReportList"));
    cbReportList->setGeometry(10, 22, 380, 24);
    cbReportList->addItem(ReportCaption);
    auto *step2 = new QGroupBox(QStringLiteral("Step 2: Season Selection "), this);
    step2->setGeometry(420, 70, 390, 56);
    cbSeason = new QComboBox(step2);
    cbSeason->setObjectName(QStringLiteral("cbSeason"));
    cbSeason->setGeometry(10, 22, 150, 24);

    auto *step3 = new QGroupBox(QStringLiteral("Step &3: Select Activities"), this);
    step3->setGeometry(10, 132, 400, 204);
    lbActivities = PickList(step3, "lbActivities");
    auto *step4 = new QGroupBox(QStringLiteral("Step 4: Management Group Selection "), this);
    step4->setGeometry(420, 132, 390, 204);
    lbGroups = PickList(step4, "lbGroups");
    lbGroups->setGeometry(10, 22, 250, 170);

    auto *style = new QGroupBox(QStringLiteral("Select Report Style"), this);
    style->setGeometry(10, 344, 400, 74);
    rbFull = new QRadioButton(QStringLiteral("Full detailed report"), style);
    rbFull->setObjectName(QStringLiteral("rbFull"));
    rbFull->setGeometry(10, 22, 300, 20);
    rbFull->setChecked(true);
    rbSummary = new QRadioButton(QStringLiteral("Summary report only"), style);
    rbSummary->setObjectName(QStringLiteral("rbSummary"));
    rbSummary->setGeometry(10, 46, 300, 20);
    auto *options = new QGroupBox(QStringLiteral("Report Options "), this);
    options->setGeometry(420, 344, 390, 74);
    cbxSplit = new QCheckBox(QStringLiteral("Split Activities by Type"), options);
    cbxSplit->setObjectName(QStringLiteral("cbxSplit"));
    cbxSplit->setGeometry(10, 22, 300, 20);
    cbxHideFinancials = new QCheckBox(QStringLiteral("Hide Financials"), options);
    cbxHideFinancials->setObjectName(QStringLiteral("cbxHideFinancials"));
    cbxHideFinancials->setGeometry(10, 46, 300, 20);
    // Hidden financials allow only the full report, so the full style is ticked, which unticks the
    // summary, and the style box is locked. Clearing the option unlocks the box but leaves the
    // full style chosen; an earlier summary choice does not come back.
    connect(cbxHideFinancials, &QCheckBox::toggled, this, [this, style](bool On) {
        if (On)
            rbFull->setChecked(true);
        style->setEnabled(!On);
    });

    btDoIt = new QPushButton(QStringLiteral("&Generate Report"), this);
    btDoIt->setObjectName(QStringLiteral("btDoIt"));
    btDoIt->setGeometry(590, 430, 120, 30);
    btDoIt->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("&Close"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(720, 430, 90, 30);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btDoIt, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { GenerateClick(); }); });
    // Connected before Fill runs, which is why Fill blocks the combo's signals while it loads the
    // years.
    connect(cbSeason, &QComboBox::currentIndexChanged, this, [this] { SeasonChange(); });
    // The title names the chosen report, "Report" once.
    const auto title = [this] {
        // Avoids a doubled word: "Management Group Summary Report" is used as it is, while a name
        // such as "Group Costs" would become "Group Costs Report".
        const QString name = cbReportList->currentText();
        ReportTitle->setText(name.endsWith(QLatin1String(" Report"))
                                 ? name
                                 : SysUtils::Format(QStringLiteral("%s Report"), {name}));
    };
    connect(cbReportList, &QComboBox::currentIndexChanged, this, title);
    // Terminology is applied before the first title() call so that the title picks up the final
    // wording of the entry. That call is made by hand because the only entry was selected before
    // the handler was connected.
    Global::ApplyTerminologyToComponent(objectName(), cbReportList, false);
    title();
}

// Loads the seasons, the activities and the groups of the first season. Returns false as soon as
// no season is found, leaving the other two lists untouched.
bool TREP_ManagementGroups::Fill()
{
    {
        // Without the blocker, adding the first year would select it and trigger SeasonChange
        // while the combo is still being filled.
        const QSignalBlocker block(cbSeason);
        dBLists::FillPdkGroupYears(cbSeason);
    }
    if (cbSeason->count() == 0)
        return false;
    cbSeason->setCurrentIndex(0);
    lbActivities->clear();
    // The query yields operation IDs but the list holds only their names, and it is these names
    // that are passed on as the chosen activities.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(ActivityListSQL(), {});
    for (; !q->Eof(); q->Next())
        lbActivities->addItem(
            PadOperations::GetOperationName(q->FieldByName(QStringLiteral("OperationID"))->AsInteger()));
    // Called explicitly because setting index 0 sends no signal when the combo already stands
    // there, and the group list would then stay empty.
    SeasonChange();
    return true;
}

// The groups on offer depend on the season, so the list is loaded again for each newly selected
// year.
void TREP_ManagementGroups::SeasonChange()
{
    dBLists::FillPdkGroups(lbGroups, 0, cbSeason->currentText(), 0);
}

// Reads the controls at the moment of the click, so the dialog can produce several reports with
// different choices while it stays open.
void TREP_ManagementGroups::GenerateClick()
{
    MgtGroupReports::ShowManagementGroupSummary(cbxHideFinancials->isChecked(), rbSummary->isChecked(),
                                                cbxSplit->isChecked(), Chosen(lbActivities), Chosen(lbGroups),
                                                cbSeason->currentText());
}
