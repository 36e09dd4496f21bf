#include "vek/lswizard/EstDeathsPage.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/widgets/FormHelpers.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSNumberChanges.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lswizard/LSPageControls.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QTextEdit>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

namespace {

constexpr int kDivisor = 12;

const char *const kInfo =
    "<b>Record Estimated Deaths by Percentage</b><ol>"
    "<li>Choose a category of livestock.</li>"
    "<li>Enter a base percentage of deaths (for example an annual rate, divided by 12 for a month).</li>"
    "<li>Select mobs by clicking a row, with the Insert key, or by typing a number of deaths.</li>"
    "<li>Apply the percentage to the selected mobs; override any mob by typing its deaths.</li>"
    "<li>Repeat for other percentages as needed.</li>"
    "<li>Finish to record the deaths, or Close to leave without saving.</li></ol>";

} // namespace

TEstDeathsFrm::TEstDeathsFrm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("EstDeathsFrm"));
    setWindowTitle(QStringLiteral("Record Estimated Deaths by Percentage"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Estimated Deaths"));
    ovWizardPanel1 = frame.Panel;
    paTitle = frame.Title;
    stOnlyView = frame.OnlyView;
    QVBoxLayout *main = frame.Layout;

    auto *top = new QHBoxLayout;
    lblCategory = new QLabel(QStringLiteral("&Category"), ovWizardPanel1);
    cbStock = new QComboBox(ovWizardPanel1);
    cbStock->setObjectName(QStringLiteral("cbStock"));
    cbStock->setMinimumWidth(180);
    lblCategory->setBuddy(cbStock);
    lblPerc = new QLabel(QStringLiteral("&Percentage of Deaths"), ovWizardPanel1);
    edtPerc = new TRightEdit(ovWizardPanel1);
    edtPerc->setObjectName(QStringLiteral("edtPerc"));
    edtPerc->SetedtType(edtFloat);
    edtPerc->SetedtAlign(edtRight);
    edtPerc->SetPrecision(3);
    edtPerc->SetValue(0);
    edtPerc->setFixedWidth(80);
    lblPerc->setBuddy(edtPerc);
    btnDiv = new QPushButton(QStringLiteral("Divide by %1").arg(kDivisor), ovWizardPanel1);
    btnDiv->setObjectName(QStringLiteral("btnDiv"));
    btnDiv->setEnabled(false);
    top->addWidget(lblCategory);
    top->addWidget(cbStock);
    top->addSpacing(20);
    top->addWidget(lblPerc);
    top->addWidget(edtPerc);
    top->addWidget(btnDiv);
    top->addStretch();
    main->addLayout(top);

    auto *stack = new QWidget(ovWizardPanel1);
    auto *stacked = new QStackedLayout(stack);
    stacked->setStackingMode(QStackedLayout::StackAll);
    sel = new TovStringGrid(stack);
    sel->setObjectName(QStringLiteral("sel"));
    sel->SetFixedCols(0);
    sel->SetFixedRows(1);
    sel->SetColCount(cColumns);
    sel->SetRowCount(2);
    sel->SetTitles({QStringLiteral("Mob Code"), QStringLiteral("Description"), QStringLiteral("Paddock"),
                    QStringLiteral("Tally"), QStringLiteral("% Change"), QStringLiteral("Deaths")});
    sel->SetReadOnlyCols(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    sel->SetColFormats({QStringLiteral("%s"), QStringLiteral("%s"), QStringLiteral("%s"), QStringLiteral("%s"),
                        QStringLiteral("%s"), QStringLiteral("%d")});
    for (const auto &[c, w] : QList<std::pair<int, int>>{{0, 150}, {1, 200}, {2, 150}, {3, 60}, {4, 80}, {5, 70}})
        sel->SetColWidths(c, w);
    pnlInfo = new QWidget(stack);
    auto *info = new QVBoxLayout(pnlInfo);
    reEstDeaths = new QTextEdit(pnlInfo);
    reEstDeaths->setReadOnly(true);
    reEstDeaths->setHtml(QLatin1String(kInfo));
    info->addWidget(reEstDeaths);
    stacked->addWidget(sel);
    stacked->addWidget(pnlInfo);
    main->addWidget(stack, 1);

    auto *bottom = new QHBoxLayout;
    btnClearAll = new QPushButton(QStringLiteral("Clear All Changes"), ovWizardPanel1);
    btnSelectAll = new QPushButton(QStringLiteral("&Select All mobs"), ovWizardPanel1);
    btnapply = new QPushButton(QStringLiteral("&Apply % to selected Mobs"), ovWizardPanel1);
    lblTotal = new QLabel(QStringLiteral("Total Deaths"), ovWizardPanel1);
    lbTotalDeaths = new QLabel(QStringLiteral("0"), ovWizardPanel1);
    lbTotalDeaths->setObjectName(QStringLiteral("lbTotalDeaths"));
    bottom->addWidget(btnClearAll);
    bottom->addWidget(btnSelectAll);
    bottom->addWidget(btnapply);
    bottom->addStretch();
    bottom->addWidget(lblTotal);
    bottom->addWidget(lbTotalDeaths);
    main->addLayout(bottom);

    sel->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State) {
        sel->GridDrawCell(Col, Row, P, Rect, State);
        if (Row >= sel->FixedRows() && Col < cDeaths && IsRowSelected(Row)) {
            P.fillRect(Rect, Qt::black);
            P.setPen(Qt::white);
            P.drawText(Rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, sel->Cells(Col, Row));
        }
    };
    sel->installEventFilter(this);
    sel->viewport()->installEventFilter(this);
    if (sel->InplaceEditor())
        sel->InplaceEditor()->installEventFilter(this);

    auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    connect(cbStock, &QComboBox::activated, this, guarded([this] { cbStockChange(); }));
    edtPerc->OnChange = [this] { btnDiv->setEnabled(edtPerc->Value() != 0 && !ViewOnly()); };
    connect(btnDiv, &QPushButton::clicked, this, guarded([this] { btnDivClick(); }));
    connect(btnapply, &QPushButton::clicked, this, guarded([this] { btnapplyClick(); }));
    connect(btnSelectAll, &QPushButton::clicked, this, guarded([this] { btnSelectAllClick(); }));
    connect(btnClearAll, &QPushButton::clicked, this, guarded([this] { cbStockChange(); }));

    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) {
        pnlInfo->setVisible(!LSWizardData().IsEdit && sel->Cells(cMobCode, 1).isEmpty());
        if (pnlInfo->isVisibleTo(this))
            pnlInfo->raise();
        SetWizardCaption();
        Validate();
        UpdateTotal();
    };
    ovWizardPanel1->OnActivate = [this](QObject *) {
        Loading = false;
        cbStock->setFocus();
    };
    // With individual animals the dead animals are chosen on the page after this one.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        CanFinish = Validate() && !LSPageSupport::IsAnimalMode();
    };
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) {
        Forwards = LSPageSupport::IsAnimalMode() && Validate();
    };
    ovWizardPanel1->OnExit = [this](QObject *) {
        if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
            return;
        if (!Validate())
            throw EAbort();
        LSPageSupport::SaveWizStockType(cbStock);
        if (LSPageSupport::IsAnimalMode())
            PrepareDeathAnimals();
    };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) { ClearGrid(); };
}

