#include "vek/lists/forms/CropSetup.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapAssignStyle.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/CropDataModel.h"
#include "vek/lists/forms/CropGuides.h"
#include "vek/lists/forms/PickItems.h"
#include "vek/lists/forms/Rootstock.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/lists/forms/fmCropSeason.h"
#include "vek/lists/forms/fmCropVariety.h"
#include "vek/lists/forms/fmHarvestClass.h"
#include "vek/lists/forms/fmSLWTest.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/Errors.h"
#include "vek/db/Settings.h"
#include "vek/base/Screens.h"
#include "vek/db/Context.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureConfigCopy.h"
#include "vek/vineyard/ViticultureOnly.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CropSetup;
using CropDataModel::kMasterCropID;

namespace {

const char *const kPageCaptions[kPageCount] = {"Varieties",          "Nutrients Removed", "Growth Stages",
                                               "Pests and Diseases", "Crop Monitoring",   "Harvest Classes",
                                               "Harvest Monitoring"};
// The detail kind of the pages that have one (varieties and classes are kept by the form itself).
const int kDetailOf[kPageCount] = {-1,
                                   CropDataModel::cdNutrRemoved,
                                   CropDataModel::cdGrowthStages,
                                   CropDataModel::cdPestList,
                                   CropDataModel::cdCMonItems,
                                   -1,
                                   CropDataModel::cdHarvMonSel};

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// The map styles of every variety, each captioned with its crop's name, written back into the varieties.
void ShowAssignStyleDlg()
{
    try {
        std::unique_ptr<TovQuery> varieties = dbUtil::OpenQuery(
            QStringLiteral("SELECT CropVarieties.*, CropNames.CropName FROM CropVarieties INNER JOIN CropNames ON "
                           "CropVarieties.CropID = CropNames.CropID ORDER BY CropNames.CropName, CropVarieties.Variety"),
            dbUtil::ooLive | dbUtil::ooReRaise);
        MapAssignStyle::ShowAssignStyleDlg(varieties.get(), QStringLiteral("VarietyID"), QStringLiteral("cropvar"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ShowAssignStyleDlg()"));
    }
}

// Shows only the named fields, in that order of labels; the others are hidden.
void ShowFields(TDataSet *DataSet, const QList<QPair<QString, QString>> &Fields)
{
    for (TField *f : DataSet->Fields())
        f->SetVisible(false);
    for (const auto &[name, label] : Fields)
        if (TField *f = DataSet->FindField(name)) {
            f->SetVisible(true);
            f->SetDisplayLabel(label);
        }
}

// Edits and posts of the screen's rows are told to the edit/delete log under their table's name.
void LogEdits(TDataSet *DataSet, const QString &Table)
{
    DataSet->BeforeEdit = [Table](TDataSet *D) { EditOrDelete::GetEditOrDelete()->BeforeEdit(D, Table); };
    DataSet->BeforePost = [Table](TDataSet *D) { EditOrDelete::GetEditOrDelete()->BeforePost(D, Table); };
}

// Prices are shown as money: the currency symbol and its two decimals.
void ShowAsMoney(TDataSet *DataSet, const QString &Name)
{
    if (auto *f = dynamic_cast<TFloatField *>(DataSet->FindField(Name)))
        f->SetCurrency(true);
}

void SetReadOnlyField(TDataSet *DataSet, const QString &Name, bool ReadOnly)
{
    if (TField *f = DataSet->FindField(Name))
        f->SetReadOnly(ReadOnly);
}

} // namespace

namespace CropSetup {

TConfig Configure(const TConfigInputs &In)
{
    TConfig c;
    c.Page[pgVarieties] = !In.VitOnly;
    c.Page[pgNutrients] = In.NutrientRemoval && !In.Sedrowick;
    c.Page[pgGrowthStages] = true;
    c.Page[pgPests] = In.Pests;
    c.Page[pgCMon] = In.Cmon;
    c.Page[pgHarvestClasses] = true;
    c.Page[pgHarvMon] = true;
    c.GrowingSeason = In.WUE && !In.VitOnly;
    c.CropList = !In.VitOnly;
    c.Browse = !In.VitOnly && !In.BureauClient;
    c.BrowseEnabled = !In.BureauClient;
    c.SeedGrade = In.SeedGrading;
    c.Guides = !In.Sedrowick;
    c.InventoryShown = In.InventorySetting && !In.Sedrowick;
    c.InventoryEnabled = c.InventoryShown && (In.Options & 1) != 0;
    c.Editing = In.CanWrite;
    c.DeleteCommands = In.CanWrite && In.DeleteCapability;
    c.BackDateCosts = (In.Options & 2) != 0;
    c.BackDateIncome = (In.Options & 4) != 0;
    c.MeradoColumns = In.VitOnly;
    c.MeradoReadOnly = In.CroppingReadOnly || !In.CanWrite;
    c.DaysColumns = !In.VitOnly;
    c.CACode = In.ShowCACode;
    return c;
}

TConfigInputs CurrentConfigInputs(int Options)
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    TConfigInputs in;
    in.CanWrite = Rootstock::CanWriteVineyardLists();
    in.VitOnly = ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
    in.NutrientRemoval = ConfigFiler::GetConfigBoolean(3, QStringLiteral("NutrientRemoval"), true);
    in.Cmon = ConfigFiler::GetConfigBoolean(3, QStringLiteral("Cmon"), true);
    in.Pests = ConfigFiler::GetConfigBoolean(3, QStringLiteral("Pests"), true);
    in.WUE = ConfigFiler::GetConfigBoolean(3, QStringLiteral("WUE"), true);
    in.Sedrowick = Version::Sedrowick();
    in.BureauClient = Version::Flags().BureauClient;
    in.InventorySetting = ConfigFiler::GetConfigBoolean(4, QStringLiteral("Inventory"), true);
    in.SeedGrading = ConfigFiler::GetConfigBoolean(4, QStringLiteral("SeedGrading"), false);
    in.ShowCACode = AppContext::Current.Settings.ShowCACode;
    in.DeleteCapability = UserCaps::UserAbilities().contains(4);
    TVekPermission *root = UserCaps::Permissions();
    in.CroppingReadOnly = !UserCaps::UserIsAdmin() && !(root && root->Cropping && root->Cropping->Write());
    in.Options = Options;
    Q_UNUSED(f);
    return in;
}

int FirstPage(int PageNumber, const TConfig &Config)
{
    int page;
    if (PageNumber == 0)
        page = Config.Page[pgVarieties] ? int(pgVarieties) : int(pgCMon);
    else if (PageNumber >= 1 && PageNumber <= kPageCount)
        page = Config.Page[PageNumber - 1] ? PageNumber - 1 : int(pgGrowthStages);
    else
        page = pgGrowthStages;
    return Config.Page[page] ? page : -1;
}

bool CanDeleteCrop(const QString &CropName)
{
    return CropName.trimmed().compare(QLatin1String("Fodder"), Qt::CaseInsensitive) != 0;
}

int AddCottonHarvestClasses()
{
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(
        QStringLiteral("SELECT CropID FROM CropNames WHERE CropType = 'Cotton' AND CropID NOT IN (SELECT CropID FROM "
                       "HarvestClasses WHERE UCASE(Class) = 'COTTON' AND CropID IS NOT NULL) ORDER BY CropID"),
        dbUtil::ooReRaise);
    QList<int> ids;
    for (crops->First(); !crops->Eof(); crops->Next())
        ids << crops->Field(0)->AsInteger();
    crops.reset();
    for (int id : ids)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO HarvestClasses (ClientID, CropID, Class, IsCurrent) VALUES (%1, "
                                       "%2, 'COTTON', True)")
                            .arg(MultiClient::CurrentClientID)
                            .arg(id));
    return int(ids.size());
}

QString EmptyGridNote(TPage Page, QString *Caption)
{
    struct TNote {
        TPage Page;
        const char *Word, *Caption;
    };
    static const TNote notes[] = {
        {pgVarieties, "variety", "Varieties"},
        {pgNutrients, "Nutrient", "Nutrients Removed"},
        {pgHarvestClasses, "Class", "Harvest Classes"},
        {pgGrowthStages, "Growth Stage", "Add/Remove Growth Stages"},
        {pgCMon, "Monitoring Item", "Add/Remove Monitoring Items"},
    };
    for (const TNote &n : notes)
        if (n.Page == Page) {
            if (Caption)
                *Caption = QLatin1String(n.Caption);
            return QStringLiteral("Before editing this record a %1 must first be added.").arg(QLatin1String(n.Word));
        }
    return QString();
}

namespace {
TDataSet *SharedList(const QString &Name)
{
    if (!Lists)
        return nullptr;
    if (Name == QLatin1String("CropNames"))
        return Lists->CropNames();
    if (Name == QLatin1String("CropVarieties"))
        return Lists->CropVarieties();
    if (Name == QLatin1String("MasterNutrients"))
        return Lists->MasterNutrients();
    if (Name == QLatin1String("GrowthStagesMaster"))
        return Lists->GrowthStagesMaster();
    if (Name == QLatin1String("CMonItemsMaster"))
        return Lists->CMonItemsMaster();
    if (Name == QLatin1String("TargetsList"))
        return Lists->TargetsList();
    return Lists->HarvMonMaster();
}
} // namespace

const QStringList &SharedListNames()
{
    static const QStringList names = {QStringLiteral("CropNames"),       QStringLiteral("CropVarieties"),
                                      QStringLiteral("MasterNutrients"), QStringLiteral("GrowthStagesMaster"),
                                      QStringLiteral("CMonItemsMaster"), QStringLiteral("TargetsList"),
                                      QStringLiteral("HarvMonMaster")};
    return names;
}

void OpenSharedLists()
{
    // Closed, and the name look-ups reopened with fresh rows; the crop lists reload when next used.
    for (const QString &name : SharedListNames())
        dbUtil::SafeCloseDataset(SharedList(name));
    for (const QString &name : SharedListNames().mid(2))
        dbUtil::SafeOpenDataset(SharedList(name));
}

void CloseSharedLists(bool FormOnly)
{
    const QStringList names = FormOnly
                                  ? QStringList{QStringLiteral("MasterNutrients"), QStringLiteral("GrowthStagesMaster")}
                                  : SharedListNames();
    for (const QString &name : names)
        dbUtil::SafeCloseDataset(SharedList(name));
}

} // namespace CropSetup

