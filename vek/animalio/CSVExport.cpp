/*
 * Moves an export layout between the format tables and memory, and turns it into the lines of an
 * export file. The animals come from the current user's rows in RptFilter1, which
 * WriteSelectionToFilter fills, so it has to run before BuildExportLines or ExportToFile.
 * BuildExportLines puts the other filter rows in place, loads traits, breed values and weights
 * into hashes, and then walks the animals column by column; ExportToFile encodes and writes the
 * result. The building works from TypeID, FieldID and TableFieldName, so an edited column needs
 * PostColumn first, while LoadFormat prepares the columns it reads.
 */
#include "vek/animalio/CSVExport.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Delimited.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"
#include "vek/animalio/CSVFormats.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/animals/CSVLines.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <map>
#include <set>

namespace CSVExport {

namespace {

// Empty text becomes an invalid QVariant, so a format without a file name is not bound as an empty
// string. SaveFormat uses this for the file name alone; the other texts are bound as they are.
QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

void Problem(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Problem"), Text, VekMessage::mkError, VekMessage::taCenter);
}

// The layout of the column checks of the saved formats.
CSVFormats::TLayout AsLayout(const TExportColumns &Columns)
{
    CSVFormats::TLayout layout;
    for (const TExportColumn &c : Columns) {
        CSVFormats::TLayoutRow row;
        row.Title = c.Title;
        row.Type = c.Type;
        row.Field = c.Field;
        row.StartingPosition = c.StartingPosition;
        row.EndingPosition = c.EndingPosition;
        row.TypeID = c.TypeID;
        row.TableFieldName = c.TableFieldName;
        layout.push_back(row);
    }
    return layout;
}

QString FormatNumber(double Value, int DecimalPlaces)
{
    // A negative number of places counts as none, so the mask is never asked for fewer than zero
    // decimals.
    return SysUtils::FormatFloat(RegisterUtils::DecimalFormatMask(std::max(0, DecimalPlaces)), Value);
}

// One record of an animal's values: the newest of each trait or breed value.
struct TValueRec {
    // TheDate says when the record was made and decides which one is newest; Date further down is
    // the value of a trait that itself holds a date.
    TDateTime TheDate = 0;
    double Rate = 0;
    QString TextValue;
    // The two null flags keep a missing value apart from a real zero: a null rate is exported
    // blank, a rate of 0 as a number. Breed value records set RateNull and leave DateNull at true.
    bool Boolean = false, RateNull = true, DateNull = true;
    TDateTime Date = 0;
    QString TraitType;
    int DecimalPlaces = 0;
};
using TNewest = QHash<qint64, TValueRec>; // (AnimalID << 32 | ID) -> newest record

qint64 Pair(int AnimalID, int ID)
{
    // The cast to quint32 stops a negative ID from spreading its sign bits over the animal's half
    // of the key. Animal 5 with ID 7 gives 5 * 4294967296 + 7 = 21474836487, which no other pair
    // of 32-bit IDs shares.
    return (qint64(AnimalID) << 32) | quint32(ID);
}

// One weighing of an animal. Its place in the animal's list is also the number of the export line
// it lands on, counted from 0.
struct TWeightRec {
    double Weight = 0;
    TDateTime TheDate = 0;
    int DecimalPlaces = 0;
};

} // namespace

QString KindCaption(int Kind)
{
    switch (Kind) {
    case ekFixedWidth:
        return QStringLiteral("Export to Fixed Width File");
    case ekSIL:
        return QStringLiteral("SIL Export to CSV File");
    default:
        return QStringLiteral("Export to CSV File");
    }
}

const QStringList &ColumnTypeList()
{
    // These names must match the keys in TypeIDOf letter for letter, since TypeNameOf finds a type
    // by looking up each of them there. A type added to one list only would load with an empty
    // name or could not be picked from this one.
    static const QStringList list{QStringLiteral("Animal"),      QStringLiteral("Trait"),
                                  QStringLiteral("Trait Date"),  QStringLiteral("Weight"),
                                  QStringLiteral("Weight Date"), QStringLiteral("Breed Value"),
                                  QStringLiteral("Breed Value Date"), QStringLiteral("Constant")};
    return list;
}

int TypeIDOf(const QString &Type)
{
    static const QHash<QString, int> ids{{QStringLiteral("Animal"), ctAnimal},
                                         {QStringLiteral("Trait"), ctTrait},
                                         {QStringLiteral("Weight"), ctWeight},
                                         {QStringLiteral("Constant"), ctConstant},
                                         {QStringLiteral("Trait Date"), ctTraitDate},
                                         {QStringLiteral("Weight Date"), ctWeightDate},
                                         {QStringLiteral("Breed Value"), ctBreedValue},
                                         {QStringLiteral("Breed Value Date"), ctBreedValueDate}};
    // The match is exact, case included, so "animal" gives 0 just as an empty type does.
    // SaveFormat treats 0 together with an empty Field as a blank row.
    return ids.value(Type, 0);
}

// Goes back through TypeIDOf instead of keeping a second table, so the two directions cannot
// disagree. An ID that no listed name has gives an empty string.
QString TypeNameOf(int TypeID)
{
    for (const QString &t : ColumnTypeList())
        if (TypeIDOf(t) == TypeID)
            return t;
    return QString();
}

// Both positions belong to the field, hence the + 1: 5 to 8 is 4 characters. One missing position
// gives 0, and an end before the start can give a negative length (8 to 5 is -2), which
// BuildExportLines raises to 0 before it cuts the value.
int TExportColumn::FieldLength() const
{
    return StartingPosition.isNull() || EndingPosition.isNull() ? 0
                                                                : EndingPosition.toInt() - StartingPosition.toInt() + 1;
}

namespace {
// A date column shares the ID of the trait, weight or breed value it belongs to, so both read the
// same record. Animal fields and constants have no ID and get 0.
int IDOfName(int TypeID, const QString &Name)
{
    switch (TypeID) {
    case ctTrait:
    case ctTraitDate:
        return TraitObjects::GetTraitIDByName(Name).toInt();
    case ctWeight:
    case ctWeightDate:
        return TraitObjects::GetWeightIDByName(Name).toInt();
    case ctBreedValue:
    case ctBreedValueDate:
        return TraitObjects::GetBreedValueIDByName(Name).toInt();
    default:
        return 0;
    }
}

// Brings a typed position to a whole number or null. Blank stays null, which FieldLength reads as
// "no position"; " 12 " gives 12, while text that is no whole number, such as "abc" or "3.5",
// gives 0.
QVariant Whole(const QVariant &Value)
{
    if (Value.isNull() || Value.toString().trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    const int n = Value.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// Works out the derived members of a column after its Type, Field or Title was edited. The order
// matters: the type ID decides which list the name is looked up in, and the ID found there decides
// the title and the field type.
void PostColumn(TExportColumn &Column)
{
    Column.TypeID = TypeIDOf(Column.Type);
    Column.FieldID = IDOfName(Column.TypeID, Column.Field);
    // For a constant only the first ten characters go into DefaultValue, while the export writes
    // Field itself. Other types keep the default they have.
    if (Column.TypeID == ctConstant)
        Column.DefaultValue = Column.Field.left(10);
    // A title already present is left alone. An empty one takes the export name of the trait,
    // weight or breed value, and when that is empty too, or there is no ID, the next step falls
    // back on the field name.
    if (Column.FieldID > 0 && Column.Title.isEmpty())
        Column.Title = RegisterUtils::GetExportName(Column.FieldID);
    if (Column.Title.isEmpty())
        Column.Title = Column.Field.left(100);
    Column.StartingPosition = Whole(Column.StartingPosition);
    Column.EndingPosition = Whole(Column.EndingPosition);
    // Filled for each type of column, but the export reads it for animal columns only, to find the
    // database field.
    Column.TableFieldName = CSVLines::GetAnimalFieldName(Column.Field).left(50);
    Column.FieldType = Column.FieldID < 1 ? QString() : TraitObjects::GetTraitTypeCode(Column.FieldID);
}

// The counterpart of PostColumn for a stored column: here the IDs are given and the names follow
// from them. A trait renamed since the format was saved therefore appears under its present name,
// while the stored Title stays as it is.
void PostLoadedColumn(TExportColumn &Column)
{
    Column.Type = TypeNameOf(Column.TypeID);
    switch (Column.TypeID) {
    case ctTrait:
    case ctTraitDate:
        Column.Field = TraitObjects::GetTraitName(Column.FieldID);
        break;
    case ctWeight:
    case ctWeightDate:
        Column.Field = TraitObjects::GetWeightName(Column.FieldID);
        break;
    case ctBreedValue:
    case ctBreedValueDate:
        Column.Field = TraitObjects::GetBreedValueName(Column.FieldID);
        break;
    // Animal fields and constants have no ID to look up, so the stored Field text stands.
    default:
        break;
    }
    Column.FieldType = Column.FieldID < 1 ? QString() : TraitObjects::GetTraitTypeCode(Column.FieldID);
}

// Replaces Columns with the stored ones in their saved order. When the format has no row, Settings
// keeps the values the caller passed in, but Columns is emptied all the same.
void LoadFormat(int FormatID, TExportColumns &Columns, TExportSettings &Settings)
{
    const auto f = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT FileName, YesText, NoText, DateFormat, ColumnHeadings, QuoteStr, EIDSpace FROM "
                       "SA_CSVFormats WHERE FormatID = :ID"),
        {{QStringLiteral("ID"), FormatID}});
    if (!f->Eof()) {
        Settings.FileName = f->Field(0)->AsString();
        Settings.YesText = f->Field(1)->AsString();
        Settings.NoText = f->Field(2)->AsString();
        // Kept in capitals; FormatExportDate accepts either case and lowers the letters itself
        // before formatting.
        Settings.DateFormat = f->Field(3)->AsString().toUpper();
        Settings.ColumnHeadings = f->Field(4)->AsInteger() != 0;
        // One character is all the export uses as the column quote, so a longer stored text is cut
        // here.
        Settings.QuoteStr = f->Field(5)->AsString().left(1);
        Settings.EIDSpace = f->Field(6)->AsInteger() != 0;
    }
    Columns.clear();
    const auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TypeID, Field, FieldID, Title, QuoteField, DefaultValue, FieldOrder, StartingPosition, "
                       "EndingPosition, TableFieldName FROM SA_CSVColumns WHERE FormatID = :ID ORDER BY FieldOrder"),
        {{QStringLiteral("ID"), FormatID}});
    for (; !q->Eof(); q->Next()) {
        TExportColumn c;
        c.TypeID = q->Field(0)->AsInteger();
        c.Field = q->Field(1)->AsString();
        c.FieldID = q->Field(2)->AsInteger();
        c.Title = q->Field(3)->AsString();
        c.QuoteField = q->Field(4)->AsInteger() != 0;
        c.DefaultValue = q->Field(5)->AsString();
        c.FieldPosition = q->Field(6)->AsInteger();
        // Null has to survive the reading, because FieldLength tells it from a number: two missing
        // positions read as 0 would count as a field of 0 - 0 + 1 = 1 character instead of none.
        c.StartingPosition = q->Field(7)->IsNull() ? QVariant() : QVariant(q->Field(7)->AsInteger());
        c.EndingPosition = q->Field(8)->IsNull() ? QVariant() : QVariant(q->Field(8)->AsInteger());
        c.TableFieldName = q->Field(9)->AsString();
        // Needs TypeID and FieldID, so it comes after the fields are read and before the column is
        // copied into the list.
        PostLoadedColumn(c);
        Columns.push_back(c);
    }
}

