// The import value matching dialog: the master list, moving values by keys, clicks and drags, and the pairs kept
// in ImportInfo.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/widgets/ImportListMatch.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/dbUtil.h"

#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

const QString kAwkward = QStringLiteral("O'Brien \"North\" 50%");

class ImportMatch : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ImportListMatch::FreeImportListMatch();
    }
    void TearDown() override
    {
        Registry::Entry<ImportListMatch::TShowHook>() = nullptr;
        ImportListMatch::FreeImportListMatch();
        TVekDataFixture::TearDown();
    }

    // Three paddocks: North on Homestead, Back on Hill Top, and South without a farm.
    void AddPaddocks()
    {
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 1, ' Homestead ')"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (2, 1, 'Hill Top')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (11, 1, ' North ')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (12, 2, 'Back')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (13, 99, 'South')"));
    }

    // Shows the dialog for Values; Drive works on it and answers for it.
    int Show(const QStringList &values, const std::function<int(TfmImportListMatch *)> &drive, int importType = 4)
    {
        Registry::Entry<ImportListMatch::TShowHook>() = drive;
        return ImportListMatch::ShowImportListMatch(importType, values, QStringLiteral("Imported Paddock List"), 0);
    }

    QStringList Column(TfmImportListMatch *f, int col)
    {
        QStringList cells;
        for (int row = 1; row < f->grd->RowCount(); ++row)
            cells << f->grd->Cells(col, row);
        return cells;
    }
    QStringList ListItems(TfmImportListMatch *f)
    {
        QStringList items;
        for (int i = 0; i < f->lb->count(); ++i)
            items << f->lb->item(i)->text();
        return items;
    }
    // Stored pairs "type|incoming|mapped", ordered.
    QStringList Pairs()
    {
        QStringList pairs;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral(
            "SELECT ImportType, SourceField, IncomingValue, MappedValue FROM ImportInfo ORDER BY ImportType, "
            "IncomingValue"));
        for (q->First(); !q->Eof(); q->Next())
            pairs << QStringLiteral("%1|%2|%3|%4")
                         .arg(q->Field(0)->AsString(), q->Field(1)->AsString(), q->Field(2)->AsString(),
                              q->Field(3)->AsString());
        return pairs;
    }
    void Select(TfmImportListMatch *f, const QString &text)
    {
        const QList<QListWidgetItem *> items = f->lb->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        f->lb->setCurrentItem(items.first());
    }
    // A click, then the double-click event as the window system sends it.
    static void DoubleClick(QWidget *w, QPoint pos)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, pos);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
    }
    void Shot(TfmImportListMatch *f, const QString &name)
    {
        f->show();
        QApplication::processEvents();
        const QPixmap shot = f->grab();
        EXPECT_GT(shot.width(), 400);
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty())
            shot.save(dir + QLatin1Char('/') + name);
        f->hide();
    }
};

} // namespace

