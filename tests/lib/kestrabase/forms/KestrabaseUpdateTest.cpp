// The online update of the Merado rows: the version file's blocks and numbers, the question, and the update from
// the browser's menu item against the loopback server over https (the test CA trusted by the installation's
// setting): the Merado rows replaced by the archive's, the InfoPest rows untouched, empty provider codes filled,
// the version row written; and the refusals (an http address or a redirect to http never carries the access
// value, an archive without the dataset or with other members (a database file among them) changes nothing).

#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseUpdate.h"
#include "lib/kestrabase/forms/fmKestrabase.h"
#include "platform/db/Engine.h"
#include "platform/zip/Zip.h"
#include "tests/lib/kestrabase/KestrabaseFixture.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

using namespace KestrabaseGlobal;
using namespace KestrabaseUpdate;
using TestSupport::THttpRequest;
using TestSupport::THttpResponse;
using TestSupport::TLoopbackHttpServer;

namespace {

// Joins the rows into one std::string so that a failed comparison prints readable row lists. An
// empty list gives an empty string.
std::string J(const QStringList &Rows)
{
    return Rows.join(u'\n').toStdString();
}

// Needs neither database nor server. The three possible outcomes (a block found, none found, an
// exception) are turned into one text per case, so a single comparison serves the whole table.
TEST(KestrabaseVersionFile, EachBlockAnswersForItsProvider)
{
    // The end of this test changes the process-wide separators, so they are pinned both here and
    // on leaving. Without that, later tests would inherit a decimal comma.
    TestSupport::PinFormatSettings();
    struct TCase {
        const char *What;
        const char *Text;
        TKestrabaseCompanyCode Provider;
        const char *Expected; // "date|size", "none" or "raises"
    };
    // The expected values fix the parser's rules: a block starts at its App line, and its
    // CompanyCode may come last. A block naming no provider counts as Merado's. Case, spaces
    // around the equals sign and CRLF line ends do not matter. A missing size or an unreadable
    // date means "none", while an unknown provider raises. In the broken block case the first App
    // line has neither date nor size, and the second starts afresh, giving 47000|5.
    const TCase cases[] = {
        {"one block without a provider", "App=Kestrabase\nDate=45000.5\nFileSize=2048", cdccMerado, "45000.5|2048"},
        {"Merado then InfoPest", "app = Kestrabase\r\nDATE=45001\r\nFileSize=10\r\nCompanyCode=Merado\r\n"
                                 "App=Kestrabase\r\nDate=46000\r\nFileSize=20\r\nCompanyCode=InfoPest",
         cdccMerado, "45001|10"},
        {"the InfoPest block asked for", "App=Kestrabase\nDate=45001\nFileSize=10\nCompanyCode=Merado\n"
                                         "App=Kestrabase\nDate=46000\nFileSize=20\nCompanyCode=InfoPest",
         cdccInfoPest, "46000|20"},
        {"InfoPest only", "App=Kestrabase\nDate=46000\nFileSize=20\nCompanyCode=InfoPest", cdccMerado, "none"},
        {"another application", "App=Other\nDate=46000\nFileSize=20", cdccMerado, "none"},
        {"unknown provider", "App=Kestrabase\nDate=46000\nFileSize=20\nCompanyCode=Acme", cdccMerado, "raises"},
        {"no size line", "App=Kestrabase\nDate=46000\nCompanyCode=Merado", cdccMerado, "none"},
        {"a broken block then a whole one", "App=Kestrabase\nApp=Kestrabase\nDate=47000\nFileSize=5", cdccMerado,
         "47000|5"},
        {"unreadable date", "App=Kestrabase\nDate=soon\nFileSize=5", cdccMerado, "none"},
        {"empty", "  \n ", cdccMerado, "none"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        TVersionInfo info;
        QString got;
        try {
            // Ten significant digits in 'g' format drop trailing zeros, so 45000.5 and 2048 come
            // out as "45000.5|2048". A plain %1 ignores the locale, so the expected texts can use
            // a point.
            got = ParseVersionFile(QString::fromUtf8(c.Text), c.Provider, info)
                      ? QStringLiteral("%1|%2").arg(info.Date, 0, 'g', 10).arg(info.Size, 0, 'g', 10)
                      : QStringLiteral("none");
        } catch (const Exception &) {
            // Caught inside the loop so that the remaining cases still run after one that raises.
            got = QStringLiteral("raises");
        }
        EXPECT_EQ(got.toStdString(), c.Expected);
    }
    // A decimal-comma machine still reads the file's "." and its own ",".
    SysUtils::FormatSettings().DecimalSeparator = u',';
    // The point becomes the thousands separator here. Reading by these settings alone could take
    // 45000.25 for 4500025, which the next check rules out.
    SysUtils::FormatSettings().ThousandSeparator = u'.';
    EXPECT_DOUBLE_EQ(ReadNumber(QStringLiteral("45000.25")), 45000.25);
    EXPECT_DOUBLE_EQ(ReadNumber(QStringLiteral("45000,75")), 45000.75);
    // Text that is no number gives 0 instead of an exception.
    EXPECT_DOUBLE_EQ(ReadNumber(QStringLiteral("x")), 0);
    TestSupport::PinFormatSettings();
}

// The texts the status panel takes, each change once, blanks left out.
struct TStatusTexts {
    QStringList Seen;
    // Drops only a repeat of the last recorded text: A, A, blank, B, A is kept as A, B, A. A blank
    // does not separate repeats, so A, blank, A is kept as a single A.
    void Add(const QString &Text)
    {
        if (!Text.isEmpty() && (Seen.isEmpty() || Seen.last() != Text))
            Seen << Text;
    }
};

// Adds to the database fixture what an update needs: the server settings, the status texts and a
// second folder. Archives and import data go to FDir2, so the listing of FDir can be compared
// before and after an install without the test's own files showing up in it.
class KestrabaseUpdateTest : public KestrabaseFixture {
protected:
    void SetUp() override
    {
        // Taken before the base SetUp runs, so that this is the handler in force before the
        // fixture. TearDown puts it back, and one test uses it to get the real message box.
        FShellRequests = &AppHooks::Requests();
        KestrabaseFixture::SetUp();
        gSharedData = false;
        // A fatal assertion, because googletest then skips the test body. An update must not run
        // when the alias does not point at the test's own database.
        ASSERT_TRUE(SetVekDBPath(TVekAlias::KRNKestrabase, File()));
        SetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, kTrustedCAValue, TLoopbackHttpServer::TestCAFile());
        SetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, kAccessValue, QStringLiteral("secretab"));
        KestrabaseImport::DataFolderOverride() = FDir2.path();
    }
    void TearDown() override
    {
        // Clears up after a test that failed with the archive still on disk. When there is none,
        // remove just returns false.
        QFile::remove(ArchiveFileName());
        // The override is global and FDir2 is deleted with the fixture, so leaving it set would
        // point later tests at a folder that is gone.
        KestrabaseImport::DataFolderOverride().clear();
        // A test stopped by a fatal assertion between Close and Open leaves the database closed.
        // The base TearDown is handed an open one either way.
        if (!FDb->Connected())
            FDb->Open();
        KestrabaseFixture::TearDown();
        AppHooks::SetRequests(FShellRequests);
    }
    TAppRequests *FShellRequests = nullptr;

