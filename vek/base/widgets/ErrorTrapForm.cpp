/*
 * Shows an unexpected error in a modal window of fixed size and returns how the user left it:
 * trAbort, trIgnore or trClose. ShowWindow builds the form from the request, and the constructor
 * places every control by pixel positions and keeps the form's own copy of the request for Print
 * Fax. Only done() ends the window, so the details and fax buttons leave it open. The top of the
 * details panel decides both heights: closed, the window ends just above the panel; open, just
 * below it.
 */
#include "vek/base/widgets/ErrorTrapForm.h"
#include "vek/base/widgets/DialogFoot.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The caption names what the next click does, so "Details >>" stands while the panel is closed and
// "No Details <<" while it is open.
const QString kNoDetails = QStringLiteral("No Details <<");
const QString kDetails = QStringLiteral("Details >>");

} // namespace

namespace ErrorTrapForm {

int ShowWindow(const Errors::TErrorTrapRequest &request)
{
    TErrorTrapForm form(request);
    // The trap is never shown under an hourglass.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = form.exec();
    // Override cursors stack, so this takes off only the arrow pushed above, and an hourglass set
    // by the caller shows again.
    QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace ErrorTrapForm

TErrorTrapForm::TErrorTrapForm(const Errors::TErrorTrapRequest &request, QWidget *parent)
    : QDialog(parent), m_request(request)
{
    using namespace Errors;
    setObjectName(QStringLiteral("ErrorTrapForm"));
    setWindowTitle(QStringLiteral("Error Trap..."));
    // Changing the flags of a shown window hides it, so they are set here, before exec() shows the
    // form.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));

    // The form-styling component paints the styled panels (the title bar's gradient and caption).
    auto *styler = new TovGlobalForm(this);
    styler->setObjectName(QStringLiteral("ovGlobalForm1"));
    auto *frame = new TovPanel(this);
    frame->SetTag(6);
    frame->setGeometry(10, 10, 500, 326);
    auto *title = new TovPanel(frame);
    title->setObjectName(QStringLiteral("Panel1"));
    title->SetTag(1);
    title->SetBevelOuter(bvNone);
    title->SetCaption(QStringLiteral("Unexpected Error"));
    title->setGeometry(0, 0, 500, 37);

    auto *intro = new QLabel(QStringLiteral("An unexpected error has occurred. The following information is to "
                                            "assist technical support staff in decoding how the problem may have "
                                            "occured."),
                             frame);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    intro->setFont(QFont(QStringLiteral("Arial"), 9));
    intro->setGeometry(10, 44, 480, 40);

    auto caption = [frame](const char *name, const QString &text, int top) {
        auto *l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(5, top, 85, 21);
    };
    auto value = [frame](const char *name, const QString &text, int top) {
        auto *l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        // Routine and class names are shown as they are: with automatic format detection, a name
        // holding angle brackets could be read as rich text and lose part of itself.
        l->setTextFormat(Qt::PlainText);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The white set for the Window role is painted only when the label fills its own
        // background.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
        l->setIndent(3);
        l->setGeometry(95, top, 395, 21);
        return l;
    };
    caption("Label2", QStringLiteral("Function :"), 92);
    caption("Label3", QStringLiteral("Class :"), 119);
    caption("Label4", QStringLiteral("Message :"), 146);
    value("TheFunction", request.Routine, 92);
    value("ErrType", request.ClassText(), 119);
    auto *msg = new QPlainTextEdit(request.Message, frame);
    msg->setObjectName(QStringLiteral("Msg"));
    msg->setReadOnly(true);
    msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    msg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msg->setGeometry(95, 146, 395, 162);

    m_viewDBInfo = new QPushButton(kDetails, this);
    m_viewDBInfo->setObjectName(QStringLiteral("ViewDBInfo"));
    m_viewDBInfo->setGeometry(10, 343, 110, 25);
    // With autoDefault off here and on the fax and ignore buttons, Enter still presses Abort when
    // one of them has the focus. Left on, the focused button would become the default one.
    m_viewDBInfo->setAutoDefault(false);
    m_viewDBInfo->setVisible(request.HasDetails());
    m_printFax =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Print Fax"), this);
    m_printFax->setObjectName(QStringLiteral("PrintFax"));
    m_printFax->setGeometry(131, 343, 110, 25);
    m_printFax->setAutoDefault(false);
    m_abort = new QPushButton(QStringLiteral("Abort     (recommended)"), this);
    m_abort->setObjectName(QStringLiteral("Abort"));
    m_abort->setGeometry(250, 343, 149, 25);
    m_abort->setDefault(true);
    m_ignore = new QPushButton(QStringLiteral("Ignore"), this);
    m_ignore->setObjectName(QStringLiteral("Ignore"));
    m_ignore->setGeometry(410, 343, 100, 25);
    m_ignore->setAutoDefault(false);

    // The panel exists from the start but lies past the foot of the closed window. QRect::bottom()
    // is the last row inside the button, 343 + 25 - 1 = 367, so with a margin of 9 the panel
    // begins at 367 + 2 + 9 = 378. The closed height is then 377, which leaves 9 rows under the
    // buttons, and DialogFoot finds no shortfall to mend.
    m_pnlDetails = new TovPanel(this);
    m_pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    m_pnlDetails->SetTag(6);
    // Under the buttons by a window's bottom margin: closed, the window keeps that room under them.
    m_pnlDetails->setGeometry(10, m_abort->geometry().bottom() + 2 + DialogFoot::Margin(this), 500, 200);
    m_details = new QPlainTextEdit(m_pnlDetails);
    m_details->setObjectName(QStringLiteral("memDetails"));
    m_details->setReadOnly(true);
    m_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_details->setGeometry(10, 10, 480, 180);
    if (request.HasDetails())
        m_details->setPlainText(request.DetailLines().join(QLatin1Char('\n')));

    connect(m_abort, &QPushButton::clicked, this, [this] { done(Errors::trAbort); });
    connect(m_ignore, &QPushButton::clicked, this, [this] { done(Errors::trIgnore); });
    connect(m_viewDBInfo, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ToggleDetails(); }); });
    connect(m_printFax, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PrintFaxClick(); }); });

    // Opens with the details closed.
    setFixedSize(523, m_pnlDetails->y() - 1);
    m_abort->setFocus();
}

// Flips the state first, then takes caption and height from it. With the panel at 378 and 200
// high, the open window is 378 + 200 + 10 = 588 high and the closed one 377. The size is fixed, so
// it has to be set anew each time, and the move afterwards works from the new height and leaves x
// alone.
void TErrorTrapForm::ToggleDetails()
{
    m_detailsOpen = !m_detailsOpen;
    m_viewDBInfo->setText(m_detailsOpen ? kNoDetails : kDetails);
    const int height = m_detailsOpen ? m_pnlDetails->y() + m_pnlDetails->height() + 10 : m_pnlDetails->y() - 1;
    setFixedSize(width(), height);
    if (QScreen *screen = this->screen())
        move(x(), screen->geometry().height() / 2 - frameGeometry().height() / 2);
}

// Does nothing when no support report is installed. The window stays open afterwards, so the user
// still has to choose how to leave it.
void TErrorTrapForm::PrintFaxClick()
{
    if (Errors::SupportReport())
        Errors::SupportReport()(m_request);
}
