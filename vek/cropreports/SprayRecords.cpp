/*
 * Turns query rows and plain values into the text lines of the spray record and the application
 * sheet, and builds the softness scorecard's SQL. ReadRows copies a dataset into rows that hold
 * both values and display texts, which Str and Num read back. WalkJob folds one job's consecutive
 * rows into a TJobRow and moves the caller's Index on, so calling it until Index reaches the end
 * covers the whole set. The printed columns are separate string lists, in which blank strings hold
 * a line's level. No state is kept between calls except in what the caller passes.
 */
#include "vek/cropreports/SprayRecords.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QSet>

namespace SprayRecords {

namespace {

// Up to two decimals without trailing zeros: 2.50 prints as "2.5" and 0 as "0".
const QString RateMask = QStringLiteral("#########0.##");

// The texts kept for each row: the value and its display text.
const QString TextSuffix = QStringLiteral("\x01text");

QString Fmt(double V)
{
    return SysUtils::FormatFloat(RateMask, V);
}

} // namespace

// Each column is stored twice, its value under the field name and its display text under the name
// plus TextSuffix, so numbers can be calculated with and still print as the dataset formats them.
// A null field gives an empty variant and an empty text. A negative Most reads to the end, and 0
// reads nothing.
std::vector<TRow> ReadRows(TDataSet *DataSet, int Most)
{
    std::vector<TRow> rows;
    if (!DataSet || !DataSet->Active())
        return rows;
    const int count = DataSet->FieldCount();
    for (; !DataSet->Eof() && (Most < 0 || int(rows.size()) < Most);) {
        TRow row;
        for (int i = 0; i < count; ++i) {
            TField *f = DataSet->Field(i);
            const bool null = f->IsNull();
            row.insert(f->FieldName(), null ? QVariant() : f->Value());
            row.insert(f->FieldName() + TextSuffix, null ? QString() : f->AsString());
        }
        rows.push_back(std::move(row));
        // Moves on only when another row is wanted. Once Most rows are read the dataset stays on
        // the last of them, so a caller that goes on reading must step past it first.
        if (Most < 0 || int(rows.size()) < Most)
            DataSet->Next();
    }
    return rows;
}

// A column the query lacks and a null one both read as an empty string. The name must match the
// query's case, since the hash compares exactly.
QString Str(const TRow &Row, const QString &Name)
{
    const auto it = Row.constFind(Name + TextSuffix);
    return it == Row.constEnd() ? QString() : it->toString();
}

// Missing, null and non-numeric values all count as 0, so sums need no checks of their own.
double Num(const TRow &Row, const QString &Name)
{
    const auto it = Row.constFind(Name);
    return it == Row.constEnd() || it->isNull() ? 0.0 : it->toDouble();
}

// Past the last row it returns an empty job and leaves Index alone. Otherwise the row at Index
// matches its own job number, so Index moves on by at least one and a caller's loop ends. Rows of
// the same job that are not next to each other would come out as separate jobs.
TJobRow WalkJob(const std::vector<TRow> &Rows, size_t &Index, bool Viticulture)
{
    TJobRow job;
    if (Index >= Rows.size())
        return job;
    const TRow &first = Rows[Index];
    job.JobNo = Str(first, QStringLiteral("JobNo"));
    job.TheDate = Str(first, QStringLiteral("TheDate"));
    job.GrowthStage = Str(first, QStringLiteral("Growth Stage"));
    job.ClientID = int(Num(first, QStringLiteral("ClientID")));
    job.SprayID = int(Num(first, QStringLiteral("SprayID")));
    const QString notes = Str(first, QStringLiteral("Notes")).trimmed();
    job.Notes = notes;
    size_t end = Index;
    while (end < Rows.size() && Str(Rows[end], QStringLiteral("JobNo")) == job.JobNo)
        ++end;
    // Decides which rows belong to the same area. A job repeats its area for every chemical and
    // target, so areas are told apart by this text and not by row.
    auto key = [&](const TRow &R) {
        return Viticulture ? QString(Str(R, QStringLiteral("CropID")) + Str(R, QStringLiteral("VarietyID")) +
                                     Str(R, QStringLiteral("CropCode")) + Str(R, QStringLiteral("PdkID")))
                           : QString(Str(R, QStringLiteral("CropShort")) + Str(R, QStringLiteral("Pdk")));
    };
    // The general record's job area: the areas of its distinct crops and paddocks.
    double jobArea = 0;
    // This needs a pass of its own, because a chemical's total is written when the chemical first
    // appears, before the later areas have been met. Areas of 10 and 15 make 25 however many rows
    // repeat them, and a rate of 2 then gives a total of 50.
    if (!Viticulture) {
        QSet<QString> seen;
        for (size_t i = Index; i < end; ++i)
            if (!seen.contains(key(Rows[i]))) {
                seen.insert(key(Rows[i]));
                jobArea += Num(Rows[i], QStringLiteral("Area"));
            }
    }
    QStringList areas, cropPdks;
    for (size_t i = Index; i < end; ++i) {
        const TRow &r = Rows[i];
        const QString area = key(r);
        if (!areas.contains(area)) {
            areas << area;
            if (Viticulture) {
                // Two varieties of one crop on a paddock are two areas but share this crop and
                // paddock pair, so the names are listed once.
                const QString cropPdk = Str(r, QStringLiteral("CropID")) + u'|' + Str(r, QStringLiteral("PdkID"));
                if (!cropPdks.contains(cropPdk)) {
                    cropPdks << cropPdk;
                    job.Crops << Str(r, QStringLiteral("CropShort"));
                    job.Pdks << Str(r, QStringLiteral("Pdk"));
                }
            } else {
                job.Crops << Str(r, QStringLiteral("CropShort"));
                job.Pdks << Str(r, QStringLiteral("Pdk")) + QStringLiteral("    [") + Str(r, QStringLiteral("Area")) +
                                QStringLiteral("]");
            }
        }
        // Stays true until a second distinct area turns up. The rows of the first area therefore
        // have to come first for their targets to be listed.
        const bool firstArea = areas.size() == 1;
        const QString chemical = Str(r, QStringLiteral("Chemical"));
        const QString unit = Str(r, QStringLiteral("ApplUnit"));
        // A chemical is listed once for the whole job, with the figures of the first row that
        // names it. One that first appears in a later area is still added.
        if (!job.Chems.contains(chemical)) {
            job.Chems << chemical;
            job.Rates << QString(Str(r, QStringLiteral("Rate")) + u' ' + unit).trimmed();
            job.Units << QString(Fmt(Num(r, QStringLiteral("PcWater"))) + u' ' + unit).trimmed();
            job.CF << Str(r, QStringLiteral("ConcentrationFactor"));
            job.WHP << Str(r, Viticulture ? QStringLiteral("RestrictionOnUse") : QStringLiteral("CACode"));
            if (!Viticulture)
                job.TotalChem << QString(Fmt(Num(r, QStringLiteral("Rate")) * jobArea) + u' ' + unit).trimmed();
            // Holds one entry for the job, the water rate of the first chemical listed. A blank
            // text fills the place too.
            if (job.WR.isEmpty())
                job.WR << Str(r, QStringLiteral("WaterRate"));
        } else if (firstArea) {
            // In the first area each row adds one target line, so a repeated chemical adds a blank
            // to its columns to stay level. Chemical A against targets X and Y gives "A" and a
            // blank beside "X" and "Y".
            for (QStringList *memo : {&job.Chems, &job.Rates, &job.Units, &job.CF, &job.WHP})
                *memo << QString();
            if (!Viticulture)
                job.TotalChem << QString();
        }
        if (firstArea) {
            QString target = Str(r, QStringLiteral("Target"));
            if (target.trimmed().isEmpty())
                target = QStringLiteral("NA");
            // Viticulture prints a repeated target, "NA" included, as a blank string and does not
            // skip it, since the line must still match the chemical beside it.
            job.Targets << (Viticulture && job.Targets.contains(target) ? QString() : target);
        }
    }
    // Hands the caller the first row of the next job, or the row count after the last job.
    Index = end;
    return job;
}

// The start comes from the first reading and the finish from the last, so the order of the
// readings matters. Starts and stops of 0630 to 0700 and 0800 to 0815 give "Start/Finish : 0630 -
// 0815". A line whose figures are all missing is left out, and no readings give no lines.
QStringList SprayWeatherLines(const std::vector<TReading> &Readings, const QString &SpeedUnit)
{
    QStringList lines;
    if (Readings.empty())
        return lines;
    const TReading &first = Readings.front(), &last = Readings.back();
    QString times;
    // In this format "nn" stands for minutes.
    if (first.Start > 0)
        times = SysUtils::FormatDateTime(QStringLiteral("hhnn"), first.Start);
    if (last.Stop > 0)
        times += QStringLiteral(" - ") + SysUtils::FormatDateTime(QStringLiteral("hhnn"), last.Stop);
    if (!times.isEmpty())
        lines << QStringLiteral("Start/Finish") + QStringLiteral(" : ") + times;
    if (!last.WindStr.isEmpty() || !last.WindDir.isEmpty())
        lines << QString(QStringLiteral("Wind") + QStringLiteral(" : ") + last.WindStr + u' ' + SpeedUnit + u' ' + last.WindDir)
                     .trimmed();
    if (!last.DeltaT.isEmpty())
        lines << QStringLiteral("DeltaT") + QStringLiteral(" : ") + last.DeltaT;
    // Each part brings its own trailing space, so missing parts leave no gap and the final trim
    // removes the last one: "Weather : 22º 55%rh".
    QString weather;
    if (!last.Temp.isEmpty())
        weather += last.Temp + QStringLiteral("\u00BA") + u' ';
    if (!last.Humidity.isEmpty())
        weather += last.Humidity + QStringLiteral("%rh") + u' ';
    if (!last.CloudCoverPC.isEmpty())
        weather += last.CloudCoverPC + QStringLiteral("%cld") + u' ';
    if (!weather.trimmed().isEmpty())
        lines << QString(QStringLiteral("Weather") + QStringLiteral(" : ") + weather).trimmed();
    return lines;
}

void AddMachineAndOperatorLines(QStringList &Comments, const QString &Machine, const QStringList &Operators)
{
    if (Machine.trimmed().isEmpty())
        return;
    const QString line = QStringLiteral("Machine") + QStringLiteral(" : ") + Machine;
    // The text is compared exactly. A machine already listed ends the call here, so operators
    // passed with it the second time are not added.
    if (Comments.contains(line))
        return;
    Comments << line;
    for (const QString &name : Operators)
        Comments << QStringLiteral("Operator") + QStringLiteral(" : ") + name;
}

QString DateWording(const QString &Suffix, bool DatesMode)
{
    // Tested before the mode, so the all-seasons mark wins even in dates mode.
    if (Suffix == QLatin1String("9999"))
        return SysUtils::Format(QStringLiteral("For sprays applied for %s"), {QStringLiteral("All Seasons")});
    // The suffix is lowered to run on within the sentence: " Between A and B" ends up as "between
    // a and b".
    if (DatesMode)
        return SysUtils::Format(QStringLiteral("For sprays applied %s"), {Suffix.trimmed().toLower()});
    return SysUtils::Format(QStringLiteral("For sprays applied for %s"),
                            {Suffix.trimmed() + u' ' + QStringLiteral("Season")});
}

// Returns four lines in a fixed order, blank ones included, so a line's position tells what it
// holds. The separator is put in only when both halves have text: "VIC" and "3000" give "VIC
// 3000", and either alone stands without spaces.
QStringList GrowerLines(const QString &Name, const QString &Address1, const QString &Address2, const QString &State,
                        const QString &PostCode, const QString &Phone, const QString &Fax)
{
    auto join = [](const QString &A, const QString &Sep, const QString &B) {
        const QString a = A.trimmed(), b = B.trimmed();
        return a.isEmpty() ? b : b.isEmpty() ? a : a + Sep + b;
    };
    const QString phone = Phone.trimmed().isEmpty() ? QString() : QStringLiteral("Ph. ") + Phone.trimmed();
    const QString fax = Fax.trimmed().isEmpty() ? QString() : QStringLiteral("Fax ") + Fax.trimmed();
    return {Name.trimmed(), join(Address1, QStringLiteral(", "), Address2), join(State, QStringLiteral("  "), PostCode),
            join(phone, QStringLiteral(" / "), fax)};
}

// Variety and harvest caption are printed only with a crop name. Farm "Hill", paddock "North",
// crop "Wheat", variety "Early", area 12.5 in "ha" and code "W" give "Hill North : Wheat Early  -
// 12.5ha (W)".
QString AreaLine(const QString &Farm, const QString &Pdk, const QString &CropName, const QString &Variety,
                 const QString &HarvCaption, double Area, const QString &AreaUnit, const QString &CropCode)
{
    QString line = Farm.left(30) + u' ' + Pdk.left(30);
    if (!CropName.isEmpty()) {
        line += QStringLiteral(" : ") + CropName.left(30) + u' ' + Variety.left(30);
        if (!HarvCaption.isEmpty())
            line += u' ' + HarvCaption;
    }
    return line + QStringLiteral("  - ") + SysUtils::FloatToStr(Area) + AreaUnit + QStringLiteral(" (") + CropCode +
           u')';
}

// Appends to Lines, so several chemicals can be gathered in one set. Rates and Qty grow together
// in each branch, which keeps the two columns level.
void AddChemicalLines(TChemLines &Lines, double Rate, double RowQty, double JobTotal, bool Batched,
                      const std::vector<TBatch> &Batches)
{
    const QString mask = QStringLiteral("#########0.###");
    const QString rate = SysUtils::FormatFloat(mask, Rate), qty = SysUtils::FormatFloat(mask, RowQty);
    if (!Batched || Batches.empty()) {
        // Under "Total Quantity" the product's quantity over the whole job, all its paddocks.
        Lines.Rates << rate;
        Lines.Qty << SysUtils::FormatFloat(mask, JobTotal > 0 ? JobTotal : RowQty);
        return;
    }
    for (const TBatch &b : Batches) {
        const QString number = b.BatchNo.trimmed();
        // A batch without a number still gets its rate, with the row's own quantity.
        if (number.isEmpty()) {
            Lines.Rates << rate;
            Lines.Qty << qty;
        } else if (!Lines.BatchNos.contains(number)) {
            // The repeat test covers the numbers earlier calls left in Lines too. A batch with 40
            // percent of a job total of 250 prints 100; without a percentage the row's quantity
            // stands in.
            Lines.Rates << rate;
            Lines.BatchNos << number;
            Lines.Qty << (b.BatchPC > 0 ? SysUtils::FormatFloat(mask, b.BatchPC * JobTotal / 100) : qty);
        }
    }
}

// Works on runs of equal machine names, so pairs of one machine must be next to each other. Both
// paths through the loop advance the index, as the loop header does not. Pairs ("Boom", A) and
// ("Boom", B) give "Boom" and a blank beside A and B.
void MachinesAndOperators(const std::vector<std::pair<QString, QString>> &Pairs, QStringList &Methods,
                          QStringList &Operators)
{
    for (size_t i = 0; i < Pairs.size();) {
        const QString machine = Pairs[i].first;
        // Pairs without a machine are passed over together with their operator.
        if (machine.trimmed().isEmpty()) {
            ++i;
            continue;
        }
        if (!Methods.contains(machine))
            Methods << machine;
        int count = 0;
        for (; i < Pairs.size() && Pairs[i].first == machine; ++i) {
            if (Pairs[i].second.trimmed().isEmpty())
                continue;
            Operators << Pairs[i].second;
            if (++count > 1)
                Methods << QString();
        }
    }
}

// Joins each spray record to its computed quantity and its product's softness figures, then sums
// by the grouping's keys. The inner join to the softness figures leaves out products without a
// qualifying active ingredient. The ingredients are summed in a subquery first: joined directly, a
// record's quantity would be counted once for each ingredient.
QString SoftnessSQL(int Grouping, int BudgetID)
{
    const QString softness = QStringLiteral("(Nz(Actives.HumanSoftnessIndex, 0) + Nz(Actives.SoilWaterSoftnessIndex, 0) + "
                                            "Nz(Actives.EcologicalSoftnessIndex, 0))");
    // Rate times area, converted from application to purchase units and cut by the band and
    // configuration percentages. A missing scale counts as 1, a zero divisor is replaced by 1, and
    // a percentage of 0 or null means the full amount. Rate 2 on 50 with equal scales and a band
    // of 40 percent gives 40.
    const QString qty = QStringLiteral(
        "Round(Nz(ChemRecs.Rate, 0) * Nz(ChemRecs.Area, 0) * Nz(Units_1.Scale, 1) / IIf(Nz(Units.Scale, 1) = 0, 1, "
        "Nz(Units.Scale, 1)) * IIf(Nz(ChemRecsSpray.BandPc, 0) > 0, ChemRecsSpray.BandPc / 100, 1) * "
        "IIf(Nz(ChemRecsSpray.ConfigPc, 0) > 0, ChemRecsSpray.ConfigPc / 100, 1), 3)");
    // The products' qualifying active ingredients: the highest softness total and the sum of them.
    const QString products = QStringLiteral("(SELECT ConsumablesActiveIngredients.ConID, Max(") + softness +
                             QStringLiteral(") AS Rating, Sum(") + softness +
                             QStringLiteral(") AS Softness FROM ConsumablesActiveIngredients INNER JOIN Actives ON "
                                            "ConsumablesActiveIngredients.ActiveID = Actives.ActiveID WHERE ") +
                             softness + QStringLiteral(" > 0 GROUP BY ConsumablesActiveIngredients.ConID) AS Soft");
    // These serve both the SELECT and the GROUP BY, so a column added here reaches both. The
    // client must stay first, because the region grouping removes the first entry.
    QStringList keys = {QStringLiteral("ChemRecs.ClientID"), QStringLiteral("ChemRecs.PABRID"),
                        QStringLiteral("ChemRecs.[Year]"), QStringLiteral("Consumables.Consumable"),
                        QStringLiteral("ChemRecs.ConID"), QStringLiteral("Consumables.ChemType")};
    QStringList extra;
    if (Grouping == 0)
        extra = {QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Farm"),
                 QStringLiteral("ChemRecs.PdkID"), QStringLiteral("PaddockList.Pdk")};
    else if (Grouping == 1)
        extra = {QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Farm")};
    if (Grouping == 2)
        keys.removeFirst(); // the clients of a region are summed together
    QStringList columns = keys + extra;
    // The alias belongs in the SELECT list only; the GROUP BY is built from the keys without it.
    // The searched text has to match the key exactly or indexOf finds nothing to replace.
    columns.replace(columns.indexOf(QStringLiteral("ChemRecs.[Year]")), QStringLiteral("ChemRecs.[Year] AS [Year]"));
    if (Grouping != 1)
        columns << QStringLiteral("NULL AS Region") << QStringLiteral("NULL AS PostCode");
    // With the client no longer a key, an aggregate is needed to bring a client number out of the
    // group.
    if (Grouping == 2)
        columns << QStringLiteral("Min(ChemRecs.ClientID) AS FirstClientID");
    // Ingredient totals of 4 and 6 give a rating of 6 and a softness of 10, so a quantity of 12.5
    // scores 125.
    columns << QStringLiteral("Sum(Chem.Qty) AS Qty") << QStringLiteral("Max(Soft.Rating) AS SoftnessRating")
            << QStringLiteral("Round(Sum(Chem.Qty * Soft.Softness), 2) AS SoftnessScore");
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(
                      " FROM (((((ChemRecs INNER JOIN ChemRecsSpray ON (ChemRecs.ClientID = ChemRecsSpray.ClientID) AND "
                      "(ChemRecs.SprayID = ChemRecsSpray.SprayID)) INNER JOIN Consumables ON ChemRecs.ConID = "
                      "Consumables.ConID) INNER JOIN PaddockList ON ChemRecs.PdkID = PaddockList.PdkID) INNER JOIN "
                      "Units AS Units_1 ON Consumables.ApplUnits = Units_1.UnitID) INNER JOIN Units ON "
                      "Consumables.PurchUnits = Units.UnitID) INNER JOIN (SELECT ChemRecs.AutoRecID, ") +
                  qty + QStringLiteral(" AS Qty FROM ((ChemRecs INNER JOIN ChemRecsSpray ON (ChemRecs.ClientID = "
                                       "ChemRecsSpray.ClientID) AND (ChemRecs.SprayID = ChemRecsSpray.SprayID)) INNER "
                                       "JOIN Consumables ON ChemRecs.ConID = Consumables.ConID) LEFT JOIN Units AS "
                                       "Units_1 ON Consumables.ApplUnits = Units_1.UnitID LEFT JOIN Units ON "
                                       "Consumables.PurchUnits = Units.UnitID) AS Chem ON ChemRecs.AutoRecID = "
                                       "Chem.AutoRecID INNER JOIN ") +
                  products + QStringLiteral(" ON ChemRecs.ConID = Soft.ConID WHERE ") +
                  PABR::BuildPABRIDWhere(BudgetID, false, QStringLiteral("ChemRecs")) + QStringLiteral(" GROUP BY ") +
                  (keys + extra).join(QStringLiteral(", "));
    // Indexed by grouping. A grouped query can order only by what it groups on or aggregates, so
    // each text keeps to the columns its grouping has: paddock only in the first, farm in the
    // first two.
    static const char *const sorts[] = {"PaddockList.Farm, PaddockList.Pdk, ChemRecs.[Year], Consumables.ChemType, "
                                        "Consumables.Consumable",
                                        "PaddockList.Farm, ChemRecs.[Year], Consumables.ChemType, Consumables.Consumable",
                                        "ChemRecs.[Year], Consumables.ChemType, Consumables.Consumable"};
    return sql + QStringLiteral(" ORDER BY ") + QLatin1String(sorts[qBound(0, Grouping, 2)]);
}

// The first year is calculated and the second is the last two characters of the text, which keeps
// a leading zero: "2000" gives "[1999/00]". Text that is not a whole number gives an empty string.
QString VintageText(const QString &Year)
{
    bool ok = false;
    const int year = Year.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    return QStringLiteral("[%1/%2]").arg(year - 1).arg(Year.trimmed().right(2));
}

// A score of 125 over 50 prints "2.5". The mask always shows one decimal but no zero before the
// point, so a half prints as ".5".
QString ScorePerArea(double Score, double Area)
{
    // No arable area: no figure.
    return Area > 0 ? SysUtils::FormatFloat(QStringLiteral("##########.0"), Score / Area) : QString();
}

} // namespace SprayRecords