    // Tables is inserted as it stands, so the caller supplies complete, closed table elements. An
    // empty string gives a dataset without tables.
    static QByteArray Dataset(const QString &Tables)
    {
        return (QStringLiteral("<?xml version=\"1.0\"?>\n<root>\n<parameters>\n<TimeStamp>20261230T16:00:00</TimeStamp>\n"
                               "</parameters>\n<tables>\n") + Tables + QStringLiteral("</tables>\n</root>\n"))
            .toUtf8();
    }
    // Writes the members in the given order to a numbered file in FDir2 and returns its bytes for
    // a server to send. Numbering starts at 1, so a test's first archive is a1.zip, a name that
    // the killed install test relies on.
    QByteArray Archive(const QList<QPair<QString, QByteArray>> &Members)
    {
        const QString name = FDir2.filePath(QStringLiteral("a%1.zip").arg(++FArchives));
        Zip::TZipWriter writer(name);
        for (const auto &[member, data] : Members)
            writer.AddData(member, data);
        // Committed before the file is read back, otherwise the bytes returned could be an
        // unfinished archive.
        writer.Commit();
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static THttpResponse Answer(const QByteArray &Body)
    {
        THttpResponse r;
        r.Body = Body;
        return r;
    }
    // Opens the browser on the Merado rows, clicks the update command and closes it.
    void RunUpdateFromTheMenu(const QString &Server)
    {
        // Written on each run, so one test can send the browser to several servers in turn.
        SetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, kServerValue, Server);
        // The test's own connection stays closed for the whole run, so it holds nothing on the
        // file while the update writes. It is opened again at the end for the checks that follow.
        FDb->Close();
        Status.Seen.clear();
        // ShowKestrabaseDlg does not return until the form is closed. The clicks are therefore
        // queued beforehand and run inside the dialog's own event loop, when the form exists.
        QTimer::singleShot(0, [this] {
            TKestrabaseMainForm *form = KestrabaseBrowserForm::gKestrabaseMainForm();
            ASSERT_NE(form, nullptr);
            // Connected before the command is triggered so that the first status text is not
            // missed. With the form as context object, the connection ends together with the form
            // whose pointer it captures.
            QObject::connect(form, &TKestrabaseMainForm::StatusShown, form, [this, form](const QString &T) {
                Status.Add(T);
                // A picture of the window while the archive comes in.
                const QString shots = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
                // Taken only when the screenshot folder is set. "2.0 Kb" is the announced
                // FileSize, 2048 / 1024.
                if (!shots.isEmpty() && T.startsWith(QLatin1String(" Downloading")) && T.endsWith(QLatin1String("of 2.0 Kb ")))
                    form->grab().save(shots + QStringLiteral("/kestrabase-update-downloading.png"));
            });
            EXPECT_TRUE(form->actUpdate->isVisible());
            form->actUpdate->trigger();
            // trigger() comes back once the update has ended, so these two checks show that the
            // window is usable again after a success, a refusal or a failure alike.
            EXPECT_TRUE(form->isEnabled());
            EXPECT_TRUE(form->pc->isEnabled());
            // Ends the dialog's event loop. Without it ShowKestrabaseDlg would not return and the
            // test would hang.
            form->reject();
        });
        TKestrabaseDlgRequest request;
        request.CompanyCodes = {cdccMerado};
        KestrabaseBrowserForm::ShowKestrabaseDlg(request);
        FDb->Open();
    }
    // The contents of the four tables as one list, taken before and after an update that must
    // change nothing. VERSION is included, so a version row written without its data would show
    // too.
    QStringList Everything()
    {
        QStringList all;
        for (const char *t : {"Kestrabase_PRODUCT", "Kestrabase_HAZARD", "Kestrabase_PEST", "VERSION"})
            all << AllRows(QLatin1String(t), QString());
        return all;
    }
    QStringList FolderFiles() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir FDir2;
    int FArchives = 0;
    TStatusTexts Status;
};

