/*
 * Splits a mob's deaths over causes in a modal dialog, with one row per cause and no cause on two
 * rows. ShowDeathCauses takes the caller's rows, or the stored ones, and runs the form on a
 * working copy that goes back to the caller only on OK. Inside the form the row list is the truth:
 * the grid's editors are rebuilt from it, and their input reaches it only through SetCause and
 * SetNumber, which can refuse. OKClick makes the last check, of the rows and, outside line mode,
 * of their sum against the deaths.
 */
#include "vek/lswizard/DeathCauses.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/clients/UserCaps.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// FRows is a reference, so edits go straight into the caller's list, which must outlive the form;
// Cancel undoes nothing here.
TDeathCausesForm::TDeathCausesForm(TDeathCauseRows &Rows, int DeathCount, bool IsLineMode, QWidget *Parent)
    : QDialog(Parent), Deaths(DeathCount), LineMode(IsLineMode), FRows(Rows)
{
    setObjectName(QStringLiteral("DeathCausesForm"));
    setWindowTitle(QStringLiteral("Causes of Deaths"));
    auto *main = new QVBoxLayout(this);
    Panel3 = new QLabel(this);
    Panel3->setStyleSheet(QStringLiteral("background: yellow; font-weight: bold; padding: 6px"));
    main->addWidget(Panel3);
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), Panel3);
    stOnlyView->setStyleSheet(QStringLiteral("background: white; color: navy"));
    stOnlyView->hide();
    TheGrid = new QTableWidget(0, 2, this);
    TheGrid->setObjectName(QStringLiteral("TheGrid"));
    TheGrid->setHorizontalHeaderLabels({QStringLiteral("Cause of Death"), QStringLiteral("Number")});
    TheGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    main->addWidget(TheGrid, 1);
    auto *buttons = new QHBoxLayout;
    btInsert = new QPushButton(QStringLiteral("+"), this);
    btDelete = new QPushButton(QStringLiteral("-"), this);
    btAddCause = new QPushButton(QStringLiteral("Add Cause..."), this);
    btAddCause->setVisible(TGlobalPermission::IsAdmin());
    OK = new QPushButton(QStringLiteral("&OK"), this);
    Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(btInsert);
    buttons->addWidget(btDelete);
    buttons->addWidget(btAddCause);
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    main->addLayout(buttons);
    resize(420, 300);

    // Must run before ShowRows, which fills the combos from Causes.
    FillCauses();

    // Starts an empty list with one row that explains all the deaths: for 7 deaths, "Unknown" with
    // 7, which OK accepts as it stands.
    if (FRows.isEmpty()) {
        TDeathCauseRow r;
        r.NumberOfDeaths = Deaths;
        FRows << r;
    }
    // Without the write right the editors are disabled, but OK and Cancel still work.
    if (!LSSettings::LSLivestockWrite()) {
        stOnlyView->show();
        for (QWidget *w : QList<QWidget *>{TheGrid, btInsert, btDelete, btAddCause})
            w->setEnabled(false);
    }
    connect(btAddCause, &QPushButton::clicked, this, [this] { AddCauseClick(); });
    connect(btInsert, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(btDelete, &QPushButton::clicked, this, [this] { DeleteRow(TheGrid->currentRow()); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowRows();
}

// Rebuilds the list from scratch, so it can be called again after the fates change.
void TDeathCausesForm::FillCauses()
{
    Causes.clear();
    Causes << qMakePair(QStringLiteral("Unknown"), 0);
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT Name, FateID FROM LS_Fates"), {});
    for (q->First(); !q->Eof(); q->Next())
        Causes << qMakePair(q->Field(0)->AsString(), q->Field(1)->AsInteger());
}

void TDeathCausesForm::AddCauseClick()
{
    try {
        if (const auto &show = Registry::Entry<LSSetupLists::TSetupHooks>().ShowLSFates)
            show();
        // Read again only after the hook returns, and the combos are rebuilt because they hold
        // copies of the old list. FRows is untouched, so causes and numbers already entered stay.
        FillCauses();
        ShowRows();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TDeathCausesForm.btAddCauseClick()"));
    }
}

QString TDeathCausesForm::CauseName(int FateID) const
{
    for (const auto &c : Causes)
        if (c.second == FateID)
            return c.first;
    return QString();
}

void TDeathCausesForm::Note(const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, 5, 2);
}

// Rebuilds the editors of the whole grid. The handlers capture the row index, so this must follow
// each insertion or removal in FRows, or they would write to the wrong row.
void TDeathCausesForm::ShowRows()
{
    TheGrid->setRowCount(int(FRows.size()));
    for (int r = 0; r < FRows.size(); ++r) {
        auto *combo = new QComboBox(TheGrid);
        for (const auto &c : Causes)
            combo->addItem(c.first, c.second);
        // A FateID that is not in Causes gives index -1: the combo shows blank while the row keeps
        // its value.
        combo->setCurrentIndex(combo->findData(FRows[r].FateID));
        // activated comes only from the user, so putting the old choice back after a refusal does
        // not call this handler again.
        connect(combo, &QComboBox::activated, this, [this, r, combo](int Index) {
            if (!SetCause(r, combo->itemData(Index).toInt()))
                combo->setCurrentIndex(combo->findData(FRows[r].FateID));
        });
        TheGrid->setCellWidget(r, 0, combo);
        auto *number = new QSpinBox(TheGrid);
        number->setRange(-999999, 999999);
        number->setValue(FRows[r].NumberOfDeaths);
        // Runs when the entry is finished, not per keystroke, so half-typed numbers are not
        // judged; a refused one is replaced by the row's stored number.
        connect(number, &QSpinBox::editingFinished, this, [this, r, number] {
            if (!SetNumber(r, number->value()))
                number->setValue(FRows[r].NumberOfDeaths);
        });
        TheGrid->setCellWidget(r, 1, number);
    }
    UpdateCaption();
}

void TDeathCausesForm::UpdateCaption()
{
    // Shows the sum of the rows, not Deaths, so the user sees how far the split has come.
    Panel3->setText(QStringLiteral("Causes of %1 Deaths").arg(TotalDeaths()));
}

bool TDeathCausesForm::SetCause(int Row, int FateID)
{
    for (int r = 0; r < FRows.size(); ++r)
        if (r != Row && FRows[r].FateID == FateID) {
            Note(QStringLiteral("Cause of Death %1 has already been selected").arg(CauseName(FateID)));
            return false;
        }
    FRows[Row].FateID = FateID;
    UpdateCaption();
    return true;
}

bool TDeathCausesForm::SetNumber(int Row, int Number)
{
    if (Number < 1) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("You must enter a value greater than zero(0)"), 1, 2);
        return false;
    }
    FRows[Row].NumberOfDeaths = Number;
    UpdateCaption();
    return true;
}

