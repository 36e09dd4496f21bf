/*
 * Turns database rows into XML text and reads that text back line by line. For writing,
 * ExportTableContents picks the columns, passes the values through ExportValue and XMLString, and
 * hands the text to WriteLine, which encodes, writes and flushes it. For reading, GetNextLine
 * loads a line and leaves its tag in CurrentTag, the shared state by which the IsEndOf tests and
 * the table, record and field readers steer. FileContainsTableData has to come before the first
 * NextTable, which takes the next tag as a table name. CheckTableFile stands apart and judges a
 * file by its two ends.
 */
#include "vek/backup/XMLBase.h"

#include "lib/ovxml/ovXML.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/Win1252.h"
#include "vek/db/dbUtil.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>

namespace pt_XMLBase {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Day number and milliseconds of a moment, the milliseconds rounded as the runtime rounds them.
void SplitMoment(double Value, QDate &Date, int &Ms)
{
    double days = std::floor(Value);
    qint64 ms = std::llround((Value - days) * 86400000.0);
    // Rounding can reach a full day, which has to carry over: 45306.999999999 gives 86400000 ms
    // and becomes day 45307 with 0 ms, not a time of 24:00:00.
    if (ms >= 86400000) {
        days += 1;
        ms -= 86400000;
    }
    // Day 0 is 30 December 1899, so 45306 is 15 January 2024.
    Date = QDate(1899, 12, 30).addDays(qint64(days));
    Ms = int(ms);
}

QString Two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString TimeText(int Ms)
{
    // Milliseconds are cut off, not rounded: 3725999 ms is 3725 s and gives 01:02:05.
    const int s = Ms / 1000;
    return Two(s / 3600) + QLatin1Char(':') + Two(s / 60 % 60) + QLatin1Char(':') + Two(s % 60);
}

} // namespace

// ---- TXMLBase

TXMLBase::~TXMLBase()
{
    CloseXMLFile();
}

void TXMLBase::OpenXMLFile(const QString &FileName, int Mode)
{
    // Lets one object work through several files in turn. The file is opened without text mode, so
    // line ends pass through unchanged both ways.
    CloseXMLFile();
    XMLFile.setFileName(FileName);
    const bool opened =
        XMLFile.open(Mode == 0 ? QIODevice::ReadOnly : (QIODevice::WriteOnly | QIODevice::Truncate));
    if (!opened)
        throw EInOutError(QStringLiteral("Unable to open the file named %1").arg(FileName) + CRLF +
                          QStringLiteral("Perhaps it is being used by another application?"));
}

void TXMLBase::CloseXMLFile()
{
    if (XMLFile.isOpen())
        XMLFile.close();
}

bool TXMLBase::TableExists(const QString &TableName, const QString &DatabaseName)
{
    // Opening the query is the test itself. Any exception counts as "no such table", including one
    // raised because the database cannot be reached.
    try {
        TQuery query;
        query.SetDatabaseName(DatabaseName.isEmpty() ? QStringLiteral("VekLocal") : DatabaseName);
        query.SetSQL(QStringLiteral("Select -999 from ") + TableName);
        query.Open();
        return true;
    } catch (...) {
        return false;
    }
}

// ---- TXMLExportBase

bool TXMLExportBase::ExportField(const QString &)
{
    return true;
}

void TXMLExportBase::WriteExtraInformation(TRowReader &) {}

void TXMLExportBase::WriteLine(const QString &Text)
{
    const QByteArray bytes = Utf8 ? Text.toUtf8() : Win1252::Encode(Text);
    // Each replaced character adds a question mark, so unequal counts reveal a loss, while
    // question marks already in the text do not trigger the trace.
    if (!Utf8 && bytes.count('?') != Text.count(QLatin1Char('?')))
        dbUtil::DebugLog(QStringLiteral("pt_XMLBase"),
                         QStringLiteral("Characters outside the code page written as \"?\": ") + Text.trimmed());
    int fault = WriteFault ? WriteFault(XMLFile.pos()) : 0;
    // A fault from the hook skips the write and goes on to the throws below. The flush on every
    // line makes a full disk show up here instead of at closing. A failure always throws, even if
    // errno is 0, because the return belongs to the successful branch alone.
    if (fault == 0 && (XMLFile.write(bytes) != bytes.size() || XMLFile.write("\r\n", 2) != 2 || !XMLFile.flush()))
        fault = errno;
    else if (fault == 0)
        return;
    if (fault == ENOSPC || fault == EDQUOT)
        throw EExportDiskFull(QStringLiteral("I/O error: ") + QString::fromLocal8Bit(std::strerror(fault)),
                              QFileInfo(XMLFile.fileName()).absolutePath());
    throw EInOutError(QStringLiteral("I/O error: ") + XMLFile.errorString(), int(XMLFile.error()));
}

