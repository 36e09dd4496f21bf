#include "lib/ovmapbase/dbXBase.h"

#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/Win1252.h"

#include <QDate>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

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

// The 11 name bytes up to the first zero byte; none among them gives an empty name.
QByteArray StoredName(const char *Descriptor)
{
    const void *zero = std::memchr(Descriptor, 0, 11);
    return zero ? QByteArray(Descriptor, int(static_cast<const char *>(zero) - Descriptor)) : QByteArray();
}

// The order of day, month and year in the short date format: 'D', 'M' or 'Y'.
QChar DateOrder()
{
    const QString f = SysUtils::FormatSettings().ShortDateFormat.trimmed();
    const QChar c = f.isEmpty() ? QLatin1Char('D') : f.at(0).toUpper();
    return c == QLatin1Char('M') || c == QLatin1Char('Y') ? c : QLatin1Char('D');
}

bool WriteAt(QFile &File, qint64 Pos, const QByteArray &Bytes)
{
    return File.seek(Pos) && File.write(Bytes) == Bytes.size();
}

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
    return message.left(255);
}

void TXBase::ErreurGlobale(int Code, int Number)
{
    if (DebugErr) {
        AppHooks::ShowMessage(ErrorMessage(Code, Number));
        return;
    }
    if (Code >= 50)
        throw EXBaseException(ErrorMessage(Code, Number));
}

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
    if (!file->open(QIODevice::ReadWrite) && !file->open(QIODevice::ReadOnly)) {
        ErreurGlobale(51, 0);
        return;
    }
    const QByteArray header = file->read(32);
    if (header.size() != 32) {
        ErreurGlobale(51, 0);
        return;
    }
    const quint16 headerLength = qFromLittleEndian<quint16>(header.constData() + 8);
    const quint16 recordLength = qFromLittleEndian<quint16>(header.constData() + 10);
    const int fields = headerLength >= 32 ? (headerLength - 32) / 32 : 0;
    // The record buffer holds no more: such a table is refused rather than read past the buffer.
    if (fields > MaxFields || recordLength > BufferSize) {
        ErreurGlobale(99, fields);
        return;
    }
    QByteArray descriptors(32 * fields, '\0');
    int position = 2;
    for (int i = 1; i <= fields; ++i) {
        const QByteArray d = ReadAt(*file, 32 * i, 32);
        if (d.size() != 32) {
            ErreurGlobale(2, i);
            continue;
        }
        char *dest = descriptors.data() + 32 * (i - 1);
        std::memcpy(dest, d.constData(), 32);
        for (int k = 0; k < 11; ++k)
            if (dest[k] >= 'a' && dest[k] <= 'z')
                dest[k] = char(dest[k] - 'a' + 'A');
        qToLittleEndian<qint32>(position, dest + 12);
        position += static_cast<unsigned char>(dest[16]);
    }
    FFile = std::move(file);
    FHeader = header;
    FDescriptors = descriptors;
    FieldCount = fields;
    FHeaderLength = headerLength;
    RecordLength = recordLength;
    RecordCount = qFromLittleEndian<quint32>(header.constData() + 4);
    FBuffer = QByteArray(BufferSize, ' ');
    FHeaderChanged = false;
    RecNo = 1;
    ReadARecord();
    const uchar version = uchar(header.at(0));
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

void TXBase::Close()
{
    if (AutoUpDate)
        PostChanges();
    if (FHeaderChanged) {
        DBFSetDateAMJ(FHeader.data() + 1);
        WriteHeader();
    }
    if (FMemo && FMemo->isWritable() && FMemoHeader.size() >= 4)
        WriteAt(*FMemo, 0, FMemoHeader.left(4));
    FMemo.reset();
    FFile.reset();
    FHeaderChanged = false;
}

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
    if (RecNo >= 1 && RecNo <= RecordCount) {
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
    qToLittleEndian<quint32>(RecordCount, FHeader.data() + 4);
    if (!WriteAt(*FFile, RecordPos(RecNo), FBuffer.left(RecordLength)) || !WriteAt(*FFile, 0, FHeader)) {
        RecordCount = old;
        qToLittleEndian<quint32>(RecordCount, FHeader.data() + 4);
        ErreurGlobale(55, int(RecNo));
        return;
    }
    Modified = false;
    FHeaderChanged = true;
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
        FBuffer[0] = Value ? '*' : ' ';
        Modified = true;
    }
}

int TXBase::DBFReadRecordToBuffer(char *Dest, int MaxLen) const
{
    const int n = std::min({int(RecordLength), MaxLen, BufferSize});
    std::memcpy(Dest, FBuffer.constData(), size_t(std::max(n, 0)));
    return n;
}

