/*
 * Keeps one record of an open dBase table in FBuffer; field reads and writes work on that buffer,
 * not on the file. SetActive loads the header and the field list and reads record 1, GotoRecord
 * moves to another record, and the Put and Upd methods change the buffer and set Modified. A
 * changed record reaches the file on a move, an append, a close or an explicit PostChanges, the
 * first three only while AutoUpDate is on. FHeader mirrors the file's first 32 bytes, so a new
 * record count is put there before the header is written.
 */
#include "lib/ovmapbase/dbXBase.h"

#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QDate>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// The ending of a text matters: ErrorMessage appends the number only after "# ", so a new text
// that should show a record or field number has to end that way, blank included.
const char *ErrorText(int Code)
{
    switch (Code) {
    case 0: return "DBF FILE ALREADY OPEN ! ";
    case 1: return "File Open : SetFileName not allowed ";
    case 2: return "FillHeaderInfo  : SIZE   Read Field  # ";
    case 3: return "ReadARecord     : OUT OF RANGE   Rec # ";
    case 4: return "WriteARecord    : OUT OF RANGE   Rec # ";
    case 5: return "GotoRecord      : OUT OF RANGE   Rec # ";
    case 6: return "GetFieldName    : Bad FIELD number   # ";
    case 7: return "GetFieldType    : Bad FIELD number   # ";
    case 8: return "GetFieldSize    : Bad FIELD number   # ";
    case 9: return "GetFieldDecimal : Bad FIELD number   # ";
    case 10: return "Information for Debugging ! Field not found ";
    case 11: return "UpdateMEMOData  : Bad FIELD number   # ";
    case 12: return "GetFieldByNumber: Bad FIELD number   # ";
    case 13: return "GetFieldByName  : FIELD NOT Found ";
    case 14: return "UpdateFieldData : Bad FIELD number   # ";
    case 15: return "PutFieldByNumber: Bad FIELD number   # ";
    case 16: return "GetMEMOData     : READ FILE    field # ";
    case 17: return "PutFieldByName  : FIELD NOT Found ";
    case 20: return "DBF FILE CLOSED : New Close Impossible ! ";
    case 21: return "DECIMAL POINT OUT OF GOOD POSITION  field # ";
    case 50: return "DBase3 FILE NOT OPEN ";
    case 51: return "FillHeaderInfo  : HEADER Read Fail   # ";
    case 52: return "FillHeaderInfo  : BUFF   Read Field  # ";
    case 53: return "ReadARecord     : READBUFFER  Record # ";
    case 54: return "WriteARecord    : WRITE ERROR Record # ";
    case 55: return "AppendBlank     : WRITE ERROR Record # ";
    case 60: return "DBF FILE NOT EXISTING ; OPEN impossible ";
    case 99: return "COMPILING PROBLEM : SIZE OF Structures  ";
    default: return "UNKNOWN ERROR ??  # ";
    }
}

// The format's rules for a table read and written in place: the header taken as it is, within the record buffer.
const DbfFormat::TRules &Rules()
{
    static const DbfFormat::TRules rules = DbfFormat::TRules::InPlace(TXBase::MaxFields, TXBase::BufferSize);
    return rules;
}

// dBase III headers as this component writes them: the year modulo 100, each field's place, the reserved bytes 0xFF.
DbfFormat::TWriteRules WriteRules()
{
    DbfFormat::TWriteRules rules;
    rules.YearSince1900 = false;
    rules.StoreOffsets = true;
    rules.FillReserved = true;
    return rules;
}

// The order of day, month and year in the short date format: 'D', 'M' or 'Y'.
QChar DateOrder()
{
    // Only the first letter of the format counts: "yyyy-mm-dd" gives Y, "MM/dd/yyyy" gives M, and
    // an empty format or another letter falls back to D. GetFieldDat and UpdFieldDat both rely on
    // it, so a date shown by one is read back in the same order by the other.
    const QString f = SysUtils::FormatSettings().ShortDateFormat.trimmed();
    const QChar c = f.isEmpty() ? QLatin1Char('D') : f.at(0).toUpper();
    return c == QLatin1Char('M') || c == QLatin1Char('Y') ? c : QLatin1Char('D');
}

