/*
 * Reads rainfall text in four formats and merges it into a station's daily and monthly rows. One
 * parser per format reduces a line to a TParsedLine, and the span functions find the years a file
 * covers. For LST files GetMetYears must run before any parsing that relies on the detected column
 * layout. ImportRainfall first has ProblemLines check the lines, then, inside one transaction,
 * loads the station's rows into TStationRows, applies the lines there and writes back only what
 * was touched.
 */
#include "vek/rainfall/RainImport.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainfallTotals.h"

#include <QDate>

#include <array>
#include <cmath>
#include <bitset>
#include <map>
#include <memory>
#include <utility>

namespace RainImport {

namespace {

// A year field: four characters once trimmed, a number other than 0.
bool ValidYear(const QString &Field)
{
    const QString t = Field.trimmed();
    int year = 0;
    return t.size() == 4 && SysUtils::TryStrToInt(t, year) && year != 0;
}

// Looser than ValidYear, as the length is not tested; the SIM, CSV and BOM parsers use it to pass
// over headings and blank lines.
bool NonZeroNumber(const QString &Field)
{
    int year = 0;
    return SysUtils::TryStrToInt(Field.trimmed(), year) && year != 0;
}

// A blank month counts as January. Other text that is no number raises EConvertError, which
// ProblemLines turns into a message.
int MonthOf(const QString &Field)
{
    const QString t = Field.trimmed();
    return t.isEmpty() ? 1 : SysUtils::StrToInt(t);
}

// The value of a reading's text, 0 for none; false for a text that is there but no number.
bool ReadValue(const QString &Text, double &Value)
{
    const QString text = Text.trimmed();
    // The value itself comes from this call, with 0 to fall back on. The second conversion below
    // only tells whether the text was a number, so that a bad reading can be told from a real 0.
    Value = Global::SafeStrToFloat(text, 0);
    double unused = 0;
    return text.isEmpty() || SysUtils::TryStrToFloat(text, unused, SysUtils::FormatSettings());
}

// "0", "00", "99", blank or not a number: the line holds a month's total.
bool IsNoDay(const QString &Day, int &Number)
{
    // Number is filled for "0", "00" and "99" too, so callers must set the day to 0 themselves
    // when the answer is true.
    if (!SysUtils::TryStrToInt(Day, Number))
        return true;
    return Day == QLatin1String("0") || Day == QLatin1String("00") || Day == QLatin1String("99");
}

QStringList Fields(const QString &Line)
{
    TStringList list;
    Global::ParseStringEx(Line, &list, false, true);
    QStringList fields;
    for (int i = 0; i < list.Count(); ++i)
        fields << list[i];
    return fields;
}

// Number counts from 1. A field past the end reads as empty, so a short line fails the year test
// instead of indexing outside the list.
QString FieldAt(const QStringList &Fields, int Number)
{
    return Number <= Fields.size() ? Fields[Number - 1] : QString();
}

// Everything up to and including the first comma removed.
QString AfterComma(const QString &Text)
{
    const qsizetype comma = Text.indexOf(QLatin1Char(','));
    return comma < 0 ? Text : Text.mid(comma + 1);
}

// Start offsets for QString::mid, counted from 0 on the untrimmed line; the year is 4 characters
// wide, the month and day 2, the value 6.
struct TLayout {
    int Year, Month, Day, Value;
};
// Matches the exported lines: in "dr DAYTOT 2026 01 05 0 0  12.50" the year starts at 10, the
// month at 15, the day at 18 and the value at 25.
constexpr TLayout Column11{10, 15, 18, 25};
constexpr TLayout Column9Layout{8, 13, 16, 26};

} // namespace

// The length is tested on the trimmed line, but the fields are cut from the line as it stands,
// since leading blanks count towards the offsets. Parsed is left alone when the line is skipped.
bool ParseLSTLine(const QString &Line, bool Column9, TParsedLine &Parsed)
{
    if (Line.trimmed().size() < 29)
        return false;
    const TLayout &at = Column9 ? Column9Layout : Column11;
    const QString year = Line.mid(at.Year, 4);
    if (!ValidYear(year))
        return false;
    const QString day = Line.mid(at.Day, 2).trimmed();
    int dayNumber = 0;
    const bool noDay = IsNoDay(day, dayNumber);
    QString month = Line.mid(at.Month, 2);
    QString value = Line.mid(at.Value, 6);
    // In the standard layout a day of "0" or one that is no number moves the month to offset 14,
    // and "0" also moves the value to 20. "00" and "99" are no-day marks as well but keep the
    // normal offsets, which is what the exported monthly lines need.
    if (!Column9) {
        int unused = 0;
        if (day == QLatin1String("0") || !SysUtils::TryStrToInt(day, unused))
            month = Line.mid(14, 2);
        if (day == QLatin1String("0"))
            value = Line.mid(20, 6);
    }
    Parsed = TParsedLine();
    Parsed.Year = year.trimmed();
    Parsed.Month = MonthOf(month);
    Parsed.NoDay = noDay;
    Parsed.Day = noDay ? 0 : dayNumber;
    Parsed.ValueIsNumber = ReadValue(value, Parsed.Value);
    if (noDay)
        Parsed.WetDays = SysUtils::StrToIntDef(Line.mid(32, 2).trimmed(), 0);
    return true;
}

// The trimmed line starts with year, month and day as eight characters, and the value follows. For
// CSV "20260105, 12.50" gives year 2026, month 1, day 5; the rest is ", 12.50", and cutting
// through the first comma leaves 12.50. Only that comma goes, so a decimal comma in the value
// survives. For SIM the last character of the rest is dropped before the value is read.
bool ParseSIMOrCSVLine(const QString &Line, TFormat Format, TParsedLine &Parsed)
{
    const QString t = Line.trimmed();
    if (t.size() < (Format == TFormat::SIM ? 12 : 10) || !NonZeroNumber(t.left(4)))
        return false;
    const QString day = t.mid(6, 2).trimmed();
    int dayNumber = 0;
    Parsed = TParsedLine();
    Parsed.Year = t.left(4).trimmed();
    Parsed.Month = MonthOf(t.mid(4, 2));
    Parsed.NoDay = IsNoDay(day, dayNumber);
    Parsed.Day = Parsed.NoDay ? 0 : dayNumber;
    QString value = t.mid(8).trimmed();
    if (Format == TFormat::SIM)
        value.chop(1);
    else
        value = AfterComma(value);
    Parsed.ValueIsNumber = ReadValue(value, Parsed.Value);
    return true;
}

// Each accepted line is a month's total without wet days. Unlike MonthOf, the month conversion
// here gives a blank field no default.
bool ParseBOMLine(const QString &Line, TParsedLine &Parsed)
{
    if (Line.trimmed().size() < 10)
        return false;
    const QStringList fields = Fields(Line);
    if (!NonZeroNumber(FieldAt(fields, 3)))
        return false;
    Parsed = TParsedLine();
    Parsed.Year = FieldAt(fields, 3).trimmed();
    Parsed.Month = SysUtils::StrToInt(FieldAt(fields, 4).trimmed());
    Parsed.NoDay = true;
    Parsed.ValueIsNumber = ReadValue(AfterComma(FieldAt(fields, 5)), Parsed.Value);
    return true;
}

bool IsBOMHeader(const QString &Line)
{
    const QStringList fields = Fields(Line);
    if (fields.size() < 6)
        return false;
    const char *const words[] = {"station number", "year", "month", "monthly precipitation"};
    // The words are matched against the second to fifth fields, hence i + 1. Containing the word
    // is enough, so a heading such as "Monthly Precipitation Total (millimetres)" passes.
    for (int i = 0; i < 4; ++i)
        if (!fields[i + 1].contains(QLatin1String(words[i]), Qt::CaseInsensitive))
            return false;
    return true;
}

QString BOMHeaderProblem()
{
    return QStringLiteral("VEK cannot import this file as it is not in the expected format.\n\n"
                          "The Bureau of Meteorology have published two data formats...\n"
                          "\"One month per line\" and \"12 months per line\"\n\n"
                          "VEK only supports the \"One month per line\" format at present.\n\n"
                          "This file must contain the following words in each of the Column Heading names...\n\n"
                          "Column 2 : \"Station Number\"\n\nColumn 3 : \"Year\"\n\nColumn 4 : \"Month\"\n\n"
                          "Column 5 : \"Monthly Precipitation\"");
}

bool TRainFile::Parse(int Index, TParsedLine &Parsed) const
{
    const QString &line = Lines[Index];
    switch (Format) {
    case TFormat::LST:
        return ParseLSTLine(line, Column9, Parsed);
    case TFormat::BOM:
        return ParseBOMLine(line, Parsed);
    default:
        return ParseSIMOrCSVLine(line, Format, Parsed);
    }
}

// Newest year first: First 2020 and Last 2022 give 2022, 2021, 2020.
QStringList TYearSpan::Years() const
{
    QStringList years;
    for (int y = Last; y >= First; --y)
        years << QString::number(y);
    return years;
}

namespace {

// Scans the lines from First (forward) and from the last line back to First, among lines of MinLength or more:
// the first valid year field met, or when none is valid the last field tried.
TYearSpan ScanSpan(const QStringList &Lines, int First, int MinLength, int Position, bool Trim)
{
    // Walks in either direction, keeping the last field looked at in tried. When no year is valid
    // that text still goes to StrToInt, which raises unless it reads as a number; when no line was
    // long enough it is empty.
    auto scan = [&](int From, int Step) {
        QString tried;
        for (int i = From; i >= First && i < Lines.size(); i += Step) {
            // LST offsets count from the start of the stored line, so it must not be trimmed; SIM
            // and CSV lines are trimmed, as their parser does.
            const QString line = Trim ? Lines[i].trimmed() : Lines[i];
            if (line.size() < MinLength)
                continue;
            tried = line.mid(Position, 4);
            if (ValidYear(tried))
                break;
        }
        return SysUtils::StrToInt(tried.trimmed());
    };
    return {scan(First, 1), scan(int(Lines.size()) - 1, -1)};
}

// The span offered is a list of its years: a year past four figures (a damaged file's) is refused, not listed.
TYearSpan Checked(const TYearSpan &Span)
{
    for (const int year : {Span.First, Span.Last})
        if (year < 1 || year > 9999)
            throw EConvertError(QStringLiteral("%1 is not a year of the calendar").arg(year));
    return Span;
}

} // namespace

TYearSpan GetMetYears(TRainFile &File)
{
    // The layout follows the field the forward scan took, valid or, when none was, the last one tried.
    QString tried;
    // The year is looked for at offset 10 before the layout is known. In a file with the year at 8
    // and the month at 13, "2026 01" shows up there as "26 0", and the blank in it selects the
    // Column9 layout. A valid year has four characters and no blank, so it selects the standard
    // one.
    for (int i = 1; i < File.Lines.size(); ++i) {
        if (File.Lines[i].size() < 15)
            continue;
        tried = File.Lines[i].mid(10, 4);
        if (ValidYear(tried))
            break;
    }
    File.Column9 = tried.contains(QLatin1Char(' '));
    return Checked(ScanSpan(File.Lines, 1, 15, File.Column9 ? 8 : 10, false));
}

TYearSpan GetSIMYears(const TRainFile &File)
{
    return Checked(ScanSpan(File.Lines, 1, 5, 0, true));
}

TYearSpan GetCSVYears(const TRainFile &File)
{
    if (File.Format != TFormat::BOM)
        return Checked(ScanSpan(File.Lines, 0, 5, 0, true));
    const QString first = File.Lines.size() > 1 ? FieldAt(Fields(File.Lines[1]), 3) : QString();
    // Braced initialisers run left to right: with fewer than two lines first is empty and its
    // conversion raises before Lines.last() is asked of a list that may be empty.
    return Checked(
        {SysUtils::StrToInt(first.trimmed()), SysUtils::StrToInt(FieldAt(Fields(File.Lines.last()), 3).trimmed())});
}

// Looks at the raw text of the next line, not at whether it would be accepted. A blank or foreign
// line therefore ends the month too, since its year text differs from Year.
bool IsLastLineOfMonth(const TRainFile &File, int Next, const QString &Year, int Month)
{
    if (Next >= File.Lines.size())
        return true;
    const QString &line = File.Lines[Next];
    QString year, month;
    switch (File.Format) {
    case TFormat::LST: {
        const TLayout &at = File.Column9 ? Column9Layout : Column11;
        year = line.mid(at.Year, 4);
        month = line.mid(at.Month, 2);
        break;
    }
    case TFormat::BOM: {
        const QStringList fields = Fields(line);
        year = FieldAt(fields, 3);
        month = FieldAt(fields, 4);
        break;
    }
    default: {
        const QString t = line.trimmed();
        year = t.left(4);
        month = t.mid(4, 2);
    }
    }
    return year.trimmed() != Year || SysUtils::StrToIntDef(month.trimmed(), 0) != Month;
}

// Counts every line of the file, headings included: 2020 to 2022 needs exactly 36. Widening to
// qsizetype before the subtraction keeps the sum out of int range trouble.
bool TwelveLinesPerYear(const TRainFile &File, int StartYear, int EndYear)
{
    return File.Lines.size() == 12 * (qsizetype(EndYear) - StartYear + 1);
}

namespace {

// The station's rows held while the lines are applied; only the fields the file touches are written back.
struct TDayRow {
    // Index 0 is day 1. Empty fields load as 0, and Touched tells the days the file gave.
    std::array<double, 31> Days{};
    std::bitset<31> Touched;
    // Wets and Total are not loaded from the table; they hold only once RecomputeDay has run,
    // which it does for each day stored.
    int Wets = 0;
    double Total = 0;
};
struct TMonthRow {
    std::array<double, 12> Totals{}, Wets{};
    std::bitset<12> Touched;
    // Rain and Gsr are not loaded either, so they may be written only when this is set; otherwise
    // zeros would replace the stored figures.
    bool RainSet = false;
    double Rain = 0, Gsr = 0;
};

using TDayKey = std::pair<QString, int>;

double Stored(TField *Field)
{
    return Field->IsNull() ? 0.0 : Field->AsFloat();
}

// The "#.##" rule: two decimals, 0 for nothing.
double RoundTwo(double Value)
{
    const QString text = SysUtils::FormatFloat(QStringLiteral("#.##"), Value);
    return text.isEmpty() ? 0.0 : SysUtils::StrToFloat(text);
}

// Declared ahead because MonthsFromDays below calls it.
void RainAndGsr(TMonthRow &Row, const Rainfall::TGrowingSeason &Season);

// Holds the station's rows in memory so that new readings combine with those already stored.
// Nothing but missing rows is put in the tables until WriteBack, which issues only UPDATEs.
// References handed out by Day and Month stay good while further rows are added, as std::map does
// not move its elements.
class TStationRows {
public:
    explicit TStationRows(int GaugeID) : FGaugeID(GaugeID)
    {
        const dbUtil::TBoundValues id{{QStringLiteral("GaugeID"), GaugeID}};
        std::unique_ptr<TovQuery> days =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM DayTotal WHERE GaugeID = :GaugeID"), id);
        for (days->First(); !days->Eof(); days->Next())
            LoadDay(days.get());
        std::unique_ptr<TovQuery> months =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :GaugeID"), id);
        for (months->First(); !months->Eof(); months->Next()) {
            TMonthRow &row = FMonths[months->FieldByName(QStringLiteral("Year"))->AsString().trimmed()];
            for (int m = 1; m <= 12; ++m) {
                const QString name = Rainfall::MonthAbbreviation(m);
                row.Totals[m - 1] = Stored(months->FieldByName(name + QStringLiteral("Tot")));
                row.Wets[m - 1] = Stored(months->FieldByName(name + QStringLiteral("Wet")));
            }
        }
    }

