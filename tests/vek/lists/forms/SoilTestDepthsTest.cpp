// Soil test depths: every change needs the write right; a depth in use is never deleted; an empty text is a depth
// like any other and Cancel adds nothing.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/lists/forms/SoilTestDepths.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace SoilTestDepths;
using ListsTestSupport::RowsOf;

namespace {

class SoilTestDepthsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Exec("INSERT INTO Formulae (PrimaryId, JobId) VALUES (700, 0)");
        Exec("INSERT INTO SoilTestDepths (TestDepthID, TestDepth, ClientID) VALUES (1, '0-10 cm', 1)");
        Exec("INSERT INTO SoilTestDepths (TestDepthID, TestDepth, ClientID) VALUES (2, '10-30 cm', 1)");
        Exec("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TestDepthID) VALUES (1, 1, 10, '2024', 2)");
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Global::ClearParamList();
        UserCaps::ResetUserFlags();
        TVekDataFixture::TearDown();
    }
    // The input box answered with Text (OK), or cancelled when Text is null.
    void Answer(const QString &Text)
    {
        KeyForms::SetModalRunner([Text](QDialog *Dialog) {
            auto *form = static_cast<TInputForm *>(Dialog);
            if (Text.isNull())
                return int(QDialog::Rejected);
            form->edInput()->setText(Text);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(SoilTestDepthsTest, AddEditAndDeleteWithTheirRules)
{
    UserCaps::SetUserIsAdmin(true);
    TSoilTestDepthsForm form;
    ASSERT_EQ(form.Grid()->count(), 2);
    EXPECT_EQ(form.Grid()->item(0)->text(), "0-10 cm");

    Answer(QString()); // Cancel appends nothing
    EXPECT_FALSE(form.AddDepth());
    Answer("");        // OK on an empty text stores an empty depth
    EXPECT_TRUE(form.AddDepth());
    EXPECT_EQ(RowsOf("SELECT TestDepthID, TestDepth FROM SoilTestDepths"),
              (QStringList{"1|0-10 cm", "2|10-30 cm", "700|"}));

    // The new depth is selected; its empty name sorts first.
    ASSERT_EQ(form.Grid()->currentRow(), 0);
    Answer("30-60 cm");
    EXPECT_TRUE(form.EditDepth());
    // The input box's default picture capitalises each word.
    EXPECT_EQ(RowsOf("SELECT TestDepth FROM SoilTestDepths WHERE TestDepthID = 700"), QStringList{"30-60 Cm"});

    // Depth 2 is used by a soil record: refused with the warning; once the record goes, the depth can go.
    form.Grid()->setCurrentItem(form.Grid()->findItems("10-30 cm", Qt::MatchExactly)[0]);
    EXPECT_FALSE(form.DeleteDepth());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text,
              "This test depth has already been used in a soil test record. Deletion not permitted.");
    Exec("DELETE FROM SoilRecs");
    EXPECT_TRUE(form.DeleteDepth());
    EXPECT_EQ(RowsOf("SELECT TestDepthID FROM SoilTestDepths"), (QStringList{"1", "700"}));
}

TEST_F(SoilTestDepthsTest, WithoutTheWriteRightNothingChanges)
{
    Global::SetParamList({"/reporter"});
    UserCaps::ResetUserFlags();
    UserCaps::RebuildPermissions(0, 0);
    ASSERT_FALSE(CanWriteDepths());
    TSoilTestDepthsForm form;
    EXPECT_FALSE(form.AddButton()->isEnabled());
    EXPECT_FALSE(form.EditButton()->isEnabled());
    EXPECT_FALSE(form.DeleteButton()->isEnabled());
    Answer("x");
    EXPECT_FALSE(form.AddDepth());
    form.Grid()->setCurrentRow(0);
    EXPECT_FALSE(form.EditDepth());
    EXPECT_FALSE(form.DeleteDepth());
    EXPECT_EQ(RowsOf("SELECT TestDepthID, TestDepth FROM SoilTestDepths"), (QStringList{"1|0-10 cm", "2|10-30 cm"}));
}

} // namespace
