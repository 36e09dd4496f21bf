// The program's preview window: preparation with the window showing, paging and zoom, printing through the printer
// seam, export, reloading, e-mail, the stored layout, and what the user sees (screenshots).

#include "lib/ovdata/ConfigFiler.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/reports/forms/CropAreaListing.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportServices.h"
#include "vek/reports/forms/ovRepPreview.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// The folder lies beside the test executable. mkpath also succeeds when the folder already exists,
// so each shot can ask for it without a check.
QString ScreenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Runs the preview window without a user: the modal loop, the dialogs, the printers, the Shift key
// and the clock are all replaced by callbacks or objects that the tests control and read back.
class PreviewTest : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VekLocal"));
        ovRepPreview::RegisterPreviewInterface();
        QRPrinters::SetCurrent(Printers);
        // The callback reads the member at each call, so a test can change Shift between two
        // previews without registering again.
        Registry::Entry<ovRepPreview::TShiftState>() = [this] { return Shift; };
        // A fixed time of 14:05 on 17 December 2026 makes the attachment names and mail subject of
        // the e-mail test predictable.
        Registry::Entry<dbUtil::TClock>() = [] {
            return SysUtils::EncodeDate(2026, 12, 17) + SysUtils::EncodeTime(14, 5, 0, 0);
        };
    }
    // These registrations outlive a single test, while their lambdas capture this or a test's
    // locals. Left in place, they would be called with dangling references by a later test, so
    // they go before the base fixture is torn down.
    void TearDown() override
    {
        TQRVEKPreviewInterface::SetModalRunner(nullptr);
        Registry::Entry<ovRepPreview::TSaveDialog>() = nullptr;
        Registry::Entry<ovRepPreview::TOpenDialog>() = nullptr;
        Registry::Entry<ovRepPreview::TShiftState>() = nullptr;
        QRPreview::RegisterPreviewHandler(nullptr);
        QRPrinters::SetCurrent(nullptr);
        ListingFixture::TearDown();
    }
    // Previews the listing; the step runs with the window open, then the window closes.
    void Preview(T_StdListingForm &listing, const std::function<void(TovPreviewForm &)> &step)
    {
        // The flag proves that a window was opened. Without it, a preview that never reached the
        // runner would skip every expectation in the step and still pass.
        bool ran = false;
        // The runner refers to this call's locals and is valid only until the call returns; the
        // next Preview or TearDown replaces it. A failed ASSERT in the step leaves only the step,
        // so the window is still closed.
        TQRVEKPreviewInterface::SetModalRunner([&](TovPreviewForm &form) {
            ran = true;
            step(form);
            form.close();
        });
        listing.QR.Preview();
        ASSERT_TRUE(ran);
    }
    static void Shot(TovPreviewForm &form, const QString &name)
    {
        // Pending layout and paint events are handled first, so that the picture shows the
        // window's state after the last action.
        QApplication::processEvents();
        ASSERT_TRUE(form.grab().save(ScreenshotDir() + QLatin1Char('/') + name));
    }
    // Shared with the printer seam. Tests set the names, the default and the dialog's choice here
    // before printing, then read the jobs and the count of dialogs.
    std::shared_ptr<TFakePrinters> Printers = std::make_shared<TFakePrinters>();
    // Whether the Shift key counts as held down, as the preview window sees it.
    bool Shift = false;
};

