// The diary's commands that hand a job or a list of records to another screen (the job editor, the job details,
// the copy and date-change dialogs, project assignment, the costs screen and the season view), the conversions,
// the notes items, the activity filter and the diary rebuild.
#include "vek/records/PadView.h"

#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/records/CopyInfo.h"
#include "vek/records/DiaryGrid.h"
#include "vek/records/DiaryRows.h"
#include "vek/records/LocalActivityFilter.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/shell/Errors.h"
#include "vek/shell/VekMessage.h"
#include "lib/ovdata/ovData.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The one set of callbacks through which these commands reach other screens. It starts empty, so
// each command tests its callback before calling it.
PadView::TDiaryServices &Services()
{
    static PadView::TDiaryServices services;
    return services;
}

// The common answer of a command whose callback has not been set.
void NotAvailable()
{
    AppHooks::ShowMessage(QStringLiteral("This command is not available in this version."));
}

} // namespace

namespace PadView {

// Replaces the whole set, not single entries: a callback left empty in the argument becomes
// unavailable even if it was set before.
void SetDiaryServices(TDiaryServices Services_)
{
    Services() = std::move(Services_);
}

} // namespace PadView

// The grid a command works on. Without a focused grid it is the main record list, so callers need
// no null test for the focus.
TStringGrid *TPadViewForm::CommandGrid() const
{
    return FocusedGrid ? FocusedGrid : RecList;
}

// Serves the edit button and, through RunConversion, the conversions. With FromConvert the convert
// button's state decides whether the command may run; without it the edit button's state does, and
// a disabled or hidden edit button turns the command into a view.
void TPadViewForm::EditClick(bool FromConvert)
{
    if (Loading)
        return;
    // 1. Without the edit command the user may still look.
    if (!FromConvert && (!EditRec->isEnabled() || !EditRec->isVisible())) {
        ViewClick();
        return;
    }
    const TDiaryGridRowInfo *row = SelectedRow();
    if (!row || !(FromConvert ? btnConvert->isEnabled() : EditRec->isEnabled()))
        return;
    if (!Services().EditJob) {
        NotAvailable();
        return;
    }
    TStringGrid *grid = CommandGrid();
    const int gridRow = grid->Row();
    // Read before the editor runs, so that the reload below can return to the date the row had
    // before the change.
    const TDateTime before = row->TheDate;
    QWidget *panel = ParentPanel ? ParentPanel : this;
    panel->setEnabled(false);
    // Runs on every way out, after the grids have been refilled. The panel is enabled first
    // because a disabled widget cannot take the focus. The refill may have shortened the grid: row
    // 7 of a grid that now has 5 rows becomes row 1, and with the heading row alone it becomes row
    // 0.
    const auto restore = qScopeGuard([this, panel, grid, gridRow] {
        panel->setEnabled(true);
        grid->SetRow(gridRow < grid->RowCount() ? gridRow : qMin(1, grid->RowCount() - 1));
        grid->setFocus();
    });
    bool dateChanged = false;
    // On false the grids are left as they are; the guard above still enables the panel again.
    if (!Services().EditJob(*row, dateChanged))
        return;
    // After a date change the diary reloads at the old date, so the user stays on the day being
    // worked on instead of following the job. Otherwise the grids are refilled in place.
    if (dateChanged)
        LoadAtDate(before);
    else
        FillGrids();
}

// Also the fallback of EditClick when editing is not allowed. It hands over the job number alone
// and refreshes nothing afterwards.
void TPadViewForm::ViewClick()
{
    const TDiaryGridRowInfo *row = SelectedRow();
    if (!row)
        return;
    if (!Services().ViewJob) {
        NotAvailable();
        return;
    }
    Services().ViewJob(row->JobNo);
}

