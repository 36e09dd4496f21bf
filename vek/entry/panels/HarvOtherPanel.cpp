/*
 * Runs the page for straw, hay and fodder harvests over the work table HarvRecsOtherWork, with the
 * monitoring items in HarvRecsMonWork linked by HarvRecsKey. PanelEntry checks the fodder crops,
 * gives the row the areas' variety, then settles the units, pick lists and columns. Field changes
 * run through Update, which works out the dependent values with HarvPanelCalc and keeps its own
 * writes from starting another round. WireFields has to follow a reopening of NewRecs. On leaving,
 * the harvested total and the cost unit go to WizardData; saving goes through PanelPost. The
 * HarvOtherPanel functions at the top take their page or grid as an argument.
 */
#include "vek/entry/panels/HarvOtherPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBCtrls.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UnitsOfMeasure.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/HarvPanelCalc.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/panels/PickHarvMonForm.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <cmath>

using namespace RecordTable;

namespace {

constexpr int MachineryActivity = 12, ManualActivity = 9;
constexpr int TonneUnit = 3;

// The three ways a crop counts as fodder.
const char *const FodderCrops = "(CropName LIKE '%fodder%') OR (Fodder = True) OR (CropType LIKE 'fodder')";

const QString FodderQuestion = QStringLiteral(
    "You need to configure a Crop with at least one of the following...\n\nCrop Type set to \"Fodder\"  or\n\n\"Can Be "
    "Cut For Fodder/Silage?\" option set  or\n\nCrop name contains the word \"Fodder\"\n\nand at least one variety "
    "(eg. \"Pasture\") defined before proceeding.\n\nPlease select the \"Yes\" button if you wish to configure a crop "
    "now.");

int CountOf(const QString &SQL)
{
    // The 0 passed here is the default result, so callers can read a count above 0 as "at least
    // one exists".
    return dbUtil::GetSQLIntegerEx(SQL, 0, dbUtil::CurrentDataAlias);
}

} // namespace

namespace HarvOtherPanel {

void RunMenuCommand(const QString &ActionName, const QString &What)
{
    // The command is looked up by the name of its menu action; when none is registered the user
    // gets a note instead. Nothing tells the caller which of the two happened, so callers read
    // their data again afterwards.
    if (const Scafold::TMenuCommand command = Scafold::MenuCommand(ActionName)) {
        command();
        return;
    }
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("\"%1\" is not available in this program.").arg(What),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void ShowWithUnit(TField *Field, const std::function<QString()> &Suffix)
{
    // The suffix is a function and not a text because the unit can differ by the time the cell is
    // drawn. Drawn text carries the unit, as in "12.5 t"; text for editing is the bare number, so
    // the unit never gets into what is typed and the decimals are not cut.
    Field->OnGetText = [Suffix](TField *F, QString &Text, bool Display) {
        Text = Display
                   ? SysUtils::FormatFloat(QStringLiteral("#########0.##"), F->AsFloat()) + QLatin1Char(' ') + Suffix()
                   : F->AsString();
    };
}

QList<QAction *> SetToolsItems(TMultiPanelForm *Page,
                               const QList<std::tuple<QString, QString, std::function<void()>>> &Items)
{
    // This kind of page has no mixes and no cost allocation, so the menu items it inherits for
    // them are hidden.
    Page->ChooseMix->menuAction()->setVisible(false);
    for (QAction *a : {Page->SaveAsMix1, Page->BrowseRenameDeleteMixes1, Page->AllocateCosts1})
        a->setVisible(false);
    QList<QAction *> made;
    // The first existing item is remembered once and each new one goes in front of it, so the new
    // items come out on top in the order given. With an empty menu this is null, and Qt then
    // appends.
    QAction *first = Page->ToolsMenu->actions().value(0);
    for (const auto &[name, caption, click] : Items) {
        auto *action = new QAction(caption, Page);
        action->setObjectName(name);
        // Page owns the action and is also the context of the connection, so the click handler
        // goes when the page does.
        QObject::connect(action, &QAction::triggered, Page, [click] { AppHooks::Guarded(click); });
        Page->ToolsMenu->insertAction(first, action);
        made << action;
    }
    // The actions come back in the order of Items, which callers rely on to pick them by index.
    return made;
}

void FillDestinations(TDBGrid *Grid)
{
    TStringList list;
    dBLists::FillHarvestDestinationsEx(&list, AppContext::CurrentClientID, QStringLiteral("Destination"),
                                       QStringLiteral("HarvDestID"), 4 | 8);
    QList<TDBGrid::TPickItem> items;
    // The list carries each destination's ID in its object slot; the pick list shows the name and
    // stores that ID in HarvDestID.
    for (int i = 0; i < list.Count(); ++i)
        items.append({list.Strings(i), Global::SlotID(list.Objects(i))});
    Grid->SetPickList(QStringLiteral("HarvDestID"), items);
}

void FillPackages(TDBGrid *Grid, int UnitID, const QList<QPair<QString, QVariant>> &First)
{
    QList<TDBGrid::TPickItem> items;
    // Entries from the caller come before the packages, which are limited to harvest packages of
    // the given unit. The other harvest page function below uses this to put "Tonnes" with the
    // value 0 on top.
    for (const auto &[text, value] : First)
        items.append({text, value});
    std::unique_ptr<TovQuery> packs = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PackName, PackID FROM Packages WHERE (HarvestUnit <> 0) AND (UnitID = :Unit) ORDER BY "
                       "PackName"),
        {{QStringLiteral("Unit"), UnitID}});
    for (; !packs->Eof(); packs->Next())
        items.append({packs->Fields()[0]->AsString(), packs->Fields()[1]->AsInteger()});
    Grid->SetPickList(QStringLiteral("PackID"), items);
}

