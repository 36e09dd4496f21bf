/*
 * Keeps one shared set of item-column settings and turns the texts of report definitions into
 * fields, a query, a season test and a title. SetStdReportOptions replaces the whole set and
 * LoadColumnInfo hands out a reference to it, so whoever holds that reference sees later settings
 * too. The text functions keep no state; SplitDefinitionLine passes each piece through
 * UnquoteDefinitionText.
 */
#include "vek/reports/StandardReports.h"

namespace StandardReports {

namespace {
TLoadColumnInfo &Info()
{
    // Built at the first call, so reading before anything was set gives the defaults: no columns,
    // empty texts.
    static TLoadColumnInfo info;
    return info;
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}
} // namespace

void SetStdReportOptions(QStringList ColumnList, bool UseShortNames, const QString &MasterTable,
                         const QString &ValueMask, const QString &PdkTotalExpr, const QString &FooterTotalExpr,
                         const QString &SummaryTotalExpr, const QString &BusinessUnitTotalExpr)
{
    Info() = TLoadColumnInfo{std::move(ColumnList), UseShortNames, MasterTable,      ValueMask,
                             PdkTotalExpr,          FooterTotalExpr, SummaryTotalExpr, BusinessUnitTotalExpr};
}

const TLoadColumnInfo &LoadColumnInfo()
{
    return Info();
}

QString UnquoteDefinitionText(const QString &Text)
{
    if (Text.size() <= 1 || !IsQuote(Text[0]))
        return Text;
    QString result = Text.mid(1);
    if (result.size() > 1 && IsQuote(result.back())) {
        result.chop(1);
        result.replace(QStringLiteral("'#39'"), QStringLiteral("'"), Qt::CaseInsensitive);
    }
    return result;
}

QStringList SplitDefinitionLine(const QString &Line)
{
    QString line = Line;
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    if (line.isEmpty())
        return {};
    QStringList fields;
    bool quoted = false;
    qsizetype start = 0;
    // The line a, "b, c", d; gives three fields: a / b, c / d. The comma inside the quotes leaves
    // the run open, and a trailing comma would add an empty last field.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (IsQuote(c))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted) {
            fields << UnquoteDefinitionText(line.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    fields << UnquoteDefinitionText(line.mid(start).trimmed());
    return fields;
}

QString DefinitionSQL()
{
    return QStringLiteral("SELECT StandardReports.* FROM StandardReports WHERE ([Report] = :Report)");
}

bool IsSingleSeason(const QString &Season)
{
    bool ok = false;
    const int value = Season.trimmed().toInt(&ok);
    // "2015" passes; "0", "9999" and "02015" (five characters) do not.
    return ok && value > 0 && value != 9999 && Season.trimmed().size() <= 4;
}

QString ReportTitle(const QString &Caption, const QString &Season, bool ShowDetails)
{
    QString title = Caption;
    if (Season != QLatin1String("9999"))
        title += QLatin1Char(' ') + Season;
    if (!ShowDetails)
        title += QStringLiteral(" (Summary)");
    return title;
}

} // namespace StandardReports
