// The variety, harvest class and growing-season dialogs of the crop setup, and the deletion of a variety.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/Units.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/lists/forms/fmCropSeason.h"
#include "vek/lists/forms/fmCropVariety.h"
#include "vek/lists/forms/fmHarvestClass.h"
#include "vek/records/PABR.h"
#include "vek/base/Registry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace CF = CroppingFixture;

namespace {

class CropDialogs : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ListsTestSupport::RegisterClientTables();
        PABR::ResetPABRContext();
        CF::Build();
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        for (const char *row : {"(2, 'kg', 'Kilograms', 'M', 1000, True)", "(3, 't', 'Tonnes', 'M', 1000000, True)",
                                "(6, 'L', 'Litres', 'L', 1, True)", "(11, 'ha', 'Hectares', 'A', 1, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES ") +
                 QLatin1String(row));
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        Exec(QStringLiteral("UPDATE CropNames SET CACode = 'WH' WHERE CropID = 5"));
        Exec(QStringLiteral("INSERT INTO CropsAndVarieties VALUES ('Cereal', 'Wheat', 'Janz')"), QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("INSERT INTO CropsAndVarieties VALUES ('Cereal', 'Wheat', 'Mace')"), QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("INSERT INTO CropsAndVarieties VALUES ('Cereal', 'Wheat', 'Other')"), QStringLiteral("VEKCBLocal"));
        RecDeleteServices::ResetServices();
        RecDeleteServices::TServices &s = Registry::Entry<RecDeleteServices::TServices>();
        s.UpdateFPYCosts = [](int, const QString &) {};
        s.RecalcCropStatsCosts = [](int, const QString &, const QString &, double) {};
        s.RecalcYearAllocForAreaList = [](TAreaList &, bool) {};
        s.CalculateTotalsForPaddockYear = [](int, const QString &, bool) {};
        s.SetMainWindowEnabled = [](bool) {};
        Registry::Entry<ClientDataServices::TValidatePAD>() = [](int, int, TDateTime) {};
    }
    void TearDown() override
    {
        Registry::Entry<fmCropNames::TStepHook>() = nullptr;
        KeyForms::SetModalRunner(nullptr);
        RecDeleteServices::ResetServices();
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        PABR::ResetPABRContext();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    static std::unique_ptr<TovTable> Table(const QString &Name)
    {
        auto table = std::make_unique<TovTable>();
        table->SetDatabaseName(QStringLiteral("VekLocal"));
        table->SetTableName(Name);
        table->Open();
        return table;
    }
    QString Notes() const
    {
        QStringList texts;
        for (const VekMessage::TMessageRequest &m : Shell.Messages)
            texts << m.Text;
        return texts.join(QLatin1Char('|'));
    }

private:
    bool m_metric = true;
};

} // namespace

TEST_F(CropDialogs, AVarietyNeedsACompatibleCostUnitAndANameUniqueWithinItsCrop)
{
    const QString again = QStringLiteral("\n\nPlease try again.");
    struct Case {
        int crop;
        int editID; // 0: add
        QString name;
        int unit;
        QString note;
    };
    const Case cases[] = {
        {5, 0, "", 2, "\"Variety\" must have a value"},
        // A unit of another type than the planting unit counts as missing.
        {5, 0, "Janz", 6, "\"Seed/Plant Cost Units\" must have a value"},
        {5, 0, "MACE", 2, "Variety \"MACE\" already exists"},
        {6, 0, "Mace", 2, ""}, // the same name on another crop
        {5, 0, "Janz", 3, ""},
        {5, 51, "Janz", 2, "Edited Variety already exists"},
        {5, 51, "MACE", 2, ""}, // letter case alone
    };
    for (const Case &c : cases) {
        const std::string at = c.name.toStdString() + "/" + std::to_string(c.crop);
        Shell.Messages.clear();
        std::unique_ptr<TovTable> table = Table(QStringLiteral("CropVarieties"));
        if (c.editID) {
            ASSERT_TRUE(table->Locate(QStringLiteral("VarietyID"), c.editID));
        }
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmCropVariety *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            form->edVariety()->setEditText(c.name);
            // Units of another type are not offered; the test forces one in to reach the check.
            if (form->cbSeedCostUnit()->findData(c.unit) < 0)
                form->cbSeedCostUnit()->addItem(QStringLiteral("Litres"), c.unit);
            form->cbSeedCostUnit()->setCurrentIndex(form->cbSeedCostUnit()->findData(c.unit));
            form->NameExit();
            form->btOKClick();
            return form->result() == 0 ? 2 : form->result();
        });
        const bool ok = c.editID ? fmCropVariety::ShowEditVariety(table.get(), c.crop, 2)
                                 : fmCropVariety::ShowAddVariety(table.get(), c.crop, 2);
        EXPECT_EQ(ok, c.note.isEmpty()) << at;
        EXPECT_EQ(Notes(), c.note.isEmpty() ? QString() : c.note + again) << at;
    }
    // The new Janz of wheat took the next ID, is current and got the crop's code; Mace was renamed in case only.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VarietyID & '|' & IsCurrent & '|' & CACode & '|' & SeedCostUnit FROM "
                                    "CropVarieties WHERE CropID = 5 AND Variety = 'Janz'")),
              QStringLiteral("5001|-1|WH|3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Variety FROM CropVarieties WHERE VarietyID = 51")), QStringLiteral("MACE"));
}

