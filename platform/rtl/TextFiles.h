// Text files in the program's own form: Windows-1252, lines ended by CR LF. Readers accept CR LF, LF or CR.
// Failures raise EInOutError (EFOpenError / EFCreateError) naming the file and the reason.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace TextFiles {

class TTextWriter {
public:
    enum TMode { Rewrite, Append };
    // Creates or truncates the file (Rewrite) or writes on at its end (Append, creating it when missing).
    explicit TTextWriter(const QString &fileName, TMode mode = Rewrite);
    // Closes quietly; call Close() to learn of a failed final write.
    ~TTextWriter();
    TTextWriter(const TTextWriter &) = delete;
    TTextWriter &operator=(const TTextWriter &) = delete;

    void Write(const QString &text);
    void WriteLine(const QString &text = QString());
    void Flush();
    void Close();
    bool IsOpen() const;
    const QString &FileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QFile> m_file;
};

class TTextReader {
public:
    explicit TTextReader(const QString &fileName);
    ~TTextReader();
    TTextReader(const TTextReader &) = delete;
    TTextReader &operator=(const TTextReader &) = delete;

    // True when no more lines can be read.
    bool Eof();
    // The next line without its line end; "" at the end of the file.
    QString ReadLine();
    void Close();

private:
    bool Fill();

    QString m_fileName;
    std::unique_ptr<QFile> m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
};

// Splits text at CR LF, LF or CR; a final line end adds no empty line.
QStringList SplitLines(const QString &text);
// A file larger than maxBytes (when not negative) is refused with EInOutError before it is read.
QStringList ReadAllLines(const QString &fileName, qint64 maxBytes = -1);
QString ReadAllText(const QString &fileName, qint64 maxBytes = -1);
QByteArray ReadAllBytes(const QString &fileName, qint64 maxBytes = -1);
// A text file from elsewhere (an import): decoded by its byte-order mark, as UTF-8 when it is valid UTF-8 and not
// ASCII, otherwise as the code page (TextCodec::Decode).
QString ReadImportText(const QString &fileName, qint64 maxBytes = -1);
QStringList ReadImportLines(const QString &fileName, qint64 maxBytes = -1);
// Writes the text as it is (no line ends added), Windows-1252, whole (WriteFileWhole).
void WriteAllText(const QString &fileName, const QString &text);
// Every line followed by CR LF.
void WriteAllLines(const QString &fileName, const QStringList &lines);
// A file written for the user or another program to read (an export): whole, in the encoding TextCodec::Encode
// picks (the code page where it holds every character, else UTF-8 after a byte-order mark), so that it reads back.
void WriteExportText(const QString &fileName, const QString &text);
// Every line followed by CR LF.
void WriteExportLines(const QString &fileName, const QStringList &lines);

// The one way a file the user keeps is written: the bytes go into a temporary file in the same folder, which is
// flushed to the disk, given the mode of the file it replaces and renamed into its place; the folder is synced.
// A failure or a kill part-way leaves the old file (or none) whole, never a file cut short. Raises EInOutError
// (EFCreateError when the temporary file cannot be made) and removes the temporary file.
void WriteFileWhole(const QString &fileName, const QByteArray &bytes);
// Test hook: while set, its errno (when not 0) fails every WriteFileWhole as the disk would, before anything is
// written; none by default.
std::function<int()> &WriteFault();
// The last step of that: the finished file part (in fileName's folder, its mode already set) is synced, renamed
// over fileName and the folder synced. 0, or the errno of the step that failed (part is then left to the caller).
int PutFileInPlace(const QString &part, const QString &fileName);

} // namespace TextFiles
