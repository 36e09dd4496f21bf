/*
 * Strips a standard listing down to a header with a title and supplies the steps for filling it:
 * selector items become plain areas, a section's query is opened for one of them, and its fields
 * become text. Missing values end as a default or an empty string and a failed opening as false,
 * so a caller has a simple test at each step.
 */
#include "vek/cropreports/forms/QAWalk.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

namespace QAWalk {

void UseOwnBands(T_StdListingForm &Form)
{
    Form.QR.SetDataSet(nullptr);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Form.Title), static_cast<TQRCustomBand *>(Form.ColHead),
                             static_cast<TQRCustomBand *>(Form.Details), static_cast<TQRCustomBand *>(Form.PdkFooter),
                             static_cast<TQRCustomBand *>(Form.Footer), static_cast<TQRCustomBand *>(Form.Summary),
                             static_cast<TQRCustomBand *>(Form.QRGroup2), static_cast<TQRCustomBand *>(Form.PdkGroup),
                             static_cast<TQRCustomBand *>(Form.ProjectFooter)})
        b->SetEnabled(false);
    Form.DisableBusinessUnitGroup();
    Form.PageHeaderBand->SetHeight(48);
    TQRLabel *title = T_StdListingForm::AddLabel(Form.PageHeaderBand, QStringLiteral("lblReportTitle"), Form.Caption(), 0,
                                                 22, 600);
    QFont big = title->Font();
    big.setBold(true);
    big.setPointSize(12);
    title->SetFont(big);
}

std::vector<FoodQA::TArea> AreasOf(TStringList &Areas)
{
    std::vector<FoodQA::TArea> out;
    // Items that are not areas are skipped, so the result can be shorter than the list and indexes
    // need not match.
    for (int i = 0; i < Areas.Count(); ++i)
        if (TReportAreaObject *a = ReportSelections::AsAreaObject(Areas.Objects(i)))
            out.push_back({a->FarmID, a->PdkID, a->Season, a->CropCode});
    return out;
}

bool OpenSection(TovQuery &Qry, const FoodQA::TSqlData &Section, const FoodQA::TArea &Area, bool FilterMonitoring,
                 const QString &Context)
{
    Qry.SetDatabaseName(dbUtil::CurrentDataAlias);
    try {
        Qry.SetSQL(FoodQA::SectionSQL(Section, Area));
        // The filter is left off only for operation 1148 with FilterMonitoring false; other
        // sections are filtered whatever the flag says.
        if (FilterMonitoring || Section.OperationID != 1148) {
            Qry.SetFilter(FoodQA::SectionFilter(Area));
            Qry.SetFiltered(true);
        }
        Qry.Open();
        return true;
    } catch (...) {
        // The exception goes no further than this handler, so the caller learns of it only through
        // false.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), &Qry, Context);
        return false;
    }
}

QString DateText(TField *Date, const QString &Default)
{
    if (!Date || Date->IsNull())
        return Default;
    return SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat, Date->AsDateTime());
}

QString RateText(TField *Rate)
{
    if (!Rate || Rate->IsNull())
        return QString();
    if (Rate->DataType() == ftString || Rate->DataType() == ftMemo)
        return Rate->AsString();
    // At most three decimals: 1.5 gives "1.5" and 2 gives "2".
    return Rate->AsFloat() != 0 ? SysUtils::FormatFloat(QStringLiteral("#########0.###"), Rate->AsFloat()) : QString();
}

} // namespace QAWalk
