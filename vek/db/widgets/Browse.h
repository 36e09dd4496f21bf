#pragma once
// The two table browse modules: read-only queries through which the user looks at the client's data as flat
// tables (TBrowse over the cropping, costing, testing, staff and inventory records; TLSBrowse over the livestock
// records), and the "View Data Table..." picker that lists the tables the edition, module switches and client
// allow and opens the chosen one in the generic table browser.
//
// Every query is on the current client's database and is not opened at creation; whoever uses one sets its SQL
// or filter where needed, opens it and closes it. Column titles are the display labels of the fields ("~" breaks
// a title into two lines). A crosstab whose columns are item IDs of a master list carries a Tag of 100 or more,
// and its columns are titled with the items' names when it opens.

#include "vek/db/widgets/ListControls.h"
#include "vek/base/Registry.h"

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class TDataSet;
class TField;
class TovQuery;

// A module of named queries on the client database, looked up by name in any case.
class TBrowseQueries : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The query of that name (any case), or nullptr.
    TovQuery *Query(const QString &Name) const;
    const QStringList &QueryNames() const { return FNames; }

protected:
    // The statement of a module's query, by its name.
    using TSQLOf = QString (*)(const QString &Name);
    // A new, closed query on the client database, owned by the module. With SQLOf its statement is set as the
    // query is first asked for: a run opens few of a module's many queries, and the statements are long.
    TovQuery *AddQuery(const QString &Name, TSQLOf SQLOf = nullptr);
    // The query of that name as added, its statement not yet set where it waits for its first use.
    TovQuery *Added(const QString &Name) const { return FQueries.value(Name.toLower(), nullptr); }

private:
    QStringList FNames;
    QHash<QString, TovQuery *> FQueries;
    // The queries whose statements are still to be set (by lower-case name), with their names as added.
    mutable QHash<QString, QPair<QString, TSQLOf>> FPendingSQL;
};

class TBrowse : public TBrowseQueries {
    Q_OBJECT
public:
    explicit TBrowse(QObject *Owner = nullptr);
    ~TBrowse() override;

    // Column titles and visibility of an opened query.
    void DatasetAfterOpen(TDataSet *DataSet);
    // Calculated fields.
    static void MachinesCalcFields(TDataSet *DataSet);
    static void WUEQryCalcFields(TDataSet *DataSet);
    static void InventoryRecordsCalcFields(TDataSet *DataSet);
};

class TLSBrowse : public TBrowseQueries {
    Q_OBJECT
public:
    explicit TLSBrowse(QObject *Owner = nullptr);
    ~TLSBrowse() override;
};

// The Marrick client's own browse module: its vineyard list.
class TMarrickBrowse : public TBrowseQueries {
    Q_OBJECT
public:
    explicit TMarrickBrowse(QObject *Owner = nullptr);
    ~TMarrickBrowse() override;
};

// The modules, created once per run by the database start-up.
extern TBrowse *Browse;
extern TLSBrowse *LSBrowse;
// The Marrick module, made when first asked for and kept for the run.
TMarrickBrowse *MarrickBrowse();

namespace dbBrowse {

// The master list and name length that label the columns of a crosstab of Tag 100 or more; empty table above 110.
struct TTagList {
    QString Table;
    bool Short = true;
};
TTagList TagMasterList(int Tag);
// The general column rules applied to every field of every opened query (other-cost words, measurement system,
// ClientID hidden, BusinessUnit only for the enterprise and mid-tier editions).
void ApplyGeneralFieldRules(TDataSet *DataSet);
// A title with a blank that is not its last character gets "~" in place of its first blank.
QString TwoLineTitle(const QString &Label);
// The paddocks under a chemical withholding period, browsed under Title (the views' quarantine commands); errors
// go to the error trap under Context.
void BrowseChemicalWithholding(const QString &Title, const QString &Context);

} // namespace dbBrowse

// ---------------------------------------------------------------------------------------------------------------
// The data-table picker

// What one line of the picker browses.
class TPickBrowseObj : public TListObject {
public:
    TovQuery *Query = nullptr;
    bool ActualsOnly = false;
    int BrowseOption = 0;
};

class TPickBrowseForm : public QDialog {
    Q_OBJECT
public:
    explicit TPickBrowseForm(QWidget *Parent = nullptr);
    ~TPickBrowseForm() override;

    QListWidget *TableList() const { return FList; }
    // The 92 captions the entries take their texts from, after the user's terminology.
    QListWidget *CaptionList() const { return FCaptions; }
    QPushButton *BrowseButton() const { return FBrowse; }
    QPushButton *FilterButton() const { return FFilter; }

    // Adds the entries the edition, switches and client allow; selects the first.
    void FillEntries();
    // Browses the selected entry; the query's SQL text is put back afterwards, also when browsing failed.
    void DoBrowseClick();

private:
    QListWidget *FList;
    QListWidget *FCaptions;
    QPushButton *FBrowse;
    QPushButton *FFilter;
};

namespace PickBrowse {

// Builds the picker, shows it modally and frees it.
void ShowPickBrowse();
// How the picker is shown; tests drive it instead of running a modal loop. Empty: exec().
struct TModalRunner : std::function<void(TPickBrowseForm &Form)> {
    using function::function;
    using function::operator=;
};

} // namespace PickBrowse
