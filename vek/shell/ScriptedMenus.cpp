#include "vek/shell/ScriptedMenus.h"

#include "vek/db/widgets/DiaryViews.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QWidgetAction>

#include <functional>
#include <memory>

// The window system's path for a key: a shortcut (a menu item's, a button's) takes it first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace ScriptedMenus {
namespace {

QString Named(const QObject *Object)
{
    if (!Object)
        return QStringLiteral("nothing");
    return Object->objectName().isEmpty() ? QString::fromLatin1(Object->metaObject()->className())
                                          : Object->objectName();
}

QString Plain(QString Text)
{
    return Text.remove(QLatin1Char('&')).trimmed();
}

QString ItemName(const QAction *Action)
{
    return Action->objectName().isEmpty() ? Plain(Action->text()) : Action->objectName();
}

QString MenuName(const QMenu *Menu)
{
    if (!Menu->title().isEmpty())
        return Plain(Menu->title());
    return Menu->objectName().isEmpty() ? QStringLiteral("its menu") : Menu->objectName();
}

// Lets events run until Done holds or Ms have passed; whether it holds.
bool WaitFor(const std::function<bool()> &Done, int Ms = 1000)
{
    QDeadlineTimer deadline(Ms);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// The focus a press gives, as the window system's press does: to the first widget from the one under the pointer
// up to its window that takes the focus by a click.
void GiveClickFocus(QWidget *Target)
{
    for (QWidget *w = Target; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            if (!w->hasFocus())
                w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
    }
}

// A move, a press and a release of Button at Point of Widget, delivered to the innermost widget there.
void SendClick(QWidget *Widget, QPoint Point, Qt::MouseButton Button)
{
    QWidget *inner = Widget->childAt(Point);
    const QPointer<QWidget> target(inner ? inner : Widget);
    const QPointF global(Widget->mapToGlobal(Point));
    const QPointF local(target->mapFromGlobal(global.toPoint()));
    static quint64 clock = 100000;
    const auto send = [&](QEvent::Type Type, Qt::MouseButton Which, Qt::MouseButtons Buttons) {
        if (!target)
            return;
        QMouseEvent event(Type, local, global, Which, Buttons, Qt::NoModifier);
        event.setTimestamp(clock += 10);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    if (target && !(target->window()->windowType() == Qt::Popup))
        GiveClickFocus(target);
    send(QEvent::MouseButtonPress, Button, Button);
    send(QEvent::MouseButtonRelease, Button, Qt::NoButton);
    // The next click is never taken for the second of a double click.
    clock += 100000;
}

void Key(QWidget *Target, int Code)
{
    QKeyEvent press(QEvent::KeyPress, Code, Qt::NoModifier);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Code, Qt::NoModifier);
    QApplication::sendEvent(Target, &release);
}

// Closes what is left open after a step that could not be done, as a person's Esc does.
void CloseMenus()
{
    for (int i = 0; i < 10; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        Key(popup, Qt::Key_Escape);
        QApplication::processEvents();
        if (QApplication::activePopupWidget() == popup)
            popup->hide();
    }
}

// Why Widget's window is out of a person's reach while a dialog is open: it is neither that dialog nor a window
// the dialog opened; empty when it is not.
QString BehindDialog(QWidget *Widget)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return QString();
    for (QWidget *window = Widget->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        if (window == modal)
            return QString();
    return Named(Widget) + QStringLiteral(" is behind the open dialog ") + Named(modal);
}

// Why the pointer cannot reach Point of Widget: hidden, disabled, behind an open dialog, outside its window's shown
// part or under another widget of its window; empty when it can.
QString Unreachable(QWidget *Widget, QPoint Point)
{
    if (!Widget->isVisible())
        return Named(Widget) + QStringLiteral(" is hidden");
    if (!Widget->isEnabled())
        return Named(Widget) + QStringLiteral(" is disabled");
    if (QString why = BehindDialog(Widget); !why.isEmpty())
        return why;
    QPoint point = Point;
    for (QWidget *w = Widget;; w = w->parentWidget()) {
        if (!w->rect().contains(point))
            return Named(Widget) + QStringLiteral(" is out of view");
        if (w->isWindow())
            break;
        point = w->mapToParent(point);
    }
    QWidget *at = Widget->window()->childAt(point);
    if (Widget != Widget->window() && at != Widget && !Widget->isAncestorOf(at))
        return Named(Widget) + QStringLiteral(" is covered by ") + Named(at);
    return QString();
}

// A left click at Point of Widget, where the pointer reaches it.
QString Click(QWidget *Widget, QPoint Point, Qt::MouseButton Button = Qt::LeftButton)
{
    if (QString why = Unreachable(Widget, Point); !why.isEmpty())
        return why;
    SendClick(Widget, Point, Button);
    QApplication::processEvents();
    return QString();
}

// Clicks Action where the open Menu shows it, the menu scrolled to it by the wheel first where it is long.
QString ClickMenuItem(QMenu *Menu, QAction *Action)
{
    const QString name = ItemName(Action);
    if (!Menu->isVisible())
        return MenuName(Menu) + QStringLiteral(" is not open");
    if (!Action->isVisible())
        return name + QStringLiteral(" is hidden in ") + MenuName(Menu);
    if (!Action->isEnabled())
        return name + QStringLiteral(" is disabled in ") + MenuName(Menu);
    const int scroller = Menu->style()->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, Menu);
    const QRect shown =
        Menu->sizeHint().height() > Menu->height() ? Menu->rect().adjusted(0, scroller, 0, -scroller) : Menu->rect();
    for (int notch = 0; notch < 200; ++notch) {
        const QRect item = Menu->actionGeometry(Action);
        if (item.isEmpty())
            return name + QStringLiteral(" is not shown in ") + MenuName(Menu);
        if (shown.contains(item.center()))
            break;
        const int before = Menu->actionGeometry(Action).top();
        const QPoint at = Menu->rect().center();
        QWheelEvent wheel(QPointF(at), QPointF(Menu->mapToGlobal(at)), QPoint(),
                          QPoint(0, item.center().y() < shown.top() ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Menu, &wheel);
        QApplication::processEvents();
        if (Menu->actionGeometry(Action).top() == before)
            return name + QStringLiteral(" is out of view in ") + MenuName(Menu);
    }
    SendClick(Menu, Menu->actionGeometry(Action).center(), Qt::LeftButton);
    QApplication::processEvents();
    return QString();
}

// Where a person clicks a button to open its menu: a tool button that runs its own command when clicked keeps
// its menu behind the arrow at its side.
QPoint MenuArrow(QWidget *Button)
{
    auto *tool = qobject_cast<QToolButton *>(Button);
    if (!tool || tool->popupMode() != QToolButton::MenuButtonPopup)
        return Button->rect().center();
    QStyleOptionToolButton option;
    option.initFrom(tool);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    option.toolButtonStyle = tool->toolButtonStyle();
    option.text = tool->text();
    option.icon = tool->icon();
    option.iconSize = tool->iconSize();
    return tool->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, tool).center();
}

// The windows whose buttons may open a menu of Form: its own, and the main window's docked screen and its form.
QList<QWidget *> OpenerWindows(QWidget *Form)
{
    QList<QWidget *> windows{Form->window()};
    if (QWidget *panel = Global::MainPanel(); panel && !windows.contains(panel->window()))
        windows << panel->window();
    if (QWidget *home = Global::MainPanelHome(); home && !windows.contains(home->window()))
        windows << home->window();
    return windows;
}

// What a person clicks to open Menu: the shown button that carries it, or for a menu a widget pops up by its own
// code, the shown button that names it ("pmTools" is "btnTools"'s, "ToolsMenu" is "Tools"'s, "popmShowAnimals" is
// "Show Animals"'s), or the widget whose context menu it is (the right button: "TestsMenu" is "TestsGrid"'s).
QWidget *MenuOpener(QWidget *Form, QMenu *Menu, bool &RightButton)
{
    RightButton = false;
    const QList<QWidget *> windows = OpenerWindows(Form);
    for (QWidget *window : windows)
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisible())
                continue;
            auto *push = qobject_cast<QPushButton *>(button);
            auto *tool = qobject_cast<QToolButton *>(button);
            if ((push && push->menu() == Menu) || (tool && tool->menu() == Menu) ||
                (tool && tool->defaultAction() && tool->defaultAction()->menu() == Menu) ||
                button->property("popupMenu").value<QObject *>() == Menu)
                return button;
        }
    static const QRegularExpression suffix(QStringLiteral("(Menu|Popup|PopupMenu)\\d*$"));
    static const QRegularExpression prefix(QStringLiteral("^(popm|pm|popup|mnu)(?=[A-Z])"));
    static const QRegularExpression buttonPrefix(QStringLiteral("^(btn|bt|sb|tb|cmd)(?=[A-Z])"));
    const QString owner = QString(Menu->objectName()).remove(suffix).remove(prefix);
    if (owner.isEmpty())
        return nullptr;
    const auto named = [&](QAbstractButton *Button) {
        // Its caption without blanks ("Show Animals" opens "popmShowAnimals").
        const QString caption = Plain(Button->text()).remove(QStringLiteral("...")).remove(QLatin1Char(' '));
        return Button->objectName().compare(owner, Qt::CaseInsensitive) == 0 ||
               QString(Button->objectName()).remove(buttonPrefix).compare(owner, Qt::CaseInsensitive) == 0 ||
               caption.compare(owner, Qt::CaseInsensitive) == 0;
    };
    for (QWidget *window : windows)
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            if (button->isVisible() && named(button))
                return button;
    // A button that opens one of several menus by the screen's mode ("btnReports" opens "BudgetReports" too).
    for (QWidget *window : windows)
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            if (const QString stem = QString(button->objectName()).remove(buttonPrefix);
                button->isVisible() && stem.size() >= 4 && owner.endsWith(stem, Qt::CaseInsensitive))
                return button;
    for (QWidget *window : windows)
        for (QWidget *widget : window->findChildren<QWidget *>())
            if (widget->isVisible() && widget->contextMenuPolicy() == Qt::CustomContextMenu &&
                widget->objectName().startsWith(owner, Qt::CaseInsensitive)) {
                RightButton = true;
                return widget;
            }
    return nullptr;
}

