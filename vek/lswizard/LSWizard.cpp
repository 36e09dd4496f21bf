/*
 * Runs the livestock activity wizard: it shows a first page where the user picks an operation,
 * date and time, builds the list of further pages for that operation, and saves the job. Pages are
 * not known here by class; they are registered by number as factories, and an operation is offered
 * when its whole page plan is registered. ShowLSWizard sets up TFirstPage and hands it to
 * ovWizard, whose events drive the rest. The choices pass through the shared LSWizardData, which
 * PanelExit fills, BeforePost completes with job and sequence numbers inside a new transaction,
 * and AfterPost commits or rolls back before rebuilding stock numbers or the diary.
 */
#include "vek/lswizard/LSWizard.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/RecsDatasets.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

QMap<int, LSWizard::TPageFactory> &Factories()
{
    // A local static is built on the first call, so a factory may be registered from another
    // file's static initialiser whatever the order in which the files are initialised.
    static QMap<int, LSWizard::TPageFactory> factories;
    return factories;
}

QString Res(const char *Text)
{
    return QCoreApplication::translate("LSWizard", Text);
}

// The page that reads the job's animals (and treatments) from a file.
constexpr int kFilePage = 999;

// Times are fractions of a day, so 23:59 is 1439 / 1440, about 0.99931. It is the upper limit for
// the time when no other job sets one.
constexpr double kLastMinute = (23.0 * 60 + 59) / (24 * 60);

// The notes of the wizard state as the notes routines take them, and back.
void ToStringList(const QStringList *From, TStringList &To)
{
    // A null From is allowed and leaves To empty, as the notes list in the wizard state may not
    // exist.
    To.Clear();
    if (From)
        To.AddStrings(*From);
}

QStringList FromStringList(const TStringList &From)
{
    QStringList lines;
    for (int i = 0; i < From.Count(); ++i)
        lines << From.Strings(i);
    return lines;
}

} // namespace

namespace LSWizard {

void RegisterPageFactory(int PageID, TPageFactory Factory)
{
    // A second registration for the same number replaces the first.
    Factories()[PageID] = std::move(Factory);
}

void UnregisterPageFactory(int PageID)
{
    Factories().remove(PageID);
}

bool HasPageFactory(int PageID)
{
    return Factories().contains(PageID);
}

bool AreOperationPagesRegistered(int OperationID)
{
    // The plan depends on the current modes as well as on the operation, so the answer can change
    // when the settings do. An empty plan counts as not registered, and so does a plan with a
    // single page lacking; FillOperationList leaves such operations out of the list.
    const QList<int> plan = LSPageSupport::GetLSPagePlan(OperationID, LSPageSupport::CurrentPlanModes());
    if (plan.isEmpty())
        return false;
    for (int page : plan)
        if (!HasPageFactory(page))
            return false;
    return true;
}

QString EditingTitle(const QString &Caption)
{
    // The ampersand is spelled out because it would otherwise be taken for a shortcut marker or
    // read badly in a title. A space is added when none follows it: "Buy & Sell" and "Buy &Sell"
    // both give "Editing Buy and Sell Activity".
    QString out;
    for (int i = 0; i < Caption.size(); ++i) {
        if (Caption[i] != u'&') {
            out += Caption[i];
            continue;
        }
        out += Res("and");
        if (i + 1 >= Caption.size() || Caption[i + 1] != u' ')
            out += u' ';
    }
    return QStringLiteral("Editing %1 Activity").arg(out);
}

bool ShowLSWizard(TDateTime &Date, int RecordKind, bool FixedOperation, TDateTime Time, bool ShowTime,
                  bool RestrictedList)
{
    bool saved = false;
    try {
        // The page must exist before the notes are loaded below, because its constructor creates
        // the w.JobNotes list that is written through. The unique_ptr destroys the page when an
        // exception leaves this block.
        auto form = std::make_unique<TFirstPage>();
        TLSWizardData &w = LSWizardData();
        form->RecordKind = RecordKind;
        form->ShowTime = ShowTime;
        form->RestrictedList = RestrictedList;
        form->FixedOperation = FixedOperation;
        // The time of day is cut off, so that the date compares cleanly with the lock date, which
        // is also a whole day.
        form->StartDate = SysUtils::DateOf(Date);
        // An edited job starts from its own time and stored notes. A new one starts at 0.5, which
        // is noon.
        if (w.IsEdit) {
            form->StartTime = Time;
            TStringList lines;
            PadGlobals::LoadJobNotes(w.JobNo, &lines, form->LinkedDocuments);
            *w.JobNotes = FromStringList(lines);
        } else {
            form->StartTime = 0.5;
            w.IsInternalAgistment = false;
            if (w.LoadState != 3)
                w.SelectByIAR = false;
        }
        // In these cases the user cannot alter the day or the time, so the job stays where the
        // caller placed it.
        if (w.IsInsert || !ShowTime)
            for (QWidget *c : QList<QWidget *>{form->lblDate, form->TheDate, form->DoToday, form->lblTime,
                                               form->TheTime, form->DoNow})
                c->setEnabled(false);
        // TheDateChange holds the entered time between these two limits. They must be set before
        // ShowWizard, since the page applies them as soon as its panel is created.
        form->MinTime = 0;
        form->MaxTime = kLastMinute;
        if (w.IsInsert) {
            const LSBoundSQL::TBinds b{{QStringLiteral("d"), w.GetJobDate()}, {QStringLiteral("s"), w.Sequence()}};
            std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
                QStringLiteral("SELECT TheTime FROM LS_Moves WHERE TheDate = :d AND Sequence < :s ORDER BY Sequence"),
                b);
            form->MinTime = q->IsEmpty() ? 0 : SysUtils::TimeOf(q->Field(0)->AsFloat());
            q = LSBoundSQL::Open(QStringLiteral("SELECT TheTime FROM LS_Moves WHERE TheDate = :d AND Sequence >= :s "
                                                "ORDER BY Sequence DESC"),
                                 b);
            form->MaxTime = q->IsEmpty() ? kLastMinute : SysUtils::TimeOf(q->Field(0)->AsFloat());
        }
        saved = ovWizard::ShowWizard(form.get());
        // Date is written back only after a save, so a cancelled wizard leaves the caller's value
        // as it was.
        if (saved)
            Date = w.GetJobDate();
        // The page goes before the refresh: its destructor drops the notes and clears IsInsert, so
        // the refreshed form no longer sees the state of this job. EAbort, raised after the user
        // has had a message or for a locked date, ends the wizard without a further one.
        form.reset();
        Global::RefreshActiveForm(false);
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), MessageHooks::ExceptionMessage(std::current_exception()));
    }
    return saved;
}

} // namespace LSWizard

