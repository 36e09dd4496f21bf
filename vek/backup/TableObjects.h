#pragma once
// The catalogue of list tables the exchanges move between datasets (how rows of each are matched in another
// dataset: by a name column, a numeric key column or a code), the registration of the list groups, the IDs under
// which the dataset was last exported, whether it is a budget, and the table XML writer for the outside livestock
// information system.

#include "vek/backup/XMLBase.h"

#include <QList>
#include <QString>

namespace TableObjects {

struct TTableObject {
    QString TableName;
    QString NameField;
    QString KeyField;
    QString CodeField;
    bool ExportWholeTable = false;
    bool IsListTable = false;
};

// The program-wide catalogue: a user fills it with the groups it needs and clears it when done.
QList<TTableObject> &TableObjectList();
// Adds the entry unless the table is there already (compared without regard to case): the first registration wins.
void AddTableObject(const QString &TableName, const QString &NameField, const QString &KeyField,
                    const QString &CodeField, bool ExportWholeTable, bool IsListTable);
void RegisterNumericTagTables();
void RegisterConsumableListTables();
void RegisterLivestockListTables();
void RegisterCroppingListTables();
void RegisterDatasetExchangeTables();
void RegisterTestTables();

// The single "Formulae" row's export IDs: empty and 0 without a row.
void GetExportedDBID(QString &Text);
int GetExportedClientID();
// The current dataset's type is "BUDGET" (any case).
bool IsBudgetDataset();
// The station of this installation in the outside livestock information system: empty and 99 without one.
void GetCurrentStationName(QString &Name);
int GetCurrentStationID();

// What GetChosenClientID reads of a client-selection form.
class TClientSelection {
  public:
    virtual ~TClientSelection() = default;
    // The client the form was opened for; 0 when none.
    virtual int PresetClientID() const = 0;
    // Whether its client list has a selected item, and the integer that item holds.
    virtual bool SelectedClient(int &ID) const = 0;
};
// The preset client, else the selected item's client; -1 without either and on any error.
int GetChosenClientID(const TClientSelection *Form);

// The table XML writer of the outside livestock information system: date-times are written as dates.
class TXMLExportToKVS : public pt_XMLBase::TXMLExportBase {
  public:
    void WriteStationHeaders(int StationID, bool WithBudgetName);

  protected:
    QString ExportValue(TFieldType Type, const QVariant &Value) override;
};

} // namespace TableObjects
