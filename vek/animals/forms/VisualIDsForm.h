#pragma once
// The "Visual IDs" dialog: a run of consecutive Visual IDs by the client's format (and, in Australia, their NLIS
// IDs) for the tag list.

#include "vek/animals/TagList.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmVisualIDs : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmVisualIDs(QWidget *Parent = nullptr);

    QGroupBox *grpYear, *grpTag, *grpNumber, *grpNLIS;
    QLineEdit *edtYear, *edtTag, *edtNLISTag;
    QCheckBox *chkIncYear, *chkIncTag, *chkLeadingZeros, *chkGenerateNLIS, *chkIncDashes;
    QComboBox *cbxYearOrder, *cbxTagOrder, *cbxNumberOrder, *edtProperty;
    QSpinBox *edtStartFrom, *edtNumAnimals, *edtNLISNumDigits;
    QLabel *lblTo, *edtNLISPreview, *pnlLower, *pnlUpper, *lblNote;
    QPushButton *btnOK, *btnCancel, *btnHelp, *btnDefaults;

    bool Enterprise() const { return FEnterprise; }
    // The NLIS ID of a number: property ID, NLIS tag, then the number's last digits in the chosen width.
    QString NLISIDOf(int Number) const;
    // One entry per Visual ID of the run, appended under its Visual ID.
    void GenerateEntries(TTagEntries &Entries) const;
    // The remembered entries (OK).
    void StoreSettings();

private:
    void FormCreate();
    void CreatePreview();
    void LayOutGroups();
    void OrderEntered(QComboBox *Box);
    void OrderChanged(QComboBox *Box);
    void GenerateNLISClick();
    void DefaultsClick();

    bool FEnterprise = false;
    bool FFilling = true;
    int FRemembered = 0;
    QString FLastTag;
};

namespace VisualIDsForm {

// Shows the dialog; on OK appends the run's entries and answers True. In standard mode the format read when the
// dialog opened comes back afterwards, so the dialog's choices serve this run only.
bool CreateVisualIDs(TTagEntries &Entries);

} // namespace VisualIDsForm
