/*
 * Shows and maintains two lists in one dialog: the clones under each variety, and the rootstocks.
 * FVitOnly, fixed when the form is built, decides what the clones page works on: in a
 * viticulture-only dataset the crops are the grape varieties and their CropVarieties rows serve as
 * clones, otherwise clones are Vit_Clones rows under a crop's variety. Selecting in the tree
 * refills the clone grid and then sets the buttons; clone changes go through dialogs or live
 * queries, after which the grid is read again. The rootstock page is a small editor with browse,
 * edit and insert states, and a pending name is posted or dropped before another row is loaded.
 * FFilling silences the selection handlers while a list is rebuilt. After the dialog closes,
 * ShowRootstockAndClones brings added or edited grape varieties up to date.
 */
#include "vek/lists/forms/Rootstock.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/CloneName.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/lists/forms/fmCropVariety.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureMasterCrop.h"
#include "vek/vineyard/ViticultureConfigCopy.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Rootstock {

namespace {

// Every variety of a viticulture crop, and every variety that has clones. The first branch's ORDER BY is dropped by
// the statement translator; the last one orders the whole list.
const char *kVarietyListSQL =
    "SELECT DISTINCT CropNames.CropName, CropVarieties.Variety,CropVarieties.VarietyID FROM (CropNames INNER JOIN "
    "CropVarieties ON CropNames.CropID = CropVarieties.CropID) INNER JOIN Vit_Clones ON (CropVarieties.VarietyID = "
    "Vit_Clones.VarietyID) ORDER BY CropNames.CropName, CropVarieties.Variety UNION SELECT CropNames.CropName, "
    "CropVarieties.Variety,CropVarieties.VarietyID FROM CropNames INNER JOIN CropVarieties ON CropNames.CropID = "
    "CropVarieties.CropID WHERE (CropNames.Viticulture <> 0) ORDER BY CropNames.CropName, CropVarieties.Variety";

// The master crop is left out, so it can be neither listed nor edited as a variety. The same
// statement fills the tree and, opened live, feeds the crop dialogs, which is why it selects whole
// rows of one table.
QString GrapeVarietiesSQL()
{
    return QStringLiteral("select * from CropNames where (Viticulture<>0) and (CropID <> %1) order by CropName")
        .arg(ViticultureOnly::kMasterCropID);
}

// For showing only: the joins add the unit and crop names, and editing opens CropVarieties by
// itself. As they are inner joins, a row whose SeedCostUnit has no match in Units for the same
// client does not appear.
QString CloneQuerySQL(int CropID)
{
    return QStringLiteral(
               "SELECT CropVarieties.*, Units.LongUnit AS SeedCostUnitLong, CropNames.CropName FROM (CropVarieties "
               "INNER JOIN Units ON (CropVarieties.ClientID = Units.ClientID) AND (CropVarieties.SeedCostUnit = "
               "Units.UnitID)) INNER JOIN CropNames ON (CropVarieties.ClientID = CropNames.ClientID) AND "
               "(CropVarieties.CropID = CropNames.CropID) WHERE CropVarieties.CropID = %1 ORDER BY "
               "CropVarieties.Variety")
        .arg(CropID);
}

// The grape variety's planting unit; false when the variety is gone (the command then does nothing).
bool GrapeVarietyPlantUnits(int CropID, int &PlantUnits)
{
    std::unique_ptr<TovQuery> crop = dbUtil::OpenQuery(
        QStringLiteral("SELECT PlantUnits FROM CropNames WHERE CropID = %1").arg(CropID), dbUtil::ooReRaise);
    if (crop->IsEmpty())
        return false;
    PlantUnits = crop->Field(0)->AsInteger();
    return true;
}

// The tree items, the first column of the clone grid and the rootstock list all keep their
// database key under this role.
const int kIDRole = Qt::UserRole;
const int kLevelRole = Qt::UserRole + 1; // 0 crop, 1 the clone level

} // namespace

// Administrators may always write; anyone else needs write permission as seed and fertiliser
// agronomist or as configuration administrator. Without a permission object or its global roles
// the answer is no.
bool CanWriteVineyardLists()
{
    if (UserCaps::UserIsAdmin())
        return true;
    TVekPermission *root = UserCaps::Permissions();
    if (!root || !root->GlobalRoles)
        return false;
    auto writes = [](TPermission *P) { return P && P->Write(); };
    return writes(root->GlobalRoles->SeedAndFertAgronomist) || writes(root->GlobalRoles->ConfigAdmin);
}

