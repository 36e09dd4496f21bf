/*
 * Cuts fixed-width weight record lines into fields by a column layout and stores them as weights,
 * scan traits, performance groups and fates; the same layouts drive the writing of such lines.
 * CheckLines comes first, as it refuses foreign files and sorts the lines, while ImportWeightLines
 * takes its lines unchecked. For each line ReadLine feeds TRecordRun::Store, which finds the
 * animal and then runs the storing steps inside one transaction. The steps count into a copy of
 * the totals that is kept only when the whole record succeeds. The trait choices, the two lists of
 * names and the TMeasure values share one order.
 */
#include "vek/animalio/BreedSocietyFiles.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace BreedSocietyFiles {

// Without a country object the Australian name is returned.
QString SocietyName()
{
    const TCountry *country = Country::CountryObject();
    return country && country->IsCountry(1) ? QStringLiteral("NZ Breed Society") : QStringLiteral("BreedPlan Australia");
}

namespace {

// Width is the whole slot in the line and Data the leading part that can hold a value; the rest is
// blank filler. A Justification of 1 sets the value to the right, and WriteColumn treats any other
// number as left.
TTraitInfoRec Slot(int Width, int Data, int Justification)
{
    TTraitInfoRec c;
    c.Width = Width;
    c.DataLength = Data;
    c.Justification = Justification;
    return c;
}

} // namespace

// The position of a slot is its column number, which the import's column constants rely on, so a
// slot inserted or moved here shifts them. Offsets are the sums of the widths before: column 5
// starts at 1+7+19+2+1 = 30, holds 8 characters and leaves one blank before column 6 at 39.
const TTraitLayout &WeightRecordLayout()
{
    static const TTraitLayout layout{Slot(1, 1, 0),  Slot(7, 7, 0),  Slot(19, 19, 0), Slot(2, 2, 1), Slot(1, 1, 0),
                                     Slot(9, 8, 0),  Slot(3, 3, 1),  Slot(7, 3, 1),   Slot(6, 4, 1), Slot(6, 1, 0),
                                     Slot(2, 2, 1),  Slot(2, 2, 1),  Slot(25, 3, 1),  Slot(2, 2, 0)};
    return layout;
}

// A value longer than the data length loses its end, whichever way it is justified. With Width 6,
// DataLength 4 and Justification 1, "35" becomes two blanks, "35" and two more blanks.
QString WriteColumn(const QString &Value, const TTraitInfoRec &Column, QChar Pad)
{
    // Returning early keeps an empty value blank even when Pad is some other character, such as a
    // zero.
    if (Value.isEmpty())
        return QString(Column.Width, u' ');
    const QString data = Column.Justification == 1 ? Value.rightJustified(Column.DataLength, Pad, true)
                                                   : Value.leftJustified(Column.DataLength, Pad, true);
    return data.leftJustified(Column.Width, u' ', true);
}

// The layout decides the length of the line: a missing value counts as empty and gives blanks, and
// values beyond the last column are ignored.
QString WriteLine(const QStringList &Values, const TTraitLayout &Layout)
{
    QString line;
    for (size_t i = 0; i < Layout.size(); ++i)
        line += WriteColumn(Values.value(qsizetype(i)), Layout[i]);
    return line;
}

// The result has one field per column however short the line is, so callers may index it by column
// number without checking its size.
QStringList ReadLine(const QString &Line, const TTraitLayout &Layout)
{
    QStringList fields;
    qsizetype pos = 0;
    for (const TTraitInfoRec &c : Layout) {
        fields << (pos < Line.size() ? Line.mid(pos, c.DataLength).trimmed() : QString());
        // Moves on by the whole slot although only the data length was read, so filler never
        // reaches a field. Column 8 of the weight record is read from 49 to 52, and the next
        // column starts at 55.
        pos += c.Width;
    }
    return fields;
}

