#pragma once
// A tree with a multi-selection of its own (SelectedItems, apart from the view's own selection), in which
// selecting a node can select its children and its parents, drawn in selection colours of its own.

#include "lib/ovutil/ovColors.h"

#include <QList>
#include <QTreeWidget>

#include <functional>

enum TovTreeViewSelectItemOption { sioSelectParents = 1, sioSelectChildren = 2 };
using TovTreeViewSelectItemOptions = int;

enum THitTest { htNowhere = 1, htOnItem = 2, htOnButton = 4, htOnIndent = 8 };
using THitTests = int;

class TovTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TovTreeView(QWidget *parent = nullptr);

    TColor SelectedItemColour() const { return FSelectedItemColour; }
    void SetSelectedItemColour(TColor c);
    TColor SelectedItemFontColour() const { return FSelectedItemFontColour; }
    void SetSelectedItemFontColour(TColor c);
    TColor HighlightedItemColour() const { return FHighlightedItemColour; }
    void SetHighlightedItemColour(TColor c);
    TColor HighlightedItemFontColour() const { return FHighlightedItemFontColour; }
    void SetHighlightedItemFontColour(TColor c);
    TovTreeViewSelectItemOptions SelectItemOptions = sioSelectParents | sioSelectChildren;
    // The platform's own multi-selection switch: without it a new selection replaces the list.
    bool MultiSelect = false;

    const QList<QTreeWidgetItem *> &SelectedItems() const { return FSelectedItems; }
    THitTests MouseLastHitTests() const { return FMouseLastHitTests; }
    std::function<void(QObject *sender)> OnClick;

    bool NodeIsSelected(QTreeWidgetItem *node) const { return FSelectedItems.contains(node); }
    void SelectNode(QTreeWidgetItem *node, bool select);
    void SelectNodes(const QList<QTreeWidgetItem *> &list, bool select);
    void SelectAllNodes();
    void UnSelectAllNodes();
    void InvertSelectedNodes();
    void ExpandAllNodes();
    void CollapseAllNodes();
    // Every node without children, in tree order.
    QList<QTreeWidgetItem *> GetLowestNodeList() const;
    int GetLowestNodeSelectedCount() const;
    QList<QTreeWidgetItem *> AllNodes() const;

    // The colours a node is drawn in: brush and text.
    bool NodeColours(QTreeWidgetItem *node, bool platformSelected, QColor &brush, QColor &text) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class TDelegate;
    TColor FSelectedItemColour = clHighlight;
    TColor FSelectedItemFontColour = clHighlightText;
    TColor FHighlightedItemColour = clBtnFace;
    TColor FHighlightedItemFontColour = clBtnText;
    QList<QTreeWidgetItem *> FSelectedItems;
    THitTests FMouseLastHitTests = 0;

    void SetMember(QTreeWidgetItem *node, bool member);
    void ShowFirst();
    void Guarded(const std::function<void()> &step);
};