// FVitOnly and FCanWrite are worked out once here and steer the whole form, so a change of client
// or permissions shows only in a newly built form.
TRootstockandClone::TRootstockandClone(int Page, QWidget *Parent)
    : QDialog(Parent), FVitOnly(ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID)),
      FCanWrite(CanWriteVineyardLists())
{
    setObjectName(QStringLiteral("RootstockandClone"));
    setWindowTitle(FVitOnly ? QStringLiteral("Viticulture Varieties, Clones and Rootstock Lists")
                            : QStringLiteral("Rootstock Varieties and Clones Lists"));
    auto *layout = new QVBoxLayout(this);

    auto *toolbar = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("&Close"));
    FTools = new QToolButton;
    FTools->setText(QStringLiteral("&Tools"));
    FTools->setPopupMode(QToolButton::InstantPopup);
    auto *tools = new QMenu(FTools);
    QAction *editVariety = tools->addAction(QStringLiteral("Edit Variety"));
    QAction *deleteVariety = tools->addAction(QStringLiteral("Delete Variety"));
    FTools->setMenu(tools);
    FAddVariety = new QPushButton(QStringLiteral("&Add Variety..."));
    toolbar->addWidget(close);
    toolbar->addWidget(FTools);
    toolbar->addWidget(FAddVariety);
    toolbar->addStretch();
    layout->addLayout(toolbar);
    // The grape variety commands exist only where each crop is a grape variety.
    TVekPermission *root = UserCaps::Permissions();
    // Missing permission objects do not count as read-only here, whereas Delete Variety below
    // needs an explicit write permission or an administrator.
    const bool croppingReadOnly = root && root->Cropping && root->Cropping->IsReadOnly();
    FTools->setVisible(FVitOnly && !croppingReadOnly);
    FAddVariety->setVisible(FVitOnly);
    FAddVariety->setEnabled(FCanWrite);
    deleteVariety->setVisible(UserCaps::UserIsAdmin() || (root && root->Cropping && root->Cropping->Write()));

    FPages = new QTabWidget;
    layout->addWidget(FPages);

    // Clones page.
    auto *clonesPage = new QWidget;
    auto *clonesRow = new QHBoxLayout(clonesPage);
    FList = new QTreeWidget;
    FList->setObjectName(QStringLiteral("VarietyList"));
    FList->setHeaderHidden(true);
    clonesRow->addWidget(FList, 1);
    auto *clonePanel = new QVBoxLayout;
    FCloneCaption = new QLabel;
    clonePanel->addWidget(FCloneCaption);
    FClones = new QTableWidget;
    FClones->setObjectName(QStringLiteral("CloneGrid"));
    FClones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FClones->setSelectionBehavior(QAbstractItemView::SelectRows);
    FClones->setSelectionMode(QAbstractItemView::SingleSelection);
    FClones->verticalHeader()->hide();
    // The column count must agree with RefreshClones, which fills three cells a row in a
    // viticulture-only dataset and one otherwise.
    if (FVitOnly) {
        FClones->setColumnCount(3);
        FClones->setHorizontalHeaderLabels(
            {QStringLiteral("Clone"), QStringLiteral("Plant Cost"), QStringLiteral("Include in\npick lists?")});
    } else {
        FClones->setColumnCount(1);
        FClones->setHorizontalHeaderLabels({QStringLiteral("Clone")});
    }
    FClones->horizontalHeader()->setStretchLastSection(true);
    clonePanel->addWidget(FClones);
    auto *cloneButtons = new QHBoxLayout;
    FAddClone = new QPushButton(QStringLiteral("&Add Clone..."));
    FEditClone = new QPushButton(QStringLiteral("&Edit Clone"));
    FDeleteClone = new QPushButton(QStringLiteral("&Delete Clone"));
    for (QPushButton *b : {FAddClone, FEditClone, FDeleteClone})
        cloneButtons->addWidget(b);
    clonePanel->addLayout(cloneButtons);
    clonesRow->addLayout(clonePanel, 2);
    FPages->addTab(clonesPage, FVitOnly ? QStringLiteral("Variety List") : QStringLiteral("Clones List"));

    // Rootstock page.
    auto *rootPage = new QWidget;
    auto *rootRow = new QHBoxLayout(rootPage);
    FRootstocks = new QListWidget;
    FRootstocks->setObjectName(QStringLiteral("RootstockList"));
    rootRow->addWidget(FRootstocks, 1);
    auto *rootPanel = new QVBoxLayout;
    FRootstockCaption = new QLabel;
    rootPanel->addWidget(FRootstockCaption);
    rootPanel->addWidget(new QLabel(QStringLiteral("Rootstock Name")));
    FRootstockName = new QLineEdit;
    FRootstockName->setObjectName(QStringLiteral("RootstockName"));
    FRootstockName->setMaxLength(50);
    FRootstockName->setReadOnly(!FCanWrite);
    rootPanel->addWidget(FRootstockName);
    auto *rootButtons = new QHBoxLayout;
    FAddRootstock = new QPushButton(QStringLiteral("&Add..."));
    FDeleteRootstock = new QPushButton(QStringLiteral("&Delete"));
    FPostRootstock = new QPushButton(QStringLiteral("Post"));
    FCancelRootstock = new QPushButton(QStringLiteral("Cancel"));
    for (QPushButton *b : {FAddRootstock, FDeleteRootstock, FPostRootstock, FCancelRootstock})
        rootButtons->addWidget(b);
    rootPanel->addLayout(rootButtons);
    rootPanel->addStretch();
    rootRow->addLayout(rootPanel, 2);
    FPages->addTab(rootPage, QStringLiteral("Rootstock Varieties"));

    // A rootstock name still being edited is posted first. If the post is refused, for an empty or
    // duplicate name, the form stays open with the text in place.
    connect(close, &QPushButton::clicked, this, [this] {
        if (RootstockEditing() && !PostRootstock())
            return;
        accept();
    });
    connect(FAddVariety, &QPushButton::clicked, this, [this] { AddVariety(); });
    connect(editVariety, &QAction::triggered, this, [this] { EditVariety(); });
    connect(deleteVariety, &QAction::triggered, this, [this] { DeleteVariety(); });
    connect(FList, &QTreeWidget::currentItemChanged, this, [this] {
        if (!FFilling)
            VarietySelected();
    });
    // A double click does what the Tools menu would, so it must respect the same conditions: the
    // menu is hidden when cropping is read-only and disabled when no variety is selected.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FVitOnly && FTools->isVisible() && FTools->isEnabled())
            EditVariety();
    });
    connect(FAddClone, &QPushButton::clicked, this, [this] { AddClone(); });
    connect(FEditClone, &QPushButton::clicked, this, [this] { EditClone(); });
    connect(FClones, &QTableWidget::cellDoubleClicked, this, [this] {
        if (FEditClone->isEnabled())
            EditClone();
    });
    connect(FDeleteClone, &QPushButton::clicked, this, [this] { DeleteClone(); });
    connect(FRootstocks, &QListWidget::currentItemChanged, this, [this] {
        if (!FFilling)
            RootstockSelected();
    });
    // textEdited fires only for the user's typing, not for setText, so loading a name into the box
    // does not start an edit. The first keystroke on a stored rootstock moves the state from
    // browse to edit and enables Post and Cancel.
    connect(FRootstockName, &QLineEdit::textEdited, this, [this] {
        if (FRootstockState == rsBrowse && FRootstockID > 0 && FCanWrite) {
            FRootstockState = rsEdit;
            UpdateRootstockButtons();
        }
    });
    connect(FAddRootstock, &QPushButton::clicked, this, [this] { AddRootstock(); });
    connect(FDeleteRootstock, &QPushButton::clicked, this, [this] { DeleteRootstock(); });
    connect(FPostRootstock, &QPushButton::clicked, this, [this] { PostRootstock(); });
    connect(FCancelRootstock, &QPushButton::clicked, this, [this] { CancelRootstock(); });
    // Coming to the clones page reads the clones again. Coming to the rootstock page drops any
    // name left half edited there and goes back to browsing.
    connect(FPages, &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index == 0)
            RefreshClones();
        else {
            CancelRootstock();
        }
    });

    // Both lists are filled before the page is chosen. No item has the key -1, so the first entry
    // of the tree becomes current.
    FillVarietyList(-1);
    RefreshRootstocks(QString());
    FPages->setCurrentIndex(Page == 1 ? 1 : 0);
}

