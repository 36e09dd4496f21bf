#include "vek/shell/ScriptedAnswers.h"
#include "vek/shell/ScriptedLayoutCheck.h"
#include "vek/shell/ScriptedMenus.h"

#include "vek/base/Errors.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/widgets/DiaryViews.h"
#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/report/QRPrinters.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QThread>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <functional>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextStream>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace ScriptedAnswers {
namespace {

QList<int> g_answers;
QHash<QString, int> g_byCaption;
QStringList g_transcript;
// The dialog script: entries still to come, and the watcher that waits for their dialogs.
QStringList g_dialogs;
QPointer<QTimer> g_dialogWatcher;

QString OneLine(QString Text)
{
    return Text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QStringLiteral(" / "));
}

void Write(const QString &Line)
{
    g_transcript << Line;
    QTextStream(stderr) << Line << '\n';
}

// An input event delivered as the window system delivers it: marked as the user's, so that a click gives the focus
// as a person's click does.
void Deliver(QObject *Receiver, QEvent *Event)
{
    QSpontaneKeyEvent::setSpontaneous(Event);
    qApp->notify(Receiver, Event);
}

// Why the last step could not be done as a person would do it, for its transcript line.
QString g_why;

bool Fail(const QString &Why)
{
    g_why = Why;
    return false;
}

// A widget as the transcript names it: its object name, else its class.
QString Named(const QWidget *Widget)
{
    if (!Widget)
        return QStringLiteral("nothing");
    return Widget->objectName().isEmpty() ? QString::fromLatin1(Widget->metaObject()->className())
                                          : Widget->objectName();
}

