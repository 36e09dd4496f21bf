#pragma once
// The small pickers of the water lists: a two-list picker and its one descendant, the paddocks an irrigation
// valve serves; one rain gauge; one location of the vineyard models with its position and time zone.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TovPanel;

// "Master Selection" on the left, "Chosen Items" on the right; loading and saving are the descendants'.
class TfmDualList2 : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmDualList2(QWidget *Parent = nullptr);

    QListWidget *lvSource, *lvDestination;
    QLabel *lblSource, *lblDestination, *lblTitle;
    QPushButton *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn;

    virtual void LoadLists() {}
    virtual void SaveLists() {}
    virtual void UpdateButtons();
    // Moves the selected items of From to the end of To: several at once walk From backwards, so they arrive
    // in reverse order.
    virtual void MoveSelected(QListWidget *From, QListWidget *To);
    void MoveAll(QListWidget *From, QListWidget *To);

    void FormShow();
    void FormResize();
    // Closing with OK stores the lists first; a failure keeps the dialog open.
    void done(int Result) override;
    // The items of a list as "caption=value" texts.
    static QStringList Items(const QListWidget *List);

protected:
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    QWidget *FData;
    // The height below the lists: the button bar, and what a descendant puts above it.
    int FReserve = 50;
};

// "Valves Allocated to Paddocks": which paddocks one valve serves; a quick search of the master list.
class TfmPdkValves : public TfmDualList2 {
    Q_OBJECT
public:
    TfmPdkValves(int ValveID, QWidget *Parent = nullptr);

    QLineEdit *eQuickFilter;
    QPushButton *btnClear;
    QTimer *tmrQuickFilter;

    void LoadLists() override;
    void SaveLists() override;
    // The timer's work: the master list refilled by the search text.
    void tmrQuickFilterTimer();

private:
    int FValveID;
};

namespace WaterPickers {

// The valve paddock picker for the valve; the allocations are stored when it closes with OK.
void ShowValvePaddocks(const QString &ValveName, int ValveID);
// One rain gauge: GaugeID -999 until OK picks one (0 for "All Rain Gauges" when offered); true on OK.
bool PickRainGauge(int &GaugeID, bool AllGauges);
// One location of the models' location table, starting from the ID, else the position, else the first with ID
// -1; false without a message when the table is empty; true on OK.
bool PickMeradoLocation(int &LocationID, QString &Location, double &Latitude, double &Longitude, double &TimeZone);

struct TMeradoLocationInfo {
    int LocationID = 0;
    QString Location;
    double Latitude = 0, Longitude = 0, TimeZone = 0;
};
// The station's location when it has a known one; Info unchanged otherwise.
bool GetStationMeradoLocation(int StationID, TMeradoLocationInfo &Info);

} // namespace WaterPickers
