#pragma once
// The growing-season dialog: the season's first and last month and the potential-yield settings.

#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

struct TGrowingSeasonSettings {
    int Start = 4, Stop = 10;
    int PotYield = 15, SummerRn = 30, RunOff = 110;
};

class TSetGSMonths : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TSetGSMonths(const TGrowingSeasonSettings &Settings, QWidget *Parent = nullptr);
    // The dialog's values; an empty or unreadable number keeps the value the dialog was opened with.
    TGrowingSeasonSettings Settings() const;

    QComboBox *cbStart, *cbStop;
    QLineEdit *edtPotYield, *edtRunOff, *edtSummer;
    QLabel *lblNote;
    QCheckBox *cbSeasonViewR;

private:
    TGrowingSeasonSettings FOpened;
};

namespace RainSeasonForms {

// The settings of Formulae with their defaults.
TGrowingSeasonSettings ReadSettings();
// Runs the dialog on Settings; true on OK with Settings changed to the dialog's values.
bool ShowSetGSMonths(TGrowingSeasonSettings &Settings);
// The Tools item: the dialog, the three numbers stored, and on a changed season both months stored and, when
// the user agrees, every station-year's growing-season rainfall recalculated (then, outside daily-weather mode,
// the offer to regenerate the deciles through Regenerate). True when the season months changed.
bool SetGrowingSeasonMonths(const QString &Caption, bool DailyWeatherMode, const std::function<void()> &Regenerate);

} // namespace RainSeasonForms
