/*
 * Runs the machinery costs calculator, a modal dialog that lists the machines in WorkList, edits
 * the cost inputs of the selected one and shows the yearly and per-unit costs worked out from
 * them. FIn holds the inputs of machine FMethodID: ShowMachine loads it, Typed and the units box
 * change it, ShowResults computes from it and PostMachine writes it back. Edits wait in memory
 * with FDirty set until another machine is selected or a button handler posts them, so PostMachine
 * has to run before FMethodID or FIn moves on. FGuard marks the times when the code itself fills
 * the boxes, so that those changes do not count as typing. A caller fills the list with
 * FillOutline before it calls SelectMachine.
 */
#include "vek/machinery/forms/MachineCostsForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/clients/UserCaps.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/machinery/forms/ListScreenParts.h"
#include "vek/machinery/forms/MachineReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using MachineryScreens::Guarded;

namespace {

// Ties one input box to its place in TInputs. Field serves as the WorkList column, the SQL
// parameter, the object name of the box and its key in FSpins, so it must match the column name
// exactly.
struct TInputField {
    const char *Field, *Caption;
    double MachineCosts::TInputs::*Member;
};
// The order here is also the screen order. A field whose name starts with a lower-case n is laid
// out as an amount per year and must directly follow its rate, because the constructor puts it on
// the row of the field before it.
const TInputField kInputs[] = {
    {"Price", "Purchase Price", &MachineCosts::TInputs::Price},
    {"Useage", "Annual Usage", &MachineCosts::TInputs::Useage},
    {"Life", "Expected Life", &MachineCosts::TInputs::Life},
    {"SaleValue", "Expected Sale Value", &MachineCosts::TInputs::SaleValue},
    {"Interest", "Interest Rate", &MachineCosts::TInputs::Interest},
    {"Insurance", "Insurance", &MachineCosts::TInputs::Insurance},
    {"nInsurance", "per Year", &MachineCosts::TInputs::nInsurance},
    {"Shelter", "Shelter", &MachineCosts::TInputs::Shelter},
    {"nShelter", "per Year", &MachineCosts::TInputs::nShelter},
    {"Repairs", "Repairs", &MachineCosts::TInputs::Repairs},
    {"nRepairs", "per Year", &MachineCosts::TInputs::nRepairs},
    {"FuelPrice", "Fuel Price", &MachineCosts::TInputs::FuelPrice},
    {"FuelCons", "Fuel Consumption", &MachineCosts::TInputs::FuelCons},
    {"OilGrease", "Lubricants Cost", &MachineCosts::TInputs::OilGrease},
    {"nLubeCosts", "per Year", &MachineCosts::TInputs::nLubeCosts},
    {"TyresTube", "Tyres & Tubes", &MachineCosts::TInputs::TyresTube},
    {"nTyres", "per Year", &MachineCosts::TInputs::nTyres},
};

// Both halves of a rate and amount pair are listed, each with its own rule, so Typed can tell
// which half the user changed.
const std::pair<const char *, MachineCosts::TPaired> kPaired[] = {
    {"Insurance", MachineCosts::piInsurance}, {"nInsurance", MachineCosts::pinInsurance},
    {"Shelter", MachineCosts::piShelter},     {"nShelter", MachineCosts::pinShelter},
    {"Repairs", MachineCosts::piRepairs},     {"nRepairs", MachineCosts::pinRepairs},
    {"OilGrease", MachineCosts::piOilGrease}, {"nLubeCosts", MachineCosts::pinLubeCosts},
    {"TyresTube", MachineCosts::piTyresTube}, {"nTyres", MachineCosts::pinTyres},
};

// The letter is the code held in WorkList.Units and kept as the item data of cbUnits; the caption
// is for display. A code added here also needs a branch in PerUnitText, or the per-unit captions
// go blank for it.
const std::pair<const char *, const char *> kUnits[] = {{"T", "Hours"},         {"A", "Hectares"},
                                                        {"D", "Kilometres"},    {"H", "Harvest Units"},
                                                        {"V", "Applied Litres"}, {"M", "Applied Tonnes"}};

// An unknown or empty code gives an empty string, which UnitCaptions takes as the sign to blank
// its labels. For "A" the name comes from the global area unit, with "Hectare" when there is none.
QString PerUnitText(const QString &Units)
{
    if (Units == QLatin1String("T"))
        return QStringLiteral("per Hour");
    if (Units == QLatin1String("A")) {
        const TUnitInfo *area = dbRecs::GlobalAreaUnit();
        return QStringLiteral("per %1").arg(area ? area->NameLongSingular : QStringLiteral("Hectare"));
    }
    if (Units == QLatin1String("D"))
        return QStringLiteral("per Kilometer");
    if (Units == QLatin1String("H"))
        return QStringLiteral("per Harvest Unit");
    if (Units == QLatin1String("V"))
        return QStringLiteral("per Applied Litre");
    if (Units == QLatin1String("M"))
        return QStringLiteral("per Applied Tonnes");
    return QString();
}

// Administrators pass at once. For others a missing permission object, role set or ConfigAdmin
// entry counts as no write access, since each pointer is tested before the next is used.
bool MayConfigure()
{
    TVekPermission *p = UserCaps::Permissions();
    return UserCaps::UserIsAdmin() ||
           (p && p->GlobalRoles && p->GlobalRoles->ConfigAdmin && p->GlobalRoles->ConfigAdmin->Write());
}

} // namespace

