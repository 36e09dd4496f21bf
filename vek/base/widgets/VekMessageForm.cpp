#include "vek/base/widgets/VekMessageForm.h"

#include "lib/ovglob/GlobalTools.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace VekMessage {
namespace {

// Design geometry of the form.
constexpr int kClientWidth = 381;
constexpr int kPnlLeft = 9, kPnlTop = 10, kPnlWidth = 279;
constexpr int kHeadingHeight = 30;
constexpr int kTextLeft = 10, kTextTop = kHeadingHeight + 8;
constexpr int kButtonColumnWidth = 84;
constexpr int kButtonWidth = 77, kButtonHeight = 22;
constexpr int kOKTop = 9, kNoTop = 38, kCancelTop = 67;

} // namespace

QStyle::StandardPixmap IconOfKind(int Kind)
{
    // A person reads the kind from the picture: what stops them, what went wrong, what is asked, what is told.
    switch (Kind) {
    case mkWarning:
        return QStyle::SP_MessageBoxWarning;
    case mkError:
        return QStyle::SP_MessageBoxCritical;
    case 3:
    case mkQuestion:
        return QStyle::SP_MessageBoxQuestion;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

int ShowForm(const TMessageRequest &request)
{
    // No owner: centred over the active window, or the screen when there is none.
    int result = 0;
    {
        TfmVekMessage form(request, QApplication::activeWindow());
        result = form.exec();
    }
    // The window that is active after the box closed is repainted at once.
    if (QWidget *active = QApplication::activeWindow())
        active->repaint();
    return result;
}

} // namespace VekMessage

using namespace VekMessage;

TfmVekMessage::TfmVekMessage(const TMessageRequest &request, QWidget *parent)
    : QDialog(parent), m_buttons(request.Buttons), m_okDefault(request.DefaultResult != mrNo)
{
    setObjectName(QStringLiteral("fmVekMessage"));
    setWindowTitle(request.Caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Arial"), 8));

    m_pnl = new TovPanel(this);
    m_pnl->setObjectName(QStringLiteral("pnl"));
    m_pnl->SetTag(6);
    m_pnl->setGeometry(kPnlLeft, kPnlTop, kPnlWidth, 228);

    m_pnl2 = new TovPanel(m_pnl);
    m_pnl2->setObjectName(QStringLiteral("pnl2"));
    m_pnl2->SetTag(1);
    m_pnl2->SetBevelOuter(bvNone);
    m_pnl2->setGeometry(0, 0, kPnlWidth, kHeadingHeight);

    m_img = new QLabel(m_pnl2);
    m_img->setObjectName(QStringLiteral("img"));
    m_img->setGeometry(0, 0, 37, kHeadingHeight);
    m_img->setAlignment(Qt::AlignCenter);
    m_img->setAttribute(Qt::WA_TranslucentBackground);
    if (request.MsgKind >= 0 && request.MsgKind <= 5)
        m_img->setPixmap(style()->standardIcon(IconOfKind(request.MsgKind)).pixmap(24, 24));

    m_heading = new QLabel(request.Heading, m_pnl2);
    m_heading->setObjectName(QStringLiteral("Heading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setGeometry(37, 0, kPnlWidth - 2 * 37, kHeadingHeight);
    QFont headingFont = font();
    headingFont.setBold(true);
    m_heading->setFont(headingFont);

    // The program's texts break lines with CR; "&" is shown as typed.
    QString text = request.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text = new QLabel(text, m_pnl);
    m_text->setObjectName(QStringLiteral("lbl"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    const Qt::Alignment align = request.Alignment == taRightJustify ? Qt::AlignRight
                                : request.Alignment == taCenter     ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
    m_text->setAlignment(align | Qt::AlignTop);

    auto *buttonColumn = new QWidget(this);
    buttonColumn->setObjectName(QStringLiteral("Panel1"));
    buttonColumn->setGeometry(kClientWidth - kButtonColumnWidth, 0, kButtonColumnWidth, 300);
    const int buttonLeft = (kButtonColumnWidth - kButtonWidth) / 2;
    auto makeButton = [&](const QString &name, const QString &caption, int top, int result) {
        auto *button = new QPushButton(caption, buttonColumn);
        button->setObjectName(name);
        button->setGeometry(buttonLeft, top, kButtonWidth, kButtonHeight);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    const bool question = m_buttons == TMsgButtons::YesNoCancel || m_buttons == TMsgButtons::YesNo;
    QString okCaption = question ? QStringLiteral("&Yes") : QStringLiteral("&OK");
    QString noCaption = QStringLiteral("&No");
    if (m_buttons == TMsgButtons::Custom) {
        okCaption = request.OKCaption;
        noCaption = request.NoCaption;
    }
    m_ok = makeButton(QStringLiteral("btOK"), okCaption, kOKTop, mrYes);
    m_no = makeButton(QStringLiteral("btno"), noCaption, kNoTop, mrNo);
    m_cancel = makeButton(QStringLiteral("btCancel"), QStringLiteral("&Cancel"), kCancelTop, mrCancel);
    m_no->setVisible(m_buttons != TMsgButtons::OK);
    m_cancel->setVisible(m_buttons == TMsgButtons::YesNoCancel || m_buttons == TMsgButtons::Custom);
    (m_okDefault ? m_ok : m_no)->setDefault(true);
    // Captions longer than a standard button (a custom box's) widen the buttons and the box, never cut.
    int width = kButtonWidth;
    for (QPushButton *button : {m_ok, m_no, m_cancel})
        if (!button->isHidden())
            width = qMax(width, button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) +
                                    12);
    m_wider = width - kButtonWidth;
    if (m_wider > 0) {
        buttonColumn->setGeometry(kClientWidth - kButtonColumnWidth, 0, kButtonColumnWidth + m_wider, 300);
        for (QPushButton *button : {m_ok, m_no, m_cancel})
            button->setGeometry(buttonLeft, button->y(), width, kButtonHeight);
    }

    Layout();
}

void TfmVekMessage::Layout()
{
    // The label takes the height of its wrapped text.
    const int textWidth = kPnlWidth - 20;
    m_text->setGeometry(kTextLeft, kTextTop, textWidth, qMax(m_text->heightForWidth(textWidth), 0));
    // A plain message measures to OK; every other box to Cancel, whose place counts even when hidden (custom
    // captions show Cancel too, so measuring them to OK would cut it off under a one-line text).
    const int buttonBottom = (m_buttons == TMsgButtons::OK ? kOKTop : kCancelTop) + kButtonHeight;
    const int pnlHeight = qMax(m_text->y() + m_text->height(), buttonBottom) + 10;
    m_pnl->resize(kPnlWidth, pnlHeight);
    setFixedSize(kClientWidth + m_wider, kPnlTop + pnlHeight + 10);
}

void TfmVekMessage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the default button.
    QPushButton *first = m_okDefault ? m_ok : m_no;
    if (first->isVisible())
        first->setFocus();
}

void TfmVekMessage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (const int result = EscResult(m_buttons))
            done(result);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Enter presses the focused button, otherwise the default one.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused && focused->isVisible() ? focused : (m_okDefault ? m_ok : m_no))->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmVekMessage::reject()
{
    done(m_buttons == TMsgButtons::OK ? mrYes : mrCancel);
}
