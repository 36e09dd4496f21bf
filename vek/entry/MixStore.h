#pragma once
// Saved mixes: named sets of lines in the mix table of an activity, saved from an entry page and listed, renamed and
// deleted by name. Every read and change is limited to the open client's mixes, and names are bound as values, so
// any text is a valid name and a shared file keeps other clients' mixes apart.

#include "vek/records/PadOperations.h"

#include <QList>
#include <QString>

// A mix line of the livestock and transport pages, read by position: items 1 to 4 (a fifth: the transport
// combination), values 1 to 4 (the first the rate) and two flags. Saved only to the livestock and transport tables.
class TLSMixInfo : public TMixInfo {
public:
    int Items[5] = {0, 0, 0, 0, 0};
    double Values[4] = {0, 0, 0, 0};
    bool Flags[2] = {false, false};
};

namespace MixStore {

struct TMixTable {
    QString Component; // the direct-tables dataset the rows are written through
    QString Table;
    // Crop-monitoring mixes only: the kind and crop written with each row (-1: not a crop-monitoring table).
    int CmonType = -1;
    int CropID = 0;
};

// The mix table of an activity (CommonCropID: the common crop of the job's areas, for activity 18); any other
// activity raises "Unknown mix type in Mixes form!".
TMixTable MixTableForActivity(int ActivityID, int CommonCropID = 0);

// The size of the mix table's MixName column, and a name as the table keeps it: cut to that size, so that a longer
// typed name is looked up, replaced and saved under the name stored.
int NameSize(const TMixTable &Mix);
QString StoredName(const TMixTable &Mix, const QString &Name);
// Whether the open client has a mix of this name (any letter case).
bool MixExists(const TMixTable &Mix, const QString &Name);
// Deletes the open client's rows of the mix (any letter case), logging each deletion.
void DeleteMix(const TMixTable &Mix, const QString &Name);
// Gives the open client's rows named OldName (any letter case) the name NewName; a mix already so named is joined.
void RenameMix(const TMixTable &Mix, const QString &OldName, const QString &NewName);
// Appends one row per line under Name through the direct table of the mix, with the fields its table takes. The
// livestock and transport tables take TLSMixInfo lines only, the others any line; a line a table cannot take
// raises before anything is written.
void SaveMixLines(const TMixTable &Mix, const QString &Name, const QList<const TMixInfo *> &Lines);

} // namespace MixStore