// Opens a menu from Opener (a click, or the right button and the context menu request the window system sends
// with it), then runs Then on the menu Shown finds open. A menu a button opens may run in a loop of its own until
// it closes, so Then is served from within it.
QString OpenFromThen(QWidget *Opener, bool RightButton, const std::function<QMenu *()> &Shown,
                     const std::function<QString(QMenu *)> &Then, const QPoint *Pixel = nullptr)
{
    auto *view = qobject_cast<QAbstractItemView *>(Opener);
    auto *area = qobject_cast<QAbstractScrollArea *>(Opener);
    QWidget *surface = RightButton && area && !Pixel ? area->viewport() : Opener;
    QPoint at = Pixel ? *Pixel : RightButton ? surface->rect().center() : MenuArrow(Opener);
    // The right button goes on the row the user chose, which it keeps.
    if (RightButton && !Pixel && view && view->currentIndex().isValid() &&
        surface->rect().contains(view->visualRect(view->currentIndex()).center()))
        at = view->visualRect(view->currentIndex()).center();
    if (QString why = Unreachable(surface, at); !why.isEmpty())
        return why;
    struct TServe {
        bool Ran = false;
        QString Why;
    };
    const auto serve = std::make_shared<TServe>();
    QTimer::singleShot(0, qApp, [serve, Shown, Then, name = Named(Opener)] {
        QMenu *menu = nullptr;
        if (!WaitFor([&] { return (menu = Shown()) != nullptr; }))
            serve->Why = name + QStringLiteral(" opens no menu");
        else
            serve->Why = Then(menu);
        if (!serve->Why.isEmpty())
            CloseMenus();
        serve->Ran = true;
    });
    SendClick(surface, at, RightButton ? Qt::RightButton : Qt::LeftButton);
    if (RightButton) {
        QWidget *inner = surface->childAt(at);
        QWidget *target = inner ? inner : surface;
        QContextMenuEvent request(QContextMenuEvent::Mouse, target->mapFrom(surface, at), surface->mapToGlobal(at));
        QApplication::sendEvent(target, &request);
    }
    if (!WaitFor([&] { return serve->Ran; }, 5000))
        return Named(Opener) + QStringLiteral(" opens no menu");
    return serve->Why;
}

