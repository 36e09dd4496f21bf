/*
 * Builds fertiliser blends from nutrients and percentages, and lets the user choose among the
 * stored ones. The wizard moves nutrient rows between two grids, checks the percentages on Next
 * and takes name, units and cost on its second page; SaveClick gathers these into a TBlend, which
 * StoreBlend writes as one Consumables row with its FertNutrList rows. A nutrient's ID travels as
 * the object of its name cell, so whatever moves a name must move the object too. The chooser
 * shows the blends in an outline, keeps the choice in SelectedConID and Selected, and can open the
 * wizard to add another.
 */
#include "vek/entry/panels/FertBlend.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace FertBlend {

namespace {

const QString PleaseNote = QStringLiteral("Please Note");

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, PleaseNote, Text, VekMessage::mkNote, VekMessage::taCenter);
}

// The argument lands in the middle of a sentence: "Purchase Units" gives "Please specify the
// Purchase Units before proceeding."
QString PleaseSpecify(const QString &What)
{
    return QStringLiteral("Please specify the %1 before proceeding.").arg(What);
}

} // namespace

// Joins each nutrient's short name and its percentage text with colons, in the order given. With
// short names N and P and percentages 10 and 5 the loop builds "N10:P5:", and the final chop
// leaves "N10:P5". A nutrient with no short name shows as "na", for example "na10".
QString ProposedName(const QList<QPair<int, QString>> &NutrientsAndPercents)
{
    QString name;
    for (const auto &[nutrient, percent] : NutrientsAndPercents) {
        const QString shortName = dbUtil::GetSQLString(
            QStringLiteral("SELECT ShortName FROM MasterNutrients WHERE NutrientID = %1").arg(nutrient), QString(),
            dbUtil::CurrentDataAlias);
        name +=
            (shortName.trimmed().isEmpty() ? QStringLiteral("na") : shortName.trimmed()) + percent + QLatin1Char(':');
    }
    name.chop(1);
    return name;
}

// Looks at Consumables of types 1 and 9, while StoreBlend writes type 1. The name is bound as a
// parameter, so quotes in it need no escaping, and COUNT(*) gives a row even when nothing matches,
// so the first field can be read at once.
bool FertiliserNameTaken(const QString &Name)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT COUNT(*) FROM Consumables WHERE (Type IN (1, 9)) AND ") +
            dbUtil::SameNameCondition(QStringLiteral("Consumable"), QStringLiteral("Name")),
        {{QStringLiteral("Name"), Name}});
    return q->Fields()[0]->AsInteger() > 0;
}

// Writes the blend and its nutrients in one transaction and returns the new ConID, or -1 after a
// failure it has already shown to the user. Callers therefore only test for a positive result and
// need no message of their own.
int StoreBlend(const TBlend &Blend)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    try {
        // Drawn before the inserts because the nutrient rows below refer to the consumable by this
        // same number.
        const int conID = Formulae::GetNextPrimaryID();
        // TheDate keeps whole days only: the cast to int drops the time, so 45000.75 is stored as
        // 45000. FertType is what tells a listed blend (1) from a once-off one (2).
        dbUtil::ExecBoundSQL(
            QStringLiteral(
                "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, PurchUnits, ApplUnits, TheDate, "
                "FertType, CurrentlyInUse, Cost, URI) VALUES (:ClientID, :ConID, :Name, 1, :Purch, :Appl, "
                ":TheDate, :FertType, -1, :Cost, :URI)"),
            {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
             {QStringLiteral("ConID"), conID},
             {QStringLiteral("Name"), Blend.Name},
             {QStringLiteral("Purch"), Blend.PurchUnits},
             {QStringLiteral("Appl"), Blend.ApplUnits},
             {QStringLiteral("TheDate"), double(int(dbUtil::GetCurrentDateTime()))},
             {QStringLiteral("FertType"), Blend.InList ? 1 : 2},
             {QStringLiteral("Cost"), Blend.Cost},
             {QStringLiteral("URI"), URI::GenerateURI()}});
        // An optional hook, skipped when nothing is registered. It runs between the consumable and
        // its nutrients, so an exception thrown from it takes the rollback path with the first row
        // already inserted.
        if (const auto &probe = Registry::Entry<TStoreBlendProbe>())
            probe();
        for (const TBlendNutrient &n : Blend.Nutrients)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO FertNutrList (ConId, NutrientID, [Percent], URI) "
                                                "VALUES (:ConID, :NutrientID, :Pc, :URI)"),
                                 {{QStringLiteral("ConID"), conID},
                                  {QStringLiteral("NutrientID"), n.NutrientID},
                                  {QStringLiteral("Pc"), n.Percent},
                                  {QStringLiteral("URI"), URI::GenerateURI()}});
        db->Commit();
        return conID;
    } catch (...) {
        // The rollback comes before the message, so the transaction is not held open while the
        // error is being shown. The test covers a failure that has already ended the transaction,
        // where there would be nothing to roll back.
        if (db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save special blend"));
        return -1;
    }
}

