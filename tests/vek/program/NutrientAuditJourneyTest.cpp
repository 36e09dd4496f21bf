// The nutrient audit through the program itself on the demonstration data: "&Nutrient Audit Report..." opens the
// option form, whose Generate previews the audit by seasons; the preview exports a PDF that reads back with the
// listing's title, its balance lines and page note, a paddock's figures from the demonstration's fertiliser
// analyses and harvest, and a CSV of the same pages. A second run over two dates
// names them in the title.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString PdfText(const QString &Pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    return text.waitForFinished(30000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

// A blank, ";" and "%" in a scripted text are written %20, %3B and %25.
QString Scripted(QString Text)
{
    return Text.replace(u'%', QStringLiteral("%25")).replace(u' ', QStringLiteral("%20")).replace(u';', QStringLiteral("%3B"));
}

TEST(NutrientAuditJourney, TheAuditPreviewsBySeasonsAndBetweenTwoDates)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString csvFilter = Scripted(QStringLiteral("Comma Separated (CSV) (*.CSV)"));
    auto exports = [&](const QString &Name) -> QString {
        return QStringLiteral("ovPreviewForm: grab ExportBtn ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               Scripted(home.filePath(Name + QStringLiteral(".pdf"))) +
               QStringLiteral(" buttonBox; ExportReportDialog: fileTypeCombo=") + csvFilter +
               QStringLiteral(" fileNameEdit=") + Scripted(home.filePath(Name + QStringLiteral(".csv"))) +
               QStringLiteral(" buttonBox");
    };
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,NARep1,NARep1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("NutrientAuditRepForm: grab btDoIt btCancel; ") + exports(QStringLiteral("seasons")) +
              QStringLiteral("; NutrientAuditRepForm: rbTwoDates edFromDate=1/01/2000 edToDate=31/12/2030 grab btDoIt "
                             "btCancel; ") +
              exports(QStringLiteral("dates"))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/nutrient-audit-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral("-> done")).size(), 8)
        << all.toStdString();
    for (const QString &name : {QStringLiteral("seasons"), QStringLiteral("dates")}) {
        const QString page = PdfText(home.filePath(name + QStringLiteral(".pdf")));
        ASSERT_FALSE(page.isEmpty()) << name.toStdString() << "\n" << all.toStdString();
        for (const char *text : {"Nutrient Audit Report", "Applied/Removed", "Paddock Balance :", "Year Balance :",
                                 "Amounts are calculated as Rate X (Treated Area/Total Paddock Area)"})
            EXPECT_TRUE(page.contains(QLatin1String(text))) << text << "\n" << page.left(3000).toStdString();
        EXPECT_EQ(page.contains(QLatin1String("Between")), name == QLatin1String("dates")) << page.left(1000).toStdString();
        // River Flat (64.5 ha) in 2026: urea's 46 % and MAP's 10 % of nitrogen, MAP's 22 % of phosphorus over the
        // whole paddock; wheat's 296.75 t harvested take 20 kg of nitrogen and 3 of phosphorus a tonne. By seasons
        // the applications share a row; between dates each date has its own.
        const double urea = 100 * 0.46, mapN = 80 * 0.10, appliedP = 80 * 0.22;
        const double removedN = -20 * 296.75 / 64.5, removedP = -3 * 296.75 / 64.5;
        const bool dates = name == QLatin1String("dates");
        QList<double> figures{appliedP, urea + mapN + removedN, appliedP + removedP};
        figures << (dates ? QList<double>{urea, mapN} : QList<double>{urea + mapN, removedN});
        for (const double figure : figures)
            EXPECT_TRUE(page.contains(QString::number(figure, 'f', 1))) << figure << "\n" << page.left(3000).toStdString();
        EXPECT_EQ(page.contains(QLatin1String("Date")), dates) << page.left(1000).toStdString();
        QFile csv(home.filePath(name + QStringLiteral(".csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QLatin1String("Applied"))) << name.toStdString();
    }
}

} // namespace
