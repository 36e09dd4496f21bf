#pragma once
// The texts of the web services: the command a client sends (a Function element with its parameters and an
// optional data block) and the answer a service gives (a Results element), their builders and readers, and the
// helpers that zip, encode and encrypt the blocks inside them. Texts are built as QString and cross into bytes in
// Windows-1252; every line ends with CR LF.

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

namespace ovWebXML {

enum TXMLFlag : unsigned char { xfCompressData = 1, xfEncryptParams = 2 };
using TXMLFlags = unsigned char;

// Compression failures, an archive without members, an oversized data block.
class EXMLError : public Exception {
public:
    using Exception::Exception;
};

// Largest data block unpacked from an archive; a larger one raises "Data block too large".
constexpr qint64 MaxDataBlockSize = 256LL * 1024 * 1024;
// Name of the one member of a compressed data block (readers take the first member whatever its name).
inline const QString DataMemberName = QStringLiteral("data");

// ---- Key table: ten braced GUID texts shared with the service, numbered 1 to 10.
constexpr int KeyCount = 10;
// True when the text has the form "{8-4-4-4-12}" with the digits 0-9 and A-F.
bool IsValidKey(const QString &Key);
// The table in use: the one set by SetKeyTable, else the machine setting (registry HKEY_LOCAL_MACHINE,
// KeyTableRegistryKey, value KeyTableValueName: ten keys separated by ";"), read once. Raises when it does not
// hold ten valid keys.
QStringList KeyTable();
// Ten valid keys, or an empty list to go back to the machine setting.
void SetKeyTable(const QStringList &Keys);
inline const QString KeyTableRegistryKey = QStringLiteral("\\Software\\Vazi\\Web Services");
inline const QString KeyTableValueName = QStringLiteral("EncryptionKeys");

// ---- Escaping
QString XMLEscape(const QString &Text);
QString XMLUnEscape(const QString &Text);
QString XMLQuote(const QString &Text);
// True when the first 50 characters, lower-cased, hold "<?xml".
bool IsXML(const QString &Text);

// ---- Builders. Parameter lists hold "Name=Value" items; items without "=" are left out. A data stream is zipped
// from its start with xfCompressData, and encoded from its current position without it.
QString BuildCommandXML(const QString &Product, const QString &Version, const QString &FunctionName,
                        const TStringList *Params, QIODevice *Data, TXMLFlags Flags);
QString BuildResponseXML(const QString &FunctionName, int ResultValue, const TStringList *Params, QIODevice *Data1,
                         QIODevice *Data2, TXMLFlags Flags);
QString BuildResponseXML(const QString &FunctionName, int ResultValue, const TStringList *Params, QIODevice *Data,
                         TXMLFlags Flags);
QString BuildResponseXML(const QString &FunctionName, int ResultValue, const QString &Text);
QString BuildErrorResponseXML(const QString &FunctionName, const QString &ErrorText);

// ---- Readers: the whole text is parsed and searched depth first, element names compared without case. The
// stream forms read the stream whole from its start, leaving its position alone.
void GetXMLAttributes(const QString &XML, const QString &ElementName, TStringList &List);
void GetXMLAttributes(QIODevice &XML, const QString &ElementName, TStringList &List);
QString GetXMLAttribute(const QString &XML, const QString &ElementName, const QString &AttributeName);
QString GetXMLAttribute(QIODevice &XML, const QString &ElementName, const QString &AttributeName);
QString GetXMLValue(const QString &XML, const QString &ElementName, const QString &AttributeName,
                    const QString &AttributeValue);
QString GetXMLValue(QIODevice &XML, const QString &ElementName, const QString &AttributeName,
                    const QString &AttributeValue);
void SaveXMLValueToFile(const QString &XML, const QString &ElementName, const QString &AttributeName,
                        const QString &AttributeValue, const QString &FileName);
void SaveXMLValueToFile(QIODevice &XML, const QString &ElementName, const QString &AttributeName,
                        const QString &AttributeValue, const QString &FileName);

// ---- Data blocks
QString CompressAndMime64(QIODevice &Stream);
QString CompressAndMime64(const QByteArray &Data);
void UnMime64AndDecompressToFile(const QString &Text, const QString &FileName);
// The first member's bytes up to its first zero byte.
QByteArray UnMime64AndDecompress(const QString &Text);

// Runs the builders and readers on fixed values and shows the outcome in message boxes.
void QAXMLUtils();

} // namespace ovWebXML
