// "Individual Animals with Missing Information" on the animal fixture: the details offered (the always-shown
// columns but the two ages, the register's shown columns under their captions), both listings on their prepared
// pages (per animal a null or blank detail counts and complete animals are left out; per detail the details in
// reverse order, nulls only, no header for a detail nobody lacks), no detail chosen, no animal listed, and the
// register's Reports menu opening the window through the program's wiring.

#include "tests/vek/traits/forms/RecordedReportFixture.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/traits/forms/MissingInfoReports.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class MissingInfoReports_ : public TRecordedReportFixture {
protected:
    void SetUp() override
    {
        TRecordedReportFixture::SetUp();
        // The register shows the tattoo as "Tag~Tattoo" and hides the other ID.
        ConfigFiler::SetConfigStringMultiple(4, S("LT_Tattoo"), S("Tag~Tattoo"), S("true"), QString(), QString(), QString());
        ConfigFiler::SetConfigStringMultiple(4, S("LT_OtherID"), S("Other ID"), S("False"), QString(), QString(), QString());
        // Electronic IDs: the sire's set, the dam's blank; tattoos: the dam's set; the daughter has both.
        Exec(S("UPDATE SA_AllAnimals SET ElectronicID = 'E1', Tattoo = NULL WHERE AnimalID = %1").arg(Sire));
        Exec(S("UPDATE SA_AllAnimals SET ElectronicID = '   ', Tattoo = 'T2' WHERE AnimalID = %1").arg(Dam));
        Exec(S("UPDATE SA_AllAnimals SET ElectronicID = 'E3', Tattoo = 'T3' WHERE AnimalID = %1").arg(Daughter));
        Exec(S("UPDATE SA_AllAnimals SET ElectronicID = NULL, Tattoo = NULL WHERE AnimalID = %1").arg(Neuter));
    }
    std::unique_ptr<TfmMissingTraitsSelect> Window()
    {
        auto f = TfmSARepSel::Create<TfmMissingTraitsSelect>();
        f->ShowAnimalsItem = f->ShowItem(AnimalRegister::stAssignedOrOffFarm);
        f->show();
        // An empty search: every animal.
        f->LoadAnimalList(f->ShowItem(AnimalRegister::stFilter), true, QString());
        return f;
    }
    static void Choose(QListWidget *List, const QStringList &Captions)
    {
        List->clearSelection();
        for (int row = 0; row < List->count(); ++row)
            List->item(row)->setSelected(Captions.contains(List->item(row)->text()));
    }
    static void ChooseAnimals(TfmMissingTraitsSelect &F, const QList<int> &IDs)
    {
        F.lbxAnimals->clearSelection();
        for (int row = 0; row < F.lbxAnimals->count(); ++row)
            F.lbxAnimals->item(row)->setSelected(IDs.contains(F.AnimalAt(row)->AnimalID));
    }
};

TEST_F(MissingInfoReports_, TheDetailListOffersTheShownColumnsButTheAges)
{
    auto f = Window();
    EXPECT_EQ(f->windowTitle(), S("Individual Animals with Missing Information"));
    EXPECT_EQ(f->btnGenerateReport->text(), S("&Generate List"));
    QStringList offered;
    for (int row = 0; row < f->lbxFixedInfo->count(); ++row)
        offered << f->lbxFixedInfo->item(row)->text();
    for (const char *caption : {"Visual ID", "Electronic ID", "Sex", "Tag Tattoo", "Sire Visual ID"})
        EXPECT_TRUE(offered.contains(S(caption))) << caption;
    for (const char *caption : {"Age", "Age Days", "Other ID", "OtherID", "NickName"})
        EXPECT_FALSE(offered.contains(S(caption))) << caption;
    EXPECT_TRUE(f->lbxFixedInfo->selectedItems().isEmpty());
    // The list's own selection buttons.
    f->btnFixedSelectAll->click();
    EXPECT_EQ(f->lbxFixedInfo->selectedItems().size(), f->lbxFixedInfo->count());
    f->btnFixedInvert->click();
    EXPECT_TRUE(f->lbxFixedInfo->selectedItems().isEmpty());
    EXPECT_TRUE(f->rbGroupByVisualID->isChecked());
    SaveShot(f.get(), S("missing-information.png"));
}

