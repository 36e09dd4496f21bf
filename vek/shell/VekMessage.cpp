/*
 * Shows the program's messages and questions and gives back the answer as a number. A call fills
 * one TMessageRequest and hands it to Present, which passes it to the installed presenter or, when
 * none is set, to a modal TfmVekMessage. The presenter is kept in one static variable, so a change
 * by SetPresenter holds for the calls that follow. The form turns a click, Esc or the close box
 * into the same result numbers a presenter returns.
 */
#include "vek/shell/VekMessage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace VekMessage {
namespace {

// Returned by reference so that SetPresenter can replace it. As a local static it is made on first
// use and starts empty.
TMessagePresenter &Presenter()
{
    static TMessagePresenter presenter;
    return presenter;
}

int ShowForm(const TMessageRequest &request)
{
    TfmVekMessage form(request, QApplication::activeWindow());
    const int result = form.exec();
    // Asked for again after exec: the window active now need not be the one that was the form's
    // parent.
    if (QWidget *active = QApplication::activeWindow())
        active->update();
    return result;
}

int Present(const TMessageRequest &request)
{
    return Presenter() ? Presenter()(request) : ShowForm(request);
}

} // namespace

void SetPresenter(TMessagePresenter presenter)
{
    Presenter() = std::move(presenter);
}

void ShowMessageBox(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    Present({Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::OK, mrYes});
}

int AskYesNoCancel(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    // With mrNo as the default, Enter pressed without reading answers No.
    return Present({Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::YesNoCancel, mrNo});
}

} // namespace VekMessage

using namespace VekMessage;

TfmVekMessage::TfmVekMessage(const TMessageRequest &request, QWidget *parent)
    : QDialog(parent), m_question(request.Buttons != TMsgButtons::OK)
{
    setObjectName(QStringLiteral("fmVekMessage"));
    setWindowTitle(request.Caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumWidth(381);

    m_heading = new QLabel(request.Heading, this);
    m_heading->setObjectName(QStringLiteral("pnl2"));
    m_heading->setFrameShape(QFrame::StyledPanel);
    // The program's texts break lines with CR; "&" is shown as typed.
    QString text = request.Text;
    // The pair goes first: "a\r\nb" becomes one break, where replacing the single CR first would
    // leave two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("lbl"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(279);
    // A number other than 1 or 2 aligns left.
    const Qt::Alignment align = request.Alignment == taRightJustify ? Qt::AlignRight
                                : request.Alignment == taCenter     ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
    m_text->setAlignment(align | Qt::AlignTop);

    m_ok = new QPushButton(m_question ? QStringLiteral("&Yes") : QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_no->setObjectName(QStringLiteral("btno"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    // A plain message hides these two instead of leaving them out, so btno() and btCancel() point
    // to a button for both kinds.
    m_no->setVisible(m_question);
    m_cancel->setVisible(m_question);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Only mrNo selects No; another value, mrCancel included, selects the first button.
    QPushButton *def = request.DefaultResult == mrNo ? m_no : m_ok;
    def->setDefault(true);
    def->setFocus();

    auto *left = new QVBoxLayout;
    left->addWidget(m_heading);
    left->addWidget(m_text, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_no);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

// Ends through done with 6 or 2, because QDialog's own reject would return 0, which is none of the
// answers.
void TfmVekMessage::reject()
{
    // Esc closes a message through its OK button and a question through Cancel.
    done(m_question ? mrCancel : mrYes);
}
