// The area page's wizard steps (create, new job, entry, activation, exit, destroy), the checks that stand
// between the area page and the entry panels, and the page as a modal dialog.
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/AreaPanelPrivate.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmapbase/MapLayers.h"
#include "vek/db/Global.h"
#include "vek/db/NameLookups.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/Terminology.h"
#include "vek/paddocks/forms/CropPhenology.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/records/VineRows.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

using namespace AreaPanelPrivate;

namespace AreaPanelPrivate {

QString SeedingNoticeText(bool AsError)
{
    QString text = QStringLiteral(
        "Information Notice\n\nSeeding / Planting records form the basis for many other activities and "
        "subsequently\nadding or removing these areas is not currently possible.\n\nHowever, you may modify the "
        "sizes of the areas invoved.\n\nTo add extra areas, please enter them as a new Seeding / Planting "
        "operation.\n\nTo remove areas, you must first delete this operation, and then re-enter them correctly as a "
        "new operation.");
    // Each line feed is replaced, so the blank line between two paragraphs becomes two carriage
    // returns. PanelEntry asks for the plain form, which it puts in a label.
    if (AsError)
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

// An ID below 1 stands for no gauge and gives an empty name without a lookup. CheckVineyardModels
// relies on this: an empty name there means that the paddock has no station set up.
QString WeatherStationName(int GaugeID)
{
    // A paddock's station is its rain gauge (PdkStats.GaugeId): the gauge's name is the station's.
    return GaugeID < 1 ? QString() : dBLists::GetRainGaugeName(GaugeID);
}

} // namespace AreaPanelPrivate

namespace {

// Each pair holds an operation ID first and its help context second. The IDs are not a full run:
// 1146, for example, has no entry, so the lookup gives 0 for it.
const QList<QPair<int, int>> HelpContexts = {{1138, 9914}, {1139, 9943}, {1140, 9883}, {1141, 9933}, {1142, 9863},
                                             {1143, 9835}, {1144, 9924}, {1145, 9853}, {1147, 9893}, {1148, 9963},
                                             {1149, 9953}, {1150, 9843}, {1151, 9874}, {1152, 9903}};

// The activities of the job: the wizard's pages, else the operation's stored activities.
QList<int> JobActivityIDs()
{
    QList<int> ids;
    // An open wizard decides the answer alone. Even when it has no activities yet, the empty list
    // is returned and the stored operation is not read.
    if (ovWizard::WizardForm) {
        for (const auto &a : ovWizard::WizardForm->Activities)
            ids << a->ActivityID;
        return ids;
    }
    if (TOperation *op = WizardData().Operation) {
        // The activities are loaded through a scratch operation that carries just the ID, so
        // loading does not touch the wizard's own operation object. The loaded activities are
        // freed when this function returns.
        TOperation copy;
        copy.OperationID = op->OperationID;
        std::vector<std::unique_ptr<TPadActivity>> activities;
        try {
            PadOperations::LoadOperationActivities(copy, activities);
        } catch (...) {
            // A failed load is reported here and not passed on. The caller then gets the IDs of
            // whatever had been loaded before the error, possibly none, and must cope with an
            // empty list.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AreaPanel.JobActivityIDs()"));
        }
        for (const auto &a : activities)
            ids << a->ActivityID;
    }
    return ids;
}

bool TabShown(QTabWidget *Tabs, QWidget *Tab)
{
    // A tab that is not in the tab widget has index -1, for which Qt answers false, so an absent
    // tab counts as not shown.
    return Tabs->isTabVisible(Tabs->indexOf(Tab));
}

QString Capitalised(const QString &Text)
{
    return Text.isEmpty() ? Text : Text.left(1).toUpper() + Text.mid(1);
}

} // namespace

int AreaPanel::GetAreaPageHelpContext(int OperationID)
{
    for (const auto &pair : HelpContexts)
        if (pair.first == OperationID)
            return pair.second;
    // Zero means that the operation has no help page of its own. PanelActivate tests for it and
    // then leaves the HelpContext property as it was.
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Create, new, entry, activation, destroy

void TAreaPanelForm::PanelCreate()
{
    // This stays true after the method ends. PanelEntry clears it, so the panel counts as loading
    // for the whole time between creation and first entry.
    Loading = true;
    TWizardData &data = Data();
    // Pages are hidden and not removed. They keep their place in the tab widget, so later indexOf
    // calls, such as those that set captions in PanelEntry, still find them.
    if (DialogOptions & aoNoMap)
        pgMethod->setTabVisible(pgMethod->indexOf(tbsMap), false);
    if (DialogOptions & aoNoGroups)
        pgSourceAreas->setTabVisible(pgSourceAreas->indexOf(tbsMgmntGroups), false);
    if (!IsValveOperation())
        pgSourceAreas->setTabVisible(pgSourceAreas->indexOf(tbsValves), false);
    if (!ZonesInUse())
        pgSourceAreas->setTabVisible(pgSourceAreas->indexOf(ZonesPage), false);
    ClearSelectedAreas();
    LoadDisplayOptions();
    const TStyle style = HighlightStyle();
    for (QLabel *l : {lblSAFarm, lblSAPdk, lblSAYear, lblSACrop, lblSAArable}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, ovColors::ToQColor(style.Color));
        pal.setColor(QPalette::WindowText, ovColors::ToQColor(style.FontColor));
        l->setPalette(pal);
    }
    if (CompanySettings::IsWendmoor()) {
        lblSACrop->setVisible(false);
        lblSACropCaption->setVisible(false);
    }
    // The growth stages are needed for this operation because CheckVineyardModels reads the chosen
    // stage from cbPhenology when the page is left.
    if (OperationID() == 1179) {
        cbPhenology->clear();
        dBLists::FillGrowthStages(cbPhenology, -1);
    }
    // The option outranks the saved setting: with aoNoMap the map tab is hidden above, so it must
    // not become the current page even if the user last worked with the map. Without a saved value
    // the lists open.
    const bool mapPage =
        !(DialogOptions & aoNoMap) && ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizMethodPage"), false);
    pgMethod->setCurrentWidget(mapPage ? tbsMap : tbsLists);
    if (VitOnly()) {
        rbCroppedAreasSortByCrop->setText(Global::ApplyTerminologyToText(QStringLiteral("Crop/Paddock")));
        rbCroppedAreasSortByPdk->setText(Global::ApplyTerminologyToText(QStringLiteral("Paddock/Crop")));
    }
    Q_UNUSED(data);
}

void TAreaPanelForm::PanelNew()
{
    TWizardData &data = Data();
    // A new job has not been left yet, so its first exit is not taken as a change of area.
    // ExitChecks sets this flag once its area comparison is done.
    HasBeenLeft = false;
    OriginalMultipleAllowed = MultipleAllowed();
    data.AreaChanged = false;
    data.SeedingOnCroppedArea = false;
    ClearSelectedAreas();
    paInfo->clear();
    // An edited job keeps what its data entry layer holds. For a new job the layer is unloaded,
    // provided that one exists.
    if (!data.EditMode && data.DataEntryLayer)
        data.DataEntryLayer->Unload();
}

// The numbered steps build on each other. The column flags set in step 6 steer the grid headers,
// the selection box in step 9 and the fields shown in step 10. The edited job's areas must be
// selected in step 11 before step 12 adds them up, because that total becomes the baseline for the
// exit check.
void TAreaPanelForm::PanelEntry()
{
    TWizardData &data = Data();
    TOperation *op = data.Operation;
    Global::BeginBusyCursor();
    // The destructor ends the busy cursor on every way out of the method, an exception included,
    // so the begin call above is matched.
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    Trace(QStringLiteral("OnEntry"), QStringLiteral("Start"));
    DebugAreas();
    // 1
    Loading = false;
    SelectingFromZones = false;
    CropTypeClash = false;
    SuppressOutlineSelect = false;
    btDrawArea->setVisible(!Sedrowick());
    // 2
    const QString cropsCaption = VitOnly() ? QStringLiteral("Varieties") : QStringLiteral("Crops");
    const QString pdkCaption = Capitalised(Global::FarmPaddockTerms().Paddock);
    pgSourceAreas->setTabText(pgSourceAreas->indexOf(tbsCroppedAreas), cropsCaption);
    pgSourceAreas->setTabText(pgSourceAreas->indexOf(tbsUnCroppedAreas), pdkCaption);
    if (VitOnly())
        lblSACropCaption->setText(
            SysUtils::Format(QStringLiteral("%s / %s"), QStringLiteral("Variety"), QStringLiteral("Clone")) +
            QStringLiteral(" :"));
    cbxCroppedAreasDisplayAsList->setToolTip(
        SysUtils::Format(QStringLiteral("Display %s as an Outline or as a List"), cropsCaption));
    cbxUnCroppedAreasDisplayAsList->setToolTip(
        SysUtils::Format(QStringLiteral("Display %s as an Outline or as a List"), pdkCaption));
    // 3
    const bool pasture = OperationID() == 1180;
    pgSelectedAreas->setVisible(!pasture);
    const bool indicator = pasture && ProgramOptions::Flags().IndicatorPaddocks;
    cbxUnCroppedAreasDisplayIndicatorPaddocksOnly->setVisible(indicator);
    cbxPaddocksDisplayIndicatorPaddocksOnly->setVisible(indicator);
    pnlPaddocksListInfo->setVisible(!pasture);
    // 4
    if (op && op->UsesCroppedAreas) {
        const bool byCrop = ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizSortByCropPdk"), true);
        rbCroppedAreasSortByCrop->setChecked(byCrop);
        rbCroppedAreasSortByPdk->setChecked(!byCrop);
    }
    // 5
    {
        const bool show = op && op->UsesPaddocks && OperationID() != 1144;
        cbHideFullPaddocksList->setVisible(show);
        // The box says the opposite of the stored setting: WizShowPdkTab true, which is also the
        // default, leaves it unchecked. When the box is hidden it is forced to unchecked, so a
        // saved preference cannot hide the list where the user has no means to bring it back.
        cbHideFullPaddocksList->setChecked(show &&
                                           !ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizShowPdkTab"), true));
    }
    Guard(QStringLiteral("OnEntry"), [&] { PadGlobals::EnsurePerennialCropStatsForSeason(data.Year); });
    // 6
    const QList<int> activities = JobActivityIDs();
    if (data.EditMode) {
        // Editing looks at the one activity being edited and not at the whole job. Activity 14
        // therefore shows the worked area column here, while in a new job it does not turn the
        // column on by itself.
        ShowCropAreaColumn = data.EditActivityID == 15 || (data.EditActivityID == 0 && OperationID() == 32767);
        ShowWorkedAreaColumn = !QList<int>{0, 6, 17, 28}.contains(data.EditActivityID);
    } else {
        ShowCropAreaColumn = IsSeedingJob();
        ShowWorkedAreaColumn = false;
        // One activity outside the list is enough to turn the column on, and later ones cannot
        // turn it off. Activities 6 and 14 leave it hidden, 6 and 20 show it, and a job with no
        // activities leaves it hidden.
        for (int id : activities)
            ShowWorkedAreaColumn = ShowWorkedAreaColumn || !QList<int>{0, 6, 14, 17, 28}.contains(id);
    }
    // This overrides both branches above, so it has to come after them and before the grid is set
    // up from the two flags.
    if (IsValveOperation())
        ShowCropAreaColumn = ShowWorkedAreaColumn = false;
    ApplyGridEditMode();
    SetGridHeaders();
    // 7 and 11: the edited job's areas.
    auto preSelect = [&] {
        // The flag is down while the selection is being rebuilt. It goes up again on the early
        // return for valves, when the zone part fails, and at the normal end.
        data.EditPanelsReady = false;
        std::vector<std::unique_ptr<TAreaInfo>> areas;
        // Copies are taken first, so the adding loop does not depend on AreaList staying the same
        // while selections are made. The copies die with this lambda, so a pointer to one of them
        // must not be kept.
        for (int i = 0; i < data.AreaList->Count(); ++i)
            areas.push_back(AreaInfo::CloneAreaInfo(*data.AreaList->Items(i)));
        for (auto &a : areas)
            AddSelection(a.get());
        if (IsValveOperation()) {
            data.EditPanelsReady = true;
            return;
        }
        try {
            if (ZonesInUse()) {
                if (!MultipleAllowed())
                    pgSourceAreas->setCurrentWidget(ZonesPage);
                // The farm and layer boxes are set from the first map area alone. A farm or layer
                // that is not in its box leaves that box as it was.
                if (data.MapAreaInfo->Count() > 0) {
                    TAreaInfo *first = data.MapAreaInfo->Items(0);
                    const int farm = Global::FindID(cbFarms, first->FarmID);
                    if (farm >= 0)
                        cbFarms->setCurrentIndex(farm);
                    const int layer = cbLayers->findText(PadGlobals::GetZoneLayerName(first->MapObjectID));
                    if (layer >= 0) {
                        // Signals are blocked so that setting the layer does not run the box's
                        // change handlers. The zones are then refreshed once, by the direct call
                        // below.
                        const QSignalBlocker block(cbLayers);
                        cbLayers->setCurrentIndex(layer);
                    }
                    Refresh_Zones();
                }
            }
        } catch (...) {
            // A failure while the zones are shown must not leave the panels marked as not ready,
            // so the flag is raised before the error goes on to the caller.
            data.EditPanelsReady = true;
            throw;
        }
        data.EditPanelsReady = true;
    };
    // An edited valve job is selected here, before the tabs and controls are refreshed, and again
    // in step 11 along with the other edited jobs.
    if (data.EditMode && IsValveOperation())
        Guard(QStringLiteral("Editing_PreSelectJobAreas"), preSelect);
    // 8
    {
        // The flag is up just for the two calls that rework the outlines in code, which sets their
        // changes apart from a selection made by the user.
        SuppressOutlineSelect = true;
        SetOutlineMultiSelect();
        Refresh_VisibleTabsAndControls();
        SuppressOutlineSelect = false;
    }
    // 9
    if (op && (op->UsesCroppedAreas || !ShowCropAreaColumn)) {
        const QString what = VitOnly() ? QStringLiteral("Varieties") : QStringLiteral("Crops");
        cbMapObjectSelectionMode->setText(VitOnly() ? QStringLiteral("Select Varieties")
                                                    : QStringLiteral("Select Crops"));
        cbMapObjectSelectionMode->setToolTip(
            SysUtils::Format(QStringLiteral("'Check' to enable selection of %s, 'Uncheck' to enable selection of %s"),
                             what, Global::FarmPaddockTerms().PaddockPlural));
    } else {
        cbMapObjectSelectionMode->setText(QStringLiteral("Show Sub Areas"));
        cbMapObjectSelectionMode->setToolTip(QStringLiteral("'Check' to display previously drawn crop Sub Areas"));
        cbMapObjectSelectionMode->setChecked(false);
        cbMapObjectSelectionMode->setEnabled(!data.EditMode);
        if (op && moCroppedAreas->ItemCount() == 0 && !TabShown(pgSourceAreas, tbsCroppedAreas)) {
            TAreaList dummy;
            const bool uses = op->UsesCroppedAreas;
            // The flag is raised only for the length of the call and then put back, because the
            // operation object is shared with the rest of the wizard. The list that comes back is
            // not used and is emptied before it is destroyed.
            op->UsesCroppedAreas = true;
            GetActiveAreaInfoList(dummy, true);
            dummy.Clear();
            op->UsesCroppedAreas = uses;
        }
    }
    // 10
    lblSAArable->setVisible(ShowWorkedAreaColumn);
    lblSAArableCaption->setVisible(ShowWorkedAreaColumn);
    edSAWorkedArea->setVisible(ShowWorkedAreaColumn);
    lblSAWorkedAreaCaption->setVisible(ShowWorkedAreaColumn);
    edSACropArea->setVisible(ShowCropAreaColumn);
    lblSACropAreaCaption->setVisible(ShowCropAreaColumn);
    SourceAreas_SetDefaultActivePage();
    if (!(DialogOptions & aoNoMap) && OnCreateMapView)
        OnCreateMapView(false);
    // 11
    if (data.EditMode)
        Guard(QStringLiteral("Editing_PreSelectJobAreas"), preSelect);
    // 12
    WizardData_CalcSelectedArea();
    // This is the baseline for ExitChecks. If the page is entered again with 12 and left with 15,
    // the job's area counts as changed, and if it is left with 12 it does not.
    EntryTotalArea = data.TotalWorkedArea;
    // 13
    auto *lower = qobject_cast<QStackedWidget *>(pgSourceAreas->parentWidget());
    if (IsEditingSeedingJob()) {
        lblEditingSeeding->setText(SeedingNoticeText(false));
        if (lower)
            lower->setCurrentWidget(pnlEditingSeeding);
        // This overrides what step 9 did with the box: while a seeding job is edited it is locked
        // in the checked state. It must therefore stay after step 9.
        cbMapObjectSelectionMode->setChecked(true);
        cbMapObjectSelectionMode->setEnabled(false);
    } else if (lower) {
        lower->setCurrentWidget(pgSourceAreas);
    }
    // 14
    SetMultiAreaSelectionControlsDisplayAndLayout();
    if (OperationID() == 1179 && VitOnly())
        pgSingleArea->setCurrentIndex(1);
    RefreshSingleAreaPanel();
    RefreshOneJobBox();
    DebugAreas();
    Trace(QStringLiteral("OnEntry"), QStringLiteral("End"));
}

void TAreaPanelForm::DebugAreas()
{
    // Nothing is gathered outside debug mode, so the calls at the start and end of PanelEntry cost
    // next to nothing in normal use.
    if (!dbUtil::DebugMode)
        return;
    QStringList lines;
    for (int row = 0; row < grdSelectedAreas->RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grdSelectedAreas->ColCount(); ++col)
            cells << grdSelectedAreas->Cells(col, row);
        lines << cells.join(QStringLiteral(" | "));
    }
    TWizardData &data = Data();
    lines
        << QStringLiteral("TotalWorkedArea = %1, TotalCropArea = %2").arg(data.TotalWorkedArea).arg(data.TotalCropArea);
    const std::pair<const char *, TAreaList *> lists[] = {{"AreaList", data.AreaList.get()},
                                                          {"MapAreaInfo", data.MapAreaInfo.get()},
                                                          {"SubAreaAreaInfo", data.SubAreaAreaInfo.get()}};
    for (const auto &[name, list] : lists) {
        lines << QLatin1String(name) + QStringLiteral(":");
        // A list that does not exist gives just its heading in the log, because the pointer is
        // tested before the count is read.
        for (int i = 0; list && i < list->Count(); ++i)
            lines << QStringLiteral("   ") + AreaInfo::GetAreaInfoDebugText(*list->Items(i));
    }
    dbUtil::DebugLogStrings(QStringLiteral("AreaPanel.DebugAreas()"), lines);
}

void TAreaPanelForm::PanelActivate()
{
    const int context = AreaPanel::GetAreaPageHelpContext(OperationID());
    if (context > 0) {
        setProperty("HelpContext", context);
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->setProperty("HelpContext", context);
    }
    QWidget *tab = pgSourceAreas->currentWidget();
    const auto lists = tab ? tab->findChildren<QWidget *>() : QList<QWidget *>();
    // Focus goes to the first outline or grid that is visible, as a tab can hold both kinds while
    // showing one. With none visible the focus stays where it was.
    for (QWidget *w : lists)
        if (w->isVisible() && (qobject_cast<TMultiOutline *>(w) || qobject_cast<TStringGrid *>(w))) {
            w->setFocus();
            break;
        }
    RefreshOneJobBox();
    if (OnShowMapView)
        OnShowMapView(pgMethod->currentWidget() == tbsMap);
}

void TAreaPanelForm::PanelDestroy()
{
    // The options are saved first, while the controls still hold their state. The area objects are
    // then freed before the outlines are cleared, because they are reached through the lists'
    // items and could no longer be found once those are gone.
    SaveDisplayOptions();
    for (QObject *list : std::initializer_list<QObject *>{moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups,
                                                          moZones, grdCroppedAreas, grdUnCroppedAreas, grdPaddocks})
        dBLists::FreeAreaInfoObjects(list);
    for (TMultiOutline *o : {moCroppedAreas, moUnCroppedAreas, moPaddocks, moMgmntGroups, moZones, moValves})
        o->Clear();
}

// ---------------------------------------------------------------------------------------------------------
// Exit

void TAreaPanelForm::PanelExit(bool MovingForwards)
{
    TWizardData &data = Data();
    data.SeedingOnCroppedArea = false;
    // Only a step back in the wizard on a new job skips the checks. Going forward, editing and the
    // modal dialog all run ExitChecks, which holds the user on the page by throwing.
    // SeedingOnCroppedArea was reset above, so a step back leaves it false.
    if (!data.EditMode && !MovingForwards && !AsDialog) {
        if (IsHarvestDeliveryJob() && data.Operation)
            data.Operation->MultipleAllowed = true;
        return;
    }
    ExitChecks();
}

// Which of a paddock's crops a job on the whole paddock is for; the crop's index, -1 for the paddock as a whole,
// -2 when the user cancelled.
int ChooseCropForPaddock(const QString &Paddock, const QList<TAreaInfo *> &Crops)
{
    QDialog form(Global::MainForm());
    form.setObjectName(QStringLiteral("ChooseCropForm"));
    form.setWindowTitle(QStringLiteral("Select Crop"));
    auto *layout = new QVBoxLayout(&form);
    auto *label = new QLabel(SysUtils::Format(QStringLiteral("%s holds more than one crop this season.\n\nWhich crop "
                                                             "is this activity for?"),
                                              Paddock),
                             &form);
    label->setObjectName(QStringLiteral("lblPrompt"));
    layout->addWidget(label);
    auto *list = new QListWidget(&form);
    list->setObjectName(QStringLiteral("lbCrops"));
    // The rows follow the order of Crops, so a row number is also an index into that list. The
    // simplified call closes the gap that an empty variety name would leave in the middle of the
    // text.
    for (const TAreaInfo *crop : Crops)
        list->addItem(SysUtils::Format(QStringLiteral("%s %s (%s)"), dBLists::GetCropName(crop->CropID),
                                       dBLists::GetCropVariety(crop->VarietyID), crop->CropCode)
                          .simplified());
    list->addItem(QStringLiteral("The whole paddock (no crop)"));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &form);
    cancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &form, &QDialog::accept);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return -2;
    const int row = list->currentRow();
    // The extra last row falls outside the list of crops. With two crops, rows 0 and 1 return
    // themselves and row 2 returns -1. Having no current row also gives -1.
    return row >= 0 && row < Crops.size() ? row : -1;
}

