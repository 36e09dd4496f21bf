// The maintenance dialog's import mode: captions by provider and source kind, the OK button following the folder's
// files, the folder browse (the note for a folder without matching files, a bare drive cleared), Shift on OK
// showing the table pairs, and the folder and company name kept in the settings store on close.

#include "lib/kestrabase/forms/KestrabaseDataMaintenance.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbf/DbfTable.h"
#include "tests/lib/kestrabase/KestrabaseFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QStackedWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace KestrabaseImport;

namespace {

// Drives TDataMaint through its modes by calling its Prepare methods, setting its widgets and
// calling its click handlers, then checks the widgets, the database rows, the files and the stored
// settings. Before a test the fixture saves the shell requests and config bindings and points
// config slots 1 and 2 at one seed name; afterwards it puts both back. The modal folder and file
// dialogs are answered by zero-delay timers, which have to be queued before the handler that opens
// the dialog. Message boxes are read back from Recorded.Boxes instead of being clicked.
class KestrabaseDataMaintenanceTest : public KestrabaseFixture {
protected:
    void SetUp() override
    {
        // Taken before the base SetUp runs, so that a requests object installed there is not the
        // one put back later. Only the address is kept.
        FShellRequests = &AppHooks::Requests();
        KestrabaseFixture::SetUp();
        // Saved before the three calls below change the bindings; TearDown restores from this
        // copy.
        FBindings = ConfigFiler::SaveConfigBindings();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("KestrabaseSeed"));
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("KestrabaseSeed"));
        ASSERT_TRUE(FSource.isValid());
        // An empty file is enough: opening it for writing creates PRODUCT.dbf, and its being in
        // the folder is what turns OK on in the first test. The QFile closes when it goes out of
        // scope.
        QFile f(FSource.filePath(QStringLiteral("PRODUCT.dbf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Undoes SetUp. The shell requests go back last, so the pointer saved in SetUp is the one that
    // stays installed whatever the base TearDown sets.
    void TearDown() override
    {
        ConfigFiler::RestoreConfigBindings(FBindings);
        KestrabaseFixture::TearDown();
        AppHooks::SetRequests(FShellRequests);
    }
    // Answers the next folder dialog with Folder (accepted) or cancels it (empty).
    static void AnswerFolderDialog(const QString &Folder)
    {
        // The click handler blocks in the dialog's own event loop, so the answer is queued first
        // and runs once that loop turns. Folder is captured by value because this function has
        // returned by then. The timer fires once, so a further browse needs a further call.
        QTimer::singleShot(0, [Folder] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Leaves just this lambda, not the test, and keeps the null pointer from being used
            // when no file dialog is on top.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgBrowseForFolder"));
            if (Folder.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(Folder);
            // accept() is protected in QFileDialog but public in QDialog, so the call goes through
            // the base class. It is virtual, so QFileDialog's own version still runs with the
            // selected path.
            static_cast<QDialog *>(dialog)->accept();
        });
    }
    TAppRequests *FShellRequests = nullptr;
    ConfigFiler::TConfigBindings FBindings;
    // QTemporaryDir removes its folder when destroyed, and gtest builds a new fixture object for
    // each test, so files written here do not reach the next one.
    QTemporaryDir FSource, FEmpty;
};

// The steps build on each other: the folder chosen first is judged again when the source kind
// changes, cleared by the bare drive, put back, stored by reject() and read by a second form.
TEST_F(KestrabaseDataMaintenanceTest, TheImportPageFollowsTheFolderAndKeepsItsSettings)
{
    TDataMaint form;
    form.PrepareImport(idtMeradoDBase);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Data Import"));
    EXPECT_EQ(form.pnlTitle->text(), QStringLiteral("Merado Data Import"));
    EXPECT_EQ(form.lblSelectFolder->text(), QStringLiteral("Select folder containing Merado (.dbf) data files :"));
    EXPECT_EQ(form.btnOk->text(), QStringLiteral("&Import"));
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false here for
    // any child, as the form has not been shown yet.
    EXPECT_FALSE(form.rbImportDBase->isHidden());
    // No folder kept yet: nothing to import.
    EXPECT_TRUE(form.SourceFolder.isEmpty());
    EXPECT_FALSE(form.btnOk->isEnabled());

    // SourceFolder ends in a slash and QTemporaryDir::path() does not, so "/tmp/x" is expected as
    // "/tmp/x/".
    const QString folder = FSource.path() + u'/';
    AnswerFolderDialog(FSource.path());
    form.btnSelFolderClick();
    EXPECT_EQ(form.SourceFolder, folder);
    EXPECT_TRUE(form.btnOk->isEnabled());
    // PRODUCT.dbf matches the dBase kind, so the browse raises no note.
    EXPECT_TRUE(Recorded.Boxes.isEmpty());

    // The chemical database file is not there: OK stays off; browsing to the folder says so.
    form.rbImportAccess->setChecked(true);
    // Checking the radio button is enough to change the type, the caption and the OK button; the
    // test calls no handler for it.
    EXPECT_EQ(form.ImportType, idtMeradoAccess);
    EXPECT_EQ(form.lblSelectFolder->text(), QStringLiteral("Select folder containing Merado (.mdb) data files :"));
    EXPECT_FALSE(form.btnOk->isEnabled());
    AnswerFolderDialog(FSource.path());
    form.btnSelFolderClick();
    // ASSERT instead of EXPECT, because Boxes[0] is read next and must exist.
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    EXPECT_EQ(Recorded.Boxes[0].Text, QStringLiteral("No matching files were found in folder...\n\n\"") + folder +
                                          QStringLiteral("\"\n\nPlease specify another folder."));
    // Going back to dBase needs no new browse: the folder is judged again for the kind now chosen.
    form.rbImportDBase->setChecked(true);
    EXPECT_TRUE(form.btnOk->isEnabled());

    // Shift held as OK is pressed shows the table pairs; a plain press does not.
    form.show();
    QTest::mousePress(form.btnOk, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(form.ShowTableNames);
    // Released at (-5, -5), outside the button, so Qt emits no clicked signal and no import
    // starts. Only the press is under test.
    QTest::mouseRelease(form.btnOk, Qt::LeftButton, Qt::ShiftModifier, QPoint(-5, -5));
    // The second press shows that ShowTableNames is set anew by a press and does not stay on after
    // the one with Shift.
    QTest::mousePress(form.btnOk, Qt::LeftButton);
    EXPECT_FALSE(form.ShowTableNames);
    QTest::mouseRelease(form.btnOk, Qt::LeftButton, {}, QPoint(-5, -5));

    // A bare drive is no folder.
    form.SourceFolder = QStringLiteral("C:");
    // The dialog is cancelled, so the clearing comes from the handler itself and not from a newly
    // chosen folder.
    AnswerFolderDialog(QString());
    form.btnSelFolderClick();
    EXPECT_TRUE(form.SourceFolder.isEmpty());
    EXPECT_FALSE(form.btnOk->isEnabled());

    form.SourceFolder = folder;
    // The spaces on both sides show that the name is trimmed before it is stored.
    form.edCompanyName->setText(QStringLiteral("  Vine Co  "));
    // Closing through reject() stores the values: the folder is then found in slot 1 and the
    // company name in slot 2.
    form.reject();
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("ImportMeradoPath"), QString()), folder);
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("CompanyName"), QString()), QStringLiteral("Vine Co"));

