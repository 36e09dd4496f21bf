#pragma once
// The rebuild of the crop and paddock-season summaries from the records: every paddock and season of the data
// span and then every budget, or one paddock and season; and the repair of the livestock activity records' unit
// costs. The work reports through the progress object and the display below; the "Calculating Totals..." window
// of the paddocks screens (CalcTotalsForm) follows both, and a hidden or headless run leaves the display empty.

#include "vek/base/Progress.h"

#include <QList>
#include <QString>

#include <functional>

namespace CalculateTotals {

// The window that recalculates the totals of every paddock and season, for the start-up's question and the
// maintenance menu (the paddocks screens' Register() fills it); true when the rebuild completed.
struct TAllTotalsScreen : std::function<bool()> {
    using function::function;
    using function::operator=;
};

// One season of one paddock to rebuild.
struct TWorkEntry {
    QString Season;
    int PdkID = 0;
    bool operator==(const TWorkEntry &) const = default;
};
// The crop rebuild's work: for every paddock (PdkID -999), by paddock name, each season of the span of the
// records and the stored data years (widened to the current year); in budget mode one entry per paddock with
// the budget's season. Otherwise the one paddock and season (the budget's season in budget mode).
QList<TWorkEntry> BuildWorkList(int PdkID, const QString &Season, bool Budget, const QString &BudgetSeason);

// What a run shows besides the progress (whose text is the stage line). Lines and captions are numbered 0 to 2
// (paddock, season, crop; an empty caption hides its line). Every member may be empty.
struct TTotalsDisplay {
    std::function<void(const QString &Title)> Title;
    std::function<void(const QString &Heading)> Heading;
    std::function<void(int Line, const QString &Caption)> Caption;
    std::function<void(int Line, const QString &Text)> Line;
    // Lets the window paint and its Abort through; the run reads the progress's cancel after each.
    std::function<void()> Yield;
    std::function<void()> Repaint;
};

class TTotalsRun {
public:
    explicit TTotalsRun(TProgress &Progress, TTotalsDisplay Display = {});

    // The crop rebuild (PdkID -999 every paddock, then every budget, ending in actuals); true when it completed,
    // not cancelled and without an error (which goes to the error trap).
    bool UpdateAllRecs(int PdkID, const QString &Season);
    // The livestock activity records' unit costs from their stored totals, in one transaction; nothing in a
    // crop-only edition. True when it ran through every record, not cancelled and without an error.
    bool UpdateLivestockActivities();

private:
    void RunCalculationSteps(QList<TWorkEntry> &List);
    void ShowBudgetHeading();
    bool Cancelled() const { return FProgress.isCancelled(); }
    // Yields to the display; true when cancelled.
    bool Yield();
    void Repaint();
    void Heading(const QString &Text);
    void Caption(int Line, const QString &Text);
    void Line(int Line, const QString &Text);

    TProgress &FProgress;
    TTotalsDisplay FDisplay;
};

} // namespace CalculateTotals