// One complete Merado block. Its size appears as "2.0 Kb" in the question and the status panel,
// and its date, 50000.5, is what the version row is searched for.
const char *kVersion = "App=Kestrabase\r\nDate=50000.5\r\nFileSize=2048\r\nCompanyCode=Merado\r\n";

// Two runs against one server. The first installs the archive and stores the version date; the
// second meets the same date in the version file and stops without a question.
TEST_F(KestrabaseUpdateTest, TheMenusUpdateReplacesTheMeradoRowsAndLeavesInfoPestAlone)
{
    // The dataset lies in a subfolder under an upper-case name, so finding it depends on neither
    // folder nor case. The second record has an empty CompanyCode and must come out as a Merado
    // row.
    const QByteArray zip = Archive(
        {{QStringLiteral("data/KESTRABASE.XML"),
          Dataset(QStringLiteral("<Kestrabase_PRODUCT>\n<record>\n<CompanyCode>Merado</CompanyCode>\n<PRODUCT>New Spray</PRODUCT>\n"
                                 "<NRACODE>9911</NRACODE>\n</record>\n<record>\n<CompanyCode></CompanyCode>\n"
                                 "<PRODUCT>Blank Code</PRODUCT>\n</record>\n</Kestrabase_PRODUCT>\n"))}});
    // Whatever is not the version file is answered with the archive, so the test does not depend
    // on the archive's exact path.
    TLoopbackHttpServer server(
        [&](const THttpRequest &R) {
            return R.Target.startsWith("/Clients/Kestrabase/Version.txt") ? Answer(kVersion) : Answer(zip);
        },
        TLoopbackHttpServer::TestServerTls());
    // Read before the update, as these rows are the yardstick for what it must leave alone.
    const QStringList infoPest = AllRows(QStringLiteral("Kestrabase_PRODUCT"), QStringLiteral("WHERE CompanyCode = 'InfoPest'"));
    const QStringList hazards = AllRows(QStringLiteral("Kestrabase_HAZARD"), QString());
    Recorded.Answers << kAppResultYes;
    RunUpdateFromTheMenu(server.Url(QString()));
    const QStringList boxes = BoxTexts();
    // Fatal, because the next lines index the list.
    ASSERT_GE(boxes.size(), 2) << J(boxes);
    // Only the beginning and the end of the question are compared; the formatted date between them
    // is left open.
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral(
        "Confirmation: An Merado Chemical Database update is now available for download....\n\nDo you wish to "
        "download and install the latest update file now?\n\nFile Version Date : ")))
        << J(boxes);
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("File size (Approx.) : 2.0 Kb"))) << J(boxes);
    EXPECT_EQ(boxes.last(), QStringLiteral("Please Note: Update complete.")) << J(boxes);
    // The status panel: the version file's transfer (no size announced yet), the archive's in kilobytes of the
    // announced size, the unpacking, the import's progress.
    ASSERT_FALSE(Status.Seen.isEmpty());
    EXPECT_EQ(Status.Seen.first().toStdString(), " Downloading 0.0 Kb of 0.0 Kb ") << J(Status.Seen);
    const auto at = [this](const QString &Text) { return Status.Seen.indexOf(Text); };
    EXPECT_LT(at(QStringLiteral(" Downloading 0.0 Kb of 2.0 Kb ")), at(QStringLiteral("Extracting Update File 0% complete")))
        << J(Status.Seen);
    EXPECT_LT(at(QStringLiteral("Extracting Update File 0% complete")), at(QStringLiteral(" Update Progress 100% complete")))
        << J(Status.Seen);
    // The second record brought no NRACODE, which the row text shows as "~".
    EXPECT_EQ(J(Select(QStringLiteral("SELECT PRODUCT, NRACODE FROM Kestrabase_PRODUCT WHERE CompanyCode = 'Merado' ORDER BY PRODUCT"),
                       {QStringLiteral("PRODUCT"), QStringLiteral("NRACODE")})),
              J({QStringLiteral("Blank Code|~"), QStringLiteral("New Spray|9911")}));
    EXPECT_EQ(J(AllRows(QStringLiteral("Kestrabase_PRODUCT"), QStringLiteral("WHERE CompanyCode = 'InfoPest'"))), J(infoPest));
    // Tables the archive does not hold keep their rows.
    EXPECT_EQ(J(AllRows(QStringLiteral("Kestrabase_HAZARD"), QString())), J(hazards));
    // The stored date is a floating-point number, so it is looked for between 49999 and 50001
    // instead of by equality.
    EXPECT_EQ(J(Select(QStringLiteral("SELECT CompanyCode FROM VERSION WHERE VersionDate > 49999 AND VersionDate < 50001"),
                       {QStringLiteral("CompanyCode")})),
              J({QStringLiteral("Merado")}));
    // The archive request carried the access value over TLS.
    bool sent = false;
    // Both conditions must hold for the same request; the access value in one and TLS in another
    // would not count.
    for (const THttpRequest &r : server.Requests())
        sent = sent || (r.Target.contains("p=secretab") && r.OverTls);
    EXPECT_TRUE(sent);
    EXPECT_FALSE(QFileInfo::exists(ArchiveFileName()));
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(QStringLiteral("Kestrabase.old"))));

    // Asked again: the same date is up to date.
    Recorded.Boxes.clear();
    // The boxes were cleared first, so the comparison proves that the "up to date" note is the
    // only box of this run.
    RunUpdateFromTheMenu(server.Url(QString()));
    EXPECT_EQ(J(BoxTexts()), J({QStringLiteral("Please Note: This version is up to date.")}));
}

