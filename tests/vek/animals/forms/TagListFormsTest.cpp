// The "Visual IDs" dialog (previews, order boxes, groups by position, enterprise mode, remembered entries) and the
// tag list window reached from the main window's menu: a created run stored with its one rejection reported,
// marks and deletion of free tags.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/UseCountry.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/StartupServices.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/forms/PickListForm.h"
#include "vek/animals/forms/TagReaderForms.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/VIDHistoryForm.h"
#include "vek/animals/forms/VIDListForm.h"
#include "vek/animals/forms/VisualIDsForm.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"

#include <QGroupBox>
#include <QLabel>
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/shell/ScafoldForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs the tag dialogs and the tag list window against a test database, with a modal runner
// playing the user. Each dialog opened modally is handed to the runner, which works its widgets
// and returns the result; a window that opens another one comes back into the same runner, so
// runners tell dialogs apart by type. What the dialogs produce is checked in the returned entries,
// the tables, the stored settings and the recorded notes and messages. Runner, registry, flags,
// country and Visual ID format are shared by the whole program, so SetUp and TearDown put them
// back around each test.
class TagListForms : public TVekDataFixture {
protected:
    // The base comes first, as it provides the data. A Visual ID format loaded by an earlier test
    // is dropped, and the version flags are saved before a test can change them.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        VIDFormat::UnloadVIDFormat();
        FFlags = Version::Flags();
        CaptureNotes();
    }
    // The notes viewer records what it is shown.
    void CaptureNotes()
    {
        // The entry holds a lambda with this fixture's address, so it must not outlive the test;
        // the registry reset in TearDown removes it.
        Registry::Entry<NotesEditor::TNotesEditor>().Show = [this](TStringList &Lines, int Options, QTextEdit *,
                                                                   const QString &) {
            QStringList shown;
            for (int i = 0; i < Lines.Count(); ++i)
                shown << Lines[i];
            // One string per viewer call: the options number, a colon, then the lines parted by
            // bars, such as "48:first|second".
            Notes << QStringLiteral("%1:").arg(Options) + shown.join(QLatin1Char('|'));
            return true;
        };
    }
    // Takes down what the test installed before the base closes its data. The runner goes too,
    // since the tests' lambdas capture local variables by reference.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Reset();
        ScafoldCommands::ResetScreens();
        Version::Flags() = FFlags;
        Country::FreeCountryObject();
        VIDFormat::UnloadVIDFormat();
        // Unloading is followed by an explicit reset to the default values, so no separator or
        // width set by a test stays behind.
        VIDFormat::Format() = {};
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Joins the first three columns of each row, leaving out row 0, the heading. Cells takes the
    // column first. A grid without tags still has one blank row, which comes out as "||".
    static QStringList GridRows(TStringGrid *Grid)
    {
        QStringList rows;
        for (int r = 1; r < Grid->RowCount(); ++r)
            rows << QStringLiteral("%1|%2|%3").arg(Grid->Cells(0, r), Grid->Cells(1, r), Grid->Cells(2, r));
        return rows;
    }
    // The flags as they were before the test, written back in TearDown.
    Version::TVersionFlags FFlags;
    QStringList Notes;
};

