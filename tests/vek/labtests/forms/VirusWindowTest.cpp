// The virus test records: the header's test type, test ID and comment stored as typed and shown, a record whose type
// is not listed hidden, the type row of the dialog only for an administrator, the results of text items shaded and
// locked, a deleted record taking its map links (other records' kept), the virus test types list and the screen.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// The apostrophe, double quotes, semicolon, LIKE wildcards and a character outside ASCII each
// upset a statement or a comparison that pastes text in unescaped, so a value that comes back
// unchanged was carried as data.
const QString kHostile = QStringLiteral("O'Neil \"7\"; 5%_*\u00b2");

class VirusWindow : public TVekDataFixture {
protected:
    // Type 9 is left out of VirusTestTypes on purpose, for the record whose type is not listed.
    // Item 1 is numeric ('N') and item 2 is text ('T'); the grid checks rely on them being rows 0
    // and 1.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The farm filter sits in the registry and outlives the fixture, so it is kept here before
        // being emptied and put back in TearDown.
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, "
                                  "'Top', 1)"));
        ExecValues(QStringLiteral("INSERT INTO VirusTestTypes (VirusTestTypeID, VirusTestType) VALUES (0, 'General'), "
                                  "(5, 'Leafroll')"));
        ExecValues(QStringLiteral("INSERT INTO VirusTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                                  "(1, 'GLRaV-3', 1, 'N', 0, 1), (2, 'Appearance', 2, 'T', NULL, NULL)"));
    }
    // The modal runner, the name question and the administrator source are global hooks that tests
    // fill with lambdas. One of those refers to a local list of its test, so a hook left behind
    // would point at a dead variable.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        TestRecordForms::SetAskName({});
        Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr;
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        TVekDataFixture::TearDown();
    }
    // Stores a record through AddRecord, the same call for every test, and returns its job number.
    // The map number is written afterwards by an UPDATE; with MapID 0 the record is left as
    // AddRecord made it.
    int Add(const QString &Site, int Type, int MapID = 0)
    {
        THeaderRow h;
        h.PdkID = 10;
        h.Year = QStringLiteral("2025");
        // A day number: 45667 is 10 January 2025, so 46000, 333 days later, is 9 December and
        // falls in the Year set above.
        h.TheDate = 46000;
        h.Site = Site;
        h.VirusTestTypeID = Type;
        h.TestID = kHostile;
        h.Comment = kHostile + QStringLiteral(" comment");
        const int job = AddRecord(Member(TMember::Virus), h);
        if (MapID > 0)
            ExecValues(QStringLiteral("UPDATE VirusRecs SET MapID = %1 WHERE JobNo = %2").arg(MapID).arg(job));
        return job;
    }
    FarmFilterServices::TFarmFilter FSavedFilter;
};

TEST_F(VirusWindow, TheHeadersOwnFieldsAndTheShadedResults)
{
    const int job = Add(QStringLiteral("S1"), 5);
    Add(QStringLiteral("S2"), 9); // a type no longer listed
    // QueryRows joins the columns of a row with a bar, so one string compares all four fields at
    // once.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VirusTestTypeID, TestID, Comment, PABRID FROM VirusRecs WHERE JobNo = %1")
                            .arg(job)),
              QStringList{QStringLiteral("5|") + kHostile + u'|' + kHostile + QStringLiteral(" comment|0")});
    const std::vector<THeaderRow> headers = LoadHeaders(Member(TMember::Virus), 10, QStringLiteral("2025"));
    // Two records were added but one is loaded: type 9 has no row in VirusTestTypes. ASSERT stops
    // the test here, since the next line indexes the first element.
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].VirusTestType, QStringLiteral("Leafroll"));

    TfrmVirusRecs w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Virus Test Records"));
    ASSERT_EQ(w.Headers().size(), 1u);
    EXPECT_EQ(w.lblSite->text(), QStringLiteral("S1"));
    EXPECT_EQ(w.lblTestType->text(), QStringLiteral("Leafroll"));
    EXPECT_EQ(w.lblTestID->text(), kHostile);
    // The text item's result is locked and shaded; the numeric one takes a value.
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    // Column 2 holds the result. Row 0 is GLRaV-3, the numeric item, and row 1 is Appearance, the
    // text item.
    EXPECT_TRUE(w.DBGrid1->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w.DBGrid1->item(1, 2)->flags() & Qt::ItemIsEditable);
    // The two backgrounds are compared with each other and not with a fixed colour, so the shade
    // itself may change.
    EXPECT_NE(w.DBGrid1->item(1, 2)->background(), w.DBGrid1->item(0, 2)->background());
    w.DBGrid1->setCurrentCell(1, 2);
    EXPECT_EQ(w.DBGrid1->currentColumn(), 3); // on to the comment
    // Setting the cell's text stands for typing. No button is pressed before the query, so the
    // window has to write the result as the cell changes.
    w.DBGrid1->item(0, 2)->setText(QStringLiteral("0.5"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID, Result FROM VirusRecsDet WHERE Result IS NOT NULL")),
              QStringList{QStringLiteral("1|0.5")});
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(VirusWindow, TheDialogsTypeRowIsAnAdministratorsAndCarriesTheFields)
{
    {
        TfrmTestRecsMaint d(Member(TMember::Virus), true);
        // isVisibleTo asks whether the row would show if the dialog did. The dialog is never shown
        // here, so isVisible would be false for every control.
        EXPECT_FALSE(d.cbVirusTestTypes->isVisibleTo(&d));
        d.edtTestID->setText(kHostile);
        const THeaderRow v = d.Values();
        EXPECT_EQ(v.VirusTestTypeID, 0); // a new record's type, kept
        EXPECT_EQ(v.TestID, kHostile);
    }
    // The source is in place before the second dialog is built; the first one, built without it,
    // has already gone out of scope.
    Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
    TfrmTestRecsMaint d(Member(TMember::Virus), false);
    ASSERT_TRUE(d.cbVirusTestTypes->isVisibleTo(&d));
    EXPECT_EQ(d.cbVirusTestTypes->count(), 2);
    d.cbVirusTestTypes->setCurrentIndex(d.cbVirusTestTypes->findText(QStringLiteral("Leafroll")));
    EXPECT_EQ(d.Values().VirusTestTypeID, 5);
    // The editor's new type is there when it closes.
    TestRecordForms::SetAskName([](const QString &, const QString &, QString &Value) {
        Value = QStringLiteral("Fanleaf");
        return true;
    });
    // Runs in place of the modal loop. It presses Add in the types editor, which takes "Fanleaf"
    // from the name hook above, and then reports the dialog as accepted; any other dialog is just
    // accepted.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *types = qobject_cast<TfrmVirusTestTypes *>(Dialog);
        if (types)
            types->btnAdd->click();
        return int(QDialog::Accepted);
    });
    d.btnVirusTestTypes->click();
    // The two types of SetUp and the new one. The selection must survive the refill of the list,
    // so Leafroll is still current and not the type just added.
    EXPECT_EQ(d.cbVirusTestTypes->count(), 3);
    EXPECT_EQ(d.cbVirusTestTypes->currentText(), QStringLiteral("Leafroll"));
}

