// The units of measure screen reaches its dialogs once they are registered: user units through the units
// maintenance dialog, inventory packages and special harvest units through the package dialog.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UnitsOfMeasure.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Units.h"
#include "vek/lists/UnitsDialogs.h"
#include "vek/lists/fmUnitsMaint.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the units screen against a seeded database, with a scripted modal runner standing in for
// the user at the dialogs. A test installs the runner first and then clicks a screen button: the
// click opens the dialog, and the runner fills it, presses OK and hands the result back to the
// screen. The outcome is then read twice, from the stored rows and from the screen's own datasets.
// The runner, dialog registry, admin flag and metric flag are shared by the whole process, so
// TearDown has to put them back.
class UnitsDialogsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // Bag is the one user-defined unit here, so the user list starts with 1 record, and the
        // counts of 2 and then 1 in the first test build on that.
        for (const char *row : {"(2, 'kg', 'Kilogram', 'M', 1000, True, False, False)",
                                "(6, 'L', 'Litre', 'L', 1, True, False, False)",
                                "(7, 't', 'Tonne', 'M', 1000000, True, False, False)",
                                "(60, 'bg', 'Bag', 'M', 25000, True, False, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                "UserDefined) VALUES ") +
                 QLatin1String(row));
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
        // Refreshed after the inserts, so that the list is read with the four units in place.
        Units::RefreshUnitsList();
        UnitsDialogs::RegisterUnitsDialogs();
        UserCaps::SetUserIsAdmin(true);
    }
    // Undoes the shared state while the fixture's database still exists; the base class goes last
    // for that reason.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        UnitsOfMeasure::UnitsDialogs() = {};
        UserCaps::SetUserIsAdmin(false);
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    // Replaces the text through key events, so the edit reacts as it would to a user. An empty
    // Text sends just the Delete and leaves the field blank, which the "no name" refusal relies
    // on.
    static void Type(QLineEdit *Edit, const QString &Text)
    {
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
    }
    // The package dialog is filled and OK pressed; what it returns (1 stored, 0 still open) is kept.
    void Package(const QString &Name, const QString &Short, const QString &Unit, const QString &Multiples)
    {
        // The strings are captured by copy: the runner is called by a later click, when the
        // temporaries passed to Package are already gone.
        KeyForms::SetModalRunner([=, this](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmPackageMaint *>(Dialog);
            // An ASSERT cannot be used in a lambda that returns a value, hence the EXPECT followed
            // by a plain null check.
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            Type(form->edtPackName(), Name);
            Type(form->edtShortName(), Short);
            form->cboUnit()->setCurrentIndex(form->cboUnit()->findText(Unit));
            Type(form->edtMultiples(), Multiples);
            // A picture of the filled dialog is saved on request through the environment;
            // otherwise this step is skipped.
            if (qEnvironmentVariableIsSet("VEK_SHOT_DIR"))
                form->grab().save(qEnvironmentVariable("VEK_SHOT_DIR") + QStringLiteral("/packagemaint.png"));
            // Set to 0 beforehand, so that a 0 after the click means OK refused and left the
            // dialog open.
            form->setResult(0);
            form->btOK()->click();
            // The raw result is kept before it is translated: a refused dialog records 0 here, yet
            // the screen is told 2 and so does not take it as stored.
            Results << form->result();
            return form->result() == 1 ? 1 : 2;
        });
    }
    // Grows by one entry for each dialog run by Package; clear it before checking a single run.
    QList<int> Results;

private:
    bool m_metric = true;
};

} // namespace

// Add, edit and delete run on one form and depend on their order: each step works on the record
// the step before left current.
TEST_F(UnitsDialogsTest, UserUnitsAreAddedEditedAndDeletedFromTheScreen)
{
    TUnitsForm form;
    form.Prepare(true);
    for (int tag : {0, 1, 2})
        EXPECT_TRUE(form.UnitButton(tag)->isEnabled()) << tag;
    // Nothing is captured, which works because Type is static.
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
    EXPECT_EQ(form.qryUserUnits()->RecordCount(), 2);
    EXPECT_EQ(form.qryUserUnits()->FieldByName(QStringLiteral("LongUnit"))->AsString(), QStringLiteral("Drum"));
    // Taken from the current record, the new Drum, so the later checks can tell an edit in place
    // from a delete and insert.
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

    // Bag must survive: the count falls from 2 to 1 while the Drum's ID is gone from the table.
    form.UnitButton(2)->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID = %1").arg(id)), QStringLiteral("0"));
    EXPECT_EQ(form.qryUserUnits()->RecordCount(), 1);
}

