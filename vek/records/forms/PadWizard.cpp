/*
 * Runs the wizard that records a farm operation, from choosing the operation, date and kind of
 * record to committing the job. Entry pages register factories by activity ID, and the wizard
 * framework calls this form's handlers to build the page list, create pages and bracket the save.
 * The pages and handlers share WizardData() and PABR::Context(), which FormExit fills from the
 * first page and FormDestroy clears down. BeforePost opens the transaction and takes the job
 * number, and AfterPost commits or rolls back. JobNoForArea can split one run into several jobs,
 * whose numbers collect in JobNos.
 */
#include "vek/records/forms/PadWizard.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/InputRules.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/DataChanges.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/forms/AssocActSelect.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/forms/EntryCaptions.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"
#include "vek/records/forms/OperationsList.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/VineRows.h"
#include "vek/records/YearAlloc.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/ListFillRecords.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/BulkTables.h"

#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <map>

namespace PadWizard {

namespace {

// The map is a function-local static, so it is built on the first call and is ready even for a
// page that registers itself during static initialisation, whatever order the source files are
// initialised in.
std::map<int, TPageFactory> &Factories()
{
    static std::map<int, TPageFactory> factories;
    return factories;
}

// The running wizard's first page, for the entry pages' job split.
TPadWizardForm *RunningWizard = nullptr;

// True for a crop-only setup without viticulture. Such a setup gets no planned or recommendation
// records, no plan name on the first page and no valve irrigation.
bool Sedrowick()
{
    const Version::TVersionFlags &flags = Version::Flags();
    return flags.UseCropOnly && !flags.UseViticulture;
}

bool ProjectsInUse()
{
    return CompanySettings::UseProjects();
}

const QString SelectOperation = QStringLiteral("Select Operation");

} // namespace

// Registering the same ID again replaces the earlier factory, so the last registration wins.
void RegisterPageFactory(int ActivityID, TPageFactory Factory)
{
    Factories()[ActivityID] = std::move(Factory);
}

void UnregisterPageFactory(int ActivityID)
{
    Factories().erase(ActivityID);
}

// An ID registered with an empty factory counts as having none, the same test CreatePage and
// CreatePageForm make before calling it.
bool HasPageFactory(int ActivityID)
{
    auto it = Factories().find(ActivityID);
    return it != Factories().end() && it->second;
}

QWidget *CreatePage(int ActivityID)
{
    auto it = Factories().find(ActivityID);
    return it != Factories().end() && it->second ? it->second() : nullptr;
}

// The area page may install a hook to decide this. Without one the answer is true, so JobNoForArea
// keeps every area under the first job number.
bool LinkAllAreasAsOneJob()
{
    return Registry::Entry<TAreaPageHooks>().LinkAllAreasAsOneJob
               ? Registry::Entry<TAreaPageHooks>().LinkAllAreasAsOneJob()
               : true;
}

// Defaults to false without a hook, which pairs with the default of LinkAllAreasAsOneJob: all
// areas go in one job and no choice is offered.
bool OneJobChoiceOffered()
{
    return Registry::Entry<TAreaPageHooks>().OneJobChoiceOffered
               ? Registry::Entry<TAreaPageHooks>().OneJobChoiceOffered()
               : false;
}

// A registered service replaces the insert below completely, so a job is linked to its project by
// one route or the other and not by both.
void SaveProjectJob(int ProjectID, int JobNo)
{
    if (Registry::Entry<TWizardServices>().SaveProjectJob) {
        Registry::Entry<TWizardServices>().SaveProjectJob(ProjectID, JobNo);
        return;
    }
    // Each arg() fills the lowest-numbered marker still left, not the next one in the text. The
    // five calls therefore supply %1 ClientID, %2 ProjectID, %3 JobNo, %4 URI and %5 ProjectJobID,
    // although %5 stands second in the statement. Reordering the calls would put values in the
    // wrong columns.
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo, URI) VALUES (%1, %5, "
                                   "%2, %3, '%4')")
                        .arg(MultiClient::CurrentClientID)
                        .arg(ProjectID)
                        .arg(JobNo)
                        .arg(URI::GenerateURI())
                        .arg(Formulae::GetNextPrimaryID()));
}

// Closes the current job and opens another in the same wizard run. The notes are saved under the
// old number first, because d.JobNo is overwritten straight afterwards; the notes of the last job
// are left for AfterPost. Outside a running wizard there is no linked documents box, so a null one
// is passed on.
void StartNextJobForArea()
{
    TWizardData &d = WizardData();
    PadGlobals::SaveJobNotes(d.JobNo, d.JobNotes.get(),
                             PadGlobals::LinkedDocumentsOf(RunningWizard ? RunningWizard->LinkedDocuments : nullptr),
                             0);
    d.JobNo = Formulae::GetNextPrimaryID();
    d.JobNos.append(d.JobNo);
}

// Returns the job number for the area at this position and makes it current in d.JobNo. With
// JobNos = {501} and areas kept apart, index 0 gives 501, and index 1 is past the end, so a new
// number is taken and appended; asking for index 1 again finds that same number. One call adds at
// most one number, so areas must be taken in ascending order for positions and indexes to agree.
int JobNoForArea(int AreaIndex)
{
    TWizardData &d = WizardData();
    if (d.JobNos.isEmpty())
        d.JobNos = {d.JobNo};
    // A negative index is treated like the first area, so at() below is reached only with an index
    // of 1 or more that is inside the list.
    if (LinkAllAreasAsOneJob() || AreaIndex <= 0) {
        d.JobNo = d.JobNos.first();
        return d.JobNo;
    }
    if (AreaIndex < d.JobNos.size()) {
        d.JobNo = d.JobNos.at(AreaIndex);
        return d.JobNo;
    }
    StartNextJobForArea();
    return d.JobNo;
}

// Returns true only when the job was saved, and only then writes the chosen date back to Date. A
// BudgetID of -999 means an ordinary record; any other value opens the wizard on that budget's
// periods. False also covers a budget whose periods are not set up, in which case the wizard is
// never shown.
bool ShowPadWizard(TDateTime &Date, const QString &Season, int BudgetID)
{
    auto form = std::make_unique<TPadWizardForm>();
    // Dates are day numbers with the time as the fraction, so floor drops the time. The re-check
    // date starts 14 days later: 45000.6 gives 45000 for the job and 45014 for the re-check.
    form->edTheDate->SetValue(std::floor(Date));
    form->RecheckedDate->SetValue(std::floor(Date) + 14);
    form->edSeason->setText(Season);
    PABR::Context().CurrentPABRMode = 0;
    PABR::Context().CurrentPABRID = 0;
    form->BudgetID = BudgetID;
    if (!form->PrepareRecordType())
        return false;
    // The pointer borrows a form owned by this function, so it has to be cleared on both the
    // normal and the exception path before the form is destroyed. StartNextJobForArea would
    // otherwise reach into a dead form.
    RunningWizard = form.get();
    bool saved = false;
    try {
        saved = ovWizard::ShowWizard(form.get());
    } catch (...) {
        RunningWizard = nullptr;
        throw;
    }
    RunningWizard = nullptr;
    if (saved) {
        // The job is already committed here, so a failure in this check is reported and does not
        // turn the result into false.
        try {
            PadGlobals::ValidatePAD(MultiClient::CurrentClientID, 2, WizardData().TheDate);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadWizard.ShowPadWizard()"));
        }
        Date = WizardData().TheDate;
    }
    return saved;
}

} // namespace PadWizard

