#pragma once
// The About box: release, build, data mode, edition and company, the maker's links and the scrolling team line; on
// the maker's own network, and for administrators only, a hidden panel of company and QA switches and a key that
// turns the season year of every dated record into the financial year.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace About {

// Program-wide QA switches; this box is their only writer.
extern bool OlvenmarAcceptance;
extern bool ClientAcceptance;

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget *Parent = nullptr);
    void ShowCompany();
    void LoadNonReleaseSettings();
    void ApplyNonReleaseSettings();
    // "Shared" or "Per User", with the map mode of multi-client installations.
    static QString DataModeText(bool Shared, bool MultiClient, bool SharedMapping);
    void TimerDevelopersTimer();

    QLabel *lRel2, *lBuildDate2, *lDataMode, *lProd2, *lblCompany, *laDevelopers, *lblCopyright;
    QPushButton *OKButton, *btShowConfig;
    QWidget *paNonReleaseSettings;
    QCheckBox *cbPemberlo, *cbVantrelGroup, *cbWendmoor, *cbQuvo, *cbOlvenmarAcceptance, *cbClientAcceptance;
    QTimer *TimerDevelopers;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
};

void ShowAboutBox();
// Season year := the calendar year of the record's date plus 183 days, in every table with Year and TheDate, in one
// transaction.
void ChangeSeasonsToFinancialYear();
// The question before ChangeSeasonsToFinancialYear (tests answer in the user's place); 6 is Yes.
void SetSeasonChangeQuestion(std::function<int()> Ask);
// Registers the Help menu's About command with the main window.
void RegisterAboutCommands();

} // namespace About