// Replaces each chosen whole paddock that holds a crop this season by that crop's area, in the
// same grid row. One crop is taken without asking, several are offered to the user, and a paddock
// without a crop stays as it is. ExitChecks calls this after ValidateAreas, so the figures tested
// there are the ones given for the paddock.
void TAreaPanelForm::TakeCropsOfWholePaddocks()
{
    TWizardData &data = Data();
    const TOperation *op = data.Operation;
    // A sowing makes the paddock's crop; a valve's paddocks, zones and areas drawn or picked on the map are areas of
    // their own.
    if (!op || !op->UsesCroppedAreas || !op->UsesPaddocks || op->OperationID == 1144 || IsValveOperation() ||
        ZonesInUse())
        return;
    std::vector<std::unique_ptr<TAreaInfo>> paddocks;
    // Row 0 is the header. Copies are collected because the loop below deletes the row objects it
    // replaces, and it still needs the paddock's own figures and identity.
    for (int row = 1; row < grdSelectedAreas->RowCount(); ++row)
        if (TAreaInfo *a = RowArea(row); a && a->CropID == -1 && a->CropCode == QLatin1String("#") &&
                                               a->MapObjectID <= 0 && !a->FromMap && !a->FreshlyDrawn)
            paddocks.push_back(AreaInfo::CloneAreaInfo(*a));
    if (paddocks.empty())
        return;
    TAreaList crops;
    GetActiveAreaInfoList(crops, true);
    // The entries gathered in own point into crops, so the list has to stay filled until the loop
    // is over. The guard empties it on every way out, including the exception raised when the user
    // cancels.
    const auto release = qScopeGuard([&] { crops.Clear(); });
    bool changed = false;
    for (const std::unique_ptr<TAreaInfo> &paddock : paddocks) {
        QList<TAreaInfo *> own;
        for (int i = 0; i < crops.Count(); ++i) {
            TAreaInfo *c = crops.Items(i);
            if (c->PdkID == paddock->PdkID && c->CropID != -1 && c->CropCode != QLatin1String("#") &&
                c->CropCode != QLatin1String("@") && c->Year == data.Year)
                own << c;
        }
        if (own.isEmpty())
            continue;
        // Sorting by crop code gives the choice a steady order. The index that comes back refers
        // to this sorted list, so nothing may reorder it before the crop is copied below.
        std::sort(own.begin(), own.end(), [](const TAreaInfo *A, const TAreaInfo *B) { return A->CropCode < B->CropCode; });
        int chosen = 0;
        if (own.size() > 1) {
            chosen = ChooseCropForPaddock(paddock->GetPdkFarmText(), own);
            if (chosen == -2)
                Abort();
            if (chosen < 0)
                continue;
        }
        // The crop's area takes the paddock's row in place: a worked area the user typed stays (and meets the
        // checks below); the paddock's own default becomes the crop's, as when the crop is picked.
        const int row = FindAreaRow(*paddock);
        if (row < 0)
            continue;
        std::unique_ptr<TAreaInfo> crop = AreaInfo::CloneAreaInfo(*own[chosen]);
        const double worked = paddock->WorkedArea;
        // Say the paddock has 20 arable, 15 irrigated and a crop of 12. A worked area of 20 or 15
        // counts as the default and becomes 12, while a typed 8 stays 8. If the crop's area is 0,
        // the worked area is kept, as the smaller value would be nothing.
        const bool defaulted = worked == paddock->AArea || worked == paddock->IrrigatedArea;
        crop->WorkedArea = defaulted && crop->CropArea > 0 ? std::min(worked, crop->CropArea) : worked;
        // The controls are told to drop the old area while its object still exists, and only then
        // is it deleted. The new object passes from the smart pointer to the grid row, which holds
        // it from here on, and is then marked as selected.
        UpdateAllCtrls(RowArea(row), false);
        delete RowArea(row);
        TAreaInfo *rowArea = crop.release();
        Global::SetGridObject(grdSelectedAreas, colPdk, row, rowArea);
        FillRow(row, rowArea);
        // The crop area is read back from the cell that FillRow wrote, so the object agrees with
        // the figure on screen. An empty cell falls back to the worked area passed through R3, and
        // text that is no number gives 0.
        const QString cropped = grdSelectedAreas->Cells(colCropped, row);
        rowArea->CropArea = cropped.isEmpty() ? R3(rowArea->WorkedArea) : SysUtils::StrToFloatDef(cropped, 0);
        UpdateAllCtrls(rowArea, true);
        changed = true;
    }
    if (changed) {
        WizardData_CalcSelectedArea();
        WizardData_UpdateAreaList();
    }
}

