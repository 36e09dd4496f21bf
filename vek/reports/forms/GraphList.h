#pragma once
// The graph chooser: a modal list of the graphs of one kind (0 paddocks, 1 crops, 2 rainfall, 3 livestock), each
// row an icon, a bold title and a short description; a double click or "Show Graph..." opens the row's graph.

#include "platform/dbcontrols/Grids.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/GraphChooser.h"

#include <vector>

class QLabel;

// The chooser's grid: a click in the icon column selects the row, a double click opens it.
class TGraphListGrid : public TStringGrid {
    Q_OBJECT
public:
    using TStringGrid::TStringGrid;
    std::function<void()> OnDblClick;

protected:
    void GridMouseDown(QMouseEvent *Event) override;
    void GridDblClick(QMouseEvent *Event) override;
};

class TGraphs : public T_KeyDlgForm {
    Q_OBJECT
public:
    TGraphs(int Kind, std::vector<GraphChooser::TEntry> Entries, const QString &PaddockWord, QWidget *Parent = nullptr);

    QLabel *Heading() const { return FHeading; }
    TGraphListGrid *GraphList() const { return FGraphList; }
    QPushButton *btnShowGraph() const { return FShowGraph; }
    const std::vector<GraphChooser::TEntry> &GraphEntries() const { return FEntries; }
    // The icon of a row's image index in this kind's image list.
    QPixmap Image(int Index) const;

    void btnShowGraphClick();
    void GraphListDrawCell(int Col, int Row, QPainter &Painter, const QRect &Rect);

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    int FKind;
    std::vector<GraphChooser::TEntry> FEntries;
    QLabel *FHeading;
    TGraphListGrid *FGraphList;
    QPushButton *FShowGraph;
};

namespace GraphList {

// Kind 0 to 3: the chooser with the rows of the open client, shown modally.
void ShowGraphList(int Kind);

} // namespace GraphList
