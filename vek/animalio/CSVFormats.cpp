/*
 * Keeps column layouts in two tables tied by FormatID, one row per format and one per column, and
 * checks layouts held in memory. File type, direction and export kind become one SQL condition
 * that listing, counting and name lookup share, so all three see the same formats. Nothing is
 * remembered between calls but the fixed list of type texts. The layout checks change nothing and
 * stop at the first failure, so the order in which a caller runs them decides which message the
 * user sees.
 */
#include "vek/animalio/CSVFormats.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

namespace CSVFormats {

namespace {

// Answers false so that a check can show its message and fail in one statement, also as the right
// side of an || that is reached only when the test before it failed.
bool Problem(const QString &Text)
{
    VekMessage::ShowMessageBox(QString(), QStringLiteral("Problem"), Text, VekMessage::mkError, VekMessage::taCenter);
    return false;
}

QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

// The scope's condition and its values; the default kind admits null and "default".
QString ScopeCondition(const TFormatScope &Scope, dbUtil::TBoundValues &Values)
{
    Values.append({QStringLiteral("CSVType"), Scope.CSVType});
    Values.append({QStringLiteral("IsExport"), Scope.IsExport});
    QString condition = QStringLiteral("CSVType = :CSVType AND IsExport = :IsExport");
    // An empty kind and "default" are one scope: CreateFormat stores the first as NULL and the
    // second as text. No Kind value is added here, since this condition has no placeholder for it.
    if (Scope.ExportKind.isEmpty() || Scope.ExportKind == QLatin1String("default"))
        return condition + QStringLiteral(" AND (ExportKind IS NULL OR ExportKind = 'default')");
    Values.append({QStringLiteral("Kind"), Scope.ExportKind});
    return condition + QStringLiteral(" AND ExportKind = :Kind");
}

} // namespace

const QStringList &ColumnTypeTexts()
{
    // The place in this list plus one is the code saved in TypeID: "Animal" at 0 is 1, "Breed
    // Value" at 6 is 7. Inserting or moving a text would change the type of saved columns, so a
    // new one belongs at the end.
    static const QStringList texts{"Animal",      "Trait",           "Weight",           "Constant",
                                   "Trait Date",  "Weight Date",     "Breed Value",      "Breed Value Date",
                                   "Performance Group", "Performance Group Date"};
    return texts;
}

QVariant TypeIDOfText(const QString &Type)
{
    // A number is tried first and has no upper limit: "25" gives 25. "-1" fails the range test, is
    // looked up as a text and ends as null. "Weight" stands at 2 and gives 3, but "weight" gives
    // null.
    bool ok = false;
    const int number = Type.toInt(&ok);
    if (ok && number >= 0)
        return number;
    const int i = int(ColumnTypeTexts().indexOf(Type));
    return i >= 0 ? QVariant(i + 1) : QVariant();
}

QList<TFormatEntry> ListFormats(const TFormatScope &Scope)
{
    dbUtil::TBoundValues values;
    const QString where = ScopeCondition(Scope, values);
    const auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT FormatID, FormatName FROM SA_CSVFormats WHERE ") + where + " ORDER BY FormatName", values);
    QList<TFormatEntry> list;
    for (; !q->Eof(); q->Next())
        list.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});
    return list;
}

int CountSavedFormats(const TFormatScope &Scope)
{
    dbUtil::TBoundValues values;
    const QString where = ScopeCondition(Scope, values);
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM SA_CSVFormats WHERE ") + where, values);
    return q->Field(0)->AsInteger();
}

bool FormatNameExists(const TFormatScope &Scope, const QString &Name)
{
    dbUtil::TBoundValues values;
    const QString where = ScopeCondition(Scope, values);
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT FormatID, FormatName FROM SA_CSVFormats WHERE ") + where, values);
    const QString folded = Name.toCaseFolded();
    for (; !q->Eof(); q->Next())
        if (q->Field(1)->AsString().toCaseFolded() == folded)
            return true;
    return false;
}

