#pragma once
// "Trait Browser" graph: the chosen columns of one animal (and of a second to compare) as lines over the dates in
// the column names, and the average of every listed animal per column.

#include "vek/reports/forms/GraphForm.h"

#include <QPointF>
#include <QStringList>

class QCheckBox;
class QComboBox;
class TDataSet;
class TLineSeries;

class TfmTraitBrowseGraph : public TGraphForm {
    Q_OBJECT
public:
    TfmTraitBrowseGraph(TDataSet *BrowserQuery, const QString &VisualID, const QStringList &Columns,
                        const QString &Title, QWidget *Parent = nullptr);
    QComboBox *cbxAnimal, *cbxCompare;
    QCheckBox *chkShowAverage, *chkIncludeZeros;
    TLineSeries *Animal, *Compare, *Average;

    // The animal's points: each column dated after day 0 whose cell is not empty.
    static QList<QPointF> AnimalPoints(TDataSet *Query, const QString &VisualID, const QStringList &Columns);
    // One point per dated column: the mean of every row's number (zeros left out unless counted), in
    // ten-thousandths.
    static QList<QPointF> AveragePoints(TDataSet *Query, const QStringList &Columns, bool IncludeZeros);

    void DrawAnimal(TLineSeries *Series, const QString &VisualID);
    void DrawAverage();

private:
    TDataSet *FQuery;
    QStringList FColumns;
};

namespace TraitBrowseGraph {
// The graph window, modal.
void ShowTraitBrowseGraph(TDataSet *BrowserQuery, const QString &VisualID, const QStringList &Columns,
                          const QString &Title);
} // namespace TraitBrowseGraph
