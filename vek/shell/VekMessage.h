#pragma once
// The program's one message box: a plain message with OK, and questions answered Yes (6), No (7) or Cancel (2).
// Every routine goes through one presenter; the shell's own form answers unless another presenter is installed
// (tests script the answers and record what was shown).

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace VekMessage {

// Kinds callers name in words; the box looks the same for every kind 0 to 5.
enum TMsgKind : int { mkWarning = 0, mkError = 1, mkQuestion = 4, mkNote = 5 };
// The platform's text alignment numbers.
enum TMsgAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
// Modal results.
enum TMsgResult : int { mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class TMsgButtons { OK, YesNoCancel };

struct TMessageRequest {
    QString Caption;
    QString Heading;
    QString Text;
    int MsgKind = mkNote;
    int Alignment = taCenter;
    TMsgButtons Buttons = TMsgButtons::OK;
    // The answer Enter gives.
    int DefaultResult = mrYes;
};

// Shows the request modally and returns the modal result (6 for OK).
using TMessagePresenter = std::function<int(const TMessageRequest &)>;

// Installs a presenter; an empty one puts the shell's form back.
void SetPresenter(TMessagePresenter presenter);

void ShowMessageBox(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);
// Yes, No and Cancel; No is the default button.
int AskYesNoCancel(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment);

} // namespace VekMessage

// The message box form: heading bar, the text, and a column of buttons.
class TfmVekMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfmVekMessage(const VekMessage::TMessageRequest &request, QWidget *parent = nullptr);

    QLabel *Heading() const { return m_heading; }
    QLabel *Text() const { return m_text; }
    QPushButton *btOK() const { return m_ok; }
    QPushButton *btno() const { return m_no; }
    QPushButton *btCancel() const { return m_cancel; }

    // Esc and the close box.
    void reject() override;

private:
    QLabel *m_heading;
    QLabel *m_text;
    QPushButton *m_ok;
    QPushButton *m_no;
    QPushButton *m_cancel;
    bool m_question;
};
