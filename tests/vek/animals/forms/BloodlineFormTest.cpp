// The pedigree window offscreen: fifteen boxes with " Unknown" where no ancestor is known, images by side and by
// the animal's sex, moves to an ancestor and back, a click on the animal's own box leaving "&Bloodline..." off, the
// settings dialog refusing a fourth tree item and storing three, and the window opened from the register.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/BloodlineForm.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QGraphicsSimpleTextItem>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

class BloodlineForm_ : public TRegisterFormFixture {
protected:
    static QList<int> Animals(const TfmBloodline &F)
    {
        QList<int> ids;
        for (const TChartBox &b : F.Boxes)
            ids << b.AnimalID;
        return ids;
    }
};

TEST_F(BloodlineForm_, TheBoxesMovesAndBack)
{
    Bloodline::SetBloodlineItemShown(0, Bloodline::ilTree, true);
    TfmBloodline f;
    f.LoadAndShow(Grandson);
    ASSERT_EQ(f.Boxes.size(), 15);
    // The sire (no parents known) on the sire side, the daughter with both parents on the dam side.
    EXPECT_EQ(Animals(f), (QList<int>{Grandson, Sire, Daughter, 0, 0, Sire, Dam, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.BoxText(0), VisualIDOf(Grandson) + "\r\n");
    EXPECT_EQ(f.BoxText(6), VisualIDOf(Dam) + "\r\n");
    for (int k : {3, 4, 7, 14})
        EXPECT_EQ(f.BoxText(k), QStringLiteral(" Unknown")) << k;
    EXPECT_EQ(f.Boxes[0].ImageIndex, 2); // male
    for (int k = 1; k < 15; ++k)
        EXPECT_EQ(f.Boxes[k].ImageIndex, (k - 1) % 2) << k;
    SaveShot(&f, QStringLiteral("bloodline.png"));

    // The animal's own box: no move.
    f.ChartClicked(0);
    EXPECT_FALSE(f.btnShowBL->isEnabled());
    EXPECT_FALSE(f.btnBack->isEnabled());
    // To the daughter, then to her dam; Back twice returns to the grandson.
    f.ChartClicked(2);
    ASSERT_TRUE(f.btnShowBL->isEnabled());
    f.btnShowBL->click();
    EXPECT_EQ(Animals(f).mid(0, 3), (QList<int>{Daughter, Sire, Dam}));
    EXPECT_EQ(f.Boxes[0].ImageIndex, 3); // female
    f.ChartClicked(2);
    f.btnShowBL->click();
    EXPECT_EQ(f.Boxes[0].AnimalID, Dam);
    EXPECT_EQ(f.BackList, (QList<int>{Grandson, Daughter}));
    // An empty box moves nowhere.
    f.ChartClicked(1);
    f.btnShowBL->click();
    EXPECT_EQ(f.Boxes[0].AnimalID, Dam);
    f.btnBack->click();
    EXPECT_EQ(f.Boxes[0].AnimalID, Daughter);
    f.btnBack->click();
    EXPECT_EQ(f.Boxes[0].AnimalID, Grandson);
    EXPECT_FALSE(f.btnBack->isEnabled());

    // An animal without parents: its box and fourteen " Unknown".
    f.LoadAndShow(Sold);
    EXPECT_EQ(Animals(f).count(0), 14);
    EXPECT_EQ(f.Boxes[0].ImageIndex, 3);
}

TEST_F(BloodlineForm_, TheSettingsDialogKeepsTheTreeToThreeItems)
{
    TfmBloodline f;
    f.LoadAndShow(Daughter);
    int runs = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *s = qobject_cast<TfmBloodlineSettings *>(D);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 2;
        ++runs;
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Boodline"));
        EXPECT_EQ(s->lbTree->count(), 13);
        for (int i : {0, 4, 10, 12})
            s->lbTree->item(i)->setCheckState(Qt::Checked);
        s->lbReport->item(11)->setCheckState(Qt::Checked);
        EXPECT_FALSE(s->Save());
        EXPECT_EQ(Shell.Messages.size(), 1);
        EXPECT_FALSE(Bloodline::GetBloodlineItemShown(0, Bloodline::ilTree));
        s->lbTree->item(12)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(s->Save());
        return 1;
    });
    f.btnSettings->click();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Show on Tree"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please select a maximum of 3 items on this list"));
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(Bloodline::GetBloodlineItemShown(i, Bloodline::ilTree), i == 0 || i == 4 || i == 10) << i;
        EXPECT_EQ(Bloodline::GetBloodlineItemShown(i, Bloodline::ilReport), i == 11) << i;
    }
    // The boxes show the new items at once.
    EXPECT_EQ(f.BoxText(0), VisualIDOf(Daughter) + "\r\n\r\nCurrent\r\n");
}

TEST_F(BloodlineForm_, TheRegisterOpensItForTheCurrentAnimal)
{
    StartupServices::Connect();
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    w->ShowItem(AnimalRegister::stMales)->trigger();
    ASSERT_TRUE(w->Query()->Locate(QStringLiteral("AnimalID"), Grandson));
    int shown = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmBloodline *>(D);
        EXPECT_NE(f, nullptr);
        if (f) {
            ++shown;
            EXPECT_EQ(f->Boxes[0].AnimalID, Grandson);
            EXPECT_EQ(f->Boxes[2].AnimalID, Daughter);
        }
        return 1;
    });
    w->Pages->btnBloodline->click();
    EXPECT_EQ(shown, 1);
    // The Tools menu's setup item opens the setup window on its traits page.
    QStringList opened;
    KeyForms::SetModalRunner([&](QDialog *D) {
        opened << QString::fromLatin1(D->metaObject()->className());
        return 2;
    });
    QAction *setup = w->pmTools->findChild<QAction *>(QStringLiteral("miTraitsSetup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->text(), QStringLiteral("Traits, Tasks, Weights, Breed Values and Indexes..."));
    setup->trigger();
    EXPECT_EQ(opened, QStringList{"TfmSetup"});
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
