// The single-animal data module: made and freed through its start-up entry, its datasets' new rows, calculated,
// lookup and master-detail fields and the rules applied before a row is posted.

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/sa_DataMod.h"
#include "vek/base/DataModules.h"
#include "vek/db/Context.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Makes the single-animal data module anew for each test through its registered start-up entry and
// frees it again, with the tests reaching its datasets through the global dm. The fixture database
// must be there before the module is made and must outlast it, so SetUp and TearDown run in
// mirrored order. The tests open datasets of the module, append or walk rows, and compare fields
// or the stored tables with expected texts.
class AnimalDataModule : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        sa_DataMod::Register();
        // Finds the entry by its stage name and keeps a copy, which TearDown uses to free the
        // module. If no stage matches, Module stays as it was made and the check on Make below
        // ends the set-up before anything is called.
        for (const DataModules::TDataModule &m : DataModules::Modules())
            if (m.Stage == QLatin1String("SingleAnimals"))
                Module = m;
        ASSERT_TRUE(Module.Make);
        // A module left alive by an earlier test would make the later check of dm pass without
        // Make having done anything.
        ASSERT_FALSE(Module.Exists());
        Module.Make(nullptr);
        ASSERT_NE(dm, nullptr);
    }
    void TearDown() override
    {
        // The module goes first, while the database its datasets were opened on is still there.
        // Free must also set dm back to null, or the next test would begin with a pointer to a
        // freed module.
        Module.Free();
        EXPECT_EQ(dm, nullptr);
        TVekDataFixture::TearDown();
    }
    DataModules::TDataModule Module;
};

} // namespace

TEST_F(AnimalDataModule, NewRowsOfEveryDatasetTakeTheCurrentClient)
{
    // Client 3 instead of the usual 1, so that the value found in a new row must come from the
    // context and cannot be a fixed default.
    AppContext::CurrentClientID = 3;
    const auto restore = qScopeGuard([] { AppContext::CurrentClientID = 1; });
    const std::vector<TDataSet *> all = dm->DataSets();
    // A dataset added to or taken from the module has to change this number, which keeps the loop
    // below from passing over a shorter list unnoticed.
    ASSERT_EQ(all.size(), 14U);
    QStringList readOnly;
    for (TDataSet *d : all) {
        d->Open();
        // Append is not possible on such a dataset, so its name is collected and compared at the
        // end. One that becomes read-only by mistake then fails the test instead of being skipped
        // silently.
        if (!d->CanModify()) {
            readOnly << d->Name();
            d->Close();
            continue;
        }
        // The client is already in the row after Append, before any post. Cancel then drops the
        // row, so the required fields of the different tables need not be filled.
        d->Append();
        EXPECT_EQ(d->FieldByName(QStringLiteral("ClientID"))->AsInteger(), 3) << d->Name().toStdString();
        d->Cancel();
        d->Close();
    }
    // The system flags list joins the business units: it is read, never written.
    EXPECT_EQ(readOnly, QStringList{"qrSystemFlags"});
}

TEST_F(AnimalDataModule, RowsArePostedWithExpandedYearsAndAStatus)
{
    dm->tblVIDList->Open();
    for (const auto &[tag, year] : std::vector<std::pair<const char *, int>>{{"T7", 7}, {"T95", 95}, {"T2015", 2015}}) {
        dm->tblVIDList->Append();
        dm->tblVIDList->FieldByName(QStringLiteral("VisualID"))->SetAsString(QLatin1String(tag));
        dm->tblVIDList->FieldByName(QStringLiteral("VIDYear"))->SetAsInteger(year);
        dm->tblVIDList->Post();
    }
    // 7 becomes 2007, 95 becomes 1995 and 2015 stays. The order is by the stored year, which is
    // why T95 comes first although it was posted second.
    EXPECT_EQ(QueryRows("SELECT VisualID, VIDYear, ClientID FROM SA_VIDList ORDER BY VIDYear"),
              (QStringList{"T95|1995|1", "T7|2007|1", "T2015|2015|1"}));
    // Only AnimalID is given; status 0 and client 1 must be filled in by the time the row is
    // stored.
    dm->tblAllAnimals->Open();
    dm->tblAllAnimals->Append();
    dm->tblAllAnimals->FieldByName(QStringLiteral("AnimalID"))->SetAsInteger(9);
    dm->tblAllAnimals->Post();
    EXPECT_EQ(QueryRows("SELECT AnimalID, Status, ClientID FROM SA_AllAnimals"), QStringList{"9|0|1"});
}

