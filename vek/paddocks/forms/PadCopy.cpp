/*
 * Lets the user copy chosen activity records onto other areas, dates, seasons or a budget, and
 * writes the copies in one transaction. Prepare sorts the items, picks the copy mode from the PABR
 * context and hides the steps that mode does not need; ticks in the grid and the area dialog then
 * fill FSelected and FAreas. Apply hands these to a TPadCopyApply, which first settles the sowing
 * crop codes, asking the user where needed, and then writes record by record. Items name their
 * source rows by dataset and record number, so those datasets must stay open and keep their row
 * order while the form is up. Wizard data and the PABR context are shared with the rest of the
 * program and are put back after being borrowed.
 */
#include "vek/paddocks/forms/PadCopy.h"

#include "vek/paddocks/forms/PdkBudgetsMaint.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/CropClash.h"
#include "vek/entry/dbDirect.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/RecsDatasets.h"
#include "vek/records/VineRows.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/ListFillRecords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QString FormCaption = QStringLiteral("Copy Activities");
const QString NoSelection = QStringLiteral("Please select some Activities to copy before proceeding.");

// ---- Fields of a record row; a missing field reads as 0 or empty and is not written.
TField *Fld(TDataSet *DataSet, const char *Name)
{
    return DataSet->FindField(QLatin1String(Name));
}
// A null field reads as 0 just like a missing one, so callers cannot tell the two apart; where
// that matters, as for TotalWater, the field is tested directly.
double Num(TDataSet *DataSet, const char *Name)
{
    TField *f = Fld(DataSet, Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
// Default stands in for both a missing and a null field. The crop and variety lookups pass -1, so
// that "none" is not mistaken for an ID of 0.
int Int(TDataSet *DataSet, const char *Name, int Default = 0)
{
    TField *f = Fld(DataSet, Name);
    return f && !f->IsNull() ? f->AsInteger() : Default;
}
QString Str(TDataSet *DataSet, const char *Name)
{
    TField *f = Fld(DataSet, Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}
void SetNum(TDataSet *DataSet, const char *Name, double Value)
{
    if (TField *f = Fld(DataSet, Name))
        f->SetAsFloat(Value);
}
void SetInt(TDataSet *DataSet, const char *Name, int Value)
{
    if (TField *f = Fld(DataSet, Name))
        f->SetAsInteger(Value);
}
void SetStr(TDataSet *DataSet, const char *Name, const QString &Value)
{
    if (TField *f = Fld(DataSet, Name))
        f->SetAsString(Value);
}
void ClearFld(TDataSet *DataSet, const char *Name)
{
    if (TField *f = Fld(DataSet, Name))
        f->Clear();
}

// Value per From units as much per To units; nothing per nothing is nothing.
double Scale(double Value, double From, double To)
{
    // For example a cost of 120 on an area of 40 becomes 120 / 40 * 25 = 75 on an area of 25. The
    // zero test keeps a source without an area from writing infinity into the copy.
    return From == 0 ? 0 : Value / From * To;
}

// Record numbers count from 1. The check catches a dataset that was closed, or that shrank, after
// the item was listed; without it SetRecNo would be given a row that is not there.
bool BookmarkValid(const TCopyInfo &Item)
{
    return Item.DataSet && Item.DataSet->Active() && Item.RecNo >= 1 && Item.RecNo <= Item.DataSet->RecordCount();
}

// Moves the cursor of a dataset that other items may share, so the values of one item have to be
// read before the next item is made current.
bool MakeCurrent(const TCopyInfo &Item)
{
    if (!BookmarkValid(Item))
        return false;
    Item.DataSet->SetRecNo(Item.RecNo);
    return true;
}

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// Budget mode on a chosen budget for a while; the caller's PABR state comes back however the while ends.
class TBudgetModeScope {
public:
    // The context is copied in the initialiser list, before SetBudgetMode can alter it. A budget
    // ID of 0 turns the whole scope into a no-op, which lets callers declare it unconditionally.
    explicit TBudgetModeScope(int BudgetID) : FSaved(PABR::Context()), FOn(BudgetID > 0)
    {
        if (FOn)
            PadGlobals::SetBudgetMode(true, BudgetID);
    }
    // Leaves the temporary budget first, then enters the caller's own budget again if there was
    // one, and lastly assigns the saved context. An exception must not leave here: the scope may
    // be unwinding from a failed apply.
    ~TBudgetModeScope()
    {
        if (!FOn)
            return;
        try {
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
            // Going back to the caller's budget takes a real SetBudgetMode call, since assigning
            // the saved context alone would not redo the other work that the mode switch does.
            if (FSaved.CurrentPABRMode == PABR::ptBudget)
                PadGlobals::SetBudgetMode(true, FSaved.CurrentPABRID);
        } catch (...) {
            // Only the summary datasets' table names were being put back; the next open repoints them.
        }
        // Assigned outside the try, so the context's fields return to their old values even when
        // one of the mode switches raised.
        PABR::Context() = FSaved;
    }
    // A copy would restore the saved context a second time, at the end of its own life.
    TBudgetModeScope(const TBudgetModeScope &) = delete;
    TBudgetModeScope &operator=(const TBudgetModeScope &) = delete;

private:
    PABR::TPABRContext FSaved;
    bool FOn;
};

// The crop code a sowing copy gets on a target area, and whether it stays a main crop.
struct TCropChoice {
    QString Code;
    // False for a re-seeding or a perennial replacement; WriteOne then makes no crop statistics
    // record for the sowing.
    bool MainCrop = true;
};

// The source crop a code was worked out for, and the target area's index.
QString CropKey(int PABRID, int PdkID, const QString &Year, const QString &CropCode, int AreaIndex)
{
    // Paddock 12, year 2024, crop A and the second target area give "0|12|2024|A|1" for a PABR ID
    // of 0. WorkOutCropCodes stores under this key and WriteOne looks it up, so both must build it
    // from the same source fields.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::number(PABRID), QString::number(PdkID), Year, CropCode, QString::number(AreaIndex));
}

// Replaces the first digit of a caption and leaves the rest: "Step &1 : Apply..." with 4 becomes
// "Step &4 : Apply...". One character is written, so Number has to stay within 0 to 9.
QString StepText(const QString &Text, int Number)
{
    QString t = Text;
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i).isDigit()) {
            t[i] = QChar(u'0' + Number);
            break;
        }
    return t;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The form

TPadCopyForm::TPadCopyForm(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("PadCopyForm"));
    setWindowTitle(FormCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);

    paTitle = new QLabel(FormCaption, this);
    paTitle->setObjectName(QStringLiteral("paTitle"));
    QFont big = paTitle->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    paTitle->setFont(big);
    layout->addWidget(paTitle);

    // Builds one numbered step as a panel with a bold heading and returns the panel's layout for
    // further rows. As the step's controls are children of the panel, hiding the panel removes the
    // whole step, which Prepare relies on.
    auto step = [&](QWidget *&Panel, QLabel *&Label, const char *Name, const QString &Text) {
        Panel = new QWidget(this);
        Panel->setObjectName(QLatin1String(Name));
        auto *v = new QVBoxLayout(Panel);
        v->setContentsMargins(0, 0, 0, 0);
        Label = new QLabel(Text, Panel);
        QFont bold = Label->font();
        bold.setBold(true);
        Label->setFont(bold);
        v->addWidget(Label);
        layout->addWidget(Panel);
        return v;
    };

    QVBoxLayout *v = step(paBudget, lblStepBudget, "paBudget",
                          QStringLiteral("Step &1 : Select the Budget to assign the selected Activities..."));
    auto *budgetRow = new QHBoxLayout;
    cbBudgets = new QComboBox(paBudget);
    cbBudgets->setObjectName(QStringLiteral("cbBudgets"));
    cbBudgets->setMinimumWidth(260);
    // The buddy makes the number in the step's caption work as a shortcut: the mnemonic after "&"
    // moves the focus to this control. SetStepNumbers changes the digit and so the shortcut with
    // it.
    lblStepBudget->setBuddy(cbBudgets);
    btnBudgetNew = new QPushButton(QStringLiteral("New..."), paBudget);
    btnBudgetNew->setObjectName(QStringLiteral("btnBudgetNew"));
    btnEditBudget = new QPushButton(QStringLiteral("Edit..."), paBudget);
    btnEditBudget->setObjectName(QStringLiteral("btnEditBudget"));
    budgetRow->addWidget(cbBudgets, 1);
    budgetRow->addWidget(btnBudgetNew);
    budgetRow->addWidget(btnEditBudget);
    v->addLayout(budgetRow);
    auto *timingRow = new QHBoxLayout;
    lblTimings = new QLabel(QStringLiteral("Adjust Job &Timings :"), paBudget);
    cbTimings = new QComboBox(paBudget);
    cbTimings->setObjectName(QStringLiteral("cbTimings"));
    lblTimings->setBuddy(cbTimings);
    timingRow->addWidget(lblTimings);
    timingRow->addWidget(cbTimings);
    timingRow->addStretch(1);
    v->addLayout(timingRow);
    // The timing row stays hidden until FillTimings knows whether the budget runs in months or
    // weeks.
    lblTimings->setVisible(false);
    cbTimings->setVisible(false);

    v = step(paActivities, lblStepActivities, "paActivities",
             QStringLiteral("Step &2 : Select the Activities you want to copy..."));
    ActivityGrid = new TStringGrid(paActivities);
    ActivityGrid->setObjectName(QStringLiteral("ActivityGrid"));
    ActivityGrid->SetFixedCols(0);
    ActivityGrid->SetFixedRows(1);
    // One header row and one blank row; the grid keeps this shape when there is nothing to list,
    // and FillCopyItems uses the blank row for its first item.
    ActivityGrid->SetRowCount(2);
    ActivityGrid->SetDefaultRowHeight(20);
    ActivityGrid->SetScrollBars(ssVertical);
    ActivityGrid->setMinimumHeight(180);
    lblStepActivities->setBuddy(ActivityGrid);
    v->addWidget(ActivityGrid, 1);
    auto *selectRow = new QHBoxLayout;
    SelectAll = new QPushButton(QStringLiteral("S&elect All"), paActivities);
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    Invert = new QPushButton(QStringLiteral("&Invert"), paActivities);
    Invert->setObjectName(QStringLiteral("Invert"));
    btnInfo = new QPushButton(QStringLiteral("&More Info"), paActivities);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    selectRow->addWidget(SelectAll);
    selectRow->addWidget(Invert);
    selectRow->addStretch(1);
    selectRow->addWidget(btnInfo);
    v->addLayout(selectRow);

    v = step(paDate, lblStepDate, "paDate",
             QStringLiteral("Step &3 : Select a new Date and/or Season to assign to the selected Activities..."));
    auto *dateRow = new QHBoxLayout;
    auto *lblDate = new QLabel(QStringLiteral("Date :"), paDate);
    edTheDate = new TovDBDateEdit(paDate);
    edTheDate->setObjectName(QStringLiteral("edTheDate"));
    lblStepDate->setBuddy(edTheDate);
    auto *lblSeason = new QLabel(QStringLiteral("Season :"), paDate);
    edSeason = new TwwDBSpinEdit(paDate);
    edSeason->setObjectName(QStringLiteral("edSeason"));
    edSeason->SetUnboundDataType(wwEdtInteger);
    dateRow->addWidget(lblDate);
    dateRow->addWidget(edTheDate);
    dateRow->addSpacing(20);
    dateRow->addWidget(lblSeason);
    dateRow->addWidget(edSeason);
    dateRow->addStretch(1);
    v->addLayout(dateRow);

    v = step(paAreas, lblStepAreas, "paAreas",
             QStringLiteral("Step &4 : Select Area's to assign to the selected Activities..."));
    auto *areaRow = new QHBoxLayout;
    ChooseAreas = new QPushButton(QStringLiteral("Select A&reas..."), paAreas);
    ChooseAreas->setObjectName(QStringLiteral("ChooseAreas"));
    lbAreas = new QListWidget(paAreas);
    lbAreas->setObjectName(QStringLiteral("lbAreas"));
    lbAreas->setMaximumHeight(70);
    // The list just displays the chosen areas; they are changed through the area dialog.
    lbAreas->setSelectionMode(QAbstractItemView::NoSelection);
    areaRow->addWidget(ChooseAreas, 0, Qt::AlignTop);
    areaRow->addWidget(lbAreas, 1);
    v->addLayout(areaRow);
    lblStepAreas->setBuddy(ChooseAreas);
    lblSowingNote = new QLabel(QStringLiteral("Please note : If you have selected a Seeding / Planting activity to "
                                              "copy, then only paddocks will be  available in the Area Selection "
                                              "screen."),
                               paAreas);
    lblSowingNote->setWordWrap(true);
    v->addWidget(lblSowingNote);

    v = step(paOptions, lblStepOptions, "paOptions", QStringLiteral("Step &5 : Other Options..."));
    cbxLink = new QCheckBox(QStringLiteral("&Link each Activity over Multiple Areas?"), paOptions);
    cbxLink->setObjectName(QStringLiteral("cbxLink"));
    lblStepOptions->setBuddy(cbxLink);
    v->addWidget(cbxLink);
    lblLinkInfo = new QLabel(QStringLiteral("(Ticked, each copied Activity becomes one Job over all of the selected "
                                            "Areas; otherwise each Area gets Jobs of its own.)"),
                             paOptions);
    lblLinkInfo->setWordWrap(true);
    v->addWidget(lblLinkInfo);
    cbxRelocate = new QCheckBox(QStringLiteral("Relocate current &view to copied Activities?"), paOptions);
    cbxRelocate->setObjectName(QStringLiteral("cbxRelocate"));
    v->addWidget(cbxRelocate);
    v->addSpacing(5);

    v = step(paApply, lblStepApply, "paApply", QStringLiteral("Step &6 : Apply..."));
    auto *applyRow = new QHBoxLayout;
    btnApply = new QPushButton(QStringLiteral("&Apply"), paApply);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    lblStepApply->setBuddy(btnApply);
    btnClose = new QPushButton(QStringLiteral("&Cancel"), paApply);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), paApply);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    applyRow->addWidget(btnApply);
    applyRow->addStretch(1);
    applyRow->addWidget(btnClose);
    applyRow->addWidget(btnHelp);
    v->addLayout(applyRow);

    // Every handler reports its own failure; nothing leaves a slot.
    auto guarded = [this](const QString &Routine, const std::function<void()> &Step) {
        // An exception must not escape into Qt's event loop, so it ends here in an error box. The
        // busy cursor is reset first, as a failing step may have left it on.
        try {
            Step();
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), Routine);
        }
    };
    edTheDate->OnChange = [this, guarded] {
        guarded(QStringLiteral("TPadCopyForm.edTheDateChange"), [this] { edTheDateChange(); });
    };
    connect(ChooseAreas, &QPushButton::clicked, this, [this, guarded] {
        guarded(QStringLiteral("TPadCopyForm.ChooseAreasClick"), [this] { ChooseAreasClick(); });
    });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    connect(SelectAll, &QPushButton::clicked, this, [this] { SelectAllClick(); });
    connect(Invert, &QPushButton::clicked, this, [this] { InvertClick(); });
    connect(btnInfo, &QPushButton::clicked, this, [this] { btnInfoClick(); });
    // This signal also fires when code changes the index, which is why the places that refill the
    // list block the combo's signals and call cbBudgetsChange once themselves.
    connect(cbBudgets, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, guarded](int) {
        guarded(QStringLiteral("TPadCopyForm.cbBudgetsChange"), [this] { cbBudgetsChange(); });
    });
    connect(btnBudgetNew, &QPushButton::clicked, this, [this, guarded] {
        guarded(QStringLiteral("TPadCopyForm.btnBudgetNewClick"), [this] { btnBudgetNewClick(false); });
    });
    connect(btnEditBudget, &QPushButton::clicked, this, [this, guarded] {
        guarded(QStringLiteral("TPadCopyForm.btnBudgetNewClick"), [this] { btnBudgetNewClick(true); });
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });

    ActivityGrid->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState) {
        // The last column holds the rate or quantity and is drawn to the right. The row's colours
        // are worked out from FSelected at each paint, so a change of selection needs a repaint
        // and nothing more.
        const int alignment = Col == ActivityGrid->ColCount() - 1 ? PadGlobals::daRight : PadGlobals::daLeft;
        const PadGlobals::TCopyRowStyle style =
            PadGlobals::SetCopyGridRowColours(ActivityGrid, &FSelected, FBands, Row, alignment);
        P.fillRect(Rect, style.Background);
        P.setPen(style.Text);
        const QRect text = Rect.adjusted(2, 0, -2, 0);
        const Qt::Alignment align = style.Alignment == PadGlobals::daRight    ? Qt::AlignRight
                                    : style.Alignment == PadGlobals::daCentre ? Qt::AlignHCenter
                                                                              : Qt::AlignLeft;
        P.drawText(text, int(align | Qt::AlignVCenter), ActivityGrid->Cells(Col, Row));
    };
    // Mouse presses arrive at the viewport and key presses at the grid itself, hence the filter on
    // both.
    ActivityGrid->viewport()->installEventFilter(this);
    ActivityGrid->installEventFilter(this);

    // Today, its season, and the options as last left.
    edTheDate->SetValue(std::floor(SysUtils::Date()));
    // Called directly so that the season box and the buttons are set up here without depending on
    // SetValue to fire OnChange.
    edTheDateChange();
    cbxLink->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadCopyLink"), false));
    cbxRelocate->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadCopyRelocate"), true));
    resize(620, 640);
}