// A short write counts as a failure, just like a failed seek.
bool WriteAt(QFile &File, qint64 Pos, const QByteArray &Bytes)
{
    return File.seek(Pos) && File.write(Bytes) == Bytes.size();
}

// A failed seek gives an empty array and the end of the file a short one, so callers compare the
// size with what they asked for.
QByteArray ReadAt(QFile &File, qint64 Pos, qint64 Count)
{
    if (!File.seek(Pos))
        return QByteArray();
    return File.read(Count);
}

} // namespace

TXBase::TXBase() = default;

TXBase::~TXBase()
{
    // Closing can write the pending record and raise an error; an exception leaving a destructor
    // would end the program, so it is dropped here.
    try {
        if (Active())
            SetActive(false);
    } catch (...) {
    }
}

QString TXBase::StandardDBFName(const QString &Name)
{
    QString n = Name.trimmed();
    if (n.isEmpty())
        return QStringLiteral("WORK.DBF");
    if (!n.contains(QLatin1Char('.')))
        n += QStringLiteral(".DBF");
    return n;
}

void TXBase::SetFileName(const QString &Name)
{
    // The name stays fixed while the table is open, since DBFZap closes and reopens the file by
    // it.
    if (Active()) {
        ErreurGlobale(1, 0);
        return;
    }
    FFileName = StandardDBFName(Name).left(255);
}

QString TXBase::ErrorMessage(int Code, int Number) const
{
    QString text = QLatin1String(ErrorText(Code));
    if (text.endsWith(QLatin1String("# ")))
        text += QString::number(Number);
    const QString message = QStringLiteral("ERROR:") + QString::number(Code) + QStringLiteral(" *\r") + text +
                            QStringLiteral("\r on File ") + FFileName;
    // The file name stands last, so an overlong message loses the end of the name and not the code
    // or the text.
    return message.left(255);
}

// With DebugErr this returns for every code, and without it for codes below 50, so callers have to
// leave by their own return. From 50 on it throws through them, so whatever state must hold
// afterwards has to be set before the call.
void TXBase::ErreurGlobale(int Code, int Number)
{
    if (DebugErr) {
        AppHooks::ShowMessage(ErrorMessage(Code, Number));
        return;
    }
    if (Code >= 50)
        throw EXBaseException(ErrorMessage(Code, Number));
}

// The members are filled only once the file and its header have passed the checks, so a refused
// open leaves the object closed.
void TXBase::SetActive(bool Value)
{
    if (!Value) {
        if (!Active()) {
            ErreurGlobale(20, 0);
            return;
        }
        Close();
        return;
    }
    if (Active()) {
        ErreurGlobale(0, 0);
        return;
    }
    if (!QFileInfo::exists(FFileName)) {
        ErreurGlobale(60, 0);
        return;
    }
    auto file = std::make_unique<QFile>(FFileName);
    // A file that cannot be opened for writing is still opened for reading; later attempts to
    // write a record then end in code 54 or 55.
    if (!file->open(QIODevice::ReadWrite) && !file->open(QIODevice::ReadOnly)) {
        ErreurGlobale(51, 0);
        return;
    }
    // The header's 32 bytes and as many descriptors as the record buffer allows; the rest is refused as too large.
    const QByteArray head = file->read(32 + 32 * MaxFields);
    // The read above stops at 32 + 32 * 128 = 4128 bytes, so the file's real size is passed along
    // separately.
    const DbfFormat::THeader header = DbfFormat::ReadHeader(head, file->size(), Rules());
    if (header.Fault != DbfFormat::TFault::None) {
        // The record buffer holds no more: such a table is refused rather than read past the buffer.
        if (header.Fault == DbfFormat::TFault::TooLarge)
            ErreurGlobale(99, header.FaultField);
        else
            ErreurGlobale(51, 0);
        return;
    }
    // Code 2 lies below 50: a short descriptor is at most shown, and the table still opens.
    for (const int n : header.ShortDescriptors)
        ErreurGlobale(2, n);
    // From here on Active() is true, which ReadARecord below requires.
    FFile = std::move(file);
    FHeader = head.left(32);
    FFields = header.Fields;
    FieldCount = int(FFields.size());
    FHeaderLength = quint16(header.HeaderLength);
    RecordLength = quint16(header.RecordLength);
    RecordCount = header.RecordCount;
    // The buffer gets its full size whatever the record length. Longer records were refused under
    // Rules(), so the copy in ReadARecord stays inside it.
    FBuffer = QByteArray(BufferSize, ' ');
    FHeaderChanged = false;
    // In an empty table record 1 equals RecordCount + 1, which ReadARecord accepts as a blank
    // record without an error.
    RecNo = 1;
    ReadARecord();
    const uchar version = header.Version;
    // Only these two version bytes bring in a memo file. If it opens neither for writing nor for
    // reading, FMemo stays empty, the table remains usable, and the memo methods report codes 16
    // and 11.
    if (version == 0x83 || version == 0x84) {
        const int dot = FFileName.indexOf(QLatin1Char('.'), 1);
        const QString memo = (dot > 0 ? FFileName.left(dot) : FFileName) + QStringLiteral(".DBT");
        FMemo = std::make_unique<QFile>(memo);
        if (!FMemo->open(QIODevice::ReadWrite) && !FMemo->open(QIODevice::ReadOnly))
            FMemo.reset();
        else
            FMemoHeader = FMemo->read(512);
    }
}

