#pragma once
// The program's start-up: Init prepares paths, the trace, the settings store, the databases, the country and
// units, the colour scheme and the current client while the splash window shows. The unit also keeps what
// outlives the start-up: the schema-progress routine, the date-format normalisation and the styling object's
// terminology and window-layout callbacks.

#include "vek/db/Context.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/InitialiseHooks.h"
#include "vek/base/Registry.h"

#include <QDateTime>
#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;
class TovPanel;

// The splash: borderless, 430 x 321, the edition's picture on black with the release, the features and the
// copyright lines; a progress bar at the bottom appears while schemas are applied.
class TInitialiseForm : public QWidget, public TInitialiseHooks {
    Q_OBJECT
public:
    explicit TInitialiseForm(QWidget *parent = nullptr);

    // The controls are made by the layout step, for a splash that is shown; nullptr until then.
    TovPanel *pnlImages = nullptr;
    QLabel *imHolder = nullptr;
    QLabel *lblMultiClient = nullptr;
    QLabel *lblFeatures = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblCopyright2 = nullptr;
    QProgressBar *pg = nullptr;
    // The colours of icons 0 to 3, as the edition codes pick them (the one picked is drawn).
    QList<QColor> IconColours;
    // True only while the splash is on screen.
    bool Shown = false;

    // Brings the splash to the front and repaints it (only while shown).
    void RefreshFormDisplay();
    void DDFProgress(int Kind, int Value) override;
    // The edition's picture, icon, texts and label positions.
    void SetSplashLayout();
    void SetProgramIcon();
    void PositionFooterLabels();
    void PositionFeatureLabels();
    // Grows or shrinks the client height by the progress bar's height.
    void ShowProgressBar(bool Show);

private:
    void MakeControls();
};

namespace Initialise {

// The splash as a form, or nullptr.
TInitialiseForm *Splash();

// ---- Program-wide values the start-up sets

// Switch "AutoQA": client "QA" is opened instead of client 1.
inline bool &AutoQA = AppContext::Current.Settings.AutoQA;
// Setting "ShowCACode" (location 4): account-code fields are shown.
inline bool &ShowCACode = AppContext::Current.Settings.ShowCACode;
// Setting "BackupOnExit" (location 4): a backup is offered when the program closes.
inline bool &BackupOnExit = AppContext::Current.Settings.BackupOnExit;
// The computer's name, as traced at start.
inline QString &ComputerName = AppContext::Current.Session.ComputerName;
// How long a hint stays (ms); the reminders window saves and restores it.
extern int HintHidePause;

// ---- Start-up

// Runs the start-up; True when the main window may be created.
bool Init();
// The program's exit code when Init returned False: 1 when "ddfall" found a client database that failed.
int ExitCode();
// False with any of the switches that suppress it, else True when the machine value "ShowStartupForm" is 1.
bool ShowSplash();
// Copies the work database into the work folder when missing and points the "VEKWork" alias at it.
void InitialiseWorkFolder();
void CheckUACPrivileges();
// The splash's footer: the copyright line of the current year, never before 2010.
QString CopyrightText(int Year);
// The icon file of the edition in the program folder ("Sentrova.ico" ...).
QString EditionIconFile();
// Whether a display of that many colours (negative: unknown, treated as many) and bits per pixel counts as
// high-colour.
bool IsHighColour(qint64 Colours, int BitsPerPixel);

// The minimum time the splash stays, from the moment its start time is taken.
inline constexpr int SplashMinimumMs = 1500;
// The clock of the splash wait; tests install one that moves on by itself. nullptr puts the real one back.
struct TClock : std::function<QDateTime()> {
    using function::function;
    using function::operator=;
};

// Schema progress: to the progress window's bar with "ddfall", else to the splash's bar while it is visible.
// Kind 0 maximum, 1 position, 2 step, 3 hide.
void InitDDFProgress(int Kind, int Value);

// ---- Formats and layouts

// Upper-cases the short date format, widens a one- to three-letter year to "YYYY", turns month and day names
// into numbers (one "M", one "D"), and gives empty AM and PM strings "a" and "p".
void SetDateTimeFormats(TFormatSettings &Settings);
void SetDateTimeFormats();

// The styling object's form-update hook: applies the user's terms to the form's caption and controls.
void OnFormUpdate(QWidget *Control);
// Window layout at settings location 2, key "Form.<name>.FormLayout": "maximised,left,top,width,height".
void OnSaveFormDimensions(QWidget *Form);
void OnLoadFormDimensions(QWidget *Form);
// The screen and work area the layout routines use; tests give their own. Empty rectangles put the real
// ones back.
void SetScreenGeometry(const QRect &Screen, const QRect &WorkArea);

} // namespace Initialise
