#pragma once
// The treatment details page of the livestock wizard: the treatments given to every mob chosen on the mob
// selection page, one line per product (operation, product, method, rate per head, total quantity, cost per unit,
// labour, batch), saved as one LS_MobRecs row per line and mob with the lines' labour and batch rows.

#include "vek/entry/panels/MultiPanel.h"

#include <QSet>

class TTreatDetailsForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TTreatDetailsForm(QWidget *Parent = nullptr);
    ~TTreatDetailsForm() override;

    QLabel *stOnlyView;
    QAction *NewActivity1, *Consumables1;

    // True while the page writes a line's derived fields: the field handlers then do nothing.
    bool Updating = false;

    bool ViewOnly() const;
    // The lists of the current line's operation.
    void FillConsumableList();
    void FillMethodList();
    void UpdateTreatmentTotal();
    // Next off, Finish while the current line has an operation; false when view-only.
    bool UpdateWizardButtons();
    // After the lists changed: the operations again, a line whose operation is gone deleted, a product or method
    // no longer listed cleared.
    void RevalidateEntryRows();
    // The labour and batch pickers of the current line.
    void LabourDlgCustomDlg();
    void BatchDlgCustomDlg() override;

    // A saved mix's members as new lines, filled as a user fills a line; the lines saved as a new mix.
    void MixesSubMenuClick(QAction *Item) override;
    void SaveAsMix1Click() override;

protected:
    std::unique_ptr<TovQuery> CreateMixQuery() const override;
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    // Runs Step on the current line with Updating set, unless it is set already.
    void Rule(const std::function<void()> &Step);
    void OperationChange();
    void ConsumableChange();
    void MethodChange();
    void WireFields();
    void FillOperationList();
    QSet<int> FOperations;
};
