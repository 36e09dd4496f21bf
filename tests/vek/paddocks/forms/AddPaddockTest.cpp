// The paddock dialog: its words in the user's terms, the checks in order, the name unique per farm (the pair of
// farm and name), a new paddock's values, and a rename that offers the arable area change to the records.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Terminology.h"
#include "vek/paddocks/forms/AddPaddock.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

#include <functional>

namespace CF = CroppingFixture;
using ListsTestSupport::RowsOf;

namespace {

// A non-breaking space that the dialog's reworded captions end with. It looks like an ordinary
// space, so a comparison without it fails for no visible reason. The title "Paddock Maintenance"
// carries none.
const QString Marker(QChar(0xA0));

// Fixture for the paddock dialog. The dialog is never run by hand: Drive() installs a modal runner
// that hands the form to the test's function, and the test then calls the AddNewPdk function that
// opens it. Farm and paddock terms, the modal runner and the clock are global, so TearDown puts
// them back or clears them.
class AddPaddock : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ConfigFiler::SetConfigDatabase(6, QStringLiteral("VekLocal"));
        CF::Build();
        // The next new paddock takes its ID from PrimaryId, which is why the tests look for
        // paddock 7000.
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (7000, 0)"));
        m_terms = Global::FarmPaddockTerms();
        // The order is farm, paddock, then their plurals. Words unlike the defaults show which
        // texts follow the user's terms and which keep "Farm" or "Paddock".
        Global::SetFarmPaddockTerms(
            {QStringLiteral("Station"), QStringLiteral("Block"), QStringLiteral("Stations"), QStringLiteral("Blocks")});
    }
    void TearDown() override
    {
        // The runner holds a test's function, which may refer to that test's locals, so it must
        // not outlive the test.
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<dbUtil::TClock>() = nullptr;
        Global::SetFarmPaddockTerms(m_terms);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Opened live because the dialog writes through this query. An ID that does not exist gives an
    // empty query, ready for Append().
    static std::unique_ptr<TovQuery> Paddock(int PdkID)
    {
        return dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PdkStats WHERE PdkID = %1").arg(PdkID),
                                 dbUtil::ooLive | dbUtil::ooReRaise);
    }

    // Runs the dialog with Act driving it; the dialog's result as the runner saw it.
    void Drive(const std::function<void(TAddNewPdkForm &)> &Act)
    {
        // Act is copied because the runner is called later, when the test opens the dialog and
        // Drive() has already returned. Whatever Act itself captures by reference must live until
        // then.
        KeyForms::SetModalRunner([Act](QDialog *Dialog) {
            auto *form = dynamic_cast<TAddNewPdkForm *>(Dialog);
            // EXPECT with a return of its own, as ASSERT cannot be used in a function that returns
            // a value.
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            Act(*form);
            // The form's own result decides: 1 only if the click on OK was accepted. A refused OK,
            // like Cancel, comes back as 2.
            return form->result() == 1 ? 1 : 2;
        });
    }

    // The total must be set first. On a new paddock, setting it refills the arable and workable
    // areas and would overwrite values put there earlier.
    static void Fill(TAddNewPdkForm &Form, const QString &Name, const QString &Size, const QString &Arable,
                     const QString &Workable)
    {
        Form.edPdk()->setText(Name);
        Form.edSize()->setText(Size);
        Form.edAArea()->setText(Arable);
        Form.edSeedArea()->setText(Workable);
    }

    // The stored fields joined by "|" in the order of the SELECT, or an empty string when there is
    // no such paddock.
    QString Row(int PdkID)
    {
        return RowsOf(
                   QStringLiteral("SELECT FarmID, Pdk, Size, AArea, SeedArea, DseArea FROM PdkStats WHERE PdkID = %1")
                       .arg(PdkID))
            .value(0);
    }

private:
    // The terms in force before the test.
    Global::TFarmPaddockTerms m_terms;
};

} // namespace

