#include "vek/exchange/forms/XMLProgress.h"

#include "vek/backup/XMLBase.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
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
    // It runs its work and closes by itself: a scripted run leaves it alone.
    setProperty("vekClosesItself", true);
    auto *main = new QVBoxLayout(this);
    paCaption = new QLabel(QStringLiteral("Data Export"), this);
    paCaption->setObjectName(QStringLiteral("paCaption"));
    pgBar = new QProgressBar(this);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    main->addWidget(paCaption);
    main->addWidget(pgBar);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    main->addWidget(btnCancel, 0, Qt::AlignRight);
    connect(btnCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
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
        else if (RunOwn)
            RunOwn(*this);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TXMLProgressForm.FormActivate()"));
    }
    if (Cancelled)
        reject();
    else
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

bool RunListImport(TListImport &Import)
{
    TXMLProgressForm form(QApplication::activeWindow());
    const QString title = Import.ImportKind == 12 ? QStringLiteral("Import Recommendations") : QStringLiteral("Data Import");
    form.setWindowTitle(title);
    form.paCaption->setText(title + QStringLiteral(" : ") + Import.LabelText + QLatin1Char(' ') + Import.DisplayName);
    form.btnCancel->show();
    form.RunOwn = [&Import](TXMLProgressForm &Form) {
        QStringList tables;
        for (const QString &t : Import.Tables)
            tables << t.toLower();
        pt_XMLBase::TXMLImportBase reader;
        reader.OpenReadXMLFile(Import.XMLFile);
        if (!reader.FileContainsTableData())
            return;
        int table = 0;
        while (!Form.Cancelled && reader.NextTable() != 0) {
            if (!tables.contains(reader.TableName.toLower()))
                continue;
            Import.CurrentTable = reader.TableName;
            for (const auto &record : reader.Records) {
                QCoreApplication::processEvents();
                if (Form.Cancelled)
                    return;
                const pt_XMLBase::TTableRecord *current = record.get();
                Import.XMLValue = [current](const QString &Field) {
                    for (const pt_XMLBase::TFieldDefinition &f : current->Fields)
                        if (f.FieldName.compare(Field, Qt::CaseInsensitive) == 0)
                            return f.FieldValue;
                    return QString();
                };
                bool skip = false;
                ++Import.Offered;
                if (Import.BeforePost)
                    Import.BeforePost(Import, skip);
                if (skip)
                    ++Import.Skipped;
            }
            Form.pgBar->setValue(std::min(100, ++table * 100 / std::max<int>(1, int(tables.size()))));
        }
        Import.XMLValue = nullptr;
    };
    return form.exec() == QDialog::Accepted && !form.Cancelled;
}

QString GetListSQL(const QString &TableName)
{
    if (TableName.compare(QStringLiteral("PABR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT * FROM PABR WHERE PABRID > 0");
    return QStringLiteral("SELECT * FROM [") + TableName + QStringLiteral("];");
}

} // namespace XMLProgress
