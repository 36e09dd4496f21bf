#include "vek/shell/ScriptedAnswers.h"

#include "vek/base/Errors.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"
#include "vek/base/VekMessage.h"
#include "vek/db/widgets/DiaryViews.h"
#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"

#include <QAbstractButton>
#include <QAction>
#include <QMouseEvent>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextStream>
#include <QTabWidget>
#include <QTimer>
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

// Selects the outline's item whose text, or path from the top ("Farm\\Paddock"), is Text, as a click does.
bool SelectOutlineItem(TMultiOutline *Outline, const QString &Text)
{
    for (int i = 1; i <= Outline->ItemCount(); ++i) {
        TOutlineNode *node = Outline->Items(i);
        // "text*": the first item whose text begins so (mob codes carry padding and soft hyphens).
        const bool prefix = Text.endsWith(QLatin1Char('*')) && node->Text.trimmed().startsWith(Text.chopped(1));
        if (!prefix && node->Text.trimmed() != Text && node->GetFullPath() != Text)
            continue;
        Outline->SetSelectedItem(i);
        node->SetSelect(true);
        if (Outline->OnSelect)
            Outline->OnSelect();
        return true;
    }
    return false;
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
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // The next click is never taken for the second of a double click.
    clock += 100000;
    return true;
}

// Runs the steps of Entry ("name: step step ...") in Dialog; the text of a step that found nothing to act on.
QString RunDialogSteps(QWidget *Dialog, const QString &Steps)
{
    static const QRegularExpression cell(QStringLiteral("^([^\\[]+)\\[([^\\]]*)\\]$"));
    const QPointer<QWidget> dialog(Dialog);
    for (const QString &step : Steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A step that closed the dialog ends its script.
        if (!dialog)
            return step;
        bool click = false;
        if (ClickAt(Dialog, step, click))
            continue;
        if (click)
            return step;
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        QString name = equals < 0 ? step : step.left(equals);
        // Blanks, ";" and "%" in a text are written "%20", "%3B" and "%25".
        const QString value = equals < 0 ? QString() : QUrl::fromPercentEncoding(step.mid(equals + 1).toUtf8());
        QString address;
        if (const QRegularExpressionMatch match = cell.match(name); match.hasMatch()) {
            name = match.captured(1);
            address = match.captured(2);
        }
        QWidget *child = Dialog->findChild<QWidget *>(name);
        if (step == QLatin1String("grab")) {
            // "grab": a picture of the dialog as it stands, beside the commands' screenshots.
            static int picture = 0;
            const QString shot = qEnvironmentVariable("VEK_SCREENSHOT");
            if (!shot.isEmpty())
                Dialog->grab().save(QString(shot).replace(QStringLiteral("%1"),
                                                          QStringLiteral("dialog%1").arg(++picture)));
            continue;
        }
        if (auto *grid = qobject_cast<TovStringGrid *>(child); grid && !address.isEmpty() && equals >= 0) {
            bool done = false;
            AppHooks::Guarded([&] { done = SetStringGridCell(grid, address, value); });
            if (!done)
                return step;
        } else if (!address.isEmpty()) {
            return step;
        } else if (auto *outline = qobject_cast<TMultiOutline *>(child); outline && equals >= 0) {
            if (!SelectOutlineItem(outline, value))
                return step;
        } else if (auto *spin = qobject_cast<QSpinBox *>(child); spin && equals >= 0) {
            bool number = false;
            const int n = value.toInt(&number);
            if (!number)
                return step;
            spin->setValue(n);
        } else if (auto *tabs = qobject_cast<QTabWidget *>(child); tabs && equals >= 0) {
            // A page by its index (captions may hold blanks, which end a step).
            bool number = false;
            const int index = value.toInt(&number);
            if (!number || index < 0 || index >= tabs->count() || !tabs->isTabVisible(index))
                return step;
            tabs->setCurrentIndex(index);
        } else if (auto *edit = qobject_cast<QLineEdit *>(child); edit && equals >= 0) {
            edit->setText(value);
        } else if (auto *combo = qobject_cast<QComboBox *>(child); combo && equals >= 0) {
            combo->setCurrentText(value);
            // An item picked from the list is "activated", as the user's choice is.
            if (const int index = combo->findText(value); index >= 0 && index == combo->currentIndex())
                Q_EMIT combo->activated(index);
        } else if (auto *list = qobject_cast<QListWidget *>(child); list && equals >= 0) {
            const QList<QListWidgetItem *> items = list->findItems(value, Qt::MatchExactly);
            if (items.isEmpty())
                return step;
            list->setCurrentItem(items.first());
        } else if (auto *button = qobject_cast<QAbstractButton *>(child); button && equals < 0) {
            button->click();
        } else if (auto *action = Dialog->findChild<QAction *>(name); !child && action && equals < 0) {
            action->trigger();
        } else {
            return step;
        }
    }
    return QString();
}

void WatchDialogs()
{
    if (g_dialogs.isEmpty())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    const QString entry = g_dialogs.first();
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (modal->objectName() != entry.left(colon).trimmed())
        return;
    g_dialogs.removeFirst();
    // Run from a timer of its own: a step that opens a further dialog waits in that dialog's loop, where this
    // watcher must fire again for the next entry.
    const QPointer<QWidget> target(modal);
    QTimer::singleShot(0, modal, [target, entry, colon] {
        if (!target)
            return;
        const QString failed = RunDialogSteps(target, entry.mid(colon + 1));
        Write(QStringLiteral("Dialog: ") + entry.trimmed() +
              (failed.isEmpty() ? QStringLiteral(" -> done") : QStringLiteral(" -> no widget for ") + failed));
        // A script that does not fit the dialog must not leave an unattended run waiting on it.
        if (!failed.isEmpty() && target) {
            if (auto *dialog = qobject_cast<QDialog *>(target.data()))
                dialog->reject();
            else
                target->close();
        }
    });
}

} // namespace

void InstallDialogs(const QString &Script)
{
    g_dialogs.clear();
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

QString RunWindowSteps(const QString &Entry)
{
    // As for a user, what the last step changed is drawn before the next one acts on the screen.
    QApplication::processEvents();
    const qsizetype colon = Entry.indexOf(QLatin1Char(':'));
    const QString name = Entry.left(colon).trimmed();
    // A shown window or shown child of that name first, then any; a diary's form stays hidden while its panel is
    // docked in the main window, so its name finds the panel.
    QWidget *window = nullptr;
    for (const bool shownOnly : {true, false}) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (shownOnly && !top->isVisible())
                continue;
            if (top->objectName() == name)
                window = top;
            for (QWidget *child : top->findChildren<QWidget *>(name))
                if (!window && (!shownOnly || child->isVisible()))
                    window = child;
            if (window)
                break;
        }
        if (window)
            break;
    }
    if (QWidget *home = Global::MainPanelHome(); !window && home && Global::MainPanel() &&
                                                 (home->objectName() == name || home->window()->objectName() == name))
        window = Global::MainPanel();
    const QString failed = !window     ? name
                           : colon < 0 ? QString()
                                       : RunDialogSteps(window, Entry.mid(colon + 1));
    Write(QStringLiteral("Window: ") + Entry.trimmed() +
          (failed.isEmpty() ? QStringLiteral(" -> done") : QStringLiteral(" -> no widget for ") + failed));
    return failed;
}

bool InstallFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("VEK_SCRIPTED_ANSWERS"))
        return false;
    Install(qEnvironmentVariable("VEK_SCRIPTED_ANSWERS"));
    if (qEnvironmentVariableIsSet("VEK_SCRIPTED_DIALOGS"))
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
