// The right side of the paddock/season view: the record panels (their layout, grids, loading, stacking and
// colours), the calculated planting fields and the recommendations or budget grid.
#include "vek/paddocks/forms/PdkYearView.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/NameLookups.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/Global.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/PdkYearCommands.h"
#include "vek/paddocks/PdkYearRecs.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// LoadLayout reads, and SaveLayout deletes and rewrites, the Config rows stored under this domain,
// so changing the text makes a saved layout invisible to LoadLayout.
const QString kLayoutDomain = QStringLiteral("PaddockYear");
// The second band of a job's rows: red 230, green 230, blue 255.
const QColor kBandColour(230, 230, 255);
// Passing either limit makes ArrangePanels cut the grid to the height of the box and give it a
// scroll bar of its own, however tall the box is.
constexpr int kMaxGridRows = 500;
constexpr int kMaxGridHeight = 32766;

// The key is built from the activity id rather than the RecsID: an activity id of 12 gives
// "Activity12Order".
QString ActivityOrderKey(int RecsID)
{
    return QStringLiteral("Activity%1Order").arg(dbRecs::GetActivityIDForRecsID(RecsID));
}

// The grid of a record panel is painted by the grid's own delegate; this one remembers which row is being
// painted, so that the colour hook can read the row's kind and job.
} // namespace

// Wraps the delegate the grid already had: sizes and painting are passed straight through, and the
// one addition is the row noted in the form's FPaintRow, keyed by grid because all record panels
// share that map.
class TPaintRowDelegate : public QStyledItemDelegate {
public:
    // The grid becomes the Qt parent and deletes this object. Inner is not owned; it has to live
    // as long as the grid paints, which holds because setItemDelegate does not delete the delegate
    // it replaces.
    TPaintRowDelegate(TPdkYearForm *Form, QAbstractItemDelegate *Inner, QWidget *Grid)
        : QStyledItemDelegate(Grid), FForm(Form), FInner(Inner), FGrid(Grid)
    {
    }
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // Has to come before the inner paint, since the colour hook reads the row while the inner
        // delegate is painting.
        FForm->FPaintRow[FGrid] = Index.row();
        FInner->paint(Painter, Option, Index);
    }
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        return FInner->sizeHint(Option, Index);
    }

private:
    TPdkYearForm *FForm;
    QAbstractItemDelegate *FInner;
    QWidget *FGrid;
};

// ---------------------------------------------------------------------------------------------------------------
// Datasets and layout

void TPdkYearForm::CreateDatasets()
{
    // Makes one live query for each record kind. RecDatasets lists them as plain pointers for
    // lookup, while FDatasets owns them, so both must be kept in step.
    for (const PdkYearRecs::TDefaultInfo &info : PdkYearRecs::DefaultInfos()) {
        auto q = std::make_unique<TovQuery>();
        q->SetName(info.DataSetName);
        q->SetDatabaseName(QStringLiteral("VekLocal"));
        q->SetRequestLive(true);
        q->SetFilterByID(true);
        q->SetSQL(PdkYearRecs::RecordSQL(info.DataSetName));
        // These three fields have no column behind them. They are attached before the query is
        // opened, and CropRecsCalcFields fills them as text, units included.
        if (info.DataSetName == QLatin1String("CropRecs")) {
            for (const char *name : {"YieldInfo", "BreakEvenHa", "PotYld"}) {
                TField *f = TField::Attach(std::make_unique<TStringField>(QLatin1String(name), 40), q.get());
                f->SetFieldKind(fkCalculated);
            }
            q->OnCalcFields = [this](TDataSet *DataSet) { CropRecsCalcFields(DataSet); };
        }
        // The plain pointer is taken before the move; after the next line q is null.
        RecDatasets.push_back(q.get());
        FDatasets.push_back(std::move(q));
    }
}

// Throws instead of returning null, so callers use the result unchecked. LoadLayout relies on the
// throw to pass over a saved row whose name matches no dataset.
TovQuery *TPdkYearForm::FindDataSet(const QString &Name) const
{
    for (TovQuery *q : RecDatasets)
        if (q->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return q;
    throw Exception(QStringLiteral("PdkYearView.FindDataSet: Unable to locate Dataset named \"") + Name +
                    QLatin1Char('"'));
}

// Unlike FindDataSet this returns null when nothing matches, and LoadLayout uses that as its test
// for a panel that still has to be made.
TInfoPanel *TPdkYearForm::PanelOf(const QString &DataSetName) const
{
    for (TInfoPanel *panel : InfoPanels)
        if (panel->DataSetName.compare(DataSetName, Qt::CaseInsensitive) == 0)
            return panel;
    return nullptr;
}

// Works in two passes: the saved rows first create their panels, then the built-in list adds each
// permitted kind that the rows did not name. The panels are sorted at the end, whichever pass they
// came from.
void TPdkYearForm::LoadLayout()
{
    ApplyDisplaySize();
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    auto addPanel = [this](const QString &DataSet, bool Shown, const QString &Title, int RecsID) {
        auto *panel = new TInfoPanel(MasterContent);
        panel->setObjectName(QStringLiteral("ip") + DataSet);
        panel->DataSetName = DataSet;
        panel->ShowPanel = Shown;
        panel->PanelTitle = Title;
        panel->RecsID = RecsID;
        // The position is not part of the saved layout rows but a separate setting for each
        // activity. A kind without one gets 999 and so sorts behind those with a lower number.
        panel->DisplayOrder = ConfigFiler::GetConfigInteger(2, ActivityOrderKey(RecsID), 999);
        InfoPanels.push_back(panel);
        return panel;
    };
    try {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Value1, Value3, Value4 FROM Config WHERE Domain = ") +
                dbUtil::QuoteSQLString(kLayoutDomain),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            const QString name = q->FieldByName(QStringLiteral("Value4"))->AsString();
            // When two rows name the same dataset the first one wins, since a second panel would
            // compete for the same query and grid name.
            if (name.compare(QLatin1String("DiseaseAssessmentRecs"), Qt::CaseInsensitive) == 0 || PanelOf(name))
                continue;
            try {
                TovQuery *ds = FindDataSet(name);
                const PdkYearRecs::TDefaultInfo *info = PdkYearRecs::FindInfo(ds->Name());
                const QString shown = q->FieldByName(QStringLiteral("Value1"))->AsString();
                // Just "False" in any case, or "0", hides the panel; an empty or unexpected value
                // leaves it shown.
                addPanel(ds->Name(), shown.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && shown != QLatin1String("0"),
                         q->FieldByName(QStringLiteral("Value3"))->AsString(), info->RecsID);
            } catch (const Exception &) {
                // A row naming no dataset of the form is skipped.
            }
        }
    } catch (...) {
        // The error is reported and not passed on, so the pass below still supplies panels and the
        // view can open.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.LoadLayout()"));
    }
    bool added = false;
    for (const PdkYearRecs::TDefaultInfo &info : PdkYearRecs::DefaultInfos()) {
        if (info.RecsID == PdkYearRecs::DiseaseAssessmentRecsID)
            continue;
        if (info.RecsID == PdkYearRecs::ContaminantsRecsID && !Features.Orbanvale)
            continue;
        const QString caption = dbRecs::GetDisplayNameForRecsID(info.RecsID);
        // The current display name replaces the title read from the row, so a changed term shows
        // up without the layout being saved again.
        if (TInfoPanel *panel = PanelOf(info.DataSetName)) {
            panel->PanelTitle = caption;
        } else {
            addPanel(info.DataSetName, true, caption, info.RecsID);
            added = true;
        }
    }
    SortPanels();
    // Writing is limited to the case where a panel was missing; once saved, the next load finds a
    // row for it and skips this step.
    if (added) {
        LayoutChanged = true;
        SaveLayout();
    }
}

