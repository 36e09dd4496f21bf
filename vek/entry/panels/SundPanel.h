#pragma once
// The sundries page of the activity wizard: sundry items with the quantity and unit cost for the whole job,
// staged in SundRecsWork and saved as one SundRecs row per area and item, each with the area's share.

#include "vek/entry/panels/MultiPanel.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class TwwDBSpinEdit;

class TSundPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TSundPanelForm(QWidget *Parent = nullptr);

    QComboBox *cbItem;
    TwwDBSpinEdit *edQuantity, *edCost;
    QPushButton *btnAdd, *btnDelete;
    QTableWidget *grdRows;

    // Adds the item chosen with the quantity and unit cost typed; raises without an item or with a quantity of 0.
    void btnAddClick();
    // Deletes the row selected in the grid.
    void btnDeleteClick();

protected:
    void SaveRecords() override;
    void RowsChanged() override;
};
