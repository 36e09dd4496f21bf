#pragma once
// The quick entry of number changes: a grid of lines in the work table LS_QuickAdd, each a mob on its paddock with
// its deaths (and their causes), rations, losses, found and tally corrections; Finish saves every line as a job of
// its own. The rows live from the page's first entry in a pass until the wizard closes.

#include "vek/livestock/LSNumberChanges.h"
#include "vek/lswizard/DeathCauses.h"
#include "vek/base/Registry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class TDBGrid;
class TDataSource;
class TField;
class TPickNavigator;
class TovQuery;
class TovWizardPanel;

namespace LSWizard {
// The multiple-choice mob picker of the livestock screens, installed at start-up; True on OK with the chosen mobs
// (each on its paddock, with its tally).
struct TMobCodesRequest {
    int FarmID = -1, OperationID = 0, Sequence = 0;
    TDateTime AtDate = 0;
    bool AnimalMode = false;
};
struct TMobCodesPicker
    : std::function<bool(const TMobCodesRequest &Request, std::vector<std::unique_ptr<TMobObj>> &Chosen)> {
    using function::function;
    using function::operator=;
};
} // namespace LSWizard

class TDeathsQAForm : public QWidget {
    Q_OBJECT
public:
    explicit TDeathsQAForm(QWidget *Parent = nullptr);
    ~TDeathsQAForm() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *paTitle, *stOnlyView, *lblFarms, *lblCategory;
    QComboBox *cbFarms, *cbCategory;
    TPickNavigator *DBNavigator1;
    TDBGrid *grData;
    std::unique_ptr<TovQuery> tbAlterNumbers;
    std::unique_ptr<TDataSource> dsAlterNumbers;

    // The causes dialog of a line; tests answer it through this hook.
    std::function<bool(int LineNo, TDeathCauseRows &Rows, int &Total)> ExecDeathCauses;

    TField *Field(const char *Name) const;
    int IntOf(const char *Name) const;
    LSNumberChanges::TQuickLine CurrentLine() const;
    void EnsureEditing();
    bool Editing() const;
    void PostLine();
    // The current line may be saved (sets Finish).
    bool ValidateRow();
    // Every line: the first that may not be saved becomes current, with its message when asked.
    bool ValidateRows(bool ShowMessage);
    void cbxMobCode2CustomDlg();
    // The chosen mobs into the current line and new lines after it.
    void TakeMobs(std::vector<std::unique_ptr<TMobObj>> &Mobs);
    void DeathsCustomDlg();
    // "IAR~Details": the animals of the line's counts chosen in the stock adjustment dialog.
    void IARDetailsCustomDlg();
    // The line's chosen animals fit its counts (always without individual animals).
    bool LineAnimalsFit() const;
    // The Delete key in the deaths: no deaths and no causes on the line.
    void ClearLineDeaths();
    void PanelNew();
    void PanelPost();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool FSettingTally = false;
    void SetReadOnlyValue(const char *Name, const QVariant &Value);
    // Visibility, captions, read-only flags and change handlers of the fields, after each opening.
    void SetupFields();
    void CountChanged(TField *Field);
    void RemoveLineMob(int LineNo);
};
