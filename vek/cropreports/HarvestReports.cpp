/*
 * Builds the delivery query of a harvest report and totals delivered quantities of mixed units.
 * ReportSQL narrows the browse query to records with PABRID 0 and the given dates, sets the
 * entry's sort and sends the two destination entries through WithHarvestUnit. TCommonUnitTotal
 * works apart from the query: Start sets the display unit, Add collects deliveries, and Value,
 * Text and UnitName can be read at any point after that.
 */
#include "vek/cropreports/HarvestReports.h"

#include "vek/cropreports/BudgetAndDates.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include "lib/ovdata/SQLMassage.h"

namespace HarvestReports {

namespace {

// Indexed by the entry number, so the rows must stay in the order of TEntry.
const char *const Sorts[] = {
    "CropName;Variety;Farm;Pdk;Harvrecs.Year;HarvRecs.TheDate",
    "Class;CropName;Variety;Harvrecs.Year;HarvRecs.TheDate",
    "Farm;Pdk;CropName;Variety;Harvrecs.Year;HarvRecs.TheDate",
    "Destination;CropName;Variety;Harvrecs.Year;HarvRecs.TheDate",
    "Destination;Class;CropName;Variety;Harvrecs.Year;HarvRecs.TheDate",
};

// The position of Word as a keyword of the statement's code (never inside a quoted text or a name), -1 when none.
int FindKeyword(const QString &SQL, const QString &Word)
{
    // The offset found in the mask is applied to the statement itself, so the mask has to keep
    // every character's position.
    const QString code = SQLMassage::SQLCodeMask(SQL);
    return int(code.indexOf(Word, 0, Qt::CaseInsensitive));
}

} // namespace

QString ReportSQL(int Entry, bool Dates, TDateTime From, TDateTime To)
{
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("HarvMonResults")), ignored;
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(HarvRecs.PABRID = 0)"));
    BudgetAndDates::Narrow(sql, ignored, QStringLiteral("HarvRecs"), 0, QString(), Dates, From, To);
    if (Entry < heByCrops || Entry > heByDestinationGrades)
        return sql;
    const QString sort = QLatin1String(Sorts[Entry]);
    // One A per sort field: the heByCrops text has 5 semicolons, which gives 6 letters.
    dbUtil::SetSQLTextSortOrder(sql, sort, QString(sort.count(u';') + 1, u'A'));
    // The sort has to be in place first, because WithHarvestUnit extends the one it finds before
    // PIVOT.
    return Entry >= heByDestinations ? WithHarvestUnit(sql) : sql;
}

QString WithHarvestUnit(const QString &SQL)
{
    QString sql = SQL;
    const int from = FindKeyword(sql, QStringLiteral(" FROM "));
    if (from < 0)
        return sql;
    sql.insert(from, QStringLiteral(" ,CropNames.HarvestUnit"));
    // Each word is searched for after the previous insertion, since that moved the text behind it.
    for (const QString &word : {QStringLiteral(" ORDER BY "), QStringLiteral(" PIVOT ")}) {
        const int at = FindKeyword(sql, word);
        if (at >= 0)
            sql.insert(at, QStringLiteral(", CropNames.HarvestUnit"));
    }
    return sql;
}

QString StandardReportName(int Entry)
{
    switch (Entry) {
    case heByCrops: return QStringLiteral("qrep_Harvrecs1");
    case heByGrades: return QStringLiteral("qrep_Harvrecs2");
    case heByPaddocks: return QStringLiteral("qrep_Harvrecs3");
    default: return QString();
    }
}

int ReportDisplayUnit()
{
    return Units::UseMetricUnits ? 3 : 20;
}

void TCommonUnitTotal::Start(int DisplayUnit)
{
    FTotal = 0;
    FDisplayUnit = DisplayUnit;
    FBaseUnit = -1;
    FConvertible = DisplayUnit > 0;
}

void TCommonUnitTotal::Add(int HarvestUnit, double Quantity)
{
    if (!FConvertible)
        return;
    const int smaller = Units::SmallerCompatibleUnit(HarvestUnit, FDisplayUnit);
    if (smaller == -1) {
        FConvertible = false;
        return;
    }
    // FTotal is held in the base unit, so lowering the display unit needs no rescaling: 2 t
    // followed by 500 kg shows as 2500 in kg.
    if (Units::GetUnitScale(smaller) < Units::GetUnitScale(FDisplayUnit))
        FDisplayUnit = smaller;
    FBaseUnit = Units::SmallestUnitOfSameType(FDisplayUnit);
    if (FBaseUnit == -1) {
        FConvertible = false;
        return;
    }
    FTotal += Units::UnitConvert(HarvestUnit, FBaseUnit, Quantity);
}

double TCommonUnitTotal::Value() const
{
    if (!FConvertible)
        return 0;
    // The base unit stays -1 until a delivery is added, and then there is nothing to convert.
    return FBaseUnit == -1 ? 0 : Units::UnitConvert(FBaseUnit, FDisplayUnit, FTotal);
}

QString TCommonUnitTotal::Text() const
{
    if (!FConvertible)
        return QStringLiteral("* ") + QStringLiteral("N/A").toLower();
    return SysUtils::FormatFloat(QStringLiteral("#########0.##"), Value());
}

QString TCommonUnitTotal::UnitName() const
{
    return FConvertible ? Units::GetUnitName(FDisplayUnit, Units::unShort) : QString();
}

} // namespace HarvestReports