TEST_F(AddPaddock, ChecksInOrderWithTheirTextsInTheUsersTerms)
{
    // A paddock Top on farm 12: its old key "12TOP" equals that of "2Top" on farm 1.
    Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 12, 'East')"));
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Size) VALUES (1, 12, 99, 'Top', 5)"));
    std::unique_ptr<TovQuery> rows = Paddock(-9999);
    rows->Append();
    // The farm is given in lower case, and the form still selects "North" from its list.
    TAddNewPdkForm form(rows.get(), false, QStringLiteral("north"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add a Block") + Marker);
    EXPECT_EQ(form.lbFarm()->text(), QStringLiteral("Block is located on Stat.") + Marker);
    EXPECT_EQ(form.paTitle()->text(), QStringLiteral("Paddock Maintenance"));
    EXPECT_EQ(form.cbFarm()->currentText(), QStringLiteral("North"));
    EXPECT_EQ(form.cbFarm()->findText(QStringLiteral("Agistment")) >= 0, true);

    struct Case {
        const char *farm; // nullptr: none chosen
        const char *name, *size, *arable, *workable;
        const char *text; // nullptr: accepted
        const char *focus;
    };
    // Each case passes the checks before the one it is meant to fail, so the order of the cases
    // follows the order of the checks. The workable area may exceed the total: for 40 the limit is
    // 60, so 60.01 is refused and the last case's 60 goes through.
    const Case cases[] = {
        {nullptr, "Top", "40", "40", "40", "Please select a Farm before continuing.", "edPdk"},
        {"North", "   ", "40", "40", "40", "Please enter a block name first before continuing.", "edPdk"},
        {"North", "  top ", "40", "40", "40",
         "This Farm - Block combination already exists.\n\nPlease select another Farm or change the Block name.",
         "edPdk"},
        {"South", "Top", "", "", "", "Please enter an area for this block before continuing ...", "edSize"},
        {"South", "Top", "0.000001", "0", "0", "Please enter an area for this block before continuing ...", "edSize"},
        {"South", "Top", "40", "40.01", "40",
         "The Arable Area you have entered for this block is 40.01\n\n... which is greater than the Total Area of "
         "\n\n40",
         "edAArea"},
        {"South", "Top", "40", "40", "60.01",
         "The Maximum Workable Area you have entered for this block is 60.01\n\n... which is greater than the maximum "
         "allowable area of \n\n60",
         "edSeedArea"},
        {"North", "2Top", "40", "40", "60", nullptr, nullptr},
    };
    // One form serves all the cases. The accepted one has to come last, because the result stays
    // at 1 afterwards and a later refusal could not be told from it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Messages.clear();
        // Index -1 clears the choice, as if no farm had been picked.
        form.cbFarm()->setCurrentIndex(c.farm ? form.cbFarm()->findText(QLatin1String(c.farm)) : -1);
        Fill(form, QLatin1String(c.name), QLatin1String(c.size), QLatin1String(c.arable), QLatin1String(c.workable));
        form.btOK()->click();
        if (!c.text) {
            EXPECT_TRUE(Shell.Messages.isEmpty());
            EXPECT_EQ(form.result(), 1);
            continue;
        }
        EXPECT_NE(form.result(), 1);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Block Details"));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
        EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.text));
        // A form's focusWidget() is known even while the form is not shown, so the check needs no
        // active window.
        ASSERT_NE(form.focusWidget(), nullptr);
        EXPECT_EQ(form.focusWidget()->objectName(), QLatin1String(c.focus));
    }
    // Farm 1 is North. DseArea has no box in Fill() and takes the total area, 40.
    EXPECT_EQ(Row(7000), QStringLiteral("1|2Top|40|40|60|40"));
    // The picture is taken only when the variable is set; no check depends on it.
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR")) {
        form.show();
        form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/AddPaddock.png"));
    }
}