    // The next opening starts from the kept folder.
    TDataMaint again;
    // This is a second object, so the values checked below cannot come from members of the first
    // form and have to be read from the settings.
    again.PrepareImport(idtMeradoDBase);
    EXPECT_EQ(again.SourceFolder, folder);
    EXPECT_EQ(again.edCompanyName->text(), QStringLiteral("Vine Co"));
    EXPECT_TRUE(again.btnOk->isEnabled());
}

// Runs a whole import of one row, from a HOST table on disk to Kestrabase_PEST. The source file,
// the map row, the log viewer and the operating mode are all in place before OK is pressed.
TEST_F(KestrabaseDataMaintenanceTest, TheInfoPestPageTakesItsFolderAndRunsTheImportWithItsTrace)
{
    QTemporaryDir source, data;
    ASSERT_TRUE(source.isValid() && data.isValid());
    // One character column of width 100 and one row; its text is what has to arrive as PESTNAME.
    DbfTable::Write(source.filePath(QStringLiteral("HOST.dbf")), {{QStringLiteral("NAME"), 'C', 100, 0}},
                    {{QStringLiteral("Powdery Mildew")}}, 0xF5);
    // This row pairs the source table HOST with the target Kestrabase_PEST under the company code
    // that the final query filters by.
    Insert(QStringLiteral("TableImportMap"),
           {"CompanyCode", "Enabled", "ProcessOrder", "KestrabaseTableName", "CompanyTableName"},
           {QStringLiteral("InfoPest"), true, 10, QStringLiteral("Kestrabase_PEST"), QStringLiteral("HOST")});
    // Sends the log file to a temporary folder; the path expected at the end is built from the
    // same folder.
    DataFolderOverride() = data.path();
    QStringList shown;
    // Takes the place of the log window: it notes the file name and returns true, so nothing opens
    // during the test.
    SetImportLogViewer([&shown](const QString &File, const QString &, int, int, bool) {
        shown << File;
        return true;
    });
    KestrabaseGlobal::gKestrabaseOperatingModes.insert(cdCreateImportLogFile);
    {
        // The form has a block of its own, so it is destroyed before the globals are put back and
        // the results are read.
        TDataMaint form;
        form.PrepareImport(idtInfoPestFoxPro);
        EXPECT_EQ(form.pnlTitle->text(), QStringLiteral("InfoPest Data Import"));
        EXPECT_EQ(form.lblSelectFolder->text(), QStringLiteral("Select folder containing InfoPest (.dbf) data files :"));
        EXPECT_TRUE(form.nbImportDB->isHidden());
        EXPECT_TRUE(form.rbImportDBase->isHidden() && form.rbImportAccess->isHidden());
        AnswerFolderDialog(source.path());
        form.btnSelFolderClick();
        EXPECT_EQ(form.SourceFolder, source.path() + u'/');
        ASSERT_TRUE(form.btnOk->isEnabled());
        form.show();
        // The picture is optional: an unset variable gives an empty string, and the checks do not
        // depend on it.
        const QString shots = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            form.grab().save(shots + QStringLiteral("/kestrabase-infopest-import.png"));
        // The import runs while the fixture's own database object is closed; it is opened again
        // straight after, for the query further down.
        FDb->Close();
        form.btnOkClick();
        FDb->Open();
        EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Please Note: InfoPest Data Import\n\nProcess Complete")});
        // The form is ready for another run: OK is on again and the progress caption names no
        // table.
        EXPECT_TRUE(form.btnOk->isEnabled());
        EXPECT_EQ(form.lblProgTable->text(), QStringLiteral("Table Progress :"));
        form.reject();
    }
    // The mode, the viewer and the data folder are global, so they are put back for later tests.
    // The viewer also holds a reference to shown, a local of this one.
    KestrabaseGlobal::gKestrabaseOperatingModes.erase(cdCreateImportLogFile);
    SetImportLogViewer({});
    DataFolderOverride().clear();
    EXPECT_EQ(Select(QStringLiteral("SELECT PESTNAME FROM Kestrabase_PEST WHERE CompanyCode = 'InfoPest'"), {"PESTNAME"}),
              QStringList{QStringLiteral("Powdery Mildew")});
    // A single entry means the viewer was called once, with the log from the overridden data
    // folder.
    EXPECT_EQ(shown, QStringList{data.filePath(QStringLiteral("Kestrabase_ImportLog.txt"))});
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("ImportInfoPestPath"), QString()), source.path() + u'/');
}