// Listed in the order of TMeasure, because loading and saving pair each name with the choice at
// the same index. Reordering the names would attach remembered traits to the wrong measurements.
const QStringList &ChoiceSettings()
{
    static const QStringList names{QStringLiteral("SA_NZBreedScrotalCircumference"),
                                   QStringLiteral("SA_NZBreedScanRumpFatDepth"),
                                   QStringLiteral("SA_NZBreed12FScanRibFatDepth"), QStringLiteral("SA_NZBreedEyeMuscleArea")};
    return names;
}

// Follows the order of TMeasure, like the setting names.
const QStringList &MeasureCaptions()
{
    static const QStringList captions{QStringLiteral("Scrotal Circumference"), QStringLiteral("P8F scan rump fat depth"),
                                      QStringLiteral("12F scan rib fat depth"), QStringLiteral("Eye Muscle Area")};
    return captions;
}

TTraitChoices LoadTraitChoices()
{
    TTraitChoices choices{};
    // A setting that was never saved falls back to -1, which stands for no trait.
    for (int i = 0; i < 4; ++i)
        choices[size_t(i)] = ConfigFiler::GetConfigInteger(2, ChoiceSettings()[i], -1);
    return choices;
}

void SaveTraitChoices(const TTraitChoices &Choices)
{
    for (int i = 0; i < 4; ++i)
        ConfigFiler::SetConfigInteger(2, ChoiceSettings()[i], Choices[size_t(i)]);
}

// Lets a caller refuse one trait for two measurements. With choices {12, -1, 12, 7}, measure 0 and
// trait 12, index 0 is skipped as the measure itself and 2 is returned.
int ChoiceClash(const TTraitChoices &Choices, int Measure, int TraitID)
{
    for (int i = 0; i < 4; ++i)
        if (i != Measure && TraitID >= 0 && Choices[size_t(i)] == TraitID)
            return i;
    return -1;
}

// Lines is sorted in place only on success; with either error it keeps its order. One bad line
// refuses the whole file before anything is stored.
TReadOutcome CheckLines(QStringList &Lines, const QString &FileName)
{
    TReadOutcome outcome;
    // An empty string does not start with "K" either, so a blank line left in the list, even a
    // trailing one, makes the file a wrong format. The caller has to drop such lines first.
    for (const QString &line : std::as_const(Lines))
        if (!line.startsWith(u'K') && !line.startsWith(u'k')) {
            outcome.Status = rsWrongFormat;
            outcome.Message =
                QStringLiteral("The file \"%1\" is not in the correct format for importing.").arg(FileName);
            return outcome;
        }
    if (Lines.isEmpty()) {
        outcome.Status = rsEmpty;
        outcome.Message = QStringLiteral("The file \"%1\" cannot be imported because it is empty.").arg(FileName);
        return outcome;
    }
    // The herd code and the society ID follow the first character, so sorting by text brings the
    // records of one animal under one herd code together. The stable sort keeps lines that differ
    // only in case in file order, which matters where a later record overwrites an earlier one.
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return outcome;
}

QString EventLogFile()
{
    return QDir(Global::GetDefaultDataPath()).filePath(QStringLiteral("ImportEventLog.txt"));
}

