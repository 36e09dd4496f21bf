#include "vek/lspages/forms/SelectTreatMobs.h"

#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/RecsIDs.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/lspages/LSPageKinds.h"
#include "vek/lswizard/LSPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

TMobObj *MobOf(TOutlineNode *Node)
{
    return Node ? static_cast<TMobObj *>(Node->Data) : nullptr;
}

constexpr int kCountCol = 4;

} // namespace

TSelectTreatMobs::TSelectTreatMobs(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("SelectTreatMobs"));
    const LSPageControls::TPageFrame frame = LSPageControls::MakePageFrame(this, QString());
    ovWizardPanel1 = frame.Panel;
    InfoHeader = frame.Title;
    stOnlyView = frame.OnlyView;
    QVBoxLayout *main = frame.Layout;
    InfoText = new QLabel(ovWizardPanel1);
    InfoText->setObjectName(QStringLiteral("InfoText"));
    InfoText->setWordWrap(true);

    auto *top = new QHBoxLayout;
    main->addLayout(top, 1);
    top->addWidget(InfoText, 1);
    auto *pick = new QGroupBox(QStringLiteral("Select Mobs"), ovWizardPanel1);
    auto *l = new QVBoxLayout(pick);
    MobChoice = LSPageControls::MakeMobChoice(pick, l, QStringLiteral("&Farm"));
    MobChoice.Notebook->setCurrentIndex(1);
    top->addWidget(pick, 2);

    Selected = new TovStringGrid(ovWizardPanel1);
    Selected->setObjectName(QStringLiteral("Selected"));
    Selected->SetFixedCols(0);
    Selected->SetFixedRows(1);
    Selected->SetOptions(goEditing | goTabs | goVertLine | goHorzLine);
    Selected->SetColCount(5);
    Selected->SetRowCount(2);
    Selected->SetReadOnlyCols({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    for (const auto &[col, width] : QList<std::pair<int, int>>{{0, 140}, {1, 180}, {2, 150}, {3, 60}, {4, 90}})
        Selected->SetColWidths(col, width);
    Selected->setMinimumHeight(110);
    main->addWidget(Selected);
    auto *bottom = new QHBoxLayout;
    RemoveAllItems = new QPushButton(QStringLiteral("Clear Selected"), ovWizardPanel1);
    RemoveAllItems->setObjectName(QStringLiteral("RemoveAllItems"));
    RemoveAllItems->setEnabled(false);
    lblTotal = new QLabel(QStringLiteral("Total :"), ovWizardPanel1);
    stTotal = new QLabel(ovWizardPanel1);
    stTotal->setObjectName(QStringLiteral("stTotal"));
    bottom->addWidget(RemoveAllItems);
    bottom->addStretch(1);
    bottom->addWidget(lblTotal);
    bottom->addWidget(stTotal);
    main->addLayout(bottom);

    auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    for (TMultiOutline *o : {MobChoice.MobCodes, MobChoice.MobCodesPdk, MobChoice.Groups})
        o->OnSelect = guarded([this] {
            if (!Updating)
                BuildSelectionList();
        });
    const auto farmChange = guarded([this] {
        if (Updating)
            return;
        MobChoice.MobCodes->Clear();
        MobChoice.MobCodesPdk->Clear();
        FillMobLists();
        BuildSelectionList();
    });
    connect(MobChoice.Farm, &QComboBox::activated, this, farmChange);
    connect(MobChoice.Category, &QComboBox::activated, this, farmChange);
    connect(MobChoice.ShowMobCodes, &QCheckBox::clicked, this, guarded([this] {
                if (!Updating)
                    RemoveAllItemsClick();
            }));
    for (QRadioButton *b : {MobChoice.SortPaddock, MobChoice.SortMob})
        connect(b, &QRadioButton::clicked, this, guarded([this] {
                    if (!Updating)
                        BuildSelectionList();
                }));
    connect(RemoveAllItems, &QPushButton::clicked, this, guarded([this] { RemoveAllItemsClick(); }));
    Selected->OnCellExit = [this](TovStringGrid *, int OldCol, int OldRow, int, int, bool &) {
        if (OldCol == kCountCol && OldRow > 0 && !ViewOnly())
            AppHooks::Guarded([this, OldRow] { SetSelectedCount(OldRow); });
    };

    ovWizardPanel1->OnCreate = [this](QObject *) {
        TLSWizardData &w = LSWizardData();
        w.Mobs.Clear();
        w.DestPaddocks.Clear();
        MobChoice.FarmLabel->setText(LSPageControls::ShortFarmWord());
    };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) {
        RecsID = dbRecs::GetRecsIDForActivityID(LSWizardData().OperationID);
        LSPageControls::SetWizardCaption();
    };
    ovWizardPanel1->OnActivate = [this](QObject *) {
        Updating = false;
        TestExitStatus();
        MobChoice.Farm->setFocus();
    };
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) {
        TestExitStatus();
        Forwards = ovWizard::WizardForm && ovWizard::WizardForm->Next->isEnabled();
    };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        const bool complete = TestExitStatus() && !ViewOnly();
        CanFinish = complete && LSPageKinds::KindMayFinish(RecsID, LSSettings::IsQuvoClient());
    };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        try {
            for (TMultiOutline *o : {MobChoice.Groups, MobChoice.MobCodes, MobChoice.MobCodesPdk})
                o->Clear();
            LSPickLists::ClearWizardMobLists();
            FMobItems.clear();
            FMobItemsByMob.clear();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(),
                                  windowTitle() + QStringLiteral(" - ovWizardPanel1Destroy"));
        }
    };
}