// Unticks both boxes on one form, checks that OK then writes nothing, and looks for the ticks in a
// second form. The boxes start ticked, so the first click() on each takes the tick away.
TEST_F(KestrabaseDataMaintenanceTest, TheUpdateFilePageKeepsItsTicksAndWritesOnlyWhatIsTicked)
{
    // Sums up the widgets of page 3 that carry Tag: "1" if all are enabled, "0" if all are
    // disabled. A mixed group reads "1,0" or "0,1" and an empty one "", so neither can pass for an
    // expected value. A widget without the property counts as tag 0.
    const auto tagged = [](TDataMaint &F, int Tag) {
        QStringList states;
        for (QWidget *w : F.nb->widget(3)->findChildren<QWidget *>())
            if (w->property("tag").toInt() == Tag)
                states << QString::number(w->isEnabled());
        states.removeDuplicates();
        return states.join(u',');
    };
    {
        TDataMaint form;
        form.PrepareCreateUpdateFile();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("KRN Create Update File"));
        EXPECT_EQ(form.nb->currentIndex(), 3);
        EXPECT_TRUE(form.pgTable->isHidden());
        EXPECT_TRUE(form.lblProgTable->isHidden());
        EXPECT_EQ(form.FolderLocal, KestrabaseDataMaintenance::DefaultLocalFolder());
        EXPECT_TRUE(form.FolderLocal.endsWith(QStringLiteral("/Kestrabase Update/")));
        EXPECT_EQ(form.lblMSAccessFileInfo->text(), QStringLiteral("The file will be copied as \"Kestrabase Merado.mdb\""));
        EXPECT_EQ(tagged(form, 100), QStringLiteral("1"));
        EXPECT_EQ(tagged(form, 200), QStringLiteral("1"));
        // Tag 200 follows the copy box and tag 100 the version box; the group of the other box has
        // to stay as it was.
        form.cbxCopyMDBToServer->click();
        EXPECT_EQ(tagged(form, 200), QStringLiteral("0"));
        EXPECT_EQ(tagged(form, 100), QStringLiteral("1"));
        form.cbxImportDBUptVersion->click();
        EXPECT_EQ(tagged(form, 100), QStringLiteral("0"));

        // A long folder from the browser is held whole and shown cut short.
        const QString deep = FSource.path() + QStringLiteral("/a rather long folder name for the maintainer/and "
                                                            "another level below it/and one more");
        // The levels have to exist before the dialog is asked to take them.
        ASSERT_TRUE(QDir().mkpath(deep));
        AnswerFolderDialog(deep);
        form.btnSelFolderLocalClick();
        EXPECT_EQ(form.FolderLocal, deep + u'/');
        EXPECT_TRUE(form.stFolderLocal->text().startsWith(u' '));
        // Three dots or the single character U+2026 will both do, so the check does not depend on
        // how the text is cut.
        EXPECT_TRUE(form.stFolderLocal->text().contains(QStringLiteral("...")) ||
                    form.stFolderLocal->text().contains(QChar(0x2026)))
            << form.stFolderLocal->text().toStdString();

        // Neither ticked: OK writes nothing.
        form.ServerFolder = FSource.path() + u'/';
        // A server folder has been given as well, so that nothing is written because of the
        // missing ticks and not for want of a target.
        form.btnOkClick();
        EXPECT_TRUE(Recorded.Boxes.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(deep + QStringLiteral("/Version.txt")));
        EXPECT_FALSE(QFileInfo::exists(FSource.filePath(QStringLiteral("Kestrabase Merado.mdb"))));
    }
    // The default passed is true, so a key that had never been written would fail here. The ticks
    // are stored although reject() was not called.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("UpdtVersion"), true));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("CopyMDBToSvr"), true));
    // The next showing starts from the kept ticks and the default folders.
    TDataMaint again;
    again.PrepareCreateUpdateFile();
    EXPECT_FALSE(again.cbxImportDBUptVersion->isChecked());
    EXPECT_FALSE(again.cbxCopyMDBToServer->isChecked());
    // The box itself has to stay enabled while its tag 200 group is off, or the user could not
    // tick it again.
    EXPECT_TRUE(again.cbxCopyMDBToServer->isEnabled());
    EXPECT_EQ(tagged(again, 100), QStringLiteral("0"));
    EXPECT_EQ(tagged(again, 200), QStringLiteral("0"));
    // The ticks are kept between showings but the folder is not: the long one chosen above is
    // gone.
    EXPECT_EQ(again.FolderLocal, KestrabaseDataMaintenance::DefaultLocalFolder());

    // The copy alone, to a folder that cannot be made: the error box names the routine.
    again.cbxCopyMDBToServer->click();
    // PRODUCT.dbf is a plain file, so no folder can be made beneath it whatever the user's rights.
    // That makes the failure certain without changing permissions.
    again.ServerFolder = FSource.filePath(QStringLiteral("PRODUCT.dbf")) + QStringLiteral("/below a file/");
    again.btnOkClick();
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    EXPECT_EQ(Recorded.Boxes[0].Heading, QStringLiteral("Error"));
    // Only the start is compared, up to the blank line; the error's own text follows it.
    EXPECT_TRUE(Recorded.Boxes[0].Text.startsWith(QStringLiteral("CreateKRNUpdateFilesAndCopy()\n\n")))
        << Recorded.Boxes[0].Text.toStdString();
}

