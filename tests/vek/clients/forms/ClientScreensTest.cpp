// The client screens over a register and databases made from schema/: the client selection dialog, the new
// client dialog with its creation run and clean-up, and the commands of the MultiClient menu. The client switch
// is replaced by a stand-in that re-points the client database as the real one does.
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientPaths.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/clients/UserCaps.h"
#include "vek/clients/forms/fmClientAdd.h"
#include "vek/clients/forms/fmSelectAClient.h"
#include "vek/db/BulkTables.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/base/Scafold.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

// Types Text into the widget one key at a time, as the keyboard would (any character, accented ones too).
void TypeText(QWidget *Widget, const QString &Text)
{
    for (QChar c : Text) {
        // The edit inserts the event's text, so the key code only has to tell letters from other
        // characters. Using Key_A for every letter lets accented ones through without a key code
        // of their own.
        QKeyEvent press(QEvent::KeyPress, c.isLetter() ? Qt::Key_A : Qt::Key_Space, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so an event on the stack is still alive while the
        // widget handles it.
        QApplication::sendEvent(Widget, &press);
    }
}


// With VEK_SCREENSHOT_DIR set the dialogs are saved there as the user sees them.
void SaveShot(QWidget *Form, const char *Name)
{
    const QString dir = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // The form is shown and pending events are processed first, so that layout and painting are
    // done before the picture is taken. Without the variable the function returns above and leaves
    // the form's visibility unchanged.
    Form->show();
    QCoreApplication::processEvents();
    Form->grab().save(dir + QLatin1Char('/') + QLatin1String(Name));
}

// One recorded client switch. The two option sets are kept as bits, so a test can compare them
// with the Bits() of the set it expects.
struct TSwitchCall {
    int ID;
    quint16 Options;
    quint16 Validate;
    bool ViaDB;
};

// The screens reach the rest of the program through global paths, flags, aliases and Registry
// entries. SetUp points all of these at the fixture's folder and TearDown puts them back, so a new
// global set here or in a test needs its counterpart there.
class ClientScreens : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The data folder is the fixture's: client 1's database is the fixture's client database.
        ClientPaths::SetDataFolder(Dir() + QLatin1Char('/'));
        ClientPaths::SetUserDataFolder(Dir() + QStringLiteral("/user"));
        ClientPaths::SetPrivateDataMode(false);
        // Without this flag adding a client is refused before any dialog opens.
        Version::Flags().UseMultiClient = true;
        Global::SetProgramFolder(Dir() + QStringLiteral("/prog"));
        QDir().mkpath(Dir() + QStringLiteral("/prog"));
        QDir().mkpath(Dir() + QStringLiteral("/Clients"));
        // The mapping schema is made twice: once as the template in the program folder and once as
        // the working database that the MappingLocal alias opens.
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Dir() + QStringLiteral("/prog/MappingTemplate.mdb"));
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), Dir() + QStringLiteral("/Mapping.mdb"));
        ovData::ovSession()->AddStandardAlias(QStringLiteral("MappingLocal"), Dir() + QStringLiteral("/Mapping.mdb"));
        Registry::Entry<MultiClient::TMapTemplateChooser>() = [] { return 1; };
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        // Client 1 is the main client and the parent of every other row; its ChildMDB is the
        // fixture's own client database file.
        Row(1, QStringLiteral("Main & Co"), QStringLiteral("vek.db"));
        // The order matters: the call is recorded first, then OnSwitch runs, then the database is
        // re-pointed. An OnSwitch that throws therefore leaves a recorded call but the old
        // database still open. A false SwitchResult is returned only after re-pointing.
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = [this](int id, TSwitchOptions o, TValidateOptions v, TProgress *, bool db) {
            Calls << TSwitchCall{id, o.Bits(), v.Bits(), db};
            // Calling an empty std::function throws, and most tests leave OnSwitch unset.
            if (OnSwitch)
                OnSwitch(id);
            PointClientDatabaseAt(id);
            return SwitchResult;
        };
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        // The switcher holds a pointer to this fixture, which is destroyed after TearDown, so it
        // must not stay registered.
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = nullptr;
        // The hooks that tests install refer to local variables of the test body, which no longer
        // exist at this point.
        Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>() = {};
        Registry::Entry<MultiClient::TMapTemplateChooser>() = nullptr;
        ConfigFiler::FinaliseConfigFiler();
        ClientPaths::SetPrivateDataMode(false);
        ClientPaths::SetDataFolder(QString());
        ClientPaths::SetUserDataFolder(QString());
        Global::SetProgramFolder(QString());
        Global::SetSharedMappingData(false);
        // Resets every flag at once, including those that single tests change, such as
        // UseCropOnly.
        Version::Flags() = {};
        dbUtil::ClearTableListCaches();
        // A test may end with VekLocal on another client's file. The database is closed before its
        // alias is dropped, and the alias is then led back to the fixture's file, which the base
        // class expects to find there.
        dbUtil::CloseDatabase(QStringLiteral("VekLocal"));
        ovData::ovSession()->DeleteAlias(QStringLiteral("VekLocal"));
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VekLocal"), ClientFile());
        ovData::ovSession()->DeleteAlias(QStringLiteral("MappingLocal"));
        // Runs last, because the steps above still use the session and the fixture's file paths.
        TVekDataFixture::TearDown();
    }
    // Adds a register row. The type decides whether the selection dialog lists it: CLIENT rows
    // appear, BUDGET rows do not.
    void Row(int id, const QString &name, const QString &mdb, const QString &type = QStringLiteral("CLIENT"))
    {
        // The GUID ends in the ID padded to two digits, so client 3 gets an ending of 03 and each
        // row has its own value. An ID above 99 would make the GUID too long.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType, GUID, ParentMDB) VALUES "
                            "(%1, %2, %3, %4, '{6F9619FF-8B86-D011-B42D-00C04FC964%5}', 'vek.db')")
                 .arg(id)
                 .arg(dbUtil::QuoteSQLString(name), dbUtil::QuoteSQLString(mdb), dbUtil::QuoteSQLString(type))
                 .arg(id, 2, 10, QLatin1Char('0')),
             QStringLiteral("VEKCBLocal"));
    }
    // What the real switch does to the client database: the new client's empty file gets the schema (the forced
    // schema run) and becomes the client database.
    void PointClientDatabaseAt(int id)
    {
        const QString path = MultiClient::GetDBPathForClientID(id);
        // The old database is closed before the alias moves, so no connection stays on the
        // previous client's file.
        dbUtil::CloseDatabase(QStringLiteral("VekLocal"));
        // A client's file is made afresh only on the first switch to it. Creating a client
        // switches twice, and making the file again on the second switch would wipe whatever was
        // written after the first. Client 1 is left out because its file belongs to the fixture.
        if (id != 1 && !Prepared.contains(path)) {
            Prepared << path;
            // The new client's empty file is already there, and it has to go before the database
            // with the full schema is created under the same path.
            QFile::remove(path);
            SchemaFixture::CreateDatabase(QStringLiteral("VEK"), path);
        }
        ovData::ovSession()->DeleteAlias(QStringLiteral("VekLocal"));
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VekLocal"), path);
        MultiClient::CurrentClientID = id;
    }
    // Act runs in place of the modal loop, and its return value counts as the dialog's result: 1
    // for OK, 2 for Cancel. Expectations inside Act are checked only if a dialog really opens.
    void Answer(std::function<int(QDialog *)> Act) { KeyForms::SetModalRunner(std::move(Act)); }
    QString Register(const QString &sql) { return Scalar(sql, QStringLiteral("VEKCBLocal")); }
    // What the user was shown, for failure output.
    std::string Seen() const
    {
        // Trapped exceptions come first, then the messages with their headings, one per line.
        QStringList all = Shell.TrapTexts();
        for (const auto &m : Shell.Messages)
            all << m.Heading + QStringLiteral(": ") + m.Text;
        return all.join(QLatin1Char('\n')).toStdString();
    }

    // In the order of the switches, including those that failed.
    QList<TSwitchCall> Calls;
    // Runs with the target's ID before the database changes; a test uses it to throw, to press
    // Cancel or to log the switch.
    std::function<void(int)> OnSwitch;
    // The paths whose schema has already been created in this test.
    QStringList Prepared;
    // What the switcher returns; false plays a switch that did not succeed without raising an
    // exception.
    bool SwitchResult = true;
};

} // namespace

