// The package and harvest unit dialog: its three checks in order with their texts, adding from the units screen
// and the harvest panels' entry point, editing the row of the exact name, the unit fixed from the inventory entry,
// and names users type with quotes, wildcards and blanks saved, found again and shown as typed.
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UnitsOfMeasure.h"
#include "vek/clients/UserCaps.h"
#include "vek/clients/forms/UnitsOfMeasure.h"
#include "vek/db/Units.h"
#include "vek/inventory/forms/InventoryForms.h"
#include "vek/inventory/forms/inv_AddNewPackage.h"
#include "vek/lists/forms/UnitsDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

class PackageDialogTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        for (const char *row : {"(1, 'g', 'Gram', 'M', 1, True, False, False)",
                                "(2, 'kg', 'Kilogram', 'M', 1000, True, False, False)",
                                "(6, 'L', 'Litre', 'L', 1, True, False, False)",
                                "(7, 'kL', 'Kilolitre', 'L', 1000, True, False, False)",
                                "(16, 'ea', 'Each', 'O', 1, True, True, False)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                "UserDefined) VALUES ") +
                 QLatin1String(row));
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (7000, 0)"));
        Units::RefreshUnitsList();
        // As start-up connects them: the units dialogs from the lists, the package dialog from the inventory.
        UnitsDialogs::RegisterUnitsDialogs();
        InventoryForms::Register([](const QString &, std::function<QVariant(const QVariantList &)>) {});
        UserCaps::SetUserIsAdmin(true);
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        UnitsOfMeasure::UnitsDialogs() = {};
        UserCaps::SetUserIsAdmin(false);
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    // The next dialog is filled (a null text leaves the edit as it is) and OK pressed; Results keeps 1 (stored) or
    // 0 (still open), Seen what the dialog showed.
    using Text = std::optional<QString>;
    void Answer(Text Name, Text Unit, Text Multiples, Text Short = std::nullopt, const QString &Shot = QString())
    {
        KeyForms::SetModalRunner([=, this](QDialog *Dialog) {
            auto *form = qobject_cast<TNewPackFprm *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            QStringList units;
            for (int i = 0; i < form->cboUnits()->count(); ++i)
                units << form->cboUnits()->itemText(i);
            Seen = QStringList{form->windowTitle(), form->lblDetails()->text(), form->edtPackName()->text(),
                               form->cboUnits()->currentText(), units.join(QLatin1Char(',')),
                               form->cboUnits()->isEnabled() ? QStringLiteral("free") : QStringLiteral("fixed"),
                               form->btnNewUnit()->isEnabled() ? QStringLiteral("new") : QStringLiteral("no new"),
                               form->edtMultiples()->text()};
            if (Name)
                form->edtPackName()->setText(*Name);
            if (Unit)
                form->cboUnits()->setCurrentIndex(form->cboUnits()->findText(*Unit));
            if (Multiples)
                form->edtMultiples()->setText(*Multiples);
            if (Short)
                form->edtShortName()->setText(*Short);
            if (!Shot.isEmpty())
                SaveShot(form, Shot);
            form->setResult(0);
            form->btOK()->click();
            Results << form->result();
            return form->result() == 1 ? 1 : 2;
        });
    }
    QString Rows()
    {
        return QueryRows(QStringLiteral("SELECT PackName, ShortName, UnitID, Multiples, HarvestUnit FROM Packages "
                                        "ORDER BY PackID"))
            .join(QLatin1Char(';'));
    }

    QList<int> Results;
    QStringList Seen;

private:
    bool m_metric = true;
};

