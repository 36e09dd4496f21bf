// The notice dialog on a client made from schema/: what it shows by type and mode, its refusals, and what Save and
// Cancel leave in the notice, transport, charge and statistics tables.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/advices/forms/LSSANRecs.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/shell/CompanySettings.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace LivestockFixture;

// Each test opens the notice dialog on a seeded database, drives its widgets directly and reads
// the tables back with queries. The fixture supplies station 900, contact 31 and one statistics
// row for job 500, which are the values the expected rows are built from. SetUp also turns on
// settings held outside the fixture object, so TearDown has to put each one back or it would carry
// over into the next test. Prepare(job, type, day) comes before any other use of a dialog, and
// SaveClick or reject ends it.
class SANRecsForm : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        ProgramOptions::Flags().CattleStation = true;
        // Dialogs open for editing only with this set; the end of the save test turns it off to
        // get view mode.
        LSEditRecs::SetLSLivestockWrite(true);
        // The window title and the number label are built from these two terms, so the expected
        // texts below depend on them.
        CompanySettings::LivestockTerms().LSShortSAN = QStringLiteral("SMA");
        CompanySettings::LivestockTerms().LSLongSAN = QStringLiteral("Stock Movement Advice");
        Exec(QStringLiteral("INSERT INTO QV_Stations (StationID, ClientID, Station, CurrentStation, IsCurrent) VALUES "
                            "(900, 1, 'Home Station', -1, -1)"));
        // The contact carries every role flag, so the same one can be chosen as consignee of a
        // sale and of a purchase. Its livestock number is what the purchase test expects to be
        // filled in.
        Exec(
            QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, Is_Client, Is_Agent, "
                           "Is_Carrier, IsCurrent, NationalLivestockNumber) VALUES (31, 1, 'Gulf Traders', -1, -1, -1, "
                           "-1, -1, 'QABC123')"));
        // SupplierID and SANID start at 0, so a save that writes them shows up as a changed row.
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, SupplierID, SANID, "
                            "ActivityID, Sales) VALUES (1, 500, %1, 10, %2, 0, 0, 1160, 5)")
                 .arg(MobEwes)
                 .arg(double(Day(3))));
    }
    void TearDown() override
    {
        LSEditRecs::ClearLSLivestockWrite();
        ProgramOptions::Flags().CattleStation = false;
        // Assigning a default-constructed value drops both terms set in SetUp at once.
        CompanySettings::LivestockTerms() = CompanySettings::TLivestockTerms();
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    // Joins three queries into one list, so a single comparison covers the notice, its transport
    // and the job's statistics. Columns are separated by a bar, as in "500|31|7" for job, supplier
    // and notice. The queries have no ORDER BY, so an exact comparison suits at most one row per
    // table.
    QStringList Rows()
    {
        return QueryRows(QStringLiteral("SELECT SANID, JobNo, SANType, StationID, Waybill FROM QV_san")) +
               QueryRows(QStringLiteral("SELECT SANID, TransportModeID FROM QV_Transport")) +
               QueryRows(QStringLiteral("SELECT JobNo, SupplierID, SANID FROM LS_MobStats WHERE JobNo = 500"));
    }
};