TEST_F(CropDialogs, StandardVarietyNamesLeaveOutThoseInUseAndTheCatchAlls)
{
    std::unique_ptr<TovTable> table = Table(QStringLiteral("CropVarieties"));
    table->Append();
    TfrmCropVariety form(table.get(), false, 5, 2);
    EXPECT_EQ(form.StandardNames(), QStringList{"Janz"});
    EXPECT_EQ(form.lblTitle()->text(), QStringLiteral("Wheat Variety Maintenance"));
    EXPECT_EQ(form.cbSeedCostUnit()->count(), 2); // the mass units
    table->Cancel();
}

TEST_F(CropDialogs, RenamingAClassTakesThatCropsRecordsAndPricesOnlyOrNothing)
{
    for (const char *sql : {
             "INSERT INTO HarvestClasses (CropID, Class, IsCurrent) VALUES (5, 'Feed', True)",
             "INSERT INTO HarvestClasses (CropID, Class, IsCurrent) VALUES (6, 'Feed', True)",
             "INSERT INTO HarvestClassesPrices (CropID, Class, BasePrice) VALUES (5, 'Feed', 200)",
             "INSERT INTO HarvestClassesPrices (CropID, Class, BasePrice) VALUES (6, 'Feed', 180)",
             "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropID) VALUES (1, 31, 10, "
             "'2024', 'B', 0, 6)",
             "UPDATE HarvRecs SET Class = 'Feed'",
         })
        Exec(QLatin1String(sql));
    const QString state = QStringLiteral(
        "SELECT (SELECT Count(*) FROM HarvRecs WHERE Class = 'Feed') & '|' & (SELECT Count(*) FROM HarvRecs WHERE "
        "Class = 'Stock Feed') & '|' & (SELECT Count(*) FROM HarvestClassesPrices WHERE Class = 'Stock Feed') & '|' & "
        "(SELECT Count(*) FROM HarvestClasses WHERE Class = 'Stock Feed')");
    const QString wheatHarvests = Scalar(QStringLiteral("SELECT Count(*) FROM HarvRecs WHERE CropID = 5"));
    const QString allHarvests = Scalar(QStringLiteral("SELECT Count(*) FROM HarvRecs"));
    ASSERT_NE(wheatHarvests, QStringLiteral("0"));
    ASSERT_NE(wheatHarvests, allHarvests);
    const QString before = Scalar(state);

    for (const bool failPost : {true, false}) {
        std::unique_ptr<TovTable> table = Table(QStringLiteral("HarvestClasses"));
        ASSERT_TRUE(table->Locate(QStringLiteral("CropID;Class"), QVariantList{5, QStringLiteral("Feed")}));
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmHarvestClass *>(Dialog);
            if (!form)
                return 2;
            form->edClass()->setText(QStringLiteral("Stock Feed"));
            // A post that cannot write its row: the row is gone underneath the dialog.
            if (failPost)
                Exec(QStringLiteral("DELETE FROM HarvestClasses WHERE CropID = 5"));
            form->btOKClick();
            return form->result() == 0 ? 2 : form->result();
        });
        if (failPost) {
            EXPECT_ANY_THROW(fmHarvestClass::ShowEditHarvestClass(table.get()));
            EXPECT_EQ(Scalar(state), before);
            Exec(QStringLiteral("INSERT INTO HarvestClasses (CropID, Class, IsCurrent) VALUES (5, 'Feed', True)"));
        } else {
            EXPECT_TRUE(fmHarvestClass::ShowEditHarvestClass(table.get()));
            EXPECT_EQ(Scalar(state), QStringLiteral("%1|%2|1|1")
                                         .arg(allHarvests.toInt() - wheatHarvests.toInt())
                                         .arg(wheatHarvests));
        }
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Class FROM HarvestClassesPrices WHERE CropID = 6")), QStringLiteral("Feed"));
}

