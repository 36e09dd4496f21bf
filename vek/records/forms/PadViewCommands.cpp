// The diary's commands that hand a job or a list of records to another screen (the job editor, the job details,
// the copy and date-change dialogs, project assignment, the costs screen and the season view), the conversions,
// the notes items, the activity filter, the diary rebuild and the new seed line of a sowing.
#include "vek/records/forms/PadView.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/farmmap/JobMapAreas.h"
#include "vek/records/forms/CopyInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/records/forms/LocalActivityFilter.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The entries are optional callables held in the shared registry. The commands test an entry
// before calling it and, when it is empty, show a notice, use a fallback screen or stop, so a new
// command needs the same test.
PadView::TDiaryServices &Services()
{
    return Registry::Entry<PadView::TDiaryServices>();
}

void NotAvailable(const QString &What)
{
    ScafoldCommands::ShowScreenNotAvailable(What);
}

} // namespace

// The grid a row command acts on: the last focused one, or the actuals and plans grid while none
// has been focused. Commands take it once at the start and keep the pointer, so a focus change
// during a dialog does not redirect the rest of the command.
TStringGrid *TPadViewForm::CommandGrid() const
{
    return FocusedGrid ? FocusedGrid : RecList;
}

// Shared by the Edit button and the conversions. With FromConvert the state of btnConvert decides
// instead of that of EditRec, and the fallback to viewing is skipped. The conversion number is not
// an argument: RunConversion leaves it in the PABR context for the duration of this call.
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
    // For a conversion this is the first test of its button. A plain edit has already passed the
    // stricter test above, which also asks that the button is visible.
    if (!row || !(FromConvert ? btnConvert->isEnabled() : EditRec->isEnabled()))
        return;
    if (!Services().EditJob) {
        NotAvailable(QStringLiteral("Editing Existing Activity"));
        return;
    }
    TStringGrid *grid = CommandGrid();
    const int gridRow = grid->Row();
    // Copied before the editor runs, because refilling the grids may replace the row objects and
    // row must not be read after that.
    const TDateTime before = row->TheDate;
    QWidget *panel = ParentPanel ? ParentPanel : this;
    // Keeps further clicks out of the diary while the editor is open. When docked, the whole
    // parent panel is disabled, otherwise the form itself.
    panel->setEnabled(false);
    // Runs on every way out from here, including a cancelled edit and an exception, and after the
    // reload below. The row is clamped because the refill may shorten the grid: with row 5
    // remembered and 5 rows left (0 to 4), it selects row 1; with a single row left, row 0.
    const auto restore = qScopeGuard([this, panel, grid, gridRow] {
        panel->setEnabled(true);
        grid->SetRow(gridRow < grid->RowCount() ? gridRow : qMin(1, grid->RowCount() - 1));
        grid->setFocus();
    });
    bool dateChanged = false;
    // False means nothing was saved, so the grids stay as they are. The guard above still enables
    // the panel and returns the focus.
    if (!Services().EditJob(*row, dateChanged))
        return;
    // A moved job, or a seed line whose crop may have changed, needs the day list rebuilt too.
    if (dateChanged || CompanySettings::IsOrbanvale())
        LoadAtDate(before);
    else
        FillGrids();
}

// Read-only look at the selected job, also reached from EditClick when editing is not allowed. An
// installed viewer takes precedence; the registered details screen is the fallback and is opened
// for positive job numbers.
void TPadViewForm::ViewClick()
{
    const TDiaryGridRowInfo *row = Loading ? nullptr : SelectedRow();
    if (!row)
        return;
    if (Services().ViewJob)
        Services().ViewJob(row->JobNo);
    else if (row->JobNo > 0)
        ScafoldCommands::OpenScreenFor(QStringLiteral("Job Details"), ScafoldCommands::Screen<"ShowDiaryJobDetails">(),
                                       {row->JobNo}, QStringLiteral("TPadViewForm.btViewClick()"));
}

