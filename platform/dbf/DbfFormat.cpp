/*
 * Turns a dBase table's bytes into a checked header, field descriptors and values, and builds the
 * same bytes for writing. ReadHeader fills a THeader whose field offsets and RecordPos tell a
 * caller where to cut each field out of a record. The cut bytes then go to Value with the same
 * TRules and a TTextCodec made from that header, since the rules decide both how lengths were read
 * and how texts decode. Faults come back in the header instead of being thrown, so Fault must be
 * looked at before the fields are used.
 */
#include "platform/dbf/DbfFormat.h"

#include "platform/rtl/Win1252.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DbfFormat {

namespace {

// The pointer need not be aligned, but nothing here checks its range: the caller has to know that
// four bytes (two for U16) are there.
quint32 U32(const char *P) { return qFromLittleEndian<quint32>(P); }
quint16 U16(const char *P) { return qFromLittleEndian<quint16>(P); }

// The header is taken by value, so what was read before the fault goes back with it and FaultText
// can use it.
THeader Refused(THeader Header, TFault Fault, int Field = 0)
{
    Header.Fault = Fault;
    Header.FaultField = Field;
    return Header;
}

} // namespace

// ReadHeader uses the kind twice: to accept a first byte under KnownVersionOnly, and to decide
// whether the stored field places are checked, which is done for FoxPro alone.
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

// Numbers below 1000 are DOS pages and the others Windows pages; TTextCodec relies on that split
// to build the decoder's name. The bytes do not follow the page order: 0xCA is 1254 and 0xCB is
// 1253.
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

// Starts from the defaults, which are the checked reader's rules, and sets each one. A rule added
// to TRules would keep its checked default here until it is set as well.
TRules TRules::InPlace(int MaxFields, int MaxRecordLength)
{
    TRules r;
    r.KnownVersionOnly = false;
    r.CheckAgainstFile = false;
    r.FieldsToTerminator = false;
    r.MaxFields = MaxFields;
    r.MaxRecordLength = MaxRecordLength;
    r.LongCharacterFields = false;
    r.UpperCaseTypes = false;
    r.UpperCaseNames = true;
    r.TrimNames = false;
    r.CodePageFromHeader = false;
    r.TrimZeroBytes = false;
    r.MemoBlockHeaders = false;
    r.MemoEndsAtOneEof = false;
    r.MemoSoftReturns = true;
    return r;
}