void TXBase::WriteHeader()
{
    if (!WriteAt(*FFile, 0, FHeader))
        ErreurGlobale(54, 0);
}

// The order matters: posting the record sets FHeaderChanged, so it comes before the test that
// stamps the date and writes the header. Both need FFile, which is released last.
void TXBase::Close()
{
    if (AutoUpDate)
        PostChanges();
    if (FHeaderChanged) {
        DBFSetDateAMJ(FHeader.data() + 1);
        WriteHeader();
    }
    // Only the first four bytes go back. They hold the next free block, which UpdateMemoData
    // advances in memory and which reaches the memo file here.
    if (FMemo && FMemo->isWritable() && FMemoHeader.size() >= 4)
        WriteAt(*FMemo, 0, FMemoHeader.left(4));
    FMemo.reset();
    FFile.reset();
    FHeaderChanged = false;
}

// Reloads the buffer from the file at RecNo; changes not yet posted are lost.
void TXBase::ReadARecord()
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return;
    }
    if (RecNo >= 1 && RecNo <= RecordCount) {
        const QByteArray r = ReadAt(*FFile, RecordPos(RecNo), RecordLength);
        if (r.size() != RecordLength)
            ErreurGlobale(53, int(RecNo));
        else
            std::memcpy(FBuffer.data(), r.constData(), size_t(RecordLength));
    } else {
        FBuffer.fill(' ');
        // RecNo 0 and RecordCount + 1 are the accepted places before and after the records and
        // show blanks without an error. With 10 records, 25 becomes 11 and is reported as code 3.
        // RecNo is corrected before the report, so the handler of the message already finds a
        // valid position.
        if (RecNo != 0 && RecNo != RecordCount + 1) {
            const quint32 wrong = RecNo;
            RecNo = RecordCount + 1;
            ErreurGlobale(3, int(wrong));
        }
    }
    Modified = false;
}

void TXBase::WriteARecord()
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return;
    }
    // The blank places before the first and after the last record have no room in the file, so
    // writing there is code 4.
    if (RecNo >= 1 && RecNo <= RecordCount) {
        // This makes Close stamp today's date into the header.
        FHeaderChanged = true;
        if (!WriteAt(*FFile, RecordPos(RecNo), FBuffer.left(RecordLength)))
            ErreurGlobale(54, int(RecNo));
    } else {
        ErreurGlobale(4, int(RecNo));
    }
    Modified = false;
}

void TXBase::RefreshRecord()
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return;
    }
    ReadARecord();
}

// AutoUpDate is not consulted, so an explicit call writes the record even when automatic posting
// is off.
void TXBase::PostChanges()
{
    if (Modified)
        WriteARecord();
}

