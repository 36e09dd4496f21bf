#pragma once
// The viticulture-only dataset: a client dataset kept for vineyards alone, marked by its own settings row
// "VitOnly", and the flags kept beside it ("VitOnlyPromoted"). The rows live in the dataset's Config table under
// client ID -2, so every client sharing that database file sees them.
//
// The master crop (ViticultureMasterCrop.h), the copies of its configuration (ViticultureConfigCopy.h) and the
// fixed monitoring items (below) complete what a viticulture-only dataset gets when an administrator opens it.

#include <QString>

#include <exception>
#include <functional>

namespace ViticultureOnly {

// The box every routine here shows for an error it catches: "ViticultureOnly." + Routine + "()", the quoted domain
// of a flag routine (when Domain is not null), the message.
void ShowFailure(const QString &Routine, const QString &Domain, std::exception_ptr E);
// Runs Work in one transaction of the client database (or joins the caller's); a failure rolls back what Work did,
// is shown as above and gives False.
bool RunInOneTransaction(const QString &Routine, const std::function<void()> &Work);

// The client's dataset is viticulture-only. Never in the crop-diary edition; in the enterprise edition always with
// the viticulture edition, else the dataset's "VitOnly" flag (of the client asked); in the others never without
// the viticulture edition, always for the default client 1, else the open dataset's flag.
bool IsVitOnlyDataset(int ClientID);
// The flag's row holds a number other than 0; False without a row. A client ID below 1 is the open client; another
// client's flag is read from its dataset's file. A failure is shown and gives False.
bool VitiGetConfigFlag(const QString &Domain, int ClientID = -1);
// Writes "1" or "0" (into another client's dataset file for another client ID); "VitOnly" set to True also sets
// the global key "Viticulture" to False. False after a shown failure.
bool VitiSetConfigFlag(const QString &Domain, bool Value, int ClientID = -1);
// Marks the open viticulture-only dataset promoted (administrators only, once).
void VitiAutoPromoteCurrentDataset();

// The fixed monitoring items of a viticulture-only dataset (-100 to -103): renamed from their old names once,
// given their fixed IDs (the item, its crops' rows, the monitoring records and the columns the field list names
// as referring to it, the paddock-year details) and listed for the master crop, all in one transaction. In
// viticulture mode and for an administrator only; errors are shown with the routine's name. True when in place.
bool VitiAddHardwiredCMonItems();

} // namespace ViticultureOnly
