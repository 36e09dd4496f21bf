#include "vek/exchange/forms/XMLProgress.h"

#include "vek/backup/TableObjects.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/clients/MultiClient.h"
#include "vek/exchange/ListExport.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QHash<int, XMLProgress::TActivity> &Activities()
{
    static QHash<int, XMLProgress::TActivity> activities;
    return activities;
}

std::unique_ptr<TXMLProgressForm> &TheForm()
{
    static std::unique_ptr<TXMLProgressForm> form;
    return form;
}

QString Doubled(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void SetCaption(TXMLProgressForm &Form, const QString &Text)
{
    Form.setWindowTitle(Text);
    Form.ActivityPanel->setText(Text);
}

// A list file that is not whole is refused before a table is written.
void RequireWholeListFile()
{
    if (const QString problem = ListImport::ListFileProblem(ListImport::Transfer().FileName); !problem.isEmpty())
        throw Exception(problem);
}

// Activity 0: the configuration lists into the current client.
void ImportLists(TXMLProgressForm &Form)
{
    RequireWholeListFile();
    SetCaption(Form, QStringLiteral("Data Import"));
    ListImport::ImportXMLLists(Form.AppendMissing, Form.UpdateExisting, {}, {});
}

// Activity 1: the same into one client of a series, each with its own log.
void ImportClientLists(TXMLProgressForm &Form)
{
    RequireWholeListFile();
    SetCaption(Form, QStringLiteral("Data Import ") + Doubled(MultiClient::GetCurrentClientName()));
    ListImport::ImportXMLListsWithLog(Form.AppendMissing, Form.UpdateExisting, Form.NewLogPerClient);
}

// Activity 2: the configuration lists to the file.
void ExportLists(TXMLProgressForm &Form)
{
    Form.ActivityPanel->setText(QStringLiteral("Data Export"));
    ListExport::ExportLists(Form.FileName, ListImport::Transfer().Catalogue, &Form.Progress);
}

// Activity 12: recommendations, with the window's two post events.
void ImportRecommendations(TXMLProgressForm &Form)
{
    SetCaption(Form, QStringLiteral("Import Recommendations"));
    ListImport::ImportXMLLists(Form.AppendMissing, Form.UpdateExisting, Form.OnBeforePost, Form.OnAfterPost);
}

} // namespace

