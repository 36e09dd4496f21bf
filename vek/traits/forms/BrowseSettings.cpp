/*
 * Edits the options for merged and calculated fields of the trait browser and keeps them in the
 * configuration. ShowTraitBrowseSettings creates the form, calls Load to fill the widgets and
 * shows it; the OK button calls Save before closing. Load and Save translate between radio buttons
 * and small stored numbers, so their mappings must stay mirror images of each other. The
 * constructor only builds the widgets and reads no settings.
 */
#include "vek/traits/forms/BrowseSettings.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/GlobalEnvironment.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Creates a radio button and adds it to the layout. Qt makes radio buttons with the same parent
// exclusive, so the group box passed as Parent decides which buttons switch each other off; this
// keeps the choices for missing data, multiple data and field date independent.
QRadioButton *Radio(QWidget *Parent, QVBoxLayout *Layout, const char *Name, const char *Caption)
{
    auto *b = new QRadioButton(QString::fromUtf8(Caption), Parent);
    b->setObjectName(QLatin1String(Name));
    Layout->addWidget(b);
    return b;
}

} // namespace

TfmTraitBrowseSettings::TfmTraitBrowseSettings(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(S("fmTraitBrowseSettings"));
    setWindowTitle(S("Fields Settings"));
    pgcSettings = new QTabWidget(this);
    pgcSettings->setObjectName(S("pgcSettings"));

    auto *general = new QWidget(pgcSettings);
    auto *g = new QVBoxLayout(general);
    auto *missing = new QGroupBox(S("Error or Missing Data"), general);
    auto *m = new QVBoxLayout(missing);
    auto *l1 = new QLabel(
        S("If a record has an error or missing data (when adding a Merged or Calculated field), I want to"), missing);
    l1->setWordWrap(true);
    m->addWidget(l1);
    cbIncludeRecord = new QCheckBox(S("include record in report"), missing);
    cbIncludeRecord->setObjectName(S("cbIncludeRecord"));
    m->addWidget(cbIncludeRecord);
    m->addWidget(new QLabel(S("To indicate errors or missing data, I want to use"), missing));
    rbNothing = Radio(missing, m, "rbNothing", "nothing");
    rbZero = Radio(missing, m, "rbZero", "zero");
    rbNines = Radio(missing, m, "rbNines", "-999999");
    auto *decimals = new QGroupBox(S("Decimal Places"), general);
    auto *d = new QHBoxLayout(decimals);
    d->addWidget(new QLabel(S("I want the number of decimal places for merged/calculated fields to be"), decimals));
    seDecPlaces = new QSpinBox(decimals);
    seDecPlaces->setObjectName(S("seDecPlaces"));
    // A stored value outside these limits is clamped when it is loaded: 12 would show as 10, and
    // OK would then store 10.
    seDecPlaces->setRange(0, 10);
    d->addWidget(seDecPlaces);
    g->addWidget(missing);
    g->addWidget(decimals);
    g->addStretch();
    pgcSettings->addTab(general, S("&General"));

    auto *merge = new QWidget(pgcSettings);
    auto *mg = new QVBoxLayout(merge);
    auto *multiple = new QGroupBox(S("Multiple Data"), merge);
    auto *mu = new QVBoxLayout(multiple);
    mu->addWidget(new QLabel(S("If more than one data exist in a record, I want to use the"), multiple));
    rbEarliest = Radio(multiple, mu, "rbEarliest", "earliest data");
    rbLatest = Radio(multiple, mu, "rbLatest", "latest data");
    rbAverage = Radio(multiple, mu, "rbAverage", "average data derive from the merge fields");
    auto *fieldDate = new QGroupBox(S("Field Date"), merge);
    auto *fd = new QVBoxLayout(fieldDate);
    fd->addWidget(new QLabel(S("Set the date of the merged field to the"), fieldDate));
    rbDateEarliest = Radio(fieldDate, fd, "rbDateEarliest", "date from the earliest merge field");
    rbDateLatest = Radio(fieldDate, fd, "rbDateLatest", "date from the latest merge field");
    rbDateOfMerge = Radio(fieldDate, fd, "rbDateOfMerge", "date of merge");
    mg->addWidget(multiple);
    mg->addWidget(fieldDate);
    mg->addStretch();
    pgcSettings->addTab(merge, S("&Merge Fields"));

    btnOK = new QPushButton(S("&OK"), this);
    btnOK->setObjectName(S("btnOK"));
    btnCancel = new QPushButton(S("&Cancel"), this);
    btnCancel->setObjectName(S("btnCancel"));
    btnHelp = new QPushButton(S("&Help"), this);
    btnHelp->setObjectName(S("btnHelp"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnOK, btnCancel, btnHelp})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcSettings, 1);
    layout->addLayout(buttons);
    // The settings are written before the dialog closes, so a result of 1 means that Save has
    // already run.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Save();
        done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    // Help leaves the dialog open and the settings untouched.
    connect(btnHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(14041); });
    resize(460, 420);
}

