/*
 * Runs a modal wizard whose pages are panels borrowed from other forms. ShowWizard builds the
 * window, takes its settings and events from the TovWizardGlobal on the first page, and returns
 * whether the entries were committed. Position 0 is the first page and position n is Activities[n
 * - 1]; that list is built when the user leaves the first page. AdvanceWizardPanel creates forms
 * on demand and keeps them in PanelInfos, and SwitchPage moves a panel into the window and back to
 * its form. CommitClick takes the created pages through their posting events.
 */
#include "lib/ovcont/ovWizard.h"

#include "lib/ovglob/AppHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ovWizard {
// Points to the open wizard window and is null at other times; ShowWizard sets and clears it.
TWizardForm *WizardForm = nullptr;
} // namespace ovWizard

using ovWizard::WizardForm;

namespace {

// The selected index of one combo box, held while its panel changes parent. The guarded pointer
// lets SetControlStates skip a box that has been deleted meanwhile.
struct TControlData {
    QPointer<QComboBox> Control;
    int ItemIndex = -1;
};
std::vector<TControlData> g_controlData;

// An event without a handler is passed over.
void Fire(const TWizardNotifyEvent &event, QObject *sender)
{
    if (event)
        event(sender);
}

// Restores the busy cursor however a step ends.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { Restore(); }
    // Override cursors form a stack in Qt, so the flag limits this object to one pop. An early
    // call followed by the destructor therefore leaves a cursor set elsewhere alone.
    void Restore()
    {
        if (FOn) {
            QApplication::restoreOverrideCursor();
            FOn = false;
        }
    }

private:
    bool FOn = true;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------

TovWizardGlobal::TovWizardGlobal(QObject *owner) : QObject(owner) {}

// The value is stored in any case, and ShowWizard reads it when it opens. The button changes at
// once only if the open wizard belongs to this object.
void TovWizardGlobal::SetUserButtonEnabled(bool value)
{
    FUserButtonEnabled = value;
    if (WizardForm && WizardForm->WizardGlobal == this)
        WizardForm->UserButton->setEnabled(value);
}

TovWizardPanel::TovWizardPanel(QWidget *parent) : TovCustomPanel(parent)
{
    resize(632, 413);
}

// ---------------------------------------------------------------------------------------------------------
// Routines

namespace ovWizard {

// Searches the form's children, so it finds a page's panel only while that panel is at home, not
// while the wizard's container holds it. With several panels the first one found counts; a null
// form throws like one without a panel.
TovWizardPanel *FindWizPanel(QWidget *form)
{
    const auto panels = form ? form->findChildren<TovWizardPanel *>() : QList<TovWizardPanel *>();
    if (panels.isEmpty())
        throw Exception(QStringLiteral("Unable to find TovWizardPanel on Form ") +
                        (form ? form->objectName() : QString()));
    return panels.first();
}

// Starts a new snapshot and drops the old one. There is a single list, so each call must be
// followed by its SetControlStates before the next page is recorded.
void GetControlStates(QWidget *control)
{
    FreeControlDataList();
    if (!control)
        return;
    const auto combos = control->findChildren<QComboBox *>();
    for (QComboBox *c : combos)
        g_controlData.push_back({c, c->currentIndex()});
}

void SetControlStates()
{
    for (const TControlData &d : g_controlData)
        if (d.Control)
            d.Control->setCurrentIndex(d.ItemIndex);
    FreeControlDataList();
}

void FreeControlDataList()
{
    g_controlData.clear();
}

// Returns Committed, not the dialog's own result, which is Rejected even after a successful
// commit. Exceptions pass on to the caller after finish has taken the window down.
bool ShowWizard(QWidget *firstPage)
{
    auto form = std::make_unique<TWizardForm>();
    WizardForm = form.get();
    TovWizardPanel *firstPanel = nullptr;
    auto finish = [&] {
        // The shown page goes back to its own form before the window is freed.
        if (form && form->CurrentPanel && form->CurrentForm && form->CurrentPanel->parentWidget() == form->Container)
            form->CurrentPanel->setParent(form->CurrentForm);
        // The window goes first, so the first page's closing handlers run with WizardForm already
        // null. They also run after a successful commit. If the failure came before the first
        // panel was found, there is nothing to notify.
        form.reset();
        WizardForm = nullptr;
        if (firstPanel) {
            if (firstPanel->OnCancel)
                firstPanel->OnCancel(nullptr);
            Fire(firstPanel->OnDestroy, nullptr);
        }
    };
    try {
        auto *global = firstPage ? firstPage->findChild<TovWizardGlobal *>(QStringLiteral("ovWizardGlobal1")) : nullptr;
        if (!global)
            throw Exception(QStringLiteral("ovWizardGlobal1 not found on Wizard FirstPage"));
        // NextClick and AdvanceWizardPanel call these two events without testing them, so a
        // missing handler has to stop the wizard here.
        if (!global->OnCreateForm)
            throw Exception(QStringLiteral("ovWizardGlobal1 has no OnCreateForm event"));
        if (!global->OnBuildActivityList)
            throw Exception(QStringLiteral("ovWizardGlobal1 has no OnBuildActivityList event"));
        TWizardForm *w = form.get();
        w->WizardGlobal = global;
        if (!global->HelpCaption.isEmpty())
            w->Help->setText(global->HelpCaption);
        if (!global->PreviousCaption.isEmpty())
            w->Previous->setText(global->PreviousCaption);
        if (!global->NextCaption.isEmpty())
            w->Next->setText(global->NextCaption);
        if (!global->CommitCaption.isEmpty())
            w->Commit->setText(global->CommitCaption);
        if (!global->CancelCaption.isEmpty())
            w->Cancel->setText(global->CancelCaption);
        if (!global->WindowCaption.isEmpty())
            w->setWindowTitle(global->WindowCaption);
        w->UserButton->setVisible(global->UserButtonVisible);
        w->UserButton->setEnabled(global->UserButtonEnabled());
        w->UserButton->setText(global->UserButtonCaption);
        // The window only grows from its starting size: with 640 by 485, a wanted 800 by 400 gives
        // 800 by 485. The minimum below is still the wanted size.
        w->resize(std::max(w->width(), global->Width), std::max(w->height(), global->Height));
        w->setMinimumSize(global->Width, global->Height);
        Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (global->BorderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (global->BorderIcons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (global->BorderIcons & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
        if (global->BorderIcons & biHelp)
            flags |= Qt::WindowContextHelpButtonHint;
        w->setWindowFlags(flags);
        w->setSizeGripEnabled(global->BorderStyle == bsSizeable || global->BorderStyle == bsSizeToolWin);

        // Captions, size and border have been read by now, while MultiPass is copied afterwards,
        // so an OnStart handler can still change MultiPass.
        Fire(global->OnStart, w);
        w->MultiPass = global->MultiPass;
        w->CurrentPanel = nullptr;
        w->CurrentForm = nullptr;
        w->FirstPage = firstPage;
        firstPanel = FindWizPanel(firstPage);
        Fire(firstPanel->OnCreate, w);

        w->AdvanceWizardPanel(0);
        w->exec();
        // Hands the last page back to its form. The loop below deletes the forms, and a panel
        // still in the container would not go with its own.
        w->AdvanceWizardPanel(-1);

        for (auto &info : w->PanelInfos) {
            if (!info->Form)
                continue;
            if (info->Panel)
                Fire(info->Panel->OnDestroy, info->Form);
            delete info->Form.data();
            info->Form = nullptr;
            info->Panel = nullptr;
        }
        // Taken before OnFinish runs and before finish frees the window that holds the flag.
        const bool result = w->Committed;
        Fire(global->OnFinish, w);
        finish();
        return result;
    } catch (...) {
        finish();
        throw;
    }
}

} // namespace ovWizard

// ---------------------------------------------------------------------------------------------------------
// TWizardForm

TWizardForm::TWizardForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WizardForm"));
    setWindowTitle(QStringLiteral("Add Activity Wizard"));
    resize(640, 485);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Container = new TovPanel(this);
    Container->setObjectName(QStringLiteral("Container"));
    Container->SetBevelOuter(bvNone);
    Container->SetBevelInner(bvNone);
    FContainerLayout = new QVBoxLayout(Container);
    FContainerLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Container, 1);

    WizActionsPanel = new TovPanel(this);
    WizActionsPanel->setObjectName(QStringLiteral("WizActionsPanel"));
    WizActionsPanel->SetTag(8);
    WizActionsPanel->setFixedHeight(38);
    outer->addWidget(WizActionsPanel);
    auto *buttons = new QHBoxLayout(WizActionsPanel);
    buttons->setContentsMargins(6, 4, 6, 4);
    auto makeButton = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, WizActionsPanel);
        b->setObjectName(QLatin1String(name));
        // Enter in a field must not press one of the buttons, as it would with a dialog's
        // automatic default button.
        b->setAutoDefault(false);
        return b;
    };
    Help = makeButton("Help", QStringLiteral("Help (F1)"));
    Help->setMinimumWidth(70);
    UserButton = makeButton("UserButton", QStringLiteral("User"));
    UserButton->setMinimumWidth(90);
    Previous = makeButton("Previous", QStringLiteral("Back (F5)"));
    Next = makeButton("Next", QStringLiteral("Next (F8)"));
    Commit = makeButton("Commit", QStringLiteral("Finish (F10)"));
    Commit->setToolTip(QStringLiteral("Save entered data"));
    // Tabbing through the fields passes over this button, so that a page doesn't lead straight
    // onto it; Cancel is set the same way.
    Commit->setFocusPolicy(Qt::ClickFocus);
    Cancel = makeButton("Cancel", QStringLiteral("Cancel"));
    Cancel->setFocusPolicy(Qt::ClickFocus);
    buttons->addWidget(Help);
    buttons->addWidget(UserButton);
    buttons->addStretch(1);
    buttons->addWidget(Previous);
    buttons->addWidget(Next);
    buttons->addWidget(Commit);
    buttons->addSpacing(5);
    buttons->addWidget(Cancel);

