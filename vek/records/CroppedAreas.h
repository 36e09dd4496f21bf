#pragma once
// The cropped areas of a season as the area lists read them: one statement over the paddocks, their crops and
// management groups, and one area per cropped row with the names of its groups. The list controls show them
// (vek/db/widgets/ListFillPaddocks.h); a job's area list takes them as they are.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TAreaInfo;

namespace dBLists {

// Options of the cropped-area lists (FillAreasEx and ReadCroppedAreas).
enum TFillAreasOption : int {
    faPdkFarmTexts = 1, // list items: variety, paddock and farm (else crop and variety)
    faByFarm = 2,       // sorted, and outlines grouped, by farm (else by crop)
    faPerennialsOnly = 4,
    faFodderOnly = 8,
    faActiveOnly = 0x20,
    faNoFodder = 0x40,
    faCurrentPdksOnly = 0x80,
};

} // namespace dBLists

namespace CroppedAreas {

// One area of the list, with its management groups and, for the seed company, its seed line (0 none).
struct TCroppedArea {
    std::unique_ptr<TAreaInfo> Area;
    QStringList Groups;
    int LineNo = 0;
};

// The statement of the areas (options as above; the texts option does not matter here); CustomSQL replaces the
// program's query. AcquirerID -777: no acquirer or contract; above 0: that acquirer's. PdkID above 0: that paddock's.
// In budget mode the budget's crops.
QString CroppedAreasSQL(int Options, const QString &Year, const QString &CustomSQL, int AcquirerID, int PdkID);
// The areas of the statement in its order; a farm FarmIncluded refuses is left out (every farm without it). Raises
// on a failed query.
std::vector<TCroppedArea> ReadCroppedAreas(int Options, const QString &Year, const QString &CustomSQL, int AcquirerID,
                                           int PdkID, const std::function<bool(const QString &Farm)> &FarmIncluded);

} // namespace CroppedAreas