// True needs both an accepted dialog and a stored blend. In every other case ConID is overwritten
// with -1, so a caller that wants to keep its earlier value must save it first.
bool ShowFertBlendWizard(int &ConID)
{
    TFertBlendWizardForm form;
    const bool ok = form.exec() == QDialog::Accepted && form.ResultConID > 0;
    ConID = ok ? form.ResultConID : -1;
    return ok;
}

// ConID and Name are filled from the current choice even when the dialog is closed without using
// it. Only the return value tells whether the user confirmed, so callers must test it before using
// either.
bool ShowFertNutrBlends(int &ConID, QString &Name)
{
    TFertNutrBlendsForm form;
    const bool ok = form.exec() == QDialog::Accepted;
    ConID = form.SelectedConID;
    Name = form.Selected->text();
    return ok;
}

} // namespace FertBlend

using namespace FertBlend;

// Builds both pages and the button row before filling the master list. UpdateNutrientButtons reads
// both grids and the current page and sets buttons of both areas, so its first call has to stay
// after all of them exist.
TFertBlendWizardForm::TFertBlendWizardForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FertBlendWizardForm"));
    setWindowTitle(QStringLiteral("Make Fertiliser Special Blend..."));
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Special Blend Wizard"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    outer->addWidget(title);
    Wizard = new QStackedWidget(this);
    Wizard->setObjectName(QStringLiteral("Wizard"));
    outer->addWidget(Wizard, 1);

    Nutrients = new QWidget(Wizard);
    Nutrients->setObjectName(QStringLiteral("Nutrients"));
    auto *np = new QHBoxLayout(Nutrients);
    Master = new TStringGrid(Nutrients);
    Master->setObjectName(QStringLiteral("Master"));
    Master->SetColCount(1);
    Master->SetFixedCols(0);
    Master->SetFixedRows(0);
    Master->SetRowCount(1);
    Master->SetColWidths(0, 180);
    np->addWidget(Master, 1);
    auto *buttons = new QVBoxLayout;
    // Takes the member pointer by reference so that one helper can create, name and place each
    // button. It captures the constructor's locals by reference as well, so it must not be kept
    // for later use.
    const auto button = [&](QPushButton *&B, const char *Name, const QString &Text, const QString &Hint) {
        B = new QPushButton(Text, Nutrients);
        B->setObjectName(QLatin1String(Name));
        B->setToolTip(Hint);
        buttons->addWidget(B);
    };
    button(AddOne, "AddOne", QStringLiteral(">"), QStringLiteral("Add selected nutrient to special blend"));
    button(AddAll, "AddAll", QStringLiteral(">>"), QStringLiteral("Add all nutrients to special blend"));
    button(RemoveOne, "RemoveOne", QStringLiteral("<"), QStringLiteral("Remove selected nutrient from special blend"));
    button(RemoveAll, "RemoveAll", QStringLiteral("<<"), QStringLiteral("Clear all nutrients  from special blend"));
    button(NPK, "NPK", QStringLiteral("NPK >>"), QString());
    button(NP, "NP", QStringLiteral("NP >>"), QString());
    button(btnAdd, "btnAdd", QStringLiteral("&Add new nutrient..."), QString());
    buttons->addStretch(1);
    np->addLayout(buttons);
    Selected = new TStringGrid(Nutrients);
    Selected->setObjectName(QStringLiteral("Selected"));
    Selected->SetColCount(2);
    Selected->SetFixedCols(0);
    Selected->SetFixedRows(1);
    // The heading plus one blank data row: this is the form an empty list takes in MoveGridRow,
    // MoveAll and UpdateNutrientButtons, which look for a blank name and not for a missing row.
    Selected->SetRowCount(2);
    Selected->SetColWidths(0, 160);
    Selected->SetColWidths(1, 60);
    Selected->SetOptions(Selected->Options() | goEditing);
    Selected->SetCells(0, 0, QStringLiteral("Nutrient"));
    Selected->SetCells(1, 0, QStringLiteral("%"));
    // Only a data row's percentage can be chosen.
    Selected->OnSelectCell = [](int Col, int Row, bool &CanSelect) { CanSelect = Row >= 1 && Col == 1; };
    np->addWidget(Selected, 1);
    Wizard->addWidget(Nutrients);

    BlendDetails = new QWidget(Wizard);
    BlendDetails->setObjectName(QStringLiteral("BlendDetails"));
    auto *dp = new QGridLayout(BlendDetails);
    FertInList = new QRadioButton(QStringLiteral("Add this special blend to my fertilisers list"), BlendDetails);
    FertInList->setObjectName(QStringLiteral("FertInList"));
    FertInList->setChecked(true);
    OnceOffBlend = new QRadioButton(QStringLiteral("This is a \"once off\" special blend."), BlendDetails);
    OnceOffBlend->setObjectName(QStringLiteral("OnceOffBlend"));
    dp->addWidget(FertInList, 0, 0, 1, 2);
    dp->addWidget(OnceOffBlend, 1, 0, 1, 2);
    FertNameLabel = new QLabel(QStringLiteral("Special Blend (Fertiliser) Name"), BlendDetails);
    FertName = new QLineEdit(BlendDetails);
    FertName->setObjectName(QStringLiteral("FertName"));
    dp->addWidget(FertNameLabel, 2, 0);
    dp->addWidget(FertName, 2, 1);
    PurchUnits = new QComboBox(BlendDetails);
    PurchUnits->setObjectName(QStringLiteral("PurchUnits"));
    ApplUnits = new QComboBox(BlendDetails);
    ApplUnits->setObjectName(QStringLiteral("ApplUnits"));
    edtChemCost = new QLineEdit(BlendDetails);
    edtChemCost->setObjectName(QStringLiteral("edtChemCost"));
    dp->addWidget(new QLabel(QStringLiteral("Purchase Units"), BlendDetails), 3, 0);
    dp->addWidget(PurchUnits, 3, 1);
    dp->addWidget(new QLabel(QStringLiteral("Application Units"), BlendDetails), 4, 0);
    dp->addWidget(ApplUnits, 4, 1);
    dp->addWidget(new QLabel(QStringLiteral("Cost per Purchase Unit"), BlendDetails), 5, 0);
    dp->addWidget(edtChemCost, 5, 1);
    dp->setRowStretch(6, 1);
    Wizard->addWidget(BlendDetails);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Previous = new QPushButton(QStringLiteral("&Previous"), this);
    Previous->setObjectName(QStringLiteral("Previous"));
    Next = new QPushButton(QStringLiteral("&Next"), this);
    Next->setObjectName(QStringLiteral("Next"));
    Save = new QPushButton(QStringLiteral("&Save"), this);
    Save->setObjectName(QStringLiteral("Save"));
    Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    for (QPushButton *b : {Previous, Next, Save, Cancel})
        bottom->addWidget(b);
    outer->addLayout(bottom);

    connect(AddOne, &QPushButton::clicked, this, [this] { MoveGridRow(Master, Master->Row(), Selected); });
    connect(RemoveOne, &QPushButton::clicked, this, [this] { MoveGridRow(Selected, Selected->Row(), Master); });
    connect(AddAll, &QPushButton::clicked, this, [this] { MoveAll(Master, Selected); });
    connect(RemoveAll, &QPushButton::clicked, this, [this] { MoveAll(Selected, Master); });
    connect(NPK, &QPushButton::clicked, this, [this] { NPKClick(true); });
    connect(NP, &QPushButton::clicked, this, [this] { NPKClick(false); });
    // Adding a nutrient refills the master grid, which can bring back nutrients already chosen for
    // the blend. Each of those is then found by name and taken out again, so that it cannot be
    // chosen twice. Leaving the dialog without a new nutrient returns before either grid is
    // touched.
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            std::unique_ptr<TovQuery> master =
                dbUtil::OpenQuery(QStringLiteral("SELECT * FROM MasterNutrients"), dbUtil::ooLive | dbUtil::ooReRaise);
            if (!MasterItemDialogs::ShowNewMasterNutrientDialog(master.get()))
                return;
            dBLists::FillNutr(Master);
            for (int r = 1; r < Selected->RowCount(); ++r)
                for (int m = 0; m < Master->RowCount(); ++m)
                    if (!Selected->Cells(0, r).isEmpty() && Master->Cells(0, m) == Selected->Cells(0, r)) {
                        Master->SetRow(m);
                        // Removed from the master list without moving anything back.
                        for (int k = m; k + 1 < Master->RowCount(); ++k) {
                            Master->SetCells(0, k, Master->Cells(0, k + 1));
                            // The ID object is shifted together with the name; otherwise the rows
                            // below would end up with their neighbour's nutrient ID.
                            Global::SetGridObject(Master, 0, k, Global::GridObject(Master, 0, k + 1));
                        }
                        Master->SetRowCount(std::max(1, Master->RowCount() - 1));
                        break;
                    }
            UpdateNutrientButtons();
        });
    });
    connect(Next, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { NextClick(); }); });
    connect(Previous, &QPushButton::clicked, this, [this] { PreviousClick(); });
    connect(Save, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SaveClick(); }); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // One connection serves both radio buttons: they share a parent and so exclude each other, and
    // choosing either one toggles this one. The box was checked before the connection was made, so
    // InListClick does not run during construction.
    connect(FertInList, &QRadioButton::toggled, this, [this] { InListClick(); });
    // A click on a master nutrient moves it straight away, just as AddOne does for the current
    // row.
    Master->OnClick = [this] { MoveGridRow(Master, Master->Row(), Selected); };

    dBLists::FillNutr(Master);
    Wizard->setCurrentWidget(Nutrients);
    UpdateNutrientButtons();
    resize(560, 380);
}

