/*
 * Keeps a tree of nodes under one root and addresses it in two ways, by item number and by visible
 * row. The model owns the nodes through unique_ptr and keeps raw pointers to the current and the
 * chosen node. Item numbers and the list of visible nodes are caches with stale flags, mutable so
 * that const readers can refresh them. Nodes and the string view reach back to the model through a
 * plain pointer. The model reports changes through virtual hooks, which the control overrides to
 * turn them into widget work.
 */
#pragma once
// The outline grid of the selectors: an item model numbered 1..ItemCount in pre-order (TCustomMultiOutline,
// usable without a window) and the control that draws it one visible item per row (TMultiOutline).

#include "platform/rtl/SysUtils.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TCustomMultiOutline;

// A type of its own lets a caller catch outline errors apart from other Exception types; the using
// line inherits the constructors, so it is raised with the same arguments.
class EOutlineError : public Exception {
public:
    using Exception::Exception;
};

namespace MultiOutline {
// These are QString objects built at run time, not constants of the compiler, so the initializer
// of a static object in another source file must not read them: the order between files is not
// fixed.
extern const QString SOutlineIndexError;
extern const QString SOutlineExpandError;
extern const QString SInvalidCurrentItem;
extern const QString SOutlineError;
extern const QString SOutlineBadLevel;
extern const QString SOutlineSelection;
extern const QString SOutlineFileLoad;
extern const QString SOutlineLongLine;
extern const QString SOutlineMaxLevels;
extern const QString SMaskErr;
extern const QString SMaskEditErr;
// Size of the read buffer of the text format; a line must fit in it.
constexpr int LoadBufferSize = 4096;
}  // namespace MultiOutline

enum TOutlineNodeCompare { ocLess, ocSame, ocGreater, ocInvalid };
// Tells AttachNode, Move, MoveTo and MoveNode how the node is placed relative to the destination,
// so adding and moving share one set of cases.
enum TAttachMode { oaAdd, oaAddChild, oaInsert };

// One item and the owner of its subtree: destroying a node destroys its descendants as well.
// Copying is deleted because the children are held by unique_ptr and point back to their parent by
// address.
class TOutlineNode {
public:
    explicit TOutlineNode(TCustomMultiOutline *outline);
    ~TOutlineNode();
    TOutlineNode(const TOutlineNode &) = delete;
    TOutlineNode &operator=(const TOutlineNode &) = delete;

    // Public, so a direct assignment is possible, but it bypasses SetText and whatever that method
    // does besides storing the string.
    QString Text;
    void *Data = nullptr;  // the caller's; never freed here

    TCustomMultiOutline *Outline() const { return FOutline; }
    TOutlineNode *Parent() const { return FParent; }
    bool Selected() const { return FSelected; }
    bool Expanded() const { return FExpanded; }

    int ChildCount() const { return int(FChildren.size()); }
    // The cast turns a negative i into a huge size_t, so at() rejects -1 just as it rejects i ==
    // ChildCount(), with std::out_of_range and not EOutlineError. The pointer returned is
    // borrowed; the parent keeps ownership.
    TOutlineNode *GetNode(int i) const { return FChildren.at(size_t(i)).get(); }
    int IndexInParent() const;

    int Index() const;
    int Level() const;
    void SetLevel(int level);
    void ChangeLevelBy(int delta);
    int GetLastIndex() const;
    void SetText(const QString &text);
    void SetSelect(bool value);
    QString GetFullPath() const;
    int GetTopItem() const;
    int GetFirstChild() const;
    int GetLastChild() const;
    int GetNextChild(int index) const;
    int GetPrevChild(int index) const;
    bool HasChildren() const { return !FChildren.empty(); }
    bool ChildrenSelected() const;
    bool HasAsParent(const TOutlineNode *node) const;
    bool HasVisibleParent() const;
    TOutlineNode *GetVisibleParent();
    bool IsVisible() const;

    void Expand() { SetExpandedState(true); }
    void Collapse() { SetExpandedState(false); }
    void SetExpandedState(bool value);
    void FullExpand();
    void CloseNode();
    void MoveTo(int destination, TAttachMode mode);

