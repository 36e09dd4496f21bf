// "Add Transaction..." of the register docked from the main menu, through a recording wizard entry: the request of
// today with record kind 24 and a free choice, the wizard's entry mode and tag-filter flag while it runs, the tag
// filter holding the chosen animals (or all shown when none is chosen), then entry mode 0 and the chosen rows chosen
// again; an entry that raises reaches the error trap with the same ending.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class LivestockActivity_ : public TRegisterFormFixture {};

TEST_F(LivestockActivity_, AddTransactionRunsTheWizardForTheChosenAnimalsAndPutsEverythingBack)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    EXPECT_FALSE(w->btnAddTransaction->isEnabled());
    w->ShowItem(AnimalRegister::stMales)->trigger(); // 1, 6, 8 and 10 in Visual ID order
    ASSERT_TRUE(w->btnAddTransaction->isEnabled());

    struct TSeen {
        LSEditRecs::TLSWizardRequest Request;
        int LoadState = -1, JobNo = 0, Sequence = 0;
        bool SelectByIAR = false, IsEdit = true, IsInsert = true;
        QStringList Filter;
    };
    QList<TSeen> seen;
    bool raise = false;
    Registry::Entry<LSEditRecs::TShowLSWizard>() = [&](const LSEditRecs::TLSWizardRequest &Request) {
        const LSJobServices::TLSWizardData &d = LSJobServices::LSWizardData();
        seen.append({Request, d.LoadState, d.JobNo, d.Sequence(), d.SelectByIAR, d.IsEdit, d.IsInsert,
                     QueryRows(QStringLiteral("SELECT AnimalID FROM SA_AllAnimalsCSVFilter WHERE UserID = 5 ORDER BY "
                                              "AnimalID"))});
        if (raise)
            throw std::runtime_error("wizard failed");
        return true;
    };
    LSJobServices::LSWizardData().IsEdit = LSJobServices::LSWizardData().IsInsert = true;
    w->grdAnimals->SetRowSelected(1, true);
    w->grdAnimals->SetRowSelected(3, true);
    w->btnAddTransaction->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Request.Date, SysUtils::EncodeDate(2024, 8, 1));
    EXPECT_DOUBLE_EQ(seen[0].Request.Time, 0.5);
    EXPECT_EQ(seen[0].Request.RecordKind, 24);
    EXPECT_FALSE(seen[0].Request.FixedOperation);
    EXPECT_TRUE(seen[0].Request.ShowTime);
    EXPECT_FALSE(seen[0].Request.RestrictedList);
    EXPECT_EQ(seen[0].LoadState, 3);
    EXPECT_EQ(seen[0].JobNo, -1);
    EXPECT_EQ(seen[0].Sequence, 99999999);
    EXPECT_TRUE(seen[0].SelectByIAR);
    EXPECT_FALSE(seen[0].IsEdit);
    EXPECT_FALSE(seen[0].IsInsert);
    EXPECT_EQ(seen[0].Filter, (QStringList{"6", "10"}));
    EXPECT_EQ(LSJobServices::LSWizardData().LoadState, 0);
    EXPECT_EQ(w->grdAnimals->SelectedRows(), (QList<int>{1, 3}));
    EXPECT_TRUE(Shell.Traps.isEmpty());

    // The entry raises: the trap, entry mode 0 and the rows chosen again.
    raise = true;
    w->btnAddTransaction->click();
    ASSERT_EQ(seen.size(), 2);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts()[0].contains(QStringLiteral("wizard failed"))) << Shell.TrapTexts()[0].toStdString();
    EXPECT_EQ(LSJobServices::LSWizardData().LoadState, 0);
    EXPECT_EQ(w->grdAnimals->SelectedRows(), (QList<int>{1, 3}));

    // None chosen: every animal shown goes into the filter, and nothing is chosen afterwards.
    raise = false;
    w->grdAnimals->UnselectAllRows();
    w->btnAddTransaction->click();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[2].Filter, (QStringList{"1", "6", "8", "10"}));
    EXPECT_TRUE(w->grdAnimals->SelectedRows().isEmpty());
    EXPECT_EQ(w->SelectedAnimals().Count(), 0);

    // Without a wizard the request answers False and the register stays as it was.
    Registry::Entry<LSEditRecs::TShowLSWizard>() = nullptr;
    w->grdAnimals->SetRowSelected(2, true);
    w->btnAddTransaction->click();
    EXPECT_EQ(w->grdAnimals->SelectedRows(), QList<int>{2});
    EXPECT_EQ(LSJobServices::LSWizardData().LoadState, 0);
    EXPECT_EQ(Shell.Traps.size(), 1);
    LSJobServices::LSWizardData().reset();
}

} // namespace
