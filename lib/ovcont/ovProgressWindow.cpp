/*
 * Builds the fixed-size progress dialog, stacks its parts from top to bottom and runs the work
 * with a flag around it. AddLine collects captioned lines that FitLayout places later. RunWork
 * sets the flag that CancelClick reads, and stores an exception for TakeError to hand over.
 */
#include "lib/ovcont/ovProgressWindow.h"

#include "lib/ovglob/GlobalTools.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int Margin = 8, PanelWidth = 370, HeadingHeight = 32, TextHeight = 16, Gap = 6, LineStep = 22, BarHeight = 18,
              ButtonWidth = 75, ButtonHeight = 24;

} // namespace

TovProgressWindow::TovProgressWindow(QWidget *Parent) : QDialog(Parent)
{
    // CustomizeWindowHint drops the default title bar buttons, so the title bar shows no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    FStyler = new TovGlobalForm(this);
    FBack = new TovPanel(this);
    FBack->setObjectName(QStringLiteral("pnlBack"));
    FBack->SetTag(6);
    FBack->move(Margin, Margin);
    FHeading = new TovPanel(FBack);
    FHeading->setObjectName(QStringLiteral("pnlHeading"));
    FHeading->SetTag(1);
    FHeading->setGeometry(0, 0, PanelWidth, HeadingHeight);
    FOperation = new QLabel(FBack);
    FOperation->setObjectName(QStringLiteral("lblOperation"));
    FOperation->setTextFormat(Qt::PlainText);
    FOperation->setGeometry(Margin, HeadingHeight + Gap, PanelWidth - 2 * Margin, TextHeight);
    FBar = new QProgressBar(FBack);
    FBar->setObjectName(QStringLiteral("pbProgress"));
    FBar->setTextVisible(false);
    FCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    // An auto-default button in a dialog would answer Enter, and a stray Enter would cancel the
    // work.
    FCancel->setAutoDefault(false);
    // The call goes through the virtual method, so a derived window's own cancel rule applies.
    connect(FCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    FitLayout();
}

void TovProgressWindow::AddLine(QLabel *Caption, QLabel *Value)
{
    // Changing the parent hides a widget, so an added line stays invisible until FitLayout shows
    // it.
    Caption->setParent(FBack);
    Caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Value->setParent(FBack);
    Value->setTextFormat(Qt::PlainText);
    FLines.append(std::make_pair(Caption, Value));
}

void TovProgressWindow::FitLayout()
{
    int top = HeadingHeight + Gap + TextHeight + Gap;
    int barTop = top;
    for (const auto &[caption, value] : FLines) {
        const bool shown = !caption->text().isEmpty();
        caption->setVisible(shown);
        value->setVisible(shown);
        if (!shown)
            continue;
        caption->setGeometry(Margin, top, 96, LineStep - 4);
        value->setGeometry(110, top, PanelWidth - 118, LineStep - 4);
        top += LineStep;
        barTop = top + Gap;
    }
    // Without lines the bar sits at 32 + 6 + 16 + 6 = 60; one shown line takes 60 as its top and
    // moves the bar to 60 + 22 + 6 = 88. Hidden lines take no room.
    FBar->setGeometry(Margin, barTop, PanelWidth - 2 * Margin, BarHeight);
    FBack->resize(PanelWidth, barTop + BarHeight + 10);
    const int panelBottom = FBack->y() + FBack->height();
    FCancel->setGeometry((PanelWidth + 2 * Margin - ButtonWidth) / 2, panelBottom + Margin, ButtonWidth, ButtonHeight);
    setFixedSize(PanelWidth + 2 * Margin, panelBottom + 40);
}

void TovProgressWindow::CancelClick()
{
    // While the work runs the window stays: the work reads the request at its next report and the window closes
    // when it returns.
    if (!FWorking)
        done(QDialog::Rejected);
}

void TovProgressWindow::RunWork(const std::function<void()> &Work)
{
    FWorking = true;
    try {
        Work();
    } catch (...) {
        // An exception must not travel through Qt's event loop, so it is stored. TakeError has to
        // follow, or a later run would report this error as its own.
        FError = std::current_exception();
    }
    FWorking = false;
}

std::exception_ptr TovProgressWindow::TakeError()
{
    std::exception_ptr error = FError;
    FError = nullptr;
    return error;
}