void TXBase::AppendBlank()
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return;
    }
    // Appending moves to the new record: the changed one is written first, as before any move.
    if (AutoUpDate)
        PostChanges();
    const quint32 old = RecordCount;
    ++RecordCount;
    RecNo = RecordCount;
    FBuffer.fill(' ');
    Modified = true;
    DbfFormat::PutRecordCount(FHeader.data(), RecordCount);
    // The record goes out before the header, and the header only if the record succeeded, so the
    // count in the file does not cover a record that was never written. On failure the count is
    // taken back both here and in FHeader: from 7 to 8 and back to 7.
    if (!WriteAt(*FFile, RecordPos(RecNo), FBuffer.left(RecordLength)) || !WriteAt(*FFile, 0, FHeader)) {
        RecordCount = old;
        DbfFormat::PutRecordCount(FHeader.data(), RecordCount);
        ErreurGlobale(55, int(RecNo));
        return;
    }
    Modified = false;
    FHeaderChanged = true;
    // The handler runs last, when the blank record is current, written and counted, so it can fill
    // in fields at once.
    if (OnAppended)
        OnAppended();
}

bool TXBase::CanNavigate()
{
    bool allowed = true;
    if (OnChanging)
        OnChanging(allowed);
    return allowed;
}

bool TXBase::CanDelete()
{
    bool allowed = true;
    if (OnDeleting)
        OnDeleting(allowed);
    return allowed;
}

// The changed record is written before OnChanging is asked, so a refused move has still saved it.
// With AutoUpDate off nothing is written, and a move that goes ahead discards the changes.
void TXBase::GotoRecord(quint32 N)
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return;
    }
    if (AutoUpDate && Modified)
        WriteARecord();
    if (CanNavigate()) {
        RecNo = N;
        ReadARecord();
    }
}

void TXBase::SetDeleteStatus(bool Value)
{
    if (Active() && CanDelete()) {
        // The first byte of a record is its deletion mark. Only the buffer changes here; the file
        // follows with the next post, and the record stays in place until DBFPack.
        FBuffer[0] = Value ? '*' : ' ';
        Modified = true;
    }
}

int TXBase::DBFReadRecordToBuffer(char *Dest, int MaxLen) const
{
    // The smallest limit decides: a 60-byte record with MaxLen 40 gives 40 bytes. No terminating
    // zero is added.
    const int n = std::min({int(RecordLength), MaxLen, BufferSize});
    std::memcpy(Dest, FBuffer.constData(), size_t(std::max(n, 0)));
    return n;
}

QByteArrayView TXBase::FieldBytes(int N) const
{
    // The header is taken as it is: its fields may claim more than the buffer holds.
    const DbfFormat::TField &f = Field(N);
    // A field at offset 4790 with length 20 yields the 10 bytes left of the 4800, and one starting
    // past the end yields none.
    const qsizetype at = std::min<qsizetype>(f.Offset, FBuffer.size());
    return QByteArrayView(FBuffer).sliced(at, std::min<qsizetype>(f.Length, FBuffer.size() - at));
}

int TXBase::GetFieldNumberFromName(const QString &Name)
{
    QString name = Name;
    if (!name.isEmpty() && name.at(0) >= QLatin1Char('a'))
        name = name.toUpper();
    // The name ends at its first blank, so a name padded to ten characters, as in the formatted
    // lines of DBFExtractStruct, still matches.
    const int blank = name.indexOf(QLatin1Char(' '), 1);
    if (blank > 0)
        name = name.left(blank);
    const QByteArray wanted = Win1252::Encode(name);
    for (int i = 1; i <= FieldCount; ++i)
        if (Field(i).NameBytes == wanted)
            return i;
    // Code 10 lies below 50 and only serves DebugErr. What callers act on is the result 0, which
    // no field has, since numbering starts at 1.
    if (DebugErr)
        ErreurGlobale(10, 0);
    return 0;
}

QString TXBase::GetFieldName(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(6, N);
        return QString();
    }
    return Field(N).Name.left(10);
}

QChar TXBase::GetFieldTypeChar(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(7, N);
        return QLatin1Char(' ');
    }
    return QLatin1Char(Field(N).Type);
}

