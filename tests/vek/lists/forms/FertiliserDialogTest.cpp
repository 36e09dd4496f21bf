// The fertiliser dialog: the master fertilisers offered by country, the defaults on leaving the name, the checks,
// the liquid kind, the analysis written into the nutrient list, and the mix loader.
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "platform/rtl/Classes.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/lists/forms/fmFertilizers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace fmFertilizers;

namespace {

class FertiliserDialog : public ConsumableDialogsFixture {
protected:
    void SetUp() override
    {
        ConsumableDialogsFixture::SetUp();
        for (const char *sql : {
                 "INSERT INTO Consumables (ConID, Consumable, Type, PurchUnits, ApplUnits) VALUES (3002, 'Urea', 1, 3, "
                 "2)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, PurchUnits, ApplUnits) VALUES (3004, 'Liquid "
                 "Gold', 9, 6, 6)",
                 "INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (3002, 1, 46)",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'Nitrogen')",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (2, ' phosphorus ')",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (4, 'Sulphur')",
             })
            Exec(QLatin1String(sql));
        // Country 1 has its own; country 0 rows are for everyone; country 7 rows only appear when nothing else does.
        for (const char *sql : {
                 "INSERT INTO Fertilisers (Fertiliser_Name, Fertiliser_Cost, CountryID, N_Percent, P_Percent, "
                 "K_Percent) "
                 "VALUES ('Urea', 600, 1, 46, 0, 0)",
                 "INSERT INTO Fertilisers (Fertiliser_Name, Fertiliser_Cost, CountryID, N_Percent, P_Percent, "
                 "K_Percent, "
                 "S_Percent) VALUES ('MAP', 850.5, 1, 10, 21.9, 0, 1.5)",
                 "INSERT INTO Fertilisers (Fertiliser_Name, Fertiliser_Cost, CountryID, N_Percent) VALUES "
                 "('Liquid Gold', 300, 1, 20)",
                 "INSERT INTO Fertilisers (Fertiliser_Name, Fertiliser_Cost, CountryID, N_Percent, K_Percent) VALUES "
                 "('Muriate', 700, 0, 0, 50)",
                 "INSERT INTO Fertilisers (Fertiliser_Name, Fertiliser_Cost, CountryID, N_Percent) VALUES "
                 "('Far Away', 1, 7, 5)",
             })
            Exec(QLatin1String(sql), QStringLiteral("VEKCBLocal"));
        Options.CountryID = 1;
    }
    QString Analysis(int ConID)
    {
        return Scalar(
            QStringLiteral("SELECT Count(*) & ':' & Nz(Sum(NutrientID * 1000 + [Percent]), 0) FROM FertNutrList "
                           "WHERE ConID = %1")
                .arg(ConID));
    }
};

TEST_F(FertiliserDialog, MasterFertilisersComeFromTheClientsCountryThenCountryZeroThenAll)
{
    struct TCase {
        int country;
        QStringList offered;
    };
    // Urea is a fertiliser of the client already; the liquid one is not among the names left out.
    const TCase cases[] = {{1, {QStringLiteral("Liquid Gold"), QStringLiteral("MAP")}},
                           {3, {QStringLiteral("Muriate")}}};
    for (const TCase &c : cases) {
        Options.CountryID = c.country;
        QStringList offered;
        Answer<TfrmFertilizers>([&](TfrmFertilizers *form) {
            for (int i = 0; i < form->cbName()->count(); ++i)
                offered << form->cbName()->itemText(i);
        });
        auto query = Consumables();
        EXPECT_FALSE(AddFertiliser(query.get()));
        EXPECT_EQ(offered, c.offered) << c.country;
    }
    Exec(QStringLiteral("DELETE FROM Fertilisers WHERE CountryID IN (0, 1)"), QStringLiteral("VEKCBLocal"));
    Options.CountryID = 1;
    QStringList offered;
    Answer<TfrmFertilizers>([&](TfrmFertilizers *form) {
        for (int i = 0; i < form->cbName()->count(); ++i)
            offered << form->cbName()->itemText(i);
    });
    auto query = Consumables();
    EXPECT_FALSE(AddFertiliser(query.get()));
    EXPECT_EQ(offered, QStringList({QStringLiteral("Far Away")}));
    EXPECT_EQ(Captions.first(), QStringLiteral("Add a Fertiliser"));
}

