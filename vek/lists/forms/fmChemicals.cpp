/*
 * Runs the add and edit dialog for a chemical and writes it to the consumables dataset it is
 * given. Handlers write the row as the user changes a control, and LoadControls copies the row
 * back to the controls; FLoading and FShowing keep the two directions from feeding each other. A
 * product list for the chosen type, from the chemical database or the local master list, offers
 * names, and picking one fills groups, code and periods. OK checks and posts the row, then stores
 * the active ingredients and the manufacturer's contact where the options ask for it. The
 * functions at the end are the entry points and turn settings and letters into query filters.
 */
#include "vek/lists/forms/fmChemicals.h"
#include "platform/rtl/SysUtils.h"

#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/MemTable.h"
#include "vek/clients/MultiClient.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/ContactsRegister.h"
#include "vek/inventory/inv_Actives.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

#include <algorithm>
#include <array>

using namespace ConsumableDialogs;

namespace {

const QString kWord = QStringLiteral("Chemical");
const QString kCaption = QStringLiteral("Chemicals");
const QString kTryAgain = QStringLiteral("\n\nPlease try again.");

struct TTypeEntry {
    const char *Name;
    const char *Letter;
};
// The letter is what the ChemType column holds and the name is for display. It is not always the
// initial: Attractant is T and Organic is G, as A and O belong to Adjuvant and Spraying Oil.
// Letters must stay unique, because the combo is searched by letter and the first match is taken.
const std::array<TTypeEntry, 12> kTypes = {{{"Adjuvant", "A"},
                                            {"Attractant", "T"},
                                            {"Defoliant", "D"},
                                            {"Fungicide", "F"},
                                            {"Herbicide", "H"},
                                            {"Insecticide", "I"},
                                            {"Organic", "G"},
                                            {"Regulator", "R"},
                                            {"Rodenticide", "E"},
                                            {"Seed Dressing", "S"},
                                            {"Spraying Oil", "O"},
                                            {"Wetting Agent", "W"}}};

// Just the starting choices. Both group combos are editable, and AddGroupItem adds other texts
// that a row or a product brings.
const QStringList kGroups = {QStringLiteral("--N/A--"), QStringLiteral("A Group"), QStringLiteral("B Group"),
                             QStringLiteral("C Group"), QStringLiteral("D Group"), QStringLiteral("E Group"),
                             QStringLiteral("F Group"), QStringLiteral("G Group"), QStringLiteral("H Group"),
                             QStringLiteral("I Group"), QStringLiteral("J Group"), QStringLiteral("K Group"),
                             QStringLiteral("L Group"), QStringLiteral("M Group"), QStringLiteral("N Group"),
                             QStringLiteral("X Group"), QStringLiteral("Y Group")};

// Hands back a query that is not open yet, so the caller can still bind parameters, add a where
// clause or ask for a live result. The caller owns it.
std::unique_ptr<TovQuery> Query(const QString &Alias, const QString &SQL)
{
    ovData::Initialise();
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(Alias);
    query->SetSQL(SQL);
    return query;
}

// A column the dataset lacks reads as an empty string, so optional columns can be named without a
// test.
QString Text(TDataSet *DataSet, const char *Field)
{
    TField *f = DataSet->FindField(QLatin1String(Field));
    return f ? f->AsString() : QString();
}

// Gives 0 for a missing column and for a null, so the caller cannot tell these from a stored 0.
int Int(TDataSet *DataSet, const char *Field)
{
    TField *f = DataSet->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Makes the chemical database module for one use and frees it afterwards. Held through a QPointer: a module that
// another caller freed meanwhile is seen as gone.
struct TKestrabaseUse {
    QPointer<TKestrabaseDataModule> Module = CreateKestrabaseDataModule();
    ~TKestrabaseUse() { DestroyKestrabaseDataModule(); }
};

const Global::TPlacedControls kControls{120};

} // namespace

// ---------------------------------------------------------------------------------------------------------------

TfrmChemicals::TfrmChemicals(TDataSet *DataSet, bool Adding, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FAdding(Adding), FOptions(ConsumableDialogs::Options())
{
    setObjectName(QStringLiteral("TfrmChemicals"));
    setWindowTitle(kWord);
    SetHelpContext(15103);
    // The unit DefaultUnits puts into an empty unit column, and the one FormShow falls back on
    // when GetUnitInfo does not find a stored unit.
    FDefaultUnit = FOptions.Metric ? 6 : 24;
    BuildControls();
    // Drops all handlers of the OK button's click, so that OKClick alone decides whether the
    // dialog closes.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
}

TfrmChemicals::~TfrmChemicals() = default;

// Builds the panels from top to bottom, hides those the options leave out, sizes the form and
// connects the signals last. Because of that order, filling the combos here writes nothing to the
// dataset.
void TfrmChemicals::BuildControls()
{
    FDataPanel = new QWidget(this);
    FDataPanel->setObjectName(QStringLiteral("paData"));
    FDataPanel->resize(470, 10);

    QWidget *title = kControls.Panel(FDataPanel, "paTitle", 30);
    auto *titleLabel = kControls.Label(title, QStringLiteral("Chemical Maintenance"), 10, 4, 300);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);

    QWidget *main = kControls.Panel(FDataPanel, "paTypeName", 116);
    kControls.Label(main, QStringLiteral("Chemical &Type"), 10, 4)->setBuddy(FChemType = new QComboBox(main));
    FChemType->setObjectName(QStringLiteral("cbChemType"));
    FChemType->setGeometry(140, 4, 160, 22);
    for (const TTypeEntry &t : kTypes)
        FChemType->addItem(QLatin1String(t.Name), QLatin1String(t.Letter));
    // Adding the first item to an empty combo makes it current, so without this line Adjuvant
    // would look chosen.
    FChemType->setCurrentIndex(-1);
    kControls.Label(main, QStringLiteral("Chemical &Name"), 10, 30)->setBuddy(FName = new QComboBox(main));
    FName->setObjectName(QStringLiteral("cbName"));
    FName->setEditable(true);
    // Enter must not add the typed text as an item: the items carry a slot in FProducts, and one
    // added by Qt would have none.
    FName->setInsertPolicy(QComboBox::NoInsert);
    FName->setGeometry(140, 30, 320, 22);
    // BuildProductList cuts the offered names to the same 50 characters, so a picked name fits the
    // box.
    FName->lineEdit()->setMaxLength(50);
    kControls.Label(main, QStringLiteral("&Short Name"), 10, 56)
        ->setBuddy(FShortName = kControls.Edit(main, "edShortName", 140, 56, 80, 6));
    kControls.Label(main, QStringLiteral("Chemical Group &1"), 10, 82, 110)->setBuddy(FGroup1 = new QComboBox(main));
    FGroup1->setObjectName(QStringLiteral("cbGroup1"));
    FGroup1->setGeometry(140, 82, 100, 22);
    kControls.Label(main, QStringLiteral("Chemical Group &2"), 250, 82, 110)->setBuddy(FGroup2 = new QComboBox(main));
    FGroup2->setObjectName(QStringLiteral("cbGroup2"));
    FGroup2->setGeometry(360, 82, 100, 22);
    for (QComboBox *g : {FGroup1, FGroup2}) {
        g->setEditable(true);
        g->setInsertPolicy(QComboBox::NoInsert);
        g->addItems(kGroups);
        g->setCurrentIndex(-1);
    }

    QWidget *label = kControls.Panel(FDataPanel, "paLabelProduct", 30);
    FLookup = new QPushButton(QStringLiteral("Lookup on\nCorvalume"), label);
    FLookup->setObjectName(QStringLiteral("btLookup"));
    FLookup->setGeometry(140, 2, 110, 26);
    FDownload = new QPushButton(QStringLiteral("Download chemical details from Corvalume"), label);
    FDownload->setObjectName(QStringLiteral("btDownload"));
    FDownload->setGeometry(256, 2, 204, 26);

    QWidget *units = kControls.Panel(FDataPanel, "paUnits", 112);
    kControls.Label(units, QStringLiteral("&Purchase Units"), 10, 4)
        ->setBuddy(FPurchaseUnits = new TwwDBComboBox(units));
    FPurchaseUnits->setObjectName(QStringLiteral("cbPurchaseUnits"));
    FPurchaseUnits->setGeometry(140, 4, 160, 22);
    kControls.Label(units, QStringLiteral("&Application Units"), 10, 30)
        ->setBuddy(FApplUnits = new TwwDBComboBox(units));
    FApplUnits->setObjectName(QStringLiteral("cbApplUnits"));
    FApplUnits->setGeometry(140, 30, 160, 22);
    kControls.Label(units, QStringLiteral("Cost per Purchase &Unit"), 10, 56)
        ->setBuddy(FCost = kControls.Edit(units, "edCost", 140, 56, 90, 10));
    kControls.Label(units, QStringLiteral("&Withholding Period"), 10, 82)
        ->setBuddy(FWithHold = kControls.Edit(units, "edWithHold", 140, 82, 60, 10));
    kControls.Label(units, QStringLiteral("Days"), 206, 82, 40);
    // The caption takes the button's two lines, as the platform's word-wrapped button showed it.
    FDatabaseButton = new QPushButton(QStringLiteral("Browse the Chemical\nDatabase..."), units);
    FDatabaseButton->setObjectName(QStringLiteral("btChemicalDatabase"));
    FDatabaseButton->setGeometry(310, 4, 150, 48);

    QWidget *rei = kControls.Panel(FDataPanel, "paREI", 30);
    kControls.Label(rei, QStringLiteral("Re-Entry Interval"), 10, 4)
        ->setBuddy(FREI = kControls.Edit(rei, "edREI", 140, 4, 60, 10));
    kControls.Label(rei, QStringLiteral("Hours"), 206, 4, 50);

    QWidget *contaminant = kControls.Panel(FDataPanel, "paContaminant", 28);
    FContaminant = new QCheckBox(QStringLiteral("Contaminant?"), contaminant);
    FContaminant->setObjectName(QStringLiteral("chkContaminant"));
    FContaminant->setGeometry(140, 4, 200, 20);

    QWidget *restriction = kControls.Panel(FDataPanel, "paRestriction", 56);
    kControls.Label(restriction, QStringLiteral("Restriction on Use:"), 10, 4);
    kControls.Label(restriction, QStringLiteral("Until"), 140, 4, 30);
    FRestrictionDays = kControls.Edit(restriction, "edRestrictionDays", 172, 4, 40, 4);
    kControls.Label(restriction, QStringLiteral("days before Harvest, or before"), 218, 4, 200);
    FRestrictionStage = new QComboBox(restriction);
    FRestrictionStage->setObjectName(QStringLiteral("cbRestrictionStage"));
    FRestrictionStage->setGeometry(140, 30, 160, 22);
    kControls.Label(restriction, QStringLiteral("this Growth Stage"), 306, 30, 150);

    QWidget *variance = kControls.Panel(FDataPanel, "paVariance", 56);
    kControls.Label(variance, QStringLiteral("Inventory % Variance Limit"), 10, 4, 170);
    FVariancePercent = kControls.Edit(variance, "edVariancePercent", 180, 4, 50, 3);
    kControls.Label(variance, QStringLiteral("Inventory $ Variance Limit"), 10, 30, 170);
    FVarianceValue = kControls.Edit(variance, "edVarianceValue", 180, 30, 50, 10);
    for (QLineEdit *e : {FVariancePercent, FVarianceValue})
        e->setReadOnly(true);
    auto *defaults = kControls.Label(variance, QString(), 240, 4, 220);
    defaults->setObjectName(QStringLiteral("lblVarianceDefault"));
    defaults->setGeometry(240, 4, 220, 44);

    QWidget *softness = kControls.Panel(FDataPanel, "paSoftness", 30);
    kControls.Label(softness, QStringLiteral("Chemical Softness Index"), 10, 4, 170);

    QWidget *include = kControls.Panel(FDataPanel, "paInclude", 28);
    FInclude = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), include);
    FInclude->setObjectName(QStringLiteral("chkInclude"));
    FInclude->setGeometry(140, 4, 300, 20);

    // Panels by the settings; the softness index panel is never shown.
    variance->setVisible(FOptions.ConsumableInterfacing);
    restriction->setVisible(FOptions.VitOnly);
    contaminant->setVisible(FOptions.Orbanvale);
    rei->setVisible(FOptions.Horticulture);
    label->setVisible(FOptions.LabelProducts);
    softness->setVisible(false);
    // The label service's commands have no behaviour yet: their buttons stay hidden (their enabled state is kept).
    FLookup->setVisible(false);
    FDownload->setVisible(false);
    FDatabaseButton->setVisible(FOptions.ChemicalDatabaseInUse);
    // Shown just for datasets that have the column. FormShow later goes by this panel's visibility
    // when it presets the flag on a new chemical.
    include->setVisible(FDataSet && FDataSet->FindField(QStringLiteral("CurrentlyinUse")));
    // Comes after the last setVisible call, so that the sizing sees the final set of panels.
    SizeToPanels(this, FDataPanel, 44);
    FormResize();

    connect(FChemType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    connect(FName, &QComboBox::currentTextChanged, this, [this] { NameChanged(); });
    // editingFinished comes on Enter or when the box loses focus. Units that are still null get
    // their default then; units already chosen are left alone.
    connect(FName->lineEdit(), &QLineEdit::editingFinished, this, [this] { DefaultUnits(); });
    // textEdited fires for the user's typing and not for text set by the code, so a loaded or
    // picked name does not pass through the mask.
    connect(FName->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &Text) {
        if (!FAdding)
            return;
        MaskTypedName(FName->lineEdit(), Text);
    });
    // Putting the upper-case text back with setText emits no textEdited, so the handler does not
    // call itself. The upper-case copy is also what is written, so box and column agree.
    connect(FShortName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        const QString upper = Text.toUpper();
        if (upper != Text)
            FShortName->setText(upper);
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("ShortName"), upper);
    });
    // Each number is written once it is one its column takes; the box refuses anything else when it is left, so
    // typing is never interrupted.
    auto edited = [this](QLineEdit *Edit, const char *Field) {
        NumberBoxes::ForColumn(Edit, QStringLiteral("Consumables"), QLatin1String(Field));
        connect(Edit, &QLineEdit::textEdited, this, [this, Edit, Field](const QString &Text) {
            // An emptied box is passed on as an invalid QVariant, not as 0 or an empty string.
            // Text that does not hold a number leaves the column as it was.
            if (!FLoading && NumberBoxes::HoldsNumber(Edit))
                WriteField(FDataSet, QLatin1String(Field), Text.trimmed().isEmpty() ? QVariant() : QVariant(Text));
        });
    };
    edited(FCost, "Cost");
    edited(FWithHold, "ChemWithHold");
    edited(FREI, "REI");
    edited(FRestrictionDays, "RestrictionOnUseDays");
    // The group is stored as text, so the handler follows the text and not the index; a group
    // typed by hand is stored as well.
    connect(FGroup1, &QComboBox::currentTextChanged, this, [this](const QString &Text) {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("ChemGroup"), Text);
    });
    connect(FGroup2, &QComboBox::currentTextChanged, this, [this](const QString &Text) {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("ChemScndGroup"), Text);
    });
    connect(FPurchaseUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoading)
            return;
        // Written first, because PurchaseUnitsChanged works from the dataset and not from this
        // combo.
        WriteField(FDataSet, QStringLiteral("PurchUnits"), ComboUnit(FPurchaseUnits));
        PurchaseUnitsChanged();
    });
    connect(FApplUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("ApplUnits"), ComboUnit(FApplUnits));
    });
    connect(FRestrictionStage, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // Index -1 comes from clearing the combo or from a stage that is not found. It is not a
        // choice of the user, so the stored stage stays.
        if (!FLoading && Index >= 0)
            WriteField(FDataSet, QStringLiteral("RestrictionOnUseGrowthID"), FRestrictionStage->itemData(Index));
    });
    connect(FContaminant, &QCheckBox::toggled, this, [this](bool On) {
        if (!FLoading && FOptions.Orbanvale)
            WriteField(FDataSet, QStringLiteral("IsContaminant"), On);
    });
    connect(FInclude, &QCheckBox::toggled, this, [this](bool On) {
        if (!FLoading)
            WriteField(FDataSet, QStringLiteral("CurrentlyInUse"), On);
    });
    connect(FDatabaseButton, &QPushButton::clicked, this, [this] { ChemicalDatabaseClick(); });
}

