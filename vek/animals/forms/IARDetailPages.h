#pragma once
// The register's detail pages below the animal grid: the current animal's other details, breed composition,
// weights, single and multiple traits, breeding values and indexes, and progeny. Only the active page loads its
// records, again whenever the current animal changes; each page's Tools menu deletes the record of the grid's
// current row, and every grid sorts by a click on a column title.

#include "platform/dbcontrols/Grids.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/DetailRecords.h"
#include "vek/animals/TraitObjects.h"
#include "vek/base/KeyedList.h"

#include <QColor>
#include <QMap>
#include <QObject>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TfmIARMain;

// A string grid of records: one title row, the record object kept with each row's first cell, a title click sorts
// the rows (again reverses), colours and alignment per cell.
class TRecordGrid : public TStringGrid {
    Q_OBJECT
public:
    explicit TRecordGrid(const QStringList &Titles, int SortColumn, QWidget *Parent = nullptr);
    // The object of the current row, or null when the row holds no record.
    void *CurrentObject() const { return Objects(0, Row()); }
    void SortBy(int Column);
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FDescending; }
    // The colour of a data cell's text (invalid for the default) and whether it is right-aligned.
    std::function<QColor(int Col, int Row)> CellColour;
    // A data cell's background (invalid for the default), and rows whose every cell is red, selected or not.
    std::function<QColor(int Col, int Row)> CellShade;
    std::function<bool(int Row)> RowAlert;
    QList<int> RightAligned;
    std::function<void()> OnDoubleClick;
    // The rows as they stand: the first-row-cleared grid takes records from row 1.
    void ClearRecords(int Records);
    // The colour a cell is drawn with (tests).
    QColor DrawnColour(int Col, int Row) const;

protected:
    void DrawCell(int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State) override;
    void GridMouseDown(QMouseEvent *E) override;
    void GridDblClick(QMouseEvent *E) override;

private:
    void SortRows();
    int FSortColumn = 0;
    bool FDescending = false;
};

class TIARDetailPages : public QObject {
    Q_OBJECT
public:
    // The page numbers; 7, 8 and 10 to 12 are the livestock job pages.
    enum TPage {
        pgOtherDetails = 0,
        pgBreedComposition = 1,
        pgWeights = 2,
        pgTraitsSingle = 3,
        pgTraitsMultiple = 4,
        pgBreedValues = 5,
        pgBreedIndexes = 6,
        pgMatings = 7,
        pgPregnancyTests = 8,
        pgProgeny = 9,
        pgMovements = 10,
        pgSuppFeeds = 11,
        pgVetTasks = 12
    };

    TIARDetailPages(TfmIARMain *Owner, QTabWidget *Pages);

    QTabWidget *Pages;
    // Other Details: the value label of each caption.
    QMap<QString, QLabel *> OtherValues;
    QPushButton *btnBloodline, *btnVIDHistory, *btnEIDHistory, *btnEditAnimal, *btnAddAnimal;
    QLabel *lblBreedComposition;
    TRecordGrid *grdBreeds, *grdWeights, *grdTraitsS, *grdTraitsM, *grdBreedValues, *grdBreedIndexes, *grdProgeny;
    QComboBox *cbTraitFilter;
    QMenu *pmWeights, *pmTraitsS, *pmTraitsM, *pmBreedValues, *pmBreedIndexes;
    QAction *miDeleteWeight, *miDeleteTraitS, *miDeleteTraitM, *miDeleteBreedValue, *miGenerateBreedIndex;
    // The record editors' items of the weights (0), single traits (1), multiple traits (2) and breeding values (3)
    // pages: "&Add..." and "Edit ...", and the setup window's lists.
    QAction *miAddRecord[4], *miEditRecord[4];
    QAction *miWeightsList, *miTraitsList[2];
    // The page options of weights (0), single traits (1) and multiple traits (2): BreedPlan, LambPlan, other.
    QAction *miShowPlan[3][3];
    QAction *miShowWeightNames;
    // Progeny details: the eight value labels and the two parent captions.
    QList<QLabel *> ProgenyValues;
    QLabel *lblParentVID, *lblParentNickname;
    // The livestock job pages: matings (a male and a female grid, or the unknown-sex label), pregnancy tests,
    // movements, supplementary feedings and veterinary tasks with their totals, the two filters, the quarantine
    // highlight, and each page's Add and Edit buttons (the veterinary Add pops its two kinds).
    QLabel *lblNoMatings;
    TRecordGrid *grdMatingsM, *grdMatingsF, *grdPregTests, *grdMovements, *grdSuppFeeds, *grdSuppTotals,
        *grdVetTasks, *grdVetTotals;
    QComboBox *cbConsumableFilter, *cbActivityFilter;
    QCheckBox *chkHighlightQuarantine;
    QMap<int, QPushButton *> JobAddButtons, JobEditButtons;
    QMenu *pmVetAdd;
    QAction *miAddVetTask, *miAddShearing;
    // Tools of the female matings and of the pregnancy tests pages: "Import Pregnancy Tests...".
    QPushButton *btnMatingTools, *btnTestTools;
    QAction *miImportPregTestsM, *miImportPregTestsT;