TEST_F(AddPaddock, ANewPaddockIsStoredWithRoundedAreasAndItsFarmRemembered)
{
    // The 0.6 makes the time 14:24, so the 00:00 expected in LifeBegin proves that the date alone
    // is stored.
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2026, 3, 4) + 0.6; };
    // Typing filters the name and fills the arable and workable areas from the total.
    Drive([](TAddNewPdkForm &Form) {
        // The nine refused characters between the quote and the last space vanish, the space
        // stays, and the first letter becomes a capital.
        QTest::keyClicks(Form.edPdk(), QStringLiteral("north\";./:*?\\|<> "));
        QTest::keyClicks(Form.edPdk(), QStringLiteral("1"));
        EXPECT_EQ(Form.edPdk()->text(), QStringLiteral("North 1"));
        Form.cbFarm()->setCurrentIndex(Form.cbFarm()->findText(QStringLiteral("South")));
        QTest::keyClicks(Form.edSize(), QStringLiteral("10.12345"));
        EXPECT_EQ(Form.edAArea()->text(), QStringLiteral("10.12345"));
        EXPECT_EQ(Form.edSeedArea()->text(), QStringLiteral("10.12345"));
        // A total that is not a number counts as 0, and that 0 is passed on to the arable area.
        Form.edSize()->setText(QStringLiteral("x"));
        EXPECT_EQ(Form.edAArea()->text(), QStringLiteral("0"));
        // The outer spaces of the name are to be trimmed, and the areas rounded to three decimals:
        // 10.12345 to 10.123, 10.0006 up to 10.001 and 12.34449 down to 12.344.
        Fill(Form, QStringLiteral(" North 1 "), QStringLiteral("10.12345"), QStringLiteral("10.0006"),
             QStringLiteral("12.34449"));
        Form.btOK()->click();
    });
    QString name, farm;
    int pdkID = 0, farmID = 0;
    // North is only the farm proposed. The user switches to South, so the farm's name and ID
    // handed back must be those of the final choice.
    ASSERT_TRUE(AddNewPdk::ShowAddPaddock(nullptr, CF::FarmNorth, QStringLiteral("North"), name, pdkID, farm, farmID));
    EXPECT_EQ(name, QStringLiteral("North 1"));
    EXPECT_EQ(pdkID, 7000);
    EXPECT_EQ(farm, QStringLiteral("South"));
    EXPECT_EQ(farmID, CF::FarmSouth);
    EXPECT_EQ(Row(7000), QStringLiteral("2|North 1|10.123|10.001|12.344|10.123"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE PdkID = 7000 AND IsCurrent <> 0 AND HasADG <> 0 "
                              "AND Format(LifeBegin, 'yyyy-mm-dd hh:nn') = '2026-03-04 00:00' AND LifeEnd IS NULL")),
        QStringLiteral("1"));
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("LastAddFarm"), QString()), QStringLiteral("South"));

    // Without the caller's farm the last one chosen comes first; Cancel adds nothing and still remembers it.
    Drive([](TAddNewPdkForm &Form) {
        EXPECT_EQ(Form.cbFarm()->currentText(), QStringLiteral("South"));
        Form.cbFarm()->setCurrentIndex(Form.cbFarm()->findText(QStringLiteral("Agistment")));
        Form.btCancel()->click();
    });
    // With -1 and an empty name, the caller proposes no farm.
    EXPECT_FALSE(AddNewPdk::ShowAddPaddock(nullptr, -1, QString(), name, pdkID, farm, farmID));
    // The paddock added by the first run is among the six; the cancelled run has added none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats")), QStringLiteral("6"));
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("LastAddFarm"), QString()), QStringLiteral("Agistment"));
}

