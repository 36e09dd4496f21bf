// Moving an actual record between the crop areas of its paddock-season: the submenu per kind and crop code,
// splits with and without the question, the amounts shared out, moves onto the paddock, the costs
// recomputed, the error texts, and a failure half-way through a change leaving nothing behind.
#include "tests/vek/paddocks/PdkYearApportionFixture.h"

#include <QAction>

#include <cmath>
#include <memory>

namespace {

// Drives the submenu command that moves a record to another crop area or onto the paddock, and
// checks what it leaves in the tables. A test alters a fixture record with SQL, stands a view on
// it with ViewOn, queues an answer if a question may come, and runs the command with Click. It
// then compares the rows, the crop summaries, the messages, the error texts and the count of
// refreshes. Click releases the dataset the view points at, so a new view is needed before each
// further click. The state of the submenu itself is tested apart, as a function of its arguments.
TEST_F(Apportion, SubmenuStatePerKindCodeAndPlanType)
{
    // A PABRID other than 0, whether negative or positive, hides the submenu. For a record that
    // can move, only the target it already has is disabled: "#" the crops of the paddock, "@" the
    // paddock only. Pest counts show neither paddock target, so both are disabled as well.
    const struct {
        bool actuals;
        int kind, pabr;
        const char *code;
        bool readOnly;
        bool visible, cropsVisible, cropsEnabled, paddockEnabled;
    } cases[] = {
        {true, 3, 0, "A", false, true, true, true, true},
        {true, 3, 0, "#", false, true, true, false, true},     // already on the paddock as a whole
        {true, 10, 0, "@", false, true, true, true, false},    // already on the paddock only
        {true, 17, 0, "A", false, true, false, false, false},  // pest counts: crops only
        {true, 16, 0, "A", false, true, true, true, true},     // weed counts: every target
        {true, 7, 0, "A", false, false, false, false, false},  // harvest cannot be moved
        {true, 3, -1, "A", false, false, false, false, false}, // plan
        {true, 3, -2, "A", false, false, false, false, false}, // verifiable
        {true, 3, 500, "A", false, false, false, false, false}, // recommendation
        {false, 3, 0, "A", false, false, false, false, false}, // budget mode
        {true, 3, 0, "A", true, false, false, false, false},   // read-only cropping permission
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " PABRID " << c.pabr << " code " << c.code);
        const TApportionMenuState s =
            ApportionMenuState(c.actuals, true, true, c.kind, c.pabr, QLatin1String(c.code), c.readOnly);
        EXPECT_EQ(s.Visible, c.visible);
        EXPECT_EQ(s.Enabled, c.visible);
        EXPECT_EQ(s.CropsOfPaddockVisible, c.cropsVisible);
        // The two paddock targets are shown or hidden together, so one expected value serves for
        // both; only their enabled states differ.
        EXPECT_EQ(s.PaddockOnlyVisible, c.cropsVisible);
        EXPECT_EQ(s.CropsOfPaddockEnabled, c.cropsEnabled);
        EXPECT_EQ(s.PaddockOnlyEnabled, c.paddockEnabled);
    }
    // The second and third arguments are each enough to hide the submenu when false, even for a
    // record that could otherwise move.
    EXPECT_FALSE(ApportionMenuState(true, false, true, 3, 0, QStringLiteral("A"), false).Visible);
    EXPECT_FALSE(ApportionMenuState(true, true, false, 3, 0, QStringLiteral("A"), false).Visible);
}

