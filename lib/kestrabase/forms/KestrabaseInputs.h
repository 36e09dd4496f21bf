#pragma once
// The chemical database's input prompts: the application's prompt (lib/ovglob/AppHooks.h) with the library's fixed
// differences: the refused characters (" ; . / : * ? \ | < > and every code above 128) are refused only as they are
// typed, an empty picture mask always means the default mask, and the password form. Each returns true after OK
// and then hands back the text.

#include <QString>

namespace KestrabaseInputs {

// The characters the library's prompts refuse as they are typed.
inline const QString RefusedChars = QStringLiteral("\";./:*?\\|<>");
inline const QString DefaultMask = QStringLiteral("*[![*?]*[{#, ,.,;,,;;,:,;[,;],(,),}],#,@]");

bool AskUser(const QString &Prompt, const QString &Mask, QString &Text, const QString &Caption,
             const QString &EditPrompt, bool FitWidth, bool AlignRight);
// Starts empty.
bool AskUserProperLen(const QString &Prompt, const QString &Mask, QString &Text, int MaxLength,
                      const QString &Caption, const QString &EditPrompt, bool FitWidth, bool AlignRight);
// Without a caption: the application title, " - " and "Edit a %s" or "Add a %s" with the prompt.
bool AskUserProperLenWithEdit(const QString &Prompt, const QString &Mask, QString &Text, int MaxLength,
                              const QString &Caption, const QString &EditPrompt, bool FitWidth, bool AlignRight,
                              bool IsEdit);
bool AskUserProperLenWithEditCbx(const QString &Prompt, const QString &Mask, QString &Text, int MaxLength,
                                 const QString &Caption, const QString &EditPrompt, bool FitWidth, bool AlignRight,
                                 bool IsEdit, const QString &CheckText, bool CheckInitial, bool CheckEnabled,
                                 bool CheckShown, bool &Checked);
// Starts empty, no picture mask, every typed character shown as "*".
bool AskUserProperLenPassword(const QString &Prompt, QString &Text, int MaxLength, const QString &Caption,
                              const QString &EditPrompt, bool FitWidth, bool AlignRight);

} // namespace KestrabaseInputs