// Saves the two options and gives up the areas. The steps sit in separate try blocks so that a
// failure to save the options does not keep the areas and the map from being released, and so that
// nothing is thrown out of the destructor.
TPadCopyForm::~TPadCopyForm()
{
    try {
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("PadCopyLink"), cbxLink->isChecked());
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("PadCopyRelocate"), cbxRelocate->isChecked());
    } catch (...) {
    }
    try {
        // The wizard's list object outlives the form; it is emptied of the areas the dialog left
        // in it, not destroyed.
        if (WizardData().AreaList)
            WizardData().AreaList->ClearAndFree();
        // Counterpart of the PrepareDataEntryMap call in ChooseAreasClick.
        PadGlobals::ReleaseDataEntryMap();
    } catch (...) {
    }
    FAreas.ClearAndFree();
}

bool TPadCopyForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // A press toggles the row under the mouse and is swallowed even when it hits no cell, so the
    // grid does not start its own cell selection.
    if (Watched == ActivityGrid->viewport() && Event->type() == QEvent::MouseButtonPress) {
        int col = 0, row = 0;
        if (ActivityGrid->MouseToCell(static_cast<QMouseEvent *>(Event)->pos(), col, row))
            ActivityGridMouseDown(row);
        return true;
    }
    // Column widths follow the viewport, which can change without the form being resized, for
    // instance when a scroll bar appears. The event still goes on to the base class.
    if ((Watched == ActivityGrid || Watched == ActivityGrid->viewport()) && Event->type() == QEvent::Resize)
        FormResize();
    if (Watched == ActivityGrid && Event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(Event)->text();
        // The space bar toggles the current row. Other keys fall through, so the arrow keys still
        // move through the grid.
        if (!text.isEmpty() && text.at(0) == QLatin1Char(' ')) {
            ActivityGridKeyPress(text.at(0));
            return true;
        }
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

// Has to succeed before the form is shown; on false the user has been told and there is nothing to
// choose from. The flags are stored first, because filling the grid reads them.
bool TPadCopyForm::Prepare(const TCopyInfoList &Items, const QString &Season, quint8 Flags, int PdkID)
{
    FFlags = Flags;
    FPdkID = PdkID;
    if (Items.isEmpty()) {
        Note(FormCaption, QStringLiteral("No Activities were found for copying.") + QStringLiteral("\n\n") +
                              QStringLiteral("Copyable Activities include...") + QStringLiteral("\n\n") +
                              QStringLiteral("Planting, Chemical Spraying Applications, Fertilising, Irrigation, "
                                             "Machinery and Manual Tasks, and Sundry Items."));
        return false;
    }
    // A season that is not a number counts as 1900. The source season is the base for the year
    // shift of copies into a budget and is the target season when copying within one.
    bool number = false;
    FSourceSeason = Season.trimmed().toInt(&number);
    if (!number)
        FSourceSeason = 1900;
    // Null entries are dropped. FItems keeps the items alive for the form's lifetime, which the
    // plain pointers in the grid and in FSelected depend on.
    for (const auto &item : Items)
        if (item)
            FItems.append(item);
    // The stable sort keeps equal items in the order they came in. Apply sorts the selection by
    // the same comparison, so the copies are written in the order listed.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto &A, const auto &B) { return PadGlobals::CompareCopyInfo(*A, *B); });
    FillCopyItems();
    // The date is needed even in the modes that hide it: UpdateEnabling keeps Apply disabled
    // without a valid date.
    edTheDate->SetValue(std::floor(SysUtils::Date()));
    edTheDateChange();

    const PABR::TPABRContext &context = PABR::Context();
    // The conversion setting is tested before the budget mode, so a conversion started from within
    // a budget still counts as a copy to a budget.
    if (context.PABRConversion == 6)
        FMode = cmToBudget;
    else if (context.CurrentPABRMode == PABR::ptBudget)
        FMode = cmWithinBudget;
    else
        FMode = cmActuals;
    switch (FMode) {
    case cmWithinBudget:
        // Within a budget the copies keep the date and season of their source, so there is nothing
        // to choose in the budget and date steps.
        paDate->setVisible(false);
        paBudget->setVisible(false);
        FTargetSeason = FSourceSeason;
        break;
    case cmToBudget: {
        setWindowTitle(context.CurrentPABRMode == PABR::ptBudget
                           ? QStringLiteral("Copy Activities to Budget")
                           : QStringLiteral("Copy Actuals activities to Budget for the selected Paddock"));
        {
            // Filling the combo would otherwise run cbBudgetsChange during the fill, possibly on a
            // half-built list.
            const QSignalBlocker block(cbBudgets);
            PABR::FillBudgetNamesCombo(cbBudgets, false);
            cbBudgets->setCurrentIndex(cbBudgets->count() > 0 ? 0 : -1);
        }
        // Skipped for an empty list, because cbBudgetsChange raises when no budget is chosen.
        // Apply then stays disabled until the user makes a budget.
        if (cbBudgets->count() > 0)
            cbBudgetsChange();
        paDate->setVisible(false);
        // Hiding this box also switches relocation off, since Apply ignores its tick while it is
        // hidden.
        cbxRelocate->setVisible(false);
        break;
    }
    case cmActuals:
        paBudget->setVisible(false);
        break;
    }
    paTitle->setText(windowTitle());
    // The numbering depends on which panels were hidden above, so it comes after the mode switch.
    SetStepNumbers();
    UpdateEnabling();
    return true;
}

// Renumbers the steps without gaps. Within a budget the budget and date steps are hidden, so
// Activities, Areas, Options and Apply become 1, 2, 3 and 4.
void TPadCopyForm::SetStepNumbers()
{
    int n = 0;
    const std::initializer_list<std::pair<QWidget *, QLabel *>> steps = {
        {paBudget, lblStepBudget}, {paActivities, lblStepActivities}, {paDate, lblStepDate},
        {paAreas, lblStepAreas},   {paOptions, lblStepOptions},       {paApply, lblStepApply}};
    for (const auto &[panel, label] : steps)
        if (!panel->isHidden())
            label->setText(StepText(label->text(), ++n));
}

// Returns the items in row order, leaving out rows without an object, so the blank row of an empty
// grid yields an empty list.
QList<const TCopyInfo *> TPadCopyForm::ListedItems() const
{
    QList<const TCopyInfo *> listed;
    for (int r = ActivityGrid->FixedRows(); r < ActivityGrid->RowCount(); ++r)
        if (const void *item = Global::GridObject(ActivityGrid, 0, r))
            listed << static_cast<const TCopyInfo *>(item);
    return listed;
}

// Rebuilds the grid from FItems and ties each row to its item through the object of column 0,
// which is how clicks find their record. Failures are reported here and do not reach Prepare.
void TPadCopyForm::FillCopyItems()
{
    try {
        // The lowest flag bit adds the date column. It also decides whether records that look
        // alike are merged further down.
        const bool dates = FFlags & 1;
        ActivityGrid->SetColCount(dates ? 4 : 3);
        ActivityGrid->SetRowCount(2);
        for (int c = 0; c < ActivityGrid->ColCount(); ++c)
            ActivityGrid->SetCells(c, 1, QString());
        // Without an object, row 1 counts as free for the first item.
        Global::SetGridObject(ActivityGrid, 0, 1, nullptr);
        QStringList header{QStringLiteral("Activity")};
        if (dates)
            header << QStringLiteral("Date");
        header << QStringLiteral("Item") << QStringLiteral("Rate") + QStringLiteral(" / ") + QStringLiteral("Qty");
        for (int c = 0; c < header.size(); ++c)
            ActivityGrid->SetCells(c, 0, header.at(c));
        const QString shortDate = SysUtils::FormatSettings().ShortDateFormat;
        for (const auto &item : FItems) {
            if (!BookmarkValid(*item))
                continue;
            // With no date column, records that differ in date alone would look identical. The
            // first in sort order gets the row and the later ones are left out, so they can be
            // neither selected nor copied. The type is compared too, so a plan and an actual with
            // equal texts keep separate rows.
            if (!dates) {
                bool listed = false;
                for (const TCopyInfo *other : ListedItems())
                    if (other->PabrType == item->PabrType &&
                        other->ActivityName.compare(item->ActivityName, Qt::CaseInsensitive) == 0 &&
                        other->ItemText.compare(item->ItemText, Qt::CaseInsensitive) == 0 &&
                        other->RateText.compare(item->RateText, Qt::CaseInsensitive) == 0) {
                        listed = true;
                        break;
                    }
                if (listed)
                    continue;
            }
            int row = 1;
            // The first item takes over the blank row 1; later ones add a row. After three items
            // the grid has four rows including the header.
            if (Global::GridObject(ActivityGrid, 0, 1)) {
                row = ActivityGrid->RowCount();
                ActivityGrid->SetRowCount(row + 1);
            }
            QStringList cells{item->ActivityName};
            if (dates)
                cells << SysUtils::FormatDateTime(shortDate, item->TheDate);
            cells << item->ItemText << item->RateText;
            for (int c = 0; c < cells.size(); ++c)
                ActivityGrid->SetCells(c, row, cells.at(c));
            // The grid stores plain pointers to non-const, hence the cast; ListedItems and the
            // click handler read the item back as const. The grid does not own it.
            Global::SetGridObject(ActivityGrid, 0, row, const_cast<TCopyInfo *>(item.get()));
        }
        FormResize();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FillCopyItems()"));
    }
}

// Fixed widths for the activity and date columns, with the rest shared 60 to 40. At a viewport
// width of 600 with dates and lines of 1 pixel, 600 - 170 - 80 - 2 - 4 = 344 is left: 206 for the
// item and 138 for the rate. The floor of 40 keeps widths positive in a very narrow grid.
void TPadCopyForm::FormResize()
{
    const bool dates = FFlags & 1;
    const int first = 170, date = dates ? 80 : 0;
    ActivityGrid->SetColWidths(0, first);
    if (dates)
        ActivityGrid->SetColWidths(1, date);
    const int left =
        std::max(40, ActivityGrid->viewport()->width() - first - date - 2 * ActivityGrid->GridLineWidth() - 4);
    const int itemCol = dates ? 2 : 1;
    ActivityGrid->SetColWidths(itemCol, left * 60 / 100);
    // Taken as the remainder instead of as 40 percent, so that integer rounding loses no pixel.
    ActivityGrid->SetColWidths(itemCol + 1, left - left * 60 / 100);
}

void TPadCopyForm::resizeEvent(QResizeEvent *Event)
{
    T_KeyForm::resizeEvent(Event);
    FormResize();
}

// Flips an item's selection; a null item, as from the blank row, is ignored. Items are appended in
// the order they are clicked, so FSelected is not in record order until Apply sorts its copy.
void TPadCopyForm::ToggleItem(const TCopyInfo *Item)
{
    if (!Item)
        return;
    // removeAll returns how many entries it removed; 0 means the item was not selected, so it is
    // added.
    if (!FSelected.removeAll(Item))
        FSelected.append(Item);
    ActivityGrid->InvalidateGrid();
    UpdateEnabling();
}

// Clicks on the header row and rows out of range do nothing. The space bar comes through here as
// well, with the grid's current row.
void TPadCopyForm::ActivityGridMouseDown(int Row)
{
    if (Row >= ActivityGrid->FixedRows() && Row < ActivityGrid->RowCount())
        ToggleItem(static_cast<const TCopyInfo *>(Global::GridObject(ActivityGrid, 0, Row)));
}

void TPadCopyForm::ActivityGridKeyPress(QChar Key)
{
    if (Key == QLatin1Char(' '))
        ActivityGridMouseDown(ActivityGrid->Row());
}

void TPadCopyForm::SelectAllClick()
{
    // The button's caption is the only record of which way the next click goes. This text must
    // match the one set in the constructor and below, or the button would stop selecting.
    const bool all = SelectAll->text() == QLatin1String("S&elect All");
    FSelected.clear();
    // Takes the listed items, not FItems, so records merged into another row or without a valid
    // row are not selected unseen.
    if (all)
        FSelected = ListedItems();
    SelectAll->setText(all ? QStringLiteral("S&elect None") : QStringLiteral("S&elect All"));
    ActivityGrid->InvalidateGrid();
    UpdateEnabling();
}

void TPadCopyForm::InvertClick()
{
    // Works on a list of the rows, not on FSelected itself, which changes inside the loop.
    for (const TCopyInfo *item : ListedItems())
        if (!FSelected.removeAll(item))
            FSelected.append(item);
    ActivityGrid->InvalidateGrid();
    UpdateEnabling();
}

bool TPadCopyForm::DateValid() const
{
    // A value of 0 or less counts as no date.
    return edTheDate->Value() > 0;
}

void TPadCopyForm::edTheDateChange()
{
    // A new valid date overwrites the season, including one typed by hand; to copy into another
    // season it has to be entered after the date. An invalid date leaves the season as it was.
    if (DateValid())
        edSeason->setText(QString::number(PadGlobals::CalculateSeason(edTheDate->Value())));
    UpdateEnabling();
}

// The ID is kept in the object slot of the combo's item. 0 means nothing is chosen, which the
// callers treat as no budget.
int TPadCopyForm::ChosenBudgetID() const
{
    const int index = cbBudgets->currentIndex();
    return index < 0 ? 0 : Global::SlotID(Global::ItemObject(cbBudgets, index));
}

// Apply needs at least one activity, one area, a valid date and, when copying to a budget, a
// budget. Nothing watches these values, so each handler that changes one has to call this
// afterwards.
void TPadCopyForm::UpdateEnabling()
{
    const bool budget = FMode != cmToBudget || ChosenBudgetID() > 0;
    btnApply->setEnabled(!FSelected.isEmpty() && FAreas.Count() > 0 && DateValid() && budget);
    if (FMode == cmToBudget) {
        // The area dialog runs in the mode of the chosen budget, so it cannot open before there is
        // one.
        ChooseAreas->setEnabled(budget);
        btnEditBudget->setEnabled(budget);
    }
}

// Offers shifts of up to 6 months or 26 weeks either way. The signed count is stored as the item's
// data, where Apply reads it: "Down by 2 Weeks" carries -2. Refilling puts the choice back to
// "None".
void TPadCopyForm::FillTimings()
{
    const int periods = FMonthly ? 6 : 26;
    const QString one = FMonthly ? QStringLiteral("Month") : QStringLiteral("Week");
    const QString many = FMonthly ? QStringLiteral("Months") : QStringLiteral("Weeks");
    const QSignalBlocker block(cbTimings);
    cbTimings->clear();
    for (int n = -periods; n <= periods; ++n) {
        if (n == 0) {
            cbTimings->addItem(QStringLiteral("None"), 0);
            continue;
        }
        const int count = std::abs(n);
        cbTimings->addItem(QStringLiteral("%1 %2 %3")
                               .arg(n < 0 ? QStringLiteral("Down by") : QStringLiteral("Up by"))
                               .arg(count)
                               .arg(count == 1 ? one : many),
                           n);
    }
    // The entries run from -periods to periods, so index periods is the one for 0: "None" is at
    // index 6 of 13 for months and at 26 of 53 for weeks.
    cbTimings->setCurrentIndex(periods);
    lblTimings->setVisible(true);
    cbTimings->setVisible(true);
}

// Loads the chosen budget's period, type and season into the form. It raises when no budget is
// chosen or its row is gone; the slots turn that into a message, while a call from Prepare passes
// it on to the caller.
void TPadCopyForm::cbBudgetsChange()
{
    const int budgetID = ChosenBudgetID();
    if (budgetID <= 0)
        throw Exception(QStringLiteral("Unable to retrieve valid BudgetID"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT StartOrRecheckedDate, EndDate, BudgetType, Season FROM PABR WHERE PABRID = %1")
            .arg(budgetID),
        dbUtil::ooReRaise);
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Unable to retrieve details for Budget!"));
    // The budget's limits are cut to whole days, the unit BudgetCopyDate compares them in.
    FFirstPeriod = std::floor(Num(q.get(), "StartOrRecheckedDate"));
    FLastPeriod = std::floor(Num(q.get(), "EndDate"));
    // Type 0, which a null type also reads as, means monthly periods; other values mean weekly
    // ones. It has to be set before FillTimings, which builds its list from it.
    FMonthly = Int(q.get(), "BudgetType") == 0;
    FTargetSeason = Int(q.get(), "Season");
    edSeason->setText(QString::number(FTargetSeason));
    FillTimings();
    UpdateEnabling();
}

// Serves both New and Edit; New starts from NoPABRID. If no budget dialog is registered the user
// gets a note and the list stays as it is.
void TPadCopyForm::btnBudgetNewClick(bool Edit)
{
    int budgetID = Edit ? ChosenBudgetID() : PABR::NoPABRID;
    const auto &budgetDialog = Registry::Entry<PadCopy::TBudgetDialogHook>();
    const bool ok = budgetDialog ? budgetDialog(budgetID) : false;
    if (!budgetDialog)
        Note(windowTitle(), QStringLiteral("The budget screen is not available on this system."));
    if (!ok)
        return;
    {
        const QSignalBlocker block(cbBudgets);
        // The objects are cleared while the items that carry them still exist; after clear() they
        // could not be reached through the combo.
        Global::ClearObjects(cbBudgets);
        cbBudgets->clear();
        PABR::FillBudgetNamesCombo(cbBudgets, false);
        // Searches for the ID as it stands after the dialog and falls back to the first budget
        // when it is not in the list.
        int index = 0;
        for (int i = 0; i < cbBudgets->count(); ++i)
            if (Global::SlotID(Global::ItemObject(cbBudgets, i)) == budgetID)
                index = i;
        cbBudgets->setCurrentIndex(cbBudgets->count() > 0 ? index : -1);
    }
    // The signals were blocked above, so the budget's details are loaded here, even when the same
    // index is chosen again: an edit may have changed its dates.
    cbBudgetsChange();
}

void TPadCopyForm::btnInfoClick()
{
    QString text = QStringLiteral("Please note that the following items are not copied") + QStringLiteral("...") +
                   QStringLiteral("\n\n") + QStringLiteral("Batch Numbers detail records") + QLatin1Char('\n') +
                   QStringLiteral("Staff and Contract labour detail records") + QLatin1Char('\n') +
                   QStringLiteral("Seed Dressings records");
    // The line about row selections appears when row tracking is on, as there are no such records
    // to check otherwise.
    if (PadGlobals::RowTrackingOn())
        text += QLatin1Char('\n') + QStringLiteral("Row selection detail records");
    text += QStringLiteral("\n\n") + QStringLiteral("Please check these items after you have finished.");
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Information"), text, VekMessage::mkNote,
                               VekMessage::taCenter);
}

void TPadCopyForm::ShowAreas()
{
    lbAreas->clear();
    for (int i = 0; i < FAreas.Count(); ++i) {
        const TAreaInfo &a = *FAreas.Items(i);
        QString text = AreaInfo::GetAreaInfoFarmPdkText(a);
        // "#" stands for the whole paddock and is not shown. A worked area of 12.500 appears as
        // 12.5, as the format drops trailing zeros.
        if (a.CropCode != QLatin1String("#"))
            text += QStringLiteral(" (") + a.CropCode + QLatin1Char(')');
        text += QStringLiteral(" - ") + SysUtils::FormatFloat(QStringLiteral("0.###"), a.WorkedArea) +
                QLatin1Char(' ') + Global::GetAreaUnitShortName();
        lbAreas->addItem(text);
    }
}

// Lets the user pick the target areas by way of the shared wizard data. It swaps in a temporary
// operation, season and date, runs the dialog on a copy of the current choice and takes the result
// back when confirmed. Activities come first because a sowing among them limits which areas are
// allowed.
void TPadCopyForm::ChooseAreasClick()
{
    if (!VekMessage::RequireSelection(!FSelected.isEmpty(), windowTitle(), NoSelection))
        return;
    const bool sowing =
        std::any_of(FSelected.begin(), FSelected.end(), [](const TCopyInfo *Item) { return Item->RecsID == 9; });
    TOperation operation;
    operation.Operation = QStringLiteral("Area Selection for Activity Copy");
    // The copy's own pseudo operation: with a sowing among the records only whole paddocks can take them.
    operation.OperationID = sowing ? 32767 : -999;
    operation.UsesPaddocks = true;
    operation.UsesCroppedAreas = !sowing;
    operation.MultipleAllowed = true;
    operation.NeedArea = true;

    TWizardData &data = WizardData();
    TOperation *savedOperation = data.Operation;
    const QString savedYear = data.Year;
    const TDateTime savedDate = data.TheDate;
    // The wizard data will point to the local operation, so the old pointer has to be back before
    // this function ends, by whatever way. The guard is declared after the operation and therefore
    // runs before the operation is destroyed.
    const auto restore = qScopeGuard([&] {
        data.Operation = savedOperation;
        data.Year = savedYear;
        data.TheDate = savedDate;
    });
    data.Operation = &operation;
    data.Year = edSeason->text().trimmed();
    data.TheDate = std::floor(edTheDate->Value());
    // Remembered for the copied recommendations, whose PABR record takes its season from here even
    // if the season box is changed later.
    FAreasSeason = data.Year;
    if (!data.AreaList)
        data.AreaList = std::make_unique<TAreaList>();
    data.AreaList->ClearAndFree();
    // Starting from the current areas lets the user adjust the earlier choice instead of beginning
    // again.
    data.AreaList->AddCopiesFrom(FAreas);

    // Active while the dialog runs when copying to a budget; in the other modes the ID is 0 and
    // the scope does nothing.
    TBudgetModeScope budget(FMode == cmToBudget ? ChosenBudgetID() : 0);
    int options = 0;
    try {
        PadGlobals::PrepareDataEntryMap();
        PadGlobals::ClearDataEntryMapObjects();
    } catch (const Exception &) {
        // Without a user map the areas are picked from the lists alone.
        options |= TAreaPanelForm::aoNoMap;
    }
    // A registered hook takes the place of the standard area dialog.
    const auto &chooseAreas = Registry::Entry<PadCopy::TChooseAreasHook>();
    const bool ok = chooseAreas ? chooseAreas(options) : AreaPanel::ShowAreasDialog(options);
    // Cancelling leaves the former areas as they were. The result is copied because the form's
    // list and the wizard's list are emptied separately.
    if (ok) {
        FAreas.ClearAndFree();
        FAreas.AddCopiesFrom(*data.AreaList);
        ShowAreas();
    }
    UpdateEnabling();
}

// ---------------------------------------------------------------------------------------------------------
// Applying

namespace {

// What one apply writes and remembers, for the form to act on once it has been committed.
class TPadCopyApply {
public:
    TPadCopyForm::TCopyMode Mode = TPadCopyForm::cmActuals;
    // Must be sorted so that records of one job stand together: Write starts a new job each time
    // the job number changes.
    QList<const TCopyInfo *> Work;
    // Borrowed from the form, which has to outlive this object.
    const TAreaList *Areas = nullptr;
    TDateTime NewDate = 0;
    QString SeasonText;
    QString AreasSeason;
    bool Link = false;
    bool Relocate = false;
    int BudgetID = 0;
    // Signed number of months or weeks, depending on Monthly; 0 leaves the dates unshifted.
    int Timing = 0;
    bool Monthly = true;
    int YearShift = 0;
    int TargetSeason = 0;
    TDateTime FirstPeriod = 0, LastPeriod = 0;

    // Whole days, each kept once however many copies fall on it, for the checks after the commit.
    QSet<qint64> Dates;
    PadCopy::TCopyTarget Target;

    // Works out the sowing copies' crop codes, asking where a paddock has crops already; false when the user
    // wants to check the areas (nothing has been written).
    bool WorkOutCropCodes();
    // Writes every copy; raises on the first failure (the caller rolls back).
    void Write();

private:
    QString CopySeason(const TCopyInfo &Item) const;
    QString NextFreeCropCode(int PdkID, const QString &Season);
    int SprayRowForJob(const TCopyInfo &Item, TDataSet *Source, int NewJobNo);
    void WriteOne(const TCopyInfo &Item, int AreaIndex, int NewJobNo, int &AreaLinkID);

    // Filled by WorkOutCropCodes and read by WriteOne, so the former has to run first.
    QHash<QString, TCropChoice> FCodes;
    QHash<QString, QSet<QString>> FCodesHandedOut; // per paddock and season
    QHash<int, int> FJobMap;                       // source job -> new job, for linking
    QHash<int, int> FSprayForJob;                  // new job -> its spray row
    QHash<int, int> FSourceSpray;                  // source job -> the default spray row made for it
    // Per new spray row: the source's water per area unit (its total water over its job's area), and the areas of
    // the paddocks and crops the new job covers, so that its total water is worked out for them once all are copied.
    QHash<int, double> FWaterPerArea;
    QHash<int, QHash<QString, double>> FSprayAreas;
    QMultiHash<int, int> FMachineryMethods;        // source job -> methods of its selected machinery records
    QSet<QString> FSeedsCopied;
    // Grows as records are written and is passed along with each update of costs and diary.
    dbRecs::TRecsIDSet FKinds;
};

// Must give the same season as the one WriteOne stores, because crop codes and plan numbers are
// worked out for the season returned here.
QString TPadCopyApply::CopySeason(const TCopyInfo &Item) const
{
    switch (Mode) {
    case TPadCopyForm::cmToBudget:
        return QString::number(TargetSeason);
    case TPadCopyForm::cmWithinBudget:
        return Item.Year;
    case TPadCopyForm::cmActuals:
        break;
    }
    return SeasonText;
}

// The first free code of the paddock-season that this copy has not handed out already.
QString TPadCopyApply::NextFreeCropCode(int PdkID, const QString &Season)
{
    // While codes are being worked out nothing has been written, so the database does not know the
    // codes already given to earlier sowings of this apply. Without this set, two sowings going to
    // one paddock could get the same code.
    QSet<QString> &handed = FCodesHandedOut[QString::number(PdkID) + QLatin1Char('|') + Season];
    for (const QChar c : PadWizGlobals::CropCodeAlphabet) {
        if (handed.contains(QString(c)))
            continue;
        const QString code = PadWizGlobals::GetNextFreeCropCode(PdkID, Season, QString(c));
        // The search may come back with a later code than the letter it started from, and that one
        // may be taken too. The loop then tries again from the next letter.
        if (!handed.contains(code)) {
            handed.insert(code);
            return code;
        }
    }
    throw Exception(QStringLiteral("No free crop code left for this season"));
}

// Runs before the transaction, so the dialogs do not hold it open and backing out needs no
// rollback. The answer is kept per source crop and target area: three sowing records of one crop
// on one area lead to one question.
bool TPadCopyApply::WorkOutCropCodes()
{
    for (const TCopyInfo *item : Work) {
        if (item->RecsID != 9 || !item->MainCrop || !MakeCurrent(*item))
            continue;
        TDataSet *src = item->DataSet;
        const int pdk = Int(src, "PdkID");
        const QString year = Str(src, "Year");
        const QString code = Str(src, "CropCode");
        // Read with -1 as default, so a sowing without a crop or variety does not pass for ID 0 in
        // the dialog's caption.
        const int cropID = Int(src, "CropId", -1);
        const int varietyID = Int(src, "VarietyId", -1);
        for (int a = 0; a < Areas->Count(); ++a) {
            const QString key = CropKey(item->PABRID, pdk, year, code, a);
            // Asking again would also hand out a second code for what is one crop.
            if (FCodes.contains(key))
                continue;
            const TAreaInfo &area = *Areas->Items(a);
            const QString season = CopySeason(*item);
            TCropChoice choice;
            // Plans, recommendations and verifiables keep the source's code without a question,
            // whatever crops the target paddock has.
            if (item->PabrType == PABR::ptPlan || item->PabrType == PABR::ptRecommendation ||
                item->PabrType == PABR::ptVerifiable) {
                choice.Code = code;
            } else if (CropStatsCosts::OpenCropStatsForPdkYear(area.PdkID, season, true)) {
                QString chosen = code;
                const QString caption = SysUtils::Format(
                    QStringLiteral("%s %s"), {dBLists::GetCropName(cropID), dBLists::GetCropVariety(varietyID)});
                switch (CropClash::ShowExistingCropDialog(caption, area.PdkID, season, chosen)) {
                case ecReSeeding:
                    // A re-seeding joins an existing crop: it takes the code chosen in the dialog
                    // and is not a main crop.
                    choice = {chosen, false};
                    break;
                case ecReplacePerennial:
                case ecReplaceWithPerennial:
                    // Replacing a perennial, or replacing with one, keeps the code of the source
                    // and starts no main crop.
                    choice = {code, false};
                    break;
                case ecAnotherMainCrop:
                    choice = {NextFreeCropCode(area.PdkID, season), true};
                    break;
                default:
                    // Any other answer stops the whole copy, not just this crop; Apply returns
                    // false and the form stays open.
                    return false;
                }
            } else {
                choice = {NextFreeCropCode(area.PdkID, season), true};
            }
            FCodes.insert(key, choice);
        }
    }
    return true;
}

// Returns the spray row of a new job, making it on first use, so the job's chemicals share one
// row. The new row is copied from the source job's row, which is created with default values if
// there was none.
int TPadCopyApply::SprayRowForJob(const TCopyInfo &Item, TDataSet *Source, int NewJobNo)
{
    if (const auto it = FSprayForJob.constFind(NewJobNo); it != FSprayForJob.constEnd())
        return it.value();
    const int client = MultiClient::CurrentClientID;
    // A default row made earlier in this apply is looked up first, because the source dataset may
    // still show the record's old spray ID.
    int sourceSpray = FSourceSpray.value(Item.JobNo, Int(Source, "SprayID"));
    QVariant method;
    bool found = false;
    if (sourceSpray > 0) {
        std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
            SysUtils::Format(QStringLiteral("SELECT * FROM ChemRecsSpray WHERE (SprayID=%d)"), {sourceSpray}),
            dbUtil::ooReRaise);
        found = !row->IsEmpty();
        if (found) {
            // The sprayer is carried over when a machinery record with the same method and job is
            // selected as well. Otherwise the copy gets NULL, so it does not name a machine that
            // was not copied with it.
            const int sprayer = Int(row.get(), "SprayerMethodID");
            if (sprayer > 0 && FMachineryMethods.contains(Item.JobNo, sprayer))
                method = sprayer;
        }
    }
    if (!found) {
        // The source job had no spray row: it gets the default one first, and the copies take theirs from it.
        sourceSpray = Formulae::GetNextPrimaryID();
        dbUtil::ExecSQL(
            QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, BandPC, ConfigPC, URI) "
                           "VALUES (") +
            QString::number(client) + QStringLiteral(", ") + QString::number(sourceSpray) +
            QStringLiteral(",50,100,100,") + dbUtil::QuoteSQLString(URI::GenerateURI()) + QStringLiteral(")"));
        // Ties the source job's chemicals to the new default row. The area query below finds the
        // job's records by this spray ID, so the update has to come before it.
        dbUtil::ExecSQL(QStringLiteral("UPDATE ChemRecs SET SprayID = ") + QString::number(sourceSpray) +
                        QStringLiteral(" WHERE JobNo = ") + QString::number(Item.JobNo));
        FSourceSpray.insert(Item.JobNo, sourceSpray);
    }
    const int sprayID = Formulae::GetNextPrimaryID();
    // TotalWater is first copied unchanged; Write replaces it at the end, once the area covered by
    // the new job is known.
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, Vigour, WaterRate, GroundSpd, "
                                   "GrowthId, BandPc, ConfigPc, TankVolume, NozzleID, Pressure, TotalWater, "
                                   "SprayerMethodID, URI) SELECT ") +
                    QString::number(client) + QStringLiteral(", ") + QString::number(sprayID) +
                    QStringLiteral(", Vigour, WaterRate, GroundSpd, GrowthId, BandPc, ConfigPc, TankVolume, NozzleID, "
                                   "Pressure, TotalWater, ") +
                    (method.isValid() ? QString::number(method.toInt()) : QStringLiteral("NULL")) +
                    QStringLiteral(", ") + dbUtil::QuoteSQLString(URI::GenerateURI()) +
                    QStringLiteral(" FROM ChemRecsSpray WHERE (SprayID = ") + QString::number(sourceSpray) +
                    QStringLiteral(" )"));
    FSprayForJob.insert(NewJobNo, sprayID);
    // The source's total water covers every paddock and crop of its job once.
    std::unique_ptr<TovQuery> water = dbUtil::OpenQuery(
        QStringLiteral("SELECT s.TotalWater, (SELECT Sum(a.Area) FROM (SELECT DISTINCT c.PdkID, c.CropCode, c.Area "
                       "FROM ChemRecs AS c WHERE c.SprayID = %1) AS a) AS JobArea FROM ChemRecsSpray AS s WHERE "
                       "s.SprayID = %1")
            .arg(sourceSpray),
        dbUtil::ooReRaise);
    // A source with 4000 of water on a job area of 40 gives 100 per area unit. DISTINCT counts a
    // paddock's crop once even when several chemicals were sprayed on it. A null total adds no
    // entry, so the copy stays null too.
    if (!water->IsEmpty() && !water->FieldByName(QStringLiteral("TotalWater"))->IsNull())
        FWaterPerArea.insert(sprayID, Scale(Num(water.get(), "TotalWater"), Num(water.get(), "JobArea"), 1));
    return sprayID;
}