TfrmMachines::TfrmMachines(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("frmMachines"));
    setWindowTitle(QStringLiteral("Machinery Costs Calculator"));
    SetHelpContext(14080);
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    olMachines = new QTreeWidget(this);
    olMachines->setObjectName(QStringLiteral("olMachines"));
    olMachines->setHeaderHidden(true);
    olMachines->setRootIsDecorated(false);
    left->addWidget(olMachines, 1);
    cbHideNonCurrent = new QCheckBox(QStringLiteral("Hide Non Current Machines"), this);
    cbHideNonCurrent->setObjectName(QStringLiteral("cbHideNonCurrent"));
    left->addWidget(cbHideNonCurrent);
    outer->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lbTitle->setFont(bold);
    right->addWidget(lbTitle);
    auto *grid = new QGridLayout;
    cbUnits = new QComboBox(this);
    cbUnits->setObjectName(QStringLiteral("cbUnits"));
    // Filled before the units handler is connected, so the first item becoming current does not
    // count as a choice by the user.
    for (const auto &[code, caption] : kUnits)
        cbUnits->addItem(Global::TextToMeasurementSystem(QString::fromLatin1(caption)), QString::fromLatin1(code));
    int row = -1;
    for (const TInputField &f : kInputs) {
        auto *spin = new QDoubleSpinBox(this);
        spin->setObjectName(QString::fromLatin1(f.Field));
        spin->setRange(0, 1e9);
        spin->setDecimals(2);
        FSpins.insert(QString::fromLatin1(f.Field), spin);
        // For example, Insurance opens row 5 and takes columns 0 and 1; nInsurance leaves the row
        // at 5 and takes columns 2 and 3.
        const bool amount = f.Field[0] == 'n';
        const int column = amount ? 2 : 0;
        // An amount per year sits beside its rate.
        if (!amount)
            ++row;
        grid->addWidget(new QLabel(QString::fromLatin1(f.Caption), this), row, column);
        grid->addWidget(spin, row, column + 1);
        // Useage has no yearly amount beside it, so the units box takes the two free columns of
        // its row.
        if (QLatin1String(f.Field) == QLatin1String("Useage"))
            grid->addWidget(cbUnits, row, 2, 1, 2);
        // valueChanged also fires when code calls setValue, which is why Typed tests FGuard first.
        // The field name is captured by value because the handler outlives the loop.
        connect(spin, &QDoubleSpinBox::valueChanged, this,
                [this, name = QString::fromLatin1(f.Field)] { Guarded("TfrmMachines.InputChange()", [this, name] { Typed(name); })(); });
    }
    // Typed reads the figures back from the boxes, so the decimals of a box limit what can be
    // entered and stored: 0.126 stays 0.126 here but would become 0.13 with two decimals.
    FSpins.value(QStringLiteral("OilGrease"))->setDecimals(3);
    right->addLayout(grid);
    auto *results = new QFormLayout;
    for (const char *name : {"nOppCost", "nDepreciation", "nFuelCon", "nTFC", "nTVC", "nTCPerYear", "nVCPerHour",
                             "nFCPerHour", "nTCPerHour", "nFuelPerHour"}) {
        auto *value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        FResults.insert(QString::fromLatin1(name), value);
    }
    results->addRow(QStringLiteral("Opportunity Cost"), FResults.value(QStringLiteral("nOppCost")));
    results->addRow(QStringLiteral("Depreciation"), FResults.value(QStringLiteral("nDepreciation")));
    results->addRow(QStringLiteral("Litres / Year"), FResults.value(QStringLiteral("nFuelCon")));
    results->addRow(QStringLiteral("Total Fixed Costs"), FResults.value(QStringLiteral("nTFC")));
    results->addRow(QStringLiteral("Total Variable Costs"), FResults.value(QStringLiteral("nTVC")));
    results->addRow(QStringLiteral("Total Costs"), FResults.value(QStringLiteral("nTCPerYear")));
    // UnitCaptions pairs these labels with its words by position, so the order must stay variable,
    // fixed, total, fuel.
    for (const char *name : {"nVCPerHour", "nFCPerHour", "nTCPerHour", "nFuelPerHour"}) {
        auto *label = new QLabel(this);
        FPerUnitLabels << label;
        results->addRow(label, FResults.value(QString::fromLatin1(name)));
    }
    right->addLayout(results);
    cbMachCosts = new QCheckBox(QStringLiteral("Update configuration and calculate Machine Costs as ..."), this);
    cbMachCosts->setObjectName(QStringLiteral("cbMachCosts"));
    cbCostingType = new QComboBox(this);
    cbCostingType->setObjectName(QStringLiteral("cbCostingType"));
    cbCostingType->addItems({QStringLiteral("Fixed plus Variable less Fuel Costs"),
                             QStringLiteral("Variable Costs less Fuel Costs")});
    cbFuelCosts = new QCheckBox(QStringLiteral("Update configuration Fuel Costs"), this);
    cbFuelCosts->setObjectName(QStringLiteral("cbFuelCosts"));
    // Shown only while no machine is selected.
    cbUpdateBUCosts = new QCheckBox(QStringLiteral("Update selected Costs for all assigned Business Units"), this);
    cbUpdateBUCosts->setObjectName(QStringLiteral("cbUpdateBUCosts"));
    right->addWidget(cbMachCosts);
    right->addWidget(cbCostingType);
    right->addWidget(cbFuelCosts);
    right->addWidget(cbUpdateBUCosts);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&B, const char *Name, const char *Text, const char *Hint) {
        B = new QPushButton(QString::fromLatin1(Text), this);
        B->setObjectName(QString::fromLatin1(Name));
        B->setToolTip(QString::fromLatin1(Hint));
        buttons->addWidget(B);
    };
    button(btReport, "btReport", "&Report", "Preview report for currently selected Machine");
    button(btBrowse, "btBrowse", "&Browse", "Browse all records ");
    button(btNotes, "btNotes", "Notes", "Machinery Notes...");
    buttons->addStretch(1);
    button(btClose, "btClose", "&Close", "");
    right->addLayout(buttons);
    outer->addLayout(right, 2);
    resize(820, 600);

    // The saved choices are restored before the handlers below are connected. Otherwise ticking
    // cbHideNonCurrent would refill the list and select a machine while the form is still being
    // built.
    cbMachCosts->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("MCCMachCosts"), false));
    cbCostingType->setCurrentIndex(ConfigFiler::GetConfigInteger(2, QStringLiteral("MCCMachCostingType"), 0));
    cbFuelCosts->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("MCCFuelCosts"), false));
    const bool configure = MayConfigure();
    cbHideNonCurrent->setVisible(configure);
    // Without configuration rights the box is hidden and left unticked, so such users see
    // non-current machines too. With rights it starts ticked unless a saved setting says
    // otherwise.
    cbHideNonCurrent->setChecked(configure && ConfigFiler::GetConfigBoolean(
                                                  2, QStringLiteral("Form.frmMachines.cbHideNonCurrent.Checked"), true));
    // Posting first brings the stored row in line with the screen before the report opens.
    connect(btReport, &QPushButton::clicked, this, Guarded("TfrmMachines.btReportClick()", [this] {
                PostMachine();
                if (FMethodID)
                    MachineReport::ShowMachineDetailsReport(FMethodID);
            }));

    // Item is null when the list has no current row. A row that is already the loaded machine is
    // skipped, which avoids a needless post and reload. Guarded returns a callable, so the
    // trailing parentheses run it at once.
    connect(olMachines, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *Item) {
        if (Item && Item->data(0, Qt::UserRole).toInt() != FMethodID)
            Guarded("TfrmMachines.olMachinesChange()", [this, id = Item->data(0, Qt::UserRole).toInt()] { SelectMachine(id); })();
    });
    // FMethodID still names the old machine while the list is refilled, so SelectMachine posts its
    // pending edits even if its row has just been hidden. In that case the selection then moves to
    // the first row.
    connect(cbHideNonCurrent, &QCheckBox::toggled, this, Guarded("TfrmMachines.cbHideNonCurrentClick()", [this] {
                const int keep = FMethodID;
                FillOutline();
                SelectMachine(keep);
            }));
    // ShowInputs sets this box under FGuard. Without the test, loading a machine would mark it as
    // changed. The units affect the captions at once and reach the table with the next post.
    connect(cbUnits, &QComboBox::currentIndexChanged, this, Guarded("TfrmMachines.cbUnitsChange()", [this] {
                if (FGuard)
                    return;
                FIn.Units = cbUnits->currentData().toString();
                FDirty = true;
                UnitCaptions();
            }));
    connect(btBrowse, &QPushButton::clicked, this, Guarded("TfrmMachines.btBrowseClick()", [this] {
                PostMachine();
                std::unique_ptr<TovQuery> machines = dbUtil::OpenQuery(
                    QStringLiteral("SELECT WorkList.* FROM WorkList WHERE Manual = 0 ORDER BY WorkList.Method"),
                    dbUtil::ooReRaise);
                BrowseView::BrowseDataset(QStringLiteral("Machinery List"), machines.get(), {4});
                // FMethodID is cleared so that SelectMachine does not post FIn, read before
                // browsing, over changes made in the browse window. Clearing FDirty would not be
                // enough, because PostMachine also writes when a configuration cost is set. The
                // machine is then reloaded from the table.
                const int keep = FMethodID;
                FMethodID = 0;
                FillOutline();
                SelectMachine(keep);
            }));
    connect(btNotes, &QPushButton::clicked, this, Guarded("TfrmMachines.btNotesClick()", [this] {
                if (!FMethodID)
                    return;
                PostMachine();
                TStringList lines;
                // Notes are not part of FIn, so they are read from the table here and written back
                // by their own statement; PostMachine leaves that column alone.
                lines.SetText(dbUtil::GetSQLString(
                    QStringLiteral("SELECT Notes FROM WorkList WHERE MethodID = ") + QString::number(FMethodID), QString(),
                    QString()));
                if (!NotesEditor::ShowNotesEditor(lines, 0, nullptr, QString()))
                    return;
                const QString text = lines.Text();
                // Text of nothing but white space is stored as NULL. Other text is stored as
                // typed, with its leading and trailing spaces.
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE WorkList SET Notes = :n WHERE MethodID = :id"),
                                     {{QStringLiteral("n"), text.trimmed().isEmpty() ? QVariant() : QVariant(text)},
                                      {QStringLiteral("id"), FMethodID}});
            }));
    // CloseCalculator must come before accept(): it tests whether cbHideNonCurrent is visible, and
    // that is false once the dialog is hidden.
    connect(btClose, &QPushButton::clicked, this, Guarded("TfrmMachines.btCloseClick()", [this] {
                CloseCalculator();
                accept();
            }));
}

