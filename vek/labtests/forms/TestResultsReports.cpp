#include "vek/labtests/forms/TestResultsReports.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdListReport.h"

#include <QScopeGuard>

namespace TestResultsReports {

namespace {

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

class TTestResultsListing : public T_StdListingForm {
public:
    explicit TTestResultsListing(const QString &Caption) : T_StdListingForm(Caption) {}
    QString ClassName() const override { return QStringLiteral("TTestResultsListing"); }
};

void Group(TQRGroup *Group, const QString &Field, const QString &Caption)
{
    for (TQRPrintable *p : Group->Printables())
        p->SetEnabled(false);
    Group->SetEnabled(true);
    Group->SetExpression(Field);
    Group->SetHeight(22);
    T_StdListingForm::AddLabel(Group, Group->Name() + QStringLiteral("Caption"), Caption, 0, 3, 70);
    Bold(T_StdListingForm::AddDBText(Group, Group->Name() + QStringLiteral("Value"), Field, 75, 3, 300));
}

void Run(const TTableInput &In, bool ByCrop)
{
    const QString table = ReportSelections::GetTestTableName(In.Kind);
    auto form = T_StdListingForm::Create<TTestResultsListing>(In.Title);
    T_StdListingForm &f = *form;
    QString title = In.Title;
    if (In.DatesMode)
        title += QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                       {SysUtils::DateToStr(In.FromDate), SysUtils::DateToStr(In.ToDate)});
    else if (In.Season != QLatin1String("9999"))
        title += QStringLiteral(" ") + In.Season;
    f.SetCaption(title);
    f.QRTitle->SetCaption(title);
    f.QR.SetOrientation(poLandscape);
    f.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    f.Qry->SetRequestLive(false);
    const QString fields = ByCrop ? QStringLiteral("Variety;CropName;Year") : QStringLiteral("Farm;Pdk;Year");
    const bool dates = In.DatesMode;
    const TDateTime from = In.FromDate, to = In.ToDate;
    f.Qry->OnFilterRecord = [fields, dates, from, to](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, fields) &&
                 FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")));
        if (Accept && dates) {
            const TDateTime d = DataSet->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            Accept = d >= from && d <= to;
        }
    };
    int left = 0;
    const QList<std::pair<const char *, const char *>> columns =
        ByCrop ? QList<std::pair<const char *, const char *>>{{"Farm", "Farm"}, {"Paddock", "Pdk"}, {"Season", "Year"}, {"Date", "TheDate"}}
               : QList<std::pair<const char *, const char *>>{{"Season", "Year"}, {"Date", "TheDate"}, {"Crop", "CropName"}};
    for (const auto &[caption, field] : columns) {
        Bold(T_StdListingForm::AddLabel(f.ColHead, QStringLiteral("lbl") + QLatin1String(field), QLatin1String(caption), left, 3, 70));
        T_StdListingForm::AddDBText(f.Details, QStringLiteral("txt") + QLatin1String(field), QLatin1String(field), left, 1, 70);
        left += 75;
    }
    if (ByCrop) {
        Group(f.QRGroup2, QStringLiteral("CropName"), QStringLiteral("Crop :"));
        Group(f.PdkGroup, QStringLiteral("Variety"), QStringLiteral("Variety :"));
    } else {
        Group(f.QRGroup2, QStringLiteral("Farm"), QStringLiteral("Farm :"));
        Group(f.PdkGroup, QStringLiteral("Pdk"), QStringLiteral("Paddock :"));
    }
    f.Details->SetEnabled(In.Full);
    if (!In.Full) {
        title += QStringLiteral(" (Summary)");
        f.SetCaption(title);
        f.QRTitle->SetCaption(title);
    }
    for (const QString &item : In.Items)
        f.ColumnList.Add(item);
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([&f] {
        Global::ResetBusyCursor();
        f.Qry->Close();
    });
    f.Qry->SetSQL(In.SQL);
    f.Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(f.Qry);
    f.BuildColumns(&f.QR, f.ColumnList, f.ColHead, f.Details, f.PdkFooter, f.Footer, f.Summary, nullptr, true, table,
                   QStringLiteral("####0.##; ; "), QStringLiteral("Max($)"), QStringLiteral("Max($)"),
                   QStringLiteral("Max($)"), QString(), 45, 80, true, false, false);
    Global::ResetBusyCursor();
    f.QR.Preview();
}

} // namespace

void ShowSoilTestsReport(const TTableInput &In)
{
    Run(In, false);
}

void ShowCropSoilTestsReport(const TTableInput &In)
{
    Run(In, true);
}

} // namespace TestResultsReports

#include "vek/labtests/forms/LabTestsForms.h"

namespace LabTestsForms {

void RegisterTestResultsReports(const TScreenRegistrar &Register)
{
    auto input = [](const QVariantList &Args) {
        TestResultsReports::TTableInput in;
        in.Kind = Args.value(0).toInt();
        in.SQL = Args.value(1).toString();
        in.Season = Args.value(2, QStringLiteral("9999")).toString();
        in.FromDate = Args.value(3).toDouble();
        in.ToDate = Args.value(4).toDouble();
        in.DatesMode = Args.value(5).toBool();
        in.Items = Args.value(6).toStringList();
        in.Full = Args.value(7, true).toBool();
        in.Title = Args.value(8).toString();
        return in;
    };
    Register(QStringLiteral("ShowSoilTestsReport"), [input](const QVariantList &Args) {
        TestResultsReports::ShowSoilTestsReport(input(Args));
        return QVariant();
    });
    Register(QStringLiteral("ShowCropSoilTestsReport"), [input](const QVariantList &Args) {
        TestResultsReports::ShowCropSoilTestsReport(input(Args));
        return QVariant();
    });
}

} // namespace LabTestsForms