// Goes area by area and, within an area, job by job. It relies on the caller for the transaction,
// and on the crop codes having been worked out.
void TPadCopyApply::Write()
{
    // Collected before any record is written, as SprayRowForJob may need the methods before the
    // loop reaches the machinery records.
    for (const TCopyInfo *item : Work)
        if (item->RecsID == 10 && MakeCurrent(*item))
            FMachineryMethods.insert(item->JobNo, Int(item->DataSet, "MethodID"));
    for (int a = 0; a < Areas->Count(); ++a) {
        const TAreaInfo &area = *Areas->Items(a);
        int previousJob = 0, newJob = 0, areaLinkID = 0, lastRecsID = 0;
        // Needed because a source job number can be 0, the same as the starting value of
        // previousJob; without the flag such a job would get no new number.
        bool first = true;
        for (const TCopyInfo *item : Work) {
            if (first || item->JobNo != previousJob) {
                first = false;
                previousJob = item->JobNo;
                // With linking, source job 7 copied to three areas becomes one new job, made on
                // the first area and reused on the other two. Without it each area gets a job
                // number of its own.
                if (Link && FJobMap.contains(item->JobNo)) {
                    newJob = FJobMap.value(item->JobNo);
                } else {
                    newJob = Formulae::GetNextPrimaryID();
                    // A plan copied as a plan is numbered in its season.
                    if (item->PABRID == -1 && Mode != TPadCopyForm::cmToBudget) {
                        int number = 0;
                        QString text;
                        const QString season = CopySeason(*item);
                        PABR::GetNextPlanNumberDisplay(season, number, text);
                        // No plan record is added when no number was assigned.
                        if (number > 0)
                            PABR::AddPlanRecord(newJob, number, text, season);
                    }
                    FJobMap.insert(item->JobNo, newJob);
                }
            }
            ListRefresh::MarkListChanged(item->RecsID);
            // A source row that can no longer be reached is left out without stopping the rest.
            if (!MakeCurrent(*item))
                continue;
            WriteOne(*item, a, newJob, areaLinkID);
            lastRecsID = item->RecsID;
        }
        // The ID is above 0 when at least one record of this area was given a map link. The links
        // are saved once per area, not per record.
        if (areaLinkID > 0)
            PadWizGlobals::SaveAreaMapDataLinks(lastRecsID, areaLinkID, area);
    }
    // Waits until all areas are done, since a linked job can cover several. With 100 of water per
    // area unit and areas of 25 and 15 the total becomes 4000. Seventeen digits carry a double
    // through the SQL text without loss.
    for (auto it = FWaterPerArea.constBegin(); it != FWaterPerArea.constEnd(); ++it) {
        double jobArea = 0;
        for (const double a : FSprayAreas.value(it.key()))
            jobArea += a;
        dbUtil::ExecSQL(QStringLiteral("UPDATE ChemRecsSpray SET TotalWater = %1 WHERE SprayID = %2")
                            .arg(QString::number(it.value() * jobArea, 'g', 17))
                            .arg(it.key()));
    }
}