// Stores the layout over the format's old columns. A failed check returns false before anything is
// written, with Columns unchanged. The format's own row must exist already, because its settings
// are updated and never inserted.
bool SaveFormat(int FormatID, int Kind, TExportColumns &Columns, const TExportSettings &Settings)
{
    // The checks see the rows as the caller holds them, blank ones included; those are dropped
    // only afterwards.
    const CSVFormats::TLayout layout = AsLayout(Columns);
    if (!(Kind == ekFixedWidth ? CSVFormats::ValidateFixedWidthRows(layout, true)
                               : CSVFormats::ValidateDelimitedRows(layout, true)))
        return false;
    // A row with neither a type nor a field is a blank line of the editor and is not stored. A row
    // with just one of the two is kept if the checks let it through.
    TExportColumns kept;
    for (const TExportColumn &c : Columns)
        if (c.TypeID != 0 || !c.Field.isEmpty())
            kept.push_back(c);
    // Deleting the old columns, adding the new ones and updating the settings belong in one
    // transaction, since a stop between the steps would leave the format with part of its columns.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        CSVFormats::DeleteFormatRows(QStringLiteral("SA_CSVColumns"), FormatID);
        int order = 0;
        // Positions are numbered afresh from 1 in list order, so dropped rows leave no gaps: rows
        // 1, 3 and 4 are stored as 1, 2 and 3. LoadFormat sorts by this number.
        for (const TExportColumn &c : kept)
            CSVFormats::AddFormatColumn(FormatID, c.TypeID > 0 ? QString::number(c.TypeID) : c.Type, c.Field, c.FieldID,
                                        c.Title, c.QuoteField ? 1 : 0, c.DefaultValue, ++order, c.TableFieldName,
                                        c.StartingPosition.toInt(), c.EndingPosition.toInt());
        // The texts are cut to fixed lengths before they are bound, so a long entry is shortened
        // without a message.
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE SA_CSVFormats SET FileName = :File, YesText = :Yes, NoText = :No, DateFormat = "
                           ":Date, ColumnHeadings = :Headings, QuoteStr = :Quote, EIDSpace = :Space WHERE FormatID = "
                           ":ID"),
            {{QStringLiteral("File"), TextOrNull(Settings.FileName.left(255))},
             {QStringLiteral("Yes"), Settings.YesText.left(20)},
             {QStringLiteral("No"), Settings.NoText.left(20)},
             {QStringLiteral("Date"), Settings.DateFormat.left(20)},
             {QStringLiteral("Headings"), Settings.ColumnHeadings ? 1 : 0},
             {QStringLiteral("Quote"), Settings.QuoteStr.left(5)},
             {QStringLiteral("Space"), Settings.EIDSpace ? 1 : 0},
             {QStringLiteral("ID"), FormatID}});
    });
    // The caller gets the list as stored, without the blank rows, and only once the transaction is
    // through.
    Columns = kept;
    return true;
}

