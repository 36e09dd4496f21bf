// The mob screens driven offscreen on the livestock fixture client: the mobs configuration window opened from the
// main window, mobs added through the add dialog with a category and sub-category made on the spot, the rebuild on
// close, changing and deleting mobs, the category dialogs, the categories maintenance tree with its drag and drop,
// the mob picker's two pages and entry routines, and the notes and mob filter dialog.

#include "platform/rtl/ProgramClock.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "lib/ovcont/RightEdit.h"
#include "lib/ovmap/MapPickSymbol2.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/LSMobFilter.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/livestock/forms/LSAddMobForm.h"
#include "vek/livestock/forms/LSCategoriesForm.h"
#include "vek/livestock/forms/LSCategoryForms.h"
#include "vek/livestock/forms/LSForms.h"
#include "vek/livestock/forms/LSMatingSeasons.h"
#include "vek/livestock/forms/LSMobNotesForm.h"
#include "vek/livestock/forms/LSMobsForm.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <deque>

using namespace LivestockFixture;

namespace {

// What a modal run of a dialog does in place of the user; it returns the dialog's result.
using TStep = std::function<int(QDialog *)>;

// Picks the combo item by its text.
void Choose(QComboBox *Combo, const QString &Text)
{
    // The match is exact, case included. A failed ASSERT leaves this helper but not its caller, so
    // the step goes on with the combo's old selection and its later expectations may fail too;
    // look for the first failure.
    const int i = Combo->findText(Text);
    ASSERT_GE(i, 0) << Text.toStdString();
    Combo->setCurrentIndex(i);
}

// A date as the dataset layer shows it.
QString D(int Day, int Month)
{
    // The month is padded to two digits and the day is not: D(1, 5) gives "1/05/2024". The year is
    // fixed at 2024, so the dates used in these tests must stay in that year.
    return QStringLiteral("%1/%2/2024").arg(Day).arg(Month, 2, 10, QLatin1Char('0'));
}

// Turns a text into its UTF-16 code units, so that a character which is not drawn, such as the
// soft hyphen in a mob code, is compared and counted as a number instead of vanishing from the
// printed text.
QList<char16_t> Points(const QString &S)
{
    QList<char16_t> p;
    for (QChar c : S)
        p << c.unicode();
    return p;
}

// Flattens the two levels of a tree into one list, in display order, with two blanks before a
// child's text. One comparison then covers the order, the texts and which parent a child hangs
// under. Deeper levels are not read.
QStringList TreeTexts(QTreeWidget *Tree)
{
    QStringList texts;
    for (int c = 0; c < Tree->topLevelItemCount(); ++c) {
        texts << Tree->topLevelItem(c)->text(0);
        for (int s = 0; s < Tree->topLevelItem(c)->childCount(); ++s)
            texts << QStringLiteral("  ") + Tree->topLevelItem(c)->child(s)->text(0);
    }
    return texts;
}

// Searches both levels by the start of the text and gives the first hit, or nullptr, which the
// tests also use to prove an entry is gone. The prefix match matters because entries carry
// changing endings: "Merino" finds "Merino (A)" before a move and "Merino (D)" after it.
QTreeWidgetItem *FindItem(QTreeWidget *Tree, const QString &Start)
{
    for (QTreeWidgetItem *i : Tree->findItems(Start, Qt::MatchStartsWith | Qt::MatchRecursive))
        return i;
    return nullptr;
}

// The tables that Snapshot compares. The tests that expect a failed or declined action to change
// nothing see just these, so a table newly written by such an action has to be added here to be
// covered.
const QStringList kMobTables = {QStringLiteral("LS_MobsList"), QStringLiteral("LS_StkdPdks"),
                                QStringLiteral("LS_MobStats"), QStringLiteral("LS_Moves"),
                                QStringLiteral("LS_SubCats"),  QStringLiteral("LS_Categories")};

// Runs the screens without a user. A test queues one step for each dialog it expects, then calls
// the production entry routine; the modal runner hands each dialog that opens to the next step,
// and the scripted shell answers the message boxes in between. A test fails both when a dialog
// opens without a step and when a step is left over.
class TMobScreensTest : public TLivestockTest {
protected:
    // The base fixture goes first, since the inserts below need its database. The settings store
    // follows, then the data module; TearDown undoes them in the reverse order.
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        ConfigFiler::SetConfigDatabase(5, QStringLiteral("VekLocal"));
        // One test takes this right away and does not give it back, so it has to be granted again
        // before each test.
        UserCaps::Permissions()->Livestock->SetWrite(true);
        LSDataModule::Register();
        LSDataModule::GetLSData();
        // Each literal is a ready pair of values spliced into the insert. The numbers come back in
        // the expectations: a category of type "Goats" is stored with LivestockType 2, one of type
        // "Pigs" with 3.
        for (const char *type : {"1, 'Sheep'", "2, 'Goats'", "3, 'Pigs'"})
            Exec(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (%1)").arg(QLatin1String(type)));
        // Stands in for the modal loop. It is entered again while a step is still running, because
        // a step may click a button that opens a further dialog; the inner dialog then takes the
        // next step in the queue and finishes before the outer step goes on.
        KeyForms::SetModalRunner([this](QDialog *Form) -> int {
            if (Steps.empty()) {
                // With no step left the test is marked as failed, and 2 is returned so that the
                // calling code carries on instead of waiting for a user.
                ADD_FAILURE() << "unexpected dialog " << Form->objectName().toStdString();
                return 2;
            }
            // The step is moved out and removed before it runs. If it stayed at the front until
            // afterwards, a dialog opened from inside it would be given the same step again.
            TStep step = std::move(Steps.front());
            Steps.pop_front();
            // The dialog is really shown while its step runs, because the steps read visibility,
            // focus and window activation, which a dialog that was never shown does not have.
            Form->show();
            const int result = step(Form);
            Form->hide();
            return result;
        });
    }
    void TearDown() override
    {
        // The runner holds a pointer to this fixture, so it must be cleared before the fixture
        // object goes.
        KeyForms::SetModalRunner({});
        MapPickSymbol2::SetModalRunner({});
        // A step left over means an expected dialog did not open. Without this check its
        // expectations would simply not run and the test would pass.
        EXPECT_TRUE(Steps.empty()) << Steps.size() << " dialogs never shown";
        // The data module goes before the settings store and the base fixture, the reverse of the
        // order in which SetUp made them.
        delete LSData;
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    // A step on a dialog of type T.
    template <class T> static TStep On(std::function<int(T *)> Script)
    {
        // The script is copied into the step because it runs later than this call. What a script
        // itself captures by reference must live until the entry routine returns, so the tests
        // declare those locals in the test body ahead of the steps.
        return [Script](QDialog *Form) {
            // The cast checks that dialogs open in the expected order. A dialog of another type is
            // reported by its object name and answered with 2; its step is used up all the same,
            // so one wrong dialog can make the steps after it fail as well.
            T *f = dynamic_cast<T *>(Form);
            if (!f) {
                ADD_FAILURE() << "another dialog: " << Form->objectName().toStdString();
                return 2;
            }
            return Script(f);
        };
    }
    // Clicks the dialog's OK button and gives what it decided (0 when it stayed open).
    static int ClickOK(T_KeyDlgForm *Form)
    {
        // Clearing the result first separates this click from an earlier one. When a check refuses
        // the input the dialog does not set a result and 0 remains; 1 means accepted, and the
        // view-only add dialog answers 2.
        Form->setResult(0);
        Form->btOK()->click();
        return Form->result();
    }
    // Copies every row of the tables in kMobTables as text, keyed by table name. Comparing two
    // copies shows that an action which was declined or failed left neither partial deletes nor
    // stray inserts.
    QMap<QString, QStringList> Snapshot()
    {
        QMap<QString, QStringList> s;
        for (const QString &t : kMobTables)
            s[t] = QueryRows(QStringLiteral("SELECT * FROM [%1]").arg(t));
        return s;
    }
    // The add dialog filled in for a mob of the category and sub-category.
    static void FillMob(TAddFrm *F, const QString &Sex, const QString &Year, const QString &Tag, int Start,
                        const QDate &Created, const QString &Name)
    {
        // The category and sub-category are not set here, so the caller must have picked them
        // before. The order follows the dialog's own fields, and the mob code can be read from the
        // dialog as soon as this returns.
        Choose(F->cbSex, Sex);
        Choose(F->cbYearBorn, Year);
        F->eTag->setText(Tag);
        F->eCommonName->setText(Name);
        F->seStartNumber->setValue(Start);
        F->dtDate->setDate(Created);
    }
    // Served from the front, in the order in which the dialogs open. A dialog opened from inside
    // another one therefore has its step right after the outer one's, not after the outer one has
    // closed.
    std::deque<TStep> Steps;
    // Answers message boxes from MessageAnswers, where 6 is yes and 7 is no, and keeps the shown
    // messages and the trapped error texts for the tests to read.
    TScriptedShell Shell;
};

// ---- The main road: two mobs made through the window from the main window

TEST_F(TMobScreensTest, TheMainWindowOpensTheWindowAndTwoMobsAreAddedWithANewCategoryAndSubCategory)
{
    SettingsStoreFixture::AddMainDataset();
    ScafoldCommands::RegisterMainMenuCommands();
    LSForms::Register(ScafoldCommands::RegisterScreen);
    const bool livestock = ClientFeatures::ClientFlags().Livestock;
    // A failed ASSERT returns from the test body at once, so the registered screens, the feature
    // flag and the main form are put back by a guard. They are global and would otherwise reach
    // into the tests that run afterwards.
    const auto restore = qScopeGuard([livestock] {
        ScafoldCommands::ResetScreens();
        ClientFeatures::ClientFlags().Livestock = livestock;
        Global::SetMainForm(nullptr);
    });
    TScafoldForm main(nullptr, true);
    Global::SetMainForm(&main);
    ClientFeatures::ClientFlags().Livestock = true;

    const QString soft(QChar(0xAD));
    int goats = 0;
    // The queue mirrors the opening order of five dialogs: the window, the first add dialog, the
    // category and sub-category dialogs opened from inside it, and the second add dialog. Moving
    // one of these blocks breaks the test even though the blocks look independent.
    Steps.push_back(On<TMobsFrm>([&](TMobsFrm *W) {
        EXPECT_EQ(W->windowTitle(), QStringLiteral("Livestock Mobs and Categories Configuration..."));
        EXPECT_EQ(TreeTexts(W->outMobs).first(), QStringLiteral("Cattle"));
        // Each click returns only after its add dialog has closed, so the second mob is begun when
        // the first one has been dealt with.
        W->btnAdd->click();
        W->btnAdd->click();
        return 2;
    }));
    // First mob: the category and sub-category are made through their dialogs from the add dialog.
    Steps.push_back(On<TAddFrm>([&](TAddFrm *F) {
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Add..."));
        EXPECT_EQ(F->stMobCode->text(), QStringLiteral(" -  -   -  "));
        // This click runs the category step below to its end before it returns, which is why the
        // new category can be expected in the combo on the very next line. The sub-category button
        // works the same way.
        F->btnNewCat->click();
        EXPECT_EQ(F->cbCategory->currentText(), QStringLiteral("Goats"));
        goats = F->CatID;
        F->btnNewSubCat->click();
        EXPECT_EQ(F->cbSubCats->currentText(), QStringLiteral("Does"));
        // The code is put together from these inputs: "Female" gives F, 2023 gives 23, the tag
        // "ab" becomes "AB " with a blank up to three places, category 3 becomes 03, and the
        // sub-category adds D. The quotes in the nickname check that it reaches the table
        // unharmed.
        FillMob(F, QStringLiteral("Female"), QStringLiteral("2023"), QStringLiteral("ab"), 30, QDate(2024, 6, 1),
                QStringLiteral("o'brien \"top\" does"));
        // Shown as every other screen shows the code: the soft hyphen after the sex is not drawn.
        EXPECT_EQ(F->stMobCode->text(), QStringLiteral("F23-AB -03D"));
        EXPECT_EQ(Points(F->MobCode), Points(QStringLiteral("F") + soft + QStringLiteral("23-AB -03D")));
        SaveShot(F, QStringLiteral("lsmobs_add_dialog.png"));
        return ClickOK(F);
    }));
    Steps.push_back(On<TNewCatFrm>([](TNewCatFrm *C) {
        // 1 and 2 are in use: 3 is offered first.
        EXPECT_EQ(C->CatNo->currentText(), QStringLiteral("3"));
        C->eCategory->setText(QStringLiteral("Goats"));
        // Picking the livestock type fills in the words for the sexes. The step does not type
        // them, and the joined query further down finds Billies, Nannies and Wethers stored.
        Choose(C->LSType, QStringLiteral("Goats"));
        EXPECT_EQ(C->eMale->text(), QStringLiteral("Billies"));
        EXPECT_EQ(C->eNeuter->text(), QStringLiteral("Wethers"));
        return ClickOK(C);
    }));
    Steps.push_back(On<TAddNewSubCatFrm>([](TAddNewSubCatFrm *S) {
        EXPECT_EQ(S->stCategory->text(), QStringLiteral("Goats"));
        S->eName->setText(QStringLiteral("Does"));
        S->eCode->setText(QStringLiteral("D"));
        return ClickOK(S);
    }));
    // Second mob a month earlier, in the category made above.
    Steps.push_back(On<TAddFrm>([&](TAddFrm *F) {
        Choose(F->cbCategory, QStringLiteral("Goats"));
        Choose(F->cbSubCats, QStringLiteral("Does"));
        // "Mixed" becomes MX, and the character after the sex is then a plain hyphen, unlike the
        // soft hyphen that the mob with a birth year got. The start number 0 is entered on
        // purpose, to see it raised to 1 in the tables.
        FillMob(F, QStringLiteral("Male"), QStringLiteral("Mixed"), QStringLiteral("B"), 0, QDate(2024, 5, 1),
                QStringLiteral("Bucks"));
        EXPECT_EQ(F->MobCode, QStringLiteral("M-MX-B  -03D"));
        return ClickOK(F);
    }));
    main.RunMenuCommand(QStringLiteral("mniLS_CatMobs"));
    // The menu command returns after the window has closed, so all five steps must be used up by
    // now. If not, the mobs were not made and the queries below would only add confusing failures.
    ASSERT_TRUE(Steps.empty());
    ASSERT_EQ(goats, 3);

    EXPECT_EQ(QueryRows(QStringLiteral("SELECT C.Category, C.Males, C.Females, C.Neuter, C.LivestockType, "
                                       "C.CategoryCode, S.SubCatID, S.SubCategory FROM LS_Categories AS C INNER JOIN "
                                       "LS_SubCats AS S ON C.CatID = S.CatID WHERE C.CatID = 3")),
              QStringList{QStringLiteral("Goats|Billies|Nannies|Wethers|2|A|D|Does")});
    // Sorting by LstUpdate, which holds the creation date, puts the bucks of 1 May before the does
    // of 1 June although the does were entered first. The size check after it protects the two
    // index accesses.
    const QStringList mobs = QueryRows(
        QStringLiteral("SELECT MobID, MobCode, Sex, YearBorn, Tag, Nickname, NumStart, LstUpdate FROM LS_MobsList "
                       "WHERE CatID = 3 ORDER BY LstUpdate"));
    ASSERT_EQ(mobs.size(), 2);
    // The mob numbers are not known beforehand, so they are cut from the first column of the
    // joined rows and used in all later queries. The expectations then compare the rest of the row
    // from the second column on.
    const int bucks = mobs[0].section(u'|', 0, 0).toInt(), does = mobs[1].section(u'|', 0, 0).toInt();
    // The start number 0 is stored as 1; the tag as typed.
    EXPECT_EQ(mobs[0].section(u'|', 1), QStringLiteral("M-MX-B  -03D|M|MX|B|Bucks|1|") + D(1, 5));
    EXPECT_EQ(mobs[1].section(u'|', 1),
              QStringLiteral("F") + soft + QStringLiteral("23-AB -03D|F|2023|AB|o'brien \"top\" does|30|") + D(1, 6));
    // Each in the yards with its start number, and its start-number row; the replay on close left them as written.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, TheDate, [Current], BCDExcept FROM LS_StkdPdks "
                                       "WHERE MobID IN (%1, %2) ORDER BY TheDate")
                            .arg(bucks)
                            .arg(does)),
              (QStringList{QStringLiteral("%1|-1|1|%2|True|#").arg(bucks).arg(D(1, 5)),
                           QStringLiteral("%1|-1|30|%2|True|#").arg(does).arg(D(1, 6))}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, ActivityID, Corrections, [Add], CurrentMobTally, TheDate "
                                       "FROM LS_MobStats WHERE MobID IN (%1, %2) ORDER BY TheDate")
                            .arg(bucks)
                            .arg(does)),
              (QStringList{QStringLiteral("%1|-1|1154|1|1|1|%2").arg(bucks).arg(D(1, 5)),
                           QStringLiteral("%1|-1|1154|30|30|30|%2").arg(does).arg(D(1, 6))}));
    // The diary was rebuilt: both creation days are in it.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE TheDate IN (%1, %2)").arg(Day(1, 5)).arg(Day(1, 6))),
        QStringLiteral("2"));

    // The new mobs are offered where the move-stock page looks (the yards, at a later day), and a movement of one
    // of them is saved; a rebuild from the first date then changes nothing.
    LSStockingQueries::TMobPdkList offered = LSStockingQueries::FillMobPdkListAtDate(
        LSStockingQueries::mtOutline, LSStockingQueries::AllFarmsMarker, QStringLiteral("Goats"), false, Day(10, 6), 0,
        -1, 0, false, false, false, false, 0, 0);
    // An entry of the offered list may come without a mob, so those are passed over. The numbers
    // are collected as texts so that a failure can print the whole list.
    QStringList offeredMobs;
    for (const auto &it : offered.Items)
        if (it.Mob)
            offeredMobs << QString::number(it.Mob->MobID);
    EXPECT_TRUE(offeredMobs.contains(QString::number(bucks)) && offeredMobs.contains(QString::number(does)))
        << offeredMobs.join(u',').toStdString();
    // All 30 does leave the yards for one paddock on 15 June, after both creation dates. The
    // current row in that paddock must then hold the full 30.
    Move(does, Yards, {{PdkTop, 30, 0}}, Day(15, 6), QStringLiteral("Does"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND PdkID = %2 AND [Current] <> 0")
                         .arg(does)
                         .arg(PdkTop)),
              QStringLiteral("30"));
    // The fixed sort order makes the comparison before and after the rebuild depend on the
    // contents of the rows and not on the order in which they were written.
    const QString stocking = QStringLiteral("SELECT JobNo, Sequence, TheDate, OutDate, MobID, PdkID, Tally, [Current], "
                                            "[Group] FROM LS_StkdPdks ORDER BY MobID, TheDate, PdkID, JobNo");
    const QStringList stocked = QueryRows(stocking);
    // The rebuild starts on 1 May, the earlier of the two creation days, so it replays both
    // creations as well as the movement. Equal rows afterwards prove that what the screens and the
    // move wrote agrees with what a replay produces.
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1, 5), false, false, false));
    EXPECT_EQ(QueryRows(stocking), stocked);
}

