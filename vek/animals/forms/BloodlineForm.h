#pragma once
// "Bloodline": one animal's pedigree over four generations as a left-to-right tree of fifteen boxes (sire side
// first in every pair), with moves to an ancestor's own pedigree and back, the choice of the details each box
// shows, and the printed bloodline report.

#include "vek/animals/Bloodline.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>

class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;
class QGraphicsView;
class QListWidget;
class QPushButton;

// One box of the chart.
struct TChartBox {
    QGraphicsRectItem *Box = nullptr;
    QGraphicsSimpleTextItem *Text = nullptr;
    QGraphicsRectItem *Image = nullptr;
    int AnimalID = 0; // 0: the box shows no animal
    int ImageIndex = -1;
};

class TfmBloodline : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmBloodline(QWidget *Parent = nullptr);
    ~TfmBloodline() override;

    QGraphicsView *Chart;
    QPushButton *btnShowBL, *btnBack, *btnSettings, *btnPrint, *btnHelp, *btnClose;
    // In heap order: box 0 the animal, the children of box k are 2k + 1 (sire side) and 2k + 2 (dam side).
    QList<TChartBox> Boxes;
    TBloodlineNode Root;
    int Clicked = -1; // the box last clicked
    QList<int> BackList;

    void LoadAndShow(int AnimalID);
    void ShowTree(const TBloodlineNode &Node);
    // The box under a chart click (as a mouse-up gives it); -1 for none.
    void ChartClicked(int Box);
    void btnShowBLClick();
    void BackClick();
    void SettingsClick();
    QString BoxText(int Box) const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetBox(int Box, const QString &Text, int AnimalID, int Image);
    QGraphicsScene *FScene;
};

class TfmBloodlineSettings : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmBloodlineSettings(QWidget *Parent = nullptr);

    QListWidget *lbReport, *lbTree;
    QPushButton *btnOK, *btnCancel;
    // Writes the 26 settings and closes with OK, unless more than three tree items are ticked.
    bool Save();
};

namespace BloodlineForm {
void ShowBloodline(int AnimalID);
bool ShowBloodlineSettings();
} // namespace BloodlineForm
