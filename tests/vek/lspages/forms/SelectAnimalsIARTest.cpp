// "Select Animals" over the job's animals: which animals a line (or the sires) lists and which it ticks, as a
// table over the sex, the paddock given or not, the operation and the sires mode; OK giving the ticked animals the
// line and releasing the others, matched by Visual ID; OK refused with nothing ticked; Cancel giving the list back.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/SaveShot.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lspages/forms/SelectAnimalsIAR.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace LivestockFixture;

namespace {

class SelectAnimalsIAR : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
        job.SetSorted(true);
        // Visual ID, AnimalID, sex word, mob, paddock, line, selected.
        const struct {
            const char *VID;
            int ID;
            const char *Sex;
            int Mob, Pdk, Line;
            bool Selected;
        } rows[] = {
            {"EW1", 1, "Female", -99, -99, 0, false},        // free
            {"EW2", 2, "Female", MobEwes, PdkTop, 3, true},  // this line
            {"EW3", 3, "Female", MobEwes, PdkTop, 4, true},  // another line of the mob
            {"RM4", 4, "Male", -99, -99, 0, false},          // free, a male
            {"UK5", 5, "Unknown", -99, -99, -1, false},      // free, of unknown sex
            {"NEW6", -6, "Male", -99, -99, 0, false},        // not in the register yet
            {"EW7", 7, "Female", MobEwes, PdkFlat, 3, true}, // this line, in another paddock
        };
        for (const auto &r : rows) {
            auto a = std::make_unique<TAnimalObj>();
            a->VisualID = QLatin1String(r.VID);
            a->AnimalID = r.ID;
            a->SetSexText(QLatin1String(r.Sex));
            a->MobID = r.Mob;
            a->PdkID = r.Pdk;
            a->SAID = r.Line;
            a->Selected = r.Selected;
            const QString key = a->VisualID;
            job.AddObject(key, a.release());
        }
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        LSJobAnimals::SharedJobLists().reset();
        TLivestockTest::TearDown();
    }
    // Each job animal as "VID|mob|paddock|line|selected|sex".
    static QStringList JobRows()
    {
        QStringList out;
        const TStringList &job = LSJobAnimals::SharedJobLists().JobAnimalList();
        for (int i = 0; i < job.Count(); ++i) {
            const TAnimalObj *a = job.ObjectAs<TAnimalObj>(i);
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(a->VisualID)
                       .arg(a->MobID)
                       .arg(a->PdkID)
                       .arg(a->SAID)
                       .arg(a->Selected ? 1 : 0)
                       .arg(a->SexText);
        }
        return out;
    }
    // The list's entries, "*" after a ticked one.
    static QStringList Listed(const TFrameSelectAnimals *F)
    {
        QStringList out;
        for (int i = 0; i < F->Count(); ++i)
            out << F->Record(i)->VisualID + (F->IsTicked(i) ? QStringLiteral("*") : QString());
        return out;
    }
};

