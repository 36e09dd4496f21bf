// The animal register's tables as a client database made from schema/ holds them: every column with its type and
// width, the generic delete reaching every table that holds an animal, and an older tag list keeping its rows.

#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SchemaUpgrade.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/BulkTables.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

// Columns as "Name:Kind[Width]": I integer, N small integer, F float, D date, B Yes/No, M memo (text of no known
// width), S text of that many characters. Counters are left out.
const std::vector<std::pair<const char *, const char *>> kTables = {
    {"SA_AllAnimals", "ClientID:I AnimalID:I MobID:I PdkID:I ElectronicID:S50 Status:I SET:I URI:S32 FateID:I "
                      "FateDate:D StatusDate:D OffFarm:B Sex:S1 VisualID:S20 NLISID:S20 OtherID:S20 "
                      "OtherUniqueID:S20 NickName:S66 Tattoo:S20 BirthDate:D YearOfBirth:I MonthOfBirth:I "
                      "BirthWeight:F SireAID:I DamAID:I RecipientDamAID:I BullAID:I RecalcWhereabouts:B "
                      "JustImported:B MissingImportData:B Flagged:B FlaggedComment:M Comments:M "
                      "ShortComment:S20 HerdCode:S20 BreederCode:S7 BredBy:S7 FlockCode:S10 BreedID:I "
                      "BreedCode:S8 RegistrationStatus:S1 SocietyName:S20 BreedSocietyID:S21 "
                      "IntroductionCode:S1 IntroductionDate:D BornBy:S2 RearType:S1 BirthRank:N WeanRank:N "
                      "RearRank:N CalvingEaseScore:S1 EyePigment1:S2 EyePigment2:S2 ParentalProbability:F "
                      "MatchStatus:S1 BLUP:B BirthSILFlockID:I CurrentSILFlockID:I LICID:S20 birthfarm:S4 "
                      "Draft:S20 GUID:S40"},
    {"SA_VIDList", "ClientID:I VisualID:S20 Assigned:B AssignedTo:I ElectronicID:S50 NLISID:S20 VIDTag:S7 "
                   "VIDYear:I VIDNumber:I URI:S32"},
    {"SA_StkdPdks", "ClientID:I AnimalID:I JobNo:I TheDate:D FromMobID:I FromPdkID:I ToMobID:I ToPdkID:I "
                    "Sequence:I DateSequence:F OperationID:I URI:S32 RemovedReinstatedDate:D"},
    {"sa_StkdPdks_Orphaned", "ClientID:I AnimalID:I JobNo:I TheDate:D FromMobID:I FromPdkID:I ToMobID:I ToPdkID:I "
                             "Sequence:I DateSequence:F OperationID:I URI:S32 RemovedReinstatedDate:D"},
    {"SA_Jobs", "ClientID:I AnimalID:I JobNo:I Sequence:I TheDate:D OperationID:I Comment:S255 "
                "AlterType:I SalePrice:F PurchasePrice:F URI:S32 SAID:I RemovedReinstatedDate:D"},
    {"sa_Jobs_Orphaned", "ClientID:I AnimalID:I JobNo:I Sequence:I TheDate:D OperationID:I Comment:S255 "
                         "AlterType:I SalePrice:F PurchasePrice:F URI:S32 SAID:I RemovedReinstatedDate:D"},
    {"SA_WeightList", "ClientID:I WeightID:I WeightName:S50 WeightShortName:S8 Comment:M IsCurrent:B "
                      "IsBreedPlan:B IsLambPlan:B AllowMultiple:B ValidateOnImport:B URI:S32 ExportName:S50 "
                      "DecimalPlaces:I ApplyRange:B RangeFrom:F RangeTo:F LivestockTypeID:I StartAge:I EndAge:I"},
    {"SA_WeightRecs", "ClientID:I AnimalID:I IsValidWeight:B URI:S32 JobNo:I TheDate:D WeightID:I Weight:F "
                      "Comment:M"},
    {"SA_TraitList", "ClientID:I TraitID:I TraitLongName:S50 TraitShortName:S8 TraitType:S1 Comment:M "
                     "ListItem:M ApplyRange:B RangeFrom:F RangeTo:F Unit:S15 IsCurrent:B IsNotDeletable:B "
                     "IsInBulkAdd:B IsBreedPlan:B IsLambPlan:B OptionalBPExportTrait:B ValidateOnImport:B "
                     "IARColumn:B CreateType:S1 TraitCode:S2 RecordType:S1 ExportName:S50 DecimalPlaces:I "
                     "IARColumnHeading:S50"},
    {"SA_TraitRecs", "ClientID:I AnimalID:I JobNo:I TraitID:I TheDate:D URI:S32 Rate:F TextValue:S30 Boolean:B "
                     "Date:D Comment:M IsValidTrait:B"},
    {"SA_LocalTraits", "ClientID:I TraitID:I"},
    {"SA_TaskList", "ClientID:I TaskID:I TaskName:S30 Comment:M"},
    {"SA_TaskRecs", "ClientID:I TaskID:I TraitID:I TraitType:S1 Order:N"},
    {"SA_BreedInfo", "ClientID:I AnimalID:I BreedID:I Percentage:F"},
    {"SA_BreedValues", "ClientID:I BreedValueID:I LongName:S50 ShortName:S8 DecimalPlaces:N ApplyRange:B "
                       "RangeFrom:F RangeTo:F Sex:S1 ExportName:S50 IsCurrent:B IsNotDeletable:B "
                       "ValidateOnImport:B Comment:M URI:S32"},
    {"SA_BreedValuesBreeds", "ClientID:I BreedValueID:I BreedID:I"},
    {"SA_BreedValueRecs", "ClientID:I AnimalID:I TheDate:D BreedValueID:I Rate:F Accuracy:F BreedID:I Comment:M "
                          "IsValidBreedValue:B"},
    {"SA_BreedIndexes", "ClientID:I BreedIndexID:I LongName:S50 ShortName:S8 DecimalPlaces:N ApplyRange:B "
                        "RangeFrom:F RangeTo:F Sex:S1 ExportName:S50 IsCurrent:B IsNotDeletable:B Comment:M"},
    {"SA_BreedIndexesBreeds", "ClientID:I BreedIndexID:I BreedID:I"},
    {"SA_BreedIndexesValues", "ClientID:I BreedIndexID:I BreedValueID:I ElementType:I Order:I Value:F"},
    {"SA_BreedIndexesRecs", "ClientID:I AnimalID:I BreedIndexID:I IndexValue:F LastDate:D Comment:M"},
    {"SA_Formula", "ClientID:I FormulaID:I FormulaName:M ExportName:M Comment:M DateType:I Interval:I "
                   "IntervalType:I BeforeAfter:I FirstLast:I TraitID:I ElementType:I TheDate:D"},
    {"SA_FormulaRecs", "ClientID:I FormulaID:I Order:I ElementType:I Value:M CalcType:I DailyVariance:I "
                       "WeightedAverage:I"},
    {"SA_PerformanceInfo", "ClientID:I AnimalID:I StartDate:D EndDate:D PerformanceGroup:I"},
    {"SA_PregTests", "ClientID:I JobNo:I TheDate:D AnimalID:I Pregnant:I Embryo:I PredictedBirthGroup:I "
                     "PredictedBirthDate:D URI:S32 FoetalAge:I"},
    {"SA_MatingDams", "ClientID:I JobNo:I AnimalID:I MatingType:S18 URI:S32"},
    {"SA_MatingPairs", "ClientID:I JobNo:I DamAID:I SireAID:I MatingType:S18 URI:S32"},
    {"SA_MATINGSIRES", "ClientID:I JobNo:I AnimalID:I MatingType:S18 NumNonSA:I OutDate:D URI:S32"},
    {"SA_Matings", "ClientID:I JobNo:I SireAID:I DamAID:I MatingType:I NumNonSA:I SireOutDate:D "
                   "PregTestJobNo:I PregTestDate:D Pregnant:I Embryo:I PredictedBirthGroup:I "
                   "PredictedBirthDate:D URI:S32 TheDate:D PregTested:B"},
    {"SA_VID_Transfer", "ClientID:I AnimalID:I TransferDate:D OriginalVisualID:M OriginalVID_Year:M "
                        "OriginalVID_Tag:M OriginalVID_Number:M"},
    {"SA_EID_Transfer", "ClientID:I AnimalID:I TransferDate:D OriginalEID:M"},
    {"SA_ImportedTextFiles", "ClientID:I UniqueID:I ImportFileName:M CSVType:I FileContents:M FileTimeStamp:D "
                             "FormatID:I ImportDupTraitWeight:B ImportEventLog:M JobNo:I LastImported:D "
                             "LinesBeforeColHeadings:I"},
    {"SA_SystemFlags", "ClientID:I AnimalID:I Comments:M"},
    {"SA_AllAnimalsCSVFilter", "ClientID:I UserID:I AnimalID:I VIDorEID:M"},
};

