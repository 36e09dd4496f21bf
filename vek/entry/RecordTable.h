#pragma once
// What the record writers of the entry pages share: the record table they append to, and the values of an entry
// row read by field name (a field the row lacks reads as 0 or empty).

#include <QString>

#include <memory>

class TDataSet;
class TovQuery;
class TAreaInfo;

namespace RecordTable {

// The record table, through the direct tables when they are made (so rows are logged), else a live query of no
// rows; every row is stamped with the open client either way.
struct TRecordTable {
    explicit TRecordTable(const QString &Table);
    ~TRecordTable();
    std::unique_ptr<TovQuery> Own;
    TDataSet *DataSet = nullptr;
};

double FloatOf(TDataSet *Row, const char *Name);
int IntOf(TDataSet *Row, const char *Name);
QString TextOf(TDataSet *Row, const char *Name);

// A batch or target text that names nothing: blank, or "(space)" in any case.
bool IsSpaceOrEmpty(const QString &Text);
// The same paddock and crop as the job editor's edited record.
bool IsEditedArea(const TAreaInfo &Area);

} // namespace RecordTable