TEST_F(SelectAnimalsIAR, TheLineListsItsOwnTheFreeAndTheNewAnimals)
{
    const struct {
        const char *Case;
        int Operation;
        TSexType Sex;
        int Pdk;
        bool Sires;
        QStringList Listed;
    } cases[] = {
        // Births offspring line: new animals allowed; the male NEW6 comes in only as new.
        {"births line", 1162, sexFemales, PdkTop, false, {"EW1", "EW2*", "NEW6", "UK5"}},
        {"births line, any paddock", 1162, sexFemales, 0, false, {"EW1", "EW2*", "EW7*", "NEW6", "UK5"}},
        // The dams' frame of births takes no new animals.
        {"births dams", 1162, sexFemales, PdkTop, false, {"EW1", "UK5"}},
        {"treatment, females", 1158, sexFemales, PdkTop, false, {"EW1", "EW2*", "UK5"}},
        // Every sex: only animals of unknown sex pass.
        {"treatment, every sex", 1158, sexAll, PdkTop, false, {"UK5"}},
        {"purchase, males", 1161, sexMales, PdkTop, false, {"NEW6", "RM4", "UK5"}},
        {"sires", 1157, sexMales, PdkTop, true, {"NEW6", "RM4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        LSJobServices::LSWizardData().OperationID = c.Operation;
        TfmSelectAnimalsIAR form;
        TFrameSelectAnimals *f = form.FrameSelectAnimals1;
        f->SetFrameSexType(c.Sex);
        f->FrameMobID = MobEwes;
        f->FramePdkID = c.Pdk;
        f->FrameSAID = QLatin1String(c.Case) == QLatin1String("births dams") ? 999 : 3;
        form.SelectSiresMode = c.Sires ? 1 : 0;
        form.FillAnimalList();
        EXPECT_EQ(Listed(f), c.Listed);
        EXPECT_EQ(form.btnOK->isEnabled(), c.Listed.join(QString()).contains(u'*'));
        EXPECT_EQ(form.lblSelectedCount->text(), QString::number(c.Listed.join(u',').count(u'*')));
    }
}

TEST_F(SelectAnimalsIAR, OKGivesTheTickedAnimalsTheLineAndReleasesTheOthers)
{
    LSJobServices::LSWizardData().OperationID = 1162;
    const QStringList before = JobRows();
    int count = -1;
    bool extra = true;
    QString heading;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *form = qobject_cast<TfmSelectAnimalsIAR *>(D);
        if (!form)
            return 0;
        heading = form->Heading();
        EXPECT_EQ(form->lblEnteredCount->text(), QStringLiteral("4"));
        TFrameSelectAnimals *f = form->FrameSelectAnimals1;
        EXPECT_EQ(Listed(f), (QStringList{"EW1", "EW2*", "NEW6", "UK5"}));
        // Nothing ticked: OK cannot be pressed.
        for (int i = 0; i < f->Count(); ++i)
            f->SetTicked(i, false);
        EXPECT_FALSE(form->btnOK->isEnabled());
        EXPECT_EQ(form->lblSelectedCount->text(), QStringLiteral("0"));
        f->SetTicked(0, true);
        f->SetTicked(2, true);
        EXPECT_TRUE(form->btnOK->isEnabled());
        SaveShot(form, QStringLiteral("select-animals-line.png"));
        form->btnOKClick();
        return form->result();
    });
    EXPECT_TRUE(TfmSelectAnimalsIAR::SelectAnimalsEx(MobEwes, PdkTop, 3, 4, sexFemales, count, extra));
    EXPECT_FALSE(extra);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(heading, QStringLiteral("F-22-002-01A / Top"));
    // EW1 and the new NEW6 (taking the line's sex) join the line; EW2 and UK5 are released; EW3, EW7 and RM4, not
    // listed, keep theirs.
    EXPECT_EQ(JobRows(), (QStringList{QStringLiteral("EW1|%1|%2|3|1|Female").arg(MobEwes).arg(PdkTop),
                                      "EW2|-99|-99|-1|0|Female", before[2], before[3],
                                      QStringLiteral("NEW6|%1|%2|3|1|Female").arg(MobEwes).arg(PdkTop), before[5],
                                      "UK5|-99|-99|-1|0|Unknown"}))
        << JobRows().join(u'\n').toStdString();
}

TEST_F(SelectAnimalsIAR, SiresChangeOnlyTheirSelectionAndCancelGivesTheListBack)
{
    LSJobServices::LSWizardData().OperationID = 1157;
    const QStringList before = JobRows();
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *form = qobject_cast<TfmSelectAnimalsIAR *>(D);
        if (!form)
            return 0;
        EXPECT_EQ(form->Heading(), QStringLiteral("Select Sires"));
        EXPECT_TRUE(form->lblEnteredCount->isHidden());
        // Without the entered count the selected count starts the line.
        form->show();
        QApplication::processEvents();
        int shown = 0;
        for (const QLabel *l : form->findChildren<QLabel *>())
            if (l->text() == QLatin1String("Animals Selected:")) {
                EXPECT_EQ(l->x(), form->pnlTop->x());
                ++shown;
            }
        EXPECT_EQ(shown, 1);
        form->hide();
        form->FrameSelectAnimals1->SetTicked(1, true); // RM4
        SaveShot(form, QStringLiteral("select-animals-sires.png"));
        form->btnOKClick();
        return form->result();
    });
    EXPECT_TRUE(TfmSelectAnimalsIAR::SelectSires());
    // The list is sorted by Visual ID: RM4 is sixth.
    QStringList want = before;
    want[5] = "RM4|-99|-99|0|1|Male";
    EXPECT_EQ(JobRows(), want);

    // Cancel after ticks and an OK refused: the list as it was, rebuilt from the copies saved when the dialog
    // opened (a change made to the live entries meanwhile does not survive).
    int count = -1;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *form = qobject_cast<TfmSelectAnimalsIAR *>(D);
        if (!form)
            return 0;
        TFrameSelectAnimals *f = form->FrameSelectAnimals1;
        for (int i = 0; i < f->Count(); ++i)
            f->SetTicked(i, true);
        f->lstAnimalsSelect();
        if (auto *live = const_cast<TAnimalObj *>(LSJobAnimals::SharedJobLists().JobAnimalList().ObjectAs<TAnimalObj>(0)))
            live->MobID = 12345;
        form->btnCancelClick();
        return form->result();
    });
    EXPECT_FALSE(TfmSelectAnimalsIAR::SelectAnimals(MobEwes, PdkTop, 3, 2, sexFemales, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(JobRows(), want);
}

} // namespace
