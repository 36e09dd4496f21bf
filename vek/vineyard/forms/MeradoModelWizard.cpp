/*
 * Runs a wizard that collects monitoring answers for six vineyard pest and disease models and
 * turns them into recommendations. ShowMeradoModelWizard opens an options page, whose ticks, date
 * and season decide which model pages BuildActivityList and CreatePageForm add. The pages share
 * the job through WizardData and the run through Settings().Run, and keep their answers in one
 * working row per model between entry, exit and post. On finish BeforePost opens a transaction and
 * numbers the job, each page posts its monitoring record, and AfterPost creates the
 * recommendations before it commits. Posting reads the working row and not the controls, so a
 * page's exit has to run before its post.
 */
#include "vek/vineyard/forms/MeradoModelWizard.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/rainfall/WaterLists.h"
#include "vek/rainfall/forms/WaterPickers.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/vineyard/MeradoModelSettings.h"
#include "vek/vineyard/MeradoPestRecommendations.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"
#include "vek/vineyard/forms/MeradoRecommendationsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace MeradoWeatherAndModels;

namespace {

const QString kCaption = QStringLiteral("Pests and Diseases Models");
// The options page's own size, which the wizard window takes.
constexpr int kOptionsWidth = 560;
constexpr int kOptionsHeight = 400;
// Selects the rows of OperationActivities that make up the page order, and is also the id given to
// the job's TOperation, so the two must stay the same number.
constexpr int kOperationID = 1179;
// Activity under which the pages post their records: it picks the record kind for the map link and
// is passed on to the cost and diary update. It is not one of the page activities above.
constexpr int kMonitoringActivity = 6;
// Check-list item i: model i + 1, page activity kActivities[i]; the saved choice kChoices[i].
constexpr int kActivities[6] = {21, 22, 23, 25, 24, 26};
// Same order as the check list, which is not the numeric order of the activities: item 3, Light
// Brown Apple Moth, is model 4 with activity 25 and "MeradoRecmdLBAM", while item 4, Powdery
// Mildew, is model 5 with activity 24. A new model has to be put at the same index in both arrays
// and in the list of names the options page builds.
const char *const kChoices[6] = {"MeradoRecmdBS",    "MeradoRecmdBot",     "MeradoRecmdDowny",
                                 "MeradoRecmdLBAM",  "MeradoRecmdPowdery", "MeradoRecmdMB"};

TfmMeradoCMonWizard *gOptions = nullptr;

QString DisplayName(int ModelID)
{
    return GetTargetName(ModelID, false);
}

// The pages work on the first area of the job only; AfterPost is what hands the whole list to the
// run. The result is null while no area has been chosen, and the pointer belongs to the list, so
// it must not be kept beyond it.
TAreaInfo *FirstArea()
{
    TWizardData &d = WizardData();
    return d.AreaList && d.AreaList->Count() > 0 ? d.AreaList->Items(0) : nullptr;
}

} // namespace

namespace MeradoModelWizard {

// An index outside 0 to 5 gives -1, which is no activity.
int ActivityForItem(int Item)
{
    return Item >= 0 && Item < 6 ? kActivities[Item] : -1;
}

// Inverse of ActivityForItem by linear search: 25 gives 3 and 24 gives 4. An activity without a
// check-list item, such as 0 for the area page, gives -1, and callers must test for that before
// using it as an index.
int ItemForActivity(int ActivityID)
{
    for (int i = 0; i < 6; ++i)
        if (kActivities[i] == ActivityID)
            return i;
    return -1;
}

// Returns false without building anything when the dataset is not a viticulture one, and otherwise
// whatever the wizard returned. The unique_ptr owns the page, so it is still there to be read
// after ShowWizard returns.
bool ShowMeradoModelWizard()
{
    if (!PadWizGlobals::ViticultureOnlyDataset)
        return false;
    ovData::Initialise();
    auto form = std::make_unique<TfmMeradoCMonWizard>();
    form->FillPestList();
    form->edTheDate->SetValue(std::floor(dbUtil::GetCurrentDateTime()));
    // -999 stands for nothing remembered; the test for a gauge above 0 below relies on it when
    // LoadWeatherSettings leaves the value alone.
    int gauge = -999, pdk = -999, block = -999;
    QString season, crop;
    LoadWeatherSettings(gauge, pdk, block, season, crop);
    if (gauge > 0) {
        // With a remembered gauge the default date moves from today to the day its converted
        // weather ends. The floor drops the time of day, so 45123.75 becomes 45123.
        const TDateTime end = GetWeatherConvertEndTime(gauge);
        if (end > 0)
            form->edTheDate->SetValue(std::floor(end));
    }
    // The season is worked out here, after the date has its final default, so that the two agree
    // when the page opens.
    form->edSeason->setText(QString::number(PadGlobals::CalculateSeason(form->edTheDate->Value())));
    // Optional hook, run once the defaults are in place and before the window appears, so whatever
    // it changes on the form is what the user sees.
    if (OnWizardShowing)
        OnWizardShowing(form.get());
    const bool result = ovWizard::ShowWizard(form.get());
    // The ticks are remembered only when the wizard succeeds; a cancelled run leaves the saved
    // choices as they were. The loop is bounded by both the list and the six keys.
    if (result)
        for (int i = 0; i < 6 && i < form->lb->count(); ++i)
            ConfigFiler::SetConfigBoolean(ConfigFiler::TConfigLocation(1), QLatin1String(kChoices[i]),
                                          form->lb->item(i)->checkState() == Qt::Checked);
    return result;
}

} // namespace MeradoModelWizard

using namespace MeradoModelWizard;

// ---------------------------------------------------------------------------------------------------------------
// The options page

