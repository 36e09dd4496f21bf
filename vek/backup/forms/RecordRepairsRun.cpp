/*
 * Runs the record repairs picked by a mode number through RunRepair. The three repairs built here
 * share one course: a question, the work under a busy cursor and a status text, a recalculation of
 * the paddock-seasons touched, and a closing message. The work hands its results on as a list of
 * string keys, which RecalculateAffected splits again after the database work is over. The
 * duplicates repair makes two passes, sowings before other records, and has the client's database
 * reopened between the work and the recalculation. The busy cursor, the status bar and the budget
 * mode are shared program state, so scope guards put them back on each way out.
 */
#include "vek/backup/forms/RecordRepairsRun.h"

#include "vek/backup/RecordRepairs.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/lists/RecDelete.h"
#include "vek/lists/RecDeleteServices.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/BulkTables.h"
#include "vek/records/PadGlobals.h"

#include <QScopeGuard>
#include <QSet>

namespace DataMaintenance {

namespace {

using RecordRepairs::AddAffected;

// The repair and the recalculation have separate try blocks: an error in the first is shown, and
// the keys gathered up to then are still recalculated. The count is set to zero after an error, so
// the closing message then reports 0 records.
void FixInvalidLabourCosts()
{
    const QString title = QString::fromLatin1(RecordRepairs::kLabourTitle);
    if (VekMessage::AskYesNoNoDefault(title, QStringLiteral("Confirmation"),
                                      title + QStringLiteral("\n\nThis process will attempt to correct records labour "
                                                             "cost discrepancies. \n\n") +
                                          QStringLiteral("Do you wish to proceed?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    int fixed = 0;
    QStringList affected;
    {
        // The inner block ends before the recalculation, so the status text, the progress bar and
        // the busy cursor are gone by then. Locals are destroyed in reverse order: the status text
        // goes first, then the guard runs.
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] {
            Global::ResetBusyCursor();
            dbUtil::HideStatusBarProgress();
        });
        const RecordRepairs::TStatusText status(QStringLiteral("Fixing Labour Costs"));
        try {
            RecordRepairs::FixLabourCosts(fixed, affected);
        } catch (...) {
            // The cursor is reset before the error box opens, or the user would face the box with
            // a busy pointer. The guard resets it once more when the block ends.
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), title);
            fixed = 0;
        }
    }
    try {
        RecalculateAffected(affected);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), title);
    }
    VekMessage::ShowMessageBox(title, QStringLiteral("Please Note"),
                               QStringLiteral("Process Complete") + QStringLiteral("\n\n") + QString::number(fixed) +
                                   QStringLiteral(" records were fixed."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

const QString kCropDupTitle = QStringLiteral("Fix P2P Cropping Duplicate Records");

// The record tables whose crop codes follow a sowing record.
const QStringList kFollowingTables = {QStringLiteral("ChemRecs"), QStringLiteral("IrriRecs"), QStringLiteral("FertRecs"),
                                      QStringLiteral("ManuRecs"), QStringLiteral("HarvRecs"),
                                      QStringLiteral("HarvRecsOther"), QStringLiteral("MachRecs"),
                                      QStringLiteral("SundRecs"), QStringLiteral("CMonRecs"),
                                      QStringLiteral("PastureRecs"), QStringLiteral("DiseaseAssessmentRecs")};

// Gives the column of a record table that is compared with the group's Rate value. The name is
// lower-cased first, so "IrriRecs" and "IRRIRECS" both give "AppRate"; a table not named here,
// such as ChemRecs, falls through to "Rate". The result is put into the SQL text as a column name,
// so a new table with another column needs its own case.
QString RateFieldOf(const QString &Table)
{
    const QString t = Table.toLower();
    if (t == QLatin1String("machrecs") || t == QLatin1String("manurecs"))
        return QStringLiteral("Hours");
    if (t == QLatin1String("irrirecs"))
        return QStringLiteral("AppRate");
    if (t == QLatin1String("sundrecs"))
        return QStringLiteral("Quantity");
    if (t == QLatin1String("harvrecs") || t == QLatin1String("harvrecsother"))
        return QStringLiteral("TotUnits");
    return QStringLiteral("Rate");
}

// The partner of RateFieldOf for the group's ItemID value: HarvRecs gives "VarietyId", IrriRecs
// "PumpID", and a table without a case of its own, SundRecs for one, "ConId". Both functions must
// agree with the columns from which the duplicate queries build their groups, or the delete would
// compare different things.
QString ItemFieldOf(const QString &Table)
{
    const QString t = Table.toLower();
    if (t == QLatin1String("machrecs") || t == QLatin1String("manurecs"))
        return QStringLiteral("MethodId");
    if (t == QLatin1String("irrirecs"))
        return QStringLiteral("PumpID");
    if (t == QLatin1String("harvrecs") || t == QLatin1String("harvrecsother"))
        return QStringLiteral("VarietyId");
    return QStringLiteral("ConId");
}

// The group's key values, bound by name.
dbUtil::TBoundValues GroupValues(TDataSet *Group)
{
    // A null Rate or Area is bound as 0.0 because the statements compare Nz(column, 0) with the
    // bare parameter, and a null parameter would match no row. TheDate and ItemID may stay null,
    // as the statements wrap those parameters in Nz themselves. The group query must stand on a
    // row when this is called.
    return {{QStringLiteral("P"), Group->FieldByName(QStringLiteral("PdkID"))->AsInteger()},
            {QStringLiteral("Y"), Group->FieldByName(QStringLiteral("Year"))->AsString()},
            {QStringLiteral("D"), Group->FieldByName(QStringLiteral("TheDate"))->AsVariant()},
            {QStringLiteral("B"), Group->FieldByName(QStringLiteral("PABRID"))->AsInteger()},
            {QStringLiteral("I"), Group->FieldByName(QStringLiteral("ItemID"))->AsVariant()},
            {QStringLiteral("R"), Group->FieldByName(QStringLiteral("Rate"))->IsNull()
                                      ? QVariant(0.0)
                                      : Group->FieldByName(QStringLiteral("Rate"))->AsVariant()},
            {QStringLiteral("A"), Group->FieldByName(QStringLiteral("Area"))->IsNull()
                                      ? QVariant(0.0)
                                      : Group->FieldByName(QStringLiteral("Area"))->AsVariant()},
            {QStringLiteral("F"), Group->FieldByName(QStringLiteral("FirstAutoRecID"))->AsInteger()}};
}

} // namespace

bool FixP2PCroppingDuplicates(QStringList &Affected)
{
    ovData::Initialise();
    TDatabase *db = dbUtil::MainDatabaseObject();
    // A transaction still open is committed here, since each group below runs in a transaction of
    // its own. Whatever the caller had pending becomes permanent by this.
    if (db->InTransaction())
        db->Commit();
    int sowings = 0;
    {
        // This first reading only counts the groups for the progress bar and looks for a "#" crop
        // code. It finishes before the first write, so returning false leaves the records as they
        // were. The block also releases the query before the repair starts.
        std::unique_ptr<TovQuery> groups = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM qryDupCropRecs"), {});
        for (groups->First(); !groups->Eof(); groups->Next(), ++sowings)
            if (groups->FieldByName(QStringLiteral("FirstCropCode"))->AsString().compare(QStringLiteral("#"),
                                                                                          Qt::CaseInsensitive) == 0) {
                VekMessage::ShowMessageBox(kCropDupTitle, QStringLiteral("Please Note"),
                                           QStringLiteral("Please fix # cropcodes in ...\n\ncroprecs\nharvrecs\n"
                                                          "harvrecsother\ncmonrecs\n\n... and any other crop related "
                                                          "rec tables before proceeding."),
                                           VekMessage::mkNote, VekMessage::taCenter);
                return false;
            }
    }
    // Sowing records: the group query is read again after each group, a repaired group being gone from it. A
    // group is taken once: one whose copies could not be deleted stays in the query and is passed over.
    dbUtil::UpdateStatusBarProgress(0, sowings);
    QSet<int> taken;
    // The loop has no condition of its own and ends when the query holds no group that is not yet
    // in the taken set. Each round adds one id, so it comes to an end even if no group disappears.
    // With first ids 10 and 25, round one takes 10; round two takes 25, stepping over 10 if that
    // group is still there; round three stops.
    for (int done = 0;; ++done) {
        dbUtil::UpdateStatusBarProgress(1, done);
        std::unique_ptr<TovQuery> group = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM qryDupCropRecs"), {});
        while (!group->Eof() && taken.contains(group->FieldByName(QStringLiteral("FirstAutoRecID"))->AsInteger()))
            group->Next();
        if (group->Eof())
            break;
        taken.insert(group->FieldByName(QStringLiteral("FirstAutoRecID"))->AsInteger());
        const dbUtil::TBoundValues key = GroupValues(group.get());
        const QString first = group->FieldByName(QStringLiteral("FirstCropCode"))->AsString();
        const int type = group->FieldByName(QStringLiteral("PABRType"))->AsInteger();
        // The query is released before the transaction starts. What the repair needs has been
        // copied into key, first and type by now, and the group's fields must not be read after
        // this line.
        group.reset();
        // One group is one transaction. Keys added to Affected inside it are not taken back when
        // the group is given up, which costs no more than a needless recalculation.
        dbUtil::RunInTransaction(db, [&] {
            TovQuery work;
            work.SetDatabaseName(dbUtil::CurrentDataAlias);
            work.SetRequestLive(true);
            // Finds the copies: rows equal to the group in each compared column but with another
            // AutoRecID than the one kept. Nz on both sides lets nulls match, so a row with a null
            // SowRate belongs to a group whose rate was bound as 0.0. The crop code is not
            // compared, because the copies may carry different ones.
            work.SetSQL(QStringLiteral(
                "SELECT * FROM CropRecs WHERE (PdkID = :P) AND ([Year] = :Y) AND (Nz(TheDate, 0) = Nz(:D, 0)) AND "
                "(Nz(PABRID, 0) = :B) AND (Nz(VarietyId, -1) = Nz(:I, -1)) AND (Nz(SowRate, 0) = :R) AND (Nz(Area, 0) "
                "= :A) AND (AutoRecID <> :F) ORDER BY AutoRecID"));
            dbUtil::BindValues(work, key);
            work.Open();
            // The query stands on the first remaining copy in each round; that copy is deleted and
            // the query opened again, until it comes back empty. Going on without the reopening
            // would depend on a row that is no longer there.
            while (!work.Eof()) {
                const QString code = work.FieldByName(QStringLiteral("CropCode"))->AsString();
                AddAffected(Affected, RecordRepairs::AffectedKey(work.FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                                                                 work.FieldByName(QStringLiteral("Year"))->AsString(),
                                                                 work.FieldByName(QStringLiteral("PABRID"))->AsInteger(), type));
                // The dependent records are moved while the copy's row can still be read, as its
                // fields supply the parameters. If the kept sowing has code "W1" and the copy
                // "W2", rows with "W2" under the same paddock, season and PABRID become "W1".
                // Without this they would keep a crop code whose sowing is deleted.
                for (const QString &table : kFollowingTables)
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE [%1] SET CropCode = :N WHERE (PABRID = :B) AND (PdkID = "
                                                        ":P) AND ([Year] = :Y) AND (CropCode = :C)")
                                             .arg(table),
                                         {{QStringLiteral("N"), first},
                                          {QStringLiteral("B"), work.FieldByName(QStringLiteral("PABRID"))->AsInteger()},
                                          {QStringLiteral("P"), work.FieldByName(QStringLiteral("PdkID"))->AsInteger()},
                                          {QStringLiteral("Y"), work.FieldByName(QStringLiteral("Year"))->AsString()},
                                          {QStringLiteral("C"), code}});
                // A refused delete must leave the loop by an exception: the copy would otherwise
                // be the first row again after the reopening and the loop would never end.
                if (!RecDelete::DeleteJobOrRecord(&work, QStringLiteral("CropRecs"), 8))
                    throw EAbort();
                work.Close();
                work.Open();
            }
        });
    }
    // The other records: every copy but the group's first goes.
    std::unique_ptr<TovQuery> groups = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM qryDupAssocRecs"), {});
    dbUtil::UpdateStatusBarProgress(0, groups->RecordCount());
    // This pass has to follow the sowing pass. Two records that differed just in crop code, say
    // "W1" and "W2", become equal once the second is moved to "W1", and so can show up as a group
    // here.
    for (groups->First(); !groups->Eof(); groups->Next()) {
        dbUtil::UpdateStatusBarProgress(2, 1);
        const QString table = groups->FieldByName(QStringLiteral("tbl"))->AsString();
        dbUtil::TBoundValues key = GroupValues(groups.get());
        // Unlike the copies of a sowing, these records must also agree in crop code, so it joins
        // the bound values as :C.
        key << std::pair{QStringLiteral("C"), QVariant(groups->FieldByName(QStringLiteral("CropCode"))->AsString())};
        AddAffected(Affected, RecordRepairs::AffectedKey(groups->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                                                         groups->FieldByName(QStringLiteral("Year"))->AsString(),
                                                         groups->FieldByName(QStringLiteral("PABRID"))->AsInteger(),
                                                         groups->FieldByName(QStringLiteral("PABRType"))->AsInteger()));
        dbUtil::RunInTransaction(db, [&] {
            // The table and two of its columns are spliced in by name, the values are bound. For a
            // group in IrriRecs the item is compared in PumpID and the rate in AppRate, and the
            // row whose AutoRecID is FirstAutoRecID survives. One statement removes however many
            // copies there are, so the group query needs no second reading. An error here leaves
            // the function, with the groups before it already committed.
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM [%1] WHERE (PdkID = :P) AND ([Year] = :Y) AND (CropCode = "
                                                ":C) AND (Nz(TheDate, 0) = Nz(:D, 0)) AND (Nz(PABRID, 0) = :B) AND "
                                                "(Nz([%2], -1) = Nz(:I, -1)) AND (Nz([%3], 0) = :R) AND (Nz(Area, 0) = "
                                                ":A) AND (AutoRecID <> :F)")
                                     .arg(table, ItemFieldOf(table), RateFieldOf(table)),
                                 key);
        });
    }
    return true;
}