namespace {

const QString kHerdCode = QStringLiteral("Herd Code");
// Zero-based column numbers of WeightRecordLayout, used to index the fields from ReadLine. Columns
// 0, 9 and 13 have no name because the import does not use them.
enum { cHerd = 1, cSocietyID = 2, cType = 3, cFate = 4, cDate = 5, cWeight = 6, cGroup = 7, cScrotal = 8,
       cRumpFat = 10, cRibFat = 11, cEyeMuscle = 12 };

// Throws on empty text, on text that is not a number, and on infinities and NaN, so that none of
// these can be stored as a measurement.
double Number(const QString &Text)
{
    double value = 0;
    if (!SysUtils::TryStrToFloat(Text.trimmed(), value) || !std::isfinite(value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    return value;
}

// One import run. It holds references to the choices and the log, so both must outlive it. Counts
// covers only records whose transaction went through; the private steps count into the C they are
// given.
class TRecordRun {
public:
    TRecordRun(const TTraitChoices &Choices, TImportEventLog &Log) : FChoices(Choices), FLog(Log) {}
    void Store(const QStringList &R);
    TCounts Counts;

private:
    void Weight(int AnimalID, const QStringList &R, TDateTime Date, TCounts &C);
    void Scan(int AnimalID, int Measure, const QString &Text, TDateTime Date, TCounts &C);
    void Performance(int AnimalID, const QStringList &R, TDateTime Date, TCounts &C);
    void Fate(int AnimalID, const QStringList &R, TDateTime Date, TCounts &C);
    void Error(const QString &HerdCode, const QString &Message)
    {
        FLog.LogEvent(kHerdCode, HerdCode, TImportEventLog::ekError, Message, false);
    }
    const TTraitChoices &FChoices;
    TImportEventLog &FLog;
};

// Adds or updates the weight of one animal, weight type and date. The file does not name the
// weight type; it is worked out from the animal and the date.
void TRecordRun::Weight(int AnimalID, const QStringList &R, TDateTime Date, TCounts &C)
{
    try {
        double given = 0;
        const bool number = SysUtils::TryStrToFloat(R[cWeight], given) && std::isfinite(given);
        const auto same = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM SA_WeightRecs WHERE AnimalID = :A "
                                                                "AND TheDate = :D AND Weight = :W"),
                                                 {{QStringLiteral("A"), AnimalID},
                                                  {QStringLiteral("D"), Date},
                                                  {QStringLiteral("W"), number ? given : 0.0}});
        // The same weight on the same date counts as already stored, under whatever weight type,
        // so importing a file again does not add it twice or count it. With 410 stored, a line
        // with 410 ends here, while one with 415 goes on.
        if (same->Field(0)->AsInteger() > 0)
            return;
        // The left join keeps an animal that has no mob, whose mob code is then null.
        const auto animal = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT A.VisualID, A.MobID, A.BirthDate, M.MobCode FROM SA_AllAnimals A LEFT JOIN LS_MobsList "
                           "M ON M.MobID = A.MobID WHERE A.AnimalID = :A"),
            {{QStringLiteral("A"), AnimalID}});
        const int weightID = RegisterUtils::GetWeightIDForAnimal(
            AnimalID, animal->Field(0)->AsString(), animal->Field(1)->AsInteger(),
            animal->Field(2)->IsNull() ? 0 : animal->Field(2)->AsFloat(), Date, animal->Field(3)->AsString());
        // An animal and date that fit no weight type are passed over without an error, and the
        // rest of the record is still stored.
        if (weightID < 0)
            return;
        const auto known = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM SA_WeightList WHERE WeightID = :W"),
                                                  {{QStringLiteral("W"), weightID}});
        if (known->Field(0)->AsInteger() == 0)
            return;
        const double weight = Number(R[cWeight]);
        const dbUtil::TBoundValues key{
            {QStringLiteral("A"), AnimalID}, {QStringLiteral("W"), weightID}, {QStringLiteral("D"), Date}};
        const auto found = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT TOP 1 AutoRecID FROM SA_WeightRecs WHERE AnimalID = :A AND WeightID = :W AND TheDate = :D"),
            key);
        // A row with this animal, type and date takes the new weight and becomes valid again, so a
        // corrected file replaces the value instead of adding a second one.
        if (!found->Eof()) {
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_WeightRecs SET IsValidWeight = True, Weight = :Wt WHERE "
                                                "AutoRecID = :R"),
                                 {{QStringLiteral("Wt"), weight}, {QStringLiteral("R"), found->Field(0)->AsInteger()}});
            ++C.WeightsUpdated;
        } else {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, "
                                                "IsValidWeight, Weight) VALUES (:C, :A, :W, :D, True, :Wt)"),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID}, key[0], key[1], key[2],
                                  {QStringLiteral("Wt"), weight}});
            ++C.WeightsAdded;
        }
    } catch (const std::exception &e) {
        Error(R[cHerd], QStringLiteral("An error occured while updating weight (Herd Code = %1; Weight = %2; Date = %3);  %4")
                            .arg(R[cHerd], R[cWeight], R[cDate], QString::fromUtf8(e.what())));
        // Passed on after logging so that the transaction in Store fails as a whole. Store logs
        // the animal too, so one bad weight gives two entries in the log.
        throw;
    }
}