// Replaces the whole layout: the old rows of the domain go first, then one row is inserted per
// panel. Panel positions are not written, as LoadLayout takes them from the activity settings.
void TPdkYearForm::SaveLayout()
{
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        ConfigFiler::ClearConfigDomain(2, kLayoutDomain);
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM Config WHERE Domain = ") + dbUtil::QuoteSQLString(kLayoutDomain));
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(QStringLiteral("INSERT INTO Config (Domain, UserName, Value1, Value3, Value4) VALUES (:Domain, "
                                ":UserName, :Value1, :Value3, :Value4)"));
        for (TInfoPanel *panel : InfoPanels) {
            q.ParamByName(QStringLiteral("Domain")).SetAsString(kLayoutDomain);
            // The name is stored with the row, but neither the load nor the delete filters on it,
            // so all users of the same Config table share one layout.
            q.ParamByName(QStringLiteral("UserName")).SetAsString(Global::GetWindowsUserName());
            q.ParamByName(QStringLiteral("Value1")).SetAsString(panel->ShowPanel ? QStringLiteral("True")
                                                                                  : QStringLiteral("False"));
            q.ParamByName(QStringLiteral("Value3")).SetAsString(panel->PanelTitle);
            q.ParamByName(QStringLiteral("Value4")).SetAsString(panel->DataSetName);
            q.ExecSQL();
        }
        // Reached after the last insert has succeeded; an exception skips it and the layout still
        // counts as changed.
        LayoutChanged = false;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.SaveLayout()"));
    }
}

void TPdkYearForm::SortPanels()
{
    // An exchange sort, as the layout has always been ordered: panels of equal order keep no promised order.
    for (size_t i = 0; i + 1 < InfoPanels.size(); ++i)
        for (size_t j = i + 1; j < InfoPanels.size(); ++j)
            if (InfoPanels[j]->DisplayOrder < InfoPanels[i]->DisplayOrder)
                std::swap(InfoPanels[i], InfoPanels[j]);
}

// Can be called repeatedly. The first call creates each panel's title, bevel, grid and data
// source; later calls just bind the dataset again and refresh the columns. Restyle also reapplies
// the column layout, which is needed after an option that changes the visible columns.
void TPdkYearForm::BuildPanelGrids(bool Restyle)
{
    QPalette pal = MasterContent->palette();
    pal.setColor(QPalette::Window, GridColour);
    MasterContent->setPalette(pal);
    MasterContent->setAutoFillBackground(true);
    for (TInfoPanel *panel : InfoPanels) {
        panel->setFrameShape(QFrame::NoFrame);
        panel->move(0, 0);
        // A provisional size; ArrangePanels later moves the grid out of the panel and gives it its
        // real geometry.
        panel->resize(9999, 10);
        // A null PanelGrid marks a panel not built yet. Without this test a second call would
        // create the widgets and connect the signals again.
        if (!panel->PanelGrid) {
            panel->TitleLabel = new QLabel(panel->PanelTitle, panel);
            panel->TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
            panel->TitleLabel->setVisible(TitleLabelsVisible);
            panel->PanelBevel = new QFrame(panel);
            panel->PanelBevel->setFrameShape(QFrame::HLine);
            panel->PanelBevel->setObjectName(QStringLiteral("ipBevel"));
            auto *grid = new TDBGrid(panel);
            grid->setObjectName(QStringLiteral("ipGrid") + panel->DataSetName);
            panel->PanelGrid = grid;
            panel->Source = std::make_unique<TDataSource>();
            QFont f = GridFont;
            f.setPointSize(GridFontSize);
            grid->setFont(f);
            grid->SetColor(GridColour);
            grid->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // The present delegate is fetched as an argument, before setItemDelegate replaces it,
            // so the wrapper gets the grid's own delegate and not itself.
            grid->setItemDelegate(new TPaintRowDelegate(this, grid->itemDelegate(), grid));
            // Each early return leaves the attributes as the grid prepared them, so a cell whose
            // row, kind or job is unknown keeps the normal colours.
            grid->OnCalcCellColors = [this](TDBGrid *g, TField *, int, bool Highlight, TCellAttributes &a) {
                TDataSet *ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
                if (!ds || !ds->Active())
                    return;
                const int row = FPaintRow.value(g, -1);
                TField *pabr = ds->FindField(QStringLiteral("PABRID"));
                TField *job = ds->FindField(QStringLiteral("JobNo"));
                if (row < 0 || !pabr || !job)
                    return;
                QColor font, brush;
                // Called before the highlight test on purpose of order: RowColours also assigns
                // the job its band on first sight, and a job first painted while selected must
                // take its turn as well.
                RowColours(g->objectName(), ds->ValueAt(row, pabr).toInt(), ds->ValueAt(row, job).toInt(), font,
                           brush);
                // A selected row keeps the selection colours in the grid holding the current
                // record. In the other grids, which also keep showing their selection, it is
                // painted with its kind and band colours.
                if (Highlight && ds == CurrentDataSet)
                    return;
                a.FontColor = font;
                a.Brush = brush;
            };
            grid->OnCalcTitleAttributes = [](TDBGrid *, TField *, TCellAttributes &) {};
            connect(grid, &QAbstractItemView::clicked, this, [this, grid] {
                // ActiveGrid must be set first, because GetCurrentRecord, the titles and the
                // command rules all work from it.
                ActiveGrid = grid;
                GetCurrentRecord();
                UpdatePanelTitles();
                Commands->UpdateCommandStates();
            });
            connect(grid, &QAbstractItemView::doubleClicked, this, [this, grid] {
                ActiveGrid = grid;
                AppHooks::Guarded([this] { Commands->EditRecsClick(); });
            });
        }
        // Done on every call, not just when the grid is built, so each grid is bound to its
        // dataset before the columns are taken from the fields.
        panel->Source->SetDataSet(FindDataSet(panel->DataSetName));
        panel->PanelGrid->SetDataSource(panel->Source.get());
        if (Restyle)
            SetupDatasetColumns(FindDataSet(panel->DataSetName));
        Global::SetGridColumnsFromFields(FindDataSet(panel->DataSetName), panel->PanelGrid);
    }
}