TFieldType TXBase::GetFieldType(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(7, N);
        return xbfUnknown;
    }
    switch (Field(N).Type) {
    case 'C': return xbfChar;
    case 'D': return xbfDate;
    case 'N': return xbfNumber;
    case 'L': return xbfLogic;
    case 'M': return xbfMemo;
    // Letters outside these five, such as F, count as unknown here, while GetFieldTypeChar still
    // returns the letter itself.
    default: return xbfUnknown;
    }
}

int TXBase::GetFieldSize(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(8, N);
        return 0;
    }
    return Field(N).Length;
}

int TXBase::GetFieldDecimals(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(9, N);
        return 0;
    }
    return Field(N).Decimals;
}

QString TXBase::GetFieldByNumber(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(12, N);
        return QString();
    }
    DbfFormat::TTextCodec codec;
    return DbfFormat::Text(FieldBytes(N), codec, Rules());
}

QString TXBase::GetFieldByName(const QString &Name)
{
    const int n = GetFieldNumberFromName(Name);
    if (n == 0) {
        ErreurGlobale(13, 0);
        return QString();
    }
    return GetFieldByNumber(n);
}

int TXBase::GetFieldInt(const QString &Name) { return SysUtils::StrToIntDef(GetFieldByName(Name).trimmed(), 0); }

double TXBase::GetFieldNum(const QString &Name)
{
    const int n = GetFieldNumberFromName(Name);
    if (n == 0) {
        ErreurGlobale(13, 0);
        return 0;
    }
    // A field without a readable number gives 0, which the caller cannot tell from a stored 0.
    return DbfFormat::Number(FieldBytes(n)).value_or(0);
}

// Rearranges the stored year, month and day digits without checking them: 20240305 becomes
// 05/03/2024 in day-first order with "/". The padding to 8 keeps the parts in line, so an empty
// field gives two separators among blanks.
QString TXBase::GetFieldDat(const QString &Name)
{
    const QString s = GetFieldByName(Name).leftJustified(8, QLatin1Char(' '));
    const QChar sep = SysUtils::FormatSettings().DateSeparator;
    const QString d = sep == QLatin1Char('-') || sep == QLatin1Char('.') || sep == QLatin1Char('/') ? QString(sep)
                                                                                                      : QStringLiteral("/");
    const QString year = s.mid(0, 4), month = s.mid(4, 2), day = s.mid(6, 2);
    const QChar order = DateOrder();
    if (order == QLatin1Char('M'))
        return month + d + day + d + year;
    if (order == QLatin1Char('Y'))
        return year + d + month + d + day;
    return day + d + month + d + year;
}

// A value that is too long loses its beginning: "12345" at length 3 gives "345".
QString TXBase::PadLeft(const QString &Value, int Len)
{
    return Value.size() >= Len ? Value.right(Len) : QString(Len - Value.size(), QLatin1Char(' ')) + Value;
}

// A value that is too long loses its end: "12345" at length 3 gives "123".
QString TXBase::PadRight(const QString &Value, int Len)
{
    return Value.size() >= Len ? Value.left(Len) : Value + QString(Len - Value.size(), QLatin1Char(' '));
}

// The by-name methods, the Upd methods and UpdateMemoData all store through here. Only the buffer
// changes; the file follows when the record is posted.
void TXBase::PutFieldByNumber(int N, const QString &Value)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(14, N);
        return;
    }
    const int len = GetFieldSize(N), dec = GetFieldDecimals(N);
    const char type = Field(N).Type;
    QString v = Value;
    if (type == 'N' && v.size() > len) {
        // A number that does not fit is starred out rather than kept by its last digits.
        v = QString(len, QLatin1Char('*'));
        // Code 21 does not throw, so the stars are stored and the method carries on.
        ErreurGlobale(21, N);
    }
    // The check below expects the point right before the decimals: with width 8 and 2 decimals at
    // index 8 - 2 - 1 = 5, as in three blanks followed by 12.50. A misplaced point is reported,
    // but the value is stored all the same.
    const QByteArray bytes = DbfFormat::FitText(v, len, type == 'N' || type == 'M');
    // A field with no room before its decimals cannot hold its point.
    if (type == 'N' && dec > 0 && !bytes.startsWith('*') && (len - dec - 1 < 0 || bytes.at(len - dec - 1) != '.'))
        ErreurGlobale(21, N);
    const QByteArrayView room = FieldBytes(N);
    // The view gives the place and the limit: its distance from the start of FBuffer is the
    // field's offset, and its size stops the copy where the buffer ends.
    std::memcpy(FBuffer.data() + (room.data() - FBuffer.constData()), bytes.constData(), size_t(room.size()));
    Modified = true;
}