int TXBase::FieldPos(int N) const { return qFromLittleEndian<qint32>(Descriptor(N) + 12); }

int TXBase::GetFieldNumberFromName(const QString &Name)
{
    QString name = Name;
    if (!name.isEmpty() && name.at(0) >= QLatin1Char('a'))
        name = name.toUpper();
    const int blank = name.indexOf(QLatin1Char(' '), 1);
    if (blank > 0)
        name = name.left(blank);
    const QByteArray wanted = Win1252::Encode(name);
    for (int i = 1; i <= FieldCount; ++i)
        if (StoredName(Descriptor(i)) == wanted)
            return i;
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
    const char *d = Descriptor(N);
    return Win1252::Decode(d, qsizetype(qstrnlen(d, 10)));
}

QChar TXBase::GetFieldTypeChar(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(7, N);
        return QLatin1Char(' ');
    }
    return QLatin1Char(Descriptor(N)[11]);
}

TFieldType TXBase::GetFieldType(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(7, N);
        return xbfUnknown;
    }
    switch (Descriptor(N)[11]) {
    case 'C': return xbfChar;
    case 'D': return xbfDate;
    case 'N': return xbfNumber;
    case 'L': return xbfLogic;
    case 'M': return xbfMemo;
    default: return xbfUnknown;
    }
}

int TXBase::GetFieldSize(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(8, N);
        return 0;
    }
    return static_cast<unsigned char>(Descriptor(N)[16]);
}

int TXBase::GetFieldDecimals(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(9, N);
        return 0;
    }
    return static_cast<unsigned char>(Descriptor(N)[17]);
}

QString TXBase::GetFieldByNumber(int N)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(12, N);
        return QString();
    }
    const int pos = FieldPos(N) - 1, len = GetFieldSize(N);
    QByteArray b = FBuffer.mid(pos, len);
    while (b.endsWith(' '))
        b.chop(1);
    return Win1252::Decode(b);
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
    bool ok = false;
    const double v = GetFieldByName(Name).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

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

QString TXBase::PadLeft(const QString &Value, int Len)
{
    return Value.size() >= Len ? Value.right(Len) : QString(Len - Value.size(), QLatin1Char(' ')) + Value;
}

QString TXBase::PadRight(const QString &Value, int Len)
{
    return Value.size() >= Len ? Value.left(Len) : Value + QString(Len - Value.size(), QLatin1Char(' '));
}

void TXBase::PutFieldByNumber(int N, const QString &Value)
{
    if (N < 1 || N > FieldCount) {
        ErreurGlobale(14, N);
        return;
    }
    const int len = GetFieldSize(N), dec = GetFieldDecimals(N);
    const char type = Descriptor(N)[11];
    QString v = Value;
    if (v.size() != len) {
        if (type == 'N' && v.size() > len) {
            // A number that does not fit is starred out rather than kept by its last digits.
            v = QString(len, QLatin1Char('*'));
            ErreurGlobale(21, N);
        } else {
            v = type == 'N' || type == 'M' ? PadLeft(v, len) : PadRight(v, len);
        }
    }
    if (type == 'N' && dec > 0 && v.at(len - dec - 1) != QLatin1Char('.') && !v.startsWith(QLatin1Char('*')))
        ErreurGlobale(21, N);
    const QByteArray bytes = Win1252::Encode(v).left(len);
    std::memcpy(FBuffer.data() + FieldPos(N) - 1, bytes.constData(), size_t(bytes.size()));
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
    for (qint64 pos = qint64(Block) * 512;; pos += 512) {
        const QByteArray b = ReadAt(*FMemo, pos, 512);
        const int end = b.indexOf("\x1A\x1A");
        if (end >= 0) {
            text += b.left(end);
            break;
        }
        text += b;
        if (b.size() < 512)
            break;
    }
    text.replace('\x8D', '\r');
    return Win1252::Decode(text);
}

void TXBase::UpdateMemoData(int N, const QString &Text)
{
    if (N < 1 || N > FieldCount || !FMemo) {
        ErreurGlobale(11, N);
        return;
    }
    if (FMemoHeader.size() < 4)
        FMemoHeader = QByteArray(512, '\0');
    const quint32 block = std::max<quint32>(1, qFromLittleEndian<quint32>(FMemoHeader.constData()));
    PutFieldByNumber(N, QString::number(block));
    const qint64 size = FMemo->size();
    if (size > 0)
        WriteAt(*FMemo, size - 1, "\x1A\x1A");
    const QByteArray bytes = Win1252::Encode(Text) + "\x1A\x1A";
    WriteAt(*FMemo, qint64(block) * 512, bytes);
    // A text longer than one block takes the blocks it needs; the header keeps the next free one.
    const quint32 used = quint32((bytes.size() + 511) / 512);
    qToLittleEndian<quint32>(block + used, FMemoHeader.data());
    Modified = true;
}

