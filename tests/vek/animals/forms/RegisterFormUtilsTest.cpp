// The register's form checks through the scripted message box (caption, heading, kind, focus) and its fillers.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "platform/db/DBTables.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/ListControls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include "lib/ovglob/MultiOutline.h"
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace RegisterFormUtils;

namespace {

// Checks the register's form helpers on real Qt widgets against the test database. Validation
// helpers are judged by their result, the focus they leave and the messages the shell recorded;
// fillers by the text and ID of each combo row. The version flags are global and one test changes
// them, so SetUp copies them and TearDown puts them back before the settings store and database
// go.
class RegisterForms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        FFlags = Version::Flags();
    }
    void TearDown() override
    {
        Version::Flags() = FFlags;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Joins each row's text with the ID stored in its item object, as in "Angus=1", so a right
    // name with a wrong ID fails too.
    static QStringList Items(QComboBox *Combo)
    {
        QStringList items;
        for (int i = 0; i < Combo->count(); ++i)
            items << QStringLiteral("%1=%2").arg(Combo->itemText(i)).arg(Global::SlotID(Global::ItemObject(Combo, i)));
        return items;
    }
    Version::TVersionFlags FFlags;
};

TEST_F(RegisterForms, ChecksWarnUnderTheCaptionAndMoveTheFocus)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *combo = new QComboBox(&form);
    auto *edit = new QLineEdit(&form);
    auto *other = new QLineEdit(&form);
    for (QWidget *w : std::initializer_list<QWidget *>{combo, edit, other})
        layout->addWidget(w);
    form.show();
    // A widget has focus only within the active window, so without this the hasFocus checks could
    // not hold.
    QApplication::setActiveWindow(&form);
    // Focus starts on a field that no check concerns, so a later focus on the combo or edit must
    // come from the helper.
    other->setFocus();

    EXPECT_TRUE(WarnIfComboEmpty(combo, QStringLiteral("Animal"), QStringLiteral("Choose a breed.")));
    EXPECT_TRUE(combo->hasFocus());
    combo->addItem(QStringLiteral("Angus"));
    combo->setCurrentIndex(0);
    EXPECT_FALSE(WarnIfComboEmpty(combo, QStringLiteral("Animal"), QStringLiteral("Choose a breed.")));
    EXPECT_TRUE(WarnIfEditEmpty(edit, QStringLiteral("Trait"), QStringLiteral("Enter a name.")));
    EXPECT_TRUE(edit->hasFocus());

    Exec("INSERT INTO SA_TraitList (TraitID, TraitLongName) VALUES (1, 'Temper')");
    TTable table;
    table.SetDatabaseName(QStringLiteral("VekLocal"));
    table.SetTableName(QStringLiteral("SA_TraitList"));
    other->setFocus();
    edit->setText(QStringLiteral("TEMPER"));
    // The results run opposite ways: the WarnIf helpers answer true when they warned, while this
    // one answers false for a name already taken. "TEMPER" collides with the stored "Temper", so
    // case is ignored.
    EXPECT_FALSE(CheckEditUnique(&table, QStringLiteral("TraitLongName"), edit, QStringLiteral("Trait"),
                                 QStringLiteral("That name is in use.")));
    EXPECT_TRUE(edit->hasFocus());
    // Holds both kinds of quote, so the lookup must cope with either inside the value.
    edit->setText(QStringLiteral("O'Neil \"Jo\""));
    EXPECT_TRUE(CheckEditUnique(&table, QStringLiteral("TraitLongName"), edit, QStringLiteral("Trait"),
                                QStringLiteral("That name is in use.")));
    // Neither a found nor a missing name may leave the table's controls disabled.
    EXPECT_FALSE(table.ControlsDisabled());

    ShowFeatureNotImplemented();
    QStringList shown;
    for (const VekMessage::TMessageRequest &m : Shell.Messages)
        shown << QStringLiteral("%1|%2|%3|%4").arg(m.Caption, m.Heading, m.Text).arg(m.MsgKind);
    // Four messages in call order: three failed checks and the feature note. The filled combo and
    // the unique name add none.
    EXPECT_EQ(shown, (QStringList{"Animal|Warning|Choose a breed.|0", "Trait|Warning|Enter a name.|0",
                                  "Trait|Warning|That name is in use.|0",
                                  QStringLiteral("Sorry...|Feature Not Implemented|This feature is not part of "
                                                 "%1\n\nThank you|5")
                                      .arg(QCoreApplication::applicationName())}));
}

