// The mixes dialog driven as the user drives it on a database made from schema/: saving under a new name and over
// an existing one (any case; No keeps the old mix), renaming onto another mix, deleting from a member row, the
// crop-monitoring lists by kind, and the errors of an empty name, no selection and no lines.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/records/PadOperations.h"
#include "vek/base/Registry.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class MixesForm : public TVekDataFixture {
protected:
    // Owned here and published through the global Direct for the code under test. It is released
    // before the base fixture's TearDown, so it does not outlive the data it works on.
    std::unique_ptr<TDirect> FDirect;
    TMixInfo FLine;

    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        FDirect = std::make_unique<TDirect>();
        Direct = FDirect.get();
        // Item 9 is Delta, which belongs to none of the prepared mixes. A "9|2.5" in a result can
        // therefore only come from a save made by the test.
        FLine.ItemID = 9;
        FLine.Rate = 2.5;
        for (const char *row : {"1, 'Alpha'", "2, 'Beta'", "3, 'Gamma'", "9, 'Delta'"})
            Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type) VALUES (%1, 2)")
                     .arg(QLatin1String(row)));
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (4, 'Aphids')"));
        for (const char *row : {"'Spring', 1", "'Spring', 2", "'Autumn', 3"})
            Exec(QStringLiteral("INSERT INTO ChemMixes (ClientID, MixName, ConID) VALUES (1, %1)")
                     .arg(QLatin1String(row)));
    }
    // The modal runner and the text hook are shared by the whole program, and the tests' functions
    // capture local variables by reference. They are removed here so that no later test calls into
    // variables that no longer exist.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<Mixes::TAskTextHook>() = nullptr;
        FDirect.reset();
        TVekDataFixture::TearDown();
    }
    // The outline's texts, children indented.
    static QStringList Outline(TMixesForm &Form)
    {
        // Outline items are counted from 1, and mixes are at level 1 with their members at level
        // 2, so a mix is printed without indent and a member with two spaces.
        QStringList texts;
        for (int i = 1; i <= Form.moMixes->ItemCount(); ++i)
            texts << QString(2 * (Form.moMixes->Items(i)->Level() - 1), u' ') + Form.moMixes->Items(i)->Text;
        return texts;
    }
    static void Select(TMixesForm &Form, const QString &Text)
    {
        // Takes the first node whose text matches exactly, case included. A missing node is
        // reported as a failure and the selection stays as it was.
        for (int i = 1; i <= Form.moMixes->ItemCount(); ++i)
            if (Form.moMixes->Items(i)->Text == Text) {
                Form.moMixes->SetSelectedItem(i);
                return;
            }
        ADD_FAILURE() << "no node " << Text.toStdString();
    }
    // Ordering by MixID shows the sequence in which rows were stored, so a replaced mix is seen to
    // move to the end. A rate that was not set reads as "-".
    QStringList Mixes()
    {
        return QueryRows(QStringLiteral("SELECT MixName, ConID, Rate FROM ChemMixes ORDER BY MixID"));
    }
};

TEST_F(MixesForm, SaveAsksBeforeReplacingAMixOfTheSameName)
{
    // First "spring" with No: the dialog stays and nothing changes; then a new name; then "SPRING" with Yes.
    Shell.MessageAnswers = {7, 6};
    int run = 0;
    // The runner stands where the dialog's event loop would be: it receives the dialog, works its
    // controls directly and returns the result. It serves both saves, and run tells them apart.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMixesForm *>(Dialog);
        ++run;
        EXPECT_EQ(form->btOK()->text(), QStringLiteral("Save"));
        form->MixName->clear();
        form->btOK()->click();
        EXPECT_EQ(Shell.TrapTexts().join(u';').contains(QStringLiteral("Please enter a Mix name first...")), true);
        if (run == 1) {
            // Selecting a mix copies its name to the edit field, which is how a user picks one to
            // overwrite.
            Select(*form, QStringLiteral("Spring"));
            EXPECT_EQ(form->MixName->text(), QStringLiteral("Spring"));
            form->MixName->setText(QStringLiteral("spring"));
            form->btOK()->click();
            // After No the dialog has no result yet, so it is still open and another name can be
            // tried in the same run.
            EXPECT_EQ(form->result(), 0);
            form->MixName->setText(QStringLiteral("Summer"));
        } else {
            form->MixName->setText(QStringLiteral("SPRING"));
        }
        form->btOK()->click();
        return form->result();
    });
    EXPECT_TRUE(Mixes::SaveItemsAsMix({&FLine}, 3));
    EXPECT_EQ(Mixes(), QStringList({"Spring|1|-", "Spring|2|-", "Autumn|3|-", "Summer|9|2.5"}));
    EXPECT_TRUE(Mixes::SaveItemsAsMix({&FLine}, 3));
    // Both old rows of Spring are gone and the new one bears the name as typed, in capitals. The
    // old mix is replaced as a whole, not merged with the new line.
    EXPECT_EQ(Mixes(), QStringList({"Autumn|3|-", "Summer|9|2.5", "SPRING|9|2.5"}));
    // One question for "spring" and one for "SPRING"; Summer was free and raised none.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Replace existing Mix of the same name?"));
    EXPECT_EQ(Direct->FindDataset(QStringLiteral("ChemMixes"))->Active(), false);
    try {
        Mixes::SaveItemsAsMix({}, 3);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("You have no selected items to save as a Mix!"));
    }
}