bool NewSpecialHarvestUnit()
{
    const Version::TVersionFlags &f = Version::Flags();
    // Crop-only versions without viticulture have no such units, so no dialog is shown and the
    // caller has nothing to refresh.
    if (f.UseCropOnly && !f.UseViticulture)
        return false;
    const auto &dialog = UnitsOfMeasure::UnitsDialogs().ShowNewPackage;
    QString name;
    // The dialog is a hook that may be unset, which counts as nothing made. The name it hands back
    // is not used; callers reread the packages instead.
    return dialog && dialog(true, name);
}

} // namespace HarvOtherPanel

THarvOtherPanelForm::THarvOtherPanelForm(int ActivityID_, QWidget *Parent)
    : TMultiPanelForm(ActivityID_, QStringLiteral("HarvRecsOtherWork"), Parent)
{
    setObjectName(QStringLiteral("HarvOtherPanelForm"));
    DialogTitle->setText(dbRecs::GetDisplayNameForActivityID(ActivityID));
    const QList<QAction *> items = HarvOtherPanel::SetToolsItems(
        this,
        {{QStringLiteral("NewConsumable"), QStringLiteral("New Fodder Crop..."), [this] { NewConsumableClick(); }},
         {QStringLiteral("NewDestination1"), QStringLiteral("New Destination..."), [this] { NewDestination1Click(); }},
         {QStringLiteral("NewSpecialHarvestUnit1"), QStringLiteral("New Special Harvest Unit..."),
          [this] { NewSpecialHarvestUnit1Click(); }}});
    // The indexes follow the order of the list passed above, so a new item in the middle means
    // changing them too.
    NewConsumable = items[0];
    NewDestination1 = items[1];
    NewSpecialHarvestUnit1 = items[2];
    NewMonRecs = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM HarvRecsMonWork"), true);
    PlaceEntryGrid();
    TotCostHa->setVisible(false);
    // The base handlers are kept once, before WireFields replaces them. As WireFields runs again
    // after a reopen, taking them there would make the page's handlers call themselves.
    FBaseNewRecord = NewRecs->OnNewRecord;
    FBaseAfterPost = NewRecs->AfterPost;
    WireFields();
}

THarvOtherPanelForm::~THarvOtherPanelForm()
{
    FreeControls();
}

