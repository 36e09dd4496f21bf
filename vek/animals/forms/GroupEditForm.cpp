/*
 * Edits one detail, such as sex, breed or fate, for many animals at a time in a grid with one row
 * per animal. Choosing a detail offers to save pending edits, sets up the matching value control
 * and reloads the grid. Values then reach a row through the bulk buttons or through a cell editor;
 * both mark the row as changed and enable the save button, whose enabled state doubles as the flag
 * for unsaved work. Grid row 0 holds the titles, so grid row n belongs to FRows[n - 1], and the
 * two must stay in step. Saving turns the changed rows into column values, taking some from the
 * cell text and others, such as parent IDs, from the animal object.
 */
#include "vek/animals/forms/GroupEditForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Country.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/livestock/LSJobAnimals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace GroupEdit;

namespace {

const QString kCaption = QStringLiteral("Group Edit Details");

// The same word goes into the on/off farm list, the displayed cells and the comparison made when
// saving, so all of them must take it from here.
QString FarmWord()
{
    const QString w = Global::FarmPaddockTerms().Farm;
    return w.isEmpty() ? QStringLiteral("Farm") : w;
}

// "text=ID" entries of a statement's first two columns, in its order.
QStringList NamedIDs(const QString &SQL, int NameColumn)
{
    QStringList out;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {});
    // The two columns are numbered 0 and 1, so 1 - NameColumn is the other one. The breed
    // statement puts its ID first and passes 1, which gives Field(1), an equals sign and Field(0).
    for (q->First(); !q->Eof(); q->Next())
        out << q->Field(NameColumn)->AsString() + u'=' + q->Field(1 - NameColumn)->AsString();
    return out;
}

// Splits at the last equals sign, so a name may contain one itself: "A=B=7" gives the name "A=B"
// and the ID 7. An ID that is not listed gives an empty string.
QString NameOf(const QStringList &Entries, int ID)
{
    for (const QString &e : Entries)
        if (e.section(u'=', -1).toInt() == ID)
            return e.section(u'=', 0, -2);
    return QString();
}

// The reverse of NameOf. The name must match exactly, including case; with duplicate names the
// first entry wins, and an unknown name gives -1.
int IDOf(const QStringList &Entries, const QString &Name)
{
    for (const QString &e : Entries)
        if (e.section(u'=', 0, -2) == Name)
            return e.section(u'=', -1).toInt();
    return -1;
}

// An empty caption means the detail has no third column. The two kinds named here must match the
// ones for which LoadGrid creates that column.
QString ThirdCaption(TDetailKind Kind)
{
    return Kind == dkFlagged ? QStringLiteral("Comment") : Kind == dkFate ? QStringLiteral("Date") : QString();
}

// The string grid of the window: a click on a Visual ID selects rows; each value cell is edited by the editor its
// detail takes (the grid's own line editor for text, the window's list and date editors, tick boxes, the parent
// search), and typed text tells the window of each change.
class TGroupEditGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    // Called with grid coordinates, where row 0 is the title row; the window subtracts 1 to reach
    // its own rows.
    std::function<void(int Col, int Row, const QString &Text)> OnEdited;
    std::function<TfmGroupEdit::TCellEditor(int Col, int Row)> EditorOf;
    std::function<void(int Col, int Row)> OnOpenEditor;
    // Unlike the other callbacks, this one gets the index into the window's rows, already reduced
    // by 1, or -1 for a click on a title.
    std::function<void(int Row, Qt::KeyboardModifiers Modifiers)> OnRowClick;
    // The handler may change the key in place; setting it to a null character rejects it.
    std::function<void(QChar &Key)> OnKey;

protected:
    TfmGroupEdit::TCellEditor Editor(int Col, int Row) const
    {
        return EditorOf ? EditorOf(Col, Row) : TfmGroupEdit::ceNone;
    }
    void SetEditText(int Col, int Row, const QString &Text) override
    {
        // Only a text cell takes what the line editor holds.
        if (Editor(Col, Row) != TfmGroupEdit::ceText)
            return;
        // The base class stores the text first, so the window's handler finds the new text already
        // in the cell.
        TStringGrid::SetEditText(Col, Row, Text);
        if (OnEdited)
            OnEdited(Col, Row, Text);
    }
    void KeyPress(QChar &Key) override
    {
        if (OnKey)
            OnKey(Key);
    }
    void keyPressEvent(QKeyEvent *E) override
    {
        // For cells not edited as text, the keys that would start typing are caught here so that
        // the line editor does not open. They open the cell's own editor, or do nothing where
        // there is none. Other keys, such as the arrows, go on to the base class.
        const TfmGroupEdit::TCellEditor kind = Editor(Col(), Row());
        const int k = E->key();
        const bool opens = k == Qt::Key_F2 || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space ||
                           (!E->text().isEmpty() && E->text().at(0).isPrint());
        if (kind != TfmGroupEdit::ceText && opens) {
            if (kind != TfmGroupEdit::ceNone && OnOpenEditor)
                OnOpenEditor(Col(), Row());
            return;
        }
        TStringGrid::keyPressEvent(E);
    }
    void GridMouseDown(QMouseEvent *E) override
    {
        int c = 0, r = 0;
        if (!MouseToCell(E->position().toPoint(), c, r))
            return;
        // The base class does not see these clicks, so picking rows does not move the current
        // cell. Grid row 3 is passed on as row 2.
        if (c == 0 || r == 0) {
            // A Visual ID selects rows; a title clears the selection.
            if (OnRowClick)
                OnRowClick(r == 0 ? -1 : r - 1, E->modifiers());
            return;
        }
        TStringGrid::GridMouseDown(E);
        // Tested after the base class has handled the click, so a tick changes only if the clicked
        // cell has really become the current one.
        if (c == Col() && r == Row() && Editor(c, r) == TfmGroupEdit::ceTick && OnOpenEditor)
            OnOpenEditor(c, r);
    }
    void GridDblClick(QMouseEvent *E) override
    {
        // Tick cells are left out because the mouse press already toggles them; handling the
        // double click as well would toggle them once more.
        const TfmGroupEdit::TCellEditor kind = Editor(Col(), Row());
        if (kind == TfmGroupEdit::ceText)
            TStringGrid::GridDblClick(E);
        else if (kind != TfmGroupEdit::ceNone && kind != TfmGroupEdit::ceTick && OnOpenEditor)
            OnOpenEditor(Col(), Row());
    }
};

} // namespace