// Follows the dialog from its defaults through each option, closes it without OK, then makes a run
// with OK and checks that only the second is remembered.
TEST_F(TagListForms, TheDialogPreviewsTheRunSwapsPositionsAndRemembersItsEntriesOnOK)
{
    // The farm's livestock number supplies the front part of the NLIS IDs, so the previews and the
    // run below begin with QAAA1234.
    Exec("INSERT INTO Farms (FarmID, ClientID, Farm, NationalLivestockNumber) VALUES (5, 1, 'North', 'QAAA1234')");
    {
        TfmVisualIDs f;
        EXPECT_EQ(f.edtTag->text(), QStringLiteral("AAAAA"));
        EXPECT_EQ(f.edtYear->text(), QString::number(QDate::currentDate().year()));
        EXPECT_TRUE(f.grpNLIS->isVisibleTo(&f));
        EXPECT_FALSE(f.btnDefaults->isVisibleTo(&f));
        f.edtYear->setText(QStringLiteral("2024"));
        f.edtNumAnimals->setValue(2);
        // Two animals from number 1 on: the panels show the first and last ID, each made of the
        // year, the prefix and the number filled up to four digits.
        EXPECT_EQ(QStringList({f.pnlLower->text(), f.pnlUpper->text(), f.lblTo->text()}),
                  (QStringList{"2024AAAAA0001", "2024AAAAA0002", "to 2"}));
        f.edtTag->setText(QStringLiteral("AB"));
        EXPECT_EQ(f.edtNLISTag->text(), QStringLiteral("AB"));
        // From 12344 the second animal gets 12345. The Visual ID shows all five digits, while the
        // NLIS preview of that last animal keeps only the final four, 2345.
        f.edtStartFrom->setValue(12344);
        EXPECT_EQ(f.edtNLISPreview->text(), QStringLiteral("QAAA1234AB2345"));
        f.chkIncDashes->click();
        EXPECT_EQ(f.pnlUpper->text(), QStringLiteral("2024-AB-12345"));
        // An empty year does not drop out of the preview; it is shown as 2000.
        f.edtYear->setText(QString());
        EXPECT_EQ(f.pnlUpper->text(), QStringLiteral("2000-AB-12345"));
        f.edtYear->setText(QStringLiteral("2024"));
        // Without its tick the prefix leaves the ID together with its dash, so no double separator
        // remains. The next click on the same box puts it back.
        f.chkIncTag->click();
        EXPECT_FALSE(f.edtTag->isEnabled());
        EXPECT_EQ(f.pnlUpper->text(), QStringLiteral("2024-12345"));
        f.chkIncTag->click();
        f.chkGenerateNLIS->click();
        EXPECT_FALSE(f.edtNLISTag->isEnabled());

        // The year takes the number's place, the number the year's, and the groups follow.
        f.cbxYearOrder->setCurrentIndex(2);
        // The positions count from 0. Moving the year from 0 to 2 gives the number position 0, so
        // the three boxes never share a place: year 2, prefix 1, number 0.
        EXPECT_EQ(QStringLiteral("%1%2%3")
                      .arg(f.cbxYearOrder->currentIndex())
                      .arg(f.cbxTagOrder->currentIndex())
                      .arg(f.cbxNumberOrder->currentIndex()),
                  QStringLiteral("210"));
        EXPECT_EQ(f.pnlUpper->text(), QStringLiteral("12345-AB-2024"));
        EXPECT_LT(f.grpNumber->x(), f.grpTag->x());
        EXPECT_LT(f.grpTag->x(), f.grpYear->x());
        EXPECT_EQ(f.grpNumber->x(), 11);
        // The groups are laid out from the left edge at 11 with a gap of 5, each starting where
        // the one before it ends.
        EXPECT_EQ(f.grpTag->x(), 11 + f.grpNumber->width() + 5);
        SaveShot(&f, QStringLiteral("visual-ids-standard.png"));
    } // closed without OK: nothing remembered
    // The default "none" comes back only when nothing is stored, which tells a missing setting
    // from an empty one.
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("SA_VIDTag"), QStringLiteral("none")),
              QStringLiteral("none"));

    // Plays the user for the dialog that CreateVisualIDs opens itself: it fills the boxes, turns
    // the dashes on and presses OK.
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *f = static_cast<TfmVisualIDs *>(D);
        f->edtYear->setText(QStringLiteral("2025"));
        f->edtTag->setText(QStringLiteral("CD"));
        f->edtNumAnimals->setValue(3);
        f->chkIncDashes->click();
        f->btnOK->click();
        return f->result();
    });
    TTagEntries entries;
    ASSERT_TRUE(VisualIDsForm::CreateVisualIDs(entries));
    QStringList made;
    for (int i = 0; i < entries.Count(); ++i) {
        const TVIDListObj &e = *entries.Objects(i);
        // Puts the list's key next to the object's fields, so the comparison also proves that each
        // entry is filed under its own Visual ID.
        made << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(entries.Strings(i), e.VisualID, e.NLISID, e.VIDTag)
                    .arg(e.VIDYear)
                    .arg(e.VIDNumber);
    }
    EXPECT_EQ(made, (QStringList{"2025-CD-0001|2025-CD-0001|QAAA1234CD0001|CD|2025|1",
                                 "2025-CD-0002|2025-CD-0002|QAAA1234CD0002|CD|2025|2",
                                 "2025-CD-0003|2025-CD-0003|QAAA1234CD0003|CD|2025|3"}));
    // The dialog's dashes served that run only.
    EXPECT_EQ(VIDFormat::Format().Separator, QString());
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("SA_VIDTag"), QString()), QStringLiteral("CD"));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_VIDNumAnimals"), 0), 3);
    // The year is kept among the private settings, unlike the prefix and the number of animals.
    EXPECT_EQ(ConfigFiler::GetPrivateConfigString(QStringLiteral("SA_VIDYear"), QString()), QStringLiteral("2025"));

    // Multiplying by 0 and adding 2 gives 2 whatever the dialog's result is, so the dialog counts
    // as cancelled and no entries are made.
    KeyForms::SetModalRunner([](QDialog *D) { return static_cast<TfmVisualIDs *>(D)->result() * 0 + 2; });
    TTagEntries none;
    EXPECT_FALSE(VisualIDsForm::CreateVisualIDs(none));
    EXPECT_EQ(none.Count(), 0);
}

