// The advice window of a vineyard leaf record: the soil answers forced into their ranges and the client's state on
// opening; the stops of an Advice click (no item, no value, out of range, a soil level outside its range) with
// "&Print" off; the advice assembled from the advice table; the print through the printer seam with its messages;
// the answers stored when the window closes and seen by the leaf window, and a failing store reported with the
// row left as it was.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "platform/report/QRPrinters.h"
#include "vek/base/Registry.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/labtests/forms/NutrientAdviceForm.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests the window that turns one leaf record, job 501, into written nutrient advice. SetUp
// spreads the data over two databases: the record, its results and its crop go to the client's,
// while the outcome ranges, the advice texts and the client's state go to the one named here. Some
// tests call the window's click methods directly; others let it run modally and work it from a
// timer. What happened is read from the shell's messages and traps, the fake printer and the
// LeafRecs row.
const QString kCB = QStringLiteral("VEKClientsAndBudgets");

class NutrientAdviceWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        // The double quotes in the paddock name must come through unchanged in the printed area
        // line.
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, "
                                  "'Block \"A\"', 1)"));
        ExecValues(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (-999, 'Grapes')"));
        ExecValues(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (61, -999, 'Shiraz')"));
        ExecValues(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, VarietyID, CropID, Rootstock, "
                                  "Clone, AttrWaterLoggingInRootZone) VALUES (81, 1, 10, 61, -999, 'Paulsen', 'C7', 1)"));
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, "
                                  "PerennialID, Area) VALUES (1, 10, '2025', 'A', -999, 61, 81, 2.5)"));
        // The stage is stored with blanks around it, while the print test expects it trimmed to
        // "Flowering".
        ExecValues(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (31, ' Flowering ')"));
        // The last number of each item is the ID its ranges and advice are looked up by, for
        // example 203 for phosphorus. Zinc's name carries a quote and wildcard characters to show
        // that such text reaches the message unaltered.
        ExecValues(QStringLiteral("INSERT INTO LeafTest (Id, LongName, UserPick, TextOrNum, MeradoNutrientID) VALUES "
                                  "(1, 'Phosphorus', 1, 'N', 203), (2, 'Boron', 2, 'N', 192), (3, 'Zinc''s %_*;', 3, "
                                  "'N', 210)"));
        // Year 2025, paddock 10 and crop code A lead to the CropStats row above, and from there to
        // variety and clone. The pH of 20 is out of range on purpose.
        ExecValues(QStringLiteral("INSERT INTO LeafRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site, "
                                  "GrowthID, PABRID, PHLevel) VALUES (501, 1, 10, '2025', 46000, 'A', '7', 31, 0, 20)"));
        // The three results cover three cases: phosphorus at 0.3 lies within 0.1 to 0.5, boron at
        // 9 lies above its upper bound of 1.25, and zinc has no value.
        ExecValues(QStringLiteral("INSERT INTO LeafRecsDet (JobNo, ID, UserPick, Result, ClientID) VALUES (501, 1, 1, "
                                  "0.3, 1), (501, 2, 2, 9, 1), (501, 3, 3, NULL, 1)"));
        // The soil rows have nutrient ID 0 and are told apart by name. Acid from 3 to 6.5 and
        // Alkaline from 6.5 to 10 together give the pH range of 3 to 10. The lower bounds 10 and 0
        // are what the empty potassium and nitrogen boxes take.
        ExecValues(QStringLiteral("INSERT INTO MeradoNutrRecmdOutComes (NutrientID, Nutrient, RangeType, OutCome, "
                                  "LowerValue, UpperValue) VALUES (0, 'SoilAcid', 'Normal', 'Acid', 3, 6.5), (0, "
                                  "'SoilAcid', 'Normal', 'Alkaline', 6.5, 10), (0, 'ExtractPot', 'Normal', 'Low', 10, "
                                  "100), (0, 'AcNitrogen', 'CoolMild', 'Low', 0, 50), (203, '', 'Normal', 'Adequate', "
                                  "0.1, 0.5), (192, '', 'Normal', 'Marginal', 0, 1.25)"),
                   kCB);
        // The texts are expected in the order of their codes, from 23 up to 71.
        ExecValues(QStringLiteral("INSERT INTO MeradoNutrRecmd (NutrientID, NutrientName, RecCode, Recommendation) "
                                  "VALUES (203, 'P', '23', 'Tests are adequate.'), (203, 'P', '33', 'History is "
                                  "good.'), (203, 'P', '48', 'Keep going.'), (203, 'P', '63', 'Soil is acid.'), (203, "
                                  "'P', '71', 'Maintain.')"),
                   kCB);
        // The state is written with dots here, and the window has to find it as "SA" in its list.
        ExecValues(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType, State) VALUES (1, 'Vines', "
                                  "'CLIENT', 'S.A.')"),
                   kCB);
    }
    // Empties the list after reading it, so a call returns what was shown since the previous call.
    // Heading and text are joined so that one comparison covers both.
    QStringList Messages()
    {
        QStringList out;
        for (const auto &m : Shell.Messages)
            out << m.Heading + QStringLiteral(" | ") + m.Text;
        Shell.Messages.clear();
        return out;
    }
};

