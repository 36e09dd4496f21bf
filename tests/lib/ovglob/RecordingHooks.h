#pragma once
// Shell hooks that answer at once and remember what they were asked, installed for one test's lifetime.

#include "lib/ovglob/AppHooks.h"

#include <QStringList>

class TRecordingHooks : public TAppHooks {
public:
    TRecordingHooks() { AppHooks::SetHooks(this); }
    ~TRecordingHooks() override { AppHooks::SetHooks(nullptr); }

    QStringList Messages;
    QStringList Questions;
    // Given in turn to the questions; No once they run out.
    QList<TAppAnswer> Answers;
    QStringList Errors;
    int Beeps = 0;
    int Calculators = 0;
    int HelpContext = -1;

    void ShowMessage(const QString &text) override { Messages << text; }
    TAppAnswer AskYesNoCancel(const QString &text) override
    {
        Questions << text;
        return Answers.isEmpty() ? TAppAnswer::No : Answers.takeFirst();
    }
    void HandleException(std::exception_ptr e) override
    {
        if (!AppHooks::IsAbort(e))
            Errors << AppHooks::ExceptionMessage(e);
    }
    void ShowErrorTrap(std::exception_ptr e, const QString &routine) override
    {
        if (!AppHooks::IsAbort(e))
            Errors << routine + QStringLiteral(": ") + AppHooks::ExceptionMessage(e);
    }
    void Beep() override { ++Beeps; }
    void ShowHelp(QWidget *, int context) override { HelpContext = context; }
    void ShowCalculator() override
    {
        ++Calculators;
        TAppHooks::ShowCalculator();
    }
};
