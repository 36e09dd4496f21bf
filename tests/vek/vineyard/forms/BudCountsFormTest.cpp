// The bud counts window: the grid of a vintage, editing and saving, the questions before leaving, the navigation,
// and the add and copy dialogs as the user answers them.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/forms/BudCountsForm.h"

#include "lib/ovdata/ovData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// Sets up two blocks with target and actual counts for 2011 and crops for 2012 and 2013, so that
// later vintages can be added. The tests drive the window itself and then compare two views: Grid
// reads what the window holds, Counts what is stored. An unsaved edit shows in the first and not
// in the second.
class BudCountsWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        // Quotes, an apostrophe and the wildcard characters of LIKE are in the client name, so a
        // statement or filter that used it unescaped would break.
        Registry::Entry<AppContext::TClientNameSource>() = [] { return QStringLiteral("Hill \"O'Neil\" 5%_"); };
        // A fixed date makes 2012 the current season whatever day the test runs.
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2012, 7, 2); };
        for (const char *sql : {
                 "INSERT INTO CropNames (CropID, CropName) VALUES (7, 'Shiraz')",
                 "INSERT INTO CropNames (CropID, CropName) VALUES (8, 'Merlot')",
                 "INSERT INTO PdkStats (ClientID, PdkID, Pdk, IsCode, AArea) VALUES (1, 3, 'Block A', 11, 2.5)",
                 "INSERT INTO PdkStats (ClientID, PdkID, Pdk, IsCode, AArea) VALUES (1, 4, 'Block B', 12, 4)",
                 "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID) VALUES (1, 3, '2011', "
                 "'A', 7, 70)",
                 "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID) VALUES (1, 4, '2011', "
                 "'A', 8, 80)",
             })
            Exec(QLatin1String(sql));
        // Both blocks get a crop in each later season, with the crop and variety they had in 2011:
        // 7 and 70 for block 3, 8 and 80 for block 4.
        for (int season : {2012, 2013})
            for (int pdk : {3, 4})
                Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID) "
                                    "VALUES (1, %1, '%2', 'A', %3, %4)")
                         .arg(pdk)
                         .arg(season)
                         .arg(pdk == 3 ? 7 : 8)
                         .arg(pdk == 3 ? 70 : 80));
        Pair(501, 3, 7, 70, 100, 90);
        Pair(502, 4, 8, 80, 40, 0);
    }
    void TearDown() override
    {
        // The runner set by a test captures that test's locals by reference, so it must not
        // outlive the test.
        KeyForms::SetModalRunner(nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // One job stands for one block's counts and is stored as two records that differ in ProblemID
    // and Reading: -102 carries the target and -103 the actual count. All pairs belong to vintage
    // 2011.
    void Pair(int Job, int Pdk, int CropID, int Variety, int Target, int Actual)
    {
        for (const auto &[item, reading] : {std::pair{-102, Target}, std::pair{-103, Actual}})
            Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, CmonType, "
                                "ProblemID, Reading, CropId, VarietyId, PABRID) VALUES (1, %1, %2, '2011', 'A', "
                                "#3/1/2011#, 3, %3, %4, %5, %6, 0)")
                     .arg(Job)
                     .arg(Pdk)
                     .arg(item)
                     .arg(reading)
                     .arg(CropID)
                     .arg(Variety));
    }
    // Walks the window's own dataset and so moves its cursor to the end; a test that edits
    // afterwards has to find its row again, as EditTarget does.
    static QStringList Grid(TfrmMeradoBudCounts &Form)
    {
        QStringList rows;
        TDataSet *t = Form.tbBudCounts();
        for (t->First(); !t->Eof(); t->Next())
            rows << t->FieldByName(QStringLiteral("PaddockName"))->AsString() + QLatin1Char('|') +
                        t->FieldByName(QStringLiteral("Year"))->AsString() + QLatin1Char('|') +
                        t->FieldByName(QStringLiteral("TargetCount"))->AsString() + QLatin1Char('|') +
                        t->FieldByName(QStringLiteral("ActualCount"))->AsString();
        return rows;
    }
    // Number and sum of the stored targets of one vintage; the actual counts are left out. After
    // set-up 2011 gives "2:140", from 100 + 40.
    QString Counts(const QString &Year)
    {
        return Scalar(QStringLiteral("SELECT Count(*) & ':' & Sum(Reading) FROM CMonRecs WHERE [Year] = '%1' AND "
                                     "ProblemID = -102")
                          .arg(Year));
    }
    // Leaves the row in edit mode without posting, which is the state of a user who has typed a
    // value and goes straight to a button. Block has to be in the grid, since the loop otherwise
    // ends without having found it.
    static void EditTarget(TfrmMeradoBudCounts &Form, const QString &Block, int Target)
    {
        TDataSet *t = Form.tbBudCounts();
        for (t->First(); !t->Eof(); t->Next())
            if (t->FieldByName(QStringLiteral("PaddockName"))->AsString() == Block)
                break;
        t->Edit();
        t->FieldByName(QStringLiteral("TargetCount"))->SetAsInteger(Target);
    }
    QStringList Questions() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Caption + QStringLiteral(" | ") + m.Text;
        return texts;
    }
};

} // namespace