// Rebuilds the list without selecting a machine or touching FMethodID, so the caller must follow
// it with SelectMachine. The fields are read by position and depend on the column order of the
// SELECT.
void TfrmMachines::FillOutline()
{
    // Clearing and refilling can move the current row. With the signals blocked, that does not
    // load or post a machine halfway through.
    const QSignalBlocker quiet(olMachines);
    olMachines->clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT MethodID, Method, IsCurrent FROM WorkList WHERE Manual = 0 ORDER BY WorkList.Method"),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const bool current = q->Fields()[2]->AsBoolean();
        if (cbHideNonCurrent->isChecked() && !current)
            continue;
        auto *item = new QTreeWidgetItem(olMachines, QStringList{q->Fields()[1]->AsString()});
        item->setData(0, Qt::UserRole, q->Fields()[0]->AsInteger());
        if (!current)
            item->setForeground(0, QColor(Qt::darkGray));
    }
    // With no row listed there is nothing to edit or report on, so the inputs and these buttons
    // are disabled. The hide box stays usable, as unticking it may bring rows back.
    const bool any = olMachines->topLevelItemCount() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{btReport, btBrowse, btNotes, cbUnits})
        w->setEnabled(any);
    for (QDoubleSpinBox *spin : FSpins)
        spin->setEnabled(any);
}

