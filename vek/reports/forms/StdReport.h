#pragma once
// Listing reports built from a StandardReports row: the row's band fields add labels, data texts, expressions
// and group expressions to the listing base's bands; the selector's choices filter the records. Helpers let a
// caller's before-print hook adjust the built report.

#include "vek/db/dbUtil.h"
#include "vek/reports/StandardReports.h"
#include "vek/reports/forms/StdListReport.h"

#include <functional>
#include <memory>

class TovQuery;

using TReportBeforePrint = std::function<void(TQuickRep *Sender, bool &PrintReport)>;
using TLabelPrintHook = std::function<void(TQRPrintable *Sender, QString &Value)>;

// A band, group or printable found by its name.
struct TFoundItem {
    TQRCustomBand *Band = nullptr;
    TQRPrintable *Printable = nullptr;
    explicit operator bool() const { return Band || Printable; }
};

class T_StdListingForm1 : public T_StdListingForm {
public:
    T_StdListingForm1();
    ~T_StdListingForm1() override;
    QString ClassName() const override { return QStringLiteral("T_StdListingForm1"); }
    void FormCreate() override;

    QString ReportName, FilterFields, ItemField;
    bool SQLMentionsFarms = false;
    bool ShowDetails = true;
    StandardReports::TStdReportOptions Options = 0;
    TLabelPrintHook PrintHook;
    // The definition row's query.
    std::unique_ptr<TovQuery> DefQry;

    // Bands first, then the bands' printables; none when the name is empty.
    static TFoundItem FindBand(TQuickRep *Report, const QString &Name);
    TQRLabel *FindLabel(const QString &BandName, const QString &LabelName);
    // By caption as stored or as the user's terms show it, without case or non-breaking spaces.
    TQRLabel *FindLabelByCaption(const QString &BandName, const QString &Caption);
    TQRLabel *SetLabelCaption(const QString &BandName, const QString &CurrentCaption, const QString &NewCaption);
    TQRExpr *FindExpr(const QString &BandName, const QString &Expression);
    TQRExpr *SetExpr(const QString &BandName, const QString &OldExpression, const QString &NewExpression,
                     const QString &NewMask);
    // On an enabled band only.
    TQRExpr *AddExpr(const QString &BandName, const QString &Expression, int Left, int Width, const QString &Mask);

    // Applies the row's field of that name to the band of the same name; failures reach the error trap and the
    // field's remaining lines are dropped.
    void LoadBand(const QString &BandName, bool HeightsAllowed);
    void EnableItemsByText(const QString &Names, bool Enabled);
    bool QryFilterRecord(TDataSet *DataSet);
    void ColHeadBeforePrint(TQRCustomBand *Band, bool &PrintBand);

private:
    void ApplyTagRules(TQRCustomBand *Band);
    void ApplyTagRules(TQRPrintable *Item);
};

namespace StdReport {

// Values are the SQL's ":Name" parameters: a caller's names and typed text reach the records' query bound.
void ShowStandardReport(const QString &ReportName, const QString &FilterFields, const QString &SQL,
                        const QString &Season, bool ShowDetails, StandardReports::TStdReportOptions Options,
                        const QString &Caption = QString(), const QString &ItemField = QString(),
                        const QString &DatabaseName = QString(), TReportBeforePrint ReportBeforePrint = {},
                        TLabelPrintHook PrintHook = {}, const dbUtil::TBoundValues &Values = {});

} // namespace StdReport
