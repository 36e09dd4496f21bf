/*
 * Drives one dialog class in three modes: importing animal weights, exporting animals and
 * exporting mature weights. FMode decides which widgets show and what Continue does. An import
 * goes from the file through a check of all its lines to ImportWeightLines, with the result kept
 * in Log; an export starts on a page for selecting animals, moves to the options page and then
 * writes its lines to the chosen file. FChoices holds the trait id for each of the four measures
 * and is shared by the lists, the import and the mature weight export. The functions that open the
 * dialog save those choices afterwards if a run was started.
 */
#include "vek/animalio/forms/BreedSocietyForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/TextFiles.h"
#include "vek/animalio/BreedSocietyExport.h"
#include "vek/animalio/CSVImport.h"
#include "vek/animalio/forms/CSVExportForm.h"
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
#include <QListWidget>
#include <QVBoxLayout>

using namespace BreedSocietyFiles;

namespace {

const QString kBackup = QStringLiteral("We strongly recommend that you backup your data before proceeding with this "
                                       "import.");

using AnimalioFormTools::Trapped;

} // namespace

namespace BreedSocietyForm {

// Saving depends on ImportRan(), not on how the dialog was closed: after an import that stopped
// with an exception the screen stays open, and the choices are kept even if the user then cancels.
// Closing without a run discards any changes to the lists.
void ShowBreedSocietyWeightImport()
{
    TfmImportNZBreedSocietyWeight form(QApplication::activeWindow());
    KeyForms::ShowModal(&form);
    if (form.ImportRan())
        SaveTraitChoices(form.Choices());
}

// No choices are saved here, as this mode hides the trait lists and ExportAnimals does not use
// them.
void ShowBreedSocietyAnimalExport()
{
    TfmImportNZBreedSocietyWeight form(QApplication::activeWindow(), TfmImportNZBreedSocietyWeight::smAnimalExport);
    KeyForms::ShowModal(&form);
}

void ShowBreedSocietyMatureWeightExport()
{
    TfmImportNZBreedSocietyWeight form(QApplication::activeWindow(), TfmImportNZBreedSocietyWeight::smMatureExport);
    KeyForms::ShowModal(&form);
    if (form.ImportRan())
        SaveTraitChoices(form.Choices());
}

} // namespace BreedSocietyForm

namespace {

// Read when the constructor preselects the mature weight type and written by ExportMatureWeights;
// both must use the same key for the choice to be remembered.
const QString kMatureWeightSetting = QStringLiteral("SA_BSMatureWeightID");

// The title is also the caption of most message boxes, through windowTitle(), so each message
// names the running mode. Import is the default branch.
QString ModeTitle(int Mode)
{
    switch (Mode) {
    case TfmImportNZBreedSocietyWeight::smAnimalExport:
        return QStringLiteral("Export %1 Animals").arg(SocietyName());
    case TfmImportNZBreedSocietyWeight::smMatureExport:
        return QStringLiteral("Export %1 Animal Mature Weights").arg(SocietyName());
    default:
        return QStringLiteral("Import %1 Animal Weights").arg(SocietyName());
    }
}

} // namespace

