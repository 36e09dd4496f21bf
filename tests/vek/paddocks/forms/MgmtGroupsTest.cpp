// Management groups: saving the chosen areas as a group (replacing one of that name), deleting and renaming the
// season's groups, nameless rows removed on opening, and a failed save leaving the old group whole.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/GlobalTools.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/EditOrDelete.h"
#include "vek/paddocks/forms/MgmtGroups.h"
#include "vek/paddocks/forms/PaddocksForms.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/records/AreaInfo.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/Registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

#include <functional>

namespace CF = CroppingFixture;
using ListsTestSupport::RowsOf;

namespace {

const QString GroupsSeason = CF::SeasonNew;

class MgmtGroups : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        CF::Build();
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (7000, 0)"));
        // The fixture's group "Home block" of 2024 gets a second member; the same name exists in 2023.
        Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES "
                            "(1, '2024', 'Home block', 11, '#', 50)"));
        Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES "
                            "(1, '2023', 'Home block', 12, '#', 30)"));
        Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES "
                            "(1, '2024', 'Hill Side', 13, 'A', 15)"));
        // The areas chosen on the area page: a crop of Top and Creek as a paddock only.
        auto crop = std::make_unique<TAreaInfo>();
        crop->PdkID = CF::PdkTop;
        crop->CropCode = QStringLiteral("A");
        crop->AArea = 90;
        crop->CropArea = 40;
        Areas.Add(std::move(crop));
        auto paddock = std::make_unique<TAreaInfo>();
        paddock->PdkID = CF::PdkCreek;
        paddock->CropCode = QStringLiteral("@");
        paddock->AArea = 50;
        paddock->CropArea = 12;
        Areas.Add(std::move(paddock));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        EditOrDelete::FreeEditOrDelete();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Shows the dialog; Act drives the groups form, Rename answers the rename box (its prompt in, the typed
    // text out; false cancels).
    bool Show(const std::function<void(TPdkGroupsForm &)> &Act,
              const std::function<bool(const QString &Prompt, QString &Text)> &Rename = {})
    {
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            if (auto *input = dynamic_cast<TInputForm *>(Dialog)) {
                QString text;
                if (!Rename || !Rename(input->lbPrompt()->Caption(), text))
                    return 2;
                input->edInput()->setText(text);
                return 1;
            }
            auto *form = dynamic_cast<TPdkGroupsForm *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            Act(*form);
            return form->result() == 1 ? 1 : 2;
        });
        return PdkGroups::ShowManagementGroups(&Areas, GroupsSeason);
    }

    static int Select(TPdkGroupsForm &Form, const QString &Text)
    {
        TMultiOutline *groups = Form.Groups();
        for (int i = 1; i <= groups->ItemCount(); ++i) {
            if (groups->Items(i)->Text.contains(Text)) {
                if (groups->Items(i)->Parent())
                    groups->Items(i)->Parent()->Expand();
                groups->SetSelectedItem(i);
                return i;
            }
        }
        ADD_FAILURE() << "no item " << Text.toStdString();
        return 0;
    }

    static QStringList TopLevel(TPdkGroupsForm &Form)
    {
        QStringList names;
        for (int i = 1; i <= Form.Groups()->ItemCount(); ++i)
            if (Form.Groups()->Items(i)->Level() == 1)
                names << Form.Groups()->Items(i)->Text;
        return names;
    }

    QStringList Groups()
    {
        return RowsOf(QStringLiteral("SELECT GroupName, [Year], PdkID, CropCode, Area FROM PdkGroups"));
    }

    TAreaList Areas;
};

} // namespace

