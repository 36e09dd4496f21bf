#pragma once
// The animal search's statements: the parent search over the animals of one sex, its criteria each used only when
// ticked; typed texts are bound, never pasted.

#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"

#include <QString>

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

} // namespace AnimalSearch
