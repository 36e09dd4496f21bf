/*
 * Turns a choice of chemical report into a query, a title suffix and the name of the routine that
 * previews it. BuildSQL takes its starting text from BaseSQL, adds the budget, plan and date
 * conditions, and leaves the sort order to FinishSQL, which applies the fields chosen by
 * DispatchOf. Entry, ByCrops and ReportIndex have to be the same in these steps, since together
 * they decide the source table and the columns that may be sorted on. The label and season helpers
 * at the end serve the finished report and don't touch that query.
 */
#include "vek/cropreports/ChemApplications.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QScopeGuard>

namespace ChemApplications {

// The list is sorted after it is built, so a position in the result doesn't follow the order
// written here: index 0 is "Adjuvant", not "Defoliant". Look entries up by name, not by a fixed
// number.
QStringList ChemTypeNames()
{
    QStringList names = {QStringLiteral("Defoliant"),    QStringLiteral("Fungicide"),     QStringLiteral("Herbicide"),
                         QStringLiteral("Insecticide"),  QStringLiteral("Regulator"),     QStringLiteral("Seed Dressing"),
                         QStringLiteral("Wetting Agent"), QStringLiteral("Adjuvant"),     QStringLiteral("Spraying Oil"),
                         QStringLiteral("Attractant"),   QStringLiteral("Organic"),       QStringLiteral("Rodenticide")};
    names.sort(Qt::CaseInsensitive);
    return names;
}

namespace {

// The table the plan condition and the date condition qualify.
QString MainTable(int Entry, bool ByCrops, int ReportIndex)
{
    // ReportIndex is tested before Entry, as in BaseSQL, because the record sheet and the spray
    // record use their own source whatever entry is selected. When a source changes in BaseSQL,
    // the name here has to change with it, or the plan condition will refer to a table that isn't
    // in the query.
    if (ReportIndex == RecordSheetIndex)
        return QStringLiteral("ChemRecsBrowse");
    if (ReportIndex == SprayRecordIndex)
        return QStringLiteral("ChemrecsSprayBrowse");
    if (Entry == eActives)
        return ByCrops ? QStringLiteral("rptCropActivesHist") : QStringLiteral("rptChemRecsActives");
    if (Entry == eSoftness)
        return QStringLiteral("rptChemSoftness");
    return QStringLiteral("ChemRecs");
}

} // namespace

QString BaseSQL(int Entry, bool ByCrops, int ReportIndex, bool SeasonsMode)
{
    using BrowseQueries::BrowseSQL;
    if (ReportIndex == SprayRecordIndex)
        return BrowseSQL(QStringLiteral("ChemSprayDiary"));
    if (ReportIndex == RecordSheetIndex) {
        // The same column list serves SELECT and GROUP BY, which folds the rows of a job into one:
        // a job with three chemicals on one date gives a single line. With the season included, a
        // job recorded under two seasons gives two lines.
        const QString columns = QStringLiteral("ChemRecsBrowse.ClientID, ChemRecsBrowse.BusinessUnit, "
                                               "ChemRecsBrowse.JobNo, ChemRecsBrowse.TheDate") +
                                (SeasonsMode ? QStringLiteral(", ChemRecsBrowse.[Year]") : QString());
        return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ChemRecsBrowse GROUP BY ") + columns;
    }
    // The area and chemical variants of a listing share one query; they differ later in layout and
    // sort order, which DispatchOf supplies.
    switch (Entry) {
    case eApplicationsByArea:
    case eApplicationsByChemical:
    case eTypesByType:
    case eTypesByArea:
        return BrowseSQL(ByCrops ? QStringLiteral("CropChemHist") : QStringLiteral("ChemRecsRpt"));
    case eConditionsByArea:
    case eConditionsByChemical:
        return BrowseSQL(ByCrops ? QStringLiteral("CropChemSprayConditions") : QStringLiteral("ChemConditions"));
    case eTargetsByTarget:
    case eTargetsByArea:
        return BrowseSQL(ByCrops ? QStringLiteral("CropChemTargets") : QStringLiteral("ChemTargets"));
    // These texts already carry a WHERE, so any further condition must be merged into it with
    // InsertSQLWhere.
    case eActives:
        return ByCrops ? QStringLiteral("SELECT rptCropActivesHist.* FROM rptCropActivesHist WHERE (Active IS NOT NULL)")
                       : QStringLiteral("SELECT rptChemRecsActives.* FROM rptChemRecsActives WHERE (Active IS NOT NULL)");
    // There is no crop version of this report. The empty text makes BuildSQL stop early, and
    // DispatchOf returns an empty dispatch for the same combination.
    case eSoftness:
        return ByCrops ? QString() : QStringLiteral("SELECT rptChemSoftness.* FROM rptChemSoftness ");
    default:
        return QString();
    }
}

// The steps depend on each other: the plan condition goes in first, then the budget's table swap,
// then the dates. An empty SQL in the result means that the combination has no report, and callers
// should check for it before going on to FinishSQL.
TGenerated BuildSQL(const TGenerateInput &In)
{
    TGenerated out;
    // The season column is requested exactly when the report isn't limited by two dates.
    QString sql = BaseSQL(In.Entry, In.ByCrops, In.ReportIndex, !In.TwoDates);
    if (sql.isEmpty())
        return out;
    const QString table = MainTable(In.Entry, In.ByCrops, In.ReportIndex);
    // The plan condition names its table: the listings' texts join more than one table with a PABRID.
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(In.BudgetID, false, table));
    out.Suffix = In.SeasonText;
    // A budget replaces the season text in the title instead of following it.
    if (In.BudgetID > 0) {
        out.Suffix = QStringLiteral(" - Budget: ") + In.BudgetName;
        // The table name has to be swapped before the join is extended, because the search text
        // below already contains CropStats_Budget. In the other order it would find nothing.
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        // Crop code alone would also match the crop rows of other budgets; comparing PABRID with
        // BudgetID ties each chemical record to its own budget's row. Texts without this exact
        // join are left unchanged.
        sql.replace(QStringLiteral("(ChemRecs.CropCode = CropStats_Budget.CropCode)"),
                    QStringLiteral("(ChemRecs.CropCode = CropStats_Budget.CropCode) AND "
                                   "(ChemRecs.PABRID = CropStats_Budget.BudgetID)"));
    }
    // The spray record keeps the order written in its own query: it is skipped here, and its
    // dispatch has no sort fields for FinishSQL to apply.
    if (In.ReportIndex != SprayRecordIndex)
        dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    // The plain listing of actives is passed over here and gets its date limits in FinishSQL, so
    // its suffix stays the season or budget text.
    if (In.TwoDates && (In.Entry != eActives || In.ReportIndex > 0)) {
        const QString from = dbUtil::DateToSQL(In.FromDate), to = dbUtil::DateToSQL(In.ToDate);
        const QString pattern = In.ReportIndex == SprayRecordIndex ? QStringLiteral("From %s to %s")
                                                                   : QStringLiteral("Between %s and %s");
        // The dates overwrite the suffix set above, so a report with both a budget and two dates
        // shows the dates alone.
        out.Suffix = QStringLiteral(" ") +
                     SysUtils::Format(pattern, {SysUtils::DateToStr(In.FromDate), SysUtils::DateToStr(In.ToDate)});
        const QString field = In.ReportIndex == SprayRecordIndex  ? QStringLiteral("ChemRecsSprayBrowse.TheDate")
                              : In.ReportIndex == RecordSheetIndex ? QStringLiteral("ChemRecsBrowse.TheDate")
                                                                   : QStringLiteral("ChemRecs.TheDate");
        // Both ends are inclusive, so records dated on the first or the last day are kept.
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(%1 >= %2) AND (%1 <=%3)").arg(field, from, to));
    }
    out.SQL = sql;
    return out;
}