TEST_F(KestrabaseUpdateTest, TheQuestionIsAskedInTheProgramsMessageBox)
{
    TLoopbackHttpServer server([](const THttpRequest &) { return Answer(kVersion); }, TLoopbackHttpServer::TestServerTls());
    // The shell's own box this time: found on screen, pictured and cancelled.
    AppHooks::SetRequests(FShellRequests);
    // Also serves as the done flag: once the label texts are in, later timer ticks return at once.
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the question opens, the active modal widget is the browser itself. It must be
        // passed over, or the poll would close the browser instead of the box.
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box == KestrabaseBrowserForm::gKestrabaseMainForm() || !shown.isEmpty())
            return;
        for (QLabel *label : box->findChildren<QLabel *>())
            shown << label->text();
        const QString shots = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            box->grab().save(shots + QStringLiteral("/kestrabase-update-question.png"));
        // Rejecting counts as not answering Yes, so the update ends there and the browser's event
        // loop goes on.
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
    });
    // The timer keeps firing inside the box's own event loop, which is how the box can be closed
    // while the update waits for its answer.
    poll.start(20);
    RunUpdateFromTheMenu(server.Url(QString()));
    AppHooks::SetRequests(&Recorded);
    const QString all = shown.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("An Merado Chemical Database update is now available for download."))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("File size (Approx.) : 2.0 Kb"))) << all.toStdString();
    // Not answered Yes: nothing was fetched but the version file.
    EXPECT_EQ(server.Requests().size(), 1);
}

