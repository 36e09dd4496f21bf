#include "vek/lists/forms/fmMergeForm.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fmMergeItems {

namespace {

// Chemical types of kind 8: caption and the letter of Consumables.ChemType.
const std::pair<const char *, const char *> kChemTypes[] = {
    {"Adjuvant", "A"},     {"Attractant", "T"},  {"Defoliant", "D"},     {"Fungicide", "F"},
    {"Herbicide", "H"},    {"Insecticide", "I"}, {"Regulator", "R"},     {"Seed Dressing", "S"},
    {"Spraying Oil", "O"}, {"Organic", "G"},     {"Wetting Agent", "W"}, {"Rodenticide", "E"},
};

QString Consumables(int Type)
{
    return QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type = %1)").arg(Type);
}

QString Caption(int Kind, bool VitOnly)
{
    if (VitOnly && Kind == mkCrops)
        return QStringLiteral("Varieties");
    if (VitOnly && Kind == mkVarieties)
        return QStringLiteral("Clones");
    if (VitOnly && Kind == mkRainGauges)
        return QStringLiteral("Weather Stations");
    return MergeList(Kind)->Caption;
}

} // namespace

TMergeOptions &MergeOptions()
{
    static TMergeOptions options;
    return options;
}

bool IsNarrowedKind(int Kind)
{
    return (Kind >= 1 && Kind <= 6) || Kind == 8;
}

QList<int> OfferedKinds(const TMergeOptions &Options)
{
    // Livestock produce, wool brands and the individual-animal trait and weight lists have no master table of that
    // shape in this schema yet.
    QList<int> kinds;
    for (int kind = 0; kind <= 23; ++kind) {
        if (kind == 20 || kind == 21)
            continue;
        const bool livestock = kind == 11 || kind == 12 || kind == 13;
        const bool notSedrowick = kind == 10 || kind == 14 || kind == 18 || kind == 19 || kind == 22;
        if (livestock ? !Options.Livestock : !Options.Crops)
            continue;
        if (notSedrowick && Options.Sedrowick)
            continue;
        kinds << kind;
    }
    std::sort(kinds.begin(), kinds.end(), [&](int a, int b) {
        return Caption(a, Options.VitOnly).compare(Caption(b, Options.VitOnly), Qt::CaseInsensitive) < 0;
    });
    return kinds;
}

