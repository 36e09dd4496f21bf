/*
 * Sends messages and questions to the installed hooks, or to g_plainHooks while g_hooks is null.
 * Since g_hooks only points to the caller's object, that object must outlive its use here or be
 * taken out with SetHooks(nullptr). The exception helpers rethrow the stored exception, as its
 * type can only be told by catching it.
 */
#include "lib/ovutil/MessageHooks.h"

#include "platform/rtl/SysUtils.h"

#include <QtGlobal>

namespace {
TMessageHooks g_plainHooks;
TMessageHooks *g_hooks = nullptr;
} // namespace

void TMessageHooks::ShowMessage(TMessageKind, const QString &caption, const QString &text)
{
    qWarning("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
}

int TMessageHooks::Ask(TMessageKind, const QString &caption, const QString &text, int buttons, int defaultButton, int)
{
    qWarning("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
    // The order matters when several are offered: Yes, No and Cancel together give Cancel.
    if (buttons & mbAbort)
        return mbAbort;
    if (buttons & mbCancel)
        return mbCancel;
    if (buttons & mbNo)
        return mbNo;
    return defaultButton;
}

namespace MessageHooks {

TMessageHooks &Hooks()
{
    return g_hooks ? *g_hooks : g_plainHooks;
}

void SetHooks(TMessageHooks *hooks)
{
    g_hooks = hooks;
}

QString ExceptionMessage(std::exception_ptr e)
{
    try {
        // rethrow_exception must not be given a null pointer; a null e gives an empty string.
        if (e)
            std::rethrow_exception(e);
    } catch (const Exception &x) {
        return x.Message();
    } catch (const std::exception &x) {
        return QString::fromLocal8Bit(x.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
    return QString();
}

namespace {

// True when e holds an exception of class T.
template <class T>
bool Holds(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const T &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

bool IsAbort(std::exception_ptr e)
{
    return Holds<EAbort>(e);
}

bool IsNotice(std::exception_ptr e)
{
    return Holds<ENotice>(e);
}

} // namespace MessageHooks
