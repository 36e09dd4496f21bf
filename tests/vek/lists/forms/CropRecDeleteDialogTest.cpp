// The "Crop Record Delete" dialog: its answers, its texts and sizes by kind, the choice it insists on, and how the
// lists screens' start-up makes it the deletion services' question.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/lists/forms/CropRecDelete.h"
#include "vek/lists/forms/ListsForms.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The tests write to shared Registry entries, such as a UseHorticulture lambda or an emptied
// TScreenDefaults, so the deletion services are reset both before and after each test. Without
// that, a lambda left by one test could be called by the next, after the locals it refers to are
// gone.
class CropRecDeleteDialogTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        RecDeleteServices::ResetServices();
    }
    void TearDown() override
    {
        // Reset before the base fixture is taken down, the reverse of the order in SetUp.
        RecDeleteServices::ResetServices();
        TVekDataFixture::TearDown();
    }
};

TEST_F(CropRecDeleteDialogTest, CropRecordDialogAnswers)
{
    // OK with "Don't delete them" ticked; "Delete them!" asks first, and No keeps the dialog open; Cancel.
    const struct {
        const char *name;
        int flags;
        // What the scripted user does before pressing OK. In the third row "Delete" is picked and
        // the answer is No, so the runner then reports a rejected dialog, which stands for Cancel.
        bool pickDelete, tickPerennial;
        QList<int> answers;
        // The expected return value and the two output arguments. A declined deletion must leave
        // them at the values the caller passed in, keep true and deletePerennial false.
        bool ok, keep, deletePerennial;
        bool perennialShown;
    } cases[] = {
        {"keep", 1, false, false, {}, true, true, false, false},
        {"delete, confirmed, with the setup", 5, true, true, {VekMessage::mrYes}, true, false, true, true},
        {"delete, declined then cancelled", 1, true, false, {VekMessage::mrNo}, false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.MessageAnswers = c.answers;
        Shell.Messages.clear();
        bool shown = false;
        KeyForms::SetModalRunner([&](QDialog *Form) {
            auto *perennial = Form->findChild<QCheckBox *>("cbxDeletePerennialConfig");
            // isHidden reports the box's own state, so the check does not depend on the window
            // around it being on screen.
            shown = perennial && !perennial->isHidden();
            if (c.pickDelete)
                Form->findChild<QRadioButton *>("rbDelete")->setChecked(true);
            if (c.tickPerennial)
                perennial->setChecked(true);
            // click() runs the OK handler before it returns. Any confirmation is answered from
            // Shell.MessageAnswers meanwhile, so the dialog's result can be read on the next line.
            Form->findChild<QPushButton *>("OK")->click();
            return Form->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        bool keep = true, deletePerennial = false;
        EXPECT_EQ(RecDeleteServices::ShowCropRecDeleteDialog(c.flags, keep, deletePerennial), c.ok);
        // The runner refers to locals of this loop, so it is removed before they go out of scope.
        KeyForms::SetModalRunner(nullptr);
        EXPECT_EQ(keep, c.keep);
        EXPECT_EQ(deletePerennial, c.deletePerennial);
        EXPECT_EQ(shown, c.perennialShown);
        // One message per scripted answer: none when the records are kept, one when "Delete" was
        // picked. An extra or a missing question both fail here.
        EXPECT_EQ(Shell.Messages.size(), c.answers.size());
        if (!Shell.Messages.isEmpty()) {
            // Bit 4 chooses the wording: flags 5 (4 + 1) ask about the "Perennial Crop", flags 1
            // about "Seeding and Planting".
            EXPECT_EQ(Shell.Messages[0].Text,
                      QString("Are you sure you want to delete all associated records for this %1?")
                          .arg(c.flags & 4 ? "Perennial Crop" : "Seeding and Planting"));
        }
    }
}

TEST_F(CropRecDeleteDialogTest, CropRecordDialogTextsAndSizesByKind)
{
    // The design is 346 high; without the configuration panel 125 shorter; a whole job loses the question rows.
    const struct {
        // A set of bits. As the rows show, 2 makes it Fodder (3 = 2 + 1), 4 brings the perennial
        // configuration (5 = 4 + 1) and 8 means a whole job, so 13 = 8 + 4 + 1 is a job with
        // perennial crops and 9 = 8 + 1 a job without.
        int flags;
        bool horticulture;
        const char *caption, *warning;
        bool panel, choices;
        // 346 - 125 = 221 without the panel. The job rows lose 80 with the panel (346 to 266) but
        // 70 without it (221 to 151), so the two reductions cannot simply be added up.
        int height;
        const char *config; // start of the configuration text
    } cases[] = {
        {1, false, "Seeding and Planting Delete", " Warning!  You have chosen to delete a Seeding and Planting record!",
         false, true, 221, nullptr},
        {3, false, "Fodder Delete", " Warning!  You have chosen to delete a Fodder record!", false, true, 221, nullptr},
        {5, false, "Perennial Crop Delete", " Warning!  You have chosen to delete a Perennial Crop record!", true, true,
         346, "This Planting record also has an associated Perennial Crop configuration record."},
        {5, true, "Tree/Vine Crop Layout Delete",
         " Warning!  You have chosen to delete a Tree/Vine Crop Layout record!", true, true, 346,
         "This Planting record also has an associated Tree/Vine Crop Layout configuration record."},
        {13, false, "Job Delete", " Warning!  You have chosen to delete one or more Perennial Crop records!", true,
         false, 266, "This Job has one or more associated Perennial Crop configuration records."},
        {9, false, "Job Delete", " Warning!  You have chosen to delete one or more Seeding and Planting records!",
         false, false, 151, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        // The lambda refers to the current table row, and each pass replaces the one before it.
        Registry::Entry<RecDeleteServices::TServices>().UseHorticulture = [&c] { return c.horticulture; };
        KeyForms::SetModalRunner([&](QDialog *Form) {
            EXPECT_EQ(Form->windowTitle(), QLatin1String(c.caption));
            EXPECT_EQ(Form->findChild<QLabel *>("Panel2")->text(), QLatin1String(c.caption));
            EXPECT_EQ(Form->findChild<QLabel *>("Label1")->text(), QLatin1String(c.warning));
            // isVisibleTo takes hidden parents into account but not whether the form itself is on
            // screen, so a control counts as hidden when its panel is.
            EXPECT_EQ(Form->findChild<QWidget *>("pnlPerennialConfigDelete")->isVisibleTo(Form), c.panel);
            EXPECT_EQ(Form->findChild<QRadioButton *>("rbNoDelete")->isVisibleTo(Form), c.choices);
            EXPECT_EQ(Form->findChild<QWidget *>("Label3")->isVisibleTo(Form), c.choices);
            EXPECT_EQ(Form->height(), c.height);
            // The horticulture row is left out because it shares flags 5 with the row before it
            // and would overwrite crop-rec-delete-5.png.
            if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty() && !c.horticulture)
                Form->grab().save(dir + QStringLiteral("/crop-rec-delete-%1.png").arg(c.flags));
            if (c.config) {
                auto *text = Form->findChild<QLabel *>("lblDeletePerennialConfig");
                EXPECT_TRUE(text->text().startsWith(QLatin1String(c.config))) << text->text().toStdString();
                EXPECT_TRUE(text->text().contains(QLatin1String(" Setup / "))) << text->text().toStdString();
                // Ticking the explanation ticks the box.
                auto *box = Form->findChild<QCheckBox *>("cbxDeletePerennialConfig");
                const bool before = box->isChecked();
                // A label has no click(), so the mouse release is built by hand and sent straight
                // to it. sendEvent returns after delivery, which lets the box be compared at once.
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(text, &release);
                EXPECT_NE(box->isChecked(), before);
            }
            Form->findChild<QPushButton *>("OK")->click();
            return Form->result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        Shell.Messages.clear();
        bool keep = true, deletePerennial = false;
        // A whole job closes at once, without the question.
        EXPECT_TRUE(RecDeleteServices::ShowCropRecDeleteDialog(c.flags, keep, deletePerennial));
        EXPECT_TRUE(Shell.Messages.isEmpty());
        // In the rows with a configuration text the mouse release above has ticked the box, so its
        // value must come back as true; the other rows must return false.
        EXPECT_EQ(deletePerennial, c.config != nullptr);
        KeyForms::SetModalRunner(nullptr);
    }
    // The last UseHorticulture lambda still refers to the local table, so it is dropped before the
    // table goes away.
    RecDeleteServices::ResetServices();
}

TEST_F(CropRecDeleteDialogTest, CropRecordDialogNeedsAChoice)
{
    int tries = 0;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *keep = Form->findChild<QRadioButton *>("rbNoDelete");
        // Qt does not let the checked button of an auto-exclusive group be unchecked directly.
        // Exclusiveness has to go first, or setChecked(false) would have no effect and the choice
        // would remain.
        keep->setAutoExclusive(false);
        keep->setChecked(false);
        Form->findChild<QPushButton *>("OK")->click();
        ++tries;
        // OK without a choice must not accept the dialog. The runner then returns Rejected so that
        // the call can end.
        EXPECT_NE(Form->result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    bool keep = true, deletePerennial = false;
    EXPECT_FALSE(RecDeleteServices::ShowCropRecDeleteDialog(1, keep, deletePerennial));
    KeyForms::SetModalRunner(nullptr);
    EXPECT_EQ(tries, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Text, QStringLiteral("Please select an option first..."));
    EXPECT_EQ(Shell.Messages.at(0).Caption, QStringLiteral("Delete..."));
}

// Start-up: the screens reach the registrar by their creators' names, and the dialog becomes the deletion
// services' question, which ResetServices keeps; without the screens the question is left empty.
TEST_F(CropRecDeleteDialogTest, RegisterConnectsTheScreensAndTheDeletionQuestion)
{
    // With this entry empty, ResetServices leaves the question unset, so a question found later in
    // the test must come from Register.
    Registry::Entry<RecDeleteServices::TScreenDefaults>() = nullptr;
    RecDeleteServices::ResetServices();
    EXPECT_FALSE(Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete);

    QStringList creators;
    // This registrar notes the names and checks that each screen function is set, without calling
    // any of them.
    ListsForms::Register([&](const QString &Creator, std::function<QVariant(const QVariantList &)> Screen) {
        EXPECT_TRUE(Screen) << Creator.toStdString();
        creators << Creator;
    });
    // Sorted so that the comparison does not depend on the order of registration.
    creators.sort();
    EXPECT_EQ(creators,
              (QStringList{"ShowBeeHiveConfig", "ShowConsumablesList", "ShowCropSetup", "ShowCropSetupForCrop",
                           "ShowKestrabaseDlg", "ShowLabTestItemsSetup", "ShowMergeItems", "ShowPestGrowthStagesList",
                           "ShowRootstockAndClones", "ShowWeedsAndPastureList"}));

    // A second reset after Register: the question has to survive it.
    RecDeleteServices::ResetServices();
    // ASSERT, because the function is called below and an empty one could not be.
    ASSERT_TRUE(Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete);
    ASSERT_TRUE(Registry::Entry<RecDeleteServices::TServices>().SetMainWindowEnabled);
    QString shown;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        shown = Form->objectName();
        return int(QDialog::Rejected);
    });
    bool keep = true, deletePerennial = false;
    EXPECT_FALSE(Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete(1, keep, deletePerennial));
    KeyForms::SetModalRunner(nullptr);
    EXPECT_EQ(shown, QStringLiteral("CropRecDeleteForm"));
    // A rejected dialog leaves the caller's keep as it was.
    EXPECT_TRUE(keep);
}

} // namespace