QString ItemsSQL(int Kind, const QString &Narrow, bool ForTargets)
{
    const QString crop = Narrow.isEmpty() ? QStringLiteral("0") : QString::number(Narrow.toInt());
    switch (Kind) {
    case 0:
        return QStringLiteral("SELECT CropName, CropID FROM CropNames") +
               (MergeOptions().VitOnly ? QStringLiteral(" WHERE (CropID <> -999)") : QString());
    case 1:
        return QStringLiteral("SELECT Variety, VarietyID FROM CropVarieties WHERE (CropID = %1)").arg(crop);
    case 2:
        return QStringLiteral("SELECT M.Stage, M.GrowthID FROM GrowthStagesMaster AS M INNER JOIN GrowthStages AS G ON "
                              "M.GrowthID = G.GrowthID WHERE (G.CropID = %1)")
            .arg(crop);
    case 3:
        return QStringLiteral(
                   "SELECT T.ItemName, T.ItemID FROM TargetsList AS T INNER JOIN PestList AS P ON T.ItemID = "
                   "P.PestID WHERE (T.ItemType = 1) AND (P.CropID = %1)")
            .arg(crop);
    case 4:
        return QStringLiteral("SELECT M.Item, M.ItemID FROM CMonItemsMaster AS M INNER JOIN CMonItems AS C ON M.ItemID "
                              "= C.ItemID WHERE (C.CropID = %1)")
                   .arg(crop) +
               (MergeOptions().VitOnly ? QStringLiteral(" AND (M.ItemID > 0)") : QString());
    case 5:
        return QStringLiteral("SELECT Item, harvmonid FROM harvmonmaster");
    case 6:
        // Classes are merged by their text; the ID only marks a real item.
        return QStringLiteral("SELECT Class, 1 AS ClassItem FROM HarvestClasses WHERE (CropID = %1)").arg(crop);
    case 7:
        return QStringLiteral("SELECT Nutrient, NutrientID FROM MasterNutrients");
    case 8:
        return Consumables(ConsumablesModel::ctChemical) +
               QStringLiteral(" AND (ChemType = %1)").arg(dbUtil::QuoteSQLString(Narrow));
    case 9:
        return QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type IN (%1, %2))")
            .arg(ConsumablesModel::ctFertiliser)
            .arg(ConsumablesModel::ctFertiliserLiquid);
    case 10:
        return Consumables(ConsumablesModel::ctSundry);
    case 11:
        return Consumables(ConsumablesModel::ctVetTreatment);
    case 12:
        return QStringLiteral("SELECT Activity, ActivityID FROM LS_Activity") +
               (ForTargets ? QString() : QStringLiteral(" WHERE (UserDefined <> 0)"));
    case 13:
        return Consumables(ConsumablesModel::ctSupplementaryFeed);
    case 14:
        return QStringLiteral("SELECT Pump, PumpID FROM PumpList");
    case 15:
        return QStringLiteral("SELECT Destination, HarvDestID FROM HarDsLst");
    case 16:
        return QStringLiteral("SELECT ItemName, ItemID FROM TargetsList WHERE (ItemType = 2)");
    case 17:
        return QStringLiteral("SELECT Method, MethodID FROM WorkList WHERE (Manual = 0) OR (Manual IS NULL)");
    case 18:
        return QStringLiteral("SELECT Method, MethodID FROM WorkList WHERE (Manual <> 0)");
    case 19:
        return QStringLiteral("SELECT Supplier, SupplierID FROM InvSuppliers");
    case 22:
        return QStringLiteral("SELECT PestStage, PestStageID FROM PestStages");
    case 23:
        return QStringLiteral("SELECT Gauge, GaugeID FROM RainGauges");
    default:
        return QString();
    }
}

