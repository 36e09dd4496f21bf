/*
 * Translates between activity IDs, RecsIDs, table names, captions and dataset names, all from one
 * constant catalogue. The RecsID is the hub: a conversion from an activity or a table name first
 * finds the RecsID, then reads the wanted column of its row. Names are matched in a separate
 * order, and some activities are mapped by an extra table that is consulted before the catalogue.
 * RecsID 1 stands for "not found" and has no row, so later steps answer it with an exception, an
 * error message or an "Unknown" text. The only state that changes is the two activity lists at the
 * end, which callers edit in place.
 */
#include "vek/db/RecsIDs.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QHash>

namespace {

struct TRecsEntry {
    int RecsID;
    const char *Table;      // GetTableNameForRecsID; null: none
    const char *LookupName; // accepted by GetRecsIDForTableName; null: none
    int ActivityID;         // -1: none
    const char *Caption;    // null: none
    const char *Datasets;   // records module datasets closed, comma-separated; "ls:" for the livestock module
};

// RecsIDs and the activity IDs other than -1 are unique here, but tables are not: HarvRecsOther
// serves 8, 11, 12 and 13, and CMonRecs serves 15, 16, 17, 19 and 22. A table name alone therefore
// does not identify the kind of record.
const TRecsEntry kCatalogue[] = {
    {2, nullptr, nullptr, 0, "Area Selection", nullptr},
    {3, "ChemRecs", "chemrecs", 3, "Chemical Applications", "ChemRecs"},
    {4, "IrriRecs", "irrirecs", 11, "Irrigation", "IrriRecs"},
    {5, "FertRecs", "fertrecs", 7, "Fertiliser Applications", "FertRecs"},
    {6, "ManuRecs", "manurecs", 9, "Manual Tasks", "ManuRecs"},
    {7, "HarvRecs", "harvrecs", 14, "Harvest Delivery", "HarvRecs"},
    {8, "HarvRecsOther", "harvotherrecs", -1, nullptr, "FoddRecs,StrawRecs,HayRecs"},
    {9, "CropRecs", "croprecs", 15, "Seeding and Planting", "CropRecs"},
    {10, "MachRecs", "machrecs", 12, "Machinery Operations", "MachRecs"},
    {11, "HarvRecsOther", "foddrecs", 8, "Fodder Production", "FoddRecs"},
    {12, "HarvRecsOther", "hayrecs", 10, "Hay Production", "HayRecs"},
    {13, "HarvRecsOther", "strawrecs", 1, "Straw Production", "StrawRecs"},
    {14, "SundRecs", "sundrecs", 16, "Sundries Consumed", "SundRecs"},
    {15, "CMonRecs", "cobsrecs", 18, "Crop Monitoring", "CObsRecs"},
    {16, "CMonRecs", "weedrecs", 17, "Weed Counts", "WeedRecs"},
    {17, "CMonRecs", "pestrecs", 6, "Disease and Pest Counts", "PestRecs"},
    {18, "CottRecs", "cottrecs", -1, "Cotton", nullptr},
    {19, "CMonRecs", "yieldestrecs", 20, "Yield Estimates", "YieldEstRecs"},
    {20, "PastureRecs", "pasturerecs", 27, "Pasture Monitoring", "PastureRecs"},
    {21, "DiseaseAssessmentRecs", "diseaseassessmentrecs", 28, "Disease Assessments", "DiseaseAssessmentRecs"},
    {22, "CMonRecs", "contaminantsrecs", 29, "Contaminants Monitoring", nullptr},
    {23, "vetrecs", "vetrecs", 1158, "Veterinary Treatments", "ls:VetRecs"},
    {24, "movrecs", "movrecs", 1153, "Livestock Movements", "ls:MovRecs"},
    {25, "salrecs", "salrecs", 1160, "Livestock Sales", "ls:SalRecs"},
    {26, "pchrecs", "pchrecs", 1161, "Livestock Purchases", "ls:PchRecs"},
    {27, "matrecs", "matrecs", 1157, "Mating Records", "ls:MatRecs"},
    {28, "agtrecs", "agtrecs", 1168, "Agistment (in/out)", "ls:Agtrecs"},
    {29, "prgrecs", "prgrecs", 1171, "Pregnancy Tests", "ls:PrgRecs"},
    {30, "bthrecs", "bthrecs", 1162, "Livestock Births", "ls:Bthrecs"},
    {31, "harrecs", "harrecs", 1159, "Livestock Production", "ls:HarRecs"},
    {32, "trnrecs", "trnrecs", 1166, "Mob Transfers", "ls:TrnRecs"},
    {33, "numrecs", "numrecs", 1154, "Alter Mob Numbers", "ls:NumRecs"},
    {34, "attrecs", nullptr, -1, "Adjust Mob Attributes", "ls:AttRecs"},
    {35, "suprecs", "suprecs", 1163, "Supplementary Feed", "ls:SupRecs"},
    {36, "agtreturnrecs", "agtreturnrecs", 1173, "Agistments Return", "ls:AgtReturnRecs"},
    {37, "agtawayrecs", "agtawayrecs", 1172, "Agistments Away", "ls:AgtAwayRecs"},
    {38, "quvogrpsalesrecs", "quvogrpsalesrecs", 1174, "Group Transfer", "ls:QuvoGrpSalesRecs"},
    {39, "pdkrecs", "pdkrecs", -1, "Mob Paddock Total", "ls:PdkRecs"},
    {40, "splitrecs", "splitrecs", 1176, "Split and Join Mobs", "ls:SplitRecs"},
    {41, "groupnamechangerecs", "groupnamechangerecs", 1177, "Mob Group Name Change", nullptr},
    {42, "srreclassrecs", "srreclassrecs", -1, "Stock Return Reclass", nullptr},
    {43, "errorrecs", "lserrorrecs", -1, "Livestock Tally Errors", nullptr},
    {44, "attrecs", "attrecs", -1, "Mob Attributes", "ls:AttRecs"},
    {45, "shearingrecs", "shearingrecs", 1182, "Shearing and Crutching", "ls:ShearingRecs"},
    {46, nullptr, nullptr, 1183, "Agistment Event", nullptr},
    {47, nullptr, nullptr, 1184, "Accept Transfer", nullptr},
    {48, "weaningrecs", "weaningrecs", 1186, "Weanings", nullptr},
    {49, nullptr, nullptr, 1187, "Accept Agistment", nullptr},
};

// The order in which names are matched; the first match wins (HarvRecsOther and attrecs are shared).
const int kLookupOrder[] = {3,  4,  5,  10, 6,  7,  18, 9,  14, 12, 13, 11, 15, 16, 17, 8,  19, 20, 21, 22, 43, 39,
                            24, 33, 44, 23, 28, 27, 31, 25, 26, 29, 30, 35, 32, 40, 41, 37, 36, 38, 42, 45, 48};

// Activities whose RecsID is not the reverse of the catalogue.
const QHash<int, int> kExtraActivities = {{21, 1},    {22, 1},    {23, 1},    {24, 1},    {25, 1},    {26, 1},
                                          {1155, 44}, {1169, 44}, {1170, 44}, {1181, 44}, {1156, 28}, {1165, 32},
                                          {1167, 24}, {1175, 33}, {1185, 33}, {1178, 42}};

// Null for an ID without a row, such as 1; callers that take IDs from outside must test for it.
const TRecsEntry *Entry(int RecsID)
{
    for (const TRecsEntry &entry : kCatalogue)
        if (entry.RecsID == RecsID)
            return &entry;
    return nullptr;
}

QString Tr(const char *Text)
{
    return QCoreApplication::translate("RecsCVT", Text);
}

void ShowError(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, Tr("Error"), Text, VekMessage::mkError, VekMessage::taCenter);
}

} // namespace

