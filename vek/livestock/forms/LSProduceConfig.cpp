/*
 * Shows five small lists of livestock records in a tabbed modal form and runs add, edit and delete
 * on them. A page number is the key to everything: it picks the SQL text, query, data source,
 * grid, buttons and tab of one list. Clicks become command tags that a single dispatcher handles,
 * and after a change the list is closed, opened again and its columns set up afresh. The form must
 * be constructed, then prepared, then shown, and its closing step run last, because that step
 * tells the rest of the program that the lists changed. The right to edit is worked out once
 * during construction and every command obeys it.
 */
#include "vek/livestock/forms/LSProduceConfig.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSProduceDialogs.h"
#include "vek/livestock/forms/LSSetupModes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed by TPage, so the order must follow that enum. The ID columns are selected although the
// grids hide them, because the edit and delete commands read them by name from the current row;
// dropping one breaks the command, not the display.
const char *const kSQL[5] = {
    "SELECT Descr, WoolType, IsCurrent, LongName, WoolBrandID, ClientID FROM LS_WoolList ORDER BY Descr",
    "SELECT H.Item, H.TheDate, H.Price, U.LongUnit, H.CACode, H.HarvestID, H.UnitID, H.URI FROM LS_HarvestTypes AS H "
    "LEFT JOIN Units AS U ON H.UnitID = U.UnitID ORDER BY H.Item",
    "SELECT B.Breed, M.MasterBreed, B.BreedShortName, B.IsPrimaryBreed, B.BreedSocietyCode, B.BreedID, "
    "B.MasterBreedID FROM QV_Breeds AS B LEFT JOIN LS_MasterBreeds AS M ON B.MasterBreedID = M.MasterBreedID ORDER BY "
    "B.Breed",
    "SELECT className, SalesClassID, URI, ClientID FROM LS_SaleClasses ORDER BY className",
    "SELECT MarketCategory, Code, MarketCategoryType, ClientID, MarketCategoryID, URI, GUID, RemoteGUID, ServerGUID "
    "FROM LS_MarketCategories ORDER BY MarketCategory",
};

} // namespace

