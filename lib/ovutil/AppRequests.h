#pragma once
// The requests a data library puts to the application: a plain note, a Yes/No/Cancel question and an exception to
// handle. They hold no widgets. The control libraries' AppHooks answers them once it is in the program (with the
// shell's hooks, or its plain Qt ones); without it a note and a question go to MessageHooks, which logs them and
// takes the answer that stops.

#include <QString>

#include <exception>

// The answers of a question box.
enum class TAppAnswer { Yes, No, Cancel };

class TAppRequests {
public:
    virtual ~TAppRequests() = default;
    virtual void ShowMessage(const QString &text);
    virtual TAppAnswer AskYesNoCancel(const QString &text);
    virtual void HandleException(std::exception_ptr e);
};

namespace AppHooks {

// The installed answerer; never null. SetRequests(nullptr) restores the MessageHooks one. Not owned.
TAppRequests &Requests();
void SetRequests(TAppRequests *requests);

// The message of any exception: the runtime's Message() for our exception tree, what() otherwise.
QString ExceptionMessage(std::exception_ptr e);
bool IsAbort(std::exception_ptr e);

void ShowMessage(const QString &text);
TAppAnswer AskYesNoCancel(const QString &text);
// The application's exception handler: shows the error and returns; silent for EAbort.
void HandleException(std::exception_ptr e);

} // namespace AppHooks