// Builds the widgets of all three modes and then hides what the mode does not need, so every
// pointer is valid whatever the mode. The choices are loaded and the lists filled only after the
// widgets exist.
TfmImportNZBreedSocietyWeight::TfmImportNZBreedSocietyWeight(QWidget *parent, int Mode) : QDialog(parent), FMode(Mode)
{
    setObjectName(QStringLiteral("fmImportNZBreedSocietyWeight"));
    const QString title = ModeTitle(Mode);
    setWindowTitle(title);
    lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    const auto label = [this](const QString &Text) { return new QLabel(Text, this); };
    auto *grid = new QGridLayout;
    // True for both export modes, where selecting the animals is step 1 and the file therefore
    // becomes step 2.
    const bool exporting = Mode != smImport;
    lblStep1 = label(exporting ? QStringLiteral("Step 2) Export Data to File...")
                               : QStringLiteral("Step 1) Import Data from File..."));
    grid->addWidget(lblStep1, 0, 0);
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
    btnFileSave = new QPushButton(QStringLiteral("..."), this);
    btnFileSave->setObjectName(QStringLiteral("btnFileSave"));
    btnFileSave->setFixedWidth(32);
    // The two "..." buttons share one place: the first picks an existing file to read, the second
    // a name to write, and exactly one of them is shown.
    btnFileLocation->setVisible(!exporting);
    btnFileSave->setVisible(exporting);
    btnViewFile->setVisible(!exporting);
    auto *file = new QHBoxLayout;
    file->addWidget(btnFileLocation);
    file->addWidget(btnFileSave);
    file->addWidget(edFileName, 1);
    file->addWidget(btnViewFile);
    grid->addLayout(file, 0, 1);
    // Keeps the step numbers unbroken. An import has the file as 1, the measures as 2 to 5 and
    // Continue as 6; the mature weight export has animals 1, file 2, measures 3 to 6 and Continue
    // 7. The animal export hides the measures and uses 3 for the code and 4 for Continue. A change
    // here must be matched in lblLastStep.
    const int first = Mode == smMatureExport ? 3 : 2;
    // The index i ties together the label, list, button, caption and FChoices entry of one
    // measure. Grid rows run from 1 to 4 because row 0 holds the file, and the object names also
    // count from 1, so index 0 is cbxTraits1.
    for (int i = 0; i < 4; ++i) {
        lblTraits[size_t(i)] = label(QStringLiteral("Step %1) %2").arg(i + first).arg(MeasureCaptions()[i]));
        grid->addWidget(lblTraits[size_t(i)], i + 1, 0);
        cbxTraits[size_t(i)] = new QComboBox(this);
        cbxTraits[size_t(i)]->setObjectName(QStringLiteral("cbxTraits%1").arg(i + 1));
        btnAddTrait[size_t(i)] = new QPushButton(QStringLiteral("New..."), this);
        btnAddTrait[size_t(i)]->setObjectName(QStringLiteral("btnAddTrait%1").arg(i + 1));
        btnAddTrait[size_t(i)]->setToolTip(QStringLiteral("Create a New Weight"));
        btnAddTrait[size_t(i)]->setVisible(!exporting);
        const bool lists = Mode != smAnimalExport;
        lblTraits[size_t(i)]->setVisible(lists);
        cbxTraits[size_t(i)]->setVisible(lists);
        auto *row = new QHBoxLayout;
        row->addWidget(cbxTraits[size_t(i)], 1);
        row->addWidget(btnAddTrait[size_t(i)]);
        grid->addLayout(row, i + 1, 1);
    }
    lblCode = label(QStringLiteral("Step 3) Enter Breed Society Code..."));
    edBreedSocietyCode = new QLineEdit(this);
    edBreedSocietyCode->setObjectName(QStringLiteral("edBreedSocietyCode"));
    edBreedSocietyCode->setMaxLength(5);
    grid->addWidget(lblCode, 5, 0);
    grid->addWidget(edBreedSocietyCode, 5, 1, Qt::AlignLeft);
    lblCode->setVisible(Mode == smAnimalExport);
    edBreedSocietyCode->setVisible(Mode == smAnimalExport);
    // The age window of the mature weighings: a weight type with one, remembered per client.
    lblMatureWeight = label(QStringLiteral("Mature weight type"));
    cbMatureWeight = new QComboBox(this);
    cbMatureWeight->setObjectName(QStringLiteral("cbMatureWeight"));
    grid->addWidget(lblMatureWeight, 6, 0);
    grid->addWidget(cbMatureWeight, 6, 1);
    lblMatureWeight->setVisible(Mode == smMatureExport);
    cbMatureWeight->setVisible(Mode == smMatureExport);
    // Only this mode needs the query. A weight type is listed only when both its start and end age
    // are filled in, and its id is stored as the item's data.
    if (Mode == smMatureExport) {
        for (const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT WeightID, WeightName FROM SA_WeightList WHERE "
                                                                  "StartAge IS NOT NULL AND EndAge IS NOT NULL ORDER BY "
                                                                  "WeightName"),
                                                   {});
             !q->Eof(); q->Next())
            cbMatureWeight->addItem(q->Field(1)->AsString(), q->Field(0)->AsInteger());
        // Adding the first item to an empty combo box selects it, so this line also clears that
        // selection: with no remembered type, or one no longer listed, findData gives -1 and the
        // box is blank. Continue then asks for a type instead of using the first one.
        cbMatureWeight->setCurrentIndex(
            cbMatureWeight->findData(ConfigFiler::GetConfigInteger(3, kMatureWeightSetting, -1)));
    }
    lblLastStep = label(Mode == smAnimalExport   ? QStringLiteral("Step 4) Click on Continue button...")
                        : Mode == smMatureExport ? QStringLiteral("Step 7) Click on Continue button...")
                                                 : QStringLiteral("Step 6) Click on Continue button..."));
    grid->addWidget(lblLastStep, 7, 0, 1, 2);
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
    note->setVisible(!exporting);
    chkViewLog->setVisible(!exporting);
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
    pgOptions = new QWidget(this);
    pgOptions->setObjectName(QStringLiteral("pgOptions"));
    // Setting the layout makes pgOptions the parent of the widgets in the grid, although they were
    // created with the dialog as parent. That is what lets one call show or hide the whole page.
    pgOptions->setLayout(grid);
    pgSelect = new QWidget(this);
    pgSelect->setObjectName(QStringLiteral("pgSelect"));
    auto *select = new QVBoxLayout(pgSelect);
    select->setContentsMargins(0, 0, 0, 0);
    select->addWidget(new QLabel(QStringLiteral("Step 1) Select Animals to Export"), pgSelect));
    FrameAnimals = new TFrameExportAnimalList(pgSelect);
    select->addWidget(FrameAnimals, 1);
    // Exactly one page is visible at the start. An export begins with the animals and reaches the
    // options through Continue; an import has only the options page.
    pgSelect->setVisible(exporting);
    pgOptions->setVisible(!exporting);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(lblTitle);
    outer->addWidget(pgSelect, 1);
    outer->addWidget(pgOptions);
    outer->addWidget(chkViewLog);
    outer->addWidget(lblProgress);
    outer->addWidget(pbProgress);
    outer->addWidget(note);
    // In an export the animal list takes the spare height, so the filler gets no stretch; in an
    // import the filler takes it and keeps the fields together at the top.
    outer->addStretch(exporting ? 0 : 1);
    outer->addLayout(buttons);
    pbProgress->setVisible(!exporting);
    resize(exporting ? 520 : 560, Mode == smAnimalExport ? 480 : Mode == smMatureExport ? 410 : 380);

    // Must come before FillTraitLists, which selects in each list the trait that FChoices names.
    FChoices = LoadTraitChoices();
    FillTraitLists();
    for (int i = 0; i < 4; ++i) {
        // activated is emitted for a user's pick only, not for setCurrentIndex, so clearing a list
        // in code does not call TraitChosen again.
        connect(cbxTraits[size_t(i)], &QComboBox::activated, this, [this, i] {
            Trapped("TfmImportNZBreedSocietyWeight.cbxTraitsSelectClick", [&] { TraitChosen(i); });
        });
        connect(btnAddTrait[size_t(i)], &QPushButton::clicked, this, [this] {
            Trapped("TfmImportNZBreedSocietyWeight.btnAddTraitClick", [&] {
                ScafoldCommands::OpenScreenFor(QStringLiteral("Traits Setup"),
                                               ScafoldCommands::Screen<"ShowSATraitsSetup">(), {0},
                                               QStringLiteral("TfmImportNZBreedSocietyWeight.btnAddTraitClick"));
                // All four lists are filled again so that a newly created trait can be picked in
                // any of them; the current picks come back from FChoices, and the new trait is not
                // selected by itself.
                FillTraitLists();
            });
        });
    }
    connect(btnFileLocation, &QPushButton::clicked, this,
            [this] { Trapped("TfmImportNZBreedSocietyWeight.btnFileLocationClick", [&] { FileLocationClick(); }); });
    connect(btnFileSave, &QPushButton::clicked, this,
            [this] { Trapped("TfmImportNZBreedSocietyWeight.btnFileSaveClick", [&] { FileSaveClick(); }); });
    connect(btnViewFile, &QPushButton::clicked, this,
            [this] { Trapped("TfmImportNZBreedSocietyWeight.btnViewFileClick", [&] { ViewFileClick(); }); });
    connect(btnContinue, &QPushButton::clicked, this,
            [this] { Trapped("TfmImportNZBreedSocietyWeight.actImportExecute", [&] { actImportExecute(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    actImportUpdate();
}

// Rebuilds the four lists from one query and restores their selections from FChoices. It runs at
// construction and again after the traits setup screen was opened.
void TfmImportNZBreedSocietyWeight::FillTraitLists()
{
    QStringList conditions;
    // A service that is not enabled removes its own traits from the lists. Nz turns an empty flag
    // into 0, so unflagged traits stay. With both services off, the two conditions are joined by
    // AND; with both on, there is no WHERE at all.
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
    // Makes TraitChosen return at once while the lists are cleared and refilled, so that passing
    // selections cannot overwrite FChoices.
    FFilling = true;
    for (int i = 0; i < 4; ++i) {
        QComboBox *list = cbxTraits[size_t(i)];
        list->clear();
        for (const auto &[id, name] : traits)
            list->addItem(name, id);
        // A stored trait that is no longer listed gives index -1, which leaves the list blank; in
        // import mode that keeps Continue disabled until a trait is picked.
        list->setCurrentIndex(list->findData(FChoices[size_t(i)]));
    }
    FFilling = false;
    actImportUpdate();
}

// Accepts a pick only if no other measure already uses the trait. For example, when measure 0
// holds trait 7 and trait 7 is picked for measure 2, ChoiceClash returns 0, the message names that
// measure's caption, and list 2 is cleared.
void TfmImportNZBreedSocietyWeight::TraitChosen(int Measure)
{
    if (FFilling)
        return;
    QComboBox *list = cbxTraits[size_t(Measure)];
    // An entry without data counts as -1, the same value that stands for no selection elsewhere in
    // this form.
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
        // The only place where a user's pick enters FChoices; a clashing trait never gets here.
        FChoices[size_t(Measure)] = trait;
    }
    actImportUpdate();
}

// Used for the file to read and for the file to write, so whether it exists is left to the
// callers.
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
    // Only an existing file is taken over, since this path is going to be read; otherwise the
    // earlier name stays.
    if (chosen && QFileInfo(name).isFile())
        SetFileName(name);
}

void TfmImportNZBreedSocietyWeight::ViewFileClick()
{
    const QString name = edFileName->text();
    if (name.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   QStringLiteral("First specify the import data filename."), VekMessage::mkWarning,
                                   VekMessage::taCenter);
        return;
    }
    // A file that was chosen but has since disappeared ends the call without a message; only the
    // case with no name at all gets a warning.
    if (!QFileInfo(name).isFile())
        return;
    // The editor works on a TStringList, so the lines are copied over; edits made there do not
    // reach the file through this method.
    TStringList lines;
    for (const QString &line : CSVImport::ReadImportFile(name))
        lines.Add(line);
    NotesEditor::ShowNotesEditor(lines, 16, nullptr, QFileInfo(name).fileName());
}

void TfmImportNZBreedSocietyWeight::actImportUpdate()
{
    // Exports keep the button enabled because it also turns the page, and actImportExecute names
    // whatever is still missing when it is pressed.
    if (FMode != smImport) {
        btnContinue->setEnabled(true);
        return;
    }
    // An import needs the file and a selection in all four lists; a single blank list is enough to
    // disable Continue.
    bool chosen = !edFileName->text().isEmpty();
    for (QComboBox *list : cbxTraits)
        chosen = chosen && list->currentIndex() >= 0;
    btnContinue->setEnabled(chosen);
}

void TfmImportNZBreedSocietyWeight::FileSaveClick()
{
    QString name = edFileName->text();
    int filterIndex = 1;
    const bool animals = FMode == smAnimalExport;
    const QString title = animals ? QStringLiteral("Save %1 Animal File").arg(SocietyName())
                                  : QStringLiteral("Save Animal Weight File");
    const QString filter = animals ? QStringLiteral("%1|*.txt|All Files|*.*").arg(SocietyName())
                                   : QStringLiteral("NZ Breed Society|*.dat|All Files|*.*");
    const auto &dialog = Registry::Entry<CSVExportForm::TExportFileDialog>();
    const bool chosen = dialog ? dialog(name, title, filter, QStringLiteral("DAT"), filterIndex)
                               : CSVExportForm::QtExportFileDialog(name, title, filter, QStringLiteral("DAT"), filterIndex);
    // Unlike FileLocationClick this does not ask for an existing file, since the export may create
    // it; only an empty name is refused.
    if (chosen && !name.isEmpty())
        SetFileName(name);
}

// The selection travels through the database: the frame first writes it to the filter table, then
// the ids are read back for the current user. The write must come first, or the query would return
// whatever was stored before. Without an ORDER BY, the order of the ids is up to the database.
QList<int> TfmImportNZBreedSocietyWeight::ChosenAnimals()
{
    FrameAnimals->WriteSelectionToFilter(nullptr);
    QList<int> ids;
    for (const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Filter FROM RptFilter1 WHERE UserID = :U"),
                                               {{QStringLiteral("U"), AppContext::UserID()}});
         !q->Eof(); q->Next())
        ids << q->Field(0)->AsInteger();
    return ids;
}

