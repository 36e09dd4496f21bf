/*
 * Prints the stock advice notice summary, alone or joined to the stock return as one document, and
 * offers both in a selector together with the consolidated return. The selector's btDoItClick
 * turns the chosen categories and the month or date range into a start, an end and a title suffix,
 * then calls the run routine of the chosen entry. A run routine creates its form, sets captions
 * and CategoryList, opens the query and previews. The category filter reads CategoryList as rows
 * are fetched, so the list must be set before the query opens.
 */
#include "vek/lsreports/forms/QuvoStockReturns.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/AppRequests.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lsreports/StockReturnModel.h"
#include "vek/lsreports/forms/ReconReports.h"
#include "vek/lsreports/forms/StockReturnForms.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>

namespace {

const QString kStockReturnStory = QStringLiteral(
    "This report lists stock numbers at the start and end of your selected period showing totals for each age "
    "group and lists reasons for number changes for the nominated period.");

// Any one of the three edition flags is enough. In this file the answer only decides whether the
// consolidated entry's description gets its extra sentence on year to date.
bool EnterpriseMode()
{
    return Version::Flags().UseEnterprise || Version::Flags().EnterpriseOrMidTier || Version::Flags().UseKZQ;
}

// Whole names are compared without regard to case: "Cattle" matches "CATTLE" but not "Cattle
// Stud". An empty list matches nothing, so the summary's filter then keeps no rows.
bool InList(const QStringList &List, const QString &Name)
{
    for (const QString &s : List)
        if (s.compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// ---- TSANSummaryRep

TSANSummaryRep::TSANSummaryRep() : T_StdListingForm(QStringLiteral("SAN Summary Report "))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Categories are filtered here because the SQL limits the rows by date only. The handler looks
    // at CategoryList for each row it is given, so it can be installed before the list is filled.
    // A row set without a Category field has every row refused.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) {
        TField *f = DataSet->FindField(QStringLiteral("Category"));
        Accept = f && InList(CategoryList, f->AsString());
    };
}

// Lays out two heading rows over six number columns. Column i starts at 140 + 90 * i, and the
// headings, detail fields and herd sums all use that formula, which keeps them aligned. A new pair
// of columns needs entries in both tables and the loop bounds of 6 and 3 raised to match.
void TSANSummaryRep::FormCreate()
{
    T_StdListingForm::FormCreate();
    const QString shortSAN = LSSettings::ShortSANWord();
    // Each pair of columns under its own heading, each column under its own line of the second row: no heading
    // wraps into its neighbour's.
    const struct {
        const char *Field, *Heading;
    } columns[] = {{"ExternalPurchases", "External"}, {"GroupPurchase", "Group"}, {"ExternalSales", "External"},
                   {"GroupSale", "Group"},            {"AgistAway", "Away"},      {"AgistReturn", "Return"}};
    const char *const pairs[] = {"Purchases", "Sales", "Agistments"};
    constexpr int kLeft = 140, kWidth = 90, kSecondRow = 19;
    ColHead->SetHeight(38);
    lblSANNo = AddLabel(ColHead, QStringLiteral("lblSANNo"), SysUtils::Format(QStringLiteral("%s No."), {shortSAN}), 0,
                        kSecondRow, kLeft - 10);
    // Each pair heading is centred over its two columns. For Sales, i is 1: it starts at 140 + 2 *
    // 90 = 320 and is 176 wide, so it ends at 496, where the second sales column, at 410 and 86
    // wide, ends too.
    for (int i = 0; i < 3; ++i) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(pairs[i]), QLatin1String(pairs[i]),
                               kLeft + 2 * i * kWidth, 3, 2 * kWidth - 4);
        l->SetAlignment(taCenter);
    }
    DisableBusinessUnitGroup();
    // A group breaks when its expression changes from one row to the next. The query therefore has
    // to sort by Station and then Category, as RunSANSummaryReport does; in another order one
    // station would be split over several pages.
    QRGroup2->SetExpression(QStringLiteral("Station"));
    QRGroup2->SetForceNewPage(true);
    QRGroup2->SetHeight(24);
    AddLabel(QRGroup2, QStringLiteral("lblStation"), QStringLiteral("Station:"), 0, 3, 50);
    AddDBText(QRGroup2, QStringLiteral("txtStation"), QStringLiteral("Station"), 52, 3, 250);
    lblStationTitle = AddLabel(QRGroup2, QStringLiteral("lblStationTitle"), QString(), 310, 3, 400);
    PdkGroup->SetExpression(QStringLiteral("Category"));
    QRLabel22->SetCaption(QString());
    AddDBText(PdkGroup, QStringLiteral("txtHerd"), QStringLiteral("Category"), 10, 2, 300);
    AddDBText(Details, QStringLiteral("txtSANID"), QStringLiteral("SANID"), 0, 1, kLeft - 10)->SetMask(
        QStringLiteral(" ########"));
    QRLabel21->SetCaption(QStringLiteral(" Herd Totals"));
    QRLabel21->SetWidth(kLeft - 10);
    for (int i = 0; i < 6; ++i) {
        const QString field = QString::fromLatin1(columns[i].Field);
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + field, QString::fromLatin1(columns[i].Heading),
                               kLeft + i * kWidth, kSecondRow, kWidth - 4);
        l->SetAlignment(taRightJustify);
        // These two labels are kept because their captions change below outside the client-company
        // mode. Positions 1 and 3 are GroupPurchase and GroupSale, so a change to the order of the
        // columns table must move these tests along.
        if (i == 1)
            lblGroupIn = l;
        if (i == 3)
            lblGroupOut = l;
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + field, field, kLeft + i * kWidth, 1, kWidth - 4);
        t->SetMask(QStringLiteral("########  "));
        t->SetAlignment(taRightJustify);
        auto *e = new TQRExpr(PdkFooter, QStringLiteral("sum") + field);
        e->SetBounds(kLeft + i * kWidth, 3, kWidth - 4, 17);
        e->SetExpression(QStringLiteral("Sum([%1])").arg(field));
        // Restarts the sum once the footer has printed. Without it each herd's total would still
        // hold the herds before it.
        e->SetResetAfterPrint(true);
        e->SetMask(QStringLiteral("########  "));
        e->SetAutoSize(false);
        e->SetAlignment(taRightJustify);
    }
    // Neither station nor report totals.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(Summary)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }
    if (!LSSettings::IsQuvoClient()) {
        lblGroupIn->SetCaption(QStringLiteral("Transfers In"));
        lblGroupOut->SetCaption(QStringLiteral("Transfers Out"));
    }
}