// What the last input started (a drop-down opening, a list laid out) is let run, as it runs before a person acts
// again.
void Settle()
{
    QApplication::processEvents();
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

// Whether Widget's window is one the open modal dialog leaves to the user (the dialog itself, a window it opened,
// or any window when none is open); else Blocker names the dialog.
bool Unblocked(QWidget *Widget, QString &Blocker)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return true;
    for (QWidget *window = Widget->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        if (window == modal)
            return true;
    Blocker = Named(modal);
    return false;
}

// The scroll area whose viewport shows Widget (the viewport itself or a widget inside it), if any.
QAbstractScrollArea *ScrollingArea(QWidget *Widget)
{
    for (QWidget *w = Widget; w && !w->isWindow(); w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
            return area;
    return nullptr;
}

// One notch of the wheel on a scroll area's viewport, towards Direction (x: right, y: down).
void Wheel(QAbstractScrollArea *Area, QPoint Direction)
{
    QWidget *view = Area->viewport();
    const QPoint at = view->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), -Direction * 120, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    Deliver(view, &wheel);
    Settle();
}

// Scrolls Area with the wheel, as a person does, until the centre of Where (a rectangle in its viewport, read again
// after each notch) lies in the viewport; false when it does not come into view.
bool WheelInto(QAbstractScrollArea *Area, const std::function<QRect()> &Where)
{
    for (int notch = 0; notch < 2000; ++notch) {
        const QRect shown = Area->viewport()->rect(), rect = Where();
        if (rect.isEmpty())
            return false;
        const QPoint centre = rect.center();
        const QPoint direction(centre.x() < shown.left() ? -1 : centre.x() > shown.right() ? 1 : 0,
                               centre.y() < shown.top() ? -1 : centre.y() > shown.bottom() ? 1 : 0);
        if (direction.isNull())
            return true;
        const int h = Area->horizontalScrollBar()->value(), v = Area->verticalScrollBar()->value();
        // One direction at a time: the wheel turns one way.
        Wheel(Area, direction.y() != 0 ? QPoint(0, direction.y()) : direction);
        if (Area->horizontalScrollBar()->value() == h && Area->verticalScrollBar()->value() == v)
            return false;
    }
    return false;
}

// Brings Point of Widget into view of every scroll area it lies in, as a person scrolls to it first.
bool ScrollToPoint(QWidget *Widget, QPoint Point)
{
    for (QAbstractScrollArea *area = ScrollingArea(Widget); area; area = ScrollingArea(area)) {
        QWidget *view = area->viewport();
        const auto where = [&] { return QRect(Widget->mapTo(view, Point), QSize(1, 1)); };
        if (!view->rect().contains(where().topLeft()) && !WheelInto(area, where))
            return Fail(Named(Widget) + QStringLiteral(" is scrolled out of view and does not scroll to it"));
    }
    return true;
}

// The widget a person's pointer reaches at Point of Widget: Widget or its child there; null, the reason kept, when
// Widget is hidden, disabled, behind an open dialog, outside what its parents show or covered by another window.
QWidget *Reachable(QWidget *Widget, QPoint Point)
{
    // What the last input set going (a list refreshed by a timer, a button enabled once a page has taken a choice)
    // is waited for a moment, as a person waits for the screen to settle.
    const QPointer<QWidget> widget(Widget);
    WaitFor([&] { return !widget || (widget->isVisible() && widget->isEnabled()); }, 3000);
    if (!widget) {
        Fail(QStringLiteral("the widget has gone"));
        return nullptr;
    }
    if (!Widget->isVisible()) {
        // The one that hides it: itself, or the page or panel it lies on.
        QWidget *hider = Widget;
        for (QWidget *w = Widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (w->isHidden()) {
                hider = w;
                break;
            }
        Fail(Named(Widget) + QStringLiteral(" is hidden") +
             (hider != Widget ? QStringLiteral(" (on ") + Named(hider) + QStringLiteral(", hidden)") : QString()));
        return nullptr;
    }
    if (!Widget->isEnabled()) {
        Fail(Named(Widget) + QStringLiteral(" is disabled"));
        return nullptr;
    }
    QString blocker;
    if (!Unblocked(Widget, blocker)) {
        Fail(Named(Widget) + QStringLiteral(" is behind the open dialog ") + blocker);
        return nullptr;
    }
    if (!ScrollToPoint(Widget, Point))
        return nullptr;
    QPoint point = Point;
    for (QWidget *w = Widget;; w = w->parentWidget()) {
        if (!w->rect().contains(point)) {
            Fail(Named(Widget) + QStringLiteral(" is out of view"));
            return nullptr;
        }
        if (w->isWindow())
            break;
        point = w->mapToParent(point);
    }
    const QPoint global = Widget->mapToGlobal(Point);
    QWidget *at = QApplication::widgetAt(global);
    if (!at && !QGuiApplication::screenAt(global)) {
        const QRect window = Widget->window()->frameGeometry();
        Fail(Named(Widget) + QStringLiteral(" lies off the screen (at %1,%2 in its window at %3,%4, %5 by %6)")
                                 .arg(global.x())
                                 .arg(global.y())
                                 .arg(window.x())
                                 .arg(window.y())
                                 .arg(window.width())
                                 .arg(window.height()));
        return nullptr;
    }
    if (!at || (at != Widget && !Widget->isAncestorOf(at))) {
        Fail(Named(Widget) + QStringLiteral(" is covered by ") +
             (at && at->window() != Widget->window() ? Named(at->window()) : Named(at)));
        return nullptr;
    }
    return at;
}

// Mouse events at Point of Widget, delivered to Target, the innermost widget there: a move, then a press and
// release of the button (twice, with the double click between, for a double click).
void SendClick(QWidget *Widget, QWidget *Target, QPoint Point, bool Twice, Qt::MouseButton Button = Qt::LeftButton)
{
    const QPointF global(Widget->mapToGlobal(Point));
    const QPointF local(Target->mapFromGlobal(global.toPoint()));
    const QPointer<QWidget> target(Target);
    static quint64 clock = 100000;
    const auto send = [&](QEvent::Type Type, Qt::MouseButtons Buttons) {
        if (!target)
            return;
        QMouseEvent event(Type, local, global, Type == QEvent::MouseMove ? Qt::NoButton : Button, Buttons,
                          Qt::NoModifier);
        event.setTimestamp(clock += 10);
        Deliver(target, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton);
    for (int i = 0; i < (Twice ? 2 : 1); ++i) {
        send(QEvent::MouseButtonPress, Button);
        if (i == 1)
            send(QEvent::MouseButtonDblClick, Button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // The next click is never taken for the second of a double click.
    clock += 100000;
}

// A left click (or double click) at Point of Widget as a person gives it; false, with the reason, when the pointer
// cannot reach it there.
bool Click(QWidget *Widget, QPoint Point, bool Twice = false)
{
    QWidget *target = Reachable(Widget, Point);
    if (!target)
        return false;
    // A click into another window brings that window to the front, as the window manager does, before the press
    // lands: so the widget clicked takes the keys that follow. (Every window type holds Qt::Window's bit: a popup
    // is told by its whole type.)
    if (QWidget *window = Widget->window();
        window != QApplication::activeWindow() && window->windowType() != Qt::Popup) {
        window->activateWindow();
        WaitFor([window] { return window == QApplication::activeWindow(); }, 500);
    }
    SendClick(Widget, target, Point, Twice);
    Settle();
    return true;
}

// A click in a popup (a drop-down's list), which lies above every window while it is open.
bool PopupClick(QWidget *Widget, QPoint Point)
{
    if (!Widget->isVisible())
        return Fail(Named(Widget) + QStringLiteral(" is not open"));
    QWidget *target = Widget->childAt(Point);
    SendClick(Widget, target ? target : Widget, Point, false);
    Settle();
    return true;
}

// A key pressed and let go on the widget, as the user's keyboard sends it to the one in focus. Not marked as the
// window system's: so delivered, a shortcut that the key stands for (a menu item's, a button's) takes it first, as
// the window system lets it.
void Key(QWidget *Target, int Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, const QString &Text = QString())
{
    const QPointer<QWidget> target(Target);
    QKeyEvent press(QEvent::KeyPress, Code, Modifiers, Text);
    QApplication::sendEvent(target, &press);
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, Code, Modifiers, Text);
        QApplication::sendEvent(target, &release);
    }
}

// The widget keys go to in Form's window: the one with the focus.
QWidget *KeyTarget(QWidget *Form)
{
    QWidget *focus = QApplication::focusWidget();
    // A widget hidden since it had the focus (a closed drop-down's list, while no window was active) takes no keys.
    if (!focus || !focus->isVisible() ||
        (focus->window() != Form->window() && focus->window()->windowType() != Qt::Popup))
        focus = Form->window()->focusWidget();
    return focus ? focus : Form->window();
}

// A key pressed on what has the focus in Form's window.
void FocusKey(QWidget *Form, int Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
              const QString &Text = QString())
{
    Key(KeyTarget(Form), Code, Modifiers, Text);
    Settle();
}

// Text typed character by character (a line break as Enter).
void Type(QWidget *Target, const QString &Text)
{
    for (const QChar c : Text) {
        if (c == QLatin1Char('\n')) {
            Key(Target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            continue;
        }
        Key(Target, c.unicode() < 0x100 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown),
            c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

// What the widget with the focus in Form's window holds replaced by Text, as Ctrl+A and typing replace it.
void TypeOver(QWidget *Form, const QString &Text)
{
    FocusKey(Form, Qt::Key_A, Qt::ControlModifier);
    if (Text.isEmpty())
        FocusKey(Form, Qt::Key_Delete);
    else
        for (const QChar c : Text) {
            Type(KeyTarget(Form), QString(c));
            Settle();
        }
}

// The visible centre of a rectangle of a viewport (the part of it shown).
QPoint ShownCentre(QWidget *View, const QRect &Rect)
{
    return Rect.intersected(View->rect()).center();
}

// Clicks the item of a view at Index, scrolled to first as a person scrolls to it.
bool ClickIndex(QAbstractItemView *View, const QModelIndex &Index, bool Twice = false)
{
    if (!Index.isValid())
        return Fail(Named(View) + QStringLiteral(" shows no such item"));
    if (!View->isVisible())
        return Fail(Named(View) + QStringLiteral(" is hidden"));
    if (!WheelInto(View, [&] { return View->visualRect(Index); }))
        return Fail(Named(View) + QStringLiteral(": the item is out of view and does not scroll to it"));
    return Click(View->viewport(), ShownCentre(View->viewport(), View->visualRect(Index)), Twice);
}

// Chooses Text in a drop-down as a person does: opened by a click (an editable one at its arrow) and its item
// clicked, or, in a list the wheel does not scroll, its text typed and Enter; an editable one has a text it does
// not list typed into it.
bool ChooseComboItem(QComboBox *Combo, const QString &Text)
{
    int index = Combo->findText(Text);
    QAbstractItemView *list = Combo->view();
    // A drop-down that fills its list as it opens is opened first.
    if (index < 0 && !Combo->isEditable() && !list->isVisible()) {
        if (!Click(Combo, Combo->rect().center()))
            return false;
        WaitFor([&] { return list->isVisible(); }, 500);
        index = Combo->findText(Text);
    }
    if (index < 0) {
        if (!Combo->isEditable() || !Combo->lineEdit()) {
            if (Combo->view()->isVisible())
                Key(Combo->view(), Qt::Key_Escape);
            QStringList offered;
            for (int i = 0; i < std::min(Combo->count(), 8); ++i)
                offered << Combo->itemText(i);
            return Fail(Named(Combo) + QStringLiteral(" offers no ") + Text + QStringLiteral(" (it offers ") +
                        offered.join(QStringLiteral(", ")) +
                        (Combo->count() > 8 ? QStringLiteral(" ...)") : QStringLiteral(")")));
        }
        if (!Click(Combo->lineEdit(), Combo->lineEdit()->rect().center()))
            return false;
        TypeOver(Combo, Text);
        return true;
    }
    QPoint at = Combo->rect().center();
    if (Combo->isEditable()) {
        QStyleOptionComboBox option;
        option.initFrom(Combo);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        at = Combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, Combo).center();
    }
    if (!list->isVisible() && !Click(Combo, at))
        return false;
    if (!WaitFor([&] { return list->isVisible(); }, 500))
        return Fail(Named(Combo) + QStringLiteral("'s drop-down does not open"));
    const QModelIndex item = Combo->model()->index(index, Combo->modelColumn(), Combo->rootModelIndex());
    if (!WheelInto(list, [&] { return list->visualRect(item); })) {
        // A list the wheel does not move: the item's text typed finds it, Enter chooses it.
        Type(list, Text);
        Settle();
        if (list->currentIndex() == item)
            Key(list, Qt::Key_Return);
    } else if (!PopupClick(list->viewport(), ShownCentre(list->viewport(), list->visualRect(item)))) {
        Key(list, Qt::Key_Escape);
        return Fail(Named(Combo) + QStringLiteral(": ") + Text + QStringLiteral(" is out of view in its drop-down"));
    }
    // A drop-down opened over its own item does not take the release of a click at the spot it opened from for a
    // double click's while: a person clicks it again.
    if (list->isVisible()) {
        QDeadlineTimer pause(QApplication::doubleClickInterval() + 50);
        WaitFor([&] { return pause.hasExpired(); }, QApplication::doubleClickInterval() + 100);
        PopupClick(list->viewport(), ShownCentre(list->viewport(), list->visualRect(item)));
    }
    // A list that takes no click on its item (a list the program draws itself): the item's text typed and Enter.
    if (list->isVisible()) {
        Type(list, Text);
        Settle();
        if (list->currentIndex() == item)
            Key(list, Qt::Key_Return);
        Settle();
    }
    if (list->isVisible()) {
        Key(list, Qt::Key_Escape);
        return Fail(Named(Combo) + QStringLiteral("'s drop-down stays open on ") + Text);
    }
    Settle();
    // What it shows now (a choice may fill the list anew).
    return Combo->currentText() == Text || Combo->currentIndex() == index ||
           Fail(Named(Combo) + QStringLiteral(" shows ") + Combo->currentText() + QStringLiteral(" for ") + Text);
}

// The outline's item for a step's text: the item whose text, or path from the top ("Farm\Paddock"), is Text, else
// the first whose text begins with it; "text*" the first whose text or path begins so (mob codes carry padding and
// soft hyphens, diary days their kinds, cropped areas their crop). 0 when there is none.
int FindOutlineItem(TMultiOutline *Outline, const QString &Text)
{
    const bool prefixOnly = Text.endsWith(QLatin1Char('*'));
    const QString start = prefixOnly ? Text.chopped(1) : Text;
    int begins = 0;
    for (int i = 1; i <= Outline->ItemCount(); ++i) {
        TOutlineNode *node = Outline->Items(i);
        if (!prefixOnly && (node->Text.trimmed() == Text || node->GetFullPath() == Text))
            return i;
        if (begins == 0 &&
            (node->Text.trimmed().startsWith(start) || (prefixOnly && node->GetFullPath().startsWith(start))))
            begins = i;
    }
    return begins;
}

// The row of the outline's viewport (its middle, in pixels) where the item of that index shows, scrolled to with
// the wheel; -1 when it is not shown.
int OutlineItemY(TMultiOutline *Outline, int Index)
{
    QWidget *view = Outline->viewport();
    const auto find = [&]() -> int {
        for (int y = 1; y < view->height(); y += 2)
            if (Outline->GetItem(1, y) == Index)
                return y;
        return -1;
    };
    const int row = Outline->RowOfNode(Outline->Items(Index));
    if (row < 0)
        return -1;
    for (int notch = 0; notch < 2000; ++notch) {
        if (const int y = find(); y >= 0)
            return y;
        const int top = Outline->verticalScrollBar()->value();
        Wheel(Outline, QPoint(0, row < top ? -1 : 1));
        if (Outline->verticalScrollBar()->value() == top)
            return -1;
    }
    return -1;
}

// Clicks the outline's item of that index, as the mouse does (a ticking outline ticks it, a single-choice one
// chooses it), its closed parents opened first as a person opens them (a click on the tree's box, or a double
// click where the outline draws none).
bool ClickOutlineItem(TMultiOutline *Outline, int Index)
{
    if (Index == 0)
        return Fail(Named(Outline) + QStringLiteral(" shows no such item"));
    QList<TOutlineNode *> closed;
    for (TOutlineNode *parent = Outline->Items(Index)->Parent(); parent && parent != Outline->RootNode();
         parent = parent->Parent())
        if (!parent->Expanded())
            closed.prepend(parent);
    const bool boxes = (Outline->Options() & ooDrawTreeRoot) &&
                       (Outline->OutlineStyle() == osWin95 || Outline->OutlineStyle() == osWin95Picture);
    for (TOutlineNode *parent : closed) {
        const int y = OutlineItemY(Outline, parent->Index());
        if (y < 0)
            return Fail(Named(Outline) + QStringLiteral(": ") + parent->Text.trimmed() +
                        QStringLiteral(" is out of view"));
        if (!Click(Outline->viewport(), QPoint(Outline->DefaultRowHeight() / 2, y), !boxes))
            return false;
        if (!parent->Expanded())
            return Fail(Named(Outline) + QStringLiteral(": ") + parent->Text.trimmed() +
                        QStringLiteral(" does not open"));
    }
    const int y = OutlineItemY(Outline, Index);
    if (y < 0)
        return Fail(Named(Outline) + QStringLiteral(": the item is out of view"));
    return Click(Outline->viewport(), QPoint(Outline->viewport()->width() / 2, y));
}

// Clicks the first cell of the string grid that shows Text, scrolled to first.
bool ClickGridCell(TStringGrid *Grid, const QString &Text)
{
    for (int row = Grid->FixedRows(); row < Grid->RowCount(); ++row)
        for (int col = 0; col < Grid->ColCount(); ++col)
            if (Grid->Cells(col, row).trimmed() == Text) {
                if (!WheelInto(Grid, [&] {
                        const QRect cell = Grid->CellRect(col, row);
                        // Out of view the grid gives no rectangle: the rows above or below the shown ones.
                        if (!cell.isEmpty())
                            return cell;
                        const int y = row < Grid->TopRow() ? -10 : Grid->viewport()->height() + 10;
                        return QRect(Grid->viewport()->width() / 2, y, 1, 1);
                    }))
                    return Fail(Named(Grid) + QStringLiteral(": the cell ") + Text + QStringLiteral(" is out of view"));
                const QRect cell = Grid->CellRect(col, row);
                if (cell.isEmpty())
                    return Fail(Named(Grid) + QStringLiteral(": the cell ") + Text + QStringLiteral(" is out of view"));
                return Click(Grid->viewport(), ShownCentre(Grid->viewport(), cell));
            }
    return Fail(Named(Grid) + QStringLiteral(" shows no cell ") + Text);
}

// A data grid step's address "row,Field": the row (from 0) and the column showing that field; false when either is
// not there.
bool DataGridAddress(TDBGrid *Grid, const QString &Address, int &Row, int &Column)
{
    const QStringList parts = Address.split(QLatin1Char(','));
    bool number = false;
    Row = parts.size() == 2 ? parts[0].trimmed().toInt(&number) : -1;
    Column = -1;
    if (!number || Row < 0)
        return false;
    for (int c = 0; c < Grid->ColumnCount(); ++c) {
        TField *field = Grid->ColumnField(c);
        if (field && field->FieldName().compare(parts[1].trimmed(), Qt::CaseInsensitive) == 0 &&
            !Grid->isColumnHidden(c))
            Column = c;
    }
    return Column >= 0;
}

// Makes the cell current as the user does: a click on it (scrolled to with the wheel first); the row after the last
// is asked for with Down on the last row (or on the empty grid), which the grid answers with a new row where it
// takes them. Leaving a row posts it. An invalid index, with the reason kept, when the grid is hidden, disabled,
// covered, shows no such row or kept the row left.
QModelIndex ReachDataGridCell(TDBGrid *Grid, int Row, int Column)
{
    QAbstractItemModel *model = Grid->model();
    const auto fail = [](const QString &Why) {
        if (!Why.isEmpty())
            Fail(Why);
        return QModelIndex();
    };
    const auto click = [Grid](const QModelIndex &Index) {
        if (Grid->currentIndex() == Index)
            return true;
        if (!WheelInto(Grid, [&] { return Grid->visualRect(Index); }))
            return Fail(Named(Grid) + QStringLiteral(" shows no cell at row %1, column %2 and does not scroll to it")
                                          .arg(Index.row())
                                          .arg(Index.column()));
        return Click(Grid->viewport(), ShownCentre(Grid->viewport(), Grid->visualRect(Index)));
    };
    if (!Grid->isVisible())
        return fail(Named(Grid) + QStringLiteral(" is hidden"));
    if (!Grid->isEnabled())
        return fail(Named(Grid) + QStringLiteral(" is disabled"));
    if (Row == model->rowCount()) {
        if (Row > 0 && Grid->currentIndex().row() != Row - 1 && !click(model->index(Row - 1, Column)))
            return fail(QString());
        if (Row == 0 && !Reachable(Grid->viewport(), Grid->viewport()->rect().center()))
            return fail(QString());
        Key(Grid, Qt::Key_Down);
        Settle();
    }
    if (Row >= model->rowCount())
        return fail(Named(Grid) + QStringLiteral(" shows no row %1 (it shows %2)").arg(Row).arg(model->rowCount()));
    const QModelIndex index = model->index(Row, Column);
    if (!click(index))
        return fail(QString());
    if (Grid->currentIndex() != index)
        return fail(Named(Grid) + QStringLiteral(" kept its row: ") + OneLine(Grid->Model()->LastError()));
    return index;
}

// "view[column,row]=text" on a table over a model: the cell clicked, its editor opened with the view's edit key
// (F2), the text typed over what it held and Enter pressed, as the user does. False, with the reason kept, when
// the view shows no such cell or opens no editor there.
bool SetModelViewCell(QTableView *View, const QModelIndex &Index, const QString &Text)
{
    if (!View->isVisible())
        return Fail(Named(View) + QStringLiteral(" is hidden"));
    if (!WheelInto(View, [&] { return View->visualRect(Index); }))
        return Fail(Named(View) + QStringLiteral(" shows no cell at row %1, column %2 and does not scroll to it")
                                      .arg(Index.row())
                                      .arg(Index.column()));
    const QPoint centre = ShownCentre(View->viewport(), View->visualRect(Index));
    if (!Click(View->viewport(), centre))
        return false;
    Key(View, Qt::Key_F2);
    Settle();
    // The editor the view opened lies over the cell.
    QWidget *editor = nullptr;
    for (QWidget *child : View->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->geometry().contains(centre))
            editor = child;
    if (!editor)
        return Fail(Named(View) + QStringLiteral(" opens no editor at row %1, column %2").arg(Index.row()).arg(Index.column()));
    Key(editor, Qt::Key_A, Qt::ControlModifier);
    Type(editor, Text);
    Key(editor, Qt::Key_Return);
    return true;
}

// "grid[row,Field]=text": the cell is clicked and the text typed into the editor that opens, as the user does; a
// drop-down column has its list dropped (F4) and the item of that text chosen by keys. The row stays in edit until
// it is left (another row, Down, the form's Post).
bool SetDataGridCell(TDBGrid *Grid, const QString &Address, const QString &Text)
{
    int row = -1, column = -1;
    if (!DataGridAddress(Grid, Address, row, column))
        return Fail(Named(Grid) + QStringLiteral(" shows no cell ") + Address);
    const QModelIndex index = ReachDataGridCell(Grid, row, column);
    if (!index.isValid())
        return false;
    const QString name = Named(Grid);
    if (Grid->IsDropDownColumn(column)) {
        Key(Grid, Qt::Key_F4);
        QCoreApplication::processEvents();
        auto *combo = qobject_cast<QComboBox *>(Grid->indexWidget(index));
        // The cell's drop-down open but its list not yet shown: Alt+Down on it drops the list.
        if (combo && !combo->view()->isVisible())
            Key(combo, Qt::Key_Down, Qt::AltModifier);
        if (!combo || !combo->view()->isVisible())
            return Fail(name + QStringLiteral(" dropped no list at ") + Address);
        const int item = combo->findText(Text);
        QWidget *list = combo->view();
        if (item < 0) {
            Key(list, Qt::Key_Escape);
            return Fail(name + QStringLiteral(" lists no ") + OneLine(Text));
        }
        Key(list, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < item; ++i)
            Key(list, Qt::Key_Down);
        Key(list, Qt::Key_Return);
        QCoreApplication::processEvents();
    } else {
        // The first character opens the cell's editor; what it held is then selected and typed over.
        Type(Grid, Text.left(1));
        QWidget *editor = Grid->indexWidget(index);
        if (!editor)
            return Fail(name + QStringLiteral(" opened no editor at ") + Address);
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && line->text() == Text.left(1)) {
            Type(editor, Text.mid(1));
        } else {
            Key(editor, Qt::Key_A, Qt::ControlModifier);
            Type(editor, Text);
        }
    }
    // The cell is left as the user leaves it, for the next one of its row (Tab), or back (Shift+Tab) from the row's
    // last, so the row itself is not left: it posts when the user leaves it.
    const auto stop = [Grid](int c) {
        TField *f = Grid->ColumnField(c);
        return !Grid->isColumnHidden(c) &&
               (!(Grid->Options() & dgTabEditableOnly) || (f && !f->ReadOnly() && !f->Calculated()));
    };
    bool later = false, earlier = false;
    for (int c = 0; c < Grid->ColumnCount(); ++c)
        if (c != column && stop(c))
            (c > column ? later : earlier) = true;
    QWidget *focus = Grid->indexWidget(index) ? Grid->indexWidget(index) : Grid;
    if (later)
        Key(focus, Qt::Key_Tab);
    else if (earlier)
        Key(focus, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        Key(focus, Qt::Key_Return);
    if (!Grid->Model()->LastError().isEmpty())
        return Fail(name + QStringLiteral(" refused ") + OneLine(Text) + QStringLiteral(": ") +
                    OneLine(Grid->Model()->LastError()));
    return true;
}

// "grid[row,Field]" without a text: the cell is clicked and F2 opens its dialog, as its "..." button does; the row
// after the last is a new one (Down on the last row).
bool OpenDataGridCellDialog(TDBGrid *Grid, const QString &Address)
{
    int row = -1, column = -1;
    if (!DataGridAddress(Grid, Address, row, column))
        return Fail(Named(Grid) + QStringLiteral(" shows no cell ") + Address);
    if (!Grid->HasCellDialog(column))
        return Fail(Named(Grid) + QStringLiteral("'s cell ") + Address + QStringLiteral(" opens no dialog"));
    const QModelIndex index = ReachDataGridCell(Grid, row, column);
    if (!index.isValid())
        return false;
    Key(Grid, Qt::Key_F2);
    return true;
}

// "grid[col,row]=text" on a string grid: the cell clicked, its editor opened by the text's first character typed
// (F2 for an empty text: docked in the main window, F2 may be a menu command's key), the text typed over, and the
// cell left for the next one by an arrow key (the open editor hands it to the grid), as the user does.
bool SetStringGridCell(TovStringGrid *Grid, const QString &Address, const QString &Text)
{
    const QStringList parts = Address.split(QLatin1Char(','));
    bool col = false, row = false;
    const int c = parts.size() == 2 ? parts[0].trimmed().toInt(&col) : -1;
    const int r = parts.size() == 2 ? parts[1].trimmed().toInt(&row) : -1;
    if (!col || !row || c < 0 || c >= Grid->ColCount() || r < 0 || r >= Grid->RowCount())
        return Fail(Named(Grid) + QStringLiteral(" shows no cell ") + Address);
    if (Grid->isVisible() &&
        !WheelInto(Grid, [&] {
            const QRect cell = Grid->CellRect(c, r);
            if (!cell.isEmpty())
                return cell;
            const int y = r < Grid->TopRow() ? -10 : Grid->viewport()->height() + 10;
            return QRect(Grid->viewport()->width() / 2, y, 1, 1);
        }))
        return Fail(Named(Grid) + QStringLiteral(": the cell ") + Address + QStringLiteral(" is out of view"));
    const QRect cell = Grid->CellRect(c, r);
    if (cell.isEmpty())
        return Fail(Named(Grid) + QStringLiteral(": the cell ") + Address + QStringLiteral(" is out of view"));
    if (!Click(Grid->viewport(), ShownCentre(Grid->viewport(), cell)))
        return false;
    if (Grid->Col() != c || Grid->Row() != r)
        return Fail(Named(Grid) + QStringLiteral(": the cell ") + Address + QStringLiteral(" cannot be chosen"));
    if (!(Grid->Options() & goEditing))
        return Fail(Named(Grid) + QStringLiteral(" takes no typing"));
    if (Text.isEmpty())
        Key(Grid, Qt::Key_F2);
    else
        Type(Grid, Text.left(1));
    Settle();
    if (!Grid->EditorMode())
        return Fail(Named(Grid) + QStringLiteral(" opens no editor at ") + Address);
    TypeOver(Grid, Text);
    // Left by the arrow to the row below (above on the last row); on a grid of one row the editor stays open until
    // the user takes the focus out of the grid (the next click), which leaves the cell as well.
    if (Grid->RowCount() <= Grid->FixedRows() + 1)
        return true;
    for (const int key : {Qt::Key_Down, Qt::Key_Up})
        if (Grid->Col() == c && Grid->Row() == r)
            FocusKey(Grid, key);
    // No other row takes the cursor (the rows below and above are read-only there): the editor stays open on the
    // text until the focus leaves the grid; a refused text is put back.
    return Grid->Col() != c || Grid->Row() != r || Grid->Cells(c, r) == Text ||
           Fail(Named(Grid) + QStringLiteral(" keeps its cell ") + Address + QStringLiteral(" on ") + OneLine(Text));
}

// The cell editor a view opened, where the keys now go.
QWidget *CellEditor(QAbstractItemView *View)
{
    // A drop-down editor may open with its list shown: the editor is the drop-down the list belongs to.
    if (QWidget *popup = QApplication::activePopupWidget())
        for (QWidget *w = popup->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QComboBox *>(w) && View->viewport()->isAncestorOf(w))
                return w;
    QWidget *focus = KeyTarget(View);
    return focus && View->viewport()->isAncestorOf(focus) ? focus : nullptr;
}

// "table[col,row]=text" on a table of cells, as a person does it: a cell's own drop-down opened and its item
// chosen; a check box cell ("1" ticks, "0" clears) clicked and toggled by Space where it differs; any other cell
// clicked, its editor opened (F2, a double click or the first key typed, as the table takes them), the text typed
// over and Enter.
bool SetTableCell(QTableWidget *Table, const QString &Address, const QString &Text)
{
    const QStringList parts = Address.split(QLatin1Char(','));
    bool col = false, row = false;
    const int c = parts.size() == 2 ? parts[0].trimmed().toInt(&col) : -1;
    const int r = parts.size() == 2 ? parts[1].trimmed().toInt(&row) : -1;
    const QModelIndex index = col && row ? Table->model()->index(r, c) : QModelIndex();
    if (!index.isValid())
        return Fail(Named(Table) + QStringLiteral(" shows no cell ") + Address);
    if (!Table->isVisible())
        return Fail(Named(Table) + QStringLiteral(" is hidden"));
    if (!WheelInto(Table, [&] { return Table->visualRect(index); }))
        return Fail(Named(Table) + QStringLiteral(": the cell ") + Address +
                    QStringLiteral(" is out of view and does not scroll to it"));
    if (auto *combo = qobject_cast<QComboBox *>(Table->cellWidget(r, c)))
        return ChooseComboItem(combo, Text);
    const QPoint centre = ShownCentre(Table->viewport(), Table->visualRect(index));
    if (!Click(Table->viewport(), centre))
        return false;
    const Qt::ItemFlags flags = Table->model()->flags(index);
    // A cell shows a check box when it holds a check state (every plain table cell may be checkable): a "0" or "1"
    // typed into any other is typed as text.
    if ((flags & Qt::ItemIsUserCheckable) && index.data(Qt::CheckStateRole).isValid() &&
        (Text == QLatin1String("1") || Text == QLatin1String("0"))) {
        const bool wanted = Text == QLatin1String("1");
        if ((index.data(Qt::CheckStateRole).toInt() == Qt::Checked) != wanted)
            Key(Table, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        return (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) == wanted ||
               Fail(Named(Table) + QStringLiteral(" does not tick its cell ") + Address);
    }
    // An empty text on a cell that takes none (or on a table that takes no typing) only chooses it, as a click does.
    const bool editable = (flags & Qt::ItemIsEditable) && Table->editTriggers() != QAbstractItemView::NoEditTriggers;
    if (Text.isEmpty() && !editable)
        return true;
    if (!editable)
        return Fail(Named(Table) + QStringLiteral("'s cell ") + Address + QStringLiteral(" takes no typing"));
    // A double click before F2: on a docked screen F2 is the main window's shortcut (the general purpose diary).
    QWidget *editor = CellEditor(Table);
    if (!editor && (Table->editTriggers() & QAbstractItemView::DoubleClicked)) {
        Click(Table->viewport(), centre, true);
        editor = CellEditor(Table);
    }
    if (!editor && (Table->editTriggers() & QAbstractItemView::EditKeyPressed)) {
        Key(Table, Qt::Key_F2);
        Settle();
        editor = CellEditor(Table);
    }
    if (!editor && (Table->editTriggers() & QAbstractItemView::AnyKeyPressed) && !Text.isEmpty()) {
        Type(Table, Text.left(1));
        Settle();
        editor = CellEditor(Table);
    }
    if (!editor)
        return Fail(Named(Table) + QStringLiteral("'s cell ") + Address + QStringLiteral(" opens no editor"));
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (!ChooseComboItem(box, Text))
            return false;
    } else {
        TypeOver(Table, Text);
    }
    FocusKey(Table, Qt::Key_Return);
    return true;
}

// "grid[col,row]>>other[col,row]" drags from the middle of a string grid's cell to the middle of another grid's
// (or the same grid's) cell, as the user's press, move and release do; False when a grid or a cell is not there.
bool DragCell(QWidget *Window, const QString &Step, bool &Handled)
{
    static const QRegularExpression form(QStringLiteral("^([^\\[]+)\\[(\\d+),(\\d+)\\]>>([^\\[]+)\\[(\\d+),(\\d+)\\]$"));
    const QRegularExpressionMatch match = form.match(Step);
    Handled = match.hasMatch();
    if (!Handled)
        return false;
    const int c0 = match.captured(2).toInt(), r0 = match.captured(3).toInt();
    const int c1 = match.captured(5).toInt(), r1 = match.captured(6).toInt();
    // The cells are found where the user sees them: what the last step changed is laid out first.
    QApplication::processEvents();
    QRect source, target;
    QWidget *view = nullptr, *toView = nullptr;
    auto *from = Window->findChild<TStringGrid *>(match.captured(1));
    auto *to = Window->findChild<TStringGrid *>(match.captured(4));
    if (from && to) {
        source = from->CellRect(c0, r0);
        target = to->CellRect(c1, r1);
        view = from->viewport();
        toView = to->viewport();
    } else if (auto *items = Window->findChild<QAbstractItemView *>(match.captured(1));
               items && items == Window->findChild<QAbstractItemView *>(match.captured(4)) && items->model()) {
        // A view of a model (a table of cells): dragged within itself, scrolled to each cell first.
        const QModelIndex a = items->model()->index(r0, c0), b = items->model()->index(r1, c1);
        if (!a.isValid() || !b.isValid())
            return Fail(Named(items) + QStringLiteral(" shows no such cell"));
        source = items->visualRect(a);
        target = items->visualRect(b);
        view = toView = items->viewport();
    }
    if (!view || source.isEmpty() || target.isEmpty())
        return Fail(QStringLiteral("no such cells shown"));
    const QPoint press = source.center();
    const QPoint global = toView->mapToGlobal(target.center());
    const QPoint release = view->mapFromGlobal(global);
    if (!Reachable(view, press) || !Reachable(toView, target.center()))
        return false;
    AppHooks::Guarded([&] {
        QMouseEvent down(QEvent::MouseButtonPress, press, view->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        Deliver(view, &down);
        // The pointer passes over the cells between, as a hand's drag does.
        const int steps = from ? 1 : std::max(1, int(std::abs(r1 - r0) + std::abs(c1 - c0)));
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = press + (release - press) * i / steps;
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            Deliver(view, &move);
        }
        QMouseEvent up(QEvent::MouseButtonRelease, release, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        Deliver(view, &up);
    });
    return true;
}

QString ShownText(QWidget *Widget)
{
    if (auto *label = qobject_cast<QLabel *>(Widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(Widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(Widget))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(Widget))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Widget))
        return memo->toPlainText();
    // An outline shows its selected item.
    if (auto *outline = qobject_cast<TMultiOutline *>(Widget)) {
        const int selected = outline->SelectedItem();
        return selected > 0 && selected <= outline->ItemCount() ? outline->Items(selected)->Text.trimmed() : QString();
    }
    return Widget->property("shownText").toString();
}

// "name@XxY" clicks the widget at that pixel of it, "name@@XxY" double-clicks there: the press, move and release
// go to the innermost child under the pixel. False when the step is of another kind or names nothing.
bool ClickAt(QWidget *Window, const QString &Step, bool &Handled)
{
    const qsizetype at = Step.indexOf(QLatin1Char('@'));
    Handled = at > 0;
    if (!Handled)
        return false;
    const bool twice = Step.mid(at + 1).startsWith(QLatin1Char('@'));
    const QStringList xy = Step.mid(at + (twice ? 2 : 1)).split(QLatin1Char('x'));
    auto *widget = Window->objectName() == Step.left(at) ? Window : Window->findChild<QWidget *>(Step.left(at));
    if (!widget || xy.size() != 2)
        return Fail(QStringLiteral("no widget ") + Step.left(at));
    return Click(widget, QPoint(xy[0].toInt(), xy[1].toInt()), twice);
}

// The menu item of that name in Form, or in the menu of one of its buttons (a "Tools" button).
QAction *FindAction(QWidget *Form, const QString &Name)
{
    if (QAction *action = Form->findChild<QAction *>(Name))
        return action;
    // A docked screen's commands stay with its form while its panel sits in the main window.
    if (QWidget *home = Global::MainPanelHome(); home && Form == Global::MainPanel())
        if (QAction *action = home->window()->findChild<QAction *>(Name))
            return action;
    const std::function<QAction *(QMenu *)> inMenu = [&](QMenu *Menu) -> QAction * {
        for (QAction *action : Menu->actions()) {
            if (action->objectName() == Name)
                return action;
            if (QAction *found = action->menu() ? inMenu(action->menu()) : nullptr)
                return found;
        }
        return nullptr;
    };
    for (QPushButton *button : Form->findChildren<QPushButton *>())
        if (QAction *found = button->menu() ? inMenu(button->menu()) : nullptr)
            return found;
    // A wizard page's Tools button sits in the wizard while its menu stays with the page's form.
    for (QToolButton *button : Form->findChildren<QToolButton *>())
        if (QAction *found = button->menu() ? inMenu(button->menu()) : nullptr)
            return found;
    return nullptr;
}

// A check box's or radio button's own part a person clicks (its box and caption), in its own coordinates.
QPoint ButtonCentre(QAbstractButton *Button)
{
    QStyleOptionButton option;
    option.initFrom(Button);
    option.text = Button->text();
    option.icon = Button->icon();
    option.iconSize = Button->iconSize();
    if (qobject_cast<QCheckBox *>(Button))
        return Button->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, Button).center();
    if (qobject_cast<QRadioButton *>(Button))
        return Button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, Button).center();
    return Button->rect().center();
}

// A button a tool bar too narrow for it keeps behind its extension arrow is shown as the user shows it: the arrow
// clicked. False, with the reason, when the arrow cannot be clicked.
bool RevealInToolBar(QAbstractButton *Button)
{
    auto *bar = qobject_cast<QToolBar *>(Button->parentWidget());
    if (Button->isVisible() || !bar || !bar->isVisible())
        return true;
    for (auto *arrow :
         bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly))
        if (arrow->isVisible())
            return Click(arrow, arrow->rect().center());
    return true;
}

// "{Key}" steps: a key (or combination, "{Ctrl+Delete}") pressed on what has the focus.
bool PressKeys(QWidget *Form, const QString &Step, bool &Handled)
{
    Handled = Step.size() > 2 && Step.startsWith(QLatin1Char('{')) && Step.endsWith(QLatin1Char('}'));
    if (!Handled)
        return false;
    QString name = Step.mid(1, Step.size() - 2);
    if (name.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("Return");
    const QKeySequence sequence = QKeySequence::fromString(name);
    if (sequence.isEmpty())
        return Fail(QStringLiteral("no key ") + name);
    const QKeyCombination combination = sequence[0];
    const Qt::Key key = combination.key();
    QString text;
    if (key == Qt::Key_Return)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    else if (key == Qt::Key_Escape)
        text = QString(QChar(27));
    else if (key == Qt::Key_Space)
        text = QStringLiteral(" ");
    // As the keyboard presses it: a shortcut the key stands for takes it first.
    ScriptedMenus::PressChord(KeyTarget(Form), combination,
                              combination.keyboardModifiers() ? QString() : text);
    Settle();
    return true;
}

// The child of that name a person sees: pages of a window may each hold a control of the same name, of which only
// the shown page's can be reached; the first of that name when none is shown.
QWidget *ShownChild(QWidget *Form, const QString &Name)
{
    const QList<QWidget *> named = Form->findChildren<QWidget *>(Name);
    for (QWidget *w : named)
        if (w->isVisible())
            return w;
    return named.value(0);
}

// Runs the steps of Entry ("name: step step ...") in Dialog; the text of a step that could not be done (g_why says
// why, where it knows).
QWidget *EntryTarget(const QString &Name);

QString RunDialogSteps(QWidget *Form, const QString &Steps)
{
    QPointer<QWidget> dialog(Form);
    const QString formName = Form->objectName();
    static const QRegularExpression cell(QStringLiteral("^([^\\[]+)\\[([^\\]]*)\\]$"));
    for (const QString &step : Steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        g_why.clear();
        // A step that closed the dialog ends its script.
        if (!dialog) {
            g_why = QStringLiteral("the window has closed");
            return step;
        }
        // As for a user, what the last step changed is drawn before the next one acts on the screen.
        Settle();
        if (!dialog) {
            g_why = QStringLiteral("the window has closed");
            return step;
        }
        // A screen put back into its own hidden form while another of its name is docked (the diary shown again
        // after a job is stored) is followed to the one shown, where the user sees it.
        if (!dialog->isVisible() && !formName.isEmpty())
            if (QWidget *shown = EntryTarget(formName); shown && shown->isVisible())
                dialog = shown;
        bool handled = false;
        if (PressKeys(dialog, step, handled))
            continue;
        if (handled)
            return step;
        // "opener>item": the item chosen from the menu that opener's click shows; ">>" for the right button.
        QString why;
        AppHooks::Guarded([&] { why = ScriptedMenus::ChooseFromOpener(dialog, step, handled); });
        if (handled) {
            if (why.isEmpty())
                continue;
            Write(QStringLiteral("Dialog: ") + why);
            return step;
        }
        if (ClickAt(dialog, step, handled))
            continue;
        if (handled)
            return step;
        if (DragCell(dialog, step, handled))
            continue;
        if (handled)
            return step;
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        QString name = equals < 0 ? step : step.left(equals);
        // Blanks, ";" and "%" in a text are written "%20", "%3B" and "%25".
        const QString value =
            equals < 0 ? QString() : QUrl::fromPercentEncoding(step.mid(equals + 1).toUtf8());
        // "name?=text" checks what the widget shows (a label's, button's, edit's or combo box's text, or a
        // widget's "shownText"): the step fails unless it is shown and that holds the text.
        if (name.endsWith(QLatin1Char('?')) && equals >= 0) {
            QWidget *shown = dialog->findChild<QWidget *>(name.chopped(1));
            // The window's own name: its caption, as its title bar shows it.
            if (!shown && dialog->objectName() == name.chopped(1)) {
                if (!dialog->windowTitle().contains(value)) {
                    g_why = dialog->objectName() + QStringLiteral(" is titled \"") + dialog->windowTitle() +
                            QLatin1Char('"');
                    return step;
                }
                continue;
            }
            // A window's menu item shows its caption, after its check mark where it has one ("[x] " ticked, "[ ] "
            // not), as its menu shows it when opened.
            if (const QAction *item = shown ? nullptr : dialog->findChild<QAction *>(name.chopped(1))) {
                const QString mark = !item->isCheckable() ? QString()
                                     : item->isChecked()  ? QStringLiteral("[x] ")
                                                          : QStringLiteral("[ ] ");
                const QString text = mark + QString(item->text()).remove(QLatin1Char('&'));
                if (!item->isVisible()) {
                    g_why = item->objectName() + QStringLiteral(" is hidden");
                    return step;
                }
                if (!text.contains(value)) {
                    g_why = item->objectName() + QStringLiteral(" shows \"") + text + QLatin1Char('"');
                    return step;
                }
                continue;
            }
            if (!shown) {
                g_why = QStringLiteral("no widget ") + name.chopped(1);
                return step;
            }
            if (!shown->isVisible()) {
                g_why = Named(shown) + QStringLiteral(" is hidden");
                return step;
            }
            if (!ShownText(shown).contains(value)) {
                g_why = Named(shown) + QStringLiteral(" shows \"") + OneLine(ShownText(shown)) + QLatin1Char('"');
                return step;
            }
            continue;
        }
        // "name+=text" ticks the item of a check list, "name-=text" clears it.
        QChar tick;
        if (name.endsWith(QLatin1Char('+')) || name.endsWith(QLatin1Char('-'))) {
            tick = name.back();
            name.chop(1);
        }
        QString address;
        if (const QRegularExpressionMatch match = cell.match(name); match.hasMatch()) {
            name = match.captured(1);
            address = match.captured(2);
        }
        QWidget *child = ShownChild(dialog, name);
        if (step == QLatin1String("grab")) {
            // "grab": a picture of the dialog as it stands, beside the commands' screenshots.
            static int picture = 0;
            const QString shot = qEnvironmentVariable("VEK_SCREENSHOT");
            QWidget *shown = dialog->isWindow() ? dialog.data() : dialog->window();
            ScriptedLayoutCheck::CheckWindow(shown, Write);
            if (!shot.isEmpty())
                shown->grab().save(QString(shot).replace(QStringLiteral("%1"),
                                                         QStringLiteral("dialog%1").arg(++picture)));
            continue;
        }
        bool done = false;
        if (auto *grid = qobject_cast<TDBGrid *>(child); grid && !address.isEmpty() && equals >= 0) {
            AppHooks::Guarded([&] { done = SetDataGridCell(grid, address, value); });
        } else if (auto *dialogGrid = qobject_cast<TDBGrid *>(child); dialogGrid && !address.isEmpty()) {
            AppHooks::Guarded([&] { done = OpenDataGridCellDialog(dialogGrid, address); });
        } else if (auto *cells = qobject_cast<TovStringGrid *>(child); cells && !address.isEmpty() && equals >= 0) {
            AppHooks::Guarded([&] { done = SetStringGridCell(cells, address, value); });
        } else if (auto *table = qobject_cast<QTableWidget *>(child); table && !address.isEmpty() && equals >= 0) {
            AppHooks::Guarded([&] { done = SetTableCell(table, address, value); });
        } else if (auto *modelView = qobject_cast<QTableView *>(child);
                   modelView && modelView->model() && !address.isEmpty() && equals >= 0) {
            // A table over a model: the text typed into the cell.
            const QStringList parts = address.split(QLatin1Char(','));
            const QModelIndex index = parts.size() == 2
                                          ? modelView->model()->index(parts[1].toInt(), parts[0].toInt())
                                          : QModelIndex();
            if (!index.isValid())
                g_why = Named(modelView) + QStringLiteral(" shows no cell ") + address;
            else
                AppHooks::Guarded([&] { done = SetModelViewCell(modelView, index, value); });
        } else if (!address.isEmpty()) {
            g_why = child ? Named(child) + QStringLiteral(" has no cells") : QString();
        } else if (auto *checks = qobject_cast<QListWidget *>(child); checks && !tick.isNull() && equals >= 0) {
            // The item clicked, then Space where its tick is not yet as asked, as the user does.
            const QList<QListWidgetItem *> items = checks->findItems(value, Qt::MatchExactly);
            if (items.isEmpty() || !(items.first()->flags() & Qt::ItemIsUserCheckable)) {
                g_why = Named(checks) + QStringLiteral(" shows no item to tick reading ") + value;
            } else if (ClickIndex(checks, checks->indexFromItem(items.first()))) {
                const Qt::CheckState wanted = tick == QLatin1Char('+') ? Qt::Checked : Qt::Unchecked;
                if (items.first()->checkState() != wanted)
                    Key(checks, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                done = items.first()->checkState() == wanted ||
                       Fail(Named(checks) + QStringLiteral(" does not tick ") + value);
            }
        } else if (!tick.isNull()) {
            g_why = child ? Named(child) + QStringLiteral(" has nothing to tick") : QString();
        } else if (auto *tabs = qobject_cast<QTabWidget *>(child); tabs && equals >= 0) {
            // A page by its index (captions may hold blanks, which end a step): its tab clicked.
            bool number = false;
            const int index = value.toInt(&number);
            if (!number || index < 0 || index >= tabs->count() || !tabs->isTabVisible(index))
                g_why = Named(tabs) + QStringLiteral(" shows no page ") + value;
            else if (!tabs->isTabEnabled(index))
                g_why = Named(tabs) + QStringLiteral("'s page ") + value + QStringLiteral(" is disabled");
            else
                done = Click(tabs->tabBar(), ShownCentre(tabs->tabBar(), tabs->tabBar()->tabRect(index))) &&
                       (tabs->currentIndex() == index ||
                        Fail(Named(tabs) + QStringLiteral(" does not show page ") + value));
        } else if (auto *edit = qobject_cast<QLineEdit *>(child); edit && equals >= 0) {
            // Clicked into and typed over, so that what listens for the user's edits hears it.
            if (edit->isReadOnly())
                g_why = Named(edit) + QStringLiteral(" is read-only");
            else if (Click(edit, edit->rect().center())) {
                TypeOver(edit, value);
                done = true;
            }
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(child); memo && equals >= 0) {
            if (memo->isReadOnly())
                g_why = Named(memo) + QStringLiteral(" is read-only");
            else if (Click(memo->viewport(), memo->viewport()->rect().center())) {
                TypeOver(memo, value);
                done = true;
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(child); combo && equals >= 0) {
            done = ChooseComboItem(combo, value);
        } else if (auto *list = qobject_cast<QListWidget *>(child); list && equals >= 0) {
            // A click on the item (in a list of many choices it toggles the item, as the user's does).
            const QList<QListWidgetItem *> items = list->findItems(value, Qt::MatchExactly);
            if (items.isEmpty())
                g_why = Named(list) + QStringLiteral(" shows no item ") + value;
            else
                done = ClickIndex(list, list->indexFromItem(items.first()));
        } else if (auto *outline = qobject_cast<TMultiOutline *>(child); outline && equals >= 0) {
            AppHooks::Guarded([&] { done = ClickOutlineItem(outline, FindOutlineItem(outline, value)); });
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(child); spin && equals >= 0) {
            // Clicked into, typed over and left with Tab, as the user gives a number or a date.
            bool number = qobject_cast<QDateTimeEdit *>(spin) != nullptr;
            if (!number)
                value.toDouble(&number);
            if (!number)
                g_why = value + QStringLiteral(" is no number");
            else if (Click(spin, spin->rect().center())) {
                TypeOver(spin, value);
                FocusKey(spin, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
                done = true;
            }
        } else if (auto *strings = qobject_cast<TStringGrid *>(child); strings && equals >= 0) {
            AppHooks::Guarded([&] { done = ClickGridCell(strings, value); });
        } else if (auto *tree = qobject_cast<QTreeWidget *>(child); tree && equals >= 0) {
            // A list view's row clicked by its first column's text, its closed parents opened first (clicked, then
            // Right, as the keyboard opens a branch).
            const QList<QTreeWidgetItem *> items = tree->findItems(value, Qt::MatchExactly | Qt::MatchRecursive);
            if (items.isEmpty()) {
                g_why = Named(tree) + QStringLiteral(" shows no row ") + value;
            } else {
                QList<QTreeWidgetItem *> closed;
                for (QTreeWidgetItem *parent = items.first()->parent(); parent; parent = parent->parent())
                    if (!parent->isExpanded())
                        closed.prepend(parent);
                done = true;
                for (QTreeWidgetItem *parent : closed) {
                    if (!ClickIndex(tree, tree->indexFromItem(parent))) {
                        done = false;
                        break;
                    }
                    Key(tree, Qt::Key_Right);
                    Settle();
                }
                done = done && ClickIndex(tree, tree->indexFromItem(items.first()));
            }
        } else if (auto *table = qobject_cast<QTableWidget *>(child); table && equals >= 0) {
            // A table's row chosen by a click on its first cell of that text.
            const QList<QTableWidgetItem *> items = table->findItems(value, Qt::MatchExactly);
            if (items.isEmpty())
                g_why = Named(table) + QStringLiteral(" shows no cell ") + value;
            else
                done = ClickIndex(table, table->indexFromItem(items.first()));
        } else if (auto *box = qobject_cast<QDialogButtonBox *>(child); box && equals < 0) {
            // A button box (a file dialog's) clicked at its accepting button.
            QAbstractButton *accepting = nullptr;
            for (QAbstractButton *b : box->buttons())
                if (!accepting && box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accepting = b;
            if (!accepting)
                g_why = Named(box) + QStringLiteral(" has no accepting button");
            else
                done = Click(accepting, accepting->rect().center());
        } else if (auto *button = qobject_cast<QAbstractButton *>(child); button && equals < 0) {
            // A button the user could not press is a script that does not fit.
            done = RevealInToolBar(button) && Click(button, ButtonCentre(button));
        } else if (QAction *action = child || equals >= 0 ? nullptr : FindAction(dialog, name)) {
            // Chosen from its menu or button, as the user chooses it.
            AppHooks::Guarded([&] { why = ScriptedMenus::ChooseAction(dialog, action); });
            if (!why.isEmpty()) {
                Write(QStringLiteral("Dialog: ") + why);
                return step;
            }
            done = true;
        } else if (child) {
            g_why = Named(child) + QStringLiteral(" takes no such step");
        }
        if (!done)
            return step;
    }
    return QString();
}

// The transcript's ending of an entry: done, the step that named nothing there, or the step that could not be done
// and why.
QString Outcome(const QString &Failed)
{
    if (Failed.isEmpty())
        return QStringLiteral(" -> done");
    if (g_why.isEmpty())
        return QStringLiteral(" -> no widget for ") + Failed;
    return QStringLiteral(" -> failed at ") + Failed + QStringLiteral(": ") + g_why;
}

// The window or docked form an entry names: the open dialog of that name, or, with no dialog open, a shown form of
// that name in a window of the program, or the docked panel of a view's form of that name.
QWidget *EntryTarget(const QString &Name)
{
    // A dialog still at work (a preview generating its pages) is served once it is idle.
    if (QWidget *modal = QApplication::activeModalWidget())
        // A dialog just closed stays the modal one for a moment while its exec() unwinds: it is no target then.
        return modal->objectName() == Name && modal->isVisible() && !modal->property("vekBusy").toBool() ? modal
                                                                                                          : nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->objectName() == Name)
            return window;
        for (QWidget *form : window->findChildren<QWidget *>(Name))
            if (form->isVisible())
                return form;
    }
    // A view's form stays hidden while its panel is docked in the main window: its name finds the panel.
    if (QWidget *home = Global::MainPanelHome(), *panel = Global::MainPanel();
        home && panel && panel->isVisible() && (home->objectName() == Name || home->window()->objectName() == Name))
        return panel;
    return nullptr;
}

// The windows shown while the script runs, from their show events: a window that comes and goes between two looks
// of the watcher (a progress window over quick work) is still known to have been shown. Only the names the script's
// entries still wait for are kept, each with its number in the order of showing.
struct TShown {
    quint64 Number = 0;
    QString Name;
};
QList<TShown> g_shown;
quint64 g_shows = 0;
// The first entry waits for the windows shown from this number on: those shown since the entry before it was
// taken up.
quint64 g_entrySince = 0;

QString EntryName(const QString &Entry)
{
    return Entry.left(Entry.indexOf(QLatin1Char(':'))).trimmed();
}

// Whether the entry has no steps: it only waits for its window to be shown.
bool OnlyShown(const QString &Entry)
{
    return Entry.mid(Entry.indexOf(QLatin1Char(':')) + 1).trimmed().isEmpty();
}

class TShowRecorder : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::Show || !Watched->isWidgetType() || Watched->objectName().isEmpty())
            return false;
        const QString name = Watched->objectName();
        for (const QString &entry : g_dialogs)
            if (EntryName(entry) == name) {
                g_shown.append({++g_shows, name});
                // What the entries waited for long ago is not asked for again.
                if (g_shown.size() > 1000)
                    g_shown.removeFirst();
                break;
            }
        return false;
    }
};
QPointer<TShowRecorder> g_showRecorder;

// The first entry is taken up (its steps start, or it is done or given up): the next waits for windows shown from
// After on.
void TakeFirstEntry(quint64 After)
{
    g_dialogs.removeFirst();
    g_entrySince = After;
}

// An entry taken up whose steps could not start yet waits again, first, for the windows it waited for before.
void PutBackEntry(const QString &Entry, quint64 Since)
{
    g_dialogs.prepend(Entry);
    g_entrySince = Since;
}

// The number of the first show of Name since the first entry began to wait; 0 when none.
quint64 ShownSinceEntry(const QString &Name)
{
    for (const TShown &shown : g_shown)
        if (shown.Number >= g_entrySince && shown.Name == Name)
            return shown.Number;
    return 0;
}

// How long the next entry may wait for its dialog while nothing is open, before a run without a user gives it up.
constexpr int EntryWaitMs = 30000;
QDeadlineTimer g_entryDeadline;

// An entry's steps are about to run.
bool g_stepsPending = false;

// The windows whose entries' steps are running, innermost last. A step that lets events run (a drag lays the grid
// out first) must not let the next entry start on another window in the middle of its own; only a dialog that a
// step opened is served meanwhile.
QList<QPointer<QWidget>> g_running;

struct TRunningSteps {
    explicit TRunningSteps(QWidget *Form) { g_running.append(Form); }
    ~TRunningSteps() { g_running.removeLast(); }
    TRunningSteps(const TRunningSteps &) = delete;
    TRunningSteps &operator=(const TRunningSteps &) = delete;
};

// How often in a row an entry's window vanished between being found and its steps.
int g_vanishedTargets = 0;
constexpr int MaxVanishedTargets = 20;

void CloseDialog(QWidget *Modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(Modal))
        dialog->reject();
    else
        Modal->close();
}

// VEK_SCRIPTED_SWEEP: a dialog the run cancels is first swept: into each number box shown (NumberBoxes, not a
// read-only one, which no one types into) "-2",
// "1e300" and "abc" are typed over what it holds, as a person types them, and into each date box "31/02/2026",
// each left by Tab. A line "Sweep: dialog.box 'typed' -> ..." says what came of it: "refused" (a note, the text
// kept), "taken" (kept as typed, no note), "changed to 'shown'" (a character dropped, or a date box showing another
// day without a note), "refused but shows 'shown'" (for a date box: "refused but its date became 'shown'"); after
// a refusal the dialog's OK is clicked, and "stored after
// its refusal" says it closed. The box's own text is typed back afterwards. Then the dialog's Add, New and Edit
// buttons are clicked ("Sweep opens: dialog.button"), each dialog they open swept and closed in turn.
bool SweepOK(QWidget *Modal)
{
    for (QPushButton *button : Modal->findChildren<QPushButton *>()) {
        const QString text = button->text().remove(u'&');
        if (button->isVisible() && button->isEnabled() &&
            (button->objectName() == QLatin1String("btOK") || text == QLatin1String("OK")))
            return Click(button, button->rect().center());
    }
    return false;
}

QString SweepShown(QWidget *Box)
{
    if (auto *date = qobject_cast<QDateEdit *>(Box))
        return date->findChild<QLineEdit *>() ? date->findChild<QLineEdit *>()->text() : date->text();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(Box)) {
        if (auto *d = qobject_cast<QDoubleSpinBox *>(spin))
            return d->cleanText();
        if (auto *i = qobject_cast<QSpinBox *>(spin))
            return i->cleanText();
        return spin->text();
    }
    return static_cast<QLineEdit *>(Box)->text();
}

