#pragma once
// What the recommendation report and the spray order defaults read and write: the report's query texts of one
// job (of one paddock) or of every recommendation between two dates, its report options in the settings store,
// the spraying instructions line, the figures of a row, and the client's spray order defaults.

#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"

#include <QString>
#include <QStringList>

namespace Recommendations {

// ---- The report

// "(JobNo = n)", with a paddock name " AND (Pdk = :PdkName) " (the name bound through Values).
QString JobCondition(int JobNo, const QString &PdkName, dbUtil::TBoundValues &Values);
// The rows of one job: of one paddock (AllRecommendationsWithCrops3, by recommendation and record) or of all
// (AllRecommendationsWithCrops2, by record).
QString JobSQL(int JobNo, const QString &PdkName, dbUtil::TBoundValues &Values);
// Every recommendation's rows dated From to To, by job and record.
QString BetweenDatesSQL(TDateTime From, TDateTime To);
// The report options, kept per user in the settings store (location 2).
struct TOptions {
    bool ChemTargets = false, TimingInfo = true, ReportLogo = true, ContactInfo = true, Actives = false,
         TotalWater = false;
};
TOptions ReadOptions();
void WriteOptions(const TOptions &Options);

// The spraying instructions' pieces each followed by "  |  ", the last three characters cut.
QString JoinInstructions(const QStringList &Pieces);
// A row's quantity for the job: Rate x area x band % x configuration % ("#########0.#"); empty for a rate that is
// missing or not above 0.
QString RowTotal(const QVariant &Rate, double JobArea, double BandPC, double ConfigPC);
// The per-100 figure of a row: the stored per-water rate in the horticulture edition, else Rate x 100 / water rate
// (0 without a water rate).
double Per100(bool Horticulture, double PCWater, double Rate, double WaterRate);

// ---- Spray order defaults (one row per client)

struct TSprayOrderDefaults {
    TDateTime SprayTime = 0; // the time part is used
    QString FaxTo, FaxNumber, RadioFrequency;
    QString NotifyContact[4];
    QString OtherInstructions;
    bool ConfirmByPhone = false, ConfirmByFax = false, ConfirmByEmail = false;
    bool NeighboursNotified = false, FieldWorkersPresent = false, FieldWorkersNotified = false;
    // The other issues in the dialog's order (IssueFields).
    bool Issues[14] = {};
    bool PrintCosts = false;
};
// The field names of the other issues, in the order of TSprayOrderDefaults::Issues.
const QStringList &IssueFields();
// The longest text of the fax and radio fields (the dialog cuts them).
constexpr int TextLength = 20;
// False (Out as it was) when the client has no row.
bool ReadSprayOrderDefaults(int ClientID, TSprayOrderDefaults &Out);
// Inserts the client's row when Insert, then writes every field in one update, all in one transaction; yes/no as
// -1 and 0, empty texts as NULL, the time without its date.
void SaveSprayOrderDefaults(int ClientID, const TSprayOrderDefaults &Values, bool Insert);

} // namespace Recommendations
