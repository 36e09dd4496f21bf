/*
 * Builds two modal dialogs from database rows and sends web and mail addresses to the user's
 * programs. Links in the contact dialog and the regulator's page go out through OpenUrl, which
 * uses an installed opener or else the desktop's. The regulator look-up first asks Online, which
 * prefers an installed check to the library's answer. Both replacements live in function-local
 * statics, so they hold for the whole process until set again.
 */
#include "lib/kestrabase/forms/KestrabaseLookups.h"

#include "lib/kestrabase/KestrabaseBrowser.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/kestrabase/forms/KestrabaseMessage.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SharedLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace KestrabaseGlobal;

namespace KestrabaseLookups {

namespace {

// The reference lets one accessor serve both for reading and for replacing the opener. It is empty
// until SetUrlOpener is called.
TUrlOpener &Opener()
{
    static TUrlOpener opener;
    return opener;
}

TOnlineCheck &OnlineCheck()
{
    static TOnlineCheck check;
    return check;
}

// An installed check wins outright; the network library is then not even loaded.
bool Online()
{
    if (OnlineCheck())
        return OnlineCheck()();
    return NetworkOnline(QCoreApplication::applicationDirPath());
}

// A closed or empty dataset and an unknown field all give an empty text, so callers can build
// their rows without checking first.
QString Text(TDataSet &DataSet, const QString &Field)
{
    if (!DataSet.Active() || DataSet.IsEmpty())
        return QString();
    TField *f = DataSet.FindField(Field);
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

// The parameter has its trailing underscore because a plain Opener would hide the accessor
// assigned to here. An empty function brings back the desktop's own opening.
void SetUrlOpener(TUrlOpener Opener_)
{
    Opener() = std::move(Opener_);
}

// The validity test comes before the choice of opener, so an installed one is not called for an
// invalid address either; the result is then false.
bool OpenUrl(const QUrl &Url)
{
    if (!Url.isValid())
        return false;
    return Opener() ? Opener()(Url) : QDesktopServices::openUrl(Url);
}

bool NetworkOnline(const QString &Folder)
{
    // Opened once, from the first folder asked: the program's own for the program.
    static TSharedLibrary library(QFile::encodeName(QDir(Folder).filePath(NetworkLibraryFile)).constData());
    // The symbol is looked up once as well, after the library it needs has been constructed, and
    // later calls reuse the pointer whatever Folder they pass. An answer of 0 means offline, any
    // other number online, and a null pointer online.
    static int (*online)() = [] {
        int (*found)() = nullptr;
        library.Find(found, "VekNetworkOnline");
        return found;
    }();
    // Without the library no backend answers, which counts as online.
    return !online || online() != 0;
}

void SetOnlineCheck(TOnlineCheck Check)
{
    OnlineCheck() = std::move(Check);
}

// The values are read once, while the dialog is built, and the call returns when it is closed. The
// widgets are children of the dialog on the stack and are destroyed with it.
void ShowContactDetails(TDataSet &DataSet)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("fmContactDetails"));
    dialog.setWindowTitle(QStringLiteral("Contact Details for selected Product"));
    auto *box = new QVBoxLayout(&dialog);
    auto *title = new QLabel(QStringLiteral("Contact Details"), &dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    box->addWidget(title);
    auto *grid = new QGridLayout;
    box->addLayout(grid);
    const std::pair<const char *, const char *> fields[] = {
        {"Company :", "COMP_NAME"}, {"Address :", "ADDRESS"},     {"City :", "CITY"},
        {"Zip / Post Code :", "CODE"}, {"State :", "STATE_NAME"}, {"Telephone :", "PHONE"},
        {"Facsimilie :", "FAX"},    {"Contact :", "CONTACT"},     {"Mobile :", "MOBILE"}};
    // One counter runs through the whole grid: the nine plain fields take rows 0 to 8, e-mail 9,
    // web site 10 and notes 11. Each block must therefore advance it after its last widget.
    int row = 0;
    for (const auto &[caption, field] : fields) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), &dialog), row, 0);
        auto *value = new QLabel(Text(DataSet, QString::fromLatin1(field)), &dialog);
        // The object name joins "st" and the field name, so CITY becomes stCITY.
        value->setObjectName(QStringLiteral("st") + QString::fromLatin1(field));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row++, 1);
    }
    const QString email = Text(DataSet, QStringLiteral("EMAIL"));
    const QString web = Text(DataSet, QStringLiteral("WEBSITE"));
    // The row counter is captured by reference so that each call moves it on. The click handler
    // copies Url, because the parameter is gone by the time the user clicks. With an invalid
    // address the button still appears, but OpenUrl refuses the click.
    const auto link = [&](const QString &Caption, const QString &Name, const QString &Value, QUrl Url) {
        grid->addWidget(new QLabel(Caption, &dialog), row, 0);
        auto *button = new QPushButton(Value, &dialog);
        button->setObjectName(Name);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("text-align: left"));
        QObject::connect(button, &QPushButton::clicked, &dialog, [Url] { OpenUrl(Url); });
        grid->addWidget(button, row++, 1);
    };
    link(QStringLiteral("E-Mail :"), QStringLiteral("stEMAIL"), email, KestrabaseBrowser::MailUrl(email));
    link(QStringLiteral(" Web Site :"), QStringLiteral("stWEBSITE"), web, KestrabaseBrowser::WebSiteUrl(web));
    grid->addWidget(new QLabel(QStringLiteral("Notes :"), &dialog), row, 0);
    auto *notes = new QPlainTextEdit(Text(DataSet, QStringLiteral("NOTES")), &dialog);
    notes->setObjectName(QStringLiteral("memNOTES"));
    notes->setReadOnly(true);
    grid->addWidget(notes, row++, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    // A Close button has the reject role, so the box emits rejected for it, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    box->addWidget(buttons);
    dialog.exec();
}

