#pragma once
// The printed stock advice notice of a job, on the listing base: the notice advice (TSANRep) of client-company mode
// and the movement advice (TSMARep) of the other cattle stations, which keeps the notice advice's queries and lays
// out its own sections. Both are written band by band from their queries: the notice row, its transport lines,
// its other charges, its notes and the stock of the job grouped into lines.

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

#include <memory>

class TovQuery;

class TSANRep : public T_StdListingForm {
public:
    TSANRep();
    ~TSANRep() override;
    QString ClassName() const override { return QStringLiteral("TSANRep"); }

    // The job's notice statement, the title and the number caption from the notice wording settings.
    virtual void Setup(int JobNo);

    int JobNo = 0;
    // The notice's queries: Qry holds the notice row.
    std::unique_ptr<TovQuery> Transport, Charges, Notes, Stock;

    TQRBand *NoticeBand, *TransportHead, *TransportLine, *TransportFoot, *ChargesHead, *ChargeLine, *StockHead,
        *StockLine, *StockFoot, *BrandsBand;
    TQRLabel *lblNumber, *lblConsignedFrom, *lblTo, *lblTransport, *lblMalesTotal, *lblFemalesTotal, *lblTotal;
    // The notice band's own fields, which the movement advice leaves out.
    TQRLabel *lblTime, *lblWaybill, *lblVendorDec;
    TQRDBText *txtNumber, *txtTime, *txtWaybill, *txtVendorDec;

    // Opens the notice, then the other queries for its number and the job; False without a notice row.
    bool OpenQueries();
    void CloseQueries();

protected:
    // Each preparation opens the queries afresh, before the title prints.
    void QRStartReport() override;
    // The notice row is open: what the title shows of it.
    virtual void NoticeOpened() {}
    virtual void WriteBands();
    // The stock statement of the layout.
    virtual QString StockSQL() const;
    // Prints one band per row of the query.
    void PrintLines(TovQuery *Query, TQRCustomBand *Line);
    int NoticeType() const;
    int SANID() const;
    // The queries opened at the start of this preparation.
    bool Opened() const { return FOpened; }

private:
    bool FOpened = false;
};

class TSMARep : public TSANRep {
public:
    TSMARep();
    QString ClassName() const override { return QStringLiteral("TSMARep"); }
    void Setup(int JobNo) override;

    TQRLabel *lblSMANumber, *lblReceivedFrom, *lblOtherSMA, *lblTotalCaption, *lblTotalNumber, *lblDOA, *lblTravelled,
        *lblComments;
    TQRDBText *txtReceivedFrom, *txtOtherSMA, *txtDOA, *txtNotes;
    TQRShape *shpReceivedFrom, *shpOtherSMA, *shpYes, *shpNo;
    // The movement boxes in the order Sale, Transfer Out, Purchase, Transfer In, Agistment Return, Agistment Away.
    TQRLabel *lblMovementX[6];
    TQRBand *SMANoticeBand, *LivestockHead, *LivestockLine, *TotalsBand, *SMATransportHead, *SMATransportLine,
        *SMAChargesHead, *SMAChargeLine, *StockDetailsBand;

protected:
    void NoticeOpened() override;
    void WriteBands() override;
    QString StockSQL() const override;
};

namespace SANReport {

// The movement box (0 to 5, in TSMARep's order) marked for a notice type; -1 for none.
int MovementBoxOfType(int SANType);
// The movement advice's total caption for a notice type.
QString TotalCaptionOfType(int SANType);
// The movement advice's number beside its title: the prefix and the number in five digits, or the prefix and the
// stored text when it is not a number.
QString MovementAdviceNumber(const QString &Prefix, const QString &Number);

// Previews the printed notice of the job (the notice advice in client-company mode, else the movement advice);
// True when the user printed it from the preview. The notice type is read from the notice row; a job without a
// notice previews nothing.
bool PrintSANForJob(int JobNo, int SANType);

} // namespace SANReport