// Builds the widgets and queries but opens no list; Prepare does that. The queries and data
// sources are made before the pages, since MakePage binds each grid to FSources of its page.
TlsProduceConfig::TlsProduceConfig(QWidget *Parent) : T_KeyForm(Parent)
{
    // The heading, tabs and Close button are fixed here, while what depends on mode or rights is
    // left to Prepare.
    setObjectName(QStringLiteral("lsProduceConfig"));
    setWindowTitle(QStringLiteral("Livestock Produce Items List"));
    SetHelpContext(15550);
    auto *main = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    paHeading = LSSetupModes::HeadingPanel(this, QStringLiteral("Livestock Produce Items List"));
    stViewOnly = new QLabel(QStringLiteral(" View Mode Only "), this);
    stViewOnly->setStyleSheet(QStringLiteral("background: white; color: navy"));
    stViewOnly->hide();
    head->addWidget(paHeading, 1);
    head->addWidget(stViewOnly);
    main->addLayout(head);
    pcLists = new QTabWidget(this);
    pcLists->setObjectName(QStringLiteral("pcLists"));
    main->addWidget(pcLists, 1);
    for (int p = 0; p < 5; ++p) {
        FQueries[p] = std::make_unique<TovQuery>();
        FQueries[p]->SetDatabaseName(dbUtil::CurrentDataAlias);
        FQueries[p]->SetSQL(QLatin1String(kSQL[p]));
        DataSets[p] = FQueries[p].get();
        FSources[p] = std::make_unique<TDataSource>(DataSets[p]);
    }
    // The sales classes are appended and renamed through their own query.
    DataSets[pgSalesClasses]->SetRequestLive(true);
    // The raw pointer is captured by hooks that live inside the query itself, so it can't outlast
    // the object owned by FQueries.
    TovQuery *classes = DataSets[pgSalesClasses];
    classes->BeforeEdit = [classes](TDataSet *) {
        EditOrDelete::GetEditOrDelete()->BeforeEdit(classes, QStringLiteral("LS_SaleClasses"));
    };
    // Posting happens for new rows as well as changed ones. The state test lets only changes to an
    // existing row through to EditOrDelete, matching the BeforeEdit call that came before them.
    classes->BeforePost = [classes](TDataSet *) {
        if (classes->State() == dsEdit)
            EditOrDelete::GetEditOrDelete()->BeforePost(classes, QStringLiteral("LS_SaleClasses"));
    };
    // Tabs are added in TPage order, so a tab's index equals its page number. Prepare relies on
    // this when it hides tabs and picks the current one; a tab inserted between these would shift
    // the ones after it.
    pcLists->addTab(MakePage(pgWool, QStringLiteral("Wool Brands List"),
                             {{QStringLiteral("&Add..."), cmAddWool},
                              {QStringLiteral("&Edit..."), cmEditWool},
                              {QStringLiteral("&Delete..."), cmDeleteWool}}),
                    QStringLiteral("Wool Brands List"));
    pcLists->addTab(MakePage(pgProduce, QStringLiteral("Produce List"),
                             {{QStringLiteral("&Add..."), cmAddProduce},
                              {QStringLiteral("&Edit..."), cmEditProduce},
                              {QStringLiteral("&Delete..."), cmDeleteProduce}}),
                    QStringLiteral("Produce List"));
    QWidget *breeds = MakePage(pgBreeds, QStringLiteral("Breeds"),
                               {{QStringLiteral("&Add..."), cmAddBreed},
                                {QStringLiteral("&Edit..."), cmEditBreed},
                                {QStringLiteral("&Delete..."), cmDeleteBreed}});
    btMasterBreeds = new QPushButton(QStringLiteral("Maintain Master Breeds..."), breeds);
    btBusinessUnitBreeds = new QPushButton(QStringLiteral("Breeds For This Business Unit..."), breeds);
    btMasterBreeds->hide();
    btBusinessUnitBreeds->hide();
    pcLists->addTab(breeds, QStringLiteral("Breeds"));
    pcLists->addTab(MakePage(pgSalesClasses, QStringLiteral("Sales Classes or Grades"),
                             {{QStringLiteral("&Add..."), cmAddClass},
                              {QStringLiteral("&Edit..."), cmEditClass},
                              {QStringLiteral("&Delete..."), cmDeleteClass}}),
                    QStringLiteral("Sales Classes or Grades"));
    QWidget *market = MakePage(pgMarketCategories, QStringLiteral("Market Categories"),
                               {{QStringLiteral("&Add..."), cmAddMarket},
                                {QStringLiteral("&Edit..."), cmEditMarket},
                                {QStringLiteral("&Delete..."), cmDeleteMarket}});
    btMarketCategoriesBU = new QPushButton(QStringLiteral("Market Categories For This Business Unit..."), market);
    market->layout()->addWidget(btMarketCategoriesBU);
    pcLists->addTab(market, QStringLiteral("Market Categories"));
    auto *bottom = new QHBoxLayout;
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    bottom->addStretch();
    bottom->addWidget(btClose);
    main->addLayout(bottom);
    resize(640, 420);
    // Only ends the modal loop. The closing work is done by ShowLSProduceConfig, which calls
    // FormClose afterwards, so another way of showing this form has to call it too.
    connect(btClose, &QPushButton::clicked, this, [this] { done(1); });

    // Any one of the three rights is enough. The answer is kept for the life of the form and isn't
    // asked for again.
    CanEdit = LSSetupModes::IsAdmin() || LSSetupModes::ConfigAdminWrite() || LSSetupModes::IARAdminWrite();
    Changed = false;
    // The price caption comes from a setting, not from the SQL, and is put on the field each time
    // the query has opened.
    DataSets[pgProduce]->AfterOpen = [this](TDataSet *) {
        DataSets[pgProduce]->FieldByName(QStringLiteral("Price"))->SetDisplayLabel(LSSetupModes::PriceCaption());
    };
}

// The grids are child widgets, which Qt deletes only in the base class destructor, after the
// members of this class are gone. They are therefore detached first, then the data source is
// freed, and last the query that the source points at.
TlsProduceConfig::~TlsProduceConfig()
{
    for (int p = 0; p < 5; ++p) {
        Grids[p]->SetDataSource(nullptr);
        FSources[p].reset();
        FQueries[p].reset();
    }
}

