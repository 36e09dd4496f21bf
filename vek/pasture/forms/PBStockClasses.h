#pragma once
// "Pasture Budgeting Stock Classes": the stock classes of each livestock type with their highlight colours.
// Program classes keep their name and type (only the colour changes); user classes are added, renamed and
// deleted. OK writes everything in one transaction: on a failure nothing stays written, new classes are new
// again and the editor stays open, so a second OK writes each new class once.

#include "lib/ovutil/ovColors.h"
#include "platform/db/MemTable.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QStringList>

#include <memory>

class QComboBox;
class QPushButton;
class TDBGrid;
class TDataSource;

class TfmPBStockClasses : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmPBStockClasses(QWidget *Parent = nullptr);
    ~TfmPBStockClasses() override;

    QComboBox *cbType;
    TDBGrid *grdSC;
    QPushButton *btnInsert;
    QPushButton *btnDelete;
    TMemTable memSC;

    // The selected livestock type's ID; -1 when none is selected.
    int SelectedType() const;
    void SelectType(int Index);
    // The navigator's buttons.
    void InsertClass();
    void DeleteClass();
    // The colour cell's dialog: the chosen colour into the current row.
    void ChooseColour();
    // Writes the rows; true when everything was written.
    bool SaveChanges();
    // The names of the selected type's classes (sorted, without case).
    const QStringList &Names() const { return FNames; }

private:
    void FillNames();
    void ApplyRowAccess();
    void Resort();
    std::unique_ptr<TDataSource> FSource;
    QStringList FNames;
    QList<int> FDeleted;
    bool FLoading = false;
};

namespace PB_StockClasses {

// The editor, modally; true when closed with OK (the changes are then stored).
bool ShowStockClassEditor();

} // namespace PB_StockClasses
