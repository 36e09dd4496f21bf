// The diary's numeric data types and reminder labels: renames follow into the diary rows, deletions count and ask.
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/GPDiaryLists.h"
#include "vek/shell/GPDiaryReports.h"
#include "vek/db/widgets/FormLayout.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QChart>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QPdfWriter>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>
#include <QKeyEvent>

namespace {

// Covers the diary's two tag lists, the graph of readings and the printed month. The diary rows in
// NumericData and RemindersSet repeat the tag's name as text, so a rename or deletion in a list
// must be carried over to them; the tests act on the list and then read both tables with SQL.
// Questions are answered from Shell.MessageAnswers and recorded in Shell.Messages. SetUp stores
// three Rain readings, one Tank reading, twelve Vet reminders and a label no reminder uses.
class GPDiaryLists : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO NumericTags (NumericTag) VALUES ('Rain'), ('Tank')"));
        // arg() replaces both uses of %1, so day 2 stores the value 2 on #3/2/2024#, with the
        // month first.
        for (int day = 1; day <= 3; ++day)
            Exec(QStringLiteral("INSERT INTO NumericData (DataType, DataValue, TheDate, ClientID) VALUES ('Rain', %1, "
                                "#3/%1/2024#, 1)")
                     .arg(day));
        Exec(QStringLiteral("INSERT INTO NumericData (DataType, DataValue, TheDate, ClientID) VALUES ('Tank', 5, "
                            "#3/1/2024#, 1)"));
        ExecValues(QStringLiteral("INSERT INTO RemTags (ReminderTag) VALUES ('Vet'), ('Unused')"));
        for (int day = 1; day <= 12; ++day)
            Exec(QStringLiteral("INSERT INTO RemindersSet (Reminder, TheDate, ClientID) VALUES ('Vet', #4/%1/2024#, 1)")
                     .arg(day));
    }
    // Joins the first two columns of each row as "a=b", separated by commas. The statement must
    // return at least two columns, which is why some callers select a constant 1; no rows give an
    // empty string.
    QString Rows(const QString &sql)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.Field(0)->AsString() + QLatin1Char('=') + q.Field(1)->AsString();
        return rows.join(QLatin1Char(','));
    }
    // Changes a name as a user would: find the row, edit it, post it. Field 1 is the tag's name in
    // both lists. A failed ASSERT_TRUE here leaves only this helper, and the calling test goes on.
    void Rename(TGPDTagList &list, const QString &from, const QString &to)
    {
        ASSERT_TRUE(list.Table()->Locate(list.Table()->Fields()[1]->FieldName(), from));
        list.Table()->Edit();
        list.Table()->Fields()[1]->SetAsString(to);
        list.PostPending();
    }
};

} // namespace

