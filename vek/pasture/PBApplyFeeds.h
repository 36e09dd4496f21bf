#pragma once
// How one paddock's feed deficit in one period is covered: a split (the position, in percent, given to
// supplementary feed; the rest to nitrogen), a share per feed and one ticked fertiliser, with the recommended and
// the actual amounts of each. The feeding dialog shows it; OK turns it into the paddock's supplement entries for the
// period (feed optionally repeated for the following periods) and stores the split in PB_Slider.

#include "vek/pasture/PBClasses.h"

#include <QList>
#include <QString>

namespace PB_ApplyFeeds {

struct TFeedRow {
    int ConID = 0;
    QString Consumable, Unit;
    TCurrency FeedKgPerDay;
    int Pcnt = 0;
    TCurrency Recommend, Actual;
};

struct TNitrogenRow {
    int ConID = 0;
    QString Consumable, Unit;
    TCurrency NitrogenPcnt;
    bool Apply = false;
    TCurrency Recommend, Actual, Growth;
};

// Rounded to two decimals (half away from zero).
TCurrency RoundTo2(TCurrency Value);

class TApplyFeeds {
public:
    // Reads the deficit, the feeds and fertilisers with the paddock's entries at Date, and the stored split.
    TApplyFeeds(PB_Classes::TPaddockObj *Paddock, TDateTime Date);

    PB_Classes::TPaddockObj *Paddock;
    TDateTime Date;
    TCurrency Surplus, Deficit;
    TCurrency NResponse;
    // The split; 0 (and not to be moved) when no animals graze the paddock in the period.
    int Position = 50;
    bool HasAnimals = false;
    int Repeat = 0;
    QList<TFeedRow> Feeds;
    QList<TNitrogenRow> Nitrogen;
    bool Loading = false, Recalculating = false;

    // "Surplus: 12.5 kg DM/ha/Day" or "Deficit: ...".
    QString Heading(const QString &AreaUnit) const;
    TCurrency FeedShare() const;
    TCurrency NitrogenShare() const { return Deficit - FeedShare(); }
    int PcntTotal() const;

    void RecalcFeed(int Row);
    // FromUser: a tick by the user unticks every other row.
    void RecalcNitrogen(int Row, bool FromUser);
    // Every feed row, then every fertiliser row (what the timer does after the split moved).
    void RecalcAll();
    // "C&lear": no feed shares, nothing ticked.
    void Clear();
    // Empty when OK may go on, else the message to show.
    QString CheckOK() const;
    // The paddock's entries for the period (and the repeated feed) from the rows.
    void Apply();
    // The split of the paddock and period written to PB_Slider, both statements in one transaction.
    void StorePosition() const;
    // The stored split of a paddock and period; 50 without a row.
    static int StoredPosition(int BudgetID, int PdkID, TDateTime Date);
};

} // namespace PB_ApplyFeeds
