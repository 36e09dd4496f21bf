/*
 * Runs the irrigation page over the work table IrriRecsWork in one of three layouts: plain pump
 * rows, the "Emitters" source, or one row per selected valve. Typed hours, output, total or depth
 * fire a handler that solves for the related quantities and ends in RecalcCostAndDepth and
 * CalcFields. The shared Updating flag keeps values written by one handler from starting another.
 * LocateRowPump puts the PumpList cursor on the row's pump before its columns are read. Saving
 * posts the pending row, hands the table to PanelPost and then empties it.
 */
#include "vek/entry/panels/IrriPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/AreaWhere.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/IrriCalc.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/RecordTable.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/base/Errors.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/base/Registry.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QMenu>
#include <QSet>

using namespace RecordTable;
using namespace IrriCalc;

namespace {

constexpr int IrrigationActivity = 11;
constexpr int IrrigationRecsID = 4;
// Marks the area-change recalculation done for this page.
constexpr int AreaChangeMark = IrrigationActivity;
const QString EmittersPump = QStringLiteral("Emitters");

bool SedrowickEdition()
{
    const Version::TVersionFlags &flags = Version::Flags();
    return flags.UseCropOnly && !flags.UseViticulture;
}

// True only when a stored job is edited, the job editor has registered its hook and that hook
// answers no. Without a hook the answer is false, so the page then works on the whole area list.
bool EditorApplyOff()
{
    const PadWizGlobals::TJobEditorHooks &hooks = Registry::Entry<PadWizGlobals::TJobEditorHooks>();
    return WizardData().EditMode && hooks.ApplyToAll && !hooks.ApplyToAll();
}

// Up to four decimals without trailing zeros: 12.5 gives "12.5" and 3 gives "3". The column texts
// below use it both for display and for the text being edited.
QString Number(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.####"), Value);
}

} // namespace

TIrriPanelForm::TIrriPanelForm(QWidget *Parent)
    : TMultiPanelForm(IrrigationActivity, QStringLiteral("IrriRecsWork"), Parent)
{
    setObjectName(QStringLiteral("IrriPanelForm"));
    DialogTitle->setText(QStringLiteral("Irrigation"));
    const bool notSedrowick = !SedrowickEdition();
    // Needs irrigation in use, an edition other than the one tested above, and the UseEmitter
    // setting, which counts as off when absent. It is set here for the life of the page, while
    // ValveMode is read again in PanelNew.
    EmitterMode = AreaInfo::IrrigationInUse && notSedrowick &&
                  ConfigFiler::GetConfigBoolean(3, QStringLiteral("UseEmitter"), false);
    ValveMode = WizardData().ValveIrrigation;
    NewConsumable = ToolsMenu->addAction(QStringLiteral("New/Edit Water Sources..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    NewEditPaddocks1 = ToolsMenu->addAction(QStringLiteral("New/Edit Paddocks..."));
    NewEditPaddocks1->setObjectName(QStringLiteral("NewEditPaddocks1"));
    NewEditPaddocks1->setVisible(EmitterMode && !ValveMode);
    SaveAsMix1->setText(QStringLiteral("Save as new Irrigation Group..."));
    ChooseMix->setTitle(QStringLiteral("Insert pre-saved Irrigation Group"));
    BrowseRenameDeleteMixes1->setText(QStringLiteral("Browse/Rename/Delete Groups..."));
    for (QAction *a : {SaveAsMix1, BrowseRenameDeleteMixes1, ChooseMix->menuAction()})
        a->setVisible(false);
    connect(NewConsumable, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            if (Registry::Entry<EntryPanels::TOpenScreen>())
                Registry::Entry<EntryPanels::TOpenScreen>()(QStringLiteral("Water Sources"),
                                                            ScafoldCommands::Screen<"ShowWaterSourcesAndStations">(),
                                                            {ValveMode ? 2 : 0, false});
            // Closing and reopening the list reads the sources just edited. The choices and the
            // rows are then rebuilt from it, so this has to come before FillPumpCombo and the
            // recalculation.
            PumpList->Close();
            PumpList->Open();
            FillPumpCombo();
            if (ValveMode) {
                // Valve rows take pump, unit and output from the database, so they are rebuilt
                // first; TotOpChange then works out hours, depth and cost from each row's total.
                PrepareWorkTableRecordsForSelectedValves();
                ApplyToAllRows([this] { TotOpChange(); });
                return;
            }
            // While this is false, a pump change fired during the pass leaves the hours alone, so
            // the hours already entered survive. It goes back to true on an exception too, or
            // later pump picks would no longer set the hours.
            PumpChangeSetsHours = false;
            try {
                ApplyToAllRows([this] { ApplyPumpSelection(false, true, true, true); });
            } catch (...) {
                PumpChangeSetsHours = true;
                throw;
            }
            PumpChangeSetsHours = true;
            ApplyToAllRows([this] { HoursChange(); });
        });
    });
    connect(NewEditPaddocks1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The row being typed is settled before the paddock screen opens, because the passes
            // below move through all the rows.
            SettlePendingRow();
            PaddockServices::ShowFarmsAndPaddocksList(0);
            SetOutputColumns();
            // The paddocks' emitters may have changed: the output again, then the totals.
            PumpChangeSetsHours = false;
            try {
                ApplyToAllRows([this] { ApplyPumpSelection(false, true, false, false); });
            } catch (...) {
                PumpChangeSetsHours = true;
                throw;
            }
            PumpChangeSetsHours = true;
            ApplyToAllRows([this] { HoursChange(); });
        });
    });
    // Drops the connections that have this page as receiver, so that a click runs only
    // ClearAllClick, which clears the rows itself and then restores the "Emitters" row where
    // needed.
    disconnect(ClearAll, &QAction::triggered, this, nullptr);
    connect(ClearAll, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { ClearAllClick(); }); });

    // Opened before WireFields, which fills the pump choices from this list.
    PumpList = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM PumpList WHERE ClientID = :c ORDER BY Pump"),
                                      {{QStringLiteral("c"), AppContext::CurrentClientID}});
    PlaceEntryGrid();
    WireFields();
}

