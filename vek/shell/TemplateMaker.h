#pragma once
// The program folder's databases, made at build time from the schema files and the project's own seed data (XML
// dataset files): the queries, work, chemical and map-definition databases beside the program, and the
// "Template/" folder a new data folder is copied from. Also the machine settings an installer would write (data
// per user, the machine-wide queries and map-definition aliases) and the configuration file of the editions.
// Nothing binary lives in the source tree: every file here is made again from text on each build.

#include <QString>
#include <QStringList>

#include <functional>

namespace TemplateMaker {

struct TTemplateFile {
    // Relative to the output folder.
    QString FileName;
    // "dbSchema.xml", "dbMapSchema.xml" or "KestrabasedbSchema.xml".
    QString SchemaFile;
    // The database's name inside the schema file.
    QString SchemaName;
    // The seed data files, relative to the seed folder, imported in order; none when the database starts without
    // rows. A file's Tables, when not empty, limit what is taken from it.
    struct TSeed {
        QString File;
        QStringList Tables;
    };
    QList<TSeed> Seeds;
    // A client's map store: it starts with the user map and its "Default View".
    bool UserMap = false;
};

// Every database file the program folder holds, in the order they are made.
const QList<TTemplateFile> &TemplateFiles();

// Makes every file of TemplateFiles() in OutputFolder (replacing existing ones), copies the three schema files
// beside them, writes the machine settings file and the configuration file. Log receives one line per step.
// Raises with the file's name when a schema is applied with errors or a seed file cannot be read.
void MakeTemplates(const QString &SchemaFolder, const QString &SeedFolder, const QString &OutputFolder,
                   const std::function<void(const QString &)> &Log = {});

// The machine settings of a build: data per user (SharedData off) and the machine-wide aliases "VEKQueries" and
// "MappingDDF" pointing into ProgramFolder. Existing values of the file are kept.
void WriteMachineSettings(const QString &SettingsFile, const QString &ProgramFolder);

// The configuration file of the build: the multi-client desktop edition with precision mapping.
void WriteConfigFile(const QString &FileName);

} // namespace TemplateMaker
