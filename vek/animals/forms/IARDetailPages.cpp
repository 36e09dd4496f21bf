/*
 * Shows the register's current animal on a set of tabbed pages, each page a grid or a block of
 * labels with its own Tools menu. The constructor builds the pages; after that AnimalChanged
 * empties the lists and grids and PageChanged reads the records of the open page, so a page's data
 * is fetched when the page is shown. A Load call fills a keyed list, and a Fill method writes that
 * list into a TRecordGrid and ties each row to its record through the object in column 0. Sorting,
 * colouring and deleting find the record again through that object. The owner form supplies the
 * query for the current animal and says whether the transferred-out view is on, which disables the
 * editing items.
 */
#include "vek/animals/forms/IARDetailPages.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalHistory.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/animals/forms/BloodlineForm.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/VIDHistoryForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Individual Animal Records");
const QColor kValueColour = Qt::blue;

// Each link of the rights chain may be null, before rights are loaded or where a role is absent,
// and a null link counts as no right. It gates the breed value items and the generating of breed
// indexes.
bool IARAdminWrite()
{
    TVekPermission *rights = UserCaps::Permissions();
    return rights && rights->GlobalRoles && rights->GlobalRoles->IARAdmin && rights->GlobalRoles->IARAdmin->WriteAllowed();
}

// A cell text as the sort compares it: a date, then a number (the leading digits), else the text.
struct TSortKey {
    // The numbers double as the sort order between kinds: in an ascending column dates come before
    // numbers and numbers before text. A blank cell gets kind 2 and so sorts after every date and
    // number.
    int Kind = 2; // 0 date, 1 number, 2 text
    double Number = 0;
    QString Text;
};

// The grid sorts what the cells display, so the kind is worked out from the text. The date test
// has to come first: "05/03/2020" would otherwise be read as the number 5 and dates would sort by
// day of the month.
TSortKey SortKey(const QString &Text)
{
    TSortKey k;
    const QDate d = QDate::fromString(Text, QStringLiteral("dd/MM/yyyy"));
    if (d.isValid()) {
        k.Kind = 0;
        // The Julian day number rises by one per day, which lets dates share the numeric
        // comparison in KeyLess.
        k.Number = d.toJulianDay();
        return k;
    }
    qsizetype n = 0;
    while (n < Text.size() && (Text[n].isDigit() || Text[n] == QLatin1Char('.') || (n == 0 && Text[n] == QLatin1Char('-'))))
        ++n;
    bool ok = false;
    const double v = n > 0 ? Text.left(n).toDouble(&ok) : 0;
    if (ok) {
        k.Kind = 1;
        k.Number = v;
        return k;
    }
    // Lower case makes the text comparison ignore case, so "angus" and "Angus" tie.
    k.Text = Text.toLower();
    return k;
}

// Comparing the kind first keeps a column of mixed cells in one consistent order, which
// std::stable_sort requires. Number is meaningful for kinds 0 and 1, Text for kind 2.
bool KeyLess(const TSortKey &A, const TSortKey &B)
{
    if (A.Kind != B.Kind)
        return A.Kind < B.Kind;
    return A.Kind == 2 ? A.Text < B.Text : A.Number < B.Number;
}

} // namespace

// The grid starts as a heading row and one blank row; the row count is set before the fixed rows
// so that a row remains below the heading. SortColumn counts as the column already sorted, so the
// first click on its heading reverses the direction.
TRecordGrid::TRecordGrid(const QStringList &Titles, int SortColumn, QWidget *Parent)
    : TStringGrid(Parent), FSortColumn(SortColumn)
{
    SetFixedCols(0);
    SetColCount(int(Titles.size()));
    SetRowCount(2);
    SetFixedRows(1);
    SetDefaultRowHeight(20);
    for (int c = 0; c < Titles.size(); ++c) {
        SetCells(c, 0, Titles[c]);
        // Eight pixels per character plus 16, with a floor of 70: "Date" works out at 48 and gets
        // 70, "Primary Breed" gets 13 * 8 + 16 = 120. The pages widen some columns afterwards.
        SetColWidths(c, qMax(70, int(Titles[c].size()) * 8 + 16));
    }
}

// Prepares the grid for a fill. For more than one record it sizes the grid at once, so 5 records
// make 6 rows with the heading. For 0 or 1 it adds nothing, because the row below the heading
// serves as the blank row or as the single record's row.
void TRecordGrid::ClearRecords(int Records)
{
    RegisterFormUtils::ClearGridRows(this, 1, 2);
    if (Records > 1)
        SetRowCount(1 + Records);
    // Puts the current cell back on the first record row, so that it does not stay on a row of the
    // previous contents.
    MoveCurrent(0, 1, false);
}

// A second click on the same heading reverses the order; another heading starts ascending.
void TRecordGrid::SortBy(int Column)
{
    if (Column == FSortColumn)
        FDescending = !FDescending;
    else {
        FSortColumn = Column;
        FDescending = false;
    }
    SortRows();
}

// Copies the record rows out, sorts the copies and writes them back from the first row under the
// heading. The copy is needed because writing a row overwrites one that has yet to be moved. The
// record pointer travels with its cells; if it stayed behind, a delete or a colour test would act
// on a different record from the one displayed.
void TRecordGrid::SortRows()
{
    struct TRow {
        QStringList Cells;
        void *Object;
        TSortKey Key;
    };
    QList<TRow> rows;
    for (int r = FixedRows(); r < RowCount(); ++r) {
        // A row with no object in column 0 holds no record, as the blank row of an empty grid, and
        // takes no part in the sort.
        if (!Objects(0, r))
            continue;
        TRow row;
        for (int c = 0; c < ColCount(); ++c)
            row.Cells.append(Cells(c, r));
        row.Object = Objects(0, r);
        row.Key = SortKey(Cells(FSortColumn, r));
        rows.append(row);
    }
    if (rows.size() < 2)
        return;
    // Remembered before the rows are rewritten, since afterwards the current row number may belong
    // to another record.
    void *current = CurrentObject();
    // The stable sort keeps rows with equal keys in their present order, so sorting by date and
    // then by trait leaves each trait's rows in date order. Descending swaps the two arguments
    // instead of negating the result: a negated test would call equal keys less than each other,
    // which the algorithm does not allow.
    std::stable_sort(rows.begin(), rows.end(), [this](const TRow &A, const TRow &B) {
        return FDescending ? KeyLess(B.Key, A.Key) : KeyLess(A.Key, B.Key);
    });
    for (int i = 0; i < rows.size(); ++i) {
        const int r = FixedRows() + i;
        for (int c = 0; c < ColCount(); ++c)
            SetCells(c, r, rows[i].Cells[c]);
        SetObjects(0, r, rows[i].Object);
        // The cursor follows the record, found by its pointer, and stays in its column.
        if (rows[i].Object == current)
            MoveCurrent(Col(), r, false);
    }
    InvalidateGrid();
}

