// The weeds and pasture species list and the pest growth stage list: one screen in two modes, the pest stage
// dialog, and removals (a weed rebuilds the diary afterwards; a pest stage detaches its monitoring records).
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/lists/forms/fmWeedsPastureAndPestStagesList.h"
#include "vek/shell/Initialise.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace fmWeedsPastureAndPestStagesList;

namespace {

// Drives the list screen and its item dialog without showing them, by calling their click handlers
// and scripting the answers to their questions. The fixture seeds two weeds, one target of another
// type, two pest stages and the monitoring records that refer to them. A modal runner set by a
// test takes the place of a dialog's own loop, and Shell supplies message answers and collects the
// messages shown. Calls to the diary rebuild service land in Rebuilds, so a test can check both
// that a rebuild was asked for and when.
class WeedsAndStages : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ListsTestSupport::RegisterClientTables();
        ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
        // ShowCACode is global, so its value is kept here and put back in TearDown. Otherwise
        // later tests would inherit the change.
        m_showCACode = Initialise::ShowCACode;
        Initialise::ShowCACode = true;
        // New items take their ID from this counter: the first pest stage added in a test gets
        // 5000.
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        for (const char *sql : {
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (40, 'Rust', 'RU', 0)",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (42, 'Ryegrass', 'RY', 2)",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (43, 'Capeweed', 'CA', 2)",
                 "INSERT INTO CMonRecs (JobNo, CmonType, ProblemID) VALUES (7, 1, 42)",
                 "INSERT INTO PestStages (PestStageID, PestStage, ShortName, IsCurrent) VALUES (60, 'Larva', 'LAR', "
                 "True)",
                 "INSERT INTO PestStages (PestStageID, PestStage, ShortName, IsCurrent) VALUES (61, 'Adult', 'ADU', "
                 "True)",
                 "INSERT INTO CMonRecs (JobNo, CmonType, ProblemID, PestStageID) VALUES (8, 2, 40, 60)",
                 "INSERT INTO CMonRecs (JobNo, CmonType, ProblemID, PestStageID) VALUES (9, 2, 40, 61)",
             })
            Exec(QLatin1String(sql));
        // The hook captures this fixture, so TearDown has to clear it before the object goes away.
        // Each call is stored as one text, client/options/date.
        Registry::Entry<ClientDataServices::TValidatePAD>() = [this](int ClientID, int Options, TDateTime Date) {
            Rebuilds << QStringLiteral("%1/%2/%3").arg(ClientID).arg(Options).arg(double(Date));
        };
    }
    void TearDown() override
    {
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
        // The runners set by the tests capture the fixture or a test's locals by reference, so
        // none may outlive the test.
        KeyForms::SetModalRunner(nullptr);
        Initialise::ShowCACode = m_showCACode;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    static QStringList Titles(TDBGrid *Grid)
    {
        QStringList titles;
        for (int c = 0; c < Grid->model()->columnCount(); ++c)
            titles << Grid->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }

    QStringList Rebuilds;

private:
    bool m_showCACode = false;
};

} // namespace

