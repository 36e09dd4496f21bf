/*
 * Asks where exported layers go and which objects go with them. The constructor fills the dialog
 * from stored settings, Pick and leaving the edit pass the text through the same helpers, and OK
 * closes it only once a target is entered. ShowMapExportLayersDlg() runs the dialog, copies the
 * answers to the caller's references and stores the target for next time. The extension handed in
 * decides between file and folder mode, and so which helper and which setting are used.
 */
#include "lib/ovmap/MapExportLayers.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapFileChoice.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A file and a folder are remembered under separate keys, so an export of one kind doesn't replace
// the other's default.
const QString LastFile = QStringLiteral("ME_LastFile");
const QString LastFolder = QStringLiteral("ME_LastPath");

// Replaces the extension Name already has, or adds one: "roads.txt" with ".dxf" loses its last 4
// characters and becomes "roads.dxf", as does plain "roads". Only what follows the last dot of the
// file name counts, so "site.v2.dxf" stays as it is and a dot in a folder's name does no harm.
QString WithExtension(const QString &Name, const QString &Extension)
{
    if (Name.isEmpty() || Extension.isEmpty())
        return Name;
    const QFileInfo info(Name);
    const QString stem = info.suffix().isEmpty() ? Name : Name.left(Name.size() - info.suffix().size() - 1);
    return stem + (Extension.startsWith(QLatin1Char('.')) ? Extension : QString(QLatin1Char('.') + Extension));
}

// An empty folder stays empty: a slash added to it would name the root folder, and OKClick() could
// no longer tell that nothing was chosen.
QString WithSlash(const QString &Folder)
{
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

} // namespace