// Stores one measurement under the trait chosen for it, in the value column that the trait's type
// calls for. It does no logging of its own; an exception is logged by Store.
void TRecordRun::Scan(int AnimalID, int Measure, const QString &Text, TDateTime Date, TCounts &C)
{
    const int traitID = FChoices[size_t(Measure)];
    const auto t = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TraitType, CreateType, ValidateOnImport, ApplyRange, "
                                                         "RangeFrom, RangeTo FROM SA_TraitList WHERE TraitID = :T"),
                                          {{QStringLiteral("T"), traitID}});
    // A choice without a row in SA_TraitList stores nothing, which is also how a measurement with
    // no trait chosen is passed over.
    if (t->Eof())
        return;
    const QString type = t->Field(0)->AsString().left(1).toUpper();
    // CreateType "M" means one value per date, so the date joins the key. For other traits the
    // animal has a single row, whatever its date.
    const bool perDate = t->Field(1)->AsString().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    dbUtil::TBoundValues key{{QStringLiteral("A"), AnimalID}, {QStringLiteral("T"), traitID}};
    QString where = QStringLiteral("AnimalID = :A AND TraitID = :T");
    if (perDate) {
        where += QStringLiteral(" AND TheDate = :D");
        key.append({QStringLiteral("D"), Date});
    }
    bool valid = true;
    QString field;
    QVariant value;
    if (type == u"T" || type == u"L") {
        field = QStringLiteral("TextValue");
        value = SysUtils::LeftChars(Text, 30);
    } else if (type == u"N") {
        field = QStringLiteral("Rate");
        const double rate = Number(Text);
        value = rate;
        const double from = t->Field(4)->AsFloat(), to = t->Field(5)->AsFloat();
        // The range counts only when both flags are set, and its limits are themselves allowed. A
        // value outside is still stored but marked as not valid: with a range of 20 to 50, 50
        // passes and 52 is saved with IsValidTrait false.
        if (t->Field(2)->AsBoolean() && t->Field(3)->AsBoolean() && (rate < from || rate > to)) {
            valid = false;
            if (Measure == msScrotal)
                VekMessage::ShowMessageBox(QString(), QString(),
                                           QStringLiteral("Trait Val: %1 Range Min: %2 RangeMax: %3").arg(rate).arg(from).arg(to),
                                           VekMessage::mkNote, VekMessage::taCenter);
        }
    } else if (type == u"B") {
        field = QStringLiteral("Boolean");
        bool flag = false;
        if (!ImportMatching::TImportMatchModel::ParseYesNo(Text, flag))
            throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
        value = flag;
    } else if (type == u"D") {
        field = QStringLiteral("Date");
        TDateTime d = 0;
        if (!SysUtils::TryStrToDate(Text, d))
            throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Text));
        value = SysUtils::DateOf(d);
    } else {
        // A trait of any other type has no value column here, so nothing is written or counted.
        return;
    }
    // For a trait that is not per date, the row found may carry another date: a value of 1 March
    // is overwritten by one of 5 April and takes that date. A per-date trait would get a second
    // row instead.
    const auto found = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TOP 1 AutoRecID FROM SA_TraitRecs WHERE ") + where, key);
    if (!found->Eof()) {
        // A one-value-per-date row keeps its date.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_TraitRecs SET IsValidTrait = :Valid, %1[%2] = :V, Comment = '' "
                                            "WHERE AutoRecID = :R")
                                 .arg(perDate ? QString() : QStringLiteral("TheDate = :D, "), field),
                             perDate ? dbUtil::TBoundValues{{QStringLiteral("Valid"), valid}, {QStringLiteral("V"), value},
                                                            {QStringLiteral("R"), found->Field(0)->AsInteger()}}
                                     : dbUtil::TBoundValues{{QStringLiteral("Valid"), valid}, {QStringLiteral("D"), Date},
                                                            {QStringLiteral("V"), value},
                                                            {QStringLiteral("R"), found->Field(0)->AsInteger()}});
        ++C.TraitsUpdated;
    } else {
        // A column name cannot be a bound value, so it is put into the text; it comes from the
        // literals above and not from the file. The brackets are needed because names such as Date
        // are reserved words in SQL.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, IsValidTrait, "
                                            "[%1], Comment) VALUES (:C, :A, :T, :D, :Valid, :V, '')")
                                 .arg(field),
                             {{QStringLiteral("C"), AppContext::CurrentClientID},
                              {QStringLiteral("A"), AnimalID},
                              {QStringLiteral("T"), traitID},
                              {QStringLiteral("D"), Date},
                              {QStringLiteral("Valid"), valid},
                              {QStringLiteral("V"), value}});
        ++C.TraitsAdded;
    }
}

