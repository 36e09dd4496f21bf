#pragma once
// The map model on a map database and a map-data database made from the schema (the point table definitions
// added as the program adds them), the manager reset around each test, its debug lines kept, and a view that
// records what the model asks of it.

#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapGlobal.h"
#include "lib/ovmap/MapStore.h"
#include "lib/ovmap/MapViews.h"
#include "lib/ovmap/dbMapUtil.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/lib/ovglob/RecordingHooks.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace MapModelFixture {

inline const QString MapAlias = QStringLiteral("MappingLocal");
inline const QString DataAlias = QStringLiteral("MappingDataLocal");

// Made once per test program: creating from the schema is the slow part.
inline QString Templates()
{
    static const QString dir = [] {
        const QString folder = TestSupport::SandboxDir() + QStringLiteral("/model-templates");
        QDir().mkpath(folder);
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), folder + QStringLiteral("/map.db"));
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), folder + QStringLiteral("/vek.db"));
        return folder;
    }();
    return dir;
}

class TRecordingView : public TMapViewBase {
public:
    TRecordingView()
    {
        OnStatistics = [this](TMapViewBase *, TStatisticID ID, void *) {
            Calls << QStringLiteral("Statistic %1").arg(int(ID));
        };
    }
    TMapObject *ActiveObject() const override { return Active; }
    void SetActiveObject(TMapObject *Object) override
    {
        Calls << QStringLiteral("SetActiveObject");
        Active = Object;
    }
    void RemoveMap(TMap *Map) override { Calls << QStringLiteral("RemoveMap ") + Map->Description; }
    void DelVisibleLayer(TMapLayer *Layer) override
    {
        Calls << QStringLiteral("DelVisibleLayer ") + Layer->Description();
    }
    void InvalidateMap() override { Calls << QStringLiteral("InvalidateMap"); }

    QStringList Calls;
    TMapObject *Active = nullptr;
};

class MapModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        ovData::Initialise();
        const QString templates = Templates();
        static int run = 0;
        Dir = TestSupport::SandboxDir() + QStringLiteral("/model%1").arg(++run);
        QDir().mkpath(Dir);
        for (const char *name : {"map.db", "vek.db"})
            ASSERT_TRUE(QFile::copy(templates + QLatin1Char('/') + QLatin1String(name),
                                    Dir + QLatin1Char('/') + QLatin1String(name)));
        ovData::ovSession()->AddStandardAlias(MapAlias, Dir + QStringLiteral("/map.db"));
        ovData::ovSession()->AddStandardAlias(DataAlias, Dir + QStringLiteral("/vek.db"));
        MapStore::FillPointTables(MapAlias);
        M = TMapManager::Instance();
        M->Clear();
        M->Legends.clear();
        M->UserID = 0;
        M->UseDatabase = true;
        M->SetFastAddNoUpdate(false);
        M->SetNow(0);
        M->EndUpdate();
        M->BoundRectMode = false;
        M->OnSetText = nullptr;
        TMapManager::SetDatabaseName(QString());
        TMapManager::SetDatabaseName(MapAlias);
        TMapManager::SetDataDatabaseName(DataAlias);
        MapGlobal::SetDebugSink([this](const QString &Text) { Debug << Text; });
    }
    void TearDown() override
    {
        MapStore::SetTerminating(false);
        M->Clear();
        M->Legends.clear();
        MapGlobal::SetDebugSink({});
        TMapManager::SetDatabaseName(QString());
        dbMapUtil::MapClearSQL();
        MapGlobal::ForceDefaultCursor();
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(MapAlias);
        ovData::ovSession()->DeleteAlias(DataAlias);
    }

    static TMap *NewMap(TMapCoordSystem System = mcWGS84, const QString &Name = QStringLiteral("Farm"))
    {
        auto *map = new TMap();
        map->CoordSystem = System;
        map->Description = Name;
        return map;
    }
    static TMapLayer *NewLayer(TMap *Map, const QString &Name = QStringLiteral("Paddocks"))
    {
        TMapLayerGroup *group = Map->FindLayerGroup(QStringLiteral("Group"));
        if (!group)
            group = Map->CreateLayerGroup(QStringLiteral("Group"));
        return Map->CreateLayer(group, Name);
    }
    static TMapObject *Shape(TMapLayer *Layer, int Type, std::initializer_list<std::pair<double, double>> Points)
    {
        auto *object = new TMapObject(Layer, Type);
        for (const auto &[x, y] : Points)
            TMapPoint::Create(object, x, y, 0);
        return object;
    }
    static QString Rows(const QString &SQL)
    {
        auto q = dbMapUtil::MapCreateQuery(SQL);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList fields;
            for (int i = 0; i < q->FieldCount(); ++i)
                fields << q->Field(i)->AsString();
            rows << fields.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }

    QString Dir;
    TMapManager *M = nullptr;
    QStringList Debug;
    TRecordingHooks Hooks;
};

} // namespace MapModelFixture