void TRootstockandClone::Note(const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

// ----- clones page -----

void TRootstockandClone::FillVarietyList(int SelectID)
{
    // Clearing and filling the tree changes the current item repeatedly. The flag holds those
    // signals back, and VarietySelected is called once at the end instead.
    FFilling = true;
    FList->clear();
    QTreeWidgetItem *select = nullptr;
    if (FVitOnly) {
        std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(GrapeVarietiesSQL(), dbUtil::ooReRaise);
        for (crops->First(); !crops->Eof(); crops->Next()) {
            auto *item = new QTreeWidgetItem(FList, {crops->FieldByName(QStringLiteral("CropName"))->AsString()});
            item->setData(0, kIDRole, crops->FieldByName(QStringLiteral("CropID"))->AsInteger());
            // There are no crop headings in this mode: each top-level item is itself at the clone
            // level and carries a CropID, not a VarietyID.
            item->setData(0, kLevelRole, 1);
            if (item->data(0, kIDRole).toInt() == SelectID)
                select = item;
        }
    } else {
        // The UNION removes duplicates, so a viticulture variety that also has clones is listed
        // once.
        std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(QString::fromLatin1(kVarietyListSQL), dbUtil::ooReRaise);
        QTreeWidgetItem *crop = nullptr;
        QString cropName;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString name = rows->Field(0)->AsString();
            // A heading starts whenever the crop name changes, which relies on the statement's
            // order by crop name. Rows (A, x), (A, y), (B, z) give heading A with two varieties
            // and heading B with one; unsorted rows would repeat headings.
            if (!crop || name != cropName) {
                crop = new QTreeWidgetItem(FList, {name});
                // A heading gets no key, so its key reads as 0 and the level is what tells it from
                // a variety.
                crop->setData(0, kLevelRole, 0);
                cropName = name;
            }
            auto *item = new QTreeWidgetItem(crop, {rows->Field(1)->AsString()});
            item->setData(0, kIDRole, rows->Field(2)->AsInteger());
            item->setData(0, kLevelRole, 1);
            if (item->data(0, kIDRole).toInt() == SelectID)
                select = item;
        }
        FList->expandAll();
    }
    // When the wanted key is not found, the first top-level item is taken. Outside a
    // viticulture-only dataset that is a crop heading, so the clone grid stays empty until a
    // variety under it is chosen.
    if (!select && FList->topLevelItemCount() > 0)
        select = FList->topLevelItem(0);
    FList->setCurrentItem(select);
    FFilling = false;
    VarietySelected();
}