// An invalid colour means that the cell keeps its normal text colour. Heading rows are stopped
// here, so the pages' CellColour callbacks are asked about record rows and need not allow for the
// heading.
QColor TRecordGrid::DrawnColour(int Col, int Row) const
{
    if (Row < FixedRows() || !CellColour)
        return QColor();
    return CellColour(Col, Row);
}

// Settles the colours in order of precedence: the palette's defaults, then either the selection or
// the page's own text and background colours, and last the alert red. A selected cell therefore
// loses its blue or red value colour while it is selected.
void TRecordGrid::DrawCell(int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State)
{
    const QPalette &pal = palette();
    const bool fixed = Row < FixedRows();
    QColor bg = fixed ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
    QColor fg = fixed ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Text);
    if ((State & gdSelected) && !fixed) {
        bg = pal.color(QPalette::Highlight);
        fg = Qt::white;
    } else {
        if (const QColor c = DrawnColour(Col, Row); c.isValid())
            fg = c;
        // The condition groups as (not a heading and CellShade is set), so an unset callback is
        // not called. An invalid colour leaves the base background.
        if (const QColor c = !fixed && CellShade ? CellShade(Col, Row) : QColor(); c.isValid())
            bg = c;
    }
    // This comes after the selection's colours on purpose of order: a row under alert is written
    // in red on the highlight background too, where white would hide the alert.
    if (!fixed && RowAlert && RowAlert(Row))
        fg = Qt::red;
    P.fillRect(Rect, bg);
    P.setPen(fg);
    Qt::Alignment align = fixed ? Qt::AlignHCenter : RightAligned.contains(Col) ? Qt::AlignRight : Qt::AlignLeft;
    P.drawText(Rect.adjusted(3, 1, -3, -1), align | Qt::AlignVCenter | Qt::TextSingleLine, Cells(Col, Row));
}

// A press on a heading sorts and stops there, so the base class does not handle it as a press on a
// cell. Presses on records, and those outside the cells, go on to the base class.
void TRecordGrid::GridMouseDown(QMouseEvent *E)
{
    int col = 0, row = 0;
    if (MouseToCell(E->pos(), col, row) && row < FixedRows()) {
        SortBy(col);
        return;
    }
    TStringGrid::GridMouseDown(E);
}

// The base class handles the double-click before the page's callback runs, and a grid without a
// callback just keeps the base behaviour.
void TRecordGrid::GridDblClick(QMouseEvent *E)
{
    TStringGrid::GridDblClick(E);
    if (OnDoubleClick)
        OnDoubleClick();
}

// ---------------------------------------------------------------------------------------------------------------

