// A sample listing in the style of the program's listings, for the engine's tests and benchmark: page header
// with trading name and page number ("Page n", or "Page n of N" once printer settings are applied), title,
// column header, farm and season groups with running sums, detail, group footers, summary and page footer.
#pragma once

#include "platform/report/QuickRpt.h"

#include <QString>

#include <memory>
#include <vector>

class TDataSet;
class TMemTable;

struct TSampleRow {
    int Farm;
    QString Season;
    int Paddock;
    double Rain;
    double Yield;
};

// The row of a farm (from 1), season (from 0) and paddock (from 1).
TSampleRow SampleRow(int farm, int season, int paddock);
// farms x seasons x paddocks rows, in report order; the values follow from the indexes.
std::vector<TSampleRow> SampleRows(int farms, int seasons, int paddocks);
// Those rows in a memory table named "Qry" with the fields the listing reads.
std::unique_ptr<TMemTable> SampleTable(int farms, int seasons, int paddocks);

class TSampleListing {
public:
    // The dataset has the fields ClientID (farm), Year1 (season), PrimaryId (paddock), SummerRn (rain) and
    // PotYield (yield), in report order.
    explicit TSampleListing(TDataSet *qry);

    // Prints the same bands through the band writer from a C++ loop over the dataset.
    void UseBandWriter();

    TQuickRep QR;
    TDataSet *Qry;
    TQRBand *PageHeaderBand, *Title, *ColHead, *Details, *PdkFooter, *Footer, *Summary, *PageFooter;
    TQRGroup *QRGroup2, *PdkGroup;
    TQRSysData *Page2, *Page3;
    TQRLabel *lblOF, *PageOfPages;
    // Pages counted while the page total is not shown.
    int PagesCounted = 0;
};
