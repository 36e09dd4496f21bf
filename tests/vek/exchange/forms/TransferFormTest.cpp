// The transfer window: its own activities close it with OK and leave their rows, an exception or a code without
// an activity closes it with Cancel through the error trap, and Abort or the close box while a run goes on only
// ask it to stop. The configuration list dialogs' states, and their screenshots.

#include "tests/vek/exchange/ListExchangeFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/exchange/forms/ClientListImport.h"
#include "vek/exchange/forms/ListExport.h"
#include "vek/exchange/forms/ListImport.h"
#include "vek/exchange/forms/XMLProgress.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

using TR = QList<std::pair<QString, QString>>;

// Runs the transfer window and the list dialogs without a user, by setting their fields, clicking
// their controls and reading the state they end in. The first test takes one activity code after
// another, filling both the window and the shared ListImport::Transfer() before exec. The second
// registers an activity of its own, which acts on the window from inside the run. Error traps and
// messages are collected in Shell, where the tests read them.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class TransferForm : public TListExchange {};

TEST_F(TransferForm, ItsActivitiesCloseItByTheirOutcome)
{
    // One row in each list is enough to tell import from no import, and the ampersand in the
    // yard's name must survive the way through XML.
    const QString file = WriteFile({{S("QV_Breeds"), {TR{{S("Breed"), S("Angus")}, {S("URI"), S("b1")}}}},
                                    {S("QV_Yards"), {TR{{S("Yard"), S("East & West")}, {S("URI"), S("y1")}}}}});
    const QList<TableObjects::TTableObject> catalogue{Entry(S("QV_Breeds"), {}, {}, true), Entry(S("QV_Yards"), {}, {}, true)};
    QStringList posted;
    const struct {
        const char *Name;
        int Activity;
        QString File;
        int Result;
        const char *Rows; // breeds and yards after the run
        // Text that the one error trap must contain; null means that the run may raise none.
        const char *Trap;
    } cases[] = {
        {"import", 0, file, QDialog::Accepted, "Angus|East & West", nullptr},
        {"recommendations with both events", 12, file, QDialog::Accepted, "Angus|East & West", nullptr},
        {"into one client of a series", 1, file, QDialog::Accepted, "Angus|East & West", nullptr},
        {"export", 2, Dir() + S("/out.xml"), QDialog::Accepted, "|", nullptr},
        {"an import whose file is missing", 0, Dir() + S("/none.xml"), QDialog::Rejected, "|", "Unable to open the file named"},
        {"a code without an activity", 7, file, QDialog::Rejected, "|", "This transfer is not available on this system."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from empty lists. The import into one client leaves Angus and East &
        // West behind, and the export after it expects "|", which holds only because both are
        // emptied here.
        Exec(S("DELETE FROM QV_Breeds"));
        Exec(S("DELETE FROM QV_Yards"));
        Shell.Traps.clear();
        posted.clear();
        TXMLProgressForm form;
        form.Activity = c.Activity;
        form.FileName = c.File;
        form.DisplayName = S("Lists & more");
        form.AppendMissing = true;
        form.UpdateExisting = true;
        form.NewLogPerClient = true;
        // The handlers are set in every case, but only activity 12 may call them; the other codes
        // must leave the list of posts empty.
        form.OnBeforePost = [&posted](XMLListImport &I, TDataSet &) { posted << S("before ") + I.TableName; };
        form.OnAfterPost = [&posted](XMLListImport &I, TDataSet &) { posted << S("after ") + I.TableName; };
        ListImport::Transfer().FileName = c.File;
        ListImport::Transfer().Catalogue = catalogue;
        // The progress object belongs to this pass's window, so the pointer is set anew before
        // each exec.
        ListImport::Transfer().Progress = &form.Progress;
        EXPECT_EQ(form.exec(), c.Result);
        // A single ampersand can be taken by Qt as a shortcut mark, so the window doubles it in
        // the text it shows.
        EXPECT_EQ(form.pnlFileName->text(), S("Lists && more"));
        EXPECT_FALSE(form.Running);
        // Max over an empty list is null and Nz turns it into an empty text, so two empty lists
        // give "|" and the imported rows give "Angus|East & West".
        EXPECT_EQ(Scalar(S("SELECT Nz(Max(Breed), '') FROM QV_Breeds")) + S("|") +
                      Scalar(S("SELECT Nz(Max(Yard), '') FROM QV_Yards")),
                  S(c.Rows));
        EXPECT_EQ(posted.isEmpty(), c.Activity != 12) << posted.join(u',').toStdString();
        if (c.Activity == 12) {
            // With one row in each list the events come in pairs, list by list in the order of the
            // catalogue.
            EXPECT_EQ(posted, QStringList({S("before QV_Breeds"), S("after QV_Breeds"), S("before QV_Yards"),
                                           S("after QV_Yards")}));
        }
        if (c.Trap) {
            ASSERT_EQ(Shell.Traps.size(), 1);
            EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(S(c.Trap))) << Shell.TrapTexts().join(u'\n').toStdString();
        } else {
            EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
        }
        if (c.Activity == 2) {
            EXPECT_TRUE(QFile::exists(c.File));
        }
    }
}

