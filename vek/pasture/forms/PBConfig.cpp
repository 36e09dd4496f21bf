/*
 * Builds the plan set-up window and runs it in three modes: a new plan, an edit of the loaded
 * plan, and the retrieval of tallies. The Show functions at the end create the form, call one
 * Prepare method and run it modally. Setup is the shared working copy: the Prepare methods load
 * it, class ticks and link combos write into it as the user clicks, and ReadControls collects the
 * rest only on OK. Accept then validates and saves, or retrieves, and OK closes the window only
 * when Accept returns true.
 */
#include "vek/pasture/forms/PBConfig.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/CheckLst.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/pasture/forms/PBStockClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace PB_Config;

namespace {

const QString kCaption = QStringLiteral("Pasture Planner");
const QString kTallyDateKey = QStringLiteral("PB_TallyDate");

// Only the codes 0, 1 and 3 have a name; any other, 2 included, gives a blank cell in the link
// grid.
QString TypeText(int Type)
{
    switch (Type) {
    case 0:
        return QStringLiteral("Cattle");
    case 1:
        return QStringLiteral("Sheep");
    case 3:
        return QStringLiteral("Goats");
    default:
        return QString();
    }
}

// The text holds the %1 marker three times and one arg call fills them all. Without focus, the
// note stays out of the tab order.
QTextEdit *Note(QWidget *Parent, const QString &What)
{
    auto *note = new QTextEdit(Parent);
    note->setReadOnly(true);
    note->setFocusPolicy(Qt::NoFocus);
    note->setMaximumHeight(62);
    note->setPlainText(QStringLiteral("Note: Removing a %1 from this budget will permanently delete all records for that "
                                      "%1 from this budget (this will not affect any other budgets).  If you later "
                                      "decide to use the %1, you will need to reenter the data.")
                           .arg(What));
    return note;
}

} // namespace