// The run's numbers typed as a person types them: "-2" and "1e300" stay as typed and are refused with their note
// (the "-" and the "e" were once dropped, making 2 and 1300); OK from a refused box makes no run.
TEST_F(TagListForms, ARunsNumbersThatAreNoCountAreRefusedAsTypedAndOKMakesNoRun)
{
    TTagEntries entries;
    // The whole typing session runs inside the dialog call. The expectations in it use EXPECT,
    // because ASSERT returns without a value and cannot stand in a lambda that returns one.
    KeyForms::SetModalRunner([this](QDialog *D) {
        auto *f = static_cast<TfmVisualIDs *>(D);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // Empties the list of messages, so that each later take holds only what has come since.
        Shell.TakeMessageTexts();
        // Types like a person: a click into the inner line edit, everything selected, one key at a
        // time, then Tab, which leaves the box and has the entry checked.
        const auto type = [](QSpinBox *Box, const QString &Text) {
            QLineEdit *line = Box->findChild<QLineEdit *>();
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(5, line->height() / 2));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : Text)
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        };
        // Column is the name the refusal must give the box, as in "'-2' is not a valid value for
        // Number of Animals."
        const struct {
            QSpinBox *Box;
            const char *Typed, *Column;
        } cases[] = {{f->edtNumAnimals, "-2", "Number of Animals"}, {f->edtStartFrom, "1e300", "Starting from"},
                     {f->edtNumAnimals, "abc", "Number of Animals"}};
        for (const auto &c : cases) {
            type(c.Box, QLatin1String(c.Typed));
            const QStringList notes = Shell.TakeMessageTexts();
            EXPECT_EQ(notes.size(), 1) << c.Typed;
            if (!notes.isEmpty()) {
                EXPECT_TRUE(notes[0].startsWith(
                    QStringLiteral("'%1' is not a valid value for %2.").arg(QLatin1String(c.Typed), QLatin1String(c.Column))))
                    << notes[0].toStdString();
            }
            EXPECT_EQ(c.Box->text(), QLatin1String(c.Typed));
            // The bad text is still in the box, so OK has to refuse it again with one note and
            // keep the dialog open.
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(Shell.TakeMessageTexts().size(), 1) << "OK from the refused box: the note again";
            EXPECT_TRUE(f->isVisible()) << c.Typed;
            // Leaves an accepted 3 in the box, so the next case starts without a pending refusal.
            // After the last case both boxes hold 3.
            type(c.Box, QStringLiteral("3"));
        }
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList());
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        return f->result();
    });
    ASSERT_TRUE(VisualIDsForm::CreateVisualIDs(entries));
    QStringList numbers;
    for (int i = 0; i < entries.Count(); ++i)
        numbers << QString::number(entries.Objects(i)->VIDNumber);
    // Three animals starting from number 3 give 3, 4 and 5.
    EXPECT_EQ(numbers, (QStringList{"3", "4", "5"}));
}

// Each part of the format is named once: by its group's caption.
TEST_F(TagListForms, EachPartIsNamedOnce)
{
    TfmVisualIDs form;
    for (const char *part : {"Year", "Prefix", "Number"}) {
        // Counts group captions and labels with exactly this text. A label that repeated the
        // caption of its group would make it 2.
        int named = 0;
        for (QGroupBox *group : form.findChildren<QGroupBox *>())
            named += group->title() == QLatin1String(part);
        for (QLabel *label : form.findChildren<QLabel *>())
            named += label->text() == QLatin1String(part);
        EXPECT_EQ(named, 1) << part;
    }
}

// In enterprise mode the format comes from the client's stored settings, so its controls are
// disabled. Outside Australia the NLIS part is hidden and switched off as well.
TEST_F(TagListForms, EnterpriseModeShowsTheClientsFormatAndOutsideAustraliaNoNLIS)
{
    Version::Flags().UseEnterprise = true;
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("EnforceVIDFormat"), true);
    // Two digits for the year, three characters for the prefix and a slash between the parts; the
    // number keeps its default width of four.
    VIDFormat::TVIDFormat f;
    f.YearDigits = 2;
    f.TagDigits = 3;
    f.Separator = QStringLiteral("/");
    VIDFormat::UseFormat(f);
    VIDFormat::SaveVIDFormat();
    // Like the flags and the format, the country must be set before the form is built, since the
    // form is checked without any further step.
    UseCountry(1);
    TfmVisualIDs form;
    // The captions show the widths as patterns: 99 for a year of two digits, XXX for the prefix
    // and 9999 for the number.
    EXPECT_EQ(QStringList({form.grpYear->title(), form.grpTag->title(), form.grpNumber->title()}),
              (QStringList{"Year (99)", "Prefix (XXX)", "Number (9999)"}));
    EXPECT_EQ(form.edtTag->text(), QStringLiteral("AAA"));
    EXPECT_EQ(form.edtYear->text(), QString::number(QDate::currentDate().year() % 100));
    for (QWidget *w : std::initializer_list<QWidget *>{form.chkIncYear, form.chkIncTag, form.cbxYearOrder,
                                                       form.cbxTagOrder, form.cbxNumberOrder, form.chkLeadingZeros})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form.btnDefaults->isVisibleTo(&form));
    EXPECT_FALSE(form.chkIncDashes->isVisibleTo(&form));
    EXPECT_FALSE(form.grpNLIS->isVisibleTo(&form));
    EXPECT_FALSE(form.chkGenerateNLIS->isChecked());
    EXPECT_FALSE(form.chkGenerateNLIS->isEnabled());
    // The client's separator and widths stand in enterprise mode.
    EXPECT_EQ(form.pnlLower->text(),
              QStringLiteral("%1/AAA/0001").arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0')));
    SaveShot(&form, QStringLiteral("visual-ids-enterprise.png"));
    // The button can be pressed, but here it only gives the notice that an administrator is
    // needed.
    form.btnDefaults->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Information"));
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("The Visual ID settings can only be modified by a VEK Administrator."));
}

