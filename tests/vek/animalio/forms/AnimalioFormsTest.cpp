// The animal data exchange screens offscreen: the matching screen showing and editing the engine's model (keys,
// double clicks, buttons, the drag handlers, Import and its log), the "Unknown Value" dialog and the saved formats
// dialog in both modes.

#include "tests/vek/animalio/AnimalIOFixture.h"
#include "vek/animalio/CSVFormats.h"
#include "vek/animalio/forms/AnimalioForms.h"
#include "vek/animalio/forms/ImportFormatsForm.h"
#include "vek/animalio/forms/ImportMatchForm.h"
#include "vek/animalio/forms/UnknownValueForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/ImportListMatch.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ImportMatching;
using AnimalFixture::VisualIDOf;

namespace {

// Runs the animal exchange dialogs without a user and checks both what their widgets show and what
// the model or the tables hold afterwards. The tests send key and mouse events or call the
// handlers directly. Replies to message boxes are queued beforehand in Shell.MessageAnswers, and
// what was asked is read back from Shell.Messages. Column and Items flatten the grid and the list
// into strings, so one expectation compares a whole screen state. The modal runner is set outside
// the fixture object and would outlive a test, so TearDown clears it.
class Screens : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        AnimalioForms::Register();
    }
    void TearDown() override
    {
        // The saved formats test installs a runner that captures its locals by reference. Left in
        // place, it would reach into a finished test when the next modal dialog opens.
        KeyForms::SetModalRunner(nullptr);
        TAnimalIOFixture::TearDown();
    }
    // The events are processed between show and grab so that layout and painting are done before
    // the picture is taken. A picture is written when VEK_SHOT_DIR is set; without it just the
    // width is checked. The widget stays shown afterwards, which later isVisible checks rely on.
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
    static QStringList Column(TfmImportBreedPlanMatch *f, int Col)
    {
        // Row 0 holds the headings, so reading starts at 1. Rows are filtered by column 1 whatever
        // Col asks for, so free rows drop out and last() means the last matched row, not the last
        // row of the grid.
        QStringList cells;
        for (int row = 1; row < f->grd->RowCount(); ++row)
            if (!f->grd->Cells(1, row).isEmpty())
                cells << f->grd->Cells(0, row) + u'=' + f->grd->Cells(Col, row);
        return cells;
    }
    static QStringList Items(QListWidget *lb)
    {
        QStringList items;
        for (int i = 0; i < lb->count(); ++i)
            items << lb->item(i)->text();
        return items;
    }
};

} // namespace

