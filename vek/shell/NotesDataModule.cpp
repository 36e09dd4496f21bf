#include "vek/shell/NotesDataModule.h"

TNotesDataModule *NotesDataModule = nullptr;

TNotesDataModule::TNotesDataModule(QObject *Owner) : QObject(Owner)
{
}

TNotesDataModule::~TNotesDataModule()
{
    if (NotesDataModule == this)
        NotesDataModule = nullptr;
}