TIrriPanelForm::~TIrriPanelForm()
{
    // Called here, while the members of this class still exist; the field handlers capture this
    // page and use them.
    FreeControls();
}

bool TIrriPanelForm::MetricSystem()
{
    return Units::UseMetricUnits;
}

// True when emitter output has to be summed area by area. An edit limited to one area does not
// count, even if the job has several areas.
bool TIrriPanelForm::IsEmitterPerArea() const
{
    const TWizardData &d = WizardData();
    return EmitterMode && d.AreaList && d.AreaList->Count() > 1 && !EditorApplyOff();
}

// One area in the list, or an edit limited to one area. With an empty list and no such edit both
// this and IsEmitterPerArea are false.
bool TIrriPanelForm::IsSingleAreaEdit() const
{
    const TWizardData &d = WizardData();
    return (d.AreaList && d.AreaList->Count() == 1) || EditorApplyOff();
}

bool TIrriPanelForm::IsLoadingEdit()
{
    return EditorLoading();
}

// Writes a calculated value through ForceFieldValue, since several targets, such as CostHa, are
// read-only for typing.
void TIrriPanelForm::Put(const char *Name, const QVariant &V)
{
    dbUtil::ForceFieldValue(NewRecs->FieldByName(QLatin1String(Name)), V, NewRecsDataSouce.get());
}

double TIrriPanelForm::Value(const char *Name) const
{
    return FloatOf(NewRecs.get(), Name);
}

// Moves the shared PumpList cursor to the current row's pump. Callers read PumpList columns right
// after it returns true; when it returns false the cursor says nothing about the row. A missing or
// zero PumpID fails without a search.
bool TIrriPanelForm::LocateRowPump()
{
    const int pump = IntOf(NewRecs.get(), "PumpID");
    return pump > 0 && PumpList->Locate(QStringLiteral("PumpID"), pump);
}

// With a row present or being entered, its own pump decides, and an unlisted pump is not a depth
// pump. Only with no row at all does the current position of PumpList decide.
bool TIrriPanelForm::IsDepthPump()
{
    if (!NewRecs->IsEmpty() || Global::IsEditOrInsert(NewRecs.get()))
        if (!LocateRowPump())
            return false;
    return !PumpList->IsEmpty() && IsDepthUnit(PumpList->FieldByName(QStringLiteral("UnitID"))->AsInteger());
}

bool TIrriPanelForm::IsEmittersPump()
{
    return EmitterMode && LocateRowPump() &&
           PumpList->FieldByName(QStringLiteral("Pump"))->AsString().compare(EmittersPump, Qt::CaseInsensitive) == 0;
}

// Runs a handler's step under the shared Updating flag, the same one that ApplyPumpSelection
// raises by hand. SkipWhileLoading is for handlers that must leave stored figures alone while the
// job editor fills the row.
void TIrriPanelForm::Guard(bool SkipWhileLoading, const std::function<void()> &Step)
{
    if (SkipWhileLoading && IsLoadingEdit())
        return;
    RunGuarded(Updating, Step);
}

void TIrriPanelForm::SetEntryReadOnly(const QStringList &Names, bool ReadOnly)
{
    for (const QString &n : Names)
        NewRecs->FieldByName(n)->SetReadOnly(ReadOnly);
}

