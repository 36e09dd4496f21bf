#pragma once
// The environment of a scripted run of the program itself: its settings and folders under the given home folder
// only, offscreen (or on the display VEK_TEST_DISPLAY names), answers from the script, and the main window closed again once it is up.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The offscreen platform's screen as a person's desktop has it (1920 by 1080): its default (800 by 800) leaves
// parts of the larger windows off the screen, where no pointer reaches them.
inline QString OffscreenPlatform()
{
    const QString file = QDir::temp().filePath(QStringLiteral("vek-offscreen-screen.json"));
    if (QFile config(file); !config.exists() && config.open(QIODevice::WriteOnly))
        config.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                     R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return QStringLiteral("offscreen:configfile=") + file;
}

inline QProcessEnvironment ProgramEnvironment(const QString &Home, const QString &Answers)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "VEK_REGISTRY_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), Home);
    // VEK_TEST_DISPLAY names an X display (with a window manager) the program runs on instead, for the layout check
    // against the screen as drawn (scripts/screen-check).
    if (const QString display = qEnvironmentVariable("VEK_TEST_DISPLAY"); !display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), OffscreenPlatform());
    }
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

// The folder of the built program Program copied under Target: its files (not the build's libraries and cmake
// files) and its template folder's tree, less the sub-folders named in LeftOut; the path of its program.
inline QString CopyProgramFiles(const QString &Program, const QString &Target, const QStringList &LeftOut = {})
{
    const QFileInfo program(Program);
    const std::function<void(const QDir &, const QString &)> copy = [](const QDir &From, const QString &To) {
        QDir().mkpath(To);
        for (const QFileInfo &f : From.entryInfoList(QDir::Files))
            if (!f.fileName().endsWith(QLatin1String(".a")) && !f.fileName().startsWith(QLatin1String("cmake")))
                QFile::copy(f.absoluteFilePath(), To + QLatin1Char('/') + f.fileName());
    };
    copy(program.dir(), Target);
    const std::function<void(const QString &, const QString &)> tree = [&tree, &copy, &LeftOut](const QString &From,
                                                                                               const QString &To) {
        copy(QDir(From), To);
        for (const QFileInfo &d : QDir(From).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!LeftOut.contains(d.fileName()))
                tree(d.absoluteFilePath(), To + QLatin1Char('/') + d.fileName());
    };
    tree(program.dir().filePath(QStringLiteral("Template")), Target + QStringLiteral("/Template"));
    return Target + QLatin1Char('/') + program.fileName();
}