// Selects the clone-level item with this key and returns false, leaving the selection as it was,
// when there is none. Headings are skipped by their level. The clones are refilled by the tree's
// selection signal, not from here.
bool TRootstockandClone::SelectVarietyID(int ID)
{
    for (QTreeWidgetItemIterator it(FList); *it; ++it) {
        if ((*it)->data(0, kLevelRole).toInt() == 1 && (*it)->data(0, kIDRole).toInt() == ID) {
            FList->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// Returns 0 when nothing or only a crop heading is selected; callers take any value above 0 as a
// usable variety. The value is a CropID in a viticulture-only dataset and a VarietyID otherwise.
int TRootstockandClone::SelectedCloneLevelID() const
{
    QTreeWidgetItem *item = FList->currentItem();
    if (!item || item->data(0, kLevelRole).toInt() != 1)
        return 0;
    return item->data(0, kIDRole).toInt();
}

// Runs on each change of the tree's selection and once after each filling. A heading or an empty
// tree is normal and only empties the grid, while a clone-level item without a positive key is
// reported to the user.
void TRootstockandClone::VarietySelected()
{
    QTreeWidgetItem *item = FList->currentItem();
    const bool cloneLevel = item && item->data(0, kLevelRole).toInt() == 1;
    if (cloneLevel && item->data(0, kIDRole).toInt() <= 0)
        Note(QStringLiteral("%1 does not exist").arg(QStringLiteral("Variety")));
    FCloneCaption->setText(item ? item->text(0) : QStringLiteral("No %1 selected").arg(QStringLiteral("Variety")));
    RefreshClones();
}

void TRootstockandClone::RefreshClones()
{
    // The current key must be read before the rows are cleared, since it is stored in the grid
    // itself. The row with that key becomes current again if it is still listed.
    const int keep = CurrentCloneKey();
    FClones->setRowCount(0);
    const int id = SelectedCloneLevelID();
    if (id > 0) {
        std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
            FVitOnly ? CloneQuerySQL(id)
                     : QStringLiteral("SELECT CloneID, Clone FROM Vit_Clones WHERE VarietyID = %1 ORDER BY Clone").arg(id),
            dbUtil::ooReRaise);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const int row = FClones->rowCount();
            FClones->insertRow(row);
            if (FVitOnly) {
                auto *name = new QTableWidgetItem(rows->FieldByName(QStringLiteral("Variety"))->AsString());
                // The key behind a row is a VarietyID here and a CloneID in the other branch, so
                // whoever uses CurrentCloneKey must choose the table by FVitOnly.
                name->setData(kIDRole, rows->FieldByName(QStringLiteral("VarietyID"))->AsInteger());
                FClones->setItem(row, 0, name);
                TField *cost = rows->FieldByName(QStringLiteral("SeedCost"));
                // A null cost shows as blank before the slash, so it is not mistaken for a cost of
                // 0.
                FClones->setItem(row, 1,
                                 new QTableWidgetItem(
                                     (cost->IsNull() ? QString() : SysUtils::CurrToStr(cost->AsFloat())) + QStringLiteral(" / ") +
                                     rows->FieldByName(QStringLiteral("SeedCostUnitLong"))->AsString()));
                auto *pick = new QTableWidgetItem;
                pick->setCheckState(rows->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean() ? Qt::Checked
                                                                                                 : Qt::Unchecked);
                // The grid's edit triggers do not stop a click on a check box, so the flag is
                // removed to make the mark display only.
                pick->setFlags(pick->flags() & ~Qt::ItemIsUserCheckable);
                FClones->setItem(row, 2, pick);
            } else {
                auto *name = new QTableWidgetItem(rows->FieldByName(QStringLiteral("Clone"))->AsString());
                name->setData(kIDRole, rows->FieldByName(QStringLiteral("CloneID"))->AsInteger());
                FClones->setItem(row, 0, name);
            }
            if (FClones->item(row, 0)->data(kIDRole).toInt() == keep)
                FClones->setCurrentCell(row, 0);
        }
        // Reached when the kept key is gone, as after a deletion or a change of variety; the first
        // row is then current, so Edit and Delete have a row to act on.
        if (FClones->currentRow() < 0 && FClones->rowCount() > 0)
            FClones->setCurrentCell(0, 0);
    }
    UpdateCloneButtons();
}

// Returns -1 when no row is current, which sets this apart from the 0 that RunCloneDialog uses for
// a clone still to be added.
int TRootstockandClone::CurrentCloneKey() const
{
    const int row = FClones->currentRow();
    if (row < 0 || !FClones->item(row, 0))
        return -1;
    return FClones->item(row, 0)->data(kIDRole).toInt();
}

// Adding needs a selected variety and write permission; editing and deleting also need at least
// one row. Tools follows the variety alone, as its commands act on the variety and not on a clone.
void TRootstockandClone::UpdateCloneButtons()
{
    const bool canAdd = SelectedCloneLevelID() > 0 && FCanWrite;
    const bool hasClones = FClones->rowCount() > 0;
    FAddClone->setEnabled(canAdd);
    FEditClone->setEnabled(canAdd && hasClones);
    FDeleteClone->setEnabled(canAdd && hasClones);
    FTools->setEnabled(canAdd);
}

void TRootstockandClone::AddClone()
{
    RunCloneDialog(false);
}

void TRootstockandClone::EditClone()
{
    RunCloneDialog(true);
}

void TRootstockandClone::RunCloneDialog(bool IsEdit)
{
    const int id = SelectedCloneLevelID();
    // For an addition the key is 0 and passes the test below; for an edit without a current row it
    // is -1 and the method stops.
    const int key = IsEdit ? CurrentCloneKey() : 0;
    if (id <= 0 || key < 0 || !FCanWrite)
        return;
    bool changed = false;
    if (FVitOnly) {
        int plantUnits = 0;
        if (!GrapeVarietyPlantUnits(id, plantUnits))
            return;
        // Opens all rows of this grape variety live, so the same dataset serves both dialogs. An
        // edit must first locate its row, and nothing happens if that row has gone since the grid
        // was filled.
        std::unique_ptr<TovQuery> clones = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM CropVarieties WHERE CropID = %1").arg(id), dbUtil::ooLive | dbUtil::ooReRaise);
        if (IsEdit) {
            if (!clones->Locate(QStringLiteral("VarietyID"), key))
                return;
            // The row edited is logged as selected by its key before it is posted.
            EditOrDelete::GetEditOrDelete()->LogKeyChangesForSQL(
                QStringLiteral("CropVarieties"),
                QStringLiteral("SELECT * FROM CropVarieties WHERE VarietyID = %1").arg(key), QString::number(key),
                QStringLiteral("VarietyID"));
            changed = fmCropVariety::ShowEditVariety(clones.get(), id, plantUnits);
        } else {
            changed = fmCropVariety::ShowAddVariety(clones.get(), id, plantUnits);
        }
    } else {
        // An addition starts from an empty name and clone key 0, an edit from the current row's
        // name and key. The grid is read again from the database afterwards, so these locals need
        // not be copied back.
        QString name = IsEdit ? FClones->item(FClones->currentRow(), 0)->text() : QString();
        int varietyID = id;
        int cloneID = key;
        changed = CloneName::ShowCloneNameDialog(CloneName::ckClone, name, varietyID, cloneID);
    }
    if (changed)
        RefreshClones();
}

// The guards repeat the button conditions, so a call that does not come from the button is also
// held to them.
void TRootstockandClone::DeleteClone()
{
    const int key = CurrentCloneKey();
    if (SelectedCloneLevelID() <= 0 || key < 0 || !FCanWrite)
        return;
    if (FVitOnly) {
        std::unique_ptr<TovQuery> clones = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM CropVarieties WHERE VarietyID = %1").arg(key),
            dbUtil::ooLive | dbUtil::ooReRaise);
        // The row may have been removed since the grid was filled; an empty result is passed over
        // and the refresh below takes the stale line away.
        if (!clones->IsEmpty())
            fmCropVariety::DeleteCropVariety(clones.get());
    } else {
        // Deleted without a question, as the rootstocks are.
        std::unique_ptr<TovQuery> clone = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM Vit_Clones WHERE CloneID = %1").arg(key), dbUtil::ooLive | dbUtil::ooReRaise);
        if (!clone->IsEmpty()) {
            // BeforeDelete has to run while the query still stands on the row; after Delete the
            // row is no longer there to be read.
            EditOrDelete::GetEditOrDelete()->BeforeDelete(clone.get(), QStringLiteral("Vit_Clones"));
            clone->Delete();
        }
    }
    RefreshClones();
}

