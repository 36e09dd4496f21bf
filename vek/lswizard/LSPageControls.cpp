#include "vek/lswizard/LSPageControls.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/Terminology.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSStockingQueries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace LSPageControls {

void FillCombo(QComboBox *Combo, const LSLookups::TLookupItems &Items)
{
    Combo->clear();
    for (const LSLookups::TLookupItem &i : Items)
        Combo->addItem(i.Text, i.ID);
}

void SelectID(QComboBox *Combo, int ID)
{
    const int index = Combo->findData(ID);
    Combo->setCurrentIndex(index >= 0 ? index : (Combo->count() > 0 ? 0 : -1));
}

QStringList ItemTexts(const QComboBox *Combo)
{
    QStringList out;
    for (int i = 0; i < Combo->count(); ++i)
        out << Combo->itemText(i);
    return out;
}

int FillEditOutline(TMultiOutline *Outline, std::vector<LSEditRecs::TLSEditNode> Nodes,
                    std::vector<std::unique_ptr<TMobObj>> &Mobs, bool Tick)
{
    Outline->BeginUpdate();
    Outline->Clear();
    Mobs.clear();
    int node = 0, selected = 0;
    for (LSEditRecs::TLSEditNode &n : Nodes) {
        if (n.Level == 0 || node == 0)
            node = Outline->AddObject(0, n.Level == 0 ? n.Text : QString(), nullptr);
        if (n.Level > 0) {
            const int index = Outline->AddChildObject(node, n.Text, n.Mob.get());
            if (n.Selected && !selected)
                selected = index;
            if (n.Selected && Tick)
                Outline->Items(index)->SetSelect(true);
            if (n.Mob)
                Mobs.push_back(std::move(n.Mob));
        }
    }
    Outline->FullExpand();
    Outline->EndUpdate();
    return selected;
}

std::vector<LSEditRecs::TLSEditNode> MobNodesAtJobMoment(const QString &Farm, const QString &Category)
{
    const QString category = Category.trimmed().isEmpty() ? LSStockingQueries::AllCategories : Category.trimmed();
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    LSStockingQueries::TMobPdkList list =
        LSStockingQueries::FillMobPdkListAtDate(LSStockingQueries::mtOutline, Farm, category, false, w.GetJobDate(), 0,
                                                w.Sequence(), 0, true, false, false, false, 0, 0);
    std::vector<LSEditRecs::TLSEditNode> nodes;
    for (LSStockingQueries::TMobPdkItem &item : list.Items)
        nodes.push_back({item.Text, item.Level, std::move(item.Mob), false});
    return nodes;
}

QList<const TMobObj *> TickedMobs(TMultiOutline *Outline)
{
    QList<const TMobObj *> mobs;
    for (int i = 1; i <= Outline->ItemCount(); ++i)
        if (const TOutlineNode *n = Outline->Items(i); n->Data && n->Selected())
            mobs << static_cast<const TMobObj *>(n->Data);
    return mobs;
}

bool TickMob(TMultiOutline *Outline, int MobID, int PdkID, bool Ticked)
{
    for (int i = 1; i <= Outline->ItemCount(); ++i)
        if (const auto *mob = static_cast<const TMobObj *>(Outline->Items(i)->Data);
            mob && mob->MobID == MobID && mob->PdkID == PdkID) {
            Outline->Items(i)->SetSelect(Ticked);
            return true;
        }
    return false;
}

void SaveFarmAndCategory(const QComboBox *Farm, const QComboBox *Category)
{
    LSPageSupport::SaveWizFromFarm(Farm);
    LSPageSupport::SaveWizStockType(Category);
}

QString ShortFarmWord()
{
    QString w = Global::FarmPaddockTerms().Farm;
    if (w.isEmpty())
        w = QStringLiteral("Farm");
    return w.size() > 4 ? w.left(4) + u'.' : w;
}

LSEditRecs::TLSEditResult SetupOutlineEdit(int RecsID, const QComboBox *Farm, const QComboBox *Category)
{
    LSEditRecs::TLSEditRequest request;
    request.RecsID = RecsID;
    request.ListKind = LSEditRecs::elOutline;
    request.HasFarmCombo = request.HasCategoryCombo = true;
    request.FarmItems = ItemTexts(Farm);
    request.CategoryItems = ItemTexts(Category);
    return LSEditRecs::SetupLSEdit(request);
}

