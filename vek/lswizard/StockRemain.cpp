/*
 * Builds the dialog's boxes in code and keeps them in step with a set of movement numbers.
 * SetValues fills the boxes and Values reads them back. An edit in any box runs UpdateTotals,
 * which recalculates the tally and, for a correction, the animals moving. The caller sets
 * OriginalTally and the IDs before FormShow, because the limits, the tally and the staged death
 * causes all depend on them. OK closes only when LSMovements returns no refusal text. The
 * arithmetic itself lies in LSMovements; this code only carries numbers to and from it.
 */
#include "vek/lswizard/StockRemain.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lswizard/DeathCauses.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using LSMovements::TModObj;

// Makes a whole-number box that starts at 0 and has an upper limit of 1000000. Negatives is false
// for the moving and leaving counts and true for the corrections, so a correction may be entered
// with a minus sign.
TRightEdit *TStockRemain::Box(QWidget *Parent, bool Negatives)
{
    auto *e = new TRightEdit(Parent);
    e->SetedtType(edtInteger);
    e->SetedtAlign(edtRight);
    e->SetNegs(Negatives);
    e->SetMax(1000000);
    e->SetValue(0);
    e->setFixedWidth(90);
    return e;
}

// The boxes must all exist before the name table and the OnChange loops near the end, as both use
// the member pointers directly.
TStockRemain::TStockRemain(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("StockRemain"));
    auto *outer = new QHBoxLayout(this);
    auto *paMain = new QVBoxLayout;
    outer->addLayout(paMain, 1);
    pnlTitle = new QLabel(this);
    pnlTitle->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px"));
    paMain->addWidget(pnlTitle);

    auto *gbxMovements = new QGroupBox(QStringLiteral("Movements"), this);
    auto *mv = new QGridLayout(gbxMovements);
    edtMoving = Box(gbxMovements, false);
    edtLeaving = Box(gbxMovements, false);
    lblMoving2 = new QLabel(QStringLiteral("into new "), gbxMovements);
    lblLeavingPaddockName = new QLabel(gbxMovements);
    mv->addWidget(new QLabel(QStringLiteral("Total Livestock being moved"), gbxMovements), 0, 0);
    mv->addWidget(edtMoving, 0, 1);
    mv->addWidget(lblMoving2, 0, 2);
    mv->addWidget(new QLabel(QStringLiteral("... leaving behind"), gbxMovements), 1, 0);
    mv->addWidget(edtLeaving, 1, 1);
    mv->addWidget(lblLeavingPaddockName, 1, 2);
    paMain->addWidget(gbxMovements);

    auto *gbxAdjustments = new QGroupBox(QStringLiteral("Number Adjustments"), this);
    auto *adj = new QVBoxLayout(gbxAdjustments);
    // Edit is a reference to the member pointer, so the call itself sets edtAlter, edtRemove and
    // so on. The panel is returned because FormShow hides some rows whole, with caption and box
    // together.
    auto row = [&](const QString &Caption, TRightEdit *&Edit, QWidget *Extra = nullptr) {
        auto *panel = new QWidget(gbxAdjustments);
        auto *l = new QHBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(Caption, panel);
        label->setMinimumWidth(200);
        l->addWidget(label);
        Edit = Box(panel, true);
        l->addWidget(Edit);
        if (Extra) {
            // Extra is created without a parent by the callers below, so the panel takes ownership
            // of it here.
            Extra->setParent(panel);
            l->addWidget(Extra);
        }
        l->addStretch();
        adj->addWidget(panel);
        return panel;
    };
    lblAdd1 = new QLabel(QStringLiteral("to original number of 999"));
    row(QStringLiteral("Add"), edtAlter, lblAdd1);
    lblRemove1 = new QLabel(QStringLiteral("from original number of 999"));
    paRemove = row(QStringLiteral("Remove"), edtRemove, lblRemove1);
    btDeathDetails = new QPushButton(QStringLiteral("Details..."));
    // Stays off until there are deaths to give causes for; SetValues and UpdateTotals switch it.
    btDeathDetails->setEnabled(false);
    row(QStringLiteral("Number of Deaths"), edtDeaths, btDeathDetails);
    paReinstDeaths = row(QStringLiteral("Number of Reinstated Deaths"), edtReinstDeaths,
                         new QLabel(QStringLiteral("(Deaths that were recorded erroneously)")));
    row(QStringLiteral("Number used for Rations"), edtRations);
    row(QStringLiteral("Number of Reinstated Rations"), edtReinstRations,
        new QLabel(QStringLiteral("(Rations that were recorded erroneously)")));
    row(QStringLiteral("Number Lost"), edtLosses);
    row(QStringLiteral("Number Found"), edtFound);
    paStraysIn = row(QStringLiteral("Number of Strays In"), edtStraysIn);
    paStraysRemoved = row(QStringLiteral("Number of Strays Removed"), edtStraysRemoved);
    auto *paTotal = new QWidget(gbxAdjustments);
    auto *tl = new QHBoxLayout(paTotal);
    tl->setContentsMargins(0, 0, 0, 0);
    stTotal = new QLabel(QStringLiteral("0"), paTotal);
    // The 999 is only a starting text; the first UpdateTotals replaces it with the real tally.
    lblNewTally = new QLabel(QStringLiteral("999"), paTotal);
    tl->addWidget(new QLabel(QStringLiteral("Total Adjustment of Livestock"), paTotal));
    tl->addWidget(stTotal);
    tl->addWidget(new QLabel(QStringLiteral("out of a new Mob Tally of"), paTotal));
    tl->addWidget(lblNewTally);
    tl->addStretch();
    adj->addWidget(paTotal);
    paMain->addWidget(gbxAdjustments);

    auto *note = new QTextEdit(this);
    note->setReadOnly(true);
    note->setHtml(QStringLiteral("<span style='color:red'>Please note : </span><span style='color:navy'>Please Note: "
                                 "The numbers must balance before you can leave this form. The \"Add\" and \"Remove\" "
                                 "options enables you to correct discrepancies in your original stock numbers. There "
                                 "is an audit trail report that lists these alterations.</span>"));
    note->setMaximumHeight(60);
    paMain->addWidget(note);

    auto *panel2 = new QVBoxLayout;
    Ok_Btn = new QPushButton(QStringLiteral("&OK"), this);
    Cancel_Btn = new QPushButton(QStringLiteral("&Cancel"), this);
    panel2->addWidget(Ok_Btn);
    panel2->addWidget(Cancel_Btn);
    panel2->addWidget(new QPushButton(QStringLiteral("&Help"), this));
    panel2->addStretch();
    outer->addLayout(panel2);
    resize(632, 430);

    connect(Ok_Btn, &QPushButton::clicked, this, [this] { Ok_BtnClick(); });
    connect(Cancel_Btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btDeathDetails, &QPushButton::clicked, this, [this] { btDeathDetailsClick(); });
    // Object names let a box be found by name, for example with findChild; Qt does not take them
    // from the member names.
    const std::pair<TRightEdit *, const char *> names[] = {
        {edtMoving, "edtMoving"},     {edtLeaving, "edtLeaving"},     {edtAlter, "edtAlter"},
        {edtRemove, "edtRemove"},     {edtDeaths, "edtDeaths"},       {edtReinstDeaths, "edtReinstDeaths"},
        {edtRations, "edtRations"},   {edtReinstRations, "edtReinstRations"}, {edtLosses, "edtLosses"},
        {edtFound, "edtFound"},       {edtStraysIn, "edtStraysIn"},   {edtStraysRemoved, "edtStraysRemoved"}};
    for (const auto &[edit, name] : names)
        edit->setObjectName(QLatin1String(name));
    Ok_Btn->setObjectName(QStringLiteral("Ok_Btn"));
    Cancel_Btn->setObjectName(QStringLiteral("Cancel_Btn"));
    // A typed moving or leaving count passes no sender, so UpdateTotals only refreshes the totals
    // and leaves the typed number alone. The correction boxes below pass themselves, which makes
    // UpdateTotals adjust the animals moving.
    for (TRightEdit *e : {edtMoving, edtLeaving})
        e->SetOnChange([this] { UpdateTotals(nullptr); });
    for (TRightEdit *e : {edtAlter, edtRemove, edtDeaths, edtReinstDeaths, edtRations, edtReinstRations, edtLosses,
                          edtFound, edtStraysIn, edtStraysRemoved})
        e->SetOnChange([this, e] { UpdateTotals(e); });
}

