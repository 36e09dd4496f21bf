/*
 * Moves custom palettes between rows of MapPalettes and text files. One form serves two modes: by
 * default SaveClick stores the caller's palette under the typed name, and after SetExportMode it
 * writes the selected stored palette to a file. Import and the quiet load go the other way, from
 * file text through a palette object to SavePaletteToFile, which is where rows are added.
 * PaletteID carries the selection into the form and the result out of it.
 */
#include "lib/ovmap/MapPaletteFile.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmap/MapUtil.h"
#include "lib/ovmap/dbMapLists.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Stands outside the namespaces because Q_INIT_RESOURCE declares a function of its own and cannot
// be used inside a namespace.
static void InitPaletteResources()
{
    Q_INIT_RESOURCE(ovmap);
}

namespace {

const QString Filter = QStringLiteral("Olvenmar Palette files|*.vdp;");

// Makes a dialog owned by Parent. Saving accepts a name that does not exist yet, while opening
// demands an existing file.
QFileDialog *FileDialog(QWidget *Parent, QFileDialog::AcceptMode Mode)
{
    auto *dialog = new QFileDialog(Parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(Mode);
    dialog->setFileMode(Mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return dialog;
}

// Empty when the file cannot be read.
bool ReadText(const QString &FileName, QString &Text)
{
    QFile file(FileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // The bytes are read as Windows-1252, so the file is opened without text mode and the line
    // ends reach the parser as they are.
    Text = Win1252::Decode(file.readAll());
    return true;
}

// Returns an open, editable query on the rows with exactly this description. The name goes in as a
// parameter, so quotes in it need no escaping, and the caller can delete from or append to the
// same query.
std::unique_ptr<TovQuery> PaletteByName(const QString &Name)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(TMapManager::DatabaseName());
    q->SetRequestLive(true);
    q->SetSQL(QStringLiteral("SELECT * FROM MapPalettes WHERE Description=:Name"));
    q->ParamByName(QStringLiteral("Name")).SetValue(Name);
    q->Open();
    return q;
}

} // namespace

TMapPaletteFileForm::TMapPaletteFileForm(QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QVBoxLayout;
    PaletteList = new QListWidget(this);
    PaletteList->setObjectName(QStringLiteral("PaletteList"));
    body->addWidget(PaletteList);
    auto *form = new QFormLayout;
    lbName = new QLabel(QStringLiteral("Palette Name:"), this);
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    form->addRow(lbName, edName);
    body->addLayout(form);
    const MapDialogFrame::TButtons buttons = MapDialogFrame::Build(
        this, QStringLiteral("Custom Palettes"), QStringLiteral("Custom Palettes"), body, MapPaletteFile::HelpContext);
    btnSave = buttons.OK;
    btnSave->setText(QStringLiteral("&Save"));
    btnCancel = buttons.Cancel;
    btnCancel->setText(QStringLiteral("&Cancel"));
    btnHelp = buttons.Help;
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // Puts Delete into the frame's button row, taken to be the third item of the layout that Build
    // made, behind the row's first item. If that item is not a box layout the cast gives null and
    // the button is not inserted, so a change to Build's order of items shows up here.
    if (auto *row = qobject_cast<QBoxLayout *>(layout()->itemAt(2)->layout()))
        row->insertWidget(1, btnDelete);
    SaveDialog = FileDialog(this, QFileDialog::AcceptSave);
    OpenDialog = FileDialog(this, QFileDialog::AcceptOpen);
    connect(btnSave, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SaveClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DeleteClick(); }); });
    connect(PaletteList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *Item) { edName->setText(Item->text()); });
}

void TMapPaletteFileForm::SetExportMode()
{
    FExportMode = true;
    setWindowTitle(QStringLiteral("Select a Palette..."));
    lbName->hide();
    edName->hide();
    btnSave->setText(QStringLiteral("OK"));
}

void TMapPaletteFileForm::FillList()
{
    // Fills first and then looks for the row whose stored ID equals PaletteID; with no match, as
    // with the initial -1, no row is selected by the loop.
    dbMapLists::FillMapPalette(PaletteList, PaletteID);
    for (int i = 0; i < PaletteList->count(); ++i)
        if (PaletteList->item(i)->data(MapStoreFill::ObjectRole).toInt() == PaletteID)
            PaletteList->setCurrentRow(i);
}

void TMapPaletteFileForm::SaveClick()
{
    if (!FExportMode) {
        if (edName->text().isEmpty()) {
            AppHooks::ShowMessage(QStringLiteral("Please enter a name for this palette..."));
            edName->setFocus();
            return;
        }
        // The result goes into the form's own PaletteID. When the user declines to replace a
        // palette, false comes back and the form stays open for another name.
        if (MapPaletteFile::SavePaletteToFile(edName->text(), Palette, false, PaletteID, false))
            accept();
        return;
    }
    QListWidgetItem *item = PaletteList->currentItem();
    if (!item) {
        AppHooks::ShowMessage(QStringLiteral("Select a palette first..."));
        return;
    }
    PaletteID = item->data(MapStoreFill::ObjectRole).toInt();
    SaveDialog->selectFile(item->text());
    if (!MapUtil::DialogExecute(SaveDialog, Filter) || SaveDialog->selectedFiles().isEmpty())
        return;
    // Forces the extension: "reds" and "reds.txt" both become "reds.vdp" in the chosen folder.
    const QFileInfo chosen(SaveDialog->selectedFiles().constFirst());
    const QString fileName = chosen.path() + QLatin1Char('/') + chosen.completeBaseName() + QStringLiteral(".vdp");
    const TOwnedPalette palette(MapPalette::FileDataGetPaletteID(PaletteID));
    MapPaletteFile::ExportPaletteFile(fileName, palette.get());
    accept();
}