void THarvOtherPanelForm::Update(const std::function<void()> &Step, std::initializer_list<const char *> Zeroed)
{
    // Writes made by a running step fire the change handlers again; Updating stops them here.
    // Loaded rows keep their stored values, and a row not being edited is left alone.
    if (Updating || EditorLoading() || !Global::IsEditOrInsert(NewRecs.get()))
        return;
    Updating = true;
    try {
        Step();
    } catch (...) {
        // A failed calculation does not stop the user's entry: the dependent fields named by the
        // caller are set to 0. Updating is still true here, so these writes start no further
        // calculation either.
        for (const char *name : Zeroed)
            NewRecs->FieldByName(QLatin1String(name))->SetAsFloat(0);
    }
    Updating = false;
    Selections->viewport()->update();
}

void THarvOtherPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    q->FieldByName(QStringLiteral("VarietyId"))->OnChange = [this](TField *) { VarietyIdChange(); };
    for (const char *name : {"UnitPrice", "YieldPer"})
        q->FieldByName(QLatin1String(name))->OnChange = [this](TField *) { YieldOrPriceChange(); };
    q->FieldByName(QStringLiteral("TotUnits"))->OnChange = [this](TField *) { TotUnitsChange(); };
    q->FieldByName(QStringLiteral("Income"))->OnChange = [this](TField *) { IncomeChange(); };
    q->FieldByName(QStringLiteral("UnitPrice"))->OnGetText = [this](TField *Field, QString &Text, bool Display) {
        // Shown as money with the unit behind a slash, and edited as the plain number.
        Text = Display ? SysUtils::Format(QStringLiteral("%m"), Field->AsFloat()) + QLatin1Char('/') + GetUnitAbbrev()
                       : Field->AsString();
    };
    q->FieldByName(QStringLiteral("Income"))->OnGetText = [](TField *Field, QString &Text, bool Display) {
        Text = Display ? SysUtils::Format(QStringLiteral("%m"), Field->AsFloat()) : Field->AsString();
    };
    HarvOtherPanel::ShowWithUnit(q->FieldByName(QStringLiteral("TotUnits")), [this] { return GetUnitAbbrev(); });
    HarvOtherPanel::ShowWithUnit(q->FieldByName(QStringLiteral("YieldPer")), [this]() -> QString {
        const int per = IntOf(NewRecs.get(), "UnitPer");
        // The yield reads as unit per area unit, such as "t/ha"; while the row has no area unit,
        // the part after the slash stays empty.
        return GetUnitAbbrev() + QLatin1Char('/') + (per > 0 ? Units::GetUnitName(per, 0) : QString());
    });
    q->OnNewRecord = [this](TDataSet *DataSet) {
        if (FBaseNewRecord)
            FBaseNewRecord(DataSet);
        // The job editor fills its rows itself, so neither the tonnes default nor a new key or
        // monitoring items may be added to them.
        if (EditorLoading())
            return;
        // PackID 0 stands for tonnes in the unit list, so a new row starts in tonnes.
        if (!WizardData().EditMode)
            DataSet->FieldByName(QStringLiteral("PackID"))->SetAsInteger(0);
        if (ActivityID == StrawActivity)
            return;
        TField *key = DataSet->FieldByName(QStringLiteral("HarvRecsKey"));
        // The key has to exist before the monitoring items are made, because they are tied to the
        // row through it. A key already set is kept.
        if (key->AsInteger() <= 0)
            key->SetAsInteger(Formulae::GetNextPrimaryID());
        DataSet->FieldByName(QStringLiteral("Monitoring"))->SetAsString(QStringLiteral("(space)"));
        PadWizGlobals::MakeNewHarvMonItems(NewMonRecs.get(), key->AsInteger(), GetHarvMonCropID());
    };
    q->AfterPost = [this](TDataSet *DataSet) {
        if (FBaseAfterPost)
            FBaseAfterPost(DataSet);
        // A row left without a variety is no row of the job.
        if (IntOf(DataSet, "VarietyId") == 0 && !EditorLoading())
            DataSet->Delete();
    };
    // Emptied first because WireFields can run several times, and a rule would otherwise be there
    // once for each run.
    ColumnRules.clear();
    AddColumnRule(q->FieldByName(QStringLiteral("TotUnits")), crAboveZero);
    const auto baseColours = Selections->OnCalcCellColors;
    Selections->OnCalcCellColors = [this, baseColours](TDBGrid *Grid, TField *Field, int State, bool Highlight,
                                                       TCellAttributes &Attributes) {
        if (baseColours)
            baseColours(Grid, Field, State, Highlight, Attributes);
        // Applied after the inherited colours, so a locked-up row shows white on green even where
        // the base chose something else.
        if (LockedUpRow(Grid->CellRow())) {
            Attributes.Brush = QColor(Qt::green);
            Attributes.FontColor = QColor(Qt::white);
        }
    };
    Selections->SetCellDialog(QStringLiteral("Monitoring"),
                              [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { MonitoringDlg(); }); });
}

