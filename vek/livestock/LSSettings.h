#pragma once
// The settings and client modes the mob engine reads, each from where it is kept; one accessor each so the
// engine never keeps a copy.

#include <QString>

namespace LSSettings {

// "LsAutoUpdateLU": a DSE of 0 is computed from the body weight.
bool AutoUpdateLU();
// "LivestockUnit": the standard weight of one livestock unit.
int LivestockUnit();
// "DSEName": the livestock-unit word.
QString DSEName();

// The client modes and feature switches of the company settings and the main window's options.
bool IsQuvoClient();
bool IsPemberloClient();
bool IsCattleStation();
bool UseLSAgistAway();
bool UseLSAgistIn();
bool UseLSTransfers();
bool UseLSBreeding();
bool UseWoolSystem();
bool SAPastoralMode();
bool LSMultiSelectAlterNum();
// "UseIAR": individual animal records are kept beside the mobs.
bool UseLivestockAndSA();

// The user may change livestock data ("LSLivestockWrite"); without loaded permissions, yes.
bool LSLivestockWrite();

// The user's word for a paddock, capitalised.
QString PaddockWord();
// "LSShortSAN": the short word for a stock advice notice.
QString ShortSANWord();

// The company option "Automate Inter-Business Unit Transfers". No settings unit keeps it yet: the company
// settings loading sets it here.
bool AutomateTransfers();
void SetAutomateTransfers(bool Value);

} // namespace LSSettings
