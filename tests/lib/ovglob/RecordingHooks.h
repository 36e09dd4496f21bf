#pragma once
// Shell hooks that answer at once and remember what they were asked, installed for one test's lifetime; they answer
// the data libraries' requests too, with the answerer before them back afterwards.

#include "lib/ovglob/AppHooks.h"
#include "tests/lib/ovutil/RecordingRequests.h"

#include <QStringList>

class TRecordingHooks : public TAppHooks, public TRecordingRequests {
public:
    TRecordingHooks() { AppHooks::SetHooks(this); }
    ~TRecordingHooks() override { AppHooks::SetHooks(nullptr); }
    TRecordingHooks(const TRecordingHooks &) = delete;
    TRecordingHooks &operator=(const TRecordingHooks &) = delete;

    int Beeps = 0;
    int Calculators = 0;
    int HelpContext = -1;

    void ShowMessage(const QString &text) override { TRecordingRequests::ShowMessage(text); }
    TAppAnswer AskYesNoCancel(const QString &text) override { return TRecordingRequests::AskYesNoCancel(text); }
    void HandleException(std::exception_ptr e) override { TRecordingRequests::HandleException(e); }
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
