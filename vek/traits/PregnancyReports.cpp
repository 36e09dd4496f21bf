/*
 * Builds the SQL of the pregnancy listings and translates stored birth groups and season years.
 * Apart from FindDamMating, which runs its query, the query functions only return text, and the
 * caller binds the parameters left in it. Birth groups are recognised twice, by GroupMatch inside
 * the SQL and by BirthGroupLetter on a value already read, so a new stored form has to go into
 * both. SeasonListSQL and SeasonPeriod likewise share one split of the year.
 */
#include "vek/traits/PregnancyReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace PregnancyReports {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The inner joins drop a test whose job or animal is missing; the left joins keep one without a
// season, mob or category, with nulls there. Access SQL needs the nested parentheses to chain
// several joins. The trailing space lets the WHERE follow directly.
const char *const kJoins =
    "FROM ((((SA_PregTests INNER JOIN LS_MobRecs ON SA_PregTests.JobNo = LS_MobRecs.JobNo AND SA_PregTests.ClientID = "
    "LS_MobRecs.ClientID) LEFT JOIN LS_MatingSeasons ON LS_MobRecs.MatingID = LS_MatingSeasons.MatingID) INNER JOIN "
    "SA_AllAnimals ON SA_PregTests.AnimalID = SA_AllAnimals.AnimalID  AND SA_PregTests.ClientID = SA_AllAnimals.ClientID) "
    "LEFT JOIN LS_MobsList ON (LS_MobRecs.MobID = LS_MobsList.MobID) AND (LS_MobRecs.ClientID = LS_MobsList.ClientID)) "
    "LEFT JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID ";

// The stored forms of a group letter.
QString GroupMatch(QChar Letter)
{
    // The position in "EML" plus one is the stored number, so M gives 2 and matches 2 or 'M'. The
    // callers pass only these three letters.
    const int number = int(QStringLiteral("EML").indexOf(Letter)) + 1;
    return S("(SA_PregTests.PredictedBirthGroup = %1 OR SA_PregTests.PredictedBirthGroup = '%2')")
        .arg(number)
        .arg(Letter);
}

} // namespace

QString PregnantAnimalsSQL(int ClientID)
{
    return S("SELECT DISTINCT LS_MobRecs.ClientID, LS_MobRecs.TheDate, SA_PregTests.Embryo, SA_PregTests.Pregnant, "
             "SA_PregTests.AnimalID, SA_AllAnimals.VisualID, SA_PregTests.JobNo, LS_MobRecs.MatingGroup, "
             "LS_MatingSeasons.MatingSeason, SA_PregTests.PredictedBirthGroup AS [PBG], SA_PregTests.PredictedBirthDate ") +
           S(kJoins) +
           S("WHERE  (SA_PregTests.Pregnant <> 0) and (LS_MobRecs.ClientID = %1)  AND (LS_MobRecs.TheDate <= :ADate) "
             "ORDER BY LS_MobRecs.TheDate DESC")
               .arg(ClientID);
}

QString PregnancyTestResultsSQL()
{
    // No client is filtered and negative tests are listed too; the joins on ClientID keep equal
    // job numbers of different clients apart.
    return QStringList{
        S("SELECT DISTINCT LS_MobRecs.ClientID, LS_MobRecs.TheDate, LS_MobsList.MobCode, SA_PregTests.Embryo, "
          "SA_PregTests.Pregnant, SA_PregTests.AnimalID, SA_AllAnimals.VisualID, SA_PregTests.JobNo, "
          "LS_MobRecs.MatingGroup, LS_MatingSeasons.MatingSeason, LS_MatingSeasons.MatingID, "
          "SA_PregTests.PredictedBirthGroup AS PBG"),
        S("FROM (((SA_PregTests INNER JOIN LS_MobRecs ON (SA_PregTests.JobNo = LS_MobRecs.JobNo) AND "
          "(SA_PregTests.ClientID = LS_MobRecs.ClientID)) LEFT JOIN LS_MatingSeasons ON LS_MobRecs.MatingID = "
          "LS_MatingSeasons.MatingID) INNER JOIN SA_AllAnimals ON (SA_PregTests.AnimalID = SA_AllAnimals.AnimalID) AND "
          "(SA_PregTests.ClientID = SA_AllAnimals.ClientID)) LEFT JOIN LS_MobsList ON (LS_MobRecs.MobID = "
          "LS_MobsList.MobID) AND (LS_MobRecs.ClientID = LS_MobsList.ClientID)"),
        S("WHERE LS_MobRecs.TheDate BETWEEN :AStart AND :AEnd"), S("ORDER BY LS_MobRecs.TheDate DESC")}
        .join(QLatin1Char('\n'));
}

TDamMating FindDamMating(int ClientID, int MatingID, int AnimalID)
{
    TDamMating m;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        S("Select TheDate, SireVID, MatingType from sa_DamMatings Where ClientID = :C and MatingID = :M and AnimalID = :A"),
        {{S("C"), ClientID}, {S("M"), MatingID}, {S("A"), AnimalID}});
    if (q->Eof())
        return m;
    m.Found = true;
    m.TheDate = q->FieldByName(S("TheDate"))->AsString();
    m.SireVID = q->FieldByName(S("SireVID"))->AsString();
    m.MatingType = q->FieldByName(S("MatingType"))->AsString();
    return m;
}