// Sets up captions, widths, handlers, display texts and entry rules, then the column layout of the
// current mode. It runs again whenever the work query has been reopened or the mode may have
// changed, so each part has to stand being set more than once.
void TIrriPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    const QString depth = MetricSystem() ? QStringLiteral("mm.") : QStringLiteral("Pts.");
    QList<QPair<const char *, QString>> shown;
    if (ValveMode)
        shown.append({"ValveID", QStringLiteral("Valve")});
    else
        shown.append({"PumpID", QStringLiteral("Pump")});
    shown.append({{"Hours", QStringLiteral("Hours ")},
                  {"AppRatePerHour", QStringLiteral("Application Rate~ (%1) Per Hour").arg(depth)},
                  {"Output", QStringLiteral("Total Output~Per Hour")},
                  {"TotOp", QStringLiteral("Total~Output")},
                  {"AppRate", QStringLiteral("Total %1~Applied").arg(depth)},
                  {"TotCst", QStringLiteral("Total~Cost")},
                  {"CostHa", QStringLiteral("Cost~Per Ha")}});
    ShowEntryFields(shown);
    q->FieldByName(QStringLiteral("CostHa"))->SetReadOnly(true);
    for (const auto &[name, width] : {std::pair{"PumpID", 20},
                                      {"Hours", 8},
                                      {"AppRatePerHour", 15},
                                      {"Output", 18},
                                      {"TotOp", 16},
                                      {"AppRate", 15},
                                      {"TotCst", 16},
                                      {"CostHa", 10}})
        q->FieldByName(QLatin1String(name))->SetDisplayWidth(width);
    // Picking a pump brings in its unit, cost basis, cost and output. PumpChangeSetsHours is true
    // for a pick by hand and false during the mass recalculations, which keep the hours.
    q->FieldByName(QStringLiteral("PumpID"))->OnChange = [this](TField *) {
        if (!Updating && !IsLoadingEdit())
            ApplyPumpSelection(PumpChangeSetsHours, true, true, true);
    };
    q->FieldByName(QStringLiteral("Hours"))->OnChange = [this](TField *) { HoursChange(); };
    q->FieldByName(QStringLiteral("Output"))->OnChange = [this](TField *) { OutputChange(); };
    q->FieldByName(QStringLiteral("TotOp"))->OnChange = [this](TField *) { TotOpChange(); };
    q->FieldByName(QStringLiteral("AppRate"))->OnChange = [this](TField *) { AppRateChange(); };
    q->FieldByName(QStringLiteral("AppRatePerHour"))->OnChange = [this](TField *) { AppRatePerHourChange(); };
    // A typed total cost stands as typed: only the figures derived from it are refreshed, and
    // RecalcCostAndDepth, which would overwrite it with the pump's cost, is not called.
    q->FieldByName(QStringLiteral("TotCst"))->OnChange = [this](TField *) {
        if (!Updating)
            CalcFields();
    };
    // Keeps the handler already on the query and runs it first, so its defaults are in place
    // before Applied is set.
    q->OnNewRecord = [previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        DataSet->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
    };
    // A row without a water source of the list goes, without a word.
    q->BeforePost = [this](TDataSet *DataSet) {
        // Valve rows are identified by their valve and skip this check. For the others, Cancel
        // throws the row away and EAbort stops the post that is under way; without the exception
        // the post would go on.
        if (ValveMode)
            return;
        if (!LocateRowPump()) {
            DataSet->Cancel();
            throw EAbort();
        }
    };

    // The single figure in the row cannot stand for several areas with different emitters, so the
    // display says "Various" while the stored value stays as it is.
    const auto various = [this](QString &Text) {
        if (IsEmitterPerArea())
            Text = QStringLiteral("Various");
    };
    q->FieldByName(QStringLiteral("Output"))->OnGetText = [this](TField *Field, QString &Text, bool Display) {
        // The plain number is the text for editing; unit and conversion are added only for
        // display, so that what the user edits can be read back as a number.
        Text = Number(Field->AsFloat());
        if (!Display)
            return;
        int unit = IntOf(NewRecs.get(), "UnitID");
        double value = Field->AsFloat();
        // Valve rows are converted for display only. The unit name has to follow the conversion,
        // hence the switch to u2; the field keeps its value in the row's own unit.
        if (ValveMode) {
            int u1 = 0, u2 = 0;
            double f1 = 1, f2 = 1;
            PadWizGlobals::GetIrrigationUnitConversion(false, u1, f1, f2, u2);
            value = Units::UnitConvert(u1, u2, value);
            unit = u2;
        }
        Text = QStringLiteral("%1 %2 / Hr").arg(Number(value), Units::GetUnitName(unit, Units::unShort));
    };
    q->FieldByName(QStringLiteral("TotOp"))->OnGetText = [this](TField *Field, QString &Text, bool Display) {
        Text = Number(Field->AsFloat());
        if (Display)
            Text += QLatin1Char(' ') + Units::GetUnitName(IntOf(NewRecs.get(), "UnitID"), Units::unShort);
    };
    for (const char *name : {"AppRate", "AppRatePerHour"})
        q->FieldByName(QLatin1String(name))->OnGetText = [various, depth](TField *Field, QString &Text, bool Display) {
            Text = Number(Field->AsFloat());
            if (!Display)
                return;
            Text += QLatin1Char(' ') + depth;
            various(Text);
        };
    // Shows the total as currency with the row's Ho code in brackets when there is one. Editing
    // gets the bare number.
    q->FieldByName(QStringLiteral("TotCst"))->OnGetText = [this](TField *Field, QString &Text, bool Display) {
        Text = Display ? SysUtils::Format(QStringLiteral("%m"), Field->AsFloat()) : Number(Field->AsFloat());
        if (Display && !TextOf(NewRecs.get(), "Ho").isEmpty())
            Text += QStringLiteral(" (%1)").arg(TextOf(NewRecs.get(), "Ho"));
    };
    for (const char *name : {"EmitterOutput", "EmitterTotOp"})
        q->FieldByName(QLatin1String(name))->OnGetText = [this, various](TField *Field, QString &Text, bool Display) {
            Text = Number(Field->AsFloat());
            if (!Display)
                return;
            Text += QLatin1Char(' ') + Units::GetUnitName(IntOf(NewRecs.get(), "UnitID"), Units::unShort);
            various(Text);
        };
    // Cleared first because WireFields runs repeatedly and would otherwise add the same rules
    // again.
    ColumnRules.clear();
    // Valve rows are filled in from the selected valves, so only their cost is checked. In emitter
    // mode the depth column is calculated and locked, so it gets no rule either, while the hours
    // still do.
    if (!ValveMode) {
        AddColumnRule(q->FieldByName(QStringLiteral("Hours")), crAboveZero);
        if (!EmitterMode)
            AddColumnRule(q->FieldByName(QStringLiteral("AppRate")), crAboveZero);
    }
    AddColumnRule(q->FieldByName(QStringLiteral("TotCst")), crAboveZero);
    FillPumpCombo();
    if (ValveMode)
        SetValveColumns();
    else if (EmitterMode)
        SetOutputColumns();
    else
        Global::SetGridColumnsFromFields(q, Selections);
}

