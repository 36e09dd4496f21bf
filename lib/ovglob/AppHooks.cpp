#include "lib/ovglob/AppHooks.h"

#include "lib/ovutil/MessageHooks.h"

#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {
TAppHooks g_plainHooks;
TAppHooks *g_hooks = nullptr;
std::function<QWidget *()> g_calculatorFactory;
QPointer<QWidget> g_calculator;

QWidget *ActiveParent()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon BoxIcon(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Warning:
        return QMessageBox::Warning;
    case TMessageKind::Critical:
        return QMessageBox::Critical;
    case TMessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}

// The data libraries' messages and questions as Qt message boxes.
class TBoxMessageHooks : public TMessageHooks {
public:
    void ShowMessage(TMessageKind kind, const QString &caption, const QString &text) override
    {
        QMessageBox box(BoxIcon(kind), caption, text, QMessageBox::Ok);
        box.exec();
    }

    int Ask(TMessageKind kind, const QString &caption, const QString &text, int buttons, int defaultButton,
            int escapeButton) override
    {
        static const std::pair<int, QMessageBox::StandardButton> map[] = {
            {mbOK, QMessageBox::Ok},        {mbYes, QMessageBox::Yes},     {mbNo, QMessageBox::No},
            {mbAbort, QMessageBox::Abort},  {mbRetry, QMessageBox::Retry}, {mbIgnore, QMessageBox::Ignore},
            {mbCancel, QMessageBox::Cancel}};
        QMessageBox box(BoxIcon(kind), caption, text);
        for (const auto &[ours, qt] : map) {
            if (buttons & ours)
                box.addButton(qt);
            if (ours == defaultButton)
                box.setDefaultButton(qt);
            if (ours == escapeButton)
                box.setEscapeButton(qt);
        }
        const int answer = box.exec();
        for (const auto &[ours, qt] : map)
            if (answer == qt)
                return ours;
        return escapeButton;
    }
};
// The data libraries' requests answered by the installed hooks, from the moment this library is in the program.
class THookRequests : public TAppRequests {
public:
    void ShowMessage(const QString &text) override { AppHooks::Hooks().ShowMessage(text); }
    TAppAnswer AskYesNoCancel(const QString &text) override { return AppHooks::Hooks().AskYesNoCancel(text); }
    int ShowMessageBox(const TAppMessageRequest &request) override { return AppHooks::Hooks().ShowMessageBox(request); }
    void HandleException(std::exception_ptr e) override { AppHooks::Hooks().HandleException(e); }
};
THookRequests g_hookRequests;
[[maybe_unused]] const bool g_requestsInstalled = (AppHooks::SetRequests(&g_hookRequests), true);
} // namespace

void TAppHooks::ShowMessage(const QString &text)
{
    // The program's texts break lines with CR.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox::information(ActiveParent(), QApplication::applicationName(), shown);
}

TAppAnswer TAppHooks::AskYesNoCancel(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    switch (QMessageBox::question(ActiveParent(), QApplication::applicationName(), shown,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No)) {
    case QMessageBox::Yes:
        return TAppAnswer::Yes;
    case QMessageBox::No:
        return TAppAnswer::No;
    default:
        return TAppAnswer::Cancel;
    }
}