// Moves one nutrient with its ID object from Source to the end of Target, then closes the gap in
// Source. A row outside the data rows or with a blank name is ignored, so buttons and clicks can
// pass the current row unchecked. Neither grid drops below one data row; a blank one stands for an
// empty list.
void TFertBlendWizardForm::MoveGridRow(TStringGrid *Source, int Row, TStringGrid *Target)
{
    const int first = Source->FixedRows();
    if (Row < first || Row >= Source->RowCount() || Source->Cells(0, Row).isEmpty())
        return;
    const int targetFirst = Target->FixedRows();
    int at;
    // A lone blank row is reused instead of adding another. Selected starts with two rows, heading
    // and blank, so the first nutrient goes into row 1; the second finds that row taken, and the
    // grid grows to three rows with the nutrient in row 2.
    if (Target->RowCount() - targetFirst == 1 && Target->Cells(0, targetFirst).isEmpty()) {
        at = targetFirst;
    } else {
        at = Target->RowCount();
        Target->SetRowCount(at + 1);
    }
    Target->SetCells(0, at, Source->Cells(0, Row));
    Global::SetGridObject(Target, 0, at, Global::GridObject(Source, 0, Row));
    // Columns beyond the name start blank, so a nutrient arriving in Selected has no percentage
    // until one is typed. A percentage is likewise lost when its nutrient goes back to the
    // one-column master grid.
    for (int c = 1; c < Target->ColCount(); ++c)
        Target->SetCells(c, at, QString());
    // Rows below move up by one, cells and objects together. Taking row 1 out of rows 0 to 3
    // copies 2 to 1 and 3 to 2; row 3 is then cleared and cut off.
    for (int r = Row; r + 1 < Source->RowCount(); ++r)
        for (int c = 0; c < Source->ColCount(); ++c) {
            Source->SetCells(c, r, Source->Cells(c, r + 1));
            Global::SetGridObject(Source, c, r, Global::GridObject(Source, c, r + 1));
        }
    // The last row is cleared even though it is usually removed next, because when it is the only
    // data row it stays and has to read as empty.
    const int last = Source->RowCount() - 1;
    for (int c = 0; c < Source->ColCount(); ++c) {
        Source->SetCells(c, last, QString());
        Global::SetGridObject(Source, c, last, nullptr);
    }
    if (Source->RowCount() - first > 1)
        Source->SetRowCount(Source->RowCount() - 1);
    UpdateNutrientButtons();
}

