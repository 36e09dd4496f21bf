/*
 * Turns a chosen show type, a search or an extra condition into one SQL statement over
 * SA_AllAnimalsDetails and runs it, either into a table named for the current user or into a list
 * of animal objects. BuildAnimalSelectionTable leads: it settles the dialogs first, then the
 * condition text, then picks a statement for the whole register or for a date and sequence. A
 * table is dropped, created by the statement and then completed by steps that find it again
 * through ShowAnimalsTableName, so they rely on it existing. A list is filled row by row and can
 * be halted through a program-wide flag. Conditions travel as text in which the alias "a" stands
 * for the animal source.
 */
#include "vek/animals/AnimalSelection.h"

#include "lib/ovdata/SQLMassage.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <QCoreApplication>
#include <QSet>

namespace AnimalSelection {

namespace {

// Shared by every load in the program. A load reads the flag but never resets it, so it must be
// false before a load starts; left true, the target list is cleared and stays empty.
bool gStopAnimalLoad = false;

// Indexed by TShowAnimalsType, so entries must stay in the enum's order and number. The tags do
// not simply run on: saJustImported (15) has tag 14, saCSV (16) has 16, saUnassignedVIDs has 99,
// saOriginal 100 and saNonCurrent 18.
const int kTags[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 99, 100, 18};

QString ClientText()
{
    return QString::number(AppContext::CurrentClientID);
}

QString UserText()
{
    return QString::number(AppContext::UserID());
}

// The show type's own condition, with "a." throughout; empty for the types that have none or whose condition comes
// from a dialog.
QString TypeCondition(TShowAnimalsType Type)
{
    const auto sex = [](const char *Code) -> QString {
        return QStringLiteral("(a.Sex = ") + dbUtil::Quote(QString::fromLatin1(Code)) + u')';
    };
    switch (Type) {
    // Mob and paddock must both differ from -99, -9 and 0 to count as a place; an off-farm animal
    // counts as assigned whatever its place.
    case saAssigned:
        return QStringLiteral("(((a.MobID <> -99) AND (a.PdkID <> -99) AND (a.MobID <> -9) AND (a.PdkID <> -9) AND "
                              "(a.MobID <> 0) AND (a.PdkID <> 0)) OR (a.OffFarm <> 0))");
    // The pair must be both -99 or both 0, and the animal on the farm with Status 0. A NULL
    // OffFarm is taken as on the farm, which a plain "= 0" would miss.
    case saUnassigned:
        return QStringLiteral("((((a.MobID = -99) AND (a.PdkID = -99)) OR ((a.MobID = 0) AND (a.PdkID = 0))) AND "
                              "((a.OffFarm = 0) OR (a.OffFarm IS NULL)) AND (a.Status = 0))");
    case saMales:
        return sex("M");
    case saFemales:
        return sex("F");
    case saNeuters:
        return sex("N");
    case saCurrent:
    case saAgistAway:
    case saTransferOut:
    case saDead:
    case saRations:
    case saLost:
    case saSoldLive:
    case saSoldSlaughtered:
        // The status number is the distance from saCurrent: saCurrent gives 0, saDead (10 - 7)
        // gives 3, saSoldSlaughtered gives 7. Inserting or reordering enumerators between these
        // two ends would silently select other statuses.
        return QStringLiteral("(a.Status = %1)").arg(int(Type) - int(saCurrent));
    case saNonCurrent:
        return QStringLiteral("(a.Status <> 0)");
    case saJustImported:
        return QStringLiteral("((a.JustImported <> 0) AND (a.JustImported IS NOT NULL))");
    // Names the alias that CSVJoin introduces, so this condition works only in a statement that
    // carries that join.
    case saCSV:
    case saUnassignedVIDs:
        return QStringLiteral("(IARCSVFilter.UserID = %1)").arg(UserText());
    default:
        return QString();
    }
}

QString CSVJoin()
{
    // The inner join drops animals that are not in the tag filter. It matches on AnimalID alone;
    // limiting the rows to the current user is left to the condition from TypeCondition, so the
    // two belong together.
    return QStringLiteral(" INNER JOIN SA_AllAnimalsCSVFilter AS IARCSVFilter ON IARCSVFilter.AnimalID = a.AnimalID");
}

// The text with the first "WHERE" (any case) removed.
QString RemoveFirstWhere(const QString &Text)
{
    // The search runs on the mask and the cut on the text itself, which needs both to have the
    // same character positions. A WHERE inside quoted text is thereby left alone.
    const QString mask = SQLMassage::SQLCodeMask(Text, false);
    // The position found counts from 1.
    const int at = SQLMassage::GetWordMatchPos(QStringLiteral("WHERE"), mask, 1, false) - 1;
    return at < 0 ? Text : Text.left(at) + Text.mid(at + 5);
}

// The text with every whole word "WHERE" (any case) removed.
QString RemoveEveryWhere(QString Text)
{
    for (;;) {
        // The mask is made anew on each pass because the cut shifts everything behind it. Each
        // pass shortens the text by five characters, so the loop ends.
        const QString mask = SQLMassage::SQLCodeMask(Text, false);
        const int at = SQLMassage::GetWordMatchPos(QStringLiteral("WHERE"), mask, 1, false) - 1;
        if (at < 0)
            return Text;
        Text = Text.left(at) + Text.mid(at + 5);
    }
}

// Every occurrence of Old (any case) outside quoted text replaced by New.
QString ReplaceInCode(const QString &Text, const QString &Old, const QString &New)
{
    // Matches are found in the mask but copied from the text, so quoted text keeps its content.
    // Old is matched as a plain substring, not a whole word, which is why callers pass it with its
    // closing dot. Inserted text is not searched again.
    const QString mask = SQLMassage::SQLCodeMask(Text, false);
    QString out;
    int from = 0;
    for (int at = int(mask.indexOf(Old, 0, Qt::CaseInsensitive)); at >= 0;
         at = int(mask.indexOf(Old, at + Old.size(), Qt::CaseInsensitive))) {
        out += Text.mid(from, at - from) + New;
        from = at + int(Old.size());
    }
    return out + Text.mid(from);
}

bool IsNameChar(QChar c)
{
    // The dot is not a name character; QualifyWord tests for it separately to recognise a
    // qualifier.
    return c.isLetterOrNumber() || c == u'_';
}

// Every whole-word occurrence of the name outside quoted text that no qualifier precedes gets "a." in front (a
// bracketed name before its bracket).
QString QualifyWord(const QString &Text, const QString &Word)
{
    const QString mask = SQLMassage::SQLCodeMask(Text, false);
    QString out;
    int from = 0;
    for (int at = int(mask.indexOf(Word, 0, Qt::CaseInsensitive)); at >= 0;
         at = int(mask.indexOf(Word, at + Word.size(), Qt::CaseInsensitive))) {
        const int end = int(at + Word.size());
        // For "[Sex]" the match begins after the bracket, so the insertion point moves back by one
        // and the result is "a.[Sex]" rather than "[a.Sex]".
        const bool bracketed = at > 0 && mask.at(at - 1) == u'[' && end < mask.size() && mask.at(end) == u']';
        const int start = bracketed ? at - 1 : at;
        // Rejects the tail of a longer name and a name that already has a qualifier: looking for
        // MobID, "ToMobID" and "c.MobID" stay as they are while "MobID = 3" becomes "a.MobID = 3".
        // Running it twice therefore adds nothing.
        const bool wordStart = start == 0 || (!IsNameChar(mask.at(start - 1)) && mask.at(start - 1) != u'.');
        const bool wordEnd = end >= mask.size() || !IsNameChar(mask.at(end));
        // "from" is not moved here, so the skipped occurrence is copied unchanged with the next
        // piece or the tail.
        if (!wordStart || !wordEnd)
            continue;
        out += Text.mid(from, start - from) + QStringLiteral("a.");
        from = start;
    }
    return out + Text.mid(from);
}

// The ordering key of the latest movement row before the date and sequence, as SQL text that reads back the same
// double MakeDateSequence gives.
QString DateSequenceText(int Sequence, TDateTime Date)
{
    // Seventeen significant digits are enough for any double to survive the trip through text.
    // With fewer, the strict comparison in LatestMovementCondition could fall on the wrong side of
    // a row with a neighbouring key.
    return QString::number(Whereabouts::MakeDateSequence(Sequence, Date), 'g', 17);
}

// c is the animal's latest movement row before the date and sequence (for OrJobNo, that job's rows count too).
QString LatestMovementCondition(int Sequence, TDateTime Date, int OrJobNo)
{
    // Strictly less, so a movement at exactly this date and sequence is left out. An animal with
    // no row that fits gets NULL from the Max, the equality is then not true, and this condition
    // does not select it.
    QString inner = QStringLiteral("c2.DateSequence < ") + DateSequenceText(Sequence, Date);
    if (OrJobNo != 0)
        inner = QStringLiteral("(") + inner + QStringLiteral(" OR c2.JobNo = ") + QString::number(OrJobNo) + u')';
    return QStringLiteral("(c.DateSequence = (SELECT Max(c2.DateSequence) FROM SA_StkdPdks AS c2 WHERE c2.AnimalID = "
                          "a.AnimalID AND ") +
           inner + QStringLiteral("))");
}

QSet<QString> TableColumns(const QString &Table)
{
    // The condition 1 = 0 returns no rows, only the column layout. Names are stored in lower case,
    // so callers must look them up in lower case too.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM ") + Table +
                                                                   QStringLiteral(" WHERE 1 = 0"),
                                                               {});
    QSet<QString> names;
    for (const QString &n : q->FieldNames())
        names.insert(n.toLower());
    return names;
}

// Every column of the animal details view as "a." + name, but those the job columns give: a selection table takes
// each name once.
QString ViewColumnsBut(std::initializer_list<const char *> JobColumns)
{
    // Compared in lower case, since the view's spelling of a name may differ from the list given
    // here.
    QSet<QString> skip;
    for (const char *c : JobColumns)
        skip.insert(QString::fromLatin1(c).toLower());
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE 1 = 0"), {});
    QStringList names;
    for (const QString &n : q->FieldNames())
        if (!skip.contains(n.toLower()))
            names << QStringLiteral("a.[") + n + u']';
    return names.join(QStringLiteral(", "));
}

// The mob and paddock columns of the selection table that a row without a place takes -99 in.
QString UnplacedColumns(const QSet<QString> &Columns, QString &Values)
{
    // Names and values grow in step, each piece with its own leading comma, so both can be spliced
    // into an INSERT after a fixed column. A table with just MobID and PdkID gives ", MobID,
    // PdkID" and ", -99, -99"; one with none of the six gives two empty strings. Values is
    // appended to, so it must come in empty.
    QString names;
    for (const char *c : {"MobID", "PdkID", "FromMobID", "FromPdkID", "ToMobID", "ToPdkID"})
        if (Columns.contains(QString::fromLatin1(c).toLower())) {
            names += QStringLiteral(", ") + QLatin1String(c);
            Values += QStringLiteral(", -99");
        }
    return names;
}

// Inserts the animals of Source (alias a) that the table does not hold yet, with the columns of the finishing
// steps.
void InsertMissingAnimals(const QString &Source, const QString &Condition)
{
    // The table's columns depend on which statement created it, so place and OperationID columns
    // are written only where they exist. Column list and SELECT list must keep the same order and
    // number. NOT EXISTS compares with the rows already in the table, so an animal selected
    // earlier keeps its row with its job data.
    const QString table = ShowAnimalsTableName();
    const QSet<QString> columns = TableColumns(table);
    QString values;
    const QString place = UnplacedColumns(columns, values);
    const bool hasOperation = columns.contains(QStringLiteral("operationid"));
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (ClientID, AnimalID, VisualID, Sex") + place +
                  QStringLiteral(", OffFarm") + (hasOperation ? QStringLiteral(", OperationID") : QString()) +
                  QStringLiteral(") SELECT a.ClientID, a.AnimalID, a.VisualID, a.Sex") + values +
                  QStringLiteral(", a.OffFarm") + (hasOperation ? QStringLiteral(", 0") : QString()) +
                  QStringLiteral(" FROM ") + Source + QStringLiteral(" AS a WHERE a.ClientID = :ClientID AND ") +
                  Condition + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + table +
                  QStringLiteral(" AS t WHERE t.AnimalID = a.AnimalID)");
    dbUtil::ExecBoundSQL(sql, {{QStringLiteral("ClientID"), AppContext::CurrentClientID}});
}

struct TBusySection {
    // Tied to the object's lifetime so that the cursor is restored on an early return and when a
    // statement throws.
    TBusySection() { Global::BeginBusyCursor(); }
    ~TBusySection() { Global::EndBusyCursor(); }
};

} // namespace

int ShowTypeTag(TShowAnimalsType Type)
{
    // Used as a direct index without a range check, so Type must be a declared enumerator.
    return kTags[int(Type)];
}

TShowAnimalsType GetShowType(int Tag)
{
    // The upper bound is the last enumerator; one added behind saNonCurrent would not be found
    // until the bound is moved. Tag 18 gives saNonCurrent, while 15 is in no entry and gives
    // saNone.
    for (int i = 0; i <= int(saNonCurrent); ++i)
        if (kTags[i] == Tag)
            return TShowAnimalsType(i);
    return saNone;
}

QString ShowAnimalsTableName()
{
    return QStringLiteral("z%1_ShowAnimals").arg(AppContext::UserID());
}

bool StopAnimalLoad()
{
    return gStopAnimalLoad;
}

void SetStopAnimalLoad(bool Value)
{
    gStopAnimalLoad = Value;
}

void TStringListTarget::BeginUpdate()
{
    FList.BeginUpdate();
}

void TStringListTarget::EndUpdate()
{
    FList.EndUpdate();
}

void TStringListTarget::Clear()
{
    // Ownership is switched on before clearing so that the list frees the animal objects along
    // with its entries.
    FList.SetOwnsObjects(true);
    FList.Clear();
}

void TStringListTarget::Add(const QString &DisplayName, std::unique_ptr<TAnimalObj> Animal)
{
    // The released pointer has no other owner, so the list must own its objects before it takes
    // this one.
    FList.SetOwnsObjects(true);
    FList.AddObject(DisplayName, Animal.release());
}

QString QualifyConditionNames(const QString &Condition)
{
    // For example, "SA_AllAnimalsDetails.Sex = 'F' AND MobID = 3" becomes "a.Sex = 'F' AND a.MobID
    // = 3". Names already behind a qualifier pass through unchanged.
    QString text = ReplaceInCode(Condition, QStringLiteral("sa_allanimalsdetails."), QStringLiteral("a."));
    for (const char *name : {"MobID", "PdkID", "OffFarm", "Sex", "Status", "JustImported", "VIDAssigned"})
        text = QualifyWord(text, QString::fromLatin1(name));
    return text;
}

bool BuildAnimalSelectionTable(const TSelectionRequest &Request, QString *Statement)
{
    // A missing tag and an unknown tag both end as saNone, which is refused below unless an extra
    // join or condition is given. A type such as saOriginal passes that test although
    // TypeCondition has no text for it.
    const TShowAnimalsType type = Request.SenderTag ? GetShowType(*Request.SenderTag) : saNone;
    const bool extra = !Request.ExtraJoin.trimmed().isEmpty() || !Request.ExtraCondition.trimmed().isEmpty();
    if (type == saNone && !extra)
        return false;
    const int flags = Request.ShowFlags == 0 ? 3 : Request.ShowFlags;
    const bool csv = type == saCSV || type == saUnassignedVIDs;

    // The dialogs come first, so that a cancel leaves the user's selection and tag filter as they are.
    QString condition = QStringLiteral("WHERE ");
    // The trailing " AND " expects a type condition to follow. With an extra condition "x = 1",
    // saMales gives "WHERE x = 1 AND (a.Sex = 'M')", while saNone leaves "WHERE x = 1 AND ", which
    // the trimming further down reduces to "WHERE x = 1".
    if (!Request.ExtraCondition.trimmed().isEmpty())
        condition += Request.ExtraCondition + QStringLiteral(" AND ");
    if (type == saFilter) {
        QString sql;
        const auto &search = Registry::Entry<TSelectionDialogs>().Search;
        if (!search || !search(sql))
            return false;
        condition = QStringLiteral(" WHERE ") + AnimalRegister::TextAfterWhere(sql);
    } else if (type == saCSV && !Request.FilterReady) {
        const auto &select = Registry::Entry<TSelectionDialogs>().SelectTags;
        if (!select || !select(Request.TagFileOptions, Request.AddUnassignedTags, Request.TagFileRows))
            return false;
    }
    condition += TypeCondition(type);
    // The tag filter survives for a tag-file selection and the edited job's animals only.
    if (type != saCSV && type != saOriginal)
        TagFile::ClearCSVFilter();
    // Has to follow the clearing above, which applies to this type as well and would otherwise
    // undo the filter just made.
    if (type == saUnassignedVIDs)
        TagFile::FilterUnassignedVIDs();
    // Nothing was appended: the trailing " AND " of an extra condition goes, and so does a bare "WHERE ".
    condition = condition.trimmed();
    // The text was trimmed just before, so the leftover ends in " AND" without its last blank:
    // four characters.
    if (condition.endsWith(QStringLiteral(" AND"), Qt::CaseInsensitive))
        condition.chop(4);
    if (condition.compare(QStringLiteral("WHERE"), Qt::CaseInsensitive) == 0)
        condition.clear();

    // Begins after the dialogs, so the user never answers one under a busy cursor, and lasts until
    // the function is left.
    const TBusySection busy;
    // With an extra join or condition the names stay as the caller wrote them, since they may
    // belong to a joined table.
    if (!extra)
        condition = QualifyConditionNames(condition);
    // Kept for the animals without jobs: the type's own condition (every type: a selection of one sex must not take
    // in the other's animals without jobs).
    const QString kept = RemoveFirstWhere(condition).trimmed();

    // SELECT ... INTO creates the table itself, which is why the old one is dropped before the
    // statement runs.
    const QString into = Request.IntoTable ? QStringLiteral(" INTO ") + ShowAnimalsTableName() : QString();
    const QString client = QStringLiteral("a.ClientID = ") + ClientText();
    const QString tagJoin = csv ? CSVJoin() : QString();
    // -1 becomes 99999999, a sequence meant to lie above the real ones. With a date, 0 and other
    // values below 1 are treated the same way a few lines further on.
    int sequence = Request.Sequence == -1 ? 99999999 : Request.Sequence;
    QString sql;
    if (Request.Date > 0) {
        if (sequence < 1)
            sequence = 99999999;
        QString cond = ReplaceInCode(RemoveFirstWhere(condition), QStringLiteral("SA_AllAnimalsDetails."),
                                     QStringLiteral("a.")).trimmed();
        if (extra) {
            // The inner join and LatestMovementCondition together keep just animals that have a
            // movement before the date and sequence. The aliases a and c are both open to the
            // caller's extra join.
            sql = QStringLiteral("SELECT c.ToMobID, c.ToPdkID, c.FromMobID, c.FromPdkID, a.*") + into +
                  QStringLiteral(" FROM (SA_AllAnimalsDetails AS a INNER JOIN SA_StkdPdks AS c ON c.AnimalID = "
                                 "a.AnimalID) ") +
                  Request.ExtraJoin + tagJoin + QStringLiteral(" WHERE ") +
                  (cond.isEmpty() ? QString() : u'(' + cond + QStringLiteral(") AND ")) +
                  LatestMovementCondition(sequence, Request.Date, 0);
        } else {
            // A missing movement shows as -99, the same mark for "no place" that the unassigned
            // condition and the inserted rows use.
            const auto orNeg = [](const QString &Column) {
                return QStringLiteral("IIF(c.%1 IS NULL, -99, c.%1) AS %1").arg(Column);
            };
            const QString animalColumns =
                Request.ExplicitColumns
                    ? QStringLiteral("a.ClientID, a.AnimalID, a.VisualID, a.ElectronicID, a.OtherID, a.NLISID, a.Sex, "
                                     "a.SireAID, a.SireVID, a.DamAID, a.DamVID, a.Gestation")
                    : ViewColumnsBut({"ToMobID", "ToPdkID", "FromMobID", "FromPdkID", "FromMobCode", "FromQMZDesc",
                                      "FromCatID", "FromSubCatID", "FromPdk", "ToMobCode", "ToQMZDesc", "ToCatID",
                                      "ToSubCatID", "ToPdk", "AdjustType", "Price", "SAID", "JobNo", "OperationID",
                                      "Weight"});
            // The left joins keep an animal that lacks a job, movement, mob, paddock or weight
            // record. The movement is joined through the job, so the From and To columns describe
            // the move made by the job in the same row. AdjustType comes from the comment of
            // operation 1154 when that is a number: "12" gives 12, other text gives 0. OffFarm is
            // named separately for the explicit list because the later inserts write it; the
            // view's own columns already bring it.
            sql = QStringLiteral("SELECT ") + orNeg(QStringLiteral("ToMobID")) + QStringLiteral(", ") +
                  orNeg(QStringLiteral("ToPdkID")) + QStringLiteral(", ") + orNeg(QStringLiteral("FromMobID")) +
                  QStringLiteral(", ") + orNeg(QStringLiteral("FromPdkID")) +
                  (Request.ExplicitColumns ? QStringLiteral(", a.OffFarm") : QString()) +
                  QStringLiteral(
                      ", FM.MobCode AS FromMobCode, FM.QMZDescription AS FromQMZDesc, "
                      "FM.CatID AS FromCatID, FM.SubCatID AS FromSubCatID, FP.Pdk AS FromPdk, TM.MobCode AS ToMobCode, "
                      "TM.QMZDescription AS ToQMZDesc, TM.CatID AS ToCatID, TM.SubCatID AS ToSubCatID, TP.Pdk AS "
                      "ToPdk, IIF(j.OperationID = 1154 AND IsNumeric(j.Comment), CInt(j.Comment), 0) AS AdjustType, "
                      "IIF(j.OperationID = 1160, j.SalePrice, j.PurchasePrice) AS Price, j.SAID, j.JobNo, "
                      "IIF(j.OperationID IS NULL, 0, j.OperationID) AS OperationID, wr.Weight, ") +
                  animalColumns + into +
                  QStringLiteral(
                      " FROM (((((((SA_AllAnimalsDetails AS a LEFT JOIN SA_Jobs AS j ON j.AnimalID = a.AnimalID) "
                      "LEFT JOIN SA_StkdPdks AS c ON (c.JobNo = j.JobNo AND c.AnimalID = a.AnimalID)) LEFT JOIN "
                      "LS_MobsList AS FM ON (c.FromMobID = FM.MobID AND c.ClientID = FM.ClientID)) LEFT JOIN "
                      "LS_MobsList AS TM ON (c.ToMobID = TM.MobID AND c.ClientID = TM.ClientID)) LEFT JOIN "
                      "LSPaddockList AS FP ON (c.FromPdkID = FP.PdkID AND c.ClientID = FP.ClientID)) LEFT JOIN "
                      "LSPaddockList AS TP ON (c.ToPdkID = TP.PdkID AND c.ClientID = TP.ClientID)) LEFT JOIN "
                      "SA_WeightRecs AS wr ON (wr.JobNo = j.JobNo AND wr.AnimalID = a.AnimalID))") +
                  tagJoin + QStringLiteral(" WHERE ") + client +
                  (cond.isEmpty() ? QString() : QStringLiteral(" AND (") + cond + u')');
            // With job 57, saMales takes rows of job 57 or the latest earlier movement; saOriginal
            // takes job 57 alone; saCSV takes one latest movement, with job 57's rows counted
            // among the candidates. Without a job, saOriginal gets no restriction here. Whenever
            // this test holds at least one part is added, so the brackets are never empty.
            if (Request.JobNo != 0 || type != saOriginal) {
                QStringList parts;
                if (Request.JobNo != 0 && type != saCSV)
                    parts << QStringLiteral("(j.JobNo = %1)").arg(Request.JobNo);
                if (type != saOriginal)
                    parts << LatestMovementCondition(sequence, Request.Date, type == saCSV ? Request.JobNo : 0);
                sql += QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + u')';
            }
        }
    } else {
        QString cond = RemoveFirstWhere(
                           ReplaceInCode(condition, QStringLiteral("SA_AllAnimalsDetails."), QStringLiteral("a.")))
                           .trimmed();
        if (extra) {
            sql = QStringLiteral("SELECT *") + into + QStringLiteral(" FROM SA_AllAnimalsDetails AS a ") +
                  Request.ExtraJoin + QStringLiteral(" WHERE ") + client;
        } else {
            cond = QualifyWord(cond, QStringLiteral("vidyear"));
            // Only the animal's own columns are returned, but v, m and p are joined so that a
            // search condition can name them. Left joins keep animals that have no tag, mob or
            // paddock entry.
            sql = QStringLiteral("SELECT a.*") + into +
                  QStringLiteral(" FROM (((SA_AllAnimalsDetails AS a LEFT JOIN SA_VIDList AS v ON (v.AssignedTo = "
                                 "a.AnimalID AND v.ClientID = a.ClientID)) LEFT JOIN LS_MobsList AS m ON (m.MobID = "
                                 "a.MobID AND m.ClientID = a.ClientID)) LEFT JOIN LSPaddockList AS p ON (p.PdkID = "
                                 "a.PdkID AND p.ClientID = a.ClientID))") +
                  tagJoin + QStringLiteral(" WHERE ") + client;
        }
        if (!cond.isEmpty())
            sql += QStringLiteral(" AND ") + cond;
    }
    if (!Request.IntoTable)
        sql += QStringLiteral(" ORDER BY a.VisualID");
    sql.replace(u'\t', u' ');
    // Set before anything runs, so the caller has the statement even if executing it throws. The
    // finishing steps are not part of it.
    if (Statement)
        *Statement = sql;

    if (Request.IntoTable) {
        // The error is ignored because a user without an earlier selection has no table to drop.
        dbUtil::ExecSQLNoError(QStringLiteral("DROP TABLE ") + ShowAnimalsTableName());
        dbUtil::ExecSQL(sql);
        // Runs before the inserting steps: it looks up a position for rows at -99, and the rows
        // added afterwards are meant to keep their -99.
        if (Request.Date > 0)
            CompleteSelectionAtDate(Request.JobNo, sequence, Request.Date);
        if (Request.AddUnassignedTags)
            AddUnassignedTagsToSelection();
        if (flags & sfOffFarm)
            AddOffFarmAnimalsToSelection();
        // Skipped for tag filter types because their condition names IARCSVFilter, which the
        // insert does not join, and for saAssigned because animals without jobs are added as
        // unplaced. With ShowFlags 0 the step does run, since the flags then count as 3.
        if ((flags & sfUnassigned) && type != saAssigned && !csv)
            AddAnimalsWithoutJobsToSelection(kept);
    } else if (Request.Target) {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, {});
        // Without a table and without a target no query is opened, yet the result is still true
        // and Statement is filled.
        FillAnimalListFromQuery(*q, *Request.Target, flags, Request.Date, Request.Progress);
    }
    return true;
}