void TXBase::PutFieldByName(const QString &Name, const QString &Value)
{
    const int n = GetFieldNumberFromName(Name);
    if (n == 0) {
        ErreurGlobale(17, 0);
        return;
    }
    PutFieldByNumber(n, Value);
}

void TXBase::UpdFieldInt(const QString &Name, int Value) { PutFieldByName(Name, QString::number(Value).left(16)); }

void TXBase::UpdFieldNum5D(const QString &Name, double Value)
{
    PutFieldByName(Name, QString::number(Value, 'f', 5).left(23));
}

void TXBase::UpdFieldNum2D(const QString &Name, double Value)
{
    PutFieldByName(Name, QString::number(Value, 'f', 2).left(23));
}

void TXBase::UpdFieldNum(const QString &Name, double Value)
{
    const int n = GetFieldNumberFromName(Name);
    // The field's own decimals decide the text, so 2.5 goes into a field with 3 decimals as 2.500
    // and the point lands where PutFieldByNumber expects it.
    const int dec = n > 0 ? GetFieldDecimals(n) : 2;
    if (n == 0) {
        ErreurGlobale(17, 0);
        return;
    }
    PutFieldByNumber(n, QString::number(Value, 'f', dec).left(23));
}

void TXBase::UpdFieldDat(const QString &Name, const QString &DateText)
{
    QString t = DateText;
    for (int i = 0; i < t.size() && !t.at(i).isDigit(); ++i)
        t[i] = QLatin1Char('0');
    QList<int> numbers;
    QString current;
    for (const QChar c : std::as_const(t)) {
        if (c.isDigit()) {
            current += c;
        } else if (!current.isEmpty()) {
            numbers << current.toInt();
            current.clear();
        }
    }
    if (!current.isEmpty())
        numbers << current.toInt();
    // Missing parts count as 0, so the three reads below always have an element.
    while (numbers.size() < 3)
        numbers << 0;
    int day = 0, month = 0, year = 0;
    const QChar order = DateOrder();
    if (order == QLatin1Char('M')) {
        month = numbers[0];
        day = numbers[1];
        year = numbers[2];
    } else if (order == QLatin1Char('Y')) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else {
        day = numbers[0];
        month = numbers[1];
        year = numbers[2];
    }
    // The clamps keep the result at eight digits. In day-first order "5.3.2024" is stored as
    // 20240305, and an empty text as 00000101.
    day = std::clamp(day, 1, 31);
    month = std::clamp(month, 1, 12);
    year = std::clamp(year, 0, 9999);
    PutFieldByName(Name, QString::asprintf("%04d%02d%02d", year, month, day));
}

QString TXBase::GetMemoData(int Block)
{
    if (!FMemo) {
        ErreurGlobale(16, Block);
        return QString();
    }
    QByteArray text;
    // Blocks are 512 bytes, so block 3 starts at byte 1536. A block shorter than that, including
    // an empty read at the end of the file, also ends the loop, so a missing end mark cannot keep
    // it running.
    for (qint64 pos = qint64(Block) * 512;; pos += 512) {
        const QByteArray b = ReadAt(*FMemo, pos, 512);
        text += b;
        // The end mark may straddle two blocks.
        if (DbfFormat::MemoEnds(QByteArrayView(text).last(std::min(text.size(), b.size() + 1)), Rules()) ||
            b.size() < 512)
            break;
    }
    return DbfFormat::MemoText(text, Rules());
}

