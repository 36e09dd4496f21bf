#pragma once
// The chemical database's message box: the application's box (lib/ovutil/AppRequests.h) under the library's
// routine names, with the buttons and default button of each. The questions return the modal result: 6 Yes,
// 7 No, 2 Cancel.

#include "lib/kestrabase/KestrabaseTypes.h"

#include <QString>

namespace KestrabaseMessage {

// OK only.
void ShowKestrabaseMessage(const QString &Caption, const QString &Heading, const QString &Text,
                           TKestrabaseMessageType Kind, TpmAlignment Alignment);
// The caller's two button texts and Cancel.
int ShowKestrabaseMessage(const QString &Caption, const QString &Heading, const QString &Text,
                          const QString &OKText, const QString &NoText, TKestrabaseMessageType Kind,
                          TpmAlignment Alignment);
// Yes, No, Cancel; No the default.
int ShowKestrabaseMessageYesNo(const QString &Caption, const QString &Heading, const QString &Text,
                               TKestrabaseMessageType Kind, TpmAlignment Alignment);
int ShowKestrabaseMessageYesNoDefaultYesBtn(const QString &Caption, const QString &Heading, const QString &Text,
                                            TKestrabaseMessageType Kind, TpmAlignment Alignment);
int ShowKestrabaseMessageYesNoDefaultNoBtn(const QString &Caption, const QString &Heading, const QString &Text,
                                           TKestrabaseMessageType Kind, TpmAlignment Alignment);
// Yes and No only.
int ShowKestrabaseMessageYesNoDefaultYesBtnNoCancel(const QString &Caption, const QString &Heading,
                                                    const QString &Text, TKestrabaseMessageType Kind,
                                                    TpmAlignment Alignment);
int ShowKestrabaseMessageYesNoDefaultNoBtnNoCancel(const QString &Caption, const QString &Heading,
                                                   const QString &Text, TKestrabaseMessageType Kind,
                                                   TpmAlignment Alignment);
void ShowMessageEx(const QString &Caption, const QString &Heading, const QString &Text, TSystemMessageType Kind,
                   TSystemMessageAlign Alignment);
// Yes, No, Cancel; No the default.
int ShowMessageYesNo(const QString &Caption, const QString &Heading, const QString &Text, TSystemMessageType Kind,
                     TSystemMessageAlign Alignment);

} // namespace KestrabaseMessage
