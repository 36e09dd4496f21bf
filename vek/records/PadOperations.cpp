/*
 * Answers questions about paddock operations from two sources: a table fixed in the code for
 * names, icons and help contexts, and the database for the primary activity, the tips and the
 * activity list. Lookups by an ID outside the table end in a stated fallback instead of an error.
 * Loading an operation's activities also rewrites the operation's own flags, so that the operation
 * sums up what its pages allow. Nothing read from the database is kept here: a later call queries
 * again.
 */
#include "vek/records/PadOperations.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"

#include <QCoreApplication>

#include <map>

namespace PadOperations {

namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("PadOperations", Text);
}

// Name holds the untranslated text; GetOperationName translates it at lookup, so the table does
// not freeze the language in use when it was built.
struct TCatalogueEntry {
    int RecsID;          // 0: a fixed name
    const char *Name;    // for RecsID 0
    int Icon, Help;      // -999 / 0 for none
};

// Built on the first call and shared from then on, so the references and iterators handed out stay
// valid while the program runs.
const std::map<int, TCatalogueEntry> &Catalogue()
{
    static const std::map<int, TCatalogueEntry> entries = {
        {1138, {6, nullptr, 12, 9910}},  {1139, {0, "Sundry Item Consumption", 10, 9940}},
        {1140, {12, nullptr, 8, 9880}},  {1141, {13, nullptr, 9, 9930}},
        {1142, {11, nullptr, 5, 9860}},  {1143, {3, nullptr, 0, 9830}},
        {1144, {9, nullptr, 3, 9920}},   {1145, {5, nullptr, 4, 9850}},
        {1147, {4, nullptr, 7, 9890}},   {1148, {15, nullptr, 1, 9960}},
        {1149, {16, nullptr, 13, 9950}}, {1150, {0, "Diseases and Pests Monitoring", 14, 9840}},
        {1151, {7, nullptr, 6, 9870}},   {1152, {10, nullptr, 11, 9900}},
        {1177, {19, nullptr, 15, 0}},    {1179, {0, "Pests and Diseases Models", -999, 0}},
        {1180, {20, nullptr, 13, 0}},    {1188, {21, nullptr, 16, 0}},
        {1189, {22, nullptr, 17, 0}},
    };
    return entries;
}

} // namespace

// Copies member by member and leaves whatever the TListObject base holds in Destination as it was.
// A new flag in TPadActivity has to be added here too, or copies will lack it.
void CopyPadActivity(TPadActivity &Destination, const TPadActivity &Source)
{
    Destination.Activity = Source.Activity;
    Destination.ActivityID = Source.ActivityID;
    Destination.UsesPaddocks = Source.UsesPaddocks;
    Destination.UsesCroppedAreas = Source.UsesCroppedAreas;
    Destination.MultipleAllowed = Source.MultipleAllowed;
    Destination.UniqueCrops = Source.UniqueCrops;
    Destination.NeedArea = Source.NeedArea;
    Destination.CanFinish = Source.CanFinish;
    Destination.CanDisable = Source.CanDisable;
    Destination.Enabled = Source.Enabled;
    Destination.IsVisible = Source.IsVisible;
}

QString GetOperationName(int OperationID)
{
    // These two IDs are not in the catalogue. They take the general overheads name, or the farm
    // overheads name while the first is empty.
    if (OperationID == 1000 || OperationID == 1001)
        return AreaInfo::GeneralOverheadsName.isEmpty() ? AreaInfo::OverheadsFarmName : AreaInfo::GeneralOverheadsName;
    const auto found = Catalogue().find(OperationID);
    if (found == Catalogue().end())
        return Tr("Unknown Operation (%1)").arg(OperationID);
    const TCatalogueEntry &e = found->second;
    // The records ID decides the source: 1138 has RecsID 6 and takes the display name of that kind
    // of record, while 1139 has RecsID 0 and gives the translated "Sundry Item Consumption". An
    // entry with RecsID 0 therefore must have a Name.
    return e.RecsID > 0 ? dbRecs::GetDisplayNameForRecsID(e.RecsID) : Tr(e.Name);
}

int GetOperationIconIndex(int OperationID)
{
    const auto found = Catalogue().find(OperationID);
    // An answer of -999 does not prove the ID unknown: 1179 is in the catalogue with that icon
    // value.
    return found == Catalogue().end() ? -999 : found->second.Icon;
}

