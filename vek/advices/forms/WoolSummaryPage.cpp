/*
 * Shows one wool summary as fifteen income figures and a grid of seven costs, and lets each cost
 * be typed in three linked ways. Load reads a shearing's row and hands it to ShowSummary, which
 * can also be called directly with other figures. Every edit reports to CostChanged, which turns
 * the entry into a total and refreshes the rest of that row and the net figures. Three flags steer
 * this: CostWriteBack tells entry from loading, InCostChange stops the edits from setting each
 * other off, and Editing tells Post that there is something to write.
 */
#include "vek/advices/forms/WoolSummaryPage.h"

#include "lib/ovcont/RightEdit.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/GlobalText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Money(double Value)
{
    return SysUtils::Format(QStringLiteral("%m "), {Value});
}

QLabel *Value(QWidget *Parent, const QString &Name)
{
    auto *label = new QLabel(Parent);
    label->setObjectName(Name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(110);
    label->setFixedHeight(22);
    return label;
}

// The three tables run in parallel: row r here is also Summary.Costs[r] and Edits[r]. Rows from 3
// on are the percentage ones, which Unit, CostChanged and the money display in the constructor
// rely on, so a row cannot be moved in one place alone.
const char *const CostCaptions[WoolSales::CostCount] = {" Shearing Costs", "Freight Costs", " Wool Test Costs",
                                                         " Wool Levy",      " Wool Tax",     "Brokerage",
                                                         "Other Costs"};
const char *const CostNames[WoolSales::CostCount][3] = {
    {"ShearCost", "ShearCostKg", "ShearCostHd"},   {"FreightCost", "FreightCostKg", "FreightCostBale"},
    {"TestCost", "TestCostKg", "TestCostLot"},     {"LevyCost", "LevyCostKg", "LevyCostPerc"},
    {"TaxCost", "TaxCostKg", "TaxCostPerc"},       {"BrokerCost", "BrokerCostKg", "BrokerCostPerc"},
    {"OtherCost", "OtherCostKg", "OtherCostPerc"}};
const char *const UnitCaptions[WoolSales::CostCount] = {"per Head", "per Bale", "per Lot", "%", "%", "%", "%"};

} // namespace

