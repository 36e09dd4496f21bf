// The client's own units of measure: the add and edit dialog, its checks and scale line, and the deletion of a
// unit that nothing uses any more.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/clients/forms/UnitsOfMeasure.h"
#include "vek/clients/UserCaps.h"
#include "vek/lists/forms/UnitsDialogs.h"
#include "vek/lists/forms/fmUnitsMaint.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace fmUnitsMaint;

namespace {

class UnitsMaint : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // ID, short, long, type, scale, metric, imperial, user-defined
        for (const char *row :
             {"(1, 'g', 'Gram', 'M', 1, True, False, False)", "(2, 'kg', 'Kilogram', 'M', 1000, True, False, False)",
              "(6, 'L', 'Litre', 'L', 1, True, False, False)", "(11, 'ha', 'Hectare', 'A', 1, True, False, False)",
              "(16, 'ea', 'Each', 'O', 1, True, True, False)", "(19, 'lb', 'Pound', 'M', 1, False, True, False)",
              "(25, 'ac', 'Acre', 'A', 1, False, True, False)", "(60, 'bg', 'Bag', 'M', 25000, True, False, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                "UserDefined) VALUES ") +
                 QLatin1String(row));
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        // The foreign-key metadata as the program folder gets it.
        ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
        Units::RefreshUnitsList();
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }

    // The dialog is answered by Act, which returns after pressing a button (or not: the dialog then counts as
    // closed by the window's close box). Captions of every dialog shown are collected.
    void Answer(std::function<void(TfrmUnitsMaint *)> Act)
    {
        KeyForms::SetModalRunner([this, Act](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmUnitsMaint *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            Captions << form->windowTitle();
            form->setResult(0);
            Act(form);
            return form->result();
        });
    }
    static void Type(QLineEdit *Edit, const QString &Text)
    {
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
    }
    static void Fill(TfrmUnitsMaint *Form, const QString &Long, const QString &Short, int Type_, const QString &Scale)
    {
        Type(Form->edtLongUnit(), Long);
        Type(Form->edtUnit(), Short);
        Form->cboType()->setCurrentIndex(Type_);
        Type(Form->edtScale(), Scale);
    }
    QString Row(int UnitID)
    {
        return Scalar(QStringLiteral("SELECT Unit & '|' & LongUnit & '|' & Type & '|' & Scale & '|' & IsMetric & '|' & "
                                     "IsImperial & '|' & UserDefined FROM Units WHERE UnitID = %1")
                          .arg(UnitID));
    }
    QStringList Notes() const
    {
        QStringList texts;
        for (const VekMessage::TMessageRequest &m : Shell.Messages)
            texts << m.Caption + QStringLiteral(" / ") + m.Heading + QStringLiteral(" / ") + m.Text;
        return texts;
    }

    QStringList Captions;

private:
    bool m_metric = true;
};

enum { kArea, kDistance, kLiquid, kMass, kOther };

// The screen's dialogs registered, as start-up does, for an administrator.
class UnitsDialogsTest : public UnitsMaint {
protected:
    void SetUp() override
    {
        UnitsMaint::SetUp();
        UnitsDialogs::RegisterUnitsDialogs();
        UserCaps::SetUserIsAdmin(true);
    }
    void TearDown() override
    {
        UnitsOfMeasure::UnitsDialogs() = {};
        UserCaps::SetUserIsAdmin(false);
        UnitsMaint::TearDown();
    }
};

} // namespace

TEST_F(UnitsMaint, TheScaleLineNamesTheBaseUnitOfTheTypeOrItem)
{
    struct Case {
        bool metric;
        int type;
        const char *base;
        bool enabled;
    };
    const Case cases[] = {
        {true, kMass, "Grams", true},  {true, kArea, "Hectares", true},  {true, kLiquid, "Litres", true},
        {true, kOther, "Each", true},  {true, kDistance, "Item", false}, {false, kMass, "Pounds", true},
        {false, kArea, "Acres", true}, {false, kLiquid, "Item", false},  {false, kOther, "Each", true},
    };
    for (const Case &c : cases) {
        Units::UseMetricUnits = c.metric;
        Units::RefreshUnitsList();
        TovTable table;
        table.SetDatabaseName(QStringLiteral("VekLocal"));
        table.SetTableName(QStringLiteral("Units"));
        table.Open();
        table.Append();
        TfrmUnitsMaint form(&table, QStringLiteral("Add a Unit of Measure"));
        form.cboType()->setCurrentIndex(c.type);
        const std::string at = std::to_string(c.metric) + "/" + std::to_string(c.type);
        EXPECT_EQ(form.lblBaseUnit()->text(), QLatin1String(c.base)) << at;
        EXPECT_EQ(form.edtScale()->isEnabled(), c.enabled) << at;
        EXPECT_EQ(form.lblScale()->isEnabled(), c.enabled) << at;
        EXPECT_EQ(table.FieldByName(QStringLiteral("Type"))->AsString(), TfrmUnitsMaint::TypeLetter(c.type)) << at;
        // A new row has no scale: the line shows 1.
        EXPECT_EQ(form.edtScale()->text(), QStringLiteral("1")) << at;
        table.Cancel();
    }
}