void SweepNumbers(QWidget *Modal)
{
    QList<QPointer<QWidget>> boxes;
    for (QWidget *w : Modal->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && w->window() == Modal &&
            !(qobject_cast<QLineEdit *>(w) && static_cast<QLineEdit *>(w)->isReadOnly()) &&
            ((qobject_cast<QDateEdit *>(w) && !static_cast<QDateEdit *>(w)->isReadOnly()) ||
             NumberBoxes::IsNumberBox(w)))
            boxes << w;
    const QString dialog = Named(Modal);
    for (const QPointer<QWidget> &box : boxes) {
        if (!box || !Modal->isVisible() || !box->isVisible() || !box->isEnabled())
            continue;
        const bool isDate = qobject_cast<QDateEdit *>(box.data()) != nullptr;
        const QString original = SweepShown(box);
        const QDate dateBefore = isDate ? static_cast<QDateEdit *>(box.data())->date() : QDate();
        const QStringList values = isDate ? QStringList{QStringLiteral("31/02/2026")}
                                          : QStringList{QStringLiteral("-2"), QStringLiteral("1e300"),
                                                        QStringLiteral("abc")};
        for (const QString &value : values) {
            if (!box || !Modal->isVisible() || !Click(box, box->rect().center()))
                break;
            TypeOver(Modal, value);
            const qsizetype before = g_transcript.size();
            FocusKey(Modal, Qt::Key_Tab);
            if (!box)
                break;
            bool refused = false;
            for (qsizetype i = before; i < g_transcript.size(); ++i)
                refused = refused || g_transcript.at(i).startsWith(QStringLiteral("Message: "));
            const QString shown = SweepShown(box);
            QString what;
            // A date box's own display may tidy the refused text; its date must stay.
            if (refused && isDate)
                what = static_cast<QDateEdit *>(box.data())->date() == dateBefore
                           ? QStringLiteral("refused")
                           : QStringLiteral("refused but its date became '%1'").arg(shown);
            else if (refused)
                what = shown == value ? QStringLiteral("refused")
                                      : QStringLiteral("refused but shows '%1'").arg(shown);
            else if (isDate)
                what = static_cast<QDateEdit *>(box.data())->date() == dateBefore
                           ? QStringLiteral("taken")
                           : QStringLiteral("changed to '%1'").arg(shown);
            else
                what = shown == value ? QStringLiteral("taken") : QStringLiteral("changed to '%1'").arg(shown);
            if (refused && SweepOK(Modal) && !Modal->isVisible())
                what += QStringLiteral(", stored after its refusal");
            Write(QStringLiteral("Sweep: %1.%2 '%3' -> %4").arg(dialog, Named(box), value, what));
            if (!Modal->isVisible())
                return;
        }
        // What the box held is typed back (a date box gives up the typing).
        if (box && Modal->isVisible() && Click(box, box->rect().center())) {
            if (isDate)
                FocusKey(Modal, Qt::Key_Escape);
            else
                TypeOver(Modal, original);
            const qsizetype before = g_transcript.size();
            FocusKey(Modal, Qt::Key_Tab);
            // A box that held no number it takes (an empty one) may refuse it again: that is no fault of the sweep.
            if (g_transcript.size() > before && box && !isDate) {
                TypeOver(Modal, QString());
                FocusKey(Modal, Qt::Key_Tab);
            }
        }
    }
}

