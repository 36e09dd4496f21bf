// The cotton windows offscreen: the ginning import window loading a file, applying the saved mapping, refusing a
// bad mapping and importing; the gin results window's bales (income cascade, classing carry-over, a bale without
// lint dropped), its module figures written back, and the module averages dialog with a fault that keeps it open.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Registry.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/inventory/forms/CottonGinResults.h"
#include "vek/inventory/forms/CottonGinningImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CottonGinning;

class CottonGinForms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::RebuildPermissions(1, 1);
        // Every farm passes the outline's farm filter.
        SavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, 10, 1, 'River')"));
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 1, "
                                  "'Cotton', 'Cotton')"));
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropId) VALUES (1, 10, "
                                  "'2009', 'A', 1)"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                  "VALUES (1, 5, 'Namoi Gin', 0, 0)"));
        // The tests lean on these figures: receipts M123 and M124 are what the import file's
        // module column is matched to, and the 1000 units of module 101 are the weight that trash
        // and turn out are worked from.
        ExecValues(QStringLiteral(
            "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, PABRID, Receipt, "
            "TotUnits, TheDate) VALUES (1, 1, 101, 10, '2009', 'A', 1, 0, 'M123', 1000, 40000), (1, 2, 102, 10, "
            "'2009', 'A', 1, 0, 'M124', 2000, 40000)"));
        ExecValues(QStringLiteral("INSERT INTO CottonMicronaire (MicronID, Micronaire, RangeLow) VALUES (1, '3.5-3.9', "
                                  "3.5), (2, '4.0-4.4', 4.0)"));
        // Takes the place of the editor window, so a report neither opens nor waits. The lambda
        // holds this fixture's pointer, which is why TearDown must clear it before the fixture is
        // destroyed.
        Registry::Entry<NotesEditor::TNotesEditor>().Show = [this](TStringList &Lines, int Options, QTextEdit *,
                                                                   const QString &) {
            // Only the latest report is kept, so an assertion on Log never sees lines of an
            // earlier one.
            Log.clear();
            for (int i = 0; i < Lines.Count(); ++i)
                Log.append(Lines[i]);
            LogOptions = Options;
            return true;
        };
    }
    void TearDown() override
    {
        Registry::Entry<NotesEditor::TNotesEditor>().Show = nullptr;
        Registry::Entry<FarmFilterServices::TFarmFilter>() = SavedFilter;
        // A failed ASSERT leaves a test before its own reset, so the hook is cleared here as well;
        // otherwise the fault would fire in a later test.
        FaultHook() = nullptr;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    QStringList Log;
    int LogOptions = 0;
    FarmFilterServices::TFarmFilter SavedFilter;
    // Enters a value as a user would: the cell is made current first, then its text changed, which
    // makes the table signal the change even though code did it. The cell must already have an
    // item, as the pointer is not checked.
    static void Type(QTableWidget *Grid, int Row, int Col, const QString &Text)
    {
        Grid->setCurrentCell(Row, Col);
        Grid->item(Row, Col)->setText(Text);
    }
};

TEST_F(CottonGinForms, TheImportWindowLoadsAFileAppliesTheSavedMappingAndImports)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/gin.csv");
    {
        // The inner block closes the file, and so flushes it, before the form opens it by path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first module is in lower case while its receipt is M123, and the second row has no
        // gin, so the import has to match without regard to case and accept a blank.
        f.write("Module,Bale,Lint,Gin ID\r\nm123,B1,227,Namoi\r\nM124,B2,220,\r\n");
    }
    // Spelled in another case than the file's headers, yet expected to be applied to them. Lint
    // and Gin ID are left out, which gives the two empty entries in Mapping() below.
    SaveMapping({"MODULE", "bale"}, {ModuleTarget, BaleTarget});
    TfmImportCottonGinningCSV form;
    form.show();
    EXPECT_EQ(form.cbSeason->currentText(), QStringLiteral("2009"));
    EXPECT_EQ(form.cbDestination->itemText(0), QStringLiteral("<None>"));
    form.LoadCSVFile(path);
    EXPECT_EQ(form.edGin->text(), QStringLiteral(" Namoi"));
    EXPECT_EQ(form.Mapping(), (QStringList{ModuleTarget, BaleTarget, "", ""}));
    // A target chosen twice is refused before anything is written.
    auto *lint = qobject_cast<QComboBox *>(form.grdMapping->cellWidget(2, 1));
    lint->setCurrentIndex(lint->findText(BaleTarget));
    form.ImportClick();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Text, QStringLiteral("Field \"* Bale Number\" is already selected"));
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM CottRecs"), QStringList{"0"});
    lint->setCurrentIndex(lint->findText(LintTarget));
    form.cbDestination->setCurrentIndex(form.cbDestination->findText(QStringLiteral("Namoi Gin")));
    SaveShot(&form, QStringLiteral("cotton-ginning-import.png"));
    form.ImportClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(QueryRows("SELECT HarvRecsKey, BaleNumbers, LintKg FROM CottRecs ORDER BY BaleNumbers"),
              (QStringList{"101|B1|227", "102|B2|220"}));
    // Both modules take the destination picked in the window, and each one's cotton total is the
    // lint of its single bale.
    EXPECT_EQ(QueryRows("SELECT HarvDestID, TotCottonUnits FROM HarvRecs ORDER BY HarvRecsKey"),
              (QStringList{"5|227", "5|220"}));
    // Three rows exactly, in the file's own header spelling: the unmapped Gin ID gets none.
    EXPECT_EQ(QueryRows("SELECT SourceField, DestField FROM ImportInfo WHERE ImportType = 9 ORDER BY SourceField"),
              (QStringList{"Bale|* Bale Number", "Lint|Bale Weight (Lint Kg)", "Module|* Module Number"}));
    // The list is searched for a whole line, so the padding must match to the space.
    EXPECT_TRUE(Log.contains(QString(38, u' ') + QStringLiteral("       Added: 2")));
    EXPECT_EQ(LogOptions, NotesEditor::noViewOnly | NotesEditor::noWordWrap | NotesEditor::noFixedPitch);
}