namespace {

// An error in the repair is shown but does not end the routine, because groups finished before it
// are committed and still need the reopening and the recalculation. Only a "no" to the question or
// the "#" stop returns early; in the latter case the guard still clears the cursor and the
// progress bar.
void FixCroppingDuplicates()
{
    if (VekMessage::AskYesNoNoDefault(kCropDupTitle, QStringLiteral("Confirmation"),
                                      kCropDupTitle + QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    QStringList affected;
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] {
            Global::ResetBusyCursor();
            dbUtil::HideStatusBarProgress();
        });
        const RecordRepairs::TStatusText status(QStringLiteral("Fixing Duplicate Cropping Records"));
        try {
            if (!FixP2PCroppingDuplicates(affected))
                return; // the "#" note was shown; nothing changed
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), kCropDupTitle);
        }
    }
    // The client's database reopened and its data updates run; a failure here is left alone.
    try {
        // A routine registered under TClientRevalidation takes the place of the client switch. The
        // switch goes to the client already current, so its effect is the reopening. It comes
        // before the recalculation, which thus works on the reopened database; the affected keys
        // are plain strings and outlive the change.
        if (auto &revalidate = Registry::Entry<TClientRevalidation>())
            revalidate();
        else
            MultiClient::SwitchToDB(MultiClient::CurrentClientID, TSwitchOptions{soQuiet},
                                    TValidateOptions::FromBits(24), nullptr);
    } catch (...) {
    }
    try {
        RecalculateAffected(affected);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), kCropDupTitle);
    }
    VekMessage::ShowMessageBox(kCropDupTitle, QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// Follows the course of FixInvalidLabourCosts with two counts, corrected records and records set
// back to "#". After an error the counts are not cleared here: the closing message shows them as
// they stood when the repair stopped.
void FixInvalidCropCodes()
{
    const QString title = QString::fromLatin1(RecordRepairs::kCropCodeTitle);
    if (VekMessage::AskYesNoNoDefault(
            title, QStringLiteral("Confirmation"),
            title + QStringLiteral("\n\nThis process will attempt to correct records with invalid cropcodes in Cropping "
                                   "Tables. Any records that cannot be matched to an existing crop or perennial will "
                                   "be reset back to the Paddock (#).\n\n") +
                QStringLiteral("Do you wish to proceed?"),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    int fixed = 0, reset = 0;
    QStringList affected;
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] {
            Global::ResetBusyCursor();
            dbUtil::HideStatusBarProgress();
        });
        const RecordRepairs::TStatusText status(QStringLiteral("Fixing CropCodes"));
        try {
            RecordRepairs::FixInvalidCropCodes(fixed, reset, affected);
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), title);
        }
    }
    try {
        RecalculateAffected(affected);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), title);
    }
    VekMessage::ShowMessageBox(title, QStringLiteral("Please Note"),
                               QStringLiteral("Process Complete") + QStringLiteral("\n\n") + QString::number(fixed) +
                                   QStringLiteral(" records were fixed.") + QStringLiteral("\n\n") +
                                   QString::number(reset) + QStringLiteral(" records were reset to Paddock."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

} // namespace

void RecalculateAffected(const QStringList &Affected)
{
    // The guard is set before the loop, so an exception from one key's totals cannot leave the
    // program in that key's budget mode. -999 is the id passed when no budget applies.
    const auto none = qScopeGuard([] { PadGlobals::SetBudgetMode(false, -999); });
    auto &services = Registry::Entry<RecDeleteServices::TServices>();
    for (const QString &key : Affected) {
        const RecordRepairs::TAffected a = RecordRepairs::SplitAffectedKey(key);
        // The mode is set anew for each key, so a plain key after a budget key does not inherit
        // its budget. A key of type 3 with PABRID 12 gives (true, 12); one of type 1 with PABRID
        // 12 gives (false, -999).
        PadGlobals::SetBudgetMode(a.PABRType == 3, a.PABRType == 3 ? a.PABRID : -999);
        // The calculation is a registered service. Where none is registered the keys are passed
        // over without an error.
        if (services.CalculateTotalsForPaddockYear)
            services.CalculateTotalsForPaddockYear(a.PdkID, a.Year, false);
    }
}

// True tells that the mode has a repair, not that it changed something: declining the question in
// modes 4 to 6 also gives true.
bool RunRepair(int Mode)
{
    switch (Mode) {
    case 3:
        RecordRepairs::FixP2PLivestockDuplicates();
        return true;
    case 4:
        FixCroppingDuplicates();
        return true;
    case 5:
        FixInvalidCropCodes();
        return true;
    case 6:
        FixInvalidLabourCosts();
        return true;
    default:
        return false;
    }
}

} // namespace DataMaintenance