TfmGroupEdit::TfmGroupEdit(const TAnimalList *Selected, bool FellBack, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmGroupEdit"));
    setWindowTitle(kCaption);
    // Copies just the Visual IDs, so the window does not need the caller's list after
    // construction. A null list counts as no selection.
    if (Selected)
        for (int i = 0; i < Selected->Count(); ++i)
            FSelectedVIDs << Selected->Items(i)->VisualID;
    FSelectedVIDs.sort();
    // The selected animals are offered as a source when the register really had a selection; with
    // FellBack set, the list stands for something else and the button stays disabled.
    FSelectedOffered = !FSelectedVIDs.isEmpty() && !FellBack;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    cbxDetails = new QComboBox(this);
    cbxDetails->setObjectName(QStringLiteral("cbxDetails"));
    cbxDetails->setMaxVisibleItems(50);
    top->addWidget(new QLabel(QStringLiteral("Detail"), this), 0, 0);
    top->addWidget(cbxDetails, 0, 1);
    lblValue = new QLabel(QStringLiteral("Value"), this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    top->addWidget(lblValue, 1, 0);
    auto *values = new QHBoxLayout;
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    cbxDate = new QDateEdit(this);
    cbxDate->setObjectName(QStringLiteral("cbxDate"));
    cbxDate->setCalendarPopup(true);
    edtParent = new QLineEdit(this);
    edtParent->setObjectName(QStringLiteral("edtParent"));
    edtParent->setReadOnly(true);
    btnParent = new QToolButton(this);
    btnParent->setObjectName(QStringLiteral("btnParent"));
    btnParent->setText(QStringLiteral("..."));
    cbxList = new QComboBox(this);
    cbxList->setObjectName(QStringLiteral("cbxList"));
    chkChecked = new QCheckBox(this);
    chkChecked->setObjectName(QStringLiteral("chkChecked"));
    cbxDate2 = new QDateEdit(this);
    cbxDate2->setObjectName(QStringLiteral("cbxDate2"));
    cbxDate2->setCalendarPopup(true);
    // All value controls sit in one row; ShowControls then makes visible the ones the current
    // detail needs.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxList, chkChecked, edtText, cbxDate, edtParent, btnParent,
                                                       cbxDate2})
        values->addWidget(w);
    values->addStretch(1);
    top->addLayout(values, 1, 1);
    lblThird = new QLabel(this);
    lblThird->setObjectName(QStringLiteral("lblThird"));
    top->addWidget(lblThird, 2, 0);
    layout->addLayout(top);

    auto *actions = new QHBoxLayout;
    const auto button = [this](QHBoxLayout *Row, const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        Row->addWidget(b);
        return b;
    };
    btnApplyVal = button(actions, "btnApplyVal", QStringLiteral("Update &Grid"));
    btnClearVal = button(actions, "btnClearVal", QStringLiteral("C&lear Grid Values"));
    btnSelectAll = button(actions, "btnSelectAll", QStringLiteral("&Select All"));
    btnUnSelectAll = button(actions, "btnUnSelectAll", QStringLiteral("&Un-Select All"));
    btnInvert = button(actions, "btnInvert", QStringLiteral("&Invert Selection"));
    actions->addStretch(1);
    layout->addLayout(actions);
    auto *source = new QGroupBox(QStringLiteral("Show Unassigned Animals From"), this);
    auto *sourceRow = new QHBoxLayout(source);
    rbSelected = new QRadioButton(QStringLiteral("IAR Main Selected"), source);
    rbSelected->setObjectName(QStringLiteral("rbSelected"));
    rbAll = new QRadioButton(QStringLiteral("IAR Main All"), source);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    // Checked before the toggled handlers are connected, so this does not load the grid while the
    // window is still being built.
    rbAll->setChecked(true);
    rbSelected->setEnabled(FSelectedOffered);
    sourceRow->addWidget(rbSelected);
    sourceRow->addWidget(rbAll);
    layout->addWidget(source);

    auto *grid = new TGroupEditGrid(this);
    grid->OnEdited = [this](int Col, int Row, const QString &Text) {
        if (Row > 0)
            RegisterFormUtils::Guarded("TfmGroupEdit.grdEdited()", [&] {
                if (Col == 1)
                    EditCell(Row - 1, Text, true);
                else if (Col == 2)
                    EditThirdCell(Row - 1, Text, true);
            });
    };
    // Grid row 0 becomes -1 here, which CellEditor answers with ceNone, so the titles cannot be
    // edited.
    grid->EditorOf = [this](int Col, int Row) { return CellEditor(Col, Row - 1); };
    grid->OnOpenEditor = [this](int Col, int Row) {
        RegisterFormUtils::Guarded("TfmGroupEdit.grdOpenEditor()", [&] { OpenCellEditor(Col, Row - 1); });
    };
    grid->OnRowClick = [this](int Row, Qt::KeyboardModifiers Modifiers) {
        RegisterFormUtils::Guarded("TfmGroupEdit.grdClick()", [&] {
            if (Row < 0)
                SelectRows(0);
            else
                ClickRow(Row, Modifiers);
        });
    };
    // A probability cell takes digits and one decimal separator.
    grid->OnKey = [this](QChar &Key) {
        // Tests a single character at a time in the value column. Digits, a point and the locale's
        // own decimal sign pass, as do codes below 32 such as Backspace (8).
        if (DetailKind(Detail()) != dkProbability || grd->Col() != 1 || Key.unicode() < 32)
            return;
        const QChar point = QLocale().decimalPoint().at(0);
        if (!Key.isDigit() && Key != u'.' && Key != point)
            Key = QChar();
    };
    grd = grid;
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetFixedCols(1);
    grd->SetFixedRows(1);
    grd->SetColCount(2);
    grd->SetRowCount(1);
    grd->SetColWidths(0, 125);
    grd->SetColWidths(1, 100);
    // Adds in-place editing to the grid's default options; without it text cells could not be
    // typed into.
    grd->SetOptions(TGridOptions(grd->Options() | goEditing));
    layout->addWidget(grd, 1);
    // The cell editors are children of the viewport, so a rectangle from CellRect can be used
    // directly as their geometry.
    cbxCellList = new QComboBox(grd->viewport());
    cbxCellList->setObjectName(QStringLiteral("cbxCellList"));
    cbxCellList->hide();
    cbxCellDate = new QDateEdit(grd->viewport());
    cbxCellDate->setObjectName(QStringLiteral("cbxCellDate"));
    cbxCellDate->setCalendarPopup(true);
    cbxCellDate->hide();
    btnCellParent = new QToolButton(grd->viewport());
    btnCellParent->setObjectName(QStringLiteral("btnCellParent"));
    btnCellParent->setText(QStringLiteral("..."));
    btnCellParent->hide();
    auto *status = new QHBoxLayout;
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblSelected = new QLabel(this);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    status->addWidget(lblCount);
    status->addWidget(lblSelected);
    status->addStretch(1);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    pbProgress->setMaximumWidth(200);
    status->addWidget(lblProgress);
    status->addWidget(pbProgress);
    lblProgress->hide();
    pbProgress->hide();
    layout->addLayout(status);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = button(bottom, "btnClose", QStringLiteral("&Close"));
    btnHelp = button(bottom, "btnHelp", QStringLiteral("&Help"));
    btnOK = button(bottom, "btnOK", QStringLiteral("&Save Changes"));
    // Enabled means there are unsaved changes. AskToSave reads this state, so code that changes a
    // row must also enable the button.
    btnOK->setEnabled(false);
    layout->addLayout(bottom);
    resize(560, 520);

    // The lists, once.
    FFates = NamedIDs(QStringLiteral("SELECT Name, FateID FROM LS_Fates WHERE (InPickList <> 0 AND (InPickList IS NOT "
                                     "NULL)) ORDER BY NAME"),
                      0);
    // This statement returns the ID before the name, the opposite of the fates above, hence the 1.
    FBreeds = NamedIDs(QStringLiteral("SELECT BreedID, Breed FROM QV_Breeds ORDER BY Breed"), 1);
    TCountry *country = Country::CountryObject();
    // Without a country object the flag is false, thanks to the null test in front of the call.
    FDetails = BuildDetailList(LoadColumnRecords(), country && country->IsCountry(1));
    // Adding the first item makes it current and fires currentIndexChanged. The flag holds back
    // that handler until the window is ready, and the last lines of the constructor make the first
    // load instead.
    FLoading = true;
    for (const TDetail &d : FDetails)
        cbxDetails->addItem(d.Caption, d.Name);
    FLoading = false;

    grd->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState) {
        // Gives -1 for the title row, so the tests below check Row > 0 before they index FRows.
        const int r = Row - 1;
        const bool selected = Row > 0 && r < RowCount() && FRows[size_t(r)].Selected;
        const bool readOnly = Row > 0 && Col > 0 && r < RowCount() && FRows[size_t(r)].ReadOnly;
        // The order of the cases sets their priority: a selected row is highlighted across all its
        // columns, even where it is read-only, and yellow appears on unselected value cells alone.
        P.fillRect(Rect, Row == 0   ? palette().button()
                         : selected ? palette().highlight()
                         : Col == 0 ? palette().button()
                         : readOnly ? QBrush(Qt::yellow)
                                    : palette().base());
        // Tick details store "True" or nothing in the cell, so the box is drawn from whether the
        // text is empty, and the text itself is not painted.
        if (Row > 0 && Col == 1 && (DetailKind(Detail()) == dkBLUP || DetailKind(Detail()) == dkFlagged)) {
            QStyleOptionButton box;
            box.initFrom(grd);
            // Leaves 2 pixels above and below and stops at 16: a cell 18 high gets a box of 14,
            // one 30 high gets 16.
            const int side = std::min(Rect.height() - 4, 16);
            box.rect = QRect(Rect.left() + (Rect.width() - side) / 2, Rect.top() + (Rect.height() - side) / 2, side,
                             side);
            box.state = QStyle::State_Enabled | (grd->Cells(Col, Row).isEmpty() ? QStyle::State_Off : QStyle::State_On);
            grd->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &P, grd);
            return;
        }
        P.setPen(selected && Row > 0 ? palette().highlightedText().color() : palette().text().color());
        P.drawText(Rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, grd->Cells(Col, Row));
    };
    // A click in a value cell shows the grid's own cell and clears the row selection.
    grd->OnClick = [this] {
        // The test avoids recounting and repainting when no row is selected.
        if (std::any_of(FRows.begin(), FRows.end(), [](const TRow &R) { return R.Selected; }))
            SelectRows(0);
    };
    // The list and date editors float over one cell, so they must go when another cell becomes
    // current.
    grd->OnSelectCell = [this](int, int, bool &) { CloseCellEditor(); };
    // Filling the list also fires this signal; FFillingEditor keeps that from being taken for an
    // edit by the user.
    connect(cbxCellList, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFillingEditor)
            RegisterFormUtils::Guarded("TfmGroupEdit.cbxCellListChange()", [this] { CellEditorDone(); });
    });
    // An editor closes when its choice is made; the other one losing the focus to it leaves it open.
    connect(cbxCellList, &QComboBox::activated, this, [this] {
        if (FEditorKind == ceList)
            CloseCellEditor();
    });
    // Each date change is written to the cell at once, so closing the editor later has nothing
    // left to store.
    connect(cbxCellDate, &QDateEdit::dateChanged, this, [this] {
        if (!FFillingEditor)
            RegisterFormUtils::Guarded("TfmGroupEdit.cbxCellDateChange()", [this] { CellEditorDone(); });
    });
    connect(cbxCellDate, &QDateEdit::editingFinished, this, [this] {
        if (FEditorKind == ceDate)
            CloseCellEditor();
    });
    connect(btnCellParent, &QToolButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmGroupEdit.btnCellParentClick()",
                                   [this] { OpenCellEditor(1, grd->Row() - 1); });
    });
    connect(cbxDetails, &QComboBox::currentIndexChanged, this, [this] {
        // Blocked while the constructor fills the box, see FLoading there.
        if (!FLoading)
            RegisterFormUtils::Guarded("TfmGroupEdit.cbxDetailsChange()", [this] { cbxDetailsChange(); });
    });
    // Acts on the button that goes on, so switching between the two loads the grid once.
    for (QRadioButton *r : {rbSelected, rbAll})
        connect(r, &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                RegisterFormUtils::Guarded("TfmGroupEdit.LoadGrid()", [this] { LoadGrid(); });
        });
    connect(btnParent, &QToolButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmGroupEdit.btnParentClick()", [this] {
            // A sire is searched among males and any other parent detail among females. The choice
            // goes into the value control; rows take it when "Update Grid" is pressed.
            int id = -1;
            QString vid;
            if (SearchAnimalForm::SearchForParent(Detail() == QStringLiteral("SIREVID") ? QStringLiteral("M")
                                                                                         : QStringLiteral("F"),
                                                  id, vid, -1))
                SetParent(id, vid);
        });
    });
    connect(btnApplyVal, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmGroupEdit.btnApplyValClick()", [this] { btnApplyValClick(); }); });
    connect(btnClearVal, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmGroupEdit.btnClearValClick()", [this] { btnClearValClick(); }); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectRows(1); });
    connect(btnUnSelectAll, &QPushButton::clicked, this, [this] { SelectRows(0); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { SelectRows(2); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        try {
            btnOKClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmGroupEdit.btnOKClick()"));
        }
    });
    connect(btnClose, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmGroupEdit.btnCancelClick()", [this] { btnCancelClick(); }); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    // The comment box is usable only while the flag is ticked. The test on the detail matters
    // because the same tick box also serves the BLUP detail, which has no comment.
    connect(chkChecked, &QCheckBox::toggled, this, [this](bool On) {
        if (DetailKind(Detail()) == dkFlagged)
            edtText->setEnabled(On);
    });
    // The window keeps its place and size.
    auto *layoutKeeper = new TovGlobalForm(this);
    layoutKeeper->SetFormOptions(FormOption(foSaveFormDimensions) | FormOption(foLoadFormDimensions));
    // Loads the first detail by hand, because its change signal was suppressed while the box was
    // filled.
    if (cbxDetails->count() > 0)
        cbxDetailsChange();
}

TfmGroupEdit::~TfmGroupEdit() = default;

// Returns the detail the grid is showing, not the one in the box. While a change of detail is
// being handled these differ, and saving pending edits needs the former.
QString TfmGroupEdit::Detail() const
{
    return FDetail;
}

// Does nothing unless the save button is enabled. Answer 6 saves first; after any other answer the
// caller goes on with the changes unwritten.
bool TfmGroupEdit::AskToSave()
{
    if (!btnOK->isEnabled())
        return true;
    const int answer = VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Problem"),
                                                  QStringLiteral("Save Current Changes?"), 0, 0);
    if (answer == 6)
        btnOKClick();
    return true;
}

// The order matters: pending edits are saved while FDetail still names the old detail, then
// FDetail is switched, and only then are the controls and the grid rebuilt from it.
void TfmGroupEdit::cbxDetailsChange()
{
    // Pending changes are those of the detail the grid shows.
    AskToSave();
    FDetail = cbxDetails->currentData().toString();
    // Whatever was not saved is given up here, since LoadGrid replaces the rows; leaving the
    // button enabled would ask about edits that no longer exist.
    btnOK->setEnabled(false);
    edtText->clear();
    cbxDate->setDate(SysUtils::TodayDate());
    cbxDate2->setDate(SysUtils::TodayDate());
    edtParent->clear();
    // A parent picked for one detail must not carry over, or a sire could be applied as a dam.
    FParentAID = -1;
    FParentVID.clear();
    ShowControls();
    LoadGrid();
}

// Shows the controls that suit the current detail and fills the value list. The cell editor later
// copies its choices from cbxList, so this must have run for the detail before a list cell is
// opened.
void TfmGroupEdit::ShowControls()
{
    const QString name = Detail();
    const TDetailKind kind = DetailKind(name);
    const bool text = kind == dkText || kind == dkWholeNumber || kind == dkSILNumber || kind == dkRank ||
                      kind == dkProbability || kind == dkNone || kind == dkFlagged;
    edtText->setVisible(text);
    const int limit = ValueLimit(name, VIDFormat::Format().TagDigits);
    // A limit of 0 or less means no limit of its own, so the line edit goes back to Qt's default
    // length of 32767.
    edtText->setMaxLength(limit > 0 ? limit : 32767);
    cbxDate->setVisible(kind == dkDate);
    edtParent->setVisible(kind == dkParent);
    btnParent->setVisible(kind == dkParent);
    chkChecked->setVisible(kind == dkBLUP || kind == dkFlagged);
    cbxDate2->setVisible(kind == dkFate);
    QStringList items;
    switch (kind) {
    case dkOffFarm:
        items = OffFarmItems(FarmWord());
        break;
    case dkSex:
        AnimalCodes::FillSexList(items);
        break;
    case dkIntroductionCode:
        AnimalCodes::FillIntroductionCodeList(items);
        break;
    case dkRearType:
        AnimalCodes::FillRearTypeList(items);
        break;
    case dkBornBy:
        AnimalCodes::FillBirthTypeList(items);
        break;
    case dkBreed:
        // Strips the ID from each entry, so the user sees the name; IDOf finds the ID again when a
        // name is chosen.
        for (const QString &b : FBreeds)
            items << b.section(u'=', 0, -2);
        break;
    case dkFate:
        for (const QString &f : FFates)
            items << f.section(u'=', 0, -2);
        break;
    default:
        break;
    }
    cbxList->clear();
    cbxList->addItems(items);
    // Details without a fixed list of values leave the list empty, and the control is then hidden.
    cbxList->setVisible(!items.isEmpty());
    if (!items.isEmpty())
        cbxList->setCurrentIndex(0);
    // A flagged detail starts with the comment box following the tick; all others have it enabled.
    edtText->setEnabled(kind != dkFlagged || chkChecked->isChecked());
    lblValue->setText(QStringLiteral("Value"));
    lblThird->setText(ThirdCaption(kind));
    // For on/off farm and sex the button is off, so these two cannot be blanked in bulk.
    btnClearVal->setEnabled(kind != dkOffFarm && kind != dkSex);
}

// Finds the column that holds the readable value, which for parents, breed and fate is a name
// column and not the stored ID. The result may be null, and DisplayValue copes with that.
const TField *TfmGroupEdit::ValueField(TDataSet &Rows) const
{
    const QString name = Detail();
    switch (DetailKind(name)) {
    case dkParent:
        return Rows.FindField(name == QStringLiteral("SIREVID") ? QStringLiteral("SireVID") : QStringLiteral("DamVID"));
    case dkBreed:
        return Rows.FindField(QStringLiteral("BreedName"));
    case dkFate:
        return Rows.FindField(QStringLiteral("FateName"));
    default: {
        // Column names may carry square brackets for use in SQL, while a dataset field has none:
        // "[Rank]" is looked up as "Rank". If that finds nothing, the detail's own name is tried.
        const TField *f = Rows.FindField(DetailColumn(name).remove(u'[').remove(u']'));
        return f ? f : Rows.FindField(name);
    }
    }
}

// Builds the text for one value cell. Kinds with a code or flag are read from the animal object,
// the rest from the field, and values that stand for nothing entered become an empty string.
QString TfmGroupEdit::DisplayValue(TAnimalObj &Animal, const TField *Field)
{
    const TField *f = Field;
    switch (DetailKind(Detail())) {
    case dkParent:
        return f ? f->AsString() : QString();
    case dkOffFarm:
        return (Animal.OffFarm ? QStringLiteral("Off ") : QStringLiteral("On ")) + FarmWord();
    case dkBornBy:
        return AnimalCodes::BirthTypeCodeToText(Animal.BornBy);
    case dkBreed: {
        // The name comes from the breed list by ID; if the list does not hold that breed, the name
        // in the record is shown instead.
        const QString breed = NameOf(FBreeds, Animal.BreedID);
        return breed.isEmpty() && f ? f->AsString() : breed;
    }
    case dkBLUP:
        return Animal.BLUP ? QStringLiteral("True") : QString();
    case dkFlagged:
        return Animal.Flagged ? QStringLiteral("True") : QString();
    case dkFate:
        return f ? f->AsString() : QString();
    default:
        break;
    }
    if (!f || f->IsNull())
        return QString();
    switch (f->DataType()) {
    case ftDate:
    case ftDateTime:
        // A date of 0 or below counts as no date and leaves the cell blank.
        return f->AsDateTime() > 0 ? SysUtils::DateToStr(f->AsDateTime()) : QString();
    case ftBoolean:
        return f->AsBoolean() ? QStringLiteral("True") : QString();
    case ftInteger:
    case ftSmallint:
    case ftAutoInc:
        // Zero and negative numbers are shown as blank, so an ID or rank of -1 does not appear in
        // the grid.
        return f->AsInteger() > 0 ? f->AsString() : QString();
    case ftFloat:
        // Here 0 is a real value and is shown, while -1 and anything below it give a blank cell.
        return f->AsFloat() > -1 ? f->AsString() : QString();
    default:
        return f->AsString();
    }
}

// Rebuilds the rows and the grid for the current detail and source. The texts are collected while
// reading and put into the grid afterwards, when the number of rows is known.
void TfmGroupEdit::LoadGrid()
{
    // The editor refers to a row by number, and the rows are about to be replaced.
    CloseCellEditor();
    Global::BeginBusyCursor();
    // Runs on an exception too, so the progress display and the busy cursor do not stay behind
    // after a failed load.
    const auto end = qScopeGuard([this] {
        HideProgress();
        ShowCounts();
        grd->InvalidateGrid();
        Global::EndBusyCursor();
    });
    const TDetailKind kind = DetailKind(Detail());
    const bool third = kind == dkFlagged || kind == dkFate;
    grd->SetColCount(third ? 3 : 2);
    if (third)
        grd->SetColWidths(2, 100);
    grd->SetCells(0, 0, QStringLiteral("Visual ID"));
    grd->SetCells(1, 0, cbxDetails->currentText());
    if (third)
        grd->SetCells(2, 0, ThirdCaption(kind));
    FRows.clear();
    // The anchor is an index into the old rows; -1 makes the next Shift click behave like one
    // without an anchor.
    FAnchor = -1;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM ") + AnimalRegister::IARMainTableName() + QStringLiteral(" ORDER BY VisualID"), {});
    const bool onlySelected = rbSelected->isEnabled() && rbSelected->isChecked();
    QStringList values, thirds;
    ShowProgress(QStringLiteral("Loading:"), q->RecordCount());
    int read = 0;
    const TAnimalObj::TDatasetFields fields(q.get());
    // Looked up once, because the fields stay the same from record to record.
    const TField *valueField = ValueField(*q);
    for (q->First(); !q->Eof(); q->Next()) {
        // Counts records read, including those skipped below, since the total is the record count
        // of the whole query.
        StepProgress(++read);
        auto animal = std::make_unique<TAnimalObj>();
        animal->LoadFromDataset(fields);
        if (onlySelected && !FSelectedVIDs.contains(animal->VisualID))
            continue;
        values << DisplayValue(*animal, valueField);
        thirds << (kind == dkFlagged  ? animal->FlaggedComment
                   : kind == dkFate   ? (animal->FateDate > 0 ? SysUtils::DateToStr(animal->FateDate) : QString())
                                      : QString());
        TRow row;
        // In the fate detail, an animal that already has a fate from the pick list is locked. One
        // whose fate is not in that list can still be edited.
        row.ReadOnly = kind == dkFate && animal->FateID > 0 && AnimalJobs::FateInPickList(animal->FateID);
        // The move empties the local pointer, so everything that reads the animal has to come
        // before it.
        row.Animal = std::move(animal);
        FRows.push_back(std::move(row));
    }
    // One extra for the title row, so with no animals the grid still has its titles.
    grd->SetRowCount(int(FRows.size()) + 1);
    for (int r = 0; r < RowCount(); ++r) {
        grd->SetCells(0, r + 1, FRows[size_t(r)].Animal->VisualID);
        grd->SetCells(1, r + 1, values[r]);
        if (third)
            grd->SetCells(2, r + 1, thirds[r]);
    }
}

void TfmGroupEdit::ShowProgress(const QString &Caption, int Total)
{
    lblProgress->setText(Caption);
    // A range of 0 to 0 would make Qt show an endless busy bar; the total is therefore at least 1.
    pbProgress->setRange(0, std::max(Total, 1));
    pbProgress->setValue(0);
    lblProgress->show();
    pbProgress->show();
}

void TfmGroupEdit::StepProgress(int Done)
{
    // The count can pass the total if that was too low, so it is capped at the maximum.
    pbProgress->setValue(std::min(Done, pbProgress->maximum()));
    // The work runs without returning to the event loop, so the bar is repainted directly. Doing
    // so at 250, 500, 750 and so on keeps the painting from slowing the work down.
    if (Done % 250 == 0 && isVisible())
        pbProgress->repaint();
}

void TfmGroupEdit::HideProgress()
{
    lblProgress->hide();
    pbProgress->hide();
}

// Decides how a cell may be edited and serves as the gate for the edit methods. Row counts from 0
// without the title row. Rows out of range, read-only rows and the Visual ID column give ceNone.
TfmGroupEdit::TCellEditor TfmGroupEdit::CellEditor(int Col, int Row) const
{
    if (Row < 0 || Row >= RowCount() || FRows[size_t(Row)].ReadOnly || Col < 1 || Col >= grd->ColCount())
        return ceNone;
    const TDetailKind kind = DetailKind(Detail());
    // The third column takes a date for a fate and text for a flag comment, the latter only while
    // the tick in column 1 is set.
    if (Col == 2)
        return kind == dkFate                                            ? ceDate
               : kind == dkFlagged && !grd->Cells(1, Row + 1).isEmpty() ? ceText
                                                                         : ceNone;
    switch (kind) {
    case dkDate:
        return ceDate;
    case dkParent:
        return ceParent;
    case dkOffFarm:
    case dkSex:
    case dkIntroductionCode:
    case dkRearType:
    case dkBornBy:
    case dkBreed:
    case dkFate:
        return ceList;
    case dkBLUP:
    case dkFlagged:
        return ceTick;
    // Kinds not named above, such as ranks and probabilities, are typed as text.
    default:
        return ceText;
    }
}

// Starts the editor that suits the cell. Ticks and parents are finished within the call, while
// text, list and date editors stay open. False means the cell cannot be edited.
bool TfmGroupEdit::OpenCellEditor(int Col, int Row)
{
    CloseCellEditor();
    const TCellEditor editor = CellEditor(Col, Row);
    const int cell = Row + 1;
    switch (editor) {
    case ceNone:
        return false;
    case ceText:
        grd->MoveCurrent(Col, cell, false);
        grd->ShowEditor();
        return true;
    case ceTick:
        // Toggles: an empty cell becomes "True" and a filled one becomes empty. EditCell does the
        // writing, so the row is marked as changed as well.
        if (Col == 1)
            EditCell(Row, grd->Cells(1, cell).isEmpty() ? QStringLiteral("True") : QString());
        return true;
    case ceParent: {
        int id = -1;
        QString vid;
        if (SearchAnimalForm::SearchForParent(Detail() == QStringLiteral("SIREVID") ? QStringLiteral("M")
                                                                                     : QStringLiteral("F"),
                                              id, vid, -1))
            ParentCellChosen(Row, id, vid);
        return true;
    }
    case ceList:
    case ceDate:
        break;
    }
    // Comes before the editor fields are set, because moving the current cell can trigger
    // OnSelectCell, whose CloseCellEditor would clear them again.
    grd->MoveCurrent(Col, cell, false);
    FEditorCol = Col;
    FEditorRow = cell;
    FEditorKind = editor;
    const QRect r = grd->CellRect(Col, cell);
    FFillingEditor = true;
    // Lasts to the end of the method, so filling, showing and focusing the editor are not taken
    // for a change by the user.
    const auto filled = qScopeGuard([this] { FFillingEditor = false; });
    QWidget *w = nullptr;
    if (editor == ceList) {
        cbxCellList->clear();
        for (int i = 0; i < cbxList->count(); ++i)
            cbxCellList->addItem(cbxList->itemText(i));
        // The cell's text, or the word of a stored code.
        QString text = grd->Cells(Col, cell);
        // Sex and rear type cells may hold a code while the list holds words. The loop converts
        // each word to its code and, where that equals the cell, switches to the word so that it
        // can be found below.
        const TDetailKind kind = DetailKind(Detail());
        if (kind == dkSex || kind == dkRearType)
            for (int i = 0; i < cbxCellList->count(); ++i)
                if ((kind == dkSex ? AnimalCodes::SexTextToCode(cbxCellList->itemText(i))
                                   : AnimalCodes::RearTypeTextToCode(cbxCellList->itemText(i))) == text)
                    text = cbxCellList->itemText(i);
        // Text that is not in the list gives index -1, which leaves the list without a choice;
        // CellEditorDone ignores that state.
        cbxCellList->setCurrentIndex(cbxCellList->findText(text));
        w = cbxCellList;
    } else {
        const QString text = grd->Cells(Col, cell).trimmed();
        // Blank or unreadable text becomes 0, and the editor then starts at today's date. That
        // date is just a starting point and is not written to the cell.
        const TDateTime d = text.isEmpty() ? 0 : SysUtils::StrToDateDef(text, 0);
        cbxCellDate->setDate(d > 0 ? SysUtils::DateTimeToQDate(d) : SysUtils::TodayDate());
        w = cbxCellDate;
    }
    // A cell without a visible area gives an empty rectangle, and the editor then keeps its
    // previous geometry.
    if (!r.isEmpty())
        w->setGeometry(r);
    w->show();
    w->setFocus();
    return true;
}

void TfmGroupEdit::CloseCellEditor()
{
    // The state is cleared before the widgets are hidden. Hiding a focused date editor can fire
    // editingFinished, and its handler then finds no open date editor and does nothing.
    FEditorCol = FEditorRow = -1;
    FEditorKind = ceNone;
    cbxCellList->hide();
    cbxCellDate->hide();
}

// Writes the open editor's value into its cell. It runs on each change, so the editor can be
// closed at any time without a separate commit.
void TfmGroupEdit::CellEditorDone()
{
    if (FEditorRow < 1 || FEditorKind == ceNone)
        return;
    // FEditorRow is a grid row, while the edit methods expect the row without the title.
    const int row = FEditorRow - 1;
    if (FEditorKind == ceList) {
        if (cbxCellList->currentIndex() >= 0)
            EditCell(row, cbxCellList->currentText());
        return;
    }
    const QString date = SysUtils::DateToStr(SysUtils::QDateToDateTime(cbxCellDate->date()));
    // A date in column 2 is the fate date; in column 1 it is the value itself.
    if (FEditorCol == 2)
        EditThirdCell(row, date);
    else
        EditCell(row, date);
}

// Takes the result of the parent search for one row. The ID is kept in the animal object, which is
// where saving reads it, and the cell just displays the Visual ID.
void TfmGroupEdit::ParentCellChosen(int Row, int AnimalID, const QString &VisualID)
{
    // Refuses rows that are read-only or out of range and details other than a parent, so the
    // index below is valid.
    if (CellEditor(1, Row) != ceParent)
        return;
    TRow &row = FRows[size_t(Row)];
    row.Changed = true;
    btnOK->setEnabled(true);
    int code = AnimalLifeCycle::pcAcceptable;
    // A refused parent is explained to the user and leaves both the stored ID and the cell as they
    // were.
    if (!AnimalLifeCycle::CheckParent(row.Animal->AnimalID, AnimalID, code, 0)) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Error"),
                                   AnimalLifeCycle::ParentRefusalText(code, row.Animal->VisualID, VisualID), 1, 0);
        return;
    }
    (Detail() == QStringLiteral("SIREVID") ? row.Animal->SireAID : row.Animal->DamAID) = AnimalID;
    grd->SetCells(1, Row + 1, VisualID);
    grd->InvalidateGrid();
}