void SetWizardCaption()
{
    if (!ovWizard::WizardForm)
        return;
    const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    ovWizard::WizardForm->setWindowTitle(
        QStringLiteral("%1 for %2")
            .arg(w.OperationName, SysUtils::FormatDateTime(QStringLiteral("dddd, d mmmm yyyy"), w.GetJobDate())));
}

TPageFrame MakePageFrame(QWidget *Form, const QString &Title)
{
    TPageFrame f;
    auto *outer = new QVBoxLayout(Form);
    outer->setContentsMargins(0, 0, 0, 0);
    f.Panel = new TovWizardPanel(Form);
    f.Panel->setObjectName(QStringLiteral("ovWizardPanel1"));
    outer->addWidget(f.Panel);
    f.Layout = new QVBoxLayout(f.Panel);
    auto *titleRow = new QHBoxLayout;
    f.Title = new QLabel(Title, f.Panel);
    QFont font = f.Title->font();
    font.setBold(true);
    font.setPointSize(12);
    f.Title->setFont(font);
    f.OnlyView = new QLabel(QStringLiteral("View Mode Only"), f.Panel);
    f.OnlyView->setStyleSheet(QStringLiteral("background: white; color: navy"));
    f.OnlyView->hide();
    titleRow->addWidget(f.Title, 1);
    titleRow->addWidget(f.OnlyView);
    f.Layout->addLayout(titleRow);
    return f;
}

TFarmCategoryRow MakeFarmCategoryRow(QWidget *Parent, const QString &FarmCaption)
{
    TFarmCategoryRow r;
    r.FarmLabel = new QLabel(FarmCaption, Parent);
    r.Farm = new QComboBox(Parent);
    r.Farm->setObjectName(QStringLiteral("cbFarm"));
    r.FarmLabel->setBuddy(r.Farm);
    r.CategoryLabel = new QLabel(QStringLiteral("&Category"), Parent);
    r.Category = new QComboBox(Parent);
    r.Category->setObjectName(QStringLiteral("cbStock"));
    r.CategoryLabel->setBuddy(r.Category);
    r.Layout = new QHBoxLayout;
    r.Layout->addWidget(r.FarmLabel);
    r.Layout->addWidget(r.Farm, 1);
    r.Layout->addWidget(r.CategoryLabel);
    r.Layout->addWidget(r.Category, 1);
    return r;
}

TMultiOutline *MakeMobOutline(QWidget *Parent, bool MultiSelect, const QString &Name)
{
    auto *o = new TMultiOutline(Parent);
    o->setObjectName(Name);
    o->MultiSelect = MultiSelect;
    o->SetOutlineOptions(o->Options() | ooAlwaysShowHighlight);
    return o;
}

void FillMobItemsOutline(TMultiOutline *Outline, const LSPickLists::TMobItems &Items)
{
    Outline->BeginUpdate();
    Outline->Clear();
    int node = 0;
    for (const LSPickLists::TMobPdkItem &item : Items) {
        if (item.Level == 0 || node == 0)
            node = Outline->AddObject(0, item.Level == 0 ? item.Text : QString(), nullptr);
        if (item.Level > 0)
            Outline->AddChildObject(node, item.Text, item.Mob.get());
    }
    Outline->FullExpand();
    Outline->EndUpdate();
}

