// The job's areas per paddock and crop with the map objects that draw them, and what is refused.
#include "tests/vek/farmmap/JobMapFixture.h"
#include "vek/farmmap/JobMapAreas.h"

using namespace FarmMap;
namespace CF = CroppingFixture;

namespace {

using JobMapAreasTest = TJobMapFixture;

QString Describe(const TJobMapArea &a)
{
    QStringList ids;
    for (int id : a.ObjectIDs)
        ids << QString::number(id);
    return QStringLiteral("%1/%2/%3/%4/%5/[%6]/%7")
        .arg(a.Farm, a.Pdk, a.CropCode)
        .arg(a.Area)
        .arg(a.DataLinkID)
        .arg(ids.join(u','))
        .arg(a.MapArea);
}

TEST_F(JobMapAreasTest, AreasOfTheJobWithTheirMapObjects)
{
    const struct {
        int pdk;
        QStringList areas;
    } cases[] = {
        {-1,
         {"North/Creek/#/50/6011/[6011]/500000", "North/Top/A/35/9100/[301,302]/350000",
          // Barley has no drawing of its own: Top's arable link (not on this map) stands for it.
          "North/Top/B/10/6010/[]/0"}},
        {CF::PdkCreek, {"North/Creek/#/50/6011/[6011]/500000"}},
        {CF::PdkHill, {}},
    };
    for (const auto &c : cases) {
        QStringList got;
        for (const TJobMapArea &a : JobMapAreas(QStringLiteral("chemrecs"), 70, c.pdk))
            got << Describe(a);
        EXPECT_EQ(got, c.areas) << c.pdk;
    }
    // Only record tables reach the statement.
    for (const char *table : {"PdkStats", "ChemRecs; DROP TABLE Farms", ""})
        EXPECT_THROW(JobMapAreas(QLatin1String(table), 70, -1), Exception) << table;
}

} // namespace
