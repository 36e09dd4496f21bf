// The error trap: what it shows for each kind of failure, its window, the error report, and the way exceptions
// of slots reach it.
#include "lib/ovglob/AppHooks.h"
#include "platform/db/Engine.h"
#include "platform/db/MemTable.h"
#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/widgets/ErrorTrapForm.h"
#include "vek/shell/ErrorReport.h"
#include "vek/shell/qrep_ErrorLog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <sqlite3.h>

namespace {

// Shows the report as the preview would and writes its pages as a PDF.
class TPdfPreview : public TQRPreviewHandler {
public:
    // Holds only the target path. Nothing is written until the preview machinery calls Preview.
    explicit TPdfPreview(QString file) : File(std::move(file)) {}
    // Prepare has to run first, because the export reads the pages it leaves in PreparedPages. No
    // window opens, so a test can click a print button and carry on as soon as the click returns.
    void Preview(TQRBaseReport &report) override
    {
        report.Prepare();
        Title = report.ReportTitle();
        QRExport::ExportPDF(report.PreparedPages(), File, {report.ReportTitle(), {}, {}, {}});
    }
    QString File;
    // Empty until Preview has run. It keeps the report's title so that a test can check it after
    // the report itself is gone.
    QString Title;
};

// The final "-" sends the text to standard output instead of a file, and -layout keeps words that
// share a printed line together. If the tool can't be started, the result is an empty string, so
// the callers' contains checks fail instead of hanging; a run is waited for at most 30 seconds.
QString PdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds an engine failure without a database. The added second line mimics a message that carries
// its SQL; the expected detail lines in the table below end before it, so the trap has to cut the
// statement off.
std::exception_ptr EngineError(int code, const QString &message)
{
    return std::make_exception_ptr(
        EDBEngineError(message + QStringLiteral("\nStatement: INSERT INTO T VALUES (1)"), code, QString()));
}

} // namespace

using ErrorTrapData = TVekDataFixture;

// Each case goes through the whole path: exception and dataset into ShowErrorTrapDataSet, the
// request recorded by the scripted shell, then a real form built from that request. Details exist
// when there is an engine error, a dataset, or both; a plain exception without a dataset has none,
// though DetailLines still returns its one "no dataset" line.
TEST(ErrorTrap, ShowsEngineEntriesAndTheDatasetOnlyWhenThereAreDetails)
{
    TScriptedShell shell;
    TMemTable table;
    // A fixed description keeps the expected lines independent of the table object. The describer
    // outlives this test's locals, so it is cleared again after the loop.
    Errors::SetDataSetDescriber([](TDataSet *) { return QStringLiteral("TMemTable Named \"Rows\""); });
    struct TCase {
        const char *name;
        std::exception_ptr e;
        TDataSet *dataSet;
        bool details;
        QString classText;
        QStringList lines;
    };
    // The first number of a code line is the engine's own class of error and the second its
    // detail: a unique violation gives 13059/3022 and a missing required value 9732/3314. Other
    // failures give 0 and the SQLite code, so SQLITE_ERROR, which is 1, reads "Code 0/1". The
    // "(Database)" suffix depends on the dataset alone: the duplicate key case has an engine error
    // but no suffix.
    const std::vector<TCase> cases = {
        {"plain, no dataset",
         std::make_exception_ptr(EInternal(QStringLiteral("x"))),
         nullptr,
         false,
         QStringLiteral("EInternal"),
         {QStringLiteral("(No active dataset)")}},
        {"plain with dataset",
         std::make_exception_ptr(EBadParam(QStringLiteral("x"))),
         &table,
         true,
         QStringLiteral("EBadParam  (Database)"),
         {QStringLiteral("Dataset: TMemTable Named \"Rows\"")}},
        {"duplicate key",
         EngineError(SQLITE_CONSTRAINT_UNIQUE, QStringLiteral("UNIQUE constraint failed: T.ID")),
         nullptr,
         true,
         QStringLiteral("EDBEngineError"),
         {QStringLiteral("Code 13059/3022: UNIQUE constraint failed: T.ID"), QStringLiteral("(No active dataset)")}},
        {"required value",
         EngineError(SQLITE_CONSTRAINT_NOTNULL, QStringLiteral("NOT NULL constraint failed: T.A")),
         &table,
         true,
         QStringLiteral("EDBEngineError  (Database)"),
         {QStringLiteral("Code 9732/3314: NOT NULL constraint failed: T.A"),
          QStringLiteral("Dataset: TMemTable Named \"Rows\"")}},
        {"other engine error",
         EngineError(SQLITE_ERROR, QStringLiteral("no such table: T")),
         nullptr,
         true,
         QStringLiteral("EDBEngineError"),
         {QStringLiteral("Code 0/1: no such table: T"), QStringLiteral("(No active dataset)")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the size check and Traps[0] below refer to this case's
        // request only.
        shell.Traps.clear();
        Errors::ShowErrorTrapDataSet(c.e, c.dataSet, QStringLiteral("Unit.Routine()"));
        ASSERT_EQ(shell.Traps.size(), 1);
        const Errors::TErrorTrapRequest &r = shell.Traps[0];
        EXPECT_EQ(r.HasDetails(), c.details);
        EXPECT_EQ(r.ClassText(), c.classText);
        EXPECT_EQ(r.DetailLines(), c.lines);
        TErrorTrapForm form(r);
        // The form is never shown here, so isVisible would be false in each case. isVisibleTo asks
        // whether the button would appear if the form did.
        EXPECT_EQ(form.ViewDBInfo()->isVisibleTo(&form), c.details);
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("ErrType"))->text(), c.classText);
        // Without details the memo stays empty, even though the request itself still yields the
        // "(No active dataset)" line.
        EXPECT_EQ(form.Details()->toPlainText(), c.details ? c.lines.join(QLatin1Char('\n')) : QString());
    }
    Errors::SetDataSetDescriber(nullptr);

    // An engine error of two entries lists both, each in the same form.
    Errors::TErrorTrapRequest two;
    // Filled by hand, since EngineError above makes a single entry. The entries keep their order
    // and the dataset line comes once, after the last of them.
    two.EngineError = true;
    two.EngineErrors = {{13059, 3022, QStringLiteral("Key violation.")}, {0, 19, QStringLiteral("constraint")}};
    EXPECT_EQ(two.DetailLines(),
              (QStringList{QStringLiteral("Code 13059/3022: Key violation."), QStringLiteral("Code 0/19: constraint"),
                           QStringLiteral("(No active dataset)")}));
}