void FillAnimalListFromQuery(TDataSet &Query, TAnimalListTarget &Target, int ShowFlags, TDateTime Date,
                             TProgress *Progress)
{
    if (Progress)
        Progress->setMaximum(Query.RecordCount());
    Target.BeginUpdate();
    // Ends the update from a destructor, so the target is not left suspended when reading a row
    // throws.
    struct TEnd {
        TAnimalListTarget &Target;
        ~TEnd() { Target.EndUpdate(); }
    } end{Target};
    Target.Clear();
    // Only the two lowest flags matter: 2 and 6 leave out placed animals, while 0, 1 and 3 list
    // everything. Flag 0 thus needs no conversion when this is called directly.
    const bool unplacedOnly = (ShowFlags & (sfAssigned | sfUnassigned)) == sfUnassigned;
    // The movement columns are looked up only for a dated load. Unless all four are found, each
    // animal keeps the place that LoadFromDataset gave it.
    TField *toMob = Date > 0 ? Query.FindField(QStringLiteral("ToMobID")) : nullptr;
    TField *toPdk = Date > 0 ? Query.FindField(QStringLiteral("ToPdkID")) : nullptr;
    TField *fromMob = Date > 0 ? Query.FindField(QStringLiteral("FromMobID")) : nullptr;
    TField *fromPdk = Date > 0 ? Query.FindField(QStringLiteral("FromPdkID")) : nullptr;
    TField *operation = Date > 0 ? Query.FindField(QStringLiteral("OperationID")) : nullptr;
    for (Query.First(); !Query.Eof() && !gStopAnimalLoad; Query.Next()) {
        // Lets the user interface react during a long load, for instance to a stop button, so the
        // flag is tested again straight afterwards. Other handlers can run here too; the query and
        // the target must outlive them.
        QCoreApplication::processEvents();
        if (gStopAnimalLoad)
            break;
        auto animal = std::make_unique<TAnimalObj>();
        animal->LoadFromDataset(&Query);
        if (toMob && toPdk && fromMob && fromPdk) {
            const int op = operation ? operation->AsInteger() : 0;
            // One zero in the destination is enough to take both values from the source: To 7, 0
            // and From 5, 12 places the animal at 5, 12. Operations for which KeepsZeroDestination
            // is true keep the zero. A destination of -99 is not zero and stays.
            const bool source =
                (toMob->AsInteger() == 0 || toPdk->AsInteger() == 0) && !Whereabouts::KeepsZeroDestination(op);
            animal->MobID = source ? fromMob->AsInteger() : toMob->AsInteger();
            animal->PdkID = source ? fromPdk->AsInteger() : toPdk->AsInteger();
        }
        // Placed: a mob or paddock above 0, or the yards. An unassigned animal of 0, 0 stays listed.
        const bool placed = animal->MobID > 0 || animal->PdkID > 0 || animal->PdkID == -1;
        if (!(unplacedOnly && placed)) {
            // Fetched before the call, because the order in which arguments are evaluated is not
            // fixed and the pointer might already have been moved away.
            const QString name = animal->GetDisplayName();
            Target.Add(name, std::move(animal));
        }
        // Counts animals that were left out too, since the maximum is the number of rows in the
        // query.
        if (Progress)
            Progress->step();
    }
}