// Stops at the first fault. The order matters: each check makes the reads after it possible, and
// the comparisons with the record length need the sum that the descriptor loop builds.
THeader ReadHeader(QByteArrayView Bytes, qint64 FileSize, const TRules &Rules)
{
    THeader h;
    const bool check = Rules.CheckAgainstFile;
    // 32 bytes hold the fixed part; the checked way also wants one more for the terminator.
    if (Bytes.size() < (check ? 33 : 32))
        return Refused(h, TFault::NotATable);
    const char *b = Bytes.data();
    h.Version = uchar(b[0]);
    // A byte of no known kind still passes if its low three bits are 2 to 5: 0x05 is accepted and
    // 0x07 refused. 0x30 has low bits 0 but passes because VariantOf knows it.
    if (Rules.KnownVersionOnly && VariantOf(h.Version) == TVariant::Other &&
        ((h.Version & 0x07) < 2 || (h.Version & 0x07) > 5))
        return Refused(h, TFault::NotATable);
    h.RecordCount = U32(b + 4);
    h.HeaderLength = U16(b + 8);
    h.RecordLength = U16(b + 10);
    h.LanguageDriver = uchar(b[29]);
    // The length must lie within the bytes given as well as within the file, as the descriptors
    // are read from those bytes.
    if (check && (h.HeaderLength < 33 || h.HeaderLength > FileSize || h.HeaderLength > Bytes.size()))
        return Refused(h, TFault::HeaderLength);

    // Without the terminator the header length alone gives the number of descriptors.
    const int counted = Rules.FieldsToTerminator ? -1 : (h.HeaderLength >= 32 ? (h.HeaderLength - 32) / 32 : 0);
    // Counted is -1 when the terminator ends the list, so MaxFields has an effect only where the
    // header length gives the number. A header length of 97 gives (97 - 32) / 32 = 2 fields.
    if ((Rules.MaxFields > 0 && counted > Rules.MaxFields) ||
        (Rules.MaxRecordLength > 0 && h.RecordLength > Rules.MaxRecordLength))
        return Refused(h, TFault::TooLarge, std::max(counted, 0));

    // Has to come after Version and LanguageDriver are read, because the code page is taken from
    // the header at this moment.
    TTextCodec codec(h, Rules);
    const bool fox = h.Variant() == TVariant::FoxPro;
    int offset = 1; // the deletion mark
    for (int i = 1;; ++i) {
        const qint64 at = 32 * qint64(i);
        // The size test stands before b[at] so that no byte past the end is read. The header
        // length also ends the list when the terminator is absent: with 65, the descriptor at 32
        // fits, and the one at 64 would end at 96.
        if (Rules.FieldsToTerminator ? at + 32 > h.HeaderLength || at >= Bytes.size() || b[at] == 0x0D : i > counted)
            break;
        TField field;
        if (at + 32 > Bytes.size()) {
            // Only without the checks: a descriptor past the bytes read stays blank.
            h.ShortDescriptors.push_back(i);
            // The blank field still takes its place in Fields, so field numbers and indexes keep
            // agreeing. Its length is 0, so the offset does not move.
            field.Type = '\0';
            field.Offset = offset;
            h.Fields.push_back(field);
            continue;
        }
        const char *d = b + at;
        // A name may fill all 11 bytes without a zero, so the search is bounded and the full width
        // is the fallback.
        const void *zero = std::memchr(d, 0, 11);
        field.NameBytes = QByteArray(d, zero ? int(static_cast<const char *>(zero) - d) : 11);
        // Changes ASCII letters alone, on the stored bytes and before decoding, so NameBytes and
        // Name agree and accented letters keep their case.
        if (Rules.UpperCaseNames)
            for (char &c : field.NameBytes)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
        field.Name = codec(field.NameBytes);
        if (Rules.TrimNames)
            field.Name = field.Name.trimmed();
        // Value compares with capital letters only: a type 'n' left as it is would be read as
        // text, not as a number.
        field.Type = Rules.UpperCaseTypes ? char(QChar::toUpper(uchar(d[11]))) : d[11];
        field.Length = uchar(d[16]);
        field.Decimals = uchar(d[17]);
        // A low byte of 44 with a decimals byte of 1 gives 44 | 256 = 300. Decimals itself keeps
        // the 1.
        if (Rules.LongCharacterFields && field.Type == 'C')
            field.Length |= field.Decimals << 8; // long character fields keep their high byte there
        field.Offset = offset;
        if (check) {
            if (field.Length == 0 || field.Name.isEmpty())
                return Refused(h, TFault::FieldNotDescribed, i);
            // FoxPro keeps each field's place in the record: it must be where the fields before it end.
            if (fox && U32(d + 12) != 0 && U32(d + 12) != quint32(offset)) {
                // Added before the refusal so that FaultText can call the field by its name.
                h.Fields.push_back(field);
                return Refused(h, TFault::FieldOutsideRecord, i);
            }
        }
        offset += field.Length;
        h.Fields.push_back(field);
    }
    if (check) {
        if (h.Fields.empty())
            return Refused(h, TFault::NoFields);
        // Offset is now one past the last field, which is the whole record: 1 + 10 + 5 = 16.
        if (offset != h.RecordLength)
            return Refused(h, TFault::RecordLength);
        // Worked out in 64 bits, since a 32-bit count times the record length can pass 32 bits.
        // Bytes after the last record are allowed.
        if (h.RecordLength <= 0 || qint64(h.HeaderLength) + qint64(h.RecordCount) * h.RecordLength > FileSize)
            return Refused(h, TFault::FewerRecords);
    }
    return h;
}

QString FaultText(const THeader &Header, const QString &FileName)
{
    // Stays a fragment that the closing sentence takes in; the cases with a whole message of their
    // own, or none, return at once.
    QString what;
    switch (Header.Fault) {
    case TFault::None:
        return QString();
    case TFault::NotATable:
        return QStringLiteral("The file \"%1\" is not a dBase table.").arg(FileName);
    case TFault::HeaderLength:
        what = QStringLiteral("its header length is wrong");
        break;
    case TFault::FieldNotDescribed:
        what = QStringLiteral("field %1 is not described").arg(Header.FaultField);
        break;
    case TFault::FieldOutsideRecord:
        what = QStringLiteral("field %1 lies outside its record")
                   .arg(Header.FaultField >= 1 && Header.FaultField <= int(Header.Fields.size())
                            ? Header.Fields[size_t(Header.FaultField - 1)].Name
                            : QString::number(Header.FaultField));
        break;
    case TFault::NoFields:
        what = QStringLiteral("it has no fields");
        break;
    case TFault::RecordLength:
        what = QStringLiteral("its record length does not match its fields");
        break;
    case TFault::FewerRecords:
        what = QStringLiteral("it holds fewer records than its header says");
        break;
    case TFault::TooLarge:
        what = QStringLiteral("it has more fields or longer records than can be read");
        break;
    }
    return QStringLiteral("The dBase table \"%1\" is damaged: %2.").arg(FileName, what);
}

