#pragma once
// The notice list (TSANList): the client's notices as the user's filter selects them, with the stock of the
// current one below; Edit opens the notice dialog, Delete (administrators) removes a notice, Filter edits the
// stored filter (TSANListFilterForm).

#include "vek/advices/SANFilter.h"
#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TSANList : public T_KeyForm {
    Q_OBJECT
public:
    explicit TSANList(QWidget *Parent = nullptr);
    ~TSANList() override;

    void Prepare(int LocateSANNo);
    void SetupList();
    void RefreshSANList(int SANNo, int JobNo = 0);
    void UpdateDetails();
    void ApplyFilter();
    void EditClick();
    // Previews the current notice's printed form; True when it was printed (its print date set).
    bool PrintClick();
    void DeleteClick();
    void FilterClick();
    // The current notice exported for the livestock information system through the progress window.
    void ExportKVSClick();
    // Sort: 1 ascending, -1 descending, 0 none, for a column of the list.
    void SortDataset(const QString &Column, int Direction);

    TSANFilter Filter;
    QStringList Sorted; // "Name" ascending, "-Name" descending, in the order first added
    bool ClientCompany = false;
    bool Admin = false;
    bool CanWrite = false;

    TDBGrid *grdSANs = nullptr;
    TDBGrid *grdDetails = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnFilter = nullptr;
    QPushButton *btnExport = nullptr;
    QCheckBox *chkDisplayAll = nullptr;
    QPushButton *btnClose = nullptr;
    std::unique_ptr<TovQuery> SANS, Details;

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    int CurrentInt(const char *Field) const;
    std::unique_ptr<TDataSource> FSource, FDetailsSource;
    int FLocate = -1;
};

class TSANListFilterForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TSANListFilterForm(QWidget *Parent = nullptr);

    void ShowFilter(const TSANFilter &Filter);
    // The validation text of the first row ticked with nothing chosen, or empty.
    QString Validate() const;
    void TakeFilter(TSANFilter &Filter) const;

    QCheckBox *cbStation = nullptr, *cbType = nullptr, *cbStatus = nullptr, *cbDate = nullptr, *cbNumber = nullptr,
              *cbFrom = nullptr, *cbTo = nullptr;
    QListWidget *lbStations = nullptr, *lbTypes = nullptr;
    QCheckBox *chkOpen = nullptr, *chkClosed = nullptr, *chkCancelled = nullptr;
    QDateEdit *dtFrom = nullptr, *dtTo = nullptr;
    QLineEdit *edNumber = nullptr, *edFrom = nullptr, *edTo = nullptr;
    QPushButton *btnClear = nullptr;
};

class TXMLProgressForm;

namespace SANListForm {

// Writes, mails and deletes the XML file of the notice (activity 5 of the XML progress window).
void ExportSANToXML(int SANID, TXMLProgressForm &Form);

void DisplaySANList(int LocateSANNo);
// True on OK, after the filter was stored for the user.
bool ShowSANListFilter(TSANFilter &Filter);

} // namespace SANListForm