// Answers the next list file dialog with File, or cancels it (empty).
void AnswerListFileDialog(const QString &File)
{
    // Queued ahead of the click handler, as in AnswerFolderDialog. Export and import both use it,
    // so both have to open a dialog with this name and title.
    QTimer::singleShot(0, [File] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgMasterDataFile"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Master Data File..."));
        if (File.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(File);
        static_cast<QDialog *>(dialog)->accept();
    });
}

TEST_F(KestrabaseDataMaintenanceTest, TableMaintenanceShowsAndEmptiesTheChosenTable)
{
    // Asks the database directly, so that the grid and the caption are checked against it and not
    // just against each other. COUNT(*) gives a row even for an empty table, so constFirst() has
    // something to read.
    const auto count = [this](const char *Table) {
        return Select(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(Table)), {QStringLiteral("N")})
            .constFirst()
            .toInt();
    };
    // Taken from the seed data instead of a fixed number; it must be above 0, or emptying the
    // table would prove nothing.
    const int products = count("Kestrabase_PRODUCT");
    ASSERT_GT(products, 0);
    TDataMaint form;
    form.PrepareList(dmTableMaintenance);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Table Maintenance"));
    EXPECT_EQ(form.nb->currentIndex(), 1);
    // findText() gives -1 for a missing entry, so 0 or more means the table is listed.
    EXPECT_GE(form.cbTMTables->findText(QStringLiteral("Kestrabase_PRODUCT")), 0);
    EXPECT_EQ(form.lblProg->text(), QStringLiteral("Record Count : 0"));
    // No table chosen: nothing is emptied.
    form.btnEmptyTable->click();
    EXPECT_EQ(count("Kestrabase_PRODUCT"), products);
    form.cbTMTables->setCurrentIndex(form.cbTMTables->findText(QStringLiteral("Kestrabase_PRODUCT")));
    // Called by the test itself, so filling the grid does not hang on which combo box signal the
    // form listens to.
    form.cbTMTablesChange();
    EXPECT_EQ(form.grdTM->model()->rowCount(), products);
    EXPECT_EQ(form.lblProg->text(), QStringLiteral("Record Count : %1").arg(products));
    form.btnEmptyTable->click();
    EXPECT_EQ(count("Kestrabase_PRODUCT"), 0);
    EXPECT_EQ(form.grdTM->model()->rowCount(), 0);
    EXPECT_EQ(form.lblProg->text(), QStringLiteral("Record Count : 0"));
    // Emptying neither asks nor reports; if a box does appear, its text is printed.
    EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join(u'\n').toStdString();
}

