// The program's one clock: the data services' clock is what every "today" and "now" of the program reads, and no
// unit of the program reads the system clock's date or time through Qt behind it.
#include "platform/rtl/ProgramClock.h"
#include "tests/support/TestSupport.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

TEST(ProgramClock, TheDataServicesClockIsTheProgramsToday)
{
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2012, 7, 9) + 0.25; };
    EXPECT_EQ(SysUtils::Date(), SysUtils::EncodeDate(2012, 7, 9));
    EXPECT_EQ(SysUtils::TodayDate(), QDate(2012, 7, 9));
    EXPECT_EQ(SysUtils::NowDateTime(), QDateTime(QDate(2012, 7, 9), QTime(6, 0)));
    Registry::Entry<dbUtil::TClock>() = nullptr;
    EXPECT_NE(SysUtils::YearOf(SysUtils::Date()), 2012);
}

TEST(ProgramClock, NoUnitReadsTheSystemClocksDateThroughQt)
{
    // Left alone: the splash's minimum showing time (a measurement) and a number drawn from the time of day.
    const QStringList timing = {QStringLiteral("vek/shell/Initialise.cpp"), QStringLiteral("vek/clients/MultiClient.cpp")};
    QStringList readers;
    for (const char *folder : {"vek", "lib", "platform"}) {
        QDirIterator files(TestSupport::SourcePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.readAll();
            const QString name = file.fileName().mid(TestSupport::SourcePath().size() + 1);
            for (const char *read : {"QDate::currentDate()", "QDateTime::currentDateTime()", "QTime::currentTime()"})
                if (text.contains(read) && !timing.contains(name))
                    readers << name + QStringLiteral(": ") + QLatin1String(read);
        }
    }
    EXPECT_EQ(readers, QStringList()) << readers.join(u'\n').toStdString();
}
