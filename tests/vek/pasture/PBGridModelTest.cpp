// The planner's grids without widgets: the cells of the five grids for a small monthly plan (joined headings, the
// totals, the footer's blue or red rule, the day-weighted "Ave SR"), the contrast colours and highlights, the hints,
// typed entries, every drag rule of the allocation and the fill-right commands.

#include "tests/vek/pasture/PastureFixture.h"

#include "vek/pasture/PBGridModel.h"

using namespace PB_Classes;
using namespace PB_Grids;
using namespace PB_Globals;

class TPBGridModelTest : public TPastureTest {
protected:
    void SetUp() override
    {
        TPastureTest::SetUp();
        // A monthly plan from July 2024 on the Hillside ridge (50 ha) and the Riverbend top paddock (20 ha), using
        // the steers (cattle, blue) and the ewes (sheep, red).
        MakePlan(10, QStringLiteral("July plan"), Day(1, 7), 0, 12, 0, {LivestockFixture::PdkTop,
                 LivestockFixture::PdkRidge}, {ClassEwes, ClassSteers}, 1500, 0);
        LoadIntakeDefaults();
        Plan = std::make_unique<TMasterObj>(10);
        Model = std::make_unique<TPBGridModel>(Plan.get());
        Ewes = Model->RowOfClass(ClassEwes);
        Steers = Model->RowOfClass(ClassSteers);
        Ridge = 1 + Plan->Paddocks.IndexOfPaddock(LivestockFixture::PdkRidge);
        Top = 1 + Plan->Paddocks.IndexOfPaddock(LivestockFixture::PdkTop);
    }
    // Column of a period's first column: July 2024 is period 0.
    static int Col(int Period, int Offset = 0) { return 2 + 3 * Period + Offset; }
    // The slot texts and the stocking rate of a paddock row in a period: "slot0|slot1|SR".
    QString PaddockCells(int Row, int Period) const
    {
        const TPBGrid g = Model->BuildPaddockGrid();
        return g.At(Col(Period), Row).Text + u'|' + g.At(Col(Period, 1), Row).Text + u'|' +
               g.At(Col(Period, 2), Row).Text;
    }
    void Drag(TGridKind From, int FromCol, int FromRow, TGridKind To, int ToCol, int ToRow)
    {
        const TPBGrid source = From == gkBudget ? Model->BuildBudgetGrid() : Model->BuildPaddockGrid();
        ASSERT_TRUE(Model->StartDrag(From, source, FromCol, FromRow));
        Model->Drop(To, ToCol, ToRow);
    }
    std::unique_ptr<TMasterObj> Plan;
    std::unique_ptr<TPBGridModel> Model;
    int Ewes = -1, Steers = -1, Ridge = -1, Top = -1;
};

