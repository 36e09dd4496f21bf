#include "vek/backup/forms/BrowsePrint.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>

TBrowsePrint::TBrowsePrint() : T_StdListingForm(QStringLiteral("Browse View Report"))
{
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkGroup, QRGroup2, PdkFooter, ProjectHeader,
                                                                      ProjectFooter, Footer, Summary})
        band->SetEnabled(false);
    lblSignature = AddLabel(PageFooter, QStringLiteral("lblSignature"),
                            QStringLiteral("Signature : ______________________________   Date : ____________"), 0, 40,
                            500);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (const TPrinted &p : FPrinted) {
            QString text;
            if (p.Field && !p.Field->IsNull()) {
                switch (p.Field->DataType()) {
                case ftDate:
                case ftDateTime: {
                    const double day = p.Field->AsFloat();
                    if (std::floor(day) > 0)
                        text = FDateFormat.isEmpty() ? SysUtils::DateToStr(day)
                                                     : SysUtils::FormatDateTime(FDateFormat, day);
                    break;
                }
                case ftFloat:
                case ftCurrency:
                    text = SysUtils::FormatFloat(p.Format.isEmpty() ? QStringLiteral("#########.###;-#########.###; ")
                                                                    : p.Format,
                                                 p.Field->AsFloat());
                    break;
                default:
                    text = p.Field->DisplayText();
                }
            }
            p.Label->SetCaption(text);
        }
    };
}

void TBrowsePrint::Layout(TDataSet *DataSet, const QList<TBrowseColumn> &Columns, int MinColumnWidth,
                          int MaxColumnWidth, const QString &DateFormat, bool ShowSignature)
{
    FDateFormat = DateFormat;
    lblSignature->SetEnabled(ShowSignature);
    PageFooter->SetHeight(ShowSignature ? 60 : 40);
    // "KRNBC" entries are blank columns to write in, with an empty heading.
    QList<std::pair<TField *, TBrowseColumn>> shown;
    for (const TBrowseColumn &c : Columns)
        if (c.Field == QLatin1String("KRNBC"))
            shown.append({nullptr, c});
        else if (TField *f = DataSet->FindField(c.Field))
            shown.append({f, c});
    if (shown.isEmpty())
        return;
    const int width = std::clamp((QR.Width() - 80) / int(shown.size()), MinColumnWidth, MaxColumnWidth);
    int left = 3;
    int blanks = 0;
    for (const auto &[field, column] : shown) {
        const QString name = field ? field->FieldName() : QStringLiteral("KRNBC%1").arg(++blanks);
        const QString caption = !field ? QString() : column.Caption.isEmpty() ? field->FieldName() : column.Caption;
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("hd") + name,
                                  QString(caption).replace(u'~', u' ') + QChar(0x00A0), left, 2, width - 4);
        TQRLabel *cell = AddLabel(Details, QStringLiteral("lbl") + name, QString(), left, 1, width - 4);
        const bool number = field && (field->DataType() == ftFloat || field->DataType() == ftCurrency ||
                                      field->DataType() == ftInteger || field->DataType() == ftSmallint);
        head->SetAlignment(taCenter);
        cell->SetAlignment(number ? taRightJustify : taLeftJustify);
        FPrinted.append({field, cell, column.Format});
        left += width;
    }
}

namespace BrowsePrint {

void PreviewBrowseView(TDataSet *DataSet, const QString &SQL, const QList<TBrowseColumn> &Columns,
                       const QString &Caption, int MinColumnWidth, int MaxColumnWidth, int DatabaseKind,
                       const QString &DateFormat, bool ShowSignature, bool AllowExport)
{
    auto report = T_StdListingForm::Create<TBrowsePrint>();
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::ResetBusyCursor(); });
    report->ExportAllowed = AllowExport;
    if (!Caption.isEmpty())
        report->SetCaption(Caption);
    report->QRTitle->SetCaption(report->Caption());
    TDataSet *rows = DataSet;
    if (!rows) {
        report->Qry->SetDatabaseName(DatabaseKind == 3 ? dbUtil::CurrentWorkAlias : dbUtil::CurrentDataAlias);
        report->Qry->SetSQL(SQL);
        rows = report->Qry;
    } else
        report->QR.SetDataSet(DataSet);
    dbUtil::SafeOpenDataset(rows);
    report->Layout(rows, Columns, MinColumnWidth, MaxColumnWidth, DateFormat, ShowSignature);
    Global::ResetBusyCursor();
    report->QR.Preview();
}

} // namespace BrowsePrint
