/*
 * Runs the chemical database's browser: a dialog with four tabs whose lists, detail panes and
 * grids show the queries of one data module. ShowKestrabaseDlg finds the file, makes the module
 * and the form, applies the request and runs the form modally. Then pcChange loads a tab's list
 * and lbSelect a selected item's details; filters, maintenance and updates end in RefreshData,
 * which starts that chain again. The globals prefixed gLast carry selections between tabs, and
 * gPageChanging is raised around many record moves. TPage values index the tabs, the Pages array
 * and the remembered names alike.
 */
#include "lib/kestrabase/forms/fmKestrabase.h"

#include "lib/kestrabase/forms/dbKestrabase.h"
#include "lib/kestrabase/forms/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseUpdate.h"
#include "lib/kestrabase/forms/KestrabaseDataMaintenance.h"
#include "platform/rtl/SysUtils.h"
#include "lib/kestrabase/forms/KestrabaseLookups.h"
#include "lib/kestrabase/forms/KestrabaseMessage.h"
#include "lib/kestrabase/forms/KestrabaseScreenSettings.h"
#include "lib/kestrabase/forms/ReportSel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace KestrabaseGlobal;
using namespace KestrabaseBrowser;

namespace {

// Clears itself when ShowKestrabaseDlg destroys the form, so gKestrabaseMainForm gives null
// between runs.
QPointer<TKestrabaseMainForm> &OpenForm()
{
    static QPointer<TKestrabaseMainForm> form;
    return form;
}

// For code that can't go on without the module: it throws instead of returning null. Places that
// may run without one, such as SetMenus, ask dmKestrabase themselves and test the result.
TKestrabaseDataModule &Module()
{
    TKestrabaseDataModule *dm = dbKestrabase::dmKestrabase();
    if (!dm)
        throw Exception(QStringLiteral("The chemical database is not open."));
    return *dm;
}

// The plain text of a field in the current record. A closed or empty dataset and a field the query
// lacks give an empty text alike, so callers can fill labels without testing first.
QString FieldText(TDataSet &DataSet, const QString &Name)
{
    if (!DataSet.Active() || DataSet.IsEmpty())
        return QString();
    TField *f = DataSet.FindField(Name);
    return f ? f->AsString() : QString();
}

// As FieldText, but with the field's display text, which follows the display format a field may
// carry; the product labels, LD50, MRL and the rates are read this way.
QString Shown(TDataSet &DataSet, const QString &Name)
{
    if (!DataSet.Active() || DataSet.IsEmpty())
        return QString();
    TField *f = DataSet.FindField(Name);
    return f ? f->DisplayText() : QString();
}

struct TColumn {
    QString Field;
    QString Caption;
    int Width;
};

// The grid shows the dataset's rows; the dataset keeps its row, and the module's last-selection tracking stays off.
void FillGrid(QTableWidget *Grid, TDataSet &DataSet, const std::vector<TColumn> &Columns)
{
    Grid->clearContents();
    Grid->setColumnCount(int(Columns.size()));
    QStringList captions;
    for (const TColumn &c : Columns)
        captions << c.Caption;
    Grid->setHorizontalHeaderLabels(captions);
    // Widths are given in units of 6 pixels: a column of 43 becomes 258 pixels wide.
    for (int i = 0; i < int(Columns.size()); ++i)
        Grid->setColumnWidth(i, Columns[size_t(i)].Width * 6);
    // Headers and widths are set by now, so an empty result still shows its columns.
    if (!DataSet.Active() || DataSet.IsEmpty()) {
        Grid->setRowCount(0);
        return;
    }
    // The old flag is put back at the end rather than cleared, because a caller may already have
    // raised it.
    const bool changing = gPageChanging;
    gPageChanging = true;
    const int at = DataSet.RecNo();
    // The walk below moves through the whole dataset. With the handler left on it would run for
    // each row passed, so it is taken off and put back after the record has been restored.
    const auto afterScroll = DataSet.AfterScroll;
    DataSet.AfterScroll = nullptr;
    Grid->setRowCount(DataSet.RecordCount());
    int row = 0;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next(), ++row)
        for (int c = 0; c < int(Columns.size()); ++c) {
            TField *f = DataSet.FindField(Columns[size_t(c)].Field);
            Grid->setItem(row, c, new QTableWidgetItem(f ? f->DisplayText().trimmed() : QString()));
        }
    // Back to the row the dataset stood on, since details such as the brand are read from its
    // current record afterwards.
    if (at > 0)
        DataSet.SetRecNo(at);
    DataSet.AfterScroll = afterScroll;
    gPageChanging = changing;
}

QPlainTextEdit *Memo(QWidget *Parent)
{
    auto *memo = new QPlainTextEdit(Parent);
    memo->setReadOnly(true);
    return memo;
}

QTableWidget *Grid(QWidget *Parent)
{
    auto *grid = new QTableWidget(Parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    QPalette palette = grid->palette();
    // A grid without the focus keeps the highlight colours of a focused one, so the selected row
    // stays plain to see while the user works in the list or the search box.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    grid->setPalette(palette);
    return grid;
}

// The keys that can move a list's current row. While one is held, eventFilter puts off loading
// details until it is released.
bool IsNavigationKey(int Key)
{
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// The message of the exception being handled.
QString MessageOf(const std::exception &)
{
    // The parameter just shows that an exception is at hand; the text comes from
    // std::current_exception, so this must be called inside a catch block.
    return AppHooks::ExceptionMessage(std::current_exception());
}

// The settings store's mode and bindings, put back however the browser ends.
class TConfigBindingsKept {
public:
    TConfigBindingsKept() : FSaved(ConfigFiler::SaveConfigBindings()) {}
    ~TConfigBindingsKept() { ConfigFiler::RestoreConfigBindings(FSaved); }
    TConfigBindingsKept(const TConfigBindingsKept &) = delete;
    TConfigBindingsKept &operator=(const TConfigBindingsKept &) = delete;

private:
    ConfigFiler::TConfigBindings FSaved;
};

// The styling hook: the edit boxes of the styled control's form lose their picture masks unless the caller
// shares its data.
void StyleForm(QWidget *Sender)
{
    if (!Sender || gSharedData)
        return;
    for (QLineEdit *edit : Sender->window()->findChildren<QLineEdit *>())
        edit->setInputMask(QString());
}

// The setting may name a file or a folder. A file gives the folder it lies in; otherwise the path
// goes back as it is, also when it is empty.
QString RegisterFolder()
{
    const QString path = GetVekDBPath(TVekAlias::VEKClientsAndBudgets).trimmed();
    const QFileInfo info(path);
    return info.isFile() ? info.absolutePath() : path;
}

} // namespace

// ---- Creating the form

TKestrabaseMainForm::TKestrabaseMainForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("KestrabaseMainForm"));
    setWindowTitle(QStringLiteral("Olvenmar - Chemical Database"));
    resize(900, 620);
    // Starts with nothing remembered. A request's product, code and active must therefore be set
    // after the form is made, as ShowKestrabaseDlg does, or they would be lost here.
    gNRACodeLookup.clear();
    gLastProduct.clear();
    gLastNRACode.clear();
    gLastChemTypeCode.clear();
    gLastActive.clear();
    gLastGroup.clear();
    gLastPest.clear();

    auto *layout = new QVBoxLayout(this);
    BuildTitleBar();
    layout->addWidget(findChild<QWidget *>(QStringLiteral("pnlTitle")));
    lblEmptyDatabase = new QLabel(this);
    lblEmptyDatabase->setObjectName(QStringLiteral("lblEmptyDatabase"));
    lblEmptyDatabase->setWordWrap(true);
    lblEmptyDatabase->setFrameShape(QFrame::StyledPanel);
    lblEmptyDatabase->setMargin(6);
    lblEmptyDatabase->hide();
    layout->addWidget(lblEmptyDatabase);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    const QStringList captions = {QStringLiteral("&Products"), QStringLiteral("&Groups"), QStringLiteral("&Actives"),
                                  QStringLiteral("&Targets")};
    // The order of the captions has to match TPage, since the index becomes the page value.
    // BuildListSide comes before the page's own builder because it creates the title label that
    // the builder places in its layout.
    for (int i = 0; i < 4; ++i) {
        auto *page = new QWidget(pc);
        auto *split = new QSplitter(Qt::Horizontal, page);
        split->setObjectName(QStringLiteral("Splitter%1").arg(i));
        auto *box = new QHBoxLayout(page);
        box->setContentsMargins(2, 2, 2, 2);
        box->addWidget(split);
        split->addWidget(BuildListSide(TPage(i), captions.at(i)));
        auto *details = new QWidget(split);
        split->addWidget(details);
        split->setStretchFactor(1, 1);
        switch (TPage(i)) {
        case pgProducts:
            BuildProductsPage(details);
            break;
        case pgGroups:
            BuildGroupsPage(details);
            break;
        case pgActives:
            BuildActivesPage(details);
            break;
        case pgTargets:
            BuildTargetsPage(details);
            break;
        }
        pc->addTab(page, captions.at(i));
    }
    layout->addWidget(pc, 1);
    // The status line: the download panel 2 pixels left of the version panel.
    auto *statusLine = new QHBoxLayout;
    statusLine->setContentsMargins(0, 0, 6, 0);
    statusLine->setSpacing(2);
    statusLine->addStretch(1);
    pnlStatus = new QLabel(QStringLiteral(" Downloading 123.2 Kb of 234.5 Kb "), this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlVersion = new QLabel(this);
    pnlVersion->setObjectName(QStringLiteral("pnlVersion"));
    for (QLabel *panel : {pnlStatus, pnlVersion}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setVisible(false);
        statusLine->addWidget(panel);
    }
    pnlVersion->installEventFilter(this);
    layout->addLayout(statusLine);
    // Connected after the tabs are in, because adding the first tab already changes the current
    // index, and pcChange would run before the menus it updates exist.
    connect(pc, &QTabWidget::currentChanged, this, [this] { pcChange(); });
    BuildMenus();

    // Tag-100 items are the maker's: hidden until Ctrl+Shift+0.
    actImportInfoPest->setVisible(false);
    actUtilities->setVisible(false);
    actIndustry->setVisible(false);
    actCompact->setVisible(true);

    // The modes are read here once, so gKestrabaseOperatingModes has to be set before the form is
    // made.
    const bool selectItem = gKestrabaseOperatingModes.count(cdSelectItem) > 0;
    const bool selectProperties = gKestrabaseOperatingModes.count(cdSelectProperties) > 0;
    btnSelect->setVisible(selectItem);
    btnSelectProperties->setVisible(selectProperties);
    if (selectItem || selectProperties) {
        btnClose->setText(QStringLiteral("&Cancel"));
        btnClose->setToolTip(QStringLiteral("Close the Chemical Database without returning any information"));
    } else {
        btnClose->setText(QStringLiteral("E&xit"));
        btnClose->setIcon(QIcon());
    }
    ProductFields.value(QStringLiteral("NRACode"))
        ->setToolTip(QStringLiteral("Click to view Product details via the APVMA website..."));
    // The company and brand values open the contact details; the registration number the regulator's page.
    for (const char *field : {"COMP_NAME", "Brand", "NRACode"}) {
        QLabel *value = ProductFields.value(QString::fromLatin1(field));
        value->setCursor(Qt::PointingHandCursor);
        // A label has no click signal; the filter turns a mouse release on it into the matching
        // menu command.
        value->installEventFilter(this);
    }
}

