/*
 * Shows one season's or budget's costs and income, either per paddock-year or per crop, in a modal
 * dialog with a tree on the left and figures on the right. Two summary queries stay open side by
 * side and the checked radio button decides which one is read. A change of season or view reopens
 * both queries, refills the tree and selects an item again; the selection then moves the query to
 * that item's row and redraws the figures. FUpdating holds back the signal handlers during these
 * refills. Insurance and notes are written to the selected row, after which the dependent totals
 * are recalculated.
 */
#include "vek/records/forms/PdkYearCosts.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/forms/OtherCostsRecs.h"
#include "vek/records/forms/OverheadsDetails.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/Errors.h"
#include "vek/db/widgets/ListFillRecords.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Whether the summary dataset stands on the selected area's row (a failed locate leaves it elsewhere): nothing is
// read from or written to another paddock's or crop's row.
bool OnAreaRow(TDataSet *Set, const TAreaInfo *Area, bool Crop)
{
    // The crop is compared only when asked for: a paddock can carry several crops in one season,
    // so PdkID alone does not tell two crop rows apart.
    return !Set->IsEmpty() && Set->FieldByName(QStringLiteral("PdkID"))->AsInteger() == Area->PdkID &&
           (!Crop || Set->FieldByName(QStringLiteral("CropCode"))->AsString() == Area->CropCode);
}

constexpr int HelpContext = 9502;

QString Money(double Value)
{
    // The trailing space keeps right-aligned amounts off the frame of their panel. PerArea and
    // AreaText end their text the same way.
    return SysUtils::Format(QStringLiteral("%m "), {Value});
}

QString PerArea(double Value)
{
    return SysUtils::Format(Global::GetCurrencyPerAreaFormat() + QLatin1Char(' '), {Value});
}

QString AreaText(double Value)
{
    // Shows at most three decimals and drops trailing zeros, so 12.5 reads 12.5 and 12.3456 reads
    // 12.346. The 0 before the point keeps a zero area visible as 0.
    return SysUtils::FormatFloat(QStringLiteral("########0.###"), Value) + QLatin1Char(' ') +
           Global::GetAreaUnitShortName() + QLatin1Char(' ');
}

