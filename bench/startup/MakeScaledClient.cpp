// Turns the program's own client database (made by a first run) into the scaled cropping client of the records
// benchmarks, with about the number of jobs asked for, so the program itself opens it at its next start.
//   make_scaled_client <home folder> <jobs>
// The home folder is the HOME of that first run; the client is its main client (ID 1), whose demonstration
// rows (the overheads farm, the client's entry, the fixed budget rows) the scaled data replaces; its entry in
// the client register keeps its file and kind.
#include "lib/ovdata/ovData.h"
#include "tests/vek/support/CroppingFixture.h"
#include "vek/records/PADiary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const int jobs = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&ok) : 0;
    if (!ok || jobs < 0) {
        std::fprintf(stderr, "usage: %s <home folder> <jobs>\n", argv[0]);
        return 2;
    }
    const QDir data(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Documents/VEK")));
    const QString client = data.filePath(QStringLiteral("VEK.mdb"));
    const QString clients = data.filePath(QStringLiteral("ClientsAndBudgets.mdb"));
    if (!QFile::exists(client) || !QFile::exists(clients)) {
        std::fprintf(stderr, "no client in %s: run the program once with that home folder first\n",
                     qPrintable(data.path()));
        return 1;
    }
    try {
        ovData::Initialise();
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VekLocal"), client);
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VEKCBLocal"), clients);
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
        const int written = CroppingFixture::Build({paddocks - 3, seasons - 2, jobs > 0 ? perPaddock : 0});
        // The diary's quick-reference rows, as the program keeps them for the jobs it records.
        PadGlobals::ValidatePAD(1, 0, 0);
        cb.Execute(QStringLiteral("DELETE FROM ClientBudget WHERE ID = 1"));
        cb.Execute(QStringLiteral("UPDATE ClientBudget SET ID = 1, ChildName = 'Red & Gum Creek' WHERE ID = -1"));
        TovQuery days;
        days.SetDatabaseName(QStringLiteral("VekLocal"));
        days.SetSQL(QStringLiteral("SELECT Count(*) FROM PA_Diary WHERE ClientID = 1"));
        days.Open();
        std::printf("%d scaled jobs written into %s, %d diary days\n", written, qPrintable(client),
                    days.Field(0)->AsInteger());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