TEST_F(Screens, MatchingScreenShowsTheMatchesAndMovesThemByKeysClicksButtonsAndDrags)
{
    SetColumns({{"VisualID", "Animal"}});
    // One ID for each way of matching: "af00001" differs from the tag in case, "AF00002" equals
    // it, "OLDTAG3" is found for AF00003 though the text differs, and the two X- IDs match
    // nothing.
    for (const char *id : {"af00001", "AF00002", "OLDTAG3", "X-1", "X-2"})
        AddRecord({QLatin1String(id)});
    TImportMatchModel m(Inputs(ikFixedWidth));
    m.Build();
    TfmImportBreedPlanMatch f(m);
    EXPECT_EQ(f.pnlInfo->text(), QStringLiteral("Importing Animals"));
    EXPECT_EQ(f.grd->Cells(0, 0) + u'|' + f.grd->Cells(1, 0), QStringLiteral("Existing|Matched To"));
    // A match that differs just in case is shown plainly; the one whose ID is a different text
    // carries an asterisk. These three rows are the automatic matches that the later steps must
    // leave alone.
    EXPECT_EQ(Column(&f, 1), (QStringList{"AF00001=af00001", "AF00002=AF00002", "AF00003=OLDTAG3*"}));
    EXPECT_EQ(Items(f.lb), (QStringList{"X-1", "X-2"}));
    // isVisibleTo(&f) tells whether a widget would show once the form does, so it can be asked
    // before the form is shown. isVisible would be false for all of them here.
    EXPECT_TRUE(f.gbxAttribs->isVisibleTo(&f));
    EXPECT_FALSE(f.pnlImportOnEID->isVisibleTo(&f));
    EXPECT_FALSE(f.rbUserConfiguredBP->isVisibleTo(&f)); // no breed composition screens
    Shot(&f, QStringLiteral("animal-import-match.png"));

    // Space in the list: into the first free row; back with Space in the grid.
    f.lb->setCurrentRow(0);
    // Rows 1 to 3 are taken, so X-1 lands in row 4, beside AF00004.
    QTest::keyClick(f.lb, Qt::Key_Space);
    EXPECT_EQ(Column(&f, 1).last(), QStringLiteral("AF00004=X-1"));
    // The box follows the manual matches: ticked when the first one is made here, unticked below
    // when that one is taken back.
    EXPECT_TRUE(f.chkUpdateVIDs->isChecked());
    f.grd->SetRow(4);
    QTest::keyClick(f.grd, Qt::Key_Space);
    // X-1 returns in front of X-2 instead of being added at the end.
    EXPECT_EQ(Items(f.lb), (QStringList{"X-1", "X-2"}));
    EXPECT_FALSE(f.chkUpdateVIDs->isChecked());
    // An exact match stays.
    f.grd->SetRow(2);
    QTest::keyClick(f.grd, Qt::Key_Space);
    EXPECT_EQ(Column(&f, 1).size(), 3);
    // Shift+Down and the up button move a match past the exact rows.
    f.lb->setCurrentRow(1);
    // Sends X-2 to row 4, the first free row, as the button or key in the list would. The next
    // steps start from there.
    f.MoveMatchedItem(false);
    f.grd->SetRow(4);
    QTest::keyClick(f.grd, Qt::Key_Down, Qt::ShiftModifier);
    // The selected row goes along with the match, so the up button below acts on the same match
    // without selecting it again.
    EXPECT_EQ(f.grd->Row(), 5);
    EXPECT_EQ(Column(&f, 1).last(), QStringLiteral("AF00005=X-2"));
    QTest::mouseClick(f.btnUp, Qt::LeftButton);
    EXPECT_EQ(f.grd->Row(), 4);
    EXPECT_EQ(Column(&f, 1).last(), QStringLiteral("AF00004=X-2"));

    // Drags: from the list onto a free row only; within the grid a swap; back to the list.
    f.lb->setCurrentRow(0);
    // The handlers are called directly with a column and a row, since no real drag runs offscreen.
    // The mouse-down call comes first because it notes what is being dragged. At this point X-2
    // sits in row 4 and X-1 is the one item left in the list.
    f.lbMouseDown();
    EXPECT_FALSE(f.grdDragOver(f.lb, 1, 4)); // taken
    EXPECT_TRUE(f.grdDragOver(f.lb, 1, 6));
    f.grdDragDrop(f.lb, 1, 6);
    EXPECT_EQ(Column(&f, 1).last(), QStringLiteral("AF00006=X-1"));
    // A mouse-down on an automatic match leaves DragRow at -1, the value for no drag, so a drop
    // after it has nothing to move.
    f.grdMouseDown(1, 2);
    EXPECT_EQ(f.DragRow(), -1); // exact: not dragged
    f.grdMouseDown(1, 6);
    // Row 4 is taken by X-2. Within the grid that is allowed and the two change places: X-1 goes
    // from row 6 to row 4 and X-2 the other way. mid(3) skips the three automatic matches.
    f.grdDragDrop(f.grd, 1, 4);
    EXPECT_EQ(Column(&f, 1).mid(3), (QStringList{"AF00004=X-1", "AF00006=X-2"}));
    f.grdMouseDown(1, 6);
    EXPECT_TRUE(f.lbDragOver(f.grd));
    f.lbDragDrop(f.grd);
    EXPECT_EQ(Items(f.lb), QStringList{"X-2"});
    // X-2 has gone back to the list and X-1 still stands in row 4, so one manual match is left and
    // the box stays ticked.
    EXPECT_EQ(m.ManualCount(), 1);
    EXPECT_TRUE(f.chkUpdateVIDs->isChecked());
}

