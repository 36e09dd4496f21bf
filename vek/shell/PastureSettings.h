#pragma once
// The "Pasture Monitoring" page of the program settings: the growing-season months, the pasture cover watch points,
// the response of growth to nitrogen, and the monthly default growth-rate and livestock-unit intake tables (per
// client). The growth rates can be worked out from the pasture records and copied to every current paddock.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TPastureSettingsPage : public QWidget {
public:
    explicit TPastureSettingsPage(QWidget *Parent = nullptr);

    // Fills the page from the settings and the default tables; the grids' panel shows only with livestock on, the
    // intake label is enabled only for administrators.
    void LoadPastureSettings(bool Livestock, bool Admin);
    // Stores the settings and rewrites both default tables (whether or not the page was shown).
    void SavePastureSettings();
    // Puts the grid columns in month order from the season break; with Keep each month's values move with it.
    void ArrangeMonths(bool Keep);
    // Growth rates := the average recorded growth of each month (0.0 without records; negative cells kept).
    void Calculate();
    // After asking: every current paddock gets the twelve growth rates (earlier rates are replaced).
    void ApplyToEveryPaddock();

    // The month of grid column Col (1-12), and a cell's value as a number (0 when it is none).
    int ColumnMonth(int Col) const;
    double GrowthRate(int Col) const;
    double Intake(int Col) const;

    QComboBox *cbSeasonBreak, *cbGSEnd;
    QSpinBox *seFOOAtBreak, *seFOOLow, *seFOOHigh, *seFOOResidual, *seNResponsePeriod;
    QLineEdit *edNResponse;
    QLabel *laSeasonBreak, *laGSEnd, *laFOOAtBreak, *laFOOLow, *laFOOHigh, *laFOOResidual, *laIntake;
    QWidget *paDefaultPGR;
    // Row 0 the months (short names, month number as item data), row 1 the growth rates.
    QTableWidget *sgPGR;
    // One row of intakes, in the growth grid's months.
    QTableWidget *sgIntake;
    QPushButton *btCalculate, *btApplyAll;

private:
    bool FLoading = false;
};
