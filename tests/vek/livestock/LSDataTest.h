#pragma once
// The livestock fixture client with one job of each livestock record kind (jobs 901 to 915, 6 to 13 July 2024, and
// a movement numbered by the engine on 5 July), and the livestock data module made for the test.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/livestock/LSData.h"

class TLSDataTest : public TLivestockTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The rows of the module's dataset Name, columns joined by "|" (NULL "-"), under the dataset filter Filter.
    static QStringList Rows(const QString &Name, const QString &Columns, const QString &Filter);

    TLSData *Module = nullptr;
    LivestockFixture::TJob MoveJob;
};