    ovGlobalForm1 = new TovGlobalForm(this);
    ovGlobalForm1->SetFormOptions(FormOption(foUseGradientCaption) | FormOption(foUseShadows) |
                                  FormOption(foUseDBGridStyle) | FormOption(foUseStringGridStyle) |
                                  FormOption(foUseOutlineStyle) | FormOption(foUseDialogStyle) |
                                  FormOption(foEnterToTab) | FormOption(foUsePanelShadows) |
                                  FormOption(foSaveFormDimensions) | FormOption(foLoadFormDimensions));

    connect(Previous, &QPushButton::clicked, this, [this] { Guarded([this] { PreviousClick(); }); });
    connect(Next, &QPushButton::clicked, this, [this] { Guarded([this] { NextClick(); }); });
    connect(Commit, &QPushButton::clicked, this, [this] { Guarded([this] { CommitClick(); }); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Guarded([this] { CancelClick(); }); });
    connect(Help, &QPushButton::clicked, this, [this] { Guarded([this] { HelpClick(); }); });
    connect(UserButton, &QPushButton::clicked, this, [this] { Guarded([this] { UserButtonClick(); }); });
    // The window sees every key released in it first.
    qApp->installEventFilter(this);
}

TWizardForm::~TWizardForm()
{
    qApp->removeEventFilter(this);
}