TEST_F(VirusWindow, ADeletedRecordTakesItsMapLinksOnly)
{
    const int linked = Add(QStringLiteral("S1"), 5, 700);
    const int plain = Add(QStringLiteral("S2"), 5);
    ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, ObjectID, SubArea) VALUES (1, 700, 10, "
                              "71, True), (1, 701, 10, 72, True)"));
    // The record with map number 700 takes link 700. Link 701 belongs to neither record and must
    // stay, here and after the second deletion.
    DeleteRecord(Member(TMember::Virus), linked);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DataLinkID, ObjectID FROM MapLinks")), QStringList{"701|72"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo FROM VirusRecs")), QStringList{QString::number(plain)});
    // This record was given no map number, so its deletion has no link to take.
    DeleteRecord(Member(TMember::Virus), plain);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DataLinkID FROM MapLinks")), QStringList{"701"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM VirusRecsDet")), QStringList{"0"});
}

TEST_F(VirusWindow, TheTypesListAddsRenamesAndKeepsATypeInUse)
{
    Add(QStringLiteral("S1"), 5);
    // Handed out in this order: the first Add gets "leafroll", the second the awkward name, and
    // Rename gets "Fleck". Once the list is empty the hook returns false, as if the question were
    // cancelled.
    QStringList names{QStringLiteral("leafroll"), kHostile, QStringLiteral("Fleck")};
    TestRecordForms::SetAskName([&names](const QString &, const QString &, QString &Value) {
        if (names.isEmpty())
            return false;
        Value = names.takeFirst();
        return true;
    });
    TfrmVirusTestTypes list;
    list.btnAdd->click(); // "leafroll": taken, whatever the case
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{"Virus Test Type \"leafroll\" already exists\n\nPlease try again."});
    list.btnAdd->click();
    // The added type has to be the current one, because the Rename below acts on the current item.
    EXPECT_EQ(list.lstTypes->currentItem()->text(), kHostile);
    list.btnRename->click();
    // "Fleck" stands in place of the awkward name and not beside it, so Rename changed the row and
    // the refused "leafroll" left none.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VirusTestType FROM VirusTestTypes ORDER BY VirusTestType")),
              (QStringList{"Fleck", "General", "Leafroll"}));
    EXPECT_TRUE(list.Changed());
    // Leafroll is the type of a record: it stays.
    list.Reload(5);
    list.btnDelete->click();
    EXPECT_EQ(Shell.TakeMessageTexts(),
              QStringList{"\"Leafroll\" is the test type of virus test records and cannot be deleted."});
    list.lstTypes->setCurrentRow(0); // Fleck
    // 6 is the Yes answer. The deletion of Leafroll above was refused with a message, so it needed
    // no answer.
    Shell.MessageAnswers = {6};
    list.btnDelete->click();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VirusTestType FROM VirusTestTypes ORDER BY VirusTestType")),
              (QStringList{"General", "Leafroll"}));

    // The main window's item reaches the window.
    ScafoldCommands::ResetScreens();
    // Registration starts from an emptied screen list, so the lookup can only find what this call
    // added; the list is emptied again for the tests that follow.
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    EXPECT_TRUE(bool(ScafoldCommands::FindScreen(QStringLiteral("ShowVirusTestRecords"))));
    ScafoldCommands::ResetScreens();
}

} // namespace
