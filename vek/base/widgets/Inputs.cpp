/*
 * Asks the user for one line of text in a small modal form, with an optional check box, and
 * changes the caller's values only when the form ends with OK. The AskFor functions go through
 * Run; Ask fills the form from a request record and adds password echo and refusal of typed
 * characters alone. Both call Setup before the form is shown, which gives the box its validator
 * and lays the form out. TPictureValidator checks the whole text as a validator, and as an event
 * filter it catches refused keys earlier to explain the refusal.
 */
#include "vek/base/widgets/Inputs.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/NumberBoxes.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// ---- TPictureValidator

TPictureValidator::TPictureValidator(const QString &Mask, const QString &InvalidChars, QObject *Parent,
                                     bool TypedOnly)
    : QValidator(Parent), FCapitalise(Mask == Inputs::DefaultMask), FInvalid(InvalidChars), FTypedOnly(TypedOnly)
{
    // A validator made for typed characters only does not watch the box itself; Ask adds a
    // TTypedFilter for that, which refuses without a note.
    if (auto *line = qobject_cast<QLineEdit *>(Parent); line && !TypedOnly)
        line->installEventFilter(this);
}

bool TPictureValidator::Refuses(QChar C) const
{
    return (FLatinOnly && C.unicode() > 128) || FInvalid.contains(C);
}

QString TPictureValidator::RefusalNote(const QString &Box) const
{
    QStringList chars;
    for (QChar c : FInvalid)
        chars << QString(c);
    QString note = QStringLiteral("%1 may not hold ").arg(Box);
    if (!chars.isEmpty())
        note += QStringLiteral("these characters: ") + chars.join(u' ');
    if (FLatinOnly)
        note += (chars.isEmpty() ? QString() : QStringLiteral(", nor ")) +
                QStringLiteral("letters and signs beyond the plain Latin ones (such as \u00E9 or \u00D8)");
    return note + u'.';
}

// A refused character typed is kept from the box; the first says why, once for the box.
bool TPictureValidator::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(Event);
    // Arrows and other keys without text pass, as do Ctrl and Alt combinations; text that Ctrl+V
    // pastes is checked by validate() instead.
    if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Backspace and Enter carry control characters as text, so only printable characters are
    // tested.
    bool refused = false;
    for (QChar c : key->text())
        refused = refused || (c.isPrint() && Refuses(c));
    if (!refused)
        return false;
    // The flag is set before the message opens, so later refused keys are dropped without another
    // note, even if showing this one failed.
    if (!std::exchange(FSaid, true)) {
        auto *line = qobject_cast<QWidget *>(Watched);
        const QString box = line ? NumberBoxes::ColumnName(line) : QString();
        try {
            VekMessage::ShowMessageBox(line ? line->window()->windowTitle() : QString(), QStringLiteral("Please Note"),
                                       RefusalNote(box.isEmpty() ? QStringLiteral("A name") : box),
                                       VekMessage::mkNote, VekMessage::taCenter);
        } catch (...) {
        }
    }
    return true;
}

QValidator::State TPictureValidator::validate(QString &Input, int &) const
{
    if (!FTypedOnly)
        for (QChar c : Input)
            if (Refuses(c))
                return Invalid;
    if (FCapitalise) {
        // The picture's words: a letter after the start, a blank, a digit or one of . , ; : [ ] ( ) begins one.
        static const QString separators = QStringLiteral(" .,;:[]()");
        for (int i = 0; i < Input.size(); ++i) {
            // Letters are only raised, never lowered: "st. john 2b" becomes "St. John 2B". The
            // length stays the same, so the cursor position needs no change.
            const bool wordStart = i == 0 || separators.contains(Input[i - 1]) || Input[i - 1].isDigit();
            if (wordStart && Input[i].isLower())
                Input[i] = Input[i].toUpper();
        }
    }
    return Acceptable;
}

// ---- TInputForm