// ---------------------------------------------------------------------------------------------------------------
// TFirstPage

TFirstPage::TFirstPage(QWidget *Parent) : QWidget(Parent)
{
    // Builds the widgets in code, then the starting state, and connects the signals last, so that
    // filling in the widgets here does not run the handlers on a half-built page.
    setObjectName(QStringLiteral("FirstPage"));
    ovWizardGlobal1 = new TovWizardGlobal(this);
    ovWizardGlobal1->setObjectName(QStringLiteral("ovWizardGlobal1"));
    // Several jobs can be entered in one run, which is why PanelExit resets the job numbers and
    // AfterPost empties the notes.
    ovWizardGlobal1->MultiPass = true;
    ovWizardGlobal1->CommitCaption = QStringLiteral("Finish (F10)");
    ovWizardGlobal1->UserButtonCaption = QStringLiteral("&Job Notes");
    ovWizardGlobal1->UserButtonVisible = true;
    ovWizardGlobal1->SetUserButtonEnabled(true);
    ovWizardGlobal1->Width = 780;
    ovWizardGlobal1->Height = 570;
    ovWizardGlobal1->BorderIcons = biMaximize | biSystemMenu;
    ovWizardGlobal1->BorderStyle = bsSizeable;
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ovWizardPanel1);

    auto *main = new QVBoxLayout(ovWizardPanel1);
    paTitle = new QLabel(QStringLiteral("Activity Selection"), ovWizardPanel1);
    QFont title = paTitle->font();
    title.setBold(true);
    title.setPointSize(12);
    paTitle->setFont(title);
    main->addWidget(paTitle);
    Label1 = new QLabel(QStringLiteral("Livestock &Activity"), ovWizardPanel1);
    main->addWidget(Label1);
    laWarning = new QLabel(QStringLiteral("...."), ovWizardPanel1);
    laWarning->setStyleSheet(QStringLiteral("color: red"));
    laWarning->setWordWrap(true);
    laWarning->hide();
    main->addWidget(laWarning);
    lbActivity = new QListWidget(ovWizardPanel1);
    lbActivity->setObjectName(QStringLiteral("lbActivity"));
    // Rows follow the sorted order and not the order of insertion, so a row number is meaningful
    // only after the whole list has been filled.
    lbActivity->setSortingEnabled(true);
    Label1->setBuddy(lbActivity);
    main->addWidget(lbActivity, 1);

    paDateTime = new QWidget(ovWizardPanel1);
    auto *dateRow = new QHBoxLayout(paDateTime);
    lblDate = new QLabel(QStringLiteral("&Date"), paDateTime);
    TheDate = new TovDBDateEdit(paDateTime);
    TheDate->setObjectName(QStringLiteral("TheDate"));
    TheDate->setToolTip(QStringLiteral("Date of activity (Double click for calender)"));
    TheDate->setFixedWidth(140);
    lblDate->setBuddy(TheDate);
    DoToday = new QPushButton(QStringLiteral("&Today"), paDateTime);
    DoToday->setObjectName(QStringLiteral("DoToday"));
    DateInValid = new QLabel(QStringLiteral("(Date is currently invalid)"), paDateTime);
    DateInValid->hide();
    dateRow->addWidget(lblDate);
    dateRow->addWidget(TheDate);
    dateRow->addWidget(DoToday);
    dateRow->addWidget(DateInValid);
    dateRow->addStretch();
    main->addWidget(paDateTime);

    paTime = new QWidget(ovWizardPanel1);
    auto *timeRow = new QHBoxLayout(paTime);
    lblTime = new QLabel(QStringLiteral("&Time"), paTime);
    TheTime = new QTimeEdit(paTime);
    TheTime->setObjectName(QStringLiteral("TheTime"));
    TheTime->setDisplayFormat(QStringLiteral("hh:mm AP"));
    lblTime->setBuddy(TheTime);
    DoNow = new QPushButton(QStringLiteral("&Now"), paTime);
    DoNow->setObjectName(QStringLiteral("DoNow"));
    timeRow->addWidget(lblTime);
    timeRow->addWidget(TheTime);
    timeRow->addWidget(DoNow);
    timeRow->addStretch();
    main->addWidget(paTime);

    paLockTransactions = new QWidget(ovWizardPanel1);
    auto *lockRow = new QHBoxLayout(paLockTransactions);
    laLockedTransactions = new QLabel(QStringLiteral("Transaction Lock Date"), paLockTransactions);
    laLockedTransactions->setObjectName(QStringLiteral("laLockedTransactions"));
    lockRow->addWidget(laLockedTransactions);
    main->addWidget(paLockTransactions);

    paImport = new QWidget(ovWizardPanel1);
    auto *importRow = new QHBoxLayout(paImport);
    chkImportFromCSV = new QCheckBox(QStringLiteral("&Import Livestock Activity from CSV"), paImport);
    chkImportFromCSV->setObjectName(QStringLiteral("chkImportFromCSV"));
    importRow->addWidget(chkImportFromCSV);
    importRow->addStretch();
    main->addWidget(paImport);
    paImport->hide();

    // This editor is never shown on the page; it carries the documents linked to the notes between
    // loading, the notes editor and saving.
    LinkedDocuments = new QTextEdit(this);
    LinkedDocuments->hide();

    // Form creation: the notes list and the transaction lock date.
    TLSWizardData &w = LSWizardData();
    // The list is created here and released in the destructor, so it lives as long as the page.
    if (!w.JobNotes)
        w.JobNotes = std::make_unique<QStringList>();
    try {
        // A LockDate of 0 means that there is no lock: any valid date passes the comparisons and
        // the lock row stays hidden. A setting that cannot be read is treated the same way.
        LockDate = SysUtils::DateOf(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), 0));
    } catch (const Exception &) {
        LockDate = 0;
    }

    connect(lbActivity, &QListWidget::currentRowChanged, this,
            [this](int) { AppHooks::Guarded([this] { OperationsChange(); }); });
    TheDate->OnChange = [this] { AppHooks::Guarded([this] { TheDateChange(); }); };
    // FChangingTime is set while TheDateChange corrects the time itself; without the test that
    // correction would call TheDateChange again from within.
    connect(TheTime, &QTimeEdit::timeChanged, this, [this](const QTime &) {
        if (!FChangingTime)
            AppHooks::Guarded([this] { TheDateChange(); });
    });
    connect(DoToday, &QPushButton::clicked, this, [this] { TheDate->SetValue(LSJobServices::GetTodaysDate()); });
    connect(DoNow, &QPushButton::clicked, this,
            [this] { SetTimeValue(SysUtils::TimeOf(dbUtil::GetCurrentDateTime())); });

    ovWizardPanel1->OnCreate = [this](QObject *) { PanelCreate(); };
    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnActivate = [this](QObject *) {
        if (lbActivity->isEnabled())
            lbActivity->setFocus();
    };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) { PanelDestroy(); };
    // Next needs a valid date and a chosen operation, and for operations that affect stock a date
    // on or after the lock date. The lock date itself is accepted.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) {
        Forwards = DateValid() && (!StockKind() || TheDate->Value() >= LockDate) && SelectedOperationID != 0;
    };
    ovWizardGlobal1->OnBuildActivityList = [this](QObject *, QList<int> &List) { BuildActivityList(List); };
    ovWizardGlobal1->OnCreateForm = [this](QObject *, int ID, QWidget *&Form) { CreatePageForm(ID, Form); };
    ovWizardGlobal1->OnBeforePost = [this](QObject *) { BeforePost(); };
    ovWizardGlobal1->OnAfterPost = [this](QObject *, bool Success, bool CloseDB) { AfterPost(Success, CloseDB); };
    ovWizardGlobal1->OnUserButtonClick = [this](QObject *) { UserButtonClick(); };
    ovWizardGlobal1->OnAfterChange = [](QObject *) {
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->setProperty("HelpContext", 0);
    };
}

