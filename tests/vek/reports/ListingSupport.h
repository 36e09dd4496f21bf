// A sample listing of the program's kind over a database made from the schema, and the data it reads.
#pragma once

#include "tests/vek/support/VekDataFixture.h"
#include "vek/reports/StdListReport.h"

#include <functional>

// "INSERT INTO t (...) VALUES (...), (...)" as one statement per row (the dialect takes one row per INSERT).
QStringList SplitValues(const QString &Sql);

// Cropped areas by farm and paddock: farm groups (QRGroup2 / Footer), paddock groups (PdkGroup / PdkFooter)
// with a paddock total reset per paddock and a running total kept across paddocks, season rows, summary.
class TCropAreaListing : public T_StdListingForm {
public:
    // The design hook runs before the set-up, as a descendant's own design would.
    explicit TCropAreaListing(const std::function<void(TCropAreaListing &)> &Design = {});
    QString ClassName() const override { return QStringLiteral("TCropAreaListing"); }

    TQRExpr *PaddockTotal, *RunningTotal, *FarmTotal, *GrandTotal, *RowCount;
};

class ListingFixture : public TVekDataFixture {
protected:
    void ExecAll(const QString &Sql, const QString &Database = QStringLiteral("VekLocal"))
    {
        for (const QString &statement : SplitValues(Sql))
            Exec(statement, Database);
    }
    void SetUp() override;
    void TearDown() override;
    // farms x paddocks x seasons rows of CropStats; area of row (f, p, s) = f * 10 + p + s / 10.
    void AddCropRows(int Farms, int Paddocks, int Seasons);
    static double AreaOf(int Farm, int Paddock, int Season) { return Farm * 10 + Paddock + Season / 10.0; }
};