void TfmGroupEdit::ShowCounts()
{
    int selected = 0;
    // Counts afresh from the rows, so callers need not keep a running total; they must call this
    // after changing a selection.
    for (const TRow &r : FRows)
        selected += r.Selected ? 1 : 0;
    lblCount->setText(QStringLiteral(" Number of Animals: %1").arg(RowCount()));
    lblSelected->setText(QStringLiteral(" Number Selected: %1").arg(selected));
}

// A plain click selects one row, Ctrl toggles one and Shift selects a run from the anchor. The
// anchor is the last row clicked without such a run.
void TfmGroupEdit::ClickRow(int Row, Qt::KeyboardModifiers Modifiers)
{
    if (Row < 0 || Row >= RowCount())
        return;
    // The anchor does not move here, so runs start again from the same row: with anchor 2, Shift
    // on row 5 selects 2 to 5, and Shift on row 0 then selects 0 to 2. With Ctrl held as well, the
    // earlier selection is kept.
    if ((Modifiers & Qt::ShiftModifier) && FAnchor >= 0) {
        if (!(Modifiers & Qt::ControlModifier))
            for (TRow &r : FRows)
                r.Selected = false;
        for (int i = std::min(FAnchor, Row); i <= std::max(FAnchor, Row); ++i)
            FRows[size_t(i)].Selected = true;
    } else if (Modifiers & Qt::ControlModifier) {
        FRows[size_t(Row)].Selected = !FRows[size_t(Row)].Selected;
        FAnchor = Row;
    } else {
        // Remembered before all rows are cleared, so that a plain click on a selected row leaves
        // nothing selected instead of selecting it again.
        const bool was = FRows[size_t(Row)].Selected;
        for (TRow &r : FRows)
            r.Selected = false;
        FRows[size_t(Row)].Selected = !was;
        FAnchor = Row;
    }
    ShowCounts();
    grd->InvalidateGrid();
}