// ---- Changing and deleting

TEST_F(TMobScreensTest, ChangingAMobThatNeverMovedMovesItsCreationRowsAndTheWindowRebuildsFromTheEarlierDate)
{
    // Gives the fixture mobs the birth year and tag that match their codes. Position 6, three
    // characters long, of "F-22-002-01A" is the tag 002, and the year 2022 agrees with the 22 in
    // the code.
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2022', Tag = Mid(MobCode, 6, 3)"));
    // Moving the rams gives them a history after their creation, while the ewes have none. That
    // difference decides below whether a changed date may shift the creation rows.
    Move(MobRams, Yards, {{PdkTop, 20, 0}}, Day(5), QStringLiteral("Rams"));
    const QString rams = QStringLiteral("SELECT JobNo, TheDate, PdkID, Tally, [Current] FROM LS_StkdPdks WHERE MobID = "
                                        "%1 ORDER BY TheDate, PdkID")
                             .arg(MobRams);
    // Taken after the movement and before the window opens, so that any shift of the rams' rows by
    // the change dialog or by the rebuild on close shows up at the end.
    const QStringList ramsRows = QueryRows(rams);
    Steps.push_back(On<TMobsFrm>([&](TMobsFrm *W) {
        // The ewes never moved: a new date and start number move the creation rows.
        EXPECT_TRUE(W->SelectMob(MobEwes));
        EXPECT_EQ(W->lbMobCode->text(), QStringLiteral("F-22-002-01A"));
        EXPECT_EQ(W->lbCategory->text(), QStringLiteral("Sheep [1]"));
        EXPECT_EQ(W->lbSubCat->text(), QStringLiteral("Merino [A]"));
        EXPECT_EQ(W->stSex->text(), QStringLiteral("Female"));
        EXPECT_TRUE(W->RenameAMob1->isEnabled());
        SaveShot(W, QStringLiteral("lsmobs_configuration.png"));
        // Runs the first change step to its end, saving included, so the new rebuild date and the
        // shifted rows can be read straight away while the window is still open.
        W->RenameAMob1->trigger();
        EXPECT_EQ(W->RebuildFrom, Day(20, 6));
        // The creation rows moved, the group the trimmed nickname and one blank (until the rebuild on close).
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate, [Group] FROM LS_StkdPdks WHERE MobID = %1").arg(MobEwes)),
                  QStringList{D(20, 6) + QStringLiteral("|Ewes ")});
        // The rams moved: their history stays.
        EXPECT_TRUE(W->SelectMob(MobRams));
        W->RenameAMob1->trigger();
        // The rams were given 10 June, which is earlier than 20 June. The rebuild date staying at
        // 20 June shows that the date of a mob with movements was not taken over.
        EXPECT_EQ(W->RebuildFrom, Day(20, 6));
        return 2;
    }));
    Steps.push_back(On<TAddFrm>([](TAddFrm *F) {
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Change..."));
        EXPECT_FALSE(F->seStartNumber->isEnabled());
        EXPECT_FALSE(F->AlterNumbers->isHidden());
        EXPECT_EQ(F->cbCategory->currentText(), QStringLiteral("Sheep"));
        EXPECT_EQ(F->cbSubCats->currentText(), QStringLiteral("Merino"));
        EXPECT_EQ(F->cbSex->currentText(), QStringLiteral("Female"));
        // The spin box is disabled for the user, but a value can still be set from code. The 44
        // must arrive as both the correction and the added number in the mob's creation row.
        F->seStartNumber->setValue(44);
        F->dtDate->setDate(QDate(2024, 6, 20));
        F->eCommonName->setText(QStringLiteral("Ewes"));
        return ClickOK(F);
    }));
    Steps.push_back(On<TAddFrm>([](TAddFrm *F) {
        // A date before the ewes' new one is chosen so that a wrongly accepted change would pull
        // the rebuild date back and be noticed. The nickname, in contrast, is expected to be
        // saved.
        F->dtDate->setDate(QDate(2024, 6, 10));
        F->eCommonName->setText(QStringLiteral("Big Rams"));
        return ClickOK(F);
    }));
    // Returns after the rebuild on close, so the rows read from here on are the final ones: the
    // ewes' creation stays on 20 June, and the group of the statistics row is "Ewes".
    LSMobsForm::ShowMobsConfiguration();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate FROM LS_StkdPdks WHERE MobID = %1").arg(MobEwes)),
              QStringList{D(20, 6)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TheDate, Corrections, [Add], [Group] FROM LS_MobStats WHERE MobID = %1")
                            .arg(MobEwes)),
              QStringList{D(20, 6) + QStringLiteral("|44|44|Ewes")});
    EXPECT_EQ(QueryRows(rams), ramsRows);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Nickname FROM LS_MobsList WHERE MobID = %1").arg(MobRams)),
              QStringLiteral("Big Rams"));
}

