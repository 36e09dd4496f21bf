#include "lib/ovinet/ovWebXML.h"

#include "lib/ovinet/Mime64.h"
#include "lib/ovinet/ovCypher.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovutil/NTReg.h"
#include "lib/ovutil/ovFileUtils.h"
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Win1252.h"
#include "platform/zip/Zip.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace ovWebXML {
namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\" ?>");

// ---- Key table

QMutex gKeyMutex;
QStringList gKeyTable;

QStringList ReadMachineKeyTable()
{
    TNTRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    QString text;
    if (reg.OpenKey(KeyTableRegistryKey, false)) {
        if (reg.ValueExists(KeyTableValueName))
            text = reg.ReadString(KeyTableValueName);
        reg.CloseKey();
    }
    QStringList keys;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys << part.trimmed();
    return keys;
}

void CheckTable(const QStringList &keys)
{
    bool valid = keys.size() == KeyCount;
    for (const QString &k : keys)
        valid = valid && IsValidKey(k);
    if (!valid)
        throw Exception(QStringLiteral("The web service encryption keys are not set up (ten keys are needed)."));
}

QString Key(int number)
{
    return KeyTable().at(number - 1);
}

// ---- Temporary files, removed on every path

class TTempFile {
public:
    TTempFile() : Name(ovFileUtils::GetTemporaryFileName(ovFileUtils::GetTemporaryPath())) {}
    ~TTempFile() { QFile::remove(Name); }
    TTempFile(const TTempFile &) = delete;
    TTempFile &operator=(const TTempFile &) = delete;
    const QString Name;
};

void OpenOrRaise(QFile &file, QIODevice::OpenMode mode)
{
    if (!file.open(mode)) {
        const QString text = (mode & QIODevice::WriteOnly) ? QStringLiteral("Cannot create file \"%1\". %2")
                                                           : QStringLiteral("Cannot open file \"%1\". %2");
        if (mode & QIODevice::WriteOnly)
            throw EFCreateError(text.arg(file.fileName(), file.errorString()));
        throw EFOpenError(text.arg(file.fileName(), file.errorString()));
    }
}

// ---- Parsed texts

struct TParsed {
    std::shared_ptr<TXMLSimpleDocHandler> Doc;
};

TParsed Parse(const QByteArray &bytes)
{
    TParsed parsed;
    parsed.Doc = std::make_shared<TXMLSimpleDocHandler>();
    TSAXDelphiParser parser(parsed.Doc, parsed.Doc, nullptr, parsed.Doc);
    TSAXInputSource source(bytes);
    parser.Parse(source);
    parsed.Doc->Normalise();
    return parsed;
}

TParsed Parse(const QString &xml)
{
    return Parse(Win1252::Encode(xml));
}

TParsed Parse(QIODevice &xml)
{
    const qint64 saved = xml.isSequential() ? 0 : xml.pos();
    if (!xml.isSequential())
        xml.seek(0);
    const QByteArray bytes = xml.readAll();
    if (!xml.isSequential())
        xml.seek(saved);
    return Parse(bytes);
}

// Depth first, document order; the first element the test accepts.
const TXMLElement *FindElement(const TParsed &parsed, const std::function<bool(const TXMLElement &)> &accept)
{
    std::vector<const TXMLElement *> pending;
    if (parsed.Doc->Document)
        pending.push_back(parsed.Doc->Document.get());
    while (!pending.empty()) {
        const TXMLElement *node = pending.back();
        pending.pop_back();
        if (node->ElementType == xtElement && accept(*node))
            return node;
        for (int i = node->Children.Count() - 1; i >= 0; --i)
            pending.push_back(node->Children.Items(i));
    }
    return nullptr;
}

