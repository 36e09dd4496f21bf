// The dialog bases and common dialogs: the one-record maintenance dialogs, the picker grid with its undo on
// Cancel, the type-list editor, the progress window, the input box and the notes editor.
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/shell/MemoEdit.h"
#include "vek/shell/OVTypes.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/base/Progress.h"
#include "vek/base/widgets/ProgressForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Types Text into the widget one key at a time, as the keyboard would (any character, accented ones too).
void TypeText(QWidget *Widget, const QString &Text)
{
    // The character travels in the event's text, while the key code is merely A or Space, so
    // accented letters need no key of their own. Sending one event per character lets the widget's
    // handling of typed input see each of them.
    for (QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, c.isLetter() ? Qt::Key_A : Qt::Key_Space, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Widget, &press);
    }
}


// A modal dialog would wait for a user, so the tests install a runner through Answer. It receives
// the dialog, acts on it and returns the result, 1 for OK and 2 for Cancel.
class DialogBases : public TVekDataFixture {
protected:
    void TearDown() override
    {
        // The runner usually captures locals of the test by reference, so it is removed as soon as
        // the body has ended.
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    // The answer the user gives to the next modal forms, after Act has run on each.
    void Answer(std::function<int(QDialog *)> Act) { KeyForms::SetModalRunner(std::move(Act)); }
    // The name goes into the SQL as it stands, so it must not contain an apostrophe.
    void Farm(int id, const QString &name, int client = 1)
    {
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (%1, %2, '%3')").arg(client).arg(id).arg(name));
    }
    // Reads through a query of its own, so it shows what has reached the table and not what is
    // pending in a dialog's dataset. Farms 5 and 6 come out as "5=North,6=typed".
    QString Farms(const QString &where = QStringLiteral("ClientID = 1"))
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(QStringLiteral("SELECT FarmID, Farm FROM Farms WHERE ") + where + QStringLiteral(" ORDER BY FarmID"));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.Field(0)->AsString() + QLatin1Char('=') + q.Field(1)->AsString();
        return rows.join(QLatin1Char(','));
    }
    // Returns the stored values of one type list in alphabetical order, so the order in which they
    // were added does not matter to the checks.
    QString Types(const QString &list)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(QStringLiteral("SELECT DisplayValue FROM OV_Type WHERE Name = '") + list +
                 QStringLiteral("' ORDER BY DisplayValue"));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.Field(0)->AsString();
        return rows.join(QLatin1Char(','));
    }
};

// Puts a bar between the lines so that a line break can be seen in a comparison: "first" and
// "added" give "first|added".
QString Joined(const TStringList &Lines)
{
    QStringList all;
    for (int i = 0; i < Lines.Count(); ++i)
        all << Lines[i];
    return all.join(QLatin1Char('|'));
}

// The query is live so that its rows can be edited and posted. The caller owns it and has to keep
// it alive for as long as a form is bound to it.
std::unique_ptr<TovQuery> LiveFarms()
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(QStringLiteral("VekLocal"));
    q->SetRequestLive(true);
    q->SetSQL(QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
    q->Open();
    return q;
}

} // namespace

// ---- The maintenance dialogs

