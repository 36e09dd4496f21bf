// The farm dialog: refused characters dropped as typed, the empty and duplicate names refused with their notes,
// an edited farm keeping its name, a new farm's ID (the agistment farm's when named so with livestock on), Cancel
// changing nothing, and the New Zealand numbers loaded and written with the farm.
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/UseCountry.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/paddocks/forms/FarmDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace CF = CroppingFixture;
using FarmNumbers::TKind;

namespace {

// Drives the farm dialog through ShowFarmDialog and checks the name handed back, the notes shown
// and the rows stored. Run installs a modal runner that passes the form to the test's steps and
// turns its result into an answer; the layout test builds the form directly. The name passed in
// decides whether a farm is added or edited, and the country in force when the form is built
// decides its layout. Edits in the number grids stay in the form until OK.
class FarmDialogTest : public TCroppingClientTest {
protected:
    // The runner and the country object outlive a test, so both go before the base class tears
    // down; otherwise a New Zealand test would affect the one after it.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Country::FreeCountryObject();
        TCroppingClientTest::TearDown();
    }
    // Runs the dialog on Name with Act driving it; the dialog's answer and the name given back.
    bool Run(QString &Name, const std::function<void(TNewFarmForm &)> &Act)
    {
        // Act is copied into the runner, which stays installed after Run returns.
        KeyForms::SetModalRunner([Act](QDialog *Dialog) {
            auto *form = dynamic_cast<TNewFarmForm *>(Dialog);
            if (!form)
                return 2;
            Act(*form);
            // Only 1 counts as OK. A form that was cancelled or left open by a refused OK answers
            // 2, as does a dialog of another type.
            return form->result() == 1 ? 1 : 2;
        });
        return FarmDialog::ShowFarmDialog(Name);
    }
    QString Farms() { return Rows(QStringLiteral("SELECT FarmID, Farm, NearestTown FROM Farms ORDER BY FarmID")); }
    // Columns are joined with | and rows with a space, so "60|A-60|1 7001|A-new|2" is two rows.
    static QString Rows(const QString &SQL) { return QueryRows(SQL).join(QLatin1Char(' ')); }
};

} // namespace

TEST_F(FarmDialogTest, NamesAreFilteredCheckedAndSavedWithANewID)
{
    // An empty name opens the dialog for a new farm.
    QString name;
    EXPECT_TRUE(Run(name, [this](TNewFarmForm &Form) {
        EXPECT_TRUE(Form.IsNewFarm());
        Form.btOK()->click();
        // value(0) yields an empty message when none was shown, so a missing note fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("Please specify the Farm before proceeding."));
        EXPECT_EQ(Shell.Messages.value(0).Heading, QStringLiteral("Please Note"));
        QTest::keyClicks(Form.edName(), QStringLiteral("so/uth:"));
        EXPECT_EQ(Form.edName()->text(), QStringLiteral("south"));
        // The seeded farm is South, so the refusal of "south" shows that the duplicate check
        // ignores case.
        Form.btOK()->click();
        EXPECT_EQ(Shell.Messages.value(1).Text, QStringLiteral("Farm \"south\" already exists\n\nPlease specify "
                                                               "another Farm before proceeding."));
        EXPECT_NE(Form.result(), 1);
        // The blanks around the name are trimmed before it is stored and handed back, leaving
        // "East".
        Form.edName()->setText(QStringLiteral("  East "));
        Form.edTown()->setText(QStringLiteral("Dubbo"));
        Form.btOK()->click();
    }));
    EXPECT_EQ(name, QStringLiteral("East"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FarmID, ClientID, Farm, NearestTown FROM Farms WHERE Farm = 'East'")),
              QStringLiteral("7000|1|East|Dubbo"));

    // An edited farm keeping its name (in another case) passes; its row is updated, no new one made.
    name = QStringLiteral("NORTH");
    const QString before = Farms();
    EXPECT_TRUE(Run(name, [](TNewFarmForm &Form) {
        EXPECT_FALSE(Form.IsNewFarm());
        Form.edName()->setText(QStringLiteral("North"));
        Form.edTown()->setText(QStringLiteral("Bourke"));
        Form.btOK()->click();
    }));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FarmID, Farm, NearestTown FROM Farms WHERE FarmID = %1").arg(CF::FarmNorth)),
              QStringLiteral("1|North|Bourke"));
    // East is already among the five, so the edit added no row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms")), QStringLiteral("5"));

    // Cancel changes nothing.
    const QString kept = Farms();
    name = QStringLiteral("South");
    EXPECT_FALSE(Run(name, [](TNewFarmForm &Form) {
        Form.edName()->setText(QStringLiteral("Renamed"));
        Form.reject();
    }));
    EXPECT_EQ(Farms(), kept);
    EXPECT_EQ(name, QStringLiteral("South"));
    // Guards the test itself: the edit to Bourke must have changed the snapshot, or comparing
    // snapshots after Cancel would prove nothing.
    EXPECT_NE(before, kept);
}

