/*
 * Builds the SQL texts and the title suffix of the cotton ginning report; no query is run here.
 * GinningSQL supplies the columns and joins, and ReportSQL narrows that text to actual records and
 * the chosen dates before it appends the sort. Suffix sends its dates through the same
 * BudgetAndDates::Narrow, so the title matches the rows only when both get the same arguments.
 * DestinationsSQL stands apart from the other three.
 */
#include "vek/cropreports/CottonReports.h"

#include "vek/cropreports/BudgetAndDates.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QStringList>

namespace CottonReports {

namespace {

// These names are CottRecs columns used twice: GinningSQL selects each one by itself and PerBale
// adds them up, so a name added here reaches both the columns and the bale total.
const QStringList Discounts = {QStringLiteral("GradeDiscounts"),  QStringLiteral("ColourDiscounts"),
                               QStringLiteral("LeafDiscounts"),   QStringLiteral("StapleDiscounts"),
                               QStringLiteral("MicronDiscounts"), QStringLiteral("StrengthDiscounts"),
                               QStringLiteral("OtherDiscounts")};
const QStringList Premiums = {QStringLiteral("GradePremiums"),  QStringLiteral("ColourPremiums"),
                              QStringLiteral("LeafPremiums"),   QStringLiteral("StaplePremiums"),
                              QStringLiteral("MicronPremiums"), QStringLiteral("StrengthPremiums"),
                              QStringLiteral("OtherPremiums")};

// The rates (per kilogram of lint) of a bale times its lint weight; nothing for a bale without lint weight.
QString PerBale(const QStringList &Rates, const QString &Name)
{
    QStringList terms;
    // In Access SQL one Null makes a whole sum Null, so each rate is wrapped separately and a
    // missing one counts as 0.
    for (const QString &r : Rates)
        terms << QStringLiteral("Nz(CottRecs.%1, 0)").arg(r);
    // Rates of 0.02 and 0.03 on 200 kg of lint give (0.02 + 0.03) * 200 = 10. Without the inner
    // parentheses the weight would multiply the last rate alone.
    return QStringLiteral("IIf(Nz(CottRecs.LintKg, 0) <> 0, (%1) * CottRecs.LintKg, 0) AS %2")
        .arg(terms.join(QStringLiteral(" + ")), Name);
}

} // namespace

QString GinningSQL()
{
    QStringList columns = {
        QStringLiteral("HarvRecs.ClientID"), QStringLiteral("PaddockList.BusinessUnit"),
        QStringLiteral("HarvRecs.Receipt"), QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"),
        QStringLiteral("PaddockList.FarmID"), QStringLiteral("HarvRecs.PdkID"), QStringLiteral("HarvRecs.[Year]"),
        QStringLiteral("HarvRecs.TheDate"), QStringLiteral("HarvRecs.HarvRecsKey"), QStringLiteral("CropNames.CropName"),
        QStringLiteral("CropVarieties.Variety"),
        QStringLiteral("IIf(Nz(HarvRecs.HarvDestID, 0) <= 0 OR HarDsLst.Destination IS NULL, '<none>', "
                       "HarDsLst.Destination) AS Destination"),
        QStringLiteral("HarvRecs.TotUnits"), QStringLiteral("HarvRecs.TotCottonUnits"),
        QStringLiteral("CottRecs.BaleNumbers"), QStringLiteral("CottRecs.LintKg"), QStringLiteral("CottRecs.GradeCode"),
        QStringLiteral("CottRecs.ColourCode"), QStringLiteral("CottRecs.LeafCode"), QStringLiteral("CottRecs.StapleCode"),
        QStringLiteral("CottonMicronaire.Micronaire"), QStringLiteral("CottRecs.StrengthCode"),
        QStringLiteral("CottRecs.PricePerKg"), QStringLiteral("CottRecs.GrossIncome")};
    for (const QString &c : Discounts + Premiums)
        columns << QStringLiteral("CottRecs.") + c;
    columns << QStringLiteral("CottRecs.NetIncome") << PerBale(Discounts, QStringLiteral("BaleDiscounts"))
            << PerBale(Premiums, QStringLiteral("BalePremiums"));
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(
               " FROM (((((CottRecs INNER JOIN HarvRecs ON CottRecs.HarvRecsKey = HarvRecs.HarvRecsKey) "
               "INNER JOIN CropVarieties ON HarvRecs.VarietyID = CropVarieties.VarietyID) "
               "INNER JOIN CropNames ON CropVarieties.CropID = CropNames.CropID) "
               "INNER JOIN PaddockList ON HarvRecs.PdkID = PaddockList.PdkID) "
               "LEFT JOIN HarDsLst ON HarvRecs.HarvDestID = HarDsLst.HarvDestID) "
               "LEFT JOIN CottonMicronaire ON CottRecs.MicronID = CottonMicronaire.MicronID");
}

QString ReportSQL(bool Dates, TDateTime From, TDateTime To)
{
    // GinningSQL has neither WHERE nor ORDER BY, so the conditions go in first and the sort can be
    // appended as plain text.
    QString sql = GinningSQL(), ignored;
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(0, false, QStringLiteral("HarvRecs")));
    BudgetAndDates::Narrow(sql, ignored, QStringLiteral("HarvRecs"), 0, QString(), Dates, From, To);
    return sql + QStringLiteral(" ORDER BY CropNames.CropName, CropVarieties.Variety, HarvRecs.TheDate DESC, "
                                "HarvRecs.Receipt, CottRecs.BaleNumbers");
}

QString Suffix(const QString &Season, bool Dates, TDateTime From, TDateTime To)
{
    // With dates, "9999" is dropped so that it does not stand before the date text; the query
    // stays empty because only the suffix is wanted from Narrow.
    QString suffix = Dates && Season == QLatin1String("9999") ? QString() : Season, sql;
    BudgetAndDates::Narrow(sql, suffix, QStringLiteral("HarvRecs"), 0, QString(), Dates, From, To);
    return suffix.trimmed().isEmpty() ? QStringLiteral("9999") : suffix.trimmed();
}

QString DestinationsSQL()
{
    return QStringLiteral("SELECT HarDsLst.Destination FROM (HarvRecs INNER JOIN CropNames ON HarvRecs.CropId = "
                          "CropNames.CropID) INNER JOIN HarDsLst ON HarvRecs.HarvDestID = HarDsLst.HarvDestId WHERE "
                          "(CropType LIKE ") +
           dbUtil::StrToSQL(QStringLiteral("Cotton")) +
           QStringLiteral(") GROUP BY CropNames.CropType, HarDsLst.Destination");
}

} // namespace CottonReports
