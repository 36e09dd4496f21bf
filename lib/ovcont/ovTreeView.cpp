/*
 * Keeps a list of selected nodes apart from the view's own selection and paints both through a
 * delegate. Mouse and Space input toggle a node through SelectNode, which carries the change down
 * to the descendants and up to the ancestors as SelectItemOptions says. The bulk operations
 * replace the list directly, without those options or MultiSelect, and then move to the first
 * node.
 */
#include "lib/ovcont/ovTreeView.h"

#include "lib/ovglob/AppHooks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

class TovTreeView::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TovTreeView *tree) : QStyledItemDelegate(tree), FTree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        QColor brush, text;
        const bool platform = option->state & QStyle::State_Selected;
        if (FTree->NodeColours(FTree->itemFromIndex(index), platform, brush, text)) {
            // Without the selected state the style leaves out its own highlight, so the brush and
            // text colour set here show.
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = brush;
            option->palette.setColor(QPalette::Text, text);
        }
    }

private:
    TovTreeView *FTree;
};

TovTreeView::TovTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setItemDelegate(new TDelegate(this));
}

void TovTreeView::Guarded(const std::function<void()> &step)
{
    AppHooks::Guarded(step);
}

void TovTreeView::SetSelectedItemColour(TColor c)
{
    FSelectedItemColour = c;
    viewport()->update();
}

void TovTreeView::SetSelectedItemFontColour(TColor c)
{
    FSelectedItemFontColour = c;
    viewport()->update();
}

void TovTreeView::SetHighlightedItemColour(TColor c)
{
    FHighlightedItemColour = c;
    viewport()->update();
}

void TovTreeView::SetHighlightedItemFontColour(TColor c)
{
    FHighlightedItemFontColour = c;
    viewport()->update();
}

// Membership in the list outranks the highlight: a node that is both selected and current gets the
// selected colours. False leaves the platform's drawing as it is.
bool TovTreeView::NodeColours(QTreeWidgetItem *node, bool platformSelected, QColor &brush, QColor &text) const
{
    if (NodeIsSelected(node)) {
        brush = ovColors::ToQColor(FSelectedItemColour);
        text = ovColors::ToQColor(FSelectedItemFontColour);
        return true;
    }
    if (platformSelected || node == currentItem()) {
        brush = ovColors::ToQColor(FHighlightedItemColour);
        text = ovColors::ToQColor(FHighlightedItemFontColour);
        return true;
    }
    return false;
}

QList<QTreeWidgetItem *> TovTreeView::AllNodes() const
{
    QList<QTreeWidgetItem *> all;
    for (QTreeWidgetItemIterator it(const_cast<TovTreeView *>(this)); *it; ++it)
        all << *it;
    return all;
}

void TovTreeView::SetMember(QTreeWidgetItem *node, bool member)
{
    const bool has = FSelectedItems.contains(node);
    if (member && !has)
        FSelectedItems << node;
    else if (!member && has)
        FSelectedItems.removeAll(node);
}

// Ancestors are settled from the bottom up, so each level sees the result of the one below. With
// both options on, deselecting one of two selected siblings keeps their parent selected;
// deselecting the second as well removes it.
void TovTreeView::SelectNode(QTreeWidgetItem *node, bool select)
{
    if (!node)
        return;
    if (!MultiSelect)
        FSelectedItems.clear();
    SetMember(node, select);
    // False when deselecting or when the option is off, so the descendants then leave the list
    // even if they had been selected singly.
    const bool children = select && (SelectItemOptions & sioSelectChildren);
    std::function<void(QTreeWidgetItem *)> down = [&](QTreeWidgetItem *n) {
        for (int i = 0; i < n->childCount(); ++i) {
            SetMember(n->child(i), children);
            down(n->child(i));
        }
    };
    down(node);
    const bool parents = SelectItemOptions & sioSelectParents;
    // Once true, the value carries on to the higher ancestors. Without sioSelectParents it stays
    // false, and the ancestors are taken out of the list.
    bool value = select && parents;
    for (QTreeWidgetItem *a = node->parent(); a; a = a->parent()) {
        for (int i = 0; i < a->childCount(); ++i)
            if (NodeIsSelected(a->child(i))) {
                value = parents;
                break;
            }
        SetMember(a, value);
    }
    if (select)
        setCurrentItem(node);
    else if (!MultiSelect)
        setCurrentItem(nullptr);
    viewport()->update();
}

