// The animal import's two breed composition choices through the program's wiring: on the matching screen
// "Calculated (from Parents)" gives a calf the average of its parents' compositions, and "Manual (User Configured)"
// asks "Manual Breed Composition" once, its "Apply To All" answer then given to every further animal.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/program/WiredFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/VisualIDParts.h"
#include "vek/animalio/forms/ImportMatchForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/traits/forms/ManualBreedForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <deque>

namespace {

using namespace ImportMatching;

// Runs the CSV animal import with its windows answered in code: Import stands in for the user on
// the matching screen, and Compositions reads back the rows written for the calves.
class BreedImportWired : public TWiredFixture {
protected:
    void SetUp() override
    {
        TWiredFixture::SetUp();
        // The wizard data, the sequenced tables and the configuration filer are reached through
        // static calls, so they outlive a test; they are reset here and again in TearDown.
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        AnimalFixture::Build(0);
        AppContext::Current.Session.Paths.TempPath = Dir() + u'/';
        // Breeds 70 and 71 become the only ones and no animal keeps a composition, so the parents
        // hold just what a test inserts.
        Exec(QStringLiteral("DELETE FROM QV_Breeds"));
        Exec(QStringLiteral("DELETE FROM SA_BreedInfo"));
        // Breed 70 gets the first name and 71 the second. The names are bound, not spliced into
        // the SQL, so quotes in them cannot break the statement.
        for (int i = 0; i < 2; ++i)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (:I, 1, :N)"),
                                 {{QStringLiteral("I"), 70 + i}, {QStringLiteral("N"), TestSupport::HostileNames().value(i)}});
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        ConfigFiler::FinaliseConfigFiler();
        TWiredFixture::TearDown();
    }
    // Imports the records (visual ID, sire's, dam's) choosing the breed option on the matching screen; every other
    // window goes to Other.
    void Import(const std::vector<QStringList> &Rows, QRadioButton *TfmImportBreedPlanMatch::*Option,
                std::function<int(QDialog *)> Other)
    {
        // The numbers 1 to 3 follow the order of the texts in each row: animal, sire, dam.
        TColumnList columns{{QStringLiteral("VisualID"), TCSVObj(QStringLiteral("Animal"), 1, QStringLiteral("VisualID"))},
                            {QStringLiteral("SireVID"), TCSVObj(QStringLiteral("Animal"), 2, QStringLiteral("SireVID"))},
                            {QStringLiteral("DamVID"), TCSVObj(QStringLiteral("Animal"), 3, QStringLiteral("DamVID"))}};
        // Each record keeps a pointer into this storage. A deque leaves its elements in place when
        // it grows at the end; a vector could move them and leave the earlier pointers dangling.
        std::deque<TCSVRecord> storage;
        TIncomingList records;
        for (const QStringList &r : Rows) {
            storage.push_back({r});
            records.push_back({r.value(0), &storage.back()});
        }
        const TCSVVIDObj tag(TCSVVIDObj::vpTag), year(TCSVVIDObj::vpYear), number(TCSVVIDObj::vpNumber);
        // The runner takes the place of showing a dialog modally, and its return value is the
        // dialog's result. It captures locals by reference, so it is removed before Import
        // returns.
        KeyForms::SetModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<TfmImportBreedPlanMatch *>(d);
            if (!f)
                return Other(d);
            // isVisibleTo asks whether the button would show if the form did, which holds even
            // while the form itself is not on screen.
            EXPECT_TRUE((f->*Option)->isVisibleTo(f));
            EXPECT_TRUE((f->*Option)->isEnabled());
            (f->*Option)->setChecked(true);
            f->chkViewLog->setChecked(false);
            // The answer has to be in place before the click, because the click's handler runs to
            // its end before mouseClick returns.
            Shell.MessageAnswers = {VekMessage::mrYes};
            QTest::mouseClick(f->btnImport, Qt::LeftButton);
            return f->result();
        });
        EXPECT_TRUE(ImportCSVAnimalData(records, QStringLiteral("herd.csv"), QStringLiteral("Animal File"), {-1, 0, -1, -1},
                                        SysUtils::EncodeDate(2024, 7, 1), columns, {&tag, &year, &number}, 1, false));
        KeyForms::SetModalRunner(nullptr);
    }
    // Gives "VisualID|BreedID|Percentage|ClientID" per row. The inner join drops a calf without
    // any composition, and the LIKE keeps the parents' own rows out.
    static QStringList Compositions()
    {
        return QueryRows("SELECT a.VisualID, b.BreedID, b.Percentage, b.ClientID FROM SA_BreedInfo b INNER JOIN "
                         "SA_AllAnimals a ON a.AnimalID = b.AnimalID WHERE a.VisualID LIKE 'CALF%' ORDER BY a.VisualID, "
                         "b.BreedID");
    }
};

} // namespace

