// The crop dialog (types, unit rules, names, standard stages, the planting-unit conversion) and the deletion of a
// crop with everything that refers to it.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/Units.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/records/PABR.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>

using namespace fmCropNames;
namespace CF = CroppingFixture;

namespace {

// Sets up a client database with crops and paddocks, the standard crop lists and stubbed services,
// so that the dialog and the deletion can run without the main program. SetUp changes process-wide
// state (the metric flag, the units list, the registry entries), and TearDown has to put each back
// or the next test inherits it. Tests drive a dialog through the modal runner, queue answers in
// Shell.MessageAnswers, and then read the tables and Shell.Messages.
class CropNames : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ListsTestSupport::RegisterClientTables();
        PABR::ResetPABRContext();
        CF::Build();
        // The flag is global, so its old value is kept for TearDown.
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // Scale is the unit's size in the base unit of its type: kilograms to tonnes is 1000 /
        // 1000000 = 0.001. Plants have another type than the mass units, so no factor leads from
        // one to the other.
        for (const char *row : {"(1, 'g', 'Grams', 'M', 1, True)", "(2, 'kg', 'Kilograms', 'M', 1000, True)",
                                "(3, 't', 'Tonnes', 'M', 1000000, True)", "(11, 'ha', 'Hectares', 'A', 1, True)",
                                "(60, 'Plts', 'Plants', 'O', 1, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES ") +
                 QLatin1String(row));
        // The units list is held in memory, so it must be read again once the rows are in.
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        // These standard lists live in a second database. Wheat is also a crop of the client,
        // which lets the tests tell names still on offer from names already taken.
        for (const char *sql : {"INSERT INTO CropsAndVarieties VALUES ('Cereal', 'Oats', 'Mitika')",
                                "INSERT INTO CropsAndVarieties VALUES ('Cereal', 'Wheat', 'Janz')",
                                "INSERT INTO CropsAndVarieties VALUES ('Pulse', 'Lupins', 'Mandelup')",
                                "INSERT INTO CropGrowthStages VALUES ('Cereal', 'Tillering')",
                                "INSERT INTO CropGrowthStages VALUES ('Cereal', 'Flowering')"})
            Exec(QLatin1String(sql), QStringLiteral("VEKCBLocal"));
        RecDeleteServices::ResetServices();
        // The reset comes first so that the stubs go into fresh services. Only the cost update is
        // recorded, as "FPY paddock/year"; the other stubs do nothing.
        RecDeleteServices::TServices &s = Registry::Entry<RecDeleteServices::TServices>();
        s.UpdateFPYCosts = [this](int PdkID, const QString &Year) {
            Calls << QStringLiteral("FPY %1/%2").arg(PdkID).arg(Year);
        };
        s.RecalcCropStatsCosts = [](int, const QString &, const QString &, double) {};
        s.RecalcYearAllocForAreaList = [](TAreaList &, bool) {};
        s.CalculateTotalsForPaddockYear = [](int, const QString &, bool) {};
        s.SetMainWindowEnabled = [](bool) {};
        Registry::Entry<ClientDataServices::TValidatePAD>() = [this](int, int, TDateTime) {
            Calls << QStringLiteral("Diary");
        };
    }
    void TearDown() override
    {
        // A test's hook can hold references to its local variables, which are gone by now, so it
        // must not stay registered.
        Registry::Entry<fmCropNames::TStepHook>() = nullptr;
        KeyForms::SetModalRunner(nullptr);
        // The stubs capture this fixture object and must go before it does.
        RecDeleteServices::ResetServices();
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        PABR::ResetPABRContext();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // Opens the client's crop table for the dialog functions, which work on its current record. A
    // test that edits or deletes must first call Locate. The caller owns the table and has to keep
    // it alive while a form uses it.
    static std::unique_ptr<TovTable> Crops()
    {
        auto table = std::make_unique<TovTable>();
        table->SetDatabaseName(QStringLiteral("VekLocal"));
        table->SetTableName(QStringLiteral("CropNames"));
        table->Open();
        return table;
    }

    // Every row of the tables that can carry a crop, as text: what a refused or failed deletion must leave.
    QString Snapshot()
    {
        QStringList all;
        for (const char *table : {"CropNames", "CropVarieties", "CropStats", "CropStats_Budget", "PdkStats", "ChemRecs",
                                  "FertRecs", "CropRecs", "HarvRecs", "CMonRecs", "SapRecs", "MachRecs", "GrowthStages"}) {
            TovQuery q;
            q.SetDatabaseName(QStringLiteral("VekLocal"));
            q.SetSQL(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            q.Open();
            QStringList rows;
            for (q.First(); !q.Eof(); q.Next()) {
                QStringList values;
                for (int i = 0; i < q.FieldCount(); ++i)
                    values << q.Field(i)->AsString();
                rows << values.join(QLatin1Char('|'));
            }
            // The query sets no order, so the rows are sorted as text; otherwise the same data
            // read in another order would look like a change.
            rows.sort();
            all << QLatin1String(table) + QLatin1Char(':') + rows.join(QLatin1Char('\n'));
        }
        return all.join(QLatin1Char('\n'));
    }

    // Filled by the stubs in SetUp, in the order the services are called.
    QStringList Calls;

private:
    bool m_metric = true;
};

} // namespace