TEST(ImportListMatchText, MasterTextOfAPaddock)
{
    struct Case {
        const char *pdk;
        const char *farm;
        const char *text;
    } const cases[] = {
        {"North", "Homestead", "North (Hom)"},
        {" North ", "  ", "North"},
        {"North", "", "North"},
        {"East", " Ab ", "East (Ab)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImportListMatch::MasterText(QLatin1String(c.pdk), QLatin1String(c.farm)), QLatin1String(c.text));
}

TEST_F(ImportMatch, TheMasterListHoldsThePaddocksWithTheirKeys)
{
    AddPaddocks();
    const int result = Show({QStringLiteral("north"), QStringLiteral("Bottom")}, [&](TfmImportListMatch *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Import Data to Master List Data"));
        EXPECT_EQ(f->grd->Cells(0, 0), QStringLiteral("Master Item"));
        EXPECT_EQ(f->grd->Cells(1, 0), QStringLiteral("Matched Item"));
        EXPECT_EQ(f->lblimportfrom->text(), QStringLiteral("Imported Paddock List"));
        EXPECT_EQ(f->lblimportto->text(), QStringLiteral("Master Paddock list matches"));
        EXPECT_EQ(f->btnUp->toolTip(), QStringLiteral("Move selected item up"));
        EXPECT_EQ(f->btnDown->toolTip(), QStringLiteral("Move selected item down"));
        EXPECT_EQ(f->btok->text(), QStringLiteral("&OK"));
        EXPECT_EQ(f->btCancel->text(), QStringLiteral("&Cancel"));
        // Ordered by the farm as stored (" Homestead " before "Hill Top"), then the paddock.
        EXPECT_EQ(Column(f, 0),
                  (QStringList{QStringLiteral("South"), QStringLiteral("North (Hom)"), QStringLiteral("Back (Hil)")}));
        EXPECT_EQ(Global::SlotID(Global::GridObject(f->grd, 0, 1)), 13);
        EXPECT_EQ(Global::SlotID(Global::GridObject(f->grd, 0, 2)), 11);
        EXPECT_EQ(Global::SlotID(Global::GridObject(f->grd, 0, 3)), 12);
        EXPECT_EQ(ListItems(f), (QStringList{QStringLiteral("north"), QStringLiteral("Bottom")}));
        Select(f, QStringLiteral("Bottom"));
        f->MoveItem(f->lb, 0);
        Shot(f, QStringLiteral("import-list-match.png"));
        QTest::mouseClick(f->btCancel, Qt::LeftButton);
        return f->result();
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(Pairs().isEmpty()) << "Cancel stores nothing";
}

TEST_F(ImportMatch, AClientWithoutPaddocksStillGetsTheDialog)
{
    bool shown = false;
    const int result = Show({QStringLiteral("North"), QStringLiteral("South")}, [&](TfmImportListMatch *f) {
        shown = true;
        EXPECT_EQ(f->grd->RowCount(), 1);
        EXPECT_EQ(f->grd->Cells(0, 0), QStringLiteral("Master Item"));
        EXPECT_FALSE(f->grd->MoveCurrent(0, 0, true)) << "the header is never a current cell";
        EXPECT_EQ(f->lb->count(), 2);
        // Nothing can be matched: every move changes nothing.
        Select(f, QStringLiteral("North"));
        f->MoveItem(f->lb, 0);
        QTest::keyClick(f->grd, Qt::Key_Space);
        QTest::keyClick(f->grd, Qt::Key_Down, Qt::ShiftModifier);
        f->btnUpClick();
        f->btnDownClick();
        EXPECT_EQ(f->lb->count(), 2);
        Shot(f, QStringLiteral("import-list-match-empty.png"));
        Shell.MessageAnswers = {VekMessage::mrYes};
        f->btokClick();
        return f->result();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(ImportMatch, PairsHoldingBothQuoteCharactersSurviveTheRoundTrip)
{
    AddPaddocks();
    const QStringList values = {kAwkward, QStringLiteral("Top 'paddock'"), QStringLiteral("south")};
    EXPECT_EQ(Show(values,
                   [&](TfmImportListMatch *f) {
                       // The first value to South, the second to North (Hom); the third stays unpaired.
                       Select(f, kAwkward);
                       QTest::keyClick(f->lb, Qt::Key_Space);
                       Select(f, QStringLiteral("Top 'paddock'"));
                       f->MoveItem(f->lb, 0);
                       EXPECT_EQ(Column(f, 1), (QStringList{kAwkward, QStringLiteral("Top 'paddock'"), QString()}));
                       Shell.MessageAnswers = {VekMessage::mrYes};
                       f->btokClick();
                       return f->result();
                   }),
              1);
    EXPECT_EQ(Pairs(), (QStringList{QStringLiteral("4|PDK|") + kAwkward + QStringLiteral("|South"),
                                    QStringLiteral("4|PDK|Top 'paddock'|North (Hom)")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // The next import of the kind starts with the pairs made (values compared without regard to case).
    Show({QStringLiteral("o'brien \"NORTH\" 50%"), QStringLiteral("Top 'paddock'"), QStringLiteral("Other")},
         [&](TfmImportListMatch *f) {
             EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("o'brien \"NORTH\" 50%"),
                                                  QStringLiteral("Top 'paddock'"), QString()}));
             EXPECT_EQ(ListItems(f), QStringList{QStringLiteral("Other")});
             return 2;
         });
    // Another import kind has no pairs yet.
    Show(
        values,
        [&](TfmImportListMatch *f) {
            EXPECT_EQ(f->lb->count(), 3);
            return 2;
        },
        5);
}

TEST_F(ImportMatch, StoringReplacesEarlierPairsOfTheValueAndOfTheMasterItem)
{
    AddPaddocks();
    for (const char *row : {"4, 'PDK', 'A', 'North (Hom)'", "4, 'PDK', 'B', 'South'", "4, 'PDK', 'Gone', 'Back (Hil)'",
                            "5, 'PDK', 'A', 'South'", "4, 'CROP', 'A', 'Wheat'", "4, 'PDK', 'Old', 'Nowhere'"})
        Exec(QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, MappedValue) VALUES (") +
             QLatin1String(row) + QLatin1Char(')'));
    Show({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Old")}, [&](TfmImportListMatch *f) {
        // Loaded: A with North (Hom), B with South; Old names a master item that no longer exists: it stays in
        // the list, selected.
        EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("B"), QStringLiteral("A"), QString()}));
        EXPECT_EQ(ListItems(f), QStringList{QStringLiteral("Old")});
        EXPECT_TRUE(f->lb->item(0)->isSelected());
        // A goes back to the list; B moves from South to North (Hom).
        f->grd->MoveCurrent(0, 2, false);
        QTest::keyClick(f->grd, Qt::Key_Space);
        f->grd->MoveCurrent(0, 1, false);
        QTest::keyClick(f->grd, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QStringLiteral("B"), QString()}));
        EXPECT_EQ(f->grd->Row(), 2);
        Shell.MessageAnswers = {VekMessage::mrYes};
        f->btokClick();
        return f->result();
    });
    // B took North (Hom) from A and left South; A keeps no pair; other kinds, fields and values stay.
    EXPECT_EQ(Pairs(), (QStringList{QStringLiteral("4|CROP|A|Wheat"), QStringLiteral("4|PDK|B|North (Hom)"),
                                    QStringLiteral("4|PDK|Gone|Back (Hil)"), QStringLiteral("4|PDK|Old|Nowhere"),
                                    QStringLiteral("5|PDK|A|South")}));
}

TEST_F(ImportMatch, OKAsksWhenValuesAreLeftAndStaysOpenUnlessYes)
{
    AddPaddocks();
    Show({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}, [&](TfmImportListMatch *f) {
        Select(f, QStringLiteral("one"));
        f->MoveItem(f->lb, 0);
        for (int answer : {VekMessage::mrNo, VekMessage::mrCancel}) {
            Shell.Messages.clear();
            Shell.MessageAnswers = {answer};
            f->btokClick();
            EXPECT_EQ(f->result(), 0);
            EXPECT_EQ(Shell.Messages.size(), 1);
            if (Shell.Messages.isEmpty())
                return 2;
            const VekMessage::TMessageRequest &m = Shell.Messages[0];
            EXPECT_EQ(m.Caption, QStringLiteral("Import Data to Master List Data"));
            EXPECT_EQ(m.Heading, QStringLiteral("Confirmation"));
            EXPECT_EQ(m.Text, QStringLiteral("Not all Import file items have been matched to a Master List item.\n\n"
                                             "The records containing these items will not be imported.\n\nDo you "
                                             "wish to proceed?"));
            EXPECT_EQ(m.MsgKind, 4);
            EXPECT_EQ(m.Buttons, VekMessage::TMsgButtons::YesNoCancel);
            EXPECT_TRUE(Pairs().isEmpty());
        }
        // Everything matched: no question.
        for (const char *value : {"two", "three"}) {
            Select(f, QLatin1String(value));
            f->MoveItem(f->lb, 0);
        }
        Shell.Messages.clear();
        f->btokClick();
        EXPECT_TRUE(Shell.Messages.isEmpty());
        return f->result();
    });
    EXPECT_EQ(Pairs().size(), 3);
}

TEST_F(ImportMatch, AFailedStoreIsReportedAndTheDialogStillAnswersOK)
{
    AddPaddocks();
    const int result = Show({QStringLiteral("one")}, [&](TfmImportListMatch *f) {
        Select(f, QStringLiteral("one"));
        f->MoveItem(f->lb, 0);
        Exec(QStringLiteral("DROP TABLE ImportInfo"));
        f->btokClick();
        return f->result();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("MaintainFieldMappings()"));
}

TEST_F(ImportMatch, KeysButtonsAndDoubleClicksMoveMatches)
{
    AddPaddocks();
    Show({QStringLiteral("a"), QStringLiteral("b")}, [&](TfmImportListMatch *f) {
        f->resize(700, 500);
        f->show();
        QApplication::processEvents();
        Select(f, QStringLiteral("a"));
        QTest::keyClick(f->lb, Qt::Key_Space);
        EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("a"), QString(), QString()}));
        // Row 1 cannot go up; the last row cannot go down; a row without a match does not move.
        f->grd->MoveCurrent(1, 1, false);
        QTest::keyClick(f->grd, Qt::Key_Up, Qt::ShiftModifier);
        f->btnUpClick();
        EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("a"), QString(), QString()}));
        EXPECT_EQ(f->grd->Row(), 1);
        f->grd->MoveCurrent(1, 2, false);
        QTest::keyClick(f->grd, Qt::Key_Space);
        QTest::keyClick(f->grd, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("a"), QString(), QString()}));
        EXPECT_EQ(f->grd->Row(), 2);
        // Down by button twice: the second is at the last row and changes nothing.
        f->grd->MoveCurrent(1, 1, false);
        f->btnDownClick();
        f->btnDownClick();
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QString(), QStringLiteral("a")}));
        f->btnDownClick();
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QString(), QStringLiteral("a")}));
        f->btnUpClick();
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QStringLiteral("a"), QString()}));
        // Plain Down keeps its meaning: the current row moves, the match stays.
        QTest::keyClick(f->grd, Qt::Key_Down);
        EXPECT_EQ(f->grd->Row(), 3);
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QStringLiteral("a"), QString()}));
        // A double click on a matched cell sends it back to the end of the list; one on the list sends the
        // selected value to the grid's chosen row, that one now free.
        const QRect cell = f->grd->CellRect(1, 2);
        EXPECT_FALSE(cell.isEmpty());
        DoubleClick(f->grd->viewport(), cell.center());
        EXPECT_EQ(ListItems(f), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        const QRect item = f->lb->visualItemRect(f->lb->item(1));
        DoubleClick(f->lb->viewport(), item.center());
        EXPECT_EQ(ListItems(f), QStringList{QStringLiteral("b")});
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QStringLiteral("a"), QString()}));
        // A row chosen that holds a match already: the value goes to the first free row.
        const QRect b = f->lb->visualItemRect(f->lb->item(0));
        DoubleClick(f->lb->viewport(), b.center());
        EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QString()}));
        f->hide();
        return 2;
    });
}