TEST_F(GPDiaryLists, RenamingATypeRenamesItsReadingsAndAddingOneRenamesNothing)
{
    TGPDTagList list(TGPDTagList::NumericTypes());
    EXPECT_EQ(list.Table()->FieldByName(QStringLiteral("NumericTag"))->DisplayLabel(),
              QStringLiteral("Numeric Data Types"));
    // The code column is hidden and its width given to the name.
    EXPECT_FALSE(list.Table()->FieldByName(QStringLiteral("CACode"))->Visible());
    EXPECT_EQ(list.Table()->FieldByName(QStringLiteral("NumericTag"))->DisplayWidth(), 55);
    Rename(list, QStringLiteral("Rain"), QStringLiteral("Rainfall"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT DataType, COUNT(*) FROM NumericData GROUP BY DataType ORDER BY DataType")),
              QStringLiteral("Rainfall=3,Tank=1"));
    // The new row's name goes from nothing to "Dam". That must not count as a rename, so the
    // readings keep their types.
    list.AddClick();
    list.Table()->FieldByName(QStringLiteral("NumericTag"))->SetAsString(QStringLiteral("Dam"));
    list.PostPending();
    EXPECT_EQ(Rows(QStringLiteral("SELECT DataType, COUNT(*) FROM NumericData GROUP BY DataType ORDER BY DataType")),
              QStringLiteral("Rainfall=3,Tank=1"));
    // A row left without a name is not stored.
    list.AddClick();
    list.PostPending();
    EXPECT_EQ(Rows(QStringLiteral("SELECT NumericTag, 1 FROM NumericTags ORDER BY NumericTag")),
              QStringLiteral("Dam=1,Rainfall=1,Tank=1"));
    // Neither renaming nor dropping the nameless row asks or tells the user anything.
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // The same class serves the reminder labels; only the description passed to it differs, so the
    // rename must reach RemindersSet here.
    TGPDTagList labels(TGPDTagList::ReminderLabels());
    Rename(labels, QStringLiteral("Vet"), QStringLiteral("Vet Visit"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Reminder, COUNT(*) FROM RemindersSet GROUP BY Reminder")),
              QStringLiteral("Vet Visit=12"));
}

TEST_F(GPDiaryLists, DeletingALabelNamesTheCountOfItsRowsAndAsks)
{
    struct {
        const char *what;
        const char *label;
        QList<int> answers;
        int questions;
        const char *labels;
        int reminders;
    } cases[] = {
        {"No keeps both", "Vet", {VekMessage::mrNo}, 1, "Unused=1,Vet=1", 12},
        {"an unused label goes without a question", "Unused", {}, 0, "Vet=1", 12},
        {"Yes removes both", "Vet", {VekMessage::mrYes}, 1, "", 0},
    };
    // The cases share one database and depend on their order: the first changes nothing, the
    // second removes Unused, and the third removes Vet with its 12 reminders, leaving both tables
    // empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        // A new list for each case reads the labels as the case before left them.
        TGPDTagList list(TGPDTagList::ReminderLabels());
        ASSERT_TRUE(list.Table()->Locate(QStringLiteral("ReminderTag"), QLatin1String(c.label)));
        list.DeleteClick();
        // The test has to stop on a wrong count, because the checks below read Messages[0].
        ASSERT_EQ(Shell.Messages.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Reminder Lists"));
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
            EXPECT_EQ(Shell.Messages[0].Text,
                      QStringLiteral("\nRemoving this Reminder will also remove \n\n12 Reminder records currently "
                                     "existing in your General Diary.\n\nDo you wish to proceed?"));
        }
        EXPECT_EQ(Rows(QStringLiteral("SELECT ReminderTag, 1 FROM RemTags ORDER BY ReminderTag")),
                  QLatin1String(c.labels));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RemindersSet")).toInt(), c.reminders);
    }
    // A label the user named with both quote characters is counted and deleted as it is.
    const QString quoted = QStringLiteral("It's \"Max\"");
    // The name goes in as a bound parameter, so neither quote character can end the SQL text
    // early.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO RemTags (ReminderTag, uri) VALUES (:Name, 'q1')"),
                         {{QStringLiteral("Name"), quoted}});
    {
        Shell.Messages.clear();
        TGPDTagList list(TGPDTagList::ReminderLabels());
        ASSERT_TRUE(list.Table()->Locate(QStringLiteral("ReminderTag"), quoted));
        list.DeleteClick();
        // No reminder uses this label, so it goes without a question. An error caused by the
        // quotes while counting or deleting would show up in the traps.
        EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RemTags")), QStringLiteral("0"));
    }
    // Ctrl+Del in the grid deletes too (numeric types: "Data Type" wording).
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrYes};
    TGPDTagList types(TGPDTagList::NumericTypes());
    ASSERT_TRUE(types.Table()->Locate(QStringLiteral("NumericTag"), QStringLiteral("Rain")));
    // The key press is sent straight to the grid, so the window needs neither to be shown nor to
    // have the focus.
    QKeyEvent chord(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(types.Grid(), &chord);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Numeric Lists"));
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("Data Type will also remove \n\n3 Numeric records")));
    // Rain's three readings went with the type, and the Tank reading is untouched.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DataType, DataValue FROM NumericData")), QStringLiteral("Tank=5"));
}

// ---- The graph of readings and the printed month

