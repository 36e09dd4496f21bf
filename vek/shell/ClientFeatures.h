#pragma once
// The features that depend on the open client dataset: whether it is viticulture-only, whether livestock and
// individual-animal records are on for it, horticulture terms, precision maps, the chemical-label product and cotton
// crops. They are derived at the start of every option loading, written back to the settings, and drive the
// client's operation and activity tables (for administrators) and a second set of menu rules.

#include "vek/db/ClientFlags.h"
#include "vek/db/Context.h"
#include "vek/shell/ProgramOptions.h"

#include <QList>

namespace ClientFeatures {

// The chemical-label product's acceptance switch (set only in the About box).
inline bool &OlvenmarAcceptance = AppContext::Current.Settings.OlvenmarAcceptance;

// Derives the client flags from the configuration file, the dataset and the settings, writing them back; the
// program-wide copies other units read are updated too.
void SetClientSpecificFeatureFlags();

// Aligns the client's Activities, Operations and Config rows with the flags (administrators only; a failure is
// shown and what ran stays).
void SetOperationsAndActivities(const ProgramOptions::TProgramFlags &Flags, bool IsAdmin, bool IsOrbanvale);

// Empties the edit/delete log when recording is switched on, and sets recording to LoginLogout.
void SetEditsAndDeletesRecording(bool CropDiaryEdition, bool LoginLogout);

// The staff-hours setting.
bool GetStaffHoursMenuItems();

// The client's cotton flag from the program-wide one (never in the enterprise edition's viticulture-only datasets),
// with the copy the browse texts read.
void UpdateCottonFlag();
// The cotton ginning items: shown and enabled while the client grows cotton; the imports not in the crop diary
// edition.
QHash<QString, ProgramOptions::TItemState> CottonMenuStates(const ProgramOptions::TOptionInputs &In);

// The rules of the client-dependent menu items (company settings, individual animals, cotton, data merging and
// staff hours), evaluated after the program rules. The data-merging sub-menus also enable or disable all their
// sub-items (done by the window).
struct TClientRuleInputs {
    bool LoggedOut = false;
    bool AllowLSEdit = false;
    bool RecordEditsDeletes = false;
    bool StaffHours = false;
    bool MultiClientVisible = false;
    bool AlsoLocalCompany = true;
};
QHash<QString, ProgramOptions::TItemState> EvaluateClientRules(const ProgramOptions::TOptionInputs &In,
                                                               const ProgramOptions::TProgramFlags &Flags,
                                                               const TClientRuleInputs &Client);

} // namespace ClientFeatures
