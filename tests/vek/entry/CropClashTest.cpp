// The existing-crop question on the cropping fixture: the season's crops listed (with "(Please Choose)" when there
// are several, the budget's crops in budget mode), a re-seeding needing a chosen crop, the replacement offered only
// when both areas cover the paddock (the form shorter otherwise) and retiring the old planting, Cancel and the
// close box leaving the crop code alone.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Registry.h"
#include "vek/entry/panels/CropClashForm.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace CF = CroppingFixture;

namespace {

// Checks the dialog that asks what to do about a crop already in the paddock, both through the
// CropClash functions and by filling the form directly. KeyForms' modal runner takes the place of
// the user: it receives the dialog, presses its buttons and returns the result. The answer comes
// back as a choice, and the crop code is passed by reference so that a re-seeding can change it.
// The runner, budget mode and the dialog's registration are global, so SetUp and TearDown restore
// them around each test.
class CropClashTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        PABR::ResetPABRContext();
        // The dialog answers the question once the entry panels have registered, as at start-up.
        EntryPanels::RegisterEntryPanels();
    }
    void TearDown() override
    {
        // The runners capture local variables of their test by reference, so none may stay
        // installed once the test has returned.
        KeyForms::SetModalRunner(nullptr);
        PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        TVekDataFixture::TearDown();
    }
    // Gives each entry as text=number. The number is the crop code's character value, so A is 65
    // and B is 66, while the prompt entry has -999.
    static QStringList Items(const QComboBox *Combo)
    {
        QStringList items;
        for (int i = 0; i < Combo->count(); ++i)
            items << QStringLiteral("%1=%2").arg(Combo->itemText(i)).arg(Combo->itemData(i).toInt());
        return items;
    }
};

// The list is enabled only by the re-seeding choice, and OK is refused while the prompt entry is
// still selected. Once Barley is chosen, its code replaces the caller's.
TEST_F(CropClashTest, ReSeedingNeedsAnExistingCropAndHandsBackItsCode)
{
    QStringList listed;
    QString where;
    bool comboEnabledAtStart = true;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *form = static_cast<TCropClashForm *>(Form);
        listed = Items(form->cbExisting);
        where = form->WhereLabel->text();
        EXPECT_TRUE(form->RadioButton3->isChecked());
        comboEnabledAtStart = form->cbExisting->isEnabled();
        form->RadioButton2->setChecked(true);
        EXPECT_TRUE(form->cbExisting->isEnabled());
        form->btOK()->click(); // still on "(Please Choose)"
        // The first OK must leave the dialog unaccepted, so its result is still 0 and the second
        // click can complete it.
        EXPECT_EQ(form->result(), 0);
        // Index 2 is Barley with the value 66, which comes back to the caller as B in place of A.
        form->cbExisting->setCurrentIndex(2);
        form->btOK()->click();
        return form->result();
    });
    QString code = QStringLiteral("A");
    EXPECT_EQ(CropClash::ShowExistingCropDialog(QStringLiteral("Wheat Mace"), CF::PdkTop, CF::SeasonNew, code),
              ecReSeeding);
    EXPECT_EQ(code, QStringLiteral("B"));
    EXPECT_FALSE(comboEnabledAtStart);
    EXPECT_EQ(where, QStringLiteral("I have found existing crop(s) in 'Top'"));
    // Stops here if the list is shorter, as the checks below read entries 0 to 2.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(0), QStringLiteral("(Please Choose)=-999"));
    EXPECT_TRUE(listed.at(1).startsWith(QStringLiteral("Wheat Mace")) && listed.at(1).endsWith(QStringLiteral("=65")))
        << listed.at(1).toStdString();
    EXPECT_TRUE(listed.at(2).startsWith(QStringLiteral("Barley")) && listed.at(2).endsWith(QStringLiteral("=66")))
        << listed.at(2).toStdString();
    // Exactly one message is expected: it comes from the first OK, and the second one raises none.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Caption, QStringLiteral("Existing Crop"));
    EXPECT_EQ(Shell.Messages.at(0).Text, QStringLiteral("Please select the existing crop before continuing"));
}

