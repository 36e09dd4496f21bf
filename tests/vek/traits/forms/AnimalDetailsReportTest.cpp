// The animal details report on its prepared pages, from the register's three Reports entries: the page's own
// section, every section, the ticked sections (kept; a cancel prints nothing); the status date captions, values
// by trait type with their units, accuracies, progeny birth weights, matings layouts by sex, movement kinds and
// only the current business unit's records.

#include "tests/vek/traits/forms/RecordedReportFixture.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/DetailsReportItems.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/PickListForm.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/traits/forms/AnimalDetailsReport.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

class AnimalDetailsReport_ : public TRecordedReportFixture {
protected:
    QStringList Print(int AnimalID, const TSARepPara &Options)
    {
        Recorder->Calls = 0;
        AnimalDetailsReport::ShowAnimalDetailsReport(AnimalID, Options);
        EXPECT_EQ(Recorder->Calls, 1);
        return Recorder->Texts;
    }
};

TEST_F(AnimalDetailsReport_, CaptionsAndKindsByCode)
{
    const char *captions[] = {"", "Agisted on", "Transfered on", "Died on", "Rationed on", "Lost on", "Sold on", "Sold on", ""};
    for (int status = 0; status <= 8; ++status)
        EXPECT_EQ(AnimalDetailsReport::StatusDateCaption(status), QLatin1String(captions[status])) << status;
    const struct {
        int Operation;
        const char *Comment, *Expected;
    } kinds[] = {{1154, "0", "Add (Alter Mob Number)"}, {1154, "6", "Lost (Alter Mob Number)"},
                 {1154, "7", "Found (Alter Mob Number)"}, {1154, "3", ""}, {1160, "", "Sold"}, {1161, "", "Purchased"},
                 {1162, "", "Birth"}, {1165, "", "Transfered In"}, {1166, "", "Transfered Out"},
                 {1172, "", "Agisted Away"}, {1173, "", "Agisted Return"}, {1176, "", "Split/Join to Stock Class"},
                 {1180, "", ""}};
    for (const auto &k : kinds)
        EXPECT_EQ(AnimalDetailsReport::MovementComment(k.Operation, QLatin1String(k.Comment)), QLatin1String(k.Expected))
            << k.Operation << k.Comment;
}

TEST_F(AnimalDetailsReport_, TheSectionsAskedForAndTheirValues)
{
    // Only the weights: the animal and that section.
    TSARepPara weights;
    weights.ShowWeights = true;
    QStringList texts = Print(Daughter, weights);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Individual Animal Report"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Weights")));
    EXPECT_TRUE(texts.contains(QStringLiteral("41.5")));
    EXPECT_TRUE(texts.contains(VisualIDOf(Daughter)));
    for (const char *other : {"Traits (Single)", "Parent Details", "Breeding Values", "Progeny"})
        EXPECT_FALSE(texts.contains(QLatin1String(other))) << other;

    // A numeric trait with its unit, breeding value accuracies blank below 0 and rounded, a died status.
    Exec(QStringLiteral("UPDATE SA_TraitList SET Unit = 'kg' WHERE TraitID = 2001"));
    Exec(QStringLiteral("UPDATE SA_TraitRecs SET Rate = 12.5 WHERE TraitID = 2001"));
    Exec(QStringLiteral("UPDATE SA_BreedValues SET DecimalPlaces = 2"));
    Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate, Accuracy) VALUES "
                        "(1, %1, 45100, 2003, 2.5, -1)")
             .arg(Daughter));
    Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate, Accuracy) VALUES "
                        "(1, %1, 45200, 2003, 3, 72.6)")
             .arg(Daughter));
    // Another business unit's weighing is not printed.
    Exec(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, Weight) VALUES (2, %1, 45000, 99.5)").arg(Daughter));
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET Status = 3, StatusDate = 45300 WHERE AnimalID = %1").arg(Daughter));
    // With VEK_SHOT_DIR set the pages go to a PDF there, to be looked at.
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
        Recorder->PdfFile = dir + QStringLiteral("/animal-details-report.pdf");
    texts = Print(Daughter, DetailsReportItems::OptionsFor(QList<bool>(12, true)));
    Recorder->PdfFile.clear();
    for (const QString &section : DetailsReportItems::SectionCaptions()) {
        if (section != QLatin1String("Parent Details") && section != QLatin1String("Matings")) {
            EXPECT_TRUE(texts.contains(section)) << section.toStdString();
        }
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Parent Details")));
    EXPECT_TRUE(texts.contains(QStringLiteral("12.5kg")));
    EXPECT_FALSE(texts.contains(QStringLiteral("99.5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("73")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3.00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Died on")));
    EXPECT_TRUE(texts.contains(SysUtils::DateToStr(45300)));
    EXPECT_TRUE(texts.contains(VisualIDOf(Sire))); // the sire on the parents' line
    // The female layout of the matings only.
    EXPECT_TRUE(texts.contains(QStringLiteral("Sire Visual ID")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Dam Visual ID")));

    // Matings by sex: the male layout for a male, none for an unknown sex.
    TSARepPara matings;
    matings.ShowMatings = true;
    texts = Print(Sire, matings);
    EXPECT_TRUE(texts.contains(QStringLiteral("Dam Visual ID")));
    texts = Print(Unknown, matings);
    EXPECT_FALSE(texts.contains(QStringLiteral("Matings")));

    // Progeny without a birth weight or a weighing of the birth weight type: 0.0.
    TSARepPara progeny;
    progeny.ShowProgeny = true;
    texts = Print(Dam, progeny);
    EXPECT_TRUE(texts.contains(VisualIDOf(Daughter)));
    EXPECT_TRUE(texts.contains(QStringLiteral("0.0")));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(AnimalDetailsReport_, TheRegistersThreeEntries)
{
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    w->ShowItem(AnimalRegister::stFemales)->trigger();
    ASSERT_TRUE(w->Query()->Locate(QStringLiteral("AnimalID"), Daughter));
    const auto item = [&](const char *Name) { return w->pmReports->findChild<QAction *>(QLatin1String(Name)); };
    for (const char *name : {"miDetailsReport", "miAllInformation", "miSelectInformation"})
        ASSERT_NE(item(name), nullptr) << name;

    // The page shown: Other Details, so the parents.
    Recorder->Calls = 0;
    item("miDetailsReport")->trigger();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Parent Details")));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Weights")));
    item("miAllInformation")->trigger();
    EXPECT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Breeding Indexes")));

    // The check list: cancelled prints nothing and keeps the ticks; confirmed stores and prints the ticked ones.
    ConfigFiler::SetConfigBoolean(1, QStringLiteral("SA_PrnWeightRep"), true);
    QStringList ticked;
    int answer = 2;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *list = D->findChild<QListWidget *>(QStringLiteral("clbItems"));
        EXPECT_NE(list, nullptr);
        if (!list)
            return 2;
        ticked.clear();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ticked << list->item(i)->text();
        list->item(0)->setCheckState(Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Unchecked);
        list->item(10)->setCheckState(Qt::Checked); // Breeding Indexes
        return answer;
    });
    item("miSelectInformation")->trigger();
    EXPECT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(ticked, QStringList{"Weights"});
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_PrnWeightRep"), false));
    answer = 1;
    item("miSelectInformation")->trigger();
    ASSERT_EQ(Recorder->Calls, 3);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Breeding Indexes")));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Weights")));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_PrnWeightRep"), false));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(1, QStringLiteral("SA_PrnBreedIndexRep"), false));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
