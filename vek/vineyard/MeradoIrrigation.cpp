/*
 * Turns one soil moisture reading into irrigation advice by asserting facts about the block and
 * the reading into a rule session and translating the code the rules leave in an ini file.
 * GetMeradoIrrigationRecommendation drives the run: it rules out stages without advice, loads
 * three rows, checks the tension, has the profile data created, runs the rules and hands their
 * code to IrrigationConclusion. Small guard objects restore the current folder and end the busy
 * cursor on early returns and exceptions alike. Facts have to be asserted before RunRules, and the
 * ini file is read only after it.
 */
#include "vek/vineyard/MeradoIrrigation.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

using namespace SysUtils;

namespace MeradoWeatherAndModels {

namespace {

const QString kCaption = QStringLiteral("Get Merado Irrigation Recommendation");
const QString kNoAdvice = QStringLiteral("No recommendation available for these settings.");
const QString kSurface = QStringLiteral(" OR surface dryness is visible.");

// Makes a folder current for its lifetime and restores the earlier one on every way out.
class TCurrentFolder {
public:
    // m_saved is initialised before the constructor body changes the folder, so it holds the
    // caller's folder. The current folder belongs to the whole process, so keep the scope of such
    // an object short.
    explicit TCurrentFolder(const QString &Folder) : m_saved(QDir::currentPath()) { QDir::setCurrent(Folder); }
    ~TCurrentFolder() { QDir::setCurrent(m_saved); }
    TCurrentFolder(const TCurrentFolder &) = delete;
    TCurrentFolder &operator=(const TCurrentFolder &) = delete;

private:
    QString m_saved;
};

struct TBusyCursor {
    TBusyCursor() { Global::BeginBusyCursor(); }
    ~TBusyCursor() { Global::EndBusyCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

// For rows that must exist: the caller owns the returned open query, and an empty result throws
// with the text in Missing, so callers need no check of their own.
std::unique_ptr<TovQuery> Row(const QString &SQL, const char *Missing)
{
    std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    if (row->IsEmpty())
        throw Exception(QLatin1String(Missing));
    return row;
}

bool BoolOf(TDataSet *Row, const char *Name)
{
    TField *field = Row->FindField(QLatin1String(Name));
    return field && !field->IsNull() && field->AsInteger() != 0;
}

int IntOf(TDataSet *Row, const char *Name)
{
    // An absent or null column counts as 0, which callers then use as a real value:
    // TensionUsedIndex becomes 0 and selects the first depth.
    TField *field = Row->FindField(QLatin1String(Name));
    return field && !field->IsNull() ? field->AsInteger() : 0;
}

} // namespace

bool StageHasNoIrrigationAdvice(int Stage)
{
    // The commas around the number make it match as a whole: stage 4 looks for ",4," and cannot
    // hit the 4 inside ",14,". This works for the first and last entries because the list itself
    // starts and ends with a comma.
    return QString::fromLatin1(kStagesWithoutIrrigationAdvice)
        .contains(QLatin1Char(',') + QString::number(Stage) + QLatin1Char(','));
}

QString IrrigationLimitText(const QString &Limit)
{
    return Format(QStringLiteral("Irrigation is NOT necessary until soil water tension reaches %s"), Limit) +
           QStringLiteral("kPa.");
}

void IrrigationConclusion(const QString &Irrec, const QString &Limit, QString &Tension, QString &Recommendation)
{
    const QString code = Irrec.toLower();
    Tension.clear();
    if (code == QLatin1String("recirr")) {
        Recommendation = QStringLiteral("Irrigate to field capacity.");
        return;
    }
    // The only code that uses Limit, the threshold the rules wrote. Tension stays empty here, as
    // it does for "recirr"; just the codes in kLimits fill it.
    if (code == QLatin1String("thres")) {
        Recommendation = IrrigationLimitText(Limit);
        return;
    }
    struct TLimit {
        const char *Code;
        const char *Tension;
        bool Surface;
    };
    static const TLimit kLimits[] = {{"rec20k", "20", false},  {"rec30k", "30", false},   {"rec30sd", "30", true},
                                     {"rec60k", "60", true},   {"rec150k", "150", false}, {"rec200k", "200", false}};
    for (const TLimit &limit : kLimits)
        if (code == QLatin1String(limit.Code)) {
            // For "rec20k" Tension becomes "20" and the sentence ends in "reaches 20kPa.".
            Tension = QLatin1String(limit.Tension);
            Recommendation = IrrigationLimitText(Tension) + (limit.Surface ? kSurface : QString());
            return;
        }
    Recommendation = kNoAdvice;
}

void GetMeradoIrrigationRecommendation(int PerennialID, int PdkID, const QString &Paddock, const QString &Season,
                                       int GrowthID, int SoilMoistureJobNo, QString &Tension,
                                       QString &Recommendation)
{
    Recommendation.clear();
    Tension.clear();
    if (PdkID <= 0 || Paddock.isEmpty() || Season.isEmpty())
        return;
    try {
        const int stage = GetMeradoStageNumber(GrowthID);
        // Checked before any query, so a stage without advice costs no database or rule work.
        if (StageHasNoIrrigationAdvice(stage)) {
            Recommendation = kNoAdvice;
            return;
        }
        TBusyCursor busy;
        std::unique_ptr<TovQuery> block =
            Row(QStringLiteral("Select * from PerennialCropDetails where AutoRecID = %1").arg(PerennialID),
                "No record in perennials table!?");
        std::unique_ptr<TovQuery> paddock =
            Row(QStringLiteral("Select * from PdkStats") + Global::GetPdkWhereClause(PdkID, true, QStringLiteral("PdkStats")),
                "No Pdk record in PdkStats table!?");
        std::unique_ptr<TovQuery> reading =
            Row(QStringLiteral("select * from soilmoisturerecs where JobNo = %1").arg(SoilMoistureJobNo),
                "No Soil Moisture record in SoilMoistureRecs table!?");
        const int index = IntOf(reading.get(), "TensionUsedIndex");
        int tension = 0;
        // The stored index counts from 0 and the columns from 1, so index 1 reads TensionAtDepth2.
        // Another index leaves the tension at 0, which passes the range check below.
        if (index >= 0 && index <= 2) {
            TField *field = reading->FindField(QStringLiteral("TensionAtDepth%1").arg(index + 1));
            // The fraction is dropped before the range check, so 1500.9 counts as 1500 and is
            // accepted.
            tension = field && !field->IsNull() ? int(std::trunc(field->AsFloat())) : 0;
        }
        if (tension > 1500 || tension < 0) {
            Recommendation = QStringLiteral("Tension at Depth out of range. (0 to 1500)");
            return;
        }
        // These four stages get advice only for a block marked as water limited; for other blocks
        // the rules are not run.
        if ((stage == 34 || stage == 35 || stage == 36 || stage == 38) && !BoolOf(block.get(), "AttrWaterLimited")) {
            Recommendation = kNoAdvice;
            return;
        }
        if (!CreateProfileDat(IntOf(paddock.get(), "GaugeID"), Paddock, Season)) {
            return;
        }
        TRuleSession session(kCaption, TRuleSession::ckRemoveOnly);
        session.Begin(QStringLiteral("irri.bin"));
        static const char *const kUses[] = {"early wine", "late wine", "early table", "late table", "dried"};
        const int use = IntOf(block.get(), "EndUse");
        const QString tens = QString::number(tension);
        // The reading's tension goes in under two names, "tens" and "gb". An EndUse outside 0 to 4
        // is asserted as "early wine".
        const QList<QPair<const char *, QString>> facts = {
            {"threspt", QString::number(IntOf(block.get(), "TensionLimit"))},
            {"use", EncodeFactValue(QLatin1String(use >= 0 && use <= 4 ? kUses[use] : kUses[0])).toLower()},
            {"frost", BoolToFactText(BoolOf(block.get(), "AttrFrostControl"))},
            {"waterlimited", BoolToFactText(BoolOf(block.get(), "AttrWaterLimited"))},
            {"sandy", BoolToFactText(BoolOf(block.get(), "AttrSandyProfile"))},
            {"stageno", QString::number(stage)},
            {"drysurf", BoolToFactText(BoolOf(reading.get(), "SurfaceIsDry"))},
            {"instr", QStringLiteral("both")},
            {"tens", tens},
            {"gb", tens},
        };
        for (const auto &fact : facts)
            session.AssertFact(kCaption, QLatin1String(fact.first), fact.second);
        const QString conclusions = RulesFolder() + QStringLiteral("irrconcl.ini");
        int fired = 0;
        {
            // The rules write their conclusion by a relative name.
            TCurrentFolder folder(RulesFolder());
            // Removes the conclusion of an earlier run. If the rules fire but write nothing, the
            // reads below fall back to "Unknown", which IrrigationConclusion turns into the
            // no-advice text instead of repeating old advice.
            QFile::remove(conclusions);
            fired = session.RunRules();
        }
        if (fired > 0) {
            QString limit, irrec;
            ReadIniString(conclusions, QStringLiteral("Threshold"), QStringLiteral("Limit"), QStringLiteral("?"), limit);
            ReadIniString(conclusions, QStringLiteral("Irrigation"), QStringLiteral("irrec"), QStringLiteral("Unknown"),
                          irrec);
            IrrigationConclusion(irrec, limit, Tension, Recommendation);
        } else {
            VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                                       QStringLiteral("Unable to execute Knowledge Base"), VekMessage::mkError,
                                       VekMessage::taCenter);
        }
        session.Close();
    } catch (...) {
        // The guard and the queries are already destroyed when this runs, so the busy cursor has
        // been ended before the error is reported.
        Errors::ShowErrorTrap(std::current_exception(), kCaption);
    }
}

} // namespace MeradoWeatherAndModels
