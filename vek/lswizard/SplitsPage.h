#pragma once
// The split or join page: source mobs marked in an outline at the job's moment, destination lines (mob, number,
// paddock) in a grid over the work table LSSplits; one source may be split into several mobs, several sources only
// joined into one, and a destination is never a source.

#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/livestock/LSSplitJoin.h"
#include "vek/base/Registry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTextEdit;
class TDBGrid;
class TDataSource;
class TField;
class TMultiOutline;
class TPickNavigator;
class TovQuery;
class TovWizardPanel;
class TwwDBComboBox;

namespace LSWizard {
// The one-mob picker of the livestock screens (choose a mob or create one), installed at start-up; True on OK.
struct TMobPickRequest {
    QString Category;
    int OperationID = 0, Sequence = 0;
    TDateTime AtDate = 0;
    const TMobObj *PresetMob = nullptr;
};
struct TMobPicker : std::function<bool(const TMobPickRequest &Request, std::unique_ptr<TMobObj> &Mob)> {
    using function::function;
    using function::operator=;
};
} // namespace LSWizard

class TSplitsForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplitsForm(QWidget *Parent = nullptr);
    ~TSplitsForm() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *paTitle, *stOnlyView, *laFarm, *laCategory, *laTotalMobs, *laTotalText, *laTotal;
    QWidget *paFromMobs, *paToMobs;
    QComboBox *cbFarm, *cbStock;
    TMultiOutline *MO;
    QTextEdit *reSplits;
    TDBGrid *grdToMobs;
    TPickNavigator *DBNavigator1;
    TwwDBComboBox *cbDestPaddock;
    std::unique_ptr<TovQuery> tbToMobs;
    std::unique_ptr<TDataSource> dsToMobs;
    bool Loading = false;

    // The marked source mobs, in outline order.
    QList<const TMobObj *> MarkedSources() const;
    // With individual animals: the marked sources' animals as candidates (an edited job's own chosen; a join's all
    // sent to its one destination), the split source's row and one animal page row per destination line.
    void PrepareSplitAnimals();
    // Marks the mob's node as a click does; false when it is not listed.
    bool MarkSource(int MobID, int PdkID, bool Marked = true);
    int SourceTotal() const;
    // The current line as the rules read it.
    LSSplitJoin::TSplitLine CurrentLine() const;
    TField *Field(const char *Name) const;
    bool Editing() const;

    void SetupPage();
    void LoadPage();
    void ResetPage();
    void cbFarmChange();
    void SourceSelectionChanged();
    bool CheckSplit();
    // The chosen mob into the current line (the Mob Code dialog's OK).
    void TakeDestinationMob(const TMobObj &Mob);
    void edtMobCodeCustomDlg();
    void UpdateFooter();
    void PanelPost();

private:
    std::vector<std::unique_ptr<TMobObj>> FMobs;
    bool ViewOnly() const;
    // The last check passed.
    bool FCheckPassed = false;
    QList<int> FMarkedIndexes;
    void FillOutline(std::vector<LSEditRecs::TLSEditNode> Nodes);
    void SetReadOnlyValue(const char *Name, const QVariant &Value);
    void SetupFields();
    void FillDestPaddocks(int FarmID);
};
