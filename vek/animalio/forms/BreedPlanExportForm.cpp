/*
 * One dialog class serves two exports, chosen by the LambPlan flag of its constructor: NLIS sale
 * and death lines for the selected animals, or the header lines of a LambPlan file. The user's
 * filter query fills FAnimals, whose order the list box mirrors row by row; selection, data type
 * and file name together decide through UpdateExport whether the Export button is enabled. Export
 * then gets the lines from NLISExport and writes them to FFileName. The filter, file and export
 * handlers run inside Trapped, so that what they raise does not escape into Qt's event loop.
 */
#include "vek/animalio/forms/BreedPlanExportForm.h"
#include "platform/rtl/ProgramClock.h"

#include "platform/rtl/TextFiles.h"
#include "vek/animalio/NLISExport.h"
#include "vek/animalio/forms/AnimalioFormTools.h"
#include "vek/animalio/forms/CSVExportForm.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "lib/ovglob/PathLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using AnimalioFormTools::Trapped;

} // namespace

namespace BreedPlanExportForm {

void ShowNLISExport()
{
    TfmExportBreedPlan form(QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

void ShowLambPlanExport()
{
    TfmExportBreedPlan form(QApplication::activeWindow(), true);
    KeyForms::ShowModal(&form);
}

} // namespace BreedPlanExportForm

// Builds the widgets, then the layouts, then the connections. The connections come last so that
// filling the combo box does not call UpdateExport while some of its widgets do not exist yet; the
// final call then sets the button's first state, disabled, as no animal is selected.
TfmExportBreedPlan::TfmExportBreedPlan(QWidget *parent, bool LambPlan) : QDialog(parent), FLambPlan(LambPlan)
{
    setObjectName(QStringLiteral("fmExportBreedPlan"));
    setWindowTitle(LambPlan ? QStringLiteral("Export LambPlan Files") : QStringLiteral("Export NLIS Files"));
    lblTitle = new QLabel(LambPlan ? QStringLiteral("Export Data to LambPlan") : QStringLiteral("Export Data to NLIS"),
                          this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblTitle->setFont(bold);
    const auto label = [this](const QString &Text, const char *Name) {
        auto *l = new QLabel(Text, this);
        l->setObjectName(QLatin1String(Name));
        return l;
    };
    cbDataType = new QComboBox(this);
    cbDataType->setObjectName(QStringLiteral("cbDataType"));
    cbDataType->addItems(LambPlan ? QStringList{NLISExport::LambPlanDataType()} : NLISExport::DataTypeNames());
    cbDataType->setCurrentIndex(0);
    btnFilter = new QPushButton(QStringLiteral("Filter..."), this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    lbxAnimals = new QListWidget(this);
    lbxAnimals->setObjectName(QStringLiteral("lbxAnimals"));
    lbxAnimals->setSelectionMode(QAbstractItemView::MultiSelection);
    btnTools = new QPushButton(QStringLiteral("T&ools"), this);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    popmTools = new QMenu(this);
    popmTools->setObjectName(QStringLiteral("popmTools"));
    const struct {
        const char *Name, *Caption;
        int Mode;
    } select[] = {{"miSelectAll", "Select All", 0}, {"miUnselectAll", "Un-Select All", 1}, {"miInvert", "Invert Selection", 2}};
    for (const auto &s : select) {
        QAction *a = popmTools->addAction(QLatin1String(s.Caption));
        a->setObjectName(QLatin1String(s.Name));
        connect(a, &QAction::triggered, this, [this, mode = s.Mode] {
            Global::SelectObjectItems(lbxAnimals, mode);
            UpdateExport();
        });
    }
    popmTools->addSeparator();
    const struct {
        const char *Name, *Caption;
        int Option;
    } display[] = {{"miShowNickname", "Show Nickname", 1},
                   {"miShowOtherID", "Show Other ID", 2},
                   {"miShowTattoo", "Show Tattoo", 3},
                   {"miShowEID", "Show Electronic ID", 4},
                   {"miShowSex", "Show Sex", 5}};
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    // Must stay in the order of the Option numbers above, counted from 0: "Show Tattoo" has option
    // 3 and reads flags[2], SA_ShowTattoo.
    const bool flags[] = {f.SA_ShowNickname, f.SA_ShowOtherID, f.SA_ShowTattoo, f.SA_ShowEID, f.SA_ShowSex};
    for (const auto &d : display) {
        QAction *a = popmTools->addAction(QLatin1String(d.Caption));
        a->setObjectName(QLatin1String(d.Name));
        a->setCheckable(true);
        a->setChecked(flags[d.Option - 1]);
        connect(a, &QAction::triggered, this, [this, a, option = d.Option] { DisplayItemClick(a, option); });
    }
    dtpDate = new QDateEdit(SysUtils::TodayDate(), this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setEnabled(false);
    auto *lblStep4Date = label(QStringLiteral("Step 4) Date"), "lblStep4Date");
    btnFileLocation = new QPushButton(QStringLiteral("..."), this);
    btnFileLocation->setObjectName(QStringLiteral("btnFileLocation"));
    btnFileLocation->setToolTip(QStringLiteral("Click to choose the location of the export file"));
    btnFileLocation->setFixedWidth(32);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    PathLabel::ShowsPath(lblFileName);
    lblFileName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    btnExport = new QPushButton(QStringLiteral("Export"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    // The date step is shown for LambPlan alone, so the later steps have a number one lower in the
    // NLIS form.
    lblStep5 = label(LambPlan ? QStringLiteral("Step 5) Export File to...") : QStringLiteral("Step 4) Export File to..."),
                     "lblStep5");
    lblStep6 = label(LambPlan ? QStringLiteral("Step 6) Click on Export button")
                              : QStringLiteral("Step 5) Click on Export button"),
                     "lblStep6");
    lblStep4 = lblStep4Date;
    // Both widgets are children of the dialog in either mode but join the grid for LambPlan alone;
    // unless hidden, they would be drawn over the other controls in the dialog's corner.
    lblStep4Date->setVisible(LambPlan);
    dtpDate->setVisible(LambPlan);

    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Step 1) Select Data to Export"), "lblStep1"), 0, 0);
    grid->addWidget(cbDataType, 0, 1);
    grid->addWidget(label(QStringLiteral("Step 2) Filter Animal List..."), "lblStep2"), 1, 0);
    grid->addWidget(btnFilter, 1, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("Step 3) Select Animals"), "lblStep3"), 2, 0, Qt::AlignTop);
    auto *animals = new QHBoxLayout;
    animals->addWidget(lbxAnimals, 1);
    animals->addWidget(btnTools, 0, Qt::AlignTop);
    grid->addLayout(animals, 2, 1);
    // Advanced after the last widget of a row. With LambPlan the date takes row 3, the file row 4
    // and the button row 5; without it the file takes 3 and the button 4.
    int row = 3;
    if (LambPlan) {
        grid->addWidget(lblStep4Date, row, 0);
        grid->addWidget(dtpDate, row++, 1, Qt::AlignLeft);
    }
    grid->addWidget(lblStep5, row, 0);
    auto *file = new QHBoxLayout;
    file->addWidget(btnFileLocation);
    file->addWidget(lblFileName, 1);
    grid->addLayout(file, row++, 1);
    grid->addWidget(lblStep6, row, 0);
    grid->addWidget(btnExport, row, 1, Qt::AlignLeft);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setValue(0);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(lblTitle);
    outer->addLayout(grid, 1);
    outer->addWidget(lblProgress);
    outer->addWidget(pbProgress);
    outer->addLayout(buttons);
    resize(520, LambPlan ? 440 : 422);

    connect(btnFilter, &QPushButton::clicked, this, [this] { Trapped("TfmExportBreedPlan.btnFilterClick", [this] { FilterClick(); }); });
    connect(btnTools, &QPushButton::clicked, this,
            [this] { popmTools->popup(btnTools->mapToGlobal(QPoint(0, btnTools->height()))); });
    connect(btnFileLocation, &QPushButton::clicked, this,
            [this] { Trapped("TfmExportBreedPlan.btnFileLocationClick", [this] { FileLocationClick(); }); });
    connect(btnExport, &QPushButton::clicked, this, [this] { Trapped("TfmExportBreedPlan.actExportExecute", [this] { Export(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbxAnimals, &QListWidget::itemSelectionChanged, this, [this] { UpdateExport(); });
    connect(cbDataType, &QComboBox::currentIndexChanged, this, [this] { UpdateExport(); });
    UpdateExport();
}

// Defined here, where TAnimalObj is a complete type, as the owning pointers in FAnimals need to
// delete their objects.
TfmExportBreedPlan::~TfmExportBreedPlan() = default;

// Replaces the loaded animals with the rows of the query, one object per row, owned by FAnimals.
// The busy cursor ends with the scope, also when the query or a load raises.
void TfmExportBreedPlan::LoadAnimals(const QString &SQL)
{
    AnimalioFormTools::TBusy busy;
    FAnimals.clear();
    const auto q = dbUtil::OpenQuery(SQL);
    for (; !q->Eof(); q->Next()) {
        auto a = std::make_unique<TAnimalObj>();
        a->LoadFromDataset(q.get());
        FAnimals.push_back(std::move(a));
    }
    FillList();
}

// Adds one row per animal in FAnimals order and without sorting, since Export finds the animal of
// row i as FAnimals[i]. Clearing drops the selection, so the Export button goes off until the user
// selects again.
void TfmExportBreedPlan::FillList()
{
    lbxAnimals->clear();
    for (const auto &a : FAnimals)
        lbxAnimals->addItem(a->GetDisplayName());
    UpdateExport();
}

// The menu item is already in its new state when triggered arrives. The option is set first and
// the list refilled after, so that the display names are fetched again; the selection is lost on
// the way.
void TfmExportBreedPlan::DisplayItemClick(QAction *Item, int Option)
{
    Trapped("TfmExportBreedPlan.DisplayItemClick", [&] {
        AnimalCodes::SetAnimalDisplayOption(Option, Item->isChecked());
        FillList();
    });
}

void TfmExportBreedPlan::FilterClick()
{
    QString sql, description, transferredOut, transferredIn;
    // A cancelled search or an empty query leaves the present list and selection as they are.
    if (SearchAnimalForm::SearchForAnimal(sql, description, false, transferredOut, transferredIn) && !sql.isEmpty())
        LoadAnimals(sql);
}

// Change FFileName through here, so that label, tooltip and button state stay in step with it.
void TfmExportBreedPlan::SetFileName(const QString &Name)
{
    FFileName = Name;
    lblFileName->setText(Name);
    lblFileName->setToolTip(Name);
    UpdateExport();
}

void TfmExportBreedPlan::FileLocationClick()
{
    // The dialog works on a copy, so cancelling, or picking a path in a folder that does not
    // exist, keeps the former file name.
    QString name = FFileName;
    int filterIndex = 1;
    const QString filter = FLambPlan ? QStringLiteral("LambPlan Export File|*.vek|All Types|*.*")
                                     : QStringLiteral("NLIS Export File|*.txt|All Types|*.*");
    const QString title = QStringLiteral("Save Export File To...");
    const auto &dialog = Registry::Entry<CSVExportForm::TExportFileDialog>();
    const bool chosen = dialog ? dialog(name, title, filter, QStringLiteral("dat"), filterIndex)
                               : CSVExportForm::QtExportFileDialog(name, title, filter, QStringLiteral("dat"), filterIndex);
    if (chosen && !name.isEmpty() && QFileInfo(QFileInfo(name).absolutePath()).isDir())
        SetFileName(name);
}

void TfmExportBreedPlan::UpdateExport()
{
    btnExport->setEnabled(cbDataType->currentIndex() >= 0 && !lbxAnimals->selectedItems().isEmpty() &&
                          !FFileName.isEmpty());
}

// Asks, builds the lines, writes, then reports. The result is -1 when the user does not agree to
// overwrite, otherwise the number of animal lines, which is 0 for LambPlan as its lines are header
// lines.
int TfmExportBreedPlan::Export()
{
    if (QFileInfo::exists(FFileName) &&
        VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirm"),
                                   QStringLiteral("Export file \"%1\" already exists.\r\n\r\nDo you want to overwrite "
                                                  "this file?")
                                       .arg(FFileName),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return -1;
    FLines = 0;
    const QString type = cbDataType->currentText();
    QStringList lines;
    if (FLambPlan) {
        QString client;
        Global::ReadCurrentClientInfo(1, client);
        lines = NLISExport::LambPlanLines(client, SysUtils::Now());
    } else {
        std::vector<NLISExport::TExportAnimal> chosen;
        for (int i = 0; i < lbxAnimals->count() && i < int(FAnimals.size()); ++i) {
            if (!lbxAnimals->item(i)->isSelected())
                continue;
            const TAnimalObj &a = *FAnimals[size_t(i)];
            // The sex goes over as a word because NLISLines compares it with "Male" for Breeding
            // Bulls.
            chosen.push_back({a.AnimalID, a.NLISID, AnimalCodes::SexCodeToText(a.GetSexCode()), a.Status, a.StatusDate});
        }
        try {
            // The row index of the combo box serves as the TDataType value. Types with both a sale
            // and a death pass call the start function twice, so the bar fills two times.
            lines = NLISExport::NLISLines(
                cbDataType->currentIndex(), chosen, NLISExport::PropertyID(),
                [this](int Maximum) {
                    lblProgress->setText(QStringLiteral("Exporting NLIS Data..."));
                    // A maximum of 0 would turn the bar into Qt's endless busy display, hence at
                    // least 1.
                    pbProgress->setMaximum(std::max(1, Maximum));
                    pbProgress->setValue(0);
                    // Drawn at once, since control does not return to the event loop while the
                    // lines are being built.
                    repaint();
                },
                [this] { pbProgress->setValue(pbProgress->value() + 1); });
        } catch (...) {
            // Clears the progress display before the error goes on to the caller; the file has not
            // been written at this point.
            lblProgress->clear();
            pbProgress->setValue(0);
            throw;
        }
        lblProgress->clear();
        pbProgress->setValue(0);
        // Can be lower than the number selected, as animals whose status does not fit the data
        // type give no line: two animals of status 6 and three of status 3 give 2 for "Sales to EU
        // Buyers".
        FLines = int(lines.size());
    }
    // Written whole in place of the old file: a failure leaves the old one as it was.
    TextFiles::WriteExportLines(FFileName, lines);
    VekMessage::ShowMessageBox(type, QStringLiteral("Export Complete"),
                               QStringLiteral("%1 Records Exported.").arg(FLines), VekMessage::mkNote,
                               VekMessage::taCenter);
    return FLines;
}
