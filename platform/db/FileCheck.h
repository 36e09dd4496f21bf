#pragma once
// SQLite's own check of a database file (its quick integrity check), made on a connection of its own, so the file
// need not be attached and nothing of it is written. A damaged file also names the tables whose pages cannot be
// read through. A file whose unfinished commit's journal lies beside it is not judged (its next opening rolls the
// commit back).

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
// Only what the file's first page says against the file itself (a database header, and all the pages it counts
// there): a file cut short or overwritten is found without reading its pages, as a start-up can afford.
TFileCheck CheckHeader(const QString &Path);
// The same on the program's own connection, as it opens the file anyway: the file is attached under Schema (the
// name the database that opens it next gives it) and its header read through that connection's handle, so the
// file is neither opened a second time nor its schema read again. A sound file stays attached for that database
// while the engine holds its attachments (else it is let go); a damaged one is let go at once.
TFileCheck CheckOpening(const QString &Path, const QString &Schema);
// "The data file <path> is damaged" (", in its table ClientMachOps", or ", in its tables A, B"), "." included.
QString DamageText(const QString &Path, const TFileCheck &Check);

} // namespace FileCheck