TfmMeradoCMonWizard::TfmMeradoCMonWizard(QWidget *Parent) : QWidget(Parent)
{
    setWindowTitle(kCaption);
    setObjectName(QStringLiteral("fmMeradoCMonWizard"));
    // These two components carry the callbacks set at the end of the constructor: the global one
    // for the wizard as a whole, the panel one for this page alone.
    ovWizardGlobal1 = new TovWizardGlobal(this);
    ovWizardGlobal1->setObjectName(QStringLiteral("ovWizardGlobal1"));
    ovWizardGlobal1->WindowCaption = kCaption;
    ovWizardGlobal1->UserButtonVisible = true;
    ovWizardGlobal1->UserButtonCaption = QStringLiteral("&Notes");
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ovWizardPanel1);
    // The page's controls sit on a main panel of the page's own width, centred on the back panel however wide the
    // wizard is made.
    auto *back = new QHBoxLayout(ovWizardPanel1);
    back->setContentsMargins(0, 0, 0, 0);
    paMain = new QWidget(ovWizardPanel1);
    paMain->setObjectName(QStringLiteral("paMain"));
    paMain->setFixedWidth(kOptionsWidth);
    back->addWidget(paMain, 0, Qt::AlignHCenter);
    auto *v = new QVBoxLayout(paMain);
    paTitle = new QLabel(QStringLiteral("Recommendation Options"), ovWizardPanel1);
    QFont title = paTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    paTitle->setFont(title);
    v->addWidget(paTitle);
    OperationInfo = new QLabel(ovWizardPanel1);
    OperationInfo->setWordWrap(true);
    v->addWidget(OperationInfo);
    auto *step1 = new QLabel(QStringLiteral("Step &1 : Select which Pests or Diseases you wish to process..."),
                             ovWizardPanel1);
    v->addWidget(step1);
    lb = new QListWidget(ovWizardPanel1);
    lb->setObjectName(QStringLiteral("lb"));
    step1->setBuddy(lb);
    // The order of these names fixes the model numbers, because the code takes the item index plus
    // 1 as the model. Sorting or inserting here would shift the models, their activities and their
    // saved choices.
    for (const char *name :
         {"Black Spot", "Botrytis", "Downy Mildew", "Light Brown Apple Moth", "Powdery Mildew", "Mealybugs"}) {
        auto *item = new QListWidgetItem(QLatin1String(name), lb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    v->addWidget(lb);
    lblNoMeradoID = new QLabel(
        QStringLiteral("Some or all of these Pest and Disease Items have not been assigned an Merado ID."),
        ovWizardPanel1);
    lblNoMeradoID->setObjectName(QStringLiteral("lblNoMeradoID"));
    lblNoMeradoID->setStyleSheet(QStringLiteral("color: red"));
    lblNoMeradoID->setVisible(false);
    v->addWidget(lblNoMeradoID);
    auto *step2 = new QLabel(QStringLiteral("Step &2 : Specify the Date and Season..."), ovWizardPanel1);
    v->addWidget(step2);
    auto *row = new QHBoxLayout;
    edTheDate = new TovDBDateEdit(ovWizardPanel1);
    edTheDate->setObjectName(QStringLiteral("edTheDate"));
    edTheDate->setToolTip(QStringLiteral("Date of activity (Double click for calender)"));
    step2->setBuddy(edTheDate);
    DoToday = new QPushButton(QStringLiteral("&Today"), ovWizardPanel1);
    DoToday->setObjectName(QStringLiteral("DoToday"));
    DoToday->setToolTip(QStringLiteral("Set date to today!"));
    edSeason = new TwwDBSpinEdit(ovWizardPanel1);
    edSeason->setObjectName(QStringLiteral("edSeason"));
    row->addWidget(edTheDate);
    row->addWidget(DoToday);
    row->addWidget(new QLabel(QStringLiteral("Season"), ovWizardPanel1));
    row->addWidget(edSeason);
    row->addStretch();
    v->addLayout(row);
    // Never shown and in no layout: it only holds the documents linked to the job notes, which the
    // notes editor fills and AfterPost saves.
    LinkedDocuments = new QTextEdit(ovWizardPanel1);
    LinkedDocuments->setVisible(false);
    resize(kOptionsWidth, kOptionsHeight);

    // The signals are connected after the list is filled and the controls exist, because
    // ValidateOptions reads the list, the date and the season together.
    connect(DoToday, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DoTodayClick(); }); });
    edTheDate->OnChange = [this] { AppHooks::Guarded([this] { edTheDateChange(); }); };
    connect(edSeason, &QLineEdit::textChanged, this, [this] { ValidateOptions(); });
    connect(lb, &QListWidget::itemChanged, this, [this] { ValidateOptions(); });

    ovWizardPanel1->OnCreate = [this](QObject *) { FormCreate(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) { FormDestroy(); };
    ovWizardPanel1->OnEntry = [this](QObject *) { FormEntry(); };
    ovWizardPanel1->OnExit = [this](QObject *) { FormExit(); };
    // The page can be left forwards only with valid options; the other flag is not touched, so
    // going back is not restricted here.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &forwards, bool &) { forwards = ValidateOptions(); };
    ovWizardGlobal1->OnBuildActivityList = [this](QObject *, QList<int> &list) { BuildActivityList(list); };
    ovWizardGlobal1->OnCreateForm = [this](QObject *, int id, QWidget *&form) { CreatePageForm(id, form); };
    ovWizardGlobal1->OnBeforePost = [this](QObject *) { BeforePost(); };
    ovWizardGlobal1->OnAfterPost = [this](QObject *, bool committed, bool) { AfterPost(committed); };
    ovWizardGlobal1->OnUserButtonClick = [this](QObject *) { UserButtonClick(); };
    gOptions = this;
}

// The shared wizard data may still point at this page's operation, so that pointer is cleared
// before the object is deleted. An operation set by another job is left in place.
TfmMeradoCMonWizard::~TfmMeradoCMonWizard()
{
    if (gOptions == this)
        gOptions = nullptr;
    // A page closed without the wizard's end (an error on the way) leaves the job no operation that is gone.
    if (WizardData().Operation == FOperation)
        WizardData().Operation = nullptr;
    delete FOperation;
}