TEST_F(PackageDialogTest, TheUnitsScreenAddsAndEditsThroughTheInventorysDialog)
{
    TUnitsForm form;
    form.Prepare(true);
    ASSERT_TRUE(form.PackButton(0)->isEnabled());
    Answer(QStringLiteral("Drum 200"), QStringLiteral("Litre"), QStringLiteral("200"), QStringLiteral("D200"),
           QStringLiteral("package-add.png"));
    form.PackButton(0)->click();
    EXPECT_EQ(Seen.mid(0, 3), (QStringList{"Add a Package", "Package Details", ""}));
    EXPECT_EQ(Seen.value(5) + Seen.value(6), QStringLiteral("freenew"));
    EXPECT_EQ(Seen.value(7), QStringLiteral("1")); // a new row holds one unit
    Answer(QStringLiteral("Bale"), QStringLiteral("Kilogram"), QStringLiteral("250.5"));
    form.PackButton(3)->click();
    EXPECT_EQ(Seen.mid(0, 2), (QStringList{"Add a Harvest Unit", "Harvest Unit Details"}));
    EXPECT_EQ(Results, (QList<int>{1, 1}));
    // New keys from the counter; HarvestUnit is not IsPackage.
    EXPECT_EQ(Rows(), QStringLiteral("Drum 200|D200|6|200|False;Bale||2|250.5|True"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Min(PackID) FROM Packages")).toInt(), 7000);

    // Editing: the units of the row's type, its unit chosen, its name shown; the rename is stored in place.
    Answer(QStringLiteral("Drum 1000"), QStringLiteral("Kilolitre"), QStringLiteral("1"), std::nullopt,
           QStringLiteral("package-edit.png"));
    form.PackButton(1)->click();
    EXPECT_EQ(Seen.mid(0, 5),
              (QStringList{"Edit a Package", "Edit Package Details", "Drum 200", "Litre", "Litre,Kilolitre"}));
    EXPECT_EQ(Rows(), QStringLiteral("Drum 1000|D200|7|1|False;Bale||2|250.5|True"));
    EXPECT_EQ(form.qryInvPackages()->FieldByName(QStringLiteral("PackName"))->AsString(), QStringLiteral("Drum 1000"));
}

TEST_F(PackageDialogTest, TheChecksRunInOrderAndKeepTheDialogOpen)
{
    for (const char *row : {"(10, 'Drum', 'D', 20, 6, 0)", "(11, 'Bag', 'B', 25, 2, 0)"})
        Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) "
                            "VALUES ") +
             QLatin1String(row));
    const QString please = QStringLiteral("\n\nPlease specify another Package before proceeding.");
    struct Case {
        const char *name, *multiples;
        bool edit; // the row "Drum" edited, else a new one
        const char *note;
    } cases[] = {
        // Multiples first, before the name is looked at.
        {"", "0", false, "Please select a Multiple > 0 before proceeding."},
        {"Bag", "", false, "Please select a Multiple > 0 before proceeding."},
        {"   ", "5", false, "Please specify the Package Name before proceeding."},
        {"dRUM", "5", false, "Package \"dRUM\" already exists"},
        {" bag ", "5", false, "Package \" bag \" already exists"},
        // A rename by letter case only meets its own row.
        {"DRUM", "5", true, "Package \"DRUM\" already exists"},
        {"bag", "5", true, "Package \"bag\" already exists"},
        // Unchanged names skip the test; a new name stores.
        {nullptr, "30", true, nullptr},
        {"Tote", "1000", false, nullptr},
    };
    for (const Case &c : cases) {
        Results.clear();
        Shell.Messages.clear();
        Answer(c.name ? Text(QString::fromUtf8(c.name)) : std::nullopt, QStringLiteral("Litre"),
               QString::fromUtf8(c.multiples));
        QString name = QStringLiteral("Drum");
        int unit = 6;
        const bool ok = c.edit ? inv_AddNewPackage::ShowEditPackage(unit, name, QStringLiteral("Litre"), true)
                               : inv_AddNewPackage::ShowNewPackage(-1, unit, name, true, false);
        const std::string at = c.name ? c.name : "(unchanged)";
        EXPECT_EQ(ok, c.note == nullptr) << at;
        if (c.note) {
            EXPECT_EQ(Results, QList<int>{0}) << at;
            ASSERT_EQ(Shell.Messages.size(), 1) << at;
            const QString text = QString::fromUtf8(c.note);
            EXPECT_EQ(Shell.Messages[0].Text, text.contains(QLatin1String("exists")) ? text + please : text) << at;
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note")) << at;
            EXPECT_EQ(Shell.Messages[0].Caption, c.edit ? QStringLiteral("Edit a Package") : QStringLiteral("Add a Package"))
                << at;
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty()) << at;
        }
    }
    EXPECT_EQ(Rows(), QStringLiteral("Drum|D|6|30|False;Bag|B|2|25|False;Tote||6|1000|False"));
    // No row of the name: nothing is shown.
    QString missing = QStringLiteral("drum");
    int unit = 6;
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "no dialog for a name no package has";
        return 2;
    });
    EXPECT_FALSE(inv_AddNewPackage::ShowEditPackage(unit, missing, QStringLiteral("Litre"), true));
}