TEST_F(CropNames, TypesListTheStandardTheClientsAndTheFixedOnesAndTheirRulesSetUnits)
{
    std::unique_ptr<TovTable> table = Crops();
    // The dialog edits the table's current record, so for a new crop the blank one must exist
    // before the form is made.
    table->Append();
    TfrmCropNames form(table.get(), false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Add a Crop"));
    const QStringList types = form.CropTypes();
    for (const char *type : {"Cereal", "Pulse", "Cane", "Cotton", "Vine", "Other"})
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
    // Two standard rows have this type, and the list must merge them into one entry.
    EXPECT_EQ(types.count(QStringLiteral("Cereal")), 1);
    // Standard names the client has already are not offered.
    form.cbCropType()->setEditText(QStringLiteral("Cereal"));
    QStringList names;
    for (int i = 0; i < form.cbCropName()->count(); ++i)
        names << form.cbCropName()->itemText(i);
    // Choosing the type fills the name list: of the standard cereals Oats and Wheat, the client
    // already has Wheat.
    EXPECT_EQ(names, QStringList{"Oats"});

    struct Case {
        QString type;
        int plant, harvest;
        bool perennial, plantEnabled, harvestEnabled;
    };
    // The cases run in this order on one form, and each starts from what the last one left.
    // "cotton" keeps the 60, 3 and perennial tick set by Tree and only frees the planting unit.
    // Cereal likewise shows the 2 and 2 left by Cotton and only enables both boxes.
    const Case cases[] = {
        {"Tree", 60, 3, true, false, true},
        {"cotton", 60, 3, true, true, true}, // not the cotton rule: units stay as they were
        {"Cotton", 2, 2, false, false, false},
        {"Cereal", 2, 2, false, true, true},
    };
    for (const Case &c : cases) {
        form.cbCropType()->setEditText(c.type);
        const std::string at = c.type.toStdString();
        EXPECT_EQ(form.cbPlantUnits()->currentData().toInt(), c.plant) << at;
        EXPECT_EQ(form.cbHarvestUnit()->currentData().toInt(), c.harvest) << at;
        EXPECT_EQ(form.chkPerennial()->isChecked(), c.perennial) << at;
        EXPECT_EQ(form.cbPlantUnits()->isEnabled(), c.plantEnabled) << at;
        EXPECT_EQ(form.cbHarvestUnit()->isEnabled(), c.harvestEnabled) << at;
    }
    // Drops the appended record, so nothing of this test is saved.
    table->Cancel();
}

TEST_F(CropNames, ANewCropIsCheckedAndGetsTheStandardStagesOfItsType)
{
    struct Case {
        QString type, name, note, stages;
    };
    // An empty note means the crop is accepted. "WHEAT" is refused because names are compared
    // without regard to case. Pulse has no standard stages, so Lupins is saved with none.
    const Case cases[] = {
        {"", "Oats", "\"Crop Type\" must have a value", ""},
        {"Cereal", "", "\"Crop Name\" must have a value", ""},
        {"Cereal", "WHEAT", "Crop Name \"WHEAT\" already exists", ""},
        {"Cereal", "Oats", "", "Flowering|Tillering"},
        {"Pulse", "Lupins", "", ""},
    };
    for (const Case &c : cases) {
        // Only the first message is checked, so those of the case before must be gone.
        Shell.Messages.clear();
        std::unique_ptr<TovTable> table = Crops();
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmCropNames *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            form->cbCropType()->setEditText(c.type);
            form->cbCropName()->setEditText(c.name);
            form->btOKClick();
            // A refused entry leaves the result at 0, which means the dialog would stay open.
            // There is no user to correct it, so the runner turns that into a cancel.
            return form->result() == 0 ? 2 : form->result();
        });
        EXPECT_EQ(ShowAddCrop(table.get()), c.note.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(Shell.Messages.isEmpty() ? QString() : Shell.Messages[0].Text,
                  c.note.isEmpty() ? QString() : c.note + QStringLiteral("\n\nPlease try again."));
        if (c.note.isEmpty()) {
            // The crop's number is assigned on saving, so it is looked up by name.
            const QString id = Scalar(QStringLiteral("SELECT CropID FROM CropNames WHERE CropName = '%1'").arg(c.name));
            // The case sets no units, so these are the defaults: kilograms for planting, tonnes
            // for harvest and not perennial.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT PlantUnits & '|' & HarvestUnit & '|' & Perrenial FROM CropNames "
                                            "WHERE CropID = %1")
                                 .arg(id)),
                      QStringLiteral("2|3|0"));
            QStringList stages;
            TovQuery q;
            q.SetDatabaseName(QStringLiteral("VekLocal"));
            // The join returns a stage only if its name is in the client's own master list as well
            // as linked to the crop, so both parts of the copy are tested. Sorting by name puts
            // Flowering before Tillering, the reverse of the order they were inserted in.
            q.SetSQL(QStringLiteral("SELECT M.Stage FROM GrowthStages G INNER JOIN GrowthStagesMaster M ON G.GrowthID "
                                    "= M.GrowthID WHERE G.CropID = %1 ORDER BY M.Stage")
                         .arg(id));
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                stages << q.Field(0)->AsString();
            EXPECT_EQ(stages.join(QLatin1Char('|')), c.stages) << c.name.toStdString();
        }
    }
}

