#pragma once
// Growth stage guides: for one crop variety, one item (a monitoring item, or a leaf or sap test item) and one
// growth stage of the crop, the low and high values a reading is expected between. The screens create the rows
// the crop's items and stages call for and let the user type the values; rows are never added or removed by hand.

#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class TDataSet;

namespace CropGuides {

enum TGuideKind { gkMonitoring, gkLeaf, gkSap };

// "LEAF" leaf tests, "SAP" sap tests, anything else monitoring items.
TGuideKind GuideKindOf(const QString &Kind);
QString GuideTable(TGuideKind Kind);

struct TGuideItem {
    int ItemID = 0;
    QString Name;
};

struct TGuideRow {
    int GrowthID = 0;
    QString Stage; // "** Unavailable **" when the stage is no longer in the master list
    QVariant Low;
    QVariant High;
};

// The rows the variety lacks for every monitoring item the crop monitors at any stage, crossed with every growth
// stage of the crop; the number made.
int FillMonitoringGuide(int CropID, int VarietyID);
// The rows a test item lacks for every growth stage of the crop; the number made.
int FillTestGuide(TGuideKind Kind, int CropID, int VarietyID, int ItemID, const QString &LongName);
// The crop's monitoring items without a stage, by name.
QList<TGuideItem> MonitoringItems(int CropID, int VarietyID);
// The item's guide rows of the variety (monitoring: in table order; tests: by stage).
QList<TGuideRow> GuideRows(TGuideKind Kind, int VarietyID, int ItemID);
void SetGuideValue(TGuideKind Kind, int VarietyID, int ItemID, int GrowthID, bool High, const QVariant &Value);
// Every guide row of the source variety into the target variety: same item and stage updated, others added.
void CopyGuides(TGuideKind Kind, int SourceVarietyID, int TargetVarietyID);
// The crop's varieties that have rows in the kind's guide table (variety, ID), by the chooser's query.
QList<TGuideItem> GuideSourceVarieties(TGuideKind Kind, int CropID);
// Shows the chooser; the chosen variety, or -1 (also after the note that no variety has guides).
int SelectGuideSourceVariety(const QString &Kind, int CropID);

// Driver: the crop setup's variety row (CropId, VarietyId).
void ShowCropMIGSGuide(TDataSet *Driver);
// Driver: the test items (LongName, ID, CropId, VarietyId); Kind "LEAF" or "SAP".
void ShowCropLTGSGuide(TDataSet *Driver, const QString &Kind);

} // namespace CropGuides

// The guide screen of both kinds.
class TfrmCropGuide : public T_KeyForm {
    Q_OBJECT
public:
    TfrmCropGuide(CropGuides::TGuideKind Kind, int CropID, int VarietyID, const QList<CropGuides::TGuideItem> &Items,
                  QWidget *Parent = nullptr);

    QComboBox *cbxItems() const { return FItems; }
    QTableWidget *grdData() const { return FGrid; }
    QPushButton *Button1() const { return FCopy; }

    // Shows the item's rows (test items: its missing rows made first).
    void SelectItem(int Index);
    void CopyAllClick();

private:
    void LoadRows();

    CropGuides::TGuideKind FKind;
    int FCropID;
    int FVarietyID;
    QList<CropGuides::TGuideItem> FItemList;
    int FItemID = 0;
    bool FLoading = false;
    QComboBox *FItems;
    QTableWidget *FGrid;
    QPushButton *FCopy;
};

class TCopyGuidesForm : public QDialog {
    Q_OBJECT
public:
    explicit TCopyGuidesForm(const QList<CropGuides::TGuideItem> &Varieties, QWidget *Parent = nullptr);
    QListWidget *VarList() const { return FList; }
    QPushButton *btnOk() const { return FOk; }
    // The selected variety's ID, or -1.
    int Chosen() const;

private:
    QList<CropGuides::TGuideItem> FVarieties;
    QListWidget *FList;
    QPushButton *FOk;
};
