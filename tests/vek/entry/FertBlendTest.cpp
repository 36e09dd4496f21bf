// Special blends: the wizard's grid moves and NPK buttons, the checks of Next and the proposed name, the once-off
// name, the duplicate-name refusal (fertilisers only, any case), storing in one transaction and a failed store that
// confirms nothing; the picker's lists with and without once-off blends.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/entry/panels/FertBlend.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>

#include <array>

namespace {

class FertBlendTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(
            QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (1, 'Nitrogen', 'N'), "
                           "(2, 'Phosphorus', 'P'), (3, 'Potassium', 'K'), (4, 'Sulphur', NULL)"));
        for (const char *row :
             {"2, 'kg', 'Kilograms', 'M', 1, True, False", "3, 't', 'Tonnes', 'M', 1000, True, False",
              "19, 'lb', 'Pounds', 'M', 0.4536, False, True", "20, 'ton', 'Tons', 'M', 907.2, False, True"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType) VALUES "
                                  "(1, 401, 'Urea', 1, 1), (1, 402, 'Gloves', 4, 0)"));
        Units::RefreshUnitsList();
    }
    void TearDown() override
    {
        Registry::Entry<FertBlend::TStoreBlendProbe>() = nullptr;
        Units::UseMetricUnits = true;
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    static QStringList Column(TStringGrid *Grid, int Col)
    {
        QStringList cells;
        for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
            cells << Grid->Cells(Col, r);
        return cells;
    }
};

TEST_F(FertBlendTest, RowsMoveBetweenTheGridsAndNPKTakesWhatIsLeft)
{
    TFertBlendWizardForm form;
    EXPECT_EQ(Column(form.Master, 0), (QStringList{"Nitrogen", "Phosphorus", "Potassium", "Sulphur"}));
    EXPECT_EQ(Column(form.Selected, 0), QStringList{""});
    EXPECT_FALSE(form.RemoveOne->isEnabled());
    form.MoveGridRow(form.Master, 0, form.Selected); // Nitrogen into the empty first row
    EXPECT_EQ(Column(form.Selected, 0), QStringList{"Nitrogen"});
    EXPECT_EQ(Global::SlotID(Global::GridObject(form.Selected, 0, 1)), 1);
    form.NPKClick(false); // Nitrogen is there: only Phosphorus
    EXPECT_EQ(Column(form.Selected, 0), (QStringList{"Nitrogen", "Phosphorus"}));
    EXPECT_EQ(Column(form.Master, 0), (QStringList{"Potassium", "Sulphur"}));
    form.MoveGridRow(form.Selected, 1, form.Master);
    EXPECT_EQ(Column(form.Master, 0), (QStringList{"Potassium", "Sulphur", "Nitrogen"}));
    form.MoveAll(form.Master, form.Selected);
    EXPECT_EQ(Column(form.Master, 0), QStringList{""});
    EXPECT_FALSE(form.AddOne->isEnabled());
    EXPECT_TRUE(form.RemoveAll->isEnabled());
    form.MoveAll(form.Selected, form.Master);
    EXPECT_EQ(Column(form.Selected, 0), QStringList{""});
    EXPECT_EQ(Column(form.Master, 0).size(), 4);
}

TEST_F(FertBlendTest, NextChecksEveryPercentageAndProposesTheNameFromShortNames)
{
    TFertBlendWizardForm form;
    form.NextClick(); // no nutrients
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Please specify the Nutrients before proceeding."));
    form.NPKClick(true);
    form.MoveGridRow(form.Master, 0, form.Selected); // Sulphur, without a short name
    const struct {
        const char *N, *P, *K, *S;
        bool Moves;
        const char *Name;
    } cases[] = {{"10", "5", "", "1", false, ""},
                 {"10", "x", "8", "1", false, ""},
                 {"12.5", "60", "60", "1", true, "N12.5:P60:K60:na1"}};
    for (const auto &c : cases) {
        form.PreviousClick();
        const std::array<const char *, 4> percents{c.N, c.P, c.K, c.S};
        for (int r = 1; r <= 4; ++r)
            form.Selected->SetCells(1, r, QLatin1String(percents[size_t(r - 1)]));
        form.NextClick();
        EXPECT_EQ(form.Wizard->currentWidget() == form.BlendDetails, c.Moves) << c.Name;
        if (c.Moves)
            EXPECT_EQ(form.FertName->text(), QLatin1String(c.Name));
        else
            EXPECT_EQ(Shell.Messages.last().Text,
                      QStringLiteral("Please specify a % number reading for each nutrient before proceeding."));
    }
    // Metric units preselected: tonne and kilogram; only Save and Previous on the details page.
    EXPECT_EQ(Global::SlotID(Global::ItemObject(form.PurchUnits, form.PurchUnits->currentIndex())), 3);
    EXPECT_EQ(Global::SlotID(Global::ItemObject(form.ApplUnits, form.ApplUnits->currentIndex())), 2);
    EXPECT_TRUE(form.Save->isEnabled());
    EXPECT_FALSE(form.Next->isEnabled());
}