QString KindOf(const TField *Field)
{
    switch (Field->DataType()) {
    case ftInteger:
        return QStringLiteral("I");
    case ftSmallint:
        return QStringLiteral("N");
    case ftFloat:
        return QStringLiteral("F");
    case ftDate:
    case ftDateTime:
        return QStringLiteral("D");
    case ftBoolean:
        return QStringLiteral("B");
    case ftMemo:
        return QStringLiteral("M");
    case ftString:
    case ftWideString:
        return QStringLiteral("S%1").arg(Field->Size());
    default:
        return QStringLiteral("?%1").arg(int(Field->DataType()));
    }
}

QStringList ColumnsOf(const QString &Table, bool Work = false)
{
    const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table);
    std::unique_ptr<TovQuery> q =
        Work ? dbUtil::OpenWorkQueryEx(sql, dbUtil::ooReRaise) : dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    QStringList columns;
    for (int i = 0; i < q->Fields().Count(); ++i)
        if (q->Field(i)->DataType() != ftAutoInc)
            columns << q->Field(i)->FieldName() + u':' + KindOf(q->Field(i));
    return columns;
}

} // namespace

TEST_F(TVekDataFixture, EveryAnimalTableHasItsColumnsWithTheirTypesAndWidths)
{
    for (const auto &[table, columns] : kTables) {
        QStringList expected = QString::fromLatin1(columns).split(u' ');
        QStringList actual = ColumnsOf(QLatin1String(table));
        expected.sort(Qt::CaseInsensitive);
        actual.sort(Qt::CaseInsensitive);
        EXPECT_EQ(actual.join(u' ').toLower(), expected.join(u' ').toLower()) << table;
    }
    // The performance listing is a table of the work database.
    EXPECT_EQ(ColumnsOf(QStringLiteral("SA_PerformanceGroupRpt"), true),
              (QStringList{"VisualID:S20", "StartDate:D", "EndDate:D", "PerformanceGroup:I"}));
}