int CreateFormat(const TFormatScope &Scope, const QString &Name)
{
    const int id = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_CSVFormats (FormatID, ClientID, FormatName, YesText, NoText, "
                                        "DateFormat, ColumnHeadings, QuoteStr, CSVType, IsExport, ExportKind) VALUES "
                                        "(:ID, :Client, :Name, 'Y', 'N', 'DDMMYYYY', 1, '\"', :CSVType, :IsExport, :Kind)"),
                         {{QStringLiteral("ID"), id},
                          {QStringLiteral("Client"), AppContext::CurrentClientID},
                          {QStringLiteral("Name"), Name.left(50)},
                          {QStringLiteral("CSVType"), Scope.CSVType},
                          {QStringLiteral("IsExport"), Scope.IsExport},
                          {QStringLiteral("Kind"), TextOrNull(Scope.ExportKind)}});
    return id;
}

int CopyFormat(int SourceID, const QString &Name)
{
    const int id = Formulae::GetNextPrimaryID();
    if (id <= 0 || SourceID <= 0)
        return -1;
    // One transaction covers both inserts, so a failure in the second cannot leave a format
    // without its columns. The rows are copied inside the database by name, so a column added to
    // either table must also be added to both lists of its statement or copies will lose it.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO SA_CSVFormats (FormatID, FormatName, ClientID, FileName, YesText, NoText, "
                           "DateFormat, ColumnHeadings, QuoteStr, CSVType, IsExport, ExportKind, EIDSpace) SELECT :ID, "
                           ":Name, ClientID, FileName, YesText, NoText, DateFormat, ColumnHeadings, QuoteStr, CSVType, "
                           "IsExport, ExportKind, EIDSpace FROM SA_CSVFormats WHERE FormatID = :Source"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("Name"), Name.left(50)}, {QStringLiteral("Source"), SourceID}});
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO SA_CSVColumns (FormatID, ClientID, TypeID, FieldID, Field, Title, FieldOrder, "
                           "QuoteField, DefaultValue, StartingPosition, EndingPosition, TableFieldName) SELECT :ID, "
                           "ClientID, TypeID, FieldID, Field, Title, FieldOrder, QuoteField, DefaultValue, "
                           "StartingPosition, EndingPosition, TableFieldName FROM SA_CSVColumns WHERE FormatID = :Source "
                           "ORDER BY FieldOrder"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("Source"), SourceID}});
    });
    return id;
}

void DeleteFormatRows(const QString &Table, int FormatID)
{
    // A table name cannot be a bound value, so the text passed in is only compared, and one of two
    // fixed names goes into the statement. Any text other than SA_CSVColumns means SA_CSVFormats.
    const QString table = Table.compare(QLatin1String("SA_CSVColumns"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("SA_CSVColumns")
                              : QStringLiteral("SA_CSVFormats");
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE FormatID = :ID").arg(table), {{QStringLiteral("ID"), FormatID}});
}

void DeleteFormat(int FormatID)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        DeleteFormatRows(QStringLiteral("SA_CSVFormats"), FormatID);
        DeleteFormatRows(QStringLiteral("SA_CSVColumns"), FormatID);
    });
}

void AddFormatColumn(int FormatID, const QString &Type, const QString &Field, int FieldID, const QString &Title,
                     int QuoteField, const QString &DefaultValue, int FieldOrder, const QString &TableFieldName,
                     int StartPosition, int EndPosition)
{
    // Such a column is dropped without a message, so a caller that numbers its columns has to skip
    // it first or FieldOrder gets a gap.
    if (Field.isEmpty())
        return;
    // Texts are cut to fixed lengths before they are bound. An empty title takes the field's name,
    // which gives LoadFormatColumns a title to match when it merges. A position of 0 or less is
    // stored as NULL: toInt() of an empty position is 0, so it comes back as null.
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO SA_CSVColumns (FormatID, TypeID, Field, FieldID, Title, QuoteField, DefaultValue, "
                       "FieldOrder, StartingPosition, EndingPosition, TableFieldName) VALUES (:ID, :TypeID, :Field, "
                       ":FieldID, :Title, :Quote, :Default, :Order, :Start, :End, :TableField)"),
        {{QStringLiteral("ID"), FormatID},
         {QStringLiteral("TypeID"), TypeIDOfText(Type)},
         {QStringLiteral("Field"), Field.left(255)},
         {QStringLiteral("FieldID"), FieldID},
         {QStringLiteral("Title"), TextOrNull((Title.isEmpty() ? Field : Title).left(100))},
         {QStringLiteral("Quote"), QuoteField},
         {QStringLiteral("Default"), TextOrNull(DefaultValue.left(255))},
         {QStringLiteral("Order"), FieldOrder},
         {QStringLiteral("Start"), StartPosition > 0 ? QVariant(StartPosition) : QVariant()},
         {QStringLiteral("End"), EndPosition > 0 ? QVariant(EndPosition) : QVariant()},
         {QStringLiteral("TableField"), TextOrNull(TableFieldName.left(50))}});
}

