#pragma once
// The modal "Data Export" window of the XML exports: on its first activation it runs its activity by number once,
// with the busy cursor, handing it a temporary file name, the caption panel and the bar; then it closes itself.
// Activities are connected by the libraries that own them (5: the stock advice notice export).

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TXMLProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TXMLProgressForm(QWidget *Parent = nullptr);

    int Activity = 0;
    QString FileName; // a temporary file of the program's, for the activity to write
    QLabel *paCaption = nullptr;
    QProgressBar *pgBar = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *CloseTimer = nullptr;
    // Set by Cancel: a running activity stops at its next step and the window closes with Cancel.
    bool Cancelled = false;
    // The work of a window made for one run (the list import), when no numbered activity is set.
    std::function<void(TXMLProgressForm &Form)> RunOwn;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FormActivate();
    bool FActivated = false;
};

namespace XMLProgress {

using TActivity = std::function<void(TXMLProgressForm &Form)>;
// Connects (or, empty, disconnects) the activity of that number.
void RegisterActivity(int Number, TActivity Activity);
// The window running the activity, modally.
void RunActivity(int Number);
// The export query of a configuration list: PABR's rows beyond the fixed ones, every other table whole.
QString GetListSQL(const QString &TableName);

// The list import of the exchanges, as far as it goes yet: the file's tables named in the catalogue are walked
// record by record and each record is offered to the before-post hook, which may skip it; no list row is posted yet
// (the looked-up joins and the posting come with the list exchange). Kind 12 is "Import Recommendations".
struct TListImport {
    int ImportKind = 12;
    QString XMLFile;
    QString DisplayName;
    QString LabelText;
    QStringList Tables; // compared without regard to case
    // The current table and the current file record's value of a field (without regard to case).
    QString CurrentTable;
    std::function<QString(const QString &Field)> XMLValue;
    // Called before each row would be posted; Skip leaves it out.
    std::function<void(TListImport &Import, bool &Skip)> BeforePost;
    int Offered = 0;
    int Skipped = 0;
};
// Runs the list import in the progress window, modally; false when the user stopped it (Cancel).
bool RunListImport(TListImport &Import);

} // namespace XMLProgress
