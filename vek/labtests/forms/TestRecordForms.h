#pragma once
// The test record window of the laboratory test family and its maintenance dialog. One window class and one
// dialog class read the member's descriptor; the members' class names are thin subclasses, so that traces and the
// error trap name them as their users know them.
//
// The window: an outline of paddocks and seasons (grouped by season or by farm), the records of the selected
// paddock and season one at a time with their items in a grid, Add, Delete, Notes, Browse and a tools menu.

#include "vek/base/widgets/KeyForms.h"
#include "vek/labtests/BudRecords.h"
#include "vek/labtests/LabTestRecords.h"

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TMultiOutline;
class TovDBDateEdit;
class TAreaInfo;

// The header dialog of the paddock members: paddock, date, season, crop and site, with the five checks of OK.
class TfrmTestRecsMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfrmTestRecsMaint(const LabTests::TMemberInfo &Member, bool Adding, QWidget *Parent = nullptr);
    ~TfrmTestRecsMaint() override;

    const LabTests::TMemberInfo &Member() const { return FMember; }
    // Puts the values in the fields; Values() reads them back.
    void SetValues(const LabTests::THeaderRow &Values);
    LabTests::THeaderRow Values() const;
    // The OK checks in their order; the first failure's message (empty when all pass), focus on its field.
    QString Check();

    QComboBox *cbxPdkId, *cbxYear, *lkupCropCode;
    TovDBDateEdit *cbxDate;
    QLineEdit *edtSite;
    // Virus records: the test type (its list and editor only for an administrator outside the Pemberlo mode), the
    // laboratory's test ID and the comment; null for the other members.
    QComboBox *cbVirusTestTypes = nullptr;
    QPushButton *btnVirusTestTypes = nullptr;
    QLineEdit *edtTestID = nullptr, *edtComment = nullptr;
    // Leaf and sap records: the growth stage with "&New..." (a stage added to the master list); null otherwise.
    QComboBox *cbxGrowthId = nullptr;
    QPushButton *btnNewStage = nullptr;
    // Soil records: the depth list with its maintenance, or the free depth box with "cm's"; null otherwise.
    QComboBox *cbSoilTestDepths = nullptr;
    QPushButton *btnSoilTestDepths = nullptr;
    QLineEdit *edtTestDepth = nullptr;
    QLabel *lblCms = nullptr;
    bool DepthFromList() const { return FDepthList; }
    // Soil, leaf and sap records: the soil zone or region with the soil types list; null otherwise.
    QComboBox *cbxSoilType = nullptr;
    QPushButton *btnSoilTypes = nullptr;

protected:
    void done(int Result) override;

private:
    void RefreshCropCodes();
    void FillVirusTestTypes(int Selected);
    void FillGrowthStages(int Selected);
    void NewGrowthStage();
    void SetDepthMode(bool List);
    void FillTestDepths(int Selected);
    void FillSoilZones(int Selected);
    void CropChosen();
    const LabTests::TMemberInfo &FMember;
    int FJobNo = 0;
    QString FNotes;
    bool FAdding;
    int FVirusTestTypeID = 0;
    // The record's values the dialog keeps without showing them (or while their row is hidden).
    int FSoilTypeID = 0, FTestDepth = -1, FTestDepthID = -1, FZoneMapID = 0;
    bool FSiteIrrigated = false, FDepthList = true;
};