// Cancel, the close box and OK on the preselected option all give ecCheckAreas. Another main crop
// gives its own answer, yet it too leaves the code at C, because only a re-seeding takes one from
// the list.
TEST_F(CropClashTest, CancelCloseBoxAndOtherChoicesKeepTheCode)
{
    struct TCase {
        const char *name;
        std::function<void(TCropClashForm *)> act;
        int choice;
    } cases[] = {
        {"cancel", [](TCropClashForm *f) { f->btCancel()->click(); }, ecCheckAreas},
        {"close box", [](TCropClashForm *f) { f->close(); }, ecCheckAreas},
        {"whoops", [](TCropClashForm *f) { f->btOK()->click(); }, ecCheckAreas},
        {"main crop",
         [](TCropClashForm *f) {
             f->RadioButton1->setChecked(true);
             f->btOK()->click();
         },
         ecAnotherMainCrop},
    };
    for (const TCase &c : cases) {
        KeyForms::SetModalRunner([&](QDialog *Form) {
            c.act(static_cast<TCropClashForm *>(Form));
            return Form->result();
        });
        QString code = QStringLiteral("C");
        EXPECT_EQ(CropClash::ShowExistingCropDialog(QString(), CF::PdkCreek, CF::SeasonNew, code), c.choice) << c.name;
        EXPECT_EQ(code, QStringLiteral("C")) << c.name;
    }
}