    // The daily row of the month, its station-year's twelve rows made when missing.
    TDayRow &Day(const QString &Year, int Month)
    {
        auto found = FDays.find({Year, Month});
        if (found != FDays.end())
            return found->second;
        // The rows must exist in the table because WriteBack only updates. try_emplace then adds
        // the months missing from the map without resetting those already loaded. A month outside
        // 1 to 12 is still not found and raises.
        Rainfall::PopulateDailyTotal(FGaugeID, Year);
        for (int m = 1; m <= 12; ++m)
            FDays.try_emplace({Year, m});
        found = FDays.find({Year, Month});
        if (found == FDays.end())
            throw EDatabaseError(QStringLiteral("DayTotal: month %1 not found").arg(Month));
        return found->second;
    }

    // Makes the station-year's row in the table when it is missing, for the same reason as Day;
    // its new entry starts with zeros.
    TMonthRow &Month(const QString &Year)
    {
        auto found = FMonths.find(Year);
        if (found != FMonths.end())
            return found->second;
        Rainfall::PopulateMonthlyTotal(FGaugeID, Year);
        return FMonths[Year];
    }

    // Writes one UPDATE per changed row, naming only the touched fields. Days that were empty in
    // the table were loaded as 0, so writing whole rows would turn them into recorded zeros.
    void WriteBack()
    {
        for (const auto &[key, row] : FDays) {
            if (row.Touched.none())
                continue;
            QStringList sets{QStringLiteral("Wets = :Wets"), QStringLiteral("MonthTot = :Total")};
            dbUtil::TBoundValues values{{QStringLiteral("GaugeID"), FGaugeID},
                                        {QStringLiteral("Year"), key.first},
                                        {QStringLiteral("Month"), key.second},
                                        {QStringLiteral("Wets"), row.Wets},
                                        {QStringLiteral("Total"), row.Total}};
            for (int d = 0; d < 31; ++d)
                if (row.Touched[d]) {
                    // arg replaces both places at once: d = 4 gives "[Day5] = :D5".
                    sets << QStringLiteral("[Day%1] = :D%1").arg(d + 1);
                    values.append({QStringLiteral("D%1").arg(d + 1), row.Days[d]});
                }
            Rainfall::ProbeWrite(QStringLiteral("Import DayTotal %1 %2").arg(key.first).arg(key.second));
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE DayTotal SET %1 WHERE (GaugeID = :GaugeID) AND ([Year] = "
                                                ":Year) AND ([Month] = :Month)")
                                     .arg(sets.join(QStringLiteral(", "))),
                                 values);
        }
        for (const auto &[year, row] : FMonths) {
            // A row with neither a touched month nor year totals has nothing to set, and its
            // UPDATE would have an empty SET list.
            if (row.Touched.none() && !row.RainSet)
                continue;
            QStringList sets;
            dbUtil::TBoundValues values{{QStringLiteral("GaugeID"), FGaugeID}, {QStringLiteral("Year"), year}};
            for (int m = 0; m < 12; ++m)
                if (row.Touched[m]) {
                    const QString name = Rainfall::MonthAbbreviation(m + 1);
                    // The parameters count months from 0, so February binds :T1 and :W1.
                    sets << QStringLiteral("[%1Tot] = :T%2, [%1Wet] = :W%2").arg(name).arg(m);
                    values.append({QStringLiteral("T%1").arg(m), row.Totals[m]});
                    values.append({QStringLiteral("W%1").arg(m), row.Wets[m]});
                }
            if (row.RainSet) {
                sets << QStringLiteral("Rain = :Rain, Gsr = :Gsr");
                values.append({QStringLiteral("Rain"), row.Rain});
                values.append({QStringLiteral("Gsr"), row.Gsr});
            }
            Rainfall::ProbeWrite(QStringLiteral("Import MonthTot %1").arg(year));
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MonthTot SET %1 WHERE (GaugeID = :GaugeID) AND ([Year] = :Year)")
                                     .arg(sets.join(QStringLiteral(", "))),
                                 values);
        }
    }

