/*
 * Shows and maintains the definitions of traits, tasks, weight types, breed values, breed indexes
 * and lifetime traits, one tab each. The constructor builds the widgets, reads the traits and
 * tasks and connects the signals last; the other pages are read when PageChanged reaches them.
 * Typically a Fill method reads the rows and picks one, a Show method displays it, and the
 * handlers for editing and deleting work on the current row and fill again. Traits, tasks and
 * weights carry their ID in the item, while breed values and indexes pair row numbers with
 * FBreedValues and FBreedIndexes.
 */
#include "vek/traits/forms/SetupForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/traits/forms/BreedIndexEditForm.h"
#include "vek/traits/forms/BreedValueEditForm.h"
#include "vek/traits/forms/LifetimePage.h"
#include "vek/traits/forms/LocalTraitsForm.h"
#include "vek/traits/forms/TaskEditForm.h"
#include "vek/traits/forms/TraitEditForm.h"
#include "vek/traits/forms/TraitsSession.h"
#include "vek/traits/forms/WeightEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

using RegisterFormUtils::Guarded;
using VekMessage::taCenter;

namespace {

QPushButton *Button(QWidget *Parent, const char *Caption, const char *Name)
{
    auto *b = new QPushButton(QLatin1String(Caption), Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

QListWidget *Outline(QWidget *Parent, const char *Name)
{
    auto *l = new QListWidget(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

QLineEdit *ReadOnly(QWidget *Parent, const char *Name)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setReadOnly(true);
    return e;
}

// Disabled, so the box displays a stored flag and takes no input; changes go through the edit
// windows.
QCheckBox *Shown(QWidget *Parent, const char *Caption, const char *Name)
{
    auto *c = new QCheckBox(QLatin1String(Caption), Parent);
    c->setObjectName(QLatin1String(Name));
    c->setEnabled(false);
    return c;
}

// Matches by name without regard to case, and the first match wins. An unknown or empty name falls
// back to the first row; an empty list gets no current row. Callers write ::Select, since the Fill
// methods have a parameter of the same name.
void Select(QListWidget *List, const QString &Name)
{
    for (int i = 0; i < List->count(); ++i)
        if (SysUtils::SameText(List->item(i)->text(), Name)) {
            List->setCurrentRow(i);
            return;
        }
    if (List->count() > 0)
        List->setCurrentRow(0);
}

// Serves breed values and breed indexes alike: an index is a TBVObj too, and the cast tells them
// apart for the last line, which is the formula of an index or the import check of a value.
QString BreedDetails(const TBVObj &Def)
{
    const auto *index = dynamic_cast<const TBIObj *>(&Def);
    // Decimal places "#": none shows empty; the range shows whether or not it applies.
    const QString places = Def.DecimalPlaces == 0 ? QString() : QString::number(Def.DecimalPlaces);
    // The range is written with the definition's own decimal places: 0.5 to 12 with one place
    // reads "0.5 to 12.0".
    QStringList lines{
        Def.LongName,
        QStringLiteral("Short Name: ") + Def.ShortName,
        QStringLiteral("Decimal Places: ") + places,
        QStringLiteral("Range: %1 to %2")
            .arg(QString::number(Def.RangeFrom, 'f', Def.DecimalPlaces),
                 QString::number(Def.RangeTo, 'f', Def.DecimalPlaces)),
        QStringLiteral("Sex: ") + Def.Sex,
        QStringLiteral("Breeds:\n") + QStringList(Def.Breeds.keys()).join(u'\n'),
        QStringLiteral("Comment: ") + Def.Comment,
        QStringLiteral("Export Name: ") + Def.ExportName,
        QStringLiteral("Include in current data entry picklist? ") +
            (Def.IsCurrent ? QStringLiteral("Yes") : QStringLiteral("No")),
    };
    if (index)
        lines << QStringLiteral("Calculation: ") + index->FormulaText;
    else
        lines << QStringLiteral("Validate Breed Value On Import? ") +
                     (Def.ValidateOnImport ? QStringLiteral("Yes") : QStringLiteral("No"));
    return lines.join(u'\n');
}

} // namespace

// Nothing is connected to the pages while they are built and filled, so no handler runs on a
// half-built window. The order of the addTab calls fixes the page numbers 0 to 5 that PageChanged,
// setTabVisible and ShowSATraitsSetup use.
TfmSetup::TfmSetup(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmSetup"));
    setWindowTitle(QStringLiteral("Individual Animal Traits, Tasks and Weights"));
    SetHelpContext(40005);
    TraitsSession::TBusy busy;
    const bool enterprise = TraitsSession::Enterprise(), admin = TraitsSession::IARAdmin();

    btnHelp = Button(this, "&Help", "btnHelp");
    btnClose = Button(this, "&Close", "btnClose");
    // The doubled ampersand shows as one; a single one would make the next character a shortcut.
    btnClientTraits = Button(this, "Traits && Weights for Client", "btnClientTraits");
    btnTools = Button(this, "Tools", "btnTools");
    mnuTools = new QMenu(btnTools);
    miMergeTraits = mnuTools->addAction(QStringLiteral("Merge Trait Items..."));
    miMergeTraits->setObjectName(QStringLiteral("miMergeTraits"));
    miMergeWeights = mnuTools->addAction(QStringLiteral("Merge Weight Items..."));
    miMergeWeights->setObjectName(QStringLiteral("miMergeWeights"));
    btnTools->setMenu(mnuTools);
    pgcSetup = new QTabWidget(this);
    pgcSetup->setObjectName(QStringLiteral("pgcSetup"));

    // Traits.
    auto *traits = new QWidget;
    molTraits = Outline(traits, "molTraits");
    cbxSort = new QComboBox(traits);
    cbxSort->setObjectName(QStringLiteral("cbxSort"));
    // FillTraits sorts by type when index 1 is current, so the two entries have to keep their
    // order.
    cbxSort->addItems({QStringLiteral("Name"), QStringLiteral("Trait Type")});
    chkShowAll = new QCheckBox(QStringLiteral("Show All Traits"), traits);
    chkShowAll->setObjectName(QStringLiteral("chkShowAll"));
    pnlTraitTitle = new QLabel(traits);
    pnlTraitTitle->setObjectName(QStringLiteral("pnlTraitTitle"));
    RegisterFormUtils::MakeTitle(pnlTraitTitle);
    lblSystemTrait = new QLabel(QStringLiteral("[System Trait]"), traits);
    lblSystemTrait->setObjectName(QStringLiteral("lblSystemTrait"));
    edtShortName = ReadOnly(traits, "edtShortName");
    edtType = ReadOnly(traits, "edtType");
    edtCreateType = ReadOnly(traits, "edtCreateType");
    edtDecimalPlaces = ReadOnly(traits, "edtDecimalPlaces");
    edtUnit = ReadOnly(traits, "edtUnit");
    edtExportName = ReadOnly(traits, "edtExportName");
    mmComment = new QPlainTextEdit(traits);
    mmComment->setObjectName(QStringLiteral("mmComment"));
    mmComment->setReadOnly(true);
    mmComment->setMaximumHeight(60);
    lblRange = new QLabel(traits);
    lblRange->setObjectName(QStringLiteral("lblRange"));
    lblListItems = new QLabel(QStringLiteral("List Items"), traits);
    lblDecimalPlaces = new QLabel(QStringLiteral("Decimal Places"), traits);
    lblUnit = new QLabel(QStringLiteral("Unit"), traits);
    lbxListItems = Outline(traits, "lbxListItems");
    lbxListItems->setMaximumHeight(80);
    chkLambPlan = Shown(traits, "LambPlan Trait", "chkLambPlan");
    chkBreedPlan = Shown(traits, "BreedPlan Trait", "chkBreedPlan");
    chkCurrent = Shown(traits, "Include in current data entry picklist?", "chkCurrent");
    chkNotDeletable = Shown(traits, "Do not allow this trait to be deleted", "chkNotDeletable");
    chkValidate = Shown(traits, "Validate trait on Import?", "chkValidate");
    btnAddTrait = Button(traits, "&Add... ", "btnAddTrait");
    btnEditTrait = Button(traits, "&Edit...", "btnEditTrait");
    btnDeleteTrait = Button(traits, "&Delete ", "btnDeleteTrait");
    {
        auto *layout = new QHBoxLayout(traits);
        auto *left = new QVBoxLayout;
        auto *sort = new QHBoxLayout;
        sort->addWidget(new QLabel(QStringLiteral("Sort by"), traits));
        sort->addWidget(cbxSort, 1);
        left->addLayout(sort);
        left->addWidget(molTraits, 1);
        left->addWidget(chkShowAll);
        layout->addLayout(left, 2);
        auto *right = new QVBoxLayout;
        auto *title = new QHBoxLayout;
        title->addWidget(pnlTraitTitle, 1);
        title->addWidget(lblSystemTrait);
        right->addLayout(title);
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("Short Name"), edtShortName);
        form->addRow(QStringLiteral("Trait Type"), edtType);
        form->addRow(QStringLiteral("Create Type"), edtCreateType);
        form->addRow(QStringLiteral("Comment"), mmComment);
        form->addRow(QStringLiteral("Range"), lblRange);
        form->addRow(lblListItems, lbxListItems);
        form->addRow(lblDecimalPlaces, edtDecimalPlaces);
        form->addRow(lblUnit, edtUnit);
        form->addRow(QStringLiteral("Export Name"), edtExportName);
        right->addLayout(form);
        for (QCheckBox *c : {chkLambPlan, chkBreedPlan, chkCurrent, chkNotDeletable, chkValidate})
            right->addWidget(c);
        right->addStretch();
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        for (QPushButton *b : {btnAddTrait, btnEditTrait, btnDeleteTrait})
            buttons->addWidget(b);
        right->addLayout(buttons);
        layout->addLayout(right, 3);
    }
    // The page was made without a parent; addTab hands it to the tab widget, which then owns it.
    pgcSetup->addTab(traits, QStringLiteral("T&rait Items"));

    // Tasks.
    auto *tasks = new QWidget;
    molTasks = Outline(tasks, "molTasks");
    pnlTaskTitle = new QLabel(tasks);
    pnlTaskTitle->setObjectName(QStringLiteral("pnlTaskTitle"));
    RegisterFormUtils::MakeTitle(pnlTaskTitle);
    mmTaskComment = new QPlainTextEdit(tasks);
    mmTaskComment->setObjectName(QStringLiteral("mmTaskComment"));
    mmTaskComment->setReadOnly(true);
    mmTaskComment->setMaximumHeight(60);
    grdTaskTraits = new QTableWidget(0, 2, tasks);
    grdTaskTraits->setObjectName(QStringLiteral("grdTaskTraits"));
    grdTaskTraits->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    grdTaskTraits->verticalHeader()->hide();
    grdTaskTraits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTaskTraits->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    btnAddTask = Button(tasks, "&Add... ", "btnAddTask");
    btnEditTask = Button(tasks, "&Edit...", "btnEditTask");
    btnDeleteTask = Button(tasks, "&Delete ", "btnDeleteTask");
    {
        auto *layout = new QHBoxLayout(tasks);
        layout->addWidget(molTasks, 2);
        auto *right = new QVBoxLayout;
        right->addWidget(pnlTaskTitle);
        right->addWidget(new QLabel(QStringLiteral("Comment"), tasks));
        right->addWidget(mmTaskComment);
        right->addWidget(new QLabel(QStringLiteral("Traits in Task"), tasks));
        right->addWidget(grdTaskTraits, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        for (QPushButton *b : {btnAddTask, btnEditTask, btnDeleteTask})
            buttons->addWidget(b);
        right->addLayout(buttons);
        layout->addLayout(right, 3);
    }
    pgcSetup->addTab(tasks, QStringLiteral("Tas&k Items"));

    // Weight types.
    auto *weights = new QWidget;
    // The five headings match the order of the cells in FillWeights, and column 0 also carries the
    // weight's ID.
    grdWeights = new QTableWidget(0, 5, weights);
    grdWeights->setObjectName(QStringLiteral("grdWeights"));
    grdWeights->setHorizontalHeaderLabels({QStringLiteral("Weight Name"), QStringLiteral("Short Name"),
                                           QStringLiteral("Livestock Type"), QStringLiteral("Start Age"),
                                           QStringLiteral("End Age")});
    grdWeights->verticalHeader()->hide();
    grdWeights->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so the current row says which weight type an edit or a deletion
    // means.
    grdWeights->setSelectionMode(QAbstractItemView::SingleSelection);
    grdWeights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int column = 0;
    for (const int width : {197, 75, 110, 70, 70})
        grdWeights->setColumnWidth(column++, width);
    btnAddWeight = Button(weights, "&Add... ", "btnAddWeight");
    btnEditWeight = Button(weights, "&Edit...", "btnEditWeight");
    btnDeleteWeight = Button(weights, "&Delete ", "btnDeleteWeight");
    {
        auto *layout = new QVBoxLayout(weights);
        layout->addWidget(grdWeights, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        for (QPushButton *b : {btnAddWeight, btnEditWeight, btnDeleteWeight})
            buttons->addWidget(b);
        layout->addLayout(buttons);
    }
    pgcSetup->addTab(weights, QStringLiteral("&Weight Items"));

    // Breed values and indexes: listed, shown and deleted here.
    const auto breedPage = [this](QListWidget *&List, QLabel *&Details, QPushButton *&Delete, const char *ListName,
                                  const char *DeleteName) {
        // The list, label and delete button come in as references to members, so each call sets
        // the fields of its own page.
        auto *page = new QWidget;
        List = Outline(page, ListName);
        Details = new QLabel(page);
        Details->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        Details->setWordWrap(true);
        Delete = Button(page, "&Delete ", DeleteName);
        auto *layout = new QHBoxLayout(page);
        layout->addWidget(List, 2);
        auto *right = new QVBoxLayout;
        right->addWidget(Details, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        // List refers to the member just assigned, so this is true in the call that passed
        // molBreedValues and false in the one for the indexes. It decides the object names and
        // which members receive the Add and Edit buttons.
        const bool values = List == molBreedValues;
        QPushButton *add = Button(page, "&Add... ", values ? "btnAddBreedValue" : "btnAddBreedIndex");
        QPushButton *edit = Button(page, "&Edit...", values ? "btnEditBreedValue" : "btnEditBreedIndex");
        buttons->addWidget(add);
        buttons->addWidget(edit);
        (values ? btnAddBreedValue : btnAddBreedIndex) = add;
        (values ? btnEditBreedValue : btnEditBreedIndex) = edit;
        buttons->addWidget(Delete);
        right->addLayout(buttons);
        layout->addLayout(right, 3);
        return page;
    };
    pgcSetup->addTab(breedPage(molBreedValues, lblBreedValue, btnDeleteBreedValue, "molBreedValues",
                               "btnDeleteBreedValue"),
                     QStringLiteral("Breeding &Values"));
    pgcSetup->addTab(breedPage(molBreedIndexes, lblBreedIndex, btnDeleteBreedIndex, "molBreedIndexes",
                               "btnDeleteBreedIndex"),
                     QStringLiteral("Breeding &Indexes"));
    pgLifetime = new TLifetimePage;
    pgcSetup->addTab(pgLifetime, QStringLiteral("&Lifetime Traits"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(btnClientTraits);
    top->addWidget(btnTools);
    top->addStretch();
    top->addWidget(btnHelp);
    top->addWidget(btnClose);
    layout->addLayout(top);
    layout->addWidget(pgcSetup, 1);
    resize(760, 540);

    // The edition and the right decide what is offered.
    FShowAllAtOpening = ConfigFiler::GetConfigBoolean(2, QStringLiteral("SA_ShowAllTraits"), false);
    // The box is set before its signal is connected, so this fills nothing yet. In an enterprise
    // edition a user without the administrator right can look at breed values and indexes but gets
    // their buttons disabled, and sees neither the tools nor the lifetime page.
    if (enterprise) {
        chkShowAll->setChecked(FShowAllAtOpening);
        btnDeleteBreedValue->setEnabled(admin);
        for (QPushButton *b : {btnAddBreedValue, btnEditBreedValue, btnAddBreedIndex, btnEditBreedIndex})
            b->setEnabled(admin);
        btnDeleteBreedIndex->setEnabled(admin);
        btnTools->setVisible(admin);
        // Hidden rather than removed, so the page numbers stay the same and ShowSATraitsSetup can
        // test for it.
        pgcSetup->setTabVisible(5, admin);
    } else {
        chkShowAll->hide();
        btnClientTraits->hide();
        btnClientTraits->setEnabled(false);
        btnTools->hide();
    }
    chkLambPlan->setVisible(TraitsSession::LambPlan());
    chkBreedPlan->setVisible(TraitsSession::BreedPlan());
    // Has to be read before FillTraits, which passes it to the outline filter.
    FHidden = TraitsSession::HiddenNames();
    // The grids take the outlines' colours.
    grdTaskTraits->setPalette(molTasks->palette());
    grdWeights->setPalette(molTasks->palette());

    // There is no earlier selection to return to, so the empty name leads to the first row.
    FillTraits(QString());
    FillTasks(QString());
    FCreating = false;
    // Tells the first PageChanged call that traits and tasks have just been read.
    FFresh = true;

    connect(pgcSetup, &QTabWidget::currentChanged, this,
            [this] { Guarded("TfmSetup.pgcSetupChange()", [this] { PageChanged(); }); });
    // Reacts to the current row, not to the mouse, so the arrow keys show a trait as well.
    connect(molTraits, &QListWidget::currentRowChanged, this,
            [this] { Guarded("TfmSetup.molTraitsClick()", [this] { ShowTrait(); }); });
    connect(cbxSort, &QComboBox::currentIndexChanged, this, [this] {
        Guarded("TfmSetup.cbxSortChange()", [this] {
            // The current trait is kept across the new order by its name; an empty outline has
            // nothing to sort.
            if (molTraits->count() > 0)
                FillTraits(molTraits->currentItem() ? molTraits->currentItem()->text() : QString());
        });
    });
    connect(chkShowAll, &QCheckBox::toggled, this, [this] {
        if (!FCreating)
            Guarded("TfmSetup.chkShowAllClick()", [this] {
                FillTraits(molTraits->currentItem() ? molTraits->currentItem()->text() : QString());
            });
    });
    connect(btnAddTrait, &QPushButton::clicked, this, [this] { Guarded("TfmSetup.btnAddTraitClick()", [this] { AddTrait(); }); });
    connect(btnEditTrait, &QPushButton::clicked, this, [this] { Guarded("TfmSetup.btnEditTraitClick()", [this] { EditTrait(); }); });
    connect(molTraits, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded("TfmSetup.molTraitsDblClick()", [this] { EditTrait(); }); });
    connect(btnDeleteTrait, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnDeleteTraitClick()", [this] { DeleteTrait(); }); });
    connect(molTasks, &QListWidget::currentRowChanged, this,
            [this] { Guarded("TfmSetup.molTasksClick()", [this] { ShowTask(); }); });
    connect(btnAddTask, &QPushButton::clicked, this, [this] { Guarded("TfmSetup.btnAddTaskClick()", [this] { AddTask(); }); });
    connect(btnEditTask, &QPushButton::clicked, this, [this] { Guarded("TfmSetup.btnEditTaskClick()", [this] { EditTask(); }); });
    connect(molTasks, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded("TfmSetup.molTasksDblClick()", [this] { EditTask(); }); });
    connect(btnDeleteTask, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnDeleteTaskClick()", [this] { DeleteTask(); }); });
    connect(btnAddWeight, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnAddWeightClick()", [this] { AddWeight(); }); });
    connect(btnEditWeight, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnEditWeightClick()", [this] { EditWeight(); }); });
    connect(grdWeights, &QTableWidget::cellDoubleClicked, this,
            [this] { Guarded("TfmSetup.grdWeightsDblClick()", [this] { EditWeight(); }); });
    connect(btnDeleteWeight, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnDeleteWeightClick()", [this] { DeleteWeight(); }); });
    connect(molBreedValues, &QListWidget::currentRowChanged, this, [this] { ShowBreedValue(); });
    connect(molBreedIndexes, &QListWidget::currentRowChanged, this, [this] { ShowBreedIndex(); });
    connect(btnAddBreedValue, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnAddBVClick()", [this] { AddBreedValue(); }); });
    connect(btnEditBreedValue, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnEditBVClick()", [this] { EditBreedValue(); }); });
    connect(btnAddBreedIndex, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnAddBIClick()", [this] { AddBreedIndex(); }); });
    connect(btnEditBreedIndex, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnEditBIClick()", [this] { EditBreedIndex(); }); });
    connect(molBreedIndexes, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded("TfmSetup.molBreedIndexesDblClick()", [this] { EditBreedIndex(); }); });
    connect(molBreedValues, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded("TfmSetup.molBreedValuesDblClick()", [this] { EditBreedValue(); }); });
    connect(btnDeleteBreedValue, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnDeleteBVClick()", [this] { DeleteBreedValue(); }); });
    connect(btnDeleteBreedIndex, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnDeleteBIClick()", [this] { DeleteBreedIndex(); }); });
    connect(btnClientTraits, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnClientTraitsClick()", [this] { ClientTraits(); }); });
    connect(miMergeTraits, &QAction::triggered, this, [] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Merge Trait Items"), ScafoldCommands::Screen<"ShowMergeItems">(),
                                       {QStringLiteral("Individual Animal Traits")}, QStringLiteral("TfmSetup.miMergeTraitsClick()"));
    });
    connect(miMergeWeights, &QAction::triggered, this, [] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Merge Weight Items"), ScafoldCommands::Screen<"ShowMergeItems">(),
                                       {QStringLiteral("Individual Animal Weights")}, QStringLiteral("TfmSetup.miMergeWeightsClick()"));
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(40005); });
}

TfmSetup::~TfmSetup()
{
    // Written when it changed (each write is a database write).
    if (chkShowAll->isChecked() != FShowAllAtOpening)
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("SA_ShowAllTraits"), chkShowAll->isChecked());
}

// 0 stands for no current trait, and the callers rely on that. The ID sits in the item, so it
// stays right under both sort orders.
int TfmSetup::CurrentTraitID() const
{
    return molTraits->currentItem() ? molTraits->currentItem()->data(Qt::UserRole).toInt() : 0;
}

int TfmSetup::CurrentTaskID() const
{
    return molTasks->currentItem() ? molTasks->currentItem()->data(Qt::UserRole).toInt() : 0;
}

int TfmSetup::CurrentWeightID() const
{
    // The ID is stored on the cell of column 0 alone, so it is read from there whichever cell is
    // current. Before the grid is first filled the row is -1 and the answer 0.
    const int row = grdWeights->currentRow();
    return row >= 0 && grdWeights->item(row, 0) ? grdWeights->item(row, 0)->data(Qt::UserRole).toInt() : 0;
}

// Runs at each change of page, and directly from ShowSATraitsSetup for the first page. The fresh
// flag is used up by the first call, whatever page it is for: opening on page 2 spends it, so a
// later change to page 0 reads the traits again.
void TfmSetup::PageChanged()
{
    // The outlines the window's creation has just filled need no second reading.
    const bool fresh = std::exchange(FFresh, false);
    // The numbers follow the addTab order. Traits, tasks and weights are read again on later
    // visits and keep their row by name, while breed values, indexes and lifetime traits are kept
    // once read.
    switch (pgcSetup->currentIndex()) {
    case 0:
        if (!fresh)
            FillTraits(molTraits->currentItem() ? molTraits->currentItem()->text() : QString());
        break;
    case 1:
        if (!fresh)
            FillTasks(molTasks->currentItem() ? molTasks->currentItem()->text() : QString());
        break;
    case 2:
        // Without a current weight the name is empty and FillWeights takes the first row; with one
        // the cell exists, since CurrentWeightID has checked it.
        FillWeights(CurrentWeightID() ? grdWeights->item(grdWeights->currentRow(), 0)->text() : QString());
        break;
    case 3:
        // An empty outline is the sign that nothing has been read, so an empty table is queried
        // again at each visit. The 0 asks for no particular entry.
        if (molBreedValues->count() == 0)
            FillBreedValues(0);
        break;
    case 4:
        if (molBreedIndexes->count() == 0)
            FillBreedIndexes(0);
        break;
    case 5:
        if (!pgLifetime->Loaded())
            pgLifetime->Load();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Traits

void TfmSetup::FillTraits(const QString &Select)
{
    TraitDefs::TTraitOutline filter;
    filter.Services = TraitsSession::Services();
    filter.ByType = cbxSort->currentIndex() == 1;
    // In an enterprise edition the outline is cut down to the client's traits until the box is
    // ticked; other editions get false here.
    filter.ClientOnly = TraitsSession::Enterprise() && !chkShowAll->isChecked();
    filter.ClientID = TraitsSession::ClientID();
    filter.HiddenNames = FHidden;
    {
        // Clearing and filling move the current row, and each move would load a trait through
        // ShowTrait. The block ends with these braces, and one call below shows the final choice.
        const QSignalBlocker block(molTraits);
        molTraits->clear();
        for (const auto &[id, name] : TraitDefs::TraitOutline(filter))
            (new QListWidgetItem(name, molTraits))->setData(Qt::UserRole, id);
        ::Select(molTraits, Select);
    }
    ShowTrait();
}

void TfmSetup::ShowTrait()
{
    // The trait is loaded anew for each display, so the panel also shows what an edit has just
    // changed. No current row, or a trait that cannot be loaded, leaves shown false and the fields
    // blank.
    TraitDefs::TTraitDef t;
    const int id = CurrentTraitID();
    const bool shown = id != 0 && TraitDefs::LoadTrait(id, t);
    if (!shown) {
        // Drops whatever a failed load left in t. With the type cleared the numeric and list tests
        // below are false, so the range and the list items disappear too.
        t = TraitDefs::TTraitDef{};
        t.TraitType.clear();
        t.CreateType.clear();
        t.IsCurrent = t.IsNotDeletable = false;
    }
    pnlTraitTitle->setText(t.LongName);
    edtShortName->setText(t.ShortName);
    edtType->setText(TraitObjects::TraitTypeText(t.TraitType));
    edtCreateType->setText(!shown ? QString()
                           : t.CreateType == QLatin1String("S") ? QStringLiteral("Single")
                                                                : QStringLiteral("Multiple"));
    mmComment->setPlainText(t.Comment);
    // Depends on shown, as the number of an empty definition would read like a real value.
    edtDecimalPlaces->setText(shown ? QString::number(t.DecimalPlaces) : QString());
    edtUnit->setText(t.Unit);
    edtExportName->setText(t.ExportName);
    chkLambPlan->setChecked(t.IsLambPlan);
    chkBreedPlan->setChecked(t.IsBreedPlan);
    chkCurrent->setChecked(t.IsCurrent);
    chkNotDeletable->setChecked(t.IsNotDeletable);
    chkValidate->setChecked(t.ValidateOnImport);
    lblSystemTrait->setVisible(shown && TraitsSession::Enterprise() &&
                               TraitObjects::IsReservedTrait(t.LongName, t.ShortName));
    const bool numeric = t.TraitType == QLatin1String("N");
    // Written for a numeric trait whose range applies: 10 to 45.5 with one decimal place gives
    // "10.0 to 45.5". Breed values differ, as their details show the range in either case.
    lblRange->setText(shown && numeric && t.ApplyRange ? QStringLiteral("%1 to %2")
                                                             .arg(QString::number(t.RangeFrom, 'f', t.DecimalPlaces),
                                                                  QString::number(t.RangeTo, 'f', t.DecimalPlaces))
                                                       : QString());
    lblRange->setEnabled(numeric);
    lblDecimalPlaces->setEnabled(numeric);
    // A trait of another type keeps its unit label active if a unit is stored.
    lblUnit->setEnabled(numeric || !t.Unit.isEmpty());
    const bool list = t.TraitType == QLatin1String("L");
    // Emptied for each trait, so the former one's items do not remain when the new one is no list.
    lbxListItems->clear();
    if (list)
        lbxListItems->addItems(TraitDefs::SplitListItems(t.ListItem));
    lblListItems->setVisible(list);
    lbxListItems->setVisible(list);
    btnEditTrait->setEnabled(shown);
    // BreedPlan and LambPlan traits cannot be deleted from here. A trait flagged as not deletable
    // keeps the button, as DeleteTrait then explains how to lift the flag.
    btnDeleteTrait->setEnabled(shown && !t.IsBreedPlan && !t.IsLambPlan);
}

void TfmSetup::AddTrait()
{
    QString name = molTraits->currentItem() ? molTraits->currentItem()->text() : QString();
    // The name goes in as the current trait and chooses the row afterwards, so if the edit window
    // leaves it alone the same trait is selected again. The outline is read again in both cases.
    TraitEditForm::AddTraitItem(name);
    FillTraits(name);
    molTraits->setFocus();
}

void TfmSetup::EditTrait()
{
    const int id = CurrentTraitID();
    // Also reached by a double click, which the button's state does not hold back.
    if (!btnEditTrait->isEnabled() || id == 0)
        return;
    QString name;
    // The refill finds the trait by the name handed back, because a new name may have moved it in
    // the order.
    if (TraitEditForm::EditTraitItem(id, name))
        FillTraits(name);
}

void TfmSetup::DeleteTrait()
{
    TraitDefs::TTraitDef t;
    // Loaded anew, so the flag and the name in the question are the stored ones. A trait that
    // cannot be loaded ends the attempt without a message.
    if (molTraits->count() == 0 || !TraitDefs::LoadTrait(CurrentTraitID(), t))
        return;
    if (t.IsNotDeletable) {
        VekMessage::ShowMessageBox(QStringLiteral("Delete Trait Item"), QStringLiteral("Error"),
                                   QStringLiteral("You cannot delete a non-deletable trait.\r\n(To delete this trait, "
                                                  "go to Edit and set this trait to allow delete.)"),
                                   1, taCenter);
        return;
    }
    // The deletion goes on with the answer 6 alone; each other result returns with nothing
    // changed.
    if (VekMessage::AskYesNoCancelNoDefault(
            QStringLiteral("Delete Trait Item"), QStringLiteral("Confirmation"),
            QStringLiteral("You are about to delete \"%1\" from Trait Item list\r\n\r\nALL RECORDS IN ALL FILES FOR "
                           "THIS TRAIT ONCE DELETED, WILL BE LOST FOREVER!\r\n(E.G. ALL ANIMAL TRAIT RECORDS, ALL "
                           "FORMULAE WITH THIS TRAIT)\r\n\r\nDo you want to proceed?")
                .arg(t.LongName),
            4, taCenter) != 6)
        return;
    // The outline keeps the deleted trait's row until the refill, so its neighbours can still be
    // read. Of A, B and C, deleting B selects C, deleting C selects B, and deleting a sole entry
    // gives an empty name.
    const int row = molTraits->currentRow();
    TraitDefs::DeleteTrait(t.TraitID);
    const QString next = row + 1 < molTraits->count() ? molTraits->item(row + 1)->text()
                         : row > 0                    ? molTraits->item(row - 1)->text()
                                                      : QString();
    FillTraits(next);
}

// ---------------------------------------------------------------------------------------------------------------
// Tasks

void TfmSetup::FillTasks(const QString &Select)
{
    {
        // Blocked as in FillTraits: one ShowTask call at the end instead of one for each move of
        // the current row.
        const QSignalBlocker block(molTasks);
        molTasks->clear();
        for (const TraitDefs::TTaskRow &task : TraitDefs::TaskRows()) {
            auto *item = new QListWidgetItem(task.TaskName, molTasks);
            item->setData(Qt::UserRole, task.TaskID);
        }
        ::Select(molTasks, Select);
    }
    ShowTask();
}

void TfmSetup::ShowTask()
{
    // With no task the name and comment stay empty, the grid is filled for the ID 0, and Edit and
    // Delete are off.
    const int id = CurrentTaskID();
    QString name, comment;
    if (id != 0)
        TraitDefs::LoadTask(id, name, comment);
    // Plain text: an ampersand of the name shows as it is.
    pnlTaskTitle->setTextFormat(Qt::PlainText);
    pnlTaskTitle->setText(name);
    mmTaskComment->setPlainText(comment);
    TaskEditForm::FillTaskTraitsGrid(grdTaskTraits, id);
    btnEditTask->setEnabled(id != 0);
    btnDeleteTask->setEnabled(id != 0);
}

void TfmSetup::AddTask()
{
    QString name;
    // Unlike AddTrait, this leaves the outline as it is when the edit window answers false.
    if (TaskEditForm::AddTaskItem(name))
        FillTasks(name);
}

void TfmSetup::EditTask()
{
    const int id = CurrentTaskID();
    if (id == 0)
        return;
    QString name;
    if (TaskEditForm::EditTaskItem(id, name))
        FillTasks(name);
}

void TfmSetup::DeleteTask()
{
    // The question below uses currentItem without a test: an ID other than 0 proves that there is
    // one.
    const int id = CurrentTaskID();
    if (id == 0)
        return;
    if (VekMessage::AskYesNoCancelNoDefault(
            QStringLiteral("Delete Task Item"), QStringLiteral("Confirmation"),
            QStringLiteral("Are you sure you want to delete \"%1\" from the task list?").arg(molTasks->currentItem()->text()),
            4, taCenter) != 6)
        return;
    TraitDefs::DeleteTask(id);
    // The empty name moves the selection to the first task, not to a neighbour as with traits.
    FillTasks(QString());
}

// ---------------------------------------------------------------------------------------------------------------
// Weight types

void TfmSetup::FillWeights(const QString &Select)
{
    // Rewrites the grid in place: setRowCount drops surplus rows, and setItem replaces and deletes
    // the items already there. Row 0 is chosen unless a name matches, and -1 stands for an empty
    // grid, where nothing can be selected.
    const QList<TraitDefs::TWeightRow> rows = TraitDefs::WeightRows(TraitsSession::Services());
    grdWeights->setRowCount(int(rows.size()));
    int chosen = rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TraitDefs::TWeightRow &w = rows[i];
        const QStringList cells{w.WeightName, w.WeightShortName, w.LivestockType, QString::number(w.StartAge),
                                QString::number(w.EndAge)};
        for (int c = 0; c < cells.size(); ++c)
            grdWeights->setItem(i, c, new QTableWidgetItem(cells[c]));
        grdWeights->item(i, 0)->setData(Qt::UserRole, w.WeightID);
        // The search goes on after a match, so of two equal names the later row is chosen. The
        // test for empty keeps a weight without a name from matching a call that asks for none.
        if (!Select.isEmpty() && SysUtils::SameText(w.WeightName, Select))
            chosen = i;
    }
    if (chosen >= 0) {
        // Makes the row current as well as selected, and the current row is what CurrentWeightID
        // reads.
        grdWeights->selectRow(chosen);
        grdWeights->scrollToItem(grdWeights->item(chosen, 0));
    }
    btnEditWeight->setEnabled(!rows.isEmpty());
    btnDeleteWeight->setEnabled(!rows.isEmpty());
}

void TfmSetup::AddWeight()
{
    QString name;
    if (WeightEditForm::AddWeightItem(name))
        FillWeights(name);
}

void TfmSetup::EditWeight()
{
    // A double click comes here past the button, so an absent weight has to be caught again.
    const int id = CurrentWeightID();
    if (id == 0)
        return;
    QString name;
    if (WeightEditForm::EditWeightItem(id, name))
        FillWeights(name);
}

void TfmSetup::DeleteWeight()
{
    const int id = CurrentWeightID();
    if (id == 0)
        return;
    // The name in the question comes from column 0 of the current row, which exists since the ID
    // was read from it.
    if (VekMessage::AskYesNoCancelNoDefault(
            QStringLiteral("Delete Weight Item"), QStringLiteral("Confirmation"),
            QStringLiteral("All weight records of weight type \"%1\" will be deleted\r\rAre you sure you want to "
                           "delete it from the weight list?")
                .arg(grdWeights->item(grdWeights->currentRow(), 0)->text()),
            4, taCenter) != 6)
        return;
    // Begins after the question, so it spans the deletion and the refill and not the time the user
    // takes to answer.
    TraitsSession::TBusy busy;
    TraitDefs::DeleteWeight(id);
    FillWeights(QString());
}

// ---------------------------------------------------------------------------------------------------------------
// Breed values and indexes

void TfmSetup::FillBreedValues(int Select)
{
    // Objects and rows are replaced together, and row n stands for FBreedValues[n], so the outline
    // must not be sorted on its own. References to the former objects must not be used from here
    // on.
    FBreedValues = TraitDefs::LoadBreedValues();
    const QSignalBlocker block(molBreedValues);
    molBreedValues->clear();
    // Entries are matched by ID, which does not depend on the name. A Select that matches no entry
    // leaves the first row, and an empty vector gives -1, which means no current row.
    int chosen = FBreedValues.empty() ? -1 : 0;
    for (int i = 0; i < int(FBreedValues.size()); ++i) {
        molBreedValues->addItem(FBreedValues[i]->LongName);
        if (FBreedValues[i]->BreedValueID == Select)
            chosen = i;
    }
    // Still blocked, hence the direct ShowBreedValue call; it also blanks the details when no row
    // is left.
    molBreedValues->setCurrentRow(chosen);
    ShowBreedValue();
}

void TfmSetup::ShowBreedValue()
{
    // Works from the objects in memory, without a query. A row of -1 gives an empty text.
    const int row = molBreedValues->currentRow();
    lblBreedValue->setText(row >= 0 && row < int(FBreedValues.size()) ? BreedDetails(*FBreedValues[row]) : QString());
}

void TfmSetup::AddBreedValue()
{
    int id = -1;
    // The ID handed back, not a name, chooses the row after the refill.
    if (BreedValueEditForm::AddBreedValue(id))
        FillBreedValues(id);
}

void TfmSetup::EditBreedValue()
{
    const int row = molBreedValues->currentRow();
    if (row < 0 || row >= int(FBreedValues.size()))
        return;
    // Copied first, since the refill replaces the object it comes from.
    const int id = FBreedValues[row]->BreedValueID;
    if (BreedValueEditForm::EditBreedValue(*FBreedValues[row]))
        FillBreedValues(id);
}

void TfmSetup::DeleteBreedValue()
{
    const int row = molBreedValues->currentRow();
    if (row < 0 || row >= int(FBreedValues.size()))
        return;
    // Refers to an object of FBreedValues, so it must not be used after the refill at the end.
    const TBVObj &b = *FBreedValues[row];
    if (b.IsNotDeletable) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("You cannot delete this breed value.\r\n(To delete this breed value, "
                                                  "go to Edit and set this breed value to allow delete.)"),
                                   1, taCenter);
        return;
    }
    // A breed value that indexes use is refused and those indexes are named, so no index is left
    // referring to a deleted value. Both refusals come before the question, so the user is not
    // asked to confirm what cannot happen.
    const QStringList indexes = TraitObjects::GetBreedIndexesUsingValue(b.BreedValueID);
    if (!indexes.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("Cannot delete this breed value as its used in the following breed "
                                                  "indexes:\r\r") +
                                       indexes.join(QStringLiteral("\r")),
                                   1, taCenter);
        return;
    }
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirm"),
                                            QStringLiteral("Do you want to delete breed value \"%1\"?").arg(b.LongName),
                                            4, taCenter) != 6)
        return;
    TraitDefs::DeleteBreedValue(b.BreedValueID);
    FillBreedValues(0);
}

void TfmSetup::AddBreedIndex()
{
    int id = -1;
    if (BreedIndexEditForm::AddBreedIndex(id))
        FillBreedIndexes(id);
}

void TfmSetup::EditBreedIndex()
{
    const int row = molBreedIndexes->currentRow();
    if (row < 0 || row >= int(FBreedIndexes.size()))
        return;
    // An index keeps its own ID in BreedValueID, the field it shares with breed values.
    const int id = FBreedIndexes[row]->BreedValueID;
    if (BreedIndexEditForm::EditBreedIndex(*FBreedIndexes[row]))
        FillBreedIndexes(id);
}

void TfmSetup::FillBreedIndexes(int Select)
{
    // Follows FillBreedValues step by step, with row n standing for FBreedIndexes[n].
    FBreedIndexes = TraitDefs::LoadBreedIndexes();
    const QSignalBlocker block(molBreedIndexes);
    molBreedIndexes->clear();
    int chosen = FBreedIndexes.empty() ? -1 : 0;
    for (int i = 0; i < int(FBreedIndexes.size()); ++i) {
        molBreedIndexes->addItem(FBreedIndexes[i]->LongName);
        if (FBreedIndexes[i]->BreedValueID == Select)
            chosen = i;
    }
    molBreedIndexes->setCurrentRow(chosen);
    ShowBreedIndex();
}

void TfmSetup::ShowBreedIndex()
{
    const int row = molBreedIndexes->currentRow();
    lblBreedIndex->setText(row >= 0 && row < int(FBreedIndexes.size()) ? BreedDetails(*FBreedIndexes[row]) : QString());
}

void TfmSetup::DeleteBreedIndex()
{
    const int row = molBreedIndexes->currentRow();
    if (!TraitsSession::IARAdmin() || row < 0 || row >= int(FBreedIndexes.size()))
        return;
    // Ends with the refill, as in DeleteBreedValue. After the flag the question follows directly,
    // with no test for use elsewhere.
    const TBVObj &b = *FBreedIndexes[row];
    if (b.IsNotDeletable) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("You cannot delete this breed index.\r\n(To delete this breed index, "
                                                  "go to Edit and set this breed index to allow delete.)"),
                                   1, taCenter);
        return;
    }
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirm"),
                                            QStringLiteral("Do you want to delete breed index \"%1\"?").arg(b.LongName),
                                            4, taCenter) != 6)
        return;
    TraitDefs::DeleteBreedIndex(b.BreedValueID);
    FillBreedIndexes(0);
}

void TfmSetup::ClientTraits()
{
    // Both lists are read again whatever the outcome of the selection window. The trait keeps its
    // place by name, while the weight grid goes back to its first row.
    LocalTraitsForm::SelectClientTraits(FHidden);
    FillTraits(molTraits->currentItem() ? molTraits->currentItem()->text() : QString());
    FillWeights(QString());
}

namespace SetupForm {

// For a visible page other than 0, setCurrentIndex emits currentChanged, and PageChanged prepares
// the page: 2 fills the weights. Page 0 is current from the start and would emit nothing, so
// PageChanged is called directly. A number out of range or a hidden page, such as 5 without the
// right in an enterprise edition, opens on page 0 as well.
void ShowSATraitsSetup(int Page)
{
    // Lives on the stack for the whole modal call: its constructor reads the traits and tasks, and
    // its destructor stores a changed show-all setting.
    TfmSetup form;
    // Another page is prepared by the page change itself.
    if (Page > 0 && Page < form.pgcSetup->count() && form.pgcSetup->isTabVisible(Page))
        form.pgcSetup->setCurrentIndex(Page);
    else
        form.PageChanged();
    KeyForms::ShowModal(&form);
}

} // namespace SetupForm
