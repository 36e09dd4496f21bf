#include "vek/lists/ConsumableDialogs.h"

#include "lib/kestrabase/KestrabaseData.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/Country.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/Units.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/db/dBLists.h"
#include "vek/db/Formulae.h"
#include "vek/db/Version.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/db/Settings.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Errors.h"
#include "vek/vineyard/ViticultureOnly.h"
#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QWidget>

namespace {

std::function<ConsumableDialogs::TDialogOptions()> &Source()
{
    static std::function<ConsumableDialogs::TDialogOptions()> source;
    return source;
}

} // namespace

namespace ConsumableDialogs {

TDialogOptions Options()
{
    if (Source())
        return Source()();
    TDialogOptions o;
    o.Metric = Units::UseMetricUnits;
    o.ConsumableInterfacing = Version::Flags().UseConsumableInterfacing;
    o.Orbanvale = CompanySettings::IsOrbanvale();
    o.VitOnly = ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
    o.Horticulture = ClientFeatures::ClientFlags().UseHorticulture;
    o.LabelProducts = ClientFeatures::ClientFlags().UseCorvalume;
    o.CropDiaryEdition = Version::Flags().LiteEdition;
    ovData::Initialise();
    o.ChemicalDatabaseInUse = ProgramOptions::Flags().UseKestrabase && !o.LabelProducts && !o.CropDiaryEdition &&
                              ovData::ovSession()->IsAlias(TKestrabaseDataModule::AliasName());
    o.CountryID = Country::CountryObject() ? Country::CountryObject()->CountryID : TCountry::DefaultCountryID();
    return o;
}

void SetOptionsSource(std::function<TDialogOptions()> Source_)
{
    Source() = std::move(Source_);
}

QString ApplyNameMask(const QString &Text)
{
    static const QString kBreaks = QStringLiteral("#  .,;:[]()");
    QString result = Text;
    for (int i = 0; i < result.size(); ++i)
        if (i == 0 || kBreaks.contains(result.at(i - 1)))
            result[i] = result.at(i).toUpper();
    return result;
}

bool Editing(TDataSet *DataSet)
{
    return Global::IsEditOrInsert(DataSet);
}

void WriteField(TDataSet *DataSet, const QString &FieldName, const QVariant &Value)
{
    TField *field = DataSet->FieldByName(FieldName);
    const QVariant before = field->Value();
    if (before == Value && before.isNull() == Value.isNull())
        return;
    if (!Editing(DataSet))
        DataSet->Edit();
    if (!Value.isValid() || Value.isNull() ||
        (Value.typeId() == QMetaType::QString && Value.toString().isEmpty() && field->DataType() != ftString &&
         field->DataType() != ftMemo))
        field->Clear();
    else
        field->SetValue(Value);
    if (TField *date = DataSet->FindField(QStringLiteral("TheDate")))
        date->SetAsDateTime(SysUtils::Date());
}

int UnitOf(TDataSet *DataSet, const QString &FieldName)
{
    TField *field = DataSet->FieldByName(FieldName);
    return field->IsNull() ? 0 : field->AsInteger();
}

void FillUnitCombo(TwwDBComboBox *Combo, const QString &Kinds, bool FirstFill, int UnitID)
{
    const QSignalBlocker block(Combo);
    dBLists::FillUnitsList(Combo, Kinds, FirstFill ? 7 : 39);
    if (UnitID <= 0 || !Combo->SetValue(QString::number(UnitID)))
        Combo->setCurrentIndex(-1);
}

int ComboUnit(const TwwDBComboBox *Combo)
{
    return Combo->Value().toInt();
}

QString ApplicationKinds(int PurchaseUnit, bool Wide)
{
    const QString kind =
        PurchaseUnit > 0 && Units::GetUnitInfo(PurchaseUnit, 1) ? Units::GetUnitTypeCode(PurchaseUnit) : QString();
    const QString offered = Wide ? QStringLiteral("ALMO") : QStringLiteral("LM");
    if (kind.size() == 1 && offered.contains(kind))
        return kind;
    return Wide ? QStringLiteral("MLAO") : QStringLiteral("ML");
}

void CancelAfterFailure(QDialog *Dialog, TDataSet *DataSet, const QString &Context)
{
    Global::ResetBusyCursor();
    try {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, Context);
    } catch (const EAbort &) {
    }
    Dialog->done(2);
}

void RunOK(QDialog *Dialog, TDataSet *DataSet, const QString &Context, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (const EAbort &) {
        Dialog->done(2);
    } catch (...) {
        CancelAfterFailure(Dialog, DataSet, Context);
    }
}

