// The vineyard screens the main window opens by name: the weather station defaults and the weather conversion,
// which saves the settings it ran with.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/rtl/TextFiles.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"
#include "vek/vineyard/forms/VineyardForms.h"

#include <QDir>
#include <QMap>

using namespace MeradoWeatherAndModels;

namespace {

class TRecordingRunner : public IModelProgramRunner {
public:
    int RunAndWait(const QString &Program, const QString &) override
    {
        Runs << Program;
        return Code;
    }
    bool Start(const QString &Program, const QString &) override
    {
        Runs << Program;
        return true;
    }
    QStringList Runs;
    int Code = 0;
};

using VineyardScreens = TVekDataFixture;

} // namespace

TEST_F(VineyardScreens, TheWeatherScreensRunTheConverterAndKeepItsSettings)
{
    SettingsStoreFixture::Use();
    SettingsStoreFixture::AddMainDataset();
    ResetSettings();
    Settings().Root = Dir() + QStringLiteral("/Merado/");
    auto runner = std::make_shared<TRecordingRunner>();
    Settings().Runner = runner;
    QDir().mkpath(ModelsFolder());
    Exec(QStringLiteral("INSERT INTO RainGauges (GaugeID, Gauge, WeatherStationTypeID) VALUES (4, 'North; \"Ridge\"', "
                        "2)"));
    QMap<QString, std::function<QVariant(const QVariantList &)>> screens;
    VineyardForms::Register([&](const QString &Name, std::function<QVariant(const QVariantList &)> Screen) {
        screens.insert(Name, std::move(Screen));
    });
    EXPECT_EQ(screens.keys(), (QStringList{"GetWeatherStationDefaults", "RunWeatherConversion", "ShowBudCounts",
                                           "ShowCropSeasonEstimates", "ShowIrrigationScheduling", "ShowPestDiseaseModels"}));
    // Nothing saved yet.
    EXPECT_EQ(screens["GetWeatherStationDefaults"]({}).toList(), (QVariantList{-999, -999, -999, QString(), QString()}));
    // Without the converter: the box, nothing saved.
    EXPECT_FALSE(screens["RunWeatherConversion"]({4, 30, 2, QStringLiteral("A"), 2024, 1}).toBool());
    EXPECT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(screens["GetWeatherStationDefaults"]({}).toList().value(0).toInt(), -999);
    // With it, as the main window calls it (the season as a number, no paddock name).
    TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("WTRIN.exe"), QString());
    EXPECT_TRUE(screens["RunWeatherConversion"]({4, 30, 2, QStringLiteral("A"), 2024, 1}).toBool());
    EXPECT_EQ(runner->Runs, QStringList{ModelsFolder() + QStringLiteral("WTRIN.exe")});
    EXPECT_EQ(screens["GetWeatherStationDefaults"]({}).toList(),
              (QVariantList{4, 30, 2, QStringLiteral("2024"), QStringLiteral("A")}));
    // The station's folder name keeps what a path can hold.
    EXPECT_TRUE(QFileInfo::exists(MeradoFolder() + QStringLiteral("North Ridge/convert.ini")));
    EXPECT_TRUE(TextFiles::ReadAllLines(ModelsFolder() + QStringLiteral("profile.dat"))
                    .contains(QStringLiteral("site=Main Dataset 2024")));
    ResetSettings();
    SettingsStoreFixture::Release();
}
