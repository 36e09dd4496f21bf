// vek-mktemplates SCHEMA_FOLDER SEED_FOLDER OUTPUT_FOLDER: makes the program folder's databases and settings from
// the schema files and the seed data (see TemplateMaker.h). Run by the build.

#include "vek/shell/TemplateMaker.h"

#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        err << "usage: vek-mktemplates SCHEMA_FOLDER SEED_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    // Seed files are read the same way on every machine, whatever its locale.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
    SysUtils::FormatSettings().ThousandSeparator = QLatin1Char(',');
    try {
        TemplateMaker::MakeTemplates(args[1], args[2], args[3], [](const QString &line) {
            QTextStream(stdout) << line << '\n';
        });
    } catch (...) {
        err << "vek-mktemplates: " << AppHooks::ExceptionMessage(std::current_exception()) << '\n';
        return 1;
    }
    return 0;
}
