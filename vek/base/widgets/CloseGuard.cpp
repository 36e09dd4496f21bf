#include "vek/base/widgets/CloseGuard.h"

#include "lib/ovcont/ovWizard.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace CloseGuard {

namespace {

const char *const NotInputProperty = "vekNotInput";
// The result of the dialogs' Cancel (the platform's mrCancel).
constexpr int CancelResult = 2;

class THolder : public QObject {
public:
    THolder(QWidget *Window, TGuard G) : QObject(Window), Guard(std::move(G))
    {
        setObjectName(QStringLiteral("vekCloseGuard"));
    }
    TGuard Guard;
    bool Typed = false;
    bool Asking = false;
};

THolder *HolderOf(const QWidget *Window)
{
    if (!Window)
        return nullptr;
    for (QObject *child : Window->children())
        if (child->objectName() == QLatin1String("vekCloseGuard"))
            if (auto *holder = dynamic_cast<THolder *>(child))
                return holder;
    return nullptr;
}

// The guarded window a widget lies in: its own window, or a docked view between them.
THolder *GuardAbove(QWidget *Widget)
{
    for (QWidget *w = Widget; w; w = w->parentWidget())
        if (THolder *holder = HolderOf(w))
            return holder;
    return nullptr;
}

// A key that types into a box: a character, or one that rubs characters out.
bool Types(QObject *Watched, QKeyEvent *Key)
{
    const bool editing = (!Key->text().isEmpty() && Key->text().at(0).isPrint() &&
                          !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) ||
                         Key->key() == Qt::Key_Backspace || Key->key() == Qt::Key_Delete;
    if (!editing)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(Watched))
        return !line->isReadOnly() && line->isEnabled();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(Watched))
        return !spin->isReadOnly() && spin->isEnabled();
    if (auto *text = qobject_cast<QTextEdit *>(Watched))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(Watched))
        return !plain->isReadOnly();
    if (auto *combo = qobject_cast<QComboBox *>(Watched))
        return combo->isEditable();
    return false;
}

// ---- Dialogs no one guarded: the rule every dialog of the program gets.

// What a box holds as a person sees it.
QString BoxValue(const QWidget *Box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(Box))
        return line->text();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(Box))
        return spin->text();
    if (auto *text = qobject_cast<const QTextEdit *>(Box))
        return text->toPlainText();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(Box))
        return plain->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(Box))
        return combo->currentText();
    return {};
}

// The boxes of a dialog typed into since it was shown, each with what it held before its first key.
class TTypedInput : public QObject {
public:
    explicit TTypedInput(QDialog *Dialog) : QObject(Dialog) { setObjectName(QStringLiteral("vekTypedInput")); }
    QList<QPair<QPointer<QWidget>, QString>> Boxes;
    bool Asking = false;
    // The questions put before the person's last key or click in the dialog.
    int QuestionsAtGesture = 0;
};

TTypedInput *TypedInputOf(const QWidget *Dialog, bool Make = false)
{
    if (!Dialog)
        return nullptr;
    for (QObject *child : Dialog->children())
        if (child->objectName() == QLatin1String("vekTypedInput"))
            if (auto *typed = dynamic_cast<TTypedInput *>(child))
                return typed;
    auto *dialog = qobject_cast<QDialog *>(const_cast<QWidget *>(Dialog));
    return Make && dialog ? new TTypedInput(dialog) : nullptr;
}

// The program's own dialogs that take input: not Qt's, nor a message, an error trap, a prompt for one value, a
// picker of a list or a date, a progress window, a calculator or a browse view; a wizard is guarded as it is shown.
bool TakesInput(const QDialog *Dialog)
{
    const char *name = Dialog->metaObject()->className();
    if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z')
        return false;
    for (const char *picker : {"TWizardForm", "TfmVekMessage", "TErrorTrapForm", "TInputForm", "TListBoxForm",
                               "TPickDateTimeForm", "TovProgressWindow", "TovCalender", "TCalculator",
                               "TCalculatorTicker", "TBrowseViewForm"})
        if (Dialog->inherits(picker))
            return false;
    return !HolderOf(Dialog);
}