// How is 1 to select all rows, 0 to select none, and any other value to invert. Read-only rows can
// be selected too; the bulk actions skip them.
void TfmGroupEdit::SelectRows(int How)
{
    for (TRow &r : FRows)
        r.Selected = How == 1 ? true : How == 0 ? false : !r.Selected;
    ShowCounts();
    grd->InvalidateGrid();
}

// Remembers the parent for "Update Grid" and changes no row yet. FParentAID stays at -1 until a
// parent is chosen.
void TfmGroupEdit::SetParent(int AnimalID, const QString &VisualID)
{
    FParentAID = AnimalID;
    FParentVID = VisualID;
    edtParent->setText(VisualID);
}

// Puts the value from the controls into one row, in the cell and, where saving or later checks
// need it, in the animal object. An early return means the row did not take the value and is not
// marked as changed. The caller has already left out unselected and read-only rows.
void TfmGroupEdit::ApplyToRow(int Row, QStringList &RankLines, int &RefusedParents)
{
    TRow &row = FRows[size_t(Row)];
    TAnimalObj &a = *row.Animal;
    const int cell = Row + 1;
    const QString name = Detail();
    const QString listText = cbxList->currentText();
    switch (DetailKind(name)) {
    case dkText:
    case dkWholeNumber:
    case dkSILNumber:
    case dkProbability:
        // For these three details an empty box leaves the row alone; other text details are
        // blanked by it.
        if (name == QStringLiteral("NICKNAME") || name == QStringLiteral("TATTOO") || name == QStringLiteral("OTHERID"))
            if (edtText->text().isEmpty())
                return;
        grd->SetCells(1, cell, edtText->text());
        break;
    case dkRank: {
        bool ok = false;
        // Empty or non-numeric text leaves the row unchanged.
        const int value = edtText->text().toInt(&ok);
        if (!ok)
            return;
        const bool birth = name == QStringLiteral("BIRTHRANK");
        // The new rank is checked against the animal's other rank. An empty line means no
        // conflict; otherwise the line is collected for the report and the row keeps its old
        // value.
        const QString line = RankConflict(a.VisualID, birth, value, a.BirthRank, a.WeanRank);
        if (!line.isEmpty()) {
            RankLines << line;
            return;
        }
        (birth ? a.BirthRank : a.WeanRank) = value;
        grd->SetCells(1, cell, QString::number(value));
        break;
    }
    case dkDate: {
        const TDateTime d = SysUtils::QDateToDateTime(cbxDate->date());
        grd->SetCells(1, cell, d > 0 ? SysUtils::DateToStr(d) : QString());
        break;
    }
    case dkParent: {
        // No parent has been chosen yet, so there is nothing to apply.
        if (FParentAID < 0)
            return;
        int code = 0;
        // Checked for each animal separately, because the same parent can suit one and not
        // another. Refusals are counted and reported once by the caller.
        if (!AnimalLifeCycle::CheckParent(a.AnimalID, FParentAID, code, 0)) {
            ++RefusedParents;
            return;
        }
        (name == QStringLiteral("SIREVID") ? a.SireAID : a.DamAID) = FParentAID;
        grd->SetCells(1, cell, FParentVID);
        break;
    }
    case dkSex:
        a.SetSexText(listText);
        // The cell holds the code, not the word from the list; OpenCellEditor and btnOKClick both
        // allow for this.
        grd->SetCells(1, cell, AnimalCodes::SexTextToCode(listText));
        break;
    case dkBornBy:
        a.BornBy = AnimalCodes::BirthTypeTextToCode(listText);
        grd->SetCells(1, cell, listText);
        break;
    case dkRearType:
        grd->SetCells(1, cell, AnimalCodes::RearTypeTextToCode(listText));
        break;
    case dkBreed:
        a.BreedID = IDOf(FBreeds, listText);
        grd->SetCells(1, cell, listText);
        break;
    case dkOffFarm:
    case dkIntroductionCode:
        grd->SetCells(1, cell, listText);
        break;
    case dkBLUP:
        grd->SetCells(1, cell, chkChecked->isChecked() ? QStringLiteral("True") : QString());
        break;
    case dkFlagged:
        grd->SetCells(1, cell, chkChecked->isChecked() ? QStringLiteral("True") : QString());
        // The comment belongs to the flag, so unticking in bulk empties it too.
        grd->SetCells(2, cell, chkChecked->isChecked() ? edtText->text() : QString());
        break;
    case dkFate:
        // Saving takes the fate from this ID, so it has to be set together with the cell text.
        a.FateID = IDOf(FFates, listText);
        grd->SetCells(1, cell, listText);
        grd->SetCells(2, cell, SysUtils::DateToStr(SysUtils::QDateToDateTime(cbxDate2->date())));
        break;
    case dkNone:
        grd->SetCells(1, cell, edtText->text());
        break;
    }
    row.Changed = true;
}

