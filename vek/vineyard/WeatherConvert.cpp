/*
 * Finds the folder that belongs to a weather station and reads what is known of its weather data.
 * A gauge ID is turned into the station's name, the name into a folder name and that into a path
 * below the root folder. The lookup of the end time uses the path without creating anything, while
 * GetWeatherStationFolder also makes the folder.
 */
#include "vek/vineyard/WeatherConvert.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace WeatherConvert {

namespace {

// An aggregate query yields a row even when no gauge matches, with Null in it, so the Null test
// matters as well as Eof.
QString StationName(int GaugeID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT First(Gauge) FROM RainGauges WHERE (GaugeID = :ID)"), {{QStringLiteral("ID"), GaugeID}});
    return q->Eof() || q->Field(0)->IsNull() ? QString() : q->Field(0)->AsString();
}

// Trimming comes after the removal, since taking out a character can expose a blank at either end:
// "* North/East" becomes "NorthEast".
QString StrippedName(QString Name)
{
    for (const QChar c : QStringLiteral("\";/\\*?|<>[]"))
        Name.remove(c);
    return Name.trimmed();
}

} // namespace

TDateTime GetWeatherConvertEndTime(int GaugeID)
{
    const QString folder = WeatherStationFolderOf(GaugeID);
    if (folder.isEmpty())
        return 0;
    QFile file(folder + QStringLiteral("convert.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Any other section header switches inSection off again, so an "EndTime" key in a
            // different section is ignored.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("Merado"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // A "=" at position 0 has no key and is skipped. The first matching key ends the search,
        // and a value that can't be read as a date and time gives 0.
        if (inSection && eq > 0 &&
            line.left(eq).trimmed().compare(QLatin1String("EndTime"), Qt::CaseInsensitive) == 0)
            return SysUtils::StrToDateTimeDef(line.mid(eq + 1).trimmed(), 0);
    }
    return 0;
}

QVariant GetRainGaugeMax(int GaugeID, const QString &FieldName)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Max(%1) FROM RainGauges WHERE (GaugeID = :ID)").arg(FieldName),
        {{QStringLiteral("ID"), GaugeID}});
    return q->Eof() || q->Field(0)->IsNull() ? QVariant() : q->Field(0)->AsVariant();
}

QString WeatherStationsRootFolder()
{
    return Global::GetWorkPath() + QStringLiteral("Merado/");
}

QString WeatherStationFolderOf(int GaugeID)
{
    const QString name = StrippedName(StationName(GaugeID));
    // Without the empty test a nameless station would be given a path directly under the root
    // folder.
    return name.isEmpty() ? QString() : WeatherStationsRootFolder() + name + QLatin1Char('/');
}

QString GetWeatherStationFolder(int GaugeID)
{
    const QString folder = WeatherStationFolderOf(GaugeID);
    if (folder.isEmpty())
        throw Exception(QStringLiteral("Unable to retrieve Folder name from Weather Station ID"));
    // mkpath also creates missing parents, so the root folder needs no step of its own.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        VekMessage::ShowMessageBox(QStringLiteral("Get Weather Station Path"), QStringLiteral("Error"),
                                   QStringLiteral("Unable to create subfolder for Weather Station.\n\n\"%1\"\n\n"
                                                  "Process Terminated")
                                       .arg(folder),
                                   VekMessage::mkError, VekMessage::taCenter);
        // The user has already been told in the box above, so the exception carries no message.
        throw EAbort();
    }
    return folder;
}

bool RunWeatherConversion(int, int, int, const QString &, const QString &)
{
    return false;
}

} // namespace WeatherConvert