// The decision rests on the translated code pair, not on the wording: an EInternal whose text is
// "Key violation" does not count, while both unique and primary key violations do. A null
// exception pointer is accepted and gives false.
TEST(ErrorTrap, DuplicateKeyErrorIsTheEngineEntry13059Slash3022)
{
    const struct {
        std::exception_ptr e;
        bool duplicate;
    } cases[] = {
        {EngineError(SQLITE_CONSTRAINT_UNIQUE, QStringLiteral("u")), true},
        {EngineError(SQLITE_CONSTRAINT_PRIMARYKEY, QStringLiteral("pk")), true},
        {EngineError(SQLITE_CONSTRAINT_NOTNULL, QStringLiteral("nn")), false},
        {EngineError(SQLITE_CONSTRAINT_CHECK, QStringLiteral("check")), false},
        {EngineError(SQLITE_ERROR, QStringLiteral("syntax")), false},
        {std::make_exception_ptr(EInternal(QStringLiteral("Key violation"))), false},
        {std::exception_ptr(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Errors::IsDuplicateKeyError(c.e), c.duplicate) << AppHooks::ExceptionMessage(c.e).toStdString();
}

// Covers what the made-up errors can't: the code as it arrives from a failing statement, passed as
// a caught std::exception instead of an exception_ptr.
TEST_F(ErrorTrapData, DuplicateKeyOfARealInsertIsRecognised)
{
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (5, 'A')"), QStringLiteral("VEKCBLocal"));
    try {
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (5, 'B')"), QStringLiteral("VEKCBLocal"));
        // Reached only if the second row with ID 5 is accepted; without it the test would pass
        // when nothing is thrown.
        FAIL() << "the second row went in";
    } catch (const std::exception &e) {
        EXPECT_TRUE(Errors::IsDuplicateKeyError(e)) << e.what();
    }
}

TEST(ErrorTrap, WindowOpensClosedAndDetailsToggleItsHeightAndCaption)
{
    Errors::TErrorTrapRequest request = Errors::MakeRequest(
        EngineError(SQLITE_CONSTRAINT_UNIQUE, QStringLiteral("UNIQUE constraint failed: Paddocks.PdkID")),
        QStringLiteral("dbUtil.ExecSQL()"), nullptr);
    TErrorTrapForm form(request);
    form.show();
    // Closed, the window ends a window's bottom margin under the buttons; open, 10 pixels under the details.
    const int closed = form.findChild<QPushButton *>(QStringLiteral("Abort"))->geometry().bottom() + 1 +
                       form.style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &form);
    // QRect's bottom() is top + height - 1, hence the + 1 above: a button at y 100 with height 25
    // has bottom 124 and ends at 125. Taking the margin from the style keeps the check valid under
    // different styles.
    EXPECT_EQ(form.size(), QSize(523, closed));
    EXPECT_EQ(form.ViewDBInfo()->text(), QStringLiteral("Details >>"));
    EXPECT_FALSE(form.DetailsOpen());
    form.ViewDBInfo()->click();
    EXPECT_TRUE(form.DetailsOpen());
    // Opening adds 211 pixels to the closed height and leaves the width alone. The second click
    // further down must give back exactly the closed size, so toggling can't make the window
    // creep.
    EXPECT_EQ(form.size(), QSize(523, closed + 1 + 200 + 10));
    EXPECT_EQ(form.ViewDBInfo()->text(), QStringLiteral("No Details <<"));
    // Pictures for viewing by eye are saved only when this variable names a folder; no check
    // depends on them.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        form.grab().save(dir + QStringLiteral("/trap-details.png"));
    form.ViewDBInfo()->click();
    EXPECT_EQ(form.size(), QSize(523, closed));
    EXPECT_EQ(form.ViewDBInfo()->text(), QStringLiteral("Details >>"));
    if (!dir.isEmpty())
        form.grab().save(dir + QStringLiteral("/trap-closed.png"));
}

// Checks the report twice over the same request, first with no client row and then with one, so
// the only difference between the two lists is the client block.
TEST_F(ErrorTrapData, ReportLinesCarryTheMainClientAndTheError)
{
    Errors::SetSupportContact({QStringLiteral("Fax: 08 9000 0000"), QStringLiteral("support@example.com")});
    Errors::TErrorTrapRequest request =
        Errors::MakeRequest(std::make_exception_ptr(EInternal(QStringLiteral("Insert new record failed!"))),
                            QStringLiteral("MultiClient.CreateNewClient()"), nullptr);
    const QString dashes(64, QLatin1Char('-'));

    // Without row 1 the first line of dashes is followed by the second.
    QStringList lines = Errors::ErrorReportLines(request);
    // Stops the test early on a list too short for the slices compared below.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines.mid(0, 6),
              (QStringList{QStringLiteral("PLEASE FAX THIS ERROR LOG TO :"), QStringLiteral("Fax: 08 9000 0000"),
                           QStringLiteral("You may also save this log to a text file and then "
                                          "attach it to an email:"),
                           QStringLiteral("support@example.com"), dashes, dashes}));

    // ID 1 is the row the report takes as the main client; the columns filled here are the ones
    // its block prints.
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ContactFirstName, ContactLastName, Address1, "
                        "Address2, State, PostCode, Phone, Fax, EMail) VALUES (1, 'Home Farm', 'Ann', 'Lee', "
                        "'1 Main Rd', 'Box 2', 'WA', '6000', '123', '456', 'ann@example.com')"),
         QStringLiteral("VEKCBLocal"));
    lines = Errors::ErrorReportLines(request);
    // The first line of dashes stays at index 4, so the client block starts at 5 and its closing
    // dashes are at 12, eight lines in all. Names are joined by one space, address parts by two.
    EXPECT_EQ(lines.mid(5, 8),
              (QStringList{QStringLiteral("User Details: "), QStringLiteral("Home Farm"), QStringLiteral("Ann Lee"),
                           QStringLiteral("1 Main Rd  Box 2  WA  6000"), QStringLiteral("Phone: 123"),
                           QStringLiteral("Fax: 456"), QStringLiteral("Email: ann@example.com"), dashes}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Function Being Executed: MultiClient.CreateNewClient()")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Class of Error: EInternal")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Error Message: Insert new record failed!")));
    EXPECT_TRUE(lines.contains(QStringLiteral("*** No Dataset Involved ***")));
    // The two empty strings at the end matter: the printed report leaves out its last two lines,
    // so these are lost instead of the closing request.
    EXPECT_EQ(lines.mid(lines.size() - 8),
              (QStringList{dashes, QStringLiteral("***end of report***"), QString(),
                           QStringLiteral("If you can remember what you were doing at the time of this error..."),
                           QStringLiteral("We would appreciate it if you could list the area of the program you "),
                           QStringLiteral("were working in at the time and the steps you took to get the error"),
                           QString(), QString()}));
    Errors::SetSupportContact({});
}

