// Writes the saved-report fuzzer's seeds into the folder given: small saved reports made as the engine's tests
// make them (the sample listing, a band split over pages, every kind of item and style), each a few kilobytes,
// so the fuzzer starts from files of the real format and mutates them quickly.
#include "platform/db/MemTable.h"
#include "platform/report/QuickRpt.h"
#include "tests/platform/report/SampleListing.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <iostream>
#include <memory>

namespace {

bool Save(const QString &folder, const QString &name, const TPreparedReport &pages)
{
    QFile f(folder + QLatin1Char('/') + name);
    const QByteArray bytes = pages.SaveToBytes();
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A memo over two pages under a page header, and a band of every item kind and style.
TPreparedReport KindsAndStyles()
{
    TQuickRep report;
    report.SetReportTitle(QStringLiteral("Kinds"));
    report.SetPrintIfEmpty(true);
    auto *header = new TQRBand(&report, rbPageHeader, QStringLiteral("Header"));
    header->Frame().DrawBottom = true;
    auto *page = new TQRSysData(header, QStringLiteral("PageNo"));
    page->SetData(qrsPageNumber);
    page->SetPrefix(QStringLiteral("Page "));
    auto *summary = new TQRBand(&report, rbSummary, QStringLiteral("Summary"));
    summary->SetColor(Qt::yellow);
    summary->Frame().DrawLeft = true;
    auto *memo = new TQRMemo(summary, QStringLiteral("Memo"));
    memo->SetAutoStretch(true);
    QStringList lines;
    for (int i = 1; i <= 90; ++i)
        lines << QStringLiteral("line %1 \u00e9\u00df").arg(i);
    memo->SetLines(lines);
    auto *bold = new TQRLabel(summary, QStringLiteral("Bold"));
    QFont f = QRPaint::DefaultFont();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    bold->SetFont(f);
    bold->SetCaption(QStringLiteral("right, bold"));
    bold->SetAlignment(taRightJustify);
    bold->SetColor(Qt::blue);
    bold->SetLeft(400);
    auto *shape = new TQRShape(summary, QStringLiteral("Box"));
    shape->SetBounds(400, 30, 100, 40);
    shape->SetBrushColor(Qt::gray);
    auto *line = new TQRShape(summary, QStringLiteral("Line"));
    line->SetShape(qrsHorLine);
    line->SetBounds(400, 80, 100, 4);
    auto *image = new TQRImage(summary, QStringLiteral("Logo"));
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    image->SetPicture(logo);
    image->SetLeft(520);
    report.Prepare();
    return report.PreparedPages();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    auto table = SampleTable(2, 1, 3);
    TSampleListing listing(table.get());
    listing.QR.Prepare();
    TPreparedReport empty;
    empty.Title = QStringLiteral("empty");
    const bool ok = Save(folder, QStringLiteral("sample-listing.qrp"), listing.QR.PreparedPages()) &&
                    Save(folder, QStringLiteral("kinds-and-styles.qrp"), KindsAndStyles()) &&
                    Save(folder, QStringLiteral("no-pages.qrp"), empty);
    if (!ok) {
        std::cerr << "cannot write the seeds into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
