#pragma once
// The edit and delete log: one row in the client table EditDelete for each logged change of a keyed record, so
// that a remote copy of a dataset can be merged back. Nothing is recorded unless the client setting
// "RecordEditsDeletes" is on. So far the logging of bulk deletes; the dataset handlers join this unit later.

#include <QString>
#include <QStringList>

class TEditOrDelete {
public:
    // Reads the setting and the key fields of every table (FieldList rows with IsKey set).
    TEditOrDelete();

    bool Enabled() const { return FEnabled; }
    // Writes the setting (location 3, the client's own) and follows it.
    void SetRecordEditsDeletes(bool Value);
    bool ReadRecordEditsDeletes();

    // A "D" row for each record SelectSQL selects, before a bulk DELETE; errors end it silently.
    void LogDeletesForSQL(const QString &TableName, const QString &SelectSQL);

    const QString &CurrentTable() const { return FCurrentTable; }
    const QStringList &KeyFields() const { return FKeyFields; }

private:
    void SelectTable(const QString &TableName);
    void WriteRow(bool IsEdit, const QString &OldKeyValues, const QString &NewKeyValues, const QString &URIField,
                  const QString &NewURIField);

    bool FEnabled = false;
    QString FCurrentTable;
    QStringList FKeyFields;
    QStringList FAllKeyFields; // upper-cased table + "!KRN!" + field
};

namespace EditOrDelete {

// The single logger, made on first use.
TEditOrDelete *GetEditOrDelete();
// Frees the logger; the next use reads the setting and the key fields again.
void FreeEditOrDelete();

} // namespace EditOrDelete
