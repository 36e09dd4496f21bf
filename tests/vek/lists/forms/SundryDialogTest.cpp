// The sundry item dialog: the unit default by measurement system, the checks, the rename saved first, and the
// unit change back-calculated as a purchase unit.
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/lists/forms/fmSundries.h"

#include <QPushButton>

using namespace fmSundries;

namespace {

// Adds a sundry item with one purchase, and a consumable of another type whose name can clash with
// it. The tests register their steps with Answer first; these run when AddSundry or EditSundry
// opens the dialog.
class SundryDialog : public ConsumableDialogsFixture {
protected:
    void SetUp() override
    {
        ConsumableDialogsFixture::SetUp();
        // Twine is held in unit 2 with a purchase of 10, the quantity that a unit change has to
        // convert. Roundup has type 2, not the sundries' type 4, so it shows that names are
        // compared across types.
        for (const char *sql : {
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType) VALUES (3001, 'Roundup', 2, 'H')",
                 "INSERT INTO Consumables (ConID, Consumable, Type, SundUnitId, Cost) VALUES (3003, 'Twine', 4, 2, 5)",
                 "INSERT INTO Inventory (ConID, Quantity, InventoryID, Purchase, Cost) VALUES (3003, 10, 71, True, 50)",
             })
            Exec(QLatin1String(sql));
    }
};

TEST_F(SundryDialog, ANewItemWithoutAUnitGetsKilogramOrPound)
{
    struct TCase {
        bool metric;
        const char *name;
        // The steps never choose a unit, so the second part is purely the default: 2 with metric
        // units, 19 without.
        const char *stored; // Type|SundUnitId|CurrentlyInUse|Cost
    };
    const TCase cases[] = {{true, "Baling Twine", "4|2|-1|12.5"}, {false, "Net Wrap", "4|19|-1|12.5"}};
    for (const TCase &c : cases) {
        // The measurement system is held in two places. Both are set alike, and before the dialog
        // opens, so that it cannot see a mixed state.
        Options.Metric = c.metric;
        Units::UseMetricUnits = c.metric;
        Answer<TfrmSundries>([&](TfrmSundries *form) {
            Type(form->edName(), QLatin1String(c.name));
            Type(form->edCost(), QStringLiteral("12.5"));
            form->btOK()->click();
        });
        auto query = Consumables();
        ASSERT_TRUE(AddSundry(query.get())) << c.name << Notes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Type & '|' & SundUnitId & '|' & CurrentlyInUse & '|' & Cost FROM "
                                        "Consumables WHERE Consumable = '%1'")
                             .arg(QLatin1String(c.name))),
                  QLatin1String(c.stored));
    }
    // One caption for each opened dialog, gathered over both passes.
    EXPECT_EQ(Captions, QStringList({QStringLiteral("Add a Sundry Item"), QStringLiteral("Add a Sundry Item")}));
}

TEST_F(SundryDialog, RenamesAreCheckedAndARenameIsSavedBeforeTheUnitQuestion)
{
    struct TCase {
        const char *name;
        QList<int> answers;
        const char *note; // empty: none
        bool stayedOpen;
        const char *stored; // Consumable|SundUnitId|Inventory quantity
        bool renamed;
    };
    // The cases share row 3003 and build on each other, so their order matters: the third starts
    // from "Binder Twine" still in unit 2. Its conversion divides by 1000, turning 10 into 0.01.
    const TCase cases[] = {
        // Another consumable's name, of any type: refused and the old name back.
        {"ROUNDUP", {}, "Edited Sundry Item already exists\n\nPlease try again.", true, "Twine|2|10", false},
        // A new name and a new unit that the user declines to back-calculate: the name stays saved, the unit not.
        {"Binder Twine", {VekMessage::mrNo}, "", true, "Binder Twine|2|10", true},
        // Both accepted: the purchases are converted to the new unit.
        {"Twine Roll", {VekMessage::mrYes}, "", false, "Twine Roll|3|0.01", true},
    };
    for (const TCase &c : cases) {
        // Without this, Messages[0] could still be a message from the case before.
        Shell.Messages.clear();
        bool stayedOpen = false, renamed = false;
        QString unitShown;
        Answer<TfrmSundries>([&](TfrmSundries *form) {
            Type(form->edName(), QLatin1String(c.name));
            // Chooses the unit by its stored id, not by the text shown.
            form->cbUnits()->SetValue(QStringLiteral("3"));
            Shell.MessageAnswers = c.answers;
            form->btOK()->click();
            // Read inside the steps, while the dialog is still open; the locals captured by
            // reference outlive the EditSundry call that runs them.
            stayedOpen = form->result() != 1 && form->isVisible();
            renamed = form->NameChanged();
            unitShown = form->cbUnits()->currentText();
        });
        auto query = Consumables(QStringLiteral(" WHERE ConID = 3003"));
        // False does not mean that nothing was stored: after a declined conversion the new name is
        // already saved. NameChanged tells the two outcomes apart.
        EXPECT_EQ(EditSundry(query.get()), !c.stayedOpen) << c.name;
        EXPECT_EQ(stayedOpen, c.stayedOpen) << c.name;
        EXPECT_EQ(renamed, c.renamed) << c.name;
        if (*c.note) {
            ASSERT_FALSE(Shell.Messages.isEmpty()) << c.name;
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Sundry Item"));
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.note));
        }
        // Only the declined conversion gets here. The combo had been set to unit 3 and must show
        // the stored unit 2 again.
        if (c.stayedOpen && !*c.note) {
            EXPECT_EQ(unitShown, QStringLiteral("Kilograms")) << c.name;
        }
        // Reads the item and its purchase together, so a unit changed without its quantity, or the
        // reverse, would fail.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Consumable & '|' & SundUnitId FROM Consumables WHERE ConID = 3003")) +
                      QLatin1Char('|') +
                      Scalar(QStringLiteral("SELECT Quantity FROM Inventory WHERE InventoryID = 71")),
                  QLatin1String(c.stored))
            << c.name;
    }
}

TEST_F(SundryDialog, ATypedNameIsMaskedAsItIsTypedAndTheCursorStaysPut)
{
    QString shown;
    int cursor = -1;
    Answer<TfrmSundries>([&](TfrmSundries *form) {
        // The letter after the bracket has to be capitalised as well, giving "(Blue)".
        Type(form->edName(), QStringLiteral("net wrap (blue)"));
        // A word typed in the middle is capitalised too, the cursor left where the typing was.
        form->edName()->setCursorPosition(4);
        // Real key presses, because the cursor has to move with the typing. It starts at 4, just
        // before "Wrap", and four characters bring it to 8; a mask that rewrote the text and sent
        // the cursor to the end would fail.
        QTest::keyClicks(form->edName(), QStringLiteral("hay "));
        shown = form->edName()->text();
        cursor = form->edName()->cursorPosition();
        form->btOK()->click();
    });
    auto query = Consumables();
    // Neither a cost nor a unit was entered, and the item is still accepted.
    ASSERT_TRUE(AddSundry(query.get())) << Notes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown, QStringLiteral("Net Hay Wrap (Blue)"));
    EXPECT_EQ(cursor, 8);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables WHERE Consumable = 'Net Hay Wrap (Blue)'")),
              QStringLiteral("1"));
}

} // namespace
