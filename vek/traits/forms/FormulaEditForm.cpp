/*
 * Edits a formula as a row of elements with a cursor, and with it the formula's name, comment,
 * export name and date. The buttons, menus and keys all end in calls on FStored.Formula, and
 * Redraw then brings the text, the highlighted element and the button states back in line with it.
 * The formula and its date change in FStored at once, the text fields only when CheckOK passes;
 * nothing reaches the database until EditFormula stores the result after the dialog closes with 1.
 * Two smaller dialogs ask for the options of an average and for the formula's date.
 */
#include "vek/traits/forms/FormulaEditForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/forms/InputDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using TraitFormulas::TElement;

namespace {

const QString kCaption = QStringLiteral("Formula");

// Buttons made here never take the focus, so clicking one leaves it where it was. OK and Cancel
// are made separately and can be reached with Tab, from where keyPressEvent handles the formula
// keys.
QPushButton *Button(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The IDs of the browser's columns by kind letter: the text between a name's first character and its first "~",
// whole numbers only.
QStringList ColumnIDs(const QStringList &Fields, QChar Kind)
{
    QStringList ids;
    // Starts at 1 because the first field is the visual ID and not a trait, weight or calculated
    // column.
    for (int i = 1; i < Fields.size(); ++i) {
        const QString &f = Fields[i];
        if (!f.startsWith(Kind))
            continue;
        // For "T12~Weaning" the tilde is at 3, so two characters from position 1 give "12".
        const QString id = f.mid(1, f.indexOf(QLatin1Char('~')) - 1);
        bool ok = false;
        id.toInt(&ok);
        // The IDs are later pasted into an IN (...) list, so text that is not a whole number must
        // not get through. One trait can fill several columns, and its ID is still listed once.
        if (ok && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// Runs the query and collects its first column, in the query's order.
QStringList Names(const QString &SQL)
{
    QStringList names;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {});
    for (q->First(); !q->Eof(); q->Next())
        names << q->Field(0)->AsString();
    return names;
}

} // namespace

TfmFormulaEdit::TfmFormulaEdit(int FormulaID, const QStringList &BrowserFields, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmFormulaEdit"));
    setWindowTitle(kCaption);
    pnlTitle = new QLabel(FormulaID == -1 ? QStringLiteral("New Formula") : QStringLiteral("Edit Formula"), this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    RegisterFormUtils::MakeTitle(pnlTitle);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    memComment = new QPlainTextEdit(this);
    memComment->setObjectName(QStringLiteral("memComment"));
    memComment->setMaximumHeight(48);
    edtExportName = new QLineEdit(this);
    edtExportName->setObjectName(QStringLiteral("edtExportName"));
    auto *fields = new QGridLayout;
    // Makes a label whose Alt key, the letter after "&", moves the focus to its edit.
    const auto label = [this](const QString &Text, QWidget *Buddy) {
        auto *l = new QLabel(Text, this);
        l->setBuddy(Buddy);
        return l;
    };
    fields->addWidget(label(QStringLiteral("&Name"), edtName), 0, 0);
    fields->addWidget(edtName, 0, 1);
    fields->addWidget(label(QStringLiteral("Co&mment"), memComment), 1, 0, Qt::AlignTop);
    fields->addWidget(memComment, 1, 1);
    fields->addWidget(label(QStringLiteral("E&xport Name"), edtExportName), 2, 0);
    fields->addWidget(edtExportName, 2, 1);

    redtFormula = new QTextEdit(this);
    redtFormula->setObjectName(QStringLiteral("redtFormula"));
    redtFormula->setReadOnly(true);
    redtFormula->setFocusPolicy(Qt::NoFocus);
    redtFormula->setMaximumHeight(70);

    auto *operators = new QGroupBox(QStringLiteral("Operators"), this);
    btnAverage = Button(operators, "btnAverage", QStringLiteral("Average..."));
    btnSum = Button(operators, "btnSum", QStringLiteral("Sum"));
    // Checkable, because these two show a state of the current element, while the other operator
    // buttons insert a new one. Redraw sets that state.
    for (QPushButton *b : {btnAverage, btnSum})
        b->setCheckable(true);
    btnMultiply = Button(operators, "btnMultiply", QStringLiteral("\u00d7"));
    btnDivide = Button(operators, "btnDivide", QStringLiteral("\u00f7"));
    btnSubtract = Button(operators, "btnSubtract", QStringLiteral("-"));
    btnAdd = Button(operators, "btnAdd", QStringLiteral("+"));
    btnOpen = Button(operators, "btnOpen", QStringLiteral("("));
    btnClose = Button(operators, "btnClose", QStringLiteral(")"));
    auto *operatorsLayout = new QHBoxLayout(operators);
    for (QPushButton *b : {btnAverage, btnSum, btnMultiply, btnDivide, btnSubtract, btnAdd, btnOpen, btnClose})
        operatorsLayout->addWidget(b);
    for (QPushButton *b : {btnMultiply, btnDivide, btnSubtract, btnAdd, btnOpen, btnClose})
        b->setFixedWidth(32);

    auto *insert = new QGroupBox(QStringLiteral("Insert"), this);
    btnTrait = Button(insert, "btnTrait", QStringLiteral("&Trait"));
    btnWeight = Button(insert, "btnWeight", QStringLiteral("&Weight"));
    btnCalc = Button(insert, "btnCalc", QStringLiteral("&Calc"));
    btnConstant = Button(insert, "btnConstant", QStringLiteral("Const&ant..."));
    btnDate = Button(insert, "btnDate", QStringLiteral("Date..."));
    btnBV = Button(insert, "btnBV", QStringLiteral("&BV"));
    pmTraits = new QMenu(this);
    pmCalcs = new QMenu(this);
    pmBVs = new QMenu(this);
    // A button with a menu opens it when pressed; the insertion happens in the menu's actions,
    // which FillInsertMenus creates.
    btnTrait->setMenu(pmTraits);
    btnCalc->setMenu(pmCalcs);
    btnBV->setMenu(pmBVs);
    auto *insertLayout = new QHBoxLayout(insert);
    for (QPushButton *b : {btnTrait, btnWeight, btnCalc, btnConstant, btnDate, btnBV})
        insertLayout->addWidget(b);

    auto *instructions = new QPlainTextEdit(this);
    instructions->setReadOnly(true);
    instructions->setFocusPolicy(Qt::NoFocus);
    instructions->setPlainText(QStringLiteral("1) New item is always inserted to the Left of the cursor.\n2) To delete an "
                                              "item, select it first by using the Left or Right button."));
    instructions->setMaximumHeight(44);

    btnValidate = Button(this, "btnValidate", QStringLiteral("&Validate"));
    btnClear = Button(this, "btnClear", QStringLiteral("C&lear"));
    btnDelete = Button(this, "btnDelete", QStringLiteral("&Delete"));
    btnMoveLeft = Button(this, "btnMoveLeft", QStringLiteral("<"));
    btnMoveRight = Button(this, "btnMoveRight", QStringLiteral(">"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    layout->addLayout(fields);
    auto *groups = new QHBoxLayout;
    groups->addWidget(operators);
    groups->addWidget(insert);
    layout->addLayout(groups);
    layout->addWidget(instructions);
    layout->addWidget(redtFormula);
    auto *edit = new QHBoxLayout;
    for (QPushButton *b : {btnMoveLeft, btnMoveRight, btnDelete, btnClear, btnValidate})
        edit->addWidget(b);
    edit->addStretch(1);
    edit->addWidget(btnOK);
    edit->addWidget(btnCancel);
    layout->addLayout(edit);
    resize(720, 420);

    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    // The numbers are the element types of the operators: 1 add, 2 subtract, 3 divide, 4 multiply,
    // 5 open and 6 close bracket. The other types used in this form are 7 trait, 8 constant, 9
    // weight, 10 calculated field and 11 breed value.
    const std::pair<QPushButton *, int> ops[] = {{btnAdd, 1},      {btnSubtract, 2}, {btnDivide, 3},
                                                 {btnMultiply, 4}, {btnOpen, 5},     {btnClose, 6}};
    for (const auto &[b, type] : ops)
        connect(b, &QPushButton::clicked, this,
                guarded("TfmFormulaEdit.OperatorClick()", [this, type = type] { InsertOperator(type); }));
    connect(btnWeight, &QPushButton::clicked, this, guarded("TfmFormulaEdit.btnWeightClick()", [this] {
                TElement e;
                // A weight element is given its type alone; unlike a trait, it gets no ID as its
                // value.
                e.Type = 9;
                Insert(e);
            }));
    connect(btnConstant, &QPushButton::clicked, this, guarded("TfmFormulaEdit.btnConstantClick()", [this] { AskConstant(); }));
    connect(btnDate, &QPushButton::clicked, this, guarded("TfmFormulaEdit.btnDateClick()", [this] { EditDate(); }));
    connect(btnMoveLeft, &QPushButton::clicked, this, [this] { MoveLeft(); });
    connect(btnMoveRight, &QPushButton::clicked, this, [this] { MoveRight(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteElement(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { ClearFormula(); });
    connect(btnValidate, &QPushButton::clicked, this, guarded("TfmFormulaEdit.btnValidateClick()", [this] { Validate(); }));
    // By the time clicked arrives, a checkable button has already flipped, so isChecked() is the
    // state the user asks for.
    connect(btnAverage, &QPushButton::clicked, this,
            guarded("TfmFormulaEdit.btnAverageClick()", [this] { AverageToggled(btnAverage->isChecked()); }));
    connect(btnSum, &QPushButton::clicked, this,
            guarded("TfmFormulaEdit.btnSumClick()", [this] { SumToggled(btnSum->isChecked()); }));
    // textEdited comes only from typing, so the setText calls during loading and in CheckOK do not
    // touch the export name. For a new formula the export name follows the name as it is typed;
    // for an existing one it stays as stored.
    connect(edtName, &QLineEdit::textEdited, this, [this, FormulaID](const QString &Text) {
        if (FormulaID == -1)
            edtExportName->setText(Text);
    });
    connect(btnOK, &QPushButton::clicked, this, guarded("TfmFormulaEdit.btnOKClick()", [this] {
                if (CheckOK())
                    done(1);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });

    if (FormulaID != -1 && TraitFormulas::LoadFormula(FormulaID, FStored)) {
        edtName->setText(FStored.Name);
        memComment->setPlainText(FStored.Comment);
        edtExportName->setText(FStored.ExportName);
        // CheckOK compares with this name to tell a renamed formula from an unchanged one. It
        // stays empty for a new formula.
        FOpeningName = FStored.Name;
    }
    // Set after the load, so FStored carries the caller's ID in every case, -1 for a new formula;
    // the name check and the storing both work from FStored.
    FStored.FormulaID = FormulaID;
    btnValidate->setEnabled(FormulaID != -1);
    btnDelete->setEnabled(FormulaID != -1);
    FillInsertMenus(BrowserFields);
    // Comes last because it needs the loaded formula and sets the state of the move, Average and
    // Sum buttons.
    Redraw();
}

// Offers only what the browser shows: the columns give the IDs, a query turns them into sorted
// names, and each name becomes a menu action that inserts its element. A menu with no entries
// disables its button.
void TfmFormulaEdit::FillInsertMenus(const QStringList &BrowserFields)
{
    const auto fill = [this](QMenu *Menu, QPushButton *Button, const QStringList &Items, int Type) {
        Menu->clear();
        for (const QString &name : Items) {
            // The query returned names only, so the ID is looked up again by name, with the lookup
            // that fits the element type.
            const QString id = Type == 7    ? TraitObjects::GetTraitIDByName(name)
                               : Type == 10 ? RegisterUtils::GetFormulaIDByName(name)
                                            : TraitObjects::GetBreedValueIDByName(name);
            QAction *a = Menu->addAction(name);
            a->setObjectName((Type == 7 ? QStringLiteral("miTrait") : Type == 10 ? QStringLiteral("miCalc")
                                                                                 : QStringLiteral("miBV")) +
                             id);
            // The ID and the type are captured by value, since the action fires long after this
            // loop has ended.
            connect(a, &QAction::triggered, this, [this, id, Type] {
                TElement e;
                e.Type = Type;
                e.Value = id;
                Insert(e);
            });
        }
        Button->setEnabled(!Items.isEmpty());
    };
    const QStringList traits = ColumnIDs(BrowserFields, QLatin1Char('T'));
    const QStringList calcs = ColumnIDs(BrowserFields, QLatin1Char('C'));
    const QStringList bvs = ColumnIDs(BrowserFields, QLatin1Char('B'));
    bool weights = false;
    for (int i = 1; i < BrowserFields.size(); ++i)
        weights = weights || BrowserFields[i].startsWith(QLatin1Char('W'));
    // With no trait columns the query is skipped, because an empty IN () is not valid SQL. The
    // query narrows the columns further, to current traits of type "N".
    fill(pmTraits, btnTrait,
         traits.isEmpty() ? QStringList()
                          : Names(QStringLiteral("SELECT TraitLongName FROM SA_TraitList\r\nWHERE (TraitType=\"N\") AND "
                                                 "(IsCurrent <> 0) AND (TraitID IN (%1))\r\nORDER BY TraitLongName")
                                      .arg(traits.join(QLatin1Char(',')))),
         7);
    fill(pmCalcs, btnCalc,
         calcs.isEmpty() ? QStringList()
                         : Names(QStringLiteral("SELECT FormulaName FROM SA_Formula WHERE (FormulaID IN (%1)) ORDER BY "
                                                "FormulaName")
                                     .arg(calcs.join(QLatin1Char(',')))),
         10);
    fill(pmBVs, btnBV,
         bvs.isEmpty() ? QStringList()
                       : Names(QStringLiteral("Select LongName from SA_BreedValues\r\nWHERE (IsCurrent <> 0) AND "
                                              "(BreedValueID IN (%1))\r\nORDER by LongName")
                                   .arg(bvs.join(QLatin1Char(',')))),
         11);
    // Weights have no menu; one "W" column in the browser is enough to allow them.
    btnWeight->setEnabled(weights);
}

// Called after each change to the formula or its cursor. It also runs while the formula is empty,
// for a new form and after ClearFormula, so it counts on Current() giving an element even then.
void TfmFormulaEdit::Redraw()
{
    TraitFormulas::TFormula &f = FStored.Formula;
    redtFormula->setPlainText(f.Text());
    const TElement &current = f.Current();
    QTextCursor cursor = redtFormula->textCursor();
    cursor.setPosition(current.Start);
    // Start and End are offsets into the text set just above. Keeping the anchor selects the whole
    // element, which shows the user where the cursor stands.
    cursor.setPosition(current.End, QTextCursor::KeepAnchor);
    redtFormula->setTextCursor(cursor);
    btnMoveLeft->setEnabled(f.CanMove());
    btnMoveRight->setEnabled(f.CanMove());
    // Average and Sum apply to traits, weights and calculated fields only. The same three types
    // are tested in AverageToggled, SumToggled and the date dialog, so a change here belongs there
    // too.
    const bool calc = current.Type == 7 || current.Type == 9 || current.Type == 10;
    btnAverage->setEnabled(calc);
    btnSum->setEnabled(calc);
    // setChecked does not emit clicked, so bringing the buttons in line here does not call the
    // toggle handlers again. An element has one CalcType, so at most one of the two is down.
    btnAverage->setChecked(calc && current.CalcType == 1);
    btnSum->setChecked(calc && current.CalcType == 2);
}

void TfmFormulaEdit::Insert(TElement Element)
{
    FStored.Formula.Insert(std::move(Element));
    // After an insertion there is something to delete and to validate, so both buttons come on
    // whatever turned them off.
    btnDelete->setEnabled(true);
    btnValidate->setEnabled(true);
    Redraw();
}

void TfmFormulaEdit::InsertOperator(int Type)
{
    TElement e;
    e.Type = Type;
    Insert(e);
}

void TfmFormulaEdit::AskConstant()
{
    QString value;
    if (!InputDialog::InputValueDialog(windowTitle(), QStringLiteral("Constant"), QStringLiteral("Value"), 1, value, false))
        return;
    bool ok = false;
    // Only whole numbers from 0 up are accepted: "2.5" and "-3" insert nothing and give no
    // message. The stored text is written anew from the number, so " 007 " becomes "7".
    const qlonglong number = value.trimmed().toLongLong(&ok);
    if (!ok || number < 0)
        return;
    TElement e;
    e.Type = 8;
    e.Value = QString::number(number);
    Insert(e);
}

void TfmFormulaEdit::MoveLeft()
{
    FStored.Formula.MoveLeft();
    Redraw();
}

void TfmFormulaEdit::MoveRight()
{
    FStored.Formula.MoveRight();
    Redraw();
}

void TfmFormulaEdit::DeleteElement()
{
    FStored.Formula.DeleteAtCursor();
    // An emptied formula has nothing to validate; Insert turns the button on again.
    if (FStored.Formula.IsEmpty())
        btnValidate->setEnabled(false);
    Redraw();
}

void TfmFormulaEdit::ClearFormula()
{
    // Takes the elements only; the name, the comment and the stored date stay as they are.
    FStored.Formula.Clear();
    btnValidate->setEnabled(false);
    btnDelete->setEnabled(false);
    Redraw();
}

void TfmFormulaEdit::AverageToggled(bool Down)
{
    const int type = FStored.Formula.Current().Type;
    if (type != 7 && type != 9 && type != 10) {
        // The click has already pressed the button down, so it is released again for an element
        // that cannot be averaged.
        btnAverage->setChecked(false);
        return;
    }
    if (!Down) {
        // Releasing the button takes the function off the element: CalcType 0 is none, 1 average
        // and 2 sum.
        FStored.Formula.SetCalcType(0);
    } else {
        bool daily = false, weighted = false;
        // After Cancel in the options the element keeps its CalcType, and the redraw puts the
        // buttons back. If the element was summed (2), Average comes up again and Sum stays down.
        if (FormulaEditForm::AskAverageOptions(daily, weighted))
            FStored.Formula.SetCalcType(1, daily, weighted);
    }
    Redraw();
}

void TfmFormulaEdit::SumToggled(bool Down)
{
    const int type = FStored.Formula.Current().Type;
    if (type != 7 && type != 9 && type != 10) {
        btnSum->setChecked(false);
        return;
    }
    // Replaces an average if there was one, since the element holds a single CalcType; the redraw
    // then releases the Average button.
    FStored.Formula.SetCalcType(Down ? 2 : 0);
    Redraw();
}

void TfmFormulaEdit::EditDate()
{
    // The elements tell the dialog which fields a date can be calculated from. FStored.Date
    // changes only after OK there, and is stored together with the formula.
    FormulaEditForm::EditFormulaDate(FStored.Formula.Elements(), FStored.Date);
}

bool TfmFormulaEdit::Validate()
{
    // An empty list of problems means the formula passed. The message comes in both cases, and the
    // answer is the same result for a caller.
    const QStringList problems = TraitFormulas::ValidationProblems(FStored.Formula.Elements());
    if (problems.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("No Errors"),
                                   QStringLiteral("There are no errors in the formula"), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return true;
    }
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"),
                               QStringLiteral("Your formula has the following Error(s):\r\n") +
                                   TraitFormulas::NumberedProblems(problems),
                               VekMessage::mkWarning, VekMessage::taLeftJustify);
    return false;
}

bool TfmFormulaEdit::CheckOK()
{
    // The trimmed name is written back to the edit, so the later check for an empty name and the
    // user both see what would be stored.
    const QString name = edtName->text().trimmed();
    edtName->setText(name);
    // The query for a taken name is skipped while the name is the opening one apart from case and
    // outer spaces: changing "Gain" to "GAIN" is not a clash with itself. Passing the formula's
    // own ID lets the check tell it from the others.
    if (name.toCaseFolded() != FOpeningName.trimmed().toCaseFolded() &&
        TraitFormulas::FormulaNameTaken(name, FStored.FormulaID)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Formula Exists"),
                                   QStringLiteral("The formula name \"%1\" already exists.\r\n\r\nPlease enter another "
                                                  "name for this formula.")
                                       .arg(name),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    if (RegisterFormUtils::WarnIfEditEmpty(edtName, windowTitle(), QStringLiteral("Formula must have a name")))
        return false;
    if (FStored.Formula.IsEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"), QStringLiteral("Formula has not been defined"),
                                   VekMessage::mkWarning, VekMessage::taCenter);
        return false;
    }
    // Reached only when every check has passed, so a refused OK leaves the stored name, comment
    // and export name as they were.
    FStored.Name = name;
    FStored.Comment = memComment->toPlainText();
    FStored.ExportName = edtExportName->text();
    return true;
}

// Lets the formula be built from the keyboard. Each key clicks its button instead of calling the
// handler, so a disabled button also blocks its key: click() does nothing on it.
void TfmFormulaEdit::keyPressEvent(QKeyEvent *Event)
{
    // The keys press the buttons only while no edit has the focus.
    QWidget *focus = focusWidget();
    if (focus == edtName || focus == edtExportName || focus == memComment) {
        T_KeyForm::keyPressEvent(Event);
        return;
    }
    // Compares the typed character and not the key code, because the keys for "(", "*" or "/"
    // differ between keyboard layouts and the numeric pad.
    const QString text = Event->text();
    const std::pair<const char *, QPushButton *> keys[] = {{"(", btnOpen}, {")", btnClose}, {"*", btnMultiply},
                                                          {"+", btnAdd},  {"-", btnSubtract}, {"/", btnDivide}};
    for (const auto &[key, button] : keys)
        if (text == QLatin1String(key)) {
            button->click();
            return;
        }
    // Left and Right step through the elements here; inside an edit they have already been handed
    // on by the check above. Keys with no meaning for the formula go to the base form.
    if (Event->key() == Qt::Key_Left)
        btnMoveLeft->click();
    else if (Event->key() == Qt::Key_Right)
        btnMoveRight->click();
    else if (Event->key() == Qt::Key_Delete)
        btnDelete->click();
    else
        T_KeyForm::keyPressEvent(Event);
}

// Holds the two options of an average. It stores nothing itself: AskAverageOptions reads the boxes
// after the dialog has closed with 1.
TfmFormulaFunc::TfmFormulaFunc(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmFormulaFunc"));
    setWindowTitle(QStringLiteral("Average Function"));
    chkDailyVariance = new QCheckBox(QStringLiteral("&Daily Variance"), this);
    chkDailyVariance->setObjectName(QStringLiteral("chkDailyVariance"));
    chkWeightedAverage = new QCheckBox(QStringLiteral("&Weighted Average"), this);
    chkWeightedAverage->setObjectName(QStringLiteral("chkWeightedAverage"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkDailyVariance);
    layout->addWidget(chkWeightedAverage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

TfmFormulaDate::TfmFormulaDate(const std::vector<TElement> &Elements, const TFormulaDateDef &Date, QWidget *Parent)
    : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmFormulaDate"));
    setWindowTitle(QStringLiteral("Formula Date"));
    rbNone = new QRadioButton(QStringLiteral("&None"), this);
    rbFixed = new QRadioButton(QStringLiteral("&Fixed"), this);
    rbCalculated = new QRadioButton(QStringLiteral("&Calculated"), this);
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {rbNone, rbFixed, rbCalculated})
        group->addButton(b);
    dtpDate = new QDateEdit(this);
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    spnInterval = new QSpinBox(this);
    spnInterval->setRange(0, 9999);
    cbxIntervalType = new QComboBox(this);
    cbxIntervalType->addItems({QStringLiteral("Day(s)"), QStringLiteral("Week(s)"), QStringLiteral("Month(s)"),
                               QStringLiteral("Year(s)")});
    cbxBeforeAfter = new QComboBox(this);
    cbxBeforeAfter->addItems({QStringLiteral("Before"), QStringLiteral("After")});
    cbxFirstLast = new QComboBox(this);
    cbxFirstLast->addItems({QStringLiteral("First"), QStringLiteral("Last")});
    lbxFields = new QListWidget(this);
    lbxFields->setObjectName(QStringLiteral("lbxFields"));
    for (const TElement &e : Elements) {
        // A date can be calculated only from fields that have records in the browser: traits,
        // weights and calculated fields. Operators, brackets, constants and breed values are left
        // out.
        if (e.Type != 7 && e.Type != 9 && e.Type != 10)
            continue;
        bool seen = false;
        // A field used twice in the formula gets one line. Both type and value are compared,
        // because trait 5 and calculated field 5 are different fields.
        for (const TElement &f : Fields)
            seen = seen || (f.Type == e.Type && f.Value == e.Value);
        if (seen)
            continue;
        // Fields and the list box grow together, so a row number in the list is also the index
        // into Fields; Accept depends on that.
        Fields << e;
        lbxFields->addItem(RegisterUtils::GetOperandName(quint8(e.Type), e.Value));
    }
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(rbNone, 0, 0);
    layout->addWidget(rbFixed, 1, 0);
    layout->addWidget(dtpDate, 1, 1);
    layout->addWidget(rbCalculated, 2, 0);
    auto *calc = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{spnInterval, cbxIntervalType, cbxBeforeAfter, cbxFirstLast})
        calc->addWidget(w);
    layout->addLayout(calc, 2, 1);
    layout->addWidget(lbxFields, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 4, 0, 1, 2);

    // The first state: today, 1 day(s) after the last date; then the stored date.
    dtpDate->setDate(SysUtils::DateTimeToQDate(dbUtil::GetCurrentDateTime()));
    spnInterval->setValue(1);
    cbxIntervalType->setCurrentIndex(0);
    cbxBeforeAfter->setCurrentIndex(1);
    cbxFirstLast->setCurrentIndex(1);
    // Without a usable field there is nothing to calculate a date from, so the choice is closed.
    rbCalculated->setEnabled(!Fields.isEmpty());
    switch (Date.DateType) {
    case 1:
        rbFixed->setChecked(true);
        // A date of 0 counts as not set; the edit then keeps today's date from above.
        if (Date.TheDate > 0)
            dtpDate->setDate(SysUtils::DateTimeToQDate(Date.TheDate));
        break;
    case 2:
        // A stored calculated date can be shown only if the formula still has a field for it; if
        // its fields have since been deleted, the case falls through to None.
        if (!Fields.isEmpty()) {
            rbCalculated->setChecked(true);
            spnInterval->setValue(Date.Interval);
            // The clamps keep a stored number within the box's entries: a 7 in the four interval
            // types becomes 3, "Year(s)". An index out of range would leave the box with no
            // choice.
            cbxIntervalType->setCurrentIndex(std::clamp(Date.IntervalType, 0, 3));
            cbxBeforeAfter->setCurrentIndex(std::clamp(Date.BeforeAfter, 0, 1));
            cbxFirstLast->setCurrentIndex(std::clamp(Date.FirstLast, 0, 1));
            lbxFields->setCurrentRow(0);
            break;
        }
        [[fallthrough]];
    default:
        rbNone->setChecked(true);
        break;
    }
    connect(rbCalculated, &QRadioButton::toggled, this, [this](bool On) {
        // With a single field there is nothing to choose, so it is selected for the user and
        // Accept will not ask for it.
        if (On && Fields.size() == 1)
            lbxFields->setCurrentRow(0);
        UpdateControls();
    });
    // No connection is needed for None: moving to or from it always toggles one of the other two.
    connect(rbFixed, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    // The handlers were connected after the stored choice was set, so the first enabling has to be
    // done here.
    UpdateControls();
}

// Opens just the controls that belong to the checked choice; with None all of them are closed.
void TfmFormulaDate::UpdateControls()
{
    dtpDate->setEnabled(rbFixed->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{spnInterval, cbxIntervalType, cbxBeforeAfter, cbxFirstLast,
                                                       lbxFields})
        w->setEnabled(rbCalculated->isChecked());
}

bool TfmFormulaDate::Accept(TFormulaDateDef &Date)
{
    // Checked before Date is touched, so a refusal leaves the caller's value whole.
    if (rbCalculated->isChecked() && lbxFields->currentRow() < 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   QStringLiteral("Please select a field to calculate the date from"), VekMessage::mkError,
                                   VekMessage::taCenter);
        return false;
    }
    // Starting from a fresh value keeps leftovers out: a change from calculated to fixed does not
    // carry the old interval along. With None checked, this default is the result.
    Date = TFormulaDateDef{};
    if (rbFixed->isChecked()) {
        Date.DateType = 1;
        Date.TheDate = SysUtils::QDateToDateTime(dtpDate->date());
    } else if (rbCalculated->isChecked()) {
        const TElement &field = Fields[lbxFields->currentRow()];
        Date.DateType = 2;
        Date.Interval = spnInterval->value();
        Date.IntervalType = cbxIntervalType->currentIndex();
        Date.BeforeAfter = cbxBeforeAfter->currentIndex();
        Date.FirstLast = cbxFirstLast->currentIndex();
        bool ok = false;
        const int id = field.Value.trimmed().toInt(&ok);
        // A field whose value is not a number, such as a weight inserted without one, gets -1.
        // ElementType is kept beside it because the number alone does not tell a trait from a
        // calculated field.
        Date.TraitID = ok ? id : -1;
        Date.ElementType = field.Type;
    }
    return true;
}

namespace FormulaEditForm {

bool EditFormula(int FormulaID, QString &Name, const QStringList &BrowserFields)
{
    TfmFormulaEdit form(FormulaID, BrowserFields, QApplication::activeWindow());
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The only write to the database in this dialog's course, made after CheckOK has passed and
    // the window has closed. Name returns the trimmed name, by which the caller can find the
    // formula again; after Cancel it is unchanged.
    TraitFormulas::StoreFormula(form.Stored());
    Name = form.Stored().Name;
    return true;
}

bool AskAverageOptions(bool &DailyVariance, bool &WeightedAverage)
{
    TfmFormulaFunc form(QApplication::activeWindow());
    // Both arguments are set only after OK, so AverageToggled can tell Cancel from an average with
    // no options.
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    DailyVariance = form.chkDailyVariance->isChecked();
    WeightedAverage = form.chkWeightedAverage->isChecked();
    return true;
}

bool EditFormulaDate(const std::vector<TElement> &Elements, TFormulaDateDef &Date)
{
    TfmFormulaDate form(Elements, Date, QApplication::activeWindow());
    // Accept works on this copy; the caller's date is replaced only once the dialog has closed
    // with 1.
    TFormulaDateDef result = Date;
    QObject::connect(form.btnOK, &QPushButton::clicked, &form, [&] {
        RegisterFormUtils::Guarded("TfmFormulaDate.btnOKClick()", [&] {
            // Closes only when Accept has taken the choice; otherwise its message has been shown
            // and the dialog stays open for another try.
            if (form.Accept(result))
                form.done(1);
        });
    });
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Date = result;
    return true;
}

} // namespace FormulaEditForm
