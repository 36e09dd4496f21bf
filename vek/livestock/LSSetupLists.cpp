/*
 * Maintains the lists that livestock records pick from (fates, treatment products and methods,
 * mating seasons) and answers whether an item's name is taken or the item is still used. Nothing
 * is cached: each call queries the client database again, with values passed as bound parameters.
 * The name and use checks only answer; the functions that write or delete do not call them, so a
 * caller runs the check first and then the write. Adding a method, deleting a method and saving a
 * season group their statements in a transaction on the main database.
 */
#include "vek/livestock/LSSetupLists.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QRegularExpression>

#include <cmath>

namespace LSSetupLists {

namespace {

// Takes the first column of the first row, so SQL must put its number there; a result without rows
// counts as 0.
int Count(const QString &SQL, const LSBoundSQL::TBinds &Binds)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, Binds);
    return q->Eof() ? 0 : q->Field(0)->AsInteger();
}

TDateTime Today()
{
    return std::floor(dbUtil::GetCurrentDateTime());
}

// The tables of the client database, as the dataset layer lists them.
QStringList ClientTables()
{
    TStringList found;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QString(), false, false, found);
    return found.ToStringList();
}

// Loads only the table's field definitions, without opening its rows. CountItemUses asks this
// first because a query naming a column the table lacks would fail.
bool TableHasField(const QString &Table, const QString &Field)
{
    TovTable reader;
    reader.SetDatabaseName(dbUtil::CurrentDataAlias);
    reader.SetTableName(Table);
    reader.FieldDefs().Update();
    return reader.FieldDefs().Find(Field) != nullptr;
}

// Lets a table or field name with spaces or a reserved word stand in SQL, where names cannot be
// bound as parameters. Any closing bracket inside is dropped so it cannot end the quoting early:
// "a]b" becomes "[ab]".
QString Bracket(const QString &Name)
{
    return QLatin1Char('[') + QString(Name).remove(QLatin1Char(']')) + QLatin1Char(']');
}

} // namespace

// ---- Fates

bool FateNameTaken(int FateID, const QString &Name)
{
    // The fate's own row is left out by FateID, so saving a fate under its unchanged name is not
    // reported as a clash.
    return Count(QStringLiteral("SELECT Count(*) FROM LS_Fates WHERE ") +
                     dbUtil::SameNameCondition(QStringLiteral("Name"), QStringLiteral("Name")) +
                     QStringLiteral(" AND FateID <> :FateID"),
                 {{QStringLiteral("Name"), Name}, {QStringLiteral("FateID"), FateID}}) > 0;
}

// Moves animals between status 0 (active) and 1 (inactive) only: MakesInactive turns 0 into 1,
// otherwise 1 turns back into 0. Rows with any other status match neither direction. Returns the
// number of animals changed, and 0 when all of them already had the new status.
int UpdateFateAnimalsStatus(int FateID, bool MakesInactive)
{
    // Only the animals on hand change: a dead or sold animal stays so whatever its fate says about activity.
    return LSBoundSQL::Exec(QStringLiteral("UPDATE SA_AllAnimals SET Status = :NewStatus WHERE FateID = :FateID AND "
                                           "Status = :OldStatus"),
                            {{QStringLiteral("NewStatus"), MakesInactive ? 1 : 0},
                             {QStringLiteral("FateID"), FateID},
                             {QStringLiteral("OldStatus"), MakesInactive ? 0 : 1}});
}

// Writes one log row with the same 1 for inactive and 0 for active that UpdateFateAnimalsStatus
// uses. It is a separate call, so changing the animals does not log anything by itself.
void LogFateChange(int FateID, bool MakesInactive)
{
    LSBoundSQL::Insert(QStringLiteral("LS_FateChangeLog"), {{QStringLiteral("FateID"), FateID},
                                                            {QStringLiteral("UserID"), MultiClient::GetUserID()},
                                                            {QStringLiteral("UserName"), Global::GetWindowsUserName()},
                                                            {QStringLiteral("TheDate"), Today()},
                                                            {QStringLiteral("NewStatus"), MakesInactive ? 1 : 0}});
}

