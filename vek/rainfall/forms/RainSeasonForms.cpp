/*
 * Reads the growing-season settings, lets the user edit them in a modal dialog and stores the
 * result. SetGrowingSeasonMonths drives the whole path: ReadSettings supplies the starting values,
 * ShowSetGSMonths runs TSetGSMonths on a copy, and the changes are written back through Formulae
 * under one client name. A changed season can then lead on to recalculating the stored rainfall
 * and regenerating the deciles, each after its own question. The season-view check box stands
 * apart, as it goes straight to ConfigFiler without waiting for OK.
 */
#include "vek/rainfall/forms/RainSeasonForms.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/rainfall/RainfallTotals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// Reads and writes must share this client name, or ReadSettings would not find what
// SetGrowingSeasonMonths stored.
const QString Client = QStringLiteral("VekLocal");

// Default serves twice: it is passed to the lookup, and it is returned when the value found does
// not convert to an integer.
int Setting(const char *Field, int Default)
{
    QVariant value;
    Formulae::GetFormulaeValue(QLatin1String(Field), Default, Client, value);
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : Default;
}

// Builds a caption and its edit box on one row. The validator admits at most three digits, so 0 to
// 999, and also an empty box, which is why the text is read back through NumberOr. Parent owns the
// label and the box, and the box owns its validator.
QLineEdit *Number(QWidget *Parent, const char *Name, const QString &Caption, int Top, int Value)
{
    (new QLabel(Caption, Parent))->setGeometry(10, Top, 260, 20);
    auto *edit = new QLineEdit(QString::number(Value), Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit));
    edit->setGeometry(280, Top, 50, 22);
    return edit;
}

// An empty box makes toInt fail, so clearing a field yields Kept and not 0.
int NumberOr(const QLineEdit *Edit, int Kept)
{
    bool ok = false;
    const int value = Edit->text().trimmed().toInt(&ok);
    return ok ? value : Kept;
}

} // namespace

TSetGSMonths::TSetGSMonths(const TGrowingSeasonSettings &Settings, QWidget *Parent)
    : T_KeyDlgForm(Parent), FOpened(Settings)
{
    setObjectName(QStringLiteral("SetGSMonths"));
    setWindowTitle(QStringLiteral("Set Growing Season Months"));
    const auto &months = SysUtils::FormatSettings().LongMonthNames;
    (new QLabel(QStringLiteral("Starting month :"), this))->setGeometry(10, 10, 120, 20);
    cbStart = new QComboBox(this);
    cbStart->setObjectName(QStringLiteral("cbStart"));
    cbStart->setGeometry(140, 10, 150, 22);
    (new QLabel(QStringLiteral("Ending month :"), this))->setGeometry(10, 40, 120, 20);
    cbStop = new QComboBox(this);
    cbStop->setObjectName(QStringLiteral("cbStop"));
    cbStop->setGeometry(140, 40, 150, 22);
    // The two lists hold different halves of the year: January to June for the start and July to
    // December for the stop. Row 0 is therefore month 1 in cbStart but month 7 in cbStop.
    for (int m = 0; m < 6; ++m) {
        cbStart->addItem(months[size_t(m)]);
        cbStop->addItem(months[size_t(m + 6)]);
    }
    // Months become rows by taking off 1 or 7: the defaults 4 and 10 both give row 3, April and
    // October. The clamp keeps a stored month outside its half on a valid row, so a start of 9
    // shows as June and Settings() then returns 6.
    cbStart->setCurrentIndex(std::clamp(Settings.Start - 1, 0, 5));
    cbStop->setCurrentIndex(std::clamp(Settings.Stop - 7, 0, 5));
    edtPotYield = Number(this, "edtPotYield", QStringLiteral("Default Potential Yield :"), 75, Settings.PotYield);
    edtRunOff = Number(this, "edtRunOff", QStringLiteral("mm. of Runoff / Evaporation to Deduct :"), 105, Settings.RunOff);
    edtSummer =
        Number(this, "edtSummer", QStringLiteral("Percentage of Summer Rainfall to Include :"), 135, Settings.SummerRn);
    lblNote = new QLabel(
        QStringLiteral("<span style=\"color:red\">These settings let default potential yields and related statistics be "
                       "calculated for dry-land winter cropping; they may not be relevant to your enterprise.</span> "
                       "<span style=\"color:blue\">Growing seasons for individual crop types are set under the crop "
                       "types' growing-season information.</span>"),
        this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setGeometry(10, 165, 400, 60);
    // With WUE off the three numbers are greyed and the note is hidden, but the boxes keep their
    // values, so Settings() still returns them and OK still stores them.
    const bool wue = ConfigFiler::GetConfigBoolean(3, QStringLiteral("WUE"), true);
    for (QWidget *w : std::initializer_list<QWidget *>{edtPotYield, edtRunOff, edtSummer, lblNote})
        w->setEnabled(wue);
    lblNote->setVisible(wue);
    cbSeasonViewR = new QCheckBox(QStringLiteral("Show total rainfall in season view"), this);
    cbSeasonViewR->setObjectName(QStringLiteral("cbSeasonViewR"));
    cbSeasonViewR->setGeometry(10, 230, 300, 22);
    cbSeasonViewR->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("SeasonViewR"), true));
    // Written on opening and again on each click, so cancelling the dialog does not undo a change
    // to this option.
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("SeasonViewR"), cbSeasonViewR->isChecked());
    connect(cbSeasonViewR, &QCheckBox::clicked, this,
            [this] { ConfigFiler::SetConfigBoolean(5, QStringLiteral("SeasonViewR"), cbSeasonViewR->isChecked()); });
    resize(430, 300);
}

