/*
 * Answers what the livestock wizard and its pages need to know about an operation: whether it is
 * offered, which pages it runs through, its help topic and icon, and whether the entered rows may
 * go on. Operations are matched by number in separate places, so a new one has to be entered in
 * the availability switch, the page plan and the icon and help table alike. Settings, the current
 * client and the wizard's shared data are read at call time, so answers can change between calls;
 * the page plan alone works purely from the modes handed to it. The remaining functions read
 * lookup lists, remembered choices and the mobs of a category from the database or the
 * configuration.
 */
#include "vek/livestock/LSPageSupport.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"

#include <QCoreApplication>
#include <QSet>

namespace LSPageSupport {

namespace {

QString Res(const char *Text)
{
    return QCoreApplication::translate("LSPageSupport", Text);
}

int Client()
{
    return MultiClient::CurrentClientID;
}

} // namespace

// The kinds of IsTradingKind are all in this set too, so a trading kind also passes as a stock
// kind; one added there alone would break that.
bool IsStockKind(int RecsID)
{
    static const QSet<int> kinds{24, 25, 26, 28, 30, 32, 33, 36, 37, 38, 40, 46};
    return kinds.contains(RecsID);
}

bool IsTradingKind(int RecsID)
{
    static const QSet<int> kinds{25, 26, 32, 36, 37, 38};
    return kinds.contains(RecsID);
}

// Caption is both input and output: it comes back with the terminology applied, or replaced by a
// fixed text, even when the result is false. RestrictedList can only narrow the answer.
bool IsLSOperationAvailable(QString &Caption, int OperationID, bool AlternativeCaptions, bool RestrictedList,
                            bool IsEdit)
{
    // Done ahead of the switch, because some cases below put their own caption in place of this
    // one.
    Caption = Global::ApplyTerminologyToText(Caption);
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    const bool quvo = LSSettings::IsQuvoClient();
    bool result = true;
    switch (OperationID) {
    case 1155:
    case 1169:
    case 1170:
    case 1178:
    case 1184:
    case 1186:
    case 1187:
        result = false;
        break;
    case 1156:
    case 1168:
        // The separate agistment operations (1156 and 1168 here, 1172 and 1173 below) are offered
        // only for editing stored jobs; new entries go through 1183, which is refused when
        // editing.
        result = LSSettings::UseLSAgistIn() && IsEdit;
        break;
    case 1157:
    case 1162:
    case 1171:
        result = LSSettings::UseLSBreeding();
        break;
    case 1159:
        result = f.LSHarvest;
        if (AlternativeCaptions)
            Caption = Res("Milk Production");
        break;
    case 1165:
        // An edit under way in the wizard keeps this operation available with the switch off. That
        // state comes from the wizard's shared data, not from the IsEdit argument.
        result = f.LSTransfersIn || LSJobServices::LSWizardData().IsEdit;
        if (quvo)
            Caption = Res("Group Transfers In");
        break;
    case 1166:
        // IsCattleStation splits transfers between 1166 and 1174, so with transfers on exactly one
        // of the two is offered.
        result = LSSettings::UseLSTransfers() && !LSSettings::IsCattleStation();
        break;
    case 1172:
    case 1173:
        result = LSSettings::UseLSAgistAway() && IsEdit;
        break;
    case 1174:
        result = LSSettings::UseLSTransfers() && LSSettings::IsCattleStation();
        Caption = quvo ? Res("Group Transfer") : Res("Stock Transfers Out");
        break;
    case 1175:
        result = f.LSEstDeaths && LSSettings::IsCattleStation() && !quvo;
        break;
    case 1182:
        result = LSSettings::UseWoolSystem();
        if (AlternativeCaptions)
            Caption = Res("Wool Production");
        break;
    case 1183:
        // Either direction's switch offers the agistment operation; its page offers only the directions that are on.
        result = (LSSettings::UseLSAgistIn() || LSSettings::UseLSAgistAway()) && !IsEdit;
        break;
    case 1185:
        result = quvo;
        break;
    // An operation not listed stays available here, although GetLSPagePlan gives it no pages
    // unless it has a case there.
    default:
        break;
    }
    // Both tests must pass: 1174 is in the set but still needs its settings, while 1175 is refused
    // here whatever they say.
    if (RestrictedList) {
        static const QSet<int> restricted{1153, 1157, 1158, 1159, 1160, 1161, 1162, 1163, 1168, 1172, 1174, 1182};
        result = result && restricted.contains(OperationID);
    }
    return result;
}

bool IsAnimalMode()
{
    return ProgramOptions::LastInputs().UseIAR && !LSSettings::SAPastoralMode();
}

// Takes one snapshot of the settings and wizard state, so that GetLSPagePlan reads nothing global
// and gives the same plan for the same modes.
TPlanModes CurrentPlanModes()
{
    TPlanModes m;
    m.AnimalMode = IsAnimalMode();
    m.IsEdit = LSJobServices::LSWizardData().IsEdit;
    m.FromMap = LSJobServices::LSWizardData().FromMap;
    m.QuvoClient = LSSettings::IsQuvoClient();
    m.AutomateTransfers = LSSettings::AutomateTransfers();
    m.MultiSelectAlterNum = LSSettings::LSMultiSelectAlterNum();
    return m;
}

// The order of the appends is the order of the pages. For 1153 in animal mode the plan is 121,
// 100, 140; started from the map it is 100, 140; without animal mode and not from the map it is
// 121, 100. An unknown operation gives an empty list.
QList<int> GetLSPagePlan(int OperationID, const TPlanModes &M)
{
    QList<int> p;
    // Appends a page only in animal mode; pages appended directly to p do not depend on that mode.
    auto a = [&](int Page) {
        if (M.AnimalMode)
            p << Page;
    };
    switch (OperationID) {
    case 1153:
        if (!M.FromMap)
            p << 121;
        p << 100;
        a(140);
        break;
    case 1154:
        p << 103;
        // A new job with multi-select on gets page 103 alone, even in animal mode; an edited job
        // keeps page 159 whatever the multi-select setting.
        if (M.IsEdit || !M.MultiSelectAlterNum)
            a(159);
        break;
    case 1156:
        p << 111;
        break;
    case 1157:
        p << 108;
        a(141);
        a(142);
        break;
    case 1158:
        p << 101;
        a(147);
        p << 122;
        break;
    case 1159:
        p << 101 << 110;
        break;
    case 1160:
        p << 105;
        if (!M.QuvoClient)
            p << 119;
        a(149);
        a(150);
        a(151);
        break;
    case 1161:
        p << 107;
        break;
    case 1162:
        p << 106;
        a(161);
        a(144);
        break;
    case 1163:
        p << 101;
        a(148);
        p << 117;
        break;
    case 1165:
        p << 113;
        a(158);
        break;
    case 1166:
        p << 114;
        a(155);
        break;
    case 1167:
        p << 118;
        break;
    case 1168:
        p << 112;
        break;
    case 1171:
        p << 109;
        a(145);
        a(146);
        break;
    case 1172:
        p << 123;
        a(152);
        break;
    case 1173:
        p << 124;
        a(153);
        break;
    case 1174:
        p << 125;
        a(154);
        if (!M.AutomateTransfers)
            p << 119;
        break;
    case 1175:
        // With QuvoClient set and animal mode off, neither page is added and the plan is empty.
        if (!M.QuvoClient)
            p << 126;
        a(160);
        break;
    case 1176:
        p << 127;
        a(156);
        break;
    case 1181:
        p << 129;
        break;
    case 1182:
        p << 130;
        a(147);
        break;
    case 1183:
        p << 131;
        break;
    default:
        break;
    }
    return p;
}

namespace {

// The rows of the table below are filled by position, so the order of these fields must not
// change. A -1 in a row equals what the lookups return for an operation they do not know.
struct TOpInfo {
    int OperationID, HelpMob, HelpAnimal, Icon;
};

// The result points into a static table and stays valid for the life of the program; nullptr means
// the operation has no row.
const TOpInfo *FindOp(int OperationID)
{
    static const TOpInfo ops[] = {
        {1153, 3211, 40012, 0},  {1154, 3123, 40021, 1},   {1156, 3125, 3125, 3},   {1157, 3111, 40013, 4},
        {1158, 40020, 40020, 5}, {1159, 3118, 3118, 6},    {1160, 3119, 40016, 7},  {1161, 3120, 40011, 8},
        {1162, 3115, 40015, 9},  {1163, 40019, 40019, 10}, {1165, 3122, 40018, 3},  {1166, 3122, 40018, 14},
        {1167, -1, -1, -1},      {1168, 3126, 3126, 13},   {1171, 3114, 40014, 12}, {1172, 3121, 40022, 16},
        {1173, 3121, 40023, 15}, {1174, 3122, -1, 14},     {1175, -1, -1, 25},      {1176, 3020, 40017, 18},
        {1181, 3113, 3113, 2},   {1182, -1, -1, 21},       {1183, -1, -1, 3},
    };
    for (const TOpInfo &o : ops)
        if (o.OperationID == OperationID)
            return &o;
    return nullptr;
}

} // namespace

// The mode picks the column: 1153 gives 3211 for mobs and 40012 for animals, while 1174 gives 3122
// for mobs and -1 for animals.
int GetLSOperationHelp(int OperationID, bool AnimalMode)
{
    const TOpInfo *o = FindOp(OperationID);
    return o ? (AnimalMode ? o->HelpAnimal : o->HelpMob) : -1;
}

int GetLSOperationIcon(int OperationID)
{
    // The table wins: the switch is reached only by operations without a row, so 1167 returns the
    // -1 of its row and a case for it below would have no effect.
    if (const TOpInfo *o = FindOp(OperationID))
        return o->Icon;
    switch (OperationID) {
    case 1184:
        return 18;
    case 1185:
        return 26;
    case 1187:
        return 3;
    default:
        return -1;
    }
}

// True only when the kind is also the one belonging to the operation now open in the wizard, so
// the answer depends on the wizard's shared data as well as on RecsID.
bool JobNeedsSAN(int RecsID)
{
    return LSSettings::IsCattleStation() && RecsID != 1 && IsTradingKind(RecsID) &&
           RecsID == dbRecs::GetRecsIDForActivityID(LSJobServices::LSWizardData().OperationID, true);
}

// Checks just two pairings: SupplierID for kind 37, and AvgWeight for trading kinds with a Quvo
// client. Other fields pass, as does an empty dataset. Missing rows or a missing field give false
// without a message, even with ShowMessage set. A closed dataset is opened and left open.
bool TestFieldValuesEntered(int RecsID, TDataSet *Rows, const QString &FieldName, bool ShowMessage)
{
    if (!Rows)
        return false;
    if (!Rows->Active())
        Rows->Open();
    TField *field = Rows->FindField(FieldName);
    if (!field)
        return false;
    // The scan below moves the caller's cursor, so its place is kept here and restored at the end
    // if the bookmark is still valid.
    const TBookmark mark = Rows->GetBookmark();
    bool result = true;
    QString caption;
    QSet<int> stations;
    const bool agistAway = RecsID == 37 && FieldName.compare(QStringLiteral("SupplierID"), Qt::CaseInsensitive) == 0;
    // For this kind the SupplierID column is compared with paddock IDs. The paddocks of farm -10
    // are read once before the scan, so each row costs only a set lookup; if there are none, the
    // first row already fails.
    if (agistAway) {
        std::unique_ptr<TovQuery> q =
            LSBoundSQL::Open(QStringLiteral("SELECT PdkID FROM PdkStats WHERE FarmID = -10"), {});
        for (q->First(); !q->Eof(); q->Next())
            stations.insert(q->Field(0)->AsInteger());
    }
    // A hidden weight column is not checked, since the user could not fill it in.
    const bool weightCheck = LSSettings::IsQuvoClient() && IsTradingKind(RecsID) &&
                             FieldName.compare(QStringLiteral("AvgWeight"), Qt::CaseInsensitive) == 0 &&
                             field->Visible();
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
        if (agistAway && !stations.contains(field->AsInteger())) {
            caption = Res("Destination~Paddock");
            // Written as not greater than zero, so that zero, negative and not-a-number weights
            // all fail.
            result = false;
        } else if (weightCheck && !(field->AsFloat() > 0)) {
            caption =
                (RecsID == 26 || RecsID == 32 || RecsID == 36) ? Res("Avg. Mob~Weight (kg)") : Res("Estimated~Weight");
            result = false;
        }
        // Stops at the first failing row, so the message names a single column.
        if (!result)
            break;
    }
    if (!result && ShowMessage) {
        // The tilde in these captions becomes a space for the message: "Destination~Paddock" is
        // shown as "Destination Paddock".
        caption.replace(QLatin1Char('~'), QLatin1Char(' '));
        VekMessage::ShowMessageBox(LSJobServices::LSWizardData().OperationName, QStringLiteral("Please Note"),
                                   Res("Please check all your entries are assigned an...") + QStringLiteral("\n\n\"") +
                                       caption + QStringLiteral("\"\n\n...value before continuing."),
                                   5, 2);
    }
    if (Rows->BookmarkValid(mark))
        Rows->GotoBookmark(mark);
    return result;
}