// Through the main window as the program builds it: the tag list opens on "Un-Assigned", "C&reate..." stores a run
// of 20 of which one is already an animal's, and the one rejection is reported after the others are stored.
TEST_F(TagListForms, TheMenuOpensTheTagListAndACreatedRunIsStoredWithItsRejectionReported)
{
    SettingsStoreFixture::AddMainDataset();
    // Animal 50 already carries number 5 of the run to be made, and is the one entry that must be
    // rejected. It has no row in the tag list, so the clash is found among the animals.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 50, '2024ABCDE0005')");
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 51, 'OLDTAG')");
    // One assigned tag and one free tag, so that each page of the window has exactly one row
    // before the run.
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'OLDTAG', -1, 51)");
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID) VALUES (1, 'FREE1', 0, "
         "NULL, '982 1')");
    StartupServices::Connect();
    // The recorder is installed again after Connect, so that it is the viewer in force when the
    // rejection is shown.
    CaptureNotes();
    QStringList seen;
    // Runs twice, one call inside the other: the menu opens the tag list, whose Create button
    // opens the Visual IDs dialog while the first call is still going on.
    KeyForms::SetModalRunner([&](QDialog *D) {
        if (auto *f = qobject_cast<TfmVisualIDs *>(D)) {
            f->edtYear->setText(QStringLiteral("2024"));
            f->edtTag->setText(QStringLiteral("ABCDE"));
            f->edtStartFrom->setValue(1);
            f->edtNumAnimals->setValue(20);
            f->btnOK->click();
            return f->result();
        }
        auto *w = qobject_cast<TfmVIDList *>(D);
        if (!w)
            return 2;
        seen << (w->pcPages->currentWidget() == w->tsUnassigned ? QStringLiteral("Un-Assigned") : QStringLiteral("?"));
        seen << w->lblUnassigned->Markup() << w->lblAssigned->Markup();
        seen << GridRows(w->grdUnassigned).join(QLatin1Char(';')) << GridRows(w->grdAssigned).join(QLatin1Char(';'));
        w->btnCreate->click();
        // One free tag from before and 19 stored ones give 20, both in the label and in the rows
        // below the heading.
        seen << w->lblUnassigned->Markup() << QString::number(w->grdUnassigned->RowCount() - 1);
        SaveShot(w, QStringLiteral("tag-list-unassigned.png"));
        w->pcPages->setCurrentWidget(w->tsAssigned);
        SaveShot(w, QStringLiteral("tag-list-assigned.png"));
        return 2;
    });
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SAVIDList"));
    const QString font = QStringLiteral("<font face=\"Arial\" size=\"8\">Number of Visual IDs: <b>%1</b></font>");
    EXPECT_EQ(seen,
              (QStringList{"Un-Assigned", font.arg(1), font.arg(1), "FREE1|982 1|", "OLDTAG||", font.arg(20), "20"}));
    EXPECT_EQ(Notes,
              QStringList{QStringLiteral("48:These (1) tags already exist in VEK.  Tags must be unique "
                                         "throughout the system.\n|Visual ID \"2024ABCDE0005\" already exists")});
    QStringList expected;
    // The run goes from 2024ABCDE0001 to 2024ABCDE0020 with number 5 left out. The entries after
    // the rejected one must be there too.
    for (int n = 1; n <= 20; ++n)
        if (n != 5)
            expected << QStringLiteral("2024ABCDE%1|1|False|-|-|ABCDE%1|ABCDE|2024|%2")
                            .arg(n, 4, 10, QLatin1Char('0'))
                            .arg(n);
    // The pattern uses * as its wildcard. Null columns come back as "-", so these tags have no
    // animal and no electronic ID.
    EXPECT_EQ(QueryRows("SELECT VisualID, ClientID, Assigned, AssignedTo, ElectronicID, NLISID, VIDTag, VIDYear, "
                        "VIDNumber FROM SA_VIDList WHERE VisualID LIKE '2024*' ORDER BY VisualID"),
              expected);
    // Traps must stay empty, so that an error caught on the way cannot hide behind correct rows.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Goes through marking by row, marking by mode and deleting, down to an empty list. Deleting asks
// nothing and does nothing without a mark.
TEST_F(TagListForms, MarkedFreeTagsAreDeletedWithoutAsking)
{
    for (const char *tag : {"T1", "T2", "T3"})
        Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, '%1', 0)")
                 .arg(QLatin1String(tag)));
    TfmVIDList w;
    // False loads the free tags. The calls below go by the rows of this grid, with row 1 as the
    // first tag.
    w.FillTagGrid(false);
    w.DeleteClick(); // nothing marked
    EXPECT_EQ(GridRows(w.grdUnassigned), (QStringList{"T1||", "T2||", "T3||"}));
    // Row 2 is T2. The next call, with mode 2, reverses all marks, so T2 loses its mark while T1
    // and T3 get one.
    w.ToggleMark(2);
    w.MarkAll(2); // T1 and T3 now
    w.DeleteClick();
    EXPECT_EQ(GridRows(w.grdUnassigned), QStringList{"T2||"});
    EXPECT_EQ(w.UnassignedCount(), 1);
    // Mode 1 marks everything that is left, here only T2.
    w.MarkAll(1);
    w.DeleteClick();
    EXPECT_EQ(GridRows(w.grdUnassigned), QStringList{"||"});
    EXPECT_EQ(w.lblUnassigned->Markup(),
              QStringLiteral("<font face=\"Arial\" size=\"8\">Number of Visual IDs: <b>0</b></font>"));
    // Shown in Arial at 8 points.
    EXPECT_EQ(w.lblUnassigned->text(), QStringLiteral("<font face=\"Arial\" style=\"font-size:8pt\">Number of Visual "
                                                      "IDs: <b>0</b></font>"));
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_VIDList"), QStringLiteral("0"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

