// An animal import through the program's wiring: the engine's entry, called with records as the animal file import
// screen prepares them, shows the matching screen; an incoming ID dragged onto its animal and Import write the
// animals, and the register's "Just Imported" list shows them.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/program/WiredFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/VisualIDParts.h"
#include "vek/animalio/forms/ImportMatchForm.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/ImportListMatch.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSequencedTables.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <deque>

namespace {

// Resets the livestock wizard data, the sequenced tables and the configuration around each test,
// because these are reached through static calls and would otherwise carry over from one test to
// the next.
class AnimalImportWired : public TWiredFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first here and the base tear-down runs last below, so the steps in
        // between work within the base fixture's lifetime.
        TWiredFixture::SetUp();
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        AnimalFixture::Build(0);
        AppContext::Current.Session.Paths.TempPath = Dir() + u'/';
    }
    void TearDown() override
    {
        // The runner a test installs captures that test's locals by reference, so it must be gone
        // before anything later can open a dialog.
        KeyForms::SetModalRunner(nullptr);
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        ConfigFiler::FinaliseConfigFiler();
        TWiredFixture::TearDown();
    }
};

} // namespace

TEST_F(AnimalImportWired, TheEngineShowsTheMatchingScreenAndImportWritesTheAnimalsTheRegisterLists)
{
    using namespace ImportMatching;
    TColumnList columns{{QStringLiteral("VisualID"), TCSVObj(QStringLiteral("Animal"), 1, QStringLiteral("VisualID"))},
                        {QStringLiteral("NickName"), TCSVObj(QStringLiteral("Animal"), 2, QStringLiteral("NickName"))}};
    // The three records cover the three outcomes: a known animal, a known animal under a new tag,
    // and an animal to be added.
    std::deque<TCSVRecord> storage{{{QStringLiteral("AF00001"), QStringLiteral("Boss")}},
                                   {{QStringLiteral("RETAG-4"), QStringLiteral("Patch")}},
                                   {{QStringLiteral("CALF-1"), QStringLiteral("Newbie")}}};
    // Each entry holds a pointer into storage, which must therefore outlive both import calls and
    // keep its elements in place.
    TIncomingList records;
    for (TCSVRecord &r : storage)
        records.push_back({r.Values[0], &r});
    const TCSVVIDObj tag(TCSVVIDObj::vpTag), year(TCSVVIDObj::vpYear), number(TCSVVIDObj::vpNumber);
    QStringList seen;
    // Runs in place of the modal loop, while the import call below is still in progress. An
    // unexpected dialog is accepted and noted by object name, so it fails the comparison of seen
    // instead of blocking the test.
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *f = qobject_cast<TfmImportBreedPlanMatch *>(d);
        if (!f) {
            seen << d->objectName();
            return int(QDialog::Accepted);
        }
        seen << f->windowTitle();
        // RETAG-4 is the animal AF00004's new tag: dragged onto it from the list.
        const QList<QListWidgetItem *> items = f->lb->findItems(QStringLiteral("RETAG-4"), Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        // A failed EXPECT does not stop the lambda, so value(0) is used: it gives null on an empty
        // list, where indexing would be out of range.
        f->lb->setCurrentItem(items.value(0));
        f->lbMouseDown();
        f->grdDragDrop(f->lb, 1, 4);
        EXPECT_EQ(f->grd->Cells(1, 4), QStringLiteral("RETAG-4"));
        EXPECT_TRUE(f->chkUpdateVIDs->isChecked());
        f->chkViewLog->setChecked(false);
        // The answer must be queued before the click, because the click is handled synchronously
        // and the question comes up inside it.
        Shell.MessageAnswers = {VekMessage::mrYes};
        QTest::mouseClick(f->btnImport, Qt::LeftButton);
        return f->result();
    });
    EXPECT_TRUE(ImportCSVAnimalData(records, QStringLiteral("herd.csv"), QStringLiteral("Animal File"), {-1, 0, -1, -1},
                                    SysUtils::EncodeDate(2024, 7, 1), columns, {&tag, &year, &number}, 1, false));
    EXPECT_EQ(seen, QStringList{"Import Data to Master List Data"});
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Import Complete"));
    // Animals 1 and 4 keep their AnimalID, so Patch landing on 4 shows that the drag decided the
    // match. CALF-1 gets its number during the import, so the expected row looks it up.
    EXPECT_EQ(QueryRows("SELECT AnimalID, VisualID, NickName, ClientID FROM SA_AllAnimals WHERE JustImported ORDER BY "
                        "VisualID"),
              (QStringList{"1|AF00001|Boss|1", QStringLiteral("%1|CALF-1|Newbie|1")
                                                   .arg(Scalar("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = 'CALF-1'")),
                           "4|RETAG-4|Patch|1"}));
    // The mapping is not kept: the VIDs were updated.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ImportInfo"), QStringLiteral("0"));
    AnimalRegister::TShowFilter filter;
    // ASSERT stops here on failure, since the work table would otherwise be built from an unfilled
    // filter.
    ASSERT_TRUE(AnimalRegister::ShowItemFilter(AnimalRegister::stJustImported, filter));
    AnimalRegister::BuildWorkTable(filter.Condition, filter.Join);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID FROM %1 ORDER BY VisualID").arg(AnimalRegister::IARMainTableName())),
              (QStringList{"AF00001", "CALF-1", "RETAG-4"}));
    // A file import type without a kind shows nothing.
    seen.clear();
    // The runner is still installed, so a dialog opened by this call would add an entry to the
    // emptied list.
    EXPECT_FALSE(ImportCSVAnimalData(records, QString(), QString(), {-1, 0, -1, -1}, 0, columns, {&tag, &year, &number}, 2,
                                     false));
    EXPECT_EQ(seen, QStringList{});
}