TEST_F(Screens, KeyedImportShowsItsPanelAndImportShowsTheSummary)
{
    SetColumns({{"ElectronicID", "Animal"}, {"NickName", "Animal"}});
    AddRecord({QStringLiteral("982000001"), QStringLiteral("Bess")});
    AddRecord({QStringLiteral("982000002"), QStringLiteral("Molly")});
    TImportMatchModel m(Inputs(ikCSVAnimals, -1, 0));
    m.Build();
    TfmImportBreedPlanMatch f(m);
    EXPECT_TRUE(f.pnlImportOnEID->isVisibleTo(&f));
    EXPECT_EQ(f.lblEIDMatchCount->text(), QStringLiteral("2 of 2 animals have been matched on Electronic ID"));
    // With the animals matched on their Electronic ID, the list for matching by hand is disabled
    // and its hint is hidden.
    EXPECT_FALSE(f.lb->isEnabled());
    EXPECT_FALSE(f.lblInfo->isVisibleTo(&f));
    Shot(&f, QStringLiteral("animal-import-match-eid.png"));
    // Import: the question, then the summary box instead of the notes editor.
    f.chkViewLog->setChecked(false);
    // One answer is queued, for the question before the import. The summary box is then read from
    // the end of Messages.
    Shell.MessageAnswers = {VekMessage::mrYes};
    f.actImportExecute();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The records carry no VisualID, so AF00001 and AF00002 can come only from the animals they
    // were matched to. This shows each nickname reached the right animal.
    EXPECT_EQ(QueryRows("SELECT VisualID, NickName FROM SA_AllAnimals WHERE JustImported ORDER BY AnimalID"),
              (QStringList{"AF00001|Bess", "AF00002|Molly"}));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Import Complete"));
    EXPECT_EQ(Shell.Messages.back().Caption, QStringLiteral("Importing Animals"));
    // Just the end of the text is compared, because the folder in front of the file name depends
    // on where the test runs.
    EXPECT_TRUE(Shell.Messages.back().Text.endsWith(QStringLiteral("ImportEventLog.txt\"")))
        << Shell.Messages.back().Text.toStdString();

    // With the log asked for, the notes editor gets the lines.
    Records.clear();
    AddRecord({QStringLiteral("982000003"), QStringLiteral("Daisy")});
    TImportMatchModel again(Inputs(ikCSVAnimals, -1, 0));
    again.Build();
    TfmImportBreedPlanMatch g(again);
    QStringList shown;
    // Takes the place of the notes editor and turns each call into one string. The last part is a
    // bool, which arg() writes as 1 when there are lines. chkViewLog is left as the form opens it,
    // which leads here instead of to the summary box.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int Options, QTextEdit *, const QString &File) {
        shown << QStringLiteral("%1|%2|%3").arg(Options).arg(File).arg(Lines.Count() > 0);
        return true;
    };
    Shell.MessageAnswers = {VekMessage::mrYes};
    g.actImportExecute();
    EXPECT_EQ(shown, QStringList{"51|VekImportLogFile.txt|1"});
}

TEST_F(Screens, UnknownValueDialogAsksForASexOrADateAndAbortAsksFirst)
{
    // The last value of the braces decides whether Abort is offered: false hides the button here,
    // true shows it in the dialogs below.
    TfmCSVPrompUser sex({QStringLiteral("Animal"), QStringLiteral("Sex"), QStringLiteral("Ox"), ImportPrompts::vkSex, false});
    EXPECT_EQ(sex.lblPrompt->text(), QStringLiteral("Value \"Ox\" is invalid for Animal field \"Sex\""));
    EXPECT_EQ(sex.height(), 256);
    EXPECT_EQ(sex.rgSex->checkedButton()->text(), QStringLiteral("Unknown"));
    EXPECT_FALSE(sex.btnAbort->isVisibleTo(&sex));
    Shot(&sex, QStringLiteral("unknown-value-sex.png"));
    // button(2) looks the radio button up by its id in the group, and id 2 is Female. The dialog
    // opened on Unknown, so the answer below has to come from this choice.
    sex.rgSex->button(2)->setChecked(true);
    sex.btokClick();
    EXPECT_EQ(sex.Answer().Sex, QStringLiteral("Female"));
    EXPECT_TRUE(sex.Answer().Accepted);

    TfmCSVPrompUser date({QStringLiteral("Trait"), QStringLiteral("Scanned"), QStringLiteral("2005-12-25"),
                          ImportPrompts::vkDate, true});
    EXPECT_EQ(date.height(), 336);
    EXPECT_EQ(date.cbxFormat->count(), 11);
    EXPECT_TRUE(date.btnAbort->isVisibleTo(&date));
    Shot(&date, QStringLiteral("unknown-value-date.png"));
    // "2005-12-25" cannot be read as DD/MM/YYYY, so OK must refuse it; YYYY-MM-DD fits and closes
    // the dialog. The isVisible check in between works because Shot has already shown the form.
    date.cbxFormat->setCurrentText(QStringLiteral("DD/MM/YYYY"));
    date.btokClick(); // does not fit: stays open
    EXPECT_TRUE(date.isVisible());
    date.cbxFormat->setCurrentText(QStringLiteral("YYYY-MM-DD"));
    date.btokClick();
    EXPECT_EQ(date.result(), QDialog::Accepted);
    EXPECT_EQ(date.Answer().Format, QStringLiteral("YYYY-MM-DD"));
    // Abort: No keeps the dialog, Yes cancels.
    TfmCSVPrompUser aborting({QStringLiteral("Animal"), QStringLiteral("Sex"), QStringLiteral("Ox"), ImportPrompts::vkSex, true});
    // The dialog has to be shown first, or the isVisible check after the No answer would fail for
    // the wrong reason.
    aborting.show();
    // The answers are used in order: the first click on Abort gets No, the second gets Yes.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    aborting.btnAbortClick();
    EXPECT_TRUE(aborting.isVisible());
    aborting.btnAbortClick();
    EXPECT_FALSE(aborting.Answer().Accepted);
    EXPECT_EQ(Shell.Messages.back().Text,
              QStringLiteral("Do you want to abort this import?\r\n\r\nNOTE: This will undo all changes made during this import."));
}