    // Needs the figures RecomputeDay left in the touched rows. It assigns rather than adds, so a
    // month already stored by the line loop is simply set again. The year's totals are reworked
    // after each month, and the last pass sees them all.
    void MonthsFromDays(const Rainfall::TGrowingSeason &Season)
    {
        for (auto &[key, day] : FDays) {
            if (day.Touched.none() || key.second < 1 || key.second > 12)
                continue;
            TMonthRow &month = Month(key.first);
            month.Totals[key.second - 1] = day.Total;
            month.Wets[key.second - 1] = day.Wets;
            month.Touched.set(key.second - 1);
            RainAndGsr(month, Season);
        }
    }

private:
    void LoadDay(TDataSet *Days)
    {
        TDayRow &row = FDays[{Days->FieldByName(QStringLiteral("Year"))->AsString().trimmed(),
                              Days->FieldByName(QStringLiteral("Month"))->AsInteger()}];
        for (int i = 0; i < Days->FieldCount(); ++i) {
            TField *field = Days->Field(i);
            bool ok = false;
            // The day number comes from the field's name, "Day17" giving 17, so the order of the
            // table's fields does not matter here.
            const int day = field->FieldName().mid(3).toInt(&ok);
            if (Rainfall::IsDayField(field->FieldName()) && ok && day >= 1 && day <= 31)
                row.Days[day - 1] = Stored(field);
        }
    }

