#include "vek/base/widgets/ProgressForm.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/base/Progress.h"
#include "vek/base/widgets/ActiveForm.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

QPointer<TfmProgress> &Current()
{
    static QPointer<TfmProgress> form;
    return form;
}

QString WithDots(const QString &Text)
{
    return Text.contains(QStringLiteral("...")) ? Text : Text + QStringLiteral("...");
}

} // namespace

TfmProgress::TfmProgress(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("fmProgress"));
    setWindowTitle(QStringLiteral("Progress..."));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    new TovGlobalForm(this);
    auto *back = new TovPanel(this);
    back->setObjectName(QStringLiteral("pnlBack"));
    back->SetTag(6);
    back->setGeometry(10, 10, 370, 87);
    FTitle = new TovPanel(back);
    FTitle->setObjectName(QStringLiteral("pnltitle"));
    FTitle->SetTag(1);
    FTitle->setGeometry(0, 0, 370, 32);
    FOp = new QLabel(back);
    FOp->setObjectName(QStringLiteral("lblOp"));
    FOp->setGeometry(10, 41, 350, 14);
    FBar = new QProgressBar(back);
    FBar->setObjectName(QStringLiteral("pg"));
    FBar->setGeometry(10, 58, 350, 17);
    FBar->setTextVisible(false);
    FCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FCancel->setAutoDefault(false);
    FCancel->setGeometry(158, 106, 75, 24);
    connect(FCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("Timer1"));
    FTimer->setInterval(1);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { done(1); });
    // The bar follows the widget-free progress object, and a cancel there is the Cancel button's.
    FProgress = new TProgress(this);
    ProgressForm::FollowProgress(FProgress, FBar);
    connect(FProgress, &TProgress::cancelled, this, [this] { FCancelled = true; });
    resize(392, 136);
}

void TfmProgress::CancelClick()
{
    Global::RefreshActiveForm(true);
    FCancelled = true;
    FProgress->cancel();
    // While the work runs the window stays: the work reads the flag at its next report and the window closes
    // when it returns (closing at once would hide the window, and reports would no longer see the flag).
    if (!FWorking)
        done(2);
}

void TfmProgress::reject()
{
    if (FCancel->isVisible())
        CancelClick();
}

void TfmProgress::ProgressEvent(int Kind, int Value)
{
    switch (Kind) {
    case 0:
        FProgress->setMaximum(Value);
        FBar->setVisible(true);
        FBar->repaint();
        Global::RefreshActiveForm(true);
        break;
    default:
        FProgress->ProgressEvent(Kind, Value);
        break;
    }
}

void TfmProgress::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!FActivated)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    else
        Global::RefreshActiveForm(false);
}

void TfmProgress::FormActivate()
{
    if (FActivated)
        return;
    FActivated = true;
    if (FCancelled) {
        done(2);
        return;
    }
    if (Work) {
        FWorking = true;
        try {
            Work(FCancelled);
        } catch (...) {
            // Work routines report their own errors.
        }
        FWorking = false;
    }
    FTimer->start();
}

namespace ProgressForm {

TfmProgress *fmProgress()
{
    return Current().data();
}

bool RunWithProgress(const TProgressWork &Work, const QString &Caption, const QString &Title,
                     const QString &OperationText, bool ShowCancel)
{
    if (!Work) {
        TfmProgress *open = fmProgress();
        if (!open)
            return false;
        open->Timer1()->start();
        return !open->Cancelled();
    }
    auto *form = new TfmProgress(QApplication::activeWindow());
    Current() = form;
    if (!ShowCancel) {
        form->btnCancel()->hide();
        form->resize(form->width(), form->height() - (form->btnCancel()->height() + 5));
    }
    form->setWindowTitle(Caption.isEmpty() ? QCoreApplication::applicationName() : Caption);
    form->pnltitle()->SetCaption(Title.isEmpty() ? QStringLiteral("Processing") : Title);
    form->lblOp()->setText(OperationText.isEmpty() ? QString() : OperationText + QStringLiteral("..."));
    form->Progress()->setProgress(0);
    form->Work = Work;
    form->exec();
    const bool result = !form->Cancelled();
    Current() = nullptr;
    delete form;
    Global::RefreshActiveForm(false);
    return result;
}

void UpdateProgressWindow(int Position, const QString &OperationText, bool &Cancelled)
{
    TfmProgress *form = fmProgress();
    if (!form || !form->isVisible())
        return;
    Cancelled = form->Cancelled();
    if (OperationText == QStringLiteral(" "))
        form->lblOp()->clear();
    else if (!OperationText.isEmpty())
        form->lblOp()->setText(WithDots(OperationText));
    form->Progress()->setProgress(Position);
    Global::RefreshActiveForm(true);
}

void SetProgressBar(int Kind, int Value)
{
    TfmProgress *form = fmProgress();
    if (!form || !form->isVisible())
        return;
    form->ProgressEvent(Kind, Value);
}

void FollowProgress(TProgress *Progress, QProgressBar *Bar, QLabel *Label)
{
    // The work runs without an event loop: the bar paints at once.
    QObject::connect(Progress, &TProgress::progressChanged, Bar, [Bar](int Position, int Maximum) {
        Bar->setMaximum(Maximum);
        Bar->setValue(Position);
        Bar->repaint();
    });
    if (Label)
        QObject::connect(Progress, &TProgress::textChanged, Label, [Label](const QString &Text) {
            Label->setText(Text);
            Label->repaint();
        });
}

} // namespace ProgressForm