using namespace PadWizard;

// ---------------------------------------------------------------------------------------------------------------
// TPadWizardForm

TPadWizardForm::TPadWizardForm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PadWizardForm"));
    setProperty("HelpContext", 120100);
    ovWizardGlobal1 = new TovWizardGlobal(this);
    ovWizardGlobal1->setObjectName(QStringLiteral("ovWizardGlobal1"));
    ovWizardGlobal1->UserButtonVisible = true;
    ovWizardGlobal1->SetUserButtonEnabled(true);
    ovWizardGlobal1->UserButtonCaption = QStringLiteral("&Notes...");
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ovWizardPanel1);

    auto *main = new QVBoxLayout(ovWizardPanel1);
    paTitle = new QLabel(QStringLiteral("Operation Selection"), ovWizardPanel1);
    paTitle->setObjectName(QStringLiteral("paTitle"));
    QFont title = paTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    paTitle->setFont(title);
    main->addWidget(paTitle);

    auto *columns = new QHBoxLayout;
    main->addLayout(columns, 1);
    lbOperations = new QListWidget(ovWizardPanel1);
    lbOperations->setObjectName(QStringLiteral("lbOperations"));
    lbOperations->setMinimumWidth(220);
    columns->addWidget(lbOperations, 1);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 1);
    nb = new QStackedWidget(ovWizardPanel1);
    nb->setObjectName(QStringLiteral("nb"));
    right->addWidget(nb);

    pgStandard = new QWidget(nb);
    pgStandard->setObjectName(QStringLiteral("Standard"));
    auto *grid = new QGridLayout(pgStandard);
    lblRecordType = new QLabel(QStringLiteral("Record Type"), pgStandard);
    grid->addWidget(lblRecordType, 0, 0);
    auto *types = new QHBoxLayout;
    types->setSpacing(5);
    rbActual = new QRadioButton(QStringLiteral("&Actual"), pgStandard);
    rbActual->setObjectName(QStringLiteral("rbActual"));
    rbActual->setChecked(true);
    rbPlan = new QRadioButton(QStringLiteral("&Planned"), pgStandard);
    rbPlan->setObjectName(QStringLiteral("rbPlan"));
    rbRecommendation = new QRadioButton(QStringLiteral("&Recommendation"), pgStandard);
    rbRecommendation->setObjectName(QStringLiteral("rbRecommendation"));
    rbVerifyable = new QRadioButton(QStringLiteral("Verifiab&le"), pgStandard);
    rbVerifyable->setObjectName(QStringLiteral("rbVerifyable"));
    stRecmdOrPlanName = new QLabel(pgStandard);
    stRecmdOrPlanName->setObjectName(QStringLiteral("stRecmdOrPlanName"));
    for (QWidget *w : {static_cast<QWidget *>(rbActual), static_cast<QWidget *>(rbPlan),
                       static_cast<QWidget *>(rbRecommendation), static_cast<QWidget *>(rbVerifyable),
                       static_cast<QWidget *>(stRecmdOrPlanName)})
        types->addWidget(w);
    types->addStretch();
    grid->addLayout(types, 0, 1, 1, 3);
    lblDate = new QLabel(QStringLiteral("&Date"), pgStandard);
    grid->addWidget(lblDate, 1, 0);
    edTheDate = new TovDBDateEdit(pgStandard);
    edTheDate->setObjectName(QStringLiteral("edTheDate"));
    lblDate->setBuddy(edTheDate);
    grid->addWidget(edTheDate, 1, 1);
    DoToday = new QPushButton(QStringLiteral("Today"), pgStandard);
    DoToday->setObjectName(QStringLiteral("DoToday"));
    grid->addWidget(DoToday, 1, 2);
    lblOrWithin = new QLabel(QStringLiteral("or within"), pgStandard);
    grid->addWidget(lblOrWithin, 2, 0);
    edRecDays = new TwwDBSpinEdit(pgStandard);
    edRecDays->setObjectName(QStringLiteral("edRecDays"));
    edRecDays->SetUnboundDataType(wwEdtInteger);
    edRecDays->SetValue(0);
    // The days from the job's date the recommendation is to be done by: never before it.
    NumberBoxes::Rule(edRecDays, InputRules::Days(), QStringLiteral("Or Within (days)"));
    grid->addWidget(edRecDays, 2, 1);
    lblDays = new QLabel(QStringLiteral("days."), pgStandard);
    grid->addWidget(lblDays, 2, 2);
    lblSeason = new QLabel(QStringLiteral("&Season"), pgStandard);
    grid->addWidget(lblSeason, 3, 0);
    edSeason = new TwwDBSpinEdit(pgStandard);
    edSeason->setObjectName(QStringLiteral("edSeason"));
    edSeason->SetUnboundDataType(wwEdtInteger);
    lblSeason->setBuddy(edSeason);
    grid->addWidget(edSeason, 3, 1);
    cbxRecheck = new QCheckBox(QStringLiteral("Set a re-check date?"), pgStandard);
    cbxRecheck->setObjectName(QStringLiteral("cbxRecheck"));
    grid->addWidget(cbxRecheck, 4, 0, 1, 2);
    RecheckedDate = new TovDBDateEdit(pgStandard);
    RecheckedDate->setObjectName(QStringLiteral("RecheckedDate"));
    grid->addWidget(RecheckedDate, 4, 2);
    grid->setRowStretch(5, 1);
    nb->addWidget(pgStandard);

    pgBudget = new QWidget(nb);
    pgBudget->setObjectName(QStringLiteral("Budget"));
    auto *budget = new QHBoxLayout(pgBudget);
    lblBudgetDate = new QLabel(QStringLiteral("&Month"), pgBudget);
    cbDates = new QComboBox(pgBudget);
    cbDates->setObjectName(QStringLiteral("cbDates"));
    cbDates->setMaxVisibleItems(10);
    lblBudgetDate->setBuddy(cbDates);
    budget->addWidget(lblBudgetDate);
    budget->addWidget(cbDates, 1);
    nb->addWidget(pgBudget);

    auto *actHead = new QHBoxLayout;
    lblActivities = new QLabel(QStringLiteral("Activities"), ovWizardPanel1);
    btnAssocActSelect = new QPushButton(QStringLiteral("Config..."), ovWizardPanel1);
    btnAssocActSelect->setObjectName(QStringLiteral("btnAssocActSelect"));
    actHead->addWidget(lblActivities, 1);
    actHead->addWidget(btnAssocActSelect);
    right->addLayout(actHead);
    ActivitiesList = new QListWidget(ovWizardPanel1);
    ActivitiesList->setObjectName(QStringLiteral("ActivitiesList"));
    right->addWidget(ActivitiesList, 1);

    paProjects = new QWidget(ovWizardPanel1);
    paProjects->setObjectName(QStringLiteral("paProjects"));
    auto *proj = new QVBoxLayout(paProjects);
    proj->setContentsMargins(0, 0, 0, 0);
    auto *projHead = new QHBoxLayout;
    projHead->addWidget(new QLabel(QStringLiteral("Project"), paProjects), 1);
    btnProjects = new QPushButton(QStringLiteral("Config..."), paProjects);
    btnProjects->setObjectName(QStringLiteral("btnProjects"));
    projHead->addWidget(btnProjects);
    proj->addLayout(projHead);
    lbProjects = new QListWidget(paProjects);
    lbProjects->setObjectName(QStringLiteral("lbProjects"));
    proj->addWidget(lbProjects);
    // Stays hidden unless FormCreate finds projects in use, and SelectedProjectID treats a hidden
    // panel as no project.
    paProjects->setVisible(false);
    right->addWidget(paProjects);

    // Never shown on this page. It holds the documents attached through the notes editor until the
    // job notes are saved with them.
    LinkedDocuments = new QTextEdit(this);
    LinkedDocuments->setObjectName(QStringLiteral("LinkedDocuments"));
    LinkedDocuments->setVisible(false);

    // Hidden until the kind of record asks for them.
    rbVerifyable->setVisible(false);
    rbVerifyable->setEnabled(false);
    lblOrWithin->setVisible(false);
    edRecDays->setVisible(false);
    lblDays->setVisible(false);
    cbxRecheck->setVisible(false);
    RecheckedDate->setVisible(false);

    // Signals are connected only after the starting states are set, so building the form runs none
    // of these handlers. Changing the kind toggles two buttons, one off and one on, and the test
    // on "on" makes the handler run once, for the newly chosen one.
    for (QRadioButton *b : {rbActual, rbPlan, rbRecommendation, rbVerifyable})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                AppHooks::Guarded([this] { rbActualClick(); });
        });
    // Filling is set while FormCreate loads the list, so the row changes made by loading do not
    // each reload the activities.
    connect(lbOperations, &QListWidget::currentRowChanged, this, [this] {
        if (!Filling)
            AppHooks::Guarded([this] { OperationsChange(); });
    });
    // itemChanged also fires for changes made by code. m_ChangingChecks separates those from the
    // user's clicks, which are the ones written to the database.
    connect(ActivitiesList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_ChangingChecks)
            AppHooks::Guarded([this, item] { ActivitiesListClickCheck(item); });
    });
    connect(btnAssocActSelect, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnAssocActSelectClick(); }); });
    connect(btnProjects, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnProjectsClick(); }); });
    connect(DoToday, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DoTodayClick(); }); });
    connect(cbxRecheck, &QCheckBox::toggled, this, [this] { cbxRecheckClick(); });
    edTheDate->OnChange = [this] { AppHooks::Guarded([this] { edTheDateChange(); }); };
    edRecDays->OnChange = [this] { AppHooks::Guarded([this] { edRecDaysChange(); }); };

    ovWizardPanel1->OnCreate = [this](QObject *) { FormCreate(); };
    ovWizardPanel1->OnActivate = [this](QObject *) { FormActivate(); };
    ovWizardPanel1->OnEntry = [this](QObject *) { FormEntry(); };
    ovWizardPanel1->OnExit = [this](QObject *) { FormExit(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) { FormDestroy(); };
    // Going forwards needs a valid date. The backwards flag is left as the framework passed it.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &forwards, bool &) { forwards = DateValid(); };
    ovWizardGlobal1->OnBuildActivityList = [this](QObject *, QList<int> &list) { BuildActivityList(list); };
    ovWizardGlobal1->OnCreateForm = [this](QObject *, int id, QWidget *&form) { CreatePageForm(id, form); };
    ovWizardGlobal1->OnBeforePost = [this](QObject *) { BeforePost(); };
    ovWizardGlobal1->OnAfterPost = [this](QObject *, bool success, bool) { AfterPost(success); };
    ovWizardGlobal1->OnAfterChange = [this](QObject *) { AfterChange(); };
    ovWizardGlobal1->OnUserButtonClick = [this](QObject *) { UserButtonClick(); };
}