// The order of the tests matters: without animal mode the page is 0 whatever was saved, and load
// state 3 gives page 1 even during a CSV import. Only when none of these apply is the remembered
// page used, or 0 if there is none.
int GetLastLSPage()
{
    if (!IsAnimalMode())
        return 0;
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    if (w.LoadState == 3)
        return 1;
    if (w.ImportFromCSV)
        return 0;
    return ConfigFiler::GetConfigInteger(2, QStringLiteral("LastLSPage"), 0);
}

// Must use the same section and key as GetLastLSPage. It stores in every mode, but the value is
// read back only in animal mode.
void SaveLastLSPage(int Page)
{
    ConfigFiler::SetConfigInteger(2, QStringLiteral("LastLSPage"), Page);
}

// Returns -1 when nothing was stored under the key; SaveComboConfigID writes to the same section.
int LoadComboConfigID(const QString &Key)
{
    return ConfigFiler::GetConfigInteger(2, Key, -1);
}

void SaveComboConfigID(const QString &Key, int ID)
{
    ConfigFiler::SetConfigInteger(2, Key, ID);
}

// Returns -1 when no fate has the name. The query has no ordering, so among fates sharing a name
// the database decides which one is returned.
int GetFateIDByName(const QString &Name)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT FateID FROM LS_Fates WHERE Name = :n"), {{QStringLiteral("n"), Name}});
    return q->IsEmpty() ? -1 : q->Field(0)->AsInteger();
}