TEST_F(ImportMatch, DragsFollowTheAcceptanceRules)
{
    AddPaddocks();
    Show({QStringLiteral("a"), QStringLiteral("b")}, [&](TfmImportListMatch *f) {
        QObject *lb = f->lb;
        QObject *grd = f->grd;
        // From the list: remembered on mouse down; accepted over a master row without a match.
        f->lb->setCurrentRow(1);
        f->lbMouseDown();
        EXPECT_EQ(f->DragListIndex(), 1);
        struct Over {
            int col, row;
            bool accepted;
        } const overs[] = {{0, 1, true}, {1, 2, true}, {0, 0, false}, {2, 1, false}, {-1, 1, false}, {0, 4, false}};
        for (const Over &o : overs)
            EXPECT_EQ(f->grdDragOver(lb, o.col, o.row), o.accepted) << o.col << "," << o.row;
        EXPECT_FALSE(f->grdDragOver(nullptr, 0, 1));
        f->grdDragDrop(lb, 0, 2);
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QStringLiteral("b"), QString()}));
        EXPECT_EQ(ListItems(f), QStringList{QStringLiteral("a")});
        // Not onto a matched row: the drop is refused and nothing is overwritten.
        f->lb->setCurrentRow(0);
        f->lbMouseDown();
        EXPECT_FALSE(f->grdDragOver(lb, 1, 2));
        f->grdDragDrop(lb, 1, 2);
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QStringLiteral("b"), QString()}));
        f->grdDragDrop(lb, 1, 3);
        EXPECT_EQ(Column(f, 1), (QStringList{QString(), QStringLiteral("b"), QStringLiteral("a")}));

        // From the grid: a cell below the header in column 0 or 1 is remembered; header or other columns give -1.
        f->grdMouseDown(1, 0);
        EXPECT_EQ(f->DragRow(), -1);
        EXPECT_FALSE(f->lbDragOver(grd));
        f->grdMouseDown(0, 2);
        EXPECT_EQ(f->DragCol(), 0);
        EXPECT_EQ(f->DragRow(), 2);
        EXPECT_TRUE(f->grdDragOver(grd, 1, 3));
        // Dropping on another row swaps the matches.
        f->grdDragDrop(grd, 1, 1);
        EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("b"), QString(), QStringLiteral("a")}));
        // Over the list from the grid: only when the remembered row holds a match.
        EXPECT_FALSE(f->lbDragOver(grd)) << "row 2 is empty now";
        f->grdMouseDown(1, 3);
        EXPECT_TRUE(f->lbDragOver(grd));
        EXPECT_FALSE(f->lbDragOver(lb));
        f->lbDragDrop(grd);
        EXPECT_EQ(ListItems(f), QStringList{QStringLiteral("a")});
        EXPECT_EQ(Column(f, 1), (QStringList{QStringLiteral("b"), QString(), QString()}));
        return 2;
    });
}
