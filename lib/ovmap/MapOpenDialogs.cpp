/*
 * Runs the modal dialogs that pick a map, a backup, a map name, a stored view or the new place of
 * a lost file. The functions at the end build a form on the stack, fill and wire it, run exec()
 * and read the answer from its widgets before it goes out of scope. TMapListForm is a bare list
 * shared by three of them, while TRelocateFileForm handles its own buttons. Output parameters are
 * written after acceptance, so a cancelled dialog leaves the caller's values alone.
 */
#include "lib/ovmap/MapOpenDialogs.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmap/dbMapLists.h"
#include "lib/ovutil/AppRequests.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::function<bool(QString &)> &LocateChooser()
{
    static std::function<bool(QString &)> chooser;
    return chooser;
}

// Wraps a button's action so that whatever it throws goes to the application's handler, since an
// exception must not travel out of a slot through Qt's event loop. The action is copied into the
// returned lambda, whose call operator is const, so an action declared mutable would not compile
// here.
template <typename F> auto Guarded(F Action)
{
    return [Action] {
        try {
            Action();
        } catch (...) {
            AppHooks::HandleException(std::current_exception());
        }
    };
}

} // namespace

// ---- File Finder -----------------------------------------------------------------------------------------------

TRelocateFileForm::TRelocateFileForm(const QString &FileName, bool AllowDelete, QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("File Finder"));
    laInfo = new QLabel(QStringLiteral("The file \"%1\" has gone missing - perhaps deleted, moved, or on a network "
                                       "drive that is not available at this time.")
                            .arg(FileName),
                        this);
    laInfo->setWordWrap(true);
    edFile = new QLineEdit(FileName, this);
    btnLocate = new QPushButton(QStringLiteral("&Locate..."), this);
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setVisible(AllowDelete);
    auto *body = new QVBoxLayout;
    body->addWidget(laInfo);
    body->addWidget(new QLabel(QStringLiteral("Type the new path/name in below, or click the Locate button to find "
                                              "the file..."),
                               this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("File:"), this));
    row->addWidget(edFile, 1);
    row->addWidget(btnLocate);
    body->addLayout(row);
    auto *extra = new QHBoxLayout;
    extra->addWidget(btnDelete);
    extra->addStretch();
    body->addLayout(extra);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("File Finder"), QStringLiteral("File Finder"), body, 0);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    setObjectName(QStringLiteral("RelocateFileForm"));
    edFile->setObjectName(QStringLiteral("edFile"));
    btnLocate->setObjectName(QStringLiteral("btnLocate"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { OKClick(); }));
    connect(btnLocate, &QPushButton::clicked, this, Guarded([this] { LocateClick(); }));
    // Closes with 2, which differs from QDialog's Rejected (0) and Accepted (1), so that
    // ShowRelocateFileDlg can tell the three endings apart.
    connect(btnDelete, &QPushButton::clicked, this, [this] { done(DeleteResult); });
}

void TRelocateFileForm::OKClick()
{
    // isFile() is false for a folder as well as for a missing path; either one gives the message
    // and keeps the dialog open.
    if (QFileInfo(edFile->text()).isFile())
        accept();
    else
        AppHooks::ShowMessage(QStringLiteral("The chosen file cannot be found!?"));
}

void TRelocateFileForm::LocateClick()
{
    QString file = edFile->text();
    bool chosen = false;
    // The chooser gets the current text and may replace it; its result plays the part that a
    // non-empty file name plays for the real dialog.
    if (LocateChooser()) {
        chosen = LocateChooser()(file);
    } else {
        const QFileInfo info(file);
        file = QFileDialog::getOpenFileName(this, QString(), info.filePath(),
                                            QStringLiteral("All Files (*.*);;Text Files (*.TXT);;Data Files (*.DAT);;"
                                                           "Bitmap Files (*.BMP)"));
        chosen = !file.isEmpty();
    }
    // A cancelled choice or a path that is not a file ends here without a message, and edFile
    // keeps its text. Past this test the file exists, so accept() can be called without going
    // through OKClick.
    if (!chosen || !QFileInfo(file).isFile())
        return;
    edFile->setText(file);
    accept();
}

// ---- The lists -------------------------------------------------------------------------------------------------

