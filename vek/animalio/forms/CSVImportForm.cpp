/*
 * Runs the import screen as a view over one State object: the controls show the file, the lines
 * before the headings, the column layout and the date or season, and each handler changes State
 * and then redraws from it. SetImportType and OpenFile both go through ApplyType, which fits
 * captions and visible controls to the type and ends in RefreshGrid, which rebuilds the rows and
 * then RefreshButtons. FRefreshing is raised while the grid and spin box are filled by code, so
 * their change signals are not taken for typing. The trait, breeding value and animal field names
 * are cached by ReloadLists and must be loaded before a grid is drawn. ContinueClick copies the
 * last answers into State and lets State.Continue decide whether the screen closes.
 */
#include "vek/animalio/forms/CSVImportForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/animalio/forms/AnimalioFileDialog.h"
#include "vek/animalio/forms/AnimalioFormTools.h"
#include "vek/animalio/forms/CSVFileEditor.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/DetailColumns.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/livestock/LSSetupLists.h"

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
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace CSVImport;

namespace {

// Each filter is a run of name and pattern pairs divided by bars, so the delimited one offers
// three choices and the fixed width one two. The chosen index is kept in FFilterIndex and
// remembered between sessions.
const QString kDelimitedFilter = QStringLiteral("CSV Files|*.CSV|Text Files|*.TXT|All Files|*.*");
const QString kFixedFilter = QStringLiteral("Fixed Width Files|*.DAT|All Files|*.*");
// Grid column numbers, in the order of the titles and of the widths array in RefreshGrid; the
// three must change together. The columns from gcStart on exist just for fixed width files.
enum TGridColumn { gcName = 0, gcType = 1, gcField = 2, gcStart = 3, gcEnd = 4, gcLength = 5 };

} // namespace

namespace CSVImportForm {

// Has the same signature as the TImportFileDialog entry, so BrowseClick can call it directly when
// that entry is empty.
bool QtImportFileDialog(QString &FileName, const QString &Folder, const QString &Filter, int &FilterIndex)
{
    return AnimalioFileDialog::Run({QStringLiteral("Select File to Import"), QStringLiteral("dlgImportFile"), false,
                                    Filter, QString(), Folder},
                                   FileName, FilterIndex);
}

// The form lives on the stack, so its destructor, which stores the last folder and refreshes the
// animal register, runs as soon as the modal showing ends, whether the import went ahead or was
// cancelled.
void ShowAnimalImport(int ImportType)
{
    VekMessage::ShowMessageBox(QStringLiteral("Import CSV File"), QStringLiteral("Important"),
                               QStringLiteral("We strongly recommend that you backup your data before proceeding "
                                              "with this import."),
                               VekMessage::mkNote, VekMessage::taCenter);
    TfmCSVImport form(QApplication::activeWindow());
    // The constructor has already set the form up as itDelimited; this call replaces that with the
    // wanted type before the form is shown.
    form.SetImportType(ImportType);
    KeyForms::ShowModal(&form);
}

} // namespace CSVImportForm