TEST_F(MgmtGroups, OpeningShowsTheSeasonsGroupsAndRemovesNamelessRows)
{
    Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], PdkID, CropCode) VALUES (1, '2023', 10, '#')"));
    Exec(QStringLiteral(
        "INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode) VALUES (1, '2024', '', 10, '#')"));
    bool seen = false;
    // The area page reaches the dialog through the paddock services when no other screen is installed.
    Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = nullptr;
    PaddocksForms::Register([](const QString &, std::function<QVariant(const QVariantList &)>) {});
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = dynamic_cast<TPdkGroupsForm *>(Dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 2;
        seen = true;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Management Groups"));
        EXPECT_EQ(form->paTitle()->text(), QStringLiteral("Save Areas As..."));
        EXPECT_EQ(form->SeasonFilter()->text(), QStringLiteral("Existing groups for the 2024 season."));
        EXPECT_EQ(form->InfoLabel()->text(), QStringLiteral("(New Management Group consists of 2 areas)"));
        EXPECT_EQ(TopLevel(*form), (QStringList{"Hill Side", "Home block"}));
        EXPECT_EQ(form->Groups()->Items(form->Groups()->GetTextItem(QStringLiteral("Home block")))->ChildCount(), 2);
        // Save needs a name; Delete and Rename a selected item.
        EXPECT_FALSE(form->OK()->isEnabled());
        EXPECT_TRUE(form->btDelete()->isEnabled());
        form->GroupName()->setText(QStringLiteral("Spring Sowing"));
        EXPECT_TRUE(form->OK()->isEnabled());
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR")) {
            form->Groups()->FullExpand();
            form->show();
            form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MgmtGroups.png"));
        }
        return 2;
    });
    EXPECT_FALSE(PaddockServices::ShowManagementGroups(&Areas, GroupsSeason));
    EXPECT_TRUE(seen);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkGroups WHERE GroupName IS NULL OR GroupName = ''")),
              QStringLiteral("0"));

    // An empty season has nothing to delete or rename.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = dynamic_cast<TPdkGroupsForm *>(Dialog);
        if (!form)
            return 2;
        EXPECT_EQ(form->Groups()->ItemCount(), 0);
        EXPECT_FALSE(form->btDelete()->isEnabled());
        EXPECT_FALSE(form->btRename()->isEnabled());
        return 2;
    });
    EXPECT_FALSE(PdkGroups::ShowManagementGroups(&Areas, QStringLiteral("2030")));
}

TEST_F(MgmtGroups, SaveWritesOneRowPerAreaAndReplacesAGroupOfTheSameName)
{
    const QStringList before = Groups();
    // An empty name is refused with a note; the dialog stays.
    EXPECT_FALSE(Show([](TPdkGroupsForm &Form) { Form.OKClick(); }));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Management Groups"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please enter a Group name before continuing ..."));

    // Same name in another case: the replace question; No keeps the old group and the dialog.
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrNo};
    bool open = false;
    EXPECT_FALSE(Show([&](TPdkGroupsForm &Form) {
        Form.GroupName()->setText(QStringLiteral("HOME BLOCK"));
        Form.OK()->click();
        open = Form.result() != 1;
    }));
    EXPECT_TRUE(open);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nReplace existing group \"HOME BLOCK\"?"));
    EXPECT_EQ(Groups(), before);

    // Yes: exactly the new members under the typed name, each with a new ID; other seasons untouched. An area of
    // a paddock only carries the arable area, a crop the crop's area.
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(Show([](TPdkGroupsForm &Form) {
        Form.GroupName()->setText(QStringLiteral("HOME BLOCK"));
        Form.OK()->click();
    }));
    EXPECT_EQ(RowsOf(QStringLiteral("SELECT GroupName, PdkID, CropCode, Area, MergeJobNo FROM PdkGroups WHERE [Year] = "
                                    "'2024' AND GroupName = 'Home block'")),
              (QStringList{"HOME BLOCK|10|A|40|7000", "HOME BLOCK|11|@|50|7001"}));
    EXPECT_EQ(RowsOf(QStringLiteral("SELECT GroupName, PdkID FROM PdkGroups WHERE [Year] = '2023'")),
              QStringList{"Home block|12"});

    // Names with a quote are bound, not pasted; blanks only are saved as typed; a name of the other season only
    // makes a group of its own.
    for (const QString &name :
         {QStringLiteral("O'Neil's \"top\""), QStringLiteral("O'Brien's"), QStringLiteral("   ")}) {
        Shell.Messages.clear();
        Shell.Traps.clear();
        const bool saved = Show([&](TPdkGroupsForm &Form) {
            Form.GroupName()->setText(name);
            Form.OKClick();
        });
        EXPECT_TRUE(saved) << name.toStdString();
        EXPECT_TRUE(Shell.Messages.isEmpty());
        EXPECT_TRUE(Shell.Traps.isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(RowsOf(QStringLiteral("SELECT '[' & GroupName & ']', PdkID FROM PdkGroups WHERE [Year] = '2024' AND "
                                    "GroupName NOT IN ('Home block', 'Hill Side')")),
              (QStringList{"[   ]|10", "[   ]|11", "[O'Brien's]|10", "[O'Brien's]|11", "[O'Neil's \"top\"]|10",
                           "[O'Neil's \"top\"]|11"}));
}

TEST_F(MgmtGroups, AFailedSaveLeavesTheOldGroup)
{
    const QStringList before = Groups();
    // Triggers are outside the program's dialect: a connection of its own puts one into the client file.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(ClientFile().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER InjectedFault BEFORE INSERT ON PdkGroups WHEN NEW.PdkID = 11 BEGIN "
                           "SELECT RAISE(ABORT, 'injected fault'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Shell.MessageAnswers = {VekMessage::mrYes};
    bool open = false;
    EXPECT_FALSE(Show([&](TPdkGroupsForm &Form) {
        Form.GroupName()->setText(QStringLiteral("Home block"));
        Form.OK()->click();
        open = Form.result() != 1;
    }));
    EXPECT_TRUE(open);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Save Group"));
    EXPECT_EQ(Groups(), before);
}

TEST_F(MgmtGroups, DeleteRemovesTheSelectedGroupOfTheSeason)
{
    // A selected member stands for its group; No leaves it.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    const bool changed = Show([&](TPdkGroupsForm &Form) {
        Select(Form, QStringLiteral("Creek"));
        Form.btDelete()->click();
        EXPECT_EQ(TopLevel(Form), (QStringList{"Hill Side", "Home block"}));
        Select(Form, QStringLiteral("Creek"));
        Form.btDelete()->click();
        EXPECT_EQ(TopLevel(Form), QStringList{"Hill Side"});
        EXPECT_TRUE(Form.btDelete()->isEnabled());
    });
    // Closed with Close, yet the groups changed.
    EXPECT_TRUE(changed);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nDelete group 'Home block' for 2024 season ?"));
    EXPECT_EQ(Groups(), (QStringList{"Hill Side|2024|13|A|15", "Home block|2023|12|#|30"}));
}

