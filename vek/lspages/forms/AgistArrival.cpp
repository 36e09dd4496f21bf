/*
 * Two modal pickers share one dialog built around a two-page stack: page 0 lists the arrivals of
 * one mob, page 1 shows the mobs agisted away under a category combo. The two free functions at
 * the end create the dialog locally, set JobDate, fill the page they need, run it modally and read
 * the choice back before the dialog is destroyed. On page 1 the category decides what the outline
 * shows, and the outline's selection decides whether OK can be pressed. FMobs holds the mobs the
 * outline was filled from, so the two are refilled together.
 */
#include "vek/lspages/forms/AgistArrival.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Errors.h"
#include "vek/livestock/LSAgistment.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lspages/LSMobSelections.h"
#include "vek/lswizard/LSPageControls.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QStackedWidget>
#include <QPushButton>
#include <QVBoxLayout>

TAgistArrivalForm::TAgistArrivalForm(QWidget *Parent)
    : TLSDialog(QStringLiteral("Select Arrival Date..."), QStringLiteral("Agisted In Mob Arrivals"), 3125, Parent)
{
    setObjectName(QStringLiteral("AgistArrivalForm"));
    Notebook = new QStackedWidget(this);
    lbAgistIn = new QListWidget(Notebook);
    lbAgistIn->setObjectName(QStringLiteral("lbAgistIn"));
    Notebook->addWidget(lbAgistIn);
    auto *away = new QWidget(Notebook);
    auto *l = new QVBoxLayout(away);
    l->setContentsMargins(0, 0, 0, 0);
    cbCategory = new QComboBox(away);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    l->addWidget(new QLabel(QStringLiteral("Category :"), away));
    l->addWidget(cbCategory);
    moAgisted = LSPageControls::MakeMobOutline(away, false, QStringLiteral("moAgisted"));
    l->addWidget(moAgisted, 1);
    Notebook->addWidget(away);
    Body->insertWidget(1, Notebook, 1);
    resize(420, 320);
    // The double click goes through the OK button, so it has no effect while OK is disabled.
    connect(lbAgistIn, &QListWidget::itemDoubleClicked, this, [this] { btOK()->click(); });
    // Filling the combo from code also changes its index: clear(), the first addItem() and
    // setCurrentIndex() can all raise this signal. Loading keeps the outline from being rebuilt at
    // those steps.
    connect(cbCategory, &QComboBox::currentIndexChanged, this, [this] {
        AppHooks::Guarded([this] {
            if (!Loading)
                CategoryChange();
        });
    });
    moAgisted->OnSelect = [this] { AppHooks::Guarded([this] { OutlineClick(); }); };
    moAgisted->OnChange = [this](TOutlineNode *) { AppHooks::Guarded([this] { OutlineClick(); }); };
}

// JobDate must be set before the call, because the mobs away are looked up at that date. When no
// category qualifies, the combo is left empty.
void TAgistArrivalForm::FillCategories(const QString &Category)
{
    // The categories of the mobs away now.
    QSet<int> away;
    // Items without a Mob are paddock headings and add no category.
    for (const auto &item : LSAgistment::FillAgistedAwayMobsOutline(LSJobServices::LSWizardData().Sequence(), false,
                                                                     JobDate, QString(), 4)
                                .Items)
        if (item.Mob)
            away.insert(item.Mob->CatID);
    cbCategory->clear();
    // The lookup gives the order and the texts, the set only filters: with mobs away in categories
    // 3 and 7, a lookup of 1, 3, 5, 7 leaves two entries.
    for (const LSLookups::TLookupItem &c : LSLookups::CategoryComboItems(false, 0, false))
        if (away.contains(c.ID.toInt()))
            cbCategory->addItem(c.Text, c.ID);
    if (cbCategory->count() == 0)
        return;
    LSPageSupport::LoadWizStockType(cbCategory);
    if (LSSettings::IsCattleStation() && !Category.isEmpty()) {
        const int at = cbCategory->findText(Category);
        if (at >= 0)
            cbCategory->setCurrentIndex(at);
        cbCategory->setEnabled(false);
    }
}

void TAgistArrivalForm::CategoryChange()
{
    moAgisted->Clear();
    FMobs.clear();
    if (cbCategory->currentIndex() < 0 || !cbCategory->currentData().isValid())
        return;
    LSPickLists::TMobItems items = LSAgistment::FillAgistedAwayMobsOutline(
                                       LSJobServices::LSWizardData().Sequence(), false, JobDate,
                                       cbCategory->currentText(), 0)
                                       .Items;
    // A paddock heading without a mob below it is left out.
    for (size_t i = 0; i < items.size(); ++i) {
        const bool heading = !items[i].Mob;
        const bool hasMob = i + 1 < items.size() && items[i + 1].Mob;
        if (!heading || hasMob)
            FMobs.push_back(std::move(items[i]));
    }
    LSPageControls::FillMobItemsOutline(moAgisted, FMobs);
    OutlineClick();
}

const TMobObj *TAgistArrivalForm::ChosenMob()
{
    // Outline items are numbered from 1 up to and including ItemCount; a number outside that range
    // means no selection.
    const int at = moAgisted->SelectedItem();
    return at >= 1 && at <= moAgisted->ItemCount() ? static_cast<const TMobObj *>(moAgisted->Items(at)->Data)
                                                   : nullptr;
}

// On page 0 OK is left alone; GetArrivalData checks for a current item after the dialog closes.
void TAgistArrivalForm::OutlineClick()
{
    if (Notebook->currentIndex() == 1)
        btOK()->setEnabled(ChosenMob() != nullptr);
}

void TAgistArrivalForm::FillArrivals(int MobID, TDateTime Date)
{
    lbAgistIn->setUpdatesEnabled(false);
    lbAgistIn->clear();
    try {
        for (const LSMobSelections::TArrival &a : LSMobSelections::Arrivals(MobID, Date)) {
            auto *item = new QListWidgetItem(a.Text, lbAgistIn);
            item->setData(Qt::UserRole, a.JobNo);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Fill Agisted Mobs List"));
    }
    lbAgistIn->setUpdatesEnabled(true);
}

namespace AgistArrival {

bool GetArrivalData(double &CostPerHead, int &DaysIn, int MobID, TDateTime Date)
{
    TAgistArrivalForm form;
    form.JobDate = Date;
    form.FillArrivals(MobID, Date);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted || !form.lbAgistIn->currentItem())
        return false;
    try {
        LSMobSelections::ArrivalData(MobID, form.lbAgistIn->currentItem()->data(Qt::UserRole).toInt(), Date,
                                     CostPerHead, DaysIn);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("GetArrivalData() - Get CostPerHead and Days In Data"));
    }
    return true;
}

bool SelectAgistedAwayMob(std::unique_ptr<TMobObj> &Mob, const QString &Category, bool, TDateTime Date)
{
    Mob.reset();
    TAgistArrivalForm form;
    form.setWindowTitle(QStringLiteral("Select an Agisted Away mob..."));
    form.PanelTitle->setText(QStringLiteral("Agisted Away Mobs"));
    form.Notebook->setCurrentIndex(1);
    form.JobDate = Date;
    form.Loading = true;
    form.FillCategories(Category);
    form.Loading = false;
    form.CategoryChange();
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    const TMobObj *mob = form.ChosenMob();
    if (!mob)
        return false;
    // The chosen mob goes away with the local form, so the caller gets a copy.
    Mob = LSMobObjects::CopyMobObject(*mob);
    return true;
}

} // namespace AgistArrival
