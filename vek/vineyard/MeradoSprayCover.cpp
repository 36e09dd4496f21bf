// Spray and irrigation history of an area as the disease models read it, and the days of fungicide cover left.
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"

#include <cmath>

using namespace SysUtils;

namespace MeradoWeatherAndModels {

namespace {

TDateTime JobDate()
{
    return Settings().Run.JobDate;
}

// Gives 0 when the run has no areas; GetSprayRecords uses it to find a stage for sprays recorded
// without one.
int FirstAreaGrowthID()
{
    return Settings().Run.Areas.isEmpty() ? 0 : Settings().Run.Areas.first().GrowthID;
}

// Earliest weather start time recorded for the spray. With no record, or a negative value, the
// result is 0, which prints as 00:00 in the spray line.
TDateTime SprayStartTime(int SprayID)
{
    QVariant value;
    dbUtil::GetValueFromTableList(Global::TVekAlias::VEK, QVariant(QStringList{QStringLiteral("ChemRecsWeather")}),
                                  dbUtil::taMinimum, QStringLiteral("Min(StartTime)"),
                                  QStringLiteral("WHERE (SprayID = %1)").arg(SprayID), true, -1, true, value);
    const double time = value.isNull() ? -1 : value.toDouble();
    return time >= 0 ? time : 0;
}

} // namespace

QString ChemicalDatabasePath()
{
    return Global::GetAliasPath(Global::TVekAlias::KRNKestrabase);
}

// Appends one text line for each kind of action of each spray up to the job date, for example
// "2024.03.05 06:30, P, 7": date, start time, protectant (P) or eradicant (E), and days of cover.
// GetSprayCoverForTarget takes these lines apart by position, so the order of the parts must stay.
// Lines is added to, not cleared.
void GetSprayRecords(int ModelID, QStringList &Lines, const QString &Paddock, const QString &Season, int PdkID,
                     const QString &CropCode, const QString &GrowthRate)
{
    Q_UNUSED(Paddock);
    const QString path = ChemicalDatabasePath();
    // Without a chemical database no product can be looked up, so Lines stays as it was and the
    // caller ends up with no cover from sprays.
    if (path.isEmpty())
        return;
    std::unique_ptr<TovQuery> sprays = dbUtil::OpenQuery(
        QStringLiteral("SELECT TheDate, Chemical, MeradoGrowthStageID, SprayID FROM ChemrecsSprayBrowse ") +
            Global::GetPdkYearCropWhereClause(PdkID, Season, CropCode, true, QStringLiteral("ChemrecsSprayBrowse")) +
            QStringLiteral(" and (TheDate <= ") + dbUtil::DateToSQL(JobDate()) + QStringLiteral(") ") +
            QStringLiteral(" ORDER BY TheDate"),
        dbUtil::ooReRaise);
    if (sprays->IsEmpty())
        return;
    // The product and pest names are bound; only the chemical database's path is part of the text.
    TovQuery actives;
    actives.SetDatabaseName(dbUtil::CurrentDataAlias);
    actives.SetSQL(QStringLiteral("SELECT Kestrabase_ProductActives.PRODUCT, Min(Kestrabase_ProductActives.PROTECTANT) "
                                  "AS PROTECTANT, Min(Kestrabase_ProductActives.ERADICANT) AS ERADICANT FROM "
                                  "Kestrabase_ProductActives INNER JOIN Kestrabase_EFFECT ON "
                                  "Kestrabase_ProductActives.CONSTITUEN = Kestrabase_EFFECT.CONSTITUEN IN ") +
                   dbUtil::QuoteSQLString(path) +
                   QStringLiteral(" Where (PRODUCT = :Product) AND (Kestrabase_EFFECT.PESTNAME = :Pest) GROUP BY "
                                  "Kestrabase_ProductActives.PRODUCT"));
    // The long form of the target name is what the PESTNAME column is matched with;
    // GetSprayDaysCover asks for the short form instead.
    const QString pest = GetTargetName(ModelID, false);
    for (sprays->First(); !sprays->Eof(); sprays->Next()) {
        const TDateTime date = sprays->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        const TDateTime start = SprayStartTime(sprays->FieldByName(QStringLiteral("SprayID"))->AsInteger());
        const QString prefix = FormatDateTime(QStringLiteral("yyyy.mm.dd"), date) + QLatin1Char(' ') +
                               FormatDateTime(QStringLiteral("hh:nn"), start) + QStringLiteral(", ");
        int stage = sprays->FieldByName(QStringLiteral("MeradoGrowthStageID"))->AsInteger();
        // A spray without a stage of its own is judged at the present stage of the run's first
        // area.
        if (stage <= 0)
            stage = GetMeradoStageNumber(FirstAreaGrowthID());
        // One query object serves all the sprays, so it is closed before the next product is bound
        // and then opened again to fetch that product's row.
        actives.Close();
        actives.ParamByName(QStringLiteral("Product")).SetAsString(
            sprays->FieldByName(QStringLiteral("Chemical"))->AsString());
        actives.ParamByName(QStringLiteral("Pest")).SetAsString(pest);
        actives.Open();
        // The grouping leaves at most one row per product. A product with no active that works on
        // this pest gives no row, and so no line at all.
        for (actives.First(); !actives.Eof(); actives.Next()) {
            const bool protectant = actives.FieldByName(QStringLiteral("PROTECTANT"))->AsInteger() != 0;
            const bool eradicant = actives.FieldByName(QStringLiteral("ERADICANT"))->AsInteger() != 0;
            // Both tests can hold, and then the spray gives two lines with the same date, because
            // the rules work out the cover separately for each action.
            if (protectant)
                Lines << prefix + QStringLiteral("P, ") +
                             QString::number(GetSprayDaysCover(stage, ModelID, GrowthRate, QStringLiteral("P")));
            if (eradicant)
                Lines << prefix + QStringLiteral("E, ") +
                             QString::number(GetSprayDaysCover(stage, ModelID, GrowthRate, QStringLiteral("E")));
            // The product is listed against the pest but has neither action; the line keeps the
            // spray in the history with zero days.
            if (!protectant && !eradicant)
                Lines << prefix + QStringLiteral("-, 0");
        }
    }
}

// Days that one spray protects, worked out by the rule file from stage, target, growth rate and
// action. Each call opens and loads its own session, so its cost is paid for every P or E line of
// GetSprayRecords.
int GetSprayDaysCover(int StageNumber, int ModelID, const QString &GrowthRate, const QString &Action)
{
    const QString stage = QString::number(StageNumber);
    const QString target = GetTargetName(ModelID, true);
    // For this target and stage the answer is fixed at 0, and no rule session is opened.
    if (target.compare(QLatin1String("DM"), Qt::CaseInsensitive) == 0 && stage == QLatin1String("4"))
        return 0;
    TRuleSession session(QStringLiteral("Get Days Cover"));
    // Begin loads the rules and resets the engine, so it has to come before the facts are
    // asserted; a reset afterwards would discard them.
    session.Begin(QStringLiteral("scover.bin"));
    session.AssertText(MakeFactText(QStringLiteral("stageno"), stage));
    session.AssertText(MakeFactText(QStringLiteral("target"), target));
    session.AssertText(MakeFactText(QStringLiteral("growth"), GrowthRate.toLower()));
    session.AssertText(MakeFactText(QStringLiteral("action"), Action));
    // No rule fired, so there is no answer to read. The exception leaves the session to its
    // destructor, which closes it and swallows any error of the close.
    if (session.RunRules() == 0)
        throw Exception(QStringLiteral("Unable to execute Knowledge Base...\n\n") + GetTargetName(ModelID, false) +
                        QStringLiteral("Spray Cover"));
    QStringList facts;
    session.ReadAllFacts(facts);
    // A missing or empty "cover" fact reads as 0, while a value that is not a whole number makes
    // StrToInt throw.
    const int cover = StrToInt(GetFactValue(facts, QStringLiteral("cover"), QStringLiteral("0")));
    // Closing here rather than in the destructor lets a failing close reach the caller.
    session.Close();
    return cover;
}

// Stores in Cover, as text, the days of cover left on the job date for one model. The sprays do
// not add up: the one that lasts longest decides.
void GetSprayCoverForTarget(int ModelID, const QString &GrowthRate, QList<QPair<int, QString>> &Cover)
{
    // Replaces the model's entry or appends one, so that repeated calls do not produce duplicates.
    const auto setItem = [&Cover, ModelID](const QString &Days) {
        for (auto &item : Cover)
            if (item.first == ModelID) {
                item.second = Days;
                return;
            }
        Cover.append({ModelID, Days});
    };
    try {
        const TMeradoRun &run = Settings().Run;
        const TMeradoArea area = run.Areas.isEmpty() ? TMeradoArea() : run.Areas.first();
        QStringList lines;
        GetSprayRecords(ModelID, lines, area.Pdk, run.Season, area.PdkID, area.CropCode, GrowthRate);
        // Both dates are cut to whole days, so the time of day of the job or the spray does not
        // shorten the cover.
        const int jobDay = int(std::floor(run.JobDate));
        int left = 0;
        for (const QString &line : lines) {
            TStringList items;
            items.SetCommaText(line);
            // Comma text also splits at blanks: "2024.03.05 06:30, P, 7" becomes four items, with
            // the date at 0 and the days at 3.
            if (items.Count() > 3) {
                const TDateTime date = ParseModelDateTime(items[0]);
                bool ok = false;
                int days = items[3].toInt(&ok);
                if (!ok)
                    days = 0;
                const int sprayDay = int(std::floor(date));
                int thisLeft = 0;
                // With the job on day 100, a 10-day spray on day 95 leaves 10 + 95 - 100 = 5 days,
                // and a 4-day spray on day 98 leaves 2, so the result is 5. A spray on day 80
                // would give -10, which is raised to 0.
                if (days > 0 && date > 0 && jobDay >= sprayDay)
                    thisLeft = std::max(0, days + sprayDay - jobDay);
                left = std::max(left, thisLeft);
            }
            setItem(QString::number(left));
        }
        // Reached without an entry when there were no spray lines; the model then gets "0". An
        // entry that was already there keeps its text.
        bool found = false;
        for (const auto &item : Cover)
            found = found || item.first == ModelID;
        if (!found)
            Cover.append({ModelID, QStringLiteral("0")});
    } catch (...) {
        // Errors are shown here and not passed on, so the caller carries on with Cover as it stood
        // when the error occurred.
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("GetSprayCoverForTarget() - ") + GetTargetName(ModelID, false));
    }
}

