#pragma once

#include "vek/base/Registry.h"
// The About box: release, build, data mode, edition and company, the maker's links and the scrolling team line; on
// the maker's own network, and for administrators only, a hidden panel of company and QA switches and a key that
// turns the season year of every dated record into the financial year.

#include "vek/db/Context.h"
#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace About {

// Program-wide QA switch (the chemical-label product's acceptance switch lives with the client features); this box
// is its only writer.
inline bool &ClientAcceptance = AppContext::Current.Settings.ClientAcceptance;

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget *Parent = nullptr);
    void ShowCompany();
    void LoadNonReleaseSettings();
    void ApplyNonReleaseSettings();
    // "Shared" or "Per User", with the map mode of multi-client installations.
    static QString DataModeText(bool Shared, bool MultiClient, bool SharedMapping);
    void TimerDevelopersTimer();
    // FormKeyDown: the developer and administrator keys.
    void FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    void btShowConfigClick();

    QLabel *lRel2, *lBuildDate2, *lDataMode, *lProd2, *lblCompany, *laDevelopers, *lblCopyright;
    QLabel *lblWebLinkAddress, *lblEmailLinkAddress, *Image1;
    QPushButton *OKButton, *btShowConfig, *BitBtn1;
    QWidget *paNonReleaseSettings;
    QCheckBox *cbPemberlo, *cbVantrelGroup, *cbWendmoor, *cbQuvo, *cbOlvenmarAcceptance, *cbClientAcceptance, *cbIAR,
        *cbHorticulture;
    // Administrator 0, Data Entry 1, Reporter 2 (display only).
    QButtonGroup *rgUserType;
    QTimer *TimerDevelopers;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The box's height without the developer panel, taken back when the panel hides.
    int FHeightWithoutPanel = 0;
};

void ShowAboutBox();
// Season year := the calendar year of the record's date plus 183 days, in every table with Year and TheDate, in one
// transaction.
void ChangeSeasonsToFinancialYear();
// Tests answer in the user's place: the shell's "open" of an address or file, and the box once shown (instead of
// the modal loop).
struct TShellOpen : std::function<void(const QUrl &)> {
    using function::function;
    using function::operator=;
};
struct TAboutBoxAnswer : std::function<void(TAboutBox *)> {
    using function::function;
    using function::operator=;
};
// Registers the Help menu's About command with the main window.
void RegisterAboutCommands();

} // namespace About
