#pragma once
// The user's defaults in the open client database, brought up to date at every client switch: the column layout
// of the paddock/season view, the activities offered per operation and the words for farm and paddock.

#include "vek/clients/SwitchOptions.h"

class TProgress;

namespace UserData {

void InitialiseUserData(TValidateOptions Options, TProgress *Progress);

} // namespace UserData