TEST_F(TMobScreensTest, DeletingAMobAsksTwiceAndAFailureLeavesEveryTableAndReloadsTheTree)
{
    const auto before = Snapshot();
    Steps.push_back(On<TMobsFrm>([&](TMobsFrm *W) {
        // No at the second question: nothing goes.
        EXPECT_TRUE(W->SelectMob(MobWethers));
        // The two answers are used in turn: yes to the first question, no to the second.
        Shell.MessageAnswers = {6, 7};
        W->Delete1->trigger();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(Shell.Messages.last().Text.startsWith(QStringLiteral("The number of records that will be removed")))
            << Shell.Messages.last().Text.toStdString();
        // A failure half-way: every table as it was, the trap holds the routine, the tree is reloaded.
        Raw(QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON LS_MobsList BEGIN SELECT RAISE(ABORT, 'injected'); "
                           "END"));
        // With the trigger in place the delete is aborted at the mob list row. The snapshot
        // comparison then proves that whatever was removed from the other tables before that point
        // has come back. The mob is selected afresh before each attempt, so an attempt does not
        // lean on the selection left by the one before.
        EXPECT_TRUE(W->SelectMob(MobWethers));
        Shell.MessageAnswers = {6, 6};
        W->Delete1->trigger();
        // The trigger has to go before the last attempt, which is meant to succeed on the same
        // mob.
        Raw(QStringLiteral("DROP TRIGGER fail"));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(QStringLiteral("Livestock Mobs List Delete")))
            << Shell.TrapTexts().join(u'\n').toStdString();
        // Here the entry must be found again after the failure; the same search expects nullptr
        // once the delete has gone through.
        EXPECT_NE(FindItem(W->outMobs, QStringLiteral("N-22-003-01B")), nullptr);
        // Yes twice: the mob and its rows go, the tree no longer lists it.
        EXPECT_TRUE(W->SelectMob(MobWethers));
        Shell.MessageAnswers = {6, 6};
        W->Delete1->trigger();
        EXPECT_EQ(FindItem(W->outMobs, QStringLiteral("N-22-003-01B")), nullptr);
        EXPECT_TRUE(W->Changed);
        return 2;
    }));
    LSMobsForm::ShowMobsConfiguration();
    // Asked after the window has closed, so the work done on close is shown not to bring the mob
    // or its stocking rows back.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobsList WHERE MobID = %1").arg(MobWethers)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_StkdPdks WHERE MobID = %1").arg(MobWethers)),
              QStringLiteral("0"));
}

