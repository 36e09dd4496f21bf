// The browser's look-ups on the chemical fixture: the contact dialog's values and the addresses its clicks open,
// the hosts dialog, and the regulator look-up with its offline note and its missing setting.

#include "lib/kestrabase/KestrabaseBrowser.h"
#include "lib/kestrabase/forms/KestrabaseLookups.h"
#include "lib/kestrabase/forms/fmKestrabase.h"
#include "platform/rtl/SharedLibrary.h"
#include "tests/lib/kestrabase/KestrabaseFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace KestrabaseGlobal;
using namespace KestrabaseBrowser;

namespace {

// Replaces the look-ups' two ways out, opening an address and asking whether the machine is
// online, with a list and a flag, so a test can read which addresses would have opened and choose
// the connection state.
class KestrabaseLookupsTest : public KestrabaseFixture {
protected:
    void SetUp() override
    {
        // Taken before the base SetUp runs and put back after the base TearDown, so the requests
        // object in force before the test is in force again afterwards, whatever is installed in
        // between.
        FShellRequests = &AppHooks::Requests();
        KestrabaseFixture::SetUp();
        // The address is kept fully encoded, so the expectations see the percent escapes. Both
        // callbacks capture this, which is why TearDown must unset them before the fixture goes.
        KestrabaseLookups::SetUrlOpener([this](const QUrl &Url) {
            Opened << Url.toString(QUrl::FullyEncoded);
            return true;
        });
        KestrabaseLookups::SetOnlineCheck([this] { return Online; });
    }
    void TearDown() override
    {
        KestrabaseLookups::SetUrlOpener(nullptr);
        KestrabaseLookups::SetOnlineCheck(nullptr);
        SetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, kRegulatorHostValue, QString());
        KestrabaseFixture::TearDown();
        AppHooks::SetRequests(FShellRequests);
    }
    // Runs Act on the next dialog once it shows, then closes it.
    static void OnDialog(const std::function<void(QDialog &)> &Act)
    {
        // The timer fires inside the modal loop of the dialog, so OnDialog must be called before
        // the code that opens it. Act is copied because the call has returned by then; locals it
        // refers to must live until the dialog has closed.
        QTimer::singleShot(0, [Act] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            EXPECT_NE(d, nullptr);
            // Without a modal dialog the expectation above records the failure and Act is skipped,
            // as it needs a dialog to work on.
            if (!d)
                return;
            Act(*d);
            const QString dir = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
            if (!dir.isEmpty())
                d->grab().save(dir + QStringLiteral("/kestrabase-") + d->objectName() + QStringLiteral(".png"));
            // Ends the modal loop, so the call that opened the dialog returns and the test can go
            // on to its checks.
            d->reject();
        });
    }
    TAppRequests *FShellRequests = nullptr;
    QStringList Opened;
    bool Online = true;
};