TEST_F(FertBlendTest, SavingRefusesATakenFertiliserNameAndStoresTheBlendWithItsNutrients)
{
    EXPECT_TRUE(FertBlend::FertiliserNameTaken(QStringLiteral("UREA")));
    EXPECT_FALSE(FertBlend::FertiliserNameTaken(QStringLiteral("gloves")));
    TFertBlendWizardForm form;
    form.NPKClick(false);
    form.Selected->SetCells(1, 1, QStringLiteral("46"));
    form.Selected->SetCells(1, 2, QStringLiteral("20"));
    form.NextClick();
    form.FertName->setText(QStringLiteral("urea"));
    form.SaveClick();
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Fertiliser \"urea\" already exists\n\nPlease try again."));
    EXPECT_EQ(form.ResultConID, -1);
    form.FertName->setText(QStringLiteral("Gloves"));
    form.edtChemCost->setText(QStringLiteral("610"));
    form.SaveClick();
    ASSERT_GT(form.ResultConID, 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Consumable, Type, FertType, CurrentlyInUse, PurchUnits, ApplUnits, Cost "
                                       "FROM Consumables WHERE ConID = %1")
                            .arg(form.ResultConID)),
              QStringList{"Gloves|1|1|True|3|2|610"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT NutrientID, [Percent] FROM FertNutrList WHERE ConID = %1 ORDER BY "
                                       "NutrientID")
                            .arg(form.ResultConID)),
              (QStringList{"1|46", "2|20"}));
}

TEST_F(FertBlendTest, AOnceOffBlendIsNumberedByACounterValueOfItsOwn)
{
    TFertBlendWizardForm form;
    form.NPKClick(false);
    form.Selected->SetCells(1, 1, QStringLiteral("10"));
    form.Selected->SetCells(1, 2, QStringLiteral("10"));
    Units::UseMetricUnits = false;
    form.NextClick();
    // Imperial units preselected: ton and pound.
    EXPECT_EQ(Global::SlotID(Global::ItemObject(form.PurchUnits, form.PurchUnits->currentIndex())), 20);
    EXPECT_EQ(Global::SlotID(Global::ItemObject(form.ApplUnits, form.ApplUnits->currentIndex())), 19);
    form.OnceOffBlend->setChecked(true);
    EXPECT_FALSE(form.FertName->isVisibleTo(&form));
    form.SaveClick();
    ASSERT_GT(form.ResultConID, 0);
    EXPECT_EQ(
        QueryRows(
            QStringLiteral("SELECT Consumable, FertType FROM Consumables WHERE ConID = %1").arg(form.ResultConID)),
        QStringList{QStringLiteral("Special Blend #%1|2").arg(form.ResultConID - 1)});
}

TEST_F(FertBlendTest, AFailedStoreIsRolledBackAndConfirmsNothing)
{
    Registry::Entry<FertBlend::TStoreBlendProbe>() = [] { throw EDatabaseError(QStringLiteral("disk full")); };
    TFertBlendWizardForm form;
    form.NPKClick(false);
    form.Selected->SetCells(1, 1, QStringLiteral("10"));
    form.Selected->SetCells(1, 2, QStringLiteral("10"));
    form.NextClick();
    form.FertName->setText(QStringLiteral("N10:P10"));
    form.SaveClick();
    EXPECT_EQ(form.ResultConID, -1);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().contains(QLatin1String("Save special blend")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Consumables WHERE Consumable = 'N10:P10'")), "0");
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(FertBlendTest, ThePickerListsOnceOffBlendsOnlyWhenAskedAndRemembersIt)
{
    SettingsStoreFixture::Use();
    const auto release = qScopeGuard([] { SettingsStoreFixture::Release(); });
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType) VALUES "
                              "(1, 410, 'Autumn Blend', 1, 1), (1, 411, 'Special Blend #9', 1, 2)"));
    ExecValues(
        QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (410, 1, 10), (410, 2, 5), "
                       "(411, 3, 20)"));
    {
        TFertNutrBlendsForm picker;
        EXPECT_EQ(picker.mol->ItemCount(), 3); // one blend and its two nutrients
        EXPECT_EQ(picker.SelectedConID, 410);
        EXPECT_EQ(picker.Selected->text(), QStringLiteral(" Autumn Blend"));
        EXPECT_TRUE(picker.UseBlend->isEnabled());
        picker.cbxShowOnceOff->click();
        EXPECT_EQ(picker.mol->ItemCount(), 5);
    }
    TFertNutrBlendsForm again;
    EXPECT_TRUE(again.cbxShowOnceOff->isChecked());
    EXPECT_EQ(again.mol->ItemCount(), 5);
}

} // namespace