// Pads a numeric code to at least three digits, so code "7" with name "Sold" gives "007 - Sold"
// and "1234" stays "1234". A code that does not parse as a number, the empty one included, is
// shown exactly as it was given.
QString FatePickText(const QString &DisposalCode, const QString &Name)
{
    bool number = false;
    const double code = DisposalCode.trimmed().toDouble(&number);
    QString text = DisposalCode;
    if (number)
        text = SysUtils::FormatFloat(QStringLiteral("###000"), code);
    return text + QStringLiteral(" - ") + Name;
}

// ---- Treatment products and methods

bool LinkProductToActivity(int ConId, int ActivityId)
{
    // The WHERE clause accepts only a product with no activity yet (Null or 0), so one already
    // linked keeps its link and the result is false, even when the link is to this same activity.
    // Test and change are one statement, leaving no gap between them.
    return LSBoundSQL::Exec(QStringLiteral("UPDATE Consumables SET CurrentlyInUse = True, ActivityId = :ActivityId "
                                           "WHERE ConID = :ConID AND (ActivityId Is Null OR ActivityId = 0)"),
                            {{QStringLiteral("ActivityId"), ActivityId}, {QStringLiteral("ConID"), ConId}}) > 0;
}

bool RemoveTreatmentItem(int ConId, int ActivityId)
{
    // Matching on both ids means a product that belongs to another activity is left alone and the
    // result is false. Clearing the activity to Null makes the product available to
    // LinkProductToActivity again.
    return LSBoundSQL::Exec(QStringLiteral("UPDATE Consumables SET ActivityId = Null, CurrentlyInUse = False WHERE "
                                           "ConID = :ConID AND ActivityId = :ActivityId"),
                            {{QStringLiteral("ConID"), ConId}, {QStringLiteral("ActivityId"), ActivityId}}) > 0;
}

// Trims the name just as AppendMethod and RenameMethod do before storing it, so the check compares
// the text that would be written. ExceptMethodId leaves out the method being renamed; for a new
// method pass an id that no row has.
bool MethodNameTaken(const QString &Name, int ExceptMethodId)
{
    return Count(QStringLiteral("SELECT Count(*) FROM LS_Method WHERE ") +
                     dbUtil::SameNameCondition(QStringLiteral("Method"), QStringLiteral("Name")) +
                     QStringLiteral(" AND MethodID <> :MethodID"),
                 {{QStringLiteral("Name"), Name.trimmed()}, {QStringLiteral("MethodID"), ExceptMethodId}}) > 0;
}

int AppendMethod(const QString &Name)
{
    int id = 0;
    // The new id is taken and its row inserted in the same transaction; the lambda captures id by
    // reference so it can be returned afterwards.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        id = Formulae::GetNextPrimaryID();
        LSBoundSQL::Insert(QStringLiteral("LS_Method"),
                           {{QStringLiteral("MethodID"), id}, {QStringLiteral("Method"), Name.trimmed()}});
    });
    return id;
}

void RenameMethod(int MethodId, const QString &Name)
{
    LSBoundSQL::Update(QStringLiteral("LS_Method"), QStringLiteral("MethodID"), MethodId,
                       {{QStringLiteral("Method"), Name.trimmed()}});
}

void LinkMethodToActivity(int ActivityId, int MethodId)
{
    LSBoundSQL::Insert(QStringLiteral("LS_ActMethod"),
                       {{QStringLiteral("ActivityID"), ActivityId}, {QStringLiteral("MethodID"), MethodId}});
}

bool RemoveActivityMethod(int ActivityId, int MethodId)
{
    return LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_ActMethod WHERE ActivityID = :ActivityID AND MethodID = "
                                           ":MethodID"),
                            {{QStringLiteral("ActivityID"), ActivityId}, {QStringLiteral("MethodID"), MethodId}}) > 0;
}

