/*
 * Builds the text lines of breed society files from the client database: a pair of fixed-column
 * lines per animal, and a run of weight, scan and fate lines per animal with mature weights. Both
 * builders read row by row through bound queries, turn what is missing into empty text, and pass
 * ordered value lists to column layouts, so a value's place in its list decides its column. Whole
 * numbers use -1 for "none" until they become text. Nothing is written to the database or to disk;
 * the caller gets the lines as a list.
 */
#include "vek/animalio/BreedSocietyExport.h"

#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <QMap>

#include <cmath>

namespace BreedSocietyExport {

namespace {

// Data is the length of the value itself and can be smaller than the column: the mating date in
// the animal line has Slot(9, 8), eight digits in a width of nine.
TTraitInfoRec Slot(int Width, int Data, int Justification = 0)
{
    TTraitInfoRec c;
    c.Width = Width;
    c.DataLength = Data;
    c.Justification = Justification;
    return c;
}

// Gives empty text for a null or zero date, so day zero never reaches the file as a real date.
QString Ymd(const QVariant &Date)
{
    return Date.isNull() || Date.toDouble() == 0 ? QString()
                                                 : SysUtils::FormatDateTime(QStringLiteral("yyyymmdd"), Date.toDouble());
}

// Has no test for zero, unlike Ymd, so the caller must leave out an unset date itself. The order
// also differs: day first here, year first in Ymd.
QString Dmy(TDateTime Date)
{
    return SysUtils::FormatDateTime(QStringLiteral("ddmmyyyy"), Date);
}

// The herd-book text of an animal: herd code, sex, two-digit birth year and tattoo, or null without the animal.
QVariant HerdBookText(const QVariant &AnimalID)
{
    if (AnimalID.isNull() || AnimalID.toInt() <= 0)
        return QVariant();
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT HerdCode, Sex, BirthDate, Tattoo FROM SA_AllAnimals WHERE "
                                                         "AnimalID = :A"),
                                          {{QStringLiteral("A"), AnimalID.toInt()}});
    if (q->Eof())
        return QVariant();
    // Without a birth date the year is left out and the tattoo follows the second colon directly.
    const QString year = q->Field(2)->IsNull() ? QString()
                                               : SysUtils::FormatDateTime(QStringLiteral("yy"), q->Field(2)->AsFloat());
    // The two colons are what HerdBookID looks for, so the form must stay in step with it. Herd
    // ABC, a male of 1999 and tattoo X12 give "ABC:M:99X12".
    return QString(q->Field(0)->AsString() + u':' + q->Field(1)->AsString() + u':' + year + q->Field(3)->AsString());
}

QString TattooOf(const QVariant &AnimalID)
{
    if (AnimalID.isNull() || AnimalID.toInt() <= 0)
        return QString();
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Tattoo FROM SA_AllAnimals WHERE AnimalID = :A"),
                                          {{QStringLiteral("A"), AnimalID.toInt()}});
    return q->Eof() ? QString() : q->Field(0)->AsString();
}

// Runs over the layout, not the values: a short list leaves the last columns empty, and values
// beyond the layout are dropped without notice. ZeroPadded is the index of the one column filled
// with '0' instead of blanks; the default -1 matches no column.
QString WriteWith(const QStringList &Values, const TTraitLayout &Layout, int ZeroPadded = -1)
{
    QString line;
    for (size_t i = 0; i < Layout.size(); ++i)
        line += BreedSocietyFiles::WriteColumn(Values.value(qsizetype(i)), Layout[i],
                                               int(i) == ZeroPadded ? u'0' : u' ');
    return line;
}

} // namespace

// The order of the slots must match the value list of the first line in AnimalLines, 24 of each. A
// slot added or moved here without the same change there shifts the values after it into wrong
// columns.
const TTraitLayout &AnimalLineLayout()
{
    static const TTraitLayout layout{Slot(5, 5),   Slot(10, 8, 1), Slot(11, 11), Slot(1, 1),  Slot(8, 8),
                                     Slot(20, 20), Slot(20, 20),   Slot(19, 19), Slot(11, 11), Slot(19, 19),
                                     Slot(11, 11), Slot(1, 1),     Slot(9, 8),   Slot(1, 1),  Slot(1, 1),
                                     Slot(2, 1),   Slot(1, 1),     Slot(1, 1),   Slot(5, 5),  Slot(2, 2),
                                     Slot(4, 4),   Slot(8, 8),     Slot(28, 5),  Slot(11, 11)};
    return layout;
}