TFirstPage::~TFirstPage()
{
    // The state outlives the page, so what belongs to this run is cleared here for the next one.
    TLSWizardData &w = LSWizardData();
    w.JobNotes.reset();
    w.IsInsert = false;
}

bool TFirstPage::StockKind() const
{
    // With no operation chosen the answer is false, and the lock date then has no effect.
    return SelectedOperationID != 0 &&
           LSPageSupport::IsStockKind(dbRecs::GetRecsIDForActivityID(SelectedOperationID, true));
}

bool TFirstPage::ImportFromFile() const
{
    // A tick left on a hidden panel does not count. isVisibleTo asks whether the panel was hidden
    // within this page, so the answer is right even before the wizard window is on screen.
    return paImport->isVisibleTo(this) && chkImportFromCSV->isChecked();
}

bool TFirstPage::DateValid() const
{
    // Besides answering, this shows or hides the warning beside the date, so each check also
    // brings the label up to date.
    const bool valid = TheDate->Value() > 0;
    DateInValid->setVisible(!valid);
    return valid;
}

TDateTime TFirstPage::TimeValue() const
{
    // Gives the fraction of a day: 06:30 is 23400 seconds, and 23400 / 86400 is about 0.2708.
    const QTime t = TheTime->time();
    return (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
}

void TFirstPage::SetTimeValue(TDateTime Time)
{
    // Rounding to the nearest second stops a fraction just below a whole second from showing one
    // second early. The remainder keeps the value within the day: 0.999999 rounds to 86400 seconds
    // and becomes 00:00.
    const int seconds = int(std::lround(SysUtils::TimeOf(Time) * 86400)) % 86400;
    TheTime->setTime(QTime(0, 0).addSecs(seconds));
}

void TFirstPage::FillOperationList()
{
    // Clearing first lets the method run again on a later entry to the page without doubling the
    // rows.
    lbActivity->clear();
    TLSWizardData &w = LSWizardData();
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Operation, OperationID FROM Operations WHERE GroupID = 1 ORDER BY Operation"), {});
    for (q->First(); !q->Eof(); q->Next()) {
        QString caption = q->Field(0)->AsString();
        const int id = q->Field(1)->AsInteger();
        // An operation must be available under the settings and have all its pages registered,
        // otherwise the wizard could start on a plan it cannot show.
        if (!LSPageSupport::IsLSOperationAvailable(caption, id, false, RestrictedList, w.IsEdit) ||
            !LSWizard::AreOperationPagesRegistered(id))
            continue;
        auto *item = new QListWidgetItem(caption, lbActivity);
        item->setData(Qt::UserRole, id);
        item->setSizeHint(QSize(0, 18));
    }
    // In these cases the operation is given by the caller's record kind, so its row is selected
    // and the list disabled.
    if (w.IsEdit || FixedOperation || w.FromMap) {
        const int row = ItemForRecordKind(RecordKind);
        if (row < 0) {
            const QString caption = QStringLiteral("Livestock Activity");
            // A missing row means that the feature is switched off. For kind 38 without the cattle
            // station features the message names the option to turn on and the method just
            // returns; in the other cases the list is emptied and the wizard is aborted.
            if (RecordKind != 38 || LSSettings::IsCattleStation()) {
                VekMessage::ShowMessageBox(
                    caption, QStringLiteral("Please Note"),
                    QStringLiteral("This Livestock feature has been disabled under the \"Customise your %1\" menu "
                                   "option.")
                            .arg(QCoreApplication::applicationName()) +
                        QStringLiteral("\n\nPlease enable this feature before continuing."),
                    5, 2);
                lbActivity->clear();
                throw EAbort();
            }
            VekMessage::ShowMessageBox(caption, QStringLiteral("Problem"),
                                       QStringLiteral("Please turn on the \"Cattle Station features\" configuration "
                                                      "option from the Configuration/Customise menu option, before "
                                                      "proceeding."),
                                       1, 2);
            return;
        }
        lbActivity->setCurrentRow(row);
        lbActivity->setEnabled(false);
        if (w.IsEdit)
            paTitle->setText(LSWizard::EditingTitle(lbActivity->item(row)->text()));
    } else {
        int def = 0;
        try {
            // The stored default is a row number, and the list may since have become shorter. With
            // 7 stored and 5 rows left, row 0 is selected; a negative number gives row 0 as well.
            def = ConfigFiler::GetConfigInteger(1, QStringLiteral("LSActivityDef"), 0);
        } catch (const Exception &) {
        }
        if (lbActivity->count() > 0)
            lbActivity->setCurrentRow(def >= 0 && def < lbActivity->count() ? def : 0);
    }
    // Called directly because an empty list, or a row that was already current, sends no row
    // change, and the fields that depend on the operation would keep their old state.
    OperationsChange();
}

int TFirstPage::ItemForRecordKind(int Kind) const
{
    // A number change is edited on the page of its own operation: estimated deaths, or the alteration of mobs.
    int numbers = 1154;
    // Several operations share kind 33, so the kind alone does not tell which page an edited job
    // needs. Its LS_MobStats rows decide: a row with activity 1185 selects operation 1185, and
    // with neither number found 1154 stays.
    if (Kind == 33 && LSWizardData().IsEdit) {
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT ActivityID FROM LS_MobStats WHERE JobNo = :j AND ActivityID IN (1175, 1185)"),
            {{QStringLiteral("j"), LSWizardData().JobNo}});
        if (!q->IsEmpty())
            numbers = q->Field(0)->AsInteger();
    }
    for (int i = 0; i < lbActivity->count(); ++i) {
        const int op = lbActivity->item(i)->data(Qt::UserRole).toInt();
        if (dbRecs::GetRecsIDForActivityID(op, true) != Kind)
            continue;
        // For the two shared kinds one operation is accepted: 1181 for kind 34, and the number
        // found above for kind 33. For other kinds the first matching row in display order is
        // taken.
        if ((Kind == 34 && op != 1181) || (Kind == 33 && op != numbers))
            continue;
        return i;
    }
    // FillOperationList takes -1 to mean that the operation is not on offer.
    return -1;
}