// Without the data module there is no query to run, and nothing is shown. Otherwise the rows are
// copied into a read-only table, which no longer depends on the query's position.
void ShowMRLHostsDlg(const QString &Country, const QString &Active)
{
    TKestrabaseDataModule *dm = dbKestrabase::dmKestrabase();
    if (!dm)
        return;
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("MRLHostsDlg"));
    dialog.setWindowTitle(QStringLiteral("Hosts..."));
    auto *box = new QVBoxLayout(&dialog);
    auto *title = new QLabel(KestrabaseBrowser::HostsTitle(Country, Active), &dialog);
    title->setObjectName(QStringLiteral("pnlTitle"));
    box->addWidget(title);
    auto *grid = new QTableWidget(&dialog);
    grid->setObjectName(QStringLiteral("grdHosts"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QStringLiteral("Host"), QStringLiteral("MRL")});
    grid->setColumnWidth(0, 38 * 7);
    grid->setColumnWidth(1, 5 * 10);
    // Sets the statement on the data module's shared query, so it has to come before OpenTb.
    KestrabaseBrowser::SetHostsSQL(*dm, Country, Active);
    TovQuery &q = dm->qryMRLHosts;
    OpenTb(&q);
    // A query that did not open leaves the table with its headings only; the dialog is still
    // shown.
    if (q.Active()) {
        for (q.First(); !q.Eof(); q.Next()) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            grid->setItem(row, 0, new QTableWidgetItem(Text(q, QStringLiteral("Host"))));
            grid->setItem(row, 1, new QTableWidgetItem(Text(q, QStringLiteral("MRL"))));
        }
    }
    box->addWidget(grid);
    // Allows 40 pixels beyond the two columns: 266 + 50 + 40 gives a width of 356.
    dialog.resize(grid->columnWidth(0) + grid->columnWidth(1) + 40, 300);
    dialog.exec();
    CloseTb(&q);
}

// Failures inside the try block that derive from std::exception end in one message box. A missing
// host setting is thrown as an Exception to get there too.
void DisplayDetailsViaTheRegulator(const QString &RegistrationNumber)
{
    PushCursorWait();
    try {
        if (!Online()) {
            ForceDefaultCursor();
            KestrabaseMessage::ShowKestrabaseMessage(
                QString(), QStringLiteral("Please Note"),
                QStringLiteral("You are not connected to the internet.\nPlease connect to use this feature."),
                pmError, pmCenter);
        }
        const QString host = KestrabaseBrowser::RegulatorHost();
        if (host.isEmpty())
            throw Exception(QStringLiteral("The regulator's web address is not set on this computer."));
        const QUrl url = KestrabaseBrowser::RegulatorDetailsUrl(host, RegistrationNumber);
        if (url.isValid())
            OpenUrl(url);
    } catch (const std::exception &e) {
        // The library's own Exception carries its text as a QString; other exceptions offer only
        // what(), which is decoded as local 8-bit text.
        const auto *ours = dynamic_cast<const Exception *>(&e);
        ForceDefaultCursor();
        KestrabaseMessage::ShowKestrabaseMessage(
            QString(), QStringLiteral("Please Note"),
            QStringLiteral("Unable to open NRA website....\n\n") +
                (ours ? ours->Message() : QString::fromLocal8Bit(e.what())),
            pmError, pmCenter);
    }
    ForceDefaultCursor();
}

} // namespace KestrabaseLookups
