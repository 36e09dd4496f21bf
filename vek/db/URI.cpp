#include "vek/db/URI.h"

#include "platform/db/DB.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"

#include <cmath>
#include <mutex>

namespace URI {
namespace {

// A URI is the day number in steps of 1e-10 day (under a microsecond); the last one given out, in those steps.
constexpr double StepsPerDay = 1e10;
std::mutex g_lastMutex;
qint64 g_last = 0;

} // namespace

QString GenerateURI()
{
    // The clock reads in milliseconds, far coarser than a step: a URI asked for within the same reading takes the
    // step after the last one instead of waiting for the clock, so bulk work writes a row per statement, not per
    // millisecond, and two URIs of one process still never coincide.
    qint64 steps = std::llround(dbUtil::GetCurrentDateTime() * StepsPerDay);
    {
        const std::lock_guard<std::mutex> lock(g_lastMutex);
        if (steps <= g_last)
            steps = g_last + 1;
        g_last = steps;
    }
    return dbUtil::FloatToSQL(Global::RoundToDecimals(10, static_cast<double>(steps) / StepsPerDay));
}

QString AssignURI(TDataSet *DataSet, int Force)
{
    QString uri;
    try {
        TField *field = DataSet ? DataSet->FindField(QStringLiteral("URI")) : nullptr;
        const TDataSetState state = DataSet ? DataSet->State() : dsInactive;
        if (!field || (state != dsEdit && state != dsInsert && state != dsSetKey))
            return uri;
        const QString current = field->IsNull() ? QString() : field->AsString();
        if ((Force & 1) || current.isEmpty() || current == QLatin1String("0")) {
            field->SetAsString(GenerateURI());
            uri = field->AsString();
        }
    } catch (...) {
        // A record that cannot take a URI keeps what it has; the caller's post decides.
    }
    return uri;
}

} // namespace URI