// Enables a check-list item only when TargetsList has a row whose MeradoID equals the item's model
// number. If the table holds 1, 2 and 5, then Black Spot, Botrytis and Powdery Mildew can be
// ticked, the other three are disabled and unticked, and the red note appears because 3 is less
// than 6.
void TfmMeradoCMonWizard::FillPestList()
{
    std::unique_ptr<TovQuery> rows =
        dbUtil::OpenQuery(QStringLiteral("Select ItemID,MeradoID from TargetsList"), dbUtil::ooReRaise);
    QSet<int> ids;
    for (rows->First(); !rows->Eof(); rows->Next())
        ids.insert(rows->FieldByName(QStringLiteral("MeradoID"))->AsInteger());
    int enabled = 0;
    // Changing flags or check state raises itemChanged, which would run ValidateOptions on a
    // half-updated list for each item.
    const QSignalBlocker block(lb);
    for (int i = 0; i < lb->count(); ++i) {
        QListWidgetItem *item = lb->item(i);
        const bool on = ids.contains(i + 1);
        item->setFlags(on ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        // An enabled item takes its saved choice, and is ticked when none has been saved yet.
        item->setCheckState(on && ConfigFiler::GetConfigBoolean(ConfigFiler::TConfigLocation(1), QLatin1String(kChoices[i]), true)
                                ? Qt::Checked
                                : Qt::Unchecked);
        enabled += on ? 1 : 0;
    }
    lblNoMeradoID->setVisible(enabled < lb->count());
}

// Needs at least one item both enabled and ticked, a date, and a whole-number season from 1900 on:
// "2024" passes, while "1899", "24/25" and an empty text do not. It is called from change signals
// as well as from the page handlers, so it reports through its result and swallows exceptions
// instead of raising them.
bool TfmMeradoCMonWizard::ValidateOptions()
{
    bool valid = false;
    try {
        bool checked = false;
        for (int i = 0; i < lb->count(); ++i)
            checked = checked || ((lb->item(i)->flags() & Qt::ItemIsEnabled) && lb->item(i)->checkState() == Qt::Checked);
        bool ok = false;
        const int season = edSeason->text().trimmed().toInt(&ok);
        valid = lb->count() > 0 && checked && edTheDate->Value() > 0 && ok && season > 1899;
    } catch (...) {
        valid = false;
    }
    // Next is shared by all the wizard's pages, so its state is set only while the first page is
    // current; otherwise a change here could disable it on another page.
    if (ovWizard::WizardForm && ovWizard::WizardForm->Next && ovWizard::WizardForm->CurrentPosition == 0)
        ovWizard::WizardForm->Next->setEnabled(valid);
    return valid;
}

// Any date change recalculates the season and so replaces one typed by hand. An empty date leaves
// the season alone but still makes the options invalid.
void TfmMeradoCMonWizard::edTheDateChange()
{
    if (edTheDate->Value() > 0)
        edSeason->setText(QString::number(PadGlobals::CalculateSeason(edTheDate->Value())));
    ValidateOptions();
}

// The change handler is called directly, so the season follows the date whether or not SetValue
// raises OnChange; running it twice gives the same result.
void TfmMeradoCMonWizard::DoTodayClick()
{
    edTheDate->SetValue(std::floor(dbUtil::GetCurrentDateTime()));
    edTheDateChange();
}

// Puts the shared wizard data and run back to a blank state, so that nothing from an earlier job
// leaks into this one. The date and year set here are placeholders that FormExit replaces with the
// values from the page.
void TfmMeradoCMonWizard::FormCreate()
{
    TWizardData &d = WizardData();
    d.Reset();
    d.JobNos.clear();
    d.TheDate = std::floor(dbUtil::GetCurrentDateTime());
    d.Year = QString::number(SysUtils::TodayDate().year());
    d.WeatherDataEndTime = 0;
    d.EntryRowCount = 0;
    d.SelectedModels.clear();
    // The run is taken by reference and overwritten with a fresh one, which also forgets the
    // coordinates an earlier EnsureStationLocation stored.
    TMeradoRun &run = Settings().Run;
    run = TMeradoRun();
    try {
        PadGlobals::PrepareDataEntryMap();
        PadGlobals::ClearDataEntryMapObjects();
    } catch (const Exception &) {
        // Without a user map the monitoring rows are saved without a map link.
    }
    // The page owns the operation and WizardData only borrows it. Deleting the old one first means
    // a second call does not leak, and the borrowed pointer is set again below.
    delete FOperation;
    FOperation = new TOperation;
    FOperation->Operation = kCaption;
    FOperation->OperationID = kOperationID;
    FOperation->UsesPaddocks = false;
    FOperation->UsesCroppedAreas = true;
    FOperation->MultipleAllowed = false;
    FOperation->UniqueCrops = false;
    FOperation->NeedArea = true;
    d.Operation = FOperation;
    if (TWizardForm *w = ovWizard::WizardForm) {
        // The wizard takes the size of this page with its button bar below.
        w->setMinimumSize(0, 0);
        w->resize(width(), height() + w->WizActionsPanel->height() + 5);
        w->Help->setEnabled(false);
        for (QPushButton *b : {w->Help, w->UserButton, w->Previous, w->Next, w->Commit, w->Cancel})
            b->setFont(font());
    }
    // Sets the first state of the Next button, since FillPestList blocks the signals that would
    // otherwise have done it.
    ValidateOptions();
}

// Clears what the job left in the shared data: the areas, the map, the notes and the selected
// models. Only the borrowed operation pointer is dropped here; the object itself is deleted by the
// destructor.
void TfmMeradoCMonWizard::FormDestroy()
{
    TWizardData &d = WizardData();
    try {
        if (d.AreaList)
            d.AreaList->ClearAndFree();
        PadGlobals::ReleaseDataEntryMap();
    } catch (...) {
        // The job has ended; what is left is scratch.
    }
    d.Operation = nullptr;
    if (d.JobNotes)
        d.JobNotes->Clear();
    d.SelectedModels.clear();
}

// The notes button is refreshed on entry so that it matches the notes and linked documents the job
// holds at that moment.
void TfmMeradoCMonWizard::FormEntry()
{
    if (ovWizard::WizardForm)
        Global::UpdateNotesButton(ovWizard::WizardForm->UserButton, nullptr, WizardData().JobNotes.get(),
                                  LinkedDocuments);
    ValidateOptions();
}

// Copies the options into the shared data, from which the later pages, the posts and the run take
// them. Invalid options abort the exit before anything has been copied.
void TfmMeradoCMonWizard::FormExit()
{
    if (!ValidateOptions())
        Abort();
    TWizardData &d = WizardData();
    d.TheDate = std::floor(edTheDate->Value());
    d.Year = edSeason->text().trimmed();
    // The list is rebuilt on each exit, so going back and changing the ticks leaves no duplicates.
    // Ticks on items 1 and 2 give models 2 and 3.
    d.SelectedModels.clear();
    for (int i = 0; i < lb->count(); ++i)
        if ((lb->item(i)->flags() & Qt::ItemIsEnabled) && lb->item(i)->checkState() == Qt::Checked)
            d.SelectedModels.append(i + 1);
}

// Filters the stored page order by the user's ticks. Rows in the order 0, 21, 22, 23 with only
// Botrytis and Downy Mildew ticked give 0, 22, 23. The order comes from ProcessOrder alone, not
// from the check list.
void TfmMeradoCMonWizard::BuildActivityList(QList<int> &List)
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM OperationActivities WHERE (OperationID = ") +
                                                           QString::number(kOperationID) + QStringLiteral(") ") +
                                                           QStringLiteral(" ORDER BY ProcessOrder"),
                                                       dbUtil::ooReRaise);
    if (rows->IsEmpty())
        throw Exception(QStringLiteral("No Activities defined! please run Ctrl+Shift+F9"));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int id = rows->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
        // Activity 0 is the area page. It has no check-list item, so it is added whatever is
        // ticked; without it the model pages would have no area to work on.
        if (id == 0) {
            List.append(0);
            continue;
        }
        // Activities outside the check list give -1 and are skipped, as are models that are
        // unticked or disabled.
        const int item = ItemForActivity(id);
        if (item >= 0 && lb->item(item)->checkState() == Qt::Checked && (lb->item(item)->flags() & Qt::ItemIsEnabled))
            List.append(id);
    }
}

