#pragma once
// The base of the graphs that compare the paddocks or cropped areas of one season: the season list, the button
// that chooses areas with the paddock selector ("Select <season> Areas"), the chosen areas and their keys, and the
// form's query filtered to them. A descendant builds its query and fills its series in GrabData.

#include "vek/reports/forms/GraphForm.h"

#include <memory>

class QComboBox;
class QPushButton;
class TAreaList;
class TDataSet;
class TovQuery;

class TSeasonAreasGraph : public TGraphForm {
    Q_OBJECT
public:
    // ByPaddock: areas are paddocks (keyed by paddock and farm), else cropped areas (crop code, farm, paddock).
    explicit TSeasonAreasGraph(bool ByPaddock, QWidget *Parent = nullptr);
    ~TSeasonAreasGraph() override;

    QComboBox *YearList;
    QPushButton *PdksList;
    std::unique_ptr<TovQuery> Qry;
    std::unique_ptr<TAreaList> Areas;
    QStringList AreaKeys;
    bool ByPaddock;
    bool Filling = false;

    void YearListChange();
    void PdksListClick();
    virtual void GrabData() = 0;
    // Every row passes while no area is chosen; else its key must be one of the chosen areas'.
    void QryFilterRecord(TDataSet *DataSet, bool &Accept);
    // Fills the season list, selects the first season and loads it (the change event detached meanwhile).
    void ShowFirstSeason();

protected:
    // The chosen areas' keys taken afresh and the form's query opened on SQL, filtered when areas are chosen.
    void OpenSeasonQuery(const QString &SQL);
    void CloseSeasonQuery();
    // "N Selected Areas", or "ALL AREAS for the year : " when none is chosen.
    QString AreaText() const;
    // A handler that runs only when the lists are not being filled, its errors reaching the error trap.
    std::function<void()> Guarded(std::function<void()> Handler);
};