// Writes one copy: it settles the date, season and PABR ID, copies the source row, overwrites what
// differs and then updates the records that hang on it. The source dataset must already stand on
// the item's row. AreaLinkID is passed from record to record of the same area.
void TPadCopyApply::WriteOne(const TCopyInfo &Item, int AreaIndex, int NewJobNo, int &AreaLinkID)
{
    const TAreaInfo &area = *Areas->Items(AreaIndex);
    TDataSet *src = Item.DataSet;
    TDataSet *dst = dbRecs::GetDatasetForRecsID(Item.RecsID);
    if (!dst->Active())
        dst->Open();

    // PABR ID, date and season of the copy.
    int pabrID = Item.PABRID;
    TDateTime date = NewDate;
    QString season = SeasonText;
    const bool recommendation = Mode != TPadCopyForm::cmToBudget && Item.PabrType == PABR::ptRecommendation;
    bool hasRecheck = false;
    TDateTime recheck = 0, end = 0;
    if (recommendation) {
        // Each copied recommendation gets a PABR record of its own, inserted after the row has
        // been posted.
        pabrID = Formulae::GetNextPrimaryID();
        std::unique_ptr<TovQuery> rec = dbUtil::OpenQuery(
            QStringLiteral("SELECT EndDate, HasRecheckDate, StartOrRecheckedDate FROM PABR WHERE PABRID = %1")
                .arg(Item.PABRID),
            dbUtil::ooReRaise);
        // The recommendation keeps the time it had left. A source dated day 100 that ends on day
        // 110, copied to day 200, ends on day 210; a recheck on day 105 moves to 205. Neither date
        // can fall before the copy's own.
        const double remaining = std::max(0.0, Num(rec.get(), "EndDate") - Item.TheDate);
        hasRecheck = Int(rec.get(), "HasRecheckDate") != 0;
        recheck = std::max(NewDate, NewDate + (Num(rec.get(), "StartOrRecheckedDate") - Item.TheDate));
        end = NewDate + remaining;
    } else if (Mode == TPadCopyForm::cmToBudget) {
        pabrID = BudgetID;
        date = PadCopy::BudgetCopyDate(Item.TheDate, Timing, Monthly, YearShift, FirstPeriod, LastPeriod);
        season = QString::number(TargetSeason);
    } else if (Mode == TPadCopyForm::cmWithinBudget) {
        date = Item.TheDate;
        season = Item.Year;
    }

    const double yrPercent = Num(src, "YrPercent");
    // Brings a cost that covers part of a year up to the full amount, because the copy is stored
    // at 100 percent: 200 at 50 percent becomes 400. With no percentage the cost is taken as it
    // is.
    const double fullCost = yrPercent > 0 ? Num(src, "TotCst") * 100 / yrPercent : Num(src, "TotCst");
    const double sourceArea = Num(src, "Area");
    const double newArea = area.WorkedArea;
    const QString sourceCode = Str(src, "CropCode");
    const QString sourceKey = CropKey(Item.PABRID, Int(src, "PdkID"), Str(src, "Year"), sourceCode, AreaIndex);

    QString code;
    dst->Append();
    try {
        // Comes first, so that the assignments below replace the source's values; a field set
        // before this could be overwritten again.
        dbUtil::CopyRecordFields(src, dst, QString());
        SetInt(dst, "ClientID", MultiClient::CurrentClientID);
        SetInt(dst, "PABRID", pabrID);
        if (TField *applied = Fld(dst, "Applied"))
            applied->SetAsBoolean(false);
        AreaInfo::WriteAreaInfoToRecord(area, dst, false);
        if (Fld(src, "CropID") && Fld(dst, "CropID")) {
            // Set after the area's fields, so the copy keeps the crop of the source activity. A
            // null variety is cleared instead of being written as 0.
            SetInt(dst, "CropID", Int(src, "CropID"));
            if (TField *variety = Fld(src, "VarietyID"); variety && !variety->IsNull())
                SetInt(dst, "VarietyID", variety->AsInteger());
            else
                ClearFld(dst, "VarietyID");
        }

        code = area.CropCode;
        bool mainCrop = Item.MainCrop;
        if (Item.RecsID == 9) {
            const auto it = FCodes.constFind(sourceKey);
            // Raising here rolls back the entire copy, instead of storing a sowing under a code
            // nobody chose.
            if (it == FCodes.constEnd())
                throw Exception(QStringLiteral("Pad Copy Apply - Crop not found!"));
            code = it->Code;
            mainCrop = it->MainCrop;
        } else if (area.CropCode == QLatin1String("#") && sourceCode != QLatin1String("#") &&
                   sourceCode != QLatin1String("@")) {
            // An activity that was on a crop but goes to a whole paddock follows the sowing copied
            // with it. If the sowing of crop A becomes crop B on this area, a spray on A is stored
            // under B too. With no such sowing it goes to the whole paddock.
            const auto it = FCodes.constFind(sourceKey);
            code = it != FCodes.constEnd() ? it->Code : QStringLiteral("#");
        }
        SetStr(dst, "CropCode", code);

        if (TField *f = Fld(dst, "TheDate"))
            f->SetAsDateTime(date);
        SetStr(dst, "Year", season);
        SetNum(dst, "Area", newArea);
        SetNum(dst, "YrPercent", 100);
        // These values tie the source row to its own map link, export, batch and year split, so
        // the copy must not inherit them.
        for (const char *name : {"YearPCID", "MapID", "ExportStatusCode", "BatchID", "BatchNo"})
            ClearFld(dst, name);
        SetInt(dst, "JobNo", NewJobNo);
        // The URI copied with the fields is the source's, so the copy gets a new one.
        SetStr(dst, "URI", URI::GenerateURI());

        switch (Item.RecsID) {
        case 3:
            // Cost follows the area: 120 on 40 becomes 75 on 25, rounded to two decimals.
            SetNum(dst, "TotCst", Global::RoundTo2Decimals(Scale(fullCost, sourceArea, newArea)));
            // Emptied because the value copied is the key of the source row.
            ClearFld(dst, "ChemRecsKey");
            SetNum(dst, "PcWater", 0);
            SetNum(dst, "AmountToDeductFromInventory",
                   Scale(Num(src, "AmountToDeductFromInventory"), sourceArea, newArea));
            {
                const int spray = SprayRowForJob(Item, src, NewJobNo);
                SetInt(dst, "SprayID", spray);
                // Stored per paddock and crop, so a second chemical on the same one replaces the
                // entry instead of adding its area again to the water total.
                FSprayAreas[spray].insert(QString::number(area.PdkID) + QLatin1Char('|') + code, newArea);
            }
            break;
        case 4:
        case 5:
        case 14:
            SetNum(dst, "TotCst", Global::RoundTo2Decimals(Scale(fullCost, sourceArea, newArea)));
            // The totals on the area: an irrigation's output, a sundry's quantity.
            if (Item.RecsID == 4)
                SetNum(dst, "TotOp", Scale(Num(src, "TotOp"), sourceArea, newArea));
            if (Item.RecsID == 14)
                SetNum(dst, "Quantity", Scale(Num(src, "Quantity"), sourceArea, newArea));
            break;
        case 6:
        case 10: {
            ClearFld(dst, "WorkRecsKey");
            ClearFld(dst, "ContractRecsKey");
            SetNum(dst, "Hours", Scale(Num(src, "Hours"), sourceArea, newArea));
            // Labour, contract and, for machinery, fuel and overheads are rates per area unit, so
            // the cost is built from them and not scaled from the old total. Rates of 5, 3, 2 and
            // 1 on an area of 20 give 220 for machinery; a manual task with the same labour and
            // contract gives 160.
            double rate = Num(src, "Labour") + Num(src, "Contract");
            if (Item.RecsID == 10)
                rate += Num(src, "Fuel") + Num(src, "OHeads");
            SetNum(dst, "TotCst", rate * newArea);
            break;
        }
        case 9: {
            if (TField *f = Fld(dst, "MainCrop"))
                f->SetAsBoolean(mainCrop);
            // A new main crop needs its crop statistics record. It is made for actuals and in
            // budget mode, and a failure raises so that the sowing is not kept without it.
            if (mainCrop && (Item.PabrType == PABR::ptActual || PABR::InBudgetMode()) &&
                !CropStatsCosts::MakeCropStatsRec(area.PdkID, season, code, Int(src, "CropId", -1),
                                                  Int(src, "VarietyId", -1), newArea, -999, true))
                throw Exception(QStringLiteral("Unable to make CropStats record!"));
            SetNum(dst, "WorkedArea", newArea);
            // A sowing's cost is scaled from the area worked, not from the Area field the other
            // kinds use.
            SetNum(dst, "TotCst", Global::RoundTo2Decimals(Scale(fullCost, Num(src, "WorkedArea"), newArea)));
            break;
        }
        default:
            throw Exception(QStringLiteral("Unsupported Activity in Pad Copy"));
        }

        // One map link ID per drawn area, shared by the area's copies; its links are saved after them.
        const bool drawn = area.MapObjectID > 0 || area.FreshlyDrawn || area.FromMap;
        if (Fld(dst, "MapID") && drawn && (area.MapObjectID > 0 || area.DataLinkID > 0)) {
            // The first record that needs a link makes the ID; the reference hands it to the
            // area's later records and tells Write that there are links to save.
            if (AreaLinkID <= 0)
                AreaLinkID = Formulae::GetNextPrimaryID();
            SetInt(dst, "MapID", AreaLinkID);
        }
        dst->Post();
    } catch (...) {
        // A failed row would leave the shared dataset in insert state and get in the way of its
        // next use, so it is cancelled before the error goes on.
        if (dst->State() == dsInsert || dst->State() == dsEdit)
            dst->Cancel();
        throw;
    }

    // Seed records belong to a job and paddock, not to a single sowing record. The key makes sure
    // that several sowings of one job copy them once.
    const QString seedKey = QStringLiteral("%1|%2|%3").arg(Item.JobNo).arg(NewJobNo).arg(area.PdkID);
    if (Item.RecsID == 9 && Item.PABRID == 0 && CompanySettings::IsOrbanvale() && !FSeedsCopied.contains(seedKey)) {
        FSeedsCopied.insert(seedKey);
        dbDirect::CopySeedRecs(dbUtil::CurrentDataAlias, dbUtil::CurrentDataAlias, Item.JobNo, area.PdkID, NewJobNo);
    }
    if (recommendation) {
        int number = 0;
        QString name;
        PABR::GetNextRecommendationNumberDisplay(number, name);
        // Falls back to the apply's own season when no season was remembered from the area dialog.
        const QString recSeason = AreasSeason.isEmpty() ? SeasonText : AreasSeason;
        PABR::InsertPABRRecord(0, pabrID, name, PABR::ptRecommendation, hasRecheck ? recheck : 0, end, number, 0,
                               recSeason.toInt(), hasRecheck);
    }
    Dates.insert(qint64(std::floor(date)));
    FKinds.set(size_t(Item.RecsID));
    const int activityID = dbRecs::GetActivityIDForRecsID(Item.RecsID);
    PadWizGlobals::UpdateCostsAndDiaryForRecord(activityID, area.PdkID, season, false, FKinds, newArea, code, date);
    // Overwritten by each record, so the caller ends up at the last copy written. The farm is
    // looked up when the area does not carry it.
    if (Relocate) {
        Target.Valid = true;
        Target.PdkID = area.PdkID;
        Target.FarmID = area.FarmID > 0 ? area.FarmID : dBLists::GetFarmIDForPdkID(area.PdkID);
        Target.ActivityID = activityID;
        Target.RecsID = Item.RecsID;
        Target.Date = date;
        Target.Season = season;
    }
}

} // namespace

