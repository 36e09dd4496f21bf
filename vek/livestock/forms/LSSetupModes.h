#pragma once
// The client modes, settings and rights the livestock setup screens read, each from where it is kept.

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Country.h"
#include "vek/db/Settings.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/forms/LSDiaryForm.h"

#include <QLabel>

#include <cmath>

namespace LSSetupModes {

// The coloured heading panel of the setup screens and dialogs.
inline QLabel *HeadingPanel(QWidget *Parent, const QString &Text = QString(),
                            const QString &Colour = QStringLiteral("#c0d8f0"))
{
    auto *label = new QLabel(Text, Parent);
    label->setStyleSheet(QStringLiteral("background: %1; font-weight: bold; padding: 6px").arg(Colour));
    return label;
}

// Room the dialog bases' button bar takes at the bottom.
constexpr int ButtonBarHeight = 41;

inline bool IsAdmin()
{
    return TGlobalPermission::IsAdmin();
}
inline bool IARAdminWrite()
{
    return UserCaps::Permissions()->GlobalRoles->IARAdmin->Write();
}
inline bool ConfigAdminWrite()
{
    return UserCaps::Permissions()->GlobalRoles->ConfigAdmin->Write();
}
// The client-company mode.
inline bool ClientCompanyMode()
{
    return LSSettings::IsQuvoClient();
}
inline bool ShowCACode()
{
    return ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
}
inline bool IsCountry(int ID)
{
    const TCountry *country = Country::CountryObject();
    return country && country->IsCountry(ID);
}
inline QString PriceCaption()
{
    return QStringLiteral("Price (") + SysUtils::FormatSettings().CurrencyString + QLatin1Char(')');
}

// After a setup list changed: the whole diary is rebuilt (no progress, no refresh), also while its window is closed;
// when the window is the view docked in the main window it is shown again at its selected date (today when none).
inline void RebuildDiaryAfterListChange()
{
    LADiary::RebuildLADiary(0, false, false, false);
    TLS_DiaryForm *diary = LSDiaryForm::Form();
    if (!diary)
        return;
    TDateTime date = 0;
    if (!diary->GetSelectedDate(date))
        date = std::floor(dbUtil::GetCurrentDateTime());
    if (diary->ParentPanel && Global::MainPanel() == diary->ParentPanel)
        diary->ShowDate(false, date);
}

// The hourglass for the lifetime of the object.
struct TBusyCursor {
    TBusyCursor() { Global::BeginBusyCursor(); }
    ~TBusyCursor() { Global::EndBusyCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace LSSetupModes