// A box whose text only finds or filters (a search box) holds nothing to save.
bool OnlyFinds(const QWidget *Box)
{
    for (const QWidget *w = Box; w; w = w->parentWidget()) {
        if (w->property(NotInputProperty).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The dialog's own OK, shown.
QAbstractButton *OKButton(QDialog *Dialog)
{
    for (QAbstractButton *button : Dialog->findChildren<QAbstractButton *>()) {
        if (button->window() != Dialog || !button->isVisible())
            continue;
        if (auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget())) {
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return button;
            continue;
        }
        // Only an OK closes the dialog as it saves; a Save of its own leaves it open to go on.
        if (qobject_cast<QPushButton *>(button) &&
            button->text().remove(u'&').trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

// Whether a box of the dialog holds other than it held before a person typed into it (a grid's cell editor that
// has gone handed what was typed to its grid, whose rows keep their own rule).
bool HoldsTypedInput(const QDialog *Dialog)
{
    const TTypedInput *typed = TypedInputOf(Dialog);
    if (!typed)
        return false;
    for (const auto &[box, before] : typed->Boxes)
        if (box && BoxValue(box) != before)
            return true;
    return false;
}

// The dialog's typed input forgotten: it is saved, or thrown away.
void ForgetTypedInput(QDialog *Dialog)
{
    if (TTypedInput *typed = TypedInputOf(Dialog))
        typed->Boxes.clear();
}

// Records the box a key is about to type into, with what it holds before it.
void NoteTyping(QWidget *Box)
{
    auto *dialog = qobject_cast<QDialog *>(Box->window());
    if (!dialog || !TakesInput(dialog) || OnlyFinds(Box))
        return;
    TTypedInput *typed = TypedInputOf(dialog, true);
    typed->QuestionsAtGesture = VekMessage::QuestionsAsked();
    for (const auto &entry : typed->Boxes)
        if (entry.first == Box)
            return;
    typed->Boxes.append({QPointer<QWidget>(Box), BoxValue(Box)});
}

// A person's key or click in a dialog holding typed input: the questions put since are the dialog's own answer to
// it (a dialog that asks itself before it closes is not asked again).
void NoteGesture(QWidget *Widget)
{
    if (TTypedInput *typed = TypedInputOf(Widget->window()))
        typed->QuestionsAtGesture = VekMessage::QuestionsAsked();
}

// A dialog of the program closing without its OK while it holds typed input asks first: Yes runs its own OK (the
// dialog stays when its OK refuses), No throws the input away, Cancel stays. True when it may close. InDone: the
// dialog is closing itself (Esc, its Cancel, its code): it stays until that is over, its signals of the close held
// back, and then its OK runs.
bool DialogMayClose(QDialog *Dialog, bool InDone)
{
    TTypedInput *typed = TypedInputOf(Dialog);
    if (!typed || typed->Asking || typed->QuestionsAtGesture != VekMessage::QuestionsAsked() || !TakesInput(Dialog) ||
        !OKButton(Dialog) || !HoldsTypedInput(Dialog))
        return true;
    const QPointer<QDialog> dialog(Dialog);
    typed->Asking = true;
    const QString title = Dialog->windowTitle();
    const int answer = VekMessage::AskYesNoCancel(
        title, QStringLiteral("Confirmation"), QStringLiteral("Do you wish to save the changes made in %1?").arg(title),
        VekMessage::mkQuestion, VekMessage::taCenter);
    if (!dialog)
        return true;
    if ((typed = TypedInputOf(dialog))) {
        typed->Asking = false;
        typed->QuestionsAtGesture = VekMessage::QuestionsAsked();
    }
    if (answer == VekMessage::mrNo) {
        ForgetTypedInput(dialog);
        return true;
    }
    QPointer<QAbstractButton> ok = answer == VekMessage::mrYes ? OKButton(dialog) : nullptr;
    if (InDone) {
        // The close refused, the rest of it (its rejected and finished) is not told; then OK, as a person clicks it.
        const bool blocked = dialog->blockSignals(true);
        QTimer::singleShot(0, dialog, [dialog, blocked] { dialog->blockSignals(blocked); });
        if (ok && ok->isEnabled())
            QTimer::singleShot(0, ok, [ok] {
                if (ok && ok->isVisible() && ok->isEnabled())
                    ok->click();
            });
        return false;
    }
    if (!ok || !ok->isEnabled())
        return false;
    if ((typed = TypedInputOf(dialog)))
        typed->Asking = true;
    ok->click();
    if (dialog && (typed = TypedInputOf(dialog)))
        typed->Asking = false;
    return !dialog || !dialog->isVisible();
}

// Every wizard asks as it is shown: Yes finishes it, saving its entries.
void GuardWizard(TWizardForm *Wizard)
{
    if (HolderOf(Wizard))
        return;
    const QPointer<TWizardForm> wizard(Wizard);
    TGuard guard;
    guard.Save = [wizard] {
        if (!wizard)
            return true;
        try {
            wizard->CommitClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TWizardForm.CommitClick()"));
            return false;
        }
        return wizard->Committed;
    };
    guard.Question = QStringLiteral("Do you wish to save the entries made in this wizard?");
    Guard(Wizard, std::move(guard));
    Wizard->OnCloseQuery = [wizard] { return !wizard || MayClose(wizard); };
}

class TCloseQuestion : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        try {
            return Filter(Watched, Event);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CloseGuard.MayClose()"));
            return false;
        }
    }

private:
    static bool Filter(QObject *Watched, QEvent *Event)
    {
        switch (Event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(Event);
            auto *widget = qobject_cast<QWidget *>(Watched);
            if (!widget)
                return false;
            NoteGesture(widget);
            if (Types(Watched, key)) {
                if (THolder *holder = GuardAbove(widget))
                    holder->Typed = true;
                else
                    NoteTyping(widget);
                return false;
            }
            // Esc that reached a guarded dialog itself (no box used it), other than a wizard, which asks in Cancel.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                qobject_cast<QDialog *>(widget) && !qobject_cast<TWizardForm *>(widget) && HolderOf(widget) &&
                !MayClose(widget)) {
                key->accept();
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
            if (auto *widget = qobject_cast<QWidget *>(Watched))
                NoteGesture(widget);
            return false;
        case QEvent::Close: {
            auto *widget = qobject_cast<QWidget *>(Watched);
            if (!widget || !widget->isWindow() || qobject_cast<TWizardForm *>(widget) || !widget->isVisible())
                return false;
            if (!HolderOf(widget)) {
                // A dialog no one guarded: the close box, or its own code closing it without its OK (Esc, a
                // reject, its Cancel or Close); a dialog closing with another result chose that result.
                auto *dialog = qobject_cast<QDialog *>(widget);
                if (!dialog || (!Event->spontaneous() && dialog->result() != QDialog::Rejected &&
                                dialog->result() != CancelResult))
                    return false;
                if (DialogMayClose(dialog, !Event->spontaneous()))
                    return false;
                Event->ignore();
                return true;
            }
            if (MayClose(widget))
                return false;
            Event->ignore();
            return true;
        }
        case QEvent::Show:
            if (auto *wizard = qobject_cast<TWizardForm *>(Watched))
                GuardWizard(wizard);
            // A dialog shown again starts with nothing typed.
            else if (auto *dialog = qobject_cast<QDialog *>(Watched); dialog && !Event->spontaneous())
                ForgetTypedInput(dialog);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void Guard(QWidget *Window, TGuard G)
{
    Install();
    if (THolder *old = HolderOf(Window)) {
        old->Guard = std::move(G);
        return;
    }
    new THolder(Window, std::move(G));
}

bool HoldsUnsavedInput(const QWidget *Window)
{
    THolder *holder = HolderOf(Window);
    if (!holder)
        return false;
    return holder->Guard.Unsaved ? holder->Guard.Unsaved() : holder->Typed;
}

void MarkSaved(QWidget *Window)
{
    if (THolder *holder = HolderOf(Window))
        holder->Typed = false;
}

bool MayClose(QWidget *Window)
{
    THolder *holder = HolderOf(Window);
    if (!holder || holder->Asking || !HoldsUnsavedInput(Window))
        return true;
    holder->Asking = true;
    const QPointer<QWidget> window(Window);
    const QString title = Window->windowTitle().isEmpty() ? Window->window()->windowTitle() : Window->windowTitle();
    const QString question = holder->Guard.Question.isEmpty()
                                 ? QStringLiteral("Do you wish to save the changes made in %1?").arg(title)
                                 : holder->Guard.Question;
    const int answer = VekMessage::AskYesNoCancel(title, QStringLiteral("Confirmation"), question,
                                                  VekMessage::mkQuestion, VekMessage::taCenter);
    if (!window)
        return true;
    holder = HolderOf(window);
    bool may = answer != VekMessage::mrCancel;
    if (holder && answer == VekMessage::mrYes) {
        may = !holder->Guard.Save || holder->Guard.Save();
        if (may && window && (holder = HolderOf(window)))
            holder->Typed = false;
    } else if (holder && answer == VekMessage::mrNo) {
        if (holder->Guard.Discard)
            holder->Guard.Discard();
        if (window && (holder = HolderOf(window)))
            holder->Typed = false;
    }
    if (window && (holder = HolderOf(window)))
        holder->Asking = false;
    return may;
}

QList<QWidget *> UnsavedWindows()
{
    QList<QWidget *> list;
    for (QWidget *top : QApplication::allWidgets())
        if (top->isVisible() && HolderOf(top) && HoldsUnsavedInput(top))
            list << top;
    return list;
}

void NotInput(QWidget *Box)
{
    Box->setProperty(NotInputProperty, true);
}

void Install()
{
    static QPointer<TCloseQuestion> installed;
    if (!qApp || installed)
        return;
    installed = new TCloseQuestion(qApp);
    qApp->installEventFilter(installed);
}

} // namespace CloseGuard
