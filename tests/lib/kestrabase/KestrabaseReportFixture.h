#pragma once
// The chemical fixture with residue limits that carry notes (two countries, three actives), which the residue
// note listings read.

#include "tests/lib/kestrabase/KestrabaseFixture.h"

class KestrabaseReportFixture : public KestrabaseFixture {
protected:
    void SetUp() override
    {
        KestrabaseFixture::SetUp();
        const QString I = QStringLiteral("InfoPest");
        for (const QVariantList &r : {QVariantList{I, "Mancozeb", "Japan", 1.0, "Y", "Export grapes only"},
                                      QVariantList{I, "Glyphosate", "Australia", 0.1, "M", "-Table grapes"},
                                      QVariantList{I, "Mancozeb", "Australia", 2.0, "Y", "Export grapes only"}})
            Insert(QStringLiteral("Kestrabase_CountryActiveResidues"),
                   {"CompanyCode", "CONSTITUEN", "COUNTRY", "MRL", "GROUPNAME", "NOTE_DESC"}, r);
    }
};