// ---- Client selection

TEST_F(ClientScreens, SelectionListsTheClientsAndTellsWhereYouAre)
{
    Row(3, QStringLiteral("Alpha & Sons"), QStringLiteral("CLIENT3.MDB"));
    Row(4, QStringLiteral("Beta"), QStringLiteral("CLIENT4.MDB"));
    // A BUDGET row does not belong in the list, so of the four register rows two are listed and
    // the main client is shown in its own panel.
    Row(2, QStringLiteral("Demonstration"), QStringLiteral("BUDGET1.MDB"), QStringLiteral("BUDGET"));
    MultiClient::CurrentClientID = 3;
    TfrmSelectAClient form;
    // The dialog's CurrentID decides which row is selected at the start, here Alpha in row 0.
    form.CurrentID = 3;
    form.show();
    SaveShot(&form, "ClientSelection.png");
    ASSERT_EQ(form.lbxNames()->count(), 2);
    EXPECT_EQ(form.lbxNames()->item(0)->text(), QStringLiteral("Alpha & Sons"));
    EXPECT_EQ(form.lbxNames()->item(1)->text(), QStringLiteral("Beta"));
    // The caption must show the '&' as it was entered, as must the list items above.
    EXPECT_EQ(form.pnlMaster()->Caption(), QStringLiteral("Main & Co"));
    EXPECT_EQ(form.lbxNames()->currentRow(), 0);
    // The open client: selectable, not deletable; the main client can be returned to.
    EXPECT_TRUE(form.btnSelect()->isEnabled());
    EXPECT_FALSE(form.btnDelete()->isEnabled());
    EXPECT_TRUE(form.btnEdit()->isEnabled());
    EXPECT_TRUE(form.btnMaster()->isEnabled());
    // The extension is shown in lower case although the register holds CLIENT3.MDB.
    EXPECT_EQ(form.StatusPanel(0)->text(),
              QStringLiteral(" Current : Alpha & Sons - CLIENT3.mdb  |  Selected : Alpha & Sons - CLIENT3.mdb"));
    EXPECT_EQ(form.StatusPanel(1)->text(), QStringLiteral(" Count : 2"));
    // The tooltip joins the texts of both panels and uses '~' where the first panel has '|'.
    EXPECT_EQ(form.StatusBar()->toolTip(),
              QStringLiteral(" Current : Alpha & Sons - CLIENT3.mdb  ~  Selected : Alpha & Sons - CLIENT3.mdb ~  "
                             "Count : 2"));

    // Beta is not the open client, so it may be deleted, and only the Selected part of the status
    // text changes.
    form.lbxNames()->setCurrentRow(1);
    EXPECT_TRUE(form.btnDelete()->isEnabled());
    EXPECT_TRUE(form.StatusPanel(0)->text().endsWith(QStringLiteral("Selected : Beta - CLIENT4.mdb")));

    // With the main client open "Return to Main" is disabled.
    MultiClient::CurrentClientID = 1;
    TfrmSelectAClient onMain;
    onMain.CurrentID = 1;
    // FormShow is called directly, so the dialog is filled without appearing on the screen.
    onMain.FormShow();
    EXPECT_FALSE(onMain.btnMaster()->isEnabled());
    // The main client is not in the list, so the first row is selected instead of the current
    // client.
    EXPECT_EQ(onMain.lbxNames()->currentRow(), 0);
    EXPECT_TRUE(onMain.StatusPanel(0)->text().startsWith(QStringLiteral(" Current : Main & Co - vek.db  |")));
}