// Brings the widgets in line with the stored settings and returns to the first tab. It must run
// before the form is shown: without it the radio groups would have no button checked.
void TfmTraitBrowseSettings::Load()
{
    pgcSettings->setCurrentIndex(0);
    cbIncludeRecord->setChecked(ConfigFiler::GetConfigBoolean(3, S("TBSG_MissingDIncRec"), false));
    // 2 selects zero and 3 selects -999999; every other number, including the default 1 for an
    // unset key, selects nothing.
    const int missing = ConfigFiler::GetConfigInteger(3, S("TBSG_MissingDUse9"), 1);
    (missing == 2 ? rbZero : missing == 3 ? rbNines : rbNothing)->setChecked(true);
    seDecPlaces->setValue(ConfigFiler::GetConfigInteger(3, S("TBSG_DecPlaces"), 2));
    // Unset or unknown values leave the first choices: the earliest data and the date of the merge.
    rbEarliest->setChecked(true);
    rbDateOfMerge->setChecked(true);
    // The default 0 lies outside 1 to 3 on purpose of the test below, so an unset key changes no
    // button. A stored 2 selects the latest data and 3 the average.
    const int multiple = ConfigFiler::GetConfigInteger(3, S("TBSM_MultipleD"), 0);
    if (multiple >= 1 && multiple <= 3)
        (multiple == 1 ? rbEarliest : multiple == 2 ? rbLatest : rbAverage)->setChecked(true);
    // The numbers do not follow the order of the buttons on the tab: 1 is the date of merge, which
    // stands last there, 2 the earliest and 3 the latest merge field. Reordering the buttons must
    // not change these numbers, or settings already stored would be read differently.
    const int date = ConfigFiler::GetConfigInteger(3, S("TBSM_FieldDate"), 0);
    if (date >= 1 && date <= 3)
        (date == 1 ? rbDateOfMerge : date == 2 ? rbDateEarliest : rbDateLatest)->setChecked(true);
}

// Writes every setting back under the key that Load reads, whether or not it was changed.
void TfmTraitBrowseSettings::Save()
{
    ConfigFiler::SetConfigBoolean(3, S("TBSG_MissingDIncRec"), cbIncludeRecord->isChecked());
    // If no button of this group is checked, the stored number is left alone. The two groups
    // further down have no such test and store 3 when neither of their first two buttons is
    // checked.
    if (rbNothing->isChecked() || rbZero->isChecked() || rbNines->isChecked())
        ConfigFiler::SetConfigInteger(3, S("TBSG_MissingDUse9"),
                                      rbNothing->isChecked() ? 1
                                      : rbZero->isChecked()  ? 2
                                                             : 3);
    ConfigFiler::SetConfigInteger(3, S("TBSG_DecPlaces"), seDecPlaces->value());
    ConfigFiler::SetConfigInteger(3, S("TBSM_MultipleD"), rbEarliest->isChecked() ? 1 : rbLatest->isChecked() ? 2 : 3);
    // Uses the same numbers as Load: with the earliest merge field chosen, 2 is stored, and the
    // next Load checks rbDateEarliest again.
    ConfigFiler::SetConfigInteger(3, S("TBSM_FieldDate"),
                                  rbDateOfMerge->isChecked()    ? 1
                                  : rbDateEarliest->isChecked() ? 2
                                                                : 3);
}

namespace BrowseSettings {

// Returns True when the dialog was closed with OK, at which point the new settings are already
// stored and the caller can read them from the configuration.
bool ShowTraitBrowseSettings()
{
    TfmTraitBrowseSettings form;
    form.Load();
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace BrowseSettings