TInputForm::TInputForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("InputForm"));
    setWindowTitle(QStringLiteral("Information Required..."));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(250);
    new TovGlobalForm(this);
    FPanel2 = new TovPanel(this);
    FPanel2->setObjectName(QStringLiteral("Panel2"));
    FPanel2->SetTag(6);
    FPanel2->SetColor(clSilver);
    FPanel2->setGeometry(10, 10, 360, 90);
    FPrompt = new TovPanel(FPanel2);
    FPrompt->setObjectName(QStringLiteral("lbPrompt"));
    FPrompt->SetTag(1);
    FPrompt->setGeometry(0, 0, 360, 32);
    FEditPrompt = new QLabel(FPanel2);
    FEditPrompt->setObjectName(QStringLiteral("lblEditPrompt"));
    FEditPrompt->hide();
    FEdit = new QLineEdit(FPanel2);
    FEdit->setObjectName(QStringLiteral("edInput"));
    FEdit->setGeometry(10, 41, 340, 22);
    FCheck = new QCheckBox(FPanel2);
    FCheck->setObjectName(QStringLiteral("cbx"));
    FCheck->setGeometry(10, 67, 340, 17);
    FOK = new QPushButton(QStringLiteral("&OK"), this);
    FOK->setObjectName(QStringLiteral("OK"));
    FOK->setDefault(true);
    FOK->setGeometry(295, 111, 75, 25);
    FCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    FCancel->setObjectName(QStringLiteral("Cancel"));
    FCancel->setAutoDefault(false);
    FCancel->setGeometry(209, 111, 75, 25);
    // Callers take 1 as OK and any other result as cancelled.
    connect(FOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(380, 142);
    FEdit->setFocus();
}

// Call once for each form: the moves start from the positions the constructor set, so a second
// call without the check box would take its height off again.
void TInputForm::Setup(const QString &Prompt, const QString &Value, int MaxLength, const QString &Mask,
                       const QString &InvalidChars, const QString &EditPrompt, bool AlignRight, bool FitWidth,
                       bool ShowCheck, const QString &CheckCaption, bool CheckEnabled, bool CheckChecked)
{
    const QString mask = Mask.isEmpty() ? Inputs::DefaultMask : Mask;
    // An edit box does not own its validator, so the box is made its parent and deletes it.
    FEdit->setValidator(new TPictureValidator(mask == Inputs::NoMask ? QString() : mask,
                                              InvalidChars.isEmpty() ? Inputs::DefaultInvalidChars : InvalidChars,
                                              FEdit));
    FEdit->setText(Value);
    // A length of 0 means no limit of the caller's; passed on, it would let nothing be typed.
    if (MaxLength > 0)
        FEdit->setMaxLength(MaxLength);
    FPrompt->SetCaption(Prompt);

    int clientH = height();
    if (ShowCheck) {
        FCheck->setText(CheckCaption);
        FCheck->setEnabled(CheckEnabled);
        FCheck->setChecked(CheckChecked);
    } else {
        FCheck->hide();
        // The panel, both buttons and the window all give up the 17 rows of the check box: the
        // panel shrinks from 90 to 73 and the window from 142 to 125.
        const int dy = FCheck->height();
        FPanel2->resize(FPanel2->width(), FPanel2->height() - dy);
        FOK->move(FOK->x(), FOK->y() - dy);
        FCancel->move(FCancel->x(), FCancel->y() - dy);
        clientH -= dy;
    }

    const bool withPrompt = !EditPrompt.isEmpty();
    int promptW = 0;
    if (withPrompt) {
        FEditPrompt->setText(EditPrompt);
        FEditPrompt->adjustSize();
        promptW = FEditPrompt->width();
        FEditPrompt->show();
    }
    int editW = FEdit->width();
    // Sized for the widest likely text, MaxLength capital Ws.
    if (FitWidth && MaxLength > 0)
        editW = MaxLength * FEdit->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    int checkW = FCheck->width();
    // Only a right-aligned check box is cut to its caption, with 20 for the mark. Otherwise it
    // counts with its full 340, so the form stays at least 380 wide while it shows.
    if (AlignRight && ShowCheck) {
        FCheck->setLayoutDirection(Qt::RightToLeft);
        checkW = FCheck->fontMetrics().horizontalAdvance(CheckCaption) + 20;
    }
    // Ten characters of 8 pixels give an edit box of 80; with a prompt of 60 the content is 80 +
    // 20 + 65 = 165. The window would be 185 but is held to the minimum of 250, so the panel is
    // 230. Right-aligned, the edit box then starts at 230 - 10 - 80 = 140; left-aligned, at 10 +
    // 60 + 5 = 75.
    int contentW = editW + 20 + (withPrompt ? promptW + 5 : 0);
    if (ShowCheck)
        contentW = qMax(contentW, checkW + 20);
    const int clientW = qMax(minimumWidth(), 20 + contentW);
    const int panelW = clientW - 20;
    FPanel2->resize(panelW, FPanel2->height());
    FPrompt->resize(panelW, FPrompt->height());
    const int editY = FEdit->y();
    const int promptY = editY + (FEdit->height() - FEditPrompt->height()) / 2;
    if (AlignRight) {
        FEdit->setGeometry(panelW - 10 - editW, editY, editW, FEdit->height());
        FEditPrompt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FEditPrompt->move(FEdit->x() - 5 - promptW, promptY);
        FCheck->setGeometry(panelW - 10 - checkW, FCheck->y(), checkW, FCheck->height());
    } else {
        FEditPrompt->move(10, promptY);
        FEdit->setGeometry(withPrompt ? 10 + promptW + 5 : 10, editY, editW, FEdit->height());
    }
    FOK->move(clientW - 10 - FOK->width(), FOK->y());
    FCancel->move(FOK->x() - 86, FCancel->y());
    resize(clientW, clientH);
}