TEST_F(ErrorTrapData, PrintFaxPreviewsTheReportAndItsPdfHoldsAllButTheLastTwoLines)
{
    // Must come before the click on PrintFax. The registration is process-wide, so the end of the
    // test clears the support report again.
    ErrorReport::Register();
    Errors::SetSupportContact({QStringLiteral("Fax: 08 9000 0000"), QStringLiteral("support@example.com")});
    const QString pdf = Dir() + QStringLiteral("/report.pdf");
    auto preview = std::make_shared<TPdfPreview>(pdf);
    // The handler is shared, so the test can still read its Title after it has been unregistered
    // below.
    QRPreview::RegisterPreviewHandler(preview);
    Errors::TErrorTrapRequest request =
        Errors::MakeRequest(std::make_exception_ptr(EBadParam(QStringLiteral("Unknown unit 42"))),
                            QStringLiteral("Units.Convert()"), nullptr);
    TErrorTrapForm form(request);
    form.PrintFax()->click();
    QRPreview::RegisterPreviewHandler(nullptr);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(preview->Title.endsWith(QStringLiteral(" - Unexpected Error Report"))) << preview->Title.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("VEK Unexpected Error Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("PLEASE FAX THIS ERROR LOG TO :")));
    EXPECT_TRUE(text.contains(QStringLiteral("Error Message: Unknown unit 42")));
    // This is the last line of the report with text in it, so finding it shows that only the two
    // empty lines were dropped.
    EXPECT_TRUE(text.contains(QStringLiteral("were working in at the time")));

    // The band writer stops two lines before the end: a list ending in two texts shows neither.
    TVEKErrorLog report;
    report.SetLines(
        {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth")});
    report.Prepare();
    QStringList printed;
    for (const TQRPage &page : report.PreparedPages().Pages)
        for (const TQRPageItem &item : page.Items)
            printed << item.Text;
    EXPECT_TRUE(printed.contains(QStringLiteral("first")));
    EXPECT_TRUE(printed.contains(QStringLiteral("second")));
    EXPECT_FALSE(printed.contains(QStringLiteral("third")));
    EXPECT_FALSE(printed.contains(QStringLiteral("fourth")));
    // A second preparation (printing from the preview) starts at the first line again.
    report.Prepare();
    // Counts the line over all pages: 0 would mean the second run went on from where the first
    // stopped, 2 that its pages were added to the old ones.
    int firsts = 0;
    for (const TQRPage &page : report.PreparedPages().Pages)
        for (const TQRPageItem &item : page.Items)
            firsts += item.Text == QLatin1String("first");
    EXPECT_EQ(firsts, 1);
    Errors::SetSupportContact({});
    Errors::SetSupportReport(nullptr);
}

// Qt does not support exceptions leaving a slot, so each slot body runs inside Guarded, which
// catches them there. One click fires both slots in the order they were connected: the first
// raises a real error, the second a silent abort.
TEST(ErrorTrap, AnExceptionInASlotReachesTheTrapNotTheEventLoop)
{
    TScriptedShell shell;
    QPushButton button(QStringLiteral("Save"));
    int after = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&after] {
        AppHooks::Guarded([] { throw EInternal(QStringLiteral("Insert new record failed!")); });
        ++after;
    });
    QObject::connect(&button, &QPushButton::clicked, &button, [] { AppHooks::Guarded([] { throw EAbort(); }); });
    button.show();
    // The scripted reply to the one trap expected; no window waits for a user.
    shell.TrapAnswers = {Errors::trAbort};
    QTest::mouseClick(&button, Qt::LeftButton);
    // Two exceptions were thrown but only one trap is recorded, because EAbort is swallowed
    // without a message.
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].ClassName, QStringLiteral("EInternal"));
    EXPECT_EQ(shell.Traps[0].Message, QStringLiteral("Insert new record failed!"));
    // The handler returned normally (Abort ends only the failed step) and the silent abort showed nothing.
    EXPECT_EQ(after, 1);
}
