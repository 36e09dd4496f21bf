#pragma once
// "Program Settings": the one dialog in which the user switches the program's features on and off and sets the
// options that shape data entry (record kinds, lists and tests, the cropping season, the farm and paddock words, the
// colour scheme, the starting screen and language, inventory tracking, livestock and pasture options). It shows the
// main window's feature flags when it opens and writes the settings store after OK; the callers reload the flags.
// Administrators may change nearly everything, other users a small set.
//
// The dialog is built from the edition, permission and company inputs of the option rules (TOptionInputs) so that
// tests can open it for any edition without a main window.

#include "vek/shell/ProgramOptions.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TPastureSettingsPage;
class TLivestockSettingsPage;
class TIndividualAnimalsPage;

class TMoreGeneralSettingsForm : public QDialog {
public:
    // Page numbers callers pass (2 and 7 are not used).
    enum TPage : int {
        pgSettings1 = 0,
        pgSettings2 = 1,
        pgCropping = 3,
        pgLivestock = 4,
        pgIndividualAnimals = 5,
        pgPasture = 6,
        pgUserSettings = 8,
        pgInventory = 9
    };

    // Records the colour scheme, flat style and the main window's toolbar and status bar visibility for Cancel.
    explicit TMoreGeneralSettingsForm(const ProgramOptions::TOptionInputs &In, QWidget *Parent = nullptr);
    ~TMoreGeneralSettingsForm() override;

    // Opening steps: access rule, lists, colour scheme, the pages' values from Flags.
    void LoadSettings(const ProgramOptions::TProgramFlags &Flags);
    // Page 0 shows every page; another shows that page and "User Settings" only.
    void SelectPage(int Page);
    // The OK checks (each failure shows its note and focuses its field) and the emitter pump record; True when
    // every check passed.
    bool CheckSettings();
    // The save steps after OK, in their order.
    void SaveSettings();
    // Cancel: the colour scheme, flat style, toolbar and status bar as they were when the dialog was made.
    void RestoreScreenSettings();

    // The tab of a page number (nullptr for 2, 7 and unknown numbers).
    QWidget *Page(int Number) const;
    bool PageTabVisible(int Number) const;
    // The panels of Settings (1) numbered in their order ("1.", "2.", ...) when visible.
    void NumberPanels();
    // Both season items for the start month (1-12) in the year Year.
    static QStringList SeasonChoiceTexts(int StartMonth, int Year);
    // The start-screen items (number as item data) for the flags.
    void FillStartScreens();
    // The named languages the program has translations for, the default (English, 9) first.
    static QList<QPair<QString, int>> AvailableLanguages();

    void done(int Result) override;

    // ---- Pages and controls (object names as the form names them; scripted runs and tests reach them).
    QTabWidget *PageControl1;
    QWidget *tsSettings1, *tsSettings2, *tsCropping, *tsPasture, *tsUserSettings, *tsInventory;
    TLivestockSettingsPage *LivestockPage;
    TIndividualAnimalsPage *AnimalsPage;
    TPastureSettingsPage *PasturePage;

    // Settings (1).
    QCheckBox *cbLivestock;
    QWidget *paCACodes, *paCountryFeatures, *paPaddockCode, *paBackup, *paDataMerge, *paPaddockNumbers;
    QLabel *laCACodes, *laCountryFeatures, *laPaddockCode, *laBackup, *laDataMerge, *laPaddockNumbers;
    QRadioButton *rbCAYes, *rbCANo, *rbA4, *rbUSLetter;
    QComboBox *cbCountry;
    QCheckBox *cbBackupOnExit, *cbLoginLogout, *cbUseEmail;
    QLabel *laUserType;
    QRadioButton *rbMaster, *rbRemote, *rbBoth;

    // Settings (2): the feature boxes by settings key (see the table in the source).
    QCheckBox *Feature(const QString &Key) const;
    QList<QCheckBox *> FeatureBoxes;
    QPushButton *btSelectAll2, *btSelectNone2;
    QComboBox *cbEmitterMode; // 0 by areas with emitters, 1 by water sources, 2 by valves
    QLineEdit *edOverheadsName;
    QLabel *laOverheadsName;
    QCheckBox *cbWeather;
    QRadioButton *rbDailyWeather, *rbRainfallOnly;

