#pragma once
// The crop monitoring graphs: the selector of a category, season, cropped areas and items, and the graph of the
// readings as lines over dates (or against the variety's growth-stage guide values) or as bars comparing areas.

#include "vek/reports/forms/GraphForm.h"
#include "vek/reports/forms/PdkSelector.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TAreaInfo;
class TAreaList;
class TDataSet;
class TovQuery;

// What the crop graph selectors share: the items, the caption of the season's cropped areas and "&Generate
// Graph"; the areas are those of AreasSQL for the season.
class TCropGraphSelector : public TPdkSelector {
    Q_OBJECT
public:
    TCropGraphSelector(int Kind, const QString &ItemsCaption, QWidget *Parent);

    QGroupBox *ItemsBox;
    QLabel *AreasCaption;
    QListWidget *AvailableItems;
    QPushButton *GraphsBtn;
    int Kind;

    void SeasonComboChange() override;
    void FillViews(bool PaddocksInUse) override;
    virtual QString AreasSQL() const = 0;
    virtual void GraphsBtnClick() = 0;

protected:
    // The seasons offered and the button enabled by them, once the descendant's design is complete.
    void Start();
};

// The selector of monitoring graphs: Kind 1 line graphs, 2 bar graphs.
class TPdkSelector1 : public TCropGraphSelector {
    Q_OBJECT
public:
    explicit TPdkSelector1(int Kind, QWidget *Parent = nullptr);

    QGroupBox *ReportGroupBox, *XAxisBox;
    QButtonGroup *ReportGroup, *XAxis;

    int Category() const;
    QString AreasSQL() const override;
    void ReportGroupClick();
    void GraphsBtnClick() override;
};

// The selector of leaf (Kind 1) or sap (Kind 2) test graphs: a season, test items and cropped areas with tests.
class TPdkSelector2 : public TCropGraphSelector {
    Q_OBJECT
public:
    explicit TPdkSelector2(int Kind, QWidget *Parent = nullptr);

    QString AreasSQL() const override;
    void GraphsBtnClick() override;
};

class TCmonGraph : public TGraphForm {
    Q_OBJECT
public:
    explicit TCmonGraph(QWidget *Parent = nullptr);
    ~TCmonGraph() override;

    QLabel *AreasLabel;
    QComboBox *Areas;
    std::unique_ptr<TovQuery> qry, Guides;

    int Category = 0;
    QString Season;
    bool DateAxis = true;
    bool Bar = false;
    bool Busy = false;
    QStringList Items;
    QStringList AreaKeys;
    // The chosen areas, owned; Areas' entries point at them.
    std::unique_ptr<TAreaList> AreaObjects;

    TAreaInfo *SelectedArea() const;
    void qryFilterRecord(TDataSet *DataSet, bool &Accept);
    void DrawMonitoringGraph();
    void AreasChange();
};

// Pest counts of one chosen cropped area as lines (right axis) against its insecticide applications as bars.
class TPestGraphForm : public TGraphForm {
    Q_OBJECT
public:
    explicit TPestGraphForm(QWidget *Parent = nullptr);
    ~TPestGraphForm() override;

    QComboBox *Areas;
    std::unique_ptr<TovQuery> qry, Insecticides;
    QString Season;
    QStringList Items;
    std::unique_ptr<TAreaList> AreaObjects;
    bool Busy = false;

    TAreaInfo *SelectedArea() const;
    void qryFilterRecord(TDataSet *DataSet, bool &Accept);
    void InsecticidesFilterRecord(TDataSet *DataSet, bool &Accept);
    void DrawGraph();
    void AreasChange();
};

namespace CmonGraph {

void ShowCropMonitoringGraphSelector(int Kind);
// Kind 1 leaf tests, 2 sap analysis.
void ShowLeafSapGraphSelector(int Kind);
// Texts: the areas' entries (one per area of Areas, in order). DateAxis 0 for dates; Kind 1 lines, 2 bars.
void ShowMonitoringGraph(const QString &Season, const QStringList &Items, const TAreaList &Areas,
                         const QStringList &Texts, int DateAxis, int Kind, int Category);

void ShowPestInsecticideGraph(const QString &Season, const QStringList &Items, const TAreaList &Areas,
                              const QStringList &Texts);

void RegisterGraphs();

} // namespace CmonGraph