// Builds the page for an activity that BuildActivityList let through. The cases have to cover the
// numbers in kActivities; for an unknown id Form stays null.
void TfmMeradoCMonWizard::CreatePageForm(int ActivityID, QWidget *&Form)
{
    Form = nullptr;
    switch (ActivityID) {
    case 0:
        Form = PadWizard::CreatePage(0);
        break;
    case 21:
        Form = new TfmMeradoCMonBS;
        break;
    case 22:
        Form = new TfmMeradoCMonBot;
        break;
    case 23:
        Form = new TfmMeradoCMonDMildew;
        break;
    case 24:
        Form = new TfmMeradoCMonPMildew;
        break;
    case 25:
        Form = new TfmMeradoCMonLBAM;
        break;
    case 26:
        Form = new TfmMeradoCMonMBugs;
        break;
    default:
        break;
    }
}

void TfmMeradoCMonWizard::BeforePost()
{
    // Everything Finish writes is one transaction: committed only once the recommendations were produced.
    TDatabase *db = dbUtil::MainDatabaseObject();
    // The connection is kept open from here until AfterPost switches this off again, because the
    // job number, the page posts and the recommendations have to share one transaction.
    db->SetKeepConnection(true);
    if (!db->Connected())
        db->Open();
    if (!db->InTransaction())
        db->StartTransaction();
    try {
        // The job number has to exist before a page posts, since each monitoring record is stored
        // under it. If getting it fails, the transaction is rolled back here and the error goes on
        // to the wizard.
        WizardData().JobNo = Formulae::GetNextPrimaryID();
        WizardData().JobNos = {WizardData().JobNo};
        WizardData().EntryRowCount = 0;
    } catch (...) {
        db->Rollback();
        throw;
    }
}

// Ends the transaction that BeforePost began. The order matters: notes first, then the run is
// filled in, then the recommendations are created from it, and only then the commit. The diary
// rebuild and the recommendations window follow once the data is committed.
void TfmMeradoCMonWizard::AfterPost(bool Committed)
{
    TWizardData &d = WizardData();
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Shared by the failure paths below. It checks for an open transaction first, so it can also
    // run when there is none left, and it always releases the kept connection.
    const auto rollback = [db] {
        if (db->InTransaction())
            db->Rollback();
        db->SetKeepConnection(false);
    };
    // Remembered before the commit is tested, so the paddock is kept as the last one used even
    // when the job is not saved.
    if (TAreaInfo *area = FirstArea())
        d.LastPdkID = area->PdkID;
    if (!Committed) {
        rollback();
        return;
    }
    TPestRecommendations result;
    try {
        if (d.JobNotes) {
            // A new job that posted a monitoring record saves its notes directly under the job
            // number; an edited job, or one without records, goes through the wizard's own
            // routine, which is also given the row count.
            if (!d.EditMode && d.EntryRowCount > 0)
                PadGlobals::SaveJobNotes(d.JobNo, d.JobNotes.get(), PadGlobals::LinkedDocumentsOf(LinkedDocuments), 0);
            else
                PadWizGlobals::SaveWizardJobNotes(d.JobNo, d.EntryRowCount, true,
                                                  PadGlobals::LinkedDocumentsOf(LinkedDocuments), d.JobNotes.get());
            d.JobNotes->Clear();
            LinkedDocuments->clear();
        }
        TMeradoRun &run = Settings().Run;
        run.JobNo = d.JobNo;
        run.JobDate = d.TheDate;
        run.Season = d.Year;
        run.SelectedModels = d.SelectedModels;
        // The areas are copied field by field into the run, so the run holds no pointers into
        // AreaList, whose items FormDestroy frees. Clearing first keeps a repeated finish from
        // doubling them.
        run.Areas.clear();
        if (d.AreaList)
            for (int i = 0; i < d.AreaList->Count(); ++i) {
                const TAreaInfo *a = d.AreaList->Items(i);
                TMeradoArea area;
                area.Pdk = a->Pdk;
                area.PdkID = a->PdkID;
                area.CropCode = a->CropCode;
                area.PerennialID = a->PerennialID;
                area.GrowthID = a->GrowthID;
                area.GaugeID = a->GaugeID;
                run.Areas.append(area);
            }
        // A false result undoes the monitoring records as well, so a job is not left in the
        // database without its recommendations.
        if (!CreateMeradoPestRecommendations(result)) {
            rollback();
            Abort();
        }
        db->Commit();
        db->SetKeepConnection(false);
    } catch (const EAbort &) {
        // The Abort above comes here after its own rollback, and passes on without an error
        // message.
        throw;
    } catch (...) {
        rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MeradoModelWizard.ovWizardGlobal1AfterPost"));
        Abort();
    }
    // The diary day is rebuilt on a connection of its own, so from the committed rows.
    try {
        PadGlobals::ValidatePAD(MultiClient::CurrentClientID, 0, d.TheDate);
    } catch (...) {
        // The job is already committed at this point, so a failed diary rebuild is reported and
        // the recommendations are still shown.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MeradoModelWizard.ovWizardGlobal1AfterPost"));
    }
    MeradoRecommendationsForm::ShowMeradoRecommendations(result.Recommendations, result.DetailsFile,
                                                         result.ExplanationsFile);
}

