// Spray and irrigation history of an area and the days of cover left, on a chemical database made from schema/
// and the test rule file scover.clp saved as the engine's image.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/vineyard/MeradoFixture.h"
#include "lib/ovdata/DBAlias.h"

using namespace MeradoWeatherAndModels;
using namespace SysUtils;

namespace {

const QString kBoth = QStringLiteral("Both's \"Mix\"");

class SprayCover : public TMeradoFixture {
protected:
    void SetUp() override
    {
        TMeradoFixture::SetUp();
        const QString chemicals = Dir() + QStringLiteral("/kestrabase.db");
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), chemicals);
        DBAlias::SetUserDatabaseAlias(QStringLiteral("KRNKestrabase"), chemicals);
        // Products: one that protects, one that protects and cures through two actives (both quote kinds in its
        // name), one known for the disease with neither flag, one known for botrytis only.
        struct {
            QString product, active;
            int protectant, eradicant;
            QStringList pests;
        } actives[] = {
            {"Protecto", "copper", -1, 0, {"Black Spot", "Downy Mildew", "Powdery Mildew"}},
            {kBoth, "mancozeb", -1, 0, {"Black Spot"}},
            {kBoth, "metalaxyl", 0, -1, {"Black Spot"}},
            {"Neither", "wetter", 0, 0, {"Black Spot"}},
            {"Elsewhere", "iprodione", -1, 0, {"Botrytis"}},
        };
        // A registered product of the provider, its actives and their protectant and eradicant flags.
        QStringList products;
        for (const auto &a : actives) {
            if (!products.contains(a.product)) {
                products << a.product;
                Insert(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, REGISTERED) VALUES (:P, :C, "
                                      "-1)"),
                       QStringLiteral("Merado"), a.product, QStringLiteral("KRNKestrabase"));
            }
            Insert(QStringLiteral("INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN) VALUES ('Merado', "
                                  ":P, :C)"),
                   a.product, a.active, QStringLiteral("KRNKestrabase"));
            Insert(QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN, PROTECTANT, ERADICANT) "
                                  "VALUES (:P, :C, %1, %2)")
                       .arg(a.protectant)
                       .arg(a.eradicant),
                   QStringLiteral("Merado"), a.active, QStringLiteral("KRNKestrabase"));
            for (const QString &pest : a.pests)
                Insert(QStringLiteral("INSERT INTO Kestrabase_EFFECT (CONSTITUEN, PESTNAME) VALUES (:P, :C)"), a.active,
                       pest, QStringLiteral("KRNKestrabase"));
        }
        int id = 0;
        for (const QString &product : {QStringLiteral("Protecto"), kBoth, QStringLiteral("Neither"),
                                       QStringLiteral("Elsewhere")})
            Insert(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (%1, :P)").arg(++id), product);
        // Sprays of the area (paddock 3, 2007, crop A) and one of another area.
        const char *const sprays[] = {"1, #11/2/2006#, 1, 3, 'A'", "2, #11/5/2006#, 2, 3, 'A'",
                                      "3, #11/6/2006#, 3, 3, 'A'", "4, #11/7/2006#, 4, 3, 'A'",
                                      "5, #12/1/2006#, 1, 3, 'A'", "6, #11/3/2006#, 1, 9, 'A'"};
        for (const char *s : sprays)
            Exec(QStringLiteral("INSERT INTO ChemRecs (SprayID, TheDate, ConID, PdkID, CropCode) VALUES (") +
                 QString::fromLatin1(s) + QStringLiteral(")"));
        Exec(QStringLiteral("UPDATE ChemRecs SET [Year] = '2007'"));
        // The first spray's weather and its growth stage (stage number 4).
        Exec(QStringLiteral("INSERT INTO ChemRecsWeather (SprayID, StartTime) VALUES (1, 0.3541666666666667)"));
        Exec(QStringLiteral("INSERT INTO ChemRecsWeather (SprayID, StartTime) VALUES (1, 0.5)"));
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (SprayID, GrowthID) VALUES (1, 44)"));
        Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (44, "
                            "'Budburst', 4)"));
        TMeradoRun &run = Settings().Run;
        run.Season = QStringLiteral("2007");
        run.JobDate = EncodeDate(2006, 11, 10);
        run.Areas = {TMeradoArea{QStringLiteral("Block A"), 3, QStringLiteral("A"), 5, 40, 1}};
        ASSERT_TRUE(BsaveRuleFile(TestSupport::FixturePath(QStringLiteral("vineyard/scover.clp")),
                                  RulesFolder() + QStringLiteral("scover.bin")));
    }

    void Insert(const QString &SQL, const QString &P, const QString &C = QString(),
                const QString &Database = QStringLiteral("VekLocal"))
    {
        TovQuery q;
        q.SetDatabaseName(Database);
        q.SetSQL(SQL);
        q.ParamByName(QStringLiteral("P")).SetAsString(P);
        if (SQL.contains(QLatin1String(":C")))
            q.ParamByName(QStringLiteral("C")).SetAsString(C);
        q.ExecSQL();
    }

    QStringList Sprays(int ModelID, const QString &Growth = QStringLiteral("Low"))
    {
        QStringList lines;
        GetSprayRecords(ModelID, lines, QStringLiteral("Block A"), QStringLiteral("2007"), 3, QStringLiteral("A"), Growth);
        return lines;
    }
    QString CoverLeft(int ModelID)
    {
        QList<QPair<int, QString>> cover = {{4, QStringLiteral("5")}};
        GetSprayCoverForTarget(ModelID, QStringLiteral("low"), cover);
        QString left;
        for (const auto &item : cover)
            if (item.first == ModelID)
                left = item.second;
        EXPECT_EQ(cover.first(), (QPair<int, QString>{4, QStringLiteral("5")}));
        return left;
    }
};

} // namespace