TEST_F(FarmDialogTest, ANewFarmKeepsEveryLetterTypedAndStopsAtItsColumn)
{
    QString name;
    // The first 20 characters are "Glen" to "Downs" plus the space after it: 4+1+3+1+4+1+5+1. The
    // field therefore ends in a blank, and the stored name is the 19 characters left after
    // trimming.
    const QString typed = QStringLiteral("Glen \u00d8rd \u0416\u043e\u0440\u0430 Downs Station");
    EXPECT_TRUE(Run(name, [&](TNewFarmForm &Form) {
        Form.show();
        // Each key event carries its letter as text. Characters from 0x80 up have no simple key
        // code here, so they go with Key_unknown and the field has to accept them by their text.
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, Form.edName(), c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode())
                                                                                 : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        EXPECT_EQ(Form.edName()->text(), typed.left(20));
        Form.btOK()->click();
    }));
    EXPECT_EQ(name, typed.left(20).trimmed());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 7000")), typed.left(20).trimmed());
}

TEST_F(FarmDialogTest, ANewFarmNamedAsTheAgistmentFarmWithLivestockBecomesIt)
{
    // Frees the ID -10 and the name, so that the dialog has to create this farm again.
    Exec(QStringLiteral("DELETE FROM Farms WHERE FarmID = -10"));
    Version::Flags().UseLivestock = true;
    QString name;
    EXPECT_TRUE(Run(name, [](TNewFarmForm &Form) {
        // The odd casing shows that the name is matched without regard to case but stored as
        // typed.
        Form.edName()->setText(QStringLiteral("agisted LIVESTOCK"));
        Form.btOK()->click();
    }));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = -10")), QStringLiteral("agisted LIVESTOCK"));
}