    // Rows below this node while expanded (children plus the rows of their expanded subtrees).
    int ExpandCount() const;
    int GetExpandedNodeCount() const;
    TOutlineNode *GetVisibleNode(int position);
    TOutlineNode *GetNodeAtIndex(int index);
    int GetDataItem(const void *data) const;
    int GetTextItem(const QString &text) const;
    bool IsEqual(const TOutlineNode *node) const;

private:
    friend class TCustomMultiOutline;
    TCustomMultiOutline *FOutline;
    // A borrowed back pointer. It has to change together with the FChildren entry that owns this
    // node, or walks up and down the tree disagree.
    TOutlineNode *FParent = nullptr;
    std::vector<std::unique_ptr<TOutlineNode>> FChildren;
    // The tick of this one item, separate from the outline's own FSelected, which points to a
    // single node.
    bool FSelected = false;
    bool FExpanded = false;
    // The cached item number, mutable so that the const Renumber can write it. If item 1 has two
    // leaf children, they are 2 and 3 and the next top-level item is 4.
    mutable int FIndex = 0;

    const TOutlineNode *FindData(const void *data) const;
    const TOutlineNode *FindText(const QString &lower) const;
};

// The string-list view of the items behind Lines: string i is item i + 1, indented by TABs.
class TOutlineStrings {
public:
    // Only stores the pointer, which matters because the outline builds this member with its own
    // this while still under construction. The view owns no strings and must not outlive the
    // outline.
    explicit TOutlineStrings(TCustomMultiOutline *outline) : FOutline(outline) {}
    QString Get(int i) const;
    int Count() const;
    int Add(const QString &s);
    void Clear();
    void Delete(int i);
    void Insert(int i, const QString &s);
    void *GetObject(int i) const;
    void PutObject(int i, void *data);
    QStringList ToStringList() const;

private:
    TCustomMultiOutline *FOutline;
};

class TCustomMultiOutline {
public:
    TCustomMultiOutline();
    virtual ~TCustomMultiOutline();
    TCustomMultiOutline(const TCustomMultiOutline &) = delete;
    TCustomMultiOutline &operator=(const TCustomMultiOutline &) = delete;

    int Add(int index, const QString &text) { return AddObject(index, text, nullptr); }
    int AddObject(int index, const QString &text, void *data);
    int AddChild(int index, const QString &text) { return AddChildObject(index, text, nullptr); }
    int AddChildObject(int index, const QString &text, void *data);
    int Insert(int index, const QString &text) { return InsertObject(index, text, nullptr); }
    int InsertObject(int index, const QString &text, void *data);
    void Delete(int index);
    // The destination comes first. Both arguments are plain ints, so swapping them compiles
    // without a warning and moves the wrong item.
    void Move(int destination, int source, TAttachMode mode);
    void Clear();

    // An item number is a position, not an identity: inserting an item before number 3 makes the
    // old 3 number 4. Code that edits the structure while holding on to an item should keep the
    // node pointer, which stays the same as long as the node lives.
    TOutlineNode *Items(int index);
    TOutlineNode *RootNode() const { return FRoot.get(); }
    int ItemCount() const;
    int GetDataItem(const void *data) const { return FRoot->GetDataItem(data); }
    int GetTextItem(const QString &text) const { return FRoot->GetTextItem(text); }
    void SetLevel(TOutlineNode *node, int oldLevel, int newLevel);
    // Dereferences FCurItem without a test, as IsCurItem does, so the pointer must be set before
    // either is called.
    int CurItem() const { return FCurItem->Index(); }
    void SetCurItem(int index);
    bool IsCurItem(int index) const { return FCurItem->Index() == index; }

    void LoadFromFile(const QString &fileName);
    void LoadFromStream(QIODevice &stream);
    void SaveToFile(const QString &fileName);
    void SaveToStream(QIODevice &stream);

    TOutlineStrings &Lines() { return FStrings; }
    void SetStrings(const QStringList &lines);

    // Updating() looks at a counter, not a flag, so updates can nest: each BeginUpdate needs its
    // own EndUpdate, also when an exception leaves the block.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }
    void FullExpand();
    void FullCollapse();

