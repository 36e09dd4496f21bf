#pragma once
// Upgrade steps that change record rows with plain SQL, possibly in several client datasets, collect one entry
// per changed record here; ProcessList then recomputes each record's crop and paddock-year costs and its diary
// day in the client that owns it, switching clients as needed and back to the one open before.

#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TProgress;

class TCostsAndDiaryValidateObj {
public:
    int ClientID = 0;
    int ActivityID = 0;
    TDateTime TheDate = 0;
    int PdkID = 0;
    QString Year;
    QString CropCode;
    double Area = 0;
    dbRecs::TRecsIDSet RecsIDs;
};

class TCostsAndDiaryValidateObjList {
public:
    void Add(int ClientID, int ActivityID, TDateTime TheDate, int PdkID, const QString &Year, const QString &CropCode,
             double Area, const dbRecs::TRecsIDSet &RecsIDs);
    TCostsAndDiaryValidateObj *Items(int Index) const;
    int Count() const { return static_cast<int>(FItems.size()); }

    // Processes the entries in list order. Entries are not grouped by client: each entry of another client than
    // the open one switches to it. A failed switch raises "...failed switching to ClientID : n"; whatever ends
    // the processing, the client open at the start is switched back to when any switch was attempted, and the
    // entries done before keep their results.
    void ProcessList(std::uint16_t SwitchOptions, std::uint16_t ValidateOptions, TProgress *Progress);

private:
    std::vector<std::unique_ptr<TCostsAndDiaryValidateObj>> FItems;
};

namespace CostsAndDiaryValidate {

// The client data updates' recalculation of costs and diary days (ClientDataServices::TCostsAndDiaryRecalculation)
// becomes a validation list processed with a fast switch that keeps the main panel.
void Register();

} // namespace CostsAndDiaryValidate