void TWizardForm::Guarded(const std::function<void()> &step)
{
    AppHooks::Guarded(step);
}

// Entries are looked up by activity ID, so two activities with the same ID share one form and one
// Entered flag. Null means that the ID has no entry yet.
TPanelInfo *TWizardForm::FindPanelInfo(quint16 id)
{
    for (auto &info : PanelInfos)
        if (info->ActivityID == id)
            return info.get();
    return nullptr;
}

// Doesn't look for an existing entry; callers try FindPanelInfo first. The returned pointer stays
// valid as the list grows, because the entries are allocated singly.
TPanelInfo *TWizardForm::AddPanelInfo(quint16 id)
{
    PanelInfos.push_back(std::make_unique<TPanelInfo>());
    PanelInfos.back()->ActivityID = id;
    return PanelInfos.back().get();
}

// A form without a wizard panel is deleted here before the exception leaves, so callers must not
// use their pointer after a failure. The name is read first because the message needs it.
void TWizardForm::PreparePanel(QWidget *form, TovWizardPanel *&panel, bool fireCreate)
{
    try {
        panel = ovWizard::FindWizPanel(form);
    } catch (const Exception &) {
        const QString name = form->objectName();
        delete form;
        throw Exception(QStringLiteral("Form ") + name + QStringLiteral(" has no ovWizardPanel component"));
    }
    panel->SetCaption(QString());
    panel->SetBevelInner(bvNone);
    panel->SetBevelOuter(bvNone);
    if (fireCreate)
        Fire(panel->OnCreate, form);
}