    // The literal is one backslash; the second character is only C++ escaping.
    QString ItemSeparator = QStringLiteral("\\");

    // The current item (a list-box like cursor), apart from the per-item ticks; 0 when none is chosen.
    int SelectedItem();
    void SetSelectedItem(int index);
    void ResetSelectedItem();
    void ToggleNodeSelect();
    void ClearSelected();
    bool MultiSelect = true;
    bool KeepExpanded = false;
    // Stores the flag and nothing more; items that are collapsed at the time of the call stay so.
    void KeepOutlineExpanded(bool value) { KeepExpanded = value; }
    int RestrictedLevel = -1;

    // The current grid row (0-based) and the visible rows.
    int Row() const { return FRow; }
    // Rows count from 0 and skip hidden items, while item numbers count from 1 and include them.
    // With item 1 collapsed over items 2 and 3, item 4 is on row 1.
    void SetRow(int row);
    int RowCount() const;
    TOutlineNode *GetVisibleNode(int row);
    int RowOfNode(const TOutlineNode *node);

    // Calling an empty std::function throws std::bad_function_call, so each of these callbacks has
    // to be tested before it is called.
    std::function<void(int index)> OnExpand;
    std::function<void(int index)> OnCollapse;
    std::function<void(TOutlineNode *node)> OnChange;
    std::function<void()> OnSelect;

protected:
    // What the control does with the model's changes; the model alone does nothing.
    virtual void ResizeGrid();
    virtual void RepaintNode(TOutlineNode *) {}
    virtual void RepaintAll() {}
    virtual void UpdateExtent() {}
    virtual void RowChanged() {}
    // A notification hook taking an item number, unlike TOutlineNode::Expanded(), which reads a
    // node's state.
    virtual void Expanded(int index);
    virtual void Collapsed(int index);
    // After loading: collapsed items, the first item current.
    virtual void Loaded();

    TOutlineNode *SelectedNode() const { return FSelected; }
    void SetSelectedNode(TOutlineNode *node) { FSelected = node; }
    void SetRowFromNode(TOutlineNode *node);
    void MakeCurrentFromRow();

private:
    friend class TOutlineNode;
    friend class TOutlineStrings;
    // The outline as saved: a tab per level, Windows-1252, CR LF.
    QByteArray OutlineBytes();
    std::unique_ptr<TOutlineNode> FRoot;
    TOutlineNode *FCurItem = nullptr;
    // Null while nothing is chosen. Like FCurItem and the entries of FVisible it does not own its
    // node, so it must be moved off a node before that node is freed.
    TOutlineNode *FSelected = nullptr;
    TOutlineStrings FStrings{this};
    int FUpdateCount = 0;
    int FRow = 0;
    mutable bool FIndexStale = false;
    // Starts true so that the list counts as unbuilt at first, whereas the numbering starts as
    // valid.
    mutable bool FVisibleStale = true;
    mutable std::vector<TOutlineNode *> FVisible;

    int AttachNode(int index, const QString &text, void *data, TAttachMode mode);
    void Attach(TOutlineNode *parent, std::unique_ptr<TOutlineNode> node, int position);
    // Hands ownership to the caller. Passing the result to Attach moves the subtree; dropping it
    // destroys the subtree, along with any node that a raw pointer still refers to.
    std::unique_ptr<TOutlineNode> Detach(TOutlineNode *node);
    void RemoveNode(TOutlineNode *node);
    void MoveNode(TOutlineNode *destination, TOutlineNode *source, TAttachMode mode);
    TOutlineNode *FindNode(int index);
    void Renumber() const;
    void StructureChanged();
    void VisibilityChanged();
    // Returns a reference to the cache itself, so a change of structure or expansion during a loop
    // over it can invalidate the iterators.
    const std::vector<TOutlineNode *> &Visible() const;
    // Being noreturn, it must leave by an exception or by ending the program; code after a call to
    // it is not reached.
    [[noreturn]] static void Error(const QString &message);
};