// Rebuilds the choices of the pump column and, in valve mode, of the valve column. The loop leaves
// PumpList at its end, so a caller that needs the row's pump has to locate it again.
void TIrriPanelForm::FillPumpCombo()
{
    QList<TDBGrid::TPickItem> items;
    if (ValveMode) {
        std::unique_ptr<TovQuery> valves = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Valve, ValveID FROM Valves WHERE ClientID = :c ORDER BY Valve"),
            {{QStringLiteral("c"), AppContext::CurrentClientID}});
        for (; !valves->Eof(); valves->Next())
            items.append({valves->Fields()[0]->AsString(), valves->Fields()[1]->AsInteger()});
        Selections->SetPickList(QStringLiteral("ValveID"), items);
    }
    // The "Emitters" source only in emitter mode, every source while the editor shows a stored job.
    const bool all = WizardData().EditMode;
    for (PumpList->First(); !PumpList->Eof(); PumpList->Next()) {
        const QString name = PumpList->FieldByName(QStringLiteral("Pump"))->AsString();
        const bool emitters = name.compare(EmittersPump, Qt::CaseInsensitive) == 0;
        if (all || emitters == EmitterMode)
            items.append({name, PumpList->FieldByName(QStringLiteral("PumpID"))->AsInteger()});
    }
    Selections->SetPickList(QStringLiteral("PumpID"), items);
}

// Copies the listed pump's figures into the current row. The flags say what may be replaced:
// hours, output, unit and cost basis; the cost is always taken. Valve rows and rows without a
// listed pump are left untouched. Unless called from inside another update, it finishes with
// HoursChange, so total, depth and cost follow.
void TIrriPanelForm::ApplyPumpSelection(bool SetHours, bool SetOutput, bool SetUnit, bool SetBasis)
{
    if (ValveMode || !LocateRowPump())
        return;
    const bool wasUpdating = Updating;
    // Raised by hand so that the Puts below do not start the column handlers one by one on a
    // half-filled row. The earlier value is restored at the end rather than false, so a caller's
    // own guard stays up.
    Updating = true;
    try {
        PumpOutput = PumpList->FieldByName(QStringLiteral("Output"))->AsFloat();
        if (!Global::IsEditOrInsert(NewRecs.get()))
            NewRecs->Edit();
        const int unit = PumpList->FieldByName(QStringLiteral("UnitID"))->AsInteger();
        if (SetUnit)
            Put("UnitID", unit);
        if (SetBasis)
            Put("Ho", PumpList->FieldByName(QStringLiteral("Ho"))->AsString());
        Put("Cost", PumpList->FieldByName(QStringLiteral("Cost"))->AsFloat());
        const bool depth = IsDepthUnit(unit);
        // A depth pump gives millimetres or points, not a volume, so the row takes kilolitres or
        // gallons as its unit and the pump's output becomes the rate per hour. Outside the metric
        // system it is multiplied by 100: 0.25 becomes 25 Pts.
        if (depth) {
            if (SetUnit)
                Put("UnitID", MetricSystem() ? iuKiloLitre : iuGallon);
            if (SetHours)
                Put("Hours", 1);
            if (SetOutput)
                Put("AppRatePerHour", MetricSystem() ? PumpOutput : PumpOutput * 100);
        }
        double e = 0;
        // Reset for each row, since CalcFields divides by it. It stays 0 unless exactly one area
        // is worked on and that area has both emitters and an output per emitter.
        TotalEmitters = 0;
        const bool useValves = ConfigFiler::GetConfigBoolean(3, QStringLiteral("UseValves"), false);
        if (EmitterMode || useValves) {
            const TWizardData &d = WizardData();
            const TAreaInfo *area = nullptr;
            // The edited area itself when the edit is limited to it, otherwise the first of the
            // list, which is then the only one. A job of several areas leaves this null, and
            // HoursChange sums its areas instead.
            if (EmitterMode && IsSingleAreaEdit())
                area = EditorApplyOff() && d.EditedArea
                           ? d.EditedArea.get()
                           : (d.AreaList && d.AreaList->Count() > 0 ? d.AreaList->Items(0) : nullptr);
            if (area) {
                // Only the emitter count and the output per emitter are taken from the result; its
                // total is not used here.
                const TEmitterOutput one = SumEmitterOutput(*d.AreaList, area, 1, 0, 0);
                if (one.Emitters > 0 && one.PerEmitter > 0) {
                    e = one.PerEmitter;
                    TotalEmitters = one.Emitters;
                }
            }
            if (SetOutput) {
                // 200 emitters at 4 litres give 800 litres an hour, which becomes 0.8 in a row
                // kept in kilolitres. No conversion is made when the row has no unit, already has
                // the right one, or has one that does not fit a volume.
                if (e > 0) {
                    double out = e * TotalEmitters;
                    const int from = MetricSystem() ? iuLitre : iuGallon;
                    const int to = IntOf(NewRecs.get(), "UnitID");
                    if (to > 0 && to != from && Units::UnitsCompatible(from, to))
                        out = Units::UnitConvert(from, to, out);
                    Put("Output", out);
                } else {
                    if (EmitterMode)
                        PumpOutput *= TotalEmitters;
                    Put("Output", PumpOutput);
                }
            }
            // Hours start at 0 here, and the column carries an above-zero rule, so they have to be
            // entered. The plain pump below starts at 1 hour instead.
            if (SetHours)
                Put("Hours", 0);
        } else if (!depth) {
            if (SetOutput)
                Put("Output", PumpOutput);
            if (SetHours)
                Put("Hours", 1);
        }
    } catch (...) {
        Updating = wasUpdating;
        throw;
    }
    Updating = wasUpdating;
    // Only the outermost call recalculates; inside another update the caller does it once its own
    // values are in place.
    if (!Updating)
        HoursChange();
    // In emitter mode the page chooses the source itself, so the column is open only while the
    // editor loads a stored row.
    if (EmitterMode)
        NewRecs->FieldByName(QStringLiteral("PumpID"))->SetReadOnly(!IsLoadingEdit());
}

