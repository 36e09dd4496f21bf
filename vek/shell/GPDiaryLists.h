#pragma once
// The two name lists of the general-purpose diary: its numeric data types and its reminder labels. The diary
// stores the names in its rows as text, so renaming an entry renames the diary rows that use it, and deleting an
// entry deletes them after the user has seen how many there are.

#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;
class TDBGrid;
class TDataSource;
class TovTable;

class TGPDTagList : public QDialog {
    Q_OBJECT
public:
    // The words that make one list out of the common pattern.
    struct TKind {
        QString Table;            // NumericTags / RemTags
        QString NameField;        // NumericTag / ReminderTag
        QString Title;            // window heading
        QString Column;           // grid title of the name
        int Width;                // its display width
        bool OfferCode;           // the CACode column when the global setting ShowCACode is on
        QString RowsTable;        // NumericData / RemindersSet
        QString RowsField;        // DataType / Reminder
        QString QuestionCaption;  // "Numeric Lists"
        QString QuestionWhat;     // "Data Type" / "Reminder"
        QString RecordsWord;      // "Numeric" / "Reminder"
        QString UpdateError;      // routine texts of the error trap
        QString DeleteError;
        bool LogKeyChanges;       // renames are written to the edit/delete log
    };
    static const TKind &NumericTypes();
    static const TKind &ReminderLabels();

    explicit TGPDTagList(const TKind &Kind, QWidget *Parent = nullptr);
    ~TGPDTagList() override;

    TovTable *Table() const { return FTable.get(); }
    TDBGrid *Grid() const { return FGrid; }
    QPushButton *btnAdd() const { return FAdd; }
    QPushButton *btnDelete() const { return FDelete; }
    QPushButton *btnClose() const { return FClose; }

    void AddClick();
    void DeleteClick();
    // Posts a pending row; one without a name is cancelled instead.
    void PostPending();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    const TKind &FKind;
    std::unique_ptr<TovTable> FTable;
    std::unique_ptr<TDataSource> FSource;
    TDBGrid *FGrid;
    QPushButton *FAdd;
    QPushButton *FDelete;
    QPushButton *FClose;
    QString FOldName;
    QString FRenameFrom;
    QString FRenameTo;

    void RenameRows();
};

namespace GPDiaryLists {

void ShowNumericTypesList();
void ShowReminderLabelsList();

} // namespace GPDiaryLists
