// The animal file screens offscreen: the import screen of each type (caption, labels, grid columns and widths, the
// switch between delimited and fixed width, Tru-Test lines), the file editor (load, edit, save under a new name,
// the modified flag, the missing-file note, the content rule, a file read and saved unchanged byte for byte, bytes
// 0x80-0x9F kept), and the export screen's pages with their checks.

#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "vek/animalio/CSVFormats.h"
#include "vek/animalio/forms/AnimalioForms.h"
#include "vek/animalio/forms/CSVExportForm.h"
#include "vek/animalio/forms/CSVFileEditor.h"
#include "vek/animalio/forms/CSVImportForm.h"
#include "vek/animalio/forms/ImportFormatsForm.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Points into the source tree, so a test that writes to a file works on a copy in Dir() instead.
QString Fixture(const char *Name)
{
    return TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/")) + QLatin1String(Name);
}

// A file that can't be opened gives a marker text, which keeps it apart from an empty file in a
// comparison.
QByteArray FileBytes(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class AnimalFileScreens : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        AnimalioForms::Register();
    }
    void TearDown() override
    {
        // The runner and the two dialog entries outlive a test, and the lambdas put there capture
        // the test's locals by reference. Left in place, they would be called with references to
        // variables that no longer exist.
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<CSVFileEditor::TFileEditorDialog>() = nullptr;
        Registry::Entry<CSVImportForm::TImportFileDialog>() = nullptr;
        TAnimalIOFixture::TearDown();
    }
    // The widget is shown and its width checked on each run, while the picture is written only
    // when VEK_SHOT_DIR is set. The widget stays visible afterwards, which matters to later
    // isVisible checks.
    static void Shot(QWidget *w, const QString &Name)
    {
        w->show();
        QApplication::processEvents();
        const QPixmap shot = w->grab();
        EXPECT_GT(shot.width(), 300);
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty())
            shot.save(dir + QLatin1Char('/') + Name);
    }
    // Hidden columns are skipped, so the list can be shorter than columnCount(). Each visible
    // column must have a header item, since its text is read without a null check.
    static QStringList Headers(QTableWidget *t)
    {
        QStringList h;
        for (int c = 0; c < t->columnCount(); ++c)
            if (!t->isColumnHidden(c))
                h << t->horizontalHeaderItem(c)->text();
        return h;
    }
};

} // namespace