// Takes the first data row again and again, since each move brings the next one up into its place.
// The loop ends because MoveGridRow leaves a blank first row once the last nutrient has gone.
void TFertBlendWizardForm::MoveAll(TStringGrid *Source, TStringGrid *Target)
{
    const int first = Source->FixedRows();
    while (!Source->Cells(0, first).isEmpty())
        MoveGridRow(Source, first, Target);
}

// Nutrients are matched by their exact names in the master grid. One that is already selected, or
// not in the list, is passed over, so pressing the button twice adds nothing twice. The cursor
// then goes to the first percentage, ready for typing.
void TFertBlendWizardForm::NPKClick(bool WithPotassium)
{
    QStringList wanted{QStringLiteral("Nitrogen"), QStringLiteral("Phosphorus")};
    if (WithPotassium)
        wanted << QStringLiteral("Potassium");
    for (const QString &name : wanted)
        for (int r = 0; r < Master->RowCount(); ++r)
            if (Master->Cells(0, r) == name) {
                MoveGridRow(Master, r, Selected);
                // The move has shifted the master rows and perhaps shortened the grid, so the
                // search for this name must stop here.
                break;
            }
    Selected->MoveCurrent(1, 1, false);
    Selected->setFocus();
}

// Lets the user on to the details page only when there is at least one nutrient and every
// percentage reads as a number. Save is enabled on that page alone, so SaveClick relies on this
// check having passed.
void TFertBlendWizardForm::NextClick()
{
    // Runs on every way out, so the buttons match the page shown whether a check failed or the
    // page changed.
    const auto done = qScopeGuard([this] { UpdateNutrientButtons(); });
    if (Selected->Cells(0, 1).isEmpty()) {
        Note(windowTitle(), PleaseSpecify(QStringLiteral("Nutrients")));
        return;
    }
    QList<QPair<int, QString>> rows;
    for (int r = 1; r < Selected->RowCount(); ++r) {
        if (Selected->Cells(0, r).isEmpty())
            continue;
        // The text must be a number as a whole, with a point for decimals: "12.5" passes, while a
        // blank, "12%" or "12,5" stops here with the cursor on that row's percentage.
        bool ok = false;
        Selected->Cells(1, r).trimmed().toDouble(&ok);
        if (!ok) {
            Note(windowTitle(),
                 QStringLiteral("Please specify a % number reading for each nutrient before proceeding."));
            Selected->MoveCurrent(1, r, false);
            Selected->setFocus();
            return;
        }
        rows.append({Global::SlotID(Global::GridObject(Selected, 0, r)), Selected->Cells(1, r).trimmed()});
    }
    // The proposed name is rebuilt on every Next, so going back and forward again replaces a name
    // typed in the meantime.
    FertName->setText(ProposedName(rows));
    Wizard->setCurrentWidget(BlendDetails);
    PurchUnits->setFocus();
    dBLists::FillUnitsList(PurchUnits, QStringLiteral("M"), 7 | (m_UnitsFilled ? 0x20 : 0));
    dBLists::FillUnitsList(ApplUnits, QStringLiteral("M"), 7 | 0x20);
    m_UnitsFilled = true;
    const bool metric = Units::UseMetricUnits;
    // An ID that is not in the list leaves the combo as the fill left it, possibly with nothing
    // chosen; SaveClick checks for that. Because this also runs on every Next, a default that is
    // found replaces a unit picked on an earlier visit.
    const auto preselect = [](QComboBox *Combo, int ID) {
        const int at = Global::FindID(Combo, ID);
        if (at >= 0)
            Combo->setCurrentIndex(at);
    };
    preselect(PurchUnits, metric ? 3 : 20);
    preselect(ApplUnits, metric ? 2 : 19);
}