int GetOperationHelpContext(int OperationID)
{
    const auto found = Catalogue().find(OperationID);
    return found == Catalogue().end() ? 0 : found->second.Help;
}

int GetActivityHelpContext(int ActivityID)
{
    // Keyed by activity, not by operation, so the IDs here are unrelated to the catalogue's keys.
    // A page without an entry gets 9000, not 0.
    static const std::map<int, int> contexts = {{1, 9930},  {3, 9830},  {6, 9840},  {7, 9850},  {8, 9860},
                                                {9, 9910},  {10, 9880}, {11, 9890}, {12, 9900}, {14, 9870},
                                                {15, 9920}, {16, 9940}, {17, 9950}, {18, 9841}, {19, 9019},
                                                {20, 9020}};
    const auto found = contexts.find(ActivityID);
    return found == contexts.end() ? 9000 : found->second;
}

int GetPrimaryActivityID(int OperationID)
{
    return dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT PrimaryActivityID FROM Operations WHERE OperationID = %1").arg(OperationID), -1,
        dbUtil::CurrentDataAlias);
}

QString GetActivityTips(int ActivityID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Tips FROM Activities WHERE ActivityID=%1").arg(ActivityID), dbUtil::ooReRaise);
    // A missing activity and an activity with an empty tip both end in the default text below.
    const QString tips = q->IsEmpty() ? QString() : q->Field(0)->AsString();
    return tips.isEmpty() ? Tr("Use the tools menu to add new items\rCtrl-Enter to add another line") : tips;
}

void LoadOperationActivities(TOperation &Operation, std::vector<std::unique_ptr<TPadActivity>> &Activities)
{
    // The flags are folded over the activities: the first three start true and one activity
    // without the flag clears them; the last two start false and one activity with the flag sets
    // them. An operation without visible activities keeps these start values.
    Operation.UsesPaddocks = Operation.UsesCroppedAreas = Operation.MultipleAllowed = true;
    Operation.UniqueCrops = Operation.NeedArea = false;
    // Destroys the activities of an earlier load, so pointers taken from the list before this call
    // must not be used afterwards.
    Activities.clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Activities.*,OperationActivities.CanFinish, OperationActivities.CanDisable, "
                       "OperationActivities.Enabled FROM Activities INNER JOIN OperationActivities ON "
                       "OperationActivities.ActivityID=Activities.ActivityID WHERE (OperationID=%1) AND (IsVisible <> "
                       "0) ORDER BY OperationActivities.ProcessOrder")
            .arg(Operation.OperationID),
        dbUtil::ooReRaise);
    // A column that is absent or null counts as false, which for the first three flags also clears
    // the operation's flag.
    const auto flag = [&](const char *Name) {
        TField *f = q->FindField(QLatin1String(Name));
        return f && !f->IsNull() && f->AsBoolean();
    };
    for (q->First(); !q->Eof(); q->Next()) {
        auto a = std::make_unique<TPadActivity>();
        a->ActivityID = q->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
        a->Activity = dbRecs::GetDisplayNameForActivityID(a->ActivityID);
        a->UsesPaddocks = flag("UsesPaddocks");
        a->UsesCroppedAreas = flag("UsesCroppedAreas");
        a->MultipleAllowed = flag("MultipleAllowed");
        a->UniqueCrops = flag("UniqueCrops");
        a->NeedArea = flag("NeedArea");
        a->CanFinish = flag("CanFinish");
        a->CanDisable = flag("CanDisable");
        a->Enabled = flag("Enabled");
        // The area page is listed like the others but has no say in the operation's flags.
        if (a->ActivityID != 0) {
            // Operation 1180 keeps UsesPaddocks true whatever its activities say; its other flags
            // are folded as usual.
            if (!a->UsesPaddocks && Operation.OperationID != 1180)
                Operation.UsesPaddocks = false;
            if (!a->UsesCroppedAreas)
                Operation.UsesCroppedAreas = false;
            if (!a->MultipleAllowed)
                Operation.MultipleAllowed = false;
            if (a->UniqueCrops)
                Operation.UniqueCrops = true;
            if (a->NeedArea)
                Operation.NeedArea = true;
        }
        Activities.push_back(std::move(a));
    }
}

} // namespace PadOperations