TEST_F(RegisterForms, FillersListTheirRowsWithTheirIDs)
{
    for (
        const char *row : {
            "INSERT INTO LS_MobsList (ClientID, MobID, MobCode, Nickname, Sex, [Current]) VALUES (1, 5, 'B2', 'Bulls', "
            "'M', -1)",
            "INSERT INTO LS_MobsList (ClientID, MobID, MobCode, Nickname, Sex, [Current]) VALUES (1, 6, 'A1', NULL, "
            "'F', -1)",
            "INSERT INTO LS_MobsList (ClientID, MobID, MobCode, Sex, [Current]) VALUES (1, 7, 'C3', 'F', 0)",
            "INSERT INTO LS_MobsList (ClientID, MobID, Sex, [Current]) VALUES (1, 8, 'F', -1)",
            "INSERT INTO QV_Breeds (BreedID, Breed) VALUES (2, 'Hereford')",
            "INSERT INTO QV_Breeds (BreedID, Breed) VALUES (1, 'Angus')",
            "INSERT INTO SA_WeightList (WeightID, WeightName, IsCurrent, IsBreedPlan, IsLambPlan) VALUES (41, 'Birth', "
            "-1, 0, 0)",
            "INSERT INTO SA_WeightList (WeightID, WeightName, IsCurrent, IsBreedPlan, IsLambPlan) VALUES (42, '200 "
            "Day', -1, -1, 0)",
            "INSERT INTO SA_WeightList (WeightID, WeightName, IsCurrent, IsBreedPlan, IsLambPlan) VALUES (43, 'Old', "
            "0, 0, 0)",
        })
        Exec(QString::fromLatin1(row));
    QComboBox combo;
    FillMobCombo(&combo, QString());
    // Mob 7 is left out because it is not current, and mob 8 because it has no code. The others
    // come in code order, not ID order, and a NULL nickname leaves "A1 : " with nothing after the
    // colon.
    EXPECT_EQ(Items(&combo), (QStringList{"A1 : =6", "B2 : Bulls=5"}));
    FillMobCombo(&combo, QStringLiteral("M"));
    // Only mob 5 is left for sex M, and the earlier rows are gone, so a filler replaces the
    // combo's content.
    EXPECT_EQ(Items(&combo), QStringList{"B2 : Bulls=5"});
    FillBreedCombo(&combo, 0);
    EXPECT_EQ(Items(&combo), (QStringList{"Angus=1", "Hereford=2"}));
    FillWeightCombo(&combo, true, true, true);
    EXPECT_EQ(Items(&combo), QStringList{"Birth=41"}); // the BreedPlan option is off
    // The flag and the stored option are both set before the next fill, which then lists the
    // BreedPlan weight 42 that was held back above.
    Version::Flags().UseSA = true;
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SA_BreedPlan"), true);
    FillWeightCombo(&combo, true, false, true);
    EXPECT_EQ(Items(&combo), (QStringList{"200 Day=42", "Birth=41"}));
    // The last argument decides about weights of neither plan: with false, "Birth" drops out and
    // "200 Day" stays. "Old" never appears because it is not current.
    FillWeightCombo(&combo, true, false, false);
    EXPECT_EQ(Items(&combo), QStringList{"200 Day=42"});
}

} // namespace

TEST_F(RegisterForms, TheFormulaLineShowsItsSelectedElement)
{
    Exec("INSERT INTO SA_WeightList (WeightID, WeightName) VALUES (41, 'Birth')");
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("old"));
    // The first element holds the weight's ID, 41, and is shown by its name. "Birth " covers
    // positions 0 to 6 and "x 2" 6 to 9, so index 1, counted from zero, selects "x 2".
    ShowFormulaInRichEdit(&edit, {{9, 0, "41", 0, 6}, {0, 0, "x 2", 6, 9}}, 1);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Birth x 2"));
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("x 2"));

    TMultiOutline outline;
    outline.Add(0, QStringLiteral("stale"));
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT WeightName FROM SA_WeightList"), {});
    FillOutlineFromDataSet(&outline, q.get(), QStringLiteral("WeightName"));
    // The count of one shows that the stale entry was cleared before filling. Outline items are
    // numbered from 1, so the only row is Items(1).
    ASSERT_EQ(outline.ItemCount(), 1);
    EXPECT_EQ(outline.Items(1)->Text, QStringLiteral("Birth"));
}
