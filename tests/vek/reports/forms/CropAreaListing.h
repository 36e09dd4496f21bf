// A sample listing of the program's kind over the data of the listing fixture.
#pragma once

#include "tests/vek/reports/ListingSupport.h"
#include "vek/reports/forms/StdListReport.h"

#include <functional>

// Cropped areas by farm and paddock: farm groups (QRGroup2 / Footer), paddock groups (PdkGroup / PdkFooter)
// with a paddock total reset per paddock and a running total kept across paddocks, season rows, summary.
class TCropAreaListing : public T_StdListingForm {
public:
    // The design hook runs before the set-up, as a descendant's own design would.
    explicit TCropAreaListing(const std::function<void(TCropAreaListing &)> &Design = {});
    QString ClassName() const override { return QStringLiteral("TCropAreaListing"); }

    TQRExpr *PaddockTotal, *RunningTotal, *FarmTotal, *GrandTotal, *RowCount;
};
