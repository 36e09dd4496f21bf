#pragma once
// The agistment pickers: the arrivals of a mob agisted in that now leaves (its agistment-in rows up to the job's
// date, newest first; the chosen arrival gives the weekly income per head and the days since the mob arrived), and
// the mobs standing on the agistment farm by category, one of which comes home.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/forms/LSDialogBase.h"

#include <memory>

class QComboBox;
class QListWidget;
class QStackedWidget;
class TMultiOutline;

class TAgistArrivalForm : public TLSDialog {
    Q_OBJECT
public:
    explicit TAgistArrivalForm(QWidget *Parent = nullptr);
    // "AgistIn": the arrivals; "AgistReturn": the category and the mobs away.
    QStackedWidget *Notebook;
    QListWidget *lbAgistIn;
    QComboBox *cbCategory;
    TMultiOutline *moAgisted;
    // While set, a change of category does nothing.
    bool Loading = false;
    TDateTime JobDate = 0;
    // The mob's arrivals into the list (each item keeping its JobNo).
    void FillArrivals(int MobID, TDateTime Date);
    // The categories of the mobs away, the given one fixed in the cattle-station mode.
    void FillCategories(const QString &Category);
    // The mobs away in the chosen category, under their paddocks (paddocks without one left out).
    void CategoryChange();
    // OK only on a mob.
    void OutlineClick();
    // The mob of the current outline item, null for none.
    const TMobObj *ChosenMob();

private:
    LSPickLists::TMobItems FMobs;
};

namespace AgistArrival {
// True when closed with OK on an arrival; CostPerHead and DaysIn are set only when its row is found, so the caller
// starts them at its own defaults.
bool GetArrivalData(double &CostPerHead, int &DaysIn, int MobID, TDateTime Date);
// True when closed with OK on a mob; Mob is then a copy of it (the caller owns it), else null. Flag changes nothing.
bool SelectAgistedAwayMob(std::unique_ptr<TMobObj> &Mob, const QString &Category, bool Flag, TDateTime Date);
} // namespace AgistArrival
