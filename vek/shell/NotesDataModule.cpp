/*
 * Keeps a fixed table of SQL texts under short names and gives them out by name, so that dialogs
 * and reports need to know only the name. The table is built once, on first use, and shared by the
 * lookup and the name list, both of which work without an instance of the module. The instance
 * itself holds no data; its destructor only keeps the global pointer from dangling. Register hands
 * the module to the database start-up under the name "Notes".
 */
#include "vek/shell/NotesDataModule.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/DataModules.h"

#include <QList>
#include <QPair>

TNotesDataModule *NotesDataModule = nullptr;

namespace {

// The result ends inside an open WHERE clause. The "Work" and "Manual" entries rely on this: they
// append " and (Manual = False)" or " and (Manual = True)" directly, which would be invalid SQL
// without the WHERE added here.
QString Listed(const QString &Select)
{
    return Select + QStringLiteral(" WHERE (((Notes) Is Not Null))");
}

const QList<QPair<QString, QString>> &Queries()
{
    // The names are the link to the source lists of the search and print dialogs, so a renamed
    // entry must be renamed there too. "Work" and "Manual" read the same table and split it by the
    // Manual column. "GPDJottings" gives its Jotting column the alias Notes, because the report
    // reads a field of that name.
    static const QList<QPair<QString, QString>> queries = {
        {QStringLiteral("FPY"),
         QStringLiteral("SELECT [Farm]+' : '+[Pdk]+'  Season : '+[FPYStats].[Year] AS FoundIn, FPYStats.Notes "
                        "FROM FPYStats INNER JOIN PaddockList ON FPYStats.PdkID = PaddockList.PdkID "
                        "WHERE (((FPYStats.Notes) Is Not Null))")},
        {QStringLiteral("CY"),
         QStringLiteral("SELECT [Farm]+' : '+[Pdk]+' : '+[Year] AS FoundIn, CropStats.Notes "
                        "FROM CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID "
                        "WHERE (((CropStats.Notes) Is Not Null))")},
        {QStringLiteral("Pdks"),
         QStringLiteral("SELECT [Farm]+' : '+[Pdk] AS FoundIn, PdkStats.Notes "
                        "FROM PdkStats INNER JOIN Farms ON PdkStats.FarmID = Farms.FarmID "
                        "WHERE (((PdkStats.Notes) Is Not Null))")},
        {QStringLiteral("Crop"), Listed(QStringLiteral("Select CropName AS FoundIn,Notes from CropNames"))},
        {QStringLiteral("Cons"), Listed(QStringLiteral("Select Consumable AS FoundIN,Notes from Consumables"))},
        {QStringLiteral("Pump"), Listed(QStringLiteral("Select Pump as FoundIn,Notes from Pumplist"))},
        {QStringLiteral("Soil"), Listed(QStringLiteral("Select LongName as FoundIn,Notes from SoilTest"))},
        {QStringLiteral("Leaf"), Listed(QStringLiteral("Select LongName as FoundIn,Notes from LeafTest"))},
        {QStringLiteral("Water"), Listed(QStringLiteral("Select LongName as FoundIn,Notes from WaterTest"))},
        {QStringLiteral("Sap"), Listed(QStringLiteral("Select LongName as FoundIn,Notes from SapTest"))},
        {QStringLiteral("Work"),
         Listed(QStringLiteral("Select Method as FoundIn,Notes from Worklist")) + QStringLiteral(" and (Manual = False)")},
        {QStringLiteral("Manual"),
         Listed(QStringLiteral("Select Method as FoundIn,Notes from Worklist")) + QStringLiteral(" and (Manual = True)")},
        {QStringLiteral("Staff"), Listed(QStringLiteral("Select LabrName as FoundIn,Notes from LabrList"))},
        {QStringLiteral("Projects"), Listed(QStringLiteral("Select ProjectName as FoundIn,Notes from Projects"))},
        {QStringLiteral("Mobs"), Listed(QStringLiteral("Select MobCode AS FoundIn, Notes from LS_Mobslist"))},
        {QStringLiteral("LAD"), QStringLiteral("Select FoundIn,Notes from LS_Jobnotes")},
        {QStringLiteral("PAD"), QStringLiteral("Select FoundIn,Notes from PAD_Jobnotes")},
        {QStringLiteral("Soilrecs"), QStringLiteral("Select FoundIn,Notes from SoilRecsNotes")},
        {QStringLiteral("LeafRecs"), QStringLiteral("Select FoundIn,Notes from LeafRecsNotes")},
        {QStringLiteral("WaterRecs"), QStringLiteral("Select FoundIn,Notes from WaterRecsNotes")},
        {QStringLiteral("SapRecs"), QStringLiteral("Select FoundIn,Notes from SapRecNotes")},
        {QStringLiteral("GPDJottings"),
         QStringLiteral("SELECT Jottings.TheDate AS FoundIn, Jottings.Jotting AS Notes FROM Jottings "
                        "WHERE (Jottings.Jotting IS NOT Null)")},
    };
    return queries;
}

} // namespace

TNotesDataModule::TNotesDataModule(QObject *Owner) : QObject(Owner)
{
}

TNotesDataModule::~TNotesDataModule()
{
    // Clears the global only when it points at this object, so destroying another instance leaves
    // the pointer to the live one alone.
    if (NotesDataModule == this)
        NotesDataModule = nullptr;
}

// Compares names without regard to case, so "soilrecs" finds "Soilrecs". The text is returned by
// value: callers insert conditions and a sort order into their copy, and the table stays as it
// was.
QString TNotesDataModule::NotesSQL(const QString &Query)
{
    for (const auto &q : Queries())
        if (q.first.compare(Query, Qt::CaseInsensitive) == 0)
            return q.second;
    // An unknown name raises instead of giving an empty text, so a misspelt source fails here and
    // not later as an empty SQL statement.
    throw Exception(QStringLiteral("Unknown notes query \"%1\"").arg(Query));
}

QStringList TNotesDataModule::QueryNames()
{
    // The names come in table order and with the table's spelling.
    QStringList names;
    for (const auto &q : Queries())
        names << q.first;
    return names;
}

namespace NotesData {

void Register()
{
    DataModules::Register(DataModules::ModuleOf(60, QStringLiteral("Notes"), NotesDataModule));
}

} // namespace NotesData
