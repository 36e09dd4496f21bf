#pragma once
// The data side of the vine growth and irrigation scheduling window: the reading groups of its outline, the
// derived fields of a soil moisture reading, the growth stages it offers and the prediction of the next irrigation
// from the drying rate between a block's two latest readings.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace IrrigationScheduling {

// The outline orders.
inline constexpr int soByYear = 3;
inline constexpr int soByPaddock = 2;

struct TReadingGroup {
    QString Pdk;
    int PdkID = 0;
    QString Year;
};
// The paddock-season groups of the readings in the order's sequence; another order raises
// "Unknown Order by type".
QList<TReadingGroup> ReadingGroups(int Order);
// The key of a paddock-season node: the paddock ID plus the season's year (so keys of different groups can meet).
int NodeKey(int PdkID, const QString &Season);

// The mean of the positive shoot lengths to two decimals; 0 without any.
double AverageShootLength(const QList<double> &Lengths);
// Date moved into the season's year with its day and month (today when Date is not positive); 29 February in a
// year without one becomes 28 February.
TDateTime MoveDateToSeason(TDateTime Date, int Season, TDateTime Today);
// The growth stages the window offers: those whose vineyard stage number has irrigation advice (or none is set).
bool StageOffered(int StageNumber);
// The hint of an appearance index (0 to 6); empty for another.
QString AppearanceHint(int Index);

struct TReading {
    int PdkID = 0;
    QString Year;
    QString CropCode;
    int TensionUsedIndex = 1;
    double Tension = 0; // of the used depth
    TDateTime TheDate = 0;
};
struct TPrediction {
    QString Days; // "10 days"
    QString Date; // "Fri. 12 Mar 2010"
};
// The next irrigation for the advised Threshold (kPa, text): from the block's latest earlier reading (same
// paddock, season and crop) the drying rate to this reading; empty texts without a threshold, an earlier reading,
// a rising rate or a result within 0 to 999 days.
TPrediction PredictNextIrrigation(const QString &Threshold, const TReading &Reading);

} // namespace IrrigationScheduling
