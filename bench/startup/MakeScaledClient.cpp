// Turns the program's own client database (made by a first run) into the scaled cropping client of the records
// benchmarks, with about the number of jobs asked for, so the program itself opens it at its next start.
//   make_scaled_client <home folder> <jobs>
// The home folder is the HOME of that first run; the client is its main client (ID 1), whose demonstration
// rows (the overheads farm, the client's entry, the fixed budget rows) the scaled data replaces; its entry in
// the client register keeps its file and kind. The farms, paddocks and seasons are written as the records
// benchmarks' client has them; the jobs are entered as the activity pages enter them: a line in the page's work
// table, the job's date, season and area, then the page's record writer (fertiliser and sundries jobs in turn),
// which writes the records, the diary and the cost summaries.
#include "lib/ovdata/ovData.h"
#include "tests/vek/support/CroppingFixture.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/PanelPost.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadWizGlobals.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace CF = CroppingFixture;

namespace {

// One job on one paddock's whole crop area, entered and posted as its page would.
bool PostJob(int Index, int PdkID, const QString &Year, const QDate &Day)
{
    const bool vines = PdkID == CF::PdkVines;
    TWizardData &d = WizardData();
    d.Reset();
    d.Year = Year;
    d.TheDate = SysUtils::EncodeDate(Day.year(), Day.month(), Day.day());
    d.JobNo = Formulae::GetNextPrimaryID();
    auto area = std::make_unique<TAreaInfo>();
    area->FarmID = vines ? CF::FarmSouth : CF::FarmNorth;
    area->PdkID = PdkID;
    area->Year = Year;
    area->CropCode = QStringLiteral("A");
    area->CropID = vines ? CF::CropShiraz : CF::CropWheat;
    area->CropArea = vines ? 15 : PdkID == CF::PdkTop ? 60 : 40;
    area->WorkedArea = area->CropArea;
    d.AreaList->Add(std::move(area));
    PadWizGlobals::CalcJobAreaTotals();
    const double cost = 10.0 + Index % 13;
    const QString work = dbUtil::CurrentWorkAlias;
    if (Index % 2 == 0) {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM FertRecsWork"), {}, work);
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO FertRecsWork (ConID, Rate, TotUnits, BatchNo, Cost, TotCst, "
                                            "ApplUnits, PurchUnits, BatchID, MixID, Applied) VALUES (:C, 80, 1, '', "
                                            ":P, :T, 0, 0, 0, 0, -1)"),
                             {{QStringLiteral("C"), CF::ConFert}, {QStringLiteral("P"), cost},
                              {QStringLiteral("T"), cost * 5}},
                             work);
        auto rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM FertRecsWork"), dbUtil::ooReRaise);
        return PanelPost::PostFertRecsData(rows.get(), PadWizGlobals::TYearPercents{100, 0, 0, 0, 0});
    }
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SundRecsWork"), {}, work);
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SundRecsWork (ClientID, ConId, Quantity, Cost, TotCst, BatchNo) "
                                        "VALUES (1, :C, 2, :P, :T, '')"),
                         {{QStringLiteral("C"), CF::ConSundry}, {QStringLiteral("P"), cost},
                          {QStringLiteral("T"), cost * 2}},
                         work);
    auto rows = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM SundRecsWork"), dbUtil::ooReRaise);
    return PanelPost::PostSundRecsData(rows.get());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const int jobs = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&ok) : 0;
    if (!ok || jobs < 0) {
        std::fprintf(stderr, "usage: %s <home folder> <jobs>\n", argv[0]);
        return 2;
    }
    const QDir home(QString::fromLocal8Bit(argv[1]));
    const QDir data(home.filePath(QStringLiteral("Documents/VEK")));
    const QString client = data.filePath(QStringLiteral("VEK.mdb"));
    const QString clients = data.filePath(QStringLiteral("ClientsAndBudgets.mdb"));
    const QString work = home.filePath(QStringLiteral(".local/share/Olvenmar/VEK/VEKWork.mdb"));
    if (!QFile::exists(client) || !QFile::exists(clients) || !QFile::exists(work)) {
        std::fprintf(stderr, "no client in %s: run the program once with that home folder first\n",
                     qPrintable(data.path()));
        return 1;
    }
    try {
        ovData::Initialise();
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VekLocal"), client);
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VEKCBLocal"), clients);
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VekWorkLocal"), work);
        TovDatabase db;
        db.SetDatabaseName(QStringLiteral("ScaledClient"));
        db.SetAliasName(QStringLiteral("VekLocal"));
        db.Execute(QStringLiteral("DELETE FROM Farms"));
        db.Execute(QStringLiteral("DELETE FROM ClientBudget"));
        db.Execute(QStringLiteral("DELETE FROM PABR"));
        // The register's entry keeps its file and kind: it steps aside while the data is written, then takes
        // the scaled client's name.
        TovDatabase cb;
        cb.SetDatabaseName(QStringLiteral("ScaledClientRegister"));
        cb.SetAliasName(QStringLiteral("VEKCBLocal"));
        cb.Execute(QStringLiteral("UPDATE ClientBudget SET ID = -1 WHERE ID = 1"));
        // Four seasons of 50 jobs per paddock: three base paddocks with jobs, the rest added.
        constexpr int seasons = 4, perPaddock = 50;
        const int paddocks = std::max(3, (jobs + seasons * perPaddock - 1) / (seasons * perPaddock));
        CF::Build({paddocks - 3, seasons - 2, 0});
        QStringList years;
        for (int i = seasons - 2; i > 0; --i)
            years << QString::number(CF::SeasonOld.toInt() - i);
        years << CF::SeasonOld << CF::SeasonNew;
        std::vector<int> pdks = {CF::PdkTop, CF::PdkCreek, CF::PdkVines};
        for (int i = 0; i < paddocks - 3; ++i)
            pdks.push_back(1000 + i);
        // Each season's jobs in one transaction (the pages commit each job alone: a commit each would only time
        // the disk).
        int written = 0;
        for (const QString &year : years) {
            db.StartTransaction();
            for (int pdk : pdks)
                for (int j = 0; j < (jobs > 0 ? perPaddock : 0); ++j, ++written)
                    if (!PostJob(written, pdk, year, QDate(year.toInt(), 1, 1).addDays((j * 7) % 365))) {
                        db.Rollback();
                        std::fprintf(stderr, "job %d (paddock %d, %s) was not written\n", written, pdk, qPrintable(year));
                        return 1;
                    }
            db.Commit();
        }
        WizardData().Reset();
        // The diary's quick-reference rows, as the program keeps them for the jobs it records.
        PadGlobals::ValidatePAD(1, 0, 0);
        cb.Execute(QStringLiteral("DELETE FROM ClientBudget WHERE ID = 1"));
        cb.Execute(QStringLiteral("UPDATE ClientBudget SET ID = 1, ChildName = 'Red & Gum Creek' WHERE ID = -1"));
        const int records = dbUtil::GetSQLInteger(QStringLiteral("SELECT (SELECT Count(*) FROM FertRecs WHERE JobNo > 1000) "
                                                                 "+ (SELECT Count(*) FROM SundRecs WHERE JobNo > 1000)"));
        const int days = dbUtil::GetSQLInteger(QStringLiteral("SELECT Count(*) FROM PA_Diary WHERE ClientID = 1"));
        std::printf("%d scaled jobs (%d records) written into %s, %d diary days\n", written, records, qPrintable(client),
                    days);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
