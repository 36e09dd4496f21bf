// Bee hive configurations (names unique without regard to case, the counted delete question) and the seed details
// of a sowing line (code patterns, contract numbers, harvest date and days, the area limit, the OK checks, Cancel
// of a new line).
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/lists/forms/BeeHiveConfig.h"
#include "vek/lists/forms/CropSeedInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using ListsTestSupport::RowsOf;
using namespace CropSeedInfo;

namespace {

// A note is the text shown to the user, so an empty string means the value was accepted. Both
// functions run here without a form or a database, which is why this test needs no fixture.
TEST(SeedDetailsRules, CodePatternsAndContractNumbers)
{
    // The field name selects the pattern. In the expected formats A stands for a letter and 9 for
    // a digit, so "A112" fails AA99 at its second character and "AB1" fails because it ends before
    // the fourth.
    struct TCase {
        const char *field, *text;
        const char *note; // empty: passes
    } cases[] = {
        {"VarietyCode", "AB12", ""},
        {"VarietyCode", "ab12XYZ", ""}, // only the pattern's positions are checked
        {"VarietyCode", "AB1", "Invalid Variety Code format.\n\nFormat should be 'AA99'"},
        {"VarietyCode", "A112", "Invalid Variety Code format.\n\nFormat should be 'AA99'"},
        {"VarietyCode", "", ""}, // OK insists on it instead
        {"RawSeedLotNo", "AB12CDE34F", ""},
        {"RawSeedLotNo", "AB12CDE3XF", "Invalid Raw Seed Lot Number format...\n\nFormat should be 'AA99AAA99A'"},
        {"Cycle", "123", ""},
        {"Cycle", "12a", "Invalid Cycle format...\n\nFormat should be '999'"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(CodeNote(c.field, c.text), QString::fromUtf8(c.note)) << c.field << " " << c.text;

    // The same note serves two faults: "C12A3" has a letter among the four digits, and "C123" is
    // one digit short.
    const QString format = "Invalid Contract Number format...\n\nFormat should be 'A9999' or 'A9999A'";
    struct TContract {
        const char *text;
        QString note;
        // True only for a wrong first letter. Bad digits and a blank number give a note too but
        // leave this false.
        bool refocus;
    } contracts[] = {
        {"C1234", "", false},
        {"c12345", "", false}, // a fifth digit behind: only the pattern's positions are checked
        {"B1234X", "", false},
        {"D1234", "First letter of Contact Number must be a \"B\" or \"C\"", true},
        {"C12A3", format, false},
        {"C123", format, false},
        {"", "Contract Number cannot be left blank.", false},
    };
    for (const TContract &c : contracts) {
        // Starts at the opposite of the expected value, so ContractNote has to write it on each
        // path. For "C1234" it goes in true and must come back false; for "D1234" it goes in false
        // and must come back true.
        bool refocus = !c.refocus;
        EXPECT_EQ(ContractNote(c.text, refocus), c.note) << c.text;
        EXPECT_EQ(refocus, c.refocus) << c.text;
    }
}

TEST(SeedDetailsRules, AreaLimitAndTheOKChecks)
{
    // The limit itself is already too large: 10 of 10 is refused, 9.5 of 10 passes.
    EXPECT_TRUE(AreaTooLarge(10, 10));
    EXPECT_TRUE(AreaTooLarge(12, 10));
    EXPECT_FALSE(AreaTooLarge(9.5, 10));
    EXPECT_FALSE(AreaTooLarge(500, 0)); // no limit

    // A complete set of values that the checks below spoil one at a time. CriticalComments is
    // blank from the start, so the empty note also proves that this field is optional.
    QMap<QString, QString> full{{"LineNo", "1"},       {"Area", "4"},          {"VarietyCode", "AB12"},
                                {"WorkOrderNo", "W7"}, {"ContactNo", "C1234"}, {"RawSeedLotNo", "AB12CDE34F"},
                                {"Target", "20"},      {"Cycle", "123"},       {"CriticalComments", ""}};
    EXPECT_EQ(OKNote(full), "");
    for (const char *field :
         {"LineNo", "Area", "VarietyCode", "WorkOrderNo", "ContactNo", "RawSeedLotNo", "Target", "Cycle"}) {
        // A fresh copy for each field keeps the others filled, so a failure points at exactly the
        // field named in the output.
        QMap<QString, QString> values = full;
        // A single space has to count as blank; a plain test for an empty string would let it
        // through.
        values[field] = " ";
        EXPECT_EQ(OKNote(values), "All fields have to be filled in except critical comments.") << field;
    }
    // The text is not blank, so it gets past the fill check and reaches the area check. There
    // 0.0000005 has to count as zero, so the comparison works with a tolerance and not with exact
    // equality.
    full["Area"] = "0.0000005";
    EXPECT_EQ(OKNote(full), "Area cannot be 0.");
}

// Holds the hive configurations and the seed lines that refer to them. SeedDetailsTest builds on
// the same rows, so a change to them shows up in the counts of both groups of tests.
class SeedCropTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the inserts below need its database.
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ListsTestSupport::RegisterClientTables();
        UserCaps::SetUserIsAdmin(true);
        // Source of new ids: the first added configuration gets 900 and the next one 901, which
        // the tests below rely on.
        Exec("INSERT INTO Formulae (PrimaryId, JobId) VALUES (900, 0)");
        // One current and one non-current configuration: the hive form lists both, while the seed
        // details offer only the current one.
        Exec("INSERT INTO BeeHiveConfig (HiveConfigID, HiveConfig, IsCurrent, ClientID) VALUES (1, 'Double Brood', "
             "True, 1)");
        Exec("INSERT INTO BeeHiveConfig (HiveConfigID, HiveConfig, IsCurrent, ClientID) VALUES (2, 'Single', False, "
             "1)");
        // Jobs 1 to 3 refer to configuration 1. The marker %1 appears twice, so the loop number
        // becomes both JobNo and LineNo.
        for (int i = 1; i <= 3; ++i)
            Exec(QStringLiteral("INSERT INTO SeedRecs (ClientID, JobNo, LineNo, HiveConfigID, PdkID, CropId, "
                                "VarietyId) VALUES (1, %1, %1, 1, 10, 3, 4)")
                     .arg(i));
        // The one reference to configuration 2; it must survive the deletion of configuration 1.
        Exec("INSERT INTO SeedRecs (ClientID, JobNo, LineNo, HiveConfigID) VALUES (1, 9, 1, 2)");
    }
    void TearDown() override
    {
        // The runner, the user flags and the wizard data are shared beyond a single test, so they
        // are put back here, or the next test would start with this one's answers, rights and
        // dates. The base teardown runs last, mirroring SetUp.
        KeyForms::SetModalRunner(nullptr);
        UserCaps::ResetUserFlags();
        WizardData().Reset();
        TVekDataFixture::TearDown();
    }
    // The item-name box answered with Name and the check box, or cancelled when Name is null.
    void AnswerName(const QString &Name, bool Checked)
    {
        // Only registers the answer; it runs later, when the form opens its box. Name and Checked
        // are therefore captured by value. The cast relies on the next dialog being a TInputForm.
        KeyForms::SetModalRunner([Name, Checked](QDialog *Dialog) {
            auto *form = static_cast<TInputForm *>(Dialog);
            // This holds for edits as well: configuration 2 is stored as not current, and its box
            // still opens ticked.
            EXPECT_TRUE(form->cbx()->isChecked()); // the box starts ticked
            // Null is not the same as empty: QString() cancels, while "" would be an OK with an
            // empty name.
            if (Name.isNull())
                return int(QDialog::Rejected);
            form->edInput()->setText(Name);
            form->cbx()->setChecked(Checked);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(SeedCropTest, HiveNamesAreUniqueWithoutRegardToCase)
{
    BeeHiveConfig::TBeeHiveConfigForm form;
    ASSERT_EQ(form.Grid()->rowCount(), 2);
    const QString rows = "SELECT HiveConfigID, HiveConfig, IsCurrent, ClientID FROM BeeHiveConfig";
    const QStringList before{"1|Double Brood|True|1", "2|Single|False|1"};

    // A cancelled box must add no message, which is why exactly one message is expected after the
    // duplicate that follows.
    AnswerName(QString(), true);
    EXPECT_FALSE(form.AddConfig());
    AnswerName("DOUBLE BROOD", true);
    EXPECT_FALSE(form.AddConfig());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, "Bee Hive Configuration \"DOUBLE BROOD\" already exists\n\nPlease specify "
                                      "another Bee Hive Configuration before proceeding.");
    EXPECT_EQ(RowsOf(rows), before);

    // The new row takes id 900 from Formulae and is stored with ClientID 0, unlike the seeded
    // rows, which carry 1.
    AnswerName("Triple", false);
    EXPECT_TRUE(form.AddConfig());
    EXPECT_EQ(RowsOf(rows), (QStringList{"1|Double Brood|True|1", "2|Single|False|1", "900|Triple|False|0"}));

    // Edits: unchanged or a change of case alone stores nothing, not even the check box.
    ASSERT_TRUE(form.SelectID(2));
    AnswerName("SINGLE", true);
    EXPECT_FALSE(form.EditConfig());
    AnswerName("Single", true);
    EXPECT_FALSE(form.EditConfig());
    // This name belongs to row 900, so it brings the second message. The two edits before it were
    // turned down silently, which the count of 2 confirms.
    AnswerName("Triple", true);
    EXPECT_FALSE(form.EditConfig());
    EXPECT_EQ(Shell.Messages.size(), 2);
    // A really new name stores the check box along with it: row 2 goes from False to True.
    AnswerName("Single Deep", true);
    EXPECT_TRUE(form.EditConfig());
    EXPECT_EQ(RowsOf(rows), (QStringList{"1|Double Brood|True|1", "2|Single Deep|True|1", "900|Triple|False|0"}));
}

// Argument markers typed into a name are text: no "%n" takes another value of the statement.
TEST_F(SeedCropTest, HiveNamesHoldingArgumentMarkersAreStoredAsTyped)
{
    BeeHiveConfig::TBeeHiveConfigForm form;
    // The lower bound leaves out the seeded rows 1 and 2.
    const QString rows = "SELECT HiveConfigID, HiveConfig, IsCurrent FROM BeeHiveConfig WHERE HiveConfigID >= 900";
    // If the values were put into the statement one after another, the %2 inside this name would
    // be replaced by the next value.
    AnswerName("Langstroth 10%2 frames", true); // the box capitalises each word
    EXPECT_TRUE(form.AddConfig());
    AnswerName("Nuc %3", false);
    EXPECT_TRUE(form.AddConfig());
    EXPECT_EQ(RowsOf(rows), (QStringList{"900|Langstroth 10%2 Frames|True", "901|Nuc %3|False"}));
    // The duplicate check compares the name as typed too.
    AnswerName("nuc %3", true);
    EXPECT_FALSE(form.AddConfig());
    ASSERT_TRUE(form.SelectID(901));
    // Covers the markers %1 to %9 at once, so the result does not depend on how many values the
    // update takes or in which order.
    AnswerName("%1 %2 %3 %4 %5 %6 %7 %8 %9", true);
    EXPECT_TRUE(form.EditConfig());
    EXPECT_EQ(RowsOf(rows), (QStringList{"900|Langstroth 10%2 Frames|True", "901|%1 %2 %3 %4 %5 %6 %7 %8 %9|True"}));
}

TEST_F(SeedCropTest, DeletingAHiveConfigurationEmptiesItsReferences)
{
    BeeHiveConfig::TBeeHiveConfigForm form;
    ASSERT_TRUE(form.SelectID(1));
    const QString refs = "SELECT JobNo, HiveConfigID FROM SeedRecs";
    const QStringList before{"1|1", "2|1", "3|1", "9|2"};

    // No: everything stays.
    Shell.MessageAnswers = {VekMessage::mrNo};
    // After No, both tables are compared with their starting state: the references must not be
    // emptied before the question is answered.
    EXPECT_FALSE(form.DeleteConfig());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, "Confirmation");
    // The 3 counts the seed lines of jobs 1 to 3; job 9 uses the other configuration and is not
    // included.
    EXPECT_TRUE(Shell.Messages[0].Text.contains("is \n\n1\n\n3 associated records will also be updated to reflect "
                                                "this change.\n\nDo you wish to proceed?"))
        << Shell.Messages[0].Text.toStdString();
    EXPECT_EQ(RowsOf(refs), before);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BeeHiveConfig"), "2");

    // Yes: the configuration goes and the three references are emptied.
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(form.DeleteConfig());
    // The seed lines themselves stay and only their HiveConfigID becomes null. Job 9 keeps its 2.
    EXPECT_EQ(RowsOf(refs), (QStringList{"1|<null>", "2|<null>", "3|<null>", "9|2"}));
    EXPECT_EQ(RowsOf("SELECT HiveConfigID FROM BeeHiveConfig"), QStringList{"2"});
}

class SeedDetailsTest : public SeedCropTest {
protected:
    void SetUp() override
    {
        // The seeded crop data comes first; the rows below add what only the dialog needs.
        SeedCropTest::SetUp();
        Exec("INSERT INTO PaymentTypes (PaymentTypeID, PaymentType, IsCurrent) VALUES (5, 'Per Tonne', True)");
        Exec("INSERT INTO PaymentTypes (PaymentTypeID, PaymentType, IsCurrent) VALUES (6, 'Old', False)");
        // The job date from which the days to harvest are counted.
        WizardData().TheDate = SysUtils::EncodeDate(2026, 3, 1);
        // Goes into another database, named by the second argument. The OK test finds this name
        // and customer number again in the stored line.
        Exec("INSERT INTO ClientBudget (ID, ChildName, CustomerNum) VALUES (1, 'Smith Farms', 'K77')", "VEKCBLocal");
    }
    // Puts the unsaved line into the work table under JobNo 0. It has to be there before the
    // dialog is opened for it. The Target of 15 reappears in the row that OK stores.
    void NewWorkRow(int LineNo, double Area = 0)
    {
        Exec(QStringLiteral("INSERT INTO SeedRecsWork (JobNo, LineNo, Area, Target) VALUES (0, %1, %2, 15)")
                 .arg(LineNo)
                 .arg(Area),
             "VekWorkLocal");
    }
    // The dialog driven by Drive; the modal result is the dialog's.
    void Drive(const std::function<void(TfmCropSeedInfo *)> &Steps)
    {
        // Steps is copied into the runner because it is called only after Drive has returned, once
        // the dialog is shown.
        KeyForms::SetModalRunner([Steps](QDialog *Dialog) {
            auto *form = static_cast<TfmCropSeedInfo *>(Dialog);
            // Clears the result so that afterwards it reflects only what the steps did. Steps that
            // never get a successful OK leave it at 0, and the runner then returns 2, which the
            // dialog's caller treats as not confirmed.
            form->setResult(0);
            Steps(form);
            return form->result() == 1 ? 1 : 2;
        });
    }
    // Fills only the text fields with codes and numbers. Area is left to the caller, so that OK
    // can be tried with a zero and a blank area.
    static void Fill(TfmCropSeedInfo *Form)
    {
        for (const auto &[field, text] :
             std::initializer_list<std::pair<const char *, const char *>>{{"VarietyCode", "AB12"},
                                                                          {"RawSeedLotNo", "AB12CDE34F"},
                                                                          {"ContactNo", "C1234"},
                                                                          {"WorkOrderNo", "W7"},
                                                                          {"Cycle", "123"}})
            Form->Edit(field)->setText(field == std::string("ContactNo") ? "C1234" : text);
    }
};

TEST_F(SeedDetailsTest, ANewLineWithItsAreaLimitAndCancel)
{
    NewWorkRow(2);
    double area = 10;
    QStringList notes;
    Drive([&notes, this](TfmCropSeedInfo *form) {
        EXPECT_FALSE(form->Edit("Area")->isHidden());
        // A second line cannot set the target.
        EXPECT_FALSE(form->Edit("Target")->isEnabled());
        form->Edit("Area")->setText("10");
        // Setting the text from code does not move the focus, so the exit handler is called by
        // hand. The value 10 equals the limit and brings the message; with 9.5 in place no second
        // one follows.
        form->FieldExit("Area");
        form->Edit("Area")->setText("9.5");
        form->FieldExit("NoHives");
        // Collected while the dialog is still open, so messages raised after the steps are not
        // counted.
        for (const auto &m : Shell.Messages)
            notes << m.Text;
        // VEK_SCREENSHOT_DIR keeps the pages for a look by eye.
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            for (int page = 0; page < 2; ++page) {
                form->Pages()->setCurrentIndex(page);
                form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") +
                                  QStringLiteral("/SeedDetails%1.png").arg(page));
            }
    });
    // The steps never press OK, so the runner reports 2 and the function returns false.
    EXPECT_FALSE(ShowSeedDetailsForNewLine(10, 3, area));
    EXPECT_EQ(notes, QStringList{"Area size cannot be greater or equal to 10"});
    // Cancel drops the new line.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SeedRecsWork", "VekWorkLocal"), "0");
}

TEST_F(SeedDetailsTest, OKStoresTheRowOnlyWhenComplete)
{
    NewWorkRow(1);
    double area = 0;
    Drive([](TfmCropSeedInfo *form) {
        EXPECT_TRUE(form->Edit("Target")->isEnabled());
        // Payment types: only current ones are offered.
        EXPECT_EQ(form->Combo("PaymentTypeID")->count(), 2);
        // Position 0 is taken by another entry, so the only current type sits at 1; 'Old' is left
        // out.
        EXPECT_EQ(form->Combo("PaymentTypeID")->itemText(1), "Per Tonne");
        Fill(form);
        form->Edit("Area")->setText("0");
        // A refused OK must leave the form usable, because the same form is corrected and
        // confirmed further down.
        form->btOKClick(); // area 0
        form->Edit("Area")->setText("");
        form->btOKClick(); // missing area
        form->Edit("Area")->setText("7.25");
        form->Combo("PaymentTypeID")->setCurrentIndex(1);
        form->Combo("DeliveryLocation")->setCurrentIndex(2);
        form->Check("Isolation")->setChecked(true);
        // Days from the job date give the harvest date, and a harvest date gives the days.
        form->Edit("DaysToHarvest")->setText("30");
        // 1 March plus 30 days is 31 March.
        form->FieldExit("DaysToHarvest");
        EXPECT_EQ(form->Edit("AnticHarvestDate")->text(), SysUtils::DateToStr(SysUtils::EncodeDate(2026, 3, 31)));
        form->Edit("AnticHarvestDate")->setText(SysUtils::DateToStr(SysUtils::EncodeDate(2026, 4, 10)));
        // The days follow although the exit reported is that of ConfirmationDate. From 1 March to
        // 10 April is 30 days to the end of March plus 10, so 40.
        form->FieldExit("ConfirmationDate");
        EXPECT_EQ(form->Edit("DaysToHarvest")->text(), "40");
        form->btOKClick();
    });
    EXPECT_TRUE(ShowSeedDetailsForNewLine(10, 3, area));
    // The confirmed area comes back to the caller through the argument.
    EXPECT_EQ(area, 7.25);
    QStringList notes;
    for (const auto &m : Shell.Messages)
        notes << m.Text;
    // Exactly two notes, in the order of the two refused attempts; the third OK adds none.
    EXPECT_EQ(notes, (QStringList{"Area cannot be 0.", "All fields have to be filled in except critical comments."}));
    // PaymentTypeID holds the type's id 5, not its list position 1. DaysToHarvest is 40, so the
    // second calculation replaced the 30 typed first.
    EXPECT_EQ(RowsOf("SELECT LineNo, Area, VarietyCode, ContactNo, Cycle, PaymentTypeID, DeliveryLocation, Isolation, "
                     "DaysToHarvest, Target, ChildName, CustomerNum FROM SeedRecsWork",
                     "VekWorkLocal"),
              QStringList{"1|7.25|AB12|C1234|123|5|2|True|40|15|Smith Farms|K77"});
}

TEST_F(SeedDetailsTest, TheSowingPanelStartsANewLineWithItsDefaults)
{
    // No selected areas: the paddock is unknown (-1); the line follows the stored lines of the sowings of that
    // paddock, season, crop and variety.
    WizardData().Year = "2026";
    Exec("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropId, VarietyId) "
         "VALUES (1, 20, -1, '2026', 'A', 3, 4)");
    Exec("INSERT INTO SeedRecs (ClientID, JobNo, LineNo, PdkID, CropId, VarietyId) VALUES (1, 20, 4, -1, 3, 4)");
    Drive([](TfmCropSeedInfo *form) {
        // Area is hidden on this path, whereas a line opened through ShowSeedDetailsForNewLine
        // shows it.
        EXPECT_TRUE(form->Edit("Area")->isHidden());
        EXPECT_FALSE(form->Edit("Target")->isEnabled()); // line 5
        EXPECT_TRUE(form->Check("ContractRequired")->isChecked());
        // The hive list offers current configurations for a new job.
        EXPECT_EQ(form->Combo("HiveConfigID")->count(), 2);
    });
    // The arguments are the crop and the variety of the rows above. Nothing is returned, so the
    // work table has to show the outcome.
    ShowSeedDetails(3, 4);
    // Not confirmed: the new row is not stored.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SeedRecsWork", "VekWorkLocal"), "0");
}

} // namespace