// Deletes the method and its activity links together. Inside a caller's transaction it neither
// asks nor commits: it returns true and the caller decides the outcome. Otherwise it runs its own
// transaction and returns whether the deletion was kept.
bool DeleteLSMethod(int MethodId)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (!db->Connected())
        db->Open();
    // Remembered before starting, because afterwards InTransaction would be true in both cases and
    // the caller's work could be committed or rolled back here.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        const LSBoundSQL::TBinds key = {{QStringLiteral("MethodID"), MethodId}};
        int total = LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_Method WHERE MethodID = :MethodID"), key);
        total += LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_ActMethod WHERE MethodID = :MethodID"), key);
        if (!own)
            return true;
        // A single affected row is committed without a question. A method linked to two activities
        // gives 1 + 2 = 3, so the user is asked with that total while the deletes are still
        // pending. With 0 rows there is nothing to keep, and the result is false.
        bool keep = total == 1;
        if (total > 1)
            keep = VekMessage::AskYesNoYesDefault(
                       QStringLiteral("Removing a Livestock Method"), QStringLiteral("Removing a Livestock Method"),
                       QStringLiteral("Are you sure you want to remove this item?\n\nTotal number of records affected "
                                      "is %1.")
                           .arg(total),
                       VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
        if (keep)
            db->Commit();
        else
            db->Rollback();
        return keep;
    } catch (...) {
        // Only a transaction started here is undone. When the caller owns it, the error is shown
        // and false returned, and the caller must roll back itself since the first delete may
        // already have run.
        if (own && db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Removing a Livestock Method"));
        return false;
    }
}

// ---- Reproductive seasons

bool LoadMatingSeason(int MatingID, TMatingSeason &Season)
{
    // The fields are read by position below, so the column order here must match. Default is
    // bracketed because it is a reserved word.
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT MatingSeason, IsCurrent, LivestockTypeID, [Default] FROM "
                                        "LS_MatingSeasons WHERE MatingID = :MatingID"),
                         {{QStringLiteral("MatingID"), MatingID}});
    // Season is left untouched when the id has no row.
    if (q->Eof())
        return false;
    Season.MatingID = MatingID;
    Season.Name = q->Field(0)->AsString();
    Season.IsCurrent = q->Field(1)->AsBoolean();
    // A missing type is read as -1, the value that stands for all livestock types elsewhere in
    // this unit.
    Season.LivestockTypeID = q->Field(2)->IsNull() ? -1 : q->Field(2)->AsInteger();
    Season.Default = q->Field(3)->AsBoolean();
    return true;
}

// Names have to be unique only within one LivestockTypeID, so a season for all types (-1) and one
// for type 3 may share a name. The season's own row is skipped by its id.
bool MatingSeasonExists(const TMatingSeason &Season)
{
    return Count(QStringLiteral("SELECT Count(*) FROM LS_MatingSeasons WHERE MatingID <> :MatingID AND ") +
                     dbUtil::SameNameCondition(QStringLiteral("MatingSeason"), QStringLiteral("Name")) +
                     QStringLiteral(" AND LivestockTypeID = :TypeID"),
                 {{QStringLiteral("MatingID"), Season.MatingID},
                  {QStringLiteral("Name"), Season.Name},
                  {QStringLiteral("TypeID"), Season.LivestockTypeID}}) > 0;
}

