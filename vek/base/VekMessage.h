#pragma once
// The program's one message box: a plain message with OK, a message with the caller's own button captions, and
// questions answered Yes (6), No (7) or Cancel (2). Every routine goes through one presenter; the box's form (base
// widgets, installed at start-up) answers unless another presenter is installed (tests script the answers and record
// what was shown).

#include <QString>

#include <functional>

namespace VekMessage {

// Kinds callers name in words; the box looks the same for every kind 0 to 5, and shows no icon above 5.
enum TMsgKind : int { mkWarning = 0, mkError = 1, mkQuestion = 4, mkNote = 5 };
// The platform's text alignment numbers.
enum TMsgAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
// Modal results.
enum TMsgResult : int { mrCancel = 2, mrYes = 6, mrNo = 7 };

// OK: "&OK" alone. Custom: the caller's two captions and "&Cancel". YesNoCancel and YesNo: questions.
enum class TMsgButtons { OK, YesNoCancel, YesNo, Custom };

struct TMessageRequest {
    QString Caption;
    QString Heading;
    QString Text;
    int MsgKind = mkNote;
    int Alignment = taCenter;
    TMsgButtons Buttons = TMsgButtons::OK;
    // The answer Enter gives (the default button's).
    int DefaultResult = mrYes;
    // Captions of the first and second button for Custom.
    QString OKCaption = QString();
    QString NoCaption = QString();
};

// The answer Esc gives for a button set, or 0 when Esc does nothing (Yes/No questions).
int EscResult(TMsgButtons buttons);

// Shows the request modally and returns the modal result (6 for OK).
using TMessagePresenter = std::function<int(const TMessageRequest &)>;

// Installs a presenter; an empty one puts the form back.
void SetPresenter(TMessagePresenter presenter);
// The box's form, installed by the base widgets. Without a form (tools, data tests) the text goes to the log and
// the box answers as Esc would, Cancel for a Yes/No question.
void SetFormPresenter(TMessagePresenter presenter);

// Shows any request through the installed presenter and returns its modal result.
int Show(const TMessageRequest &request);
// How many questions (boxes of more than OK) were put so far, so that a window can tell whether it asked already.
int QuestionsAsked();

void ShowMessageBox(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);
void ShowMessageBox2(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);
// The check a command opens with: when nothing is Selected, the note Text under Caption and false.
bool RequireSelection(bool Selected, const QString &Caption, const QString &Text, int Alignment = taCenter);
// OKCaption answers 6, NoCaption 7, "&Cancel" 2; Esc answers 6.
int ShowMessageBoxCustom(const QString &Caption, const QString &Heading, const QString &Text, const QString &OKCaption,
                         const QString &NoCaption, int MsgKind, int Alignment);
// Yes, No and Cancel; No is the default button; Esc answers Cancel.
int AskYesNoCancel(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);
int AskYesNoCancel2(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);
int AskYesNoCancelYesDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind,
                             int Alignment);
int AskYesNoCancelNoDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind,
                            int Alignment);
// Yes and No; Esc does nothing, the close box answers 2.
int AskYesNoYesDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);
int AskYesNoNoDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);

} // namespace VekMessage
