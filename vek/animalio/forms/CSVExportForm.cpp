/*
 * Runs a wizard that exports animals to a CSV, SIL or fixed width file through five pages: format,
 * columns, animals, configuration and progress. NextClick checks the current page before moving
 * on, and picking a different format loads Columns and Settings, which the later pages edit.
 * Columns is the data behind the grid: cell edits are written to it and rows are drawn from it,
 * with FRefreshing keeping a redraw from being read as an edit. ExportClick reads the setup
 * controls, writes the animal selection to the filter, and after that creates the file. The last
 * folder and file type are remembered once an export has finished.
 */
#include "vek/animalio/forms/CSVExportForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/animalio/CSVFormats.h"
#include "vek/animalio/forms/AnimalioFileDialog.h"
#include "vek/animalio/forms/AnimalioFormTools.h"
#include "vek/animalio/forms/ImportFormatsForm.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/DetailColumns.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace CSVExport;

namespace {

// The grid's columns by kind: the column table's field each shows.
enum TGridField { gfType, gfField, gfTitle, gfQuote, gfDefault, gfStart, gfEnd, gfLength };
// Maps a grid column to the field it shows, for drawing rows as well as for reading edits back, so
// both must go through this list. The same column number differs by kind: column 2 is gfDefault
// for fixed width but gfTitle otherwise. A change here also needs the widths in RefreshColumns
// changed to match.
QList<TGridField> GridFields(int Kind)
{
    if (Kind == ekFixedWidth)
        return {gfType, gfField, gfDefault, gfStart, gfEnd, gfLength};
    return {gfType, gfField, gfTitle, gfQuote, gfDefault};
}

using AnimalioFormTools::Trapped;

} // namespace

namespace CSVExportForm {

// BrowseClick falls back on this when the Registry holds no TExportFileDialog. FileName and
// FilterIndex are references, so the starting values go in and the user's choice comes back
// through the same variables.
bool QtExportFileDialog(QString &FileName, const QString &Title, const QString &Filter, const QString &DefaultExt,
                        int &FilterIndex)
{
    return AnimalioFileDialog::Run({Title, QStringLiteral("dlgExportFile"), true, Filter, DefaultExt, QString()},
                                   FileName, FilterIndex);
}

// The form lives on the stack, so its destructor runs as this returns, and that is where the
// export folder and file type are saved.
void ShowCSVExport(int Kind)
{
    TfmCSVExport form(Kind, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

} // namespace CSVExportForm

// ---------------------------------------------------------------------------------------------------------------
// The animal list.

TFrameExportAnimalList::TFrameExportAnimalList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameExportAnimalList"));
    lstAnimals = new QListWidget(this);
    lstAnimals->setObjectName(QStringLiteral("lstAnimals"));
    lstAnimals->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnShowAnimals = new QPushButton(QStringLiteral("&Show Animals"), this);
    btnShowAnimals->setObjectName(QStringLiteral("btnShowAnimals"));
    btnToolsAnimals = new QPushButton(QStringLiteral("&Tools"), this);
    btnToolsAnimals->setObjectName(QStringLiteral("btnToolsAnimals"));
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setToolTip(QStringLiteral("Select every item in the list"));
    btnSelNone = new QPushButton(QStringLiteral("De-Select All"), this);
    btnSelNone->setObjectName(QStringLiteral("btnSelNone"));
    btnSelNone->setToolTip(QStringLiteral("De-Select every item in the list"));
    btnInvert = new QPushButton(QStringLiteral("Invert Selections"), this);
    btnInvert->setObjectName(QStringLiteral("btnInvert"));
    btnInvert->setToolTip(QStringLiteral("Invert all selected items... make them unselected"));

    popmShowAnimals = new QMenu(this);
    popmShowAnimals->setObjectName(QStringLiteral("popmShowAnimals"));
    agShowAnimals = new QActionGroup(this);
    // One set of animals is listed at a time, and the checked action is the record of which one.
    // GetCheckedShowItem reads it back when the list has to be rebuilt.
    agShowAnimals->setExclusive(true);
    // The Tag is what ShowAnimals hands to SelectionAnimals, and it is also the number
    // ShowAnimalsByTag looks up for the stored ShowAnimalsMenuTag. Renumbering an entry would make
    // stored settings open a different set of animals.
    const struct {
        const char *Name, *Caption;
        int Tag;
    } items[] = {{"miAssignedOrOffFarm", "All Animals Assigned or \"Off Farm\"", 0},
                 {"miUnassigned", "All Animals Unassign to Any Mob", 1},
                 {"miMales", "All Males", 3},
                 {"miFemales", "All Females", 4},
                 {"miNeuter", "All Neuter", 5},
                 {"miCurrent", "All Current", 6},
                 {"miAgistedAway", "All Agisted Away", 7},
                 {"miTransferOut", "All Transfer Out", 8},
                 {"miDead", "All Dead", 9},
                 {"miRationed", "All Rationed", 10},
                 {"miLost", "All Lost", 11},
                 {"miSoldLive", "All Sold (Live)", 12},
                 {"miSoldSlaughtered", "All Sold (Slaughtered)", 13}};
    for (const auto &i : items) {
        if (i.Tag == 3)
            popmShowAnimals->addSeparator();
        QAction *a = popmShowAnimals->addAction(QLatin1String(i.Caption));
        a->setObjectName(QLatin1String(i.Name));
        a->setData(i.Tag);
        a->setCheckable(true);
        agShowAnimals->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] {
            Trapped("TFrameExportAnimalList.ShowAnimals", [&] {
                QAction *before = GetCheckedShowItem();
                if (!ShowAnimals(a) && before)
                    before->setChecked(true);
            });
        });
    }
    popmToolsAnimals = new QMenu(this);
    popmToolsAnimals->setObjectName(QStringLiteral("popmToolsAnimals"));
    // The order of these entries matters: LoadDisplayOptions matches them by position with its
    // list of flags. Option is the number passed on to SetAnimalDisplayOption.
    const struct {
        const char *Name, *Caption;
        int Option;
    } display[] = {{"miShowNickname", "Show Nickname", 1},
                   {"miShowOtherID", "Show Other ID", 2},
                   {"miShowTattoo", "Show Tattoo", 3},
                   {"miShowEID", "Show Electronic ID", 4},
                   {"miShowSex", "Show Sex", 5}};
    for (const auto &d : display) {
        QAction *a = popmToolsAnimals->addAction(QLatin1String(d.Caption));
        a->setObjectName(QLatin1String(d.Name));
        a->setData(d.Option);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a, option = d.Option] { DisplayItemClick(a, option); });
    }
    // The ticks are read again whenever the menu opens, so they follow the program flags even if
    // these were changed elsewhere since the last time.
    connect(popmToolsAnimals, &QMenu::aboutToShow, this, [this] { LoadDisplayOptions(); });
    connect(btnShowAnimals, &QPushButton::clicked, this,
            [this] { popmShowAnimals->popup(btnShowAnimals->mapToGlobal(QPoint(0, btnShowAnimals->height()))); });
    connect(btnToolsAnimals, &QPushButton::clicked, this,
            [this] { popmToolsAnimals->popup(btnToolsAnimals->mapToGlobal(QPoint(0, btnToolsAnimals->height()))); });
    // Mode 0 selects everything, 1 clears the selection and 2 inverts it, as the three buttons
    // below use it. The scroll position is put back afterwards so that the user keeps their place
    // in a long list.
    const auto select = [this](int Mode) {
        const int top = lstAnimals->verticalScrollBar()->value();
        Global::SelectObjectItems(lstAnimals, Mode);
        lstAnimals->verticalScrollBar()->setValue(top);
    };
    connect(btnSelectAll, &QPushButton::clicked, this, [select] { select(0); });
    connect(btnSelNone, &QPushButton::clicked, this, [select] { select(1); });
    connect(btnInvert, &QPushButton::clicked, this, [select] { select(2); });

    auto *top = new QHBoxLayout;
    top->addWidget(btnShowAnimals);
    top->addWidget(btnToolsAnimals);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnSelectAll);
    bottom->addWidget(btnSelNone);
    bottom->addWidget(btnInvert);
    bottom->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(lstAnimals, 1);
    layout->addLayout(bottom);
}