// ---- Run routines

namespace QuvoStockReturns {

std::unique_ptr<TSANSummaryRep> RunSANSummaryReport(const QStringList &Categories, const QString &TitleSuffix,
                                                    bool ForComposite, TDateTime Start, TDateTime End)
{
    // FormCreate has run by the time Create returns, since lblStationTitle, which is made there,
    // is used below. The form is declared before the cursor guard, so on an exception the cursor
    // is lowered first and the form freed after it.
    auto form = T_StdListingForm::Create<TSANSummaryRep>();
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    const QString caption = SysUtils::Format(QStringLiteral("%s Summaries Report"), {LSSettings::ShortSANWord()});
    form->SetCaption(caption);
    form->QRTitle->SetCaption(caption);
    // The standard title is switched off. The title goes with its period into the station header,
    // which starts each station's new page.
    form->QRTitle->SetEnabled(false);
    form->lblStationTitle->SetCaption(caption + TitleSuffix);
    form->CategoryList = Categories;
    // Both ends of the period are included. The sort order is the one the station and herd groups
    // depend on.
    form->Qry->SetSQL(QStringLiteral("SELECT * FROM SANSummary WHERE (TheDate >= :dStart) AND (TheDate <= :dEnd) ORDER "
                                     "BY Station, Category, SANID"));
    dbUtil::BindValues(*form->Qry, {{QStringLiteral("dStart"), double(Start)}, {QStringLiteral("dEnd"), double(End)}});
    form->Qry->SetFiltered(true);
    // With ooReRaise a failed open leaves this routine as an exception. The guard then lowers the
    // cursor, and in a composite run the caller turns the exception into its message.
    dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    // From here the cursor is lowered by hand, because the two uses differ: as part of a composite
    // only this routine's own Begin is ended, while the caller is still busy with its own.
    busy.dismiss();
    if (ForComposite) {
        Global::EndBusyCursor();
        return form;
    }
    Global::ResetBusyCursor();
    // The query stays open until Preview returns, as the bands read their rows from it. The null
    // result that follows means the report has been shown and its form freed; only a composite
    // caller may take null as a failure.
    form->QR.Preview();
    form->Qry->Close();
    return nullptr;
}

// Makes both parts unpreviewed and shows them only when both exist. The composite holds the
// addresses of the forms' QR members, so the two unique pointers must keep the forms alive until
// Preview returns.
void RunStockReturnAndSANSummary(const QStringList &Categories, const QString &TitleSuffix, bool HideYearToDate,
                                 int ReportStyle, int YearBasis, TDateTime Start, TDateTime End)
{
    const QString shortSAN = LSSettings::ShortSANWord();
    TQRCompositeReport composite;
    composite.SetReportTitle(
        SysUtils::Format(QStringLiteral("Combined Stock Return And %s Summary Report"), {shortSAN}));
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    std::unique_ptr<TMatedMobsForm12> stockReturn;
    std::unique_ptr<TSANSummaryRep> summary;
    // A part that cannot be made stops the whole: what was made is freed, nothing is previewed.
    const auto part = [&](const QString &Name, const std::function<bool()> &Make) {
        // A null result is thrown inside the same try, so it ends in the same message as an
        // exception from the part itself. The cursor is lowered before the box opens. If the
        // summary fails, the early return below also frees the stock return already made.
        try {
            if (!Make())
                throw Exception(QStringLiteral("Create returned nil pointer"));
            return true;
        } catch (const std::exception &) {
            Global::ResetBusyCursor();
            VekMessage::ShowMessageBox(SysUtils::Format(QStringLiteral("%s Report"), {QStringLiteral("Livestock")}),
                                       QStringLiteral("Problem"),
                                       QStringLiteral("Unable to create composite report.\n\n") + Name +
                                           QStringLiteral("\n\n") + AppHooks::ExceptionMessage(std::current_exception()),
                                       2, 1);
            return false;
        }
    };
    if (!part(QStringLiteral("Stock Return"), [&] {
            stockReturn = StockReturnForms::RunStockReturnReport(Categories, TitleSuffix, true, ReportStyle, YearBasis,
                                                                 HideYearToDate, Start, End);
            return stockReturn != nullptr;
        }))
        return;
    if (!part(shortSAN + QStringLiteral(" Summary"), [&] {
            summary = RunSANSummaryReport(Categories, TitleSuffix, true, Start, End);
            return summary != nullptr;
        }))
        return;
    composite.Reports() = {&stockReturn->QR, &summary->QR};
    Global::ResetBusyCursor();
    composite.Preview();
}

void ShowQuvoStockReturnReports()
{
    auto form = T_ReportSelector::Create<TLS_ReconReps1>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace QuvoStockReturns

// ---- TLS_ReconReps1

TLS_ReconReps1::TLS_ReconReps1(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("LS_ReconReps1"));
    setWindowTitle(QStringLiteral("Stock Reconciliation Reports"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    const QString shortSAN = LSSettings::ShortSANWord() + QLatin1Char(' ');
    // The pattern and shortSAN both end in a blank, so the spacing survives the replacement: "SAN
    // Summary Report" becomes the short word, one blank and "Summary Report".
    const QRegularExpression san(QStringLiteral("SAN "), QRegularExpression::CaseInsensitiveOption);
    cbSANSummary = new QCheckBox(QString(QStringLiteral("Generate additional SAN Summary Report")).replace(san, shortSAN),
                                 pnlBack);
    cbSANSummary->setObjectName(QStringLiteral("cbSANSummary"));
    cbGroupByHerd = new QCheckBox(QStringLiteral("Group By Herd"), pnlBack);
    cbGroupByHerd->setObjectName(QStringLiteral("cbGroupByHerd"));
    cbGroupByHerd->setChecked(true);
    rgTotalsBasis = new TSelectorRadioGroup(QStringLiteral("Step &3 : Select Totals Based On "),
                                            {QStringLiteral("January to December"), QStringLiteral("July to June")},
                                            pnlBack);
    rgTotalsBasis->setObjectName(QStringLiteral("rgTotalsBasis"));
    // July to June is preset. Outside the client-company mode the group is hidden, and btDoItClick
    // still passes this index as the year basis.
    rgTotalsBasis->SetItemIndex(1);
    rgTotalsBasis->setVisible(LSSettings::IsQuvoClient());
    rgStyle = new TSelectorRadioGroup(QString(), {QStringLiteral("All Stock Classes"), QStringLiteral("Active Stock Classes")},
                                      pnlBack);
    // The group is hidden and this class does not show it again, so its preset second choice,
    // Active Stock Classes, is the style that the stock returns receive.
    rgStyle->SetItemIndex(1);
    rgStyle->hide();
    for (const char *entry : {"Standard Quvo Stock Return", "SAN Summary Report", "Consolidated Quvo Stock Return"})
        cbReportList->addItem(QString::fromLatin1(entry).replace(san, shortSAN));
    GrpReportDateType->Item(0)->setText(QStringLiteral("Generate Report for Selected Month and Year"));
    GrpReportDateType->Item(1)->setText(QStringLiteral("Generate Report between Two Dates"));
    grpYearSelection->setTitle(QStringLiteral("Report for Month and Year..."));
    cbMonth = new QComboBox(grpYearSelection);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    cbMonth->setGeometry(10, 24, 150, 24);
    for (const QString &m : SysUtils::FormatSettings().LongMonthNames)
        cbMonth->addItem(m);
    seYear = new QSpinBox(grpYearSelection);
    seYear->setObjectName(QStringLiteral("seYear"));
    seYear->setGeometry(170, 24, 80, 24);
    // The range has to come before the value: a spin box starts with 0 to 99 and would cut a year
    // such as 2024 to 99. A proposed year outside 1998 to 2050 is moved to the nearer end.
    seYear->setRange(1998, 2050);
    int month = 1, year = 2000;
    StockReturnModel::ProposedMonth(LSJobServices::GetTodaysDate(), month, year);
    // Months count from 1 and the list's rows from 0, so July, month 7, is row 6. btDoItClick adds
    // the 1 again.
    cbMonth->setCurrentIndex(month - 1);
    seYear->setValue(year);
}

void TLS_ReconReps1::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 3;
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Category"));
    grpSelect_2->hide();
    FullorSummary->hide();
}

void TLS_ReconReps1::PrepareSelections(bool Reload, bool Second)
{
    // Whatever the base put in the list is cleared, so that only categories remain. Naming the
    // list as the item's parent is what inserts it. The ID travels with the item, but
    // SelectedCategories goes by the text.
    T_ReportSelector::PrepareSelections(Reload, Second);
    AvailableItems->clear();
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, AvailableItems);
        item->setData(Qt::UserRole, i.ID);
    }
}