TEST_F(NutrientAdviceWindow, OpeningKeepsTheSoilAnswersInRangeAndTakesTheClientsState)
{
    TMeradoNutrientRecmd w(501);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Petiole Nutrient Recommendations"));
    // pH 20 lies outside 3-10; the empty potassium box takes its lowest bound.
    for (QLineEdit *e : w.edPH)
        EXPECT_EQ(e->text(), QStringLiteral("3"));
    EXPECT_EQ(w.edPotassium->text(), QStringLiteral("10"));
    EXPECT_EQ(w.edNitrogen->text(), QStringLiteral("0"));
    EXPECT_EQ(w.cbState->currentText(), QStringLiteral("SA"));
    EXPECT_EQ(w.cbClimate->currentIndex(), 0);
    EXPECT_TRUE(w.rbMore->isChecked());
    // No advice has been produced yet, so there is nothing to print.
    EXPECT_FALSE(w.btnPrint->isEnabled());
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(NutrientAdviceWindow, AnAdviceClickStopsWithItsMessageOrShowsTheAdviceInCodeOrder)
{
    // An ID of 0 counts as not configured, which leads to the first stop below. The real ID is put
    // back later in the test.
    ExecValues(QStringLiteral("UPDATE LeafTest SET MeradoNutrientID = 0 WHERE Id = 2"));
    TMeradoNutrientRecmd w(501);
    const QString unable = QStringLiteral("Please Note | Unable to obtain advice for Nutrient...\n\n");
    // Tag is the number of the advice button and not the item's ID: 0 stands for phosphorus, 1 for
    // boron and 4 for zinc. The first two rows carry a valid pH and stop at the nutrient; the last
    // two try a number above the range and a text that is no number.
    struct {
        int Tag;
        QString PH, Message;
    } stops[] = {
        {1, "6", unable + "You have not specified a Merado ID for this Nutrient in your Leaf Test Items configuration."},
        {4, "6", unable + "\"Zinc's %_*;\"\n\nYou have not specified a value for this Nutrient in your Leaf Test records."},
        {0, "20", "Please Note | Please specify a pH level in the range of 3 to 10 before proceeding."},
        {0, "abc", "Please Note | Please specify a pH level in the range of 3 to 10 before proceeding."},
    };
    for (const auto &s : stops) {
        // Old text is put in before each click, so finding the box empty afterwards shows that the
        // stopped click cleared it.
        w.memAdvice->setPlainText(QStringLiteral("old"));
        w.edPH[0]->setText(s.PH);
        w.DoAdviceClick(s.Tag);
        EXPECT_EQ(Messages(), QStringList{s.Message}) << s.Tag;
        EXPECT_EQ(w.memAdvice->toPlainText(), QString());
        EXPECT_FALSE(w.btnPrint->isEnabled());
    }
    // A value outside every range names the nutrient's valid range.
    ExecValues(QStringLiteral("UPDATE LeafTest SET MeradoNutrientID = 192 WHERE Id = 2"));
    // The ID was changed while the window was open, so this click has to read it afresh. The first
    // pH box still holds "abc", yet boron is stopped by its own value of 9.
    w.DoAdviceClick(1);
    EXPECT_EQ(Messages(), QStringList{unable + "'Boron'\n\nThe value of 9 for this nutrient is out of range\n\nValid "
                                               "values are in the range of...\n\n0 to 1.25"});

    // A pH of 6 falls in the Acid range of 3 to 6.5, which fits the sentence about acid soil in
    // the expected advice.
    w.edPH[0]->setText(QStringLiteral("6"));
    // The boxes are found by a key made of the nutrient's name and the question. An unknown key
    // would give a null pointer here.
    w.Checks.value(QStringLiteral("PhosphorusTESTSOK"))->setChecked(true);
    w.Checks.value(QStringLiteral("PhosphorusHISTORYOK"))->setChecked(true);
    w.DoAdviceClick(0);
    EXPECT_EQ(Messages(), QStringList());
    // Five paragraphs separated by blank lines, so the comparison covers the order as well as the
    // texts.
    EXPECT_EQ(w.memAdvice->toPlainText(),
              QStringLiteral("Tests are adequate.\n\nHistory is good.\n\nKeep going.\n\nSoil is acid.\n\nMaintain."));
    EXPECT_TRUE(w.btnPrint->isEnabled());
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(NutrientAdviceWindow, ThePrintGoesToTheDefaultPrinterOrReportsItsFailure)
{
    // The test keeps its own share of the fake, so it can change the printer between two prints
    // and look at the jobs afterwards.
    auto printers = std::make_shared<TFakePrinters>();
    QRPrinters::SetCurrent(printers);
    // The current printers are shared, so the fake is taken out again however the test ends.
    const auto restore = qScopeGuard([] { QRPrinters::SetCurrent(nullptr); });
    TMeradoNutrientRecmd w(501);
    // The blanks at both ends are expected to be gone on paper, while the quotes, percent sign and
    // semicolon must remain.
    w.memAdvice->setPlainText(QStringLiteral("  Apply 'P' at 20%_* ;  "));
    // The fake has no default printer yet, so this print fails and reports it. Setting Default
    // below is what lets the second one succeed.
    w.btnPrintClick();
    EXPECT_EQ(Messages(), QStringList{"Error | An Error occurred while printing file Recommendation."});
    EXPECT_EQ(Shell.Messages.size(), 0);

    printers->Default = QStringLiteral("Office");
    printers->PdfTarget = Dir() + QStringLiteral("/advice.pdf");
    w.btnPrintClick();
    EXPECT_EQ(Messages(), QStringList{"Please Note | Recommendation printed successfully."});
    ASSERT_EQ(printers->Printed.size(), 1u);
    EXPECT_EQ(printers->Jobs[0].PrinterName, QStringLiteral("Office"));
    const QStringList texts = printers->Printed[0].Pages[0].Texts();
    const QString rule(120, QLatin1Char('-'));
    // Checked before the fixed positions below are used: the last one, index 10, needs all eleven
    // lines.
    ASSERT_EQ(texts.size(), 11);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Petiole Nutrient Recommendations for "))) << texts[1].toStdString();
    // The area line is put together from farm, paddock, crop, variety and clone, with the area of
    // 2.5 and its unit in brackets.
    EXPECT_EQ(texts.mid(2, 4), QStringList({QStringLiteral("Vintage : 2025"),
                                            QStringLiteral("Area : North : Block \"A\" - Grapes Shiraz C7 [2.5 %1]").arg(Global::GetAreaUnitShortName()),
                                            QStringLiteral("Site Number : 7"), QStringLiteral("Phenology : Flowering")}));
    EXPECT_EQ(texts[8], QStringLiteral("Apply 'P' at 20%_* ;"));
    EXPECT_EQ(texts[0], rule);
    EXPECT_EQ(texts[10], rule);
    // The lines as a PDF target prints them, the separators within the page.
    const std::vector<QStringList> pdf = ReportTest::PdfPageTexts(printers->PdfTarget);
    ASSERT_EQ(pdf.size(), 1u);
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("Site Number : 7"))) << pdf[0].join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("Apply 'P' at 20%_* ;"))) << pdf[0].join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pdf[0].contains(rule)) << pdf[0].join(QLatin1Char('\n')).toStdString();
}