double Value(TDataSet *DataSet, const char *Name)
{
    // A missing dataset, a missing column and a null all count as 0. This lets RefreshDisplay add
    // up the same column names over either summary without asking which one it has.
    TField *f = DataSet ? DataSet->FindField(QLatin1String(Name)) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QString DoubleAmpersands(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The crop summaries with the paddock-year column names the display reads.
QString CropStatsSQL(const QString &Table)
{
    // The aliases give the crop table the column names that RefreshDisplay looks up, so one
    // display routine serves both views. Nz turns nulls into 0 because a single null in an SQL sum
    // makes the whole sum null. The cost list stands twice, once for Total and once inside Net,
    // and both must be changed together. Income of 500, other income of 50 and costs of 300 give a
    // Net of 250.
    return QStringLiteral(
               "SELECT %1.*, %1.SeedCost AS Seed, %1.FertCost AS Fert, %1.ChemCost AS Chem, %1.FuelCosts AS Fuel, "
               "%1.ContractCosts AS Contract, %1.WorkCosts AS Machinery, %1.LabrCosts AS Labour, %1.InsCost AS InsCst, "
               "%1.SundCost AS Sundries, %1.IrriCost AS Irrigation, Nz(%1.SeedCost, 0) + Nz(%1.FertCost, 0) + "
               "Nz(%1.ChemCost, 0) + Nz(%1.FuelCosts, 0) + Nz(%1.ContractCosts, 0) + Nz(%1.WorkCosts, 0) + "
               "Nz(%1.LabrCosts, 0) + Nz(%1.Freight, 0) + Nz(%1.InsCost, 0) + Nz(%1.SundCost, 0) + Nz(%1.IrriCost, 0) "
               "+ Nz(%1.CarriedCosts, 0) + Nz(%1.Other1, 0) AS Total, %1.TotInc AS Income, Nz(%1.TotInc, 0) + "
               "Nz(%1.OtherIncome, 0) - (Nz(%1.SeedCost, 0) + Nz(%1.FertCost, 0) + Nz(%1.ChemCost, 0) + "
               "Nz(%1.FuelCosts, 0) + Nz(%1.ContractCosts, 0) + Nz(%1.WorkCosts, 0) + Nz(%1.LabrCosts, 0) + "
               "Nz(%1.Freight, 0) + Nz(%1.InsCost, 0) + Nz(%1.SundCost, 0) + Nz(%1.IrriCost, 0) + "
               "Nz(%1.CarriedCosts, 0) + Nz(%1.Other1, 0)) AS Net FROM %1 WHERE ([%1].[Year] = :AYear)")
        .arg(Table);
}

} // namespace

// Builds the controls, then the queries, then the connections, and loads no season yet: the two
// summary queries get their SQL here but are opened by OpenStats, once Init has settled the
// season.
TYearCostsForm::TYearCostsForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("YearCostsForm"));
    setWindowTitle(QStringLiteral("Costs and Income"));
    setProperty("HelpContext", HelpContext);
    // Read once. The table names put into the queries below depend on it, and later methods pick
    // their tables by the same flag, so both sides keep to the budget tables or to the actual ones
    // for the life of the dialog.
    FBudget = PABR::InBudgetMode();

    laYear = new QLabel(QStringLiteral("Season :"), this);
    YearList = new QComboBox(this);
    YearList->setObjectName(QStringLiteral("YearList"));
    SeasonSpinUp = new QToolButton(this);
    SeasonSpinUp->setArrowType(Qt::UpArrow);
    SeasonSpinDown = new QToolButton(this);
    SeasonSpinDown->setArrowType(Qt::DownArrow);
    lblBreakDown = new QLabel(QStringLiteral("Break down by :"), this);
    rbByPaddocks = new QRadioButton(QStringLiteral("View by %1").arg(Global::FarmPaddockTerms().PaddockPlural), this);
    rbByCrops = new QRadioButton(QStringLiteral("View by Crops"), this);
    rbByPaddocks->setObjectName(QStringLiteral("rbByPaddocks"));
    rbByCrops->setObjectName(QStringLiteral("rbByCrops"));
    Outline = new QTreeWidget(this);
    Outline->setObjectName(QStringLiteral("Outline"));
    Outline->setHeaderHidden(true);
    Outline->setMinimumWidth(220);

    pnlValues = new QWidget(this);
    pnlValues->setObjectName(QStringLiteral("pnlValues"));
    pnlValues->setAutoFillBackground(true);
    auto *grid = new QGridLayout(pnlValues);
    pnlTitle = new QLabel(pnlValues);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAlignment(Qt::AlignCenter);
    pnlTitle->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 3px; }"));
    grid->addWidget(pnlTitle, 0, 0, 1, 4);
    int row = 1;
    // Adds one caption and value row to the grid and moves on to the next. The styled frame is
    // more than looks: ClearValues finds the value panels by it, so a value label without it would
    // keep its old figure. The object name is the caption without its spaces, e.g. "General
    // Overheads" gives pnlGeneralOverheads.
    auto value = [&](const QString &Caption, QLabel *&Panel, QLabel **CaptionLabel = nullptr) {
        auto *label = new QLabel(Caption, pnlValues);
        Panel = new QLabel(pnlValues);
        Panel->setObjectName(QStringLiteral("pnl") + QString(Caption).remove(QLatin1Char(' ')));
        Panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Panel->setFrameShape(QFrame::StyledPanel);
        Panel->setMinimumWidth(130);
        grid->addWidget(label, row, 0);
        grid->addWidget(Panel, row, 1);
        if (CaptionLabel)
            *CaptionLabel = label;
        ++row;
    };
    value(QStringLiteral("Seed"), pnlSeed);
    value(QStringLiteral("Fertiliser"), pnlFert);
    value(QStringLiteral("Chemical"), pnlChem);
    value(QStringLiteral("Fuel"), pnlFuel);
    value(QStringLiteral("Contract"), pnlContract);
    value(QStringLiteral("Machinery"), pnlMachinery);
    value(QStringLiteral("Labour"), pnlLabour);
    value(QStringLiteral("Sundries"), pnlSundries);
    value(QStringLiteral("Irrigation"), pnlIrrigation);
    // The row number is kept before the call because the lambda advances it; the details link has
    // to land on the same row as its caption.
    const int overheadsRow = row;
    value(QStringLiteral("General Overheads"), pnlGeneralOverheads, &lblGeneralOverheads);
    lblOverheadsDetails = new QLabel(QStringLiteral("<a href=\"#\">Details...</a>"), pnlValues);
    grid->addWidget(lblOverheadsDetails, overheadsRow, 2);
    const int insuranceRow = row;
    value(QStringLiteral("Insurance"), pnlIns);
    Insurance = new QLineEdit(pnlValues);
    Insurance->setObjectName(QStringLiteral("Insurance"));
    Insurance->setAlignment(Qt::AlignRight);
    // The edit box shares its grid cell with the read-only pnlIns. ViewChange shows exactly one of
    // them: the box by crops, the panel by paddocks.
    grid->addWidget(Insurance, insuranceRow, 1);
    lblClass = new QLabel(QStringLiteral("Class"), pnlValues);
    InsClass = new QLineEdit(pnlValues);
    InsClass->setObjectName(QStringLiteral("InsClass"));
    InsClass->setMaxLength(20);
    grid->addWidget(lblClass, insuranceRow, 2);
    grid->addWidget(InsClass, insuranceRow, 3);
    lblInsuranceNote = new QLabel(QStringLiteral("* Please select \"View by Crops\" to enter Insurance costs."),
                                  pnlValues);
    // Lies over the cells of the class label and its edit box, and is visible only while those two
    // are hidden.
    grid->addWidget(lblInsuranceNote, insuranceRow, 2, 1, 2);
    value(QStringLiteral("Other Costs"), pnlOtherCosts, &lblOtherCosts);
    pnlOtherCosts->setToolTip(QStringLiteral("Other Costs and Income details..."));
    pnlOtherCosts->setCursor(Qt::PointingHandCursor);
    value(QStringLiteral("Less Total Costs"), Total);
    value(QStringLiteral("Prior Season Costs"), Carried, &lblPriorCosts);
    value(QStringLiteral("Harvest Income"), pnlHarvInc);
    value(QStringLiteral("Plus Other Income"), pnlOtherInc, &lblOtherIncome);
    value(QStringLiteral("Gross Income"), GrossInc);
    value(QStringLiteral("Net Income"), NetInc);
    value(QStringLiteral("Total Area"), pnlTotalArea, &lblTotalArea);
    value(QStringLiteral("Arable Area"), pnlArea, &lblArea);
    value(QStringLiteral("Total Costs over Total Area"), TotExpHa, &lblTotExpHa);
    value(QStringLiteral("Net Income over Total Area"), NetIncPerHa, &lblNetIncPerHa);
    value(QStringLiteral("Total Costs over Arable Area"), TotExpAHa, &lblTotExpAHa);
    value(QStringLiteral("Net Income over Arable Area"), NetIncAArea, &lblNetIncAArea);
    PdkNotes = new QTextEdit(pnlValues);
    PdkNotes->setObjectName(QStringLiteral("PdkNotes"));
    PdkNotes->setReadOnly(true);
    PdkNotes->setMaximumHeight(60);
    grid->addWidget(PdkNotes, row, 0, 1, 4);

    BtnNotes = new QPushButton(QStringLiteral("Notes..."), this);
    Tools = new QPushButton(QStringLiteral("Tools"), this);
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    mnuTools = new QMenu(this);
    actBrowse = mnuTools->addAction(QStringLiteral("Browse..."));
    actPrint = mnuTools->addAction(QStringLiteral("Print..."));
    mnuTools->addSeparator();
    actOtherCosts = mnuTools->addAction(QStringLiteral("Other Costs and Income..."));
    actOverheads = mnuTools->addAction(QStringLiteral("General Overheads details..."));

    auto *top = new QHBoxLayout;
    top->addWidget(laYear);
    top->addWidget(YearList);
    top->addWidget(SeasonSpinUp);
    top->addWidget(SeasonSpinDown);
    top->addSpacing(12);
    top->addWidget(lblBreakDown);
    top->addWidget(rbByPaddocks);
    top->addWidget(rbByCrops);
    top->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(Outline, 1);
    middle->addWidget(pnlValues, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Tools);
    buttons->addWidget(BtnNotes);
    buttons->addStretch();
    buttons->addWidget(BtnHelp);
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(760, 660);

    CropStats = std::make_unique<TovQuery>();
    FPYStats = std::make_unique<TovQuery>();
    PaddockList = std::make_unique<TovQuery>();
    for (TovQuery *q : {CropStats.get(), FPYStats.get(), PaddockList.get()}) {
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
        q->SetFilterByID(false);
        new TDataSetComponent(this, q);
    }
    // These two queries are edited in place through Edit and Post, by PostInsurance and PostNotes,
    // so they are asked for as live sets. PaddockList is only looked up.
    CropStats->SetRequestLive(true);
    FPYStats->SetRequestLive(true);
    CropStats->SetSQL(CropStatsSQL(FBudget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats")));
    const QString fpy = FBudget ? QStringLiteral("FPYStats_Budget") : QStringLiteral("FPYStats");
    FPYStats->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE ([%1].[Year] = :AYear)").arg(fpy));
    for (TovQuery *q : {CropStats.get(), FPYStats.get()}) {
        const QString table = q == CropStats.get() ? (FBudget ? QStringLiteral("CropStats_Budget")
                                                              : QStringLiteral("CropStats"))
                                                   : fpy;
        QString sql = q->SQL().Text();
        // Crops grow on the client's own paddocks only; the overhead items have paddock-year rows.
        dbUtil::InsertSQLWhere(sql, q == CropStats.get()
                                        ? QStringLiteral("(%1.ClientID = %2)").arg(table).arg(MultiClient::CurrentClientID)
                                        : AreaInfo::BuildClientOrOverheadsWhere(0, table));
        // Every budget's rows share one table, so without this condition the rows of other budgets
        // for the same paddock and season would be read as well.
        if (FBudget)
            dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false, table));
        q->SetSQL(sql);
    }
    try {
        // Looked up by PdkID to tell general overhead areas from ordinary paddocks and to see
        // whether a paddock is current. It does not depend on the season, so it is opened once
        // here and left out of OpenStats.
        QString sql = QStringLiteral("SELECT * FROM PaddockList ORDER BY ClientID, FarmID, Pdk");
        if (AreaInfo::OverheadPaddocksInUse)
            dbUtil::InsertSQLWhere(sql, AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("PaddockList")));
        PaddockList->SetSQL(sql);
        PaddockList->Open();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("TYearCostsForm.SetGeneralOverheadsLookupSQLs()"));
    }

    // The activated signal comes from a choice by the user and not from setCurrentIndex. Code that
    // sets the index itself, as SpinClick and Init do, therefore has to call SeasonChange too.
    connect(YearList, qOverload<int>(&QComboBox::activated), this, [this] { SeasonChange(); });
    connect(SeasonSpinUp, &QToolButton::clicked, this, [this] { SpinClick(true); });
    connect(SeasonSpinDown, &QToolButton::clicked, this, [this] { SpinClick(false); });
    // The clicked signal is not sent by setChecked, which is why Init calls ViewChange after it
    // has checked a button.
    connect(rbByPaddocks, &QRadioButton::clicked, this, [this] { ViewChange(); });
    connect(rbByCrops, &QRadioButton::clicked, this, [this] { ViewChange(); });
    connect(Outline, &QTreeWidget::currentItemChanged, this, [this] {
        // The current item also changes while the tree is cleared and filled. Without this test
        // the handler would move the query and redraw for items that are about to go. A pending
        // edit is posted before LocateRow moves the query off its row.
        if (!FUpdating) {
            PostPending();
            LocateRow();
        }
    });
    connect(Tools, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(mnuTools, Tools); });
    connect(actBrowse, &QAction::triggered, this, [this] { BrowseClick(); });
    connect(actPrint, &QAction::triggered, this, [this] { PrintClick(); });
    connect(actOtherCosts, &QAction::triggered, this, [this] { OtherCostsClick(); });
    connect(actOverheads, &QAction::triggered, this, [this] { OverheadsClick(); });
    connect(lblOverheadsDetails, &QLabel::linkActivated, this, [this] { OverheadsClick(); });
    connect(BtnNotes, &QPushButton::clicked, this, [this] { NotesClick(); });
    connect(BtnHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(HelpContext); });
    // The dialog is accepted through this button; leaving it with Escape or the window frame makes
    // exec return Rejected. Changed is kept apart from that result, so saved changes are reported
    // either way.
    connect(BtnClose, &QPushButton::clicked, this, [this] {
        PostPending();
        accept();
    });
    connect(Insurance, &QLineEdit::editingFinished, this, [this] {
        // The signal also comes when focus merely leaves the box, so only text the user has
        // modified is posted. RefreshDisplay resets that mark whenever it loads a row.
        if (FUpdating || !ByCrops() || Insurance->isReadOnly() || !Insurance->isModified())
            return;
        // Cleared before posting, so that a loss of focus during the post, for instance to an
        // error message, does not post the same entry a second time.
        Insurance->setModified(false);
        // Text that is not a number is posted as 0. The class goes along with the amount because
        // the refresh after the post reloads both boxes from the row, and a class typed but not
        // yet posted would be lost.
        PostInsurance(SysUtils::StrToFloatDef(Insurance->text().trimmed(), 0), InsClass->text());
    });
    connect(InsClass, &QLineEdit::editingFinished, this, [this] {
        if (FUpdating || !ByCrops() || InsClass->isReadOnly() || !InsClass->isModified())
            return;
        InsClass->setModified(false);
        PostInsurance(SysUtils::StrToFloatDef(Insurance->text().trimmed(), 0), InsClass->text());
    });
}

