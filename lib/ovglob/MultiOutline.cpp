/*
 * Keeps a tree of text items, flattens it into rows and shows it as a scrolling control.
 * TOutlineNode owns its children and holds the tree walks, TOutlineStrings presents the same tree
 * as a tab-indented list, TCustomMultiOutline edits, loads and saves it, and TMultiOutline paints
 * it and handles keys and mouse. Indexes and the row list are caches: edits mark them stale and
 * the next query rebuilds them. FSelected and FCurItem are plain pointers into the tree, so they
 * must be moved off a branch before it is freed.
 */
#include "lib/ovglob/MultiOutline.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/Glyphs.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QIODevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <cmath>

namespace MultiOutline {
const QString SOutlineIndexError = QStringLiteral("Outline index not found");
const QString SOutlineExpandError = QStringLiteral("Parent must be expanded");
const QString SInvalidCurrentItem = QStringLiteral("Invalid value for current item");
const QString SOutlineError = QStringLiteral("Invalid outline index");
const QString SOutlineBadLevel = QStringLiteral("Incorrect level assignment");
const QString SOutlineSelection = QStringLiteral("Invalid selection");
const QString SOutlineFileLoad = QStringLiteral("File load error");
const QString SOutlineLongLine = QStringLiteral("Line too long");
const QString SOutlineMaxLevels = QStringLiteral("Maximum outline depth exceeded");
const QString SMaskErr = QStringLiteral("Invalid input value");
const QString SMaskEditErr = QStringLiteral("Invalid input value.  Use escape key to abandon changes");
}  // namespace MultiOutline

using namespace MultiOutline;

