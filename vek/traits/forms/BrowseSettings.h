#pragma once
// "Fields Settings": how the trait browser fills merged and calculated columns: what marks missing data, the
// decimal places, which value of several a merge takes and which date it carries. Kept per business unit.

#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TfmTraitBrowseSettings : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmTraitBrowseSettings(QWidget *Parent = nullptr);
    void Load();
    void Save();

    QTabWidget *pgcSettings;
    QCheckBox *cbIncludeRecord;
    QRadioButton *rbNothing, *rbZero, *rbNines;
    QSpinBox *seDecPlaces;
    QRadioButton *rbEarliest, *rbLatest, *rbAverage;
    QRadioButton *rbDateEarliest, *rbDateLatest, *rbDateOfMerge;
    QPushButton *btnOK, *btnCancel, *btnHelp;
};

namespace BrowseSettings {
// The dialog, modal; OK writes the settings, Cancel nothing. True after OK.
bool ShowTraitBrowseSettings();
} // namespace BrowseSettings