// Makes one tab page: the grid on top and a right-aligned row of buttons in the order given. It
// fills Grids and Buttons for the page, which Prepare and the destructor index without a check, so
// it has to run once for each page number.
QWidget *TlsProduceConfig::MakePage(int Page, const QString &Title, const QList<QPair<QString, int>> &ButtonTags)
{
    auto *page = new QWidget(pcLists);
    page->setObjectName(Title);
    auto *layout = new QVBoxLayout(page);
    Grids[Page] = new TDBGrid(page);
    Grids[Page]->setObjectName(QStringLiteral("grd%1").arg(Page));
    Grids[Page]->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    Grids[Page]->SetDataSource(FSources[Page].get());
    Grids[Page]->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Grids[Page], 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto &b : ButtonTags) {
        auto *button = new QPushButton(b.first, page);
        button->setObjectName(QStringLiteral("btCommand%1").arg(b.second));
        button->setProperty("Tag", b.second);
        // The tag is copied because b refers to an element of the caller's list, which is gone by
        // the time the button is clicked.
        const int tag = b.second;
        // Exceptions are caught inside the slot, since Qt doesn't support letting them travel
        // through its signal dispatch. The double-click handler below does the same.
        connect(button, &QPushButton::clicked, this, [this, tag] {
            try {
                RunCommand(tag);
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(),
                                      QStringLiteral("TlsProduceConfig.btnAddProduceClick()"));
            }
        });
        Buttons[Page] << button;
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(Grids[Page], &QAbstractItemView::doubleClicked, this, [this, Page] {
        try {
            grdDblClick(Page);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TlsProduceConfig.grdDblClick()"));
        }
    });
    return page;
}

// Sales classes and market categories exclude each other: the first can appear only outside
// client-company mode, the second only in it. Breeds is shown in every mode, which is why Prepare
// can use it as the last resort. A number outside the enum falls into the default case and is
// answered like market categories.
bool TlsProduceConfig::PageShown(int Page) const
{
    const bool company = LSSetupModes::ClientCompanyMode();
    switch (Page) {
    case pgWool:
        return LSSettings::UseWoolSystem();
    case pgProduce:
        return ProgramOptions::Flags().LSHarvest;
    case pgBreeds:
        return true;
    case pgSalesClasses:
        return !company && !LSSettings::IsPemberloClient();
    default:
        return company;
    }
}