// Keeps one group per animal and start date: a group 5 read for a date that already has group 3
// replaces it, while a new date adds a row. Text that is not a whole number is an error, logged
// here and then again by Store.
void TRecordRun::Performance(int AnimalID, const QStringList &R, TDateTime Date, TCounts &C)
{
    try {
        bool ok = false;
        const int group = R[cGroup].toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(R[cGroup]));
        const dbUtil::TBoundValues key{{QStringLiteral("A"), AnimalID}, {QStringLiteral("D"), Date}};
        const auto found = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT COUNT(*) FROM SA_PerformanceInfo WHERE AnimalID = :A AND StartDate = :D"), key);
        if (found->Field(0)->AsInteger() > 0) {
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_PerformanceInfo SET PerformanceGroup = :G WHERE AnimalID = :A "
                                                "AND StartDate = :D"),
                                 {{QStringLiteral("G"), group}, key[0], key[1]});
            ++C.PerformanceUpdated;
        } else {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, "
                                                "PerformanceGroup) VALUES (:C, :A, :D, :G)"),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID}, key[0], key[1],
                                  {QStringLiteral("G"), group}});
            ++C.PerformanceAdded;
        }
    } catch (const std::exception &e) {
        Error(R[cHerd],
              QStringLiteral("An error occured while updating performance info (Herd Code = %1; Weight = %2; Date = %3);  %4")
                  .arg(R[cHerd], R[cWeight], R[cDate], QString::fromUtf8(e.what())));
        throw;
    }
}

// Only a fate later than the stored one is written. A record without a fate never gets here, so it
// cannot clear one.
void TRecordRun::Fate(int AnimalID, const QStringList &R, TDateTime Date, TCounts &C)
{
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT FateDate FROM SA_AllAnimals WHERE AnimalID = :A"),
                                          {{QStringLiteral("A"), AnimalID}});
    // The time of day is dropped before comparing, so a stored 45000.6 counts as 45000 and a
    // record of day 45000 leaves it alone. On equal dates the stored fate stays.
    if (!q->Eof() && !q->Field(0)->IsNull() && std::floor(q->Field(0)->AsFloat()) >= Date)
        return;
    bool ok = false;
    const int fate = R[cFate].toInt(&ok);
    // A fate code that is not a whole number is written as -1, together with the date.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET FateID = :F, FateDate = :D WHERE AnimalID = :A"),
                         {{QStringLiteral("F"), ok ? fate : -1}, {QStringLiteral("D"), Date}, {QStringLiteral("A"), AnimalID}});
    ++C.FatesUpdated;
}