void TPadViewForm::ConvertClick()
{
    if (Loading)
        return;
    // A nonzero tag on the button means there is a choice of targets, so the menu opens just below
    // the button and ConvertMenuClick continues from there. With tag 0 the target follows from the
    // row alone.
    if (btnConvert->property("tag").toInt() != 0) {
        PABRConvertMenu->popup(btnConvert->mapToGlobal(QPoint(0, btnConvert->height())));
        return;
    }
    const TDiaryGridRowInfo *row = SelectedRow();
    if (!row)
        return;
    // The row's PABRID picks the conversion: -2 gives 7 and -1 gives 1. Any other value has no
    // direct conversion, and the click does nothing.
    int conversion = 0;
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
    // Tag 0, the plan item, keeps 2 whatever the row holds. The other two items depend on the row:
    // to actual gives 1 for a PABRID of -1 and otherwise 3; to verifiable gives 8 for -1 and
    // otherwise 10.
    int conversion = 2;
    if (Tag == 1)
        conversion = row->PABRID == -1 ? 1 : 3;
    else if (Tag == 2)
        conversion = row->PABRID == -1 ? 8 : 10;
    RunConversion(conversion);
}

// Passes the conversion to the job editor through the shared PABR context instead of a parameter.
// This works because EditClick returns only when the editor call is over.
void TPadViewForm::RunConversion(int Conversion)
{
    PABR::Context().PABRConversion = Conversion;
    // The number must go back to 0 even when EditClick returns early or throws. Left behind, it
    // would still be set when the next plain edit opens the editor.
    const auto reset = qScopeGuard([] { PABR::Context().PABRConversion = 0; });
    EditClick(true);
}

namespace {

// Engine options: ask first, costs, lists changed, diary, budgets left alone; 1 keeps the crop's records and 9
// deletes the perennial setup.
constexpr unsigned DeleteAsk = 1u << 0, DeleteKeep = 1u << 1, DeleteBase = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5),
                   DeletePerennialSetup = 1u << 9;

// Opens the table record behind a diary row for deletion. No query or an empty one becomes an
// exception, so the caller never gets a record it cannot delete; the caller owns the returned
// query.
std::unique_ptr<TovQuery> RecordOfRow(const TDiaryGridRowInfo *Row)
{
    std::unique_ptr<TovQuery> record = PadGlobals::OpenRecordForDiaryRow(Row, true);
    if (!record || record->IsEmpty())
        throw EDatabaseError(QStringLiteral("Unable to locate table record for delete!"));
    return record;
}

} // namespace

// Deletes one record after the engine's own question. It needs a selected row, a selected day and
// a season in the year list, and does nothing without them or with read-only rights.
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
        NotAvailable(QStringLiteral("Delete Selected Record"));
        return;
    }
    // A private copy, because the deletion may refresh the grids and free the row that selected
    // points to, while the table name is still needed for the call.
    const std::unique_ptr<TDiaryGridRowInfo> row(PadGlobals::CloneDiaryGridRowInfo(selected));
    QWidget *panel = ParentPanel ? ParentPanel : this;
    panel->setEnabled(false);
    TStringGrid *grid = CommandGrid();
    // The grid pointer is taken before the deletion, so focus returns to the grid the user worked
    // in, after the day has been reloaded.
    const auto restore = qScopeGuard([panel, grid] {
        panel->setEnabled(true);
        grid->setFocus();
    });
    bool deleted = false;
    try {
        // The query lives inside the try block, so it is closed before LoadAtDate reads the day
        // again.
        std::unique_ptr<TovQuery> record = RecordOfRow(row.get());
        // DeleteAsk is bit 0 and DeleteBase is bits 2 to 5, so the engine gets 1 + 60 = 61 and
        // asks the user itself. A refusal comes back as false and leaves the diary untouched.
        deleted = Services().DeleteRecord(record.get(), row->TableName, DeleteAsk | DeleteBase);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPadViewForm.DeleteSelectedRecord()"));
    }
    if (deleted)
        LoadAtDate(day);
}