TIARDetailPages::TIARDetailPages(TfmIARMain *Owner, QTabWidget *PageControl)
    : QObject(Owner), Pages(PageControl), FOwner(Owner)
{
    // Wraps a handler so that its work runs inside RegisterFormUtils::Guarded under a routine
    // name. Routine is kept as a bare pointer until the click comes, so it has to be a string
    // literal or something else that lives as long as the connection.
    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };

    // Other Details: the values of the grid's current row.
    QWidget *other = AddPage(pgOtherDetails, QStringLiteral("Other Details"));
    auto *otherLayout = new QGridLayout(other);
    // These captions are also the keys of OtherValues. FillOtherDetails looks the labels up by the
    // same text, so a caption changed here has to be changed there too, or the lookup finds no
    // label.
    const char *captions[] = {"Electronic ID",       "Other ID",          "NLIS ID",           "Tattoo",
                              "Nickname",            "Birthdate/Age in Days", "Status",        "External Animal",
                              "Sire's Visual ID",    "Sire's Electronic ID", "Sire's Nickname", "Sire's Tattoo",
                              "Dam's Visual ID",     "Dam's Electronic ID", "Dam's Nickname",  "Dam's Tattoo",
                              "Comments"};
    int i = 0;
    for (const char *c : captions) {
        auto *label = new QLabel(QLatin1String(c) + QLatin1Char(':'), other);
        auto *value = new QLabel(other);
        value->setObjectName(QStringLiteral("lblOther%1").arg(i));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(140);
        // Nine rows to a column pair, label and value side by side. Item 8, "Sire's Visual ID",
        // lands in row 8, column 0; item 9 starts the second pair at row 0, column 2; item 16,
        // "Comments", is at row 7, column 2. The buttons can then take row 9 across all four
        // columns.
        const int row = i % 9, col = (i / 9) * 2;
        otherLayout->addWidget(label, row, col);
        otherLayout->addWidget(value, row, col + 1);
        OtherValues.insert(QLatin1String(c), value);
        ++i;
    }
    OtherValues[QStringLiteral("Comments")]->setWordWrap(true);
    auto *actions = new QHBoxLayout;
    btnBloodline = new QPushButton(QStringLiteral("&Bloodline"), other);
    btnBloodline->setObjectName(QStringLiteral("btnBloodline"));
    actions->addWidget(btnBloodline);
    // With no current animal the ID is 0 and the click does nothing. The two history buttons use
    // the same test.
    connect(btnBloodline, &QPushButton::clicked, this, guarded("TfmIARMain.Bloodline()", [this] {
                if (CurrentAnimalID() > 0)
                    BloodlineForm::ShowBloodline(CurrentAnimalID());
            }));
    btnVIDHistory = new QPushButton(QStringLiteral("&VID History"), other);
    btnVIDHistory->setObjectName(QStringLiteral("btnVIDHistory"));
    btnEIDHistory = new QPushButton(QStringLiteral("&EID History"), other);
    btnEIDHistory->setObjectName(QStringLiteral("btnEIDHistory"));
    btnEditAnimal = new QPushButton(QStringLiteral("&Edit Current Animal..."), other);
    btnEditAnimal->setObjectName(QStringLiteral("btnEditAnimal"));
    btnAddAnimal = new QPushButton(QStringLiteral("&Add New Animal..."), other);
    btnAddAnimal->setObjectName(QStringLiteral("btnAddAnimal"));
    actions->addWidget(btnVIDHistory);
    actions->addWidget(btnEIDHistory);
    actions->addWidget(btnEditAnimal);
    actions->addWidget(btnAddAnimal);
    actions->addStretch(1);
    otherLayout->addLayout(actions, 9, 0, 1, 4);
    otherLayout->setColumnStretch(3, 1);
    connect(btnVIDHistory, &QPushButton::clicked, this, guarded("TfmIARMain.VIDHistory()", [this] {
                if (CurrentAnimalID() > 0)
                    TfmSA_VIDHistory::ShowVisualIDHistory(CurrentField("VisualID"), CurrentAnimalID());
            }));
    connect(btnEIDHistory, &QPushButton::clicked, this, guarded("TfmIARMain.EIDHistory()", [this] {
                if (CurrentAnimalID() > 0)
                    TfmSA_VIDHistory::ShowElectronicIDHistory(CurrentField("ElectronicID"), CurrentAnimalID());
            }));

    connect(btnEditAnimal, &QPushButton::clicked, this,
            guarded("TfmIARMain.EditCurrentAnimal()", [this] { FOwner->EditCurrentAnimal(); }));
    connect(btnAddAnimal, &QPushButton::clicked, this,
            guarded("TfmIARMain.AddNewAnimal()", [this] { FOwner->AddNewAnimal(); }));

    // Breed Composition.
    QWidget *breeds = AddPage(pgBreedComposition, QStringLiteral("Breed Composition"));
    auto *breedsLayout = new QVBoxLayout(breeds);
    lblBreedComposition = new QLabel(QStringLiteral("Breed Composition"), breeds);
    lblBreedComposition->setObjectName(QStringLiteral("lblBreedComposition"));
    breedsLayout->addWidget(lblBreedComposition);
    pmBreeds = new QMenu(breeds);
    miEditBreedComposition = pmBreeds->addAction(QStringLiteral("Edit Breed Composition..."));
    miEditBreedComposition->setObjectName(QStringLiteral("miEditBreedComposition"));
    connect(miEditBreedComposition, &QAction::triggered, this,
            guarded("TfmIARMain.EditBreedComposition()", [this] { EditBreedComposition(); }));
    breedsLayout->addWidget(ToolsButton(breeds, pmBreeds), 0, Qt::AlignLeft);
    grdBreeds = new TRecordGrid({QStringLiteral("Breed"), QStringLiteral("%")}, 0, breeds);
    grdBreeds->setObjectName(QStringLiteral("grdBreeds"));
    grdBreeds->RightAligned = {1};
    grdBreeds->SetColWidths(0, 200);
    // OnDoubleClick is a plain callback and not a signal connection, so it calls Guarded itself
    // under the same routine name as the menu item.
    grdBreeds->OnDoubleClick = [this] {
        RegisterFormUtils::Guarded("TfmIARMain.EditBreedComposition()", [this] { EditBreedComposition(); });
    };
    breedsLayout->addWidget(grdBreeds, 1);

    // The page options: the pages' Tools menus hold them above their record actions.
    const auto planItems = [this](QMenu *Menu, int List, const QString &Word) {
        const QString captions[3] = {QStringLiteral("Show BreedPlan ") + Word, QStringLiteral("Show LambPlan ") + Word,
                                     QStringLiteral("Show Other ") + Word};
        const auto &options = ProgramOptions::Flags();
        // The BreedPlan and LambPlan items appear when their program option is on, and "Other"
        // when either is. With both off all three stay hidden, but they are still created, so the
        // miShowPlan entries are filled in either case.
        const bool offered[3] = {options.SA_BreedPlan, options.SA_LambPlan, options.SA_BreedPlan || options.SA_LambPlan};
        static const char *suffixes[3] = {"Wgt", "S", "M"};
        // List is 0 for weights, 1 for single traits and 2 for multiple traits, and picks the
        // suffix of the stored setting. TogglePlanOption uses the same suffixes when it writes, so
        // the two tables have to agree.
        FPlan[List] = DetailRecords::LoadPlanFlags(QLatin1String(suffixes[List]));
        const bool ticked[3] = {FPlan[List].BreedPlan, FPlan[List].LambPlan, FPlan[List].Other};
        for (int k = 0; k < 3; ++k) {
            QAction *a = Menu->addAction(captions[k]);
            a->setCheckable(true);
            a->setChecked(ticked[k]);
            a->setVisible(offered[k]);
            a->setObjectName(QStringLiteral("miShowPlan%1%2").arg(List).arg(k));
            // QAction::triggered comes from a choice in the menu and not from setChecked, so
            // setting the stored ticks writes nothing back. List and k are captured by value
            // because they are gone by the time the item is chosen.
            connect(a, &QAction::triggered, this,
                    [this, List, k] { RegisterFormUtils::Guarded("TfmIARMain.PageOption()", [&] { TogglePlanOption(List, k); }); });
            miShowPlan[List][k] = a;
        }
        Menu->addSeparator();
    };

    // Weights.
    QWidget *weights = AddPage(pgWeights, QStringLiteral("Weights"));
    auto *weightsLayout = new QVBoxLayout(weights);
    pmWeights = new QMenu(weights);
    planItems(pmWeights, 0, QStringLiteral("Weights"));
    miShowWeightNames = pmWeights->addAction(QStringLiteral("Show Weight Names"));
    // Ticked and disabled, so the user cannot change it; FillWeights writes the name column
    // without asking this item.
    miShowWeightNames->setCheckable(true);
    miShowWeightNames->setChecked(true);
    miShowWeightNames->setEnabled(false);
    pmWeights->addSeparator();
    miDeleteWeight = pmWeights->addAction(QStringLiteral("Delete Weight"));
    miDeleteWeight->setObjectName(QStringLiteral("miDeleteWeight"));
    connect(miDeleteWeight, &QAction::triggered, this, guarded("TfmIARMain.DeleteWeight()", [this] { DeleteWeight(); }));
    weightsLayout->addWidget(ToolsButton(weights, pmWeights), 0, Qt::AlignLeft);
    grdWeights = new TRecordGrid({QStringLiteral("Date"), QStringLiteral("Age (Days)"), QStringLiteral("Weight"),
                                  QStringLiteral("Invalid"), QStringLiteral("Comment"), QStringLiteral("IAR Weight Name")},
                                 0, weights);
    grdWeights->setObjectName(QStringLiteral("grdWeights"));
    grdWeights->SetColWidths(5, 150);
    grdWeights->RightAligned = {1, 2};
    // The row's object is the TWeightObj that FillWeights put there, or null on a blank row. A
    // weight is drawn in red when it is invalid and has ApplyRange set; an invalid weight without
    // ApplyRange stays blue and is marked by "Yes" in the Invalid column alone.
    grdWeights->CellColour = [this](int Col, int Row) -> QColor {
        const auto *w = static_cast<const TWeightObj *>(grdWeights->Objects(0, Row));
        if (Col == 3)
            return kValueColour;
        if (Col == 2)
            return w && !w->IsValidWeight && w->ApplyRange ? QColor(Qt::red) : kValueColour;
        return QColor();
    };
    weightsLayout->addWidget(grdWeights, 1);
    AddEditorItems(pgWeights, pmWeights, miDeleteWeight, grdWeights);

    // The two trait pages.
    for (int page : {pgTraitsSingle, pgTraitsMultiple}) {
        const bool multiple = page == pgTraitsMultiple;
        QWidget *w = AddPage(page, multiple ? QStringLiteral("Traits (Multiple)") : QStringLiteral("Traits (Single)"));
        auto *layout = new QVBoxLayout(w);
        QMenu *menu = new QMenu(w);
        planItems(menu, multiple ? 2 : 1, QStringLiteral("Traits"));
        QAction *del = menu->addAction(QStringLiteral("Delete Trait"));
        del->setObjectName(multiple ? QStringLiteral("miDeleteTraitM") : QStringLiteral("miDeleteTraitS"));
        del->setData(multiple ? 2 : 1);
        connect(del, &QAction::triggered, this,
                guarded("TfmIARMain.DeleteTrait()", [this, page] { DeleteTrait(page); }));
        auto *bar = new QHBoxLayout;
        bar->addWidget(ToolsButton(w, menu));
        if (multiple) {
            bar->addWidget(new QLabel(QStringLiteral("F&ilter by Trait"), w));
            cbTraitFilter = new QComboBox(w);
            cbTraitFilter->setObjectName(QStringLiteral("cbTraitFilter"));
            cbTraitFilter->setMinimumWidth(200);
            bar->addWidget(cbTraitFilter);
        }
        bar->addStretch(1);
        layout->addLayout(bar);
        auto *grid = new TRecordGrid({QStringLiteral("Trait"), QStringLiteral("Date"), QStringLiteral("Value"),
                                      QStringLiteral("Invalid"), QStringLiteral("Comment")},
                                     1, w);
        grid->setObjectName(multiple ? QStringLiteral("grdTraitsM") : QStringLiteral("grdTraitsS"));
        grid->SetColWidths(0, 180);
        // The callback captures the local grid by value, so each page's colouring reads the
        // objects of its own grid. Unlike the weights, an invalid trait value is red whatever its
        // ApplyRange says.
        grid->CellColour = [grid](int Col, int Row) -> QColor {
            const auto *r = static_cast<const TTraitRecObj *>(grid->Objects(0, Row));
            if (Col != 2)
                return QColor();
            return r && !r->IsValid ? QColor(Qt::red) : kValueColour;
        };
        layout->addWidget(grid, 1);
        (multiple ? grdTraitsM : grdTraitsS) = grid;
        (multiple ? pmTraitsM : pmTraitsS) = menu;
        (multiple ? miDeleteTraitM : miDeleteTraitS) = del;
        AddEditorItems(page, menu, del, grid);
    }
    // Has to follow the loop, which creates the filter box. It also sets FTraitFilterID, which the
    // first load of the multiple page uses.
    FillTraitFilter();
    // The activated signal is sent for a user's choice and not for setCurrentIndex, so
    // ChooseTraitFilter can set the index itself without being called again.
    connect(cbTraitFilter, &QComboBox::activated, this,
            [this](int Index) { RegisterFormUtils::Guarded("TfmIARMain.TraitFilter()", [&] { ChooseTraitFilter(Index); }); });

    // Breeding values and indexes, shown only when definitions exist.
    const auto count = [](const char *Table) {
        // A table name cannot be a bound parameter, so it is joined into the statement; the
        // callers below pass fixed names. COUNT(*) returns one row even for an empty table, so the
        // field is read without a test for emptiness.
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(Table), {});
        return q->Field(0)->AsInteger();
    };
    QWidget *values = AddPage(pgBreedValues, QStringLiteral("Breeding Values"));
    auto *valuesLayout = new QVBoxLayout(values);
    pmBreedValues = new QMenu(values);
    miDeleteBreedValue = pmBreedValues->addAction(QStringLiteral("Delete Breed Value"));
    miDeleteBreedValue->setObjectName(QStringLiteral("miDeleteBreedValue"));
    connect(miDeleteBreedValue, &QAction::triggered, this,
            guarded("TfmIARMain.DeleteBreedValue()", [this] { DeleteBreedValue(); }));
    valuesLayout->addWidget(ToolsButton(values, pmBreedValues), 0, Qt::AlignLeft);
    grdBreedValues = new TRecordGrid({QStringLiteral("Trait"), QStringLiteral("Date"), QStringLiteral("Value"),
                                      QStringLiteral("Primary Breed"), QStringLiteral("Accuracy"), QStringLiteral("Comment")},
                                     0, values);
    grdBreedValues->setObjectName(QStringLiteral("grdBreedValues"));
    grdBreedValues->SetColWidths(0, 180);
    grdBreedValues->CellColour = [this](int Col, int Row) -> QColor {
        const auto *r = static_cast<const TTraitRecObj *>(grdBreedValues->Objects(0, Row));
        return Col == 2 && r && !r->IsValid && r->ApplyRange ? QColor(Qt::red) : kValueColour;
    };
    valuesLayout->addWidget(grdBreedValues, 1);
    AddEditorItems(pgBreedValues, pmBreedValues, miDeleteBreedValue, grdBreedValues);

    QWidget *indexes = AddPage(pgBreedIndexes, QStringLiteral("Breeding Indexes"));
    auto *indexesLayout = new QVBoxLayout(indexes);
    pmBreedIndexes = new QMenu(indexes);
    miGenerateBreedIndex = pmBreedIndexes->addAction(QStringLiteral("Generate Breed Index values"));
    miGenerateBreedIndex->setObjectName(QStringLiteral("miGenerateBreedIndex"));
    connect(miGenerateBreedIndex, &QAction::triggered, this,
            guarded("TfmIARMain.GenerateBreedIndexValues()", [this] { GenerateBreedIndexValues(); }));
    // Decided afresh each time the menu opens, because the current animal and the view may have
    // changed since the last time. The item needs the admin write right, a current animal with a
    // breed name, and a view other than the transferred-out one.
    connect(pmBreedIndexes, &QMenu::aboutToShow, this, [this] {
        const bool rows = CurrentAnimalID() > 0;
        miGenerateBreedIndex->setEnabled(IARAdminWrite() && rows && !CurrentField("BreedName").isEmpty() &&
                                         !FOwner->TransferredOutView());
    });
    indexesLayout->addWidget(ToolsButton(indexes, pmBreedIndexes), 0, Qt::AlignLeft);
    grdBreedIndexes = new TRecordGrid({QStringLiteral("Breed Index"), QStringLiteral("Last Date"), QStringLiteral("Value"),
                                       QStringLiteral("Comment")},
                                      0, indexes);
    grdBreedIndexes->setObjectName(QStringLiteral("grdBreedIndexes"));
    grdBreedIndexes->SetColWidths(0, 180);
    grdBreedIndexes->SetColWidths(1, 140);
    indexesLayout->addWidget(grdBreedIndexes, 1);

    // Progeny with the details of the chosen offspring.
    QWidget *progeny = AddPage(pgProgeny, QStringLiteral("Progeny"));
    auto *progenyLayout = new QHBoxLayout(progeny);
    grdProgeny = new TRecordGrid({QStringLiteral("Visual ID"), QStringLiteral("Nickname"), QStringLiteral("Age (Yrs)"),
                                  QStringLiteral("Age (Days)"), QStringLiteral("Birth Wgt"), QStringLiteral("Sex"),
                                  QStringLiteral("Status")},
                                 0, progeny);
    grdProgeny->setObjectName(QStringLiteral("grdProgeny"));
    grdProgeny->SetColWidths(0, 110);
    grdProgeny->SetColWidths(1, 140);
    progenyLayout->addWidget(grdProgeny, 3);
    auto *details = new QGridLayout;
    const char *detailCaptions[] = {"Tattoo", "Electronic ID", "Other ID", "Birth Date", "Mob Code", "Paddock",
                                    "Parent VID", "Parent Nickname"};
    // ProgenyValues takes the labels in this order, and ShowProgenyDetails fills them by position,
    // so its values array has to list the same eight details in the same order. The captions of
    // the last two are kept because they change between sire and dam.
    for (int d = 0; d < 8; ++d) {
        auto *label = new QLabel(QLatin1String(detailCaptions[d]), progeny);
        auto *value = new QLabel(progeny);
        value->setObjectName(QStringLiteral("lblProgeny%1").arg(d));
        value->setMinimumWidth(120);
        details->addWidget(label, d, 0);
        details->addWidget(value, d, 1);
        ProgenyValues.append(value);
        if (d == 6)
            lblParentVID = label;
        if (d == 7)
            lblParentNickname = label;
    }
    details->setRowStretch(8, 1);
    progenyLayout->addLayout(details, 1);
    grdProgeny->OnClick = [this] { ShowProgenyDetails(); };

    BuildJobPages();

    // removeTab takes the page out of the tab bar but does not delete it. The grid, menu and items
    // stay valid, so AnimalChanged can go on clearing them, while PageShown and SetActivePage see
    // that the page has no tab.
    if (count("SA_BreedValues") == 0)
        Pages->removeTab(Pages->indexOf(values));
    if (count("SA_BreedIndexes") == 0)
        Pages->removeTab(Pages->indexOf(indexes));
    // Connected last, so neither building the pages nor removing tabs starts a load. The first
    // data comes with AnimalChanged or with the first change of tab.
    connect(Pages, &QTabWidget::currentChanged, this,
            [this] { RegisterFormUtils::Guarded("TfmIARMain.pgctrlMainChange()", [&] { PageChanged(); }); });
}