// A paddock's name keeps every letter typed, of any script; the eleven characters a name may not hold are refused as
// they are typed, with one note saying which they are.
TEST_F(AddPaddock, ANameKeepsEveryLetterAndRefusesTheElevenCharactersAsTyped)
{
    Drive([this](TAddNewPdkForm &Form) {
        // Each character as the keyboard sends it (letters beyond the plain Latin ones by their text alone).
        for (const QChar c : QString::fromUtf8("O'Brien \"Top\" 50% \u00DCn\u00EFc\u00F8d\u00E9")) {
            if (c.unicode() < 128) {
                QTest::keyClicks(Form.edPdk(), QString(c));
                continue;
            }
            // A key code of 0 leaves the text as the only thing that identifies the character.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(Form.edPdk(), &key);
        }
        EXPECT_EQ(Form.edPdk()->text(), QString::fromUtf8("O'Brien Top 50% \u00DCn\u00EFc\u00F8d\u00E9"));
        // Two quotes were refused, but a single note is expected. Taking the texts also empties
        // the list, so the next check sees new notes only.
        EXPECT_EQ(Shell.TakeMessageTexts(),
                  QStringList{QStringLiteral("Block Name may not hold these characters: \" ; . / : * ? \\ | < >.")});
        // A different refused character brings no second note while the same dialog is open.
        QTest::keyClicks(Form.edPdk(), QStringLiteral("."));
        EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());
        // Only the total is entered; the arable and workable areas fill from it, which is enough
        // for OK to pass.
        Form.edSize()->setText(QStringLiteral("12"));
        QTest::mouseClick(Form.btOK(), Qt::LeftButton);
    });
    QString name, farm;
    int pdkID = 0, farmID = 0;
    ASSERT_TRUE(AddNewPdk::ShowAddPaddock(nullptr, CF::FarmNorth, QStringLiteral("North"), name, pdkID, farm, farmID));
    // The second "|" field of the row is the name.
    EXPECT_EQ(Row(pdkID).section(u'|', 1, 1), QString::fromUtf8("O'Brien Top 50% \u00DCn\u00EFc\u00F8d\u00E9"));
}

// The areas filled from the total are offered: entered by Tab or by a click, what is typed replaces them.
TEST_F(AddPaddock, AnAreaFilledFromTheTotalIsReplacedByWhatIsTyped)
{
    Drive([](TAddNewPdkForm &Form) {
        Form.show();
        Form.activateWindow();
        // Keyboard focus needs a really active window. A failed ASSERT leaves this function only;
        // the runner then reports the dialog as not accepted.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        QTest::mouseClick(Form.edSize(), Qt::LeftButton);
        // Keys go to whichever widget has the focus, not to a named box, because where the focus
        // lands is part of what is tested.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Lets anything queued by the change of focus run before the next keys arrive.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Form.edAArea());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("45"));
        // The click lands near the right edge, past the text. If it merely placed the caret there,
        // typing 40 after the filled-in 50 would give "5040".
        QTest::mouseClick(Form.edSeedArea(), Qt::LeftButton, {}, QPoint(Form.edSeedArea()->width() - 4, 10));
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
        EXPECT_EQ(Form.edAArea()->text(), QStringLiteral("45"));
        EXPECT_EQ(Form.edSeedArea()->text(), QStringLiteral("40"));
        // Once typed into, a box is the user's own: a click puts the caret where it lands.
        QTest::mouseClick(Form.edAArea(), Qt::LeftButton, {}, QPoint(Form.edAArea()->width() - 4, 10));
        QApplication::processEvents();
        // The caret stands behind 45 with nothing selected, so the 6 is appended.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
        EXPECT_EQ(Form.edAArea()->text(), QStringLiteral("456"));
        Form.btCancel()->click();
    });
    QString name, farm;
    int pdkID = 0, farmID = 0;
    EXPECT_FALSE(AddNewPdk::ShowAddPaddock(nullptr, CF::FarmNorth, QStringLiteral("North"), name, pdkID, farm, farmID));
}

