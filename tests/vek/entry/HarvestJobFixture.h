#pragma once
// A harvest job being entered on the cropping fixture: the season's wizard state and the job's wheat areas, each
// with its crop area and the part of it harvested.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/NameLookups.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"

class THarvestJobFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CroppingFixture::Build();
        // The client's cotton crops, as loading it finds them: cotton crop names count as cotton (set after the
        // client is built, whose farm filter refresh reads the crops it has so far).
        dBLists::CottonCrops = true;
        TWizardData &d = WizardData();
        d.Reset();
        d.Year = CroppingFixture::SeasonNew;
    }
    void TearDown() override
    {
        WizardData().Reset();
        PABR::ResetPABRContext();
        dBLists::CottonCrops = false;
        TVekDataFixture::TearDown();
    }
    // Adds the area and works the job's totals out again.
    static void AddArea(int PdkID, const QString &Name, double Crop, double Worked)
    {
        auto area = std::make_unique<TAreaInfo>();
        area->FarmID = CroppingFixture::FarmNorth;
        area->Farm = QStringLiteral("North");
        area->PdkID = PdkID;
        area->Pdk = Name;
        area->Year = CroppingFixture::SeasonNew;
        area->CropCode = QStringLiteral("A");
        area->CropID = CroppingFixture::CropWheat;
        area->CropArea = Crop;
        area->WorkedArea = Worked;
        WizardData().AreaList->Add(std::move(area));
        PadWizGlobals::CalcJobAreaTotals();
    }
};