// Deletes the selected job's records listed in the current grid, asking once for all of them. It
// differs from DeleteSelectedRecord in that the question is put here and the engine is called
// without DeleteAsk.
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
        NotAvailable(QStringLiteral("Delete Job for Selected Record"));
        return;
    }
    TStringGrid *grid = CommandGrid();
    // Kept as a number, since row may no longer exist once the first record is gone.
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
    // Starts after the header rows. Rows without an info object are skipped, and matching rows are
    // cloned so that the list stays valid while the grids change.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(grid, r); info && info->JobNo == job)
            rows.emplace_back(PadGlobals::CloneDiaryGridRowInfo(info));
    // DeleteAsk is left out on purpose of the single question below; with it the engine would ask
    // again for every record.
    unsigned options = DeleteBase;
    // A job tied to a main-crop sowing gets the crop deletion dialog in place of the plain yes/no
    // question, because the crop's records and the perennial setup need a decision too. Without
    // the check service the job is treated as not linked.
    if (Services().JobHasLinkedMainCropSowing && Services().JobHasLinkedMainCropSowing(job)) {
        bool keep = false, deletePerennial = false;
        // A missing dialog counts as a cancel: a linked sowing is not deleted without these two
        // answers. If both are ticked, the options become 60 + 2 + 512 = 574.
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
        // The inner block ends the busy cursor before the diary is reloaded.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        try {
            // Goes from the bottom row to the top, working on the clones and not on the grid.
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                std::unique_ptr<TovQuery> record = PadGlobals::OpenRecordForDiaryRow(it->get(), true);
                // A row whose record cannot be found is passed over, unlike in
                // DeleteSelectedRecord, where it is an error. An earlier deletion of the same job
                // may already have taken it along.
                if (record && !record->IsEmpty())
                    Services().DeleteRecord(record.get(), (*it)->TableName, options);
            }
        } catch (...) {
            // An exception ends the loop, so the remaining rows are not tried. The reload that
            // follows shows what is really left of the day.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPadViewForm.DeleteJob()"));
        }
    }
    LoadAtDate(day);
}

// Which 1 changes dates, any other value copies. Both share the list building and the reload, and
// differ in the rows accepted, the messages and the dialog called.
void TPadViewForm::CopyOrChangeDates(int Which)
{
    if (Loading)
        return;
    // The grid is needed as the source of the list, so with no focus so far the actuals and plans
    // grid becomes the focused one, for later commands as well.
    if (!FocusedGrid) {
        RecList->setFocus();
        FocusedGrid = RecList;
    }
    const bool dateEdit = Which == 1;
    const TDateTime day = SelectedDate();
    TCopyInfoList list;
    // The recommendations grid contributes kind 1 alone, the upper grid kinds 0, 2 and 4, so the
    // two sorts are not mixed in one copy or date change.
    const QSet<int> kinds = FocusedGrid == RecommendationsGrid ? QSet<int>{1} : QSet<int>{0, 2, 4};
    PadGlobals::BuildCopyInfoList(FocusedGrid, list, kinds, false, dateEdit);
    // An empty list stops here with an explanation, so the dialogs are not opened with nothing to
    // work on.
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
        NotAvailable(dateEdit ? QStringLiteral("Change Activity Dates") : QStringLiteral("Copy Activities"));
        return;
    }
    const bool done = dialog(list);
    list.clear();
    if (!done)
        return;
    // The dialogs move the selected diary date when they apply; the day left behind is rebuilt first.
    const TDateTime now = PadView::SelectedDiaryDate();
    // If activities moved from the 3rd to the 10th, the 3rd may have lost its last entry;
    // validating it corrects its place in the day list before the diary opens on the 10th. When
    // the date did not move, this step is skipped.
    if (now != day)
        PadGlobals::ValidatePAD(-1, PadGlobals::vpReportErrors, day);
    LoadAtDate(now);
}

// A project belongs to a job, so rows without a positive job number are ignored. The diary is not
// reloaded afterwards.
void TPadViewForm::AssignProjectClick()
{
    const TDiaryGridRowInfo *row = SelectedRow();
    if (Loading || !row || row->JobNo <= 0)
        return;
    if (!Services().AssignProject) {
        NotAvailable(QStringLiteral("Assign Project for Job"));
        return;
    }
    Services().AssignProject(row->JobNo);
}

void TPadViewForm::FilterClick()
{
    if (Loading)
        return;
    // Remembered before the filter dialog, because the new filter can change which days are
    // listed. Without a selected day the current time is used, and the reload then looks for the
    // newest listed day up to now.
    TDateTime date = SelectedDate();
    if (date <= 0)
        date = SysUtils::Now();
    // The button's glyph is changed only when the dialog was accepted, and shows whether a filter
    // is in force, not merely that the dialog was used. The reload below happens either way.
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
    // Redraws the form at once, since the validation below runs in this same thread and would
    // otherwise hold up the painting of the area the question covered.
    repaint();
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        // The same call as after a date change, but with 0 in place of a day and with progress
        // shown, as it is not limited to one day.
        PadGlobals::ValidatePAD(-1, PadGlobals::vpShowProgress | PadGlobals::vpReportErrors, 0);
    }
    LoadAtDate(PadView::SelectedDiaryDate());
}

