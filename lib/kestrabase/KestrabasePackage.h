#pragma once
// The chemical database's update package, written on the maintainer's machine after an import: the provider's
// part of the database as an XML dataset file zipped into "Downloads/KestrabaseXMLu.zip" and the version file
// "Version.txt" below a local working folder (the online update reads both once they are on the web server), the
// provider's version date set to today, and a copy of the database file in a server folder.

#include "lib/kestrabase/KestrabaseTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;

namespace KestrabasePackage {

inline const QString kArchiveName = QStringLiteral("KestrabaseXMLu.zip");
inline const QString kDatasetName = QStringLiteral("Kestrabase.xml");
inline const QString kVersionName = QStringLiteral("Version.txt");

struct TPackageRequest {
    TKestrabaseCompanyCode Provider = cdccMerado;
    bool CreateFiles = true;
    bool CopyToServer = true;
    QString LocalFolder;
    QString ServerFolder;
};

struct TPackageFeedback {
    std::function<void(const QString &Text)> Label;
    std::function<void(int Percent)> Overall;
};

// "Kestrabase <provider>.mdb".
QString ServerFileName(const QString &ProviderName);
// The tables the package holds: every target table of the provider's import map rows (enabled or not), then
// "Actives", "Kestrabase_Units" and "Kestrabase_STATE", once each, in ascending order of name.
QStringList PackageTables(TDatabase &Database, const QString &ProviderName);
// The export's statement for Table: the provider's rows only when the table has a CompanyCode column.
void RestrictToProvider(TDatabase &Database, QString &SQL, const QString &Table, const QString &ProviderName);
// Writes what the request asks for, through the chemical database's data module; raises with the reason. The
// dataset file is removed however the run ends; what was written before a failure stays.
void CreateKRNUpdateFilesAndCopy(const TPackageRequest &Request, const TPackageFeedback &Feedback);

} // namespace KestrabasePackage