// Applies the value to the selected rows that are not read-only. Problems are gathered during the
// loop and shown afterwards, so the user gets one message instead of one per animal.
void TfmGroupEdit::btnApplyValClick()
{
    QStringList rankLines;
    int refused = 0;
    for (int r = 0; r < RowCount(); ++r)
        if (FRows[size_t(r)].Selected && !FRows[size_t(r)].ReadOnly)
            ApplyToRow(r, rankLines, refused);
    btnOK->setEnabled(true);
    grd->InvalidateGrid();
    if (!rankLines.isEmpty()) {
        TStringList lines({QStringLiteral("The following animals could not be updated"), QString(),
                           QStringLiteral("Visual ID: Error Message"), QString()});
        for (const QString &l : rankLines)
            lines.Add(l);
        NotesEditor::ShowNotesEditor(lines, 51, nullptr, QStringLiteral("AnimalDetailsGroupEdit.log"));
    }
    if (refused > 0)
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Error"),
                                   QStringLiteral("The parent selected was not valid to one or more of the selected "
                                                  "animal(s)."),
                                   1, 0);
}

void TfmGroupEdit::btnClearValClick()
{
    const TDetailKind kind = DetailKind(Detail());
    for (int r = 0; r < RowCount(); ++r) {
        TRow &row = FRows[size_t(r)];
        if (!row.Selected || row.ReadOnly)
            continue;
        // The row counts as changed even if it was already blank, so saving writes the empty
        // value.
        row.Changed = true;
        // Saving reads parents from the animal object, so clearing the cell alone would keep the
        // old parent.
        if (kind == dkParent)
            (Detail() == QStringLiteral("SIREVID") ? row.Animal->SireAID : row.Animal->DamAID) = -1;
        if (kind == dkFate)
            row.Animal->FateID = -1;
        grd->SetCells(1, r + 1, QString());
        // The fate date or flag comment goes together with the value it belongs to.
        if (grd->ColCount() > 2)
            grd->SetCells(2, r + 1, QString());
    }
    btnOK->setEnabled(true);
    grd->InvalidateGrid();
}