// Three refusals in one test: the answer No, a server address over http, and a redirect of the
// archive away from https. The tables are compared with the same starting state after the first
// and after the last.
TEST_F(KestrabaseUpdateTest, NoChangesNothingAndTheAccessValueNeverLeavesWithoutTls)
{
    // One handler serves both servers, so this counts archive requests wherever they arrive.
    int archives = 0;
    const auto handler = [&](const THttpRequest &R) {
        if (R.Target.contains("Downloads"))
            ++archives;
        return R.Target.startsWith("/Clients/Kestrabase/Version.txt") ? Answer(kVersion) : Answer("not a zip");
    };
    TLoopbackHttpServer plain(handler);
    TLoopbackHttpServer secure(handler, TLoopbackHttpServer::TestServerTls());
    const QStringList before = Everything();
    Recorded.Answers << kAppResultNo;
    RunUpdateFromTheMenu(secure.Url(QString()));
    EXPECT_EQ(secure.Requests().size(), 1);
    EXPECT_EQ(archives, 0);
    EXPECT_EQ(J(Everything()), J(before));

    // Over http even the version check is refused before the request: no question, the window enabled again.
    Recorded.Boxes.clear();
    RunUpdateFromTheMenu(plain.Url(QString()));
    // Stricter than counting requests: not even a connection was opened, so nothing at all was
    // sent in clear.
    EXPECT_EQ(plain.Connections(), 0);
    EXPECT_EQ(archives, 0);
    ASSERT_FALSE(Recorded.Boxes.isEmpty());
    EXPECT_EQ(Recorded.Boxes.last().Text,
              QStringLiteral("Update file currently unavailable...\n\nThe update server's address must start with https://."));
    EXPECT_FALSE(QFileInfo::exists(ArchiveFileName()));

    // Over https, a redirect of the archive to http or to a file is not followed.
    for (const QByteArray &to : {plain.Url(QStringLiteral("/stolen")).toUtf8(), QByteArray("file:///etc/passwd")}) {
        SCOPED_TRACE(to.toStdString());
        TLoopbackHttpServer tls(
            [&](const THttpRequest &R) {
                // The version file is answered normally so that the update gets as far as asking
                // for the archive. Only that second request is redirected.
                if (R.Target.startsWith("/Clients/Kestrabase/Version.txt"))
                    return Answer(kVersion);
                THttpResponse moved;
                moved.Status = 302;
                moved.Headers << qMakePair(QByteArray("Location"), to);
                return moved;
            },
            TLoopbackHttpServer::TestServerTls());
        Recorded.Boxes.clear();
        Recorded.Answers << kAppResultYes;
        RunUpdateFromTheMenu(tls.Url(QString()));
        // The plain server outlives both passes, so a followed redirect would show up in its
        // request list.
        for (const THttpRequest &r : plain.Requests())
            EXPECT_FALSE(r.Target.contains("stolen")) << r.Target.toStdString();
        ASSERT_FALSE(Recorded.Boxes.isEmpty());
        EXPECT_TRUE(Recorded.Boxes.last().Text.startsWith(QStringLiteral("Update file currently unavailable...")));
        EXPECT_FALSE(QFileInfo::exists(ArchiveFileName()));
    }
    EXPECT_EQ(J(Everything()), J(before));
}