TEST_F(BudCountsWindow, AVintageIsEditedSavedAndLeftWithTheQuestions)
{
    TfrmMeradoBudCounts form;
    form.LoadSeasons();
    form.UpdateNavigationButtons();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Block Target & Actual Bud Counts"));
    // The current season holds no targets: the last vintage is shown.
    ASSERT_EQ(form.cbSeason->count(), 1);
    EXPECT_EQ(form.cbSeason->currentText(), QStringLiteral("2011"));
    EXPECT_EQ(Grid(form), (QStringList{"Block A|2011|100|90", "Block B|2011|40|0"}));
    // With a single vintage there is nowhere to go in either direction.
    EXPECT_FALSE(form.sbFirst->isEnabled() || form.sbPrior->isEnabled() || form.sbNext->isEnabled() ||
                 form.sbLast->isEnabled());
    EXPECT_TRUE(form.btAddVintage->isEnabled());
    // Nothing can be copied because no earlier vintage exists; the button is enabled once 2012 has
    // been added.
    EXPECT_FALSE(form.btCopy->isEnabled());
    EXPECT_TRUE(form.tbBudCounts()->FieldByName(QStringLiteral("Area"))->ReadOnly());
    EXPECT_FALSE(form.tbBudCounts()->FieldByName(QStringLiteral("JobNo"))->Visible());
    EXPECT_EQ(form.tbBudCounts()->FieldByName(QStringLiteral("PaddockCode"))->DisplayLabel(), QStringLiteral("Block~Code"));
    SaveShot(&form, QStringLiteral("budcounts-window.png"));

    // Cancel with a pending edit: No keeps the window, the edit is still unsaved.
    EditTarget(form, QStringLiteral("Block A"), 120);
    // 7 is the answer No. It is also the expected default, so a hasty Enter does not throw the
    // edit away.
    Shell.MessageAnswers = {7};
    form.btnCancel->click();
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(Questions(), QStringList{"Data Changed | Changes have been made. Are you sure you wish to Cancel them?"});
    EXPECT_EQ(Shell.Messages.first().DefaultResult, 7);
    // Still 100 + 40: the 120 exists only in the grid.
    EXPECT_EQ(Counts(QStringLiteral("2011")), QStringLiteral("2:140"));

    // OK: the Save Changes question (Yes the default), the save of every pair, then the window closes.
    Shell.Messages.clear();
    // Changes a stored actual count behind the window, which still holds 0 for it. Only Block A
    // was edited, so finding 0 again after the save proves that unedited pairs are written too.
    Exec(QStringLiteral("UPDATE CMonRecs SET Reading = 3 WHERE JobNo = 502 AND ProblemID = -103"));
    Shell.MessageAnswers = {6};
    form.btnOKClick();
    EXPECT_EQ(Questions(), QStringList{"Save Changes | Your data has been modified do you want to save the changes?"});
    EXPECT_EQ(Shell.Messages.first().DefaultResult, 6);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // 120 + 40, so the edit that was never posted by hand has been saved as well.
    EXPECT_EQ(Counts(QStringLiteral("2011")), QStringLiteral("2:160"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Reading FROM CMonRecs WHERE JobNo = 502 AND ProblemID = -103")),
              QStringLiteral("0"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}

TEST_F(BudCountsWindow, AFailedSaveKeepsTheStoredCountsAndTheGrid)
{
    TfrmMeradoBudCounts form;
    form.LoadSeasons();
    EditTarget(form, QStringLiteral("Block A"), 120);
    // The first edit is posted and the second left pending, so the failed save has to preserve
    // both kinds.
    form.tbBudCounts()->Post();
    EditTarget(form, QStringLiteral("Block B"), 41);
    // The trigger stops only job 502, which is Block B, so the update of Block A may already have
    // gone through when the save fails.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER BudFault BEFORE UPDATE ON CMonRecs WHEN NEW.JobNo = 502 BEGIN "
                                        "SELECT RAISE(ABORT, 'injected'); END"));
    Shell.MessageAnswers = {6};
    Shell.TrapAnswers = {5};
    form.btnOKClick();
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    // Neither 120 nor 41 is stored: the save is undone as a whole, not only for the block that
    // failed.
    EXPECT_EQ(Counts(QStringLiteral("2011")), QStringLiteral("2:140"));
    // The grid keeps both edits, so the user can try again without typing them anew.
    EXPECT_EQ(Grid(form), (QStringList{"Block A|2011|120|90", "Block B|2011|41|0"}));
    // With the cause gone, the second OK saves once.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER BudFault"));
    // The question comes a second time, because after the failed save the data still counts as
    // modified.
    Shell.MessageAnswers = {6};
    form.btnOKClick();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // 120 + 41, from the edits that survived the failure.
    EXPECT_EQ(Counts(QStringLiteral("2011")), QStringLiteral("2:161"));
}

TEST_F(BudCountsWindow, NewVintagesAndCopiedTargetsThroughTheDialogs)
{
    // The dialogs as the user answers them: one step each, then back to the window.
    std::function<void(QDialog *)> answer;
    QStringList shown;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        shown << Dialog->windowTitle();
        SaveShot(Dialog, Dialog->objectName() + QStringLiteral(".png"));
        answer(Dialog);
        return Dialog->result();
    });
    TfrmMeradoBudCounts form;
    form.LoadSeasons();
    form.UpdateNavigationButtons();

    // Copy ticked with nothing to copy from: the Problem note; the dialog stays open. Then without copying.
    answer = [&](QDialog *Dialog) {
        auto *add = qobject_cast<TfrmMeradoAddBudCount *>(Dialog);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->edVintage->text(), QStringLiteral("2012"));
        EXPECT_EQ(add->edVintage2->text(), QStringLiteral("0"));
        EXPECT_FALSE(add->UpDown1->isEnabled());
        add->cbCopy->click();
        EXPECT_TRUE(add->UpDown1->isEnabled());
        // Emptying the field makes a ticked copy without a source vintage, which the dialog has to
        // refuse.
        add->edVintage2->clear();
        add->BitBtn1->click();
        EXPECT_EQ(add->result(), 0);
        // The second click takes the tick away again, so the next OK needs no source.
        add->cbCopy->click();
        add->BitBtn1->click();
    };
    form.btAddVintage->click();
    EXPECT_EQ(shown, QStringList{"Add new Bud Count records"});
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Caption + " | " + Shell.Messages.first().Text,
              QStringLiteral("Problem | Please select a vintage to copy from"));
    // Two new targets, one for each block with a crop in 2012, both starting at 0.
    EXPECT_EQ(Counts(QStringLiteral("2012")), QStringLiteral("2:0"));
    EXPECT_EQ(form.cbSeason->count(), 2);
    EXPECT_EQ(form.cbSeason->currentText(), QStringLiteral("2012"));
    EXPECT_EQ(Grid(form), (QStringList{"Block A|2012|0|0", "Block B|2012|0|0"}));
    EXPECT_TRUE(form.btCopy->isEnabled());
    EXPECT_TRUE(form.sbFirst->isEnabled() && form.sbPrior->isEnabled());
    // The window has moved to the new vintage, which is the last one, so only the backward buttons
    // are enabled.
    EXPECT_FALSE(form.sbNext->isEnabled() || form.sbLast->isEnabled());

    // Copy the targets of 2011 into 2012: the zero targets take them.
    Exec(QStringLiteral("UPDATE CMonRecs SET Reading = 7 WHERE [Year] = '2012' AND PdkID = 4 AND ProblemID = -102"));
    answer = [&](QDialog *Dialog) {
        auto *copy = qobject_cast<TfrmMeradoCopyBudCount *>(Dialog);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->edVintage->text(), QStringLiteral("2012"));
        // Lower and upper limit are equal because 2011 is the only vintage before 2012.
        EXPECT_EQ(copy->UpDown1->minimum(), 2011);
        EXPECT_EQ(copy->UpDown1->maximum(), 2011);
        copy->UpDown1->setValue(2011);
        // Set directly, because a spin box already held at 2011 by its limits reports no change
        // that the field could follow.
        copy->edVintage2->setText(QStringLiteral("2011"));
        copy->BitBtn1->click();
    };
    form.btCopy->click();
    // Block A's 0 is replaced by 100, while Block B keeps the 7 stored just before: a target that
    // has been set is not overwritten. The actual counts are not copied.
    EXPECT_EQ(Grid(form), (QStringList{"Block A|2012|100|0", "Block B|2012|7|0"}));

    // The next new vintage copies 2012's targets.
    answer = [&](QDialog *Dialog) {
        auto *add = qobject_cast<TfrmMeradoAddBudCount *>(Dialog);
        ASSERT_NE(add, nullptr);
        // The clock still says 2012, so the proposed vintage follows the newest one on file.
        EXPECT_EQ(add->edVintage->text(), QStringLiteral("2013"));
        add->cbCopy->click();
        // Going to 2011 first makes sure that the step to 2012 is a real change, since setting a
        // spin box to the value it already has sends no signal.
        add->UpDown1->setValue(2011);
        add->UpDown1->setValue(2012);
        EXPECT_EQ(add->edVintage2->text(), QStringLiteral("2012"));
        add->BitBtn1->click();
    };
    form.btAddVintage->click();
    // 100 + 7, the targets of 2012 as they stood after the copy.
    EXPECT_EQ(Counts(QStringLiteral("2013")), QStringLiteral("2:107"));

    // Navigation: first and last.
    form.sbFirst->click();
    EXPECT_EQ(form.cbSeason->currentText(), QStringLiteral("2011"));
    EXPECT_EQ(Grid(form), (QStringList{"Block A|2011|100|90", "Block B|2011|40|0"}));
    form.sbLast->click();
    EXPECT_EQ(form.cbSeason->currentText(), QStringLiteral("2013"));
    EXPECT_EQ(Grid(form), (QStringList{"Block A|2013|100|0", "Block B|2013|7|0"}));
    // An edit, then Previous: No goes on without saving.
    EditTarget(form, QStringLiteral("Block A"), 55);
    Shell.Messages.clear();
    // No has the opposite effect here from the Cancel question: the window goes on to the other
    // vintage and drops the edit.
    Shell.MessageAnswers = {7};
    form.sbPrior->click();
    EXPECT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(form.cbSeason->currentText(), QStringLiteral("2012"));
    // Still 100 + 7; had the 55 been saved on the way out, the sum would be 62.
    EXPECT_EQ(Counts(QStringLiteral("2013")), QStringLiteral("2:107"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}