// Does nothing while the job has no notes object. The button is refreshed afterwards because the
// editor may have added or removed notes or linked documents.
void TfmMeradoCMonWizard::UserButtonClick()
{
    TWizardData &d = WizardData();
    if (!d.JobNotes)
        return;
    NotesEditor::ShowNotesEditor(*d.JobNotes, 44, LinkedDocuments, QString());
    if (ovWizard::WizardForm)
        Global::UpdateNotesButton(ovWizard::WizardForm->UserButton, nullptr, d.JobNotes.get(), LinkedDocuments);
}

// ---------------------------------------------------------------------------------------------------------------
// The pest and disease pages

TfmMeradoCMonPage::TfmMeradoCMonPage(int Model, QWidget *Parent) : QWidget(Parent), ModelID(Model)
{
    setWindowTitle(kCaption);
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ovWizardPanel1);
    auto *v = new QVBoxLayout(ovWizardPanel1);
    paTitle = new QLabel(DisplayName(ModelID), ovWizardPanel1);
    QFont title = paTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    paTitle->setFont(title);
    v->addWidget(paTitle);
    auto *form = new QFormLayout;
    v->addLayout(form);
    // AddField fetches the layout back through this property, so it has to be set before the first
    // AddField call below.
    setProperty("formLayout", QVariant::fromValue<void *>(form));
    const QStringList none3 = {QStringLiteral("None"), QStringLiteral("Trace"), QStringLiteral("Heaps"),
                               QStringLiteral("Don't know")};
    const QStringList growth = {QStringLiteral("Low"), QStringLiteral("High")};
    // Each case lists the questions of one model. The second argument tells where the answer
    // lives: true for a column of PerennialCrops, kept with the planting, false for the model's
    // working row.
    switch (ModelID) {
    case 1:
        // List answers are stored as the index of the chosen item, so the order of the texts is
        // part of the data. Here "Crop loss" is 1 and "Trace" is 2, whereas the Incidence list
        // below has "Trace" as 1 and "Heaps" as 2. Reordering a list changes the meaning of rows
        // already saved.
        AddField(QStringLiteral("BlackSpotLevel"), true, QStringLiteral("Maximum level in the past 3 years"),
                 {QStringLiteral("None"), QStringLiteral("Crop loss"), QStringLiteral("Trace"),
                  QStringLiteral("Don't know")},
                 false);
        AddField(QStringLiteral("BlackSpotCount"), true,
                 QStringLiteral("Black spot sprays before flowering last year"), {}, false);
        AddField(QStringLiteral("GrowthRateAfterFlowering"), true, QStringLiteral("Growth rate after flowering"),
                 growth, false);
        AddField(QStringLiteral("Incidence"), false, QStringLiteral("Incidence"), none3, false);
        break;
    case 2:
        AddField(QStringLiteral("BotrytisPresent"), true,
                 QStringLiteral("Was botrytis present or did you notice any effects from it last year?"), {}, true);
        AddField(QStringLiteral("BotrytisIncidence"), false, QStringLiteral("Incidence %"), {}, false);
        AddField(QStringLiteral("BenzimidazoleResistance"), false, QStringLiteral("Benzimidazole resistance %"), {},
                 false);
        AddField(QStringLiteral("DiCarboximideResistance"), false, QStringLiteral("Dicarboximide resistance %"), {},
                 false);
        AddField(QStringLiteral("Weather"), false, QStringLiteral("Weather"),
                 {QStringLiteral("Dry (Cool or Warm)"), QStringLiteral("Cool and Wet"), QStringLiteral("Warm and Wet")},
                 false);
        AddField(QStringLiteral("BerryDamage"), false, QStringLiteral("Berry damage"), {}, true);
        break;
    case 3:
        AddField(QStringLiteral("GrowthRateAfterFlowering"), true, QStringLiteral("Growth rate after flowering"),
                 growth, false);
        AddField(QStringLiteral("OilSpotsPer50Vines"), false, QStringLiteral("Oil Spots per 50 vines"), {}, false);
        AddField(QStringLiteral("LongRainPeriod"), false, QStringLiteral("Long rain predicted?"), {}, true);
        AddField(QStringLiteral("WarmNightTemps"), false, QStringLiteral("Warm wet night predicted?"), {}, true);
        break;
    case 4:
        AddField(QStringLiteral("GreenEggs"), false, QStringLiteral("Green egg masses"), {}, false);
        AddField(QStringLiteral("ClearEggs"), false, QStringLiteral("Clear egg masses"), {}, false);
        AddField(QStringLiteral("YellowEggs"), false, QStringLiteral("Yellow egg masses"), {}, false);
        AddField(QStringLiteral("BlackEggs"), false, QStringLiteral("Black egg masses"), {}, false);
        AddField(QStringLiteral("SmallLarva"), false, QStringLiteral("Small caterpillars per vine"), {}, false);
        AddField(QStringLiteral("MediumLarva"), false, QStringLiteral("Medium caterpillars per vine"), {}, false);
        AddField(QStringLiteral("LargeLarva"), false, QStringLiteral("Large caterpillars per vine"), {}, false);
        AddField(QStringLiteral("MothsTrapped"), false, QStringLiteral("Average number of Moths in each trap"), {},
                 false);
        break;
    case 5:
        // The stored index does not rise with severity here: "High" is 1 and "Low" is 2.
        AddField(QStringLiteral("PowderyMildewLevel"), true, QStringLiteral("Incidence last year"),
                 {QStringLiteral("None"), QStringLiteral("High"), QStringLiteral("Low"), QStringLiteral("Don't know")},
                 false);
        AddField(QStringLiteral("GrowthRateAfterFlowering"), true, QStringLiteral("Growth rate after flowering"),
                 growth, false);
        AddField(QStringLiteral("Incidence"), false, QStringLiteral("Incidence"),
                 MeradoModelSettings::IncidenceTexts(5), false);
        AddField(QStringLiteral("DistanceFromNearestFarm"), false, QStringLiteral("Distance from the nearest vineyard"),
                 {QStringLiteral("Less than 100m"), QStringLiteral("100m to 3km"), QStringLiteral("More than 3km"),
                  QStringLiteral("Don't know")},
                 false);
        break;
    case 6:
        AddField(QStringLiteral("LeavesWithMealyBugs"), false, QStringLiteral("Mealybugs on leaves %"), {}, false);
        AddField(QStringLiteral("BunchesDamaged"), false, QStringLiteral("Bunches damaged %"), {}, false);
        break;
    default:
        break;
    }
    // Only models 1 and 3 can be run from their page. On the others these controls are not
    // created, and ovWizardPanel1Entry tests btnRunModel before it refreshes the date.
    if (ModelID == 1 || ModelID == 3) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("This model was last updated : "), ovWizardPanel1));
        lblLastUpdated = new QLabel(ovWizardPanel1);
        lblLastUpdated->setObjectName(QStringLiteral("lblLastUpdated"));
        row->addWidget(lblLastUpdated);
        lblUpdate = new QLabel(QStringLiteral("(Update before processing)"), ovWizardPanel1);
        lblUpdate->setObjectName(QStringLiteral("lblUpdate"));
        lblUpdate->setStyleSheet(QStringLiteral("color: red"));
        lblUpdate->setVisible(false);
        row->addWidget(lblUpdate);
        row->addStretch();
        btnRunModel = new QPushButton(QStringLiteral("&Update Now"), ovWizardPanel1);
        btnRunModel->setObjectName(QStringLiteral("btnRunModel"));
        row->addWidget(btnRunModel);
        v->addLayout(row);
        connect(btnRunModel, &QPushButton::clicked, this,
                [this] { AppHooks::Guarded([this] { btnRunModelClick(); }); });
    }
    v->addStretch();
    resize(520, 400);

    // An answer's path through these handlers: New brings in the last settings, Entry shows them,
    // Exit writes the controls to the planting and the working row, and Post builds the monitoring
    // record from that row.
    ovWizardPanel1->OnNew = [this](QObject *) { ovWizardPanel1New(); };
    ovWizardPanel1->OnEntry = [this](QObject *) { ovWizardPanel1Entry(); };
    ovWizardPanel1->OnExit = [this](QObject *) { ovWizardPanel1Exit(); };
    ovWizardPanel1->OnPost = [this](QObject *) { ovWizardPanel1Post(); };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &canFinish) { canFinish = ovWizardPanel1CanFinish(); };
}

