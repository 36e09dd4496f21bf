/*
 * Draws laboratory results as a chart in a modal window. ShowSoilTestGraph copies its input into
 * the form's public fields, sets the query text and then calls Start, which fills the key box and
 * draws. DrawTestGraph opens the one query with its filter on, so QryFilterRecord picks the rows
 * by kind and key, and then walks those rows again for each test item. Both the filter and the
 * drawing read the form's fields, so these must be set before Start. A change of the key or of the
 * zone text draws the chart again.
 */
#include "vek/labtests/forms/SoilTestGraphs.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/db/Global.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

// A missing column and a null value both come back as an empty string, so callers can compare the
// text without testing the field first.
QString FieldText(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Pdk "North" on Farm "Hill" gives "North: Hill". The filter compares this whole text with the key
// box and with Areas, so the entries of Areas must be built the same way.
QString AreaKey(TDataSet *Row)
{
    return FieldText(Row, QStringLiteral("Pdk")) + QStringLiteral(": ") + FieldText(Row, QStringLiteral("Farm"));
}

bool InList(const QStringList &List, const QString &Text)
{
    return List.contains(Text, Qt::CaseInsensitive);
}

} // namespace

TSoilTestGraphs::TSoilTestGraphs(QWidget *Parent) : TGraphForm(Parent), Qry(std::make_unique<TovQuery>())
{
    setObjectName(QStringLiteral("SoilTestGraphs"));
    setWindowTitle(QStringLiteral("Laboratory Test Graphs"));
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    KeyLabel = new QLabel(QStringLiteral("Paddock :"), Panel2);
    KeyCombo = new QComboBox(Panel2);
    KeyCombo->setObjectName(QStringLiteral("KeyCombo"));
    KeyCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ZonesLabel = new QLabel(QStringLiteral("Zone :"), Panel2);
    Zones = new QLineEdit(Panel2);
    Zones->setObjectName(QStringLiteral("Zones"));
    Zones->setMinimumWidth(160);
    ZonesLabel->hide();
    Zones->hide();
    bar->insertWidget(0, KeyLabel);
    bar->insertWidget(1, KeyCombo);
    bar->insertWidget(2, ZonesLabel);
    bar->insertWidget(3, Zones);
    Chart().BottomAxis().LabelAngle = 90;
    Chart().BottomAxis().Scale = asCategory;
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { QryFilterRecord(DataSet, Accept); };
    connect(KeyCombo, &QComboBox::currentIndexChanged, this, [this] { AppHooks::Guarded([this] { DrawTestGraph(); }); });
    connect(Zones, &QLineEdit::textChanged, this, [this] { AppHooks::Guarded([this] { DrawTestGraph(); }); });
}

TSoilTestGraphs::~TSoilTestGraphs() = default;

void TSoilTestGraphs::Start()
{
    // Filling the box would select its first entry and draw at once. With the signals blocked
    // there is a single draw, at the end of Start.
    const QSignalBlocker block(KeyCombo);
    KeyCombo->clear();
    if (GraphKind == 2) {
        KeyLabel->setText(QStringLiteral("Year :"));
        KeyCombo->addItems(Seasons);
    } else {
        KeyCombo->addItems(Areas);
        ZonesLabel->setVisible(UseZones);
        Zones->setVisible(UseZones);
    }
    // With no keys the index is -1 and the key text is empty, so the draw that follows compares
    // the rows with an empty key.
    KeyCombo->setCurrentIndex(KeyCombo->count() > 0 ? 0 : -1);
    DrawTestGraph();
}

void TSoilTestGraphs::QryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    const QString key = KeyCombo->currentText();
    switch (GraphKind) {
    case 0: {
        TField *date = DataSet->FindField(QStringLiteral("TheDate"));
        // The time of day is cut off on both sides of the comparison: a sample at 45000.65 counts
        // as day 45000 and still passes when ToDate is 45000. A row without a date counts as day
        // 0.
        const int day = date && !date->IsNull() ? int(date->AsDateTime()) : 0;
        Accept = AreaKey(DataSet).compare(key, Qt::CaseInsensitive) == 0 && day >= int(FromDate) && day <= int(ToDate);
        break;
    }
    case 1:
        // An empty Seasons list sets no limit, so the paddock's rows of all years pass.
        Accept = AreaKey(DataSet).compare(key, Qt::CaseInsensitive) == 0 &&
                 (Seasons.isEmpty() || InList(Seasons, FieldText(DataSet, QStringLiteral("Year"))));
        break;
    default:
        // The key is a season here, and Areas takes the part Seasons has in kind 1: an empty list
        // lets all paddocks through.
        Accept = FieldText(DataSet, QStringLiteral("Year")) == key && (Areas.isEmpty() || InList(Areas, AreaKey(DataSet)));
        break;
    }
}