TEST_F(KestrabaseUpdateTest, AnArchiveThatCannotBeInstalledLeavesTheDatabaseAndItsFolderAsTheyWere)
{
    // The folder is listed with the database closed, here and after each run, so that temporary
    // files of an open database cannot differ between the listings.
    FDb->Close();
    const QStringList files = FolderFiles();
    FDb->Open();
    const QStringList before = Everything();
    // Two Merado hazards of one schedule break the unique index half-way through the import.
    const QByteArray failing = Archive(
        {{QStringLiteral("Kestrabase.xml"),
          Dataset(QStringLiteral("<Kestrabase_PEST>\n<record>\n<CompanyCode>Merado</CompanyCode>\n<PESTNAME>Mite</PESTNAME>\n"
                                 "</record>\n</Kestrabase_PEST>\n<Kestrabase_HAZARD>\n<record>\n<CompanyCode>Merado</CompanyCode>\n"
                                 "<SCHEDULE>S5</SCHEDULE>\n</record>\n<record>\n<CompanyCode>Merado</CompanyCode>\n"
                                 "<SCHEDULE>S5</SCHEDULE>\n</record>\n</Kestrabase_HAZARD>\n"))},
         {QStringLiteral("Kestrabase.mdb"), QByteArray("replaced!")},
         {QStringLiteral("Kestrabase/Other.txt"), QByteArray("beside")}});
    // Holds a database file but no dataset, so there is nothing to import and the file must not be
    // unpacked over the real one.
    const QByteArray empty = Archive({{QStringLiteral("Kestrabase.mdb"), QByteArray("replaced!")}});
    // The first archive gets through unpacking and fails in the import, after a table that would
    // have succeeded, so that table's changes must be undone as well. The second fails earlier, at
    // unpacking. It has to come last, because the check after the loop reads the message it left.
    for (const QByteArray *zip : {&failing, &empty}) {
        TLoopbackHttpServer server(
            [&](const THttpRequest &R) {
                return R.Target.startsWith("/Clients/Kestrabase/Version.txt") ? Answer(kVersion) : Answer(*zip);
            },
            TLoopbackHttpServer::TestServerTls());
        Recorded.Boxes.clear();
        Recorded.Answers << kAppResultYes;
        RunUpdateFromTheMenu(server.Url(QString()));
        ASSERT_FALSE(Recorded.Boxes.isEmpty());
        EXPECT_TRUE(Recorded.Boxes.last().Text.startsWith(QStringLiteral(
            "Unable to install update file...\n\nThe Chemical database file maybe currently in use?")))
            << J(BoxTexts());
        EXPECT_EQ(J(Everything()), J(before));
        FDb->Close();
        EXPECT_EQ(J(FolderFiles()), J(files));
        FDb->Open();
        // Equal rows do not prove a sound file. SQLite's integrity check also covers page
        // structure and indexes, and answers "ok" when it finds nothing wrong.
        EXPECT_EQ(TEngine::Instance().Scalar(QStringLiteral("PRAGMA \"%1\".integrity_check").arg(FDb->Schema())).toString(),
                  QStringLiteral("ok"));
    }
    EXPECT_TRUE(Recorded.Boxes.last().Text.endsWith(QStringLiteral("Unable to extract update file.")));
}

