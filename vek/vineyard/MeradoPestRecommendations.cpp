/*
 * Runs the pest and disease rules for the first area of the current run and turns the resulting
 * facts into one recommendation per selected model plus two text files.
 * CreateMeradoPestRecommendations collects block, variety, weather, spray and page answers,
 * asserts them as facts, runs the rules and reads all facts back into Result.
 * CreateRecommendationFile then writes from those facts twice, once for the details and once for
 * the explanations. The run comes from the shared Settings(), and the page rows are looked up by
 * its job number, so they must be stored under that number beforehand. Facts asserted here are
 * read again by name when the files are written, so a renamed fact has to change in both places.
 */
#include "vek/vineyard/MeradoPestRecommendations.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace SysUtils;

namespace MeradoWeatherAndModels {

namespace {

const QString kCaption = QStringLiteral("Create Merado Pest Recommendations");

// A coded field's fact word; values outside the list give the default.
QString Word(const TField *Field, std::initializer_list<const char *> Words, const char *Default)
{
    if (!Field || Field->IsNull())
        return QString::fromLatin1(Default);
    // The stored number is the position in the list: with {"low", "high"} a 1 gives "high", while
    // 2, -1 or null gives the default. The order of each list is therefore part of the data
    // format.
    const int value = Field->AsInteger();
    if (value < 0 || value >= int(Words.size()))
        return QString::fromLatin1(Default);
    return QString::fromLatin1(*(Words.begin() + value));
}

QString Text(TDataSet *Row, const char *Name, const char *EmptyAs = nullptr)
{
    TField *field = Row ? Row->FindField(QLatin1String(Name)) : nullptr;
    const QString text = field && !field->IsNull() ? field->AsString() : QString();
    // EmptyAs replaces a null row, an absent column, a null and an empty string alike. The null
    // row matters for the variety, which may have no match.
    return text.isEmpty() && EmptyAs ? QString::fromLatin1(EmptyAs) : text;
}

QString Bool(TDataSet *Row, const char *Name)
{
    TField *field = Row ? Row->FindField(QLatin1String(Name)) : nullptr;
    // An absent or null field is asserted as false, so the rules cannot tell "no" from "not
    // recorded".
    return BoolToFactText(field && !field->IsNull() && field->AsInteger() != 0);
}

TField *FieldOf(TDataSet *Row, const char *Name)
{
    return Row ? Row->FindField(QLatin1String(Name)) : nullptr;
}

// Indexed by model ID less one, in the same order as the table list in MeradoModelSettings.cpp;
// the two must stay in step.
const char *const kPageTables[] = {"MeradoBlackSpot", "MeradoBotrytis", "MeradoDownyMildew",
                                   "MeradoLBAM",      "MeradoPowderyMildew", "MeradoMealyBugs"};

std::unique_ptr<TovQuery> PageRow(int ModelID, int JobNo)
{
    // ModelID must be 1 to 6, because it indexes the table list unchecked. A selected model
    // without answers for the job throws, which ends the whole run and not just this model.
    std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
        QStringLiteral("Select * from %1 Where JobNo = %2").arg(QLatin1String(kPageTables[ModelID - 1])).arg(JobNo),
        dbUtil::ooReRaise);
    if (row->IsEmpty())
        throw Exception(GetTargetName(ModelID, false) + QStringLiteral(" - no work table record!?"));
    return row;
}

QString CoverOf(const QList<QPair<int, QString>> &Cover, int ModelID)
{
    for (const auto &item : Cover)
        if (item.first == ModelID)
            return item.second.isEmpty() ? QStringLiteral("0") : item.second;
    // A model without an entry, like one with an empty text, counts as having no cover left.
    return QStringLiteral("0");
}

QString Susceptibility(const QString &Code)
{
    if (Code.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Low");
    if (Code.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("High");
    if (Code.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Medium");
    if (Code.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("None");
    // Other texts pass through unchanged, among them the "nil" asserted when no variety matched
    // and the "Unknown" of an absent fact.
    return Code;
}

QString RecommendationOf(const QList<QPair<int, QString>> &List, int ModelID)
{
    for (const auto &item : List)
        if (item.first == ModelID)
            return item.second;
    return QString();
}

// What the two files are written from.
struct TFileInput {
    // Both pointers are borrowed from the caller's result, which must outlive this struct and keep
    // its lists in place while the files are written.
    const QStringList *Facts;
    const QList<QPair<int, QString>> *Recommendations;
    // The struct is filled by position and these two have the same type, so swapping them at
    // either end would compile and print the wrong rain figures. The total comes first.
    double TotalRain, AvgRain;
    // Borrowed too: the block's open query, which stays owned by CreateMeradoPestRecommendations.
    TDataSet *Perennial;
    QString LastSprayed;
    // Tested with contains only, so its order does not affect the files.
    QList<int> Models;
};

// The explanations of a model: each fact whose text holds the short name and "exp" names a scenario.
bool AddExplanations(int ModelID, const QStringList &Facts, QStringList &Out)
{
    // The search text is matched anywhere in a fact and without regard to case, so facts may carry
    // other text in front of the name.
    const QString key = GetTargetName(ModelID, true) + QStringLiteral("exp");
    bool added = false;
    std::unique_ptr<TovQuery> scenarios;
    for (const QString &fact : Facts) {
        const qsizetype at = fact.indexOf(key, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        QString name = fact.mid(at);
        // The name runs from the match to the next space, or to the end when there is none. With a
        // search text of "bsexp", the fact "bsexp1 wet" would give the name "bsexp1", whose value
        // is then looked up among all facts.
        name = name.left(name.indexOf(QLatin1Char(' ')) < 0 ? name.size() : name.indexOf(QLatin1Char(' ')));
        const QString value = GetFactValue(Facts, name, QString());
        if (value.isEmpty())
            continue;
        // Opened for the first fact that needs it and kept for the rest, so a model without
        // explanation facts causes no query.
        if (!scenarios) {
            scenarios = std::make_unique<TovQuery>();
            scenarios->SetDatabaseName(dbUtil::ClientsAndBudgetsAlias);
            scenarios->SetSQL(QStringLiteral("SELECT Scenario, Descr FROM MeradoExplanations"));
            scenarios->Open();
        }
        // First() rewinds the shared query for each fact; without it a second search would begin
        // where the last one stopped. The first scenario that matches wins, and its Descr column
        // is field 1 of the SELECT.
        for (scenarios->First(); !scenarios->Eof(); scenarios->Next())
            if (scenarios->Field(0)->AsString().compare(value, Qt::CaseInsensitive) == 0) {
                Out << scenarios->Field(1)->AsString();
                added = true;
                break;
            }
    }
    // True once at least one text was added; the caller uses this to decide on a blank line.
    return added;
}

void CreateRecommendationFile(const TFileInput &In, const QString &FileName, bool Explanations)
{
    // The function catches its own errors, so trouble with one file neither stops the other nor
    // changes the result of the run.
    try {
        // The old file goes before anything is collected, and the new one is written in one step
        // at the end. An exception in between therefore leaves no file instead of an outdated one.
        if (QFileInfo::exists(FileName))
            QFile::remove(FileName);
        const QStringList &facts = *In.Facts;
        // Facts are looked up by name in the list read back after the run; an absent one prints as
        // "Unknown" unless the call gives another default.
        const auto fact = [&facts](const char *Name, const char *Default = "Unknown") {
            return GetFactValue(facts, QLatin1String(Name), QLatin1String(Default));
        };
        // For facts asserted through EncodeFactValue: decodes the stored form and adjusts its
        // capitals for reading.
        const auto factD = [&](const char *Name) { return Global::ProperCase(DecodeFactValue(fact(Name))); };
        const QString sp3(3, QLatin1Char(' ')), sp6(6, QLatin1Char(' ')), sp9(9, QLatin1Char(' '));
        const TMeradoRun &run = Settings().Run;
        // The default area keeps the heading printable when the run has no areas.
        const TMeradoArea area = run.Areas.isEmpty() ? TMeradoArea() : run.Areas.first();
        QString stage = Text(In.Perennial, "GrowthStage");
        if (stage.isEmpty())
            stage = QStringLiteral("Unknown");
        QStringList out;
        out << QString(80, QLatin1Char('=')) << QString()
            << (Explanations ? QStringLiteral("*** MERADO EXPLANATIONS ***")
                             : QStringLiteral("*** MERADO RECOMMENDATION DETAILS ***"))
            << QString() << QString(80, QLatin1Char('='));
        out << FormatDateTime(QStringLiteral("dddddd"), run.JobDate) << QString();
        out << QStringLiteral("Site : ") + Global::GetSafeDefaultClientName() + QLatin1Char(' ') + area.Pdk +
                   QLatin1Char(' ') + run.Season + QStringLiteral(" - Last Sprayed ") + In.LastSprayed;
        out << QString(80, QLatin1Char('-'));
        const QString rainUnit = Global::GetRainUnitShortNameDot();
        // Does nothing for the details file. The blank line follows only when some text was added,
        // so no empty gap appears otherwise.
        const auto explain = [&](int ModelID) {
            if (Explanations && AddExplanations(ModelID, facts, out))
                out << QString();
        };
        // Walks the IDs and not the selection, so the sections always come in the order 1 to 6.
        for (int model = 1; model <= 6; ++model) {
            if (!In.Models.contains(model))
                continue;
            const QString name = GetTargetName(model, false).toUpper();
            const QString rec = RecommendationOf(*In.Recommendations, model);
            switch (model) {
            case 1:
                out << name + QStringLiteral(" : [Spray need ") + rec + QLatin1Char(']');
                // The cover printed here is the value asserted before the run, unless the rules
                // changed that fact.
                out << sp3 + Format(QStringLiteral("%s days of cover remaining"), fact("bsspraycover", "0"));
                if (!Explanations) {
                    out << sp3 + Format(QStringLiteral("%s disease risk given by"), fact("bsdiseaserisk")) +
                               QStringLiteral(" - ");
                    out << sp6 + stage;
                    out << sp6 + QStringLiteral("Susceptibility : ") + Susceptibility(fact("bssus"));
                    out << sp6 + QStringLiteral("End Use : ") + factD("use");
                    out << sp6 + Format(QStringLiteral("%s incidence this year given by"), fact("bsthisyear")) +
                               QStringLiteral(" -");
                    out << sp9 + stage;
                    out << sp9 + Format(QStringLiteral("%s infection potential"), fact("bsinfpot"));
                    out << sp9 + QStringLiteral("Visible symptoms : ") + fact("bssymptoms");
                    out << sp6 + Format(QStringLiteral("%s incidence last year given by"), fact("bslastyear")) +
                               QStringLiteral(" -");
                    // Same code order as the words asserted for "bslast3yrs". The -1 below marks
                    // an absent or null level, which prints as "Unknown" here although the rules
                    // were given "none" for it.
                    static const char *const levels[] = {"None", "Crop Loss", "Trace", "Don't Know"};
                    const TField *level = FieldOf(In.Perennial, "BlackSpotLevel");
                    const int l = level && !level->IsNull() ? level->AsInteger() : -1;
                    out << sp9 + QStringLiteral("Level in the last 3 years : ") +
                               (l >= 0 && l <= 3 ? QString::fromLatin1(levels[l]) : QStringLiteral("Unknown"));
                    // The order must match the words of the "irrigation" fact. As with the level
                    // above, a null prints "Unknown" while the rules received "none".
                    static const char *const types[] = {"None", "Dripper", "Flood", "Overhead", "Under Vine Sprinkler"};
                    const TField *irrigation = FieldOf(In.Perennial, "IrrigationType");
                    const int t = irrigation && !irrigation->IsNull() ? irrigation->AsInteger() : -1;
                    out << sp9 + QStringLiteral("Irrigation Type : ") +
                               (t >= 0 && t <= 4 ? QString::fromLatin1(types[t]) : QStringLiteral("Unknown"));
                    // The pattern prints at least one digit before the point and at most two after
                    // it, so 12.50 appears as 12.5 and 0 as 0.
                    out << sp9 + FormatFloat(QStringLiteral("#########0.##"), In.AvgRain) + rainUnit +
                               QStringLiteral(" average rain September and October");
                    out << sp9 + FormatFloat(QStringLiteral("#########0.##"), In.TotalRain) + rainUnit +
                               QStringLiteral(" total rain September and October");
                    out << sp9 + Format(QStringLiteral("%s sprays before flowering last year"),
                                        Text(In.Perennial, "BlackSpotCount", "Unknown"));
                }
                out << QString();
                break;
            case 2: {
                // The rules answer with a short code, compared without regard to case. A text
                // other than the three codes below keeps this default.
                QString action = QStringLiteral("No action required");
                if (rec.compare(QLatin1String("P-C"), Qt::CaseInsensitive) == 0)
                    action = QStringLiteral("Apply the protectant fungicide, Chlorothalonil");
                else if (rec.compare(QLatin1String("P-D"), Qt::CaseInsensitive) == 0)
                    action = QStringLiteral("Apply a protectant fungicide from the dicarboximide group");
                else if (rec.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
                    action = QStringLiteral("Apply an eradicant fungicide from the benzimidazole group");
                out << name + QStringLiteral(" : [") + action + QLatin1Char(']');
                if (Explanations) {
                    out << Format(QStringLiteral("%s days of cover remaining"), fact("btspraycover", "0")) << QString();
                    explain(model);
                } else {
                    out << sp3 + QStringLiteral("Benzimidazole resistance : ") + fact("benzres");
                    out << sp3 + QStringLiteral("Dicarboximide resistance : ") + fact("dicarbres");
                    out << sp3 + Format(QStringLiteral("%s disease risk given by"), fact("btdisrisk")) +
                               QStringLiteral(" - ");
                    out << sp6 + stage;
                    out << sp6 + QStringLiteral("Botrytis incidence : ") + fact("btincid");
                    // Read from the block row and not from the "btlastyr" fact, which was asserted
                    // from the same column.
                    const TField *present = FieldOf(In.Perennial, "BotrytisPresent");
                    out << sp6 + (present && !present->IsNull() && present->AsInteger() != 0
                                      ? QStringLiteral("Botrytis present last year")
                                      : QStringLiteral("Botrytis not present last year"));
                    out << sp6 + Format(QStringLiteral("%s canopy"), fact("canopy"));
                    out << sp6 + (FactTextToBool(fact("berrydamag")) ? QStringLiteral("Berry damage present")
                                                                     : QStringLiteral("No berry damage present"));
                    out << sp6 + Format(QStringLiteral("%s favourable weather given by"), fact("btfavwthr")) +
                               QStringLiteral(" - ");
                    out << sp9 + Format(QStringLiteral("%s rainy days"), fact("btrainyday"));
                    out << sp9 + Format(QStringLiteral("%s prevailing summer weather"), factD("summwethr"));
                    out << QString();
                }
                break;
            }
            case 3:
                out << name + QStringLiteral(" : [") + rec + QLatin1Char(']');
                out << Format(QStringLiteral("%s days of cover remaining"), fact("dmspraycover", "0"));
                if (Explanations) {
                    out << QString();
                    explain(model);
                } else {
                    out << sp3 + stage;
                    const QString pred = fact("dminfpred");
                    // The three letters are those asserted under "dminfpred" and are compared with
                    // exact case. Another text, such as "Unknown" for an absent fact, is printed
                    // as it is.
                    out << sp3 + (pred == QLatin1String("N")   ? QStringLiteral("No incubation")
                                  : pred == QLatin1String("P") ? QStringLiteral("Primary incubation")
                                  : pred == QLatin1String("S") ? QStringLiteral("Secondary incubation")
                                                               : pred);
                    if (FactTextToBool(fact("longrainp")))
                        out << sp3 + QStringLiteral("Long rain predicted");
                    if (FactTextToBool(fact("warmnightp")))
                        out << sp3 + QStringLiteral("Warm wet night predicted");
                    // The line is left out when no state is known, just as the "ausstate" fact is
                    // not asserted then.
                    if (const QString state = GetClientStateText(); !state.isEmpty())
                        out << sp3 + QStringLiteral("State : ") + state;
                    out << sp3 + Format(QStringLiteral("%s oils spots per 50 vines"), fact("oilsp50vin", "0"));
                    // With "F" as the default, an absent fact omits the line. That happens when
                    // the model's facts were never asserted because dm.ini did not exist.
                    if (FactTextToBool(fact("minchemuse", "F")))
                        out << sp3 + QStringLiteral("Minimal chemical use");
                    if (FactTextToBool(fact("diffvineyd", "F")))
                        out << sp3 + QStringLiteral("Difficult Vineyard");
                    out << QString();
                }
                break;
            case 4:
                out << name + QStringLiteral(" : [") + rec + QLatin1Char(']');
                if (Explanations) {
                    out << QString();
                    explain(model);
                } else {
                    // These counts are not asserted as facts, so they have to come from the page
                    // table again, under the job number of the run.
                    std::unique_ptr<TovQuery> lbam = dbUtil::OpenQuery(
                        QStringLiteral("Select * from MeradoLBAM Where JobNo = %1").arg(run.JobNo), dbUtil::ooReRaise);
                    // The exception lands in this function's own handler, so the details file is
                    // not written at all, including the sections already collected for other
                    // models.
                    if (lbam->IsEmpty())
                        throw Exception(QStringLiteral("Create Recommendation File - ") + GetTargetName(4, false) +
                                        QStringLiteral(" - no work table record!?"));
                    out << sp3 + QStringLiteral("Caterpillars per Vine : ") + Text(lbam.get(), "MediumLarva", "0");
                    out << sp3 + QStringLiteral("Moths per trap : ") + Text(lbam.get(), "MothsTrapped", "0");
                    out << QString();
                }
                break;
            case 5:
                out << name + QStringLiteral(" : [Spray need ") + rec + QLatin1Char(']');
                if (Explanations) {
                    out << QString()
                        << Format(QStringLiteral("%s days of cover remaining"), fact("pmspraycover", "0"));
                    explain(model);
                } else {
                    out << sp3 + stage;
                    out << Format(QStringLiteral("%s days of cover remaining"), fact("pmspraycover", "0"));
                    out << sp6 + QStringLiteral("End Use : ") + factD("use");
                    out << sp3 + Format(QStringLiteral("%s external inoculum potential"), factD("pminocpot"));
                    out << sp3 + Format(QStringLiteral("%s disease risk given by"), fact("pmdisrisk")) +
                               QStringLiteral(" - ");
                    out << sp6 + stage;
                    out << sp6 + QStringLiteral("Susceptibility : ") + Susceptibility(fact("pmsus"));
                    out << sp6 + Format(QStringLiteral("%s incidence this year"), factD("pmincidtyr"));
                    out << sp6 + Format(QStringLiteral("%s incidence last year"), factD("pmincidlyr"));
                    out << sp6 + Format(QStringLiteral("%s infection potential given by"), factD("pminocpot")) +
                               QStringLiteral(" - ");
                    out << sp9 + Format(QStringLiteral("%s vine growth rate after the beginning of flowering"),
                                        fact("growth"));
                    out << sp9 + Format(QStringLiteral("%s canopy"), fact("canopy"));
                    out << sp9 + Format(QStringLiteral("%s vineyard aspect"), fact("aspect"));
                    out << QString();
                }
                break;
            case 6:
                out << name + QStringLiteral(" : [") + rec + QLatin1Char(']');
                if (!Explanations) {
                    // "drysummer" was derived from the humid days: fewer than 8 prints "Dry
                    // weather". An absent fact counts as false and prints "Humid weather".
                    out << sp3 + (FactTextToBool(fact("drysummer", "F")) ? QStringLiteral("Dry weather")
                                                                         : QStringLiteral("Humid weather"));
                    out << sp3 + QStringLiteral("End Use : ") + factD("use");
                    out << sp3 + Format(QStringLiteral("%s percent bunches damaged"), fact("bunchdamag", "0"));
                    out << sp3 + Format(QStringLiteral("%s percent leaves with mealy bugs"), fact("mbleaves", "0"));
                }
                break;
            }
        }
        TextFiles::WriteAllLines(FileName, out);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Create Recommendation File"));
    }
}

} // namespace

bool CreateMeradoPestRecommendations(TPestRecommendations &Result)
{
    bool result = false;
    // Cleared first, so a run that fails early hands back nothing from a previous one.
    Result = TPestRecommendations();
    // There is no guard object here: each return inside the try block must end the busy cursor
    // itself, while the normal end and the handler share the call at the bottom.
    Global::BeginBusyCursor();
    try {
        const TMeradoRun &run = Settings().Run;
        // The checks throw instead of returning, so the user sees the reason through the error
        // trap and the function returns false.
        if (run.SelectedModels.isEmpty())
            throw Exception(QStringLiteral("No Pest/Diseases to process!?"));
        if (run.Areas.isEmpty())
            throw Exception(QStringLiteral("No Area info!?"));
        // Only the first area is processed, even if the run holds several.
        const TMeradoArea area = run.Areas.first();
        std::unique_ptr<TovQuery> block = dbUtil::OpenQuery(
            QStringLiteral("Select * from PerennialCropDetails where AutoRecID = %1").arg(area.PerennialID),
            dbUtil::ooReRaise);
        if (block->IsEmpty())
            throw Exception(QStringLiteral("No Area info record in perennials table!?"));
        // The station data is updated only after the profile data was created, because || stops at
        // the first failure. Both must succeed before the rules run; otherwise the function
        // returns false without a message of its own.
        if (!CreateProfileDat(area.GaugeID, area.Pdk, run.Season) ||
            !UpdateWeatherStationIni(area.GaugeID, area.PdkID, area.PerennialID, run.Season, area.CropCode)) {
            Global::EndBusyCursor();
            return false;
        }
        QVariant rain;
        GetRainGaugeMax(area.GaugeID, QStringLiteral("AvgRain"), rain);
        // Taken out before the variant is used again for the total. A value that cannot be
        // converted to a number gives 0.
        const double avgRain = rain.toDouble();
        GetRainGaugeMax(area.GaugeID, QStringLiteral("TotalRain"), rain);
        const double totalRain = rain.toDouble();
        // The variety's susceptibility, matched by the block's crop name.
        TovQuery variety;
        variety.SetDatabaseName(dbUtil::ClientsAndBudgetsAlias);
        variety.SetSQL(QStringLiteral("Select * from MeradoVarieties where Variety Like :Name"));
        // The added % makes this a match on the start of the name: a crop name "Shiraz" also finds
        // a variety called "Shiraz Old Block". The first row found is used.
        variety.ParamByName(QStringLiteral("Name")).SetAsString(Text(block.get(), "CropName") + QLatin1Char('%'));
        variety.Open();
        // Null stands for "no such variety"; Text then supplies "nil" for both susceptibility
        // facts.
        TDataSet *varietyRow = variety.IsEmpty() ? nullptr : &variety;
        // Sprays after the job date are left out, so advice for an earlier date is not affected by
        // later records. With no spray the default 0 applies, which prints as "Never".
        const double lastSpray = dbUtil::GetSQLFloat(
            QStringLiteral("SELECT Max(TheDate) FROM ChemRecs") +
                Global::GetPdkYearCropWhereClause(area.PdkID, run.Season, area.CropCode, true) +
                QStringLiteral(" and (TheDate <= ") + dbUtil::DateToSQL(run.JobDate) + QLatin1Char(')'),
            QString(), 0);
        const QString lastSprayed =
            lastSpray > 0 ? FormatDateTime(QStringLiteral("dddddd"), lastSpray) : QStringLiteral("Never");
        // Used twice: for the spray cover of the models below and as the "growth" fact of model 5.
        const QString growth =
            Word(FieldOf(block.get(), "GrowthRateAfterFlowering"), {"low", "high"}, "low");

        QList<QPair<int, QString>> cover;
        // Only these four models have a spray cover fact. The list must be complete before the
        // facts are asserted, since CoverOf gives "0" for a model it does not find.
        for (int model : run.SelectedModels)
            if (model == 1 || model == 2 || model == 3 || model == 5)
                GetSprayCoverForTarget(model, growth, cover);

        TRuleSession session(kCaption);
        session.Begin(QStringLiteral("merado5.bin"));
        // The section name under which bs.ini and dm.ini are searched for this paddock and season.
        const QString site = GetModelSiteName(QString(), area.Pdk, run.Season);
        const auto selected = [&run](int Model) { return run.SelectedModels.contains(Model); };
        QString caption;
        // Captures caption by reference, so each fact is asserted under the name of the model the
        // loop is at.
        const auto fact = [&](const char *Name, const QString &Value) {
            session.AssertFact(caption, QLatin1String(Name), Value);
        };
        TDataSet *b = block.get();
        // All six models are visited, selected or not, so that each "q" switch is asserted as
        // either T or F. The page facts of a model are asserted only when its switch is T.
        for (int model = 1; model <= 6; ++model) {
            caption = GetTargetName(model, false);
            switch (model) {
            case 1:
                // Without bs.ini the model is switched off for the rules although the user
                // selected it. It still gets a recommendation below, which reads "Unknown" unless
                // the rules set "bssprayneed".
                if (selected(1) && QFileInfo::exists(ModelsFolder() + QStringLiteral("bs.ini"))) {
                    std::unique_ptr<TovQuery> page = PageRow(1, run.JobNo);
                    QString infval;
                    ReadIniString(ModelsFolder() + QStringLiteral("bs.ini"), site, QStringLiteral("infval"),
                                  QStringLiteral("nil"), infval);
                    fact("bsinfpot", infval.toLower());
                    fact("bslast3yrs", EncodeFactValue(Word(FieldOf(b, "BlackSpotLevel"),
                                                              {"none", "crop loss", "trace", "dont know"}, "none")));
                    fact("bsspraysbf", Text(b, "BlackSpotCount", "0"));
                    // The words follow the order of IncidenceTexts(1), whose position is what the
                    // page stores: 2 is "heaps" in both. EncodeFactValue is used for lists that
                    // contain words with spaces.
                    fact("bssymptoms", EncodeFactValue(Word(FieldOf(page.get(), "Incidence"),
                                                              {"none", "trace", "heaps", "dont know"}, "none")));
                    fact("bssus", Text(varietyRow, "BSSUSCEPT", "nil"));
                    fact("avrainso", FloatToStr(avgRain));
                    fact("totrainso", FloatToStr(totalRain));
                    fact("bsspraycover", CoverOf(cover, 1));
                    fact("qbs", QStringLiteral("T"));
                } else {
                    fact("qbs", QStringLiteral("F"));
                }
                break;
            case 2:
                if (selected(2)) {
                    std::unique_ptr<TovQuery> page = PageRow(2, run.JobNo);
                    QString rainy;
                    ReadWeatherConvertString(area.GaugeID, QStringLiteral("botrytis"), QStringLiteral("RainyDays"),
                                             QStringLiteral("0"), rainy);
                    fact("btrainyday", rainy);
                    fact("btlastyr", Bool(b, "BotrytisPresent"));
                    fact("berrydamag", Bool(page.get(), "BerryDamage"));
                    fact("btincid", Text(page.get(), "BotrytisIncidence", "0"));
                    fact("summwethr", EncodeFactValue(Word(FieldOf(page.get(), "Weather"),
                                                             {"dry", "cool and wet", "warm and wet"}, "dry")));
                    fact("dicarbres", Text(page.get(), "DiCarboximideResistance", "0"));
                    fact("benzres", Text(page.get(), "BenzimidazoleResistance", "0"));
                    fact("btspraycover", CoverOf(cover, 2));
                    fact("qbt", QStringLiteral("T"));
                } else {
                    fact("qbt", QStringLiteral("F"));
                }
                break;
            case 3:
                if (selected(3) && QFileInfo::exists(ModelsFolder() + QStringLiteral("dm.ini"))) {
                    std::unique_ptr<TovQuery> page = PageRow(3, run.JobNo);
                    fact("diffvineyd", Bool(b, "AttrDifficultVineyard"));
                    fact("minchemuse", Bool(b, "AttrMinChemUse"));
                    QString sec, prim;
                    ReadIniString(ModelsFolder() + QStringLiteral("dm.ini"), site, QStringLiteral("secinc"),
                                  QStringLiteral("N"), sec);
                    ReadIniString(ModelsFolder() + QStringLiteral("dm.ini"), site, QStringLiteral("priminc"),
                                  QStringLiteral("N"), prim);
                    // Secondary wins over primary: with both set to "Y" the fact is "S", with only
                    // priminc it is "P", and with neither, or no section for the site, it is "N".
                    fact("dminfpred", sec.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0    ? QStringLiteral("S")
                                        : prim.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? QStringLiteral("P")
                                                                                                      : QStringLiteral("N"));
                    fact("longrainp", Bool(page.get(), "LongRainPeriod"));
                    fact("warmnightp", Bool(page.get(), "WarmNightTemps"));
                    fact("oilsp50vin", Text(page.get(), "OilSpotsPer50Vines", "0"));
                    fact("dmspraycover", CoverOf(cover, 3));
                    fact("qdm", QStringLiteral("T"));
                } else {
                    fact("qdm", QStringLiteral("F"));
                }
                break;
            case 4:
                if (selected(4)) {
                    QString code, date;
                    GetNextLBAMEvent(area.GaugeID, code, date);
                    // Only the code goes to the rules. The date is fetched again when the
                    // recommendation is put together.
                    fact("lbamnext", code);
                    fact("qlbam", QStringLiteral("T"));
                } else {
                    fact("qlbam", QStringLiteral("F"));
                }
                break;
            case 5:
                if (selected(5)) {
                    std::unique_ptr<TovQuery> page = PageRow(5, run.JobNo);
                    // This field has its own code order: 1 means "high" here, but "low" in the
                    // Incidence list of the page below. The two lists cannot be shared.
                    fact("pmincidlyr", EncodeFactValue(Word(FieldOf(b, "PowderyMildewLevel"),
                                                              {"nil", "high", "low", "dont know"}, "nil")));
                    fact("aspect", Word(FieldOf(b, "Aspect"), {"exposed", "sheltered"}, "exposed"));
                    fact("growth", growth);
                    fact("pmincidtyr", EncodeFactValue(Word(FieldOf(page.get(), "Incidence"),
                                                              {"nil", "low", "high", "dont know"}, "nil")));
                    // The stored choice runs from near to far, so position 0 gives "high". Unlike
                    // the other lists of this model, an absent answer gives "dont know".
                    fact("pminocpot", EncodeFactValue(Word(FieldOf(page.get(), "DistanceFromNearestFarm"),
                                                             {"high", "low", "nil", "dont know"}, "dont know")));
                    fact("pmsus", Text(varietyRow, "PMSUSCEPT", "nil"));
                    fact("pmspraycover", CoverOf(cover, 5));
                    fact("qpm", QStringLiteral("T"));
                } else {
                    fact("qpm", QStringLiteral("F"));
                }
                break;
            case 6:
                if (selected(6)) {
                    std::unique_ptr<TovQuery> page = PageRow(6, run.JobNo);
                    fact("mbleaves", Text(page.get(), "LeavesWithMealyBugs", "0"));
                    fact("bunchdamag", Text(page.get(), "BunchesDamaged", "0"));
                    QString humid;
                    ReadWeatherConvertString(area.GaugeID, QStringLiteral("mealybugs"), QStringLiteral("HumidDays"),
                                             QStringLiteral("0"), humid);
                    // A text that is not a whole number counts as 0 humid days and so as a dry
                    // summer.
                    bool ok = false;
                    int days = humid.toInt(&ok);
                    if (!ok)
                        days = 0;
                    // The limit is exclusive: 7 humid days still count as dry, 8 do not.
                    fact("drysummer", BoolToFactText(days < 8));
                    // Month and day without the year, so 15 March becomes "0315".
                    fact("timeofyear", FormatDateTime(QStringLiteral("mmdd"), run.JobDate));
                    fact("qmbugs", QStringLiteral("T"));
                } else {
                    fact("qmbugs", QStringLiteral("F"));
                }
                break;
            }
        }
        // The common facts, under the caption of the last model processed.
        fact("stageno", QString::number(GetMeradoStageNumber(area.GrowthID)));
        // The default "none" is not one of the two stored choices, so the rules can tell an
        // unrecorded canopy from both.
        fact("canopy", Word(FieldOf(b, "Canopy"), {"congested", "open"}, "none").toLower());
        // The same code order as the end uses in the irrigation advice, with the same fallback to
        // "early wine".
        fact("use", EncodeFactValue(Word(FieldOf(b, "EndUse"),
                                           {"early wine", "late wine", "early table", "late table", "dried"},
                                           "early wine"))
                          .toLower());
        fact("irrigation", Word(FieldOf(b, "IrrigationType"), {"none", "dripper", "flood", "overhead", "uvsprink"},
                                  "none"));
        if (const QString state = GetClientStateText().toLower(); !state.isEmpty())
            fact("ausstate", state);

        // No rule fired means there is nothing to report: Result is still empty, and the session
        // and the busy cursor are closed by hand because of the early return.
        if (session.RunRules() == 0) {
            VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                                       QStringLiteral("Unable to execute Knowledge Base"), VekMessage::mkError,
                                       VekMessage::taCenter);
            session.Close();
            Global::EndBusyCursor();
            return false;
        }
        // Reads the facts back from the session after the run. Both the recommendations and the
        // two files are built from this copy.
        session.ReadAllFacts(Result.Facts);
        const QStringList &facts = Result.Facts;
        // Every selected model gets an entry, in ID order, even when the rules gave no answer for
        // it.
        for (int model = 1; model <= 6; ++model) {
            if (!selected(model))
                continue;
            QString text;
            switch (model) {
            case 1:
                text = GetFactValue(facts, QStringLiteral("bssprayneed"), QStringLiteral("Unknown"));
                break;
            case 2:
                text = GetFactValue(facts, QStringLiteral("btaction"), QStringLiteral("Unknown"));
                break;
            case 3: {
                QString action = GetFactValue(facts, QStringLiteral("dmaction"), QStringLiteral("Unknown"));
                // Remaining cover overrides the action of the rules: with "3" days left the text
                // is "No action required" whatever "dmaction" says, and with "0" the action
                // stands.
                if (Global::SafeStrToFloat(GetFactValue(facts, QStringLiteral("dmspraycover"), QStringLiteral("0")),
                                           0) > 0)
                    action = QStringLiteral("do_nothing");
                const QString a = action.toLower();
                // An action outside the four known words, including the default "Unknown", becomes
                // "Action Unknown".
                text = a == QLatin1String("do_nothing")   ? QStringLiteral("No action required")
                       : a == QLatin1String("apply_post") ? QStringLiteral("Apply post infection")
                       : a == QLatin1String("apply_pre")  ? QStringLiteral("Apply pre infection")
                       : a == QLatin1String("dual")       ? QStringLiteral("Apply dual action")
                                                          : QStringLiteral("Action Unknown");
                break;
            }
            case 4: {
                QString code, date;
                // This text comes straight from the event lookup and not from the rules; code and
                // date are joined as "code at date".
                GetNextLBAMEvent(area.GaugeID, code, date);
                text = Format(QStringLiteral("%s at %s"), code, date);
                break;
            }
            case 5:
                text = GetFactValue(facts, QStringLiteral("pmsprayneed"), QStringLiteral("Unknown"));
                break;
            case 6: {
                text = GetFactValue(facts, QStringLiteral("mbaction"), QStringLiteral("Unknown"));
                // The two known answers are put into readable words; another text, such as
                // "Unknown", is passed on unchanged.
                if (text.compare(QLatin1String("take_action"), Qt::CaseInsensitive) == 0)
                    text = QStringLiteral("Take Action");
                else if (text.compare(QLatin1String("keep_monitoring"), Qt::CaseInsensitive) == 0)
                    text = QStringLiteral("Keep Monitoring");
                break;
            }
            }
            Result.Recommendations.append({model, text});
        }
        // Reached only after the rules have run and the recommendations are complete, so a failed
        // run does not store these settings.
        SaveWeatherSettings(area.GaugeID, area.PdkID, area.PerennialID, run.Season, area.CropCode);
        // Set before the files are written: from here on the recommendations count as a success,
        // and an error while writing a file is shown but does not turn the result into false.
        result = true;
        Result.DetailsFile = ModelsFolder() + QStringLiteral("Recommendations.txt");
        Result.ExplanationsFile = ModelsFolder() + QStringLiteral("Explanations.txt");
        QList<int> models;
        // Taken from the finished recommendations, so the files cover just the models that have
        // one.
        for (const auto &item : Result.Recommendations)
            models << item.first;
        // Holds pointers into Result and the block query, so neither may be changed until both
        // files are written.
        const TFileInput input{&Result.Facts, &Result.Recommendations, totalRain, avgRain, b, lastSprayed, models};
        CreateRecommendationFile(input, Result.DetailsFile, false);
        CreateRecommendationFile(input, Result.ExplanationsFile, true);
        session.Close();
    } catch (...) {
        // Errors thrown before result was set end here with false, but Result may already hold
        // facts or some recommendations; callers should go by the return value.
        Errors::ShowErrorTrap(std::current_exception(), kCaption);
    }
    Global::EndBusyCursor();
    return result;
}

} // namespace MeradoWeatherAndModels