void TFirstPage::OperationsChange()
{
    QListWidgetItem *item = lbActivity->currentItem();
    // 0 stands for no operation throughout the page. The list can lose its current item while it
    // is being cleared, so a null item is normal here.
    SelectedOperationID = item ? item->data(Qt::UserRole).toInt() : 0;
    SelectedOperationName = item ? item->text() : QString();
    if (ovWizard::WizardForm && item) {
        ovWizard::WizardForm->setWindowTitle(item->text());
        ovWizard::WizardForm->setProperty(
            "HelpContext", LSPageSupport::GetLSOperationHelp(SelectedOperationID, LSPageSupport::IsAnimalMode()));
    }
    paDateTime->setVisible(true);
    // The list is as tall as its rows need, so that none is cut when the Time row comes in below it; the window
    // grows for it as far as its screen has room.
    {
        int rows = 2 * lbActivity->frameWidth();
        for (int i = 0; i < lbActivity->count(); ++i)
            rows += lbActivity->sizeHintForRow(i);
        int room = rows;
        // Room is the screen height less everything in the window apart from the list. On a 1000
        // pixel screen, a 600 pixel window with a 200 pixel list leaves 1000 - 400 = 600 for the
        // list. The lower bound of 0 covers a window taller than its screen.
        if (const QScreen *screen = window()->screen())
            room = screen->availableGeometry().height() - (window()->frameGeometry().height() - lbActivity->height());
        lbActivity->setMinimumHeight(std::max(0, std::min(rows, room)));
    }
    // The time counts for operation 1153 alone. The row's visibility must be settled before
    // TheDateChange below, which reads it to decide whether the job has a time.
    const bool timeShown = ShowTime && SelectedOperationID == 1153 && !LSSettings::IsQuvoClient();
    paTime->setVisible(timeShown);
    paImport->setVisible(LSWizard::HasPageFactory(kFilePage) && !LSWizardData().IsEdit && SelectedOperationID != 0);
    // The lock comes first because it may move the date, which TheDateChange then checks and
    // passes on.
    UpdateLockDisplay();
    TheDateChange();
}