// Nodes already in the wanted state are passed over, which includes those that an earlier
// SelectNode changed along the way. Without MultiSelect each newly selected node replaces the ones
// before it.
void TovTreeView::SelectNodes(const QList<QTreeWidgetItem *> &list, bool select)
{
    for (QTreeWidgetItem *n : list) {
        if (!n)
            continue;
        if (select && !NodeIsSelected(n)) {
            SelectNode(n, true);
            setCurrentItem(n);
        } else if (!select && NodeIsSelected(n)) {
            SelectNode(n, false);
            if (!MultiSelect)
                setCurrentItem(nullptr);
        }
    }
}

// Needs at least one top-level node; the callers return early on an empty tree.
void TovTreeView::ShowFirst()
{
    QTreeWidgetItem *first = topLevelItem(0);
    setCurrentItem(first);
    scrollToItem(first, QAbstractItemView::PositionAtTop);
    viewport()->update();
}

void TovTreeView::SelectAllNodes()
{
    if (topLevelItemCount() == 0)
        return;
    FSelectedItems = AllNodes();
    ShowFirst();
}

void TovTreeView::UnSelectAllNodes()
{
    if (topLevelItemCount() == 0)
        return;
    FSelectedItems.clear();
    ShowFirst();
}

void TovTreeView::InvertSelectedNodes()
{
    if (topLevelItemCount() == 0)
        return;
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> inverted;
    for (QTreeWidgetItem *n : AllNodes())
        if (!NodeIsSelected(n))
            inverted << n;
    // Replaced after the loop, because NodeIsSelected reads the old list while the new one is
    // built.
    FSelectedItems = inverted;
    setUpdatesEnabled(true);
    ShowFirst();
}

void TovTreeView::ExpandAllNodes()
{
    if (topLevelItemCount() == 0)
        return;
    expandAll();
    ShowFirst();
}

void TovTreeView::CollapseAllNodes()
{
    if (topLevelItemCount() == 0)
        return;
    collapseAll();
    ShowFirst();
}

QList<QTreeWidgetItem *> TovTreeView::GetLowestNodeList() const
{
    QList<QTreeWidgetItem *> lowest;
    for (QTreeWidgetItem *n : AllNodes())
        if (n->childCount() == 0)
            lowest << n;
    return lowest;
}

// Counts selected nodes without children, so parents that are in the list through sioSelectParents
// don't add to the number.
int TovTreeView::GetLowestNodeSelectedCount() const
{
    int count = 0;
    for (QTreeWidgetItem *n : FSelectedItems)
        if (n->childCount() == 0)
            ++count;
    return count;
}

void TovTreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && currentItem()) {
        Guarded([this] {
            SelectNode(currentItem(), !NodeIsSelected(currentItem()));
            // Space counts as a click on the item, so an OnClick handler that reads
            // MouseLastHitTests sees a hit rather than the last mouse position.
            FMouseLastHitTests = htOnItem;
            if (OnClick)
                OnClick(this);
        });
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// The zones run leftwards from the item's content. With an indentation of 20 and content starting
// at 40, x = 45 is on the item, 25 on the button and 10 on the indent.
void TovTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *node = itemAt(pos);
    if (!node)
        FMouseLastHitTests = htNowhere;
    else if (pos.x() >= visualItemRect(node).left())
        FMouseLastHitTests = htOnItem;
    else if (pos.x() >= visualItemRect(node).left() - indentation())
        FMouseLastHitTests = htOnButton;
    else
        FMouseLastHitTests = htOnIndent;
    // The hit is worked out before this call, which can expand or collapse nodes. The toggle comes
    // after it, because the view makes the pressed node current and SelectNode may have to clear
    // that again.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && node && (FMouseLastHitTests & htOnItem))
        Guarded([&] { SelectNode(node, !NodeIsSelected(node)); });
}