TEST_F(TPBGridModelTest, TheBudgetGridJoinsItsHeadingsAndTakesTypedEntries)
{
    ASSERT_EQ(Steers, 2); // cattle before sheep
    ASSERT_EQ(Ewes, 3);
    TPBGrid g = Model->BuildBudgetGrid();
    EXPECT_EQ(g.ColCount, 2 + 3 * 12 + 1);
    EXPECT_EQ(g.RowCount, 2 + 2 + 1);
    EXPECT_EQ(g.At(0, 0).Text, QStringLiteral("Type"));
    EXPECT_EQ(g.At(0, 0).RowSpan, 2);
    EXPECT_EQ(g.At(Col(0), 0).Text, QStringLiteral("July 2024"));
    EXPECT_EQ(g.At(Col(0), 0).ColSpan, 3);
    EXPECT_EQ(g.At(Col(0), 0).Date, Day(1, 7));
    EXPECT_EQ(g.At(Col(11), 0).Text, QStringLiteral("June 2025"));
    EXPECT_EQ(g.At(Col(0), 1).Text, QStringLiteral("Tally"));
    EXPECT_EQ(g.At(Col(0, 1), 1).ColSpan, 2); // the DSE heading over the hidden intake column
    EXPECT_EQ(g.At(0, Ewes).Text, QStringLiteral("Sheep"));
    EXPECT_EQ(g.At(1, Ewes).Text, QStringLiteral("Ewes"));
    EXPECT_EQ(g.At(0, Ewes).Class, Plan->Budgets.GetItem(Ewes - 2));
    EXPECT_EQ(g.At(1, 4).Text, QStringLiteral("Totals"));
    EXPECT_TRUE(g.At(1, 4).Bold);

    // Typed text, what the cell then shows, and the stored tally and DSE rating of July.
    struct {
        int Offset;
        const char *Typed, *Shown;
        double Tally, DSE;
    } entries[] = {
        {0, "-12.7", "12", 12, 0}, {1, "1.55", "1.6", 12, 1.6}, {0, "abc", "", 0, 0} /* 0: both go */,
        {1, "1.5", "1.5", 0, 1.5}, {0, "100", "100", 100, 1.5},
    };
    const TBudgetObj *ewes = Plan->Budgets.GetItem(Ewes - 2);
    for (const auto &e : entries) {
        EXPECT_EQ(Model->EnterBudget(Col(0, e.Offset), Ewes, QString::fromLatin1(e.Typed)), QLatin1String(e.Shown))
            << e.Typed;
        EXPECT_EQ(ewes->GetValue(1, Day(1, 7)), TCurrency::FromDouble(e.Tally)) << e.Typed;
        EXPECT_EQ(ewes->GetValue(2, Day(1, 7)), TCurrency::FromDouble(e.DSE)) << e.Typed;
    }
    EXPECT_TRUE(Model->Modified);
    // Intake = 1.5 DSE x 1.2 kg per DSE; the totals are whole numbers.
    Model->ViewIntake = true;
    g = Model->BuildBudgetGrid();
    EXPECT_EQ(g.At(Col(0, 2), 1).Text, QStringLiteral("Intake"));
    EXPECT_EQ(g.At(Col(0, 1), 1).ColSpan, 1);
    EXPECT_EQ(g.At(Col(0), Ewes).Text + u'|' + g.At(Col(0, 1), Ewes).Text + u'|' + g.At(Col(0, 2), Ewes).Text,
              QStringLiteral("100|1.5|1.8"));
    EXPECT_EQ(g.At(Col(0), 4).Text + u'|' + g.At(Col(0, 1), 4).Text + u'|' + g.At(Col(0, 2), 4).Text,
              QStringLiteral("100|150|180"));
    EXPECT_EQ(Model->CellHint(gkBudget, g, Col(0, 2), Ewes), QStringLiteral("Daily Intake per Head\r\n1.5 * 1.2 = 1.8"));
    EXPECT_EQ(Model->CellHint(gkBudget, g, Col(0, 2), 1), QStringLiteral("Daily Intake per Head"));
    // What may be typed into: never the intake column, the totals row or the last column.
    EXPECT_TRUE(Model->IsEditable(gkBudget, g, Col(0), Ewes));
    EXPECT_TRUE(Model->IsEditable(gkBudget, g, Col(0, 1), Ewes));
    EXPECT_FALSE(Model->IsEditable(gkBudget, g, Col(0, 2), Ewes));
    EXPECT_FALSE(Model->IsEditable(gkBudget, g, Col(0), 4));
    EXPECT_FALSE(Model->IsEditable(gkBudget, g, g.ColCount - 1, Ewes));
}