TEST_F(Apportion, SplitAskedSharesAreaCostAndInventory)
{
    // The record is widened to 40 ha because crop C has only 25 ha; at its own 10 ha it would fit
    // and move whole, without a question.
    Exec(QStringLiteral("UPDATE ChemRecs SET Area = 40, AmountToDeductFromInventory = 12 WHERE JobNo = %1")
             .arg(CF::JobChemAndMach));
    const double before = Num(QStringLiteral("SELECT Sum(TotCst) FROM ChemRecs WHERE PdkID = %1").arg(CF::PdkTop));
    // The summaries are read before the move so that the test can tell recomputed ones from
    // summaries that were right by chance or never touched.
    const QString staleCosts = CropCosts();
    // The answer has to be queued before the click, since the command asks its question while it
    // runs.
    Shell.MessageAnswers = {VekMessage::mrYes};
    TApportionView view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
    Click(view, int('C'));

    // This one is an assertion because the next checks read the first message, which would not
    // exist if no question had been asked.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("The area for this record is greater than the area of the crop you have selected to "
                             "allocate to.\n\nVEK will split the Activity and leave any remaining area and costs "
                             "allocated to the Paddock.\n\nDo you wish to proceed?"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
    // 25/40 of 120 and of 12 move with the crop; the copy keeps 15 ha and the rest, on the paddock as a whole.
    EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach,
                  QStringLiteral("CropCode, Area, TotCst, AmountToDeductFromInventory, ConID")),
              QStringLiteral("C|25|75|7.5|%1\n#|15|45|4.5|%1").arg(CF::ConChem));
    // The copy must get a URI of its own: two rows with one URI would count as one here.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Count(DISTINCT URI) FROM ChemRecs WHERE (JobNo = %1) OR (URI NOT LIKE 'FIX%')")
                   .arg(CF::JobChemAndMach)),
        QStringLiteral("2"));
    // The shares have to add up again: 75 + 45 is the 120 from before, so the paddock's total cost
    // is unchanged by the split.
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT Sum(TotCst) FROM ChemRecs WHERE PdkID = %1").arg(CF::PdkTop)), before);
    // Both crops' summaries were recomputed: they changed, and recomputing again changes nothing.
    const QString stored = CropCosts();
    EXPECT_NE(stored, staleCosts);
    // The number 3 is the chemical kind, so ChemCost is recomputed for crops A, B and C. Equal
    // texts mean the move itself had already stored the right costs for the crop that lost the
    // record and the one that gained it.
    EXPECT_EQ(FreshCropCosts(3), stored);
    EXPECT_EQ(m_refreshed, 1);
}

TEST_F(Apportion, DeclinedSplitWritesNothing)
{
    Exec(QStringLiteral("UPDATE ChemRecs SET Area = 40 WHERE JobNo = %1").arg(CF::JobChemAndMach));
    // Reading every column shows any change to the record, and a copy made by mistake would appear
    // as an extra row, because Row also returns rows whose URI the fixture did not write.
    const QString before = Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*"));
    const QString costs = CropCosts();
    // Both No and Cancel have to count as declining. Neither may go on with the split or fall back
    // to moving the whole record.
    for (int answer : {VekMessage::mrNo, VekMessage::mrCancel}) {
        Shell.MessageAnswers = {answer};
        TApportionView view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
        Click(view, int('C'));
    }
    EXPECT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*")), before);
    EXPECT_EQ(CropCosts(), costs);
    // With nothing written the view is not refreshed either, so the user's selection stays where
    // it was.
    EXPECT_EQ(m_refreshed, 0);
}

