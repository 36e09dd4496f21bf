#include "vek/shell/ScriptedAnswers.h"

#include "vek/base/Errors.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"
#include "vek/base/VekMessage.h"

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
#include <QTextStream>
#include <QTabWidget>
#include <QTimer>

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
    for (const QString &step : Steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool click = false;
        if (ClickAt(Dialog, step, click))
            continue;
        if (click)
            return step;
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? step : step.left(equals);
        const QString value = equals < 0 ? QString() : step.mid(equals + 1);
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
        if (auto *tabs = qobject_cast<QTabWidget *>(child); tabs && equals >= 0) {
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
    const QString failed = RunDialogSteps(modal, entry.mid(colon + 1));
    Write(QStringLiteral("Dialog: ") + entry.trimmed() +
          (failed.isEmpty() ? QStringLiteral(" -> done") : QStringLiteral(" -> no widget for ") + failed));
    // A script that does not fit the dialog must not leave an unattended run waiting on it.
    if (!failed.isEmpty()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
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
    const qsizetype colon = Entry.indexOf(QLatin1Char(':'));
    const QString name = Entry.left(colon).trimmed();
    QWidget *window = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        window = top->objectName() == name ? top : top->findChild<QWidget *>(name);
        if (window)
            break;
    }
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