class TfrmTestRecs : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmTestRecs(const LabTests::TMemberInfo &Member, QWidget *Parent = nullptr);
    ~TfrmTestRecs() override;

    const LabTests::TMemberInfo &Member() const { return FMember; }

    TMultiOutline *mol;
    QRadioButton *SortBy[2];
    QLabel *lblFarmPdk, *lblDate, *lblSite, *lblCrop, *lblSeason;
    // Virus records' header: test type, test ID and comment; null for the other members.
    QLabel *lblTestType = nullptr, *lblTestID = nullptr, *lblComment = nullptr;
    // Leaf and sap records' growth stage; null for the other members.
    QLabel *lblStage = nullptr;
    // Soil records' depth; soil and leaf records' zone or region (with the zones option); null otherwise.
    QLabel *lblTestDepth = nullptr, *lblZone = nullptr;
    // Water records: the source and date edited in the window, Save and Cancel; null for the other members.
    QComboBox *cbxPump = nullptr;
    TovDBDateEdit *cbxTheDate = nullptr;
    QPushButton *btnSave = nullptr, *btnCancelEdit = nullptr;
    // Saves the source and date typed (a new record with its items); false when refused or declined.
    bool SaveWaterRecord();
    void CancelWaterEdit();
    // The JobNo a new water record drew at Add; 0 while none is being added.
    int NewWaterJobNo() const { return FNewWaterJobNo; }
    QPushButton *btFirst, *btPrior, *btNext, *btLast;
    QTableWidget *DBGrid1;
    QPushButton *Tools, *btClose, *btnBrowse, *btnAdd, *btnDelete, *HelpButton, *btNotes;
    // Leaf records of a vineyard dataset: "Recommendation" opens the nutrient advice; null otherwise.
    QPushButton *btnMeradoRecmd = nullptr;
    // The member's test reports; soil and leaf windows offer them in a menu.
    QPushButton *btRpts = nullptr;
    QMenu *mnuReports = nullptr;
    void Recommendation();
    QMenu *PopupMenu1;
    QAction *mniEditRec, *mniGenItems, *mniDeleteAll, *mniSetup;
    // Soil: "Delete record for this Site only"; soil and leaf: the soil types list (with the zones option).
    QAction *mniDeleteSite = nullptr, *mniSoilTypes = nullptr, *mnuSoilTypesSeparator = nullptr;
    // The laboratory file import entries (soil's, leaf's, sap's and nutrient's in their submenu); empty for the
    // members without.
    QMenu *mnuImport = nullptr;
    // The test data export (soil, leaf, sap and nutrient); null for the others.
    QAction *mniExport = nullptr;
    QList<QAction *> ImportActions() const { return FImportActions; }
    // Before the tools menu drops down: the farm list read again, the import entries enabled when the client has a
    // farm (soil) or always (the others), never for a read-only user.
    void PrepareToolsMenu();
    // The data file import of a kind, then the records shown again as the member does.
    void ImportData(int Kind);

    // The records of the selected paddock and season and the current one (-1 without).
    const std::vector<LabTests::THeaderRow> &Headers() const { return FHeaders; }
    int Current() const { return FCurrent; }
    int CurrentJobNo() const;
    const std::vector<LabTests::TItemRow> &Items() const { return FItems; }
    bool ReadOnly() const { return FReadOnly; }

    // The commands, as the buttons and menu items run them.
    void ReloadOutline();
    void SelectNode();
    void MoveTo(int Index);
    void AddRecord();
    void EditRecord();
    void DeleteRecord();
    void DeleteAllRecords();
    void GenerateItems();
    void EditNotes();
    void Browse();
    void SortChanged();
    // The member's test item setup, then the check for items in use the current record lacks.
    void TestItemsSetup();
    // With no test items of the kind in use, offers the test item list (whose Add makes them); true when it was
    // opened.
    bool OfferTestItems();
    // Asks whether to add the items in use the record lacks, and adds them on Yes.
    void CheckTestItemsChanged(int JobNo);
    // Writes a result (text; empty clears it) or a comment of an item row.
    void SetResult(int Row, const QString &Text);
    void SetComment(int Row, const QString &Text);
    void DeleteItemRow(int Row);
    // Selects the node of the path (the selected node for an empty path) and the record JobNo on it.
    void SelectRecord(const QString &Path, int JobNo);
    // Index of the node with that full path, -1 when none (after one refill).
    int FindOutlinePath(const QString &Path);
    // The outline path of a record: "By Year": season, separator, paddock " / " farm; "By Farm": farm, separator,
    // paddock " / " season.
    QString RecordPath(const LabTests::TTestRecord &Record) const;

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    int Grouping() const; // 0 by year, 1 by farm