// Picks the control by argument: a check box if Check is set, a list if there are items, otherwise
// a text box for a number. Name serves as object name, as key of the answer and, for perennial
// fields, as column name in PerennialCrops, so renaming one here means renaming the column too.
void TfmMeradoCMonPage::AddField(const QString &Name, bool Perennial, const QString &Caption,
                                 const QStringList &Items, bool Check)
{
    auto *form = static_cast<QFormLayout *>(property("formLayout").value<void *>());
    QWidget *w = nullptr;
    if (Check) {
        auto *box = new QCheckBox(Caption, ovWizardPanel1);
        form->addRow(box);
        w = box;
    } else if (!Items.isEmpty()) {
        auto *list = new QComboBox(ovWizardPanel1);
        list->addItems(Items);
        form->addRow(Caption, list);
        w = list;
    } else {
        auto *edit = new QLineEdit(ovWizardPanel1);
        form->addRow(Caption, edit);
        w = edit;
    }
    w->setObjectName(Name);
    FFields.append({Name, Perennial, w});
}

// Gives null for a question this model does not ask; btnRunModelClick relies on that for the
// growth rate.
QWidget *TfmMeradoCMonPage::Control(const QString &Field) const
{
    for (const TField &f : FFields)
        if (f.Name == Field)
            return f.Widget;
    return nullptr;
}

QVariant TfmMeradoCMonPage::ValueOf(const TField &Field) const
{
    if (auto *box = qobject_cast<QCheckBox *>(Field.Widget))
        return box->isChecked();
    // The index is -1 when nothing is selected, which is read as 0, the first item.
    if (auto *list = qobject_cast<QComboBox *>(Field.Widget))
        return std::max(0, list->currentIndex());
    const QString text = static_cast<QLineEdit *>(Field.Widget)->text().trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok && !text.isEmpty())
        throw Exception(QStringLiteral("'%1' is not a valid number").arg(text));
    return value;
}

// Counterpart of ValueOf. A null value from the database shows as an unticked box, the first item
// or "0", so a planting whose answers were never filled in still displays something that can be
// saved.
void TfmMeradoCMonPage::SetValue(const TField &Field, const QVariant &Value)
{
    if (auto *box = qobject_cast<QCheckBox *>(Field.Widget))
        box->setChecked(Value.toBool());
    else if (auto *list = qobject_cast<QComboBox *>(Field.Widget))
        list->setCurrentIndex(Value.isNull() ? 0 : Value.toInt());
    else
        static_cast<QLineEdit *>(Field.Widget)->setText(Value.isNull() ? QStringLiteral("0") : Value.toString());
}

// Collects the working-row answers only; perennial ones are left out because ovWizardPanel1Exit
// saves them to the planting. A text that is no number makes ValueOf throw out of this method.
QVariantMap TfmMeradoCMonPage::Answers() const
{
    QVariantMap values;
    for (const TField &f : FFields)
        if (!f.Perennial)
            values.insert(f.Name, ValueOf(f));
    return values;
}

// Questions missing from Values keep what the control already shows, so a working row with fewer
// keys does not blank the page.
void TfmMeradoCMonPage::ShowAnswers(const QVariantMap &Values)
{
    for (const TField &f : FFields)
        if (!f.Perennial && Values.contains(f.Name))
            SetValue(f, Values.value(f.Name));
}

// The planting is not known yet at this stage; -1 holds its place until ovWizardPanel1Entry reads
// it from the area.
void TfmMeradoCMonPage::ovWizardPanel1New()
{
    FPerennialID = -1;
    MeradoModelSettings::CopyLastModelSettings(ModelID);
}

