/*
 * Passes a library's notes, questions and exceptions to whichever answerer is installed. The free
 * functions in AppHooks look the answerer up on each call and use its virtual methods; the base
 * class is the fallback and translates requests into MessageHooks calls and their buttons back
 * into results.
 */
#include "lib/ovutil/AppRequests.h"

#include "lib/ovutil/MessageHooks.h"

#include <QCoreApplication>

namespace {
// Has no data of its own, so one shared instance serves every caller.
TAppRequests g_plainRequests;
// Constant-initialised, so a library that installs its answerer while the program starts finds it in place.
TAppRequests *g_requests = nullptr;
} // namespace

void TAppRequests::ShowMessage(const QString &text)
{
    MessageHooks::Hooks().ShowMessage(TMessageKind::Information, QCoreApplication::applicationName(), text);
}

TAppAnswer TAppRequests::AskYesNoCancel(const QString &text)
{
    // No is the default button and Cancel the escape answer; anything but Yes or No counts as
    // Cancel.
    switch (MessageHooks::Hooks().Ask(TMessageKind::Warning, QCoreApplication::applicationName(), text,
                                      mbYes | mbNo | mbCancel, mbNo, mbCancel)) {
    case mbYes:
        return TAppAnswer::Yes;
    case mbNo:
        return TAppAnswer::No;
    default:
        return TAppAnswer::Cancel;
    }
}

int TAppRequests::ShowMessageBox(const TAppMessageRequest &request)
{
    const QString caption = request.Caption.isEmpty() ? QCoreApplication::applicationName() : request.Caption;
    // The heading goes above the text with a blank line between; without one the text stands
    // alone.
    const QString text = request.Heading.isEmpty() ? request.Text : request.Heading + QStringLiteral("\n\n") + request.Text;
    // Only kinds 1 and 0 have their own level; the others, delete and confirm included, go out as
    // information.
    const TMessageKind kind = request.Kind == 1   ? TMessageKind::Critical
                              : request.Kind == 0 ? TMessageKind::Warning
                                                  : TMessageKind::Information;
    switch (request.Buttons) {
    case TAppButtons::OK:
        MessageHooks::Hooks().ShowMessage(kind, caption, text);
        // A box with only OK has nothing to choose, so it always answers 6.
        return kAppResultYes;
    // A Custom box is asked as Yes, No and Cancel; its own captions are not passed on.
    case TAppButtons::Custom:
    case TAppButtons::YesNoCancel:
    case TAppButtons::YesNo:
        break;
    }
    const bool withCancel = request.Buttons != TAppButtons::YesNo;
    const int defaultButton = request.DefaultResult == kAppResultNo       ? mbNo
                              : request.DefaultResult == kAppResultCancel ? mbCancel
                                                                          : mbYes;
    // Without a Cancel button, escaping has to mean No.
    const int escape = withCancel ? mbCancel : mbNo;
    switch (MessageHooks::Hooks().Ask(kind, caption, text, mbYes | mbNo | (withCancel ? mbCancel : 0), defaultButton,
                                      escape)) {
    case mbYes:
        return kAppResultYes;
    case mbNo:
        return kAppResultNo;
    default:
        return kAppResultCancel;
    }
}

void TAppRequests::HandleException(std::exception_ptr e)
{
    // A null pointer and an abort are both dropped silently, so an abort can end work without a
    // message.
    if (!e || MessageHooks::IsAbort(e))
        return;
    MessageHooks::Hooks().ShowMessage(MessageHooks::IsNotice(e) ? TMessageKind::Information : TMessageKind::Critical,
                                      QCoreApplication::applicationName(), MessageHooks::ExceptionMessage(e));
}

namespace AppHooks {

TAppRequests &Requests()
{
    // Read afresh on each call, so a new answerer takes effect with the next request.
    return g_requests ? *g_requests : g_plainRequests;
}

void SetRequests(TAppRequests *requests)
{
    // Only the pointer is kept: the answerer must outlive its use or be withdrawn with nullptr
    // first.
    g_requests = requests;
}

QString ExceptionMessage(std::exception_ptr e)
{
    // This and IsAbort bypass the installed answerer, so overriding TAppRequests does not alter
    // them.
    return MessageHooks::ExceptionMessage(e);
}

bool IsAbort(std::exception_ptr e)
{
    return MessageHooks::IsAbort(e);
}

void ShowMessage(const QString &text)
{
    Requests().ShowMessage(text);
}

TAppAnswer AskYesNoCancel(const QString &text)
{
    return Requests().AskYesNoCancel(text);
}

int ShowMessageBox(const TAppMessageRequest &request)
{
    return Requests().ShowMessageBox(request);
}

void HandleException(std::exception_ptr e)
{
    Requests().HandleException(e);
}

} // namespace AppHooks