// Opens Menu as a person does: its title on a menu bar clicked, its item in the menu above it, or the button
// (or widget) that opens it; then runs Then while it is open.
QString OpenMenuThen(QWidget *Form, QMenu *Menu, const std::function<QString()> &Then)
{
    if (Menu->isVisible())
        return Then();
    const QString name = MenuName(Menu);
    QAction *title = Menu->menuAction();
    for (QObject *owner : title->associatedObjects())
        if (auto *bar = qobject_cast<QMenuBar *>(owner); bar && bar->isVisible()) {
            if (!title->isVisible())
                return name + QStringLiteral(" is hidden on the menu bar");
            if (!title->isEnabled())
                return name + QStringLiteral(" is disabled on the menu bar");
            const QRect place = bar->actionGeometry(title);
            if (place.isEmpty())
                return name + QStringLiteral(" is not shown on the menu bar");
            if (QString why = Click(bar, place.center()); !why.isEmpty())
                return why;
            if (!WaitFor([&] { return Menu->isVisible(); }))
                return name + QStringLiteral(" does not open");
            return Then();
        }
    QString why;
    for (QObject *owner : title->associatedObjects())
        if (auto *parent = qobject_cast<QMenu *>(owner); parent && parent != Menu) {
            why = OpenMenuThen(Form, parent, [&]() -> QString {
                if (QString failed = ClickMenuItem(parent, title); !failed.isEmpty())
                    return failed;
                if (!WaitFor([&] { return Menu->isVisible(); }))
                    return name + QStringLiteral(" does not open");
                return Then();
            });
            if (why.isEmpty())
                return why;
            CloseMenus();
        }
    if (!why.isEmpty())
        return why;
    bool right = false;
    QWidget *opener = MenuOpener(Form, Menu, right);
    if (!opener)
        return QStringLiteral("no menu bar, menu or button shown opens ") + name;
    return OpenFromThen(
        opener, right, [Menu] { return Menu->isVisible() ? Menu : nullptr; },
        [&](QMenu *) -> QString { return Then(); });
}