int TDeathCausesForm::TotalDeaths() const
{
    int total = 0;
    for (const TDeathCauseRow &r : FRows)
        total += r.NumberOfDeaths;
    return total;
}

int TDeathCausesForm::RemainingDeaths() const
{
    // Negative when the rows overshoot: 5 deaths with rows of 4 and 3 leave -2.
    return Deaths <= 0 ? 0 : Deaths - TotalDeaths();
}

void TDeathCausesForm::AddRow()
{
    // A new row takes the first cause no row has yet.
    TDeathCauseRow r;
    // -1 marks that no free cause was found; 0 cannot, as it is "Unknown".
    r.FateID = -1;
    for (const auto &c : Causes) {
        bool used = false;
        for (const TDeathCauseRow &o : FRows)
            used = used || o.FateID == c.second;
        if (!used) {
            r.FateID = c.second;
            break;
        }
    }
    if (r.FateID < 0) {
        Note(QStringLiteral("Please specify a cause of death"));
        return;
    }
    // With 10 deaths and rows of 6 and 1, the new row proposes 3. Once nothing remains the
    // proposal is below 1, and OKClick refuses it until a number is entered.
    r.NumberOfDeaths = RemainingDeaths();
    FRows << r;
    ShowRows();
}

void TDeathCausesForm::DeleteRow(int Row)
{
    if (Row < 0 || Row >= FRows.size())
        return;
    FRows.removeAt(Row);
    ShowRows();
}

void TDeathCausesForm::OKClick()
{
    // Checked in both modes, since a proposed number enters the row without passing SetNumber.
    for (const TDeathCauseRow &r : FRows)
        if (r.NumberOfDeaths < 1) {
            Note(QStringLiteral("Please specify the number of deaths"));
            return;
        }
    // In line mode the sum may differ from Deaths; the caller gets it through Total.
    if (LineMode) {
        accept();
        return;
    }
    // For 10 deaths, rows of 6 and 3 are refused as too low, 6 and 5 as too high, 6 and 4 are
    // accepted.
    const int total = TotalDeaths();
    if (total > Deaths)
        Note(QStringLiteral("The number of deaths exceeds the total number of deaths"));
    else if (total < Deaths)
        Note(QStringLiteral("The number of deaths is lower than the total number of deaths"));
    else
        accept();
}

bool ShowDeathCauses(int Line, int MobID, int PdkID, int JobNo, int Deaths, TDeathCauseRows &Rows, int &Total,
                     bool LoadSaved)
{
    // Rows already held by the caller win over the stored ones, so unsaved edits are not
    // overwritten.
    if (Rows.isEmpty() && LoadSaved) {
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT FateID, NumberOfDeaths FROM LS_DeathCauses WHERE ClientID = :c AND JobNo = :j AND "
                           "MobID = :m AND PdkID = :p"),
            {{QStringLiteral("c"), MultiClient::CurrentClientID},
             {QStringLiteral("j"), JobNo},
             {QStringLiteral("m"), MobID},
             {QStringLiteral("p"), PdkID}});
        for (q->First(); !q->Eof(); q->Next()) {
            TDeathCauseRow r;
            r.FateID = q->Field(0)->AsInteger();
            r.NumberOfDeaths = q->Field(1)->AsInteger();
            Rows << r;
        }
    }
    // The form edits its list in place, so it gets a copy; after Cancel, Rows keeps what it held
    // before the dialog.
    TDeathCauseRows working = Rows;
    TDeathCausesForm form(working, Deaths, Line >= 0);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok)
        Rows = working;
    Total = form.TotalDeaths();
    // Rows made in the form have only a cause and a number; the keys are filled in here, whichever
    // way the dialog closed.
    for (TDeathCauseRow &r : Rows) {
        r.MobID = MobID;
        r.PdkID = PdkID;
        r.JobNo = JobNo;
        r.ClientID = MultiClient::CurrentClientID;
    }
    return ok;
}
