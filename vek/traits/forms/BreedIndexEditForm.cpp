/*
 * Runs the dialog that adds or edits a breed index, with a TBreedFields panel for the descriptive
 * fields and a second page where a formula is put together element by element. FFormula holds the
 * formula and the position in it; the text box is a read-only picture of it that Redraw renews.
 * Operator buttons, menu entries and the constant prompt all lead to Insert, while the ticked
 * breeds and the sex decide which breed values the menu offers. OK runs CheckOK, which checks,
 * saves and hands the ID back through the caller's object.
 */
#include "vek/traits/forms/BreedIndexEditForm.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/FormulaCheck.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/forms/BreedFields.h"
#include "vek/traits/forms/InputDialog.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kCentred = VekMessage::taCenter;
}

// BreedIndex is kept by reference, so it must outlive the dialog. Only its ID and its breeds are
// read; when editing, the other fields come from storage.
TfmBreedIndex::TfmBreedIndex(bool Add, TBVObj &BreedIndex, QWidget *Parent)
    : T_KeyForm(Parent), FAdd(Add), FBreedIndex(BreedIndex)
{
    setObjectName(QStringLiteral("fmBreedIndex"));
    setWindowTitle(QStringLiteral("Breed Index"));
    SetHelpContext(40006);
    pnlTitle = new QLabel(Add ? QStringLiteral("Add Breed Index") : QStringLiteral("Edit Breed Index"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    pgcPages = new QTabWidget(this);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    Fields = new TBreedFields(false, pgcPages);
    Fields->edtRangeFrom->SetValue(0);
    pgcPages->addTab(Fields, QStringLiteral("Details"));

    auto *calc = new QWidget(pgcPages);
    const auto button = [calc](const char *Name, const QString &Text, const char *Hint) {
        auto *b = new QPushButton(Text, calc);
        b->setObjectName(QLatin1String(Name));
        b->setToolTip(QLatin1String(Hint));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("+"), "Add");
    btnSubtract = button("btnSubtract", QStringLiteral("\u2212"), "Subtract");
    btnMultiply = button("btnMultiply", QStringLiteral("\u00d7"), "Multiply");
    btnDivide = button("btnDivide", QStringLiteral("\u00f7"), "Divide");
    btnLeft = button("btnLeft", QStringLiteral("("), "Left Parentheses");
    btnRight = button("btnRight", QStringLiteral(")"), "Right Parentheses");
    for (QPushButton *b : {btnAdd, btnSubtract, btnMultiply, btnDivide, btnLeft, btnRight}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFixedWidth(36);
    }
    btnBreedValue = button("btnBreedValue", QStringLiteral("&Breed Value"), "");
    pmBreedValues = new QMenu(this);
    pmBreedValues->setObjectName(QStringLiteral("pmBreedValues"));
    btnBreedValue->setMenu(pmBreedValues);
    btnConstant = button("btnConstant", QStringLiteral("Const&ant..."), "");
    btnValidate = button("btnValidate", QStringLiteral("&Validate"), "");
    btnClear = button("btnClear", QStringLiteral("C&lear"), "");
    btnDelete = button("btnDelete", QStringLiteral("&Delete"), "");
    btnMoveLeft = button("btnMoveLeft", QStringLiteral("<"), "Move Cursor Left");
    btnMoveRight = button("btnMoveRight", QStringLiteral(">"), "Move Cursor Right");
    auto *instructions = new QTextEdit(calc);
    instructions->setReadOnly(true);
    instructions->setHtml(QStringLiteral("1) New item is always inserted to the <b>Left</b> of the cursor.<br>2) To delete an "
                                         "item, select it first by using the <b>Left</b> or <b>Right</b> button."));
    instructions->setMaximumHeight(56);
    redtFormula = new QTextEdit(calc);
    redtFormula->setObjectName(QStringLiteral("redtFormula"));
    redtFormula->setReadOnly(true);
    redtFormula->setMaximumHeight(70);
    auto *operators = new QGroupBox(QStringLiteral("Operators"), calc);
    auto *operatorsLayout = new QHBoxLayout(operators);
    for (QPushButton *b : {btnAdd, btnSubtract, btnMultiply, btnDivide, btnLeft, btnRight})
        operatorsLayout->addWidget(b);
    auto *insert = new QGroupBox(QStringLiteral("Insert"), calc);
    auto *insertLayout = new QHBoxLayout(insert);
    insertLayout->addWidget(btnBreedValue);
    insertLayout->addWidget(btnConstant);
    auto *calcLayout = new QVBoxLayout(calc);
    auto *groups = new QHBoxLayout;
    groups->addWidget(operators);
    groups->addWidget(insert);
    calcLayout->addLayout(groups);
    calcLayout->addWidget(instructions);
    calcLayout->addWidget(redtFormula);
    auto *edit = new QHBoxLayout;
    for (QPushButton *b : {btnMoveLeft, btnMoveRight, btnDelete, btnClear, btnValidate})
        edit->addWidget(b);
    edit->addStretch(1);
    calcLayout->addLayout(edit);
    calcLayout->addStretch(1);
    pgcPages->addTab(calc, QStringLiteral("Calculation"));

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    layout->addWidget(pgcPages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(520, 600);

    // Runs before the signals of the sex box and breed list are connected, so ticking the stored
    // breeds does not refill the menu row by row; the single FillBreedValueMenu call below covers
    // them all. When no definition is loaded, the fields keep the defaults of TBreedFields.
    if (!Add) {
        TBVObj stored;
        if (BreedIndexDefs::LoadBreedIndex(BreedIndex.BreedValueID, stored))
            Fields->Show(stored, BreedIndex.Breeds);
        BreedIndexDefs::LoadFormula(BreedIndex.BreedValueID, FFormula);
    }
    btnValidate->setEnabled(false);
    FillBreedValueMenu();
    Redraw();

    // Wraps a slot so that its work runs through RegisterFormUtils::Guarded under the routine's
    // name. Routine is captured as a bare pointer, so pass string literals.
    const auto guarded = [this](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    // The number is what goes into the formula: divide is 3 and multiply 4, the reverse of the
    // button order. Breed values go in as 7 and constants as 8. Each handler copies its number,
    // since this array is gone once the constructor returns.
    const std::pair<QPushButton *, int> kinds[] = {{btnAdd, 1}, {btnSubtract, 2}, {btnMultiply, 4},
                                                   {btnDivide, 3}, {btnLeft, 5},    {btnRight, 6}};
    for (const auto &[b, kind] : kinds)
        connect(b, &QPushButton::clicked, this, guarded("TfmBreedIndex.OperatorClick()", [this, kind = kind] { Insert(kind); }));
    connect(btnConstant, &QPushButton::clicked, this, guarded("TfmBreedIndex.btnConstantClick()", [this] { AskConstant(); }));
    connect(btnMoveLeft, &QPushButton::clicked, this, [this] { MoveLeft(); });
    connect(btnMoveRight, &QPushButton::clicked, this, [this] { MoveRight(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteElement(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { ClearFormula(); });
    connect(btnValidate, &QPushButton::clicked, this, guarded("TfmBreedIndex.btnValidateClick()", [this] { CheckFormula(false); }));
    // A change of sex or breeds refreshes only what can be inserted next; elements already in the
    // formula stay and are judged by CheckBreedsAndSex on OK.
    connect(Fields->cbxSex, &QComboBox::currentIndexChanged, this,
            guarded("TfmBreedIndex.cbxSexChange()", [this] { FillBreedValueMenu(); }));
    connect(Fields->lbxBreeds, &QListWidget::itemChanged, this,
            guarded("TfmBreedIndex.lbxBreedsClickCheck()", [this] { FillBreedValueMenu(); }));
    // done(1) is the result that BreedFields::Add and Edit take as saved; any other, such as the 2
    // of Cancel, counts as not saved.
    connect(btnOK, &QPushButton::clicked, this, guarded("TfmBreedIndex.btnOKClick()", [this] {
                if (CheckOK())
                    done(1);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Has to follow each change of FFormula or of the position in it, as the text, the marked element
// and the button states are all taken from there.
void TfmBreedIndex::Redraw()
{
    redtFormula->setPlainText(FFormula.Line());
    const auto [first, length] = FFormula.Highlight();
    // setPlainText drops the old selection, so the mark is set again after it. With first 4 and
    // length 3 the anchor stands at 4 and the cursor at 7, which selects three characters; a
    // length of 0 or less leaves a bare cursor at first. textCursor returns a copy, hence
    // setTextCursor.
    QTextCursor cursor = redtFormula->textCursor();
    cursor.setPosition(first);
    cursor.setPosition(first + std::max(0, length), QTextCursor::KeepAnchor);
    redtFormula->setTextCursor(cursor);
    btnMoveLeft->setEnabled(FFormula.CanMove());
    btnMoveRight->setEnabled(FFormula.CanMove());
    btnDelete->setEnabled(FFormula.CanDelete());
}

// Value is the breed value's ID for kind 7 and -1 for the others. Text is the breed value's name
// or the constant as entered, and stays empty for operators.
void TfmBreedIndex::Insert(int Kind, int Value, const QString &Text)
{
    FFormula.Insert(Kind, Value, Text);
    btnValidate->setEnabled(true);
    Redraw();
}

void TfmBreedIndex::AskConstant()
{
    QString value;
    if (InputDialog::InputValueDialog(windowTitle(), QStringLiteral("Constant"), QStringLiteral("Value"), 2, value, true))
        Insert(8, -1, value);
    btnValidate->setEnabled(true);
}

// Moves the position kept in FFormula. Clicking into the text box does not move it, because the
// box's cursor is set by Redraw and never read back into the formula.
void TfmBreedIndex::MoveLeft()
{
    FFormula.MoveLeft();
    Redraw();
}

void TfmBreedIndex::MoveRight()
{
    FFormula.MoveRight();
    Redraw();
}

void TfmBreedIndex::DeleteElement()
{
    FFormula.DeleteSelected();
    Redraw();
}

// An empty formula turns the Validate button off, but CheckOK still runs CheckFormula on it.
void TfmBreedIndex::ClearFormula()
{
    FFormula.Clear();
    btnValidate->setEnabled(false);
    Redraw();
}

// Only the kinds go to the check, so it judges the sequence of elements and not which breed value
// or number stands in it. Errors are shown even when Silent is true; the flag suppresses only the
// success message.
bool TfmBreedIndex::CheckFormula(bool Silent)
{
    const QStringList errors = FormulaCheck::CheckFormula(FFormula.Kinds());
    if (!errors.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), FormulaCheck::ErrorText(errors), 0,
                                   VekMessage::taLeftJustify);
        return false;
    }
    if (!Silent)
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("No Errors"),
                                   QStringLiteral("There are no errors in the formula"), 5, kCentred);
    return true;
}

// Needed although the menu filters its entries: the breeds or the sex may be changed after a breed
// value was inserted, for example from Male to Female.
bool TfmBreedIndex::CheckBreedsAndSex()
{
    QString problem;
    {
        // The inner block destroys busy before the message box below waits for the user.
        TraitsSession::TBusy busy;
        problem = BreedIndexDefs::BreedsAndSexProblem(FFormula, Fields->BreedIDs(), Fields->SexLetter());
    }
    if (problem.isEmpty())
        return true;
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), problem, 1, kCentred);
    return false;
}

// Clearing the menu also deletes its old actions and with them their connections. Without a ticked
// breed no choices are looked up and the menu stays empty.
void TfmBreedIndex::FillBreedValueMenu()
{
    pmBreedValues->clear();
    const QList<int> breeds = Fields->BreedIDs();
    if (breeds.isEmpty())
        return;
    for (const auto &[id, name] : BreedIndexDefs::BreedValueChoices(breeds, Fields->SexLetter())) {
        QAction *a = pmBreedValues->addAction(name);
        a->setToolTip(name);
        a->setData(id);
        a->setObjectName(QStringLiteral("miBreedValue%1").arg(id));
        connect(a, &QAction::triggered, this, [this, id = id, name = name] { Insert(7, id, name); });
    }
    btnBreedValue->setEnabled(!pmBreedValues->isEmpty());
}

// Each step reports its own problem and ends the run: name, empty fields, range, formula, breeds
// and sex, then the save. On false the dialog stays open with everything entered.
bool TfmBreedIndex::CheckOK()
{
    const QString name = Fields->edtLongName->text().trimmed();
    // The index's own ID goes along so that its stored name can be told apart from another
    // index's; for a new index it is -1.
    if (BreedIndexDefs::BreedIndexNameTaken(name, FBreedIndex.BreedValueID)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   QStringLiteral("Long Name \"%1\" already exist.\r\n\r\nPlease enter another name.").arg(name),
                                   1, kCentred);
        return false;
    }
    if (!Fields->FieldsFilled(windowTitle()))
        return false;
    if (Fields->chkApplyRange->isChecked() && !Fields->RangeInOrder(windowTitle()))
        return false;
    if (!CheckFormula(true) || !CheckBreedsAndSex())
        return false;
    TBVObj values;
    values.BreedValueID = FBreedIndex.BreedValueID;
    Fields->StoreTo(values);
    try {
        BreedIndexDefs::SaveBreedIndex(values, Fields->BreedIDs(), FFormula);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SaveBreedIndex"));
        return false;
    }
    // BreedFields::Add reads the new ID from here. The caller's other members stay as they were
    // passed in, so they do not show what was entered.
    FBreedIndex.BreedValueID = values.BreedValueID;
    return true;
}

namespace BreedIndexEditForm {

bool AddBreedIndex(int &BreedIndexID)
{
    return BreedFields::Add<TfmBreedIndex>(BreedIndexID);
}

bool EditBreedIndex(TBVObj &BreedIndex)
{
    return BreedFields::Edit<TfmBreedIndex>(BreedIndex);
}

} // namespace BreedIndexEditForm
