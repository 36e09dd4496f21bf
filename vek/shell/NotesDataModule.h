#pragma once
// The notes data module of the general diary and the reminders: its datasets join here.

#include <QObject>

class TNotesDataModule : public QObject {
public:
    explicit TNotesDataModule(QObject *Owner = nullptr);
    ~TNotesDataModule() override;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TNotesDataModule *NotesDataModule;
