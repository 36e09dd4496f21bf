#pragma once
// The animal search's statements: the parent search over the animals of one sex, its criteria each used only when
// ticked, typed texts bound, never pasted; and the filter over the animal details view, a statement handed on as
// text (typed texts in single quotes, quotes doubled), with its description and the trade's business units.

#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAnimalObj;

namespace AnimalSearch {

// The parent search's criteria (a criterion counts only with its Use flag).
struct TParentCriteria {
    QString SexCode;
    bool UseMob = false, UsePdk = false, UseBirthDate = false, UseAge = false, UseNickname = false,
         UseTattoo = false, UseStatus = false, UseVisualID = false, UseLocation = false, UseBreed = false;
    // -1: none chosen (the mob, status and breed criteria then add nothing).
    int MobID = -1, PdkID = 0, StatusIndex = -1, BreedID = -1;
    TDateTime BirthFrom = 0, BirthTo = 0;
    double AgeFrom = 0, AgeTo = 0;
    QString Nickname, Tattoo, VisualID;
    // 0 on the farm, 1 off it, 2 all locations.
    int Location = 2;
};

// The parent query: the animals of the sex (upper-cased) and every ticked criterion; status item 8 ("Not
// Current") is any status but 0; the Visual ID is a prefix, its wildcard characters taken as they stand.
QString ParentSearchSQL(const TParentCriteria &Criteria, dbUtil::TBoundValues &Values);
// The hits of the parent query: AnimalID, electronic, visual and other ID, nickname and tattoo.
std::vector<std::unique_ptr<TAnimalObj>> LoadParentHits(const TParentCriteria &Criteria);

// ---- The filter

// The filter's criteria, numbered as the dialog's rows; a criterion counts only while ticked. A list with nothing
// chosen holds -1 (an empty text for the coded lists).
struct TFilterCriteria {
    bool Ticked[32] = {};
    bool Uses(int Tag) const { return Tag > 0 && Tag < 32 && Ticked[Tag]; }
    void Tick(int Tag, bool On = true) { Ticked[Tag] = On; }

    int PdkID = -1;
    bool PdkChosen = false;
    TDateTime BirthFrom = 0, BirthTo = 0;
    double AgeFrom = 0, AgeTo = 0;
    QString Nickname;
    int BreedID = -1;
    int StatusIndex = -1; // 8: any status but current
    QString SexCode;
    int SireID = 0, DamID = 0;
    QString VisualID;
    int Location = 2; // 0 on the farm, 1 off it, 2 all locations, 3 away on agistment
    int FateID = -1;
    TDateTime FateFrom = 0, FateTo = 0;
    int MatingID = -1; // a season chosen after the empty first item
    QString IntroductionCode;
    TDateTime IntroductionDate = 0;
    int BirthRank = 0, WeanRank = 0;
    QString RearType; // the shown rearing type's text
    bool BLUP = true;
    int Set = 0;
    QString Tattoo;
    bool Flagged = true;
    QString BornBy; // the birth type's text
    int PerformanceGroup = 0; // 0: any group
    TDateTime PerformanceDate = 0;
    int TradeKind = -1; // 0 sold, 1 purchased, 2 transferred out, 3 transferred in
    QStringList PartyIDs;
    TDateTime TradeFrom = 0, TradeTo = 0;
    bool CattleStation = false;
};

struct TFilterResult {
    QString SQL, Description, TransferredOut, TransferredIn;
};

// The trade kinds of the filter's trade row, in their item order.
const QStringList &TradeKinds();
// The mob criterion's condition over the current user's mob filter rows (in the work file); empty while the user
// has none.
QString MobFilterCondition();
// The number of the current user's mob filter rows, and the mob field's text for them: "0 Mobs...", the mob code of
// a single mob, or the number and " Mobs...".
int MobFilterCount();
QString MobFilterText();
// The current user's mob filter rows' MobIDs.
QStringList MobFilterIDs();
// "SELECT * FROM SA_AllAnimalsDetails " + Join, then " WHERE " and the initial condition and every ticked
// criterion's condition joined by " AND "; the description names the criteria taken, in their order.
TFilterResult FilterStatement(const TFilterCriteria &Criteria, const QString &Join = QString(),
                              const QString &Initial = QString());

// A party of the trade row: its ID (empty for the first entry, which stands for every party) and its name.
struct TTradeParty {
    QString ID, Name;
};
// The trade kind's parties, the entry for all of them first.
QList<TTradeParty> LoadTradeParties(int TradeKind, bool CattleStation);

} // namespace AnimalSearch