TEST_F(UnitsMaint, AddingStoresTheUnitWithItsScaleAndTheMeasurementSystemOfTheMoment)
{
    struct Case {
        const char *scale;
        bool metric;
        const char *stored;
    };
    // A scale is replaced only when empty or not above 0; a quarter of the base unit stays a quarter.
    const Case cases[] = {
        {"", true, "1"},        {"0", true, "1"},      {"-2", false, "1"},
        {"0.25", true, "0.25"}, {"0.6", false, "0.6"}, {"12.5", true, "12.5"},
    };
    int n = 0;
    for (const Case &c : cases) {
        Units::UseMetricUnits = c.metric;
        const QString name = QStringLiteral("Scoop %1").arg(++n);
        Answer([&](TfrmUnitsMaint *f) {
            Fill(f, name, QStringLiteral("sc%1").arg(n), kMass, QLatin1String(c.scale));
            f->btOK()->click();
        });
        const int id = AddUserUnitOfMeasure();
        ASSERT_GE(id, 5000) << c.scale;
        EXPECT_EQ(Row(id),
                  QStringLiteral("sc%1|%2|M|%3|%4|%5|-1")
                      .arg(n)
                      .arg(name, QLatin1String(c.stored), c.metric ? QStringLiteral("-1") : QStringLiteral("0"),
                           c.metric ? QStringLiteral("0") : QStringLiteral("-1")))
            << c.scale;
        // The units list knows the new unit at once.
        ASSERT_NE(Units::GetUnitInfo(id, 1), nullptr);
        EXPECT_EQ(Units::GetUnitScale(id), QString::fromLatin1(c.stored).toDouble());
    }
    EXPECT_EQ(Captions.first(), QStringLiteral("Add a Unit of Measure"));
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Notes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty());

    // Cancelling adds nothing.
    const QString before = Scalar(QStringLiteral("SELECT Count(*) FROM Units"));
    Answer([](TfrmUnitsMaint *f) {
        Fill(f, QStringLiteral("Never"), QStringLiteral("nv"), kMass, QStringLiteral("3"));
        f->btCancel()->click();
    });
    EXPECT_EQ(AddUserUnitOfMeasure(), -1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units")), before);
}

TEST_F(UnitsMaint, TheChecksKeepTheDialogOpenWithTheirNotes)
{
    struct Case {
        const char *longName;
        const char *shortName;
        const char *note;
    };
    const Case cases[] = {
        {"  ", "x", "Please specify the Long Unit Name before proceeding."},
        {"kilogram", "x",
         "Long Unit Name \"kilogram\" already exists\n\nPlease specify another Long Unit Name before proceeding."},
        {" Bucket ", "  ", "Please specify the Unit Short Name before proceeding."},
    };
    for (const Case &c : cases) {
        Shell.Messages.clear();
        bool stayedOpen = false;
        QString focused;
        Answer([&](TfrmUnitsMaint *f) {
            f->show();
            Fill(f, QLatin1String(c.longName), QLatin1String(c.shortName), kMass, QStringLiteral("2"));
            f->btOK()->click();
            stayedOpen = f->result() == 0;
            focused = f->focusWidget() ? f->focusWidget()->objectName() : QString();
            f->btCancel()->click();
        });
        EXPECT_EQ(AddUserUnitOfMeasure(), -1) << c.longName;
        EXPECT_TRUE(stayedOpen) << c.longName;
        // Cancel with the refused unit typed asks before throwing it away (answered No).
        ASSERT_EQ(Shell.Messages.size(), 2) << c.longName;
        EXPECT_EQ(Shell.Messages[1].Text,
                  QStringLiteral("Do you wish to save the changes made in Add a Unit of Measure?"));
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Add a Unit of Measure"));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
        EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.note));
        EXPECT_EQ(focused, QString::fromLatin1(c.note).contains(QLatin1String("Short")) ? QStringLiteral("edtUnit")
                                                                                        : QStringLiteral("edtLongUnit"))
            << c.longName;
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units WHERE UserDefined <> 0")), QStringLiteral("1"));
}