TEST_F(PreviewTest, WindowShowsTheFirstPageFittedAndPagesByButtonsAndKeys)
{
    AddCropRows(3, 6, 6);
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    Preview(*listing, [&](TovPreviewForm &f) {
        const int n = f.PageCount();
        // With three pages or more, page 2 is not the last one, so a step of one page cannot be
        // mistaken for a jump to the end.
        ASSERT_GE(n, 3);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Report Previewer"));
        EXPECT_TRUE(f.windowState() & Qt::WindowMaximized); // no stored layout
        EXPECT_EQ(f.Status->text(), QStringLiteral("Page 1 of %1").arg(n));
        EXPECT_EQ(f.PageNo->text(), QStringLiteral("1 of %1").arg(n));
        EXPECT_FALSE(f.Gauge->isVisible());
        // A portrait page is fitted to the window's width.
        const double widthZoom = f.ovPreview->Zoom();
        // Fitting to the width again must change nothing. This shows how the window opened without
        // a fixed zoom figure, which would depend on the screen.
        f.ovPreview->ZoomToWidth();
        EXPECT_DOUBLE_EQ(f.ovPreview->Zoom(), widthZoom);
        for (QToolButton *b : {f.PrintBtn, f.ExportBtn, f.EmailBtn, f.btnOpen})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(f.btnFavourites->isVisible());
        // Hidden favourites: Export, Email and Open each moved one place left.
        EXPECT_LT(f.ExportBtn->x(), f.EmailBtn->x());
        EXPECT_LT(f.EmailBtn->x(), f.btnOpen->x());
        EXPECT_EQ(f.ExportBtn->x(), f.btnFavourites->x());
        Shot(f, QStringLiteral("preview-first-page.png"));
        // The steps run in this order, each starting from the page the one before it left. That is
        // how the ends are tested: Next on page n stays at n, and Previous on page 1 stays at 1.
        struct TStep {
            std::function<void()> Do;
            int Page;
        } steps[] = {{[&] { f.NextPage->click(); }, 2},
                     {[&] { QTest::keyClick(&f, Qt::Key_End); }, n},
                     {[&] { f.NextPage->click(); }, n},
                     {[&] { QTest::keyClick(&f, Qt::Key_Home); }, 1},
                     {[&] { f.PrevPage->click(); }, 1},
                     {[&] { QTest::keyClick(&f, Qt::Key_PageDown); }, 2},
                     {[&] { QTest::keyClick(&f, Qt::Key_PageUp); }, 1},
                     {[&] { f.LastPage->click(); }, n},
                     {[&] { f.FirstPage->click(); }, 1}};
        for (const auto &s : steps) {
            s.Do();
            EXPECT_EQ(f.ovPreview->PageNumber(), s.Page);
            // The status text is compared after every step, so a page turn that forgets to update
            // it fails here even if the page itself is right.
            EXPECT_EQ(f.Status->text(), QStringLiteral("Page %1 of %2").arg(s.Page).arg(n));
        }
        // Ctrl+Page Down scrolls to the bottom of the page instead of turning it.
        f.ZoomTo100->click();
        EXPECT_DOUBLE_EQ(f.ovPreview->Zoom(), 100);
        QTest::keyClick(&f, Qt::Key_PageDown, Qt::ControlModifier);
        // The table above ended on page 1, so still being there shows that the key with Ctrl did
        // not turn the page.
        EXPECT_EQ(f.ovPreview->PageNumber(), 1);
        EXPECT_EQ(f.ovPreview->verticalScrollBar()->value(), f.ovPreview->verticalScrollBar()->maximum());
        f.ZoomToFit->click();
        // The zoom must be read before the next call changes it. If the preview's own fit gives
        // 60, the button has to leave 58.
        const double fit = f.ovPreview->Zoom();
        f.ovPreview->ZoomToFit();
        EXPECT_DOUBLE_EQ(fit, f.ovPreview->Zoom() - 2); // fit, then 2 points smaller
        // The view was at the bottom of the page before; after the fit it is back at the top.
        EXPECT_EQ(f.ovPreview->verticalScrollBar()->value(), 0);
        f.ZoomToWidth->click();
        f.NextPage->click();
        Shot(f, QStringLiteral("preview-page-width.png"));
    });
}

