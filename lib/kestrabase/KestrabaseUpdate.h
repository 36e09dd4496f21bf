#pragma once
// The online update of the Merado provider's rows: the version file on the maker's update server, the comparison
// with the local VERSION table, the download of the update archive and its install.
//
// The server's address and the access value are installation settings (machine settings under the chemical
// database's key) with no built-in value. The archive request carries the access value, so it goes to https
// addresses only, with verification on, redirects included; the access value is never shown or logged. Only the
// member "Kestrabase.xml" of the archive is unpacked, into a private folder and under a size cap, and imported in
// one transaction; a failure puts the database file back from its ".old" copy.

#include "lib/kestrabase/KestrabaseTypes.h"
#include "platform/http/Http.h"

#include <QString>

#include <functional>

namespace KestrabaseUpdate {

inline const QString kServerValue = QStringLiteral("UpdateServer");
inline const QString kAccessValue = QStringLiteral("UpdateAccessValue");
// A CA bundle the installation trusts for the update server instead of the system's store (optional).
inline const QString kTrustedCAValue = QStringLiteral("UpdateTrustedCAFile");

// Largest archive and unpacked dataset accepted.
constexpr qint64 kMaxArchiveBytes = qint64(256) << 20;
constexpr qint64 kMaxDatasetBytes = qint64(1) << 30;

// The server address without a trailing "/", empty when not set.
QString UpdateServer();
QString VersionFileUrl();
// The archive's address without the access value (the value is added when it is fetched).
QString ArchiveUrl();
// "KestrabaseXMLu.zip" in the data folder.
QString ArchiveFileName();

// A number with "." as decimal separator, else with the locale's; 0 when neither reads.
double ReadNumber(const QString &Text);

struct TVersionInfo {
    double Date = 0;
    double Size = 0;
};
// The provider's block of the version file: true with its date and size when found with both above 0. Raises for a
// block naming an unknown provider.
bool ParseVersionFile(const QString &Text, TKestrabaseCompanyCode Provider, TVersionInfo &Info);

// The local version date of the provider: -1 without rows; the first row's date, or that of the provider's row.
double LocalVersionDate(const QString &ProviderName);

// The question put before the download.
QString UpdateQuestion(const QString &ProviderName, const TVersionInfo &Info);

// The transfers, through one client object (its cookies kept).
class TUpdateClient {
public:
    TUpdateClient();
    // Work events of every transfer: begin (expected bytes), progress (bytes so far), end.
    std::function<void(qint64 Expected)> OnBegin;
    std::function<void(qint64 Count)> OnProgress;
    std::function<void()> OnEnd;

    // The version file's text, from an https server only. EHttpError or Exception when it cannot be read.
    QString FetchVersionFile();
    // The archive into Target, replaced; removed again after any failure. Refuses an address that is not https,
    // an answer declared or grown above kMaxArchiveBytes.
    void DownloadArchive(const QString &Target);

private:
    // The begin event for the caller; with Refuse, a declared size above the archive cap sets it.
    void WatchBegin(bool *Refuse);
    // Refuses, before anything is sent, a server address that is not https.
    static void RequireHttps(const QString &Server);
    Http::THttpClient FClient;
};

struct TInstallFeedback {
    std::function<void(const QString &Text)> Status;
};
// Installs the archive's "Kestrabase.xml" for the provider: backup, unpack, import (replacing the provider's rows
// only and filling an empty CompanyCode), all or nothing. Raises with the reason after putting the database back.
void InstallUpdate(const QString &Archive, const QString &ProviderName, const TInstallFeedback &Feedback);

} // namespace KestrabaseUpdate
