#pragma once
// The writer of pregnancy tests read from a delimited file: each matched animal's tests are staged with the
// animal's mob and paddock at the test day, grouped by day, mob and paddock into pregnancy-test activities of the
// livestock diary with their SA_PregTests rows, animal job rows, weights and fates. The run is one transaction on
// the client database; an error anywhere rolls all of it back and the log ends "Import Aborted".

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <vector>

namespace ImportMatching {
class TImportMatchModel;
}
struct TCSVRecord;

namespace PregTestWriter {

// One staged test (whole days).
struct TStagedTest {
    int AnimalID = 0;
    TDateTime TestDate = 0;
    bool Pregnant = false;
    QString TimeOfPaturition;
    int Embryo = 0;
    bool HasEmbryo = false;
    int FoetalAge = 0;
    double Weight = 0;
    QString Fate;
    int MobID = -99, PdkID = -99;
};

void ImportPregnancyTests(ImportMatching::TImportMatchModel &Model);

// The test of one record for the animal; false, logging why, when it cannot be staged.
bool StagePregnancyTest(ImportMatching::TImportMatchModel &Model, int AnimalID, TCSVRecord *Record,
                        std::vector<TStagedTest> &Tests);
// The groups' activities and their tests, inside the caller's transaction; errors propagate.
void CreatePregnancyTestRecords(ImportMatching::TImportMatchModel &Model, const std::vector<TStagedTest> &Tests);

} // namespace PregTestWriter