private:
    void RefreshMOL();
    void FilterRecords(const TAreaInfo *Area);
    void RefreshTestItems();
    void EnableRecordControls(bool On);
    void UpdateState();
    void UpdateNotesButton();
    void FillGrid();
    TAreaInfo *SelectedArea() const;

    const LabTests::TMemberInfo &FMember;
    std::vector<LabTests::THeaderRow> FHeaders;
    std::vector<LabTests::TItemRow> FItems;
    int FCurrent = -1;
    bool FReadOnly = false;
    bool FFilling = false;
    int FResultColumn = 2, FCommentColumn = 3;
    // Rows whose item is not numeric: their result is shaded and locked (members with the shading rule).
    bool ResultLocked(int Row) const;
    // Bud dissections: the record's items with a result per node, from the work table.
    bool Bud() const { return FMember.Member == LabTests::TMember::Bud; }
    void SetBudNode(int Row, int Node, const QString &Text);
    QList<QAction *> FImportActions;

protected:
    std::vector<LabTests::TBudRow> FBudRows;
    bool Water() const { return FMember.Member == LabTests::TMember::Water; }
    void FillWaterSources();
    void ShowWaterHeader();
    int FNewWaterJobNo = 0;
};

// The members' names for traces and the error trap.
class TfrmSaltRecs : public TfrmTestRecs {
    Q_OBJECT
public:
    explicit TfrmSaltRecs(QWidget *Parent = nullptr);
};

class TfrmNutrientRecs : public TfrmTestRecs {
    Q_OBJECT
public:
    explicit TfrmNutrientRecs(QWidget *Parent = nullptr);
};

// Leaf and sap tests share the window; the creator's mode chooses the tables.
class TfrmLeafRecs : public TfrmTestRecs {
    Q_OBJECT
public:
    explicit TfrmLeafRecs(bool SapMode, QWidget *Parent = nullptr);
};

class TfrmSoilRecs : public TfrmTestRecs {
    Q_OBJECT
public:
    explicit TfrmSoilRecs(QWidget *Parent = nullptr);
    // Selects the record's paddock and season and shows the record; false (the window as opened) when there is no
    // such record.
    bool ShowRecord(int JobNo);
};

class TfrmWaterRecs : public TfrmTestRecs {
    Q_OBJECT
public:
    explicit TfrmWaterRecs(QWidget *Parent = nullptr);
};

class TfrmBudRecs : public TfrmTestRecs {
    Q_OBJECT
public:
    explicit TfrmBudRecs(QWidget *Parent = nullptr);
    // The rows shown: items with their node results.
    const std::vector<LabTests::TBudRow> &BudRows() const { return FBudRows; }
};

class TfrmVirusRecs : public TfrmTestRecs {
    Q_OBJECT
public:
    explicit TfrmVirusRecs(QWidget *Parent = nullptr);
};

// The virus test types: a list with Add, Rename and Delete (a type in use by records stays).
class TfrmVirusTestTypes : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmVirusTestTypes(QWidget *Parent = nullptr);
    class QListWidget *lstTypes;
    QPushButton *btnAdd, *btnRename, *btnDelete, *btClose;
    void Reload(int ID);
    void AddClick();
    void RenameClick();
    void DeleteClick();
    bool Changed() const { return FChanged; }

private:
    bool FChanged = false;
};

namespace TestRecordForms {

// The add and edit routines of the paddock members: true when a record was added (Record then holds it, Added
// true) or a changed header saved.
bool AddTestRec(const LabTests::TMemberInfo &Member, LabTests::TTestRecord &Record);
bool EditTestRec(const LabTests::TMemberInfo &Member, int JobNo, LabTests::TTestRecord &Record);

// The creator of a member's window: builds it, shows it modally, frees it.
void ShowTestRecords(LabTests::TMember Member);
// The soil window opened on one record (the map's data viewer).
void ShowSoilTestRecordsAt(int JobNo);

// How the window and the dialog are shown; tests look at them instead of running a modal loop. Empty: exec().
using TShowHook = std::function<int(QDialog &)>;
void SetShowHook(const TShowHook &Hook);

// Asks for a name (Value holds the present one); false when cancelled. Tests put their own in.
using TAskName = std::function<bool(const QString &Caption, const QString &Prompt, QString &Value)>;
void SetAskName(const TAskName &Ask);
// The virus test types list: true when a type was added, renamed or deleted.
bool ShowVirusTestTypes();

} // namespace TestRecordForms