TEST_F(WeedsAndStages, TheModeDecidesTheListTheWordsAndTheColumns)
{
    struct Case {
        TfrmWeedsPastureAndPestStagesList::TMode mode;
        bool vitOnly;
        bool showCode;
        QString caption;
        QStringList titles;
        int rows;
        bool help;
    };
    // Both lists have two rows, but for different reasons: of the three seeded targets just
    // Ryegrass and Capeweed have type 2, while both pest stages count. The column order differs
    // too, with CA Code second for weeds and last for pest stages.
    const Case cases[] = {
        {TfrmWeedsPastureAndPestStagesList::lmWeeds, false, true, "Weeds and Pasture Species List...",
         {"Species", "CA Code", "Short\nName"}, 2, true},
        {TfrmWeedsPastureAndPestStagesList::lmWeeds, true, false, "Weeds List...", {"Species", "Short\nName"}, 2, true},
        {TfrmWeedsPastureAndPestStagesList::lmPestStages, false, true, "Pests Growth Stages...",
         {"Pest Growth Stage", "Short\nName", "CA Code"}, 2, false},
    };
    for (const Case &c : cases) {
        const TVitOnlyByFlag edition;
        ASSERT_TRUE(ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), c.vitOnly,
                                                       MultiClient::CurrentClientID));
        Initialise::ShowCACode = c.showCode;
        // The flag and ShowCACode are set before the form is built, because caption and columns
        // are checked straight after construction. The form is also destroyed before the edition
        // object declared above it.
        TfrmWeedsPastureAndPestStagesList form(c.mode);
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(Titles(form.grd()), c.titles) << c.caption.toStdString();
        EXPECT_EQ(form.Query()->RecordCount(), c.rows);
        EXPECT_EQ(form.btnHelp()->isVisibleTo(&form), c.help);
        EXPECT_TRUE(form.btnEdit()->isEnabled());
    }
    // An empty list: nothing to edit or delete, but Add stays.
    Exec(QStringLiteral("DELETE FROM PestStages"));
    TfrmWeedsPastureAndPestStagesList empty(TfrmWeedsPastureAndPestStagesList::lmPestStages);
    EXPECT_FALSE(empty.btnEdit()->isEnabled());
    EXPECT_FALSE(empty.btnDelete()->isEnabled());
    EXPECT_TRUE(empty.btnAdd()->isEnabled());
}

TEST_F(WeedsAndStages, AWeedAddedFromTheListIsAType2TargetAndRemovingOneRebuildsTheDiary)
{
    // The runner is entered twice, one call inside the other. ShowWeedsAndPastureList brings the
    // list form here, and its btnAddClick brings the item dialog here while the outer call is
    // still running. The cast tells the two apart.
    KeyForms::SetModalRunner([this](QDialog *Dialog) {
        if (auto *dialog = qobject_cast<TMasterItemDialog *>(Dialog)) {
            EXPECT_TRUE(dialog->cbPests()->isHidden());
            dialog->SetNameText(QStringLiteral("Wild Oats"));
            // NameExit stands for leaving the name field. No short name is typed in this test, so
            // the stored 'Wil' is made from the first three letters of the name.
            dialog->NameExit();
            dialog->btOKClick();
            return dialog->result();
        }
        auto *form = qobject_cast<TfrmWeedsPastureAndPestStagesList *>(Dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 2;
        form->btnAddClick();
        EXPECT_EQ(form->Query()->RecordCount(), 3);
        EXPECT_TRUE(form->Query()->Locate(QStringLiteral("ItemID"), 42));
        // Deleting this weed asks two questions, and both need a Yes. The count goes from 2 to 3
        // with the added weed and back to 2 here.
        Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
        form->btnDeleteClick();
        EXPECT_EQ(form->Query()->RecordCount(), 2);
        EXPECT_TRUE(Rebuilds.isEmpty()); // not while the screen is open
        return 1;
    });
    ShowWeedsAndPastureList();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemType & '|' & ShortName FROM TargetsList WHERE ItemName = 'Wild Oats'")),
              QStringLiteral("2|Wil"));
    // The monitoring record of job 7 pointed to weed 42 and is deleted with it, unlike the record
    // of a pest stage, which is kept with an empty reference.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs WHERE ProblemID = 42")), QStringLiteral("0"));
    // One rebuild for the whole visit, made after the list has closed. The runner has already
    // checked that there was none straight after the deletion.
    EXPECT_EQ(Rebuilds, QStringList{"-1/3/0"});
}