TEST_F(TPBGridModelTest, DraggingAllocatesMovesCapsAndClears)
{
    Model->EnterBudget(Col(0), Ewes, QStringLiteral("100"));
    Model->EnterBudget(Col(0, 1), Ewes, QStringLiteral("1"));
    Model->EnterBudget(Col(1), Ewes, QStringLiteral("80"));
    Model->EnterBudget(Col(1, 1), Ewes, QStringLiteral("1"));
    struct TStep {
        const char *What;
        std::function<void()> Do;
        int Row, Period;
        const char *Cells;
    };
    const TStep steps[] = {
        {"budget onto an empty slot: all the free head", [&] { Drag(gkBudget, Col(0), Ewes, gkPaddock, Col(0), Top); },
         Top, 0, "100||5.0"},
        {"again onto another paddock: nothing free, no slot", [&] { Drag(gkBudget, Col(0), Ewes, gkPaddock, Col(0), Ridge); },
         Ridge, 0, "||"},
        {"more head, onto the other slot of the paddock holding the class: added to its slot",
         [&] {
             Model->EnterBudget(Col(0), Ewes, QStringLiteral("150"));
             Drag(gkBudget, Col(0), Ewes, gkPaddock, Col(0, 1), Top);
         },
         Top, 0, "150||7.5"},
        {"a slot moved to another paddock in the period", [&] { Drag(gkPaddock, Col(0), Top, gkPaddock, Col(0, 1), Ridge); },
         Ridge, 0, "|150|3.0"},
        {"the source paddock is left empty", [] {}, Top, 0, "||"},
        {"from another period: capped at the free head there", [&] { Drag(gkPaddock, Col(0, 1), Ridge, gkPaddock, Col(1), Ridge); },
         Ridge, 1, "80||1.6"},
        {"dropped back onto the budget grid: cleared", [&] { Drag(gkPaddock, Col(1), Ridge, gkBudget, Col(5), Ewes); },
         Ridge, 1, "||"},
        {"dropped outside the cells: cleared", [&] { Drag(gkPaddock, Col(0, 1), Ridge, gkPaddock, -1, -1); }, Ridge, 0,
         "||"},
    };
    for (const TStep &s : steps) {
        s.Do();
        EXPECT_EQ(PaddockCells(s.Row, s.Period), QLatin1String(s.Cells)) << s.What;
    }
    EXPECT_TRUE(Model->Modified);
    // Drops that are refused: onto its own paddock in its own period, onto a capacity row, budget onto another row.
    Drag(gkBudget, Col(0), Ewes, gkPaddock, Col(0), Top);
    TPBGrid g = Model->BuildPaddockGrid();
    ASSERT_TRUE(Model->StartDrag(gkPaddock, g, Col(0), Top));
    EXPECT_FALSE(Model->CanDrop(gkPaddock, Col(0, 1), Top));
    EXPECT_TRUE(Model->CanDrop(gkPaddock, Col(1, 1), Top));
    EXPECT_FALSE(Model->CanDrop(gkPaddock, Col(0, 2), Ridge)); // the stocking-rate column
    Model->CancelDrag();
    ASSERT_TRUE(Model->StartDrag(gkBudget, Model->BuildBudgetGrid(), Col(0), Ewes));
    EXPECT_FALSE(Model->CanDrop(gkBudget, Col(1), Steers));
    EXPECT_FALSE(Model->CanDrop(gkBudget, Col(0, 1), Ewes)); // the same period
    EXPECT_TRUE(Model->CanDrop(gkBudget, Col(1), Ewes));
    EXPECT_FALSE(Model->CanDrop(gkPaddock, -1, -1)); // outside: only slots are cleared so
    Model->CancelDrag();
    EXPECT_FALSE(Model->StartDrag(gkBudget, Model->BuildBudgetGrid(), Col(0, 1), Ewes)); // a DSE cell
    EXPECT_FALSE(Model->StartDrag(gkPaddock, Model->BuildPaddockGrid(), Col(0), Ridge)); // an empty slot
    Model->ViewCC = true;
    g = Model->BuildPaddockGrid();
    ASSERT_TRUE(Model->StartDrag(gkPaddock, g, Col(0), 1 + 2 * (Top - 1)));
    EXPECT_FALSE(Model->CanDrop(gkPaddock, Col(1), 2 + 2 * (Top - 1)));
}