void TLS_ReconReps1::FormShow()
{
    T_ReportSelector::FormShow();
    grpSelect_2->hide();
    {
        // Signals are held back and the handler is called once by hand. A combo box sends nothing
        // when its index is already 0, yet the controls must be set for the entry in either case.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
    // In single selection the current row is also the selected one, so a category is chosen as
    // soon as the window opens.
    if (AvailableItems->count() > 0)
        AvailableItems->setCurrentRow(0);
    GrpReportDateType->SetItemIndex(0);
    GrpReportDateTypeClick();
    ArrangeSelectionControls();
}

void TLS_ReconReps1::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    if (!cbGroupByHerd)
        return; // the list is still being filled
    const int entry = cbReportList->currentIndex();
    // Only the consolidated return takes several categories; the other two entries run for one at
    // a time.
    AvailableItems->setSelectionMode(entry == 2 ? QAbstractItemView::MultiSelection
                                                : QAbstractItemView::SingleSelection);
    // The extra summary is offered only with the standard return and outside the client-company
    // mode. A hidden box keeps its tick, which is why btDoItClick tests both that it is not hidden
    // and that it is checked.
    cbSANSummary->setVisible(!LSSettings::IsQuvoClient() && entry == 0);
    cbGroupByHerd->setVisible(entry == 2);
    QString story = entry == 1 ? QStringLiteral("This report lists SANs recorded for the selected period showing totals "
                                                "for the selected category")
                               : kStockReturnStory;
    if (entry == 2 && EnterpriseMode())
        story += QStringLiteral(" Year To Date and Number \"Brought Forward\" are also shown.");
    // Only the summary's story contains "SANs ". With SAN as the short word it reads "lists SAN's
    // recorded for the selected period".
    story.replace(QRegularExpression(QStringLiteral("SANs "), QRegularExpression::CaseInsensitiveOption),
                  LSSettings::ShortSANWord() + QStringLiteral("'s "));
    TheStory->setText(story);
    rgTotalsBasis->setEnabled(entry == 0);
    ArrangeSelectionControls();
}