// A long run is stored under the progress window; all of it.
TEST_F(TagListForms, ALongRunIsStoredUnderAProgressWindow)
{
    TfmVIDList w;
    TTagEntries entries;
    // The keys are filled up to five digits, from L00001 to L01001. The list takes over each
    // object together with its key.
    for (int n = 1; n <= 1001; ++n) {
        const QString vid = QStringLiteral("L%1").arg(n, 5, 10, QLatin1Char('0'));
        auto e = std::make_unique<TVIDListObj>();
        e->VisualID = vid;
        entries.Add(vid, std::move(e));
    }
    // The answer is false although the run is stored whole, so the counts below are what prove
    // success.
    EXPECT_FALSE(w.StoreEntries(entries, TagList::smAdd));
    EXPECT_EQ(w.UnassignedCount(), 1001);
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_VIDList"), QStringLiteral("1001"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Kinds 1 and 2 list free tags only, by Visual ID or NLIS ID; "Visual ID List..." reloads the list, which is handed
// back on Cancel too; other kinds list the strings as they are.
TEST_F(TagListForms, ThePickDialogListsFreeTagsByKindAndHandsItsListBack)
{
    // One tag for each situation: A1 is free with an NLIS ID, A2 is free without one, and B1 is
    // assigned and must not appear under kinds 1 and 2.
    for (const char *row : {"INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, NLISID) VALUES (1, 'A1', 0, 'N1')",
                            "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, 'A2', 0)",
                            "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, NLISID) VALUES (1, "
                            "'B1', -1, 7, 'N2')"})
        Exec(QString::fromLatin1(row));
    // The list belongs to the test but is passed by reference, and the pick dialog may put a
    // reloaded list in its place.
    std::unique_ptr<TTagList> source = TagList::LoadTagList();
    QStringList seen;
    // The listed texts and the count panel in one string, such as "A1,A2|Number: 2".
    const auto items = [](TfmPickList *F) -> QString {
        QStringList texts;
        for (int i = 0; i < F->lbItems->count(); ++i)
            texts << F->lbItems->item(i)->text();
        return texts.join(QLatin1Char(',')) + QLatin1Char('|') + F->pnlCount->text();
    };
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmPickList *>(D);
        seen << items(f) << QString::number(f->lbItems->selectedItems().size()) << f->btnOK->text();
        EXPECT_TRUE(f->btnExtra->isVisibleTo(f));
        SaveShot(f, QStringLiteral("pick-list-kind1.png"));
        f->lbItems->item(1)->setSelected(true);
        f->btnOK->click();
        return f->result();
    });
    QStringList chosen;
    EXPECT_TRUE(PickListForm::ShowPickList(QStringLiteral("Tags"), QStringLiteral("Visual IDs"), QString(), 1, true,
                                           false, chosen, source, QStringLiteral("&Select")));
    EXPECT_EQ(seen, (QStringList{"A1,A2|Number: 2", "0", "&Select"}));
    EXPECT_EQ(chosen, QStringList{"A2"});

    // Kind 2 leaves only N1: A2 has no NLIS ID and B1 is assigned. The button for the tag list is
    // hidden this time.
    seen.clear();
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmPickList *>(D);
        seen << items(f);
        EXPECT_FALSE(f->btnExtra->isVisibleTo(f));
        f->lbItems->item(0)->setSelected(true);
        seen << f->pnlSelected->text();
        f->btnOK->click();
        return f->result();
    });
    chosen.clear();
    EXPECT_TRUE(PickListForm::ShowPickList(QStringLiteral("Tags"), QStringLiteral("NLIS IDs"), QStringLiteral("Pick"),
                                           2, true, true, chosen, source, QStringLiteral("OK")));
    EXPECT_EQ(seen, (QStringList{"N1|Number: 1", "Selected: 1"}));
    EXPECT_EQ(chosen, QStringList{"N1"});

    // "Visual ID List..." shows the tag list, where a tag is made; Cancel hands the reloaded list back.
    KeyForms::SetModalRunner([&](QDialog *D) {
        // The extra button opens the tag list from within the pick dialog, so this branch runs
        // inside the other one.
        if (qobject_cast<TfmVIDList *>(D)) {
            int client = 0;
            QString message;
            // Asking for a Visual ID that is not in the list adds it as a free tag, which is how
            // A3 comes to be there after the reload.
            AnimalLifeCycle::CheckVisualIDAvailable(QStringLiteral("A3"), QString(), 0, 0, client, message);
            return 2;
        }
        auto *f = qobject_cast<TfmPickList *>(D);
        f->btnExtra->click();
        seen << items(f);
        return 2;
    });
    seen.clear();
    chosen.clear();
    EXPECT_FALSE(PickListForm::ShowPickList(QStringLiteral("Tags"), QStringLiteral("Visual IDs"), QString(), 1, false,
                                            false, chosen, source, QStringLiteral("OK")));
    EXPECT_EQ(seen, QStringList{"A1,A2,A3|Number: 3"});
    // Checked before use, since the dialog was free to replace the pointer.
    ASSERT_TRUE(source);
    // The list handed back holds all tags, A1, A2, A3 and the assigned B1, while the dialog showed
    // just the three free ones.
    EXPECT_EQ(source->Count(), 4);
    EXPECT_TRUE(chosen.isEmpty());

    // Nothing chosen in single selection is no choice.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmPickList *>(D);
        seen << items(f);
        f->btnOK->click();
        return f->result();
    });
    seen.clear();
    EXPECT_FALSE(PickListForm::ShowPickList(QStringLiteral("Tags"), QStringLiteral("All"), QString(), 0, true, false,
                                            chosen, source, QStringLiteral("OK")));
    // Kind 0 filters nothing, so B1 appears as well, and the count panel stays empty.
    EXPECT_EQ(seen, QStringList{"A1,A2,A3,B1|"});
}

