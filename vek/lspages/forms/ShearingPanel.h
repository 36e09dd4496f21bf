#pragma once
// The shearing panel of the mob selection page on a shearing and crutching job: the shearing the job belongs to
// (with "New..." for a new one), the crutching tick, the costs per head and the labour (through the labour
// picker), and the job's total costs. The page asks it whether a shearing is chosen and has it write the job.

#include "vek/lspages/LSShearingSave.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TShearingPanel : public QWidget {
    Q_OBJECT
public:
    explicit TShearingPanel(QWidget *Parent = nullptr);

    // The shearings of the client (newest first) and the crutching tick of an edited job.
    void Setup(bool Editing, int JobNo, bool ViewOnly);
    // A new job: the latest shearing starting on or before the date.
    void Preselect(TDateTime JobDate);
    // An edited job: its shearing, labour key and costs; the number of its lines.
    int LoadJob(int JobNo);
    int ShearingID() const;
    void SelectShearing(int ShearingID);
    double MiscPerHead() const;
    double TotalLabour() const;
    // Shows "Total Costs" for the head shorn.
    void UpdateTotal(int TotalTally);
    void NewShearingClick();
    void LabourClick();

    QComboBox *cbxShearing = nullptr;
    QPushButton *btnNewShearing = nullptr, *btnLabour = nullptr;
    QCheckBox *cbCrutching = nullptr;
    QLineEdit *edMiscPerHead = nullptr, *edLabour = nullptr;
    QLabel *lblTotalCosts = nullptr;
    int LabourKey = 0;
    int OriginalShearingID = -1;
    bool ViewOnly = false;
    // True while the page fills itself: changes are not the user's.
    std::function<bool()> Updating;
    // A change of the shearing, costs or labour: the page is modified and its total and exit test follow.
    std::function<void()> OnChange;
};