QString GetSupplierNationalLivestockNumber(int SupplierID)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT NationalLivestockNumber FROM InvSuppliers WHERE SupplierID = :s"),
                         {{QStringLiteral("s"), SupplierID}});
    return q->IsEmpty() ? QString() : q->Field(0)->AsString();
}

namespace {

// Columns are read by position: the query must select the display text first and the ID second.
// Nothing is bound, so a query with parameters cannot go through here; FillShearingList runs its
// own loop for that reason.
LSLookups::TLookupItems Items(const QString &SQL)
{
    LSLookups::TLookupItems items;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, {});
    for (q->First(); !q->Eof(); q->Next())
        items.append({q->Field(0)->AsString(), q->Field(1)->AsInteger()});
    return items;
}

} // namespace

LSLookups::TLookupItems FillLivestockTypeList()
{
    return Items(QStringLiteral("SELECT TypeName, TypeID FROM LivestockTypes ORDER BY TypeID"));
}

LSLookups::TLookupItems FillShearingList()
{
    // The current business unit's shearings only.
    LSLookups::TLookupItems items;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT [Name], ShearingID FROM LS_Shearings WHERE ClientID = :c ORDER BY StartDate DESC"),
        {{QStringLiteral("c"), Client()}});
    for (q->First(); !q->Eof(); q->Next())
        items.append({q->Field(0)->AsString(), q->Field(1)->AsInteger()});
    return items;
}

