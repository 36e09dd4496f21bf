#pragma once
// "Paddock Selection": assigns a map object to a paddock (its boundary or arable area), a paddock's pasture area or
// a perennial planting, or removes such an assignment. Opened from the farm map and the area page's map; the
// links themselves are MapLinks'.

#include "vek/paddocks/MapPickPdk.h"

#include <QDialog>
#include <QVariant>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class TMapObject;

class TMapPickPdkForm : public QDialog {
    Q_OBJECT
public:
    enum TMode : int { pmPaddock, pmPasture, pmPerennial };
    TMapPickPdkForm(TMapObject *Object, TMode Mode, QWidget *Parent = nullptr);

    QTableWidget *FarmPdk() const { return FGrid; }
    QLabel *laHeading() const { return FHeading; }
    QLabel *laInfo() const { return FInfo; }
    QPushButton *btPaddock() const { return FPaddock; }
    QPushButton *btArable() const { return FArable; }
    QPushButton *btPerennial() const { return FPerennial; }
    QPushButton *btClearPdk() const { return FClearPdk; }
    QPushButton *btClearArable() const { return FClearArable; }
    QPushButton *btClearPerennial() const { return FClearPerennial; }
    QPushButton *btCancel() const { return FCancel; }
    // Rows of the grid: a paddock's or a planting's values by column name ("PdkID", "AutoRecID", ...).
    int RowCount() const { return int(FRows.size()); }
    QVariant Value(int Row, const QString &Column) const;
    int CurrentRow() const;
    void SelectRow(int Row);

    void Assign(MapPickPdk::TAssignKind Kind);
    void Unassign(MapPickPdk::TAssignKind Kind);

private:
    void OpenPaddocks(bool CurrentOnly);
    void OpenPerennials();
    struct TColumn {
        const char *Field;
        const char *Title;
    };
    void Fill(const QString &SQL, const std::vector<TColumn> &Shown);
    void ShowAssigned(int PdkID, int DataLinkID);
    int FindRow(const QString &Column, int Value) const;

    TMapObject *FObject;
    int FObjectID;
    TMode FMode;
    std::vector<QVariantMap> FRows;
    QTableWidget *FGrid;
    QLabel *FHeading, *FInfo;
    QPushButton *FPaddock, *FArable, *FPerennial, *FClearPdk, *FClearArable, *FClearPerennial, *FCancel;
};

namespace MapPickPdkScreen {

// True when the dialog closed with an assignment made or removed.
bool PickPaddockForMapObject(TMapObject *Object);
bool ShowPastureAssignment(TMapObject *Object);
// False without showing anything when there is no current perennial planting.
bool ShowPerennialAssignment(TMapObject *Object);

} // namespace MapPickPdkScreen
