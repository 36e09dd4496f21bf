#pragma once
// The chemical database browser: four pages (products, groups, actives, targets), each a searchable list with the
// selected item's details, the filter menus of provider, industry and chemical type, the tools menu, and the exit
// and select buttons that say how the window closed. One browser at a time; ShowKestrabaseDlg opens it over the
// data module and puts the settings store's bindings back however it ends.

#include "lib/kestrabase/KestrabaseBrowser.h"
#include "lib/kestrabase/KestrabaseGlobal.h"

#include <QDialog>

#include <array>
#include <memory>

namespace KestrabaseUpdate {
class TUpdateClient;
}

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class TDataSet;

class TKestrabaseMainForm : public QDialog {
    Q_OBJECT
public:
    // FormCreate: the return code Canceled, the last selections cleared, the tag-100 items hidden, the select
    // buttons and the exit caption by the modes in the state.
    explicit TKestrabaseMainForm(QWidget *Parent = nullptr);
    ~TKestrabaseMainForm() override;

    int ReturnCode() const { return FReturnCode; }
    KestrabaseBrowser::TPage CurrentPage() const;

    // Filter menus (opening step 7) and a click on one of their items.
    void InitFilterMenus();
    void SetFilterByMenu(QMenu *Menu, QAction *Item);
    // Menu visibility and enabling; Initial also shows the provider submenu and Merado item by the caller's set.
    void SetMenus(bool Initial = false);
    void RefreshData();
    void pcChange();
    void lbSelect();
    void SearchTyped();
    void SwitchToPage(KestrabaseBrowser::TPage Page, const QString &Item);
    void SetNavButtons();
    void MoveBrand(int Direction);
    void SwitchKestrabaseMainFormLayoutForCompany();
    void LocateMRLForActive(const QString &Active);
    // Around an update or an import: every control disabled, the current list, search and title emptied, the
    // module's datasets closed; and enabled again.
    void ClearAndDisableMainFormDisplay();
    void EnableMainFormDisplay();
    // The status line's download panel and version panel (hidden until used).
    QLabel *pnlStatus = nullptr, *pnlVersion = nullptr;
    // Shown while the database holds no product: what the user does to fill it.
    QLabel *lblEmptyDatabase = nullptr;
    void ShowWhetherEmpty();

    // The online update of the Merado provider's rows.
    void CheckforUpdate1Click();
    void pnlVersionClick();
    void CheckforUpdate(TKestrabaseCompanyCode Provider);
    bool CheckIfUpdateAvailableFromWeb(TKestrabaseCompanyCode Provider, double &Date, double &Size);
    bool DownloadUpdateFile();
    bool UnzipAndInstallUpdateFile(TKestrabaseCompanyCode Provider);
    void RefreshVersionPanel();