void TPadViewForm::SeasonCostsClick()
{
    if (Loading)
        return;
    QString season = YearList->currentText();
    // Looks at the upper grid whatever grid has the focus. The row's own season wins over the year
    // list, which remains the answer when that grid has no record on its current row.
    if (const TDiaryGridRowInfo *row = PadGlobals::DiaryRowInfo(RecList, RecList->Row()))
        season = row->Year;
    if (!Services().SeasonCosts) {
        NotAvailable(QStringLiteral("View Season Costs"));
        return;
    }
    Services().SeasonCosts(season);
}

void TPadViewForm::SwitchToSeasonViewClick()
{
    if (Loading)
        return;
    QString season = YearList->currentText();
    // -1 stands for no selection: without a row the season view gets no farm or paddock, just the
    // season from the year list. With a row all three values come from that row.
    int farm = -1;
    int pdk = -1;
    if (const TDiaryGridRowInfo *row = SelectedRow()) {
        farm = dBLists::GetFarmIDByName(row->Farm);
        pdk = row->PdkID;
        season = row->Year;
    }
    if (!Services().SeasonView) {
        NotAvailable(QStringLiteral("Season View"));
        return;
    }
    Services().SeasonView(farm, pdk, season);
}

// One handler for the tagged menu items. Tags 1 to 3 edit notes and leave the switch by break, to
// reach the refresh of the notes marks at the end; tags 4 to 11 open reports, change nothing in
// the grid and return directly.
void TPadViewForm::NotesAndReportsClick(int Tag)
{
    const TDiaryGridRowInfo *row = SelectedRow();
    if (Loading || !row || row->PdkID <= 0)
        return;
    TStringGrid *grid = CommandGrid();
    const int gridRow = grid->Row();
    // Redraws the form and puts the cursor back on the same row after the dialog. No clamping is
    // needed as in EditClick, because this command does not refill the grid.
    const auto back = qScopeGuard([this, grid, gridRow] {
        repaint();
        grid->SetRow(gridRow);
    });
    const int job = row->JobNo;
    const QString pdk = QString::number(row->PdkID);
    // Reports are made for a job, so they need a job number. The paddock notes (1 and 2) also work
    // on rows without one, and tag 3 makes its own test below.
    if (Tag > 3 && job <= 0)
        return;
    const QString context = QStringLiteral("TPadViewForm.PaddockSeasonNotes1Click()");
    switch (Tag) {
    case 1:
        if (row->Year.isEmpty())
            return;
        PadGlobals::ShowNotesEditorDlgForKey(pdk, row->Year, QString(), 0);
        break;
    case 2:
        PadGlobals::ShowNotesEditorDlgForKey(pdk, QString(), QString(), 0);
        break;
    case 3:
        if (job <= 0)
            return;
        PadGlobals::ShowNotesEditorDlgForKey(pdk, row->Year, QString::number(job), 0);
        break;
    case 4:
        ScafoldCommands::OpenScreenFor(QStringLiteral("Planned Event Worksheet"),
                                       ScafoldCommands::Screen<"ShowPlansWorkSheetOptions">(),
                                       {job, double(row->TheDate)}, context);
        return;
    case 5:
        ScafoldCommands::OpenScreenFor(QStringLiteral("Recommendation Report for Selected Recommendation"),
                                       ScafoldCommands::Screen<"ShowRecommendationReportOptions">(), {job}, context);
        return;
    case 6:
    case 7:
        // Two steps: the options screen must return true before the order is previewed. Cancelling
        // it, or a result that does not convert to true, ends the command. Tags 6 and 7 share the
        // path and differ only in the last argument.
        if (ScafoldCommands::OpenScreenFor(QStringLiteral("Spray Order Form"),
                                           ScafoldCommands::Screen<"ShowSprayOrderDefaults">(), {}, context)
                .toBool())
            ScafoldCommands::OpenScreenFor(QStringLiteral("Spray Order Form"),
                                           ScafoldCommands::Screen<"PreviewSprayOrder">(), {job, row->PdkID, Tag == 7},
                                           context);
        return;
    case 8:
    case 9:
    case 10: {
        // Tag 9, the recommendation map, is the one whose subtitle carries a name, so the lookup
        // is left out for plans and jobs, which pass an empty text.
        const QString name = Tag == 9 ? PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(row->PABRID),
                                                           QString(), true)
                                            .toString()
                                      : QString();
        ScafoldCommands::OpenScreenFor(
            QStringLiteral("Map Report"), ScafoldCommands::Screen<"ShowJobMapReport">(),
            {row->TableName, FarmMap::JobMapReportSubtitle(Tag, row->TheDate, name, SysUtils::Date()), job, -1},
            context);
        return;
    }
    case 11:
        ScafoldCommands::OpenScreenFor(QStringLiteral("Irrigation Plans Worksheet"),
                                       ScafoldCommands::Screen<"PreviewIrrigationWorkSheet">(), {job}, context);
        return;
    default:
        return;
    }
    // The notes mark of every row of the job follows what is stored now.
    const bool hasNotes = job > 0 && PadGlobals::JobNotesExist(job);
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(grid, r); info && info->JobNo == job)
            info->HasNotes = hasNotes;
    // HasNotes is plain data in the row objects; changing it does not make the grid paint, so the
    // visible area is asked to redraw.
    grid->viewport()->update();
}