TCropSetupForm::TCropSetupForm(int Options, QWidget *Parent)
    : T_KeyForm(Parent), FOptions(Options), FVitOnly(ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID)),
      FCanWrite(Rootstock::CanWriteVineyardLists())
{
    setObjectName(QStringLiteral("CropSetupForm"));
    setWindowTitle(QStringLiteral("Crop Setup"));
    TConfigInputs in = CurrentConfigInputs(Options);
    // The Sedrowick edition and a switched-off inventory take the inventory command away.
    if (!in.InventorySetting || in.Sedrowick)
        in.Options &= ~1;
    FOptions = in.Options;
    FConfig = Configure(in);
    BuildLayout();
    OpenDetails();
}

TCropSetupForm::~TCropSetupForm()
{
    for (auto &source : FSources)
        if (source)
            source->SetDataSet(nullptr);
    CloseSharedLists(true);
}

QPushButton *TCropSetupForm::Button(const QString &Name) const
{
    return findChild<QPushButton *>(Name);
}

TDataSet *TCropSetupForm::Detail(TPage Page) const
{
    if (Page == pgVarieties)
        return FVarieties.get();
    if (Page == pgHarvestClasses)
        return FClasses.get();
    return FDetails[kDetailOf[Page]] ? FDetails[kDetailOf[Page]]->Detail() : nullptr;
}