// A dialog that no script entry is waiting for is cancelled once it has stood a while (a run has no user to close
// it); the while lets a dialog that the script names next come up first.
QPointer<QWidget> g_unscripted;
// The sweep also opens what a window's Add, New and Edit buttons open (chosen by their words, as a person reads
// them), once each and one level deep: most number boxes sit in those dialogs, which are swept as they are closed.
int g_sweepOpening = 0;

bool OpensByItsWords(QAbstractButton *Button)
{
    if (qobject_cast<QCheckBox *>(Button) || qobject_cast<QRadioButton *>(Button))
        return false;
    // A button with a drop-down menu shows choices, not a dialog.
    if (auto *push = qobject_cast<QPushButton *>(Button); push && push->menu())
        return false;
    if (auto *tool = qobject_cast<QToolButton *>(Button); tool && (tool->menu() || (tool->defaultAction() &&
                                                                                   tool->defaultAction()->menu())))
        return false;
    const QString first = Button->text().remove(u'&').trimmed().section(u' ', 0, 0).remove(QStringLiteral("...")).toLower();
    return first == QLatin1String("add") || first == QLatin1String("new") || first == QLatin1String("edit");
}

void SweepOpeners(QWidget *Window)
{
    if (!Window || g_sweepOpening > 0)
        return;
    QList<QPointer<QAbstractButton>> openers;
    for (QAbstractButton *button : Window->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() && OpensByItsWords(button))
            openers << button;
    const QPointer<QWidget> window(Window);
    ++g_sweepOpening;
    for (const QPointer<QAbstractButton> &button : std::as_const(openers)) {
        if (!window || !window->isVisible() || !button || !button->isVisible() || !button->isEnabled())
            continue;
        Write(QStringLiteral("Sweep opens: %1.%2").arg(Named(window), Named(button)));
        Click(button, button->rect().center());
        Settle();
    }
    --g_sweepOpening;
}

