#pragma once
// The modal transfer window ("Data Export") every XML transfer runs in. The routine that starts a transfer makes
// the window the one transfer window, fills the transfer's table catalogue, tells the window the file and the
// activity, and shows it; on its first showing the window runs the activity once (the busy cursor raised, the bar
// following the activity's progress) and then closes itself: OK when the activity completed, Cancel after an
// exception, which reaches the error trap. While the activity runs, Abort and the close box only refresh the screen
// and ask the activity to stop. Activities 0 (list import), 1 (list import into one client of a series), 2 (list
// export) and 12 (recommendation import) are the window's own; others are connected by the libraries that own them
// (5: the stock advice notice export); a code with nothing connected reports that the transfer is not available.

#include "vek/base/Progress.h"
#include "vek/exchange/ListImport.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TXMLProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TXMLProgressForm(QWidget *Parent = nullptr);

    QPushButton *btAbort = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *ActivityPanel = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *pnlFileName = nullptr;
    QLabel *Label2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer = nullptr;
    // The names the stock advice export knows the activity panel and the bar by.
    QLabel *paCaption = nullptr;
    QProgressBar *pgBar = nullptr;

    bool Running = false;
    bool Completed = false;
    bool NewLogPerClient = false;
    bool AppendMissing = false;
    bool UpdateExisting = false;
    QString FileName; // a temporary file of the program's until a starting routine names one
    QString DisplayName;
    int Activity = 0;
    TListImportPostEvent OnBeforePost;
    TListImportPostEvent OnAfterPost;
    // The activity's progress, which the bar follows; Abort asks it to stop.
    TProgress Progress;

    void FormActivate();
    void TimerTimer();
    void btAbortClick();
    // Whether the activity has run in this showing (a later showing runs it again).
    bool ActivityStarted() const { return FActivated; }
    // Abort and the close box: while the activity runs, only a request to stop.
    void reject() override;

protected:
    void showEvent(QShowEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;

private:
    void RunActivity();
    bool FActivated = false;
};

namespace XMLProgress {

using TActivity = std::function<void(TXMLProgressForm &Form)>;
// Connects (or, empty, disconnects) the activity of that number.
void RegisterActivity(int Number, TActivity Activity);
// The window running the activity, modally.
void RunActivity(int Number);

// The one transfer window while a starting routine's transfer lasts; nullptr otherwise.
TXMLProgressForm *GlobalForm();

// Writes the lists of the chosen groups to the file (AllLists: every group).
void ExportConfigListsToXML(const QString &FileName, const QString &DisplayName, bool AllLists, bool Crops,
                            bool Livestock, bool Consumables, bool NumericTags, bool LabTests);
// Reads the file's lists of the chosen groups into the current client, then shows the import log.
void ImportConfigListsFromXML(const QString &FileName, const QString &DisplayName, bool AllLists, bool Crops,
                              bool Livestock, bool Consumables, bool NumericTags, bool LabTests, bool AppendMissing,
                              bool UpdateExisting);
// A series of clients: prepares the window once (a new log per client), shows it once per client after the caller
// has switched to that client, and at the end frees it and shows the import log.
void StartConfigListsTransfer(const QString &FileName, const QString &DisplayName, bool AllLists, bool Crops,
                              bool Livestock, bool Consumables, bool NumericTags, bool LabTests, bool AppendMissing,
                              bool UpdateExisting);
void ShowConfigListsProgress();
void EndConfigListsTransfer();

// The recommendation import's lists (activity 12): the file's tables of the catalogue into the current client by
// the two options, every row offered to BeforePost before it is posted (a row it turns down with EAbort is passed
// over); LabelText names what the display name is. False when the window closed with Cancel or Abort was pressed
// during the run (the rows imported until then stay).
bool ImportRecommendationLists(const QString &FileName, const QString &DisplayName, const QString &LabelText,
                               const QList<TableObjects::TTableObject> &Catalogue, bool AppendMissing,
                               bool UpdateExisting, const TListImportPostEvent &BeforePost,
                               const TListImportPostEvent &AfterPost);

} // namespace XMLProgress
