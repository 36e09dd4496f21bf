#pragma once
// A spray job over two paddocks of the cropping client with the map objects that draw its areas: the map report's
// data and window tests share it.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovmapbase/MapManager.h"

class TJobMapFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CroppingFixture::Build();
        TMapManager *map = TMapManager::Instance();
        map->Clear();
        map->AddObject({301, 200000, 1, 0});
        map->AddObject({302, 150000, 1, 0});
        map->AddObject({6011, 500000, 1, 0});
        // A spray job over Top (wheat drawn by two objects, barley without a drawing) and Creek (whole paddock).
        ExecValues(
            QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, MapId) "
                           "VALUES (1, 70, 10, '2024', 'A', 20, 0, 9100), (1, 70, 10, '2024', 'A', 15, 0, 9100), "
                           "(1, 70, 10, '2024', 'B', 10, 0, NULL), (1, 70, 11, '2024', '#', 50, 0, NULL)"));
        ExecValues(
            QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) "
                           "VALUES (1, 9100, 301, 10, '2024', 'A', -1), (1, 9100, 302, 10, '2024', 'A', -1), "
                           "(1, 6011, 6011, 11, '', '#', 0)"));
    }
    void TearDown() override
    {
        TMapManager::Instance()->Clear();
        TVekDataFixture::TearDown();
    }
};
