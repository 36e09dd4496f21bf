#include "vek/lists/forms/fmFertilizers.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

#include <algorithm>
#include <map>

using namespace ConsumableDialogs;

namespace {

const QString kWord = QStringLiteral("Fertiliser");
const QString kCaption = QStringLiteral("Fertilisers");

std::unique_ptr<TovQuery> Query(const QString &Alias, const QString &SQL)
{
    ovData::Initialise();
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(Alias);
    query->SetSQL(SQL);
    return query;
}

const Global::TPlacedControls kControls{130};

// The lists module's table when the module exists, else one of our own on the client database.
struct TListTable {
    explicit TListTable(const QString &Name)
    {
        if (Lists) {
            Table = Name == QLatin1String("FertNutrList") ? Lists->FertNutrList() : Lists->MasterNutrients();
        } else {
            ovData::Initialise();
            Own = std::make_unique<TovTable>();
            Own->SetDatabaseName(dbUtil::CurrentDataAlias);
            Own->SetTableName(Name);
            Table = Own.get();
        }
        if (!Table->Active())
            Table->Open();
    }
    std::unique_ptr<TovTable> Own;
    TovTable *Table = nullptr;
};

} // namespace

TfrmFertilizers::TfrmFertilizers(TDataSet *DataSet, bool Adding, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FAdding(Adding), FOptions(ConsumableDialogs::Options())
{
    setObjectName(QStringLiteral("TfrmFertilizers"));
    setWindowTitle(kCaption);
    SetHelpContext(15106);

    FDataPanel = new QWidget(this);
    FDataPanel->setObjectName(QStringLiteral("paData"));
    FDataPanel->resize(420, 10);
    auto panel = [this](const char *Name, int Height) { return kControls.Panel(FDataPanel, Name, Height); };
    QWidget *title = panel("paTitle", 30);
    auto *titleLabel = kControls.Label(title, QStringLiteral("Fertiliser Maintenance"), 10, 4, 300);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);

    QWidget *main = panel("paMain", 190);
    kControls.Label(main, QStringLiteral("Fertiliser &Name"), 10, 4)->setBuddy(FName = new QComboBox(main));
    FName->setObjectName(QStringLiteral("cbName"));
    FName->setEditable(true);
    FName->setInsertPolicy(QComboBox::NoInsert);
    FName->setGeometry(150, 4, 260, 22);
    FName->lineEdit()->setMaxLength(50);
    FName->lineEdit()->installEventFilter(this);
    kControls.Label(main, QStringLiteral("&Short Name"), 10, 30)->setBuddy(FShortName = new QLineEdit(main));
    FShortName->setObjectName(QStringLiteral("edShortName"));
    FShortName->setGeometry(150, 30, 80, 22);
    FShortName->setMaxLength(6);
    kControls.Label(main, QStringLiteral("Cost per Purchase &Unit"), 10, 56)->setBuddy(FCost = new QLineEdit(main));
    FCost->setObjectName(QStringLiteral("edCost"));
    FCost->setGeometry(150, 56, 90, 22);
    FCost->setMaxLength(10);
    kControls.Label(main, QStringLiteral("&Purchase Units"), 10, 82)
        ->setBuddy(FPurchaseUnits = new TwwDBComboBox(main));
    FPurchaseUnits->setObjectName(QStringLiteral("cbPurchaseUnits"));
    FPurchaseUnits->setGeometry(150, 82, 160, 22);
    kControls.Label(main, QStringLiteral("&Application Units"), 10, 108)
        ->setBuddy(FApplUnits = new TwwDBComboBox(main));
    FApplUnits->setObjectName(QStringLiteral("cbApplUnits"));
    FApplUnits->setGeometry(150, 108, 160, 22);
    FLiquid = new QCheckBox(QStringLiteral("Can be applied as &liquid"), main);
    FLiquid->setObjectName(QStringLiteral("chkLiquid"));
    FLiquid->setGeometry(150, 136, 250, 20);
    auto *hint = kControls.Label(main, QStringLiteral("Double-click the name to list its nutrients."), 10, 162, 400);
    hint->setEnabled(false);

    QWidget *variance = panel("paVariance", 56);
    kControls.Label(variance, QStringLiteral("Inventory % Variance Limit"), 10, 4, 170);
    kControls.Label(variance, QStringLiteral("Inventory $ Variance Limit"), 10, 30, 170);
    variance->setVisible(FOptions.ConsumableInterfacing);

    QWidget *include = panel("paInclude", 28);
    FInclude = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), include);
    FInclude->setObjectName(QStringLiteral("chkInclude"));
    FInclude->setGeometry(150, 4, 260, 20);
    include->setVisible(FDataSet && FDataSet->FindField(QStringLiteral("CurrentlyinUse")));
    SizeToPanels(this, FDataPanel, 44);
    FormResize();

    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    connect(FName, &QComboBox::currentTextChanged, this, [this](const QString &Text) {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("Consumable"), Text);
    });
    connect(FName->lineEdit(), &QLineEdit::editingFinished, this, [this] { NameExit(); });
    connect(FName->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &Text) { MaskTypedName(FName->lineEdit(), Text); });
    connect(FShortName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        const QString upper = Text.toUpper();
        if (upper != Text)
            FShortName->setText(upper);
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("ShortName"), upper);
    });
    // The cost is written once it is one its column takes; the box refuses anything else when it is left.
    NumberBoxes::ForColumn(FCost, QStringLiteral("Consumables"), QStringLiteral("Cost"));
    connect(FCost, &QLineEdit::textEdited, this, [this](const QString &Text) {
        if (!FLoading && NumberBoxes::HoldsNumber(FCost))
            WriteField(FDataSet, QStringLiteral("Cost"), Text.trimmed().isEmpty() ? QVariant() : QVariant(Text));
    });
    connect(FPurchaseUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoading)
            return;
        WriteField(FDataSet, QStringLiteral("PurchUnits"), ComboUnit(FPurchaseUnits));
        PurchaseUnitsChanged();
    });
    connect(FApplUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("ApplUnits"), ComboUnit(FApplUnits));
    });
    connect(FLiquid, &QCheckBox::clicked, this, [this](bool On) {
        WriteField(FDataSet, QStringLiteral("Type"),
                   On ? int(ConsumablesModel::ctFertiliserLiquid) : int(ConsumablesModel::ctFertiliser));
    });
    connect(FInclude, &QCheckBox::toggled, this, [this](bool On) {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("CurrentlyInUse"), On);
    });
}

