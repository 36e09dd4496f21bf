/*
 * Stores what a livestock job records about a mob as attribute, statistics and split rows, and
 * answers small questions about stocked paddocks. The writers build a list of column names with
 * bound values for LSBoundSQL::Insert, with TheDate cut to the day and stored as a number.
 * Attribute rows are replaced, while statistics and split rows are only added, so a repeated call
 * leaves a second row. The group readers fill a caller's object through one shared helper, now or
 * as at a date. No function here starts a transaction; a caller whose writes must stand or fall
 * together has to provide it.
 */
#include "vek/livestock/LSJobRecords.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/shell/VekMessage.h"

namespace LSJobRecords {

using LSBoundSQL::DateOrNull;
using LSBoundSQL::TextOrNull;
using LSBoundSQL::YesNo;

// Keeps one row per job, mob, paddock and client by deleting before inserting. Date, sequence and
// group are not part of that key, so a call with another date or group still replaces the earlier
// row.
void UpdateAttributes(int JobNo, int Sequence, int MobID, TDateTime TheDate, int PdkID, const QString &Group,
                      const QString &BCDExcept, const TAttributeValues &V, int ClientID)
{
    // Both -1 and 0 stand for the current client; any other number is used as given.
    const int client = ClientID == -1 || ClientID == 0 ? MultiClient::CurrentClientID : ClientID;
    double dse = V.DSE;
    // Only an exact 0 counts as not given. With DSE 0, BW 45 and the automatic setting on, the
    // value is worked out from 45; with the setting off or BW 0 it becomes 1. A DSE of 12.5 is
    // stored unchanged. The result goes to the row only, V keeps its 0.
    if (dse == 0)
        dse = LSSettings::AutoUpdateLU() && V.BW > 0 ? LSGrazingCalcs::CalcDSEFromWeight(V.BW) : 1;
    // Has to come before the insert, which writes the same four key values and would otherwise
    // lose its own row.
    LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_Attributes WHERE JobNo = :j AND MobID = :m AND PdkID = :p AND "
                                    "ClientID = :c"),
                     {{QStringLiteral("j"), JobNo},
                      {QStringLiteral("m"), MobID},
                      {QStringLiteral("p"), PdkID},
                      {QStringLiteral("c"), client}});
    // Nothing of the deleted row is carried over, so the caller must fill V completely, including
    // values that did not change. A TheDate of 45000.75 is stored as 45000.
    LSBoundSQL::Insert(QStringLiteral("LS_Attributes"), {{QStringLiteral("ClientID"), client},
                                                         {QStringLiteral("JobNo"), JobNo},
                                                         {QStringLiteral("TheDate"), double(SysUtils::DateOf(TheDate))},
                                                         {QStringLiteral("Sequence"), Sequence},
                                                         {QStringLiteral("MobID"), MobID},
                                                         {QStringLiteral("PdkID"), PdkID},
                                                         {QStringLiteral("Group"), TextOrNull(Group)},
                                                         {QStringLiteral("DSE"), dse},
                                                         {QStringLiteral("CS"), V.CS},
                                                         {QStringLiteral("BW"), V.BW},
                                                         {QStringLiteral("MinBW"), V.MinBW},
                                                         {QStringLiteral("MaxBW"), V.MaxBW},
                                                         {QStringLiteral("TallyWeighed"), int(V.TallyWeighed)},
                                                         {QStringLiteral("WOSB"), V.WOSB},
                                                         {QStringLiteral("WeightNameID"), V.WeightNameID},
                                                         {QStringLiteral("IsActual"), YesNo(V.IsActual)},
                                                         {QStringLiteral("Mated"), YesNo(V.Mated)},
                                                         {QStringLiteral("Wet"), YesNo(V.Wet)},
                                                         {QStringLiteral("Pregnant"), YesNo(V.Pregnant)},
                                                         {QStringLiteral("OneEmbryo"), V.OneEmbryo},
                                                         {QStringLiteral("TwoEmbryos"), V.TwoEmbryos},
                                                         {QStringLiteral("ThreeEmbryos"), V.ThreeEmbryos},
                                                         {QStringLiteral("FourEmbryos"), V.FourEmbryos},
                                                         {QStringLiteral("BCDExcept"), BCDExcept},
                                                         {QStringLiteral("X"), V.X},
                                                         {QStringLiteral("Y"), V.Y},
                                                         {QStringLiteral("Z"), V.Z},
                                                         {QStringLiteral("URI"), URI::GenerateURI()},
                                                         {QStringLiteral("AttributeID"), V.AttributeID},
                                                         {QStringLiteral("Display"), V.Display ? 1 : 0}});
}

