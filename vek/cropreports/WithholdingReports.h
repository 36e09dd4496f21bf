#pragma once
// The withholding, re-entry and batch use reports' data: the listings' query texts, their completion for a date
// range, the effective withholding period of a record (a crop-specific period of ChemCropWHP over the product's
// own), the safe date and the row test of the "still within" reports, and the re-entry expiry.

#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QString>

class TDataSet;

namespace WithholdingReports {

// The livestock treatments and feeds, then the chemical applications: the first part has no WHERE and ends right
// before "UNION ALL", the chemical part ends with its HAVING right before "ORDER BY".
extern const QString WithholdSQL;
// One row per chemical application, target and operator.
extern const QString ChemWithholdSQL;
// The horticulture edition's pre-harvest intervals.
extern const QString ChemWithholdHortAllSQL;
// The restricted entry intervals.
extern const QString REISQL;
// The crop-specific periods, read whole beside a listing's query.
extern const QString WHPLookupSQL;

// The withholding listing's text for the date range (ByDate) or as it stands.
QString WithholdingPeriodsSQL(bool ByDate, TDateTime FromDate, TDateTime ToDate);
// The detailed chemical listing's text: the range when ByDate, always the actual records only.
QString ChemicalWithholdingSQL(bool ByDate, TDateTime FromDate, TDateTime ToDate);
// The re-entry listing's text: the range, or the applications since today minus two days; the actual records, and
// with IncludePlans the planned jobs not yet converted.
QString RestrictedEntrySQL(bool ByDate, bool IncludePlans, TDateTime FromDate, TDateTime ToDate, TDateTime Today);
// The batch use report's text: chemical or livestock batches of the actual records, between the dates when
// BetweenDates, sorted by batch, date, farm, paddock, crop, variety and product.
QString BatchUsageSQL(bool Chemicals, bool BetweenDates, TDateTime FromDate, TDateTime ToDate);

// The crop-specific periods by product and crop.
class TWHPLookup {
public:
    // Reads ChemCropWHP whole on the data alias.
    void Load(const QString &Alias);
    void Clear() { FPeriods.clear(); }
    // The period of a product on a crop; false when the pair has no row (or either ID is missing or not above 0).
    bool Find(int ConID, int CropID, double &WHP) const;
    // The record's effective period: the crop's row whatever its value, else the product's own period.
    double EffectivePeriod(int ConID, int CropID, double DefaultPeriod) const;
    // The same read from a row of a listing's query (ConID, CropID, "Withhold Period"; nulls count as 0).
    double EffectivePeriod(TDataSet *Row) const;

private:
    QHash<quint64, double> FPeriods;
};

// The day a treated crop or animal may be used again: the treatment day plus the period, without a time.
TDateTime SafeDate(TDateTime TheDate, double Period);
// The row test of the withholding listings: by date a record with a period passes; otherwise one whose safe date
// is still after today's date (it disappears on the safe date itself).
bool PassesWithholdFilter(bool ByDate, TDateTime TheDate, double Period, TDateTime Today);
// When a sprayed block may be entered again: from the spray's weather stop time, or without one from the end of
// the treatment day, plus the interval in hours.
TDateTime REIExpiry(TDateTime TheDate, bool HasStopTime, TDateTime StopTime, double REIHours);

} // namespace WithholdingReports