// Sets captions, visibility and display text on the fields, then carries the visibility over to
// the grids. Prepare and Reopen call it after opening, and it goes over all five lists even when
// one was reopened. A closed list is skipped, as market categories are outside client-company
// mode.
void TlsProduceConfig::ApplyColumns()
{
    const bool company = LSSetupModes::ClientCompanyMode();
    const bool country1 = LSSetupModes::IsCountry(1);
    // An empty Label keeps the caption the field already has; only the visibility is then set.
    auto show = [](TDataSet *D, const QString &Field, const QString &Label, bool Visible) {
        TField *f = D->FieldByName(Field);
        if (!Label.isEmpty())
            f->SetDisplayLabel(Label);
        f->SetVisible(Visible);
    };
    // Everything is hidden first and the wanted columns are shown by name, so a column added to
    // the SQL stays out of sight until it is listed here.
    auto hideAll = [](TDataSet *D) {
        for (int i = 0; i < D->FieldCount(); ++i)
            D->Field(i)->SetVisible(false);
    };
    TDataSet *wool = DataSets[pgWool];
    if (wool->Active()) {
        hideAll(wool);
        show(wool, QStringLiteral("Descr"), QStringLiteral(" Wool Brand"), true);
        show(wool, QStringLiteral("WoolType"), QString(), true);
        show(wool, QStringLiteral("IsCurrent"), QStringLiteral("Current"), country1);
        // Changes the shown text, not the stored value. With LongName "Fine" and Descr "F1",
        // country 1 shows "Fine (F1)" and others show "F1". Locating a brand by Descr still needs
        // the plain "F1".
        wool->FieldByName(QStringLiteral("Descr"))->OnGetText = [wool, country1](TField *F, QString &Text, bool) {
            Text = country1 ? wool->FieldByName(QStringLiteral("LongName"))->AsString() + QStringLiteral(" (") +
                                  F->AsString() + QLatin1Char(')')
                            : F->AsString();
        };
        wool->FieldByName(QStringLiteral("IsCurrent"))->OnGetText = [](TField *F, QString &Text, bool) {
            Text = F->AsBoolean() ? QStringLiteral("Y") : QStringLiteral("N");
        };
    }
    TDataSet *produce = DataSets[pgProduce];
    if (produce->Active()) {
        hideAll(produce);
        show(produce, QStringLiteral("Item"), QStringLiteral(" Commodity"), true);
        show(produce, QStringLiteral("TheDate"), QStringLiteral("Updated"), true);
        show(produce, QStringLiteral("Price"), LSSetupModes::PriceCaption(), true);
        show(produce, QStringLiteral("LongUnit"), QStringLiteral(" Unit"), true);
        show(produce, QStringLiteral("CACode"), QStringLiteral(" CA Code"), LSSetupModes::ShowCACode());
        produce->FieldByName(QStringLiteral("Price"))->SetDisplayFormat(QStringLiteral("0.0000"));
    }
    TDataSet *breeds = DataSets[pgBreeds];
    if (breeds->Active()) {
        hideAll(breeds);
        show(breeds, QStringLiteral("Breed"), QString(), true);
        show(breeds, QStringLiteral("MasterBreed"), QStringLiteral("Master Breed"), company);
        show(breeds, QStringLiteral("BreedShortName"), QStringLiteral("Short Name"), company);
        show(breeds, QStringLiteral("IsPrimaryBreed"), QStringLiteral("Is Primary Breed"),
             LSSettings::UseLivestockAndSA() && !company);
        show(breeds, QStringLiteral("BreedSocietyCode"), QStringLiteral("Breed Society Code"),
             ProgramOptions::Flags().SA_BreedPlan && !company);
    }
    TDataSet *classes = DataSets[pgSalesClasses];
    if (classes->Active()) {
        hideAll(classes);
        show(classes, QStringLiteral("className"), QStringLiteral(" Class or Grade Name"), true);
    }
    TDataSet *market = DataSets[pgMarketCategories];
    if (market->Active()) {
        hideAll(market);
        show(market, QStringLiteral("MarketCategory"), QStringLiteral("Category Name"), true);
        show(market, QStringLiteral("Code"), QString(), true);
        show(market, QStringLiteral("MarketCategoryType"), QStringLiteral("Category Type"), true);
        market->FieldByName(QStringLiteral("MarketCategoryType"))->OnGetText = [](TField *F, QString &Text, bool) {
            // A null type is treated as 0. Both it and any number other than 1, 2 or 4, such as 3,
            // give an empty cell.
            switch (F->IsNull() ? 0 : F->AsInteger()) {
            case 1:
                Text = QStringLiteral("Internal");
                break;
            case 2:
                Text = QStringLiteral("External");
                break;
            case 4:
                Text = QStringLiteral("Both");
                break;
            default:
                Text.clear();
            }
        };
    }
    // The source is assigned again once the fields are set up, then each grid column is hidden or
    // shown by its field's flag. Widths are fitted last, so they follow the final captions and
    // texts.
    for (int p = 0; p < 5; ++p) {
        Grids[p]->SetDataSource(FSources[p].get());
        for (int c = 0; c < Grids[p]->ColumnCount(); ++c)
            if (TField *f = Grids[p]->ColumnField(c))
                Grids[p]->setColumnHidden(c, !f->Visible());
        Grids[p]->resizeColumnsToContents();
    }
}

// Closing first makes the SQL run again, which brings in rows the record dialogs wrote outside
// this query. The current row is lost; Reopen is the variant that restores it.
void TlsProduceConfig::OpenPage(int Page)
{
    DataSets[Page]->Close();
    DataSets[Page]->Open();
}

