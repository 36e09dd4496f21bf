/*
 * Switches between the demonstration dataset and client 1, and moves the demonstration data
 * forward by a year. The move has two stages driven by two tables: RowShifts lists tables changed
 * row by row in descending order, ShiftStatements the fields changed by UPDATE wherever they
 * occur. Tables of the first stage are excluded from the matching statement of the second, so the
 * two lists must be changed together or a value moves twice or not at all. SetDemoDataDates guards
 * and confirms the run, and ShiftDemoDates does it.
 */
#include "vek/shell/DemoData.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QApplication>

#include <algorithm>
#include <QScopeGuard>

namespace DemoData {

using namespace ScafoldCommands;

namespace {

// A function entered in the registry takes the place of the form's refresh. With neither an entry
// nor a form, nothing is refreshed.
void RefreshAfterSwitch(bool ShowReminders)
{
    if (Registry::Entry<TRefreshAfterSwitch>())
        Registry::Entry<TRefreshAfterSwitch>()(ShowReminders);
    else if (TScafoldForm *form = ScafoldFormInstance())
        form->RefreshAfterClientSwitch(ShowReminders);
}

// Routine name handed to SQLOperateOnAll with each statement.
const QString kRoutine = QStringLiteral("Scafold.SetDemoDataDates1Click()");

} // namespace

// Toggles on the current client: from 2 it goes to client 1, from any other it goes to 2. The way
// back therefore leads to client 1 even if another client was open before. In enterprise mode it
// does nothing.
void DemoSwitch()
{
    if (EnterpriseMode())
        return;
    TScafoldForm *form = ScafoldFormInstance();
    // The order of the tests matters: the form is checked for null before it is used, and a
    // crop-only edition skips the pasture budget check altogether. A false result from that check
    // cancels the switch while the old dataset is still open.
    if (!CropOnlyEdition() && form && !form->CheckPastureBudgets(true))
        return;
    // A client has been chosen in this run: the window does not ask for one when it is next activated.
    if (form)
        form->ClientChoiceSuppressed = true;
    TLongCommand bracket;
    // Reminders are asked for when entering client 2 and not when leaving it.
    if (MultiClient::CurrentClientID == 2) {
        ClientScreenSwitch::SwitchToDB(1, {}, {}, nullptr);
        RefreshAfterSwitch(false);
    } else {
        ClientScreenSwitch::SwitchToDB(2, {}, {}, nullptr);
        RefreshAfterSwitch(true);
    }
}

// Built on the first call and kept, so the returned reference stays valid for the rest of the run.
// An entry holds the field to look for, the part of the UPDATE from SET onwards, and the tables to
// pass over for that field.
const QList<TShiftStatement> &ShiftStatements()
{
    static const QList<TShiftStatement> statements = [] {
        QList<TShiftStatement> s;
        // Shortens the entries below; leaving out the last argument means that no table is
        // excluded for the field.
        const auto days = [&s](const char *Field, const char *Tail, QStringList Excluded = {}) {
            s.append({QString::fromLatin1(Field), QString::fromLatin1(Tail), std::move(Excluded)});
        };
        // Both diaries are excluded because RowShifts moves their TheDate. The exclusion holds for
        // this field alone: other listed date fields in a diary still go through their own
        // statements. Adding 365 counts days, not calendar years, so 1 March 2023 becomes 29
        // February 2024.
        days("TheDate", "SET thedate = thedate+365 ", {QStringLiteral("PA_DIARY"), QStringLiteral("LA_DIARY")});
        days("OutDate", "SET Outdate = Outdate+365");
        days("EndDate", "SET Enddate = Enddate+365");
        days("EmailDate", "SET EmailDate = EmailDate+365");
        days("PrintDate", "SET PrintDate = PrintDate+365");
        days("MostRecentPurchaseDate", "SET MostRecentPurchaseDate = MostRecentPurchaseDate+365");
        days("StartOrRecheckedDate", "SET StartOrRecheckedDate = StartOrRecheckedDate+365");
        days("EstimatedBudBurst", "SET EstimatedBudBurst = EstimatedBudBurst+365");
        days("EstimatedHarvestDate", "SET EstimatedHarvestDate = EstimatedHarvestDate+365");
        days("AmendedDate1", "SET AmendedDate1 = AmendedDate1+365");
        days("AmendedDate2", "SET AmendedDate2 = AmendedDate2+365");
        days("AmendedDate3", "SET AmendedDate3 = AmendedDate3+365");
        days("ProcessDate", "SET ProcessDate = ProcessDate+365");
        days("LockedUp", "SET LockedUp = LockedUp+365");
        days("ExpieryDate", "SET ExpieryDate = ExpieryDate+365");
        days("ManufactureDate", "SET ManufactureDate = ManufactureDate+365");
        days("DayStartTime", "SET DayStartTime = DayStartTime+365");
        days("BreakStartTime", "SET BreakStartTime = BreakStartTime+365");
        days("BreakEndTime", "SET BreakEndTime = BreakEndTime+365");
        days("DayEndTime", "SET DayEndTime = DayEndTime+365");
        days("CertificationExpiryDate", "SET CertificationExpiryDate = CertificationExpiryDate+365");
        days("LstUpdate", "SET LstUpdate = LstUpdate+365");
        days("DueDate", "SET DueDate = DueDate+365");
        days("ArrivedOn", "SET ArrivedOn = ArrivedOn+365");
        // Bracketed because Date is also the name of a built-in function in Access SQL.
        days("Date", "SET [Date] = [Date]+365");
        days("DateCollected", "SET DateCollected = [DateCollected]+365");
        days("LifeBegin", "SET LifeBegin = [LifeBegin]+365");
        days("LifeEnd", "SET LifeEnd = [LifeEnd]+365");
        days("Fromthedate", "SET Fromthedate = Fromthedate+365");
        days("Tothedate", "SET Tothedate = Tothedate+365");
        days("EarliestHarvestDate", "SET EarliestHarvestDate = EarliestHarvestDate+365");
        days("GrowthIDLastUpdated", "SET GrowthIDLastUpdated = GrowthIDLastUpdated+365");
        days("DOP", "SET DOP = DOP+365");
        days("LBAM", "SET LBAM = LBAM+365");
        days("BirthDate", "SET BirthDate = BirthDate+365");
        days("StatusDate", "SET StatusDate = StatusDate+365");
        days("PregTestDate", "SET PregTestDate = PregTestDate+365");
        days("Purchased", "SET Purchased = Purchased+365");
        days("StartDate", "SET Startdate = Startdate+365");
        days("LastCalibrationDate", "SET LastCalibrationDate = LastCalibrationDate+365");
        // From here on the fields hold year numbers and move by 1, so 2023 becomes 2024. The six
        // excluded tables are the ones whose Year is moved by RowShifts; without the exclusion
        // they would end up two years ahead.
        days("Year", "SET Year = [year]+Val(\"1\") ",
             {QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"), QStringLiteral("FPYStats"),
              QStringLiteral("FPYStats_Budget"), QStringLiteral("MonthTot"), QStringLiteral("DayTotal")});
        days("CropYear", "SET CropYear = [CropYear]+Val(\"1\") ");
        days("RetiredYear", "SET RetiredYear = [RetiredYear]+Val(\"1\") ");
        days("Year1", "SET Year1 = [year1]+Val(\"1\") ");
        days("Year2", "SET Year2 = [year2]+Val(\"1\") ");
        days("ShearYear", "SET ShearYear = [Shearyear]+Val(\"1\")");
        days("Season", "SET Season = [Season]+Val(\"1\") ");
        return s;
    }();
    return statements;
}

// The sort order is part of the method. With rows for 2022 and 2023, the 2023 row becomes 2024
// first and leaves 2023 free for the other; ascending, 2022 would become 2023 while that year is
// still taken. A table added here needs its field excluded in ShiftStatements as well.
const QList<TRowShift> &RowShifts()
{
    static const QList<TRowShift> shifts = {
        {QStringLiteral("Select * from Monthtot order by [Year] DESC"), QStringLiteral("Monthtot"), QStringLiteral("Year")},
        {QStringLiteral("Select * from DayTotal order by [Year] DESC, Month DESC"), QStringLiteral("DayTotal"),
         QStringLiteral("Year")},
        {QStringLiteral("Select * from CropStats order by [Year] DESC"), QStringLiteral("CropStats"), QStringLiteral("Year")},
        {QStringLiteral("Select * from CropStats_Budget order by [Year] DESC"), QStringLiteral("CropStats_Budget"),
         QStringLiteral("Year")},
        {QStringLiteral("Select * from FPYStats_Budget order by [Year] DESC"), QStringLiteral("FPYStats_Budget"),
         QStringLiteral("Year")},
        {QStringLiteral("Select * from FPYStats order by [Year] DESC"), QStringLiteral("FPYStats"), QStringLiteral("Year")},
        {QStringLiteral("Select * from LA_Diary order by [TheDate] Desc"), QStringLiteral("LA_Diary"),
         QStringLiteral("TheDate")},
        {QStringLiteral("Select * from PA_Diary order by [TheDate] Desc"), QStringLiteral("PA_Diary"),
         QStringLiteral("TheDate")},
    };
    return shifts;
}

// Moves the main database, whichever dataset that is; it does not check for client 2 itself. Each
// run adds to the present values, so running it twice moves the data by two steps.
void ShiftDemoDates()
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // An open transaction is committed first: the shift runs statement by statement and is not undone as a whole.
    if (db->Connected() && db->InTransaction())
        db->Commit();
    // The connection is held open across the many separate queries and statements below. The
    // former setting is remembered and the guard restores it, after an exception too.
    const bool kept = db->KeepConnection();
    db->SetKeepConnection(true);
    if (!db->Connected())
        db->Open();
    const auto release = qScopeGuard([db, kept] { db->SetKeepConnection(kept); });

