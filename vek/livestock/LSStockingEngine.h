#pragma once
// The only writer of the stocking history LS_StkdPdks. Each routine works on one mob in one paddock for one job:
// it closes the mob's open row there, writes the job's own row and clears stale current flags; most also write
// the job's attribute row. JobNo 0 means the wizard's job (wizard mode: the numbers are drawn into LSWizardData
// when unset and the attribute row is written); a real JobNo replays a saved job (its attribute row is read).
// Database errors reach the caller, whose transaction rolls back; AddMoveRecord alone reports and goes on.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace LSStockingEngine {

void MoveTheseOut(int FromPdkID, int ToPdkID, int MobID, TDateTime Date, TDateTime Time, const QString &Group,
                  int Tally, double DaysIn, bool WriteMove, bool Display, int JobNo, int Sequence, bool DeleteOldMoves,
                  bool SelectByIAR, int AttributeID);
void MoveTheseOutForWizardJob(int FromPdkID, int ToPdkID, int MobID, TDateTime Date, TDateTime Time,
                              const QString &Group, int Tally, double DaysIn, bool WriteMove, bool Display,
                              bool SelectByIAR);
void MoveTheseIn(int FromPdkID, int ToPdkID, int MobID, TDateTime Date, TDateTime Time, int Tally, const QString &Group,
                 double DSE, double BodyWgt, double CsIn, double DaysIn, const QString &BCDExcept, double X, double Y,
                 double Z, int JobNo, int Sequence, bool WriteAttributes, int AttributeID);
void CrateNewMob(int PdkID, int MobID, const QString &Group, TDateTime Date, int Tally, const QString &BCDExcept,
                 int JobNo, int Sequence, int ClientID, double DSE, double CS);
void AttributeChanges(int PdkID, int MobID, int WeightNameID, TDateTime Date, double DSE, double CS, double BodyWgt,
                      double DaysIn, double MinWeight, double MaxWeight, double TallyWeighed, double WOSB,
                      bool IsActual, bool Mated, bool Pregnant, bool Wet, bool NewRow, int OneEmbryo, int TwoEmbryos,
                      int ThreeEmbryos, int FourEmbryos, int AttributeID, int JobNo, int Sequence,
                      const QString &BCDExcept, bool CurrentOnly);
void LSGroupNameChange(int PdkID, int MobID, const QString &NewGroup, TDateTime Date, bool CloseCurrent, int JobNo,
                       int Sequence);
// Reported to the error trap as "Update_Moves"; only the trap's abort answer reaches the caller.
void AddMoveRecord(bool Display, int MobID, const QString &Group, bool SelectByIAR, int Tally, int ToPdkID,
                   int FromPdkID, int Sequence, int JobNo, TDateTime Time, TDateTime Date);
void ClearOlderCurrentFlags(int Sequence, int MobID, int PdkID, int ClientID, TDateTime Date);
// The job's attribute row of the mob and paddock; the outputs keep their values without one. True when there is one.
// While one lives, the engine keeps in memory which mobs of the current client may stand in which paddocks (have a
// current row), read once when it starts: looking for a mob's current row where it has none, as most moves in do,
// then reads nothing instead of the mob's whole history there. Every write of the stocking rows must come through
// the engine while it lives (the stock rebuild's replay).
class TCurrentRowsScope {
public:
    TCurrentRowsScope();
    ~TCurrentRowsScope();
    TCurrentRowsScope(const TCurrentRowsScope &) = delete;
    TCurrentRowsScope &operator=(const TCurrentRowsScope &) = delete;

private:
    bool FOwns = false;
};

bool ReadJobAttributes(int JobNo, int MobID, int PdkID, QString &BCDExcept, double &Z, double &Y, double &X,
                       double &BodyWgt, double &CS, double &DSE);

} // namespace LSStockingEngine