namespace dbRecs {

int GetRecsIDForActivityID(int ActivityID, bool Quiet)
{
    // Several activities can share one RecsID: 1167 gives 24 here, while 24 leads back to 1153.
    // Activities 21 to 26 give 1 on purpose of this table, so no error message appears for them.
    const auto extra = kExtraActivities.constFind(ActivityID);
    if (extra != kExtraActivities.cend())
        return extra.value();
    for (const TRecsEntry &entry : kCatalogue)
        if (entry.ActivityID == ActivityID)
            return entry.RecsID;
    if (!Quiet)
        ShowError(QStringLiteral("RecsCVT.GetRecsIDForActivityID()"),
                  QStringLiteral("Unknown RecsID for ActivityID %1").arg(ActivityID));
    return 1;
}

int GetActivityIDForRecsID(int RecsID)
{
    const TRecsEntry *entry = Entry(RecsID);
    // Zero is a real activity (RecsID 2), hence the test against 0 and not for a positive number.
    // RecsIDs such as 8 and 18, which hold -1, end in the error message.
    if (entry && entry->ActivityID >= 0)
        return entry->ActivityID;
    ShowError(QStringLiteral("RecsCVT.GetActivityIDForRecsID()"),
              QStringLiteral("Unknown ActivityID for RecsID %1").arg(RecsID));
    return -1;
}

int GetRecsIDForTableName(const QString &TableName, bool /*Quiet: unknown names are always silent*/)
{
    for (int recsID : kLookupOrder) {
        // The row is used without a null test, so each ID in kLookupOrder needs a catalogue row
        // with a LookupName. IDs 2, 34, 46, 47 and 49 have no such name and are left out of the
        // order.
        const TRecsEntry *entry = Entry(recsID);
        if (TableName.compare(QLatin1String(entry->LookupName), Qt::CaseInsensitive) == 0)
            return recsID;
        // The physical name of RecsID 8 is accepted too, at 8's place in the order.
        if (recsID == 8 && TableName.compare(QLatin1String(entry->Table), Qt::CaseInsensitive) == 0)
            return recsID;
    }
    // Physical names are not generally accepted: RecsID 15 has the table "CMonRecs", yet that name
    // gives 1 here, while "cobsrecs" gives 15.
    return 1;
}

int GetActivityIDForTableName(const QString &TableName)
{
    return GetActivityIDForRecsID(GetRecsIDForTableName(TableName));
}

QString GetTableNameForRecsID(int RecsID)
{
    const TRecsEntry *entry = Entry(RecsID);
    // A row without a table is refused like an unknown ID, so 2 and 46 throw just as 1 does.
    if (!entry || !entry->Table)
        throw Exception(QStringLiteral("RecsCVT.GetTableNameForRecsID() : Unknown RecsID %1").arg(RecsID));
    return QLatin1String(entry->Table);
}

// Quiet silences just the message: an unknown activity becomes RecsID 1, for which the table
// lookup still throws.
QString GetTableNameForActivityID(int ActivityID, bool Quiet)
{
    return GetTableNameForRecsID(GetRecsIDForActivityID(ActivityID, Quiet));
}

QStringList GetTableNameListForRecsSet(const TRecsIDSet &RecsIDs)
{
    QStringList names;
    // IDs without a table are skipped silently and shared tables are listed once: 11, 12 and 15
    // give HarvRecsOther and CMonRecs. An ID above 50 would need a higher bound.
    for (int recsID = 0; recsID <= 50; ++recsID) {
        if (!RecsIDs.test(size_t(recsID)))
            continue;
        const TRecsEntry *entry = Entry(recsID);
        if (entry && entry->Table && !names.contains(QLatin1String(entry->Table)))
            names << QLatin1String(entry->Table);
    }
    return names;
}

// These tables have no catalogue row, so GetRecsIDForTableName gives 1 for them.
QStringList GetTestRecsTableList()
{
    return {QStringLiteral("SoilRecs"), QStringLiteral("SapRecs"), QStringLiteral("LeafRecs"),
            QStringLiteral("NutrientRecs")};
}

QString GetDisplayNameForRecsID(int RecsID)
{
    return GetDisplayNameForRecsID(RecsID, Version::Flags().Horticulture);
}

QString GetDisplayNameForRecsID(int RecsID, bool Horticulture)
{
    const TRecsEntry *entry = Entry(RecsID);
    if (!entry || !entry->Caption)
        return Tr("Unknown Recs (%1)").arg(RecsID);
    if (RecsID == 9 && Horticulture)
        return Tr("Planting");
    if (RecsID == 32 && Version::CompanyFlag("pemberlo"))
        return Tr("Stock Transfers In");
    if (RecsID == 38 && Version::CompanyFlag("pemberlo"))
        return Tr("Stock Transfers Out");
    return Tr(entry->Caption);
}

QString GetDisplayNameForActivityID(int ActivityID)
{
    return GetDisplayNameForRecsID(GetRecsIDForActivityID(ActivityID));
}

QString GetDisplayNameForTableName(const QString &TableName)
{
    return GetDisplayNameForRecsID(GetRecsIDForTableName(TableName));
}

// The "ls:" mark is left in the text for the caller to interpret; RecsID 23 gives "ls:VetRecs".
// Empty when there is nothing to close.
QString RecsDatasetNames(int RecsID)
{
    const TRecsEntry *entry = Entry(RecsID);
    return entry && entry->Datasets ? QLatin1String(entry->Datasets) : QString();
}

bool ActivityHasRecordTable(int ActivityID)
{
    // Asked quietly, so an unknown activity gives False without a message.
    const int recsID = GetRecsIDForActivityID(ActivityID, true);
    return recsID != 1 && Entry(recsID) != nullptr;
}

// The one list shared by the whole program, made empty on the first call; changes through the
// reference are seen by every later caller.
QList<int> &DisabledActivities()
{
    static QList<int> list;
    return list;
}

QList<int> &HiddenActivities()
{
    static QList<int> list;
    return list;
}

} // namespace dbRecs
