#pragma once
// The modal "Data Export" window of the XML exports: on its first activation it runs its activity by number once,
// with the busy cursor, handing it a temporary file name, the caption panel and the bar; then it closes itself.
// Activities are connected by the libraries that own them (5: the stock advice notice export).

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TXMLProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TXMLProgressForm(QWidget *Parent = nullptr);

    int Activity = 0;
    QString FileName; // a temporary file of the program's, for the activity to write
    QLabel *paCaption = nullptr;
    QProgressBar *pgBar = nullptr;
    QTimer *CloseTimer = nullptr;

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

} // namespace XMLProgress
