// The targets picker of a chemical line: the choices by chemical type and crop (the master crop in a
// viticulture-only dataset), rows of the line's key only, the summary, the duplicate and missing-target notes,
// and Cancel putting the rows back as they were.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/entry/panels/PickTargets.h"
#include "vek/records/PadWizGlobals.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// Key is the chemical line being edited. Wheat matches the crop ID 5 that SetUp gives to Aphids in
// PestList.
constexpr int Key = 701, Wheat = 5;

// The picker edits ChemRecsTgtWork directly while it is open. The tests look at the choices it
// offers, at the rows left in that table and at the summary text it returns for the chemical line.
class PickTargetsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The item type decides which chemicals a target is offered for: type 2 appears for
        // herbicides, and types 0 and 1 for insecticides. PestList then ties Aphids to crop 5 and
        // Vine moth to -999, the master crop, while Mites has no crop at all.
        ExecValues(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES "
                                  "(1, 41, 'Ryegrass', 2), (1, 42, 'Wild oats', 2), (1, 51, 'Aphids', 1), "
                                  "(1, 52, 'Mites', 0), (1, 53, 'Vine moth', 1)"));
        ExecValues(QStringLiteral("INSERT INTO PestList (PestID, CropID, ClientID) VALUES (51, 5, 1), (53, -999, 1)"));
        // Another line's target stays out of this line's rows.
        ExecValues(QStringLiteral("INSERT INTO ChemRecsTgtWork (ClientID, ChemRecsKey, TargetID) VALUES (1, 701, 42), "
                                  "(1, 702, 41)"),
                   QStringLiteral("VekWorkLocal"));
    }
    void TearDown() override
    {
        // The flag is global and one test switches it on, so it is cleared here even when that
        // test stops early.
        PadWizGlobals::ViticultureOnlyDataset = false;
        TVekDataFixture::TearDown();
    }
    static QStringList Choices(const TPickTargetsForm &Form)
    {
        QStringList texts;
        for (const auto &item : Form.TheGrid()->PickList(QStringLiteral("TargetID")))
            texts << item.Text;
        return texts;
    }
    static QStringList Rows()
    {
        return QueryRows(
            QStringLiteral("SELECT ChemRecsKey, TargetID FROM ChemRecsTgtWork ORDER BY ChemRecsKey, TargetID"), true);
    }
    // Shows the picker and runs Step inside it; the picker's answer and summary.
    static bool Show(const std::function<void(TPickTargetsForm &)> &Step, QString &Summary)
    {
        // The picker call blocks in its own event loop, so the step is queued beforehand and runs
        // once that loop starts. It is captured by value because it runs later, from inside that
        // loop.
        QTimer::singleShot(0, [Step] {
            auto *form = qobject_cast<TPickTargetsForm *>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            Step(*form);
        });
        return PickTargets::ShowPickTargets(Key, QStringLiteral("H"), -1, Summary);
    }
};

// A crop of -1 leaves the list unfiltered, so "I" offers all three pests, while Wheat narrows "F"
// to Aphids. Herbicide targets ignore the crop: neither weed is in PestList and both are still
// listed.
TEST_F(PickTargetsTest, ChoicesByTypeAndCrop)
{
    const struct {
        const char *Type;
        int Crop;
        bool VitOnly;
        QStringList Choices;
    } cases[] = {
        {"H", Wheat, false, {"Ryegrass", "Wild oats"}},
        {"I", -1, false, {"Aphids", "Mites", "Vine moth"}},
        {"F", Wheat, false, {"Aphids"}},
        {"T", Wheat, true, {"Vine moth"}}, // a viticulture-only dataset lists the master crop's pests
    };
    for (const auto &c : cases) {
        PadWizGlobals::ViticultureOnlyDataset = c.VitOnly;
        TPickTargetsForm form(Key, QLatin1String(c.Type), c.Crop);
        form.FillTargets();
        EXPECT_EQ(Choices(form), c.Choices) << c.Type;
    }
    PadWizGlobals::ViticultureOnlyDataset = false;
    TPickTargetsForm adjuvant(Key, QStringLiteral("A"), -1);
    try {
        adjuvant.FillTargets();
        // Reached only if FillTargets() returns normally. Without it, a missing exception would go
        // unnoticed.
        ADD_FAILURE() << "an adjuvant has no targets";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Targets are only applicable to Fungicides, Insecticides, Herbicides, Attractants and "
                                 "Organics"));
    }
}

// The summary depends on the number of rows: two give a count, one gives the target's name and
// none gives "(space)". Each opening starts from the rows the one before it left.
TEST_F(PickTargetsTest, OkKeepsTheRowsAndSummarisesThem)
{
    QString summary;
    EXPECT_TRUE(Show(
        [](TPickTargetsForm &Form) {
            TovTable *t = Form.tbPickRecs();
            EXPECT_EQ(t->RecordCount(), 1); // this line's row only
            // Only the target is filled in here. The row still ends up as "701|41", so the picker
            // supplies the line's key itself.
            t->Append();
            t->FieldByName(QStringLiteral("TargetID"))->SetAsInteger(41);
            t->Post();
            Form.OK()->click();
        },
        summary));
    EXPECT_EQ(summary, QStringLiteral("(2 Selected)"));
    EXPECT_EQ(Rows(), (QStringList{"701|41", "701|42", "702|41"}));
    // One row: its name; none: "(space)".
    ExecValues(QStringLiteral("DELETE FROM ChemRecsTgtWork WHERE TargetID = 41 AND ChemRecsKey = 701"),
               QStringLiteral("VekWorkLocal"));
    EXPECT_TRUE(Show([](TPickTargetsForm &Form) { Form.OK()->click(); }, summary));
    EXPECT_EQ(summary, QStringLiteral("Wild oats"));
    EXPECT_TRUE(Show(
        [](TPickTargetsForm &Form) {
            Form.tbPickRecs()->Delete();
            Form.OK()->click();
        },
        summary));
    EXPECT_EQ(summary, QStringLiteral("(space)"));
}

TEST_F(PickTargetsTest, CancelPutsTheRowsBackAndNotesStopBadRows)
{
    QString summary;
    EXPECT_FALSE(Show(
        [this](TPickTargetsForm &Form) {
            TovTable *t = Form.tbPickRecs();
            // A row without a target is refused with a note.
            t->Append();
            // The refused row stays in insert state, so the target set next goes into this same
            // row and no second Append() is needed.
            EXPECT_THROW(t->Post(), EAbort);
            ASSERT_FALSE(Shell.Messages.isEmpty());
            EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Please specify the Target Name before proceeding."));
            // The same target twice: the note, and the row stays being typed.
            t->FieldByName(QStringLiteral("TargetID"))->SetAsInteger(42);
            // What matters is the state after the refusal and not how it is signalled, so an
            // exception is accepted but not required.
            try {
                t->Post();
            } catch (const std::exception &) {
            }
            EXPECT_EQ(t->State(), dsInsert);
            EXPECT_EQ(Shell.Messages.last().Text,
                      QStringLiteral("Target \"Target Name\" already exists\n\nPlease specify another Target before "
                                     "proceeding."));
            t->FieldByName(QStringLiteral("TargetID"))->SetAsInteger(41);
            t->Post();
            Form.btCancel()->click();
        },
        summary));
    EXPECT_EQ(Rows(), (QStringList{"701|42", "702|41"}));
    // Cancel returns false but still fills in the summary, here from the single restored row.
    EXPECT_EQ(summary, QStringLiteral("Wild oats"));
}

} // namespace