void TCropSetupForm::BuildLayout()
{
    resize(860, 560);
    auto *outer = new QHBoxLayout(this);
    FLeft = new QWidget;
    auto *left = new QVBoxLayout(FLeft);
    left->setContentsMargins(0, 0, 0, 0);
    FCropList = new QListWidget;
    FCropList->setObjectName(QStringLiteral("CropOutline"));
    left->addWidget(FCropList);
    FLeft->setFixedWidth(200);
    outer->addWidget(FLeft);
    auto *right = new QVBoxLayout;
    outer->addLayout(right, 1);

    auto *toolbar = new QHBoxLayout;
    const auto tool = [this, toolbar](const QString &Caption, const char *Name) {
        auto *b = new QPushButton(Caption);
        b->setObjectName(QLatin1String(Name));
        toolbar->addWidget(b);
        return b;
    };
    QPushButton *help = tool(QStringLiteral("&Help"), "btHelp");
    Q_UNUSED(help);
    QPushButton *close = tool(QStringLiteral("&Close"), "btClose");
    FNewCrop = tool(QStringLiteral("New C&rop..."), "btNewCrop");
    FTools = new QToolButton;
    FTools->setObjectName(QStringLiteral("btTools"));
    FTools->setText(QStringLiteral("&Tools"));
    FTools->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(FTools);
    menu->setObjectName(QStringLiteral("CropMenu"));
    QAction *newCrop = menu->addAction(QStringLiteral("&New Crop..."), this, [this] { NewCrop(); });
    QAction *deleteCrop = menu->addAction(QStringLiteral("&Delete Crop..."), this, [this] { DeleteCrop(); });
    deleteCrop->setObjectName(QStringLiteral("mniDeleteCrop"));
    QAction *editCrop = menu->addAction(QStringLiteral("&Edit Crop..."), this, [this] { EditCrop(); });
    QAction *styles = menu->addAction(QStringLiteral("Assign Map Styles"), this, [] { ShowAssignStyleDlg(); });
    QAction *inventory = menu->addAction(QStringLiteral("Inventory"), this, [this] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Inventory"),
                                       ScafoldCommands::Screen<"ShowInventoryOfConsumables">(),
                                       {(FOptions & 8) ? 2 : 0}, QStringLiteral("TCropSetupForm.mniInventoryClick()"));
    });
    inventory->setObjectName(QStringLiteral("mniInventory"));
    inventory->setVisible(FConfig.InventoryShown);
    inventory->setEnabled(FConfig.InventoryEnabled);
    for (QAction *a : {newCrop, editCrop, styles})
        a->setEnabled(FConfig.Editing);
    deleteCrop->setEnabled(FConfig.DeleteCommands);
    FTools->setMenu(menu);
    toolbar->addWidget(FTools);
    QPushButton *browse = tool(QStringLiteral("&Browse"), "btBrowse");
    QPushButton *mapStyle = tool(QStringLiteral("&Map Style..."), "btMapStyle");
    QPushButton *notes = tool(QStringLiteral("&Notes"), "btNotes");
    toolbar->addStretch();
    right->addLayout(toolbar);

    FHeader = new QWidget;
    FHeader->setObjectName(QStringLiteral("paHeader"));
    auto *header = new QGridLayout(FHeader);
    FCropCaption = new QLabel;
    FCropCaption->setObjectName(QStringLiteral("lblCropName"));
    QFont big = FCropCaption->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    FCropCaption->setFont(big);
    FCropCaption->setTextFormat(Qt::PlainText);
    header->addWidget(FCropCaption, 0, 0, 1, 4);
    FCropType = new QLabel;
    FPlanting = new QLabel;
    FPlanting->setObjectName(QStringLiteral("lblPlantUnits"));
    FHarvest = new QLabel;
    FHarvest->setObjectName(QStringLiteral("lblHarvestUnits"));
    FSeedGrade = new QLabel;
    header->addWidget(new QLabel(QStringLiteral("Crop Type")), 1, 0);
    header->addWidget(FCropType, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("Planting Units")), 2, 0);
    header->addWidget(FPlanting, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("Harvest Units")), 3, 0);
    header->addWidget(FHarvest, 3, 1);
    auto *gradeLabel = new QLabel(QStringLiteral("Seed Grade Factor"));
    header->addWidget(gradeLabel, 1, 2);
    header->addWidget(FSeedGrade, 1, 3);
    gradeLabel->setVisible(FConfig.SeedGrade);
    FSeedGrade->setVisible(FConfig.SeedGrade);
    auto *codeLabel = new QLabel(QStringLiteral("CA C&ode"));
    FCACode = new QLineEdit;
    FCACode->setObjectName(QStringLiteral("edCACode"));
    FCACode->setMaxLength(10);
    codeLabel->setBuddy(FCACode);
    header->addWidget(codeLabel, 2, 2);
    header->addWidget(FCACode, 2, 3);
    codeLabel->setVisible(FConfig.CACode);
    FCACode->setVisible(FConfig.CACode);
    FCACode->setReadOnly(!FConfig.Editing);
    auto *season = new QPushButton(QStringLiteral("Growing Season &Information..."));
    season->setObjectName(QStringLiteral("btGrowingSeason"));
    season->setVisible(FConfig.GrowingSeason);
    header->addWidget(season, 3, 2, 1, 2);
    right->addWidget(FHeader);

    FPages = new QTabWidget;
    FPages->setObjectName(QStringLiteral("PageControl1"));
    right->addWidget(FPages, 1);
    for (int p = 0; p < kPageCount; ++p) {
        auto *tab = new QWidget;
        auto *layout = new QVBoxLayout(tab);
        FGrids[p] = new TDBGrid;
        FGrids[p]->setObjectName(QStringLiteral("grd%1").arg(p));
        FSources[p] = std::make_unique<TDataSource>();
        FGrids[p]->SetDataSource(FSources[p].get());
        FGrids[p]->OnCalcCellColors = [](TDBGrid *, TField *Field, int, bool, TCellAttributes &Attributes) {
            // Read-only columns are painted in the button-face colour.
            if (Field && Field->ReadOnly())
                Attributes.Brush = QColor(240, 240, 240);
        };
        // The "in use" columns of the varieties and classes are check boxes.
        FGrids[p]->CheckBoxFields = {QStringLiteral("IsCurrent")};
        if (!FConfig.Editing)
            FGrids[p]->SetOptions(FGrids[p]->Options() & ~dgEditing);
        layout->addWidget(FGrids[p], 1);
        auto *buttons = new QHBoxLayout;
        layout->addLayout(buttons);
        const auto button = [buttons, this](const QString &Caption, const char *Name, bool Enabled = true) {
            auto *b = new QPushButton(Caption);
            b->setObjectName(QLatin1String(Name));
            b->setEnabled(Enabled && FConfig.Editing);
            buttons->addWidget(b);
            return b;
        };
        switch (p) {
        case pgVarieties: {
            connect(button(QStringLiteral("&Add... "), "btAddVariety"), &QPushButton::clicked, this,
                    [this] { AddVariety(); });
            connect(button(QStringLiteral("&Edit..."), "btEditVariety"), &QPushButton::clicked, this,
                    [this] { EditVariety(); });
            QPushButton *del = button(QStringLiteral("&Delete "), "btDeleteVariety", FConfig.DeleteCommands);
            connect(del, &QPushButton::clicked, this, [this] { DeleteVariety(); });
            QPushButton *back = button(QStringLiteral("Back Date Cost&s..."), "btBackDateCosts");
            back->setVisible(FConfig.BackDateCosts);
            connect(back, &QPushButton::clicked, this, [this] {
                ScafoldCommands::OpenScreenFor(QStringLiteral("Back Date Costs"),
                                               ScafoldCommands::Screen<"ShowBackDater">(), {8, FCropID},
                                               QStringLiteral("TCropSetupForm.btBackDateCostsClick()"));
            });
            auto *guides = new QToolButton;
            guides->setObjectName(QStringLiteral("btGuides"));
            guides->setText(QStringLiteral("Crop Monitoring  Guides"));
            guides->setPopupMode(QToolButton::InstantPopup);
            auto *guideMenu = new QMenu(guides);
            guideMenu->addAction(QStringLiteral("Crop Observations Guides"), this, [this] { ObservationGuides(); });
            guideMenu->addAction(QStringLiteral("Leaf Test Guides"), this, [this] { LeafTestGuides(); });
            guideMenu->addAction(QStringLiteral("Sap Test Guides"), this, [this] { SapTestGuides(); });
            guides->setMenu(guideMenu);
            guides->setVisible(FConfig.Guides);
            buttons->addWidget(guides);
            break;
        }
        case pgHarvestClasses: {
            connect(button(QStringLiteral("&Add Class"), "btAddClass"), &QPushButton::clicked, this,
                    [this] { AddClass(); });
            connect(button(QStringLiteral("&Edit Class"), "btEditClass"), &QPushButton::clicked, this,
                    [this] { EditClass(); });
            QPushButton *del = button(QStringLiteral("&Delete Class"), "btDeleteClass", FConfig.DeleteCommands);
            connect(del, &QPushButton::clicked, this, [this] { DeleteClass(); });
            QPushButton *back = button(QStringLiteral("Back Date Inc&ome"), "btBackDateIncome");
            back->setVisible(FConfig.BackDateIncome);
            connect(back, &QPushButton::clicked, this, [this] {
                ScafoldCommands::OpenScreenFor(QStringLiteral("Back Date Income"),
                                               ScafoldCommands::Screen<"ShowBackDater">(), {9, FCropID},
                                               QStringLiteral("TCropSetupForm.btBackDateIncomeClick()"));
            });
            break;
        }
        default: {
            static const char *const captions[kPageCount] = {"",
                                                             "&Add/Remove Nutrients...",
                                                             "&Add/Remove Growth Stages...",
                                                             "&Add/Remove Pest Items...",
                                                             "&Add/Remove Monitoring Items...",
                                                             "",
                                                             "&Add/Remove Monitoring Items..."};
            QPushButton *pick = button(QLatin1String(captions[p]), "btPick");
            pick->setObjectName(QStringLiteral("btPick%1").arg(p));
            connect(pick, &QPushButton::clicked, this, [this, p] { PickItems(TPage(p)); });
        }
        }
        buttons->addStretch();
        FPages->addTab(tab, QLatin1String(kPageCaptions[p]));
        FPages->setTabVisible(p, FConfig.Page[p]);
    }

    FLeft->setVisible(FConfig.CropList);
    for (QWidget *w : {static_cast<QWidget *>(FNewCrop), static_cast<QWidget *>(FTools), static_cast<QWidget *>(notes),
                       static_cast<QWidget *>(mapStyle)})
        w->setVisible(FConfig.CropList);
    FNewCrop->setEnabled(FConfig.Editing);
    mapStyle->setEnabled(FConfig.Editing);
    browse->setVisible(FConfig.Browse);
    browse->setEnabled(FConfig.BrowseEnabled);
    if (FVitOnly) {
        // The master crop alone: the header shrinks to its name and cannot be changed.
        FHeader->setEnabled(false);
        for (int r = 1; r < header->rowCount(); ++r)
            for (int c = 0; c < header->columnCount(); ++c)
                if (QLayoutItem *item = header->itemAtPosition(r, c))
                    if (item->widget())
                        item->widget()->hide();
        resize(width() - FLeft->width(), height() + 4);
    }

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(season, &QPushButton::clicked, this, [this] { GrowingSeason(); });
    connect(FNewCrop, &QPushButton::clicked, this, [this] { NewCrop(); });
    connect(mapStyle, &QPushButton::clicked, this, [] { ShowAssignStyleDlg(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        Global::PostIfEditing(FVarieties.get());
        std::unique_ptr<TovQuery> list = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM CropNames WHERE CropID <> %1 ORDER BY CropName").arg(kMasterCropID));
        BrowseView::BrowseDataset(QStringLiteral("Crop List"), list.get(), {0, 4, 5});
    });
    connect(FCropList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *Item) {
        if (!Item)
            return;
        try {
            SelectCrop(Item->text());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TCropSetupForm.SelectCrop()"));
        }
    });
    connect(FCropList, &QListWidget::itemDoubleClicked, this, [this] {
        if (FConfig.Editing)
            EditCrop();
    });
    connect(notes, &QPushButton::clicked, this, [this] { EditNotes(); });
}