TEST_F(KestrabaseUpdateTest, AnInstallKilledHalfWayLeavesTheDatabaseAsItWas)
{
    // Each product name has at least 37 characters, so 3000 of them come to more than 110,000
    // bytes, well over the 16384 allowed below. The install therefore cannot finish within the
    // limit.
    QString rows;
    for (int i = 0; i < 3000; ++i)
        rows += QStringLiteral("<record>\n<CompanyCode>Merado</CompanyCode>\n<PRODUCT>Served product number %1 of the "
                               "update</PRODUCT>\n</record>\n")
                    .arg(i);
    // The returned bytes are not needed. InstallUpdate is called directly on the file, without
    // server or browser.
    Archive({{QStringLiteral("Kestrabase.xml"),
              Dataset(QStringLiteral("<Kestrabase_PRODUCT>\n") + rows + QStringLiteral("</Kestrabase_PRODUCT>\n"))}});
    const QString archive = FDir2.filePath(QStringLiteral("a1.zip"));
    const QStringList before = Everything();
    FDb->Close();
    // Nothing of the test's own should be using the database when its size is measured and the
    // writer starts.
    TEngine::Instance().DetachIdle();
    // Measured from the present size, so that the limit falls in the middle of the install's
    // writing and not before it begins.
    const long limit = long(QFileInfo(File()).size()) + 16384;
    // Must be true for the rest to mean anything: an install that ran to its end would not test
    // recovery from an interrupted one.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(
        limit, [&] { InstallUpdate(archive, QStringLiteral("Merado"), {}); }));
    // Reopening puts the database through whatever recovery the interrupted write calls for, so
    // the checks see what a user would find at the next start.
    FDb->Open();
    EXPECT_EQ(TEngine::Instance().Scalar(QStringLiteral("PRAGMA \"%1\".integrity_check").arg(FDb->Schema())).toString(),
              QStringLiteral("ok"));
    EXPECT_EQ(J(Everything()), J(before));
}

// Opens the browser once per case and reads the version panel. A hand cursor goes with the hint to
// click for Merado, an arrow with the advice to contact the provider for InfoPest.
TEST_F(KestrabaseUpdateTest, TheVersionPanelNamesTheProvidersVersionAndWhatAClickDoes)
{
    struct TCase {
        TKestrabaseCompanyCode Provider;
        bool EmptyDate;
        const char *Text, *HintEnd;
        Qt::CursorShape Cursor;
    };
    // The case without a date has to stay last: its UPDATE clears VersionDate for all providers
    // and is not undone between cases.
    for (const TCase &c : {TCase{cdccMerado, false, "Merado Version : 6th. Jul 2009",
                                 "Click to check if an update is available.", Qt::PointingHandCursor},
                           TCase{cdccInfoPest, false, "InfoPest Version : 6th. Jul 2009",
                                 "Data may be out of date. Please contact InfoPest for the latest version.",
                                 Qt::ArrowCursor},
                           TCase{cdccMerado, true, "Merado Version : <Not Available>",
                                 "Click to check if an update is available.", Qt::PointingHandCursor}}) {
        SCOPED_TRACE(c.Text);
        if (c.EmptyDate)
            FDb->Execute(QStringLiteral("UPDATE VERSION SET VersionDate = NULL"));
        FDb->Close();
        QString text, hint;
        bool visible = false;
        // A start value that no case expects, so a cursor that was never read fails the
        // comparison.
        Qt::CursorShape cursor = Qt::BlankCursor;
        // The panel's values are copied out while the form is open and checked only after the
        // dialog has returned, when the form may be gone.
        QTimer::singleShot(0, [&] {
            TKestrabaseMainForm *form = KestrabaseBrowserForm::gKestrabaseMainForm();
            ASSERT_NE(form, nullptr);
            text = form->pnlVersion->text();
            hint = form->pnlVersion->toolTip();
            // isHidden reports whether the panel itself was hidden, whatever the state of its
            // parents.
            visible = !form->pnlVersion->isHidden();
            cursor = form->pnlVersion->cursor().shape();
            form->reject();
        });
        TKestrabaseDlgRequest request;
        request.CompanyCodes = {c.Provider};
        KestrabaseBrowserForm::ShowKestrabaseDlg(request);
        FDb->Open();
        EXPECT_TRUE(visible);
        EXPECT_EQ(text.toStdString(), c.Text);
        // The tooltip repeats the panel's text on its first line and gives the hint on the second.
        EXPECT_EQ(hint.toStdString(), std::string(c.Text) + "\n" + c.HintEnd);
        EXPECT_EQ(cursor, c.Cursor);
    }
}

} // namespace