TEST(KestrabaseAddresses, OnlyWebAndMailAddressesOpenAndTheNumberIsEncoded)
{
    const std::pair<const char *, const char *> sites[] = {
        {"www.agri.example", "http://www.agri.example"},
        {"https://agri.example/x?y=1", "https://agri.example/x?y=1"},
        {"HTTP://Agri.example", "http://agri.example"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://agri.example", ""},
        {"   ", ""},
        {"mailto:x@y.z", ""},
    };
    for (const auto &[text, expected] : sites)
        EXPECT_EQ(WebSiteUrl(QString::fromLatin1(text)).toString(), QString::fromLatin1(expected)) << text;
    // Spaces around a mail address are trimmed, but one inside it, a question mark or an ampersand
    // makes the result invalid, so a stored address cannot add a subject or further recipients.
    EXPECT_EQ(MailUrl(QStringLiteral(" sales@agri.example ")).toString(), QStringLiteral("mailto:sales@agri.example"));
    for (const char *bad : {"", "x@y.z?subject=hi", "a b@c.d", "not an address", "x@y.z&cc=w@v.u"})
        EXPECT_FALSE(MailUrl(QString::fromLatin1(bad)).isValid()) << bad;
    // The number is trimmed first and then encoded: the inner space becomes %20, & becomes %26 and
    // = becomes %3D, so all of it stays within pcode instead of starting a parameter x.
    EXPECT_EQ(RegulatorDetailsUrl(QStringLiteral("portal.example"), QStringLiteral("  51 23&x=1 ")).toString(
                  QUrl::FullyEncoded),
              QStringLiteral("http://portal.example/PubcrisWebClient/details.do?view=general&pcode=51%2023%26x%3D1"));
    EXPECT_FALSE(RegulatorDetailsUrl(QStringLiteral("portal.example"), QStringLiteral("  ")).isValid());
    EXPECT_FALSE(RegulatorDetailsUrl(QString(), QStringLiteral("5123")).isValid());
    // Australia is titled by its regulator's short name; another country, such as Japan, by its
    // own.
    EXPECT_EQ(HostsTitle(QStringLiteral("Australia"), QStringLiteral("Glyphosate")), QStringLiteral("Glyphosate  (NRA)"));
    EXPECT_EQ(HostsTitle(QStringLiteral("Japan"), QStringLiteral("Glyphosate")), QStringLiteral("Glyphosate  (Japan)"));
}

TEST_F(KestrabaseLookupsTest, TheContactDialogShowsTheCompanyAndOpensOnlyItsWebAndMailAddresses)
{
    const struct {
        const char *WebSite, *Email;
        QStringList Expected;
    } cases[] = {
        {"www.agri.example", "sales@agri.example", {"http://www.agri.example", "mailto:sales@agri.example"}},
        {"javascript:alert(1)", "x@y.z?body=1", {}},
        {"file:///etc/passwd", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.WebSite);
        Opened.clear();
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("KestrabaseSeed"));
        // Only COMP_NAME comes from the table. The other columns are constants or parameters, so
        // each case can set the mail and web address without changing the fixture's data.
        q.SetSQL(QStringLiteral("SELECT COMP_NAME, 'Main Rd' AS ADDRESS, 'Hilltown' AS CITY, '5000' AS CODE, "
                                "'South Australia' AS STATE_NAME, '08 1234' AS PHONE, '' AS FAX, 'Jo' AS CONTACT, "
                                "'' AS MOBILE, :P0 AS EMAIL, :P1 AS WEBSITE, 'Call first' AS NOTES FROM "
                                "Kestrabase_COMPANY WHERE BRAND = 'OtherBrand'"));
        q.ParamByName(QStringLiteral("P0")).SetAsString(QString::fromLatin1(c.Email));
        q.ParamByName(QStringLiteral("P1")).SetAsString(QString::fromLatin1(c.WebSite));
        q.Open();
        QStringList shown;
        OnDialog([&](QDialog &d) {
            shown << d.windowTitle() << d.findChild<QLabel *>(QStringLiteral("stCOMP_NAME"))->text()
                  << d.findChild<QLabel *>(QStringLiteral("stCITY"))->text()
                  << d.findChild<QPushButton *>(QStringLiteral("stWEBSITE"))->text();
            // The web site is clicked before the mail address, which sets the order of the
            // addresses in Expected.
            d.findChild<QPushButton *>(QStringLiteral("stWEBSITE"))->click();
            d.findChild<QPushButton *>(QStringLiteral("stEMAIL"))->click();
        });
        KestrabaseLookups::ShowContactDetails(q);
        // The button still shows the stored web site text when clicking it opens nothing, as the
        // second and third cases show.
        EXPECT_EQ(shown, (QStringList{"Contact Details for selected Product", "Other Brand Ltd", "Hilltown",
                                      QString::fromLatin1(c.WebSite)}));
        EXPECT_EQ(Opened, c.Expected);
    }
}