int TAppHooks::ShowMessageBox(const TAppMessageRequest &request)
{
    QString text = request.Heading.isEmpty() ? request.Text : request.Heading + QStringLiteral("\n\n") + request.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString caption = request.Caption.isEmpty() ? QApplication::applicationName() : request.Caption;
    QMessageBox box(request.Kind == 1   ? QMessageBox::Critical
                    : request.Kind == 0 ? QMessageBox::Warning
                                        : QMessageBox::Information,
                    caption, text, QMessageBox::NoButton, ActiveParent());
    std::vector<std::pair<QAbstractButton *, int>> buttons;
    const auto add = [&](QMessageBox::StandardButton b, const QString &custom, int result) {
        QAbstractButton *button = box.addButton(b);
        if (!custom.isEmpty())
            button->setText(custom);
        buttons.emplace_back(button, result);
        if (result == request.DefaultResult)
            box.setDefaultButton(qobject_cast<QPushButton *>(button));
    };
    switch (request.Buttons) {
    case TAppButtons::OK:
        add(QMessageBox::Ok, QString(), kAppResultYes);
        break;
    case TAppButtons::Custom:
        add(QMessageBox::Yes, request.OKCaption, kAppResultYes);
        add(QMessageBox::No, request.NoCaption, kAppResultNo);
        add(QMessageBox::Cancel, QString(), kAppResultCancel);
        break;
    case TAppButtons::YesNoCancel:
    case TAppButtons::YesNo:
        add(QMessageBox::Yes, QString(), kAppResultYes);
        add(QMessageBox::No, QString(), kAppResultNo);
        if (request.Buttons == TAppButtons::YesNoCancel)
            add(QMessageBox::Cancel, QString(), kAppResultCancel);
        break;
    }
    box.exec();
    for (const auto &[button, result] : buttons)
        if (box.clickedButton() == button)
            return result;
    return request.Buttons == TAppButtons::OK ? kAppResultYes : kAppResultCancel;
}

bool TAppHooks::AskForText(TAppInputRequest &request)
{
    QInputDialog dialog(ActiveParent());
    dialog.setWindowTitle(request.Caption.isEmpty() ? QStringLiteral("Information Required...") : request.Caption);
    dialog.setLabelText(request.Prompt);
    dialog.setTextValue(request.Text);
    dialog.setTextEchoMode(request.Password ? QLineEdit::Password : QLineEdit::Normal);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString answer = dialog.textValue();
    if (request.MaxLength > 0)
        answer.truncate(request.MaxLength);
    request.Text = answer;
    return true;
}

void TAppHooks::HandleException(std::exception_ptr e)
{
    if (!e || AppHooks::IsAbort(e))
        return;
    if (MessageHooks::IsNotice(e)) {
        QMessageBox::information(ActiveParent(), QApplication::applicationName(), AppHooks::ExceptionMessage(e));
        return;
    }
    QMessageBox::critical(ActiveParent(), QApplication::applicationName(), AppHooks::ExceptionMessage(e));
}

void TAppHooks::ShowErrorTrap(std::exception_ptr e, const QString &routine)
{
    if (!e || AppHooks::IsAbort(e))
        return;
    QMessageBox::critical(ActiveParent(), QApplication::applicationName(),
                          routine + QStringLiteral("\n\n") + AppHooks::ExceptionMessage(e));
}

void TAppHooks::Beep()
{
    QApplication::beep();
}

void TAppHooks::ShowHelp(QWidget *, int)
{
    // The help viewer belongs to the shell.
}

void TAppHooks::ShowCalculator()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == QLatin1String("Calculator") && (w->isVisible() || w == g_calculator)) {
            w->showNormal();
            w->raise();
            w->activateWindow();
            return;
        }
    }
    if (!g_calculatorFactory) {
        Beep();
        return;
    }
    g_calculator = g_calculatorFactory();
    if (g_calculator) {
        g_calculator->setWindowTitle(QStringLiteral("Calculator"));
        g_calculator->show();
        g_calculator->raise();
    }
}

namespace AppHooks {

TAppHooks &Hooks()
{
    return g_hooks ? *g_hooks : g_plainHooks;
}

void SetHooks(TAppHooks *hooks)
{
    g_hooks = hooks;
}

void SetCalculatorFactory(std::function<QWidget *()> factory)
{
    g_calculatorFactory = std::move(factory);
}

void Guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void ShowErrorTrap(std::exception_ptr e, const QString &routine)
{
    Hooks().ShowErrorTrap(e, routine);
}

void Beep()
{
    Hooks().Beep();
}

bool AskForText(TAppInputRequest &request)
{
    return Hooks().AskForText(request);
}

void InstallMessageBoxes()
{
    static TBoxMessageHooks boxes;
    MessageHooks::SetHooks(&boxes);
}

} // namespace AppHooks