// Adds a crop, since in a viticulture-only dataset each grape variety is a row of CropNames.
// Elsewhere, or without write permission, it does nothing.
void TRootstockandClone::AddVariety()
{
    if (!FVitOnly || !FCanWrite)
        return;
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(GrapeVarietiesSQL(), dbUtil::ooLive | dbUtil::ooReRaise);
    if (!fmCropNames::ShowAddCrop(crops.get()))
        return;
    FVarietiesChanged = true;
    // The new variety is taken to be the crop with the highest CropID. If that crop is not in the
    // list, FillVarietyList falls back to the first entry.
    const int added = dbUtil::GetSQLInteger(QStringLiteral("SELECT MAX(CropID) FROM CropNames"));
    FillVarietyList(added);
}

void TRootstockandClone::EditVariety()
{
    const int id = SelectedCloneLevelID();
    if (!FVitOnly || id <= 0 || !FCanWrite)
        return;
    // The key is logged before the dialog opens, and so before any change to the row can be
    // posted.
    EditOrDelete::GetEditOrDelete()->LogKeyChangesForSQL(
        QStringLiteral("CropNames"), QStringLiteral("SELECT * FROM CropNames WHERE CropID = %1").arg(id),
        QString::number(id), QStringLiteral("CropID"));
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(GrapeVarietiesSQL(), dbUtil::ooLive | dbUtil::ooReRaise);
    if (!crops->Locate(QStringLiteral("CropID"), id))
        return;
    if (!fmCropNames::ShowEditCrop(crops.get()))
        return;
    // Set only after the dialog reports a change; ShowRootstockAndClones reads the flag once the
    // form has closed.
    FVarietiesChanged = true;
    FillVarietyList(id);
}