TEST_F(DialogBases, ShowFormPostsOnOKAndCancelsOtherwise)
{
    Farm(5, QStringLiteral("North"));
    // Mode 0 appends and mode 1 edits the current row. The last column is the whole table
    // afterwards, so a row that was wrongly posted shows as well as one that was lost.
    struct {
        const char *what;
        int mode;
        int answer;
        bool expected;
        const char *farms;
    } cases[] = {
        {"append, OK", 0, 1, true, "5=North,6=typed"},
        {"append, Cancel", 0, 2, false, "5=North"},
        {"edit, OK", 1, 1, true, "5=typed"},
        {"edit, Cancel", 1, 2, false, "5=North"},
        // Any other mode shows the dataset as it is: a browse dataset is neither posted nor cancelled.
        {"as it is, OK", 7, 1, true, "5=North"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the table back to the single row 5=North, because the append case leaves farm 6
        // behind and the edit case a changed name.
        Exec(QStringLiteral("DELETE FROM Farms WHERE FarmID <> 5"));
        Exec(QStringLiteral("UPDATE Farms SET Farm = 'North'"));
        // Declared before the form and therefore destroyed after it, so the form is never left
        // bound to a dataset that has gone.
        auto farms = LiveFarms();
        T_KeyDlgDBTranForm form;
        form.setObjectName(QStringLiteral("FarmDlg"));
        Answer([&](QDialog *) {
            // Only a new row needs its keys. In the edit cases farm 5 keeps its number and only
            // the name changes.
            if (farms->State() == dsInsert) {
                farms->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(6);
                farms->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(1);
            }
            // A field can be written only while the dataset is inserting or editing, so the mode
            // that leaves it browsing must skip this.
            if (farms->State() != dsBrowse)
                farms->FieldByName(QStringLiteral("Farm"))->SetAsString(QStringLiteral("typed"));
            return c.answer;
        });
        EXPECT_EQ(T_KeyDlgDBTranForm::ShowForm(&form, farms.get(), c.mode), c.expected);
        // Whatever the mode and the answer, no edit may still be pending when ShowForm returns.
        EXPECT_EQ(farms->State(), dsBrowse);
        EXPECT_EQ(Farms(), QLatin1String(c.farms));
        // The program's own query binds the "ww" controls.
        EXPECT_EQ(form.wwDataSource()->DataSet(), farms.get());
        EXPECT_EQ(form.DataSource()->DataSet(), nullptr);
    }
}

TEST_F(DialogBases, ShowFormBindsOtherDatasetsToDataSourceAndTrapsFailures)
{
    // A plain table, unlike the query used above, has to go to the other data source, and each
    // form binds just one of the two.
    TTable plain;
    plain.SetDatabaseName(QStringLiteral("VekLocal"));
    plain.SetTableName(QStringLiteral("Farms"));
    plain.Open();
    T_KeyDlgDBTranForm form;
    form.setObjectName(QStringLiteral("FarmDlg"));
    Answer([](QDialog *) { return 2; });
    EXPECT_FALSE(T_KeyDlgDBTranForm::ShowForm(&form, &plain, 0));
    EXPECT_EQ(form.DataSource()->DataSet(), &plain);
    EXPECT_EQ(form.wwDataSource()->DataSet(), nullptr);

    // A post that fails goes to the trap under the form's name; the dataset stays in insert for the caller.
    Farm(5, QStringLiteral("North"));
    auto farms = LiveFarms();
    T_KeyDlgDBTranForm form2;
    form2.setObjectName(QStringLiteral("FarmDlg"));
    Answer([&](QDialog *) {
        // Farm 5 exists already, so the post that follows OK fails on the key.
        farms->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(5);
        return 1;
    });
    // The failure comes back as false, not as an exception, so a caller learns the reason only
    // from the trap.
    EXPECT_FALSE(T_KeyDlgDBTranForm::ShowForm(&form2, farms.get(), 0));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("FarmDlg.ShowForm()"));
    EXPECT_EQ(farms->State(), dsInsert);
    // ShowForm did not cancel after the failed post, so the pending row has to be dropped here.
    farms->Cancel();
    EXPECT_EQ(Farms(), QStringLiteral("5=North"));
}

TEST_F(DialogBases, EditRecordDatesANewRecordTodayAndCancelsOnAnythingButOK)
{
    Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID) VALUES (1, 1, 1)"));
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("VekLocal"));
    q.SetRequestLive(true);
    q.SetSQL(QStringLiteral("SELECT * FROM CMonRecs"));
    q.Open();
    T_KeyDlgDBwwForm form;
    // Starts at zero, so the check on today's date also fails if the dialog never ran.
    TDateTime seen = 0;
    Answer([&](QDialog *) {
        // Read before anything is typed, which shows that the date is filled in by the time the
        // form appears.
        seen = q.FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        q.FieldByName(QStringLiteral("JobNo"))->SetAsInteger(2);
        return 1;
    });
    EXPECT_TRUE(T_KeyDlgDBwwForm::EditRecord(&form, &q, true));
    EXPECT_EQ(seen, SysUtils::Date());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CMonRecs WHERE TheDate = ") + dbUtil::DateToSQL(SysUtils::Date())),
              QStringLiteral("1"));
    Answer([&](QDialog *) {
        // The change is made in the dataset and then given up: with Cancel, job 9 must not be
        // found in the table.
        q.FieldByName(QStringLiteral("JobNo"))->SetAsInteger(9);
        return 2;
    });
    EXPECT_FALSE(T_KeyDlgDBwwForm::EditRecord(&form, &q, false));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CMonRecs WHERE JobNo = 9")), QStringLiteral("0"));
}