void TFertBlendWizardForm::PreviousClick()
{
    Wizard->setCurrentWidget(Nutrients);
    UpdateNutrientButtons();
}

// A once-off blend gets its name in SaveClick, so the name box is hidden and disabled for it. Its
// text is kept and shows again when the other choice returns.
void TFertBlendWizardForm::InListClick()
{
    const bool inList = FertInList->isChecked();
    FertName->setEnabled(inList);
    FertName->setVisible(inList);
    FertNameLabel->setEnabled(inList);
    FertNameLabel->setVisible(inList);
}

// Checks the details in turn, and the first one to fail shows its message and leaves the dialog
// open with everything typed still there. Nothing is written to the tables until all checks have
// passed and StoreBlend is called.
void TFertBlendWizardForm::SaveClick()
{
    TBlend blend;
    blend.InList = FertInList->isChecked();
    blend.Name = FertName->text().trimmed();
    // A once-off blend is numbered by a counter value of its own; its ConID is drawn again below.
    if (!blend.InList)
        blend.Name = QStringLiteral("Special Blend #%1").arg(Formulae::GetNextPrimaryID());
    if (blend.Name.isEmpty()) {
        Note(windowTitle(), PleaseSpecify(QStringLiteral("Fertiliser")));
        return;
    }
    // Generated once-off names go through the same check as typed ones.
    if (FertiliserNameTaken(blend.Name)) {
        Note(windowTitle(), QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Fertiliser"), blend.Name) +
                                QStringLiteral("\n\nPlease try again."));
        return;
    }
    blend.Cost = Global::SafeStrToFloat(edtChemCost->text(), 0);
    // Both combos must have a current item before the IDs are read below, as the index is used to
    // fetch the item's object.
    if (PurchUnits->currentIndex() < 0) {
        Note(windowTitle(), PleaseSpecify(QStringLiteral("Purchase Units")));
        PurchUnits->setFocus();
        return;
    }
    if (ApplUnits->currentIndex() < 0) {
        Note(windowTitle(), PleaseSpecify(QStringLiteral("Application Units")));
        ApplUnits->setFocus();
        return;
    }
    blend.PurchUnits = Global::SlotID(Global::ItemObject(PurchUnits, PurchUnits->currentIndex()));
    blend.ApplUnits = Global::SlotID(Global::ItemObject(ApplUnits, ApplUnits->currentIndex()));
    // Blank rows are skipped, as in NextClick, so the empty placeholder row never becomes a
    // nutrient of the blend.
    for (int r = 1; r < Selected->RowCount(); ++r)
        if (!Selected->Cells(0, r).isEmpty())
            blend.Nutrients.append(
                {Global::SlotID(Global::GridObject(Selected, 0, r)), Global::SafeStrToFloat(Selected->Cells(1, r), 0)});
    ResultConID = StoreBlend(blend);
    // A blend that could not be stored is not confirmed: the page adds no row.
    if (ResultConID > 0)
        accept();
    else
        reject();
}

