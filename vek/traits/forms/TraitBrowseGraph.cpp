/*
 * Draws the chosen columns as lines over the dates in their names, for one animal, a second to
 * compare and the average of all rows. The constructor builds the chart and its controls, walks
 * the query once to fill both animal lists and draws the first animal; afterwards each control
 * redraws one series. The points come from two static functions that scan the query from its first
 * row, so a redraw moves the cursor of the query the caller passed in. That query is only borrowed
 * and has to outlive the window.
 */
#include "vek/traits/forms/TraitBrowseGraph.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/traits/TraitBrowse.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Uses 0 for a column name without a date. Callers keep only days above 0, so such a column gives
// no point.
double ColumnDay(const QString &Column)
{
    TDateTime date = 0;
    return TraitBrowse::ColumnDate(Column, date) ? double(date) : 0;
}

// A missing field, a null and text that is not wholly a number all give 0, so callers cannot tell
// them from a recorded zero: " 12.5 " gives 12.5, but "12.5 kg" gives 0.
double Number(TField *F)
{
    bool ok = false;
    const double v = F && !F->IsNull() ? F->AsString().trimmed().toDouble(&ok) : 0;
    return ok ? v : 0;
}

} // namespace

TfmTraitBrowseGraph::TfmTraitBrowseGraph(TDataSet *BrowserQuery, const QString &VisualID, const QStringList &Columns,
                                         const QString &Title, QWidget *Parent)
    : TGraphForm(Parent), FQuery(BrowserQuery), FColumns(Columns)
{
    setObjectName(QStringLiteral("fmTraitBrowseGraph"));
    setWindowTitle(QStringLiteral("Trait Browser"));
    setMinimumSize(620, 477);
    TChart &chart = Chart();
    chart.Title = QStringList{Title, QString(), QString()};
    chart.View3D = false;
    chart.BottomAxis().Scale = asDateTime;
    // The value axis is held at 0 instead of starting at the lowest value drawn.
    chart.LeftAxis().AutomaticMinimum = false;
    chart.LeftAxis().Minimum = 0;
    Animal = chart.Add<TLineSeries>(QStringLiteral("Animal"));
    Compare = chart.Add<TLineSeries>(QStringLiteral("CompareTo"));
    Average = chart.Add<TLineSeries>(QStringLiteral("AllAnimalsAverage"));
    Average->Title = QStringLiteral("All Animals Average");
    Average->ShowInLegend = false;
    for (TLineSeries *s : {Animal, Compare, Average})
        s->PointersVisible = true;

    auto *bar = new QWidget(this);
    cbxAnimal = new QComboBox(bar);
    cbxAnimal->setObjectName(QStringLiteral("cbxAnimal"));
    cbxCompare = new QComboBox(bar);
    cbxCompare->setObjectName(QStringLiteral("cbxCompare"));
    chkShowAverage = new QCheckBox(QStringLiteral("Show all &animals average"), bar);
    chkShowAverage->setObjectName(QStringLiteral("chkShowAverage"));
    chkIncludeZeros = new QCheckBox(QStringLiteral("&Average includes zeros"), bar);
    chkIncludeZeros->setObjectName(QStringLiteral("chkIncludeZeros"));
    auto *row = new QHBoxLayout(bar);
    auto *animalLabel = new QLabel(QStringLiteral("&Select Animal:"), bar);
    animalLabel->setBuddy(cbxAnimal);
    auto *compareLabel = new QLabel(QStringLiteral("&Compare To:"), bar);
    compareLabel->setBuddy(cbxCompare);
    for (QWidget *w : std::initializer_list<QWidget *>{animalLabel, cbxAnimal, compareLabel, cbxCompare, chkShowAverage,
                                                       chkIncludeZeros})
        row->addWidget(w);
    // The controls go above whatever the base form has already laid out.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, bar);

    // The empty first entry stands for no second animal, so a query row's index in this list is
    // one higher than in cbxAnimal.
    cbxCompare->addItem(QString());
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        const QString id = FQuery->FieldByName(QStringLiteral("VisualID"))->AsString();
        cbxAnimal->addItem(id);
        cbxCompare->addItem(id);
    }
    // The match ignores case. An ID that is not listed gives index -1, hence an empty current text
    // and an empty line.
    cbxAnimal->setCurrentIndex(cbxAnimal->findText(VisualID, Qt::MatchFixedString));
    cbxCompare->setCurrentIndex(0);
    DrawAnimal(Animal, cbxAnimal->currentText());
    DrawAnimal(Compare, QString());
    // Connected only after the lists are filled and preset, so filling them draws nothing; that is
    // why the two draws above are explicit.
    connect(cbxAnimal, &QComboBox::currentIndexChanged, this, [this] { DrawAnimal(Animal, cbxAnimal->currentText()); });
    connect(cbxCompare, &QComboBox::currentIndexChanged, this, [this] { DrawAnimal(Compare, cbxCompare->currentText()); });
    connect(chkShowAverage, &QCheckBox::toggled, this, [this] { DrawAverage(); });
    connect(chkIncludeZeros, &QCheckBox::toggled, this, [this] { DrawAverage(); });
}

