#pragma once
// The dBase file format itself, shared by the whole-table reader and writer (DbfTable) and the map's in-place table
// component (TXBase): the header and field descriptors read and checked against the file, the variant and code page
// the header names, the bytes of a field decoded to text or a value, memo texts, and on the writing side the header,
// the descriptors and field bytes. The two callers read tables differently (one refuses any doubt, the other opens
// what it can and fails record by record); TRules holds each difference, with one preset for each way.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace DbfFormat {

// The file's kind, from its first byte.
enum class TVariant { DBase3, DBase4, FoxPro, Other };
TVariant VariantOf(uchar Version);

// The code page (Windows or DOS number) a language-driver byte names; 1252 for 0 and bytes it does not know.
int CodePageOf(uchar LanguageDriver);

struct TRules {
    // Refuse a first byte that names no variant (and whose low bits name no dBase level).
    bool KnownVersionOnly = true;
    // Check the header against the file: the header length within the file, every field described (a name and a
    // length), a FoxPro field's stored place where the fields before it end, at least one field, the record length
    // the sum of the fields', the records the header counts inside the file. Without it, descriptors the bytes do
    // not hold read as blank and are listed in THeader::ShortDescriptors.
    bool CheckAgainstFile = true;
    // The descriptors run to the 0x0D terminator within the header length; else (header length - 32) / 32 of them.
    bool FieldsToTerminator = true;
    // Above either (0: no limit) the table is refused as too large.
    int MaxFields = 0;
    int MaxRecordLength = 0;
    // A character field's decimals byte is the high byte of its length (FoxPro's long character fields).
    bool LongCharacterFields = true;
    // Type letters and ASCII name letters taken in capitals.
    bool UpperCaseTypes = true;
    bool UpperCaseNames = false;
    // Names trimmed at both ends.
    bool TrimNames = true;
    // Names and character fields in the header's code page; else always Windows-1252.
    bool CodePageFromHeader = true;
    // Character fields lose trailing zero bytes as well as trailing blanks.
    bool TrimZeroBytes = true;
    // Memo texts: dBase IV blocks (FF FF 08 00 and a length) understood, and the block size from the memo file's
    // header; else 512-byte blocks of plain text.
    bool MemoBlockHeaders = true;
    // Memo text ends at one 0x1A, or else at two; 0x8D (a soft line break) becomes a carriage return.
    bool MemoEndsAtOneEof = true;
    bool MemoSoftReturns = false;

    // The whole-table reader: every doubt refused.
    static TRules Checked() { return TRules(); }
    // The map's in-place component: opens what it can and leaves the rest to each record's read.
    static TRules InPlace(int MaxFields, int MaxRecordLength);
};

struct TField {
    QString Name;
    QByteArray NameBytes; // as stored (capitals under UpperCaseNames), up to the first zero byte
    char Type = 'C';
    int Length = 0, Decimals = 0;
    // Where the field starts in its record, the deletion mark at 0.
    int Offset = 0;
};

enum class TFault {
    None,
    NotATable,           // too short for a header, or an unknown first byte
    HeaderLength,        // the header length outside the file
    FieldNotDescribed,   // a field without name or length (Field: its number)
    FieldOutsideRecord,  // a FoxPro field's place not where the fields before it end (Field: its number)
    NoFields,
    RecordLength,        // the record length not the fields' sum
    FewerRecords,        // the records counted pass the file's end
    TooLarge,            // more fields or a longer record than the rules allow (Field: the field count)
};

struct THeader {
    uchar Version = 0x03;
    uchar LanguageDriver = 0;
    quint32 RecordCount = 0;
    int HeaderLength = 0, RecordLength = 0;
    std::vector<TField> Fields;
    // Under !CheckAgainstFile, the descriptors (1-based) the bytes given did not hold.
    std::vector<int> ShortDescriptors;
    TFault Fault = TFault::None;
    int FaultField = 0;

    TVariant Variant() const { return VariantOf(Version); }
    int CodePage() const { return CodePageOf(LanguageDriver); }
    // Where record N (1-based) starts in the file.
    qint64 RecordPos(quint32 N) const { return HeaderLength + qint64(RecordLength) * (qint64(N) - 1); }
};

// The header read from the file's first bytes (all of them, or at least the header's), FileSize the whole file's.
THeader ReadHeader(QByteArrayView Bytes, qint64 FileSize, const TRules &Rules);
// The whole-table reader's message for a header's fault, naming the file.
QString FaultText(const THeader &Header, const QString &FileName);

// Text in a code page: Windows-1252 (its own table) or the DOS or Windows page a number names.
class TTextCodec {
public:
    explicit TTextCodec(int CodePage = 1252);
    TTextCodec(const THeader &Header, const TRules &Rules);
    QString operator()(QByteArrayView Bytes);

private:
    QStringDecoder FDecoder;
};

// A character field's text: trailing blanks (and zero bytes under TrimZeroBytes) dropped.
QString Text(QByteArrayView Bytes, TTextCodec &Codec, const TRules &Rules);
// A numeric field's number: the trimmed digits; none when blank or not a number.
std::optional<double> Number(QByteArrayView Bytes);
// A date field's day (yyyyMMdd); invalid when blank or impossible.
QDate Date(QByteArrayView Bytes);
// A logical field: T/Y true, F/N false (either case), anything else null.
QVariant Logical(QByteArrayView Bytes);
// A memo field's block number; none when blank, not a number or not above 0.
std::optional<qint64> MemoBlock(QByteArrayView Bytes);
// The memo file's block size: from its header (dBase IV) under MemoBlockHeaders, else 512.
int MemoBlockSize(QByteArrayView MemoHeader, uchar Version, const TRules &Rules);
// The text of a memo whose block starts at From (the rest of the memo file, or as much of it as was read).
QString MemoText(QByteArrayView From, const TRules &Rules);
// Whether From holds the memo's end mark.
bool MemoEnds(QByteArrayView From, const TRules &Rules);
// The value of a field's bytes as the whole-table reader gives it (see DbfTable::TTable::Rows); Memo gives the text
// of a memo's block number.
QVariant Value(const TField &Field, QByteArrayView Bytes, TTextCodec &Codec, const TRules &Rules,
               const std::function<QString(qint64 Block)> &Memo);

// Writing.
struct TWriteRules {
    // The header's year byte: years since 1900, else the year modulo 100.
    bool YearSince1900 = true;
    // Each descriptor keeps its field's place after the deletion mark (0 for the first); else zero.
    bool StoreOffsets = false;
    // Descriptor bytes 24 to 30 filled with 0xFF; else zero.
    bool FillReserved = false;
};

// Puts the date's three bytes (year, month, day) at Date3.
void PutDate(char *Date3, QDate Day, const TWriteRules &Rules);
// Sets the record count of a header's first 32 bytes.
void PutRecordCount(char *Header, quint32 Count);
// A header: 32 bytes, one descriptor per field (name in capitals, at most 10 Windows-1252 bytes), the terminator.
// Each field's Type, Length (at most 255) and Decimals are written as they are.
QByteArray HeaderBytes(uchar Version, QDate Stamp, quint32 RecordCount, const std::vector<TField> &Fields,
                       const TWriteRules &Rules);
// A field's bytes for a text: Windows-1252, padded with blanks to Length on the right (left-aligned) or the left;
// a text too long keeps its first Length bytes, right-aligned its last.
QByteArray FitText(const QString &Value, int Length, bool RightAligned = false);
// A memo's bytes for a text: Windows-1252 and the end mark.
QByteArray MemoBytes(const QString &Value);

} // namespace DbfFormat