const TXMLElement *FindNamed(const TParsed &parsed, const QString &name)
{
    return FindElement(parsed, [&](const TXMLElement &e) { return e.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The value of an attribute as the parser gives it, and whether it is there.
bool RawAttribute(const TXMLElement &e, const QString &name, QString &value)
{
    for (int i = 0; i < e.Attributes.Count(); ++i) {
        const QString line = e.Attributes.Strings(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString n = eq < 0 ? line : line.left(eq);
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            value = eq < 0 ? QString() : line.mid(eq + 1);
            return true;
        }
    }
    return false;
}

void AttributesOf(const TParsed &parsed, const QString &ElementName, TStringList &List)
{
    List.Clear();
    const TXMLElement *e = FindNamed(parsed, ElementName);
    if (!e)
        return;
    QString key;
    if (RawAttribute(*e, QStringLiteral("EncryptionKey"), key) && !key.isEmpty()) {
        const int n = SysUtils::StrToIntDef(key.trimmed(), 0);
        if (n < 1 || n > KeyCount)
            throw Exception(QStringLiteral("Invalid Encryption Key"));
        if (e->Children.Count() != 1 || e->Children.Items(0)->ElementType != xtText)
            throw Exception(QStringLiteral("Invalid Encryption Contents"));
        List.SetText(ovCypher::DecryptString(e->Children.Items(0)->Text, Key(n)));
        return;
    }
    // The parser has already decoded the attribute values once, which is all the escaping they carry: a second
    // pass would turn a literal "&amp;" into "&".
    for (int i = 0; i < e->Attributes.Count(); ++i) {
        const QString line = e->Attributes.Strings(i);
        List.Add(line.contains(QLatin1Char('=')) ? line : line + QLatin1Char('='));
    }
}

QString AttributeOf(const TParsed &parsed, const QString &ElementName, const QString &AttributeName)
{
    TStringList list;
    AttributesOf(parsed, ElementName, list);
    for (int i = 0; i < list.Count(); ++i) {
        const QString line = list.Strings(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(AttributeName, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

QString ValueOf(const TParsed &parsed, const QString &ElementName, const QString &AttributeName,
                const QString &AttributeValue)
{
    const TXMLElement *e = FindElement(parsed, [&](const TXMLElement &node) {
        if (node.Name.compare(ElementName, Qt::CaseInsensitive) != 0)
            return false;
        QString value;
        if (!RawAttribute(node, AttributeName, value) || value.compare(AttributeValue, Qt::CaseInsensitive) != 0)
            return false;
        for (int i = 0; i < node.Children.Count(); ++i)
            if (node.Children.Items(i)->ElementType == xtText)
                return true;
        return false;
    });
    if (!e)
        return QString();
    // The parser may hand a long text over in several pieces: all of them make the value.
    QString text;
    for (int i = 0; i < e->Children.Count(); ++i)
        if (e->Children.Items(i)->ElementType == xtText)
            text += e->Children.Items(i)->Text;
    return XMLUnEscape(text);
}

void SaveValueToFile(const TParsed &parsed, const QString &ElementName, const QString &AttributeName,
                     const QString &AttributeValue, const QString &FileName)
{
    const QString value = ValueOf(parsed, ElementName, AttributeName, AttributeValue);
    try {
        const QString compressed = AttributeOf(parsed, QStringLiteral("Data"), QStringLiteral("Compressed"));
        if (compressed == QLatin1String("1")) {
            UnMime64AndDecompressToFile(value, FileName);
        } else {
            QFile out(FileName);
            OpenOrRaise(out, QIODevice::WriteOnly | QIODevice::Truncate);
            Mime64::DecodeStringToStream(value.toLatin1(), out);
            if (!out.flush())
                throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, out.errorString()));
        }
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Error saving XML binary data to ") + FileName + QStringLiteral(" - ") +
                        e.Message());
    }
}

// ---- Building

QString ParamBlock(const TStringList *Params)
{
    QString text = QStringLiteral("  <Params ") + kCRLF;
    for (int i = 0; Params && i < Params->Count(); ++i) {
        const QString item = Params->Strings(i);
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        text += QStringLiteral("        ") + item.left(eq) + QLatin1Char('=') + XMLQuote(item.mid(eq + 1)) +
                QLatin1Char(' ') + kCRLF;
    }
    text += QStringLiteral("  ></Params>") + kCRLF;
    return text;
}

QString DataText(QIODevice &Data, TXMLFlags Flags)
{
    if (Flags & xfCompressData)
        return CompressAndMime64(Data);
    return QString::fromLatin1(Mime64::EncodeStreamToString(Data));
}

QString DataLine(int id, QIODevice &Data, TXMLFlags Flags)
{
    const bool compressed = Flags & xfCompressData;
    return QStringLiteral("  <Data ID=") + QString::number(id) +
           (compressed ? QStringLiteral(" Compressed=1>") : QStringLiteral(">")) + DataText(Data, Flags) +
           QStringLiteral("</Data>") + kCRLF;
}

QString ResultsHead()
{
    return kDeclaration + kCRLF + QStringLiteral("<Results TimeStamp=\"") + SysUtils::FloatToStr(SysUtils::ProgramNow()) +
           QStringLiteral("\">") + kCRLF;
}

QString ResultLine(const QString &FunctionName, bool success, const QString &value, const QString &content)
{
    return QStringLiteral("  <Result Function=") + XMLQuote(FunctionName) + QStringLiteral(" Success=\"") +
           (success ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("\" Value=") + XMLQuote(value) +
           QLatin1Char('>') + content + QStringLiteral("</Result>") + kCRLF;
}

const QString kResultsEnd = QStringLiteral("</Results>") + kCRLF;

} // namespace

bool IsValidKey(const QString &Key)
{
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    return form.match(Key).hasMatch();
}

QStringList KeyTable()
{
    QMutexLocker lock(&gKeyMutex);
    if (gKeyTable.isEmpty()) {
        const QStringList keys = ReadMachineKeyTable();
        CheckTable(keys);
        gKeyTable = keys;
    }
    return gKeyTable;
}

void SetKeyTable(const QStringList &Keys)
{
    if (!Keys.isEmpty())
        CheckTable(Keys);
    QMutexLocker lock(&gKeyMutex);
    gKeyTable = Keys;
}

QString XMLEscape(const QString &Text)
{
    QString s = Text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

QString XMLUnEscape(const QString &Text)
{
    QString s = Text;
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

QString XMLQuote(const QString &Text)
{
    return QLatin1Char('"') + XMLEscape(Text) + QLatin1Char('"');
}

bool IsXML(const QString &Text)
{
    return Text.left(50).toLower().contains(QLatin1String("<?xml"));
}

QString BuildCommandXML(const QString &Product, const QString &Version, const QString &FunctionName,
                        const TStringList *Params, QIODevice *Data, TXMLFlags Flags)
{
    QString text = kDeclaration + kCRLF + QStringLiteral("<Function Name=") + XMLQuote(FunctionName) +
                   QStringLiteral(" Product=") + XMLQuote(Product) + QStringLiteral(" Version=") + XMLQuote(Version) +
                   QLatin1Char('>') + kCRLF;
    if (Flags & xfEncryptParams) {
        const int n = Random::Random(KeyCount) + 1;
        const QString plain = Params ? Params->Text() : QString();
        text += QStringLiteral("<Params EncryptionKey=") + XMLQuote(QString::number(n)) + QLatin1Char('>') +
                ovCypher::EncryptString(plain, Key(n)) + QStringLiteral("</Params>") + kCRLF;
    } else {
        text += ParamBlock(Params);
    }
    if (Data) {
        if (Flags & xfCompressData)
            text += QStringLiteral("  <Data ID=1 Compressed=1>") + CompressAndMime64(*Data) + QStringLiteral("</Data>") +
                    kCRLF;
        else
            text += QStringLiteral("  <Data ID=1>") + QString::fromLatin1(Mime64::EncodeStreamToString(*Data)) +
                    QStringLiteral("</Data>") + kCRLF;
    }
    text += QStringLiteral("</Function>") + kCRLF;
    return text;
}

QString BuildResponseXML(const QString &FunctionName, int ResultValue, const TStringList *Params, QIODevice *Data1,
                         QIODevice *Data2, TXMLFlags Flags)
{
    QString text = ResultsHead() + ResultLine(FunctionName, true, QString::number(ResultValue), QString());
    if (Params)
        text += ParamBlock(Params);
    if (Data1)
        text += DataLine(1, *Data1, Flags);
    if (Data2)
        text += DataLine(2, *Data2, Flags);
    return text + kResultsEnd;
}

QString BuildResponseXML(const QString &FunctionName, int ResultValue, const TStringList *Params, QIODevice *Data,
                         TXMLFlags Flags)
{
    return BuildResponseXML(FunctionName, ResultValue, Params, Data, nullptr, Flags);
}

QString BuildResponseXML(const QString &FunctionName, int ResultValue, const QString &Text)
{
    return ResultsHead() + ResultLine(FunctionName, true, QString::number(ResultValue), XMLEscape(Text)) + kResultsEnd;
}

QString BuildErrorResponseXML(const QString &FunctionName, const QString &ErrorText)
{
    return ResultsHead() + ResultLine(FunctionName, false, ErrorText, QString()) + kResultsEnd;
}

void GetXMLAttributes(const QString &XML, const QString &ElementName, TStringList &List)
{
    List.Clear();
    AttributesOf(Parse(XML), ElementName, List);
}

void GetXMLAttributes(QIODevice &XML, const QString &ElementName, TStringList &List)
{
    List.Clear();
    AttributesOf(Parse(XML), ElementName, List);
}

QString GetXMLAttribute(const QString &XML, const QString &ElementName, const QString &AttributeName)
{
    return AttributeOf(Parse(XML), ElementName, AttributeName);
}

QString GetXMLAttribute(QIODevice &XML, const QString &ElementName, const QString &AttributeName)
{
    return AttributeOf(Parse(XML), ElementName, AttributeName);
}

QString GetXMLValue(const QString &XML, const QString &ElementName, const QString &AttributeName,
                    const QString &AttributeValue)
{
    return ValueOf(Parse(XML), ElementName, AttributeName, AttributeValue);
}

QString GetXMLValue(QIODevice &XML, const QString &ElementName, const QString &AttributeName,
                    const QString &AttributeValue)
{
    return ValueOf(Parse(XML), ElementName, AttributeName, AttributeValue);
}

void SaveXMLValueToFile(const QString &XML, const QString &ElementName, const QString &AttributeName,
                        const QString &AttributeValue, const QString &FileName)
{
    SaveValueToFile(Parse(XML), ElementName, AttributeName, AttributeValue, FileName);
}

void SaveXMLValueToFile(QIODevice &XML, const QString &ElementName, const QString &AttributeName,
                        const QString &AttributeValue, const QString &FileName)
{
    SaveValueToFile(Parse(XML), ElementName, AttributeName, AttributeValue, FileName);
}

QString CompressAndMime64(QIODevice &Stream)
{
    try {
        TTempFile plain;
        TTempFile archive;
        {
            QFile out(plain.Name);
            OpenOrRaise(out, QIODevice::WriteOnly | QIODevice::Truncate);
            if (!Stream.isSequential())
                Stream.seek(0);
            QByteArray chunk;
            while (!(chunk = Stream.read(64 * 1024)).isEmpty())
                if (out.write(chunk) != chunk.size())
                    throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(plain.Name, out.errorString()));
        }
        // The fastest deflate: a block is packed on every call, while the user waits.
        Zip::TZipWriter writer(archive.Name, 1);
        writer.AddFile(DataMemberName, plain.Name);
        writer.Commit();
        QFile in(archive.Name);
        OpenOrRaise(in, QIODevice::ReadOnly);
        return QString::fromLatin1(Mime64::EncodeStreamToString(in));
    } catch (const Exception &e) {
        throw EXMLError(QStringLiteral("Compression Failure - ") + e.Message());
    }
}

QString CompressAndMime64(const QByteArray &Data)
{
    QByteArray copy = Data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return CompressAndMime64(buffer);
}

void UnMime64AndDecompressToFile(const QString &Text, const QString &FileName)
{
    TTempFile archive;
    {
        QFile out(archive.Name);
        OpenOrRaise(out, QIODevice::WriteOnly | QIODevice::Truncate);
        Mime64::DecodeStringToStream(Text.toLatin1(), out);
    }
    const QList<Zip::TZipMember> members = Zip::ListMembers(archive.Name);
    const Zip::TZipMember *first = nullptr;
    for (const Zip::TZipMember &m : members)
        if (!m.IsFolder && !first)
            first = &m;
    if (!first)
        throw EXMLError(QStringLiteral("No data found"));
    Zip::TExtractOptions options;
    options.SizeCap = MaxDataBlockSize;
    try {
        Zip::ExtractMember(archive.Name, first->Index, FileName, options);
    } catch (const Zip::EZipTooLarge &) {
        throw EXMLError(QStringLiteral("Data block too large"));
    }
}

QByteArray UnMime64AndDecompress(const QString &Text)
{
    TTempFile target;
    UnMime64AndDecompressToFile(Text, target.Name);
    QFile in(target.Name);
    OpenOrRaise(in, QIODevice::ReadOnly);
    const qint64 size = in.size();
    QByteArray bytes = in.readAll();
    if (bytes.size() != size)
        throw Exception(QStringLiteral("Failed to read all of ") + target.Name);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

void QAXMLUtils()
{
    const QString caption = QCoreApplication::applicationName();
    try {
        TStringList params;
        params.Add(QStringLiteral("Val1=Value 1"));
        params.Add(QStringLiteral("Val2=Value & 2"));
        params.Add(QStringLiteral("Val3=Value 3"));
        const QString command =
            BuildCommandXML(QStringLiteral("TestApp"), QStringLiteral("1.0"), QStringLiteral("QA"), &params, nullptr, 0);
        TStringList back;
        GetXMLAttributes(command, QStringLiteral("Params"), back);
        MessageHooks::Hooks().ShowMessage(TMessageKind::Information, caption,
                                          QStringLiteral("Test 1 Success!") + kCRLF + kCRLF + back.Text());
    } catch (const std::exception &) {
        MessageHooks::Hooks().ShowMessage(TMessageKind::Critical, caption,
                                          QStringLiteral("Error on XMLTest1 - ") +
                                              MessageHooks::ExceptionMessage(std::current_exception()));
    }
    try {
        const QString answer = BuildResponseXML(QStringLiteral("QA"), 2, QStringLiteral("Test"));
        MessageHooks::Hooks().ShowMessage(TMessageKind::Information, caption,
                                          QStringLiteral("Test 2 (result) = ") +
                                              GetXMLAttribute(answer, QStringLiteral("Result"), QStringLiteral("Value")));
    } catch (const std::exception &) {
        MessageHooks::Hooks().ShowMessage(TMessageKind::Critical, caption,
                                          QStringLiteral("Error on XMLTest2 - ") +
                                              MessageHooks::ExceptionMessage(std::current_exception()));
    }
}

} // namespace ovWebXML
