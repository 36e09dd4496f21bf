#pragma once
// The apportioning fixture: the cropping client with a third crop area on Top to move records to, the area unit
// the crop items are written in, and the view standing on one record.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkYearApportion.h"
#include "vek/records/CropCodeReAssignment.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/PABR.h"
#include "vek/db/Units.h"
#include "vek/base/Registry.h"

#include <QAction>

#include <cmath>
#include <memory>

using namespace PdkYearApportion;
namespace CF = CroppingFixture;

namespace {

const QString Season = CF::SeasonNew;

class Apportion : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
        // A third crop of 25 ha on Top, with a known variety, to move records to.
        Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, "
                            "MapID, PABRID) VALUES (1, %1, '%2', 'C', %3, %4, 25, 8100, 0)")
                 .arg(CF::PdkTop)
                 .arg(Season)
                 .arg(CF::CropWheat)
                 .arg(CF::VarietyMace));
        // The area unit the crop items are written in.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES "
                            "(11, 'ha', 'Hectare', 'A', 10000, True, False)"));
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
    }
    void TearDown() override
    {
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_metric;
        Registry::Entry<CropCodeReAssignment::TProcessStageHook>() = nullptr;
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    // The view standing on one record of a kind, read from its table into a dataset named after the kind.
    TApportionView ViewOn(const QString &KindName, const QString &Table, int JobNo)
    {
        m_record = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE JobNo = %2").arg(Table).arg(JobNo));
        m_record->SetName(KindName);
        TApportionView v;
        v.FarmID = CF::FarmNorth;
        v.PdkID = CF::PdkTop;
        v.Season = Season;
        v.CurrentDataSet = m_record.get();
        v.RefreshAndSelect = [this](int, int, const QString &) { ++m_refreshed; };
        return v;
    }
    // Runs the command as the submenu item of Tag.
    void Click(TApportionView &View, int Tag)
    {
        QAction item;
        item.setData(Tag);
        AssignFinancialsToACropClick(&item, View);
        m_record.reset();
    }
    double Num(const QString &Sql) { return Scalar(Sql).toDouble(); }
    // The job's rows and the copies a split made (theirs are the only URIs the fixture did not write).
    QString Row(const QString &Table, int JobNo, const QString &Columns)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT %1 FROM %2 WHERE (JobNo = %3) OR (URI NOT LIKE 'FIX%') ORDER BY AutoRecID")
                .arg(Columns, Table)
                .arg(JobNo));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (int i = 0; i < q->FieldCount(); ++i)
                cells << (q->Field(i)->IsNull() ? QStringLiteral("<null>") : q->Field(i)->AsString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }
    // The crop summaries of Top as stored; the same after recomputing them from the records when up to date.
    QString CropCosts()
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT CropCode, ChemCost, SundCost FROM CropStats WHERE PdkID = %1 AND [Year] = '%2' "
                           "ORDER BY CropCode")
                .arg(CF::PdkTop)
                .arg(Season));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1=%2/%3")
                        .arg(q->Field(0)->AsString())
                        .arg(q->Field(1)->AsFloat(), 0, 'f', 4)
                        .arg(q->Field(2)->AsFloat(), 0, 'f', 4);
        return rows.join(QLatin1Char(','));
    }
    // Recomputes the kind's column of each crop from the records.
    QString FreshCropCosts(int Kind)
    {
        dbRecs::TRecsIDSet kinds;
        kinds.set(size_t(Kind));
        for (const char *code : {"A", "B", "C"})
            CropStatsCosts::RecalcCropStatsCosts(CF::PdkTop, Season, QLatin1String(code), -1, kinds, false);
        return CropCosts();
    }

    std::unique_ptr<TovQuery> m_record;
    int m_refreshed = 0;
    bool m_metric = true;
};

} // namespace