// A scale typed as letters is refused when the box is left and by OK, and the unit is not stored with the scale 1.
TEST_F(UnitsMaint, AScaleOfLettersIsRefusedAndNothingIsStored)
{
    const QString before = Scalar(QStringLiteral("SELECT Count(*) FROM Units"));
    bool stayedOpen = false;
    Answer([&](TfrmUnitsMaint *f) {
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        Fill(f, QStringLiteral("Scoop"), QStringLiteral("sc"), kMass, QStringLiteral("abc"));
        f->edtScale()->setFocus();
        QTest::keyClick(f->edtScale(), Qt::Key_Tab);
        EXPECT_EQ(Notes(), QStringList{QStringLiteral("Add a Unit of Measure / Please Note / 'abc' is not a valid "
                                                      "value for Is Equal to. It takes a number.")});
        EXPECT_EQ(QApplication::focusWidget(), f->edtScale());
        Shell.Messages.clear();
        QTest::mouseClick(f->btOK(), Qt::LeftButton);
        stayedOpen = f->result() == 0;
        EXPECT_EQ(Shell.Messages.size(), 1);
        f->btCancel()->click();
    });
    EXPECT_EQ(AddUserUnitOfMeasure(), -1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units")), before);
}

TEST_F(UnitsMaint, EditingSavesOnlyAChangeAndRestampsTheMeasurementSystem)
{
    // Not a unit: no dialog.
    Answer([](TfrmUnitsMaint *) { ADD_FAILURE() << "no dialog for a missing unit"; });
    EXPECT_FALSE(EditUnit(999));
    EXPECT_TRUE(Captions.isEmpty());

    // OK without a change closes as cancelled.
    Answer([](TfrmUnitsMaint *f) { f->btOK()->click(); });
    EXPECT_FALSE(EditUnit(60));
    EXPECT_EQ(Row(60), QStringLiteral("bg|Bag|M|25000|-1|0|-1"));

    // Its own name in other letters passes the uniqueness check; the system of the moment is stored.
    Units::UseMetricUnits = false;
    Answer([](TfrmUnitsMaint *f) {
        EXPECT_EQ(f->edtScale()->text(), QStringLiteral("25000"));
        Type(f->edtLongUnit(), QStringLiteral("BAG"));
        Type(f->edtScale(), QStringLiteral("20000"));
        f->btOK()->click();
    });
    EXPECT_TRUE(EditUserUnitOfMeasure(60));
    EXPECT_EQ(Captions.last(), QStringLiteral("Edit a Unit of Measure"));
    EXPECT_EQ(Row(60), QStringLiteral("bg|BAG|M|20000|0|-1|-1"));
    EXPECT_EQ(Units::GetUnitScale(60), 20000);
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Notes().join(QLatin1Char('\n')).toStdString();

    // Cancel leaves the row.
    Answer([](TfrmUnitsMaint *f) {
        Type(f->edtUnit(), QStringLiteral("zz"));
        f->btCancel()->click();
    });
    EXPECT_FALSE(EditUnit(60));
    EXPECT_EQ(Row(60), QStringLiteral("bg|BAG|M|20000|0|-1|-1"));
}

TEST_F(UnitsMaint, AUnitStillInUseCannotBeDeleted)
{
    struct Case {
        const char *use;   // a statement that makes unit 60 used
        const char *undo;  // and the one that frees it again
        const char *table; // named in the note; empty: the packages note
    };
    const Case cases[] = {
        {"INSERT INTO Packages (PackID, PackName, Multiples, UnitID) VALUES (7, '1 bag', 1, 60)",
         "DELETE FROM Packages", ""},
        {"INSERT INTO Consumables (ConID, Consumable, Type, PurchUnits) VALUES (3001, 'Urea', 1, 60)",
         "DELETE FROM Consumables", "Consumables"},
        {"INSERT INTO Consumables (ConID, Consumable, Type, SundUnitId) VALUES (3002, 'Twine', 4, 60)",
         "DELETE FROM Consumables", "Consumables"},
        {"INSERT INTO CropNames (CropID, CropName, HarvestUnit) VALUES (3003, 'Wheat', 60)", "DELETE FROM CropNames",
         "CropNames"},
        {"INSERT INTO CropVarieties (VarietyID, CropID, Variety, SeedCostUnit) VALUES (3004, 1, 'Gladius', 60)",
         "DELETE FROM CropVarieties", "CropVarieties"},
        {"INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, DenominatorUnitID) VALUES (3005, 1, 60)",
         "DELETE FROM ConsumablesActiveIngredients", "ConsumablesActiveIngredients"},
    };
    for (const Case &c : cases) {
        Shell.Messages.clear();
        Exec(QLatin1String(c.use));
        EXPECT_FALSE(DelUnit(60)) << c.use;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID = 60")), QStringLiteral("1"));
        ASSERT_EQ(Shell.Messages.size(), 1) << c.use;
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a Unit of Measure"));
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
        const QString expected =
            *c.table ? QStringLiteral("I cannot delete this unit as you have one or more records in %1 that use this "
                                      "unit.\n\nPlease change these records before proceeding.")
                           .arg(QLatin1String(c.table))
                     : QStringLiteral("I cannot delete this unit as you have one or more packages defined in this "
                                      "unit.\n\nPlease remove these packages before proceeding.");
        EXPECT_EQ(Shell.Messages[0].Text, expected);
        Exec(QLatin1String(c.undo));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();

    // Freed, it goes without a question, and the units list forgets it.
    Shell.Messages.clear();
    ASSERT_NE(Units::GetUnitInfo(60, 1), nullptr);
    EXPECT_TRUE(DelUnit(60));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID = 60")), QStringLiteral("0"));
    EXPECT_EQ(Units::GetUnitInfo(60, 1), nullptr);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // A unit that is not there: nothing removed, false.
    EXPECT_FALSE(DelUnit(60));
}

TEST_F(UnitsMaint, DeletingJoinsTheCallersTransaction)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    EXPECT_TRUE(DelUnit(60));
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID = 60")), QStringLiteral("0"));
    db->Rollback();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID = 60")), QStringLiteral("1"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(UnitsMaint, ScreenshotOfTheDialog)
{
    Units::RefreshUnitsList();
    TovTable table;
    table.SetDatabaseName(QStringLiteral("VekLocal"));
    table.SetTableName(QStringLiteral("Units"));
    table.Open();
    ASSERT_TRUE(table.Locate(QStringLiteral("UnitID"), 60));
    TfrmUnitsMaint form(&table, QStringLiteral("Edit a Unit of Measure"));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.edtLongUnit()->text(), QStringLiteral("Bag"));
    EXPECT_EQ(form.cboType()->currentText(), QStringLiteral("Mass"));
    EXPECT_EQ(form.lblBaseUnit()->text(), QStringLiteral("Grams"));
    // VEK_SHOT_DIR keeps the picture for a look; otherwise it goes to the sandbox.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR", TestSupport::SandboxDir());
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("units-maint.png"))));
}

