#pragma once
// Stock numbers as the report selectors see them: the pending-message table that says a business unit's stock
// numbers need rebuilding, the mob-list query text the selectors reuse, and the rebuild they offer: the current
// business unit's, and the batch over business units with its log.

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QString>

#include <functional>

class TProgress;
class TStringList;

namespace LSStockNumbers {

// LS_Messages.MsgType of "stock numbers need rebuilding".
constexpr int kMsgStockNumbers = 1;
// The option set the report selectors pass.
constexpr int kReportRebuildOptions = 17;

// The mob-list query of the livestock browse module for report selectors: mob code, sex, year born, tag,
// nickname, category and subcategory of LS_MobsList with its category and subcategory, plus MobID and ClientID.
QString MobsListForReportsSQL();

// The bits of the batch's mode.
enum TRebuildMode : int {
    rmAllUnits = 1,    // the dialog's Rebuild runs the batch
    rmInteractive = 2, // question, message boxes and progress
    rmWriteLog = 4,
    rmShowLog = 8,
    rmStopAtFailure = 16, // at the first business unit that cannot be opened
    rmNoQuestion = 32,    // no question and no closing note
};
// The main window's command for all business units.
constexpr int kAllUnitsRebuildOptions = rmAllUnits | rmInteractive | rmWriteLog | rmShowLog | rmStopAtFailure;

// (options, business units: names with client IDs as objects, start date: -1 each unit's earliest pending day,
// 0 every transaction)
// Installs another rebuild (tests of the callers); an empty one puts the batch back.
struct TRebuilder : std::function<void(int Options, const TStringList &BusinessUnits, TDateTime StartDate)> {
    using function::function;
    using function::operator=;
};

// The batch over the business units (an empty list: every one the user may open).
void RebuildStockNumbers(int Options, const TStringList &BusinessUnits, TDateTime StartDate);

// ---- The batch over business units (LSStockNumbersBatch.cpp)
// The log of a batch run on Day: "yyyymmdd" + "LSRebuild.txt" in the program's documents folder.
QString RebuildLogFileName(TDateTime Day);
// For each business unit (none or empty: the register's, by name) in turn: switch to it, rebuild from FromDate
// (-1: its earliest pending day, skipped when it has none; 0: every transaction) and remove its pending messages;
// a unit that cannot be opened is logged and passed over (with rmStopAtFailure the batch stops there), one whose
// rebuild fails keeps its messages. The unit current at the start is current again at the end. Only
// administrators. The log is written once at the end (an old one replaced), its name put in LogFile. Never
// raises; True when the run reached its end.
bool RebuildStockNumbersForBusinessUnits(int Mode, const TStringList *BusinessUnits, TProgress *Progress,
                                         TDateTime FromDate, QString *LogFile = nullptr);

// ---- The current business unit's rebuild (LSStockNumbersRebuild.cpp)
// The earliest day of a pending stock-numbers message: ADate is Default, then that day when there is one (True).
bool GetFirstPendingTransactionDate(TDateTime &ADate, TDateTime Default);
// Rebuilds from the earliest pending message's day when there is one (the lower bound of the settings not
// applied), else from Chosen (0: every transaction, the lower bound applied), with the diary from there on; then
// the messages from the start day on go. A failed rebuild keeps the messages. True when rebuilt.
bool RebuildCurrentBusinessUnit(TDateTime Chosen);

} // namespace LSStockNumbers