// Total from hours: an output of 12 over 5 hours gives 60. An emitter job of several areas has no
// single output, so the total is summed over the area list for these hours, in the row's unit.
void TIrriPanelForm::HoursChange()
{
    Guard(true, [this] {
        if (EmitterMode && IsEmitterPerArea())
            Put("TotOp", SumEmitterOutput(*WizardData().AreaList, nullptr, Value("Hours"),
                                          IntOf(NewRecs.get(), "UnitID"), PumpOutput)
                             .Total);
        else
            Put("TotOp", Value("Output") * Value("Hours"));
        RecalcCostAndDepth();
    });
}

// Not skipped while the editor loads: the total is still set from output and hours, but
// RecalcCostAndDepth returns at once then, so the stored cost and depth stay.
void TIrriPanelForm::OutputChange()
{
    Guard(false, [this] {
        Put("TotOp", Value("Output") * Value("Hours"));
        RecalcCostAndDepth();
    });
}

// Solves a total for whichever quantity is free. A pump with a rated output keeps that output and
// gets new hours: 60 at 12 per hour is 5 hours. A pump without one keeps the hours and gets a new
// output. PanelEntry also calls this on every row after the areas change.
void TIrriPanelForm::TotOpChange()
{
    Guard(true, [this] {
        // Located first, because the test further down reads the pump's output at the PumpList
        // cursor.
        const bool listed = LocateRowPump();
        if (ValveMode) {
            Put("Hours", Global::SafeDivide(Value("TotOp"), Value("Output")));
        } else if (IsDepthPump()) {
            // For a depth pump the depth is the fixed quantity, so the total is worked out again
            // from it and replaces the value in the row.
            Put("TotOp", CalcOutputFromDepth(Value("AppRate"), IntOf(NewRecs.get(), "UnitID")));
            Put("Output", Global::SafeDivide(Value("TotOp"), Value("Hours")));
        } else if (!listed || PumpList->FieldByName(QStringLiteral("Output"))->AsFloat() == 0) {
            Put("Output", Global::SafeDivide(Value("TotOp"), Value("Hours")));
        } else if (!IsEmitterPerArea()) {
            // Emitter jobs over several areas are left out: their total is the sum HoursChange
            // makes from the hours, so the hours are not derived back from it.
            Put("Hours", Global::SafeDivide(Value("TotOp"), Value("Output")));
        }
        RecalcCostAndDepth();
    });
}

// Total from a typed depth, then the rates per hour: 20 mm over 4 hours is 5 mm an hour. Without a
// pump the total is 0. With zero hours the rates keep their values, as there is nothing to divide
// by.
void TIrriPanelForm::AppRateChange()
{
    Guard(false, [this] {
        if (IntOf(NewRecs.get(), "PumpID") > 0)
            Put("TotOp", CalcOutputFromDepth(Value("AppRate"), IntOf(NewRecs.get(), "UnitID")));
        else
            Put("TotOp", 0);
        if (Value("Hours") > 0) {
            Put("AppRatePerHour", Value("AppRate") / Value("Hours"));
            Put("Output", Value("TotOp") / Value("Hours"));
        }
        RecalcCostAndDepth();
    });
}

// The reverse of AppRateChange: 5 mm an hour for 4 hours applies 20 mm, from which total and
// output follow. With zero hours the depth, total and output are left alone and only cost and
// depth are recalculated.
void TIrriPanelForm::AppRatePerHourChange()
{
    Guard(false, [this] {
        if (Value("Hours") > 0) {
            Put("AppRate", Value("AppRatePerHour") * Value("Hours"));
            Put("TotOp", IntOf(NewRecs.get(), "PumpID") > 0
                             ? CalcOutputFromDepth(Value("AppRate"), IntOf(NewRecs.get(), "UnitID"))
                             : 0.0);
            Put("Output", Value("TotOp") / Value("Hours"));
        }
        RecalcCostAndDepth();
    });
}