void TXBase::UpdateMemoData(int N, const QString &Text)
{
    if (N < 1 || N > FieldCount || !FMemo) {
        ErreurGlobale(11, N);
        return;
    }
    // A memo file without a usable header gets one of zeros. The maximum below turns its 0 into
    // block 1, because block 0 is the header itself.
    if (FMemoHeader.size() < 4)
        FMemoHeader = QByteArray(512, '\0');
    const quint32 block = std::max<quint32>(1, qFromLittleEndian<quint32>(FMemoHeader.constData()));
    // The field holds the block number, not the text. Each update takes fresh blocks and leaves
    // the field's former text where it was.
    PutFieldByNumber(N, QString::number(block));
    const qint64 size = FMemo->size();
    if (size > 0)
        WriteAt(*FMemo, size - 1, "\x1A\x1A");
    const QByteArray bytes = DbfFormat::MemoBytes(Text);
    WriteAt(*FMemo, qint64(block) * 512, bytes);
    // A text longer than one block takes the blocks it needs; the header keeps the next free one.
    const quint32 used = quint32((bytes.size() + 511) / 512);
    // 600 bytes take (600 + 511) / 512 = 2 blocks, so a text put at block 5 makes 7 the next free
    // one. The number stays in memory until Close.
    qToLittleEndian<quint32>(block + used, FMemoHeader.data());
    Modified = true;
}

void TXBase::DBFSetDateAMJ(char *Date3)
{
    DbfFormat::PutDate(Date3, QDate::currentDate(), WriteRules());
}

bool TXBase::DBFCreate(const QString &Name, const QStringList &Fields)
{
    // Lines beyond the limit are dropped, so the new table has no more fields than SetActive
    // accepts.
    const QStringList lines = Fields.mid(0, MaxFields);
    std::vector<DbfFormat::TField> fields;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int eq = line.indexOf(QLatin1Char('='));
        // A line without "=" is all specification and is named by its position counted from 0, so
        // the first one becomes FIELD0.
        QString name = eq >= 0 ? line.left(eq) : QStringLiteral("FIELD%1").arg(i);
        QString spec = (eq >= 0 ? line.mid(eq + 1) : line).trimmed();
        name = name.trimmed().toUpper().left(10);
        char type = 'C';
        // The type letter is optional: "12" alone means a text field of length 12.
        if (!spec.isEmpty() && QStringLiteral("CNDLM").contains(spec.at(0).toUpper())) {
            type = char(spec.at(0).toUpper().toLatin1());
            spec = spec.mid(1);
        }
        const int comma = spec.indexOf(QLatin1Char(','));
        const QString lengthText = (comma >= 0 ? spec.left(comma) : spec).trimmed();
        const QString decimalsText = comma >= 0 ? spec.mid(comma + 1).trimmed() : QStringLiteral("0");
        bool ok = false;
        // A missing length counts as 10 and an unreadable one as 8.
        int length = lengthText.isEmpty() ? 10 : lengthText.toInt(&ok);
        if (!lengthText.isEmpty() && !ok)
            length = 8;
        int decimals = decimalsText.toInt(&ok);
        if (!ok)
            decimals = 0;
        length = std::clamp(length, 1, 255);
        decimals = std::max(decimals, 0);
        switch (type) {
        case 'C': decimals = 0; break;
        case 'D': length = 8; decimals = 0; break;
        case 'L': length = 1; decimals = 0; break;
        case 'M': length = 10; decimals = 0; break;
        default:
            // Two places are kept for a digit and the point: "N20,19" becomes length 18 with 16
            // decimals, and a width below 3 gets no decimals.
            length = std::min(length, 18);
            decimals = length < 3 ? 0 : std::min(decimals, length - 2);
        }
        DbfFormat::TField field;
        field.Name = name;
        field.Type = type;
        field.Length = length;
        field.Decimals = decimals;
        fields.push_back(field);
    }
    const QByteArray header = DbfFormat::HeaderBytes(3, QDate::currentDate(), 0, fields, WriteRules());
    try {
        TextFiles::WriteFileWhole(StandardDBFName(Name), header);
    } catch (const EInOutError &) {
        return false;
    }
    return true;
}

