#include "vek/traits/forms/LiveweightGainReport.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

template <class T> T *Named(T *W, const char *Name)
{
    W->setObjectName(S(Name));
    return W;
}

QString NumberText(double Value)
{
    return SysUtils::FormatFloat(S("#########0.##"), Value);
}

} // namespace

TfmSARep_DLWG::TfmSARep_DLWG(QWidget *Parent) : TfmSARepSel(Parent)
{
    setObjectName(S("fmSARep_DLWG"));
    setWindowTitle(S("Daily Liveweight Gain Projection Report Options"));
    gbReports->setTitle(S(" Step &1 : Select the Daily Liveweight Gain Report Type "));
    cbReportList->clear();
    cbReportList->addItems({S("Days to reach a target Weight Report"), S("Weights achieved at a target Date Report"),
                            S("Calculated Daily Liveweight Gain per Animal Report")});
    gbAnimals->setTitle(S(" Step &3 : Select Animals to include in the Report "));
    gbDateSel->hide();

    auto *options = new QVBoxLayout(GroupBox3);
    GroupBox3->setTitle(S(" Step &2 : Specify a target Value "));
    nbTarget = Named(new QStackedWidget(GroupBox3), "nbTarget");
    auto *weightPage = new QWidget(nbTarget);
    auto *weightRow = new QHBoxLayout(weightPage);
    auto *weightLabel = new QLabel(S("Target &Weight :"), weightPage);
    weightRow->addWidget(weightLabel);
    edTargetWeight = Named(new QLineEdit(weightPage), "edTargetWeight");
    weightLabel->setBuddy(edTargetWeight);
    weightRow->addWidget(edTargetWeight);
    lblTargetUnit = Named(new QLabel(weightPage), "lblTargetUnit");
    weightRow->addWidget(lblTargetUnit);
    auto *datePage = new QWidget(nbTarget);
    auto *dateRow = new QHBoxLayout(datePage);
    auto *dateLabel = new QLabel(S("Target &Date :"), datePage);
    dateRow->addWidget(dateLabel);
    edTargetDate = Named(TraitValueEditors::NewDateEdit(datePage), "edTargetDate");
    dateLabel->setBuddy(edTargetDate);
    dateRow->addWidget(edTargetDate);
    nbTarget->addWidget(weightPage);
    nbTarget->addWidget(datePage);
    nbTarget->addWidget(new QLabel(S("No Information Required."), nbTarget));
    options->addWidget(nbTarget);

    auto *calc = Named(new QGroupBox(S(" Step &4 : Daily Liveweight Gain calculation "), GroupBox3), "gbCalc");
    auto *calcGrid = new QGridLayout(calc);
    cbxCalcDLWG = Named(new QCheckBox(S("Calculate a Daily Liveweight Gain value for eac&h Animal?"), calc), "cbxCalcDLWG");
    rbAllRecords = Named(new QRadioButton(S("Use &all Weight records in calculation?"), calc), "rbAllRecords");
    rbDateRange = Named(new QRadioButton(S("Use Weight records within a Date &Range?"), calc), "rbDateRange");
    lblFrom = new QLabel(S("&Starting On :"), calc);
    edCalcFrom = Named(TraitValueEditors::NewDateEdit(calc), "edCalcFrom");
    lblTo = new QLabel(S("&Ending On :"), calc);
    edCalcTo = Named(TraitValueEditors::NewDateEdit(calc), "edCalcTo");
    rbLastTwo = Named(new QRadioButton(S("Use only the &last two Weight records for each animal in calculation?"), calc),
                      "rbLastTwo");
    lblNote = Named(new QLabel(S("Please note : If no Daily Liveweight Gain value can be calculated for any animal, then "
                                 "the Default Daily Liveweight Gain value specified below will be used."),
                               calc),
                    "lblNote");
    lblNote->setWordWrap(true);
    edDefaultGain = Named(new QLineEdit(calc), "edDefaultGain");
    lblDefaultUnit = Named(new QLabel(calc), "lblDefaultUnit");
    calcGrid->addWidget(cbxCalcDLWG, 0, 0, 1, 4);
    calcGrid->addWidget(rbAllRecords, 1, 0, 1, 4);
    calcGrid->addWidget(rbDateRange, 2, 0, 1, 4);
    calcGrid->addWidget(lblFrom, 3, 0);
    calcGrid->addWidget(edCalcFrom, 3, 1);
    calcGrid->addWidget(lblTo, 3, 2);
    calcGrid->addWidget(edCalcTo, 3, 3);
    calcGrid->addWidget(rbLastTwo, 4, 0, 1, 4);
    calcGrid->addWidget(lblNote, 5, 0, 1, 4);
    auto *defaultLabel = new QLabel(S("Default Daily Liveweight Gain &value for each Animal :"), calc);
    defaultLabel->setBuddy(edDefaultGain);
    lblFrom->setBuddy(edCalcFrom);
    lblTo->setBuddy(edCalcTo);
    calcGrid->addWidget(defaultLabel, 6, 0, 1, 2);
    calcGrid->addWidget(edDefaultGain, 6, 2);
    calcGrid->addWidget(lblDefaultUnit, 6, 3);
    options->addWidget(calc);

    auto *sort = Named(new QGroupBox(S(" Step &5 : Sort the Report by "), GroupBox3), "gbSort");
    auto *sortRow = new QHBoxLayout(sort);
    rbSortVID = Named(new QRadioButton(S("Visual ID"), sort), "rbSortVID");
    rbSortGain = Named(new QRadioButton(S("Daily Liveweight Gain"), sort), "rbSortGain");
    rbSortValue = Named(new QRadioButton(S("Days to Target Weight"), sort), "rbSortValue");
    for (QRadioButton *b : {rbSortVID, rbSortGain, rbSortValue})
        sortRow->addWidget(b);
    options->addWidget(sort);

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{cbxCalcDLWG, rbAllRecords, rbDateRange, rbLastTwo,
                                                                       rbSortVID, rbSortGain, rbSortValue})
        connect(b, &QAbstractButton::clicked, this, [this] { cbxCalcDLWGClick(); });
}