// FVarietiesChanged is not set here, so a session that only deletes varieties does not start the
// update of season figures and configuration.
void TRootstockandClone::DeleteVariety()
{
    const int id = SelectedCloneLevelID();
    if (!FVitOnly || id <= 0 || !FCanWrite)
        return;
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(GrapeVarietiesSQL(), dbUtil::ooLive | dbUtil::ooReRaise);
    if (!crops->Locate(QStringLiteral("CropID"), id))
        return;
    fmCropNames::DeleteCropName(crops.get());
    // The list is filled again whether or not the crop was deleted, with the first entry selected.
    FillVarietyList(-1);
}

// ----- rootstock page -----

void TRootstockandClone::RefreshRootstocks(const QString &Keep)
{
    // Rebuilds the list without the selection handler running, and makes the row whose name equals
    // Keep current, or the first row if none matches. Matching goes by name and not by key, so a
    // newly added rootstock is found without knowing its key.
    FFilling = true;
    FRootstocks->clear();
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT RootstockID, Rootstock FROM Vit_Rootstocks ORDER BY Rootstock"), dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto *item = new QListWidgetItem(rows->Field(1)->AsString(), FRootstocks);
        item->setData(kIDRole, rows->Field(0)->AsInteger());
        if (item->text() == Keep)
            FRootstocks->setCurrentItem(item);
    }
    if (!FRootstocks->currentItem() && FRootstocks->count() > 0)
        FRootstocks->setCurrentRow(0);
    FFilling = false;
    // The state must be back to browse before RootstockSelected runs. Otherwise that method would
    // try to post, and a successful post calls this method again.
    FRootstockState = rsBrowse;
    RootstockSelected();
}