TEST_F(WeedsAndStages, PestStagesAreAddedCurrentAndRenamedInAnyCase)
{
    TfrmWeedsPastureAndPestStagesList form(TfrmWeedsPastureAndPestStagesList::lmPestStages);
    struct Case {
        bool edit;
        QString name;
        QString note;
    };
    // The cases share one form and build on each other. Names are compared without regard to case,
    // so adding "ADULT" is refused because of "Adult". Renaming stage 61 to "Larva" collides with
    // stage 60, but renaming it to "ADULT" is accepted, since the only match is the row being
    // edited.
    const Case cases[] = {
        {false, "Egg", ""},
        {false, "ADULT", "Pest Growth Stage \"ADULT\" already exists"},
        {true, "Larva", "Edited Pest Growth Stage already exists"},
        {true, "ADULT", ""},
    };
    for (const Case &c : cases) {
        // Messages pile up over the cases, so they are cleared to let the size check below count
        // those of this case alone.
        Shell.Messages.clear();
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *dialog = qobject_cast<TMasterItemDialog *>(Dialog);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return 2;
            EXPECT_FALSE(dialog->btHelp()->isVisibleTo(dialog));
            if (!c.edit) {
                EXPECT_TRUE(dialog->cbxIsCurrent()->isChecked());
            }
            dialog->SetNameText(c.name);
            // The same short name is given in each case, and Egg and the renamed stage both end up
            // with it: only the name has to be unique.
            dialog->edtShortName()->setText(QStringLiteral("EG"));
            dialog->btOKClick();
            // A refused OK leaves the dialog's result at 0. It is handed back as 2, the value the
            // runner also gives for an unexpected dialog.
            return dialog->result() == 0 ? 2 : dialog->result();
        });
        if (c.edit) {
            // The edit works on the current row, so row 61 is looked up again each time instead of
            // relying on where the previous case left the list.
            ASSERT_TRUE(form.Query()->Locate(QStringLiteral("PestStageID"), 61));
            form.btnEditClick();
        } else {
            form.btnAddClick();
        }
        if (c.note.isEmpty()) {
            EXPECT_TRUE(Shell.Messages.isEmpty()) << c.name.toStdString();
        } else {
            ASSERT_EQ(Shell.Messages.size(), 1) << c.name.toStdString();
            EXPECT_EQ(Shell.Messages[0].Text, c.note + QStringLiteral("\n\nPlease try again."));
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Pests Growth Stages"));
        }
    }
    // The refused "ADULT" left nothing behind, so Egg is the one new row and the total below is 2
    // + 1 = 3. True reads as -1 when joined into text.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PestStageID & '|' & IsCurrent FROM PestStages WHERE PestStage = 'Egg'")),
              QStringLiteral("5000|-1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PestStage FROM PestStages WHERE PestStageID = 61")), QStringLiteral("ADULT"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PestStages")), QStringLiteral("3"));
}

TEST_F(WeedsAndStages, RemovingAPestStageDetachesItsRecordsOrChangesNothing)
{
    struct Case {
        QList<int> answers;
        bool removed;
        QString records;
    };
    // The order matters, as the cases work on the same tables: the two declined removals must
    // leave everything in place for the third. A No to either question stops the removal, and two
    // times Yes empties the reference in job 8 but keeps the record. Job 9 refers to stage 61 and
    // never changes.
    const Case cases[] = {
        {{VekMessage::mrNo}, false, "8:60|9:61"},
        {{VekMessage::mrYes, VekMessage::mrNo}, false, "8:60|9:61"},
        {{VekMessage::mrYes, VekMessage::mrYes}, true, "8:<null>|9:61"},
    };
    for (const Case &c : cases) {
        TfrmWeedsPastureAndPestStagesList form(TfrmWeedsPastureAndPestStagesList::lmPestStages);
        ASSERT_TRUE(form.Query()->Locate(QStringLiteral("PestStageID"), 60));
        Shell.MessageAnswers = c.answers;
        form.btnDeleteClick();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PestStages WHERE PestStageID = 60")),
                  c.removed ? QStringLiteral("0") : QStringLiteral("1"));
        QStringList records;
        for (const int job : {8, 9})
            records << QStringLiteral("%1:").arg(job) +
                           Scalar(QStringLiteral("SELECT PestStageID FROM CMonRecs WHERE JobNo = %1").arg(job));
        EXPECT_EQ(records.join(QLatin1Char('|')), c.records);
        // A declined removal leaves the list on the same row.
        if (!c.removed) {
            EXPECT_EQ(form.Query()->FieldByName(QStringLiteral("PestStageID"))->AsInteger(), 60);
        }
        EXPECT_EQ(form.ItemRemoved(), c.removed);
    }
    // Unlike a weed, a removed pest stage asks for no rebuild of the diary.
    EXPECT_TRUE(Rebuilds.isEmpty());
}
