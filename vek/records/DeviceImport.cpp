/*
 * Steps through the onboard device's farm and paddock tables by text commands to the device filter
 * and inserts the rows whose GUID is not stored yet. ImportFromOnboardDevice runs the sequence,
 * with farms ahead of paddocks because a new paddock finds its FarmID through its farm's GUID.
 * ImportTable counts each row as known, skipped or added. The filter keeps the open table and the
 * current row between calls, so its commands only work in this order.
 */
#include "vek/records/DeviceImport.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/vrt/OnboardDeviceFilter.h"

#include <cmath>

namespace DeviceImport {

namespace {

using OnboardDeviceFilter::GetOnboardDeviceFilterSetting;
using OnboardDeviceFilter::SetOnboardDeviceFilterSetting;

const QString kRoutine = QStringLiteral("DeviceImport.ImportDeviceTable()");

// Table and field names come from this unit only; anything else is a programming error, never pasted.
void CheckName(const QString &Name, const QStringList &Allowed)
{
    // Names are pasted into the SQL because a table or column cannot be a bound value; this list,
    // compared without regard to case, is what limits them.
    if (!Allowed.contains(Name, Qt::CaseInsensitive))
        throw Exception(QStringLiteral("DeviceImport: \"%1\" is not a register table or field").arg(Name));
}

const QString &Field(const QStringList &Fields, int Index, const QString &Row)
{
    // A row that is too short raises and ends the table's import, whereas an unreadable area skips
    // just its own row. Index must not be negative.
    if (Index >= Fields.size())
        throw Exception(QStringLiteral("The device row \"%1\" has no field %2").arg(Row).arg(Index));
    return Fields[Index];
}

// A stored GUID with or without braces matches the received one stripped of them.
const QString kGUIDMatch = QStringLiteral("((Trim([GUID]) = :GUID) OR (Trim([GUID]) = :BracedGUID))");

dbUtil::TBoundValues GUIDValues(const QString &GUID)
{
    // Both spellings are built from the plain one: " {AB-1} " gives "AB-1" and "{AB-1}", so it
    // makes no difference which form was received.
    const QString plain = PlainGUID(GUID);
    return {{QStringLiteral("GUID"), plain},
            {QStringLiteral("BracedGUID"), QString(QLatin1Char('{') + plain + QLatin1Char('}'))}};
}

} // namespace

QStringList SplitSemicolonList(const QString &Text)
{
    // Splitting an empty text would give one empty field, hence the early return. "a;;b;" splits
    // into four parts, and dropping the last leaves "a", "" and "b".
    if (Text.isEmpty())
        return {};
    QStringList fields = Text.split(QLatin1Char(';'));
    if (Text.endsWith(QLatin1Char(';')))
        fields.removeLast();
    return fields;
}

QString PlainGUID(const QString &GUID)
{
    // Blanks go first, or a brace behind one would be missed. One brace at most is taken from each
    // end, and blanks inside the braces stay.
    QString plain = GUID.trimmed();
    if (plain.startsWith(QLatin1Char('{')))
        plain.remove(0, 1);
    if (plain.endsWith(QLatin1Char('}')))
        plain.chop(1);
    return plain;
}

bool GUIDExists(const QString &Table, const QString &GUID)
{
    CheckName(Table, {QStringLiteral("Farms"), QStringLiteral("PdkStats")});
    // Count(*) gives a row even when nothing matches, so the field can be read without testing for
    // the end.
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM [%1] WHERE ").arg(Table) + kGUIDMatch,
                                  GUIDValues(GUID))
               ->Field(0)
               ->AsInteger() > 0;
}

int GetFieldValueByGUID(const QString &Table, const QString &GUID, const QString &FieldName)
{
    CheckName(Table, {QStringLiteral("Farms"), QStringLiteral("PdkStats")});
    CheckName(FieldName, {QStringLiteral("FarmID"), QStringLiteral("PdkID")});
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT [%1] FROM [%2] WHERE ").arg(FieldName, Table) + kGUIDMatch, GUIDValues(GUID));
    // A matching row whose field is NULL also gives -1.
    return q->Eof() || q->Field(0)->IsNull() ? -1 : q->Field(0)->AsInteger();
}