// Runs once, between construction and showing. Lists are opened even when their tab will be
// hidden, except market categories, whose query runs only in client-company mode.
void TlsProduceConfig::Prepare(int Page)
{
    for (int p = 0; p < 5; ++p)
        if (p != pgMarketCategories || LSSetupModes::ClientCompanyMode())
            OpenPage(p);
    ApplyColumns();
    for (int p = 0; p < 5; ++p)
        pcLists->setTabVisible(p, PageShown(p));
    stViewOnly->setVisible(!CanEdit);
    // Both hooks must be registered; with just one of them the wool page stays view-only.
    FWoolDialogs = Registry::Entry<LSSetupLists::TSetupHooks>().AddWoolBrand &&
                   Registry::Entry<LSSetupLists::TSetupHooks>().EditWoolBrand;
    // Each button first gets the plain right to edit, then UpdateEditButtons narrows edit and
    // delete to lists with rows. The special cases below come after this loop because it would
    // switch their buttons back on.
    for (int p = 0; p < 5; ++p) {
        for (QPushButton *b : Buttons[p])
            b->setEnabled(CanEdit);
        UpdateEditButtons(p);
    }
    // Until the wool brand dialogs are part of the program the brands are only shown; market categories have no
    // commands.
    if (!FWoolDialogs)
        for (QPushButton *b : Buttons[pgWool])
            b->setEnabled(false);
    for (QPushButton *b : Buttons[pgMarketCategories])
        b->setEnabled(false);
    btMarketCategoriesBU->setEnabled(false);
    // A page that can't be shown falls back to produce, and if that is hidden too, to breeds. For
    // example, page 3 in client-company mode isn't shown, so page stays 1; with LSHarvest off it
    // then becomes 2.
    int page = pgProduce;
    if (Page == pgWool && PageShown(pgWool))
        page = pgWool;
    else if (Page == pgBreeds || (Page >= pgSalesClasses && Page <= pgMarketCategories && PageShown(Page)))
        page = Page;
    if (!PageShown(page))
        page = pgBreeds;
    pcLists->setCurrentIndex(page);
}

void TlsProduceConfig::UpdateEditButtons(int Page)
{
    // These pages were disabled in Prepare and must stay so. Without the early return, the refresh
    // after each command would enable their edit and delete buttons as soon as the list had rows.
    if (!CanEdit || (Page == pgWool && !FWoolDialogs) || Page == pgMarketCategories)
        return;
    const bool rows = DataSets[Page]->Active() && !DataSets[Page]->IsEmpty();
    for (QPushButton *b : Buttons[Page]) {
        // The ampersand is taken from a copy of the caption, so "E&dit" would still match "edit"
        // and the button keeps its shortcut. The match is on the words, so a button renamed to
        // "Change..." would no longer follow the row count.
        const QString caption = b->text().remove(QLatin1Char('&'));
        if (caption.contains(QLatin1String("edit"), Qt::CaseInsensitive) ||
            caption.contains(QLatin1String("delete"), Qt::CaseInsensitive))
            b->setEnabled(rows);
    }
}

// Runs a list again and puts the cursor back, either on the row holding Value or on the old row
// number. The number has to be read before OpenPage closes the query.
void TlsProduceConfig::Reopen(int Page, const QString &LocateField, const QVariant &Value)
{
    const int recNo = DataSets[Page]->RecNo();
    OpenPage(Page);
    ApplyColumns();
    // After deleting row 3 of 5 the cursor lands on row 3 again, the former fourth. After deleting
    // row 5 of 5 only 4 remain, 5 is out of range, and the cursor stays where opening left it.
    if (!LocateField.isEmpty())
        DataSets[Page]->Locate(LocateField, Value);
    else if (recNo > 0 && recNo <= DataSets[Page]->RecordCount())
        DataSets[Page]->SetRecNo(recNo);
    UpdateEditButtons(Page);
}

