#pragma once
// A delivery file read for a deliverer (empty: the only one) and imported as a user would after matching: each
// crop row to the master row whose paddock PaddockFor names, each site to the destination of its own name.

#include "vek/base/Progress.h"
#include "vek/inventory/HarvestDelivery.h"

#include <gtest/gtest.h>

#include <functional>

inline HarvestDelivery::TImportResult ImportDeliveries(const QString &Path, const QString &Deliverer,
                                                       const std::function<QString(const QString &)> &PaddockFor,
                                                       TProgress *Progress = nullptr)
{
    HarvestDelivery::TDeliveryFile file;
    file.FileName = Path;
    file.HasSeveralDeliverers = !Deliverer.isEmpty();
    QString problem;
    bool note = false;
    EXPECT_TRUE(file.CreateAndRewriteTempXMLFile(Deliverer, problem, note)) << problem.toStdString();
    EXPECT_TRUE(file.LoadXMLFile());
    TMapListItems lists;
    HarvestDelivery::AddPages(lists, QStringLiteral("2011"));
    EXPECT_EQ(file.ExtractListsFromFile(lists, nullptr), QString());
    EXPECT_TRUE(ImportMapper::FillMasterLists(lists, nullptr));
    ImportMapper::LoadMappings(lists, QStringLiteral("2011"), nullptr);
    const auto match = [](TMapListItem &Page, int Column, const std::function<QString(const QString &)> &To) {
        for (TMapValueItem &v : Page.SourceValues)
            for (int m = 0; m < Page.MasterValues.size(); ++m)
                if (Page.MasterValues[m].Values.MapValues[Column] == To(v.Values.MapValues[Column]))
                    v.Values.MappedToIndex = m;
    };
    match(lists[0], 2, PaddockFor);
    match(*lists.FindByName(QStringLiteral("Site")), 0, [](const QString &Site) { return Site; });
    QStringList log;
    bool cancelled = false;
    EXPECT_EQ(file.FillWorkTables(log, cancelled), QString());
    return HarvestDelivery::ImportFile(lists, QStringLiteral("2011"), Progress);
}
