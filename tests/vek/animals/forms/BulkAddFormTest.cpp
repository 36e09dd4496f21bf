// The bulk-add dialog offscreen on the animal fixture: the two tag lists and the count, the trait rows of bulk
// entry with their editors by type, "&Insert Trait" and "&Remove Trait" kept for the next opening, "&Apply" storing
// one animal per chosen tag and offering those tags no more, a fault at the third animal's tag assignment (the
// error trap, the first two stored, the third absent with its tag free), and the screen reached by the main menu.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovcont/RightEdit.h"
#include "vek/StartupServices.h"
#include "vek/db/Context.h"
#include "vek/animals/forms/BulkAddForm.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QUrl>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Help requests as the desktop would receive them.
class THelpCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public Q_SLOTS:
    void Open(const QUrl &Url) { Urls << Url; }
};

QStringList Items(const QListWidget *List)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        out << List->item(i)->text();
    return out;
}

class BulkAddForm : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        // Only the tags of this test are free.
        Exec(QStringLiteral("UPDATE SA_VIDList SET Assigned = -1"));
        for (const char *tag : {"BT1", "BT2", "BT3"})
            Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, ElectronicID) VALUES (1, '%1', 0, "
                                "'E%1')")
                     .arg(QLatin1String(tag)));
        Exec(QStringLiteral("UPDATE SA_TraitList SET IsCurrent = 0"));
        for (const char *row : {
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsInBulkAdd, DecimalPlaces) VALUES (1, 3001, 'Birth Weight', 'N', 'S', -1, -1, 1)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsInBulkAdd) VALUES (1, 3002, 'Note', 'T', 'S', -1, -1)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsInBulkAdd, ListItem) VALUES (1, 3003, 'Birth Type', 'L', 'S', -1, 0, '0,2,6,9')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsInBulkAdd) VALUES (1, 3005, 'Polled', 'B', 'S', -1, 0)",
             })
            Exec(QString::fromLatin1(row));
    }
    static QStringList Added()
    {
        return QueryRows(QStringLiteral("SELECT A.VisualID, A.ElectronicID, A.Sex, T.TraitID, T.Rate, T.TextValue FROM "
                                        "SA_AllAnimals AS A LEFT JOIN SA_TraitRecs AS T ON T.AnimalID = A.AnimalID "
                                        "WHERE A.VisualID LIKE 'BT%' ORDER BY A.VisualID, T.TraitID"));
    }
};

TEST_F(BulkAddForm, ChosenTagsBecomeAnimalsWithTheTraitRowsShown)
{
    TfmBulkAdd f(false);
    EXPECT_EQ(Items(f.lbxLeft), (QStringList{"BT1, EBT1", "BT2, EBT2", "BT3, EBT3"}));
    EXPECT_EQ(f.lblCount->text(), QStringLiteral("Number Selected : <b>0</b>"));
    // The two traits of bulk entry, each with its editor; the date for all of them shown.
    ASSERT_EQ(f.TraitRows().size(), 2);
    EXPECT_NE(qobject_cast<TRightEdit *>(f.TraitRows()[0].Editor), nullptr);
    EXPECT_EQ(f.TraitRows()[1].Label->text(), QStringLiteral("Note"));
    EXPECT_FALSE(f.cbxTraitDate->isHidden());
    EXPECT_EQ(f.cbxSex->currentText(), QStringLiteral("Unknown"));
    // A third row inserted (and kept for next time), its list of four items; a fourth inserted and removed.
    f.InsertTrait(3003);
    f.InsertTrait(3005);
    f.RemoveTrait(3005);
    ASSERT_EQ(f.TraitRows().size(), 3);
    auto *list = qobject_cast<QComboBox *>(f.TraitRows()[2].Editor);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 4);
    list->setCurrentText(QStringLiteral("9"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID, IsInBulkAdd FROM SA_TraitList WHERE TraitID > 3000 ORDER BY "
                                       "TraitID")),
              (QStringList{"3001|True", "3002|True", "3003|True", "3005|False"}));
    EXPECT_EQ(f.pmInsertTrait->actions().size(), 1);
    EXPECT_EQ(f.pmRemoveTrait->actions().size(), 3);

    // Two tags chosen, female: two animals with the numeric 0 and the list item, the text left empty writes none.
    f.lbxLeft->item(0)->setSelected(true);
    f.lbxLeft->item(2)->setSelected(true);
    f.MoveTags(true, false);
    EXPECT_EQ(f.lblCount->text(), QStringLiteral("Number Selected : <b>2</b>"));
    f.cbxSex->setCurrentText(QStringLiteral("Female"));
    SaveShot(&f, QStringLiteral("bulk-add.png"));
    EXPECT_EQ(f.Apply(), 2);
    EXPECT_EQ(Added(), (QStringList{"BT1|EBT1|F|3001|0|-", "BT1|EBT1|F|3003|-|9", "BT3|EBT3|F|3001|0|-",
                                    "BT3|EBT3|F|3003|-|9"}));
    EXPECT_EQ(Items(f.lbxLeft), QStringList{"BT2, EBT2"});
    EXPECT_TRUE(Items(f.lbxRight).isEmpty());
    EXPECT_EQ(f.lblCount->text(), QStringLiteral("Number Selected : <b>0</b>"));
    // Applying with nothing chosen adds nothing.
    EXPECT_EQ(f.Apply(), 0);
    // The next opening shows the same three rows.
    TfmBulkAdd again(false);
    EXPECT_EQ(again.TraitRows().size(), 3);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// A trait value typed outside its trait's range is refused with its note and no animal is made; one inside it is