TEstDeathsFrm::~TEstDeathsFrm() = default;

bool TEstDeathsFrm::ViewOnly() const
{
    return stOnlyView->isVisibleTo(const_cast<TEstDeathsFrm *>(this));
}

TMobObj *TEstDeathsFrm::RowMob(int Row) const
{
    return Row >= sel->FixedRows() && Row < sel->RowCount() ? static_cast<TMobObj *>(sel->Objects(cMobCode, Row))
                                                            : nullptr;
}

int TEstDeathsFrm::IntCell(int Col, int Row) const
{
    bool ok = false;
    const int v = sel->Cells(Col, Row).trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool TEstDeathsFrm::IsRowSelected(int Row) const
{
    const TMobObj *mob = RowMob(Row);
    return mob && mob->DaysIn == -1;
}

void TEstDeathsFrm::ToggleRow(int Row)
{
    if (TMobObj *mob = RowMob(Row)) {
        mob->DaysIn = mob->DaysIn == -1 ? 0 : -1;
        sel->InvalidateGrid();
    }
}

void TEstDeathsFrm::RecalcRow(int Row)
{
    if (!RowMob(Row))
        return;
    sel->SetCells(cChange, Row, QString());
    int deaths = IntCell(cDeaths, Row);
    const int tally = IntCell(cTally, Row);
    if (tally < deaths || deaths < 0 || tally <= 0) {
        sel->SetCells(cDeaths, Row, QString());
        deaths = 0;
    }
    sel->SetCells(cChange, Row, QString::asprintf("%.3f", tally == 0 ? 0.0 : double(deaths) / tally * 100));
    if (deaths == 0 && IsRowSelected(Row))
        ToggleRow(Row);
    UpdateTotal();
}

bool TEstDeathsFrm::AnyDeaths() const
{
    for (int r = sel->FixedRows(); r < sel->RowCount(); ++r)
        if (RowMob(r) && IntCell(cDeaths, r) > 0)
            return true;
    return false;
}

void TEstDeathsFrm::UpdateTotal()
{
    int total = 0;
    for (int r = sel->FixedRows(); r < sel->RowCount(); ++r)
        total += IntCell(cDeaths, r);
    lbTotalDeaths->setText(QString::number(total));
}

void TEstDeathsFrm::UpdateButtons()
{
    if (ViewOnly())
        return;
    const bool rows = !sel->Cells(cMobCode, 1).isEmpty();
    for (QWidget *w : QList<QWidget *>{sel, btnClearAll, btnapply, btnSelectAll})
        w->setEnabled(rows);
}

bool TEstDeathsFrm::Validate()
{
    try {
        UpdateButtons();
        const bool ok = sel->isEnabled() && AnyDeaths();
        if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
            const bool animals = LSPageSupport::IsAnimalMode();
            ovWizard::WizardForm->Commit->setEnabled(ok && !ViewOnly() && !animals);
            ovWizard::WizardForm->Next->setEnabled(ok && animals);
        }
        return ok && !ViewOnly();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Est Deaths - Error Testing Exit Status (CanFinish)"));
        return false;
    }
}