TYearCostsForm::~TYearCostsForm()
{
    // The tree items hold bare pointers to their TAreaInfo objects, which Qt does not delete with
    // the items. They are freed here, while Outline still exists; the base class destroys the
    // child widgets afterwards.
    FreeTree();
}

void TYearCostsForm::keyPressEvent(QKeyEvent *Event)
{
    // Enter steps to the next control instead of pressing the dialog's default button, so
    // finishing an insurance entry does not set off an unrelated button. On a push button Enter
    // keeps its usual meaning.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(Event);
}

bool TYearCostsForm::ByCrops() const
{
    return rbByCrops->isChecked();
}

TDataSet *TYearCostsForm::Stats() const
{
    // The one place where the view picks its dataset. The result changes as soon as the other
    // radio button is checked, so it should be fetched anew after a view change and not kept.
    return ByCrops() ? static_cast<TDataSet *>(CropStats.get()) : FPYStats.get();
}

// Must run once before exec. Returns false, with nothing to show, when the list holds no season or
// no budget. CropKey of 1 or more opens the view by crops, anything lower the view by paddocks. In
// budget mode Year is ignored and the season comes from the budget's own record.
bool TYearCostsForm::Init(int PdkID, int CropKey, const QString &Year)
{
    FUpdating = true;
    // Covers the early return as well. While the flag is set, SeasonChange and ViewChange do not
    // select an item, so the selection is made once, at the end.
    auto updating = qScopeGuard([this] { FUpdating = false; });
    if (FBudget) {
        Season = PABR::GetPABRValue(QStringLiteral("Season"),
                                    QStringLiteral("PABRID = %1").arg(PABR::Context().CurrentPABRID), 1900, true)
                     .toString();
        // The list is hidden in budget mode but still filled, because the test for an empty list
        // below serves both modes.
        PABR::FillBudgetNamesCombo(YearList, false);
        setWindowTitle(QStringLiteral("Budget Costs and Income"));
        for (QWidget *w : std::initializer_list<QWidget *>{YearList, laYear, SeasonSpinUp, SeasonSpinDown})
            w->hide();
        lblBreakDown->setText(QStringLiteral("Break down by Area :"));
        lblPriorCosts->hide();
        Carried->hide();
    } else {
        Season = Year;
        PadGlobals::FillYearsComboBox(0, YearList);
    }
    if (YearList->count() == 0)
        return false;
    if (!FBudget) {
        const int i = YearList->findText(Year);
        // A season that is not in the list falls back to the first entry. SeasonChange then takes
        // Season from the list, replacing the value passed in.
        YearList->setCurrentIndex(i >= 0 ? i : 0);
    }
    // The check is set before the season's tree is filled, so the tree is filled once, for the view asked.
    (CropKey >= 1 ? rbByCrops : rbByPaddocks)->setChecked(true);
    // Must come before ViewChange: it settles Season, which ViewChange uses through OpenStats, and
    // fetches the overhead totals needed as soon as an item is shown.
    SeasonChange();
    ViewChange();
    Global::LoadOtherCostItemCaptions();
    lblOtherCosts->setText(Global::GetOtherCostsCaption());
    // The caption routine's own default is not this screen's.
    const QString income = Global::GetOtherIncomeCaption();
    lblOtherIncome->setText(income == QLatin1String("Other Income") ? QStringLiteral("Plus Other Income") : income);
    SetOverheadsControls();
    // The flag has to be off before SelectPdk, since that relies on the tree's signal handler to
    // locate the row and show its figures. The guard is dismissed because its work is done by hand
    // here.
    updating.dismiss();
    FUpdating = false;
    SelectPdk(PdkID);
    return true;
}

