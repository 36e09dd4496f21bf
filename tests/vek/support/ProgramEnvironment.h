#pragma once
// The environment of a scripted run of the program itself: its settings and folders under the given home folder
// only, offscreen, answers from the script, and the main window closed again once it is up.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

inline QProcessEnvironment ProgramEnvironment(const QString &Home, const QString &Answers)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "VEK_REGISTRY_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), Home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VEK_SCRIPTED_ANSWERS"), Answers);
    env.insert(QStringLiteral("VEK_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    return env;
}

// The lines of a run's transcript that begin with Prefix ("Trap:", "Dialog: ", ...).
inline QStringList Matching(const QStringList &Lines, const QString &Prefix)
{
    QStringList found;
    for (const QString &line : Lines)
        if (line.startsWith(Prefix))
            found << line;
    return found;
}