// ReportIndex again comes before Entry, so the two special reports ignore the entry and the crop
// switch. An unknown entry gives an empty dispatch.
TDispatch DispatchOf(int Entry, bool ByCrops, int ReportIndex, int Grouping, bool ViticultureRecord)
{
    const QString standard = QStringLiteral("ShowStandardReport");
    const QString byArea = QStringLiteral("Farm;Pdk;Year;Chemical"), byCrop = QStringLiteral("Variety;CropName;Year;Consumable");
    // ViticultureRecord changes just the preview routine of the spray record; the query from
    // BaseSQL is the same for both forms.
    if (ReportIndex == SprayRecordIndex)
        return {ViticultureRecord ? QStringLiteral("PreviewViticultureSprayRecord")
                                  : QStringLiteral("PreviewPesticideApplicationRecord"),
                QString(), QString(), QString()};
    if (ReportIndex == RecordSheetIndex)
        return {QStringLiteral("PreviewChemicalApplicationRecordSheet"), QString(), QString(),
                QStringLiteral("ChemRecsBrowse.BusinessUnit;ChemRecsBrowse.TheDate;ChemRecsBrowse.JobNo")};
    // The sort list starts with what the report is arranged by: the chemical listing starts with
    // Chemical or Consumable, the area listing with Farm and Pdk. A change to a listing's
    // arrangement therefore needs the matching change in its sort list.
    switch (Entry) {
    case eApplicationsByArea:
        return ByCrops ? TDispatch{standard, QStringLiteral("qrep_cropchemhist"), byCrop,
                                   QStringLiteral("CropName;Variety;Farm;Pdk;Year;TheDate")}
                       : TDispatch{QStringLiteral("PreviewChemicalsByPaddocks"), QString(), QString(),
                                   QStringLiteral("Farm;Pdk;Chemrecs.Year;TheDate;JobNo")};
    case eApplicationsByChemical:
        return ByCrops ? TDispatch{standard, QStringLiteral("qrep_cchermbychem"), byCrop,
                                   QStringLiteral("Consumable;CropName;Farm;Pdk;Year;TheDate")}
                       : TDispatch{standard, QStringLiteral("qrep_chembychem"), byArea,
                                   QStringLiteral("Chemical;Farm;Pdk;Year;TheDate")};
    case eTypesByType:
        return ByCrops ? TDispatch{QStringLiteral("PreviewCropChemicalTypesByType"), QString(), QString(),
                                   QStringLiteral("ChemType;CropName;Farm;Pdk;Year;TheDate")}
                       : TDispatch{QStringLiteral("PreviewChemicalTypesByType"), QString(), QString(),
                                   QStringLiteral("ChemType;Farm;Pdk;Year;TheDate")};
    case eTypesByArea:
        return ByCrops ? TDispatch{QStringLiteral("PreviewCropChemicalTypesByCrop"), QString(), QString(),
                                   QStringLiteral("CropName;ChemType;Farm;Pdk;Year;TheDate")}
                       : TDispatch{QStringLiteral("PreviewChemicalTypesByPaddock"), QString(), QString(),
                                   QStringLiteral("Farm;Pdk;ChemType;Year;TheDate")};
    case eConditionsByArea:
        return ByCrops ? TDispatch{QStringLiteral("PreviewCropSprayConditionsByCrop"), QString(), QString(),
                                   QStringLiteral("CropName;Year;Thedate")}
                       : TDispatch{QStringLiteral("PreviewSprayConditionsByPaddock"), QString(), QString(),
                                   QStringLiteral("Farm;Pdk;Year;Thedate")};
    case eConditionsByChemical:
        return ByCrops ? TDispatch{QStringLiteral("PreviewCropSprayConditionsByChemical"), QString(), QString(),
                                   QStringLiteral("Consumable;Year;TheDate")}
                       : TDispatch{QStringLiteral("PreviewSprayConditionsByChemical"), QString(), QString(),
                                   QStringLiteral("Chemical;Farm;Pdk;Year;TheDate")};
    case eTargetsByTarget:
        return ByCrops ? TDispatch{standard, QStringLiteral("qrep_CropChemTargets"), byCrop,
                                   QStringLiteral("Target;CropName;Variety;Farm;Pdk;Year;TheDate")}
                       : TDispatch{standard, QStringLiteral("qrep_ChemTargets"), byArea,
                                   QStringLiteral("Target;Farm;Pdk;Year;TheDate")};
    case eTargetsByArea:
        return ByCrops ? TDispatch{standard, QStringLiteral("qrep_CropChemTargets2"), byCrop,
                                   QStringLiteral("CropName;Variety;Farm;Pdk;Target;Year;TheDate")}
                       : TDispatch{standard, QStringLiteral("qrep_ChemTargets2"), byArea,
                                   QStringLiteral("Farm;Pdk;Target;Year;TheDate")};
    case eActives:
        return ByCrops ? TDispatch{standard, QStringLiteral("qrep_ActivesonCrops"), byCrop,
                                   QStringLiteral("Active;CropName;Variety;Farm;Pdk;Year;TheDate")}
                       : TDispatch{standard, QStringLiteral("qrep_ActiveByActive"), QStringLiteral("Farm;Pdk;Year"),
                                   QStringLiteral("Active;Farm;Pdk;Year;TheDate")};
    // Grouping picks the leading sort field: 0 sorts by farm and paddock, 1 by farm, 2 by region.
    // qBound keeps the index inside the array, so -1 is treated as 0 and 5 as 2.
    case eSoftness: {
        if (ByCrops)
            return {};
        static const char *const sorts[] = {"Farm;Pdk;Year;ChemType;Active;Chemical", "Farm;Year;ChemType;Active;Chemical",
                                            "Region;Year;ChemType;Active;Chemical"};
        return {QStringLiteral("PreviewSustainableChoiceReport"), QString(), QString(),
                QLatin1String(sorts[qBound(0, Grouping, 2)])};
    }
    default:
        return {};
    }
}