void TFirstPage::UpdateLockDisplay()
{
    if (!StockKind()) {
        paLockTransactions->hide();
        return;
    }
    // An edited job keeps its date and has its fields disabled when it lies before the lock. A new
    // job has its date moved up to the lock date instead: with a lock on 1 July, 20 June becomes 1
    // July.
    if (LSWizardData().IsEdit) {
        if (TheDate->Value() < LockDate)
            for (QWidget *c : QList<QWidget *>{lblDate, TheDate, DoToday, lblTime, TheTime, DoNow})
                c->setEnabled(false);
    } else if (TheDate->Value() <= 0 || TheDate->Value() < LockDate) {
        TheDate->SetValue(LockDate);
    }
    laLockedTransactions->setText(
        QStringLiteral("Date must be greater than ") +
        SysUtils::DateTimeToQDate(LockDate).toString(QLocale().dateFormat(QLocale::ShortFormat)));
    paLockTransactions->setVisible(LockDate > 0);
}

void TFirstPage::TheDateChange()
{
    // An invalid date is not passed on, so LSEditJobDate keeps the last valid one.
    if (DateValid())
        LSJobServices::LSEditJobDate = TheDate->Value();
    if (paTime->isVisibleTo(this)) {
        // Correcting the time sends timeChanged, so the flag stays set until it is done. With
        // limits of 09:00 and 15:00, an entry of 08:00 becomes 09:00 and one of 16:00 becomes
        // 15:00.
        FChangingTime = true;
        const TDateTime t = TimeValue();
        if (t < MinTime)
            SetTimeValue(MinTime);
        else if (t > MaxTime)
            SetTimeValue(MaxTime);
        FChangingTime = false;
        LSJobServices::LSEditJobTime = TimeValue();
    } else {
        // 0 is what the job carries as its time when the operation has none; PanelExit stores the
        // same value.
        LSJobServices::LSEditJobTime = 0;
    }
    if (StockKind())
        laLockedTransactions->setStyleSheet(TheDate->Value() >= LockDate ? QStringLiteral("color: black")
                                                                         : QStringLiteral("color: red"));
    UpdateNextButton();
}

