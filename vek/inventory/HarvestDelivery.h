#pragma once
// The harvest delivery import: the grain receival authority's delivery file matched, through the import value
// mapper, to the client's crop-paddock areas, destinations, harvest classes and monitoring items, and imported as
// harvest records with their notes and test results.

#include "vek/inventory/ImportMapper.h"

namespace HarvestDelivery {

constexpr int ImportType = 10;

// The four pages of the import for a season: "CropVarPdk" (mandatory), "Site", "LoadGrade" and "HarvMon".
void AddPages(TMapListItems &Lists, const QString &Season);

extern const QString WorkTable;     // "Import_HarvestData"
extern const QString WorkTestTable; // "Import_HarvestData_HarvMon"

// The chosen delivery file, its rewritten temporary copy (one at a time, deleted with the object) and what its
// header holds. Needs the file layer (GlobalFileIO::CreateGlobalFileIO) while it reads.
class TDeliveryFile {
public:
    ~TDeliveryFile();
    QString FileName, TempXMLFileName, Encoding;
    QStringList HeaderValues, DelivererValues; // code, name, code, name ...
    bool HasSeveralDeliverers = false;

    // Rewrites the chosen file (other deliverers' growers dropped with a code and several deliverers) into a new
    // temporary file. False with Problem set: Note true for the "Stage : " note, false for an error; an empty
    // file fails with no problem text.
    bool CreateAndRewriteTempXMLFile(const QString &DelivererCode, QString &Problem, bool &Note);
    void DeleteTempXMLFile();
    // Parses the temporary file (the file layer shows its own error).
    bool LoadXMLFile();
    // The header values and deliverers of the parsed file; empty when valid, else the box's text.
    QString ReadFileHeader(TProgress *Progress);
    // Each page's source values from the parsed file; empty when every mandatory page found values, else the box's
    // text. Cancel gives "Process Cancelled".
    QString ExtractListsFromFile(TMapListItems &Lists, TProgress *Progress);
    // The two work tables made from the first load (text columns of 255) and filled from the loads and their tests;
    // empty when done, else the box's text. LogLines gets "Creating work table - ..." and "Reading Records - ...".
    QString FillWorkTables(QStringList &LogLines, bool &Cancelled);
};


// The run's counts and log; Completed when it ran to its end.
struct TImportResult {
    int Added = 0, Updated = 0, NotProcessed = 0, NewMasterItems = 0;
    bool Completed = false;
    QStringList Log;
};
// Imports the loads of the filled work tables for the season through the matched pages: each load's harvest record,
// notes, tests and crop-monitoring choices in one transaction; missing destinations, monitoring items and classes
// added first; then crop costs, paddock totals and the diary, the work tables dropped and the matches saved. A
// cancel or failure keeps the loads done, still recalculates what they touched and saves no matches.
TImportResult ImportFile(TMapListItems &Lists, const QString &Season, TProgress *Progress);

} // namespace HarvestDelivery
