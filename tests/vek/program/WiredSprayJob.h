#pragma once
// The spray job of the activity wizard (tests/vek/entry/SprayJobFixture.h) with the program's own wiring in place,
// and the one herbicide line the tests of this folder enter on the spray page.

#include "tests/vek/entry/SprayJobFixture.h"
#include "vek/StartupServices.h"
#include "vek/lists/RecDelete.h"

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

// Deletes the records of Table dated Day one job at a time through the record deletion, as the diary does.
inline void DeleteRecordsOn(const QString &Table, const QString &Day)
{
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("VekLocal"));
    q.SetName(Table);
    q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE TheDate = %2").arg(Table, Day));
    q.SetRequestLive(true);
    q.Open();
    while (!q.IsEmpty()) {
        ASSERT_TRUE(RecDelete::DeleteJobOrRecord(&q, Table, RecDelete::Opt(RecDelete::rdoUpdateCosts)));
        q.Close();
        q.Open();
    }
}