// Stores one record for the animal of the current client. An exception derived from std::exception
// inside the transaction is logged and ends here, so the next line is still processed; one from
// the lookup before it goes to the caller.
void TRecordRun::Store(const QStringList &R)
{
    // The ID is compared without regard to case, and when several animals share it the lowest
    // AnimalID is taken.
    const auto animal = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TOP 1 AnimalID FROM SA_AllAnimals WHERE ClientID = :C "
                                                              "AND UCase(BreedSocietyID) = UCase(:S) ORDER BY AnimalID"),
                                               {{QStringLiteral("C"), AppContext::CurrentClientID},
                                                {QStringLiteral("S"), R[cSocietyID]}});
    // The test for an empty ID keeps such a line from being stored on an animal whose own ID is
    // blank. Unknown animals are skipped without a log entry.
    if (R[cSocietyID].isEmpty() || animal->Eof())
        return;
    const int id = animal->Field(0)->AsInteger();
    // The steps count into this copy, so rows that are rolled back are not reported. If
    // WeightsAdded is 4, the weight step makes it 5 here and the group then fails, Counts still
    // says 4.
    TCounts c = Counts;
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            QVariant parsed;
            RegisterUtils::ParseImportDate(R[cDate], false, false, parsed);
            // Cuts off the time, since the steps look up existing rows by equal date.
            const TDateTime date = SysUtils::DateOf(parsed.toDouble());
            // Only a weight depends on the record type; scans, group and fate are taken from
            // records of any type.
            if (R[cType] == u"KN" && !R[cDate].isEmpty() && !R[cWeight].isEmpty())
                Weight(id, R, date, c);
            // Pairs each column with its measurement, which in turn selects the trait from the
            // choices.
            const std::pair<int, int> scans[] = {
                {cScrotal, msScrotal}, {cRumpFat, msRumpFat}, {cRibFat, msRibFat}, {cEyeMuscle, msEyeMuscle}};
            for (const auto &[column, measure] : scans)
                if (!R[column].isEmpty())
                    Scan(id, measure, R[column], date, c);
            if (!R[cGroup].isEmpty())
                Performance(id, R, date, c);
            if (!R[cFate].isEmpty())
                Fate(id, R, date, c);
        });
        // Reached only after the transaction has returned without an exception.
        Counts = c;
    } catch (const std::exception &e) {
        Error(R[cHerd], QStringLiteral("An error occured while updating animal (Herd Code = %1);  %2")
                            .arg(R[cHerd], QString::fromUtf8(e.what())));
    }
}

} // namespace

// Start gets the number of lines and Step follows each one, including lines that stored nothing,
// so a progress display reaches its maximum. Either may be left empty.
TCounts ImportWeightLines(const QStringList &Lines, const TTraitChoices &Choices, TImportEventLog &Log,
                          const std::function<void(int)> &Start, const std::function<void()> &Step)
{
    const TDateTime started = SysUtils::Now();
    TRecordRun run(Choices, Log);
    // Shared by the normal and the failing way out, so the log ends with the totals of the records
    // stored so far. It reads run by reference and so sees the counts at the time of the call.
    const auto close = [&] {
        Log.LogImportComplete(0, 0, started, SysUtils::Now());
        Log.LogWeightCounts(run.Counts.WeightsUpdated, run.Counts.WeightsAdded);
        Log.LogTraitCounts(run.Counts.TraitsUpdated, run.Counts.TraitsAdded);
        Log.LogPerformanceCounts(run.Counts.PerformanceUpdated, run.Counts.PerformanceAdded);
        // The second count is 0 because a fate is written into the animal's existing row and never
        // added as a new one.
        Log.LogFateCounts(run.Counts.FatesUpdated, 0);
    };
    try {
        if (Start)
            Start(int(Lines.size()));
        for (const QString &line : Lines) {
            run.Store(ReadLine(line, WeightRecordLayout()));
            if (Step)
                Step();
        }
    } catch (...) {
        // Errors that Store handles do not come here; this is for failures of the callbacks, of
        // the animal lookup, or of a type that Store does not catch.
        close();
        throw;
    }
    close();
    return run.Counts;
}

} // namespace BreedSocietyFiles