TEST_F(TMobScreensTest, AFailingAddLeavesNoRowsAndTheDetailPanelFollowsRights)
{
    const auto before = Snapshot();
    Raw(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON LS_MobStats BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    Steps.push_back(On<TMobsFrm>([&](TMobsFrm *W) {
        W->btnAdd->click();
        // A rebuild date of 0 means nothing was noted for a rebuild on close, as it should be when
        // the mob was not stored.
        EXPECT_EQ(W->RebuildFrom, 0.0);
        return 2;
    }));
    Steps.push_back(On<TAddFrm>([](TAddFrm *F) {
        Choose(F->cbCategory, QStringLiteral("Sheep"));
        Choose(F->cbSubCats, QStringLiteral("Merino"));
        // The dialog itself accepts this input, because the trigger strikes only when the rows are
        // written. The trap text checked below names the window's add routine, which is where the
        // saving happens.
        FillMob(F, QStringLiteral("Female"), QStringLiteral("2020"), QStringLiteral("ZZ"), 5, QDate(2024, 6, 1), {});
        return ClickOK(F);
    }));
    LSMobsForm::ShowMobsConfiguration();
    Raw(QStringLiteral("DROP TRIGGER fail"));
    // Compared after the window has closed. The insert into the statistics table is the one that
    // fails, so the mob's rows in the other tables must have been taken back too.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(QStringLiteral("TMobsFrm.btnAddClick()")));

    // Without the write right: view mode, nothing to add, change or delete.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    Steps.push_back(On<TMobsFrm>([](TMobsFrm *W) {
        // isHidden asks just for the widget's own flag, so the answer does not depend on whether a
        // parent is shown at that moment. That makes it the steadier check for a label switched on
        // by the mode.
        EXPECT_FALSE(W->stOnlyView->isHidden());
        EXPECT_FALSE(W->btnAdd->isEnabled());
        EXPECT_FALSE(W->Browse_Btn->isEnabled());
        EXPECT_TRUE(W->SelectMob(MobEwes));
        EXPECT_FALSE(W->RenameAMob1->isEnabled());
        EXPECT_FALSE(W->Delete1->isEnabled());
        EXPECT_FALSE(W->eCommonName->isEnabled());
        // The notes button is the exception in view mode, as the notes dialog has a view-only mode
        // of its own.
        EXPECT_TRUE(W->btnMobNotes->isEnabled());
        return 2;
    }));
    LSMobsForm::ShowMobsConfiguration();
}

TEST_F(TMobScreensTest, TheAddDialogsChecksKeepItOpen)
{
    Exec(QStringLiteral("UPDATE LS_MobsList SET MobCode = 'F") + QChar(0xAD) +
         QStringLiteral("20-ZZ -01A' WHERE MobID = %1").arg(MobEwes));
    // Built directly instead of through an entry routine, so the modal runner and the queue are
    // not involved. The argument false means adding a mob, true means changing one.
    TAddFrm f(false);
    f.show();
    Choose(f.cbCategory, QStringLiteral("Sheep"));
    // Each row names the choices and the message expected for them; a null message means the
    // dialog must accept. The third row types "zz", which becomes "ZZ " in the code and so meets
    // the code given to the ewes above, while "QQ" is free.
    const struct {
        const char *Sex, *Year, *SubCat, *Tag;
        const char *Message;
    } cases[] = {
        {"", "2020", "Merino", "ZZ", "Please fill in the Sex and Year Born fields before continuing."},
        {"Female", "2020", "", "ZZ", "Please select a Category and SubCategory before continuing."},
        {"Female", "2020", "Merino", "zz", "Mob code already exists, please try again."},
        {"Female", "2020", "Merino", "QQ", nullptr},
    };
    for (const auto &c : cases) {
        // Choose is not used here because it fails on a text that is not in the list. An empty
        // text that is not found gives -1, and setting that index clears the combo, which is just
        // the unfilled field wanted.
        f.cbSex->setCurrentIndex(f.cbSex->findText(QLatin1String(c.Sex)));
        f.cbYearBorn->setCurrentIndex(f.cbYearBorn->findText(QLatin1String(c.Year)));
        f.cbSubCats->setCurrentIndex(f.cbSubCats->findText(QLatin1String(c.SubCat)));
        f.eTag->setText(QLatin1String(c.Tag));
        // The same dialog serves all rows, so the messages are emptied and every field is set
        // again before each click; otherwise a message of the row before would be counted.
        Shell.Messages.clear();
        // 0 says the dialog stayed open after the message, 1 that it accepted. The tag is printed
        // on failure to tell which row it was.
        EXPECT_EQ(ClickOK(&f), c.Message ? 0 : 1) << c.Tag;
        if (c.Message) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.Message));
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Add/Edit Livestock Mobs"));
        }
    }
}

