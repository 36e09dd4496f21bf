#pragma once
// The repairs of activity records that peer-to-peer merging of datasets leaves inconsistent, run by the dataset
// maintenance screen's repair modes without showing it. Each asks first, repairs a group of rows in one
// transaction (a failure keeps the earlier groups repaired and leaves the failing one as it was), reports errors
// through the error trap with its title and ends with "Process Complete".

#include "vek/base/Registry.h"

#include <functional>

namespace RecordRepairs {

// The main window's status-bar progress names the repair while it runs (" Fixing ... Please wait"); the text goes
// with the guard, so that later progress shows the window's own.
class TStatusText {
public:
    explicit TStatusText(const QString &Text);
    ~TStatusText();
    TStatusText(const TStatusText &) = delete;
    TStatusText &operator=(const TStatusText &) = delete;
};

inline constexpr const char *kLivestockTitle = "Fix P2P Livestock Duplicate Records";

// Mode 3: stocking rows of a mob on a paddock recorded twice by different jobs. The copy with the highest job
// number goes from the six livestock tables; the mob statistics' net columns are recomputed, rows left without
// their stocking removed, and the livestock diary rebuilt. Nothing happens in the crop-only editions.
void FixP2PLivestockDuplicates();

// The livestock diary's rebuild from its beginning (tests record it); empty: LADiary's own.
struct TDiaryRebuild : std::function<void()> {
    using function::function;
    using function::operator=;
};

inline constexpr const char *kCropCodeTitle = "Fix Invalid CropCode assignments";
inline constexpr const char *kLabourTitle = "Fix Invalid Labour Costs";

// A changed record's paddock-season: PdkID + "KRN!" + Year + "KRN@" + PABRID + "KRN*" + PABRType (type 3: a
// budget), and its parts read back (a PdkID that is not a number reads 0).
QString AffectedKey(int PdkID, const QString &Year, int PABRID, int PABRType);
struct TAffected {
    int PdkID = 0;
    QString Year;
    int PABRID = 0;
    int PABRType = 0;
};
TAffected SplitAffectedKey(const QString &Key);
// Adds the key when it is missing.
void AddAffected(QStringList &Affected, const QString &Key);

// A cost rounded half away from zero to two decimals, written with a point whatever the locale says.
QString RoundedCost(double Value);

// Mode 6's work: every machinery, manual and mob record whose labour or contract cost disagrees with its labour
// records (those of a total cost above 0) gets the labour records' cost per area, then the total cost of every
// machinery and manual record is recomputed; all in one transaction. Fixed counts the records written, Affected
// gathers their paddock-seasons. Errors propagate after the rollback (Affected keeps what was gathered).
void FixLabourCosts(int &Fixed, QStringList &Affected);

// Mode 5's work: every cropping record (sowing records aside) whose crop code names no crop of its paddock and
// season takes the crop that matches it (harvests by crop and variety, tests and crop monitoring the first crop of
// the paddock and season, the rest by area; budget records among their budget's crops), or "#" (the whole paddock)
// when none does; Fixed and Reset count them. Each invalid row's records are changed in one transaction; an error
// propagates, the earlier rows staying changed and Affected holding their paddock-seasons.
void FixInvalidCropCodes(int &Fixed, int &Reset, QStringList &Affected);

} // namespace RecordRepairs
