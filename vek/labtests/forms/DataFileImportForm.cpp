/*
 * Runs the import of a test data file as a modal dialog: choose a file, choose a season, import.
 * LoadFile parses the file into FFile and sets FLoaded, which together with the season decides
 * whether Import is enabled. RunImport then reloads the file, has its paddock names matched to
 * paddocks in a second dialog, and hands file, season and matches to ImportTestFile, which fills
 * FResult. ImportClick turns the outcome into accept or reject, and ShowDataFileImport returns
 * that to the caller. One attempt ends the dialog, whether it succeeded or not.
 */
#include "vek/labtests/forms/DataFileImportForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Terminology.h"
#include "vek/labtests/forms/DataFileImportMap.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/ImportListMatch.h"
#include "vek/db/widgets/ListControls.h"

#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

using namespace LabTests;

namespace {

// Holds the folder of the last chosen file, without the file name.
const QString kPathSetting = QStringLiteral("MA_CSVFilePath");

// Turns an unknown kind into an exception. The constructor calls it in its initialiser list, so
// the form's own code can rely on a valid FKind.
const TImportKind &KindRow(int Kind)
{
    const TImportKind *k = ImportKind(Kind);
    if (!k)
        throw Exception(QStringLiteral("Data file import: data kind %1 is not available on this system").arg(Kind));
    return *k;
}

// The importer's name in the error trap, by the records it writes.
QString ImporterName(TMember Member)
{
    // Bud records share the leaf importer's name, and any member not listed is reported as soil.
    switch (Member) {
    case TMember::Leaf:
    case TMember::Bud:
        return QStringLiteral("ImportLeafTests");
    case TMember::Sap:
        return QStringLiteral("ImportSapTests");
    case TMember::Nutrient:
        return QStringLiteral("ImportNutrientTests");
    default:
        return QStringLiteral("ImportSoilTests");
    }
}

} // namespace

