/*
 * Draws harvest records as bars for one paddock and period, with the paddock list and the bars
 * both read from the database. FromDate and ToDate must be set before FillPaddocks, which lists
 * the paddocks and then calls PaddocksChange to load and draw the first. A new choice in the list
 * goes to PaddocksChange alone, while a new period goes through FillPaddocks again. Filling keeps
 * the list's own signals from starting a query while it is being rebuilt.
 */
#include "vek/reports/forms/HarvestGraph.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovutil/Datefuncs.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/reports/GraphChooser.h"
#include "vek/reports/forms/DateRangeDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace HarvestGraph {

QString PaddocksSQL(TDateTime FromDate, TDateTime ToDate)
{
    // DISTINCT lists a paddock once however many harvests it had. Both dates are included in the
    // period. The text from BuildPABRIDWhere must open the WHERE clause, since the date test after
    // it begins with AND.
    return QStringLiteral("SELECT DISTINCT PaddockList.PdkId, PaddockList.Farm, PaddockList.Pdk FROM HarvRecs INNER "
                          "JOIN PaddockList ON HarvRecs.PdkID = PaddockList.PdkID ") +
           PABR::BuildPABRIDWhere(0, true, QStringLiteral("HarvRecs")) + QStringLiteral(" AND (HarvRecs.TheDate >= ") +
           dbUtil::DateToSQL(FromDate) + QStringLiteral(") and (HarvRecs.TheDate <=") + dbUtil::DateToSQL(ToDate) +
           QStringLiteral(") ") + QStringLiteral(" order by PaddockList.farm, PaddockList.pdk");
}

QString HarvestSQL(int PdkID, TDateTime FromDate, TDateTime ToDate)
{
    // Starts from the stored HarvestSummary statement and adds its own conditions and date order,
    // so the bars run from the oldest harvest to the newest.
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("HarvestSummary"));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    return sql + QLatin1Char(' ') + PABR::BuildPABRIDWhere(0, true, QStringLiteral("HarvRecs")) +
           QStringLiteral(" AND  (HarvRecs.TheDate >= ") + dbUtil::DateToSQL(FromDate) +
           QStringLiteral(") AND (HarvRecs.TheDate <=") + dbUtil::DateToSQL(ToDate) + QStringLiteral(") AND ") +
           Global::GetPdkWhereClause(PdkID, false, QStringLiteral("HarvRecs")) +
           QStringLiteral("ORDER BY HarvRecs.TheDate ");
}

} // namespace HarvestGraph

THarvestGraph::THarvestGraph(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("HarvestGraph"));
    setWindowTitle(QStringLiteral("Harvest Graph"));
    // Relies on TGraphForm having given Panel2 a horizontal layout; the cast is not checked. The
    // new controls go in front, and the stretch at position 3 pushes what was already there to the
    // right.
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    Paddocks = new QComboBox(Panel2);
    Paddocks->setObjectName(QStringLiteral("Paddocks"));
    Paddocks->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *label = new QLabel(QStringLiteral("&Paddock / Farm"), Panel2);
    label->setBuddy(Paddocks);
    Button1 = new QPushButton(QStringLiteral("&Report Period..."), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    bar->insertWidget(0, label);
    bar->insertWidget(1, Paddocks);
    bar->insertWidget(2, Button1);
    bar->insertStretch(3);
    TChart &chart = Chart();
    // Categories give each bar its own place with its date as label, instead of spacing the bars
    // by time.
    chart.BottomAxis().Scale = asCategory;
    Series1 = chart.Add<TBarSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Harvested Quantities");
    connect(Paddocks, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling)
            AppHooks::Guarded([this] { PaddocksChange(); });
    });
    connect(Button1, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { Button1Click(); }); });
}

void THarvestGraph::FillPaddocks()
{
    {
        Filling = true;
        // Runs on an exception too, so a failed query cannot leave Filling set and the list dead.
        const auto done = qScopeGuard([this] {
            dbUtil::ClearSQL();
            Filling = false;
        });
        Paddocks->clear();
        TovQuery *q = dbUtil::FetchSQL(HarvestGraph::PaddocksSQL(FromDate, ToDate));
        for (q->First(); !q->Eof(); q->Next())
            Paddocks->addItem(QStringLiteral("%1 : %2").arg(q->FieldByName(QStringLiteral("Pdk"))->AsString(),
                                                          q->FieldByName(QStringLiteral("Farm"))->AsString()),
                              q->FieldByName(QStringLiteral("PdkId"))->AsInteger());
        if (Paddocks->count() > 0)
            Paddocks->setCurrentIndex(0);
    }
    // Called once, after the block has released the list's query and cleared Filling. It also runs
    // for an empty list, which clears the old bars.
    PaddocksChange();
}

void THarvestGraph::PaddocksChange()
{
    // Repaints on every way out, including the early return for an empty list.
    const auto done = qScopeGuard([this] { Chart1->update(); });
    Series1->Clear();
    Chart().Title = {QStringLiteral("Harvest Records Graph")};
    // -999 stands for no paddock and remains if the list has no selection.
    PdkID = -999;
    if (Paddocks->currentIndex() < 0)
        return;
    PdkID = Paddocks->currentData().toInt();
    {
        const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
        TovQuery *q = dbUtil::FetchSQL(HarvestGraph::HarvestSQL(PdkID, FromDate, ToDate));
        for (q->First(); !q->Eof(); q->Next())
            Series1->AddY(q->FieldByName(QStringLiteral("Total Units"))->AsFloat(),
                          SysUtils::DateToStr(q->FieldByName(QStringLiteral("Date"))->AsDateTime()));
    }
    // Paddock and period join the title after the rows have loaded; until then the plain title
    // stands.
    Chart().Title = {QStringLiteral("Harvest Records Graph") + QStringLiteral(" : ") + Paddocks->currentText() +
                     QLatin1Char(' ') + SysUtils::DateToStr(FromDate) + QStringLiteral(" - ") +
                     SysUtils::DateToStr(ToDate)};
}

void THarvestGraph::Button1Click()
{
    // Works on copies, so a cancelled dialog leaves the period as it was.
    TDateTime from = FromDate, to = ToDate;
    if (!DateRangeDlg::AskDateRange(from, to))
        return;
    FromDate = from;
    ToDate = to;
    FillPaddocks();
}

namespace HarvestGraph {

void ShowHarvestDeliveriesGraph()
{
    THarvestGraph form;
    // A TDateTime counts days with the time as fraction, so floor leaves the date alone.
    const TDateTime today = std::floor(dbUtil::GetCurrentDateTime());
    form.FromDate = Datefuncs::StartLastQtr(today);
    form.ToDate = today;
    form.FillPaddocks();
    KeyForms::ShowModal(&form);
}

void RegisterGraphs()
{
    GraphChooser::RegisterGraphCreator(QStringLiteral("ShowHarvestDeliveriesGraph"),
                                       [](int) { ShowHarvestDeliveriesGraph(); });
}

} // namespace HarvestGraph