TEST_F(TPBGridModelTest, TypedTalliesTheFooterRuleAndTheHints)
{
    Model->EnterBudget(Col(0), Ewes, QStringLiteral("100"));
    Model->EnterBudget(Col(0, 1), Ewes, QStringLiteral("1"));
    Model->EnterBudget(Col(0), Steers, QStringLiteral("10"));
    Model->EnterBudget(Col(0, 1), Steers, QStringLiteral("8"));
    Drag(gkBudget, Col(0), Ewes, gkPaddock, Col(0), Top);
    // The footer's "Unallocated Tally": a number, and blue only when every class is exactly placed.
    struct {
        const char *What;
        std::function<void()> Do;
        const char *Shown;
        TTextColour Colour;
    } cases[] = {
        {"the steers not placed", [] {}, "10", tcRed},
        {"the steers placed", [&] { Drag(gkBudget, Col(0), Steers, gkPaddock, Col(0, 1), Top); }, "0", tcBlue},
        {"ewes over-placed by typing, steers under: 0 and red",
         [&] {
             EXPECT_EQ(Model->EnterPaddock(Col(0), Top, QStringLiteral("105")), QStringLiteral("105"));
             EXPECT_EQ(Model->EnterPaddock(Col(0, 1), Top, QStringLiteral("5")), QStringLiteral("5"));
         },
         "0", tcRed},
        {"a typed 0 empties the slot", [&] { EXPECT_EQ(Model->EnterPaddock(Col(0), Top, QStringLiteral("0")), QString()); },
         "105", tcRed},
    };
    for (const auto &c : cases) {
        c.Do();
        const TPBGrid footer = Model->BuildPaddockFooter();
        EXPECT_EQ(footer.At(Col(0), 0).Text, QLatin1String(c.Shown)) << c.What;
        EXPECT_EQ(footer.At(Col(0), 0).TextColour, c.Colour) << c.What;
        EXPECT_TRUE(footer.At(Col(0), 0).Bold);
    }
    EXPECT_EQ(Model->CellHint(gkFooter, Model->BuildPaddockFooter(), Col(0), 0),
              QStringLiteral("July 2024\r\n================\r\n<B>Unallocated Tally</B>\r\n\r\nSteers: <B>5</B>\r\n"
                             "Ewes: <B>100</B>"));
    const TPBGrid budget = Model->BuildBudgetGrid();
    EXPECT_EQ(Model->CellHint(gkBudget, budget, Col(0), Steers),
              QStringLiteral("July 2024\r\n================\r\n<B>Steers\r\n\r\n</B>Available: 10\r\nAllocated: 5\r\n"
                             "Remainder: <B>5</B>"));
    // Stocking rate 5 steers x 8 DSE / 20 ha; the DSE totals and the footer rows with them.
    EXPECT_EQ(PaddockCells(Top, 0), QStringLiteral("|5|2.0"));
    Model->ViewDSETotals = true;
    const TPBGrid footer = Model->BuildPaddockFooter();
    ASSERT_EQ(footer.RowCount, 3);
    EXPECT_EQ(footer.At(0, 0).Text, QStringLiteral("Total DSE Allocated"));
    EXPECT_EQ(footer.At(Col(0), 0).Text, QStringLiteral("40"));
    EXPECT_EQ(footer.At(0, 2).Text, QStringLiteral("Unallocated Tally"));
}