void TYearCostsForm::SetOverheadsControls()
{
    // Visibility depends only on whether overhead paddocks are in use at all. Whether the controls
    // are enabled depends on the selected item and is decided in LocateRow.
    const bool on = AreaInfo::OverheadPaddocksInUse;
    for (QWidget *w : std::initializer_list<QWidget *>{lblGeneralOverheads, pnlGeneralOverheads, lblOverheadsDetails})
        w->setVisible(on);
    actOverheads->setVisible(on);
}

void TYearCostsForm::PostPending()
{
    TDataSet *ds = Stats();
    // A dataset that is closed or merely browsing is left alone, so this can be called at any
    // time, including during Init before the first OpenStats.
    if (ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert))
        Global::PostIfEditing(ds);
}

// Saves, takes the new season, fetches the overhead totals, then reopens the queries and refills
// the tree. The selection is carried over by paddock and crop; where the new season lacks them,
// SelectPdk takes the first item.
void TYearCostsForm::SeasonChange()
{
    PostPending();
    if (!FBudget && YearList->currentIndex() >= 0)
        Season = YearList->currentText();
    // The client's overhead total for the season and the summed AArea of its current paddocks are
    // what ShownGeneralOverheads works from. They are the same for every item, so they are fetched
    // once per season and not on each selection.
    if (AreaInfo::OverheadPaddocksInUse) {
        FOverheadsTotal = OverheadsGlobal::GetOnFarmOverheadsTotalValue(
            MultiClient::CurrentClientID, FBudget ? PABR::Context().CurrentPABRID : 0, Season, 0, QString());
        FTotalArea = OverheadsGlobal::SumCurrentPaddockField(MultiClient::CurrentClientID, 0, QStringLiteral("AArea"),
                                                             QString());
    } else {
        FOverheadsTotal = 0;
        FTotalArea = 0;
    }
    TAreaInfo *area = SelectedArea();
    // Copied out because FillTree frees the TAreaInfo that area points to.
    const int pdk = area ? area->PdkID : -1;
    const QString code = area ? area->CropCode : QString();
    OpenStats();
    FillTree();
    if (!FUpdating)
        SelectPdk(pdk, code);
}

// Goes to the nearest later or earlier year by value, whatever the order of the list. With 2021
// shown and 2023, 2022 and 2020 listed, Up first takes 2023, then replaces it with the closer
// 2022; Down takes 2020. At either end nothing is found and the season stays.
void TYearCostsForm::SpinClick(bool Up)
{
    const int shown = Season.toInt();
    int best = -1, bestValue = 0;
    for (int i = 0; i < YearList->count(); ++i) {
        const int y = YearList->itemText(i).toInt();
        if (Up ? (y > shown && (best < 0 || y < bestValue)) : (y < shown && (best < 0 || y > bestValue))) {
            best = i;
            bestValue = y;
        }
    }
    if (best < 0)
        return;
    YearList->setCurrentIndex(best);
    SeasonChange();
}

// Arranges the panel for the checked view. Insurance belongs to a crop, so it is entered by crops
// and shown as a read-only figure by paddocks. Notes and other costs are kept per paddock and are
// disabled by crops. The queries are then reopened and the tree refilled.
void TYearCostsForm::ViewChange()
{
    PostPending();
    const bool crops = ByCrops();
    Insurance->setVisible(crops);
    InsClass->setVisible(crops);
    lblClass->setVisible(crops);
    pnlIns->setVisible(!crops);
    lblInsuranceNote->setVisible(!crops);
    lblTotExpHa->setText(crops ? QStringLiteral("Total Costs over Cropped Area")
                               : QStringLiteral("Total Costs over Total Area"));
    lblNetIncPerHa->setText(crops ? QStringLiteral("Net Income over Cropped Area")
                                  : QStringLiteral("Net Income over Total Area"));
    // The crop view has a single area, the cropped one, so the second pair of per-area figures
    // applies to paddocks only.
    for (QWidget *w : std::initializer_list<QWidget *>{lblTotExpAHa, TotExpAHa, lblNetIncAArea, NetIncAArea})
        w->setVisible(!crops);
    TVekPermission *rights = UserCaps::Permissions();
    // The read-only state does more than block typing: the editingFinished handlers test it too
    // and post nothing while it is set.
    const bool readOnly = rights && rights->Cropping && rights->Cropping->IsReadOnly();
    Insurance->setReadOnly(readOnly);
    InsClass->setReadOnly(readOnly);
    BtnNotes->setEnabled(!crops);
    actOtherCosts->setEnabled(!crops && YearList->count() > 0);
    TAreaInfo *area = SelectedArea();
    // Only the paddock is carried across, as an item of the paddock view has no single crop to
    // match. Coming to the crop view, SelectPdk lands on the first crop item of that paddock.
    const int pdk = area ? area->PdkID : -1;
    OpenStats();
    FillTree();
    if (!FUpdating)
        SelectPdk(pdk);
}

// A changed parameter takes effect only on a fresh open. Both queries are reopened, not just the
// visible one, so the two always stand on the same season. Reopening loses the row position, so
// callers have to select an item again afterwards.
void TYearCostsForm::OpenStats()
{
    for (TovQuery *q : {CropStats.get(), FPYStats.get()}) {
        q->Close();
        q->ParamByName(QStringLiteral("AYear")).SetAsString(Season);
        q->Open();
    }
}

void TYearCostsForm::FreeTree()
{
    // The objects must go before the items: once the tree is cleared, nothing points to them and
    // they could not be freed. Any TAreaInfo pointer taken from the tree earlier is invalid after
    // this call.
    dBLists::FreeAreaInfoObjects(Outline);
    Outline->clear();
}