void LoadFormatColumns(int FormatID, TLayout &Layout, bool Merge)
{
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Title, Field, TypeID, StartingPosition, EndingPosition, "
                                                         "TableFieldName, FieldOrder FROM SA_CSVColumns WHERE FormatID = "
                                                         ":ID ORDER BY FieldOrder"),
                                          {{QStringLiteral("ID"), FormatID}});
    if (!Merge)
        Layout.clear();
    // Keeps NULL apart from 0, because the position checks treat null as not entered and 0 as a
    // wrong position.
    const auto variant = [&](int i) { return q->Field(i)->IsNull() ? QVariant() : QVariant(q->Field(i)->AsInteger()); };
    for (; !q->Eof(); q->Next()) {
        TLayoutRow *row = nullptr;
        if (Merge) {
            // A column goes to the first row with its title. One that matches no row is passed
            // over, so merging adds no rows.
            for (TLayoutRow &r : Layout)
                if (r.Title.compare(q->Field(0)->AsString(), Qt::CaseInsensitive) == 0) {
                    row = &r;
                    break;
                }
            if (!row)
                continue;
        } else {
            Layout.emplace_back();
            row = &Layout.back();
        }
        row->Title = q->Field(0)->AsString();
        row->Field = q->Field(1)->AsString();
        row->TypeID = variant(2);
        row->StartingPosition = variant(3);
        row->EndingPosition = variant(4);
        row->TableFieldName = q->Field(5)->AsString();
        row->FieldPosition = q->Field(6)->AsInteger();
        // Code 3 takes the entry at 2, "Weight". The range test keeps at() inside the list; a null
        // or unknown code leaves Type as it was, which is empty in a row just added.
        const int code = row->TypeID.isNull() ? 0 : row->TypeID.toInt();
        if (code >= 1 && code <= 10)
            row->Type = ColumnTypeTexts().at(code - 1);
    }
}

bool ValidateDelimitedRows(const TLayout &Layout, bool AllowEmptyName)
{
    bool complete = false;
    for (const TLayoutRow &r : Layout) {
        // True when exactly one of the two is empty, so a field without a type fails as well. A
        // row with neither passes as an unused column, and the test after the loop refuses a
        // layout made up only of those.
        if (r.Type.isEmpty() != r.Field.isEmpty())
            return Problem(QStringLiteral("\"Field\" cannot be empty if \"Type\" has a value"));
        if (!AllowEmptyName && r.Title.isEmpty())
            return Problem(QStringLiteral("\"Name\" column cannot be empty."));
        complete |= !r.Type.isEmpty() && !r.Field.isEmpty();
    }
    return complete || Problem(QStringLiteral("You must completely define at least one format row."));
}