// Looks among the direct children of the data panel, so a control inside a panel is not found by
// its name. Null when there is no such panel.
QWidget *TfrmChemicals::Panel(const QString &Name) const
{
    return FDataPanel->findChild<QWidget *>(Name, Qt::FindDirectChildrenOnly);
}

QStringList TfrmChemicals::TypeLetters()
{
    QStringList letters;
    for (const TTypeEntry &t : kTypes)
        letters << QLatin1String(t.Letter);
    return letters;
}

QStringList TfrmChemicals::OfferedNames() const
{
    QStringList names;
    for (int i = 0; i < FName->count(); ++i)
        names << FName->itemText(i);
    return names;
}

const TConsumableInfo *TfrmChemicals::CurrentInfo() const
{
    return SelectedInfo();
}

// Empty when no type is chosen. OKClick then stores H, while the product list is built with the
// empty letter.
QString TfrmChemicals::CurrentLetter() const
{
    return FChemType->currentIndex() >= 0 ? FChemType->currentData().toString() : QString();
}

// Ignores case, as it keeps duplicates out of the list, whereas SelectedInfo wants the exact
// spelling. The pointer belongs to FProducts and is dead after the next BuildProductList.
TConsumableInfo *TfrmChemicals::FindInfo(const QString &Name) const
{
    for (const auto &info : FProducts)
        if (info->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return info.get();
    return nullptr;
}

// Finds the product behind the text in the name box, exact in case. An item's data is its slot in
// FProducts; -1 marks a name that is on offer without a product. If the item leads to no product,
// the trimmed text is compared with the product names, so a trailing blank does not lose the
// match. Null means a free name. FProducts keeps ownership, so do not hold the pointer across
// BuildProductList.
TConsumableInfo *TfrmChemicals::SelectedInfo() const
{
    const QString typed = FName->currentText().trimmed();
    const int index = FName->findText(FName->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        const int slot = FName->itemData(index).isValid() ? FName->itemData(index).toInt() : -1;
        if (slot >= 0 && slot < int(FProducts.size()))
            return FProducts[size_t(slot)].get();
    }
    for (const auto &info : FProducts)
        if (info->Name == typed)
            return info.get();
    return nullptr;
}

void TfrmChemicals::showEvent(QShowEvent *Event)
{
    T_KeyDlgDBTranForm::showEvent(Event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running FormShow then would take the opening values afresh in the middle of an
    // edit.
    if (!Event->spontaneous())
        FormShow();
}

// Copies the row into the controls with FLoading set, so that the handlers do not write the same
// values back. The guard clears the flag on all ways out, an exception included. FLoading is false
// afterwards even if it was set before the call, so a caller that needs the flag must not rely on
// it past this point.
void TfrmChemicals::LoadControls()
{
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    // A letter that kTypes lacks gives index -1 and shows as no type.
    FChemType->setCurrentIndex(FChemType->findData(Text(FDataSet, "ChemType").trimmed()));
    FName->setEditText(Text(FDataSet, "Consumable"));
    FShortName->setText(Text(FDataSet, "ShortName"));
    // A stored group outside the list joins it, so the user can pick it again after trying
    // another.
    AddGroupItem(FGroup1, Text(FDataSet, "ChemGroup"));
    AddGroupItem(FGroup2, Text(FDataSet, "ChemScndGroup"));
    FGroup1->setCurrentText(Text(FDataSet, "ChemGroup"));
    FGroup2->setCurrentText(Text(FDataSet, "ChemScndGroup"));
    FCost->setText(Text(FDataSet, "Cost"));
    FWithHold->setText(Text(FDataSet, "ChemWithHold"));
    FREI->setText(Text(FDataSet, "REI"));
    FRestrictionDays->setText(Text(FDataSet, "RestrictionOnUseDays"));
    // The option is tested first, so FieldByName is not asked for the column in a setup without
    // it.
    FContaminant->setChecked(FOptions.Orbanvale && FDataSet->FieldByName(QStringLiteral("IsContaminant"))->AsBoolean());
    if (TField *f = FDataSet->FindField(QStringLiteral("CurrentlyinUse")))
        FInclude->setChecked(f->AsBoolean());
    // No stored stage reads as 0, which clears the selection unless a stage has that ID.
    FRestrictionStage->setCurrentIndex(FRestrictionStage->findData(Int(FDataSet, "RestrictionOnUseGrowthID")));
    if (FOptions.ConsumableInterfacing) {
        // The limits that apply, read-only: nothing on this screen writes them.
        const int conID = Int(FDataSet, "ConID");
        const auto limits = ConsumablesModel::GetInvTolerances(conID);
        FVariancePercent->setText(QString::number(limits.Percentage));
        FVarianceValue->setText(QString::number(limits.Value));
    }
}

// Case counts in the search: "a group" is added beside "A Group". Empty text adds nothing.
void TfrmChemicals::AddGroupItem(QComboBox *Combo, const QString &Text)
{
    if (!Text.isEmpty() && Combo->findText(Text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        Combo->addItem(Text);
}

// Prepares the dialog when the program shows it: growth stages, opening values, default units,
// names in use, product list and controls. FShowing holds back the name and purchase unit
// reactions meanwhile. The guard stands outside the try block, so it runs after the catch as well,
// and then lets both reactions run once on the finished form.
void TfrmChemicals::FormShow()
{
    FShowing = true;
    const auto last = qScopeGuard([this] {
        FShowing = false;
        NameChanged();
        PurchaseUnitsChanged();
    });
    try {
        // Growth stages of the restriction on use.
        {
            // Filling the empty combo selects its first stage, and the handler would write that
            // stage to the row as the user's choice.
            const QSignalBlocker block(FRestrictionStage);
            FRestrictionStage->clear();
            auto stages = Query(dbUtil::CurrentDataAlias,
                                QStringLiteral("SELECT GrowthID, Stage FROM GrowthStagesMaster ORDER BY Stage"));
            stages->Open();
            for (stages->First(); !stages->Eof(); stages->Next())
                FRestrictionStage->addItem(stages->FieldByName(QStringLiteral("Stage"))->AsString(),
                                           stages->FieldByName(QStringLiteral("GrowthID"))->AsInteger());
        }
        if (!FAdding) {
            // Kept as a variant so that a null name can be told from an empty one.
            // BuildProductList uses it to keep the stored spelling, and the name check on OK
            // compares with it.
            FNameAtOpening = FDataSet->FieldByName(QStringLiteral("Consumable"))->Value();
            if (FDataSet->FindField(QStringLiteral("ChemGroup")) &&
                FDataSet->FindField(QStringLiteral("ChemScndGroup"))) {
                AddGroupItem(FGroup1, Text(FDataSet, "ChemGroup"));
                AddGroupItem(FGroup2, Text(FDataSet, "ChemScndGroup"));
            }
            FPurchAtOpening = UnitOf(FDataSet, QStringLiteral("PurchUnits"));
            FApplAtOpening = UnitOf(FDataSet, QStringLiteral("ApplUnits"));
            // Replaces just the remembered unit, not the column. The remembered units are what
            // OKClick passes as the old ones and what PutBackUnits restores.
            if (!Units::GetUnitInfo(FPurchAtOpening, 1))
                FPurchAtOpening = FDefaultUnit;
            if (!Units::GetUnitInfo(FApplAtOpening, 1))
                FApplAtOpening = FDefaultUnit;
        } else {
            FName->setEditText(QString());
        }
        // Comes before the controls and the unit combo are filled, so that both already see the
        // default units.
        DefaultUnits();
        // This first load gives BuildProductList the type letter and the name it reads from the
        // controls. The second load, after the list is built, shows the row again with the list in
        // place.
        LoadControls();
        FillUnitCombo(FPurchaseUnits, QStringLiteral("ML"), !FUnitsFilled,
                      UnitOf(FDataSet, QStringLiteral("PurchUnits")));
        FUnitsFilled = true;
        FExistingNames.clear();
        // Gathered just for a new row, so that a chemical already in use is not offered a second
        // time. For an edit the list stays empty; otherwise the chemical's own name would drop out
        // of the products.
        if (FDataSet->State() == dsInsert) {
            auto names =
                Query(dbUtil::CurrentDataAlias, QStringLiteral("SELECT Consumable FROM Consumables WHERE Type = 2"));
            names->Open();
            for (names->First(); !names->Eof(); names->Next())
                FExistingNames << names->Fields().Field(0)->AsString().trimmed();
            FExistingNames.sort(Qt::CaseInsensitive);
        }
        BuildProductList();
        setWindowTitle((FAdding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(kWord));
        // isVisibleTo tells whether the panel shows within the form, whatever the state of the
        // form itself. A new chemical therefore starts with the picklist flag on wherever the flag
        // can be seen.
        if (FAdding && FInclude->parentWidget()->isVisibleTo(this))
            WriteField(FDataSet, QStringLiteral("CurrentlyInUse"), true);
        LoadControls();
        if (FAdding)
            setTabOrder(FChemType, FName);
        FChemType->setFocus();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmChemicals.FormShow()"));
    }
}

// Touches null columns only, and only while the row is in edit or insert. A stored 0 is not
// replaced here; Checks refuses it on OK.
void TfrmChemicals::DefaultUnits()
{
    if (!FDataSet || !Editing(FDataSet))
        return;
    for (const char *f : {"PurchUnits", "ApplUnits"})
        if (FDataSet->FieldByName(QLatin1String(f))->IsNull())
            FDataSet->FieldByName(QLatin1String(f))->SetAsInteger(FDefaultUnit);
}

// Refills FProducts and the name combo for the chosen type. Blank names, names already in use and
// repeats are left out. Pointers taken from FProducts earlier are dead after this call. The text
// in the name box is saved at the start and put back at the end, so the user's typing survives a
// change of type.
void TfrmChemicals::BuildProductList()
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    const QString typed = FName->currentText();
    FProducts.clear();
    // From here on ApplyProductDetails may work. Before the first build it would clear the row's
    // groups without a product list to fill them from.
    FProductListBuilt = true;
    // clear, addItem and setEditText would otherwise reach NameChanged and write passing names to
    // the row.
    const QSignalBlocker block(FName);
    FName->clear();
    const QString letter = CurrentLetter();
    std::unique_ptr<TovQuery> query;
    std::unique_ptr<TKestrabaseUse> use;
    bool fromDatabase = FOptions.ChemicalDatabaseInUse;
    if (fromDatabase) {
        use = std::make_unique<TKestrabaseUse>();
        // Without a module there is no query, and the combo ends up with the typed name at most.
        if (use->Module) {
            query =
                Query(TKestrabaseDataModule::AliasName(),
                      QStringLiteral(
                          "SELECT Kestrabase_RegisteredProducts.PRODUCT, Kestrabase_RegisteredProducts.ChemType "
                          "FROM Kestrabase_RegisteredProducts GROUP BY Kestrabase_RegisteredProducts.PRODUCT, "
                          "Kestrabase_RegisteredProducts.ChemType ORDER BY Kestrabase_RegisteredProducts.PRODUCT "));
            Kestrabase_SetSQLWhereClause(query.get(), fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(),
                                         fmChemicals::ChemTypeSetOfLetter(letter),
                                         QStringLiteral("Kestrabase_RegisteredProducts"));
        }
    } else {
        // The two sources do not mix: with label products only rows with a positive CorvalumeID
        // are read, otherwise only those where it is null or 0.
        query =
            Query(QStringLiteral("VEKCBLocal"),
                  QStringLiteral("SELECT ChemicalName, CA_Code, Group1, Group2, REI, WHP, CorvalumeID FROM Chemicals "
                                 "WHERE ChemicalType = :Letter") +
                      (FOptions.LabelProducts ? QStringLiteral(" AND CorvalumeID IS NOT NULL AND CorvalumeID > 0 ")
                                              : QStringLiteral(" AND (CorvalumeID IS NULL OR CorvalumeID = 0) ")) +
                      QStringLiteral("GROUP BY ChemicalName, CA_Code, Group1, Group2, REI, WHP, CorvalumeID "
                                     "ORDER BY ChemicalName"));
        query->ParamByName(QStringLiteral("Letter")).SetAsString(letter);
    }
    if (query) {
        query->Open();
        TField *name = query->Fields().Field(0);
        for (query->First(); !query->Eof(); query->Next()) {
            // The cut and trimmed name is what the user sees and the row stores. The full name is
            // kept in ProductName, and later lookups of the product must use that one.
            const QString offered = SysUtils::LeftChars(name->AsString(), 50).trimmed();
            if (offered.isEmpty() || std::any_of(FExistingNames.cbegin(), FExistingNames.cend(), [&](const QString &n) {
                    return n.compare(offered, Qt::CaseInsensitive) == 0;
                }))
                continue;
            auto info = std::make_unique<TConsumableInfo>();
            info->Name = offered;
            // When the product is the chemical being edited, the stored spelling wins. With
            // "ALPHA" stored and "Alpha" offered the item reads "ALPHA"; otherwise SelectedInfo,
            // which compares case, would not find the product.
            if (!FAdding && !FNameAtOpening.isNull() &&
                FNameAtOpening.toString().compare(offered, Qt::CaseInsensitive) == 0)
                info->Name = FNameAtOpening.toString();
            info->ProductName = name->AsString();
            TField *type = query->FindField(QStringLiteral("ChemType"));
            // The chemical database query brings the type with the row. The local query has no
            // such column but was already limited to the chosen letter.
            info->ChemType = type ? type->AsString().trimmed() : letter;
            if (!fromDatabase) {
                info->Group1 = query->FieldByName(QStringLiteral("Group1"))->AsString();
                info->Group2 = query->FieldByName(QStringLiteral("Group2"))->AsString();
                info->RegistrationCode = query->FieldByName(QStringLiteral("CA_Code"))->AsString();
                info->WithholdingPeriod = query->FieldByName(QStringLiteral("WHP"))->AsInteger();
                info->ReEntryInterval = query->FieldByName(QStringLiteral("REI"))->AsInteger();
                info->CorvalumeID = query->FieldByName(QStringLiteral("CorvalumeID"))->AsInteger();
            }
            if (FOptions.LabelProducts)
                LoadLabelActives(*info);
            // The first row of a name wins. Both queries group by more than the name, so one name
            // with two registration codes comes as two rows and gives one item.
            if (FindInfo(info->Name))
                continue;
            FProducts.push_back(std::move(info));
        }
    }
    QList<QPair<QString, int>> items;
    // The item data is the position in FProducts, because the items are sorted below and FProducts
    // is not. With Beta in slot 0 and Alpha in slot 1 the combo shows Alpha with data 1, then Beta
    // with data 0.
    for (size_t i = 0; i < FProducts.size(); ++i)
        items << qMakePair(FProducts[i]->Name, int(i));
    // A typed name without a product is offered too, with -1 so that SelectedInfo does not take it
    // for a slot.
    if (!typed.trimmed().isEmpty() && !FindInfo(typed.trimmed()))
        items << qMakePair(typed.trimmed(), -1);
    std::sort(items.begin(), items.end(),
              [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (const auto &item : items)
        FName->addItem(item.first, item.second);
    FName->setEditText(typed);
}

// Reads the actives linked to the product's CorvalumeID and replaces those in Info. They are only
// held in memory here; WriteActives stores them once the chemical has its ConID.
void TfrmChemicals::LoadLabelActives(TConsumableInfo &Info)
{
    Info.Actives.clear();
    auto actives =
        Query(QStringLiteral("VEKCBLocal"),
              QStringLiteral("SELECT Actives.ActiveID, Actives.Active, Actives.DensityPercent, Actives.PoundsPerGallon "
                             "FROM Actives INNER JOIN ChemicalActives ON Actives.CorvalumeID = "
                             "ChemicalActives.ActiveID WHERE ChemicalActives.ChemicalID = :ChemicalID"));
    actives->ParamByName(QStringLiteral("ChemicalID")).SetAsInteger(Info.CorvalumeID);
    actives->Open();
    const int applUnits = FDataSet ? UnitOf(FDataSet, QStringLiteral("ApplUnits")) : 0;
    for (actives->First(); !actives->Eof(); actives->Next()) {
        TActiveIngredientInfo active;
        active.Active = actives->FieldByName(QStringLiteral("Active"))->AsString();
        active.ActiveID = actives->FieldByName(QStringLiteral("ActiveID"))->AsInteger();
        const double pounds = actives->FieldByName(QStringLiteral("PoundsPerGallon"))->AsFloat();
        // A positive PoundsPerGallon is taken as it stands, with a fixed pair of units. Failing
        // that, the percentage becomes a fraction with the application unit above and below the
        // line: 48 percent gives 0.48 of a unit in one unit.
        if (pounds > 0) {
            active.Amount = pounds;
            active.NumeratorUnitID = 19;
            active.DenominatorUnitID = 24;
        } else {
            active.Amount = actives->FieldByName(QStringLiteral("DensityPercent"))->AsFloat() / 100;
            active.NumeratorUnitID = active.DenominatorUnitID = applUnits;
        }
        Info.Actives.push_back(active);
    }
}

// Rebuilds the list for the new letter, writes the letter, then looks the name up in the new list.
// The write has to come before ApplyProductDetails, which ends by reloading the controls from the
// row: the old letter would put the combo back.
void TfrmChemicals::TypeChanged()
{
    if (FLoading || !isVisible())
        return;
    try {
        BuildProductList();
        if (Editing(FDataSet))
            WriteField(FDataSet, QStringLiteral("ChemType"), CurrentLetter());
        ApplyProductDetails();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmChemicals.cbChemTypeChange()"));
    }
}

// Runs at each change of the name, typed or picked. It writes the name and then lets the product
// found under it fill the row. An empty name is written only to a row already in edit or insert.
void TfrmChemicals::NameChanged()
{
    if (FLoading || !isVisible() || FShowing)
        return;
    try {
        if (!FName->currentText().isEmpty() || Editing(FDataSet))
            WriteField(FDataSet, QStringLiteral("Consumable"), FName->currentText());
        // The short name follows the name only for a new chemical; an edit keeps the one it has.
        if (FAdding)
            DeriveShortName();
        ApplyProductDetails();
        RefreshButtons();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmChemicals.cbNameChange()"));
    }
}

// Takes as many characters of the name as the column holds, or 6 if the field gives no size, then
// trims and upper-cases them. With six, "Alpha Beta" is cut to "Alpha " and gives "ALPHA".
void TfrmChemicals::DeriveShortName()
{
    if (!Editing(FDataSet))
        return;
    TField *shortName = FDataSet->FieldByName(QStringLiteral("ShortName"));
    const int size = shortName->Size() > 0 ? shortName->Size() : 6;
    const QString value = SysUtils::LeftChars(FName->currentText(), size).trimmed().toUpper();
    shortName->SetAsString(value);
    const QSignalBlocker block(FShortName);
    FShortName->setText(value);
}

// Carries what the selected product knows into the row. FLoading is set so that control handlers
// write nothing meanwhile. The guard clears it and reloads the controls, on the early return too,
// so the screen shows what the row now holds.
void TfrmChemicals::ApplyProductDetails()
{
    if (!FProductListBuilt || !Editing(FDataSet))
        return;
    FLoading = true;
    const auto done = qScopeGuard([this] {
        FLoading = false;
        LoadControls();
    });
    // Cleared before the product is looked up, so that no group of the previously selected product
    // remains.
    FDataSet->FieldByName(QStringLiteral("ChemGroup"))->Clear();
    FDataSet->FieldByName(QStringLiteral("ChemScndGroup"))->Clear();
    TConsumableInfo *info = SelectedInfo();
    if (!info)
        return;
    LoadProductDetails(*info);
    info->Name = FName->currentText().trimmed();
    // Letters outside kTypes are not taken over, as the type combo could not show them.
    if (TypeLetters().contains(info->ChemType))
        FDataSet->FieldByName(QStringLiteral("ChemType"))->SetAsString(info->ChemType);
    const std::pair<const QString *, const char *> groups[] = {{&info->Group1, "ChemGroup"},
                                                               {&info->Group2, "ChemScndGroup"}};
    for (const auto &[group, field] : groups) {
        if (group->isEmpty())
            continue;
        // The text is made uniform first and joins the combo before it is stored, so the reload
        // can show an entry of the list: "a" becomes "A Group".
        const QString text = fmChemicals::GroupText(*group);
        AddGroupItem(QLatin1String(field) == QLatin1String("ChemGroup") ? FGroup1 : FGroup2, text);
        FDataSet->FieldByName(QLatin1String(field))->SetAsString(text);
    }
    // A period of 0 says nothing about the product, so the row keeps its own value. The re-entry
    // interval below follows the same rule.
    if (info->WithholdingPeriod > 0 && FDataSet->FindField(QStringLiteral("ChemWithHold")))
        FDataSet->FieldByName(QStringLiteral("ChemWithHold"))->SetAsFloat(info->WithholdingPeriod);
    // Written even when empty, unlike the periods, so the code of another product does not stay
    // behind.
    if (TField *code = FDataSet->FindField(QStringLiteral("CACode")))
        code->SetAsString(info->RegistrationCode);
    if (info->ReEntryInterval > 0 && FDataSet->FindField(QStringLiteral("REI")))
        FDataSet->FieldByName(QStringLiteral("REI"))->SetAsInteger(info->ReEntryInterval);
    if (info->CorvalumeID > 0 && FDataSet->FindField(QStringLiteral("CorvalumeID")))
        FDataSet->FieldByName(QStringLiteral("CorvalumeID"))->SetAsInteger(info->CorvalumeID);
    if (info->Unit > 0) {
        FDataSet->FieldByName(QStringLiteral("PurchUnits"))->SetAsInteger(info->Unit);
        FDataSet->FieldByName(QStringLiteral("ApplUnits"))->SetAsInteger(info->Unit);
    }
    FDataSet->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(SysUtils::Date());
}

// Completes one product when it is selected, so that the whole list need not be looked up. Without
// the chemical database a list per type fills the gaps. With it, the type, groups, code,
// withholding period and actives are replaced by what the database holds. A product that is not
// found leaves Info as it was.
void TfrmChemicals::LoadProductDetails(TConsumableInfo &Info)
{
    const QString letter = Info.ChemType.isEmpty() ? CurrentLetter() : Info.ChemType;
    if (!FOptions.ChemicalDatabaseInUse) {
        // The per-type master lists: they fill only what the master chemical row left empty.
        QString sql;
        // Fungicides and SeedDressings share their column names, so one statement serves both with
        // the table put in. Only Herbicides brings groups. The other letters have no list, leave
        // the statement empty and return below.
        if (letter == QLatin1String("F") || letter == QLatin1String("S"))
            sql =
                QStringLiteral("SELECT Max(%1.CA_CODE) AS CACode FROM %1 WHERE %1.Fungicide_name = :Name "
                               "GROUP BY %1.Fungicide_name  ORDER BY %1.Fungicide_name")
                    .arg(letter == QLatin1String("F") ? QStringLiteral("Fungicides") : QStringLiteral("SeedDressings"));
        else if (letter == QLatin1String("H"))
            sql = QStringLiteral(
                "SELECT Max(Herbicides.CA_CODE) AS CACode, First(Herbicides.Group1) AS Group1, "
                "First(Herbicides.Group2) AS Group2 FROM Herbicides WHERE Herbicides.Herbicide_name = :Name "
                "GROUP BY Herbicides.Herbicide_name  ORDER BY Herbicides.Herbicide_name");
        else if (letter == QLatin1String("I"))
            sql = QStringLiteral("SELECT Max(Insecticides.CA_CODE) AS CACode FROM Insecticides WHERE "
                                 "Insecticides.Insecticide_name = :Name GROUP BY Insecticides.Insecticide_name  "
                                 "ORDER BY Insecticides.Insecticide_name");
        if (sql.isEmpty())
            return;
        auto lookup = Query(QStringLiteral("VEKCBLocal"), sql);
        lookup->ParamByName(QStringLiteral("Name")).SetAsString(Info.ProductName);
        lookup->Open();
        if (lookup->Eof())
            return;
        if (Info.RegistrationCode.trimmed().isEmpty())
            Info.RegistrationCode = lookup->FieldByName(QStringLiteral("CACode"))->AsString().trimmed();
        if (letter == QLatin1String("H")) {
            if (Info.Group1.trimmed().isEmpty())
                Info.Group1 = lookup->FieldByName(QStringLiteral("Group1"))->AsString().trimmed();
            if (Info.Group2.trimmed().isEmpty())
                Info.Group2 = lookup->FieldByName(QStringLiteral("Group2"))->AsString().trimmed();
        }
        return;
    }
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    TKestrabaseUse use;
    if (!use.Module)
        return;
    const TKestrabaseChemTypes types = fmChemicals::ChemTypeSetOfLetter(letter);
    QString productsSQL =
        QStringLiteral("SELECT Kestrabase_RegisteredProducts.ChemType, Kestrabase_RegisteredProducts.CHEMGROUP1, "
                       "Kestrabase_RegisteredProducts.CHEMGROUP2, Kestrabase_RegisteredProducts.UNITID, "
                       "Min(Kestrabase_RegisteredProducts.NRACODE) AS NRACODE, Kestrabase_RegisteredProducts.WHPWINE, "
                       "Kestrabase_RegisteredProducts.WHPTABLE, Kestrabase_RegisteredProducts.INDUSTRYTYPE FROM "
                       "Kestrabase_RegisteredProducts GROUP BY Kestrabase_RegisteredProducts.ChemType, "
                       "Kestrabase_RegisteredProducts.CHEMGROUP1, Kestrabase_RegisteredProducts.CHEMGROUP2, "
                       "Kestrabase_RegisteredProducts.UNITID, Kestrabase_RegisteredProducts.WHPWINE, "
                       "Kestrabase_RegisteredProducts.WHPTABLE, Kestrabase_RegisteredProducts.INDUSTRYTYPE");
    // The statement already ends in a GROUP BY, so the condition has to go in ahead of it and
    // cannot simply be appended.
    dbUtil::InsertSQLWhere(productsSQL, QStringLiteral("Kestrabase_RegisteredProducts.Product = :Product"));
    auto products = Query(TKestrabaseDataModule::AliasName(), productsSQL);
    Kestrabase_SetSQLWhereClause(products.get(), fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(), types,
                                 QStringLiteral("Kestrabase_RegisteredProducts"));
    products->ParamByName(QStringLiteral("Product")).SetAsString(Info.ProductName);
    products->Open();

    QString constitSQL = QStringLiteral(
        "SELECT Kestrabase_PRODUCT.CompanyCode, Kestrabase_CONSTIT.PRODUCT, Kestrabase_CONSTIT.CONSTITUEN, "
        "Kestrabase_PRODUCT.CHEMTYPE, Kestrabase_CONSTIT.DenominatorUnitID, Kestrabase_CONSTIT.NumeratorUnitID, "
        "Kestrabase_CONSTIT.Amount, Kestrabase_PRODUCT.INDUSTRYTYPE FROM Kestrabase_CONSTIT INNER JOIN "
        "Kestrabase_PRODUCT "
        "ON (Kestrabase_CONSTIT.CompanyCode = Kestrabase_PRODUCT.CompanyCode) AND (Kestrabase_CONSTIT.PRODUCT = "
        "Kestrabase_PRODUCT.PRODUCT) WHERE (Kestrabase_PRODUCT.REGISTERED <> 0) GROUP BY "
        "Kestrabase_PRODUCT.CompanyCode, "
        "Kestrabase_CONSTIT.PRODUCT, Kestrabase_CONSTIT.CONSTITUEN, Kestrabase_PRODUCT.CHEMTYPE, "
        "Kestrabase_CONSTIT.DenominatorUnitID, Kestrabase_CONSTIT.NumeratorUnitID, Kestrabase_CONSTIT.Amount, "
        "Kestrabase_PRODUCT.INDUSTRYTYPE, Kestrabase_PRODUCT.REGISTERED ORDER BY Kestrabase_PRODUCT.CompanyCode, "
        "Kestrabase_CONSTIT.PRODUCT, Kestrabase_CONSTIT.CONSTITUEN");
    dbUtil::InsertSQLWhere(constitSQL, QStringLiteral("Kestrabase_Product.Product = :Product"));
    auto constituents = Query(TKestrabaseDataModule::AliasName(), constitSQL);
    Kestrabase_SetSQLWhereClause(constituents.get(), fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(), types,
                                 QStringLiteral("Kestrabase_Product"));
    constituents->ParamByName(QStringLiteral("Product")).SetAsString(Info.ProductName);
    constituents->Open();

    // Tested before Info is touched, so a product without a matching row keeps the details it came
    // with.
    if (products->Eof())
        return;
    // Removes the word that GroupText adds again later: "Group A" becomes "A" here and "A Group"
    // in the row. Left in, it would end up as "GROUP A" and match no entry of the list.
    auto group = [&](const char *Field) {
        QString text = products->FieldByName(QLatin1String(Field))->AsString();
        text.remove(QStringLiteral("Group"), Qt::CaseInsensitive);
        return SysUtils::LeftChars(text.trimmed(), 30);
    };
    Info.ChemType = products->FieldByName(QStringLiteral("ChemType"))->AsString().trimmed();
    Info.Group1 = group("ChemGroup1");
    Info.Group2 = group("ChemGroup2");
    Info.RegistrationCode = products->FieldByName(QStringLiteral("NRACode"))->AsString().trimmed();
    // The longer of the two periods counts: 14 and 28 give 28. Only the first matching row is
    // read.
    Info.WithholdingPeriod = std::max(products->FieldByName(QStringLiteral("WHPWine"))->AsInteger(),
                                      products->FieldByName(QStringLiteral("WHPTable"))->AsInteger());
    // 0 makes ApplyProductDetails leave the row's units alone.
    Info.Unit = 0;
    // The same product can be completed more than once while the user moves between names, so the
    // actives start afresh.
    Info.Actives.clear();
    const inv_Actives::TChemicalDatabaseUnits units(TKestrabaseDataModule::AliasName());
    for (constituents->First(); !constituents->Eof(); constituents->Next()) {
        const QString name = constituents->FieldByName(QStringLiteral("CONSTITUEN"))->AsString();
        if (name.trimmed().isEmpty())
            continue;
        // The master list takes an active of the chemical database it lacks; a constituent neither lists is left out.
        const int id = inv_Actives::MasterActiveIDOrRaise(name, TKestrabaseDataModule::AliasName());
        if (id <= 0)
            continue;
        // The query groups by company, amount and units as well, so one active can come in several
        // rows. The first one is kept.
        if (std::any_of(Info.Actives.cbegin(), Info.Actives.cend(), [id](const auto &a) { return a.ActiveID == id; }))
            continue;
        TActiveIngredientInfo active;
        active.Active = name;
        active.ActiveID = id;
        active.Amount = constituents->FieldByName(QStringLiteral("Amount"))->AsFloat();
        // The row holds unit IDs of the chemical database, so both go through ProgramUnit before
        // they are kept.
        active.DenominatorUnitID =
            units.ProgramUnit(constituents->FieldByName(QStringLiteral("DenominatorUnitID"))->AsInteger());
        active.NumeratorUnitID =
            units.ProgramUnit(constituents->FieldByName(QStringLiteral("NumeratorUnitID"))->AsInteger());
        Info.Actives.push_back(active);
    }
}

// Stores the product's actives under its ConsumableID, which the caller must set first: with 0 or
// less nothing is written. The crop diary edition stores none unless the chemical database or
// label products are in use. With the chemical database they are written just for a new chemical.
// Errors go on to the caller.
void TfrmChemicals::WriteActives(TConsumableInfo &Info, bool Replace)
{
    if (FOptions.CropDiaryEdition && !FOptions.ChemicalDatabaseInUse && !FOptions.LabelProducts)
        return;
    if (Info.ConsumableID <= 0 || Info.Actives.empty() || (FOptions.ChemicalDatabaseInUse && !FAdding))
        return;
    // Removes the chemical's present actives, or a second OK would store them twice. The test for
    // an empty list stands above this, so a product without actives does not wipe what is stored.
    if (Replace)
        dbUtil::DeleteWhere(QStringLiteral("ConsumablesActiveIngredients"),
                            QStringLiteral("(ConID = %1)").arg(Info.ConsumableID));
    auto rows = Query(dbUtil::CurrentDataAlias, QStringLiteral("SELECT * FROM ConsumablesActiveIngredients "));
    rows->SetRequestLive(true);
    rows->Open();
    for (const TActiveIngredientInfo &active : Info.Actives) {
        rows->Append();
        rows->FieldByName(QStringLiteral("ConID"))->SetAsInteger(Info.ConsumableID);
        rows->FieldByName(QStringLiteral("ActiveID"))->SetAsInteger(active.ActiveID);
        rows->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(active.Amount);
        rows->FieldByName(QStringLiteral("DenominatorUnitID"))->SetAsInteger(active.DenominatorUnitID);
        rows->FieldByName(QStringLiteral("NumeratorUnitID"))->SetAsInteger(active.NumeratorUnitID);
        rows->Post();
        inv_Actives::AddActiveToLocalMasterListOrRaise(active.ActiveID, active.Active);
    }
}

// Serves the edit path, where the chemical is already posted: an error is shown and OK goes on.
// The add path calls WriteActives itself, because there the error has to reach the transaction.
void TfrmChemicals::InsertActiveIngredients(TConsumableInfo &Info, bool Replace)
{
    try {
        WriteActives(Info, Replace);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmChemicals.InsertActiveIngredients()"));
    }
}

// Finds the company behind the chemical through its brand and hands it over as a memory table of
// one row. The query names its columns after the contact fields, so they can be copied by name.
// Nothing happens without the chemical database, a name, a module or a matching row.
void TfrmChemicals::ImportManufacturerContact()
{
    const QString name = Text(FDataSet, "Consumable");
    if (!FOptions.ChemicalDatabaseInUse || name.trimmed().isEmpty())
        return;
    TKestrabaseUse use;
    if (!use.Module)
        return;
    const TConsumableInfo *info = SelectedInfo();
    // The registration code tells apart products of the same name. Without one, the single row the
    // query returns is picked by name and filters alone.
    const bool withCode = info && !info->RegistrationCode.isEmpty();
    QString sql =
        QStringLiteral("SELECT TOP 1 %1 AS ClientID, Kestrabase_PRODUCT.NRACODE, Kestrabase_PRODUCT.PRODUCT, "
                       "Kestrabase_COMPANY.COMP_NAME, Kestrabase_COMPANY.BRAND, Kestrabase_COMPANY.ADDRESS AS "
                       "Postal_Address_Line1, "
                       "Kestrabase_COMPANY.CITY AS Postal_Address_Line2, Trim(Kestrabase_COMPANY.STATE & '  ' & "
                       "Kestrabase_COMPANY.CODE) "
                       "AS Postal_Address_Line3, Kestrabase_COMPANY.PHONE AS Phone_Number, Kestrabase_COMPANY.Contact, "
                       "Kestrabase_COMPANY.NOTES, Kestrabase_COMPANY.FAX AS Fax_Number, Kestrabase_COMPANY.FreeCall AS "
                       "Phone_Number_Extra, Kestrabase_COMPANY.Mobile AS Mobile_Phone, Kestrabase_COMPANY.Email, "
                       "Kestrabase_COMPANY.WebSite FROM Kestrabase_PRODUCT INNER JOIN Kestrabase_COMPANY ON "
                       "Kestrabase_PRODUCT.BRAND = "
                       "Kestrabase_COMPANY.BRAND WHERE (Kestrabase_PRODUCT.PRODUCT = :Product)")
            .arg(MultiClient::CurrentClientID);
    if (withCode)
        sql += QStringLiteral(" AND (Kestrabase_PRODUCT.NRACODE = :Code)");
    auto query = Query(TKestrabaseDataModule::AliasName(), sql);
    Kestrabase_SetSQLWhereClause(query.get(), fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(), {},
                                 QStringLiteral("Kestrabase_Product"));
    query->ParamByName(QStringLiteral("Product")).SetAsString(name);
    if (withCode)
        query->ParamByName(QStringLiteral("Code")).SetAsString(info->RegistrationCode);
    query->Open();
    if (query->Eof())
        return;
    // The contact person's first name and surname, split at the first blank.
    TMemTable contact;
    // Takes over the definitions of all columns but Contact, whose place the two name columns
    // below take. They must be complete before CreateTable.
    for (TField *f : query->Fields())
        if (f->FieldName().compare(QLatin1String("Contact"), Qt::CaseInsensitive) != 0)
            contact.FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
    contact.FieldDefs().Add(QStringLiteral("Contact_First_Name"), ftString, 50);
    contact.FieldDefs().Add(QStringLiteral("Contact_Surname"), ftString, 50);
    contact.CreateTable();
    contact.Append();
    for (TField *f : query->Fields()) {
        if (f->FieldName().compare(QLatin1String("Contact"), Qt::CaseInsensitive) == 0) {
            const QString person = f->AsString();
            // "One Two Three" gives "One" and "Two Three". A single word has no blank and fills
            // neither column.
            const int blank = person.indexOf(QLatin1Char(' '));
            if (!f->IsNull() && blank >= 0) {
                contact.FieldByName(QStringLiteral("Contact_First_Name"))->SetAsString(person.left(blank).trimmed());
                contact.FieldByName(QStringLiteral("Contact_Surname"))->SetAsString(person.mid(blank + 1).trimmed());
            }
        } else if (!f->IsNull()) {
            contact.FieldByName(f->FieldName())->SetValue(f->Value());
        }
    }
    contact.Post();
    ContactsRegister::ImportContacts(&contact, QStringLiteral("COMP_NAME"), {1, 3});
}

// Brings the application units into line with the purchase unit in the row. FLoading is set
// because changing the application combo would otherwise make its handler write to the row. The
// guard sits inside the try block, so the flag is off again before an error is shown.
void TfrmChemicals::PurchaseUnitsChanged()
{
    if (FShowing || !isVisible())
        return;
    try {
        FLoading = true;
        const auto done = qScopeGuard([this] { FLoading = false; });
        FollowPurchaseUnit(FDataSet, FApplUnits, false, FApplUnitsFilled);
        RefreshButtons();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmChemicals.cbPurchaseUnitsChange()"));
    }
}

void TfrmChemicals::RefreshButtons()
{
    FDatabaseButton->setVisible(FOptions.ChemicalDatabaseInUse);
    FDatabaseButton->setEnabled(FOptions.ChemicalDatabaseInUse);
    const TConsumableInfo *info = SelectedInfo();
    // False when no product is selected, and the tests below stop at it, so info is not followed
    // when it is null. The download also needs both units in the row.
    const bool label = FOptions.LabelProducts && info;
    FLookup->setEnabled(label && info->CorvalumeID > 0);
    FDownload->setEnabled(label && info->CorvalumeID > 0 && UnitOf(FDataSet, QStringLiteral("PurchUnits")) > 0 &&
                          UnitOf(FDataSet, QStringLiteral("ApplUnits")) > 0);
}

// Opens the chemical database at the current product. For an edit no selection flags are passed
// and the row is left alone afterwards. For a new chemical the pick is carried over in a fixed
// order: the type, the product list of that type, the name, then the details, since a product can
// only be found in the list of its own type.
void TfrmChemicals::ChemicalDatabaseClick()
{
    try {
        const QString letter = CurrentLetter();
        // Without a chosen type all types are asked for, not none.
        const TKestrabaseChemTypes types =
            letter.isEmpty() ? TKestrabaseChemTypes{cdctAny} : GetKestrabaseChemicalTypesForConsumableTypes(letter);
        QString product, code;
        // A product from the list goes in with its full name and its code. A free name goes in
        // with the code the row holds.
        if (const TConsumableInfo *info = SelectedInfo()) {
            product = info->ProductName;
            code = info->RegistrationCode;
        } else if (!FName->currentText().trimmed().isEmpty()) {
            product = FName->currentText().trimmed();
            code = Text(FDataSet, "CACode");
        }
        int mode = 0;
        if (FAdding)
            mode |= KestrabaseGlobal::kdmSelectProduct | KestrabaseGlobal::kdmSelectProperties;
        const int result = ShowKestrabaseDlg(mode, QStringLiteral("Chemical Database"), fmChemicals::CompanyCodes(),
                                             fmChemicals::IndustryTypes(), types, 0, product, QString(), code);
        CompanySettings::UpdateKestrabaseCompanyCode();
        if (result != 2 && result != 3)
            return;
        update();
        if (!FAdding)
            return;
        const QString picked = Kestrabase_GetLastSelectedProductName();
        if (picked.isEmpty())
            return;
        const QString pickedLetter = Kestrabase_GetLastSelectedChemTypeCode();
        // With its signal blocked the combo does not start TypeChanged. Its first two steps are
        // done here by hand; the details wait until the name is set.
        if (TypeLetters().contains(pickedLetter) && pickedLetter != letter) {
            const QSignalBlocker block(FChemType);
            FChemType->setCurrentIndex(FChemType->findData(pickedLetter));
            WriteField(FDataSet, QStringLiteral("ChemType"), pickedLetter);
            BuildProductList();
        }
        TConsumableInfo *info = nullptr;
        // The picked name is compared in full and also cut to 50 characters, the form in which the
        // list holds it.
        for (const auto &p : FProducts)
            if (p->ProductName.compare(picked, Qt::CaseInsensitive) == 0 ||
                p->Name.compare(SysUtils::LeftChars(picked, 50).trimmed(), Qt::CaseInsensitive) == 0)
                info = p.get();
        if (!info)
            return;
        {
            // Blocked so that NameChanged does not write the name to the row, which depends on the
            // result below.
            const QSignalBlocker block(FName);
            int index = FName->findText(info->Name, Qt::MatchFixedString);
            if (index < 0) {
                const int slot = int(std::find_if(FProducts.begin(), FProducts.end(),
                                                  [info](const auto &p) { return p.get() == info; }) -
                                     FProducts.begin());
                FName->addItem(info->Name, slot);
                index = FName->count() - 1;
            }
            FName->setCurrentIndex(index);
            if (!Editing(FDataSet))
                FDataSet->Edit();
            // Result 2 takes over the name as well. With 3 the product's details are taken but the
            // chemical keeps its name: the box shows the product just long enough for
            // ApplyProductDetails to find it, and the reload at its end puts the row's name back.
            if (result == 2) {
                WriteField(FDataSet, QStringLiteral("Consumable"), info->Name);
                // A short name that is already there stays.
                if (FDataSet->FieldByName(QStringLiteral("ShortName"))->IsNull())
                    DeriveShortName();
            }
        }
        ApplyProductDetails();
        FName->setFocus();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmChemicals.btChemicalDatabaseClick()"));
    }
}

// Tests the row and not the controls, so OKClick has to write the type and the name beforehand.
// The first failure shows its note, reloads the controls, moves the focus to the control concerned
// and ends the checks.
bool TfrmChemicals::Checks()
{
    const auto fail = [this](const QString &Line, QWidget *Focus) {
        CheckNote(kCaption, Line + kTryAgain);
        LoadControls();
        Focus->setFocus();
        return false;
    };
    if (NameRefused(FDataSet, kWord, FAdding, FNameAtOpening, kCaption)) {
        LoadControls();
        FName->setFocus();
        return false;
    }
    if (UnitOf(FDataSet, QStringLiteral("PurchUnits")) == 0)
        return fail(QStringLiteral("No Purchase Units have been specified"), FPurchaseUnits);
    if (UnitOf(FDataSet, QStringLiteral("ApplUnits")) == 0)
        return fail(QStringLiteral("No Application Units have been specified"), FApplUnits);
    return true;
}

// Writes what is still open, checks the row, then takes one of two ways. An edit posts first and
// then deals with actives, units and contact; an add does its post and the rows that depend on it
// in one transaction. The dialog closes only through done(1), so a return before that leaves it
// open.
void TfrmChemicals::OKClick()
{
    // Text that is not a number was not written to the row, so the boxes have to be checked
    // themselves before the row is.
    if (!NumberBoxes::CheckBoxes({FCost, FWithHold, FREI, FRestrictionDays}))
        return;
    RunOK(this, FDataSet, QStringLiteral("TfrmChemicals.btOKClick()"), [&] {
        // No chosen type is stored as H, the herbicides.
        const QString letter = CurrentLetter().isEmpty() ? QStringLiteral("H") : CurrentLetter();
        WriteField(FDataSet, QStringLiteral("ChemType"), letter);
        if (Text(FDataSet, "Consumable") != FName->currentText())
            WriteField(FDataSet, QStringLiteral("Consumable"), FName->currentText());
        TConsumableInfo *info = SelectedInfo();
        // An empty code does not overwrite the stored one, and an equal one is not written again.
        if (info && !info->RegistrationCode.isEmpty() && info->RegistrationCode != Text(FDataSet, "CACode").trimmed())
            WriteField(FDataSet, QStringLiteral("CACode"), info->RegistrationCode);
        if (!Checks())
            return;
        if (!FAdding) {
            // A false result alone does not stop here: the row must also still be in edit, which
            // means the post did not go through.
            if (!Global::PostIfEditing(FDataSet) && Editing(FDataSet))
                return;
            const int conID = Int(FDataSet, "ConID");
            if (FOptions.LabelProducts && info) {
                info->ConsumableID = conID;
                InsertActiveIngredients(*info, true);
            }
            const int purchase = UnitOf(FDataSet, QStringLiteral("PurchUnits"));
            const int appl = UnitOf(FDataSet, QStringLiteral("ApplUnits"));
            // Compares the units at opening with those now in the row. If the change is not
            // carried out, the old units are put back below and the dialog stays open.
            if (dBLists::ApplyConsumableUnitChanges(ConsumablesModel::ctChemical, conID, FPurchAtOpening, purchase,
                                                    FApplAtOpening, appl, true)) {
                // The chemical is already posted at this point, so the contact gets a transaction
                // of its own.
                if (FOptions.ChemicalDatabaseInUse)
                    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [this] { ImportManufacturerContact(); });
                done(1);
                return;
            }
            PutBackUnits(FDataSet, FPurchaseUnits, FPurchAtOpening, FApplUnits, FApplAtOpening);
            return;
        }
        // The ConID has to be known before the post, because the actives written in the same
        // transaction refer to it.
        const int conID = StampNewConsumable(FDataSet, ConsumablesModel::ctChemical, FOptions.ConsumableInterfacing);
        // The chemical first, then what hangs on its ConID, all or nothing.
        PostInTransaction(FDataSet, [&] {
            if (FOptions.ChemicalDatabaseInUse) {
                if (info) {
                    info->ConsumableID = conID;
                    // A new ConID has no actives yet, so there is nothing to replace.
                    WriteActives(*info, false);
                }
                ImportManufacturerContact();
            } else if (FOptions.LabelProducts && info) {
                info->ConsumableID = conID;
                WriteActives(*info, true);
            }
        });
        done(1);
    });
}

// ---------------------------------------------------------------------------------------------------------------

namespace fmChemicals {

namespace {

// Both entry points come through here. The lists of units and growth stages are reopened before
// the form is made. For an edit the focus is put on the purchase units instead of the type.
bool Show(TDataSet *DataSet, bool Adding)
{
    ReopenForDialog({&TLists::Units, &TLists::GrowthStagesMaster});
    return ShowDialog<TfrmChemicals>(DataSet, Adding, [Adding](TfrmChemicals &Form) {
        if (!Adding)
            Form.cbPurchaseUnits()->setFocus();
    });
}

} // namespace

bool AddChemical(TDataSet *DataSet, bool)
{
    return Show(DataSet, true);
}

bool EditChemical(TDataSet *DataSet, bool)
{
    return Show(DataSet, false);
}

bool DeleteChemical(TDataSet *DataSet)
{
    return ConsumablesModel::DeleteConsumable(DataSet, ConsumablesModel::ctChemical);
}

// Lets a single known letter through and gives an empty set for anything else. The length test is
// needed because contains is also true for an empty string and for a run such as "DR". The list is
// wider than kTypes, which has no N or Z. Case is ignored in the test, but the letter is passed on
// as given.
TKestrabaseChemTypes ChemTypeSetOfLetter(const QString &Letter)
{
    static const QString kKnown = QStringLiteral("DRHIWFAOSNTGZE");
    if (Letter.size() != 1 || !kKnown.contains(Letter.toUpper()))
        return {};
    return GetKestrabaseChemicalTypesForConsumableTypes(Letter);
}

// Copies the codes from the company's filter into the set type the query helpers take. A code that
// is not named in the loop is dropped, so a new one has to be added there too.
TKestrabaseCompanyCodes CompanyCodes()
{
    TKestrabaseCompanyCodes codes;
    const auto &filter = CompanySettings::KestrabaseFilter();
    for (TKestrabaseCompanyCode c : {cdccAny, cdccMerado, cdccInfoPest})
        if (filter.CompanyCodes.Contains(c))
            codes.insert(c);
    return codes;
}

// Works as CompanyCodes does: an industry type not named in the loop does not reach the queries.
TKestrabaseIndustryTypes IndustryTypes()
{
    TKestrabaseIndustryTypes types;
    const auto &filter = CompanySettings::KestrabaseFilter();
    for (TKestrabaseIndustryType t : {cditAny, cditViticulture, cditBroadAcre})
        if (filter.IndustryTypes.Contains(t))
            types.insert(t);
    return types;
}

// Upper-cases the text and adds the word if it is not there: "a" gives "A Group", which is an
// entry of kGroups, while "a group" gives "A GROUP".
QString GroupText(const QString &Group)
{
    QString text = Group.toUpper();
    if (!text.contains(QLatin1String("GROUP")))
        text += QStringLiteral(" Group");
    return text;
}

} // namespace fmChemicals