// Each area has to reach 0.9 of the paddock's arable area, here 0.9 x 18 = 16.2. Areas of 17 and
// 16.5 pass, while a new area of 14 fails even though the existing 17 is enough.
TEST_F(CropClashTest, ReplacementOnlyWhenBothAreasCoverThePaddock)
{
    // Vines: 18 arable units, the Shiraz planting of the fixture.
    const struct {
        const char *name;
        int newCrop;
        double existingArea, newArea;
        const char *offered; // nullptr: not offered
    } cases[] = {
        {"annual over the planting", CF::CropWheat, 17, 16.5,
         "I am replacing the existing perennial with this annual crop"},
        {"new planting", CF::CropShiraz, 17, 17, "I am replacing the existing crop with this perennial crop"},
        {"annual too small", CF::CropWheat, 17, 14, nullptr},
        {"no crops", -1, 0, 0, nullptr},
    };
    // Filled by the cases that offer the replacement, so these must come before the cases that
    // compare their height with it.
    int fullHeight = 0;
    for (const auto &c : cases) {
        TCropClashForm form;
        form.Prepare(QStringLiteral("Sowing"), CF::PdkVines, c.newCrop == -1 ? -1 : CF::CropShiraz, c.newCrop,
                     CF::PerennialBlock, c.existingArea, c.newArea, CF::SeasonNew, QStringLiteral("A"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Sowing"));
        // The form is never shown, so isVisible would be false in every case. isVisibleTo tells
        // whether the button would appear if the form did.
        EXPECT_EQ(form.rbReplacingCrop->isVisibleTo(&form), c.offered != nullptr) << c.name;
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
            form.grab().save(
                dir + QStringLiteral("/existing-crop-%1.png").arg(QString::fromLatin1(c.name).replace(' ', '-')));
        if (c.offered) {
            EXPECT_EQ(form.rbReplacingCrop->text(), QString::fromLatin1(c.offered)) << c.name;
            fullHeight = form.height();
        } else {
            // Without the replacement option the form closes up by the 31 pixels it would have
            // taken.
            EXPECT_EQ(form.height(), fullHeight - 31) << c.name;
        }
    }

    // Choosing the replacement retires the planting with the season before.
    KeyForms::SetModalRunner([](QDialog *Form) {
        auto *form = static_cast<TCropClashForm *>(Form);
        form->rbReplacingCrop->setChecked(true);
        form->btOK()->click();
        return form->result();
    });
    QString code = QStringLiteral("B");
    EXPECT_EQ(CropClash::ShowExistingCropDialogEx(QString(), CF::PdkVines, CF::CropShiraz, CF::CropWheat,
                                                  CF::PerennialBlock, 15, 17, CF::SeasonNew, code),
              ecReplacePerennial);
    // Replacing the perennial is not a re-seeding, so the code stays B.
    EXPECT_EQ(code, QStringLiteral("B"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT RetiredYear FROM PerennialCrops WHERE AutoRecID = %1").arg(CF::PerennialBlock)),
        QStringLiteral("2023"));
}

TEST_F(CropClashTest, NoReplacementWithoutAKnownArableArea)
{
    // Without one paddock row (none, or an arable area of 0) any areas would pass a test against 0.9 x -1.
    for (const char *change :
         {"UPDATE PdkStats SET AArea = 0 WHERE PdkID = 13", "DELETE FROM PdkStats WHERE PdkID = 13"}) {
        Exec(QLatin1String(change));
        TCropClashForm form;
        form.Prepare(QString(), CF::PdkVines, CF::CropShiraz, CF::CropWheat, CF::PerennialBlock, 1, 1, CF::SeasonNew,
                     QStringLiteral("A"));
        EXPECT_FALSE(form.rbReplacingCrop->isVisibleTo(&form)) << change;
    }
}

// Budget mode has to be on before Prepare, which fills the list. The budget has one crop here, so
// there is no prompt entry and the crop itself is entry 0.
TEST_F(CropClashTest, BudgetModeListsTheBudgetsCrops)
{
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    TCropClashForm form;
    form.Prepare(QString(), CF::PdkTop, -1, -1, -1, 0, 0, CF::SeasonNew, QStringLiteral("A"));
    ASSERT_EQ(form.cbExisting->count(), 1);
    EXPECT_TRUE(form.cbExisting->itemText(0).startsWith(QStringLiteral("Wheat")))
        << form.cbExisting->itemText(0).toStdString();
    EXPECT_EQ(form.cbExisting->itemData(0).toInt(), int('A'));
}

} // namespace

// The question is reached through a registry entry. While that is empty, the call returns
// ecCheckAreas, the same answer as Cancel, and no dialog opens.
TEST_F(CropClashTest, WithoutTheDialogRegisteredTheQuestionDeclinesAndKeepsTheCode)
{
    int shown = 0;
    // Stays installed for both calls and counts the dialogs. It always picks another main crop, so
    // that answer can't be mistaken for the one given without a dialog.
    KeyForms::SetModalRunner([&](QDialog *Form) {
        ++shown;
        auto *form = static_cast<TCropClashForm *>(Form);
        form->RadioButton1->setChecked(true);
        form->btOK()->click();
        return form->result();
    });
    // Empties the entry that SetUp filled; it is registered again before the second call.
    Registry::Entry<CropClash::TCropClashQuestion>() = {};
    QString code = QStringLiteral("A");
    EXPECT_EQ(CropClash::ShowExistingCropDialogEx(QStringLiteral("Wheat Mace"), CF::PdkTop, -1, -1, -1, 0, 0,
                                                  CF::SeasonNew, code),
              ecCheckAreas);
    EXPECT_EQ(code, QStringLiteral("A"));
    EXPECT_EQ(shown, 0);

    // Registered, the same call reaches the dialog and takes its answer.
    CropClashForm::Register();
    EXPECT_EQ(CropClash::ShowExistingCropDialogEx(QStringLiteral("Wheat Mace"), CF::PdkTop, -1, -1, -1, 0, 0,
                                                  CF::SeasonNew, code),
              ecAnotherMainCrop);
    // The count went from 0 to 1, so only the second call opened the dialog.
    EXPECT_EQ(shown, 1);
}
