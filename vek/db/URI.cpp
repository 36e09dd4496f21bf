#include "vek/db/URI.h"

#include "platform/db/DB.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"

namespace URI {
namespace {

QString ClockText()
{
    return dbUtil::FloatToSQL(Global::RoundToDecimals(10, dbUtil::GetCurrentDateTime()));
}

} // namespace

QString GenerateURI()
{
    const QString first = ClockText();
    while (ClockText() == first) {
    }
    return first;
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
