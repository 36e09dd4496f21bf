/*
 * Runs the import dialog for BreedPlan fixed width files and LambPlan dBase tables; one class
 * serves both, and FLambPlan, set at construction, picks the branch. The constructor builds the
 * widgets and wires the buttons, and the chosen path is kept in edFileName, from which the later
 * steps read it back. Continue checks the file again, then either passes the table straight to the
 * LambPlan import or reads the lines, turns them into records and hands those on. The dialog
 * closes through accept(), so an exception on the way leaves it open.
 */
#include "vek/animalio/forms/BreedPlanImportForm.h"
#include "platform/rtl/ProgramClock.h"

#include "vek/animalio/BreedPlanFiles.h"
#include "vek/animalio/CSVImport.h"
#include "vek/animalio/forms/AnimalioFormTools.h"
#include "vek/animalio/forms/CSVImportForm.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Import BreedPlan Files");
const QString kLambPlanCaption = QStringLiteral("Import LambPlan Files");
const QString kLambPlanType = QStringLiteral("LambPlan Traits from dBase");
const QString kBackup = QStringLiteral("We strongly recommend that you backup your data before proceeding with this "
                                       "import.");
// Pairs of label and pattern separated by "|"; a label without its pattern would shift the pairs
// after it.
const QString kFilter = QStringLiteral("BreedPlan Data File|*.dat|Text File|*.txt|All Files|*.*");
const QString kLambPlanFilter = QStringLiteral("dBaseFiles|*.dbf|All Files|*.*");

} // namespace

