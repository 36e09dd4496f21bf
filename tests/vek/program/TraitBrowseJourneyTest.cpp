// The trait browser through the program itself, on the demonstration data with two ewes of the journey's own: the
// register's Reports menu opens the selection on its shown animals, a layout of the chosen items is saved under a
// name holding both quote kinds, and "Generate List" opens the browser on one row per animal, filtered there to
// the highest percent of one column; the main menu's
// command opens the selection with no animals listed, which refuses to generate until a set is shown.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

namespace {

TRun Journey(const QString &Home, const QString &Commands, const QString &Dialogs)
{
    return ScriptedJourney(Home, Commands, Dialogs, QStringLiteral("traitbrowse-%1.png"));
}

void Prepare(const QString &Home, const QString &Data)
{
    const TRun first = Journey(Home, QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    for (const char *sql : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9001, 'JR001', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
             "(2, 9101, 'Journey Score', 'N', 'M', -1)",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (2, 9001, 9101, 45500, 6.5)",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (2, 9002, 9101, 45600, 7)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (2, 9001, 0, 45500, "
             "52.5)",
         })
        ASSERT_EQ(Rows(Data, QLatin1String(sql), true), QStringList()) << sql;
}

} // namespace

TEST(TraitBrowseJourney, TheRegistersReportsMenuOpensTheSelectionAndTheBrowserOnItsAnimals)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;

    const TRun run =
        Journey(home.path(),
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miTraitsBrowse"),
                QStringLiteral(
                    "fmTraitBrowseSelect: btnSelectAll lbxTraits=Journey%20Score "
                    "miSaveLayoutAs lblLayout?=Journey%20\"Best\"%20'Ewes' grab btnGenerateReport btnCancel;"
                    "fmInputDialog: edtValue=Journey%20\"Best\"%20'Ewes' btnOK;"
                    "fmTraitBrowse: grab lblStatus?=2%20Record(s) btnFilter>miFilterByPercent lblStatus?=1%20Record(s) "
                    "lblFilter?=Filtered%20by%20highest%201%25%20of%20\"Journey%20Score%2027/07/2024\" grab btnClose;"
                    "fmTraitBrowseByPcnt: lbxFields=Journey%20Score%2027/07/2024 grab btnOK"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    for (const char *dialog : {"fmTraitBrowseSelect", "fmInputDialog", "fmTraitBrowse", "fmTraitBrowseByPcnt"})
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(run);
    // The layout under its name as typed, holding the chosen trait; the work tables emptied after the run.
    EXPECT_EQ(
        Rows(data, QStringLiteral("SELECT L.Layout, T.TraitID, T.TraitName, T.TraitOrder FROM SA_BrowseLayout AS L "
                                  "INNER JOIN SA_BrowseLayoutTraits AS T ON T.LayoutID = L.LayoutID")),
        QStringList{"Journey \"Best\" 'Ewes'|9101||0"});
}

TEST(TraitBrowseJourney, TheMainMenusCommandOpensTheSelectionWithNoAnimalsListed)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;
    const TRun run = Journey(home.path(), QStringLiteral("DemoSwitch,SAReports"),
                             QStringLiteral("fmTraitBrowseSelect: btnGenerateReport AllFemales1 lbxAnimals=JR002,%20Ewe "
                                            "lbxTraits=Journey%20Score btnGenerateReport btnCancel;"
                                            "fmTraitBrowse: lblStatus?=1%20Record(s) btnClose"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Individual Animals Traits & Weights Browse | Please Note | "
                                                 "Please select at least one Animal before proceeding."))
                  .size(),
              1)
        << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmTraitBrowse:")).filter(QStringLiteral(" -> done")).size(),
              1)
        << Transcript(run);
}