void TYearCostsForm::FillTree()
{
    // The earlier value is put back instead of plain false, because Init calls this with the flag
    // already set and needs it to stay set.
    const bool was = FUpdating;
    FUpdating = true;
    auto updating = qScopeGuard([this, was] { FUpdating = was; });
    FreeTree();
    if (ByCrops())
        FillCropTree();
    else
        dBLists::FillPdkYear(Outline, Season);
    Outline->expandAll();
    // No item is selected after a refill, so the old figures are removed. Callers follow up with
    // SelectPdk, which brings them back for the chosen item.
    ClearValues();
}

void TYearCostsForm::FillCropTree()
{
    const QString table = FBudget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
    // The left joins keep a crop row in the tree even when its farm, crop name or variety is not
    // found; the text is then simply blank. The sort puts rows of the same crop and variety next
    // to each other, which the grouping below depends on.
    QString sql = QStringLiteral(
                      "SELECT %1.PdkID, %1.[Year], %1.CropCode, %1.Area AS CroppedArea, PdkStats.Pdk, PdkStats.AArea, "
                      "PdkStats.[Size], PdkStats.IsCode, PdkStats.FarmID, Farms.Farm, CropNames.CropName, "
                      "CropVarieties.Variety, %1.HarvType, %1.PerennialID, %1.CropID, %1.VarietyID FROM ((( %1 LEFT "
                      "JOIN PdkStats ON %1.PdkID = PdkStats.PdkID) LEFT JOIN CropNames ON %1.CropID = "
                      "CropNames.CropID) LEFT JOIN Farms ON PdkStats.FarmID = Farms.FarmID) LEFT JOIN CropVarieties "
                      "ON %1.VarietyID = CropVarieties.VarietyID WHERE (%1.[Year] = %2) ORDER BY CropNames.CropName, "
                      "CropVarieties.Variety, Farms.Farm, PdkStats.Pdk")
                      .arg(table, dbUtil::QuoteSQLString(Season));
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(%1.ClientID = %2)").arg(table).arg(MultiClient::CurrentClientID));
    if (FBudget)
        dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false, table));
    try {
        // Asked to raise again, so that a failed query ends in the catch block below and is
        // reported with this method's name.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        QTreeWidgetItem *top = nullptr;
        QString lastText;
        for (q->First(); !q->Eof(); q->Next()) {
            // Without a variety the trim removes the joining space, so the heading reads "Wheat"
            // and not "Wheat ". The harvest type, if there is one, is added after that.
            QString text = QString(q->FieldByName(QStringLiteral("CropName"))->AsString() + QLatin1Char(' ') +
                                   q->FieldByName(QStringLiteral("Variety"))->AsString())
                               .trimmed();
            const QString harv = AreaInfo::GetHarvTypeCaption(q.get());
            if (!harv.isEmpty())
                text += QLatin1Char(' ') + harv;
            // A heading is started whenever the text differs from that of the row before. Two
            // paddocks in succession with the text "Wheat Red" thus become two children under one
            // heading.
            if (!top || text != lastText) {
                top = new QTreeWidgetItem(Outline, QStringList{text});
                lastText = text;
            }
            // Owned by the tree item from SetItemObject on and freed by FreeTree. It carries the
            // areas and names the display needs, so showing an item takes no further query on the
            // paddock tables.
            auto *area = new TAreaInfo;
            area->PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            area->FarmID = q->FieldByName(QStringLiteral("FarmID"))->AsInteger();
            area->Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
            area->Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
            area->Year = Season;
            area->CropCode = q->FieldByName(QStringLiteral("CropCode"))->AsString();
            area->CropID = q->FieldByName(QStringLiteral("CropID"))->AsInteger();
            area->VarietyID = q->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
            area->CropName = q->FieldByName(QStringLiteral("CropName"))->AsString();
            area->VarietyText = q->FieldByName(QStringLiteral("Variety"))->AsString();
            area->CropArea = q->FieldByName(QStringLiteral("CroppedArea"))->AsFloat();
            area->AArea = q->FieldByName(QStringLiteral("AArea"))->AsFloat();
            area->Size = q->FieldByName(QStringLiteral("Size"))->AsFloat();
            area->PerennialID = q->FieldByName(QStringLiteral("PerennialID"))->AsInteger();
            auto *child = new QTreeWidgetItem(top, QStringList{area->Farm + QStringLiteral(" : ") + area->Pdk});
            Global::SetItemObject(child, area);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TYearCostsForm.FillOutline()"));
    }
}

TAreaInfo *TYearCostsForm::SelectedArea() const
{
    QTreeWidgetItem *item = Outline->currentItem();
    // Top-level items are group headings, a farm or a crop, and carry no area of their own, so
    // callers get null for them just as for no selection. The tree keeps ownership of the result.
    if (!item || !item->parent())
        return nullptr;
    return static_cast<TAreaInfo *>(Global::ItemObject(item));
}

// Selects the item of the paddock, and of the crop if a code is given and the view is by crops.
// Without a match the first child in the tree is taken, so -1 is a way to ask for the first item.
// Must be called with FUpdating off, or the selection would change without the figures following.
void TYearCostsForm::SelectPdk(int PdkID, const QString &CropCode)
{
    QTreeWidgetItem *found = nullptr, *first = nullptr;
    for (int i = 0; i < Outline->topLevelItemCount() && !found; ++i) {
        QTreeWidgetItem *top = Outline->topLevelItem(i);
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem *child = top->child(c);
            if (!first)
                first = child;
            auto *area = static_cast<TAreaInfo *>(Global::ItemObject(child));
            if (area && area->PdkID == PdkID &&
                (CropCode.isEmpty() || !ByCrops() || area->CropCode.compare(CropCode, Qt::CaseInsensitive) == 0)) {
                found = child;
                break;
            }
        }
    }
    QTreeWidgetItem *target = found ? found : first;
    if (!target) {
        ClearValues();
        return;
    }
    // Setting the item that is already current sends no signal, so the row is located directly.
    // This is the usual case after PostInsurance, which reopens the queries but keeps the tree.
    if (Outline->currentItem() == target)
        LocateRow();
    else
        Outline->setCurrentItem(target);
}

void TYearCostsForm::ClearValues()
{
    pnlValues->setEnabled(false);
    // Only labels with the styled frame hold values; clearing every label would wipe the captions
    // too. The title has no such frame and is cleared by itself below.
    for (QLabel *l : pnlValues->findChildren<QLabel *>())
        if (l->frameShape() == QFrame::StyledPanel)
            l->clear();
    pnlTitle->clear();
    Insurance->clear();
    InsClass->clear();
    PdkNotes->clear();
    BtnNotes->setEnabled(false);
}