// Expects the text produced by BuildSQL and the dispatch for the same report. It returns a changed
// copy, so the stored query can be finished again with another sort order or other dates.
QString FinishSQL(const QString &SQL, const TDispatch &Dispatch, int Entry, bool TwoDates, TDateTime FromDate,
                  TDateTime ToDate)
{
    QString sql = SQL;
    if (!Dispatch.SortFields.isEmpty())
        dbUtil::SetSQLTextSortOrder(sql, Dispatch.SortFields, QString());
    // TheDate is left unqualified, so the one condition serves both the paddock and the crop
    // source of the actives. BETWEEN includes both end dates.
    if (Entry == eActives && TwoDates)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(TheDate BETWEEN %1 AND %2)")
                                        .arg(dbUtil::DateToSQL(FromDate), dbUtil::DateToSQL(ToDate)));
    return sql;
}

// Counts rows, not distinct crops: two rows of the same crop with different varieties also give
// "Various Crops".
QString CropLabel(const QStringList &Crops, const QStringList &Varieties)
{
    // An area without crops gives a single space, so a caller testing the label with isEmpty would
    // not recognise this case.
    if (Crops.isEmpty())
        return QStringLiteral(" ");
    if (Crops.size() > 1)
        return QStringLiteral("Various Crops");
    // value(0) gives an empty string when the variety list is empty, where first() would need an
    // element. " Wheat" with "Mace " gives "Wheat / Mace".
    return SysUtils::Format(QStringLiteral("%s / %s"), {Crops.first().trimmed(), Varieties.value(0).trimmed()});
}

