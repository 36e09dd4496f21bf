#include "platform/dbf/DbfTable.h"

#include "platform/rtl/Win1252.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace DbfTable {

namespace {

quint32 U32(const QByteArray &B, int At)
{
    return quint32(uchar(B[At])) | quint32(uchar(B[At + 1])) << 8 | quint32(uchar(B[At + 2])) << 16 |
           quint32(uchar(B[At + 3])) << 24;
}

quint16 U16(const QByteArray &B, int At)
{
    return quint16(uchar(B[At]) | uchar(B[At + 1]) << 8);
}

[[noreturn]] void Damaged(const QString &FileName, const QString &What)
{
    throw EInOutError(QStringLiteral("The dBase table \"%1\" is damaged: %2.").arg(FileName, What));
}

// The memo file beside the table: the same name with ".dbt" in either case.
QString MemoFileName(const QString &FileName)
{
    const QFileInfo info(FileName);
    for (const char *ext : {".dbt", ".DBT", ".Dbt"}) {
        const QString name = info.path() + u'/' + info.completeBaseName() + QLatin1String(ext);
        if (QFileInfo::exists(name))
            return name;
    }
    return QString();
}

// A memo of block Block: dBase IV blocks start with FF FF 08 00 and the length (header included); dBase III text
// runs to 0x1A. A block past the end of the file reads as empty.
QString Memo(const QByteArray &Memos, int BlockSize, qint64 Block)
{
    // The block number comes from the table: checked before it is multiplied.
    if (Block <= 0 || BlockSize <= 0 || Block >= Memos.size() / BlockSize + 1)
        return QString();
    const qint64 at = Block * BlockSize;
    if (at >= Memos.size())
        return QString();
    const char *p = Memos.constData() + at;
    const qint64 left = Memos.size() - at;
    if (left >= 8 && uchar(p[0]) == 0xFF && uchar(p[1]) == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
        const qint64 length = qint64(U32(Memos, int(at) + 4)) - 8;
        return Win1252::Decode(p + 8, std::clamp<qint64>(length, 0, left - 8));
    }
    qint64 n = 0;
    while (n < left && p[n] != 0x1A)
        ++n;
    return Win1252::Decode(p, n);
}

// Text of a character field or memo in the table's code page.
class TTextDecoder {
public:
    explicit TTextDecoder(int CodePage)
    {
        if (CodePage != 1252) {
            const QByteArray name = QByteArray(CodePage < 1000 ? "IBM" : "windows-") + QByteArray::number(CodePage);
            FDecoder = QStringDecoder(name.constData());
        }
    }
    QString operator()(const char *Bytes, qsizetype Length)
    {
        if (!FDecoder.isValid())
            return Win1252::Decode(Bytes, Length);
        return FDecoder.decode(QByteArrayView(Bytes, Length));
    }

private:
    QStringDecoder FDecoder;
};

} // namespace

TVariant VariantOf(uchar Version)
{
    switch (Version) {
    case 0x03:
    case 0x83:
        return TVariant::DBase3;
    case 0x04:
    case 0x8B:
    case 0x8E:
    case 0x43:
    case 0x63:
    case 0xCB:
        return TVariant::DBase4;
    case 0x30:
    case 0x31:
    case 0x32:
    case 0xF5:
    case 0xFB:
        return TVariant::FoxPro;
    default:
        return TVariant::Other;
    }
}

int CodePageOf(uchar LanguageDriver)
{
    switch (LanguageDriver) {
    case 0x01:
        return 437;
    case 0x02:
        return 850;
    case 0x64:
        return 852;
    case 0x65:
        return 866;
    case 0x66:
        return 865;
    case 0x67:
        return 861;
    case 0xC8:
        return 1250;
    case 0xC9:
        return 1251;
    case 0xCB:
        return 1253;
    case 0xCA:
        return 1254;
    default:
        return 1252;
    }
}

int TTable::FieldIndex(const QString &Name) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant TTable::Value(const QVariantList &Row, const QString &FieldName) const
{
    const int i = FieldIndex(FieldName);
    return i < 0 || i >= Row.size() ? QVariant() : Row[i];
}

std::vector<QVariantList> TTable::Filtered(const QString &FieldName, const QString &Value) const
{
    std::vector<QVariantList> rows;
    const int i = FieldIndex(FieldName);
    if (i < 0)
        return rows;
    for (const QVariantList &row : Rows)
        if (i < row.size() && row[i].toString().trimmed().compare(Value.trimmed(), Qt::CaseInsensitive) == 0)
            rows.push_back(row);
    return rows;
}

