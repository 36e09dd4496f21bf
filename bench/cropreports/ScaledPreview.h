#pragma once
// The crop report benchmarks' program: the scaled cropping client of about 20,000 jobs made once, and a preview
// that prepares each report's pages as the preview window would, keeping only their count.

#include "bench/records/ScaledClient.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"
#include "vek/clients/MultiClient.h"
#include "vek/reports/ReportSelections.h"

#include <memory>

class TPreparingPreview : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        Report.Prepare({});
        Pages = int(Report.PreparedPages().Pages.size());
    }
    int Pages = 0;
};

// 48 paddocks over four seasons, 104 jobs each; the preview registered.
inline std::shared_ptr<TPreparingPreview> &ScaledPreview()
{
    static std::shared_ptr<TPreparingPreview> preview = [] {
        MakeBenchProgram({45, 2, 104});
        MultiClient::RegisterContext();
        ReportSelections::ResetSelections();
        auto made = std::make_shared<TPreparingPreview>();
        QRPreview::RegisterPreviewHandler(made);
        return made;
    }();
    return preview;
}
