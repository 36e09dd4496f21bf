// The bulk-add dialog in the livestock wizard's births job: the parents and mob read "Unavailable in wizard" and
// cannot be chosen, the birth date is the job's and fixed; the animals are placed on no mob.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/forms/BulkAddForm.h"
#include "vek/livestock/LSJobServices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class BulkAddWizard : public TRegisterFormFixture {
protected:
    void TearDown() override
    {
        LSJobServices::LSWizardData().SetJobDate(0);
        LSJobServices::LSWizardData().OperationID = 0;
        TRegisterFormFixture::TearDown();
    }
};

TEST_F(BulkAddWizard, ABirthsJobFixesTheBirthDateAndLeavesNoParentsOrMob)
{
    Exec(QStringLiteral("UPDATE SA_VIDList SET Assigned = -1"));
    Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, 'WZ1', 0)"));
    const TDateTime job = SysUtils::EncodeDate(2024, 7, 15);
    for (const int operation : {1162, 1153}) {
        SCOPED_TRACE(operation);
        LSJobServices::LSWizardData().SetJobDate(job);
        LSJobServices::LSWizardData().OperationID = operation;
        TfmBulkAdd f(true);
        for (QLineEdit *e : {f.edtSireVID, f.edtDamVID, f.edtMobPdk}) {
            EXPECT_EQ(e->text(), QStringLiteral("Unavailable in wizard"));
            EXPECT_FALSE(e->isEnabled());
        }
        EXPECT_FALSE(f.btnMobPdk->isEnabled());
        EXPECT_EQ(f.cbxBirthDate->maximumDate(), SysUtils::DateTimeToQDate(job));
        EXPECT_EQ(f.cbxBirthDate->isEnabled(), operation != 1162);
        if (operation == 1162) {
            EXPECT_EQ(f.cbxBirthDate->date(), SysUtils::DateTimeToQDate(job));
            // Clearing the details keeps what the wizard fixed.
            f.ClearDetails();
            EXPECT_EQ(f.cbxBirthDate->date(), SysUtils::DateTimeToQDate(job));
            EXPECT_EQ(f.edtSireVID->text(), QStringLiteral("Unavailable in wizard"));
            f.MoveTags(true, true);
            f.cbxSex->setCurrentText(QStringLiteral("Female"));
            EXPECT_EQ(f.Apply(), 1);
        }
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BirthDate, MobID, PdkID, SireAID, DamAID FROM SA_AllAnimals WHERE "
                                       "VisualID = 'WZ1'")),
              QStringList{SysUtils::DateToStr(job) + "|-99|-99|-|-"});
}

} // namespace
