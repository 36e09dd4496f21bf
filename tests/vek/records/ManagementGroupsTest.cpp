// Management groups as lists of areas, finding an area by its key, and the pasture-monitoring switch.
#include "tests/vek/support/VekDataFixture.h"
#include "platform/rtl/Classes.h"
#include "vek/db/Version.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/ManagementGroups.h"
#include "vek/records/PadDisplay.h"
#include "vek/records/PadWizGlobals.h"

using namespace PadGlobals;

namespace {

// The tests put rows into PdkGroups through Member and read the result as text through Listed.
// List is a member so that several calls can work on the same list, and its area lists are
// released through the clearing routine before the base fixture ends.
class ManagementGroups : public TVekDataFixture {
protected:
    void TearDown() override
    {
        ClearManagementGroupsAreasList(&List);
        Version::Flags().UseViticulture = false;
        TVekDataFixture::TearDown();
    }
    // The values are pasted between quotes as they are, so the names given here must not hold a
    // single quote.
    void Member(const QString &Group, int PdkID, const QString &Year, const QString &Crop = QStringLiteral("A"))
    {
        Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, GroupName, PdkID, [Year], CropCode) VALUES "
                            "(1, '%1', %2, '%3', '%4')")
                 .arg(Group)
                 .arg(PdkID)
                 .arg(Year, Crop));
    }
    // "name!KRN!count: pdk/year/crop ..." per item.
    QStringList Listed() const
    {
        QStringList out;
        for (int i = 0; i < List.Count(); ++i) {
            QStringList areas;
            // The areas of a group hang on its string as an object, here read back as the list
            // type it was stored with.
            const auto *group = List.ObjectAs<TAreaList>(i);
            for (int a = 0; a < group->Count(); ++a)
                areas << QStringLiteral("%1/%2/%3")
                             .arg(group->Items(a)->PdkID)
                             .arg(group->Items(a)->Year, group->Items(a)->CropCode);
            out << List.Strings(i) + QStringLiteral(": ") + areas.join(QLatin1Char(' '));
        }
        return out;
    }
    TStringList List;
};

} // namespace

TEST_F(ManagementGroups, EachGroupIsAddedOnceWithItsOwnAreas)
{
    // "Block" and "block" differ only in case and have to become one group of two areas under the
    // first spelling. The 2023 member stays out of a call for the season 2024.
    Member(QStringLiteral("North Block"), 11, QStringLiteral("2024"));
    Member(QStringLiteral("Block"), 10, QStringLiteral("2024"));
    Member(QStringLiteral("block"), 12, QStringLiteral("2024"), QStringLiteral("B"));
    Member(QStringLiteral("North Block"), 13, QStringLiteral("2023"));
    // Filling needs a list and raises without one, whereas clearing accepts null further down.
    EXPECT_THROW(GetManagementGroupsAreasList(nullptr, -999, QString()), Exception);

    struct Case {
        const char *what;
        int pdk;
        QString season;
        QStringList expected;
    };
    const Case cases[] = {
        {"the 2024 members only", -999, "2024", {"Block!KRN!2: 10/2024/A 12/2024/B", "North Block!KRN!1: 11/2024/A"}},
        // A second call adds nothing for groups already listed, but adds a group it did not hold.
        {"one paddock of any season", 13, "", {"Block!KRN!2: 10/2024/A 12/2024/B", "North Block!KRN!1: 11/2024/A"}},
        {"any", -999, "", {"Block!KRN!2: 10/2024/A 12/2024/B", "North Block!KRN!1: 11/2024/A"}},
    };
    // The cases build on each other, as the list is not cleared between them. Paddock 13 belongs
    // to "North Block", which is already listed, so the second case leaves that group with its one
    // area, 11/2024/A.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GetManagementGroupsAreasList(&List, c.pdk, c.season);
        EXPECT_EQ(Listed(), c.expected);
    }
    ClearManagementGroupsAreasList(&List);
    EXPECT_EQ(List.Count(), 0);
    ClearManagementGroupsAreasList(nullptr);
    // The same question as in the second case, now on an empty list: the group is added with its
    // 2023 area, since no earlier entry holds it back.
    GetManagementGroupsAreasList(&List, 13, QString());
    EXPECT_EQ(Listed(), QStringList{"North Block!KRN!1: 13/2023/A"});
}

TEST_F(ManagementGroups, FindSameAreaObjectByPaddockSeasonAndCropKey)
{
    // The key is paddock, season and crop written together without a separator. Paddock 1 with
    // "22011" and paddock 12 with "2011" both give "122011A", and the odd season is there for this
    // clash.
    TAreaList areas;
    for (const auto &[pdk, year, crop] : {std::tuple{1, "22011", "A"}, std::tuple{12, "2011", "A"},
                                          std::tuple{12, "2011", "b"}}) {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = pdk;
        area->Year = QLatin1String(year);
        area->CropCode = QLatin1String(crop);
        areas.Add(std::move(area));
    }
    // "122011A" could also be read as paddock 1 of "22011": the first area in the list wins.
    EXPECT_EQ(FindSameAreaObject(QStringLiteral("122011A"), &areas), areas.Items(0));
    // The remaining areas move up by one, so Items(0) is now paddock 12 with crop A and Items(1)
    // the one with crop "b". The lookups that follow ignore case in both directions.
    areas.Remove(areas.Items(0));
    EXPECT_EQ(FindSameAreaObject(QStringLiteral("122011a"), &areas), areas.Items(0));
    EXPECT_EQ(FindSameAreaObject(QStringLiteral("122011B"), &areas), areas.Items(1));
    EXPECT_EQ(FindSameAreaObject(QStringLiteral("122011C"), &areas), nullptr);
    // Without a list the job's areas are searched.
    WizardData().Reset();
    // The reset has left the job without areas, so the search finds nothing and gives null.
    EXPECT_EQ(FindSameAreaObject(QStringLiteral("122011A"), nullptr), nullptr);
}

TEST_F(ManagementGroups, PastureMonitoringSwitch)
{
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Disabled) VALUES (27, 0)"));
    // A second activity as a control: it has to keep its value when the switch changes 27.
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Disabled) VALUES (26, 0)"));
    SetPastureMonitoringVisibility(false);
    // The column says disabled, so it is the reverse of the argument: not visible is stored as
    // True.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 27")), "True");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 26")), "False");
    SetPastureMonitoringVisibility(true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 27")), "False");
    EXPECT_TRUE(Shell.Traps.isEmpty());
}