TEST_F(KestrabaseDataMaintenanceTest, TheMasterListPagesRebuildWriteAndReadTheirLists)
{
    // A marker row: finding it later in Actives shows that the rebuild reads Kestrabase_ACTIVE.
    Insert(QStringLiteral("Kestrabase_ACTIVE"), {"CompanyCode", "CONSTITUEN"},
           {QStringLiteral("Merado"), QStringLiteral("Copper Zzz")});
    {
        TDataMaint form;
        form.PrepareList(dmMasterProducts);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("KRN Master Product List"));
        EXPECT_TRUE(form.btnImportMasterListFile->isHidden());
        EXPECT_TRUE(form.btnExportMasterDataFile->isHidden());
        form.btnRebuild->click();
        const int masters = Select(QStringLiteral("SELECT COUNT(*) AS N FROM KRNMasterProducts"), {QStringLiteral("N")})
                                .constFirst()
                                .toInt();
        // Without this, a rebuild that gave no rows would still agree with an empty grid.
        EXPECT_GT(masters, 0);
        EXPECT_EQ(form.grdKRNMasterLists->model()->rowCount(), masters);
        EXPECT_EQ(form.lblProg->text(), QStringLiteral("Record Count : %1").arg(masters));
        // "Empty Table" leaves the master products alone.
        form.btnEmptyMasterList->click();
        EXPECT_EQ(form.grdKRNMasterLists->model()->rowCount(), masters);
        // The one box comes from the rebuild, so pressing the empty button has added neither a
        // question nor a report.
        EXPECT_EQ(BoxTexts().join(u'\n').toStdString(), "Please Note: Process Complete");
    }
    // Cleared so that the exact list of boxes at the end of the next block counts that block
    // alone.
    Recorded.Boxes.clear();
    const QString file = FSource.filePath(QStringLiteral("KRNMasterActives.xml"));
    {
        TDataMaint form;
        form.PrepareList(dmMasterActives);
        EXPECT_FALSE(form.btnExportMasterDataFile->isHidden());
        form.btnRebuild->click();
        // Ordered by ActiveID, so that comparing the lists after the import checks the order as
        // well as the names.
        const QString actives = QStringLiteral("SELECT Active FROM Actives ORDER BY ActiveID");
        const QStringList built = Select(actives, {QStringLiteral("Active")});
        EXPECT_TRUE(built.contains(QStringLiteral("Copper Zzz")));
        EXPECT_EQ(form.grdKRNMasterLists->model()->rowCount(), built.size());
        AnswerListFileDialog(file);
        form.btnExportMasterDataFileClick();
        EXPECT_TRUE(QFileInfo::exists(file));
        // Emptied, then read back whole; a cancelled dialog changes nothing.
        form.btnEmptyMasterList->click();
        EXPECT_TRUE(Select(actives, {QStringLiteral("Active")}).isEmpty());
        AnswerListFileDialog(QString());
        form.btnImportMasterListFileClick();
        EXPECT_TRUE(Select(actives, {QStringLiteral("Active")}).isEmpty());
        AnswerListFileDialog(file);
        form.btnImportMasterListFileClick();
        EXPECT_EQ(Select(actives, {QStringLiteral("Active")}), built);
        EXPECT_EQ(form.grdKRNMasterLists->model()->rowCount(), built.size());
        // The three boxes belong to the rebuild, the export and the accepted import; emptying and
        // the cancelled import show none.
        EXPECT_EQ(BoxTexts(), (QStringList(3, QStringLiteral("Please Note: Process Complete"))));
    }
    {
        TDataMaint form;
        form.PrepareList(dmUnresolvedActives);
        EXPECT_TRUE(form.btnRebuild->isHidden());
        EXPECT_FALSE(form.cbNumeratorUnits->isHidden());
        EXPECT_EQ(form.cbNumeratorUnits->count(), 3);
        // The denominator units are offered in the grid's own column, so they are asked of the
        // grid by field name and not of a combo box.
        EXPECT_EQ(form.grdKRNMasterLists->PickList(QStringLiteral("DenominatorUnitID")).size(), 3);
    }
}

} // namespace
