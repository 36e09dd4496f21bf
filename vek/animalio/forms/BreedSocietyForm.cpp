#include "vek/animalio/forms/BreedSocietyForm.h"

#include "vek/animalio/CSVImport.h"
#include "vek/animalio/forms/AnimalioFormTools.h"
#include "vek/animalio/forms/CSVImportForm.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace BreedSocietyFiles;

namespace {

const QString kBackup = QStringLiteral("We strongly recommend that you backup your data before proceeding with this "
                                       "import.");

template <class F> void Trapped(const char *Routine, F &&Work)
{
    try {
        Work();
    } catch (const std::exception &) {
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

} // namespace

namespace BreedSocietyForm {

void ShowBreedSocietyWeightImport()
{
    TfmImportNZBreedSocietyWeight form(QApplication::activeWindow());
    KeyForms::ShowModal(&form);
    if (form.ImportRan())
        SaveTraitChoices(form.Choices());
}

} // namespace BreedSocietyForm

TfmImportNZBreedSocietyWeight::TfmImportNZBreedSocietyWeight(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmImportNZBreedSocietyWeight"));
    const QString title = QStringLiteral("Import %1 Animal Weights").arg(SocietyName());
    setWindowTitle(title);
    lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    const auto label = [this](const QString &Text) { return new QLabel(Text, this); };
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Step 1) Import Data from File...")), 0, 0);
    btnFileLocation = new QPushButton(QStringLiteral("..."), this);
    btnFileLocation->setObjectName(QStringLiteral("btnFileLocation"));
    btnFileLocation->setToolTip(QStringLiteral("Click to choose the location of the import file"));
    btnFileLocation->setFixedWidth(32);
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setReadOnly(true);
    btnViewFile = new QPushButton(QStringLiteral("View..."), this);
    btnViewFile->setObjectName(QStringLiteral("btnViewFile"));
    btnViewFile->setToolTip(QStringLiteral("View selected file"));
    auto *file = new QHBoxLayout;
    file->addWidget(btnFileLocation);
    file->addWidget(edFileName, 1);
    file->addWidget(btnViewFile);
    grid->addLayout(file, 0, 1);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(label(QStringLiteral("Step %1) %2").arg(i + 2).arg(MeasureCaptions()[i])), i + 1, 0);
        cbxTraits[size_t(i)] = new QComboBox(this);
        cbxTraits[size_t(i)]->setObjectName(QStringLiteral("cbxTraits%1").arg(i + 1));
        btnAddTrait[size_t(i)] = new QPushButton(QStringLiteral("New..."), this);
        btnAddTrait[size_t(i)]->setObjectName(QStringLiteral("btnAddTrait%1").arg(i + 1));
        btnAddTrait[size_t(i)]->setToolTip(QStringLiteral("Create a New Weight"));
        auto *row = new QHBoxLayout;
        row->addWidget(cbxTraits[size_t(i)], 1);
        row->addWidget(btnAddTrait[size_t(i)]);
        grid->addLayout(row, i + 1, 1);
    }
    grid->addWidget(label(QStringLiteral("Step 6) Click on Continue button...")), 5, 0, 1, 2);
    chkViewLog = new QCheckBox(QStringLiteral("View Event &Log after Import"), this);
    chkViewLog->setObjectName(QStringLiteral("chkViewLog"));
    chkViewLog->setChecked(true);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setValue(0);
    auto *note = new QLabel(QStringLiteral("<span style='color:red'><b>IMPORTANT</b></span><br>") + kBackup, this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setVisible(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(lblTitle);
    outer->addLayout(grid);
    outer->addWidget(chkViewLog);
    outer->addWidget(lblProgress);
    outer->addWidget(pbProgress);
    outer->addWidget(note);
    outer->addStretch(1);
    outer->addLayout(buttons);
    resize(560, 380);

    FChoices = LoadTraitChoices();
    FillTraitLists();
    for (int i = 0; i < 4; ++i) {
        connect(cbxTraits[size_t(i)], &QComboBox::activated, this, [this, i] {
            Trapped("TfmImportNZBreedSocietyWeight.cbxTraitsSelectClick", [&] { TraitChosen(i); });
        });
        connect(btnAddTrait[size_t(i)], &QPushButton::clicked, this, [this] {
            Trapped("TfmImportNZBreedSocietyWeight.btnAddTraitClick", [&] {
                ScafoldCommands::OpenScreenFor(QStringLiteral("Traits Setup"),
                                               ScafoldCommands::Screen<"ShowSATraitsSetup">(), {0},
                                               QStringLiteral("TfmImportNZBreedSocietyWeight.btnAddTraitClick"));
                FillTraitLists();
            });
        });
    }
    connect(btnFileLocation, &QPushButton::clicked, this,
            [this] { Trapped("TfmImportNZBreedSocietyWeight.btnFileLocationClick", [&] { FileLocationClick(); }); });
    connect(btnViewFile, &QPushButton::clicked, this,
            [this] { Trapped("TfmImportNZBreedSocietyWeight.btnViewFileClick", [&] { ViewFileClick(); }); });
    connect(btnContinue, &QPushButton::clicked, this,
            [this] { Trapped("TfmImportNZBreedSocietyWeight.actImportExecute", [&] { actImportExecute(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    actImportUpdate();
}

void TfmImportNZBreedSocietyWeight::FillTraitLists()
{
    QStringList conditions;
    if (!AnimalioFormTools::ServiceEnabled("SA_BreedPlan"))
        conditions << QStringLiteral(" (Nz(IsBreedPlan, 0) = 0)");
    if (!AnimalioFormTools::ServiceEnabled("SA_LambPlan"))
        conditions << QStringLiteral(" (Nz(IsLambPlan, 0) = 0)");
    QString sql = QStringLiteral("select   SA_TraitList.TraitID,   SA_TraitList.TraitLongName from SA_TraitList");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" order by TraitLongName");
    QList<std::pair<int, QString>> traits;
    for (const auto q = dbUtil::OpenBoundQuery(sql, {}); !q->Eof(); q->Next())
        traits.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});
    FFilling = true;
    for (int i = 0; i < 4; ++i) {
        QComboBox *list = cbxTraits[size_t(i)];
        list->clear();
        for (const auto &[id, name] : traits)
            list->addItem(name, id);
        list->setCurrentIndex(list->findData(FChoices[size_t(i)]));
    }
    FFilling = false;
    actImportUpdate();
}

void TfmImportNZBreedSocietyWeight::TraitChosen(int Measure)
{
    if (FFilling)
        return;
    QComboBox *list = cbxTraits[size_t(Measure)];
    const int trait = list->currentData().isValid() ? list->currentData().toInt() : -1;
    const int other = ChoiceClash(FChoices, Measure, trait);
    if (other >= 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("Trait \"%1\" is already assigned to \"%2\". Please select another "
                                                  "Trait.")
                                       .arg(cbxTraits[size_t(other)]->currentText(), MeasureCaptions()[other]),
                                   VekMessage::mkError, VekMessage::taLeftJustify);
        list->setCurrentIndex(-1);
    } else {
        FChoices[size_t(Measure)] = trait;
    }
    actImportUpdate();
}

void TfmImportNZBreedSocietyWeight::SetFileName(const QString &Name)
{
    edFileName->setText(Name);
    edFileName->setToolTip(Name);
    actImportUpdate();
}

void TfmImportNZBreedSocietyWeight::FileLocationClick()
{
    QString name = edFileName->text();
    const QString folder = name.isEmpty() ? QString() : QFileInfo(name).absolutePath();
    int filterIndex = 1;
    const QString filter = QStringLiteral("NZ Breed Society|*.dat|All Files|*.*");
    const auto &dialog = Registry::Entry<CSVImportForm::TImportFileDialog>();
    const bool chosen = dialog ? dialog(name, folder, filter, filterIndex)
                               : CSVImportForm::QtImportFileDialog(name, folder, filter, filterIndex);
    if (chosen && QFileInfo(name).isFile())
        SetFileName(name);
}

void TfmImportNZBreedSocietyWeight::ViewFileClick()
{
    const QString name = edFileName->text();
    if (name.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   QStringLiteral("First specify the import data filename."), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    if (!QFileInfo(name).isFile())
        return;
    TStringList lines;
    for (const QString &line : CSVImport::ReadImportFile(name))
        lines.Add(line);
    NotesEditor::ShowNotesEditor(lines, 16, nullptr, QFileInfo(name).fileName());
}

void TfmImportNZBreedSocietyWeight::actImportUpdate()
{
    bool chosen = !edFileName->text().isEmpty();
    for (QComboBox *list : cbxTraits)
        chosen = chosen && list->currentIndex() >= 0;
    btnContinue->setEnabled(chosen);
}

void TfmImportNZBreedSocietyWeight::actImportExecute()
{
    const QString name = edFileName->text();
    if (!QFileInfo(name).isFile()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("The file \"%1\" does not exist.").arg(name), VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return;
    }
    if (Import())
        accept();
}

bool TfmImportNZBreedSocietyWeight::Import()
{
    const QString name = edFileName->text();
    pbProgress->setValue(0);
    AnimalioFormTools::TBusy busy;
    QStringList lines;
    try {
        lines = CSVImport::ReadImportFile(name);
    } catch (const EInOutError &e) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), e.Message(), VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return false;
    }
    const TReadOutcome outcome = CheckLines(lines, name);
    if (outcome.Status != rsRead) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), outcome.Message, VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return true;
    }
    Log.Clear();
    Log.ImportedFileName = name;
    Log.LogFileName = EventLogFile();
    FImportRan = true;
    const auto finish = [this] {
        lblProgress->clear();
        pbProgress->setValue(0);
        try {
            Log.SaveToFile();
        } catch (const std::exception &) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportNZBreedSocietyWeight.SaveLog"));
        }
        if (chkViewLog->isChecked())
            NotesEditor::ShowNotesEditor(Log.Lines, 112, nullptr, QStringLiteral("ImportEventLog.txt"));
        else
            VekMessage::ShowMessageBox(lblTitle->text(), QStringLiteral("Import Complete"), Log.GetSummaryText(),
                                       VekMessage::mkNote, VekMessage::taCenter);
    };
    try {
        ImportWeightLines(
            lines, FChoices, Log,
            [this](int Maximum) {
                lblProgress->setText(QStringLiteral("Processing Animal Info..."));
                pbProgress->setMaximum(std::max(1, Maximum));
                repaint();
            },
            [this] { pbProgress->setValue(pbProgress->value() + 1); });
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}