// Runs on each entry, since the user may have gone back and chosen another area. It picks up the
// planting again and reloads both halves of the page: perennial fields from PerennialCrops, the
// rest from the working row.
void TfmMeradoCMonPage::ovWizardPanel1Entry()
{
    if (btnRunModel)
        ShowLastModelUpdate(ModelID, lblLastUpdated, lblUpdate);
    const TAreaInfo *area = FirstArea();
    FPerennialID = area ? area->PerennialID : -1;
    std::unique_ptr<TovQuery> block;
    bool hasPerennial = false;
    for (const TField &f : FFields)
        hasPerennial = hasPerennial || f.Perennial;
    // Models 4 and 6 have no perennial questions, so the planting is not queried for them.
    if (hasPerennial) {
        block = dbUtil::OpenQuery(
            QStringLiteral("Select * from PerennialCrops Where AutoRecID = %1").arg(FPerennialID), dbUtil::ooReRaise);
        for (const TField &f : FFields)
            if (f.Perennial) {
                // Without a planting row the perennial fields are disabled, and ovWizardPanel1Exit
                // skips disabled fields, so there is no attempt to save them.
                f.Widget->setEnabled(!block->IsEmpty());
                if (!block->IsEmpty())
                    SetValue(f, block->FieldByName(f.Name)->Value());
            }
    }
    ShowAnswers(MeradoModelSettings::ReadWorkingRow(ModelID));
}

// Saves the page in two places. Perennial fields become one update of the planting, for model 3
// "Update PerennialCrops Set GrowthRateAfterFlowering = :GrowthRateAfterFlowering Where AutoRecID
// = 57" with the value bound by name; the other answers go to the working row, which Post reads
// later.
void TfmMeradoCMonPage::ovWizardPanel1Exit()
{
    QStringList sets;
    dbUtil::TBoundValues bound;
    for (const TField &f : FFields)
        if (f.Perennial && f.Widget->isEnabled()) {
            sets << f.Name + QStringLiteral(" = :") + f.Name;
            bound.append({f.Name, ValueOf(f)});
        }
    // With no enabled perennial field the Set clause would be empty and the SQL invalid, and
    // without a planting there is no row to update.
    if (!sets.isEmpty() && FPerennialID > 0)
        dbUtil::ExecBoundSQL(QStringLiteral("Update PerennialCrops Set %1 Where AutoRecID = %2")
                                 .arg(sets.join(QStringLiteral(", ")))
                                 .arg(FPerennialID),
                             bound);
    MeradoModelSettings::WriteWorkingRow(ModelID, Answers());
}

// Only the last page in the activity list may offer Finish, and only if the wizard as a whole
// allows it; the earlier pages answer false, so the user passes through every chosen model.
bool TfmMeradoCMonPage::ovWizardPanel1CanFinish() const
{
    TWizardForm *w = ovWizard::WizardForm;
    return w && !w->Activities.empty() && w->Activities.back()->Form == this && w->CanFinish;
}

// Writes this page's answers as one monitoring record of the job for the first area, then ties the
// record to the map, the working row, the costs and the diary. It runs inside the transaction that
// BeforePost began and depends on the job number set there.
void TfmMeradoCMonPage::ovWizardPanel1Post()
{
    Global::BeginBusyCursor();
    std::unique_ptr<TovQuery> rec;
    try {
        TWizardData &d = WizardData();
        const TAreaInfo *area = FirstArea();
        if (!area)
            throw Exception(QStringLiteral("No Area info!?"));
        // The answers come from the working row that ovWizardPanel1Exit wrote, not from the
        // controls.
        const QVariantMap answers = MeradoModelSettings::ReadWorkingRow(ModelID);
        const int problem = MeradoModelSettings::GetTargetItemID(ModelID);
        // Only a row of this job, block and problem is taken over; anything else gets a row of its own.
        rec = std::make_unique<TovQuery>();
        rec->SetDatabaseName(dbUtil::CurrentDataAlias);
        rec->SetRequestLive(true);
        rec->SetSQL(QStringLiteral("Select * from CMonRecs Where JobNo = :JobNo and PdkID = :PdkID and "
                                   "ProblemID = :ProblemID and TheDate = :TheDate Order By JobNo desc"));
        dbUtil::BindValues(*rec, {{QStringLiteral("JobNo"), d.JobNo},
                                  {QStringLiteral("PdkID"), area->PdkID},
                                  {QStringLiteral("ProblemID"), problem},
                                  {QStringLiteral("TheDate"), std::floor(d.TheDate)}});
        rec->Open();
        // A row that already has this key is edited, so posting the same page twice updates one
        // record instead of adding a second.
        if (rec->IsEmpty())
            rec->Append();
        else
            rec->Edit();
        // The area's fields are written first, and the explicit assignments below then set the
        // job's own values over them.
        AreaInfo::WriteAreaInfoToRecord(*area, rec.get(), false);
        const MeradoModelSettings::TMonitoringValues values = MeradoModelSettings::MonitoringValues(ModelID, answers);
        rec->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
        rec->FieldByName(QStringLiteral("Year"))->SetAsString(d.Year);
        rec->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(d.JobNo);
        rec->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(std::floor(d.TheDate));
        rec->FieldByName(QStringLiteral("CmonType"))->SetAsInteger(1);
        rec->FieldByName(QStringLiteral("PestStageID"))->SetAsInteger(0);
        rec->FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(area->GrowthID);
        rec->FieldByName(QStringLiteral("ProblemID"))->SetAsString(QString::number(problem));
        rec->FieldByName(QStringLiteral("Reading"))->SetAsFloat(values.Reading);
        // Longer comments are cut to their first 50 characters.
        rec->FieldByName(QStringLiteral("Comment"))->SetAsString(values.Comment.left(50));
        // A row taken over keeps the URI it has; only a new one, or one without, gets a fresh
        // value.
        if (rec->FieldByName(QStringLiteral("URI"))->IsNull())
            rec->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
        PABR::SetRecordPABRID(rec.get(), 0);
        const int recsID = dbRecs::GetRecsIDForActivityID(kMonitoringActivity, true);
        TAreaInfo *first = FirstArea();
        const int linkID = PadWizGlobals::GetDataLinkIDForArea(recsID, *first);
        // The link id is put back on the shared area as well as in the record, and the links
        // themselves are saved only after the record has been posted.
        first->DataLinkID = linkID;
        if (linkID > 0)
            rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
        else
            rec->FieldByName(QStringLiteral("MapId"))->Clear();
        rec->Post();
        PadWizGlobals::SaveAreaMapDataLinks(recsID, linkID, *first);
        // Ties the working row to the job number, so the answers behind this record can be found
        // by job.
        MeradoModelSettings::KeyWorkingRowToJob(ModelID, d.JobNo);
        dbRecs::TRecsIDSet kinds;
        // The set has a fixed size, and setting a bit outside it would throw, so an id that is
        // negative or too large leaves the set empty.
        if (recsID >= 0 && size_t(recsID) < kinds.size())
            kinds.set(size_t(recsID));
        PadWizGlobals::UpdateCostsAndDiaryForRecord(kMonitoringActivity, area->PdkID, d.Year, true, kinds,
                                                    area->WorkedArea, area->CropCode, d.TheDate);
        // Set to 1 and not counted up, however many pages post; AfterPost only asks whether it is
        // above 0 when it decides how to save the notes.
        d.EntryRowCount = 1;
        Global::EndBusyCursor();
    } catch (...) {
        Global::ResetBusyCursor();
        // Cancel is for a row still being edited or inserted. If the failure came after Post, the
        // row is already written and is left to the transaction.
        if (rec && (rec->State() == dsInsert || rec->State() == dsEdit))
            rec->Cancel();
        Errors::ShowErrorTrap(std::current_exception(), DisplayName(ModelID) + QStringLiteral(" Wizard Panel Post"));
        // The wizard's transaction must not be committed with this page missing.
        Abort();
    }
}

