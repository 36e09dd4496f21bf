// The food quality assurance report through the program itself on the demonstration data: "&Food Crop QA
// Report..." opens the paddock selector of the season's cropped areas; with crop monitoring and the season notes
// asked for, Generate previews every area on a page of its own, and the exported PDF reads back with River Flat's
// wheat, its fertiliser and fungicide lines and the signature line on every page.

#include "tests/vek/program/QARecordRun.h"

#include <gtest/gtest.h>

TEST(FoodQAJourney, TheCroppedAreasPrintTheirSectionsPageByPage)
{
    const QStringList pages =
        RunQARecord(QStringLiteral("FoodCropQA"), QStringLiteral("cbIncludeCropMonitoring cbIncludeSeasonNotes"),
                    QStringLiteral("foodqa-%1.png"));
    // The season's three cropped areas: the wheat of River Flat and Top Ridge, the canola of Creek.
    ASSERT_GE(pages.size(), 3) << pages.join('\f').toStdString();
    int riverFlat = -1;
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QLatin1String("Food Quality Assurance Report"))) << i;
        EXPECT_TRUE(pages[i].contains(QLatin1String("Report Prepared By"))) << i;
        if (pages[i].contains(QLatin1String("River Flat")))
            riverFlat = i;
    }
    ASSERT_GE(riverFlat, 0) << pages.join('\f').toStdString();
    for (const char *line : {"Wheat", "MAP", "Urea", "Fungicides", "Prosaro", "Weekly Rainfall Totals"})
        EXPECT_TRUE(pages[riverFlat].contains(QLatin1String(line))) << line << "\n" << pages[riverFlat].toStdString();
    EXPECT_TRUE(pages.join('\f').contains(QLatin1String("Canola")));
}
