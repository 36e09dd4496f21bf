#include "vek/lspages/forms/AgistArrival.h"

#include "vek/base/Errors.h"
#include "vek/lspages/LSMobSelections.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TAgistArrivalForm::TAgistArrivalForm(QWidget *Parent)
    : TLSDialog(QStringLiteral("Select Arrival Date..."), QStringLiteral("Agisted In Mob Arrivals"), 3125, Parent)
{
    setObjectName(QStringLiteral("AgistArrivalForm"));
    lbAgistIn = new QListWidget(this);
    lbAgistIn->setObjectName(QStringLiteral("lbAgistIn"));
    Body->insertWidget(1, lbAgistIn, 1);
    resize(420, 320);
    connect(lbAgistIn, &QListWidget::itemDoubleClicked, this, [this] { btOK()->click(); });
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

} // namespace AgistArrival
