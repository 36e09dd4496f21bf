/*
 * Reads a whole dBase table into memory as rows of values, and writes such rows to a new table.
 * Read loads the file and hands its bytes to Parse with a function that fetches the memo file only
 * if a memo field asks for it. Parse has DbfFormat check the header first, and everything after
 * relies on that check to cut records without testing ranges again. Write goes the other way, from
 * fields and rows to a file that replaces the old one only when complete. Failures are thrown as
 * EInOutError with the table's name in the message.
 */
#include "platform/dbf/DbfTable.h"
#include "platform/rtl/ProgramClock.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DbfTable {

namespace {

// The memo file beside the table: the same name with ".dbt" in either case.
QString MemoFileName(const QString &FileName)
{
    // Only the last suffix is replaced: "a.b.dbf" looks for "a.b.dbt". The first name that exists
    // is taken, and none gives an empty string.
    const QFileInfo info(FileName);
    for (const char *ext : {".dbt", ".DBT", ".Dbt"}) {
        const QString name = info.path() + u'/' + info.completeBaseName() + QLatin1String(ext);
        if (QFileInfo::exists(name))
            return name;
    }
    return QString();
}

// A memo of block Block; a block past the end of the file reads as empty.
QString Memo(const QByteArray &Memos, int BlockSize, qint64 Block, const DbfFormat::TRules &Rules)
{
    // The block number comes from the table: checked before it is multiplied.
    if (Block <= 0 || BlockSize <= 0 || Block >= Memos.size() / BlockSize + 1)
        return QString();
    // Cannot overflow after the check above. With 1300 bytes in blocks of 512, the bound is 1300 /
    // 512 + 1 = 3, so blocks 1 and 2 pass.
    const qint64 at = Block * BlockSize;
    // Needed when the file ends on a block boundary: with 1024 bytes, block 2 passes the first
    // check but starts at 1024, just past the end.
    if (at >= Memos.size())
        return QString();
    return DbfFormat::MemoText(QByteArrayView(Memos).sliced(at), Rules);
}

} // namespace

// Case is ignored, and of two fields with the same name the first is found.
int TTable::FieldIndex(const QString &Name) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant TTable::Value(const QVariantList &Row, const QString &FieldName) const
{
    // An unknown field and a row too short both give null, so a caller cannot tell them from a
    // blank number or date.
    const int i = FieldIndex(FieldName);
    return i < 0 || i >= Row.size() ? QVariant() : Row[i];
}

// Compares the values as text, so a whole number 12 matches "12". A null turns into an empty text:
// a blank Value finds the rows where the field is empty. The rows are copied, in the table's
// order.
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
    // Tested before readAll, so a file that is too large is refused without being loaded.
    if (f.size() > (qint64(1) << 31))
        throw EInOutError(QStringLiteral("The dBase table \"%1\" is larger than 2 GB.").arg(FileName));
    const QByteArray bytes = f.readAll();
    // A memo file that is absent or cannot be opened gives no bytes: the table still reads, and
    // its memos come out empty.
    return Parse(bytes, [&FileName] {
        const QString memoName = MemoFileName(FileName);
        QFile m(memoName);
        return !memoName.isEmpty() && m.open(QIODevice::ReadOnly) ? m.readAll() : QByteArray();
    }, FileName);
}

// Bytes must be the whole table, as their size serves as the file size in the header check.
// FileName is used for messages only.
TTable Parse(const QByteArray &bytes, const std::function<QByteArray()> &ReadMemos, const QString &FileName)
{
    const DbfFormat::TRules rules = DbfFormat::TRules::Checked();
    const DbfFormat::THeader header = DbfFormat::ReadHeader(bytes, bytes.size(), rules);
    if (header.Fault != DbfFormat::TFault::None)
        throw EInOutError(DbfFormat::FaultText(header, FileName));
    TTable table;
    table.Version = header.Version;
    table.LanguageDriver = header.LanguageDriver;
    // Offsets are not copied to the table; the loop below takes them from header.Fields.
    for (const DbfFormat::TField &f : header.Fields)
        table.Fields.push_back(TField{f.Name, f.Type, f.Length, f.Decimals});
    // Below 2 GB of records, so the count fits.
    table.RecordCount = int(header.RecordCount);
    DbfFormat::TTextCodec decode(header, rules);

    QByteArray memos;
    int blockSize = 512;
    // The first memo field loads the memo file, and one load serves them all. A table without memo
    // fields never calls ReadMemos.
    for (const TField &field : table.Fields)
        if (field.Type == 'M') {
            if (ReadMemos)
                memos = ReadMemos();
            blockSize = DbfFormat::MemoBlockSize(memos, header.Version, rules);
            break;
        }
    // Holds references to the locals of this function, so it must not outlive the call.
    const std::function<QString(qint64)> memo = [&](qint64 Block) { return Memo(memos, blockSize, Block, rules); };

    const quint32 count = header.RecordCount;
    // The count can be trusted for the reservation and the pointers below: ReadHeader refused any
    // header whose records pass the end of the bytes.
    table.Rows.reserve(count);
    for (quint32 r = 1; r <= count; ++r) {
        // With a header of 97 bytes and records of 16, record 3 starts at 97 + 2 * 16 = 129.
        const char *record = bytes.constData() + header.RecordPos(r);
        // Deleted records are counted but get no row, so a row's index is not its record number
        // and Rows can be shorter than RecordCount.
        if (record[0] == '*') {
            ++table.DeletedCount;
            continue;
        }
        QVariantList row;
        row.reserve(qsizetype(header.Fields.size()));
        for (const DbfFormat::TField &field : header.Fields)
            row << DbfFormat::Value(field, QByteArrayView(record + field.Offset, field.Length), decode, rules, memo);
        table.Rows.push_back(std::move(row));
    }
    return table;
}

