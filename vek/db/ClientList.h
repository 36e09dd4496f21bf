#pragma once
// The clients of the register as screens and reports read them.

#include <QString>

#include <memory>
#include <vector>

class TClientInfo {
public:
    QString Name;
    QString GUID;
    QString MDBName;
    bool IsMain = false;
    int ClientID = 0;
    QString ContactFirstName, ContactLastName, Address1, Address2, PostCode, State, CustomerNum;
    bool Listed = false;
    QString DatasetCaption, MappingDatasetCaption;
};

// Owns its entries; an entry meant to outlive the list must be duplicated.
class TClientList {
public:
    int Count() const { return int(FItems.size()); }
    int Add(std::unique_ptr<TClientInfo> Info);
    TClientInfo *GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TClientInfo>> FItems;
};

namespace ClientList {

std::unique_ptr<TClientInfo> DuplicateClientInfo(const TClientInfo &Info);
// Address1, then Address2, PostCode and State, each after one blank and only when not empty.
QString ClientAddressLine(const TClientInfo &Info);

} // namespace ClientList