TEST_F(FarmDialogTest, LayoutsFollowTheCountry)
{
    UseCountry(0);
    Version::Flags().UseLivestock = true;
    {
        // The inner block destroys this form before the country changes, as a form takes its
        // layout from the country it was built under.
        TNewFarmForm form(QStringLiteral("North"));
        EXPECT_FALSE(form.NewZealand());
        // The form is never shown, so isVisible would be false for its children in either layout;
        // isHidden tells whether a field was hidden explicitly.
        EXPECT_FALSE(form.edPIC()->isHidden());
        EXPECT_TRUE(form.edCode()->isHidden()); // ShowCACode off
        // The two fields share one line of the layout, even while the code field is hidden.
        EXPECT_EQ(form.edPIC()->geometry().top(), form.edCode()->geometry().top());
        EXPECT_EQ(form.grdADG()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    UseCountry(1);
    TNewFarmForm form(QStringLiteral("North"));
    EXPECT_TRUE(form.NewZealand());
    EXPECT_FALSE(form.Grid(FarmNumbers::nkSupply)->isHidden());
    EXPECT_FALSE(form.EditButton(FarmNumbers::nkSupply)->isEnabled());
}

TEST_F(FarmDialogTest, NewZealandNumbersAreLoadedAndWrittenWithTheFarm)
{
    UseCountry(1);
    Exec(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (1, 'Cattle')"));
    Exec(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (2, 'Deer')"));
    Exec(QStringLiteral("INSERT INTO FarmSupplyNumbers (SupplyNumberID, FarmID, ClientID, SupplyNumber) VALUES (50, "
                        "%1, 1, 'S-50')")
             .arg(CF::FarmNorth));
    Exec(QStringLiteral("INSERT INTO FarmSupplyNumbers (SupplyNumberID, FarmID, ClientID, SupplyNumber) VALUES (51, "
                        "%1, 1, 'S-51')")
             .arg(CF::FarmNorth));
    Exec(QStringLiteral("INSERT INTO FarmHealthBoardNumbers (FarmHealthBoardID, FarmID, ClientID, AHBNumber, "
                        "LivestockTypeID) VALUES (60, %1, 1, 'A-60', 1)")
             .arg(CF::FarmNorth));
    // Snapshot of the three number tables, separated by " / " and each sorted by its first column,
    // the ID. An empty table leaves nothing between the separators.
    const auto stored = [this]() -> QString {
        return Rows(QStringLiteral("SELECT SupplyNumberID, SupplyNumber FROM FarmSupplyNumbers ORDER BY 1")) + " / " +
               Rows(QStringLiteral("SELECT FarmLicenceNumberID, LicenceNumber FROM FarmLicenceNumbers ORDER BY 1")) +
               " / " +
               Rows(QStringLiteral("SELECT FarmHealthBoardID, AHBNumber, LivestockTypeID FROM FarmHealthBoardNumbers "
                                   "ORDER BY 1"));
    };
    const QString before = stored();

    // Deleting and adding, then Cancel: nothing stored changes.
    QString name = QStringLiteral("North");
    EXPECT_FALSE(Run(name, [](TNewFarmForm &Form) {
        EXPECT_EQ(Form.Grid(FarmNumbers::nkSupply)->rowCount(), 2);
        EXPECT_EQ(Form.Grid(FarmNumbers::nkHealthBoard)->item(0, 0)->text(), QStringLiteral("A-60"));
        Form.DeleteButton(FarmNumbers::nkSupply)->click();
        Form.AddButton(FarmNumbers::nkLicence)->click();
        Form.reject();
    }));
    // The delete and add buttons touched only the grids, so rejecting the form left the tables
    // alone.
    EXPECT_EQ(stored(), before);

    // The same, confirmed: the deleted row goes, the new ones get new IDs, an edited one is updated.
    EXPECT_TRUE(Run(name, [](TNewFarmForm &Form) {
        QTableWidget *supply = Form.Grid(FarmNumbers::nkSupply);
        // Row 0 is S-50. Choosing it explicitly fixes which number the delete button removes.
        supply->setCurrentCell(0, 0);
        Form.DeleteButton(FarmNumbers::nkSupply)->click();
        // With S-50 gone, row 0 is now S-51, so this edit belongs to ID 51.
        supply->item(0, 0)->setText(QStringLiteral("S-51b"));
        Form.AddButton(FarmNumbers::nkLicence)->click();
        Form.Grid(FarmNumbers::nkLicence)->item(0, 0)->setText(QStringLiteral("L-1"));
        Form.AddButton(FarmNumbers::nkHealthBoard)->click();
        QTableWidget *ahb = Form.Grid(FarmNumbers::nkHealthBoard);
        ahb->item(1, 0)->setText(QStringLiteral("A-new"));
        // The species cell holds a combo box rather than an item. Choosing Deer by its text is
        // stored as LivestockTypeID 2.
        auto *species = qobject_cast<QComboBox *>(ahb->cellWidget(1, 1));
        species->setCurrentIndex(species->findText(QStringLiteral("Deer")));
        Form.edAgribase()->setText(QStringLiteral("AG-9"));
        Form.cbDairy()->setChecked(true);
        Form.btOK()->click();
    }));
    // ID 50 is gone, 51 was updated in place, and the added rows took 7000 and 7001: the new IDs
    // run on across the licence and health board tables.
    EXPECT_EQ(stored(), QStringLiteral("51|S-51b / 7000|L-1 / 60|A-60|1 7001|A-new|2"));
    // The farm's own fields are saved by the same OK as its number lists.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT AgribaseNumber, IsDairyFarm FROM Farms WHERE FarmID = %1").arg(CF::FarmNorth)),
        QStringLiteral("AG-9|True"));
    // The added licence must carry both the farm's ID and the client's, which the snapshot above
    // does not show.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM FarmLicenceNumbers WHERE FarmID = %1 AND ClientID = 1")
                         .arg(CF::FarmNorth)),
              QStringLiteral("1"));
}
