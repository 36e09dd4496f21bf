#pragma once
// The mob whereabouts listing: where the chosen mobs stood on one date (the stocking rows that held stock then),
// by category and mob, with their farm, paddock, tally and livestock units and the totals. Rows are chosen by paddock
// and category, or (for the other livestock reports) by category and mob.

#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TStkdPdksRepForm1 : public T_StdListingForm {
public:
    TStkdPdksRepForm1();
    QString ClassName() const override { return QStringLiteral("TStkdPdksRepForm1"); }
    void FormCreate() override;
    bool FilterRecord(TDataSet *DataSet);
    // Full: a line per stocking row; else the totals only.
    void Arrange(bool Full);

    bool ByMobs = false;
    TDateTime ReportDate = 0, LastDiaryDate = 0;
    double SumTally = 0, SumLU = 0;
    TQRLabel *lblDate = nullptr, *lblLU = nullptr, *lblSumTally = nullptr, *lblSumLU = nullptr;
};

namespace MobWhereabouts {

// A field's number, 0 when missing or empty.
double FieldNumber(TDataSet *Q, const QString &Field);
// Whether a stocking row held its stock on the report date (by its current flag on the last diary date, else by
// its in and out dates).
bool StockedOnDate(TDataSet *Q, TDateTime ReportDate, TDateTime LastDiaryDate);

void RunMobWhereaboutsReport(const QString &SQL, bool Full, TDateTime ReportDate);
void RunMobWhereaboutsForMobs(const QString &SQL, bool Full, TDateTime ReportDate);

} // namespace MobWhereabouts