namespace {
// Deeper items than this cannot be attached below an item.
constexpr int MaxLevel = 255;

// Internal "not found" signal of index searches, turned into "Outline index not found" by the callers.
struct OutlineError {};
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TOutlineNode

TOutlineNode::TOutlineNode(TCustomMultiOutline *outline) : FOutline(outline) {}

TOutlineNode::~TOutlineNode() = default;

// Searches the parent's list each time, so the position is right after any insert or removal. The
// root has no parent and gives -1.
int TOutlineNode::IndexInParent() const
{
    if (!FParent)
        return -1;
    const auto &list = FParent->FChildren;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return int(i);
    return -1;
}

// Any structural edit makes the numbers stale, and the first read afterwards renumbers the whole
// tree. An index kept across an edit may therefore name another item.
int TOutlineNode::Index() const
{
    if (FOutline->FIndexStale)
        FOutline->Renumber();
    return FIndex;
}

// Counts the steps up to the root: the root is level 0, top items are level 1.
int TOutlineNode::Level() const
{
    int level = 0;
    for (const TOutlineNode *p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

void TOutlineNode::SetLevel(int level)
{
    FOutline->SetLevel(this, Level(), level);
}

void TOutlineNode::ChangeLevelBy(int delta)
{
    SetLevel(Level() + delta);
}

// In index order the last descendant closes the branch, so following the last children finds it; a
// leaf gives its own index.
int TOutlineNode::GetLastIndex() const
{
    const TOutlineNode *n = this;
    while (!n->FChildren.empty())
        n = n->FChildren.back().get();
    return n->Index();
}

void TOutlineNode::SetText(const QString &text)
{
    Text = text;
    if (IsVisible())
        FOutline->RepaintNode(this);
    FOutline->UpdateExtent();
}

// This is the tick of one item, not the outline's own FSelected, which points at the selected
// item. The parent is repainted too, because in hsSilver mode its background depends on the ticks
// of its children.
void TOutlineNode::SetSelect(bool value)
{
    if (FSelected == value)
        return;
    FSelected = value;
    FOutline->RepaintNode(this);
    if (FParent)
        FOutline->RepaintNode(FParent);
}

// The walk goes upwards, so each text is prepended to get the top item first. The root's text is
// not part of the path.
QString TOutlineNode::GetFullPath() const
{
    if (!FParent)
        return QString();
    QStringList parts;
    for (const TOutlineNode *n = this; n->FParent; n = n->FParent)
        parts.prepend(n->Text);
    return parts.join(FOutline->ItemSeparator);
}

// Climbs until the parent is the root, so a top item returns its own index.
int TOutlineNode::GetTopItem() const
{
    if (!FParent)
        return 0;
    const TOutlineNode *n = this;
    while (n->FParent->FParent)
        n = n->FParent;
    return n->Index();
}

int TOutlineNode::GetFirstChild() const
{
    return FChildren.empty() ? -1 : FChildren.front()->Index();
}

int TOutlineNode::GetLastChild() const
{
    return FChildren.empty() ? -1 : FChildren.back()->Index();
}

// Takes the index of a child, not its position in the list. The result -1 stands both for the last
// child and for an index that is no direct child.
int TOutlineNode::GetNextChild(int index) const
{
    for (size_t i = 0; i < FChildren.size(); ++i)
        if (FChildren[i]->Index() == index)
            return i + 1 < FChildren.size() ? FChildren[i + 1]->Index() : -1;
    return -1;
}

int TOutlineNode::GetPrevChild(int index) const
{
    for (size_t i = 0; i < FChildren.size(); ++i)
        if (FChildren[i]->Index() == index)
            return i > 0 ? FChildren[i - 1]->Index() : -1;
    return -1;
}

bool TOutlineNode::ChildrenSelected() const
{
    for (const auto &c : FChildren)
        if (c->FSelected)
            return true;
    return false;
}

// An item counts as its own parent here. MoveNode needs that to refuse a move onto itself or into
// its own branch, and RemoveNode to notice a selection on the removed item.
bool TOutlineNode::HasAsParent(const TOutlineNode *node) const
{
    for (const TOutlineNode *n = this; n; n = n->FParent)
        if (n == node)
            return true;
    return false;
}

bool TOutlineNode::HasVisibleParent() const
{
    return FParent && FParent->FExpanded;
}

// The walk goes on to the root and keeps the last closed ancestor it meets, which is the topmost
// one and so the one that has a row. For C in B in A with A and B closed, the result is first B,
// then A. An item with all ancestors open returns itself.
TOutlineNode *TOutlineNode::GetVisibleParent()
{
    TOutlineNode *result = this;
    for (TOutlineNode *n = this; n->FParent; n = n->FParent)
        if (!n->FParent->FExpanded)
            result = n->FParent;
    return result;
}

// Visible means that every ancestor is open, wherever the view is scrolled. The root is never
// visible, as it has no row.
bool TOutlineNode::IsVisible() const
{
    for (const TOutlineNode *p = FParent; p; p = p->FParent)
        if (!p->FExpanded)
            return false;
    return FParent != nullptr;
}

// Opening demands that all ancestors are open already, and closing closes the whole branch, so no
// open item is left under a closed one. Asking for the present state does nothing and raises no
// event.
void TOutlineNode::SetExpandedState(bool value)
{
    if (FExpanded == value)
        return;
    if (value) {
        for (const TOutlineNode *p = FParent; p; p = p->FParent)
            if (!p->FExpanded)
                FOutline->Error(SOutlineExpandError);
        FExpanded = true;
        // The row list is marked stale before the event, since a handler may ask for rows.
        FOutline->VisibilityChanged();
        FOutline->Expanded(Index());
    } else {
        // The branch below closes without events of its own, so opening this item again shows just
        // its direct children.
        for (auto &c : FChildren)
            c->CloseNode();
        FExpanded = false;
        FOutline->VisibilityChanged();
        // Rows have gone, and the current row may now lie past the end or in the closed branch;
        // outside an update ResizeGrid pulls it back before the handler runs.
        FOutline->ResizeGrid();
        FOutline->Collapsed(Index());
    }
    FOutline->UpdateExtent();
    FOutline->RepaintAll();
}

// Opens this item before its children, because opening an item under a closed parent is an error.
// Items without children are left alone.
void TOutlineNode::FullExpand()
{
    if (HasChildren()) {
        Expand();
        for (auto &c : FChildren)
            if (c->HasChildren())
                c->FullExpand();
    }
}

// Closes a branch silently: no events and no refresh of grid or extent, which the caller has to
// do. Only the row list is marked stale.
void TOutlineNode::CloseNode()
{
    for (auto &c : FChildren)
        c->CloseNode();
    if (FExpanded) {
        FExpanded = false;
        FOutline->VisibilityChanged();
    }
}

void TOutlineNode::MoveTo(int destination, TAttachMode mode)
{
    FOutline->Move(destination, Index(), mode);
}

// Rows shown below this item, itself not counted. An open item with two children, one of them open
// with three leaves, gives (1 + 3) + (1 + 0) = 5.
int TOutlineNode::ExpandCount() const
{
    if (!FExpanded)
        return 0;
    int count = 0;
    for (const auto &c : FChildren)
        count += 1 + c->ExpandCount();
    return count;
}

// The same count with the item itself included, that is ExpandCount() + 1.
int TOutlineNode::GetExpandedNodeCount() const
{
    if (!FExpanded)
        return 1;
    int count = 1;
    for (const auto &c : FChildren)
        count += c->GetExpandedNodeCount();
    return count;
}

// Position 0 is this item, 1 the first row below it. A child takes 1 + ExpandCount() rows, so
// whole branches can be skipped. With children of 1 and 4 rows, position 3 becomes 2, then 1
// behind the first child, and ends at the first row below the second child.
TOutlineNode *TOutlineNode::GetVisibleNode(int position)
{
    if (position == 0)
        return this;
    if (FExpanded) {
        --position;
        for (auto &c : FChildren) {
            const int rows = 1 + c->ExpandCount();
            if (position < rows)
                return c->GetVisibleNode(position);
            position -= rows;
        }
    }
    FOutline->Error(SOutlineIndexError);
}

// Child indexes ascend, and a child's branch fills the numbers up to the next child, which allows
// a binary search on each level. With children at 1, 4 and 9, index 6 leads into the child at 4.
// Failure throws OutlineError, which the caller must catch.
TOutlineNode *TOutlineNode::GetNodeAtIndex(int index)
{
    TOutlineNode *n = this;
    for (;;) {
        if (n->Index() == index)
            return n;
        const auto &list = n->FChildren;
        // Last child whose index is not above the one wanted.
        size_t lo = 0, hi = list.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (list[mid]->Index() <= index)
                lo = mid + 1;
            else
                hi = mid;
        }
        // Either there are no children or all of them start above the index, so the number lies
        // outside the tree.
        if (lo == 0)
            throw OutlineError();
        n = list[lo - 1].get();
    }
}

// Searches in index order, so among duplicates the lowest index wins. The FParent test keeps the
// root from matching.
const TOutlineNode *TOutlineNode::FindData(const void *data) const
{
    if (FParent && Data == data)
        return this;
    for (const auto &c : FChildren)
        if (const TOutlineNode *n = c->FindData(data))
            return n;
    return nullptr;
}

// The argument must be in lower case already; GetTextItem converts it once for the whole search.
// The full text has to match, not a part of it.
const TOutlineNode *TOutlineNode::FindText(const QString &lower) const
{
    if (FParent && Text.toLower() == lower)
        return this;
    for (const auto &c : FChildren)
        if (const TOutlineNode *n = c->FindText(lower))
            return n;
    return nullptr;
}

// The result 0 means not found and is unambiguous, because the root is never matched.
int TOutlineNode::GetDataItem(const void *data) const
{
    const TOutlineNode *n = FindData(data);
    return n ? n->Index() : 0;
}

int TOutlineNode::GetTextItem(const QString &text) const
{
    const TOutlineNode *n = FindText(text.toLower());
    return n ? n->Index() : 0;
}

// Compares the number of rows shown below, not the children themselves, so two items with equal
// branches differ when just one of them is open.
bool TOutlineNode::IsEqual(const TOutlineNode *node) const
{
    return node && Text == node->Text && Data == node->Data && ExpandCount() == node->ExpandCount();
}

// ---------------------------------------------------------------------------------------------------------
// TOutlineStrings

QString TOutlineStrings::Get(int i) const
{
    // List positions start at 0 and item indexes at 1. A top item has level 1 and gets no tab.
    TOutlineNode *n = FOutline->Items(i + 1);
    return QString(n->Level() - 1, QLatin1Char('\t')) + n->Text;
}

int TOutlineStrings::Count() const
{
    return FOutline->ItemCount();
}

// Appends after the last item; each leading tab or space is one step of depth. A line at depth d
// normally belongs to a parent at level d. With the last item at level 3, depth 3 makes a child of
// it, and depth 1 climbs two parents to the item at level 1.
int TOutlineStrings::Add(const QString &s)
{
    int depth = 0;
    while (depth < s.size() && (s[depth] == QLatin1Char('\t') || s[depth] == QLatin1Char(' ')))
        ++depth;
    const QString text = s.mid(depth);
    const bool empty = FOutline->ItemCount() == 0;
    TOutlineNode *node = empty ? FOutline->RootNode() : FOutline->Items(FOutline->ItemCount());
    const int level = node->Level();
    // In an empty outline the root is the parent, and depths 0 and 1 both give a top item.
    if (level < depth || empty) {
        if (depth != level && depth != level + 1)
            FOutline->Error(SOutlineFileLoad);
    } else {
        for (int i = 0; i < level - depth; ++i)
            node = node->Parent();
    }
    return FOutline->AddChild(node->Index(), text) - 1;
}

void TOutlineStrings::Clear()
{
    FOutline->Clear();
}

void TOutlineStrings::Delete(int i)
{
    FOutline->Delete(i + 1);
}

void TOutlineStrings::Insert(int i, const QString &s)
{
    FOutline->Insert(i + 1, s);
}

void *TOutlineStrings::GetObject(int i) const
{
    return FOutline->Items(i + 1)->Data;
}

void TOutlineStrings::PutObject(int i, void *data)
{
    FOutline->Items(i + 1)->Data = data;
}

QStringList TOutlineStrings::ToStringList() const
{
    QStringList result;
    for (int i = 0; i < Count(); ++i)
        result << Get(i);
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// TCustomMultiOutline: items

TCustomMultiOutline::TCustomMultiOutline() : FRoot(std::make_unique<TOutlineNode>(this))
{
    // The root stands for the outline itself and is never shown. It has to be open, because
    // IsVisible checks it like any other ancestor. Pointing at the root is also how FCurItem and
    // FSelected say "none", so neither needs to be null.
    FRoot->FExpanded = true;
    FCurItem = FRoot.get();
    FSelected = FRoot.get();
}

TCustomMultiOutline::~TCustomMultiOutline() = default;

// Throws, so nothing after a call to it runs; the checks in this code rely on that and have no
// return of their own.
void TCustomMultiOutline::Error(const QString &message)
{
    throw EOutlineError(message);
}

// An item comes before its children, and these before its next sibling. With B and C under A,
// followed by D, the root gets 0, A 1, B 2, C 3 and D 4.
void TCustomMultiOutline::Renumber() const
{
    int next = 0;
    std::function<void(TOutlineNode *)> walk = [&](TOutlineNode *n) {
        n->FIndex = next++;
        for (auto &c : n->FChildren)
            walk(c.get());
    };
    FIndexStale = false;
    walk(FRoot.get());
}

// Adding, removing or moving items makes both caches stale. Opening or closing leaves the indexes
// valid, so that uses VisibilityChanged alone.
void TCustomMultiOutline::StructureChanged()
{
    FIndexStale = true;
    FVisibleStale = true;
}

void TCustomMultiOutline::VisibilityChanged()
{
    FVisibleStale = true;
}

// Lists the shown items in row order without the root. The vector behind the returned reference is
// refilled by the first call after a change, so do not hold the reference across edits.
const std::vector<TOutlineNode *> &TCustomMultiOutline::Visible() const
{
    if (FVisibleStale) {
        FVisible.clear();
        std::function<void(TOutlineNode *)> walk = [&](TOutlineNode *n) {
            for (auto &c : n->FChildren) {
                FVisible.push_back(c.get());
                if (c->FExpanded)
                    walk(c.get());
            }
        };
        walk(FRoot.get());
        FVisibleStale = false;
    }
    return FVisible;
}

int TCustomMultiOutline::RowCount() const
{
    return int(Visible().size());
}

TOutlineNode *TCustomMultiOutline::GetVisibleNode(int row)
{
    const auto &v = Visible();
    if (row < 0 || row >= int(v.size()))
        Error(SOutlineIndexError);
    return v[size_t(row)];
}

// Gives -1 for an item under a closed parent and for the root, which has no row.
int TCustomMultiOutline::RowOfNode(const TOutlineNode *node)
{
    const auto &v = Visible();
    const auto it = std::find(v.begin(), v.end(), node);
    return it == v.end() ? -1 : int(it - v.begin());
}

// The current item is tried first, which saves the search when several calls concern the same
// item. The internal OutlineError becomes an EOutlineError here.
TOutlineNode *TCustomMultiOutline::FindNode(int index)
{
    if (FCurItem->Index() == index)
        return FCurItem;
    try {
        return FRoot->GetNodeAtIndex(index);
    } catch (const OutlineError &) {
        Error(SOutlineIndexError);
    }
}

// Index 0, the root, is refused, so a caller that may mean the root has to handle 0 before
// calling.
TOutlineNode *TCustomMultiOutline::Items(int index)
{
    if (index == 0)
        Error(SOutlineError);
    if (index < 0)
        Error(SOutlineIndexError);
    return FindNode(index);
}

// Numbering starts with the root at 0 and has no gaps, so the highest index equals the count; an
// empty outline gives 0.
int TCustomMultiOutline::ItemCount() const
{
    return FRoot->GetLastIndex();
}

// Takes ownership of the node. A position of -1 or past the end appends. Grid and extent are left
// to the caller, which lets the loader attach many items and refresh once.
void TCustomMultiOutline::Attach(TOutlineNode *parent, std::unique_ptr<TOutlineNode> node, int position)
{
    node->FParent = parent;
    auto &list = parent->FChildren;
    if (position < 0 || position > int(list.size()))
        position = int(list.size());
    list.insert(list.begin() + position, std::move(node));
    StructureChanged();
}

// Hands ownership of the whole branch to the caller; dropping the result frees it with all its
// children. The node must have a parent, so the root cannot be passed.
std::unique_ptr<TOutlineNode> TCustomMultiOutline::Detach(TOutlineNode *node)
{
    TOutlineNode *parent = node->FParent;
    auto &list = parent->FChildren;
    const auto pos = list.begin() + node->IndexInParent();
    std::unique_ptr<TOutlineNode> owned = std::move(*pos);
    list.erase(pos);
    owned->FParent = nullptr;
    // A parent without children shows no expansion; the root always stays open.
    if (list.empty() && parent != FRoot.get())
        parent->FExpanded = false;
    StructureChanged();
    return owned;
}

// Common path behind AddObject, AddChildObject and InsertObject. An error is not passed on but
// given to AppHooks, and the caller gets 0, an index no new item can have.
int TCustomMultiOutline::AttachNode(int index, const QString &text, void *data, TAttachMode mode)
{
    auto node = std::make_unique<TOutlineNode>(this);
    node->Text = text;
    node->Data = data;
    // The owner is empty once the node has moved into the tree, so the plain pointer is kept for
    // the undo and for the returned index.
    TOutlineNode *raw = node.get();
    try {
        TOutlineNode *at = FindNode(index);
        switch (mode) {
        case oaAdd:
            if (!at->FParent)
                Error(SOutlineError);
            Attach(at->FParent, std::move(node), -1);
            break;
        case oaAddChild:
            if (at->Level() > MaxLevel)
                Error(SOutlineMaxLevels);
            Attach(at, std::move(node), -1);
            break;
        // The new item takes the place of the item at the index, which moves back by one. The root
        // has no siblings, so there the new item is appended as a top item.
        case oaInsert:
            if (!at->FParent)
                Attach(at, std::move(node), -1);
            else
                Attach(at->FParent, std::move(node), at->IndexInParent());
            break;
        }
        // The item at the given index becomes current, not the new one, so adding child after
        // child to one parent finds it without a search.
        FCurItem = at;
    } catch (...) {
        // The node was never attached, or is taken out again; the application's handler reports it.
        if (raw->FParent)
            Detach(raw);
        AppHooks::HandleException(std::current_exception());
        return 0;
    }
    UpdateExtent();
    ResizeGrid();
    return raw->Index();
}

// The root has no siblings, so index 0 adds a top item instead.
int TCustomMultiOutline::AddObject(int index, const QString &text, void *data)
{
    if (index < 0)
        Error(SOutlineError);
    return AttachNode(index, text, data, index == 0 ? oaAddChild : oaAdd);
}

int TCustomMultiOutline::AddChildObject(int index, const QString &text, void *data)
{
    if (index < 0)
        Error(SOutlineError);
    return AttachNode(index, text, data, oaAddChild);
}

int TCustomMultiOutline::InsertObject(int index, const QString &text, void *data)
{
    if (index < 0)
        Error(SOutlineError);
    return AttachNode(index, text, data, index == 0 ? oaAddChild : oaInsert);
}

// The selection and the current item must leave the branch before it is freed, and both fall back
// to the root. Afterwards the selection is taken again from the row, and the current item from its
// old index.
void TCustomMultiOutline::RemoveNode(TOutlineNode *node)
{
    // Read before the removal changes the numbers. If item 5 is current and goes, the item that
    // moves up to 5 becomes current, or the root if there is none.
    const int curIndex = FCurItem->Index();
    const bool selectionReset = FSelected->HasAsParent(node);
    if (selectionReset)
        FSelected = FRoot.get();
    TOutlineNode *parent = node->FParent;
    const bool wasLast = parent->FChildren.back().get() == node;
    if (FCurItem->HasAsParent(node))
        FCurItem = FRoot.get();
    Detach(node);  // frees the subtree when the returned owner goes
    // With no children left the row moves to the parent, and after the loss of the last child to
    // the new last one. The root has no row and gives -1, so row 0 is used. Removing any other
    // child leaves the row number alone.
    if (parent->FChildren.empty()) {
        const int row = RowOfNode(parent);
        SetRow(row < 0 ? 0 : row);
    } else if (wasLast) {
        const int row = RowOfNode(parent->FChildren.back().get());
        if (row >= 0)
            SetRow(row);
    }
    try {
        FCurItem = FRoot->GetNodeAtIndex(curIndex);
    } catch (const OutlineError &) {
        FCurItem = FRoot.get();
    }
    // Called for its side effect: with the root as selection it takes the item on the current row.
    if (selectionReset)
        SelectedItem();
    ResizeGrid();
}

void TCustomMultiOutline::Delete(int index)
{
    if (index < 1)
        Error(SOutlineError);
    RemoveNode(FindNode(index));
    UpdateExtent();
}

// Relinks the branch without copying, so pointers to its items stay valid while their indexes
// change. A move onto itself or into its own branch is silently ignored, since it would cut the
// branch off from the tree.
void TCustomMultiOutline::MoveNode(TOutlineNode *destination, TOutlineNode *source, TAttachMode mode)
{
    if (destination->HasAsParent(source))
        return;
    if (destination->Level() > MaxLevel)
        Error(SOutlineMaxLevels);
    // With oaAddChild the source goes below the destination; in the other modes the two become
    // siblings, which the root cannot have.
    TOutlineNode *target = mode == oaAddChild ? destination : destination->FParent;
    if (!target)
        Error(SOutlineError);
    // The checks that raise errors stand before this line: from here to Attach only this local
    // owner holds the branch, and an exception would free it.
    auto owned = Detach(source);
    // The detach has already shifted a later sibling's position, so the insert point is read afterwards.
    const int position = mode == oaInsert ? destination->IndexInParent() : -1;
    Attach(target, std::move(owned), position);
    if (!destination->FExpanded)
        source->CloseNode();
    ResizeGrid();
    UpdateExtent();
    RepaintAll();
}

// Destination 0 means the root and works with oaAddChild alone; the source cannot be the root.
// Both indexes are resolved before anything changes, because the move renumbers the items.
void TCustomMultiOutline::Move(int destination, int source, TAttachMode mode)
{
    if (destination == source)
        return;
    if (destination < 1 && mode != oaAddChild)
        Error(SOutlineError);
    TOutlineNode *dest = destination == 0 ? FRoot.get() : FindNode(destination);
    TOutlineNode *src = Items(source);
    MoveNode(dest, src, mode);
}

// Going up, the item lands directly behind its ancestor at the new level: from level 4 to 2 it
// climbs two steps and goes in before that ancestor's next sibling, or at the end if there is
// none. Going down, each step makes it the last child of its previous sibling, so a first child
// cannot go deeper. Equal levels change nothing, and the item's own children move with it.
void TCustomMultiOutline::SetLevel(TOutlineNode *node, int oldLevel, int newLevel)
{
    if (newLevel <= 0)
        Error(SOutlineBadLevel);
    if (newLevel < oldLevel) {
        TOutlineNode *ancestor = node;
        for (int i = 0; i < oldLevel - newLevel; ++i)
            ancestor = ancestor->FParent;
        TOutlineNode *grand = ancestor->FParent;
        const int pos = ancestor->IndexInParent();
        if (pos + 1 < grand->ChildCount())
            MoveNode(grand->GetNode(pos + 1), node, oaInsert);
        else
            MoveNode(grand, node, oaAddChild);
    } else {
        for (int i = 0; i < newLevel - oldLevel; ++i) {
            // Read again in each round, because the previous step gave the item a new parent.
            const int pos = node->IndexInParent();
            if (pos <= 0)
                Error(SOutlineBadLevel);
            MoveNode(node->FParent->GetNode(pos - 1), node, oaAddChild);
        }
    }
}

// Replacing the root frees every item, so both pointers are set to the new root at once. The
// update count goes to 0 as well, so the refreshes below do run, and a caller inside an update
// must count up again.
void TCustomMultiOutline::Clear()
{
    FRoot = std::make_unique<TOutlineNode>(this);
    FRoot->FExpanded = true;
    FCurItem = FRoot.get();
    FSelected = FRoot.get();
    FUpdateCount = 0;
    FRow = 0;
    StructureChanged();
    ResizeGrid();
    UpdateExtent();
    RepaintAll();
}

void TCustomMultiOutline::SetCurItem(int index)
{
    if (index < 0)
        Error(SInvalidCurrentItem);
    FCurItem = index == 0 ? FRoot.get() : FindNode(index);
}

// Calls nest. Until the last EndUpdate, grid and extent refreshes and SetSelectedItem return at
// once, so many edits cost one refresh.
void TCustomMultiOutline::BeginUpdate()
{
    ++FUpdateCount;
}

// Only the outermost call refreshes, and a surplus call has no effect, because the count does not
// go below 0.
void TCustomMultiOutline::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0) {
        Renumber();
        ResizeGrid();
        UpdateExtent();
    }
}

void TCustomMultiOutline::FullExpand()
{
    FRoot->FullExpand();
}

// Closing the top items is enough, since each closes its whole branch. The root itself must stay
// open.
void TCustomMultiOutline::FullCollapse()
{
    for (auto &c : FRoot->FChildren)
        c->Collapse();
}

// Replaces all items. Each line goes through the same depth rules as a single Add, so a bad
// indentation ends the call with an error while the lines before it stay.
void TCustomMultiOutline::SetStrings(const QStringList &lines)
{
    BeginUpdate();
    try {
        Clear();
        ++FUpdateCount;  // Clear ends any update
        for (const QString &s : lines)
            FStrings.Add(s);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---------------------------------------------------------------------------------------------------------
// Text format

void TCustomMultiOutline::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        Error(SOutlineFileLoad);
    LoadFromStream(f);
}

// The old items are dropped before reading starts. Each line becomes one item, placed by its depth
// relative to the line before it, and an empty line becomes an item without text.
void TCustomMultiOutline::LoadFromStream(QIODevice &stream)
{
    Clear();
    QByteArray data = stream.readAll();
    // The text ends at the first byte 26; that byte and everything after it are dropped.
    const int endMark = data.indexOf(char(26));
    if (endMark >= 0)
        data.truncate(endMark);
    BeginUpdate();
    try {
        TOutlineNode *previous = nullptr;
        int previousDepth = 0;
        int start = 0;
        while (start < data.size()) {
            // A line ends at CR, and an LF directly after it is skipped. An LF on its own does not
            // end a line.
            int end = data.indexOf('\r', start);
            const bool terminated = end >= 0;
            if (!terminated)
                end = data.size();
            // The reader works through a buffer of fixed size; a line with its CR must fit in it.
            if (end - start + (terminated ? 1 : 0) > LoadBufferSize)
                Error(SOutlineLongLine);
            const QByteArray line = data.mid(start, end - start);
            start = end + (terminated ? 1 : 0);
            if (terminated && start < data.size() && data[start] == '\n')
                ++start;
            // Tabs and spaces count alike, one level each.
            int depth = 0;
            while (depth < line.size() && (line[depth] == '\t' || line[depth] == ' '))
                ++depth;
            auto node = std::make_unique<TOutlineNode>(this);
            node->Text = Win1252::Decode(line.mid(depth));
            TOutlineNode *raw = node.get();
            TOutlineNode *parent = FRoot.get();
            // One step deeper makes the line a child of the previous one; a bigger step is an
            // error. Otherwise it climbs previousDepth - depth + 1 parents: equal depth climbs 1,
            // to the shared parent, and depth 1 after depth 3 climbs 3.
            if (previous && depth > previousDepth) {
                if (depth != previousDepth + 1)
                    Error(SOutlineFileLoad);
                parent = previous;
            } else if (previous) {
                parent = previous;
                // A first line at depth 1 is accepted as a top item. A later line at depth 0 would
                // then climb two steps, past the root, and is refused.
                for (int i = 0; i < previousDepth - depth + 1; ++i) {
                    parent = parent->FParent;
                    if (!parent)
                        Error(SOutlineFileLoad);
                }
            } else if (depth > 1) {
                Error(SOutlineFileLoad);
            }
            Attach(parent, std::move(node), -1);
            previous = raw;
            previousDepth = depth;
        }
    } catch (...) {
        --FUpdateCount;
        StructureChanged();
        throw;
    }
    // The count must be down before Loaded, whose grid and extent refreshes do nothing during an
    // update. EndUpdate would do the same refresh a second time.
    --FUpdateCount;
    StructureChanged();
    Loaded();
}

// The bytes are complete before the file is written, so a line that is too long raises its error
// before the old file is touched.
void TCustomMultiOutline::SaveToFile(const QString &fileName)
{
    TextFiles::WriteFileWhole(fileName, OutlineBytes());
}

void TCustomMultiOutline::SaveToStream(QIODevice &stream)
{
    stream.write(OutlineBytes());
}

// Writes one line per item in index order: a tab for each level below the top, the text in
// Windows-1252, then CR LF. The size check counts the tabs and the line end too.
QByteArray TCustomMultiOutline::OutlineBytes()
{
    QByteArray out;
    std::function<void(TOutlineNode *, int)> write = [&](TOutlineNode *n, int level) {
        for (auto &c : n->FChildren) {
            QByteArray line = QByteArray(level, '\t') + Win1252::Encode(c->Text) + "\r\n";
            // A line the loader would refuse is not written, so a saved outline always loads again.
            if (line.size() > LoadBufferSize)
                Error(SOutlineLongLine);
            out += line;
            write(c.get(), level + 1);
        }
    };
    write(FRoot.get(), 0);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Current item and ticks

void TCustomMultiOutline::ResizeGrid()
{
    // During an update the row may be out of range for a while; the outermost EndUpdate comes back
    // here.
    if (Updating())
        return;
    // Brings the row into the present range, 0 when there are no rows, and then lets it follow the
    // selected item if there is one.
    const int rows = RowCount();
    if (FRow >= rows)
        FRow = rows > 0 ? rows - 1 : 0;
    if (FSelected != FRoot.get())
        SetRowFromNode(FSelected);
}

void TCustomMultiOutline::Expanded(int index)
{
    if (OnExpand)
        OnExpand(index);
}

void TCustomMultiOutline::Collapsed(int index)
{
    if (OnCollapse && !KeepExpanded)
        OnCollapse(index);
}

// The selection is the root while ResizeGrid runs, so the row stays at 0; only then is the first
// item selected. OnChange is not raised.
void TCustomMultiOutline::Loaded()
{
    FRow = 0;
    FSelected = FRoot.get();
    ResizeGrid();
    if (ItemCount() > 0)
        FSelected = FRoot->GetNode(0);
    UpdateExtent();
    RepaintAll();
}

// Moves the row only and leaves the selection alone. The range is not checked here, so callers
// must pass an existing row.
void TCustomMultiOutline::SetRow(int row)
{
    if (row != FRow) {
        FRow = row;
        RowChanged();
    }
}

// A hidden item is represented by the row of its topmost closed ancestor. The root has no row and
// leaves the current one.
void TCustomMultiOutline::SetRowFromNode(TOutlineNode *node)
{
    const int row = RowOfNode(node->GetVisibleParent());
    if (row >= 0)
        SetRow(row);
}

void TCustomMultiOutline::MakeCurrentFromRow()
{
    if (ItemCount() > 0 && FRow < RowCount())
        FSelected = GetVisibleNode(FRow);
}

// More than a getter: without a selection it takes the item on the current row, and a selection
// inside a closed branch moves to the ancestor that is still shown. It returns 0 when there is
// nothing to select, as in an empty outline.
int TCustomMultiOutline::SelectedItem()
{
    if (FSelected == FRoot.get() && ItemCount() > 0)
        MakeCurrentFromRow();
    if (FSelected != FRoot.get() && !FSelected->IsVisible())
        FSelected = FSelected->GetVisibleParent();
    return FSelected->Index();
}

// Index 0 means the first item if there is one; a negative index, or 0 in an empty outline, is an
// error. For a hidden item the topmost closed ancestor is selected. OnChange fires on every call
// that gets this far, even if the item was selected before.
void TCustomMultiOutline::SetSelectedItem(int index)
{
    if (Updating())
        return;
    if (index == 0 && ItemCount() > 0)
        index = 1;
    if (index < 1)
        Error(SOutlineSelection);
    TOutlineNode *node = FindNode(index);
    if (!node->IsVisible())
        node = node->GetVisibleParent();
    FSelected = node;
    SetRowFromNode(node);
    if (OnChange)
        OnChange(node);
}

void TCustomMultiOutline::ResetSelectedItem()
{
    FSelected = FRoot.get();
}

// An item without children flips its own tick. On a parent the direct children change and its own
// tick stays: if any child is ticked all are cleared, otherwise all are ticked. So 1 of 3 becomes
// 0 of 3, and the next call gives 3 of 3.
void TCustomMultiOutline::ToggleNodeSelect()
{
    TOutlineNode *node = FSelected;
    if (node == FRoot.get() || !MultiSelect)
        return;
    if (!node->HasChildren()) {
        node->SetSelect(!node->Selected());
        if (OnSelect)
            OnSelect();
        RepaintAll();
        return;
    }
    const bool tick = !node->ChildrenSelected();
    BeginUpdate();
    try {
        for (auto &c : node->FChildren) {
            c->SetSelect(tick);
            // While OnSelect runs, FSelected names the child just changed. The parent is put back
            // on both ways out, also when a handler throws.
            FSelected = c.get();
            if (OnSelect)
                OnSelect();
        }
    } catch (...) {
        FSelected = node;
        EndUpdate();
        throw;
    }
    FSelected = node;
    EndUpdate();
    RepaintAll();
}

// Clears the flags directly, so the whole tree costs one repaint, and OnSelect is not raised.
void TCustomMultiOutline::ClearSelected()
{
    std::function<void(TOutlineNode *)> walk = [&](TOutlineNode *n) {
        for (auto &c : n->FChildren) {
            c->FSelected = false;
            walk(c.get());
        }
    };
    walk(FRoot.get());
    RepaintAll();
}

// ---------------------------------------------------------------------------------------------------------
// TMultiOutline: the control


namespace {
// Rounds to the nearest integer and works in double, so the product cannot overflow an int. 11 *
// 130 / 100 = 14.3 gives 14.
int MulDiv(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

// The order is that of the FPictures slots which DrawRow reads through obPlus and its fellows.
const char *const PictureNames[6] = {"MO_PLUS", "MO_MINUS", "MO_OPEN", "MO_CLOSED", "MO_LEAF", "MO_CHILDLEAF"};
}  // namespace

TMultiOutline::TMultiOutline(QWidget *parent) : QAbstractScrollArea(parent), FColor(QPalette().color(QPalette::Base))
{
    resize(121, 97);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 6; ++i)
        FPictures[size_t(i)] = Glyphs::Bitmap(QLatin1String(PictureNames[i]));
    SetRowHeight();
}

TMultiOutline::~TMultiOutline() = default;

// Outline errors are C++ exceptions, and Qt does not support exceptions leaving an event handler,
// so the key and mouse handlers do their work through this call.
void TMultiOutline::SafeCall(const std::function<void()> &step)
{
    AppHooks::Guarded(step);
}

// A font of 10 points at 96 dpi is 13 pixels high; 130 percent of that is 17, raised to the even
// 18 so that half a row is a whole number of pixels. With otOwnerDraw the item height is given and
// the font height follows from it: 24 gives 20.
void TMultiOutline::SetRowHeight()
{
    if (FStyle == otOwnerDraw) {
        FRowHeight = FItemHeight;
        FFontHeight = MulDiv(FItemHeight, 100, 120);
    } else {
        // pointSize() is -1 for a font set in pixels; 8 points are used then.
        FFontHeight = MulDiv(font().pointSize() > 0 ? font().pointSize() : 8, logicalDpiY(), 72);
        FRowHeight = MulDiv(FFontHeight, 130, 100);
        if (FRowHeight % 2)
            ++FRowHeight;
        FItemHeight = FRowHeight;
    }
    ResizeGrid();
    UpdateExtent();
    viewport()->update();
}

// Changes the row height alone. The next SetRowHeight, for example after a font change, computes
// it anew.
void TMultiOutline::SetDefaultRowHeight(int height)
{
    FRowHeight = height;
    ResizeGrid();
    viewport()->update();
}

// Has an effect with otOwnerDraw only; in the other styles SetRowHeight overwrites the value with
// the computed height.
void TMultiOutline::SetItemHeight(int height)
{
    FItemHeight = height;
    if (FStyle == otOwnerDraw)
        SetRowHeight();
}

void TMultiOutline::SetStyle(TOutlineType style)
{
    FStyle = style;
    SetRowHeight();
}

void TMultiOutline::SetOutlineStyle(TOutlineStyle style)
{
    FOutlineStyle = style;
    UpdateExtent();
    viewport()->update();
}

void TMultiOutline::SetOutlineOptions(TOutlineOptions options)
{
    FOptions = options;
    UpdateExtent();
    viewport()->update();
}

void TMultiOutline::SetColor(const QColor &color)
{
    FColor = color;
    viewport()->update();
}

bool TMultiOutline::FlatBorder() const
{
    return frameShape() == QFrame::NoFrame;
}

void TMultiOutline::SetFlatBorder(bool flat)
{
    setFrameShape(flat ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TMultiOutline::SetPicture(int i, const QImage &picture)
{
    // For an index outside the pictures at() throws, so the bit below is set for existing slots
    // only.
    FPictures.at(size_t(i)) = picture;
    FUserPictures |= 1 << i;
    viewport()->update();
}

void TMultiOutline::ResizeGrid()
{
    if (Updating())
        return;
    TCustomMultiOutline::ResizeGrid();
    // Counts whole rows only. A viewport of 100 with rows of 18 shows 5, so 20 items give the
    // scroll range 0 to 15, in rows, not pixels.
    const int visibleRows = FRowHeight > 0 ? viewport()->height() / FRowHeight : 0;
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - visibleRows));
    verticalScrollBar()->setPageStep(std::max(1, visibleRows));
    viewport()->update();
}

void TMultiOutline::RepaintNode(TOutlineNode *)
{
    viewport()->update();
}

void TMultiOutline::RepaintAll()
{
    viewport()->update();
}

void TMultiOutline::RowChanged()
{
    ScrollToRow();
    viewport()->update();
}

// Scrolls as little as possible. With 5 rows in view from row 3, a move to row 9 sets the bar to 9
// - 5 + 1 = 5, and rows 5 to 9 show.
void TMultiOutline::ScrollToRow()
{
    if (FRowHeight <= 0)
        return;
    const int visibleRows = std::max(1, viewport()->height() / FRowHeight);
    QScrollBar *bar = verticalScrollBar();
    if (Row() < bar->value())
        bar->setValue(Row());
    else if (Row() >= bar->value() + visibleRows)
        bar->setValue(Row() - visibleRows + 1);
}

// The base resets the row without calling RowChanged, so the view has to be scrolled back here.
void TMultiOutline::Loaded()
{
    TCustomMultiOutline::Loaded();
    verticalScrollBar()->setValue(0);
}

// Left edge of the text, counted in slots one row height wide. DrawRow counts the picture and box
// slots back from this edge, so a change here moves them too. osWin95Picture at level 2 with root
// lines and rows of 18 gives (2 + 1) * 18 = 54.
int TMultiOutline::TextIndent(TOutlineNode *node) const
{
    const int rh = FRowHeight;
    const int l = node->Level();
    const int t = (FOptions & ooDrawTreeRoot) ? 1 : 0;
    switch (FOutlineStyle) {
    case osText:
        return (l - 1) * rh;
    case osPlusMinusText:
    case osPictureText:
        return l * rh;
    case osPlusMinusPictureText:
        return (l + 1) * rh;
    case osTreeText:
    case osWin95:
        return (l - 1 + t) * rh;
    case osTreePictureText:
    case osWin95Picture:
        return (l + t) * rh;
    }
    return 0;
}

// Width one row asks of the scroll range: indent, text and one pixel. osWin95Picture at level 2
// with root lines, rows of 18 and a font height of 13 has the indent 36 - 2 + 18 + 17 = 69.
int TMultiOutline::GetNodeDisplayWidth(TOutlineNode *node) const
{
    const int rh = FRowHeight;
    const int l = node->Level();
    const bool root = FOptions & ooDrawTreeRoot;
    const int half = (rh - FFontHeight) / 2;
    int indent = 0;
    switch (FOutlineStyle) {
    case osText:
        indent = (l - 1) * rh;
        break;
    case osPlusMinusText:
    case osPictureText:
        indent = l * rh;
        break;
    case osPlusMinusPictureText:
        indent = (l + 1) * rh;
        break;
    case osTreeText:
        indent = (root ? l : l - 1) * rh - half;
        break;
    case osTreePictureText:
    case osWin95:
        indent = (root ? l + 1 : l) * rh - half;
        break;
    case osWin95Picture:
        indent = l * rh - half + (root ? rh : 0) + MulDiv(FFontHeight, 130, 100);
        break;
    }
    return std::max(0, fontMetrics().horizontalAdvance(node->Text) + indent + 1);
}

// Measures every shown row, which is why bulk edits belong between BeginUpdate and EndUpdate.
// Owner-drawn rows have no known text width, so they take the viewport's width and do not scroll
// sideways.
void TMultiOutline::UpdateExtent()
{
    if (Updating())
        return;
    if (FStyle == otOwnerDraw && OnDrawItem) {
        FColumnWidth = viewport()->width();
    } else {
        int widest = 0;
        for (int r = 0; r < RowCount(); ++r)
            widest = std::max(widest, GetNodeDisplayWidth(GetVisibleNode(r)));
        FColumnWidth = widest;
    }
    horizontalScrollBar()->setRange(0, std::max(0, FColumnWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
}

// Three kinds of result: -1 for an empty outline, 0 for a point above or below the rows, otherwise
// the item's index. The column does not matter.
int TMultiOutline::GetItem(int x, int y)
{
    Q_UNUSED(x);
    if (ItemCount() == 0)
        return -1;
    if (y < 0 || FRowHeight <= 0)
        return 0;
    const int row = verticalScrollBar()->value() + y / FRowHeight;
    return row < RowCount() ? GetVisibleNode(row)->Index() : 0;
}

void TMultiOutline::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The height decides how many rows fit and the width the sideways range, so both refreshes are
    // needed.
    ResizeGrid();
    UpdateExtent();
}

void TMultiOutline::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetRowHeight();
    else if (event->type() == QEvent::EnabledChange)
        viewport()->update();
}

void TMultiOutline::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TMultiOutline::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TMultiOutline::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setFont(font());
    const int top = verticalScrollBar()->value();
    // Scrolling sideways shifts the cells: a bar value of 30 makes them start at x = -30.
    const int left = -horizontalScrollBar()->value();
    // Cells are at least as wide as the viewport, so a row's background reaches the right edge
    // even if its text is short.
    const int width = std::max(FColumnWidth, viewport()->width());
    p.fillRect(viewport()->rect(), FColor);
    if (FRowHeight <= 0)
        return;
    for (int row = top, y = 0; row < RowCount() && y < viewport()->height(); ++row, y += FRowHeight)
        DrawRow(p, row, QRect(left, y, width, FRowHeight));
}

void TMultiOutline::DrawRow(QPainter &p, int row, const QRect &cell)
{
    const bool focused = hasFocus();
    const bool current = row == Row();
    // The handler paints the row's content; the focus frame is added afterwards so that it lies on
    // top.
    if (FStyle == otOwnerDraw && OnDrawItem) {
        const int state = current ? (focused ? odSelected | odFocused : odSelected) : 0;
        OnDrawItem(this, row, cell, state);
        if (current && focused && (FOptions & ooDrawFocusRect)) {
            QStyleOptionFocusRect opt;
            opt.initFrom(this);
            opt.rect = cell;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
        }
        return;
    }
    TOutlineNode *node = GetVisibleNode(row);
    p.fillRect(cell, FColor);
    const int rh = FRowHeight;
    const int l = node->Level();
    const int textStart = cell.left() + TextIndent(node);
    // Relies on the order of the enum: the styles with connecting lines must come from osTreeText
    // onwards.
    const bool tree = FOutlineStyle >= osTreeText;
    const bool dotted = FOutlineStyle == osWin95 || FOutlineStyle == osWin95Picture;
    const bool t = FOptions & ooDrawTreeRoot;
    // Top items get connecting lines only when root lines are switched on; without them there is
    // no column for these lines.
    if (tree && (t || l > 1))
        DrawTree(p, node, cell, dotted);

    const bool hasKids = node->HasChildren();
    const QImage none;
    switch (FOutlineStyle) {
    case osPlusMinusText:
        if (hasKids)
            DrawPicture(p, FPictures[node->Expanded() ? obMinus : obPlus], textStart - rh, cell);
        break;
    case osPictureText:
        DrawPicture(p, FPictures[hasKids ? (node->Expanded() ? obOpen : obClose) : obLeaf], textStart - rh, cell);
        break;
    // The plus or minus sits two slots before the text and the folder or leaf one, so leaves line
    // up with their parents' pictures.
    case osPlusMinusPictureText:
        if (hasKids)
            DrawPicture(p, FPictures[node->Expanded() ? obMinus : obPlus], textStart - 2 * rh, cell);
        DrawPicture(p, FPictures[hasKids ? (node->Expanded() ? obOpen : obClose) : obLeaf], textStart - rh, cell);
        break;
    case osTreePictureText:
        DrawPicture(p, FPictures[hasKids ? (node->Expanded() ? obOpen : obClose) : obLeaf], textStart - rh, cell);
        break;
    case osWin95:
        if (hasKids)
            DrawBox(p, node, textStart - rh / 2, cell.top() + rh / 2);
        break;
    case osWin95Picture:
        if (hasKids)
            DrawBox(p, node, textStart - rh - rh / 2, cell.top() + rh / 2);
        // This style chooses the picture by level, not by children: one for top items, another for
        // everything deeper.
        DrawPicture(p, FPictures[l == 1 ? obLeaf : obChildLeaf], textStart - rh, cell);
        break;
    default:
        break;
    }

    // The spaces give the highlight and the focus frame a margin on both sides of the text.
    const QString shown = QLatin1Char(' ') + node->Text + QLatin1Char(' ');
    const QRect textRect(textStart, cell.top(), p.fontMetrics().horizontalAdvance(shown), rh);
    // With MultiSelect the highlight shows the ticks, otherwise the one selected item.
    bool highlight = MultiSelect ? node->Selected() : node == SelectedNode();
    if (!isEnabled())
        highlight = false;
    // In single selection the highlight disappears without focus, unless ooAlwaysShowHighlight
    // keeps it.
    if (!MultiSelect && !(FOptions & ooAlwaysShowHighlight) && !focused)
        highlight = false;
    const QPalette pal = QApplication::palette();
    QColor textColour = isEnabled() ? palette().color(QPalette::WindowText) : QColor(Qt::gray);
    // In hsSilver mode a parent with at least one ticked direct child gets a grey background, and
    // this takes precedence over the highlight background.
    if (MultiSelect && MultiNodeHilight == hsSilver && node->ChildrenSelected())
        p.fillRect(textRect, QColor(Qt::lightGray));
    else if (highlight && !node->Text.isEmpty())
        p.fillRect(textRect, pal.color(QPalette::Highlight));
    if (highlight)
        textColour = pal.color(QPalette::HighlightedText);
    p.setPen(textColour);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (current && focused && (FOptions & ooDrawFocusRect) && !node->Text.isEmpty()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = textRect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

// Draws just the part of the lines that falls into this row; rows painted one below the other join
// them into whole lines.
void TMultiOutline::DrawTree(QPainter &p, TOutlineNode *node, const QRect &cell, bool dotted)
{
    const int rh = FRowHeight;
    const int t = (FOptions & ooDrawTreeRoot) ? 1 : 0;
    const int mid = cell.top() + rh / 2;
    // With root lines and rows of 18, level 2 has its centre at 9 + 18 = 27 from the cell's left.
    // DrawRow places the boxes on the same column.
    auto centreOf = [&](TOutlineNode *n) { return cell.left() + rh / 2 + (n->Level() + t - 2) * rh; };
    // Expects the smaller coordinate first, and a line that is either vertical or horizontal when
    // dotted.
    auto line = [&](int x1, int y1, int x2, int y2) {
        if (!dotted) {
            p.drawLine(x1, y1, x2, y2);
            return;
        }
        // Every pixel with an even coordinate along the line.
        if (x1 == x2) {
            for (int y = y1; y <= y2; ++y)
                if (y % 2 == 0)
                    p.drawPoint(x1, y);
        } else {
            for (int x = x1; x <= x2; ++x)
                if (x % 2 == 0)
                    p.drawPoint(x, y1);
        }
    };
    const QPen saved = p.pen();
    p.setPen(QPen(dotted ? QColor(Qt::gray) : QColor(Qt::black), 1));
    // An ancestor with a later sibling has its vertical line running on through this row; below a
    // last child that column stays empty.
    for (TOutlineNode *a = node->Parent(); a && a->Parent(); a = a->Parent()) {
        // Without root lines the column of level 1 would lie left of the cell, at half a row minus
        // a whole one.
        if (t == 0 && a->Level() == 1)
            continue;
        if (a->IndexInParent() + 1 < a->Parent()->ChildCount())
            line(centreOf(a), cell.top(), centreOf(a), cell.bottom());
    }
    const int x = centreOf(node);
    const bool last = node->IndexInParent() + 1 == node->Parent()->ChildCount();
    // The last child's line ends in the middle of the row, giving a corner instead of a branch.
    line(x, cell.top(), x, last ? mid : cell.bottom());
    line(x, mid, x + (dotted ? FFontHeight : FFontHeight / 2), mid);
    p.setPen(saved);
}

// Draws a box centred on x and y, with the vertical stroke that makes it a plus only while the
// item is closed. Pen and brush are reset, as the caller goes on painting the row with the same
// painter.
void TMultiOutline::DrawBox(QPainter &p, TOutlineNode *node, int x, int y)
{
    const QPen saved = p.pen();
    p.setPen(QColor(Qt::gray));
    p.setBrush(FColor);
    p.drawRect(x - 4, y - 4, 8, 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(isEnabled() ? QColor(Qt::black) : QColor(Qt::gray));
    p.drawLine(x - 2, y, x + 2, y);
    if (!node->Expanded())
        p.drawLine(x, y - 2, x, y + 2);
    p.setPen(saved);
}

void TMultiOutline::DrawPicture(QPainter &p, const QImage &picture, int slotLeft, const QRect &cell)
{
    if (picture.isNull())
        return;
    // The picture square is 130 percent of the font height, centred in its slot: 17 pixels for a
    // font height of 13.
    const int side = MulDiv(FFontHeight, 130, 100);
    QRect square(slotLeft + (FRowHeight - side) / 2, cell.top() + (FRowHeight - side) / 2, side, side);
    if (FOptions & ooStretchBitmaps) {
        p.drawImage(square, picture);
        return;
    }
    // Without stretching, a larger picture is cropped to its top left part.
    const int w = std::min(side, picture.width());
    const int h = std::min(side, picture.height());
    int top = square.top();
    // A picture lower than the font is centred in the row instead of sitting at the top of the
    // square.
    if (picture.height() < FFontHeight)
        top = cell.top() + (FRowHeight - h) / 2;
    p.drawImage(QPoint(square.left(), top), picture, QRect(0, 0, w, h));
}

void TMultiOutline::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Esc belongs to the window: a dialog closes on it.
    if (ItemCount() == 0 || key == Qt::Key_Escape) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    SafeCall([&] {
        // The grid's own row movement first.
        const int rows = RowCount();
        // At least one row, so the page keys still move in a very low control.
        const int page = std::max(1, viewport()->height() / std::max(1, FRowHeight));
        if (!ctrl) {
            switch (key) {
            case Qt::Key_Up: SetRow(std::max(0, Row() - 1)); break;
            case Qt::Key_Down: SetRow(std::min(rows - 1, Row() + 1)); break;
            case Qt::Key_PageUp: SetRow(std::max(0, Row() - page)); break;
            case Qt::Key_PageDown: SetRow(std::min(rows - 1, Row() + page)); break;
            default: break;
            }
        }
        // Taken after the movement above, so the cases below act on the row the key has led to.
        TOutlineNode *n = GetVisibleNode(Row());
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            n->SetExpandedState(!n->Expanded());
            break;
        // ToggleNodeSelect changes the ticks first; the call after it reports the row's item
        // through OnChange.
        case Qt::Key_Space:
            ToggleNodeSelect();
            SetSelectedItem(n->Index());
            break;
        case Qt::Key_End: {
            // Follows the last children for as long as they are open, which leads to the last
            // shown row rather than the last item of the tree.
            TOutlineNode *last = RootNode()->GetNode(RootNode()->ChildCount() - 1);
            while (last->Expanded() && last->HasChildren())
                last = last->GetNode(last->ChildCount() - 1);
            SetSelectedItem(last->Index());
            break;
        }
        case Qt::Key_Home:
            SetSelectedItem(1);
            break;
        // The first press goes to the top item of the branch; a press while already there closes
        // it.
        case Qt::Key_Left: {
            const int top = n->GetTopItem();
            if (SelectedItem() == top)
                Items(top)->Collapse();
            else
                SetSelectedItem(top);
            break;
        }
        case Qt::Key_Right:
            if (SelectedItem() > 0)
                Items(SelectedItem())->Expand();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // With Ctrl the arrows step between siblings and jump over open branches; at either
            // end there is a beep. Without Ctrl the row has moved already and the selection
            // follows it.
            if (ctrl) {
                const int sibling = key == Qt::Key_Up ? n->Parent()->GetPrevChild(n->Index())
                                                      : n->Parent()->GetNextChild(n->Index());
                if (sibling < 0)
                    AppHooks::Beep();
                else
                    SetSelectedItem(sibling);
            } else {
                SetSelectedItem(n->Index());
            }
            break;
        // Ctrl with the keypad's asterisk opens the whole tree. A plain asterisk goes on to the
        // default case and opens the current branch further down.
        case Qt::Key_Asterisk:
            if (ctrl && keypad) {
                TCustomMultiOutline::FullExpand();
                break;
            }
            [[fallthrough]];
        // The page keys end here too, so after their row movement the selection catches up.
        default:
            SetSelectedItem(GetVisibleNode(Row())->Index());
            break;
        }
        // Character keys act on the current item.
        const QString text = event->text();
        // Testing the typed character makes the signs work from the main keys and the keypad
        // alike. The equals sign opens as well as the plus.
        if (!ctrl && text.size() == 1 && SelectedItem() > 0) {
            TOutlineNode *cur = Items(SelectedItem());
            const QChar c = text[0];
            if (c == QLatin1Char('*'))
                cur->FullExpand();
            else if (c == QLatin1Char('+') || c == QLatin1Char('='))
                cur->Expand();
            else if (c == QLatin1Char('-'))
                cur->Collapse();
        }
    });
    event->accept();
}

void TMultiOutline::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
    if (ItemCount() == 0)
        return;
    const int x = int(event->position().x());
    const int y = int(event->position().y());
    SafeCall([&] {
        // A press below the last row gives a number past the end, and the current row then stays.
        const int row = FRowHeight > 0 ? verticalScrollBar()->value() + y / FRowHeight : 0;
        if (row >= 0 && row < RowCount())
            SetRow(row);
        if (event->button() != Qt::LeftButton)
            return;
        // Clearing the selection makes SelectedItem take the item on the current row. OnChange is
        // not raised yet; that happens on release.
        ResetSelectedItem();
        TOutlineNode *n = Items(SelectedItem());
        // In the two Win95 styles with root lines, a press within the first slot opens or closes
        // the item; ticks change only to the right of that slot.
        if (n->HasChildren() && (FOptions & ooDrawTreeRoot) &&
            (FOutlineStyle == osWin95 || FOutlineStyle == osWin95Picture) && x < FRowHeight)
            n->SetExpandedState(!n->Expanded());
        if (n != RootNode() && x > FRowHeight)
            ToggleNodeSelect();
    });
}

// SetSelectedItem raises OnChange here, so listeners hear of a click once the button is up.
void TMultiOutline::mouseReleaseEvent(QMouseEvent *event)
{
    if (ItemCount() == 0 || event->button() != Qt::LeftButton)
        return;
    SafeCall([&] {
        ResetSelectedItem();
        SelectedItem();
        viewport()->update();
        // The click: the row's item becomes current for everyone listening.
        SetSelectedItem(GetVisibleNode(Row())->Index());
    });
}

// Opens or closes a parent in the other styles; the two Win95 styles do that from a single press
// on the first slot.
void TMultiOutline::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    SafeCall([&] {
        const int cur = SelectedItem();
        if (cur > 0 && Items(cur)->HasChildren() && FOutlineStyle != osWin95 && FOutlineStyle != osWin95Picture)
            Items(cur)->SetExpandedState(!Items(cur)->Expanded());
    });
}