void TXBase::DBFSetDateAMJ(char *Date3)
{
    const QDate today = QDate::currentDate();
    Date3[0] = char(today.year() % 100);
    Date3[1] = char(today.month());
    Date3[2] = char(today.day());
}

bool TXBase::DBFCreate(const QString &Name, const QStringList &Fields)
{
    QFile file(StandardDBFName(Name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QStringList lines = Fields.mid(0, MaxFields);
    QByteArray header(32, '\0');
    header[0] = 3;
    DBFSetDateAMJ(header.data() + 1);
    QByteArray descriptors;
    int recordLength = 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int eq = line.indexOf(QLatin1Char('='));
        QString name = eq >= 0 ? line.left(eq) : QStringLiteral("FIELD%1").arg(i);
        QString spec = (eq >= 0 ? line.mid(eq + 1) : line).trimmed();
        name = name.trimmed().toUpper().left(10);
        char type = 'C';
        if (!spec.isEmpty() && QStringLiteral("CNDLM").contains(spec.at(0).toUpper())) {
            type = char(spec.at(0).toUpper().toLatin1());
            spec = spec.mid(1);
        }
        const int comma = spec.indexOf(QLatin1Char(','));
        const QString lengthText = (comma >= 0 ? spec.left(comma) : spec).trimmed();
        const QString decimalsText = comma >= 0 ? spec.mid(comma + 1).trimmed() : QStringLiteral("0");
        bool ok = false;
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
            length = std::min(length, 18);
            decimals = length < 3 ? 0 : std::min(decimals, length - 2);
        }
        QByteArray d(32, '\0');
        const QByteArray n = Win1252::Encode(name).left(10);
        std::memcpy(d.data(), n.constData(), size_t(n.size()));
        d[11] = type;
        qToLittleEndian<qint32>(recordLength - 1, d.data() + 12);
        d[16] = char(length);
        d[17] = char(decimals);
        for (int k = 24; k <= 30; ++k)
            d[k] = char(0xFF);
        descriptors += d;
        recordLength += length;
    }
    qToLittleEndian<quint16>(quint16(32 * lines.size() + 33), header.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), header.data() + 10);
    return file.write(header) == 32 && file.write(descriptors) == descriptors.size() && file.write("\x0D", 1) == 1 &&
           WriteAt(file, 0, header);
}

bool TXBase::DBFExtractStruct(QStringList *Fields, bool Formatted)
{
    if (!Active() || !Fields)
        return false;
    Fields->clear();
    for (int i = 1; i <= FieldCount; ++i) {
        const char *d = Descriptor(i);
        const QString name = Win1252::Decode(d, qsizetype(qstrnlen(d, 10)));
        const int len = static_cast<unsigned char>(d[16]), dec = static_cast<unsigned char>(d[17]);
        if (Formatted)
            *Fields << name.leftJustified(10, QLatin1Char(' '), true) + QLatin1Char('=') + QLatin1Char(d[11]) +
                           QString::asprintf("%03d,%03d", len, dec);
        else
            *Fields << name + QLatin1Char('=') + QLatin1Char(d[11]) + QString::number(len) + QLatin1Char(',') +
                           QString::number(dec);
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
    PostChanges();
    QFile out(StandardDBFName(Name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray head = ReadAt(*FFile, 0, FHeaderLength);
    out.write(head);
    quint32 copied = 0;
    for (quint32 n = 1; n <= RecordCount && (MaxRecords < 1 || copied < quint32(MaxRecords)); ++n) {
        const QByteArray r = ReadAt(*FFile, RecordPos(n), RecordLength);
        if (r.size() != RecordLength)
            break;
        if (!IncludeDeleted && r.at(0) == '*')
            continue;
        out.write(r);
        ++copied;
    }
    qToLittleEndian<quint32>(copied, head.data() + 4);
    return WriteAt(out, 0, head.left(32));
}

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
        ++kept;
        if (deleted)
            WriteAt(*FFile, RecordPos(kept), r);
    }
    RecordCount = kept;
    qToLittleEndian<quint32>(kept, FHeader.data() + 4);
    DBFSetDateAMJ(FHeader.data() + 1);
    WriteHeader();
    if (deleted)
        FHeaderChanged = true;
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
    qToLittleEndian<quint32>(keep, FHeader.data() + 4);
    WriteHeader();
    const qint64 cut = RecordPos(keep + 1);
    SetActive(false);
    QFile::resize(FFileName, cut);
    SetActive(true);
    FHeaderChanged = true;
    return true;
}
