#pragma once
// "Allocate" (step 2 of the wool book): a range of bale numbers of the current shearing, a brand painted onto each
// bale with the mouse (pressing and dragging over the bale number or brand column) and each bale's weight typed in;
// saving rewrites the range's bales, keeping their lots and mobs. The grid is a model over the range, so a wide range
// costs one small entry per number.

#include "vek/advices/WoolBales.h"
#include "vek/base/widgets/KeyForms.h"

#include <QAbstractTableModel>
#include <QHash>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;

class TBaleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &Parent = {}) const override;
    int columnCount(const QModelIndex &Parent = {}) const override;
    QVariant data(const QModelIndex &Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex &Index) const override;
    // Only the weight can be typed; a text that is not a number sets 0 and is refused; a weight below 0 is refused
    // with a note, the bale keeping its weight.
    bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override;
    void Reset(std::vector<WoolBales::TBale> Bales);
    void Paint(int Row, int BrandID);

    std::vector<WoolBales::TBale> Bales;
    QHash<int, QString> BrandTexts;
};

class TAllocateWoolForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TAllocateWoolForm(QWidget *Parent = nullptr);

    // The brand list: "(None)" first, then the brands by text; the entry of that ID selected (0: "(None)").
    void FillBrands(int SelectID);
    void LoadBaleRange(int First, int Last);
    // Paints the selected brand on the row.
    void PaintRow(int Row);
    // The save of the range; True when saved. A failure is reported and the grid kept, still modified.
    bool SaveClick();
    // Asks to save a modified grid: False when the user cancels.
    bool ConfirmSaveBales();
    void FetchClick();
    void NewBrandClick();
    int SelectedBrandID() const;

    int ShearingID = -1;
    int First = 0, Last = 0;
    bool Modified = false;
    TBaleModel *Model = nullptr;
    QLabel *lblStart = nullptr, *lblEnd = nullptr;
    QListWidget *lbBrands = nullptr;
    QTableView *grdBales = nullptr;
    QPushButton *btFetch = nullptr, *btNewBrand = nullptr, *btCommit = nullptr, *btOK = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    bool FPainting = false;
    bool FClosing = false;
};

class TBaleRangeForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TBaleRangeForm(QWidget *Parent = nullptr);
    bool OKClick();
    QSpinBox *edStart = nullptr, *edEnd = nullptr;
};

namespace WoolAllocation {

// The bale range dialog; True on OK with the new numbers.
bool PickBaleRange(int &Start, int &End);
// The allocation dialog of the shearing, on its first range.
void ShowWoolAllocator(int ShearingID);

} // namespace WoolAllocation