TTextCodec::TTextCodec(int CodePage)
{
    // 1252 leaves the decoder unset, and so does a name Qt does not know; both then decode through
    // Win1252. 850 becomes "IBM850" and 1251 "windows-1251".
    if (CodePage != 1252) {
        const QByteArray name = QByteArray(CodePage < 1000 ? "IBM" : "windows-") + QByteArray::number(CodePage);
        FDecoder = QStringDecoder(name.constData());
    }
}

TTextCodec::TTextCodec(const THeader &Header, const TRules &Rules)
    : TTextCodec(Rules.CodePageFromHeader ? Header.CodePage() : 1252)
{
}

QString TTextCodec::operator()(QByteArrayView Bytes)
{
    if (!FDecoder.isValid())
        return Win1252::Decode(Bytes.data(), Bytes.size());
    return FDecoder.decode(Bytes);
}

QString Text(QByteArrayView Bytes, TTextCodec &Codec, const TRules &Rules)
{
    // Trims the bytes before they are decoded. Leading blanks stay, and a field of blanks gives an
    // empty text, not a null.
    qsizetype n = Bytes.size();
    while (n > 0 && (Bytes[n - 1] == ' ' || (Rules.TrimZeroBytes && Bytes[n - 1] == '\0')))
        --n;
    return Codec(Bytes.first(n));
}

