#pragma once
// The "Weather Stations" list, the station dialog and the station-year dialog.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace RainStationForms {

// The "Weather Stations" list, modal.
void ShowWeatherStations();
// Adds a station through the station dialog; the new GaugeID, 0 when cancelled.
int EditRainGauge();
// Renames the station through the station dialog; true when saved.
bool RenameRainGauge(int GaugeID);
// The station-year dialog (Mode 0 daily, 1 monthly) from the given station and year; true when a station-year
// was created, with GaugeID, Year and Station set to it.
bool ShowAddStationYear(int &GaugeID, QString &Year, int Mode, QString &Station);

} // namespace RainStationForms

class TfrmRainStations : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmRainStations(QWidget *Parent = nullptr);
    void Reload(int SelectGaugeID = 0);
    int CurrentGaugeID() const;

private:
    void UpdateButtons();
    void Add();
    void Edit();
    void Remove();

    bool FCanChange;
    QListWidget *grdStations;
    QPushButton *btnAdd, *btnEdit, *btnDelete;
};

class TfrmRainGaugeMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfrmRainGaugeMaint(bool Adding, int GaugeID, const QString &Previous, QWidget *Parent = nullptr);
    QLineEdit *edtStation;
    int SavedGaugeID() const { return FGaugeID; }

private:
    void OK();

    bool FAdding;
    int FGaugeID;
    QString FPrevious;
};

class TfrmGaugeYearMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfrmGaugeYearMaint(int Mode, int GaugeID, QWidget *Parent = nullptr);
    QComboBox *cbStation;
    QLineEdit *edtYear;
    int GaugeID() const;
    QString Year() const;

private:
    void Fill(int GaugeID);
    void NewStation();
    void OK();

    int FMode;
};