TEST_F(MixesForm, BrowseRenamesOntoAnotherMixAndDeletesFromAMemberRow)
{
    // The ampersand tests the prompt: a single "&" in a label marks a shortcut key, so the name
    // has to appear there as "R&&D" while the stored name keeps one.
    Exec(QStringLiteral("UPDATE ChemMixes SET MixName = 'R&D' WHERE ConID = 3"));
    QStringList prompts;
    Registry::Entry<Mixes::TAskTextHook>() = [&](const QString &Caption, const QString &Prompt, QString &Value) {
        prompts << Caption + QLatin1Char('|') + Prompt;
        Value = QStringLiteral("Spring");
        return true;
    };
    // Both answers are used by the two delete clicks. Renaming onto an existing mix asks nothing,
    // as the count of two messages at the end confirms.
    Shell.MessageAnswers = {7, 6};
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMixesForm *>(Dialog);
        // The runner does not depend on the form being on screen, so isVisibleTo is used: it tells
        // whether the field would show once the form does.
        EXPECT_FALSE(form->MixName->isVisibleTo(form));
        EXPECT_EQ(form->btOK()->text(), QStringLiteral("Close"));
        Select(*form, QStringLiteral("R&D"));
        form->btRename->click();
        EXPECT_EQ(Outline(*form).first(), QStringLiteral("Spring"));
        SaveShot(form, QStringLiteral("Mixes.png"));
        // One mix heading and three members: the two of Spring and the one of the renamed mix now
        // stand under a single name.
        EXPECT_EQ(form->moMixes->ItemCount(), 1 + 3) << Outline(*form).join(u',').toStdString();
        // A member row stands for its mix: No keeps it, Yes deletes all of it.
        form->moMixes->SetSelectedItem(2);
        form->btDelete->click();
        EXPECT_EQ(Mixes().size(), 3);
        form->btDelete->click();
        EXPECT_EQ(form->moMixes->ItemCount(), 0);
        form->btRename->click(); // nothing left to select
        form->btOK()->click();
        return form->result();
    });
    Mixes::ShowMixesBrowser(3);
    EXPECT_EQ(Shell.TrapTexts().join(u';').contains(QStringLiteral("Please select a Mix first...")), true);
    EXPECT_EQ(prompts, QStringList("Rename Mix|Enter a new name for the Mix \"R&&D\":"));
    EXPECT_EQ(Mixes(), QStringList());
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Delete the Mix \"Spring\"?"));
}

TEST_F(MixesForm, CropMonitoringMixesAreListedForTheirOwnKind)
{
    // Crop-monitoring mixes refer to another list of items, so this line uses item 4 from
    // CMonItemsMaster and not one of the consumables.
    TMixInfo item;
    item.ItemID = 4;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMixesForm *>(Dialog);
        form->MixName->setText(QStringLiteral("Weekly"));
        form->btOK()->click();
        return form->result();
    });
    EXPECT_TRUE(Mixes::SaveItemsAsMix({&item}, 17));
    // The mix was saved for activity 17, and its neighbours 6 and 18 must not list it. The runner
    // just counts the nodes and closes the browser with a result of 2.
    for (int activity : {6, 17, 18}) {
        int count = -1;
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            count = qobject_cast<TMixesForm *>(Dialog)->moMixes->ItemCount();
            return 2;
        });
        Mixes::ShowMixesBrowser(activity);
        EXPECT_EQ(count > 0, activity == 17) << activity;
    }
}

// A name whose cut at the column's 50 characters falls on a character outside the basic plane: the character is
// kept or dropped whole, so the same name typed again is found and the replace question asked.
TEST_F(MixesForm, ANameCutAtACharacterOutsideTheBasicPlaneIsFoundAgain)
{
    // Each of the two characters takes two UTF-16 units and they share the first. After a stem of
    // 49, a cut at 50 units would leave that shared half alone: an invalid name, and the same one
    // for both characters.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString grin = QString::fromUcs4(U"\U0001F601");
    const QString stem = QString(49, u'm');
    QString typed;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMixesForm *>(Dialog);
        form->MixName->setText(typed);
        form->btOK()->click();
        return form->result();
    });
    // The first and third names are longer than the column and are new, so nothing is asked. The
    // second and fourth are what should have been stored from them, so they have to be found and
    // the question asked.
    const struct {
        QString Typed;
        bool Asked;
    } saves[] = {{stem + face + QStringLiteral("xyz"), false},
                 {stem + face, true},
                 {stem + grin + QStringLiteral("!"), false},
                 {stem + grin, true}};
    for (const auto &save : saves) {
        typed = save.Typed;
        Shell.Messages.clear();
        Shell.MessageAnswers = {6};
        EXPECT_TRUE(Mixes::SaveItemsAsMix({&FLine}, 3));
        EXPECT_EQ(Shell.Messages.size(), save.Asked ? 1 : 0) << typed.toStdString();
    }
    // Four saves leave two mixes, because the second and fourth replaced the ones before them.
    // Both names still end in their own whole character.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MixName FROM ChemMixes WHERE ConID = 9 ORDER BY MixID")),
              QStringList({stem + face, stem + grin}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