// stored.
TEST_F(BulkAddForm, ATraitValueOutsideItsRangeIsRefusedAtEntry)
{
    Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                        "IsInBulkAdd, DecimalPlaces, ApplyRange, RangeFrom, RangeTo) VALUES (1, 3006, 'Fibre Diameter', "
                        "'N', 'S', -1, -1, 1, -1, 10, 40)"));
    TfmBulkAdd f(false);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    TRightEdit *fibre = nullptr;
    for (const auto &row : f.TraitRows())
        if (row.Trait.ID == 3006)
            fibre = qobject_cast<TRightEdit *>(row.Editor);
    ASSERT_TRUE(fibre);
    QTest::mouseClick(f.lbxLeft->viewport(), Qt::LeftButton, {}, f.lbxLeft->visualItemRect(f.lbxLeft->item(0)).center());
    QTest::mouseClick(f.btnInclude, Qt::LeftButton);
    ASSERT_EQ(Items(f.lbxRight), QStringList{"BT1, EBT1"});
    const auto type = [&](const QString &Text) {
        QTest::mouseClick(fibre, Qt::LeftButton);
        fibre->selectAll();
        QTest::keyClicks(fibre, Text);
    };
    type(QStringLiteral("50"));
    QTest::mouseClick(f.btnApply, Qt::LeftButton);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Fibre Diameter : 50 is outside its range of 10 to 40."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SA_AllAnimals WHERE VisualID LIKE 'BT%'")), QStringLiteral("0"));
    EXPECT_EQ(Items(f.lbxRight), QStringList{"BT1, EBT1"}) << "the tag still chosen";
    type(QStringLiteral("21.5"));
    QTest::mouseClick(f.btnApply, Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT T.Rate FROM SA_AllAnimals AS A INNER JOIN SA_TraitRecs AS T ON T.AnimalID = "
                                    "A.AnimalID WHERE A.VisualID = 'BT1' AND T.TraitID = 3006")),
              QStringLiteral("21.5"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(BulkAddForm, AFaultAtTheThirdAnimalsTagLeavesTheFirstTwoAndItsTagFree)
{
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON SA_VIDList WHEN NEW.VisualID = "
                                        "'BT3' BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    TfmBulkAdd f(false);
    f.MoveTags(true, true);
    f.cbxSex->setCurrentText(QStringLiteral("Male"));
    EXPECT_EQ(f.Apply(), 2);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("btnApplyClick()"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID FROM SA_AllAnimals WHERE VisualID LIKE 'BT%' ORDER BY VisualID")),
              (QStringList{"BT1", "BT2"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID, Assigned FROM SA_VIDList WHERE VisualID LIKE 'BT%' ORDER BY "
                                       "VisualID")),
              (QStringList{"BT1|True", "BT2|True", "BT3|False"}));
    // The dialog keeps its loaded list: the failed tag was chosen, so it is offered no more here.
    EXPECT_TRUE(Items(f.lbxLeft).isEmpty());
}

TEST_F(BulkAddForm, TheMainMenuAndTheRegisterOpenIt)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    THelpCatcher help;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &help, "Open");
    const auto unhook = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    const QString helpFile = AppContext::Current.Settings.HelpFile;
    AppContext::Current.Settings.HelpFile = QStringLiteral("/vek/vek.chm");
    const auto restore = qScopeGuard([helpFile] { AppContext::Current.Settings.HelpFile = helpFile; });
    QStringList opened;
    KeyForms::SetModalRunner([&](QDialog *D) {
        opened << D->objectName();
        auto *f = static_cast<TfmBulkAdd *>(D);
        EXPECT_TRUE(f->edtSireVID->isEnabled());
        f->btnHelp->click();
        f->MoveTags(true, true);
        f->Apply();
        return 1;
    });
    main.RunMenuCommand(QStringLiteral("SANewAnimals"));
    EXPECT_EQ(opened, QStringList{"fmBulkAdd"});
    // "&Help" opens the dialog's topic of the help file.
    ASSERT_EQ(help.Urls.size(), 1);
    EXPECT_EQ(help.Urls[0].toLocalFile(), QStringLiteral("/vek/vek.chm"));
    EXPECT_EQ(help.Urls[0].fragment(), QStringLiteral("40003"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_AllAnimals WHERE VisualID LIKE 'BT%'")), QStringList{"3"});
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    auto *item = w->pmTools->findChild<QAction *>(QStringLiteral("miBulkAdd"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace

#include "BulkAddFormTest.moc"
