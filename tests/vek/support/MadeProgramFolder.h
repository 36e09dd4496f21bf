#pragma once
// The program folder the template maker makes from schema/ and the seed data, as the build makes it once beside
// the test programs of tests/vek/shell ("program-template", by vek-mktemplates): a test copies it instead of
// making its own, which costs seconds of synchronous writes in every test's process.

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

inline void CopyMadeProgramFolder(const QString &Target)
{
    const QString made = QCoreApplication::applicationDirPath() + QStringLiteral("/program-template");
    if (!QFileInfo::exists(made + QStringLiteral("/.made")))
        throw std::runtime_error("the build has not made " + made.toStdString());
    if (!TestSupport::CopyTree(made, Target))
        throw std::runtime_error("cannot copy " + made.toStdString());
    QFile::remove(Target + QStringLiteral("/.made"));
}