// Sets the value of one row from a cell editor. Typed means the line editor has already put Text
// into the cell, so the cell is written again only when the stored form differs. Parents are
// refused because typed text carries no AnimalID.
void TfmGroupEdit::EditCell(int Row, const QString &Text, bool Typed)
{
    if (Row < 0 || Row >= RowCount() || FRows[size_t(Row)].ReadOnly)
        return;
    TRow &row = FRows[size_t(Row)];
    TAnimalObj &a = *row.Animal;
    const QString name = Detail();
    const TDetailKind kind = DetailKind(name);
    // A parent comes from its search only.
    if (kind == dkParent)
        return;
    QString cell = Text;
    // True when the text is one of the current detail's list entries; the cases below use it to
    // tell a known word from free text.
    const bool listed = cbxList->findText(Text) >= 0;
    switch (kind) {
    case dkRank: {
        // Text that is not a number skips the conflict check and sets the rank to -1, which stands
        // for none.
        bool ok = false;
        const int value = Text.toInt(&ok);
        const bool birth = name == QStringLiteral("BIRTHRANK");
        const QString line = ok ? RankConflict(a.VisualID, birth, value, a.BirthRank, a.WeanRank) : QString();
        if (!line.isEmpty()) {
            // The line starts with the Visual ID and a colon, which the user does not need for a
            // single cell: "A12: text" is shown as "text".
            VekMessage::ShowMessageBox(kCaption, birth ? QStringLiteral("Invalid Birth Rank")
                                                       : QStringLiteral("Invalid Wean Rank"),
                                       line.section(QStringLiteral(": "), 1), 1, 0);
            // The rejected text may already be in the cell, so the previous rank is put back, or a
            // blank if there was none.
            const int previous = birth ? a.BirthRank : a.WeanRank;
            grd->SetCells(1, Row + 1, previous > 0 ? QString::number(previous) : QString());
            return;
        }
        (birth ? a.BirthRank : a.WeanRank) = ok ? value : -1;
        break;
    }
    case dkSex:
        if (listed) {
            a.SetSexText(Text);
            cell = AnimalCodes::SexTextToCode(Text);
        }
        break;
    case dkRearType:
        // A word from the list is stored as its code; any other text stays as entered.
        if (listed)
            cell = AnimalCodes::RearTypeTextToCode(Text);
        break;
    case dkBornBy:
        a.BornBy = AnimalCodes::BirthTypeTextToCode(Text);
        break;
    case dkBreed:
        // A name that is not in the list leaves the animal's breed ID as it was.
        if (listed)
            a.BreedID = IDOf(FBreeds, Text);
        break;
    case dkFate:
        // Blank or unknown text removes the fate ID, which saving then passes on as -1.
        a.FateID = listed ? IDOf(FFates, Text) : -1;
        break;
    case dkBLUP:
    case dkFlagged:
        // Any text counts as ticked and is stored as "True", the form the drawing and saving code
        // expects.
        cell = Text.isEmpty() ? QString() : QStringLiteral("True");
        // Unticking clears the comment.
        if (kind == dkFlagged && cell.isEmpty() && grd->ColCount() > 2)
            grd->SetCells(2, Row + 1, QString());
        break;
    default:
        break;
    }
    // Skips the write when the typed text is already in the cell in its final form.
    if (!Typed || cell != Text)
        grd->SetCells(1, Row + 1, cell);
    row.Changed = true;
    btnOK->setEnabled(true);
    grd->InvalidateGrid();
}