void TEstDeathsFrm::ClearGrid()
{
    sel->SetRowCount(2);
    for (int c = 0; c < cColumns; ++c) {
        sel->SetCells(c, 1, QString());
        sel->SetObjects(c, 1, nullptr);
    }
    FMobs.clear();
}

void TEstDeathsFrm::FillGrid()
{
    const int catID = cbStock->currentData().toInt();
    if (cbStock->currentIndex() < 0)
        return;
    ClearGrid();
    const TLSWizardData &w = LSWizardData();
    LSPageSupport::TMobGridRows rows = LSPageSupport::FillEstDeathsGrid(w.Sequence(), catID, w.GetJobDate());
    sel->SetRowCount(std::max<int>(2, int(rows.size()) + 1));
    int row = 1;
    for (LSPageSupport::TMobGridRow &r : rows) {
        for (int c = 0; c < cColumns && c < r.Cells.size(); ++c)
            sel->SetCells(c, row, r.Cells[c]);
        sel->SetObjects(cMobCode, row, r.Mob.get());
        FMobs.push_back(std::move(r.Mob));
        ++row;
    }
    sel->InvalidateGrid();
}

void TEstDeathsFrm::cbStockChange()
{
    if (!Loading && !ViewOnly()) {
        pnlInfo->hide();
        edtPerc->SetValue(0);
        FillGrid();
        edtPerc->setFocus();
    }
    Validate();
    UpdateTotal();
}

void TEstDeathsFrm::btnDivClick()
{
    edtPerc->SetValue(edtPerc->Value() / kDivisor);
}

void TEstDeathsFrm::btnapplyClick()
{
    const double percentage = edtPerc->Value();
    for (int r = sel->FixedRows(); r < sel->RowCount(); ++r)
        if (IsRowSelected(r)) {
            sel->SetCells(cDeaths, r,
                          QString::number(LSNumberChanges::EstimatedDeaths(percentage, IntCell(cTally, r))));
            RecalcRow(r);
        }
    Validate();
}

void TEstDeathsFrm::btnSelectAllClick()
{
    for (int r = sel->FixedRows(); r < sel->RowCount(); ++r)
        if (RowMob(r) && !IsRowSelected(r))
            ToggleRow(r);
    Validate();
}

void TEstDeathsFrm::selKeyUp(int Key)
{
    Validate();
    if (ViewOnly())
        return;
    const int row = sel->Row();
    if (Key == Qt::Key_Insert) {
        // Worked out again, a row without deaths would lose the selection at once: Insert only selects.
        ToggleRow(row);
        Validate();
        return;
    }
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9 && !IsRowSelected(row))
        ToggleRow(row);
    RecalcRow(row);
    Validate();
}

void TEstDeathsFrm::selClick(int Col, int Row)
{
    if (ViewOnly() || Col >= cDeaths || Row < sel->FixedRows())
        return;
    ToggleRow(Row);
    Validate();
}