// Returns normally only when the page may be left, and otherwise throws: Abort where the user has
// already seen a message or given an answer, an Exception where its text is the message. Areas of
// the wrong kind are removed first, because the count, the validation and the totals that follow
// must work on the final selection.
void TAreaPanelForm::ExitChecks()
{
    Trace(QStringLiteral("OnExit"), QStringLiteral("Start"));
    TWizardData &data = Data();
    TOperation *op = data.Operation;
    // 1
    WizardData_UpdateAreaList();
    // 2
    {
        const bool usesCrops = op && op->UsesCroppedAreas;
        const bool usesPdks = op && op->UsesPaddocks;
        bool removed = false;
        // Pass 0 looks for cropped areas and pass 1 for paddock areas, and a pass is skipped when
        // the operation accepts that kind. With no operation neither kind is accepted, apart from
        // paddocks where IsWendmoor holds.
        for (int kind = 0; kind < 2; ++kind) {
            const bool crops = kind == 0;
            if (crops ? usesCrops : (usesPdks || CompanySettings::IsWendmoor()))
                continue;
            QList<int> rows;
            // One comparison serves both passes: an area with CropID 7 matches in the crop pass,
            // and one with CropID -1 matches in the paddock pass.
            for (int row = 1; row < grdSelectedAreas->RowCount(); ++row)
                if (TAreaInfo *a = RowArea(row); a && ((a->CropID != -1) == crops))
                    rows << row;
            if (rows.isEmpty())
                continue;
            const QString pa = QStringLiteral("Paddock Areas");
            const int answer =
                crops ? VekMessage::AskYesNoCancelNoDefault(
                            QStringLiteral("Cropped Areas"), QStringLiteral("Confirmation"),
                            QStringLiteral("VEK has found one or more Cropped Areas in your selected areas.\n\nThe "
                                           "current activity cannot be performed on Cropped Areas.\n\nWould you like "
                                           "to remove the Cropped Areas from your selected areas list?\n\n(They will "
                                           "need to be removed before you can proceed)"),
                            VekMessage::mkQuestion, VekMessage::taCenter)
                      : VekMessage::AskYesNoCancelNoDefault(
                            pa, QStringLiteral("Confirmation"),
                            SysUtils::Format(QStringLiteral("VEK has found one ore more %s in your selected areas.\n\n"
                                                            "The current activity cannot be performed on %s.\n\nWould "
                                                            "you like to remove %s from your selected areas list?\n\n"
                                                            "(They will need to be removed before you can proceed)"),
                                             pa, pa, pa),
                            VekMessage::mkQuestion, VekMessage::taCenter);
            // No and Cancel have the same effect, since the areas must go before the user can
            // proceed.
            if (answer != VekMessage::mrYes)
                Abort();
            // All copies are made before the first removal. Taking an area out changes the grid,
            // so the collected row numbers and the objects in those rows cannot be relied on after
            // that.
            std::vector<std::unique_ptr<TAreaInfo>> gone;
            for (int row : rows)
                gone.push_back(AreaInfo::CloneAreaInfo(*RowArea(row)));
            for (auto &a : gone)
                RemoveSelection(a.get());
            removed = true;
        }
        if (removed)
            WizardData_UpdateAreaList();
    }
    // 3
    if (op && !op->MultipleAllowed && data.AreaList->Count() > 1)
        throw Exception(QStringLiteral("Only one area can be selected for this operation.") + QStringLiteral("\n\n") +
                        QStringLiteral("You will need to remove any area's not included in this activity before "
                                       "proceeding."));
    // 4
    if (!ValidateAreas())
        Abort();
    // 5
    WizardData_CalcSelectedArea();
    if (op && op->NeedArea && data.TotalWorkedArea == 0)
        throw Exception(QStringLiteral("Please select at least one area before proceeding."));
    // A whole paddock, checked as the user gave it, that holds a crop this season: the job is the crop's.
    TakeCropsOfWholePaddocks();
    // 6
    if (!data.EditMode && HasBeenLeft && data.TotalWorkedArea != EntryTotalArea) {
        data.AreaChanged = true;
        data.AreaChangeHandled.clear();
        if (VitOnly() && OperationID() != 1179)
            VekMessage::ShowMessageBox(QStringLiteral("Area Selection"), QStringLiteral("Please Note"),
                                       QStringLiteral("You have modified the total area size.  Please check each page "
                                                      "where you have data entered to confirm that newly computed "
                                                      "figures are correct."),
                                       VekMessage::mkNote, VekMessage::taCenter);
    }
    HasBeenLeft = true;
    // 7
    if (OperationID() == 1179 && VitOnly())
        CheckVineyardModels();
    // 8
    if (PadGlobals::RowTrackingOn()) {
        double area = 0;
        int rows = 0, plants = 0;
        PadGlobals::CalcSelectedVineRowTotals(0, QStringLiteral("JobRowRecs"), QString(), QString(), 0, 0, area, rows,
                                              plants);
        // Only the row and plant counts are kept. The area that the call also works out is not
        // used here.
        data.SelectedRows = rows;
        data.SelectedPlants = plants;
    }
    // 9
    TAreaInfo *first = data.AreaList->Count() > 0 ? data.AreaList->Items(0) : nullptr;
    // The first area alone decides. The codes # and @ do not count as a crop, an empty list gives
    // false through the null test, and an edited job gives false whatever its areas are.
    data.SeedingOnCroppedArea = !data.EditMode && IsSeedingJob() && first && first->CropCode != QLatin1String("#") &&
                                first->CropCode != QLatin1String("@");
    Trace(QStringLiteral("OnExit"), QStringLiteral("End"));
}