void TRootstockandClone::RootstockSelected()
{
    // Leaving a row with a pending name posts it first. If that is refused, the method stops with
    // the typed text and FRootstockID unchanged, so the next attempt still concerns the same
    // rootstock. If it succeeds, the list has been rebuilt with the saved name current, and the
    // lines below read that item.
    if (FRootstockState != rsBrowse && !PostRootstock())
        return;
    QListWidgetItem *item = FRootstocks->currentItem();
    FRootstockID = item ? item->data(kIDRole).toInt() : -1;
    FRootstockName->setText(item ? item->text() : QString());
    FRootstockCaption->setText(item ? item->text() : QStringLiteral("No %1 selected").arg(QStringLiteral("Rootstock")));
    UpdateRootstockButtons();
}

// Add and Delete are offered only while browsing, Post and Cancel only while a name is pending.
void TRootstockandClone::UpdateRootstockButtons()
{
    const bool browsing = FRootstockState == rsBrowse;
    FAddRootstock->setEnabled(FCanWrite && browsing);
    FDeleteRootstock->setEnabled(FCanWrite && browsing && FRootstocks->currentItem());
    FPostRootstock->setEnabled(!browsing);
    FCancelRootstock->setEnabled(!browsing);
    // With an empty list FRootstockID is -1 and the box is disabled, but an insert must open it so
    // that the first rootstock can be typed.
    FRootstockName->setEnabled(FRootstockState != rsBrowse || FRootstockID > 0);
}

void TRootstockandClone::AddRootstock()
{
    if (!FCanWrite || FRootstockState != rsBrowse)
        return;
    // FRootstockID keeps the row shown before; the insert state is what tells PostRootstock to
    // ignore it. Clearing the box does not emit textEdited, so the state stays at insert.
    FRootstockState = rsInsert;
    FRootstockName->clear();
    UpdateRootstockButtons();
    Global::TrySetFocus(FRootstockName);
}

