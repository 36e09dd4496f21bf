// The NLIS lines against expected files under tests/fixtures/animalio, byte by byte: sales on the status date with
// the buyer's property code and the vendor declaration, slaughter sales as "DECEASED", deaths with and without a
// status date, EU and non-EU files alike, bulls as males only, other statuses left out; and the LambPlan header.

#include "platform/rtl/Delimited.h"
#include "platform/rtl/TextFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "vek/animalio/NLISExport.h"

#include <QFile>

using namespace NLISExport;

namespace {

// Seeds buyers, dated sale jobs and seven animals, then compares the lines NLISLines returns with
// stored files, byte for byte. SetUp puts the sales into the database but keeps the animals in
// memory, so a test passes the list, or a subset, to NLISLines while buyer and declaration come
// from the tables. Written and Expected supply the two sides of the file comparison. Further tests
// check quoting by splitting a line back into its values, and check the LambPlan header without
// the fixture.
class NLISLinesTest : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        const TDateTime d0 = SysUtils::EncodeDate(2024, 3, 1), d1 = SysUtils::EncodeDate(2024, 3, 5);
        for (const QString &sql : {
                 QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, SupplierNumber) VALUES (11, 1, 'Buyer A', 'QABC111')"),
                 QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, SupplierNumber) VALUES (12, 1, 'Buyer B', 'QXYZ222')"),
                 // Animal 1 sold twice: the sale on its status date counts. Animal 2 slaughtered. A row without a
                 // buyer or without sales is no sale.
                 QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, TheDate, Sales, SupplierID, VendorDEC) VALUES (1, 500, %1, 3, 12, 'V0')").arg(d0),
                 QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, TheDate, Sales, SupplierID, VendorDEC) VALUES (1, 501, %1, 2, 11, 'V1')").arg(d1),
                 QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, TheDate, Sales, SupplierID, VendorDEC) VALUES (1, 502, %1, 1, 12, 'V2')").arg(d1),
                 QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, TheDate, Sales, SupplierID, VendorDEC) VALUES (1, 503, %1, 1, 0, 'VX')").arg(d1 + 1),
                 QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, TheDate) VALUES (1, 801, 500, %1)").arg(d0),
                 QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, TheDate) VALUES (1, 801, 501, %1)").arg(d1),
                 QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, TheDate) VALUES (1, 802, 502, %1)").arg(d1),
                 QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, TheDate) VALUES (1, 806, 503, %1)").arg(d1 + 1),
             })
            Exec(sql);
        // The tag number is the ID less 800, padded to four digits: 801 gives "NLIS0001". A Date
        // of 0 stands for no status date.
        const auto a = [](int ID, const char *Sex, int Status, TDateTime Date) {
            return TExportAnimal{ID, QStringLiteral("NLIS%1").arg(ID - 800, 4, 10, QLatin1Char('0')),
                                 QLatin1String(Sex), Status, Date};
        };
        // Animal 801 carries a time of day (d1 + 0.4), yet its sale row holds the bare day d1, so
        // the match and the printed date must ignore the fraction. 806 has a job on its status
        // date, but with SupplierID 0. Tests pick animals by position, which is the ID less 801,
        // so keep the order.
        Animals = {a(801, "Male", 6, d1 + 0.4),  a(802, "Female", 7, d1), a(803, "Male", 3, 0),
                   a(804, "Female", 3, d1 + 2), a(805, "Male", 0, d1),   a(806, "Male", 6, d1 + 1),
                   a(807, "Neuter", 4, d1)};
    }
    // Goes through a real file so that line ends and encoding are compared too. An unreadable file
    // gives empty bytes here but "missing" in Expected, so two failed reads can't pass as equal.
    QByteArray Written(const QStringList &Lines)
    {
        const QString file = Dir() + QStringLiteral("/nlis.txt");
        TextFiles::WriteAllLines(file, Lines);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray Expected(const char *Name)
    {
        QFile f(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/")) + QLatin1String(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
    std::vector<TExportAnimal> Animals;
};

} // namespace

TEST_F(NLISLinesTest, EachDataTypeWritesItsLinesAsTheExpectedFile)
{
    // Both sales types share one expected file, which pins that their output is the same.
    for (const auto &[type, file] : std::initializer_list<std::pair<int, const char *>>{
             {dtSalesNonEU, "nlis-sales.txt"}, {dtSalesEU, "nlis-sales.txt"}, {dtDiedOnFarm, "nlis-deaths.txt"},
             {dtReplacedTags, "nlis-replaced.txt"}, {dtBreedingBulls, "nlis-bulls.txt"}}) {
        int maximum = 0, steps = 0;
        const QStringList lines = NLISLines(type, Animals, QStringLiteral("QPIC999"),
                                            [&](int M) { maximum = M; }, [&] { ++steps; });
        EXPECT_EQ(Written(lines), Expected(file)) << DataTypeNames()[type].toStdString();
        EXPECT_EQ(maximum, int(Animals.size()));
        // Types from dtReplacedTags on report two steps per animal, 14 for the seven here, while
        // the maximum stays at 7. The comparison relies on the numeric order of the data types.
        EXPECT_EQ(steps, int(Animals.size()) * (type >= dtReplacedTags ? 2 : 1));
    }
    // Bulls without a male among the sold and dead animals: no line.
    std::vector<TExportAnimal> females{Animals[1], Animals[3]};
    // Animals[1] is the slaughtered 802 and Animals[3] the dead 804, both female.
    EXPECT_TRUE(NLISLines(dtBreedingBulls, females, QStringLiteral("QPIC999")).isEmpty());
}

TEST_F(NLISLinesTest, AValueHoldingTheSeparatorOrAQuoteKeepsTheLineAtFiveValues)
{
    for (const QString &dec : {QStringLiteral("V1,23"), QStringLiteral("V\"9\", x"), QStringLiteral("V;%2")}) {
        // The value is bound, so its quotes and "%2" reach the table unchanged.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LS_MobStats SET VendorDEC = :d WHERE JobNo = 501"),
                             {{QStringLiteral("d"), dec}});
        const QStringList lines = NLISLines(dtSalesNonEU, Animals, QStringLiteral("QPIC,999"));
        ASSERT_FALSE(lines.isEmpty());
        // Splitting the line again proves the round trip: a comma left unquoted would give more
        // than five values.
        const QStringList values = Delimited::SplitRecord(lines.first());
        EXPECT_EQ(values, (QStringList{"NLIS0001", "QPIC,999", "QABC111", dec, "05/03/2024"}))
            << lines.first().toStdString();
    }
    // Relies on the loop's last declaration, "V;%2", still being stored. The quote in the property
    // code is doubled and the value enclosed, while a semicolon needs no quoting and "%2" must not
    // be taken for a placeholder.
    EXPECT_EQ(NLISLines(dtSalesNonEU, Animals, QStringLiteral("Q\"1")).first(),
              QStringLiteral("NLIS0001,\"Q\"\"1\",QABC111,V;%2,05/03/2024"));
}

TEST(NLISExportRules, TheLambPlanHeaderHasItsFiveLines)
{
    // Half a day plus 61 seconds of 86400 is 12:01:01.
    EXPECT_EQ(LambPlanLines(QStringLiteral("Home Farm"), SysUtils::EncodeDate(2024, 3, 5) + 0.5 + 61.0 / 86400),
              (QStringList{"# Formatted Export", "# Breed ??", "# Flock ?????", "# Home Farm",
                           "# 5 March 2024 12:01:01"}));
    // The order matters as well as the wording, since a data type is used as the index into these
    // names.
    EXPECT_EQ(DataTypeNames(), (QStringList{"Sales to Non-EU Buyers", "Sales to EU Buyers", "Animals Died on Farm",
                                            "Replaced Tags", "Breeding Bulls"}));
}
