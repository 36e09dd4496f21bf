/*
 * Turns each message routine into one call of ShowMessageRequest, which gets the texts, kind and
 * alignment unchanged. The routines differ only in the button set and the default result they add,
 * and the questions hand its result straight back. Nothing is stored between calls, so a change to
 * one routine's buttons leaves the others as they are.
 */
#include "lib/kestrabase/forms/KestrabaseMessage.h"

#include "lib/kestrabase/KestrabaseGlobal.h"

using KestrabaseGlobal::ShowMessageRequest;

namespace KestrabaseMessage {

// Passes no button set, so the request's own defaults apply, and there is no result for the
// caller.
void ShowKestrabaseMessage(const QString &Caption, const QString &Heading, const QString &Text,
                           TKestrabaseMessageType Kind, TpmAlignment Alignment)
{
    ShowMessageRequest(Caption, Heading, Text, Kind, Alignment);
}

// Told apart from the overload above by its two button texts. Custom makes the request use them,
// and the first one, OKText, belongs to the Yes result, which is also the default.
int ShowKestrabaseMessage(const QString &Caption, const QString &Heading, const QString &Text,
                          const QString &OKText, const QString &NoText, TKestrabaseMessageType Kind,
                          TpmAlignment Alignment)
{
    return ShowMessageRequest(Caption, Heading, Text, Kind, Alignment, TAppButtons::Custom, kAppResultYes, OKText,
                              NoText);
}

// Makes the same request as ShowKestrabaseMessageYesNoDefaultNoBtn, so the two should be changed
// together.
int ShowKestrabaseMessageYesNo(const QString &Caption, const QString &Heading, const QString &Text,
                               TKestrabaseMessageType Kind, TpmAlignment Alignment)
{
    return ShowMessageRequest(Caption, Heading, Text, Kind, Alignment, TAppButtons::YesNoCancel, kAppResultNo);
}

// Differs from the plain question only in its default, so pressing Enter at once answers Yes.
int ShowKestrabaseMessageYesNoDefaultYesBtn(const QString &Caption, const QString &Heading, const QString &Text,
                                            TKestrabaseMessageType Kind, TpmAlignment Alignment)
{
    return ShowMessageRequest(Caption, Heading, Text, Kind, Alignment, TAppButtons::YesNoCancel, kAppResultYes);
}

int ShowKestrabaseMessageYesNoDefaultNoBtn(const QString &Caption, const QString &Heading, const QString &Text,
                                           TKestrabaseMessageType Kind, TpmAlignment Alignment)
{
    return ShowMessageRequest(Caption, Heading, Text, Kind, Alignment, TAppButtons::YesNoCancel, kAppResultNo);
}

// YesNo in place of YesNoCancel drops the Cancel button.
int ShowKestrabaseMessageYesNoDefaultYesBtnNoCancel(const QString &Caption, const QString &Heading,
                                                    const QString &Text, TKestrabaseMessageType Kind,
                                                    TpmAlignment Alignment)
{
    return ShowMessageRequest(Caption, Heading, Text, Kind, Alignment, TAppButtons::YesNo, kAppResultYes);
}

int ShowKestrabaseMessageYesNoDefaultNoBtnNoCancel(const QString &Caption, const QString &Heading,
                                                   const QString &Text, TKestrabaseMessageType Kind,
                                                   TpmAlignment Alignment)
{
    return ShowMessageRequest(Caption, Heading, Text, Kind, Alignment, TAppButtons::YesNo, kAppResultNo);
}

// Takes the system message types instead of the library's own and passes them on unconverted.
void ShowMessageEx(const QString &Caption, const QString &Heading, const QString &Text, TSystemMessageType Kind,
                   TSystemMessageAlign Alignment)
{
    ShowMessageRequest(Caption, Heading, Text, Kind, Alignment);
}

// The system-typed counterpart of ShowKestrabaseMessageYesNo, with the same buttons and default.
int ShowMessageYesNo(const QString &Caption, const QString &Heading, const QString &Text, TSystemMessageType Kind,
                     TSystemMessageAlign Alignment)
{
    return ShowMessageRequest(Caption, Heading, Text, Kind, Alignment, TAppButtons::YesNoCancel, kAppResultNo);
}

} // namespace KestrabaseMessage
