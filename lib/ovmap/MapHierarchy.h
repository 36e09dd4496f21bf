#pragma once
// The "Map Hierarchy" window: what the map library holds in memory, as three read-only trees: every live map
// view with its maps and visible layers, every loaded map with its groups, layers, objects and points, and the
// report objects of every view. It recomputes bounds, deletes one object and saves the map tree as text.

#include <QDialog>

class QCheckBox;
class QFileDialog;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TMapObject;
struct TMapRect;

class TMapHierarchyForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapHierarchyForm(QWidget *Parent = nullptr);
    ~TMapHierarchyForm() override;

    QCheckBox *cbShowAllLayers, *cbShowAllObjects, *cbBoundingRects;
    QPushButton *btUpdateBounds, *btRefresh, *btClose;
    QTreeWidget *ViewTree, *ReportTree, *MapTree;
    QSplitter *LeftSplitter, *MainSplitter;
    QMenu *MapTreeMenu;
    QAction *miCancel, *miFullExpand, *miFullCollapse, *miDeleteObject, *miSaveToFile;
    QFileDialog *SaveDialog;

    void UpdateHeirarchy();
    void UpdateBoundsClick();
    // Raises "Select an "Object" first..." for a line that carries no object.
    void DeleteObjectClick();
    void SaveToFileClick();
    // The map tree as text, one line per node, indented by its depth with tabs.
    QString MapTreeText() const;
    // That text written whole (UTF-8) in place of any earlier file.
    void SaveMapTreeToFile(const QString &FileName) const;
    // The bounds text ("   (BOUNDS INVALID)" for a cleared rectangle).
    static QString BoundsText(const TMapRect &Rect);
    // The window, made on first use and kept.
    static TMapHierarchyForm *Instance();

private:
    QString Bounds(const TMapRect &Rect) const;
    void AddObject(QTreeWidgetItem *Parent, TMapObject *Object);
};

namespace MapHierarchy {

// Makes the window when there is none, rebuilds the trees and shows it.
void MapShowHeirarchy();

} // namespace MapHierarchy