// First the check list, which reads and writes its ticks through the list's objects, then the two
// history windows, of which one has rows to show and the other none.
TEST_F(TagListForms, TheCheckListSetsTicksAndTheHistoryWindowsShowOldIDsOrSayThereAreNone)
{
    TStringList reports;
    // The object pointer is used as a flag and never followed: 1 stands for ticked and null for
    // not ticked.
    reports.AddObject(QStringLiteral("Animal List"), reinterpret_cast<void *>(quintptr(1)));
    reports.AddObject(QStringLiteral("Status"), nullptr);
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *f = qobject_cast<TfmPickList *>(D);
        EXPECT_FALSE(f->lbItems->isVisibleTo(f));
        EXPECT_EQ(f->clbItems->geometry().top(), 64);
        EXPECT_EQ(f->clbItems->item(0)->checkState(), Qt::Checked);
        // Turns both ticks round, so the results must differ from the input at both places.
        f->clbItems->item(0)->setCheckState(Qt::Unchecked);
        f->clbItems->item(1)->setCheckState(Qt::Checked);
        f->btnOK->click();
        return f->result();
    });
    EXPECT_TRUE(PickListForm::ShowCheckList(QStringLiteral("Register"), QStringLiteral("Reports"),
                                            QStringLiteral("Select the reports that you wish to print"), 2, false,
                                            reports, QStringLiteral("Print")));
    EXPECT_EQ(reports.Objects(0), nullptr);
    EXPECT_EQ(quintptr(reports.Objects(1)), quintptr(1));

    // Two old IDs for animal 7, entered oldest first, and one for animal 8 that must not show up
    // in the history of animal 7.
    Exec("INSERT INTO SA_VID_Transfer (ClientID, AnimalID, TransferDate, OriginalVisualID) VALUES (1, 7, 45000, "
         "'OLD1')");
    Exec("INSERT INTO SA_VID_Transfer (ClientID, AnimalID, TransferDate, OriginalVisualID) VALUES (1, 7, 45100, "
         "'OLD2')");
    Exec(
        "INSERT INTO SA_VID_Transfer (ClientID, AnimalID, TransferDate, OriginalVisualID) VALUES (1, 8, 45100, 'NOT')");
    QStringList seen;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmSA_VIDHistory *>(D);
        seen << f->windowTitle() << f->pnlTitle->text() << f->grdHistory->horizontalHeaderItem(1)->text();
        for (int r = 0; r < f->grdHistory->rowCount(); ++r)
            seen << f->grdHistory->item(r, 0)->text() + QLatin1Char('|') + f->grdHistory->item(r, 1)->text();
        SaveShot(f, QStringLiteral("vid-history.png"));
        return 1;
    });
    TfmSA_VIDHistory::ShowVisualIDHistory(QStringLiteral("NOWID"), 7);
    // The later date, 45100, comes first, so the rows are sorted by date and not left in the order
    // of entry.
    EXPECT_EQ(seen, (QStringList{"Visual ID History", "NOWID", "Old\nVisual ID",
                                 SysUtils::DateToStr(45100) + QStringLiteral("|OLD2"),
                                 SysUtils::DateToStr(45000) + QStringLiteral("|OLD1")}));
    TfmSA_VIDHistory::ShowElectronicIDHistory(QStringLiteral("E7"), 7);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(
        QStringList({Shell.Messages[0].Caption, Shell.Messages[0].Heading, Shell.Messages[0].Text}),
        (QStringList{"Electronic ID History", "Information", "There is no Electronic ID History for this animal."}));
    // The five strings are the window title, the animal's ID, one column heading and two rows. A
    // second window would have added more.
    EXPECT_EQ(seen.size(), 5); // no window
}

// The tag-reader dialogs: a file written in Windows-1252 for each, their previews and messages, the settings kept
// on OK only, the hidden "FIX NLIS ONLY", and both reached from the tag list's "&Import Tag Bucket" with the
// entries stored there.
class TagReaderForms_ : public TagListForms {
protected:
    // From here on messages go to this presenter and not to the shell's record, and each question
    // gets the value of Answer.
    void SetUp() override
    {
        TagListForms::SetUp();
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Messages << R.Heading + u'|' + R.Text;
            return Answer;
        });
    }
    // The presenter holds the fixture's address, so it is removed before the rest is taken down.
    void TearDown() override
    {
        VekMessage::SetPresenter(nullptr);
        TagListForms::TearDown();
    }
    // Writes the bytes exactly as given, so line ends and characters outside ASCII reach the
    // reader unchanged. The folder goes away together with the fixture.
    QString File(const char *Name, const QByteArray &Bytes)
    {
        const QString name = FDir.filePath(QLatin1String(Name));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return name;
    }
    // One string per entry: Visual ID, electronic ID and NLIS ID, parted by bars. An ID that is
    // missing leaves its place empty.
    static QStringList Texts(const TTagEntries &Entries)
    {
        QStringList out;
        for (int i = 0; i < Entries.Count(); ++i)
            out << Entries.Objects(i)->VisualID + u'|' + Entries.Objects(i)->ElectronicID + u'|' +
                       Entries.Objects(i)->NLISID;
        return out;
    }
    QTemporaryDir FDir;
    QStringList Messages;
    // What a question gets back: 6 is Yes, and a test sets 7 for No.
    int Answer = 6;
};

