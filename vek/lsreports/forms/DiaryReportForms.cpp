/*
 * Lets the user choose a period, activity kinds and categories, builds the livestock diary lines
 * for them and hands the result to a report. The constructor fills the lists and keeps each
 * entry's id as item data, FormShow hides the base selector's unused steps, and
 * ArrangeSelectionControls puts this form's groups in their places. The OK click reads the ids
 * back, builds the lines, takes out the unselected categories and then calls a listing through
 * hooks found in the registry. Nothing is returned from the build to this code, so the steps must
 * keep that order.
 */
#include "vek/lsreports/forms/DiaryReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/livestock/LSSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The word for a paddock as set for the farm; an empty setting falls back to the plain word, so
// the story text has no gap in it.
QString PaddockTerm()
{
    const QString term = Global::FarmPaddockTerms().Paddock;
    return term.isEmpty() ? QStringLiteral("Paddock") : term;
}

} // namespace

TRep_LSDiaryfrm::TRep_LSDiaryfrm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("Rep_LSDiaryfrm"));
    setWindowTitle(QStringLiteral("Livestock Activities Diary Reports"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // The position in this list is what Story and btDoItClick work with, compared with constants
    // such as deByPaddock, so the entries must not be sorted or have others put between them.
    cbReportList->addItems(DiaryReports::Entries(CompanySettings::CompanySwitch(CompanySettings::csPemberlo)));

    grpKinds = new QGroupBox(QStringLiteral("Step &2 : Select Activities"), pnlBack);
    grpKinds->setObjectName(QStringLiteral("grpKinds"));
    lbKinds = new QListWidget(grpKinds);
    lbKinds->setObjectName(QStringLiteral("lbKinds"));
    lbKinds->setSelectionMode(QAbstractItemView::MultiSelection);
    lbKinds->setGeometry(6, 20, 318, 160);
    for (const DiaryReports::TKind &k : DiaryReports::Kinds()) {
        auto *item = new QListWidgetItem(k.Text, lbKinds);
        // The id travels with the item and is what btDoItClick reads back; the text is for
        // display.
        item->setData(Qt::UserRole, k.RecsID);
    }
    // The setting changes the caption alone; the list below is filled the same way in both cases.
    grpCategories = new QGroupBox(LSSettings::IsQuvoClient() ? QStringLiteral("Step &4 : Select Herds")
                                                             : QStringLiteral("Step &4 : Select Categories"),
                                  pnlBack);
    grpCategories->setObjectName(QStringLiteral("grpCategories"));
    lbCategories = new QListWidget(grpCategories);
    lbCategories->setObjectName(QStringLiteral("lbCategories"));
    lbCategories->setSelectionMode(QAbstractItemView::MultiSelection);
    lbCategories->setGeometry(6, 20, 200, 74);
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, lbCategories);
        item->setData(Qt::UserRole, i.ID);
    }
    // The position of a caption is the tag passed to ChangeCategories, so the order here must
    // match the cases there.
    const char *buttons[3] = {"Select All", "De-Select All", "Invert Selections"};
    for (int tag = 0; tag < 3; ++tag) {
        auto *b = new QPushButton(QString::fromLatin1(buttons[tag]), grpCategories);
        b->setObjectName(QStringLiteral("btCategories%1").arg(tag));
        b->setGeometry(212, 18 + tag * 26, 110, 24);
        connect(b, &QPushButton::clicked, this, [this, tag] { ChangeCategories(tag); });
    }
    grpOptions = new QGroupBox(QStringLiteral("Report Options "), pnlBack);
    cbShowJobNotes = new QCheckBox(QStringLiteral("Show Job Notes"), grpOptions);
    cbShowJobNotes->setObjectName(QStringLiteral("cbShowJobNotes"));
    cbShowJobNotes->setGeometry(8, 20, 200, 22);
}

void TRep_LSDiaryfrm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // Set again after the base step, so that the value holds whatever the base form's creation
    // leaves in it.
    SelectorKind = 3;
}

void TRep_LSDiaryfrm::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
}

