#pragma once
// The paddock selector: one dialog with three uses. SelectAreas returns the paddocks or cropped areas of a season
// that the user chose; ShowCroppedAreasQAReports keeps it open as the launcher of the two quality-assurance
// reports of cropped areas; ShowPaddockSummaryReports chooses a season and paddocks, then runs the multi-client
// menu's paddock summary, cropped areas or products consumed report. The same items are shown as an outline (farms,
// then their paddocks or areas) and as a flat list, kept in step; nothing selected means every item.

#include "platform/rtl/Classes.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TAreaList;
class TMultiOutline;

class TPdkSelector : public QDialog {
    Q_OBJECT
public:
    explicit TPdkSelector(QWidget *Parent = nullptr);
    ~TPdkSelector() override;

    QLabel *pnlTitle;
    QLabel *lblSeason;
    QComboBox *SeasonCombo;
    QStackedWidget *NoteBook1;
    TMultiOutline *PdksMO;
    QListWidget *AvailablePdks;
    QCheckBox *cbDisplayAsList;
    QPushButton *btnSelectAll, *btnDeselectAll, *btnInvert;
    QWidget *pnlInner, *pnlOptions;
    QCheckBox *cbIncludeRainfall, *cbIncludeCropMonitoring, *cbIncludeManualTasks, *cbCombineIrrigation,
        *cbIncludeAllMachinery, *cbIncludeSeasonNotes;
    QPushButton *btnOK, *btnCancel, *btnHelp;

    QString Season;
    bool ByPaddock = true;
    // 0 plain selection, 1 the QA report launcher, 2 a report launched after the selection.
    int Mode = 0;
    // 1 food crop QA, 2 barley QA.
    int QAReportKind = 1;
    // TReportAreaObject items for the QA reports, keyed by paddock ID; owned.
    TStringList QAAreas;
    // Set while the views are filled: their clicks do not echo into each other.
    bool Busy = false;

    // The drop-down's season: title, both views refilled, the views and buttons enabled.
    virtual void SeasonComboChange();
    // The season drop-down shown and filled with the years, the entry of Wanted chosen (the first when missing) and
    // the season change run once; the views stay disabled while there is no year.
    void OfferSeasons(const QString &Wanted);
    // Both views with the season's paddocks in use (ByPaddock) or cropped areas; selectors of other areas fill
    // their own.
    virtual void FillViews(bool PaddocksInUse);
    // The shown view's selection copied to the other.
    void SyncViews();
    // 0 select, 1 de-select every paddock or area; 2 inverts every node (farms too) and every entry.
    void SelectionButtonClick(int Tag);
    void IncludeRainfallClick();
    // The launcher's "Generate Report": the chosen areas (all when none) to the report of QAReportKind.
    void GenerateQAReport();
    // The list entries to use: the selected ones, or all when none is selected.
    QList<int> ChosenEntries() const;
    // The area object of list entry Row, or nullptr when it carries none.
    class TAreaInfo *EntryArea(int Row) const;

protected:
    // The area objects the views' entries carry, freed.
    void FreeItemObjects();

private:
    bool FSeasonEventAttached = true;
};

namespace PdkSelector {

// Season "-1": chosen in the dialog; "9999" with ByPaddock: every paddock; any other: fixed. Mode 2 adds, for each
// chosen entry, an area of the entry's text as paddock name and its value as paddock ID; otherwise copies of the
// chosen areas that Areas does not hold yet. True on OK, with Season the season used; Areas stays the caller's.
bool SelectAreas(QString &Season, bool ByPaddock, TAreaList &Areas, int Mode);
// The launcher of the food crop (1) or barley (2) QA report, until the user closes it.
void ShowCroppedAreasQAReports(int QAReportKind);
// 0 paddock summary, 1 cropped areas, 2 products consumed.
void ShowPaddockSummaryReports(int Kind);

} // namespace PdkSelector
