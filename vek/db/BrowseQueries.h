#pragma once
// The SQL texts of the browse modules' queries. Record queries name the farm, paddock, crop and list items they
// point at and keep the key columns (hidden by the modules' column rules); crosstabs of test results, nutrients,
// monitoring items and staff take the item IDs or names as their columns. Queries that the picker restricts to
// actual records read PABRID from one table only, so the condition it inserts is never ambiguous.

#include <QString>
#include <QStringList>

namespace BrowseQueries {

// The statement of a cropping, costing, testing, staff or inventory query; empty for a name it does not know.
QString BrowseSQL(const QString &Name);
// The statement of a livestock query; empty for a name it does not know.
QString LSBrowseSQL(const QString &Name);
// The statement of a query of the Marrick client's own browse module; empty for a name it does not know.
QString MarrickBrowseSQL(const QString &Name);
// Every name each function knows, in the order written.
QStringList KnownBrowseNames();
QStringList KnownLSBrowseNames();
QStringList KnownMarrickBrowseNames();

// What the Marrick vineyard list divides its rootstock area by (the parameter AAreaDivisor).
constexpr double MarrickAreaDivisor = 10000.0;

} // namespace BrowseQueries