TEST_F(Apportion, WholeMovesAndUnaskedSplits)
{
    // Record area against the crop's 25 ha: equal or within 1e-6 moves whole without a question; a table without
    // Area (weed counts) takes the paddock's arable area (90 ha), splits without asking and, having no amounts to
    // share, moves whole; a sundries record shares its quantity too, a chemical record has none to share.
    const struct {
        // The kind is the name given to the dataset and the table is where the record is stored.
        // They differ for weed counts, whose kind is WeedRecs but whose rows are in CMonRecs.
        const char *kind, *table;
        int job;
        const char *setup;
        bool asks;
        const char *columns;
        const char *expected;
    } cases[] = {
        {"ChemRecs", "ChemRecs", CF::JobChemAndMach, "UPDATE ChemRecs SET Area = 25 WHERE JobNo = %1", false,
         "CropCode, Area, TotCst", "C|25|120"},
        {"ChemRecs", "ChemRecs", CF::JobChemAndMach, "UPDATE ChemRecs SET Area = 25.0000005 WHERE JobNo = %1", false,
         "CropCode, Area, TotCst", "C|25.0000005|120"},
        {"WeedRecs", "CMonRecs", CF::JobCropObs + 1, "UPDATE CMonRecs SET Reading = 3 WHERE JobNo = %1", false,
         "CropCode, CmonType, Reading, CropId", "C|1|3|5"},
        {"SundRecs", "SundRecs", CF::JobSundries, "UPDATE SundRecs SET Area = 40, Quantity = 8 WHERE JobNo = %1", true,
         "CropCode, Area, TotCst, Quantity", "C|25|6.25|5\n#|15|3.75|3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The setup gives the record the area that decides the case. For sundries 40 ha against 25
        // ha shares 10 of cost into 6.25 and 3.75, and a quantity of 8 into 5 and 3. The chemical
        // record of 25.0000005 ha keeps that area as it is and is not cut to 25.
        Exec(QString::fromLatin1(c.setup).arg(c.job));
        // Messages pile up over the cases, so they are cleared before each one for the count to be
        // that of the current click.
        Shell.Messages.clear();
        // A yes is queued even where no question is expected, so a wrongly asked one is answered
        // and then caught by the message count.
        Shell.MessageAnswers = {VekMessage::mrYes};
        TApportionView view = ViewOn(QLatin1String(c.kind), QLatin1String(c.table), c.job);
        Click(view, int('C'));
        EXPECT_EQ(Shell.Messages.size(), c.asks ? 1 : 0);
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Row(QLatin1String(c.table), c.job, QLatin1String(c.columns)), QLatin1String(c.expected));
        // The record goes back to crop A because the first two cases use the same chemical record;
        // without this the second would start on crop C, its own target.
        Exec(QStringLiteral("UPDATE %1 SET CropCode = 'A' WHERE JobNo = %2").arg(QLatin1String(c.table)).arg(c.job));
    }
}

TEST_F(Apportion, MovingOntoThePaddockClearsTheCropAndRecodesTheMapLink)
{
    // The weed count record is linked to the map; another record's link must keep its code.
    Exec(QStringLiteral("UPDATE CMonRecs SET MapID = 4242, VarietyID = %1 WHERE JobNo = %2")
             .arg(CF::VarietyMace)
             .arg(CF::JobCropObs + 1));
    // Both links have the same paddock, season and crop code and differ only in DataLinkID.
    // Recoding by paddock and crop instead of by the record's MapID would therefore change 4343
    // too.
    for (int link : {4242, 4343})
        Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES "
                            "(1, %1, %2, 'A', 1, '%3')")
                 .arg(link)
                 .arg(CF::PdkTop)
                 .arg(Season));
    const QString staleCosts = CropCosts();
    // The second pass starts from the "#" left by the first, so it also covers a move from one
    // paddock target to the other.
    for (const auto &[tag, code] : {std::pair{TagCropsOfPaddock, "#"}, std::pair{TagPaddockOnly, "@"}}) {
        SCOPED_TRACE(code);
        TApportionView view = ViewOn(QStringLiteral("WeedRecs"), QStringLiteral("CMonRecs"), CF::JobCropObs + 1);
        Click(view, tag);
        // Crop and variety belong to the crop area the record has left, so they become null, while
        // the reading is the observation itself and stays.
        EXPECT_EQ(Row(QStringLiteral("CMonRecs"), CF::JobCropObs + 1,
                      QStringLiteral("CropCode, CropId, VarietyID, Reading")),
                  QStringLiteral("%1|<null>|<null>|3").arg(QLatin1String(code)));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM MapLinks WHERE DataLinkID = 4242")), QLatin1String(code));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM MapLinks WHERE DataLinkID = 4343")), QStringLiteral("A"));
    }
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty());
    EXPECT_EQ(m_refreshed, 2);

    // A chemical record moved to "#" keeps its area and cost; the crops' summaries follow.
    TApportionView view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
    // A paddock target has no crop area the record must fit into, so there is no split and no
    // question, and the full 10 ha and 120 stay in one row.
    Click(view, TagCropsOfPaddock);
    EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("CropCode, Area, TotCst")),
              QStringLiteral("#|10|120"));
    const QString stored = CropCosts();
    EXPECT_NE(stored, staleCosts);
    EXPECT_EQ(FreshCropCosts(3), stored);
}

