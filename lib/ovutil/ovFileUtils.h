#pragma once

// File-system helpers: folder trees, temporary names, checked copies, free space, the delimited-text
// splitter, typed binary reads and writes (little- and big-endian), whole-file text and the documents folder.

#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFlags>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TStringList;
namespace TextFiles {
class TTextReader;
class TTextWriter;
}  // namespace TextFiles

enum class TFileMode { fmRead, fmWrite, fmAppend, fmAppendOrCreate };

enum class TFileUtilOption { foQuiet = 0x1, foIncludeSubDirs = 0x2, foExceptOnError = 0x4 };
Q_DECLARE_FLAGS(TFileUtilOptions, TFileUtilOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileUtilOptions)

enum class TSafeCopyOption { scDontCopyIfExists = 0x1, scOnlyIfNewer = 0x2, scReplaceExisting = 0x4 };
Q_DECLARE_FLAGS(TSafeCopyOptions, TSafeCopyOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSafeCopyOptions)

class EFileUtilError : public Exception
{
public:
    using Exception::Exception;
};

// An untyped binary file: opened with a record size, every transfer checked.
class TBinaryFile
{
public:
    TBinaryFile();
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile &) = delete;
    TBinaryFile &operator=(const TBinaryFile &) = delete;

    // False when the file cannot be opened in that mode.
    bool Open(const QString &fileName, QIODevice::OpenMode mode, int recordSize);
    // Closes unless already closed; EInOutError when the final write fails.
    void Close();
    bool IsOpen() const { return m_file.isOpen(); }
    QString FileName() const { return m_file.fileName(); }
    int RecordSize() const { return m_recordSize; }
    bool Eof() const { return m_file.atEnd(); }
    qint64 Size() const { return m_file.size(); }

    // Exactly count bytes, or EInOutError.
    void ReadExact(void *data, qint64 count);
    void WriteExact(const void *data, qint64 count);
    // Up to count bytes; the number read.
    qint64 ReadSome(void *data, qint64 count);

private:
    QFile m_file;
    int m_recordSize = 1;
};

// A text file in the program's form (Windows-1252, CR LF), open for reading or for writing.
class TTextFile
{
public:
    TTextFile();
    ~TTextFile();
    TTextFile(const TTextFile &) = delete;
    TTextFile &operator=(const TTextFile &) = delete;

    // Reading (fmRead) or writing (the other modes); EInOutError when the file cannot be opened.
    void Open(const QString &fileName, TFileMode mode);
    // Closes unless already closed; EInOutError when the final write fails.
    void Close();
    bool IsOpen() const { return m_reader || m_writer; }
    // Reading; EInOutError when the file is open for writing or closed.
    bool Eof();
    QString ReadLine();
    // Writing; EInOutError when the file is open for reading or closed.
    void Write(const QString &text);
    void WriteLine(const QString &text = QString());

private:
    std::unique_ptr<TextFiles::TTextReader> m_reader;
    std::unique_ptr<TextFiles::TTextWriter> m_writer;
};

namespace ovFileUtils {

// Messages that the routines show instead of raising go here; without a handler MessageHooks shows them.
extern std::function<void(const QString &)> ShowMessageHandler;

bool DeleteDir(const QString &Folder, TFileUtilOptions Options);
// The temporary folder, ending with "/".
QString GetTemporaryPath();
// Creates a new, empty file "ov<hex>.tmp" in the folder (empty: the temporary folder); its full name.
QString GetTemporaryFileName(const QString &Folder = QString());
// Free bytes of the file system holding the path; 2,147,483,647 when that cannot be read.
qint64 DiskFreeSpaceEstimate(const QString &Path);
qint64 FileSizeEx(const QString &FileName);
void SafeCreateDirectory(const QString &Folder);
void SafeFileCopy(const QString &Source, const QString &Destination, TSafeCopyOptions Options);
void SafeFileCopy(const QString &Source, const QString &Destination, bool DontCopyIfExists);
void SafeDirCopy(const QString &Source, const QString &Destination, TSafeCopyOptions Options);
void SafeDirCopy(const QString &Source, const QString &Destination, bool DontCopyIfExists);
void SafeDeleteFile(const QString &FileName);
// The user's documents folder, ending with "/".
QString GetMyDocumentsPath();

void SetParserDelimiter(QChar Delimiter);
QChar ParserDelimiter();
void ResetParserDelimiter();
int ParseString(const QString &Text, TStringList &List);
int ParseStringEx(const QString &Text, TStringList &List, bool Blanks);
void ParseStringAttributes(const QString &Text, TStringList &List);

std::uint8_t ReadByte(TBinaryFile &F);
std::int8_t ReadShortInt(TBinaryFile &F);
std::uint16_t ReadWord(TBinaryFile &F);
std::int16_t ReadSmallInt(TBinaryFile &F);
std::int32_t ReadInteger(TBinaryFile &F);
std::int32_t ReadLong(TBinaryFile &F);
float ReadSingle(TBinaryFile &F);
double ReadDouble(TBinaryFile &F);
std::uint16_t ReadVBWord(TBinaryFile &F);
std::int16_t ReadVBInteger(TBinaryFile &F);
std::int32_t ReadVBLong(TBinaryFile &F);
float ReadVBSingle(TBinaryFile &F);
QString ReadString(TBinaryFile &F);
// The text gets the stored length (blanks where the file ended early); the result is the count actually read.
int ReadStringLen(TBinaryFile &F, QString &Text);

void WriteByte(TBinaryFile &F, std::uint8_t Value);
void WriteWord(TBinaryFile &F, std::uint16_t Value);
void WriteInteger(TBinaryFile &F, std::int32_t Value);
void WriteLong(TBinaryFile &F, std::int32_t Value);
void WriteSingle(TBinaryFile &F, float Value);
void WriteDouble(TBinaryFile &F, double Value);
void WriteString(TBinaryFile &F, const QString &Text);
void WriteStringLen(TBinaryFile &F, const QString &Text);
void WritePadString(TBinaryFile &F, const QString &Text, int Count);

void OpenTextFile(TTextFile &F, const QString &FileName, TFileMode Mode);
void OpenBinaryFile(TBinaryFile &F, const QString &FileName, TFileMode Mode, int RecordSize = 1);
void CloseTextFile(TTextFile &F);
void CloseBinaryFile(TBinaryFile &F);
QString FileToString(const QString &FileName);
void StringToFile(const QString &Text, const QString &FileName);

}  // namespace ovFileUtils