TEST_F(PackageDialogTest, AFixedUnitOffersOnlyThatUnitAndAFreeOneItsType)
{
    struct Case {
        int unitID;
        bool fixed;
        const char *units, *state;
    } cases[] = {
        {6, true, "Litre", "fixedno new"},
        {6, false, "Litre,Kilolitre", "freenew"},
        {-1, false, "Gram,Kilogram,Litre,Kilolitre,Each", "freenew"},
        // A unit missing from the list: its type letter is "?", which no unit has.
        {99, false, "", "freenew"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString name = QStringLiteral("Can %1").arg(++n);
        Answer(name, std::nullopt, QStringLiteral("2"));
        int unit = -1;
        QString stored;
        const bool ok = inv_AddNewPackage::ShowNewPackage(c.unitID, unit, stored, true, c.fixed);
        EXPECT_EQ(Seen.value(4), QLatin1String(c.units)) << c.unitID;
        EXPECT_EQ(Seen.value(5) + Seen.value(6), QLatin1String(c.state)) << c.unitID;
        if (*c.units) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(stored, name);
            EXPECT_EQ(unit, c.unitID > 0 ? c.unitID : 1);
        }
    }
}

TEST_F(PackageDialogTest, HostileNamesAreStoredFoundAgainAndShownAsTyped)
{
    const char *names[] = {"O'Brien's \"best\"", "50% off", "drum_1", "*all*", "[bulk]", "a; DROP TABLE Units",
                           " leading blank", "Fût à Ölçü 20"};
    TUnitsForm form;
    form.Prepare(true);
    for (const char *name : names) {
        Results.clear();
        Answer(QString::fromUtf8(name), QStringLiteral("Litre"), QStringLiteral("5"), QString::fromUtf8(name));
        form.PackButton(0)->click();
        EXPECT_EQ(Results, QList<int>{1}) << name;
        // The list shows it as typed and lands on it.
        EXPECT_EQ(form.qryInvPackages()->FieldByName(QStringLiteral("PackName"))->AsString(), QString::fromUtf8(name))
            << name;
    }
    const int stored = Scalar(QStringLiteral("SELECT Count(*) FROM Packages")).toInt();
    EXPECT_EQ(stored, int(std::size(names)));
    for (const char *name : names) {
        const QString typed = QString::fromUtf8(name);
        // Found again by the duplicate test, in another letter case; refused with the name as typed.
        Shell.Messages.clear();
        Results.clear();
        Answer(typed.toUpper(), QStringLiteral("Litre"), QStringLiteral("5"));
        form.PackButton(0)->click();
        EXPECT_EQ(Results, QList<int>{0}) << name;
        ASSERT_EQ(Shell.Messages.size(), 1) << name;
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Package \"%1\" already exists").arg(typed.toUpper())))
            << name;
        // Edited by its exact name: the dialog shows it as stored.
        QString edited = typed;
        int unit = 6;
        Answer(std::nullopt, std::nullopt, QStringLiteral("6"));
        EXPECT_TRUE(inv_AddNewPackage::ShowEditPackage(unit, edited, QStringLiteral("Litre"), true)) << name;
        EXPECT_EQ(Seen.value(2), typed);
        EXPECT_EQ(edited, typed);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Packages WHERE Multiples = 6")).toInt(), stored);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Units")), QStringLiteral("5"));
}

} // namespace