void TLS_ReconReps1::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!cbMonth)
        return; // the base's design is still being made
    for (QWidget *w : {static_cast<QWidget *>(YearList), static_cast<QWidget *>(Select3),
                       static_cast<QWidget *>(DeselectAll3), static_cast<QWidget *>(Invert3)})
        w->hide();
    // The month choice's caption is the longer one: its group as wide as the stock return selector's.
    GrpReportDateType->resize(std::max(GrpReportDateType->width(), 400), GrpReportDateType->height());
    for (int i = 0; i < 2; ++i)
        GrpReportDateType->Item(i)->resize(GrpReportDateType->width() - 20, GrpReportDateType->Item(i)->height());
    cbMonth->raise();
    seYear->raise();
    // The options sit to the right of the category list.
    const int left = grpSelect_1->x() + grpSelect_1->width() + 10;
    int top = grpSelect_1->y();
    // Stacks the options in use with a gap of 6. For the client company's consolidated entry the
    // totals group fills 68 from top and the herd box starts at top + 74. isHidden is asked
    // because isVisible is false for every child until the window itself is shown.
    for (QWidget *w : {static_cast<QWidget *>(rgTotalsBasis), static_cast<QWidget *>(cbSANSummary),
                       static_cast<QWidget *>(cbGroupByHerd)})
        if (!w->isHidden()) {
            w->setGeometry(left, top, 330, w == rgTotalsBasis ? 68 : 22);
            top += w->height() + 6;
        }
}