TEST_F(DialogBases, TheButtonBarKeepsHelpAtTheRightEdge)
{
    T_KeyDlgForm form;
    QList<int> gaps;
    for (int width : {283, 400, 700}) {
        form.resize(width, 153);
        // A widget that is not shown does not get its resize event from Qt at once, so the layout
        // is asked for directly.
        form.FormResize();
        gaps << form.width() - form.btHelp()->geometry().right();
        // The buttons are 83 wide and start 90 apart, which leaves 7 between them. The whole group
        // moves with Help when the width changes.
        EXPECT_EQ(form.btHelp()->x() - form.btCancel()->x(), 90);
        EXPECT_EQ(form.btCancel()->x() - form.btOK()->x(), 90);
        EXPECT_EQ(form.btOK()->width(), 83);
    }
    // The distance to the right edge must be the same at all three widths. What that distance is
    // does not matter here, except that Help has to lie inside the form.
    EXPECT_EQ(gaps[0], gaps[1]);
    EXPECT_EQ(gaps[1], gaps[2]);
    EXPECT_GT(gaps[0], 0);
    EXPECT_FALSE(form.btOK()->isDefault());
}

// ---- Pickers

TEST_F(DialogBases, PickerAliasKindsAndTheNavigatorsInsertAppends)
{
    T_PickRecsForm form;
    EXPECT_EQ(form.AliasKind(), 3);
    for (int kind : {1, 2, 4}) {
        // Reaching ADD_FAILURE means that the kind was accepted. Another type of exception would
        // leave the test altogether, so only EDatabaseError with this text passes.
        try {
            form.SetDBAlias(kind);
            ADD_FAILURE() << kind;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("T_PickRecsForm.SetDBAlias() - Unsupported Alias"));
        }
    }
    for (int id : {3, 5, 7})
        Farm(id, QStringLiteral("F%1").arg(id));
    form.SetDBAlias(0);
    form.tbPickRecs()->SetTableName(QStringLiteral("Farms"));
    form.SetPickFilter(QStringLiteral("ClientID = 1"));
    ASSERT_EQ(form.tbPickRecs()->RecordCount(), 3);
    form.tbPickRecs()->First();
    // The cursor is on the first of three rows, where a plain insert would open the new row before
    // it. RecNo 4 shows that the row was opened at the end instead.
    form.DBNavigator1()->BtnClick(TPickNavigator::nbInsert);
    EXPECT_EQ(form.tbPickRecs()->State(), dsInsert);
    EXPECT_EQ(form.tbPickRecs()->RecNo(), 4);
    form.tbPickRecs()->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(9);
    form.tbPickRecs()->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(1);
    // OK posts the pending row.
    form.done(1);
    EXPECT_EQ(Farms(), QStringLiteral("3=F3,5=F5,7=F7,9="));
}

TEST_F(DialogBases, CancelPutsTheSnapshotBackAllOrNothing)
{
    for (int id : {3, 5})
        Farm(id, QStringLiteral("F%1").arg(id));
    // A row outside the condition, which neither the snapshot nor the restore may touch.
    Farm(8, QStringLiteral("Other"), 2);
    T_PickRecsForm form;
    form.SetDBAlias(0);
    form.TakeSnapShot(QStringLiteral("Farms"), QStringLiteral("ClientID = 1"));
    // One deletion, one change and one addition, so the restore has to bring back farm 3, reset
    // farm 5 and remove farm 6.
    Exec(QStringLiteral("DELETE FROM Farms WHERE FarmID = 3"));
    Exec(QStringLiteral("UPDATE Farms SET Farm = 'edited' WHERE FarmID = 5"));
    Farm(6, QStringLiteral("added"));
    form.RestoreSnapShot(QStringLiteral("Farms"), QStringLiteral("ClientID = 1"));
    EXPECT_EQ(Farms(), QStringLiteral("3=F3,5=F5"));
    EXPECT_EQ(Farms(QStringLiteral("ClientID = 2")), QStringLiteral("8=Other"));

    // A row that cannot go back (its key is taken by another client's row now) leaves every row as it was.
    Exec(QStringLiteral("UPDATE Farms SET ClientID = 2, Farm = 'moved' WHERE FarmID = 3"));
    Exec(QStringLiteral("UPDATE Farms SET Farm = 'edited' WHERE FarmID = 5"));
    // The snapshot is still held after the first restore and is used again. Farm 3 cannot be put
    // back because client 2 now has that key, and farm 5 must then still read "edited", neither
    // deleted nor reset to F5.
    EXPECT_THROW(form.RestoreSnapShot(QStringLiteral("Farms"), QStringLiteral("ClientID = 1")), Exception);
    EXPECT_EQ(Farms(), QStringLiteral("5=edited"));
    EXPECT_EQ(Farms(QStringLiteral("ClientID = 2")), QStringLiteral("3=moved,8=Other"));

    // An empty selection restored clears what the condition selects.
    form.TakeSnapShot(QStringLiteral("Farms"), QStringLiteral("ClientID = 9"));
    form.RestoreSnapShot(QStringLiteral("Farms"), QStringLiteral("ClientID = 1"));
    EXPECT_EQ(Farms(), QString());
}