void TMapPaletteFileForm::DeleteClick()
{
    QListWidgetItem *item = PaletteList->currentItem();
    if (!item)
        return;
    if (AppHooks::AskYesNoCancel(QStringLiteral("Delete Palette \"") + item->text() + QStringLiteral("\"?")) !=
        TAppAnswer::Yes)
        return;
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(QStringLiteral("DELETE FROM MapPalettes WHERE PaletteID=:ID"));
    // Deletes by ID, not by name, because several rows may carry the same description.
    q.ParamByName(QStringLiteral("ID")).SetValue(item->data(MapStoreFill::ObjectRole).toInt());
    q.ExecSQL();
    edName->clear();
    FillList();
}

namespace MapPaletteFile {

bool SavePaletteToFile(const QString &Name, const TLogPalette *LogPalette, bool Hidden, int &PaletteID, bool Quiet)
{
    try {
        // Finds rows of that name before anything is written. Without Quiet, a Yes deletes the row
        // the query stands on and the new one is appended with a fresh ID, so a replaced palette
        // does not keep its old number. PaletteID is set after Post, so a refusal or an error
        // leaves the caller's value as it was.
        auto q = PaletteByName(Name);
        if (!q->IsEmpty() && !Quiet) {
            if (AppHooks::AskYesNoCancel(QStringLiteral("Replace existing palette called \"") +
                                         dbMapUtil::FilterQuote(Name) + QStringLiteral("?")) != TAppAnswer::Yes)
                return false;
            q->Delete();
        }
        const int id = TMapManager::Instance()->GetNextID(QStringLiteral("PaletteID"));
        q->Append();
        q->FieldByName(QStringLiteral("PaletteID"))->SetAsInteger(id);
        q->FieldByName(QStringLiteral("Description"))->SetAsString(Name);
        q->FieldByName(QStringLiteral("Construct"))->SetAsString(MapPalette::LogPaletteToText(LogPalette));
        q->FieldByName(QStringLiteral("Hidden"))->SetValue(Hidden);
        q->Post();
        PaletteID = id;
        return true;
    } catch (...) {
        // No return follows this call: it has to leave by an exception, or the function would end
        // without a value.
        TMapManager::HandleException(std::current_exception(), QStringLiteral("Saving Palette"));
    }
}

bool ShowMapPaletteSaveDlg(int &PaletteID, const TLogPalette *LogPalette)
{
    TMapPaletteFileForm form;
    form.PaletteID = PaletteID;
    form.Palette = LogPalette;
    form.FillList();
    if (form.exec() != QDialog::Accepted)
        return false;
    PaletteID = form.PaletteID;
    return true;
}

bool ShowMapPaletteExportDlg()
{
    TMapPaletteFileForm form;
    form.SetExportMode();
    form.FillList();
    return form.exec() == QDialog::Accepted;
}

bool ShowMapPaletteImportDlg()
{
    // The form is never shown here; it is built for the file dialog it owns.
    TMapPaletteFileForm form;
    if (!MapUtil::DialogExecute(form.OpenDialog, Filter) || form.OpenDialog->selectedFiles().isEmpty())
        return false;
    const QString fileName = form.OpenDialog->selectedFiles().constFirst();
    QString text;
    if (!ReadText(fileName, text))
        throw EInOutError(QStringLiteral("Cannot read ") + fileName);
    const TOwnedPalette palette(MapPalette::TextToLogPalette(text));
    QInputDialog box;
    box.setWindowTitle(QStringLiteral("Import Palette"));
    box.setLabelText(QStringLiteral("Palette Name:"));
    // Proposes the file's name up to its last dot, so "reds.v2.vdp" suggests "reds.v2".
    box.setTextValue(QFileInfo(fileName).completeBaseName());
    if (box.exec() != QDialog::Accepted)
        return false;
    int id = -1;
    if (!SavePaletteToFile(box.textValue(), palette.get(), false, id, false))
        return false;
    AppHooks::ShowMessage(QStringLiteral("Palette Imported!"));
    return true;
}

void ExportPaletteFile(const QString &FileName, const TLogPalette *LogPalette)
{
    TextFiles::WriteAllText(FileName, MapPalette::LogPaletteToText(LogPalette));
}

QString ShippedPaletteFolder()
{
    // The static's initialiser registers the built-in resources once, on the first call, before
    // the path into them is handed out. The comma expression exists to give the initialiser a
    // value.
    static const bool ready = (InitPaletteResources(), true);
    Q_UNUSED(ready);
    return QStringLiteral(":/vek/map/palettes/");
}

int LoadPaletteFromFile(const QString &FileName)
{
    QString text;
    if (!ReadText(FileName, text))
        return -1;
    const TOwnedPalette palette(MapPalette::TextToLogPalette(text));
    // Stays -1 until SavePaletteToFile sets it after the row is posted.
    int id = -1;
    SavePaletteToFile(QFileInfo(FileName).completeBaseName(), palette.get(), false, id, true);
    return id;
}

} // namespace MapPaletteFile