// The units list as the program ships it: the square metre is the area type's base unit, the hectare the program's
// area unit. A new crop's rates are per hectare, as its paddocks are.
TEST_F(CropNames, ANewCropsRatesArePerTheProgramsAreaUnitNotTheAreaTypesBaseUnit)
{
    // In SetUp the hectare has scale 1 and is itself the base unit, which would hide a mix-up.
    // With the square metre at 1 and the hectare at 10000, a crop saved with the base unit would
    // show 10 instead of 11.
    Exec(QStringLiteral("UPDATE Units SET Scale = 10000 WHERE UnitID = 11"));
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (10, 'm2', "
                        "'Sq. Metres', 'A', 1, True)"));
    Units::RefreshUnitsList();
    ASSERT_TRUE(dbRecs::CreateGlobalAreaUnitObject());
    // Frees the global object however the test ends. The guard comes after the assertion, so it
    // exists only once the object has been made.
    const auto free = qScopeGuard([] { dbRecs::FreeGlobalAreaUnitObject(); });
    std::unique_ptr<TovTable> table = Crops();
    // Declared outside the runner because the form may be gone when the text is compared.
    QString shown;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TfrmCropNames *>(Dialog);
        if (!form)
            return 2;
        // If no edit has this name, shown stays empty and the comparison below fails.
        if (auto *per = form->findChild<QLineEdit *>(QStringLiteral("edPlantUnitsPer")))
            shown = per->text();
        form->cbCropType()->setEditText(QStringLiteral("Cereal"));
        form->cbCropName()->setEditText(QStringLiteral("Oats"));
        form->btOKClick();
        return form->result();
    });
    EXPECT_TRUE(ShowAddCrop(table.get()));
    EXPECT_EQ(shown, Units::GetUnitName(11, Units::unLong | Units::unSingular));
    // Both the planting and the harvest rate must be stored per hectare.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PlantUnitsPer & '|' & HarvestUnitPer FROM CropNames WHERE CropName = "
                                    "'Oats'")),
              QStringLiteral("11|11"));
}

TEST_F(CropNames, ARenameInLetterCaseAloneIsAccepted)
{
    // The stored name differs from the one typed below in its first letter only.
    Exec(QStringLiteral("UPDATE CropNames SET CropName = 'wheat', PlantUnits = 2 WHERE CropID = 5"));
    std::unique_ptr<TovTable> table = Crops();
    ASSERT_TRUE(table->Locate(QStringLiteral("CropID"), 5));
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = qobject_cast<TfrmCropNames *>(Dialog);
        if (!form)
            return 2;
        form->cbCropType()->setEditText(QStringLiteral("Cereal"));
        form->cbCropName()->setEditText(QStringLiteral("Wheat"));
        form->btOKClick();
        // A change of case still counts as a rename. It is asked inside the runner, while the form
        // is sure to exist.
        EXPECT_TRUE(form->Renamed());
        return form->result();
    });
    EXPECT_TRUE(ShowEditCrop(table.get()));
    // The check for an existing name must pass over the crop's own record; otherwise "Wheat" would
    // clash with its own "wheat". No question about the planting unit may appear either.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropName FROM CropNames WHERE CropID = 5")), QStringLiteral("Wheat"));
}

