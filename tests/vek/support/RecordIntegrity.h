#pragma once
// Rows left behind by a deletion, over every record table of the catalogue (cropping and test records): child rows
// (targets, spray and weather details, batches, harvest monitoring, cotton results, labour, year allocations) whose
// key no record carries any more, and records and summary rows (paddock-year and crop rows, actual and budget)
// of a paddock that no longer exists. One text per row found, naming the table, the key and its value.

#include <QStringList>

namespace RecordIntegrity {

QStringList DanglingRows();

} // namespace RecordIntegrity
