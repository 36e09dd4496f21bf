// Names of the user map, its layer groups and layers longer than the store keeps, with the program wired: each is
// cut where it is set, so the name in memory is the name stored and a look-up by it finds the item after a reload;
// the name dialogs take no more than that.

#include "tests/vek/program/WiredFixture.h"

#include "lib/ovmap/MapLayerManager.h"
#include "lib/ovmapbase/MapStore.h"
#include "tests/support/HostileNames.h"

#include <QLineEdit>

namespace {

class MapNames : public TWiredFixture {
protected:
    void SetUp() override
    {
        TWiredFixture::SetUp();
        WiredStore::MakeStore(Dir() + QStringLiteral("/map.db"));
    }
    void TearDown() override
    {
        WiredStore::CloseStore(Dir() + QStringLiteral("/map.db"));
        TWiredFixture::TearDown();
    }
};

// The name repeated to 300 characters.
QString Repeated(const QString &Name)
{
    QString text = Name;
    while (text.size() < 300)
        text += u' ' + Name;
    return text.left(300);
}

// The same with a character outside the basic plane across the cut.
QString Long(const QString &Name)
{
    return Repeated(Name).left(MapNameSize - 1) + QString::fromUcs4(U"\U0001F33E") + Repeated(Name);
}

} // namespace

TEST_F(MapNames, LongNamesAreCutWhereSetAndFoundAgainAfterAReload)
{
    const QStringList hostile = TestSupport::HostileNames();
    TMapManager *m = TMapManager::Instance();
    TMap *map = m->LoadMapID(5);
    ASSERT_TRUE(map);
    map->Description = Long(hostile.value(0));
    QStringList layers, twins;
    for (const QString &name : hostile) {
        SCOPED_TRACE(name.toStdString());
        TMapLayerGroup *group = map->CreateLayerGroup(Long(name));
        TMapLayer *layer = map->CreateLayer(group, Long(name));
        // A second layer of the same long name becomes unique within the size.
        TMapLayer *twin = map->CreateLayer(group, Long(name));
        TMapPoint::Create(new TMapObject(layer, 3), 150, -30, 0);
        // The store keeps whole characters: the one outside the basic plane is the hundredth.
        EXPECT_EQ(layer->Description(), Long(name).left(MapNameSize + 1));
        EXPECT_EQ(group->Description(), layer->Description());
        EXPECT_LE(twin->Description().size(), MapNameSize);
        EXPECT_TRUE(twin->Description().endsWith(QStringLiteral(" (2)"))) << twin->Description().toStdString();
        layers << layer->Description();
        twins << twin->Description();
    }
    map->SaveToFile();
    EXPECT_FALSE(map->GetModified());
    EXPECT_EQ(map->Description, Long(hostile.value(0)).left(MapNameSize + 1));
    const QString mapName = map->Description;

    m->Clear();
    TMap *loaded = m->LoadMapID(5);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Description, mapName);
    for (int i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].toStdString());
        EXPECT_TRUE(loaded->FindLayerGroup(layers[i]));
        TMapLayer *found = loaded->FindLayer(layers[i]);
        ASSERT_TRUE(found);
        found->ForceLoad();
        EXPECT_EQ(found->Objects().Count(), 1);
        EXPECT_TRUE(loaded->FindLayer(twins[i]));
        // A rename takes the same cut.
        found->SetDescription(Repeated(QStringLiteral("Renamed ") + hostile[i]));
        EXPECT_EQ(found->Description(), Repeated(QStringLiteral("Renamed ") + hostile[i]).left(MapNameSize));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(MapNames, TheNameDialogsTakeNoMoreThanTheStoreKeeps)
{
    TMap *map = TMapManager::Instance()->LoadMapID(5);
    ASSERT_TRUE(map);
    TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("Farm"));
    TNewLayerForm added(map, group);
    EXPECT_EQ(added.edName->maxLength(), MapNameSize);
    added.edName->setText(Repeated(TestSupport::HostileNames().value(0)));
    added.OKClick();
    ASSERT_TRUE(added.Layer);
    EXPECT_EQ(added.Layer->Description(), added.edName->text());
    TMapRenameForm renamed(Repeated(TestSupport::HostileNames().value(1)));
    EXPECT_EQ(renamed.edName->maxLength(), MapNameSize);
    EXPECT_EQ(renamed.edName->text().size(), MapNameSize);
}