TEST_F(UnitsDialogsTest, UserUnitsAreAddedEditedAndDeletedFromTheScreen)
{
    TUnitsForm form;
    form.Prepare(true);
    for (int tag : {0, 1, 2})
        EXPECT_TRUE(form.UnitButton(tag)->isEnabled()) << tag;
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *unit = qobject_cast<TfrmUnitsMaint *>(Dialog);
        EXPECT_NE(unit, nullptr);
        if (!unit)
            return 2;
        Type(unit->edtLongUnit(), QStringLiteral("Drum"));
        Type(unit->edtUnit(), QStringLiteral("dr"));
        unit->cboType()->setCurrentIndex(2); // liquid
        Type(unit->edtScale(), QStringLiteral("200"));
        unit->btOK()->click();
        return unit->result();
    });
    form.UnitButton(0)->click();
    EXPECT_EQ(form.qryUserUnits()->RecordCount(), 2); // Bag and the new one
    EXPECT_EQ(form.qryUserUnits()->FieldByName(QStringLiteral("LongUnit"))->AsString(), QStringLiteral("Drum"));
    const int id = form.qryUserUnits()->FieldByName(QStringLiteral("UnitID"))->AsInteger();

    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *unit = static_cast<TfrmUnitsMaint *>(Dialog);
        Type(unit->edtLongUnit(), QStringLiteral("Big Drum"));
        unit->btOK()->click();
        return unit->result();
    });
    form.UnitButton(1)->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LongUnit FROM Units WHERE UnitID = %1").arg(id)), QStringLiteral("Big Drum"));
    EXPECT_EQ(form.qryUserUnits()->FieldByName(QStringLiteral("UnitID"))->AsInteger(), id);

    form.UnitButton(2)->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID = %1").arg(id)), QStringLiteral("0"));
    EXPECT_EQ(form.qryUserUnits()->RecordCount(), 1);
}