TEST_F(KestrabaseLookupsTest, HostsDialogAndTheRegulatorLookUp)
{
    ASSERT_NE(CreateKestrabaseDataModule(), nullptr);
    QStringList seen;
    OnDialog([&](QDialog &d) {
        auto *grid = d.findChild<QTableWidget *>(QStringLiteral("grdHosts"));
        seen << d.findChild<QLabel *>(QStringLiteral("pnlTitle"))->text() << QString::number(grid->rowCount())
             << grid->item(0, 0)->text();
    });
    KestrabaseLookups::ShowMRLHostsDlg(QStringLiteral("Japan"), QStringLiteral("Glyphosate"));
    EXPECT_EQ(seen, (QStringList{"Glyphosate  (Japan)", "1", "Grapes"}));
    // The hosts query must be closed again once the dialog has gone, as the data module outlives
    // it.
    EXPECT_FALSE(dbKestrabase::dmKestrabase()->qryMRLHosts.Active());

    // No host setting: the message and nothing opened.
    KestrabaseLookups::DisplayDetailsViaTheRegulator(QStringLiteral("5123"));
    EXPECT_TRUE(Opened.isEmpty());
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts().at(0).startsWith(QStringLiteral("Please Note: Unable to open NRA website....\n\n")));

    // Offline: the note, then the look-up goes on with the trimmed number.
    Recorded.Boxes.clear();
    SetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, kRegulatorHostValue, QStringLiteral("portal.example"));
    Online = false;
    KestrabaseLookups::DisplayDetailsViaTheRegulator(QStringLiteral(" 5123 "));
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Please Note: You are not connected to the internet.\n"
                                                     "Please connect to use this feature.")});
    EXPECT_EQ(Opened, QStringList{QStringLiteral(
                          "http://portal.example/PubcrisWebClient/details.do?view=general&pcode=5123")});
    // Each wait cursor set during the look-ups has been taken back, on the path that ends early as
    // well.
    EXPECT_EQ(CursorWaitCount(), 0);
}

TEST_F(KestrabaseLookupsTest, TheBrowsersCompanyAndNumberValuesOpenTheContactAndTheRegulatorsPage)
{
    gSharedData = false;
    ASSERT_TRUE(SetVekDBPath(TVekAlias::KRNKestrabase, File()));
    SetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, kRegulatorHostValue, QStringLiteral("portal.example"));
    TKestrabaseDlgRequest request;
    request.CompanyCodes = {cdccInfoPest};
    request.IndustryTypes = {cditAny};
    request.ChemTypes = {cdctAny};
    request.Code = QStringLiteral("7000");
    QString contactTitle, company;
    // Runs inside the browser's modal loop, which ShowKestrabaseDlg below enters; the results are
    // checked after it returns.
    QTimer::singleShot(0, [&] {
        TKestrabaseMainForm *f = KestrabaseBrowserForm::gKestrabaseMainForm();
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->ProductFields.value(QStringLiteral("NRACode")), Qt::LeftButton);
        // Queued before the click on the brand, because that click returns only when the contact
        // dialog has closed. The browser itself is rejected after that, from the inside out.
        OnDialog([&](QDialog &d) {
            contactTitle = d.windowTitle();
            company = d.findChild<QLabel *>(QStringLiteral("stCOMP_NAME"))->text();
        });
        QTest::mouseClick(f->ProductFields.value(QStringLiteral("Brand")), Qt::LeftButton);
        f->reject();
    });
    KestrabaseBrowserForm::ShowKestrabaseDlg(request);
    // The page opened carries 7000, the code the browser was asked to show.
    EXPECT_EQ(Opened, QStringList{QStringLiteral(
                          "http://portal.example/PubcrisWebClient/details.do?view=general&pcode=7000")});
    EXPECT_EQ(contactTitle, QStringLiteral("Contact Details for selected Product"));
    EXPECT_EQ(company, QStringLiteral("Other Brand Ltd"));
}

// The look-ups ask the library file beside the program, which the program folder carries (the build puts it
// in build/vek), and it answers as Qt's network information does.
TEST(KestrabaseNetworkCheck, TheLibraryBesideTheProgramLoadsAndAnswersAsQtsNetworkInformation)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../../../../vek");
    const QString file = QDir(folder).filePath(KestrabaseLookups::NetworkLibraryFile);
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    TSharedLibrary library(QFile::encodeName(file).constData());
    // Starts as null, so an entry that Find leaves unset is caught by the assertion before the
    // pointer is called.
    int (*online)() = nullptr;
    library.Find(online, "VekNetworkOnline");
    EXPECT_NO_THROW(library.Check(QStringLiteral("The network check")));
    ASSERT_NE(online, nullptr);
    // The machine counts as online when Qt has no reachability backend or answers Unknown. Only a
    // definite answer other than Online, such as Local or Disconnected, counts as offline.
    bool expected = true;
    if (QNetworkInformation::instance() ||
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const auto reachability = QNetworkInformation::instance()->reachability();
        expected = reachability == QNetworkInformation::Reachability::Unknown ||
                   reachability == QNetworkInformation::Reachability::Online;
    }
    EXPECT_EQ(online() != 0, expected);
    // Given the folder alone, the look-up must find the library there and reach the same answer as
    // the direct call.
    EXPECT_EQ(KestrabaseLookups::NetworkOnline(folder), expected);
}

} // namespace