TfrmFertilizers::~TfrmFertilizers() = default;

const std::array<std::pair<const char *, const char *>, 9> &TfrmFertilizers::Slots()
{
    static const std::array<std::pair<const char *, const char *>, 9> slots = {{{"N_Percent", "Nitrogen"},
                                                                                {"P_Percent", "Phosphorus"},
                                                                                {"K_Percent", "Potassium"},
                                                                                {"S_Percent", "Sulphur"},
                                                                                {"Ca_Percent", "Calcium"},
                                                                                {"Cu_Percent", "Copper"},
                                                                                {"Zn_Percent", "Zinc"},
                                                                                {"Moly_Percent", "Molybdenum"},
                                                                                {"Mn_Percent", "Manganese"}}};
    return slots;
}

void TfrmFertilizers::showEvent(QShowEvent *Event)
{
    T_KeyDlgDBTranForm::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

bool TfrmFertilizers::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FName->lineEdit() && Event->type() == QEvent::MouseButtonDblClick) {
        const QString text = AnalysisText(FName->currentText().trimmed());
        if (!text.isEmpty())
            VekMessage::ShowMessageBox(QStringLiteral("Fertiliser Nutrients"), QStringLiteral("Listing"), text,
                                       VekMessage::mkNote, VekMessage::taLeftJustify);
    }
    return T_KeyDlgDBTranForm::eventFilter(Watched, Event);
}