TEST_F(TMobScreensTest, TheClientCompanyModeTakesAnyCodeLengthDropsMixedYearsAndOnlyViewsAChange)
{
    // A category numbered above 99 composes a 13-character code.
    Exec(QStringLiteral("INSERT INTO LS_Categories (ClientID, CatID, Category, LivestockType) VALUES (1, 120, 'Stud', "
                        "1)"));
    Exec(
        QStringLiteral("INSERT INTO LS_SubCats (ClientID, CatID, SubCatID, SubCategory) VALUES (1, 120, 'A', 'Rams')"));
    // Finds a field's caption through the label's buddy, so the test needs no names for the
    // labels. A field without such a label gives a readable marker, which shows up in the failed
    // comparison.
    const auto caption = [](QWidget *Form, QWidget *Control) {
        for (QLabel *l : Form->findChildren<QLabel *>())
            if (l->buddy() == Control)
                return l->text();
        return QStringLiteral("<no label>");
    };
    // Fills in the same mob for both modes, so the differences in the outcome come from the
    // company switch and not from the input.
    const auto fillStud = [](TAddFrm &F) {
        F.show();
        Choose(F.cbCategory, QStringLiteral("Stud"));
        Choose(F.cbSubCats, QStringLiteral("Rams"));
        FillMob(&F, QStringLiteral("Male"), QStringLiteral("2020"), QStringLiteral("AB"), 5, QDate(2024, 7, 1),
                QStringLiteral("Stud rams"));
    };
    {
        TAddFrm f(false);
        fillStud(f);
        EXPECT_EQ(caption(&f, f.cbCategory), QStringLiteral("C&ategory "));
        EXPECT_EQ(caption(&f, f.cbSubCats), QStringLiteral("Sub-cate&gory "));
        EXPECT_GE(f.cbYearBorn->findText(QStringLiteral("Mixed")), 0);
        // Counted out: sex 1, separator 1, year 2, hyphen 1, tag padded to 3, hyphen 1, category
        // 120 with 3 and sub-category 1 make 13. A category of two digits gives 12.
        EXPECT_EQ(Points(f.MobCode).size(), 13);
        // Without the switch this length is refused, so the dialog stays open with one message.
        // With the switch on, the same input is accepted further down.
        EXPECT_EQ(ClickOK(&f), 0);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Invalid mob code defined, please try again."));
    }
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    // The switch is a global setting, so it is turned off again on any way out of the test, a
    // failed ASSERT included.
    const auto modeOff = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false); });
    // Drops the refusal from the block above, so that an empty list below proves the second dialog
    // accepted the code without a message.
    Shell.Messages.clear();
    {
        // A new dialog is built after the switch was set and is expected to carry the other
        // captions and year list from the start.
        TAddFrm f(false);
        fillStud(f);
        EXPECT_EQ(caption(&f, f.cbCategory), QStringLiteral("Herd"));
        EXPECT_EQ(caption(&f, f.cbSubCats), QStringLiteral("Stock Class"));
        EXPECT_EQ(f.btnNewCat->text(), QStringLiteral("New Herd..."));
        EXPECT_EQ(f.btnNewSubCat->text(), QStringLiteral("New Stock Class..."));
        EXPECT_EQ(f.cbYearBorn->findText(QStringLiteral("Mixed")), -1);
        // The list begins with next year, reckoned from the same date routine instead of a fixed
        // number, so the expectation holds in any year.
        EXPECT_EQ(f.cbYearBorn->itemText(0), QString::number(SysUtils::TodayDate().year() + 1));
        EXPECT_EQ(ClickOK(&f), 1);
        EXPECT_TRUE(Shell.Messages.isEmpty());
        EXPECT_EQ(Points(f.Details().MobCode).size(), 13);
    }
    {
        // Changing a mob only shows it: every input disabled, OK closes without saving.
        TAddFrm f(true);
        f.show();
        EXPECT_TRUE(f.stOnlyView->isVisible());
        EXPECT_FALSE(f.AlterNumbers->isVisible());
        for (QWidget *w : std::initializer_list<QWidget *>{f.cbCategory, f.cbSubCats, f.cbSex, f.cbYearBorn, f.eTag,
                                                           f.eCommonName, f.seStartNumber, f.dtDate})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // The switch is still on here, yet "Mixed" is back in the list: it is left out when a mob
        // is added, not when one is shown.
        EXPECT_GE(f.cbYearBorn->findText(QStringLiteral("Mixed")), 0);
        // 2 instead of 1 tells the caller that there is nothing to save, although OK was clicked.
        EXPECT_EQ(ClickOK(&f), 2);
    }
}

// ---- Category dialogs

TEST_F(TMobScreensTest, TheCategoryDialogsCheckNamesCodesAndKeepStoredWords)
{
    // Modifying keeps the stored sex words (the loading flag) and the hidden values; the name may change case.
    Exec(QStringLiteral(
        "UPDATE LS_Categories SET Males = 'Tups', CategoryCode = 'Q', ShortName = 'SHP' WHERE CatID = 1"));
    Steps.push_back(On<TNewCatFrm>([](TNewCatFrm *C) {
        EXPECT_EQ(C->windowTitle(), QStringLiteral("Edit..."));
        EXPECT_EQ(C->eMale->text(), QStringLiteral("Tups"));
        EXPECT_EQ(C->LSType->currentText(), QStringLiteral("Sheep"));
        // One entry in the number list means that an existing category cannot be given another
        // number.
        EXPECT_EQ(C->CatNo->count(), 1);
        // Names are compared without regard to case, so "cattle" meets the existing "Cattle" and
        // is refused. "SHEEP" also differs only in case from a stored name, but that is the
        // category being edited, so it is accepted.
        C->eCategory->setText(QStringLiteral("cattle"));
        EXPECT_EQ(ClickOK(C), 0);
        C->eCategory->setText(QStringLiteral("SHEEP"));
        return ClickOK(C);
    }));
    ASSERT_TRUE(LSCategoryForms::ShowModifyCategoryDialog(CatSheep));
    // The name has changed, while "Tups", "Q" and "SHP" are as they were set beforehand. Had
    // loading the livestock type refilled the words for the sexes, "Tups" would be lost here.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT Category, Males, CategoryCode, ShortName FROM LS_Categories WHERE CatID = 1")),
        QStringList{QStringLiteral("SHEEP|Tups|Q|SHP")});
    EXPECT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Category name already exists, Please try again .."));
    // No category has the number 77, and the dialog routine answers that with an exception instead
    // of opening; no step is queued for it.
    EXPECT_THROW(LSCategoryForms::ShowModifyCategoryDialog(77), Exception);

    // A new category: the empty name refused, "Pigs" empties the neutered word, the hidden values' defaults.
    Steps.push_back(On<TNewCatFrm>([](TNewCatFrm *C) {
        // Clicked before anything is filled in, so the dialog must stay open for the rest of the
        // step.
        EXPECT_EQ(ClickOK(C), 0);
        // Typed: the words are capitalised.
        QTest::keyClicks(C->eCategory, QStringLiteral("porkers"));
        Choose(C->LSType, QStringLiteral("Pigs"));
        EXPECT_EQ(C->eNeuter->text(), QString());
        EXPECT_EQ(C->eFemale->text(), QStringLiteral("Sows"));
        return ClickOK(C);
    }));
    QString name;
    int id = 0;
    ASSERT_TRUE(LSCategoryForms::ShowNewCategoryDialog(name, id, 0));
    EXPECT_EQ(name, QStringLiteral("Porkers"));
    // Neuter is the empty field between the two bars after "Boars". The last four values were not
    // entered in the dialog; they are the defaults that a new category gets.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID, Category, Males, Neuter, LivestockType, CategoryCode, "
                                       "CategorySubCode, DefaultLSUnitRating, LinkToAccounts FROM LS_Categories WHERE "
                                       "CatID = 3")),
              QStringList{QStringLiteral("3|Porkers|Boars||3|A|1|0|False")});

    // The sub-category dialog: code taken in the category, then a free one; nothing written by it.
    Steps.push_back(On<TAddNewSubCatFrm>([](TAddNewSubCatFrm *S) {
        S->eName->setText(QStringLiteral("Dorper"));
        // Three attempts in a row: a name without a code is refused, "b" is refused because
        // Crossbred already has B, and "c" is accepted and comes back as C.
        EXPECT_EQ(ClickOK(S), 0);
        S->eCode->setText(QStringLiteral("b"));
        EXPECT_EQ(ClickOK(S), 0);
        S->eCode->setText(QStringLiteral("c"));
        return ClickOK(S);
    }));
    LSLookups::TSubCategoryRecord r;
    // Set before the call to show that the dialog fills in its own fields of the record and leaves
    // the others as the caller gave them.
    r.Market = QStringLiteral("kept");
    ASSERT_TRUE(LSCategoryForms::ShowNewSubCategoryDialog(QStringLiteral("SHEEP"), r));
    EXPECT_EQ(r.SubCategory, QStringLiteral("Dorper"));
    EXPECT_EQ(r.SubCatID, QStringLiteral("C"));
    EXPECT_EQ(r.MaxReportYears, 10);
    EXPECT_EQ(r.Market, QStringLiteral("kept"));
    // Still the two sub-categories of the fixture: the dialog hands back a record, and storing it
    // is the caller's task.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_SubCats WHERE CatID = 1")), QStringLiteral("2"));
    QStringList texts;
    for (const auto &m : Shell.Messages)
        texts << m.Text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Please fill in all fields before continuing")));
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Subcategory or Sub Category Code , already exists for this Livestock Category, Please try again ..")));

    // Every number in use: the note, and nothing shown.
    for (int i = 4; i <= 99; ++i)
        Exec(QStringLiteral("INSERT INTO LS_Categories (ClientID, CatID, Category) VALUES (1, %1, 'C%1')").arg(i));
    // Categories 1 to 3 exist by now and the loop took 4 to 99, so no number is left to offer. No
    // step is queued, so a dialog opening in spite of this would fail the test.
    EXPECT_FALSE(LSCategoryForms::ShowNewCategoryDialog(name, id, 0));
    EXPECT_TRUE(Shell.Messages.last().Text.startsWith(QStringLiteral("You are allowed up to 99 Livestock Categories")));
}