void AddUnassignedTagsToSelection()
{
    const QString table = ShowAnimalsTableName();
    const QSet<QString> columns = TableColumns(table);
    QString values;
    const QString place = UnplacedColumns(columns, values);
    const bool hasOperation = columns.contains(QStringLiteral("operationid"));
    // Every such row carries AnimalID -1, so a check by AnimalID could not tell the tags apart and
    // none is made; a second call on the same table would add them again. The tag or electronic
    // number goes into VisualID. The user's tag filter must still be filled at this point.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (ClientID, AnimalID, VisualID") +
                             place + QStringLiteral(", OffFarm") +
                             (hasOperation ? QStringLiteral(", OperationID") : QString()) +
                             QStringLiteral(") SELECT f.ClientID, -1, f.VIDorEID") + values + QStringLiteral(", 0") +
                             (hasOperation ? QStringLiteral(", 0") : QString()) +
                             QStringLiteral(" FROM SA_AllAnimalsCSVFilter AS f WHERE f.UserID = :UserID AND "
                                            "f.AnimalID = -1"),
                         {{QStringLiteral("UserID"), AppContext::UserID()}});
}

void AddOffFarmAnimalsToSelection()
{
    // A NULL OffFarm does not satisfy "<> 0", so those animals are left to
    // AddAnimalsWithoutJobsToSelection, which accepts NULL as on the farm.
    InsertMissingAnimals(QStringLiteral("SA_AllAnimals"), QStringLiteral("(a.OffFarm <> 0)"));
}