void TPadViewForm::ConvertClick()
{
    if (Loading)
        return;
    // A tag other than 0 means the button offers a choice: the menu opens at its lower left corner
    // and the chosen item arrives later in ConvertMenuClick. With tag 0 the selected row alone
    // decides the conversion.
    if (btnConvert->property("tag").toInt() != 0) {
        PABRConvertMenu->popup(btnConvert->mapToGlobal(QPoint(0, btnConvert->height())));
        return;
    }
    const TDiaryGridRowInfo *row = SelectedRow();
    if (!row)
        return;
    int conversion = 0;
    // PABRID -2 gives conversion 7 and -1 gives 1; a row with another value has no direct
    // conversion and the click does nothing.
    if (row->PABRID == -2)
        conversion = 7;
    else if (row->PABRID == -1)
        conversion = 1;
    else
        return;
    RunConversion(conversion);
}

void TPadViewForm::ConvertMenuClick(int Tag)
{
    const TDiaryGridRowInfo *row = SelectedRow();
    if (Loading || !row)
        return;
    // Tag 0 keeps conversion 2 whatever the row is. For the other two the row's PABRID matters:
    // with -1, tag 1 gives 1 and tag 2 gives 8; with another value they give 3 and 10.
    int conversion = 2;
    if (Tag == 1)
        conversion = row->PABRID == -1 ? 1 : 3;
    else if (Tag == 2)
        conversion = row->PABRID == -1 ? 8 : 10;
    RunConversion(conversion);
}

// The conversion number travels through the shared PABR context, not as an argument, so it is set
// just for the time EditClick runs. The guard puts it back to 0 on an early return or an exception
// too; otherwise the next plain edit would run as a conversion.
void TPadViewForm::RunConversion(int Conversion)
{
    PABR::Context().PABRConversion = Conversion;
    const auto reset = qScopeGuard([] { PABR::Context().PABRConversion = 0; });
    EditClick(true);
}

namespace {

// Engine options: ask first, costs, lists changed, diary, budgets left alone; 1 keeps the crop's records and 9
// deletes the perennial setup.
constexpr unsigned DeleteAsk = 1u << 0, DeleteKeep = 1u << 1, DeleteBase = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5),
                   DeletePerennialSetup = 1u << 9;

// A row whose record cannot be found is an error here, which suits the deletion of one chosen
// record. DeleteJob opens its records itself, because there a missing one is simply passed over.
std::unique_ptr<TovQuery> RecordOfRow(const TDiaryGridRowInfo *Row)
{
    std::unique_ptr<TovQuery> record = PadGlobals::OpenRecordForDiaryRow(Row, true);
    if (!record || record->IsEmpty())
        throw EDatabaseError(QStringLiteral("Unable to locate table record for delete!"));
    return record;
}

} // namespace

// Deletes the record behind the selected row. The service asks for confirmation itself, as
// DeleteAsk is among the options, and its result tells whether the diary must be reloaded.
void TPadViewForm::DeleteSelectedRecord()
{
    if (Loading || PadView::CropRights().ReadOnly)
        return;
    const QString season = YearList->currentText();
    const TDiaryGridRowInfo *selected = SelectedRow();
    const TDateTime day = SelectedDate();
    if (!selected || day <= 0 || season.isEmpty())
        return;
    if (!Services().DeleteRecord) {
        NotAvailable();
        return;
    }
    // A copy, because the deletion may refresh the grids and the selected row's data may go with
    // them.
    const std::unique_ptr<TDiaryGridRowInfo> row(PadGlobals::CloneDiaryGridRowInfo(selected));
    QWidget *panel = ParentPanel ? ParentPanel : this;
    panel->setEnabled(false);
    const auto restore = qScopeGuard([panel] { panel->setEnabled(true); });
    bool deleted = false;
    try {
        std::unique_ptr<TovQuery> record = RecordOfRow(row.get());
        // The options come to 61 here: 1 for asking plus 4, 8, 16 and 32 from DeleteBase.
        deleted = Services().DeleteRecord(record.get(), row->TableName, DeleteAsk | DeleteBase);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPadViewForm.DeleteSelectedRecord()"));
    }
    // After a refusal or an error deleted is still false, and the diary stays as it is.
    if (deleted)
        LoadAtDate(day);
}