// Controls come first, then the starting data, and the signals last. The filling in between
// therefore triggers none of these handlers, which is why the farm and both check lists are set by
// hand. The pages must keep the order Stock Classes 0, Links 1, Paddocks 2, since tabs are
// addressed by index.
TfmPastureBudgetConfig::TfmPastureBudgetConfig(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("fmPastureBudgetConfig"));
    setWindowTitle(kCaption);
    auto *main = new QVBoxLayout;
    main->setContentsMargins(6, 6, 6, 40);
    lblCaption = new QLabel(QStringLiteral("Configuration"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setStyleSheet(QStringLiteral("QLabel { background: rgb(128, 128, 64); color: white; font: bold; "
                                             "padding: 3px; }"));
    main->addWidget(lblCaption);

    paMain = new QWidget(this);
    auto *form = new QGridLayout(paMain);
    form->setContentsMargins(0, 0, 0, 0);
    edName = new QLineEdit(paMain);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(50);
    seYear = new QSpinBox(paMain);
    seYear->setObjectName(QStringLiteral("seYear"));
    seYear->setRange(1998, 2050);
    cbMonth = new QComboBox(paMain);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    for (const QString &name : SysUtils::FormatSettings().LongMonthNames)
        cbMonth->addItem(name);
    sePeriods = new QSpinBox(paMain);
    sePeriods->setObjectName(QStringLiteral("sePeriods"));
    sePeriods->setRange(1, 999);
    // Each pair of radio buttons has its own group box as parent, because siblings exclude one
    // another; under one parent the four would form a single choice.
    auto *modeBox = new QGroupBox(QStringLiteral("Mode"), paMain);
    auto *modeLayout = new QHBoxLayout(modeBox);
    rbMonths = new QRadioButton(QStringLiteral("&Months"), modeBox);
    rbMonths->setObjectName(QStringLiteral("rbMonths"));
    rbWeeks = new QRadioButton(QStringLiteral("&Weeks"), modeBox);
    rbWeeks->setObjectName(QStringLiteral("rbWeeks"));
    modeLayout->addWidget(rbMonths);
    modeLayout->addWidget(rbWeeks);
    auto *typeBox = new QGroupBox(QStringLiteral("Type"), paMain);
    auto *typeLayout = new QHBoxLayout(typeBox);
    rbBudget = new QRadioButton(QStringLiteral("&Budget"), typeBox);
    rbBudget->setObjectName(QStringLiteral("rbBudget"));
    rbActual = new QRadioButton(QStringLiteral("&Actual"), typeBox);
    rbActual->setObjectName(QStringLiteral("rbActual"));
    typeLayout->addWidget(rbBudget);
    typeLayout->addWidget(rbActual);
    rbMonths->setChecked(true);
    rbBudget->setChecked(true);
    cbFarm = new QComboBox(paMain);
    cbFarm->setObjectName(QStringLiteral("cbFarm"));
    const QString unit = Global::GetMassUnitShortName() + QStringLiteral(" DM/") + Global::GetAreaUnitShortName();
    auto decimal = [&](const char *Name) {
        auto *edit = new TRightEdit(paMain);
        edit->setObjectName(QLatin1String(Name));
        edit->SetedtType(edtFloat);
        edit->SetPrecision(1);
        edit->SetNegs(false);
        return edit;
    };
    edExisting = decimal("edExisting");
    edResidual = decimal("edResidual");
    cbLink = new QCheckBox(QStringLiteral("&Link VEK Mobcodes to Pasture Plan Stock Classes"), paMain);
    cbLink->setObjectName(QStringLiteral("cbLink"));
    // The buddy carries the Alt shortcut to the field, and SetWindowMode uses it to find the
    // captions to grey. The unit labels are made without a buddy and so stay as they are.
    auto label = [&](const QString &Text, QWidget *Buddy) {
        auto *l = new QLabel(Text, paMain);
        l->setBuddy(Buddy);
        return l;
    };
    form->addWidget(label(QStringLiteral("Plan &Name"), edName), 0, 0);
    form->addWidget(edName, 0, 1, 1, 3);
    form->addWidget(label(QStringLiteral("&Year"), seYear), 1, 0);
    form->addWidget(seYear, 1, 1);
    form->addWidget(label(QStringLiteral("Plan Start"), cbMonth), 1, 2);
    form->addWidget(cbMonth, 1, 3);
    form->addWidget(label(QStringLiteral("Plan Periods"), sePeriods), 2, 0);
    form->addWidget(sePeriods, 2, 1);
    form->addWidget(label(QStringLiteral("Farm"), cbFarm), 2, 2);
    form->addWidget(cbFarm, 2, 3);
    form->addWidget(modeBox, 3, 0, 1, 2);
    form->addWidget(typeBox, 3, 2, 1, 2);
    form->addWidget(label(QStringLiteral("&Initial Feed On Offer"), edExisting), 4, 0);
    form->addWidget(edExisting, 4, 1);
    form->addWidget(new QLabel(unit, paMain), 4, 2);
    form->addWidget(label(QStringLiteral("Monthly &Residual Feed"), edResidual), 5, 0);
    form->addWidget(edResidual, 5, 1);
    form->addWidget(new QLabel(unit, paMain), 5, 2);
    form->addWidget(cbLink, 6, 0, 1, 4);
    main->addWidget(paMain);

    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    tsStockClasses = new QWidget(pcPages);
    auto *classes = new QVBoxLayout(tsStockClasses);
    auto *typeRow = new QHBoxLayout;
    cbLivestockType = new QComboBox(tsStockClasses);
    cbLivestockType->setObjectName(QStringLiteral("cbLivestockType"));
    typeRow->addWidget(new QLabel(QStringLiteral("Livestock Type"), tsStockClasses));
    typeRow->addWidget(cbLivestockType, 1);
    classes->addLayout(typeRow);
    lstClasses = new TCheckListBox(tsStockClasses);
    lstClasses->setObjectName(QStringLiteral("lstClasses"));
    classes->addWidget(lstClasses, 1);
    classes->addWidget(Note(tsStockClasses, QStringLiteral("stock class")));
    pcPages->addTab(tsStockClasses, QStringLiteral("Stock Classes"));

    tsLinks = new QWidget(pcPages);
    auto *links = new QVBoxLayout(tsLinks);
    paRetrieve = new QWidget(tsLinks);
    auto *strip = new QHBoxLayout(paRetrieve);
    strip->setContentsMargins(0, 0, 0, 0);
    cbPeriod = new QComboBox(paRetrieve);
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    strip->addWidget(new QLabel(QStringLiteral("Retrieve Livestock Tallies up to (and Including)"), paRetrieve));
    strip->addWidget(cbPeriod, 1);
    links->addWidget(paRetrieve);
    grdLinks = new QTableWidget(tsLinks);
    grdLinks->setObjectName(QStringLiteral("grdLinks"));
    grdLinks->setColumnCount(5);
    grdLinks->setHorizontalHeaderLabels({QStringLiteral("Livestock\nType"), QStringLiteral("Category"),
                                         QStringLiteral("Sub Category"), QStringLiteral("Mob Code"),
                                         QStringLiteral("Stock Class")});
    grdLinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLinks->verticalHeader()->hide();
    const int charWidth = fontMetrics().averageCharWidth();
    // Widths follow the font: at an average of 6 pixels a character, the first column becomes 7 *
    // 6 + 8 = 50 pixels.
    for (const auto &[col, chars] : QList<std::pair<int, int>>{{0, 7}, {1, 14}, {2, 14}, {3, 14}, {4, 15}})
        grdLinks->setColumnWidth(col, chars * charWidth + 8);
    links->addWidget(grdLinks, 1);
    pcPages->addTab(tsLinks, QStringLiteral("Links"));

    tsPaddocks = new QWidget(pcPages);
    auto *paddocks = new QVBoxLayout(tsPaddocks);
    lstPaddocks = new TCheckListBox(tsPaddocks);
    lstPaddocks->setObjectName(QStringLiteral("lstPaddocks"));
    paddocks->addWidget(lstPaddocks, 1);
    paddocks->addWidget(Note(tsPaddocks, QStringLiteral("paddock")));
    pcPages->addTab(tsPaddocks, QStringLiteral("Paddocks"));
    main->addWidget(pcPages, 1);
    setLayout(main);

    btnStockClasses = new QPushButton(QStringLiteral("Stock Classes"), paKeyButtons());
    btnStockClasses->setObjectName(QStringLiteral("btnStockClasses"));
    btnStockClasses->setToolTip(QStringLiteral("Configure Stock Classes"));
    btnStockClasses->setGeometry(8, 6, 100, 24);
    btHelp()->hide();
    resize(520, 560);

    // Window state at creation: mode 1, no plan, the first type and farm selected.
    Setup.Mode = smEdit;
    Setup.StockClasses = NewPlanStockClasses();
    for (const auto &type : LSPageSupport::FillLivestockTypeList())
        cbLivestockType->addItem(type.Text, type.ID);
    dBLists::FillFarms(cbFarm, 1 | 4);
    if (cbFarm->count() > 0)
        cbFarm->setCurrentIndex(0);
    // The paddocks listed are those of the farm shown.
    Setup.FarmID = cbFarm->currentIndex() < 0 ? 0 : cbFarm->currentData().toInt();
    FillClassChecks();
    FillPaddockChecks();
    tsLinks->setEnabled(true);
    // Links starts hidden to match the unticked cbLink, whose toggled signal shows and hides the
    // page from here on.
    pcPages->setTabVisible(1, false);

    connect(cbLivestockType, &QComboBox::currentIndexChanged, this, [this] { FillClassChecks(); });
    // Ticks go straight into Setup because the list shows one livestock type at a time and is
    // cleared when another is chosen. The row is found by ID, as its position in the list may
    // differ from that in Setup.
    connect(lstClasses, &QListWidget::itemChanged, this, [this](QListWidgetItem *Item) {
        if (FFilling)
            return;
        const int id = Item->data(Qt::UserRole).toInt();
        for (TStockClassRow &c : Setup.StockClasses)
            if (c.StockClassID == id)
                c.Checked = Item->checkState() == Qt::Checked;
    });
    // Another farm means another set of paddocks, so ticks made for the former farm and not yet
    // saved are dropped.
    connect(cbFarm, &QComboBox::currentIndexChanged, this, [this] {
        Setup.FarmID = cbFarm->currentIndex() < 0 ? 0 : cbFarm->currentData().toInt();
        FillPaddockChecks();
    });
    // The clicked signal, unlike toggled, does not fire on setChecked, so PrepareEdit can check a
    // button without the plan's number of periods turning into 12 or 52.
    connect(rbMonths, &QRadioButton::clicked, this, [this] { sePeriods->setValue(12); });
    connect(rbWeeks, &QRadioButton::clicked, this, [this] { sePeriods->setValue(52); });
    connect(cbLink, &QCheckBox::toggled, this, [this](bool On) { pcPages->setTabVisible(1, On); });
    // The grid is rebuilt on each visit, since classes may have been ticked or unticked on the
    // first page meanwhile.
    connect(pcPages, &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index == 1)
            ShowLinksTab();
    });
    connect(cbPeriod, &QComboBox::currentIndexChanged, this,
            [this](int Index) { btOK()->setEnabled(Setup.Mode != smRetrieve || Index >= 0); });
    connect(btnStockClasses, &QPushButton::clicked, this, [this] {
        // An exception must not leave a slot and pass through the Qt event loop, so it is reported
        // here.
        try {
            if (PB_StockClasses::ShowStockClassEditor())
                StockClassesEdited();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPastureBudgetConfig.StockClasses"));
        }
    });
    // Removes the connections from OK to this form made so far, so that a click closes the window
    // only through Accept. The result 1 is what the Show functions compare with.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (Accept())
            done(1);
    });
}

