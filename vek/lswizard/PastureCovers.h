#pragma once
// The pasture covers dialog: in general mode a row per paddock of the business at a picked date (Apply saves and
// starts again); in movement mode rows pairing the paddocks stock leave with those they enter, saved under the
// movement's number. What was typed stays in the dialog when a save fails.

#include "vek/livestock/LSPastureCovers.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TDBGrid;
class TDataSource;
class TField;
class TovDBDateEdit;
class TovQuery;

class TPastureCoversForm : public QDialog {
    Q_OBJECT
public:
    explicit TPastureCoversForm(const LSPastureCovers::TCoversRequest &Request, QWidget *Parent = nullptr);
    ~TPastureCoversForm() override;

    QLabel *pnlTitle, *la1, *la2;
    TovDBDateEdit *deDate;
    QCheckBox *cbxIndicatorPdks;
    TDBGrid *grd;
    QPushButton *btApply, *btOK, *btCancel;
    std::unique_ptr<TovQuery> tbPastureRecs;
    std::unique_ptr<TDataSource> dsPastureRecs;

    TField *Field(const char *Name) const;
    void FillWorkTable();
    bool ConfirmMissingResults();
    // Saves the rows; false (reported, the rows kept) when the save failed.
    bool SaveCovers(bool RefreshAfter);
    void btOKClick();
    void btApplyClick();

private:
    LSPastureCovers::TCoversRequest FRequest;
    bool FFilling = false;
    // Per row: the side has no paddock.
    QList<bool> FOutLocked, FInLocked;
    void PostIfEditing();
    void SetupFields();
    void KeepInStep(const char *Changed, const char *Other, const char *Actual, bool FromPercentage);
};

namespace LSWizard {
// Sources given: movement mode. True when the dialog closed with OK.
bool ShowPastureCovers(const QList<int> &Sources, const QList<int> &Destinations, int MoveJobNo, TDateTime TheDate);
bool ShowPastureCoversToday();
} // namespace LSWizard