// Covers two openings that differ from the portrait one: a landscape page, and a report whose
// query returns no rows.
TEST_F(PreviewTest, LandscapeIsFittedWholeAndReportsWithoutPagesOfferNothing)
{
    AddCropRows(1, 3, 3);
    auto landscape = T_StdListingForm::Create<TCropAreaListing>();
    landscape->QR.SetOrientation(poLandscape);
    landscape->AlignFooterLabels();
    Preview(*landscape, [&](TovPreviewForm &f) {
        const double fitted = f.ovPreview->Zoom();
        f.ovPreview->ZoomToFit();
        // The opening zoom equals the preview's own fit exactly; the 2 points that the fit button
        // takes off do not apply here.
        EXPECT_DOUBLE_EQ(fitted, f.ovPreview->Zoom());
        Shot(f, QStringLiteral("preview-landscape.png"));
    });

    // Without any rows the report must come out with 0 pages, not with one blank page.
    Exec(QStringLiteral("DELETE FROM CropStats"));
    auto empty = T_StdListingForm::Create<TCropAreaListing>();
    int dialogs = 0;
    // Counts the call and answers false, as a cancelled dialog would. The count must still be 0 at
    // the end.
    Registry::Entry<ovRepPreview::TSaveDialog>() = [&](QString &, int &) { return ++dialogs, false; };
    // A printer and a default are present, so printing would get past the printer checks. That no
    // dialog and no message appears can then only be due to the missing pages.
    Printers->Names = {QStringLiteral("Office Laser")};
    Printers->Default = QStringLiteral("Office Laser");
    Preview(*empty, [&](TovPreviewForm &f) {
        EXPECT_EQ(f.PageCount(), 0);
        EXPECT_EQ(f.Status->text(), QStringLiteral("Page 0 of 0"));
        for (QToolButton *b : {f.PrintBtn, f.ExportBtn, f.EmailBtn})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // Opening a saved report needs no pages in the current one, so this button stays usable.
        EXPECT_TRUE(f.btnOpen->isEnabled());
        // The handlers check the page count again.
        f.PrintBtnClick();
        f.ExportBtnClick();
        f.EmailBtnClick();
        QTest::keyClick(&f, Qt::Key_End);
        Shot(f, QStringLiteral("preview-no-pages.png"));
    });
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Printers->Dialogs, 0);
    EXPECT_TRUE(Printers->Printed.empty());
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

// The ban on export comes from the listing and touches only that button. The second half checks
// which report of a composite is asked about it.
TEST_F(PreviewTest, AListingThatDisallowsExportKeepsPrintAndEmail)
{
    AddCropRows(1, 3, 3);
    auto listing = T_StdListingForm::Create<TCropAreaListing>([](TCropAreaListing &l) {
        l.SetCaption(QStringLiteral("Export Not Allowed"));
    });
    listing->ExportAllowed = false;
    int dialogs = 0;
    Registry::Entry<ovRepPreview::TSaveDialog>() = [&](QString &, int &) { return ++dialogs, false; };
    Preview(*listing, [&](TovPreviewForm &f) {
        EXPECT_FALSE(f.ExportAllowed());
        EXPECT_FALSE(f.ExportBtn->isEnabled());
        EXPECT_TRUE(f.PrintBtn->isEnabled());
        EXPECT_TRUE(f.EmailBtn->isEnabled());
        // The handler has to refuse by itself as well; the disabled button alone would not protect
        // a direct call.
        f.ExportBtnClick();
        Shot(f, QStringLiteral("preview-export-disallowed.png"));
    });
    EXPECT_EQ(dialogs, 0);
    // A composite is examined through its first report: here the listing that disallows export.
    auto second = T_StdListingForm::Create<TCropAreaListing>();
    // The composite is given plain addresses of the two reports. Both listings are declared before
    // it and so are destroyed after it.
    TQRCompositeReport composite;
    composite.Reports() = {&listing->QR, &second->QR};
    bool ran = false;
    // The runner is set here by hand because the Preview helper takes a single listing; the window
    // must be closed and the flag set in the same way.
    TQRVEKPreviewInterface::SetModalRunner([&](TovPreviewForm &f) {
        ran = true;
        EXPECT_EQ(f.CompositeReport(), &composite);
        EXPECT_FALSE(f.ExportBtn->isEnabled());
        // One page from each listing gives 2.
        EXPECT_EQ(f.PageCount(), 2); // page numbers run through both reports
        EXPECT_EQ(f.Status->text(), QStringLiteral("Page 1 of 2"));
        f.close();
    });
    composite.Preview();
    EXPECT_TRUE(ran);
    // With the order reversed, export is allowed although the second report still forbids it: only
    // the first one decides.
    composite.Reports() = {&second->QR, &listing->QR};
    TQRVEKPreviewInterface::SetModalRunner([&](TovPreviewForm &f) {
        EXPECT_TRUE(f.ExportBtn->isEnabled());
        f.close();
    });
    composite.Preview();
}

