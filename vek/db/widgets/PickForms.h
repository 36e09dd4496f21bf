#pragma once
// Two more base forms. T_PickForm is a sizeable window with a content panel and an OK / Cancel / Help bar.
// T_PickRecsForm lets the user edit a small set of rows of one table in place in a grid; a snapshot of the rows
// taken before editing puts them back when the user cancels (all or nothing).

#include "vek/db/BulkTables.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class TDBGrid;
class TDataSource;
class TovGlobalForm;
class TovPanel;
class TovTable;

class T_PickForm : public QDialog {
    Q_OBJECT
public:
    explicit T_PickForm(QWidget *Parent = nullptr);

    TovPanel *paButtons() const { return FButtons; }
    TovPanel *ov() const { return FContent; }
    QPushButton *btOK() const { return FOK; }
    QPushButton *btCancel() const { return FCancel; }
    QPushButton *btHelp() const { return FHelp; }

    // Help at the content panel's left, OK at its right edge, Cancel to the left of OK.
    virtual void FormResize();

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    TovPanel *FButtons;
    TovPanel *FContent;
    QPushButton *FOK;
    QPushButton *FCancel;
    QPushButton *FHelp;
};

// The navigator of the picker grid: Insert, Delete, Post and Cancel on a data source.
class TPickNavigator : public QWidget {
    Q_OBJECT
public:
    enum TNavigateBtn { nbInsert, nbDelete, nbPost, nbCancel, nbEdit };
    explicit TPickNavigator(QWidget *Parent = nullptr);

    void SetDataSource(TDataSource *Source) { FDataSource = Source; }
    QToolButton *Button(TNavigateBtn Which) const;
    // Offers the Edit button as well.
    void SetEditVisible(bool Visible);
    // Runs before a button's action; raising EAbort cancels the action.
    std::function<void(TNavigateBtn)> BeforeAction;
    void BtnClick(TNavigateBtn Which);

private:
    TDataSource *FDataSource = nullptr;
    QList<QToolButton *> FButtons;
};

class T_PickRecsForm : public QDialog {
    Q_OBJECT
public:
    explicit T_PickRecsForm(QWidget *Parent = nullptr);
    ~T_PickRecsForm() override;

    TovPanel *Panel2() const { return FPanel2; }
    TovPanel *Panel3() const { return FPanel3; }
    QLabel *Label1() const { return FTip; }
    TDBGrid *TheGrid() const { return FGrid; }
    TPickNavigator *DBNavigator1() const { return FNavigator; }
    QPushButton *OK() const { return FOK; }
    QPushButton *btCancel() const { return FCancel; }
    QPushButton *Help() const { return FHelp; }
    TovTable *tbPickRecs() const { return FTable.get(); }
    TDataSource *dsPickRecs() const { return FSource.get(); }
    TovGlobalForm *ovGlobalForm1() const { return FStyler; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Context) { FHelpContext = Context; }

    // 0 the main data alias, 3 the work alias (the default); others raise.
    int AliasKind() const { return FAliasKind; }
    void SetDBAlias(int Kind);
    // Filters the table and opens it again.
    void SetPickFilter(const QString &FilterText);
    // Keeps the rows "SELECT * FROM TableName WHERE WhereClause" of the form's alias.
    void TakeSnapShot(const QString &TableName, const QString &WhereClause, int Options = 0);
    // Puts those rows back in one transaction: counters are numbered anew; a failure leaves the rows as they were
    // and propagates.
    void RestoreSnapShot(const QString &TableName, const QString &WhereClause, int Options = 0);
    const dbUtil::TDatasetSnapshot &SnapShot() const { return FSnapShot; }

    // True after Shift+Tab or the Left arrow: the grid skips read-only columns leftwards.
    bool MovingBackwards() const { return FBackwards; }

    // Posts (OK) or cancels the table's pending edit, then closes.
    void done(int Result) override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    int FAliasKind = 3;
    dbUtil::TDatasetSnapshot FSnapShot;
    bool FBackwards = false;
    int FHelpContext = 0;
    std::unique_ptr<TovTable> FTable;
    std::unique_ptr<TDataSource> FSource;
    TovPanel *FPanel2;
    TovPanel *FPanel3;
    QLabel *FTip;
    TDBGrid *FGrid;
    TPickNavigator *FNavigator;
    QPushButton *FOK;
    QPushButton *FCancel;
    QPushButton *FHelp;
    TovGlobalForm *FStyler;

    void DBNavigator1BeforeAction(TPickNavigator::TNavigateBtn Button);
    void TheGridColEnter();
};