void TPadCopyForm::btnApplyClick()
{
    // Checked again here although the button is disabled without a selection, so the apply does
    // not depend on the enabling being up to date.
    if (!VekMessage::RequireSelection(!FSelected.isEmpty(), windowTitle(), NoSelection))
        return;
    if (!VekMessage::RequireSelection(FAreas.Count() > 0, windowTitle(),
                                      QStringLiteral("Please select some Area(s) (Step 3) to assign to your selected "
                                                     "Activities before proceeding.")))
        return;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        // A false result means the user backed out of a crop question; the form stays open with
        // its choices so that the areas can be changed.
        if (Apply())
            done(QDialog::Accepted);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Pad Copy Apply"));
    }
}

// Gathers the form's choices, settles the crop codes, writes within a transaction and then runs
// the checks. It returns false when the user backs out and raises when writing fails, in which
// case the transaction has been rolled back.
bool TPadCopyForm::Apply()
{
    TPadCopyApply apply;
    apply.Mode = FMode;
    apply.NewDate = std::floor(edTheDate->Value());
    // An emptied season box is filled from the date, because the season is written to the copies
    // and used to look up crop codes.
    if (edSeason->text().trimmed().isEmpty())
        edSeason->setText(QString::number(PadGlobals::CalculateSeason(apply.NewDate)));
    apply.SeasonText = edSeason->text().trimmed();
    apply.AreasSeason = FAreasSeason;
    apply.Work = FSelected;
    // The selection is in click order; sorting restores the order in which the grid lists the
    // records.
    std::stable_sort(apply.Work.begin(), apply.Work.end(),
                     [](const TCopyInfo *A, const TCopyInfo *B) { return PadGlobals::CompareCopyInfo(*A, *B); });
    apply.Areas = &FAreas;
    apply.Link = cbxLink->isChecked();
    // The tick is loaded from the saved options even where the box is hidden, so being hidden has
    // to count as off.
    apply.Relocate = !cbxRelocate->isHidden() && cbxRelocate->isChecked();
    // Outside this mode BudgetID stays 0, which also keeps the budget scope below inactive.
    if (FMode == cmToBudget) {
        apply.BudgetID = ChosenBudgetID();
        apply.Timing = cbTimings->currentData().toInt();
        apply.Monthly = FMonthly;
        // From source season 2023 to a budget of season 2025 the dates move on by 2 years.
        apply.YearShift = FTargetSeason - FSourceSeason;
        apply.FirstPeriod = FFirstPeriod;
        apply.LastPeriod = FLastPeriod;
    }
    apply.TargetSeason = FTargetSeason;
    {
        // Covers both the crop questions and the writing, so both see the budget's data. It ends
        // with this block, before the checks, which run in the caller's own mode.
        TBudgetModeScope budget(apply.BudgetID);
        if (!apply.WorkOutCropCodes())
            return false;
        TovDatabase db;
        db.SetDatabaseName(QStringLiteral("PadCopyApply"));
        db.SetAliasName(dbUtil::CurrentDataAliasName());
        db.StartTransaction();
        try {
            apply.Write();
            db.Commit();
        } catch (...) {
            // The failure may have come from the commit itself with the transaction already ended,
            // hence the test.
            if (db.InTransaction())
                db.Rollback();
            // The record tables' buffers hold rows that are gone now.
            for (const TCopyInfo *item : apply.Work)
                try {
                    // Each close has a try of its own, so that a failing one neither skips the
                    // rest nor hides the error that caused the rollback.
                    dbRecs::GetDatasetForRecsID(item->RecsID)->Close();
                } catch (...) {
                }
            throw;
        }
    }
    // Where the copies went, for the caller to move to; nothing when this copy does not relocate.
    PadCopy::LastCopyTarget() = apply.Relocate ? apply.Target : PadCopy::TCopyTarget();
    // A QSet has no fixed order; sorting makes the checks, and the errors they report, go by date.
    // They run after the commit and cover the days of the copies.
    QList<qint64> dates(apply.Dates.begin(), apply.Dates.end());
    std::sort(dates.begin(), dates.end());
    for (qint64 day : dates)
        PadGlobals::ValidatePAD(0, PadGlobals::vpReportErrors, TDateTime(day));
    return true;
}

