#include "vek/shell/VekApplication.h"

#include "vek/base/Errors.h"
#include "vek/shell/ReadOnlyLook.h"

#include "lib/ovutil/MessageHooks.h"

TVekApplication::TVekApplication(int &Argc, char **Argv) : QApplication(Argc, Argv)
{
    installEventFilter(new TReadOnlyLook(this));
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

bool TVekApplication::notify(QObject *Receiver, QEvent *Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        // A silent abort has done its work once it unwound the handler; Abort in the trap only ends this event.
        if (!MessageHooks::IsAbort(e)) {
            try {
                Errors::ShowErrorTrapForm(e, RoutineName(Receiver), nullptr);
            } catch (...) {
            }
        }
        return false;
    }
}
