// The master crop of a viticulture-only dataset: its name and its row.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Units.h"
#include "vek/vineyard/ViticultureMasterCrop.h"
#include "vek/vineyard/ViticultureOnly.h"

using namespace ViticultureOnly;

namespace {

class MasterCrop : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (11, 'ha', "
                            "'Hectares', 'A', 1, True)"));
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        Units::RefreshUnitsList();
        MasterCropName = QStringLiteral("Grapes");
    }
    void TearDown() override
    {
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_metric;
        MasterCropName = QStringLiteral("Grapes");
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

private:
    bool m_metric = true;
};

} // namespace

TEST_F(MasterCrop, TheRowIsWrittenOnlyInAViticultureDatasetForAnAdministrator)
{
    const QString row = QStringLiteral("SELECT CropName & '|' & CropType & '|' & ShortName & '|' & HarvestUnit & '|' & "
                                       "PlantUnits & '|' & PlantUnitsPer & '|' & Viticulture FROM CropNames WHERE "
                                       "CropID = -999");
    struct Case {
        bool vitOnly;
        bool admin;
        QString expected;
    };
    const Case cases[] = {{false, true, "<none>"}, {true, false, "<none>"}, {true, true, "Grapes|Vine|GRP|3|18|11|-1"}};
    const TVitOnlyByFlag edition;
    for (const Case &c : cases) {
        ASSERT_TRUE(VitiSetConfigFlag(QStringLiteral("VitOnly"), c.vitOnly, MultiClient::CurrentClientID));
        UserCaps::SetUserIsAdmin(c.admin);
        VitiVerifyMasterCrop();
        EXPECT_EQ(Scalar(row), c.expected);
    }
    // Run again, it updates the one row.
    Exec(QStringLiteral("UPDATE CropNames SET ShortName = 'X' WHERE CropID = -999"));
    EnsureVitOnlyMasterCrop();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Min(ShortName) FROM CropNames WHERE CropID = -999")),
              QStringLiteral("1|GRP"));
}

TEST_F(MasterCrop, AGrapeCropCalledGrapesGivesTheMasterAnotherName)
{
    const TVitOnlyByFlag edition;
    ASSERT_TRUE(VitiSetConfigFlag(QStringLiteral("VitOnly"), true, MultiClient::CurrentClientID));
    UserCaps::SetUserIsAdmin(true);
    Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (7, 'GRAPES', True)"));
    VitiVerifyMasterCrop();
    EXPECT_EQ(MasterCropName, QStringLiteral("KRN_Grapes"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropName FROM CropNames WHERE CropID = -999")), QStringLiteral("KRN_Grapes"));
    EXPECT_EQ(ConfigFiler::GetConfigString(6, QStringLiteral("VitOnlyMasterCrop"), QString()), QStringLiteral("KRN_Grapes"));
}