// Exceptions are swallowed because one leaving a destructor would end the program. FormDestroy
// normally empties the list earlier; this covers a form whose wizard never opened, as when
// PrepareRecordType returns false.
TPadWizardForm::~TPadWizardForm()
{
    try {
        PadOperations::ClearOperationsList(lbOperations);
    } catch (...) {
        // Nothing left to free.
    }
}

bool TPadWizardForm::DateValid() const
{
    return edTheDate->Value() > 0;
}

// Acts only while the first page is current, so a date change cannot alter the Next button while a
// later page is in charge of it.
void TPadWizardForm::EnableNext()
{
    if (ovWizard::WizardForm && ovWizard::WizardForm->Next && ovWizard::WizardForm->CurrentPosition == 0)
        ovWizard::WizardForm->Next->setEnabled(DateValid());
}

// Sets the first page up for an ordinary record or a budget, and returns false if the wizard
// should not open. It runs before the wizard is shown, so edTheDateChange, reached through
// rbActualClick, leaves the season given by the caller alone.
bool TPadWizardForm::PrepareRecordType()
{
    PABR::TPABRContext &context = PABR::Context();
    if (BudgetID == -999) {
        nb->setCurrentWidget(pgStandard);
        // This is the kind FormDestroy stored at the end of the last run. It may name a kind that
        // is not offered now, so it is checked before use.
        int mode = ConfigFiler::GetConfigInteger(3, QStringLiteral("PABRPADMode"), 0);
        rbRecommendation->setVisible(Version::Flags().UseMultiClient);
        // A hidden kind falls back to an actual.
        if ((mode == PABR::ptRecommendation && !Version::Flags().UseMultiClient) || mode == PABR::ptVerifiable ||
            (mode != PABR::ptActual && mode != PABR::ptPlan && mode != PABR::ptRecommendation))
            mode = PABR::ptActual;
        context.CurrentPABRMode = mode;
        m_ChangingChecks = true;
        // Setting three buttons would run rbActualClick for an intermediate state, so signals are
        // held back and the handler is called once at the end, when the whole group is settled.
        for (QRadioButton *b : {rbActual, rbPlan, rbRecommendation, rbVerifyable})
            b->blockSignals(true);
        // Qt ignores unchecking the checked button of an exclusive group, so for a plan the false
        // given to rbActual has no effect by itself; checking rbPlan next is what releases it.
        rbActual->setChecked(mode == PABR::ptActual);
        rbPlan->setChecked(mode == PABR::ptPlan);
        rbRecommendation->setChecked(mode == PABR::ptRecommendation);
        for (QRadioButton *b : {rbActual, rbPlan, rbRecommendation, rbVerifyable})
            b->blockSignals(false);
        m_ChangingChecks = false;
        rbActualClick();
        return true;
    }
    context.CurrentPABRMode = PABR::ptBudget;
    context.CurrentPABRID = BudgetID;
    nb->setCurrentWidget(pgBudget);
    nb->setFixedHeight(38);
    const QString where = QStringLiteral("PABRID = %1").arg(BudgetID);
    // Budget type 0 is handled as monthly and any other value as weekly, both for the label here
    // and for the periods put in the list below.
    const int budgetType = PABR::GetPABRValue(QStringLiteral("BudgetType"), where, 0, true).toInt();
    const double start = PABR::GetPABRValue(QStringLiteral("StartOrRecheckedDate"), where, 0, true).toDouble();
    const double end = PABR::GetPABRValue(QStringLiteral("EndDate"), where, 0, true).toDouble();
    lblBudgetDate->setText(budgetType == 0 ? QStringLiteral("&Month") : QStringLiteral("&Week Commencing"));
    // A budget without its periods is the user's to set up (its Edit), not a fault: a note, and no wizard.
    if (!(start > 0) || !(end > 0)) {
        VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please configure your Budget's Starting and Ending periods before "
                                                  "proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    PadGlobals::FillObjectWithBudgetDates(cbDates, budgetType == 0, start, end);
    const QString last = ConfigFiler::GetConfigString(3, QStringLiteral("PABRLastDate"), QString());
    // Goes back to the period used last time, matched by its text. If that text is empty or not
    // among this budget's periods the first period is taken, and an empty list gets -1, which
    // FormExit turns into a date of 0.
    const int index = last.isEmpty() ? -1 : cbDates->findText(last);
    cbDates->setCurrentIndex(index >= 0 ? index : (cbDates->count() > 0 ? 0 : -1));
    return true;
}

// Reads the buttons themselves and not SelectedRecordType. Having none checked raises an error, so
// that a job is not filed under a guessed kind.
int TPadWizardForm::GetSelectedPABRMode() const
{
    if (rbActual->isChecked())
        return PABR::ptActual;
    if (rbVerifyable->isChecked())
        return PABR::ptVerifiable;
    if (rbPlan->isChecked())
        return PABR::ptPlan;
    if (rbRecommendation->isChecked())
        return PABR::ptRecommendation;
    throw Exception(QStringLiteral("GetSelectedPABRMode() - Unable to return PABRMode"));
}

int TPadWizardForm::SelectedProjectID() const
{
    // isVisible() is false whenever a parent is hidden, for example once the wizard has moved to
    // another page. isVisibleTo(this) asks only whether the panel itself was switched off, so a
    // chosen project still counts then.
    if (!paProjects->isVisible() && !paProjects->isVisibleTo(const_cast<TPadWizardForm *>(this)))
        return 0;
    QListWidgetItem *item = lbProjects->currentItem();
    if (!item)
        return 0;
    const int id = Global::SlotID(Global::ItemObject(item));
    return id > 0 ? id : 0;
}

// Starts a fresh job: shared data is reset first, then the map, the operations and the projects
// are loaded. A missing map raises an error, while a failure to load the operations shows a
// message and returns early, leaving m_Open unset and Next untouched.
void TPadWizardForm::FormCreate()
{
    // Held for the whole run and released by FormDestroy.
    FChangesHold.emplace();
    rbPlan->setEnabled(!Sedrowick());
    rbRecommendation->setEnabled(!Sedrowick());
    TWizardData &d = WizardData();
    d.Reset();
    d.JobNos.clear();
    try {
        PadGlobals::PrepareDataEntryMap();
        PadGlobals::ClearDataEntryMapObjects();
    } catch (const Exception &) {
        // Without a user map there is no data entry.
        throw Exception(QStringLiteral(
            "No user map has been created/cannot be found ... data entry mapping will be unavailable"));
    }
    JobActivities.clear();
    try {
        // With Filling set, the preselected row does not trigger OperationsChange. It is called
        // once by hand after the flag is cleared, when the list is complete.
        Filling = true;
        // The default operation is remembered separately for each DefaultOperationSlot: slot 2
        // reads the key OpDef2. FormDestroy writes the same key.
        const int def = ConfigFiler::GetConfigInteger(4, QStringLiteral("OpDef") + QString::number(DefaultOperationSlot),
                                                      -999);
        PadOperations::FillOperationsList(lbOperations, 0, def);
        Filling = false;
        OperationsChange();
    } catch (const Exception &e) {
        // The flag has to be cleared here too, or later row changes by the user would be ignored.
        Filling = false;
        VekMessage::ShowMessageBox(SelectOperation, QStringLiteral("Error"),
                                   QStringLiteral("Error initialising - ") + e.Message(), VekMessage::mkError, 0);
        return;
    }
    if (ProjectsInUse()) {
        paProjects->setVisible(true);
        FillProjectsList(QString());
    }
    // Empties the batch work table so that rows staged by an earlier run do not end up in this
    // job.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ChemRecsBatchWork"));
    m_Open = true;
    EnableNext();
}

void TPadWizardForm::FormActivate()
{
    // Focus goes to the operations list only before the wizard window is visible; on later
    // activations it stays where the user left it.
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->isVisible())
        lbOperations->setFocus();
    if (ovWizard::WizardForm && SelectedOperation) {
        const int help = PadOperations::GetOperationHelpContext(SelectedOperation->OperationID);
        if (help > 0)
            ovWizard::WizardForm->setProperty("HelpContext", help);
    }
}