// Returns a form that has already been created and throws otherwise; it doesn't create one.
QWidget *TWizardForm::GetActivityForm(int activityID)
{
    if (TPanelInfo *info = FindPanelInfo(quint16(activityID)); info && info->Form)
        return info->Form;
    throw Exception(QStringLiteral("Form not found for Activity #") + QString::number(activityID));
}

// A negative position takes the current page out without showing another, 0 shows the first page,
// and 3 shows Activities[2]. A position beyond the list throws.
void TWizardForm::AdvanceWizardPanel(int position)
{
    if (position < 0) {
        SwitchPage(nullptr, position, nullptr);
        return;
    }
    if (position == 0) {
        CurrentPosition = 0;
        SwitchPage(FirstPage, 0, nullptr);
        // Has to follow SwitchPage, which sets CanFinish itself: nothing can be committed from the
        // first page.
        CanFinish = false;
        SetButtonStatus();
        return;
    }
    TActivity *activity = Activities.at(size_t(position - 1)).get();
    TPanelInfo *info = FindPanelInfo(activity->ActivityID);
    if (!info)
        info = AddPanelInfo(activity->ActivityID);
    if (!activity->Form) {
        // A form made earlier for this ID is used again, even after the activity list has been
        // rebuilt. It is stored only once PreparePanel has succeeded, since a failure there
        // deletes it.
        if (!info->Form) {
            QWidget *created = nullptr;
            WizardGlobal->OnCreateForm(this, activity->ActivityID, created);
            if (!created)
                throw Exception(QStringLiteral("Activity currently unavailable"));
            TovWizardPanel *panel = nullptr;
            PreparePanel(created, panel, true);
            info->Form = created;
            info->Panel = panel;
        }
        activity->Form = info->Form;
        activity->Panel = info->Panel;
    }
    SwitchPage(activity->Form, position, activity);
    // Position and activity move on only after the switch has worked, so an entry handler that
    // throws leaves the wizard on its old position. SwitchPage also needs the old position to tell
    // the direction.
    CurrentActivity = activity;
    CurrentPosition = position;
    SetButtonStatus();
}