// Three attempts on one dialog: a row that must be refused, a switch that fails, and one that
// succeeds and closes the dialog.
TEST_F(ClientScreens, SelectingAClientSwitchesAndHandsItTheLooseMapImages)
{
    Row(3, QStringLiteral("Alpha"), QStringLiteral("CLIENT3.MDB"));
    Row(4, QStringLiteral("Beta"), QStringLiteral("CLIENT4.MDB"));
    Row(5, QStringLiteral("Gamma"), QStringLiteral("vek.db"));
    // Two images without an owner and one that belongs to client 3; only the first two may change
    // hands.
    for (int owner : {0, 0, 3})
        Exec(QStringLiteral("INSERT INTO Images (ClientID, FileName) VALUES (%1, 'a.tif')").arg(owner),
             QStringLiteral("MappingLocal"));
    QFile::copy(ClientFile(), Dir() + QStringLiteral("/Clients/CLIENT4.MDB"));
    TfrmSelectAClient form;
    form.CurrentID = 1;
    form.FormShow();
    // A register row that names the main database as its own cannot be switched to.
    form.lbxNames()->setCurrentRow(2);
    EXPECT_FALSE(form.btnSelect()->isEnabled());
    // The handler is called although its button is disabled, so it is the handler's own check that
    // reports the problem and returns without switching.
    form.btnSelectClick();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Select Client"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Cannot switch clients"));
    EXPECT_TRUE(Calls.isEmpty());

    // A switch that fails keeps the dialog open.
    SwitchResult = false;
    form.lbxNames()->setCurrentRow(1);
    form.btnSelectClick();
    // Result 0 means that the dialog has not been closed, and it must be enabled again so that the
    // user can choose another client.
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(form.isEnabled());

    SwitchResult = true;
    // Beta is still selected after the failure, so the same click is simply repeated.
    form.btnSelectClick();
    // The failed attempt counts too, so index 1 is the successful one. The refused row 2 never
    // reached the switcher.
    ASSERT_EQ(Calls.size(), 2);
    EXPECT_EQ(Calls[1].ID, 4);
    // An ordinary selection switches without any of the bypass options that creating a client
    // uses.
    EXPECT_EQ(Calls[1].Options, 0);
    EXPECT_FALSE(Calls[1].ViaDB);
    EXPECT_EQ(form.result(), 1);
    // The two images of owner 0 now belong to client 4. A count of 3 would mean that client 3 had
    // lost its own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Images WHERE ClientID = 4"), QStringLiteral("MappingLocal")),
              QStringLiteral("2"));
}