// Runs on each arrival at the page, including coming back from a later one, so the notes button,
// the plan or recommendation name and the Next button are brought up to date again.
void TPadWizardForm::FormEntry()
{
    if (ovWizard::WizardForm)
        Global::UpdateNotesButton(ovWizard::WizardForm->UserButton, nullptr, WizardData().JobNotes.get(),
                                  LinkedDocuments);
    if (lbOperations->currentRow() < 0 && lbOperations->count() > 0)
        lbOperations->setCurrentRow(0);
    ShowRecmdOrPlanName();
    EnableNext();
}

// Copies the first page into WizardData and the PABR context for the pages that follow. It can run
// several times in one run when the user goes back and forth, so it sets each value afresh and
// does not build on earlier ones.
void TPadWizardForm::FormExit()
{
    TWizardData &d = WizardData();
    PABR::TPABRContext &context = PABR::Context();
    d.CostUnit = 0;
    d.CostUnitID = 0;
    d.CostPackID = 0;
    d.JobHours = 0;
    d.SprayerMethodID = -999;
    d.SprayerTypeID = -999;
    // Project 0 means no project, and AfterPost then writes no project link.
    d.ProjectID = ClientProjectMode ? SelectedProjectID() : 0;
    if (context.CurrentPABRMode == PABR::ptBudget) {
        // The combo carries each period's date as item data, so the date does not depend on how
        // the text is formatted. No selection gives 0.
        d.TheDate = cbDates->currentIndex() >= 0 ? cbDates->currentData().toDouble() : 0;
        bool ok = false;
        const int typed = edSeason->text().trimmed().toInt(&ok);
        // The budget's own season is preferred. The typed season is the fallback, and this year is
        // used if what was typed is not a number.
        const QVariant fallback = ok ? typed : SysUtils::TodayDate().year();
        d.Year = PABR::GetPABRValue(QStringLiteral("Season"), QStringLiteral("PABRID = %1").arg(BudgetID), fallback, true)
                     .toString();
    } else {
        d.TheDate = edTheDate->Value();
        bool ok = false;
        // Only the conversion flag matters here; the season is kept as trimmed text. Text such as
        // "20x5" fails, puts the cursor back in the box and raises an error before the year or the
        // kind of record is changed.
        edSeason->text().trimmed().toInt(&ok);
        if (!ok) {
            edSeason->setFocus();
            throw Exception(QStringLiteral("Season set incorrectly"));
        }
        d.Year = edSeason->text().trimmed();
        d.TheTime = 0;
        context.CurrentPABRMode = GetSelectedPABRMode();
        // CurrentPABRID tells the kinds apart in the saved rows: 0 for an actual, -1 for a plan
        // and -2 for a verifiable record. A recommendation instead carries the real ID of the
        // header that AfterPost inserts.
        switch (context.CurrentPABRMode) {
        case PABR::ptActual:
            context.CurrentPABRID = 0;
            break;
        case PABR::ptPlan:
            context.CurrentPABRID = -1;
            break;
        case PABR::ptVerifiable:
            context.CurrentPABRID = -2;
            break;
        case PABR::ptRecommendation: {
            // One ID per wizard run: pages stamped with it at an earlier exit keep a header to point at.
            if (RecommendationID <= 0)
                RecommendationID = Formulae::GetNextPrimaryID();
            context.CurrentPABRID = RecommendationID;
            const double recheck = RecheckedDate->Value();
            // A missing re-check date, or one before the job's date, is replaced by the job date
            // plus the days allowed. For a job on day 100 with 5 days, a re-check on day 98
            // becomes 105, while one on day 100 is kept.
            if (!(recheck > 0) || std::floor(recheck) < std::floor(d.TheDate))
                RecheckedDate->SetValue(std::floor(d.TheDate) + edRecDays->Value());
            break;
        }
        }
    }
    // All the conditions must hold together. The last two also guard the pointer, since
    // SelectedOperation is null until an operation has been chosen.
    d.ValveIrrigation = AreaInfo::IrrigationInUse && Version::Flags().Horticulture &&
                        ConfigFiler::GetConfigBoolean(3, QStringLiteral("UseValves"), false) && !Sedrowick() &&
                        SelectedOperation && SelectedOperation->OperationID == 1147;
    if (ovWizard::WizardForm) {
        // JobActivities is empty until BuildActivityList has run, so this does nothing before
        // then. Activity 12 gets its page created ahead of time, and the loop stops at the first
        // match so that it is asked for once.
        for (const auto &a : JobActivities)
            if (a->ActivityID == 12 && a->Enabled) {
                ovWizard::WizardForm->CreateActivityFormForActivityID(12);
                break;
            }
    }
}