// Expects the file name and society code to have been checked by actImportExecute. An exception
// while the lines are built or written skips accept(), so the screen stays open.
void TfmImportNZBreedSocietyWeight::ExportAnimals()
{
    const int birthWeight = ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_WeightBirths"), -1);
    // -1 is the default passed to the lookup and means that no birth weight type is configured.
    // The setting cannot be made on this screen, so the dialog closes after the message.
    if (birthWeight == -1) {
        VekMessage::ShowMessageBox(QStringLiteral("Default Birth Weight type"), QStringLiteral("Default not configured"),
                                   QStringLiteral("Please configure the default birth weight type in [Configuration / "
                                                  "Customise your Lunarth program / Individual Animals / Birth]."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        accept();
        return;
    }
    AnimalioFormTools::TBusy busy;
    lblProgress->setText(QStringLiteral("Exporting Animals"));
    const QList<int> ids = ChosenAnimals();
    const QStringList lines = BreedSocietyExport::AnimalLines(ids, birthWeight);
    // Written whole in place of the old file.
    TextFiles::WriteAllLines(edFileName->text(), lines);
    lblProgress->clear();
    // Each record takes two lines, hence the division: 10 lines are reported as 5 records.
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Export Finished"),
                               QStringLiteral("Records: %1\r\nFile: %2").arg(lines.size() / 2).arg(edFileName->text()),
                               VekMessage::mkNote, VekMessage::taCenter);
    accept();
}

// Expects a selected weight type, which actImportExecute checks, because an empty selection would
// turn into id 0 here.
void TfmImportNZBreedSocietyWeight::ExportMatureWeights()
{
    AnimalioFormTools::TBusy busy;
    // Set before any work, so the caller saves the trait choices even when no record matches or
    // the export stops with an exception. The weight type is likewise stored before the lines are
    // built.
    FImportRan = true;
    const int weightType = cbMatureWeight->currentData().toInt();
    ConfigFiler::SetConfigInteger(3, kMatureWeightSetting, weightType);
    lblProgress->setText(QStringLiteral("Exporting Weights"));
    const QStringList lines = BreedSocietyExport::MatureWeightLines(ChosenAnimals(), FChoices, weightType);
    lblProgress->clear();
    // Returns before the write, so an existing file of that name keeps its content when there is
    // nothing to export.
    if (lines.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("0 records exported"),
                                   QStringLiteral("There were no weight records that matched the selection criteria"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        accept();
        return;
    }
    TextFiles::WriteAllLines(edFileName->text(), lines);
    // Here each line is one record, so the count is not halved as it is in ExportAnimals.
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Export Finished"),
                               QStringLiteral("Records: %1\r\nFile: %2").arg(lines.size()).arg(edFileName->text()),
                               VekMessage::mkNote, VekMessage::taCenter);
    accept();
}

// Continue in all modes. An export uses the first press to change pages and a later one to check
// its input and run; an import checks the file and runs at once. Each failed check shows its
// message and returns with the screen still open.
void TfmImportNZBreedSocietyWeight::actImportExecute()
{
    if (FMode != smImport) {
        // isVisibleTo(this) asks whether the page would show within the dialog, so the answer
        // holds even while the dialog itself is not on screen. Once the page is hidden nothing
        // here shows it again, and later presses go on to the checks.
        if (pgSelect->isVisibleTo(this)) {
            pgSelect->setVisible(false);
            pgOptions->setVisible(true);
            pbProgress->setVisible(true);
            return;
        }
        if (edFileName->text().isEmpty()) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("No filename specified"),
                                       QStringLiteral("First specify the export data filename."), VekMessage::mkNote,
                                       VekMessage::taCenter);
            return;
        }
        if (FMode == smAnimalExport) {
            if (edBreedSocietyCode->text().trimmed().isEmpty()) {
                VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("No Breed Society"),
                                           QStringLiteral("Please enter the breed society code"), VekMessage::mkNote,
                                           VekMessage::taCenter);
                return;
            }
            ExportAnimals();
            return;
        }
        // The box is blank when no remembered type was found, so this check protects
        // ExportMatureWeights from running without an age window.
        if (cbMatureWeight->currentIndex() < 0) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("Please select the mature weight type."), VekMessage::mkNote,
                                       VekMessage::taCenter);
            return;
        }
        ExportMatureWeights();
        return;
    }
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