namespace {

QByteArray FieldBytes(const TField &Field, const QVariant &Value, const QString &FileName)
{
    // Null becomes blanks, which Parse reads back as null for numbers, dates and logicals, and as
    // an empty text for characters.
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
        // Rounded to the field's decimals first, then measured: 1234.5 with two decimals is
        // "1234.50", 7 bytes, and is refused in a field of 6. A number is never cut, because the
        // digits left would be another number.
        const QString text = QString::number(v, 'f', Field.Decimals);
        if (text.size() > Field.Length)
            throw EInOutError(
                QStringLiteral("The value %1 does not fit field %2 of \"%3\".").arg(text, Field.Name, FileName));
        return DbfFormat::FitText(text, Field.Length, true);
    }
    case 'D': {
        const QDate date = Value.typeId() == QMetaType::QDateTime ? Value.toDateTime().date() : Value.toDate();
        return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
    }
    case 'L':
        return QByteArray(1, Value.toBool() ? 'T' : 'F');
    // Unlike a number, a text that is too long is cut to the field without an error.
    default:
        return DbfFormat::FitText(Value.toString(), Field.Length);
    }
}

} // namespace

void Write(const QString &FileName, const std::vector<TField> &Fields, const std::vector<QVariantList> &Rows,
           uchar Version)
{
    if (Fields.empty())
        throw EInOutError(QStringLiteral("The dBase table \"%1\" needs at least one field.").arg(FileName));
    std::vector<DbfFormat::TField> described;
    for (const TField &f : Fields) {
        // Memo fields are refused, as no memo file is written here.
        const bool known = f.Type == 'C' || f.Type == 'N' || f.Type == 'F' || f.Type == 'D' || f.Type == 'L';
        if (!known || f.Length <= 0 || f.Length > 254 || f.Name.isEmpty() || f.Name.size() > 10)
            throw EInOutError(QStringLiteral("Field %1 cannot be written to the dBase table \"%2\".").arg(f.Name, FileName));
        DbfFormat::TField d;
        d.Name = f.Name;
        d.Type = f.Type;
        d.Length = f.Length;
        // A character field must have 0 here: Parse takes its decimals as the high byte of the
        // length, so 20 with 2 decimals would read back as 532.
        d.Decimals = f.Type == 'N' || f.Type == 'F' ? f.Decimals : 0;
        described.push_back(d);
    }
    const QByteArray header =
        DbfFormat::HeaderBytes(Version, SysUtils::TodayDate(), quint32(Rows.size()), described, DbfFormat::TWriteRules());

    // The bytes go to a temporary file until commit. If FieldBytes throws halfway, the table
    // already on disk stays as it was.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("Cannot write the dBase table \"%1\".").arg(FileName));
    file.write(header);
    for (const QVariantList &row : Rows) {
        // A blank deletion mark means the record is live.
        QByteArray record(1, ' ');
        // Runs over the fields, not the row, so every record has the full length: values missing
        // at the end of a row become blanks, and extra ones are left out.
        for (size_t i = 0; i < Fields.size(); ++i)
            record += FieldBytes(Fields[i], qsizetype(i) < row.size() ? row[qsizetype(i)] : QVariant(), FileName);
        file.write(record);
    }
    file.write(QByteArray(1, 0x1A));
    // Also fails if one of the writes before it failed, which is why their results are not looked
    // at one by one.
    if (!file.commit())
        throw EInOutError(QStringLiteral("Cannot write the dBase table \"%1\".").arg(FileName));
}

} // namespace DbfTable