TEST_F(DialogBases, TypeListEditorRefusesDuplicatesAndRestoresOnCancel)
{
    for (const char *v : {"Coast", "Hills"})
        Exec(QStringLiteral("INSERT INTO OV_Type (TypeID, Name, DisplayValue) VALUES (%1, 'LS_DisposalType', '%2')")
                 .arg(QLatin1String(v) == QLatin1String("Coast") ? 1 : 2)
                 .arg(QLatin1String(v)));
    // "Coast" is in a second list too, which shows later that neither the duplicate check nor the
    // restore reaches beyond the list being edited.
    Exec(QStringLiteral("INSERT INTO OV_Type (TypeID, Name, DisplayValue) VALUES (3, 'Region', 'Coast')"));
    const QList<TTypeDisplay> columns{TTypeDisplay(QStringLiteral("DisplayValue"), QStringLiteral("Fate"), 1, 50, 1)};

    // A duplicate keeps the editor open with the message; the user then cancels after deleting a row.
    int shown = 0;
    // The runner plays the whole session in one call: a refused OK, a deletion, an addition and
    // then Cancel. That is why the form counts as shown once.
    Answer([&](QDialog *d) {
        auto *form = static_cast<TOVTypesForm *>(d);
        ++shown;
        TovTable *t = form->tbPickRecs();
        EXPECT_EQ(t->RecordCount(), 2);
        // The column was described as "Fate", and the editor adds "Type" to the heading.
        EXPECT_EQ(t->FieldByName(QStringLiteral("DisplayValue"))->DisplayLabel(), QStringLiteral("Fate Type"));
        EXPECT_FALSE(t->FieldByName(QStringLiteral("TypeID"))->Visible());
        EXPECT_TRUE(form->DBNavigator1()->Button(TPickNavigator::nbEdit)->isVisibleTo(form));
        t->Append();
        t->FieldByName(QStringLiteral("DisplayValue"))->SetAsString(QStringLiteral("Hills"));
        // OK is tried with the duplicate still pending. A result of 0 means that the form did not
        // accept the close.
        form->done(1);
        EXPECT_EQ(form->result(), 0);
        // Drops the refused row first, because moving to another record would try to post it.
        t->Cancel();
        t->First();
        t->Delete();
        t->Append();
        t->FieldByName(QStringLiteral("DisplayValue"))->SetAsString(QStringLiteral("Plains"));
        t->Post();
        // The test only typed the display value, so the list name and the ID must have come from
        // the editor.
        EXPECT_EQ(t->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("LS_DisposalType"));
        EXPECT_GT(t->FieldByName(QStringLiteral("TypeID"))->AsInteger(), 0);
        return 2;
    });
    EXPECT_FALSE(OVTypes::EditTypeCodes(QStringLiteral("LS_DisposalType"), QStringLiteral("Livestock Fate Types"),
                                        columns, false));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Display Value \"Hills\" already exists"));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Livestock Fate Types"));
    // Cancel brought back the deleted "Coast" and removed "Plains", although both changes had
    // already been posted.
    EXPECT_EQ(Types(QStringLiteral("LS_DisposalType")), QStringLiteral("Coast,Hills"));
    EXPECT_EQ(Types(QStringLiteral("Region")), QStringLiteral("Coast"));

    // OK keeps what was added; a value another list holds is no duplicate.
    Answer([](QDialog *d) {
        TovTable *t = static_cast<TOVTypesForm *>(d)->tbPickRecs();
        // The new row is left pending, so it is OK that has to post it.
        t->Append();
        t->FieldByName(QStringLiteral("DisplayValue"))->SetAsString(QStringLiteral("Hills"));
        return 1;
    });
    EXPECT_TRUE(OVTypes::EditTypeCodes(QStringLiteral("Region"), QStringLiteral("Regions List"), columns, false));
    EXPECT_EQ(Types(QStringLiteral("Region")), QStringLiteral("Coast,Hills"));
}

// ---- Progress window