// Runs its tests from the general to the particular: a station, data for it, data that is recent
// enough, then the growth stage. A later test uses what an earlier one proved, so the order has to
// stay.
void TAreaPanelForm::CheckVineyardModels()
{
    TWizardData &data = Data();
    TAreaInfo *row = RowArea(1);
    if (!row)
        Abort();
    const QString caption = data.Operation ? data.Operation->Operation : QString();
    // This does not come back to the caller, because Abort throws after the message is closed. The
    // code after each call may therefore take it that the test was passed.
    auto stop = [&](const QString &text) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Please Note"), text, VekMessage::mkWarning,
                                   VekMessage::taCenter);
        Abort();
    };
    if (row->GaugeID < 1 || WeatherStationName(row->GaugeID).isEmpty())
        stop(QStringLiteral("Please configure a Weather Station for this paddock via the \"Farms and Paddocks List\" "
                            "configuration menu before proceeding."));
    data.WeatherDataEndTime = MeradoWeatherAndModels::GetWeatherConvertEndTime(row->GaugeID);
    if (data.WeatherDataEndTime <= 0)
        stop(QStringLiteral("You must have data for this Weather Station before proceeding. \n\nPlease select the "
                            "\"Update\" button to import Weather Station data."));
    // The times are compared with their fractions. For a job date of 100, data up to 100.25 passes
    // and data up to 99.9 stops the user.
    if (data.WeatherDataEndTime < data.TheDate)
        stop(SysUtils::Format(QStringLiteral("Your weather station was last updated on...\n\n%s\n\nYou are trying to "
                                             "generate a recommendation as of...\n\n%s\n\nPlease update your weather "
                                             "station data before proceeding."),
                              SysUtils::FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"), data.WeatherDataEndTime),
                              SysUtils::FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"), data.TheDate)));
    TAreaInfo *first = data.AreaList->Items(0);
    // The gauge, and further down the growth stage, are written to both the list entry and the
    // grid row, so that the two agree.
    first->GaugeID = row->GaugeID;
    const int index = cbPhenology->currentIndex();
    const int growthID = index >= 0 ? Global::SlotID(Global::ItemObject(cbPhenology, index)) : -1;
    if (growthID < 1) {
        // A missing stage matters just for models 1, 2, 3 and 5. If only model 4 is selected, the
        // method returns quietly and leaves the stored stage alone.
        for (int model : {1, 2, 3, 5})
            if (data.SelectedModels.contains(model))
                stop(QStringLiteral("Please specify the Phenology for your selected area before proceeding."));
        return;
    }
    // An unchanged stage is not written again, so its last updated date stays as it was. A new
    // stage is dated today and not with the job's date.
    if (growthID != row->GrowthID) {
        const TDateTime today = SysUtils::Date();
        CropPhenology::SetPerennialGrowthStage(row->PerennialID, growthID, today);
        row->GrowthID = first->GrowthID = growthID;
        row->GrowthIDLastUpdated = first->GrowthIDLastUpdated = today;
    }
}

// Returns false when the user must stay on the page, and by then a message has been shown or a
// question answered with No. The hard helper always returns false, so its call can be returned
// directly, while soft returns true when the user chooses to go on.
bool TAreaPanelForm::ValidateAreas()
{
    TWizardData &data = Data();
    TOperation *op = data.Operation;
    auto hard = [&](const QString &text) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), text, VekMessage::mkWarning,
                                   VekMessage::taCenter);
        return false;
    };
    const auto specify = [&](const QString &What) {
        return hard(SysUtils::Format(QStringLiteral("Please specify the %s before proceeding."), What) +
                    QStringLiteral("\n\nPlease try again."));
    };
    const QString worked = IsIrrigationJob() ? QStringLiteral("Irrigated Area") : QStringLiteral("Worked Area");
    const QString unit = AreaUnit();
    auto soft = [&](const QString &text) {
        return VekMessage::AskYesNoYesDefault(windowTitle(), QStringLiteral("Confirmation"),
                                              text + QStringLiteral("\n\nDo you wish to proceed?"),
                                              VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
    };
    if (op && op->NeedArea && data.AreaList->Count() == 0)
        return hard(QStringLiteral("Please select at least one area before proceeding."));
    // Every area chosen is worked, on any operation: an area of nothing, below nothing or beyond any number cannot
    // be worked or shared out, and one above its paddock's or crop's area is asked about.
    for (int i = 0; i < data.AreaList->Count(); ++i) {
        TAreaInfo *a = data.AreaList->Items(i);
        // The test is written as not greater than zero so that it also catches NaN, which a plain
        // test for zero or less would let through. The second part rejects infinity.
        const auto unusable = [](double Area) { return !(Area > 0) || !std::isfinite(Area); };
        if (unusable(a->WorkedArea))
            return specify(worked);
        if (op && op->OperationID == 1144) {
            if (unusable(a->CropArea))
                return specify(QStringLiteral("Cropped Area"));
            // Whole units are compared, so small excesses raise no question. An entry of 10.9
            // against 10.2 passes, since both cut down to 10, while 11 against 10.9 is asked
            // about.
            if (std::trunc(a->CropArea) > std::trunc(a->AArea) &&
                !soft(SysUtils::Format(QStringLiteral("The %s area you have entered is greater than the Arable area "
                                                      "of %g %s"),
                                       QStringLiteral("Cropped"), a->AArea, unit)))
                return false;
            if (std::trunc(a->WorkedArea) > std::trunc(a->Size) &&
                !soft(SysUtils::Format(QStringLiteral("The area you have entered of %g %s is greater than %s area of "
                                                      "%g %s"),
                                       a->WorkedArea, unit, Global::FarmPaddockTerms().Paddock, a->Size, unit)))
                return false;
        } else if (a->CropID == -1) {
            // The question is put for new jobs only. SeedArea is the limit here, again compared in
            // whole units.
            if (!data.EditMode && std::trunc(a->WorkedArea) > std::trunc(a->SeedArea) &&
                !soft(SysUtils::Format(QStringLiteral("The area you have entered of %g %s is greater than the "
                                                      "\"Maximum Workable\" area of %g %s"),
                                       a->WorkedArea, unit, a->SeedArea, unit)))
                return false;
        } else if (a->WorkedArea > 1.5 * a->CropArea &&
                   !soft(SysUtils::Format(QStringLiteral("The area you have entered of %g %s is greater than 1.5 "
                                                         "times the Cropped area of %g %s"),
                                          a->WorkedArea, unit, a->CropArea, unit))) {
            // The user has said No to an area above one and a half times the crop's. Fractions
            // count in this test: for a crop of 10, a worked area of 15 passes without a question
            // and 15.1 is asked about.
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The dialog

bool AreaPanel::ShowAreasDialog(int Options)
{
    TWizardData &data = Data();
    const bool mapBackup = !(Options & TAreaPanelForm::aoNoMap);
    TAreaList savedAreas, savedMap;
    // Full copies are kept because the dialog works directly on the shared wizard data. The map
    // areas are copied only when the dialog has a map, and restore follows the same flag.
    savedAreas.AddCopiesFrom(*data.AreaList);
    if (mapBackup)
        savedMap.AddCopiesFrom(*data.MapAreaInfo);
    auto restore = [&] {
        data.AreaList->ClearAndFree();
        data.AreaList->AddCopiesFrom(savedAreas);
        if (mapBackup) {
            data.MapAreaInfo->ClearAndFree();
            data.MapAreaInfo->AddCopiesFrom(savedMap);
        }
    };
    bool ok = false;
    try {
        TAreaPanelForm form(Global::MainForm(), Options);
        // With this set, PanelExit runs the checks even when the move is not forwards, so the step
        // back exemption of the wizard does not apply to the dialog.
        form.AsDialog = true;
        form.btOK->setVisible(true);
        form.btCancel->setVisible(true);
        try {
            form.PanelCreate();
            form.PanelNew();
            // PanelCreate and PanelNew both clear the selection, so the list is filled again from
            // the saved copy. This has to happen before PanelEntry, which selects an edited job's
            // areas from it.
            data.AreaList->ClearAndFree();
            data.AreaList->AddCopiesFrom(savedAreas);
            form.PanelEntry();
        } catch (...) {
            // If the panel cannot be opened, the caller's areas are put back first. The outer
            // handler then shows the error and returns false, as for a cancelled dialog.
            restore();
            throw;
        }
        // The dialog waits for the user next, so no busy cursor may be left over from the
        // preparation.
        Global::ResetBusyCursor();
        ok = form.exec() == QDialog::Accepted;
        form.PanelDestroy();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AreaPanel.ShowAreasDialog()"));
        return false;
    }
    Global::ResetBusyCursor();
    if (!ok) {
        // Cancelling puts the lists back before the row tables are filled again, so that the
        // refill runs with the caller's areas in place. A caller that does not want the refill
        // passes aoNoRowReload.
        restore();
        if (PadGlobals::RowTrackingOn() && !Sedrowick() && !(Options & TAreaPanelForm::aoNoRowReload))
            PadGlobals::FillJobRowTempTables();
    }
    return ok;
}