// Each case gives the name typed and the type left chosen in the save dialog, then the file that
// must result, its first bytes and the message shown. All cases run in one window and one folder,
// so later ones meet the files of earlier ones.
TEST_F(PreviewTest, ExportWritesEachFormatUnderTheRightName)
{
    AddCropRows(2, 4, 4);
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    const QString dir = Dir();
    struct TCase {
        const char *Name;
        int Filter;
        const char *Typed;
        const char *Written; // "" when nothing is written
        QByteArray Starts;
        const char *Note;
    } cases[] = {
        {"PDF", efPDF, "report.pdf", "report.pdf", "%PDF", "Process Complete"},
        {"text typed under a name of its own keeps it", efText, "listing.dat", "listing.dat", "\xEF\xBB\xBF",
         "Process Complete"},
        {"CSV replaces an extension no type has", efCSV, "listing.dat", "listing.csv", "\xEF\xBB\xBF",
         "Process Complete"},
        // A typed extension of a type the dialog offers decides the type, whatever type was left chosen.
        {"PDF chosen, .xlsx typed: a workbook", efPDF, "book.XLSX", "book.XLSX", "PK", "Process Complete"},
        {"text chosen, .pdf typed: a PDF", efText, "typed.pdf", "typed.pdf", "%PDF", "Process Complete"},
        {"PDF chosen, .csv typed: comma separated", efPDF, "listing.csv", "listing.csv", "\xEF\xBB\xBF",
         "Process Complete"},
        {"saved report takes .qrp", efQRP, "saved", "saved.qrp", "", "Process Complete"},
        {"HTML", efHTML, "page.htm", "page.htm", "<", "Process Complete"},
        {"WMF is refused", efWMF, "pic.wmf", "", "", "Windows Meta File (WMF) export is not available on this system."},
    };
    Preview(*listing, [&](TovPreviewForm &f) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            Shell.Messages.clear();
            // Registered anew in each pass, since it refers to the current case. Name and filter
            // are filled in place, and true means that the user accepted the dialog.
            Registry::Entry<ovRepPreview::TSaveDialog>() = [&](QString &name, int &filter) {
                name = dir + QLatin1Char('/') + QString::fromLatin1(c.Typed);
                filter = c.Filter;
                return true;
            };
            f.ExportBtn->click();
            EXPECT_TRUE(f.ExportBtn->isEnabled()); // restored after the export
            // The list was cleared at the start of the pass, so this is exactly one message per
            // export, for success and for refusal alike.
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Report Previewer"));
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
            EXPECT_EQ(Shell.Messages[0].Text, QString::fromLatin1(c.Note));
            if (*c.Written) {
                const QByteArray bytes = TestSupport::FileBytes(dir + QLatin1Char('/') + QString::fromLatin1(c.Written));
                // A missing file is reported as this text, and the start test alone would not
                // notice: "<missing>" also begins with the "<" expected of HTML, and an empty
                // start, as for the saved report, matches anything.
                ASSERT_NE(bytes, QByteArray("<missing>"));
                EXPECT_TRUE(bytes.startsWith(c.Starts));
            } else {
                EXPECT_FALSE(QFile::exists(dir + QLatin1Char('/') + QString::fromLatin1(c.Typed)));
            }
        }
        // The text export typed as listing.dat must not have left a second file with the usual
        // extension.
        EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/listing.txt")));
        // Reloading the saved report shows its pages again.
        const TPreparedReport seen = f.Report().PreparedPages();
        f.NextPage->click();
        // Set by hand so that the false expected after the reload shows that opening a report
        // clears it.
        ovRepPreview::ReportWasPrinted = true;
        Registry::Entry<ovRepPreview::TOpenDialog>() = [&](QString &name) {
            return name = dir + QStringLiteral("/saved.qrp"), true;
        };
        f.btnOpen->click();
        EXPECT_EQ(f.Report().PreparedPages().Pages, seen.Pages);
        EXPECT_EQ(f.ovPreview->PageNumber(), 1);
        EXPECT_FALSE(ovRepPreview::ReportWasPrinted);
        // A file that is not a saved report is refused through the error trap; the pages stay.
        QFile foreign(dir + QStringLiteral("/foreign.qrp"));
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("QRPD not ours");
        // Closed before it is opened in the window, so that the bytes are on disk and not still in
        // the buffer.
        foreign.close();
        Registry::Entry<ovRepPreview::TOpenDialog>() = [&](QString &name) { return name = foreign.fileName(), true; };
        f.btnOpen->click();
        // One trap in the whole test: neither the exports nor the first, valid reload raised any.
        EXPECT_EQ(Shell.Traps.size(), 1);
        EXPECT_EQ(f.Report().PreparedPages().Pages, seen.Pages);
    });
    // Two cases write listing.csv. The file read here is from the later one, where PDF was chosen
    // and .csv typed, so its content must be comma separated and not merely carry the name.
    const QString csv = QString::fromUtf8(TestSupport::FileBytes(dir + QStringLiteral("/listing.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral(",Season,,Area (ha),Running Area\r\n"))) << csv.left(300).toStdString();
}

// The cases go from the earliest obstacle to success: no printer, no default, a cancelled dialog,
// a printed job. With no printers both checks complain in turn, hence two headings; with only the
// default missing there is one.
TEST_F(PreviewTest, PrintingChecksPrintersAndRecordsThatTheReportWasPrinted)
{
    AddCropRows(2, 4, 4);
    struct TCase {
        const char *Name;
        QStringList Names;
        const char *Default;
        const char *Choice; // the print dialog's choice; "" cancels it
        QStringList Headings;
        int Printed;
    } cases[] = {
        {"no printers at all", {}, "", "Office Laser", {"Please Note", "Error"}, 0},
        {"printers but no default", {"Office Laser"}, "", "Office Laser", {"Error"}, 0},
        {"dialog cancelled", {"Office Laser"}, "Office Laser", "", {}, 0},
        {"printed", {"Office Laser"}, "Office Laser", "Office Laser", {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Shell.Messages.clear();
        Printers->Names = c.Names;
        Printers->Default = QString::fromLatin1(c.Default);
        Printers->DialogChoice = QString::fromLatin1(c.Choice);
        Printers->Printed.clear();
        auto listing = T_StdListingForm::Create<TCropAreaListing>();
        bool printed = false;
        Preview(*listing, [&](TovPreviewForm &f) {
            // The flag must start as false in each window, so that a true read after the click is
            // due to that click.
            EXPECT_FALSE(ovRepPreview::ReportWasPrinted);
            f.PrintBtn->click();
            // Copied while the window is still open, straight after the click, and compared with
            // the number of jobs below.
            printed = ovRepPreview::ReportWasPrinted;
        });
        QStringList headings;
        for (const auto &m : Shell.Messages)
            headings << m.Heading;
        EXPECT_EQ(headings, c.Headings);
        EXPECT_EQ(int(Printers->Printed.size()), c.Printed);
        // The flag must agree with the jobs: a cancelled dialog prints nothing and leaves it
        // false.
        EXPECT_EQ(printed, c.Printed == 1);
        if (c.Headings.size() == 2) {
            EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("No Printers were found available for selection.\n\n"
                                                             "VEK requires at least one default Printer installed for "
                                                             "correct operation."));
        }
        if (!c.Headings.isEmpty()) {
            // The message about the default printer comes last in both failing cases, after the
            // one about missing printers if that was shown, so back() finds it in either.
            EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("You do not have a default printer defined...\n\n"
                                                                 "Please select or install a default printer before "
                                                                 "continuing."));
        }
        if (c.Printed) {
            // Reading the first job needs one to exist, so the page's texts are checked only for
            // the case that prints.
            EXPECT_TRUE(Printers->Printed.front().Pages.front().Texts().contains(QStringLiteral("of ")));
        }
    }
}

TEST_F(PreviewTest, EmailAttachmentsAreNeverOverwrittenAndACancelledMailRemovesItsFile)
{
    AddCropRows(1, 2, 2);
    const QString folder = Dir() + QStringLiteral("/mail");
    // The attachments are written to this configured folder. The test does not create it, yet the
    // file must exist when the sender is called.
    ConfigFiler::SetConfigString(2, QStringLiteral("ImportPath"), folder);
    QStringList sentFiles, subjects, recipients;
    // One answer for each of the three clicks, used up in order: sent, cancelled, sent. A further
    // mail would find the list empty.
    QList<bool> answers = {true, false, true};
    Registry::Entry<ReportServices::TEmailSender>() = [&](const QStringList &files, const QString &subject, bool bureau,
                                                          bool silent, QString &recipient) {
        EXPECT_TRUE(bureau);
        EXPECT_FALSE(silent);
        sentFiles << files;
        subjects << subject;
        recipients << recipient;
        // The file has to be complete on disk before the mail is handed over; it is removed only
        // after a false answer.
        EXPECT_TRUE(QFile::exists(files.front()));
        return answers.takeFirst();
    };
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    Preview(*listing, [&](TovPreviewForm &f) {
        for (int i = 0; i < 3; ++i)
            f.EmailBtn->click();
        EXPECT_TRUE(f.EmailBtn->isEnabled());
    });
    // The digits follow from the fixed clock: year 26, month 12, day 17 and minute 05.
    const QString stamp = folder + QStringLiteral("/VEK_Report_26121705");
    // The second mail of the same minute gets "_2"; it was cancelled, so its file went and the third takes "_2".
    EXPECT_EQ(sentFiles, QStringList({stamp + QStringLiteral(".PDF"), stamp + QStringLiteral("_2.PDF"),
                                      stamp + QStringLiteral("_2.PDF")}));
    EXPECT_EQ(subjects.front(), QStringLiteral("VEK_Report created on 17/12/2026"));
    // The recipient arrives already holding a prompt, which the sender may replace through the
    // reference.
    EXPECT_EQ(recipients.front(), QStringLiteral("Please specify the Email address"));
    EXPECT_TRUE(QFile::exists(stamp + QStringLiteral(".PDF")));
    // This is the third mail's file, as the second one's was deleted. The absence of "_3" confirms
    // that the freed name was used again.
    EXPECT_TRUE(QFile::exists(stamp + QStringLiteral("_2.PDF")));
    EXPECT_FALSE(QFile::exists(stamp + QStringLiteral("_3.PDF")));
    EXPECT_TRUE(TestSupport::FileBytes(stamp + QStringLiteral(".PDF")).startsWith("%PDF"));
}

// Three previews in a row, each depending on what the one before it left in the configuration:
// store a layout, restore and clear it, then open without one.
TEST_F(PreviewTest, LayoutIsKeptAndClosingWithShiftClearsIt)
{
    AddCropRows(1, 1, 1);
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    const QString domain = QStringLiteral("Form.ovPreviewForm.FormLayout");
    Preview(*listing, [](TovPreviewForm &f) {
        // With nothing stored the window opens maximised, so it is returned to its normal state
        // before it gets a size of its own.
        f.setWindowState(Qt::WindowNoState);
        f.setGeometry(40, 50, 900, 600);
    });
    // The stored text is a flag, False for this window that is not maximised, followed by the
    // left, top, width and height set above.
    EXPECT_EQ(ConfigFiler::GetConfigString(2, domain, QString()), QStringLiteral("False,40,50,900,600"));
    // Shift is held during the whole second preview, but it acts on closing only: the stored
    // height of 600 is still applied when the window opens.
    Shift = true;
    Preview(*listing, [](TovPreviewForm &f) {
        EXPECT_FALSE(f.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(f.height(), 600); // the width is clamped to the offscreen screen
    });
    // Getting the default back shows that closing removed the layout instead of saving the current
    // one.
    EXPECT_EQ(ConfigFiler::GetConfigString(2, domain, QStringLiteral("<none>")), QStringLiteral("<none>"));
    Shift = false;
    // With the layout gone, the window opens maximised again, as it did the first time.
    Preview(*listing, [](TovPreviewForm &f) { EXPECT_TRUE(f.windowState() & Qt::WindowMaximized); });
}

} // namespace
