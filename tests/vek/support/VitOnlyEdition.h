#pragma once
// For the object's lifetime, the edition in which a dataset's own "VitOnly" flag decides whether it is
// viticulture-only (the enterprise edition without the viticulture edition), with the vineyard rules connected
// for the client data services. The edition flags are put back at the end.

#include "vek/base/Registry.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/Version.h"
#include "vek/vineyard/VineyardServices.h"

class TVitOnlyByFlag {
public:
    TVitOnlyByFlag() : m_saved(Version::Flags())
    {
        Version::Flags().UseEnterprise = true;
        Version::Flags().UseViticulture = false;
        Version::Flags().UseCropOnly = false;
        VineyardServices::Register();
    }
    ~TVitOnlyByFlag()
    {
        Version::Flags() = m_saved;
        Registry::Entry<ClientDataServices::TViticultureDatasets>() = {};
    }
    TVitOnlyByFlag(const TVitOnlyByFlag &) = delete;
    TVitOnlyByFlag &operator=(const TVitOnlyByFlag &) = delete;

private:
    Version::TVersionFlags m_saved;
};