// Posts the machine being left, then loads the requested one. A MethodID that is not listed, such
// as 0 or a hidden machine, gives way to the first row; an empty list leaves FMethodID at 0 and
// the form blank.
void TfrmMachines::SelectMachine(int MethodID)
{
    // This must come before FMethodID changes, since PostMachine writes FIn to the row that
    // FMethodID names.
    if (FMethodID)
        PostMachine();
    QTreeWidgetItem *chosen = nullptr;
    for (int i = 0; i < olMachines->topLevelItemCount(); ++i)
        if (olMachines->topLevelItem(i)->data(0, Qt::UserRole).toInt() == MethodID)
            chosen = olMachines->topLevelItem(i);
    if (!chosen && olMachines->topLevelItemCount() > 0)
        chosen = olMachines->topLevelItem(0);
    {
        // FMethodID still holds the old machine here, so an unblocked change of row would call
        // SelectMachine again from inside itself.
        const QSignalBlocker quiet(olMachines);
        olMachines->setCurrentItem(chosen);
    }
    FMethodID = chosen ? chosen->data(0, Qt::UserRole).toInt() : 0;
    cbUpdateBUCosts->setVisible(FMethodID == 0);
    ShowMachine();
}

// Starts from fresh inputs, so with no machine selected nothing of the previous one stays on
// screen. The row may have been deleted since the list was filled, and that raises an exception
// instead of showing empty figures as if they were the machine's.
void TfrmMachines::ShowMachine()
{
    FIn = MachineCosts::TInputs();
    lbTitle->clear();
    if (FMethodID) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT WorkList.* FROM WorkList WHERE MethodID = :id"), {{QStringLiteral("id"), FMethodID}});
        if (q->IsEmpty())
            throw Exception(QStringLiteral("Unable to locate MethodID for Method : ") +
                            olMachines->currentItem()->text(0));
        for (const TInputField &f : kInputs)
            FIn.*f.Member = q->FieldByName(QString::fromLatin1(f.Field))->AsFloat();
        FIn.Units = q->FieldByName(QStringLiteral("Units"))->AsString();
        lbTitle->setText(q->FieldByName(QStringLiteral("Method"))->AsString());
    }
    FDirty = false;
    ShowInputs();
    UnitCaptions();
}