TMergeForm::TMergeForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MergeForm"));
    setWindowTitle(QStringLiteral("Merge unused or duplicate Items..."));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Merge Configuration Items"));
    title->setObjectName(QStringLiteral("Panel2"));
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    auto *listLabel = new QLabel(QStringLiteral("&1. Select the Configuration List"));
    grid->addWidget(listLabel, 0, 0);
    FListCombo = new QComboBox;
    listLabel->setBuddy(FListCombo);
    FListCombo->setObjectName(QStringLiteral("cbLists"));
    grid->addWidget(FListCombo, 0, 1);
    FNarrowLabel = new QLabel(QStringLiteral("Crop Type:"));
    grid->addWidget(FNarrowLabel, 1, 0);
    FNarrowCombo = new QComboBox;
    FNarrowCombo->setObjectName(QStringLiteral("cbNarrow"));
    grid->addWidget(FNarrowCombo, 1, 1);
    layout->addLayout(grid);
    auto *itemsLabel = new QLabel(QStringLiteral("&2. Select the Items you wish to Merge"));
    layout->addWidget(itemsLabel);
    auto *itemsRow = new QHBoxLayout;
    FItems = new QListWidget;
    itemsLabel->setBuddy(FItems);
    FItems->setObjectName(QStringLiteral("lbItems"));
    FItems->setSortingEnabled(true);
    itemsRow->addWidget(FItems);
    auto *tickButtons = new QVBoxLayout;
    const std::pair<const char *, int> ticks[] = {{"Select &All", 1}, {"Cl&ear", 0}, {"&Invert", 2}};
    for (const auto &[caption, mode] : ticks) {
        auto *button = new QPushButton(QString::fromUtf8(caption));
        button->setObjectName(QStringLiteral("btnTicks%1").arg(mode));
        connect(button, &QPushButton::clicked, this, [this, mode = mode] { SetAllTicks(mode); });
        tickButtons->addWidget(button);
    }
    tickButtons->addStretch();
    itemsRow->addLayout(tickButtons);
    layout->addLayout(itemsRow);
    auto *targetLabel = new QLabel(QStringLiteral("&3. Select the Item you wish to Merge your selections into"));
    layout->addWidget(targetLabel);
    FTargetCombo = new QComboBox;
    targetLabel->setBuddy(FTargetCombo);
    FTargetCombo->setObjectName(QStringLiteral("cbTarget"));
    layout->addWidget(FTargetCombo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FMerge = new QPushButton(QStringLiteral("&Merge"));
    FMerge->setObjectName(QStringLiteral("btnMerge"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(FMerge);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    FFilling = true;
    for (int kind : OfferedKinds(MergeOptions()))
        FListCombo->addItem(Caption(kind, MergeOptions().VitOnly), kind);
    FFilling = false;
    connect(FListCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling) {
            FillNarrowing();
            FillItems();
        }
    });
    connect(FNarrowCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            FillItems();
    });
    connect(FItems, &QListWidget::itemChanged, this, [this] { UpdateMergeButton(); });
    connect(FTargetCombo, &QComboBox::currentIndexChanged, this, [this] { UpdateMergeButton(); });
    connect(FMerge, &QPushButton::clicked, this, [this] {
        try {
            Merge();
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TMergeForm.MergeClick()"));
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    FillNarrowing();
    FillItems();
}

int TMergeForm::CurrentKind() const
{
    return FListCombo->currentIndex() < 0 ? -1 : FListCombo->currentData().toInt();
}

void TMergeForm::SelectList(const QString &ListName)
{
    const int index = FListCombo->findText(ListName, Qt::MatchFixedString);
    if (index >= 0)
        FListCombo->setCurrentIndex(index);
}

void TMergeForm::FillNarrowing()
{
    FFilling = true;
    FNarrowCombo->clear();
    const int kind = CurrentKind();
    const bool narrowed = IsNarrowedKind(kind);
    FNarrowLabel->setVisible(narrowed);
    FNarrowCombo->setVisible(narrowed);
    if (kind == 8) {
        FNarrowLabel->setText(QStringLiteral("Chemical Type:"));
        for (const auto &[caption, letter] : kChemTypes)
            FNarrowCombo->addItem(QString::fromLatin1(caption), QString::fromLatin1(letter));
    } else if (narrowed) {
        FNarrowLabel->setText(MergeOptions().VitOnly && kind == mkVarieties ? QStringLiteral("Variety:")
                                                                            : QStringLiteral("Crop Type:"));
        // In a viticulture-only dataset the grape varieties' configuration lives on the master crop.
        QString condition;
        if (MergeOptions().VitOnly)
            condition =
                kind <= 1 ? QStringLiteral(" WHERE (cropid <> -999)") : QStringLiteral(" WHERE (cropid = -999)");
        std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(QStringLiteral("SELECT cropname,cropid FROM cropnames ") +
                                                                condition + QStringLiteral(" ORDER BY cropname"),
                                                            dbUtil::ooReRaise);
        for (crops->First(); !crops->Eof(); crops->Next())
            FNarrowCombo->addItem(crops->Field(0)->AsString(), crops->Field(1)->AsString());
    }
    if (FNarrowCombo->count() > 0)
        FNarrowCombo->setCurrentIndex(0);
    FFilling = false;
}

void TMergeForm::FillItems()
{
    FFilling = true;
    FItems->clear();
    FTargetCombo->clear();
    const int kind = CurrentKind();
    if (kind >= 0 && (!IsNarrowedKind(kind) || FNarrowCombo->count() > 0)) {
        const QString narrow = FNarrowCombo->currentData().toString();
        auto fill = [&](const QString &SQL, const std::function<void(const QString &, int)> &Add) {
            std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
            for (rows->First(); !rows->Eof(); rows->Next())
                Add(rows->Field(0)->AsString(), rows->Field(1)->AsInteger());
        };
        fill(ItemsSQL(kind, narrow), [&](const QString &Text, int ID) {
            auto *item = new QListWidgetItem(Text);
            item->setData(Qt::UserRole, ID);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            FItems->addItem(item);
        });
        FItems->sortItems();
        QList<QPair<QString, int>> targets;
        if (kind == mkVetActivities)
            fill(ItemsSQL(kind, narrow, true), [&](const QString &Text, int ID) { targets << qMakePair(Text, ID); });
        else
            for (int i = 0; i < FItems->count(); ++i)
                targets << qMakePair(FItems->item(i)->text(), FItems->item(i)->data(Qt::UserRole).toInt());
        std::sort(targets.begin(), targets.end(),
                  [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        for (const auto &[text, id] : targets)
            FTargetCombo->addItem(text, id);
        if (FTargetCombo->count() > 0)
            FTargetCombo->setCurrentIndex(0);
    }
    FFilling = false;
    UpdateMergeButton();
}

void TMergeForm::UpdateMergeButton()
{
    bool ticked = false;
    for (int i = 0; i < FItems->count() && !ticked; ++i)
        ticked = FItems->item(i)->checkState() == Qt::Checked;
    FMerge->setEnabled(ticked && FTargetCombo->currentIndex() >= 0);
}

void TMergeForm::SetAllTicks(int Mode)
{
    QListWidgetItem *focused = FItems->currentItem();
    FItems->setUpdatesEnabled(false);
    FItems->blockSignals(true);
    for (int i = 0; i < FItems->count(); ++i) {
        QListWidgetItem *item = FItems->item(i);
        const bool on = Mode == 1 || (Mode == 2 && item->checkState() != Qt::Checked);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    FItems->blockSignals(false);
    FItems->setUpdatesEnabled(true);
    FItems->setCurrentItem(focused);
    UpdateMergeButton();
}

void TMergeForm::Merge()
{
    if (FTargetCombo->currentIndex() < 0)
        return;
    const int kind = CurrentKind();
    const int listIndex = FListCombo->currentIndex();
    const int narrowIndex = FNarrowCombo->currentIndex();
    QList<TMergeItem> items;
    for (int i = 0; i < FItems->count(); ++i)
        if (FItems->item(i)->checkState() == Qt::Checked)
            items << TMergeItem{FItems->item(i)->text(), FItems->item(i)->data(Qt::UserRole).toInt()};
    const TMergeItem target{FTargetCombo->currentText(), FTargetCombo->currentData().toInt()};
    const int cropID = IsNarrowedKind(kind) && kind != 8 ? FNarrowCombo->currentData().toInt() : 0;
    QStringList log;
    Global::BeginBusyCursor();
    MergeItems(kind, items, target, cropID, log);
    QString note = QStringLiteral("Merge process complete.");
    if (kind == mkRainGauges)
        note += QStringLiteral("\n\nTo complete the process please validate your Rainfall totals via the Tools menu / "
                               "\"Refresh Rainfall Data\" menu option in the Rainfall Recording screen.");
    VekMessage::ShowMessageBox(QStringLiteral("Merge Items"), QStringLiteral("Please Note"), note, VekMessage::mkNote,
                               VekMessage::taCenter);
    FFilling = true;
    FListCombo->setCurrentIndex(listIndex);
    FFilling = false;
    FillNarrowing();
    if (FNarrowCombo->isVisibleTo(this) && narrowIndex >= 0 && narrowIndex < FNarrowCombo->count()) {
        FFilling = true;
        FNarrowCombo->setCurrentIndex(narrowIndex);
        FFilling = false;
    }
    FillItems();
    Global::ResetBusyCursor();
    WriteMergeLog(log);
    if (!log.isEmpty())
        LogViewer::ShowLogFile(MergeLogFileName(), QStringLiteral("Merge Log"), 600, 400, true, 9);
}

int ShowMergeItems(const QString &ListName)
{
    TMergeForm form;
    if (!ListName.isEmpty())
        form.SelectList(ListName);
    const int result = KeyForms::ShowModal(&form);
    Global::ResetBusyCursor();
    return result;
}

} // namespace fmMergeItems
