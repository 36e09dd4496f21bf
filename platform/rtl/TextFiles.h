// Text files in the program's own form: Windows-1252, lines ended by CR LF. Readers accept CR LF, LF or CR.
// Failures raise EInOutError (EFOpenError / EFCreateError) naming the file and the reason.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QString>
#include <QStringList>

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
QStringList ReadAllLines(const QString &fileName);
QString ReadAllText(const QString &fileName);
// Writes the text as it is (no line ends added), Windows-1252.
void WriteAllText(const QString &fileName, const QString &text);
// Every line followed by CR LF.
void WriteAllLines(const QString &fileName, const QStringList &lines);

} // namespace TextFiles