// Pairs with the eight values of the second line in AnimalLines. Index 1 is the weight, the column
// that is zero filled there.
const TTraitLayout &BirthLineLayout()
{
    static const TTraitLayout layout{Slot(1, 1),   Slot(123, 4, 1), Slot(19, 19), Slot(11, 11),
                                     Slot(1, 1),   Slot(8, 8),      Slot(1, 1),   Slot(8, 8)};
    return layout;
}

// Replaces ":sex:" by one digit, 0 for M and 1 for F, or by a blank for another letter:
// "ABC:M:99X12" becomes "ABC099X12".
QString HerdBookID(const QString &Text)
{
    const qsizetype first = Text.indexOf(u':');
    // The second colon must stand exactly two places after the first. A blank sex, as in
    // "ABC::99X12", therefore gives no ID at all, and the size test keeps at() within the text.
    if (first < 0 || first + 2 >= Text.size() || Text.at(first + 2) != u':')
        return QString();
    const QChar sex = Text.at(first + 1);
    const QString digit = sex == u'M' ? QStringLiteral("0") : sex == u'F' ? QStringLiteral("1") : QStringLiteral(" ");
    return Text.left(first) + digit + Text.mid(first + 3);
}

// Gives two lines per animal found, in order of ID whatever the order passed in. An ID without an
// animal is skipped, and a repeated ID is written again.
QStringList AnimalLines(const QList<int> &AnimalIDs, int BirthWeightID)
{
    QList<int> ids = AnimalIDs;
    std::sort(ids.begin(), ids.end());
    QStringList lines;
    for (int id : ids) {
        const auto a = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT HerdCode, Tattoo, Sex, BirthDate, SocietyName, NickName, FateID, BreedID, FateDate, "
                           "BirthRank, RegistrationStatus, CalvingEaseScore, BreedCode, BredBy, BreedSocietyID, BornBy, "
                           "SireAID, DamAID, BullAID FROM SA_AllAnimals WHERE AnimalID = :A"),
            {{QStringLiteral("A"), id}});
        if (a->Eof())
            continue;
        const auto v = [&](const char *Field) { return a->FieldByName(QLatin1String(Field))->AsVariant(); };
        const auto s = [&](const char *Field) { return a->FieldByName(QLatin1String(Field))->AsString(); };
        // Folds "no row" and "null value" into one null, so the callers below need a single test.
        const auto one = [](const QString &SQL, const dbUtil::TBoundValues &Values) {
            const auto q = dbUtil::OpenBoundQuery(SQL, Values);
            return q->Eof() || q->Field(0)->IsNull() ? QVariant() : q->Field(0)->AsVariant();
        };
        const QVariant breedCode = v("BreedID").isNull()
                                       ? QVariant()
                                       : one(QStringLiteral("SELECT BreedSocietyCode FROM QV_Breeds WHERE BreedID = :B"),
                                             {{QStringLiteral("B"), v("BreedID")}});
        // Without a fate both stay empty. A fate that has no code of its own gives question marks
        // in the first line, while its number still goes to the second.
        QString fateCode, fateNumber;
        if (!v("FateID").isNull()) {
            const QVariant code = one(QStringLiteral("SELECT BreedPlan FROM LS_Fates WHERE FateID = :F"),
                                      {{QStringLiteral("F"), v("FateID")}});
            fateCode = code.isNull() ? QStringLiteral("?????") : code.toString();
            fateNumber = QString::number(v("FateID").toInt());
        }
        QString parentsType, parentsDate;
        {
            // Takes the earliest mating of this animal's sire and dam. Without one, type and date
            // stay empty and the columns are blank.
            const auto m = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TOP 1 TheDate, MatingType FROM SA_Matings WHERE "
                                                                 "SireAID = :S AND DamAID = :D ORDER BY TheDate"),
                                                  {{QStringLiteral("S"), v("SireAID")}, {QStringLiteral("D"), v("DamAID")}});
            if (!m->Eof()) {
                parentsDate = Ymd(m->Field(0)->AsVariant());
                parentsType = m->Field(1)->AsString();
            }
        }
        // Here the animal itself is the dam, mated to the bull in BullAID; the mating of its own
        // parents was read above.
        const QVariant animalMating =
            v("BullAID").isNull()
                ? QVariant()
                : one(QStringLiteral("SELECT TOP 1 TheDate FROM SA_Matings WHERE DamAID = :D AND SireAID = :S ORDER BY TheDate"),
                      {{QStringLiteral("D"), id}, {QStringLiteral("S"), v("BullAID")}});
        // Only a weight of the birth day counts. Int() and floor() drop the time on both sides, so
        // a weight at 40000.6 matches a birth at 40000.25.
        const QVariant birthWeight =
            v("BirthDate").isNull()
                ? QVariant()
                : one(QStringLiteral("SELECT TOP 1 Weight FROM SA_WeightRecs WHERE AnimalID = :A AND WeightID = :W AND "
                                     "Int(TheDate) = :D"),
                      {{QStringLiteral("A"), id},
                       {QStringLiteral("W"), BirthWeightID},
                       {QStringLiteral("D"), std::floor(v("BirthDate").toDouble())}});
        const auto herdBook = [](const QVariant &Text) { return Text.isNull() ? QString() : HerdBookID(Text.toString()); };
        const QString born = s("BornBy");
        // The two bare QString() entries hold the places of columns that get no value; removing
        // them would move the birth year and all after it.
        lines << WriteWith({breedCode.isNull() ? QStringLiteral("?????") : breedCode.toString(), s("HerdCode"),
                            s("Tattoo"), s("Sex"), Ymd(v("BirthDate")), s("SocietyName"), s("NickName"),
                            herdBook(HerdBookText(v("DamAID"))), TattooOf(v("DamAID")),
                            herdBook(HerdBookText(v("SireAID"))), TattooOf(v("SireAID")), parentsType, parentsDate,
                            fateCode, v("BirthRank").isNull() ? QString() : QString::number(v("BirthRank").toInt()),
                            s("RegistrationStatus"), s("CalvingEaseScore"), born == u"ET" ? "Y" : "N", QString(),
                            QString(),
                            v("BirthDate").isNull() ? QString()
                                                    : SysUtils::FormatDateTime(QStringLiteral("yyyy"), v("BirthDate").toDouble()),
                            s("BreedCode"), s("BredBy"), s("BreedSocietyID")},
                           AnimalLineLayout());
        // A weight of zero counts as not weighed. Otherwise the decimals are kept, so 38.5 goes
        // out as "38.5", unlike the mature weights, which are cut to whole numbers.
        const bool weighed = !birthWeight.isNull() && birthWeight.toDouble() != 0;
        const QString naturalOrAI = animalMating.isNull() ? QString()
                                    : born == u"AI"       ? QStringLiteral("A")
                                    : born == u"N"        ? QStringLiteral("N")
                                                          : QString();
        lines << WriteWith({QStringLiteral("B"), weighed ? QString::number(birthWeight.toDouble()) : QString(),
                            herdBook(HerdBookText(v("BullAID"))), TattooOf(v("BullAID")), naturalOrAI,
                            Ymd(animalMating), fateNumber, Ymd(v("FateDate"))},
                           BirthLineLayout(), 1);
    }
    return lines;
}