void AddAnimalsWithoutJobsToSelection(const QString &Condition)
{
    // The condition goes inside a larger WHERE, so the keyword must vanish, and it is bracketed so
    // that an OR in it cannot widen the on-farm test. Its names must fit SA_AnimalsWithoutJobs
    // under the alias a. An empty condition leaves just the on-farm test.
    const QString rest = RemoveEveryWhere(Condition).trimmed();
    InsertMissingAnimals(QStringLiteral("SA_AnimalsWithoutJobs"),
                         QStringLiteral("((a.OffFarm = 0) OR (a.OffFarm IS NULL))") +
                             (rest.isEmpty() ? QString() : QStringLiteral(" AND (") + rest + u')'));
}

void CompleteSelectionAtDate(int JobNo, int Sequence, TDateTime Date)
{
    // Without an edited job there are no competing rows to remove. The NULL replacement at the end
    // is skipped as well.
    if (JobNo == 0)
        return;
    const QString table = ShowAnimalsTableName();
    // Of an animal listed by this job and by another, the other job's rows go.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ") + table +
                             QStringLiteral(" WHERE (JobNo IS NULL OR JobNo <> :JobNo) AND VisualID IN (SELECT "
                                            "t.VisualID FROM ") +
                             table + QStringLiteral(" AS t WHERE t.JobNo = :JobNo2)"),
                         {{QStringLiteral("JobNo"), JobNo}, {QStringLiteral("JobNo2"), JobNo}});
    // The IDs are gathered first and the query closed at the end of the block, so the table is not
    // being read while the updates change it.
    QList<int> animals;
    {
        // Looks only for animals still without a destination that have at least one movement row,
        // as the others offer nothing to derive a position from. AnimalID > 0 leaves out tag rows,
        // which carry -1.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT DISTINCT t.AnimalID FROM ") + table +
                QStringLiteral(" AS t WHERE (t.ToMobID IS NULL OR t.ToMobID = -99) AND t.AnimalID > 0 AND EXISTS "
                               "(SELECT 1 FROM SA_StkdPdks AS k WHERE k.AnimalID = t.AnimalID)"),
            {});
        for (q->First(); !q->Eof(); q->Next())
            animals << q->Field(0)->AsInteger();
    }
    for (int id : animals) {
        Whereabouts::TAnimalPositionDetails d;
        Whereabouts::GetAnimalPositionDetails(id, Sequence, Date, d);
        // An empty text is stored as NULL, through a QVariant without a value, rather than as an
        // empty string.
        const auto textOrNull = [](const QString &Text) { return Text.isEmpty() ? QVariant() : QVariant(Text); };
        // Matches on AnimalID, so all remaining rows of the animal receive the same position.
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE ") + table +
                QStringLiteral(" SET ToMobID = :ToMobID, ToPdkID = :ToPdkID, ToCatID = :ToCatID, ToMobCode = "
                               ":ToMobCode, ToQMZDesc = :ToQMZDesc, ToSubCatID = :ToSubCatID, ToPdk = :ToPdk, "
                               "FromMobID = :FromMobID, FromPdkID = :FromPdkID, FromCatID = :FromCatID, FromMobCode = "
                               ":FromMobCode, FromQMZDesc = :FromQMZDesc, FromSubCatID = :FromSubCatID, FromPdk = "
                               ":FromPdk WHERE AnimalID = :AnimalID"),
            {{QStringLiteral("ToMobID"), d.ToMobID},
             {QStringLiteral("ToPdkID"), d.ToPdkID},
             {QStringLiteral("ToCatID"), d.ToCatID},
             {QStringLiteral("ToMobCode"), textOrNull(d.ToMobCode)},
             {QStringLiteral("ToQMZDesc"), textOrNull(d.ToQMZDesc)},
             {QStringLiteral("ToSubCatID"), textOrNull(d.ToSubCatID)},
             {QStringLiteral("ToPdk"), textOrNull(d.ToPdk)},
             {QStringLiteral("FromMobID"), d.FromMobID},
             {QStringLiteral("FromPdkID"), d.FromPdkID},
             {QStringLiteral("FromCatID"), d.FromCatID},
             {QStringLiteral("FromMobCode"), textOrNull(d.FromMobCode)},
             {QStringLiteral("FromQMZDesc"), textOrNull(d.FromQMZDesc)},
             {QStringLiteral("FromSubCatID"), textOrNull(d.FromSubCatID)},
             {QStringLiteral("FromPdk"), textOrNull(d.FromPdk)},
             {QStringLiteral("AnimalID"), id}});
    }
    // Comes last, so whatever the lookups left as NULL ends as -99 and readers of the table have
    // one mark for "no place".
    for (const char *column : {"FromMobID", "FromPdkID", "ToMobID", "ToPdkID"})
        dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET %2 = -99 WHERE %2 IS NULL").arg(table, QLatin1String(column)));
}

} // namespace AnimalSelection