// Rebuilds the job's activities from the ticked items and hands the framework their IDs in page
// order. Areas, ID 0, always comes first and is added here by hand; LoadActivities leaves ID 0 out
// of the list, so it cannot appear twice.
void TPadWizardForm::BuildActivityList(QList<int> &List)
{
    JobActivities.clear();
    auto area = std::make_unique<TPadActivity>();
    area->ActivityID = 0;
    area->Activity = QStringLiteral("Areas");
    area->UsesPaddocks = true;
    area->UsesCroppedAreas = true;
    area->MultipleAllowed = true;
    area->Enabled = true;
    JobActivities.push_back(std::move(area));
    for (int i = 0; i < ActivitiesList->count(); ++i) {
        QListWidgetItem *item = ActivitiesList->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        auto *offered = static_cast<TPadActivity *>(Global::ItemObject(item));
        // Copies are taken because LoadActivities frees the offered activities whenever the
        // operation changes, and the job's own list has to outlive that.
        auto copy = std::make_unique<TPadActivity>();
        PadOperations::CopyPadActivity(*copy, *offered);
        JobActivities.push_back(std::move(copy));
    }
    for (const auto &a : JobActivities)
        List.append(a->ActivityID);
}

void TPadWizardForm::CreatePageForm(int ActivityID, QWidget *&Form)
{
    // An activity needs both a place in this list and a registered factory to get a page. A new
    // page whose ID is missing here is not created even if its factory is registered, and Form
    // stays null.
    static const QList<int> withPages = {0, 1, 3, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 20, 27, 29};
    Form = nullptr;
    if (!withPages.contains(ActivityID))
        return;
    auto it = Factories().find(ActivityID);
    if (it != Factories().end() && it->second)
        Form = it->second();
}

// Opens the transaction that the pages' rows are saved in, and leaves it open for AfterPost to
// end. Any failure rolls back and aborts the save.
void TPadWizardForm::BeforePost()
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    try {
        // Kept on so that the connection, and the transaction with it, lasts from here until
        // AfterPost switches it off.
        db->SetKeepConnection(true);
        if (!db->Connected())
            db->Open();
        if (!db->InTransaction())
            db->StartTransaction();
        TWizardData &d = WizardData();
        // Another screen may have deleted a paddock or crop of the job while it was entered: then nothing is saved.
        const QStringList vanished = d.AreaList ? PadWizGlobals::VanishedAreas(*d.AreaList) : QStringList();
        if (!vanished.isEmpty()) {
            db->Rollback();
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                       QStringLiteral("The activity cannot be saved: these areas were deleted while "
                                                      "it was entered:\n\n") +
                                           vanished.join(QLatin1Char('\n')) +
                                           QStringLiteral("\n\nGo back to the areas and choose them again."),
                                       VekMessage::mkError, VekMessage::taLeftJustify);
            // Abort raises EAbort, which the first handler below passes on untouched. The user has
            // already been told why, so the general handler must not show a second error.
            Abort();
        }
        // The number is taken at the moment of saving, which discards the numbers of an earlier
        // attempt. JobNos starts again with this one, and JobNoForArea adds others if the areas
        // are split.
        d.JobNo = Formulae::GetNextPrimaryID();
        d.JobNos = {d.JobNo};
        // Machinery rows staged under an earlier kind of record carry the kind being saved.
        dbUtil::ExecWorkSQL(QStringLiteral("UPDATE WorkRecsWork SET PABRID = %1").arg(PABR::Context().CurrentPABRID));
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        // The failure may have come before the transaction began, as when the connection could not
        // be opened, so the state is tested before rolling back.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadWizard.ovWizardGlobal1BeforePost"));
        Abort();
    }
}

