#pragma once
// The edit/delete log switched on for a test's scope (the client setting in a test store), off and freed after.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "vek/db/EditOrDelete.h"

struct TEditLogOn {
    TEditLogOn()
    {
        SettingsStoreFixture::Use();
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    }
    ~TEditLogOn()
    {
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false);
        EditOrDelete::FreeEditOrDelete();
        SettingsStoreFixture::Release();
    }
    TEditLogOn(const TEditLogOn &) = delete;
    TEditLogOn &operator=(const TEditLogOn &) = delete;
};