std::optional<double> Number(QByteArrayView Bytes)
{
    bool ok = false;
    const double value = Bytes.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QDate Date(QByteArrayView Bytes)
{
    return QDate::fromString(QString::fromLatin1(Bytes.trimmed()), QStringLiteral("yyyyMMdd"));
}

QVariant Logical(QByteArrayView Bytes)
{
    // Only the first byte counts. No bytes at all are taken as a blank, which keeps Bytes[0] from
    // being read and gives null.
    const char c = char(QChar::toUpper(uchar(Bytes.isEmpty() ? ' ' : Bytes[0])));
    return c == 'T' || c == 'Y' ? QVariant(true) : c == 'F' || c == 'N' ? QVariant(false) : QVariant();
}

std::optional<qint64> MemoBlock(QByteArrayView Bytes)
{
    bool ok = false;
    const qint64 block = Bytes.trimmed().toLongLong(&ok);
    return ok && block > 0 ? std::optional<qint64>(block) : std::nullopt;
}

int MemoBlockSize(QByteArrayView MemoHeader, uchar Version, const TRules &Rules)
{
    // The size lies in bytes 20 and 21, hence the 22. A stored size below 32 is not believed: 1024
    // is used, 0 gives 512.
    if (Rules.MemoBlockHeaders && MemoHeader.size() >= 22 && Version != 0x83 && U16(MemoHeader.data() + 20) >= 32)
        return U16(MemoHeader.data() + 20);
    return 512;
}

namespace {

qsizetype MemoEnd(QByteArrayView From, const TRules &Rules)
{
    return Rules.MemoEndsAtOneEof ? From.indexOf('\x1A') : From.indexOf(QByteArrayView("\x1A\x1A", 2));
}

} // namespace

bool MemoEnds(QByteArrayView From, const TRules &Rules) { return MemoEnd(From, Rules) >= 0; }

QString MemoText(QByteArrayView From, const TRules &Rules)
{
    const qsizetype left = From.size();
    if (Rules.MemoBlockHeaders && left >= 8 && uchar(From[0]) == 0xFF && uchar(From[1]) == 0xFF && From[2] == 0x08 &&
        From[3] == 0x00) {
        // The stored length includes the 8 bytes before the text: 20 means 12 bytes of text. The
        // clamp turns a length under 8 into no text and one past the bytes at hand into what is
        // left.
        const qint64 length = qint64(U32(From.data() + 4)) - 8;
        return Win1252::Decode(From.data() + 8, std::clamp<qint64>(length, 0, left - 8));
    }
    const qsizetype end = MemoEnd(From, Rules);
    // Without an end mark the text runs to the end of the bytes. The copy lets the soft returns be
    // replaced without touching the caller's data.
    QByteArray text = From.first(end < 0 ? left : end).toByteArray();
    if (Rules.MemoSoftReturns)
        text.replace('\x8D', '\r');
    return Win1252::Decode(text);
}

QVariant Value(const TField &Field, QByteArrayView Bytes, TTextCodec &Codec, const TRules &Rules,
               const std::function<QString(qint64 Block)> &Memo)
{
    switch (Field.Type) {
    case 'N':
    case 'F': {
        const std::optional<double> value = Number(Bytes);
        if (!value)
            return QVariant();
        // Whole numbers of fields without decimals stay whole (keys read as "12", not "12.0").
        if (Field.Decimals == 0 && *value == double(qint64(*value)) && std::abs(*value) < 1e15)
            return QVariant(qint64(*value));
        // Reached by "12.00" in a field with two decimals and by "1.5" in a field that declares
        // none: no fraction is dropped.
        return QVariant(*value);
    }
    case 'D': {
        const QDate date = Date(Bytes);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L':
        return Logical(Bytes);
    case 'M': {
        const std::optional<qint64> block = MemoBlock(Bytes);
        return block && Memo ? QVariant(Memo(*block)) : QVariant();
    }
    // Character fields and every type letter not named above are read as text.
    default:
        return QVariant(Text(Bytes, Codec, Rules));
    }
}

void PutDate(char *Date3, QDate Day, const TWriteRules &Rules)
{
    // 2024 is stored as 124, or as 24 under the other rule.
    Date3[0] = char(Rules.YearSince1900 ? Day.year() - 1900 : Day.year() % 100);
    Date3[1] = char(Day.month());
    Date3[2] = char(Day.day());
}

void PutRecordCount(char *Header, quint32 Count) { qToLittleEndian<quint32>(Count, Header + 4); }

QByteArray HeaderBytes(uchar Version, QDate Stamp, quint32 RecordCount, const std::vector<TField> &Fields,
                       const TWriteRules &Rules)
{
    // Two fields give 32 + 64 + 1 = 97. The array starts as zeros, so bytes not set below are
    // zero.
    const int headerLength = 32 + 32 * int(Fields.size()) + 1;
    QByteArray header(headerLength, '\0');
    header[0] = char(Version);
    PutDate(header.data() + 1, Stamp, Rules);
    PutRecordCount(header.data(), RecordCount);
    int recordLength = 1;
    for (const TField &f : Fields)
        recordLength += f.Length;
    qToLittleEndian<quint16>(quint16(headerLength), header.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), header.data() + 10);
    char *d = header.data() + 32;
    // Counts from 0, while ReadHeader's offsets count from 1: fields of 10 and 5 bytes are stored
    // as 0 and 10.
    int offset = 0;
    for (const TField &f : Fields) {
        // Cut after encoding, so the limit is in bytes; the eleventh byte of the name stays zero
        // and ends it.
        const QByteArray name = Win1252::Encode(f.Name.toUpper()).left(10);
        std::memcpy(d, name.constData(), size_t(name.size()));
        d[11] = f.Type;
        if (Rules.StoreOffsets)
            qToLittleEndian<qint32>(offset, d + 12);
        d[16] = char(f.Length);
        d[17] = char(f.Decimals);
        if (Rules.FillReserved)
            std::memset(d + 24, 0xFF, 7);
        offset += f.Length;
        d += 32;
    }
    *d = 0x0D;
    return header;
}

QByteArray FitText(const QString &Value, int Length, bool RightAligned)
{
    const QByteArray bytes = Win1252::Encode(Value);
    // The result has exactly Length bytes, which keeps the next fields of a record in place.
    // "12345" in 3 bytes is "123", or "345" when right-aligned.
    if (bytes.size() >= Length)
        return RightAligned ? bytes.right(Length) : bytes.left(Length);
    const QByteArray pad(Length - bytes.size(), ' ');
    return RightAligned ? pad + bytes : bytes + pad;
}

// Two marks end the text for both ways of reading, the one that stops at one mark and the one that
// looks for a pair.
QByteArray MemoBytes(const QString &Value) { return Win1252::Encode(Value) + "\x1A\x1A"; }

} // namespace DbfFormat