// Builds the widgets in code, fills the season list, and only then connects the signals, so
// filling the list does not run UpdateButtons on a half-built form. The final call sets the first
// state, with Import disabled because no file is loaded.
TTextFileImport::TTextFileImport(int Kind, QWidget *Parent) : T_KeyForm(Parent), FKind(KindRow(Kind))
{
    setObjectName(QStringLiteral("TextFileImport"));
    setWindowTitle(FKind.Caption);
    auto *step1 = new QGroupBox(QStringLiteral("Step &1.  Select %1 Test Data File to Import").arg(FKind.StepWord), this);
    step1->setObjectName(QStringLiteral("grpStep1"));
    lblFile = new QLabel(step1);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    // The path is shortened to the label, which its text never widens.
    lblFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), step1);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    auto *h1 = new QHBoxLayout(step1);
    h1->addWidget(lblFile, 1);
    h1->addWidget(btnBrowse);
    auto *step2 = new QGroupBox(QStringLiteral("Step &2.  Select the Season"), this);
    auto *h2 = new QHBoxLayout(step2);
    auto *seasonLabel = new QLabel(QStringLiteral("&Season :"), step2);
    cbxSeason = new QComboBox(step2);
    cbxSeason->setObjectName(QStringLiteral("cbxSeason"));
    seasonLabel->setBuddy(cbxSeason);
    h2->addWidget(seasonLabel);
    h2->addWidget(cbxSeason, 1);
    lblProgress = new QLabel(QStringLiteral("Progress :"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    btnImport = new QPushButton(QStringLiteral("&Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *progress = new QHBoxLayout;
    progress->addWidget(lblProgress);
    progress->addWidget(ProgressBar1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(step1);
    outer->addWidget(step2);
    outer->addLayout(progress);
    outer->addStretch();
    outer->addLayout(buttons);
    resize(520, 260);

    Formulae::FillYears(cbxSeason);
    // With no years on record the current year is offered, so a season can be selected on a new
    // database as well.
    if (cbxSeason->count() == 0)
        cbxSeason->addItem(QString::number(SysUtils::TodayDate().year()));
    cbxSeason->setCurrentIndex(0);
    connect(cbxSeason, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { BrowseClick(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ImportClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    UpdateButtons();
}

void TTextFileImport::UpdateButtons()
{
    // The label is part of the condition because LoadFile clears it first and sets it again only
    // on success.
    btnImport->setEnabled(FLoaded && !lblFile->text().isEmpty() && cbxSeason->currentIndex() >= 0);
}

void TTextFileImport::BrowseClick()
{
    QFileDialog dialog(this, QStringLiteral("Select Data file..."),
                       ConfigFiler::GetConfigString(2, kPathSetting, Global::GetPersonalFolder()));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters{QStringLiteral("Comma Separated (*.csv)"), QStringLiteral("All Files (*)")};
    // Put in front of the others, which makes it the filter the dialog opens with for this kind.
    if (FKind.Kind == 1)
        filters.prepend(QStringLiteral("Rinex SoilTrax (v.1) (*.sxe)"));
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // Saved before the file is loaded, so the next browse starts in this folder even if the file
    // turns out to be unreadable.
    ConfigFiler::SetConfigString(2, kPathSetting, QFileInfo(path).absolutePath());
    LoadFile(path);
    if (isVisible() && cbxSeason->isEnabled())
        cbxSeason->setFocus();
}

// Clears the label and FLoaded before reading, so that a failed load after a good one cannot leave
// the earlier file importable. Problems and exceptions are shown here, and the caller only needs
// the result. Used both for browsing and for the second read at import.
bool TTextFileImport::LoadFile(const QString &Path)
{
    lblFile->clear();
    FLoaded = false;
    try {
        const QString problem = LoadImportFile(FKind.Kind, Path, FFile);
        // The header problems of a SoilTRAX file; the blocks read before them still load.
        for (const QString &note : FFile.Notes)
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), note, VekMessage::mkError,
                                       VekMessage::taLeftJustify);
        if (!problem.isEmpty()) {
            // A problem text means the file cannot be used, unlike the notes above, which are
            // shown while loading continues.
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), problem, VekMessage::mkError,
                                       VekMessage::taLeftJustify);
            UpdateButtons();
            return false;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error loading data file:\n\n\"%1\"").arg(Path));
        UpdateButtons();
        return false;
    }
    // Leading folders give way so that the file's name shows.
    const QString key = FFile.LabIndex >= 0 && FFile.LabIndex < LaboratoryKeys().size()
                            ? QStringLiteral(" (%1)").arg(LaboratoryKeys()[FFile.LabIndex])
                            : QString();
    // The laboratory key is added after shortening, so its width is taken off first: a 320 pixel
    // label and a 40 pixel key leave 280 for the path. The minimum of 200 covers a label that is
    // still very narrow. The tooltip keeps the full path.
    const int width = std::max(200, lblFile->width()) - lblFile->fontMetrics().horizontalAdvance(key);
    lblFile->setText(GlobalFileIO::ShortenPathToWidth(Path, lblFile->fontMetrics(), width) + key);
    lblFile->setToolTip(Path);
    FLoaded = true;
    UpdateButtons();
    return true;
}

// Reports the result and closes the dialog in every case. A false from RunImport, be it a
// cancelled matching or a file that no longer loads, gets no further message here because
// RunImport has already shown what there was to say.
void TTextFileImport::ImportClick()
{
    if (!FLoaded) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify a valid Path and Filename before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        reject();
        return;
    }
    bool done = false;
    try {
        done = RunImport();
    } catch (...) {
        // An exception can come from any stage of RunImport, so the cursor is reset before the
        // error is shown.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), ImporterName(FKind.Member));
        done = false;
    }
    // Set back before the summary appears, so the bar does not stand part full behind the message.
    ProgressBar1->setValue(0);
    // What the import wrote, so that a person can tell a file that matched nothing from one that came in.
    if (done)
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Data Import complete.\n\n%1 new records were added.\n%2 existing records "
                                                  "were updated.\n%3 test results were written.\n%4 rows were not "
                                                  "imported.")
                                       .arg(FResult.Records)
                                       .arg(FResult.Updated)
                                       .arg(FResult.Details)
                                       .arg(FResult.SkippedRows),
                                   VekMessage::mkNote, VekMessage::taLeftJustify);
    // The dialog result is what ShowDataFileImport returns, so only a completed import counts as
    // accepted.
    done ? accept() : reject();
}