    // Cropping.
    QComboBox *cbSeasonMonth, *cbSeasonYear;
    QLabel *laSeasonYear;
    QCheckBox *cbCrops, *cbPerennial, *cbRowSelection, *cbSoilMoisture;
    QList<QCheckBox *> CropFeatureBoxes;
    QCheckBox *CropFeature(const QString &Key) const;
    QPushButton *btSelectAllCrops, *btSelectNoneCrops;

    // User Settings.
    QCheckBox *cbToolbar, *cbStatusBar, *cbFlat;
    QList<QRadioButton *> SchemeButtons;
    QStringList SchemeNames;
    QComboBox *cbStartScreen, *cbLanguage;
    QWidget *paLanguage;
    QLineEdit *edPaddockName, *edFarmName, *edPaddockNamePlural, *edFarmNamePlural;

    // Inventory Settings.
    QCheckBox *cbBatchTracking, *cbLocationTracking;
    QGroupBox *gbBatchKinds;
    QCheckBox *cbBatchFertilisers, *cbBatchSundries, *cbBatchCropSeeds, *cbBatchFeeds, *cbBatchVetTreatments;
    QLabel *laChemTypes;
    QListWidget *lbChemTypes;
    QWidget *paBatchTracking, *paLocationTracking;
    // With consumable interfacing: the default tolerable variances, "$ Value" and "%" per category.
    QWidget *paTolerances;
    QList<QSpinBox *> ToleranceValues, TolerancePercents;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void BuildSettings1();
    void BuildSettings2();
    void BuildCropping();
    void BuildUserSettings();
    void BuildInventory();
    void ApplyAccessRule();
    void CountryChosen();
    void LivestockClicked();
    void CropProductionClicked();
    void SeasonMonthChanged();
    void ChemicalsClicked();
    void IrrigationClicked();
    void OverheadsClicked();
    void DataMergingClicked();
    void FeaturePagesFollow();
    void BatchTrackingClicked();
    void SchemeChosen(int Index);
    void FlatClicked();
    void Restyle();
    void LanguageChosen();
    void OkClicked();

public:
    // The settings are applied by closing the open window (Customise): OK says so and offers to close it, and the
    // window asks about its own unsaved input.
    bool ClosesWindows = false;

private:
    ProgramOptions::TOptionInputs FIn;
    ProgramOptions::TProgramFlags FFlags;
    QString FSchemeAtStart;
    bool FFlatAtStart = false, FToolbarAtStart = true, FStatusBarAtStart = true;
    bool FStyleChanged = false;
    bool FLoading = false;
    bool FShown = false;
    int FRememberedSeasonYear = -1;
    QString FLanguageCode;
    QList<int> FPageNumbers;
};

namespace ProgramSettings {

// Opens the dialog at Page, saves after OK; True when confirmed with OK. ClosesWindows: the caller closes the
// open window to apply the settings (OK asks first).
bool ShowProgramSettings(int Page, bool ClosesWindows = false);

// With UseEmitters, makes sure PumpList holds the "Emitters" pump (unit 6 metric, 24 imperial); otherwise removes
// the highest "Emitters" pump when no table that FieldList names as referring to PumpList.PumpID uses it.
void AddRemoveDefaultEmitterConfigRecord(bool UseEmitters, bool Metric);


// The default tolerable stock-on-hand variances (table InvTolerances): per category its caption, its value and its
// percentage, in the table's order (eleven chemical types by letter, then liquid and granular fertilisers and
// sundries). A category without its row reads 0.
struct TDefaultTolerance {
    QString Caption;
    int ConType;
    QString ChemType;
    int Value = 0, Percent = 0;
};
QList<TDefaultTolerance> DefaultToleranceCategories();
QList<TDefaultTolerance> LoadDefaultTolerances();
// Rewrites the table with exactly the fourteen rows, all or none.
void SaveDefaultTolerances(const QList<TDefaultTolerance> &Tolerances);

// Connects the creator name "ShowProgramSettings" (argument: the page) for the menus and other screens.
void RegisterProgramSettingsCommands();

} // namespace ProgramSettings
