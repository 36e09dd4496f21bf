#pragma once
// "Import Configuration Lists": reads a list file into the current client, with a choice of list groups and of
// how items are treated: missing ones added, existing ones given the file's costs.

#include "vek/base/widgets/KeyForms.h"
#include "vek/exchange/forms/ListGroups.h"

class QLabel;
class QPushButton;

class Tpt_RestoreDataForm1 : public T_KeyForm {
    Q_OBJECT
public:
    explicit Tpt_RestoreDataForm1(QWidget *Parent = nullptr);

    TListGroups Groups;
    QLabel *stFileName = nullptr;
    QPushButton *btnBrowse = nullptr;
    QCheckBox *cbImportMissing = nullptr;
    QCheckBox *cbUpdateCosts = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btHelp = nullptr;
    // The open dialog's file name (the import reads this, not the shown text).
    QString ChosenFile;

    void ApplyHelpContext(int Context);
    void btnBrowseClick();
    void btOKClick();
    void RestoreAllClick();
    void SubsetClick();
};

namespace ListImportDialog {

// Shows the import dialog with the help context; true when it closed with OK.
bool ImportConfigurationLists(int HelpContext);

} // namespace ListImportDialog