// The order matters: reload, prepare the map, collect and match the names, and only then write.
// Each earlier stage can return false, and ImportTestFile has not been called by then.
bool TTextFileImport::RunImport()
{
    ProgressBar1->setValue(0);
    // The file is read again: it may have changed since it was chosen.
    const QString path = FFile.Path;
    if (!LoadFile(path))
        return false;
    // Only files that make points need the map: its first user view, made here for the import.
    std::unique_ptr<TImportMapHolder> map;
    // Kind 1 always gets a map, other kinds only when the file holds positions. Otherwise the
    // pointer stays null and the importer is passed nullptr. The holder lives until this function
    // returns, so it outlasts the import that uses its map.
    if (FKind.Kind == 1 || FFile.HasPositions)
        map = std::make_unique<TImportMapHolder>(
            [this](bool Saving) {
                // The bar shows import progress only, so it is hidden while the map is being saved
                // and the label says what is happening.
                lblProgress->setText(Saving ? QStringLiteral("Saving Map...") : QStringLiteral("Progress :"));
                ProgressBar1->setVisible(!Saving);
            },
            [this](const QString &Text) {
                // Only Yes agrees; No and Cancel both count as a refusal.
                return VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"), Text,
                                                  VekMessage::mkQuestion, VekMessage::taLeftJustify) == VekMessage::mrYes;
            });
    // The user's own term for a paddock, with a default when none is set; it appears in messages
    // and in the matching dialog's title.
    const QString paddockWord =
        Global::FarmPaddockTerms().Paddock.isEmpty() ? QStringLiteral("Paddock") : Global::FarmPaddockTerms().Paddock;
    QString problem;
    const QStringList names = CollectPaddockNames(FFile, paddockWord, problem);
    if (!problem.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), problem, VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return false;
    }
    // Closing the matching dialog without accepting it ends the import before anything is passed
    // to the importer.
    if (ImportListMatch::ShowImportListMatch(FKind.Kind, names, QStringLiteral("Imported %1 List").arg(paddockWord), 0) !=
        QDialog::Accepted)
        return false;
    // The matched names: the first grid row whose match reads so gives the paddock.
    QHash<QString, int> matches;
    // Starts at row 1, below the heading row. Column 1 holds the name and the object in column 0
    // the paddock's ID; rows without a name or with no ID above 0 are passed over. If rows 2 and 5
    // both read "North" with IDs 12 and 15, "North" maps to 12.
    if (TfmImportListMatch *match = ImportListMatch::fmImportListMatch())
        for (int row = 1; row < match->grd->RowCount(); ++row) {
            const QString name = match->grd->Cells(1, row);
            const int pdk = Global::SlotID(Global::GridObject(match->grd, 0, row));
            if (!name.isEmpty() && pdk > 0 && !matches.contains(name))
                matches.insert(name, pdk);
        }
    TProgress progress;
    // The position is used directly as the bar's value, whose range is 0 to 100; the second
    // argument is not needed.
    connect(&progress, &TProgress::progressChanged, ProgressBar1, [this](int position, int) {
        ProgressBar1->setValue(position);
    });
    // Begin and end are paired on both ways out: the catch ends the cursor and passes the
    // exception on to ImportClick. On success it ends before the message below, so that is not
    // shown under a busy cursor.
    Global::BeginBusyCursor();
    const auto report = [this](const QString &Text) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), Text, VekMessage::mkError,
                                   VekMessage::taLeftJustify);
    };
    bool ran = false;
    try {
        ran = ImportTestFile(FFile, cbxSeason->currentText(), matches, report, &progress, FResult,
                             map ? &map->Map : nullptr);
    } catch (...) {
        Global::EndBusyCursor();
        throw;
    }
    Global::EndBusyCursor();
    // Shown only after a completed import, so that the user knows part of the file was passed over
    // and where to bring it in.
    if (ran && FKind.Kind == 1 && FFile.OtherOperations > 0)
        VekMessage::ShowMessageBox(QStringLiteral("Rinex SoilTrax Data Import"), QStringLiteral("Please Note"),
                                   QStringLiteral("%1 test data have been imported, but data for other operations were "
                                                  "not. These additional operations can be imported using the Import "
                                                  "SoilTrax option from the File/Tools menu.")
                                       .arg(QStringLiteral("Soil")),
                                   VekMessage::mkNote, VekMessage::taLeftJustify);
    return ran;
}

namespace TestRecordForms {

// Returns true only when an import ran to completion. The active form is refreshed before and
// after the dialog.
bool ShowDataFileImport(int Kind)
{
    Global::RefreshActiveForm(false);
    bool ran = false;
    {
        // The inner block destroys the form before the matching dialog is freed below.
        TTextFileImport form(Kind);
        ran = KeyForms::ShowModal(&form) == QDialog::Accepted;
    }
    // The next import starts with a fresh matching dialog; its matches stay in ImportInfo.
    ImportListMatch::FreeImportListMatch();
    Global::RefreshActiveForm(false);
    return ran;
}

} // namespace TestRecordForms
