#include "lib/ovdata/ovDBUtil.h"

#include "platform/db/DB.h"
#include "platform/db/DBErrors.h"
#include "platform/rtl/SysUtils.h"

#include <QStringList>

namespace {

QString ValueText(const TField &field)
{
    if (field.IsNull())
        return QStringLiteral("NULL");
    switch (field.DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo: {
        const QString text = field.AsString();
        return text.isEmpty() ? QStringLiteral("NULL") : SysUtils::QuotedStr(text);
    }
    case ftBoolean:
        return field.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case ftDate:
        return QLatin1Char('\'') + SysUtils::FormatDateTime(QStringLiteral("yyyy-mm-dd"), field.AsDateTime()) +
               QLatin1Char('\'');
    case ftTime:
        return QLatin1Char('\'') + SysUtils::FormatDateTime(QStringLiteral("hh:nn:ss"), field.AsDateTime()) +
               QLatin1Char('\'');
    case ftDateTime:
    case ftTimeStamp:
        return QLatin1Char('\'') +
               SysUtils::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), field.AsDateTime()) + QLatin1Char('\'');
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        TFormatSettings fs = SysUtils::FormatSettings();
        fs.DecimalSeparator = QLatin1Char('.');
        return SysUtils::FloatToStr(field.AsFloat(), fs);
    }
    default:
        return field.AsString();
    }
}

}  // namespace

namespace ovDBUtil {

QString BuildInsertSQLFromDataset(const QString &Table, TDataSet &DataSet, const QString &Quotes)
{
    const QChar open = Quotes.size() > 0 ? Quotes.at(0) : QChar();
    const QChar close = Quotes.size() > 1 ? Quotes.at(1) : open;
    QStringList names;
    QStringList values;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        const TField *field = DataSet.Field(i);
        names << (open.isNull() ? QString() : QString(open)) + field->FieldName() +
                     (close.isNull() ? QString() : QString(close));
        values << ValueText(*field);
    }
    return QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool IsDuplicateKeyError(const std::exception &E)
{
    const auto *engine = dynamic_cast<const EDBEngineError *>(&E);
    if (!engine)
        return false;
    for (const TDBError &e : DBErrors::Entries(*engine))
        if (e.ErrorCode == 13059 && e.NativeError == 3022)
            return true;
    return false;
}

bool IsDuplicateKeyError(std::exception_ptr E)
{
    try {
        if (E)
            std::rethrow_exception(E);
    } catch (const std::exception &x) {
        return IsDuplicateKeyError(x);
    } catch (...) {
    }
    return false;
}

}  // namespace ovDBUtil