// The mob picker's New Category: the dialog comes up with its name box taking the keys, so what is typed first is
// the category's name.
TEST_F(TMobScreensTest, ANewCategoryDialogTakesTheTypedNameFirst)
{
    TNewExistingMobFrm picker;
    picker.show();
    picker.activateWindow();
    // Keyboard focus exists only in an active window. Without waiting for it, the focus checks
    // below could fail for reasons that have nothing to do with the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QString focusedFirst = QStringLiteral("nothing");
    Steps.push_back(On<TNewCatFrm>([&focusedFirst](TNewCatFrm *C) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(C));
        if (QApplication::focusWidget())
            focusedFirst = QApplication::focusWidget()->objectName();
        // The focused widget is asked for again before each key, so the keys go where a user's
        // would. If another control took the focus, the letters would land there and the category
        // would not get its name. Typing also capitalises the word, hence "Dorper" in the table.
        for (const QChar c : QStringLiteral("dorper"))
            if (QWidget *target = QApplication::focusWidget())
                QTest::keyClicks(target, QString(c));
        return ClickOK(C);
    }));
    // The new-mob page, where the button is.
    QTest::mouseClick(picker.SpeedButton2, Qt::LeftButton);
    // The button sits on the new-mob page, and a mouse click on a widget that is not visible would
    // not test what a user can do.
    ASSERT_TRUE(picker.btnNewCat->isVisible());
    QTest::mouseClick(picker.btnNewCat, Qt::LeftButton);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Category FROM LS_Categories WHERE Category = 'Dorper'")),
              QStringList{QStringLiteral("Dorper")});
    EXPECT_EQ(focusedFirst, QStringLiteral("eCategory"));

    // The season dialog of the same dialog base opens on its name as well.
    Steps.push_back(On<TfmAddMatingSeason>([](TfmAddMatingSeason *S) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(S));
        for (const QChar c : QStringLiteral("Spring 2027"))
            if (QWidget *target = QApplication::focusWidget())
                QTest::keyClicks(target, QString(c));
        S->cbLivestockType->setCurrentIndex(S->cbLivestockType->findText(QStringLiteral("Sheep")));
        return ClickOK(S);
    }));
    // Receives the number of the new season, which the query below uses to find the stored name.
    int season = 0;
    ASSERT_TRUE(LSMatingSeasons::AddMatingSeason(season));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MatingSeason FROM LS_MatingSeasons WHERE MatingID = %1").arg(season)),
              QStringList{QStringLiteral("Spring 2027")});
}

// ---- Categories maintenance

TEST_F(TMobScreensTest, TheMaintenanceTreeMovesASubCategoryWithItsMobsAndRefusesACodeClash)
{
    // The move puts the mob codes together anew from the stored year and tag, so the fixture mobs
    // need both; the expected codes keep 22 and the old tags.
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2022', Tag = Mid(MobCode, 6, 3)"));
    Steps.push_back(On<TMoverFrm>([&](TMoverFrm *W) {
        EXPECT_EQ(TreeTexts(W->MO),
                  (QStringList{"Cattle [2]", "  Angus (A)", "Sheep [1]", "  Crossbred (B)", "  Merino (A)"}));
        // The window was opened with "sheep" in lower case and still starts on this entry, so the
        // name is looked up without regard to case.
        EXPECT_EQ(W->MO->currentItem()->text(0), QStringLiteral("Sheep [1]"));
        SaveShot(W, QStringLiteral("lsmobs_categories_maintenance.png"));
        // Merino onto cattle: its code is taken there, so a new one is asked for ("D").
        Shell.MessageAnswers = {6, 6};
        // The target is a sub-category, and the moved one lands beside it in the same category.
        // The first yes answers the note about the taken code, the dialog step then supplies D,
        // and the second yes confirms the change to the mobs.
        W->MoveSubCategory(FindItem(W->MO, QStringLiteral("Merino")), FindItem(W->MO, QStringLiteral("Angus")));
        EXPECT_TRUE(W->Changed);
        EXPECT_EQ(TreeTexts(W->MO),
                  (QStringList{"Cattle [2]", "  Angus (A)", "  Merino (D)", "Sheep [1]", "  Crossbred (B)"}));
        return 2;
    }));
    Steps.push_back(On<TAddNewSubCatFrm>([](TAddNewSubCatFrm *S) {
        EXPECT_EQ(S->windowTitle(), QStringLiteral("Edit a Sub Category"));
        EXPECT_EQ(S->eName->text(), QStringLiteral("Merino"));
        S->eCode->setText(QStringLiteral("D"));
        return ClickOK(S);
    }));
    EXPECT_TRUE(LSCategoriesForm::ShowCategoriesMaintenance(QStringLiteral("sheep")));
    // Both Merino mobs follow the move: category 1 becomes 2 and A becomes D, so the end of each
    // code turns from 01A into 02D. The character after the sex is the soft hyphen in the new
    // codes.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MobID, CatID, SubCatID, MobCode FROM LS_MobsList WHERE MobID IN (%1, %2) "
                                 "ORDER BY MobID")
                      .arg(MobRams)
                      .arg(MobEwes)),
        (QStringList{QStringLiteral("%1|2|D|M").arg(MobRams) + QChar(0xAD) + QStringLiteral("22-001-02D"),
                     QStringLiteral("%1|2|D|F").arg(MobEwes) + QChar(0xAD) + QStringLiteral("22-002-02D")}));
    const QStringList messages = [this] {
        QStringList t;
        for (const auto &m : Shell.Messages)
            t << m.Text;
        return t;
    }();
    // The order of the messages is part of the check: first the clash of the codes, and last the
    // number of mobs affected, which is asked once the new code is known.
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Subcategory Code : A\n\nSubcategory Code already exists")));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("This action will effect 2 mobs.")));
}