TEST_F(ClientScreens, DeletingAClientTakesItsBackupLogAndSelectsTheNewLastItem)
{
    Row(3, QStringLiteral("Alpha"), QStringLiteral("CLIENT3.MDB"));
    Row(4, QStringLiteral("Beta"), QStringLiteral("CLIENT4.MDB"));
    // One log row for client 3 and two for client 4, so the checks below show that all rows of the
    // deleted client go and the others stay.
    for (int id : {3, 4, 4})
        Exec(QStringLiteral("INSERT INTO BackupLog (ClientID, FileName) VALUES (%1, 'b.zip')").arg(id));
    TfrmSelectAClient form;
    form.CurrentID = 1;
    form.FormShow();
    form.lbxNames()->setCurrentRow(1);

    // Only administrators delete; a No answer deletes nothing.
    form.btnDeleteClick();
    // Without the right the user is not even asked.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    UserCaps::SetUserIsAdmin(true);
    // The answers are used up in order: 7 is No for the first click and 6 is Yes for the second.
    Shell.MessageAnswers << 7 << 6;
    form.btnDeleteClick();
    EXPECT_EQ(Register(QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE ID = 4")), QStringLiteral("1"));
    form.btnDeleteClick();
    // Two messages mean that each click asked its question, whatever the answer was.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Caption, QStringLiteral("Delete a Client"));
    EXPECT_EQ(Shell.Messages[1].Text,
              QStringLiteral("\nAre you sure you want to delete Client...\n\n'Beta'\n\nDo you wish to proceed?"));
    EXPECT_EQ(Register(QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE ID = 4")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BackupLog WHERE ClientID = 4")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BackupLog WHERE ClientID = 3")), QStringLiteral("1"));
    ASSERT_EQ(form.lbxNames()->count(), 1);
    // The deleted item was the last, row 1, so the selection moves to the new last item, row 0.
    EXPECT_EQ(form.lbxNames()->currentRow(), 0);
    EXPECT_EQ(form.StatusPanel(1)->text(), QStringLiteral(" Count : 1"));

    // Deleting the only item leaves an empty list with Edit and Delete disabled.
    Shell.MessageAnswers << 6;
    form.btnDeleteClick();
    EXPECT_EQ(form.lbxNames()->count(), 0);
    EXPECT_FALSE(form.btnEdit()->isEnabled());
    EXPECT_FALSE(form.btnDelete()->isEnabled());
}

// ---- New client

class NewClient : public ClientScreens {
protected:
    // Fills the main dataset and the table list that governs copying. Each table stands for one
    // rule, and the rows are chosen so that the IDs found in the new dataset show which rule was
    // applied.
    void SetUp() override
    {
        ClientScreens::SetUp();
        // The three values are IsConfigTable, IsAddClientAlwaysKeep and IsAddClientNeverKeep.
        // Farms is copied only on request, Units and MachOps always at least in part, and
        // CMonItemsMaster never, since its third flag wins over the second.
        for (const char *row : {"('Units', -1, -1, 0)", "('MachOps', -1, -1, 0)", "('Farms', -1, 0, 0)",
                                "('Formulae', -1, -1, 0)", "('CMonItemsMaster', -1, -1, -1)", "('Config', 0, -1, 0)"})
            Exec(QStringLiteral("INSERT INTO TableList (TableName, IsConfigTable, IsAddClientAlwaysKeep, "
                                "IsAddClientNeverKeep) VALUES ") +
                     QLatin1String(row),
                 QStringLiteral("VEKQueriesLocal"));
        // Cleared after the inserts, so that the next look-up reads the rows just written and not
        // an earlier list.
        dbUtil::ClearTableListCaches();
        // Unit 1 is a standard unit and goes to every new client. Unit 50 is user defined and
        // follows only when the configuration lists are copied.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, UserDefined) VALUES (1, 'g', 0)"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, UserDefined) VALUES (50, 'bag', -1)"));
        // Operations 1 and 12 reach every new client, while 13 goes along only with the copy
        // option.
        for (int id : {1, 12, 13})
            Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description) VALUES (%1, 'op')").arg(id));
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 5, 'Home')"));
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (1, 'Weeds')"));
        // The ID 700 marks the main dataset's own row, which makes a wrongly copied row easy to
        // recognise.
        Exec(QStringLiteral("INSERT INTO Formulae (ClientID, PrimaryID) VALUES (1, 700)"));
    }
    // Types the name, sets the list-copy option and presses OK.
    void AddAs(const QString &name, bool copyAll)
    {
        // Captured by value because the dialog opens later, inside AddClientRec, when this
        // function's arguments are already gone.
        Answer([=](QDialog *d) {
            auto *form = static_cast<TfrmClientAdd *>(d);
            form->edtChildName()->setText(name);
            // The option is found by its caption; if the dialog does not offer it, the list stays
            // as it is.
            if (QListWidgetItem *item = form->OptionItem(QStringLiteral("Copy Configuration Lists from Main dataset?")))
                item->setCheckState(copyAll ? Qt::Checked : Qt::Unchecked);
            form->btnOKClick();
            // Passes on what the click achieved: 0 if OK was refused, so the caller sees no
            // accepted dialog.
            return form->result();
        });
    }
    // Joins the first column of all rows with commas. No rows give an empty string, which is how
    // an empty table is expected below.
    QString Ids(const QString &sql)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(sql);
        q.Open();
        QStringList values;
        for (q.First(); !q.Eof(); q.Next())
            values << q.Field(0)->AsString();
        return values.join(QLatin1Char(','));
    }
};

// The two rounds differ only in the copy option and run on the same register, so the second also
// shows that a client can be added beside an earlier new one.
TEST_F(NewClient, AddingCreatesTheDatabaseAndCopiesTheLists)
{
    struct {
        bool copyAll;
        const char *units, *machOps, *farms;
    } cases[] = {
        {false, "1", "1,12", ""},
        {true, "1,50", "1,12,13", "5"},
    };
    // The first new client gets ID 3 although the register holds only client 1; the second round
    // expects 4.
    int expectedID = 3;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copyAll);
        // The previous round ended on its new client. The lists are copied from the open database,
        // so the main one has to be open again.
        PointClientDatabaseAt(1);
        Calls.clear();
        AddAs(QStringLiteral("North %1").arg(expectedID), c.copyAll);
        // The ID is returned only on success. Seen adds the trapped errors and messages, because a
        // failure is reported to the user and not thrown to the caller.
        ASSERT_EQ(fmClientAdd::AddClientRec(), expectedID) << Seen();
        EXPECT_TRUE(Shell.Messages.isEmpty());
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Register(QStringLiteral("SELECT ChildName & '/' & ChildType & '/' & ParentMDB FROM ClientBudget "
                                          "WHERE ID = %1")
                               .arg(expectedID)),
                  QStringLiteral("North %1/CLIENT/VEK.MDB").arg(expectedID));
        const QString mdb =
            Register(QStringLiteral("SELECT ChildMDB FROM ClientBudget WHERE ID = %1").arg(expectedID));
        // The file name is generated, so only its beginning can be checked here; the next line
        // follows the register to the actual file.
        EXPECT_TRUE(mdb.startsWith(QStringLiteral("CLIENT"))) << mdb.toStdString();
        EXPECT_TRUE(QFileInfo::exists(MultiClient::GetDBPathForClientID(expectedID))) << mdb.toStdString();
        EXPECT_NE(Register(QStringLiteral("SELECT GUID FROM ClientBudget WHERE ID = %1").arg(expectedID)),
                  QStringLiteral("<null>"));
        // Two switches: the forced schema run, then the data updates.
        ASSERT_EQ(Calls.size(), 2);
        EXPECT_EQ(Calls[0].ID, expectedID);
        EXPECT_EQ(Calls[0].Options, (TSwitchOptions{soBypassWriteFeatures, soBypassRefreshFarmFilter,
                                                    soBypassRefreshActiveActivities, soBypassSetMainFormCaption,
                                                    soBypassRefreshUnits})
                                        .Bits());
        // The first switch forces the schema and skips the system data updates, which are left to
        // the second. Data updates need the tables to be there.
        EXPECT_EQ(Calls[0].Validate,
                  (TValidateOptions{vdForceDDF, vdBypassSystemDataUpdates, vdBypassPreDDFRoutines}).Bits());
        EXPECT_EQ(Calls[1].Validate, TValidateOptions{vdForceDataUpdates}.Bits());
        // The program is on the new client: its lists are those the option chose.
        EXPECT_EQ(MultiClient::CurrentClientID, expectedID);
        // VekLocal points at the new client by now, so these queries read the copy and not the
        // main dataset.
        EXPECT_EQ(Ids(QStringLiteral("SELECT UnitID FROM Units ORDER BY UnitID")), QLatin1String(c.units));
        EXPECT_EQ(Ids(QStringLiteral("SELECT MachOpID FROM MachOps ORDER BY MachOpID")), QLatin1String(c.machOps));
        // Farms has no always-keep flag, so without the option the list is empty and with it farm
        // 5 arrives.
        EXPECT_EQ(Ids(QStringLiteral("SELECT FarmID FROM Farms")), QLatin1String(c.farms));
        // Stays empty in both rounds, even when everything else is copied.
        EXPECT_EQ(Ids(QStringLiteral("SELECT ItemID FROM CMonItemsMaster")), QString());
        // Formulae is never copied: the new dataset has its own row, its counter past the copied IDs.
        EXPECT_EQ(Ids(QStringLiteral("SELECT COUNT(*) FROM Formulae")), QStringLiteral("1"));
        // One row whose ID is not 700 was made for this dataset and not taken over.
        EXPECT_NE(Ids(QStringLiteral("SELECT PrimaryID FROM Formulae")), QStringLiteral("700"));
        ++expectedID;
    }
}