int g_unscriptedTicks = 0;
constexpr int UnscriptedTicks = 6;

void CloseUnscriptedDialog(QWidget *Modal)
{
    // A window that runs its work and closes by itself (a progress window) waits for no user.
    if (Modal->property("vekClosesItself").toBool() || Modal->property("vekBusy").toBool() ||
        Modal->property("vekSweeping").toBool())
        return;
    if (Modal != g_unscripted) {
        g_unscripted = Modal;
        g_unscriptedTicks = 0;
    }
    if (++g_unscriptedTicks < UnscriptedTicks)
        return;
    g_unscriptedTicks = 0;
    Write(QStringLiteral("Dialog: ") +
          (Modal->objectName().isEmpty() ? QString::fromLatin1(Modal->metaObject()->className()) : Modal->objectName()) +
          QStringLiteral(" | ") + OneLine(Modal->windowTitle()) + QStringLiteral(" -> closed"));
    ScriptedLayoutCheck::CheckWindow(Modal, Write);
    if (qEnvironmentVariableIsSet("VEK_SCRIPTED_SWEEP") && !Modal->property("vekSwept").toBool()) {
        const QPointer<QWidget> modal(Modal);
        Modal->setProperty("vekSwept", true);
        SweepNumbers(Modal);
        if (!modal || !modal->isVisible())
            return;
        // Its openers are clicked outside the watcher, which must stay free to serve the dialogs they open; the
        // dialog is closed on a later round.
        if (g_sweepOpening == 0) {
            Modal->setProperty("vekSweeping", true);
            QTimer::singleShot(0, Modal, [modal] {
                SweepOpeners(modal);
                if (modal)
                    modal->setProperty("vekSweeping", false);
            });
            return;
        }
    }
    CloseDialog(Modal);
}

