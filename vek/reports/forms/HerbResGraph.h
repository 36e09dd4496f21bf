#pragma once
// The herbicide resistance graph: how many times ("hits") each chosen herbicide group was applied on one chosen
// paddock in each of ten seasons, as bars stacked by season. The options window chooses the groups and paddocks;
// the graph switches between the paddocks and moves the ten-season window.

#include "vek/reports/forms/GraphForm.h"
#include "vek/reports/forms/SelectReport.h"

#include <array>
#include <memory>

class QComboBox;
class TBarSeries;
class TDataSet;
class TovQuery;

class THerbiResRepForm1 : public T_ReportSelector {
    Q_OBJECT
public:
    explicit THerbiResRepForm1(QWidget *Parent = nullptr);

    void PrepareSelections(bool Reload, bool Second) override;
    void btDoItClick() override;
    void FillHerbiGroups();
};

class TgraHerbRes : public TGraphForm {
    Q_OBJECT
public:
    explicit TgraHerbRes(QWidget *Parent = nullptr);
    ~TgraHerbRes() override;

    QComboBox *cbPaddock, *YearStart;
    std::array<TBarSeries *, 10> Series{};
    std::unique_ptr<TovQuery> Qry;
    int FirstSeason = 0;
    bool Filling = false;

    // Opens the hits query on SQL (in farm, paddock, group and season order); false when it has no rows.
    bool OpenHits(const QString &SQL);
    // The seasons of the hits from the newest down; the oldest selected, or the tenth newest with more than ten.
    void FillYears(const QString &SQL);
    // The chosen areas' texts.
    void FillPaddock();
    bool YearRange(int Year) const;
    void QryFilterRecord(TDataSet *DataSet, bool &Accept);
    void FillSeries();
    void cbPaddockChange();
    void YearStartChange();
};

namespace HerbResGraph {

void ShowHerbicideResistanceGraphOptions();
// The graph on the hits query SQL, filtered by the program-wide selections; a note and nothing shown without rows.
void ShowHerbicideResistanceGraph(const QString &SQL);
void RegisterGraphs();

} // namespace HerbResGraph