    TStringList found;
    ovData::ovSession()->GetTableNames(db->DatabaseName(), QStringLiteral("*"), false, false, found);
    const QStringList tables = found.ToStringList();
    // Ignores case, because names are written differently from place to place: this file alone has
    // both "Monthtot" and "MonthTot".
    const auto exists = [&tables](const QString &Table) {
        return std::any_of(tables.begin(), tables.end(),
                           [&](const QString &t) { return t.compare(Table, Qt::CaseInsensitive) == 0; });
    };

    // Descending order, so that no row takes the year (or date) of a row not yet moved.
    for (const TRowShift &shift : RowShifts()) {
        if (!exists(shift.Table))
            continue; // a dataset without the table has nothing of it to move
        auto rows = dbUtil::OpenQuery(shift.SQL, dbUtil::ooLive | dbUtil::ooReRaise);
        // Looked up once per table; the field object follows the dataset's current row, so the
        // loop reads and writes through it for each record.
        TField *field = rows->FieldByName(shift.Field);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // An empty value stays empty. Read as a number or date it would count as zero and be
            // given a made-up year or date.
            if (field->IsNull())
                continue;
            rows->Edit();
            // The field name decides the step: a Year of 2023 is written as 2024, while TheDate
            // moves by 365 days and keeps its time of day, as whole days are added.
            if (shift.Field == QLatin1String("Year"))
                field->SetAsString(QString::number(field->AsInteger() + 1));
            else
                field->SetAsDateTime(field->AsDateTime() + 365);
            rows->Post();
        }
    }

    for (const TShiftStatement &s : ShiftStatements()) {
        // An invalid QVariant stands for no exclusions; otherwise the list of table names is
        // passed.
        const QVariant excluded = s.Excluded.isEmpty() ? QVariant() : QVariant(s.Excluded);
        // A failing table is reported with its statement; Abort in the error trap ends the whole command.
        dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"), s.Tail, s.Field, excluded, false, db, kRoutine, false, true);
    }

    // The follow-up work waits until both stages are through, so that the rebuild and the check
    // below see the moved dates.
    dbUtil::RunSQL(QStringLiteral("DELETE from EditDelete"));
    // Asks whether the screen is available before opening it, so a program without that screen
    // passes over the step. The rebuild is also left out when livestock is not in use.
    if (LivestockInUse() && ScreenAvailable(ScafoldCommands::Screen<"RebuildLADiary">()))
        OpenScreen(ScafoldCommands::Screen<"RebuildLADiary">());
    if (ScreenAvailable(ScafoldCommands::Screen<"ValidatePAD">()))
        OpenScreen(ScafoldCommands::Screen<"ValidatePAD">(), {-1, 2});
}