namespace {

// Refuses the validator's characters as they are typed; text pasted in passes.
class TTypedFilter : public QObject {
public:
    // The validator is not owned; Ask makes both objects children of the same edit box, so they go
    // with it.
    TTypedFilter(const TPictureValidator *Validator, QObject *Parent) : QObject(Parent), FValidator(Validator) {}
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(Event)->text();
            if (!text.isEmpty() && !(static_cast<QKeyEvent *>(Event)->modifiers() & Qt::ControlModifier))
                for (QChar c : text)
                    if (FValidator->Refuses(c))
                        return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    const TPictureValidator *FValidator;
};

// Value and Checked are written only after OK. StartEmpty hides the old Value from the user but
// does not clear it, so a cancel leaves it as it was. Checked may be null.
bool Run(const QString &Caption, const QString &Prompt, QString &Value, bool StartEmpty, int MaxLength,
         const QString &Mask, const QString &InvalidChars, const QString &EditPrompt, bool AlignRight,
         bool FitWidth, bool ShowCheck, const QString &CheckCaption, bool CheckEnabled, bool CheckChecked,
         bool *Checked)
{
    TInputForm form(QApplication::activeWindow());
    if (!Caption.isEmpty())
        form.setWindowTitle(Caption);
    form.Setup(Prompt, StartEmpty ? QString() : Value, MaxLength, Mask, InvalidChars, EditPrompt, AlignRight,
               FitWidth, ShowCheck, CheckCaption, CheckEnabled, CheckChecked);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Value = form.edInput()->text();
    if (Checked)
        *Checked = form.cbx()->isChecked();
    return true;
}

// A caption given by the caller wins. Otherwise kind "Group" gives the application's name followed
// by " - Add a Group"; arg() applies only to the bracketed part, so a "%1" in the application's
// name is left alone.
QString ItemCaption(bool IsEdit, const QString &ItemKind, const QString &Caption)
{
    if (!Caption.isEmpty())
        return Caption;
    return QCoreApplication::applicationName() + QStringLiteral(" - ") +
           (IsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(ItemKind);
}

} // namespace

namespace Inputs {

// Passes no length limit, so the edit box keeps its own width whatever FitWidth says.
bool AskForText(const QString &Prompt, const QString &Mask, QString &Value, const QString &Caption, bool AlignRight,
                bool FitWidth, const QString &EditPrompt, const QString &InvalidChars)
{
    return Run(Caption, Prompt, Value, false, 0, Mask, InvalidChars, EditPrompt, AlignRight, FitWidth, false,
               QString(), false, false, nullptr);
}

bool AskForNewText(const QString &Prompt, QString &Value, int MaxLength, const QString &Mask, const QString &Caption,
                   bool AlignRight, bool FitWidth, const QString &EditPrompt, const QString &InvalidChars)
{
    return Run(Caption, Prompt, Value, true, MaxLength, Mask, InvalidChars, EditPrompt, AlignRight, FitWidth, false,
               QString(), false, false, nullptr);
}

bool AskForItemName(bool IsEdit, const QString &ItemKind, QString &Value, int MaxLength, const QString &Mask,
                    const QString &Caption, bool AlignRight, bool FitWidth, const QString &EditPrompt,
                    const QString &InvalidChars)
{
    bool unused = false;
    return AskForItemNameEx(IsEdit, ItemKind, Value, MaxLength, QString(), false, false, false, unused, Mask,
                            Caption, AlignRight, FitWidth, EditPrompt, InvalidChars);
}

// ItemKind serves twice: as the prompt on the panel and, when Caption is empty, inside the window
// title.
bool AskForItemNameEx(bool IsEdit, const QString &ItemKind, QString &Value, int MaxLength,
                      const QString &CheckCaption, bool ShowCheck, bool CheckEnabled, bool CheckChecked,
                      bool &Checked, const QString &Mask, const QString &Caption, bool AlignRight, bool FitWidth,
                      const QString &EditPrompt, const QString &InvalidChars)
{
    return Run(ItemCaption(IsEdit, ItemKind, Caption), ItemKind, Value, false, MaxLength, Mask, InvalidChars,
               EditPrompt, AlignRight, FitWidth, ShowCheck, CheckCaption, CheckEnabled, CheckChecked, &Checked);
}

// Request is both question and answer: after OK, Text and Checked are overwritten; after a cancel
// the record is unchanged.
bool Ask(TAppInputRequest &Request)
{
    TInputForm form(QApplication::activeWindow());
    if (!Request.Caption.isEmpty())
        form.setWindowTitle(Request.Caption);
    const QString refused = Request.RefusedChars.isEmpty() ? DefaultInvalidChars : Request.RefusedChars;
    form.Setup(Request.Prompt, Request.Text, Request.MaxLength, Request.Mask, refused, Request.EditPrompt,
               Request.AlignRight, Request.FitWidth, Request.ShowCheck, Request.CheckCaption, Request.CheckEnabled,
               Request.Checked);
    if (Request.RefuseTypedOnly) {
        const QString mask = Request.Mask.isEmpty() ? DefaultMask : Request.Mask;
        // Replaces the validator Setup installed. This one still capitalises but accepts refused
        // characters in the whole text, so pasted ones stay.
        auto *validator = new TPictureValidator(mask == NoMask ? QString() : mask, refused, form.edInput(), true);
        form.edInput()->setValidator(validator);
        // The filter installed last runs first, so a refused key is swallowed here before any
        // filter put on the box earlier sees it.
        form.edInput()->installEventFilter(new TTypedFilter(validator, form.edInput()));
    }
    if (Request.Password) {
        form.edInput()->setEchoMode(QLineEdit::Password);
        // Each character shows as "*", whatever the style's own mark.
        form.edInput()->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Request.Text = form.edInput()->text();
    Request.Checked = form.cbx()->isChecked();
    return true;
}

} // namespace Inputs