TEST_F(NewClient, TheNameIsRequiredUniqueAndTypedWithoutFileCharacters)
{
    // The name is later typed as ' north ', so the duplicate is found only if blanks are trimmed
    // and case is ignored.
    Row(3, QStringLiteral("North"), QStringLiteral("CLIENT3.MDB"));
    // Set on the last lines of the runner. If the dialog never opened, or an exception cut the
    // runner short, this would stay 0 and the expectations inside would have proved nothing.
    int added = 0;
    Answer([&](QDialog *d) {
        auto *form = static_cast<TfrmClientAdd *>(d);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Add a Client"));
        EXPECT_EQ(form->edtCorvalumePassword()->echoMode(), QLineEdit::Password);
        // isVisibleTo asks whether the panel would show once the form does, so the answer does not
        // depend on the form being on the screen.
        EXPECT_TRUE(form->Panel(QStringLiteral("pnlNearestTown"))->isVisibleTo(form));
        EXPECT_FALSE(form->Panel(QStringLiteral("pnlCompany"))->isVisibleTo(form));
        EXPECT_FALSE(form->Panel(QStringLiteral("pnlSDStartDate"))->isVisibleTo(form));
        SaveShot(form, "NewClient.png");
        // Blanks alone count as no name. This case raises an exception, whereas the duplicate
        // below shows a message and leaves the dialog open.
        form->edtChildName()->setText(QStringLiteral("  "));
        try {
            form->btnOKClick();
            ADD_FAILURE() << "an empty name was accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Please specify the Client Name before proceeding."));
        }
        form->edtChildName()->setText(QStringLiteral(" north "));
        form->btnOKClick();
        EXPECT_EQ(form->result(), 0);
        // Characters a folder name cannot hold never reach the edit, and the first says so; every letter stays.
        form->edtChildName()->clear();
        // The slash and the colon are dropped as they are typed, so 'a/b:c' becomes 'abc'. The
        // apostrophe, the percent sign, blanks and accented letters stay.
        TypeText(form->edtChildName(), QStringLiteral("O'Brien S\u00f8n 50% a/b:c\u00e9d"));
        EXPECT_EQ(form->edtChildName()->text(), QStringLiteral("O'Brien S\u00f8n 50% abc\u00e9d"));
        added = 1;
        return 2;
    });
    EXPECT_EQ(fmClientAdd::AddClientRec(), -1);
    EXPECT_EQ(added, 1);
    // One message for the duplicate and one for the characters: two characters were refused, but
    // only the first one reports it.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Add new Client"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Client Name \"north\" already exists\n\nPlease specify another "
                                                     "Client Name before proceeding."));
    EXPECT_EQ(Shell.Messages[1].Text,
              QStringLiteral("Client Trading Name may not hold these characters: \" ; . / : * ? \\ | < >."));
    // Client 1 and the 'North' row from above; neither the refused names nor Cancel added
    // anything.
    EXPECT_EQ(Register(QStringLiteral("SELECT COUNT(*) FROM ClientBudget")), QStringLiteral("2"));
    EXPECT_TRUE(Calls.isEmpty());
}