// Report indexes the caption table directly and must be 0, 1 or 2. ConnectCommands passes just
// these.
void TPadViewForm::ConsumablesReportClick(int Report, bool Recommendations)
{
    if (Loading)
        return;
    static const char *const captions[] = {"Consumables Required", "Consumable Quantities Required Per Month",
                                           "Consumables Costs Per Month"};
    // The screen takes the report and whether it opens on the planned jobs.
    ScafoldCommands::OpenScreenFor(
        QLatin1String(captions[Report]), ScafoldCommands::Screen<"ShowPlannedConsumablesReports">(),
        {Report, !Recommendations}, QStringLiteral("TPadViewForm.ConsumablesRequired1Click()"));
}

namespace {

void NewLineNote(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// The new line's part of a sowing: the staged seed rows stored under a new job, and a copy of the sowing record
// with the new job, crop code, area and its share of the cost; the old job keeps the rest. One transaction: a
// failure leaves the sowing as it was. Returns the new job number.
int SplitSowingLine(const TDiaryGridRowInfo &Row, const QString &NewCode, double OldArea, double NewArea)
{
    const double remaining = OldArea - NewArea;
    // The part of the cost that goes with an area. For a sowing of 100 split at 30 with a cost of
    // 1000, the new line gets 300 and the old one 700, so the total is kept. An old area of 0
    // gives a share of 0 instead of a division by zero.
    const auto share = [OldArea](double Area) { return OldArea == 0 ? 0.0 : Area / OldArea; };
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("CreateNewLine"));
    db.SetAliasName(dbUtil::CurrentDataAliasName());
    db.StartTransaction();
    try {
        const int job = Formulae::GetNextPrimaryID();
        const QString lineNo = dbUtil::GetSQLString(QStringLiteral("SELECT [LineNo] FROM SeedRecsWork"), QString(), dbUtil::CurrentWorkAlias);
        // Gives the staged rows their final job number, which was 0 during the dialog. The line
        // number is put into the SQL without quotes, so an empty one is replaced by 1 to keep the
        // statement valid.
        dbUtil::RunWorkSQL(QStringLiteral("UPDATE SeedRecsWork SET ClientID = %1, JobNo = %2, [LineNo] = %3")
                               .arg(MultiClient::CurrentClientID)
                               .arg(job)
                               .arg(lineNo.isEmpty() ? QStringLiteral("1") : lineNo));
        // Counted before the copy, as the figure the stored rows of the new job are compared with.
        const int staged = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM SeedRecsWork"), 0,
                                                   dbUtil::CurrentWorkAlias);
        dbDirect::CopySeedRecs(dbUtil::CurrentWorkAlias, dbUtil::CurrentDataAlias, job, -1, job);
        // The copy reports its own failures; the line is not made without its seed rows.
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM SeedRecs WHERE JobNo = %1").arg(job), 0,
                                    dbUtil::CurrentDataAlias) != staged)
            throw Exception(QStringLiteral("The seed details of the new line could not be stored."));
        dbUtil::RunSQL(QStringLiteral("UPDATE SeedRecs SET Area = %1 WHERE JobNo = %2")
                           .arg(dbUtil::FloatToSQL(remaining))
                           .arg(Row.JobNo));

        // Client, job, record number and the paddock, season and crop together must match, so the
        // split works on exactly the sowing the user selected.
        const QString where = QStringLiteral(" WHERE (ClientID = %1) AND (JobNo = %2) AND (AutoRecID = %3) AND ")
                                  .arg(MultiClient::CurrentClientID)
                                  .arg(Row.JobNo)
                                  .arg(Row.AutoRecID) +
                              Global::GetPdkYearCropWhereClause(Row.PdkID, Row.Year, Row.CropCode, false);
        // Errors are raised again here so that they reach the catch block and undo the seed rows
        // already written.
        std::unique_ptr<TovQuery> source =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM CropRecs") + where, dbUtil::ooReRaise);
        if (source->IsEmpty())
            throw EDatabaseError(QStringLiteral("Unable to locate the sowing record of the new line."));
        // Opened live for appending; the condition is there to get the table's fields without
        // loading existing sowings.
        std::unique_ptr<TovQuery> copy = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM CropRecs WHERE AutoRecID = -1"),
                                                          dbUtil::ooLive | dbUtil::ooReRaise);
        copy->Append();
        // The record number is left out so that the copy does not take the original's key, and the
        // job number is set just below. The fields that must differ are overwritten after this
        // call; done before it, they would be replaced by the old values.
        dbUtil::CopyRecordFields(source.get(), copy.get(), QStringLiteral("AutoRecID,JobNo"));
        const double cost = source->FieldByName(QStringLiteral("TotCst"))->AsFloat();
        copy->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job);
        copy->FieldByName(QStringLiteral("CropCode"))->SetAsString(NewCode);
        copy->FieldByName(QStringLiteral("Area"))->SetAsFloat(NewArea);
        copy->FieldByName(QStringLiteral("WorkedArea"))->SetAsFloat(NewArea);
        // The copy brought the old sowing's URI along, and two records must not share one
        // identifier.
        copy->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
        copy->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(cost * share(NewArea));
        // Batch and seed dressing references belong to the original sowing and are not carried
        // over to the new line.
        for (const char *f : {"BatchID", "BatchNo", "SeedDressingsKey"})
            copy->FieldByName(QLatin1String(f))->Clear();
        copy->FieldByName(QStringLiteral("MapId"))->SetAsInteger(0);
        copy->Post();
        // The old line keeps the rest of the area (worked as well: the two lines together cover what was sown).
        dbUtil::RunSQL(QStringLiteral("UPDATE CropRecs SET Area = %1, WorkedArea = %1, TotCst = %2 WHERE AutoRecID = %3")
                           .arg(dbUtil::FloatToSQL(remaining))
                           .arg(dbUtil::FloatToSQL(cost * share(remaining)))
                           .arg(Row.AutoRecID));
        db.Commit();
        return job;
    } catch (...) {
        // The test covers a failure that has already ended the transaction. The exception then
        // goes on to CreateNewLineClick, which shows it and reloads the day.
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
}

} // namespace