TMapListForm::TMapListForm(const QString &Caption, QWidget *Parent) : QDialog(Parent)
{
    // Builds the widgets but connects none of the buttons. Each caller hides what it does not need
    // and connects OK and the double click itself, because opening and saving accept under
    // different conditions.
    List = new QListWidget(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(13);
    List->setFont(font);
    edName = new QLineEdit(this);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    auto *body = new QVBoxLayout;
    body->addWidget(List, 1);
    body->addWidget(edName);
    body->addWidget(btnDelete);
    const MapDialogFrame::TButtons buttons = MapDialogFrame::Build(this, Caption, Caption, body, 0);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    btnHelp = buttons.Help;
    List->setObjectName(QStringLiteral("List"));
    edName->setObjectName(QStringLiteral("edName"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
}

namespace MapOpenDialogs {

void SetLocateChooser(std::function<bool(QString &)> Chooser)
{
    LocateChooser() = std::move(Chooser);
}

int ShowRelocateFileDlg(QString &FileName, bool AllowDelete)
{
    // Turns the dialog's result into the caller's code: DeleteResult gives 2, Accepted gives 1,
    // anything else 0. FileName changes in the case of 1 alone.
    TRelocateFileForm form(FileName, AllowDelete);
    const int result = form.exec();
    if (result == TRelocateFileForm::DeleteResult)
        return 2;
    if (result != QDialog::Accepted)
        return 0;
    FileName = form.edFile->text();
    return 1;
}

QList<TMapFileInfo> ScanBackups(const QString &Folder, bool Ctrl)
{
    QList<TMapFileInfo> found;
    // QDir takes an empty path as the working directory, so without this test an unset folder
    // would scan wherever the program happens to run.
    if (Folder.isEmpty())
        return found;
    const QDir dir(Folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The file carries its folder's name: a folder "Farm" is tested through "Farm/Farm.001".
        QFile f(QDir(entry.filePath()).filePath(entry.fileName() + QStringLiteral(".001")));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString first = QString::fromLocal8Bit(f.readLine());
        if (!first.toLower().contains(QStringLiteral("back up file")))
            continue;
        QString second = QString::fromLocal8Bit(f.readLine());
        // readLine() keeps the line end, which would otherwise count towards the length tested for
        // the description.
        while (second.endsWith(QLatin1Char('\n')) || second.endsWith(QLatin1Char('\r')))
            second.chop(1);
        TMapFileInfo info;
        info.FileType = ftPellmarsh;
        // The time of the scan, not a date taken from the backup.
        info.LastEdit = SysUtils::Now();
        // Skips the first 11 characters when more follow: a line of 12 characters leaves its last
        // one, while a line of 11 or fewer is kept whole. The surrounding blanks are cut in both
        // cases.
        info.Description = second.size() < 12 ? second.trimmed() : second.mid(11).trimmed();
        info.Path = entry.filePath();
        info.FileName = entry.fileName();
        if (Ctrl)
            info.Description += QStringLiteral("    ") + info.Path;
        found << info;
    }
    return found;
}

std::optional<TMapFileInfo> MapOpenDialog(bool FromBackups)
{
    QList<TMapFileInfo> entries;
    if (FromBackups) {
        const QString folder = ConfigFiler::GetConfigString(QStringLiteral("MA_LegacyMapFolder"), QString());
        // Asks for the keys held at this moment rather than those of the last event handled,
        // before any dialog opens.
        const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
        entries = ScanBackups(folder, ctrl);
        const QString clients = QDir(folder).filePath(QStringLiteral("data/clients"));
        // With an empty folder the joined path would be the relative "data/clients", looked up
        // below the working directory, hence the test for emptiness too.
        if (!folder.isEmpty() && QFileInfo(clients).isDir())
            entries += ScanBackups(clients, ctrl);
    } else {
        entries = GetMapList();
    }
    if (entries.isEmpty()) {
        AppHooks::ShowMessage(QStringLiteral("No maps have been defined."));
        return std::nullopt;
    }
    TMapListForm form(QStringLiteral("Open..."));
    form.setObjectName(QStringLiteral("MapOpenForm"));
    form.edName->hide();
    form.btnDelete->hide();
    // Rows are added in the order of entries, and the chosen row number is used as the index into
    // entries at the end. Sorting or filtering the list widget would return the wrong map.
    for (const TMapFileInfo &e : std::as_const(entries))
        form.List->addItem(e.Description);
    form.List->setCurrentRow(0);
    QObject::connect(form.btnOK, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(form.List, &QListWidget::itemDoubleClicked, &form, &QDialog::accept);
    if (form.exec() != QDialog::Accepted || form.List->currentRow() < 0)
        return std::nullopt;
    return entries[form.List->currentRow()];
}

bool MapSaveAsDialog(QString &Name)
{
    const QList<TMapFileInfo> maps = GetMapList();
    TMapListForm form(QStringLiteral("Save As..."));
    form.setObjectName(QStringLiteral("MapSaveAsForm"));
    form.edName->setPlaceholderText(QStringLiteral("Map Name:"));
    form.btnDelete->hide();
    form.btnDelete->setEnabled(false);
    for (const TMapFileInfo &m : maps)
        form.List->addItem(m.Description);
    form.List->setCurrentRow(0);
    form.edName->setText(Name);
    // Checks the name before accepting; the OK button and the double click share it. It captures
    // the form and the map list by reference, which holds because both outlive exec(). Names are
    // compared without regard to case, so "FARM" asks about an existing "Farm", and No returns to
    // the dialog for another name.
    const auto ok = [&form, &maps] {
        const QString name = form.edName->text();
        if (name.isEmpty()) {
            AppHooks::ShowMessage(QStringLiteral("Please enter a name..."));
            return;
        }
        for (const TMapFileInfo &m : maps)
            if (m.Description.compare(name, Qt::CaseInsensitive) == 0 &&
                AppHooks::AskYesNoCancel(QStringLiteral("Overwrite existing \"") + m.Description +
                                         QStringLiteral("\"?")) == TAppAnswer::No)
                return;
        form.accept();
    };
    // A click copies the row's text into the edit, which is the value returned; the list's
    // selection itself is not read.
    QObject::connect(form.List, &QListWidget::itemClicked, &form, [&form](QListWidgetItem *Item) {
        form.edName->setText(Item->text());
        form.edName->setFocus();
    });
    QObject::connect(form.List, &QListWidget::itemDoubleClicked, &form, [&form, ok](QListWidgetItem *Item) {
        form.edName->setText(Item->text());
        Guarded(ok)();
    });
    QObject::connect(form.btnOK, &QPushButton::clicked, &form, Guarded(ok));
    if (form.exec() != QDialog::Accepted)
        return false;
    Name = form.edName->text();
    return true;
}

bool MapViewOpenDlg(int &ViewID, TMapViewType ViewType)
{
    TMapListForm form(QStringLiteral("Open"));
    form.setObjectName(QStringLiteral("MapViewOpenForm"));
    form.edName->hide();
    dbMapLists::FillMapViewList(form.List, int(ViewType));
    if (form.List->count() == 0) {
        AppHooks::ShowMessage(QStringLiteral("No views available..."));
        return false;
    }
    form.List->setCurrentRow(0);
    QObject::connect(form.List, &QListWidget::itemDoubleClicked, &form, &QDialog::accept);
    QObject::connect(form.btnOK, &QPushButton::clicked, &form, &QDialog::accept);
    // The view's ID is taken from the row before the list is filled again, since the old item must
    // not be used after that. The dialog stays open, so several views can be deleted in one visit.
    QObject::connect(form.btnDelete, &QPushButton::clicked, &form, Guarded([&form, ViewType] {
                         QListWidgetItem *item = form.List->currentItem();
                         if (!item)
                             return;
                         if (AppHooks::AskYesNoCancel(QStringLiteral("Delete view \"") + item->text() +
                                                      QStringLiteral("\"?")) == TAppAnswer::No)
                             return;
                         MapViewDelete(item->data(MapStoreFill::ObjectRole).toInt());
                         dbMapLists::FillMapViewList(form.List, int(ViewType));
                     }));
    // Deleting can leave the list without a current row, so OK alone does not prove that there is
    // a view to return.
    if (form.exec() != QDialog::Accepted || !form.List->currentItem())
        return false;
    ViewID = form.List->currentItem()->data(MapStoreFill::ObjectRole).toInt();
    return true;
}

} // namespace MapOpenDialogs