TEST_F(TagReaderForms_, TheAllflexDialogPreviewsImportsAndKeepsItsSettingsOnOK)
{
    // The good lines hold the two IDs in either order, and the second has extra fields. The blank
    // line and "bad line" must give no entry and no message.
    const QString name = File("reader.txt", "3ABCD012XBC00307,982 000123456789\r\n\r\nABCD000000FF,3ABCD012XBC00415,x,y\r\n"
                                            "bad line\r\n");
    {
        TfmImpAllflex f;
        EXPECT_EQ(f.edtNumChar->value(), 5);
        EXPECT_TRUE(f.chkLeadingZeros->isChecked());
        EXPECT_FALSE(f.btnImport->isEnabled());
        f.LoadFile(name);
        EXPECT_TRUE(f.btnImport->isEnabled());
        EXPECT_EQ(f.edtNLISPreview->text(), QStringLiteral("3ABCD012XBC00307"));
        // By default the last five characters of the NLIS ID make the Visual ID: 3ABCD012XBC00307
        // gives 00307, or 307 without leading zeros.
        EXPECT_EQ(f.edtVIDPreview->text(), QStringLiteral("00307"));
        f.chkLeadingZeros->setChecked(false);
        EXPECT_EQ(f.edtVIDPreview->text(), QStringLiteral("307"));
        f.edtPrefix->setText(QStringLiteral("RK"));
        f.edtNumChar->setValue(4);
        // Four characters give 0307; the zero is dropped and the prefix put in front, which makes
        // RK307.
        EXPECT_EQ(f.edtVIDPreview->text(), QStringLiteral("RK307"));
        // Cancelled: nothing is kept.
        f.reject();
    }
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("AFTB_Prefix"), QStringLiteral("none")),
              QStringLiteral("none"));
    // A second dialog starts from the defaults again, five characters with leading zeros, because
    // the first one was cancelled. Hence RK00307 below and not RK307.
    TfmImpAllflex f;
    f.LoadFile(name);
    f.edtPrefix->setText(QStringLiteral("RK"));
    SaveShot(&f, QStringLiteral("allflex-import.png"));
    f.btnImport->click();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_FALSE(f.NLISOnly);
    // The blank in the first electronic ID is removed. In ABCD000000FF the end is read as a
    // hexadecimal number: FF is 255, filled up to twelve digits.
    EXPECT_EQ(Texts(f.Entries), (QStringList{"RK00307|982000123456789|3ABCD012XBC00307",
                                             "RK00415|000000000255|3ABCD012XBC00415"}));
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("AFTB_Prefix"), QString()), QStringLiteral("RK"));
    EXPECT_TRUE(Messages.isEmpty());
    // A first line of three fields: "Wrong format", and the import is still offered.
    TfmImpAllflex wrong;
    wrong.LoadFile(File("wrong.txt", "a,b,c\r\n"));
    EXPECT_EQ(Messages, QStringList{"Problem|Wrong format"});
    EXPECT_TRUE(wrong.btnImport->isEnabled());
}

TEST_F(TagReaderForms_, TheHiddenNLISFixNeedsCtrlAltAndADoubleClickThenAsks)
{
    TfmImpAllflex f;
    f.LoadFile(File("reader.txt", "3ABCD012XBC00307,982000123456789\r\n"));
    // The event is sent straight to the form, so that it carries exactly the modifier keys of the
    // case, whatever the real keyboard holds.
    const auto doubleClick = [&f](Qt::KeyboardModifiers Modifiers) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Modifiers);
        QApplication::sendEvent(&f, &e);
    };
    // Neither a plain double click nor Ctrl or Alt alone may bring the button out. isHidden() is
    // used because the form is never shown, and isVisible() would be false in every case.
    for (const Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
                                          Qt::KeyboardModifiers(Qt::AltModifier)}) {
        doubleClick(m);
        EXPECT_TRUE(f.btnFixNLIS->isHidden());
    }
    doubleClick(Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(f.btnFixNLIS->isHidden());
    // No leaves the dialog open with nothing decided; the same button asks again and Yes then
    // accepts, which is why two questions are recorded.
    Answer = 7;
    f.btnFixNLISClick();
    EXPECT_EQ(f.result(), 0);
    Answer = 6;
    f.btnFixNLISClick();
    EXPECT_EQ(Messages, (QStringList{"Confirm|Update NLIS?", "Confirm|Update NLIS?"}));
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    // The flag tells the caller to update NLIS IDs only, although the entries still carry all
    // three IDs.
    EXPECT_TRUE(f.NLISOnly);
    EXPECT_EQ(Texts(f.Entries), QStringList{"00307|982000123456789|3ABCD012XBC00307"});
}