// Builds the controls, restores the saved choices, connects the handlers and then draws the first,
// delimited state. The heading and the labels of steps 2 and 4 get no text here because it depends
// on the import type; ApplyType supplies it.
TfmCSVImport::TfmCSVImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmCSVImport"));
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont big = lblHeading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblHeading->setFont(big);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setText(QStringLiteral("<span style='color:red'>IMPORTANT:</span> <span style='color:blue'>We strongly "
                                    "recommend that you backup your data before proceeding with this import.</span>"));
    auto *step1 = new QLabel(QStringLiteral("Step &1) Select File to Import"), this);
    pnlFile = new QLabel(this);
    pnlFile->setObjectName(QStringLiteral("pnlFile"));
    pnlFile->setFrameShape(QFrame::StyledPanel);
    pnlFile->setMinimumWidth(300);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(30);
    step1->setBuddy(btnBrowse);
    btnViewFile = new QPushButton(QStringLiteral("View File..."), this);
    btnViewFile->setObjectName(QStringLiteral("btnViewFile"));
    lblStep2 = new QLabel(this);
    seLinesBefore = new QSpinBox(this);
    seLinesBefore->setObjectName(QStringLiteral("seLinesBefore"));
    // Nothing but 0 can be entered until RefreshGrid widens the range to State.MaxLinesBefore().
    seLinesBefore->setRange(0, 0);
    lblStep2->setBuddy(seLinesBefore);
    auto *step3 = new QLabel(QStringLiteral("Step &3) Decide where data is to be copied"), this);
    grdLayout = new QTableWidget(this);
    grdLayout->setObjectName(QStringLiteral("grdLayout"));
    grdLayout->verticalHeader()->hide();
    step3->setBuddy(grdLayout);
    btnNewTrait = new QPushButton(QStringLiteral("New Trait..."), this);
    btnNewTrait->setObjectName(QStringLiteral("btnNewTrait"));
    btnNewBV = new QPushButton(QStringLiteral("New BV..."), this);
    btnNewBV->setObjectName(QStringLiteral("btnNewBV"));
    btnAnimalFields = new QPushButton(QStringLiteral("Animal Fields..."), this);
    btnAnimalFields->setObjectName(QStringLiteral("btnAnimalFields"));
    btnLoadFormat = new QPushButton(QStringLiteral("Load Format..."), this);
    btnLoadFormat->setObjectName(QStringLiteral("btnLoadFormat"));
    btnSaveFormat = new QPushButton(QStringLiteral("Save Format..."), this);
    btnSaveFormat->setObjectName(QStringLiteral("btnSaveFormat"));
    btnFilter = new QPushButton(QStringLiteral("&Filter "), this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    btnAddRow = new QPushButton(QStringLiteral("Add Field"), this);
    btnAddRow->setObjectName(QStringLiteral("btnAddRow"));
    btnDeleteRow = new QPushButton(QStringLiteral("Delete Field"), this);
    btnDeleteRow->setObjectName(QStringLiteral("btnDeleteRow"));
    auto *filterMenu = new QMenu(btnFilter);
    miShowBP = filterMenu->addAction(QStringLiteral("Show BreedPlan"));
    miShowLP = filterMenu->addAction(QStringLiteral("Show LambPlan"));
    miShowOther = filterMenu->addAction(QStringLiteral("Show Other"));
    miShowBP->setObjectName(QStringLiteral("miShowBP"));
    miShowLP->setObjectName(QStringLiteral("miShowLP"));
    miShowOther->setObjectName(QStringLiteral("miShowOther"));
    for (QAction *a : {miShowBP, miShowLP, miShowOther})
        a->setCheckable(true);
    btnFilter->setMenu(filterMenu);
    lblStep4 = new QLabel(this);
    edDefaultDate = new QLineEdit(this);
    edDefaultDate->setObjectName(QStringLiteral("edDefaultDate"));
    edDefaultDate->setMaximumWidth(120);
    lblStep4->setBuddy(edDefaultDate);
    // This box and the season list are both numbered step 5. They never appear together: ApplyType
    // shows the season for pregnancy tests and the check box for the other types.
    chkImportDuplicates =
        new QCheckBox(QStringLiteral("Step &5) Import duplicate multiple trait / multiple weight records"), this);
    chkImportDuplicates->setObjectName(QStringLiteral("chkImportDuplicates"));
    lblSeason = new QLabel(QStringLiteral("Step &5) Select Reproductive Season"), this);
    cbSeason = new QComboBox(this);
    cbSeason->setObjectName(QStringLiteral("cbSeason"));
    lblSeason->setBuddy(cbSeason);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(pnlFile, 1);
    fileRow->addWidget(btnBrowse);
    fileRow->addWidget(btnViewFile);
    auto *linesRow = new QHBoxLayout;
    linesRow->addWidget(lblStep2);
    linesRow->addWidget(seLinesBefore);
    linesRow->addStretch();
    auto *gridButtons = new QVBoxLayout;
    for (QPushButton *b : {btnNewTrait, btnNewBV, btnAnimalFields, btnLoadFormat, btnSaveFormat, btnFilter, btnAddRow,
                           btnDeleteRow})
        gridButtons->addWidget(b);
    gridButtons->addStretch();
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(grdLayout, 1);
    gridRow->addLayout(gridButtons);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(lblStep4);
    dateRow->addWidget(edDefaultDate);
    dateRow->addStretch();
    auto *seasonRow = new QHBoxLayout;
    seasonRow->addWidget(lblSeason);
    seasonRow->addWidget(cbSeason, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnContinue);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(lblNote);
    layout->addWidget(step1);
    layout->addLayout(fileRow);
    layout->addLayout(linesRow);
    layout->addWidget(step3);
    layout->addLayout(gridRow, 1);
    layout->addLayout(dateRow);
    layout->addWidget(chkImportDuplicates);
    layout->addLayout(seasonRow);
    layout->addLayout(buttons);

    FFilterIndex = ConfigFiler::GetConfigInteger(2, QStringLiteral("SA_CSVLastFileType"), 1);
    // The filter offers just the services that are enabled. With neither enabled the button is
    // hidden and "Show Other" is ticked whatever was saved, since the user would have no menu to
    // tick it in. These ticks have to be set before ReloadLists below, which builds the trait
    // query from them.
    const bool bp = AnimalioFormTools::ServiceEnabled("SA_BreedPlan"), lp = AnimalioFormTools::ServiceEnabled("SA_LambPlan");
    btnFilter->setVisible(bp || lp);
    miShowBP->setVisible(bp);
    miShowBP->setChecked(bp && ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_CSV_ShowBP"), true));
    miShowLP->setVisible(lp);
    miShowLP->setChecked(lp && ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_CSV_ShowLP"), true));
    miShowOther->setChecked(!(bp || lp) || ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_CSV_ShowOthers"), true));

    connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(btnViewFile, &QPushButton::clicked, this, [this] { ViewFileClick(); });
    connect(btnLoadFormat, &QPushButton::clicked, this, [this] { LoadFormatClick(); });
    connect(btnSaveFormat, &QPushButton::clicked, this, [this] { SaveFormatClick(); });
    connect(btnContinue, &QPushButton::clicked, this, [this] { ContinueClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The menu items use triggered, which setChecked does not emit, so restoring the ticks above
    // never writes the settings back.
    connect(miShowBP, &QAction::triggered, this, [this] { FilterClick(miShowBP, "SA_CSV_ShowBP"); });
    connect(miShowLP, &QAction::triggered, this, [this] { FilterClick(miShowLP, "SA_CSV_ShowLP"); });
    connect(miShowOther, &QAction::triggered, this, [this] { FilterClick(miShowOther, "SA_CSV_ShowOthers"); });
    // Shared by the three buttons that open the traits setup, each with its own page number. Names
    // may have been added there, so the cached lists are read again before the grid, whose
    // drop-downs are filled from them. The lambda is copied into each connection because the local
    // variable ends with the constructor.
    const auto setup = [this](int Page) {
        try {
            ScafoldCommands::OpenScreenFor(QStringLiteral("Traits Setup"),
                                           ScafoldCommands::Screen<"ShowSATraitsSetup">(), {Page},
                                           QStringLiteral("TfmCSVImport.TraitsSetup"));
            ReloadLists();
            RefreshGrid();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.TraitsSetup"));
        }
    };
    connect(btnNewTrait, &QPushButton::clicked, this, [setup] { setup(0); });
    connect(btnNewBV, &QPushButton::clicked, this, [setup] { setup(3); });
    connect(btnAnimalFields, &QPushButton::clicked, this, [setup] { setup(5); });
    connect(btnAddRow, &QPushButton::clicked, this, [this] {
        State.AddLayoutRow();
        RefreshGrid();
    });
    connect(btnDeleteRow, &QPushButton::clicked, this, [this] {
        State.RemoveLayoutRow(grdLayout->currentRow());
        RefreshGrid();
    });
    // A typed number changes where the headings are taken from, so the whole grid is redrawn. That
    // redraw sets this same spin box, and the FRefreshing test stops it from coming back in here.
    connect(seLinesBefore, &QSpinBox::valueChanged, this, [this](int Value) {
        if (FRefreshing)
            return;
        try {
            State.SetLinesBefore(Value, true);
            RefreshGrid();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.seLinesBeforeChange"));
        }
    });
    // itemChanged also fires when code puts an item into the grid; without the test, each redraw
    // would be read back into the layout as if it had been typed.
    connect(grdLayout, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (!FRefreshing)
            ReadLayoutCell(Item->row(), Item->column());
    });
    // The lists come first: SetImportType ends in RefreshGrid, which fills the Field drop-downs
    // from them.
    ReloadLists();
    SetImportType(itDelimited);
}

// Stores the folder and file type for the next import and refreshes the register, however the
// screen was closed. Everything sits in a try block because an exception leaving a destructor
// would end the program.
TfmCSVImport::~TfmCSVImport()
{
    try {
        const QString folder = State.FileName.isEmpty() ? QString() : QFileInfo(State.FileName).absolutePath();
        // The empty test matters by itself, since a QDir made from an empty path means the current
        // directory, which exists. The setting is written only when the folder differs from the
        // saved one by more than letter case.
        if (!folder.isEmpty() && QDir(folder).exists() &&
            folder.compare(ConfigFiler::GetConfigString(2, QStringLiteral("SA_CSVLastPath"), QString()),
                           Qt::CaseInsensitive) != 0)
            ConfigFiler::SetConfigString(2, QStringLiteral("SA_CSVLastPath"), folder);
        ConfigFiler::SetConfigInteger(2, QStringLiteral("SA_CSVLastFileType"), FFilterIndex);
        // The animal records window shows what the import changed.
        AnimalRegister::RefreshAnimalRegister();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.FormClose"));
    }
}

// Reads the names offered in the Field drop-downs again and makes State drop its own field names,
// so both start afresh after a setup or filter change. It does not touch the grid; callers follow
// it with RefreshGrid.
void TfmCSVImport::ReloadLists()
{
    State.ForgetFieldNames();
    // The filter text stands alone after WHERE, so TraitFilter has to return a complete condition
    // for every combination of ticks.
    FTraitNames = AnimalioFormTools::Names(QStringLiteral("SELECT TraitLongName FROM SA_TraitList WHERE %1 ORDER BY TraitLongName")
                             .arg(TraitFilter()));
    FBVNames = AnimalioFormTools::Names(QStringLiteral("SELECT LongName FROM SA_BreedValues WHERE IsCurrent <> 0 ORDER BY LongName"));
    TStringList names, captions;
    // The Animal entries are taken from names. Unlike the two queries above, which sort in the
    // database, this list is sorted here, ignoring case.
    DetailColumns::GetAnimalDetailFields(names, true, false, nullptr, true, captions);
    FAnimalCaptions.clear();
    for (int i = 0; i < names.Count(); ++i)
        FAnimalCaptions << names[i];
    FAnimalCaptions.sort(Qt::CaseInsensitive);
}

// Works from the menu ticks rather than the saved settings. The tick of a service that is not
// enabled was cleared in the constructor, so it counts as not shown.
QString TfmCSVImport::TraitFilter() const
{
    return AnimalioFormTools::ServiceFilter(miShowBP->isChecked(), miShowLP->isChecked(), miShowOther->isChecked());
}

// Qt has already flipped the tick when triggered arrives, so isChecked gives the new state. It is
// saved first, then the trait list is read with the new condition and the rows are redrawn. A
// field already assigned to a row stays there even if the filter now leaves it out.
void TfmCSVImport::FilterClick(QAction *Item, const char *Setting)
{
    try {
        ConfigFiler::SetConfigBoolean(1, QLatin1String(Setting), Item->isChecked());
        ReloadLists();
        RefreshGrid();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.FilterClick"));
    }
}

// Can be called again on the same form: the type goes into State first, since ApplyType and the
// grid read it from there, and the season list is emptied each time so that a former type's
// entries do not linger.
void TfmCSVImport::SetImportType(int Type)
{
    State.SetImportType(Type);
    ApplyType();
    // The seasons of pregnancy tests.
    cbSeason->clear();
    if (Type == itPregTests) {
        // The blank first entry carries -1, so leaving the season unchosen gives the same MatingID
        // as an empty list does in ContinueClick.
        cbSeason->addItem(QString(), -1);
        for (const LSSetupLists::TSeasonChoice &c : LSSetupLists::MatingSeasonChoices(false, -1, -1, false))
            cbSeason->addItem(c.Text, c.MatingID);
    }
}

// Fits the screen to State's type and to whether it sits on the wizard's page. Every visibility is
// set both ways, because the type can change during the form's life and a control hidden for one
// type must come back for another.
void TfmCSVImport::ApplyType()
{
    const int type = State.ImportType();
    const QString caption = type == itFixedWidth  ? QStringLiteral("Import From Fixed Width File")
                            : type == itPregTests ? QStringLiteral("Import Pregnancy Tests")
                            : type == itTruTest   ? QStringLiteral("Import Tru-Test CSV file")
                                                  : QStringLiteral("Import From CSV File");
    setWindowTitle(caption);
    lblHeading->setText(caption);
    lblStep2->setText(type == itFixedWidth ? QStringLiteral("Step &2) Number of lines before data")
                                           : QStringLiteral("Step &2) Number of lines before column headings"));
    lblStep4->setText(type == itPregTests ? QStringLiteral("Step &4) Default Pregnancy Test Date")
                                          : QStringLiteral("Step &4) Default date for trait and weight records"));
    // On the wizard's page steps 4 and 5 are not asked and the wizard's buttons move on.
    const bool page = State.WizardPage;
    lblStep4->setVisible(!page);
    edDefaultDate->setVisible(!page);
    chkImportDuplicates->setVisible(type != itPregTests && !page);
    lblSeason->setVisible(type == itPregTests && !page);
    cbSeason->setVisible(type == itPregTests && !page);
    btnCancel->setVisible(!page);
    btnContinue->setVisible(!page);
    btnAddRow->setVisible(type == itFixedWidth);
    btnDeleteRow->setVisible(type == itFixedWidth);
    // As a window it takes the type's width; on the wizard's page the page's layout sizes it.
    if (isWindow())
        resize(type == itFixedWidth ? 728 : 580, std::max(height(), 560));
    RefreshGrid();
}

// Chooses the list by the row's Type, a date type sharing the list of the value it dates: "Trait
// Date" offers the traits, "Weight Date" offers "Weight". Pregnancy tests have one list for all
// rows and ignore Type. Otherwise Row must be a row of State.Layout, as at() throws outside it. A
// blank or unlisted type gives an empty list, so the drop-down holds just its blank entry and any
// field already assigned.
QStringList TfmCSVImport::FieldList(int Row) const
{
    if (State.ImportType() == itPregTests)
        return OfferedPregnancyFields();
    const QString type = State.Layout.at(size_t(Row)).Type;
    if (type == QLatin1String("Animal"))
        return FAnimalCaptions;
    if (type == QLatin1String("Trait") || type == QLatin1String("Trait Date"))
        return FTraitNames;
    if (type == QLatin1String("Weight") || type == QLatin1String("Weight Date"))
        return {QStringLiteral("Weight")};
    if (type == QLatin1String("Breed Value") || type == QLatin1String("Breed Value Date"))
        return FBVNames;
    if (type == QLatin1String("Performance Group"))
        return {QStringLiteral("PerformanceGroup")};
    if (type == QLatin1String("Performance Group Date"))
        return {QStringLiteral("StartDate")};
    if (type == QLatin1String("Veterinary Treatments"))
        return {QStringLiteral("Operation"), QStringLiteral("Consumable"), QStringLiteral("Rate Per Head"),
                QStringLiteral("Batch Number")};
    return {};
}

// Rebuilds the grid from State.Layout, so anything to be kept must be in State before the call.
// Handlers that add, remove or replace layout rows rely on it to bring the row numbers held by the
// drop-downs back in line.
void TfmCSVImport::RefreshGrid()
{
    FRefreshing = true;
    const int type = State.ImportType();
    const bool fixed = type == itFixedWidth;
    QStringList titles{QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Field")};
    if (fixed)
        titles << QStringLiteral("Start Pos") << QStringLiteral("End Pos") << QStringLiteral("Length");
    // clear removes the header labels as well as the cells. The column count has to be set before
    // the new labels, because labels beyond the existing columns are ignored.
    grdLayout->clear();
    grdLayout->setColumnCount(int(titles.size()));
    grdLayout->setHorizontalHeaderLabels(titles);
    const int charWidth = grdLayout->fontMetrics().averageCharWidth();
    // Widths in average characters, one for each TGridColumn value, plus 8 pixels. With a 7 pixel
    // character the Name column becomes 20 * 7 + 8 = 148 pixels.
    const int widths[] = {20, 24, 21, 8, 8, 6};
    for (int c = 0; c < grdLayout->columnCount(); ++c)
        grdLayout->setColumnWidth(c, widths[c] * charWidth + 8);
    // Pregnancy test rows have no use for Type, as their fields do not depend on it. The column is
    // hidden rather than left out so that gcField keeps its number.
    grdLayout->setColumnHidden(gcType, type == itPregTests);
    // The rows must exist before RefreshRow puts items and drop-downs into them.
    grdLayout->setRowCount(int(State.Layout.size()));
    for (int r = 0; r < grdLayout->rowCount(); ++r)
        RefreshRow(r);
    // The range goes first because a spin box clamps its value: with the initial range of 0 to 0,
    // setting 3 before widening would leave 0.
    seLinesBefore->setRange(0, State.MaxLinesBefore());
    seLinesBefore->setValue(State.LinesBefore());
    FRefreshing = false;
    RefreshButtons();
}

// Replaces the cells of one row with new ones made from the layout. It runs both inside
// RefreshGrid and alone after an edit, so it puts FRefreshing back to what it was; simply clearing
// it would drop the guard for the rest of a full redraw.
void TfmCSVImport::RefreshRow(int Row)
{
    const bool was = FRefreshing;
    FRefreshing = true;
    const CSVFormats::TLayoutRow &row = State.Layout.at(size_t(Row));
    const bool fixed = State.ImportType() == itFixedWidth;
    auto *name = new QTableWidgetItem(row.Title);
    // Names can be typed just for fixed width files.
    if (!fixed)
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grdLayout->setItem(Row, gcName, name);
    auto *types = new QComboBox(grdLayout);
    types->addItem(QString());
    types->addItems(ColumnTypes(State.WizardPage));
    // findText gives -1 for a type that is not offered, and max turns that into entry 0, the
    // blank. This changes only what is shown, since activated is emitted for the user's choices
    // and not for setCurrentIndex.
    types->setCurrentIndex(std::max(0, types->findText(row.Type)));
    grdLayout->setCellWidget(Row, gcType, types);
    // The fields offered depend on the type, so the row is rebuilt after State has taken the new
    // one. Row is captured by value and stays right because each change in the number of rows is
    // followed by RefreshGrid, which makes new drop-downs.
    connect(types, &QComboBox::activated, this, [this, Row, types] {
        State.SetRowType(Row, types->currentText());
        RefreshRow(Row);
        RefreshButtons();
    });
    auto *fields = new QComboBox(grdLayout);
    fields->addItem(QString());
    fields->addItems(FieldList(Row));
    // An assigned field missing from the list, such as a trait the filter now hides, is added at
    // the end. Otherwise the row would look unassigned while the layout still held the field.
    if (fields->findText(row.Field) < 0 && !row.Field.isEmpty())
        fields->addItem(row.Field);
    fields->setCurrentIndex(std::max(0, fields->findText(row.Field)));
    grdLayout->setCellWidget(Row, gcField, fields);
    connect(fields, &QComboBox::activated, this, [this, Row, fields] {
        try {
            State.SetRowField(Row, fields->currentText());
            RefreshButtons();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.FieldChange"));
        }
    });
    if (fixed) {
        grdLayout->setItem(Row, gcStart, new QTableWidgetItem(row.StartingPosition.toString()));
        grdLayout->setItem(Row, gcEnd, new QTableWidgetItem(row.EndingPosition.toString()));
        // The length is worked out from the two positions, so it is read-only, and it stays blank
        // unless it is above zero.
        auto *length = new QTableWidgetItem(row.FieldLength() > 0 ? QString::number(row.FieldLength()) : QString());
        length->setFlags(length->flags() & ~Qt::ItemIsEditable);
        grdLayout->setItem(Row, gcLength, length);
    }
    FRefreshing = was;
}

// Takes a typed cell into the layout. Name, start and end are stored; the other columns fall to
// the default case, Type and Field being handled by their drop-downs and the length being derived.
void TfmCSVImport::ReadLayoutCell(int Row, int Col)
{
    if (Row < 0 || size_t(Row) >= State.Layout.size())
        return;
    CSVFormats::TLayoutRow &row = State.Layout[size_t(Row)];
    const QString text = grdLayout->item(Row, Col) ? grdLayout->item(Row, Col)->text().trimmed() : QString();
    bool ok = false;
    const int number = text.toInt(&ok);
    switch (Col) {
    case gcName:
        row.Title = text;
        break;
    case gcStart:
        // Text that is not a whole number is stored as a null variant: "12" gives 12, while "abc"
        // or a blank gives no position, which the refreshed cell shows as empty.
        row.StartingPosition = ok ? QVariant(number) : QVariant();
        break;
    case gcEnd:
        row.EndingPosition = ok ? QVariant(number) : QVariant();
        break;
    default:
        return;
    }
    // A changed position alters the length, so the row is drawn again. A name affects no other
    // cell.
    if (Col != gcName)
        RefreshRow(Row);
    RefreshButtons();
}

// "Load Format" needs a chosen file and at least one saved format of this import type; "Save
// Format" needs a file and a layout with rows. The file is tested first, so no formats are counted
// before one is chosen. Call it after any change to the file, the layout or the saved formats.
void TfmCSVImport::RefreshButtons()
{
    CSVFormats::TFormatScope scope;
    scope.CSVType = State.ImportType();
    btnLoadFormat->setVisible(!State.FileName.isEmpty() && CSVFormats::CountSavedFormats(scope) >= 1);
    btnSaveFormat->setVisible(!State.Layout.empty() && !State.FileName.isEmpty());
}

void TfmCSVImport::BrowseClick()
{
    QString name = State.FileName;
    // The dialog starts in the folder of the current file, then in the one the destructor saved
    // last time, and failing both in the user path.
    const QString folder =
        name.isEmpty() ? ConfigFiler::GetConfigString(2, QStringLiteral("SA_CSVLastPath"), Global::GetUserPath())
                       : QFileInfo(name).absolutePath();
    const QString filter = State.ImportType() == itFixedWidth ? kFixedFilter : kDelimitedFilter;
    const auto &dialog = Registry::Entry<CSVImportForm::TImportFileDialog>();
    // The registered dialog wins and Qt's own stands in when the entry is empty. Either one writes
    // the chosen name and filter index back through its reference arguments; the name reaches
    // State only through OpenFile, so cancelling keeps the current file.
    const bool chosen = dialog ? dialog(name, folder, filter, FFilterIndex) : CSVImportForm::QtImportFileDialog(name, folder, filter, FFilterIndex);
    if (chosen)
        OpenFile(name);
    RefreshButtons();
}

// Loads the file into State and shows the result. The controls are filled from State rather than
// from the argument, and also when the load returns false, so the screen matches what State holds
// by the time the message appears.
void TfmCSVImport::OpenFile(const QString &FileName)
{
    try {
        AnimalioFormTools::TBusy busy;
        const bool read = State.LoadCSVFile(FileName);
        pnlFile->setText(QFileInfo(State.FileName).fileName());
        pnlFile->setToolTip(State.FileName);
        // A date of 0 stands for no date and is shown as a blank, the same meaning ContinueClick
        // gives it.
        edDefaultDate->setText(State.DefaultDate == 0 ? QString() : SysUtils::DateToStr(State.DefaultDate));
        ApplyType();
        // For fixed width files a false result brings no message.
        if (!read && State.ImportType() != itFixedWidth)
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                       QStringLiteral("This is not a valid CSV file for importing"),
                                       VekMessage::mkError, VekMessage::taCenter);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("LoadCSVFile"));
    }
}

// Fixed width files are shown as text from the lines State already holds; delimited files open
// from disk in the grid editor.
void TfmCSVImport::ViewFileClick()
{
    try {
        if (State.FileName.isEmpty()) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                       QStringLiteral("Please select an import file first"), VekMessage::mkWarning,
                                       VekMessage::taCenter);
            return;
        }
        if (State.ImportType() == itFixedWidth) {
            TStringList lines;
            for (const QString &l : State.FileLines)
                lines.Add(l);
            NotesEditor::ShowNotesEditor(lines, 80, nullptr, State.FileName);
            return;
        }
        // True means that editing was switched on and the editor closed with OK, so the file may
        // have changed and the same path is read again. A mere look leaves the layout the user has
        // assigned alone.
        if (CSVFileEditor::ShowFileEditor(State.FileName))
            OpenFile(State.FileName);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.ViewFileClick"));
    }
}

void TfmCSVImport::LoadFormatClick()
{
    try {
        const ScafoldCommands::TScreen dialog =
            ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowSavedImportFormats">());
        // Without a registered screen the id is -1, and any negative id leaves the layout as it
        // is. 0 counts as a choice.
        const int id = dialog ? dialog({false, State.ImportType()}).toInt() : -1;
        if (id < 0)
            return;
        State.LoadFormat(id);
        RefreshGrid();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.LoadFormatClick"));
    }
}

void TfmCSVImport::SaveFormatClick()
{
    try {
        State.SaveFormat();
        // The first format saved for a type makes "Load Format" appear.
        RefreshButtons();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.SaveFormatClick"));
    }
}

// Moves the answers of steps 4 and 5 into State, which is where Continue can find them, so they
// must all be set before that call. The screen closes with accept when Continue returns true; on
// false or an exception it stays open with its entries.
void TfmCSVImport::ContinueClick()
{
    try {
        const QString typed = edDefaultDate->text().trimmed();
        TDateTime date = 0;
        // Blank text, or text that cannot be read as a date, gives 0, meaning no default date. A
        // time typed after the date is cut off by DateOf.
        State.DefaultDate = typed.isEmpty() || !SysUtils::TryStrToDate(typed, date) ? 0 : SysUtils::DateOf(date);
        State.ImportDuplicates = chkImportDuplicates->isChecked();
        // The list is empty for types other than pregnancy tests, which makes the index -1 and so
        // the MatingID too.
        State.MatingID = cbSeason->currentIndex() >= 0 ? cbSeason->currentData().toInt() : -1;
        AnimalioFormTools::TBusy busy;
        if (State.Continue())
            accept();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmCSVImport.ContinueClick"));
    }
}