QString SeasonListSQL()
{
    // March 2005 gives 2005 and August 2005 gives 2006. The month test must agree with
    // SeasonPeriod.
    return S("SELECT DISTINCT IIf(Month(TheDate)<7,Year(TheDate),Year(TheDate)+1) AS Year FROM LS_MobRecs WHERE "
             "(ActivityID = -2) ORDER BY IIf(Month(TheDate)<7,Year(TheDate),Year(TheDate)+1) DESC ");
}

void SeasonPeriod(int Year, TDateTime &From, TDateTime &To)
{
    From = SysUtils::EncodeDate(Year - 1, 7, 1);
    To = SysUtils::EncodeDate(Year, 6, 30);
}

QString BirthGroupLetter(const QVariant &Stored)
{
    const QString text = Stored.isNull() ? QString() : Stored.toString().trimmed();
    bool number = false;
    const int n = text.toInt(&number);
    // A number outside 1 to 3 names no group: 2 gives "M", 0 or 4 an empty text.
    if (number)
        return n >= 1 && n <= 3 ? QStringLiteral("EML").mid(n - 1, 1) : QString();
    // Only the first letter counts, so "late" gives "L". The size test is needed because
    // contains() answers true for an empty text.
    const QString letter = text.left(1).toUpper();
    return letter.size() == 1 && QStringLiteral("EML").contains(letter) ? letter : QString();
}

QString BirthGroupName(const QVariant &Stored)
{
    const QString letter = BirthGroupLetter(Stored);
    return letter == QLatin1String("E")   ? S("Early")
           : letter == QLatin1String("M") ? S("Middle")
           : letter == QLatin1String("L") ? S("Late")
                                          : S("Unspecified");
}

QString BirthGroupSQL(const QStringList &QuotedGroups, TDateTime From, TDateTime To, int ClientID)
{
    QStringList wanted;
    // A null group needs its own IS NULL test below: comparing null yields null, and NOT leaves it
    // null, so the row would be lost.
    bool unspecified = false;
    for (QString g : QuotedGroups) {
        g.remove(QLatin1Char('\''));
        const QChar letter = g.isEmpty() ? QChar() : g.at(0).toUpper();
        if (letter == QLatin1Char('U'))
            unspecified = true;
        else if (QStringLiteral("EML").contains(letter))
            wanted << GroupMatch(letter);
    }
    // Whatever prints as "Unspecified": no group, an empty one, or a value that names no group.
    if (unspecified)
        wanted << S("(SA_PregTests.PredictedBirthGroup IS NULL OR NOT (") + GroupMatch(QLatin1Char('E')) + S(" OR ") +
                      GroupMatch(QLatin1Char('M')) + S(" OR ") + GroupMatch(QLatin1Char('L')) + S("))");
    // Without a recognised group the condition must still be valid SQL; this one matches no row.
    if (wanted.isEmpty())
        wanted << S("(1 = 0)");
    // A null group makes each IIf condition null, which counts as false, so it ends at 4 with the
    // other unspecified ones.
    const QString order = S("IIf(") + GroupMatch(QLatin1Char('E')) + S(", 1, IIf(") + GroupMatch(QLatin1Char('M')) +
                          S(", 2, IIf(") + GroupMatch(QLatin1Char('L')) + S(", 3, 4)))");
    // The parentheses around %3 keep its ORs from escaping the date and client conditions. The arg
    // calls fill the lowest free marker, so ClientID must come before the order text.
    return S("SELECT DISTINCT LS_MobRecs.ClientID, LS_MobsList.MobCode, SA_PregTests.TheDate, SA_PregTests.Embryo, "
             "SA_PregTests.Pregnant, SA_PregTests.AnimalID, SA_AllAnimals.VisualID, SA_PregTests.JobNo, "
             "LS_MatingSeasons.MatingSeason, SA_PregTests.PredictedBirthGroup, SA_PregTests.PredictedBirthDate , ") +
           order + S(" AS EXPR1 ") + S(kJoins) +
           S("WHERE (SA_PregTests.TheDate Between %1 And %2) AND (%3) AND  LS_MobRecs.ClientID = %4 ORDER BY %5, "
             "SA_AllAnimals.VisualID, SA_PregTests.TheDate")
               .arg(dbUtil::DateToSQL(From), dbUtil::DateToSQL(To), wanted.join(S(" OR ")))
               .arg(ClientID)
               .arg(order);
}

QSet<QString> IDSet(const QStringList &AnimalIDs)
{
    // Trimming lets the " 15" of "12, 15" match a plain "15".
    QSet<QString> ids;
    for (const QString &id : AnimalIDs)
        ids.insert(id.trimmed());
    return ids;
}

} // namespace PregnancyReports