TEST_F(TMobScreensTest, AMoveThatWouldGiveTwoMobsInOnePaddockOneCodeIsRefusedUntouched)
{
    // A cattle mob with the code the ewes would take stands in the yards beside them.
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = '2022', Tag = Mid(MobCode, 6, 3)"));
    // The ewes are F, 2022 and tag 002, so a move to category 2 under the code E would make their
    // code end in 02E, exactly the code of this mob. E itself is free as a sub-category code in
    // cattle, so the clash lies in the mob codes alone.
    AddMob(300, QStringLiteral("F") + QChar(0xAD) + QStringLiteral("22-002-02E"), CatCattle, QStringLiteral("C"),
           QStringLiteral("F"), 5, StartDate());
    Exec(QStringLiteral("INSERT INTO LS_SubCats (ClientID, CatID, SubCatID, SubCategory) VALUES (1, 2, 'C', 'Cows')"));
    const auto before = Snapshot();
    Steps.push_back(On<TMoverFrm>([&](TMoverFrm *W) {
        // One answer is enough: after the question about the taken code the move is refused,
        // before any confirmation of the mobs affected.
        Shell.MessageAnswers = {6};
        // Here the category entry itself is the target, where the test above drops onto a
        // sub-category; both ways must work.
        W->MoveSubCategory(FindItem(W->MO, QStringLiteral("Merino")), FindItem(W->MO, QStringLiteral("Cattle")));
        return 2;
    }));
    Steps.push_back(On<TAddNewSubCatFrm>([](TAddNewSubCatFrm *S) {
        S->eCode->setText(QStringLiteral("E"));
        S->eName->setText(QStringLiteral("Merinos"));
        return ClickOK(S);
    }));
    // False reports that nothing was changed, in contrast to the successful move, which gives
    // true.
    EXPECT_FALSE(LSCategoriesForm::ShowCategoriesMaintenance(QString()));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Shell.Messages.last().Text.contains(QStringLiteral("would cause multiple mobs in the same paddock")));
}

TEST_F(TMobScreensTest, DeletingACategoryAsksTwiceAndThePickerModeReturnsTheCategory)
{
    Steps.push_back(On<TMoverFrm>([&](TMoverFrm *W) {
        W->MO->setCurrentItem(FindItem(W->MO, QStringLiteral("Cattle")));
        // Called directly so that the menu text fits the entry just made current before it is
        // read.
        W->UpdateMenuState();
        EXPECT_EQ(W->Delete1->text(), QStringLiteral("Remove a Category"));
        Shell.MessageAnswers = {6, 7};
        W->Delete1->trigger();
        EXPECT_NE(FindItem(W->MO, QStringLiteral("Cattle")), nullptr);
        // The entry is looked up again instead of keeping the earlier pointer, which would dangle
        // if the tree had been filled anew in between.
        W->MO->setCurrentItem(FindItem(W->MO, QStringLiteral("Cattle")));
        Shell.MessageAnswers = {6, 6};
        W->Delete1->trigger();
        EXPECT_EQ(FindItem(W->MO, QStringLiteral("Cattle")), nullptr);
        return 2;
    }));
    EXPECT_TRUE(LSCategoriesForm::ShowCategoriesMaintenance(QString()));
    // Deleting the category takes its mobs and their stocking rows with it, not just the entry in
    // the category table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobsList WHERE CatID = 2")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_StkdPdks WHERE MobID = %1").arg(MobSteers)),
              QStringLiteral("0"));
    // Index 1 is the second question of the first attempt, the one that was answered with no.
    EXPECT_TRUE(Shell.Messages[1].Text.startsWith(QStringLiteral("There are 1 existing mob(s) with this category:")));

    // The picker: a sub-category answers with its category; nothing selected gives -1.
    Steps.push_back(On<TMoverFrm>([](TMoverFrm *W) {
        EXPECT_EQ(W->windowTitle(), QStringLiteral("Select a Category to copy Sub Categories from..."));
        EXPECT_TRUE(W->Tools_Btn->isHidden());
        W->MO->setCurrentItem(FindItem(W->MO, QStringLiteral("Crossbred")));
        W->CloseBtn->click();
        return 2;
    }));
    // Crossbred stands under sheep, so the answer is the number of its parent category.
    EXPECT_EQ(LSCategoriesForm::SelectCategoryToCopyFrom(), CatSheep);
    Steps.push_back(On<TMoverFrm>([](TMoverFrm *W) {
        W->MO->setCurrentItem(nullptr);
        W->CloseBtn->click();
        return 2;
    }));
    EXPECT_EQ(LSCategoriesForm::SelectCategoryToCopyFrom(), -1);
}

// ---- The mob picker

TEST_F(TMobScreensTest, ThePickerListsFilteredMobsAndCreatesANewOne)
{
    TMobPickerOptions o;
    o.Category = QStringLiteral("All");
    // Day with one argument falls in July: the mob created below is stored with the date D(20, 7).
    o.AtDate = Day(20);
    o.Sex = sexFemales;
    std::unique_ptr<TMobObj> mob;
    Steps.push_back(On<TNewExistingMobFrm>([](TNewExistingMobFrm *F) {
        // Page 1 of the notebook is the list of existing mobs, page 0 the one for a new mob.
        EXPECT_EQ(F->Notebook1->currentIndex(), 1);
        EXPECT_FALSE(F->Ok_Btn->isEnabled());
        QStringList items;
        for (int i = 0; i < F->MobListBox->count(); ++i)
            items << F->MobListBox->item(i)->text();
        // One entry proves the filter by sex at work, because the fixture also has males and
        // neutered mobs.
        EXPECT_EQ(items, QStringList{QStringLiteral("F-22-002-01A : F-22-002-01A mob  [50]")});
        SaveShot(F, QStringLiteral("lsmobs_picker_list.png"));
        // A row must be picked first: OK is disabled until then, and clicking a disabled button
        // does nothing.
        F->MobListBox->setCurrentRow(0);
        F->Ok_Btn->click();
        return F->result();
    }));
    ASSERT_TRUE(LSNewMobForm::SelectOrCreateMob(mob, o));
    ASSERT_TRUE(mob);
    EXPECT_EQ(mob->MobID, MobEwes);

    // The new-mob page: agisted-in stock takes the degree sign; the mob row alone is created.
    o.Sex = sexAll;
    o.OperationID = 1156;
    Steps.push_back(On<TNewExistingMobFrm>([](TNewExistingMobFrm *F) {
        EXPECT_FALSE(F->lblAgist->isHidden());
        F->SpeedButton2->click();
        EXPECT_EQ(F->Notebook1->currentIndex(), 0);
        Choose(F->cbCategory, QStringLiteral("Sheep"));
        Choose(F->cbSubCats, QStringLiteral("Crossbred"));
        Choose(F->cbSex, QStringLiteral("Male"));
        Choose(F->cbYearBorn, QStringLiteral("Mixed"));
        F->eTag->setText(QStringLiteral("AG"));
        // Compared by code units: the degree sign takes the place of the hyphen after the sex,
        // followed by MX, the padded tag and category 01 with B.
        EXPECT_EQ(Points(F->MobCode), Points(QStringLiteral("M") + QChar(0xB0) + QStringLiteral("MX-AG -01B")));
        SaveShot(F, QStringLiteral("lsmobs_picker_new.png"));
        F->Ok_Btn->click();
        return F->result();
    }));
    ASSERT_TRUE(LSNewMobForm::SelectOrCreateMob(mob, o));
    ASSERT_TRUE(mob);
    // The picker has no start number or date to fill in here: the number is stored as 1 and the
    // date is the one given in the options.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MobCode, OnAgistment, NumStart, LstUpdate FROM LS_MobsList WHERE MobID = %1")
                      .arg(mob->MobID)),
        QStringList{QStringLiteral("M") + QChar(0xB0) + QStringLiteral("MX-AG -01B|True|1|") + D(20, 7)});

    // A failing insert is reported and the dialog stays open (nothing to read afterwards).
    Raw(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON LS_MobsList BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    // Back to an ordinary operation, so that the failing insert is tested without the agistment
    // mark.
    o.OperationID = 0;
    Steps.push_back(On<TNewExistingMobFrm>([](TNewExistingMobFrm *F) {
        F->SpeedButton2->click();
        Choose(F->cbCategory, QStringLiteral("Sheep"));
        Choose(F->cbSubCats, QStringLiteral("Merino"));
        Choose(F->cbSex, QStringLiteral("Female"));
        Choose(F->cbYearBorn, QStringLiteral("2020"));
        F->eTag->setText(QStringLiteral("NEW"));
        // Cleared by hand because this dialog's OK is not clicked through ClickOK. A 0 afterwards
        // shows that the failed insert did not close it.
        F->setResult(0);
        F->Ok_Btn->click();
        EXPECT_EQ(F->result(), 0);
        // The dialog's mob number still holds -100, so no mob was taken over from the failed
        // insert.
        EXPECT_EQ(F->MobID, -100);
        return F->result();
    }));
    EXPECT_FALSE(LSNewMobForm::SelectOrCreateMob(mob, o));
    Raw(QStringLiteral("DROP TRIGGER fail"));
    // The pointer still held the mob from the call before; a failed call must empty it, or the
    // caller would go on with the wrong mob.
    EXPECT_FALSE(mob);
    EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(QStringLiteral("OkClick: Cannot create New Mob Code.")));
}

