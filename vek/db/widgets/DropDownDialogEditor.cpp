/*
 * A trailing action inside the line edit serves as the picker button, and its trigger is passed on
 * as Picked, so the owner supplies the dialog. The button starts hidden to match the initial
 * bsNone style.
 */
#include "vek/db/widgets/DropDownDialogEditor.h"

#include "platform/db/DB.h"

#include <QAction>
#include <QCoreApplication>

TDropDownDialogEditor::TDropDownDialogEditor(QWidget *Parent) : QLineEdit(Parent)
{
    FButton = addAction(QIcon(), QLineEdit::TrailingPosition);
    FButton->setText(QStringLiteral("..."));
    FButton->setObjectName(QStringLiteral("EditButton"));
    FButton->setVisible(false);
    connect(FButton, &QAction::triggered, this, &TDropDownDialogEditor::Picked);
}

void TDropDownDialogEditor::SetButtonStyle(TButtonStyle Style)
{
    FStyle = Style;
    FButton->setVisible(Style != bsNone);
}

namespace PadGlobals {

namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("PadGlobals", Text);
}

} // namespace

void ConfigureBatchLocationColumn(QWidget *Editor, TField *Field, bool BatchNumbers, bool Locations)
{
    const bool tracked = BatchNumbers || Locations;
    // The cast yields nullptr for a null Editor as well as for another class, so both just skip
    // the button.
    if (auto *editor = qobject_cast<TDropDownDialogEditor *>(Editor))
        editor->SetButtonStyle(tracked ? TDropDownDialogEditor::bsEllipsis : TDropDownDialogEditor::bsNone);
    if (!Field)
        return;
    // With neither flag set the caption is still the batch number one, while the button is hidden.
    if (BatchNumbers && Locations)
        Field->SetDisplayLabel(Tr("Batch # and~Location"));
    else if (Locations)
        Field->SetDisplayLabel(Tr("Location"));
    else
        Field->SetDisplayLabel(Tr("Batch~Number"));
}

} // namespace PadGlobals