TWoolSummaryPage::TWoolSummaryPage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("WoolSumry"));
    auto *column = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("SummaryTabs"));
    column->addWidget(Tabs, 1);

    auto *income = new QWidget(Tabs);
    auto *grid = new QGridLayout(income);
    const char *captions[] = {"Total Greasy Kilograms", "Total Bales",           "Average Bale Weight",
                              "Avg. Greasy Fleece Weight", "Avg. Clean Fleece Weight", "Number Bales: Fleeces",
                              "Number Bales: Pieces",   "Average Yield %",       "Total Kilograms Clean",
                              "Gross Income",           "Average Micron",        "Tally Shorn",
                              "Fleeces : Pieces Ratio", "Lambs",                 "Number of Lots"};
    // Eight figures go to a pair of columns: figure 9, the gross income, lands in row 1 with its
    // caption in column 2 and its value in column 3. ShowSummary fills the labels by their
    // position in Income, so the captions and its texts must keep the same order and number.
    for (int i = 0; i < 15; ++i) {
        const int r = i % 8, c = (i / 8) * 2;
        grid->addWidget(new QLabel(QLatin1String(captions[i]), income), r, c);
        Income.append(Value(income, QStringLiteral("inc%1").arg(i)));
        grid->addWidget(Income.last(), r, c + 1);
    }
    lblUnsold = new QLabel(QStringLiteral("Please note: Not all Lots have been sold"), income);
    lblUnsold->setObjectName(QStringLiteral("lblUnsold"));
    grid->addWidget(lblUnsold, 8, 0, 1, 4);
    grid->setRowStretch(9, 1);
    Tabs->addTab(income, QStringLiteral("&Income"));

    auto *expenses = new QWidget(Tabs);
    auto *costs = new QGridLayout(expenses);
    costs->addWidget(new QLabel(QStringLiteral("Total"), expenses), 0, 1);
    costs->addWidget(new QLabel(QStringLiteral("per Kg"), expenses), 0, 2);
    for (int r = 0; r < WoolSales::CostCount; ++r) {
        costs->addWidget(new QLabel(QLatin1String(CostCaptions[r]), expenses), r + 1, 0);
        for (int k = 0; k < 3; ++k) {
            auto *e = new TRightEdit(expenses);
            e->setObjectName(QLatin1String(CostNames[r][k]));
            e->SetedtType(edtFloat);
            e->SetPrecision(2);
            e->SetNegs(false);
            e->SetMin(0);
            e->SetMax(999999999);
            // The third edit of rows 3 to 6 holds a percentage, so it goes without the money
            // display.
            e->SetShowMoney(!(r >= 3 && k == 2));
            e->SetValue(0);
            // Hooked up after the starting value is set, because CostChanged ends in ShowTotals,
            // which reads the total edit of all rows and writes labels that do not exist yet at
            // this point.
            e->OnChange = [this, r, k] { CostChanged(r, k); };
            Edits[r][k] = e;
            costs->addWidget(e, r + 1, k + 1);
        }
        costs->addWidget(new QLabel(QLatin1String(UnitCaptions[r]), expenses), r + 1, 4);
    }
    costs->addWidget(new QLabel(QStringLiteral("Total Costs"), expenses), 8, 0);
    lblTotalCost = Value(expenses, QStringLiteral("lblTotalCost"));
    lblTotalCostKg = Value(expenses, QStringLiteral("lblTotalCostKg"));
    lblTotalCostPerc = Value(expenses, QStringLiteral("lblTotalCostPerc"));
    costs->addWidget(lblTotalCost, 8, 1);
    costs->addWidget(lblTotalCostKg, 8, 2);
    costs->addWidget(lblTotalCostPerc, 8, 3);
    auto *note = new QLabel(
        QStringLiteral("Please note: Percentage values are calculated based on your Gross Income amount."), expenses);
    costs->addWidget(note, 9, 0, 1, 5);
    auto *nav = new QHBoxLayout;
    btnPost = new QPushButton(QStringLiteral("Post"), expenses);
    btnPost->setObjectName(QStringLiteral("btnPost"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), expenses);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnPost, btnCancel})
        b->setToolTip(QStringLiteral("Save or Cancel changes"));
    btnInsertCosts = new QPushButton(QStringLiteral("..."), expenses);
    btnInsertCosts->setObjectName(QStringLiteral("btnInsertCosts"));
    btnInsertCosts->setToolTip(QStringLiteral("Insert costs from Shearing records"));
    nav->addWidget(btnPost);
    nav->addWidget(btnCancel);
    nav->addWidget(btnInsertCosts);
    nav->addStretch();
    costs->addLayout(nav, 10, 0, 1, 5);
    costs->setRowStretch(11, 1);
    Tabs->addTab(expenses, QStringLiteral("E&xpenses"));
    // Index 1 is the expenses page, being the second one added.
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index == 1)
            Edits[0][0]->setFocus();
    });

    auto *net = new QHBoxLayout;
    lblNetKg = Value(this, QStringLiteral("lblNetKg"));
    lblNetHd = Value(this, QStringLiteral("lblNetHd"));
    lblNet = Value(this, QStringLiteral("lblNet"));
    for (const auto &[caption, label] : {std::pair{"Net per Kg", lblNetKg}, std::pair{"Net per Head", lblNetHd},
                                         std::pair{"Net Income", lblNet}}) {
        net->addWidget(new QLabel(QLatin1String(caption), this));
        net->addWidget(label);
    }
    column->addLayout(net);

    // The button handlers run through this because an exception must not escape from a slot into
    // Qt's event loop. They capture it by value, since the connections outlive the constructor.
    const auto guarded = [](const QString &Routine, const std::function<void()> &Step) {
        try {
            Step();
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), Routine);
        }
    };
    connect(btnPost, &QPushButton::clicked, this,
            [this, guarded] { guarded(QStringLiteral("Updating Wool Summary information."), [this] { Post(); }); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this, guarded] { guarded(QStringLiteral("Updating Wool Summary information."), [this] { Cancel(); }); });
    connect(btnInsertCosts, &QPushButton::clicked, this, [this, guarded] {
        guarded(QStringLiteral("Insert costs from Shearing records"), [this] { InsertShearingCosts(); });
    });
}

