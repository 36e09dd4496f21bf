#pragma once
// The livestock activity wizard: the first page (date, time and operation), the page registry the pages of every
// livestock screen library fill, and the save of a job in one transaction followed by the stock-number replay or
// the diary rebuild.

#include "platform/rtl/SysUtils.h"
#include "vek/db/DataChanges.h"
#include "vek/base/Registry.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class QTimeEdit;
class TovDBDateEdit;
class TovWizardGlobal;
class TovWizardPanel;

namespace LSWizard {

// Makes the form of a page; the wizard owns and frees it.
using TPageFactory = std::function<QWidget *()>;
void RegisterPageFactory(int PageID, TPageFactory Factory);
void UnregisterPageFactory(int PageID);
bool HasPageFactory(int PageID);
// The first page lists an operation only when it plans pages and every one of them is registered.
bool AreOperationPagesRegistered(int OperationID);

// The first page's title for an edited job: each "&" of the caption becomes "and", with a blank after it unless
// one follows.
QString EditingTitle(const QString &Caption);

// Records livestock jobs until the user cancels; True when the last Finish saved, Date then holds its date.
bool ShowLSWizard(TDateTime &Date, int RecordKind, bool FixedOperation, TDateTime Time, bool ShowTime,
                  bool RestrictedList);

// Registers the movement pages, the map's movement dialog and the wizard the livestock diary opens.
void Register();

} // namespace LSWizard

// The first page of the livestock wizard.
class TFirstPage : public QWidget {
    Q_OBJECT
public:
    explicit TFirstPage(QWidget *Parent = nullptr);
    ~TFirstPage() override;

    TovWizardPanel *ovWizardPanel1;
    TovWizardGlobal *ovWizardGlobal1;
    QLabel *paTitle, *Label1, *laWarning;
    QListWidget *lbActivity;
    QWidget *paDateTime, *paTime, *paLockTransactions, *paImport;
    // Shown while the file page (999) is registered, for a new job: that page then comes first.
    QCheckBox *chkImportFromCSV;
    QLabel *lblDate, *DateInValid, *lblTime, *laLockedTransactions;
    TovDBDateEdit *TheDate;
    QTimeEdit *TheTime;
    QPushButton *DoToday, *DoNow;
    QTextEdit *LinkedDocuments;

    TDateTime StartDate = 0, StartTime = 0.5;
    int RecordKind = 0;
    bool ShowTime = true, RestrictedList = false, FixedOperation = false;
    TDateTime MinTime = 0, MaxTime = 0;
    TDateTime LockDate = 0;
    // The selected operation; 0 until one is chosen.
    int SelectedOperationID = 0;
    QString SelectedOperationName;
    // Asked once the numbers are drawn, before any page posts: the job lies before the latest stocking row.
    bool BeforeLastStocking = false;

    void FillOperationList();
    // The list row of the first operation of the record kind that fits; -1 none.
    int ItemForRecordKind(int Kind) const;
    void OperationsChange();
    void TheDateChange();
    void UpdateLockDisplay();
    bool DateValid() const;
    TDateTime TimeValue() const;
    void SetTimeValue(TDateTime Time);

    void PanelCreate();
    void PanelEntry();
    void PanelExit();
    void PanelDestroy();
    void BuildActivityList(QList<int> &List);
    void CreatePageForm(int PageID, QWidget *&Form);
    void BeforePost();
    void AfterPost(bool Success, bool CloseDBOnError);
    void UserButtonClick();

private:
    // The views wait for the job while the wizard is open.
    std::optional<DataChanges::THold> FChangesHold;
    bool FChangingTime = false;
    bool StockKind() const;
    bool ImportFromFile() const;
    // Next only for a valid date not before the lock date (stock kinds); the wizard enables Next on its first page
    // after every entry, so an entry applies this once the wizard's own pass is done.
    void UpdateNextButton();
};