// Ends by building the link grid, so Setup.Mobs and Setup.StockClasses must be loaded first, or
// FillLinkGrid called again as in PrepareNew. A new plan opens all the fields; an edit leaves the
// two feed figures and the class and paddock ticks open; a retrieval hides the top panel and both
// tick pages.
void TfmPastureBudgetConfig::SetWindowMode(int Mode)
{
    Setup.Mode = Mode;
    for (QWidget *w : std::initializer_list<QWidget *>{edName, seYear, cbMonth, sePeriods, rbMonths, rbWeeks, rbBudget,
                                                       rbActual, cbFarm, cbLink})
        w->setEnabled(Mode == smNew);
    for (QLabel *l : paMain->findChildren<QLabel *>())
        if (l->buddy() && l->buddy() != edExisting && l->buddy() != edResidual)
            l->setEnabled(Mode == smNew);
    paRetrieve->setVisible(Mode == smRetrieve);
    pcPages->setTabVisible(0, Mode != smRetrieve);
    pcPages->setTabVisible(2, Mode != smRetrieve);
    btnStockClasses->setVisible(Mode != smRetrieve);
    paMain->setVisible(Mode != smRetrieve);
    paMain->setEnabled(Mode != smRetrieve);
    FillLinkGrid();
}

// Starts from this year, twelve periods to match the preset monthly mode, and the mobs and classes
// offered to a new plan. BudgetID 0 marks a plan not saved yet, which StockClassesEdited also
// tests.
void TfmPastureBudgetConfig::PrepareNew()
{
    SetWindowMode(smNew);
    Setup.BudgetID = 0;
    seYear->setValue(SysUtils::YearOf(SysUtils::ProgramNow()));
    const int seasonBreak = ConfigFiler::GetConfigInteger(3, QStringLiteral("SeasonBreak"), 4);
    // The clamp keeps a stored value outside 1 to 12 from selecting no month: 4 gives index 3, 0
    // gives index 0 and 15 gives index 11.
    cbMonth->setCurrentIndex(std::clamp(seasonBreak, 1, 12) - 1);
    sePeriods->setValue(12);
    Setup.Mobs = NewPlanMobs();
    Setup.StockClasses = NewPlanStockClasses();
    FillClassChecks();
    FillLinkGrid();
    edName->setFocus();
}

