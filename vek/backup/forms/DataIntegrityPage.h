#pragma once
// The "Data Integrity Checks" page of the dataset maintenance screen: the check list with each check's
// information, "Run Check List Now", the findings of the shown check to select, "Fix Selected Items" and, when
// the screen closes after fixes, the offer to rebuild the paddock and crop financials of the clients touched.

#include "vek/backup/IntegrityChecks.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class TCheckListBox;

class TDataIntegrityPage : public QWidget {
    Q_OBJECT
public:
    explicit TDataIntegrityPage(QWidget *Parent = nullptr);

    QList<IntegrityChecks::TDataIntegrityCheckListItem> Items;
    // Clients whose data a fix changed ("-999": the current client).
    QStringList AffectedClients;
    // Referencing tables a renumbering left (no ClientID column), named on the closing question.
    QStringList NotRenumbered;

    TCheckListBox *clbDataIntegrityCheckList = nullptr;
    TCheckListBox *clbDataIntegrityCheckListResults = nullptr;
    QLabel *pnlNoResults = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblSeverity = nullptr;
    QLabel *lblSymptoms = nullptr;
    QLabel *lblCauses = nullptr;
    QLabel *lblResolutions = nullptr;
    QPushButton *btnDataIntegritySelectAllResults = nullptr;
    QPushButton *btnDataIntegritySelectNone = nullptr;
    QPushButton *btnDataIntegrityRunCheckList = nullptr;
    QPushButton *btnDataIntegrityFix = nullptr;
    QWidget *pnlProgress = nullptr;
    QProgressBar *pbProgress = nullptr;

    void clbDataIntegrityCheckListClick();
    void clbDataIntegrityCheckListClickCheck(int Index);
    void clbDataIntegrityCheckListResultsClickCheck(int Index);
    // Tag 1 selects every finding of the shown check, tag 2 none.
    void btnDataIntegritySelectAllResultsClick(int Tag);
    void btnDataIntegrityRunCheckListClick();
    void btnDataIntegrityFixClick();
    // The rebuild offer, when fixes changed a client's data.
    void FormClose();

private:
    bool FFilling = false;
    IntegrityChecks::TDataIntegrityCheckListItem *ShownItem();
    bool RunChecks();
    void SetProgress(int Index, int Count);
    void Busy(bool On);
};

namespace IntegrityChecks {

// The rebuild of paddock and crop financials after fixes: with only the current client listed (or "-999", which
// stands for it) the totals of the current client once; otherwise each listed client in turn is switched to and
// recalculated, and the client current at the start is switched back, also after an error.
void RebuildFinancials(const QStringList &AffectedClients);

} // namespace IntegrityChecks