// Returns without a message unless the OlvenmarAcceptance flag is set, and after that goes ahead
// on a Yes alone. The cursor is reset before either test, so the question does not appear under a
// busy cursor.
void SetDemoDataDates()
{
    Global::ResetBusyCursor();
    if (!ClientFeatures::OlvenmarAcceptance)
        return;
    if (VekMessage::AskYesNoCancel(QApplication::applicationName(), QStringLiteral("Confirmation"),
                                   QStringLiteral("This procedure will ADD 365 to all tables with Date fields and ADD 1 "
                                                  "to all tables with Season/Year fields.\n\nDo you wish to proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::BeginBusyCursor();
    const auto cursor = qScopeGuard([] { Global::ResetBusyCursor(); });
    // An abort ends the command quietly, with neither an error nor the completion box. Other
    // exceptions are shown after the cursor has been reset by hand, because the guard acts only
    // once the error box is closed and the function returns.
    try {
        ShiftDemoDates();
    } catch (const EAbort &) {
        return;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SetDemoDataDates"));
        return;
    }
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("Process Complete ... Update Year born in Moblist"), VekMessage::mkNote,
                               VekMessage::taCenter);
}

// Binds both commands to their menu items; the conditions for running them are tested in the
// commands at each click, not here.
void RegisterDemoDataCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("DemoSwitch"), DemoSwitch);
    Scafold::RegisterMenuCommand(QStringLiteral("SetDemoDates1"), SetDemoDataDates);
}

} // namespace DemoData
