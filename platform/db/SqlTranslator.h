#pragma once

#include <QHash>
#include <QString>

#include <memory>

#include "platform/db/CatalogInfo.h"

// Translates the desktop engine's SQL dialect into SQLite text.
//
// Pure: it reads nothing but the text and what it asks of the catalog (schemas, column types, indexes, saved
// queries, attaching an `IN 'file'` database). Every unqualified table is qualified with its schema; parameters
// `:name` become `?N` in order of first use. Whatever it does not handle raises EDatabaseError naming the
// construct and the statement; it never passes a guess on to SQLite.
//
// DDL also keeps the catalog's hidden tables in step: the statements it returns record columns and indexes in
// MSysColumns and MSysIndexes and create the triggers that normalise Yes/No values and fill counters, so the
// engine must have called EnsureCatalog on the schema before it runs them.
namespace SqlTranslator {

TTranslation Translate(const QString &sql, ICatalogInfo &catalog);

// Quotes a name for SQLite text, bracketing it only when it needs that.
QString QuoteName(const QString &name);

// The parameters a leading "PARAMETERS name type, ...;" clause declares, in order, each with the engine type word
// as recorded in MSysColumns ("long", "text", "datetime", ...; empty for an undeclared or unknown type).
QList<QPair<QString, QString>> DeclaredParameters(const QString &sql);

// The declared SQLite type for one of the engine's DDL type words (TEXT(50), MEMO, YESNO, COUNTER, ...).
// Raises EDatabaseError for a word it does not know.
QString DeclaredType(const QString &engineType, int size = 0);

} // namespace SqlTranslator

#include "platform/db/TranslationCache.h"
