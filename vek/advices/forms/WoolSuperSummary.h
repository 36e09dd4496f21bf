#pragma once
// "Wool Super Summary...": the super summaries by name, each adding up the summaries of the shearings chosen for
// it in the pick dialog, with the wool book's income and expenses pages shown read-only.

#include "vek/base/widgets/KeyForms.h"

class QComboBox;
class QPushButton;
class TWoolPick;
class TWoolSummaryPage;

class TfmWoolSuperSummary : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmWoolSuperSummary(QWidget *Parent = nullptr);
    // The name box filled again, Select naming the first or the given super summary.
    void LoadNames(int Select = 0);
    void ShowCurrent();
    void SetButtons();
    // Asks for a name, adds the super summary and lets its shearings be chosen.
    void AddClick();
    // Shows the pick dialog for the current super summary; its figures recomputed on OK.
    void SelectShearingsClick();
    void DeleteClick();
    int CurrentID() const;

    QComboBox *cbSuper = nullptr;
    QPushButton *btnAdd = nullptr, *btnDelete = nullptr, *btnSelect = nullptr, *btnReports = nullptr;
    TWoolSummaryPage *Page = nullptr;
    TWoolPick *Pick = nullptr;
    bool ViewOnly = false;
};

namespace WoolSuperSummary {

void ShowWoolSuperSummary();

} // namespace WoolSuperSummary