QList<QPointF> TfmTraitBrowseGraph::AnimalPoints(TDataSet *Query, const QString &VisualID, const QStringList &Columns)
{
    QList<QPointF> points;
    // Returns before the cursor moves; choosing the empty entry clears the comparison line this
    // way.
    if (VisualID.isEmpty())
        return points;
    for (Query->First(); !Query->Eof(); Query->Next()) {
        if (Query->FieldByName(QStringLiteral("VisualID"))->AsString().compare(VisualID, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &c : Columns) {
            TField *f = Query->FindField(c);
            const double day = ColumnDay(c);
            // An empty cell leaves a gap in the points, while a cell with text that is no number
            // is drawn at 0.
            if (day > 0 && f && !f->AsString().isEmpty())
                points << QPointF(day, Number(f));
        }
        // Only the first row with this ID is used.
        break;
    }
    return points;
}

QList<QPointF> TfmTraitBrowseGraph::AveragePoints(TDataSet *Query, const QStringList &Columns, bool IncludeZeros)
{
    // Sums are whole ten-thousandths, so adding many rows gathers no floating-point error: 12.5
    // and 13.25 add up to 257500, which over 10000 and 2 rows gives 12.875.
    QList<qint64> sums(Columns.size(), 0);
    QList<int> counts(Columns.size(), 0);
    for (Query->First(); !Query->Eof(); Query->Next())
        for (int i = 0; i < Columns.size(); ++i) {
            const double v = Number(Query->FindField(Columns[i]));
            // Blank cells arrive here as 0 too, so counting zeros also counts animals without a
            // record: 10, blank and 20 average 15 without zeros and 10 with them.
            if (v == 0 && !IncludeZeros)
                continue;
            sums[i] += qint64(std::llround(v * 10000));
            ++counts[i];
        }
    QList<QPointF> points;
    for (int i = 0; i < Columns.size(); ++i) {
        const double day = ColumnDay(Columns[i]);
        // A dated column in which no row counted gets a point at 0, which also avoids dividing by
        // zero.
        if (day > 0)
            points << QPointF(day, counts[i] == 0 ? 0 : double(sums[i]) / 10000 / counts[i]);
    }
    return points;
}

void TfmTraitBrowseGraph::DrawAnimal(TLineSeries *Series, const QString &VisualID)
{
    Series->Clear();
    Series->Title = VisualID;
    Series->ShowInLegend = !VisualID.isEmpty();
    for (const QPointF &p : AnimalPoints(FQuery, VisualID, FColumns))
        Series->AddXY(p.x(), p.y());
    Chart1->update();
}

void TfmTraitBrowseGraph::DrawAverage()
{
    Average->Clear();
    Average->ShowInLegend = chkShowAverage->isChecked();
    for (const QPointF &p : AveragePoints(FQuery, FColumns, chkIncludeZeros->isChecked()))
        Average->AddXY(p.x(), p.y());
    Chart1->update();
}

namespace TraitBrowseGraph {

void ShowTraitBrowseGraph(TDataSet *BrowserQuery, const QString &VisualID, const QStringList &Columns,
                          const QString &Title)
{
    // The form lives on the stack for the modal run, so the borrowed query only has to last for
    // this call.
    TfmTraitBrowseGraph form(BrowserQuery, VisualID, Columns, Title, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

} // namespace TraitBrowseGraph