// The result tells the caller whether to close the dialog. Only a file that cannot be read gives
// false; lines rejected by CheckLines show their message and give true, as does a finished import.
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
    // Leaves before the log is cleared and FImportRan is set, so a rejected file writes no log and
    // saves no trait choices.
    if (outcome.Status != rsRead) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), outcome.Message, VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return true;
    }
    // Log is a member that outlives one run; after a failed import the screen stays open for
    // another try, and without clearing, the old entries would appear in the new log.
    Log.Clear();
    Log.ImportedFileName = name;
    Log.LogFileName = EventLogFile();
    FImportRan = true;
    // Shared by the normal and the failing end, so the log is saved and shown in both cases.
    const auto finish = [this] {
        lblProgress->clear();
        pbProgress->setValue(0);
        // An error in saving is reported here and goes no further; otherwise it would keep the log
        // from being shown and, after a failed import, take the place of the exception that caused
        // the failure.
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
                // The first callback sizes the bar once the amount of work is known, with 1 as the
                // lowest maximum, and repaints at once because the import holds the event loop;
                // the second moves the bar on by one.
                lblProgress->setText(QStringLiteral("Processing Animal Info..."));
                pbProgress->setMaximum(std::max(1, Maximum));
                repaint();
            },
            [this] { pbProgress->setValue(pbProgress->value() + 1); });
    } catch (...) {
        // The log is finished first, so the user can see what was recorded up to the failure. The
        // bare throw then passes the same exception on to the button's handler, and the dialog
        // stays open.
        finish();
        throw;
    }
    finish();
    return true;
}
