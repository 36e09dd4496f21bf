#pragma once
// The "Consumables List" screen: one page per kind of consumable, each an outline of the kind's items beside the
// selected item's details. Items are added, edited and deleted through the kinds' own dialogs; the rights decide
// what each page allows, by one table (PageState) that the tests read as well.

#include <QDialog>

#include <QList>
#include <QPair>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QTabWidget;
class QWidget;
class TDataSet;
class TDataSource;
class TDBGrid;
class TMultiOutline;
class TovQuery;

namespace ListsSetup {

enum TListOption : unsigned char { clo_InventoryEnabled = 1, clo_BackdateVisible = 2, clo_FromInventory = 4 };
enum TPage : int { pgChemicals, pgChemMixes, pgFertilisers, pgFertMixes, pgSundries, pgVeterinary, pgFeed, PageCount };

struct TRightsInputs {
    bool IsAdmin = false;
    bool ConfigAdminWrite = false;
    bool ConsumablesInventoryWrite = false;
    bool CroppingWrite = false;
    bool Wendmoor = false;
    bool LivestockWrite = false;
    bool AllowLSEdit = false;
};

struct TListsRights {
    bool CanEditLists = false;
    bool CroppingViewOnly = false;
    bool LivestockListsEditable = false;
    bool LivestockWrite = false;
};

TListsRights ComputeRights(const TRightsInputs &In);
// The inputs as the program holds them now (user flags, permission tree, company switch, client setting).
TRightsInputs CurrentRightsInputs();

// What the settings and the edition show.
struct TScreenSettings {
    bool Chemicals = true, Fertilisers = true, Sundries = true, Inventory = true;
    bool LivestockModule = false;
    bool CropOnlyEdition = false; // no livestock in the edition
    bool Sedrowick = false;       // crop-only edition without viticulture: no sundries either
    bool VitOnly = false;
    bool Horticulture = false;
    bool Orbanvale = false;
    bool ConsumableInterfacing = false;
    // The chemical database is available ("Chemical Database...", "Update Actives", the actives' "View").
    bool ChemicalDatabase = false;
    bool Metric = true;
    bool UseCorvalume = false;
    // Country 3 reads the C.A. code as "EPA-Registration No".
    bool Country3 = false;
    // The user's setting "ShowCACode" (location 4).
    bool ShowCACode = false;
};
TScreenSettings CurrentScreenSettings();
// The pages a user sees.
bool PageShown(int Page, const TScreenSettings &S);

// Enabled state of a page's controls.
struct TPageState {
    bool Panel = false, Controls = false, Picklist = false, Add = false, Navigator = false, Notes = false,
         Browse = false, Tools = false, ToolsItems = false, Backdate = false, Inventory = false;
};
TPageState PageState(int Page, bool Empty, bool OutlineHasItems, const TListsRights &R, unsigned char Options);

// The kind word of the page's messages ("Chemical", "Veterinary Treatment Item", ...).
QString KindWord(int Page);
// The caption of the page's "Hide Non Current ..." box and the setting (location 2) that keeps it.
QString HideCaption(int Page);
QString HideSetting(int Page);
// The list number MarkListChanged receives for the page.
unsigned char ListNumber(int Page);
// The page's item query: every field plus the client price, ordered by name.
QString PageSQL(int Page, bool HideNonCurrent, bool ShowOnceOffBlends);

class TListsForm : public QDialog {
    Q_OBJECT
public:
    TListsForm(int Page, int ItemID, unsigned char Options, const TListsRights &Rights, const TScreenSettings &S,
               QWidget *Parent = nullptr);
    ~TListsForm() override;

    QTabWidget *PageControl() const { return FPages; }
    TMultiOutline *Outline(int Page) const { return FPage[size_t(Page)].Outline; }
    TovQuery *Query(int Page) const { return FPage[size_t(Page)].Query.get(); }
    QGroupBox *DetailPanel(int Page) const { return FPage[size_t(Page)].Panel; }
    QCheckBox *HideBox(int Page) const { return FPage[size_t(Page)].Hide; }
    QCheckBox *PicklistBox(int Page) const { return FPage[size_t(Page)].Picklist; }
    QPushButton *AddButton(int Page) const { return FPage[size_t(Page)].Add; }
    QPushButton *EditButton(int Page) const { return FPage[size_t(Page)].Edit; }
    QPushButton *DeleteButton(int Page) const { return FPage[size_t(Page)].Delete; }
    QPushButton *NotesButton(int Page) const { return FPage[size_t(Page)].Notes; }
    QPushButton *BrowseButton(int Page) const { return FPage[size_t(Page)].Browse; }
    QPushButton *ToolsButton(int Page) const { return FPage[size_t(Page)].Tools; }
    QWidget *Navigator(int Page) const { return FPage[size_t(Page)].Navigator; }
    QMenu *ToolsMenu(int Page) const { return FPage[size_t(Page)].ToolsMenu; }
    // A tools menu item by its caption ("&Inventory...", "Show \"Once Off\" Special Blends", ...), or nullptr.
    QAction *ToolsAction(int Page, const QString &Caption) const;
    TDataSource *Source(int Page) const { return FPage[size_t(Page)].Source.get(); }
    TovQuery *ActivesQuery() const { return FActives.get(); }
    TovQuery *NutrientsQuery() const { return FNutrients.get(); }
    TDBGrid *ActivesGrid() const { return FActivesGrid; }
    TDBGrid *NutrientsGrid() const { return FNutrientsGrid; }
    // The hidden rich-text box of the page's notes.
    QTextEdit *RichText(int Page) const { return FPage[size_t(Page)].RichText; }
    QLabel *ViewModeLabel() const { return FViewMode; }
    QPushButton *CloseButton() const { return FClose; }
    int CurrentPage() const;
    // ConID of the page's selected outline item, -1 when none.
    int SelectedID(int Page) const;

