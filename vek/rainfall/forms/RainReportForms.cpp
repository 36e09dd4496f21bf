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

// ---- Monthly totals

namespace {

const char *const TotFields[] = {"JanTot", "FebTot", "MarTot", "AprTot", "MayTot", "JunTot",
                                 "JulTot", "AugTot", "SepTot", "OctTot", "NovTot", "DecTot"};
constexpr int ColumnWidth = 44, FirstColumn = 50;

} // namespace

TMonthTotRepForm::TMonthTotRepForm() : T_StdListingForm(QStringLiteral("Rainfall Monthly Totals Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkGroup, PdkFooter, Summary})
        band->SetEnabled(false);
    QRGroup2->SetExpression(QStringLiteral("Gauge"));
    AddLabel(QRGroup2, QStringLiteral("lblStation"), QStringLiteral("Station :"), 0, 2, 60);
    AddDBText(QRGroup2, QStringLiteral("txtGauge"), QStringLiteral("Gauge"), 62, 2, 300);
    AddLabel(ColHead, QStringLiteral("lblYear"), QStringLiteral("Year"), 0, 3, 45);
    AddDBText(Details, QStringLiteral("txtYear"), QStringLiteral("Year"), 0, 1, 45);
    const TFormatSettings &fs = SysUtils::FormatSettings();
    for (int m = 0; m < 13; ++m) {
        const int left = FirstColumn + m * ColumnWidth;
        const QString field = m < 12 ? QLatin1String(TotFields[m]) : QStringLiteral("Rain");
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + field, m < 12 ? fs.ShortMonthNames[m] : QStringLiteral("Total"),
                                  left, 3, ColumnWidth - 2);
        head->SetAlignment(taRightJustify);
        TQRDBText *value = AddDBText(Details, QStringLiteral("txt") + field, field, left, 1, ColumnWidth - 2);
        value->SetMask(QStringLiteral("#,###.0"));
        value->SetAlignment(taRightJustify);
        TQRLabel *average = AddLabel(Footer, QStringLiteral("avg") + field, QString(), left, 3, ColumnWidth - 2);
        average->SetAlignment(taRightJustify);
        if (m < 12)
            Averages[m] = average;
        else
            TotalAverage = average;
    }
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (int m = 0; m < 12; ++m) {
            FSums[m] = 0;
            FCounts[m] = 0;
        }
    };
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (int m = 0; m < 12; ++m)
            if (TField *f = Qry->FindField(QLatin1String(TotFields[m])); f && !f->IsNull()) {
                FSums[m] += f->AsFloat();
                ++FCounts[m];
            }
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        // Months without any value print 0.0 and do not lower the others' averages.
        double total = 0;
        for (int m = 0; m < 12; ++m) {
            const double average = FCounts[m] > 0 ? FSums[m] / FCounts[m] : 0.0;
            total += average;
            Averages[m]->SetCaption(SysUtils::Format(QStringLiteral("%.1f"), {average}));
        }
        TotalAverage->SetCaption(SysUtils::Format(QStringLiteral("%.1f"), {total}));
    };
}

void TMonthTotRepForm::Run(const QString &SQL, const QList<std::pair<QString, QVariant>> &Values)
{
    Global::BeginBusyCursor();
    {
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        Qry->SetSQL(SQL);
        dbUtil::BindValues(*Qry, Values);
        dbUtil::SafeOpenDataset(Qry);
    }
    if (!Qry->Active())
        return;
    QR.Preview();
    Qry->Close();
}

namespace RainReportForms {

void ShowMonthlyRainfallReport(int Tag, const QString &Station, const QString &Year)
{
    const QString app = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VEK")
                                                                      : QCoreApplication::applicationName();
    std::unique_ptr<TovQuery> span = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MAX([Year]) AS MaxYear, MIN([Year]) AS MinYear FROM MonthTot"), {});
    if (span->Eof() || span->Field(0)->IsNull()) {
        VekMessage::ShowMessageBox(app, QStringLiteral("Please Note"), QStringLiteral("No data found in your rainfall records file"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const auto yearOf = [](TField *F) {
        bool ok = false;
        const int y = F->AsString().trimmed().toInt(&ok);
        return ok ? y : 1899;
    };
    int start = yearOf(span->Field(1)), end = yearOf(span->Field(0));
    QString station = Station;
    bool ok = false;
    const int preferred = Year.toInt(&ok);
    if (!RainPickers::PickStationYears(station, start, end, true, ok ? preferred : start) || station.isEmpty())
        return;
    if (Tag == 2) {
        VekMessage::ShowMessageBox(app, QStringLiteral("Please Note"),
                                   QStringLiteral("\"Growing Season Rainfall\" is not available in this version yet."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    auto form = T_StdListingForm::Create<TMonthTotRepForm>();
    // The station is a value; the years compare as text.
    form->Run(QStringLiteral("SELECT RainGauges.Gauge, MonthTot.* FROM MonthTot INNER JOIN RainGauges ON MonthTot.GaugeID = "
                             "RainGauges.GaugeID WHERE (Gauge = :Station) AND (Year >= :Lower) AND (Year <= :Upper) "
                             "ORDER BY Year"),
              {{QStringLiteral("Station"), station},
               {QStringLiteral("Lower"), QString::number(std::min(start, end))},
               {QStringLiteral("Upper"), QString::number(std::max(start, end))}});
}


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
