#pragma once
// The "Causes of Deaths" dialog: the deaths of one mob on one paddock split over causes (the livestock fates, or
// "Unknown"), one row per cause. It edits the caller's rows; the caller stores them.

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// One cause: FateID 0 is "Unknown".
struct TDeathCauseRow {
    int FateID = 0, NumberOfDeaths = 0, MobID = 0, PdkID = 0, JobNo = 0, ClientID = 0;
};
using TDeathCauseRows = QList<TDeathCauseRow>;

class TDeathCausesForm : public QDialog {
    Q_OBJECT
public:
    TDeathCausesForm(TDeathCauseRows &Rows, int Deaths, bool LineMode, QWidget *Parent = nullptr);

    QLabel *Panel3, *stOnlyView;
    QTableWidget *TheGrid;
    QPushButton *btInsert, *btDelete, *OK, *Cancel, *btAddCause;

    // The fates offered: "Unknown" (0) first.
    QList<QPair<QString, int>> Causes;

    int Deaths = 0;
    bool LineMode = false;

    // The row's cause chosen: refused when another row has it already.
    bool SetCause(int Row, int FateID);
    // A number below 1 is refused.
    bool SetNumber(int Row, int Number);
    // A new row proposing the deaths not yet explained.
    void AddRow();
    void DeleteRow(int Row);
    int TotalDeaths() const;
    int RemainingDeaths() const;
    void OKClick();
    // Opens the fates list, then offers the fates again.
    void AddCauseClick();
    void FillCauses();

private:
    TDeathCauseRows &FRows;
    void ShowRows();
    void UpdateCaption();
    QString CauseName(int FateID) const;
    void Note(const QString &Text);
};

// Shows the dialog on Rows (loaded from LS_DeathCauses of the job, mob and paddock when Rows is empty and
// LoadSaved); True on OK. Total is the sum of the rows, after Cancel too. Line -1 asks that the causes add up to
// Deaths.
bool ShowDeathCauses(int Line, int MobID, int PdkID, int JobNo, int Deaths, TDeathCauseRows &Rows, int &Total,
                     bool LoadSaved = false);