TEST_F(TransferForm, AbortAndTheCloseBoxDuringARunOnlyAskItToStop)
{
    bool visibleAfter = false;
    bool askedToStop = false;
    XMLProgress::RegisterActivity(20, [&](TXMLProgressForm &Form) {
        Form.btAbort->click();
        QCloseEvent close;
        // sendEvent runs the close handler before it returns. QDialog's own handler would call
        // reject and hide the window, which must not happen during a run.
        QApplication::sendEvent(&Form, &close);
        Form.reject();
        // Pending events are handled before the state is read, so a close that was only queued
        // would show up too.
        QApplication::processEvents();
        visibleAfter = Form.isVisible();
        askedToStop = Form.Progress.isCancelled();
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            Form.grab().save(shots + S("/exchange-progress-running.png"));
    });
    TXMLProgressForm form;
    form.Activity = 20;
    form.DisplayName = S("/home/jo/ListData.XML");
    form.ActivityPanel->setText(S("Data Export"));
    form.Progress.setProgress(40);
    // The activity returned normally, so the window closes with OK although a stop was asked for.
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(visibleAfter);
    EXPECT_TRUE(askedToStop);
    // The registered function refers to this test's locals, so it is taken away before they go out
    // of scope.
    XMLProgress::RegisterActivity(20, {});
}

TEST_F(TransferForm, TheListDialogsStartAsTheUserExpects)
{
    Tpt_ExportListsForm1 exporter;
    exporter.ApplyHelpContext(73100);
    exporter.show();
    // The "all" box is hidden in the export dialog, yet its checked state is still set.
    EXPECT_FALSE(exporter.Groups.RestoreAll->isVisible());
    EXPECT_TRUE(exporter.Groups.RestoreAll->isChecked());
    EXPECT_FALSE(exporter.lblStep2->isVisible());
    EXPECT_FALSE(exporter.btHelp->isVisible());
    EXPECT_FALSE(exporter.btOK->isEnabled());
    exporter.ShowFileName(S("/home/jo/ListData.XML"));
    EXPECT_TRUE(exporter.btOK->isEnabled());
    SaveShot(&exporter, S("exchange-export-dialog.png"));

    Tpt_RestoreDataForm1 importer;
    importer.ApplyHelpContext(11205);
    importer.show();
    EXPECT_TRUE(importer.btHelp->isVisible());
    EXPECT_FALSE(importer.btOK->isEnabled());
    EXPECT_TRUE(importer.cbImportMissing->isChecked());
    EXPECT_TRUE(importer.cbUpdateCosts->isChecked());
    EXPECT_FALSE(importer.Groups.cbCrops->isEnabled());
    // Unchecking "all" enables the groups; the four main groups checked check it again, the groups stay enabled.
    importer.Groups.RestoreAll->click();
    EXPECT_TRUE(importer.Groups.cbCrops->isEnabled());
    EXPECT_EQ(importer.Groups.cbLivestock->isEnabled(), Version::Flags().UseLivestock);
    // Three groups are not enough to check "all" again.
    for (QCheckBox *b : {importer.Groups.cbNumericTags, importer.Groups.cbConsumables, importer.Groups.cbCrops})
        b->click();
    EXPECT_FALSE(importer.Groups.RestoreAll->isChecked());
    // A click does nothing on a disabled box, and this one is disabled when UseLivestock is off;
    // setChecked works in both cases.
    importer.Groups.cbLivestock->setChecked(true);
    importer.Groups.cbLabTests->click();
    EXPECT_TRUE(importer.Groups.RestoreAll->isChecked());
    EXPECT_TRUE(importer.Groups.cbCrops->isEnabled());
    importer.Groups.cbCrops->click();
    EXPECT_FALSE(importer.Groups.RestoreAll->isChecked());
    SaveShot(&importer, S("exchange-import-dialog.png"));

    TfrmClientListImport clients;
    clients.show();
    EXPECT_FALSE(clients.btHelp->isVisible());
    EXPECT_FALSE(clients.lblDatabaseName->isVisible());
    for (const char *name : {"Able Downs", "Smith & Sons"})
        clients.lbClients->addItem(S(name));
    clients.btSelectAllClick();
    EXPECT_EQ(clients.lbClients->selectedItems().size(), clients.lbClients->count());
    // Both clients are selected at this point. Taking the first out leaves only the second, so the
    // inversion must leave only the first.
    clients.lbClients->item(0)->setSelected(false);
    clients.btInvertSelectionClick();
    EXPECT_EQ(clients.lbClients->selectedItems().size(), 1);
    EXPECT_TRUE(clients.lbClients->item(0)->isSelected());
    clients.btDeselectAllClick();
    // Neither a client nor a file is chosen here, and the message about the clients comes first.
    // With a client selected, the next OK gets as far as the file.
    clients.btOK->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, S("You must select at least one client to import into..."));
    clients.lbClients->item(0)->setSelected(true);
    clients.btOK->click();
    // Messages add up over the test, so the second refusal is at index 1. Each refusal leaves the
    // dialog open.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Text, S("Please choose a valid file to import from..."));
    EXPECT_TRUE(clients.isVisible());
    SaveShot(&clients, S("exchange-client-selection.png"));
}

} // namespace