    int FGaugeID;
    std::map<TDayKey, TDayRow> FDays;
    std::map<QString, TMonthRow> FMonths;
};

// Sums all 31 days afresh, so a day given twice replaces its value instead of counting double.
// With 2.5 stored on day 1, a file's 4 on day 2 gives 6.5 and two wet days; a second line with 3
// for day 2 gives 5.5, still two.
void RecomputeDay(TDayRow &Row)
{
    Row.Wets = 0;
    double sum = 0;
    for (double value : Row.Days) {
        if (value > 0)
            ++Row.Wets;
        sum += value;
    }
    Row.Total = RoundTwo(sum);
}

// Reworks both sums from the twelve totals, including months the file did not touch. Both season
// ends count: Start 4 and Stop 10 add seven months to Gsr.
void RainAndGsr(TMonthRow &Row, const Rainfall::TGrowingSeason &Season)
{
    Row.RainSet = true;
    Row.Rain = Row.Gsr = 0;
    for (int m = 1; m <= 12; ++m) {
        Row.Rain += Row.Totals[m - 1];
        if (m >= Season.Start && m <= Season.Stop)
            Row.Gsr += Row.Totals[m - 1];
    }
}

} // namespace

QStringList ProblemLines(const TRainFile &File, const TImportChoice &Choice)
{
    // Must be decided exactly as in ImportRainfall, because the calendar test below applies only
    // when day lines will be stored as days.
    const bool daily = Choice.Daily && !TwelveLinesPerYear(File, Choice.StartYear, Choice.EndYear);
    QStringList problems;
    for (int i = 0; i < File.Lines.size(); ++i) {
        const QString named = QStringLiteral("Line %1 (%2): ").arg(i + 1).arg(File.Lines[i].trimmed().left(40));
        TParsedLine line;
        // The conversion error is caught before the year is compared, so such a line is reported
        // whatever its year. The import parses each line before looking at its year as well and
        // would stop there.
        try {
            if (!File.Parse(i, line))
                continue;
        } catch (const EConvertError &) {
            problems << named + QStringLiteral("its month is no number");
            continue;
        }
        const int year = SysUtils::StrToIntDef(line.Year, 0);
        if (year < Choice.StartYear || year > Choice.EndYear)
            continue;
        // The tests form one chain, so a line yields at most one problem, the month first.
        if (line.Month < 1 || line.Month > 12)
            problems << named + QStringLiteral("%1 is no month").arg(line.Month);
        // The program's own files carry every field of a month's row, a day it lacks as 0: only rain on it is wrong.
        else if (!line.NoDay && daily && line.Value != 0 && !QDate(year, line.Month, line.Day).isValid())
            problems << named + QStringLiteral("%1/%2/%3 is no day")
                                    .arg(line.Day, 2, 10, QLatin1Char('0'))
                                    .arg(line.Month, 2, 10, QLatin1Char('0'))
                                    .arg(year);
        else if (!line.ValueIsNumber || !std::isfinite(line.Value))
            problems << named + QStringLiteral("the reading is no number");
        else if (line.Value < 0)
            problems << named + QStringLiteral("the reading is below 0");
    }
    return problems;
}