void WatchDialogs()
{
    if (g_stepsPending)
        return;
    if (!g_running.isEmpty()) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || g_running.contains(modal))
            return;
    }
    if (g_dialogs.isEmpty()) {
        if (QWidget *modal = QApplication::activeModalWidget())
            CloseUnscriptedDialog(modal);
        return;
    }
    const QString entry = g_dialogs.first();
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    QWidget *target = EntryTarget(EntryName(entry));
    if (!target) {
        // An entry without steps asks only that its window was shown: it may have closed already (a progress window
        // over work that was quick). The next entry waits for what was shown after it.
        if (const quint64 shown = ShownSinceEntry(EntryName(entry)); shown && OnlyShown(entry)) {
            TakeFirstEntry(shown + 1);
            g_entryDeadline.setRemainingTime(EntryWaitMs);
            Write(QStringLiteral("Dialog: ") + entry.trimmed() + QStringLiteral(" -> done"));
            return;
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            g_entryDeadline.setRemainingTime(EntryWaitMs);
            CloseUnscriptedDialog(modal);
        }
        else if (g_entryDeadline.hasExpired()) {
            const bool gone = ShownSinceEntry(EntryName(entry)) != 0;
            TakeFirstEntry(g_shows + 1);
            g_entryDeadline.setRemainingTime(EntryWaitMs);
            // Steps act on a shown window only: one that has come and gone is no place for them.
            Write(QStringLiteral("Dialog: ") + entry.trimmed() +
                  (gone ? QStringLiteral(" -> closed before its steps") : QStringLiteral(" -> not shown")));
        }
        return;
    }
    const quint64 since = g_entrySince;
    TakeFirstEntry(g_shows + 1);
    g_entryDeadline.setRemainingTime(EntryWaitMs);
    // The steps run outside the watcher's own timeout: a timer is not fired again while its handler runs, and a
    // step that opens a dialog must leave the watcher free to serve that dialog's entry.
    g_stepsPending = true;
    QTimer::singleShot(0, qApp, [form = QPointer<QWidget>(target), entry, colon, since] {
        g_stepsPending = false;
        if (!form || !form->isVisible()) {
            // The window found was one on its way out (a previous entry's form of the same name closing or hidden
            // under a busy machine, or this entry's own, already done with, when it has no steps): the entry waits
            // for its own window again, a few times at most.
            if (++g_vanishedTargets <= MaxVanishedTargets) {
                PutBackEntry(entry, since);
                return;
            }
            g_vanishedTargets = 0;
            Write(QStringLiteral("Dialog: ") + entry.trimmed() + QStringLiteral(" -> closed before its steps"));
            return;
        }
        g_vanishedTargets = 0;
        // The window went to work between being found and now (a file picked in a dialog it opened starts loading
        // as that dialog closes): the entry waits until it is idle, as a user waits for its lists.
        if (form->property("vekBusy").toBool()) {
            PutBackEntry(entry, since);
            return;
        }
        QString failed;
        {
            // Counted as running before the layout check, which lets events run: the watcher must not hand the
            // same window the next entry meanwhile.
            const TRunningSteps running(form);
            ScriptedLayoutCheck::CheckWindow(form->window(), Write);
            if (form) {
                failed = RunDialogSteps(form, entry.mid(colon + 1));
            } else {
                g_why = QStringLiteral("the window closed during its layout check");
                failed = QStringLiteral("its first step");
            }
        }
        Write(QStringLiteral("Dialog: ") + entry.trimmed() + Outcome(failed));
        // A script that does not fit the dialog must not leave an unattended run waiting on it.
        if (!failed.isEmpty() && form && form == QApplication::activeModalWidget())
            CloseDialog(form);
    });
}

} // namespace

