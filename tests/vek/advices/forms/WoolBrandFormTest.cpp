// The wool brand dialog on a client made from schema/: adding a brand (stored for every client, both quote
// characters kept), editing one, the empty and duplicate refusals, the layout by country, and a failed save keeping
// the dialog open and answering no brand.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/advices/forms/AdvicesForms.h"
#include "vek/advices/forms/WoolBrandForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSSetupLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

// Drives the wool brand dialog both through the hooks that the produce list calls and directly
// through Prepare and OKClick, then compares the brand table with what should have been stored.
// The set-up stores one brand, 831, which serves as the brand to edit and as the name to clash
// with. Preparing with -1 means a new brand, and the dialog's own id stays -1 until a save
// succeeds. The country setting and the modal runner are shared state, so they are put back after
// use.
class WoolBrandDialog : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType, LongName, "
                            "IsCurrent) VALUES (1, 0, 831, 'AAA', 'P', 'Fine pieces', 0)"));
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().CountryID = -1;
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    QStringList Brands()
    {
        // The id of a new brand is not known beforehand, so it is only compared with 831: -1 marks
        // the seeded brand and 0 another one.
        return QueryRows(QStringLiteral("SELECT ClientID, WoolBrandID = 831, Descr, WoolType, LongName, IsCurrent FROM "
                                        "LS_WoolList ORDER BY WoolListID"));
    }
};

TEST_F(WoolBrandDialog, AddingAndEditingThroughTheHooksOfTheProduceList)
{
    // The hooks are empty until the forms are registered, so this has to come before they are
    // looked up.
    AdvicesForms::Register();
    const auto &hooks = Registry::Entry<LSSetupLists::TSetupHooks>();
    ASSERT_TRUE(hooks.AddWoolBrand && hooks.EditWoolBrand);
    const QString typed = QStringLiteral("O'Neil \"Top\"");
    QStringList captions;
    // Declared after the texts that the runner captures by reference, so on leaving the test the
    // runner is removed before those texts are destroyed.
    const auto noRunner = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    // One runner serves both calls and tells them apart by the brand's id.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *form = qobject_cast<TWoolBrandForm *>(D);
        if (!form)
            return 2;
        captions << form->windowTitle();
        if (form->Brand.WoolBrandID == -1) {
            EXPECT_EQ(form->cbWoolType->currentText(), QStringLiteral("Fleeces"));
            EXPECT_TRUE(form->chkCurrent->isChecked());
            // OK is off while the brand is empty. Typing must switch it on, because the click
            // further down would do nothing on a disabled button.
            EXPECT_FALSE(form->btOK()->isEnabled());
            form->edBrand->setText(typed);
            // Index 2 is stored as B and, in the other branch, index 4 as L, as the rows at the
            // end show.
            form->cbWoolType->setCurrentIndex(2);
        } else {
            EXPECT_EQ(form->edBrand->text(), QStringLiteral("AAA"));
            EXPECT_EQ(form->cbWoolType->currentText(), QStringLiteral("Pieces"));
            EXPECT_EQ(form->edLongName->text(), QStringLiteral("Fine pieces"));
            EXPECT_FALSE(form->chkCurrent->isChecked());
            form->edBrand->setText(QStringLiteral("AAB"));
            form->cbWoolType->setCurrentIndex(4);
            form->chkCurrent->setChecked(true);
        }
        form->btOK()->click();
        return form->result();
    });
    QString descr;
    // The hook hands back the text of the new brand, by which the calling list can find it.
    ASSERT_TRUE(hooks.AddWoolBrand(descr));
    EXPECT_EQ(descr, typed);
    ASSERT_TRUE(hooks.EditWoolBrand(831));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Add a Wool Brand"), QStringLiteral("Edit a Wool Brand")}));
    // The new brand belongs to no client; outside New Zealand its long name is left empty (null).
    EXPECT_EQ(Brands(), (QStringList{QStringLiteral("0|-1|AAB|L|Fine pieces|True"),
                                     QStringLiteral("0|0|%1|B|-|True").arg(typed)}));
}