// Overwrites the ShowPanel flag that LoadLayout read from the saved rows, so from here on the
// activity filter decides what is shown, and a later SaveLayout stores that result.
void TPdkYearForm::ApplyActivityFilter()
{
    const ListRefresh::TRecsSet &hidden = ListRefresh::HiddenRecordTables();
    for (TInfoPanel *panel : InfoPanels) {
        // Ids above 55 are not looked up in the hidden set, which keeps the index within the range
        // this code expects; such panels stay shown.
        const bool hide = panel->RecsID <= 55 && hidden.test(size_t(panel->RecsID));
        panel->ShowPanel = !hide;
        // This can hide a grid but not bring one back: a grid already hidden stays so until
        // ArrangePanels finds rows for it.
        if (panel->PanelGrid)
            panel->PanelGrid->setVisible(!hide && panel->PanelGrid->isVisible());
    }
    QFont f = btnFilter->font();
    // Italic text on the filter button tells the user that a local filter is hiding records.
    f.setItalic(ListRefresh::IsLocalActivityFilterActive());
    btnFilter->setFont(f);
}

// ---------------------------------------------------------------------------------------------------------------
// Column layout and formats

bool TPdkYearForm::ApplyColumnLayout(TovQuery *DataSet)
{
    // Once the user has declined to continue, the dataset is remembered here and the same question
    // is not put again at each refresh.
    if (FAbortedLayouts.contains(DataSet->Name(), Qt::CaseInsensitive))
        return false;
    QString sql = QStringLiteral("SELECT FieldName, DisplayLabel, DisplayWidth, DisplayOrder FROM PdkYearViewLayout "
                                 "WHERE TableName = ") +
                  dbUtil::QuoteSQLString(DataSet->Name());
    // With an option switched off, just the layout rows flagged for that state are read. The
    // fields of the other rows are then hidden by the loop below.
    if (!ShowPlanNo)
        sql += QStringLiteral(" AND ShowWithPlanNumbersOff <> 0");
    if (!ShowFins)
        sql += QStringLiteral(" AND ShowWithFinancialsOff <> 0");
    sql += QStringLiteral(" ORDER BY DisplayOrder");
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    // A dataset without layout rows shows all its fields. Their tags are not set here, so
    // SetupDatasetColumns has no layout order to apply to them.
    if (q->IsEmpty()) {
        for (TField *f : DataSet->Fields())
            f->SetVisible(true);
        return true;
    }
    // Everything is hidden first, so a field appears only if a layout row names it.
    for (TField *f : DataSet->Fields())
        f->SetVisible(false);
    // Counts rows, including those whose field is missing. If the second of three rows fails, the
    // fields get tags 1 and 3, which still sort correctly, and the message names the true row.
    int line = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++line;
        const QString name = q->FieldByName(QStringLiteral("FieldName"))->AsString();
        TField *f = DataSet->FindField(name);
        if (!f) {
            const int answer = VekMessage::AskYesNoYesDefault(
                MessageCaption(), QStringLiteral("Problem"),
                QStringLiteral("Cannot find field %1 (on line %2 of %3)\n\nDo you wish to continue?")
                    .arg(name, QString::number(line), DataSet->Name()),
                VekMessage::mkError, VekMessage::taCenter);
            // Fields from earlier rows stay visible and the rest stay hidden; false tells the
            // caller that the layout was not completed.
            if (answer != VekMessage::mrYes) {
                FAbortedLayouts << DataSet->Name();
                return false;
            }
            continue;
        }
        QString label = q->FieldByName(QStringLiteral("DisplayLabel"))->AsString();
        if (label.compare(QLatin1String("Cost/Ha"), Qt::CaseInsensitive) == 0)
            label = Global::GetCostPerAreaCaption();
        if (DataSet->Name() == QLatin1String("IrriRecs") && label == QLatin1String("Pump"))
            label = QStringLiteral("Water Source");
        // An empty label or a null width leaves the field's own setting in place.
        if (!label.isEmpty())
            f->SetDisplayLabel(label);
        if (!q->FieldByName(QStringLiteral("DisplayWidth"))->IsNull())
            f->SetDisplayWidth(q->FieldByName(QStringLiteral("DisplayWidth"))->AsInteger());
        f->SetVisible(true);
        // The tag carries the position to SetupDatasetColumns, which arranges the grid columns by
        // it; tags start at 1, so 0 can mean no position.
        f->SetTag(line);
    }
    return true;
}

