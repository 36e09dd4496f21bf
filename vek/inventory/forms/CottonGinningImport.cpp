/*
 * Runs the dialog that takes a gin's CSV results from a chosen file into a season and, if wanted,
 * a delivery destination. Choosing a file parses it into FFile and gives the grid one row per
 * heading, each with a combo for its target field. Row r of the grid, heading r of FFile and entry
 * r of the mapping stand for the same column, so they must stay in step. Pressing Import checks
 * the season and the mapping, stores the mapping for those headings, hands everything to Import
 * and shows the resulting log before the dialog closes.
 */
#include "vek/inventory/forms/CottonGinningImport.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/inventory/forms/InventoryForms.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace CottonGinning;

namespace {

// The busy cursor for a scope.
struct TBusyCursor {
    // Tied to scope so that an early return or an exception still ends the busy cursor that was
    // begun here.
    TBusyCursor() { Global::BeginBusyCursor(); }
    ~TBusyCursor() { Global::EndBusyCursor(); }
    // A copy would end the busy cursor a second time for a single begin.
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

// Read when browsing starts and written after an import, so both must use this one key.
const QString kPathSetting = QStringLiteral("CottonResultsCSVPath");

QPushButton *Button(const QString &Caption, const char *Name, QWidget *Parent)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

} // namespace

// Builds the four steps from top to bottom, fills the destination and season lists, then connects
// the buttons.
TfmImportCottonGinningCSV::TfmImportCottonGinningCSV(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmImportCottonGinningCSV"));
    setWindowTitle(QStringLiteral("Import Data..."));
    auto *title = new QLabel(QStringLiteral("Import Ginning Results"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    title->setFont(big);

    auto *step1 = new QGroupBox(QStringLiteral("Step &1 : Select a ginning results file to import..."), this);
    edFileName = new QLineEdit(step1);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setReadOnly(true);
    btnBrowse = Button(QStringLiteral("..."), "btnBrowse", step1);
    edGin = new QLineEdit(step1);
    edGin->setObjectName(QStringLiteral("edGin"));
    edGin->setReadOnly(true);
    auto *ginLabel = new QLabel(QStringLiteral("&Gin :"), step1);
    ginLabel->setBuddy(edGin);
    auto *g1 = new QGridLayout(step1);
    g1->addWidget(edFileName, 0, 0, 1, 2);
    g1->addWidget(btnBrowse, 0, 2);
    g1->addWidget(ginLabel, 1, 0);
    g1->addWidget(edGin, 1, 1, 1, 2);

    auto *step2 =
        new QGroupBox(QStringLiteral("Step &2 : Assign the Gin to a Harvest Delivery Destination (Optional)."), this);
    cbDestination = new QComboBox(step2);
    cbDestination->setObjectName(QStringLiteral("cbDestination"));
    cbDestination->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    btnNewDest = Button(QStringLiteral("&New..."), "btnNewDest", step2);
    auto *h2 = new QHBoxLayout(step2);
    h2->addWidget(cbDestination, 1);
    h2->addWidget(btnNewDest);

    auto *step3 = new QGroupBox(QStringLiteral("Step &3 : Choose Season :"), this);
    cbSeason = new QComboBox(step3);
    cbSeason->setObjectName(QStringLiteral("cbSeason"));
    auto *h3 = new QHBoxLayout(step3);
    h3->addWidget(cbSeason);
    h3->addStretch();

    auto *step4 = new QGroupBox(QStringLiteral("Step &4 : Decide where data is to be copied"), this);
    // Starts with no rows; they come from the headings of the file that is loaded.
    grdMapping = new QTableWidget(0, 2, step4);
    grdMapping->setObjectName(QStringLiteral("grdMapping"));
    grdMapping->setHorizontalHeaderLabels({QStringLiteral("Column in File"), QStringLiteral("Copy to Field")});
    grdMapping->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdMapping->verticalHeader()->hide();
    auto *v4 = new QVBoxLayout(step4);
    v4->addWidget(grdMapping);

    btnImport = Button(QStringLiteral("&Import"), "btnImport", this);
    btnCancel = Button(QStringLiteral("&Cancel"), "btnCancel", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(title);
    outer->addWidget(step1);
    outer->addWidget(step2);
    outer->addWidget(step3);
    outer->addWidget(step4, 1);
    outer->addLayout(buttons);
    resize(560, 560);

    FillDestinations();
    cbSeason->addItems(CottonSeasons());
    // With no seasons the index stays -1, which ImportClick refuses.
    cbSeason->setCurrentIndex(cbSeason->count() > 0 ? 0 : -1);

    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        InventoryForms::Guarded(QStringLiteral("TfmImportCottonGinningCSV.btnBrowseClick()"), [this] { BrowseClick(); });
    });
    connect(btnNewDest, &QPushButton::clicked, this, [this] {
        InventoryForms::Guarded(QStringLiteral("TfmImportCottonGinningCSV.btnNewDestClick()"), [this] {
            // The list is read again once this call returns, and the destination already chosen is
            // kept if its name is still there.
            ScafoldCommands::OpenScreenFor(QStringLiteral("Harvest Destinations"), QStringLiteral("ShowHarvestDestinations"), {},
                          QStringLiteral("TfmImportCottonGinningCSV.btnNewDestClick()"));
            FillDestinations();
        });
    });
    connect(btnImport, &QPushButton::clicked, this, [this] {
        InventoryForms::Guarded(QStringLiteral("TfmImportCottonGinningCSV.btnImportClick()"), [this] { ImportClick(); });
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the list from the current client's destinations, with each HarvDestID as item data. Nz
// counts a null flag as 0, so a destination with both flags null is listed as an off-farm one,
// while one on the farm that is not a store is left out.
void TfmImportCottonGinningCSV::FillDestinations()
{
    // Index 0 is <None> and -1 an empty list, so a name is kept just for a real destination.
    const QString kept = cbDestination->currentIndex() > 0 ? cbDestination->currentText() : QString();
    cbDestination->clear();
    // The 0 stored here is what Import receives when no destination is chosen.
    cbDestination->addItem(QStringLiteral("<None>"), 0);
    // The farm's storage locations and the destinations off the farm that are not stores.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Destination, HarvDestID FROM HarDsLst WHERE ClientID = :Client AND (((Nz(OnFarm, 0) <> "
                       "0) AND (Nz(InventoryStore, 0) <> 0)) OR ((Nz(OnFarm, 0) = 0) AND (Nz(InventoryStore, 0) = 0))) "
                       "ORDER BY Destination"),
        {{QStringLiteral("Client"), AppContext::CurrentClientID}});
    for (; !q->Eof(); q->Next())
        cbDestination->addItem(q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger());
    // The match is by exact text, so a kept destination that was renamed or deleted gives -1 and
    // the choice falls back to <None>.
    const int at = kept.isEmpty() ? -1 : cbDestination->findText(kept);
    cbDestination->setCurrentIndex(at > 0 ? at : 0);
}

void TfmImportCottonGinningCSV::BrowseClick()
{
    // The first browse starts in the folder stored by the last import, or the personal folder if
    // none is stored; later ones start beside the file on show, even if it failed to load.
    const QString start = edFileName->text().isEmpty()
                              ? ConfigFiler::GetConfigString(2, kPathSetting, Global::GetPersonalFolder())
                              : QFileInfo(edFileName->text()).absolutePath();
    QFileDialog dialog(this, QStringLiteral("Select File to Import"), start);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("Ginning Results Files (*.csv)"), QStringLiteral("All Files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    LoadCSVFile(dialog.selectedFiles().first());
}

void TfmImportCottonGinningCSV::LoadCSVFile(const QString &Path)
{
    try {
        // Declared inside the try block, so unwinding restores the cursor before the handler shows
        // the error.
        TBusyCursor busy;
        // The old rows and gin are cleared before parsing, so a file that fails to load does not
        // leave another file's mapping on screen.
        grdMapping->setRowCount(0);
        edGin->clear();
        edFileName->setText(Path);
        if (!CottonGinning::LoadFile(Path, FFile)) {
            Problem(QStringLiteral("This is not a valid CSV file for importing"));
            return;
        }
        if (!FFile.Gin.isEmpty())
            edGin->setText(QLatin1Char(' ') + FFile.Gin);
        // The blank entry in front makes index 0 mean that the column has no target.
        const QStringList targets = QStringList{QString()} + Targets();
        const QStringList saved = SavedMapping(FFile.Headings);
        grdMapping->setRowCount(int(FFile.Headings.size()));
        for (int r = 0; r < FFile.Headings.size(); ++r) {
            auto *item = new QTableWidgetItem(FFile.Headings[r]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdMapping->setItem(r, 0, item);
            auto *combo = new QComboBox(grdMapping);
            combo->setMaxVisibleItems(20);
            combo->addItems(targets);
            // With targets blank, A, B, a saved B gives index 2. A saved name that is no longer a
            // target gives -1, which is raised to 0, the blank; value(r) also yields a blank when
            // the saved list is too short.
            combo->setCurrentIndex(std::max(0, int(targets.indexOf(saved.value(r)))));
            // Lets the form see the combo's events before the combo handles them.
            combo->installEventFilter(this);
            grdMapping->setCellWidget(r, 1, combo);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("LoadCSVFile"));
    }
}

// Returns one target per grid row, in heading order. Three columns with the middle one blank give
// A, blank, B; blanks are kept because dropping them would shift later targets onto the wrong
// columns.
QStringList TfmImportCottonGinningCSV::Mapping() const
{
    QStringList fields;
    for (int r = 0; r < grdMapping->rowCount(); ++r) {
        auto *combo = qobject_cast<QComboBox *>(grdMapping->cellWidget(r, 1));
        fields.append(combo ? combo->currentText() : QString());
    }
    return fields;
}

// Returns true when the key has been dealt with. The test that the combo lies inside the grid
// matters because the season and destination lists are combos too, and Delete there must not jump
// to their first entry.
bool TfmImportCottonGinningCSV::FormKeyPress(QKeyEvent *Event)
{
    // The Delete key clears a column's target.
    if (Event->key() == Qt::Key_Delete)
        if (auto *combo = qobject_cast<QComboBox *>(focusWidget()); combo && combo->parentWidget() &&
                                                                    grdMapping->isAncestorOf(combo)) {
            combo->setCurrentIndex(0);
            return true;
        }
    return T_KeyForm::FormKeyPress(Event);
}

void TfmImportCottonGinningCSV::Problem(const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), Text, VekMessage::mkError,
                               VekMessage::taCenter);
}

// Each failed check shows its message and returns with the dialog open, before anything is stored
// or imported.
void TfmImportCottonGinningCSV::ImportClick()
{
    if (cbSeason->currentIndex() < 0) {
        Problem(QStringLiteral("Please select the season before continuing."));
        cbSeason->setFocus();
        return;
    }
    const QStringList fields = Mapping();
    if (const QString problem = MappingProblem(fields); !problem.isEmpty()) {
        Problem(problem);
        return;
    }
    // Stored before the import runs, so the choices are kept for these headings even if Import
    // throws.
    SaveMapping(FFile.Headings, fields);
    {
        // The inner block ends the busy cursor before the log is shown.
        TBusyCursor busy;
        FResult = Import(FFile, fields, cbSeason->currentText(), cbDestination->currentData().toInt());
    }
    TStringList lines;
    for (const QString &l : FResult.Log)
        lines.Add(l);
    NotesEditor::ShowNotesEditor(lines, NotesEditor::noViewOnly | NotesEditor::noWordWrap | NotesEditor::noFixedPitch,
                                 nullptr, QStringLiteral("CottonImportLog.txt"));
    // Reached after Import has returned; an exception from it skips both this and accept(),
    // leaving the remembered folder as it was.
    ConfigFiler::SetConfigString(2, kPathSetting, QFileInfo(FFile.FileName).absolutePath());
    accept();
}

namespace CottonGinningForms {

// The form is local, so each call starts with no file loaded and the lists freshly read.
void ShowImportCottonGinningCSV()
{
    TfmImportCottonGinningCSV form;
    KeyForms::ShowModal(&form);
}

} // namespace CottonGinningForms
