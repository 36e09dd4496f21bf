// The machine's network reachability, in a library file of its own beside the program that the look-ups open
// when they first ask (KestrabaseLookups.cpp): Qt's network module and the Kerberos, proxy and resolver libraries
// it brings cost every start of the program about 2 ms to load and relocate, and only the regulator look-up asks.

#include <QNetworkInformation>

// 1 online (or not known), 0 not; a machine without a reachability backend counts as online.
extern "C" __attribute__((visibility("default"))) int VekNetworkOnline()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return 1;
    const auto reachability = QNetworkInformation::instance()->reachability();
    return reachability == QNetworkInformation::Reachability::Unknown ||
           reachability == QNetworkInformation::Reachability::Online;
}