// Whatever ends the creation early, the clean-up must remove the register row and the database
// file and lead the program back to client 1.
TEST_F(NewClient, CancelOrFailureLeavesNoRowNoFileAndTheMainClientOpen)
{
    struct {
        const char *what;
        std::function<void(int)> onSwitch;
        const char *message;
    } cases[] = {
        {"Cancel in the progress window", [](int) {
             // The pointer is null when no progress window is open, so it is checked before the
             // press.
             if (TfmProgress *progress = ProgressForm::fmProgress())
                 progress->CancelClick();
         }, nullptr},
        {"a failing switch", [](int id) {
             // Only the switch to the new client fails. The clean-up switches back to client 1
             // through the same hook and has to succeed.
             if (id != 1)
                 throw Exception(QStringLiteral("disk full"));
         },
         "Error creating your new Client...\n\ndisk full"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists belong to the fixture and would otherwise still hold the entries of the case
        // before.
        Shell.Messages.clear();
        Calls.clear();
        OnSwitch = c.onSwitch;
        AddAs(QStringLiteral("South"), false);
        EXPECT_EQ(fmClientAdd::AddClientRec(), -1);
        OnSwitch = nullptr;
        EXPECT_EQ(Register(QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE ChildName = 'South'")),
                  QStringLiteral("0"));
        // The file is made before the switch, so an empty folder means that it was removed again;
        // the names of any files left over go into the failure text.
        EXPECT_TRUE(QDir(Dir() + QStringLiteral("/Clients")).entryList(QDir::Files).isEmpty())
            << QDir(Dir() + QStringLiteral("/Clients")).entryList(QDir::Files).join(QLatin1Char(',')).toStdString();
        ASSERT_FALSE(Calls.isEmpty());
        // The last recorded switch is the return to the main client, after the one that was
        // cancelled or failed.
        EXPECT_EQ(Calls.last().ID, 1);
        EXPECT_EQ(MultiClient::CurrentClientID, 1);
        // A failure is reported once with the exception's text. Cancel was the user's own choice
        // and stays silent.
        if (c.message) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Error"));
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.message));
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
        }
    }
}

