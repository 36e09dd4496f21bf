/*
 * Holds the steps that consumable dialogs take on the caller's row, from reading the settings to
 * checking the name and posting. A control's value goes through WriteField, which puts the dataset
 * into edit when needed, and NameCheck puts a refused name back the same way. StampNewConsumable
 * sets fields without posting, so it has to come before PostInTransaction. Nothing is remembered
 * between calls: the dataset's own state tells whether an edit is under way.
 */
#include "vek/lists/ConsumableDialogs.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/Country.h"
#include "vek/db/Units.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/db/dBLists.h"
#include "vek/db/Formulae.h"
#include "vek/db/Version.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/db/Settings.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Errors.h"
#include "vek/vineyard/ViticultureOnly.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

namespace ConsumableDialogs {

TDialogOptions Options()
{
    if (const auto &source = Registry::Entry<TOptionsSource>())
        return source();
    TDialogOptions o;
    o.Metric = Units::UseMetricUnits;
    o.ConsumableInterfacing = Version::Flags().UseConsumableInterfacing;
    o.Orbanvale = CompanySettings::IsOrbanvale();
    o.VitOnly = ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
    // The two flags are std::function objects and calling an empty one would throw, hence the test
    // before each call.
    const TClientFlags &flags = Registry::Entry<TClientFlags>();
    o.Horticulture = flags.UseHorticulture && flags.UseHorticulture();
    o.LabelProducts = flags.UseCorvalume && flags.UseCorvalume();
    o.CropDiaryEdition = Version::Flags().LiteEdition;
    ovData::Initialise();
    // LabelProducts and CropDiaryEdition must be filled in by now because either one switches the
    // chemical database off. The alias is looked up last, once the plain flags agree.
    o.ChemicalDatabaseInUse = ProgramOptions::Flags().UseKestrabase && !o.LabelProducts && !o.CropDiaryEdition &&
                              KestrabaseGlobal::gScreensPresent &&
                              ovData::ovSession()->IsAlias(KestrabaseGlobal::kKestrabaseAlias);
    o.CountryID = Country::CountryObject() ? Country::CountryObject()->CountryID : TCountry::DefaultCountryID();
    return o;
}

QString ApplyNameMask(const QString &Text)
{
    // A letter is raised when it comes first or follows one of these; the rest stay as typed, so
    // "pH test (new)" becomes "PH Test (New)".
    static const QString kBreaks = QStringLiteral("#  .,;:[]()");
    QString result = Text;
    for (int i = 0; i < result.size(); ++i)
        if (i == 0 || kBreaks.contains(result.at(i - 1)))
            result[i] = result.at(i).toUpper();
    return result;
}

bool Editing(TDataSet *DataSet)
{
    return DataSet->State() == dsEdit || DataSet->State() == dsInsert;
}

void WriteField(TDataSet *DataSet, const QString &FieldName, const QVariant &Value)
{
    TField *field = DataSet->FieldByName(FieldName);
    // Text on its way to a number ("-", "1e", a letter typed) is not written: its box refuses it when it is left,
    // so typing is never interrupted.
    if (Value.typeId() == QMetaType::QString && !InputRanges::FieldRefusal(*field, Value.toString()).isEmpty())
        return;
    const QVariant before = field->Value();
    // Value and null state must both match for the write to be skipped; a skipped write neither
    // starts an edit nor touches TheDate.
    if (before == Value && before.isNull() == Value.isNull())
        return;
    if (!Editing(DataSet))
        DataSet->Edit();
    // An empty string becomes null in a number or date field, while text and memo fields store it
    // as it is.
    if (!Value.isValid() || Value.isNull() ||
        (Value.typeId() == QMetaType::QString && Value.toString().isEmpty() && field->DataType() != ftString &&
         field->DataType() != ftMemo))
        field->Clear();
    else
        field->SetValue(Value);
    // FindField gives null where FieldByName would raise, so tables without TheDate pass here.
    if (TField *date = DataSet->FindField(QStringLiteral("TheDate")))
        date->SetAsDateTime(SysUtils::Date());
}

int UnitOf(TDataSet *DataSet, const QString &FieldName)
{
    TField *field = DataSet->FieldByName(FieldName);
    return field->IsNull() ? 0 : field->AsInteger();
}

QString ApplicationKinds(int PurchaseUnit, bool Wide)
{
    const QString kind =
        PurchaseUnit > 0 && Units::GetUnitInfo(PurchaseUnit, 1) ? Units::GetUnitTypeCode(PurchaseUnit) : QString();
    const QString offered = Wide ? QStringLiteral("ALMO") : QStringLiteral("LM");
    // The length test matters because contains() is also true for an empty string. A unit of kind
    // "A" gives "A" when Wide, but "ML" otherwise.
    if (kind.size() == 1 && offered.contains(kind))
        return kind;
    return Wide ? QStringLiteral("MLAO") : QStringLiteral("ML");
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
    // A blank name is refused too but stays blank in the row; a name already in use is replaced by
    // the opening one.
    if (!refusal.isEmpty() && !Adding && !name->AsString().trimmed().isEmpty())
        WriteField(DataSet, QStringLiteral("Consumable"), opening);
    return refusal;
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

void PutBackUnits(TDataSet *DataSet, std::initializer_list<std::pair<QString, int>> UnitsAtOpening)
{
    // Post saves the whole row, so other pending changes are stored along with the units; the
    // second Edit lets the dialog carry on with the same row.
    DataSet->Edit();
    for (const auto &[field, unit] : UnitsAtOpening)
        DataSet->FieldByName(field)->SetAsInteger(unit);
    DataSet->Post();
    DataSet->Edit();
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
        // When Post itself fails the row is still in edit and keeps the user's input. When After
        // fails the row has been posted and rolled back, so Refresh drops values the database no
        // longer holds.
        if (!Editing(DataSet))
            DataSet->Refresh();
        throw;
    }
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