// Ticks the Tools menu from the program flags by position: action 0 takes SA_ShowNickname and
// action 4 takes SA_ShowSex. The limit of 5 keeps the index inside the flags array should the menu
// get more actions. setChecked does not emit triggered, so DisplayItemClick is not run from here.
void TFrameExportAnimalList::LoadDisplayOptions()
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    const bool flags[] = {f.SA_ShowNickname, f.SA_ShowOtherID, f.SA_ShowTattoo, f.SA_ShowEID, f.SA_ShowSex};
    const QList<QAction *> actions = popmToolsAnimals->actions();
    for (qsizetype i = 0; i < actions.size() && i < 5; ++i)
        actions[i]->setChecked(flags[i]);
}

// Stores the option first and then lists the same animals again, because the text of a list entry
// is fixed when ShowAnimals creates it. With no set chosen yet there is nothing to rebuild.
void TFrameExportAnimalList::DisplayItemClick(QAction *Item, int Option)
{
    Trapped("TFrameExportAnimalList.DisplayItemClick", [&] {
        AnimalCodes::SetAnimalDisplayOption(Option, Item->isChecked());
        if (QAction *shown = GetCheckedShowItem())
            ShowAnimals(shown);
    });
}

// Replaces the list with the animals for the action's tag and returns false only for a null
// action. The AnimalID is kept in Qt::UserRole, where WriteSelectionToFilter finds it. Clearing
// the list drops the user's selection too, so a rebuild starts with nothing selected.
bool TFrameExportAnimalList::ShowAnimals(QAction *Item)
{
    if (!Item)
        return false;
    AnimalioFormTools::TBusy busy;
    // The animals are fetched before the list is cleared, so an exception from the fetch leaves
    // the old entries in place.
    const QList<TListedAnimal> animals = SelectionAnimals(Item->data().toInt());
    lstAnimals->clear();
    for (const TListedAnimal &a : animals) {
        auto *item = new QListWidgetItem(a.Text, lstAnimals);
        item->setData(Qt::UserRole, a.AnimalID);
    }
    // Needed when the call comes from ShowAnimalsByTag, where no click has ticked the action.
    // setChecked emits toggled and not triggered, so this does not start a second listing.
    Item->setChecked(true);
    return true;
}

// Lists the set with the given tag, as if picked from the menu. A negative tag means no set is
// remembered, and a tag without an action, such as 2, also leaves the list as it is.
void TFrameExportAnimalList::ShowAnimalsByTag(int Tag)
{
    if (Tag < 0)
        return;
    for (QAction *a : agShowAnimals->actions())
        if (a->data().toInt() == Tag) {
            ShowAnimals(a);
            return;
        }
}

QAction *TFrameExportAnimalList::GetCheckedShowItem() const
{
    return agShowAnimals->checkedAction();
}

// Passes on two lists of equal length, in which position i of both describes the same animal.
// Unselected animals are included with false rather than left out, so the receiver learns about
// the whole list.
int TFrameExportAnimalList::WriteSelectionToFilter(TProgress *Progress)
{
    QList<int> ids;
    QList<bool> selected;
    for (int i = 0; i < lstAnimals->count(); ++i) {
        ids << lstAnimals->item(i)->data(Qt::UserRole).toInt();
        selected << lstAnimals->item(i)->isSelected();
    }
    return CSVExport::WriteSelectionToFilter(ids, selected, Progress);
}

// ---------------------------------------------------------------------------------------------------------------
// The export.

