#pragma once
// The register's fixture with the program's wiring and a recorder in place of the preview window: the listings
// the tests open are read from their prepared pages.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "vek/StartupServices.h"

#include <memory>

class TRecordedReportFixture : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        // The program's wiring first: it installs the preview window, which the recorder replaces.
        StartupServices::Connect();
        Recorder = std::make_shared<TReportRecorder>();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        TRegisterFormFixture::TearDown();
    }
    std::shared_ptr<TReportRecorder> Recorder;
};
