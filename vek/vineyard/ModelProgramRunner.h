#pragma once
// The outside programs of the vineyard models (the weather converter and the disease models) are started through
// this interface: the program's tests and the places where the programs do not exist use a stand-in.

#include <QString>

#include <memory>

class IModelProgramRunner {
public:
    virtual ~IModelProgramRunner() = default;
    // Runs the program in the working folder and waits for it without a time limit: its exit code, -1 when it
    // could not be started (or did not end normally).
    virtual int RunAndWait(const QString &Program, const QString &WorkingFolder) = 0;
    // Starts the program in the working folder without waiting; false when it could not be started.
    virtual bool Start(const QString &Program, const QString &WorkingFolder) = 0;
};

// QProcess with the working folder set; the program's own current folder is never changed.
std::unique_ptr<IModelProgramRunner> NewProcessRunner();
