#pragma once
// The alter-attributes page: mobs chosen in their paddocks at the job's moment and their new live weights, number
// weighed, condition score and DSE rating; Finish saves a body-weight change per mob and the wizard replays.

#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSMobAttributes.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class TMultiOutline;
class TRightEdit;
class TovWizardPanel;

class TMobAttribsFrm : public QWidget {
    Q_OBJECT
public:
    explicit TMobAttribsFrm(QWidget *Parent = nullptr);
    ~TMobAttribsFrm() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *Title, *stOnlyView, *Label8, *Label9;
    QWidget *paLeft, *pnlLeftTop, *pnlLeftBottom, *paRight, *Panel1, *pnlImport;
    QComboBox *cbFarm, *cbStock;
    // Pages "Default" (moMobCodes, paddocks with their mobs), "dddd" (lb, the list view) and "MobPdk"
    // (moMobCodesPdk, mobs with their paddocks).
    QStackedWidget *Notebook1;
    TMultiOutline *moMobCodes, *moMobCodesPdk;
    QTreeWidget *lb;
    QCheckBox *CheckBox2;
    QGroupBox *PdkMobSort;
    QRadioButton *rbSortPaddock, *rbSortMob;
    // Only the standard tab is ever shown; the attribute grid tab has no behaviour.
    QTabWidget *pcAttributes;
    QWidget *tsStandard;
    QPushButton *btnImport;
    TRightEdit *edtDSE, *edtCS, *edtAve, *edtMin, *edtMax, *edtTallyWeighed;
    QGroupBox *gbxSA;
    QCheckBox *chxRecalc;
    bool Loading = false;

    // The chosen mobs, in the order of the outline that Sort By shows.
    QList<const TMobObj *> SelectedMobs() const;
    // Ticks the mob's node in that outline as a click does; false when it is not listed.
    bool SelectMob(int MobID, int PdkID, bool Selected = true);
    // The outline Sort By chooses: the one the chosen mobs are taken from.
    TMultiOutline *SourceOutline() const;
    void CheckBox2Click();
    void PdkMobSortClick();
    LSMobAttributes::TAttributeEntry Entry() const;

    void ClearEntries();
    void cbFarmChange();
    void BuildSelectedMobs();
    bool UpdateFinishButton();
    bool CheckWeightRange();
    void edtAveChange();
    void PanelNew();
    void PanelExit();
    void PanelPost();

    // Dialog mode: the caller's mobs of one line, all taken; the outline cannot be changed.
    bool DialogMode = false;
    int LineNo = 0, TotalTally = 0;
    void FillDialogMobs(const QList<const TMobObj *> &Mobs);
    void ArrangeAsDialog();
    void SetEntry(const LSMobAttributes::TAttributeEntry &E);

private:
    std::vector<std::unique_ptr<TMobObj>> FMobs, FMobsByMob;
    // The by-mob outline and the list view from the paddock outline's mobs.
    void FillOtherViews();
    void ClearViews();
    // The choice of the source outline shown in the other outline and the list view.
    void MirrorSelection(const QList<const TMobObj *> &Mobs);
    QList<TRightEdit *> FBoxes;
    bool ViewOnly() const;
};

namespace LSWizard {
// The attributes of one line of the births, mating, pregnancy-test and split pages, kept as one LSAttributes row of
// the line (for its first mob). True when the dialog closed with OK. GridMode and Date have no effect.
bool ShowMobAttributesDialog(const QList<const TMobObj *> &Mobs, int LineNo, bool GridMode, TDateTime Date);
bool ShowMobAttributesDialogEx(const QList<const TMobObj *> &Mobs, int LineNo, bool GridMode, TDateTime Date,
                               const QString &Unused);
} // namespace LSWizard
