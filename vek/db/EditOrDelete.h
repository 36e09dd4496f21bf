#pragma once
// The edit and delete log: one row in the client table EditDelete for each logged change of a keyed record, so
// that a remote copy of a dataset can be merged back. Nothing is recorded unless the client setting
// "RecordEditsDeletes" is on. Datasets call the handlers from their before-edit, before-post and before-delete
// events; bulk statements call the SQL-driven loggers first.

#include <QString>
#include <QStringList>

class TDataSet;
class TParams;

class TEditOrDelete {
public:
    // Reads the setting and the key fields of every table (FieldList rows with IsKey set).
    TEditOrDelete();

    bool Enabled() const { return FEnabled; }
    // Writes the setting (location 3, the client's own) and follows it.
    void SetRecordEditsDeletes(bool Value);
    bool ReadRecordEditsDeletes();

    // A "D" row for each record SelectSQL selects, before a bulk DELETE; errors end it silently. Params, when
    // given, fill the statement's parameters (the values the DELETE binds too).
    void LogDeletesForSQL(const QString &TableName, const QString &SelectSQL, const TParams *Params = nullptr);

    // An "E" row with unchanged keys for each selected record, before a bulk UPDATE of non-key fields.
    void LogEditsForSQL(const QString &TableName, const QString &SelectSQL);
    // An "E" row per selected record whose new key text carries NewValue in place of KeyField's value. Params, when
    // given, fill the statement's parameters.
    void LogKeyChangesForSQL(const QString &TableName, const QString &SelectSQL, const QString &NewValue,
                             const QString &KeyField, const TParams *Params = nullptr);

    // Dataset handlers. TableName may be empty; a table uses its own table name.
    void BeforeEdit(TDataSet *DataSet, const QString &TableName);
    void BeforePost(TDataSet *DataSet, const QString &TableName);
    void BeforeDelete(TDataSet *DataSet, const QString &TableName);

    const QString &CurrentTable() const { return FCurrentTable; }
    const QStringList &KeyFields() const { return FKeyFields; }

private:
    void SelectTable(const QString &TableName);
    void WriteRow(bool IsEdit, const QString &OldKeyValues, const QString &NewKeyValues, const QString &URIField,
                  const QString &NewURIField);

    void LogForSQL(int Kind, const QString &TableName, const QString &SelectSQL, const QString &NewValue,
                   const QString &KeyField, const TParams *Params = nullptr);
    QString KeyValuesText(TDataSet *DataSet) const;
    void UseTable(const QString &TableName);

    bool FEnabled = false;
    // The row being prepared: the record's key text and URI before and after the change.
    QString FOldKeyValues;
    QString FNewKeyValues;
    QString FURIField;
    QString FNewURIField;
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