// Stand-alone, the open databases are closed together; otherwise just this alias is, so the
// calling program's other connections stay open. An exception must not leave a destructor, hence
// the empty catch.
TKestrabaseMainForm::~TKestrabaseMainForm()
{
    try {
        if (gStandAlone)
            CloseAllDatabases();
        else
            CloseDatabase(kKestrabaseAlias);
    } catch (const std::exception &) {
    }
}

void TKestrabaseMainForm::BuildTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlTitle"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 7, 0);
    row->setSpacing(7);
    row->addStretch(1);
    const auto button = [bar, row](const QString &Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, bar);
        b->setObjectName(Name);
        // Without this, Enter in the search box could press one of these buttons, as a dialog does
        // with its auto-default buttons.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    // From the right edge: select buttons, exit, reports, tools, view (laid out right to left).
    btnHelp = button(QStringLiteral("btnHelp"), QStringLiteral("&Help"));
    btnHelp->setVisible(false);
    btnView = button(QStringLiteral("btnView"), QStringLiteral("&View / Filter"));
    btnTools = button(QStringLiteral("btnTools"), QStringLiteral("T&ools"));
    btnReports = button(QStringLiteral("btnReports"), QStringLiteral("&Reports"));
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("E&xit"));
    btnSelectProperties = button(QStringLiteral("btnSelectProperties"), QStringLiteral("S&elect Properties"));
    btnSelect = button(QStringLiteral("btnSelect"), QStringLiteral("&Select Product"));
    // When the browser was opened to pick something, leaving by this button counts as cancelled;
    // otherwise it is a normal end.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        const bool select = gKestrabaseOperatingModes.count(cdSelectItem) > 0 ||
                            gKestrabaseOperatingModes.count(cdSelectProperties) > 0;
        Close(select ? cdrtCanceled : cdrtOkay);
    });
    connect(btnSelect, &QPushButton::clicked, this, [this] { Close(cdrtItemSelected); });
    connect(btnSelectProperties, &QPushButton::clicked, this, [this] { Close(cdrtPropertiesSelected); });
    connect(btnTools, &QPushButton::clicked, this, [this] { PopMenu(mnuTools, btnTools); });
    connect(btnView, &QPushButton::clicked, this, [this] { PopMenu(mnuView, btnView); });
    connect(btnReports, &QPushButton::clicked, this, [this] { PopMenu(mnuReports, btnReports); });
}

// Ends the dialog with a code for the caller: ShowKestrabaseDlg reads FReturnCode after exec and
// ignores exec's own result. The colour scheme is stored when running stand-alone, and a failure
// to store it doesn't hold up closing.
void TKestrabaseMainForm::Close(int Code)
{
    FReturnCode = Code;
    if (gStandAlone && ovGlobal) {
        try {
            ConfigFiler::SetConfigString(2, QStringLiteral("ColourScheme"), ovGlobal->GetScheme());
        } catch (const std::exception &) {
        }
    }
    done(Code == cdrtCanceled ? QDialog::Rejected : QDialog::Accepted);
}