TEST_F(TMobScreensTest, SeveralMobsAreChosenPreselectedAndSireMobsNeedMales)
{
    TMobPickerOptions o;
    o.Category = QStringLiteral("Sheep");
    o.AtDate = Day(20);
    TMobObjects list;
    // The list is both input and output. The rams put in here should come up selected, and the 77
    // is a mark to see whether their object's data survives the dialog.
    list.push_back(std::make_unique<TMobObj>());
    list.back()->MobID = MobRams;
    list.back()->SAID = 77;
    Steps.push_back(On<TNewExistingMobFrm>([](TNewExistingMobFrm *F) {
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Select Mob Code(s)"));
        EXPECT_TRUE(F->SpeedButton2->isHidden());
        EXPECT_EQ(F->SelectedMobs().size(), 1);
        // Reading through value gives a null pointer for an empty list, so a failed preselection
        // is reported as a mismatch instead of crashing the step.
        EXPECT_EQ(F->SelectedMobs().value(0) ? F->SelectedMobs().value(0)->MobID : 0, MobRams);
        // Adds the first row to the selection without dropping the rams, so two mobs are chosen.
        F->MobListBox->item(0)->setSelected(true);
        F->Ok_Btn->click();
        return F->result();
    }));
    ASSERT_TRUE(LSNewMobForm::SelectMobCodes(list, o, true));
    ASSERT_EQ(list.size(), 2u);
    // The result follows the order of the picker's list, not the order of choosing: the ewes come
    // first although the rams were selected before them.
    EXPECT_EQ(list[0]->MobID, MobEwes);
    EXPECT_EQ(list[1]->MobID, MobRams);
    EXPECT_EQ(list[1]->SAID, 77);

    // No male mob of the type: the note, and no dialog.
    Exec(QStringLiteral("UPDATE LS_MobsList SET Sex = 'F' WHERE Sex = 'M'"));
    // The name of the running operation is used as the caption of the message checked below.
    LSJobServices::LSWizardData().OperationName = QStringLiteral("Mating");
    EXPECT_FALSE(LSNewMobForm::SelectSireMobs(list, QStringLiteral("Sheep")));
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("No Sire mobs available to choose from."));
    EXPECT_EQ(Shell.Messages.last().Caption, QStringLiteral("Mating"));
}

// ---- Notes and the mob filter

TEST_F(TMobScreensTest, NotesAreSavedOnLeavingAMobAndTheFilterWritesTheChosenMobs)
{
    Steps.push_back(On<TMemoEditForm1>([](TMemoEditForm1 *F) {
        EXPECT_TRUE(F->Memo->isEnabled());
        // Typed before any mob is selected in the step, so it belongs to the mob the dialog opens
        // on. The check after closing shows that this is the steers.
        F->Memo->setPlainText(QStringLiteral("Drenched \"twice\" o'clock"));
        // Another mob selected: the first one's notes are stored.
        F->SelectMob(MobEwes);
        // Emptied notes are stored as NULL and not as an empty text, which the count below relies
        // on.
        F->Memo->setPlainText(QString());
        F->SelectMob(MobRams);
        F->Memo->setPlainText(QStringLiteral("Sold"));
        // No further mob is selected after "Sold", so it is OK that has to store the notes of the
        // mob shown last.
        F->btOK->click();
        return F->result();
    }));
    LSMobNotesForm::ShowMobNotes(false);
    EXPECT_EQ(LSMobFilter::LoadMobNotes(MobRams), QStringLiteral("Sold"));
    EXPECT_EQ(LSMobFilter::LoadMobNotes(MobSteers), QStringLiteral("Drenched \"twice\" o'clock"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobsList WHERE Notes IS NULL AND MobID = %1").arg(MobEwes)),
        QStringLiteral("1"));
    Steps.push_back(On<TMemoEditForm1>([](TMemoEditForm1 *F) {
        EXPECT_FALSE(F->stOnlyView->isHidden());
        F->SelectMob(MobRams);
        // The text can be set from code even in view mode. OK must not store it, and the step
        // returns 1 to show that even an accepted dialog leaves the notes alone.
        F->Memo->setPlainText(QStringLiteral("changed"));
        F->btOK->click();
        return 1;
    }));
    LSMobNotesForm::ShowMobNotes(true);
    EXPECT_EQ(LSMobFilter::LoadMobNotes(MobRams), QStringLiteral("Sold"));

    // The filter: the chosen mobs into the user's MobIDFilter; "None" empties it.
    QStringList chosen{QString::number(MobEwes)};
    Steps.push_back(On<TMemoEditForm1>([](TMemoEditForm1 *F) {
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Select Mob Codes to Filter Diary"));
        // The list passed in comes up as the current choice, and selecting the rams then adds to
        // it.
        EXPECT_EQ(F->ChosenMobs, QStringList{QString::number(MobEwes)});
        FindItem(F->MobsMO, QStringLiteral("M-22-001"))->setSelected(true);
        F->btOK->click();
        return F->result();
    }));
    ASSERT_TRUE(LSMobNotesForm::SelectMobCodesFilter(chosen, false, false));
    // The dialog's order is not part of the check, so the numbers are sorted as texts before they
    // are compared.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QStringList{QString::number(MobRams), QString::number(MobEwes)}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID FROM MobIDFilter ORDER BY MobID"), true),
              (QStringList{QString::number(MobRams), QString::number(MobEwes)}));
    Steps.push_back(On<TMemoEditForm1>([](TMemoEditForm1 *F) {
        // This button chooses no mobs rather than giving up: the call below still returns true,
        // with an empty list and an emptied table.
        F->btCancel->click();
        return F->result();
    }));
    ASSERT_TRUE(LSMobNotesForm::SelectMobCodesFilter(chosen, false, false));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT MobID FROM MobIDFilter"), true).isEmpty());
}

} // namespace