void ImportRainfall(const TRainFile &File, const TImportChoice &Choice)
{
    if (const QStringList problems = ProblemLines(File, Choice); !problems.isEmpty())
        throw Exception(QStringLiteral("The file cannot be imported: ") + problems.first());
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const Rainfall::TGrowingSeason season = Rainfall::ReadGrowingSeason();
        const bool daily = Choice.Daily && !TwelveLinesPerYear(File, Choice.StartYear, Choice.EndYear);
        const QString id = QString::number(Choice.GaugeID);
        const QString start = dbUtil::Quote(QString::number(Choice.StartYear));
        const QString end = dbUtil::Quote(QString::number(Choice.EndYear));
        if (Choice.Overwrite) {
            Rainfall::ProbeWrite(QStringLiteral("Import delete"));
            dbUtil::DeleteWhere(QStringLiteral("MonthTot"), QStringLiteral("(GaugeID=") + id + QStringLiteral(") AND (Year >=") +
                                                                start + QStringLiteral(") AND (Year <= ") + end +
                                                                QStringLiteral(")"));
            dbUtil::DeleteWhere(QStringLiteral("DayTotal"), QStringLiteral("(GaugeID =") + id + QStringLiteral(") AND (Year >=") +
                                                                start + QStringLiteral(") AND (Year <= ") + end +
                                                                QStringLiteral(")"));
        }
        // Must come after the delete: rows loaded earlier would still be found in the maps, would
        // not be made again, and the updates would meet no row.
        TStationRows rows(Choice.GaugeID);
        int count = 0;
        double sum = 0;
        QString previousYear;
        int previousMonth = 0;
        TParsedLine line;
        for (int i = 0; i < File.Lines.size(); ++i) {
            if (!File.Parse(i, line))
                continue;
            // A month is one year's month: the running figures restart at any change of either.
            if (line.Month != previousMonth || line.Year != previousYear) {
                count = 0;
                sum = 0;
            }
            previousMonth = line.Month;
            previousYear = line.Year;
            const int year = SysUtils::StrToInt(line.Year);
            if (year < Choice.StartYear || year > Choice.EndYear)
                continue;
            if (!line.NoDay && daily) {
                // Still needed after ProblemLines, which lets an impossible day pass when its
                // value is 0. Day 31 of February with 0 is stored as 0, but day 45 would index
                // outside the array and raises here, rolling the import back.
                if (line.Day < 1 || line.Day > 31)
                    throw EDatabaseError(QStringLiteral("Field 'Day%1' not found").arg(line.Day));
                TDayRow &day = rows.Day(line.Year, line.Month);
                day.Days[line.Day - 1] = line.Value;
                day.Touched.set(line.Day - 1);
                // Every stored value, zero included, keeps the row's totals true to all its days.
                RecomputeDay(day);
                // Taking the row's own figures means the month stored below also covers days that
                // were in the table before.
                count = day.Wets;
                sum = day.Total;
            } else if (line.Value > 0) {
                // Running figures for files read without daily rows: day lines of 5.0, 0 and 3.2
                // give a total of 8.2 and two wet days. A month's total line brings its own
                // wet-day count instead.
                sum += line.Value;
                count = line.NoDay ? line.WetDays : count + 1;
            }
            const bool last = IsLastLineOfMonth(File, i + 1, line.Year, line.Month);
            // A month's total is stored at once, while day lines wait until the month's last line.
            // The month's total must be set before RainAndGsr runs, which sums the year from it.
            if (line.NoDay || last) {
                if (line.Month < 1 || line.Month > 12)
                    throw EDatabaseError(QStringLiteral("MonthTot: no field for month %1").arg(line.Month));
                TMonthRow &month = rows.Month(line.Year);
                month.Totals[line.Month - 1] = RoundTwo(sum);
                month.Wets[line.Month - 1] = count;
                month.Touched.set(line.Month - 1);
                if (last)
                    RainAndGsr(month, season);
            }
        }
        // A month ends where its last line is read; a line after it that is no reading (a file cut short) must not
        // keep the month from its totals, so each touched daily row gives its month the row's own figures.
        if (daily)
            rows.MonthsFromDays(season);
        // Comes last so that each row is written once with its final figures; an exception before
        // this point leaves only the delete and newly made rows for the transaction to undo.
        rows.WriteBack();
    });
}

} // namespace RainImport
