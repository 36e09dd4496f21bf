/*
 * Writes an XML file through one shared writer, and converts text and dates to and from their XML
 * form. CreateXmlFile has to run before the tag and text functions, and CloseXmlFile after them,
 * since they all use that writer and throw without one. WriteXmlTag also keeps a shared indent
 * count, which opening and closing tags move by two.
 */
#include "lib/ovxml/ovXML.h"

#include "platform/rtl/TextFiles.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<TextFiles::TTextWriter> g_output;
int g_indent = 0;

TextFiles::TTextWriter &Output()
{
    if (!g_output)
        throw EInOutError(QStringLiteral("File not open"), 103);
    return *g_output;
}

QString VariantToStr(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return SysUtils::FloatToStr(value.toDouble());
    case QMetaType::Bool:
        return SysUtils::BoolToStr(value.toBool(), true);
    case QMetaType::QDate:
        return SysUtils::DateToStr(SysUtils::QDateToDateTime(value.toDate()));
    case QMetaType::QDateTime:
        return SysUtils::DateTimeToStr(SysUtils::QDateTimeToDateTime(value.toDateTime()));
    default:
        return value.toString();
    }
}

// A field of the compact form; one starting with "0" is read from its second character alone.
bool ReadField(const QString &s, int pos, int length, int &value)
{
    QString field = s.mid(pos, length);
    if (field.startsWith(QLatin1Char('0')))
        field = field.mid(1, 1);
    bool ok = false;
    value = field.toInt(&ok, 10);
    return ok;
}

} // namespace

namespace ovXML {

void CreateXmlFile(const QString &fileName)
{
    // The earlier writer is destroyed before the new one is built, which matters when both name
    // the same file.
    g_output.reset();
    g_output = std::make_unique<TextFiles::TTextWriter>(fileName);
    g_output->WriteLine(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\" ?>"));
}

void CloseXmlFile()
{
    // Moving the writer out first leaves the global empty even if Close throws, and makes a second
    // call raise the error below.
    std::unique_ptr<TextFiles::TTextWriter> output = std::move(g_output);
    if (!output)
        throw EInOutError(QStringLiteral("File not open"), 103);
    output->Close();
}

void WriteXmlTag(const QString &tag, const QVariant &value)
{
    // Fetched before the indent changes, so a call with no open file throws and leaves the count
    // as it was.
    TextFiles::TTextWriter &out = Output();
    const bool closing = tag.startsWith(QLatin1Char('/'));
    const bool isNull = !value.isValid() || value.isNull();
    // Starting at 0, tag "a" without a value raises the count to 2 after it is written, "b" with
    // value 5 then takes one line behind two spaces, and "/a" drops the count to 0 before it is
    // written. A tag ending in "/" leaves the count alone.
    if (closing)
        g_indent -= 2;
    QString line = QString(qMax(g_indent, 0), QLatin1Char(' ')) + QLatin1Char('<') + tag + QLatin1Char('>');
    if (!isNull)
        line += VariantToStr(value) + QStringLiteral("</") + tag + QLatin1Char('>');
    out.WriteLine(line);
    if (!closing && isNull && !tag.endsWith(QLatin1Char('/')))
        g_indent += 2;
}

void WriteXmlTag(const QString &tag)
{
    WriteXmlTag(tag, QVariant());
}

void WriteXmlText(const QString &text)
{
    TextFiles::TTextWriter &out = Output();
    out.Write(XMLEscape(text));
    out.Flush();
}

int Indentation()
{
    return g_indent;
}

QString XMLEscape(const QString &s)
{
    QString r = s;
    // The ampersand has to go first; replaced later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    r.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return r;
}

QString XMLUnEscape(const QString &s)
{
    qsizetype at = s.indexOf(QLatin1Char('&'));
    if (at < 0)
        return s;
    // One pass: an entity's replacement is never read again, so "&amp;lt;" gives "&lt;".
    static const std::pair<QLatin1StringView, QChar> entities[] = {
        {QLatin1StringView("&apos;"), QLatin1Char('\'')}, {QLatin1StringView("&quot;"), QLatin1Char('"')},
        {QLatin1StringView("&lt;"), QLatin1Char('<')},     {QLatin1StringView("&gt;"), QLatin1Char('>')},
        {QLatin1StringView("&amp;"), QLatin1Char('&')}};
    const QStringView text(s);
    QString r;
    r.reserve(s.size());
    qsizetype from = 0;
    while (at >= 0) {
        r.append(text.mid(from, at - from));
        from = at + 1;
        // An ampersand that starts no listed entity is copied as it is and the scan resumes one
        // character on, so "a&b" comes back unchanged.
        QChar ch = QLatin1Char('&');
        for (const auto &[entity, replacement] : entities)
            if (text.mid(at).startsWith(entity)) {
                ch = replacement;
                from = at + entity.size();
                break;
            }
        r.append(ch);
        at = s.indexOf(QLatin1Char('&'), from);
    }
    r.append(text.mid(from));
    return r;
}

QString XMLDateTimeToStr(TDateTime dt)
{
    return SysUtils::FormatDateTime(QStringLiteral("yyyymmdd\"T\"hh:nn:ss"), dt);
}

TDateTime XMLStrToDateTime(const QString &s)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    TDateTime date = 0, time = 0;
    // The offsets match the 17 characters XMLDateTimeToStr produces: "20240305T14:07:09" gives
    // 2024, 3, 5 and 14, 7, 9. The length test comes first, and text after the seconds is ignored.
    if (s.size() < 17 || !ReadField(s, 0, 4, year) || !ReadField(s, 4, 2, month) || !ReadField(s, 6, 2, day) ||
        !ReadField(s, 9, 2, hour) || !ReadField(s, 12, 2, minute) || !ReadField(s, 15, 2, second) ||
        !SysUtils::TryEncodeDate(year, month, day, date) || !SysUtils::TryEncodeTime(hour, minute, second, 0, time))
        throw EConvertError(QLatin1Char('"') + s + QStringLiteral("\" is not a valid XML date/time"));
    return date + time;
}

} // namespace ovXML
