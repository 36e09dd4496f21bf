#pragma once
// The message box and error trap for tests: every request is recorded, answers come from a script (queued answers,
// used in order) or, when the script is empty, the box's default button and the trap's Ignore. Installed for the
// object's lifetime; in a test program with the forms also behind the runtime libraries' shell hooks.

#include "tests/vek/support/QtPrint.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QList>
#include <QStringList>

#include <memory>

class TScriptedShell {
public:
    TScriptedShell();
    ~TScriptedShell();
    TScriptedShell(const TScriptedShell &) = delete;
    TScriptedShell &operator=(const TScriptedShell &) = delete;

    QList<VekMessage::TMessageRequest> Messages;
    QList<Errors::TErrorTrapRequest> Traps;
    // Answers for the next questions (6, 7, 2) and trap windows (3 Abort, 5 Ignore, 2 closed).
    QList<int> MessageAnswers;
    QList<int> TrapAnswers;

    // "Routine: message" of every trap shown, for compact checks.
    QStringList TrapTexts() const;
    // The texts of the messages shown so far, which are then forgotten.
    QStringList TakeMessageTexts();

private:
    std::shared_ptr<void> m_shellHooks;
};