TEST_F(CottonGinForms, BalesAreEnteredWithTheirIncomeAndTheModuleIsWrittenBack)
{
    TCottonTestfrm form;
    form.show();
    ASSERT_EQ(form.ModuleCount(), 2);
    EXPECT_EQ(form.lbReceipt->text(), QStringLiteral("M123"));
    QTableWidget *g = form.grdBales;
    form.AddBale();
    // Both kinds of quote in the bale number check that it reaches the database and comes back
    // unchanged.
    Type(g, 0, TCottonTestfrm::bcBale, QStringLiteral("B'1\"x"));
    Type(g, 0, TCottonTestfrm::bcLint, QStringLiteral("227"));
    Type(g, 0, TCottonTestfrm::bcPrice, QStringLiteral("1.60"));
    Type(g, 0, TCottonTestfrm::bcGrade, QStringLiteral("SM"));
    Type(g, 0, TCottonTestfrm::bcDiscounts, QStringLiteral("0.05"));
    Type(g, 0, TCottonTestfrm::bcDiscounts + 6, QStringLiteral("0.02"));
    EXPECT_EQ(g->item(0, TCottonTestfrm::bcGross)->text(), QStringLiteral("$363.20"));
    // Gross is 227 x 1.60 = 363.20. The entry six columns on is added to the price while the first
    // discount is taken off: 1.60 - 0.05 + 0.02 = 1.57, and 227 x 1.57 = 356.39.
    EXPECT_EQ(g->item(0, TCottonTestfrm::bcNet)->text(), QStringLiteral("$356.39"));
    // The next bale takes the other discount of the last one saved, and its grade's discount with the same code.
    form.AddBale();
    // Nothing has called SaveModule yet: adding the second bale is what stored the first.
    EXPECT_EQ(QueryRows("SELECT BaleNumbers, LintKg, GrossIncome, NetIncome FROM CottRecs"),
              QStringList{"B'1\"x|227|363.2|356.39"});
    EXPECT_EQ(g->item(1, TCottonTestfrm::bcDiscounts + 6)->text(), QStringLiteral("$0.02"));
    Type(g, 1, TCottonTestfrm::bcGrade, QStringLiteral("sm"));
    EXPECT_EQ(g->item(1, TCottonTestfrm::bcDiscounts)->text(), QStringLiteral("$0.05"));
    Type(g, 1, TCottonTestfrm::bcGrade, QStringLiteral("M"));
    EXPECT_EQ(g->item(1, TCottonTestfrm::bcDiscounts)->text(), QStringLiteral("$0.05")); // another code keeps it
    // A bale left without lint is dropped silently.
    form.AddBale();
    // Still two rows, because the bale without lint went as the new one came. SaveModule then
    // drops that new one too, leaving only the first.
    EXPECT_EQ(g->rowCount(), 2);
    form.SaveModule();
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM CottRecs"), QStringList{"1"});
    // Seed and mote entered: the trash is what is left of the module, never below 0.
    form.edSeedKg->setText(QStringLiteral("550"));
    // Setting the text from code does not emit editingFinished, so the test emits it to run the
    // recalculation.
    Q_EMIT form.edSeedKg->editingFinished();
    form.edMoteKg->setText(QStringLiteral("20"));
    Q_EMIT form.edMoteKg->editingFinished();
    // 1000 - 227 lint - 550 seed - 20 mote = 203, and the turn out is 227 / 1000 = 22.70 percent.
    // With 900 of seed the remainder would be -147, so 0 is shown.
    EXPECT_EQ(form.edTrashKg->text(), QStringLiteral("203"));
    EXPECT_EQ(form.lbTurnOut->text(), QStringLiteral("22.70 "));
    form.edSeedKg->setText(QStringLiteral("900"));
    Q_EMIT form.edSeedKg->editingFinished();
    EXPECT_EQ(form.edTrashKg->text(), QStringLiteral("0"));
    // No SaveModule comes between the edits and this query, so finishing an edit has to write the
    // module by itself.
    EXPECT_EQ(QueryRows("SELECT TotCottonUnits, SeedKg, MoteKg, TrashKg, TurnOut FROM HarvRecs WHERE HarvRecsKey = 101"),
              QStringList{"227|900|20|0|22.7"});
    SaveShot(&form, QStringLiteral("cotton-gin-results.png"));
    // The next module shows its own bales; deleting the last bale keeps the module's lint.
    form.btnModNext->click();
    EXPECT_EQ(form.lbReceipt->text(), QStringLiteral("M124"));
    EXPECT_EQ(g->rowCount(), 0);
    form.btnModFirst->click();
    // DeleteBale works on the current row, and the grid was refilled by the change of module.
    g->setCurrentCell(0, 0);
    form.DeleteBale();
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM CottRecs"), QStringList{"0"});
    EXPECT_EQ(QueryRows("SELECT TotCottonUnits FROM HarvRecs WHERE HarvRecsKey = 101"), QStringList{"227"});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(CottonGinForms, AReadOnlyUserSeesTheModulesAndChangesNothing)
{
    ExecValues(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, PricePerKg) VALUES "
                              "(1, 101, 'B1', 227, 1.5)"));
    UserCaps::Permissions()->Cropping->SetWrite(false);
    // The permissions are shared, so write access is given back even when an ASSERT leaves the
    // test early.
    const auto restore = qScopeGuard([] { UserCaps::Permissions()->Cropping->SetWrite(true); });
    // Taken before the window exists, so opening it, changing module and saving are all covered by
    // the comparison at the end.
    const QStringList before = QueryRows("SELECT * FROM HarvRecs ORDER BY HarvRecsKey");
    TCottonTestfrm form;
    form.show();
    ASSERT_EQ(form.ModuleCount(), 2);
    // The total comes from the bale, as the seeded module row holds no cotton total; the last
    // check shows that it is not written back.
    EXPECT_EQ(form.lbTotLint->text(), QStringLiteral("227 "));
    EXPECT_FALSE(form.edSeedKg->isEnabled());
    EXPECT_FALSE(form.btnAddBale->isVisible());
    // Called directly since its button is hidden: the method itself must refuse, not just the
    // button.
    form.AddBale();
    EXPECT_EQ(form.grdBales->rowCount(), 1);
    form.btnModNext->click();
    form.SaveModule();
    EXPECT_EQ(QueryRows("SELECT * FROM HarvRecs ORDER BY HarvRecsKey"), before);
}

