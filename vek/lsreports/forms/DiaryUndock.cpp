/*
 * Clears the main panel while an object lives, if the diary view is found, and reopens the diary
 * through the registered screen command afterwards.
 */
#include "vek/lsreports/forms/DiaryUndock.h"

#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/livestock/LSEditRecs.h"

#include <QVariantList>

#include <exception>

TDiaryUndock::TDiaryUndock()
{
    if (Global::FindDiaryView(Global::dvLSDiary)) {
        // The date is read before the panel is cleared, while the diary is still there; 0 stands
        // for no date.
        TDateTime selected = 0;
        FDate = LSEditRecs::GetSelectedDiaryDate(selected) ? selected : 0;
        FUndocked = true;
        Global::SetMainPanel(nullptr);
    }
}

TDiaryUndock::~TDiaryUndock()
{
    // An exception leaving a destructor would end the program, so a failure to redock is shown
    // instead.
    try {
        if (FUndocked)
            if (const ScafoldCommands::TScreen diary = ScafoldCommands::FindScreen(QStringLiteral("ShowLSDiary")))
                diary({true, double(FDate)});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TDiaryUndock.Redock"));
    }
}
