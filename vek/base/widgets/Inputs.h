#pragma once
// The input box "Information Required...": one line of text through an edit with a picture mask and a list of
// forbidden characters, an optional check box, and fit-width or right-aligned layouts. The value is written back
// only when the user pressed OK.

#include "lib/ovglob/AppHooks.h"

#include <QDialog>
#include <QValidator>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TovPanel;

namespace Inputs {

// The picture given when the caller passes none: the first letter of every word is made a capital.
inline const QString DefaultMask = QStringLiteral("*[![*?]*[{#, ,.,;,,;;,:,;[,;],(,),}],#,@]");
// The mask text that means no mask at all.
inline const QString NoMask = QStringLiteral("--");
// The characters refused when the caller passes none.
inline const QString DefaultInvalidChars = QStringLiteral("\";./:*?\\|<>");

bool AskForText(const QString &Prompt, const QString &Mask, QString &Value, const QString &Caption = QString(),
                bool AlignRight = false, bool FitWidth = false, const QString &EditPrompt = QString(),
                const QString &InvalidChars = QString());
bool AskForNewText(const QString &Prompt, QString &Value, int MaxLength, const QString &Mask = QString(),
                   const QString &Caption = QString(), bool AlignRight = false, bool FitWidth = false,
                   const QString &EditPrompt = QString(), const QString &InvalidChars = QString());
bool AskForItemName(bool IsEdit, const QString &ItemKind, QString &Value, int MaxLength,
                    const QString &Mask = QString(), const QString &Caption = QString(), bool AlignRight = false,
                    bool FitWidth = false, const QString &EditPrompt = QString(),
                    const QString &InvalidChars = QString());
bool AskForItemNameEx(bool IsEdit, const QString &ItemKind, QString &Value, int MaxLength,
                      const QString &CheckCaption, bool ShowCheck, bool CheckEnabled, bool CheckChecked,
                      bool &Checked, const QString &Mask = QString(), const QString &Caption = QString(),
                      bool AlignRight = false, bool FitWidth = false, const QString &EditPrompt = QString(),
                      const QString &InvalidChars = QString());

// The box for a library's request (lib/ovglob/AppHooks.h): its refused characters (the default set when empty),
// optionally refused only as typed, and the password form. True after OK, with the answer in the request.
bool Ask(TAppInputRequest &Request);

} // namespace Inputs

// What the edit accepts: no forbidden character and (unless told otherwise) no code above 128; with the default
// picture every word starts with a capital. Other pictures than the default and "--" are not interpreted beyond
// the characters. On a line edit, a forbidden character typed does not appear, and the first one says which
// characters the box may not hold.
class TPictureValidator : public QValidator {
    Q_OBJECT
public:
    // With TypedOnly the characters are refused as keys are pressed (RefusesKey) and the validator only capitalises.
    TPictureValidator(const QString &Mask, const QString &InvalidChars, QObject *Parent = nullptr,
                      bool TypedOnly = false);
    State validate(QString &Input, int &Pos) const override;
    // A character typed is refused.
    bool Refuses(QChar C) const;
    // Letters and signs beyond code 128 (Ø, ü, é) are taken (a name whose rules forbid only the listed characters).
    void SetLatinOnly(bool LatinOnly) { FLatinOnly = LatinOnly; }
    // The note for a refused character: which characters the box may not hold.
    QString RefusalNote(const QString &Box) const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool FCapitalise;
    QString FInvalid;
    bool FTypedOnly;
    bool FLatinOnly = true;
    bool FSaid = false;
};

class TInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputForm(QWidget *Parent = nullptr);

    TovPanel *Panel2() const { return FPanel2; }
    TovPanel *lbPrompt() const { return FPrompt; }
    QLabel *lblEditPrompt() const { return FEditPrompt; }
    QLineEdit *edInput() const { return FEdit; }
    QCheckBox *cbx() const { return FCheck; }
    QPushButton *OK() const { return FOK; }
    QPushButton *Cancel() const { return FCancel; }

    // Sets everything up as the routines describe (Caption already set by the caller).
    void Setup(const QString &Prompt, const QString &Value, int MaxLength, const QString &Mask,
               const QString &InvalidChars, const QString &EditPrompt, bool AlignRight, bool FitWidth,
               bool ShowCheck, const QString &CheckCaption, bool CheckEnabled, bool CheckChecked);

private:
    TovPanel *FPanel2;
    TovPanel *FPrompt;
    QLabel *FEditPrompt;
    QLineEdit *FEdit;
    QCheckBox *FCheck;
    QPushButton *FOK;
    QPushButton *FCancel;
};