QString TfrmFertilizers::AnalysisText(const QString &Name) const
{
    const TAvailFerts *entry = Entry(Name);
    if (!entry)
        return QString();
    QString text = QStringLiteral("Name : ") + entry->Name + QStringLiteral(" (Cost : ") +
                   SysUtils::Format(QStringLiteral("%m"), {entry->Cost}) + QStringLiteral(")\n");
    for (const TAvailFerts::TSlot &slot : entry->Nutrients)
        if (slot.Percent > 0)
            text += QStringLiteral("\nNutrient : ") + slot.Nutrient + QStringLiteral("....  ") +
                    SysUtils::FloatToStr(slot.Percent) + QLatin1Char('%');
    return text;
}

const TAvailFerts *TfrmFertilizers::Entry(const QString &Name) const
{
    for (const auto &e : FMaster)
        if (e->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

void TfrmFertilizers::LoadControls()
{
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    auto text = [this](const char *Field) { return FDataSet->FieldByName(QLatin1String(Field))->AsString(); };
    FName->setEditText(text("Consumable"));
    FShortName->setText(text("ShortName"));
    FCost->setText(text("Cost"));
    if (TField *f = FDataSet->FindField(QStringLiteral("CurrentlyinUse")))
        FInclude->setChecked(f->AsBoolean());
}

void TfrmFertilizers::FormShow()
{
    FShowing = true;
    const auto last = qScopeGuard([this] {
        FShowing = false;
        PurchaseUnitsChanged();
    });
    try {
        if (!FAdding) {
            FNameAtOpening = FDataSet->FieldByName(QStringLiteral("Consumable"))->Value();
            FPurchAtOpening = UnitOf(FDataSet, QStringLiteral("PurchUnits"));
            FApplAtOpening = UnitOf(FDataSet, QStringLiteral("ApplUnits"));
        }
        NameExit();
        FillUnitCombo(FPurchaseUnits, QStringLiteral("ML"), !FUnitsFilled,
                      UnitOf(FDataSet, QStringLiteral("PurchUnits")));
        FUnitsFilled = true;
        if (!FMasterBuilt)
            BuildMasterList();
        {
            const QSignalBlocker block(FLiquid);
            FLiquid->setChecked(FDataSet->FieldByName(QStringLiteral("Type"))->AsInteger() ==
                                ConsumablesModel::ctFertiliserLiquid);
        }
        setWindowTitle((FAdding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(kWord));
        if (FAdding && FInclude->parentWidget()->isVisibleTo(this))
            WriteField(FDataSet, QStringLiteral("CurrentlyInUse"), true);
        LoadControls();
        FName->setFocus();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmFertilizers.FormShow()"));
    }
}

void TfrmFertilizers::BuildMasterList()
{
    FMasterBuilt = true;
    // Master nutrients: trimmed name to ID.
    std::map<QString, int> nutrients;
    {
        TListTable master(QStringLiteral("MasterNutrients"));
        for (master.Table->First(); !master.Table->Eof(); master.Table->Next())
            nutrients[master.Table->FieldByName(QStringLiteral("Nutrient"))->AsString().trimmed().toLower()] =
                master.Table->FieldByName(QStringLiteral("NutrientID"))->AsInteger();
    }
    QStringList existing;
    {
        auto names =
            Query(dbUtil::CurrentDataAlias, QStringLiteral("select consumable from consumables where type = 1"));
        names->Open();
        for (names->First(); !names->Eof(); names->Next())
            existing << names->Fields().Field(0)->AsString().trimmed();
    }
    const QString base = QStringLiteral("SELECT Fertilisers.* FROM Fertilisers ORDER BY Fertilisers.Fertiliser_name;");
    const int country = FOptions.CountryID;
    std::unique_ptr<TovQuery> master;
    for (const QString &condition : {QStringLiteral("Fertilisers.CountryID = %1").arg(country),
                                     QStringLiteral("Fertilisers.CountryID = 0"), QString()}) {
        QString sql = base;
        if (!condition.isEmpty())
            dbUtil::InsertSQLWhere(sql, condition);
        master = Query(QStringLiteral("VEKCBLocal"), sql);
        master->Open();
        if (!master->Eof())
            break;
    }
    for (master->First(); !master->Eof(); master->Next()) {
        const QString name = master->FieldByName(QStringLiteral("Fertiliser_Name"))->AsString().trimmed();
        if (name.isEmpty() || std::any_of(existing.cbegin(), existing.cend(),
                                          [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; }))
            continue;
        auto entry = std::make_unique<TAvailFerts>();
        entry->Name = name;
        entry->Cost = master->FieldByName(QStringLiteral("Fertiliser_Cost"))->AsFloat();
        entry->Index = int(FMaster.size());
        for (size_t i = 0; i < Slots().size(); ++i) {
            TField *column = master->FindField(QLatin1String(Slots()[i].first));
            const auto known = nutrients.find(QString::fromLatin1(Slots()[i].second).toLower());
            if (!column || column->AsFloat() <= 0 || known == nutrients.end())
                continue;
            entry->Nutrients[i] = {known->second, QLatin1String(Slots()[i].second), column->AsFloat()};
        }
        FMaster.push_back(std::move(entry));
    }
    const QString typed = FName->currentText();
    QList<QPair<QString, int>> items;
    for (const auto &e : FMaster)
        items << qMakePair(e->Name, e->Index);
    if (!typed.trimmed().isEmpty() && !Entry(typed.trimmed()))
        items << qMakePair(typed.trimmed(), -1);
    std::sort(items.begin(), items.end(),
              [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    FName->clear();
    for (const auto &item : items)
        FName->addItem(item.first, item.second);
    FName->setEditText(typed);
}

void TfrmFertilizers::NameExit()
{
    if (!Editing(FDataSet))
        return;
    if (FDataSet->FieldByName(QStringLiteral("PurchUnits"))->IsNull())
        FDataSet->FieldByName(QStringLiteral("PurchUnits"))->SetAsInteger(3);
    if (FDataSet->FieldByName(QStringLiteral("ApplUnits"))->IsNull())
        FDataSet->FieldByName(QStringLiteral("ApplUnits"))->SetAsInteger(2);
    TField *cost = FDataSet->FieldByName(QStringLiteral("Cost"));
    // A cost of 0 counts as none: the box shows 0 once the first exit found no master entry.
    if (cost->IsNull() || FCost->text().trimmed().isEmpty() || cost->AsFloat() == 0) {
        const TAvailFerts *entry = Entry(FName->currentText().trimmed());
        cost->SetAsFloat(entry ? entry->Cost : 0);
        const QSignalBlocker block(FCost);
        FCost->setText(cost->AsString());
    }
}

void TfrmFertilizers::PurchaseUnitsChanged()
{
    if (FShowing || !isVisible())
        return;
    try {
        FLoading = true;
        const auto done = qScopeGuard([this] { FLoading = false; });
        FollowPurchaseUnit(FDataSet, FApplUnits, false, FApplUnitsFilled);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmFertilizers.cbPurchaseUnitsChange()"));
    }
}

void TfrmFertilizers::SaveAnalysis()
{
    const int conID = FDataSet->FieldByName(QStringLiteral("ConID"))->AsInteger();
    const QString typed = FName->currentText().trimmed();
    const int item = FName->findText(typed, Qt::MatchFixedString);
    if (conID <= 0 || item < 0 || FName->itemData(item).toInt() < 0)
        return;
    const TAvailFerts *entry = Entry(typed);
    if (!entry)
        return;
    TListTable list(QStringLiteral("FertNutrList"));
    for (const TAvailFerts::TSlot &slot : entry->Nutrients) {
        if (slot.Percent <= 0)
            continue;
        if (list.Table->Locate(QStringLiteral("ConId;NutrientId"), QVariantList{conID, slot.NutrientID}, {})) {
            list.Table->Edit();
        } else {
            list.Table->Append();
            list.Table->FieldByName(QStringLiteral("ConId"))->SetAsInteger(conID);
            list.Table->FieldByName(QStringLiteral("NutrientId"))->SetAsInteger(slot.NutrientID);
        }
        list.Table->FieldByName(QStringLiteral("Percent"))->SetAsFloat(slot.Percent);
        list.Table->Post();
    }
}

void TfrmFertilizers::OKClick()
{
    if (!NumberBoxes::CheckBoxes({FCost}))
        return;
    RunOK(this, FDataSet, QStringLiteral("Fertiliser Maintenance"), [&] {
        if (FDataSet->FieldByName(QStringLiteral("Consumable"))->AsString() != FName->currentText())
            WriteField(FDataSet, QStringLiteral("Consumable"), FName->currentText());
        // Pressing OK leaves the name combo.
        NameExit();
        if (NameRefused(FDataSet, kWord, FAdding, FNameAtOpening, kCaption)) {
            LoadControls();
            FName->setFocus();
            return;
        }
        if (!FAdding) {
            if (!Global::PostIfEditing(FDataSet) && Editing(FDataSet))
                return;
            const int conID = FDataSet->FieldByName(QStringLiteral("ConID"))->AsInteger();
            if (dBLists::ApplyConsumableUnitChanges(ConsumablesModel::ctFertiliser, conID, FPurchAtOpening,
                                                    UnitOf(FDataSet, QStringLiteral("PurchUnits")), FApplAtOpening,
                                                    UnitOf(FDataSet, QStringLiteral("ApplUnits")), true)) {
                SaveAnalysis();
                done(1);
                return;
            }
            PutBackUnits(FDataSet, FPurchaseUnits, FPurchAtOpening, FApplUnits, FApplAtOpening);
            return;
        }
        // A liquid fertiliser has its type already.
        StampNewConsumable(FDataSet, FLiquid->isChecked() ? -1 : ConsumablesModel::ctFertiliser,
                           FOptions.ConsumableInterfacing);
        // The fertiliser first, then its analysis, all or nothing.
        PostInTransaction(FDataSet, [this] { SaveAnalysis(); });
        done(1);
    });
}

// ---------------------------------------------------------------------------------------------------------------

namespace fmFertilizers {

namespace {

bool Show(TDataSet *DataSet, bool Adding)
{
    ReopenForDialog({&TLists::MasterNutrients, &TLists::Units, &TLists::FertNutrList});
    const bool result = ShowDialog<TfrmFertilizers>(DataSet, Adding);
    if (Lists) {
        Global::CancelIfEditing(Lists->FertNutrList());
        dbUtil::SafeCloseDataset(Lists->FertNutrList());
        dbUtil::SafeCloseDataset(Lists->MasterNutrients());
    }
    return result;
}

} // namespace

bool AddFertiliser(TDataSet *DataSet, bool)
{
    return Show(DataSet, true);
}

bool EditFertiliser(TDataSet *DataSet, bool)
{
    return Show(DataSet, false);
}

bool DeleteFertiliser(TDataSet *DataSet)
{
    return ConsumablesModel::DeleteConsumable(DataSet, ConsumablesModel::ctFertiliser);
}

void LoadFertMixConstituents(int MixID, TStringList *List)
{
    // The list owns what it holds: the old objects go with Clear, the new ones with the list.
    List->SetOwnsObjects(true);
    List->Clear();
    ovData::Initialise();
    const auto query = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ConID, Consumable, Percentage, ApplUnits FROM FertiliserMixesConstituentsBrowse "
                       "WHERE MixID = :MixID ORDER BY Consumable"),
        {{QStringLiteral("MixID"), MixID}});
    for (query->First(); !query->Eof(); query->Next()) {
        auto *obj = new TFertObj;
        obj->Included = true;
        obj->ConID = query->FieldByName(QStringLiteral("ConID"))->AsInteger();
        obj->Percentage = query->FieldByName(QStringLiteral("Percentage"))->AsFloat();
        obj->ApplUnitID = query->FieldByName(QStringLiteral("ApplUnits"))->AsInteger();
        List->AddObject(query->FieldByName(QStringLiteral("Consumable"))->AsString(), obj);
    }
}

} // namespace fmFertilizers