// Decided by the FarmID of the paddock's row in PaddockList. Without overhead paddocks, or for an
// id of 0 or less, the answer is false with no lookup. A paddock that cannot be found is reported
// and counts as an ordinary one. The lookup moves the PaddockList cursor.
bool TYearCostsForm::IsAGeneralOverheadArea(int PdkID)
{
    if (!AreaInfo::OverheadPaddocksInUse || PdkID <= 0)
        return false;
    try {
        bool found = false;
        try {
            found = PaddockList->Locate(QStringLiteral("PdkID"), PdkID);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TYearCostsForm.LocatePaddockListRecord()"));
        }
        if (!found)
            throw Exception(QStringLiteral("Unable to locate PdkID \"%1\" in PaddockList lookup table!?").arg(PdkID));
        return PaddockList->FieldByName(QStringLiteral("FarmID"))->AsInteger() == -20;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TYearCostsForm.IsAGeneralOverheadArea()"));
        return false;
    }
}

// The share of the client's overheads that falls to the selected paddock, worked out for display
// from the totals SeasonChange fetched. It is 0 for a heading, in the crop view, for an overhead
// area itself and for a paddock that is not current.
double TYearCostsForm::ShownGeneralOverheads()
{
    TAreaInfo *area = SelectedArea();
    if (ByCrops() || !area || !AreaInfo::OverheadPaddocksInUse || IsAGeneralOverheadArea(area->PdkID))
        return 0;
    // Located again because the row is read here directly, and the check above skips its own
    // lookup in some cases.
    if (!PaddockList->Locate(QStringLiteral("PdkID"), area->PdkID) ||
        !PaddockList->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean())
        return 0;
    return OverheadsGlobal::CalculateProRateredOverheadTotalForArea(FOverheadsTotal, area->AArea, FTotalArea);
}

void TYearCostsForm::LocateRow()
{
    TAreaInfo *area = SelectedArea();
    if (!area) {
        ClearValues();
        return;
    }
    // Has to come before RefreshDisplay. ClearValues disables the whole panel, a child of a
    // disabled widget reports itself as disabled, and RefreshDisplay leaves the overheads figure
    // blank unless its panel is enabled.
    pnlValues->setEnabled(true);
    const bool pdkItem = !ByCrops() && area->PdkID > 0;
    const bool overheadsOn = AreaInfo::OverheadPaddocksInUse && pdkItem && !IsAGeneralOverheadArea(area->PdkID);
    lblOverheadsDetails->setEnabled(overheadsOn);
    actOverheads->setEnabled(overheadsOn);
    pnlGeneralOverheads->setEnabled(overheadsOn);
    TDataSet *ds = Stats();
    // Names and values are matched by position, so both lists must grow at the same end. A crop in
    // a budget is located by BudgetID;PdkID;Year;CropCode, an actual paddock-year by PdkID;Year.
    QStringList keys = {QStringLiteral("PdkID"), QStringLiteral("Year")};
    QVariantList values = {area->PdkID, Season};
    if (ByCrops()) {
        keys << QStringLiteral("CropCode");
        values << area->CropCode;
    }
    if (FBudget) {
        keys.prepend(QStringLiteral("BudgetID"));
        values.prepend(PABR::Context().CurrentPABRID);
    }
    if (ds->Locate(keys.join(QLatin1Char(';')), values)) {
        // The crop view shows the variety as title and falls back to the crop name when there is
        // none; the paddock view shows farm and paddock.
        QString title = ByCrops() ? area->VarietyText : area->Farm + QStringLiteral(" : ") + area->Pdk;
        if (ByCrops() && title.isEmpty())
            title = area->CropName;
        title = DoubleAmpersands(title);
        if (!FBudget)
            title += QStringLiteral(" - ") + Season;
        pnlTitle->setText(title);
    }
    RefreshDisplay();
}

void TYearCostsForm::SetNegativeColour(QLabel *Label, double Amount)
{
    QPalette p = Label->palette();
    // Black is set explicitly because the panels are reused: a label turned red by one item has to
    // turn back for the next. Zero counts as not negative.
    p.setColor(QPalette::WindowText, Amount < 0 ? QColor(Qt::red) : QColor(Qt::black));
    Label->setPalette(p);
}

// Fills the panel from the dataset's current row and writes nothing to the database. LocateRow
// must have placed the dataset and set the enabled states first.
void TYearCostsForm::RefreshDisplay()
{
    TAreaInfo *area = SelectedArea();
    TDataSet *ds = Stats();
    if (!area || !ds->Active() || ds->IsEmpty())
        return;
    const bool was = FUpdating;
    FUpdating = true;
    auto updating = qScopeGuard([this, was] { FUpdating = was; });
    const double overheads = ShownGeneralOverheads();
    const double carried = Value(ds, "CarriedCosts");
    // Holds every cost shown, including the overhead share and the costs carried over from the
    // prior season.
    const double displayed = Value(ds, "Seed") + Value(ds, "Contract") + Value(ds, "Fert") + Value(ds, "Fuel") +
                             Value(ds, "Machinery") + Value(ds, "Sundries") + Value(ds, "Chem") +
                             Value(ds, "Labour") + Value(ds, "Irrigation") + Value(ds, "Other1") +
                             Value(ds, "InsCst") + overheads + carried;
    // Carried costs have a row of their own and are taken off here, while the per-area figures
    // below use the full sum. With 1000 of direct costs, 200 of overheads and 300 carried,
    // displayed is 1500, this panel shows 1200 and the cost per area is based on 1500.
    Total->setText(Money(displayed - carried));
    const std::pair<QLabel *, const char *> costs[] = {
        {pnlSeed, "Seed"},         {pnlFert, "Fert"},           {pnlChem, "Chem"},     {pnlFuel, "Fuel"},
        {pnlContract, "Contract"}, {pnlMachinery, "Machinery"}, {pnlLabour, "Labour"}, {pnlSundries, "Sundries"},
        {pnlIrrigation, "Irrigation"}, {pnlOtherCosts, "Other1"}, {pnlIns, "InsCst"}};
    for (const auto &[panel, name] : costs)
        panel->setText(Money(Value(ds, name)));
    // Blank instead of a zero amount where overheads do not apply, so that "none" and "not
    // applicable" can be told apart.
    pnlGeneralOverheads->setText(!ByCrops() && pnlGeneralOverheads->isEnabled() ? Money(overheads) : QString());
    Insurance->setText(SysUtils::FormatFloat(QStringLiteral("0.00"), Value(ds, "InsCst")));
    // Marks the text as loaded, not typed; otherwise leaving the box would post the value just
    // read from the row.
    Insurance->setModified(false);
    if (TField *f = ds->FindField(QStringLiteral("InsClass")))
        InsClass->setText(f->AsString());
    InsClass->setModified(false);
    // The overhead share is not stored in the summary row, so its Net does not contain it and it
    // is subtracted here. By crops the share is 0 and Net is shown as stored.
    const double net = Value(ds, "Net") - overheads;
    const double income = Value(ds, "Income"), other = Value(ds, "OtherIncome");
    const std::pair<QLabel *, double> signs[] = {
        {pnlHarvInc, income}, {pnlOtherInc, other}, {GrossInc, income + other}, {NetInc, net}, {Carried, carried}};
    for (const auto &[panel, amount] : signs) {
        panel->setText(Money(amount));
        SetNegativeColour(panel, amount);
    }
    // The area for the first pair of per-area figures: the cropped area by crops, the full size of
    // the paddock by paddocks. The second pair, by paddocks only, uses the arable area.
    double first = 0;
    lblTotalArea->setVisible(!ByCrops());
    pnlTotalArea->setVisible(!ByCrops());
    if (ByCrops()) {
        lblArea->setText(QStringLiteral("Cropped Area"));
        pnlArea->setText(AreaText(area->CropArea));
        first = area->CropArea;
    } else {
        pnlTotalArea->setText(AreaText(area->Size));
        lblArea->setText(QStringLiteral("Arable Area"));
        pnlArea->setText(AreaText(area->AArea));
        first = area->Size;
    }
    // An area of 0 gives "N/A" in black instead of a division by zero. An amount of 5000 over an
    // area of 250 is shown as 20 per unit of area.
    auto perArea = [this](QLabel *Panel, double Amount, double Area) {
        if (Area != 0) {
            Panel->setText(PerArea(Amount / Area));
            SetNegativeColour(Panel, Amount / Area);
        } else {
            Panel->setText(QStringLiteral("N/A"));
            SetNegativeColour(Panel, 0);
        }
    };
    perArea(NetIncPerHa, net, first);
    perArea(TotExpHa, displayed, first);
    if (!ByCrops()) {
        perArea(NetIncAArea, net, area->AArea);
        perArea(TotExpAHa, displayed, area->AArea);
    }
    TField *notes = ds->FindField(QStringLiteral("Notes"));
    PdkNotes->setPlainText(notes ? notes->AsString() : QString());
    BtnNotes->setEnabled(!ByCrops());
    Global::UpdateNotesButton(BtnNotes, ds, nullptr, nullptr);
}