// Copies FIn to the boxes. Without FGuard the first setValue would call Typed, which reads every
// box back into FIn while the others still show the previous machine.
void TfrmMachines::ShowInputs()
{
    FGuard = true;
    for (const TInputField &f : kInputs)
        FSpins.value(QString::fromLatin1(f.Field))->setValue(FIn.*f.Member);
    // A code not in the list gives index -1, an empty box. FIn.Units keeps the stored code, so a
    // later post writes it back unchanged.
    cbUnits->setCurrentIndex(cbUnits->findData(FIn.Units));
    FGuard = false;
    ShowResults();
}

// Works from FIn and not from the boxes, so FIn must be up to date before the call. The results
// are displayed without being stored.
void TfrmMachines::ShowResults()
{
    const MachineCosts::TCosts c = MachineCosts::Compute(FIn);
    const auto money = [](double V) { return SysUtils::FormatCurr(QStringLiteral("#,##0.00"), V); };
    FResults.value(QStringLiteral("nOppCost"))->setText(money(c.nOppCost));
    FResults.value(QStringLiteral("nDepreciation"))->setText(money(c.nDepreciation));
    FResults.value(QStringLiteral("nFuelCon"))->setText(SysUtils::FormatFloat(QStringLiteral("#########.#"), c.nFuelCon));
    FResults.value(QStringLiteral("nTFC"))->setText(money(c.nTFC));
    FResults.value(QStringLiteral("nTVC"))->setText(money(c.nTVC));
    FResults.value(QStringLiteral("nTCPerYear"))->setText(money(c.nTCPerYear));
    FResults.value(QStringLiteral("nVCPerHour"))->setText(money(c.nVCPerHour));
    FResults.value(QStringLiteral("nFCPerHour"))->setText(money(c.nFCPerHour));
    FResults.value(QStringLiteral("nTCPerHour"))->setText(money(c.nTCPerHour));
    FResults.value(QStringLiteral("nFuelPerHour"))->setText(money(c.nFuelPerHour));
}