bool THarvOtherPanelForm::LockedUpRow(int Row) const
{
    if (Row < 0 || Row >= NewRecs->RecordCount())
        return false;
    // Reads the value of the row being drawn, which need not be the current one. The date is a day
    // number with the time as its fraction; floor drops the time, so 45000.75 still counts as
    // locked up during the whole of day 45000 and no longer on day 45001. Null and 0 mean not
    // locked up.
    const QVariant lockedUp = NewRecs->ValueAt(Row, NewRecs->FieldByName(QStringLiteral("LockedUp")));
    return !lockedUp.isNull() && lockedUp.toDouble() > 0 && std::floor(lockedUp.toDouble()) >= SysUtils::Date();
}

QString THarvOtherPanelForm::GetUnitAbbrev() const
{
    // A row counted in packages shows "U" whatever the package; with PackID 0 it shows the name of
    // the harvest unit, which PanelEntry sets to tonnes.
    if (IntOf(NewRecs.get(), "PackID") > 0)
        return QStringLiteral("U");
    return Units::GetUnitName(HarvestUnit, 0);
}

int THarvOtherPanelForm::GetHarvMonCropID() const
{
    const TWizardData &d = WizardData();
    // Straw and hay come from the areas, so the crop is the one the areas have in common; fodder
    // is chosen in the row, so its crop is the row's. The result is -1 where neither gives a crop,
    // such as fodder without rows.
    if (ActivityID == StrawActivity || ActivityID == HayActivity)
        return d.AreaList ? d.AreaList->GetCommonCropID() : -1;
    if (ActivityID == FodderActivity && !NewRecs->IsEmpty())
        return IntOf(NewRecs.get(), "CropId");
    return -1;
}

bool THarvOtherPanelForm::CheckFodderCrops()
{
    const TWizardData &d = WizardData();
    // The chosen operation decides when there is one. Without one, as can be when a job is edited,
    // the activity itself tells whether fodder is meant.
    const bool fodder =
        d.Operation ? d.Operation->OperationID == FodderOperation : d.EditMode && ActivityID == FodderActivity;
    if (fodder) {
        // Returns True when the count finds something, at once or after the user has set up a
        // crop. Otherwise a new job is refused, while a job being edited goes on, so that it can
        // still be opened.
        const auto ask = [&](const QString &CountSQL) {
            if (CountOf(CountSQL) > 0)
                return true;
            if (VekMessage::AskYesNoCancel(DialogTitle->text(), QStringLiteral("Please Note"), FodderQuestion,
                                           VekMessage::mkQuestion, VekMessage::taLeftJustify) == VekMessage::mrYes) {
                HarvOtherPanel::RunMenuCommand(QStringLiteral("Crops1"), QStringLiteral("Crops"));
                // Counted again because the user may have closed the crops window without adding
                // anything that qualifies.
                if (CountOf(CountSQL) > 0)
                    return true;
            }
            return d.EditMode;
        };
        // The crop question is skipped when the first area already has a crop. The variety
        // question below is put either way, since a row cannot be entered without a variety to
        // choose.
        const bool noCrop = !d.AreaList || d.AreaList->Count() == 0 || d.AreaList->Items(0)->CropID == -1;
        if (noCrop && !ask(QStringLiteral("SELECT COUNT(*) FROM CropNames WHERE ") + QLatin1String(FodderCrops)))
            return false;
        if (!ask(QStringLiteral("SELECT COUNT(*) FROM CropVarieties WHERE CropID IN (SELECT DISTINCT CropID FROM "
                                "CropNames   WHERE ") +
                 QLatin1String(FodderCrops) + QStringLiteral(")")))
            return false;
    }
    // Reached when the check passed or did not apply, so the list also picks up varieties just
    // added through the crops window.
    FillVarietyCombo();
    return true;
}