// Runs the model for the first area straight from the page. The growth rate is read from the list
// on screen, so a choice that has not been saved by leaving the page already counts. It is passed
// on as text, and stays empty if the page has no such question.
void TfmMeradoCMonPage::btnRunModelClick()
{
    const TAreaInfo *area = FirstArea();
    if (!area)
        return;
    const TWizardData &d = WizardData();
    const QString growth = Control(QStringLiteral("GrowthRateAfterFlowering"))
                               ? static_cast<QComboBox *>(Control(QStringLiteral("GrowthRateAfterFlowering")))->currentText()
                               : QString();
    QString irrigation;
    if (ModelID == 3) {
        // Besides checking, this call fills in the run's latitude, longitude and time zone. If the
        // user declines to choose a location the model is not run.
        if (!MeradoModelWizard::EnsureStationLocation(area->GaugeID))
            return;
        const int type = dbUtil::GetSQLIntegerDef(
            QStringLiteral("Select IrrigationType from PerennialCrops Where AutoRecID = %1").arg(area->PerennialID), 0);
        static const char *const kinds[5] = {"None", "Dripper", "Flood", "Overhead", "uvsprink"};
        // Types outside 0 to 4, and a planting without a row, fall back to "none"; type 1 gives
        // "dripper". The index is tested first because the array has just five entries.
        irrigation = QString::fromLatin1(type >= 0 && type < 5 ? kinds[type] : kinds[0]).toLower();
    }
    ExecuteMeradoModel(ModelID, area->GaugeID, area->Pdk, d.Year, true, area->PdkID, area->CropCode, growth,
                       irrigation);
    // Read again after the run, so the date and the red hint reflect the new result.
    ShowLastModelUpdate(ModelID, lblLastUpdated, lblUpdate);
}

// ---------------------------------------------------------------------------------------------------------------

namespace MeradoModelWizard {

void ShowLastModelUpdate(int ModelID, QLabel *DateLabel, QLabel *UpdateLabel)
{
    if (UpdateLabel)
        UpdateLabel->setVisible(false);
    const TAreaInfo *area = FirstArea();
    const TDateTime last = GetLastModelDate(ModelID, area ? area->Pdk : QString(), WizardData().Year);
    if (DateLabel) {
        DateLabel->setText(last > 0 ? SysUtils::FormatDateTime(QStringLiteral("dddd, d mmmm yyyy h:nn am/pm"), last)
                                    : QStringLiteral("** Unavailable for this Paddock/Season **"));
        // Applied after the text is set, because the message contains "Paddock", a word the user's
        // terminology may replace.
        Global::ApplyTerminologyToComponent(QStringLiteral("fmMeradoCMonWizard"), DateLabel, false);
    }
    if (UpdateLabel)
        UpdateLabel->setVisible(last < WizardData().WeatherDataEndTime);
}

// Makes sure the gauge has a location and copies its coordinates into the run. False means that
// the user declined or picked nothing, in which case neither the tables nor the run have been
// changed.
bool EnsureStationLocation(int GaugeID)
{
    TMeradoRun &run = Settings().Run;
    WaterLists::TStationLocation location;
    const bool found = WaterLists::LoadStationLocation(GaugeID, location);
    // A zero latitude, longitude or time zone counts as not set, so each of them leads to the
    // question even if the gauge already has a location id.
    if (!found || location.LocationID <= 0 || location.Latitude == 0 || location.Longitude == 0 ||
        location.TimeZone == 0) {
        const TOperation *operation = WizardData().Operation;
        if (VekMessage::AskYesNoYesDefault(
                operation ? operation->Operation : kCaption, QStringLiteral("Please Note"),
                QStringLiteral("The Downy Mildew model requires a location to be specified for the Paddock before "
                               "proceeding.\n\nDo you wish to configure a location now?"),
                VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return false;
        if (!WaterPickers::PickMeradoLocation(location.LocationID, location.Location, location.Latitude,
                                              location.Longitude, location.TimeZone) ||
            location.LocationID <= 0)
            return false;
        Global::RefreshActiveForm(false);
        // QString::number always writes a decimal point whatever the system's locale, so -34.25
        // goes into the SQL as "-34.25". A decimal comma would split the value and break the
        // statement. Fifteen digits keep the coordinate's precision.
        const auto number = [](double Value) { return QString::number(Value, 'g', 15); };
        dbUtil::RunSQL(QStringLiteral("Update RainGauges Set MeradoLocationID = ") +
                       QString::number(location.LocationID) + QStringLiteral(", Latitude = ") +
                       number(location.Latitude) + QStringLiteral(", Longitude = ") + number(location.Longitude) +
                       QStringLiteral(" Where GaugeID = ") + QString::number(GaugeID));
        // The PdkStats rows that use this gauge get the same location, so that they agree with the
        // gauge's own row.
        dbUtil::RunSQL(QStringLiteral("Update PdkStats Set MeradoLocationID = ") +
                       QString::number(location.LocationID) + QStringLiteral(" Where GaugeID = ") +
                       QString::number(GaugeID));
        WaterLists::AddDefaultTemperatureRecordsForWeatherStation(GaugeID, QStringLiteral("GaugeID"),
                                                                 location.Location);
    }
    // Reached both with a stored location and with one just picked, so after a true result the
    // run's coordinates belong to this gauge.
    run.Latitude = location.Latitude;
    run.Longitude = location.Longitude;
    run.TimeZone = location.TimeZone;
    return true;
}

} // namespace MeradoModelWizard