TEST_F(NutrientAdviceWindow, TheAnswersAreStoredOnCloseAndAFailingStoreLeavesTheRow)
{
    // Must be called before the window is shown, because showing it blocks until it closes. The
    // timer fires once the modal loop runs and then finds the window as the active modal widget.
    // Tick is copied, since closeWith has returned by then.
    auto closeWith = [](bool Tick) {
        QTimer::singleShot(0, [Tick] {
            auto *w = qobject_cast<TMeradoNutrientRecmd *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            w->Checks.value(QStringLiteral("ZincSPRAYED"))->setChecked(Tick);
            w->edNitrogen->setText(QStringLiteral("42"));
            w->cbClimate->setCurrentIndex(1);
            w->btnClose->click();
        });
    };
    closeWith(true);
    NutrientAdviceForm::ShowPetioleNutrientAdvice(501);
    // The pH of 3 was not typed by anyone: the stored 20 was forced into range on opening and
    // saved with the other answers. State index 4 likewise comes from the client's state.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PHLevel, ActualNitrogen, ClimateIndex, StateIndex, ZincSPRAYED FROM "
                                       "LeafRecs WHERE JobNo = 501")),
              QStringList{"3|42|1|4|True"});
    EXPECT_EQ(Shell.TrapTexts(), QStringList());

    // Any update of LeafRecs now aborts, so the store on closing fails while reading still works.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER LeafRecsNoUpdate BEFORE UPDATE ON LeafRecs BEGIN SELECT "
                                        "RAISE(ABORT, 'disk full'); END"));
    // The box is unticked this time, so a row that still says True shows that the failed store
    // changed nothing.
    closeWith(false);
    NutrientAdviceForm::ShowPetioleNutrientAdvice(501);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PHLevel, ActualNitrogen, ClimateIndex, StateIndex, ZincSPRAYED FROM "
                                       "LeafRecs WHERE JobNo = 501")),
              QStringList{"3|42|1|4|True"});
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts()[0].contains(QStringLiteral("disk full"))) << Shell.TrapTexts()[0].toStdString();
}