// Returns -1 for a zero date, no matching period or a period without a group. The search is
// limited to the current client.
int PerformanceGroupAt(int AnimalID, TDateTime Date)
{
    if (Date == 0)
        return -1;
    // Both bounds are exclusive: in a period from 100 to 200, day 101 matches while 100 and 200 do
    // not. A null EndDate means the period is still open. Nothing orders the rows, so which of
    // several overlapping periods is used is not fixed.
    const auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TOP 1 PerformanceGroup FROM SA_PerformanceInfo WHERE ClientID = :C AND AnimalID = :A AND "
                       "((StartDate < :D1 AND EndDate > :D2) OR (StartDate < :D3 AND EndDate IS NULL))"),
        {{QStringLiteral("C"), AppContext::CurrentClientID},
         {QStringLiteral("A"), AnimalID},
         {QStringLiteral("D1"), Date},
         {QStringLiteral("D2"), Date},
         {QStringLiteral("D3"), Date}});
    return q->Eof() || q->Field(0)->IsNull() ? -1 : q->Field(0)->AsInteger();
}

namespace {

// One day's weighing. The -1 defaults mark what is not known and become blanks through Count.
struct TWeightEntry {
    int Weight = 0, Group = -1, Scrotal = -1;
};
// One day's scan values, gathered from several trait records, each of which fills its own member.
struct TScanEntry {
    int Group = -1, RumpFat = -1, RibFat = -1, EyeMuscle = -1;
};

// Turns the -1 marker, and any other negative number, into an empty column; zero is a real value
// and is written.
QString Count(int Value)
{
    return Value >= 0 ? QString::number(Value) : QString();
}

// A trait value as a whole number by its type; -1 when it is none.
int WholeValue(const QString &Type, TField *Rate, TField *Text, TField *Flag, TField *Date)
{
    // Only the first letter of the type counts, in either case. A trait record without a row in
    // the trait list has an empty type and falls through to -1.
    const QString t = Type.left(1).toUpper();
    if (t == u"T" || t == u"L") {
        bool ok = false;
        // Text must be a whole number as it stands: " 34 " gives 34, but "34.5" fails and gives
        // -1.
        const int n = Text->AsString().trimmed().toInt(&ok);
        return ok ? n : -1;
    }
    // Cuts the fraction without rounding, so 7.9 becomes 7.
    if (t == u"N")
        return Rate->IsNull() ? -1 : int(std::trunc(Rate->AsFloat()));
    if (t == u"B")
        return Flag->IsNull() ? -1 : Flag->AsBoolean() ? 1 : 0;
    if (t == u"D")
        return Date->IsNull() ? -1 : int(std::trunc(Date->AsFloat()));
    return -1;
}

} // namespace

