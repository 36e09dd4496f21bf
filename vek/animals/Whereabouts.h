#pragma once
// Where an individual animal is: its movement rows (SA_StkdPdks), the mob and paddock of SA_AllAnimals kept from
// the latest of them, and the status changes that go with a movement. Database errors reach the caller.

#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TAnimalList;

namespace Whereabouts {

// The ordering key of a movement row: the date's whole day number plus Sequence / 100000000.
double MakeDateSequence(int Sequence, TDateTime Date);
// A job that takes an animal out of its mob leaves it where it was, except where the zero destination is the
// point: sales, agistments, transfers and alterations of mob numbers.
bool KeepsZeroDestination(int OperationID);
// One movement row, then the animal's whereabouts again. A Sequence of -2 is written as 0; a ClientID of 0 means
// the current client.
void InsertSAStkdPdk(int AnimalID, int JobNo, int Sequence, int OperationID, TDateTime Date, int FromMobID,
                     int FromPdkID, int ToMobID, int ToPdkID, int ClientID);
// The movement row alone, for a caller that writes the animal's whereabouts itself.
void InsertSAStkdPdkRow(int AnimalID, int JobNo, int Sequence, int OperationID, TDateTime Date, int FromMobID,
                        int FromPdkID, int ToMobID, int ToPdkID, int ClientID);
// MobID and PdkID from the destination of the animal's latest movement row (by date, sequence, then the order
// written), -99 without one, -9 for status 3, 4 or 5; clears RecalcWhereabouts. Nothing for an AnimalID below 1.
void RecalculateWhereabouts(int AnimalID);
// The statement of that recalculation, for the animal bound as ":AnimalID".
const QString &RecalculationStatement();
// Status and its date (NULL for a null variant), the sex when a code is given, OffFarm cleared when the mob or the
// paddock is above 0; the whereabouts follow unless both are -9. The ClientID has no effect.
void UpdateAnimalStatus(int AnimalID, int MobID, int PdkID, int Status, const QVariant &StatusDate,
                        const QString &SexCode, int ClientID);

void SetAnimalCurrent(int AnimalID, int MobID, int PdkID, TDateTime Date);
void SetAnimalAgistedAway(int AnimalID, int MobID, int PdkID, TDateTime Date);
// These pass -9, -9: the status alone changes.
void SetAnimalTransferredOut(int AnimalID, TDateTime Date);
void SetAnimalDead(int AnimalID, TDateTime Date);
void SetAnimalSoldLive(int AnimalID, TDateTime Date);
void SetAnimalSoldSlaughtered(int AnimalID, TDateTime Date);

// Where the animal's latest movement row before (Date, Sequence) put it, and that row's date; 0, 0 and Date when
// there is none. A row of Date counts when its sequence is smaller; 99999999 (or -1) takes in the whole day.
void GetAnimalPositionBefore(int AnimalID, int Sequence, TDateTime &FoundDate, TDateTime Date, int &ToMobID,
                             int &ToPdkID);
// The same for an AnimalID given as text (0 when it is no number).
void GetAnimalPositionBefore(const QString &AnimalID, int Sequence, TDateTime &FoundDate, TDateTime Date, int &ToMobID,
                             int &ToPdkID);
// GetAnimalPositionBefore for many animals at once, in a few statements: the destination (mob, paddock) of each
// animal's latest row before (Date, Sequence), by AnimalID; an animal without such a row (or whose row names
// neither) is not in the answer.
QHash<int, QPair<int, int>> GetAnimalPositionsBefore(const QList<int> &AnimalIDs, int Sequence, TDateTime Date);
// The latest movement row before (Date, Sequence) with both ends' mobs (code, description, category,
// sub-category) and paddock names; IDs 0 and empty texts when there is none.
struct TAnimalPositionDetails {
    TDateTime TheDate = 0;
    int ToMobID = 0, ToPdkID = 0;
    QString ToMobCode, ToQMZDesc;
    int ToCatID = 0;
    QString ToSubCatID, ToPdk;
    int FromMobID = 0, FromPdkID = 0;
    QString FromMobCode, FromQMZDesc;
    int FromCatID = 0;
    QString FromSubCatID, FromPdk;
};
void GetAnimalPositionDetails(int AnimalID, int Sequence, TDateTime Date, TAnimalPositionDetails &Details);
// The animal's position just before (Date, Sequence) with mob code and paddock name: the destination of that row,
// or its source where the destination is 0 unless the job is a sale, agistment, transfer or alteration of mob
// numbers. False, with -99, -99 and empty names, for an AnimalID below 1 or without an earlier row.
bool GetAnimalPositionAt(int AnimalID, int Sequence, int &MobID, TDateTime Date, int &PdkID, QString &MobCode,
                         QString &PdkName);
// The animal's mob and paddock at the date and sequence, with the mob code and paddock name, as the imports ask
// for it: GetAnimalPositionAt's rule; false with -99, -99 when there is none.
bool GetAnimalWhereabouts(int AnimalID, int Sequence, int &MobID, QString &PdkName, QString &MobCode, int &PdkID,
                          TDateTime Date);
// The position just before (Date, Sequence) of each selected stored animal of the list.
void FillAnimalPositions(const TAnimalList &Animals, int Sequence, TDateTime Date);

// The date of the mob's latest stocking row on the paddock; 1 January 1901 without one or for 0, 0.
TDateTime GetMobPdkLastStockingDate(int MobID, int PdkID);

} // namespace Whereabouts