// Finishes the save. On success it writes the notes, project links and plan or recommendation
// header inside the open transaction and then commits. An exception there turns Success to false
// and is kept, so the cleanup at the end runs for every outcome before the error is raised again.
void TPadWizardForm::AfterPost(bool Success)
{
    TWizardData &d = WizardData();
    PABR::TPABRContext &context = PABR::Context();
    TDatabase *db = dbUtil::MainDatabaseObject();
    std::exception_ptr failure;
    if (Success) {
        try {
            if (d.JobNotes) {
                // SaveWizardJobNotes handles an edited job or one with no entry rows. Otherwise
                // the notes go to d.JobNo, the current job; when areas were split, earlier jobs
                // had theirs saved by StartNextJobForArea.
                if (d.EditMode || d.EntryRowCount <= 0)
                    PadWizGlobals::SaveWizardJobNotes(d.JobNo, d.EntryRowCount, true,
                                                      PadGlobals::LinkedDocumentsOf(LinkedDocuments), d.JobNotes.get());
                else
                    PadGlobals::SaveJobNotes(d.JobNo, d.JobNotes.get(), PadGlobals::LinkedDocumentsOf(LinkedDocuments),
                                             0);
                d.JobNotes->Clear();
                LinkedDocuments->clear();
            }
            // Later loops run over JobNos, so it must hold at least the one job.
            if (d.JobNos.isEmpty())
                d.JobNos = {d.JobNo};
            if (ProjectsInUse() && d.ProjectID > 0) {
                // Every job of a split run is linked to the project, so three area jobs give three
                // links.
                for (int job : d.JobNos)
                    PadWizard::SaveProjectJob(d.ProjectID, job);
                if (QListWidgetItem *item = lbProjects->currentItem())
                    ConfigFiler::SetConfigString(3, QStringLiteral("LastProject"), item->text());
            }
            const int season = d.Year.toInt();
            // The header is inserted only when rows were entered, under the ID that FormExit
            // stamped on the context. The number is fetched again now, since the one shown on the
            // first page was only a preview.
            if (context.CurrentPABRMode == PABR::ptRecommendation && d.EntryRowCount > 0) {
                int number = 0;
                QString name;
                PABR::GetNextRecommendationNumberDisplay(number, name);
                stRecmdOrPlanName->setText(name);
                const TDateTime recheck = std::floor(RecheckedDate->Value());
                PABR::InsertPABRRecord(MultiClient::CurrentClientID, context.CurrentPABRID, name,
                                       PABR::ptRecommendation, recheck, std::floor(d.TheDate) + edRecDays->Value(),
                                       number, 0, season, d.HasRecheckDate);
            } else if (context.CurrentPABRMode == PABR::ptPlan && d.EntryRowCount > 0) {
                int number = 0;
                QString name;
                PABR::GetNextPlanNumberDisplay(QString::number(int(edSeason->Value())), number, name);
                stRecmdOrPlanName->setText(name);
                // The number and name are fetched once and shared, so all jobs of a split run
                // belong to the same plan.
                for (int job : d.JobNos)
                    PABR::AddPlanRecord(job, number, name, d.Year);
            }
            if (PadGlobals::RowTrackingOn())
                PadGlobals::UpdateJobRowDetails();
            if (db->InTransaction())
                db->Commit();
        } catch (...) {
            // Nothing of the job is kept; the wizard stays open and reports the error once cleaned up.
            if (db->InTransaction())
                db->Rollback();
            failure = std::current_exception();
            Success = false;
        }
        // Screens are told of the change only after the commit, when the new rows can be read by
        // others. This is tested again because the handler above may have cleared Success.
        if (Success) {
            bool ok = false;
            const int year = d.Year.toInt(&ok);
            // A season that does not convert to a number is passed on as 1970.
            Formulae::UpdateFormulaeYears(ok ? year : 1970);
            for (const auto &a : JobActivities)
                if (a->ActivityID != 0) {
                    // A negative result means the activity has no record list to refresh, so it is
                    // skipped. Areas, ID 0, is left out by the test above.
                    const int recs = dbRecs::GetRecsIDForActivityID(a->ActivityID, true);
                    if (recs >= 0) {
                        ListRefresh::MarkListChanged(quint8(recs));
                        // The first area's paddock goes with each notice, or 0 when the job has no
                        // areas.
                        const int pdk = d.AreaList && d.AreaList->Count() > 0 ? d.AreaList->Items(0)->PdkID : 0;
                        for (int job : d.JobNos)
                            DataChanges::RecordsChanged({recs, job, d.TheDate, pdk});
                    }
                }
            if (Registry::Entry<TAreaPageHooks>().RefreshMap)
                Registry::Entry<TAreaPageHooks>().RefreshMap();
        }
    } else {
        // The wizard reported a failed save, so whatever was written since BeforePost is undone.
        // An error while undoing is shown and does not stop the cleanup below.
        try {
            if (db->InTransaction())
                db->Rollback();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadWizard.ovWizardGlobal1AfterPost"));
        }
    }
    // From here on everything runs for saved and failed jobs alike, apart from the year
    // allocation, which needs committed records.
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM LabrRecsWork"));
    if (d.RowsJobNo != 0 || d.SelectedRows > 0)
        PadGlobals::ClearRowWorkRecs(d.JobNo, true, true);
    d.ValveIrrigation = false;
    // Done once for each job number, because a split run leaves records under several.
    if (Success)
        for (int job : d.JobNos)
            PadGlobals::RecalcYearAllocForJob(QString::number(job));
    if (d.AreaList && d.AreaList->Count() > 0)
        d.LastPdkID = d.AreaList->Items(0)->PdkID;
    db->SetKeepConnection(false);
    // Raised last, after the work tables are cleared and the connection released.
    if (failure)
        std::rethrow_exception(failure);
}