void TFirstPage::UpdateNextButton()
{
    // Before the window is visible the button is left alone; PanelEntry calls this again from a
    // timer. The chosen operation is not tested here but in OnCanChange.
    if (ovWizard::WizardForm && ovWizard::WizardForm->isVisible())
        ovWizard::WizardForm->Next->setEnabled(DateValid() && (!StockKind() || TheDate->Value() >= LockDate));
}

void TFirstPage::PanelCreate()
{
    SelectedOperationID = 0;
    // The hold lasts from here until a successful save or PanelDestroy, whichever comes first.
    FChangesHold.emplace();
    // Date and time go in before the list is filled, because selecting an operation checks them at
    // once.
    TheDate->SetValue(StartDate);
    SetTimeValue(StartTime);
    try {
        LSWizardData().EntryRowCount = 0;
        LSWizardData().SupplierID = 0;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("LSFirstPage - ovWizardPanel1Create"));
        return;
    }
    // Under automated transfers or for a Quvo client the list is filled in PanelEntry instead,
    // afresh each time the page is entered.
    if (!LSSettings::AutomateTransfers() && !LSSettings::IsQuvoClient())
        FillOperationList();
}

void TFirstPage::PanelEntry()
{
    if (LSSettings::AutomateTransfers() || LSSettings::IsQuvoClient())
        FillOperationList();
    TLSWizardData &w = LSWizardData();
    if (ovWizard::WizardForm) {
        TStringList notes;
        ToStringList(w.JobNotes.get(), notes);
        Global::UpdateNotesButton(ovWizard::WizardForm->UserButton, nullptr, &notes, LinkedDocuments);
        // This title remains only when no operation is on offer; otherwise the name of the
        // selected one replaces it.
        ovWizard::WizardForm->setWindowTitle(Res("Activity List Unavailable") + QStringLiteral("..."));
        if (lbActivity->count() > 0) {
            if (!lbActivity->currentItem())
                lbActivity->setCurrentRow(0);
            ovWizard::WizardForm->setWindowTitle(lbActivity->currentItem()->text());
        }
    }
    UpdateLockDisplay();
    TheDateChange();
    LSJobServices::LSEditJobDate = TheDate->Value();
    // Only while this page is still the one shown: a quick Next may have moved on before the timer runs.
    QTimer::singleShot(0, this, [this] {
        if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentPosition == 0)
            UpdateNextButton();
    });
}

void TFirstPage::PanelExit()
{
    TLSWizardData &w = LSWizardData();
    // This part runs in both directions, so the shared state matches the page even when the user
    // goes back. What follows the direction test belongs to moving on.
    w.SetJobDate(TheDate->Value());
    w.SetJobTime(paTime->isVisibleTo(this) ? TimeValue() : 0);
    LSJobServices::LSEditJobDate = w.GetJobDate();
    LSJobServices::LSEditJobTime = w.GetJobTime();
    w.OperationID = SelectedOperationID;
    w.OperationName = SelectedOperationName;
    w.SANID = -1;
    w.ImportFromCSV = ImportFromFile();
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
        return;
    if (w.IsEdit) {
        // A job moved to another day cannot keep its place in the old day's order. BeforePost
        // replaces -1 with a new number, as it does for any sequence below 1.
        if (w.GetJobDate() != w.GetOriginalJobDate())
            w.SetSequence(-1);
        return;
    }
    // Each pass is a new job: whether it is inserted is decided afresh.
    w.IsInsert = false;
    w.LaterJobs.clear();
    // -1 marks a number still to be given. Without this reset the next job of the same run would
    // be saved under the number of the one before.
    w.JobNo = -1;
    w.SetSequence(-1);
    w.PastureMoveNo = 0;
    if (SelectedOperationID != 1153)
        return;
    // Finds the first move later on the same day, which makes this job an insertion before it.
    // With moves at 09:00 and 15:00, a job at 12:00 takes the sequence of the 15:00 move. A move
    // at exactly the same time does not count as later.
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT Sequence FROM LS_Moves WHERE TheDate = :d AND TheTime > :t ORDER BY "
                                        "TheTime, Sequence"),
                         {{QStringLiteral("d"), w.GetJobDate()}, {QStringLiteral("t"), w.GetJobTime()}});
    if (q->IsEmpty())
        return;
    // This flag makes BeforePost load the later jobs and AfterPost renumber them, so that the
    // sequence borrowed below does not stay shared.
    w.IsInsert = true;
    w.JobNo = -1;
    w.IsEdit = false;
    w.JobChanged = false;
    w.CanWrite = LSSettings::LSLivestockWrite();
    w.SetSequence(q->Field(0)->IsNull() ? -1 : q->Field(0)->AsInteger());
}