TDateTime GetLastAcceptTransferDate(int AnimalID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT MAX(TheDate) FROM SA_Jobs WHERE OperationID = 1184 AND ClientID = :c AND AnimalID = :a"),
        {{QStringLiteral("c"), Client()}, {QStringLiteral("a"), AnimalID}});
    // MAX without grouping returns one row even when no job matches, with a null in it, so the
    // null test is what catches an animal without such a job. The result is then 0, meaning no
    // date.
    return q->IsEmpty() || q->Field(0)->IsNull() ? 0 : q->Field(0)->AsFloat();
}

namespace {

// Looks at the current row only and does not move the cursor. A null dataset, a missing column or
// a null value all count as no match.
bool IsActivityEntry(TDataSet *DataSet, int ActivityID)
{
    if (!DataSet)
        return false;
    TField *f = DataSet->FindField(QStringLiteral("ActivityID"));
    return f && !f->IsNull() && f->AsInteger() == ActivityID;
}

} // namespace

bool IsEstDeathsEntry(TDataSet *DataSet)
{
    return IsActivityEntry(DataSet, 1175);
}

bool IsActivity1185Entry(TDataSet *DataSet)
{
    return IsActivityEntry(DataSet, 1185);
}

// Lists the mobs of one category as stocked at AtDate, one grid row per stocking row, each owning
// its mob object. An invalid category returns an empty grid before the busy cursor is started. An
// error is shown here and not passed on, so the caller may receive only the rows built before it.
TMobGridRows FillEstDeathsGrid(int Sequence, int CatID, TDateTime AtDate)
{
    TMobGridRows rows;
    if (!LSJobServices::IsValidRecordID(CatID))
        return rows;
    Global::BeginBusyCursor();
    try {
        TDateTime last = 0;
        // Decides the source: the full stocking history when the date lies before the last
        // stocking, otherwise the table of currently stocked paddocks. The variable last is handed
        // on to the row test below.
        const bool history = LSStockingQueries::IsBeforeLastStocking(Sequence, last, AtDate);
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT * FROM %1 WHERE ClientID = :c AND CatID = :cat ORDER BY Sex, SubCatID, YearBorn, "
                           "MobCode, Pdk")
                .arg(history ? QStringLiteral("ls_StockedPaddocks") : QStringLiteral("ls_CurrentStkdPdks")),
            {{QStringLiteral("c"), MultiClient::CurrentClientID}, {QStringLiteral("cat"), CatID}});
        for (q->First(); !q->Eof(); q->Next()) {
            auto field = [&](const char *Name) { return q->FieldByName(QLatin1String(Name)); };
            // History holds stockings from other times as well, so each of its rows is tested
            // against the date and sequence; rows of the current table are taken as they are.
            if (history && !LSStockingQueries::IsMobRowStockedAt(
                               field("Current")->AsBoolean(), field("MobID")->AsInteger(), field("PdkID")->AsInteger(),
                               field("TheDate")->AsDateTime(), field("OutDate")->AsDateTime(), AtDate, last, Sequence,
                               field("Sequence")->AsInteger()))
                continue;
            auto mob = std::make_unique<TMobObj>();
            LSMobObjects::FillMobObjFromDataset(*mob, *q, AtDate, 0);
            // Has to follow the fill, so that the value is 0 whatever the fill put there.
            mob->DaysIn = 0;
            // The cell texts are read from the mob before its ownership moves into the row; braces
            // evaluate from left to right, so the move must stay last. The fifth cell starts as
            // "0.000" and the sixth empty.
            rows.push_back({{mob->MobCode, mob->Group, mob->Pdk, QString::number(mob->Tally),
                             QString::asprintf("%.3f", 0.0), QString()},
                            std::move(mob)});
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.FillEstDeathsGrid()"));
    }
    // Reached after a failure too, because the handler above does not rethrow; this keeps the
    // begin and end calls paired.
    Global::EndBusyCursor();
    return rows;
}

} // namespace LSPageSupport