// Common last step of the quantity handlers; it takes the row's total as settled and derives cost
// and depth from it.
void TIrriPanelForm::RecalcCostAndDepth()
{
    // While a stored job is being loaded its recorded cost and depth must stand, not be replaced
    // by today's pump figures.
    if (IsLoadingEdit())
        return;
    const double t = Value("TotOp");
    // A listed pump gives its current cost; a row whose pump is no longer listed falls back on the
    // cost kept in the row.
    double c = LocateRowPump() ? PumpList->FieldByName(QStringLiteral("Cost"))->AsFloat() : Value("Cost");
    const int unit = IntOf(NewRecs.get(), "UnitID");
    const int pump = IntOf(NewRecs.get(), "PumpID");
    if (ValveMode) {
        // A valve waters only its own paddocks, so the depth is spread over the valve's area. The
        // pump branch below passes 0 for this area.
        Put("AppRate", CalcAppliedDepth(pump, unit, Value("TotalValveArea"), t));
        Put("AppRatePerHour", Global::SafeDivide(Value("AppRate"), Value("Hours")));
        if (LocateRowPump())
            Put("Ho", PumpList->FieldByName(QStringLiteral("Ho"))->AsString());
        // A valve's rate is per kilolitre.
        if (TextOf(NewRecs.get(), "Ho").trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 &&
            MetricSystem())
            c = Units::UnitConvert(unit, iuKiloLitre, c);
        Put("TotCst", CalcPumpCost(TextOf(NewRecs.get(), "Ho"), Value("Hours"), t, c));
    } else {
        // Recorded rows carry no cost basis: a listed pump gives its own (the job editor's rows would otherwise cost
        // by output).
        if (LocateRowPump())
            Put("Ho", PumpList->FieldByName(QStringLiteral("Ho"))->AsString());
        // The "Emitters" source gets the same conversion as a valve, which turns a rate per
        // kilolitre into one per unit of the row: 2 per kilolitre becomes 0.002 for a row in
        // litres.
        if (IsEmittersPump() &&
            TextOf(NewRecs.get(), "Ho").trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 &&
            MetricSystem())
            c = Units::UnitConvert(unit, iuKiloLitre, c);
        Put("TotCst", CalcPumpCost(TextOf(NewRecs.get(), "Ho"), Value("Hours"), t, c));
        Put("AppRate", CalcAppliedDepth(pump, unit, 0, t));
        // A depth pump's hourly rate comes from the pump or from typing, so it is not derived back
        // from the total here.
        if (!IsDepthPump())
            Put("AppRatePerHour", Global::SafeDivide(Value("AppRate"), Value("Hours")));
    }
    // Last, because the cost per hectare needs the total cost just written.
    CalcFields();
}

// Derived display figures, written only while the row is in edit or insert state; otherwise the
// call does nothing. The cost is divided by the valve's area in valve mode and by the job's total
// area otherwise: 100 over 8 gives 12.5.
void TIrriPanelForm::CalcFields()
{
    if (!Global::IsEditOrInsert(NewRecs.get()))
        return;
    if (ValveMode) {
        Put("CostHa", Global::RoundTo2Decimals(Global::SafeDivide(Value("TotCst"), Value("TotalValveArea"))));
        return;
    }
    Put("CostHa", Global::RoundTo2Decimals(Global::SafeDivide(Value("TotCst"), PadWizGlobals::GetJobTotalArea())));
    if (EmitterMode) {
        // TotalEmitters is 0 for a job of several areas, hence SafeDivide; these columns then show
        // "Various" anyway.
        Put("EmitterOutput", Global::SafeDivide(Value("Output"), TotalEmitters));
        Put("EmitterTotOp", Global::SafeDivide(Value("TotOp"), TotalEmitters));
    }
}

// Column layout of emitter mode. It depends on the area count, so it is set again on each entry to
// the page: the total output shows only when several areas are worked on.
void TIrriPanelForm::SetOutputColumns()
{
    TovQuery *q = NewRecs.get();
    const bool perArea = IsEmitterPerArea();
    const QString depth = MetricSystem() ? QStringLiteral("mm.") : QStringLiteral("Pts.");
    ShowEntryFields({{"PumpID", QStringLiteral("Pump")},
                     {"Hours", QStringLiteral("Hours ")},
                     {"TotOp", QStringLiteral("Total~Output")},
                     {"AppRatePerHour", QStringLiteral("Application Rate~ (%1) Per Hour").arg(depth)},
                     {"EmitterOutput", QStringLiteral("Total Output~Per Hour~Per Emitter")},
                     {"EmitterTotOp", QStringLiteral("Total~Output~Per Emitter")},
                     {"AppRate", QStringLiteral("Total %1~Applied~(Ave)").arg(depth)},
                     {"TotCst", QStringLiteral("Total~Cost")},
                     {"CostHa", QStringLiteral("Cost~Per Ha")}});
    q->FieldByName(QStringLiteral("TotOp"))->SetVisible(perArea);
    // Calculated columns are locked for typing but stay open while the job editor loads a stored
    // row. Hours and total cost are the ones left for the user.
    SetEntryReadOnly({QStringLiteral("PumpID"), QStringLiteral("TotOp"), QStringLiteral("AppRatePerHour"),
                      QStringLiteral("EmitterOutput"), QStringLiteral("EmitterTotOp"), QStringLiteral("AppRate")},
                     !IsLoadingEdit());
    // Rows are not added or removed by hand in this mode; StartEmittersRow supplies the row.
    DBNavigator1->setEnabled(false);
    // Comes after visibility and captions are set, because the grid columns are built from the
    // fields.
    Global::SetGridColumnsFromFields(q, Selections);
}

// Layout of valve mode. The selected valves decide which rows exist, so the insert and delete
// buttons and the clear command are hidden, and the columns filled from the valve are locked.
void TIrriPanelForm::SetValveColumns()
{
    TovQuery *q = NewRecs.get();
    q->FieldByName(QStringLiteral("ValveID"))->SetVisible(true);
    q->FieldByName(QStringLiteral("PumpID"))->SetVisible(false);
    SetEntryReadOnly({QStringLiteral("ValveID"), QStringLiteral("PumpID"), QStringLiteral("AppRatePerHour"),
                      QStringLiteral("Output"), QStringLiteral("AppRate")},
                     true);
    ClearAll->setVisible(false);
    DBNavigator1->Button(TPickNavigator::nbInsert)->setVisible(false);
    DBNavigator1->Button(TPickNavigator::nbDelete)->setVisible(false);
    Global::SetGridColumnsFromFields(q, Selections);
}