// A numeric field AREA, 12 wide with 3 decimals, gives "AREA=N12,3", or with Formatted the name
// padded to ten characters followed by "=N012,003". DBFCopyStruct feeds the plain form straight to
// DBFCreate.
bool TXBase::DBFExtractStruct(QStringList *Fields, bool Formatted)
{
    if (!Active() || !Fields)
        return false;
    Fields->clear();
    for (int i = 1; i <= FieldCount; ++i) {
        const DbfFormat::TField &f = Field(i);
        const QString name = f.Name.left(10);
        if (Formatted)
            *Fields << name.leftJustified(10, QLatin1Char(' '), true) + QLatin1Char('=') + QLatin1Char(f.Type) +
                           QString::asprintf("%03d,%03d", f.Length, f.Decimals);
        else
            *Fields << name + QLatin1Char('=') + QLatin1Char(f.Type) + QString::number(f.Length) + QLatin1Char(',') +
                           QString::number(f.Decimals);
    }
    return true;
}

bool TXBase::DBFCopyStruct(const QString &Name)
{
    QStringList fields;
    return DBFExtractStruct(&fields, false) && DBFCreate(Name, fields);
}

bool TXBase::DBFCopyFile(const QString &Name, int MaxRecords, bool IncludeDeleted)
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return false;
    }
    // The copy reads records from the file and not from the buffer, so a pending change has to be
    // written first.
    PostChanges();
    QFile out(StandardDBFName(Name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray head = ReadAt(*FFile, 0, FHeaderLength);
    // The header goes out with the old count to take its place in the file; its first 32 bytes are
    // written again once the number of copied records is known.
    out.write(head);
    quint32 copied = 0;
    // MaxRecords below 1 means no limit, and skipped deleted records do not count towards it.
    for (quint32 n = 1; n <= RecordCount && (MaxRecords < 1 || copied < quint32(MaxRecords)); ++n) {
        const QByteArray r = ReadAt(*FFile, RecordPos(n), RecordLength);
        if (r.size() != RecordLength)
            break;
        if (!IncludeDeleted && r.at(0) == '*')
            continue;
        out.write(r);
        ++copied;
    }
    DbfFormat::PutRecordCount(head.data(), copied);
    return WriteAt(out, 0, head.left(32));
}

// Moves the kept records down over the deleted ones in the same file. With 4 records and the
// second deleted, 3 goes to 2 and 4 to 3; the count becomes 3 and the result is 4, the number
// examined.
int TXBase::DBFPack()
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return 0;
    }
    PostChanges();
    quint32 kept = 0, examined = 0;
    bool deleted = false;
    for (quint32 n = 1; n <= RecordCount; ++n) {
        const QByteArray r = ReadAt(*FFile, RecordPos(n), RecordLength);
        if (r.size() != RecordLength) {
            ErreurGlobale(54, int(examined));
            return int(examined);
        }
        ++examined;
        if (r.at(0) == '*') {
            deleted = true;
            continue;
        }
        // kept never passes n, so a write lands only on a place that has already been read.
        ++kept;
        if (deleted)
            WriteAt(*FFile, RecordPos(kept), r);
    }
    RecordCount = kept;
    DbfFormat::PutRecordCount(FHeader.data(), kept);
    DBFSetDateAMJ(FHeader.data() + 1);
    WriteHeader();
    if (deleted)
        FHeaderChanged = true;
    // RecNo 0 means no current record: the caller has to move to one before working with fields
    // again.
    RecNo = 0;
    return int(examined);
}

bool TXBase::DBFZap(int Keep)
{
    if (!Active()) {
        ErreurGlobale(50, 0);
        return false;
    }
    PostChanges();
    const quint32 keep = Keep < 1 ? 0 : std::min<quint32>(quint32(Keep), RecordCount);
    DbfFormat::PutRecordCount(FHeader.data(), keep);
    WriteHeader();
    // The cut is where the first dropped record starts: with a 97-byte header, 20-byte records and
    // 3 kept, 97 + 20 * 3 = 157.
    const qint64 cut = RecordPos(keep + 1);
    // The resize goes by name, so the file is closed first. FHeader already has the new count, so
    // a header written by Close agrees with it, and reopening takes RecordCount and the buffer
    // from the shortened file.
    SetActive(false);
    QFile::resize(FFileName, cut);
    SetActive(true);
    FHeaderChanged = true;
    return true;
}