TEST_F(CropNames, AChangedPlantingUnitConvertsSowRatesAndRepairsVarietyUnitsOrNothingAtAll)
{
    Exec(QStringLiteral("UPDATE CropNames SET PlantUnits = 2, CropType = 'Cereal' WHERE CropID = 5"));
    // One variety is priced by a mass unit and the other by plants, so each change of planting
    // unit can suit one and not the other.
    Exec(QStringLiteral("UPDATE CropVarieties SET SeedCostUnit = 2 WHERE VarietyID = 51"));
    Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, SeedCostUnit) VALUES (52, 5, 'Janz', 60)"));
    const QString rates = QStringLiteral("SELECT Sum(SowRate) FROM CropRecs WHERE CropID = 5");
    // Rates of the other crops are summed too, to show that the conversion stays within crop 5.
    const QString others = QStringLiteral("SELECT Sum(SowRate) FROM CropRecs WHERE CropID <> 5");
    // Taken once, before the loop: each factor below is measured from this sum and not from the
    // case before.
    const QString before = Scalar(rates);
    const QString otherBefore = Scalar(others);
    struct Case {
        int newUnit;
        int answer;
        bool fail;
        bool ok;
        double factor;
        QString varietyUnits; // Mace | Janz
        int savedUnit;
    };
    // Each case continues from the data the one before left. The factor therefore stays at 0.001
    // after the first: the second declines the conversion, the third is undone, and the fourth has
    // no factor between mass and plants.
    const Case cases[] = {
        // Kilograms to tonnes: rates divided by 1000; Mace keeps kilograms (a mass unit), Janz becomes tonnes.
        {3, VekMessage::mrYes, false, true, 0.001, "2|3", 3},
        // Back to kilograms, declined: the unit is saved, nothing converted.
        {2, VekMessage::mrNo, false, true, 0.001, "2|3", 2},
        // To plants, with the variety step failing: nothing changes, not even the unit.
        {60, VekMessage::mrYes, true, false, 0.001, "2|3", 2},
        // To plants: no rate converts (other type), every variety not counted in plants gets plants.
        {60, VekMessage::mrYes, false, true, 0.001, "60|60", 60},
    };
    for (const Case &c : cases) {
        const std::string at = std::to_string(c.newUnit) + (c.fail ? " failing" : "");
        // The hook is called with the name of each step of the save. Throwing at the variety step
        // breaks the save partway, which is how the test shows that the parts are undone together.
        Registry::Entry<fmCropNames::TStepHook>() = [&](const QString &Step) {
            if (c.fail && Step == QLatin1String("VarietyUnits"))
                throw Exception(QStringLiteral("injected"));
        };
        // This answers the question about converting, which is asked in every case.
        Shell.MessageAnswers = {c.answer};
        Shell.Messages.clear();
        std::unique_ptr<TovTable> table = Crops();
        ASSERT_TRUE(table->Locate(QStringLiteral("CropID"), 5));
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmCropNames *>(Dialog);
            if (!form)
                return 2;
            // The entry is found by its unit number, since its place in the list depends on the
            // other units.
            form->cbPlantUnits()->setCurrentIndex(form->cbPlantUnits()->findData(c.newUnit));
            form->btOKClick();
            return form->result() == 0 ? 2 : form->result();
        });
        EXPECT_EQ(ShowEditCrop(table.get()), c.ok) << at;
        ASSERT_FALSE(Shell.Messages.isEmpty()) << at;
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("The Planting Units for this Crop has changed from")))
            << at;
        // In the failing case the rates must still be at the value the first case gave them.
        EXPECT_DOUBLE_EQ(Scalar(rates).toDouble(), before.toDouble() * c.factor) << at;
        EXPECT_EQ(Scalar(others), otherBefore) << at;
        // Both varieties are read in one string, 51 first: "2|3" is kilograms for Mace and tonnes
        // for Janz.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT SeedCostUnit FROM CropVarieties WHERE VarietyID = 51) & '|' & "
                                        "(SELECT SeedCostUnit FROM CropVarieties WHERE VarietyID = 52)")),
                  c.varietyUnits)
            << at;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PlantUnits FROM CropNames WHERE CropID = 5")),
                  QString::number(c.savedUnit))
            << at;
        // A failed save is reported as a trap and a false result, not as an exception reaching the
        // caller. The traps are cleared so that the next case starts with none.
        EXPECT_EQ(Shell.Traps.isEmpty(), !c.fail) << at;
        Shell.Traps.clear();
    }
}