// The sub-menus from Menu down to the item of that name (object name or caption), and the item; false when Menu
// holds none.
bool FindInMenu(QMenu *Menu, const QString &Name, QList<QMenu *> &Path, QAction *&Found)
{
    for (QAction *action : Menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->objectName() == Name || Plain(action->text()) == Name) {
            Found = action;
            return true;
        }
        if (QMenu *sub = action->menu()) {
            Path.append(sub);
            if (FindInMenu(sub, Name, Path, Found))
                return true;
            Path.removeLast();
        }
    }
    return false;
}

} // namespace

QString ChooseAction(QWidget *Form, QAction *Action)
{
    const QString name = ItemName(Action);
    // A tool bar's button, or another button that runs it, shown.
    for (QObject *owner : Action->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(owner); button && button->isVisible())
            return Click(button, button->rect().center());
        if (auto *bar = qobject_cast<QToolBar *>(owner);
            bar && bar->isVisible() && qobject_cast<QWidgetAction *>(Action))
            if (QWidget *button = bar->widgetForAction(Action); button && button->isVisible())
                return Click(button, button->rect().center());
    }
    QString why;
    for (QObject *owner : Action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner)) {
            why = OpenMenuThen(Form, menu, [&]() -> QString { return ClickMenuItem(menu, Action); });
            if (why.isEmpty())
                return why;
            CloseMenus();
        }
    return why.isEmpty() ? name + QStringLiteral(" is on no menu or button shown") : why;
}

QString ChooseFromOpener(QWidget *Form, const QString &Step, bool &Handled)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z_]\\w*)(?:@(\\d+)x(\\d+))?(>>?)([^>\\[\\]=]+)$"));
    const QRegularExpressionMatch match = form.match(Step);
    Handled = match.hasMatch();
    if (!Handled)
        return QString();
    const QString openerName = match.captured(1);
    const QString item = QUrl::fromPercentEncoding(match.captured(5).toUtf8());
    const QPoint pixel(match.captured(2).toInt(), match.captured(3).toInt());
    // The shown one of that name (pages may each have a button so named), in Form or, for a docked screen whose
    // buttons are in the main window while its form keeps their names, in the windows around it.
    QWidget *opener = Form->objectName() == openerName ? Form : Form->findChild<QWidget *>(openerName);
    QList<QWidget *> places{Form};
    places << OpenerWindows(Form);
    for (QWidget *place : places)
        for (QWidget *named : place->findChildren<QWidget *>(openerName))
            if ((!opener || !opener->isVisible()) && named->isVisible())
                opener = named;
    if (!opener)
        return QStringLiteral("no widget ") + openerName;
    return OpenFromThen(
        opener, match.captured(4).size() == 2, [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
        [&](QMenu *Shown) -> QString {
            QList<QMenu *> path;
            QAction *found = nullptr;
            if (!FindInMenu(Shown, item, path, found))
                return item + QStringLiteral(" is not in the menu ") + Named(opener) + QStringLiteral(" opens");
            QMenu *at = Shown;
            for (QMenu *sub : path) {
                if (QString why = ClickMenuItem(at, sub->menuAction()); !why.isEmpty())
                    return why;
                if (!WaitFor([sub] { return sub->isVisible(); }))
                    return MenuName(sub) + QStringLiteral(" does not open");
                at = sub;
            }
            return ClickMenuItem(at, found);
        },
        match.captured(2).isEmpty() ? nullptr : &pixel);
}

void PressChord(QWidget *Target, QKeyCombination Chord, const QString &Text)
{
    static ulong clock = 100000;
    const QPointer<QWidget> target(Target);
    const int key = int(Chord.key());
    const Qt::KeyboardModifiers modifiers = Chord.keyboardModifiers();
    if (!qt_sendShortcutOverrideEvent(target, clock += 10, key, modifiers, Text, false, 1) && target) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, Text);
        press.setTimestamp(clock);
        QApplication::sendEvent(target, &press);
    }
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, Text);
        release.setTimestamp(clock += 10);
        QApplication::sendEvent(target, &release);
    }
}

} // namespace ScriptedMenus