TEST_F(Apportion, RecordsThatCannotMoveAreLeftAlone)
{
    // Click runs the command directly, without asking for the submenu's state, so the command
    // itself has to refuse a plan.
    const QString plan = Row(QStringLiteral("ChemRecs"), CF::JobPlan, QStringLiteral("*"));
    TApportionView view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobPlan);
    Click(view, int('C'));
    EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobPlan, QStringLiteral("*")), plan);

    const QString harvest = Row(QStringLiteral("HarvRecs"), CF::JobHarvest, QStringLiteral("*"));
    // Harvest is refused for its kind, not for being a plan, and again by the command itself. The
    // view is built anew because the click before released its dataset.
    view = ViewOn(QStringLiteral("HarvRecs"), QStringLiteral("HarvRecs"), CF::JobHarvest);
    Click(view, int('C'));
    EXPECT_EQ(Row(QStringLiteral("HarvRecs"), CF::JobHarvest, QStringLiteral("*")), harvest);

    // No paddock selected.
    const QString chem = Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*"));
    view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
    // The record itself could move; -1 as the paddock is the only thing that stops it.
    view.PdkID = -1;
    Click(view, int('C'));
    EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*")), chem);
    // These refusals are silent: no error is reported and no refresh is made, unlike a missing
    // crop or record, which leaves an error text.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    EXPECT_EQ(m_refreshed, 0);
}

TEST_F(Apportion, RecommendationsGridRowIsOpenedByItsKey)
{
    // The record's key is read from the table because the grid's row has to identify it by
    // AutoRecID as well as by job number.
    const int autoRec = Scalar(QStringLiteral("SELECT AutoRecID FROM SundRecs WHERE JobNo = %1").arg(CF::JobSundries))
                            .toInt();
    TApportionView view;
    view.FarmID = CF::FarmNorth;
    view.PdkID = CF::PdkTop;
    view.Season = Season;
    // No dataset is given here. With HasRowInfo set, the kind, job number and key of the row are
    // enough for the command to open the record itself.
    view.HasRowInfo = true;
    view.RowRecsID = 14;
    view.RowJobNo = CF::JobSundries;
    view.RowAutoRecID = autoRec;
    Click(view, TagPaddockOnly);
    EXPECT_EQ(Row(QStringLiteral("SundRecs"), CF::JobSundries, QStringLiteral("CropCode")), QStringLiteral("@"));
}

TEST_F(Apportion, MissingCropOrRecordIsReportedAndNothingWritten)
{
    const QString before = Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*"));
    TApportionView view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
    // The paddock has crops A, B and C in this season, so the search for Z fails before the record
    // is looked at.
    Click(view, int('Z'));
    // The record moved away after the view read it.
    view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
    // The view still holds crop A while the table now says B. The search includes the crop code,
    // so the record is not found and a change made meanwhile is not overwritten.
    Exec(QStringLiteral("UPDATE ChemRecs SET CropCode = 'B' WHERE JobNo = %1").arg(CF::JobChemAndMach));
    Click(view, int('C'));
    // Crop A is put back so that the final comparison with the row read at the start shows only
    // what the command did.
    Exec(QStringLiteral("UPDATE ChemRecs SET CropCode = 'A' WHERE JobNo = %1").arg(CF::JobChemAndMach));
    const int autoRec =
        Scalar(QStringLiteral("SELECT AutoRecID FROM ChemRecs WHERE JobNo = %1").arg(CF::JobChemAndMach)).toInt();
    // The texts are compared in the order of the clicks. Each one lists the keys of the failed
    // search, and the second gives crop A, the code the view had read, not the B in the table.
    EXPECT_EQ(Shell.TrapTexts(),
              QStringList({QStringLiteral("PdkYearView.AssignFinancialsToACropClick(): Unable to locate CropStats "
                                          "record! : TableName = CropStatsBrowse, PdkID = %1, Year = %2, CropCode = Z")
                               .arg(CF::PdkTop)
                               .arg(Season),
                           QStringLiteral("PdkYearView.AssignFinancialsToACropClick(): Unable to locate job record! : "
                                          "TableName = ChemRecs, PdkID = %1, Year = %2, CropCode = A, JobNo = %3, "
                                          "AutorecID = %4, PABRID = 0")
                               .arg(CF::PdkTop)
                               .arg(Season)
                               .arg(CF::JobChemAndMach)
                               .arg(autoRec)}));
    EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*")), before);
    EXPECT_EQ(m_refreshed, 0);
}

