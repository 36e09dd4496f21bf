#pragma once
// The hay, fodder and straw page of the activity wizard (activities 10, 8 and 1): one row per variety with its
// quantity in tonnes or in packages of a special harvest unit, yield, price and income, and for fodder the date the
// paddock is locked up and the grazing forgone; hay and fodder rows carry monitoring readings. Leaving the page hands
// the job's quantity to the machinery and manual pages; saving writes one HarvRecsOther row per row and area.

#include "vek/entry/panels/MultiPanel.h"

#include "platform/db/DB.h"

#include <tuple>

namespace HarvOtherPanel {

// The main window's list screen behind a menu command (the crop set-up "Crops1", the destinations
// "mniStorageLocations"); without the command, the note that What is not available.
void RunMenuCommand(const QString &ActionName, const QString &What);
// A quantity shown as "#########0.##" and its unit (Suffix), edited as the plain value.
void ShowWithUnit(TField *Field, const std::function<QString()> &Suffix);
// The Tools menu of a harvest page: the base's mix and cost-allocation items hidden, Items (object name, caption,
// click) in front; the actions made, in order.
QList<QAction *> SetToolsItems(TMultiPanelForm *Page,
                               const QList<std::tuple<QString, QString, std::function<void()>>> &Items);
// The destinations a harvest goes to (on-farm stores and off-farm destinations that are not stores) as the choices
// of the page's HarvDestID column.
void FillDestinations(TDBGrid *Grid);
// A new special harvest unit (outside the crop-only edition); true on OK.
bool NewSpecialHarvestUnit();
// The special harvest units (packages) of the unit, by name, after the items of First, as the choices of the page's
// PackID column.
void FillPackages(TDBGrid *Grid, int UnitID, const QList<QPair<QString, QVariant>> &First = {});

} // namespace HarvOtherPanel

class THarvOtherPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    // ActivityID: 1 straw, 8 fodder or 10 hay.
    explicit THarvOtherPanelForm(int ActivityID, QWidget *Parent = nullptr);
    ~THarvOtherPanelForm() override;

    static constexpr int StrawActivity = 1, FodderActivity = 8, HayActivity = 10;
    static constexpr int FodderOperation = 1142;

    // The row's crop is harvested in packages; the quantities' unit (tonnes).
    bool SpecialUnits = false;
    int HarvestUnit = 3;
    // Rows may be added and deleted (fodder only).
    bool RowsOpen = false;
    std::unique_ptr<TovQuery> NewMonRecs;
    QAction *NewConsumable, *NewDestination1, *NewSpecialHarvestUnit1;

    // On a fodder job without a fodder crop or variety: the question, and the crop set-up on Yes. False when the page
    // cannot be entered (never in the job editor).
    bool CheckFodderCrops();
    void FillVarietyCombo();
    void FillUnitsCombo();
    void FillDestinations();
    // "U" for a row in packages, else the short name of the harvest unit.
    QString GetUnitAbbrev() const;
    // The crop whose monitoring items the rows take: the job's common crop for hay and straw, the row's for fodder.
    int GetHarvMonCropID() const;
    // Whether the dataset row (from 0) is locked up today or later.
    bool LockedUpRow(int Row) const;

    void VarietyIdChange();
    void YieldOrPriceChange();
    void TotUnitsChange();
    void IncomeChange();
    void MonitoringDlg();
    void NewConsumableClick();
    void NewDestination1Click();
    void NewSpecialHarvestUnit1Click();

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TDataSetNotifyEvent FBaseNewRecord, FBaseAfterPost;
    bool Updating = false;
    QList<QPair<QString, QVariant>> FVarieties;
    void WireFields();
    void ApplyLayout();
    // Runs Step on the row being edited with Updating set; a failed step zeroes Zeroed.
    void Update(const std::function<void()> &Step, std::initializer_list<const char *> Zeroed);
};
