/*
 * Builds SQL conditions, reads table lists, and splits, converts and shortens text. The
 * where-clause functions write plain field names and leave the alias and the WHERE to Condition,
 * so the qualifying rule sits in one place. Two pieces of state outlive a call: the parse
 * delimiter, which ParseStringEx uses until it is reset, and the saved separators, which
 * UseDotDecimalSeparator fills for RestoreDecimalSeparator. A caller that changes either has to
 * put it back.
 */
#include "vek/db/GlobalText.h"

#include "lib/ovutil/ovSysUtils.h"
#include "platform/rtl/Delimited.h"

#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "platform/rtl/SeparatorSwitch.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBoundaryFinder>

namespace Global {
namespace {

// Shared by every ParseStringEx call, so a delimiter set for one import stays in force for the
// next until ResetParseDelimiter.
QChar g_parseDelimiter = QLatin1Char(',');
// There is one slot for each saved separator, which is why the switch to "." cannot be nested: a
// second switch would save the dot settings over the locale's own.
QChar g_savedDecimal = QLatin1Char('.');
QChar g_savedThousand = QLatin1Char(',');

QString Condition(QString Text, bool AddWhere, const QString &TableAlias)
{
    // Qualifies by replacing field names in the finished text: with alias P, " (PdkID = 5) "
    // becomes " ([P].PdkID = 5) ". A field that is new to the clauses needs its own replacement
    // here.
    if (!TableAlias.isEmpty()) {
        const QString prefix = QLatin1Char('[') + TableAlias + QLatin1String("].");
        Text = SysUtils::StringReplace(Text, QStringLiteral("PdkID"), prefix + QLatin1String("PdkID"),
                                       rfReplaceAll | rfIgnoreCase);
        Text = SysUtils::StringReplace(Text, QStringLiteral("[Year]"), prefix + QLatin1String("[Year]"),
                                       rfReplaceAll | rfIgnoreCase);
        Text = SysUtils::StringReplace(Text, QStringLiteral("CropCode"), prefix + QLatin1String("CropCode"),
                                       rfReplaceAll | rfIgnoreCase);
    }
    // No blank is needed after WHERE because each clause starts with one.
    return AddWhere ? QLatin1String(" WHERE") + Text : Text;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString GetPdkWhereClause(int PdkID, bool AddWhere, const QString &TableAlias)
{
    return Condition(QStringLiteral(" (PdkID = %1) ").arg(PdkID), AddWhere, TableAlias);
}

QString GetYearWhereClause(const QString &Year, bool AddWhere, const QString &TableAlias)
{
    return Condition(QStringLiteral(" ([Year] = %1) ").arg(dbUtil::Quote(Year)), AddWhere, TableAlias);
}

QString GetPdkYearWhereClause(int PdkID, const QString &Year, bool AddWhere, const QString &TableAlias)
{
    return Condition(QStringLiteral(" (PdkID = %1) AND ([Year] = %2) ").arg(PdkID).arg(dbUtil::Quote(Year)), AddWhere,
                     TableAlias);
}

QString GetPdkYearCropWhereClause(int PdkID, const QString &Year, const QString &CropCode, bool AddWhere,
                                  const QString &TableAlias)
{
    // Both texts go in with a single arg call, so a "%" and digit inside Year is not taken as a
    // place marker and filled with CropCode.
    return Condition(QStringLiteral(" (PdkID = %1) AND ([Year] = %2) AND (CropCode = %3) ")
                         .arg(PdkID)
                         .arg(dbUtil::Quote(Year), dbUtil::Quote(CropCode)),
                     AddWhere, TableAlias);
}

QString GetPdkYearCropInClause(const QString &PdkIDs, const QString &Years, const QString &CropCodes, bool AddWhere,
                               const QString &TableAlias)
{
    return Condition(
        QStringLiteral(" (PdkID IN (%1)) AND ([Year] IN (%2)) AND (CropCode IN (%3)) ").arg(PdkIDs, Years, CropCodes),
        AddWhere, TableAlias);
}

QVariant GetTableListArray(const QString &Condition_)
{
    QString sql = QStringLiteral("SELECT TableName FROM TableList ");
    // The condition comes without the word WHERE, so a clause built by the functions above has to
    // be made with AddWhere false.
    if (!Condition_.isEmpty())
        sql += QLatin1String(" WHERE ") + Condition_;
    // Opened with errors raised rather than reported: they reach the caller, and the query is freed on every path.
    ovData::Initialise();
    const auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::QueriesAlias);
    query->SetSQL(sql);
    dbUtil::SafeOpenDataset(query.get(), dbUtil::ooReRaise);
    QVariantList names;
    for (query->First(); !query->Eof(); query->Next())
        names << query->Field(0)->AsString();
    if (names.isEmpty())
        return QVariant();
    return names;
}

std::unique_ptr<TStringList> GetTableList(const QString &Condition_)
{
    const QVariant names = GetTableListArray(Condition_);
    // The null variant for "no rows" becomes nullptr here, so a list that is returned has at least
    // one name.
    if (names.isNull() || names.toList().isEmpty())
        return nullptr;
    auto list = std::make_unique<TStringList>();
    for (const QVariant &name : names.toList())
        list->Add(name.toString());
    return list;
}

double SafeDivide(double Numerator, double Denominator)
{
    return ovSysUtils::SafeDivide(Numerator, Denominator);
}

double SafeStrToFloat(const QString &Text, double Default)
{
    const QString text = SysUtils::Trim(Text);
    double value = 0;
    if (text.isEmpty() || !SysUtils::TryStrToFloat(text, value, SysUtils::FormatSettings()))
        return Default;
    return value;
}

// Works in one of two ways: the trimmed form without blank delimiters goes to Delimited, and the
// other combinations use the character loop below. Old contents of Fields are cleared first in
// both.
int ParseStringEx(const QString &Text, TStringList *Fields, bool SpacesDelimit, bool TrimFields)
{
    if (!Fields)
        throw Exception(QStringLiteral("Global.ParseStringEx() - StringList not assigned!?"));
    Fields->Clear();
    const QString text = TrimFields ? SysUtils::Trim(Text) : Text;
    // An empty text has no fields, whereas in the loop below a lone delimiter gives two empty
    // ones.
    if (text.isEmpty())
        return 0;

    if (!SpacesDelimit && TrimFields) {
        // The file imports' form: the program's one delimited-text reader, so a doubled quote is one quote.
        const QChar separators[2] = {g_parseDelimiter, QLatin1Char('\t')};
        for (const QString &field : Delimited::SplitRecord(text, QStringView(separators, 2)))
            Fields->Add(field);
        return Fields->Count();
    }
    const auto add = [&](const QString &field) { Fields->Add(TrimFields ? SysUtils::Trim(field) : field); };
    const int n = int(text.size());
    int start = 0;
    bool inQuotes = false;
    for (int i = 0; i < n; ++i) {
        QChar c = text[i];
        // A run of blanks counts as one delimiter. In "a  b" the second blank delimits, so the
        // first field is "a " untrimmed or "a" trimmed, and the next is "b".
        if (SpacesDelimit && !inQuotes && c == QLatin1Char(' ')) {
            int j = i;
            while (j < n && text[j] == QLatin1Char(' '))
                ++j;
            // Blanks at the end of the line delimit nothing: they stay in the last field instead
            // of adding an empty one.
            if (j >= n)
                break;
            // The last blank of the run delimits; the blanks before it stay with the previous field.
            i = j - 1;
            // Treated as a tab from here on, so the branch below does the splitting for blanks
            // too.
            c = QLatin1Char('\t');
        }
        if (!inQuotes && (c == g_parseDelimiter || c == QLatin1Char('\t'))) {
            add(text.mid(start, i - start));
            start = i + 1;
        } else if (c == QLatin1Char('"')) {
            // Quotes just switch the protection on and off here; they remain in the field text
            // until the pass after the loop.
            inQuotes = !inQuotes;
        }
    }
    // What follows the last delimiter is a field even when empty: "a," gives "a" and "".
    add(text.mid(start));

    for (int k = 0; k < Fields->Count(); ++k) {
        const QString field = Fields->Strings(k);
        // The length test keeps a field that is a single quote from counting as both its opening
        // and closing one.
        if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
            Fields->SetStrings(k, field.mid(1, field.size() - 2));
    }
    return Fields->Count();
}

void SetParseDelimiter(QChar Delimiter)
{
    g_parseDelimiter = Delimiter;
}

void ResetParseDelimiter()
{
    g_parseDelimiter = QLatin1Char(',');
}

QChar ParseDelimiter()
{
    return g_parseDelimiter;
}

void GetMonthAbbreviation(int Month, QString &Result)
{
    // Fixed English names, independent of the locale.
    static const char *const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (Month >= 1 && Month <= 12)
        Result = QString::fromLatin1(names[Month - 1]);
}

QString ToLocalDecimalSeparator(const QString &Text)
{
    QString result = Text;
    const QChar sep = SysUtils::FormatSettings().DecimalSeparator;
    for (QChar &c : result)
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            c = sep;
    return result;
}

void UseDotDecimalSeparator()
{
    SysUtils::SwitchToDotSeparators(g_savedDecimal, g_savedThousand);
}

void RestoreDecimalSeparator()
{
    SysUtils::RestoreSavedSeparators(g_savedDecimal, g_savedThousand);
}

QString ProperCase(const QString &Text)
{
    QString result = Text;
    bool afterWordChar = false;
    for (QChar &c : result) {
        if (IsAsciiLetter(c))
            c = afterWordChar ? c.toLower() : c.toUpper();
        // Digits continue a word while other characters end it: "block 2b" becomes "Block 2b" and
        // "O'BRIEN" becomes "O'Brien".
        afterWordChar = IsAsciiLetter(c) || IsAsciiDigit(c);
    }
    return result;
}

QString CollapseWhiteSpace(const QString &Text)
{
    QString result;
    result.reserve(Text.size());
    for (QChar c : Text) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
        // Looks at the result, not at Text, so converted tabs and line breaks join the run: "a",
        // tab, line feed, blank, "b" gives "a b".
        if (c == QLatin1Char(' ') && result.endsWith(QLatin1Char(' ')))
            continue;
        result += c;
    }
    return SysUtils::Trim(result);
}

QString GetOrdinalSuffix(TDateTime Date)
{
    if (!IsLanguage(QStringLiteral("EN")))
        return QString();
    // 11, 12 and 13 are not listed and so get "th." like the other days.
    switch (SysUtils::DayOf(Date)) {
    case 1:
    case 21:
    case 31:
        return QCoreApplication::translate("Global", "st.");
    case 2:
    case 22:
        return QCoreApplication::translate("Global", "nd.");
    case 3:
    case 23:
        return QCoreApplication::translate("Global", "rd.");
    default:
        return QCoreApplication::translate("Global", "th.");
    }
}

QString FormatDateWithOrdinal(const QString &DayFormat, const QString &MonthFormat, const QString &YearFormat,
                              TDateTime Date)
{
    // The suffix is attached directly to the formatted day, so DayFormat has to end with the day
    // number.
    return SysUtils::FormatDateTime(DayFormat, Date) + GetOrdinalSuffix(Date) + QLatin1Char(' ') +
           SysUtils::FormatDateTime(MonthFormat, Date) + QLatin1Char(' ') + SysUtils::FormatDateTime(YearFormat, Date);
}

QString FitTextToWidth(const QString &Text, const QFont &Font, int Width, bool CutAtStart)
{
    // A 96 dpi device, whatever the screen: the report's layout units are pixels at 96 dpi.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 96 dots per inch divided by 0.0254 metres is about 3780 dots per metre.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    const QFontMetricsF metrics(Font, &device);
    if (metrics.horizontalAdvance(Text) <= Width)
        return Text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, Text);
    QList<qsizetype> bounds;
    // Collects the cut positions, one more than there are graphemes: "abc" gives 0, 1, 2, 3.
    // Cutting just there keeps a surrogate pair or a letter with its combining accent whole.
    for (qsizetype at = 0; at >= 0; at = graphemes.toNextBoundary())
        bounds << at;
    if (bounds.isEmpty() || bounds.last() != Text.size())
        bounds << Text.size();
    // The longest run of whole characters that fits, found by halving.
    qsizetype lo = 0, hi = bounds.size() - 1;
    // Gives Count graphemes from the side that is kept: for "abc" and 2, "ab", or "bc" with
    // CutAtStart.
    auto piece = [&](qsizetype Count) {
        return CutAtStart ? Text.mid(bounds[bounds.size() - 1 - Count]) : Text.left(bounds[Count]);
    };
    while (lo < hi) {
        // Rounded up so that the range always shrinks: with lo 5 and hi 6, rounding down would try
        // 5 again and again. If 6 of 10 graphemes fit, the tries are 5, 8, 6 and 7.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(piece(mid)) <= Width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Empty when not even one grapheme fits.
    return piece(lo);
}

} // namespace Global