TMobChoice MakeMobChoice(QWidget *Parent, QVBoxLayout *Layout, const QString &FarmCaption)
{
    TMobChoice c;
    auto *fromRow = new QHBoxLayout;
    c.FarmLabel = new QLabel(FarmCaption, Parent);
    c.Farm = new QComboBox(Parent);
    c.Farm->setObjectName(QStringLiteral("cbFromFarm"));
    c.FarmLabel->setBuddy(c.Farm);
    c.CategoryLabel = new QLabel(QStringLiteral("&Category"), Parent);
    c.Category = new QComboBox(Parent);
    c.Category->setObjectName(QStringLiteral("cbStocktype"));
    c.CategoryLabel->setBuddy(c.Category);
    fromRow->addWidget(c.FarmLabel);
    fromRow->addWidget(c.Farm, 1);
    fromRow->addWidget(c.CategoryLabel);
    fromRow->addWidget(c.Category, 1);
    Layout->addLayout(fromRow);
    auto *sortRow = new QHBoxLayout;
    c.ShowMobCodes = new QCheckBox(QStringLiteral("Sho&w Mob Codes"), Parent);
    c.SortPaddock = new QRadioButton(QStringLiteral("&Paddock"), Parent);
    c.SortPaddock->setObjectName(QStringLiteral("rbSortPaddock"));
    c.SortMob = new QRadioButton(QStringLiteral("&Mob"), Parent);
    c.SortMob->setObjectName(QStringLiteral("rbSortMob"));
    c.SortPaddock->setChecked(true);
    sortRow->addWidget(c.ShowMobCodes);
    sortRow->addWidget(new QLabel(QStringLiteral("Sort By..."), Parent));
    sortRow->addWidget(c.SortPaddock);
    sortRow->addWidget(c.SortMob);
    sortRow->addStretch();
    Layout->addLayout(sortRow);
    c.Notebook = new QStackedWidget(Parent);
    c.Groups = new TMultiOutline(c.Notebook);
    c.Groups->setObjectName(QStringLiteral("moGroups"));
    c.MobCodes = new TMultiOutline(c.Notebook);
    c.MobCodes->setObjectName(QStringLiteral("moMobCodes"));
    c.MobCodesPdk = new TMultiOutline(c.Notebook);
    c.MobCodesPdk->setObjectName(QStringLiteral("MOMobCodesPdk"));
    for (TMultiOutline *o : {c.Groups, c.MobCodes, c.MobCodesPdk})
        c.Notebook->addWidget(o);
    Layout->addWidget(c.Notebook, 1);
    return c;
}

void FillChoiceFromEdit(const TMobChoice &Choice, LSEditRecs::TLSEditResult &Edit, LSPickLists::TMobItems &Items,
                        LSPickLists::TMobItems &ByMob)
{
    if (Edit.FarmIndex >= 0)
        Choice.Farm->setCurrentIndex(Edit.FarmIndex);
    if (Edit.CategoryIndex >= 0)
        Choice.Category->setCurrentIndex(Edit.CategoryIndex);
    QSet<const TMobObj *> chosen;
    Items.clear();
    for (LSEditRecs::TLSEditNode &n : Edit.Nodes) {
        if (n.Selected && n.Mob)
            chosen.insert(n.Mob.get());
        Items.push_back({n.Text, n.Level, std::move(n.Mob)});
    }
    FillMobItemsOutline(Choice.MobCodes, Items);
    for (int i = 1; i <= Choice.MobCodes->ItemCount(); ++i)
        if (chosen.contains(static_cast<const TMobObj *>(Choice.MobCodes->Items(i)->Data)))
            Choice.MobCodes->Items(i)->SetSelect(true);
    ByMob = LSPickLists::CreateOutlineFromOutline(Items, 0);
    FillMobItemsOutline(Choice.MobCodesPdk, ByMob);
    Choice.Notebook->setCurrentIndex(1);
    Choice.SortPaddock->setChecked(true);
}

TMultiOutline *ChosenOutline(const TMobChoice &C)
{
    if (C.SortPaddock->isChecked())
        C.Notebook->setCurrentIndex(1);
    else if (C.SortMob->isChecked())
        C.Notebook->setCurrentIndex(2);
    switch (C.Notebook->currentIndex()) {
    case 0:
        return C.Groups;
    case 1:
        return C.MobCodes;
    case 2:
        return C.MobCodesPdk;
    default:
        return nullptr;
    }
}

void StageTickedMobs(TMultiOutline *Outline, bool ByGroup)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.Mobs.Clear();
    for (int i = 1; i <= Outline->ItemCount(); ++i) {
        TOutlineNode *node = Outline->Items(i);
        auto *mob = static_cast<TMobObj *>(node->Data);
        if (!mob)
            continue;
        if (node->Selected())
            w.Mobs.Add((ByGroup ? mob->Group.trimmed() : mob->MobCode.trimmed()) + QString::number(mob->PdkID),
                       LSMobObjects::CopyMobObject(*mob));
        else
            mob->OriginalTally = mob->Tally;
    }
}

} // namespace LSPageControls