// Despite its name it only inserts; it neither looks for nor changes an earlier row of the job.
// Numbers drawn here for a missing job or sequence are not handed back, so a caller that needs
// them for further rows must draw them itself and pass them in.
void UpdateMobStatistics(int JobNo, int Sequence, int ActivityID, TDateTime TheDate, int MobID, int PdkID,
                         const TMobStatValues &V)
{
    if (!LSJobServices::IsValidRecordID(MobID)) {
        // The text is the one users and support know, misspelling and stray quote included.
        VekMessage::ShowMessageBox(QStringLiteral("Livestock..."), QStringLiteral("Problem"),
                                   QStringLiteral("Error : Unable to udpate \"Mob Statistics\" table - invalid "
                                                  "\"MobID\"\n\n...in function : Update Mob Statistics\""),
                                   VekMessage::mkError, VekMessage::taCenter);
        // The user sees the message but the caller gets no exception or result: its work goes on,
        // and a surrounding transaction is not rolled back on this account.
        return;
    }
    // Job and sequence are drawn separately. When both are missing the row gets two different
    // numbers, unlike the copied jobs, where the sequence equals the job number.
    const int job = LSJobServices::IsValidRecordID(JobNo) ? JobNo : Formulae::GetNextPrimaryID();
    const int seq = LSJobServices::IsValidRecordID(Sequence) ? Sequence : Formulae::GetNextPrimaryID();
    const int client = LSJobServices::IsValidRecordID(V.ClientID) ? V.ClientID : MultiClient::CurrentClientID;
    // SRSubCatID and YearNumber are always written as 0. AveWeight fills two columns, AveWeight
    // and AvgWeight, which have to stay equal: 412.5 goes into both. LastEdited keeps its time of
    // day, whereas TheDate loses it.
    LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), {{QStringLiteral("ClientID"), client},
                                                       {QStringLiteral("JobNo"), job},
                                                       {QStringLiteral("Sequence"), seq},
                                                       {QStringLiteral("ActivityID"), ActivityID},
                                                       {QStringLiteral("TheDate"), double(SysUtils::DateOf(TheDate))},
                                                       {QStringLiteral("MobID"), MobID},
                                                       {QStringLiteral("Group"), TextOrNull(V.Group)},
                                                       {QStringLiteral("Corrections"), V.Corrections},
                                                       {QStringLiteral("Rations"), V.Rations},
                                                       {QStringLiteral("Deaths"), V.Deaths},
                                                       {QStringLiteral("Losses"), V.Losses},
                                                       {QStringLiteral("Strays"), V.Strays},
                                                       {QStringLiteral("PdkID"), PdkID},
                                                       {QStringLiteral("Transfers"), V.Transfers},
                                                       {QStringLiteral("CurrentMobTally"), V.CurrentMobTally},
                                                       {QStringLiteral("Comments"), TextOrNull(V.Comments)},
                                                       {QStringLiteral("SRSubCatID"), 0},
                                                       {QStringLiteral("YearNumber"), 0},
                                                       {QStringLiteral("Add"), V.Add},
                                                       {QStringLiteral("Remove"), V.Remove},
                                                       {QStringLiteral("DeathsSA"), V.DeathsSA},
                                                       {QStringLiteral("DeathsReinst"), V.DeathsReinst},
                                                       {QStringLiteral("RationsSA"), V.RationsSA},
                                                       {QStringLiteral("RationsReinst"), V.RationsReinst},
                                                       {QStringLiteral("LossesSA"), V.LossesSA},
                                                       {QStringLiteral("Found"), V.Found},
                                                       {QStringLiteral("StraysIn"), V.StraysIn},
                                                       {QStringLiteral("StraysOut"), V.StraysOut},
                                                       {QStringLiteral("LastEdited"), double(V.LastEdited)},
                                                       {QStringLiteral("SANID"), V.SANID},
                                                       {QStringLiteral("LotNumber"), TextOrNull(V.LotNumber)},
                                                       {QStringLiteral("AveWeight"), V.AveWeight},
                                                       {QStringLiteral("AvgWeight"), V.AveWeight},
                                                       {QStringLiteral("BreedID"), V.BreedID},
                                                       {QStringLiteral("MarketCategoryID"), V.MarketCategoryID},
                                                       {QStringLiteral("SelectByIAR"), YesNo(V.SelectByIAR)},
                                                       {QStringLiteral("URI"), URI::GenerateURI()}});
}

// Takes job, sequence and mob as they come: unlike UpdateMobStatistics it checks no ID, shows no
// message and draws no replacement numbers, so the caller must pass real ones. The row belongs to
// the current client, with no way to name another.
void AddSplitRecord(int JobNo, int Sequence, int MobId, TDateTime TheDate, const TSplitValues &V)
{
    // The columns written for every split; the optional ones are appended below, which is why the
    // list is built before the insert rather than inside the call.
    LSBoundSQL::TBinds row = {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                              {QStringLiteral("JobNo"), JobNo},
                              {QStringLiteral("Sequence"), Sequence},
                              {QStringLiteral("TheDate"), double(SysUtils::DateOf(TheDate))},
                              {QStringLiteral("MobId"), MobId},
                              {QStringLiteral("GoneToMobID"), V.GoneToMobId},
                              {QStringLiteral("Tally"), V.Tally},
                              {QStringLiteral("CurrentMobTally"), V.CurrentMobTally},
                              {QStringLiteral("PdkId"), V.PdkId},
                              {QStringLiteral("GoneToPdkId"), V.GoneToPdkId},
                              {QStringLiteral("Group"), V.Group},
                              {QStringLiteral("LotNumber"), V.LotNumber},
                              {QStringLiteral("SubCatID"), V.SubCatID},
                              {QStringLiteral("SRYearBorn"), V.SRYearBorn},
                              {QStringLiteral("BreedID"), V.BreedID},
                              {QStringLiteral("AverageLiveweight"), V.AverageLiveweight},
                              {QStringLiteral("URI"), URI::GenerateURI()}};
    // Without a valid SANID the column is left out of the insert altogether, so the table's own
    // default applies instead of an invalid number.
    if (LSJobServices::IsValidRecordID(V.SANID))
        row.append({QStringLiteral("SANID"), V.SANID});
    // A date of 0 means not given; leaving the column out avoids storing 0 as if it were a real
    // edit time.
    if (V.LastEdited > 0)
        row.append({QStringLiteral("LastEdited"), double(V.LastEdited)});
    LSBoundSQL::Insert(QStringLiteral("LS_Splits"), row);
}

