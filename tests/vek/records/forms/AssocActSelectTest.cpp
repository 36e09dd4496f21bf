// The association screen: the candidates it offers by primary activity, moves by button, double click and space,
// reordering, and the rows OK writes (essential activities kept, consecutive orders after them).
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/ListRefresh.h"
#include "vek/records/forms/AssocActSelect.h"
#include "vek/records/PadOperations.h"
#include "vek/db/RecsIDs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class AssocActSelect : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        QStringList rows;
        for (const int a : {0, 3, 6, 7, 9, 11, 12, 16, 17, 18, 20})
            rows << QStringLiteral("%1, 'A%1', 0, %2").arg(a).arg(a == 16 ? 0 : -1);
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, MultipleAllowed) VALUES (") +
                   rows.join(QStringLiteral("), (")) + QLatin1Char(')'));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1143, 3, 0, 'Spraying'), (1148, 18, 0, 'Monitoring'), (1177, 20, 0, 'Yield'), "
                                  "(1151, 14, 0, 'Harvest'), (1139, 99, 0, 'Other')"));
        // This user (0): the area page and the primary activity are essential; fertiliser is chosen. Another
        // user (5) has machinery chosen.
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (0, 1143, 0, 0, 0, 0, -1, -1), "
                                  "(0, 1143, 1, 3, 0, 0, -1, -1), (0, 1143, 2, 7, -1, -1, -1, -1), "
                                  "(5, 1143, 3, 12, -1, -1, 0, -1)"));
    }
    void TearDown() override
    {
        ListRefresh::SetActivityVisible(11, true);
        TVekDataFixture::TearDown();
    }
    static QList<int> IDs(QTableWidget *Grid)
    {
        QList<int> ids;
        for (int r = 0; r < Grid->rowCount(); ++r)
            ids << TfmAssocActSelect::ActivityAt(Grid, r)->ActivityID;
        return ids;
    }
    static void Set(TOperation &Op, int ID, bool Multiple = false)
    {
        Op.OperationID = ID;
        Op.Operation = QStringLiteral("Spray & Fert");
        Op.MultipleAllowed = Multiple;
    }
};

TEST_F(AssocActSelect, CandidatesByPrimaryActivity)
{
    const struct {
        int p;
        QList<int> allowed;
    } cases[] = {{14, {3, 6, 7, 9, 11, 12, 16, 17, 18, 20}}, {6, {3, 6, 7, 9, 11, 12, 16, 17, 18, 20}},
                 {15, {3, 7, 9, 11, 12, 16}},                  {18, {3, 6, 7, 9, 11, 12, 16, 17, 18}},
                 {20, {3, 6, 7, 9, 11, 12, 16, 17, 20}},       {99, {}}};
    for (const auto &c : cases) {
        QList<int> allowed;
        for (int a = 0; a <= 25; ++a)
            if (TfmAssocActSelect::IsAllowedCandidate(c.p, a))
                allowed << a;
        EXPECT_EQ(allowed, c.allowed) << c.p;
    }
    // Crop monitoring never offers yield estimates, and the other way round; an activity hidden by the local
    // filter is not offered, the primary activity is.
    ListRefresh::SetActivityVisible(11, false);
    ListRefresh::SetActivityVisible(18, false);
    TOperation monitoring, yield, other;
    Set(monitoring, 1148);
    Set(yield, 1177);
    Set(other, 1139);
    TfmAssocActSelect m(&monitoring), y(&yield), o(&other);
    EXPECT_EQ(IDs(m.grdMaster), QList<int>({3, 6, 7, 9, 12, 16, 17, 18}));
    EXPECT_EQ(IDs(y.grdMaster), QList<int>({3, 6, 7, 9, 12, 16, 17, 20}));
    EXPECT_EQ(IDs(o.grdMaster), QList<int>());
    ListRefresh::SetActivityVisible(18, true);
    // An operation for several areas offers only activities that allow several (sundries do not).
    TOperation several;
    Set(several, 1143, true);
    TfmAssocActSelect s(&several);
    EXPECT_EQ(IDs(s.grdMaster), QList<int>({9, 12}));
}