// Gives the animals behind a selection item, sorted by VisualID. Tags 7 to 13 stand for Status 1
// to 7, so tag 9 lists the animals with Status 3; other tags take their condition from
// AnimalRegister.
QList<TListedAnimal> SelectionAnimals(int Tag)
{
    QString condition;
    if (Tag >= 7 && Tag <= 13)
        condition = QStringLiteral("(SA_AllAnimalsDetails.Status = %1)").arg(Tag - 6);
    else {
        // The query below reads a single view, so an item whose filter needs a join cannot be
        // answered here. It gives an empty list, as do an unknown tag and stFilter.
        AnimalRegister::TShowFilter filter;
        if (Tag == AnimalRegister::stFilter || !AnimalRegister::ShowItemFilter(Tag, filter) || !filter.Join.isEmpty())
            return {};
        condition = filter.Condition;
    }
    QList<TListedAnimal> list;
    const auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE %1 ORDER BY VisualID").arg(condition), {});
    for (; !q->Eof(); q->Next()) {
        TAnimalObj animal;
        // The whole row is loaded because the display name is made by the animal object, not by
        // the query.
        animal.LoadFromDataset(q.get());
        list.append({animal.AnimalID, animal.GetDisplayName()});
    }
    return list;
}

// Replaces the current user's rows in RptFilter1 and returns how many animals were written. Other
// users' rows stay. The order of AnimalIDs becomes the order of the export, as BuildExportLines
// sorts by the rowid of these rows.
int WriteSelectionToFilter(const QList<int> &AnimalIDs, const QList<bool> &Selected, TProgress *Progress)
{
    if (Progress)
        Progress->setMaximum(int(AnimalIDs.size()));
    // No tick at all means the whole list: three animals with no tick write three rows, and with
    // only the second ticked they write one.
    const bool none = !Selected.contains(true);
    const int user = AppContext::UserID();
    int count = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM RptFilter1 WHERE UserID = :User"),
                             {{QStringLiteral("User"), user}});
        for (qsizetype i = 0; i < AnimalIDs.size(); ++i) {
            // A Selected list shorter than AnimalIDs is allowed; value() gives false past its end,
            // so those animals count as not ticked.
            if (none || Selected.value(i)) {
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO RptFilter1 (UserID, Filter) VALUES (:User, :ID)"),
                                     {{QStringLiteral("User"), user}, {QStringLiteral("ID"), AnimalIDs[i]}});
                ++count;
            }
            if (Progress)
                Progress->step();
        }
    });
    return count;
}

