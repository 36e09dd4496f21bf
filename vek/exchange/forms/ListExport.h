#pragma once
// "Export Configuration Lists": writes every configuration list of the current client to a file of the user's
// choice (the dialog offers no choice of lists).

#include "vek/base/widgets/KeyForms.h"
#include "vek/exchange/forms/ListGroups.h"

class QLabel;
class QPushButton;

class Tpt_ExportListsForm1 : public T_KeyForm {
    Q_OBJECT
public:
    explicit Tpt_ExportListsForm1(QWidget *Parent = nullptr);

    TListGroups Groups;
    QLabel *lblStep1 = nullptr;
    QLabel *lblStep2 = nullptr;
    QLabel *lblStep3 = nullptr;
    QLabel *stFileName = nullptr;
    QPushButton *btnBrowse = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btHelp = nullptr;

    void ApplyHelpContext(int Context);
    void btnBrowseClick();
    // Export is enabled exactly while a file name is shown.
    void ShowFileName(const QString &FileName);
    void btOKClick();
};

namespace ListExportDialog {

// Shows the export dialog with the help context.
bool ExportConfigurationLists(int HelpContext);

} // namespace ListExportDialog