TEST_F(Screens, SavedFormatsDialogLoadsSavesAndAsksBeforeOverwriting)
{
    using namespace CSVFormats;
    CreateFormat({0, 0, {}}, QStringLiteral("Scales"));
    // Created second, yet it is the format selected when the dialog opens, so the selection does
    // not follow the order of creation. Its ID is kept to check what OK hands back.
    const int kept = CreateFormat({0, 0, {}}, QStringLiteral("Breeder"));
    TfrmSaveLoadImportFormat load;
    load.SetSaveMode(false);
    load.show();
    EXPECT_FALSE(load.Frame->btnNewFormat->isVisibleTo(&load));
    EXPECT_FALSE(load.Frame->btnCopyFormat->isVisibleTo(&load));
    EXPECT_EQ(load.Frame->GetSelectedFormatName(), QStringLiteral("Breeder"));
    Shot(&load, QStringLiteral("saved-import-formats.png"));
    QTest::mouseClick(load.btnOK, Qt::LeftButton);
    EXPECT_TRUE(load.Chosen());
    EXPECT_EQ(load.Frame->GetSelectedFormatID(), kept);

    // Save mode: OK on an existing format asks to overwrite; No leaves it unchosen.
    TfrmSaveLoadImportFormat save;
    save.SetSaveMode(true);
    save.show();
    EXPECT_TRUE(save.Frame->btnNewFormat->isVisibleTo(&save));
    // Breeder is selected on opening here too, so OK would overwrite it and the question names it
    // in brackets.
    Shell.MessageAnswers = {VekMessage::mrNo};
    QTest::mouseClick(save.btnOK, Qt::LeftButton);
    EXPECT_FALSE(save.Chosen());
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Are you sure you want to overwrite import format [Breeder]?"));

    // New through the name box: a taken name (another case) is refused and asked again; the new one is chosen.
    TfrmSaveLoadImportFormat fresh;
    fresh.SetSaveMode(true);
    fresh.show();
    // "scales" differs from the stored "Scales" in case alone and must be refused. The second name
    // has an apostrophe and double quotes, to show that such a name is stored and read back
    // unchanged.
    QStringList typed{QStringLiteral("scales"), QStringLiteral("O'Neil \"Jo\"")};
    // Stands in for the modal loop of the name box: it types the next name and returns 1 to accept
    // it. Once the names are used up it returns 2 instead, so being asked once more does not
    // accept an old name.
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>();
        if (!edit || typed.isEmpty())
            return 2;
        edit->setText(typed.takeFirst());
        return 1;
    });
    const int before = int(Shell.Messages.size());
    QTest::mouseClick(fresh.Frame->btnNewFormat, Qt::LeftButton);
    // Exactly one message more: the refusal of "scales". The second name is taken silently.
    EXPECT_EQ(int(Shell.Messages.size()), before + 1);
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Format name cannot be blank and cannot already exist"));
    EXPECT_TRUE(fresh.Chosen());
    EXPECT_EQ(fresh.Frame->GetSelectedFormatName(), QStringLiteral("O'Neil \"Jo\""));

    // Delete with nothing selected asks with empty brackets and deletes nothing.
    fresh.Frame->lbFormats->setCurrentRow(-1);
    // Yes is queued so that the count below proves nothing was deleted even after consent. The 3
    // rows are Scales, Breeder and the name just added.
    Shell.MessageAnswers = {VekMessage::mrYes};
    fresh.Frame->DeleteSelectedFormat();
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Delete []?"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_CSVFormats"), QStringLiteral("3"));
}