void SweepOpenersOf(QWidget *Window)
{
    if (qEnvironmentVariableIsSet("VEK_SCRIPTED_SWEEP"))
        SweepOpeners(Window);
}

void RestartEntryWait()
{
    g_entryDeadline.setRemainingTime(EntryWaitMs);
}

bool DialogsPending()
{
    // An entry's steps still running count too: they let events run while they wait for the screen, and the last
    // entry's steps must not see the window closed under them.
    return !g_dialogs.isEmpty() || g_stepsPending || !g_running.isEmpty();
}

void InstallDialogs(const QString &Script)
{
    g_dialogs.clear();
    g_shown.clear();
    g_entrySince = g_shows + 1;
    g_entryDeadline.setRemainingTime(EntryWaitMs);
    for (const QString &entry : Script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (entry.contains(QLatin1Char(':')))
            g_dialogs << entry.trimmed();
    if (!g_showRecorder) {
        g_showRecorder = new TShowRecorder(qApp);
        qApp->installEventFilter(g_showRecorder);
    }
    if (!g_dialogWatcher) {
        g_dialogWatcher = new QTimer(qApp);
        g_dialogWatcher->setInterval(50);
        QObject::connect(g_dialogWatcher, &QTimer::timeout, [] { WatchDialogs(); });
    }
    g_dialogWatcher->start();
}

void Install(const QString &Answers)
{
    g_answers.clear();
    g_byCaption.clear();
    g_transcript.clear();
    for (const QString &entry : Answers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
        if (equals < 0)
            g_answers << entry.trimmed().toInt();
        else
            g_byCaption.insert(entry.left(equals).trimmed(), entry.mid(equals + 1).trimmed().toInt());
    }
    VekMessage::SetPresenter([](const VekMessage::TMessageRequest &Request) {
        ScriptedLayoutCheck::CheckMessage(Request, Write);
        int answer = VekMessage::mrYes;
        if (Request.Buttons != VekMessage::TMsgButtons::OK) {
            if (g_byCaption.contains(Request.Caption))
                answer = g_byCaption.value(Request.Caption);
            else
                answer = g_answers.isEmpty() ? Request.DefaultResult : g_answers.takeFirst();
        }
        Write(QStringLiteral("Message: ") + OneLine(Request.Caption) + QStringLiteral(" | ") +
              OneLine(Request.Heading) + QStringLiteral(" | ") + OneLine(Request.Text) + QStringLiteral(" -> ") +
              QString::number(answer));
        return answer;
    });
    Errors::SetPresenter([](const Errors::TErrorTrapRequest &Request) {
        Write(QStringLiteral("Trap: ") + OneLine(Request.Routine) + QStringLiteral(" | ") + OneLine(Request.Message));
        return int(Errors::trIgnore);
    });
    // Tips are closed with their box unticked.
    Registry::Entry<ShowTipForm::TTipAnswer>() = [](ShowTipForm::TShowTipDialog *Tip) {
        ScriptedLayoutCheck::CheckDialog(Tip, QStringLiteral("tip"), Write);
        // What it says, and the link it offers when it shows one.
        Write(QStringLiteral("Tip: ") + OneLine(Tip->windowTitle()) + QStringLiteral(" | ") +
              OneLine(Tip->Title->text()) + QStringLiteral(" | ") + OneLine(Tip->Text->text()) +
              (Tip->Link->isHidden() ? QString() : QStringLiteral(" | link: ") + Tip->LinkAddress));
    };
}

void CheckLayout(QWidget *Window)
{
    if (Window && Window->isVisible())
        ScriptedLayoutCheck::CheckWindow(Window->window(), Write);
}

QString RunWindowSteps(const QString &Entry)
{
    // As for a user, what the last step changed is drawn before the next one acts on the screen.
    QApplication::processEvents();
    const qsizetype colon = Entry.indexOf(QLatin1Char(':'));
    const QString name = Entry.left(colon).trimmed();
    // A shown window or shown child of that name first; a diary's form stays hidden while its panel is docked in
    // the main window, so its name finds the panel next; then any window of that name.
    const auto find = [&name](bool ShownOnly) -> QWidget * {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (ShownOnly && !top->isVisible())
                continue;
            if (top->objectName() == name)
                return top;
            for (QWidget *child : top->findChildren<QWidget *>(name))
                if (!ShownOnly || child->isVisible())
                    return child;
        }
        return nullptr;
    };
    const auto shown = [&find, &name]() -> QWidget * {
        if (QWidget *window = find(true))
            return window;
        if (QWidget *home = Global::MainPanelHome(); home && Global::MainPanel() &&
                                                     (home->objectName() == name || home->window()->objectName() == name))
            return Global::MainPanel();
        return nullptr;
    };
    // A screen the last command opens may come up a moment later (docked once its data is loaded): it is waited
    // for, as a person waits for it, before a hidden one of that name is taken.
    QWidget *window = nullptr;
    WaitFor([&] { return (window = shown()) != nullptr; }, EntryWaitMs);
    if (!window)
        window = find(false);
    CheckLayout(window);
    g_why.clear();
    const QString failed = !window     ? name
                           : colon < 0 ? QString()
                                       : RunDialogSteps(window, Entry.mid(colon + 1));
    Write(QStringLiteral("Window: ") + Entry.trimmed() + Outcome(failed));
    return failed;
}

