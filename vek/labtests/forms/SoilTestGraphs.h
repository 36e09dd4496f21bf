#pragma once
// The soil and leaf test graphs: chosen items of one paddock over dates (kind 0) or as yearly averages (kind 1),
// or one season's paddocks compared as bars (kind 2). The key box picks the paddock (or the season) drawn.

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/GraphForm.h"

#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TDataSet;
class TovQuery;

class TSoilTestGraphs : public TGraphForm {
    Q_OBJECT
public:
    explicit TSoilTestGraphs(QWidget *Parent = nullptr);
    ~TSoilTestGraphs() override;

    QLabel *KeyLabel, *ZonesLabel;
    QComboBox *KeyCombo;
    QLineEdit *Zones;
    std::unique_ptr<TovQuery> Qry;

    int GraphKind = 0; // 0 between dates, 1 averages over years, 2 one season's paddocks
    bool Soil = true;
    bool UseZones = false;
    TDateTime FromDate = 0, ToDate = 0;
    QStringList Seasons, Items, Areas;
    QString Title;

    // Lists the keys, shows the zone box, selects the first key and draws.
    void Start();
    void DrawTestGraph();
    void QryFilterRecord(TDataSet *DataSet, bool &Accept);
};

namespace SoilTestGraphs {

struct TGraphInput {
    int Kind = 0;
    bool Soil = true;
    QString SQL;
    bool Zones = false;
    TDateTime FromDate = 0, ToDate = 0;
    QStringList Seasons, Items, Areas;
    QString Title;

    // The screen's arguments: kind, soil, SQL, zones, from date, to date, seasons, items, areas, title.
    QVariantList Args() const;
    static TGraphInput FromArgs(const QVariantList &Args);
};

void ShowSoilTestGraph(const TGraphInput &In);

} // namespace SoilTestGraphs