    bool DiaryNeedsValidation() const { return FDiaryNeedsValidation; }
    bool LivestockDiaryNeedsRebuild() const { return FLivestockDiaryNeedsRebuild; }

    void FillPage(int Page);
    void SelectItem(int Page);
    void AddItem();
    void EditItem();
    void DeleteItem();
    // Posts the pending edits of every page (the close with OK).
    void PostAll();

    // The page commands.
    void ShowNotes(int Page);
    void BrowseList(int Page);
    void ShowTools(int Page);
    void ShowInventory();
    void BackdateCosts(int Page);
    void ShowOnceOffBlends();
    void ChemicalDatabaseClick();
    void UpdateActivesClick();
    void ViewActiveClick();
    void WHPPerCropClick();
    void PickNutrientsClick();
    void LiquidClicked(bool Checked);
    // "Add" (Tag 0) and "Delete" (Tag 1) of the actives grid.
    void ActivesButtonClick(int Tag);
    // Posts the pending active row through its checks; false when it was refused or failed.
    bool PostActives();
    // The navigator's buttons: 0 first, 1 prior, 2 next, 3 last, 4 post, 5 cancel.
    void NavigatorClick(int Page, int Button);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    struct TPageParts {
        TMultiOutline *Outline = nullptr;
        std::unique_ptr<TovQuery> Query;
        std::unique_ptr<TDataSource> Source;
        QGroupBox *Panel = nullptr;
        QCheckBox *Hide = nullptr;
        QCheckBox *Picklist = nullptr;
        QPushButton *Add = nullptr, *Edit = nullptr, *Delete = nullptr;
        QPushButton *Notes = nullptr, *Browse = nullptr, *Tools = nullptr;
        QWidget *Navigator = nullptr;
        QMenu *ToolsMenu = nullptr;
        QTextEdit *RichText = nullptr;
        bool Filled = false;
        bool RefillPending = false;
    };
    void BuildPage(int Page, const QString &Caption);
    void BuildCommands(int Page, QWidget *PageWidget, QBoxLayout *Layout);
    void BuildActives();
    void BuildNutrients();
    void ApplySettingsToPanels();
    void QueryAfterPost(int Page);
    void RefillIfPending(int Page);
    void PageUpdateData(int Page);
    void PageDataChange(int Page);
    void ApplyActivesState();
    void ReopenActives();
    void ReopenNutrients();
    // The nutrients' names, read again after the pick list may have added one.
    void ReadNutrientNames();
    // The master actives the actives grid offers and names.
    void ReadActiveChoices();
    void RefillPackages(int Page);
    void SyncOutlineToQuery(int Page);
    void ApplyPageState(int Page);
    void PageChanged();
    void HideClicked(int Page);
    void PicklistClicked(int Page);
    void AfterPost(int Page);
    bool Positioned(int Page);
    // The page's query stands on the selected item, the command is enabled and the item has a name (else the
    // note asks for one).
    bool NamedItemReady(int Page, QPushButton *Command);
    void SelectByName(int Page, const QString &Name);
    bool Livestock(int Page) const { return Page == pgVeterinary || Page == pgFeed; }
    bool EditionHasLivestock() const { return !FSettings.CropOnlyEdition; }

    unsigned char FOptions;
    TListsRights FRights;
    TScreenSettings FSettings;
    QTabWidget *FPages;
    QLabel *FViewMode;
    QPushButton *FClose;
    std::array<TPageParts, PageCount> FPage;
    TDBGrid *FActivesGrid = nullptr;
    TDBGrid *FNutrientsGrid = nullptr;
    std::unique_ptr<TovQuery> FActives;
    std::unique_ptr<TDataSource> FActivesSource;
    std::unique_ptr<TovQuery> FNutrients;
    std::unique_ptr<TDataSource> FNutrientsSource;
    QList<QPair<int, QString>> FActiveChoices;
    QList<QPair<int, QString>> FUnitChoices;
    QList<QPair<int, QString>> FNutrientNames;
    bool FLoading = true;
    bool FInItemDialog = false;
    bool FDiaryNeedsValidation = false;
    bool FLivestockDiaryNeedsRebuild = false;
};

// Shows the screen on Page with the item selected when it is listed. True when closed with "&Close" or Esc.
bool ShowConsumablesList(unsigned char Page, int ItemID, unsigned char Options);
// Handlers run after the screen closed when items were deleted (Registry::Entry<TLivestockDiaryRebuild>()).
struct TLivestockDiaryRebuild : std::function<void()> {
    using std::function<void()>::function;
};

} // namespace ListsSetup