// Deletes the records of the selected job that the current grid shows. The user is asked once for
// the whole job, so the service is called without DeleteAsk.
void TPadViewForm::DeleteJob()
{
    if (Loading || PadView::CropRights().ReadOnly)
        return;
    const QString season = YearList->currentText();
    const TDiaryGridRowInfo *row = SelectedRow();
    const TDateTime day = SelectedDate();
    if (!row || day <= 0 || season.isEmpty())
        return;
    if (!Services().DeleteRecord) {
        NotAvailable();
        return;
    }
    TStringGrid *grid = CommandGrid();
    // Kept as a plain number, since row is not to be relied on once deletions begin.
    const int job = row->JobNo;
    QWidget *panel = ParentPanel ? ParentPanel : this;
    panel->setEnabled(false);
    const auto restore = qScopeGuard([this, panel, grid] {
        panel->setEnabled(true);
        grid->setFocus();
    });
    // Only the job's rows of this grid: the job's records of the selected day.
    // Copies: each deletion may refresh the grids.
    std::vector<std::unique_ptr<TDiaryGridRowInfo>> rows;
    // Starts below the heading rows; rows without attached data are passed over.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(grid, r); info && info->JobNo == job)
            rows.emplace_back(PadGlobals::CloneDiaryGridRowInfo(info));
    unsigned options = DeleteBase;
    // A job with a linked main crop sowing gets a special dialog in place of the plain question.
    // Its answers add to DeleteBase, which is 60: keeping the crop's records makes 62, deleting
    // the perennial setup makes 572, and both make 574. If that dialog is not available, nothing
    // is deleted.
    if (Services().JobHasLinkedMainCropSowing && Services().JobHasLinkedMainCropSowing(job)) {
        bool keep = false, deletePerennial = false;
        if (!Services().ShowCropRecDelete || !Services().ShowCropRecDelete(13, keep, deletePerennial))
            return;
        if (keep)
            options |= DeleteKeep;
        if (deletePerennial)
            options |= DeletePerennialSetup;
    } else if (VekMessage::AskYesNoCancel(QStringLiteral("Delete..."), QStringLiteral("Confirmation"),
                                          SysUtils::Format(QStringLiteral("Are you sure you want to delete %d records "
                                                                          "for the selected Job?"),
                                                           {int(rows.size())}) +
                                              QStringLiteral("\n\nPlease Note: This procedure cannot be undone!"),
                                          VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
        return;
    }
    {
        // The inner block ends the busy cursor before the diary is loaded again.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        try {
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                std::unique_ptr<TovQuery> record = PadGlobals::OpenRecordForDiaryRow(it->get(), true);
                // An earlier deletion of this loop may already have taken this record along, so a
                // missing record is skipped and does not stop the rest.
                if (record && !record->IsEmpty())
                    Services().DeleteRecord(record.get(), (*it)->TableName, options);
            }
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPadViewForm.DeleteJob()"));
        }
    }
    // Reloads even after an error, because some of the records may have been deleted before it
    // happened.
    LoadAtDate(day);
}