TEST_F(SANRecsForm, WhatTheDialogShowsByType)
{
    struct TCase {
        int Type;
        const char *Consignee, *Title;
        bool DOA, OtherSMA, PIC;
    };
    const TCase cases[] = {{0, "Consigned To :", "External Sale", false, false, false},
                           {1, "Consigned From :", "External Purchase", true, false, true},
                           {2, "Consigned From :", "Transfers In", true, true, false},
                           {7, "Consigned To Herd :", "Agistments Away", false, false, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Type);
        Tls_SANRecs form;
        // The cases use jobs 500, 501, 502 and 507, so none of them can meet a notice of another
        // case; only job 500 has a statistics row.
        form.Prepare(500 + c.Type, c.Type, Day(3));
        // isVisible is false for every child of a window that has not been shown, so without this
        // the visibility checks would fail.
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Stock Movement Advice"));
        EXPECT_EQ(form.lblConsignee->text(), QLatin1String(c.Consignee));
        EXPECT_EQ(form.lblTitle->text(), QLatin1String(c.Title));
        // The number is padded with zeros to five digits, so notice 42 would read "SMA Number :
        // 00042" followed by two spaces.
        EXPECT_EQ(form.lblSANNo->text(), QStringLiteral("SMA Number : %1  ").arg(form.SANID, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(form.edTotalDOA->isVisible(), c.DOA);
        EXPECT_EQ(form.edOtherSMA->isVisible(), c.OtherSMA);
        EXPECT_EQ(form.edNLN->isVisible(), c.PIC);
        EXPECT_TRUE(form.cbAgent->isVisible());
        EXPECT_FALSE(form.btReUse->isVisible());
        // A station is chosen (the first) and the consignee list holds the contact or the herds.
        EXPECT_EQ(form.cbStation->currentData().toInt() > 0, true);
        EXPECT_GT(form.cbConsignee->count(), 0);
        form.reject();
    }
    // Every notice the dialogs made went again with Cancel.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM QV_san")), QStringList{QStringLiteral("0")});
}

TEST_F(SANRecsForm, SaveWritesTheNoticeAndTheJobsSupplierAndCancelPutsAnEditBack)
{
    // Kept outside the blocks because the later dialogs are compared with what the first one
    // saved.
    int san = 0, station = 0;
    {
        Tls_SANRecs form;
        form.Prepare(500, 0, Day(3));
        san = form.SANID;
        // Without a last used station, the first of the list (a farm); the user takes the notice station.
        EXPECT_EQ(form.cbStation->currentData().toInt(), FarmRiver);
        form.cbStation->setCurrentIndex(form.cbStation->findData(900));
        station = 900;
        ASSERT_TRUE(form.cbConsignee->SetValue(QStringLiteral("31")));
        // The quotes check that the text survives being written to the database and read back.
        form.edWaybill->setText(QStringLiteral("W 'one'"));
        // This row is not posted here, yet the expected "5" below requires SaveClick to store it.
        form.Transport->Append();
        form.Transport->FieldByName(QStringLiteral("TransportModeID"))->SetAsInteger(5);
        ASSERT_TRUE(form.SaveClick());
    }
    const QStringList saved = Rows();
    EXPECT_EQ(saved, (QStringList{QStringLiteral("%1|500|0|%2|W 'one'").arg(san).arg(station),
                                  QStringLiteral("%1|5").arg(san), QStringLiteral("500|31|%1").arg(san)}));
    // The same notice opened again, changed and cancelled: every row as before.
    {
        Tls_SANRecs form;
        form.Prepare(500, 0, Day(3));
        EXPECT_TRUE(form.Existing);
        EXPECT_EQ(form.SANID, san);
        EXPECT_EQ(form.edWaybill->text(), QStringLiteral("W 'one'"));
        // One row is added and another removed, both already posted, so Cancel has to undo stored
        // changes and not just drop a pending edit.
        form.Transport->Append();
        form.Transport->FieldByName(QStringLiteral("TransportModeID"))->SetAsInteger(6);
        form.Transport->Post();
        form.Transport->First();
        form.Transport->Delete();
        // Changes the stored notice without going through the form, so Cancel must write the old
        // waybill back; discarding the typed text would not be enough.
        dbUtil::ExecSQL(QStringLiteral("UPDATE QV_san SET Waybill = 'changed'"));
        form.reject();
    }
    EXPECT_EQ(Rows(), saved);
    // The station of the saved new notice is remembered for the next one.
    {
        Tls_SANRecs form;
        // Job 501 has no notice yet, so station 900 can only come from the remembered choice;
        // without one, the first dialog started at FarmRiver.
        form.Prepare(501, 0, Day(3));
        EXPECT_EQ(form.cbStation->currentData().toInt(), station);
        form.reject();
    }
    // In view mode nothing can be changed and closing writes nothing.
    LSEditRecs::SetLSLivestockWrite(false);
    {
        Tls_SANRecs form;
        form.Prepare(500, 0, Day(3));
        EXPECT_EQ(form.btSave->text(), QStringLiteral("Close View Mode"));
        // This dialog is never shown, so the check asks whether the button would be visible if the
        // form were.
        EXPECT_FALSE(form.btCancel->isVisibleTo(&form));
        EXPECT_FALSE(form.edWaybill->isEnabled());
        // setText works on a disabled edit, which lets the test put in text that SaveClick must
        // then leave unsaved.
        form.edWaybill->setText(QStringLiteral("typed"));
        EXPECT_TRUE(form.SaveClick());
    }
    EXPECT_EQ(Rows(), saved);
}

TEST_F(SANRecsForm, TheStationAndTravelledWellRefusalsKeepTheDialogOpen)
{
    Tls_SANRecs form;
    form.Prepare(500, 2, Day(3));
    form.cbStation->setCurrentIndex(-1);
    // Drops whatever Prepare may have reported, so the count covers only the refusals.
    Shell.Messages.clear();
    EXPECT_FALSE(form.SaveClick());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please specify the Station before proceeding."));
    // With a station chosen, the next click gets past the first check and reaches the one for
    // stock that did not travel well.
    form.cbStation->setCurrentIndex(form.cbStation->findData(900));
    form.chkTravelledWell->setChecked(false);
    // Notes of blanks alone count as missing.
    form.edNotes->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(form.SaveClick());
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(
        Shell.Messages[1].Text.startsWith(QStringLiteral("You have indicated that the stock did not travel well")));
    form.edNotes->setPlainText(QStringLiteral("one lame"));
    EXPECT_TRUE(form.SaveClick());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TravelledWell, Notes, StationID FROM QV_san")),
              QStringList{QStringLiteral("False|one lame|900")});
}

TEST_F(SANRecsForm, APurchasesConsigneeFillsThePIC)
{
    Tls_SANRecs form;
    form.Prepare(500, 1, Day(3));
    // Choosing contact 31 is enough to fill the number; nothing is typed into edNLN.
    ASSERT_TRUE(form.cbConsignee->SetValue(QStringLiteral("31")));
    EXPECT_EQ(form.edNLN->text(), QStringLiteral("QABC123"));
    ASSERT_TRUE(form.SaveClick());
    EXPECT_EQ(form.NationalLivestockNumber, QStringLiteral("QABC123"));
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT SupplierID, NationalLivestockNumber FROM LS_MobStats WHERE JobNo = 500")),
        QStringList{QStringLiteral("31|QABC123")});
}