// An animal appears only if it has a birth date and at least one weight within the age window of
// the chosen weight type. Without that type, or with either age null, the result is empty.
QStringList MatureWeightLines(const QList<int> &AnimalIDs, const BreedSocietyFiles::TTraitChoices &Choices,
                              int MatureWeightID)
{
    using namespace BreedSocietyFiles;
    const auto window = dbUtil::OpenBoundQuery(QStringLiteral("SELECT StartAge, EndAge FROM SA_WeightList WHERE WeightID = :W"),
                                               {{QStringLiteral("W"), MatureWeightID}});
    if (window->Eof() || window->Field(0)->IsNull() || window->Field(1)->IsNull())
        return {};
    const double start = window->Field(0)->AsFloat(), end = window->Field(1)->AsFloat();
    struct TAnimal {
        int ID;
        QString Herd, Society;
        int FateID;
        TDateTime FateDate, Birth;
    };
    QList<TAnimal> animals;
    for (int id : AnimalIDs) {
        const auto a = dbUtil::OpenBoundQuery(QStringLiteral("SELECT HerdCode, BreedSocietyID, FateID, FateDate, BirthDate "
                                                             "FROM SA_AllAnimals WHERE AnimalID = :A AND BirthDate IS NOT NULL"),
                                              {{QStringLiteral("A"), id}});
        if (a->Eof())
            continue;
        // Missing and negative fates become -1, missing and non-positive fate dates 0; the test
        // for the fate line relies on both. The birth date loses its time so that ages count from
        // the start of the day.
        animals.append({id, a->Field(0)->AsString(), a->Field(1)->AsString(),
                        a->Field(2)->IsNull() || a->Field(2)->AsInteger() < 0 ? -1 : a->Field(2)->AsInteger(),
                        a->Field(3)->IsNull() || a->Field(3)->AsFloat() <= 0 ? 0 : a->Field(3)->AsFloat(),
                        std::floor(a->Field(4)->AsFloat())});
    }
    // Orders by society ID and then animal ID, so the file does not depend on the order of the
    // selection.
    std::stable_sort(animals.begin(), animals.end(), [](const TAnimal &A, const TAnimal &B) {
        return A.Society != B.Society ? A.Society < B.Society : A.ID < B.ID;
    });
    QStringList lines;
    // Makes all three kinds of line, so their columns stay aligned. The empty tenth and last
    // values keep their places, and a zero date is left blank because Dmy would format it.
    const auto line = [](const TAnimal &A, const QString &Type, const QString &Fate, TDateTime Date, const QString &Weight,
                         const QString &Group, const QString &Scrotal, const QString &P8, const QString &Rib,
                         const QString &EMA) {
        return WriteLine({QStringLiteral("K"), A.Herd, A.Society, Type, Fate, Date != 0 ? Dmy(Date) : QString(), Weight,
                          Group, Scrotal, QString(), P8, Rib, EMA, QString()},
                         WeightRecordLayout());
    };
    for (const TAnimal &a : animals) {
        QMap<int, TWeightEntry> weights;
        // Ages are days added to the birth date. The 0.99999 takes in the whole last day: with
        // birth 40000 and ages 500 to 800, a weight at 40800.75 still counts.
        const auto w = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TheDate, Weight FROM SA_WeightRecs WHERE AnimalID = :A "
                                                             "AND TheDate >= :From AND TheDate <= :To AND Weight IS NOT NULL "
                                                             "ORDER BY TheDate, AutoRecID"),
                                              {{QStringLiteral("A"), a.ID},
                                               {QStringLiteral("From"), a.Birth + start},
                                               {QStringLiteral("To"), a.Birth + end + 0.99999}});
        for (; !w->Eof(); w->Next()) {
            const int day = int(std::floor(w->Field(0)->AsFloat()));
            // The first weight of a day wins, by time and then record ID; later ones that day are
            // ignored. The group is looked up once per day kept.
            if (!weights.contains(day))
                weights.insert(day, {int(std::trunc(w->Field(1)->AsFloat())), PerformanceGroupAt(a.ID, day), -1});
        }
        // Skips the scans and the fate line too, so an animal with no weight in the window leaves
        // no trace in the file.
        if (weights.isEmpty())
            continue;
        QMap<int, TScanEntry> scans;
        // Runs after the weights are complete, since scrotal values are attached to them. The age
        // window is not applied here.
        const auto t = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT T.TraitID, T.TheDate, T.Rate, T.TextValue, T.Boolean, T.Date, L.TraitType FROM "
                           "SA_TraitRecs T LEFT JOIN SA_TraitList L ON L.TraitID = T.TraitID WHERE T.AnimalID = :A AND "
                           "T.TraitID IN (:T0, :T1, :T2, :T3) ORDER BY T.TheDate, T.AutoRecID"),
            {{QStringLiteral("A"), a.ID},
             {QStringLiteral("T0"), Choices[0]},
             {QStringLiteral("T1"), Choices[1]},
             {QStringLiteral("T2"), Choices[2]},
             {QStringLiteral("T3"), Choices[3]}});
        for (; !t->Eof(); t->Next()) {
            const int trait = t->Field(0)->AsInteger();
            const int value = WholeValue(t->Field(6)->AsString(), t->Field(2), t->Field(3), t->Field(4), t->Field(5));
            if (t->Field(1)->IsNull())
                continue;
            const int day = int(std::floor(t->Field(1)->AsFloat()));
            // A scrotal value belongs on the weight line of the same day. Without a weight that
            // day it is dropped, and it never opens a scan entry.
            if (trait == Choices[msScrotal]) {
                if (weights.contains(day))
                    weights[day].Scrotal = value;
                continue;
            }
            // The first record of a day opens the entry with its group; later records of that day
            // fill in the same entry.
            if (!scans.contains(day))
                scans.insert(day, {PerformanceGroupAt(a.ID, day), -1, -1, -1});
            TScanEntry &scan = scans[day];
            // Separate tests, not a chain, so one trait chosen for two columns fills both. In
            // contrast to the weights, the last record of a day wins, even when its value is -1.
            if (trait == Choices[msRumpFat])
                scan.RumpFat = value;
            if (trait == Choices[msRibFat])
                scan.RibFat = value;
            if (trait == Choices[msEyeMuscle])
                scan.EyeMuscle = value;
        }
        // QMap runs in key order, so the weight lines come out by day, followed by the scan lines
        // by day.
        for (auto e = weights.cbegin(); e != weights.cend(); ++e)
            lines << line(a, QStringLiteral("KN"), QString(), e.key(), Count(e->Weight), Count(e->Group), Count(e->Scrotal),
                          QString(), QString(), QString());
        for (auto e = scans.cbegin(); e != scans.cend(); ++e)
            lines << line(a, QStringLiteral(" N"), QString(), e.key(), QString(), Count(e->Group), QString(),
                          Count(e->RumpFat), Count(e->RibFat), Count(e->EyeMuscle));
        // Either a fate or a fate date is enough for this closing line; the one that is missing
        // stays blank.
        if (a.FateID != -1 || a.FateDate != 0)
            lines << line(a, QString(), Count(a.FateID), a.FateDate, QString(), QString(), QString(), QString(), QString(),
                          QString());
    }
    return lines;
}

} // namespace BreedSocietyExport