// Carries out one button's command; double-clicks arrive here as well. The rights are tested again
// here, so a direct call can't get past a disabled button. Of the commands, only the edits of
// produce, classes and breeds set Changed, which makes FormClose rebuild the diary.
void TlsProduceConfig::RunCommand(int Tag)
{
    if (!CanEdit)
        return;
    TDataSet *produce = DataSets[pgProduce], *breeds = DataSets[pgBreeds], *classes = DataSets[pgSalesClasses],
             *wool = DataSets[pgWool];
    switch (Tag) {
    case cmAddProduce: {
        int unit = 0;
        QString name;
        // The dialog hands back the name of the new item, which is used to put the cursor on it.
        if (LSProduceDialogs::AddLSProduceItem(unit, name))
            Reopen(pgProduce, QStringLiteral("Item"), name);
        break;
    }
    case cmEditProduce: {
        QString name = produce->FieldByName(QStringLiteral("Item"))->AsString();
        if (produce->IsEmpty() || name.isEmpty())
            break;
        int unit = produce->FieldByName(QStringLiteral("UnitID"))->AsInteger();
        if (LSProduceDialogs::EditLSProduceItem(unit, name,
                                                produce->FieldByName(QStringLiteral("LongUnit"))->AsString())) {
            // The list is sorted by Item, so a renamed row may have moved; it is looked up by name
            // rather than by row number.
            Reopen(pgProduce, QStringLiteral("Item"), name);
            Changed = true;
        }
        break;
    }
    case cmDeleteProduce:
        DeleteUnusedItem(produce, QStringLiteral("item"), QStringLiteral("LS_HarvestTypes"),
                         QStringLiteral("LS_Harvest;LS_MobStats"), QStringLiteral("Item"), QStringLiteral("HarvestID"));
        break;
    case cmAddWool: {
        QString descr;
        // The hook may be unregistered, so it is tested before the call.
        if (Registry::Entry<LSSetupLists::TSetupHooks>().AddWoolBrand &&
            Registry::Entry<LSSetupLists::TSetupHooks>().AddWoolBrand(descr))
            Reopen(pgWool, QStringLiteral("Descr"), descr);
        break;
    }
    case cmEditWool:
        // The tests run left to right: no brand ID is read from an empty list and no missing hook
        // is called. Reopening without a field name keeps the row number.
        if (!wool->IsEmpty() && Registry::Entry<LSSetupLists::TSetupHooks>().EditWoolBrand &&
            Registry::Entry<LSSetupLists::TSetupHooks>().EditWoolBrand(
                wool->FieldByName(QStringLiteral("WoolBrandID"))->AsInteger()))
            Reopen(pgWool);
        break;
    case cmDeleteWool:
        DeleteUnusedItem(wool, QStringLiteral("item"), QStringLiteral("LS_WoolList"), QStringLiteral("LS_*"),
                         QStringLiteral("Descr"), QStringLiteral("WoolBrandID"));
        break;
    case cmAddClass:
        if (LSProduceDialogs::ShowNewClassDialog(classes, QStringLiteral("Sales Class or Grade"),
                                                 QStringLiteral("Sales Class") + QStringLiteral(" :"),
                                                 QStringLiteral("LS_MobStats"), QStringLiteral("SalesClassID"),
                                                 QStringLiteral("LS_SaleClasses"), QStringLiteral("className")))
            Reopen(pgSalesClasses);
        break;
    case cmEditClass:
        // The dialog works on the open query itself, so unlike the other edits this one needs no
        // Reopen.
        if (!classes->IsEmpty() && !classes->FieldByName(QStringLiteral("className"))->AsString().isEmpty() &&
            LSProduceDialogs::ShowEditClassDialog(
                classes, QStringLiteral("Sales Class or Grade"), QStringLiteral("Class"), QStringLiteral("LS_MobStats"),
                QStringLiteral("SalesClassID"), QStringLiteral("LS_SaleClasses"), QStringLiteral("className")))
            Changed = true;
        break;
    case cmDeleteClass:
        DeleteUnusedItem(classes, QStringLiteral("Sales Class name"), QStringLiteral("LS_SaleClasses"),
                         QStringLiteral("LS_MobStats"), QStringLiteral("classname"), QStringLiteral("SalesClassID"));
        break;
    case cmAddBreed: {
        int id = 0;
        QString name;
        if (LSProduceDialogs::AddLSBreed(id, name))
            Reopen(pgBreeds, QStringLiteral("Breed"), name);
        break;
    }
    case cmEditBreed: {
        QString name = breeds->FieldByName(QStringLiteral("Breed"))->AsString();
        if (breeds->IsEmpty() || name.isEmpty())
            break;
        if (LSProduceDialogs::EditLSBreed(breeds->FieldByName(QStringLiteral("BreedID"))->AsInteger(), name,
                                          breeds->FieldByName(QStringLiteral("MasterBreed"))->AsString())) {
            Reopen(pgBreeds, QStringLiteral("Breed"), name);
            Changed = true;
        }
        break;
    }
    case cmDeleteBreed:
        // The tables searched for the breed's ID. A new table that stores BreedID must be added
        // here, or breeds it refers to could be deleted.
        DeleteUnusedItem(breeds, QStringLiteral("Breed name"), QStringLiteral("QV_Breeds"),
                         QStringLiteral("SA_AllAnimals;SA_BreedInfo;SA_BreedIndexesBreeds;SA_BreedValuesBreeds;"
                                        "LS_AttributesDetail;LS_MobStats"),
                         QStringLiteral("Breed"), QStringLiteral("BreedID"));
        break;
    default:
        break;
    }
    // Runs after cancelled commands too, and covers all pages, so the buttons match the lists
    // whichever branch was taken.
    for (int p = 0; p < 5; ++p)
        UpdateEditButtons(p);
}