TEST_F(TPBGridModelTest, ColoursFollowTheClassesTheSchemeAndTheCurrentCell)
{
    struct {
        int Colour, Text;
    } contrast[] = {{0xFFFFFF, 0}, {0x0000FF, 0xFFFFFF}, {0x808080, 0}, {0x7F7F7F, 0xFFFFFF}, {0x00FFFF, 0xFFFFFF} /* yellow: (255 + 0) / 2 */};
    for (const auto &c : contrast)
        EXPECT_EQ(ContrastText(c.Colour), c.Text) << std::hex << c.Colour;

    Model->EnterBudget(Col(0), Ewes, QStringLiteral("100"));
    Model->EnterBudget(Col(0, 1), Ewes, QStringLiteral("1"));
    Drag(gkBudget, Col(0), Ewes, gkPaddock, Col(0), Top);
    const TPBScheme scheme;
    const TPBGrid budget = Model->BuildBudgetGrid(), paddock = Model->BuildPaddockGrid();
    auto look = [&](TGridKind Kind, const TPBGrid &G, int C, int R, int CurCol = 30, int CurRow = 1) {
        const TPBLook l = Model->CellLook(Kind, G, C, R, CurCol, CurRow, scheme);
        return QStringLiteral("%1/%2").arg(l.Background, 6, 16, QLatin1Char('0')).arg(l.Text, 6, 16, QLatin1Char('0'));
    };
    auto hex = [](int Bg, int Text) {
        return QStringLiteral("%1/%2").arg(Bg, 6, 16, QLatin1Char('0')).arg(Text, 6, 16, QLatin1Char('0'));
    };
    EXPECT_EQ(look(gkBudget, budget, Col(0), 0, 30, 5), hex(scheme.Title, 0));
    EXPECT_EQ(look(gkBudget, budget, Col(0), Ewes), hex(255, 0xFFFFFF));       // a tally in the class's red
    EXPECT_EQ(look(gkBudget, budget, Col(1), Ewes), hex(scheme.Normal, 0));    // an empty tally
    EXPECT_EQ(look(gkBudget, budget, 1, Steers), hex(0xFF0000, 0xFFFFFF));     // the name always in its colour
    EXPECT_EQ(look(gkBudget, budget, budget.ColCount - 1, Ewes), hex(scheme.FixedDark, 0));
    EXPECT_EQ(look(gkPaddock, paddock, Col(0), Top), hex(255, 0xFFFFFF));
    EXPECT_EQ(look(gkPaddock, paddock, Col(0, 2), Top), hex(scheme.ReadOnly, 0));
    EXPECT_EQ(look(gkFooter, Model->BuildPaddockFooter(), Col(0), 0), hex(scheme.FixedDark, 0xFF0000));
    // The current cell's row and headings are sky blue.
    EXPECT_EQ(look(gkBudget, budget, 0, Ewes, Col(0, 1), Ewes), hex(SkyBlue, 0));
    EXPECT_EQ(look(gkBudget, budget, Col(0, 1), 1, Col(0, 1), Ewes), hex(SkyBlue, 0));
    EXPECT_EQ(look(gkBudget, budget, Col(0), 0, Col(0, 1), Ewes), hex(SkyBlue, 0));
    EXPECT_EQ(look(gkBudget, budget, Col(1), 0, Col(0, 1), Ewes), hex(scheme.Title, 0));
    EXPECT_EQ(look(gkPaddock, paddock, Col(0), 0, Col(0, 1), Top), hex(SkyBlue, 0)); // "Tallies" over both slots
    EXPECT_EQ(look(gkPaddock, paddock, Col(0, 2), 0, Col(0, 1), Top), hex(scheme.Title, 0));
}