// Fills the boxes only. NewTally and the total labels keep their old values until UpdateTotals
// runs, so a caller that loads new numbers needs to call it afterwards.
void TStockRemain::SetValues(const TModObj &M)
{
    const QList<std::pair<TRightEdit *, int>> boxes = {{edtMoving, M.Moving},     {edtLeaving, M.Leaving},
                                                       {edtAlter, M.Add},         {edtRemove, M.Remove},
                                                       {edtDeaths, M.Deaths},     {edtReinstDeaths, M.ReinstDeaths},
                                                       {edtRations, M.Rations},   {edtReinstRations, M.ReinstRations},
                                                       {edtLosses, M.Losses},     {edtFound, M.Found},
                                                       {edtStraysIn, M.StraysIn}, {edtStraysRemoved, M.StraysRemoved}};
    for (const auto &[box, value] : boxes) {
        // Signals are held back one box at a time, so that a half-filled set of numbers is not
        // announced while the rest still hold old values.
        box->blockSignals(true);
        box->SetValue(value);
        box->blockSignals(false);
    }
    btDeathDetails->setEnabled(M.Deaths > 0);
}

TModObj TStockRemain::Values() const
{
    // The box holds a floating value; rounding to the nearest whole number keeps 11.9999 at 12,
    // where a plain cast would give 11.
    auto v = [](const TRightEdit *E) { return int(std::lround(E->Value())); };
    TModObj m;
    m.Moving = v(edtMoving);
    m.Leaving = v(edtLeaving);
    m.Add = v(edtAlter);
    m.Remove = v(edtRemove);
    m.Deaths = v(edtDeaths);
    m.ReinstDeaths = v(edtReinstDeaths);
    m.Rations = v(edtRations);
    m.ReinstRations = v(edtReinstRations);
    m.Losses = v(edtLosses);
    m.Found = v(edtFound);
    m.StraysIn = v(edtStraysIn);
    m.StraysRemoved = v(edtStraysRemoved);
    return m;
}