void TCropSetupForm::OpenDetails()
{
    FCrops = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM CropNames ORDER BY CropName"),
                               dbUtil::ooLive | dbUtil::ooReRaise);
    // Every crop post changes what other screens list.
    FCrops->AfterPost = [](TDataSet *) { ListRefresh::MarkAllListsChanged(); };
    LogEdits(FCrops.get(), QStringLiteral("CropNames"));
    for (int k = 0; k < 5; ++k)
        FDetails[k] = std::make_unique<TCropDetailData>(CropDataModel::TCropDetail(k), FVitOnly);
}

void TCropSetupForm::FillCropList(bool KeepSelection, int SelectCropID)
{
    QString remembered;
    if (KeepSelection && FCropList->currentItem())
        remembered = FCropList->currentItem()->text();
    const QSignalBlocker block(FCropList);
    FCropList->clear();
    FCrops->Close();
    FCrops->Open();
    for (FCrops->First(); !FCrops->Eof(); FCrops->Next()) {
        const int id = FCrops->FieldByName(QStringLiteral("CropID"))->AsInteger();
        if (id == kMasterCropID && !FVitOnly)
            continue;
        auto *item = new QListWidgetItem(FCrops->FieldByName(QStringLiteral("CropName"))->AsString(), FCropList);
        item->setData(Qt::UserRole, id);
    }
    if (FCropList->count() == 0) {
        SetDisabled(true);
        return;
    }
    int row = 0;
    for (int r = 0; r < FCropList->count(); ++r) {
        const int id = FCropList->item(r)->data(Qt::UserRole).toInt();
        if ((SelectCropID != 0 && id == SelectCropID) ||
            (SelectCropID == 0 && remembered.isEmpty() && FVitOnly && id == kMasterCropID) ||
            (SelectCropID == 0 && !remembered.isEmpty() &&
             FCropList->item(r)->text().compare(remembered, Qt::CaseInsensitive) == 0)) {
            row = r;
            break;
        }
    }
    FCropList->setCurrentRow(row);
    try {
        SelectCrop(FCropList->item(row)->text());
    } catch (...) {
        FCropList->setCurrentRow(-1);
        SetDisabled(true);
        throw;
    }
}