void TfmGroupEdit::EditThirdCell(int Row, const QString &Text, bool Typed)
{
    // Also covers the row range, read-only rows and a comment on an animal that is not flagged, so
    // the index below is valid.
    if (CellEditor(2, Row) == ceNone)
        return;
    // With Typed set, the grid's line editor has already stored the text.
    if (!Typed)
        grd->SetCells(2, Row + 1, Text);
    FRows[size_t(Row)].Changed = true;
    btnOK->setEnabled(true);
    grd->InvalidateGrid();
}

// Collects the changed rows as column values for the current detail and writes them in one call.
// Text and code kinds are read back from the cells, parents and fates from the animal object.
void TfmGroupEdit::btnOKClick()
{
    // Created first and so run last: the button goes off when the method ends, by whichever path.
    const auto end = qScopeGuard([this] { btnOK->setEnabled(false); });
    const QString name = Detail();
    const TDetailKind kind = DetailKind(name);
    std::vector<LSJobAnimals::TGroupEditRow> rows;
    for (int r = 0; r < RowCount(); ++r) {
        const TRow &row = FRows[size_t(r)];
        if (!row.Changed)
            continue;
        const QString cell = grd->Cells(1, r + 1);
        LSJobAnimals::TGroupEditRow out;
        out.AnimalID = row.Animal->AnimalID;
        const QString column = DetailColumn(name);
        QVariant value;
        switch (kind) {
        case dkDate: {
            // A blank or unreadable date becomes 0 and is saved as a null value.
            const TDateTime d = cell.trimmed().isEmpty() ? 0 : SysUtils::StrToDateDef(cell.trimmed(), 0);
            out.Columns.append({column, d > 0 ? QVariant(d) : QVariant()});
            break;
        }
        case dkParent:
            out.Columns.append({column, name == QStringLiteral("SIREVID") ? row.Animal->SireAID : row.Animal->DamAID});
            break;
        case dkOffFarm:
            // Saved as true when the cell reads "Off " plus the farm word, the same text
            // DisplayValue and the list produce.
            out.Columns.append({column, cell == QStringLiteral("Off ") + FarmWord()});
            break;
        case dkSex:
            // A single character is taken as a code already; anything longer is a word from the
            // list and is converted.
            out.Columns.append({column, cell.size() == 1 ? cell : AnimalCodes::SexTextToCode(cell)});
            break;
        case dkIntroductionCode:
        case dkRearType:
            out.Columns.append({column, cell});
            break;
        case dkBornBy:
            out.Columns.append({column, AnimalCodes::BirthTypeTextToCode(cell)});
            break;
        case dkBreed:
            // A name the breed list does not hold leaves the stored breed.
            if (cell.isEmpty())
                out.Columns.append({column, QVariant()});
            else if (IDOf(FBreeds, cell) >= 0)
                out.Columns.append({column, IDOf(FBreeds, cell)});
            break;
        case dkBLUP:
            out.Columns.append({column, !cell.isEmpty()});
            break;
        case dkFlagged:
            out.Columns.append({column, !cell.isEmpty()});
            // The comment is written along with the flag, so an unticked row with its emptied
            // third cell clears the stored comment.
            out.Columns.append({QStringLiteral("FlaggedComment"), grd->Cells(2, r + 1)});
            break;
        case dkFate:
            // A fate is passed in its own fields instead of as a column. An empty cell sends -1,
            // otherwise the ID that was set with the name, plus the date as text.
            out.FateChange = true;
            out.NewFateID = cell.isEmpty() ? -1 : row.Animal->FateID;
            out.FateDateText = grd->Cells(2, r + 1);
            break;
        case dkNone:
            // Continues the loop over the rows, not the switch, so a detail of this kind adds
            // nothing to the save.
            continue;
        default:
            // ColumnValue converts the text for this detail; if it declines, no column is added
            // for the row.
            if (ColumnValue(name, cell, value))
                out.Columns.append({column, value});
        }
        rows.push_back(std::move(out));
    }
    // Nothing is lost by closing the editor here, since its changes went into the cells as they
    // were made.
    CloseCellEditor();
    Global::BeginBusyCursor();
    ShowProgress(QStringLiteral("Saving:"), int(rows.size()));
    const auto busy = qScopeGuard([this] {
        HideProgress();
        Global::EndBusyCursor();
    });
    // Starts as a very late date, so that the minimum taken below can only move FEarliestMove to
    // an earlier day.
    TDateTime earliest = 999999;
    const int written =
        LSJobAnimals::SaveGroupEditRows(rows, earliest, [this](int Done, int) { StepProgress(Done); });
    FEarliestMove = std::min(FEarliestMove, earliest);
    // Stays true once a save has written something, even if a later one writes nothing; the
    // closing result depends on it.
    FSaved = FSaved || written > 0;
}

// Offers to save first, so that a save made on the way out counts too. The result is 1 if anything
// was written while the window was open and 2 otherwise.
void TfmGroupEdit::btnCancelClick()
{
    AskToSave();
    done(FSaved ? 1 : 2);
}

void TfmGroupEdit::btnHelpClick()
{
    ScafoldCommands::OpenScreenFor(
        kCaption, ScafoldCommands::Screen<"ShowTip">(),
        {QStringLiteral("Group Edit Help"), QStringLiteral("Group Edit Help"),
         QStringLiteral("Choose the detail to change. Type a value into a cell to change one animal, or select "
                        "animals by clicking their Visual IDs (hold Ctrl to add one, Shift to add a run) and use "
                        "\"Update Grid\" or \"Clear Grid Values\" for all of them. Some register columns cannot be "
                        "edited here, and the fate of a dead animal cannot be changed here. \"Save Changes\" writes "
                        "the changed rows.")},
        QStringLiteral("TfmGroupEdit.btnHelpClick()"));
}
