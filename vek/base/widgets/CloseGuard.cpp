#include "vek/base/widgets/CloseGuard.h"

#include "lib/ovcont/ovWizard.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace CloseGuard {

namespace {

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
            if (Types(Watched, key)) {
                if (THolder *holder = GuardAbove(widget))
                    holder->Typed = true;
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
        case QEvent::Close: {
            auto *widget = qobject_cast<QWidget *>(Watched);
            if (!widget || !widget->isWindow() || qobject_cast<TWizardForm *>(widget) || !HolderOf(widget) ||
                !widget->isVisible())
                return false;
            if (MayClose(widget))
                return false;
            Event->ignore();
            return true;
        }
        case QEvent::Show:
            if (auto *wizard = qobject_cast<TWizardForm *>(Watched))
                GuardWizard(wizard);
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

void Install()
{
    static QPointer<TCloseQuestion> installed;
    if (!qApp || installed)
        return;
    installed = new TCloseQuestion(qApp);
    qApp->installEventFilter(installed);
}

} // namespace CloseGuard