TEST_F(NutrientAdviceWindow, TheLeafWindowOffersTheAdviceOnlyInAVineyardAndShowsItsStoredAnswersAfter)
{
    auto &inputs = ProgramOptions::LastInputs();
    const bool vit = inputs.VitOnly;
    const auto restore = qScopeGuard([&inputs, vit] { inputs.VitOnly = vit; });
    inputs.VitOnly = false;
    {
        // Outside a vineyard neither the leaf window nor the sap window creates the button, so the
        // pointer stays null.
        TfrmLeafRecs plain(false);
        EXPECT_EQ(plain.btnMeradoRecmd, nullptr);
        TfrmLeafRecs sap(true);
        EXPECT_EQ(sap.btnMeradoRecmd, nullptr);
    }
    inputs.VitOnly = true;
    const FarmFilterServices::TFarmFilter filter = Registry::Entry<FarmFilterServices::TFarmFilter>();
    // The filter is emptied before the leaf window is built, so that one left over from elsewhere
    // cannot keep the record out of its outline. The guard below restores the copy.
    Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
    const auto restoreFilter = qScopeGuard([filter] { Registry::Entry<FarmFilterServices::TFarmFilter>() = filter; });
    TfrmLeafRecs w(false);
    ASSERT_NE(w.btnMeradoRecmd, nullptr);
    QStringList outline;
    // Outline items are counted from 1, while the list they are copied into starts at 0.
    for (int i = 1; i <= w.mol->ItemCount(); ++i)
        outline << w.mol->Items(i)->GetFullPath();
    ASSERT_EQ(outline.size(), 2) << outline.join(QLatin1Char(',')).toStdString();
    // The second outline entry is the one the record is selected under, and the size check above
    // makes sure it exists.
    w.SelectRecord(outline[1], 501);
    ASSERT_EQ(w.CurrentJobNo(), 501);
    EXPECT_TRUE(w.btnMeradoRecmd->isEnabled());
    // Queued before the button is clicked, because the click does not return until the advice
    // window has been closed.
    QTimer::singleShot(0, [] {
        auto *a = qobject_cast<TMeradoNutrientRecmd *>(QApplication::activeModalWidget());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->JobNo(), 501);
        a->Checks.value(QStringLiteral("IronSYMPTOMS"))->setChecked(true);
        a->btnClose->click();
    });
    w.btnMeradoRecmd->click();
    // The tick was made in the advice window and is read from the table, so it was stored by
    // closing that window. The leaf window must still stand on the same record afterwards.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT IronSYMPTOMS FROM LeafRecs WHERE JobNo = 501")), QStringList{"True"});
    EXPECT_EQ(w.CurrentJobNo(), 501);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

} // namespace