// Starts with nothing to import and two files that cannot be used, then reads a good one, choosing
// the lines to skip and the column of each ID.
TEST_F(TagReaderForms_, TheCustomDialogExtractsPreviewsAndSaysWhatIsWrong)
{
    TfmImportTagBucket f;
    f.btnImport->click();
    EXPECT_EQ(Messages, QStringList{"Problem|Nothing to import."});
    Messages.clear();
    f.LoadFile(File("empty.csv", ""));
    f.LoadFile(File("blank.csv", "\r\n"));
    EXPECT_EQ(Messages, (QStringList{"Problem|File is empty.", "Problem|File does not contain any columns."}));
    Messages.clear();
    // In Windows-1252 the byte E9 is a small e with an acute accent. The literal is split after
    // it, as the digit 1 would otherwise be read as part of the hexadecimal escape.
    f.LoadFile(File("tags.csv", "Visual,EID,NLIS\r\nv\xe9""1,982 0001,N1\r\n,982 0002,N2\r\n"));
    // The limits come from the file: three columns and three lines.
    EXPECT_EQ(f.spnColumn[TagReaderFiles::tvVID]->maximum(), 3);
    EXPECT_EQ(f.spnLines->maximum(), 3);
    EXPECT_EQ(f.edtPreview[TagReaderFiles::tvVID]->text(), QStringLiteral("VISUAL"));
    // Skips the heading line, so the previews move from "VISUAL" to the first real tag. IDs are
    // shown in capitals and without blanks, as 982 0001 becomes 9820001.
    f.spnLines->setValue(1);
    f.spnColumn[TagReaderFiles::tvEID]->setValue(2);
    f.spnColumn[TagReaderFiles::tvNLIS]->setValue(3);
    EXPECT_EQ(f.edtPreview[TagReaderFiles::tvVID]->text(), QStringLiteral("V\u00c91"));
    EXPECT_EQ(f.edtPreview[TagReaderFiles::tvEID]->text(), QStringLiteral("9820001"));
    f.btnPreview[TagReaderFiles::tvNLIS]->click();
    ASSERT_EQ(Notes.size(), 1);
    // The last line has no Visual ID, so its NLIS ID is listed with the mark and the import below
    // leaves the line out.
    EXPECT_TRUE(Notes.first().endsWith(QStringLiteral("|N1|N2  REJECTED!"))) << Notes.first().toStdString();
    // Nothing is kept before "Import".
    EXPECT_EQ(ConfigFiler::GetConfigInteger(1, QStringLiteral("SATag_EIDColumn"), 0), 0);
    SaveShot(&f, QStringLiteral("custom-tag-import.png"));
    f.btnImport->click();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(Texts(f.Entries), QStringList{"V\u00c91|9820001|N1"});
    EXPECT_EQ(ConfigFiler::GetConfigInteger(1, QStringLiteral("SATag_EIDColumn"), 0), 2);
    EXPECT_TRUE(Messages.isEmpty());
}

// Both imports go through the menu of one tag list window. The custom import adds new tags; the
// other one only changes the NLIS IDs of a tag and an animal that exist already.
TEST_F(TagReaderForms_, TheTagListsImportStoresTheTagsOrOnlyTheirNLISIDs)
{
    SettingsStoreFixture::AddMainDataset();
    // An assigned tag and its animal, both without an NLIS ID. The second import must fill in both
    // rows.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 60, '00307')");
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, '00307', -1, 60)");
    // T1 comes twice. Its first line wins and keeps N-1, while the repeated line with N-3 is left
    // out and reported; T2 has no electronic ID.
    const QString custom = File("tags.csv", "T1,982 1,N-1\r\nT2,,N-2\r\nT1,,N-3\r\n");
    const QString reader = File("reader.txt", "3ABCD012XBC00307,982000123456789\r\n");
    TfmVIDList w;
    // Serves both imports and tells them apart by the type of the dialog. The Visual ID column is
    // not set, so it stays at the first one.
    KeyForms::SetModalRunner([&](QDialog *D) {
        if (auto *f = qobject_cast<TfmImportTagBucket *>(D)) {
            f->LoadFile(custom);
            f->spnColumn[TagReaderFiles::tvEID]->setValue(2);
            f->spnColumn[TagReaderFiles::tvNLIS]->setValue(3);
            f->btnImport->click();
            return f->result();
        }
        if (auto *f = qobject_cast<TfmImpAllflex *>(D)) {
            f->LoadFile(reader);
            // Shown directly, as the key combination that brings the button out has a test of its
            // own.
            f->btnFixNLIS->show();
            f->btnFixNLISClick();
            return f->result();
        }
        return 2;
    });
    w.miImportCustom->trigger();
    EXPECT_EQ(QueryRows("SELECT VisualID, Assigned, ElectronicID, NLISID FROM SA_VIDList WHERE VisualID LIKE 'T*' "
                        "ORDER BY VisualID"),
              (QStringList{"T1|False|9821|N-1", "T2|False|-|N-2"}));
    // The repeated T1 is reported.
    ASSERT_EQ(Notes.size(), 1);
    EXPECT_TRUE(Notes.first().contains(QStringLiteral("T1"))) << Notes.first().toStdString();
    w.miImportAllflex->trigger();
    EXPECT_EQ(QueryRows("SELECT NLISID FROM SA_VIDList WHERE VisualID = '00307'"), QStringList{"3ABCD012XBC00307"});
    EXPECT_EQ(QueryRows("SELECT NLISID FROM SA_AllAnimals WHERE AnimalID = 60"), QStringList{"3ABCD012XBC00307"});
    // Still one row: updating only the NLIS IDs changes the existing tag and adds none.
    EXPECT_EQ(QueryRows("SELECT COUNT(*) FROM SA_VIDList WHERE VisualID = '00307'"), QStringList{"1"});
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