TfmCSVExport::TfmCSVExport(int Kind, QWidget *parent) : QDialog(parent), FKind(Kind)
{
    setObjectName(QStringLiteral("fmCSVExport"));
    setWindowTitle(KindCaption(Kind));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblTitle->setFont(big);
    // Page() is the plain index in this stack, so the pages have to be added in the order of the
    // pg constants and of the titles in ShowPage: format, columns, animals, setup, progress.
    pcWizard = new QStackedWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));

    // Format.
    FrameFieldFormats = new TFrameFieldFormats(pcWizard);
    FrameFieldFormats->SetIsExport(-1);
    FrameFieldFormats->SetExportKind(QStringLiteral("default"));
    FrameFieldFormats->SetCSVType(Kind);
    pcWizard->addWidget(FrameFieldFormats);
    connect(FrameFieldFormats->lbFormats, &QListWidget::itemDoubleClicked, this, [this] { NextClick(); });

    // Columns.
    auto *columnsPage = new QWidget(pcWizard);
    grdColumns = new QTableWidget(columnsPage);
    grdColumns->setObjectName(QStringLiteral("grdColumns"));
    grdColumns->verticalHeader()->hide();
    btnMoveUp = new QPushButton(QStringLiteral("Up"), columnsPage);
    btnMoveUp->setObjectName(QStringLiteral("btnMoveUp"));
    btnMoveUp->setToolTip(QStringLiteral("Move selected item up"));
    btnMoveDown = new QPushButton(QStringLiteral("Down"), columnsPage);
    btnMoveDown->setObjectName(QStringLiteral("btnMoveDown"));
    btnMoveDown->setToolTip(QStringLiteral("Move selected item down"));
    btnInsert = new QPushButton(QStringLiteral("Insert"), columnsPage);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    btnDelete = new QPushButton(QStringLiteral("Delete"), columnsPage);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnFilter = new QPushButton(QStringLiteral("&Filter "), columnsPage);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    auto *filterMenu = new QMenu(btnFilter);
    miShowBP = filterMenu->addAction(QStringLiteral("Show BreedPlan"));
    miShowBP->setObjectName(QStringLiteral("miShowBP"));
    miShowLP = filterMenu->addAction(QStringLiteral("Show LambPlan"));
    miShowLP->setObjectName(QStringLiteral("miShowLP"));
    miShowOther = filterMenu->addAction(QStringLiteral("Show Other"));
    miShowOther->setObjectName(QStringLiteral("miShowOther"));
    for (QAction *a : {miShowBP, miShowLP, miShowOther})
        a->setCheckable(true);
    btnFilter->setMenu(filterMenu);
    auto *columnButtons = new QVBoxLayout;
    for (QPushButton *b : {btnMoveUp, btnMoveDown, btnInsert, btnDelete, btnFilter})
        columnButtons->addWidget(b);
    columnButtons->addStretch();
    auto *columnsLayout = new QHBoxLayout(columnsPage);
    columnsLayout->addWidget(grdColumns, 1);
    columnsLayout->addLayout(columnButtons);
    pcWizard->addWidget(columnsPage);

    // Animals.
    FrameAnimals = new TFrameExportAnimalList(pcWizard);
    pcWizard->addWidget(FrameAnimals);

    // Setup.
    auto *setupPage = new QWidget(pcWizard);
    edFileName = new QLineEdit(setupPage);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), setupPage);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    cbQuote = new QComboBox(setupPage);
    cbQuote->setObjectName(QStringLiteral("cbQuote"));
    cbQuote->addItems({QStringLiteral("'"), QStringLiteral("\"")});
    cbYes = new QComboBox(setupPage);
    cbYes->setObjectName(QStringLiteral("cbYes"));
    // Editable, here and for cbNo, so that a text outside the list can be typed, and so that
    // ShowSetup can show one which came with a format.
    cbYes->setEditable(true);
    cbYes->addItems({QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("True"), QStringLiteral("Y"),
                     QStringLiteral("Yes")});
    cbNo = new QComboBox(setupPage);
    cbNo->setObjectName(QStringLiteral("cbNo"));
    cbNo->setEditable(true);
    cbNo->addItems({QStringLiteral("0"), QStringLiteral("F"), QStringLiteral("False"), QStringLiteral("N"),
                    QStringLiteral("No")});
    edDateFormat = new QLineEdit(setupPage);
    edDateFormat->setObjectName(QStringLiteral("edDateFormat"));
    lblExample = new QLabel(setupPage);
    lblExample->setObjectName(QStringLiteral("lblExample"));
    chkHeadings = new QCheckBox(QStringLiteral("Include column headings in export file"), setupPage);
    chkHeadings->setObjectName(QStringLiteral("chkHeadings"));
    chkEIDSpace = new QCheckBox(QStringLiteral("Add space character to Electronic ID"), setupPage);
    chkEIDSpace->setObjectName(QStringLiteral("chkEIDSpace"));
    auto *setup = new QGridLayout(setupPage);
    auto *fileLabel = new QLabel(QStringLiteral("Export filename"), setupPage);
    fileLabel->setBuddy(edFileName);
    setup->addWidget(fileLabel, 0, 0);
    setup->addWidget(edFileName, 0, 1, 1, 2);
    setup->addWidget(btnBrowse, 0, 3);
    auto *quoteLabel = new QLabel(QStringLiteral("Quote Character"), setupPage);
    quoteLabel->setBuddy(cbQuote);
    setup->addWidget(quoteLabel, 1, 0);
    setup->addWidget(cbQuote, 1, 1);
    auto *yesNo = new QLabel(QStringLiteral("<b>Export Yes/No Traits Text</b>"), setupPage);
    setup->addWidget(yesNo, 2, 0, 1, 2);
    auto *yesLabel = new QLabel(QStringLiteral("Yes"), setupPage);
    yesLabel->setBuddy(cbYes);
    setup->addWidget(yesLabel, 3, 0);
    setup->addWidget(cbYes, 3, 1);
    auto *noLabel = new QLabel(QStringLiteral("No"), setupPage);
    noLabel->setBuddy(cbNo);
    setup->addWidget(noLabel, 4, 0);
    setup->addWidget(cbNo, 4, 1);
    setup->addWidget(new QLabel(QStringLiteral("<b>Export Date Format</b>"), setupPage), 5, 0, 1, 2);
    auto *formatLabel = new QLabel(QStringLiteral("Format"), setupPage);
    formatLabel->setBuddy(edDateFormat);
    setup->addWidget(formatLabel, 6, 0);
    setup->addWidget(edDateFormat, 6, 1);
    setup->addWidget(new QLabel(QStringLiteral("Example"), setupPage), 7, 0);
    setup->addWidget(lblExample, 7, 1);
    setup->addWidget(chkHeadings, 8, 0, 1, 3);
    setup->addWidget(chkEIDSpace, 9, 0, 1, 3);
    setup->setRowStretch(10, 1);
    pcWizard->addWidget(setupPage);

    // Progress.
    auto *progressPage = new QWidget(pcWizard);
    lblProgress = new QLabel(QStringLiteral("Exporting Records..."), progressPage);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    pbProgress = new QProgressBar(progressPage);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    auto *progress = new QVBoxLayout(progressPage);
    progress->addStretch();
    progress->addWidget(lblProgress);
    progress->addWidget(pbProgress);
    progress->addStretch();
    pcWizard->addWidget(progressPage);

    btnBack = new QPushButton(QStringLiteral("Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setShortcut(QKeySequence(Qt::Key_F5));
    btnNext = new QPushButton(QStringLiteral("Next"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setShortcut(QKeySequence(Qt::Key_F8));
    btnExport = new QPushButton(QStringLiteral("Export"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setShortcut(QKeySequence(Qt::Key_F10));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnSaveFormat = new QPushButton(QStringLiteral("Save Format"), this);
    btnSaveFormat->setObjectName(QStringLiteral("btnSaveFormat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSaveFormat);
    buttons->addStretch();
    for (QPushButton *b : {btnBack, btnNext, btnExport, btnClose})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(pcWizard, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    connect(btnNext, &QPushButton::clicked, this, [this] { Trapped("TfmCSVExport.btnNextClick", [&] { NextClick(); }); });
    connect(btnBack, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { Trapped("TfmCSVExport.btnExportClick", [&] { ExportClick(); }); });
    connect(btnSaveFormat, &QPushButton::clicked, this, [this] { SaveFormatClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { Trapped("TfmCSVExport.btnBrowseClick", [&] { BrowseClick(); }); });
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { MoveRow(1); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { InsertRow(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRow(); });
    // Keeps the date format in capitals while the user types. Typing "d" calls setText("D"), which
    // enters this handler again with text that is already upper case, so the nesting stops after
    // one step. setText moves the cursor to the end, hence the saved position; without it, typing
    // in the middle would jump.
    connect(edDateFormat, &QLineEdit::textChanged, this, [this](const QString &Text) {
        const QString upper = Text.toUpper();
        if (upper != Text) {
            const int at = edDateFormat->cursorPosition();
            edDateFormat->setText(upper);
            edDateFormat->setCursorPosition(at);
        }
        lblExample->setText(DateFormatExample(upper));
    });
    // Filling cells from Columns raises itemChanged as well. FRefreshing marks those changes, so
    // that ReadColumnCell deals with edits made by the user and a redraw does not write back into
    // Columns.
    connect(grdColumns, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (!FRefreshing)
            Trapped("TfmCSVExport.grdColumnsChange", [&] { ReadColumnCell(Item->row(), Item->column()); });
    });
    // Stores the tick, then reloads the names, then redraws. The names must be reloaded first,
    // because the Field lists in the grid are built from them while a row is drawn.
    const auto filterClick = [this](QAction *Item, const char *Setting) {
        Trapped("TfmCSVExport.FilterClick", [&] {
            ConfigFiler::SetConfigBoolean(1, QLatin1String(Setting), Item->isChecked());
            FillNameLists();
            RefreshColumns();
        });
    };
    connect(miShowBP, &QAction::triggered, this, [this, filterClick] { filterClick(miShowBP, "SA_CSVEx_ShowBP"); });
    connect(miShowLP, &QAction::triggered, this, [this, filterClick] { filterClick(miShowLP, "SA_CSVEx_ShowLP"); });
    connect(miShowOther, &QAction::triggered, this, [this, filterClick] { filterClick(miShowOther, "SA_CSVEx_ShowOthers"); });

    FFilterIndex = ConfigFiler::GetConfigInteger(2, QStringLiteral("SA_CSVExLastFileType"), 1);
    const bool bp = AnimalioFormTools::ServiceEnabled("SA_BreedPlan"), lp = AnimalioFormTools::ServiceEnabled("SA_LambPlan");
    // With neither service enabled there is nothing to filter by, so the whole button goes.
    btnFilter->setVisible(bp || lp);
    miShowBP->setVisible(bp);
    miShowBP->setChecked(bp && ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_CSVEx_ShowBP"), true));
    miShowLP->setVisible(lp);
    miShowLP->setChecked(lp && ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_CSVEx_ShowLP"), true));
    // Without BreedPlan and LambPlan the filter button is hidden, so a stored "off" could not be
    // switched on again. In that case the stored setting is passed over and the other names are
    // shown.
    miShowOther->setChecked(!(bp || lp) || ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_CSVEx_ShowOthers"), true));
    // Must follow the three setChecked calls above, since ServiceFilter builds its condition from
    // those ticks, and must come before RefreshColumns, which uses the names.
    FillNameLists();
    FrameAnimals->LoadDisplayOptions();
    // The default of -1 leaves the animal list empty until the user picks a set from Show Animals.
    FrameAnimals->ShowAnimalsByTag(ConfigFiler::GetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), -1));
    // The kind's layout.
    const bool fixed = Kind == ekFixedWidth;
    // Quote character and column headings do not apply to fixed width, whose grid has no heading
    // or quote column either.
    cbQuote->setVisible(!fixed);
    quoteLabel->setVisible(!fixed);
    chkHeadings->setVisible(!fixed);
    FrameFieldFormats->RefreshFormatList();
    ShowSetup();
    RefreshColumns();
    ShowPage(pgFormat);
}

// Remembers the folder and file type, but only after accept(), which ExportClick calls at the end
// of a successful export; Close leaves the stored values alone. The folder is written only if it
// exists and differs from the stored one, ignoring case.
TfmCSVExport::~TfmCSVExport()
{
    if (result() != QDialog::Accepted)
        return;
    Trapped("TfmCSVExport.FormClose", [&] {
        const QString folder = QFileInfo(Settings.FileName).absolutePath();
        if (QDir(folder).exists() &&
            folder.compare(ConfigFiler::GetConfigString(2, QStringLiteral("SA_CSVExLastPath"), QString()),
                           Qt::CaseInsensitive) != 0)
            ConfigFiler::SetConfigString(2, QStringLiteral("SA_CSVExLastPath"), folder);
        ConfigFiler::SetConfigInteger(2, QStringLiteral("SA_CSVExLastFileType"), FFilterIndex);
    });
}

// Returns the complete WHERE clause for the trait and weight queries, taken from the current ticks
// in the filter menu. The ticks are read directly, so they must be set before the first call.
QString TfmCSVExport::ServiceFilter() const
{
    return QStringLiteral("WHERE ") +
           AnimalioFormTools::ServiceFilter(miShowBP->isChecked(), miShowLP->isChecked(), miShowOther->isChecked());
}

// Loads the names offered in the Field column, sorted for display. The filter menu narrows traits
// and weights; breed values are limited to current ones instead, and animal fields are not
// filtered. Rows already drawn keep their old lists until RefreshColumns runs.
void TfmCSVExport::FillNameLists()
{
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, true, false, nullptr, true, captions);
    FAnimalCaptions.clear();
    for (int i = 0; i < names.Count(); ++i)
        FAnimalCaptions << names[i];
    FAnimalCaptions.sort(Qt::CaseInsensitive);
    const QString filter = ServiceFilter();
    FTraitNames = AnimalioFormTools::Names(QStringLiteral("SELECT TraitLongName, TraitID FROM SA_TraitList %1 ORDER BY TraitLongName").arg(filter));
    FWeightNames = AnimalioFormTools::Names(QStringLiteral("SELECT WeightName, WeightID FROM SA_WeightList %1 ORDER BY WeightName").arg(filter));
    FBVNames = AnimalioFormTools::Names(QStringLiteral("SELECT LongName, BreedValueID FROM SA_BreedValues Where IsCurrent<>0 ORDER BY LongName"));
}

// A date type shares the list of the value it belongs to, so ctTraitDate offers the same names as
// ctTrait. An empty result tells RefreshColumnRow to show a cell for free typing, which is how
// types without a list, such as constants, are entered.
QStringList TfmCSVExport::FieldNames(const QString &Type) const
{
    switch (TypeIDOf(Type)) {
    case ctAnimal:
        return FAnimalCaptions;
    case ctTrait:
    case ctTraitDate:
        return FTraitNames;
    case ctWeight:
    case ctWeightDate:
        return FWeightNames;
    case ctBreedValue:
    case ctBreedValueDate:
        return FBVNames;
    default:
        return {};
    }
}

int TfmCSVExport::Page() const
{
    return pcWizard->currentIndex();
}

// Switches the page and brings the heading, the window title and the buttons into line with it.
// Page indexes titles directly, so it must lie between 0 and 4. Changing the page of pcWizard
// without this method would leave the buttons in the state of the old page.
void TfmCSVExport::ShowPage(int Page)
{
    pcWizard->setCurrentIndex(Page);
    static const char *titles[] = {"Format", "Columns", "Animals", "Configuration", "Export"};
    lblTitle->setText(QStringLiteral("Select ") + QLatin1String(titles[Page]));
    // From the setup page on the user selects nothing, so the word "Select" is dropped: "Select
    // Animals" is followed by plain "Configuration".
    if (Page >= pgSetup)
        lblTitle->setText(QLatin1String(titles[Page]));
    // The format name is added once a format has been loaded and the user has left the first page;
    // on the first page the choice is still open.
    setWindowTitle(Page == pgFormat || FFormatID < 0
                       ? KindCaption(FKind)
                       : KindCaption(FKind) + QStringLiteral(": ") + FrameFieldFormats->GetSelectedFormatName());
    UpdateButtons();
}

// Derives the button states from the page alone. Next stops before the setup page, where Export
// takes over, and on the progress page Back, Next and Export are all disabled. Save Format shows
// on the two pages whose contents belong to a format.
void TfmCSVExport::UpdateButtons()
{
    const int page = Page();
    btnBack->setEnabled(page > pgFormat && page < pgProgress);
    btnNext->setEnabled(page < pgSetup);
    btnExport->setEnabled(page == pgSetup);
    btnSaveFormat->setVisible(page == pgColumns || page == pgSetup);
}

void TfmCSVExport::BackClick()
{
    if (Page() > pgFormat)
        ShowPage(Page() - 1);
}

// Checks the current page and moves on only if it passes; a return inside the switch keeps the
// user where they are. A double click on a format comes through here as well, so the checks cannot
// be left to the button states.
void TfmCSVExport::NextClick()
{
    const QString caption = windowTitle();
    const auto problem = [&](const QString &Text) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Problem"), Text, VekMessage::mkError, VekMessage::taCenter);
    };
    switch (Page()) {
    case pgFormat:
        if (FrameFieldFormats->GetSelectedFormatID() < 0) {
            problem(QStringLiteral("Please select a format"));
            return;
        }
        // A format is loaded only when the choice has changed. Going back to the first page and on
        // again with the same format therefore keeps the column and setup edits; choosing another
        // one replaces them.
        if (FrameFieldFormats->GetSelectedFormatID() != FFormatID)
            LoadSelectedFormat();
        break;
    case pgColumns: {
        if (Columns.empty()) {
            problem(QStringLiteral("Please select columns to export"));
            return;
        }
        // Fixed width fields are cut by position, so the positions are copied into a layout and
        // checked as a whole before the user may go on. Other kinds have no positions to check.
        if (FKind == ekFixedWidth) {
            CSVFormats::TLayout layout;
            for (const TExportColumn &c : Columns) {
                CSVFormats::TLayoutRow row;
                row.StartingPosition = c.StartingPosition;
                row.EndingPosition = c.EndingPosition;
                layout.push_back(row);
            }
            // The order matters: missing starts and ends are looked for first, so the later
            // comparisons work on rows that have both. The first check that fails ends the run and
            // keeps the columns page open.
            for (auto check : {&CSVFormats::CheckStartsPresent, &CSVFormats::CheckEndsPresent,
                               &CSVFormats::CheckEndsNotBeforeStarts, &CSVFormats::CheckEndsBeforeNextStarts,
                               &CSVFormats::CheckStartsAscending, &CSVFormats::CheckEndsAscending,
                               &CSVFormats::CheckPositionsPositive})
                if (!check(layout))
                    return;
        }
        break;
    }
    case pgAnimals:
        if (FrameAnimals->lstAnimals->count() == 0) {
            problem(QStringLiteral("Please select animals to export"));
            return;
        }
        // Choosing nothing counts as choosing everything. Selecting the entries for real, rather
        // than treating it as a special case later, lets WriteSelectionToFilter and the progress
        // maximum in ExportClick work from the selection as it stands.
        if (FrameAnimals->lstAnimals->selectedItems().isEmpty())
            FrameAnimals->lstAnimals->selectAll();
        break;
    // The setup page is left through ExportClick and the progress page has no successor, so Next
    // does nothing there.
    default:
        return;
    }
    ShowPage(Page() + 1);
}

// Replaces Columns and Settings with those of the selected format, then redraws both the setup
// page and the grid from them. Edits not saved to the previous format are lost here.
void TfmCSVExport::LoadSelectedFormat()
{
    FFormatID = FrameFieldFormats->GetSelectedFormatID();
    CSVExport::LoadFormat(FFormatID, Columns, Settings);
    ShowSetup();
    RefreshColumns();
}

// Copies Settings into the controls of the setup page; ReadSetup is the way back. A new setting
// has to be added to both, or it will be shown but not stored, or the other way round.
void TfmCSVExport::ShowSetup()
{
    edFileName->setText(Settings.FileName);
    // findText returns -1 for a quote that is not in the list, and max turns that into 0, so the
    // single quote is shown then.
    cbQuote->setCurrentIndex(std::max(0, cbQuote->findText(Settings.QuoteStr)));
    cbYes->setCurrentText(Settings.YesText);
    cbNo->setCurrentText(Settings.NoText);
    edDateFormat->setText(Settings.DateFormat);
    // Set here as well as in the textChanged handler, because setText sends no signal when the
    // text stays the same, for example when two formats share one date format.
    lblExample->setText(DateFormatExample(Settings.DateFormat));
    chkHeadings->setChecked(Settings.ColumnHeadings);
    chkEIDSpace->setChecked(Settings.EIDSpace);
}

// Copies the setup controls into Settings, which the export and Save Format then use. The quote is
// cut to one character and the file name trimmed; the date format is put in capitals again.
void TfmCSVExport::ReadSetup()
{
    Settings.FileName = edFileName->text().trimmed();
    Settings.QuoteStr = cbQuote->currentText().left(1);
    Settings.YesText = cbYes->currentText();
    Settings.NoText = cbNo->currentText();
    Settings.DateFormat = edDateFormat->text().toUpper();
    // For fixed width the box is hidden, and the heading setting that came with the format is kept
    // as it was.
    Settings.ColumnHeadings = chkHeadings->isVisible() ? chkHeadings->isChecked() : Settings.ColumnHeadings;
    Settings.EIDSpace = chkEIDSpace->isChecked();
}

// Rebuilds the whole grid from Columns, headings included, as clear() removes those too. It has to
// run after a change in the number or order of columns, because the controls in the cells remember
// their row number. The current cell is lost, so callers that need one set it afterwards.
void TfmCSVExport::RefreshColumns()
{
    FRefreshing = true;
    const QList<TGridField> fields = GridFields(FKind);
    static const QHash<int, QString> titles{{gfType, QStringLiteral("Type")},
                                            {gfField, QStringLiteral("Field / Constant Value")},
                                            {gfTitle, QStringLiteral("Column Heading")},
                                            {gfQuote, QStringLiteral("Quote")},
                                            {gfDefault, QStringLiteral("Default")},
                                            {gfStart, QStringLiteral("Start Pos")},
                                            {gfEnd, QStringLiteral("End Pos")},
                                            {gfLength, QStringLiteral("Length")}};
    // Widths in characters, in the order GridFields gives for the kind. With an average character
    // of 7 pixels the first CSV column gets 18 * 7 + 8 = 134 pixels.
    const QList<int> widths = FKind == ekFixedWidth ? QList<int>{19, 23, 14, 8, 8, 6} : QList<int>{18, 20, 22, 7, 14};
    grdColumns->clear();
    grdColumns->setColumnCount(int(fields.size()));
    QStringList labels;
    for (TGridField f : fields)
        labels << titles.value(f);
    grdColumns->setHorizontalHeaderLabels(labels);
    const int ch = grdColumns->fontMetrics().averageCharWidth();
    for (int c = 0; c < grdColumns->columnCount(); ++c)
        grdColumns->setColumnWidth(c, widths.value(c) * ch + 8);
    grdColumns->setRowCount(int(Columns.size()));
    for (int r = 0; r < grdColumns->rowCount(); ++r)
        RefreshColumnRow(r);
    FRefreshing = false;
}

// Draws one row from its entry in Columns. Type, quote and listed fields get a combo box, the rest
// plain cells. Called by RefreshColumns for the whole grid, and alone after an edit that may
// change other cells of the row.
void TfmCSVExport::RefreshColumnRow(int Row)
{
    // The old value is restored at the end rather than false, since this also runs inside
    // RefreshColumns, where the flag must stay set until the last row is done.
    const bool was = FRefreshing;
    FRefreshing = true;
    const TExportColumn &c = Columns.at(size_t(Row));
    const QList<TGridField> fields = GridFields(FKind);
    for (int col = 0; col < fields.size(); ++col) {
        // The Field column can change from a list to a plain cell when the type changes. A combo
        // box left in place would cover the new item.
        grdColumns->removeCellWidget(Row, col);
        switch (fields[col]) {
        case gfType: {
            auto *types = new QComboBox(grdColumns);
            types->addItem(QString());
            types->addItems(ColumnTypeList());
            types->setCurrentIndex(std::max(0, types->findText(c.Type)));
            grdColumns->setCellWidget(Row, col, types);
            // activated is sent for choices by the user, not for setCurrentIndex, so drawing the
            // row does not come through here. The row number is captured and the column looked up
            // again, because a reference into Columns could dangle after a later push_back or
            // erase.
            connect(types, &QComboBox::activated, this, [this, Row, types] {
                TExportColumn &column = Columns.at(size_t(Row));
                // activated also comes when the same entry is picked again, so the values are
                // compared first. A real change of type clears field and title, as both belonged
                // to the old type: a trait name means nothing in a weight column.
                if (column.Type != types->currentText()) {
                    column.Type = types->currentText();
                    column.Field.clear();
                    column.Title.clear();
                }
                Trapped("TfmCSVExport.TypeChange", [&] { PostColumn(column); });
                RefreshColumnRow(Row);
            });
            break;
        }
        case gfField: {
            const QStringList names = FieldNames(c.Type);
            if (names.isEmpty()) {
                grdColumns->setItem(Row, col, new QTableWidgetItem(c.Field));
                break;
            }
            auto *list = new QComboBox(grdColumns);
            list->addItem(QString());
            list->addItems(names);
            // A stored field may be missing from the list, for example a trait hidden by the
            // filter menu. It is added at the end so that it stays visible and selected; otherwise
            // the index would fall back to 0 and the cell would look blank.
            if (list->findText(c.Field) < 0 && !c.Field.isEmpty())
                list->addItem(c.Field);
            list->setCurrentIndex(std::max(0, list->findText(c.Field)));
            grdColumns->setCellWidget(Row, col, list);
            connect(list, &QComboBox::activated, this, [this, Row, list] {
                TExportColumn &column = Columns.at(size_t(Row));
                // The heading went with the previous field, so it is cleared when another one is
                // chosen and kept when the same one is picked again.
                if (column.Field != list->currentText()) {
                    column.Field = list->currentText();
                    column.Title.clear();
                }
                Trapped("TfmCSVExport.FieldChange", [&] { PostColumn(column); });
                RefreshColumnRow(Row);
            });
            break;
        }
        case gfTitle:
            grdColumns->setItem(Row, col, new QTableWidgetItem(c.Title));
            break;
        case gfQuote: {
            auto *quote = new QComboBox(grdColumns);
            quote->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
            quote->setCurrentIndex(c.QuoteField ? 1 : 0);
            grdColumns->setCellWidget(Row, col, quote);
            connect(quote, &QComboBox::activated, this,
                    [this, Row, quote] { Columns.at(size_t(Row)).QuoteField = quote->currentIndex() == 1; });
            break;
        }
        case gfDefault:
            grdColumns->setItem(Row, col, new QTableWidgetItem(c.DefaultValue));
            break;
        case gfStart:
            grdColumns->setItem(Row, col, new QTableWidgetItem(c.StartingPosition.toString()));
            break;
        case gfEnd:
            grdColumns->setItem(Row, col, new QTableWidgetItem(c.EndingPosition.toString()));
            break;
        case gfLength: {
            // The length is worked out from the column and not stored from the grid, hence
            // read-only. It is blank while there is no positive length, and is brought up to date
            // when an edit of start or end redraws the row.
            auto *item = new QTableWidgetItem(c.FieldLength() > 0 ? QString::number(c.FieldLength()) : QString());
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdColumns->setItem(Row, col, item);
            break;
        }
        }
    }
    FRefreshing = was;
}

// Writes a typed cell back into Columns. Field, start and end go on to PostColumn and a redraw,
// since other cells of the row depend on them; heading and default value return at once. Combo box
// columns are handled by their own connections and end in the default branch.
void TfmCSVExport::ReadColumnCell(int Row, int Col)
{
    if (Row < 0 || size_t(Row) >= Columns.size())
        return;
    TExportColumn &c = Columns[size_t(Row)];
    QTableWidgetItem *item = grdColumns->item(Row, Col);
    const QString text = item ? item->text() : QString();
    // value() returns the zero entry, gfType, for a column outside the list, and that leads to the
    // default branch, so such a cell changes nothing.
    switch (GridFields(FKind).value(Col)) {
    case gfField:
        if (c.Field != text)
            c.Title.clear();
        c.Field = text;
        break;
    case gfTitle:
        // Headings are cut to 100 characters and default values to 10, so a default typed as
        // "ABCDEFGHIJKL" is stored as "ABCDEFGHIJ".
        c.Title = text.left(100);
        return;
    case gfDefault:
        c.DefaultValue = text.left(10);
        return;
    case gfStart:
        c.StartingPosition = text;
        break;
    case gfEnd:
        c.EndingPosition = text;
        break;
    default:
        return;
    }
    PostColumn(c);
    RefreshColumnRow(Row);
}

// Swaps the current column with its neighbour, Step being -1 for up and 1 for down. Nothing
// happens without a current row or at either end: Up on row 0 gives other = -1. The moved row
// becomes current again, so repeated clicks carry the same column further.
void TfmCSVExport::MoveRow(int Step)
{
    const int row = grdColumns->currentRow();
    const int other = row + Step;
    if (row < 0 || other < 0 || size_t(other) >= Columns.size())
        return;
    std::swap(Columns[size_t(row)], Columns[size_t(other)]);
    RefreshColumns();
    grdColumns->setCurrentCell(other, 0);
}

// Adds a blank column at the end, wherever the current row is, and makes it current so that Up can
// move it into place.
void TfmCSVExport::InsertRow()
{
    Columns.push_back({});
    RefreshColumns();
    grdColumns->setCurrentCell(int(Columns.size()) - 1, 0);
}

// Removes the current column without asking. The bounds test comes first because currentRow() is
// -1 when no cell is current, and erase needs a valid position.
void TfmCSVExport::DeleteRow()
{
    const int row = grdColumns->currentRow();
    if (row < 0 || size_t(row) >= Columns.size())
        return;
    Columns.erase(Columns.begin() + row);
    RefreshColumns();
}

// Stores Columns and Settings under the loaded format. ReadSetup goes first, because edits on the
// setup page reach Settings only through it. Without a loaded format there is nothing to save to,
// and the click has no effect.
void TfmCSVExport::SaveFormatClick()
{
    Trapped("SaveFormat", [&] {
        if (FFormatID < 0)
            return;
        ReadSetup();
        CSVExport::SaveFormat(FFormatID, FKind, Columns, Settings);
        RefreshColumns();
    });
}

// Chooses the export file and puts its name into the edit box; Settings is not touched until
// ReadSetup. With an empty box the dialog starts in the folder of the last export, or in the
// default data path if none is stored.
void TfmCSVExport::BrowseClick()
{
    QString name = edFileName->text().trimmed();
    if (name.isEmpty())
        name = QDir(ConfigFiler::GetConfigString(2, QStringLiteral("SA_CSVExLastPath"), Global::GetDefaultDataPath()))
                   .filePath(QString());
    const bool fixed = FKind == ekFixedWidth;
    const QString title = fixed ? QStringLiteral("Fixed Width Export Filename")
                          : FKind == ekSIL ? QStringLiteral("SIL Export Filename")
                                           : QStringLiteral("CSV Export Filename");
    const QString filter = fixed ? QStringLiteral("Fixed Width File|*.dat")
                           : FKind == ekSIL ? QStringLiteral("SIL File|*.csv|Text File|*.txt")
                                            : QStringLiteral("CSV File|*.csv|Text File|*.txt");
    const QString ext = fixed ? QStringLiteral("DAT") : QStringLiteral("CSV");
    // A dialog registered under TExportFileDialog takes the place of the Qt one. Both get the same
    // arguments and may change name and FFilterIndex, the latter being stored as the last file
    // type after an export.
    const auto &dialog = Registry::Entry<CSVExportForm::TExportFileDialog>();
    if (dialog ? dialog(name, title, filter, ext, FFilterIndex) : CSVExportForm::QtExportFileDialog(name, title, filter, ext, FFilterIndex))
        edFileName->setText(name);
    // Runs after a cancelled dialog too, on whatever the box holds. Only the file name part is
    // tested for a dot, so one in a folder name does not count: "weights" becomes "weights.csv",
    // or "weights.dat" for fixed width, while "my.herd" stays as it is.
    QString typed = edFileName->text().trimmed();
    if (!typed.isEmpty() && !QFileInfo(typed).fileName().contains(u'.'))
        edFileName->setText(typed + (fixed ? QStringLiteral(".dat") : QStringLiteral(".csv")));
}

// Runs the export from the setup page. The file name is resolved and checked while that page is
// still showing, so a refusal lets the user correct it there. The progress page appears only when
// the work really starts.
void TfmCSVExport::ExportClick()
{
    ReadSetup();
    Settings.FileName = ResolveExportFileName(Settings.FileName);
    if (!CheckExportFile(Settings.FileName, windowTitle()))
        return;
    AnimalioFormTools::TBusy busy;
    ShowPage(pgProgress);
    lblProgress->setText(QStringLiteral("Preparing For Export..."));
    TProgress progress;
    connect(&progress, &TProgress::progressChanged, this, [this](int Position, int Maximum) {
        // A QProgressBar whose minimum and maximum are both 0 turns into a busy indicator, so the
        // maximum is kept at 1 or more. It is set before the value, because the bar ignores values
        // outside its range.
        pbProgress->setMaximum(std::max(1, Maximum));
        pbProgress->setValue(Position);
    });
    connect(&progress, &TProgress::textChanged, this, [this](const QString &Text) { lblProgress->setText(Text); });
    int count = 0;
    try {
        // ExportToFile is not given the animals, so the selection has to be in the filter before
        // it is called. The progress maximum is then set anew, as the second stage counts the
        // selected animals.
        FrameAnimals->WriteSelectionToFilter(&progress);
        progress.setMaximum(FrameAnimals->lstAnimals->selectedItems().size());
        count = ExportToFile(FKind, Columns, Settings, &progress, SysUtils::Date());
    } catch (...) {
        // After a failure the wizard returns to the first page instead of staying on the progress
        // page, where Back, Next and Export are disabled. The exception is passed on to the
        // Trapped call around the button's click. The loaded format keeps its edits, as Next does
        // not load it again.
        ShowPage(pgFormat);
        throw;
    }
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Export Finished"),
                               QStringLiteral("Records: %1\r\nFile: %2").arg(count).arg(Settings.FileName),
                               VekMessage::mkNote, VekMessage::taCenter);
    // Closes the wizard and sets the result that the destructor tests before it remembers the
    // folder and file type.
    accept();
}