TMapExportLayersForm::TMapExportLayersForm(const QString &Extension, const QString &FilterDescription, QWidget *Parent)
    : QDialog(Parent), FExtension(Extension), FFilterDescription(FilterDescription)
{
    auto *body = new QVBoxLayout;
    auto *intro = new QLabel(QStringLiteral(
        "This export function exports objects from layers which are currently visible.    This can be further "
        "restricted by zooming into only a particular section of your map.   Choose which objects should be exported "
        "from the options below..."));
    intro->setWordWrap(true);
    body->addWidget(intro);
    rbRestrict = new QRadioButton(QStringLiteral("&Restrict to currently visible objects"));
    rbRestrict->setChecked(true);
    body->addWidget(rbRestrict);
    auto *restrictNote = new QLabel(QStringLiteral("Choose this option if you have 'zoomed' into a particular part of "
                                                   "your map, and only want to export this section."));
    restrictNote->setWordWrap(true);
    body->addWidget(restrictNote);
    cbRestrict = new QComboBox;
    cbRestrict->addItems({QStringLiteral("Include partially displayed objects"),
                          QStringLiteral("Exclude partially displayed objects")});
    // Entry 1 excludes partly shown objects. ShowMapExportLayersDlg() reads the choice by index,
    // so the order of the two entries has to stay.
    cbRestrict->setCurrentIndex(1);
    body->addWidget(cbRestrict);
    rbAll = new QRadioButton(QStringLiteral("&Export all objects on visible layers"));
    body->addWidget(rbAll);
    auto *allNote = new QLabel(QStringLiteral("This option will export all objects on currently selected visible "
                                              "layers, even if they are not within your current view."));
    allNote->setWordWrap(true);
    body->addWidget(allNote);
    laInfo1 = new QLabel(QStringLiteral("Each layer is exported to a filename of the same name."));
    laInfo2 = new QLabel(QStringLiteral("Filename to save exported data to:"));
    body->addWidget(laInfo1);
    body->addWidget(laInfo2);
    auto *row = new QHBoxLayout;
    edDir = new QLineEdit;
    btDir = new QPushButton(QStringLiteral("Pick..."));
    row->addWidget(edDir);
    row->addWidget(btDir);
    body->addLayout(row);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Export"), QStringLiteral("Export"), body, 34700);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    // Names a scripted run gives its steps to.
    setObjectName(QStringLiteral("MapExportLayersForm"));
    rbRestrict->setObjectName(QStringLiteral("rbRestrict"));
    rbAll->setObjectName(QStringLiteral("rbAll"));
    cbRestrict->setObjectName(QStringLiteral("cbRestrict"));
    edDir->setObjectName(QStringLiteral("edDir"));
    btDir->setObjectName(QStringLiteral("btDir"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The combo box starts enabled and rbRestrict starts checked, so the two agree before the
    // first toggle.
    connect(rbRestrict, &QRadioButton::toggled, this, [this](bool On) { cbRestrict->setEnabled(On); });
    // OKClick() can throw, and an exception must not pass through Qt's signal delivery, so the
    // button handlers run inside AppHooks::Guarded.
    connect(btDir, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PickClick(); }); });
    connect(edDir, &QLineEdit::editingFinished, this, [this] { EditExit(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    if (FolderMode()) {
        laInfo1->hide();
        laInfo2->setText(QStringLiteral("Folder to save exported data to:"));
        edDir->setText(WithSlash(ConfigFiler::GetConfigString(LastFolder, QString())));
        edDir->setReadOnly(true);
        edDir->setEnabled(false);
        edDir->setFocusPolicy(Qt::NoFocus);
        btDir->setFocus();
    } else {
        edDir->setText(WithExtension(ConfigFiler::GetConfigString(LastFile, QString()), FExtension));
    }
}

void TMapExportLayersForm::EditExit()
{
    edDir->setText(FolderMode() ? WithSlash(edDir->text()) : WithExtension(edDir->text(), FExtension));
}

QString TMapExportLayersForm::PickFilter() const
{
    // Builds "Name|pattern" pairs. Without a description, "dxf" and ".dxf" both give "*.dxf
    // Files|*.dxf|All Files (*.*)|*.*"; a description takes the place of the first name.
    const QString ext = FExtension.startsWith(QLatin1Char('.')) ? FExtension : QString(QLatin1Char('.') + FExtension);
    const QString first = FFilterDescription.isEmpty() ? QString(QLatin1Char('*') + ext + QStringLiteral(" Files|*") + ext)
                                                       : QString(FFilterDescription + QStringLiteral("|*") + ext);
    return first + QStringLiteral("|All Files (*.*)|*.*");
}

void TMapExportLayersForm::PickClick()
{
    MapFileChoice::TFileChoice choice;
    if (FolderMode()) {
        choice.Kind = MapFileChoice::ckFolder;
        if (!MapFileChoice::Choose(choice))
            return;
        // Choose() stores this itself after its own dialog, but not when an installed chooser gave
        // the answer.
        ConfigFiler::SetConfigString(QStringLiteral("MA_LastPath"), choice.Files.constFirst());
        edDir->setText(WithSlash(choice.Files.constFirst()));
        return;
    }
    choice.Kind = MapFileChoice::ckSave;
    choice.Filter = PickFilter();
    choice.Start = ConfigFiler::GetConfigString(LastFile, QString());
    // A cancelled choice leaves the edit as it was. A name picked under "All Files" still gets the
    // dialog's extension.
    if (MapFileChoice::Choose(choice))
        edDir->setText(WithExtension(choice.Files.constFirst(), FExtension));
}

void TMapExportLayersForm::OKClick()
{
    // Nothing chosen yet is the user's to mend, not an error: a note, and the dialog stays.
    if (edDir->text().trimmed().isEmpty()) {
        AppHooks::ShowMessage(QStringLiteral("Please enter a filename..."));
        return;
    }
    // A click made by code doesn't take the focus from the edit, so EditExit() may not have run;
    // the extension is put on here too.
    if (!FolderMode())
        edDir->setText(WithExtension(edDir->text(), FExtension));
    if (!rbRestrict->isChecked() && !rbAll->isChecked())
        throw Exception(QStringLiteral("Please choose an export option..."));
    accept();
}

namespace MapExportLayers {

bool ShowMapExportLayersDlg(QString &FileName, bool &Restrict, bool &IncludePartial, const QString &Extension,
                            const QString &FilterDescription)
{
    TMapExportLayersForm form(Extension, FilterDescription);
    // The caller's FileName is only a suggestion, used when no earlier file is stored.
    if (!form.FolderMode() && form.edDir->text().isEmpty())
        form.edDir->setText(WithExtension(FileName, Extension));
    // On Cancel the three references keep the caller's values and no setting is written here.
    if (form.exec() != QDialog::Accepted)
        return false;
    QString text = form.edDir->text();
    if (form.FolderMode())
        text = WithSlash(text);
    FileName = text;
    // IncludePartial follows the combo box even when Restrict is false, so it has a meaning only
    // together with Restrict.
    Restrict = form.rbRestrict->isChecked();
    IncludePartial = form.cbRestrict->currentIndex() == 0;
    // The slash added in folder mode matters here: absolutePath() of "/data/out/" is "/data/out",
    // while "/data/out" would give "/data".
    ConfigFiler::SetConfigString(QStringLiteral("MA_LastPath"), QFileInfo(text).absolutePath());
    ConfigFiler::SetConfigString(form.FolderMode() ? LastFolder : LastFile, text);
    return true;
}

} // namespace MapExportLayers