// BudgetID must be that of the loaded plan: the general fields come from the loaded budget, while
// mobs, classes and paddocks are read by this ID.
void TfmPastureBudgetConfig::PrepareEdit(int BudgetID)
{
    PB_Config::FillFromBudgetInfo(Setup);
    // Set before the farm is selected, because the farm handler reads the paddocks for this ID.
    Setup.BudgetID = BudgetID;
    edName->setText(Setup.Name);
    seYear->setValue(Setup.Year);
    cbMonth->setCurrentIndex(Setup.Month - 1);
    cbLink->setChecked(Setup.LinkMobs);
    edExisting->SetValue(Setup.ExistingCover.ToDouble());
    edResidual->SetValue(Setup.ResidualCover.ToDouble());
    (Setup.BudgetMode == 1 ? rbWeeks : rbMonths)->setChecked(true);
    (Setup.BudgetType != 0 ? rbActual : rbBudget)->setChecked(true);
    const int farm = cbFarm->findData(Setup.FarmID);
    cbFarm->setCurrentIndex(farm);
    sePeriods->setValue(Setup.Periods);
    Setup.Mobs = PlanMobs(BudgetID);
    Setup.FarmID = farm < 0 ? Setup.FarmID : cbFarm->currentData().toInt();
    // Selecting the farm emits no signal when it is already the current one, so the paddocks are
    // read here in any case.
    FillPaddockChecks();
    Setup.StockClasses = PlanStockClasses(BudgetID);
    FillClassChecks();
    SetWindowMode(smEdit);
    edExisting->setFocus();
}

