#include "vek/exchange/forms/XMLProgress.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QHash<int, XMLProgress::TActivity> &Activities()
{
    static QHash<int, XMLProgress::TActivity> activities;
    return activities;
}

} // namespace

TXMLProgressForm::TXMLProgressForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("XMLProgressForm"));
    setWindowTitle(QStringLiteral("Data Export"));
    auto *main = new QVBoxLayout(this);
    paCaption = new QLabel(QStringLiteral("Data Export"), this);
    paCaption->setObjectName(QStringLiteral("paCaption"));
    pgBar = new QProgressBar(this);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    main->addWidget(paCaption);
    main->addWidget(pgBar);
    resize(380, 110);
    CloseTimer = new QTimer(this);
    CloseTimer->setSingleShot(true);
    CloseTimer->setInterval(300);
    connect(CloseTimer, &QTimer::timeout, this, [this] { accept(); });
    // The temporary file's name only: the activity creates the file.
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/VEKExport_XXXXXX.xml"));
    if (temp.open())
        FileName = temp.fileName();
}

void TXMLProgressForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!FActivated) {
        FActivated = true;
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

void TXMLProgressForm::FormActivate()
{
    Global::BeginBusyCursor();
    try {
        const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
        if (const XMLProgress::TActivity activity = Activities().value(Activity))
            activity(*this);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TXMLProgressForm.FormActivate()"));
    }
    CloseTimer->start();
}

namespace XMLProgress {

void RegisterActivity(int Number, TActivity Activity)
{
    if (Activity)
        Activities().insert(Number, std::move(Activity));
    else
        Activities().remove(Number);
}

void RunActivity(int Number)
{
    TXMLProgressForm form(QApplication::activeWindow());
    form.Activity = Number;
    form.exec();
}

QString GetListSQL(const QString &TableName)
{
    if (TableName.compare(QStringLiteral("PABR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT * FROM PABR WHERE PABRID > 0");
    return QStringLiteral("SELECT * FROM [") + TableName + QStringLiteral("];");
}

} // namespace XMLProgress