TEST_F(TVekDataFixture, DeletingAnAnimalEverywhereLeavesNoneOfItsRows)
{
    ListsTestSupport::RegisterClientTables();
    const QStringList &registered = dbUtil::RegisteredTables(false);
    QStringList holding;
    for (const auto &[table, columns] : kTables)
        if (QString::fromLatin1(columns).split(u' ').contains(QStringLiteral("AnimalID:I")))
            holding << QLatin1String(table);
    for (const QString &table : holding) {
        EXPECT_TRUE(registered.contains(table, Qt::CaseInsensitive)) << table.toStdString() << " is not registered";
        Exec(QStringLiteral("INSERT INTO [%1] (ClientID, AnimalID) VALUES (1, 7)").arg(table));
        Exec(QStringLiteral("INSERT INTO [%1] (ClientID, AnimalID) VALUES (1, 8)").arg(table));
    }
    EXPECT_EQ(unDBDelete::DBDelAll(QStringLiteral("SA_*"), QStringLiteral("AnimalID"), QStringLiteral("7"), false,
                                   false, false),
              holding.size());
    for (const QString &table : holding)
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM [%1]").arg(table)), QStringList{"8"})
            << table.toStdString();
}

TEST_F(TVekDataFixture, AnOlderTagListKeepsEveryRowWithItsAnimalInAssignedTo)
{
    const QString alias = QStringLiteral("OldTagFile");
    SchemaUpgrade::OpenClientFile(alias, Dir() + QStringLiteral("/old-tags.db"));
    SchemaUpgrade::Apply(TestSupport::FixturePath(QStringLiteral("animals/tag-list-before-assignedto.xml")), alias);
    for (const char *values : {"(1, 12, '982000000000012')", "(1, 0, NULL)", "(2, NULL, '982000000000099')"})
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO SA_VIDList (ClientID, AnimalID, ElectronicID) VALUES ") +
                        QLatin1String(values));

    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), alias);
    const QString rows = QStringLiteral("SELECT ClientID, AssignedTo, ElectronicID FROM SA_VIDList ORDER BY ClientID, "
                                        "AssignedTo");
    const QStringList expected{"1|0|-", "1|12|982000000000012", "2|-|982000000000099"};
    EXPECT_EQ(QueryRows(rows), expected);
    // A second application changes nothing.
    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), alias);
    EXPECT_EQ(QueryRows(rows), expected);
    SchemaUpgrade::CloseClientFile(alias);
}