TEST_F(AnimalFileScreens, TheImportScreenOfEachType)
{
    // One row per import type with what its screen must show. Type 3 stands apart: it has no Type
    // column and offers the season in place of the duplicates box.
    const struct {
        int Type;
        const char *Caption, *Step2, *Step4;
        QStringList Columns;
        int Width;
        bool Duplicates, Season;
    } types[] = {
        {0, "Import From CSV File", "Step &2) Number of lines before column headings",
         "Step &4) Default date for trait and weight records", {"Name", "Type", "Field"}, 580, true, false},
        {1, "Import From Fixed Width File", "Step &2) Number of lines before data",
         "Step &4) Default date for trait and weight records",
         {"Name", "Type", "Field", "Start Pos", "End Pos", "Length"}, 728, true, false},
        {3, "Import Pregnancy Tests", "Step &2) Number of lines before column headings",
         "Step &4) Default Pregnancy Test Date", {"Name", "Field"}, 580, false, true},
        {5, "Import Tru-Test CSV file", "Step &2) Number of lines before column headings",
         "Step &4) Default date for trait and weight records", {"Name", "Type", "Field"}, 580, true, false},
    };
    for (const auto &t : types) {
        TfmCSVImport f;
        // The type is set before the file is opened, because it governs how the file is read: type
        // 5 finds its own line count and date on opening.
        f.SetImportType(t.Type);
        f.OpenFile(Fixture(t.Type == 1 ? "animals.dat" : t.Type == 5 ? "trutest.csv" : "animals.csv"));
        EXPECT_EQ(f.windowTitle(), QLatin1String(t.Caption));
        EXPECT_EQ(f.lblHeading->text(), QLatin1String(t.Caption));
        EXPECT_EQ(f.lblStep2->text(), QLatin1String(t.Step2));
        EXPECT_EQ(f.lblStep4->text(), QLatin1String(t.Step4));
        EXPECT_EQ(Headers(f.grdLayout), t.Columns) << t.Caption;
        // The fixed-width screen is 728 - 580 = 148 wider, for its three position columns.
        EXPECT_EQ(f.width(), t.Width) << t.Caption;
        // isHidden tells whether the control itself was hidden, so it works on a form that has not
        // been shown yet; isVisible would be false for every control at this point.
        EXPECT_EQ(f.chkImportDuplicates->isHidden(), !t.Duplicates);
        EXPECT_EQ(f.cbSeason->isHidden(), !t.Season);
        EXPECT_TRUE(f.btnSaveFormat->isVisible() || t.Type == 1 || !f.isVisible());
        Shot(&f, QStringLiteral("csvimport-type%1.png").arg(t.Type));
    }
    // Tru-Test: four lines down, the date of line 3.
    TfmCSVImport tru;
    tru.SetImportType(5);
    tru.OpenFile(Fixture("trutest.csv"));
    // Four lines before the headings makes the fifth line the heading line, and its first name,
    // VID, becomes the first layout row.
    EXPECT_EQ(tru.seLinesBefore->value(), 4);
    EXPECT_EQ(tru.edDefaultDate->text(), SysUtils::DateToStr(SysUtils::EncodeDate(2008, 6, 5)));
    EXPECT_EQ(tru.grdLayout->item(0, 0)->text(), QStringLiteral("VID"));

    // A delimited screen given a file without commas becomes the fixed-width screen.
    TfmCSVImport f;
    // No import type is set here, so the form starts as the delimited screen and the file's
    // content alone makes it change.
    f.OpenFile(Fixture("last-no-comma.csv"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Import From Fixed Width File"));
    EXPECT_EQ(f.grdLayout->columnCount(), 6);
    // Unlike the headings of a delimited file, nothing here supplies rows, so the layout starts
    // empty and rows are added by hand.
    EXPECT_EQ(f.grdLayout->rowCount(), 0);
    f.btnAddRow->click();
    f.grdLayout->item(0, 0)->setText(QStringLiteral("VID"));
    f.grdLayout->item(0, 3)->setText(QStringLiteral("1"));
    f.grdLayout->item(0, 4)->setText(QStringLiteral("7"));
    // The length counts both ends: 7 - 1 + 1 = 7. Filling in the start and end cells is enough to
    // work it out.
    EXPECT_EQ(f.grdLayout->item(0, 5)->text(), QStringLiteral("7"));
    EXPECT_EQ(f.State.Layout[0].Title, QStringLiteral("VID"));
    Shot(&f, QStringLiteral("csvimport-fixedlayout.png"));

    // The grid's choices go into the layout; a weight type chooses its field.
    TfmCSVImport d;
    d.OpenFile(Fixture("animals.csv"));
    // With two lines skipped the third line holds the headings, and its four names give the four
    // layout rows.
    d.seLinesBefore->setValue(2);
    ASSERT_EQ(d.grdLayout->rowCount(), 4);
    auto *type = qobject_cast<QComboBox *>(d.grdLayout->cellWidget(3, 1));
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(type->findText(QStringLiteral("Weight")));
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the signal is sent by hand to run the screen's handler.
    Q_EMIT type->activated(type->currentIndex());
    EXPECT_EQ(d.State.Layout[3].Field, QStringLiteral("Weight"));
    EXPECT_EQ(d.FieldList(3), QStringList{"Weight"});
    // This time the type is set on State without the grid, and FieldList follows it: row 2 now
    // offers the traits, Score among them.
    d.State.SetRowType(2, QStringLiteral("Trait"));
    EXPECT_TRUE(d.FieldList(2).contains(QStringLiteral("Score")));
    // Nz turns a null flag into 0, so a trait with no IsCurrent value is left out, while one with
    // no IsBreedPlan or IsLambPlan value is kept.
    EXPECT_EQ(d.TraitFilter(), QStringLiteral("(Nz(IsCurrent, 0) <> 0) AND (Nz(IsBreedPlan, 0) = 0) AND (Nz(IsLambPlan, 0) = 0)"));

    // View File with no file, and a hostile file refused through the trap with nothing read.
    TfmCSVImport none;
    none.ViewFileClick();
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Please select an import file first"));
    none.OpenFile(Fixture("empty-lines.csv"));
    // The error is recorded as a trap and does not reach the caller. The assertion must stop the
    // test on an empty list, because back() needs an element.
    ASSERT_FALSE(Shell.Traps.isEmpty());
    EXPECT_EQ(Shell.Traps.back().Routine, QStringLiteral("LoadCSVFile"));
    EXPECT_TRUE(none.State.FileName.isEmpty());
}

TEST_F(AnimalFileScreens, ShowAnimalImportWarnsFirstAndShowsTheScreenOfTheType)
{
    QStringList shown;
    // Stands in for running the dialog: it notes the title and answers at once, so no modal loop
    // waits for a user.
    KeyForms::SetModalRunner([&](QDialog *d) {
        shown << d->windowTitle();
        return int(QDialog::Rejected);
    });
    // The number in braces is the argument passed to the screen: 3 gives the pregnancy test
    // import, the same type number as in the table of the test above.
    ScafoldCommands::FindScreen(QStringLiteral("ShowAnimalImport"))({3});
    ScafoldCommands::FindScreen(QStringLiteral("ShowCSVExport"))({4});
    EXPECT_EQ(shown, (QStringList{"Import Pregnancy Tests", "SIL Export to CSV File"}));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.first().Heading, QStringLiteral("Important"));
    EXPECT_EQ(Shell.Messages.first().Caption, QStringLiteral("Import CSV File"));
}

TEST_F(AnimalFileScreens, TheFileEditorKeepsAFileByteForByteAndSavesEditsUnderANewName)
{
    const QString copy = Dir() + QStringLiteral("/editor.csv");
    ASSERT_TRUE(QFile::copy(Fixture("editor.csv"), copy));
    QString saveAs = copy;
    Registry::Entry<CSVFileEditor::TFileEditorDialog>() = [&](QString &Name, bool Save) {
        EXPECT_TRUE(Save);
        Name = saveAs;
        return true;
    };
    {
        TfmFileEditor f(copy, 1);
        // The form is not run modally here, so its first activation is called directly before the
        // loaded content is looked at.
        f.FirstActivate();
        EXPECT_TRUE(f.HasContent());
        EXPECT_FALSE(f.actSave->isEnabled());
        EXPECT_TRUE(f.actEdit->isEnabled());
        EXPECT_EQ(f.lblHeading->text(), copy);
        // Cells takes the column first, then the row. The comma inside quotes does not split the
        // cell, and in the next check a doubled quote is read as one.
        EXPECT_EQ(f.grdFile->Cells(1, 1), QStringLiteral("Smith, Bo"));
        EXPECT_EQ(f.grdFile->Cells(2, 1), QStringLiteral("say \"hi\""));
        // The replace swaps U+017A for U+0178, so the expected text ends in Ÿ, the character that
        // byte 9F stands for in Windows-1252.
        EXPECT_EQ(f.grdFile->Cells(1, 2), QString::fromUtf8("Rémy €Šź").replace(QChar(0x017A), QChar(0x0178)));
        Shot(&f, QStringLiteral("fileeditor.png"));
        // Saved unchanged: byte for byte the file read.
        f.SaveClick();
        EXPECT_EQ(FileBytes(copy), FileBytes(Fixture("editor.csv")));

        // An edit marks the grid modified; saved under a new name, which becomes the current one.
        f.EditClick();
        EXPECT_TRUE(f.EditEnabled());
        f.grdFile->SetCol(1);
        f.grdFile->SetRow(4);
        f.grdFile->ShowEditor();
        f.grdFile->InplaceEditor()->setText(QStringLiteral("new, \"value\""));
        // setText does not emit textEdited, which Qt keeps for typing, so it is emitted by hand;
        // the grid learns of the edit through it.
        Q_EMIT f.grdFile->InplaceEditor()->textEdited(f.grdFile->InplaceEditor()->text());
        EXPECT_TRUE(f.Modified());
        EXPECT_TRUE(f.actSave->isEnabled());
        f.actAddRow->trigger();
        EXPECT_EQ(f.grdFile->RowCount(), 6);
        saveAs = Dir() + QStringLiteral("/edited.csv");
        f.SaveClick();
        EXPECT_FALSE(f.Modified());
        EXPECT_EQ(f.FileName(), saveAs);
        // The edited cell holds a comma and quotes, so it is written in quotes with the inner ones
        // doubled. Lines keep their own number of cells: the third ends in an empty cell, the one
        // with x has two, and the added row comes out as an empty line.
        EXPECT_EQ(FileBytes(saveAs), QByteArray("VID,Nick,Note\r\nAF00001,\"Smith, Bo\",\"say \"\"hi\"\"\"\r\n"
                                                "AF00002,R\xe9my \x80\x8a\x9f,\r\n,,\r\nx,\"new, \"\"value\"\"\"\r\n\r\n"));
        EXPECT_EQ(FileBytes(copy), FileBytes(Fixture("editor.csv")));
    }
    // A missing file: the note once, nothing to edit or save.
    const int before = int(Shell.Messages.size());
    TfmFileEditor missing(Dir() + QStringLiteral("/gone.csv"), 1);
    missing.FirstActivate();
    ASSERT_EQ(int(Shell.Messages.size()), before + 1);
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Please Note"));
    EXPECT_TRUE(Shell.Messages.back().Text.startsWith(QStringLiteral("Unable to locate file...\n\n\"")));
    EXPECT_FALSE(missing.actEdit->isEnabled());
    EXPECT_FALSE(missing.actSave->isEnabled());
    EXPECT_TRUE(missing.FileName().isEmpty());
    // A first cell that is empty is no content.
    QFile blank(Dir() + QStringLiteral("/blank.csv"));
    ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
    // The second cell has text, yet only the first cell decides whether there is content.
    blank.write(",a\r\n");
    blank.close();
    TfmFileEditor empty(blank.fileName(), 1);
    empty.FirstActivate();
    EXPECT_FALSE(empty.HasContent());
    EXPECT_FALSE(empty.grdFile->isEnabled());
    // Edit then OK returns true; Cancel false.
    KeyForms::SetModalRunner([](QDialog *d) {
        auto *f = qobject_cast<TfmFileEditor *>(d);
        f->FirstActivate();
        f->EditClick();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(CSVFileEditor::ShowFileEditor(copy));
    KeyForms::SetModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    EXPECT_FALSE(CSVFileEditor::ShowFileEditor(copy));
}

TEST_F(AnimalFileScreens, TheExportPagesCheckBeforeMovingOn)
{
    TfmCSVExport f(CSVExport::ekDelimited);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Export to CSV File"));
    EXPECT_EQ(f.lblTitle->text(), QStringLiteral("Select Format"));
    EXPECT_FALSE(f.btnBack->isEnabled());
    EXPECT_FALSE(f.btnExport->isEnabled());
    Shot(&f, QStringLiteral("csvexport-format.png"));
    // Gives the latest message, whichever action caused it, so it has to be read straight after
    // the click being tested.
    const auto problem = [&] { return Shell.Messages.isEmpty() ? QString() : Shell.Messages.back().Text; };
    f.NextClick();
    EXPECT_EQ(problem(), QStringLiteral("Please select a format"));
    EXPECT_EQ(f.Page(), TfmCSVExport::pgFormat);

    CSVFormats::TFormatScope scope{0, -1, QStringLiteral("default")};
    CSVFormats::CreateFormat(scope, QStringLiteral("Plain"));
    // The format was created after the form, so the list must be read again. The test picks no
    // format itself, so the refresh has to leave the new one selected for the next click to
    // succeed.
    f.FrameFieldFormats->RefreshFormatList();
    f.NextClick();
    EXPECT_EQ(f.Page(), TfmCSVExport::pgColumns);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Export to CSV File: Plain"));
    EXPECT_TRUE(f.btnSaveFormat->isVisible() || !f.isVisible());
    f.NextClick();
    EXPECT_EQ(problem(), QStringLiteral("Please select columns to export"));
    f.InsertRow();
    auto *type = qobject_cast<QComboBox *>(f.grdColumns->cellWidget(0, 0));
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(type->findText(QStringLiteral("Trait")));
    Q_EMIT type->activated(type->currentIndex());
    // Fetched only after the type has been activated, since the fields on offer depend on the
    // type.
    auto *field = qobject_cast<QComboBox *>(f.grdColumns->cellWidget(0, 1));
    ASSERT_NE(field, nullptr);
    field->setCurrentIndex(field->findText(QStringLiteral("Score")));
    Q_EMIT field->activated(field->currentIndex());
    EXPECT_EQ(f.Columns[0].FieldID, 3001);
    // The column heading is filled from the chosen field; the test never types it.
    EXPECT_EQ(f.grdColumns->item(0, 2)->text(), QStringLiteral("Score"));
    EXPECT_EQ(Headers(f.grdColumns), (QStringList{"Type", "Field / Constant Value", "Column Heading", "Quote", "Default"}));
    Shot(&f, QStringLiteral("csvexport-columns.png"));
    f.NextClick();
    EXPECT_EQ(f.Page(), TfmCSVExport::pgAnimals);
    f.NextClick();
    EXPECT_EQ(problem(), QStringLiteral("Please select animals to export"));
    f.FrameAnimals->ShowAnimalsByTag(6);
    ASSERT_GE(f.FrameAnimals->lstAnimals->count(), 2);
    EXPECT_EQ(f.FrameAnimals->GetCheckedShowItem()->text(), QStringLiteral("All Current"));
    f.FrameAnimals->ShowAnimalsByTag(99); // no such item: nothing changes
    EXPECT_EQ(f.FrameAnimals->GetCheckedShowItem()->text(), QStringLiteral("All Current"));
    Shot(&f, QStringLiteral("csvexport-animals.png"));
    f.NextClick();
    EXPECT_EQ(f.Page(), TfmCSVExport::pgSetup);
    // No animal was selected by hand: leaving the animals page without a selection takes the whole
    // list.
    EXPECT_EQ(f.FrameAnimals->lstAnimals->selectedItems().size(), f.FrameAnimals->lstAnimals->count());
    EXPECT_EQ(f.lblTitle->text(), QStringLiteral("Configuration"));
    EXPECT_TRUE(f.btnExport->isEnabled());
    // The box turns the typed format into capitals, and the example below still shows the current
    // date in that format.
    f.edDateFormat->setText(QStringLiteral("dd-mm-yyyy"));
    EXPECT_EQ(f.edDateFormat->text(), QStringLiteral("DD-MM-YYYY"));
    EXPECT_EQ(f.lblExample->text(), SysUtils::FormatDateTime(QStringLiteral("dd-mm-yyyy"), SysUtils::Now()));
    f.edDateFormat->setText(QStringLiteral("QQ"));
    EXPECT_EQ(f.lblExample->text(), QStringLiteral("Invalid Date Format"));
    // A valid format is put back, because the export further down runs with whatever this box
    // holds.
    f.edDateFormat->setText(QStringLiteral("DD/MM/YYYY"));
    Shot(&f, QStringLiteral("csvexport-setup.png"));
    // An export file named without a folder goes to the last export folder; the Progress page, then OK.
    ConfigFiler::SetConfigString(2, QStringLiteral("SA_CSVExLastPath"), Dir());
    f.edFileName->setText(QStringLiteral("out.csv"));
    f.ExportClick();
    // The form is never run modally, so this result comes from ExportClick itself accepting the
    // dialog when it finishes.
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Export Finished"));
    // The file starts with the UTF-8 byte order mark, followed by the heading line, which has just
    // the one column set up above.
    EXPECT_TRUE(FileBytes(Dir() + QStringLiteral("/out.csv")).startsWith("\xEF\xBB\xBFScore\r\n"));

    TfmCSVExport fixed(CSVExport::ekFixedWidth);
    EXPECT_EQ(fixed.windowTitle(), QStringLiteral("Export to Fixed Width File"));
    EXPECT_TRUE(fixed.chkHeadings->isHidden());
    // Column Heading and Quote are gone here and the three position columns take their place, in
    // line with the hidden headings box.
    EXPECT_EQ(Headers(fixed.grdColumns),
              (QStringList{"Type", "Field / Constant Value", "Default", "Start Pos", "End Pos", "Length"}));
    // The page is set directly, which gives a picture of it without running an export.
    fixed.pcWizard->setCurrentIndex(TfmCSVExport::pgProgress);
    Shot(&fixed, QStringLiteral("csvexport-progress.png"));
}

TEST_F(AnimalFileScreens, ViewFileShowsTheLinesOrTheEditorAndReadsAnEditedFileAgain)
{
    // Fixed width: the file's lines in the notes editor.
    QStringList noted;
    int options = 0;
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int Options, QTextEdit *,
                                                             const QString &) {
        for (int i = 0; i < Lines.Count(); ++i)
            noted << Lines[i];
        options = Options;
        return true;
    };
    TfmCSVImport fixed;
    fixed.OpenFile(Fixture("animals.dat"));
    fixed.ViewFileClick();
    EXPECT_EQ(noted.size(), 4);
    // value() gives an empty string when the index is out of range, so this check fails cleanly
    // even if no lines were noted.
    EXPECT_EQ(noted.value(0), QStringLiteral("Fixed width export"));
    EXPECT_EQ(options, 80);
    // TearDown does not reset this entry, and the lambda refers to locals of this test, so it has
    // to be cleared here.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = nullptr;

    // Delimited: the file editor; an edit saved and OK make the screen read the file again.
    const QString copy = Dir() + QStringLiteral("/view.csv");
    ASSERT_TRUE(QFile::copy(Fixture("animals.csv"), copy));
    // QFile::copy carries the permissions over, so a copy of a read-only fixture could not be
    // saved without this.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TfmCSVImport f;
    f.OpenFile(copy);
    f.seLinesBefore->setValue(2);
    // Cleared first, so that finding it true at the end shows the file was read again.
    f.State.NewFile = false;
    Registry::Entry<CSVFileEditor::TFileEditorDialog>() = [&](QString &Name, bool) {
        Name = copy;
        return true;
    };
    KeyForms::SetModalRunner([](QDialog *d) {
        auto *e = qobject_cast<TfmFileEditor *>(d);
        // Any dialog other than the editor is turned down, so only the editor leads to a reread.
        if (!e)
            return int(QDialog::Rejected);
        e->FirstActivate();
        e->EditClick();
        e->grdFile->SetCells(0, 0, QStringLiteral("Title line"));
        e->SaveClick();
        return int(QDialog::Accepted);
    });
    f.ViewFileClick();
    EXPECT_TRUE(FileBytes(copy).startsWith("Title line\r\n"));
    EXPECT_TRUE(f.State.NewFile);
    // The count of 2 set earlier is gone after the reread. With no lines skipped, the first line
    // is the heading line, so the edited text becomes the only heading.
    EXPECT_EQ(f.State.LinesBefore(), 0);
    EXPECT_EQ(f.State.Headings, QStringList{"Title line"});
}