// With units "T" the first label reads "Variable Costs per Hour", subject to the measurement
// system's wording.
void TfrmMachines::UnitCaptions()
{
    const QString per = Global::TextToMeasurementSystem(PerUnitText(FIn.Units));
    const QStringList words = {QStringLiteral("Variable Costs"), QStringLiteral("Fixed Costs"),
                               QStringLiteral("Total Costs"), QStringLiteral("Fuel Costs")};
    for (int i = 0; i < FPerUnitLabels.size(); ++i)
        FPerUnitLabels[i]->setText(per.isEmpty() ? QString() : words[i] + u' ' + per);
}

// Handles a change in one input box: reads all boxes into FIn, applies the rules that belong to
// the edited field, shows the outcome and marks the machine as changed. Field decides which rules
// run, so it must be the name used in kInputs.
void TfrmMachines::Typed(const QString &Field)
{
    if (FGuard || !FMethodID)
        return;
    FGuard = true;
    for (const TInputField &f : kInputs)
        FIn.*f.Member = FSpins.value(QString::fromLatin1(f.Field))->value();
    for (const auto &[name, rule] : kPaired)
        if (Field == QLatin1String(name))
            MachineCosts::ApplyPaired(FIn, rule);
    // A new base figure makes the amounts that rest on it out of date. FuelPrice and FuelCons
    // share one base. Life, SaleValue and Interest match neither this chain nor kPaired, so they
    // go straight to the results.
    if (Field == QLatin1String("Price"))
        MachineCosts::ReapplyForBase(FIn, MachineCosts::bPrice);
    else if (Field == QLatin1String("FuelPrice") || Field == QLatin1String("FuelCons"))
        MachineCosts::ReapplyForBase(FIn, MachineCosts::bFuel);
    else if (Field == QLatin1String("Useage"))
        MachineCosts::ReapplyForBase(FIn, MachineCosts::bUseage);
    // The rules may have changed fields other than the one typed in, so the whole of FIn goes back
    // to the boxes, with signals blocked to keep this from counting as further typing.
    for (const TInputField &f : kInputs) {
        QDoubleSpinBox *spin = FSpins.value(QString::fromLatin1(f.Field));
        const QSignalBlocker quiet(spin);
        spin->setValue(FIn.*f.Member);
    }
    FGuard = false;
    FDirty = true;
    ShowResults();
}

