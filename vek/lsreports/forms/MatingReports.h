#pragma once
// The matings, births and pregnancy test reports: the selector of the main menu's "&Matings, Births and Offspring
// Percentages Reports..." and its listings: the mated mobs with the sires used, the offspring per mother, the
// pregnancy tests (with the company's scanning layout).

#include "vek/lsreports/Matings.h"
#include "vek/lsreports/forms/TreatmentReports.h"

#include <array>

// The mated mobs, by mobs or by paddocks, each mating with the sires recorded for it.
class TMatedMobsForm : public TTreatListing {
public:
    explicit TMatedMobsForm(bool ByMobs);
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm"); }
    void FormCreate() override;
    bool ByMobs;
    TQRLabel *lblSireTally = nullptr, *lblSireTotal = nullptr;
    TQRMemo *memSires = nullptr;

private:
    QStringList FSires;
    double FSireTotal = 0;
};

// The offspring lines with their mothers counted once per mating; totals at the inner and outer groups and the report.
class TOffspringListing : public TTreatListing {
public:
    TOffspringListing(bool ByMobs, bool Full);
    void FormCreate() override;
    bool ByMobs;
    TQRLabel *lblPercent = nullptr, *lblMothers = nullptr;

private:
    Matings::TMothersCount FMothers;
    std::array<double, 3> FBirths{}, FMotherTotals{}; // inner, outer, report
};
class TMatedMobsForm2 : public TOffspringListing {
public:
    explicit TMatedMobsForm2(bool Full) : TOffspringListing(true, Full) {}
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm2"); }
};
class TMatedMobsForm3 : public TOffspringListing {
public:
    explicit TMatedMobsForm3(bool Full) : TOffspringListing(false, Full) {}
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm3"); }
};

// The pregnancy tests; the scanning layout adds the embryo counts and the expected offspring with sums in every
// footer.
class TPregnancyListing : public TTreatListing {
public:
    TPregnancyListing(const QString &Caption, bool ByMobs, bool Scanning);
    void FormCreate() override;
    bool ByMobs, Scanning;
    TQRLabel *lblExpected = nullptr, *lblExpectedPC = nullptr;

private:
    // tally, one, two, three, four, expected; inner, outer, report.
    std::array<std::array<double, 6>, 3> FSums{};
};
class TMatedMobsForm4 : public TPregnancyListing {
public:
    TMatedMobsForm4() : TPregnancyListing(QStringLiteral("Pregancy Tests Report"), true, false) {}
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm4"); }
};
class TMatedMobsForm5 : public TPregnancyListing {
public:
    TMatedMobsForm5()
        : TPregnancyListing(QStringLiteral("Pregancy Tests Report : Listed by Farm / Paddock"), false, false)
    {
    }
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm5"); }
};
class TMatedMobsForm4KX : public TPregnancyListing {
public:
    TMatedMobsForm4KX() : TPregnancyListing(QStringLiteral("Pregancy Tests Report"), true, true) {}
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm4KX"); }
};
class TMatedMobsForm5KX : public TPregnancyListing {
public:
    TMatedMobsForm5KX()
        : TPregnancyListing(QStringLiteral("Pregancy Tests Report : Listed by Farm / Paddock"), false, true)
    {
    }
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm5KX"); }
};

class TMatedMobsReps : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TMatedMobsReps(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
};

namespace MatingReports {

void RunMatedMobsReport(const QString &TitleSuffix, const QString &SQL, bool ByMobs);
void RunOffspringByMobsReport(const QString &TitleSuffix, const QString &SQL, bool Full = true);
void RunOffspringByPaddocksReport(const QString &TitleSuffix, const QString &SQL, bool Full = true);
void RunPregnancyTestsByMobsReport(const QString &TitleSuffix, const QString &SQL);
void RunPregnancyTestsByPaddocksReport(const QString &TitleSuffix, const QString &SQL);
void RunScanningByMobsReport(const QString &TitleSuffix, const QString &SQL);
void RunScanningByPaddocksReport(const QString &TitleSuffix, const QString &SQL);
void ShowMatedMobsReports();

} // namespace MatingReports