bool TCropSetupForm::LocateCrop(int CropID)
{
    return FCrops->Locate(QStringLiteral("CropID"), CropID);
}

void TCropSetupForm::SelectCrop(const QString &Name)
{
    if (!FCrops->Locate(QStringLiteral("CropName"), Name)) {
        SetDisabled(true);
        throw Exception(QStringLiteral("Unable to Locate Crop Name record\n\n") + Name);
    }
    SetDisabled(false);
    FCropID = FCrops->FieldByName(QStringLiteral("CropID"))->AsInteger();
    // An "&" in a name is shown as it is (the caption reads no accelerators).
    FCropCaption->setText(Name);
    FCropType->setText(FCrops->FieldByName(QStringLiteral("CropType"))->AsString());
    // Units by their long names: plural for what is planted or harvested, singular for the area it is per.
    const auto unitName = [](TField *Unit, int Flags) {
        if (Unit->IsNull())
            return QString();
        const QString stored = dbUtil::GetSQLString(
            QStringLiteral("SELECT LongUnit FROM Units WHERE UnitID = %1").arg(Unit->AsInteger()), QString(),
            dbUtil::CurrentDataAlias);
        return stored.isEmpty() ? stored : Units::StandardUnitName(Unit->AsInteger(), stored, Units::unLong | Flags);
    };
    const auto per = [](const QString &Unit, const QString &Area) {
        return Unit.isEmpty() || Area.isEmpty() ? Unit : Unit + QStringLiteral(" per ") + Area;
    };
    FPlanting->setText(per(unitName(FCrops->FieldByName(QStringLiteral("PlantUnits")), 0),
                           unitName(FCrops->FieldByName(QStringLiteral("PlantUnitsPer")), Units::unSingular)));
    FHarvest->setText(per(unitName(FCrops->FieldByName(QStringLiteral("HarvestUnit")), 0),
                          unitName(FCrops->FieldByName(QStringLiteral("HarvestUnitPer")), Units::unSingular)));
    FSeedGrade->setText(FCrops->FieldByName(QStringLiteral("SeedGradeFactor"))->AsString());
    FCACode->setText(FCrops->FieldByName(QStringLiteral("CACode"))->AsString());
    if (QAction *del = findChild<QAction *>(QStringLiteral("mniDeleteCrop")))
        del->setEnabled(FConfig.DeleteCommands && CanDeleteCrop(Name));
    Global::UpdateNotesButton(Button(QStringLiteral("btNotes")), FCrops.get(), nullptr, nullptr);

    // Every detail follows the crop.
    FVarieties =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM CropVarieties WHERE CropID = %1 ORDER BY Variety").arg(FCropID),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    ShowFields(FVarieties.get(), {{"Variety", "Variety"},
                                  {"CACode", "CA Code"},
                                  {"SeedCost", "Seed/Plant Cost"},
                                  {"IsCurrent", "Currently In Use?"}});
    ShowAsMoney(FVarieties.get(), QStringLiteral("SeedCost"));
    SetReadOnlyField(FVarieties.get(), QStringLiteral("Variety"), true);
    LogEdits(FVarieties.get(), QStringLiteral("CropVarieties"));
    FClasses =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM HarvestClasses WHERE CropID = %1 ORDER BY Class").arg(FCropID),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    ShowFields(
        FClasses.get(),
        {{"Class", "Class"}, {"CACode", "CA Code"}, {"BasePrice", "Base Price"}, {"IsCurrent", "Currently in Use?"}});
    ShowAsMoney(FClasses.get(), QStringLiteral("BasePrice"));
    SetReadOnlyField(FClasses.get(), QStringLiteral("Class"), true);
    FClasses->AfterPost = [this](TDataSet *) { RecordChange(QStringLiteral("HarvestClasses")); };
    LogEdits(FClasses.get(), QStringLiteral("HarvestClasses"));
    for (int k = 0; k < 5; ++k) {
        FDetails[k]->Open(FCropID);
        TovQuery *d = FDetails[k]->Detail();
        const QString table = CropDataModel::CropDetailTable(CropDataModel::TCropDetail(k));
        LogEdits(d, table);
        d->AfterPost = [this, table, k](TDataSet *) {
            RecordChange(table);
            // A Merado ID went to the master list: the lookups read it afresh.
            if (FMeradoWritten.remove(k)) {
                FDetails[k]->Master()->Close();
                FDetails[k]->Master()->Open();
                FDetails[k]->Detail()->Refresh();
            }
        };
    }
    TovQuery *nutr = FDetails[CropDataModel::cdNutrRemoved]->Detail();
    ShowFields(nutr, {{"Nutrient", "Nutrient"}, {"CACode", "CACode"}, {"Amount", "Kg/Tonne"}});
    TovQuery *stages = FDetails[CropDataModel::cdGrowthStages]->Detail();
    ShowFields(stages, {{"Stage", "Stage"},
                        {"CACode", "CA Code"},
                        {"DaysFromOrigin", "Days from Origin"},
                        {"MeradoGrowthStageID", "Merado ID"}});
    TovQuery *pests = FDetails[CropDataModel::cdPestList]->Detail();
    ShowFields(
        pests,
        {{"ItemName", "Pest or Disease"}, {"CACode", "CA Code"}, {"ItemType", "Item Type"}, {"MeradoID", "Merado ID"}});
    TovQuery *mon = FDetails[CropDataModel::cdCMonItems]->Detail();
    ShowFields(mon, {{"Item", "Monitoring Item"}, {"CACode", "CA Code"}, {"GrowthID", "Performed at Growth Stage"}});
    // Monitoring items of ID 0 or below stay hidden with the crop filter.
    mon->SetFilter(QStringLiteral("ItemID > 0"));
    mon->SetFiltered(true);
    TovQuery *harv = FDetails[CropDataModel::cdHarvMonSel]->Detail();
    ShowFields(harv, {{"Item", "Harvest Item"}, {"CACode", "CACode"}});
    for (TDataSet *d : {static_cast<TDataSet *>(FVarieties.get()), static_cast<TDataSet *>(FClasses.get()),
                        static_cast<TDataSet *>(nutr), static_cast<TDataSet *>(stages), static_cast<TDataSet *>(pests),
                        static_cast<TDataSet *>(mon), static_cast<TDataSet *>(harv)}) {
        for (const char *name : {"CACode"})
            if (TField *f = d->FindField(QLatin1String(name)); f && !FConfig.CACode)
                f->SetVisible(false);
        for (const char *name : {"MeradoGrowthStageID", "MeradoID"})
            if (TField *f = d->FindField(QLatin1String(name))) {
                f->SetVisible(FConfig.MeradoColumns);
                f->SetReadOnly(FConfig.MeradoReadOnly);
            }
        for (const char *name : {"DaysFromOrigin", "GrowthID"})
            if (TField *f = d->FindField(QLatin1String(name)); f && !FConfig.DaysColumns)
                f->SetVisible(false);
        // Names come from the master lists and are not typed here.
        for (const char *name : {"Nutrient", "Stage", "ItemName", "ItemType", "Item"})
            if (TField *f = d->FindField(QLatin1String(name)))
                f->SetReadOnly(true);
    }
    FillStageDropDown();
    // The Merado ID typed in the grid is stored on the master list row, not on the crop's row.
    for (const TPage page : {pgGrowthStages, pgPests})
        if (TField *f = Detail(page)->FindField(page == pgGrowthStages ? QStringLiteral("MeradoGrowthStageID")
                                                                       : QStringLiteral("MeradoID")))
            f->OnSetText = [this, page](TField *, const QString &Text) {
                const QString text = Text.trimmed();
                bool ok = true;
                const int id = text.toInt(&ok);
                if (!text.isEmpty() && !ok)
                    throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(Text));
                SetMeradoID(page, text.isEmpty() ? QVariant() : QVariant(id));
            };
    for (int p = 0; p < kPageCount; ++p)
        FSources[p]->SetDataSet(Detail(TPage(p)));
}