void TKestrabaseMainForm::BuildMenus()
{
    mnuReports = KestrabaseReportSel::BuildReportsMenu(this);
    mnuTools = new QMenu(this);
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    actNRA = mnuTools->addAction(QStringLiteral("Display Product details via the NRA website for selected Product..."));
    actContact = mnuTools->addAction(QStringLiteral("Display Contact details for selected Product..."));
    actUpdate = mnuTools->addAction(QStringLiteral("Check for Merado Chemical database Updates via Olvenmar's website..."));
    actImportInfoPest = mnuTools->addAction(QStringLiteral("Import InfoPest Chemical database from CD..."));
    actScreenSettings = mnuTools->addAction(QStringLiteral("Screen Settings..."));
    mnuUtilities = new QMenu(QStringLiteral("Olvenmar Utilities"), mnuTools);
    actUtilities = mnuTools->addMenu(mnuUtilities);
    QAction *table = mnuUtilities->addAction(QStringLiteral("Table Maintenance..."));
    actCompact = mnuUtilities->addAction(QStringLiteral("Compact Database"));
    QMenu *merado = mnuUtilities->addMenu(QStringLiteral("Merado Utilities"));
    QAction *importMerado = merado->addAction(QStringLiteral("Import Merado Data..."));
    QAction *createUpdate = merado->addAction(QStringLiteral("Create Merado Update File..."));
    QAction *master = mnuUtilities->addAction(QStringLiteral("Master Product List..."));
    QAction *actives = mnuUtilities->addAction(QStringLiteral("Master Actives List..."));
    QAction *unresolved = mnuUtilities->addAction(QStringLiteral("Master UnResolved Actives List..."));
    actUpdate->setObjectName(QStringLiteral("CheckforUpdate1"));
    actImportInfoPest->setObjectName(QStringLiteral("ImportInfoPestChemicalDatabaseFromCD1"));
    table->setObjectName(QStringLiteral("TableMaintenance1"));
    actCompact->setObjectName(QStringLiteral("KRNCompactdatabase1"));
    importMerado->setObjectName(QStringLiteral("ImportData1"));
    createUpdate->setObjectName(QStringLiteral("KRNCreateUpdateFile1"));
    master->setObjectName(QStringLiteral("KRNMasterProductList1"));
    actives->setObjectName(QStringLiteral("KRNMasterActivesList1"));
    unresolved->setObjectName(QStringLiteral("KRNMasterUnResolvedActivesList1"));
    // The second value marks commands that ask for the password first. RunMaintenance is given the
    // item's caption and picks the work by it, so a changed caption has to be changed there as
    // well.
    const std::pair<QAction *, bool> maintenance[] = {{table, false},        {actCompact, false},  {importMerado, false},
                                                      {actImportInfoPest, false}, {createUpdate, true}, {master, true},
                                                      {actives, true},       {unresolved, true}};
    for (const auto &[action, guarded] : maintenance)
        connect(action, &QAction::triggered, this,
                [this, action = action, guarded = guarded] { RunMaintenance(action->text(), guarded); });
    connect(actScreenSettings, &QAction::triggered, this, [] { KestrabaseScreenSettings::ShowScreenSettings(); });
    connect(actUpdate, &QAction::triggered, this, [this] { CheckforUpdate1Click(); });
    // The current product is looked up when the command runs, not when the menu is built, as the
    // query changes with the selection.
    connect(actContact, &QAction::triggered, this, [] {
        TKestrabaseDataModule *dm = dbKestrabase::dmKestrabase();
        if (dm && dm->qryProducts.Active() && !dm->qryProducts.IsEmpty())
            KestrabaseLookups::ShowContactDetails(dm->qryProducts);
    });
    connect(actNRA, &QAction::triggered, this, [] {
        TKestrabaseDataModule *dm = dbKestrabase::dmKestrabase();
        if (dm)
            KestrabaseLookups::DisplayDetailsViaTheRegulator(FieldText(dm->qryProducts, QStringLiteral("NRACODE")));
    });
    actNRA->setObjectName(QStringLiteral("DisplayDetailsViaTheNRAWebsiteForSelectedProduct1"));
    actContact->setObjectName(QStringLiteral("ShowContactInformationForSelectedProduct1"));

    mnuView = new QMenu(this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuCompany = new QMenu(QStringLiteral("Filter by Chemical database"), mnuView);
    mnuIndustry = new QMenu(QStringLiteral("Filter by Industry Type"), mnuView);
    mnuChemType = new QMenu(QStringLiteral("Filter by Chemical Type"), mnuView);
    actCompany = mnuView->addMenu(mnuCompany);
    actIndustry = mnuView->addMenu(mnuIndustry);
    actChemType = mnuView->addMenu(mnuChemType);
    const std::pair<QMenu *, const std::vector<TFilterItem> *> filters[] = {
        {mnuCompany, &CompanyItems()}, {mnuIndustry, &IndustryItems()}, {mnuChemType, &ChemTypeItems()}};
    // Each item carries its tag as data, which InitFilterMenus and SetFilterByMenu turn back into
    // a code or type. One connection per menu serves its items.
    for (const auto &[menu, items] : filters) {
        for (const TFilterItem &item : *items) {
            QAction *a = menu->addAction(item.Caption);
            a->setCheckable(true);
            a->setData(item.Tag);
            // The provider items by name ("FilterCompanyMerado"), as scripted runs choose them.
            if (menu == mnuCompany)
                a->setObjectName(QStringLiteral("FilterCompany") + QString(item.Caption).remove(u' ').remove(u'&'));
        }
        connect(menu, &QMenu::triggered, this, [this, menu = menu](QAction *a) { SetFilterByMenu(menu, a); });
    }
    // The first provider item is kept from the user but stays in the menu, because other code
    // counts positions: SetMenus takes the item at 1 for Merado.
    mnuCompany->actions().at(0)->setVisible(false);
}

// Runs a Tools command, chosen by its caption. Commands that import into or compact the file close
// the connection first; on the way out each branch refreshes the form, as the data may have
// changed. A refused password ends the call before anything is touched.
void TKestrabaseMainForm::RunMaintenance(const QString &Command, bool Guarded)
{
    if (Guarded && !GetKestrabasePassword())
        return;
    const auto closeConnection = [] {
        if (gStandAlone)
            CloseAllDatabases();
        else
            CloseDatabase(kKestrabaseAlias);
    };
    const bool meradoImport = Command == QLatin1String("Import Merado Data...");
    if (meradoImport || Command == QLatin1String("Import InfoPest Chemical database from CD...")) {
        closeConnection();
        ClearAndDisableMainFormDisplay();
        // Enables the form and then loads the data when the block is left, so the return below
        // needs no code of its own.
        struct TEnable {
            TKestrabaseMainForm *Form;
            ~TEnable()
            {
                Form->EnableMainFormDisplay();
                Form->RefreshData();
            }
        } enable{this};
        KestrabaseDataMaintenance::ImportDatabase(meradoImport ? KestrabaseImport::idtMeradoDBase
                                                               : KestrabaseImport::idtInfoPestFoxPro);
        return;
    }
    // Compared with the captions set in BuildMenus; the texts have to agree to the last dot.
    const std::pair<const char *, void (*)()> lists[] = {
        {"Table Maintenance...", &KestrabaseDataMaintenance::TableMaintenance},
        {"Master Product List...", &KestrabaseDataMaintenance::KRNMasterProductList},
        {"Master Actives List...", &KestrabaseDataMaintenance::KRNCreateMasterActivesList},
        {"Master UnResolved Actives List...", &KestrabaseDataMaintenance::KRNMasterUnResolvedActivesList}};
    for (const auto &[name, show] : lists)
        if (Command == QLatin1String(name)) {
            show();
            RefreshData();
            return;
        }
    if (Command == QLatin1String("Create Merado Update File...")) {
        KestrabaseDataMaintenance::KRNCreateUpdateFile();
        RefreshData();
        return;
    }
    if (Command == QLatin1String("Compact Database")) {
        // Compacting works on the file itself, so the connection is closed first; RefreshData
        // opens what it needs again.
        closeConnection();
        if (KestrabaseImport::CompactKestrabase())
            KestrabaseMessage::ShowKestrabaseMessage(QString(), QStringLiteral("Please Note"),
                                                     QStringLiteral("Process Complete"), pminfo, pmCenter);
        RefreshData();
        return;
    }
}

// Empties the page and closes the module's queries, so that none of them is open while an import
// or update works on the database. EnableMainFormDisplay undoes the disabling, and RefreshData is
// needed afterwards to fill the form again.
void TKestrabaseMainForm::ClearAndDisableMainFormDisplay()
{
    if (pnlStatus)
        pnlStatus->setVisible(false);
    if (pnlVersion)
        pnlVersion->setVisible(false);
    const TPage page = CurrentPage();
    Pages[size_t(page)].List->clear();
    Pages[size_t(page)].Search->clear();
    if (Pages[size_t(page)].Title)
        Pages[size_t(page)].Title->clear();
    if (TKestrabaseDataModule *dm = dbKestrabase::dmKestrabase())
        for (TovQuery *q : dm->Queries())
            q->Close();
    // The status panel stays readable while it tells the progress.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != pnlStatus)
            w->setEnabled(false);
    // Painted at once, since the work that follows may keep the event loop waiting.
    repaint();
}

// Enabling the direct children is enough for what lies inside them. Controls switched off in their
// own right, like the Toxic to Bees box, stay off.
void TKestrabaseMainForm::EnableMainFormDisplay()
{
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(true);
    setEnabled(true);
}

// Makes the half that the tabs have in common: search box, list and title label, kept in Pages.
// The title label is created here but placed on the details side by the page's builder.
QWidget *TKestrabaseMainForm::BuildListSide(TPage Page, const QString &Title)
{
    auto *side = new QWidget(this);
    side->setMinimumWidth(50);
    auto *box = new QVBoxLayout(side);
    box->setContentsMargins(0, 0, 0, 0);
    TPageUi &ui = Pages[size_t(Page)];
    ui.Search = new QLineEdit(side);
    ui.Search->setMaxLength(kSearchMaxLength);
    ui.Search->setObjectName(QStringLiteral("edSearch%1").arg(int(Page)));
    // What is typed here only finds: no window asks to save it.
    ui.Search->setProperty("vekNotInput", true);
    ui.Search->installEventFilter(this);
    ui.List = new QListWidget(side);
    ui.List->setObjectName(QStringLiteral("lb%1").arg(int(Page)));
    ui.List->setUniformItemSizes(true);
    ui.List->installEventFilter(this);
    ui.Title = new QLabel(side);
    ui.Title->setObjectName(QStringLiteral("Title%1").arg(int(Page)));
    QFont bold = ui.Title->font();
    bold.setBold(true);
    ui.Title->setFont(bold);
    box->addWidget(new QLabel(QString(Title).remove(QLatin1Char('&')) + QStringLiteral(" :"), side));
    box->addWidget(ui.Search);
    box->addWidget(ui.List, 1);
    // A click on the row that is already current changes no row, so the click signal is needed to
    // load it again. Row changes made by keys wait for the key's release in eventFilter.
    connect(ui.List, &QListWidget::itemClicked, this, [this] { lbSelect(); });
    connect(ui.List, &QListWidget::currentRowChanged, this, [this] {
        if (!FKeyNavigation)
            lbSelect();
    });
    // textEdited reports typing but not setText, so a name written into the box by the code starts
    // no search.
    connect(ui.Search, &QLineEdit::textEdited, this, [this] { SearchTyped(); });
    return side;
}

void TKestrabaseMainForm::BuildProductsPage(QWidget *Page)
{
    auto *box = new QVBoxLayout(Page);
    box->addWidget(Pages[pgProducts].Title);
    auto *buttons = new QHBoxLayout;
    btnGeneral = new QPushButton(QStringLiteral("Ge&neral"), Page);
    btnUses = new QPushButton(QStringLiteral("Registered &Uses"), Page);
    buttons->addWidget(btnGeneral);
    buttons->addWidget(btnUses);
    buttons->addStretch(1);
    pnlNavigator = new QWidget(Page);
    auto *nav = new QHBoxLayout(pnlNavigator);
    nav->setContentsMargins(0, 0, 0, 0);
    btnPrior = new QPushButton(QStringLiteral("Previous Brand"), pnlNavigator);
    btnNext = new QPushButton(QStringLiteral("Next Brand"), pnlNavigator);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnGeneral->setObjectName(QStringLiteral("btnGeneral"));
    btnUses->setObjectName(QStringLiteral("btnRegisteredUses"));
    nav->addWidget(btnPrior);
    nav->addWidget(btnNext);
    buttons->addWidget(pnlNavigator);
    box->addLayout(buttons);
    connect(btnPrior, &QPushButton::clicked, this, [this] { MoveBrand(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { MoveBrand(1); });

    nbProducts = new QStackedWidget(Page);
    box->addWidget(nbProducts, 1);
    auto *general = new QWidget(nbProducts);
    auto *grid = new QGridLayout(general);
    // The first text is the field name in the product query and also the key in ProductFields, by
    // which ShowProductDetails reads the value to show.
    const std::pair<const char *, const char *> fields[] = {
        {"COMP_NAME", "Company :"},      {"NRACode", "APVMA Code :"},          {"Brand", "Brand :"},
        {"CHEMTYPE", "Type :"},          {"CHEMGROUP1", "Chemical Group 1 :"}, {"CHEMGROUP2", "Chemical Group 2 :"},
        {"LEVEL", "Hazard :"},           {"SCHEDULE", "Schedule :"},           {"WHPWINE", " Wine Grapes :"},
        {"WHPTABLE", "Table Grapes :"},  {"LongUnit", "Units of Measure :"}};
    int row = 0;
    for (const auto &[field, caption] : fields) {
        auto *label = new QLabel(QString::fromLatin1(caption), general);
        auto *value = new QLabel(general);
        value->setObjectName(QStringLiteral("st") + QString::fromLatin1(field));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Two caption and value pairs share a grid row: the sixth field, number 5, lands in row 5
        // / 2 = 2 with its caption in column 2 and its value in column 3.
        grid->addWidget(label, row / 2, (row % 2) * 2);
        grid->addWidget(value, row / 2, (row % 2) * 2 + 1);
        ProductFields.insert(QString::fromLatin1(field), value);
        // Through MeradoOnly, SwitchKestrabaseMainFormLayoutForCompany hides the grape values
        // together with their captions when InfoPest is the provider.
        if (QByteArray(field).startsWith("WHP")) {
            MeradoOnly << label << value;
        }
        ++row;
    }
    // First free row: eleven fields take rows 0 to 5, and (11 + 1) / 2 = 6.
    int next = (row + 1) / 2;
    grid->addWidget(new QLabel(QStringLiteral("Actives :"), general), next, 0);
    grdProductActives = Grid(general);
    grdProductActives->setObjectName(QStringLiteral("grdProductsActives"));
    grid->addWidget(grdProductActives, next++, 1, 1, 3);
    lblAdvantages = new QLabel(QStringLiteral("Advantages :"), general);
    memAdvantages = Memo(general);
    memRestraints = Memo(general);
    memSafety = Memo(general);
    grid->addWidget(lblAdvantages, next, 0);
    grid->addWidget(memAdvantages, next++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Restraints :"), general), next, 0);
    grid->addWidget(memRestraints, next++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Safety :"), general), next, 0);
    grid->addWidget(memSafety, next++, 1, 1, 3);
    nbProducts->addWidget(general);

    auto *uses = new QWidget(nbProducts);
    auto *usesBox = new QVBoxLayout(uses);
    usesBox->addWidget(new QLabel(QStringLiteral("Pests :"), uses));
    grdRegistrations = Grid(uses);
    grdRegistrations->setObjectName(QStringLiteral("grdRegistrations"));
    usesBox->addWidget(grdRegistrations, 1);
    // Builds the two rate lines and hands the value labels back through the references. Captions
    // join MeradoOnly along with the values, so no caption is left standing alone when they are
    // hidden.
    const auto rates = [this](QWidget *Page, QBoxLayout *Box, QLabel *&Mix, QLabel *&App) {
        auto *row = new QGridLayout;
        auto *mixCaption = new QLabel(QStringLiteral("Mix Rate :"), Page);
        auto *appCaption = new QLabel(QStringLiteral("Application Rate :"), Page);
        Mix = new QLabel(Page);
        App = new QLabel(Page);
        row->addWidget(mixCaption, 0, 0);
        row->addWidget(Mix, 0, 1);
        row->addWidget(appCaption, 1, 0);
        row->addWidget(App, 1, 1);
        row->setColumnStretch(1, 1);
        Box->addLayout(row);
        MeradoOnly << mixCaption << appCaption << Mix << App;
    };
    rates(uses, usesBox, lblUsesMix, lblUsesApp);
    lblUsesMix->setObjectName(QStringLiteral("stUsesMix"));
    usesBox->addWidget(new QLabel(QStringLiteral("Application Notes :"), uses));
    memUsesNotes = Memo(uses);
    memUsesNotes->setObjectName(QStringLiteral("memUsesNotes"));
    usesBox->addWidget(memUsesNotes);
    nbProducts->addWidget(uses);
    // The signal's first argument is the new row, which ShowRates turns into a record number; it
    // is -1 when the grid has no current cell.
    connect(grdRegistrations, &QTableWidget::currentCellChanged, this, [this](int Row) {
        ShowRates(Module().qryRegistrations, Row, lblUsesMix, lblUsesApp, memUsesNotes);
    });
    connect(btnGeneral, &QPushButton::clicked, this, [this] { nbProducts->setCurrentIndex(0); });
    connect(btnUses, &QPushButton::clicked, this, [this] {
        nbProducts->setCurrentIndex(1);
        PushCursorWait();
        OpenTb(&Module().qryRegistrations);
        FillGrid(grdRegistrations, Module().qryRegistrations,
                 {{QStringLiteral("PESTNAME"), QStringLiteral("Pest"), 43},
                  {QStringLiteral("STATE_NAME"), QStringLiteral("State"), 23}});
        // Comes after FillGrid, because it picks row 0 of the filled grid and reads the rates of
        // that row.
        ShowFirstUse();
        PopCursorWait();
    });
    // Double clicks carry the name in the first column over to the other page, so the name has to
    // stay in that column.
    connect(grdProductActives, &QTableWidget::cellDoubleClicked, this,
            [this] { JumpFromGrid(grdProductActives, pgActives); });
    connect(grdRegistrations, &QTableWidget::cellDoubleClicked, this,
            [this] { JumpFromGrid(grdRegistrations, pgTargets); });
}

void TKestrabaseMainForm::BuildGroupsPage(QWidget *Page)
{
    auto *box = new QVBoxLayout(Page);
    box->addWidget(Pages[pgGroups].Title);
    memGroupDescript = Memo(Page);
    memGroupInfo = Memo(Page);
    grdGroupActives = Grid(Page);
    grdGroupActives->setObjectName(QStringLiteral("grdGroupsActives"));
    box->addWidget(new QLabel(QStringLiteral("Description :"), Page));
    box->addWidget(memGroupDescript);
    box->addWidget(new QLabel(QStringLiteral("Information :"), Page));
    box->addWidget(memGroupInfo);
    box->addWidget(new QLabel(QStringLiteral("Actives :"), Page));
    box->addWidget(grdGroupActives, 1);
    connect(grdGroupActives, &QTableWidget::cellDoubleClicked, this,
            [this] { JumpFromGrid(grdGroupActives, pgActives); });
}

void TKestrabaseMainForm::BuildActivesPage(QWidget *Page)
{
    auto *grid = new QGridLayout(Page);
    grid->addWidget(Pages[pgActives].Title, 0, 0, 1, 4);
    stActivesGroup = new QPushButton(Page);
    stActivesGroup->setFlat(true);
    stActivesGroup->setObjectName(QStringLiteral("stActivesGroup"));
    stActivesGroup->setCursor(Qt::PointingHandCursor);
    stActivesGroup->setStyleSheet(QStringLiteral("text-align: left"));
    lblActivity = new QLabel(Page);
    lblLD50 = new QLabel(Page);
    cbToxicToBees = new QCheckBox(QStringLiteral("Toxic to Bees"), Page);
    // Shows a value and takes no input; lbSelect sets the tick.
    cbToxicToBees->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("Group :"), Page), 1, 0);
    grid->addWidget(stActivesGroup, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Activity :"), Page), 2, 0);
    grid->addWidget(lblActivity, 2, 1);
    auto *ld50 = new QLabel(QStringLiteral("LD 50 :"), Page);
    grid->addWidget(ld50, 3, 0);
    grid->addWidget(lblLD50, 3, 1);
    grid->addWidget(cbToxicToBees, 4, 1);
    memPrecaution = Memo(Page);
    memActiveInfo = Memo(Page);
    grid->addWidget(new QLabel(QStringLiteral("Precautions :"), Page), 5, 0);
    grid->addWidget(memPrecaution, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Information :"), Page), 6, 0);
    grid->addWidget(memActiveInfo, 6, 1);
    grdActiveProducts = Grid(Page);
    grdActiveProducts->setObjectName(QStringLiteral("grdActivesProducts"));
    grid->addWidget(new QLabel(QStringLiteral("Products :"), Page), 1, 2);
    grid->addWidget(grdActiveProducts, 2, 2, 5, 2);
    auto *mrlHeading = new QLabel(QStringLiteral("Maximum Residue Level (MRL) :"), Page);
    lblCountry = new QLabel(QStringLiteral("Country :"), Page);
    cbActivesCountry = new QComboBox(Page);
    cbActivesCountry->setObjectName(QStringLiteral("cbActivesCountry"));
    memCountryNotes = Memo(Page);
    lblMRLCaption = new QLabel(QStringLiteral("MRL :"), Page);
    lblMRL = new QLabel(Page);
    memResidueNotes = Memo(Page);
    grid->addWidget(mrlHeading, 7, 0, 1, 2);
    grid->addWidget(lblCountry, 8, 0);
    grid->addWidget(cbActivesCountry, 8, 1);
    grid->addWidget(memCountryNotes, 9, 0, 1, 2);
    grid->addWidget(lblMRLCaption, 8, 2);
    grid->addWidget(lblMRL, 8, 3);
    grid->addWidget(memResidueNotes, 9, 2, 1, 2);
    MeradoOnly << ld50 << lblLD50 << cbToxicToBees << mrlHeading << lblCountry << cbActivesCountry << memCountryNotes
               << lblMRLCaption << lblMRL << memResidueNotes;
    // Works as a link: the group of the current active is read at the click, and an active without
    // a group leaves the page as it is.
    connect(stActivesGroup, &QPushButton::clicked, this, [this] {
        const QString group = FieldText(Module().qryActives, QStringLiteral("GROUPNAME")).trimmed();
        if (!group.isEmpty())
            SwitchToPage(pgGroups, group);
    });
    connect(grdActiveProducts, &QTableWidget::cellDoubleClicked, this,
            [this] { JumpFromGrid(grdActiveProducts, pgProducts); });
    connect(cbActivesCountry, &QComboBox::currentIndexChanged, this, [this] { ActiveCountryChanged(); });
}

void TKestrabaseMainForm::BuildTargetsPage(QWidget *Page)
{
    auto *box = new QVBoxLayout(Page);
    box->addWidget(Pages[pgTargets].Title);
    box->addWidget(new QLabel(
        QStringLiteral("Select a another Target and/or State below to filter the Product List further."), Page));
    auto *row = new QHBoxLayout;
    cbSecondaryTarget = new QComboBox(Page);
    cbSecondaryTarget->setObjectName(QStringLiteral("cbTargetsSecondaryTargets"));
    cbState = new QComboBox(Page);
    cbState->setObjectName(QStringLiteral("cbTargetsState"));
    row->addWidget(new QLabel(QStringLiteral("Secondary Target :"), Page));
    row->addWidget(cbSecondaryTarget, 1);
    row->addWidget(new QLabel(QStringLiteral("and/or State :"), Page));
    row->addWidget(cbState);
    box->addLayout(row);
    box->addWidget(new QLabel(QStringLiteral("Products :"), Page));
    grdTargetProducts = Grid(Page);
    grdTargetProducts->setObjectName(QStringLiteral("grdTargetsProducts"));
    box->addWidget(grdTargetProducts, 1);
    auto *row2 = new QGridLayout;
    auto *mixCaption = new QLabel(QStringLiteral("Mix Rate :"), Page);
    auto *appCaption = new QLabel(QStringLiteral("Application Rate :"), Page);
    lblTargetsMix = new QLabel(Page);
    lblTargetsMix->setObjectName(QStringLiteral("stTargetsMix"));
    lblTargetsApp = new QLabel(Page);
    row2->addWidget(mixCaption, 0, 0);
    row2->addWidget(lblTargetsMix, 0, 1);
    row2->addWidget(appCaption, 1, 0);
    row2->addWidget(lblTargetsApp, 1, 1);
    row2->setColumnStretch(1, 1);
    box->addLayout(row2);
    MeradoOnly << mixCaption << appCaption << lblTargetsMix << lblTargetsApp;
    box->addWidget(new QLabel(QStringLiteral("Application Notes :"), Page));
    memTargetNotes = Memo(Page);
    box->addWidget(memTargetNotes);
    connect(grdTargetProducts, &QTableWidget::cellDoubleClicked, this,
            [this] { JumpFromGrid(grdTargetProducts, pgProducts); });
    connect(grdTargetProducts, &QTableWidget::currentCellChanged, this, [this](int Row) {
        ShowRates(Module().qryTargetProducts, Row, lblTargetsMix, lblTargetsApp, memTargetNotes);
    });
    // A change in either box runs the selected target again with the new narrowing. Code that sets
    // these boxes blocks their signals, or the products would be queried an extra time for each.
    for (QComboBox *combo : {cbSecondaryTarget, cbState})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { lbSelect(); });
}

// ---- Filter menus

void TKestrabaseMainForm::InitFilterMenus()
{
    gIndustryTypes = InitialIndustryTypes(gIndustryTypes);
    gChemTypes = InitialChemTypes(gChemTypes);
    // Providers exclude one another, so at most one item is ticked. With both codes in the set, as
    // after the cdccAny rule in ShowKestrabaseDlg, the later item in the menu wins, and the codes
    // are then taken back from the tick.
    QAction *checked = nullptr;
    for (QAction *a : mnuCompany->actions()) {
        a->setChecked(false);
        if (gCompanyCodes.count(TKestrabaseCompanyCode(a->data().toInt())))
            checked = a;
    }
    if (checked)
        checked->setChecked(true);
    for (QAction *a : mnuIndustry->actions())
        a->setChecked(gIndustryTypes.count(TKestrabaseIndustryType(a->data().toInt())) > 0);
    for (QAction *a : mnuChemType->actions())
        a->setChecked(gChemTypes.count(TKestrabaseChemType(a->data().toInt())) > 0);
}

// Brings the ticks into a valid state after a click, then copies them into the matching global set
// and reloads. The provider menu allows one tick; the other two allow several, with the first item
// standing for no narrowing.
void TKestrabaseMainForm::SetFilterByMenu(QMenu *Menu, QAction *Item)
{
    const QSignalBlocker block(Menu);
    const QList<QAction *> items = Menu->actions();
    const bool company = Menu == mnuCompany;
    if (company) {
        for (int i = 1; i < items.size(); ++i)
            items.at(i)->setChecked(false);
        Item->setChecked(true);
    }
    // A checkable item has already toggled itself when it was triggered.
    const int tag = Item->data().toInt();
    if (tag != 0) {
        items.at(0)->setChecked(false);
        if (!company) {
            // No tick and a full set mean the same, so both fall back to the first item. In a menu
            // of six entries, ticking the five types makes on equal to 6 - 1 and leaves the first
            // item ticked alone.
            int on = 0;
            for (int i = 1; i < items.size(); ++i)
                on += items.at(i)->isChecked() ? 1 : 0;
            if (on == 0 || on == items.size() - 1) {
                for (int i = 1; i < items.size(); ++i)
                    items.at(i)->setChecked(false);
                items.at(0)->setChecked(true);
            }
        }
    } else {
        // With tag 0 the other items give way, and the first is ticked again in case the click had
        // just unticked it.
        for (int i = 1; i < items.size(); ++i)
            items.at(i)->setChecked(false);
        items.at(0)->setChecked(true);
    }
    // An item tagged 100 is left out of the codes. The set must name a provider, so InfoPest steps
    // in when it would be empty.
    if (company) {
        gCompanyCodes.clear();
        for (QAction *a : items)
            if (a->isChecked() && a->data().toInt() != 100)
                gCompanyCodes.insert(TKestrabaseCompanyCode(a->data().toInt()));
        if (gCompanyCodes.empty())
            gCompanyCodes = {cdccInfoPest};
    } else if (Menu == mnuIndustry) {
        gIndustryTypes.clear();
        for (QAction *a : items)
            if (a->isChecked())
                gIndustryTypes.insert(TKestrabaseIndustryType(a->data().toInt()));
    } else {
        gChemTypes.clear();
        for (QAction *a : items)
            if (a->isChecked())
                gChemTypes.insert(TKestrabaseChemType(a->data().toInt()));
    }
    RefreshData();
}

// Fits the menus to the page, the selection and the providers, so it is run after one of these may
// have changed. Initial is true in ShowKestrabaseDlg's call, which comes between ticking the
// provider items and reading the codes back from them.
void TKestrabaseMainForm::SetMenus(bool Initial)
{
    actScreenSettings->setVisible(gStandAlone);
    const TPage page = CurrentPage();
    const QListWidget *list = Pages[size_t(page)].List;
    TKestrabaseDataModule *dm = dbKestrabase::dmKestrabase();
    const bool product = page == pgProducts && list->count() > 0 && list->currentItem() && dm &&
                         dm->qryProducts.Active() && !dm->qryProducts.IsEmpty();
    actContact->setEnabled(product);
    // product already implies a data module, so dm can be used here without a test of its own.
    actNRA->setEnabled(product && !FieldText(dm->qryProducts, QStringLiteral("NRACODE")).trimmed().isEmpty());
    actUpdate->setVisible(gCompanyCodes.count(cdccMerado) > 0);
    actImportInfoPest->setVisible(gCompanyCodes.count(cdccInfoPest) > 0);
    if (Initial) {
        const bool merado = gCompanyCodes.count(cdccMerado) > 0;
        actCompany->setVisible(merado);
        QAction *meradoItem = mnuCompany->actions().at(1);
        meradoItem->setVisible(merado);
        if (!merado)
            meradoItem->setChecked(false);
    }
}

// ---- Pages

TPage TKestrabaseMainForm::CurrentPage() const
{
    // Without a current tab Qt gives -1; page 0 is taken then, so the result can index Pages.
    return TPage(qMax(0, pc->currentIndex()));
}

// The first show loads the data, later ones just fit the layout. The combo boxes are filled before
// the page opens, because selecting an active or a target reads their texts.
void TKestrabaseMainForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    SwitchKestrabaseMainFormLayoutForCompany();
    if (FActivated)
        return;
    FActivated = true;
    FillStaticCombos();
    OpenStartingPage();
    ShowWhetherEmpty();
}

void TKestrabaseMainForm::FillStaticCombos()
{
    // Signals stay blocked so that filling a box doesn't run the queries tied to its change. The
    // extra entry goes in at 0 after the fill; lbSelect takes index 0 of the target and state
    // boxes as no narrowing. The country box gets no such entry, so its index 0 is a real country.
    const auto fill = [](QComboBox *Combo, dbKestrabase::TKestrabaseFill Kind, const QString &First) {
        const QSignalBlocker block(Combo);
        Combo->clear();
        dbKestrabase::Fill(Kind, Combo);
        if (!First.isEmpty())
            Combo->insertItem(0, First);
        Combo->setCurrentIndex(Combo->count() > 0 ? 0 : -1);
    };
    fill(cbSecondaryTarget, dbKestrabase::TKestrabaseFill::Pests, QStringLiteral("<None>"));
    fill(cbState, dbKestrabase::TKestrabaseFill::States, QStringLiteral("<Any>"));
    fill(cbActivesCountry, dbKestrabase::TKestrabaseFill::Countries, QString());
}

// A target type in the request goes before a remembered active, and products come last. With the
// tab's signal blocked, pcChange runs exactly once, by the call at the end, also when the index
// stays the same.
void TKestrabaseMainForm::OpenStartingPage()
{
    {
        const QSignalBlocker block(pc);
        if (gTargetType != cdttAny) {
            pc->setCurrentIndex(pgTargets);
            gLastPest = GetKestrabaseTargetNameForTargetType(gTargetType);
        } else if (!gLastActive.isEmpty()) {
            pc->setCurrentIndex(pgActives);
        } else {
            pc->setCurrentIndex(pgProducts);
            nbProducts->setCurrentIndex(0);
        }
    }
    pcChange();
}

// Reloads the form after the data or a filter has changed. The secondary target, state and country
// go back to their first entries on the way.
void TKestrabaseMainForm::RefreshData()
{
    FillStaticCombos();
    pcChange();
    ShowWhetherEmpty();
}

// Counts products with a query of its own, so the filters on screen play no part. A count that
// fails is treated as none and shows the notice too.
void TKestrabaseMainForm::ShowWhetherEmpty()
{
    int products = 0;
    try {
        TovQuery count;
        count.SetDatabaseName(TKestrabaseDataModule::AliasName());
        count.SetSQL(QStringLiteral("SELECT COUNT(*) FROM Kestrabase_PRODUCT"));
        count.Open();
        products = count.Fields()[0]->AsInteger();
    } catch (const std::exception &) {
        products = 0;
    }
    // The ways in offered are the Tools items this user is given.
    QStringList ways;
    // With both items on offer, their captions appear in quotation marks joined by "or"; with
    // neither, the sentence about the Tools menu is left out.
    for (QAction *item : {actImportInfoPest, actUpdate})
        if (item && item->isVisible() && item->isEnabled())
            ways << QStringLiteral("\"") + QString(item->text()).remove(u'&') + QStringLiteral("\"");
    QString text = QStringLiteral("The chemical database holds no products yet.");
    if (!ways.isEmpty())
        text += QStringLiteral(" To fill it, choose %1 from the Tools menu.")
                    .arg(ways.join(QStringLiteral(" or ")));
    lblEmptyDatabase->setText(text);
    lblEmptyDatabase->setVisible(products == 0);
}

// Loads the current tab from scratch: clears the searches, closes the queries, resets their SQL,
// reads the names into the list, finds the row to select and lets lbSelect show it. It is called
// by the tab signal, by RefreshData and by SwitchToPage; what to select is taken from the gLast
// variables.
void TKestrabaseMainForm::pcChange()
{
    TKestrabaseDataModule &dm = Module();
    for (TPageUi &ui : Pages) {
        const QSignalBlocker block(ui.Search);
        ui.Search->clear();
    }
    // Raised until the list is filled, because closing and reopening the queries moves records
    // without the user having chosen one.
    gPageChanging = true;
    FBrandCount = 1;
    FBrandPosition = 1;
    const TPage page = CurrentPage();
    // Closed before ResetSQLs gives the queries their starting text, since lbSelect narrows some
    // of them to one item later on.
    for (TovQuery *q : dm.Queries())
        CloseTb(q);
    ResetSQLs(dm);
    // The narrowing boxes go back to their first entry, so a target opens with its full product
    // list.
    if (page == pgTargets)
        for (QComboBox *combo : {cbSecondaryTarget, cbState}) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        }
    TPageUi &ui = Pages[size_t(page)];
    ui.Title->clear();
    QStringList names;
    {
        const QSignalBlocker block(ui.List);
        ui.List->clear();
        // The names go straight from the list's query into the list.
        TovQuery fill;
        fill.SetName(QStringLiteral("qryFill"));
        MakeDatabaseNameResolvable();
        fill.SetDatabaseName(gDatabaseName);
        // A separate query runs the list's SQL, so reading the names to the end doesn't move the
        // record of the page's own query.
        fill.SetSQL(ListQuery(dm, page).SQL().Text());
        OpenTb(&fill);
        if (fill.Active()) {
            names.reserve(fill.RecordCount());
            const TField *key = fill.FieldByName(KeyField(page));
            for (fill.First(); !fill.Eof(); fill.Next())
                names << key->AsString();
        }
        ui.List->addItems(names);
    }
    for (QTableWidget *grid :
         {grdProductActives, grdRegistrations, grdGroupActives, grdActiveProducts, grdTargetProducts})
        grid->setRowCount(0);
    // The product query is opened per name in SelectItem; on the other pages the whole query is
    // opened here and SelectItem locates rows in it.
    if (page != pgProducts)
        OpenTb(&CurrentQuery(dm, page));
    bool foundForCode = false;
    if (ui.List->count() > 0) {
        gPageChanging = false;
        // A code asked for is turned into its product name, so that the list can find it by name.
        // On the other pages the code stays pending until the products page is loaded.
        if (!gNRACodeLookup.isEmpty()) {
            const QString product = dm.GetFirstProductForNRACode(gNRACodeLookup);
            if (!product.isEmpty()) {
                gLastProduct = product;
                foundForCode = page == pgProducts;
            }
        }
        // In TPage order, as the wanted name is taken by page number.
        const QString *remembered[] = {&gLastProduct, &gLastGroup, &gLastActive, &gLastPest};
        int row = 0;
        // Looked up among the names read, not the list's items (each of which makes a copy of its text).
        const QString wanted = *remembered[page];
        if (!wanted.isEmpty())
            for (int i = 0; i < names.size(); ++i)
                if (names.at(i).compare(wanted, Qt::CaseInsensitive) == 0) {
                    row = i;
                    break;
                }
        {
            // Blocked, or the row change would load the item once and the call of lbSelect below a
            // second time.
            const QSignalBlocker block(ui.List);
            ui.List->setCurrentRow(row);
        }
        if (isVisible())
            ui.Search->setFocus();
        lbSelect();
    }
    gPageChanging = false;
    // lbSelect has shown the product's first brand. For a code the query now moves to the record
    // with that code, falling back to the product name and then to the first record, and the
    // details are drawn again. The position follows, for the brand buttons.
    if (page == pgProducts && foundForCode) {
        TDataSet &q = dm.qryProducts;
        if (!q.Locate(QStringLiteral("NRACODE"), gNRACodeLookup, {loCaseInsensitive}) &&
            !q.Locate(QStringLiteral("PRODUCT"), gLastProduct, {loCaseInsensitive}))
            q.First();
        FBrandPosition = qMax(1, q.RecNo());
        ShowProductDetails();
    }
    // The code counts once. It is dropped when the products page has been loaded, whether it was
    // found or not.
    if (page == pgProducts)
        gNRACodeLookup.clear();
    SetNavButtons();
    SwitchKestrabaseMainFormLayoutForCompany();
    SetMenus();
}

// Moves the page's query to the item and tells whether it is there. A product gets SQL of its own,
// and the records found are its brands; the other pages search the open query by key, ignoring
// case.
bool TKestrabaseMainForm::SelectItem(TPage Page, const QString &Item)
{
    TKestrabaseDataModule &dm = Module();
    if (Page == pgProducts) {
        SetProductSQL(dm, Item);
        gPageChanging = true;
        OpenTb(&dm.qryProducts);
        gPageChanging = false;
        // The count bounds the brand buttons, and the position starts at the first record.
        FBrandCount = dm.qryProducts.Active() ? dm.qryProducts.RecordCount() : 0;
        FBrandPosition = 1;
        return FBrandCount > 0;
    }
    TDataSet &q = CurrentQuery(dm, Page);
    if (!q.Active())
        OpenTb(&q);
    return q.Active() && q.Locate(KeyField(Page), Item, {loCaseInsensitive});
}

// Shows the current list item's details: it sets the remembered name, fills the page's panes and
// grids, and refreshes the brand buttons, layout and menus. Nothing runs while a navigation key is
// held, and without a current item just the title is cleared.
void TKestrabaseMainForm::lbSelect()
{
    if (FKeyNavigation)
        return;
    const TPage page = CurrentPage();
    TPageUi &ui = Pages[size_t(page)];
    ui.Title->clear();
    QListWidgetItem *current = ui.List->currentItem();
    if (!current)
        return;
    const QString item = current->text();
    // While the user is typing, the box keeps what was typed; otherwise it takes the item's name,
    // selected so that the next key replaces it.
    if (!FSearching) {
        const QSignalBlocker block(ui.Search);
        ui.Search->setText(item);
        ui.Search->selectAll();
    }
    TKestrabaseDataModule &dm = Module();
    // A name in the list without a matching record is reported, and the remembered names are not
    // updated.
    if (!SelectItem(page, item)) {
        KestrabaseMessage::ShowKestrabaseMessage(windowTitle(), QStringLiteral("Error"),
                                                 QStringLiteral("Unable to locate record for item...\n\n") + item,
                                                 pmError, pmCenter);
        return;
    }
    ui.Title->setText(QString(item).replace(QLatin1Char('&'), QStringLiteral("&&")));
    switch (page) {
    case pgProducts:
        gLastProduct = item;
        ShowProductDetails();
        break;
    case pgGroups: {
        gLastGroup = item;
        memGroupDescript->setPlainText(FieldText(dm.qryGroups, QStringLiteral("DESCRIPT")));
        memGroupInfo->setPlainText(FieldText(dm.qryGroups, QStringLiteral("INFO")));
        // The group page borrows qryActives for the actives of one group; pcChange resets its SQL
        // before another page uses it.
        SetGroupActivesSQL(dm, item);
        OpenTb(&dm.qryActives);
        FillGrid(grdGroupActives, dm.qryActives, {{QStringLiteral("CONSTITUEN"), QStringLiteral("Active"), 73}});
        break;
    }
    case pgActives: {
        gLastActive = item;
        TDataSet &a = dm.qryActives;
        stActivesGroup->setText(FieldText(a, QStringLiteral("GROUPNAME")).trimmed());
        lblActivity->setText(FieldText(a, QStringLiteral("ACTION")).trimmed());
        lblLD50->setText(Shown(a, QStringLiteral("LD50")).trimmed());
        // A text of True, in whatever letter case, and a text of 1 both tick the box; other texts
        // clear it.
        cbToxicToBees->setChecked(FieldText(a, QStringLiteral("TOXICTOBEE")).compare(QLatin1String("True"),
                                                                                    Qt::CaseInsensitive) == 0 ||
                                  FieldText(a, QStringLiteral("TOXICTOBEE")) == QLatin1String("1"));
        memPrecaution->setPlainText(FieldText(a, QStringLiteral("PRECAUTION")));
        memActiveInfo->setPlainText(FieldText(a, QStringLiteral("INFO")));
        SetActiveProductsSQL(dm, item);
        // Opening the product query may set off the module's own tracking of the last product, so
        // the name is kept aside and put back. It also decides which row is highlighted, so the
        // product the user came from stays marked.
        const QString keep = gLastProduct;
        gPageChanging = true;
        OpenTb(&dm.qryActiveProducts);
        gPageChanging = false;
        FillGrid(grdActiveProducts, dm.qryActiveProducts, {{QStringLiteral("PRODUCT"), QStringLiteral("Product"), 34}});
        gLastProduct = keep;
        // Records count from 1 and grid rows from 0: a product found at record 4 is row 3. If it
        // isn't among them, the first row is selected.
        int row = 0;
        if (!keep.isEmpty() && dm.qryActiveProducts.Active() &&
            dm.qryActiveProducts.Locate(QStringLiteral("PRODUCT"), keep, {loCaseInsensitive}))
            row = dm.qryActiveProducts.RecNo() - 1;
        if (grdActiveProducts->rowCount() > 0)
            grdActiveProducts->selectRow(row);
        gLastProduct = keep;
        if (gCompanyCodes.count(cdccInfoPest))
            SetHostsSQL(dm, cbActivesCountry->currentText(), item);
        // Run by hand, as the country itself has not changed but the active has.
        ActiveCountryChanged();
        break;
    }
    case pgTargets: {
        gLastPest = item;
        // The first entry of each box means no narrowing and goes on as an empty text.
        const QString secondary = cbSecondaryTarget->currentIndex() > 0 ? cbSecondaryTarget->currentText() : QString();
        const QString state = cbState->currentIndex() > 0 ? cbState->currentText() : QString();
        dm.SetTargetProductsSQL(item, secondary, state);
        FillGrid(grdTargetProducts, dm.qryTargetProducts,
                 {{QStringLiteral("PRODUCT"), QStringLiteral("Product"), 45},
                  {QStringLiteral("STATE_NAME"), QStringLiteral("State"), 23}});
        if (grdTargetProducts->rowCount() > 0) {
            // Blocked so that the rates are shown once, by the call below; that call also clears
            // them when the grid is empty.
            const QSignalBlocker block(grdTargetProducts);
            grdTargetProducts->setCurrentCell(0, 0);
        }
        ShowRates(dm.qryTargetProducts, grdTargetProducts->currentRow(), lblTargetsMix, lblTargetsApp, memTargetNotes);
        break;
    }
    }
    SetNavButtons();
    SwitchKestrabaseMainFormLayoutForCompany();
    SetMenus();
}

// Fills the product page from the current brand record and remembers product, type and code. It
// serves a new selection, a code looked up and a step between brands alike, so it takes the record
// from the query and not from the list.
void TKestrabaseMainForm::ShowProductDetails()
{
    TKestrabaseDataModule &dm = Module();
    TDataSet &p = dm.qryProducts;
    for (auto it = ProductFields.begin(); it != ProductFields.end(); ++it)
        it.value()->setText(Shown(p, it.key()).trimmed());
    memAdvantages->setPlainText(FieldText(p, QStringLiteral("ADVANTAGES")));
    memRestraints->setPlainText(FieldText(p, QStringLiteral("RESTRAINTS")));
    memSafety->setPlainText(FieldText(p, QStringLiteral("SAFETY")));
    // By now the labels and memos are blank, because reading from a closed or empty query gives
    // empty texts. The remembered names are left alone.
    if (!p.Active() || p.IsEmpty())
        return;
    gLastProduct = FieldText(p, QStringLiteral("PRODUCT"));
    gLastChemTypeCode = FieldText(p, QStringLiteral("CHEMTYPE"));
    gLastNRACode = FieldText(p, QStringLiteral("NRACODE"));
    // Both queries take product and code together, as one product name can have several brand
    // records.
    dm.SetProductActivesSQL(gLastProduct, gLastNRACode);
    dm.SetProductRegistrationsSQL(gLastProduct, gLastNRACode);
    FillGrid(grdProductActives, dm.qryProductActives,
             {{QStringLiteral("CONSTITUEN"), QStringLiteral("Active"), 58},
              {QStringLiteral("Amount"), QStringLiteral("Amount"), 12}});
    FillGrid(grdRegistrations, dm.qryRegistrations,
             {{QStringLiteral("PESTNAME"), QStringLiteral("Pest"), 43},
              {QStringLiteral("STATE_NAME"), QStringLiteral("State"), 23}});
    ShowFirstUse();
}

// Puts the grid on its first row, if it has one, and shows that row's rates. The signal is blocked
// because the rates are shown directly, and with no row the call clears them.
void TKestrabaseMainForm::ShowFirstUse()
{
    if (grdRegistrations->rowCount() > 0) {
        const QSignalBlocker block(grdRegistrations);
        grdRegistrations->setCurrentCell(0, 0);
    }
    ShowRates(Module().qryRegistrations, grdRegistrations->currentRow(), lblUsesMix, lblUsesApp, memUsesNotes);
}

// "low / high / 100L unit" and "low / high / Ha unit" of the grid's row, and its notes.
void TKestrabaseMainForm::ShowRates(TDataSet &DataSet, int Row, QLabel *Mix, QLabel *App, QPlainTextEdit *Notes)
{
    // Cleared before the row is checked, so a row out of range leaves the labels blank instead of
    // showing the rates of the last one.
    Mix->clear();
    App->clear();
    Notes->clear();
    if (Row < 0 || !DataSet.Active() || Row >= DataSet.RecordCount())
        return;
    const bool changing = gPageChanging;
    gPageChanging = true;
    // Grid row 0 is record 1, which holds as long as the grid was filled from this dataset in its
    // present order.
    DataSet.SetRecNo(Row + 1);
    gPageChanging = changing;
    const QString unit = FieldText(DataSet, QStringLiteral("Unit")).trimmed();
    // Low 50, high 100 and unit mL with the mix rate's "/ 100L" give "50 / 100 / 100L mL". With
    // neither bound the line stays empty.
    const auto rate = [&](const char *Low, const char *High, const QString &Per) -> QString {
        const QString low = Shown(DataSet, QString::fromLatin1(Low)).trimmed();
        const QString high = Shown(DataSet, QString::fromLatin1(High)).trimmed();
        if (low.isEmpty() && high.isEmpty())
            return QString();
        return low + QStringLiteral(" / ") + high + QLatin1Char(' ') + Per + QLatin1Char(' ') + unit;
    };
    Mix->setText(rate("LOW_MIX", "HI_MIX", QStringLiteral("/ 100L")).trimmed());
    App->setText(rate("LOW_APP", "HI_APP", QStringLiteral("/ Ha")).trimmed());
    Notes->setPlainText(FieldText(DataSet, QStringLiteral("APP_NOTE")).trimmed());
}

// Runs the typed text against the page's list query and moves the list to the first name found.
// lbSelect then works as if the user had picked that row, except that FSearching keeps the typed
// text in the box.
void TKestrabaseMainForm::SearchTyped()
{
    const TPage page = CurrentPage();
    TPageUi &ui = Pages[size_t(page)];
    if (ui.List->count() == 0)
        return;
    FSearching = true;
    const QString typed = ui.Search->text();
    int target = -1;
    try {
        TovQuery &q = Module().qryTextSearch;
        CloseTb(&q);
        SetSearchSQL(q, ListQuery(Module(), page).SQL().Text(), KeyField(page), typed);
        OpenTb(&q);
        if (q.Active() && !q.IsEmpty()) {
            // Compared as exact text, since the names in the list came from the same SQL and key
            // field.
            const QString first = FieldText(q, KeyField(page));
            for (int i = 0; i < ui.List->count(); ++i)
                if (ui.List->item(i)->text() == first) {
                    target = i;
                    break;
                }
        }
        CloseTb(&q);
    } catch (const std::exception &) {
        target = -1;
    }
    // Nothing found keeps the current row, or takes the first when there is none; an emptied box
    // goes back to the top. The details are loaded again just when the row differs.
    if (target < 0)
        target = typed.isEmpty() ? 0 : qMax(0, ui.List->currentRow());
    if (target != ui.List->currentRow()) {
        {
            const QSignalBlocker block(ui.List);
            ui.List->setCurrentRow(target);
        }
        lbSelect();
    }
    ui.Search->setFocus();
    FSearching = false;
}

// Jumps to an item on another page. The name is put in the variable that pcChange reads for that
// page, and the tab signal is blocked so that pcChange runs once, after the name is there.
// Painting is held until the page is complete.
void TKestrabaseMainForm::SwitchToPage(TPage Page, const QString &Item)
{
    setUpdatesEnabled(false);
    {
        const QSignalBlocker block(pc);
        pc->setCurrentIndex(Page);
    }
    const QString *remembered[] = {&gLastProduct, &gLastGroup, &gLastActive, &gLastPest};
    *const_cast<QString *>(remembered[Page]) = Item;
    pcChange();
    setUpdatesEnabled(true);
}

// Takes the name from the first column of the current row. Row -1, a missing cell and an empty
// name lead nowhere.
void TKestrabaseMainForm::JumpFromGrid(QTableWidget *Grid, TPage Page)
{
    const int row = Grid->currentRow();
    if (row < 0 || !Grid->item(row, 0))
        return;
    const QString item = Grid->item(row, 0)->text().trimmed();
    if (!item.isEmpty())
        SwitchToPage(Page, item);
}

// The brand buttons show when a product has more than one record. The ends are checked against
// both the query's record number and the counter FBrandPosition; a button is enabled when both
// leave room for a step.
void TKestrabaseMainForm::SetNavButtons()
{
    TKestrabaseDataModule *dm = dbKestrabase::dmKestrabase();
    TDataSet *q = dm ? &dm->qryProducts : nullptr;
    const bool open = q && q->Active() && !q->IsEmpty();
    pnlNavigator->setVisible(CurrentPage() == pgProducts && open && q->RecordCount() > 1);
    btnPrior->setEnabled(open && q->RecNo() > 1 && FBrandPosition > 1);
    btnNext->setEnabled(open && q->RecNo() < q->RecordCount() && FBrandPosition < FBrandCount);
}

// Steps to the previous brand for a negative direction and to the next for a positive one. At the
// ends nothing moves, but the details are drawn again. The flag is raised for the move alone,
// since ShowProductDetails is called directly afterwards.
void TKestrabaseMainForm::MoveBrand(int Direction)
{
    TDataSet &q = Module().qryProducts;
    if (!q.Active() || q.IsEmpty())
        return;
    gPageChanging = true;
    if (Direction < 0 && q.RecNo() > 1) {
        q.Prior();
        FBrandPosition = qMax(1, FBrandPosition - 1);
    } else if (Direction > 0 && q.RecNo() < q.RecordCount()) {
        q.Next();
        FBrandPosition = qMin(FBrandCount, FBrandPosition + 1);
    }
    gPageChanging = false;
    ShowProductDetails();
    SwitchKestrabaseMainFormLayoutForCompany();
    SetNavButtons();
    SetMenus();
}

// What happens depends on the provider of the active's own record, not on the filter. For InfoPest
// the hosts are queried for country and active; for Merado the country is located for its notes.
// Residues come last, in LocateMRLForActive, which looks at whether the country query was left
// open.
void TKestrabaseMainForm::ActiveCountryChanged()
{
    TKestrabaseDataModule &dm = Module();
    const QString company = FieldText(dm.qryActives, QStringLiteral("CompanyCode"));
    const QString country = cbActivesCountry->currentText();
    memCountryNotes->clear();
    if (company.compare(QLatin1String("InfoPest"), Qt::CaseInsensitive) == 0) {
        SetHostsSQL(dm, country, gLastActive);
        OpenTb(&dm.qryMRLHosts);
    } else if (company.compare(QLatin1String("Merado"), Qt::CaseInsensitive) == 0) {
        OpenTb(&dm.qryCountries);
        // Closing the query is the sign that no country applies; LocateMRLForActive then shows no
        // residue.
        if (country.isEmpty() ||
            !dm.qryCountries.Locate(QStringLiteral("COUNTRY"), country, {loCaseInsensitive}))
            CloseTb(&dm.qryCountries);
        else
            memCountryNotes->setPlainText(FieldText(dm.qryCountries, QStringLiteral("NOTE_DESC")));
    }
    LocateMRLForActive(gLastActive);
}

// Shows the residue level and notes for one active in the selected country. The level comes from
// the first record, the notes from the records together. Without an open country query or a
// selected country both stay blank.
void TKestrabaseMainForm::LocateMRLForActive(const QString &Active)
{
    TKestrabaseDataModule &dm = Module();
    memResidueNotes->clear();
    lblMRL->clear();
    CloseTb(&dm.qryCountryActiveResidues);
    if (dm.qryCountries.Active() && !cbActivesCountry->currentText().isEmpty()) {
        SetResiduesSQL(dm, cbActivesCountry->currentText(), Active);
        OpenTb(&dm.qryCountryActiveResidues);
        TDataSet &r = dm.qryCountryActiveResidues;
        // An empty result is closed, so the test below treats it like a query that didn't open.
        if (r.Active() && r.IsEmpty())
            CloseTb(&r);
        if (r.Active()) {
            const QString field =
                gCompanyCodes.count(cdccInfoPest) ? QStringLiteral("VERINFO") : QStringLiteral("NOTE_DESC");
            QStringList notes;
            // Taken off for the walk, or the handler would run for each record. The walk ends back
            // on the first record, where the level is read.
            const auto afterScroll = r.AfterScroll;
            r.AfterScroll = nullptr;
            for (r.First(); !r.Eof(); r.Next())
                notes << FieldText(r, field);
            r.First();
            r.AfterScroll = afterScroll;
            lblMRL->setText(Shown(r, QStringLiteral("MRL")).trimmed());
            memResidueNotes->setPlainText(ResidueNotesText(notes));
        }
    }
    memResidueNotes->setEnabled(!memResidueNotes->toPlainText().isEmpty());
    memResidueNotes->moveCursor(QTextCursor::Start);
    FLastMRLActive = Active;
}

// Hides or shows the controls in MeradoOnly and changes a caption and a grid width for InfoPest.
// It is called at the end of showing, selecting and moving, where an exception would reach the
// caller, so a failure is swallowed and the layout keeps what was done so far.
void TKestrabaseMainForm::SwitchKestrabaseMainFormLayoutForCompany()
{
    try {
        SetMenus();
        const bool infoPest = gCompanyCodes.count(cdccInfoPest) > 0 || gCompanyCodes.count(cdccAny) > 0;
        for (QWidget *w : MeradoOnly)
            w->setVisible(!infoPest);
        lblAdvantages->setText(infoPest ? QStringLiteral("Product Claim :") : QStringLiteral("Advantages :"));
        // The product column gets 73 * 6 = 438 pixels with InfoPest and 34 * 6 = 204 otherwise.
        grdActiveProducts->setColumnWidth(0, (infoPest ? 73 : 34) * 6);
        RefreshVersionPanel();
    } catch (const std::exception &) {
    }
}

// ---- Online update

void TKestrabaseMainForm::RefreshVersionPanel()
{
    const TKestrabaseCompanyCode code = Kestrabase_GetLastSelectedCompanyCode();
    const QString name = Kestrabase_GetCompanyCodeNameForCompanyCode(code);
    const QString head = name + QLatin1Char(' ') + QStringLiteral("Version") + QStringLiteral(" : ");
    QString text = head + QStringLiteral("<Not Available>");
    // Three cases follow from the date: -1, kept when the read fails, hides the panel; 0 shows it
    // with the not available text; a date above 0 is written out. An empty list hides the panel as
    // well.
    double date = -1;
    try {
        date = KestrabaseUpdate::LocalVersionDate(name);
    } catch (const std::exception &) {
    }
    const QListWidget *list = Pages[size_t(CurrentPage())].List;
    const bool visible = list->count() > 0 && date != -1;
    if (visible && date > 0)
        text = head + FormatDateWithGetDayExtension(date, QStringLiteral("d"), QStringLiteral("mmm"), QStringLiteral("yyyy"));
    QString hint = text + QLatin1Char('\n');
    if (code == cdccInfoPest) {
        // For InfoPest the age decides: on 15 June, data from before 15 February counts as
        // possibly out of date. An unread date of -1 falls under that too.
        const TDateTime limit = SysUtils::QDateToDateTime(SysUtils::DateTimeToQDate(SysUtils::Date()).addMonths(-4));
        hint += date < limit ? QStringLiteral("Data may be out of date. Please contact InfoPest for the latest version.")
                             : QStringLiteral("This version is up to date.");
    } else if (code == cdccMerado) {
        hint += QStringLiteral("Click to check if an update is available.");
    }
    pnlVersion->setText(text);
    pnlVersion->setToolTip(hint);
    pnlVersion->setVisible(visible);
    pnlVersion->setCursor(gCompanyCodes.count(cdccMerado) > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TKestrabaseMainForm::CheckforUpdate1Click()
{
    if (actUpdate->isVisible() && actUpdate->isEnabled() && gCompanyCodes.count(cdccMerado) > 0)
        CheckforUpdate(cdccMerado);
}

void TKestrabaseMainForm::pnlVersionClick()
{
    // Goes through the menu command, so the panel and the menu share one set of conditions.
    actUpdate->trigger();
}

// An empty text hides the panel. It is painted at once, as a download or install may not return to
// the event loop between two texts.
void TKestrabaseMainForm::ShowDownloadStatus(const QString &Text)
{
    pnlStatus->setText(Text);
    pnlStatus->setVisible(!Text.isEmpty());
    pnlStatus->repaint();
    Q_EMIT StatusShown(Text);
}

// Made on first use and kept. The callbacks capture this form and read FUpdateSize when they run,
// so the size has to be set before a download, which CheckforUpdate does from the version file.
KestrabaseUpdate::TUpdateClient &TKestrabaseMainForm::UpdateClient()
{
    if (!FUpdateClient) {
        FUpdateClient = std::make_unique<KestrabaseUpdate::TUpdateClient>();
        const auto kb = [this](qint64 Bytes) {
            // With 1536 of 3072 bytes the text reads 1.5 Kb of 3.0 Kb.
            return QString::asprintf(" Downloading %.1f Kb of %.1f Kb ", double(Bytes) / 1024.0, FUpdateSize / 1024.0);
        };
        FUpdateClient->OnBegin = [this, kb](qint64) {
            // A panel already in view keeps its text until the first progress report.
            if (!pnlStatus->isVisible())
                ShowDownloadStatus(kb(0));
        };
        FUpdateClient->OnProgress = [this, kb](qint64 Count) { ShowDownloadStatus(kb(Count)); };
        FUpdateClient->OnEnd = [this] { ShowDownloadStatus(QString()); };
    }
    return *FUpdateClient;
}

// Fetches the version file and hands back the date and size found for the provider. A file that
// can't be parsed is thrown as an exception, so it takes the same path as a failed fetch: the wait
// cursor is dropped, the message shown, and false returned with both values still 0.
bool TKestrabaseMainForm::CheckIfUpdateAvailableFromWeb(TKestrabaseCompanyCode Provider, double &Date, double &Size)
{
    Date = 0;
    Size = 0;
    PushCursorWait();
    try {
        const QString text = UpdateClient().FetchVersionFile();
        KestrabaseUpdate::TVersionInfo info;
        if (!KestrabaseUpdate::ParseVersionFile(text, Provider, info))
            throw Exception(QStringLiteral("Unable to read version information from website."));
        Date = info.Date;
        Size = info.Size;
        PopCursorWait();
        return true;
    } catch (const std::exception &e) {
        PopCursorWait();
        ForceDefaultCursor();
        KestrabaseMessage::ShowKestrabaseMessage(QString(), QStringLiteral("Please Note"),
                                                 QStringLiteral("Update file currently unavailable...\n\n") + MessageOf(e),
                                                 pmError, pmCenter);
        return false;
    }
}

// Leaves the archive at ArchiveFileName for UnzipAndInstallUpdateFile; removing it is up to
// CheckforUpdate. The cursor is popped on both ways out, on failure before the message waits for
// the user.
bool TKestrabaseMainForm::DownloadUpdateFile()
{
    PushCursorWait();
    try {
        UpdateClient().DownloadArchive(KestrabaseUpdate::ArchiveFileName());
        ShowDownloadStatus(QString());
        PopCursorWait();
        return true;
    } catch (const std::exception &e) {
        ShowDownloadStatus(QString());
        PopCursorWait();
        KestrabaseMessage::ShowKestrabaseMessage(QString(), QStringLiteral("Please Note"),
                                                 QStringLiteral("Update file currently unavailable...\n\n") + MessageOf(e),
                                                 pmError, pmCenter);
        return false;
    }
}

// Installs the archive left by DownloadUpdateFile. CheckforUpdate closes the module's queries
// before this, through ClearAndDisableMainFormDisplay. Success and failure meet at the end, where
// the panel is hidden and the cursor popped.
bool TKestrabaseMainForm::UnzipAndInstallUpdateFile(TKestrabaseCompanyCode Provider)
{
    PushCursorWait();
    bool ok = false;
    try {
        KestrabaseUpdate::TInstallFeedback feedback;
        feedback.Status = [this](const QString &Text) {
            ShowDownloadStatus(Text);
            // The install's own panel stays up between its texts.
            pnlStatus->setVisible(true);
        };
        KestrabaseUpdate::InstallUpdate(KestrabaseUpdate::ArchiveFileName(),
                                        Kestrabase_GetCompanyCodeNameForCompanyCode(Provider), feedback);
        ok = true;
    } catch (const std::exception &e) {
        ForceDefaultCursor();
        KestrabaseMessage::ShowKestrabaseMessage(
            QString(), QStringLiteral("Please Note"),
            QStringLiteral("Unable to install update file...\n\nThe Chemical database file maybe currently in use? "
                           "Please make sure all users are logged out before proceeding.\n\n") +
                MessageOf(e),
            pmError, pmCenter);
    }
    ShowDownloadStatus(QString());
    PopCursorWait();
    return ok;
}

// The whole update in order: compare dates, ask, clear the form, download, install, record the new
// version, remove the archive, reload. A failed check, download or install shows its own message
// and returns false, so nothing is added here; the catch below handles exceptions from the rest.
void TKestrabaseMainForm::CheckforUpdate(TKestrabaseCompanyCode Provider)
{
    const QString name = Kestrabase_GetCompanyCodeNameForCompanyCode(Provider);
    if (name.isEmpty())
        return;
    const QString archive = KestrabaseUpdate::ArchiveFileName();
    bool cleared = false;
    try {
        // Stays at -1 when the local version can't be read, which is older than a date from the
        // web and so leads to the offer.
        double local = -1;
        try {
            local = KestrabaseUpdate::LocalVersionDate(name);
        } catch (const std::exception &) {
        }
        double date = 0;
        // FUpdateSize is filled here for the question below and for the progress texts.
        if (!CheckIfUpdateAvailableFromWeb(Provider, date, FUpdateSize))
            return;
        if (local >= date) {
            KestrabaseMessage::ShowKestrabaseMessage(QString(), QStringLiteral("Please Note"),
                                                     QStringLiteral("This version is up to date."), pminfo, pmCenter);
            return;
        }
        if (KestrabaseMessage::ShowKestrabaseMessageYesNo(QString(), QStringLiteral("Confirmation"),
                                                          KestrabaseUpdate::UpdateQuestion(name, {date, FUpdateSize}),
                                                          pmConfirm, pmCenter) != kAppResultYes)
            return;
        PushCursorWait();
        ClearAndDisableMainFormDisplay();
        // Tells the handler below that the wait cursor has been pushed and is still to be popped.
        cleared = true;
        // The version is recorded after both steps have succeeded; a failed one leaves the old
        // date, so the update is offered again next time.
        if (DownloadUpdateFile() && UnzipAndInstallUpdateFile(Provider)) {
            dbKestrabase::UpdateVersionTable(Provider, date);
            KestrabaseMessage::ShowKestrabaseMessage(QString(), QStringLiteral("Please Note"),
                                                     QStringLiteral("Update complete."), pminfo, pmCenter);
        }
        QFile::remove(archive);
        EnableMainFormDisplay();
        PopCursorWait();
        RefreshData();
    } catch (const std::exception &e) {
        // The handler repeats the clearing up, because an exception skips the lines above: without
        // it the form would stay disabled and the archive would stay on disk.
        QFile::remove(archive);
        EnableMainFormDisplay();
        if (cleared)
            PopCursorWait();
        ForceDefaultCursor();
        RefreshData();
        KestrabaseMessage::ShowKestrabaseMessage(QString(), QStringLiteral("Please Note"),
                                                 QStringLiteral("Update file currently unavailable...\n\n") + MessageOf(e),
                                                 pmError, pmCenter);
    }
}

// ---- Keys

void TKestrabaseMainForm::keyPressEvent(QKeyEvent *Event)
{
    // Both keys must be down for the two shortcuts; a further modifier doesn't stop them.
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::ShiftModifier;
    if ((Event->modifiers() & chord) == chord) {
        // With Shift held the digit row gives its shifted characters.
        if (Event->key() == Qt::Key_1 || Event->key() == Qt::Key_Exclam) {
            actIndustry->setVisible(!actIndustry->isVisible());
            return;
        }
        if (Event->key() == Qt::Key_0 || Event->key() == Qt::Key_ParenRight) {
            actImportInfoPest->setVisible(true);
            actUtilities->setVisible(true);
            actIndustry->setVisible(true);
            return;
        }
    }
    if (Event->key() == Qt::Key_Escape) {
        // Pressed as a button, so that Escape also sets the return code and stores the colour
        // scheme; QDialog's own handling would close the form without either.
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// Handles what the widgets' signals don't cover: clicks on the version panel and the product
// labels, navigation keys in the lists, and refused characters in the search boxes. Returning true
// swallows the event; otherwise it goes on to the widget.
bool TKestrabaseMainForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == pnlVersion && Event->type() == QEvent::MouseButtonRelease) {
        AppHooks::Guarded([this] { pnlVersionClick(); });
        return true;
    }
    if (Event->type() == QEvent::MouseButtonRelease) {
        QAction *command = nullptr;
        if (Watched == ProductFields.value(QStringLiteral("NRACode")))
            command = actNRA;
        else if (Watched == ProductFields.value(QStringLiteral("COMP_NAME")) ||
                 Watched == ProductFields.value(QStringLiteral("Brand")))
            command = actContact;
        if (command) {
            // A click on one of these labels is used up even when its command is disabled.
            if (command->isEnabled())
                command->trigger();
            return true;
        }
    }
    for (TPageUi &ui : Pages) {
        if (Watched == ui.List && (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease)) {
            auto *key = static_cast<QKeyEvent *>(Event);
            if (!IsNavigationKey(key->key()))
                break;
            // Holding Down through fifty rows sends repeated presses, and on some systems repeated
            // releases too. Details are loaded at the true release, once, for the row reached.
            if (Event->type() == QEvent::KeyPress) {
                FKeyNavigation = true;
            } else if (!key->isAutoRepeat()) {
                FKeyNavigation = false;
                lbSelect();
            }
            // The list still gets the key, which is what moves its row.
            break;
        }
        if (Watched == ui.Search && Event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(Event)->text();
            // Keys that don't give exactly one character, such as the arrows, pass without the
            // test.
            if (text.size() == 1 && SearchRefuses(text.at(0)))
                return true;
            break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---- Opening

namespace KestrabaseBrowserForm {

TKestrabaseMainForm *gKestrabaseMainForm()
{
    return OpenForm().data();
}

// One run of the browser from request to return code. The order matters: file, data module, form,
// then the request's filters and names, since the form's constructor clears the remembered names;
// after that the settings store is bound, the database opened and the dialog run. An exception
// ends in a message and cdrtCanceled, and the clean-up at the end is still reached.
int ShowKestrabaseDlg(const TKestrabaseDlgRequest &Request)
{
    // Declared first, so it is destroyed last and puts the settings store back after form and
    // module are gone.
    const TConfigBindingsKept bindings;
    PushCursorWait();
    gKestrabaseOperatingModes = KestrabaseTypes::FromBits<TKestrabaseOperatingMode>(std::uint16_t(Request.Mode));
    gSharedData = gKestrabaseOperatingModes.count(cdSharedData) > 0;
    gProgramPath = GetAppPath();
    gAppPath = gProgramPath;
    // The data module is made on the file found, so the file is looked for first.
    const QString stored = GetVekDBPath(TVekAlias::KRNKestrabase);
    const QString path = LocateDatabase(stored, gProgramPath, RegisterFolder());
    if (!path.isEmpty()) {
        gKestrabasePath = path;
        // Written back only when it changed: each write of the settings waits for the disk.
        if (path != stored)
            SetVekDBPath(TVekAlias::KRNKestrabase, path);
        // An alias from before may point to another file, so it is replaced rather than kept.
        if (ovData::ovSession()->IsAlias(kKestrabaseAlias))
            ovData::ovSession()->DeleteAlias(kKestrabaseAlias);
        ovData::ovSession()->AddStandardAlias(kKestrabaseAlias, path);
    }
    std::unique_ptr<TKestrabaseMainForm> form;
    int code = cdrtCanceled;
    try {
        if (path.isEmpty())
            throw Exception(QStringLiteral("Unable to locate the Olvenmar Chemical Database"));
        // No message is shown here: a module that can't be made ends the run as cancelled, and
        // just the cursor has to be put back.
        if (!CreateKestrabaseDataModule()) {
            PopCursorWait();
            return cdrtCanceled;
        }
        form = std::make_unique<TKestrabaseMainForm>(QApplication::activeWindow());
        OpenForm() = form.get();
        form->setWindowTitle(Request.Caption);
        gStandAlone = gKestrabaseOperatingModes.count(cdStandAlone) > 0;
        gCompanyCodes = Request.CompanyCodes;
        ApplyProviderFilterRule(gCompanyCodes);
        // The wildcard is spelled out as both providers; the menu ticks below then bring the set
        // down to one.
        if (gCompanyCodes.count(cdccAny))
            gCompanyCodes = {cdccMerado, cdccInfoPest};
        gIndustryTypes = Request.IndustryTypes;
        gChemTypes = Request.ChemTypes;
        // Brought into range before the cast, so -1 becomes 0 and a number too high becomes
        // cdttMealybug.
        gTargetType = TKestrabaseTargetType(qBound(0, Request.Filter, int(cdttMealybug)));
        if (!Request.Product.isEmpty())
            Kestrabase_SetLastSelectedProductName(Request.Product);
        if (!Request.Code.isEmpty()) {
            gNRACodeLookup = Request.Code;
            Kestrabase_SetLastSelectedNRACode(Request.Code);
        }
        if (!Request.Active.isEmpty())
            Kestrabase_SetLastSelectedActiveName(Request.Active);
        form->InitFilterMenus();
        form->SetMenus(true);
        // The ticks now decide: the codes are rebuilt from the items, so the set agrees with what
        // the menu shows.
        gCompanyCodes.clear();
        for (QAction *a : form->mnuCompany->actions())
            if (a->isChecked() && a->data().toInt() != 100)
                gCompanyCodes.insert(TKestrabaseCompanyCode(a->data().toInt()));
        // Connections opened before this point are dropped; then the settings store is bound to
        // the database's tables and the database is opened.
        if (gStandAlone)
            CloseAllDatabases();
        else
            CloseDatabase(kKestrabaseAlias);
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(1, TKestrabaseDataModule::AliasName());
        ConfigFiler::SetConfigDatabase(2, TKestrabaseDataModule::AliasName());
        Module().db.Open();
        // A data folder's file made before the shipped import map rows existed gets them now.
        try {
            dbKestrabase::SeedImportMap(Module().db,
                                        SysUtils::IncludeTrailingPathDelimiter(gProgramPath) +
                                            QStringLiteral("Kestrabase.mdb"));
        } catch (const std::exception &e) {
            // The browser can run without these rows, so a failure is logged and the run goes on.
            qWarning("SeedImportMap: %s", qPrintable(MessageOf(e)));
        }
        if (ovGlobal) {
            try {
                // Set for the length of this run and taken off at the end, before the form is
                // destroyed.
                ovGlobal->OnExecute = [](QWidget *Sender) { StyleForm(Sender); };
                ovGlobal->SetScheme(
                    ConfigFiler::GetConfigString(5, QStringLiteral("ColourScheme"), QStringLiteral("Default")));
                StyleForm(form.get());
            } catch (const std::exception &) {
            }
        }
        ForceDefaultCursor();
        form->exec();
        code = form->ReturnCode();
    } catch (const std::exception &e) {
        ForceDefaultCursor();
        // The program's own exceptions carry their text in Message; for others the text of what()
        // is read in the local encoding.
        const auto *ours = dynamic_cast<const Exception *>(&e);
        const QString title = QApplication::applicationName();
        KestrabaseMessage::ShowKestrabaseMessage(
            title, QStringLiteral("Error"),
            QStringLiteral("%1 failed to initialise...").arg(title) +
                (ours ? ours->Message() : QString::fromLocal8Bit(e.what())) +
                QStringLiteral("\n\nThis application will now be terminated."),
            pmError, pmCenter);
        code = cdrtCanceled;
    }
    if (ovGlobal)
        ovGlobal->OnExecute = nullptr;
    // The form goes before the module, because its destructor still closes the database and its
    // handlers use the module's queries.
    form.reset();
    DestroyKestrabaseDataModule();
    return code;
}

// Makes ShowKestrabaseDlg known as the browser through SetKestrabaseBrowser and marks the screens
// as present.
void Install()
{
    SetKestrabaseBrowser([](const TKestrabaseDlgRequest &Request) { return ShowKestrabaseDlg(Request); });
    gScreensPresent = true;
}

} // namespace KestrabaseBrowserForm