TEST_F(MissingInfoReports_, BothListingsShowWhatTheChosenAnimalsLack)
{
    auto f = Window();
    ASSERT_GT(f->lbxAnimals->count(), 0);
    ChooseAnimals(*f, {Sire, Dam, Daughter, Neuter});
    Choose(f->lbxFixedInfo, {S("Electronic ID"), S("Tag Tattoo")});
    const QString sire = VisualIDOf(Sire), dam = VisualIDOf(Dam), neuter = VisualIDOf(Neuter);

    // Per animal: the dam's blank electronic ID counts; the daughter lacks nothing.
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(S("missing.pdf"));
    f->btnGenerateReport->click();
    Recorder->PdfFile.clear();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(dir.filePath(S("missing.pdf")), 1, 60),
                                           S("traits-missing-by-animal.png"), 0.01));
    ASSERT_EQ(Recorder->Calls, 1) << Shell.TakeMessageTexts().join(u'|').toStdString();
    EXPECT_EQ(Recorder->Title, S("Individual Animal with Missing Information"));
    QStringList rows;
    for (const auto &r : Recorder->Rows)
        rows << r.value(S("txtVisualID")) + u'|' + r.value(S("memMissing"));
    EXPECT_EQ(rows, (QStringList{sire + S("|Tag Tattoo"), dam + S("|Electronic ID"), neuter + S("|Electronic ID\nTag Tattoo")}));

    // Per detail: the last chosen first, the blank electronic ID not missing.
    f->rbGroupByTraitName->setChecked(true);
    f->btnGenerateReport->click();
    ASSERT_EQ(Recorder->Calls, 2);
    const int tattoo = int(Recorder->Texts.indexOf(S("Tag Tattoo Missing")));
    const int eid = int(Recorder->Texts.indexOf(S("Electronic ID Missing")));
    ASSERT_GE(tattoo, 0);
    ASSERT_GT(eid, tattoo);
    QStringList underTattoo = Recorder->Texts.mid(tattoo + 1, eid - tattoo - 1).filter(S("AF0"));
    underTattoo.sort();
    EXPECT_EQ(underTattoo, (QStringList{sire, neuter}));
    EXPECT_EQ(Recorder->Texts.mid(eid + 1).filter(S("AF0")), QStringList{neuter});

    // A detail nobody lacks gets no header; none chosen prints no animal and no header.
    Choose(f->lbxFixedInfo, {S("Visual ID")});
    f->btnGenerateReport->click();
    ASSERT_EQ(Recorder->Calls, 3);
    EXPECT_TRUE(Recorder->Texts.filter(QRegularExpression(S(" Missing$"))).isEmpty());
    EXPECT_TRUE(Recorder->Texts.filter(S("AF0")).isEmpty());
    Choose(f->lbxFixedInfo, {});
    f->rbGroupByVisualID->setChecked(true);
    f->btnGenerateReport->click();
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'|').toStdString();
}

TEST_F(MissingInfoReports_, EveryListedAnimalWhenNoneIsChosenAndANoteWhenNoneIsListed)
{
    auto f = Window();
    Choose(f->lbxFixedInfo, {S("Electronic ID")});
    f->btnGenerateReport->click();
    ASSERT_EQ(Recorder->Calls, 1);
    // Every listed animal but the sire and the daughter lacks its electronic ID (the dam's is blank).
    const int listed = f->lbxAnimals->count();
    EXPECT_EQ(int(Recorder->Rows.size()), listed - 2);

    f->LoadAnimalList(f->ShowItem(AnimalRegister::stUnassigned), true, S("(1 = 0)"));
    ASSERT_EQ(f->lbxAnimals->count(), 0);
    f->btnGenerateReport->click();
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("Please select at least one Animal before proceeding.")});
}

TEST_F(MissingInfoReports_, TheRegistersReportsMenuOpensTheWindowOnItsAnimals)
{
    QStringList opened;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *s = dynamic_cast<TfmMissingTraitsSelect *>(D);
        if (!s)
            return int(QDialog::Rejected);
        D->show();
        opened << D->objectName() + S(":") + QString::number(s->lbxAnimals->count());
        Choose(s->lbxFixedInfo, {S("Electronic ID")});
        s->btnGenerateReport->click();
        return int(QDialog::Rejected);
    });
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(S("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    w->ShowItem(AnimalRegister::stFemales)->trigger();
    w->pmReports->aboutToShow();
    QAction *item = w->pmReports->findChild<QAction *>(S("miMissingInformation"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(opened, QStringList{S("fmMissingTraitsSelect:%1").arg(w->GetShownAnimalCount())});
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'|').toStdString();
}

} // namespace
