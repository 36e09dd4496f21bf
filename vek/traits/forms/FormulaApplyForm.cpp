/*
 * Lets the user pick a stored formula and tie each of its operands to columns of the trait
 * browser. Choosing a formula loads it into FStored and derives Associations, one entry per
 * operand to be matched; Current is the index of the entry being worked on, and ShowOperand
 * redraws the panel from these after each step or click. The candidate columns appear as header
 * titles of a table without rows, and clicking a title changes the current association. OK is
 * wired in ApplyFormula, which owns the result object, and CheckOk fills that object only when the
 * checks pass.
 */
#include "vek/traits/forms/FormulaApplyForm.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/forms/FormulaEditForm.h"
#include "lib/ovglob/HeaderFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using CalculatedColumns::TAssociation;

namespace {

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

} // namespace

TfmFormulaApply::TfmFormulaApply(const QStringList &Fields, const QStringList &Labels, QWidget *Parent)
    : T_KeyForm(Parent), FFields(Fields), FLabels(Labels)
{
    setObjectName(QStringLiteral("fmFormulaApply"));
    setWindowTitle(QStringLiteral("Apply Formula"));
    auto *lblFormula = new QLabel(QStringLiteral("&Formula"), this);
    lbxFormulas = new QListWidget(this);
    lbxFormulas->setObjectName(QStringLiteral("lbxFormulas"));
    lbxFormulas->setMaximumHeight(110);
    lblFormula->setBuddy(lbxFormulas);
    btnNew = Button(this, "btnNew", QStringLiteral("&New..."));
    btnEdit = Button(this, "btnEdit", QStringLiteral("&Edit..."));
    btnDelete = Button(this, "btnDelete", QStringLiteral("&Delete"));

    // Everything that needs a loaded formula sits in this panel. It starts hidden, and CheckOk
    // reads its visibility as the sign that a formula has been chosen and accepted.
    pnlApply = new QWidget(this);
    pnlApply->setObjectName(QStringLiteral("pnlApply"));
    redtFormula = new QTextEdit(pnlApply);
    redtFormula->setObjectName(QStringLiteral("redtFormula"));
    redtFormula->setReadOnly(true);
    redtFormula->setMaximumHeight(60);
    btnPrevious = Button(pnlApply, "btnPrevious", QStringLiteral("<"));
    btnNext = Button(pnlApply, "btnNext", QStringLiteral(">"));
    grdFields = new QTableWidget(0, 0, pnlApply);
    grdFields->setObjectName(QStringLiteral("grdFields"));
    grdFields->verticalHeader()->hide();
    // Room for two title lines (titles break at "~") and the row under them.
    grdFields->setMaximumHeight(80);
    // The header does the work of a row of buttons: sectionClicked is emitted only for clickable
    // sections, and the section number is the index into Candidates.
    grdFields->horizontalHeader()->setSectionsClickable(true);
    auto *apply = new QVBoxLayout(pnlApply);
    apply->addWidget(redtFormula);
    auto *step1 = new QHBoxLayout;
    step1->addWidget(new QLabel(QStringLiteral("1) Select Trait"), pnlApply));
    step1->addWidget(btnPrevious);
    step1->addWidget(btnNext);
    step1->addStretch(1);
    apply->addLayout(step1);
    apply->addWidget(new QLabel(QStringLiteral("2) Select the field(s) to associate"), pnlApply));
    apply->addWidget(grdFields);
    apply->addWidget(new QLabel(QStringLiteral("(Repeat 1 & 2 until all traits are associated with a field)"), pnlApply));
    pnlApply->hide();

    btnOk = Button(this, "btnOk", QStringLiteral("&Ok"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFormula);
    auto *list = new QHBoxLayout;
    list->addWidget(lbxFormulas, 1);
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *b : {btnNew, btnEdit, btnDelete})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    list->addLayout(listButtons);
    layout->addLayout(list);
    layout->addWidget(pnlApply, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(640, 420);

    // Wraps a handler so that it runs through RegisterFormUtils::Guarded under its routine name.
    // The work is copied into the returned lambda, since the connection outlives this constructor.
    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    // Answers a mouse click, not a change of the current line. Selecting a line from code, as
    // FillFormulas does, therefore loads nothing, and NewFormula and EditFormula call
    // ChooseFormula themselves.
    connect(lbxFormulas, &QListWidget::itemClicked, this,
            guarded("TfmFormulaApply.lbxFormulasClick()", [this] { ChooseFormula(); }));
    connect(btnNew, &QPushButton::clicked, this, guarded("TfmFormulaApply.btnNewClick()", [this] { NewFormula(); }));
    connect(btnEdit, &QPushButton::clicked, this, guarded("TfmFormulaApply.btnEditClick()", [this] { EditFormula(); }));
    connect(btnDelete, &QPushButton::clicked, this,
            guarded("TfmFormulaApply.btnDeleteClick()", [this] { DeleteFormula(); }));
    connect(btnPrevious, &QPushButton::clicked, this, [this] { StepOperand(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { StepOperand(1); });
    connect(grdFields->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Column) {
        RegisterFormUtils::Guarded("TfmFormulaApply.grdFieldsTitleClick()", [&] { CandidateClick(Column); });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    FillFormulas();
}

// The ID stored with the current line, or -1 when no line is current.
int TfmFormulaApply::FormulaID() const
{
    const QListWidgetItem *item = lbxFormulas->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Rebuilds the list from the table in name order. Item pointers taken before the call are dead
// afterwards, because clear deletes the items. With Choose given, the line with exactly that text
// becomes current; otherwise no line is chosen here.
void TfmFormulaApply::FillFormulas(const QString &Choose)
{
    lbxFormulas->clear();
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT FormulaName, FormulaID FROM SA_Formula ORDER BY FormulaName"), {});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Field(0)->AsString(), lbxFormulas);
        item->setData(Qt::UserRole, q->Field(1)->AsInteger());
        if (!Choose.isEmpty() && item->text() == Choose)
            lbxFormulas->setCurrentItem(item);
    }
}

void TfmFormulaApply::ChooseFormula()
{
    // Everything belonging to the previous formula is dropped before the new one loads, so an
    // early return leaves the panel hidden and no associations. Current must go back to 0 because
    // it indexes a list that may now be shorter.
    pnlApply->hide();
    Associations.clear();
    Current = 0;
    const int id = FormulaID();
    if (id < 0 || !TraitFormulas::LoadFormula(id, FStored))
        return;
    Associations = CalculatedColumns::Associations(FStored.Formula.Elements());
    const QStringList missing = CalculatedColumns::MissingOperands(Associations, FFields);
    if (!missing.isEmpty()) {
        QString text = QStringLiteral("The following field(s) could not be found the current trait browser:\r\n\r\n");
        // The number is put in before the name is appended, so a "%1" inside a field name is not
        // taken for a placeholder.
        for (int i = 0; i < missing.size(); ++i)
            text += QStringLiteral("%1) ").arg(i + 1) + missing[i] + QStringLiteral("\r\n");
        text += QStringLiteral("\r\nDo you still want to proceed?");
        // Only Yes goes on. With any other answer the panel stays hidden, so CheckOk tells
        // OkRefusal that no formula is ready.
        if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                       VekMessage::taLeftJustify) != VekMessage::mrYes) {
            Associations.clear();
            return;
        }
    }
    pnlApply->show();
    ShowOperand();
}

void TfmFormulaApply::ShowOperand()
{
    // The formula with the current operand selected.
    redtFormula->setPlainText(FStored.Formula.Text());
    // A formula may have no operand to associate, for example one made of constants. Current would
    // then index nothing, so the grid is emptied and the method stops.
    if (Associations.isEmpty()) {
        grdFields->setColumnCount(0);
        Candidates.clear();
        return;
    }
    const TAssociation &a = Associations[Current];
    // Position is the operand's index among the formula's elements; Start and End of that element
    // are offsets into the text set above, so text and elements must come from the same formula.
    const TraitFormulas::TElement &e = FStored.Formula.Elements()[size_t(a.Position)];
    QTextCursor cursor = redtFormula->textCursor();
    cursor.setPosition(e.Start);
    // Moving with KeepAnchor leaves the anchor at Start and so selects the operand's text.
    cursor.setPosition(e.End, QTextCursor::KeepAnchor);
    redtFormula->setTextCursor(cursor);

    Candidates = CalculatedColumns::Candidates(a, FFields);
    grdFields->setColumnCount(int(Candidates.size()));
    for (int c = 0; c < Candidates.size(); ++c) {
        const int at = int(FFields.indexOf(Candidates[c]));
        // Candidates are field names, while the user knows the titles. The index found in FFields
        // reads FLabels, so the two lists must run in parallel; if the name is not found, the
        // index is -1 and value() falls back to the field name.
        auto *title = new QTableWidgetItem(QString(FLabels.value(at, Candidates[c])).replace(QLatin1Char('~'), QLatin1Char('\n')));
        // White on dark blue marks the columns already tied to this operand.
        const bool associated = a.Columns.contains(Candidates[c]);
        title->setBackground(associated ? QColor(0, 0, 128) : palette().color(QPalette::Button));
        title->setForeground(associated ? QColor(Qt::white) : QColor(Qt::black));
        grdFields->setHorizontalHeaderItem(c, title);
    }
    HeaderFit::FitSectionsToTitles(grdFields->horizontalHeader());
}

void TfmFormulaApply::StepOperand(int By)
{
    if (Associations.isEmpty())
        return;
    const int n = int(Associations.size());
    // Wraps round at both ends. With 3 operands, going back from 0 gives -1 % 3 = -1, plus 3 is 2,
    // the last one; the extra n is needed because % keeps the negative sign in C++.
    Current = ((Current + By) % n + n) % n;
    ShowOperand();
}

void TfmFormulaApply::CandidateClick(int Column)
{
    if (Associations.isEmpty() || Column < 0 || Column >= Candidates.size())
        return;
    // Changes the entry in place; the redraw then shows the new colours.
    CalculatedColumns::Associate(Associations[Current], Candidates[Column]);
    ShowOperand();
}

void TfmFormulaApply::NewFormula()
{
    QString name;
    if (!FormulaEditForm::EditFormula(-1, name, FFields))
        return;
    // The editor hands back the name and not the new ID, so the new line is found by its name.
    FillFormulas(name);
    ChooseFormula();
}

void TfmFormulaApply::EditFormula()
{
    const int id = FormulaID();
    if (id < 0)
        return;
    QString name;
    if (!FormulaEditForm::EditFormula(id, name, FFields))
        return;
    // The edit may have changed the operands, so the formula is loaded again and its associations
    // start afresh.
    FillFormulas(name);
    ChooseFormula();
}

void TfmFormulaApply::DeleteFormula()
{
    const QListWidgetItem *item = lbxFormulas->currentItem();
    if (!item)
        return;
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Delete Formula"),
                                   QStringLiteral("Do you want to delete the formula \"%1\"?").arg(item->text()),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // The ID is read from the item before FillFormulas deletes that item.
    TraitFormulas::DeleteFormula(item->data(Qt::UserRole).toInt());
    FillFormulas();
    Associations.clear();
    pnlApply->hide();
}

bool TfmFormulaApply::CheckOk(CalculatedColumns::TFormulaObj &Formula)
{
    // isVisibleTo(this) asks whether the panel is shown within the dialog, whatever the state of
    // the dialog's own window. An empty refusal means the checks passed.
    const QString refusal = CalculatedColumns::OkRefusal(FormulaID() >= 0 && pnlApply->isVisibleTo(this), Associations);
    if (!refusal.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"), refusal, VekMessage::mkWarning,
                                   VekMessage::taCenter);
        return false;
    }
    CalculatedColumns::FillFormulaObj(Formula, FStored.Formula.Elements(), Associations, FormulaID(), FStored.Date);
    return true;
}

namespace FormulaApplyForm {

bool ApplyFormula(CalculatedColumns::TFormulaObj &Formula, TDataSet *BrowserQuery)
{
    // Cleared before the dialog opens, so after Cancel the caller holds an empty formula and not
    // the one from an earlier run.
    Formula.Clear();
    QStringList fields, labels;
    // Both lists are filled in one pass to keep titles and field names at the same index.
    for (TField *f : BrowserQuery->Fields()) {
        fields << f->FieldName();
        labels << f->DisplayLabel();
    }
    TfmFormulaApply form(fields, labels, QApplication::activeWindow());
    QObject::connect(form.btnOk, &QPushButton::clicked, &form, [&] {
        RegisterFormUtils::Guarded("TfmFormulaApply.btnOkClick()", [&] {
            // A refused OK leaves the dialog open, so the user can go on associating. Formula is
            // captured by reference and outlives the modal run.
            if (form.CheckOk(Formula))
                form.done(1);
        });
    });
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace FormulaApplyForm