TEST_F(SANRecsForm, InClientCompanyModeTheStocksOwnHerdIsNotOffered)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    // TearDown does not reset this switch, so the guard does it however the test ends.
    const auto back = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false); });
    // Stored before Prepare with the same job and type, so the dialog opens notice 77 instead of
    // making a new one.
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, DisplaySANID, JobNo, SANType, Status, Cancelled, "
                        "StationID, TheDate) VALUES (77, 1, 77, 600, 7, 'O', 0, 900, %1)")
             .arg(double(Day(3))));
    // The ewes on this row make sheep the current herd of the notice, which is the herd that must
    // be absent from the list.
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, SANID, ActivityID) VALUES "
                        "(1, 600, %1, 10, %2, 77, 1172)")
             .arg(MobEwes)
             .arg(double(Day(3))));
    Tls_SANRecs form;
    form.Prepare(600, 7, Day(3));
    EXPECT_EQ(form.GetCurrentHerdID(), QString::number(CatSheep));
    // findText gives -1 when there is no such entry, so below 0 means not offered and 0 or more
    // means offered.
    EXPECT_LT(form.cbConsignee->findText(QStringLiteral("Sheep")), 0);
    EXPECT_GE(form.cbConsignee->findText(QStringLiteral("Cattle")), 0);
    // Outside the wizard the herd is not changed.
    EXPECT_FALSE(form.cbConsignee->isEnabled());
    EXPECT_TRUE(form.lblSANNo->text().startsWith(QStringLiteral("SMA Number : 00077")));
    form.reject();
}
