#pragma once
// A report recorder that also keeps every text by its printable's name (first lines only), and saves the first
// page as a picture under Shot when VEK_SHOT_DIR is set.

#include "platform/report/QRExport.h"
#include "platform/report/QRPrepared.h"
#include "tests/vek/shell/ReportRecorder.h"

#include <QDir>

class TNamedRecorder : public TReportRecorder {
public:
    void Preview(TQRBaseReport &Report) override
    {
        TReportRecorder::Preview(Report);
        ByName.clear();
        Prepared = Report.PreparedPages();
        const auto &pages = Report.PreparedPages().Pages;
        for (const TQRPage &p : pages)
            for (const TQRPageItem &item : p.Items)
                if (item.Kind == ikText && item.LineKind == 0)
                    ByName[item.Printable()] << item.Text;
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty() && !Shot.isEmpty() && !pages.empty())
            QRPaint::RenderPage(pages.front(), 96).save(QDir(dir).filePath(Shot));
    }
    QMap<QString, QStringList> ByName;
    QString Shot;
    // The pages shown, for the writers.
    TPreparedReport Prepared;
};

// Every page's texts joined by "|", and the same read again after a second preparation (every report may be
// prepared again, as printing after the preview does); the footer's moment of printing, which may have moved on a
// second between the two, is left out.
class TPageRecorder : public TNamedRecorder {
public:
    void Preview(TQRBaseReport &Report) override
    {
        TNamedRecorder::Preview(Report);
        Pages = Read(Report);
        Report.Prepare();
        Again = Read(Report);
    }
    static QStringList Read(TQRBaseReport &Report)
    {
        QStringList pages;
        for (const TQRPage &p : Report.PreparedPages().Pages) {
            QStringList texts;
            for (const TQRPageItem &item : p.Items)
                if (item.Kind == ikText && item.Printable() != QLatin1String("QRSysData1"))
                    texts << item.Text;
            pages << texts.join(QLatin1Char('|'));
        }
        return pages;
    }
    QStringList Pages, Again;
};

// The page recorder that also writes each report to a PDF file when one is named, and keeps its orientation.
class TPdfRecorder : public TPageRecorder {
public:
    void Preview(TQRBaseReport &Report) override
    {
        TPageRecorder::Preview(Report);
        Orientation = Report.Orientation();
        if (!PdfFile.isEmpty())
            QRExport::ExportPDF(Report.PreparedPages(), PdfFile, {Report.ReportTitle(), {}, {}, {}});
    }
    QString PdfFile;
    TPrinterOrientation Orientation = poPortrait;
};
