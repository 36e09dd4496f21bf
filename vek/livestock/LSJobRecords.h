#pragma once
// The records a livestock job leaves besides the stocking history: the attribute row per job, mob and paddock,
// the statistics row per number change, the split and join lines; and the small stocking lookups of the pages.
// Every value is bound as a parameter, never pasted into the statement.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSMobObjects.h"

#include <QString>

namespace LSJobRecords {

struct TAttributeValues {
    double DSE = 0, CS = 0, BW = 0, MinBW = 0, MaxBW = 0, TallyWeighed = 0, WOSB = 0;
    int WeightNameID = 0;
    bool IsActual = false, Mated = false, Wet = false, Pregnant = false;
    int OneEmbryo = 0, TwoEmbryos = 0, ThreeEmbryos = 0, FourEmbryos = 0;
    double X = 0, Y = 0, Z = 0;
    int AttributeID = 0;
    bool Display = false;
};

// Replaces the job's attribute row of the mob and paddock (ClientID -1: the current client). A DSE of 0 becomes 1,
// or the weight's rating when "LsAutoUpdateLU" is on and BW is above 0.
void UpdateAttributes(int JobNo, int Sequence, int MobID, TDateTime TheDate, int PdkID, const QString &Group,
                      const QString &BCDExcept, const TAttributeValues &Values, int ClientID);

struct TMobStatValues {
    int Rations = 0, Deaths = 0;
    QString Comments, Group;
    int Corrections = 0, Losses = 0, Strays = 0, Transfers = 0, CurrentMobTally = 0, Add = 0, Remove = 0, DeathsSA = 0,
        DeathsReinst = 0, RationsSA = 0, RationsReinst = 0, LossesSA = 0, Found = 0, StraysIn = 0, StraysOut = 0;
    TDateTime LastEdited = 0;
    int ClientID = 0, SANID = 0;
    QString LotNumber;
    double AveWeight = 0;
    int BreedID = 0, MarketCategoryID = 0;
    bool SelectByIAR = false;
};

// Inserts one LS_MobStats row. An invalid MobID is refused with a message; a JobNo or Sequence that is not a
// valid record ID gets a new number for this row only.
void UpdateMobStatistics(int JobNo, int Sequence, int ActivityID, TDateTime TheDate, int MobID, int PdkID,
                         const TMobStatValues &Values);

struct TSplitValues {
    int GoneToMobId = 0, Tally = 0, CurrentMobTally = 0, PdkId = 0, GoneToPdkId = 0;
    QString Group, LotNumber, SubCatID, SRYearBorn;
    int BreedID = 0;
    double AverageLiveweight = 0;
    TDateTime LastEdited = 0;
    int SANID = 0;
};

// Appends one LS_Splits row; SANID only when valid, LastEdited only when set.
void AddSplitRecord(int JobNo, int Sequence, int MobId, TDateTime TheDate, const TSplitValues &Values);

// DSEArea of the paddock; 0 when it is not listed.
double GetPaddockDSEArea(int PdkID);
// The group of the mob's latest row in the paddock (current rows only when CurrentOnly), trimmed; empty when none.
QString GetMobGroupInPaddock(int PdkID, int MobID, bool CurrentOnly);

// The current rows of the group in the paddock, as lines "MobID<TAB>Tally", and their total.
void FillMobsGroupCurrent(int PdkID, const QString &Group, TMobsGroupObj &MobsGroup);
// The group's rows in the paddock in force on the day.
void FillMobsGroupAtDate(int Sequence, int PdkID, const QString &Group, TDateTime Date, TMobsGroupObj &MobsGroup);

} // namespace LSJobRecords
