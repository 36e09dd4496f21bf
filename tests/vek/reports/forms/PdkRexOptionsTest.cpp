// The recommendation report's options on the cropping fixture: the six keys with their defaults (the misspelt
// contact key kept), the logo box enabled only with the program's report logo yet its state printing the logo,
// Generate saving the options before the report and handing them on in order, the program's logo flag put back
// also when the report fails (the stored setting never written), and the map of the recommendation.
#include "vek/reports/forms/PdkRexOptions.h"

#include "tests/support/TestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/Screens.h"
#include "vek/db/Settings.h"
#include "vek/farmmap/JobMapAreas.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

class PdkRexOptionsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        ResetReportOwners();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        FSaved = PdkRexOptions::Preview();
    }
    void TearDown() override
    {
        PdkRexOptions::Preview() = FSaved;
        ResetReportOwners();
        TVekDataFixture::TearDown();
    }
    static QList<bool> Stored()
    {
        QList<bool> values;
        for (const char *key : {"RepPdkRexActives", "RepPdkRexTotalWater", "RepPdkRexChemTargets",
                                "RepPdkRexConatctInfo", "RepPdkRexTimingInfo", "RepPdkRexReportLogo"})
            values << ConfigFiler::GetConfigBoolean(2, QLatin1String(key), false);
        return values;
    }
    PdkRexOptions::TPreview FSaved;
};

TEST_F(PdkRexOptionsTest, DefaultsKeysAndTheLogoBox)
{
    Trep_PdkRexForm form(JobRecommendation);
    form.LoadOptions();
    const QList<QCheckBox *> boxes{form.cbxActives,    form.cbxTotalWater, form.cbxChemTargets,
                                   form.cbxContactInfo, form.cbxTimingInfo, form.cbxReportLogo};
    QList<bool> shown;
    for (QCheckBox *b : boxes)
        shown << b->isChecked();
    EXPECT_EQ(shown, (QList<bool>{false, false, false, true, true, true}));
    EXPECT_FALSE(form.cbxReportLogo->isEnabled());
    ProgramOptions::Flags().ReportLogo = true;
    form.LoadOptions();
    EXPECT_TRUE(form.cbxReportLogo->isEnabled());
    form.btnMap->setVisible(true);
    SaveShot(&form, QStringLiteral("recommendation-options.png"));

    // Saved under their keys at location 2, read back by the next dialog.
    form.cbxActives->setChecked(true);
    form.cbxContactInfo->setChecked(false);
    form.SaveOptions();
    EXPECT_EQ(Stored(), (QList<bool>{true, false, false, false, true, true}));
    Trep_PdkRexForm again(JobRecommendation);
    again.LoadOptions();
    EXPECT_TRUE(again.cbxActives->isChecked());
    EXPECT_FALSE(again.cbxContactInfo->isChecked());
}

TEST_F(PdkRexOptionsTest, GenerateSavesFirstHandsOnInOrderAndPutsTheLogoBack)
{
    ProgramOptions::Flags().ReportLogo = false;
    const bool storedLogo = ConfigFiler::GetConfigBoolean(4, QStringLiteral("ReportLogo"), false);
    Trep_PdkRexForm form(JobRecommendation);
    form.LoadOptions();
    form.cbxTotalWater->setChecked(true);
    form.cbxTimingInfo->setChecked(false);
    QVariantList args;
    QList<bool> storedDuring;
    bool logoDuring = false;
    PdkRexOptions::Preview() = [&](int Job, const QString &Pdk, bool Targets, bool Timing, bool Logo, bool Contact,
                                   bool Actives, bool Water) {
        args = {Job, Pdk, Targets, Timing, Logo, Contact, Actives, Water};
        storedDuring = Stored();
        logoDuring = ProgramOptions::Flags().ReportLogo;
    };
    form.btDoItClick();
    // Job, no paddock, targets, timing, logo, contact, actives, water.
    EXPECT_EQ(args, (QVariantList{JobRecommendation, QString(), false, false, true, true, false, true}));
    EXPECT_EQ(storedDuring, (QList<bool>{false, true, false, true, false, true}));
    // The disabled but ticked logo box prints the logo for that report only.
    EXPECT_TRUE(logoDuring);
    EXPECT_FALSE(ProgramOptions::Flags().ReportLogo);

    // A report that fails: the flag as it was, the stored setting untouched.
    ProgramOptions::Flags().ReportLogo = true;
    form.cbxReportLogo->setChecked(false);
    PdkRexOptions::Preview() = [&](int, const QString &, bool, bool, bool, bool, bool, bool) {
        logoDuring = ProgramOptions::Flags().ReportLogo;
        throw Exception(QStringLiteral("injected"));
    };
    EXPECT_THROW(form.btDoItClick(), Exception);
    EXPECT_FALSE(logoDuring);
    EXPECT_TRUE(ProgramOptions::Flags().ReportLogo);
    EXPECT_EQ(ConfigFiler::GetConfigBoolean(4, QStringLiteral("ReportLogo"), false), storedLogo);
}

TEST_F(PdkRexOptionsTest, TheMapOfTheRecommendation)
{
    QVariantList mapArgs;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowJobMapReport"), [&](const QVariantList &Args) {
        mapArgs = Args;
        return QVariant(true);
    });
    Trep_PdkRexForm form(JobRecommendation);
    form.btnMapClick();
    ASSERT_EQ(mapArgs.size(), 4);
    EXPECT_EQ(mapArgs[0].toString(), QStringLiteral("FertRecs"));
    EXPECT_EQ(mapArgs[1].toString(), FarmMap::JobMapReportSubtitle(9, SysUtils::EncodeDate(2024, 5, 6),
                                                                   QStringLiteral("00001 - 00001"), SysUtils::Date()));
    EXPECT_EQ(mapArgs[2].toInt(), JobRecommendation);
    EXPECT_EQ(mapArgs[3].toInt(), -1);
}

} // namespace
