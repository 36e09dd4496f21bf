#pragma once
// The work-sheet options of a planned job ("Report Options..."): page per area, crop names, management groups and,
// for a job with chemical records, a notes template to append. Generate prints the job's sheet: the spraying work
// sheet for chemical records (its horticultural layout in the horticulture edition), the planned event sheet for
// fertilising or sowing records, else the paddock plans of the job. The check boxes keep their settings at once.

#include <QDialog>
#include <QString>

#include "platform/rtl/SysUtils.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

class Trep_PlansWorkSheetForm : public QDialog {
    Q_OBJECT
public:
    explicit Trep_PlansWorkSheetForm(QWidget *Parent = nullptr);

    int JobNo = 0;
    TDateTime TheDate = 0;
    int TemplateID = -999;
    bool HasChemRecs = false;

    QCheckBox *cbxPagePerArea, *cbxHideCropNames, *cbxManagementGroups, *cbxUseTemplateNotes;
    QComboBox *cbTemplates1;
    QLabel *lblTemplates;
    QWidget *pnlTemplates;
    QPushButton *btDoIt, *btnMap, *btnClose;

    // Fills the dialog for the job (steps of opening it, without showing it).
    void Prepare(int JobNo, TDateTime TheDate);

    void btDoItClick();
    void btnMapClick();
    void cbxPagePerAreaClick();
    void cbxHideCropNamesClick();
    void cbxManagementGroupsClick();
    void cbTemplates1Change();
    void cbxUseTemplateNotesClick();

private:
    bool FTemplatesChangeAttached = false;
};

namespace PlansWorkSheet {

// Shows the options of the job modally; a job number of 0 or less shows nothing.
void ShowPlansWorkSheetOptions(int JobNo, TDateTime TheDate);

} // namespace PlansWorkSheet
