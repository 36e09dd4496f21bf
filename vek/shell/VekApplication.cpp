#include "vek/shell/VekApplication.h"

#include "vek/base/Errors.h"
#include "vek/shell/FileDialogLook.h"
#include "vek/shell/ReadOnlyLook.h"
#include "vek/shell/ToolWindowEsc.h"

#include "lib/ovutil/MessageHooks.h"
#include "platform/db/Engine.h"

TVekApplication::TVekApplication(int &Argc, char **Argv) : QApplication(Argc, Argv)
{
    installEventFilter(new TReadOnlyLook(this));
    installEventFilter(new TToolWindowEsc(this));
    installEventFilter(new TFileDialogLook(this));
}

QString TVekApplication::RoutineName(const QObject *Receiver)
{
    QString name = QStringLiteral("Application.Notify()");
    if (!Receiver)
        return name;
    name += QStringLiteral(" ") + QString::fromLatin1(Receiver->metaObject()->className());
    if (!Receiver->objectName().isEmpty())
        name += QStringLiteral(" ") + Receiver->objectName();
    return name;
}

namespace {

// The transactions open and the errors trapped as an event begins.
struct TOpenWork {
    quint64 Traps = Errors::TrapsShown();
    int Transactions = TEngine::Running() ? TEngine::Instance().OpenTransactionCount() : 0;
};

// An error that reached the trap while the event was handled may have ended work that had opened a transaction
// (an exception past its rollback, a failure answered Ignore whose code then went on without one): what that
// work opened and left open is rolled back, or every later write would join it and nothing would ever be
// committed. Transactions open before the event belong to work still running (a modal window's caller) and stay.
void EndLeftWork(const TOpenWork &Before)
{
    if (Errors::TrapsShown() == Before.Traps || !TEngine::Running())
        return;
    try {
        TEngine &engine = TEngine::Instance();
        if (engine.OpenTransactionCount() > Before.Transactions)
            engine.AbandonTransactionsAbove(Before.Transactions);
    } catch (...) {
        qWarning("%s", qUtf8Printable(MessageHooks::ExceptionMessage(std::current_exception())));
    }
}

} // namespace

bool TVekApplication::notify(QObject *Receiver, QEvent *Event)
{
    const TOpenWork before;
    bool handled = false;
    try {
        handled = QApplication::notify(Receiver, Event);
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        // A silent abort has done its work once it unwound the handler; Abort in the trap only ends this event.
        if (!MessageHooks::IsAbort(e)) {
            try {
                Errors::ShowErrorTrapForm(e, RoutineName(Receiver), nullptr);
            } catch (...) {
            }
        }
    }
    EndLeftWork(before);
    return handled;
}