TXMLProgressForm::TXMLProgressForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("XMLProgressForm"));
    setWindowTitle(QStringLiteral("Data Export"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // It runs its work and closes by itself: a scripted run leaves it alone.
    setProperty("vekClosesItself", true);
    auto *main = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(Panel1);
    ActivityPanel = new QLabel(QStringLiteral("Data Export"), Panel1);
    ActivityPanel->setObjectName(QStringLiteral("ActivityPanel"));
    ActivityPanel->setAlignment(Qt::AlignCenter);
    QFont bold = ActivityPanel->font();
    bold.setBold(true);
    ActivityPanel->setFont(bold);
    Label1 = new QLabel(QStringLiteral("Path :"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    pnlFileName = new QLabel(Panel1);
    pnlFileName->setObjectName(QStringLiteral("pnlFileName"));
    pnlFileName->setFrameShape(QFrame::Panel);
    pnlFileName->setFrameShadow(QFrame::Sunken);
    pnlFileName->setMinimumWidth(300);
    Label2 = new QLabel(QStringLiteral("Progress :"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    grid->addWidget(ActivityPanel, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(pnlFileName, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(ProgressBar1, 2, 1);
    main->addWidget(Panel1);
    btAbort = new QPushButton(QStringLiteral("Abort"), this);
    btAbort->setObjectName(QStringLiteral("btAbort"));
    btAbort->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btAbort);
    main->addLayout(buttons);
    paCaption = ActivityPanel;
    pgBar = ProgressBar1;
    connect(btAbort, &QPushButton::clicked, this, [this] { btAbortClick(); });
    connect(&Progress, &TProgress::progressChanged, this, [this](int Position, int Maximum) {
        ProgressBar1->setRange(0, Maximum);
        ProgressBar1->setValue(Position);
    });
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(5);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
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

void TXMLProgressForm::hideEvent(QHideEvent *Event)
{
    QDialog::hideEvent(Event);
    if (!Running)
        FActivated = false;
}

void TXMLProgressForm::reject()
{
    // Abort and the close box while the activity runs: the run is asked to stop, the window stays.
    if (Running) {
        btAbortClick();
        return;
    }
    QDialog::reject();
}

void TXMLProgressForm::btAbortClick()
{
    if (Running)
        Progress.cancel();
    Global::RefreshActiveForm(false);
}

void TXMLProgressForm::TimerTimer()
{
    done(Completed ? QDialog::Accepted : QDialog::Rejected);
}

void TXMLProgressForm::RunActivity()
{
    switch (Activity) {
    case 0:
        ImportLists(*this);
        return;
    case 1:
        ImportClientLists(*this);
        return;
    case 2:
        ExportLists(*this);
        return;
    case 12:
        ImportRecommendations(*this);
        return;
    default:
        break;
    }
    if (const XMLProgress::TActivity activity = Activities().value(Activity)) {
        activity(*this);
        return;
    }
    throw EDatabaseError(QStringLiteral("This transfer is not available on this system."));
}

void TXMLProgressForm::FormActivate()
{
    if (Running) {
        Global::RefreshActiveForm(false);
        return;
    }
    Running = true;
    Completed = false;
    Progress.clearCancel();
    Global::BeginBusyCursor();
    pnlFileName->setText(Doubled(DisplayName));
    try {
        const auto end = qScopeGuard([this] {
            Global::EndBusyCursor();
            Running = false;
            Timer->start();
        });
        RunActivity();
        Completed = true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TXMLProgressForm.FormActivate()"));
    }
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

TXMLProgressForm *GlobalForm()
{
    return TheForm().get();
}

namespace {

// Makes the transfer window and the transfer of the catalogue's tables.
void Prepare(const QString &FileName, const QString &DisplayName, const QList<TableObjects::TTableObject> &Catalogue)
{
    TheForm() = std::make_unique<TXMLProgressForm>(QApplication::activeWindow());
    TheForm()->FileName = FileName;
    TheForm()->DisplayName = DisplayName;
    ListImport::TTransfer &transfer = ListImport::Transfer();
    transfer.Catalogue = Catalogue;
    transfer.FileName = FileName;
    transfer.Progress = &TheForm()->Progress;
}

void Release()
{
    ListImport::Transfer() = ListImport::TTransfer();
    TheForm().reset();
}

void ShowImportLog()
{
    LogViewer::ShowLogFile(ListImport::ImportLogFileName(), QStringLiteral("Import Log"), 700, 500, false, 9);
}

} // namespace

void ExportConfigListsToXML(const QString &FileName, const QString &DisplayName, bool AllLists, bool Crops,
                            bool Livestock, bool Consumables, bool NumericTags, bool LabTests)
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] {
        Global::EndBusyCursor();
        Release();
    });
    Prepare(FileName, DisplayName,
            ListExport::BuildCatalogue(AllLists, Crops, Livestock, Consumables, NumericTags, LabTests));
    QStringList tables;
    for (const TableObjects::TTableObject &o : ListImport::Transfer().Catalogue)
        tables << o.TableName;
    ListExport::UpdateFieldsOnExport(tables, {QStringLiteral("URI")}, &TheForm()->Progress);
    TheForm()->Activity = 2;
    TheForm()->exec();
}

void ImportConfigListsFromXML(const QString &FileName, const QString &DisplayName, bool AllLists, bool Crops,
                              bool Livestock, bool Consumables, bool NumericTags, bool LabTests, bool AppendMissing,
                              bool UpdateExisting)
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] {
        Global::EndBusyCursor();
        Release();
        ShowImportLog();
    });
    Prepare(FileName, DisplayName,
            ListExport::BuildCatalogue(AllLists, Crops, Livestock, Consumables, NumericTags, LabTests));
    TheForm()->Activity = 0;
    TheForm()->AppendMissing = AppendMissing;
    TheForm()->UpdateExisting = UpdateExisting;
    TheForm()->exec();
}

void StartConfigListsTransfer(const QString &FileName, const QString &DisplayName, bool AllLists, bool Crops,
                              bool Livestock, bool Consumables, bool NumericTags, bool LabTests, bool AppendMissing,
                              bool UpdateExisting)
{
    Global::BeginBusyCursor();
    Prepare(FileName, DisplayName,
            ListExport::BuildCatalogue(AllLists, Crops, Livestock, Consumables, NumericTags, LabTests));
    TheForm()->NewLogPerClient = true;
    TheForm()->Activity = 1;
    TheForm()->AppendMissing = AppendMissing;
    TheForm()->UpdateExisting = UpdateExisting;
}

void ShowConfigListsProgress()
{
    if (TheForm())
        TheForm()->exec();
}

void EndConfigListsTransfer()
{
    Global::EndBusyCursor();
    Release();
    ShowImportLog();
}

bool ImportRecommendationLists(const QString &FileName, const QString &DisplayName, const QString &LabelText,
                               const QList<TableObjects::TTableObject> &Catalogue, bool AppendMissing,
                               bool UpdateExisting, const TListImportPostEvent &BeforePost,
                               const TListImportPostEvent &AfterPost)
{
    const auto end = qScopeGuard([] { Release(); });
    Prepare(FileName, DisplayName, Catalogue);
    TXMLProgressForm &form = *TheForm();
    form.Activity = 12;
    form.AppendMissing = AppendMissing;
    form.UpdateExisting = UpdateExisting;
    form.OnBeforePost = BeforePost;
    form.OnAfterPost = AfterPost;
    form.Label1->setText(LabelText + QStringLiteral(" :"));
    return form.exec() == QDialog::Accepted && !form.Progress.isCancelled();
}

} // namespace XMLProgress