TEST_F(TPBGridModelTest, CapacityRowsAverageGrowthRatesSupplementsAndFillRight)
{
    Model->EnterBudget(Col(0), Ewes, QStringLiteral("100"));
    Model->EnterBudget(Col(0, 1), Ewes, QStringLiteral("1.5"));
    // Fill right copies July's tally and DSE rating to every later month.
    Model->FillBudgetRight(Col(0, 1), Ewes);
    const TBudgetObj *ewes = Plan->Budgets.GetItem(Ewes - 2);
    for (int k = 0; k < 12; ++k) {
        const TDateTime d = Model->Periods()[k];
        EXPECT_EQ(ewes->GetValue(1, d).ToString() + u'/' + ewes->GetValue(2, d).ToString(), QStringLiteral("100/1.5"))
            << k;
    }
    Drag(gkBudget, Col(0), Ewes, gkPaddock, Col(0), Top);
    Model->FillPaddockRight(Col(0), Top);
    EXPECT_EQ(PaddockCells(Top, 11), QStringLiteral("100||7.5"));
    // A day-weighted mean of what each row shows: 7.5 every month.
    TPBGrid g = Model->BuildPaddockGrid();
    EXPECT_EQ(g.At(g.ColCount - 1, 0).Text, QStringLiteral("Ave SR"));
    EXPECT_EQ(g.At(g.ColCount - 1, Top).Text, QStringLiteral("7.5"));
    Model->EnterPaddock(Col(1), Top, QStringLiteral("0"));
    g = Model->BuildPaddockGrid();
    EXPECT_EQ(g.At(g.ColCount - 1, Top).Text, QStringLiteral("6.9")); // 7.5 x (365 - 31) / 365
    EXPECT_EQ(g.At(0, Top).Text, QStringLiteral("Top (20.0)"));
    EXPECT_EQ(g.At(0, Top).ColSpan, 2);

    // The capacity row under each paddock: "CC", one joined cell per period, never typed into.
    Model->ViewCC = true;
    g = Model->BuildPaddockGrid();
    const int top = 1 + 2 * (Top - 1);
    EXPECT_EQ(g.RowCount, 1 + 2 * 2);
    EXPECT_EQ(g.At(1, top + 1).Text, QStringLiteral("CC"));
    EXPECT_EQ(g.At(0, top).RowSpan, 2);
    EXPECT_EQ(g.At(Col(0), top + 1).ColSpan, 3);
    EXPECT_FALSE(g.At(Col(0), top + 1).Text.isEmpty());
    EXPECT_FALSE(Model->IsEditable(gkPaddock, g, Col(0), top + 1));
    EXPECT_TRUE(Model->IsCapacityRow(top + 1));
    EXPECT_EQ(Model->BlockFirstRow(top + 1), top);

    // The growth-rate page: the areas, every period with "0.0"; typed rates keep their sign.
    g = Model->BuildPGRGrid();
    const int pgrTop = Top;
    EXPECT_EQ(g.At(1, pgrTop).Text, QStringLiteral("20.00 ha"));
    EXPECT_EQ(g.At(2, 0).Text, QStringLiteral("Jul"));
    EXPECT_EQ(g.At(2, pgrTop).Text, QStringLiteral("10.0"));
    EXPECT_EQ(g.At(2, Ridge).Text, QStringLiteral("0.0")); // the ridge's own rates are for March and April
    EXPECT_EQ(Model->EnterPGR(3, pgrTop, QStringLiteral("-3.26")), QStringLiteral("-3.3"));
    EXPECT_EQ(Model->BuildPGRGrid().At(3, pgrTop).Text, QStringLiteral("-3.3"));

    // The supplements page shows the surplus or deficit, red for a deficit, bold where entries are.
    Plan->Paddocks.GetItem(Top - 1)->Supplements.SetSupplement(ConHay, QStringLiteral("Hay"), Day(1, 8), 32,
                                                                  TCurrency(), TCurrency::FromInt(1), TCurrency(),
                                                                  TCurrency::FromInt(100), QString());
    g = Model->BuildSupplementsGrid();
    EXPECT_FALSE(g.At(2, pgrTop).Bold);
    EXPECT_TRUE(g.At(3, pgrTop).Bold);
    const TCurrency august = Plan->Paddocks.GetItem(Top - 1)->GetSurplus(Day(1, 8), true);
    EXPECT_EQ(g.At(3, pgrTop).Text, SysUtils::FormatFloat(QStringLiteral("0.0"), std::fabs(august.ToDouble())));
    EXPECT_EQ(g.At(3, pgrTop).TextColour, august.Units() < 0 ? tcRed : tcNormal);
}