// The query is prepared once and reused for each label with new parameter values. The database
// alias is read here, so an object created before the alias changes goes on using the earlier one.
TCropLabels::TCropLabels() : FQuery(std::make_unique<TovQuery>())
{
    FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    FQuery->SetRequestLive(false);
    FQuery->SetSQL(QStringLiteral("SELECT Crop, Variety FROM CropStatsBrowse WHERE (FarmID = :FarmID) AND (PdkID = :PdkID) "
                                  "AND ([Year] = :Year)"));
}

TCropLabels::~TCropLabels() = default;

QString TCropLabels::Label(int FarmID, int PdkID, const QString &Year)
{
    // Closes any earlier result before the parameters change, so that Open runs the query again
    // with the new values.
    FQuery->Close();
    FQuery->ParamByName(QStringLiteral("FarmID")).SetAsInteger(FarmID);
    FQuery->ParamByName(QStringLiteral("PdkID")).SetAsInteger(PdkID);
    FQuery->ParamByName(QStringLiteral("Year")).SetAsString(Year);
    // Set up before Open so that the query is closed on every way out, including an exception
    // while opening or reading. The label doesn't depend on the open query, as the names have been
    // copied into the lists by then.
    const auto close = qScopeGuard([this] { FQuery->Close(); });
    FQuery->Open();
    QStringList crops, varieties;
    // Both lists grow together, one entry per row, so the same position in each belongs to the
    // same crop.
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        crops << FQuery->FieldByName(QStringLiteral("Crop"))->AsString();
        varieties << FQuery->FieldByName(QStringLiteral("Variety"))->AsString();
    }
    return CropLabel(crops, varieties);
}

// Tells a suffix that is just a year from one holding dates or a budget name. " 2021" passes after
// trimming; an empty text, " Between ... and ..." and " - Budget: ..." fail the number conversion.
bool IsSingleSeason(const QString &Suffix)
{
    // "9999" stands for no single season: the column stays.
    const QString s = Suffix.trimmed();
    bool ok = false;
    const int season = s.toInt(&ok);
    // The length limit also turns away numbers written with extra characters, such as "02021",
    // which would convert to a valid year.
    return ok && season > 0 && season != 9999 && s.size() <= 4;
}

} // namespace ChemApplications
