/*
 * Copies observation rows one by one into CMonRecs records of the first area in the wizard's list.
 * The activity ID selects both the CmonType stored in each record and the kind of record used for
 * map links, diary and summaries, while the shared wizard data supplies year, job number and date.
 * Each record is posted before its map link is saved, and the costs and diary are updated once,
 * after the loop. A failure is shown by the error trap and returned as false; records posted
 * before it are not taken back here.
 */
#include "vek/entry/CmonPost.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/URI.h"
#include "vek/entry/RecordTable.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"

namespace CmonPost {

using namespace RecordTable;

// The stored types follow neither the order nor the spacing of the activity IDs: 18 gives 0, while
// 6 gives 1.
int CmonTypeForActivity(int ActivityID)
{
    switch (ActivityID) {
    case 18:
        return 0;
    case 6:
        return 1;
    case 17:
        return 2;
    case 20:
        return 3;
    case 29:
        return 4;
    default:
        throw Exception(QStringLiteral("Unsupported Activity ID %1").arg(ActivityID));
    }
}

bool PostCmonRecsData(TDataSet *Rows, int ActivityID)
{
    TRecordTable records(QStringLiteral("CMonRecs"));
    TDataSet *rec = records.DataSet;
    const TWizardData &d = WizardData();
    // Controls bound to Rows would otherwise follow the cursor through the whole loop. Each way
    // out below enables them again, so a new return needs the same call.
    Rows->DisableControls();
    try {
        // Looked up inside the try and before the first Append, so an unsupported activity reaches
        // the error trap with nothing written.
        const int type = CmonTypeForActivity(ActivityID);
        // A job without areas counts as success, with no records and no diary update.
        if (!d.AreaList || d.AreaList->Count() == 0) {
            Rows->EnableControls();
            return true;
        }
        const TAreaInfo &area = *d.AreaList->Items(0);
        const int recsID = dbRecs::GetRecsIDForActivityID(ActivityID, true);
        const auto integer = [&](const char *Name) { return IntOf(Rows, Name); };
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            // One ID serves both sides of the link: it goes into MapId when above 0, and to
            // SaveAreaMapDataLinks once the record is posted.
            const int linkID = PadWizGlobals::GetDataLinkIDForArea(recsID, area);
            rec->Append();
            AreaInfo::WriteAreaInfoToRecord(area, rec, false);
            rec->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
            rec->FieldByName(QStringLiteral("Year"))->SetAsString(d.Year);
            rec->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(d.JobNo);
            rec->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(d.TheDate);
            rec->FieldByName(QStringLiteral("ProblemID"))->SetAsInteger(integer("ProblemID"));
            rec->FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(integer("GrowthId"));
            rec->FieldByName(QStringLiteral("PestStageID"))->SetAsInteger(integer("PestStageID"));
            rec->FieldByName(QStringLiteral("SpecialObsType"))->SetAsBoolean(false);
            TField *reading = Rows->FieldByName(QStringLiteral("Reading"));
            // A reading of blanks only also ends up as "0", and " 12 " is stored as "12".
            const QString text = reading->IsNull() ? QString() : reading->AsString().trimmed();
            rec->FieldByName(QStringLiteral("Reading"))->SetAsString(text.isEmpty() ? QStringLiteral("0") : text);
            rec->FieldByName(QStringLiteral("LabrID"))->SetAsInteger(integer("LabrID"));
            rec->FieldByName(QStringLiteral("Inspection"))->SetAsInteger(integer("Inspection"));
            rec->FieldByName(QStringLiteral("ObservationCount"))->SetAsInteger(integer("ObservationCount"));
            rec->FieldByName(QStringLiteral("Comment"))->SetAsString(TextOf(Rows, "Comment"));
            rec->FieldByName(QStringLiteral("ProblemFound"))->SetAsBoolean(integer("ProblemFound") != 0);
            rec->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(integer("Applied") != 0);
            rec->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
            PABR::SetRecordPABRID(rec, PABR::NoPABRID);
            if (linkID > 0)
                rec->FieldByName(QStringLiteral("MapId"))->SetAsInteger(linkID);
            rec->FieldByName(QStringLiteral("CmonType"))->SetAsInteger(type);
            rec->Post();
            PadWizGlobals::SaveAreaMapDataLinks(recsID, linkID, area);
        }
        dbRecs::TRecsIDSet kinds;
        // Tested before use as an index, because a negative ID would become a huge size_t. An ID
        // out of range leaves the set empty.
        if (recsID >= 0 && size_t(recsID) < kinds.size())
            kinds.set(size_t(recsID));
        // Runs even when Rows held no observation.
        PadWizGlobals::UpdateCostsAndDiaryForRecord(ActivityID, area.PdkID, d.Year, true, kinds, area.WorkedArea,
                                                    area.CropCode, d.TheDate);
        Rows->EnableControls();
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Rows->EnableControls();
        // Only the half-filled record is dropped, before the trap gets the data set.
        if (rec && (rec->State() == dsInsert || rec->State() == dsEdit))
            rec->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), rec,
                                     QStringLiteral("TCmonPanelForm.ovWizardPanel1Post() ") +
                                         dbRecs::GetDisplayNameForActivityID(ActivityID));
        return false;
    }
}

} // namespace CmonPost