// From the register's Reports menu: the browser's "Calculated Fields..." opens the apply dialog, a new formula of
// the trait over 2 is made in the editor, its operand associated with the trait's column, and the column added;
// a column chosen by its title is previewed as a yard sheet with two extra columns.
TEST(TraitBrowseJourney, ANewFormulaBecomesACalculatedColumn)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;
    const TRun run =
        Journey(home.path(),
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miTraitsBrowse"),
                QStringLiteral(
                    "fmTraitBrowseSelect: btnSelectAll lbxTraits=Journey%20Score btnGenerateReport btnCancel;"
                    "fmTraitBrowse: lblStatus?=2%20Record(s) btnCalculated grab grdBrowse@190x12 btnOutput>miYardSheet "
                    "btnClose;"
                    "fmFormulaApply: btnNew grdFields@20x8 grab btnOk;"
                    "fmFormulaEdit: edtName=Half%20\"Score\" miTrait9101 btnDivide btnConstant grab btnOK;"
                    "fmInputDialog: edtValue=2 btnOK;"
                    "InputForm: edInput=2 grab OK"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    for (const char *dialog : {"fmTraitBrowse", "fmFormulaApply", "fmFormulaEdit", "fmInputDialog", "InputForm"})
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(run);
    // The formula as typed, for the demonstration's client, and its three elements.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, FormulaName, ExportName, DateType FROM SA_Formula")),
              QStringList{"2|Half \"Score\"|Half \"Score\"|0"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT R.[Order], R.ElementType, R.[Value] FROM SA_FormulaRecs AS R INNER "
                                        "JOIN SA_Formula AS F ON F.FormulaID = R.FormulaID ORDER BY R.[Order]")),
              (QStringList{"0|7|9101", "1|3|/ ", "2|8|2 "}));
}

// From the register's Reports menu: the two weighings' columns are merged into one, the merged column sorted
// from the title menu's command on its current cell, and the highest half of it kept by the percentage filter,
// whose note names the merged and sorted column.
TEST(TraitBrowseJourney, TwoWeightColumnsAreMergedSortedAndFiltered)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Rows(data,
                   QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES "
                                  "(2, 9002, 0, 45600, 60)"),
                   true),
              QStringList());
    // The merged column is dated today (the merge settings' default), its label's blanks written "%20".
    const QString merged = QStringLiteral("Weight%20") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                           QStringLiteral("%20(Merge%201)%20(Z-A)%201");
    const QString quoted = QStringLiteral("%20\"") + merged + QStringLiteral("\"");
    // The two weight titles, then the merged column's first cell, at their places in the grid.
    const TRun run = Journey(
        home.path(),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miTraitsBrowse"),
        QStringLiteral("fmTraitBrowseSelect: btnSelectAll lbxTraits=Journey%20Score btnGenerateReport btnCancel;"
                       "fmTraitBrowse: lblStatus?=2%20Record(s) sbMerge grdBrowse@346x15 grdBrowse@414x15 btnMerge "
                       "grab grdBrowse@482x50 grdBrowse@482x15>>miSortDescending btnFilter>miFilterByPercent "
                       "lblStatus?=1%20Record(s) "
                       "lblFilter?=Filtered%20by%20highest%2050%25%20of") +
            quoted + QStringLiteral(" grab btnClose;fmTraitBrowseByPcnt: lbxFields=") + merged +
            QStringLiteral(" sePercent=50 grab btnOK"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    for (const char *dialog : {"fmTraitBrowse", "fmTraitBrowseByPcnt"})
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(run);
}

// The register's Breed Composition page: its Tools menu's "Edit Breed Composition..." opens the editor on the
// current ewe, the two shares are retyped and saved with OK; the rows are stored under the animal's business unit.
TEST(TraitBrowseJourney, TheBreedCompositionIsEditedFromTheRegistersPage)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;
    for (const char *sql : {"INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (9201, 2, 'Journey Merino')",
                            "INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (9202, 2, 'Journey \"Dorset\"')",
                            "INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (2, 9001, 9201, 60)",
                            "INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (2, 9001, 9202, 40)"})
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;
    const TRun run = Journey(
        home.path(),
        QStringLiteral(
            "DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales edQuickFilter=JR001,@fmIARMain: pcDetails=1 "
            "btnTools1>miEditBreedComposition"),
        QStringLiteral("fmBreeding: grdBreeds[0,Percentage]=75 grdBreeds[1,Percentage]=25 grab btnOK"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmBreeding:")).filter(QStringLiteral(" -> done")).size(), 1)
        << Transcript(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, BreedID, Percentage FROM SA_BreedInfo WHERE AnimalID = 9001 "
                                        "ORDER BY BreedID")),
              (QStringList{"2|9201|75.0", "2|9202|25.0"}));
}