TEST_F(BreedImportWired, CalculatedFromParentsAndManualForAllAreWrittenForTheImportedAnimals)
{
    using namespace AnimalFixture;
    // The sire is all breed 70, the dam half 70 and half 71. The calf's average is (100 + 50) / 2
    // = 75 of breed 70 and (0 + 50) / 2 = 25 of breed 71, a breed missing from one parent counting
    // as zero.
    Exec(QStringLiteral("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 70, 100)").arg(Sire));
    Exec(QStringLiteral("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 70, 50)").arg(Dam));
    Exec(QStringLiteral("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 71, 50)").arg(Dam));
    const QString sire = Scalar(QStringLiteral("SELECT VisualID FROM SA_AllAnimals WHERE AnimalID = %1").arg(Sire));
    const QString dam = Scalar(QStringLiteral("SELECT VisualID FROM SA_AllAnimals WHERE AnimalID = %1").arg(Dam));
    QStringList others;
    // Any window besides the matching screen is noted by name and accepted, so the empty list
    // below also proves that the manual form stayed closed.
    Import({{"CALF-1", sire, dam}, {"CALF-2", "", ""}}, &TfmImportBreedPlanMatch::rbCalcBreedPercentages, [&](QDialog *d) {
        others << d->objectName();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(others, QStringList{});
    // The calf without parents gets none.
    EXPECT_EQ(Compositions(), (QStringList{"CALF-1|70|75|1", "CALF-1|71|25|1"}));

    QStringList asked;
    Import({{"CALF-3", "", ""}, {"CALF-4", "", ""}}, &TfmImportBreedPlanMatch::rbUserConfiguredBP, [&](QDialog *d) {
        auto *f = dynamic_cast<TfmManualBreedComposition *>(d);
        if (!f) {
            others << d->objectName();
            return int(QDialog::Accepted);
        }
        // One title is noted per opening of the form, so a single entry at the end means CALF-4
        // was not asked about.
        asked << f->pnlTitle->text();
        // The breeds are entered in reverse: 71 at 60, then 70 at 40, together 100. The rows read
        // back in BreedID order, hence 70|40 before 71|60.
        f->SetBreed(0, TestSupport::HostileNames().value(1));
        f->SetPercentage(0, QStringLiteral("60"));
        f->grdBreeds->setCurrentCell(0, 1);
        f->MoveOn();
        f->SetBreed(1, TestSupport::HostileNames().value(0));
        f->SetPercentage(1, QStringLiteral("40"));
        Shell.MessageAnswers = {VekMessage::mrYes};
        // The box must be ticked before OK is clicked, since the click takes the form's answer.
        f->chkApplyToAll->setChecked(true);
        f->btnOK->click();
        return f->result();
    });
    EXPECT_EQ(others, QStringList{});
    EXPECT_EQ(asked, QStringList{"VID: CALF-3"});
    // The first import's rows for CALF-1 are still there unchanged, and CALF-4 carries the same
    // split as CALF-3.
    EXPECT_EQ(Compositions(), (QStringList{"CALF-1|70|75|1", "CALF-1|71|25|1", "CALF-3|70|40|1", "CALF-3|71|60|1",
                                           "CALF-4|70|40|1", "CALF-4|71|60|1"}));
}