bool TEstDeathsFrm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && ViewOnly() && (Watched == sel || Watched == sel->InplaceEditor()))
        return true;
    if (Event->type() == QEvent::KeyRelease && (Watched == sel || Watched == sel->InplaceEditor())) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        AppHooks::Guarded([this, key] { selKeyUp(key); });
        return key == Qt::Key_Insert;
    }
    if (Event->type() == QEvent::MouseButtonPress && Watched == sel->viewport()) {
        int col = -1, row = -1;
        if (sel->MouseToCell(static_cast<QMouseEvent *>(Event)->position().toPoint(), col, row))
            AppHooks::Guarded([this, col, row] { selClick(col, row); });
    }
    return QWidget::eventFilter(Watched, Event);
}

void TEstDeathsFrm::PanelNew()
{
    TLSWizardData &w = LSWizardData();
    Loading = true;
    SetWizardCaption();
    ClearGrid();
    FillCombo(cbStock, LSLookups::CategoryComboItems(true, 0, false));
    if (!w.IsEdit) {
        stOnlyView->hide();
        cbStock->setCurrentIndex(-1);
        Loading = false;
        UpdateButtons();
        return;
    }
    LSEditRecs::TLSEditRequest request;
    request.RecsID = 33;
    request.ListKind = LSEditRecs::elGrid;
    request.HasCategoryCombo = true;
    request.CategoryItems = ItemTexts(cbStock);
    LSEditRecs::TLSEditResult edit = LSEditRecs::SetupLSEdit(request);
    if (!edit.OK && edit.GridRows.empty()) {
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    if (edit.CategoryIndex >= 0)
        cbStock->setCurrentIndex(edit.CategoryIndex);
    sel->SetRowCount(std::max<int>(2, int(edit.GridRows.size()) + 1));
    int row = 1;
    for (LSEditRecs::TLSEditGridRow &r : edit.GridRows) {
        for (int c = 0; c < cColumns && c < r.Cells.size(); ++c)
            sel->SetCells(c, row, r.Cells[c]);
        sel->SetObjects(cMobCode, row, r.Mob.get());
        FMobs.push_back(std::move(r.Mob));
        ++row;
    }
    w.LoadState = 2;
    w.JobChanged = false;
    const bool viewOnly = !w.CanWrite;
    stOnlyView->setVisible(viewOnly);
    if (viewOnly) {
        for (QWidget *c : QList<QWidget *>{cbStock, edtPerc, btnDiv, btnClearAll, btnSelectAll, btnapply})
            c->setEnabled(false);
        sel->setEnabled(true);
    }
    Loading = false;
    Validate();
    UpdateTotal();
}

void TEstDeathsFrm::PrepareDeathAnimals()
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TLSWizardData &w = LSWizardData();
    LSAnimalContext::AnimalJobContext().SelectAnimalMode = LSAnimalContext::samEstDeaths;
    LSAnimalContext::AnimalJobContext().SelectAnimalViewOnly = ViewOnly();
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    animals.Clear();
    if (w.IsEdit) {
        LSJobAnimals::JobAnimals().Clear();
        LSJobAnimals::AddJobAnimalsToList(w.JobNo);
    }
    for (int r = sel->FixedRows(); r < sel->RowCount(); ++r) {
        const TMobObj *mob = RowMob(r);
        const int deaths = IntCell(cDeaths, r);
        if (!mob || deaths <= 0)
            continue;
        const int identified = LSJobAnimals::LoadWizardMobAnimals(mob->MobID, mob->PdkID, animals);
        LSJobAnimals::AddToMobPdkList(mob->MobCode, sel->Cells(cPaddock, r), QString(), QString(), mob->MobID,
                                      mob->PdkID, 0, nullptr, deaths, mob->Tally - identified, 0, deaths, 0, 0);
    }
    if (w.IsEdit) {
        TStringList &stored = LSJobAnimals::JobAnimals();
        for (int i = 0; i < animals.Count(); ++i)
            if (auto *a = animals.ObjectAs<TAnimalObj>(i))
                a->Selected = stored.IndexOf(a->GetAnimalIDText()) >= 0;
    }
}

void TEstDeathsFrm::PanelPost()
{
    if (ViewOnly() || !sel->isEnabled())
        return;
    QList<LSNumberChanges::TEstDeathRow> rows;
    for (int r = sel->FixedRows(); r < sel->RowCount(); ++r)
        if (const TMobObj *mob = RowMob(r))
            rows << LSNumberChanges::TEstDeathRow{mob, IntCell(cDeaths, r)};
    LSNumberChanges::PostEstimatedDeaths(rows);
}