TEST_F(GPDiaryLists, TheGraphSpacesPointsEvenlyAndNamesTheRoundedAverage)
{
    // The readings from SetUp would change the averages, so the test starts from an empty table.
    Exec(QStringLiteral("DELETE FROM NumericData"));
    const char *rows[][3] = {{"Rain", "1", "#3/1/2024#"},  {"Rain", "2", "#3/2/2024#"},  {"Rain", "4", "#3/30/2024#"},
                             {"Tank", "2", "#3/5/2024#"},  {"Tank", "3", "#3/6/2024#"},  {"Dam", "3", "#3/5/2024#"},
                             {"Dam", "4", "#3/6/2024#"},   {"Rain", "50", "#4/2/2024#"}};
    // The April reading of 50 lies outside the period asked for. If it were counted, Rain would
    // average 57 / 4 = 14.25 instead of 7 / 3.
    for (const auto &r : rows)
        Exec(QStringLiteral("INSERT INTO NumericData (DataType, DataValue, TheDate, ClientID) VALUES ('%1', %2, %3, 1)")
                 .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2])));
    // A type the user named with both quote characters is read as it is.
    const QString quoted = QStringLiteral("It's \"Max\"");
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO NumericData (DataType, DataValue, TheDate, ClientID) VALUES "
                                        "(:Type, 6, #3/7/2024#, 1)"),
                         {{QStringLiteral("Type"), quoted}});
    QChart chart;
    GPDiaryReports::BuildNumericGraph(&chart, {QStringLiteral("Rain"), QStringLiteral("Wind"), QStringLiteral("Tank"),
                                               QStringLiteral("Dam"), quoted},
                                      SysUtils::EncodeDate(2024, 3, 1), SysUtils::EncodeDate(2024, 3, 31));
    const QList<QAbstractSeries *> series = chart.series();
    // Five types are asked for, but Wind has no readings and gets no series. The others keep the
    // order of the request, so the quoted name is number 3.
    ASSERT_EQ(series.size(), 4);
    EXPECT_EQ(series[3]->name(), quoted + QStringLiteral(" Average 6"));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(series[0]->name(), QStringLiteral("Rain Average 2"));
    EXPECT_EQ(series[1]->name(), QStringLiteral("Tank Average 2"));
    EXPECT_EQ(series[2]->name(), QStringLiteral("Dam Average 4"));
    const QList<QPointF> points = static_cast<QLineSeries *>(series[0])->points();
    // X is the reading's position, not its date: 1, 2 and 30 March stand at 0, 1 and 2.
    EXPECT_EQ(points, QList<QPointF>({QPointF(0, 1), QPointF(1, 2), QPointF(2, 4)}));
    EXPECT_EQ(chart.title(), QStringLiteral("Data between ") + SysUtils::DateToStr(SysUtils::EncodeDate(2024, 3, 1)) +
                                 QStringLiteral(" and ") + SysUtils::DateToStr(SysUtils::EncodeDate(2024, 3, 31)));
}

TEST_F(GPDiaryLists, TheMonthCalendarIsPrintedAsAPictureOfTheMonth)
{
    const QString pdf = Dir() + QStringLiteral("/calendar.pdf");
    std::unique_ptr<QPdfWriter> writer;
    // The writer is created only when printing asks for a device, and the test keeps ownership so
    // that it can close the file itself.
    Registry::Entry<Global::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
        writer = std::make_unique<QPdfWriter>(pdf);
        return writer.get();
    };
    // The entry refers to local variables and has to go when the test ends, also on an early
    // return. As the guard is declared after the writer, it runs before the writer is destroyed.
    const auto restore = qScopeGuard([] { Registry::Entry<Global::TPrintDevice>() = nullptr; });
    TPrintCalForm form(31, 2, 2024);
    EXPECT_EQ(form.Heading()->text(), QStringLiteral(" February : 2024"));
    // The 31st of a month of 29 days shows the month's last day.
    EXPECT_EQ(form.Calendar()->selectedDate(), QDate(2024, 2, 29));
    const QSize before = form.size();
    form.PrintClick();
    // Destroying the writer completes the PDF, so its size can be read only after this.
    writer.reset();
    // Printing enlarges the form itself to twice its width and height and does not shrink it
    // again.
    EXPECT_EQ(form.size(), before * 2);
    // The form is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the button itself was hidden.
    EXPECT_FALSE(form.btnPrint()->isVisibleTo(&form));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(Shell.Messages.isEmpty());
}