bool ValidateFixedWidthRows(const TLayout &Layout, bool AllowEmptyName)
{
    bool complete = false;
    for (const TLayoutRow &r : Layout) {
        // A row with a type, a field or a title must have both positions. A wholly blank row
        // passes every test in the loop but does not make the layout complete.
        const bool anyOf = !r.Type.isEmpty() || !r.Field.isEmpty();
        if (!AllowEmptyName && r.Title.isEmpty() && (anyOf || !r.StartingPosition.isNull()))
            return Problem(QStringLiteral("\"Name\" column cannot be empty."));
        if (r.Type.isEmpty() != r.Field.isEmpty())
            return Problem(QStringLiteral("\"Field\" cannot be empty if \"Type\" has a value"));
        if (r.StartingPosition.isNull() && (anyOf || !r.Title.isEmpty()))
            return Problem(QStringLiteral("Start position values cannot be empty."));
        if (r.EndingPosition.isNull() && (anyOf || !r.Title.isEmpty()))
            return Problem(QStringLiteral("End position values cannot be empty."));
        complete |= !r.Type.isEmpty() && !r.Field.isEmpty() && !r.StartingPosition.isNull() && !r.EndingPosition.isNull();
    }
    if (!complete)
        return Problem(QStringLiteral("You must completely define at least one format row."));
    // Of the checks between positions only the start order is made here; overlaps, ends before
    // starts and values below 1 have checks of their own.
    return CheckStartsAscending(Layout);
}

bool CheckStartsPresent(const TLayout &Layout)
{
    for (const TLayoutRow &r : Layout)
        if (r.StartingPosition.isNull())
            return Problem(QStringLiteral("Start position values cannot be empty."));
    return true;
}

bool CheckEndsPresent(const TLayout &Layout)
{
    for (const TLayoutRow &r : Layout)
        if (r.EndingPosition.isNull())
            return Problem(QStringLiteral("End position values cannot be empty."));
    return true;
}

bool CheckEndsNotBeforeStarts(const TLayout &Layout)
{
    // Both positions belong to the field, so 5 to 5 is one character and passes, while 5 to 4
    // fails. A null on either side is left to the presence checks.
    for (const TLayoutRow &r : Layout)
        if (!r.StartingPosition.isNull() && !r.EndingPosition.isNull() &&
            r.EndingPosition.toInt() < r.StartingPosition.toInt())
            return Problem(QStringLiteral("End position values must be greater than or equal to Start position values."));
    return true;
}

bool CheckEndsBeforeNextStarts(const TLayout &Layout)
{
    // Written as i + 1 < size because size() - 1 would wrap around for an empty layout. Rows are
    // compared in layout order: an end of 10 followed by a start of 10 shares a character and
    // fails, a start of 11 passes.
    for (size_t i = 0; i + 1 < Layout.size(); ++i) {
        const QVariant &end = Layout[i].EndingPosition, &next = Layout[i + 1].StartingPosition;
        if (!end.isNull() && !next.isNull() && end.toInt() >= next.toInt())
            return Problem(QStringLiteral("End position values must be less than the next Starting values."));
    }
    return true;
}

namespace {
// The member to test is a parameter, so starts and ends share one loop. Equal neighbours pass: 1,
// 5, 5 is ascending, while 1, 9, 5 fails at its second pair. A pair with a null passes, so the
// order is not compared across a gap.
bool Ascending(const TLayout &Layout, QVariant TLayoutRow::*Field)
{
    for (size_t i = 0; i + 1 < Layout.size(); ++i) {
        const QVariant &a = Layout[i].*Field, &b = Layout[i + 1].*Field;
        if (!a.isNull() && !b.isNull() && b.toInt() < a.toInt())
            return false;
    }
    return true;
}
} // namespace

bool CheckStartsAscending(const TLayout &Layout)
{
    return Ascending(Layout, &TLayoutRow::StartingPosition) ||
           Problem(QStringLiteral("Start position values must be in ascending order."));
}

bool CheckEndsAscending(const TLayout &Layout)
{
    return Ascending(Layout, &TLayoutRow::EndingPosition) ||
           Problem(QStringLiteral("End position values must be in ascending order."));
}

bool CheckPositionsPositive(const TLayout &Layout)
{
    for (const TLayoutRow &r : Layout)
        if ((!r.StartingPosition.isNull() && r.StartingPosition.toInt() <= 0) ||
            (!r.EndingPosition.isNull() && r.EndingPosition.toInt() <= 0))
            return Problem(QStringLiteral("Start and End position values must be greater than zero."));
    return true;
}

} // namespace CSVFormats