TEST_F(AssocActSelect, MovesAndOKWriteThisUsersRowsInOrder)
{
    TOperation spraying;
    Set(spraying, 1143);
    TfmAssocActSelect form(&spraying);
    EXPECT_EQ(form.Title->text(), QStringLiteral("Spray and Fert"));
    // Available: allowed, not chosen by this user (machinery is another user's); chosen: the visible rows of every
    // user in page order, without the area page.
    EXPECT_EQ(IDs(form.grdMaster), QList<int>({9, 11, 12, 16}));
    EXPECT_EQ(IDs(form.grdSelect), QList<int>({3, 7, 12}));
    EXPECT_EQ(form.grdSelect->item(0, 0)->text(), QLatin1Char(' ') + dbRecs::GetDisplayNameForActivityID(3));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.grdSelect->setCurrentCell(0, 0);
    form.btnExcludeClick(); // the primary activity out: it is essential and stays
    form.grdMaster->setCurrentCell(0, 0);
    Q_EMIT form.grdMaster->cellDoubleClicked(0, 0);
    form.grdMaster->setCurrentCell(2, 0); // sundries, by the space bar
    QKeyEvent space(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(form.grdMaster, &space);
    EXPECT_EQ(IDs(form.grdSelect), QList<int>({7, 12, 9, 16}));
    form.grdSelect->setCurrentCell(2, 0);
    form.btnMoveUpClick();
    form.btnMoveUpClick();
    EXPECT_EQ(IDs(form.grdSelect), QList<int>({9, 7, 12, 16}));
    EXPECT_EQ(form.grdSelect->currentRow(), 0);
    form.btnMoveUpClick(); // outside the rows: a beep, nothing moves
    form.grdMaster->setCurrentCell(-1, -1);
    form.btnIncludeClick();
    EXPECT_EQ(IDs(form.grdSelect), QList<int>({9, 7, 12, 16}));
    EXPECT_EQ(IDs(form.grdMaster), QList<int>({11, 12, 3}));

    form.btnokClick();
    // The essential rows keep their places; the chosen ones follow in list order. Machinery, chosen again,
    // becomes visible for every user.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ActivityID, ProcessOrder FROM OperationActivities WHERE UserID = 0 AND "
                                       "IsVisible <> 0 ORDER BY ProcessOrder")),
              QStringList({"0|0", "3|1", "9|2", "7|3", "12|4", "16|5"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT UserID, IsVisible FROM OperationActivities WHERE ActivityID = 12 ORDER BY "
                                       "UserID")),
              QStringList({"0|True", "5|True"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM OperationActivities")), QStringList({"7"}));
    TOperation reloaded;
    Set(reloaded, 1143);
    std::vector<std::unique_ptr<TPadActivity>> pages;
    PadOperations::LoadOperationActivities(reloaded, pages);
    EXPECT_EQ(pages.size(), 7u);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(AssocActSelect, EverythingChosenAndScreenshot)
{
    TOperation spraying;
    Set(spraying, 1143);
    {
        TfmAssocActSelect form(&spraying);
        form.btnExAllClick();
        EXPECT_EQ(IDs(form.grdSelect), QList<int>());
        form.btnIncAllClick();
        EXPECT_EQ(IDs(form.grdMaster), QList<int>());
        EXPECT_EQ(IDs(form.grdSelect), QList<int>({9, 11, 12, 16, 3, 7, 12}));
        form.show();
        form.grdSelect->setCurrentCell(4, 0);
        EXPECT_FALSE(form.grab().isNull());
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/AssocActSelect.png"));
        form.btnokClick();
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ActivityID, ProcessOrder FROM OperationActivities WHERE UserID = 0 AND "
                                       "IsVisible <> 0 ORDER BY ProcessOrder")),
              QStringList({"0|0", "9|2", "11|3", "16|5", "3|6", "7|7", "12|8"}));
    // Cancel writes nothing.
    const QStringList before = QueryRows(QStringLiteral("SELECT * FROM OperationActivities ORDER BY OpActID"));
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            static_cast<TfmAssocActSelect *>(dialog)->btnExAllClick();
            dialog->reject();
        }
    });
    EXPECT_FALSE(PadOperations::ShowAssocActSelect(&spraying));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM OperationActivities ORDER BY OpActID")), before);
}

} // namespace