TEST_F(CottonGinForms, TheAveragesDialogAppliesToTheListedModulesAndAFaultKeepsItOpen)
{
    ExecValues(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, PricePerKg) VALUES "
                              "(1, 101, '1', 100, 1), (1, 101, '2', 300, 2), (1, 102, '3', 200, 1)"));
    TfmHarvRecsAverages dialog(101);
    dialog.show();
    // The price is weighted by lint over module 101 alone: (100 x 1 + 300 x 2) / 400 = 1.75. A
    // plain average would give 1.50, and so would counting module 102's bale.
    EXPECT_EQ(dialog.edBasePrice->text(), QStringLiteral("$1.75"));
    dialog.edDiscounts[0]->setText(QStringLiteral("2"));
    EXPECT_EQ(dialog.lbNetPrice->text(), QStringLiteral("-$0.25"));
    EXPECT_TRUE(dialog.lbNetPrice->styleSheet().contains(QStringLiteral("red")));
    dialog.edDiscounts[0]->setText(QStringLiteral("0.25"));
    dialog.cbApplyAll->setChecked(true);
    SaveShot(&dialog, QStringLiteral("cotton-module-averages.png"));
    const QStringList before = QueryRows("SELECT BaleNumbers, PricePerKg, NetIncome FROM CottRecs ORDER BY BaleNumbers");
    // Throws at the second step rather than the first, so the check that the bales are unchanged
    // also covers work done before the fault.
    FaultHook() = [](int Step) {
        if (Step == 2)
            throw Exception(QStringLiteral("disk full"));
    };
    Shell.MessageAnswers = {6};
    dialog.OKClick();
    // Not accepted, so the user can press OK again; the second click below does so on the same
    // dialog.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps.at(0).Routine, QStringLiteral("TfmHarvRecsAverages.SaveAverages()"));
    EXPECT_EQ(QueryRows("SELECT BaleNumbers, PricePerKg, NetIncome FROM CottRecs ORDER BY BaleNumbers"), before);
    FaultHook() = nullptr;
    Shell.MessageAnswers = {6};
    dialog.OKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Every bale gets the base price of 1.75, and its net income uses 1.75 - 0.25 = 1.50: 100, 300
    // and 200 kg give 150, 450 and 300. Bale 3 belongs to module 102 and is reached through the
    // apply-all box.
    EXPECT_EQ(QueryRows("SELECT BaleNumbers, PricePerKg, NetIncome FROM CottRecs ORDER BY BaleNumbers"),
              (QStringList{"1|1.75|150", "2|1.75|450", "3|1.75|300"}));
}

} // namespace