TEST_F(CropNames, DeletingACropClearsThePaddocksAndTakesItsRecordsAndEveryRowCarryingIt)
{
    // Gives the paddock a crop and variety, so there is something for the deletion to clear.
    Exec(QStringLiteral("UPDATE PdkStats SET CropID = 5, VarietyID = 51 WHERE PdkID = 10"));
    Exec(QStringLiteral("INSERT INTO SapRecs (JobNo, ClientID, PdkID, [Year], CropCode, PABRID) VALUES (40, 1, 10, "
                        "'2024', 'A', 0)"));
    Exec(QStringLiteral("INSERT INTO CropNutrRemoved (CropID, NutrientId) VALUES (5, 1)"));
    // Adds up the rows with crop 5 over six tables, so one number shows whether any are left.
    const QString carrying = QStringLiteral(
        "SELECT (SELECT Count(*) FROM CropNames WHERE CropID = 5) + (SELECT Count(*) FROM CropVarieties WHERE CropID = "
        "5) + (SELECT Count(*) FROM CropStats WHERE CropID = 5) + (SELECT Count(*) FROM CropNutrRemoved WHERE CropID = "
        "5) + (SELECT Count(*) FROM CropRecs WHERE CropID = 5) + (SELECT Count(*) FROM HarvRecs WHERE CropID = 5)");
    const QString before = Snapshot();
    // Without rows to begin with, the zero expected after the deletion would prove nothing.
    ASSERT_NE(Scalar(carrying), QStringLiteral("0"));

    // Declining either question, or a failure after the engine ran, leaves every table as it was.
    struct Refusal {
        QList<int> answers;
        bool fail;
    };
    // The first case says no at once, the second says yes and then no, and the third agrees to
    // both but fails at a later step.
    for (const Refusal &r : {Refusal{{VekMessage::mrNo}, false}, Refusal{{VekMessage::mrYes, VekMessage::mrNo}, false},
                             Refusal{{VekMessage::mrYes, VekMessage::mrYes}, true}}) {
        Registry::Entry<fmCropNames::TStepHook>() = [&](const QString &Step) {
            if (r.fail && Step == QLatin1String("RowsCarryingKey"))
                throw Exception(QStringLiteral("injected"));
        };
        std::unique_ptr<TovTable> table = Crops();
        ASSERT_TRUE(table->Locate(QStringLiteral("CropID"), 5));
        Shell.MessageAnswers = r.answers;
        EXPECT_FALSE(DeleteCropName(table.get()));
        // The values are compared as well as the number of rows, so a paddock cleared of its crop
        // and not restored would show up here.
        EXPECT_EQ(Snapshot(), before);
    }
    // Only the injected failure leaves a trap; declining a question is not an error.
    EXPECT_EQ(Shell.Traps.size(), 1);
    // The hook refers to the loop's variable, which no longer exists, so it has to go before the
    // next deletion.
    Registry::Entry<fmCropNames::TStepHook>() = nullptr;

    // The number asked is every row carrying the crop outside the paddock register.
    const int expected = unDBDelete::DBDelAll(QStringLiteral("*"), QStringLiteral("CropID"), QStringLiteral("5"), true,
                                              false, false) -
                         1;
    std::unique_ptr<TovTable> table = Crops();
    ASSERT_TRUE(table->Locate(QStringLiteral("CropID"), 5));
    Shell.Messages.clear();
    // Removes calls recorded during the refused attempts, so that the last check sees only the
    // real deletion.
    Calls.clear();
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(DeleteCropName(table.get()));
    // The second message is read next, so the test must stop here if there is none.
    ASSERT_EQ(Shell.Messages.size(), 2);
    // The number was worked out before the deletion, while the rows were still there. The blank
    // lines around it make the match exact: an expected 7 would not be found in 17.
    EXPECT_TRUE(Shell.Messages[1].Text.contains(QStringLiteral("\n\n%1\n\nDo you wish").arg(expected)))
        << Shell.Messages[1].Text.toStdString();
    // The paddock's row stays, with its crop and variety emptied. The database gives true as -1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & IsNull(CropID) & '|' & IsNull(VarietyID) FROM PdkStats "
                                    "WHERE PdkID = 10")),
              QStringLiteral("1|-1|-1"));
    EXPECT_EQ(Scalar(carrying), QStringLiteral("0"));
    // The sap record belongs to the paddock and is kept, but its crop code changes from A to #.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM SapRecs WHERE JobNo = 40")), QStringLiteral("#"));
    // The other crop must not be touched.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropNames WHERE CropID = 6")), QStringLiteral("1"));
    // Clearing the crop must also ask for the costs of the paddock's year to be worked out again.
    EXPECT_TRUE(Calls.contains(QStringLiteral("FPY 10/2024")));
}