// A MatingID of -1 means a new season; the id assigned is written back into Season for the caller.
// The row, and the clearing of other defaults, go through in one transaction.
void SaveMatingSeason(TMatingSeason &Season)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const bool adding = Season.MatingID == -1;
        if (adding)
            Season.MatingID = Formulae::GetNextPrimaryID();
        const LSBoundSQL::TBinds columns = {{QStringLiteral("MatingSeason"), Season.Name},
                                            {QStringLiteral("IsCurrent"), LSBoundSQL::YesNo(Season.IsCurrent)},
                                            {QStringLiteral("LivestockTypeID"), Season.LivestockTypeID},
                                            {QStringLiteral("Default"), LSBoundSQL::YesNo(Season.Default)}};
        // Whether the row exists decides between insert and update, not whether the id was just
        // assigned, so a season that carries an id with no stored row is still inserted. ClientID
        // is written only on insert; an update leaves the owner as it was.
        if (Count(QStringLiteral("SELECT Count(*) FROM LS_MatingSeasons WHERE MatingID = :MatingID"),
                  {{QStringLiteral("MatingID"), Season.MatingID}}) == 0) {
            LSBoundSQL::TBinds row = columns;
            row.prepend({QStringLiteral("ClientID"), AppContext::CurrentClientID});
            row.prepend({QStringLiteral("MatingID"), Season.MatingID});
            LSBoundSQL::Insert(QStringLiteral("LS_MatingSeasons"), row);
        } else {
            LSBoundSQL::Update(QStringLiteral("LS_MatingSeasons"), QStringLiteral("MatingID"), Season.MatingID,
                               columns);
        }
        // Keeps one default per livestock type: saving season 12 of type 3 as default clears the
        // flag on the other seasons of type 3, while types 2 and -1 keep theirs.
        if (Season.Default)
            LSBoundSQL::Exec(
                QStringLiteral("UPDATE LS_MatingSeasons SET [Default] = False WHERE LivestockTypeID = "
                               ":TypeID AND MatingID <> :MatingID"),
                {{QStringLiteral("TypeID"), Season.LivestockTypeID}, {QStringLiteral("MatingID"), Season.MatingID}});
    });
}

bool MatingSeasonInUse(int MatingID)
{
    // A listed table that is absent from the database, or has no MatingID column, is passed over
    // rather than raising an error.
    return CountItemUses(QStringLiteral("ls_MobStats;ls_MobRecs;QV_SANHealthDetails"), QStringLiteral("MatingID"),
                         MatingID) > 0;
}

// Makes no check of its own; MatingSeasonInUse has to be asked first, or records may be left
// naming a season that is gone.
void DeleteMatingSeasonRow(int MatingID)
{
    LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_MatingSeasons WHERE MatingID = :MatingID"),
                     {{QStringLiteral("MatingID"), MatingID}});
}

QString MatingSeasonTypeName(int LivestockTypeID)
{
    if (LivestockTypeID == -1)
        return QStringLiteral("All");
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT TypeName FROM LivestockTypes WHERE TypeID = :TypeID"),
                         {{QStringLiteral("TypeID"), LivestockTypeID}});
    return q->Eof() ? QString() : q->Field(0)->AsString();
}

QList<TSeasonChoice> MatingSeasonChoices(bool AllTypes, int KeepMatingID, int LivestockType, bool ShowTypeName)
{
    // The left join keeps seasons of type -1, which need no matching row in LivestockTypes.
    // KeepMatingID brings in a season that is no longer current, so a record already using it can
    // still show it.
    QString sql = QStringLiteral("SELECT M.MatingSeason, M.MatingID, IIf(M.LivestockTypeID = -1, 'All', T.TypeName) AS "
                                 "TypeName FROM LS_MatingSeasons AS M LEFT JOIN LivestockTypes AS T ON "
                                 "M.LivestockTypeID = T.TypeID WHERE (M.IsCurrent <> 0 OR M.MatingID = :Keep)");
    LSBoundSQL::TBinds binds = {{QStringLiteral("Keep"), KeepMatingID}};
    // The parameter is bound only when its condition is added. Seasons for all types stay in the
    // filtered list, and because the condition is ANDed on, the kept season must pass it as well.
    // A negative LivestockType means no filter.
    if (LivestockType >= 0 && !AllTypes) {
        sql += QStringLiteral(" AND (M.LivestockTypeID = :TypeID OR M.LivestockTypeID = -1)");
        binds << qMakePair(QStringLiteral("TypeID"), QVariant(LivestockType));
    }
    sql += ShowTypeName ? QStringLiteral(" ORDER BY M.MatingSeason, IIf(M.LivestockTypeID = -1, '(All)', T.TypeName)")
                        : QStringLiteral(" ORDER BY M.MatingSeason");
    QList<TSeasonChoice> choices;
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(sql, binds);
    for (q->First(); !q->Eof(); q->Next()) {
        TSeasonChoice c;
        c.Text = q->Field(0)->AsString();
        if (ShowTypeName)
            c.Text += QStringLiteral(" (") + q->Field(2)->AsString() + QLatin1Char(')');
        c.MatingID = q->Field(1)->AsInteger();
        choices << c;
    }
    return choices;
}