TEST_F(WoolBrandDialog, EmptyAndTakenBrandsAreRefusedAndTheDialogStaysOpen)
{
    TScriptedShell shell;
    TWoolBrandForm form;
    form.Prepare(-1);
    const struct {
        const char *Typed, *Text;
    } cases[] = {
        {"", "Please specify the Wool Brand before proceeding."},
        {"   ", "Please specify the Wool Brand before proceeding."},
        // The database compares without regard to case: another case of a brand is the same brand.
        {"aaa", "Wool Brand \"aaa\" already exists\n\nPlease specify another Wool Brand before proceeding."},
        {"AAA", "Wool Brand \"AAA\" already exists\n\nPlease specify another Wool Brand before proceeding."},
    };
    // OKClick is called directly, past the disabled button, so it has to refuse an empty brand by
    // itself. Each refusal gives exactly one message.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        shell.Messages.clear();
        form.edBrand->setText(QLatin1String(c.Typed));
        EXPECT_FALSE(form.OKClick());
        ASSERT_EQ(shell.Messages.size(), 1);
        EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Add a Wool Brand"));
        EXPECT_EQ(shell.Messages[0].Heading, QStringLiteral("Please Note"));
        EXPECT_EQ(shell.Messages[0].Text, QLatin1String(c.Text));
    }
    EXPECT_EQ(Brands(), QStringList{QStringLiteral("0|-1|AAA|P|Fine pieces|False")});
    // Its own text is no clash for the brand being edited.
    TWoolBrandForm edit;
    edit.Prepare(831);
    EXPECT_TRUE(edit.OKClick());
    // The one message is the last refusal of the loop; saving the edited brand under its own name
    // added none.
    EXPECT_EQ(shell.Messages.size(), 1);
}

TEST_F(WoolBrandDialog, LaidOutByCountry)
{
    for (int country : {1, 0}) {
        SCOPED_TRACE(country);
        // Set before the dialog is built and prepared, so that its layout can follow the country.
        ProgramOptions::LastInputs().CountryID = country;
        TWoolBrandForm form;
        form.Prepare(831);
        // isVisible is true only for widgets in a window that is shown, so the checks below need
        // this call.
        form.show();
        // Country 1 has the long name and the current box as well, which makes the panel 60 pixels
        // higher.
        EXPECT_EQ(form.paData->height(), country == 1 ? 168 : 108);
        EXPECT_EQ(form.paData->width(), 250);
        EXPECT_EQ(form.edLongName->isVisible(), country == 1);
        EXPECT_EQ(form.chkCurrent->isVisible(), country == 1);
        EXPECT_TRUE(form.edBrand->isVisible());
        EXPECT_TRUE(form.cbWoolType->isVisible());
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty())
            form.grab().save(dir + QStringLiteral("/wool-brand-country%1.png").arg(country));
    }
}

TEST_F(WoolBrandDialog, AFailedSaveIsReportedAndAnswersNoBrand)
{
    TScriptedShell shell;
    // Inserts fail while updates would still pass, so the refusal comes from the database and not
    // from the dialog's checks.
    Raw(QStringLiteral("CREATE TRIGGER fail_brand BEFORE INSERT ON LS_WoolList BEGIN SELECT RAISE(ABORT, 'injected'); "
                       "END"));
    TWoolBrandForm form;
    form.Prepare(-1);
    form.edBrand->setText(QStringLiteral("CCC"));
    EXPECT_FALSE(form.OKClick());
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("SaveData"));
    // The id stays -1 and the text stays typed, so the next OKClick is again an attempt to add
    // CCC.
    EXPECT_EQ(form.Brand.WoolBrandID, -1);
    EXPECT_EQ(form.edBrand->text(), QStringLiteral("CCC"));
    EXPECT_EQ(Brands(), QStringList{QStringLiteral("0|-1|AAA|P|Fine pieces|False")});
    // Once the file takes it, the same dialog saves.
    Raw(QStringLiteral("DROP TRIGGER fail_brand"));
    EXPECT_TRUE(form.OKClick());
    // The seeded brand and CCC: the failed attempt left no row behind and the retry added just
    // one.
    EXPECT_EQ(Brands().size(), 2);
}
