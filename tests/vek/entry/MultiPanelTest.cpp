// The entry page base on the chemical lines' work table: value rules by field type (a null reads as 0, the last
// failed check gives the message), the job's entry-row count through new, cancelled, edited, deleted and cleared
// rows, the leaving rule for a half-typed row, Ctrl+Enter when the row cannot be posted, and the note for a second
// row of an item.
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/db/Version.h"
#include "vek/entry/panels/MultiPanel.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/records/PadWizGlobals.h"

#include <QTest>

namespace {

class TTestPanel : public TMultiPanelForm {
public:
    TTestPanel() : TMultiPanelForm(3, QStringLiteral("ChemRecsWork")) {}
    using TMultiPanelForm::PanelExit;

protected:
    void SaveRecords() override {}
};

class MultiPanelTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        WizardData().Reset();
        LSJobServices::LSWizardData().EntryRowCount = 0;
        Panel = std::make_unique<TTestPanel>();
    }
    void TearDown() override
    {
        Panel.reset();
        WizardData().Reset();
        TVekDataFixture::TearDown();
    }
    TovQuery &Rows() { return *Panel->NewRecs; }
    void AddLine(int ConID)
    {
        Rows().Append();
        Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConID);
        Rows().Post();
    }
    std::unique_ptr<TTestPanel> Panel;
};

TEST_F(MultiPanelTest, RulesByFieldTypeWithNullAsZeroAndTheLastFailedMessage)
{
    Rows().Append();
    const struct {
        const char *Field;
        QVariant Value;
        int Flags;
        bool Pass;
        const char *Message;
    } cases[] = {
        {"Rate", QVariant(), crNonZero, false, "%s must be non Zero"},
        {"Rate", QVariant(), crAboveZero, false, "%s must be more than zero"},
        {"Rate", QVariant(), crZeroOrAbove, true, ""},
        {"Rate", -1.0, crNonZero | crZeroOrAbove | crAboveZero, false, "%s must be more than zero"},
        {"Rate", -1.0, crNonZero | crZeroOrAbove, false, "%s must be Zero and above"},
        {"Rate", 0.4, crAboveZero, true, ""},
        {"ConID", 0, crAboveZero, false, "%s must be more than zero"},
        {"ConID", 1, crAboveZero | crNonZero, true, ""},
        {"ConID", -1, crZeroOrAbove, false, "%s must be Zero and above"},
        {"Target", QStringLiteral(""), crNonZero | crAboveZero, true, ""},
    };
    for (const auto &c : cases) {
        TField *field = Rows().FieldByName(QLatin1String(c.Field));
        field->SetValue(c.Value);
        QString message;
        EXPECT_EQ(TMultiPanelForm::CheckColumnRule({field, c.Flags}, message), c.Pass) << c.Field << " " << c.Flags;
        EXPECT_EQ(message, QLatin1String(c.Message)) << c.Field << " " << c.Flags;
    }
    // Only a field's own rules colour its cells.
    Panel->AddColumnRule(Rows().FieldByName(QStringLiteral("Cost")), crAboveZero);
    EXPECT_TRUE(Panel->CellFailsRules(Rows().FieldByName(QStringLiteral("Cost"))));
    EXPECT_FALSE(Panel->CellFailsRules(Rows().FieldByName(QStringLiteral("Rate"))));
    Rows().FieldByName(QStringLiteral("Cost"))->SetAsFloat(2);
    EXPECT_FALSE(Panel->CellFailsRules(Rows().FieldByName(QStringLiteral("Cost"))));
    Rows().Cancel();
}