// Takes the same parameters as GetSprayRecords, though only paddock ID, season and crop code
// select the rows. Each irrigation up to the job date becomes a line with start, end and rain
// equivalent.
void GetIrrigationRecords(int ModelID, QStringList &Lines, const QString &Paddock, const QString &Season, int PdkID,
                          const QString &CropCode, const QString &GrowthRate)
{
    Q_UNUSED(ModelID);
    Q_UNUSED(Paddock);
    Q_UNUSED(GrowthRate);
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT IrriRecsBrowse.TheDate,IrriRecsBrowse.Hours, IrriRecsBrowse.RainEquiv, "
                       "IrriRecsBrowse.MeradoGrowthStageID FROM IrriRecsBrowse ") +
            Global::GetPdkYearCropWhereClause(PdkID, Season, CropCode, true, QStringLiteral("IrriRecsBrowse")) +
            QStringLiteral(" AND (IrriRecsBrowse.TheDate <= ") + dbUtil::DateToSQL(JobDate()) + QLatin1Char(')'),
        dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // Any time of day is dropped, and each irrigation is taken to start at 00:00.
        const TDateTime date = std::floor(rows->FieldByName(QStringLiteral("TheDate"))->AsFloat());
        // The end is counted in whole minutes from the start of the day, so 24 hours or more run into later days.
        const double hours = rows->FieldByName(QStringLiteral("Hours"))->AsFloat();
        // The small addition keeps a product that lands just under a whole minute through rounding
        // from losing that minute.
        const qint64 minutes = qint64(std::floor(hours * 60 + 1e-9));
        // The division is in whole numbers, giving full days only: 25.5 hours are 1530 minutes, so
        // the end is one day later at 01:30, and exactly 24 hours end at 00:00 of the next day.
        const TDateTime endDay = date + double(minutes / (24 * 60));
        const QString endTime = QStringLiteral("%1:%2")
                                    .arg((minutes / 60) % 24, 2, 10, QLatin1Char('0'))
                                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        Lines << FormatDateTime(QStringLiteral("yyyy.mm.dd"), date) + QStringLiteral(" 00:00, ") +
                     FormatDateTime(QStringLiteral("yyyy.mm.dd"), endDay) + QLatin1Char(' ') + endTime + QLatin1Char(',') +
                     rows->FieldByName(QStringLiteral("RainEquiv"))->AsString();
    }
}

} // namespace MeradoWeatherAndModels
