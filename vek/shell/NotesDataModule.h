#pragma once
// The notes data module: one query per kind of notes of the client database. Each gives two columns, FoundIn
// (where the note belongs) and Notes, for the rows that have a note. The search and print dialogs run copies of
// the texts, so the module only holds them.

#include <QObject>
#include <QString>
#include <QStringList>

class TNotesDataModule : public QObject {
public:
    explicit TNotesDataModule(QObject *Owner = nullptr);
    ~TNotesDataModule() override;

    // The SQL text of a notes query by name ("FPY", "Pdks", "GPDJottings" ...); raises for an unknown name.
    static QString NotesSQL(const QString &Query);
    static QStringList QueryNames();
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TNotesDataModule *NotesDataModule;

namespace NotesData {
// Puts the module into the database start-up (program start).
void Register();
} // namespace NotesData