// Looks at the exact type only: a default set for all types (-1) is not used for type 3. Returns 0
// when the type has no default.
int DefaultMatingSeason(int LivestockType)
{
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT MatingID FROM LS_MatingSeasons WHERE [Default] <> 0 AND "
                                        "LivestockTypeID = :TypeID"),
                         {{QStringLiteral("TypeID"), LivestockType}});
    return q->Eof() ? 0 : q->Field(0)->AsInteger();
}

// ---- Items named by livestock records

int CountItemUses(const QString &UsageTables, const QString &KeyField, int Key)
{
    // Entries are matched against the tables that really exist, ignoring case, so naming an absent
    // table is harmless. A trailing * takes every table with that beginning, as "ls_*" would.
    // Entries should not overlap, since a table matched twice is counted twice.
    const QStringList existing = ClientTables();
    QStringList tables;
    for (const QString &entry : UsageTables.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.trimmed();
        if (name.endsWith(QLatin1Char('*'))) {
            const QString start = name.chopped(1);
            for (const QString &table : existing)
                if (table.startsWith(start, Qt::CaseInsensitive))
                    tables << table;
        } else {
            for (const QString &table : existing)
                if (table.compare(name, Qt::CaseInsensitive) == 0)
                    tables << table;
        }
    }
    int total = 0;
    for (const QString &table : tables) {
        if (!TableHasField(table, KeyField))
            continue;
        total += Count(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 = :Key").arg(Bracket(table), Bracket(KeyField)),
                       {{QStringLiteral("Key"), Key}});
        // The result therefore tells none, one or several, and is not a full total: tables holding
        // 1, 0, 5 and 9 matching rows give 6, and the last is never read.
        if (total > 1)
            break;
    }
    return total;
}

bool ItemInUse(const QString &Table, const QString &UsageTables, const QString &KeyField, int Key)
{
    // Counting stops past one: with the item's own row among them, two rows are enough to tell.
    int uses = 0;
    // Found by the same name and * rules as CountItemUses, so it is true exactly when the count
    // below may include the item's own row.
    bool ownTableListed = false;
    for (const QString &entry : UsageTables.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.trimmed();
        if (name.compare(Table, Qt::CaseInsensitive) == 0 ||
            (name.endsWith(QLatin1Char('*')) && Table.startsWith(name.chopped(1), Qt::CaseInsensitive)))
            ownTableListed = true;
    }
    uses = CountItemUses(UsageTables, KeyField, Key);
    // Takes the item's own row off again. Listed with no other use, the count is 1 - 1 = 0 and the
    // item is free; with one record naming it, 2 - 1 = 1 and it is in use.
    if (ownTableListed)
        uses -= Count(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 = :Key").arg(Bracket(Table), Bracket(KeyField)),
                      {{QStringLiteral("Key"), Key}}) > 0
                    ? 1
                    : 0;
    return uses > 0;
}

// Removes every row holding the key and does not look for uses; ItemInUse is the check to make
// beforehand.
void DeleteItem(const QString &Table, const QString &KeyField, int Key)
{
    LSBoundSQL::Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :Key").arg(Bracket(Table), Bracket(KeyField)),
                     {{QStringLiteral("Key"), Key}});
}

bool ItemNameTaken(const QString &Table, const QString &NameField, const QString &Name, const QString &KeyField,
                   int Key)
{
    QString sql = QStringLiteral("SELECT Count(*) FROM %1 WHERE ").arg(Bracket(Table)) +
                  dbUtil::SameNameCondition(Bracket(NameField), QStringLiteral("Name"));
    LSBoundSQL::TBinds binds = {{QStringLiteral("Name"), Name}};
    // With a KeyField the item's own row is left out, which suits a rename; with an empty one Key
    // is ignored and the whole table is searched.
    if (!KeyField.isEmpty()) {
        sql += QStringLiteral(" AND %1 <> :Key").arg(Bracket(KeyField));
        binds << qMakePair(QStringLiteral("Key"), QVariant(Key));
    }
    return Count(sql, binds) > 0;
}

} // namespace LSSetupLists