void TSoilTestGraphs::DrawTestGraph()
{
    Global::BeginBusyCursor();
    TChart &chart = Chart();
    chart.RemoveAllSeries();
    // Set before the query runs, so this title is what remains when the method returns early for
    // want of rows; otherwise it is replaced further down.
    chart.Title = {QString(), QStringLiteral("*** SORRY... NO DATA IN SELECTED RANGE ***")};
    const QString table = Soil ? QStringLiteral("soiltest") : QStringLiteral("leaftest");
    // The early return and an exception from the steps below leave through this guard too, so the
    // query is closed, its filter is switched off and the busy cursor is taken back.
    const auto done = qScopeGuard([this] {
        Qry->Close();
        Qry->SetFiltered(false);
        Global::ResetBusyCursor();
        Chart1->update();
    });
    Qry->Close();
    Qry->SetFiltered(true);
    Qry->Open();
    const QString pdkTerm = Global::FarmPaddockTermsCapitalised().Paddock;
    chart.BottomAxis().Title = GraphKind == 1 ? QStringLiteral("Years") : pdkTerm;
    if (GraphKind == 2)
        chart.BottomAxis().LabelAngle = 90;
    Qry->First();
    if (Qry->Eof())
        return;
    QString first = Title + QStringLiteral(" : ") + KeyCombo->currentText();
    if (UseZones && GraphKind != 2) {
        const QString zone = Zones->text();
        // Only the part after the separator goes into the title: "12 / Sandy" gives "Sandy", as
        // three characters are skipped from the slash position on. Text without the separator is
        // used whole.
        const int slash = zone.indexOf(QStringLiteral(" / "));
        first += QStringLiteral(" / ") + (slash < 0 ? zone : zone.mid(slash + 3)).trimmed();
    }
    chart.LegendVisible = true;
    if (Items.size() > 5)
        chart.LegendAlign = laRight;
    // A legend with a single entry would say no more than the title, so the item's name moves
    // there.
    if (Items.size() == 1) {
        chart.LegendVisible = false;
        first += QStringLiteral(" : ") + Items.first();
    }
    chart.Title = {first, QString()};
    auto lookup = dbUtil::OpenQuery(QStringLiteral("Select -999 from formulae"));
    for (const QString &item : Items) {
        QString id, shortName;
        dBLists::LookupShortNameAndID(item, table, lookup.get(), id, shortName);
        // An item for which the lookup yields no ID has no result column to read and gets no
        // series.
        if (id.isEmpty())
            continue;
        TChartSeries *series = nullptr;
        if (GraphKind == 2)
            series = chart.Add<TBarSeries>();
        else
            series = chart.Add<TLineSeries>();
        series->Title = item;
        series->ShowInLegend = true;
        // The lookup's ID is the name of the result column in the query. A null or absent result
        // is read as 0.
        const auto value = [this, &id] {
            TField *f = Qry->FindField(id);
            return f && !f->IsNull() ? f->AsFloat() : 0.0;
        };
        if (GraphKind == 0) {
            for (Qry->First(); !Qry->Eof(); Qry->Next())
                series->AddY(value(), SysUtils::DateToStr(Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime()));
            continue;
        }
        // Kinds 1 and 2: one point per run of rows of the same season (or paddock), their average.
        const QString runField = GraphKind == 1 ? QStringLiteral("Year") : QStringLiteral("Pdk");
        QString run;
        double sum = 0;
        int rows = 0;
        // Closes the current run with its average; the test on rows avoids a division by zero when
        // there is no run yet.
        const auto flush = [&] {
            if (rows > 0)
                series->AddY(sum / rows, run);
        };
        for (Qry->First(); !Qry->Eof(); Qry->Next()) {
            const QString key = FieldText(Qry.get(), runField);
            // A run ends where the key changes, so the query must deliver rows of one key
            // together. Rows 2019: 4, 2019: 6, 2020: 5 give the points 5 for 2019 and 5 for 2020.
            if (rows > 0 && key != run) {
                flush();
                sum = 0;
                rows = 0;
            }
            run = key;
            sum += value();
            ++rows;
        }
        // No row follows the last run to close it, so it is added here.
        flush();
    }
}

namespace SoilTestGraphs {

// The values go by position, so a change of order here must be made in FromArgs as well.
QVariantList TGraphInput::Args() const
{
    return {Kind, Soil, SQL, Zones, FromDate, ToDate, Seasons, Items, Areas, Title};
}

// A short list is accepted: positions past its end give 0, false or empty, and Soil falls back to
// true.
TGraphInput TGraphInput::FromArgs(const QVariantList &Args)
{
    TGraphInput in;
    in.Kind = Args.value(0).toInt();
    in.Soil = Args.value(1, true).toBool();
    in.SQL = Args.value(2).toString();
    in.Zones = Args.value(3).toBool();
    in.FromDate = Args.value(4).toDouble();
    in.ToDate = Args.value(5).toDouble();
    in.Seasons = Args.value(6).toStringList();
    in.Items = Args.value(7).toStringList();
    in.Areas = Args.value(8).toStringList();
    in.Title = Args.value(9).toString();
    return in;
}

void ShowSoilTestGraph(const TGraphInput &In)
{
    TSoilTestGraphs form;
    form.GraphKind = In.Kind;
    form.Soil = In.Soil;
    form.UseZones = In.Zones;
    form.FromDate = In.FromDate;
    form.ToDate = In.ToDate;
    form.Seasons = In.Seasons;
    form.Items = In.Items;
    form.Areas = In.Areas;
    form.Title = In.Title;
    form.Qry->SetSQL(In.SQL);
    form.Start();
    KeyForms::ShowModal(&form);
}

} // namespace SoilTestGraphs