void TFirstPage::PanelDestroy()
{
    FChangesHold.reset();
    // The numbers live in the shared state, so they are cleared when the wizard ends.
    LSWizardData().JobNo = 0;
    LSWizardData().SetSequence(0);
}

void TFirstPage::BuildActivityList(QList<int> &List)
{
    // The selection is read again from the list, so the plan is built for what is shown at this
    // moment.
    QListWidgetItem *item = lbActivity->currentItem();
    SelectedOperationID = item ? item->data(Qt::UserRole).toInt() : 0;
    SelectedOperationName = item ? item->text() : QString();
    // An edited job in the locked period is only looked at.
    if (StockKind() && TheDate->Value() < LockDate)
        throw EAbort();
    List = LSPageSupport::GetLSPagePlan(SelectedOperationID, LSPageSupport::CurrentPlanModes());
    // The job's animals read from a file first.
    LSWizardData().ImportFromCSV = ImportFromFile();
    // An operation without pages gets no file page either, so the list stays empty.
    if (LSWizardData().ImportFromCSV && !List.isEmpty())
        List.prepend(kFilePage);
    // The choice is remembered as the next default only when the user was free to make it. A
    // failure to store it is ignored, as it costs no more than the preselection.
    if (!LSWizardData().IsEdit && !FixedOperation && item) {
        try {
            ConfigFiler::SetConfigInteger(1, QStringLiteral("LSActivityDef"), lbActivity->currentRow());
        } catch (const Exception &) {
        }
    }
}

void TFirstPage::CreatePageForm(int PageID, QWidget *&Form)
{
    Form = nullptr;
    // Form stays null for this page when the wizard was opened from the map, and likewise for a
    // number without a factory.
    if (PageID == 121 && LSWizardData().FromMap)
        return;
    // constFind leaves the map as it is, whereas indexing with an unknown number would add an
    // empty factory, and HasPageFactory would then report the page as present.
    const auto it = Factories().constFind(PageID);
    if (it != Factories().constEnd())
        Form = (*it)();
}

void TFirstPage::BeforePost()
{
    TLSWizardData &w = LSWizardData();
    TDatabase *db = dbUtil::MainDatabaseObject();
    try {
        // A transaction still open is closed first, so that the one started below holds this job's
        // changes alone and a rollback undoes nothing else.
        if (db->InTransaction())
            db->Commit();
        if (!db->Connected())
            db->Open();
        if (w.IsInsert)
            w.LoadLaterJobs();
        w.RebuildMobs.clear();
        db->StartTransaction();
        if (w.IsEdit) {
            w.JobChanged = w.JobChanged || w.GetOriginalJobDate() != w.GetJobDate();
            // The mobs of an edited job are noted before its rows are rewritten; afterwards a mob
            // taken out of the job could no longer be found, and its numbers would not be rebuilt.
            LSJobServices::GetMobPdkListForJob(&w.RebuildMobs, w.JobNo, -1);
        } else if (w.JobNo < 1) {
            w.JobNo = Formulae::GetNextPrimaryID();
        }
        // The sequence must be settled before IsBeforeLastStocking, which takes it. An inserted
        // job already has one from PanelExit and keeps it.
        if (w.Sequence() < 1)
            w.SetSequence(Formulae::GetNextPrimaryID());
        TDateTime last = 0;
        // Kept in a field because AfterPost needs the answer to choose between a full and a
        // partial rebuild.
        BeforeLastStocking = LSStockingQueries::IsBeforeLastStocking(w.Sequence(), last, w.GetJobDate());
    } catch (...) {
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("LSWizard.ovWizardGlobal1BeforePost"));
        // The user has already seen the error, so EAbort stops the post without reporting it
        // twice.
        throw EAbort();
    }
}