// Writes the loaded machine to WorkList and, where the tick boxes ask for it, its configured work
// and fuel costs. Does nothing without a machine. It can be called repeatedly, as it returns early
// when there is nothing to write.
void TfrmMachines::PostMachine()
{
    if (!FMethodID)
        return;
    // The configuration values are read afresh at each post because FIn does not hold them.
    // TConfigRow below takes them by position, so the column order matters.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WorkCostType, FuelCostType, DefaultHaHr, WorkCost, Fuel FROM WorkList WHERE MethodID = :id"),
        {{QStringLiteral("id"), FMethodID}});
    MachineCosts::TConfigRow row{q->Fields()[0]->AsString(), q->Fields()[1]->AsString(), q->Fields()[2]->AsFloat(),
                                 q->Fields()[3]->AsFloat(), q->Fields()[4]->AsFloat()};
    const MachineCosts::TUpdateResult update = MachineCosts::UpdateConfiguration(
        FIn, MachineCosts::Compute(FIn),
        {cbMachCosts->isChecked(), cbCostingType->currentIndex(), cbFuelCosts->isChecked()}, row);
    // Shown ahead of the early return, so the user gets the note even when nothing is written.
    if (update.UnitsNote)
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), MachineCosts::UnitsNoteText(),
                                   VekMessage::mkNote, VekMessage::taLeftJustify);
    // Unedited inputs do not rule out a write: with FDirty false, a work or fuel cost set by
    // UpdateConfiguration still leads to the full update below.
    if (!FDirty && !update.WorkCostSet && !update.FuelSet)
        return;
    dbUtil::TBoundValues values;
    QStringList sets;
    // Column and parameter share the field's name, giving for example "Price = :Price", so a new
    // entry in kInputs is saved without a change here.
    for (const TInputField &f : kInputs) {
        sets << QString::fromLatin1(f.Field) + QStringLiteral(" = :") + QString::fromLatin1(f.Field);
        values.append({QString::fromLatin1(f.Field), FIn.*f.Member});
    }
    // WorkCost and Fuel are part of every update. They come from row, which started with the
    // stored figures and has been through UpdateConfiguration. Empty units are stored as NULL.
    sets << QStringLiteral("Units = :Units") << QStringLiteral("WorkCost = :WorkCost") << QStringLiteral("Fuel = :Fuel");
    values.append({QStringLiteral("Units"), FIn.Units.isEmpty() ? QVariant() : QVariant(FIn.Units)});
    values.append({QStringLiteral("WorkCost"), row.WorkCost});
    values.append({QStringLiteral("Fuel"), row.Fuel});
    values.append({QStringLiteral("id"), FMethodID});
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE WorkList SET ") + sets.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE MethodID = :id"),
                         values);
    FDirty = false;
}

void TfrmMachines::CloseCalculator()
{
    PostMachine();
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("MCCMachCosts"), cbMachCosts->isChecked());
    ConfigFiler::SetConfigInteger(2, QStringLiteral("MCCMachCostingType"), cbCostingType->currentIndex());
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("MCCFuelCosts"), cbFuelCosts->isChecked());
    // The box is hidden from users without configuration rights, and their forced unticked state
    // must not replace a saved setting.
    if (cbHideNonCurrent->isVisible())
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("Form.frmMachines.cbHideNonCurrent.Checked"),
                                      cbHideNonCurrent->isChecked());
}

namespace MachineCostsForm {

// SelectMachine looks the machine up in the list, so FillOutline has to run first. Exceptions from
// building, filling or showing the form end here in the error display and do not reach the caller.
void ShowMachineryCostsCalculator(int MethodID)
{
    try {
        TfrmMachines form(Global::MainForm());
        form.FillOutline();
        form.SelectMachine(MethodID);
        KeyForms::ShowModal(&form);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ShowMachineryCostsCalculator()"));
    }
}

} // namespace MachineCostsForm