void TfmPastureBudgetConfig::PrepareRetrieve()
{
    PB_Config::FillFromBudgetInfo(Setup);
    Setup.Mobs = PlanMobs(Setup.BudgetID);
    cbPeriod->clear();
    for (TDateTime d : PB_Globals::PlanPeriods())
        cbPeriod->addItem(PB_Globals::GetPeriodCaption(d), d);
    // A kept index past the plan's last period selects the last one.
    const int kept = ConfigFiler::GetConfigInteger(1, kTallyDateKey, 0);
    // With no periods the upper bound would fall below the lower one, which std::clamp does not
    // allow, hence the separate case of -1. With 12 periods a kept 20 becomes 11.
    cbPeriod->setCurrentIndex(cbPeriod->count() == 0 ? -1 : std::clamp(kept, 0, cbPeriod->count() - 1));
    Setup.StockClasses = PlanStockClasses(Setup.BudgetID);
    SetWindowMode(smRetrieve);
    pcPages->setTabVisible(1, true);
    pcPages->setCurrentIndex(1);
    lblCaption->setText(QStringLiteral("Retrieve Livestock Tallies"));
    // While the periods were being filled in, the mode was still smEdit and the handler left OK
    // enabled; the state for a retrieval is set now.
    btOK()->setEnabled(cbPeriod->currentIndex() >= 0);
    resize(width(), 357);
}