TEST_F(AddPaddock, RenameKeepsTheFarmAndOffersTheArableAreaToTheRecords)
{
    // Creek (North): total 60, arable and workable 50, grazing 60; one record worked on the whole arable area.
    Exec(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID) VALUES "
                        "(1, 8001, %1, '2024', 'A', 50, 0)")
             .arg(CF::PdkCreek));
    // What the user enters, how the message boxes are answered, and what the paddock and the job
    // record hold afterwards. Empty answers also mean that no area question is expected.
    struct Case {
        const char *what;
        const char *name, *size, *arable, *workable;
        QList<int> answers;
        bool saved;
        const char *row;
        const char *recordArea;
    };
    // The cases build on each other's stored values. The third raises the arable area from 50 to
    // 55: the workable area typed as 50 is stored as 55, and DseArea and the record move to 55
    // too. The fourth answers No, so the record and DseArea keep that 55 while the paddock goes to
    // 45.
    const Case cases[] = {
        {"another paddock's name on the farm", "top", "60", "50", "50", {}, false, "1|Creek|60|50|50|60", "50"},
        {"Cancel on the area question keeps the dialog",
         "Creek",
         "60",
         "55",
         "50",
         {VekMessage::mrCancel},
         false,
         "1|Creek|60|50|50|60",
         "50"},
        {"its own name in capitals; raised arable area",
         "CREEK",
         "60.12345",
         "55",
         "50",
         {VekMessage::mrYes},
         true,
         "1|CREEK|60.123|55|55|55",
         "55"},
        {"lowered arable area, records left",
         "Creek",
         "60",
         "45",
         "50",
         {VekMessage::mrNo},
         true,
         "1|Creek|60|45|50|55",
         "55"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shell.Messages.clear();
        // Given in advance, because the questions come up while OK is being clicked inside
        // Drive().
        Shell.MessageAnswers = c.answers;
        bool stayed = false;
        // Capturing by reference is fine here: the dialog opens and closes within the same turn of
        // the loop, while c and stayed still exist.
        Drive([&](TAddNewPdkForm &Form) {
            EXPECT_EQ(Form.windowTitle(), QStringLiteral("Edit Block Details") + Marker);
            EXPECT_EQ(Form.lbName()->text(), QStringLiteral("Block &Name") + Marker);
            EXPECT_EQ(Form.cbFarm()->currentText(), QStringLiteral("North"));
            // A rename cannot move the paddock to another farm.
            EXPECT_FALSE(Form.cbFarm()->isEnabled());
            // Typing a total area fills nothing on rename.
            Form.edSize()->setText(QStringLiteral("70"));
            EXPECT_NE(Form.edAArea()->text(), QStringLiteral("70"));
            Fill(Form, QLatin1String(c.name), QLatin1String(c.size), QLatin1String(c.arable),
                 QLatin1String(c.workable));
            if (c.saved && qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR")) {
                Form.show();
                Form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/RenamePaddock.png"));
            }
            Form.btOK()->click();
            // Noted inside the runner, since the form is out of reach once ShowRenamePaddock has
            // returned.
            stayed = Form.result() != 1;
        });
        std::unique_ptr<TovQuery> creek = Paddock(CF::PdkCreek);
        EXPECT_EQ(AddNewPdk::ShowRenamePaddock(creek.get(), QStringLiteral("North")), c.saved);
        EXPECT_EQ(stayed, !c.saved);
        // Saved or refused, the caller's query must not be left in the middle of an edit.
        EXPECT_EQ(creek->State(), dsBrowse);
        EXPECT_EQ(Row(CF::PdkCreek), QLatin1String(c.row));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Area FROM SundRecs WHERE JobNo = 8001")), QLatin1String(c.recordArea));
        // The refused name's note, or the area question first.
        ASSERT_FALSE(Shell.Messages.isEmpty());
        // With no answers prepared, the duplicate name must have been refused before the area
        // question could come up.
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(c.answers.isEmpty()
                                                          ? QStringLiteral("This Farm - Block combination")
                                                          : QStringLiteral("You have modified the arable area")))
            << Shell.Messages[0].Text.toStdString();
    }
}
