/*
 * Works out the footer figures of one paddock from plain input values, and formats and writes the
 * list of discrepancies. Compute does the arithmetic without touching a file or shared data; the
 * caller collects DiscrepancyLines for the paddocks and passes the whole list to the note and file
 * functions.
 */
#include "vek/cropreports/AnnualFooter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"

#include <QFile>

#include <cmath>

namespace AnnualFooter {

namespace {

double SafeDivide(double A, double B)
{
    // A paddock with no area shows 0 per area instead of an infinite figure.
    return B == 0 ? 0 : A / B;
}

} // namespace

bool TFooter::HasDiscrepancy() const
{
    return std::fabs(DC) > 0.1 || std::fabs(DI) > 0.1;
}

double RoundAsShown(double Value)
{
    const TFormatSettings &fs = SysUtils::FormatSettings();
    // One set of format settings serves both ways, so a decimal comma reads back correctly:
    // 1234.567 becomes 1234.57.
    return SysUtils::StrToFloat(SysUtils::Format(fs, QStringLiteral("%.2f"), {Value}), fs);
}

TFooter Compute(TFooterInput In)
{
    if (!In.HasStatistics) {
        In.O = In.N = In.K = In.OI = 0;
        // Both differences then come out as 0 before any overheads are taken off.
        In.S = In.C;
        In.SI = In.I;
    }
    TFooter f;
    f.TotalCosts = In.C + In.O + In.N + In.K;
    f.StatisticsIncome = In.SI + In.OI;
    f.TotalIncome = In.I + In.OI;
    // With C 100, O 20 and S 115, DC is 5; an allocated OverheadCost of 5 brings it to 0.
    f.DC = RoundAsShown(f.TotalCosts - In.S);
    f.DI = RoundAsShown(f.TotalIncome - f.StatisticsIncome);
    if (In.AllocateOverheads) {
        f.DC -= In.OverheadCost;
        f.DI -= In.OverheadIncome;
    }
    f.CostPerArable = SafeDivide(f.TotalCosts, In.A);
    f.NetPerArable = SafeDivide(f.TotalIncome - f.TotalCosts, In.A);
    f.CostPerTotal = SafeDivide(f.TotalCosts, In.Z);
    f.NetPerTotal = SafeDivide(f.TotalIncome - f.TotalCosts, In.Z);
    f.Net = f.TotalIncome - f.TotalCosts;
    return f;
}

QStringList DiscrepancyLines(const QString &Farm, const QString &Pdk, int PdkID, const QString &Year, double DC,
                             double DI)
{
    return {QStringLiteral("Farm : ") + Farm,
            QStringLiteral("Pdk  : ") + Pdk + QStringLiteral(" (PdkID : ") + QString::number(PdkID) + QLatin1Char(')'),
            QStringLiteral("Year : ") + Year,
            QStringLiteral("Discrepancy (Expense/Income) : ") + SysUtils::FloatToStr(DC) + QStringLiteral(" / ") +
                SysUtils::FloatToStr(DI)};
}

QString DiscrepancyNote(const QStringList &Lines, int LinesPerPaddock, const QString &Folder, const QString &FileName)
{
    // LinesPerPaddock must not be 0; eight lines at four each report 2.
    return QString::number(Lines.size() / LinesPerPaddock) + QStringLiteral(" Discrepancies found.\n\n") +
           QStringLiteral("Discrepancies written to... \n\n") + Folder + FileName;
}

void WriteDiscrepancyFile(const QString &Path, const QStringList &Lines)
{
    QFile::remove(Path);
    if (!Lines.isEmpty())
        TextFiles::WriteAllLines(Path, Lines);
}

} // namespace AnnualFooter