TEST_F(DialogBases, ProgressWindowRunsTheWorkAndShowsItsTexts)
{
    // With no work to run the answer is false, and the window texts play no part.
    EXPECT_FALSE(ProgressForm::RunWithProgress(nullptr, QString(), QString(), QString(), true));
    QStringList seen;
    // Starts as true, so the false found at the end must come from the run.
    bool cancelledSeen = true;
    const bool result = ProgressForm::RunWithProgress(
        [&](bool &cancelled) {
            TfmProgress *f = ProgressForm::fmProgress();
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->isVisible());
            seen << f->windowTitle() << f->pnltitle()->Caption() << f->lblOp()->text();
            // Without the Cancel button the form is 29 lower, 107 instead of 136.
            EXPECT_TRUE(f->btnCancel()->isHidden());
            EXPECT_EQ(f->height(), 136 - 29);
            // "Copying" gets its dots and "Copying..." gets no more. An empty text keeps what is
            // shown, while a single space clears it.
            for (const QString &text : {QStringLiteral("Copying"), QStringLiteral("Copying..."), QString(),
                                        QStringLiteral(" ")}) {
                ProgressForm::UpdateProgressWindow(3, text, cancelled);
                seen << f->lblOp()->text();
            }
            // Kind 0 sets the maximum to 10 and kind 1 the position to 4. Kind 2 moves one step on
            // whatever its value, giving 5, and the unknown kind 7 changes nothing, so the bar
            // reads 10/5.
            ProgressForm::SetProgressBar(0, 10);
            ProgressForm::SetProgressBar(1, 4);
            ProgressForm::SetProgressBar(2, 0);
            ProgressForm::SetProgressBar(7, 9);
            seen << QString::number(f->pg()->maximum()) + QLatin1Char('/') + QString::number(f->pg()->value());
            cancelledSeen = cancelled;
        },
        QString(), QString(), QStringLiteral("Starting"), false);
    EXPECT_TRUE(result);
    EXPECT_FALSE(cancelledSeen);
    EXPECT_EQ(seen, (QStringList{QCoreApplication::applicationName(), QStringLiteral("Processing"),
                                 QStringLiteral("Starting..."), QStringLiteral("Copying..."),
                                 QStringLiteral("Copying..."), QStringLiteral("Copying..."), QString(),
                                 QStringLiteral("10/5")}));
    EXPECT_EQ(ProgressForm::fmProgress(), nullptr);
    // Outside a run the reports do nothing.
    bool cancelled = true;
    ProgressForm::UpdateProgressWindow(1, QStringLiteral("x"), cancelled);
    EXPECT_TRUE(cancelled);
}

