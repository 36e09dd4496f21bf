/*
 * Merges one entry of a configuration list into another: the entry's master row goes and the child
 * rows that held its key get the target's key. MergeItems calls MergeItem for each item; MergeItem
 * deletes the master row, looks up the referring tables and fields in fieldlist and hands each one
 * found in the database to DoChildTableUpdate. That first tries a single UPDATE and turns to a
 * row-by-row pass when the UPDATE hits a duplicate key. MergeItem runs in its own transaction
 * unless one is already open, so a failing child table undoes the whole item. Failure texts gather
 * in the caller's Log, which WriteMergeLog saves.
 */
#include "vek/lists/forms/fmMergeItems.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace fmMergeItems {

namespace {

// Entries are found by their Kind number, not by position. Several kinds share a master table and
// key, such as the consumables kinds 8 to 11 and 13, so they repoint the same child fields.
// Harvest Classes is keyed by the class name, which is why MergeItem treats that kind as text.
const TMergeList kLists[] = {
    {0, QStringLiteral("Crop Types"), QStringLiteral("cropnames"), QStringLiteral("cropid"), QString()},
    {1, QStringLiteral("Varieties"), QStringLiteral("cropvarieties"), QStringLiteral("varietyid"), QString()},
    {2, QStringLiteral("Growth Stages"), QStringLiteral("growthstagesmaster"), QStringLiteral("growthid"),
     QStringLiteral("growthstages")},
    {3, QStringLiteral("Crop Pests and Diseases"), QStringLiteral("targetslist"), QStringLiteral("itemid"),
     QStringLiteral("pestlist")},
    {4, QStringLiteral("Crop Monitoring Items"), QStringLiteral("cmonitemsmaster"), QStringLiteral("itemid"),
     QStringLiteral("cmonitems")},
    {5, QStringLiteral("Crop Harvest Monitoring Items"), QStringLiteral("harvmonmaster"), QStringLiteral("harvmonid"),
     QStringLiteral("harvmonsel")},
    {6, QStringLiteral("Harvest Classes"), QStringLiteral("harvestclasses"), QStringLiteral("class"),
     QStringLiteral("harvestclasses")},
    {7, QStringLiteral("Nutrients"), QStringLiteral("masternutrients"), QStringLiteral("nutrientid"),
     QStringLiteral("cropnutrremoved")},
    {8, QStringLiteral("Chemicals"), QStringLiteral("consumables"), QStringLiteral("conid"), QString()},
    {9, QStringLiteral("Fertilisers"), QStringLiteral("consumables"), QStringLiteral("conid"), QString()},
    {10, QStringLiteral("Sundry Items"), QStringLiteral("consumables"), QStringLiteral("conid"), QString()},
    {11, QStringLiteral("Veterinary Consumables"), QStringLiteral("consumables"), QStringLiteral("conid"), QString()},
    {12, QStringLiteral("Veterinary Treatment Activities"), QStringLiteral("ls_activity"), QStringLiteral("activityid"),
     QString()},
    {13, QStringLiteral("Supplementary Feeding Consumables"), QStringLiteral("consumables"), QStringLiteral("conid"),
     QString()},
    {14, QStringLiteral("Water Sources"), QStringLiteral("pumplist"), QStringLiteral("pumpid"), QString()},
    {15, QStringLiteral("Harvested Produce Destinations"), QStringLiteral("hardslst"), QStringLiteral("harvdestid"),
     QString()},
    {16, QStringLiteral("Weeds and Pasture Species"), QStringLiteral("targetslist"), QStringLiteral("itemid"), QString()},
    {17, QStringLiteral("Machinery"), QStringLiteral("worklist"), QStringLiteral("methodid"), QString()},
    {18, QStringLiteral("Manual Tasks"), QStringLiteral("worklist"), QStringLiteral("methodid"), QString()},
    {19, QStringLiteral("Vendors, Customers, Staff and Contractors"), QStringLiteral("invsuppliers"),
     QStringLiteral("supplierid"), QString()},
    {20, QStringLiteral("Livestock Produce"), QStringLiteral("ls_harvesttypes"), QStringLiteral("harvestid"), QString()},
    {21, QStringLiteral("Wool Brands"), QStringLiteral("ls_woollist"), QStringLiteral("woolbrandid"), QString()},
    {22, QStringLiteral("Pests Growth Stages"), QStringLiteral("peststages"), QStringLiteral("peststageid"), QString()},
    {23, QStringLiteral("Rainfall Stations"), QStringLiteral("raingauges"), QStringLiteral("gaugeid"), QString()},
    {24, QStringLiteral("Individual Animal Traits"), QStringLiteral("SA_TraitList"), QStringLiteral("TraitID"), QString()},
    {25, QStringLiteral("Individual Animal Weights"), QStringLiteral("SA_WeightList"), QStringLiteral("WeightID"),
     QString()},
};

// Boolean columns of invsuppliers that MergeItem carries over to the target contact. A column that
// the table lacks is skipped there.
const char *const kContactKinds[] = {"Is_Vendor", "Is_Client", "Is_Manufacturer", "Is_Staff",
                                     "Is_Contractor", "Is_Agent", "Is_Carrier"};

QString Lower(const QString &Text)
{
    return Text.toLower();
}

// Tells MergeItem whether a child table can take the crop condition; naming CropID in a table
// without that column would make the statement fail.
bool HasField(const QString &Table, const QString &Field)
{
    TStringList fields;
    ovData::ovSession()->GetFieldNames(dbUtil::CurrentDataAlias, Table, fields);
    for (int i = 0; i < fields.Count(); ++i)
        if (fields[i].compare(Field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// fieldlist may name tables that this database does not have; MergeItem checks against these names
// before it touches a child table.
QStringList ClientTables()
{
    TStringList names;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("*"), false, false, names);
    QStringList list;
    for (int i = 0; i < names.Count(); ++i)
        list << names[i];
    return list;
}

// Rethrowing is the way to get at the type behind an exception_ptr; what does not derive from
// std::exception gets a fixed text.
QString ErrorText(std::exception_ptr E)
{
    try {
        std::rethrow_exception(E);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// Sowing records of the merged variety that would meet one of the target variety in the same job, paddock and
// year move to a job of their own first.
void MoveCollidingSowings(const QString &Source, const QString &Target)
{
    // Example: job 12, paddock 3, year 2020 holds varieties 5 and 9, and 5 is merged into 9. The
    // row of variety 5 gets a new job number here and keeps its variety; the UPDATE that follows
    // in DoChildTableUpdate then sets it to 9 without meeting the other row.
    std::unique_ptr<TovQuery> rows =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM croprecs WHERE (varietyid = %1)").arg(Source),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    rows->First();
    while (!rows->Eof()) {
        if (dbUtil::RecordExists(QStringLiteral("croprecs"),
                                 {QStringLiteral("jobno"), QStringLiteral("pdkid"), QStringLiteral("year"),
                                  QStringLiteral("varietyid")},
                                 {rows->FieldByName(QStringLiteral("JobNo"))->Value(),
                                  rows->FieldByName(QStringLiteral("PdkID"))->Value(),
                                  rows->FieldByName(QStringLiteral("Year"))->Value(), Target.toInt()})) {
            EditOrDelete::GetEditOrDelete()->BeforeEdit(rows.get(), QStringLiteral("croprecs"));
            rows->Edit();
            rows->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
            EditOrDelete::GetEditOrDelete()->BeforePost(rows.get(), QStringLiteral("croprecs"));
            rows->Post();
            // The changed job number may move the row within the live result, so the scan starts
            // again. The row just handled has a fresh number and no longer collides.
            rows->First();
        } else {
            rows->Next();
        }
    }
}

// The merged item's readings replace the target's in each harvest record.
void DropTargetReadings(const QString &Source, const QString &Target)
{
    // Only harvest records that hold a reading of the merged item are visited, so the target's
    // readings in other records stay. Without the deletion, repointing would leave two readings of
    // one item in a record.
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT harvrecskey FROM harvrecsmon WHERE (harvmonid = %1)").arg(Source),
        dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next())
        dbUtil::DeleteWhere(QStringLiteral("harvrecsmon"),
                            QStringLiteral("(harvrecskey = %1) AND (harvmonid = %2)")
                                .arg(dbUtil::FloatToSQL(rows->Field(0)->AsFloat()), Target));
}

// After a duplicate key: row by row, a row that still collides is deleted (a sowing record gets this update's
// job number instead).
void UpdateRowByRow(const QString &Table, const QString &Field, const QString &Source, const QString &Target)
{
    // The keys arrive as SQL literals: a harvest class comes in quotes, an ID as bare digits.
    // Field values carry no quotes, so 'Feed' has to become Feed before it is compared or stored.
    const bool textKey = Source.startsWith(QLatin1Char('\'')) || Source.startsWith(QLatin1Char('"'));
    const QString sourceValue = textKey ? Source.mid(1, Source.size() - 2) : Source;
    const QString targetValue = textKey ? Target.mid(1, Target.size() - 2) : Target;
    TovTable table;
    table.SetDatabaseName(dbUtil::CurrentDataAlias);
    table.SetTableName(Table);
    table.Open();
    // Drawn at the first collision and then shared, so all colliding sowing records of this call
    // go to one new job, unlike MoveCollidingSowings, which takes a number for each row.
    int jobNo = 0;
    table.First();
    while (!table.Eof()) {
        TField *field = table.FieldByName(Field);
        // Text keys match without regard to case; a null never matches a numeric key.
        const bool match = textKey ? field->AsString().compare(sourceValue, Qt::CaseInsensitive) == 0
                                   : (!field->IsNull() && field->AsString() == sourceValue);
        if (!match) {
            table.Next();
            continue;
        }
        table.Edit();
        field->SetAsString(targetValue);
        try {
            table.Post();
        } catch (const std::exception &e) {
            // Only a duplicate key is dealt with here. Any other error leaves the function and is
            // logged by DoChildTableUpdate, which then reports failure.
            if (!Errors::IsDuplicateKeyError(e))
                throw;
            // The rejected edit must be dropped first, so that the row is back at its stored
            // values when BeforeEdit or BeforeDelete gets it.
            table.Cancel();
            if (Table.compare(QLatin1String("croprecs"), Qt::CaseInsensitive) == 0) {
                if (jobNo == 0)
                    jobNo = Formulae::GetNextPrimaryID();
                EditOrDelete::GetEditOrDelete()->BeforeEdit(&table, Table);
                table.Edit();
                table.FieldByName(QStringLiteral("JobNo"))->SetAsInteger(jobNo);
                table.FieldByName(Field)->SetAsString(targetValue);
                EditOrDelete::GetEditOrDelete()->BeforePost(&table, Table);
                table.Post();
            } else {
                EditOrDelete::GetEditOrDelete()->BeforeDelete(&table, Table);
                table.Delete();
            }
        }
        // A changed key can shift the row in the table's order and a deletion moves the cursor, so
        // the search restarts from the top instead of stepping on and perhaps missing rows.
        table.Refresh();
        table.First();
    }
    table.Close();
}

// Rain gauges: period rows move only where the target gauge has no row of that period (the rest stay on the old
// gauge). Table, the period condition and the text that names a row's gauge and period.
struct TGaugePeriod {
    const char *Table;
    const char *Periods;
    const char *Compare; // %1: the gauge field
};
// Example for daytotal with field gaugeid and target 7: a row moves only if STR(7) & [Year] &
// STR([Month]) is not among the target's STR(gaugeid) & [Year] & STR([Month]) values. Rows with a
// null year or month fail the first condition and stay. The last two tables have no period, so
// their rows move only when the target has no row there at all.
const TGaugePeriod kGaugePeriods[] = {
    {"daytotal", "([Year] IS NOT NULL) AND ([Month] IS NOT NULL)", "STR(%1) & [Year] & STR([Month])"},
    {"monthtot", "([Year] IS NOT NULL)", "STR(%1) & [Year]"},
    {"temperatures", "([MonthNumber] IS NOT NULL)", "STR(%1) & STR(MonthNumber)"},
    {"deciledet", "([Month] IS NOT NULL)", "Str(%1) & Str([Month])"},
    {"lngtrmav", "", "%1"},
    {"decilemast", "", "%1"},
};

// The repointing statement up to its WHERE; the caller appends the source condition.
QString RepointSQL(int Kind, const QString &Table, const QString &Field, const QString &Target)
{
    // Ends in an open WHERE, and the gauge conditions below end in AND, so the result is not a
    // valid statement until the source condition is added.
    const QString head = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE ").arg(Table, Field, Target);
    if (Kind != mkRainGauges)
        return head;
    for (const TGaugePeriod &g : kGaugePeriods) {
        if (Table.compare(QLatin1String(g.Table), Qt::CaseInsensitive) != 0)
            continue;
        const QString compare = QString::fromLatin1(g.Compare).arg(Field);
        // The target's own rows compare with the target's value, the moving rows as they will be.
        const QString moved = QString(compare).replace(Field, Target);
        QString text = head;
        if (*g.Periods)
            text += QString::fromLatin1(g.Periods) + QStringLiteral(" AND ");
        return text + QStringLiteral("(%1 NOT IN (SELECT %2 FROM %3 WHERE (%4 = %5))) AND ")
                          .arg(moved, compare, Table, Field, Target);
    }
    // A gauge child table that is not in kGaugePeriods gets the plain update.
    return head;
}

} // namespace

// Returns null for an unknown kind, which MergeItem takes as nothing to merge.
const TMergeList *MergeList(int Kind)
{
    for (const TMergeList &list : kLists)
        if (list.Kind == Kind)
            return &list;
    return nullptr;
}

// Source and Target must be ready SQL literals, Extra is empty or starts with AND, and Kind must
// have an entry in kLists, as the failure text is built from it. Table and Field must be in lower
// case for the special cases to apply. Returns false only after adding to Log and showing the
// error.
bool DoChildTableUpdate(int Kind, const QString &ItemText, const QString &Table, const QString &Field,
                        const QString &Source, const QString &Target, const QString &Extra, QStringList &Log)
{
    const TMergeList *list = MergeList(Kind);
    const QString condition = QStringLiteral("(%1 = %2)%3").arg(Field, Source, Extra);
    auto failure = [&](std::exception_ptr E) {
        return SysUtils::Format(QStringLiteral("%s : %s item in configuration table %s was unable to be merged into "
                                               "child table %s.\n\nError : %s\n"),
                                {list->Caption, ItemText, list->MasterTable, Table, ErrorText(E)});
    };
    try {
        // The key changes have to be logged while the rows still hold the source value; after the
        // update this SELECT would no longer find them.
        EditOrDelete::GetEditOrDelete()->LogKeyChangesForSQL(
            Table, QStringLiteral("SELECT %1,URI FROM %2 WHERE ").arg(Field, Table) + condition, Target, Field);
        if (Table == QLatin1String("croprecs") && Field == QLatin1String("varietyid"))
            MoveCollidingSowings(Source, Target);
        if (Table == QLatin1String("harvrecsmon") && Field == QLatin1String("harvmonid"))
            DropTargetReadings(Source, Target);
        // The condition is joined on after arg() has run, so a percent sign in a harvest class
        // name is not taken for a placeholder.
        dbUtil::RunSQL(RepointSQL(Kind, Table, Field, Target) + condition);
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A duplicate key is not a failure yet: control falls through to the row-by-row pass
        // below.
        if (!Errors::IsDuplicateKeyError(error)) {
            Log << failure(error);
            Errors::ShowErrorTrap(error, QStringLiteral("DoChildTableUpdate"));
            return false;
        }
    }
    try {
        UpdateRowByRow(Table, Field, Source, Target);
        return true;
    } catch (...) {
        Log << failure(std::current_exception());
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("DoChildTableUpdate"));
        return false;
    }
}

// Returns false with nothing changed for an unknown kind, a source ID of 0 (harvest classes
// included) or a source equal to the target. An error in a child table gives false as well, while
// an error in the steps around it is thrown on to the caller.
bool MergeItem(int Kind, const TMergeItem &Source, const TMergeItem &Target, int CropID, QStringList &Log)
{
    const TMergeList *list = MergeList(Kind);
    if (!list || Source.ID == 0)
        return false;
    const bool byText = Kind == mkHarvestClasses;
    // Harvest classes are merged by their names, which the statements below carry as escaped literals.
    const QString source = byText ? dbUtil::QuoteSQLString(Source.Text) : QString::number(Source.ID);
    const QString target = byText ? dbUtil::QuoteSQLString(Target.Text) : QString::number(Target.ID);
    // Without this check, merging an item into itself would delete its master row.
    if (source == target)
        return false;

    // When the caller already has a transaction open, the work joins it, and committing or rolling
    // back is left to the caller, also after a false result.
    TDatabase *db = dbUtil::MainDatabaseObject();
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    bool success = true;
    try {
        // The roles must be read before the source row is deleted. They are only ever added: a
        // vendor and staff member merged into a client leaves a contact with all three.
        if (Kind == mkContacts) {
            std::unique_ptr<TovQuery> contact = dbUtil::OpenQuery(
                QStringLiteral("SELECT * FROM invsuppliers WHERE (supplierid = %1)").arg(source), dbUtil::ooReRaise);
            for (const char *kind : kContactKinds)
                if (TField *f = contact->FindField(QLatin1String(kind)); f && !contact->IsEmpty() && f->AsBoolean())
                    dbUtil::RunSQL(QStringLiteral("UPDATE invsuppliers SET %1 = True  WHERE (supplierid = %2)")
                                       .arg(QLatin1String(kind), target));
        }
        // Harvest classes belong to one crop: only that crop's class and rows are merged.
        const QString cropExtra = byText ? QStringLiteral(" AND (CropID = %1)").arg(CropID) : QString();
        dbUtil::DeleteWhere(list->MasterTable, QStringLiteral("(%1 = %2)").arg(list->KeyField, source) + cropExtra);
        // Drops the source's methods that the target also has, so repointing makes no double
        // pairs. With methods 4 and 6 on the source and 6 and 8 on the target, the source's 6 goes
        // and its 4 remains to be moved.
        if (Kind == mkVetActivities)
            dbUtil::RunSQL(QStringLiteral("DELETE FROM LS_ActMethod WHERE ActivityID = %1 AND (MethodID IN  (SELECT "
                                          "methodID FROM LS_ActMethod WHERE ActivityID = %2))")
                               .arg(source, target));
        const QStringList tables = ClientTables();
        // Each row names one child table and field that refer to this list's key. Both sides are
        // put in lower case, so the spelling in fieldlist does not matter.
        std::unique_ptr<TovQuery> children = dbUtil::OpenQueriesQuery(
            QStringLiteral("SELECT DISTINCTROW tablename,fieldname FROM fieldlist WHERE (lcase(foreignkeytable)=%1) AND "
                           "(lcase(foreignkeyfield)= %2)")
                .arg(dbUtil::Quote(Lower(list->MasterTable)), dbUtil::Quote(Lower(list->KeyField))));
        // Stops at the first child table that fails, since the item is then to be rolled back as a
        // whole.
        for (children->First(); !children->Eof() && success; children->Next()) {
            const QString table = children->Field(0)->AsString();
            if (!tables.contains(table, Qt::CaseInsensitive))
                continue;
            // A child table without a CropID column is matched by the class name alone.
            const QString extra = byText && HasField(table, QStringLiteral("CropID")) ? cropExtra : QString();
            success = DoChildTableUpdate(Kind, Source.Text, Lower(table), Lower(children->Field(1)->AsString()),
                                         source, target, extra, Log);
        }
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
    if (own) {
        if (success)
            db->Commit();
        else if (db->InTransaction())
            db->Rollback();
    }
    return success;
}

// A false result does not stop the loop, but an exception does. With no outer transaction, each
// item is committed by itself: if the second of three fails, the first and third stay merged and
// the result is 2. A target that is also among Items is skipped and not counted.
int MergeItems(int Kind, const QList<TMergeItem> &Items, const TMergeItem &Target, int CropID, QStringList &Log)
{
    int merged = 0;
    for (const TMergeItem &item : Items)
        if (MergeItem(Kind, item, Target, CropID, Log))
            ++merged;
    return merged;
}

// The log is placed in the folder of the debug log.
QString MergeLogFileName()
{
    return QFileInfo(dbUtil::DebugLogFileName()).absoluteDir().filePath(QStringLiteral("MergeConfig.log"));
}

// Each run replaces the earlier log, and an empty Log is saved too, so old failures do not linger
// after a run without any.
void WriteMergeLog(const QStringList &Log)
{
    TStringList lines;
    for (const QString &text : Log)
        lines.Add(text);
    lines.SaveToFile(MergeLogFileName());
}

} // namespace fmMergeItems
