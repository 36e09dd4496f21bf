#pragma once
// The registered clients as a list of names with their client information, for the screens that let the user
// choose clients (the contract grower report).

#include <QStringList>

class TClientList;

namespace MultiClient {

// Fills List with the user's clients (Options 1: the main client too) and Names with one line per client name,
// in the same order. False when the register could not be read.
bool FillClientInfoList(TClientList &List, QStringList &Names, int Options);

} // namespace MultiClient
