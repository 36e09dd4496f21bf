// vek-mkdemo PROGRAM_FOLDER: fills the demonstration client of the templates vek-mktemplates made in the program
// folder with its jobs, stock and map (see DemoDataset.h). Run by the build, right after vek-mktemplates.

#include "vek/tools/DemoDataset.h"

#include "lib/ovutil/MessageHooks.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: vek-mkdemo PROGRAM_FOLDER\n";
        return 2;
    }
    // The same numbers and dates on every machine, whatever its locale.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
    SysUtils::FormatSettings().ThousandSeparator = QLatin1Char(',');
    try {
        DemoDataset::Build(args[1], [](const QString &line) { QTextStream(stdout) << line << '\n'; });
    } catch (...) {
        err << "vek-mkdemo: " << MessageHooks::ExceptionMessage(std::current_exception()) << '\n';
        return 1;
    }
    return 0;
}