// Writes a date in the user's format and reports through Valid whether the format is usable; a
// refused format gives an empty string. Only letters are checked, so separators and digits pass
// through.
QString FormatExportDate(TDateTime Date, const QString &Format, bool &Valid)
{
    // Runs of one letter: D up to 2, M up to 4, Y 2 or 4.
    static const QRegularExpression runs(QStringLiteral("([A-Za-z])\\1*"));
    Valid = false;
    bool anyCode = false;
    // Each run of one repeated letter is judged as a unit: "DD/MM/YYYY" has runs of 2, 2 and 4 and
    // passes, "YYY" fails on its length and "HH" on its letter. The back-reference compares case,
    // so "Dd" counts as two runs of one.
    for (auto it = runs.globalMatch(Format); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QChar letter = m.captured(1).at(0).toUpper();
        const qsizetype n = m.capturedLength();
        if (!((letter == u'D' && n <= 2) || (letter == u'M' && n <= 4) || (letter == u'Y' && (n == 2 || n == 4))))
            return QString();
        anyCode = true;
    }
    // An empty format, or one of separators only, holds no date part and is refused as well.
    if (!anyCode)
        return QString();
    Valid = true;
    // The format codes are handed on in lower case, whichever case the user typed.
    return SysUtils::FormatDateTime(Format.toLower(), Date);
}

// Shows the user what the format makes of today. This is where a bad format gets a message; in the
// export itself such a date is simply blank.
QString DateFormatExample(const QString &Format)
{
    bool valid = false;
    const QString text = FormatExportDate(SysUtils::Now(), Format, valid);
    return valid ? text : QStringLiteral("Invalid Date Format");
}

// Completes a bare name with the folder of the last export, or the default data folder when none
// is remembered. Text containing a slash counts as a path and is returned unchanged, and empty
// text stays empty so that CheckExportFile can ask for a file.
QString ResolveExportFileName(const QString &Typed)
{
    if (Typed.isEmpty() || Typed.contains(u'/'))
        return Typed;
    QString folder = ConfigFiler::GetConfigString(2, QStringLiteral("SA_CSVExLastPath"), QString());
    if (folder.isEmpty())
        folder = Global::GetDefaultDataPath();
    return QDir(folder).filePath(Typed);
}

// Tells the user what stands in the way and returns false, or returns true when the file can be
// written. It creates a missing folder on the way, and that folder remains even if a later check
// fails.
bool CheckExportFile(const QString &FileName, const QString &Caption)
{
    if (FileName.isEmpty()) {
        Problem(Caption, QStringLiteral("Please select an export file"));
        return false;
    }
    const QFileInfo info(FileName);
    const QString folder = info.absolutePath();
    // The result is not looked at here; the test for the folder that follows covers a failed
    // creation too.
    QDir().mkpath(folder);
    if (!QDir(folder).exists()) {
        Problem(Caption, QStringLiteral("This directory could not be found: ") + folder);
        return false;
    }
    // The file is replaced in one step at the end: the folder must take a new file, and an existing file must be
    // one the user may change.
    if ((info.exists() && (!info.isFile() || !info.isWritable())) || !QFileInfo(folder).isWritable()) {
        Problem(Caption, QStringLiteral("Cannot overwrite this file: ") + FileName);
        return false;
    }
    return true;
}

