#pragma once
// SQLite's own check of a database file (its quick integrity check), made on a connection of its own, so the file
// need not be attached and nothing of it is written. A damaged file also names the tables whose pages cannot be
// read through.

#include <QString>
#include <QStringList>

struct TFileCheck {
    bool Damaged = false;
    // The check's first finding, or SQLite's message where the file cannot be read at all.
    QString Problem;
    // The tables of the file that cannot be read through (none where its list of tables is lost too).
    QStringList Tables;
};

namespace FileCheck {

TFileCheck Check(const QString &Path);
// "The data file <path> is damaged" (", in its table ClientMachOps", or ", in its tables A, B"), "." included.
QString DamageText(const QString &Path, const TFileCheck &Check);

} // namespace FileCheck
