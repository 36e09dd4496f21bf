#pragma once
// The spray job of the activity wizard (tests/vek/entry/SprayJobFixture.h) with the program's own wiring in place,
// and the one herbicide line the tests of this folder enter on the spray page.

#include "tests/vek/entry/SprayJobFixture.h"
#include "vek/StartupServices.h"

class TWiredSprayJob : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        StartupServices::Connect();
        TSprayJobFixture::SetUp();
    }
    // The herbicide's line posted on the spray page, with Deduction when above 0 (else the page's own).
    static std::function<void()> PostHerbicide(double Deduction = 0)
    {
        return [Deduction] {
            auto *page = Page<TChemPanelForm>();
            ASSERT_TRUE(page);
            TovQuery *lines = page->NewRecs.get();
            lines->Append();
            lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(SprayJob::ConHerbicide);
            if (Deduction > 0)
                lines->FieldByName(QStringLiteral("AmountToDeductFromInventory"))->SetAsFloat(Deduction);
            lines->Post();
        };
    }
};