// Ends the run in three steps: scratch data is dropped, the user's choices are stored, and the
// shared context is reset. The first two have separate handlers, so a failure to clear scratch
// data does not lose the settings.
void TPadWizardForm::FormDestroy()
{
    // The views see the saved job once the wizard has cleaned up.
    const auto release = qScopeGuard([this] { FChangesHold.reset(); });
    TWizardData &d = WizardData();
    try {
        if (d.AreaList)
            d.AreaList->ClearAndFree();
        if (d.JobNotes)
            d.JobNotes->Clear();
        PadGlobals::ReleaseDataEntryMap();
        PadGlobals::ClearRowWorkRecs(0, true, true);
        PadGlobals::ClearAreaFilterTable(0, MultiClient::CurrentClientID, false);
    } catch (...) {
        // The job has ended; what is left is only scratch.
    }
    try {
        OfferedActivities.clear();
        JobActivities.clear();
        // The default has to be stored before the pointer is cleared and the list emptied, as the
        // ID is read from the operation object.
        if (SelectedOperation)
            ConfigFiler::SetConfigInteger(4, QStringLiteral("OpDef") + QString::number(DefaultOperationSlot),
                                          SelectedOperation->OperationID);
        // Both pointers refer to objects belonging to the list, so they are cleared before
        // ClearOperationsList to leave nobody holding a freed operation.
        SelectedOperation = nullptr;
        d.Operation = nullptr;
        PadOperations::ClearOperationsList(lbOperations);
        // Budget runs remember the period and ordinary runs the kind of record. PrepareRecordType
        // reads these keys back the next time.
        if (BudgetID != -999)
            ConfigFiler::SetConfigString(3, QStringLiteral("PABRLastDate"), cbDates->currentText());
        else
            ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRPADMode"), GetSelectedPABRMode());
    } catch (...) {
        // Settings are a convenience; the job is already saved or dropped.
    }
    // The context is shared beyond this form, so it is put back to 0, the values of an actual
    // record, and the next screen does not inherit this run's kind.
    PABR::Context().CurrentPABRMode = 0;
    PABR::Context().CurrentPABRID = 0;
    PABR::Context().PABRConversion = 0;
    Global::CloseDiaryDatasets({Global::cddo_PADWizard, Global::cddo_IgnorePADDatasets});
}

// Serves all four buttons, despite its name. It marks the chosen kind, shows the boxes that belong
// to it and drops any re-check choice made under the previous kind.
void TPadWizardForm::rbActualClick()
{
    // The label's palette is the neutral one. All four buttons are put back to it first, so the
    // previous choice loses its colour and bold type without having to be remembered.
    const QPalette base = lblRecordType->palette();
    for (QRadioButton *b : {rbActual, rbPlan, rbRecommendation, rbVerifyable}) {
        QFont f = b->font();
        f.setBold(false);
        b->setFont(f);
        b->setPalette(base);
    }
    int type = PABR::ptActual;
    QRadioButton *chosen = rbActual;
    if (rbPlan->isChecked()) {
        type = PABR::ptPlan;
        chosen = rbPlan;
    } else if (rbRecommendation->isChecked()) {
        type = PABR::ptRecommendation;
        chosen = rbRecommendation;
    } else if (rbVerifyable->isChecked()) {
        type = PABR::ptVerifiable;
        chosen = rbVerifyable;
    }
    // Must be set before ShowRecmdOrPlanName below, which picks the name and colour from it.
    SelectedRecordType = quint8(type);
    QFont f = chosen->font();
    f.setBold(true);
    chosen->setFont(f);
    QPalette p = chosen->palette();
    p.setColor(QPalette::WindowText, PABR::GetPABRTypeColour(type));
    p.setColor(QPalette::ButtonText, PABR::GetPABRTypeColour(type));
    chosen->setPalette(p);
    const bool recommendation = type == PABR::ptRecommendation;
    for (QWidget *w : {static_cast<QWidget *>(lblOrWithin), static_cast<QWidget *>(edRecDays),
                       static_cast<QWidget *>(lblDays), static_cast<QWidget *>(cbxRecheck)})
        w->setVisible(recommendation);
    RecheckedDate->setVisible(recommendation && cbxRecheck->isChecked());
    ShowRecmdOrPlanName();
    // The tick is cleared with signals blocked, so cbxRecheckClick does not run. Its two effects,
    // clearing the flag and hiding the date box, are therefore done here by hand.
    WizardData().HasRecheckDate = false;
    cbxRecheck->blockSignals(true);
    cbxRecheck->setChecked(false);
    cbxRecheck->blockSignals(false);
    RecheckedDate->setVisible(false);
    edTheDateChange();
}

// Previews the name the next plan or recommendation would get. RecNumber stays -1 when there is
// nothing to preview, as for an actual record or a budget. Nothing is written here; AfterPost asks
// for the number again when it saves.
void TPadWizardForm::ShowRecmdOrPlanName()
{
    RecNumber = -1;
    const bool planOrRec = SelectedRecordType == PABR::ptPlan || SelectedRecordType == PABR::ptRecommendation;
    stRecmdOrPlanName->setVisible(!Sedrowick() && planOrRec && BudgetID == -999);
    if (!stRecmdOrPlanName->isVisibleTo(this) || !planOrRec)
        return;
    QString name;
    if (SelectedRecordType == PABR::ptPlan)
        PABR::GetNextPlanNumberDisplay(QString::number(int(edSeason->Value())), RecNumber, name);
    else
        PABR::GetNextRecommendationNumberDisplay(RecNumber, name);
    stRecmdOrPlanName->setText(name);
    QPalette p = stRecmdOrPlanName->palette();
    p.setColor(QPalette::WindowText, PABR::GetPABRTypeColour(SelectedRecordType));
    stRecmdOrPlanName->setPalette(p);
}

// Makes the current row the chosen operation for this form and for the pages, then loads its
// activities. SelectedOperation only borrows the object attached to the list item, so it is good
// only as long as the list keeps that object.
void TPadWizardForm::OperationsChange()
{
    if (lbOperations->count() == 0)
        throw Exception(QStringLiteral("No Operations have been defined!"));
    QListWidgetItem *item = lbOperations->currentItem();
    // The current row can be none, for instance while the list is being cleared; the earlier
    // choice then stands.
    if (!item)
        return;
    SelectedOperation = static_cast<TOperation *>(Global::ItemObject(item));
    WizardData().Operation = SelectedOperation;
    LoadActivities();
    if (ovWizard::WizardForm && SelectedOperation) {
        const int help = PadOperations::GetOperationHelpContext(SelectedOperation->OperationID);
        if (help > 0)
            ovWizard::WizardForm->setProperty("HelpContext", help);
    }
    edTheDateChange();
}

