#include "vek/shell/ScriptedAnswers.h"
#include "vek/shell/ScriptedLayoutCheck.h"

#include "vek/base/Errors.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"
#include "vek/base/VekMessage.h"
#include "vek/db/widgets/DiaryViews.h"
#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/report/QRPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDialog>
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

// A left click at Point of Target, as the mouse gives it.
void Click(QWidget *Target, const QPoint &Point)
{
    const QPointF local(Point), global(Target->mapToGlobal(Point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &release);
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

// Clicks the outline's item of that index, as the mouse does (a ticking outline ticks it).
bool ClickOutlineItem(TMultiOutline *Outline, int index)
{
    if (index == 0)
        return false;
    for (TOutlineNode *parent = Outline->Items(index)->Parent(); parent && parent != Outline->RootNode();
         parent = parent->Parent())
        parent->Expand();
    Outline->SetSelectedItem(index);
    QWidget *view = Outline->viewport();
    for (int y = 1; y < view->height(); y += 2)
        if (Outline->GetItem(1, y) == index) {
            Click(view, QPoint(view->width() / 2, y));
            return true;
        }
    return false;
}

// Clicks the first cell of the string grid that shows Text.
bool ClickGridCell(TStringGrid *Grid, const QString &Text)
{
    for (int row = Grid->FixedRows(); row < Grid->RowCount(); ++row)
        for (int col = 0; col < Grid->ColCount(); ++col)
            if (Grid->Cells(col, row).trimmed() == Text) {
                Grid->MoveCurrent(col, row, true);
                const QRect cell = Grid->CellRect(col, row);
                if (cell.isEmpty())
                    return false;
                Click(Grid->viewport(), cell.center());
                return true;
            }
    return false;
}

// A key pressed and let go on the widget, as the user's keyboard sends it to the one in focus.
void Key(QWidget *Target, int Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, const QString &Text = QString())
{
    QKeyEvent press(QEvent::KeyPress, Code, Modifiers, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Code, Modifiers, Text);
    QApplication::sendEvent(Target, &release);
}

// Text typed character by character.
void Type(QWidget *Target, const QString &Text)
{
    for (const QChar c : Text)
        Key(Target, c.unicode() < 0x100 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), Qt::NoModifier,
            QString(c));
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

// Makes the cell current as the user does: a click on it (scrolled to first); the row after the last is asked for
// with Down on the last row (or on the empty grid), which the grid answers with a new row where it takes them.
// Leaving a row posts it. An invalid index, with the reason written, when the grid shows no such row or kept the
// row left.
QModelIndex ReachDataGridCell(TDBGrid *Grid, int Row, int Column)
{
    QAbstractItemModel *model = Grid->model();
    const auto fail = [Grid](const QString &Why) {
        Write(QStringLiteral("Dialog: ") + Grid->objectName() + QStringLiteral(" ") + Why);
        return QModelIndex();
    };
    const auto click = [Grid](const QModelIndex &Index) {
        if (Grid->currentIndex() == Index)
            return true;
        Grid->scrollTo(Index);
        const QRect cell = Grid->visualRect(Index);
        if (cell.isEmpty() || !Grid->viewport()->rect().contains(cell.center()))
            return false;
        Click(Grid->viewport(), cell.center());
        return true;
    };
    if (!Grid->isVisible() || !Grid->isEnabled())
        return fail(QStringLiteral("is not shown or not enabled"));
    if (Row == model->rowCount()) {
        if (Row > 0 && Grid->currentIndex().row() != Row - 1 && !click(model->index(Row - 1, Column)))
            return fail(QStringLiteral("shows no cell to click in its last row"));
        Key(Grid, Qt::Key_Down);
    }
    if (Row >= model->rowCount())
        return fail(QStringLiteral("shows no row %1").arg(Row));
    const QModelIndex index = model->index(Row, Column);
    if (!click(index))
        return fail(QStringLiteral("shows no cell at row %1, column %2").arg(Row).arg(Column));
    if (Grid->currentIndex() != index)
        return fail(QStringLiteral("kept its row: ") + OneLine(Grid->Model()->LastError()));
    return index;
}

// "view[column,row]=text" on a table over a model: the cell clicked, its editor opened with the view's edit key
// (F2), the text typed over what it held and Enter pressed, as the user does. False, with the reason written, when
// the view shows no such cell or opens no editor there.
bool SetModelViewCell(QTableView *View, const QModelIndex &Index, const QString &Text)
{
    const auto fail = [View](const QString &Why) {
        Write(QStringLiteral("Dialog: ") + View->objectName() + QStringLiteral(" ") + Why);
        return false;
    };
    if (!View->isVisible() || !View->isEnabled())
        return fail(QStringLiteral("is not shown or not enabled"));
    View->scrollTo(Index);
    const QRect cell = View->visualRect(Index);
    if (cell.isEmpty() || !View->viewport()->rect().contains(cell.center()))
        return fail(QStringLiteral("shows no cell at row %1, column %2").arg(Index.row()).arg(Index.column()));
    Click(View->viewport(), cell.center());
    Key(View, Qt::Key_F2);
    // The editor the view opened lies over the cell.
    QWidget *editor = nullptr;
    for (QWidget *child : View->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->geometry().contains(cell.center()))
            editor = child;
    if (!editor)
        return fail(QStringLiteral("opens no editor at row %1, column %2").arg(Index.row()).arg(Index.column()));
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
        return false;
    const QModelIndex index = ReachDataGridCell(Grid, row, column);
    if (!index.isValid())
        return false;
    const QString name = QStringLiteral("Dialog: ") + Grid->objectName();
    if (Grid->IsDropDownColumn(column)) {
        Key(Grid, Qt::Key_F4);
        QCoreApplication::processEvents();
        auto *combo = qobject_cast<QComboBox *>(Grid->indexWidget(index));
        // The cell's drop-down open but its list not yet shown: Alt+Down on it drops the list.
        if (combo && !combo->view()->isVisible())
            Key(combo, Qt::Key_Down, Qt::AltModifier);
        if (!combo || !combo->view()->isVisible()) {
            Write(name + QStringLiteral(" dropped no list at ") + Address);
            return false;
        }
        const int item = combo->findText(Text);
        QWidget *list = combo->view();
        if (item < 0) {
            Key(list, Qt::Key_Escape);
            Write(name + QStringLiteral(" lists no ") + OneLine(Text));
            return false;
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
        if (!editor) {
            Write(name + QStringLiteral(" opened no editor at ") + Address);
            return false;
        }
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
    if (!Grid->Model()->LastError().isEmpty()) {
        Write(name + QStringLiteral(" refused ") + OneLine(Text) + QStringLiteral(": ") +
              OneLine(Grid->Model()->LastError()));
        return false;
    }
    return true;
}

// "grid[row,Field]" without a text: the cell is clicked and F2 opens its dialog, as its "..." button does; the row
// after the last is a new one (Down on the last row).
bool OpenDataGridCellDialog(TDBGrid *Grid, const QString &Address)
{
    int row = -1, column = -1;
    if (!DataGridAddress(Grid, Address, row, column) || !Grid->HasCellDialog(column))
        return false;
    const QModelIndex index = ReachDataGridCell(Grid, row, column);
    if (!index.isValid())
        return false;
    Key(Grid, Qt::Key_F2);
    return true;
}

// Chooses the outline's item of that index, as a click on a single-choice outline does.
bool SelectOutlineItem(TMultiOutline *Outline, int index)
{
    if (index == 0)
        return false;
    Outline->SetSelectedItem(index);
    Outline->Items(index)->SetSelect(true);
    if (Outline->OnSelect)
        Outline->OnSelect();
    return true;
}

// "grid[col,row]=text" on a string grid: the text typed into that cell, which is then left, as the user does.
bool SetStringGridCell(TovStringGrid *Grid, const QString &Address, const QString &Text)
{
    const QStringList parts = Address.split(QLatin1Char(','));
    bool col = false, row = false;
    const int c = parts.size() == 2 ? parts[0].trimmed().toInt(&col) : -1;
    const int r = parts.size() == 2 ? parts[1].trimmed().toInt(&row) : -1;
    if (!col || !row || c < 0 || c >= Grid->ColCount() || r < 0 || r >= Grid->RowCount())
        return false;
    Grid->MoveCurrent(c, r, true);
    Grid->SetCells(c, r, Text);
    bool accept = true;
    if (Grid->OnCellExit)
        Grid->OnCellExit(Grid, c, r, c, r, accept);
    return accept;
}

// "table[col,row]=text" on a table of cells: the cell's drop-down chooses the item of that text (an activation, as
// the user's choice is); any other cell has the text typed over it, which is then left.
bool SetTableCell(QTableWidget *Table, const QString &Address, const QString &Text)
{
    const QStringList parts = Address.split(QLatin1Char(','));
    bool col = false, row = false;
    const int c = parts.size() == 2 ? parts[0].trimmed().toInt(&col) : -1;
    const int r = parts.size() == 2 ? parts[1].trimmed().toInt(&row) : -1;
    if (!col || !row || c < 0 || c >= Table->columnCount() || r < 0 || r >= Table->rowCount())
        return false;
    Table->setCurrentCell(r, c);
    if (auto *combo = qobject_cast<QComboBox *>(Table->cellWidget(r, c))) {
        const int index = combo->findText(Text);
        if (index < 0)
            return false;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        return true;
    }
    QTableWidgetItem *item = Table->item(r, c);
    if (!item) {
        item = new QTableWidgetItem;
        Table->setItem(r, c, item);
    }
    // A check box in the cell is ticked by "1" and cleared by "0".
    if ((item->flags() & Qt::ItemIsUserCheckable) && (Text == QLatin1String("1") || Text == QLatin1String("0"))) {
        item->setCheckState(Text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        return true;
    }
    // An empty text on a cell that takes none (or on a table that takes no typing) only chooses it, as a click does.
    if (Text.isEmpty() &&
        (!(item->flags() & Qt::ItemIsEditable) || Table->editTriggers() == QAbstractItemView::NoEditTriggers))
        return true;
    if (!(item->flags() & Qt::ItemIsEditable))
        return false;
    item->setText(Text);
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
            return false;
        items->scrollTo(a);
        source = items->visualRect(a);
        items->scrollTo(b);
        target = items->visualRect(b);
        view = toView = items->viewport();
    }
    if (!view || source.isEmpty() || target.isEmpty())
        return false;
    const QPoint press = source.center();
    const QPoint global = toView->mapToGlobal(target.center());
    const QPoint release = view->mapFromGlobal(global);
    AppHooks::Guarded([&] {
        QMouseEvent down(QEvent::MouseButtonPress, press, view->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &down);
        // The pointer passes over the cells between, as a hand's drag does.
        const int steps = from ? 1 : std::max(1, int(std::abs(r1 - r0) + std::abs(c1 - c0)));
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = press + (release - press) * i / steps;
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QMouseEvent up(QEvent::MouseButtonRelease, release, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &up);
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
        return false;
    const QPoint point(xy[0].toInt(), xy[1].toInt());
    QWidget *target = widget->childAt(point);
    if (!target)
        target = widget;
    const QPoint local = target->mapFrom(widget, point);
    const QPointF global = target->mapToGlobal(QPointF(local));
    static quint64 clock = 100000;
    const auto send = [&](QEvent::Type Type, Qt::MouseButtons Buttons) {
        QMouseEvent event(Type, QPointF(local), global, Qt::LeftButton, Buttons, Qt::NoModifier);
        event.setTimestamp(clock += 10);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton);
    // As Qt delivers a double click: press, release, the second press, the double click, release.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        if (i == 1)
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // The next click is never taken for the second of a double click.
    clock += 100000;
    return true;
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

// Runs the steps of Entry ("name: step step ...") in Dialog; the text of a step that found nothing to act on.
QString RunDialogSteps(QWidget *Form, const QString &Steps)
{
    const QPointer<QWidget> dialog(Form);
    static const QRegularExpression cell(QStringLiteral("^([^\\[]+)\\[([^\\]]*)\\]$"));
    for (const QString &step : Steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A step that closed the dialog ends its script.
        if (!dialog)
            return step;
        bool click = false;
        if (ClickAt(dialog, step, click))
            continue;
        if (click)
            return step;
        if (DragCell(dialog, step, click))
            continue;
        if (click)
            return step;
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        QString name = equals < 0 ? step : step.left(equals);
        // Blanks, ";" and "%" in a text are written "%20", "%3B" and "%25".
        const QString value =
            equals < 0 ? QString() : QUrl::fromPercentEncoding(step.mid(equals + 1).toUtf8());
        // "name+=text" ticks the item of a check list, "name-=text" clears it.
        // "name?=text" checks what the widget shows (a label's, button's, edit's or combo box's text, or a
        // widget's "shownText"): the step fails unless that holds the text.
        if (name.endsWith(QLatin1Char('?')) && equals >= 0) {
            QWidget *shown = dialog->findChild<QWidget *>(name.chopped(1));
            if (!shown || !ShownText(shown).contains(value))
                return step;
            continue;
        }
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
        if (auto *grid = qobject_cast<TDBGrid *>(child); grid && !address.isEmpty() && equals >= 0) {
            bool done = false;
            AppHooks::Guarded([&] { done = SetDataGridCell(grid, address, value); });
            if (!done)
                return step;
        } else if (auto *dialogGrid = qobject_cast<TDBGrid *>(child); dialogGrid && !address.isEmpty()) {
            bool done = false;
            AppHooks::Guarded([&] { done = OpenDataGridCellDialog(dialogGrid, address); });
            if (!done)
                return step;
        } else if (auto *cells = qobject_cast<TovStringGrid *>(child); cells && !address.isEmpty() && equals >= 0) {
            bool done = false;
            AppHooks::Guarded([&] { done = SetStringGridCell(cells, address, value); });
            if (!done)
                return step;
        } else if (auto *table = qobject_cast<QTableWidget *>(child); table && !address.isEmpty() && equals >= 0) {
            bool done = false;
            AppHooks::Guarded([&] { done = SetTableCell(table, address, value); });
            if (!done)
                return step;
        } else if (auto *modelView = qobject_cast<QTableView *>(child);
                   modelView && modelView->model() && !address.isEmpty() && equals >= 0) {
            // A table over a model: the text given to the cell as typed.
            const QStringList parts = address.split(QLatin1Char(','));
            const QModelIndex index = parts.size() == 2
                                          ? modelView->model()->index(parts[1].toInt(), parts[0].toInt())
                                          : QModelIndex();
            bool done = false;
            if (index.isValid())
                AppHooks::Guarded([&] { done = SetModelViewCell(modelView, index, value); });
            if (!done)
                return step;
        } else if (!address.isEmpty()) {
            return step;
        } else if (auto *checks = qobject_cast<QListWidget *>(child); checks && !tick.isNull() && equals >= 0) {
            const QList<QListWidgetItem *> items = checks->findItems(value, Qt::MatchExactly);
            if (items.isEmpty() || !(items.first()->flags() & Qt::ItemIsUserCheckable))
                return step;
            // The item clicked, then Space where its tick is not yet as asked, as the user does.
            QListWidgetItem *item = items.first();
            checks->scrollToItem(item);
            const QRect box = checks->visualItemRect(item);
            if (!checks->isVisible() || !checks->isEnabled() || box.isEmpty() ||
                !checks->viewport()->rect().contains(box.center()))
                return step;
            Click(checks->viewport(), box.center());
            const Qt::CheckState wanted = tick == QLatin1Char('+') ? Qt::Checked : Qt::Unchecked;
            if (item->checkState() != wanted)
                Key(checks, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            if (item->checkState() != wanted)
                return step;
        } else if (!tick.isNull()) {
            return step;
        } else if (auto *tabs = qobject_cast<QTabWidget *>(child); tabs && equals >= 0) {
            // A page by its index (captions may hold blanks, which end a step).
            bool number = false;
            const int index = value.toInt(&number);
            if (!number || index < 0 || index >= tabs->count() || !tabs->isTabVisible(index))
                return step;
            // Its tab clicked, as the user chooses a page.
            const QRect tab = tabs->tabBar()->tabRect(index);
            if (!tabs->isVisible() || tab.isEmpty() || !tabs->tabBar()->rect().contains(tab.center()))
                return step;
            Click(tabs->tabBar(), tab.center());
            if (tabs->currentIndex() != index)
                return step;
        } else if (auto *edit = qobject_cast<QLineEdit *>(child); edit && equals >= 0) {
            // Typed over what the edit holds, so that what listens for the user's edits hears it.
            edit->selectAll();
            if (value.isEmpty())
                edit->del();
            else
                edit->insert(value);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(child); memo && equals >= 0) {
            memo->setPlainText(value);
        } else if (auto *combo = qobject_cast<QComboBox *>(child); combo && equals >= 0) {
            combo->setCurrentText(value);
            // An item picked from the list is "activated", as the user's choice is.
            if (const int index = combo->findText(value); index >= 0 && index == combo->currentIndex())
                Q_EMIT combo->activated(index);
        } else if (auto *list = qobject_cast<QListWidget *>(child); list && equals >= 0) {
            const QList<QListWidgetItem *> items = list->findItems(value, Qt::MatchExactly);
            if (items.isEmpty())
                return step;
            if (list->selectionMode() == QAbstractItemView::MultiSelection) {
                // A list of many choices: the click toggles the item, as the user's does.
                items.first()->setSelected(!items.first()->isSelected());
                Q_EMIT list->itemClicked(items.first());
                continue;
            }
            list->setCurrentItem(items.first());
        } else if (auto *outline = qobject_cast<TMultiOutline *>(child); outline && equals >= 0) {
            // A ticking outline is clicked, a single-choice one has its item chosen.
            const int index = FindOutlineItem(outline, value);
            if (!(outline->MultiSelect ? ClickOutlineItem(outline, index) : SelectOutlineItem(outline, index)))
                return step;
        } else if (auto *spin = qobject_cast<QSpinBox *>(child); spin && equals >= 0) {
            bool number = false;
            const int n = value.toInt(&number);
            if (!number)
                return step;
            spin->setValue(n);
        } else if (auto *strings = qobject_cast<TStringGrid *>(child); strings && equals >= 0) {
            if (!ClickGridCell(strings, value))
                return step;
        } else if (auto *tree = qobject_cast<QTreeWidget *>(child); tree && equals >= 0) {
            // A list view's row clicked by its first column's text.
            const QList<QTreeWidgetItem *> items = tree->findItems(value, Qt::MatchExactly | Qt::MatchRecursive);
            if (items.isEmpty())
                return step;
            tree->setCurrentItem(items.first());
            Q_EMIT tree->itemClicked(items.first(), 0);
        } else if (auto *table = qobject_cast<QTableWidget *>(child); table && equals >= 0) {
            // A table's row chosen by its first cell of that text, as a click on it does.
            const QList<QTableWidgetItem *> items = table->findItems(value, Qt::MatchExactly);
            if (items.isEmpty())
                return step;
            table->setCurrentItem(items.first());
            Q_EMIT table->cellClicked(items.first()->row(), items.first()->column());
        } else if (auto *box = qobject_cast<QDialogButtonBox *>(child); box && equals < 0) {
            // A button box (a file dialog's) pressed at its accepting button.
            QAbstractButton *accepting = nullptr;
            for (QAbstractButton *b : box->buttons())
                if (!accepting && box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accepting = b;
            if (!accepting || !accepting->isEnabled())
                return step;
            accepting->click();
        } else if (auto *button = qobject_cast<QAbstractButton *>(child); button && equals < 0) {
            // A button the user could not press is a script that does not fit.
            if (!button->isEnabled())
                return step;
            button->click();
        } else if (QAction *action = child || equals >= 0 ? nullptr : FindAction(dialog, name)) {
            // Its menu opens first, as the user opens it, and sets what it offers.
            for (QObject *owner : action->associatedObjects())
                if (auto *menu = qobject_cast<QMenu *>(owner))
                    Q_EMIT menu->aboutToShow();
            if (!action->isEnabled())
                return step;
            action->trigger();
        } else {
            return step;
        }
    }
    return QString();
}

// The window or docked form an entry names: the open dialog of that name, or, with no dialog open, a shown form of
// that name in a window of the program, or the docked panel of a view's form of that name.
QWidget *EntryTarget(const QString &Name)
{
    // A dialog still at work (a preview generating its pages) is served once it is idle.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->objectName() == Name && !modal->property("vekBusy").toBool() ? modal : nullptr;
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

// A dialog that no script entry is waiting for is cancelled once it has stood a while (a run has no user to close
// it); the while lets a dialog that the script names next come up first.
QPointer<QWidget> g_unscripted;
int g_unscriptedTicks = 0;
constexpr int UnscriptedTicks = 6;

void CloseUnscriptedDialog(QWidget *Modal)
{
    // A window that runs its work and closes by itself (a progress window) waits for no user.
    if (Modal->property("vekClosesItself").toBool() || Modal->property("vekBusy").toBool())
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
    QWidget *target = EntryTarget(entry.left(colon).trimmed());
    if (!target) {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            g_entryDeadline.setRemainingTime(EntryWaitMs);
            CloseUnscriptedDialog(modal);
        }
        else if (g_entryDeadline.hasExpired()) {
            g_dialogs.removeFirst();
            g_entryDeadline.setRemainingTime(EntryWaitMs);
            Write(QStringLiteral("Dialog: ") + entry.trimmed() + QStringLiteral(" -> not shown"));
        }
        return;
    }
    g_dialogs.removeFirst();
    g_entryDeadline.setRemainingTime(EntryWaitMs);
    // The steps run outside the watcher's own timeout: a timer is not fired again while its handler runs, and a
    // step that opens a dialog must leave the watcher free to serve that dialog's entry.
    g_stepsPending = true;
    QTimer::singleShot(0, qApp, [form = QPointer<QWidget>(target), entry, colon] {
        g_stepsPending = false;
        if (!form) {
            // The window found was one on its way out (a previous entry's form closing under a busy machine): the
            // entry waits for its own window again, a few times at most.
            if (++g_vanishedTargets <= MaxVanishedTargets) {
                g_dialogs.prepend(entry);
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
            g_dialogs.prepend(entry);
            return;
        }
        ScriptedLayoutCheck::CheckWindow(form->window(), Write);
        QString failed;
        {
            const TRunningSteps running(form);
            failed = RunDialogSteps(form, entry.mid(colon + 1));
        }
        Write(QStringLiteral("Dialog: ") + entry.trimmed() +
              (failed.isEmpty() ? QStringLiteral(" -> done") : QStringLiteral(" -> no widget for ") + failed));
        // A script that does not fit the dialog must not leave an unattended run waiting on it.
        if (!failed.isEmpty() && form && form == QApplication::activeModalWidget())
            CloseDialog(form);
    });
}

} // namespace

void RestartEntryWait()
{
    g_entryDeadline.setRemainingTime(EntryWaitMs);
}

bool DialogsPending()
{
    return !g_dialogs.isEmpty() || g_stepsPending;
}

void InstallDialogs(const QString &Script)
{
    g_dialogs.clear();
    g_entryDeadline.setRemainingTime(EntryWaitMs);
    for (const QString &entry : Script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (entry.contains(QLatin1Char(':')))
            g_dialogs << entry.trimmed();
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
        Write(QStringLiteral("Tip: ") + OneLine(Tip->windowTitle()) + QStringLiteral(" | ") +
              OneLine(Tip->Title->text()));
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
    QWidget *window = find(true);
    if (QWidget *home = Global::MainPanelHome(); !window && home && Global::MainPanel() &&
                                                 (home->objectName() == name || home->window()->objectName() == name))
        window = Global::MainPanel();
    if (!window)
        window = find(false);
    CheckLayout(window);
    const QString failed = !window     ? name
                           : colon < 0 ? QString()
                                       : RunDialogSteps(window, Entry.mid(colon + 1));
    Write(QStringLiteral("Window: ") + Entry.trimmed() +
          (failed.isEmpty() ? QStringLiteral(" -> done") : QStringLiteral(" -> no widget for ") + failed));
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
    if (g_dialogWatcher)
        g_dialogWatcher->stop();
}

QStringList Transcript()
{
    return g_transcript;
}

} // namespace ScriptedAnswers
