#pragma once
// The browser's three look-ups: the contact details of the selected product's company, the hosts with their
// residue limits of an active in a country, and the regulator's record of the product in the user's web browser.
// Addresses from the provider's data open only as web or mail addresses, through the opener below.

#include <QString>
#include <QUrl>

#include <functional>

class TDataSet;

namespace KestrabaseLookups {

// Hands an address to the user's programs (QDesktopServices::openUrl unless a test installs its recorder).
using TUrlOpener = std::function<bool(const QUrl &Url)>;
void SetUrlOpener(TUrlOpener Opener);
bool OpenUrl(const QUrl &Url);
// The library file beside the program that answers whether the machine is online (QNetworkInformation's
// reachability), and its answer from the file in Folder: unknown, or no backend or no file, counts as online.
inline const QString NetworkLibraryFile = QStringLiteral("libvek_online.so");
bool NetworkOnline(const QString &Folder);
// Whether the machine is online: NetworkOnline() of the program's folder unless a test installs its answer.
using TOnlineCheck = std::function<bool()>;
void SetOnlineCheck(TOnlineCheck Check);

// "Contact Details for selected Product": the company fields of the dataset's current row; its web-site and
// e-mail values open the address when clicked.
void ShowContactDetails(TDataSet &DataSet);
// "Hosts...": the hosts and residue limits of the active in the country.
void ShowMRLHostsDlg(const QString &Country, const QString &Active);
// The regulator's details page of the registration number in the user's web browser; offline and a missing host
// setting are said first.
void DisplayDetailsViaTheRegulator(const QString &RegistrationNumber);

} // namespace KestrabaseLookups