void CheckNote(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

QString NameCheck(TDataSet *DataSet, const QString &KindWord, bool Adding, const QVariant &NameAtOpening)
{
    TField *name = DataSet->FieldByName(QStringLiteral("Consumable"));
    const QString opening = NameAtOpening.isNull() ? QString() : NameAtOpening.toString();
    // The exact comparison decides whether an edited name is checked at all; the check itself ignores case.
    if (!Adding && !name->AsString().trimmed().isEmpty() && name->AsString() == opening)
        return QString();
    const QString refusal = ConsumablesModel::CheckConsumableName(KindWord, name->AsString(), Adding, opening);
    if (!refusal.isEmpty() && !Adding && !name->AsString().trimmed().isEmpty())
        WriteField(DataSet, QStringLiteral("Consumable"), opening);
    return refusal;
}

void SizeToPanels(QWidget *Form, QWidget *DataPanel, int ButtonBarHeight)
{
    int top = 0;
    for (QObject *child : DataPanel->children()) {
        auto *panel = qobject_cast<QWidget *>(child);
        if (!panel || panel->isHidden())
            continue;
        panel->move(0, top);
        top += panel->height() + 1;
    }
    DataPanel->setGeometry(0, 0, DataPanel->width(), top);
    Form->resize(DataPanel->width() + 10, top + 20 + ButtonBarHeight);
}

QString MaskTypedName(QLineEdit *Edit, const QString &Text)
{
    const QString masked = ApplyNameMask(Text);
    Global::ShowMaskedText(Edit, Text, masked);
    return masked;
}

bool NameRefused(TDataSet *DataSet, const QString &KindWord, bool Adding, const QVariant &NameAtOpening,
                 const QString &Caption)
{
    const QString refusal = NameCheck(DataSet, KindWord, Adding, NameAtOpening);
    if (refusal.isEmpty())
        return false;
    CheckNote(Caption, refusal);
    return true;
}

void FollowPurchaseUnit(TDataSet *DataSet, TwwDBComboBox *ApplUnits, bool Wide, bool &ApplUnitsFilled)
{
    const int purchase = UnitOf(DataSet, QStringLiteral("PurchUnits"));
    const int appl = UnitOf(DataSet, QStringLiteral("ApplUnits"));
    if (purchase > 0 && Units::GetUnitInfo(purchase, 1) &&
        (!Units::GetUnitInfo(appl, 1) || Units::GetUnitTypeCode(appl) != Units::GetUnitTypeCode(purchase)))
        WriteField(DataSet, QStringLiteral("ApplUnits"), purchase);
    FillUnitCombo(ApplUnits, ApplicationKinds(purchase, Wide), !ApplUnitsFilled,
                  UnitOf(DataSet, QStringLiteral("ApplUnits")));
    ApplUnitsFilled = true;
}

void PutBackUnits(TDataSet *DataSet, std::initializer_list<std::pair<QString, int>> UnitsAtOpening)
{
    DataSet->Edit();
    for (const auto &[field, unit] : UnitsAtOpening)
        DataSet->FieldByName(field)->SetAsInteger(unit);
    DataSet->Post();
    DataSet->Edit();
}

void PutBackUnits(TDataSet *DataSet, TwwDBComboBox *PurchaseUnits, int PurchAtOpening, TwwDBComboBox *ApplUnits,
                  int ApplAtOpening)
{
    PutBackUnits(DataSet,
                 {{QStringLiteral("PurchUnits"), PurchAtOpening}, {QStringLiteral("ApplUnits"), ApplAtOpening}});
    FillUnitCombo(PurchaseUnits, QStringLiteral("ML"), false, PurchAtOpening);
    FillUnitCombo(ApplUnits, ApplicationKinds(PurchAtOpening, false), false, ApplAtOpening);
}

int StampNewConsumable(TDataSet *DataSet, int Type, bool Interfacing)
{
    const int conID = Formulae::GetNextPrimaryID();
    DataSet->FieldByName(QStringLiteral("ConID"))->SetAsInteger(conID);
    if (Type >= 0)
        DataSet->FieldByName(QStringLiteral("Type"))->SetAsInteger(Type);
    if (Interfacing)
        DataSet->FieldByName(QStringLiteral("ACCode"))->SetAsString(QString::number(conID));
    return conID;
}

void PostInTransaction(TDataSet *DataSet, const std::function<void()> &After)
{
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            DataSet->Post();
            After();
        });
    } catch (...) {
        if (!Editing(DataSet))
            DataSet->Refresh();
        throw;
    }
}

void CancelIfEditing(TDataSet *DataSet)
{
    Global::CancelIfEditing(DataSet);
}

void ReopenForDialog(std::initializer_list<TovTable *(TLists::*)() const> ListsTables)
{
    if (Lists)
        for (auto table : ListsTables) {
            dbUtil::SafeCloseDataset((Lists->*table)());
            dbUtil::SafeOpenDataset((Lists->*table)());
        }
    Units::RefreshUnitsList();
}

} // namespace ConsumableDialogs
