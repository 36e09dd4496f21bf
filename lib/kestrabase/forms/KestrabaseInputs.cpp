/*
 * Builds the input prompts of the chemical database on the application's single text prompt. Each
 * public function fills a request through one shared builder, adjusts the fields peculiar to it,
 * and runs it. The caller's text is written only after OK, so Cancel leaves it unchanged.
 */
#include "lib/kestrabase/forms/KestrabaseInputs.h"

#include "lib/ovglob/AppHooks.h"

#include <QCoreApplication>

namespace KestrabaseInputs {
namespace {

TAppInputRequest Request(const QString &Prompt, const QString &Mask, const QString &Text, int MaxLength,
                         const QString &Caption, const QString &EditPrompt, bool FitWidth, bool AlignRight)
{
    TAppInputRequest r;
    r.Prompt = Prompt;
    // An empty mask is replaced here, so a prompt that wants no picture must set Mask again after
    // this builder has run.
    r.Mask = Mask.isEmpty() ? DefaultMask : Mask;
    r.Text = Text;
    r.MaxLength = MaxLength;
    r.Caption = Caption;
    r.EditPrompt = EditPrompt;
    r.FitWidth = FitWidth;
    r.AlignRight = AlignRight;
    r.RefusedChars = RefusedChars;
    r.RefuseTypedOnly = true;
    return r;
}

bool Run(TAppInputRequest &R, QString &Text)
{
    if (!AppHooks::AskForText(R))
        return false;
    Text = R.Text;
    return true;
}

// A given caption wins. Otherwise, with the application name "App" and the prompt "Unit", an edit
// gives "App - Edit a Unit". The prompt is put in before the name is joined on, so a percent sign
// in the name does no harm.
QString ItemCaption(const QString &Caption, const QString &Prompt, bool IsEdit)
{
    if (!Caption.isEmpty())
        return Caption;
    return QCoreApplication::applicationName() + QStringLiteral(" - ") +
           (IsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(Prompt);
}

} // namespace

bool AskUser(const QString &Prompt, const QString &Mask, QString &Text, const QString &Caption,
             const QString &EditPrompt, bool FitWidth, bool AlignRight)
{
    TAppInputRequest r = Request(Prompt, Mask, Text, 0, Caption, EditPrompt, FitWidth, AlignRight);
    return Run(r, Text);
}

bool AskUserProperLen(const QString &Prompt, const QString &Mask, QString &Text, int MaxLength,
                      const QString &Caption, const QString &EditPrompt, bool FitWidth, bool AlignRight)
{
    // The caller's text is not offered for editing; Text serves only to take the answer.
    TAppInputRequest r = Request(Prompt, Mask, QString(), MaxLength, Caption, EditPrompt, FitWidth, AlignRight);
    return Run(r, Text);
}

bool AskUserProperLenWithEdit(const QString &Prompt, const QString &Mask, QString &Text, int MaxLength,
                              const QString &Caption, const QString &EditPrompt, bool FitWidth, bool AlignRight,
                              bool IsEdit)
{
    TAppInputRequest r = Request(Prompt, Mask, Text, MaxLength, ItemCaption(Caption, Prompt, IsEdit), EditPrompt,
                                 FitWidth, AlignRight);
    return Run(r, Text);
}

bool AskUserProperLenWithEditCbx(const QString &Prompt, const QString &Mask, QString &Text, int MaxLength,
                                 const QString &Caption, const QString &EditPrompt, bool FitWidth, bool AlignRight,
                                 bool IsEdit, const QString &CheckText, bool CheckInitial, bool CheckEnabled,
                                 bool CheckShown, bool &Checked)
{
    TAppInputRequest r = Request(Prompt, Mask, Text, MaxLength, ItemCaption(Caption, Prompt, IsEdit), EditPrompt,
                                 FitWidth, AlignRight);
    // The box starts from CheckInitial, not from what Checked holds on entry.
    r.ShowCheck = CheckShown;
    r.CheckCaption = CheckText;
    r.Checked = CheckInitial;
    r.CheckEnabled = CheckEnabled;
    if (!Run(r, Text))
        return false;
    // Set only after OK; on Cancel the caller's value stays as it was.
    Checked = r.Checked;
    return true;
}

bool AskUserProperLenPassword(const QString &Prompt, QString &Text, int MaxLength, const QString &Caption,
                              const QString &EditPrompt, bool FitWidth, bool AlignRight)
{
    TAppInputRequest r = Request(Prompt, QString(), QString(), MaxLength, Caption, EditPrompt, FitWidth, AlignRight);
    // Must follow Request, which has just turned the empty mask into the default one.
    r.Mask = QStringLiteral("--"); // no picture: a password keeps its letters as typed
    r.Password = true;
    return Run(r, Text);
}

} // namespace KestrabaseInputs
