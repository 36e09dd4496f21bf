// The graph windows' tests: a cropping client with the graphs' data (CroppingFixture::AddGraphData), Australian
// formats, and the modal runner, print device and message presenter put back afterwards.
#pragma once

#include "platform/charts/Chart.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/reports/forms/GraphForm.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

class TGraphFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        CroppingFixture::BuildWithSettingsIn({3, 4});
        CroppingFixture::AddGraphData();
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        VekMessage::SetPresenter(nullptr);
        Registry::Entry<Global::TPrintDevice>() = nullptr;
        TVekDataFixture::TearDown();
    }
};

// A series' points in order as "label=value", the value to Precision significant digits.
inline QStringList ChartPoints(const TChartSeries &S, int Precision = 6)
{
    QStringList points;
    for (int i = 0; i < S.Count(); ++i)
        points << S.Point(i).Label + QLatin1Char('=') + QString::number(S.Point(i).Y, 'g', Precision);
    return points;
}

// The window printed through its print button to a PDF: the first page's text, its words joined by blanks.
inline QString PrintedText(TGraphForm &Form)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    std::unique_ptr<QPdfWriter> writer;
    Registry::Entry<Global::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
        writer = std::make_unique<QPdfWriter>(pdf);
        writer->setResolution(96);
        return writer.get();
    };
    Form.btPrint->click();
    writer.reset();
    Registry::Entry<Global::TPrintDevice>() = nullptr;
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(pdf);
    return pages.empty() ? QString() : pages.front().join(u' ');
}
