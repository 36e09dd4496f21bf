#pragma once
// "Sprayer Calibration Records": an outline of the sprayers with their calibrations (oldest first), the chosen
// calibration's settings, water rate and measured nozzles read-only beside it, and Add, Delete, Browse, Notes and
// Report below. The record dialog "Add a Machinery Calibration Record" / "Edit a Machinery Calibration Record" edits
// one calibration with its nozzles; nothing is stored until OK, and then the calibration and its nozzles together.

#include "vek/base/widgets/KeyForms.h"
#include "vek/machinery/SprayerCalibrations.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TovQuery;

// Passed between the screen and the dialog: the calibration's number, sprayer and date.
class TIF_CalibrationRec {
public:
    int JobNo = 0;
    int MethodID = 0;
    TDateTime TheDate() const { return FTheDate; }
    void SetTheDate(TDateTime Value)
    {
        if (Value != FTheDate)
            FTheDate = Value;
    }

private:
    TDateTime FTheDate = 0;
};

class TfrmCalibrationRecsMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfrmCalibrationRecsMaint(SprayerCalibrations::TCalibration &Calibration, bool Adding, QWidget *Parent = nullptr);

    // The layout of the chosen sprayer's type; False (after its message) when the sprayer has no type.
    bool ChangeLayout();
    void ShowNozzleOutputs(bool Show);
    // Appends a nozzle row numbered after the others.
    void AddNozzle();
    void DeleteNozzle();
    // The OK checks, then the form's values into the calibration.
    void btOKClick();
    int SprayerType() const { return FType; }

    QComboBox *cbSprayer, *cbVehicle, *cbSignedBy;
    QDateEdit *dtDate;
    QLineEdit *edGear, *edRPM, *edSpeed, *edPressure, *edFlowMeter, *edStripWidth, *edTotalOutput;
    QLabel *laFlowMeter, *laStripWidth, *laTotalOutput;
    QCheckBox *cbScalesCorrect;
    QTextEdit *edAdjustments;
    QPushButton *btnShowNozzles, *btnAddNozzle, *btnDeleteNozzle;
    QWidget *paNozzles;
    QTableWidget *grdNozzles;

private:
    void Load();
    void FillNozzleGrid();
    void NozzleChanged(int Row);
    void ShowTotal();
    void SprayerChosen();

    SprayerCalibrations::TCalibration &FCalibration;
    QList<SprayerCalibrations::TNozzle> FNozzles;
    QList<QPair<QString, int>> FMachines;
    QList<QPair<QString, int>> FMakes;
    bool FAdding;
    bool FLoading = false;
    int FType = -1;
    int FLastNozzleID = 0;
};

class TfrmSprayerCalibrationRecs : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmSprayerCalibrationRecs(QWidget *Parent = nullptr);
    ~TfrmSprayerCalibrationRecs() override;

    // Fills the outline and selects the node carrying ID (a sprayer's MethodID or a calibration's JobNo), its
    // oldest calibration for a sprayer; the first node when ID is not above 0 or not found.
    void Start(int ID);
    void FillSprayerCalibrationOutline();
    // The calibration shown (0: none).
    int CurrentJobNo() const { return FJobNo; }
    void btnAddClick();
    void EditSelected();
    void btnDeleteClick();
    void btnBrowseClick();
    void btnNotesClick();

    QTreeWidget *tvOutline;
    QGroupBox *paDetails;
    QLineEdit *edSprayerID, *edDate, *edGear, *edSpeed, *edRPM, *edStripWidth, *edPressure, *edTotalOutput,
        *edFlowMeter, *edTankVolume, *edSignedBy, *edVehicle;
    QLabel *laStripWidth, *laTotalOutput, *laWaterRate;
    QTextEdit *edAdjustments, *edNotes;
    QCheckBox *cbScalesCorrect;
    QTableWidget *grdNozzles;
    QPushButton *btnAdd, *btnDelete, *btnBrowse, *btnNotes, *btnReport, *btnClose;

private:
    void NodeSelected();
    void ShowRecord(int JobNo);
    void SelectID(int ID, bool Record);
    void UpdateButtons();

    std::unique_ptr<TovQuery> FRecord;
    bool FCanWrite = false;
    int FJobNo = 0;
};

namespace SprayerCalibrationForms {

void ShowSprayerCalibrationRecords(int ID);
bool AddCalibrationRec(TIF_CalibrationRec *Rec);
bool EditCalibrationRec(int JobNo, TIF_CalibrationRec *Rec);

} // namespace SprayerCalibrationForms