    struct TPageUi {
        QListWidget *List = nullptr;
        QLineEdit *Search = nullptr;
        QLabel *Title = nullptr;
    };
    std::array<TPageUi, 4> Pages;
    QTabWidget *pc = nullptr;
    QPushButton *btnSelect = nullptr, *btnSelectProperties = nullptr, *btnClose = nullptr, *btnReports = nullptr,
                *btnTools = nullptr, *btnView = nullptr, *btnHelp = nullptr, *btnPrior = nullptr, *btnNext = nullptr,
                *btnGeneral = nullptr, *btnUses = nullptr;
    QWidget *pnlNavigator = nullptr;
    QMenu *mnuTools = nullptr, *mnuView = nullptr, *mnuUtilities = nullptr, *mnuCompany = nullptr,
          *mnuIndustry = nullptr, *mnuChemType = nullptr;
    // The thirteen report commands (their data is the report kind).
    QMenu *mnuReports = nullptr;
    QAction *actNRA = nullptr, *actContact = nullptr, *actUpdate = nullptr, *actImportInfoPest = nullptr,
            *actScreenSettings = nullptr, *actUtilities = nullptr, *actCompany = nullptr, *actIndustry = nullptr,
            *actChemType = nullptr, *actCompact = nullptr;
    // Product details: field name -> its value label.
    QMap<QString, QLabel *> ProductFields;
    QLabel *lblAdvantages = nullptr;
    QStackedWidget *nbProducts = nullptr;
    QTableWidget *grdProductActives = nullptr, *grdRegistrations = nullptr, *grdGroupActives = nullptr,
                 *grdActiveProducts = nullptr, *grdTargetProducts = nullptr;
    QPlainTextEdit *memGroupDescript = nullptr, *memGroupInfo = nullptr, *memPrecaution = nullptr,
                   *memActiveInfo = nullptr, *memCountryNotes = nullptr, *memResidueNotes = nullptr,
                   *memTargetNotes = nullptr, *memAdvantages = nullptr, *memRestraints = nullptr, *memSafety = nullptr;
    QPushButton *stActivesGroup = nullptr;
    QLabel *lblActivity = nullptr, *lblLD50 = nullptr, *lblMRL = nullptr, *lblMRLCaption = nullptr,
           *lblCountry = nullptr;
    QCheckBox *cbToxicToBees = nullptr;
    // The rates of the registered use or target product in view: mix, application, notes.
    QLabel *lblUsesMix = nullptr, *lblUsesApp = nullptr, *lblTargetsMix = nullptr, *lblTargetsApp = nullptr;
    QPlainTextEdit *memUsesNotes = nullptr;
    QComboBox *cbActivesCountry = nullptr, *cbSecondaryTarget = nullptr, *cbState = nullptr;
    // The rate and withholding rows the provider layouts show or hide.
    QList<QWidget *> MeradoOnly;

    int BrandCount() const { return FBrandCount; }
    int BrandPosition() const { return FBrandPosition; }

Q_SIGNALS:
    // The status line's download panel has taken this text (empty: hidden).
    void StatusShown(const QString &Text);

protected:
    void showEvent(QShowEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildTitleBar();
    void BuildMenus();
    void BuildProductsPage(QWidget *Page);
    void BuildGroupsPage(QWidget *Page);
    void BuildActivesPage(QWidget *Page);
    void BuildTargetsPage(QWidget *Page);
    QWidget *BuildListSide(KestrabaseBrowser::TPage Page, const QString &Title);
    void FillStaticCombos();
    void OpenStartingPage();
    void ShowProductDetails();
    void ShowFirstUse();
    void ShowRates(TDataSet &DataSet, int Row, QLabel *Mix, QLabel *App, QPlainTextEdit *Notes);
    void ActiveCountryChanged();
    void RunMaintenance(const QString &Command, bool Guarded);
    void Close(int Code);
    void JumpFromGrid(QTableWidget *Grid, KestrabaseBrowser::TPage Page);
    bool SelectItem(KestrabaseBrowser::TPage Page, const QString &Item);

    void ShowDownloadStatus(const QString &Text);
    KestrabaseUpdate::TUpdateClient &UpdateClient();
    std::unique_ptr<KestrabaseUpdate::TUpdateClient> FUpdateClient;
    // The archive's approximate size from the version file, in bytes.
    double FUpdateSize = 0;

    int FReturnCode = cdrtCanceled;
    bool FActivated = false;
    bool FKeyNavigation = false;
    bool FSearching = false;
    int FBrandCount = 1;
    int FBrandPosition = 1;
    QString FLastMRLActive;
};

namespace KestrabaseBrowserForm {

// The open browser (nullptr otherwise).
TKestrabaseMainForm *gKestrabaseMainForm();
// Opens the browser modally for the request (its mode bits, caption, filters, target type and presets).
int ShowKestrabaseDlg(const TKestrabaseDlgRequest &Request);
// Makes the browser the window ShowKestrabaseDlg opens and lets the consumables screens offer it.
void Install();

} // namespace KestrabaseBrowserForm
