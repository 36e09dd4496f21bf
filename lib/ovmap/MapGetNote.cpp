/*
 * Edits a note through a modal dialog that works on copies. The constructor loads the text and a
 * copy of the style, the font picker changes only that copy, and ShowMapNoteDlg writes both back
 * after OKClick has accepted the dialog. On Cancel neither is written.
 */
#include "lib/ovmap/MapGetNote.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapGetText.h"
#include "lib/ovmap/MapPickFont.h"
#include "lib/ovmapbase/MapStore.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMapGetNoteForm::TMapGetNoteForm(TMapObject *Note, TMapCoordSystem CoordSystem, QWidget *Parent)
    : QDialog(Parent), Style(Note->Style()), FNote(Note), FCoordSystem(CoordSystem)
{
    auto *body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("Enter your text:"), this));
    meText = new QPlainTextEdit(this);
    // A first point that is not a TMapPointText gives nullptr, and the memo starts empty.
    if (TMapPointText *text = MapGetText::FirstText(Note))
        meText->setPlainText(text->Text());
    body->addWidget(meText);
    laFont = new QLabel(FontStyleDesc(Style), this);
    btnFont = new QPushButton(QStringLiteral("Pick Font..."), this);
    body->addWidget(laFont);
    body->addWidget(btnFont);
    btnOK = MapDialogFrame::Build(this, QString(), QStringLiteral("Text Input"), body, 32600).OK;
    connect(btnFont, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PickFontClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

void TMapGetNoteForm::PickFontClick()
{
    // The label is refreshed only when the picker reports a change, so it keeps describing Style.
    if (MapPickFont::ShowPickFontDialog(Style, FCoordSystem, FNote, 0))
        laFont->setText(FontStyleDesc(Style));
}

void TMapGetNoteForm::OKClick()
{
    // Only a truly empty memo is refused; spaces or a line break pass. The throw skips accept(),
    // so the dialog stays open.
    if (meText->toPlainText().isEmpty()) {
        meText->setFocus();
        throw Exception(QStringLiteral("No text entered!"));
    }
    accept();
}

namespace MapGetNote {

bool ShowMapNoteDlg(TMapObject *Note, TMapCoordSystem CoordSystem)
{
    if (Note->PointCount() < 1)
        throw Exception(QStringLiteral("Assertion failed: no points in note object (MapGetNote)"));
    TMapGetNoteForm form(Note, CoordSystem);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Without a text point the typed text is dropped and only the style is set.
    if (TMapPointText *text = MapGetText::FirstText(Note))
        text->SetText(form.meText->toPlainText());
    Note->SetStyle(form.Style);
    return true;
}

} // namespace MapGetNote