// Works in three stages: check that the sowing can be split, stage its seed rows in the work table
// for the dialog, then store the split and bring summaries, costs and diary up to date. Up to the
// split only the work table is written, so cancelling leaves the sowing alone.
void TPadViewForm::CreateNewLineClick()
{
    const TDiaryGridRowInfo *selected = SelectedRow();
    const TDateTime day = SelectedDate();
    if (Loading || !selected || day <= 0 || selected->JobNo <= 0)
        return;
    // Cloned because the row is used to the end of the method, past dialogs and updates that may
    // refresh the grids.
    const std::unique_ptr<TDiaryGridRowInfo> row(PadGlobals::CloneDiaryGridRowInfo(selected));
    const QString caption = QStringLiteral("Create New Line");
    try {
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM SeedRecs WHERE SeedRecs.JobNo = %1").arg(row->JobNo),
                                    0, dbUtil::CurrentDataAlias) <= 0) {
            NewLineNote(QStringLiteral("Seed Details"), QStringLiteral("The Seed Details for this Planting and Seeding "
                                                                       "record must be filled in first before creating "
                                                                       "a new line."));
            return;
        }
        double oldArea = 0;
        {
            // The record is needed for two fields; the inner block closes it before the seed
            // dialog opens and the sowing is changed.
            std::unique_ptr<TovQuery> record = PadGlobals::OpenRecordForDiaryRow(row.get(), false);
            if (!record || record->IsEmpty())
                throw EDatabaseError(QStringLiteral("Unable to locate table record for new line!"));
            if (!record->FieldByName(QStringLiteral("MainCrop"))->AsBoolean()) {
                NewLineNote(caption, QStringLiteral("You can only create new Lines for a Seeding / Planting record "
                                                    "marked as a \"Main Crop\"."));
                return;
            }
            oldArea = record->FieldByName(QStringLiteral("Area"))->AsFloat();
        }
        if (!Services().SeedDetailsForNewLine) {
            NotAvailable(QStringLiteral("Seed Details"));
            return;
        }
        // The job's seed lines staged as the new line.
        dbUtil::RunWorkSQL(QStringLiteral("DELETE FROM SeedRecsWork"));
        dbDirect::CopySeedRecs(dbUtil::CurrentDataAlias, dbUtil::CurrentWorkAlias, row->JobNo, -1, row->JobNo);
        const QString lineNo = dbDirect::GetNextSeedLineNo(row->PdkID, row->Year, row->CropID, row->VarietyID);
        // Cuts the staged rows loose from the old job: no job number yet, the next free line
        // number, no area and no URI. The real job number follows in SplitSowingLine.
        dbUtil::RunWorkSQL(QStringLiteral("UPDATE SeedRecsWork SET ClientID = %1, JobNo = 0, [LineNo] = %2, Area = 0.0, "
                                          "URI = NULL")
                               .arg(MultiClient::CurrentClientID)
                               .arg(lineNo));
        const QString newCode = PadWizGlobals::GetNextFreeCropCode(row->PdkID, row->Year, QStringLiteral("A"));
        // Goes into the dialog as the whole sown area and comes back as the area chosen for the
        // new line.
        double newArea = oldArea;
        if (!Services().SeedDetailsForNewLine(row->PdkID, row->CropID, newArea))
            return;
        const double remaining = oldArea - newArea;
        // Compared with a small tolerance because areas are floating-point numbers. It catches
        // both ends: an area of 0, and one equal to the sowing's, such as 100 out of 100, which
        // would leave the old line with nothing.
        if (std::abs(newArea) <= 1e-6 || std::abs(remaining) <= 1e-6) {
            NewLineNote(caption, QStringLiteral("Area cannot be Zero."));
            LoadAtDate(day);
            return;
        }
        // The dialog only warns about an area beyond the sowing's: the old line would be left with less than none.
        if (remaining < 0 || newArea < 0) {
            NewLineNote(caption, QStringLiteral("Area size cannot be greater or equal to ") + QString::number(oldArea));
            LoadAtDate(day);
            return;
        }
        // Commits before it returns. If one of the updates below fails, the error is shown but the
        // new line stays.
        SplitSowingLine(*row, newCode, oldArea, newArea);
        // The new crop's summary, as a rebuild would make it from the new sowing, so its costs show at once.
        CropStatsCosts::MakeCropStatsRec(row->PdkID, row->Year, newCode, row->CropID, row->VarietyID, newArea, 0, true);
        ListRefresh::MarkListChanged(9);
        dbRecs::TRecsIDSet kinds;
        kinds.set(size_t(row->RecsID));
        const int activity = dbRecs::GetActivityIDForRecsID(row->RecsID);
        // Run twice for the same day, once for each crop code: the old crop with the remaining
        // area, then the new crop with its own. Both changed their area and cost in the split.
        PadWizGlobals::UpdateCostsAndDiaryForRecord(activity, row->PdkID, row->Year, false, kinds, remaining,
                                                    row->CropCode, row->TheDate);
        PadWizGlobals::UpdateCostsAndDiaryForRecord(activity, row->PdkID, row->Year, false, kinds, newArea, newCode,
                                                    row->TheDate);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPadViewForm.CreateNewLine1Click()"));
    }
    // Also reached after an error, so the diary shows what is stored in either case.
    LoadAtDate(day);
}