TEST_F(SprayCover, EverySprayOfTheAreaGivesALinePerModeOfActionForTheDisease)
{
    EXPECT_EQ(Sprays(1), (QStringList{"2006.11.02 08:30, P, 14", "2006.11.05 00:00, P, 14", "2006.11.05 00:00, E, 7",
                                      "2006.11.06 00:00, -, 0"}));
    EXPECT_EQ(Sprays(1, QStringLiteral("HIGH")),
              (QStringList{"2006.11.02 08:30, P, 10", "2006.11.05 00:00, P, 10", "2006.11.05 00:00, E, 7",
                           "2006.11.06 00:00, -, 0"}));
    // Downy mildew at stage 4 has no cover, without a rule run; for botrytis only the product known for it counts.
    EXPECT_EQ(Sprays(3), (QStringList{"2006.11.02 08:30, P, 0"}));
    EXPECT_EQ(Sprays(2), (QStringList{"2006.11.07 00:00, P, 14"}));
    EXPECT_EQ(Sprays(6), QStringList());
    // The job date bounds the sprays.
    Settings().Run.JobDate = EncodeDate(2006, 12, 1);
    EXPECT_EQ(Sprays(3), (QStringList{"2006.11.02 08:30, P, 0", "2006.12.01 00:00, P, 14"}));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(SprayCover, TheFactsOfEachSprayAndActionGoToOneSessionEach)
{
    auto script = std::make_shared<TScriptedRuleSession::TScript>();
    auto log = std::make_shared<TScriptedRuleSession::TLog>();
    script->ResultFacts = {QStringLiteral("(cover 12)")};
    Settings().NewRuleSession = [script, log] { return std::make_unique<TScriptedRuleSession>(script, log); };
    EXPECT_EQ(Sprays(1), (QStringList{"2006.11.02 08:30, P, 12", "2006.11.05 00:00, P, 12", "2006.11.05 00:00, E, 12",
                                      "2006.11.06 00:00, -, 0"}));
    // The first spray's stage is its own; the others take the first area's.
    EXPECT_EQ(log->Asserted, (QStringList{"(stageno 4)", "(target bs)", "(growth low)", "(action P)", "(stageno 12)",
                                          "(target bs)", "(growth low)", "(action P)", "(stageno 12)", "(target bs)",
                                          "(growth low)", "(action E)"}));
    EXPECT_EQ(log->Calls.count(QStringLiteral("Open")), 3);
    EXPECT_EQ(log->Calls.count(QStringLiteral("Close")), 3);
}

TEST_F(SprayCover, TheCoverLeftIsTheLargestOfTheSpraysAndNeverNegative)
{
    struct Case {
        TDateTime jobDate;
        int model;
        const char *left;
    } cases[] = {
        {EncodeDate(2006, 11, 10), 1, "9"},  // 14 days from the 5th (the 2nd leaves 6, its eradicant 2)
        {EncodeDate(2006, 11, 3), 1, "13"},  // the spray of the 5th is after the job date
        {EncodeDate(2006, 11, 20), 1, "0"},
        {EncodeDate(2006, 11, 1), 1, "0"},   // no spray yet
        {EncodeDate(2006, 11, 10), 2, "11"}, // the botrytis product of the 7th
        {EncodeDate(2006, 11, 10), 6, "0"},  // no lines
        {EncodeDate(2006, 11, 10), 3, "0"},  // stage 4 downy mildew
    };
    for (const Case &c : cases) {
        Settings().Run.JobDate = c.jobDate;
        EXPECT_EQ(CoverLeft(c.model), QString::fromLatin1(c.left)) << c.model << " " << c.jobDate;
    }
    // Powdery mildew at the first spray's stage 4 fires no rule: the error trap, the caller goes on.
    Settings().Run.JobDate = EncodeDate(2006, 11, 10);
    EXPECT_EQ(CoverLeft(5), QString());
    EXPECT_EQ(Shell.TrapTexts(),
              QStringList{QStringLiteral("GetSprayCoverForTarget() - Powdery Mildew: Unable to execute Knowledge "
                                         "Base...\n\nPowdery MildewSpray Cover")});
}

TEST_F(SprayCover, WithoutAChemicalDatabaseThereAreNoSprays)
{
    DBAlias::SetUserDatabaseAlias(QStringLiteral("KRNKestrabase"), QString());
    EXPECT_EQ(ChemicalDatabasePath(), QString());
    EXPECT_EQ(Sprays(1), QStringList());
    EXPECT_EQ(CoverLeft(1), QStringLiteral("0"));
}

TEST_F(SprayCover, IrrigationsEndInWholeMinutesAlsoPastADay)
{
    Exec(QStringLiteral("INSERT INTO IrriRecs (TheDate, Hours, AppRate, PdkID, [Year], CropCode) VALUES (#12/1/2006#, "
                        "6.5, 12.5, 3, '2007', 'A')"));
    Exec(QStringLiteral("INSERT INTO IrriRecs (TheDate, Hours, AppRate, PdkID, [Year], CropCode) VALUES (#12/2/2006#, "
                        "1.999, 3, 3, '2007', 'A')"));
    Exec(QStringLiteral("INSERT INTO IrriRecs (TheDate, Hours, AppRate, PdkID, [Year], CropCode) VALUES (#12/3/2006#, "
                        "26, 40, 3, '2007', 'A')"));
    Exec(QStringLiteral("INSERT INTO IrriRecs (TheDate, Hours, AppRate, PdkID, [Year], CropCode) VALUES (#12/4/2006#, "
                        "2, 1, 4, '2007', 'A')"));
    Settings().Run.JobDate = EncodeDate(2006, 12, 31);
    QStringList lines;
    GetIrrigationRecords(3, lines, QString(), QStringLiteral("2007"), 3, QStringLiteral("A"), QString());
    EXPECT_EQ(lines, (QStringList{"2006.12.01 00:00, 2006.12.01 06:30,12.5", "2006.12.02 00:00, 2006.12.02 01:59,3",
                                  "2006.12.03 00:00, 2006.12.04 02:00,40"}));
    // Written into "irr.tmp" for a flood-irrigated block.
    ASSERT_TRUE(CreateModelConfigFiles(3, QStringLiteral("Block A"), QStringLiteral("2007"), 3, QStringLiteral("A"),
                                       QStringLiteral("Low"), QStringLiteral("flood")));
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("irr.tmp")),
              QStringList{QStringLiteral("[Main Dataset Block A 2007]")} + lines);
    EXPECT_EQ(Lines(ModelsFolder() + QStringLiteral("dmspray.tmp")),
              (QStringList{"[Main Dataset Block A 2007]", "2006.11.02 08:30, P, 0", "2006.12.01 00:00, P, 14"}));
}