namespace BreedPlanImportForm {

// The form lives on the stack, so its child widgets go with it when the modal call returns, and
// nothing is read back from it.
void ShowBreedPlanImport()
{
    VekMessage::ShowMessageBox(kCaption, QStringLiteral("Important"), kBackup, VekMessage::mkNote,
                               VekMessage::taCenter);
    TfmImportBreedPlan form(QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

void ShowLambPlanImport()
{
    VekMessage::ShowMessageBox(kLambPlanCaption, QStringLiteral("Important"), kBackup, VekMessage::mkNote,
                               VekMessage::taCenter);
    TfmImportBreedPlan form(QApplication::activeWindow(), true);
    KeyForms::ShowModal(&form);
}

} // namespace BreedPlanImportForm

// Widgets that a mode does not use are still created, so the public pointers are non-null in both
// modes and only visibility and layout differ.
TfmImportBreedPlan::TfmImportBreedPlan(QWidget *parent, bool LambPlan) : QDialog(parent), FLambPlan(LambPlan)
{
    setObjectName(QStringLiteral("fmImportBreedPlan"));
    setWindowTitle(LambPlan ? kLambPlanCaption : kCaption);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Step 1) Select Data to Import"), this), 0, 0);
    cbDataType = new QComboBox(this);
    cbDataType->setObjectName(QStringLiteral("cbDataType"));
    // The position in this list is the data type: ReadFixedWidthFile passes currentIndex() to
    // ReadLines and ImportKind, so the names must not be sorted or filtered here.
    cbDataType->addItems(LambPlan ? QStringList{kLambPlanType} : BreedPlanFiles::DataTypeNames());
    // Runs before currentIndexChanged is connected; actImportUpdate would otherwise be called
    // while edFileName and btnContinue are still null.
    cbDataType->setCurrentIndex(0);
    grid->addWidget(cbDataType, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Step 2) Import Data from File..."), this), 1, 0);
    auto *fileRow = new QHBoxLayout;
    btnFileLocation = new QPushButton(QStringLiteral("..."), this);
    btnFileLocation->setObjectName(QStringLiteral("btnFileLocation"));
    btnFileLocation->setFixedWidth(32);
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    // Read-only, so a path enters only through SetFileName, which also refreshes the Continue
    // button.
    edFileName->setReadOnly(true);
    fileRow->addWidget(btnFileLocation);
    fileRow->addWidget(edFileName, 1);
    grid->addLayout(fileRow, 1, 1);
    lblStep3 = new QLabel(LambPlan ? QStringLiteral("Step 3) Traits Date")
                                   : QStringLiteral("Step 3) Click on Continue button..."),
                          this);
    lblStep3->setObjectName(QStringLiteral("lblStep3"));
    dtpTraitsDate = new QDateTimeEdit(SysUtils::NowDateTime(), this);
    dtpTraitsDate->setObjectName(QStringLiteral("dtpTraitsDate"));
    dtpTraitsDate->setCalendarPopup(true);
    dtpTraitsDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // In BreedPlan mode the date and the fourth step are never put in the grid; without being
    // hidden they would be drawn at the dialog's top left corner, over the other widgets.
    dtpTraitsDate->setVisible(LambPlan);
    lblStep4 = new QLabel(QStringLiteral("Step 4) Click on Continue button..."), this);
    lblStep4->setObjectName(QStringLiteral("lblStep4"));
    lblStep4->setVisible(LambPlan);
    if (LambPlan) {
        grid->addWidget(lblStep3, 2, 0);
        grid->addWidget(dtpTraitsDate, 2, 1);
        grid->addWidget(lblStep4, 3, 0, 1, 2);
    } else {
        grid->addWidget(lblStep3, 2, 0, 1, 2);
    }
    lbWeights = new QListWidget(this);
    lbWeights->setObjectName(QStringLiteral("lbWeights"));
    btnNewWeight = new QPushButton(QStringLiteral("New..."), this);
    btnNewWeight->setObjectName(QStringLiteral("btnNewWeight"));
    lblWeighingDate = new QLabel(QStringLiteral("Step 4) Weighing Date"), this);
    lblWeighingDate->setObjectName(QStringLiteral("lblWeighingDate"));
    dtpWeighingDate = new QDateTimeEdit(SysUtils::TodayDate(), this);
    dtpWeighingDate->setObjectName(QStringLiteral("dtpWeighingDate"));
    dtpWeighingDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // None of these four is added to a layout, so each must be hidden explicitly or it would show
    // unplaced when the dialog opens.
    for (QWidget *hidden : std::initializer_list<QWidget *>{lbWeights, btnNewWeight, lblWeighingDate, dtpWeighingDate})
        hidden->setVisible(false);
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
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(lblProgress);
    outer->addWidget(pbProgress);
    outer->addWidget(note);
    outer->addStretch(1);
    outer->addLayout(buttons);
    resize(520, 300);

    // The handlers catch here because an exception must not travel out of a slot into Qt's event
    // loop; std::current_exception() keeps the original type for the error display.
    connect(btnFileLocation, &QPushButton::clicked, this, [this] {
        try {
            btnFileLocationClick();
        } catch (const std::exception &) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportBreedPlan.btnFileLocationClick()"));
        }
    });
    connect(btnContinue, &QPushButton::clicked, this, [this] {
        try {
            actImportExecute();
        } catch (const std::exception &) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportBreedPlan.actImportExecute()"));
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbDataType, &QComboBox::currentIndexChanged, this, [this] { actImportUpdate(); });
    // Sets the starting state: with no file chosen yet, Continue is disabled.
    actImportUpdate();
}

// Does not check that the file exists; actImportExecute does that when Continue is pressed. The
// tooltip shows a path too long for the edit box.
void TfmImportBreedPlan::SetFileName(const QString &FileName)
{
    edFileName->setText(FileName);
    edFileName->setToolTip(FileName);
    actImportUpdate();
}

void TfmImportBreedPlan::actImportUpdate()
{
    btnContinue->setEnabled(cbDataType->currentIndex() >= 0 && !edFileName->text().isEmpty());
}

// The name goes in as the current choice and comes back as the new one. A dialog found in the
// registry takes precedence over the Qt one. With C:/data/a.dat shown, the folder handed over is
// C:/data; with nothing chosen it is empty.
void TfmImportBreedPlan::btnFileLocationClick()
{
    QString name = edFileName->text();
    const QString folder = name.isEmpty() ? QString() : QFileInfo(name).absolutePath();
    int filterIndex = 1;
    const auto &dialog = Registry::Entry<CSVImportForm::TImportFileDialog>();
    const QString filter = FLambPlan ? kLambPlanFilter : kFilter;
    const bool chosen = dialog ? dialog(name, folder, filter, filterIndex)
                               : CSVImportForm::QtImportFileDialog(name, folder, filter, filterIndex);
    // A cancelled dialog, a folder or a missing file leaves the earlier choice in place, without a
    // message.
    if (chosen && QFileInfo(name).isFile())
        SetFileName(name);
}

void TfmImportBreedPlan::actImportExecute()
{
    const QString name = edFileName->text();
    // Checked again at this point because the file may have been moved or deleted since it was
    // chosen.
    if (!QFileInfo(name).isFile()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("The file \"%1\" does not exist.").arg(name), VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return;
    }
    if (FLambPlan) {
        // Has no result to test: the dialog closes whenever the call returns, and an exception
        // skips accept() and reaches the button's handler.
        ReadLambPlanTable();
        accept();
        return;
    }
    if (ReadFixedWidthFile())
        accept();
}

// The import reports back through two callbacks: the first receives the row count and sizes the
// bar, the second moves it on by one.
void TfmImportBreedPlan::ReadLambPlanTable()
{
    pbProgress->setValue(0);
    AnimalioFormTools::TBusy busy;
    BreedPlanFiles::ImportLambPlanTable(
        edFileName->text(), cbDataType->currentText(), SysUtils::QDateTimeToDateTime(dtpTraitsDate->dateTime()),
        [this](int Rows) {
            lblProgress->setText(QStringLiteral("Scanning Import File Records..."));
            // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows an
            // endless busy animation instead of progress.
            pbProgress->setMaximum(std::max(1, Rows));
            // Draws at once; a queued update would wait for the event loop, which does not run
            // again until the import returns control.
            repaint();
        },
        [this] { pbProgress->setValue(pbProgress->value() + 1); });
    pbProgress->setValue(0);
    lblProgress->clear();
}

// The result says whether the dialog may close, not whether data was imported. It is false when
// the file cannot be read or the outcome is rsUnreadable; any other outcome than rsRead shows its
// message and still returns true.
bool TfmImportBreedPlan::ReadFixedWidthFile()
{
    using namespace BreedPlanFiles;
    const QString name = edFileName->text();
    const int type = cbDataType->currentIndex();
    pbProgress->setValue(0);
    // Declared outside the block below so that the records outlive it, while the busy object ends
    // with the block, before the import starts.
    TReadResult records;
    {
        AnimalioFormTools::TBusy busy;
        QStringList lines;
        try {
            lines = CSVImport::ReadImportFile(name);
        } catch (const EInOutError &e) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), e.Message(), VekMessage::mkError,
                                       VekMessage::taLeftJustify);
            return false;
        }
        if (!lines.isEmpty()) {
            lblProgress->setText(QStringLiteral("Scanning Import File Records..."));
            // One step fewer than there are lines: 101 lines give a maximum of 100, and a single
            // line gives 1 rather than 0. The cast to int gives std::max two arguments of the same
            // type.
            pbProgress->setMaximum(std::max(1, int(lines.size()) - 1));
            repaint();
        }
        const TReadOutcome outcome =
            ReadLines(type, lines, name, records, [this] { pbProgress->setValue(pbProgress->value() + 1); });
        // Nothing has been handed to the import at this point, so a failed read leaves the records
        // collected so far unused.
        if (outcome.Status != rsRead) {
            pbProgress->setValue(0);
            lblProgress->clear();
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), outcome.Message, VekMessage::mkError,
                                       VekMessage::taLeftJustify);
            return outcome.Status != rsUnreadable;
        }
    }
    // Reached only after the whole file was read with rsRead, so a file that fails part of the way
    // is not partly imported.
    ImportBreedPlanData(records, name, cbDataType->currentText(), ImportKind(type));
    pbProgress->setValue(0);
    lblProgress->clear();
    return true;
}
