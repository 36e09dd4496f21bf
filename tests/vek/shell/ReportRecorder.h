#pragma once
// What a previewed listing printed, read from its prepared pages without a window: the title and, per detail
// row, the text of each printable (lines of a box joined by line feeds). Optionally the pages go to a PDF.

#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

class TReportRecorder : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        ++Calls;
        Report.Prepare();
        Title = Report.ReportTitle();
        Rows.clear();
        Texts.clear();
        for (const TQRPage &p : Report.PreparedPages().Pages) {
            for (const TQRPageItem &item : p.Items) {
                if (item.Kind != ikText)
                    continue;
                Texts << item.Text;
                if (item.Band() != QLatin1String("Details"))
                    continue;
                const int print = item.BandPrint;
                if (print > int(Rows.size()))
                    Rows.resize(size_t(print));
                QString &cell = Rows[size_t(print - 1)][item.Printable()];
                if (!cell.isEmpty() || item.LineKind != 0)
                    cell += item.LineKind == 1 ? QStringLiteral(" ") : QStringLiteral("\n");
                cell += item.Text;
            }
        }
        if (!PdfFile.isEmpty())
            QRExport::ExportPDF(Report.PreparedPages(), PdfFile, {Title, {}, {}, {}});
    }
    // One column of every detail row.
    QStringList Column(const QString &Printable) const
    {
        QStringList values;
        for (const auto &r : Rows)
            values << r.value(Printable);
        return values;
    }

    int Calls = 0;
    QString Title;
    QString PdfFile;
    std::vector<QMap<QString, QString>> Rows;
    QStringList Texts;
};