// Which 1 changes dates, and other values copy. Both gather the activities of the focused grid
// into a list, hand it to their dialog and reload only when the dialog reports success.
void TPadViewForm::CopyOrChangeDates(int Which)
{
    if (Loading)
        return;
    // The list is built from FocusedGrid directly, not through CommandGrid, so the field itself
    // has to be set here.
    if (!FocusedGrid) {
        RecList->setFocus();
        FocusedGrid = RecList;
    }
    const bool dateEdit = Which == 1;
    // Noted before the dialog opens, because the dialog may move the selected date and the two are
    // compared afterwards.
    const TDateTime day = SelectedDate();
    TCopyInfoList list;
    // The recommendations grid contributes rows of kind 1, the other grids rows of kinds 0, 2 and
    // 4, so the two groups are not mixed in one list.
    const QSet<int> kinds = FocusedGrid == RecommendationsGrid ? QSet<int>{1} : QSet<int>{0, 2, 4};
    PadGlobals::BuildCopyInfoList(FocusedGrid, list, kinds, false, dateEdit);
    if (list.isEmpty()) {
        VekMessage::ShowMessageBox(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VEK") : QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                                   dateEdit ? QStringLiteral("No valid Activities were found for date edit.")
                                            : QStringLiteral("No Activities were found for copying.\n\nCopyable "
                                                             "Activities include...\n\nPlanting, Chemical Spraying "
                                                             "Applications, Fertilising, Irrigation, Machinery and "
                                                             "Manual Tasks, and Sundry Items."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const auto &dialog = dateEdit ? Services().ChangeDates : Services().CopyActivities;
    if (!dialog) {
        NotAvailable();
        return;
    }
    const bool done = dialog(list);
    list.clear();
    if (!done)
        return;
    // The dialogs move the selected diary date when they apply; the day left behind is rebuilt first.
    const TDateTime now = PadView::SelectedDiaryDate();
    if (now != day)
        PadGlobals::ValidatePAD(-1, PadGlobals::vpReportErrors, day);
    LoadAtDate(now);
}

void TPadViewForm::AssignProjectClick()
{
    const TDiaryGridRowInfo *row = SelectedRow();
    // A project is assigned to a job as a whole, so a row without a job number has nothing to
    // assign.
    if (Loading || !row || row->JobNo <= 0)
        return;
    if (!Services().AssignProject) {
        NotAvailable();
        return;
    }
    Services().AssignProject(row->JobNo);
}

void TPadViewForm::FilterClick()
{
    if (Loading)
        return;
    // Taken before the filter dialog opens. Without a selected day the reload goes to the present
    // date.
    TDateTime date = SelectedDate();
    if (date <= 0)
        date = SysUtils::Now();
    // The button's picture follows the filter only when the dialog returns true; the reload below
    // takes place in both cases.
    if (LocalActivityFilter::ShowLocalActivityFilter(false))
        PadGlobals::SetFilterButtonGlyph(this, btnFilter, ListRefresh::IsLocalActivityFilterActive());
    LoadAtDate(date);
}

void TPadViewForm::RebuildDiaryClick()
{
    if (Loading)
        return;
    if (VekMessage::AskYesNoCancel(QStringLiteral("Validate Activities Diary"), QStringLiteral("Confirmation"),
                                   QStringLiteral("This procedure will validate your Diary to ensure that all dates "
                                                  "with activities are displayed.\n\nDo you wish to proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Paints at once, since the validation below keeps the event loop from doing it and the area
    // under the closed question could stay unpainted.
    repaint();
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        // Passes 0 as the date, where CopyOrChangeDates passes the one day it left behind, and
        // adds a progress display for the longer run.
        PadGlobals::ValidatePAD(-1, PadGlobals::vpShowProgress | PadGlobals::vpReportErrors, 0);
    }
    LoadAtDate(PadView::SelectedDiaryDate());
}

void TPadViewForm::SeasonCostsClick()
{
    QString season = YearList->currentText();
    // Looks at the main list even if another grid has the focus. Its current row's season takes
    // precedence over the one chosen in the year list.
    if (const TDiaryGridRowInfo *row = PadGlobals::DiaryRowInfo(RecList, RecList->Row()))
        season = row->Year;
    if (!Services().SeasonCosts) {
        NotAvailable();
        return;
    }
    Services().SeasonCosts(season);
}

void TPadViewForm::SwitchToSeasonViewClick()
{
    QString season = YearList->currentText();
    // Without a selected row the season view receives -1 for farm and paddock and the season from
    // the year list.
    int farm = -1;
    int pdk = -1;
    if (const TDiaryGridRowInfo *row = SelectedRow()) {
        farm = dBLists::GetFarmIDByName(row->Farm);
        pdk = row->PdkID;
        season = row->Year;
    }
    if (!Services().SeasonView) {
        NotAvailable();
        return;
    }
    Services().SeasonView(farm, pdk, season);
}

// Opens the notes editor with a key that depends on Tag: 1 is paddock and season, 2 is the paddock
// alone, and the rest is paddock, season and job. A row without a paddock has no notes to open.
void TPadViewForm::NotesClick(int Tag)
{
    const TDiaryGridRowInfo *row = SelectedRow();
    if (Loading || !row || row->PdkID <= 0)
        return;
    TStringGrid *grid = CommandGrid();
    const int gridRow = grid->Row();
    const int job = row->JobNo;
    const QString pdk = QString::number(row->PdkID);
    switch (Tag) {
    case 1:
        if (row->Year.isEmpty())
            return;
        PadGlobals::ShowNotesEditorDlgForKey(pdk, row->Year, QString(), 0);
        break;
    case 2:
        PadGlobals::ShowNotesEditorDlgForKey(pdk, QString(), QString(), 0);
        break;
    default:
        if (job <= 0)
            return;
        PadGlobals::ShowNotesEditorDlgForKey(pdk, row->Year, QString::number(job), 0);
        break;
    }
    // The notes mark of every row of the job follows what is stored now.
    const bool hasNotes = job > 0 && PadGlobals::JobNotesExist(job);
    // Changes the rows' data in memory, so the mark is right without loading the diary again and
    // the selection is kept.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(grid, r); info && info->JobNo == job)
            info->HasNotes = hasNotes;
    grid->viewport()->update();
    repaint();
    grid->SetRow(gridRow);
}

// To be called once per form, after its buttons and menu items exist: a second call would connect
// the commands again and each click would run them twice.
void TPadViewForm::ConnectCommands()
{
    // The lambda drops the checked state that clicked carries; connected directly, it would arrive
    // as FromConvert.
    connect(EditRec, &QPushButton::clicked, this, [this] { EditClick(false); });
    connect(btView, &QPushButton::clicked, this, [this] { ViewClick(); });
    connect(btnConvert, &QPushButton::clicked, this, [this] { ConvertClick(); });
    connect(btnFilter, &QPushButton::clicked, this, [this] { FilterClick(); });
    connect(btnSwitchToSeasonView, &QPushButton::clicked, this, [this] { SwitchToSeasonViewClick(); });
    const std::pair<const char *, int> convert[] = {
        {"ConvertToPlan1", 0}, {"ConvertToActual1", 1}, {"ConvertToVerifiable1", 2}};
    // The tag is captured by value, because the loop variable is gone by the time the item is
    // chosen.
    for (const auto &[name, tag] : convert)
        connect(Item(QLatin1String(name)), &QAction::triggered, this, [this, tag] { ConvertMenuClick(tag); });
    const std::pair<const char *, int> notes[] = {
        {"PaddockSeasonNotes1", 1}, {"GeneralPaddockNotes1", 2}, {"JobNotes1", 3}};
    for (const auto &[name, tag] : notes)
        connect(Item(QLatin1String(name)), &QAction::triggered, this, [this, tag] { NotesClick(tag); });
    connect(Item(QStringLiteral("DeleteSelectedRecord1")), &QAction::triggered, this, [this] { DeleteSelectedRecord(); });
    connect(Item(QStringLiteral("DeleteJob1")), &QAction::triggered, this, [this] { DeleteJob(); });
    connect(Item(QStringLiteral("CopyActivities1")), &QAction::triggered, this, [this] { CopyOrChangeDates(0); });
    connect(Item(QStringLiteral("ChangeActivityDates1")), &QAction::triggered, this, [this] { CopyOrChangeDates(1); });
    connect(Item(QStringLiteral("AssignProject1")), &QAction::triggered, this, [this] { AssignProjectClick(); });
    connect(Item(QStringLiteral("RebuildDiary1")), &QAction::triggered, this, [this] { RebuildDiaryClick(); });
    // This item may be absent from the form, so it is tested first; the items above are taken for
    // granted.
    if (QAction *costs = Item(QStringLiteral("ViewSeasonCosts1")))
        connect(costs, &QAction::triggered, this, [this] { SeasonCostsClick(); });
}