// ---------------------------------------------------------------------------------------------------------

namespace PadCopy {

// Returns a reference to one shared target that Apply assigns after a successful copy. A cancelled
// or failed copy leaves the previous value, so it is to be read only after ShowCopyActivities has
// returned true.
TCopyTarget &LastCopyTarget()
{
    static TCopyTarget target;
    return target;
}

bool ShowCopyActivities(const TCopyInfoList &Items, const QString &Season, quint8 Flags, int PdkID)
{
    Global::BeginBusyCursor();
    bool ok = false;
    {
        // Declared before the form, so the busy state ends after the form has been destroyed, also
        // on the early return.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        TPadCopyForm form(Global::MainForm());
        if (!form.Prepare(Items, Season, Flags, PdkID))
            return false;
        // Preparing may take a while and runs under the busy cursor; the user needs the normal one
        // back once the dialog opens.
        Global::ResetBusyCursor();
        ok = KeyForms::ShowModal(&form) == QDialog::Accepted;
    }
    if (QWidget *active = QApplication::activeWindow())
        active->update();
    return ok;
}

// Applies the steps in a fixed order: timing shift, year shift, start of the budget period, then
// the budget's limits. Weekly with a timing of -2 moves the date back 14 days; monthly with 1 and
// a year shift of 1 takes 15 March 2023 to 15 April 2024 before it goes to the start of its
// period.
TDateTime BudgetCopyDate(TDateTime Source, int Timing, bool Monthly, int YearShift, TDateTime First, TDateTime Last)
{
    TDateTime date = std::floor(Source);
    if (Timing != 0)
        date = Monthly ? SysUtils::IncMonth(date, Timing) : date + 7.0 * Timing;
    date = PdkBudgetsMaint::ShiftDateByYears(date, YearShift);
    date = PadGlobals::GetBudgetPeriodStart(Monthly, date);
    // The limits come last because the shifts and the move to a period start can both carry a date
    // out of the budget. A date before the first period lands on First and one after the end on
    // Last, so no copy falls outside.
    if (date < First)
        date = First;
    if (date > Last)
        date = Last;
    return date;
}

} // namespace PadCopy