// Returns true when nothing is pending or the name was saved, and false when it was refused, in
// which case the state and the text stay for correction.
bool TRootstockandClone::PostRootstock()
{
    if (FRootstockState == rsBrowse)
        return true;
    const QString name = FRootstockName->text();
    // The row's own key is left out of the duplicate check. Editing rootstock 12 counts only rows
    // other than 12, so it may keep its name; an insert uses -1 and is compared with every row.
    const int self = FRootstockState == rsEdit ? FRootstockID : -1;
    if (dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM Vit_Rootstocks WHERE ") +
                                   dbUtil::SameNameCondition(QStringLiteral("Rootstock"), QStringLiteral("Name")) +
                                   QStringLiteral(" AND (RootstockID <> :Self)"),
                               {{QStringLiteral("Name"), name}, {QStringLiteral("Self"), self}})
            ->Field(0)
            ->AsInteger() > 0) {
        Note(QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Rootstock"), name));
        Global::TrySetFocus(FRootstockName);
        return false;
    }
    if (name.isEmpty()) {
        Note(QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Rootstock")));
        Global::TrySetFocus(FRootstockName);
        return false;
    }
    // For an insert, -1 matches no row, and the empty live dataset serves only to append to.
    std::unique_ptr<TovQuery> table = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM Vit_Rootstocks WHERE RootstockID = %1").arg(self),
        dbUtil::ooLive | dbUtil::ooReRaise);
    // An edit whose row has vanished in the meantime goes to the other branch and is stored as a
    // new rootstock with a new key.
    if (FRootstockState == rsEdit && !table->IsEmpty()) {
        EditOrDelete::GetEditOrDelete()->BeforeEdit(table.get(), QStringLiteral("Vit_Rootstocks"));
        table->Edit();
    } else {
        table->Append();
        table->FieldByName(QStringLiteral("RootstockID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        table->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
    }
    table->FieldByName(QStringLiteral("Rootstock"))->SetAsString(name);
    // Called once all fields are set and before Post, while the dataset still holds the pending
    // values.
    EditOrDelete::GetEditOrDelete()->BeforePost(table.get(), QStringLiteral("Vit_Rootstocks"));
    table->Post();
    // Also returns the state to browse and loads the saved name and its key into the editor.
    RefreshRootstocks(name);
    FRootstocks->setFocus();
    return true;
}

// Drops the typed name by reading the list again. The list's current row does not change during an
// insert, so cancelling one returns to the rootstock shown before Add.
void TRootstockandClone::CancelRootstock()
{
    if (FRootstockState == rsBrowse)
        return;
    FRootstockState = rsBrowse;
    RefreshRootstocks(FRootstocks->currentItem() ? FRootstocks->currentItem()->text() : QString());
}

void TRootstockandClone::DeleteRootstock()
{
    if (!FCanWrite)
        return;
    // A pending edit is dropped, not posted, before the delete. This also sets FRootstockID afresh
    // from the current row, so the check must come after it.
    CancelRootstock();
    if (FRootstockID <= 0)
        return;
    Global::BeginBusyCursor();
    try {
        std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM Vit_Rootstocks WHERE RootstockID = %1").arg(FRootstockID),
            dbUtil::ooLive | dbUtil::ooReRaise);
        if (!row->IsEmpty()) {
            EditOrDelete::GetEditOrDelete()->BeforeDelete(row.get(), QStringLiteral("Vit_Rootstocks"));
            row->Delete();
        }
    } catch (...) {
        // The busy cursor is put back before the exception leaves, as the caller knows nothing of
        // it.
        Global::ResetBusyCursor();
        throw;
    }
    Global::ResetBusyCursor();
    RefreshRootstocks(QString());
    FRootstocks->setFocus();
}

// Building the form already runs the queries for both lists, hence the busy cursor around it. It
// is reset before the form is shown, and also when construction fails.
void ShowRootstockAndClones(int Page)
{
    Global::BeginBusyCursor();
    std::unique_ptr<TRootstockandClone> form;
    try {
        form = std::make_unique<TRootstockandClone>(Page);
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    Global::ResetBusyCursor();
    KeyForms::ShowModal(form.get());
    // New or edited grape varieties take the master crop's season figures and configuration, promoted or not.
    if (form->VitOnly() && form->VarietiesChanged()) {
        // Runs once after closing, however many varieties were added or edited, and also when the
        // form was left by other means than Close, since the result of ShowModal is not looked at.
        Global::BeginBusyCursor();
        ViticultureOnly::VitiUpdateGrowingSeasonDataForVitiVariety();
        ViticultureOnly::VitiUpdateCropConfigurationItems({}, ViticultureOnly::ccRunUnpromoted);
        Global::ResetBusyCursor();
    }
}

} // namespace Rootstock