// Brings the dependent totals up to date after a paddock-year row was written: each crop of that
// paddock and season is recalculated, then the pro-rata costs. With KeepChanged the Changed flag
// is left as it was, so the caller of the dialog is not told of this write.
void TYearCostsForm::PaddockRowPosted(bool KeepChanged)
{
    const bool was = Changed;
    Changed = true;
    if (KeepChanged)
        Changed = was;
    TAreaInfo *area = SelectedArea();
    if (!area)
        return;
    // The crop totals of the paddock-year follow its row.
    const QString table = FBudget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
    QString sql = QStringLiteral("SELECT CropCode, Area FROM %1 WHERE (PdkID = %2) AND ([Year] = %3)")
                      .arg(table)
                      .arg(area->PdkID)
                      .arg(dbUtil::QuoteSQLString(Season));
    if (FBudget)
        dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false, table));
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(sql);
    // The fields are read by position, so the order of CropCode and Area in the SELECT above
    // matters.
    for (crops->First(); crops->Active() && !crops->Eof(); crops->Next())
        CropStatsCosts::RecalcCropStatsCosts(area->PdkID, Season, crops->Field(0)->AsString(),
                                             crops->Field(1)->AsFloat(), FPYStatsCosts::KindRange(3, 22), false);
    FPYStatsCosts::UpdateOtherProRateCosts(area->PdkID, Season);
}

void TYearCostsForm::PostNotes(const QString &Notes)
{
    TAreaInfo *area = SelectedArea();
    // Notes live on the paddock-year row. The row is checked as well as the selection, since Edit
    // writes to wherever the query stands.
    if (ByCrops() || !area || !OnAreaRow(FPYStats.get(), area, false))
        return;
    // Only the notes are written: the totals stay as the summary rebuild left them.
    try {
        FPYStats->Edit();
        // Notes of nothing but spaces or line breaks are stored as null instead of as blank text.
        if (Notes.trimmed().isEmpty())
            FPYStats->FieldByName(QStringLiteral("Notes"))->Clear();
        else
            FPYStats->FieldByName(QStringLiteral("Notes"))->SetAsString(Notes);
        FPYStats->Post();
    } catch (...) {
        // Without the cancel the query would stay in edit mode and the next PostPending would try
        // to write the failed change again.
        Global::CancelIfEditing(FPYStats.get());
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TYearCostsForm.BtnNotesClick()"));
        return;
    }
    PaddockRowPosted(true);
    RefreshDisplay();
}

// The editor works on a copy of the text, so cancelling it leaves the row untouched. Only a
// confirmed edit goes on to PostNotes.
void TYearCostsForm::NotesClick()
{
    if (ByCrops() || !SelectedArea() || !OnAreaRow(FPYStats.get(), SelectedArea(), false))
        return;
    TStringList lines;
    lines.SetText(FPYStats->FieldByName(QStringLiteral("Notes"))->AsString());
    if (NotesEditor::ShowNotesEditor(lines, 0, nullptr, QString()))
        PostNotes(lines.Text());
}

// Writes the insurance of one crop, then carries it up to the paddock-year: the crops' amounts are
// summed, the sum is stored in the paddock's row and that row's costs are recalculated. The two
// tables are written separately, so an error in the second part leaves the crop's own entry saved.
void TYearCostsForm::PostInsurance(double Amount, const QString &Class)
{
    TAreaInfo *area = SelectedArea();
    if (!ByCrops() || !area || !OnAreaRow(CropStats.get(), area, true))
        return;
    const QString code = area->CropCode;
    try {
        CropStats->Edit();
        CropStats->FieldByName(QStringLiteral("InsCost"))->SetAsFloat(Amount);
        CropStats->FieldByName(QStringLiteral("InsClass"))->SetAsString(Class);
        CropStats->Post();
    } catch (...) {
        Global::CancelIfEditing(CropStats.get());
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TYearCostsForm.InsuranceExit()"));
        return;
    }
    // Set before the paddock totals are attempted: the crop row is already saved, so the caller
    // must hear of it even if the rest fails.
    Changed = true;
    const QString crops = FBudget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
    const QString fpy = FBudget ? QStringLiteral("fpystats_Budget") : QStringLiteral("fpystats");
    // Added to each statement below, as all budgets share their tables. For actual records it is
    // empty and leaves the statement as it is.
    const QString budget =
        FBudget ? QStringLiteral(" AND (BudgetID = %1)").arg(PABR::Context().CurrentPABRID) : QString();
    try {
        TovQuery sum;
        sum.SetDatabaseName(dbUtil::CurrentDataAlias);
        sum.SetSQL(QStringLiteral("SELECT SUM(InsCost) FROM %1 WHERE (PdkID = :PdkID) AND ([Year] = :AYear)%2")
                       .arg(crops, budget));
        sum.ParamByName(QStringLiteral("PdkID")).SetAsInteger(area->PdkID);
        sum.ParamByName(QStringLiteral("AYear")).SetAsString(Season);
        sum.Open();
        // Insurance of the paddock is the sum over its crops: amounts of 100 and 250 give 350. A
        // sum over nulls or no rows is itself null and counts as 0.
        const double insurance = sum.Field(0)->IsNull() ? 0.0 : sum.Field(0)->AsFloat();
        sum.Close();
        // The UPDATE below changes only a row that exists and would pass silently over a missing
        // one. Without a paddock-year row the costs are therefore updated first.
        if (dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (PdkID = %2) AND ([Year] = %3)%4")
                                         .arg(fpy)
                                         .arg(area->PdkID)
                                         .arg(dbUtil::QuoteSQLString(Season), budget),
                                     0) == 0)
            FPYStatsCosts::UpdateFPYCosts(area->PdkID, Season, FPYStatsCosts::KindRange(0, 55), false);
        TovQuery update;
        update.SetDatabaseName(dbUtil::CurrentDataAlias);
        update.SetSQL(QStringLiteral("UPDATE %1 SET InsCst = :InsCst WHERE (PdkID = :PdkID) AND ([Year] = :AYear)%2")
                          .arg(fpy, budget));
        update.ParamByName(QStringLiteral("InsCst")).SetAsFloat(insurance);
        update.ParamByName(QStringLiteral("PdkID")).SetAsInteger(area->PdkID);
        update.ParamByName(QStringLiteral("AYear")).SetAsString(Season);
        update.ExecSQL();
        // Runs after the UPDATE so that the recalculation starts from the new insurance amount.
        dbRecs::TRecsIDSet kinds = FPYStatsCosts::KindRange(3, 49);
        kinds.reset(43);
        FPYStatsCosts::UpdateFPYCosts(area->PdkID, Season, kinds, false);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TYearCostsForm.CropStatsAfterPost()"));
    }
    // The paddock row was changed by a separate statement, which the open queries do not see. The
    // tree need not be refilled, as no item was added or removed; the crop code brings the
    // selection back to the same crop of the paddock.
    OpenStats();
    SelectPdk(area->PdkID, code);
}

