#include "vek/rainfall/forms/RainReportForms.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/report/QuickRpt.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainReports.h"
#include "vek/rainfall/forms/RainPickers.h"

#include <QCoreApplication>

namespace {

const QString RainMask = QStringLiteral("########.##; ; ");

} // namespace

TrptRainWeekTots::TrptRainWeekTots() : T_StdListingForm(QStringLiteral("Weekly Totals Rainfall Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkGroup, PdkFooter, Summary})
        band->SetEnabled(false);
    QRGroup2->SetExpression(QStringLiteral("qry.gauge"));
    AddLabel(QRGroup2, QStringLiteral("lblGauge"), QStringLiteral("Rainfall Station :"), 0, 2, 110);
    AddDBText(QRGroup2, QStringLiteral("txtGauge"), QStringLiteral("gauge"), 112, 2, 300);
    AddLabel(ColHead, QStringLiteral("lblWeek"), QStringLiteral("Week Starting"), 20, 3, 150);
    TQRLabel *total = AddLabel(ColHead, QStringLiteral("lblRain"), QStringLiteral("Total Rainfall"), 180, 3, 100);
    total->SetAlignment(taRightJustify);
    TQRDBText *date = AddDBText(Details, QStringLiteral("txtDate"), QStringLiteral("thedate"), 20, 1, 150);
    date->SetMask(QStringLiteral("ddd d mmm yyyy"));
    TQRDBText *rain = AddDBText(Details, QStringLiteral("txtRain"), QStringLiteral("rainfall"), 180, 1, 100);
    rain->SetMask(RainMask);
    rain->SetAlignment(taRightJustify);
    AddLabel(Footer, QStringLiteral("lblTotals"), QStringLiteral("Totals :"), 20, 3, 100);
    auto *sum = new TQRExpr(Footer, QStringLiteral("sumRain"));
    sum->SetBounds(180, 3, 100, 17);
    sum->SetExpression(QStringLiteral("Sum([rainfall])"));
    sum->SetResetAfterPrint(true);
    sum->SetMask(RainMask);
    sum->SetAutoSize(false);
    sum->SetAlignment(taRightJustify);
}

void TrptRainWeekTots::FormCreate()
{
    T_StdListingForm::FormCreate();
}

void TrptRainWeekTots::Run()
{
    Qry->SetSQL(QStringLiteral("select * from dailyrain"));
    dbUtil::SafeOpenDataset(Qry);
    if (!Qry->Active())
        return;
    QR.Preview();
    Qry->Close();
}

namespace RainReportForms {

void PreviewWeeklyTotalsReport(const QString &Station, const QString &)
{
    const QString caption = QStringLiteral("Weekly Totals Rainfall Report");
    QStringList years;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("Select year from daytotal order by year"), {});
        for (q->First(); !q->Eof(); q->Next())
            years << q->Field(0)->AsString();
    }
    if (years.isEmpty()) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Please Note"), QLatin1String(NoDailyRainfall),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const auto yearOf = [](const QString &Text) {
        bool ok = false;
        const int y = Text.trimmed().toInt(&ok);
        return ok ? y : 1900;
    };
    QString station = Station;
    TDateTime from = SysUtils::EncodeDate(yearOf(years.first()), 1, 1);
    TDateTime to = SysUtils::EncodeDate(yearOf(years.last()), 12, 31);
    if (!RainPickers::PickStationDates(station, from, to))
        return;
    std::unique_ptr<TovQuery> gauge = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT GaugeID FROM RainGauges WHERE Gauge = :Name"), {{QStringLiteral("Name"), station}});
    const int id = gauge->Eof() ? 0 : gauge->Field(0)->AsInteger();
    auto form = T_StdListingForm::Create<TrptRainWeekTots>();
    form->SetCaption(station + QStringLiteral(" Weekly Rainfall Totals Report"));
    try {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        RainReports::FillWeeklyRainfall(id, station, from, to);
    } catch (const std::exception &e) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Load work table - ") + QString::fromUtf8(e.what()));
        return;
    }
    form->Run();
}

} // namespace RainReportForms