    // The number of the active page.
    int ActivePage() const;
    // Makes the page of that number active (when shown).
    void SetActivePage(int Page);
    // Whether the page is among the tabs.
    bool PageShown(int Page) const;
    // Empties the record lists (the current animal changed) and loads the active page.
    void AnimalChanged();
    // Forgets what the pages keep of the setup lists (the weight kinds), to read them again.
    void ForgetSetupLists() { FWeightKinds.clear(); }
    // Loads and fills the active page.
    void PageChanged();

    void DeleteWeight();
    // Page 3 or 4.
    void DeleteTrait(int Page);
    void DeleteBreedValue();
    // Opens the breed composition editor on the current animal and refreshes the page after a save.
    void EditBreedComposition();
    QMenu *pmBreeds;
    QAction *miEditBreedComposition;
    // The record editors of a page (pgWeights, pgTraitsSingle, pgTraitsMultiple, pgBreedValues): add, and edit the
    // grid's current record; after a save the page (and for a single trait the animal's row) is refreshed.
    void AddRecord(int Page);
    void EditRecord(int Page);
    // The setup window on its page (0 traits, 2 weights); after the traits page the trait filter is refilled.
    void ShowTraitsSetup(int SetupPage);
    void GenerateBreedIndexValues();
    // Toggles one page option (List 0 weights, 1 single, 2 multiple; Kind 0 BreedPlan, 1 LambPlan, 2 other).
    void TogglePlanOption(int List, int Kind);
    void ChooseTraitFilter(int Index);
    void FillTraitFilter();
    void ShowProgenyDetails();
    // The job of the current row of a job page edited in the livestock job editor, after the page's refusals.
    void EditJobRow(int Page);
    // The filters' choices: an index of their lists ("All" clears the condition).
    void ChooseConsumableFilter(int Index);
    void ChooseActivityFilter(int Index);

    const TKeyedList<TWeightObj> &Weights() const { return FWeights; }
    const TKeyedList<TTraitRecObj> &TraitsS() const { return FTraitsS; }
    const TKeyedList<TTraitRecObj> &TraitsM() const { return FTraitsM; }

private:
    QWidget *AddPage(int Number, const QString &Caption);
    QPushButton *ToolsButton(QWidget *Page, QMenu *Menu);
    int CurrentAnimalID() const;
    QString CurrentField(const char *Name) const;
    // The enabling rule: visible items are enabled exactly when the transferred-out view is off.
    void ApplyEnablingRule(const QList<QAction *> &Items);
    // True (after the refusal) when the record belongs to another business unit.
    bool RefuseTransferredIn(int ClientID);
    void FillOtherDetails();
    void FillBreeds();
    void FillWeights();
    void FillTraits(int Page);
    void FillBreedValues();
    void FillBreedIndexes();
    void FillProgeny();
    void BuildJobPages();
    // Loads and fills a job page; false for another page.
    bool JobPageChanged(int Page);
    void FillMatings(bool Male);
    void FillPregTests();
    void FillMovements();
    void FillSuppFeeds();
    void FillVetTasks();
    // The editor items of a page, built into its Tools menu above Delete, and the grid's double-click.
    void AddEditorItems(int Page, QMenu *Menu, QAction *Before, TRecordGrid *Grid);
    static int EditorIndex(int Page);
    void AfterSave(int Page);

    TfmIARMain *FOwner;
    QMap<int, QWidget *> FPageWidgets;
    QMap<int, QString> FPageCaptions;
    TKeyedList<TBreedObj> FBreeds;
    TKeyedList<TWeightObj> FWeights;
    TKeyedList<TTraitRecObj> FTraitsS, FTraitsM, FBreedValues;
    TKeyedList<TBreedIndexRecObj> FBreedIndexes;
    TKeyedList<TAnimalObj> FProgeny;
    TKeyedList<TMatingsObj> FMatings;
    TKeyedList<TPregTestObj> FPregTests;
    TKeyedList<TMovementsObj> FMovements;
    TKeyedList<TSuppFeedObj> FSuppFeeds;
    TKeyedList<TVetManuTaskObj> FVetTasks;
    QString FConsumableCondition, FActivityCondition;
    DetailRecords::TWeightKindCache FWeightKinds;
    DetailRecords::TPlanFlags FPlan[3];
    int FTraitFilterID = 0;
    bool FLoaded = false;
};