void TXMLExportBase::WriteHeaders()
{
    // No encoding is declared, so the reader takes such a file in the code page. A writer that
    // sets Utf8 needs a declaration that says so.
    WriteLine(QStringLiteral("<?xml version=\"1.0\"?>"));
    WriteLine(QStringLiteral("<root>"));
    WriteLine(QStringLiteral("  <tables>"));
}

void TXMLExportBase::WriteFooters()
{
    // CheckTableFile looks for exactly these two closing lines at the end of a file.
    WriteLine(QStringLiteral("  </tables>"));
    WriteLine(QStringLiteral("</root>"));
}

QString TXMLExportBase::XMLString(const QString &Text)
{
    return ovXML::XMLEscape(Text);
}

QString TXMLExportBase::ColumnText(TFieldType Type, const QVariant &Value)
{
    if (Value.isNull() || !Value.isValid())
        return {};
    switch (Type) {
    case ftDate:
    case ftTime:
    case ftDateTime: {
        const double v = Value.toDouble();
        // Written as a negation so that NaN is caught along with 0 and negative numbers. A time of
        // exactly midnight without a day part is 0 and so comes out empty.
        if (!(v > 0))
            return {};
        QDate date;
        int ms = 0;
        SplitMoment(v, date, ms);
        if (Type == ftDate)
            return Two(date.day()) + QLatin1Char('/') + Two(date.month()) + QLatin1Char('/') +
                   QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        if (Type == ftTime)
            return TimeText(ms);
        return QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') +
               Two(date.month()) + QLatin1Char('-') + Two(date.day()) + QLatin1Char('T') + TimeText(ms);
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return dbUtil::FloatToSQL(Value.toDouble());
    case ftBoolean:
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftBlob:
    case ftGraphic:
    case ftBytes:
    case ftVarBytes:
    case ftTypedBinary:
        // Each byte becomes the character with the same number.
        return QString::fromLatin1(Value.toByteArray());
    default:
        return Value.toString();
    }
}

void TXMLExportBase::ExportTableContents(const QString &TableName, TRowReader &Dataset)
{
    WriteLine(QStringLiteral("    <") + TableName + QLatin1Char('>'));
    // BeginTable runs before the columns are chosen, so an override can prepare what ExportField
    // will answer for this table. The choice is then fixed for all its rows.
    BeginTable(TableName);
    std::vector<int> columns;
    for (int i = 0; i < Dataset.FieldCount(); ++i)
        if (ExportField(Dataset.FieldName(i)))
            columns.push_back(i);
    while (Dataset.Next()) {
        if (!ExportRecord(TableName, Dataset))
            continue;
        WriteLine(QStringLiteral("      <record>"));
        for (const int i : columns) {
            const QString &name = Dataset.FieldName(i);
            // Empty values still get their element. A value with line breaks spreads over several
            // lines, which ReadFieldValue joins again.
            WriteLine(QStringLiteral("        <") + name + QLatin1Char('>') +
                      XMLString(ExportValue(Dataset.FieldType(i), Dataset.Value(i))) + QStringLiteral("</") + name +
                      QLatin1Char('>'));
        }
        WriteExtraInformation(Dataset);
        WriteLine(QStringLiteral("      </record>"));
    }
    WriteLine(QStringLiteral("    </") + TableName + QLatin1Char('>'));
}

void TXMLExportBase::ExportEmptyTable(const QString &TableName)
{
    // Two lines are needed, as GetNextLine takes only the first tag of a line.
    WriteLine(QStringLiteral("    <") + TableName + QLatin1Char('>'));
    WriteLine(QStringLiteral("    </") + TableName + QLatin1Char('>'));
}

// ---- TXMLImportBase

bool TXMLImportBase::Eof() const
{
    // True as soon as the last line has been read, not one read later. A file that is not open
    // counts as finished, so the reading loops stop.
    return !XMLFile.isOpen() || XMLFile.atEnd();
}

QString TXMLImportBase::ReadLine()
{
    const bool first = XMLFile.pos() == 0;
    // Into a buffer kept from line to line: a line read without a limit takes a large block each time.
    qsizetype length = 0;
    for (;;) {
        // QFile::readLine keeps one byte for a terminating zero, so at least two must be free. For
        // a 5000-byte line the first read brings 4095 bytes, the buffer doubles to 8192, and the
        // second brings the other 905.
        if (LineBuffer.size() - length < 2)
            LineBuffer.resize(std::max<qsizetype>(4096, LineBuffer.size() * 2));
        const qsizetype room = LineBuffer.size() - length;
        const qint64 read = XMLFile.readLine(LineBuffer.data() + length, room);
        if (read <= 0)
            break;
        length += qsizetype(read);
        // A shorter read without its line end is the end of the file.
        if (LineBuffer[length - 1] == '\n' || read < room - 1)
            break;
    }
    LineEnd = {};
    if (length > 0 && LineBuffer[length - 1] == '\n') {
        --length;
        LineEnd = QLatin1StringView("\n");
        if (length > 0 && LineBuffer[length - 1] == '\r') {
            --length;
            LineEnd = QLatin1StringView("\r\n");
        }
    }
    qsizetype from = 0;
    if (first) {
        // The byte-order mark, else the declaration's encoding; none is the code page of earlier versions.
        const QByteArray line = QByteArray::fromRawData(LineBuffer.constData(), length);
        // Always throws, so the code after a call to it does not run.
        const auto refuse = [this](const QString &Encoding) {
            throw EInOutError(QStringLiteral("The file \"%1\" is written in the encoding \"%2\", which this program "
                                             "does not read.")
                                  .arg(XMLFile.fileName(), Encoding));
        };
        // Set anew on each file's first line, so a reader that opens another file does not keep
        // the previous encoding.
        ReadsUtf8 = line.startsWith("\xEF\xBB\xBF");
        if (ReadsUtf8)
            from = 3;
        else if (line.startsWith("\xFF\xFE") || line.startsWith("\xFE\xFF"))
            refuse(QStringLiteral("UTF-16"));
        static const QRegularExpression declaration(
            QStringLiteral("^\\s*<\\?xml\\b[^>]*\\bencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(line.mid(from)));
        if (m.hasMatch()) {
            bool known = false;
            const TextCodec::TEncoding declared = TextCodec::FromName(m.captured(1), &known);
            // Other known encodings are accepted and read in the code page.
            if (!known || declared == TextCodec::TEncoding::Utf16LE || declared == TextCodec::TEncoding::Utf16BE)
                refuse(m.captured(1));
            // A byte-order mark outweighs the declaration.
            ReadsUtf8 = ReadsUtf8 || declared == TextCodec::TEncoding::Utf8;
        }
    }
    return ReadsUtf8 ? TextCodec::FromUtf8(LineBuffer.constData() + from, length - from)
                 : Win1252::Decode(LineBuffer.constData() + from, length - from);
}

void TXMLImportBase::GetNextLine()
{
    if (Eof())
        return;
    CurrentLine = ReadLine();
    const qsizetype lt = CurrentLine.indexOf(QLatin1Char('<'));
    TagPosition = int(lt + 1);
    const qsizetype gt = lt < 0 ? -1 : CurrentLine.indexOf(QLatin1Char('>'), lt);
    // A line without a complete tag leaves CurrentTag as it was; at the end of the file nothing
    // changes at all.
    if (lt >= 0 && gt >= 0)
        CurrentTag = CurrentLine.mid(lt + 1, gt - lt - 1);
}

bool TXMLImportBase::FileContainsTableData()
{
    while (!Eof()) {
        if (CurrentTag == QStringLiteral("tables"))
            return true;
        GetNextLine();
    }
    return false;
}

bool TXMLImportBase::IsEndOfTables() const
{
    return CurrentTag == QStringLiteral("/tables") || Eof();
}

bool TXMLImportBase::IsEndOfTable() const
{
    // The end of the file counts as the end of the table, here and in the sister tests, so loops
    // also finish on a file that breaks off.
    return CurrentTag == QLatin1Char('/') + TableName || Eof();
}

bool TXMLImportBase::IsEndOfRecord() const
{
    return CurrentTag == QStringLiteral("/record") || Eof();
}

void TXMLImportBase::ClearRecords()
{
    Records.clear();
    RecordCount = 0;
    // The pointer refers into Records and would dangle after the clear.
    CurrentRecord = nullptr;
}

int TXMLImportBase::NextTable()
{
    ClearRecords();
    GetNextLine();
    if (IsEndOfTables())
        return 0;
    TableName = CurrentTag;
    // The caller now has to call ReadNextRecord until IsEndOfTable before asking for the next
    // table; otherwise a record's tag would be taken for a table name.
    if (OneRecordAtATime)
        return 1;
    while (!IsEndOfTable())
        ReadNextRecord();
    return 1;
}

void TXMLImportBase::ReadNextRecord()
{
    GetNextLine();
    if (IsEndOfTable())
        return;
    AddTableRecord();
    while (!IsEndOfRecord())
        ReadNextField();
    // A record whose values were all empty is dropped, and CurrentRecord falls back to the one
    // before it, or to null if there is none.
    if (CurrentRecord && CurrentRecord->FieldCount == 0) {
        Records.pop_back();
        --RecordCount;
        CurrentRecord = Records.empty() ? nullptr : Records.back().get();
    }
}

void TXMLImportBase::ReadFieldValue()
{
    GetNextLine();
    if (IsEndOfRecord())
        return;
    const QString closing = QStringLiteral("</") + CurrentTag + QLatin1Char('>');
    // A value's line ends are its own, as written: an LF of a text typed in the program stays one character.
    while (!CurrentLine.contains(closing) && !Eof()) {
        // Copied first because ReadLine overwrites LineEnd with the end of the line it reads.
        const QLatin1StringView end = LineEnd;
        CurrentLine += end + ReadLine();
    }
    const qsizetype tagLength = CurrentTag.size();
    // Removes the indentation, both tags and their five brackets and slash. With eight blanks and
    // the value Hill in a Farm element, the line has 25 characters and TagPosition is 9: 25 - 9 -
    // 8 - 4 leaves 4, taken from index 14. Nothing may follow the closing tag, or it would shift
    // the count.
    const qsizetype length = CurrentLine.size() - TagPosition - 2 * tagLength - 4;
    CurrentValue = XMLUnescape(length > 0 ? CurrentLine.mid(TagPosition + tagLength + 1, length) : QString());
}

void TXMLImportBase::ReadNextField()
{
    ReadFieldValue();
    // At the end of a record CurrentValue still holds the previous field's text, which must not be
    // added again.
    if (!IsEndOfRecord())
        AddFieldDefinition();
}

QString TXMLImportBase::XMLUnescape(const QString &Text)
{
    // The ampersand is decoded last, which decodes each entity exactly once.
    return ovXML::XMLUnEscape(Text);
}

void TXMLImportBase::AddTableRecord()
{
    // Records are held by pointer, so CurrentRecord stays valid when the vector grows.
    Records.push_back(std::make_unique<TTableRecord>());
    CurrentRecord = Records.back().get();
    ++RecordCount;
}

void TXMLImportBase::AddFieldDefinition()
{
    // Empty values are not stored, so a null column and an empty one both read back as a missing
    // field.
    if (CurrentValue.isEmpty() || !CurrentRecord)
        return;
    CurrentRecord->Fields.push_back({CurrentTag, CurrentValue});
    ++CurrentRecord->FieldCount;
}

TTableFile CheckTableFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Unable to open the file named ") + FileName);
    // The writers begin with the XML declaration (some files of earlier versions with the root element) and end
    // with the closing lines of the tables and the root; only the two ends are read, so a large file costs nothing.
    QByteArray head = file.read(64);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    if (!head.startsWith("<?xml") && !head.startsWith("<root"))
        return TTableFile::NotATableFile;
    // A file shorter than 256 bytes is read from its start; one of 10000 bytes from position 9744.
    const qint64 tail = std::min<qint64>(file.size(), 256);
    file.seek(file.size() - tail);
    QList<QByteArray> lines;
    // Trimming removes the indentation and the CR left by the split, and blank lines at the end
    // are ignored. The first piece may be a fragment of a line, which does no harm as only the
    // last two count.
    for (const QByteArray &line : file.read(tail).split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    if (lines.size() < 2 || lines.last() != "</root>" || lines[lines.size() - 2] != "</tables>")
        return TTableFile::CutShort;
    return TTableFile::Whole;
}

} // namespace pt_XMLBase
