/*
 * Gives each test a small database with known contents and short helpers for feeding an import. A
 * test lays out its columns, adds records, and passes the prepared inputs to the matching model.
 * The inputs hold pointers to the fixture's lists, so the fixture must outlive the model, and a
 * run can change those lists. Setup also resets state shared by the whole process, such as the
 * clock, the known answers and the configuration, and teardown clears most of it before the base
 * class takes its turn.
 */
#pragma once
// The animal register of AnimalFixture with what the animal imports meet besides: electronic IDs, a replaced tag,
// traits of every type, a weight type, a breed value and breeds; and incoming records built as the import screen
// hands them to the matching engine.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/UseCountry.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/ImportPrompts.h"
#include "vek/base/Registry.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSequencedTables.h"

#include <deque>
#include <memory>

// Derived fixtures call this SetUp first and then add their own rows or prompts.
class TAnimalIOFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // Dir() and Exec() are used from here on, so the base has to be set up before anything
        // else.
        TVekDataFixture::SetUp();
        // Starts at noon on 1 August 2024 and moves on by 1e-8 of a day, about 0.86 milliseconds,
        // at each reading. No two readings are equal, and the results do not depend on the real
        // time.
        Registry::Entry<dbUtil::TClock>() = [tick = 0]() mutable {
            return SysUtils::EncodeDate(2024, 8, 1) + 0.5 + 1e-8 * ++tick;
        };
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        ImportPrompts::TKnownAnswersObj::Reset();
        AppContext::Current.Session.Paths.TempPath = Dir() + u'/'; // the import logs' folder
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), true);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        // The register must exist before the statements below, which change its animals 1 to 3.
        AnimalFixture::Build(0);
        // The name of client 1 lives in another database, hence the second argument.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Home Farm')"), QStringLiteral("VEKCBLocal"));
        // Tests count on these values: Score is valid from 1 to 5 and EMA from -5 to 5, while the
        // other traits are not validated. The trait IDs from 3001 up let queries leave out
        // lower-numbered ones.
        for (const char *sql : {
                 "UPDATE SA_AllAnimals SET ElectronicID = '982000001' WHERE AnimalID = 1",
                 "UPDATE SA_AllAnimals SET ElectronicID = '982000002' WHERE AnimalID = 2",
                 "UPDATE SA_AllAnimals SET ElectronicID = '982000003' WHERE AnimalID = 3",
                 "INSERT INTO SA_VID_Transfer (ClientID, AnimalID, TransferDate, OriginalVisualID) VALUES (1, 3, 45000, 'OLDTAG3')",
                 "INSERT INTO SA_VID_Transfer (ClientID, AnimalID, TransferDate, OriginalVisualID) VALUES (1, 1, 45000, 'OLDTAG1')",
                 "INSERT INTO SA_VID_Transfer (ClientID, AnimalID, TransferDate, OriginalVisualID) VALUES (1, 999, 45000, 'OLDGONE')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, ValidateOnImport, RangeFrom, RangeTo) VALUES (1, 3001, 'Score', 'N', 'M', True, True, 1, 5)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, ValidateOnImport, RangeFrom, RangeTo) VALUES (1, 3002, 'Colour', 'T', 'S', True, False, 0, 0)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, ValidateOnImport, RangeFrom, RangeTo) VALUES (1, 3003, 'Horned', 'B', 'S', True, False, 0, 0)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, ValidateOnImport, RangeFrom, RangeTo) VALUES (1, 3004, 'Scanned', 'D', 'S', True, False, 0, 0)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, ValidateOnImport, RangeFrom, RangeTo) VALUES (1, 3005, 'Grade', 'L', 'M', True, False, 0, 0)",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, ValidateOnImport, RangeFrom, RangeTo) VALUES (1, 3010, 'EMA', True, -5, 5)",
                 "INSERT INTO QV_Breeds (BreedID, Breed) VALUES (41, 'Angus')",
                 "INSERT INTO QV_Breeds (BreedID, Breed) VALUES (42, 'Hereford')",
             })
            Exec(QString::fromLatin1(sql));
    }
    // The derived state goes first and the base last, the reverse of the order in SetUp.
    void TearDown() override
    {
        ImportPrompts::TKnownAnswersObj::Reset();
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        ConfigFiler::FinaliseConfigFiler();
        Country::FreeCountryObject();
        TVekDataFixture::TearDown();
    }

    // Columns as (field name, column type); positions follow.
    void SetColumns(const QList<std::pair<QString, QString>> &Columns)
    {
        ColumnList.clear();
        // The position is worked out before the column is added, so the first one gets 0 + 1 = 1.
        // The key columns in Inputs() count from 0 instead.
        for (const auto &[field, type] : Columns)
            ColumnList.push_back({field, TCSVObj(type, int(ColumnList.size()) + 1, field)});
    }
    // A record with its incoming ID (empty: its first value).
    void AddRecord(const QStringList &Values, const QString &ID = QString())
    {
        // The record is allocated on its own, so the pointer kept in Records stays good while
        // Storage grows.
        Storage.push_back(std::make_unique<TCSVRecord>(TCSVRecord{Values}));
        // value(0) gives an empty ID for a record without values, where an index would fail.
        Records.push_back({ID.isEmpty() ? Values.value(0) : ID, Storage.back().get()});
    }
    // By default the visual ID is in the first column; -1 means that the file has no such column.
    ImportMatching::TImportInputs Inputs(int Kind = ImportMatching::ikCSVAnimals, int VIDColumn = 0, int EIDColumn = -1,
                                         int CIDColumn = -1)
    {
        ImportMatching::TImportInputs in;
        in.Kind = Kind;
        in.FileName = QStringLiteral("animals.csv");
        in.Caption = QStringLiteral("Animals");
        in.KeyColumns = {-1, VIDColumn, EIDColumn, CIDColumn};
        // Tests compare against this date wherever a record has none of its own.
        in.ImportDate = SysUtils::EncodeDate(2024, 7, 1);
        in.Records = &Records;
        in.Columns = &ColumnList;
        return in;
    }
    // Lists matched rows as "existing=incoming" and leaves out the unmatched ones.
    static QStringList RowTexts(const ImportMatching::TImportMatchModel &Model)
    {
        QStringList rows;
        for (const auto &r : Model.Rows())
            if (!r.MatchedTo.isEmpty())
                rows << r.Existing + u'=' + r.MatchedTo;
        return rows;
    }
    static QStringList ListTexts(const std::vector<ImportMatching::TListItem> &List)
    {
        QStringList texts;
        for (const auto &i : List)
            texts << i.Text;
        return texts;
    }

    // Owns the records that Records points to, so it must not be cleared while that list is still
    // in use.
    std::deque<std::unique_ptr<TCSVRecord>> Storage;
    TIncomingList Records;
    TColumnList ColumnList;
};