TEST_F(CropDialogs, ClassNamesAreCheckedPerCrop)
{
    Exec(QStringLiteral("INSERT INTO HarvestClasses (CropID, Class, IsCurrent) VALUES (5, 'Feed', True)"));
    struct Case {
        int crop;
        QString cls;
        QString note;
    };
    const Case cases[] = {{5, "", "\"Harvest Class\" must have a value"},
                          {5, "FEED", "Harvest Class \"FEED\" already exists"},
                          {6, "FEED", ""}};
    for (const Case &c : cases) {
        Shell.Messages.clear();
        std::unique_ptr<TovTable> table = Table(QStringLiteral("HarvestClasses"));
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmHarvestClass *>(Dialog);
            if (!form)
                return 2;
            form->edClass()->setText(c.cls);
            form->btOKClick();
            return form->result() == 0 ? 2 : form->result();
        });
        EXPECT_EQ(fmHarvestClass::ShowAddHarvestClass(table.get(), c.crop), c.note.isEmpty());
        EXPECT_EQ(Notes(), c.note.isEmpty() ? QString() : c.note + QStringLiteral("\n\nPlease try again."));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsCurrent & '|' & (MergeJobNo > 0) FROM HarvestClasses WHERE CropID = 6")),
              QStringLiteral("-1|-1"));
}

TEST_F(CropDialogs, DeletingAVarietyClearsItFromThePaddocksAndTakesEveryRowCarryingIt)
{
    Exec(QStringLiteral("UPDATE PdkStats SET CropID = 5, VarietyID = 51 WHERE PdkID = 10"));
    const QString carrying = QStringLiteral(
        "SELECT (SELECT Count(*) FROM CropVarieties WHERE VarietyID = 51) + (SELECT Count(*) FROM CropStats WHERE "
        "VarietyID = 51) + (SELECT Count(*) FROM CropRecs WHERE VarietyID = 51)");
    ASSERT_NE(Scalar(carrying), QStringLiteral("0"));
    const QString crops = QStringLiteral("SELECT Count(*) FROM CropNames");
    const QString before = Scalar(carrying);
    std::unique_ptr<TovTable> table = Table(QStringLiteral("CropVarieties"));
    ASSERT_TRUE(table->Locate(QStringLiteral("VarietyID"), 51));
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrNo};
    EXPECT_FALSE(fmCropVariety::DeleteCropVariety(table.get()));
    EXPECT_EQ(Scalar(carrying), before);
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    EXPECT_TRUE(fmCropVariety::DeleteCropVariety(table.get()));
    EXPECT_EQ(Scalar(carrying), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropID & '|' & IsNull(VarietyID) FROM PdkStats WHERE PdkID = 10")),
              QStringLiteral("5|-1"));
    EXPECT_EQ(Scalar(crops), QStringLiteral("3"));
    EXPECT_EQ(Shell.Messages.last().Caption, QStringLiteral("Remove a Variety"));
}

TEST_F(CropDialogs, TheSeasonGridEndsWithTheEndMonthAndKeepsValuesWithTheirMonths)
{
    std::unique_ptr<TovTable> table = Table(QStringLiteral("CropNames"));
    ASSERT_TRUE(table->Locate(QStringLiteral("CropID"), 5));
    TfrmCropSeason form(table.get());
    // No end month: January chosen, February first, 100 everywhere.
    EXPECT_EQ(form.cbEndMonth()->currentIndex(), 0);
    EXPECT_EQ(form.grdPercRain()->horizontalHeaderItem(0)->text(), QStringLiteral("Feb"));
    EXPECT_EQ(form.grdPercRain()->horizontalHeaderItem(11)->text(), QStringLiteral("Jan"));
    EXPECT_EQ(form.MonthText(3), QStringLiteral("100"));
    form.SetMonthText(7, QStringLiteral("40"));
    form.cbEndMonth()->setCurrentIndex(5); // June
    EXPECT_EQ(form.grdPercRain()->horizontalHeaderItem(0)->text(), QStringLiteral("Jul"));
    EXPECT_EQ(form.grdPercRain()->horizontalHeaderItem(11)->text(), QStringLiteral("Jun"));
    EXPECT_EQ(form.grdPercRain()->item(0, 0)->text(), QStringLiteral("40"));
    form.edPotentialYield()->setText(QStringLiteral("12.5"));
    form.btOKClick();
    EXPECT_EQ(form.result(), 1);
    // The row is edited, not posted.
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName(QStringLiteral("CropEndMonth"))->AsInteger(), 6);
    EXPECT_EQ(table->FieldByName(QStringLiteral("PercRain07"))->AsInteger(), 40);
    EXPECT_EQ(table->FieldByName(QStringLiteral("PercRain01"))->AsInteger(), 100);
    EXPECT_DOUBLE_EQ(table->FieldByName(QStringLiteral("PotentialYieldGS"))->AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(table->FieldByName(QStringLiteral("LossToRunoff"))->AsFloat(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsNull(CropEndMonth) FROM CropNames WHERE CropID = 5")), QStringLiteral("-1"));
    table->Cancel();

    struct Cell {
        const char *text;
        bool accepted;
    };
    for (const Cell &c : {Cell{"100", true}, Cell{"101", false}, Cell{"10", true}, Cell{"", true}, Cell{"-1", false},
                          Cell{"5a", false}, Cell{"0100", false}})
        EXPECT_EQ(TfrmCropSeason::AcceptsCellText(QLatin1String(c.text)), c.accepted) << c.text;
}
