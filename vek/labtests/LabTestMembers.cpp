/*
 * Builds the constant table that tells the test record members apart and looks rows up in it. The
 * shared windows and SQL take their table names, words and switches from a row, so a difference
 * between members is mostly a matter of data here. The table is made once and handed out by
 * reference, either by enum value or by screen name.
 */
#include "vek/labtests/LabTestMembers.h"

namespace LabTests {

namespace {

// The leading line feed is part of the text, setting the question off from whatever the caller
// puts before it.
const QString kAskDelete = QStringLiteral("\nAre you sure you want to Delete this record?");
// Made from its character code (178, the superscript two), which keeps this source independent of
// its encoding.
const QString kSuperTwo = QString(QChar(178));
const QString kBackslash = QStringLiteral("\\");

// The rows are filled by position, so each value must stand in the order of TMemberInfo's fields,
// and a new field needs a value in every row. The rows must also follow the order of TMember,
// because Member() uses the enum value as the index. Water leaves its dialog texts and class
// empty, and it is the one member with no PABRID.
std::array<TMemberInfo, MemberCount> MakeMembers()
{
    const QStringList byYear{QStringLiteral("By Year"), QStringLiteral("By Farm")};
    const QStringList bySeason{QStringLiteral("By Season"), QStringLiteral("By Farm")};
    // clang-format off
    return {{
        {TMember::Soil, "SoilRecs", "SoilRecsDet", "SoilTest", "ID", "LongName", true, "Soil Test Record",
         "Soil Test Record", "Soil Test Records", "ShowSoilTestRecords", 7080, 7100, "TfrmSoilRecs",
         "TfrmSoilRecsMaint", "Soil", kSuperTwo, bySeason, TPABRRule::Actual, true, true,
         "Are you sure you wish to Delete this Soil Test record for this Site only?",
         "Delete all records for this Pdk / Year", true, "Soil Test Setup", 0, true, "Soil Test Results", 50,
         "SoilRecs"},
        {TMember::Leaf, "LeafRecs", "LeafRecsDet", "LeafTest", "ID", "LongName", true, "Leaf Test Record",
         "Leaf Test Record", "Leaf Test Records", "ShowLeafTestRecords", 7020, 7090, "TfrmLeafRecs",
         "TfrmLeafRecsMaint", "Leaf", kSuperTwo, byYear, TPABRRule::CurrentContext, true, true, kAskDelete, {},
         false, "Test Items Setup", 1, true, "Leaf Test Results", 50, "LeafRecs"},
        {TMember::Sap, "SapRecs", "SapRecsDet", "SapTest", "ID", "LongName", true, "Sap Test Record",
         "Sap Test Record", "Sap Test Records", "ShowSapTestRecords", 7010, 7120, "TfrmLeafRecs",
         "TfrmLeafRecsMaint", "Sap", kSuperTwo, byYear, TPABRRule::CurrentContext, true, true, kAskDelete, {},
         false, "Test Items Setup", 4, true, "Sap Test Results", 50, "SapRecs"},
        {TMember::Water, "WaterRecs", "WaterRecsDet", "WaterTest", "ID", "LongName", true, QString(), QString(),
         "Water Test Records", "ShowWaterTestRecords", 7040, 0, "TfrmWaterRecs", QString(), "Water", kBackslash,
         {QStringLiteral("By Year"), QStringLiteral("By Pump")}, TPABRRule::None, true, false, kAskDelete, {},
         false, "Water Test Setup", 2, false, QString(), 52, "WaterTests"},
        {TMember::Nutrient, "NutrientRecs", "NutrientRecsDet", "MasterNutrients", "NutrientID", "Nutrient", false,
         "Nutrient Test Record", "Nutrient Test Record", "Nutrient Test Records", "ShowNutrientTestRecords", 7060,
         7110, "TfrmNutrientRecs", "TfrmNutrientRecsMaint", "Nutrient", kBackslash, byYear,
         TPABRRule::CurrentContext, false, false, kAskDelete, {}, false, "Nutrient Test Setup", 3, false, QString(), 50,
         "NutrientTest"},
        {TMember::Virus, "VirusRecs", "VirusRecsDet", "VirusTest", "ID", "LongName", true, "Virus test Record",
         "Virus Test Record", "Virus Test Records", "ShowVirusTestRecords", 7080, 7100, "TfrmVirusRecs",
         "TfrmVirusRecsMaint", "Virus", kSuperTwo, bySeason, TPABRRule::Actual, true, true,
         "Are you sure you wish to Delete this Virus Test record for this Site only?",
         "Delete all records for this Pdk / Year", true, QString(), 7, true, "Virus Test Results", 50, "VirusRecs"},
        {TMember::Salt, "SaltRecs", "SaltRecsDet", "SaltTest", "ID", "LongName", true, "Salt Test Record",
         "Salt Test Record", "Salt Test Records", "ShowSaltTestRecords", 7060, 7110, "TfrmSaltRecs",
         "TfrmSaltRecsMaint", "Salt", kBackslash, byYear, TPABRRule::CurrentContext, false, false, kAskDelete,
         "Delete All Records for Current Year", false, QString(), 6, true, "Salt Test Results", 50, "SaltRecs"},
        {TMember::Bud, "BudRecs", "BudRecsDet", "BudTest", "ID", "LongName", true, "Bud Dissection Record",
         "Bud Test Record", "Bud Dissection Records", "ShowBudDissectionRecords", 7060, 7110, "TfrmBudRecs",
         "TfrmBudRecsMaint", "Bud", kSuperTwo, byYear, TPABRRule::CurrentContext, false, false, kAskDelete, {},
         false, QString(), 8, true, "Bud Dissection Results", 50, "BudRecsBrowse"},
    }};
    // clang-format on
}

} // namespace

const std::array<TMemberInfo, MemberCount> &Members()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid. The rows copy the string constants above, so the first call belongs after static
    // initialisation.
    static const std::array<TMemberInfo, MemberCount> members = MakeMembers();
    return members;
}

const TMemberInfo &Member(TMember Which)
{
    // TMember::Water is 3 and gives the fourth row. There is no range check: Which must be one of
    // the enum's values.
    return Members()[size_t(Which)];
}

const TMemberInfo *MemberByScreen(const QString &ScreenName)
{
    // The screen name is the key because it differs in every row, whereas the leaf and sap rows
    // share their window class. The comparison is exact, case included, and the caller does not
    // own the row returned.
    for (const TMemberInfo &m : Members())
        if (m.ScreenName == ScreenName)
            return &m;
    return nullptr;
}

} // namespace LabTests