void TRep_LSDiaryfrm::FormShow()
{
    T_ReportSelector::FormShow();
    // The date type is fixed before its control is hidden, and the click handler is called by hand
    // so the date step follows the new index.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpSelect_1->hide();
    FullorSummary->hide();
    grpSelect_2->setTitle(QStringLiteral("Step &3"));
    {
        // Signals are blocked because index 0 may or may not be a change; the direct call below
        // then runs the handler once in both cases.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TRep_LSDiaryfrm::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    if (!grpOptions)
        return; // the report list is being filled
    TheStory->setText(DiaryReports::Story(cbReportList->currentIndex(), PaddockTerm()));
    ArrangeSelectionControls();
}

void TRep_LSDiaryfrm::ArrangeSelectionControls()
{
    // The base may lay out its controls before this form's groups exist. grpOptions is the last
    // group the constructor makes, so testing it covers the other two.
    T_ReportSelector::ArrangeSelectionControls();
    if (!grpOptions)
        return;
    // The kinds in the item list's place, the categories and options under the date step's.
    grpKinds->setGeometry(grpSelect_1->x(), grpSelect_1->y(), grpSelect_1->width(), 190);
    // FullorSummary is hidden but still gives its position. A height of 100 holds the list (20 +
    // 74 = 94) and the last button (18 + 2 * 26 + 24 = 94).
    grpCategories->setGeometry(FullorSummary->x(), FullorSummary->y(), FullorSummary->width(), 100);
    // The box ends 6 pixels above the bottom of the date group: with that group at 200 and 150
    // high, it runs from 294 to 344. It therefore lies over the date group, which is why the
    // groups are raised below.
    grpOptions->setGeometry(grpSelect_1->x(), grpDateSelection->y() + grpDateSelection->height() - 56,
                            grpSelect_1->width(), 50);
    for (QWidget *w : {static_cast<QWidget *>(grpKinds), static_cast<QWidget *>(grpCategories),
                       static_cast<QWidget *>(grpOptions)})
        w->raise();
}

void TRep_LSDiaryfrm::ChangeCategories(int Tag)
{
    setUpdatesEnabled(false);
    const auto paint = qScopeGuard([this] { setUpdatesEnabled(true); });
    for (int i = 0; i < lbCategories->count(); ++i) {
        QListWidgetItem *item = lbCategories->item(i);
        // Any tag other than 0 and 1 inverts: with the first of three categories selected, tag 2
        // leaves the second and third selected.
        item->setSelected(Tag == 0 ? true : Tag == 1 ? false : !item->isSelected());
    }
}

void TRep_LSDiaryfrm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    // Both lists go to Excluded, which needs the offered kinds as well as the chosen ones to tell
    // what was left out.
    QList<int> offered, chosen;
    for (int i = 0; i < lbKinds->count(); ++i) {
        const int id = lbKinds->item(i)->data(Qt::UserRole).toInt();
        offered << id;
        if (lbKinds->item(i)->isSelected())
            chosen << id;
    }
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    LSDiaryLines::BuildLADiaryReport(false, DiaryReports::DateCondition(from, to),
                                     DiaryReports::Excluded(offered, chosen), from, true, true, false);
    // The ids to take out go with the number selected, so that no selection can be told from a
    // full one: of five categories, none selected gives five ids and 0, all selected gives no ids
    // and 5.
    QList<int> notChosen;
    int chosenCategories = 0;
    for (int i = 0; i < lbCategories->count(); ++i) {
        if (lbCategories->item(i)->isSelected())
            ++chosenCategories;
        else
            notChosen << lbCategories->item(i)->data(Qt::UserRole).toInt();
    }
    DiaryReports::RemoveCategories(notChosen, chosenCategories);
    const QString title = DiaryReports::Title(from, to);
    const LSReportHooks::THooks &hooks = Registry::Entry<LSReportHooks::THooks>();
    // The grouped-by-activity entry of the Pemberlo mode lists by date, as its story says.
    const int entry = cbReportList->currentIndex();
    // A hook that is not set means no report is shown, with no fallback from the paddock listing
    // to the date listing. Every entry other than deByPaddock lists by date.
    if (entry == DiaryReports::deByPaddock) {
        if (hooks.ShowLADiaryByPaddockReport)
            hooks.ShowLADiaryByPaddockReport(title, false, cbShowJobNotes->isChecked());
    } else if (hooks.ShowLADiaryByDateReport) {
        hooks.ShowLADiaryByDateReport(title, false, cbShowJobNotes->isChecked());
    }
}

namespace DiaryReportForms {

void ShowLivestockDiaryReports()
{
    // The form's FDiary member lives as long as the form, so the diary comes back when this
    // routine ends, after the dialog has closed.
    auto form = T_ReportSelector::Create<TRep_LSDiaryfrm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace DiaryReportForms