void THarvOtherPanelForm::FillVarietyCombo()
{
    QString sql = QStringLiteral("SELECT CropVarieties.Variety + ' ' + CropNames.CropName AS VarietyName, "
                                 "CropVarieties.VarietyID FROM CropVarieties INNER JOIN CropNames ON "
                                 "CropVarieties.CropID = CropNames.CropID");
    if (ActivityID == FodderActivity) {
        // The three alternatives stand in one outer pair of brackets so that the viticulture
        // condition added below applies to each of them and not just to the last.
        sql += QStringLiteral(" WHERE ((CropNames.CropName LIKE '%fodder%') OR ((CropNames.Fodder IS NOT NULL) AND "
                              "(CropNames.Fodder <> 0)) OR (CropNames.CropType LIKE 'fodder'))");
        if (Version::Flags().UseViticulture)
            sql += QStringLiteral(" AND (CropNames.Viticulture IS NOT NULL) AND (CropNames.Viticulture <> 0)");
    }
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        sql + QStringLiteral(" ORDER BY CropVarieties.Variety, CropNames.CropName"), dbUtil::ooReRaise);
    QList<TDBGrid::TPickItem> items;
    FVarieties.clear();
    for (; !rows->Eof(); rows->Next()) {
        items.append({rows->Fields()[0]->AsString(), rows->Fields()[1]->AsInteger()});
        // The same names and IDs are kept in FVarieties beside the grid's list, and both are
        // rebuilt together so they do not drift apart.
        FVarieties.append({rows->Fields()[0]->AsString(), rows->Fields()[1]->AsInteger()});
    }
    Selections->SetPickList(QStringLiteral("VarietyId"), items);
}

void THarvOtherPanelForm::FillUnitsCombo()
{
    // HarvestUnit and SpecialUnits have to be set before this runs. Without special units, tonnes
    // are the single choice.
    if (SpecialUnits)
        HarvOtherPanel::FillPackages(Selections, HarvestUnit, {{QStringLiteral("Tonnes"), 0}});
    else
        Selections->SetPickList(QStringLiteral("PackID"), {{QStringLiteral("Tonnes"), 0}});
}

void THarvOtherPanelForm::FillDestinations()
{
    HarvOtherPanel::FillDestinations(Selections);
}

void THarvOtherPanelForm::VarietyIdChange()
{
    TovQuery *q = NewRecs.get();
    // A loaded row already has its crop and units, and a row not in edit mode cannot take new
    // values.
    if (EditorLoading() || !Global::IsEditOrInsert(q))
        return;
    std::unique_ptr<TovQuery> variety =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT CropID FROM CropVarieties WHERE VarietyID = :Variety"),
                               {{QStringLiteral("Variety"), IntOf(q, "VarietyId")}});
    // An unknown variety, including 0, leaves the row's crop and units as they were.
    if (variety->Eof())
        return;
    const int crop = variety->Fields()[0]->AsInteger();
    q->FieldByName(QStringLiteral("CropId"))->SetAsInteger(crop);
    std::unique_ptr<TovQuery> units =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT HarvestUnit, HarvestUnitPer FROM CropNames WHERE CropID = :Crop"),
                               {{QStringLiteral("Crop"), crop}});
    // A variety whose crop has no record is treated as damaged data and reported, since the row
    // would otherwise keep units of another crop.
    if (units->Eof())
        throw Exception(QStringLiteral("Crop information for chosen variety is missing!"));
    // Copied as raw values, so a unit that is null for the crop is also null in the row and not
    // turned into 0.
    q->FieldByName(QStringLiteral("Unit"))->SetValue(units->Fields()[0]->Value());
    q->FieldByName(QStringLiteral("UnitPer"))->SetValue(units->Fields()[1]->Value());
}

