/*
 * Runs the client log-out inside the transfer window: activity 8 passes its form to RunLogOut,
 * which wraps the form's bar, panel and label in callbacks and starts the export with them.
 */
#include "vek/backup/forms/ClientLogOutRun.h"

#include "vek/backup/ClientLogOut.h"
#include "vek/exchange/ListExport.h"
#include "vek/exchange/forms/XMLProgress.h"

#include <QLabel>

namespace ClientLogOutRun {

void RunLogOut(TXMLProgressForm &Form)
{
    ClientLogOut::TLogOutHost host;
    host.FileName = Form.FileName;
    TProgress *progress = &Form.Progress;
    host.Progress = [progress](int Percent) {
        // Each report sets the maximum again, so the percentage is read against 100 whatever range
        // the bar had before.
        progress->setMaximum(100);
        progress->setProgress(Percent);
    };
    host.Activity = [&Form](const QString &Text) { Form.ActivityPanel->setText(Text); };
    host.Label = [&Form](const QString &Text) { Form.Label2->setText(Text); };
    host.UpdateFieldsOnExport = [progress](const QStringList &Tables, const QStringList &Fields) {
        ListExport::UpdateFieldsOnExport(Tables, Fields, progress);
    };
    ClientLogOut::ExportLogOutData(host);
}

void Register()
{
    XMLProgress::RegisterActivity(8, [](TXMLProgressForm &Form) { RunLogOut(Form); });
}

} // namespace ClientLogOutRun