void TCropSetupForm::FillStageDropDown()
{
    TStringList stages;
    dBLists::FillGrowthStages(&stages, FCropID);
    QList<TDBGrid::TPickItem> items;
    for (int i = 0; i < stages.Count(); ++i)
        items.append({stages.Strings(i), QVariant(Global::SlotID(stages.Objects(i)))});
    FGrids[pgCMon]->SetPickList(QStringLiteral("GrowthID"), items);
}

void TCropSetupForm::SetDisabled(bool Disabled)
{
    FDisabled = Disabled;
    FHeader->setEnabled(!Disabled && !FVitOnly);
    for (int p = 0; p < kPageCount; ++p) {
        for (QPushButton *b : FPages->widget(p)->findChildren<QPushButton *>())
            b->setEnabled(!Disabled && FConfig.Editing &&
                          (b->objectName().startsWith(QLatin1String("btDelete")) ? FConfig.DeleteCommands : true));
        if (Disabled)
            FSources[p]->SetDataSet(nullptr);
    }
    for (QAction *a : FTools->menu()->actions())
        if (Disabled)
            a->setEnabled(a->text() == QLatin1String("&New Crop...") && FConfig.Editing);
    FTools->setEnabled(!Disabled);
    if (QPushButton *b = Button(QStringLiteral("btGrowingSeason")))
        b->setEnabled(!Disabled);
    if (QPushButton *b = Button(QStringLiteral("btNotes")))
        b->setEnabled(!Disabled);
    if (Disabled) {
        FCropID = 0;
        FCropCaption->clear();
    } else if (FConfig.Editing) {
        for (QAction *a : FTools->menu()->actions())
            if (a->objectName() != QLatin1String("mniInventory") && a->objectName() != QLatin1String("mniDeleteCrop"))
                a->setEnabled(true);
    }
}

void TCropSetupForm::ShowFirstPage(int PageNumber)
{
    const int page = FirstPage(PageNumber, FConfig);
    if (page >= 0)
        FPages->setCurrentIndex(page);
    if (FCropList->isVisibleTo(this) && FCropList->isEnabled())
        FCropList->setFocus();
}

void TCropSetupForm::RecordChange(const QString &Table)
{
    // Only the master crop's configuration is copied to the grape crops.
    static const QStringList copied = {QStringLiteral("GrowthStages"),   QStringLiteral("CMonItems"),
                                       QStringLiteral("HarvMonSel"),     QStringLiteral("PestList"),
                                       QStringLiteral("HarvestClasses"), QStringLiteral("CropNutrRemoved")};
    if (FVitOnly && copied.contains(Table))
        FChanged.insert(Table);
}

void TCropSetupForm::AfterChange()
{
    try {
        dBLists::CottonCrops = dBLists::ClientHasCottonCrops();
        FarmFilterServices::ApplyCottonMenus();
        if (dBLists::CottonCrops)
            AddCottonHarvestClasses();
        if (FClasses) {
            FClasses->Close();
            FClasses->Open();
        }
    } catch (const EDatabaseError &) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), FClasses.get(),
                                     QStringLiteral("TCropSetupForm.AddCottonToHarvestClasses() : Unable to Add "
                                                    "Cotton to Harvest Classes for all Cotton Crops.\n\nProcess "
                                                    "Terminated"));
    }
}

void TCropSetupForm::NewCrop()
{
    if (!FConfig.Editing)
        return;
    // Adding a crop lifts the disabled state first.
    SetDisabled(false);
    if (!fmCropNames::ShowAddCrop(FCrops.get())) {
        FillCropList(true);
        return;
    }
    const int id = FCrops->FieldByName(QStringLiteral("CropID"))->AsInteger();
    AfterChange();
    FillCropList(true, id);
}

void TCropSetupForm::EditCrop()
{
    if (!FConfig.Editing || FDisabled || FCropID == 0 || !LocateCrop(FCropID))
        return;
    const int id = FCropID;
    if (fmCropNames::ShowEditCrop(FCrops.get()))
        AfterChange();
    FillCropList(false, id);
}

void TCropSetupForm::DeleteCrop()
{
    if (!FConfig.DeleteCommands || FDisabled || !LocateCrop(FCropID) ||
        !CanDeleteCrop(FCrops->FieldByName(QStringLiteral("CropName"))->AsString()))
        return;
    fmCropNames::DeleteCropName(FCrops.get());
    AfterChange();
    FillCropList(false);
}

void TCropSetupForm::AddVariety()
{
    if (!FConfig.Editing || FCropID == 0 || !LocateCrop(FCropID))
        return;
    SetReadOnlyField(FVarieties.get(), QStringLiteral("Variety"), false);
    const auto guard = qScopeGuard([this] { SetReadOnlyField(FVarieties.get(), QStringLiteral("Variety"), true); });
    fmCropVariety::ShowAddVariety(FVarieties.get(), FCropID,
                                  FCrops->FieldByName(QStringLiteral("PlantUnits"))->AsInteger());
}

void TCropSetupForm::EditVariety()
{
    if (!FConfig.Editing || FCropID == 0 || FVarieties->IsEmpty() || !LocateCrop(FCropID))
        return;
    SetReadOnlyField(FVarieties.get(), QStringLiteral("Variety"), false);
    const auto guard = qScopeGuard([this] { SetReadOnlyField(FVarieties.get(), QStringLiteral("Variety"), true); });
    fmCropVariety::ShowEditVariety(FVarieties.get(), FCropID,
                                   FCrops->FieldByName(QStringLiteral("PlantUnits"))->AsInteger());
}