// Buttons 0 and 3 add to the inventory and harvest lists, button 1 edits the inventory one. The
// refusals further down need Bale to be stored already.
TEST_F(UnitsDialogsTest, PackagesJoinTheirListAndKeepUniqueNames)
{
    TUnitsForm form;
    form.Prepare(true);
    EXPECT_TRUE(form.PackButton(0)->isEnabled());
    EXPECT_TRUE(form.PackButton(3)->isEnabled());
    EXPECT_FALSE(form.PackButton(1)->isEnabled()); // nothing to edit yet

    Package(QStringLiteral("Drum 200"), QStringLiteral("D200"), QStringLiteral("Litre"), QStringLiteral("200"));
    form.PackButton(0)->click();
    Package(QStringLiteral("Bale"), QStringLiteral("BL"), QStringLiteral("Tonne"), QStringLiteral("0.25"));
    form.PackButton(3)->click();
    EXPECT_EQ(Results, (QList<int>{1, 1}));
    // One value is compared, so the sort matters: Bale comes before Drum 200. In its text 7 is the
    // ID of Tonne and -1 is how True reads once joined to a string.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PackName & '|' & ShortName & '|' & UnitID & '|' & Multiples & '|' & "
                                    "HarvestUnit FROM Packages ORDER BY PackName")),
              QStringLiteral("Bale|BL|7|0.25|-1"));
    EXPECT_EQ(form.qryInvPackages()->FieldByName(QStringLiteral("PackName"))->AsString(), QStringLiteral("Drum 200"));
    EXPECT_EQ(form.qryHarvestUnits()->RecordCount(), 1);
    EXPECT_TRUE(form.PackButton(1)->isEnabled());

    // Refusals keep the dialog open: a name in use (in either list), no name, multiples that are no number.
    struct {
        // "bale" clashes with the harvest unit "Bale" although it is added as an inventory
        // package, so case is ignored. "0" is a number but still fails, as the multiples must be
        // above it.
        const char *name, *multiples, *note;
    } refused[] = {
        {"bale", "1", "Package \"bale\" already exists"},
        {"", "1", "\"Package Name\" must have a value"},
        {"Tote", "many", "\"Multiples\" must be a number above 0"},
        {"Tote", "0", "\"Multiples\" must be a number above 0"},
    };
    for (const auto &r : refused) {
        // Both lists are emptied because the checks below expect exactly one entry from this case.
        Results.clear();
        Shell.Messages.clear();
        Package(QLatin1String(r.name), QString(), QStringLiteral("Litre"), QLatin1String(r.multiples));
        form.PackButton(0)->click();
        EXPECT_EQ(Results, QList<int>{0}) << r.note;
        ASSERT_EQ(Shell.Messages.size(), 1) << r.note;
        EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(r.note));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Packages")), QStringLiteral("2"));

    // Editing renames the package in place; the list follows the new name.
    Package(QStringLiteral("Drum 205"), QStringLiteral("D205"), QStringLiteral("Litre"), QStringLiteral("205"));
    // Works on the inventory list's current record, Drum 200. Bale has HarvestUnit -1, so the
    // filter on 0 in the query below leaves the renamed package alone.
    form.PackButton(1)->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PackName & '|' & Multiples & '|' & HarvestUnit FROM Packages WHERE "
                                    "HarvestUnit = 0")),
              QStringLiteral("Drum 205|205|0"));
    EXPECT_EQ(form.qryInvPackages()->FieldByName(QStringLiteral("PackName"))->AsString(), QStringLiteral("Drum 205"));
}
