#pragma once
// The number text and the checked text file of the grid files written by the block arrays.

#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QString>

namespace GridText {
// " 1.50000000000000E+0000": sign or blank, one digit, 14 decimals, a signed four-digit exponent (23 characters).
QString FloatText(double Value);
} // namespace GridText

// A checked file of the grid formats: every failure is the runtime's input/output error.
class TGridTextFile {
public:
    TGridTextFile(const QString &FileName, QIODevice::OpenMode Mode);
    void Write(const QString &Text);
    // The next whitespace-separated word; EInOutError past the end.
    QString Next()
    {
        while (FPos < FText.size() && QChar::fromLatin1(FText[FPos]).isSpace())
            ++FPos;
        if (FPos >= FText.size())
            throw EInOutError(QStringLiteral("Read beyond end of file: ") + FFile.fileName(), 100);
        const qsizetype start = FPos;
        while (FPos < FText.size() && !QChar::fromLatin1(FText[FPos]).isSpace())
            ++FPos;
        return QString::fromLatin1(FText.mid(start, FPos - start));
    }
    void Load() { FText = FFile.readAll(); }
    int NextInt()
    {
        bool ok = false;
        const int value = Next().toInt(&ok);
        if (!ok)
            throw EInOutError(QStringLiteral("Invalid numeric input: ") + FFile.fileName(), 106);
        return value;
    }
    double NextFloat()
    {
        bool ok = false;
        const double value = Next().toDouble(&ok);
        if (!ok)
            throw EInOutError(QStringLiteral("Invalid numeric input: ") + FFile.fileName(), 106);
        return value;
    }
    void Close()
    {
        if (FFile.isWritable() && !FFile.flush())
            throw EInOutError(QStringLiteral("Disk write error: ") + FFile.fileName(), 101);
        FFile.close();
    }

private:
    QFile FFile;
    QByteArray FText;
    qsizetype FPos = 0;
};
