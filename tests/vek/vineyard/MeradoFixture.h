#pragma once
// A viticulture client for the model files: the "Merado" tree in a temporary folder, a pinned clock, a fake
// outside-program runner, weather stations of several types with their temperatures, a perennial block and the
// register row of the default client.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>
#include <map>

// Stands in for the outside programs: records what was run where, and runs Effect (the files a program leaves)
// before answering Code.
class TFakeModelRunner : public IModelProgramRunner {
public:
    int RunAndWait(const QString &Program, const QString &WorkingFolder) override
    {
        Runs << QStringLiteral("wait ") + Program + QStringLiteral(" in ") + WorkingFolder;
        if (Effect)
            Effect(Program);
        return Code;
    }
    bool Start(const QString &Program, const QString &WorkingFolder) override
    {
        Runs << QStringLiteral("start ") + Program + QStringLiteral(" in ") + WorkingFolder;
        if (Effect)
            Effect(Program);
        return Code == 0;
    }
    QStringList Runs;
    int Code = 0;
    std::function<void(const QString &Program)> Effect;
};

class TMeradoFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        m_savedFormat = SysUtils::FormatSettings();
        SysUtils::FormatSettings() = TFormatSettings::Australian();
        MeradoWeatherAndModels::ResetSettings();
        auto &s = MeradoWeatherAndModels::Settings();
        s.Root = Dir() + QStringLiteral("/Merado/");
        s.Now = [this] { return Today; };
        Runner = std::make_shared<TFakeModelRunner>();
        s.Runner = Runner;
        QDir().mkpath(MeradoWeatherAndModels::ModelsFolder());
        QDir().mkpath(MeradoWeatherAndModels::RulesFolder());
        dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("UPDATE ClientBudget SET State = 'S.A.' WHERE ID = 1"));
        // Stations: 1 an ENV station with every value, 2 a station of an unknown type without an LBAM date.
        Exec(QStringLiteral("INSERT INTO RainGauges (GaugeID, Gauge, WeatherStationTypeID, SamplingInterval, LBAM, "
                            "AvgRain, TotalRain, Latitude, Longitude) VALUES (1, 'Valley Station', 1, 15, "
                            "#9/1/2006#, 80.5, 101.25, -34.5, 138.75)"));
        Exec(QStringLiteral("INSERT INTO RainGauges (GaugeID, Gauge, WeatherStationTypeID, SamplingInterval) VALUES "
                            "(2, 'Hill', 9, 30)"));
        for (int month : {1, 2})
            Exec(QStringLiteral("INSERT INTO Temperatures (GaugeID, MonthNumber, MinReading, MaxReading) VALUES "
                                "(1, %1, %2, %3)")
                     .arg(month)
                     .arg(10 + month * 0.5)
                     .arg(25 + month));
        Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, "
                            "Current, GrowthID, IrrigationType) VALUES (5, 1, 3, 7, 8, '2004', True, 40, 2)"));
        Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES "
                            "(40, 'Flowering', 12)"));
    }
    void TearDown() override
    {
        MeradoWeatherAndModels::ResetSettings();
        SysUtils::FormatSettings() = m_savedFormat;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    static QStringList Lines(const QString &File)
    {
        QFile f(File);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<missing>")};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QString Station(const QString &Name) { return MeradoWeatherAndModels::MeradoFolder() + Name + "/"; }

    TDateTime Today = SysUtils::EncodeDate(2007, 3, 15) + SysUtils::EncodeTime(9, 45, 0, 0);
    std::shared_ptr<TFakeModelRunner> Runner;

private:
    TFormatSettings m_savedFormat;
};
