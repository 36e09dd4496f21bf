#pragma once
// The trail feeding dialog: for one supplementary feed and a ration per livestock unit, how long the feed-out
// takes in each stocked paddock (or for each mob), shown in the data browser. The dialog stays open for another
// feed or ration until closed.

#include "vek/livestock/forms/LSDialogBase.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QRadioButton;
class TDataSet;
class TRightEdit;
class TovQuery;

class TTrailFeedForm : public TLSDialog {
public:
    explicit TTrailFeedForm(QWidget *Parent = nullptr);
    ~TTrailFeedForm() override;

    QComboBox *cb;
    TRightEdit *eKilos;
    QGroupBox *rgGrouping;
    QRadioButton *rbPaddock, *rbPaddockMob;

    // Fills the feed list: each feed's name with its ConID.
    void FillFeeds();
    // "Show Trail Times...": the note when no feed is chosen, else the feeding query in the data browser.
    void ShowTrailTimes();
    // The feeding query of the last ShowTrailTimes (tests read its rows while the browser is up).
    TovQuery *FeedTimes() const { return FFeedTimes.get(); }

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    std::unique_ptr<TovQuery> FFeedTimes;
    void CalcFields(TDataSet *DataSet);
    void SetFieldLooks(TDataSet *DataSet, bool ByMob);
};

namespace LSTrailFeed {
// Fills the feed list and shows the feeding dialog modally.
void ShowTrailFeedingTimes();
} // namespace LSTrailFeed
