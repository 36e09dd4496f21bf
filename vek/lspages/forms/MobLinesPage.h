#pragma once
// The base of the wizard pages that bring stock onto the farm line by line (agistment in, purchases, transfers in,
// agistment returns): each line of the work table lsMobSelections names a mob with its head, and keeps one mob
// object in the wizard's Mobs (found by the line's AutoID); the view-only label, the totals and notice widgets, the
// notice of an unsaved new job deleted when the job is given up, and the save's rules (an unchanged edit writes
// nothing, an edited job is deleted whole before it is written again, a failure rolls the whole job back).

#include "vek/entry/panels/MultiPanel.h"
#include "vek/lspages/LSMobSelections.h"

#include <functional>

class QPushButton;
class TMobObj;

class TMobLinesPage : public TMultiPanelForm {
    Q_OBJECT
public:
    TMobLinesPage(int PageID, QWidget *Parent = nullptr);
    ~TMobLinesPage() override;

    QLabel *stOnlyView, *lblTotal, *lblSANWarning;
    QPushButton *btnSAN;
    QAction *MaintainConsignees;

    // The operation's record kind.
    int RecordSetID = 0;
    // The page's post ran (and the save has not failed since).
    bool Posted = false;
    // Head of the lines' mobs that have a mob.
    int TotalHead = 0;

    bool ViewOnly() const;
    virtual void UpdateTotals() = 0;

protected:
    // The work table's fields attached in the grid's order: Order first, then the rest; "Descr" (the line's group)
    // and "TotalCost" (Total of the line) are calculated, a failure going to the error trap under CalcContext.
    void AttachLineFields(const QList<const char *> &Order, const std::function<double(TDataSet *)> &Total,
                          const std::function<QString()> &CalcContext);
    // The fields shown as money ("%m"), typed as plain numbers.
    void ShowAsMoney(const QList<const char *> &Names);
    // "View Mode Only" while the user may not write livestock records: the tools and navigator off and every
    // field but AutoID read-only; on an edited job the user may not change, the fields Locked read-only too. True
    // when only looking.
    bool ApplyViewMode(const QList<const char *> &Locked);
    // The line's mob object (made when missing) set from the line; null without open lines.
    TMobObj *SyncRowMob();
    void RemoveRowMob();
    // TotalHead set from the lines' mobs that have a mob; the sum of their head x price a head returned.
    double CountLineMobs();
    void DeleteUnpostedNotice();
    void PanelEntry() override;
    // The column's drop-down: an empty choice (None) and the items.
    void SetPickItems(const QString &FieldName, const LSLookups::TLookupItems &Items, const QVariant &None);
    // The pick lists of the lines, filled again after the contacts were maintained.
    virtual void FillPickLists() = 0;
    // A line was posted (after the job was marked changed, before the totals).
    virtual void LinePosted(TDataSet *) {}
    // The save: nothing for an unchanged edit; an edited job deleted first; Post writes the lines of the job it is
    // given; any failure but a refusal goes to the error trap under ErrorContext and rolls the whole job back.
    void SaveLines(const std::function<void(LSMobSelections::TSelectionJob &)> &Post, const QString &ErrorContext);

private:
    bool FPostPending = false;
};
