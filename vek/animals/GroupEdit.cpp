/*
 * Turns the register's column records into the animal details that can be edited for a group, and
 * tells for a detail's name its kind of value, its length limit, its column and what a typed text
 * becomes. LoadColumnRecords supplies the records for BuildDetailList, whose names are trimmed and
 * upper-case. DetailKind, ValueLimit, DetailColumn and ColumnValue look names up letter for
 * letter, so a name in another case finds no kind, limit or column.
 */
#include "vek/animals/GroupEdit.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"

#include <QLocale>
#include <QSet>

namespace GroupEdit {

namespace {

// Names are compared after BuildDetailList has taken off "LT_" and upper-cased them, so an entry
// here must be in capitals without the prefix or it never matches. FATECODE is held back while
// FATENAME stays available.
const QSet<QString> &NeverOffered()
{
    static const QSet<QString> names = {
        "PDK", "MOBCODE", "AGE", "AGEDAYS", "ELECTRONICID", "BULLTATTOO", "ANIMALID", "SAFEDATE", "SILFATECODE",
        "STATUS", "STATUSDATE", "FATECODE", "FATEDATE", "FLAGGEDCOMMENT", "PREGNANCYSTATUS", "BULLSOCIETYID",
        "CALFNAME", "DEERSELECTFATECODE", "BREEDPLANFATECODE", "MISSINGIMPORTDATA", "MATINGTYPE", "CURRENTSTATION",
        "BIRTHSTATION", "CURRENTPERFORMANCEGROUP", "CURRENTFARM"};
    return names;
}

} // namespace

QList<TDetail> BuildDetailList(const QList<TColumnRecord> &Records, bool CountryOne)
{
    QList<TDetail> collected;
    for (const TColumnRecord &r : Records) {
        if (r.Shown != QStringLiteral("True"))
            continue;
        QString name = r.Domain;
        if (name.startsWith(QStringLiteral("LT_"), Qt::CaseInsensitive))
            name = name.mid(3);
        name = name.trimmed().toUpper();
        if (NeverOffered().contains(name))
            continue;
        // Drops every name with DAM in it but the dam's Visual ID: "LT_DamBreed" becomes DAMBREED
        // and goes, DAMVID stays. The letters count at any position, so a new detail that merely
        // contains them vanishes too.
        if (name.contains(QStringLiteral("DAM")) && name != QStringLiteral("DAMVID"))
            continue;
        if (name.contains(QStringLiteral("SIRE")) && name != QStringLiteral("SIREVID"))
            continue;
        collected.append({name, r.Caption});
    }
    collected.append({QStringLiteral("DRAFT"), QStringLiteral("Draft")});
    collected.append({QStringLiteral("SET"), QStringLiteral("Set")});
    QList<TDetail> offered;
    for (const TDetail &d : collected) {
        if (d.Name == QStringLiteral("VIDYEAR") || d.Name == QStringLiteral("VIDTAG") ||
            d.Name == QStringLiteral("VIDNUMBER"))
            continue;
        if (!CountryOne && (d.Name == QStringLiteral("BIRTHSILFLOCKID") || d.Name == QStringLiteral("CURRENTSILFLOCKID")))
            continue;
        offered.append(d);
    }
    return offered;
}

QList<TColumnRecord> LoadColumnRecords()
{
    QList<TColumnRecord> records;
    const std::unique_ptr<TovQuery> q = MultiClient::OpenClientsQuery(
        QStringLiteral("SELECT Domain, Value1, Value2, Value3 FROM Config WHERE (Domain LIKE %1) ORDER BY DOMAIN")
            .arg(dbUtil::Quote(QStringLiteral("LT_*"))),
        false);
    // The fields are read by position: 0 is Domain, 1 the caption and 2 the shown flag, so the
    // column order in the SELECT matters.
    for (q->First(); !q->Eof(); q->Next())
        records.append({q->Field(0)->AsString(), q->Field(1)->AsString(), q->Field(2)->AsString()});
    return records;
}

TDetailKind DetailKind(const QString &Name)
{
    // A name found in none of these tests ends as dkNone, for which ColumnValue gives no value, so
    // a new plain detail needs an entry here first.
    static const QSet<QString> text = {"NICKNAME", "TATTOO", "OTHERID", "FLOCKCODE", "LICID", "EYEPIGMENT1",
                                       "EYEPIGMENT2", "BIRTHFARM", "BREDBY", "SOCIETYNAME", "BREEDSOCIETYID",
                                       "REGISTRATIONSTATUS", "CALVINGEASESCORE", "BREEDCODE", "MATCHSTATUS",
                                       "BREEDERCODE", "HERDCODE", "COMMENTS", "SHORTCOMMENT", "DRAFT"};
    if (text.contains(Name))
        return dkText;
    if (Name == QStringLiteral("YEAROFBIRTH") || Name == QStringLiteral("SET") ||
        Name == QStringLiteral("CURRENTSILFLOCKID"))
        return dkWholeNumber;
    if (Name == QStringLiteral("BIRTHSILFLOCKID") || Name == QStringLiteral("SILFLOCKID"))
        return dkSILNumber;
    if (Name == QStringLiteral("BIRTHRANK") || Name == QStringLiteral("WEANRANK"))
        return dkRank;
    static const QHash<QString, TDetailKind> others = {
        {"PARENTALPROBABILITY", dkProbability}, {"BIRTHDATE", dkDate},    {"INTRODUCTIONDATE", dkDate},
        {"SIREVID", dkParent},                  {"DAMVID", dkParent},     {"OFFFARM", dkOffFarm},
        {"SEX", dkSex},                         {"INTRODUCTIONCODE", dkIntroductionCode},
        {"REARTYPE", dkRearType},               {"BORNBY", dkBornBy},     {"BREEDNAME", dkBreed},
        {"BLUP", dkBLUP},                       {"FLAGGED", dkFlagged},   {"FATENAME", dkFate}};
    return others.value(Name, dkNone);
}

int ValueLimit(const QString &Name, int VIDTagDigits)
{
    if (Name == QStringLiteral("BREDBY") || Name == QStringLiteral("BREEDERCODE"))
        return VIDTagDigits;
    static const QHash<QString, int> limits = {
        {"EYEPIGMENT1", 2},   {"EYEPIGMENT2", 2},  {"BIRTHSILFLOCKID", 4}, {"SILFLOCKID", 4},   {"FLOCKCODE", 10},
        {"BIRTHRANK", 1},     {"WEANRANK", 1},     {"SET", 1},             {"CALVINGEASESCORE", 1},
        {"MATCHSTATUS", 1},   {"LICID", 20},       {"SOCIETYNAME", 20},    {"HERDCODE", 20},  {"SHORTCOMMENT", 20},
        {"TATTOO", 20},       {"YEAROFBIRTH", 4},  {"BREEDSOCIETYID", 21}, {"BREEDCODE", 8},  {"NICKNAME", 66}};
    // COMMENTS and OTHERID, for example, are not in the table and give 0, which a caller must read
    // as no limit and not as a length.
    return limits.value(Name, 0);
}

QString DetailColumn(const QString &Name)
{
    // Some columns hold something other than what the detail shows: SIREVID goes to SireAID and
    // BREEDNAME to BreedID, so the typed text cannot be written there as it is. SET stands in
    // brackets because it is an SQL keyword. FATENAME has a kind but no column here.
    static const QHash<QString, QString> columns = {
        {"NICKNAME", "NickName"},
        {"TATTOO", "Tattoo"},
        {"OTHERID", "OtherID"},
        {"FLOCKCODE", "FlockCode"},
        {"YEAROFBIRTH", "YearOfBirth"},
        {"SET", "[SET]"},
        {"LICID", "LICID"},
        {"EYEPIGMENT1", "EyePigment1"},
        {"EYEPIGMENT2", "EyePigment2"},
        {"BIRTHFARM", "birthfarm"},
        {"BREDBY", "BredBy"},
        {"SOCIETYNAME", "SocietyName"},
        {"BREEDSOCIETYID", "BreedSocietyID"},
        {"REGISTRATIONSTATUS", "RegistrationStatus"},
        {"CALVINGEASESCORE", "CalvingEaseScore"},
        {"BREEDCODE", "BreedCode"},
        {"MATCHSTATUS", "MatchStatus"},
        {"BREEDERCODE", "BreederCode"},
        {"HERDCODE", "HerdCode"},
        {"COMMENTS", "Comments"},
        {"SHORTCOMMENT", "ShortComment"},
        {"DRAFT", "Draft"},
        {"CURRENTSILFLOCKID", "CurrentSILFlockID"},
        {"BIRTHSILFLOCKID", "BirthSILFlockID"},
        {"BIRTHRANK", "BirthRank"},
        {"WEANRANK", "WeanRank"},
        {"PARENTALPROBABILITY", "ParentalProbability"},
        {"BIRTHDATE", "BirthDate"},
        {"INTRODUCTIONDATE", "IntroductionDate"},
        {"SIREVID", "SireAID"},
        {"DAMVID", "DamAID"},
        {"OFFFARM", "OffFarm"},
        {"SEX", "Sex"},
        {"INTRODUCTIONCODE", "IntroductionCode"},
        {"REARTYPE", "RearType"},
        {"BORNBY", "BornBy"},
        {"BREEDNAME", "BreedID"},
        {"BLUP", "BLUP"},
        {"FLAGGED", "Flagged"}};
    return columns.value(Name);
}

QVariant ProbabilityValue(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    // The form with a decimal point is tried first, the locale's only when that fails. "0,75"
    // fails here and gives 0.75 under a locale with a decimal comma, while "1.234" is 1.234 under
    // every locale.
    double v = t.toDouble(&ok);
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    return ok ? QVariant(v) : QVariant(-1.0);
}

bool ColumnValue(const QString &Name, const QString &Text, QVariant &Value)
{
    const QString t = Text.trimmed();
    switch (DetailKind(Name)) {
    case dkText:
        // Text goes in untrimmed, and its length is not checked against ValueLimit.
        Value = Text;
        return true;
    case dkWholeNumber: {
        if (t.isEmpty()) {
            Value = QVariant();
            return true;
        }
        bool ok = false;
        // For text that is no number toInt gives 0, so Value holds 0 although False is returned;
        // callers must test the result before they use Value.
        const int n = t.toInt(&ok);
        Value = n;
        return ok;
    }
    case dkSILNumber: {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (t.isEmpty())
            Value = QVariant();
        else
            Value = n;
        return t.isEmpty() || ok;
    }
    case dkRank: {
        bool ok = false;
        const int n = t.toInt(&ok);
        // An empty or unreadable rank is still written, as -1, which RankConflict counts as
        // unknown when it is the stored rank.
        Value = ok ? n : -1;
        return true;
    }
    case dkProbability:
        Value = ProbabilityValue(Text);
        return true;
    default:
        return false;
    }
}

QString RankConflict(const QString &VisualID, bool BirthRank, int Value, int BirthRankNow, int WeanRankNow)
{
    // Equal ranks pass. Birth rank 1 against a wean rank of 2 is refused, and so is the -1 of a
    // cleared birth rank, since -1 is below 2; with a wean rank of 0 nothing is compared.
    if (BirthRank && WeanRankNow > 0 && Value < WeanRankNow)
        return QStringLiteral("%1: Birth Rank [%2] must be greater than or equal to Wean Rank [%3]")
            .arg(VisualID)
            .arg(Value)
            .arg(WeanRankNow);
    if (!BirthRank && BirthRankNow > 0 && Value > BirthRankNow)
        return QStringLiteral("%1: Wean Rank [%2] must be less than or equal to Birth Rank [%3]")
            .arg(VisualID)
            .arg(Value)
            .arg(BirthRankNow);
    return QString();
}

QStringList OffFarmItems(const QString &FarmWord)
{
    // On comes at index 0 and Off at 1; code that goes by position relies on this order.
    return {QStringLiteral("On ") + FarmWord, QStringLiteral("Off ") + FarmWord};
}

} // namespace GroupEdit