TSelectTreatMobs::~TSelectTreatMobs()
{
    for (TMultiOutline *o : {MobChoice.Groups, MobChoice.MobCodes, MobChoice.MobCodesPdk})
        o->Clear();
}

bool TSelectTreatMobs::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

void TSelectTreatMobs::SetDataEntryFormLayout()
{
    InfoHeader->setText(QString(LSWizardData().OperationName).replace(QLatin1Char('&'), QStringLiteral("&&")));
    InfoText->setText(LSPageKinds::HelpText(RecsID));
    Selected->SetTitles({QStringLiteral("Mob Code"), QStringLiteral("Description"), QStringLiteral("Paddock"),
                         QStringLiteral("Tally"), LSPageKinds::CountTitle(RecsID)});
    const TLSWizardData &w = LSWizardData();
    const bool viewOnly = !LSSettings::LSLivestockWrite() || (w.IsEdit && !w.CanWrite);
    stOnlyView->setVisible(viewOnly);
    if (viewOnly) {
        Selected->SetOptions(Selected->Options() & ~goEditing);
        for (QWidget *w : QList<QWidget *>{MobChoice.Farm, MobChoice.Category, MobChoice.ShowMobCodes, MobChoice.SortPaddock, MobChoice.SortMob,
                                           MobChoice.Notebook, RemoveAllItems})
            w->setEnabled(false);
    }
}