TGrowingSeasonSettings TSetGSMonths::Settings() const
{
    // The values follow the field order of TGrowingSeasonSettings, where SummerRn comes before
    // RunOff although the dialog shows them the other way round. All are int, so a swap would
    // compile unnoticed.
    return {cbStart->currentIndex() + 1, cbStop->currentIndex() + 7, NumberOr(edtPotYield, FOpened.PotYield),
            NumberOr(edtSummer, FOpened.SummerRn), NumberOr(edtRunOff, FOpened.RunOff)};
}

namespace RainSeasonForms {

TGrowingSeasonSettings ReadSettings()
{
    return {Setting("gsrStart", 4), Setting("gsrStop", 10), Setting("PotYield", 15), Setting("SummerRn", 30),
            Setting("RunOff", 110)};
}

bool ShowSetGSMonths(TGrowingSeasonSettings &Settings)
{
    TSetGSMonths form(Settings);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // Reached only on OK, so a cancelled dialog leaves the caller's settings untouched.
    Settings = form.Settings();
    return true;
}

bool SetGrowingSeasonMonths(const QString &Caption, bool DailyWeatherMode, const std::function<void()> &Regenerate)
{
    const TGrowingSeasonSettings before = ReadSettings();
    TGrowingSeasonSettings settings = before;
    if (!ShowSetGSMonths(settings))
        return false;
    // The three numbers are stored before the months are compared, so they are kept even when the
    // function returns false for an unchanged season.
    Formulae::SetFormulaeValue(QStringLiteral("PotYield"), settings.PotYield, Client);
    Formulae::SetFormulaeValue(QStringLiteral("RunOff"), settings.RunOff, Client);
    Formulae::SetFormulaeValue(QStringLiteral("SummerRn"), settings.SummerRn, Client);
    if (settings.Start == before.Start && settings.Stop == before.Stop)
        return false;
    Formulae::SetFormulaeValue(QStringLiteral("gsrStart"), settings.Start, Client);
    Formulae::SetFormulaeValue(QStringLiteral("gsrStop"), settings.Stop, Client);
    // The months are already stored here. Any answer but 6 leaves the rainfall figures as they
    // were and still returns true, since the season did change.
    if (VekMessage::AskYesNoNoDefault(Caption, QStringLiteral("Confirmation"),
                                      QStringLiteral("Do you wish to update your growing season rainfall values ?"), 3,
                                      VekMessage::taCenter) != 6)
        return true;
    // The order of the conditions matters: the recalculation runs first, and the decile question
    // appears only if it succeeded outside daily-weather mode. Regenerate is tested last because
    // calling an empty std::function throws.
    if (Rainfall::AdjustGrowingSeasonRainfall({settings.Start, settings.Stop}) && !DailyWeatherMode &&
        VekMessage::AskYesNoNoDefault(Caption, QStringLiteral("Confirmation"),
                                      QStringLiteral("Your growing season rainfall data has been adjusted.\n\nDo you "
                                                     "wish to re-generate your Decile Ranges data at this point?"),
                                      3, VekMessage::taCenter) == 6 &&
        Regenerate)
        Regenerate();
    return true;
}

} // namespace RainSeasonForms
