/*
 * Swaps forms' activation handlers during a replay. Each handler lives in a hook object, a child
 * of its form and an event filter on it, found again by object name, while the replay's state is
 * one static shared by all callers.
 */
#include "vek/base/widgets/FavouriteReplay.h"

#include <QEvent>

namespace FavouriteReplay {

namespace {

class TActivateHook : public QObject {
public:
    explicit TActivateHook(QWidget *Form) : QObject(Form) { setObjectName(QStringLiteral("OnActivateHook")); }
    TActivateHandler Handler;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::WindowActivate && Handler)
            Handler(static_cast<QWidget *>(Watched));
        return false;
    }
};

TActivateHook *HookOf(QWidget *Form, bool Make)
{
    auto *hook = Form->findChild<TActivateHook *>(QStringLiteral("OnActivateHook"), Qt::FindDirectChildrenOnly);
    if (!hook && Make) {
        hook = new TActivateHook(Form);
        Form->installEventFilter(hook);
    }
    return hook;
}

} // namespace

TState &State()
{
    static TState state;
    return state;
}

// An empty handler creates no hook; it only empties one already there, which then ignores
// activations.
void SetOnActivate(QWidget *Form, TActivateHandler Handler)
{
    if (TActivateHook *hook = HookOf(Form, bool(Handler)))
        hook->Handler = std::move(Handler);
}

TActivateHandler OnActivate(QWidget *Form)
{
    TActivateHook *hook = HookOf(Form, false);
    return hook ? hook->Handler : TActivateHandler();
}

void TakeOverActivation(QWidget *Form)
{
    TState &s = State();
    if (!s.FavouriteRunning || !s.FavouritesWindow || !Form || Form == s.FavouritesWindow)
        return;
    // The old handler must be read before the next line overwrites it in the hook.
    s.SavedActivateHandler = OnActivate(Form);
    SetOnActivate(Form, s.FavouritesActivateHandler);
}

} // namespace FavouriteReplay