void TSelectTreatMobs::PanelNew()
{
    Updating = true;
    Global::BeginBusyCursor();
    struct TEnd {
        TSelectTreatMobs *Page;
        ~TEnd()
        {
            Global::EndBusyCursor();
            Page->Updating = false;
        }
    } end{this};
    try {
        TLSWizardData &w = LSWizardData();
        RecsID = dbRecs::GetRecsIDForActivityID(w.OperationID);
        SetDataEntryFormLayout();
        LSPageControls::FillCombo(MobChoice.Farm,
                                  LSLookups::FarmComboItems(!LSPageKinds::IsOwnStockKind(RecsID), false));
        LSPageControls::FillCombo(MobChoice.Category, LSLookups::CategoryComboItems(true, 0, false));
        const int page = ConfigFiler::GetConfigInteger(2, QStringLiteral("WizMobsorGroups"), 1);
        MobChoice.Notebook->setCurrentIndex(std::clamp(page, 0, 2));
        const int sort = ConfigFiler::GetConfigInteger(2, QStringLiteral("WizSortbyMobsorPdk"), 0);
        (sort == 1 ? MobChoice.SortMob : MobChoice.SortPaddock)->setChecked(true);
        if (w.IsEdit) {
            LSEditRecs::TLSEditResult edit =
                LSPageControls::SetupOutlineEdit(RecsID, MobChoice.Farm, MobChoice.Category);
            if (!edit.OK && edit.Nodes.empty()) {
                if (ovWizard::WizardForm)
                    ovWizard::WizardForm->Cancel->click();
                return;
            }
            OriginalTotal = edit.TotalTally;
            OriginalLineCount = int(edit.Value[1]);
            LSPageControls::FillChoiceFromEdit(MobChoice, edit, FMobItems, FMobItemsByMob);
            Updating = false;
            BuildSelectionList();
            w.LoadState = 2;
            w.JobChanged = false;
            return;
        }
        LSPageSupport::LoadWizFromFarm(MobChoice.Farm);
        LSPageSupport::LoadWizStockType(MobChoice.Category);
        FillMobLists();
        Updating = false;
        BuildSelectionList();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - ovWizardPanel1New()"));
    }
}

void TSelectTreatMobs::FillMobLists()
{
    QString category = MobChoice.Category->currentText().trimmed();
    if (category.isEmpty())
        category = QStringLiteral("All");
    const bool grid = LSPageKinds::IsDetailGridKind(RecsID);
    const bool ownStock = grid && RecsID != 28;
    LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkListAtDate(
        LSStockingQueries::mtOutline, MobChoice.Farm->currentText(), category, false, LSJobServices::LSEditJobDate,
        LSJobServices::LSEditJobTime, LSWizardData().Sequence(), 0, ownStock, false, false, false, 0, 0);
    FMobItems = std::move(list.Items);
    LSPageControls::FillMobItemsOutline(MobChoice.MobCodes, FMobItems);
    FMobItemsByMob = LSPickLists::CreateOutlineFromOutline(FMobItems, 0);
    LSPageControls::FillMobItemsOutline(MobChoice.MobCodesPdk, FMobItemsByMob);
}

void TSelectTreatMobs::BuildSelectionList()
{
    try {
        TMultiOutline *outline = LSPageControls::ChosenOutline(MobChoice);
        if (!outline)
            throw Exception(windowTitle() + QStringLiteral("\n\nError : Cannot set internal variable to Multi "
                                                           "Outline ... Process Terminated."));
        if (MobChoice.MobCodes->ItemCount() == 0 || MobChoice.MobCodesPdk->ItemCount() == 0)
            FillMobLists();
        LSPageControls::StageTickedMobs(outline, false);
        FillWorkTable();
        TestExitStatus();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - Build Selection List"));
    }
}

void TSelectTreatMobs::FillWorkTable()
{
    const TLSWizardData &w = LSWizardData();
    Selected->SetRowCount(std::max(2, w.Mobs.Count() + 1));
    for (int c = 0; c < Selected->ColCount(); ++c)
        Selected->SetCells(c, 1, QString());
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        const TMobObj *mob = w.Mobs.Objects(i);
        const int row = i + 1;
        Selected->SetCells(0, row, mob->MobCode.isEmpty() ? QStringLiteral("[Group]") : mob->MobCode);
        Selected->SetCells(1, row, mob->Group);
        Selected->SetCells(2, row, mob->Pdk);
        Selected->SetCells(3, row, QString::number(mob->HeadStanding()));
        Selected->SetCells(kCountCol, row, QString::number(mob->HeadInJob()));
    }
    if (w.Mobs.Count() > 0)
        Selected->MoveCurrent(kCountCol, 1, true);
    const bool filled = !Selected->Cells(0, 1).isEmpty();
    Selected->setEnabled(filled);
    RemoveAllItems->setEnabled(filled && !ViewOnly());
    Selected->update();
}

