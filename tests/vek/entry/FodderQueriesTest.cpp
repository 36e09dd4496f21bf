// The fodder page's crop queries as the translator must take them: LIKE with wildcards, a boolean compared with
// True, and + joining texts, on the client database made from the schema.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

namespace {

class FodderQueriesTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        // A fodder crop by name, one that can be cut for fodder, one of the fodder type, and one that is none.
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType, Fodder) VALUES (1, 81, "
                                  "'Oaten Fodder', 'Cereal', False), (1, 82, 'Lucerne', 'Pasture', True), (1, 83, "
                                  "'Sorghum', 'fodder', False), (1, 84, 'Canola', 'Oilseed', NULL)"));
        ExecValues(
            QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 811, 81, "
                           "'Wintaroo'), (1, 821, 82, 'Aurora'), (1, 841, 84, 'Hyola')"));
    }
};

TEST_F(FodderQueriesTest, TheFodderConditionsAndTheVarietyNamesRunAsWritten)
{
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM CropNames WHERE (CropName LIKE '%fodder%') OR (Fodder = True) "
                              "OR (CropType LIKE 'fodder')")),
        "3");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropVarieties WHERE CropID IN (SELECT DISTINCT CropID FROM "
                                    "CropNames   WHERE (CropName LIKE '%fodder%') OR (Fodder = True) OR (CropType LIKE "
                                    "'fodder'))")),
              "2");
    EXPECT_EQ(
        QueryRows(QStringLiteral(
            "SELECT CropVarieties.Variety + ' ' + CropNames.CropName AS VarietyName, CropVarieties.VarietyID FROM "
            "CropVarieties INNER JOIN CropNames ON CropVarieties.CropID = CropNames.CropID WHERE "
            "((CropNames.CropName LIKE '%fodder%') OR ((CropNames.Fodder IS NOT NULL) AND (CropNames.Fodder <> "
            "0)) OR (CropNames.CropType LIKE 'fodder')) ORDER BY CropVarieties.VarietyID")),
        (QStringList{"Wintaroo Oaten Fodder|811", "Aurora Lucerne|821"}));
}

} // namespace