TEST_F(MultiPanelTest, EntryRowCountFollowsNewCancelledDeletedAndClearedRows)
{
    int &count = WizardData().EntryRowCount;
    Rows().Append();
    EXPECT_EQ(count, 1);
    Rows().Cancel(); // a new row dropped
    EXPECT_EQ(count, 0);
    AddLine(301);
    AddLine(302);
    EXPECT_EQ(count, 2);
    Rows().Edit();
    Rows().FieldByName(QStringLiteral("Rate"))->SetAsFloat(3);
    Rows().Cancel(); // a stored row's edit dropped
    EXPECT_EQ(count, 2);
    Rows().Delete();
    EXPECT_EQ(count, 1);
    AddLine(303);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 2); // the livestock job's count moves alike
    Panel->ClearAllRows();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 0);
    // Not in the crop-only edition.
    Version::Flags().UseCropOnly = true;
    AddLine(304);
    Version::Flags().UseCropOnly = false;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 0);
    Panel->ClearAllRows();
    EXPECT_TRUE(Rows().IsEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "0");
    // Without a wizard window Finish is not the page's to decide.
    EXPECT_TRUE(Panel->UpdateFinishState());
}

TEST_F(MultiPanelTest, LeavingPostsATypedRowAndDropsAnEmptyOne)
{
    int &count = WizardData().EntryRowCount;
    Rows().Append();
    Rows().FieldByName(QStringLiteral("Rate"))->SetAsFloat(2); // the first column (ConID) left empty
    Panel->PanelExit();
    EXPECT_EQ(Rows().State(), dsBrowse);
    EXPECT_TRUE(Rows().IsEmpty());
    EXPECT_EQ(count, 0);
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(301);
    Panel->PanelExit();
    EXPECT_EQ(Rows().State(), dsBrowse);
    EXPECT_EQ(Rows().RecordCount(), 1);
    EXPECT_EQ(count, 1);
}

TEST_F(MultiPanelTest, CtrlEnterAppendsAfterAPostAndNotAfterAFailedOne)
{
    AddLine(301);
    Rows().Edit();
    Rows().FieldByName(QStringLiteral("Rate"))->SetAsFloat(1);
    QTest::keyClick(Panel->Selections, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Rows().State(), dsInsert);
    EXPECT_EQ(WizardData().EntryRowCount, 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Rate FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "1");
    // A row that cannot be posted stays being typed; no row is added.
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(302);
    Rows().BeforePost = [](TDataSet *) { throw EDatabaseError(QStringLiteral("refused")); };
    QTest::keyClick(Panel->Selections, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Rows().State(), dsInsert);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "1");
    EXPECT_EQ(WizardData().EntryRowCount, 2);
    Rows().BeforePost = nullptr;
    Rows().Cancel();
}

TEST_F(MultiPanelTest, ASecondRowOfAnItemGetsTheNoteAndStaysUnlessTheEditorIsLoadingOtherErrorsAreReportedOnce)
{
    AddLine(301);
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(301);
    EXPECT_THROW(Rows().Post(), EAbort);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Caption, QStringLiteral("Data Entry Item"));
    EXPECT_EQ(Shell.Messages.at(0).Text,
              QStringLiteral("You have already entered this item. Please select another before continuing."));
    EXPECT_EQ(Rows().State(), dsInsert);
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // Another item posts.
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(302);
    Rows().Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "2");
    // While the job editor loads, the error reaches the loader, which drops the row itself.
    WizardData().EditMode = true;
    WizardData().EditPanelsReady = false;
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(301);
    try {
        Rows().Post();
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(Errors::IsDuplicateKeyError(e)) << e.Message().toStdString();
    }
    Rows().Cancel();
    EXPECT_EQ(Shell.Messages.size(), 1);
    // Any other refusal is reported once, under the page's routine, and the row stays being typed.
    WizardData().EditPanelsReady = true;
    Rows().FieldByName(QStringLiteral("Rate"))->SetRequired(true);
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(303);
    EXPECT_THROW(Rows().Post(), EAbort);
    EXPECT_EQ(Shell.TrapTexts(), QStringList{"New Records Post: Field 'Rate' must have a value"});
    EXPECT_EQ(Rows().State(), dsInsert);
    Rows().Cancel();
}

} // namespace