// Returns the finished lines without line ends. Count takes the animal lines only, not the SIL
// date or the headings, and it can exceed the number of animals because one animal gets a line for
// each of its weighings. Today is used for the SIL date line alone.
QStringList BuildExportLines(int Kind, const TExportColumns &Columns, const TExportSettings &Settings,
                             TProgress *Progress, int &Count, TDateTime Today)
{
    const int user = AppContext::UserID();
    const dbUtil::TBoundValues userValue{{QStringLiteral("User"), user}};
    Count = 0;
    // The filters of the traits, weights and breed values the columns name.
    std::set<int> traits, weights, bvs;
    bool anyTrait = false, anyBV = false;
    // The queries further down join to these tables, so the rows must be in place first.
    // RptFilter1 is left out of the clearing, as it holds the animals chosen beforehand.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (const char *table : {"rptFilter2", "rptFilter3", "rptFilter4"})
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE UserID = :User").arg(QLatin1String(table)),
                                 userValue);
        for (const TExportColumn &c : Columns) {
            const auto insert = [&](std::set<int> &Done, const char *Table, const char *Field) {
                // A trait and its date column share one ID, and a column may occur twice. Each ID
                // is inserted once; a second row in rptFilter4 would make the weight join return
                // each weighing twice and so double the animal's lines.
                if (!Done.insert(c.FieldID).second)
                    return;
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (UserID, %2) VALUES (:User, :ID)")
                                         .arg(QLatin1String(Table), QLatin1String(Field)),
                                     {{QStringLiteral("User"), user}, {QStringLiteral("ID"), c.FieldID}});
            };
            if (c.TypeID == ctTrait || c.TypeID == ctTraitDate) {
                anyTrait = true;
                insert(traits, "rptFilter2", "FilterID");
            } else if (c.TypeID == ctWeight || c.TypeID == ctWeightDate)
                insert(weights, "rptFilter4", "Filter");
            else if (c.TypeID == ctBreedValue || c.TypeID == ctBreedValueDate) {
                anyBV = true;
                insert(bvs, "rptFilter3", "FilterID");
            }
        }
    });

    // The animals in the order of the user's rows, each with the columns of the record the export writes. The
    // details view works out each of its columns for every animal: only those columns are asked for, by the
    // view's own names, and from the animal table itself when it holds every one of them.
    QStringList wanted;
    bool plain = true;
    {
        QSet<QString> table;
        // The condition is false for every row, so only the column names come back.
        const auto tableShape = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM SA_AllAnimals WHERE 1 = 0"), {});
        for (TField *f : tableShape->Fields())
            table.insert(f->FieldName().toUpper());
        const auto viewShape =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE AnimalID IS NULL"), {});
        QHash<QString, int> inView;
        // Counts how often the view has each name, because a name that occurs more than once
        // cannot be matched to one column of the animal table.
        for (TField *f : viewShape->Fields())
            ++inView[f->FieldName().toUpper()];
        for (TField *f : viewShape->Fields()) {
            const QString name = f->FieldName(), upper = name.toUpper();
            // AnimalID is put into the query separately, so it is skipped here; a layout column
            // that asks for it still finds it in fieldsByName.
            if (upper == QLatin1String("ANIMALID") || wanted.contains(name, Qt::CaseInsensitive))
                continue;
            for (const TExportColumn &c : Columns)
                if (c.TypeID == ctAnimal && c.TableFieldName.compare(name, Qt::CaseInsensitive) == 0) {
                    wanted << name;
                    // One column that is missing from the table or doubled in the view is enough
                    // to send the whole query to the view.
                    plain = plain && table.contains(upper) && inView.value(upper) == 1;
                    break;
                }
        }
    }
    const QString source = plain ? QStringLiteral("SA_AllAnimals") : QStringLiteral("SA_AllAnimalsDetails");
    QStringList selected{source + QStringLiteral(".AnimalID")};
    for (const QString &name : wanted)
        selected << QStringLiteral("%1.[%2]").arg(source, name);
    // The inner join drops a filter row whose animal is not in the source, and sorting by rowid
    // brings back the order in which the selection was written.
    const auto animals = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1 FROM %2 INNER JOIN RptFilter1 ON %2.AnimalID = RptFilter1.Filter WHERE "
                       "(RptFilter1.UserID = :User) ORDER BY RptFilter1.rowid")
            .arg(selected.join(QStringLiteral(", ")), source),
        userValue);
    // The fields belong to the open query and show its current row, so they are looked up by name
    // once and reused for each animal; the pointers are good only as long as the query lives.
    QHash<QString, TField *> fieldsByName;
    for (TField *f : animals->Fields())
        fieldsByName.insert(f->FieldName().toUpper(), f);

    TNewest traitRecs, bvRecs;
    if (anyTrait)
        for (const auto q = dbUtil::OpenBoundQuery(
                 QStringLiteral("SELECT SA_TraitRecs.AnimalID, SA_TraitRecs.TraitID, SA_TraitRecs.TheDate, "
                                "SA_TraitRecs.Rate, SA_TraitRecs.TextValue, SA_TraitRecs.Boolean, SA_TraitRecs.[Date], "
                                "SA_TraitList.TraitType, SA_TraitList.DecimalPlaces FROM (((SA_TraitRecs INNER JOIN "
                                "SA_TraitList ON SA_TraitRecs.TraitID = SA_TraitList.TraitID) INNER JOIN RptFilter1 ON "
                                "SA_TraitRecs.AnimalID = RptFilter1.Filter) INNER JOIN RptFilter2 ON "
                                "SA_TraitRecs.TraitID = RptFilter2.FilterID) WHERE (RptFilter1.UserID = :User) AND "
                                "(RptFilter2.UserID = :User) ORDER BY SA_TraitRecs.AnimalID, SA_TraitRecs.TraitID, "
                                "SA_TraitRecs.TheDate DESC"),
                 userValue);
             !q->Eof(); q->Next()) {
            // Records arrive newest first within each animal and trait, so the first one for a key
            // is the one to keep and the later ones are passed over. Without the descending sort
            // an older value would win.
            const qint64 key = Pair(q->Field(0)->AsInteger(), q->Field(1)->AsInteger());
            if (traitRecs.contains(key))
                continue;
            TValueRec r;
            r.TheDate = q->Field(2)->AsDateTime();
            r.RateNull = q->Field(3)->IsNull();
            r.Rate = q->Field(3)->AsFloat();
            r.TextValue = q->Field(4)->AsString();
            r.Boolean = q->Field(5)->AsBoolean();
            r.DateNull = q->Field(6)->IsNull();
            r.Date = q->Field(6)->AsDateTime();
            r.TraitType = q->Field(7)->AsString();
            r.DecimalPlaces = q->Field(8)->AsInteger();
            traitRecs.insert(key, r);
        }
    if (anyBV)
        for (const auto q = dbUtil::OpenBoundQuery(
                 QStringLiteral("SELECT SA_BreedValueRecs.AnimalID, SA_BreedValueRecs.BreedValueID, "
                                "SA_BreedValueRecs.TheDate, SA_BreedValueRecs.Rate, SA_BreedValues.DecimalPlaces FROM "
                                "(((SA_BreedValues INNER JOIN SA_BreedValueRecs ON SA_BreedValues.BreedValueID = "
                                "SA_BreedValueRecs.BreedValueID) INNER JOIN RptFilter1 ON SA_BreedValueRecs.AnimalID = "
                                "RptFilter1.Filter) INNER JOIN RptFilter3 ON SA_BreedValueRecs.BreedValueID = "
                                "RptFilter3.FilterID) WHERE (RptFilter1.UserID = :User) AND (RptFilter3.UserID = "
                                ":User) ORDER BY SA_BreedValueRecs.AnimalID, SA_BreedValueRecs.BreedValueID, "
                                "SA_BreedValueRecs.TheDate DESC"),
                 userValue);
             !q->Eof(); q->Next()) {
            // The same newest-first rule as for the traits, with a separate hash because a trait
            // and a breed value may have the same ID.
            const qint64 key = Pair(q->Field(0)->AsInteger(), q->Field(1)->AsInteger());
            if (bvRecs.contains(key))
                continue;
            TValueRec r;
            r.TheDate = q->Field(2)->AsDateTime();
            r.RateNull = q->Field(3)->IsNull();
            r.Rate = q->Field(3)->AsFloat();
            r.DecimalPlaces = q->Field(4)->AsInteger();
            bvRecs.insert(key, r);
        }
    // Weights per weight ID of a column (0 every weight): each animal's, by weight and newest first.
    std::map<int, QHash<int, std::vector<TWeightRec>>> weightLists;
    for (int id : weights) {
        // An entry is made even when no weighing is found, so the lookups by column ID later on
        // meet an existing, possibly empty list.
        auto &lists = weightLists[id];
        const QString sql =
            id == 0 ? QStringLiteral("SELECT SA_WeightRecs.AnimalID, SA_WeightRecs.Weight, SA_WeightRecs.TheDate, "
                                     "SA_WeightList.DecimalPlaces FROM ((SA_WeightList INNER JOIN SA_WeightRecs ON "
                                     "SA_WeightList.WeightID = SA_WeightRecs.WeightID) INNER JOIN RptFilter1 ON "
                                     "SA_WeightRecs.AnimalID = RptFilter1.Filter) WHERE (RptFilter1.UserID = :User) "
                                     "ORDER BY SA_WeightRecs.AnimalID, SA_WeightRecs.WeightID, SA_WeightRecs.TheDate DESC")
                    : QStringLiteral("SELECT SA_WeightRecs.AnimalID, SA_WeightRecs.Weight, SA_WeightRecs.TheDate, "
                                     "SA_WeightList.DecimalPlaces FROM (((SA_WeightList INNER JOIN SA_WeightRecs ON "
                                     "SA_WeightList.WeightID = SA_WeightRecs.WeightID) INNER JOIN RptFilter1 ON "
                                     "SA_WeightRecs.AnimalID = RptFilter1.Filter) INNER JOIN RptFilter4 ON "
                                     "SA_WeightRecs.WeightID = RptFilter4.Filter) WHERE (RptFilter1.UserID = :User) AND "
                                     "(RptFilter4.UserID = :User) AND (SA_WeightRecs.WeightID = :Weight) ORDER BY "
                                     "SA_WeightRecs.AnimalID, SA_WeightRecs.WeightID, SA_WeightRecs.TheDate DESC");
        dbUtil::TBoundValues values = userValue;
        // Only the query for a single weight has the :Weight placeholder, so the value is bound
        // for that one alone.
        if (id != 0)
            values.push_back({QStringLiteral("Weight"), id});
        for (const auto q = dbUtil::OpenBoundQuery(sql, values); !q->Eof(); q->Next())
            lists[q->Field(0)->AsInteger()].push_back(
                {q->Field(1)->AsFloat(), q->Field(2)->AsDateTime(), q->Field(3)->AsInteger()});
    }

    // Valid is ignored on purpose of the fallback: an unusable format gives empty text, and the
    // column's default value then takes its place.
    const auto date = [&](TDateTime D) {
        bool valid = false;
        return FormatExportDate(D, Settings.DateFormat, valid);
    };
    const auto yesNo = [&](bool B) { return B ? Settings.YesText : Settings.NoText; };
    const bool delimited = Kind != ekFixedWidth;
    const QString quote = Settings.QuoteStr.left(1);

    QStringList lines;
    // The SIL file opens with the date as eight digits on a line of its own, ahead of any
    // headings.
    if (Kind == ekSIL)
        lines << SysUtils::FormatDateTime(QStringLiteral("yyyymmdd"), Today);
    if (delimited && Settings.ColumnHeadings) {
        QStringList titles;
        for (const TExportColumn &c : Columns)
            titles << c.Title;
        lines << Delimited::JoinRecord(titles);
    }
    if (Progress) {
        Progress->setText(QStringLiteral("Exporting Records..."));
        Progress->setProgress(0);
    }
    for (; !animals->Eof(); animals->Next()) {
        const int animalID = animals->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        // The line index of each weight column's list and each weight date column's.
        int lineCount = 1;
        // Weight columns set the animal's lines; a weight date column alone gives one line with the newest date.
        for (const TExportColumn &c : Columns)
            if (c.TypeID == ctWeight) {
                const auto &list = weightLists[c.FieldID];
                const auto it = list.constFind(animalID);
                if (it != list.constEnd())
                    lineCount = std::max(lineCount, int(it->size()));
            }
        // With 3 weighings in one weight column and 1 in another the animal gets 3 lines; the
        // shorter column is blank, or shows its default, on the last two, and the animal, trait
        // and breed value columns repeat on each. An animal without weighings still gets its one
        // line.
        for (int w = 0; w < lineCount; ++w) {
            QString line;
            bool anyValue = false;
            for (size_t i = 0; i < Columns.size(); ++i) {
                const TExportColumn &c = Columns[i];
                QString value;
                switch (c.TypeID) {
                case ctAnimal: {
                    // A field the query does not hold gives a null pointer; that and a null value
                    // both leave the column blank for the default to fill.
                    TField *f = fieldsByName.value(c.TableFieldName.toUpper());
                    if (!f || f->IsNull())
                        break;
                    const QString upper = c.TableFieldName.toUpper();
                    // Breed and fate are stored as IDs, so these two are tested by name before the
                    // data types; otherwise their numbers would be written.
                    if (upper == QLatin1String("BREEDID"))
                        value = TraitObjects::GetBreedName(f->AsInteger());
                    else if (upper == QLatin1String("FATEID"))
                        value = BreedValueObjects::GetFateName(f->AsInteger());
                    else if (f->DataType() == ftBoolean)
                        value = yesNo(f->AsBoolean());
                    else if (f->DataType() == ftDate || f->DataType() == ftDateTime)
                        value = date(f->AsDateTime());
                    else
                        value = f->AsString();
                    // Puts a space after the first three characters: "123456789" becomes "123
                    // 456789". The trim removes the space again when there are no more than three
                    // characters.
                    if (Settings.EIDSpace && upper == QLatin1String("ELECTRONICID") && !value.isEmpty())
                        value = QString(value.left(3) + u' ' + value.mid(3)).trimmed();
                    break;
                }
                case ctTrait:
                case ctTraitDate: {
                    const auto it = traitRecs.constFind(Pair(animalID, c.FieldID));
                    if (it == traitRecs.constEnd())
                        break;
                    // The date of the record is written even if its value is null, so a date
                    // column can be filled beside a blank trait.
                    if (c.TypeID == ctTraitDate) {
                        value = date(it->TheDate);
                        break;
                    }
                    // Index 0 is written as a number, 3 as the yes or no text and 4 as a date; the
                    // remaining types use the record's text.
                    switch (TraitObjects::TraitTypeIndex(0, it->TraitType)) {
                    case 0:
                        value = it->RateNull ? QString() : FormatNumber(it->Rate, it->DecimalPlaces);
                        break;
                    case 3:
                        value = yesNo(it->Boolean);
                        break;
                    case 4:
                        value = it->DateNull ? QString() : date(it->Date);
                        break;
                    default:
                        value = it->TextValue;
                    }
                    break;
                }
                case ctWeight:
                case ctWeightDate: {
                    const auto &list = weightLists[c.FieldID];
                    const auto it = list.constFind(animalID);
                    // Columns with fewer weighings than the animal has lines run out here. A
                    // weight and a weight date column with the same ID use the same index, so each
                    // weight stands beside its own date.
                    if (it == list.constEnd() || size_t(w) >= it->size())
                        break;
                    const TWeightRec &r = (*it)[size_t(w)];
                    value = c.TypeID == ctWeight ? FormatNumber(r.Weight, r.DecimalPlaces) : date(r.TheDate);
                    break;
                }
                case ctBreedValue:
                case ctBreedValueDate: {
                    const auto it = bvRecs.constFind(Pair(animalID, c.FieldID));
                    if (it == bvRecs.constEnd())
                        break;
                    value = c.TypeID == ctBreedValueDate ? date(it->TheDate)
                            : it->RateNull               ? QString()
                                                         : FormatNumber(it->Rate, it->DecimalPlaces);
                    break;
                }
                case ctConstant:
                    value = c.Field;
                    break;
                default:
                    break;
                }
                // The default comes in before the test for an empty line, so a column with a
                // default or a constant keeps an animal's line even when nothing is recorded for
                // it.
                if (value.isEmpty() && !c.DefaultValue.isEmpty())
                    value = c.DefaultValue;
                anyValue = anyValue || !value.isEmpty();
                if (!delimited) {
                    const int length = std::max(0, c.FieldLength());
                    // Longer text is cut and shorter text filled with blanks on the right: in a
                    // field of 3, "ABCDE" becomes "ABC" and "A" becomes "A" and two blanks.
                    value = value.left(length).leftJustified(length, u' ');
                    // Fills the gap before the field so that it ends at its end position. After a
                    // column at 1 to 5, one at 8 to 10 finds 5 characters in the line and adds 3,
                    // so 10 - 5 - 3 = 2 blanks go in front. Blanks are only ever added, so the
                    // columns must come in rising order of position.
                    const int end = c.EndingPosition.toInt();
                    if (line.size() + value.size() < end)
                        value = QString(end - int(line.size()) - int(value.size()), u' ') + value;
                } else if (Delimited::NeedsQuotes(value))
                    // The line keeps its values whatever quote the layout chose.
                    value = Delimited::Quoted(value);
                else if (c.QuoteField && !quote.isEmpty())
                    value = Delimited::Quoted(value, quote.front());
                line += value;
                // A blank value still gets its comma, which keeps the later values under their
                // headings; three columns always give two separating commas.
                if (delimited && i + 1 < Columns.size())
                    line += u',';
            }
            // A delimited line of empty values is left out; a fixed-width line of blanks is kept.
            if (delimited ? anyValue : !line.isEmpty()) {
                lines << line;
                ++Count;
            }
        }
        if (Progress)
            Progress->step();
    }
    return lines;
}