int InsertImportedFarm(const QString &Name, const QString &GUID)
{
    const int id = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm, [GUID]) VALUES (:ClientID, :FarmID, :Farm, "
                       ":GUID)"),
        {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
         {QStringLiteral("FarmID"), id},
         {QStringLiteral("Farm"), Name},
         {QStringLiteral("GUID"), PlainGUID(GUID)}});
    return id;
}

int InsertImportedPaddock(const QString &Name, double Area, const QString &PdkGUID, const QString &FarmGUID)
{
    // The farm is looked up now, so it must be in the table before its paddocks are inserted. The
    // single area value fills all four size columns.
    const int farmID = GetFieldValueByGUID(QStringLiteral("Farms"), FarmGUID, QStringLiteral("FarmID"));
    const int id = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Size, AArea, SprayArea, SeedArea, "
                       "[GUID]) VALUES (:ClientID, :FarmID, :PdkID, :Pdk, :Area, :Area, :Area, :Area, :GUID)"),
        {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
         {QStringLiteral("FarmID"), farmID},
         {QStringLiteral("PdkID"), id},
         {QStringLiteral("Pdk"), Name},
         {QStringLiteral("Area"), Area},
         {QStringLiteral("GUID"), PlainGUID(PdkGUID)}});
    return id;
}

TImportResult ImportTable(const QString &TableName)
{
    TImportResult result;
    // This comparison minds the case: "farms" is neither name and returns an empty result.
    const bool farms = TableName == QLatin1String("Farms");
    if (!farms && TableName != QLatin1String("Paddocks"))
        return result;
    SetOnboardDeviceFilterSetting(QStringLiteral("CmdArgs"), TableName);
    GetOnboardDeviceFilterSetting(QStringLiteral("OVGOpenTb"));
    // The move comes before the first read, so the cursor starts ahead of the first row. Any
    // answer other than "True" ends the loop.
    while (GetOnboardDeviceFilterSetting(QStringLiteral("OVGMoveNext")) == QLatin1String("True")) {
        const QString row = GetOnboardDeviceFilterSetting(QStringLiteral("OVGCurrentCSVString"));
        const QStringList fields = SplitSemicolonList(row);
        const QString &guid = Field(fields, 2, row);
        // The look-up runs for every row, so a GUID that appears twice in one device table is
        // added once and counted as known the second time.
        if (GUIDExists(farms ? QStringLiteral("Farms") : QStringLiteral("PdkStats"), guid)) {
            ++result.Known;
            continue;
        }
        if (farms) {
            InsertImportedFarm(Field(fields, 1, row), guid);
        } else {
            const QString &farmGUID = Field(fields, 6, row);
            double area = 0;
            // The finite test also turns away texts that parse to infinity or not-a-number; zero
            // and negative areas pass.
            if (!SysUtils::TryStrToFloat(Field(fields, 7, row).trimmed(), area) || !std::isfinite(area)) {
                // Fields 1 and 7 can be indexed directly here because Field has just proved that
                // the row reaches index 7.
                const QString reason =
                    QStringLiteral("Paddock \"%1\" skipped: the area \"%2\" is not a number").arg(fields[1], fields[7]);
                dbUtil::DebugLog(kRoutine, reason);
                result.Skipped << reason;
                continue;
            }
            InsertImportedPaddock(Field(fields, 1, row), area, guid, farmGUID);
        }
        ++result.Added;
    }
    return result;
}

int ImportDeviceTable(const QString &TableName)
{
    ImportTable(TableName);
    return 0;
}

void ImportFromOnboardDevice()
{
    OnboardDeviceFilter::InitialiseOnboardDeviceFilter();
    GetOnboardDeviceFilterSetting(QStringLiteral("ImportJobs"));
    ImportDeviceTable(QStringLiteral("Farms"));
    ImportDeviceTable(QStringLiteral("Paddocks"));
    GetOnboardDeviceFilterSetting(QStringLiteral("OVGClear"));
}

} // namespace DeviceImport
