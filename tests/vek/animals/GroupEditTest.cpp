// Group edit's rules: the details the register's column records offer (names never offered, the parents' rule, the
// SIL flock details by country, "Draft" and "Set" appended), each detail's kind, column and value-box limit, the
// values of plain columns by the open points' rules, and the rank rule's refusals.

#include "vek/animals/GroupEdit.h"

#include <gtest/gtest.h>

namespace {

using namespace GroupEdit;

TEST(GroupEdit, TheDetailListFollowsTheColumnRecords)
{
    // Each record is a column key, a caption and a flag text. The detail's name is the key without
    // "LT_", trimmed and in capitals, so "LT_ FateName " becomes FATENAME. Tattoo, the one record
    // flagged "true" in small letters, is missing from the expected list.
    const QList<TColumnRecord> records = {
        {"LT_NickName", "Nickname", "True"},    {"LT_Tattoo", "Tattoo", "true"},      {"LT_PDK", "Paddock", "True"},
        {"LT_DamVID", "Dam", "True"},           {"LT_DamTattoo", "Dam Tattoo", "True"}, {"LT_SireVID", "Sire", "True"},
        {"LT_SireNickname", "Sire Name", "True"}, {"LT_VIDYear", "Year", "True"},     {"LT_BirthSILFlockID", "SIL", "True"},
        {"LT_ FateName ", "Fate", "True"},      {"LT_Status", "Status", "True"}};
    const QList<TDetail> elsewhere = BuildDetailList(records, false);
    // Dam and Sire stay while Dam Tattoo and Sire Name drop out. Draft and Set close the list
    // although no record names them.
    EXPECT_EQ(elsewhere, (QList<TDetail>{{"NICKNAME", "Nickname"}, {"DAMVID", "Dam"}, {"SIREVID", "Sire"},
                                         {"FATENAME", "Fate"}, {"DRAFT", "Draft"}, {"SET", "Set"}}));
    // The same records with the country flag set now offer the SIL flock. Only its presence is
    // tested, not its place in the list.
    const QList<TDetail> countryOne = BuildDetailList(records, true);
    EXPECT_TRUE(countryOne.contains(TDetail{"BIRTHSILFLOCKID", "SIL"}));
}

TEST(GroupEdit, KindsColumnsLimitsAndValues)
{
    // The column is where the value is stored, not always the detail's own name: SIREVID goes to
    // SireAID and BREEDNAME to BreedID. SET needs brackets because it is an SQL keyword. FATENAME
    // has a kind but no single column, so its column is empty.
    const struct {
        const char *Name;
        TDetailKind Kind;
        const char *Column;
        int Limit;
    } details[] = {
        {"NICKNAME", dkText, "NickName", 66},         {"BREDBY", dkText, "BredBy", 7},
        {"YEAROFBIRTH", dkWholeNumber, "YearOfBirth", 4}, {"SET", dkWholeNumber, "[SET]", 1},
        {"BIRTHRANK", dkRank, "BirthRank", 1},        {"PARENTALPROBABILITY", dkProbability, "ParentalProbability", 0},
        {"BIRTHDATE", dkDate, "BirthDate", 0},        {"SIREVID", dkParent, "SireAID", 0},
        {"BREEDNAME", dkBreed, "BreedID", 0},         {"FATENAME", dkFate, "", 0},
        {"MOBCODE", dkNone, "", 0},
    };
    for (const auto &d : details) {
        EXPECT_EQ(DetailKind(QLatin1String(d.Name)), d.Kind) << d.Name;
        EXPECT_EQ(DetailColumn(QLatin1String(d.Name)), QLatin1String(d.Column)) << d.Name;
        EXPECT_EQ(ValueLimit(QLatin1String(d.Name), 7), d.Limit) << d.Name;
    }
    // Written false means the column must be left alone; true with a null value means it is
    // cleared. Unreadable text depends on the detail: "20x1" as a year is refused, but "abc" as a
    // probability and "x" as a rank are written as -1. Text details keep their blanks, as " T 1"
    // shows.
    const struct {
        const char *Name, *Text;
        bool Written;
        QVariant Value;
    } values[] = {
        {"TATTOO", " T 1", true, QStringLiteral(" T 1")}, {"YEAROFBIRTH", "2021", true, 2021},
        {"YEAROFBIRTH", "20x1", false, QVariant()},       {"YEAROFBIRTH", "", true, QVariant()},
        {"BIRTHSILFLOCKID", "", true, QVariant()},        {"BIRTHSILFLOCKID", "12", true, 12},
        {"PARENTALPROBABILITY", "0.25", true, 0.25},      {"PARENTALPROBABILITY", "abc", true, -1.0},
        {"PARENTALPROBABILITY", "", true, QVariant()},    {"WEANRANK", "x", true, -1},
        {"FATENAME", "Dead", false, QVariant()},
    };
    for (const auto &v : values) {
        QVariant got;
        EXPECT_EQ(ColumnValue(QLatin1String(v.Name), QLatin1String(v.Text), got), v.Written) << v.Name << v.Text;
        // The output value counts only when the call reports a write. It is compared as text, so a
        // whole number and a real of the same value would pass alike.
        if (v.Written) {
            EXPECT_EQ(got.isNull(), v.Value.isNull()) << v.Name << v.Text;
            if (!v.Value.isNull()) {
                EXPECT_EQ(got.toString(), v.Value.toString()) << v.Name << v.Text;
            }
        }
    }
}

TEST(GroupEdit, TheRankRule)
{
    // The flag tells which rank the new value is: true for birth, false for wean. The last two
    // numbers are the stored birth and wean ranks, so here a new birth rank of 2 meets a wean rank
    // of 3.
    EXPECT_EQ(RankConflict("V1", true, 2, 0, 3), QStringLiteral("V1: Birth Rank [2] must be greater than or equal to "
                                                                "Wean Rank [3]"));
    // Equal ranks are allowed.
    EXPECT_EQ(RankConflict("V1", true, 3, 0, 3), QString());
    EXPECT_EQ(RankConflict("V1", false, 4, 3, 0), QStringLiteral("V1: Wean Rank [4] must be less than or equal to "
                                                                 "Birth Rank [3]"));
    // A wean rank may be set while the birth rank is unknown.
    EXPECT_EQ(RankConflict("V1", false, 4, 0, 0), QString());
    // The given word is set behind "On" and "Off", with the on-farm item first.
    EXPECT_EQ(OffFarmItems(QStringLiteral("Farm")), (QStringList{"On Farm", "Off Farm"}));
}

} // namespace