// With a sender, the correction is applied to the copy m and only its Moving count is written back
// to a box. Without one, nothing the user typed changes. NewTally is stored in the member for the
// caller as well as shown.
void TStockRemain::UpdateTotals(QWidget *Sender)
{
    TModObj m = Values();
    NewTally = LSMovements::NewTally(m, OriginalTally);
    if (Sender) {
        LSMovements::ApplyCorrection(m, OriginalTally);
        // The write-back is done with signals blocked, so that it is not taken for a new edit of
        // the moving box.
        edtMoving->blockSignals(true);
        edtMoving->SetValue(m.Moving);
        edtMoving->blockSignals(false);
    }
    btDeathDetails->setEnabled(m.Deaths > 0);
    // Uses m after the correction, so the sum agrees with the number just put in edtMoving.
    stTotal->setText(QString::number(m.Moving + m.Leaving));
    lblNewTally->setText(QString::number(NewTally));
}

// Needs OriginalTally to be set already. Hidden rows keep their boxes, and Values still reads
// them.
void TStockRemain::FormShow()
{
    const bool quvo = LSSettings::IsQuvoClient();
    for (QWidget *p : {paRemove, paReinstDeaths, paStraysIn, paStraysRemoved})
        p->setVisible(!quvo);
    // The lowest entry leaves one animal of the original number: with 50 animals the minimum is
    // -49, and 50 - 49 = 1.
    edtAlter->SetMin(1 - OriginalTally);
}

void TStockRemain::Ok_BtnClick()
{
    // Called without a sender, so the totals are brought up to date but no correction is applied a
    // second time.
    UpdateTotals(nullptr);
    const QString refusal = LSMovements::StockRemainRefusal(Values(), OriginalTally, LSSettings::IsQuvoClient());
    // An empty text means the numbers are accepted. Otherwise the text is shown and the dialog
    // stays open with the entries as they were.
    if (!refusal.isEmpty()) {
        VekMessage::ShowMessageBox(QStringLiteral("Mob Moving alterations and Tally adjustment"),
                                   QStringLiteral("Please Note"), refusal, 5, 2);
        return;
    }
    accept();
}

// Loads the causes staged for LineNo, lets the user edit them against the number of deaths now in
// the box, and writes the result back to the work table. This happens at once, without waiting for
// this dialog's OK.
void TStockRemain::btDeathDetailsClick()
{
    TDeathCauseRows rows;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT FateID, NumberOfDeaths FROM LSDeathCausesWork WHERE LineNo = :l"),
                               {{QStringLiteral("l"), LineNo}}, dbUtil::CurrentWorkAlias);
    for (q->First(); !q->Eof(); q->Next()) {
        TDeathCauseRow r;
        r.FateID = q->Field(0)->AsInteger();
        r.NumberOfDeaths = q->Field(1)->AsInteger();
        rows << r;
    }
    // The query on the work table is released before the same table is changed below.
    q.reset();
    int total = 0;
    // A false result leaves the staged rows untouched. The deaths are read from the box, so a
    // number just typed counts even though no movement has been saved yet.
    if (!ShowDeathCauses(-1, MobID, PdkID, JobNo, int(std::lround(edtDeaths->Value())), rows, total))
        return;
    // The staged rows are replaced by the dialog's, every value bound.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSDeathCausesWork WHERE [LineNo] = ") + QString::number(LineNo));
    // The rows are written afresh under this LineNo, each with the mob and paddock of the dialog;
    // an empty list leaves no causes staged for the line.
    for (const TDeathCauseRow &r : rows) {
        std::unique_ptr<TovQuery> ins = std::make_unique<TovQuery>();
        ins->SetDatabaseName(dbUtil::CurrentWorkAlias);
        ins->SetSQL(QStringLiteral("INSERT INTO LSDeathCausesWork (ClientID, LineNo, MobID, PdkID, FateID, "
                                   "NumberOfDeaths) VALUES (:c, :l, :m, :p, :f, :n)"));
        dbUtil::BindValues(*ins, {{QStringLiteral("c"), MultiClient::CurrentClientID},
                                  {QStringLiteral("l"), LineNo},
                                  {QStringLiteral("m"), MobID},
                                  {QStringLiteral("p"), PdkID},
                                  {QStringLiteral("f"), r.FateID},
                                  {QStringLiteral("n"), r.NumberOfDeaths}});
        ins->ExecSQL();
    }
}