// Turns a double-click into the page's edit command, but only through an enabled edit button, so
// an empty list or missing wool dialogs block it as well. On page 2 it looks for tag 11,
// cmEditBreed.
void TlsProduceConfig::grdDblClick(int Page)
{
    if (!CanEdit)
        return;
    // Holds one entry for each page from 0 to 3. Market categories has none, and the range test
    // below keeps page 4 from reading past the end.
    static const int edits[4] = {cmEditWool, cmEditProduce, cmEditBreed, cmEditClass};
    if (Page < 0 || Page > pgSalesClasses)
        return;
    for (QPushButton *b : Buttons[Page])
        if (b->property("Tag").toInt() == edits[Page] && b->isEnabled())
            RunCommand(edits[Page]);
}

// Asks for confirmation, checks that the item isn't used, deletes it and reloads the list. It
// returns true only if the row was deleted; an empty list, a "No" and an item in use all give
// false.
bool TlsProduceConfig::DeleteUnusedItem(TDataSet *DataSet, const QString &ItemWord, const QString &Table,
                                        const QString &UsageTables, const QString &DisplayField,
                                        const QString &KeyField)
{
    // Finds the page from the query's address. For a dataset that isn't one of the form's own it
    // gives -1, and refresh then falls back to the dataset's own Refresh.
    const int page = [&] {
        for (int p = 0; p < 5; ++p)
            if (DataSets[p] == DataSet)
                return p;
        return -1;
    }();
    auto refresh = [&] {
        if (page >= 0)
            Reopen(page);
        else
            DataSet->Refresh();
    };
    if (DataSet->IsEmpty())
        return false;
    const QString display = DataSet->FieldByName(DisplayField)->DisplayText();
    if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                      QStringLiteral("\nAre you sure you wish to remove this %1 ...").arg(ItemWord) +
                                          QStringLiteral("\n\n") + display + QStringLiteral(" ?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
        refresh();
        return false;
    }
    // Read while the cursor is still on the confirmed row; refresh closes the query and may leave
    // it on another.
    const int key = DataSet->FieldByName(KeyField)->AsInteger();
    bool deleted = false;
    // The check comes after the question and directly before the delete, so the time the user
    // spends answering isn't left between the two. The key is looked for under the same KeyField
    // name that identifies it in Table.
    if (!LSSetupLists::ItemInUse(Table, UsageTables, KeyField, key)) {
        LSSetupLists::DeleteItem(Table, KeyField, key);
        deleted = true;
    } else {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Problem"),
            QStringLiteral("\nThe %1 you are trying to delete has already been used in your records").arg(ItemWord) +
                QStringLiteral("\n\n") + display + QStringLiteral(" ?"),
            VekMessage::mkWarning, VekMessage::taCenter);
    }
    refresh();
    return deleted;
}

// Called after the dialog has closed but while the form still exists. Both lists are marked as
// changed on every close, even when nothing was edited, and before the diary is rebuilt. Failures
// are reported here and don't reach the caller.
void TlsProduceConfig::FormClose()
{
    try {
        ListRefresh::MarkListChanged(31);
        ListRefresh::MarkListChanged(25);
        if (Changed)
            LSSetupModes::RebuildDiaryAfterListChange();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TlsProduceConfig.FormClose()"));
    }
}

namespace LSProduceConfig {

void ShowLSProduceConfig(int Page)
{
    // Declared outside the inner block so that the form outlives the busy cursor, which is meant
    // to cover only the building and loading and must be gone before the user can work in the
    // dialog.
    std::unique_ptr<TlsProduceConfig> form;
    {
        const LSSetupModes::TBusyCursor busy;
        form = std::make_unique<TlsProduceConfig>();
        form->Prepare(Page);
    }
    // Blocks until the user closes the form; Changed has its final value only after this.
    KeyForms::ShowModal(form.get());
    form->FormClose();
}

} // namespace LSProduceConfig
