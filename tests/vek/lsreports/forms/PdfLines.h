#pragma once
// A listing's PDF read back as pdftotext lays it out: one simplified text per printed line, a list per page.

#include "tests/platform/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <vector>

inline std::vector<QStringList> PdfLinePages(const QString &PdfFile)
{
    EXPECT_FALSE(ReportTest::PdfPageTexts(PdfFile).empty());
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), PdfFile, QStringLiteral("-")});
    p.waitForFinished(60000);
    std::vector<QStringList> pages;
    for (const QString &page : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        if (!lines.isEmpty())
            pages.push_back(lines);
    }
    return pages;
}

// The first line of a page that starts with the text.
inline QString LineStarting(const QStringList &Page, const QString &Start)
{
    for (const QString &l : Page)
        if (l.startsWith(Start))
            return l.simplified();
    return QString();
}