// Gives the page a number that stays with it while its tab index moves as tabs are added or
// removed. The rest of the class speaks of pages by this number, so anything that needs it, such
// as ToolsButton, has to come after this call.
QWidget *TIARDetailPages::AddPage(int Number, const QString &Caption)
{
    auto *w = new QWidget;
    w->setProperty("PageNumber", Number);
    // Inserting the first page makes it current, which would send currentChanged while the page is
    // still empty and not yet in FPageWidgets.
    const QSignalBlocker block(Pages);
    // The tabs stand in the order of their numbers.
    int at = Pages->count();
    // The new tab goes before the first one with a higher number, or at the end if there is none.
    // With pages 0, 2 and 5 present, page 3 goes in at index 2, before page 5.
    for (int i = 0; i < Pages->count(); ++i)
        if (Pages->widget(i)->property("PageNumber").toInt() > Number) {
            at = i;
            break;
        }
    Pages->insertTab(at, w, Caption);
    FPageWidgets.insert(Number, w);
    FPageCaptions.insert(Number, Caption);
    return w;
}

QPushButton *TIARDetailPages::ToolsButton(QWidget *Page, QMenu *Menu)
{
    auto *b = new QPushButton(QStringLiteral("T&ools"), Page);
    b->setObjectName(QStringLiteral("btnTools%1").arg(Page->property("PageNumber").toInt()));
    connect(b, &QPushButton::clicked, this, [Menu, b] { Global::PopupMenuBelowControl(Menu, b); });
    return b;
}