namespace {

// The scripted run's one printer: the default, chosen without a dialog, writing each job into the PDF file named by
// VEK_SCRIPTED_PRINTER (the last job stays).
class TScriptedPdfPrinter : public TQRPrinterSeam {
public:
    explicit TScriptedPdfPrinter(QString File) : FFile(std::move(File)) {}
    QStringList PrinterNames() override { return {Name()}; }
    QString DefaultPrinterName() override { return Name(); }
    void PrintPages(const TPreparedReport &Pages, const TQRPrintJob &) override
    {
        QPdfWriter writer(FFile);
        writer.setResolution(96);
        QRPrinters::PaintPages(writer, Pages);
        Write(QStringLiteral("Printed: %1 page(s) -> %2").arg(Pages.PageCount()).arg(FFile));
    }
    bool ShowPrintDialog(TQRPrinterSettings &Settings, const TQRPrintJob &) override
    {
        Settings.PrinterName = Name();
        return true;
    }

private:
    static QString Name() { return QStringLiteral("Scripted PDF"); }
    QString FFile;
};

} // namespace

bool InstallFromEnvironment()
{
    if (qEnvironmentVariableIsSet("VEK_SCRIPTED_PRINTER"))
        QRPrinters::SetCurrent(std::make_shared<TScriptedPdfPrinter>(qEnvironmentVariable("VEK_SCRIPTED_PRINTER")));
    if (!qEnvironmentVariableIsSet("VEK_SCRIPTED_ANSWERS"))
        return false;
    Install(qEnvironmentVariable("VEK_SCRIPTED_ANSWERS"));
    // Also without a dialog script, so that no dialog waits for a user.
    InstallDialogs(qEnvironmentVariable("VEK_SCRIPTED_DIALOGS"));
    return true;
}

void Uninstall()
{
    VekMessage::SetPresenter(nullptr);
    Errors::SetPresenter(nullptr);
    Registry::Entry<ShowTipForm::TTipAnswer>() = nullptr;
    g_answers.clear();
    g_byCaption.clear();
    g_dialogs.clear();
    g_shown.clear();
    if (g_dialogWatcher)
        g_dialogWatcher->stop();
}

QStringList Transcript()
{
    return g_transcript;
}

} // namespace ScriptedAnswers