namespace {

HarvPanelCalc::TOtherRow OtherRowOf(TDataSet *Q)
{
    return {FloatOf(Q, "TotUnits"), FloatOf(Q, "YieldPer"), FloatOf(Q, "UnitPrice"), FloatOf(Q, "Income")};
}

void PutOtherRow(TDataSet *Q, const HarvPanelCalc::TOtherRow &Row)
{
    const std::pair<const char *, double> values[] = {
        {"TotUnits", Row.TotUnits}, {"YieldPer", Row.YieldPer}, {"UnitPrice", Row.UnitPrice}, {"Income", Row.Income}};
    for (const auto &[name, value] : values)
        if (TField *f = Q->FieldByName(QLatin1String(name)); f->AsFloat() != value || f->IsNull())
            f->SetAsFloat(value);
}

} // namespace

void THarvOtherPanelForm::YieldOrPriceChange()
{
    TovQuery *q = NewRecs.get();
    // The row is read, recalculated and written back in one step. If that fails, the total and the
    // income are set to 0 while the yield or price just entered stays.
    Update(
        [&] { PutOtherRow(q, HarvPanelCalc::OtherPriceOrYieldChanged(OtherRowOf(q), WizardData().TotalWorkedArea)); },
        {"TotUnits", "Income"});
}

void THarvOtherPanelForm::TotUnitsChange()
{
    // Tested here as well as in Update, because the marks below must be set for totals the user
    // enters and not for those written by a yield or price change.
    if (Updating || EditorLoading())
        return;
    TWizardData &d = WizardData();
    const int operation = d.Operation ? d.Operation->OperationID : 0;
    // For these operations the machinery and manual pages count their costs in harvested units, so
    // each page the job has is told that the quantity changed.
    if (operation == 1140 || operation == 1141 || operation == FodderOperation) {
        if (JobHasMachinery)
            d.CostUnitsChanged.insert(MachineryActivity);
        if (JobHasManual)
            d.CostUnitsChanged.insert(ManualActivity);
    }
    TovQuery *q = NewRecs.get();
    // The entered total is kept; if the calculation fails, the yield and the income are set to 0.
    Update([&] { PutOtherRow(q, HarvPanelCalc::OtherUnitsChanged(OtherRowOf(q), d.TotalWorkedArea)); },
           {"YieldPer", "Income"});
}

void THarvOtherPanelForm::IncomeChange()
{
    TovQuery *q = NewRecs.get();
    // An entered income changes the unit price, and the price is what becomes 0 on failure. The
    // worked area is not needed for this.
    Update([&] { PutOtherRow(q, HarvPanelCalc::OtherIncomeChanged(OtherRowOf(q))); }, {"UnitPrice"});
}

