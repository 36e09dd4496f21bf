// The grower group's barley record through the program itself on the demonstration data: "Barley QA Report..."
// opens the paddock selector of the season's cropped areas without the food report's options; Generate previews a
// record per area, and the exported PDF reads back with the numbered parts, River Flat's applications and the
// certification on every page. The record is the malting company's: the home is installed for it.

#include "tests/vek/program/QARecordRun.h"

#include <gtest/gtest.h>

TEST(BarleyQAJourney, EveryCroppedAreaGetsItsSignedRecord)
{
    const QStringList pages = RunQARecord(QStringLiteral("BarleyQAReport1"), QString(), QStringLiteral("barley-%1.png"),
                                           QStringLiteral("Qexaril Malting"));
    ASSERT_GE(pages.size(), 3) << pages.join('\f').toStdString();
    int riverFlat = -1;
    for (int i = 0; i < pages.size(); ++i) {
        for (const char *part : {"QXR Barley Quality Assurance Report", "1. VARIETY", "6. WEATHER RECORDS", "I hereby certify"})
            EXPECT_TRUE(pages[i].contains(QLatin1String(part))) << i << ": " << part;
        if (pages[i].contains(QLatin1String("River Flat")))
            riverFlat = i;
    }
    ASSERT_GE(riverFlat, 0) << pages.join('\f').toStdString();
    for (const char *line : {"Scepter", "Fungicides", "Prosaro", "Fertilisers", "MAP", "Urea", "Date Harvested"})
        EXPECT_TRUE(pages[riverFlat].contains(QLatin1String(line))) << line << "\n" << pages[riverFlat].toStdString();
}
