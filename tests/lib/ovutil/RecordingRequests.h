#pragma once
// The application's answers for data libraries' tests: notes, questions and exceptions are remembered, questions
// answered at once; installed for the object's lifetime, with the answerer before it back afterwards.

#include "lib/ovutil/AppRequests.h"

#include <QList>
#include <QStringList>

class TRecordingRequests : public TAppRequests {
public:
    TRecordingRequests() : FBefore(&AppHooks::Requests()) { AppHooks::SetRequests(this); }
    ~TRecordingRequests() override { AppHooks::SetRequests(FBefore); }
    TRecordingRequests(const TRecordingRequests &) = delete;
    TRecordingRequests &operator=(const TRecordingRequests &) = delete;

    QStringList Messages;
    QStringList Questions;
    // Given in turn to the questions; No once they run out.
    QList<TAppAnswer> Answers;
    QStringList Errors;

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

private:
    TAppRequests *FBefore;
};
