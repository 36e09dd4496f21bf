/*
 * Defines which database queries fill the sections of a barley quality record, and gathers the
 * display texts for one crop area. BuildSections returns the section queries in the order they are
 * added, while RecordFor runs a chain of small queries in which earlier results (the crop's
 * variety, the seed's certification, the paddock's gauge) feed later ones. Missing values mostly
 * become "N/A" through TextOrNotApplicable or GetLatestRecordDateText, though some fields stay
 * empty. JobApplicator and JobComments look up details of a single job by its number.
 */
#include "vek/cropreports/BarleyQA.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace BarleyQA {

using FoodQA::TArea;
using FoodQA::TSqlData;

namespace {

// A missing column and a null value both read as an empty string, so callers can pass the result
// straight to TextOrNotApplicable.
QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Takes the section by value and returns the changed copy, overriding the operation number and
// name that MakeSection left in it.
TSqlData Named(TSqlData Section, int OperationID, const QString &Name)
{
    Section.OperationID = OperationID;
    Section.OperationName = Name;
    return Section;
}

} // namespace

// Five sections come from the table of chemical types, followed by other chemicals, fertilisers
// and grain treatments, which makes eight.
std::vector<TSqlData> BuildSections()
{
    const QString chem = QStringLiteral("Chemrecs");
    std::vector<TSqlData> s;
    const struct {
        const char *Title, *Type;
    } chemicals[] = {{"Seed Treatments", "S"}, {"Herbicides", "H"}, {"Regulators", "R"}, {"Fungicides", "F"},
                     {"Insecticides", "I"}};
    // Each pass differs just in title and type letter; "Herbicides", for instance, filters on
    // Consumables.ChemType = 'H'. A letter added to this table must also join the NOT IN list
    // below, or its chemicals would be listed in two sections.
    for (const auto &c : chemicals)
        s.push_back(FoodQA::MakeSection(
            chem, 1143, QLatin1String(c.Title),
            FoodQA::ChemicalSQL(QStringLiteral("Consumables.ChemType = '%1'").arg(QLatin1String(c.Type)))));
    // Every other kind but defoliants, which the record does not list.
    s.push_back(Named(FoodQA::MakeSection(chem, 1143, QStringLiteral("Other Chemicals"),
                                          FoodQA::ChemicalSQL(QStringLiteral("Nz(Consumables.ChemType, '') NOT IN "
                                                                             "('D', 'F', 'H', 'I', 'R', 'S')"))),
                      1003, QStringLiteral("Other Chemicals")));
    // Both date limits of the grain treatments after this section are strict: a treatment dated
    // the same as the harvest is left out, and so is one dated exactly 170 days later. For
    // date-only values that means days 1 to 169 after the harvest.
    s.push_back(FoodQA::MakeSection(QStringLiteral("Fertrecs"), 1145, QStringLiteral("Fertilisers"), FoodQA::FertiliserSQL()));
    // Treatments of the harvested grain in its store in the 170 days after the harvest.
    s.push_back(Named(FoodQA::MakeSection(
                          QStringLiteral("HarvRecs"), 1004, QStringLiteral("Grain Treatments"),
                          QStringLiteral("SELECT G.JobNo, G.TheDate, G.Rate, G.Consumable AS Item, G.ApplUnit AS Unit, "
                                         "G.Signatory AS LabrName, HarvRecs.PdkID, HarvRecs.[Year], HarvRecs.CropCode FROM "
                                         "HarvRecs INNER JOIN InvChemRecsBrowse AS G ON HarvRecs.HarvDestID = G.HarvDestID "
                                         "WHERE (G.TheDate > HarvRecs.TheDate) AND (G.TheDate < HarvRecs.TheDate + 170)")),
                      1004, QStringLiteral("Grain Treatments")));
    return s;
}

QString TextOrNotApplicable(const QString &Text)
{
    return Text.isEmpty() ? QStringLiteral("N/A") : Text;
}