// Menu items are found by object name, so the menus must be built before this runs, and renaming
// an item there means changing it here too.
void TPadViewForm::ConnectCommands()
{
    connect(EditRec, &QPushButton::clicked, this, [this] { EditClick(false); });
    connect(btView, &QPushButton::clicked, this, [this] { ViewClick(); });
    connect(btnConvert, &QPushButton::clicked, this, [this] { ConvertClick(); });
    connect(btnFilter, &QPushButton::clicked, this, [this] { FilterClick(); });
    connect(btnSwitchToSeasonView, &QPushButton::clicked, this, [this] { SwitchToSeasonViewClick(); });
    const std::pair<const char *, int> convert[] = {
        {"ConvertToPlan1", 0}, {"ConvertToActual1", 1}, {"ConvertToVerifiable1", 2}};
    // The tag is captured by value, as the table and loop variables are gone when the item is
    // triggered. The numbers are those ConvertMenuClick tells apart.
    for (const auto &[name, tag] : convert)
        connect(Item(QLatin1String(name)), &QAction::triggered, this, [this, tag] { ConvertMenuClick(tag); });
    const std::pair<const char *, int> tagged[] = {
        {"PaddockSeasonNotes1", 1}, {"GeneralPaddockNotes1", 2}, {"JobNotes1", 3},     {"PlannedEventWorksheet1", 4},
        {"RecommendationReport1", 5}, {"SprayOrderForm1", 6},   {"SprayOrderFormBMP1", 7}, {"MapReportPlan1", 8},
        {"MapReportRecommendation1", 9}, {"MapReportJob1", 10}, {"IrrigationPlansWorksheet1", 11}};
    // The tags are the case labels of NotesAndReportsClick; a new item needs an entry in both
    // places.
    for (const auto &[name, tag] : tagged)
        connect(Item(QLatin1String(name)), &QAction::triggered, this, [this, tag] { NotesAndReportsClick(tag); });
    // The report number is part of the item names, for instance PlanConsumables0 to
    // PlanConsumables2, and is also the index into the captions of ConsumablesReportClick.
    for (int report = 0; report < 3; ++report) {
        connect(Item(QStringLiteral("PlanConsumables%1").arg(report)), &QAction::triggered, this,
                [this, report] { ConsumablesReportClick(report, false); });
        connect(Item(QStringLiteral("RecommendationConsumables%1").arg(report)), &QAction::triggered, this,
                [this, report] { ConsumablesReportClick(report, true); });
    }
    connect(Item(QStringLiteral("RecommendationsBetweenDates1")), &QAction::triggered, this, [this] {
        if (Loading)
            return;
        ScafoldCommands::OpenScreenFor(QStringLiteral("All Recommendations Between Dates"),
                                       ScafoldCommands::Screen<"ShowRecommendationsBetweenDates">(), {},
                                       QStringLiteral("TPadViewForm.AllRecommendationsBetweenDates1Click()"));
    });
    connect(Item(QStringLiteral("QuarantinedPaddocks1")), &QAction::triggered, this, [this] {
        if (Loading)
            return;
        // The item's current text becomes the title, so menu and window carry the same wording.
        dbBrowse::BrowseChemicalWithholding(Item(QStringLiteral("QuarantinedPaddocks1"))->text(),
                                            QStringLiteral("TPadViewForm.PaddocksunderQuarantine1Click()"));
    });
    connect(Item(QStringLiteral("DeleteSelectedRecord1")), &QAction::triggered, this, [this] { DeleteSelectedRecord(); });
    connect(Item(QStringLiteral("DeleteJob1")), &QAction::triggered, this, [this] { DeleteJob(); });
    connect(Item(QStringLiteral("CopyActivities1")), &QAction::triggered, this, [this] { CopyOrChangeDates(0); });
    connect(Item(QStringLiteral("ChangeActivityDates1")), &QAction::triggered, this, [this] { CopyOrChangeDates(1); });
    connect(Item(QStringLiteral("AssignProject1")), &QAction::triggered, this, [this] { AssignProjectClick(); });
    connect(Item(QStringLiteral("RebuildDiary1")), &QAction::triggered, this, [this] { RebuildDiaryClick(); });
    connect(Item(QStringLiteral("CreateNewLine1")), &QAction::triggered, this, [this] { CreateNewLineClick(); });
    // This item is the one allowed to be absent from the menus, so it is looked up first and
    // connected when found.
    if (QAction *costs = Item(QStringLiteral("ViewSeasonCosts1")))
        connect(costs, &QAction::triggered, this, [this] { SeasonCostsClick(); });
}