void TSelectTreatMobs::SetSelectedCount(int Row)
{
    TLSWizardData &w = LSWizardData();
    if (Row < 1 || Row > w.Mobs.Count())
        return;
    TMobObj *mob = w.Mobs.Objects(Row - 1);
    bool ok = false;
    int count = Selected->Cells(kCountCol, Row).trimmed().toInt(&ok);
    if (!ok || count > mob->HeadStanding() || count < 0)
        count = ok && count < 0 ? 0 : mob->HeadStanding();
    Selected->SetCells(kCountCol, Row, QString::number(count));
    mob->OriginalTally = count;
    // The outline's item keeps the count, so that a rebuilt list shows it again.
    for (TMultiOutline *o : {MobChoice.MobCodes, MobChoice.MobCodesPdk})
        for (int i = 1; i <= o->ItemCount(); ++i)
            if (TMobObj *item = MobOf(o->Items(i));
                item && item->MobID == mob->MobID && item->PdkID == mob->PdkID && item->Group == mob->Group)
                item->OriginalTally = count;
    TestExitStatus();
}

void TSelectTreatMobs::RemoveAllItemsClick()
{
    LSWizardData().Mobs.Clear();
    if (TMultiOutline *outline = LSPageControls::ChosenOutline(MobChoice))
        for (int i = 1; i <= outline->ItemCount(); ++i)
            outline->Items(i)->SetSelect(false);
    BuildSelectionList();
}

void TSelectTreatMobs::SelectMob(int MobID, int PdkID)
{
    if (TMultiOutline *outline = LSPageControls::ChosenOutline(MobChoice))
        LSPageControls::TickMob(outline, MobID, PdkID, true);
    BuildSelectionList();
}

bool TSelectTreatMobs::TestExitStatus()
{
    try {
        TLSWizardData &w = LSWizardData();
        int total = 0;
        bool zeroLine = false;
        for (int row = 1; row < Selected->RowCount(); ++row) {
            if (Selected->Cells(0, row).isEmpty())
                continue;
            const int count = Selected->Cells(kCountCol, row).toInt();
            total += count;
            zeroLine = zeroLine || count == 0;
        }
        w.TotalTally = total;
        const bool complete = w.Mobs.Count() > 0 && total >= 1 && !zeroLine;
        stTotal->setText(QString::number(total) + QLatin1Char(' '));
        if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
            const bool ends = RecsID == 28 || RecsID == 32 || RecsID == 37;
            if (ends) {
                ovWizard::WizardForm->Commit->setEnabled(complete && !ViewOnly());
                ovWizard::WizardForm->Next->setEnabled(false);
            } else {
                ovWizard::WizardForm->Commit->setEnabled(false);
                ovWizard::WizardForm->Next->setEnabled(complete);
            }
            if (RecsID == 45 || ((RecsID == 25 || RecsID == 38) && LSSettings::IsQuvoClient())) {
                ovWizard::WizardForm->Commit->setEnabled(complete);
                ovWizard::WizardForm->Next->setEnabled(false);
            }
        }
        return complete;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              windowTitle() + QStringLiteral(" - Error Testing Exit Status (CanNext)"));
        return false;
    }
}

void TSelectTreatMobs::PanelExit()
{
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
        return;
    if (!TestExitStatus())
        throw EAbort();
    TLSWizardData &w = LSWizardData();
    if (w.TotalTally != OriginalTotal || w.Mobs.Count() != OriginalLineCount)
        w.JobChanged = true;
    // The choices are remembered from an edited job that was changed.
    if (w.IsEdit && w.JobChanged) {
        LSPageSupport::SaveWizFromFarm(MobChoice.Farm);
        LSPageSupport::SaveWizStockType(MobChoice.Category);
        ConfigFiler::SetConfigInteger(2, QStringLiteral("WizMobsorGroups"), MobChoice.Notebook->currentIndex());
        ConfigFiler::SetConfigInteger(2, QStringLiteral("WizSortbyMobsorPdk"), MobChoice.SortMob->isChecked() ? 1 : 0);
        LSPageSupport::SaveLastLSPage(0);
    }
}
