#pragma once
// The requests a data library puts to the application: a plain note, a Yes/No/Cancel question and an exception to
// handle. They hold no widgets. The control libraries' AppHooks answers them once it is in the program (with the
// shell's hooks, or its plain Qt ones); without it a note and a question go to MessageHooks, which logs them and
// takes the answer that stops.

#include <QString>

#include <exception>

// The answers of a question box.
enum class TAppAnswer { Yes, No, Cancel };

// The application's message box as a library asks for it: the box's heading, text, kind (0 warning, 1 error,
// 2 none, 3 delete, 4 confirm, 5 information) and text alignment (0 left, 1 right, 2 centred), with its buttons.
// The answer is the modal result: 6 Yes (and OK, and the first custom button), 7 No (the second), 2 Cancel.
enum class TAppButtons { OK, YesNoCancel, YesNo, Custom };
struct TAppMessageRequest {
    QString Caption;
    QString Heading;
    QString Text;
    int Kind = 5;
    int Alignment = 2;
    TAppButtons Buttons = TAppButtons::OK;
    // The modal result of the button Enter presses.
    int DefaultResult = 6;
    // Captions of the first and second button of a Custom box.
    QString OKCaption = QString();
    QString NoCaption = QString();
};
inline constexpr int kAppResultYes = 6;
inline constexpr int kAppResultNo = 7;
inline constexpr int kAppResultCancel = 2;

class TAppRequests {
public:
    virtual ~TAppRequests() = default;
    virtual void ShowMessage(const QString &text);
    virtual TAppAnswer AskYesNoCancel(const QString &text);
    // Shows the box modally and returns its modal result.
    virtual int ShowMessageBox(const TAppMessageRequest &request);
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
int ShowMessageBox(const TAppMessageRequest &request);
// The application's exception handler: shows the error and returns; silent for EAbort.
void HandleException(std::exception_ptr e);

} // namespace AppHooks
