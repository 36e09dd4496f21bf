#include "vek/lspages/forms/LSPagesForms.h"

#include "vek/lspages/forms/AgistmentIn.h"
#include "vek/lspages/forms/Births.h"
#include "vek/lspages/forms/BirthsSelParents.h"
#include "vek/lspages/forms/Commodity.h"
#include "vek/lspages/forms/Matings.h"
#include "vek/lspages/forms/PregTests.h"
#include "vek/lspages/forms/PregTestsResult.h"
#include "vek/lspages/forms/Purchase.h"
#include "vek/lspages/forms/SalesDetails.h"
#include "vek/lspages/forms/SelectTreatMobs.h"
#include "vek/lspages/forms/SuppFeed.h"
#include "vek/lspages/forms/TreatDetails.h"
#include "vek/lspages/forms/TreatDetailsCSV.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/lswizard/SelectAnimalPage.h"

namespace LSPagesForms {

void Register()
{
    // One mob selection page for every kind: it takes its behaviour from the wizard's operation.
    for (int page : {101, 105, 112, 114, 123, 125, 130})
        LSWizard::RegisterPageFactory(page, [] { return new TSelectTreatMobs; });
    LSWizard::RegisterPageFactory(122, [] { return new TTreatDetailsForm; });
    LSWizard::RegisterPageFactory(110, [] { return new TCommodityFrm2; });
    LSWizard::RegisterPageFactory(117, [] { return new TSuppFeedForm; });
    LSWizard::RegisterPageFactory(111, [] { return new TAgistmentInFrm; });
    // One purchases page for purchases, transfers in and agistment returns.
    for (int page : {107, 113, 124})
        LSWizard::RegisterPageFactory(page, [page] { return new TPurchaseFrm(page); });
    LSWizard::RegisterPageFactory(119, [] { return new TSalesDetFrm; });
    LSWizard::RegisterPageFactory(106, [] { return new TBirthsFrm; });
    LSWizard::RegisterPageFactory(108, [] { return new TMatingFrm; });
    LSWizard::RegisterPageFactory(109, [] { return new TPregTestForm; });
    // The animal selection pages of matings, treatments, supplementary feeding, pregnancy tests, births, sales (the
    // animals, their classes, their weights and prices), agistments away, group transfers and transfers out.
    for (int page : {141, 142, 145, 147, 148, 161, 149, 150, 151, 152, 154, 155})
        LSWizard::RegisterPageFactory(page, [] { return new TfmSelectAnimal; });
    // The animal pages of agistment returns and transfers in.
    for (int page : {153, 158})
        LSWizard::RegisterPageFactory(page, [] { return new TfmSelectAnimal; });
    LSWizard::RegisterPageFactory(146, [] { return new TfmPregTestsResult; });
    // Births animal by animal: the dams that gave birth, then the offspring's parents.
    LSWizard::RegisterPageFactory(144, [] { return new TfmBirthsSelParents; });
    // After the file page, when the file names treatments.
    LSWizard::RegisterPageFactory(998, [] { return new TTreatDetailsFormCSV; });
}

} // namespace LSPagesForms