TEST_F(FertiliserDialog, AddingAMasterFertiliserWritesItsKnownNutrientsAndDefaults)
{
    struct TCase {
        const char *name;
        bool liquid;
        const char *record;   // Type|PurchUnits|ApplUnits|Cost|CurrentlyInUse
        const char *analysis; // rows:sum of ID*1000+percent
    };
    const TCase cases[] = {
        // Potassium is not a master nutrient here: nothing for that slot.
        {"MAP", false, "1|3|2|850.5|-1", "3:7033.4"},
        // The liquid one already exists (any type counts); a liquid of no master entry has no analysis.
        {"Seaweed Tonic", true, "9|3|2|0|-1", "0:0"},
        {"Home Brew", false, "1|3|2|0|-1", "0:0"},
    };
    for (const TCase &c : cases) {
        Answer<TfrmFertilizers>([&](TfrmFertilizers *form) {
            Type(form->cbName()->lineEdit(), QLatin1String(c.name));
            form->edShortName()->setFocus();
            if (c.liquid)
                form->chkLiquid()->click();
            form->btOK()->click();
        });
        auto query = Consumables();
        ASSERT_TRUE(AddFertiliser(query.get())) << c.name << Notes().join(QLatin1Char('\n')).toStdString()
                                                << Shell.TrapTexts().join(QLatin1Char('\n')).toStdString();
        const QString conID =
            Scalar(QStringLiteral("SELECT ConID FROM Consumables WHERE Consumable = '%1'").arg(QLatin1String(c.name)));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Type & '|' & PurchUnits & '|' & ApplUnits & '|' & Cost & '|' & "
                                        "CurrentlyInUse FROM Consumables WHERE ConID = %1")
                             .arg(conID)),
                  QLatin1String(c.record))
            << c.name;
        EXPECT_EQ(Analysis(conID.toInt()), QLatin1String(c.analysis)) << c.name;
    }
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Notes().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FertiliserDialog, EditingWritesTheAnalysisOnlyForAMasterNameAndLeavesOtherNutrientsAlone)
{
    Exec(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (3002, 4, 3)"));
    // Unchanged name: its own name is not offered, nothing is written.
    Answer<TfrmFertilizers>([&](TfrmFertilizers *form) { form->btOK()->click(); });
    auto query = Consumables(QStringLiteral(" WHERE ConID = 3002"));
    EXPECT_TRUE(EditFertiliser(query.get()));
    EXPECT_EQ(Analysis(3002), QStringLiteral("2:5049"));
    // Renamed to a master fertiliser: its nitrogen row is updated, sulphur located and replaced, phosphorus added.
    Answer<TfrmFertilizers>([&](TfrmFertilizers *form) {
        form->cbName()->setCurrentText(QStringLiteral("MAP"));
        form->btOK()->click();
    });
    query = Consumables(QStringLiteral(" WHERE ConID = 3002"));
    EXPECT_TRUE(EditFertiliser(query.get()));
    EXPECT_EQ(Analysis(3002), QStringLiteral("3:7033.4"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Percent] FROM FertNutrList WHERE ConID = 3002 AND NutrientID = 1")),
              QStringLiteral("10"));
}

TEST_F(FertiliserDialog, NameChecksAndTheAnalysisBox)
{
    QString analysis;
    Answer<TfrmFertilizers>([&](TfrmFertilizers *form) {
        analysis = form->AnalysisText(QStringLiteral("map"));
        EXPECT_TRUE(form->AnalysisText(QStringLiteral("Nothing Like It")).isEmpty());
        Type(form->cbName()->lineEdit(), QStringLiteral("liquid gold"));
        form->btOK()->click();
    });
    auto query = Consumables();
    EXPECT_FALSE(AddFertiliser(query.get()));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Fertilisers"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Fertiliser \"Liquid Gold\" already exists\n\nPlease try again."));
    EXPECT_EQ(analysis, QStringLiteral("Name : MAP (Cost : $850.50)\n\nNutrient : Nitrogen....  10%\n"
                                       "Nutrient : Phosphorus....  21.9%\nNutrient : Sulphur....  1.5%"));
}

TEST_F(FertiliserDialog, APostThatFailsLeavesNoAnalysisBehind)
{
    // The next ID is taken: the fertiliser cannot be posted.
    Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type) VALUES (5000, 'Taken', 4)"));
    Shell.TrapAnswers = {5};
    Answer<TfrmFertilizers>([&](TfrmFertilizers *form) {
        Type(form->cbName()->lineEdit(), QStringLiteral("MAP"));
        form->btOK()->click();
    });
    auto query = Consumables();
    EXPECT_FALSE(AddFertiliser(query.get()));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Fertiliser Maintenance"));
    EXPECT_EQ(Analysis(5000), QStringLiteral("0:0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables WHERE Consumable = 'MAP'")), QStringLiteral("0"));
}

TEST_F(FertiliserDialog, MixConstituentsAreLoadedWithTheirShares)
{
    for (const char *sql : {"INSERT INTO FertiliserMixesConstituents (MixID, ConID, Percentage) VALUES (8, 3002, 60)",
                            "INSERT INTO FertiliserMixesConstituents (MixID, ConID, Percentage) VALUES (8, 3004, 40)",
                            "INSERT INTO FertiliserMixesConstituents (MixID, ConID, Percentage) VALUES (9, 3002, 100)"})
        Exec(QLatin1String(sql));
    TStringList list;
    list.AddObject(QStringLiteral("stale"), new TFertObj);
    LoadFertMixConstituents(8, &list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), QStringLiteral("Liquid Gold"));
    EXPECT_EQ(list.Strings(1), QStringLiteral("Urea"));
    const auto *gold = list.ObjectAs<TFertObj>(0);
    EXPECT_TRUE(gold->Included);
    EXPECT_EQ(gold->ConID, 3004);
    EXPECT_DOUBLE_EQ(gold->Percentage, 40);
    EXPECT_EQ(gold->ApplUnitID, 6);
    EXPECT_EQ(list.ObjectAs<TFertObj>(1)->ApplUnitID, 2);
}

} // namespace