// An empty list still has one blank data row, so the name in the first data row is tested and not
// the row count: row 0 in Master, which has no heading, and row 1 in Selected. Call this after any
// change to the grids or the page.
void TFertBlendWizardForm::UpdateNutrientButtons()
{
    const bool masterHas = !Master->Cells(0, 0).isEmpty();
    const bool selectedHas = !Selected->Cells(0, 1).isEmpty();
    AddOne->setEnabled(masterHas);
    AddAll->setEnabled(masterHas);
    RemoveOne->setEnabled(selectedHas);
    RemoveAll->setEnabled(selectedHas);
    const bool first = Wizard->currentWidget() == Nutrients;
    Next->setEnabled(first);
    Previous->setEnabled(!first);
    Save->setEnabled(!first);
}

// The saved once-off choice is read before the first fill, which depends on it. Refill runs last
// because it ends in molSelect, which needs the label and the UseBlend button to exist.
TFertNutrBlendsForm::TFertNutrBlendsForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FertNutrBlendsForm"));
    setWindowTitle(QStringLiteral("Nutrient Blends"));
    auto *outer = new QVBoxLayout(this);
    mol = new TMultiOutline(this);
    mol->setObjectName(QStringLiteral("mol"));
    outer->addWidget(mol, 1);
    Selected = new QLabel(this);
    Selected->setObjectName(QStringLiteral("Selected"));
    Selected->setFrameShape(QFrame::Panel);
    outer->addWidget(Selected);
    cbxShowOnceOff = new QCheckBox(QStringLiteral("&Show \"Once Off\" blends?"), this);
    cbxShowOnceOff->setObjectName(QStringLiteral("cbxShowOnceOff"));
    cbxShowOnceOff->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("FertBlendShowOnceOff"), false));
    outer->addWidget(cbxShowOnceOff);
    auto *bottom = new QHBoxLayout;
    UseBlend = new QPushButton(QStringLiteral("&Use Blend"), this);
    UseBlend->setObjectName(QStringLiteral("UseBlend"));
    NewBlend = new QPushButton(QStringLiteral("&New Blend..."), this);
    NewBlend->setObjectName(QStringLiteral("NewBlend"));
    Cancel = new QPushButton(QStringLiteral("&Close"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    bottom->addWidget(NewBlend);
    bottom->addStretch(1);
    bottom->addWidget(UseBlend);
    bottom->addWidget(Cancel);
    outer->addLayout(bottom);
    // Only administrators are offered the button for making a new blend from here.
    NewBlend->setVisible(TGlobalPermission::IsAdmin());

    mol->OnSelect = [this] { molSelect(); };
    mol->OnChange = [this](TOutlineNode *) { molSelect(); };
    // The clicked signal answers the user's own clicks only, so setting the box from code neither
    // refills the list nor writes the setting.
    connect(cbxShowOnceOff, &QCheckBox::clicked, this, [this] {
        Refill();
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("FertBlendShowOnceOff"), cbxShowOnceOff->isChecked());
    });
    connect(NewBlend, &QPushButton::clicked, this, [this] {
        int conID = -1;
        if (ShowFertBlendWizard(conID))
            Refill();
    });
    connect(UseBlend, &QPushButton::clicked, this, [this] { UseBlendClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Refill();
    resize(420, 440);
}

// Selects the first entry after each fill, so an earlier choice is not kept. molSelect is called
// directly as well, because with an empty list no item is selected, yet the old choice still has
// to be cleared.
void TFertNutrBlendsForm::Refill()
{
    dBLists::FillFertNutrBlends(mol, cbxShowOnceOff->isChecked());
    if (mol->ItemCount() > 0)
        mol->SetSelectedItem(1);
    molSelect();
}

void TFertNutrBlendsForm::molSelect()
{
    // Items are numbered from 1, and 0 stands for no choice.
    const int item = mol->ItemCount() > 0 ? mol->SelectedItem() : 0;
    if (item < 1) {
        SelectedConID = -1;
        Selected->clear();
    } else {
        TOutlineNode *node = mol->Items(item);
        TOutlineNode *top = node;
        // Climbs until the node's parent is the outline's root, the one node without a parent.
        // From a nutrient under a blend, the first test finds the root above the blend and moves
        // up to it; the second finds nothing above the root and stops, so the label shows the
        // blend. The ID below is taken from the chosen node itself.
        while (top->Parent() && top->Parent()->Parent())
            top = top->Parent();
        Selected->setText(QLatin1Char(' ') + top->Text);
        SelectedConID = Global::SlotID(node->Data);
    }
    // Needs a positive ID as well as a label, so an entry that carries no ID can be selected but
    // not used.
    UseBlend->setEnabled(mol->ItemCount() > 0 && item > 0 && SelectedConID >= 1 && !Selected->text().isEmpty());
}

void TFertNutrBlendsForm::UseBlendClick()
{
    if (!VekMessage::RequireSelection(!Selected->text().isEmpty(), windowTitle(),
                                      QStringLiteral("Please select a Nutrient blend before proceeding.")))
        return;
    accept();
}