// Brings the work table in line with the valves of the chosen areas: one row per valve with its
// pump, hourly output, emitter count and area. The query is closed first, as the table is changed
// by direct SQL, and reopened at the end so that the page sees the result.
void TIrriPanelForm::PrepareWorkTableRecordsForSelectedValves()
{
    const TWizardData &d = WizardData();
    NewRecs->Close();
    NewRecs->DisableControls();
    bool missingValve = false, unassigned = false;
    try {
        QList<int> valves;
        for (int i = 0; d.AreaList && i < d.AreaList->Count(); ++i)
            if (const int v = d.AreaList->Items(i)->ValveID; v > 0 && !valves.contains(v))
                valves << v;
        // Removes the rows of valves no longer chosen. Skipped when no area has a valve, since the
        // NOT IN list would be empty.
        if (!valves.isEmpty()) {
            QStringList ids;
            for (int v : valves)
                ids << QString::number(v);
            dbUtil::ExecWorkSQL(
                QStringLiteral("DELETE FROM IrriRecsWork WHERE ValveID NOT IN (%1)").arg(ids.join(QLatin1Char(','))));
        }
        // Only valves with a pump, and links with emitters, are read. A valve lacking either is
        // therefore not found below and is treated like a deleted one.
        std::unique_ptr<TovQuery> links = dbUtil::OpenBoundQuery(
            QStringLiteral(
                "SELECT ValvePdks.ValveID, ValvePdks.PdkID, Valves.Valve, Valves.PumpID, ValvePdks.Emmiters, "
                "PdkStats.EmitterOutput AS EmmiterOutput FROM (Valves INNER JOIN ValvePdks ON "
                "Valves.ValveID = ValvePdks.ValveID) INNER JOIN PdkStats ON ValvePdks.PdkID = "
                "PdkStats.PdkID WHERE (Valves.ClientID = :c) AND (Valves.PumpID > 0) AND "
                "(ValvePdks.Emmiters > 0)"),
            {{QStringLiteral("c"), AppContext::CurrentClientID}});
        int written = 0;
        const int count = d.AreaList ? d.AreaList->Count() : 0;
        // The loop has no step of its own: the inner loop moves i past all neighbouring areas of
        // one valve. Areas of the same valve must therefore stand together in the list, as each
        // run writes the valve's row from its own sums.
        for (int i = 0; i < count;) {
            const int v = d.AreaList->Items(i)->ValveID;
            if (!links->Locate(QStringLiteral("ValveID"), v)) {
                // An area without a valve is passed over in silence; only a recorded valve that
                // cannot be found leads to the message.
                missingValve = missingValve || v > 0;
                ++i;
                continue;
            }
            // Pump and emitter output are read before the inner loop, which moves the links cursor
            // to other paddocks.
            const int pump = links->FieldByName(QStringLiteral("PumpID"))->AsInteger();
            const double perEmitter = links->FieldByName(QStringLiteral("EmmiterOutput"))->AsFloat();
            int emitters = 0;
            double area = 0;
            for (; i < count && d.AreaList->Items(i)->ValveID == v; ++i) {
                TAreaInfo *a = d.AreaList->Items(i);
                // Only paddocks still linked to the valve count towards emitters and area. The
                // valve name and emitter count are also stored in the shared area entry, not just
                // in the row.
                if (links->Locate(QStringLiteral("ValveID;PdkID"), QVariantList{v, a->PdkID})) {
                    a->Valve = links->FieldByName(QStringLiteral("Valve"))->AsString();
                    a->Emitters = links->FieldByName(QStringLiteral("Emmiters"))->AsInteger();
                    emitters += a->Emitters;
                    area += a->WorkedArea;
                } else {
                    unassigned = true;
                }
            }
            int u1 = 0, u2 = 0;
            double f1 = 1, f2 = 1;
            PadWizGlobals::GetIrrigationUnitConversion(true, u1, f1, f2, u2);
            // Paddocks with 100 and 150 emitters at 4 each give 250 * 4 = 1000 in unit u1,
            // converted here to u2, the unit the row is stored with.
            const double output = Units::UnitConvert(u1, u2, emitters * perEmitter);
            // One set of values serves both statements below; the UPDATE has no other use for the
            // client ID than its :c = :c term, which is true for any client.
            const dbUtil::TBoundValues values{{QStringLiteral("v"), v},
                                              {QStringLiteral("p"), pump > 0 ? QVariant(pump) : QVariant()},
                                              {QStringLiteral("u"), u2},
                                              {QStringLiteral("o"), output},
                                              {QStringLiteral("e"), emitters > 0 ? QVariant(emitters) : QVariant()},
                                              {QStringLiteral("a"), area},
                                              {QStringLiteral("c"), AppContext::CurrentClientID}};
            // An existing row gets only its supply figures updated, so hours, total and cost
            // already entered survive coming back to the page. A new valve starts with Applied
            // off.
            if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM IrriRecsWork WHERE ValveID = %1").arg(v),
                                        0, dbUtil::CurrentWorkAlias) > 0)
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE IrriRecsWork SET OutPut = :o, PumpID = :p, UnitID = :u, "
                                                    "TotalValveEmmiters = :e, TotalValveArea = :a WHERE (ValveID = "
                                                    ":v) AND (:c = :c)"),
                                     values, dbUtil::CurrentWorkAlias);
            else
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO IrriRecsWork (ClientID, ValveID, PumpID, UnitID, "
                                                    "Output, TotalValveEmmiters, TotalValveArea, Applied) VALUES (:c, "
                                                    ":v, :p, :u, :o, :e, :a, 0)"),
                                     values, dbUtil::CurrentWorkAlias);
            ++written;
        }
        WizardData().EntryRowCount = written;
    } catch (...) {
        // The error is shown and not passed on, so the lines below still run: controls are enabled
        // again to match DisableControls, and the query is reopened.
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("TIrriPanelForm.PrepareWorkTableRecordsForSelectedValves()"));
    }
    NewRecs->EnableControls();
    NewRecs->Open();
    WireFields();
    // Shown once; the flag stays set so that later visits do not repeat it. When both cases apply,
    // the missing valve is the one reported.
    if (!ValveMessageShown && (missingValve || unassigned)) {
        ValveMessageShown = true;
        const QString check = QStringLiteral(
            "Please check all selected Areas, Rates and Totals for this activity before saving changes.");
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            (missingValve ? QStringLiteral("VEK has found that one or more Valves, previously recorded for this "
                                           "activity, no longer exist.")
                          : QStringLiteral("VEK has found that one or more Paddocks, previously recorded for this "
                                           "activity, are no longer assigned to the Valve recorded.")) +
                QStringLiteral("\n\n") + check,
            VekMessage::mkNote, VekMessage::taCenter);
    }
}