// Lists the rows of the current view's kind for the whole client, not just those of the season
// shown. The pending edit is posted first, so the list includes it.
void TYearCostsForm::BrowseClick()
{
    PostPending();
    const bool crops = ByCrops();
    const QString view = crops ? (FBudget ? QStringLiteral("CropStats_BudgetBrowse") : QStringLiteral("CropStatsBrowse"))
                               : (FBudget ? QStringLiteral("FPYStats_BudgetBrowse") : QStringLiteral("FPYStatsBrowse"));
    TovQuery browse;
    browse.SetDatabaseName(dbUtil::CurrentDataAlias);
    browse.SetFilterByID(false);
    browse.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE (ClientID = :AClientID)").arg(view));
    browse.ParamByName(QStringLiteral("AClientID")).SetAsInteger(MultiClient::CurrentClientID);
    try {
        browse.Open();
        BrowseView::BrowseDataset(crops ? QStringLiteral("Cropped Area Statistics Costs and Income")
                                        : QStringLiteral("Paddock Area Statistics Costs and Income"),
                                  &browse, {49});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TYearCostsForm.Browse1Click()"));
    }
}

void TYearCostsForm::PrintClick()
{
    // The printout is an image of the panel as it stands on screen, so it follows the selected
    // item. The window colour is turned white for the picture only, and the guard restores it even
    // if printing throws.
    PostPending();
    const QPalette saved = pnlValues->palette();
    QPalette white = saved;
    white.setColor(QPalette::Window, Qt::white);
    pnlValues->setPalette(white);
    auto restore = qScopeGuard([this, saved] { pnlValues->setPalette(saved); });
    Global::PrintFormImage(pnlValues, windowTitle(), false);
}

// Opens the other costs for what is selected: for a farm heading they are those of the farm, for a
// child those of the paddock. Only the paddock view has farm headings, hence the test at the
// start.
void TYearCostsForm::OtherCostsClick()
{
    if (ByCrops() || YearList->count() == 0)
        return;
    QTreeWidgetItem *item = Outline->currentItem();
    if (!item)
        return;
    PostPending();
    bool changed = false;
    int pdk = -1;
    if (!item->parent()) {
        // The farm is found by the heading's text, so this depends on the heading being the farm's
        // name and nothing more.
        OtherCostsRecs::ShowOtherCostsRecs(dBLists::GetFarmIDByName(item->text(0)), -999, Season, item->text(0),
                                           QString(), changed);
    } else if (TAreaInfo *area = SelectedArea()) {
        pdk = area->PdkID;
        OtherCostsRecs::ShowOtherCostsRecs(area->FarmID, area->PdkID, Season, area->Farm, area->Pdk, changed);
    }
    // Only ever raised here, so that an unchanged visit does not wipe out an earlier change in the
    // same dialog.
    if (changed && !Changed)
        Changed = true;
    // Done even if no change was reported. The refill frees the TAreaInfo objects, which is why
    // the paddock id was copied above. After a farm heading it is still -1 and the first paddock
    // is selected.
    OpenStats();
    FillTree();
    SelectPdk(pdk);
}

void TYearCostsForm::OverheadsClick()
{
    TAreaInfo *area = SelectedArea();
    // The same conditions under which LocateRow enables the link and the menu entry, checked again
    // before the details are opened.
    if (ByCrops() || !area || area->PdkID <= 0 || !AreaInfo::OverheadPaddocksInUse ||
        IsAGeneralOverheadArea(area->PdkID))
        return;
    PostPending();
    // Worked out before the call below, since ShownGeneralOverheads moves the cursor of the same
    // lookup table and the order in which arguments are evaluated is not fixed.
    const bool current = PaddockList->Locate(QStringLiteral("PdkID"), area->PdkID) &&
                         PaddockList->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
    OverheadsGlobal::ShowOverheadsDetails(FBudget ? PABR::Context().CurrentPABRID : 0, area->PdkID, Season, current,
                                          area->AArea, FTotalArea, ShownGeneralOverheads(), pnlTitle->text(),
                                          QStringLiteral("#"));
}

namespace PdkYearCosts {

// Runs the dialog and reports two separate things: the result is true when it was left by its
// Close button, and Changed tells whether data were written that the caller should reload. With no
// season or budget to show, no dialog appears and both are false.
bool ShowCostsAndIncome(int PdkID, int CropKey, const QString &Year, bool &Changed)
{
    Changed = false;
    bool result = false;
    {
        // The busy cursor covers only construction and loading, and is taken away before exec
        // hands the dialog to the user.
        Global::BeginBusyCursor();
        TYearCostsForm form(QApplication::activeWindow());
        const bool shown = form.Init(PdkID, CropKey, Year);
        Global::EndBusyCursor();
        if (shown) {
            result = form.exec() == QDialog::Accepted;
            Changed = form.Changed;
        }
    }
    // Runs after the inner block has ended and the dialog is destroyed, so that the form to
    // refresh is one beneath it and not the dialog itself.
    Global::RefreshActiveForm(false);
    return result;
}

} // namespace PdkYearCosts
