#pragma once
// Stock numbers as the report selectors see them: the pending-message table that says a business unit's stock
// numbers need rebuilding, the mob-list query text the selectors reuse, and the rebuild they offer.
//
// The rebuild itself belongs to the mob engine; until it exists RebuildStockNumbers changes no data (the
// LS_Messages rows stay, so the selectors ask again next time). A rebuilder can be installed, so callers and
// tests see what would be rebuilt.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>

class TStringList;

namespace LSStockNumbers {

// LS_Messages.MsgType of "stock numbers need rebuilding".
constexpr int kMsgStockNumbers = 1;
// The option set the report selectors pass.
constexpr int kReportRebuildOptions = 17;

// The mob-list query of the livestock browse module for report selectors: mob code, sex, year born, tag,
// nickname, category and subcategory of LS_MobsList with its category and subcategory, plus MobID and ClientID.
QString MobsListForReportsSQL();

// (options, business units: names with client IDs as objects, start date or 0)
using TRebuilder = std::function<void(int Options, const TStringList &BusinessUnits, TDateTime StartDate)>;
// Installs the rebuild; an empty one puts the least form back.
void SetRebuilder(TRebuilder Rebuilder);

void RebuildStockNumbers(int Options, const TStringList &BusinessUnits, TDateTime StartDate);

// ---- The current business unit's rebuild (LSStockNumbersRebuild.cpp)
// The earliest day of a pending stock-numbers message: ADate is Default, then that day when there is one (True).
bool GetFirstPendingTransactionDate(TDateTime &ADate, TDateTime Default);
// Rebuilds from the earliest pending message's day when there is one (the lower bound of the settings not
// applied), else from Chosen (0: every transaction, the lower bound applied), with the diary from there on; then
// the messages from the start day on go. A failed rebuild keeps the messages. True when rebuilt.
bool RebuildCurrentBusinessUnit(TDateTime Chosen);

} // namespace LSStockNumbers