void TFirstPage::AfterPost(bool Success, bool CloseDBOnError)
{
    TLSWizardData &w = LSWizardData();
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (Success) {
        try {
            const bool inserted = w.IsInsert;
            if (inserted)
                w.RenumberLaterJobs();
            // The job is committed before the rebuild and the notes, so an error in those later
            // steps is reported while the job itself stays stored.
            if (db->InTransaction())
                db->Commit();
            TDateTime replayDate = w.GetJobDate();
            // The rebuild must start at the earlier of the two dates, since both days are
            // affected. A job moved from 10 June to 3 June, or from 3 June to 10 June, is replayed
            // from 3 June.
            if (w.IsEdit)
                replayDate = std::min(w.GetOriginalJobDate(), w.GetJobDate());
            const int kind = dbRecs::GetRecsIDForActivityID(w.OperationID, true);
            // An edit that changed nothing needs no rebuild. BeforePost sets JobChanged for a new
            // date, and UserButtonClick sets it for accepted notes.
            if ((!w.IsEdit || w.JobChanged) && !(LSSettings::AutomateTransfers() && w.OperationID == 1184)) {
                const bool quvo = LSSettings::IsQuvoClient();
                if (LSPageSupport::IsStockKind(kind) || kind == 44 || (quvo && (kind == 47 || kind == 49))) {
                    // The whole history from the job on when the job's moment is not the latest or its mob list
                    // says nothing; otherwise the engine's rows already stand.
                    const bool all =
                        LSMovements::NeedsFullReplay(w.IsEdit, inserted, BeforeLastStocking, w.Mobs.Count() == 0);
                    const LSJobServices::TMobPdkList list = w.GetRebuildMobList();
                    // A null list asks for all mobs; otherwise the rebuild is limited to the mobs
                    // of this job.
                    LSJobServices::RebuildStockNumbersFromDate(w.GetLowestSequence(), all ? nullptr : &list, nullptr,
                                                               replayDate, true, false, false);
                } else {
                    LADiary::RebuildLADiary(replayDate, false, true, false);
                }
            }
            if (w.JobNotes) {
                TStringList notes;
                ToStringList(w.JobNotes.get(), notes);
                try {
                    if (w.IsEdit || w.EntryRowCount <= 0)
                        PadWizGlobals::SaveWizardJobNotes(w.JobNo, w.EntryRowCount, true,
                                                          PadGlobals::LinkedDocumentsOf(LinkedDocuments), &notes);
                    else
                        PadGlobals::SaveJobNotes(w.JobNo, &notes, PadGlobals::LinkedDocumentsOf(LinkedDocuments),
                                                 MultiClient::CurrentClientID);
                } catch (...) {
                    // The notes are emptied on failure as well as on success, because the same
                    // page may go on to another job, which would otherwise inherit them. The
                    // exception then goes on to the handler below.
                    w.JobNotes->clear();
                    LinkedDocuments->clear();
                    throw;
                }
                w.JobNotes->clear();
                LinkedDocuments->clear();
            }
            if (w.IsEdit && w.GetJobDate() != w.GetOriginalJobDate())
                LSJobServices::SetSANDateToJobDate(w.JobNo, w.GetJobDate());
            // Runs after any date change above and before the commit below, which stores both
            // together if a transaction is open.
            LSJobServices::ReuseCancelledSANForJob(w.JobNo);
            if (db->InTransaction())
                db->Commit();
            dbRecs::CloseRecsDatasetForActivityID(w.OperationID);
            ListRefresh::MarkListChanged(static_cast<unsigned char>(kind));
            // The saved job's datasets close now, under the open wizard.
            FChangesHold.reset();
            Global::CloseDiaryDatasets(Global::TCloseDiaryDatasetsOptions{Global::cddo_LSWizard});
        } catch (...) {
            Global::ResetBusyCursor();
            VekMessage::ShowMessageBox(
                QStringLiteral("Livestock Wizard"), QStringLiteral("Problem"),
                QStringLiteral("Error saving Livestock information ... Process Terminated.\n\n") +
                    MessageHooks::ExceptionMessage(std::current_exception()),
                1, 2);
        }
    } else if (db->InTransaction()) {
        // Undoes everything since StartTransaction in BeforePost, including the part written by
        // pages that had succeeded.
        db->Rollback();
    }
    // Tested after success and failure alike. The hook is optional and is skipped when none has
    // been registered.
    if (CloseDBOnError && Registry::Entry<Global::TDiaryDatasetHooks>().CloseLSDataSets)
        Registry::Entry<Global::TDiaryDatasetHooks>().CloseLSDataSets();
}

void TFirstPage::UserButtonClick()
{
    TLSWizardData &w = LSWizardData();
    if (!w.JobNotes)
        return;
    static const QList<int> tradingKinds{25, 28, 32, 36, 37, 38};
    // Some kinds can have their notes changed with the general livestock write right even when the
    // job itself is closed to writing.
    const bool editable =
        w.CanWrite || (LSSettings::LSLivestockWrite() &&
                       tradingKinds.contains(dbRecs::GetRecsIDForActivityID(SelectedOperationID, true)));
    // The editor works on a copy, so the stored notes change only when it is accepted.
    TStringList lines;
    ToStringList(w.JobNotes.get(), lines);
    // Without the right to edit, bit 16 is added to the options, making 60 out of 44.
    if (NotesEditor::ShowNotesEditor(lines, editable ? 44 : 44 | 16, LinkedDocuments, QString())) {
        *w.JobNotes = FromStringList(lines);
        // For an edited job this makes AfterPost run the rebuild even if nothing but the notes was
        // touched.
        w.JobChanged = true;
    }
    // The button is updated from the stored notes, which hold the new text or, after a cancel, the
    // old.
    TStringList notes;
    ToStringList(w.JobNotes.get(), notes);
    if (ovWizard::WizardForm)
        Global::UpdateNotesButton(ovWizard::WizardForm->UserButton, nullptr, &notes, LinkedDocuments);
}