// Expression is expected to be an aggregate such as Max(TheDate). Extra is pasted directly after
// the generated condition, so it has to bring its own leading space and AND, as the winrowing call
// in RecordFor does.
QString GetLatestRecordDateText(int PdkID, const QString &Season, const QString &CropCode, const QString &Table,
                                const QString &Expression, const QString &Extra)
{
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT %1 FROM %2 ").arg(Expression, Table) +
                                   PABR::BuildPABRIDPdkIDYearCropCodeWhere(0, PdkID, Season, CropCode, true, Table) + Extra,
                               dbUtil::ooReRaise);
    // An aggregate without GROUP BY returns one row even when no record matches, with null in it,
    // so the null test is what catches an area without records. A date value of zero or below also
    // counts as no date.
    if (q->IsEmpty() || q->Field(0)->IsNull() || q->Field(0)->AsFloat() <= 0)
        return QStringLiteral("N/A");
    return SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat, q->Field(0)->AsDateTime());
}

// The crop row is read first because the rest depends on it: without one the function returns at
// once, leaving the other texts and MonthRain empty. Callers should test CropFound before indexing
// MonthRain, which has twelve entries only when the crop was found.
TRecord RecordFor(const TArea &Area)
{
    TRecord r;
    auto crop = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropStats.Area, CropStats.TotYield, CropStats.ContractNumber, CropStats.VarietyID, "
                       "CropVarieties.Variety FROM CropStats LEFT JOIN CropVarieties ON CropStats.VarietyID = "
                       "CropVarieties.VarietyID WHERE (CropStats.PdkID = :P) AND (CropStats.[Year] = :Y) AND "
                       "(CropStats.CropCode = :C)"),
        {{QStringLiteral("P"), Area.PdkID}, {QStringLiteral("Y"), Area.Season}, {QStringLiteral("C"), Area.CropCode}});
    r.CropFound = !crop->IsEmpty();
    if (!r.CropFound)
        return r;
    r.Variety = Text(crop.get(), QStringLiteral("Variety"));
    // The seed: its certification and generation, and the purchase of generation 1 of that certification.
    r.Generation = QStringLiteral("N/A");
    // Stays "-1" when the area has no seed row, and becomes "N/A" when the row has no
    // certification number. The purchase query further down runs in either case, with that text as
    // the number to look for.
    QString certification = QStringLiteral("-1");
    auto seed = dbUtil::OpenQuery(QStringLiteral("SELECT CertificationNo, LastSeedGeneration FROM InventorySeedGenerations ") +
                                      Global::GetPdkYearCropWhereClause(Area.PdkID, Area.Season, Area.CropCode, true),
                                  dbUtil::ooReRaise);
    if (!seed->IsEmpty()) {
        certification = TextOrNotApplicable(Text(seed.get(), QStringLiteral("CertificationNo")));
        r.Generation = TextOrNotApplicable(Text(seed.get(), QStringLiteral("LastSeedGeneration")));
    }
    r.ContractNo = TextOrNotApplicable(Text(crop.get(), QStringLiteral("ContractNumber")));
    // Tonnage is the stored yield as text, while the rate below is calculated: a TotYield of 120
    // over an Area of 40 gives "3.0 T/Ha".
    r.Tonnage = TextOrNotApplicable(Text(crop.get(), QStringLiteral("TotYield")));
    r.YieldPerHa = SysUtils::Format(QStringLiteral("%.1f"), {Global::SafeDivide(crop->FieldByName(QStringLiteral("TotYield"))->AsFloat(),
                                                                                crop->FieldByName(QStringLiteral("Area"))->AsFloat())}) +
                   QStringLiteral(" T/Ha");
    // LEFT JOINs keep the sowing record when its crop or units can't be found, so the rate still
    // appears, with blanks around the slash.
    auto sown = dbUtil::OpenQuery(
        QStringLiteral("SELECT CropRecs.SowRate, PlantUnit.Unit AS PlantUnits, PerUnit.Unit AS PlantUnitsPer FROM "
                       "((CropRecs LEFT JOIN CropNames ON CropRecs.CropId = CropNames.CropID) LEFT JOIN Units AS "
                       "PlantUnit ON CropNames.PlantUnits = PlantUnit.UnitID) LEFT JOIN Units AS PerUnit ON "
                       "CropNames.PlantUnitsPer = PerUnit.UnitID ") +
            PABR::BuildPABRIDPdkIDYearCropCodeWhere(0, Area.PdkID, Area.Season, Area.CropCode, true, QStringLiteral("CropRecs")),
        dbUtil::ooReRaise);
    // The rate comes from the first row returned; the query asks for no order, so with several
    // sowings which one is shown is up to the database. The pattern prints at least one digit
    // before the point and at most three after it: 75.5 stays "75.5" and 0.25 stays "0.25".
    // Without a sowing record SowingRate is empty, not "N/A".
    if (!sown->IsEmpty())
        r.SowingRate = SysUtils::FormatFloat(QStringLiteral("#########0.###"), sown->FieldByName(QStringLiteral("SowRate"))->AsFloat()) +
                       QStringLiteral(" ") +
                       SysUtils::Format(QStringLiteral("%s / %s"), {Text(sown.get(), QStringLiteral("PlantUnits")),
                                                                    Text(sown.get(), QStringLiteral("PlantUnitsPer"))});
    // Certification and variety must both match, and rows whose Purchase is 0 are left out. The
    // variety comes from the crop row opened at the top, so that query has to stay open until
    // here.
    auto bought = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TheDate FROM Inventory WHERE (SeedGeneration = 1) AND "
                                                        "(CertificationNo = :N) AND (VarietyID = :V) AND (Purchase <> 0)"),
                                         {{QStringLiteral("N"), certification},
                                          {QStringLiteral("V"), crop->FieldByName(QStringLiteral("VarietyID"))->AsInteger()}});
    r.DatePurchased = bought->IsEmpty() || bought->Field(0)->IsNull()
                          ? QStringLiteral("N/A")
                          : SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat, bought->Field(0)->AsDateTime());
    // Stays 0 when the paddock isn't found, and the rainfall query below then looks for gauge 0.
    int gauge = 0;
    auto pdk = dbUtil::OpenBoundQuery(QStringLiteral("SELECT PaddockList.Pdk, PaddockList.AArea, PaddockList.GaugeId, "
                                                     "PaddockList.Notes, SoilList.Soil FROM PaddockList LEFT JOIN SoilList "
                                                     "ON PaddockList.SoilId = SoilList.SoilID WHERE PaddockList.PdkID = :P"),
                                      {{QStringLiteral("P"), Area.PdkID}});
    if (!pdk->IsEmpty()) {
        r.PaddockNo = Text(pdk.get(), QStringLiteral("Pdk"));
        r.PaddockArea = Text(pdk.get(), QStringLiteral("AArea")) + QStringLiteral(" ") + Global::GetAreaUnitShortName();
        r.PaddockComments = Text(pdk.get(), QStringLiteral("Notes"));
        r.SoilType = TextOrNotApplicable(Text(pdk.get(), QStringLiteral("Soil")));
        gauge = pdk->FieldByName(QStringLiteral("GaugeId"))->AsInteger();
    }
    // The gauge's months of the season.
    auto rain = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM MonthTot WHERE (GaugeID = :G) AND ([Year] = :Y)"),
                                       {{QStringLiteral("G"), gauge}, {QStringLiteral("Y"), Area.Season}});
    // "NR" marks a season with no rainfall row for the gauge. When the row exists but a month in
    // it is null, that month becomes an empty string, so the two cases can be told apart.
    r.RainYear = Area.Season;
    for (const char *m : {"JanTot", "FebTot", "MarTot", "AprTot", "MayTot", "JunTot", "JulTot", "AugTot", "SepTot",
                          "OctTot", "NovTot", "DecTot"})
        r.MonthRain << (rain->IsEmpty() ? QStringLiteral("NR") : Text(rain.get(), QLatin1String(m)));
    auto notes = dbUtil::OpenBoundQuery(QStringLiteral("SELECT WeatherNotes, AcquirersNotes FROM CropQANotes WHERE (PdkID "
                                                       "= :P) AND ([Year] = :Y) AND (CropCode = :C)"),
                                        {{QStringLiteral("P"), Area.PdkID},
                                         {QStringLiteral("Y"), Area.Season},
                                         {QStringLiteral("C"), Area.CropCode}});
    // Without a notes row both texts keep their empty default and are not turned into "N/A".
    if (!notes->IsEmpty()) {
        r.WeatherNotes = Text(notes.get(), QStringLiteral("WeatherNotes"));
        r.GeneralComments = Text(notes.get(), QStringLiteral("AcquirersNotes"));
    }
    r.DateHarvested = GetLatestRecordDateText(Area.PdkID, Area.Season, Area.CropCode, QStringLiteral("HarvRecs"),
                                              QStringLiteral("Max(TheDate)"));
    // Restricting MachRecs to operation 11 is what makes this date the winrowing; without it the
    // latest machinery job of any kind would be shown.
    r.DateWinrowed = GetLatestRecordDateText(Area.PdkID, Area.Season, Area.CropCode, QStringLiteral("MachRecs"),
                                             QStringLiteral("Max(TheDate)"), QStringLiteral(" AND (MachOpID = 11)"));
    r.DateSown = GetLatestRecordDateText(Area.PdkID, Area.Season, Area.CropCode, QStringLiteral("CropRecs"),
                                         QStringLiteral("Max(TheDate)"));
    // The previous crop: the sowing's own record of it, or the paddock's crop of the season before.
    r.PreviousCrop = QStringLiteral("N/A");
    // The 0 passed here and the test below make an absent or unset previous crop lead to the
    // search in the season before.
    const int previous = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT PrevCropID FROM CropRecs ") +
            PABR::BuildPABRIDPdkIDYearCropCodeWhere(0, Area.PdkID, Area.Season, Area.CropCode, true, QStringLiteral("CropRecs")),
        0, dbUtil::CurrentDataAlias);
    if (previous < 1) {
        // Seasons are stored as text, so the year is converted, reduced by one and quoted again:
        // "2021" looks for '2020'. A season that isn't a plain whole number converts to 0 and the
        // search is then for '-1'.
        auto before = dbUtil::OpenQuery(
            QStringLiteral("SELECT Year, cropstats.CropId, CropNames.CropName FROM cropstats INNER JOIN CropNames ON "
                           "cropstats.CropId = CropNames.CropID WHERE (year = %1) AND (pdkid = %2) ORDER BY "
                           "cropstats.Year DESC")
                .arg(dbUtil::Quote(QString::number(Area.Season.trimmed().toInt() - 1)))
                .arg(Area.PdkID),
            dbUtil::ooReRaise);
        if (!before->IsEmpty())
            r.PreviousCrop = Text(before.get(), QStringLiteral("CropName"));
    } else {
        // The sowing record holds just the crop's number, so its name needs a second lookup; if
        // that finds nothing, PreviousCrop remains "N/A".
        auto name = dbUtil::OpenBoundQuery(QStringLiteral("SELECT CropName FROM CropNames WHERE CropID = :C"),
                                           {{QStringLiteral("C"), previous}});
        if (!name->IsEmpty())
            r.PreviousCrop = Text(name.get(), QStringLiteral("CropName"));
    }
    return r;
}

// Goes from the job's machinery record through the shared WorkRecsKey to the labour records and on
// to the names. With several people on the job, the first row returned wins, and no order is
// requested. A job without a labour record gives an empty string.
QString JobApplicator(int JobNo)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT LabrList.LabrName FROM (MachRecs INNER JOIN LabrRecs ON "
                                                   "MachRecs.WorkRecsKey = LabrRecs.WorkRecsKey) INNER JOIN LabrList ON "
                                                   "LabrRecs.LabrID = LabrList.LabrID WHERE MachRecs.JobNo = :J"),
                                    {{QStringLiteral("J"), JobNo}});
    return q->IsEmpty() ? QString() : Text(q.get(), QStringLiteral("LabrName"));
}

// Reads the first notes row of the job; no row and a null note both give an empty string.
QString JobComments(int JobNo)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("Select notes from Jobnotes WHERE JobNo = :J"), {{QStringLiteral("J"), JobNo}});
    return q->IsEmpty() ? QString() : Text(q.get(), QStringLiteral("notes"));
}

} // namespace BarleyQA