enum TOutlineStyle {
    osText,
    osPlusMinusText,
    osPictureText,
    osPlusMinusPictureText,
    osTreeText,
    osTreePictureText,
    osWin95,
    osWin95Picture
};
// The values 0 to 5 follow the order of the picture slots, so a new kind needs a matching place in
// the six-element FPictures.
enum TOutlineBitmap { obPlus, obMinus, obOpen, obClose, obLeaf, obChildLeaf };
enum TOutlineType { otStandard, otOwnerDraw };
// Powers of two, to be combined with | and tested with &. The set is an int because | on these
// enumerators yields an int, which does not convert back to the enum implicitly. The control's
// default is 1 | 2 = 3.
enum TOutlineOption { ooDrawTreeRoot = 1, ooDrawFocusRect = 2, ooStretchBitmaps = 4, ooAlwaysShowHighlight = 8 };
using TOutlineOptions = int;
enum TMultiNodeHilightStyle { hsSilver };
enum TOwnerDrawState { odSelected = 1, odFocused = 2 };

// QAbstractScrollArea has to stay the first base: moc needs the QObject branch first, and the
// widget part then exists before the model is built and outlives it. Hooks called from the model's
// constructor or destructor do not reach the overrides here.
class TMultiOutline : public QAbstractScrollArea, public TCustomMultiOutline {
    Q_OBJECT
public:
    explicit TMultiOutline(QWidget *parent = nullptr);
    ~TMultiOutline() override;

    TOutlineStyle OutlineStyle() const { return FOutlineStyle; }
    void SetOutlineStyle(TOutlineStyle style);
    TOutlineOptions Options() const { return FOptions; }
    void SetOutlineOptions(TOutlineOptions options);
    TOutlineType Style() const { return FStyle; }
    void SetStyle(TOutlineType style);
    int DefaultRowHeight() const { return FRowHeight; }
    void SetDefaultRowHeight(int height);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);
    int FontHeight() const { return FFontHeight; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor &color);
    TMultiNodeHilightStyle MultiNodeHilight = hsSilver;
    bool FlatBorder() const;
    void SetFlatBorder(bool flat);

    // Pictures 0..5: plus, minus, open, closed, leaf, child leaf. Setting one marks it user-set.
    QImage GetPicture(int i) const { return FPictures.at(size_t(i)); }
    void SetPicture(int i, const QImage &picture);
    int UserPictureMask() const { return FUserPictures; }

    int GetItem(int x, int y);
    int GetNodeDisplayWidth(TOutlineNode *node) const;
    int ColumnWidth() const { return FColumnWidth; }

    std::function<void(TMultiOutline *control, int index, const QRect &rect, int state)> OnDrawItem;

protected:
    // ResizeGrid and Loaded have bodies in the model too, and an override replaces them unless it
    // calls the TCustomMultiOutline version by name.
    void ResizeGrid() override;
    void RepaintNode(TOutlineNode *node) override;
    void RepaintAll() override;
    void UpdateExtent() override;
    void RowChanged() override;
    void Loaded() override;

    // Qt calls these handlers from its event dispatch, which does not support exceptions passing
    // through it, so an exception from the model has to be caught before a handler returns.
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TOutlineStyle FOutlineStyle = osWin95Picture;
    TOutlineOptions FOptions = ooDrawTreeRoot | ooDrawFocusRect;
    TOutlineType FStyle = otStandard;
    // The sizes start at 0, so a division by the row height is valid only after it has been set.
    int FRowHeight = 0;
    int FItemHeight = 0;
    int FFontHeight = 0;
    int FColumnWidth = 0;
    QColor FColor;
    std::array<QImage, 6> FPictures;
    int FUserPictures = 0;

    void SetRowHeight();
    void DrawRow(QPainter &p, int row, const QRect &cell);
    void DrawTree(QPainter &p, TOutlineNode *node, const QRect &cell, bool dotted);
    void DrawBox(QPainter &p, TOutlineNode *node, int x, int y);
    void DrawPicture(QPainter &p, const QImage &picture, int slotLeft, const QRect &cell);
    int TextIndent(TOutlineNode *node) const;
    void ScrollToRow();
    void SafeCall(const std::function<void()> &step);
};