TEST_F(NewClient, ADatabaseThatCannotBeMadeCostsOnlyTheNewRegisterRow)
{
    // Private data: each client a folder of the user's data folder. A folder of the new name is there already, so
    // the database cannot be made and the new row names no database: the clean-up must not take the folder that
    // "its database" would be in (the data folder itself, holding every client).
    ClientPaths::SetPrivateDataMode(true);
    QDir().mkpath(Dir() + QStringLiteral("/South"));
    // A file in the folder shows whether its contents survive; an empty folder could be removed
    // and made again without being noticed.
    QFile keep(Dir() + QStringLiteral("/South/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    AddAs(QStringLiteral("South"), false);
    EXPECT_EQ(fmClientAdd::AddClientRec(), -1);
    EXPECT_EQ(Register(QStringLiteral("SELECT COUNT(*) FROM ClientBudget WHERE ChildName = 'South'")),
              QStringLiteral("0"));
    // Three things could be lost if the clean-up took the wrong folder: the older folder's
    // contents, the main database and the register.
    EXPECT_TRUE(QFileInfo::exists(Dir() + QStringLiteral("/South/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(ClientFile()));
    EXPECT_TRUE(QFileInfo::exists(RegisterFile()));
    // The new client is never switched to, so the only call is the return to client 1.
    ASSERT_EQ(Calls.size(), 1);
    EXPECT_EQ(Calls[0].ID, 1);
}

// One dialog first meets a name that is taken and then accepts a good one; after that, a cancelled
// edit must leave the stored name alone.
TEST_F(NewClient, EditingRenamesAndReportsTheChange)
{
    Row(3, QStringLiteral("North"), QStringLiteral("CLIENT3.MDB"));
    Row(4, QStringLiteral("South"), QStringLiteral("CLIENT4.MDB"));
    // Neither 0 nor 99 has a register row, so there is nothing to edit and the answer is false.
    EXPECT_FALSE(fmClientAdd::EditClientRec(0, nullptr));
    EXPECT_FALSE(fmClientAdd::EditClientRec(99, nullptr));
    TIF_ClientRec record;
    // A name another client has: the register's error, the dialog stays.
    Answer([](QDialog *d) {
        auto *form = static_cast<TfrmClientAdd *>(d);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit a Client"));
        EXPECT_EQ(form->edtChildName()->text(), QStringLiteral("North"));
        form->edtChildName()->setText(QStringLiteral("South"));
        // setText clears the edit's modified flag, which real typing would set, so it is set by
        // hand each time.
        form->edtChildName()->setModified(true);
        // Here the clash comes from the register as an exception, unlike the message that adding a
        // client shows. The result stays 0, and the same dialog goes on to the next attempt.
        EXPECT_THROW(form->btnOKClick(), Exception);
        EXPECT_EQ(form->result(), 0);
        form->edtChildName()->setText(QStringLiteral(" Northern "));
        form->edtChildName()->setModified(true);
        form->btnOKClick();
        return form->result();
    });
    ASSERT_TRUE(fmClientAdd::EditClientRec(3, &record));
    EXPECT_EQ(record.ClientID, 3);
    EXPECT_EQ(record.ChildName, QStringLiteral("Northern"));
    // Renaming changes only the name; the client keeps its database file.
    EXPECT_EQ(record.ChildMDB, QStringLiteral("CLIENT3.MDB"));
    EXPECT_EQ(Register(QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = 3")), QStringLiteral("Northern"));
    // Cancel changes nothing.
    Answer([](QDialog *d) {
        static_cast<TfrmClientAdd *>(d)->edtChildName()->setText(QStringLiteral("X"));
        return 2;
    });
    // The runner returned 2 without pressing OK, so the text 'X' must reach neither the return
    // value nor the register.
    EXPECT_FALSE(fmClientAdd::EditClientRec(3, &record));
    EXPECT_EQ(Register(QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = 3")), QStringLiteral("Northern"));
}

TEST_F(NewClient, TheRegionAndCompanyListsAreEditedInTheRegisteredTypeListEditor)
{
    struct Case {
        const char *what;
        // Pointers to members pick the button's handler and its combo box, so one test body serves
        // both lists.
        void (TfrmClientAdd::*press)();
        QComboBox *(TfrmClientAdd::*combo)() const;
        const char *list, *caption, *label;
    };
    const Case cases[] = {
        {"region", &TfrmClientAdd::btNewRegionClick, &TfrmClientAdd::cbRegion, "Region", "Regions List", "Regions"},
        {"company", &TfrmClientAdd::btNewCompanyNameClick, &TfrmClientAdd::cbCompanyName, "CompanyName",
         "Company Names List", "Company Name"},
    };
    // A reference to the registered function, so that assigning to it below installs, replaces or
    // removes the editor that the dialog will call.
    auto &editor = Registry::Entry<fmClientAdd::TTypeListEditor>().EditTypeCodes;
    // Counted up before each use: the region case stores entries 901 and 902, the company case 903
    // and 904.
    int typeID = 900;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        bool confirm = false;
        // Captured by reference, so the answer can be changed between two presses without
        // installing the editor again.
        editor = [&](const QString &List, const QString &Caption, const QString &Field, const QString &Label, int Width,
                     int ControlKind) {
            asked << List << Caption << Field << Label << QString::number(Width) << QString::number(ControlKind);
            // The editor stores the new value whatever the answer; only OK refills the list.
            Exec(QStringLiteral("INSERT INTO OV_Type (TypeID, Name, DisplayValue) VALUES (%1, '%2', 'Entry %1')")
                     .arg(++typeID)
                     .arg(QLatin1String(c.list)));
            return confirm;
        };
        QStringList afterCancel, afterOK, withoutEditor;
        Answer([&](QDialog *d) {
            auto *form = static_cast<TfrmClientAdd *>(d);
            // The member pointers are applied to the dialog that AddClientRec opened, inside the
            // runner, as that is where it exists.
            QComboBox *combo = (form->*c.combo)();
            const auto items = [combo] {
                QStringList texts;
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
                return texts;
            };
            (form->*c.press)();
            afterCancel = items();
            confirm = true;
            (form->*c.press)();
            afterOK = items();
            EXPECT_EQ(combo->currentIndex(), -1);
            // With no editor registered, the third press must do nothing and leave the list as it
            // is.
            editor = nullptr;
            (form->*c.press)();
            withoutEditor = items();
            return 2;
        });
        EXPECT_EQ(fmClientAdd::AddClientRec(), -1);
        // Six arguments per call and two calls make twelve entries; the third press adds none
        // because the editor is gone by then.
        EXPECT_EQ(asked, (QStringList{QLatin1String(c.list), QLatin1String(c.caption), QStringLiteral("DisplayValue"),
                                      QLatin1String(c.label), QStringLiteral("50"), QStringLiteral("1"),
                                      QLatin1String(c.list), QLatin1String(c.caption), QStringLiteral("DisplayValue"),
                                      QLatin1String(c.label), QStringLiteral("50"), QStringLiteral("1")}));
        // typeID - 1 is the entry of the cancelled call. It is already stored but not yet shown.
        EXPECT_FALSE(afterCancel.contains(QStringLiteral("Entry %1").arg(typeID - 1)));
        // Refilling reads everything stored, so OK also brings in the entry from the cancelled
        // call along with its own.
        EXPECT_TRUE(afterOK.contains(QStringLiteral("Entry %1").arg(typeID - 1)));
        EXPECT_TRUE(afterOK.contains(QStringLiteral("Entry %1").arg(typeID)));
        EXPECT_EQ(withoutEditor, afterOK);
    }
}

TEST_F(NewClient, RefusedWhenTheInstallationMayNotCreateClients)
{
    // Overrides what the base fixture's SetUp switched on.
    Version::Flags().UseMultiClient = false;
    // The refusal has to come before the dialog, so the runner itself reports a failure if it is
    // ever called.
    Answer([](QDialog *) {
        ADD_FAILURE() << "no dialog expected";
        return 2;
    });
    EXPECT_EQ(fmClientAdd::AddClientRec(), -1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Please contact your System Administrator to add additional Clients."));
}

// ---- MultiClient menu

TEST_F(ClientScreens, MenuCommandsAreRegisteredUnderTheirItemNames)
{
    // The names below are looked up after this call; an item counts as registered when its command
    // is not an empty function.
    MultiClientCommands::RegisterMultiClientCommands();
    for (const char *item :
         {"Selectaclient1", "mniAddClient", "ReturnToMainDataset1", "ImportConfigurationListsforaClient1",
          "miSetSharedMapMode", "miGrowerRep", "EnterpriseStockTakeStatus1", "InventoryInterfaceSuccesses1",
          "InventoryTransferEvents", "BlockInterfaceErrors1", "RebuildStockNumbersforAllBusinessUnits1"})
        EXPECT_TRUE(bool(Scafold::MenuCommand(QLatin1String(item)))) << item;

    // The server-only interfacing reports say so.
    Scafold::MenuCommand(QStringLiteral("InventoryInterfaceErrors1"))();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("\"Inventory Interface Errors\" is not available")));
    // Items without a command do nothing.
    Scafold::MenuCommand(QStringLiteral("HarvestInterfaceErrors1"))();
    // The count is still 1, so the item without a command could be called without showing
    // anything.
    EXPECT_EQ(Shell.Messages.size(), 1);
}

// The refresh has to run even if the switch throws, because the window must match whichever client
// is open afterwards.
TEST_F(ClientScreens, SwitchToMainRefreshesEvenAfterAFailedSwitch)
{
    MultiClientCommands::RegisterMultiClientCommands();
    // Serves as the log and as the control: a word such as 'fail' or 'refuse' placed in it
    // beforehand is what the hooks look for.
    QStringList steps;
    auto &hooks = Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>();
    hooks.BeginLongCommand = [&] { steps << QStringLiteral("begin"); };
    hooks.EndLongCommand = [&] { steps << QStringLiteral("end"); };
    hooks.SetClientChoiceSuppressed = [&] { steps << QStringLiteral("suppress"); };
    hooks.RefreshAfterClientSwitch = [&](bool reminders) { steps << QStringLiteral("refresh %1").arg(reminders); };
    // False stops the command before anything else happens.
    hooks.CheckPastureBudgets = [&](bool) { return !steps.contains(QStringLiteral("refuse")); };
    // The switch is logged before it throws, so a failed one also appears in the expected steps.
    OnSwitch = [&](int id) {
        steps << QStringLiteral("switch %1").arg(id);
        if (steps.contains(QStringLiteral("fail")))
            throw Exception(QStringLiteral("locked"));
    };
    const auto command = Scafold::MenuCommand(QStringLiteral("ReturnToMainDataset1"));
    command();
    // The long command ends before the refresh starts, and the client choice is suppressed before
    // the switch.
    EXPECT_EQ(steps, (QStringList{"begin", "suppress", "switch 1", "end", "refresh 1"}));
    // The menu command passes true here, while a choice in the selection dialog passes false.
    EXPECT_TRUE(Calls.last().ViaDB);
    steps = QStringList{QStringLiteral("fail")};
    command();
    // After the leading 'fail' the steps are the same as before: the exception is caught, so the
    // long command still ends and the refresh still runs.
    EXPECT_EQ(steps, (QStringList{"fail", "begin", "suppress", "switch 1", "end", "refresh 1"}));
    // The error is recorded once, under the name of the menu routine.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Scafold.ReturnToMainDataset1Click()"));
    // The pasture budget may refuse; the crop-only edition does nothing.
    steps = QStringList{QStringLiteral("refuse")};
    command();
    Version::Flags().UseCropOnly = true;
    steps.clear();
    command();
    EXPECT_EQ(steps, QStringList{});
}

TEST_F(ClientScreens, OpeningTheMenuEnablesSwitchToMainOnlyOnAnotherClient)
{
    Row(3, QStringLiteral("Alpha"), QStringLiteral("CLIENT3.MDB"));
    Row(2, QStringLiteral("Demo"), QStringLiteral("BUDGET1.MDB"), QStringLiteral("BUDGET"));
    // Both actions are plain local objects, because the menu code needs only the two pointers and
    // no real menu.
    QAction toMain, mapMode;
    // Client 2 is a BUDGET row, for which returning to the main client stays disabled. The map
    // item appears only when Shift is held, and its caption names the mode that a click would
    // bring, not the present one.
    struct {
        int current;
        bool shift;
        bool shared;
        bool enabled;
        bool mapVisible;
        const char *caption;
    } cases[] = {
        {1, false, false, false, false, ""},
        {3, false, false, true, false, ""},
        {2, true, false, false, true, "Set New Map Mode: All clients share one map"},
        {3, true, true, true, true, "Set New Map Mode: Each client has their own map"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current);
        MultiClient::CurrentClientID = c.current;
        Global::SetSharedMapMode(c.shared);
        // Emptied before each case, so an empty caption afterwards means that a hidden item was
        // left without text.
        mapMode.setText(QString());
        MultiClientCommands::MultiClientMenuOpening(&toMain, &mapMode, c.shift);
        EXPECT_EQ(toMain.isEnabled(), c.enabled);
        EXPECT_EQ(mapMode.isVisible(), c.mapVisible);
        EXPECT_EQ(mapMode.text(), QLatin1String(c.caption));
    }
}

TEST_F(ClientScreens, SharedMapModeFlipsTheModeAndSaysSo)
{
    MultiClientCommands::RegisterMultiClientCommands();
    QStringList steps;
    // The map view must be closed before the mode changes under it and prepared again afterwards;
    // both hooks write to the same log, so their order can be checked.
    Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>().CloseFarmMapView = [&](bool clear) {
        steps << QStringLiteral("close %1").arg(clear);
    };
    Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>().PrepareVEKMapping = [&] {
        steps << QStringLiteral("prepare");
    };
    Global::SetSharedMapMode(false);
    Scafold::MenuCommand(QStringLiteral("miSetSharedMapMode"))();
    EXPECT_TRUE(Global::SharedMapMode());
    EXPECT_EQ(steps, (QStringList{"close 1", "prepare"}));
    // One change of mode goes through the client switch twice.
    EXPECT_EQ(Calls.size(), 2);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Map"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("All clients will now share one map"));
    // The same command flips the mode back, so the result depends on the mode it finds.
    Scafold::MenuCommand(QStringLiteral("miSetSharedMapMode"))();
    EXPECT_FALSE(Global::SharedMapMode());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Each client will now have their own map."));
}

// The hooks for the farm filter, the dataset switch and the program options all write to the log,
// so any refresh after a cancelled dialog would show up there.
TEST_F(ClientScreens, AddAClientThatCreatesNothingLeavesTheWindowAlone)
{
    MultiClientCommands::RegisterMultiClientCommands();
    QStringList steps;
    auto &hooks = Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>();
    hooks.Undock = [&] { steps << QStringLiteral("undock"); };
    hooks.RefreshFarmFilter = [&] { steps << QStringLiteral("farm filter"); };
    hooks.AfterDatasetSwitch = [&](int o) { steps << QStringLiteral("after %1").arg(o); };
    hooks.SetProgramOptions = [&](bool) { steps << QStringLiteral("options"); };
    // Every dialog that opens is cancelled at once.
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    Scafold::MenuCommand(QStringLiteral("mniAddClient"))();
    // Undocking happens before the dialog opens, so it is the one step that remains when nothing
    // was created.
    EXPECT_EQ(steps, QStringList{QStringLiteral("undock")});
    EXPECT_EQ(Register(QStringLiteral("SELECT COUNT(*) FROM ClientBudget")), QStringLiteral("1"));
}