// Applies visibility, then number formats and text hooks, then column order. The order matters:
// the grid columns are rebuilt from the visible fields before they are moved.
void TPdkYearForm::SetupDatasetColumns(TovQuery *DataSet)
{
    // A closed dataset is skipped, which loses nothing because FilterRecs calls this again right
    // after opening one.
    if (!DataSet->Active())
        return;
    // The result is ignored so that formats and column order are applied even when the user broke
    // off the layout.
    const bool laidOut = ApplyColumnLayout(DataSet);
    Q_UNUSED(laidOut);
    const QString name = DataSet->Name();
    if (name == QLatin1String("CropRecs"))
        if (TField *pot = DataSet->FindField(QStringLiteral("PotYld")))
            pot->SetVisible(pot->Visible() && !BudgetMode && !Features.VitOnly);
    // Missing fields and fields that are not numeric are passed over, so one list of names can
    // serve all record kinds.
    auto format = [DataSet](const char *field, const QString &fmt) {
        TField *f = DataSet->FindField(QLatin1String(field));
        if (f && (f->DataType() == ftFloat || f->DataType() == ftCurrency || f->DataType() == ftInteger ||
                  f->DataType() == ftSmallint || f->DataType() == ftBCD))
            f->SetDisplayFormat(fmt);
    };
    format("Area", QStringLiteral("########0.###"));
    for (const char *f : {"SowRate", "YldHa", "Rate", "Quantity", "mm"})
        format(f, QStringLiteral("##########.###"));
    // The second and third sections apply to negative and zero values, so those print as a blank,
    // while 1.5 prints as 1.50.
    for (const char *f : {"Hours", "TotUnits"})
        format(f, QStringLiteral("#########0.00; ; "));
    if (TField *price = DataSet->FindField(QStringLiteral("AvgHarvPrice")))
        price->OnGetText = [](TField *f, QString &Text, bool) {
            // A price of zero or less shows as a blank instead of an amount.
            Text = f->AsFloat() > 0 ? SysUtils::Format(QStringLiteral("%m"), {f->AsFloat()}) : QStringLiteral(" ");
        };
    if (name == QLatin1String("IrriRecs"))
        if (TField *pump = DataSet->FindField(QStringLiteral("Pump")))
            pump->OnGetText = [this, DataSet](TField *f, QString &Text, bool) {
                QString text = f->AsString();
                TField *valve = DataSet->FindField(QStringLiteral("Valve"));
                if (Features.Irrigation && Features.Horticulture && !Features.CropOnlyEdition && valve &&
                    !valve->AsString().trimmed().isEmpty())
                    text += QStringLiteral(" (") + valve->AsString() + QLatin1Char(')');
                Text = text;
            };
    // Every row shows the pasture cover caption here, whatever the field holds.
    if (name == QLatin1String("PastureRecs"))
        if (TField *item = DataSet->FindField(QStringLiteral("Item")))
            item->OnGetText = [](TField *, QString &Text, bool) { Text = Global::GetPastureCoverCaption(); };
    // Columns in the layout's order.
    if (TInfoPanel *panel = PanelOf(name)) {
        Global::SetGridColumnsFromFields(DataSet, panel->PanelGrid);
        QHeaderView *header = panel->PanelGrid->horizontalHeader();
        // Pairs sort by tag, then by column. Columns tagged 3, 1 and 0 become (3,0), (1,1) and
        // (10002,2), giving the order second, first, third: an untagged column goes behind the
        // laid-out ones.
        std::vector<std::pair<int, int>> order; // tag, logical column
        for (int c = 0; c < panel->PanelGrid->ColumnCount(); ++c)
            if (TField *f = panel->PanelGrid->ColumnField(c))
                order.emplace_back(f->Tag() > 0 ? f->Tag() : 10000 + c, c);
        std::stable_sort(order.begin(), order.end());
        // The current visual position is looked up on each turn, because every earlier move may
        // have shifted the remaining columns.
        for (int visual = 0; visual < int(order.size()); ++visual)
            header->moveSection(header->visualIndex(order[size_t(visual)].second), visual);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Loading and stacking

void TPdkYearForm::FilterRecs(TovQuery *DataSet, int KindFlags)
{
    // Rewrites the dataset's own SQL for the current paddock, season and record kinds, and reopens
    // it only if something changed. Errors are shown with the dataset's name and not passed to the
    // caller.
    try {
        const PdkYearRecs::TDefaultInfo *info = PdkYearRecs::FindInfo(DataSet->Name());
        if (!info)
            return;
        // Stale data has to be closed here, since the comparison of the SQL below would otherwise
        // leave an unchanged query open with its old rows.
        if (!ListRefresh::IsListUpToDate(quint8(info->RecsID), ListRefresh::ckPdkYear))
            DataSet->Close();
        const QString table = info->TableName;
        QString sql = DataSet->SQLText();
        // The sort clause and the old conditions are removed before the new ones go in. Otherwise
        // each call would add its paddock and season to those of the call before.
        const int order = sql.lastIndexOf(QStringLiteral(" ORDER BY "), -1, Qt::CaseInsensitive);
        if (order >= 0)
            sql.truncate(order);
        dbUtil::DeleteSQLWhere(sql);
        dbUtil::InsertSQLWhere(sql, Global::GetPdkYearWhereClause(PdkID, Season, false, table));
        dbUtil::InsertSQLWhere(sql, PdkYearRecs::BuildPABRFlagsWhere(KindFlags, table));
        if (!info->KindCondition.isEmpty())
            dbUtil::InsertSQLWhere(sql, info->KindCondition);
        // The newest date comes first; job and record numbers then keep the rows of one job
        // together within a date.
        sql += QStringLiteral(" ORDER BY [%1].TheDate DESC, [%1].JobNo, [%1].AutoRecID, [%1].URI").arg(table);
        // An open query with identical SQL is left alone, which avoids reading the same records
        // again.
        if (sql != DataSet->SQLText()) {
            DataSet->Close();
            DataSet->SetSQL(sql);
        }
        // While the record panels are off, the new SQL is stored but nothing is read or marked up
        // to date, so the records are fetched when the panels are next shown.
        if (PanelMode & 1) {
            if (!DataSet->Active()) {
                DataSet->Open();
                SetupDatasetColumns(DataSet);
            }
            // An empty result is closed, and ArrangePanels counts a closed dataset as having no
            // rows. The next call therefore opens it again even if its SQL is the same.
            if (DataSet->IsEmpty())
                DataSet->Close();
            ListRefresh::MarkListUpToDate(quint8(info->RecsID), ListRefresh::ckPdkYear);
        }
    } catch (...) {
        const QString message = AppHooks::ExceptionMessage(std::current_exception());
        VekMessage::ShowMessageBox(MessageCaption(), QStringLiteral("Problem"),
                                   QStringLiteral("TPdkYearForm.FilterData.FilterRecs()\n\nError retrieving records... "
                                                  "\n\n") +
                                       message + QStringLiteral("\n\n(Component ") + DataSet->Name() +
                                       QLatin1Char(')'),
                                   2, VekMessage::taCenter);
    }
}

// Stacks the grids from top to bottom in the order of InfoPanels. Pass Suspend as false when the
// caller has already suspended painting, as ShowPlanNumbersClick does.
void TPdkYearForm::ArrangePanels(bool Suspend)
{
    if (BudgetMode || InfoPanels.empty())
        return;
    if (Suspend)
        SuspendPainting();
    auto resume = qScopeGuard([this, Suspend] {
        if (Suspend)
            ResumePainting();
    });
    // Remembered here and set again at the end, after the content has its new height, because the
    // scroll range depends on that height.
    const int scroll = MasterPanel->verticalScrollBar()->value();
    const int boxHeight = MasterPanel->viewport()->height();
    const int boxWidth = MasterPanel->viewport()->width();
    const int barWidth = qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int running = 0;
    for (TInfoPanel *panel : InfoPanels) {
        panel->hide();
        TDBGrid *grid = panel->PanelGrid;
        if (!panel->ShowPanel) {
            grid->hide();
            continue;
        }
        TDataSet *ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
        const int rows = ds && ds->Active() ? ds->RecordCount() : 0;
        // The panel itself stays hidden, and a child of a hidden widget cannot be seen, so the
        // grid is moved to the scrolled content.
        if (grid->parentWidget() != MasterContent)
            grid->setParent(MasterContent);
        panel->PanelBevel->hide();
        if (rows == 0) {
            grid->hide();
            continue;
        }
        const int titleHeight = !grid->horizontalHeader()->isHidden() ? grid->horizontalHeader()->sizeHint().height() : 0;
        // One pixel is added per row for the grid line. With rows of 20 and a title of 24, ten
        // records need 10 * 21 + 24 = 234 pixels.
        const int rowHeight = grid->verticalHeader()->defaultSectionSize() + 1;
        int height = rows * rowHeight + titleHeight;
        int width = boxWidth;
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // In a box 600 high, the 234 pixel grid keeps its full height, while one needing 1500 is
        // cut to 600 and scrolls by itself. It is also made one scroll bar narrower than the box.
        if (rows > kMaxGridRows || height > kMaxGridHeight || height > boxHeight) {
            height = boxHeight;
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            width = boxWidth - barWidth;
        }
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setGeometry(0, running, width, height);
        grid->show();
        running += height;
    }
    // The viewport's width already leaves out the box's own scroll bar when it shows one, so grids need no
    // widening when the stack fits.
    MasterContent->resize(boxWidth, std::max(running, 1));
    MasterPanel->verticalScrollBar()->setValue(scroll);
}

// The font colour depends on the kind alone; the background alternates between two bands by job,
// so that neighbouring jobs can be told apart. Besides returning colours it records the bands.
void TPdkYearForm::RowColours(const QString &GridName, int PABRID, int JobNo, QColor &Font, QColor &Brush)
{
    switch (PABRID) {
    case 0:
        Font = QColor(Qt::black);
        break;
    case -1:
        Font = QColor(Qt::red);
        break;
    case -2:
        Font = QColor(Qt::darkGreen);
        break;
    default:
        Font = QColor(Qt::blue);
        break;
    }
    // The grid name is part of the key, so the same job can have a different band in each grid.
    const QString key = GridName + QString::number(JobNo);
    auto it = JobBands.constFind(key);
    int band;
    if (it == JobBands.constEnd()) {
        // A new job takes the opposite of the last band handed out in its grid, starting with 0.
        // Jobs painted as 10, 11, 10, 12 get 0, 1, 0, 0: the repeat is looked up and does not move
        // the alternation on.
        band = LastBandOfGrid.contains(GridName) ? 1 - LastBandOfGrid.value(GridName) : 0;
        JobBands.insert(key, band);
        LastBandOfGrid.insert(GridName, band);
    } else {
        band = it.value();
    }
    Brush = band == 0 ? GridColour : kBandColour;
}

// ---------------------------------------------------------------------------------------------------------------
// Planting fields

void TPdkYearForm::CropRecsCalcFields(TDataSet *DataSet)
{
    // Runs for each planting row when the dataset calculates its fields. The potential yield opens
    // a further query per main crop, so extra work added here is multiplied by the number of rows.
    TField *yield = DataSet->FieldByName(QStringLiteral("YieldInfo"));
    TField *breakEven = DataSet->FieldByName(QStringLiteral("BreakEvenHa"));
    TField *pot = DataSet->FieldByName(QStringLiteral("PotYld"));
    const QString blank = QStringLiteral(" ");
    // Rows that are not the main crop get blanks in all three fields, so none of them shows a
    // figure.
    if (!DataSet->FieldByName(QStringLiteral("MainCrop"))->AsBoolean()) {
        yield->SetAsString(blank);
        breakEven->SetAsString(blank);
        pot->SetAsString(blank);
        return;
    }
    const QString units = DataSet->FieldByName(QStringLiteral("YldUnits"))->AsString();
    yield->SetAsString(SysUtils::FormatFloat(QStringLiteral("#########0.##"),
                                             DataSet->FieldByName(QStringLiteral("YldHa"))->AsFloat()) +
                       QLatin1Char(' ') + units);
    breakEven->SetAsString(SysUtils::FormatFloat(QStringLiteral("#########0.##"),
                                                 DataSet->FieldByName(QStringLiteral("BreakEven"))->AsFloat()) +
                           QLatin1Char(' ') + units);
    // Potential yield is worked out from water, so it needs at least one of the rainfall, weather
    // and irrigation features, and it is left blank for budgets.
    if (BudgetMode || Features.VitOnly || !(Features.Rainfall || Features.Weather || Features.Irrigation)) {
        pot->SetAsString(blank);
        return;
    }
    TovQuery *rain = Browse ? Browse->Query(QStringLiteral("CropRain")) : nullptr;
    if (!rain)
        return;
    try {
        QString sql = rain->SQLText();
        // The query belongs to the browse and is shared. Its SQL is put back on every way out,
        // exceptions included, or the next row would add its conditions to this row's.
        const QString design = sql;
        auto restore = qScopeGuard([rain, design] {
            rain->Close();
            rain->SetSQL(design);
        });
        dbUtil::InsertSQLWhere(
            sql,
            QStringLiteral("(CropStats.[Year] = %1) AND (CropStats.CropCode = %2) AND (PaddockList.FarmID = %3) AND "
                           "(CropStats.PdkID = %4)")
                .arg(dbUtil::QuoteSQLString(DataSet->FieldByName(QStringLiteral("Year"))->AsString()),
                     dbUtil::QuoteSQLString(DataSet->FieldByName(QStringLiteral("CropCode"))->AsString()),
                     QString::number(DataSet->FieldByName(QStringLiteral("FarmID"))->AsInteger()),
                     QString::number(DataSet->FieldByName(QStringLiteral("PdkID"))->AsInteger())));
        rain->Close();
        rain->SetSQL(sql);
        rain->Open();
        // Without matching crop statistics the field is left unset, which differs from the "n/a"
        // given when the units cannot be converted.
        if (rain->IsEmpty())
            return;
        const double water = BrowseSupport::CalcCropSeasonRainfall(rain) + BrowseSupport::SumIrrigationForCrop(rain);
        const bool metric = Features.Metric;
        // The unit ids and the factor form one set per measuring system and must be changed
        // together.
        const int from = metric ? 2 : 19, to = metric ? 3 : 20, bale = metric ? 9 : 37;
        const double factor = metric ? 0.01 : 271.54285468;
        if (!Units::UnitsCompatible(from, to)) {
            pot->SetAsString(QStringLiteral("n/a"));
            return;
        }
        const double potential = DataSet->FieldByName(QStringLiteral("PotentialYieldGS"))->AsFloat();
        // The yield is the potential per unit of water times the water received: 20 with 300 of
        // rain and irrigation gives 6000, before the conversion to the display unit.
        double value = potential * water;
        if (dBLists::IsCottonCropName(DataSet->FieldByName(QStringLiteral("CropType"))->AsString())) {
            // Cotton is additionally scaled by the ratio of two unit scales. A scale of zero makes
            // the result 0 instead of dividing by it.
            const double fromScale = Units::GetUnitScale(from);
            value = potential * water * factor * (fromScale != 0 ? Units::GetUnitScale(bale) / fromScale : 0.0);
        }
        value = Units::UnitConvert(from, to, value);
        pot->SetAsString(SysUtils::FormatFloat(QStringLiteral("#########0.##"), value) + QLatin1Char(' ') +
                         Units::GetUnitName(to, Units::unShort) + QLatin1Char('/') + Global::GetAreaUnitShortName());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.CropRecsCalcFields()"));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The recommendations or budget grid

void TPdkYearForm::FillRecommendationsGrid()
{
    // Does nothing unless the grid is in use. It adds rows without clearing the grid itself, and
    // sorting and numbering run even when no paddock or season is chosen.
    if (!(PanelMode & 2))
        return;
    const int display = (ShowAreaUnits ? PadGlobals::ddoBase | PadGlobals::ddoPerArea : 0) | PadGlobals::ddoUnits |
                        (ShowFins ? PadGlobals::ddoCosts : 0) | (ShowPlanNo ? PadGlobals::ddoPlanNumbers : 0);
    // Holds the table being read, so that the message below can name the one that failed.
    QString current;
    try {
        if (PdkID > 0 && !(BudgetMode ? BudgetSeason : Season).isEmpty()) {
            const int kinds = BudgetMode ? PABR::koBudgets : PABR::koRecommendations;
            QString where;
            // The %s markers survive because arg replaces only numbered ones; they stand for the
            // table name, which differs for each pass of the loop. Paddock 12 gives "(%s.PdkID =
            // 12)" in the condition.
            if (BudgetMode)
                where = QStringLiteral("(%s.PABRID = %1) AND ").arg(BudgetID);
            where += QStringLiteral("(%s.PdkID = %1) AND (%s.[Year] = %2)")
                         .arg(PdkID)
                         .arg(dbUtil::QuoteSQLString(BudgetMode ? BudgetSeason : Season));
            const ListRefresh::TRecsSet &hidden = ListRefresh::HiddenRecordTables();
            for (const PdkYearRecs::TDefaultInfo &info : PdkYearRecs::DefaultInfos()) {
                if (info.RecsID == PdkYearRecs::DiseaseAssessmentRecsID)
                    continue;
                if (info.RecsID == PdkYearRecs::ContaminantsRecsID && !Features.Orbanvale)
                    continue;
                current = info.DataSetName;
                PadGlobals::AddDiaryRowsFromRecordTable(info.DataSetName, where, hidden, true, false, kinds, display,
                                                        nullptr, RecommendationsGrid);
            }
        }
    } catch (...) {
        const QString message = AppHooks::ExceptionMessage(std::current_exception());
        VekMessage::ShowMessageBox(MessageCaption(), QStringLiteral("Problem"),
                                   QStringLiteral("Error Filling StringGrid data : ") + current +
                                       QStringLiteral("\n\n") + message,
                                   2, VekMessage::taCenter);
    }
    // Sorting has to come first, since the period numbering compares each row with the one before
    // it. After a failed read it still orders the rows that were added.
    PadGlobals::SortDiaryGridRows(RecommendationsGrid, BudgetMode);
    PadGlobals::NumberDiaryJobGroups(RecommendationsGrid);
    NumberPeriodGroups();
}

// Expects sorted rows. Periods 7, 7, 8 get groups 0, 0, 1, and the caption goes on the first row
// of each group while the others are cleared.
void TPdkYearForm::NumberPeriodGroups()
{
    int group = 0;
    const TDiaryGridRowInfo *previous = nullptr;
    for (int r = 1; r < RecommendationsGrid->RowCount(); ++r) {
        TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(RecommendationsGrid, r);
        // Rows without record information are passed over and do not end a group.
        if (!info)
            continue;
        const bool first = !previous || previous->PeriodNo != info->PeriodNo;
        if (previous && first)
            ++group;
        info->PeriodGroupNo = group;
        QString caption;
        // Rows of a weekly budget carry their week's first day; other rows group by month.
        if (first)
            caption = info->PeriodStart > 0
                          ? SysUtils::DateToStr(info->PeriodStart)
                          : SysUtils::FormatSettings().ShortMonthNames.at(size_t((info->PeriodNo + 11) % 12));
        RecommendationsGrid->SetCells(0, r, caption);
        previous = info;
    }
}

TDiaryGridRowInfo *TPdkYearForm::GridRowInfo(int Row) const
{
    return PadGlobals::DiaryRowInfo(RecommendationsGrid, Row);
}

// Counts rows that carry a record; the heading row and rows without information are left out.
int TPdkYearForm::GridRowCount() const
{
    int n = 0;
    for (int r = 1; r < RecommendationsGrid->RowCount(); ++r)
        n += GridRowInfo(r) ? 1 : 0;
    return n;
}

void TPdkYearForm::SizeRecommendationColumns()
{
    if (!RecommendationsPanel->isVisible() && !(PanelMode & 2))
        return;
    PadGlobals::SetDiaryGridColumnWidths(RecommendationsGrid, ShowFins, ShowPlanNo);
}

void TPdkYearForm::RecommendationsGridEnter()
{
    QWidget *previous = ActiveGrid;
    ActiveGrid = RecommendationsGrid;
    // The grid losing its active state must be repainted, as the colour of its selected row
    // depends on which dataset is current.
    if (previous && previous != RecommendationsGrid)
        previous->update();
    GetCurrentRecord();
    UpdatePanelTitles();
    RecommendationsGrid->InvalidateGrid();
    // The grid can receive focus while the form is being built, before the command object exists.
    if (Commands)
        Commands->UpdateCommandStates();
}

// ---------------------------------------------------------------------------------------------------------------
// Current record and focus

void TPdkYearForm::GetCurrentRecord()
{
    // Both are cleared first, so at most one is set afterwards, and both null means that there is
    // no current record.
    CurrentDataSet = nullptr;
    CurrentRowInfo = nullptr;
    if (auto *grid = qobject_cast<TDBGrid *>(ActiveGrid.data()); grid && (PanelMode & 1)) {
        CurrentDataSet = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    } else if ((PanelMode & 2) && RecommendationsGrid->Row() >= RecommendationsGrid->FixedRows()) {
        CurrentRowInfo = GridRowInfo(RecommendationsGrid->Row());
    }
}

// An active recommendations grid wins whatever name is passed; a caller wanting a record panel
// must clear ActiveGrid first, as ShowActuals1Click does.
void TPdkYearForm::FocusGridByName(const QString &Name)
{
    if (ActiveGrid == RecommendationsGrid || Name == QLatin1String("RecommendationsGrid")) {
        RecommendationsGrid->setFocus();
        RecommendationsGridEnter();
        return;
    }
    TInfoPanel *panel = PanelOf(Name);
    if (!panel)
        return;
    TDataSet *ds = panel->PanelGrid->DataSource() ? panel->PanelGrid->DataSource()->DataSet() : nullptr;
    // A hidden or empty panel is not focused, and the active grid then stays as it was.
    if (panel->PanelGrid->isVisible() && ds && ds->Active() && !ds->IsEmpty()) {
        panel->PanelGrid->setFocus();
        // Set by hand because the click handler does not run here. The current record is not
        // refreshed either; that takes a call of GetCurrentRecord.
        ActiveGrid = panel->PanelGrid;
    }
}

// First means first in the sorted panel order. If no shown panel has data, focus is left alone.
void TPdkYearForm::FocusFirstGridWithData()
{
    for (TInfoPanel *panel : InfoPanels) {
        TDataSet *ds = panel->PanelGrid->DataSource() ? panel->PanelGrid->DataSource()->DataSet() : nullptr;
        if (panel->ShowPanel && ds && ds->Active() && !ds->IsEmpty()) {
            FocusGridByName(panel->DataSetName);
            return;
        }
    }
}

// Prefers the grid that was active. Without one, it falls back to the first panel with data, or to
// the budget grid in budget mode.
void TPdkYearForm::RestoreGridFocus()
{
    if (auto *grid = qobject_cast<TDBGrid *>(ActiveGrid.data()); grid && grid->DataSource() &&
                                                                  grid->DataSource()->DataSet())
        FocusGridByName(grid->DataSource()->DataSet()->Name());
    else if (!BudgetMode)
        FocusFirstGridWithData();
    else
        FocusGridByName(QStringLiteral("RecommendationsGrid"));
}

// ---------------------------------------------------------------------------------------------------------------
// Options

void TPdkYearForm::ApplyRecordKindOptions()
{
    ShowStatusBarLegend();
    // Bit 1 stands for the record panels and bit 2 for the recommendations or budget grid. Actuals
    // with recommendations give 3, a budget gives 2 alone, and 0 brings up the notice that nothing
    // is selected.
    PanelMode = 0;
    // The check of a menu item that is hidden does not count, so an option withheld from the user
    // cannot open a pane.
    if (!BudgetMode && (ShowActuals1->isChecked() || (ShowPlans1->isChecked() && ShowPlans1->isVisible()) ||
                        ShowVerifiable1->isChecked()))
        PanelMode |= 1;
    if (BudgetMode || (ShowRecommendations1->isChecked() && ShowRecommendations1->isVisible()))
        PanelMode |= 2;
    pnlActualsPlansVerifyable->setVisible(PanelMode & 1);
    RecommendationsPanel->setVisible(PanelMode & 2);
    ApplyRecommendationsHeight();
    pnlNoRecordTypesSelected->setVisible(PanelMode == 0);
    VSplit->setVisible(PanelMode != 0);
    UpdatePanelTitles();
}

void TPdkYearForm::ApplyRecommendationsHeight()
{
    // The split needs a height only when both panes are shown.
    if (!((PanelMode & 2) && (PanelMode & 1)))
        return;
    const int area = VSplit->height();
    int height = ConfigFiler::GetConfigInteger(5, QStringLiteral("PaddockYearRecHght"), 150);
    const int title = pnlRecommendationTitle->sizeHint().height();
    // A saved height that would squeeze out the upper pane is replaced by a third. With an area of
    // 600 and a title of 20, 150 gives 450 and 150, while 590 becomes 400 and 200.
    if (height >= area - title)
        height = area / 3;
    const QList<int> sizes = {std::max(0, area - height), height};
    if (VSplit->sizes() != sizes)
        VSplit->setSizes(sizes);
}

void TPdkYearForm::UpdatePanelTitles()
{
    const bool actuals = ShowActuals1->isChecked();
    const bool plans = ShowPlans1->isChecked() && ShowPlans1->isVisible();
    // The combined title covers both kinds being checked as well as neither.
    if (actuals && !plans)
        pnlActualsAndPlansTitle->setText(QStringLiteral("Actual Events"));
    else if (plans && !actuals)
        pnlActualsAndPlansTitle->setText(QStringLiteral("Planned Events"));
    else
        pnlActualsAndPlansTitle->setText(QStringLiteral("Actual and Planned Events"));
    pnlRecommendationTitle->setVisible(!BudgetMode);
    // With no active grid both flags are false, so neither title is highlighted.
    const bool recActive = ActiveGrid && ActiveGrid == RecommendationsGrid;
    const bool recsActive = ActiveGrid && ActiveGrid != RecommendationsGrid;
    auto style = [](QLabel *title, bool active) {
        QFont f = title->font();
        f.setBold(active);
        title->setFont(f);
        QPalette pal = title->palette();
        pal.setColor(QPalette::Window, active ? QColor(0, 84, 227) : QColor(215, 228, 242));
        pal.setColor(QPalette::WindowText, active ? QColor(Qt::white) : QColor(Qt::black));
        title->setPalette(pal);
    };
    style(pnlActualsAndPlansTitle, recsActive);
    style(pnlRecommendationTitle, recActive);
}

// Keeps the menu item and the effective ShowPlanNo in step. Pass false after a click, so that the
// user's new choice is not overwritten by the saved one.
void TPdkYearForm::UpdatePlanNumberOption(bool ReadSetting)
{
    ShowPlanNumbers->setVisible(ShowPlans1->isVisible() && ShowPlans1->isChecked());
    ShowPlanNumbers->setEnabled(ShowPlanNumbers->isVisible() && ShowPlans1->isEnabled());
    if (ReadSetting)
        ShowPlanNumbers->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ShowPlanNo"), true));
    // The check counts only while the item is visible and enabled; ApplyColumnLayout uses this
    // value to choose the columns.
    ShowPlanNo = ShowPlanNumbers->isVisible() && ShowPlanNumbers->isEnabled() && ShowPlanNumbers->isChecked();
    ShowFinancialDataColumns->setChecked(ShowFins);
}

void TPdkYearForm::ShowActuals1Click(QAction *Item)
{
    // The action flips its own check before this runs.
    SuspendPainting();
    auto resume = qScopeGuard([this] { ResumePainting(); });
    // Read before the panes change, because hiding the focused grid can move the focus.
    const bool wasRecommendations = ActiveGrid == RecommendationsGrid;
    ApplyRecordKindOptions();
    switch (Item->data().toInt()) {
    case 1:
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("ShowActuals"), Item->isChecked());
        break;
    case 2:
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("ShowPlans"), Item->isChecked());
        break;
    case 3:
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("ShowRecommendations"), Item->isChecked());
        break;
    default:
        break;
    }
    if (BudgetMode) {
        RecommendationsGrid->setFocus();
    } else if (wasRecommendations && !ShowRecommendations1->isChecked()) {
        // Has to be cleared first: FocusGridByName would otherwise go back to the recommendations
        // grid that has just been hidden.
        ActiveGrid = nullptr;
        FocusFirstGridWithData();
    } else if (ActiveGrid) {
        UpdatePlanNumberOption(false);
        // Restyled because showing or hiding plans can change the plan number option, and with it
        // the set of columns.
        BuildPanelGrids(true);
    }
    if (PdkID > 0 && !Season.isEmpty())
        FilterData();
}

void TPdkYearForm::ShowPlanNumbersClick(QAction *Item)
{
    // Leaves the settings alone when the item changes while the form is busy.
    if (Busy)
        return;
    if (Item == ShowFinancialDataColumns) {
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("ShowFins"), Item->isChecked());
        // The check is saved as clicked, while the working flag also needs the item to be visible
        // and enabled.
        ShowFins = Item->isVisible() && Item->isEnabled() && Item->isChecked();
    } else {
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("ShowPlanNo"), Item->isChecked());
        UpdatePlanNumberOption(false);
    }
    SuspendPainting();
    auto resume = qScopeGuard([this] { ResumePainting(); });
    if (BudgetMode) {
        FilterData();
    } else {
        // The visible columns depend on both options. Closed datasets are passed over here and get
        // their columns when FilterRecs opens them.
        for (TovQuery *q : RecDatasets)
            SetupDatasetColumns(q);
        FilterData();
    }
    // Painting is already suspended by this method, so the layout must not suspend it again.
    ArrangePanels(false);
}

// Looks for the current record's job in the given tables, or in five default ones when the list is
// empty. The search is by job number alone, so records of the job in other paddocks and seasons
// count too.
bool TPdkYearForm::SelectedRecHasAssociatedReportActivity(const QStringList &Tables)
{
    GetCurrentRecord();
    int job = 0;
    if (CurrentDataSet && CurrentDataSet->Active() && !CurrentDataSet->IsEmpty())
        job = CurrentDataSet->FieldByName(QStringLiteral("JobNo"))->AsInteger();
    else if (CurrentRowInfo)
        job = CurrentRowInfo->JobNo;
    // Job number 0 means no record or no job, and the tables are then not queried.
    if (job == 0)
        return false;
    const QStringList tables = Tables.isEmpty() ? QStringList{QStringLiteral("ChemRecs"), QStringLiteral("MachRecs"),
                                                              QStringLiteral("ManuRecs"), QStringLiteral("CropRecs"),
                                                              QStringLiteral("FertRecs")}
                                                : Tables;
    int count = 0;
    for (const QString &table : tables)
        count += dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT Count(*) FROM [%1] WHERE (JobNo = %2)").arg(table).arg(job), 0,
            dbUtil::CurrentDataAlias);
    return count > 0;
}