TfmSARep_DLWG::~TfmSARep_DLWG()
{
    if (!FDestroyed)
        FormDestroy();
}

void TfmSARep_DLWG::FormCreate()
{
    const LiveweightGain::TOptions o = LiveweightGain::LoadOptions();
    {
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(o.ReportType);
    }
    edTargetWeight->setText(NumberText(o.TargetWeight));
    edTargetDate->setDate(SysUtils::DateTimeToQDate(o.TargetDate));
    cbxCalcDLWG->setChecked(o.Calculate);
    (o.CalcType == LiveweightGain::ctDateRange ? rbDateRange
     : o.CalcType == LiveweightGain::ctLastTwo ? rbLastTwo
                                               : rbAllRecords)
        ->setChecked(true);
    edCalcFrom->setDate(SysUtils::DateTimeToQDate(o.CalcFrom));
    edCalcTo->setDate(SysUtils::DateTimeToQDate(o.CalcTo));
    edDefaultGain->setText(NumberText(o.DefaultGain));
    lblTargetUnit->setText(Global::GetMassUnitShortName());
    lblDefaultUnit->setText(Global::GetMassUnitShortName());
    (o.SortBy == LiveweightGain::sbGain ? rbSortGain : o.SortBy == LiveweightGain::sbReportValue ? rbSortValue : rbSortVID)
        ->setChecked(true);
    cbxCalcDLWGClick();
    TfmSARepSel::FormCreate();
}

void TfmSARep_DLWG::FormDestroy()
{
    FDestroyed = true;
    LiveweightGain::SaveOptions(Options());
    TfmSARepSel::FormDestroy();
}

LiveweightGain::TOptions TfmSARep_DLWG::Options() const
{
    LiveweightGain::TOptions o;
    o.ReportType = std::max(0, cbReportList->currentIndex());
    o.TargetWeight = Global::SafeStrToFloat(edTargetWeight->text(), 0);
    o.TargetDate = SysUtils::QDateToDateTime(edTargetDate->date());
    o.Calculate = cbxCalcDLWG->isChecked();
    o.CalcType = rbDateRange->isChecked() ? LiveweightGain::ctDateRange
                 : rbLastTwo->isChecked() ? LiveweightGain::ctLastTwo
                                          : LiveweightGain::ctAllRecords;
    o.CalcFrom = SysUtils::QDateToDateTime(edCalcFrom->date());
    o.CalcTo = SysUtils::QDateToDateTime(edCalcTo->date());
    o.DefaultGain = Global::SafeStrToFloat(edDefaultGain->text(), 0);
    o.SortBy = rbSortGain->isChecked()    ? LiveweightGain::sbGain
               : rbSortValue->isChecked() ? LiveweightGain::sbReportValue
                                          : LiveweightGain::sbVisualID;
    return o;
}

void TfmSARep_DLWG::cbxCalcDLWGClick()
{
    const bool calc = cbxCalcDLWG->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{rbAllRecords, rbDateRange, rbLastTwo, lblNote})
        w->setEnabled(calc);
    const bool range = calc && rbDateRange->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblFrom, lblTo, edCalcFrom, edCalcTo})
        w->setEnabled(range);
}