// The quantity behind a row's third edit: head shorn, bales or lots, and for rows 3 to 6 the gross
// income the percentage is taken of.
double TWoolSummaryPage::Unit(int Row) const
{
    switch (Row) {
    case 0:
        return Summary.SumTally;
    case 1:
        return Summary.SumBales;
    case 2:
        return Summary.SumLots;
    default:
        return Summary.SumGross;
    }
}

// ShearingID is set before the figures are shown, because ShowSummary tests it for the unsold note
// and the insert button. Post and Cancel also come back through here to return to the stored
// figures.
void TWoolSummaryPage::Load(int Shearing)
{
    ShearingID = Shearing;
    WoolSales::TSummary figures;
    WoolSales::ReadSummary(ShearingID, figures);
    ShowSummary(figures);
}

// Replaces what is on the page, typed changes included, and ends the edit. Summary has to be
// assigned first, since CostChanged takes the kilograms and units from it while the edits are
// being filled.
void TWoolSummaryPage::ShowSummary(const WoolSales::TSummary &Figures)
{
    Summary = Figures;
    Editing = false;
    const WoolSales::TSummary &s = Summary;
    const QString texts[] = {QString::asprintf("%.1f", s.SumTotGfw), QString::asprintf("%.1f", s.SumBales),
                             QString::asprintf("%.1f", s.AvWgt),     QString::asprintf("%.1f", s.AvGfw),
                             QString::asprintf("%.1f", s.AvCfw),     QString::asprintf("%.1f", s.SumFlcs),
                             QString::asprintf("%.1f", s.SumPcs),    QString::asprintf("%.2f", s.Aveyield),
                             QString::asprintf("%.1f", s.SumTotCfw), Money(s.SumGross),
                             SysUtils::FormatFloat(QStringLiteral("0.#"), s.AveMicron),
                             QString::number(qint64(s.SumTally)),
                             WoolSales::RatioText(s.SumFlcs, s.SumPcs),
                             QString::number(qint64(s.SumLambs)),
                             QString::number(qint64(s.SumLots))};
    for (int i = 0; i < Income.size(); ++i)
        Income[i]->setText(texts[i]);
    // When the page is used without Load, ShearingID is still -1, so the note stays hidden for
    // figures that belong to no single shearing.
    lblUnsold->setVisible(Summary.SummaryID > 0 && ShearingID > 0 && WoolSales::IsAnyWoolLotUnsold(ShearingID));
    // With the flag off, CostChanged copies Summary.Costs into the edits instead of the reverse
    // and opens no edit. The guard turns it on again even if a step throws; otherwise later typing
    // of a total would be replaced by the stored cost.
    CostWriteBack = false;
    {
        const auto back = qScopeGuard([this] { CostWriteBack = true; });
        for (int r = 0; r < WoolSales::CostCount; ++r) {
            Edits[r][0]->SetValue(Summary.Costs[r]);
            // The rates follow even when the total's text did not change.
            CostChanged(r, 0);
        }
    }
    for (int r = 0; r < WoolSales::CostCount; ++r)
        for (int k = 0; k < 3; ++k)
            Edits[r][k]->setReadOnly(ViewOnly);
    btnPost->setEnabled(false);
    btnCancel->setEnabled(false);
    btnInsertCosts->setEnabled(!ViewOnly && ShearingID > 0);
    // Needed once more with CostWriteBack on again: inside the loop the sums mixed new rows with
    // rows not yet filled, and SumNet was left alone.
    ShowTotals();
}

