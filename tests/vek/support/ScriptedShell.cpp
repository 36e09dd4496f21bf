/*
 * Answers message boxes and error traps through two presenters that record each request and then
 * take the next queued answer; both capture this object, so the destructor must remove them before
 * its lists go.
 */
#include "tests/vek/support/ScriptedShell.h"

#include "tests/vek/support/FormSupport.h"

TScriptedShell::TScriptedShell()
{
    VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &request) {
        Messages << request;
        // A box with only an OK button takes no queued answer, so a script holds answers for real
        // questions only.
        if (request.Buttons == VekMessage::TMsgButtons::OK)
            return int(VekMessage::mrYes);
        return MessageAnswers.isEmpty() ? request.DefaultResult : MessageAnswers.takeFirst();
    });
    Errors::SetPresenter([this](const Errors::TErrorTrapRequest &request) {
        Traps << request;
        return TrapAnswers.isEmpty() ? int(Errors::trIgnore) : TrapAnswers.takeFirst();
    });
    if (const auto &install = FormSupport::Installed().InstallShellHooks)
        m_shellHooks = install();
}

TScriptedShell::~TScriptedShell()
{
    m_shellHooks.reset();
    Errors::SetPresenter(nullptr);
    VekMessage::SetPresenter(nullptr);
}

QStringList TScriptedShell::TakeMessageTexts()
{
    QStringList texts;
    for (const VekMessage::TMessageRequest &m : Messages)
        texts << m.Text;
    Messages.clear();
    return texts;
}

QStringList TScriptedShell::TrapTexts() const
{
    QStringList texts;
    for (const Errors::TErrorTrapRequest &t : Traps)
        texts << t.Routine + QStringLiteral(": ") + t.Message;
    return texts;
}