TTable Read(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString()));
    if (f.size() > (qint64(1) << 31))
        throw EInOutError(QStringLiteral("The dBase table \"%1\" is larger than 2 GB.").arg(FileName));
    const QByteArray bytes = f.readAll();
    return Parse(bytes, [&FileName] {
        const QString memoName = MemoFileName(FileName);
        QFile m(memoName);
        return !memoName.isEmpty() && m.open(QIODevice::ReadOnly) ? m.readAll() : QByteArray();
    }, FileName);
}

TTable Parse(const QByteArray &bytes, const std::function<QByteArray()> &ReadMemos, const QString &FileName)
{
    if (bytes.size() < 33)
        throw EInOutError(QStringLiteral("The file \"%1\" is not a dBase table.").arg(FileName));
    const uchar version = uchar(bytes[0]);
    if (VariantOf(version) == TVariant::Other && ((version & 0x07) < 2 || (version & 0x07) > 5))
        throw EInOutError(QStringLiteral("The file \"%1\" is not a dBase table.").arg(FileName));
    const quint32 count = U32(bytes, 4);
    const int headerLength = U16(bytes, 8), recordLength = U16(bytes, 10);
    if (headerLength < 33 || headerLength > bytes.size())
        Damaged(FileName, QStringLiteral("its header length is wrong"));
    TTable table;
    table.Version = version;
    table.LanguageDriver = uchar(bytes[29]);
    TTextDecoder decode(table.CodePage());
    const bool fox = table.Variant() == TVariant::FoxPro;
    int total = 1; // the deletion mark
    for (int at = 32; at + 32 <= headerLength && bytes[at] != 0x0D; at += 32) {
        TField field;
        const QByteArray name = bytes.mid(at, 11);
        field.Name = decode(name.constData(), name.indexOf('\0') < 0 ? 11 : name.indexOf('\0')).trimmed();
        field.Type = char(QChar::toUpper(uchar(bytes[at + 11])));
        field.Length = uchar(bytes[at + 16]);
        field.Decimals = uchar(bytes[at + 17]);
        if (field.Type == 'C')
            field.Length |= field.Decimals << 8; // long character fields keep their high byte there
        if (field.Length == 0 || field.Name.isEmpty())
            Damaged(FileName, QStringLiteral("field %1 is not described").arg(table.Fields.size() + 1));
        // FoxPro keeps each field's place in the record: it must be where the fields before it end.
        if (fox && U32(bytes, at + 12) != 0 && U32(bytes, at + 12) != quint32(total))
            Damaged(FileName, QStringLiteral("field %1 lies outside its record").arg(field.Name));
        total += field.Length;
        table.Fields.push_back(field);
    }
    if (table.Fields.empty())
        Damaged(FileName, QStringLiteral("it has no fields"));
    if (total != recordLength)
        Damaged(FileName, QStringLiteral("its record length does not match its fields"));
    if (recordLength <= 0 || qint64(headerLength) + qint64(count) * recordLength > bytes.size())
        Damaged(FileName, QStringLiteral("it holds fewer records than its header says"));
    // Below 2 GB of records, so the count fits.
    table.RecordCount = int(count);

    QByteArray memos;
    int blockSize = 512;
    for (const TField &field : table.Fields)
        if (field.Type == 'M') {
            if (ReadMemos)
                memos = ReadMemos();
            if (memos.size() >= 22 && version != 0x83 && U16(memos, 20) >= 32)
                blockSize = U16(memos, 20);
            break;
        }

    table.Rows.reserve(count);
    for (quint32 r = 0; r < count; ++r) {
        const char *record = bytes.constData() + headerLength + qint64(r) * recordLength;
        if (record[0] == '*') {
            ++table.DeletedCount;
            continue;
        }
        QVariantList row;
        row.reserve(qsizetype(table.Fields.size()));
        int pos = 1;
        for (const TField &field : table.Fields) {
            const QByteArray raw(record + pos, field.Length);
            pos += field.Length;
            switch (field.Type) {
            case 'N':
            case 'F': {
                bool ok = false;
                const double value = raw.trimmed().toDouble(&ok);
                // Whole numbers of fields without decimals stay whole (keys read as "12", not "12.0").
                if (ok && field.Decimals == 0 && value == double(qint64(value)) && std::abs(value) < 1e15)
                    row << QVariant(qint64(value));
                else
                    row << (ok ? QVariant(value) : QVariant());
                break;
            }
            case 'D': {
                const QDate date = QDate::fromString(QString::fromLatin1(raw.trimmed()), QStringLiteral("yyyyMMdd"));
                row << (date.isValid() ? QVariant(date) : QVariant());
                break;
            }
            case 'L': {
                const char c = char(QChar::toUpper(uchar(raw.isEmpty() ? ' ' : raw[0])));
                row << (c == 'T' || c == 'Y' ? QVariant(true) : c == 'F' || c == 'N' ? QVariant(false) : QVariant());
                break;
            }
            case 'M': {
                bool ok = false;
                const qint64 block = raw.trimmed().toLongLong(&ok);
                row << (ok && block > 0 ? QVariant(Memo(memos, blockSize, block)) : QVariant());
                break;
            }
            default: {
                qsizetype n = raw.size();
                while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0'))
                    --n;
                row << QVariant(decode(raw.constData(), n));
                break;
            }
            }
        }
        table.Rows.push_back(std::move(row));
    }
    return table;
}

