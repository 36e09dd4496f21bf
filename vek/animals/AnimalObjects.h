#pragma once
// An individual animal as the livestock wizard holds it, and an owning list of them. The register screens fill
// and use more of it as they are built.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <memory>
#include <vector>

// One mating of an animal: the partner and the kind.
struct TMatingsObj {
    int OtherPartyID = 0, PartnerID = 0;
    QString MatingType;
};

class TAnimalObj {
public:
    int AnimalID = 0;
    QString ElectronicID, VisualID, NickName;
    int MobID = 0;
    QString MobCode, Pdk;
    int PdkID = 0;
    QString SexText, SexCode;
    int Status = 0;
    TDateTime BirthDate = 0, AssignedDate = 0, DetachedDate = 0;
    std::vector<TMatingsObj> Matings;
    // Work fields of the wizard's pages.
    bool Selected = false;
    int UnidentifiedMates = 0;
    QString MatingType;
    int SaleSAID = 0;
    QString SaleGroup;
    int SalesClassID = 0;
    double SaleWeight = 0, SalePrice = 0;
    bool DressedOrLive = false;
    int DestPdkID = 0, DestMobID = 0, AdjustType = 0, AdjustPool = 0;

    // The one-letter code, from the sex text when no code is held.
    QString GetSexCode() const;
    TDateTime GetBirthDate() const { return SysUtils::DateOf(BirthDate); }
};

// Owns its animals.
class TAnimalList {
public:
    int Count() const { return int(FItems.size()); }
    TAnimalObj *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    TAnimalObj *Add(std::unique_ptr<TAnimalObj> Animal)
    {
        FItems.push_back(std::move(Animal));
        return FItems.back().get();
    }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TAnimalObj>> FItems;
};