// Returns the page number, not the tab index; the two part as soon as a tab is removed. Without
// any tab the result is -1, which matches no page.
int TIARDetailPages::ActivePage() const
{
    QWidget *w = Pages->currentWidget();
    return w ? w->property("PageNumber").toInt() : -1;
}

// An unknown number, or a page whose tab was removed, leaves the current page as it is. A real
// change of page brings PageChanged through the tab signal.
void TIARDetailPages::SetActivePage(int Page)
{
    if (QWidget *w = FPageWidgets.value(Page); w && Pages->indexOf(w) >= 0)
        Pages->setCurrentWidget(w);
}

bool TIARDetailPages::PageShown(int Page) const
{
    QWidget *w = FPageWidgets.value(Page);
    return w && Pages->indexOf(w) >= 0;
}

// Returns 0 when the register's query is closed or empty. Callers test for an ID above 0 before
// they read or write records.
int TIARDetailPages::CurrentAnimalID() const
{
    TovQuery *q = FOwner->Query();
    if (!q->Active() || q->IsEmpty())
        return 0;
    return q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
}

// A closed or empty query and a column that the query does not have all read as empty text, so
// callers need no test of their own.
QString TIARDetailPages::CurrentField(const char *Name) const
{
    TovQuery *q = FOwner->Query();
    if (!q->Active() || q->IsEmpty())
        return QString();
    TField *f = q->FindField(QLatin1String(Name));
    return f ? f->AsString() : QString();
}

// Hidden items are passed over. The rule looks at the transferred-out view alone, so a page that
// also depends on a user right has to check that before calling.
void TIARDetailPages::ApplyEnablingRule(const QList<QAction *> &Items)
{
    for (QAction *a : Items)
        if (a->isVisible())
            a->setEnabled(!FOwner->TransferredOutView());
}

// Returns true when the record belongs to a client other than the current one, after telling the
// user, so the caller has to stop on true.
bool TIARDetailPages::RefuseTransferredIn(int ClientID)
{
    if (ClientID == AppContext::CurrentClientID)
        return false;
    VekMessage::ShowMessageBox(QStringLiteral("Transferred Animal"), QStringLiteral("Problem"),
                               QStringLiteral("This animal has been transferred in and cannot be edited."), 1,
                               VekMessage::taCenter);
    return true;
}

