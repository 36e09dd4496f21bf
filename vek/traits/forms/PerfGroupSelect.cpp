#include "vek/traits/forms/PerfGroupSelect.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/PerformanceGroups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

TfmPerfGroupSelect::TfmPerfGroupSelect(QWidget *Parent) : TfmSARepSel(Parent)
{
    setObjectName(S("fmPerfGroupSelect"));
    setWindowTitle(S("Individual Animals Performance Groups"));
    btnGenerateReport->setText(S("&Generate List"));
    gbAnimals->setTitle(S(" Step &1 : Select Animals to include in the Report "));
    gbReports->hide();
    pnlInfo->hide();
    GroupBox3->hide();
    gbDateSel->setTitle(S(" Step &2 : Select Date Range "));
    lblPerformance = new QLabel(S("Performance Groups"), gbDateSel);
    lblPerformance->setObjectName(S("lblPerformance"));
    lblPerformance->setWordWrap(true);
    rbSelectedDate = new QRadioButton(S("Generate Report for Selected Date"), gbDateSel);
    rbSelectedDate->setObjectName(S("rbSelectedDate"));
    rbSelectedDate->setChecked(true);
    rbBetweenDates = new QRadioButton(S("Generate Report between Two Dates"), gbDateSel);
    rbBetweenDates->setObjectName(S("rbBetweenDates"));
    dbDateSelected = TraitValueEditors::NewDateEdit(gbDateSel);
    dbDateSelected->setObjectName(S("dbDateSelected"));
    auto *dates = gbDateSel->layout();
    dates->removeWidget(DatePanel1);
    for (QWidget *w : {static_cast<QWidget *>(lblPerformance), static_cast<QWidget *>(rbSelectedDate),
                       static_cast<QWidget *>(rbBetweenDates), static_cast<QWidget *>(dbDateSelected),
                       static_cast<QWidget *>(DatePanel1)})
        dates->addWidget(w);
    DatePanel1->hide();
    AddShowItem(S("AllJustImported1"), S("All Just Imported"), AnimalRegister::stJustImported);
    for (QRadioButton *b : {rbSelectedDate, rbBetweenDates})
        connect(b, &QRadioButton::clicked, this, [this] { rbSelectedDateClick(); });
}

TfmPerfGroupSelect::~TfmPerfGroupSelect()
{
    FormDestroy();
}

void TfmPerfGroupSelect::FormCreate()
{
    TfmSARepSel::FormCreate();
    const double now = double(SysUtils::Now());
    (ConfigFiler::GetConfigInteger(1, S("PG_DateOrDateRange"), 0) == 0 ? rbSelectedDate : rbBetweenDates)->setChecked(true);
    dbDateSelected->setDate(SysUtils::DateTimeToQDate(ConfigFiler::GetConfigFloat(1, S("PG_DatePanelSelect"), now)));
    DatePanel1->SetFromDate(ConfigFiler::GetConfigFloat(1, S("PG_DatePanelFrom"), now));
    DatePanel1->SetToDate(ConfigFiler::GetConfigFloat(1, S("PG_DatePanelTo"), now));
    rbSelectedDateClick();
}

void TfmPerfGroupSelect::FormDestroy()
{
    TfmSARepSel::FormDestroy();
    ConfigFiler::SetConfigInteger(1, S("PG_DateOrDateRange"), rbSelectedDate->isChecked() ? 0 : 1);
    ConfigFiler::SetConfigFloat(1, S("PG_DatePanelSelect"), double(SysUtils::QDateToDateTime(dbDateSelected->date())));
    if (DatePanel1->Valid()) {
        ConfigFiler::SetConfigFloat(1, S("PG_DatePanelFrom"), double(DatePanel1->FromDate()));
        ConfigFiler::SetConfigFloat(1, S("PG_DatePanelTo"), double(DatePanel1->ToDate()));
    }
}

void TfmPerfGroupSelect::rbSelectedDateClick()
{
    const bool single = rbSelectedDate->isChecked();
    dbDateSelected->setVisible(single);
    DatePanel1->setVisible(!single);
    lblPerformance->setText(single ? S("List the Performance Groups and the entry dates for the selected animals at the "
                                       "selected date...")
                                   : S("List the Performance Groups and the entry dates for the selected animals between "
                                       "these dates..."));
}

void TfmPerfGroupSelect::btnGenerateReportClick()
{
    QList<int> ids;
    for (int row = 0; row < lbxAnimals->count(); ++row)
        if (lbxAnimals->item(row)->isSelected())
            ids << AnimalAt(row)->AnimalID;
    if (ids.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), S("Please select at least one Animal before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    std::unique_ptr<TovQuery> WrkQry;
    {
        Global::BeginBusyCursor();
        const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
        const bool between = rbBetweenDates->isChecked();
        const TDateTime from = between ? DatePanel1->FromDate() : SysUtils::QDateToDateTime(dbDateSelected->date());
        LastStatements = PerformanceGroups::FillListing(ids, from, between ? DatePanel1->ToDate() : from, between);
        WrkQry = dbUtil::OpenWorkQuery(PerformanceGroups::ListingSQL());
    }
    BrowseView::BrowseDataset(S("Performance Groups"), WrkQry.get(), {0, 4, 5});
    WrkQry->Close();
}

namespace PerfGroupSelect {

void ShowPerformanceGroupListing(int ShowTag)
{
    const std::unique_ptr<TfmPerfGroupSelect> form = TfmSARepSel::Create<TfmPerfGroupSelect>();
    form->ShowAnimalsItem = form->ShowItem(ShowTag);
    KeyForms::ShowModal(form.get());
}

} // namespace PerfGroupSelect
