#pragma once
// The option sets of the client switch and of database validation. Both travel as 16-bit values whose bit n is
// member n, so they can be stored and traced as numbers.

#include "vek/base/OptionSet.h"

// What a client switch leaves out.
enum TSwitchOption {
    soBypassValidate = 0,
    soFastSwitch = 1,
    soAppIsClosing = 2,
    soBypassWriteFeatures = 3,
    soBypassRefreshFarmFilter = 4,
    soBypassRefreshActiveActivities = 5,
    soBypassSetMainFormCaption = 6,
    soBypassMappingDataLoad = 7,
    soBypassRefreshUnits = 8,
    soBypassInitUserData = 9,
    soBypassInitClientData = 10,
    soQuiet = 11,
    soBypassSetMainPanelNil = 12,
};
using TSwitchOptions = TOptionSet<TSwitchOption>;

// What database validation does.
enum TValidateOption {
    vdVEKData = 0,
    vdMappingData = 1,
    vdForceDDF = 2,
    vdForceDataUpdates = 3,
    vdBypassDDF = 4,
    vdBypassSystemDataUpdates = 5,
    vdNoDDFProgressDisplay = 6,
    vdDoDBUpgrade = 7,
    vdBypassPreDDFRoutines = 8,
    vdBypassPostDDFRoutines = 9,
    // Every page of each file checked, not its header alone: a switch a person makes, each database of /ddfall.
    vdCheckEveryPage = 10,
};
using TValidateOptions = TOptionSet<TValidateOption>;