// Called for a new current animal. Every page is emptied, not just the open one, because the
// others are filled again only when they are opened and would otherwise still hold the previous
// animal's records. The grid rows point at the objects in these lists, so a list and its grid have
// to be emptied together.
void TIARDetailPages::AnimalChanged()
{
    FBreeds.Clear();
    FWeights.Clear();
    FTraitsS.Clear();
    FTraitsM.Clear();
    FBreedValues.Clear();
    FBreedIndexes.Clear();
    FProgeny.Clear();
    FMatings.Clear();
    FPregTests.Clear();
    FMovements.Clear();
    FSuppFeeds.Clear();
    FVetTasks.Clear();
    for (TRecordGrid *g : {grdBreeds, grdWeights, grdTraitsS, grdTraitsM, grdBreedValues, grdBreedIndexes, grdProgeny,
                           grdMatingsM, grdMatingsF, grdPregTests, grdMovements, grdSuppFeeds, grdVetTasks})
        g->ClearRecords(1);
    // Run here whatever page is open: PageChanged returns early when there is no current animal,
    // and the labels have to go blank then as well.
    FillOtherDetails();
    PageChanged();
}

// Reads the open page's records again on each visit and after each delete, then refills the grid
// and sets the menu items. The Load call has to come before the Fill method, which reads nothing
// but the list and the register's current row.
void TIARDetailPages::PageChanged()
{
    const int page = ActivePage();
    // The third panel shows the number of offspring, which would be wrong beside any other page.
    if (FOwner->StatusPanels.size() > 2)
        FOwner->StatusPanels[2]->clear();
    FOwner->UpdateDetailsReportItem(page == pgOtherDetails ? QStringLiteral("Details") : FPageCaptions.value(page),
                                    page != pgBreedComposition && page != 8);
    // The status panel and the report item are brought up to date before this return, so they fit
    // the page even when the register is empty.
    const int id = CurrentAnimalID();
    if (id <= 0)
        return;
    Global::BeginBusyCursor();
    // The guard gives the cursor back on every way out, including an exception thrown by a load.
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    switch (page) {
    case pgOtherDetails:
        FillOtherDetails();
        break;
    case pgBreedComposition:
        TraitObjects::LoadAnimalBreeds(id, FBreeds);
        FillBreeds();
        ApplyEnablingRule({miEditBreedComposition});
        break;
    case pgWeights:
        TraitObjects::LoadAnimalWeights(id, FWeights);
        FillWeights();
        ApplyEnablingRule({miDeleteWeight, miAddRecord[0], miEditRecord[0]});
        break;
    case pgTraitsSingle:
        TraitObjects::LoadAnimalTraitRecs(id, FTraitsS, QStringLiteral("S"), QString());
        FillTraits(page);
        ApplyEnablingRule({miDeleteTraitS, miAddRecord[1], miEditRecord[1]});
        break;
    // The chosen trait filter outlives the animal: it is applied again in each load until the user
    // picks another.
    case pgTraitsMultiple:
        TraitObjects::LoadAnimalTraitRecs(id, FTraitsM, QStringLiteral("M"),
                                          DetailRecords::TraitFilterCondition(FTraitFilterID));
        FillTraits(page);
        ApplyEnablingRule({miDeleteTraitM, miAddRecord[2], miEditRecord[2]});
        break;
    case pgBreedValues:
        TraitObjects::LoadAnimalBreedValues(id, FBreedValues);
        FillBreedValues();
        // ApplyEnablingRule does not look at rights, so without this test opening the page would
        // enable the editing items for a user who lacks the admin write right.
        if (IARAdminWrite())
            ApplyEnablingRule({miDeleteBreedValue, miAddRecord[3], miEditRecord[3]});
        break;
    case pgBreedIndexes:
        TraitObjects::LoadAnimalBreedIndexes(id, FBreedIndexes);
        FillBreedIndexes();
        break;
    case pgProgeny:
        AnimalHistory::LoadProgeny(id, FProgeny);
        FillProgeny();
        ShowProgenyDetails();
        // The English locale groups the thousands the same way on every machine: 1234 is shown as
        // "1,234".
        FOwner->StatusPanels[2]->setText(QStringLiteral(" Number of Offspring: ") +
                                         QLocale(QLocale::English).toString(FProgeny.Count()));
        break;
    default:
        JobPageChanged(page);
        break;
    }
}