bool TLS_ReconReps1::MonthMode() const
{
    return GrpReportDateType->ItemIndex() == 0;
}

QStringList TLS_ReconReps1::SelectedCategories() const
{
    QStringList names;
    for (int i = 0; i < AvailableItems->count(); ++i)
        if (AvailableItems->item(i)->isSelected())
            names << AvailableItems->item(i)->text();
    return names;
}

void TLS_ReconReps1::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    const QStringList categories = SelectedCategories();
    // Without a category nothing runs. The return comes before the busy cursor is raised, so there
    // is nothing to lower.
    if (categories.isEmpty())
        return;
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    TDateTime start = 0, end = 0;
    QString suffix;
    // For a month the model works out the period and the title; two dates are taken as entered.
    // MonthMode also decides the year-to-date figures of the standard return: they are hidden for
    // a date range.
    if (MonthMode()) {
        StockReturnModel::MonthPeriod(cbMonth->currentIndex() + 1, seYear->value(), start, end);
        suffix = StockReturnModel::MonthTitleSuffix(cbMonth->currentIndex() + 1, seYear->value(), true);
    } else {
        start = DatePanel1->FromDate();
        end = DatePanel1->ToDate();
        suffix = StockReturnModel::PeriodTitleSuffix(start, end);
    }
    const int style = rgStyle->ItemIndex();
    switch (cbReportList->currentIndex()) {
    case 0:
        if (!cbSANSummary->isHidden() && cbSANSummary->isChecked())
            QuvoStockReturns::RunStockReturnAndSANSummary(categories, suffix, !MonthMode(), style,
                                                          rgTotalsBasis->ItemIndex(), start, end);
        else
            StockReturnForms::RunStockReturnReport(categories, suffix, false, style, rgTotalsBasis->ItemIndex(),
                                                   !MonthMode(), start, end);
        break;
    case 1: QuvoStockReturns::RunSANSummaryReport(categories, suffix, false, start, end); break;
    default:
        ReconReports::RunConsolidatedStockReturn(categories, suffix, style, !cbGroupByHerd->isHidden() && cbGroupByHerd->isChecked(),
                                                 chkClientGrouping->isChecked(), start, end);
    }
}

void TLS_ReconReps1::keyPressEvent(QKeyEvent *Event)
{
    // The old marker is removed before the new one is added, so the title does not grow. Marker
    // starts true with no mark in the title, so the first press shows "[PBD]" and the second
    // "[SRD]". The key stops here; other keys go on to the base.
    if (Event->key() == Qt::Key_F12 && (Event->modifiers() & Qt::ControlModifier) &&
        (Event->modifiers() & Qt::ShiftModifier)) {
        Marker = !Marker;
        QString caption = windowTitle();
        caption.remove(QStringLiteral(" [SRD]")).remove(QStringLiteral(" [PBD]"));
        setWindowTitle(caption + (Marker ? QStringLiteral(" [SRD]") : QStringLiteral(" [PBD]")));
        return;
    }
    T_ReportSelector::keyPressEvent(Event);
}