// Refills the tick list from the operation's stored activities. OfferedActivities owns the copies
// and the list items only point at them, so the items are cleared before the copies are freed.
void TPadWizardForm::LoadActivities()
{
    // Adding items, setting their flags and ticking them all raise itemChanged. Without this guard
    // each would be handled as a click and written back to the database.
    m_ChangingChecks = true;
    ActivitiesList->clear();
    OfferedActivities.clear();
    if (SelectedOperation) {
        std::vector<std::unique_ptr<TPadActivity>> loaded;
        PadOperations::LoadOperationActivities(*SelectedOperation, loaded);
        for (const auto &a : loaded) {
            if (a->ActivityID == 0)
                continue;
            // An activity switched off in the program is left out only if the operation can do
            // without it. An essential one is still listed.
            if (!ListRefresh::IsActivityEnabled(a->ActivityID) && a->CanDisable)
                continue;
            auto copy = std::make_unique<TPadActivity>();
            PadOperations::CopyPadActivity(*copy, *a);
            auto *item = new QListWidgetItem(copy->Activity, ActivitiesList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(copy->Enabled ? Qt::Checked : Qt::Unchecked);
            // The raw pointer stays valid after the move below, because moving a unique_ptr hands
            // over ownership and leaves the object where it is.
            Global::SetItemObject(item, copy.get());
            OfferedActivities.push_back(std::move(copy));
        }
    }
    m_ChangingChecks = false;
}

// The activities are reloaded only if the dialog reports a change, since reloading replaces the
// ticks on show with the stored ones.
void TPadWizardForm::btnAssocActSelectClick()
{
    if (SelectedOperation && PadOperations::ShowAssocActSelect(SelectedOperation, window()))
        LoadActivities();
}

// Applies a tick to the offered activity and stores it for the operation, so the choice is kept
// beyond this job.
void TPadWizardForm::ActivitiesListClickCheck(QListWidgetItem *Item)
{
    auto *activity = static_cast<TPadActivity *>(Global::ItemObject(Item));
    if (!activity || !SelectedOperation)
        return;
    const bool checked = Item->checkState() == Qt::Checked;
    if (checked || activity->CanDisable) {
        activity->Enabled = checked;
    } else {
        // Putting the tick back raises itemChanged again; the guard keeps that from re-entering
        // this method. The activity's Enabled value was not touched, so the query below writes it
        // back as it was.
        m_ChangingChecks = true;
        Item->setCheckState(Qt::Checked);
        m_ChangingChecks = false;
        VekMessage::ShowMessageBox(SelectOperation, QStringLiteral("Please Note"),
                                   QStringLiteral("This activity is essential to the operation, and cannot be disabled."),
                                   VekMessage::mkNote, 0);
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM OperationActivities WHERE (ActivityID = %1) AND (OperationID = %2)")
            .arg(activity->ActivityID)
            .arg(SelectedOperation->OperationID),
        dbUtil::ooLive | dbUtil::ooReRaise);
    // Only an existing row is updated. With no row for this pair of activity and operation the
    // tick counts for this job alone.
    if (!q->Eof()) {
        q->Edit();
        q->FieldByName(QStringLiteral("Enabled"))->SetAsBoolean(activity->Enabled);
        q->Post();
    }
}

// Follows a date change through to the season, the projects and the Next button. Other handlers
// call it too, so that those stay in step after the operation or kind changes.
void TPadWizardForm::edTheDateChange()
{
    // The season is worked out only while the wizard is on screen. During setup this protects the
    // season passed to ShowPadWizard from being replaced.
    if (ovWizard::WizardForm && ovWizard::WizardForm->isVisible() && DateValid()) {
        edSeason->setText(QString::number(PadGlobals::CalculateSeason(edTheDate->Value())));
        if (ClientProjectMode && paProjects->isVisibleTo(this)) {
            // The list depends on the date in this mode, so it is refilled, and the selected
            // project is carried over by name because its item is about to be deleted.
            QListWidgetItem *item = lbProjects->currentItem();
            FillProjectsList(item ? item->text() : QString());
        }
    }
    EnableNext();
}

void TPadWizardForm::DoTodayClick()
{
    edTheDate->SetValue(std::floor(SysUtils::Now()));
    // Called outright, so the season and Next button are right whether or not setting the value
    // raised the change event.
    edTheDateChange();
}

// Proposes a re-check a week after the last day allowed: day 100 with 5 days gives 112. This
// overwrites a date the user typed earlier.
void TPadWizardForm::edRecDaysChange()
{
    RecheckedDate->SetValue(std::floor(edTheDate->Value() + edRecDays->Value() + 7));
}

void TPadWizardForm::cbxRecheckClick()
{
    RecheckedDate->setVisible(cbxRecheck->isChecked());
    WizardData().HasRecheckDate = cbxRecheck->isChecked();
}

// Refills the list and selects a project by name. An empty Name means the project saved with the
// last job, which AfterPost stores. A name that is not found leaves the selection as filling left
// it.
void TPadWizardForm::FillProjectsList(const QString &Name)
{
    lbProjects->clear();
    if (ClientProjectMode)
        dBLists::FillProjectsForDate(lbProjects, 0, edTheDate->Value());
    else
        dBLists::FillProjects(lbProjects, 2);
    const QString wanted = Name.isEmpty() ? ConfigFiler::GetConfigString(3, QStringLiteral("LastProject"), QString()) : Name;
    if (wanted.isEmpty())
        return;
    const int index = Global::FindInObject(lbProjects, wanted, false, false);
    if (index >= 0)
        lbProjects->setCurrentRow(index);
}

// The name is read before the dialog and the refill, since the items are rebuilt. Without a
// registered service no dialog opens and the list is simply refilled.
void TPadWizardForm::btnProjectsClick()
{
    QListWidgetItem *item = lbProjects->currentItem();
    const QString name = item ? item->text() : QString();
    if (Registry::Entry<TWizardServices>().ShowWorkLists)
        Registry::Entry<TWizardServices>().ShowWorkLists(3);
    FillProjectsList(name);
}

void TPadWizardForm::UserButtonClick()
{
    TWizardData &d = WizardData();
    if (!d.JobNotes)
        return;
    // The editor works directly on the job's notes and the hidden documents box, so the button is
    // refreshed afterwards to show whether there is now anything in them.
    NotesEditor::ShowNotesEditor(*d.JobNotes, 44, LinkedDocuments, QString());
    if (ovWizard::WizardForm)
        Global::UpdateNotesButton(ovWizard::WizardForm->UserButton, nullptr, d.JobNotes.get(), LinkedDocuments);
}

// Gives the page just reached its help topic and captions. These are only decoration, so any error
// is swallowed and cannot block moving between pages.
void TPadWizardForm::AfterChange()
{
    try {
        TWizardForm *w = ovWizard::WizardForm;
        if (!w || !w->CurrentActivity)
            return;
        const int id = w->CurrentActivity->ActivityID;
        const int help = PadOperations::GetActivityHelpContext(id);
        // A page without a topic of its own keeps the one set before it.
        if (help > 0)
            w->setProperty("HelpContext", help);
        // The page being shown is the current activity's form; the framework sets its own member after this step.
        if (QWidget *form = w->CurrentActivity->Form)
            PadGlobals::DecorateEntryPage(form, nullptr, id, stRecmdOrPlanName->text(), false);
    } catch (...) {
        // Captions only.
    }
}