TEST_F(Apportion, FailureAfterTheSplitCopyLeavesNeitherCopyNorChange)
{
    // The area above 25 ha forces a split, so a copy is among the things that have to be undone.
    // The map link adds a change in a second table.
    Exec(QStringLiteral("UPDATE ChemRecs SET Area = 40 WHERE JobNo = %1").arg(CF::JobChemAndMach));
    Exec(QStringLiteral("UPDATE ChemRecs SET MapID = 4242 WHERE JobNo = %1").arg(CF::JobChemAndMach));
    Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES "
                        "(1, 4242, %1, 'A', 1, '%2')")
             .arg(CF::PdkTop)
             .arg(Season));
    const QString before = Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*"));
    const QString costs = CropCosts();
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        // The hook throws at stage 1 in the first pass and at stage 2 in the second, so the change
        // is broken off at two different points. The fixture's TearDown removes the hook.
        Registry::Entry<CropCodeReAssignment::TProcessStageHook>() = [stage](int Stage) {
            if (Stage == stage)
                throw Exception(QStringLiteral("Disk full"));
        };
        Shell.MessageAnswers = {VekMessage::mrYes};
        // The error texts are compared as a whole list, so the one from the pass before has to go
        // first.
        Shell.Traps.clear();
        TApportionView view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
        Click(view, int('C'));
        // The exception ends up as a reported error and does not leave Click, which is why the
        // checks below still run.
        EXPECT_EQ(Shell.TrapTexts(), QStringList(QStringLiteral("TCropCodeReAssignmentObjList.ProcessList: Disk full")));
        // Read with all columns, the record must be as before and stand alone: a copy left behind
        // would add a second row.
        EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("*")), before);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM MapLinks WHERE DataLinkID = 4242")), QStringLiteral("A"));
        EXPECT_EQ(CropCosts(), costs);
    }
    EXPECT_EQ(m_refreshed, 0);
}

} // namespace

namespace {

TEST_F(Apportion, BudgetViewReadsTheBudgetsCropAreas)
{
    // The view in budget mode finds the target among the budget's crop areas (Top's budget has crop A only).
    TApportionView view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
    view.BudgetMode = true;
    view.BudgetID = CF::BudgetID;
    // The record is put on C, and C is also the target. CropStats has that crop, so the error can
    // only come from searching the budget's areas, as the table name in its text confirms.
    Exec(QStringLiteral("UPDATE ChemRecs SET CropCode = 'C' WHERE JobNo = %1").arg(CF::JobChemAndMach));
    Click(view, int('C'));
    EXPECT_EQ(Shell.TrapTexts(),
              QStringList(QStringLiteral("PdkYearView.AssignFinancialsToACropClick(): Unable to locate CropStats "
                                         "record! : TableName = CropStats_BudgetBrowse, BudgetID = %1, PdkID = %2, "
                                         "Year = %3, CropCode = C")
                              .arg(CF::BudgetID)
                              .arg(CF::PdkTop)
                              .arg(Season)));
    view = ViewOn(QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), CF::JobChemAndMach);
    view.BudgetMode = true;
    view.BudgetID = CF::BudgetID;
    // Crop A is in the budget, so this move succeeds from C, where the record still stands after
    // the failed click.
    Click(view, int('A'));
    // The single error is the one from the first click; the list was not cleared, so a second
    // failure would make it two.
    EXPECT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Row(QStringLiteral("ChemRecs"), CF::JobChemAndMach, QStringLiteral("CropCode, Area")),
              QStringLiteral("A|10"));
    // Only the move that succeeded refreshed the view.
    EXPECT_EQ(m_refreshed, 1);
}

} // namespace