// Adds the one row emitter mode works with. If the list has no source of that name, no row is
// added. It returns straight after setting the pump, since work on the row may move the PumpList
// cursor this loop runs on.
void TIrriPanelForm::StartEmittersRow()
{
    for (PumpList->First(); !PumpList->Eof(); PumpList->Next())
        if (PumpList->FieldByName(QStringLiteral("Pump"))->AsString().compare(EmittersPump, Qt::CaseInsensitive) == 0) {
            NewRecs->Append();
            Put("PumpID", PumpList->FieldByName(QStringLiteral("PumpID"))->AsInteger());
            return;
        }
}

void TIrriPanelForm::ClearAllClick()
{
    if (ValveMode) {
        ClearAllRows();
        return;
    }
    // Opens the locked columns while rows are cleared and the new "Emitters" row is filled; they
    // are locked again afterwards. The valve case above needs neither step.
    if (EmitterMode)
        SetEntryReadOnly({QStringLiteral("PumpID"), QStringLiteral("AppRatePerHour"), QStringLiteral("AppRate")},
                         false);
    ClearAllRows();
    if (EmitterMode) {
        StartEmittersRow();
        SetEntryReadOnly({QStringLiteral("PumpID"), QStringLiteral("AppRatePerHour"), QStringLiteral("AppRate")},
                         !IsLoadingEdit());
    }
}

// Prepares the page for another job. Locked columns are opened before the base class does its
// part, and the work table is emptied by direct SQL, so the query has to be reopened before the
// fields are wired again.
void TIrriPanelForm::PanelNew()
{
    if (EmitterMode)
        SetEntryReadOnly({QStringLiteral("PumpID"), QStringLiteral("AppRatePerHour"), QStringLiteral("Output"),
                          QStringLiteral("TotOp"), QStringLiteral("AppRate")},
                         false);
    TMultiPanelForm::PanelNew();
    ValveMode = WizardData().ValveIrrigation;
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM IrriRecsWork"));
    NewRecs->Close();
    NewRecs->Open();
    WireFields();
    if (!ValveMode && EmitterMode) {
        // A stored job brings its own rows, so the starting row is added only for a new one.
        // SetOutputColumns comes last and locks the calculated columns again.
        if (!WizardData().EditMode)
            StartEmittersRow();
        SetOutputColumns();
    }
}

void TIrriPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    if (EditorLoading())
        WireFields();
    TWizardData &d = WizardData();
    // A change of areas is worked in once: the mark goes into AreaChangeHandled, so coming back to
    // the page does not recalculate rows edited since.
    if (d.AreaChanged && !d.AreaChangeHandled.contains(AreaChangeMark)) {
        d.AreaChangeHandled.insert(AreaChangeMark);
        if (EmitterMode) {
            // Output first, as emitter output depends on the areas, then the totals. The hours,
            // unit and cost basis of each row are kept.
            ApplyToAllRows([this] { ApplyPumpSelection(false, true, false, false); });
            ApplyToAllRows([this] { HoursChange(); });
        } else {
            // Pumps working by depth get a new total from their depth; the other rows keep their
            // total, and their depth and cost per hectare follow the new area.
            ApplyToAllRows([this] { TotOpChange(); });
        }
    }
    SetCostFieldsVisible();
    if (ValveMode) {
        FillPumpCombo();
        // This wires the fields again, so the valve layout is applied after it.
        PrepareWorkTableRecordsForSelectedValves();
        SetValveColumns();
    } else {
        FillPumpCombo();
        if (EmitterMode)
            SetOutputColumns();
        else
            Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
    }
}

void TIrriPanelForm::SaveRecords()
{
    // The row still being typed has to be posted first, or it would not be among the rows saved.
    Global::PostIfEditing(NewRecs.get());
    PanelPost::TIrriPostState state;
    state.EmitterPerArea = IsEmitterPerArea();
    state.ValveMode = ValveMode;
    state.PumpOutput = PumpOutput;
    // On failure EAbort leaves before the DELETE below, so the entries stay in the work table and
    // can be corrected and saved again.
    if (!PanelPost::PostIrriRecsData(NewRecs.get(), state, PadWizard::JobNoForArea))
        throw EAbort();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM IrriRecsWork"));
}
