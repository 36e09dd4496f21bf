#pragma once
// The message box's form.

#include "vek/base/VekMessage.h"

#include <QDialog>
#include <QStyle>

class QLabel;
class QPushButton;
class TovPanel;

// The message box form: heading bar with the icon, the wrapped text, and a column of buttons. Its height follows
// the wrapped text; a question box is never lower than its Cancel button, shown or not.
class TfmVekMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfmVekMessage(const VekMessage::TMessageRequest &request, QWidget *parent = nullptr);

    QLabel *Heading() const { return m_heading; }
    QLabel *Text() const { return m_text; }
    QLabel *Icon() const { return m_img; }
    QPushButton *btOK() const { return m_ok; }
    QPushButton *btno() const { return m_no; }
    QPushButton *btCancel() const { return m_cancel; }

    // The close box: 2 for questions and custom captions (a plain message has no answer to give).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TovPanel *m_pnl;
    TovPanel *m_pnl2;
    QLabel *m_heading;
    QLabel *m_img;
    QLabel *m_text;
    QPushButton *m_ok;
    QPushButton *m_no;
    QPushButton *m_cancel;
    VekMessage::TMsgButtons m_buttons;
    bool m_okDefault;
    // How much wider than the standard column the buttons are, for captions that need it.
    int m_wider = 0;

    void Layout();
};

namespace VekMessage {

// The picture of a message kind 0 to 5: warning 0, error 1, question 3 and 4, information 2 and 5.
QStyle::StandardPixmap IconOfKind(int Kind);

// Shows the form modally over the active window and returns its modal result.
int ShowForm(const TMessageRequest &request);

} // namespace VekMessage