// Takes the changed edit as the source and derives the other two through the row's total. With
// 2000 greasy kg and 400 head shorn, 5 per head in row 0 gives a total of 5 * 400 = 2000 and 2000
// / 2000 = 1 per kg. In a percentage row with a gross of 50000, 2 gives 50000 * 2 / 100 = 1000,
// which is 0.50 per kg. Where the unit is zero, a typed rate makes the total zero.
void TWoolSummaryPage::CostChanged(int Row, int Kind)
{
    // The SetValue calls below can raise OnChange in the sibling edits, which would then work back
    // into the edit being typed in.
    if (InCostChange)
        return;
    InCostChange = true;
    const auto done = qScopeGuard([this] {
        ShowTotals();
        InCostChange = false;
    });
    // Loading and read-only pages never get past this test, so Post and Cancel light up only for a
    // real change.
    if (CostWriteBack && !Editing && !ViewOnly) {
        Editing = true;
        btnPost->setEnabled(true);
        btnCancel->setEnabled(true);
    }
    const double kg = Summary.SumTotGfw, unit = Unit(Row);
    const bool percent = Row >= 3;
    double total = 0;
    switch (Kind) {
    case 0:
        if (CostWriteBack)
            Summary.Costs[Row] = Edits[Row][0]->Value();
        else
            Edits[Row][0]->SetValue(Summary.Costs[Row]);
        total = Edits[Row][0]->Value();
        break;
    case 1:
        total = Edits[Row][1]->Value() * kg;
        Edits[Row][0]->SetValue(total);
        break;
    default:
        total = percent ? unit * Edits[Row][2]->Value() / 100 : Edits[Row][2]->Value() * unit;
        Edits[Row][0]->SetValue(total);
        break;
    }
    // For a rate, the product itself is stored, not the value read back from the total edit.
    if (Kind != 0 && CostWriteBack)
        Summary.Costs[Row] = total;
    // The edit the change came from is skipped, so its text is not rewritten under the user's
    // hands.
    if (Kind != 1)
        Edits[Row][1]->SetValue(Global::SafeDivide(total, kg));
    if (Kind != 2)
        Edits[Row][2]->SetValue(percent ? Global::SafeDivide(total, unit) * 100 : Global::SafeDivide(total, unit));
}

// Sums the total edits rather than Summary.Costs, so it follows what is on screen. With a gross of
// 50000, costs of 8000 and 2000 greasy kg it shows 4.00 cost per kg, 16 percent, a net of 42000
// and 21.00 net per kg.
void TWoolSummaryPage::ShowTotals()
{
    double total = 0;
    for (int r = 0; r < WoolSales::CostCount; ++r)
        total += Edits[r][0]->Value();
    const double net = Summary.SumGross - total;
    lblTotalCost->setText(Money(total));
    lblTotalCostKg->setText(Money(Global::SafeDivide(total, Summary.SumTotGfw)));
    lblTotalCostPerc->setText(
        SysUtils::FormatFloat(QStringLiteral("#########0.##"), Global::SafeDivide(total, Summary.SumGross) * 100));
    lblNetKg->setText(Money(Global::SafeDivide(net, Summary.SumTotGfw)));
    lblNetHd->setText(Money(Global::SafeDivide(net, Summary.SumTally)));
    lblNet->setText(Money(net));
    if (CostWriteBack)
        Summary.SumNet = net;
}

// Without an open edit nothing is written, but the reload and AfterPost still run. If WriteCosts
// throws, neither follows, so the typed values stay on the page with the edit still open.
void TWoolSummaryPage::Post()
{
    if (Editing)
        WoolSales::WriteCosts(ShearingID, Summary.Costs);
    Load(ShearingID);
    if (AfterPost)
        AfterPost();
}

// The reload is what discards the typed costs, as ShowSummary overwrites the edits and clears
// Editing.
void TWoolSummaryPage::Cancel()
{
    Load(ShearingID);
    if (AfterPost)
        AfterPost();
}

// Fills the shearing total as if it had been typed: the edit's OnChange brings the rates along and
// opens an edit, and nothing is stored until Post.
void TWoolSummaryPage::InsertShearingCosts()
{
    if (ShearingID <= 0)
        return;
    Edits[0][0]->SetValue(WoolSales::ShearingRecordsCost(ShearingID));
}
