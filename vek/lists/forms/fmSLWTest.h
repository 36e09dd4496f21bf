#pragma once
// "Configure Laboratory Test Items": per kind of test, which items are in use and in what order. The test pages
// change their tables at once; the nutrient page is edited in memory and stored when the screen closes.

#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QPushButton;
class TovQuery;
class QTabWidget;
class QTableWidget;

// A row of a chosen list: the item's name and position as read when the list was filled.
class TLabTest {
public:
    TLabTest(const QString &ALongName, int AUserPick) : LongName(ALongName), UserPick(AUserPick) {}
    QString LongName;
    int UserPick;
};

namespace LabTestItems {

// The page numbers (the argument of ShowLabTestItemsSetup).
enum TTestPage { tpSoil, tpLeaf, tpWater, tpNutrient, tpSap, tpHarvest, tpSalt, tpVirus, tpBud, kPageCount };

struct TLabTestOptions {
    bool SoilTests = false, LeafTests = false, WaterTests = false, NutrientRemoval = false, Sap = false;
    bool Crops = false, Perennial = false;
};
// The program options as they stand.
TLabTestOptions CurrentOptions();
// Which of the nine pages show.
QList<bool> PageVisibility(const TLabTestOptions &Options);
// The requested page moved past hidden pages; raises "Test Items page not available!?" when none is left.
int ResolvePage(int Requested, const QList<bool> &Visible);
// The table of a page.
QString PageTable(int Page);

// The next free position of a chosen list (1 for an empty or unchosen table).
int GetNextUserPick(const QString &TableName);
// The test item table, live, as the dialog edits it: new rows start with client 0 and a numeric result, and a name
// the table holds already is refused when a row is inserted.
std::unique_ptr<TovQuery> OpenTestItemTable(const QString &Table);
// Administrators and writers of the configuration lists change the test items.
bool CanWriteTestItems();

} // namespace LabTestItems

class TfrmSLWTest : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmSLWTest(QWidget *Parent = nullptr);
    ~TfrmSLWTest() override;

    QTabWidget *PageControl() const { return FPages; }
    // Activates a page and runs the page change.
    void ShowPage(int Page);
    int CurrentPage() const { return FCurrent; }
    bool CanWrite() const { return FCanWrite; }

    QTableWidget *Available(int Page) const { return FPage[Page].Available; }
    QTableWidget *Chosen(int Page) const { return FPage[Page].Chosen; }
    QPushButton *AddButton(int Page) const { return FPage[Page].Add; }
    QPushButton *AddAllButton(int Page) const { return FPage[Page].AddAll; }
    QPushButton *RemoveButton(int Page) const { return FPage[Page].Remove; }
    QPushButton *RemoveAllButton(int Page) const { return FPage[Page].RemoveAll; }
    QPushButton *UpButton(int Page) const { return FPage[Page].Up; }
    QPushButton *DownButton(int Page) const { return FPage[Page].Down; }
    QPushButton *NewItemButton(int Page) const { return FPage[Page].NewItem; }
    QPushButton *EditItemButton(int Page) const { return FPage[Page].EditItem; }
    QPushButton *DepthsButton() const { return FDepths; }
    const std::vector<TLabTest> &ChosenObjects(int Page) const { return FPage[Page].Picks; }
    bool NutrientsChanged() const { return FNutrientsChanged; }

    // The commands of the current page.
    void AddSelected();
    void RemoveSelected();
    void AddAll();
    void RemoveAll();
    void MoveUp();
    void MoveDown();
    void NewItem();
    void EditItem();
    // The closing step: the nutrient positions stored when they were changed.
    void FormClose();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    struct TPage {
        QWidget *Tab = nullptr;
        QString Table, TestName;
        QTableWidget *Available = nullptr, *Chosen = nullptr;
        QPushButton *Add = nullptr, *AddAll = nullptr, *Remove = nullptr, *RemoveAll = nullptr;
        QPushButton *Up = nullptr, *Down = nullptr, *NewItem = nullptr, *EditItem = nullptr;
        QWidget *Buttons = nullptr;
        std::vector<TLabTest> Picks;
    };
    void BuildPage(int Page);
    void PageChange();
    void SetColumns(TPage &Page);
    void FillAvailable(TPage &Page);
    void FillChosen(TPage &Page);
    void UpdateMoveButtons(TPage &Page);
    void UpdateNutrientButtons();
    // Runs a command of a test page with the button panel disabled and the hourglass shown.
    void RunCommand(const std::function<void(TPage &)> &Command);
    void RemoveGuides(const TPage &Page, const QString &Condition);
    bool IsNutrientPage() const { return FCurrent == LabTestItems::tpNutrient; }
    // The chosen row exchanged with the one Delta rows away.
    void MoveChosen(int Delta);
    void MoveNutrient(QTableWidget *From, QTableWidget *To, int Row);
    void SwapNutrientRows(int Row, int Other);

    QTabWidget *FPages;
    TPage FPage[LabTestItems::kPageCount];
    QPushButton *FDepths = nullptr;
    int FCurrent = -1;
    bool FCanWrite;
    bool FNutrientsChanged = false;
    bool FClosed = false;
};

namespace LabTestItems {

// The screen, modal, on the page of that number.
void ShowLabTestItemsSetup(int TestType);

} // namespace LabTestItems