// The entry events run while the old page is still in place, so an exception from them stops the
// change before any panel moves. Then the old panel goes home and the new one moves in. Asking for
// the form already shown does nothing.
void TWizardForm::SwitchPage(QWidget *target, int position, TActivity *targetActivity)
{
    if (target && target == CurrentForm)
        return;
    if (target) {
        MovingForwards = position > CurrentPosition;
        Fire(WizardGlobal->OnBeforeChange, this);
        if (CurrentPanel)
            Fire(CurrentPanel->OnExit, CurrentForm);
        TActivity *before = CurrentActivity;
        // Set early so that the entry handlers see the activity they belong to; the catch below
        // puts the old one back.
        CurrentActivity = targetActivity;
        try {
            TPanelInfo *info = targetActivity ? FindPanelInfo(targetActivity->ActivityID) : nullptr;
            if (info) {
                // OnNew precedes OnEntry and runs on the first visit of a pass. The flag is
                // cleared when the list is rebuilt and after a successful commit.
                if (!info->Entered) {
                    if (info->Panel)
                        Fire(info->Panel->OnNew, target);
                    info->Entered = true;
                }
                if (info->Panel)
                    Fire(info->Panel->OnEntry, target);
            }
            if (target == FirstPage)
                Fire(ovWizard::FindWizPanel(target)->OnEntry, target);
        } catch (...) {
            CurrentActivity = before;
            throw;
        }
    }
    if (CurrentPanel) {
        // The combo boxes' selected indexes are recorded before the panel changes parent and put
        // back after it, here and again when the new panel moves in.
        ovWizard::GetControlStates(CurrentPanel);
        FContainerLayout->removeWidget(CurrentPanel);
        CurrentPanel->setParent(CurrentForm);
        ovWizard::SetControlStates();
        CurrentForm = nullptr;
        CurrentPanel = nullptr;
    }
    // Runs between the two pages, when CurrentForm and CurrentPanel are both null, and also when
    // the wizard is just leaving its last page.
    Fire(WizardGlobal->OnAfterChange, this);
    if (!target)
        return;
    // A page can be finished from unless its OnCanFinish says otherwise.
    CanFinish = true;
    CurrentForm = target;
    target->hide();
    CurrentPanel = ovWizard::FindWizPanel(target);
    if (CurrentPanel->OnCanFinish) {
        bool can = true;
        CurrentPanel->OnCanFinish(this, can);
        CanFinish = can;
    }
    ovGlobalForm1->UpdateViaControl(CurrentPanel);
    CurrentPanel->setVisible(true);
    ovWizard::GetControlStates(CurrentPanel);
    CurrentPanel->setParent(Container);
    FContainerLayout->addWidget(CurrentPanel);
    // Qt hides a widget when it gets a new parent, so it must be shown again here.
    CurrentPanel->show();
    ovWizard::SetControlStates();
    try {
        Fire(CurrentPanel->OnActivate, target);
    } catch (...) {
        // A page that cannot prepare its controls still shows.
    }
    Cancel->setText(position > 0 ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    ovGlobalForm1->UpdateViaControl(CurrentPanel);
}

void TWizardForm::RemoveActivitiesFrom(int Index)
{
    // The current page's entry stays: the wizard holds it while the page is shown.
    const int keep = std::max(Index, CurrentPosition);
    while (int(Activities.size()) > keep && keep >= 0)
        Activities.pop_back();
    while (ActivityIDs.size() > keep && keep >= 0)
        ActivityIDs.removeLast();
}

// Keeps Activities and ActivityIDs in step by appending to both. The buttons keep their state
// until SetButtonStatus next runs.
TActivity *TWizardForm::AddActivity(int ActivityID, bool Skip)
{
    Activities.push_back(std::make_unique<TActivity>());
    Activities.back()->ActivityID = quint16(ActivityID);
    Activities.back()->Skip = Skip;
    ActivityIDs << ActivityID;
    return Activities.back().get();
}

TActivity *TWizardForm::InsertActivity(int Index, int ActivityID)
{
    // New entries can't land at or before the current page: at position 2 of five, an Index of 0
    // becomes 2, right after Activities[1]. The inner minimum keeps the lower bound from passing
    // the upper one, which std::clamp requires.
    const int at = std::clamp(Index, std::min(CurrentPosition, int(Activities.size())), int(Activities.size()));
    auto entry = std::make_unique<TActivity>();
    entry->ActivityID = quint16(ActivityID);
    TActivity *added = entry.get();
    Activities.insert(Activities.begin() + at, std::move(entry));
    ActivityIDs.insert(std::min(at, int(ActivityIDs.size())), ActivityID);
    return added;
}

// Removes every later entry with this ID. It walks backwards so that erasing doesn't shift entries
// still to be checked, and stops at index CurrentPosition, which leaves the current page and those
// before it.
void TWizardForm::RemoveActivity(int ActivityID)
{
    for (int i = int(Activities.size()) - 1; i >= CurrentPosition && i >= 0; --i)
        if (Activities[size_t(i)]->ActivityID == ActivityID) {
            Activities.erase(Activities.begin() + i);
            if (i < ActivityIDs.size())
                ActivityIDs.removeAt(i);
        }
}

// Next is open on the first page because the list doesn't exist yet. On a later page it needs an
// enabled activity from the current one on, a page ahead that isn't skipped, and the page's
// consent through OnCanChange. At position 2 of three with Activities[2] skipped, it is off.
void TWizardForm::SetButtonStatus()
{
    bool forwards = true, backwards = true;
    if (CurrentPosition > 0 && CurrentActivity && CurrentActivity->Panel && CurrentActivity->Panel->OnCanChange)
        CurrentActivity->Panel->OnCanChange(CurrentActivity->Form, forwards, backwards);
    const int count = int(Activities.size());
    bool enabledAhead = false, enabledBehind = false, pageAhead = false;
    for (int i = std::max(0, CurrentPosition - 1); i < count; ++i)
        enabledAhead = enabledAhead || Activities[size_t(i)]->Enabled;
    for (int i = 0; i < std::min(CurrentPosition, count); ++i)
        enabledBehind = enabledBehind || Activities[size_t(i)]->Enabled;
    // Next needs a page to go to: one after the current that is not skipped.
    for (int i = CurrentPosition; i < count; ++i)
        pageAhead = pageAhead || !Activities[size_t(i)]->Skip;
    Next->setEnabled(CurrentPosition == 0 || (enabledAhead && CurrentPosition != count && forwards && pageAhead));
    Previous->setEnabled(enabledBehind && backwards);
    Commit->setEnabled(CanFinish);
}

void TWizardForm::NextClick()
{
    // Leaving the first page asks for the activity list afresh, so choices changed there take
    // effect. The entries are new, but forms from an earlier pass are found again through
    // PanelInfos.
    if (CurrentPosition == 0) {
        ActivityIDs.clear();
        WizardGlobal->OnBuildActivityList(this, ActivityIDs);
        if (ActivityIDs.isEmpty())
            throw Exception(QStringLiteral("No pages for this activity"));
        Activities.clear();
        for (int id : ActivityIDs) {
            Activities.push_back(std::make_unique<TActivity>());
            Activities.back()->ActivityID = quint16(id);
        }
        // Lets OnNew run again for pages whose forms are being reused.
        for (auto &info : PanelInfos)
            info->Entered = false;
        AdvanceWizardPanel(1);
        return;
    }
    // Runs before the search for the next page, so changes the handler makes to the list or to
    // Skip count. If it throws, the page stays.
    if (CurrentPanel && CurrentPanel->OnBeforeNext)
        CurrentPanel->OnBeforeNext(CurrentForm);
    // As an index, the current position already names the next entry. At position 1 with
    // Activities[1] skipped, the loop ends at 2 and position 3 shows Activities[2].
    int position = CurrentPosition;
    while (position < int(Activities.size()) && Activities[size_t(position)]->Skip)
        ++position;
    // Every later page skipped: there is nowhere to go.
    if (position >= int(Activities.size())) {
        SetButtonStatus();
        return;
    }
    AdvanceWizardPanel(position + 1);
}

void TWizardForm::PreviousClick()
{
    // Steps back over skipped pages. At position 4 with Activities[2] skipped, the position drops
    // to 3 and the call below shows Activities[1]. If all earlier pages are skipped, it ends at
    // the first page.
    while (CurrentPosition - 2 >= 0 && Activities[size_t(CurrentPosition - 2)]->Skip)
        --CurrentPosition;
    AdvanceWizardPanel(CurrentPosition - 1);
}

// Runs the posting events in rounds: OnBeforePost for all pages, then OnPost, then OnAfterPost,
// taking just those whose form exists. The first exception ends the rounds and is kept until the
// global OnAfterPost has been told the outcome. An exception from the current page's OnExit stops
// the commit before it begins.
void TWizardForm::CommitClick()
{
    if (CurrentPanel)
        Fire(CurrentPanel->OnExit, this);
    InCommit = false;
    TActivity *remembered = CurrentActivity;
    Committed = false;
    TBusyCursor busy;
    std::exception_ptr error;
    bool success = false, closeDBOnError = true, handled = false;
    try {
        Fire(WizardGlobal->OnBeforePost, this);
        for (auto &a : Activities)
            if (a->Form && a->Panel && a->Panel->OnBeforePost) {
                // Handlers see their own activity as the current one; the page really shown is put
                // back before the method goes on.
                CurrentActivity = a.get();
                a->Panel->OnBeforePost(a->Form);
            }
        for (auto &a : Activities)
            if (a->Form && a->Panel && a->Panel->OnPost) {
                CurrentActivity = a.get();
                try {
                    a->Panel->OnPost(a->Form);
                } catch (const Exception &e) {
                    // The page may report its own failure and change closeDBOnError, which is
                    // passed on to the global OnAfterPost. Rethrowing keeps the later pages from
                    // posting.
                    if (a->Panel->OnPostError) {
                        handled = true;
                        a->Panel->OnPostError(a->Form, e, closeDBOnError);
                    }
                    throw;
                }
            }
        handled = false;
        for (auto &a : Activities)
            if (a->Form && a->Panel && a->Panel->OnAfterPost) {
                CurrentActivity = a.get();
                a->Panel->OnAfterPost(a->Form);
            }
        success = true;
    } catch (...) {
        error = std::current_exception();
    }
    try {
        if (QWidget *active = QApplication::activeWindow())
            active->repaint();
        if (WizardGlobal->OnAfterPost)
            WizardGlobal->OnAfterPost(this, success, closeDBOnError);
    } catch (...) {
        busy.Restore();
        CurrentActivity = remembered;
        throw;
    }
    if (success) {
        Committed = true;
        for (auto &info : PanelInfos)
            info->Entered = false;
    }
    // The normal cursor must be back before a message is shown or the wizard moves on.
    busy.Restore();
    CurrentActivity = remembered;
    if (error) {
        try {
            // A database error is shown here unless the page reported it, and the wizard stays
            // open with its entries. Other exceptions leave through the caller.
            std::rethrow_exception(error);
        } catch (const EDatabaseError &e) {
            if (!handled)
                AppHooks::ShowMessage(QStringLiteral("I was unable to save any of the activity information.\r\r") +
                                      QStringLiteral("The error I got was \"") + e.Message() + QLatin1Char('"'));
            return;
        }
    }
    // Tells CancelClick that the entries are saved, so it closes without asking OnCloseQuery.
    InCommit = true;
    try {
        if (!MultiPass)
            CancelClick();
        else if (Committed)
            AdvanceWizardPanel(0);
    } catch (...) {
        InCommit = false;
        throw;
    }
    InCommit = false;
}

// Also closes the wizard after a commit. A refusal from OnCloseQuery leaves everything open.
// OnCancel goes to the pages in the list that have a panel; ShowWizard notifies the first page
// later.
void TWizardForm::CancelClick()
{
    if (!InCommit && OnCloseQuery) {
        if (!OnCloseQuery())
            return;
        // The answer saved the entries, and the commit closed the wizard.
        if (FCancelled)
            return;
    }
    for (auto &a : Activities)
        if (a->Form && a->Panel)
            Fire(a->Panel->OnCancel, a->Form);
    FCancelled = true;
    done(QDialog::Rejected);
}

// Qt comes here for Escape and for the window's close button. FCancelled marks that CancelClick
// has already run, so its handlers aren't called a second time.
void TWizardForm::reject()
{
    if (FCancelled) {
        QDialog::reject();
        return;
    }
    // Closing without a modal result runs Cancel; a page that refuses keeps the window open.
    Guarded([this] { CancelClick(); });
}

void TWizardForm::HelpClick()
{
    // The help topic is a dynamic property of the window; if it isn't set, the number is 0.
    AppHooks::Hooks().ShowHelp(this, property("HelpContext").toInt());
}

void TWizardForm::UserButtonClick()
{
    Fire(WizardGlobal->OnUserButtonClick, UserButton);
}

// Prepares a page without showing it. With Form and Panel set, CommitClick includes it in the
// posting rounds although the user never visited it.
void TWizardForm::CreateActivityFormForActivityID(int activityID)
{
    // Activity IDs are stored in 16 bits, so the argument is narrowed before it is compared.
    const quint16 id = quint16(activityID);
    TActivity *activity = nullptr;
    for (auto &a : Activities)
        if (a->ActivityID == id) {
            activity = a.get();
            break;
        }
    // An activity not in the list has no page to prepare.
    if (!activity)
        return;
    if (!activity->Form) {
        QWidget *created = nullptr;
        WizardGlobal->OnCreateForm(this, activity->ActivityID, created);
        activity->Form = created;
    }
    if (!activity->Form)
        throw Exception(QStringLiteral("Activity currently unavailable"));
    TovWizardPanel *panel = nullptr;
    PreparePanel(activity->Form, panel, true);
    activity->Panel = panel;
    TPanelInfo *info = FindPanelInfo(id);
    if (!info)
        info = AddPanelInfo(id);
    info->Form = activity->Form;
    PreparePanel(info->Form, panel, false);
    info->Panel = panel;
    // Marking the page as entered keeps SwitchPage from running OnNew again, which could overwrite
    // what has been filled in here.
    if (!info->Entered) {
        Fire(panel->OnNew, info->Form);
        info->Entered = true;
    }
}

// Returns true only when a key has pressed its button. With that button disabled the key is not
// used up and goes on to the focused control.
bool TWizardForm::FormKeyUp(int key)
{
    if (key == Qt::Key_F10 && Commit->isEnabled())
        CommitClick();
    else if (key == Qt::Key_F5 && Previous->isEnabled())
        PreviousClick();
    else if (key == Qt::Key_F8 && Next->isEnabled())
        NextClick();
    else
        return false;
    return true;
}

// The filter sits on the application, so it sees events for other windows too and must pick out
// its own; a message box over the wizard doesn't react to these keys. Auto-repeated releases are
// ignored, or holding F8 would run through several pages.
bool TWizardForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && isVisible()) {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (w && w->window() == this && !key->isAutoRepeat()) {
            // Stays false if the step throws, and the event then takes its normal path.
            bool used = false;
            Guarded([&] { used = FormKeyUp(key->key()); });
            if (used)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
