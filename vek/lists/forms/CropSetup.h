#pragma once
// "Crop Setup": the crops on the left, the selected crop's settings at the top and one page per kind of per-crop
// configuration below (varieties, nutrients removed, growth stages, pests and diseases, crop monitoring, harvest
// classes, harvest monitoring). In a viticulture-only dataset it shows the master crop alone and, after it closes,
// copies the master crop's changed tables to every grape crop.

#include "vek/base/widgets/KeyForms.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDBGrid;
class TDataSource;
class TovQuery;
class TCropDetailData;

namespace CropSetup {

enum TPage { pgVarieties, pgNutrients, pgGrowthStages, pgPests, pgCMon, pgHarvestClasses, pgHarvMon, kPageCount };

// ---- Rules, apart from the form
struct TConfigInputs {
    bool CanWrite = true, VitOnly = false, NutrientRemoval = true, Cmon = true, Pests = true, WUE = true;
    bool Sedrowick = false, BureauClient = false, InventorySetting = true, SeedGrading = false;
    bool ShowCACode = false, DeleteCapability = true, CroppingReadOnly = false;
    int Options = 7;
};
struct TConfig {
    bool Page[kPageCount] = {};
    bool GrowingSeason = false, CropList = false, Browse = false, BrowseEnabled = false, SeedGrade = false;
    bool Guides = false, InventoryShown = false, InventoryEnabled = false, DeleteCommands = false;
    bool BackDateCosts = false, BackDateIncome = false, MeradoColumns = false, MeradoReadOnly = false;
    bool DaysColumns = false, CACode = false;
    // Everything that changes data (buttons, menu entries, grids, the code, the navigator).
    bool Editing = false;
};
TConfig Configure(const TConfigInputs &In);
// The inputs as the program stands (options byte of the caller).
TConfigInputs CurrentConfigInputs(int Options);
// The page shown first for a page number of ShowCropSetupForCrop (0 default, 1 to 7 the pages in order, others
// growth stages); -1 when the page control keeps its page.
int FirstPage(int PageNumber, const TConfig &Config);
// "Fodder" (any case, blanks ignored) is never deleted here.
bool CanDeleteCrop(const QString &CropName);
// Every cotton crop without a "COTTON" class (any case) gets one; the number added.
int AddCottonHarvestClasses();
// The refusal of an insert typed into an empty grid: note text and caption (empty for pages without one).
QString EmptyGridNote(TPage Page, QString *Caption = nullptr);
// The lists module's shared lists the screen uses: on opening all are closed and the name look-ups (the last
// five) reopened; on leaving all are closed; the form itself closes the nutrients and growth stages (FormOnly).
const QStringList &SharedListNames();
void OpenSharedLists();
void CloseSharedLists(bool FormOnly);

} // namespace CropSetup

class TCropSetupForm : public T_KeyForm {
    Q_OBJECT
public:
    TCropSetupForm(int Options, QWidget *Parent = nullptr);
    ~TCropSetupForm() override;

    const CropSetup::TConfig &Config() const { return FConfig; }
    bool VitOnly() const { return FVitOnly; }
    bool Disabled() const { return FDisabled; }
    QListWidget *CropList() const { return FCropList; }
    QTabWidget *Pages() const { return FPages; }
    QLabel *CropCaption() const { return FCropCaption; }
    QLineEdit *CACode() const { return FCACode; }
    QPushButton *NewCropButton() const { return FNewCrop; }
    QPushButton *Button(const QString &Name) const;
    TDBGrid *Grid(CropSetup::TPage Page) const { return FGrids[Page]; }
    TovQuery *Crops() const { return FCrops.get(); }
    TDataSet *Detail(CropSetup::TPage Page) const;
    int CropID() const { return FCropID; }
    const QSet<QString> &ChangedTables() const { return FChanged; }

    // Refills the crop list (keeping the selection by name when asked) and applies the selection.
    void FillCropList(bool KeepSelection, int SelectCropID = 0);
    // Selects the crop of the list item with that text; raises when the crop cannot be located.
    void SelectCrop(const QString &Name);
    bool LocateCrop(int CropID);
    void ShowFirstPage(int PageNumber);

    // Commands.
    void NewCrop();
    void EditCrop();
    void DeleteCrop();
    void AddVariety();
    void EditVariety();
    void DeleteVariety();
    void AddClass();
    void EditClass();
    void DeleteClass();
    void PickItems(CropSetup::TPage Page);
    void GrowingSeason();
    // The crop's notes and linked documents in the notes editor (read-only without the write right).
    void EditNotes();
    void LeafTestGuides();
    void SapTestGuides();
    void ObservationGuides();
    // A Merado ID typed on the growth stage or pest row being edited, stored on its master list row (shared by
    // every crop); false when the row is not being edited or the column is not offered.
    bool SetMeradoID(CropSetup::TPage Page, const QVariant &Value);
    // An insert typed into the page's grid; false (after the note) when the grid has no row.
    bool GridInsert(CropSetup::TPage Page);
    // The closing step: pending edits posted in their order.
    void FormCloseQuery();
    // The order in which the closing step posted (tests).
    const QStringList &PostOrder() const { return FPostOrder; }

private:
    void BuildLayout();
    void OpenDetails();
    void SetDisabled(bool Disabled);
    // The monitoring grid's "Performed at Growth Stage" choices: the crop's growth stages.
    void FillStageDropDown();
    void AfterChange();
    void TestGuides(const QString &Table, const QString &Kind, int TestType, const QString &Word,
                    const QString &Caption);
    void RecordChange(const QString &Table);
    void PostIfEditing(TDataSet *DataSet, const QString &Name);

    int FOptions;
    bool FVitOnly;
    bool FCanWrite;
    CropSetup::TConfig FConfig;
    int FCropID = 0;
    bool FDisabled = false;
    QSet<QString> FChanged;
    QSet<int> FMeradoWritten; // details whose master rows got a Merado ID since their last post
    QStringList FPostOrder;

    std::unique_ptr<TovQuery> FCrops;
    std::unique_ptr<TovQuery> FVarieties, FClasses;
    std::unique_ptr<TCropDetailData> FDetails[5];
    std::unique_ptr<TDataSource> FSources[CropSetup::kPageCount];
    TDBGrid *FGrids[CropSetup::kPageCount] = {};

    QListWidget *FCropList;
    QTabWidget *FPages;
    QLabel *FCropCaption;
    QLabel *FCropType, *FPlanting, *FHarvest, *FSeedGrade;
    QLineEdit *FCACode;
    QPushButton *FNewCrop;
    QToolButton *FTools;
    QWidget *FHeader, *FLeft;
};

namespace CropSetup {

void ShowCropSetup(int Options);
void ShowCropSetupForCrop(int CropID, int PageNumber, int Options);

} // namespace CropSetup
