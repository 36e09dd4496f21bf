#pragma once
// The quality-assurance register screen (one section at a time in a grid, bound from the section's descriptor) and
// the services and products list the approved vendors refer to.

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class TDBGrid;
class TDataSet;
class TDataSource;
class TField;
class TovQuery;

class TQA : public QDialog {
 public:
    TQA(int Section, int ToolsMask, QWidget *Parent = nullptr);
    ~TQA() override;

    // Binds the section's query and grid and attaches the dataset events; False after a failure (reported).
    bool SetFormVariables();
    int Section() const { return FSection; }
    TovQuery *Query() const { return FQuery.get(); }
    TDBGrid *Grid() const { return FGrid; }
    QMenu *ToolsMenu() const { return FToolsMenu; }
    QTableWidget *Varieties() const { return FVarieties; }
    QLabel *VarietiesLabel() const { return FVarietiesLabel; }
    QToolButton *ToolsButton() const { return FTools; }
    // Posts pending edits; False when a check refused them.
    bool PostPending();

 private:
    void FillLookups();
    // A memo cell through the notes editor, with its linked documents; an emptied memo is stored as NULL.
    void EditMemo(TField *Field);
    void AttachScheduleFields();
    void FillVarieties();
    // The chemicals picker on the row's detail rows: their cost, the summary "(n Selected)" and the total.
    void PickChemicals(TField *Field);
    void BeforePost(TDataSet *DataSet);
    void AfterPost(TDataSet *DataSet);
    void BeforeDelete(TDataSet *DataSet);
    void ToolsItem(int Item);

    int FSection = 0;
    int FMask = 0;
    bool FScheduling = false;
    int FCancelledJob = 0;
    QLabel *FTitle = nullptr;
    TDBGrid *FGrid = nullptr;
    QLabel *FVarietiesLabel = nullptr;
    QTableWidget *FVarieties = nullptr;
    QToolButton *FTools = nullptr;
    QMenu *FToolsMenu = nullptr;
    QPushButton *FReports = nullptr;
    QPushButton *FClose = nullptr;
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
};

namespace QAForms {

// The register on a section (0-8) with the Tools mask (bit 0 machinery list, 1 staff, 2 silos, 3 vendors, 4 services
// and products; 0 every item).
void ShowQualityAssuranceRecords(int Section, int ToolsMask);
// The services and products list (page 0).
void ShowServiceProductList(int Page);

// How a name is asked for (tests script it): False when cancelled.
using TAskName = std::function<bool(const QString &Caption, const QString &Prompt, QString &Value)>;
TAskName &AskName();

} // namespace QAForms