void TfmSARep_DLWG::cbReportListChange()
{
    const int type = cbReportList->currentIndex();
    TheStory->setText(type == 0   ? S("This report will list the dates your Animals will reach the specified target weight.")
                      : type == 1 ? S("This report will list the weights your Animals will reach at the specified target date.")
                                  : S("This report will list all Animals with a calculated Dialy Liveweight Gain value "
                                      "using your selected options."));
    rbSortValue->setText(type == 0 ? S("Days to Target Weight") : S("Weight at Target Date"));
    if (type == 2 && rbSortValue->isChecked())
        rbSortGain->setChecked(true);
    rbSortValue->setVisible(type != 2);
    nbTarget->setCurrentIndex(std::max(0, type));
    TfmSARepSel::cbReportListChange();
}

void TfmSARep_DLWG::btnGenerateReportClick()
{
    const bool none = lbxAnimals->selectedItems().isEmpty();
    TfmSARepSel::btnGenerateReportClick();
    if (none) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), S("Please select at least one Animal before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const LiveweightGain::TOptions o = Options();
    Global::BeginBusyCursor();
    bool busy = true;
    const auto done = qScopeGuard([&] {
        if (busy)
            Global::ResetBusyCursor();
        LiveweightGain::DropWorkTable();
    });
    try {
        if (!LiveweightGain::CreateWorkTable())
            return;
        QList<int> ids;
        for (const TSelectedAnimal &a : SelectedAnimals)
            ids << a.AnimalID.toInt();
        LiveweightGain::Calculate(ids, o);
        const QString sql = LiveweightGain::ReportSQL(o), title = LiveweightGain::Title(o);
        Global::ResetBusyCursor();
        busy = false;
        LiveweightGainReport::PreviewDLWG(o.ReportType, title, sql, OnPreview);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle());
    }
}

TDLWGListing::TDLWGListing(int Type) : T_StdListingForm(S("Daily Liveweight Gain")), ReportType(Type)
{
    QR.SetOrientation(poLandscape);
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Footer, PdkFooter, QRGroup2, PdkGroup, ProjectHeader,
                                                                      ProjectFooter, Summary})
        band->SetEnabled(false);
    struct TColumn {
        const char *Caption, *Field;
        bool Masked;
    };
    std::vector<TColumn> columns{{"Visual ID", "VisualID", false},          {"Starting Weight", "StartWeight", true},
                                 {"Weighing Date (Start)", "StartDate", false}, {" Ending Weight", "EndWeight", true},
                                 {"Weighing Date (End)", "EndDate", false},    {"Avg. Daily Gain", "DLWG", true}};
    if (Type == LiveweightGain::rtDaysToWeight) {
        columns.push_back({"Days to Target", "DaysToTarget", true});
        columns.push_back({" Date of Target", "TargetDate", false});
    } else if (Type == LiveweightGain::rtWeightAtDate)
        columns.push_back({"Expected weight at Target Date", "ExpWeight", true});
    int left = 0;
    for (const TColumn &c : columns) {
        const int width = QString::fromLatin1(c.Caption).size() > 20 ? 180 : 110;
        TQRLabel *head = AddLabel(ColHead, S("lbl") + S(c.Field), S(c.Caption), left, 3, width);
        QFont bold = head->Font();
        bold.setBold(true);
        head->SetFont(bold);
        TQRDBText *text = AddDBText(Details, S("txt") + S(c.Field), S(c.Field), left, 1, width);
        if (c.Masked)
            text->SetMask(S("#########.##;; "));
        left += width + 4;
    }
}

namespace LiveweightGainReport {

void PreviewDLWG(int ReportType, const QString &Title, const QString &SQL,
                 const std::function<void(T_StdListingForm &)> &Check)
{
    auto form = T_StdListingForm::Create<TDLWGListing>(ReportType);
    form->TradingName->SetCaption(MultiClient::GetCurrentClientName());
    form->TradingName->SetEnabled(true);
    form->SetCaption(Title);
    form->QRTitle->SetCaption(Title);
    form->Qry->SetSQL(SQL);
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry);
    }
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    if (Check)
        Check(*form);
    else
        form->QR.Preview();
}

bool ShowDLWGReport(int ShowTag)
{
    const std::unique_ptr<TfmSARep_DLWG> form = TfmSARepSel::Create<TfmSARep_DLWG>();
    form->ShowAnimalsItem = form->ShowItem(ShowTag);
    return KeyForms::ShowModal(form.get()) == QDialog::Accepted;
}

} // namespace LiveweightGainReport