void TCropSetupForm::DeleteVariety()
{
    if (!FConfig.DeleteCommands || FVarieties->IsEmpty())
        return;
    const int crop = FCropID;
    fmCropVariety::DeleteCropVariety(FVarieties.get());
    if (FVitOnly) {
        if (!LocateCrop(kMasterCropID))
            throw Exception(QStringLiteral("Unable to Locate Master Crop!"));
        FillCropList(false, kMasterCropID);
        return;
    }
    FillCropList(false, LocateCrop(crop) ? crop : 0);
}

void TCropSetupForm::AddClass()
{
    if (FCropID == 0) {
        Note(QStringLiteral("Harvest Classes"), QStringLiteral("No CropID for Harvest Class found!?"));
        return;
    }
    SetReadOnlyField(FClasses.get(), QStringLiteral("Class"), false);
    const auto guard = qScopeGuard([this] { SetReadOnlyField(FClasses.get(), QStringLiteral("Class"), true); });
    fmHarvestClass::ShowAddHarvestClass(FClasses.get(), FCropID);
}

void TCropSetupForm::EditClass()
{
    if (!FClasses || FClasses->IsEmpty() || FClasses->FieldByName(QStringLiteral("CropID"))->IsNull()) {
        Note(QStringLiteral("Harvest Classes"), QStringLiteral("No CropID for Harvest Class found!?"));
        return;
    }
    SetReadOnlyField(FClasses.get(), QStringLiteral("Class"), false);
    const auto guard = qScopeGuard([this] { SetReadOnlyField(FClasses.get(), QStringLiteral("Class"), true); });
    fmHarvestClass::ShowEditHarvestClass(FClasses.get());
}

void TCropSetupForm::DeleteClass()
{
    if (!FClasses || FClasses->IsEmpty() || FClasses->FieldByName(QStringLiteral("CropID"))->IsNull()) {
        Note(QStringLiteral("Harvest Classes"), QStringLiteral("No CropID for Harvest Class found!?"));
        return;
    }
    if (fmHarvestClass::DeleteHarvestClass(FClasses.get())) {
        FClasses->Close();
        FClasses->Open();
        RecordChange(QStringLiteral("HarvestClasses"));
    }
}

void TCropSetupForm::PickItems(TPage Page)
{
    if (!FConfig.Editing || FCropID == 0 || kDetailOf[Page] < 0)
        return;
    TDataSet *detail = Detail(Page);
    FSources[Page]->SetDataSet(nullptr);
    bool changed = false;
    const QVariant crop(FCropID);
    switch (Page) {
    case pgNutrients:
        changed = PickItems::PickNutrients(detail, crop);
        break;
    case pgGrowthStages:
        changed = PickItems::PickGrowthStages(detail, crop);
        break;
    case pgPests:
        changed = PickItems::PickTargetsList(detail, crop, 0);
        break;
    case pgCMon:
        changed = PickItems::PickMonItems(detail, crop);
        break;
    case pgHarvMon:
        changed = PickItems::PickHarvMonItems(detail, crop);
        break;
    default:
        break;
    }
    FDetails[kDetailOf[Page]]->Open(FCropID);
    if (changed)
        RecordChange(CropDataModel::CropDetailTable(CropDataModel::TCropDetail(kDetailOf[Page])));
    // Re-attaches the grids to the reopened rows (and their shown columns).
    const QString name = FCropCaption->text();
    SelectCrop(name);
}

void TCropSetupForm::EditNotes()
{
    if (FDisabled || FCropID == 0 || !LocateCrop(FCropID))
        return;
    Global::PostIfEditing(FCrops.get());
    const bool write = FConfig.Editing;
    TStringList lines;
    lines.SetText(FCrops->FieldByName(QStringLiteral("Notes"))->AsString());
    QTextEdit buffer;
    buffer.setVisible(false);
    TField *linked = FCrops->FieldByName(QStringLiteral("LinkedDocuments"));
    if (!linked->IsNull())
        PadGlobals::ShowLinkedDocuments(&buffer, linked->AsString());
    const int options = write ? NotesEditor::noClear | NotesEditor::noTemplates | NotesEditor::noWordWrap
                              : NotesEditor::noClear | NotesEditor::noViewOnly | NotesEditor::noWordWrap;
    if (NotesEditor::ShowNotesEditor(lines, options, &buffer, QString()) && write) {
        FCrops->Edit();
        TField *notes = FCrops->FieldByName(QStringLiteral("Notes"));
        // Empty notes and documents are stored as null.
        if (lines.Text().trimmed().isEmpty())
            notes->Clear();
        else
            notes->SetAsString(lines.Text());
        if (buffer.toPlainText().trimmed().isEmpty())
            linked->Clear();
        else
            linked->SetAsString(PadGlobals::LinkedDocumentsToStore(&buffer));
        FCrops->Post();
    }
    Global::UpdateNotesButton(Button(QStringLiteral("btNotes")), FCrops.get(), nullptr, nullptr);
}

void TCropSetupForm::GrowingSeason()
{
    if (FCropID != 0 && LocateCrop(FCropID))
        fmCropSeason::ShowCropSeason(FCrops.get());
}

void TCropSetupForm::TestGuides(const QString &Table, const QString &Kind, int TestType, const QString &Word,
                                const QString &Caption)
{
    for (;;) {
        const QVariant variety = FVarieties && !FVarieties->IsEmpty()
                                     ? QVariant(FVarieties->FieldByName(QStringLiteral("VarietyID"))->AsInteger())
                                     : QVariant();
        std::unique_ptr<TovQuery> items = dbUtil::OpenQuery(
            QStringLiteral("SELECT LongName, ID, %1 AS CropId, %2 AS VarietyId FROM %3 WHERE UserPick > 0 ORDER BY "
                           "UserPick")
                .arg(FCropID)
                .arg(variety.isNull() ? QStringLiteral("NULL") : variety.toString(), Table),
            dbUtil::ooReRaise);
        if (!items->IsEmpty()) {
            if (variety.isNull()) {
                Note(Caption,
                     QStringLiteral("Please select at least one Variety to configure a %1 Test Item guide.").arg(Word));
                return;
            }
            CropGuides::ShowCropLTGSGuide(items.get(), Kind);
            return;
        }
        const QString question = QStringLiteral("%1 test items have not yet been setup or selected.\n\nWould you "
                                                "like to select / setup %2 test items now?")
                                     .arg(Word, Word.toLower());
        if (VekMessage::AskYesNoCancelNoDefault(Caption, QStringLiteral("Confirmation"), question,
                                                VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return;
        LabTestItems::ShowLabTestItemsSetup(TestType);
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UserPick > 0").arg(Table), 0,
                                    dbUtil::CurrentDataAlias) < 1)
            return;
    }
}

