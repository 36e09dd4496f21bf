#pragma once
// The individual animals of the jobs that bring stock onto the farm (purchases, transfers in, agistment returns):
// each line's animals kept in step with the line, the animal page of an agistment return prepared, and the save of
// each animal's part in the job.

#include <QString>

class TStringList;

namespace LSPurchaseAnimals {

// A line of the purchases page as its animals know it.
struct TLineKey {
    int MobID = 0, PdkID = 0, SAID = 0;
    bool operator==(const TLineKey &) const = default;
};

// After a line's post: when its mob, paddock or sale line changed, its animals take the new key.
void UpdateRowAnimalKeys(const TLineKey &Before, const TLineKey &After);
// A line deleted: its animals go back to no mob and paddock, no line and no sex, and leave the job.
void ReleaseRowAnimals(const TLineKey &Line);

// One line of an agistment return: the mob agisted, the agistment paddock it comes from, the mob it arrives as and
// the destination paddock, its head returned and the head it has away.
struct TReturnLine {
    int MobID = 0, AgistPdkID = 0, NewMobID = 0, PdkID = 0, SAID = 0, Tally = 0, CurrentMobTally = 0;
    QString MobCode;
};
// Before the agistment return's animal page: its mode, one row per line, the animals each mob has on its agistment
// paddock as the candidates (taking part when Skip, or editing when the job had them), each set to go where its
// line goes.
void PrepareAnimalPages(const QList<TReturnLine> &Lines, bool Skip);

// Inside the caller's transaction: editing, each animal the job had leaves the job's rows; one no longer taking
// part stands on no mob (a purchase or transfer in) or goes back onto agistment where it was (a return). Each
// taking-part animal new to the register is stored first (one refused is left out). Then a purchase's or transfer's
// animal gets its job row (a purchase with its price and weight), its movement into its mob and paddock and is
// current there; a returned animal its movement from the agistment paddock to its destination, current there, and
// its job row. Errors propagate; animals stored here are new again after a failure.
void SaveJobAnimals(int RecsID);

} // namespace LSPurchaseAnimals