namespace {

void PutU32(QByteArray &B, int At, quint32 V)
{
    for (int i = 0; i < 4; ++i)
        B[At + i] = char((V >> (8 * i)) & 0xFF);
}

void PutU16(QByteArray &B, int At, quint16 V)
{
    B[At] = char(V & 0xFF);
    B[At + 1] = char(V >> 8);
}

QByteArray FieldBytes(const TField &Field, const QVariant &Value, const QString &FileName)
{
    QByteArray out;
    if (Value.isNull() || !Value.isValid())
        return QByteArray(Field.Length, ' ');
    switch (Field.Type) {
    case 'N':
    case 'F': {
        bool ok = false;
        const double v = Value.toDouble(&ok);
        if (!ok)
            throw EInOutError(
                QStringLiteral("The value \"%1\" of field %2 is not a number (\"%3\").").arg(Value.toString(), Field.Name, FileName));
        out = QByteArray::number(v, 'f', Field.Decimals);
        if (out.size() > Field.Length)
            throw EInOutError(QStringLiteral("The value %1 does not fit field %2 of \"%3\".")
                                  .arg(QString::fromLatin1(out), Field.Name, FileName));
        return QByteArray(Field.Length - out.size(), ' ') + out;
    }
    case 'D': {
        const QDate date = Value.typeId() == QMetaType::QDateTime ? Value.toDateTime().date() : Value.toDate();
        return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
    }
    case 'L':
        return QByteArray(1, Value.toBool() ? 'T' : 'F');
    default: {
        // Cut in whole characters: one byte per character in Windows-1252.
        out = Win1252::Encode(Value.toString().left(Field.Length));
        return out.left(Field.Length) + QByteArray(Field.Length - std::min<qsizetype>(out.size(), Field.Length), ' ');
    }
    }
}

} // namespace

void Write(const QString &FileName, const std::vector<TField> &Fields, const std::vector<QVariantList> &Rows,
           uchar Version)
{
    if (Fields.empty())
        throw EInOutError(QStringLiteral("The dBase table \"%1\" needs at least one field.").arg(FileName));
    int recordLength = 1;
    for (const TField &f : Fields) {
        const bool known = f.Type == 'C' || f.Type == 'N' || f.Type == 'F' || f.Type == 'D' || f.Type == 'L';
        if (!known || f.Length <= 0 || f.Length > 254 || f.Name.isEmpty() || f.Name.size() > 10)
            throw EInOutError(QStringLiteral("Field %1 cannot be written to the dBase table \"%2\".").arg(f.Name, FileName));
        recordLength += f.Length;
    }
    const int headerLength = 32 + 32 * int(Fields.size()) + 1;
    QByteArray header(headerLength, '\0');
    header[0] = char(Version);
    const QDate today = QDate::currentDate();
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    PutU32(header, 4, quint32(Rows.size()));
    PutU16(header, 8, quint16(headerLength));
    PutU16(header, 10, quint16(recordLength));
    int at = 32;
    for (const TField &f : Fields) {
        const QByteArray name = Win1252::Encode(f.Name.toUpper()).left(10);
        for (int i = 0; i < name.size(); ++i)
            header[at + i] = name[i];
        header[at + 11] = f.Type;
        header[at + 16] = char(f.Length);
        header[at + 17] = char(f.Type == 'N' || f.Type == 'F' ? f.Decimals : 0);
        at += 32;
    }
    header[at] = 0x0D;

    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("Cannot write the dBase table \"%1\".").arg(FileName));
    file.write(header);
    for (const QVariantList &row : Rows) {
        QByteArray record(1, ' ');
        for (size_t i = 0; i < Fields.size(); ++i)
            record += FieldBytes(Fields[i], qsizetype(i) < row.size() ? row[qsizetype(i)] : QVariant(), FileName);
        file.write(record);
    }
    file.write(QByteArray(1, 0x1A));
    if (!file.commit())
        throw EInOutError(QStringLiteral("Cannot write the dBase table \"%1\".").arg(FileName));
}

} // namespace DbfTable