// Gives 0 both for a paddock the current client does not have and for one whose area is 0, so a
// caller that divides by the result must test it first.
double GetPaddockDSEArea(int PdkID)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT DseArea FROM LSPaddockList WHERE PdkID = :p AND ClientID = :c"),
                         {{QStringLiteral("p"), PdkID}, {QStringLiteral("c"), MultiClient::CurrentClientID}});
    return q->IsEmpty() ? 0 : q->Field(0)->AsFloat();
}

// Rows come newest first and only the first is read, so a mob that stood in the paddock several
// times gives the group of its latest stocking.
QString GetMobGroupInPaddock(int PdkID, int MobID, bool CurrentOnly)
{
    // A table name cannot be a bound parameter, so it is put into the text; it is one of two fixed
    // names and never caller input. Group is bracketed because it is an SQL keyword.
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT [Group] FROM %1 WHERE PdkID = :p AND MobID = :m ORDER BY TheDate DESC")
                             .arg(CurrentOnly ? QStringLiteral("ls_CurrentStkdPdks") : QStringLiteral("LS_StkdPdks")),
                         {{QStringLiteral("p"), PdkID}, {QStringLiteral("m"), MobID}});
    // An empty text can mean no stocking row or a row with a blank group; the caller cannot tell
    // them apart.
    return q->IsEmpty() ? QString() : q->Field(0)->AsString().trimmed();
}

namespace {

// Keeps lines and total in step, so rows should be added only through here. Mob 12 with 80 head
// adds the line "12", tab, "80"; mob 15 with 40 then brings TotalTally to 120.
void AddGroupLine(TMobsGroupObj &MobsGroup, int MobID, int Tally)
{
    MobsGroup.Lines << QStringLiteral("%1\t%2").arg(MobID).arg(Tally);
    MobsGroup.TotalTally += Tally;
}

} // namespace

// The object is emptied first, so it can be reused, and with no matching row it ends with no lines
// and a total of 0. The table holds the present stocking, hence no date test.
void FillMobsGroupCurrent(int PdkID, const QString &Group, TMobsGroupObj &MobsGroup)
{
    MobsGroup.Lines.clear();
    MobsGroup.TotalTally = 0;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT MobID, Tally FROM ls_CurrentStkdPdks WHERE PdkID = :p AND [Group] = :g"),
        {{QStringLiteral("p"), PdkID}, {QStringLiteral("g"), Group}});
    for (q->First(); !q->Eof(); q->Next())
        AddGroupLine(MobsGroup, q->Field(0)->AsInteger(), q->Field(1)->AsInteger());
}

// Works from the full stocking table: SQL narrows it to paddock and group, and the date decision
// is made row by row in code.
void FillMobsGroupAtDate(int Sequence, int PdkID, const QString &Group, TDateTime Date, TMobsGroupObj &MobsGroup)
{
    MobsGroup.Lines.clear();
    MobsGroup.TotalTally = 0;
    TDateTime lastDate = 0;
    // Called for the date it leaves in lastDate, its result being unused; it must run before the
    // loop, where every row's test takes that date.
    LSStockingQueries::IsBeforeLastStocking(Sequence, lastDate, Date);
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT MobID, Tally, [Current], TheDate, OutDate FROM LS_StkdPdks WHERE PdkID = :p AND [Group] "
                       "= :g ORDER BY PdkID, [Group], TheDate"),
        {{QStringLiteral("p"), PdkID}, {QStringLiteral("g"), Group}});
    // Fields are read by position: 2 is Current, 3 TheDate and 4 OutDate, so a change to the
    // column order of the SELECT must be followed here. Rows are not merged by mob: a mob with two
    // rows that pass the test gives two lines, and both tallies count in the total.
    for (q->First(); !q->Eof(); q->Next())
        if (LSStockingQueries::IsStockedAtDate(q->Field(2)->AsBoolean(), q->Field(3)->AsDateTime(),
                                               q->Field(4)->AsDateTime(), Date, lastDate))
            AddGroupLine(MobsGroup, q->Field(0)->AsInteger(), q->Field(1)->AsInteger());
}

} // namespace LSJobRecords
