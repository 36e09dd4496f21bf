/*
 * Turns the total output, strip width and speed of a dataset's current row into water per sprayed
 * hectare, or into a message naming the missing figure. Each routine clears both results, reads
 * the row once and tests its divisors before dividing. Ground and controlled-droplet sprayers
 * share one helper and differ only in the factor; the canopy routine has its own order of checks.
 */
#include "vek/machinery/SprayWaterRate.h"

#include "platform/db/DB.h"
#include "vek/db/Terminology.h"

namespace SprayWaterRate {

namespace {

const QString NoSpeed = QStringLiteral("No speed entered. Can not calculate output");
const QString NoWidth = QStringLiteral("No spray strip width entered. Can not calculate output");

struct TCalibration {
    double TotalOutput, StripWidth, Speed;
};

TCalibration Read(TDataSet *DataSet)
{
    return {DataSet->FieldByName(QStringLiteral("TotalOutput"))->AsFloat(),
            DataSet->FieldByName(QStringLiteral("StripWidth"))->AsFloat(),
            DataSet->FieldByName(QStringLiteral("Speed"))->AsFloat()};
}

void Succeed(double Value, double &Rate, QString &Message)
{
    Rate = Value;
    Message = QStringLiteral("Water per sprayed Hectare = %1 %2")
                  .arg(QString::asprintf("%.2f", Value), Global::GetVolumeUnitLongSingular());
}

// Output x Factor / width / speed, the width checked first (ground and controlled-droplet sprayers).
void ByWidthAndSpeed(TDataSet *DataSet, double Factor, double &Rate, QString &Message)
{
    Rate = 0;
    Message.clear();
    const TCalibration c = Read(DataSet);
    // Written as !(x > 0) so that zero, negative and NaN widths all stop before the division.
    if (!(c.StripWidth > 0))
        Message = NoWidth;
    else if (!(c.Speed > 0))
        Message = NoSpeed;
    else
        Succeed(c.TotalOutput * Factor / c.StripWidth / c.Speed, Rate, Message);
}

} // namespace

void CalcCanopySprayWaterRate(TDataSet *DataSet, double &Rate, QString &Message)
{
    Rate = 0;
    Message.clear();
    const TCalibration c = Read(DataSet);
    // Speed is tested first here, so a row lacking both figures reports the speed, not the width.
    if (!(c.Speed > 0))
        Message = NoSpeed;
    else if (!(c.StripWidth > 0))
        Message = NoWidth;
    else
        Succeed(c.TotalOutput * 6 / c.Speed * 100 / c.StripWidth, Rate, Message);
}

void CalcGroundSprayWaterRate(TDataSet *DataSet, double &Rate, QString &Message)
{
    // Output 10, width 5 and speed 6 give 10 * 600 / 5 / 6 = 200.00.
    ByWidthAndSpeed(DataSet, 600, Rate, Message);
}

void CalcSprayWaterRate(TDataSet *DataSet, double &Rate, QString &Message)
{
    ByWidthAndSpeed(DataSet, 10, Rate, Message);
}

} // namespace SprayWaterRate