TEST_F(AnimalDataModule, CalculatedLookupAndDetailFields)
{
    for (const char *row : {"(1, 3, 'Fleece', 'N', 'S')", "(1, 4, 'Score', 'L', 's')", "(1, 5, 'Odd', 'n', 'M')"})
        Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType) "
                            "VALUES ") +
             QLatin1String(row));
    // Trait 5 is left out, so qryTraitIsCurrent below has one row fewer than tblTraitList.
    Exec("UPDATE SA_TraitList SET IsCurrent = True WHERE TraitID <> 5");
    for (const char *row : {"(1, 6, 'Birth', True)", "(1, 7, 'Weaning', False)"})
        Exec(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, AllowMultiple) VALUES ") +
             QLatin1String(row));
    for (const char *row : {"(1, 20, 'Shearing')", "(1, 21, 'Weaning')"})
        Exec(QStringLiteral("INSERT INTO SA_TaskList (ClientID, TaskID, TaskName) VALUES ") + QLatin1String(row));
    // Task 20 has two trait rows. Task 21 has one of type W whose number 6 is a weight's and
    // matches no trait, so its looked-up texts must come out empty.
    for (const char *row : {"(1, 20, 3, 'T', 1)", "(1, 20, 4, 'T', 2)", "(1, 21, 6, 'W', 1)"})
        Exec(QStringLiteral("INSERT INTO SA_TaskRecs (ClientID, TaskID, TraitID, TraitType, [Order]) VALUES ") +
             QLatin1String(row));

    // Walks the dataset from its first row and gives one text per row, the named fields joined by
    // "|". It leaves the dataset at its end, so it is not used on tblTaskList, whose current row
    // decides what tblTaskRecs shows.
    const auto rows = [](TDataSet *d, const QStringList &Fields) {
        QStringList out;
        for (d->First(); !d->Eof(); d->Next()) {
            QStringList row;
            for (const QString &f : Fields)
                row << d->FieldByName(f)->AsString();
            out << row.join(u'|');
        }
        return out;
    };
    // The calculated texts go by capitals alone: "s" of trait 4 reads Multiple and the type "n" of
    // trait 5 reads as nothing.
    dm->tblTraitList->Open();
    EXPECT_EQ(rows(dm->tblTraitList, {"TraitID", "TraitTypeLong", "CreateTypeLong"}),
              (QStringList{"3|Numeric|Single", "4|List|Multiple", "5||Multiple"}));
    EXPECT_TRUE(TraitObjects::TraitIsSingle(4)); // while the module's word for "s" is Multiple
    dm->qryTraitIsCurrent->Open();
    EXPECT_EQ(rows(dm->qryTraitIsCurrent, {"TraitLongName", "TraitTypeLong"}),
              (QStringList{"Fleece|Numeric", "Score|List"}));
    dm->tblWeightList->Open();
    EXPECT_EQ(rows(dm->tblWeightList, {"WeightID", "CreateTypeLong"}), (QStringList{"6|Multiple", "7|Single"}));

    // The trait names of the task rows are expected below although tblTraitList has been closed
    // here, so they must not depend on a caller having opened it.
    dm->tblTraitList->Close();
    dm->tblTaskList->Open();
    dm->tblTaskRecs->Open();
    EXPECT_EQ(rows(dm->tblTaskRecs, {"TaskID", "TraitID", "TraitLongName", "TraitTypeLong"}),
              (QStringList{"20|3|Fleece|Numeric", "20|4|Score|List"}));
    // Moving the master from task 20 to 21 is enough: the detail rows follow without tblTaskRecs
    // being opened again.
    dm->tblTaskList->Next();
    EXPECT_EQ(rows(dm->tblTaskRecs, {"TaskID", "TraitID", "TraitLongName", "TraitTypeLong"}), (QStringList{"21|6||"}));
}
