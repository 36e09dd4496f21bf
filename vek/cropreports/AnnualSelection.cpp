/*
 * Supplies the report names and descriptions, builds the SQL texts the selector needs, and turns
 * crop rows into area objects that can be narrowed down. Most functions keep no state and return a
 * text for the caller to run. For crop areas, the rows of CropAreaSQL go through CropAreaOf one at
 * a time and are listed under AreaKey. OffersCropChoice then reads those keys, and KeepAreas cuts
 * the list to the chosen rows.
 */
#include "vek/cropreports/AnnualSelection.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/reports/ReportSelections.h"

#include <QSet>

#include <algorithm>

namespace AnnualSelection {

namespace {

QString Text(TDataSet *Row, const QString &Name)
{
    // A column missing from the row and a Null value both give the empty default, here and in the
    // two helpers below. A renamed query column therefore causes no error, only empty texts and
    // zeros.
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

int Int(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

double Float(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

} // namespace

const QString CropAreasRoutine = QStringLiteral("Cropwise Annual Summary Report initialisation");

QStringList EntryNames(bool Marrick, bool Budget)
{
    // The position of a name is its TEntry value, so names must stay in the order of the enum. The
    // Marrick names can be left out without shifting the others because they come last.
    QStringList names = {QStringLiteral("Annual Paddock Summary"), QStringLiteral("Annual Paddock Crop Summary"),
                         QStringLiteral("Annual Cropping Summary"),
                         QStringLiteral("Operations and Financial Summary Report")};
    if (Marrick && !Budget)
        names << QStringLiteral("Marrick's Block Costing Report") << QStringLiteral("Marrick's ROCE Report")
              << QStringLiteral("Marrick's Capital Recharge Report");
    return names;
}

bool IsClientSpecific(int Entry)
{
    // Relies on the three client-specific values being consecutive; an entry placed between them
    // would count as client-specific too.
    return Entry >= reBlockCosting && Entry <= reCapitalRecharge;
}

QString Story(int Entry, const QString &PaddockTerm)
{
    // The term lands in the middle of a sentence, so "Paddock" becomes "paddock".
    const QString term = PaddockTerm.toLower();
    switch (Entry) {
    case reAnnualPaddock:
        return SysUtils::Format(QStringLiteral("This report lists all paddock details, income and expenses for %s. The "
                                               "report groups records by paddocks and farms. "),
                                {term});
    case reAnnualPaddockCrop:
        return SysUtils::Format(QStringLiteral("This report lists all cropping details, income and expenses for %s. The "
                                               "report groups records by paddocks and farms. "),
                                {term});
    case reAnnualCropping:
        return SysUtils::Format(
            QStringLiteral("This report lists all Crop details, income and expenses for the selected Season(s). for your "
                           "selected Crops and Variety... listed in farm, %s groupings."),
            {term});
    case reOpsFinancial:
        return SysUtils::Format(QStringLiteral("This report lists all paddock details, income and expenses for %s with "
                                               "Totals for each Operation. The report groups records by paddocks and "
                                               "farms."),
                                {term});
    case reBlockCosting:
        return QStringLiteral(
            "This report will produce a spreadsheet view of all block costing summary data for each selected block");
    case reROCE: return QStringLiteral("This report will produce the standard ROCE report");
    // Also covers an index that is no entry, such as -1.
    default: return QString();
    }
}

// The grouping names every selected column and there are no aggregates, so it only removes
// duplicate rows; a column added to the select list must be added there too. The left join keeps
// crops whose client has no ClientBudget row, with an empty BusinessUnit. CropAreaOf reads the
// result by column name, so the names and the alias must stay in step with it.
const QString AnnualPdkSummaryCropsSQL = QStringLiteral(
    "SELECT ClientBudget.ChildName AS BusinessUnit, CropStats.ClientID, PaddockList.Farm, PaddockList.FarmID, "
    "CropStats.[Year], PaddockList.Pdk, CropStats.PdkID, CropNames.CropName, CropVarieties.CropID, "
    "CropVarieties.Variety, CropStats.VarietyID, CropStats.CropCode, CropStats.Area, CropStats.HarvType FROM "
    "((((CropStats INNER JOIN CropVarieties ON (CropStats.VarietyID = CropVarieties.VarietyID) AND (CropStats.CropID "
    "= CropVarieties.CropID)) INNER JOIN CropNames ON CropVarieties.CropID = CropNames.CropID) INNER JOIN PaddockList "
    "ON CropStats.PdkID = PaddockList.PdkID) LEFT JOIN ClientBudget ON CropStats.ClientID = ClientBudget.ID) WHERE "
    "(PaddockList.FarmID IS NOT NULL) AND (CropStats.PdkID IS NOT NULL) AND (CropVarieties.CropID IS NOT NULL) AND "
    "(CropStats.VarietyID IS NOT NULL) GROUP BY ClientBudget.ChildName, CropStats.ClientID, PaddockList.Farm, "
    "PaddockList.FarmID, CropStats.[Year], PaddockList.Pdk, CropStats.PdkID, CropNames.CropName, CropVarieties.CropID, "
    "CropVarieties.Variety, CropStats.VarietyID, CropStats.CropCode, CropStats.Area, CropStats.HarvType ORDER BY "
    "ClientBudget.ChildName, PaddockList.Farm, CropStats.[Year], PaddockList.Pdk, CropNames.CropName, "
    "CropVarieties.Variety, CropStats.CropCode");

QString CropAreaSQL(int BudgetID)
{
    QString sql = AnnualPdkSummaryCropsSQL;
    dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats_Budget"), QStringLiteral("CropStats"));
    // Zero means no budget. Any other value moves the whole text, joins and sort included, to the
    // budget table first and then limits it to that budget.
    if (BudgetID != 0) {
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(BudgetID));
    }
    return sql;
}

QString CropAreaCaption(const QString &Crop, const QString &Variety, const QString &CropCode, double Area,
                        const QString &AreaUnit, const QString &HarvType)
{
    // Wheat, variety Red, code A, area 12.5 and unit ha give "Wheat : Red (A 12.5 ha)". Rounding
    // to three decimals affects only this text; the area object keeps the full value.
    QString caption = SysUtils::Format(QStringLiteral("%s : %s"), {Crop, Variety}) + QStringLiteral(" (") + CropCode +
                      QStringLiteral(" ") + SysUtils::FloatToStr(Global::RoundToDecimals(3, Area)) +
                      QStringLiteral(" ") + AreaUnit + QStringLiteral(")");
    if (HarvType.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        caption += QStringLiteral(" (") + QStringLiteral("Hay") + QStringLiteral(")");
    return caption;
}

TReportAreaObject *CropAreaOf(TDataSet *Row, const QString &AreaUnit)
{
    // Plain new with no owner yet: the caller must store or delete the object.
    auto *a = new TReportAreaObject;
    a->BusinessUnit = Text(Row, QStringLiteral("BusinessUnit"));
    a->ClientID = Int(Row, QStringLiteral("ClientID"));
    a->Farm = Text(Row, QStringLiteral("Farm"));
    a->FarmID = Int(Row, QStringLiteral("FarmID"));
    a->Pdk = Text(Row, QStringLiteral("Pdk"));
    a->PdkID = Int(Row, QStringLiteral("PdkID"));
    a->CropName = Text(Row, QStringLiteral("CropName"));
    a->CropID = Int(Row, QStringLiteral("CropID"));
    a->Variety = Text(Row, QStringLiteral("Variety"));
    a->VarietyID = Int(Row, QStringLiteral("VarietyID"));
    a->Season = Text(Row, QStringLiteral("Year"));
    a->Area = Float(Row, QStringLiteral("Area"));
    // Trimmed before the caption is built, so padding in the stored code does not show up inside
    // the brackets.
    a->CropCode = Text(Row, QStringLiteral("CropCode")).trimmed();
    // Comes last because it reads the fields set above. The harvest type is used only here and is
    // not kept in the object.
    a->Text = CropAreaCaption(a->CropName, a->Variety, a->CropCode, a->Area, AreaUnit, Text(Row, QStringLiteral("HarvType")));
    return a;
}

QString AreaKey(const TReportAreaObject &Area)
{
    // The separator keeps pairs apart: farm 1 with paddock 23 and farm 12 with paddock 3 would
    // both read "123" without it. The crop is left out on purpose of the comparison in
    // OffersCropChoice, so two crops on one paddock share a key.
    return QString::number(Area.FarmID) + QStringLiteral("!KRN!") + QString::number(Area.PdkID);
}

bool OffersCropChoice(const TStringList &Areas, int Seasons)
{
    // With fewer than two areas there is nothing to narrow. With several seasons, areas on one
    // paddock may belong to different years, so no choice is offered.
    if (Areas.Count() < 2 || Seasons != 1)
        return false;
    // The set reduces the list to its distinct paddocks. Two crops on paddock 7 of farm 3 leave
    // the single key "3!KRN!7" and give true; an area on another paddock makes it two keys and
    // gives false.
    QSet<QString> keys;
    for (int i = 0; i < Areas.Count(); ++i)
        keys.insert(Areas.Strings(i));
    return keys.size() == 1;
}

void KeepAreas(TStringList &Areas, const QList<int> &Kept)
{
    // Equal counts are taken to mean that every row is kept, so Kept must hold distinct, valid row
    // numbers. An empty Kept removes all areas.
    if (Kept.size() == Areas.Count())
        return;
    // Runs backwards because deleting a row moves the later ones up. With four rows and 1 and 3
    // kept, row 2 goes first and then row 0, while the numbers in Kept still fit.
    for (int i = Areas.Count() - 1; i >= 0; --i)
        if (!Kept.contains(i))
            Areas.Delete(i);
}

QString OperationsSQL(bool ViticultureOnly)
{
    // The optional condition sits between the WHERE part and the sort, so it has to begin with
    // AND. The sort uses the stored operation text.
    return QStringLiteral("SELECT Operations.OperationID, Operations.Operation FROM Operations INNER JOIN Activities ON "
                          "Operations.PrimaryActivityID = Activities.ActivityID WHERE (NOT Activities.Disabled) AND "
                          "(GroupID = 0)") +
           (ViticultureOnly ? QString() : QStringLiteral(" AND (Operations.OperationID <> 1177)")) +
           QStringLiteral(" ORDER BY Operation");
}

QString ClientCountSQL(int UserID)
{
    // Access has no COUNT(DISTINCT ...), so the distinct clients are selected first and then
    // counted. A client with several filter rows counts once.
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ClientID FROM RptFarmFilter WHERE UserID = %1)").arg(UserID);
}

QString AllocatedCountSQL(int UserID, TDateTime StartDate, TDateTime EndDate)
{
    // An allocation counts only if it lies wholly inside the dates: for 1 July to 30 June, one
    // that starts on 25 June is left out even if it ends in July.
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT rptFarmFilter.ClientID FROM (rptFarmFilter INNER JOIN "
                          "ClientBudget ON rptFarmFilter.ClientID = ClientBudget.ID) INNER JOIN OverheadRecsAllocated ON "
                          "ClientBudget.ID = OverheadRecsAllocated.ClientID WHERE (rptFarmFilter.UserID = %1) AND "
                          "(OverheadRecsAllocated.StartDate >= %2) AND (OverheadRecsAllocated.EndDate <= %3))")
        .arg(QString::number(UserID), dbUtil::DateToSQL(StartDate), dbUtil::DateToSQL(EndDate));
}

QString AllocateInfoSQL(int UserID, TDateTime StartDate, TDateTime EndDate)
{
    // The date is looked up by a subquery for each client, so a client without an allocation still
    // gets a row, with a Null LastAllocated. Only the end date is tested here, unlike in
    // AllocatedCountSQL. The grouping merges repeated filter rows of a client.
    return QStringLiteral("SELECT ClientBudget.ChildName, (SELECT MAX(OverheadRecsAllocated.EndDate) FROM "
                          "OverheadRecsAllocated WHERE (OverheadRecsAllocated.ClientID = ClientBudget.ID) AND "
                          "(OverheadRecsAllocated.EndDate BETWEEN %2 AND %3)) AS LastAllocated FROM rptFarmFilter INNER "
                          "JOIN ClientBudget ON rptFarmFilter.ClientID = ClientBudget.ID WHERE rptFarmFilter.UserID = %1 "
                          "GROUP BY ClientBudget.ID, ClientBudget.ChildName ORDER BY ClientBudget.ChildName")
        .arg(QString::number(UserID), dbUtil::DateToSQL(StartDate), dbUtil::DateToSQL(EndDate));
}

TDateTime AllocationEndDate(int Season, int CurrentSeason, TDateTime Today)
{
    if (Season == CurrentSeason) {
        const QDate d = SysUtils::DateTimeToQDate(Today);
        // Taking a day off the first of the month needs no month lengths or year change: 15 March
        // 2024 gives 29 February 2024, and any day in January gives 31 December of the year
        // before.
        return SysUtils::EncodeDate(d.year(), d.month(), 1) - 1;
    }
    return SysUtils::EncodeDate(Season, 6, 30);
}

QString AllocatedMonthText(TDateTime Date)
{
    // Zero is the empty date, so it reads as no allocation. The leading space lets the text follow
    // a label directly.
    return Date > 0 ? QStringLiteral(" ") + SysUtils::FormatDateTime(QStringLiteral("mmmm yyyy"), Date)
                    : QStringLiteral(" ") + QStringLiteral("None");
}

QString ProjectYearsSQL(int UserID)
{
    // Aggregates without grouping return one row even when the clients have no projects; both
    // dates are then Null, which the reader of the row must allow for.
    return QStringLiteral("SELECT MIN(Projects.StartDate) AS FirstDate, MAX(Projects.EndDate) AS LastDate FROM Projects INNER JOIN "
                          "ClientProjects ON Projects.ProjectID = ClientProjects.ProjectID WHERE ClientProjects.ClientID "
                          "IN (SELECT DISTINCT ClientID FROM rptFarmFilter WHERE UserID = %1)")
        .arg(UserID);
}

QString ProjectPdksSQL(int ProjectID, int UserID)
{
    // A project can cover paddocks of several clients; those of clients outside the user's filter
    // are left out.
    return QStringLiteral("SELECT ClientID, PdkID FROM ProjectPdks WHERE ProjectID = %1  AND ClientID IN (SELECT "
                          "DISTINCT ClientID FROM rptFarmFilter WHERE UserID = %2) ")
        .arg(ProjectID)
        .arg(UserID);
}

QStringList ProjectYears(int Earliest, int Latest)
{
    // Guarantees at least one year: 2021 to 2023 gives 2023, 2022, 2021, while an earliest of 2023
    // with a latest of 2020 gives just 2023.
    Latest = std::max(Latest, Earliest);
    QStringList years;
    for (int y = Latest; y >= Earliest; --y)
        years << QString::number(y);
    return years;
}

} // namespace AnnualSelection