void TfmPastureBudgetConfig::FillClassChecks()
{
    // Changing an item already in the list emits itemChanged. Without the flag the handler would
    // see an item with no check state yet and write unticked into the same row of Setup, so the
    // tick would be lost before setCheckState reads it.
    FFilling = true;
    lstClasses->clear();
    const int type = cbLivestockType->currentIndex() < 0 ? -1 : cbLivestockType->currentData().toInt();
    for (const TStockClassRow &c : Setup.StockClasses) {
        if (c.LivestockType != type)
            continue;
        auto *item = new QListWidgetItem(c.StockClass, lstClasses);
        item->setData(Qt::UserRole, c.StockClassID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.Checked ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
}

// Setup.Paddocks and the list are filled in the same order and ReadControls pairs them by
// position, so the list must not be sorted or filtered. Ticks reach Setup only on OK; another call
// before that discards them.
void TfmPastureBudgetConfig::FillPaddockChecks()
{
    Setup.Paddocks = FarmPaddocks(Setup.FarmID, Setup.BudgetID);
    lstPaddocks->clear();
    for (const TPaddockRow &p : Setup.Paddocks) {
        auto *item = new QListWidgetItem(p.Caption(), lstPaddocks);
        item->setData(Qt::UserRole, p.PdkID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(p.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TfmPastureBudgetConfig::FillLinkGrid()
{
    // Dropping to zero rows first removes the old cells together with their combos, so none of an
    // earlier build remains.
    grdLinks->setRowCount(0);
    grdLinks->setRowCount(static_cast<int>(Setup.Mobs.size()));
    for (int r = 0; r < Setup.Mobs.size(); ++r) {
        const TMobRow &m = Setup.Mobs[r];
        grdLinks->setItem(r, 0, new QTableWidgetItem(TypeText(m.LivestockType)));
        grdLinks->setItem(r, 1, new QTableWidgetItem(m.Category));
        grdLinks->setItem(r, 2, new QTableWidgetItem(m.SubCategory));
        grdLinks->setItem(r, 3, new QTableWidgetItem(m.MobCode));
        // The ticked classes of the row's type; a class not ticked shows nothing.
        auto *combo = new QComboBox(grdLinks);
        combo->setObjectName(QStringLiteral("cbLink%1").arg(r));
        combo->addItem(QString(), 0);
        for (const TStockClassRow &c : Setup.StockClasses)
            if (c.Checked && c.LivestockType == m.LivestockType)
                combo->addItem(c.StockClass, c.StockClassID);
        // A mob whose class is not ticked shows the blank entry, yet Setup.Mobs keeps the stored
        // ID: the signal is connected only afterwards, so this selection writes nothing. Once the
        // class is ticked again, the next build shows it.
        const int at = combo->findData(m.StockClassID);
        combo->setCurrentIndex(at < 0 ? 0 : at);
        combo->setEnabled(Setup.Mode != smEdit);
        // The captured row number indexes Setup.Mobs, so the grid must be built anew whenever that
        // list is replaced, as the Prepare methods do.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, r, combo] { Setup.Mobs[r].StockClassID = combo->currentData().toInt(); });
        grdLinks->setCellWidget(r, 4, combo);
    }
}

void TfmPastureBudgetConfig::ShowLinksTab()
{
    FillLinkGrid();
}

// The merge gets the set for a new plan while nothing is saved, otherwise that of the plan. The
// combos offer the ticked classes by name, so the grid is rebuilt along with the check list.
void TfmPastureBudgetConfig::StockClassesEdited()
{
    MergeStockClasses(Setup.StockClasses,
                      Setup.Mode == smNew || Setup.BudgetID == 0 ? NewPlanStockClasses() : PlanStockClasses(Setup.BudgetID));
    FillClassChecks();
    FillLinkGrid();
}

// Completes Setup before validation. Class ticks and links are absent here because their handlers
// have already stored them. The month list counts from 0, so index 2 is stored as month 3.
void TfmPastureBudgetConfig::ReadControls()
{
    Setup.Name = edName->text();
    Setup.Year = seYear->value();
    Setup.Month = cbMonth->currentIndex() + 1;
    Setup.Periods = sePeriods->value();
    Setup.BudgetMode = rbWeeks->isChecked() ? 1 : 0;
    Setup.BudgetType = rbActual->isChecked() ? 1 : 0;
    Setup.FarmID = cbFarm->currentIndex() < 0 ? 0 : cbFarm->currentData().toInt();
    Setup.LinkMobs = cbLink->isChecked();
    Setup.ExistingCover = TCurrency::FromDouble(edExisting->Value());
    Setup.ResidualCover = TCurrency::FromDouble(edResidual->Value());
    for (int i = 0; i < lstPaddocks->count() && i < Setup.Paddocks.size(); ++i)
        Setup.Paddocks[i].Checked = lstPaddocks->Checked(i);
}

// False keeps the window open: no period chosen, a failed check or an exception, which is reported
// here because the caller is a button's handler.
bool TfmPastureBudgetConfig::Accept()
{
    try {
        if (Setup.Mode == smRetrieve) {
            if (cbPeriod->currentIndex() < 0)
                return false;
            Global::BeginBusyCursor();
            // The position is stored, not the date, so the next retrieval proposes the same
            // position in whichever plan is then loaded.
            ConfigFiler::SetConfigInteger(1, kTallyDateKey, cbPeriod->currentIndex());
            PB_Config::RetrieveTallies(Setup, cbPeriod->currentData().toDouble());
            Global::EndBusyCursor();
            return true;
        }
        ReadControls();
        TFocus focus = fcNone;
        const QString problem = ValidatePlan(Setup, focus);
        if (!problem.isEmpty()) {
            VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), problem, 2, 1);
            QWidget *target = focus == fcName ? static_cast<QWidget *>(edName)
                              : focus == fcFarm ? static_cast<QWidget *>(cbFarm)
                                                : static_cast<QWidget *>(lstPaddocks);
            // The paddock list may lie on a page behind another; its page comes forward so that
            // the focus can be seen.
            if (focus == fcPaddocks)
                pcPages->setCurrentWidget(tsPaddocks);
            target->setFocus();
            return false;
        }
        Global::BeginBusyCursor();
        PB_Config::SavePlan(Setup);
        Global::EndBusyCursor();
        return true;
    } catch (...) {
        // The exception can come from before or after BeginBusyCursor, so the cursor is reset
        // rather than ended once.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPastureBudgetConfig.SavePlan"));
        return false;
    }
}

namespace PB_Config {

// PrepareNew starts from ID 0, so the ID handed back is the one SavePlan left in Setup.
bool ShowPlanSetupNew(int &BudgetID)
{
    TfmPastureBudgetConfig form(QApplication::activeWindow());
    form.PrepareNew();
    const bool saved = KeyForms::ShowModal(&form) == 1;
    BudgetID = saved ? form.Setup.BudgetID : -1;
    return saved;
}

// Loading happens before the window appears and outside the try block of Accept, so an exception
// from PrepareEdit reaches the caller.
bool ShowPlanSetupEdit(int BudgetID)
{
    TfmPastureBudgetConfig form(QApplication::activeWindow());
    form.PrepareEdit(BudgetID);
    return KeyForms::ShowModal(&form) == 1;
}

// Takes no ID, as PrepareRetrieve works from the loaded plan. A plan without periods opens with OK
// disabled and can only be cancelled.
bool ShowRetrieveTallies()
{
    TfmPastureBudgetConfig form(QApplication::activeWindow());
    form.PrepareRetrieve();
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace PB_Config