void TCropSetupForm::LeafTestGuides()
{
    TestGuides(QStringLiteral("LeafTest"), QStringLiteral("LEAF"), 1, QStringLiteral("Leaf"),
               QStringLiteral("Setup Leaf Test Items"));
}

void TCropSetupForm::SapTestGuides()
{
    TestGuides(QStringLiteral("SapTest"), QStringLiteral("SAP"), 4, QStringLiteral("Sap"),
               QStringLiteral("Setup Sap Test Items"));
}

void TCropSetupForm::ObservationGuides()
{
    if (!FVarieties || FVarieties->IsEmpty() || FVarieties->FieldByName(QStringLiteral("VarietyID"))->IsNull()) {
        Note(QStringLiteral("Varieties"),
             QStringLiteral("Please select at least one Variety to configure a Monitoring Item guide."));
        return;
    }
    CropGuides::ShowCropMIGSGuide(FVarieties.get());
}

bool TCropSetupForm::SetMeradoID(TPage Page, const QVariant &Value)
{
    if (!FConfig.MeradoColumns || FConfig.MeradoReadOnly || (Page != pgGrowthStages && Page != pgPests))
        return false;
    TDataSet *detail = Detail(Page);
    if (!detail || (detail->State() != dsEdit && detail->State() != dsInsert))
        return false;
    const bool stages = Page == pgGrowthStages;
    TField *key = detail->FieldByName(stages ? QStringLiteral("GrowthID") : QStringLiteral("PestID"));
    if (key->IsNull())
        return false;
    dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
                        .arg(stages ? QStringLiteral("GrowthStagesMaster") : QStringLiteral("TargetsList"),
                             stages ? QStringLiteral("MeradoGrowthStageID") : QStringLiteral("MeradoID"),
                             Value.isNull() || Value.toString().trimmed().isEmpty() ? QStringLiteral("NULL")
                                                                                    : QString::number(Value.toInt()),
                             stages ? QStringLiteral("GrowthID") : QStringLiteral("ItemID"))
                        .arg(key->AsInteger()));
    FMeradoWritten.insert(kDetailOf[Page]);
    return true;
}

bool TCropSetupForm::GridInsert(TPage Page)
{
    TDataSet *detail = Detail(Page);
    if (!detail || !FConfig.Editing)
        return false;
    if (detail->IsEmpty()) {
        QString caption;
        const QString text = EmptyGridNote(Page, &caption);
        if (!text.isEmpty())
            Note(caption, text);
        // The growth stages and monitoring items point the user to their Add/Remove command.
        if (Page == pgGrowthStages || Page == pgCMon) {
            QPushButton *pick = Button(QStringLiteral("btPick%1").arg(Page));
            Global::TrySetFocus(pick && pick->isEnabled() ? static_cast<QWidget *>(pick) : FCropList);
        }
        return false;
    }
    detail->Append();
    return true;
}

void TCropSetupForm::PostIfEditing(TDataSet *DataSet, const QString &Name)
{
    if (DataSet && (DataSet->State() == dsEdit || DataSet->State() == dsInsert)) {
        DataSet->Post();
        FPostOrder << Name;
    }
}

void TCropSetupForm::FormCloseQuery()
{
    // The crop's own after-post step waits until the details are in.
    TDataSetNotifyEvent afterPost = FCrops->AfterPost;
    FCrops->AfterPost = nullptr;
    const auto restore = qScopeGuard([this, afterPost] { FCrops->AfterPost = afterPost; });
    try {
        if (FCACode->isVisibleTo(this) && FCropID != 0 && LocateCrop(FCropID) &&
            FCACode->text() != FCrops->FieldByName(QStringLiteral("CACode"))->AsString()) {
            FCrops->Edit();
            FCrops->FieldByName(QStringLiteral("CACode"))->SetAsString(FCACode->text());
        }
        PostIfEditing(FDetails[CropDataModel::cdCMonItems]->Detail(), QStringLiteral("CMonItems"));
        PostIfEditing(FDetails[CropDataModel::cdGrowthStages]->Detail(), QStringLiteral("GrowthStages"));
        PostIfEditing(FVarieties.get(), QStringLiteral("CropVarieties"));
        PostIfEditing(FClasses.get(), QStringLiteral("HarvestClasses"));
        PostIfEditing(FCrops.get(), QStringLiteral("CropNames"));
    } catch (...) {
        Global::CancelIfEditing(FCrops.get());
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TCropSetupForm.FormCloseQuery()"));
    }
}

namespace CropSetup {

namespace {

void Run(int CropID, int PageNumber, int Options, bool ForCrop)
{
    Global::BeginBusyCursor();
    std::unique_ptr<TCropSetupForm> form;
    try {
        OpenSharedLists();
        form = std::make_unique<TCropSetupForm>(Options);
        if (form->VitOnly()) {
            if (!form->LocateCrop(kMasterCropID))
                throw Exception(QStringLiteral("Unable to Locate Master Crop!"));
            form->FillCropList(false, kMasterCropID);
        } else {
            // An unknown crop (-1 from panels whose areas carry different crops) opens the first one.
            form->FillCropList(false, ForCrop && form->LocateCrop(CropID) ? CropID : 0);
        }
        form->ShowFirstPage(ForCrop ? PageNumber : 0);
    } catch (...) {
        Global::ResetBusyCursor();
        CloseSharedLists(false);
        throw;
    }
    Global::ResetBusyCursor();
    KeyForms::ShowModal(form.get());
    form->FormCloseQuery();
    const QStringList changed(form->ChangedTables().cbegin(), form->ChangedTables().cend());
    form.reset();
    // Closing without changes copies nothing.
    if (!changed.isEmpty()) {
        Global::BeginBusyCursor();
        const auto reset = qScopeGuard([] { Global::ResetBusyCursor(); });
        ViticultureOnly::VitiUpdateCropConfigurationItems(changed, 0);
    }
    CloseSharedLists(false);
    ListRefresh::MarkAllListsChanged();
    Global::RefreshActiveForm(false);
}

} // namespace

void ShowCropSetup(int Options)
{
    Run(0, 0, Options, false);
}

void ShowCropSetupForCrop(int CropID, int PageNumber, int Options)
{
    Run(CropID, PageNumber, Options, true);
}

} // namespace CropSetup