void TIARDetailPages::FillOtherDetails()
{
    TovQuery *q = FOwner->Query();
    const bool rows = q->Active() && !q->IsEmpty();
    // Gives empty text when there is no row or no such column, so the same loop that fills the
    // labels also blanks them.
    const auto text = [q, rows](const char *Field) {
        TField *f = rows ? q->FindField(QLatin1String(Field)) : nullptr;
        return f ? f->DisplayText() : QString();
    };
    const std::pair<const char *, const char *> bound[] = {
        {"Electronic ID", "ElectronicID"},       {"Other ID", "OtherID"},
        {"NLIS ID", "NLISID"},                   {"Tattoo", "Tattoo"},
        {"Nickname", "NickName"},          {"Sire's Visual ID", "SireVID"},
        {"Sire's Electronic ID", "SireEID"},     {"Sire's Nickname", "SireNickname"},
        {"Sire's Tattoo", "SireTattoo"},         {"Dam's Visual ID", "DamVID"},
        {"Dam's Electronic ID", "DamEID"},       {"Dam's Nickname", "DamNickname"},
        {"Dam's Tattoo", "DamTattoo"}};
    for (const auto &[caption, field] : bound)
        OtherValues[QLatin1String(caption)]->setText(text(field));
    TField *comments = rows ? q->FindField(QStringLiteral("Comments")) : nullptr;
    OtherValues[QStringLiteral("Comments")]->setText(comments ? comments->AsString() : QString());
    TField *offFarm = rows ? q->FindField(QStringLiteral("OffFarm")) : nullptr;
    // Blank without a row. With a row, any non-zero OffFarm gives "Yes"; zero, or a query without
    // that column, gives "No".
    OtherValues[QStringLiteral("External Animal")]->setText(
        !rows ? QString() : offFarm && offFarm->AsInteger() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    QString birth = text("BirthDate");
    // The age is joined on when there is one: an AgeDays of 450 adds " / 450" after the birth
    // date. Without it the date stands alone.
    if (rows && !text("AgeDays").isEmpty())
        birth += QStringLiteral(" / ") + text("AgeDays");
    OtherValues[QStringLiteral("Birthdate/Age in Days")]->setText(birth);
}

void TIARDetailPages::FillBreeds()
{
    grdBreeds->ClearRecords(FBreeds.Count());
    const QString breed = CurrentField("BreedName");
    lblBreedComposition->setText(breed.isEmpty() ? QStringLiteral("Breed Composition")
                                                 : QStringLiteral("Breed Composition [") + breed + QLatin1Char(']'));
    // Record i goes to row i + 1, since row 0 is the heading.
    for (int i = 0; i < FBreeds.Count(); ++i) {
        const TBreedObj *b = FBreeds.Objects(i);
        grdBreeds->SetCells(0, i + 1, b->Breed);
        grdBreeds->SetCells(1, i + 1, DetailRecords::BreedPercentText(b->Percentage));
        grdBreeds->SetObjects(0, i + 1, const_cast<TBreedObj *>(b));
    }
}

// Lists the weights that the plan ticks let through, so the number of rows is not known
// beforehand: the grid starts with one record row and grows as needed. Of five weights with two
// filtered out, three fill rows 1 to 3 and the grid ends with 4 rows.
void TIARDetailPages::FillWeights()
{
    grdWeights->ClearRecords(1);
    TovQuery *q = FOwner->Query();
    const TDateTime birth = q->FieldByName(QStringLiteral("BirthDate"))->AsFloat();
    const QString vid = CurrentField("VisualID"), mobCode = CurrentField("MobCode");
    const int mob = q->FieldByName(QStringLiteral("MobID"))->AsInteger();
    DetailRecords::TWeightKindTexts kinds(CurrentAnimalID(), vid, mob, mobCode, birth, &FWeightKinds);
    int row = 1;
    for (int i = 0; i < FWeights.Count(); ++i) {
        TWeightObj *w = FWeights.Objects(i);
        if (!DetailRecords::RowListed(FPlan[0], w->IsBreedPlan, w->IsLambPlan))
            continue;
        if (row >= grdWeights->RowCount())
            grdWeights->SetRowCount(row + 1);
        grdWeights->SetCells(0, row, DetailRecords::DateText(w->TheDate));
        grdWeights->SetCells(1, row, DetailRecords::WeightAgeDays(birth, w->TheDate));
        grdWeights->SetCells(2, row, DetailRecords::WeightText(w->Weight));
        grdWeights->SetCells(3, row, w->IsValidWeight ? QString() : QStringLiteral("Yes"));
        grdWeights->SetCells(4, row, w->Comment);
        grdWeights->SetCells(5, row, kinds.Text(*w));
        // This pointer is what the colouring, SortRows and DeleteWeight read back, so it has to be
        // set for each row that is written.
        grdWeights->SetObjects(0, row, w);
        ++row;
    }
}

// Works as FillWeights does for either trait page. The page picks the grid, the list and the plan
// flags together; FPlan uses 1 for single and 2 for multiple, as the Tools menus do.
void TIARDetailPages::FillTraits(int Page)
{
    const bool multiple = Page == pgTraitsMultiple;
    TRecordGrid *grid = multiple ? grdTraitsM : grdTraitsS;
    TKeyedList<TTraitRecObj> &list = multiple ? FTraitsM : FTraitsS;
    grid->ClearRecords(1);
    int row = 1;
    for (int i = 0; i < list.Count(); ++i) {
        TTraitRecObj *r = list.Objects(i);
        if (!DetailRecords::RowListed(FPlan[multiple ? 2 : 1], r->IsBreedPlan, r->IsLambPlan))
            continue;
        if (row >= grid->RowCount())
            grid->SetRowCount(row + 1);
        grid->SetCells(0, row, r->LongName);
        grid->SetCells(1, row, DetailRecords::DateText(r->TheDate));
        grid->SetCells(2, row, DetailRecords::TraitValueText(*r, multiple));
        grid->SetCells(3, row, r->IsValid ? QString() : QStringLiteral("Yes"));
        grid->SetCells(4, row, r->Comment);
        grid->SetObjects(0, row, r);
        ++row;
    }
}

// No plan option applies to this page, so each record gets a row and the grid is sized once from
// the list's count.
void TIARDetailPages::FillBreedValues()
{
    grdBreedValues->ClearRecords(FBreedValues.Count());
    for (int i = 0; i < FBreedValues.Count(); ++i) {
        TTraitRecObj *r = FBreedValues.Objects(i);
        const int row = i + 1;
        grdBreedValues->SetCells(0, row, r->LongName);
        grdBreedValues->SetCells(1, row, DetailRecords::DateText(r->TheDate));
        grdBreedValues->SetCells(2, row, DetailRecords::BreedValueText(*r));
        grdBreedValues->SetCells(3, row, r->Breed);
        grdBreedValues->SetCells(4, row, DetailRecords::AccuracyText(r->Accuracy));
        grdBreedValues->SetCells(5, row, r->Comment);
        grdBreedValues->SetObjects(0, row, r);
    }
}

void TIARDetailPages::FillBreedIndexes()
{
    grdBreedIndexes->ClearRecords(FBreedIndexes.Count());
    for (int i = 0; i < FBreedIndexes.Count(); ++i) {
        TBreedIndexRecObj *r = FBreedIndexes.Objects(i);
        const int row = i + 1;
        grdBreedIndexes->SetCells(0, row, r->LongName);
        // A LastDate of 0 stands for no date and is left blank instead of being shown as day zero.
        grdBreedIndexes->SetCells(1, row, r->LastDate > 0 ? SysUtils::DateTimeToStr(r->LastDate) : QString());
        grdBreedIndexes->SetCells(2, row, DetailRecords::BreedIndexValueText(*r));
        grdBreedIndexes->SetCells(3, row, r->Comment);
        grdBreedIndexes->SetObjects(0, row, r);
    }
}

void TIARDetailPages::FillProgeny()
{
    grdProgeny->ClearRecords(FProgeny.Count());
    // Neutral captions until an offspring is chosen. They stay so for an animal without progeny,
    // where ShowProgenyDetails returns before setting them.
    lblParentVID->setText(QStringLiteral("Parent VID"));
    lblParentNickname->setText(QStringLiteral("Parent Nickname"));
    for (int i = 0; i < FProgeny.Count(); ++i) {
        TAnimalObj *a = FProgeny.Objects(i);
        const int row = i + 1;
        grdProgeny->SetCells(0, row, a->VisualID);
        grdProgeny->SetCells(1, row, a->NickName);
        // Sorting works on this rounded text: ages of 2.41 and 2.44 both read "2.4", so they tie
        // and keep their order.
        grdProgeny->SetCells(2, row, QString::asprintf("%.1f", a->Age));
        grdProgeny->SetCells(3, row, QString::number(a->AgeDays));
        grdProgeny->SetCells(4, row, QString::asprintf("%.1f", a->Weight) + QStringLiteral("Kg"));
        grdProgeny->SetCells(5, row, a->SexText);
        grdProgeny->SetCells(6, row, a->StatusText);
        grdProgeny->SetObjects(0, row, a);
    }
}

// Shows the offspring on the grid's current row. The labels are cleared first, so a blank row
// leaves no details of the previous one.
void TIARDetailPages::ShowProgenyDetails()
{
    for (QLabel *l : ProgenyValues)
        l->clear();
    const auto *a = static_cast<const TAnimalObj *>(grdProgeny->CurrentObject());
    if (!a)
        return;
    // The details name the other parent. If the current animal is the offspring's sire, the dam is
    // shown and the captions read "Dam"; otherwise the current animal is taken as the dam and the
    // sire is shown.
    const bool bySire = a->SireAID == CurrentAnimalID();
    const QString values[] = {a->Tattoo,  a->ElectronicID, a->OtherID, DetailRecords::DateText(a->BirthDate),
                              a->MobCode, a->Pdk,
                              SysUtils::LeftChars(bySire ? a->DamVID : a->SireVID, 20),
                              SysUtils::LeftChars(bySire ? a->DamNickname : a->SireNickname, 25)};
    for (int i = 0; i < 8; ++i)
        ProgenyValues[i]->setText(QLatin1Char(' ') + values[i]);
    lblParentVID->setText(bySire ? QStringLiteral("Dam VID") : QStringLiteral("Sire VID"));
    lblParentNickname->setText(bySire ? QStringLiteral("Dam Nickname") : QStringLiteral("Sire Nickname"));
}

// Stores one tick and applies it at once. The setting's name joins the kind's prefix and the
// list's suffix: the LambPlan tick (Kind 1) of the weights (List 0) is kept as "SA_MainShowLPWgt".
// The item has already changed its tick when triggered arrives, so isChecked gives the new state.
void TIARDetailPages::TogglePlanOption(int List, int Kind)
{
    static const char *prefixes[3] = {"SA_MainShowBP", "SA_MainShowLP", "SA_MainShowOthers"};
    static const char *suffixes[3] = {"Wgt", "S", "M"};
    const bool ticked = miShowPlan[List][Kind]->isChecked();
    ConfigFiler::SetConfigBoolean(1, QLatin1String(prefixes[Kind]) + QLatin1String(suffixes[List]), ticked);
    bool *flags[3] = {&FPlan[List].BreedPlan, &FPlan[List].LambPlan, &FPlan[List].Other};
    *flags[Kind] = ticked;
    // Refilled from the loaded list, not read again.
    if (List == 0)
        FillWeights();
    else
        FillTraits(List == 1 ? pgTraitsSingle : pgTraitsMultiple);
}

// Rebuilds the choices and keeps the user's by its name, since its position may have moved. If the
// name is gone, the first entry is taken. FTraitFilterID is read back afterwards so that it agrees
// with the box; the grid itself is not reloaded here.
void TIARDetailPages::FillTraitFilter()
{
    const QString chosen = cbTraitFilter->currentText();
    // Clearing and refilling the box would otherwise send index changes for choices that nobody
    // made.
    const QSignalBlocker block(cbTraitFilter);
    cbTraitFilter->clear();
    for (const auto &[name, id] : DetailRecords::TraitFilterChoices())
        cbTraitFilter->addItem(name, id);
    const int at = cbTraitFilter->findText(chosen);
    cbTraitFilter->setCurrentIndex(at >= 0 ? at : 0);
    FTraitFilterID = cbTraitFilter->currentData().toInt();
}

// The filter is stored even without a current animal, so it takes effect at the next load. Unlike
// the plan ticks, it is a condition of the load, so the records have to be read again before the
// refill.
void TIARDetailPages::ChooseTraitFilter(int Index)
{
    cbTraitFilter->setCurrentIndex(Index);
    FTraitFilterID = cbTraitFilter->currentData().toInt();
    const int id = CurrentAnimalID();
    if (id <= 0)
        return;
    TraitObjects::LoadAnimalTraitRecs(id, FTraitsM, QStringLiteral("M"), DetailRecords::TraitFilterCondition(FTraitFilterID));
    FillTraits(pgTraitsMultiple);
}

void TIARDetailPages::DeleteWeight()
{
    const auto *w = static_cast<const TWeightObj *>(grdWeights->CurrentObject());
    // The order matters: with no record, or in the transferred-out view, it returns quietly, and
    // the message about a transferred-in animal comes up just for a record that could otherwise be
    // deleted.
    if (!w || FOwner->TransferredOutView() || RefuseTransferredIn(w->ClientID))
        return;
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    DetailRecords::DeleteWeightRecord(CurrentAnimalID(), *w);
    // Reads the page again so that the grid matches the database. w points at an object of the
    // list being reloaded, so it must not be used after this call.
    PageChanged();
}

// Page decides which trait grid supplies the record; the checks and the reload are those of
// DeleteWeight.
void TIARDetailPages::DeleteTrait(int Page)
{
    TRecordGrid *grid = Page == pgTraitsMultiple ? grdTraitsM : grdTraitsS;
    const auto *r = static_cast<const TTraitRecObj *>(grid->CurrentObject());
    if (!r || FOwner->TransferredOutView() || RefuseTransferredIn(r->ClientID))
        return;
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    DetailRecords::DeleteTraitRecord(CurrentAnimalID(), *r);
    PageChanged();
}

// Asks first, because the breed indexes may draw on the value. Any answer but the confirming one
// leaves everything as it was.
void TIARDetailPages::DeleteBreedValue()
{
    const auto *r = static_cast<const TTraitRecObj *>(grdBreedValues->CurrentObject());
    if (!r)
        return;
    if (VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Confirm"),
                                   QStringLiteral("Deleting this breed value may affect breed index values.\r\rDo you "
                                                  "want to delete this breed value?"),
                                   4, VekMessage::taCenter) != 6)
        return;
    // The call is given the animal and the trait, and not the date or value of the chosen row.
    DetailRecords::DeleteBreedValueRecords(CurrentAnimalID(), r->TraitID);
    PageChanged();
}

void TIARDetailPages::GenerateBreedIndexValues()
{
    const int id = CurrentAnimalID();
    // The item's enabled state was set when the menu last opened, so the conditions tested there
    // hold for this call as well.
    if (id <= 0 || !miGenerateBreedIndex->isEnabled())
        return;
    QString problem;
    BreedValueObjects::RecalculateBreedIndexes(id, CurrentField("VisualID"), CurrentField("BreedName"), problem,
                                               CurrentField("Sex"));
    // The new index values are in the database and not in FBreedIndexes, so the page is loaded
    // again to show them.
    PageChanged();
}