void THarvOtherPanelForm::MonitoringDlg()
{
    TovQuery *q = NewRecs.get();
    if (ActivityID == StrawActivity)
        return;
    // The monitoring items are found by the row's key, so a row without one gets it before the
    // dialog opens. This may put the row into edit mode, and it stays there until it is posted.
    if (IntOf(q, "HarvRecsKey") < 1) {
        if (!Global::IsEditOrInsert(q))
            q->Edit();
        q->FieldByName(QStringLiteral("HarvRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
    }
    PickHarvMon::ShowPickHarvMon(IntOf(q, "HarvRecsKey"), GetHarvMonCropID());
    // Entering the cell moves on to the next column.
    if (Selections->currentIndex().isValid() &&
        Selections->currentIndex().column() + 1 < Selections->model()->columnCount())
        Selections->setCurrentIndex(
            Selections->currentIndex().siblingAtColumn(Selections->currentIndex().column() + 1));
}

void THarvOtherPanelForm::ApplyLayout()
{
    // The order of this list is the order of the columns, which is why the fodder and monitoring
    // columns are added between the others.
    QList<QPair<const char *, QString>> shown{{"VarietyId", QStringLiteral("Variety")},
                                              {"PackID", QStringLiteral("Harvest~Unit")},
                                              {"UnitPrice", QStringLiteral("Unit~Price")},
                                              {"TotUnits", QStringLiteral("Total~Units")}};
    if (ActivityID == FodderActivity) {
        shown.append({"LockedUp", QStringLiteral("Locked~Up")});
        shown.append({"DSEHa", QStringLiteral("L.U. / Ha~Forgone")});
    }
    shown.append({"YieldPer", QStringLiteral("Avg~Yield")});
    if (ActivityID != StrawActivity)
        shown.append({"Monitoring", QStringLiteral("Monit-~oring")});
    shown.append({"Income", QStringLiteral("Income ")});
    shown.append({"HarvDestID", QStringLiteral("Dest")});
    ShowEntryFields(shown);
    // Width in characters: the variety's name with its crop, the monitoring cell's button.
    const std::pair<const char *, int> widths[] = {{"VarietyId", 24}, {"Monitoring", 10}, {"HarvDestID", 14}};
    for (const auto &[name, width] : widths)
        NewRecs->FieldByName(QLatin1String(name))->SetDisplayWidth(width);
    const TWizardData &d = WizardData();
    const bool firstHasVariety = d.AreaList && d.AreaList->Count() > 0 && d.AreaList->Items(0)->VarietyID != -1;
    RowsOpen = ActivityID == FodderActivity;
    // The variety can be changed for fodder alone, and there just when the first area has none of
    // its own; otherwise it is given by the area.
    const bool varietyFixed = ActivityID != FodderActivity || firstHasVariety;
    NewRecs->FieldByName(QStringLiteral("VarietyId"))->SetReadOnly(varietyFixed);
    // RowsOpen also steers eventFilter, so the buttons and the keyboard allow or refuse adding and
    // deleting rows together.
    DBNavigator1->Button(TPickNavigator::nbInsert)->setVisible(RowsOpen);
    DBNavigator1->Button(TPickNavigator::nbDelete)->setVisible(RowsOpen);
    ClearAll->setVisible(RowsOpen);
    NewConsumable->setVisible(ActivityID == FodderActivity);
    SetCostFieldsVisible();
    // Comes last because the grid's columns are built from the fields' settings; widths, read-only
    // state or visibility set later would not show.
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

void THarvOtherPanelForm::PanelNew()
{
    // One form class serves several activities, so the title is taken again from the current
    // ActivityID.
    DialogTitle->setText(dbRecs::GetDisplayNameForActivityID(ActivityID));
    TMultiPanelForm::PanelNew();
    // An unfinished row is dropped before the tables are emptied; posted later it would bring back
    // a row of the previous job.
    Global::CancelIfEditing(NewRecs.get());
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM HarvRecsOtherWork"));
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM HarvRecsMonWork"));
    // Both queries are reopened to see the emptied tables, and the handlers are then set on the
    // reopened fields.
    NewRecs->Close();
    NewRecs->Open();
    NewMonRecs->Close();
    NewMonRecs->Open();
    WireFields();
}

void THarvOtherPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    if (ActivityID != StrawActivity && ActivityID != FodderActivity && ActivityID != HayActivity)
        throw Exception(QStringLiteral("Unknown harvest type!"));
    // Without a usable fodder crop or variety, the page is not entered. The check comes before any
    // row is made.
    if (!CheckFodderCrops())
        throw EAbort();
    const TWizardData &d = WizardData();
    TovQuery *q = NewRecs.get();
    // ApplyLayout may have locked the variety on an earlier visit. It is unlocked for the loop
    // below and set again by ApplyLayout at the end.
    q->FieldByName(QStringLiteral("VarietyId"))->SetReadOnly(false);
    // Straw and hay are of the areas' own variety; the row takes the last area's.
    for (int i = 0; d.AreaList && i < d.AreaList->Count(); ++i) {
        const int variety = d.AreaList->Items(i)->VarietyID;
        // Areas without a variety are passed over, and a row that already has the variety is not
        // edited again. With varieties 5, 0 and 8 the first area appends a row with 5, the second
        // is skipped, and the third changes that same row to 8.
        if (variety <= 0 || (!q->IsEmpty() && IntOf(q, "VarietyId") == variety))
            continue;
        if (q->IsEmpty())
            q->Append();
        else
            q->Edit();
        try {
            // Setting the variety fires VarietyIdChange, which fills in the crop and its units. If
            // that or the post fails, the edit is cancelled and the next area gets its turn.
            q->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(variety);
            q->Post();
        } catch (...) {
            Global::CancelIfEditing(q);
        }
    }
    q->First();
    // Special units are offered when the row already uses a package, so that its choice stays in
    // the list, or when its crop allows them. The crop is looked up just when the row has not
    // settled it.
    SpecialUnits = IntOf(q, "PackID") > 0;
    if (const int crop = IntOf(q, "CropId"); crop > 0 && !SpecialUnits)
        SpecialUnits = CountOf(QStringLiteral("SELECT COUNT(*) FROM CropNames WHERE (CropID = %1) AND "
                                              "(SpecialHarvestUnits <> 0)")
                                   .arg(crop)) > 0;
    // Set before FillUnitsCombo, which selects the packages by this unit.
    HarvestUnit = TonneUnit;
    FillUnitsCombo();
    NewSpecialHarvestUnit1->setVisible(SpecialUnits);
    FillVarietyCombo();
    FillDestinations();
    ApplyLayout();
}

void THarvOtherPanelForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    // The sum below is read from the table, so the open row has to be posted first. If it cannot
    // be, leaving the page is broken off.
    if (Global::IsEditOrInsert(NewRecs.get()) && !Global::PostIfEditing(NewRecs.get()))
        throw EAbort();
    TWizardData &d = WizardData();
    d.HarvestUnits =
        dbUtil::GetSQLFloat(QStringLiteral("SELECT Sum(TotUnits) FROM HarvRecsOtherWork"), dbUtil::CurrentWorkAlias, 0);
    // Costs are counted either in packages or in tonnes: setting one ID clears the other, so a
    // value left from an earlier visit cannot make both apply. The current row decides which it
    // is.
    if (const int pack = IntOf(NewRecs.get(), "PackID"); pack > 0) {
        d.CostPackID = pack;
        d.CostUnitID = 0;
    } else {
        d.CostUnitID = TonneUnit;
        d.CostPackID = 0;
    }
}

void THarvOtherPanelForm::SaveRecords()
{
    // A False result becomes an EAbort, which ends the saving here.
    if (!PanelPost::PostHarvRecsOtherData(NewRecs.get(), ActivityID, PadWizard::JobNoForArea))
        throw EAbort();
}

bool THarvOtherPanelForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Straw and hay rows are the areas' own: no row is added by hand.
    if (Watched == Selections && Event->type() == QEvent::KeyPress && !RowsOpen) {
        // Returning True takes the key away before the grid sees it. Other keys, and these keys
        // while RowsOpen is set, go on to the base class.
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Delete))
            return true;
    }
    return TMultiPanelForm::eventFilter(Watched, Event);
}

void THarvOtherPanelForm::NewConsumableClick()
{
    // The open row is posted before another window takes over, so the entry is not left half done.
    Global::PostIfEditing(NewRecs.get());
    if (Version::Flags().UseViticulture)
        HarvOtherPanel::RunMenuCommand(QStringLiteral("RootstockVarietiesandClonesLists1"),
                                       QStringLiteral("Rootstock Varieties and Clones Lists"));
    else
        HarvOtherPanel::RunMenuCommand(QStringLiteral("Crops1"), QStringLiteral("Crops"));
    // Called for its effect and not its result: it looks at the crops again and refills the
    // variety list with what was added.
    CheckFodderCrops();
}

void THarvOtherPanelForm::NewDestination1Click()
{
    HarvOtherPanel::RunMenuCommand(QStringLiteral("mniStorageLocations"), QStringLiteral("Storage Locations"));
    // Refilled whether or not a location was added, since the command does not report it.
    FillDestinations();
}

void THarvOtherPanelForm::NewSpecialHarvestUnit1Click()
{
    // A False result means that no unit was made or the version has none, and the list is left as
    // it is.
    if (HarvOtherPanel::NewSpecialHarvestUnit())
        FillUnitsCombo();
}