TEST_F(DialogBases, CancelStopsTheWorkAtItsNextReportAndFailuresAreSwallowed)
{
    int reports = 0;
    const bool result = ProgressForm::RunWithProgress(
        [&](bool &cancelled) {
            // The limit of 1000 ends the loop if Cancel is never noticed, so the test would fail
            // instead of hanging.
            while (!cancelled && reports < 1000) {
                // The click comes just before the third report, and that same report has to set
                // the flag. The loop therefore ends with the count at 3.
                if (++reports == 3)
                    QTest::mouseClick(ProgressForm::fmProgress()->btnCancel(), Qt::LeftButton);
                ProgressForm::UpdateProgressWindow(reports, QString(), cancelled);
            }
        },
        QStringLiteral("Caption"), QStringLiteral("Title"), QString(), true);
    EXPECT_FALSE(result);
    EXPECT_EQ(reports, 3);
    // A routine that returns at once (or throws) still gives True.
    EXPECT_TRUE(ProgressForm::RunWithProgress([](bool &) { throw Exception(QStringLiteral("reported")); }, QString(),
                                              QString(), QString(), true));
    // The exception is dropped silently: the window does not pass it to the error trap, so work
    // that wants its failure seen has to report it itself.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Work without widgets reports to the window's progress object only: the bar and the operation line follow it,
// and Cancel reaches the work through the same object while the window stays up for the work to finish.
TEST_F(DialogBases, TheWindowFollowsItsProgressObjectAndCancelReachesTheWork)
{
    // An empty text means that the step sends none, and the window must keep the last one.
    const struct {
        int maximum, position;
        const char *text;
    } steps[] = {{10, 0, "Reading paddocks"}, {10, 4, ""}, {200, 150, "Writing records"}, {200, 200, ""}};
    QStringList seen, expected;
    int rounds = 0;
    bool visibleAfterCancel = false;
    QString shot;
    const auto work = [&](TProgress &Progress) {
        for (const auto &s : steps) {
            // The maximum is set only when it changes, which after the first step happens once
            // more, from 10 to 200.
            if (Progress.maximum() != s.maximum)
                Progress.setMaximum(s.maximum);
            Progress.setProgress(s.position);
            if (*s.text)
                Progress.setText(QLatin1String(s.text));
            // The work itself needs nothing but the progress object. The window is fetched here
            // only to read what it shows.
            TfmProgress *f = ProgressForm::fmProgress();
            seen << QStringLiteral("%1/%2 %3").arg(f->pg()->value()).arg(f->pg()->maximum()).arg(f->lblOp()->text());
            if (s.position == 150) {
                const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
                QDir().mkpath(dir);
                // The folder is noted only if the picture was saved, so the last check of the test
                // fails when it could not be written.
                if (f->grab().save(dir + QStringLiteral("/progress-form.png")))
                    shot = dir;
            }
        }
        // After its steps the work waits to be cancelled. The flag is tested before the count goes
        // up, so a click in round 5 leaves rounds at 5. The limit keeps a lost click from hanging
        // the test.
        while (!Progress.isCancelled() && ++rounds < 1000) {
            if (rounds == 5) {
                QTest::mouseClick(ProgressForm::fmProgress()->btnCancel(), Qt::LeftButton);
                visibleAfterCancel = ProgressForm::fmProgress()->isVisible();
            }
            QCoreApplication::processEvents();
        }
    };
    const bool result =
        ProgressForm::RunWithProgress([&](bool &) { work(*ProgressForm::fmProgress()->Progress()); },
                                      QStringLiteral("Totals"), QStringLiteral("Rebuilding"), QString(), true);
    QString last;
    for (const auto &s : steps) {
        if (*s.text)
            last = QLatin1String(s.text);
        // Builds the same lines by hand and carries the last text forward, so step two is expected
        // as "4/10 Reading paddocks".
        expected << QStringLiteral("%1/%2 %3").arg(s.position).arg(s.maximum).arg(last);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rounds, 5) << "the work stops at its first look after Cancel";
    EXPECT_TRUE(visibleAfterCancel) << "the window waits for the work";
    EXPECT_FALSE(result);
    EXPECT_EQ(ProgressForm::fmProgress(), nullptr);
    EXPECT_FALSE(shot.isEmpty());
}

// ---- Input box

TEST_F(DialogBases, InputBoxFiltersTypedCharactersAndCapitalisesWords)
{
    // In the first case the characters / ? . : are dropped, which leaves "abc de", and the default
    // mask makes it "Abc De". A list of one's own replaces the default one: with "x" the slash is
    // kept, and "x/y" gives "/y".
    struct {
        const char *what;
        QString mask, invalid;
        QString typed;
        QString expected;
    } cases[] = {
        {"default mask and characters", QString(), QString(), QStringLiteral("a/b?c. d:e"), QStringLiteral("Abc De")},
        {"no mask", Inputs::NoMask, QString(), QStringLiteral("north/south paddock"),
         QStringLiteral("northsouth paddock")},
        {"own characters", Inputs::NoMask, QStringLiteral("x"), QStringLiteral("x/y"), QStringLiteral("/y")},
        {"letters beyond ASCII", Inputs::NoMask, QString(), QStringLiteral("caf\u00e9s \u0416\u00f8"),
         QStringLiteral("caf\u00e9s \u0416\u00f8")},
        {"digits start words", QString(), QString(), QStringLiteral("2nd row"), QStringLiteral("2Nd Row")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString value = QStringLiteral("old");
        Answer([&](QDialog *d) {
            auto *form = static_cast<TInputForm *>(d);
            // The box opens with the old value, so it is emptied to leave only what passes through
            // the typing filter.
            form->edInput()->clear();
            TypeText(form->edInput(), c.typed);
            return 1;
        });
        ASSERT_TRUE(Inputs::AskForText(QStringLiteral("Name"), c.mask, value, QString(), false, false, QString(),
                                       c.invalid));
        EXPECT_EQ(value, c.expected);
    }
    // Cancel leaves the variable alone; AskForNewText starts empty.
    QString value = QStringLiteral("kept");
    Answer([](QDialog *d) {
        EXPECT_TRUE(static_cast<TInputForm *>(d)->edInput()->text().isEmpty());
        TypeText(static_cast<TInputForm *>(d)->edInput(), QStringLiteral("new"));
        return 2;
    });
    // The box opened empty although the variable held "kept", and Cancel must not write the typed
    // text into it.
    EXPECT_FALSE(Inputs::AskForNewText(QStringLiteral("Name"), value, 10));
    EXPECT_EQ(value, QStringLiteral("kept"));
}

TEST_F(DialogBases, ItemNameBoxCaptionCheckBoxAndLayouts)
{
    QString value = QStringLiteral("Wheat");
    bool checked = false;
    QString title;
    // Copied while the form is open, because the checks on them come after the call has returned.
    QRect edit, check, ok;
    int clientWidth = 0;
    Answer([&](QDialog *d) {
        auto *form = static_cast<TInputForm *>(d);
        title = form->windowTitle();
        edit = form->edInput()->geometry();
        check = form->cbx()->geometry();
        ok = form->OK()->geometry();
        clientWidth = form->width();
        EXPECT_EQ(form->lbPrompt()->Caption(), QStringLiteral("Crop"));
        // The box is checked but cannot be changed, and its state still has to come back through
        // the variable, which began as false.
        EXPECT_FALSE(form->cbx()->isEnabled());
        EXPECT_TRUE(form->cbx()->isChecked());
        return 1;
    });
    ASSERT_TRUE(Inputs::AskForItemNameEx(true, QStringLiteral("Crop"), value, 10, QStringLiteral("Current"), true,
                                         false, true, checked));
    // The first argument chooses the wording, "Edit a" for true here and "Add a" for false below.
    EXPECT_EQ(title, QCoreApplication::applicationName() + QStringLiteral(" - Edit a Crop"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(edit, QRect(10, 41, 340, 22));
    EXPECT_EQ(ok.y(), 111);
    EXPECT_EQ(clientWidth, 380);

    // Without the check box the buttons move up; fit width and right alignment put the edit at the right edge.
    Answer([&](QDialog *d) {
        auto *form = static_cast<TInputForm *>(d);
        title = form->windowTitle();
        edit = form->edInput()->geometry();
        ok = form->OK()->geometry();
        clientWidth = form->Panel2()->width();
        EXPECT_TRUE(form->cbx()->isHidden());
        EXPECT_LT(form->lblEditPrompt()->geometry().right(), edit.left());
        return 1;
    });
    ASSERT_TRUE(Inputs::AskForItemName(false, QStringLiteral("Crop"), value, 30, QString(), QString(), true, true,
                                       QStringLiteral("Code")));
    EXPECT_EQ(title, QCoreApplication::applicationName() + QStringLiteral(" - Add a Crop"));
    // Without the check box the buttons sit 17 higher, at 94.
    EXPECT_EQ(ok.y(), 111 - 17);
    // QRect::right() is the last pixel inside, so 1 is added to get the true edge, which lies 10
    // from the side of the panel.
    EXPECT_EQ(edit.right() + 1, clientWidth - 10);
    // The width leaves room for 30 times the letter W in the form's font, so it depends on the
    // fonts installed and is worked out here instead of being written as a number.
    EXPECT_EQ(edit.width(), 30 * QFontMetrics(QFont(QStringLiteral("Arial"), 8)).horizontalAdvance(QLatin1Char('W')));
}

// ---- Notes editor

TEST_F(DialogBases, NotesEditorReturnsTheTextOnlyOnOKAndNeverInViewMode)
{
    // The last column is the caller's text afterwards. In view mode OK still returns true, but the
    // text must not change.
    struct {
        const char *what;
        int options;
        int answer;
        bool result;
        const char *expected;
    } cases[] = {
        {"OK", MemoEdit::noClear, 1, true, "first|added"},
        {"Cancel", 0, 2, false, "first"},
        {"view only, OK", MemoEdit::noViewOnly | MemoEdit::noTemplates, 1, true, "first"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TStringList lines;
        lines.SetText(QStringLiteral("first"));
        Answer([&](QDialog *d) {
            auto *form = static_cast<TMemoEditForm *>(d);
            EXPECT_EQ(form->stOnlyView()->isVisibleTo(form), bool(c.options & MemoEdit::noViewOnly));
            EXPECT_EQ(form->Memo()->isReadOnly(), bool(c.options & MemoEdit::noViewOnly));
            EXPECT_EQ(form->btnClear()->isVisibleTo(form), bool(c.options & MemoEdit::noClear));
            EXPECT_FALSE(form->btnSaveToFile()->isVisibleTo(form));
            // Hidden buttons leave no gaps: Help follows Cancel (and Clear when shown).
            EXPECT_EQ(form->btHelp()->y(), (c.options & MemoEdit::noClear) ? 106 : 74);
            // Read-only stops the user's typing but not this call, so the memo does hold "added"
            // in view mode. Finding only "first" afterwards shows that the editor did not copy it
            // back.
            form->Memo()->appendPlainText(QStringLiteral("added"));
            return c.answer;
        });
        EXPECT_EQ(MemoEdit::ShowNotesEditor(lines, c.options, nullptr, QString()), c.result);
        EXPECT_EQ(Joined(lines), QLatin1String(c.expected));
        // The global pointer must be empty again once the editor has closed.
        EXPECT_EQ(MemoEdit::MemoEditForm(), nullptr);
    }
}

TEST_F(DialogBases, NotesTemplatesBelongToTheBusinessUnitUnlessAnAdministratorAddsThem)
{
    // Client 0 marks a template for all units, and the one that follows belongs to client 7, which
    // is never the current unit in this test.
    Exec(QStringLiteral("INSERT INTO RecommendationNotesTemplates (TemplateID, TemplateName, Notes, ClientID) VALUES "
                        "(100, 'Spray', 'Check wind.', 0)"));
    Exec(QStringLiteral("INSERT INTO RecommendationNotesTemplates (TemplateID, TemplateName, Notes, ClientID) VALUES "
                        "(101, 'Other client''s', 'x', 7)"));
    MultiClient::CurrentClientID = 3;
    // Who adds the template decides its owner: an ordinary user's goes to the current unit, 3, and
    // an administrator's to 0.
    struct {
        bool admin;
        const char *name;
        const char *owner;
    } cases[] = {{false, "Local", "3"}, {true, "Everyone", "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UserCaps::SetUserIsAdmin(c.admin);
        TStringList lines;
        lines.SetText(QStringLiteral("Notes:"));
        Answer([&](QDialog *d) {
            // Adding a template opens the input box while the editor is still running, and both
            // come to this one runner. The type has to be tested first, since the cast below is
            // right only for the editor.
            if (auto *input = qobject_cast<TInputForm *>(d)) {
                TypeText(input->edInput(), QLatin1String(c.name));
                return 1;
            }
            auto *form = static_cast<TMemoEditForm *>(d);
            // Templates of all units and of this one; the first is selected.
            EXPECT_EQ(form->cbTemplates2()->currentIndex(), 0);
            EXPECT_GE(form->cbTemplates2()->findText(QStringLiteral("Spray")), 0);
            EXPECT_EQ(form->cbTemplates2()->findText(QStringLiteral("Other client's")), -1);
            form->btnAddTemplateClick();
            EXPECT_EQ(form->cbTemplates2()->currentText(), QLatin1String(c.name));
            // This text has to end up in the Notes column of the row just added, which is checked
            // after OK.
            form->memoTemplate()->setPlainText(QStringLiteral("Text of ") + QLatin1String(c.name));
            // Insert the "Spray" template at the end of the caret's line.
            form->cbTemplates1()->setCurrentIndex(form->cbTemplates1()->findText(QStringLiteral("Spray")));
            form->btnInsertClick();
            return 1;
        });
        ASSERT_TRUE(MemoEdit::ShowNotesEditor(lines, MemoEdit::noTemplates, nullptr, QString()));
        // The template joins the existing line without a break or a space.
        EXPECT_EQ(Joined(lines), QStringLiteral("Notes:Check wind."));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ClientID FROM RecommendationNotesTemplates WHERE TemplateName = '") +
                         QLatin1String(c.name) + QLatin1Char('\'')),
                  QLatin1String(c.owner));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM RecommendationNotesTemplates WHERE TemplateName = '") +
                         QLatin1String(c.name) + QLatin1Char('\'')),
                  QStringLiteral("Text of ") + QLatin1String(c.name));
    }

    // A name that exists: the message, and the existing template is selected; nothing is added.
    Answer([&](QDialog *d) {
        if (auto *input = qobject_cast<TInputForm *>(d)) {
            TypeText(input->edInput(), QStringLiteral("Spray"));
            return 1;
        }
        auto *form = static_cast<TMemoEditForm *>(d);
        // Moves the selection away from "Spray" first, so that finding "Spray" selected afterwards
        // is the work of the refused addition.
        form->cbTemplates2()->setCurrentIndex(form->cbTemplates2()->findText(QStringLiteral("Local")));
        form->btnAddTemplateClick();
        EXPECT_EQ(form->cbTemplates2()->currentText(), QStringLiteral("Spray"));
        EXPECT_EQ(form->memoTemplate()->toPlainText(), QStringLiteral("Check wind."));
        return 2;
    });
    TStringList lines;
    EXPECT_FALSE(MemoEdit::ShowNotesEditor(lines, MemoEdit::noTemplates, nullptr, QString()));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Template Name \"Spray\" already exists\n\nPlease specify "
                                                         "another Template Name before proceeding."));
    // The two rows inserted at the start and the two added in the cases make four, so the refused
    // name added none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RecommendationNotesTemplates")), QStringLiteral("4"));

    // Another business unit sees the administrator's template, not this unit's.
    MultiClient::CurrentClientID = 4;
    Answer([](QDialog *d) {
        auto *form = static_cast<TMemoEditForm *>(d);
        QStringList names;
        for (int i = 0; i < form->cbTemplates2()->count(); ++i)
            names << form->cbTemplates2()->itemText(i);
        // Unit 4 sees the two templates of client 0 in alphabetical order. "Local" belongs to unit
        // 3 and stays out, although the last case left the user an administrator.
        EXPECT_EQ(names, (QStringList{QStringLiteral("Everyone"), QStringLiteral("Spray")}));
        return 2;
    });
    MemoEdit::ShowNotesEditor(lines, MemoEdit::noTemplates, nullptr, QString());
}
