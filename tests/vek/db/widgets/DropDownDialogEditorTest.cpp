// The batch column of the entry grids: the drop-down dialog editor's button and the column's caption follow what
// is tracked.
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DropDownDialogEditor.h"

#include <QAction>
#include <QLineEdit>

using namespace PadGlobals;

namespace {

// Takes ConfigureBatchLocationColumn through the four combinations of tracked batch and tracked
// location, with a field from an open query and an editor that stands alone. The caption is read
// back from the field, and the button is checked both as a visible action and as the editor's
// button style. Field and editor are reused from row to row, so a setting left over from the row
// before would show.
class DropDownDialogEditor : public TVekDataFixture {};

TEST_F(DropDownDialogEditor, BatchColumnFollowsWhatIsTracked)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT BatchNo FROM ChemRecsBatch"), dbUtil::ooReRaise);
    TField *field = q->Field(0);
    TDropDownDialogEditor editor;
    QLineEdit plain;
    QAction *button = editor.findChild<QAction *>(QStringLiteral("EditButton"));
    ASSERT_TRUE(button);
    // Batch alone and nothing tracked share a caption; the button is what tells them apart.
    const struct {
        bool batch, location;
        const char *label;
        bool button;
    } cases[] = {{true, true, "Batch # and~Location", true},
                 {true, false, "Batch~Number", true},
                 {false, true, "Location", true},
                 {false, false, "Batch~Number", false}};
    for (const auto &c : cases) {
        ConfigureBatchLocationColumn(&editor, field, c.batch, c.location);
        EXPECT_EQ(field->DisplayLabel(), QLatin1String(c.label));
        EXPECT_EQ(button->isVisible(), c.button);
        EXPECT_EQ(editor.ButtonStyle(), c.button ? TDropDownDialogEditor::bsEllipsis : TDropDownDialogEditor::bsNone);
    }
    // Another editor, or none, only gets the caption.
    EXPECT_NO_THROW(ConfigureBatchLocationColumn(&plain, field, false, true));
    EXPECT_NO_THROW(ConfigureBatchLocationColumn(nullptr, nullptr, true, true));
    // Still the caption from the call with the plain line edit, as the call after it had no field
    // to change.
    EXPECT_EQ(field->DisplayLabel(), QStringLiteral("Location"));
}

} // namespace