// Builds the complete text before it touches the file, so a query that fails leaves an existing
// file as it was. The name is used as it stands in Settings; completing and checking it is done by
// ResolveExportFileName and CheckExportFile. Returns the number of animal lines.
int ExportToFile(int Kind, const TExportColumns &Columns, const TExportSettings &Settings, TProgress *Progress,
                 TDateTime Today)
{
    int count = 0;
    const QStringList lines = BuildExportLines(Kind, Columns, Settings, Progress, count, Today);
    // A mob code's soft hyphen (its marker between sex and year, which no screen shows) is left out, so the code
    // reads as it is shown.
    QStringList shown;
    for (const QString &line : lines)
        shown << QString(line).remove(QChar(0x00AD));
    if (Kind == ekDelimited) {
        // UTF-8 after a byte-order mark, as the program's other CSV files (the reports').
        QString text;
        // The last line gets its line end too, and an export without lines leaves a file that
        // holds just the byte-order mark.
        for (const QString &line : shown)
            text += line + QStringLiteral("\r\n");
        TextFiles::WriteFileWhole(Settings.FileName, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    } else {
        // The breeding programs' and fixed-width files keep the encoding their readers take.
        TextFiles::WriteExportLines(Settings.FileName, shown);
    }
    return count;
}

} // namespace CSVExport