TEST_F(MgmtGroups, RenameShortensThePromptAndJoinsGroupsOfTheNewName)
{
    // Edit logging on: each renamed row is logged with its new key.
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    for (const char *key : {"'PdkGroups', 'GroupName'", "'PdkGroups', 'Year'"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES (") +
                               QLatin1String(key) + QStringLiteral(", False, True)"));
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID, CropCode, Area) VALUES "
                        "(1, '2024', 'Autumns', 14, '#', 1)"));

    struct Step {
        const char *select;
        const char *typed; // nullptr: Cancel
        const char *prompt;
    };
    const Step steps[] = {
        {"Autumns", nullptr, "New name for group 'Autumns':"},
        {"Autumns", "   ", "New name for group 'Autumns':"},
        {"Home block", "Hill Side", "New name for group 'Home bl...':"},
    };
    QStringList prompts;
    int step = 0;
    const bool changed = Show(
        [&](TPdkGroupsForm &Form) {
            for (const Step &s : steps) {
                Select(Form, QLatin1String(s.select));
                Form.btRename()->click();
                ++step;
            }
            EXPECT_EQ(TopLevel(Form), (QStringList{"Autumns", "Hill Side"}));
        },
        [&](const QString &Prompt, QString &Text) {
            prompts << Prompt;
            if (!steps[step].typed)
                return false;
            Text = QLatin1String(steps[step].typed);
            return true;
        });
    EXPECT_TRUE(changed);
    QStringList expected;
    for (const Step &s : steps)
        expected << QLatin1String(s.prompt);
    EXPECT_EQ(prompts, expected);
    EXPECT_EQ(RowsOf(QStringLiteral("SELECT GroupName, [Year], PdkID FROM PdkGroups WHERE PdkID <> 14")),
              (QStringList{"Hill Side|2024|10", "Hill Side|2024|11", "Hill Side|2024|13", "Home block|2023|12"}));
    EXPECT_EQ(RowsOf(QStringLiteral("SELECT OldKeyValues, NewKeyValues, EditOrDelete FROM EditDelete")),
              (QStringList{"Home block;2024|Hill Side;2024|E", "Home block;2024|Hill Side;2024|E"}));

    // Cancelled and blank renames change nothing.
    EXPECT_FALSE(Show(
        [&](TPdkGroupsForm &Form) {
            step = 0;
            Select(Form, QStringLiteral("Autumns"));
            Form.btRename()->click();
        },
        [](const QString &, QString &) { return false; }));
}
