#pragma once
// The messages and questions that the data libraries put to the user. They hold no widgets: a widget library
// installs the boxes (the program does at start-up, see AppHooks::InstallMessageBoxes); until then, and in tools and
// tests, a message goes to the log and a question takes the answer that stops (Abort, then No) where it offers one,
// so that nothing waits for or retries on a user who is not there.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <exception>

enum class TMessageKind { Information, Warning, Critical };

// The buttons of a question, combined as flags; Ask answers with one of them.
enum TMessageButton : int {
    mbNone = 0,
    mbOK = 0x1,
    mbYes = 0x2,
    mbNo = 0x4,
    mbAbort = 0x8,
    mbRetry = 0x10,
    mbIgnore = 0x20,
    mbCancel = 0x40,
};

class TMessageHooks {
public:
    virtual ~TMessageHooks() = default;
    // A message with an OK button.
    virtual void ShowMessage(TMessageKind kind, const QString &caption, const QString &text);
    // A question with the given buttons; closing the box answers escapeButton.
    virtual int Ask(TMessageKind kind, const QString &caption, const QString &text, int buttons, int defaultButton,
                    int escapeButton);
};

namespace MessageHooks {

// The installed hooks; never null. SetHooks(nullptr) restores the plain ones. Not owned.
TMessageHooks &Hooks();
void SetHooks(TMessageHooks *hooks);

// The message of any exception: the runtime's Message() for our exception tree, what() otherwise.
QString ExceptionMessage(std::exception_ptr e);
bool IsAbort(std::exception_ptr e);
bool IsNotice(std::exception_ptr e);

} // namespace MessageHooks

// What a person asked that cannot be done as asked (a file of a kind the program does not read, a picture that
// cannot be read, drawing with no layer to draw on): every handler tells it in a plain note, never as a fault of the
// program, and what was being done stops there.
class ENotice : public Exception {
public:
    using Exception::Exception;
};
