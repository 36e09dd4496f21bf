/*
 * Edits the text and font of a text object in a modal dialog. The form holds its own copy of the
 * style, which the replaceable font picker changes; ShowMapTextDlg writes text and style to the
 * object only after OKClick has accepted. The picker is shared by all dialogs of the process, so a
 * replacement stays in force until SetPickFontDialog is called again.
 */
#include "lib/ovmap/MapGetText.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapPickFont.h"
#include "lib/ovmapbase/MapStore.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TPickFontDialog DefaultPickFont()
{
    return [](TMapObjectStyle &Style, TMapCoordSystem System, TMapObject *Object) {
        return MapPickFont::ShowPickFontDialog(Style, System, Object, foRotated);
    };
}

// Returns a reference, so SetPickFontDialog can assign through it; the static is created on first
// use.
TPickFontDialog &PickFont()
{
    static TPickFontDialog dialog = DefaultPickFont();
    return dialog;
}

} // namespace

TMapGetTextForm::TMapGetTextForm(TMapObject *TextObject, TMapCoordSystem CoordSystem, const QString &Title,
                                 QWidget *Parent)
    : QDialog(Parent), Style(TextObject->Style()), FObject(TextObject), FCoordSystem(CoordSystem)
{
    auto *body = new QFormLayout;
    NewInput = new QLineEdit(this);
    NewInput->setObjectName(QStringLiteral("NewInput"));
    // The limit also cuts text set by code: an existing text of 60 characters shows its first 50,
    // and OK writes those 50 back.
    NewInput->setMaxLength(50);
    if (TMapPointText *text = MapGetText::FirstText(TextObject))
        NewInput->setText(text->Text());
    body->addRow(QStringLiteral("Text:"), NewInput);
    laFont = new QLabel(FontStyleDesc(Style), this);
    btnFont = new QPushButton(QStringLiteral("Pick Font..."), this);
    body->addRow(laFont, btnFont);
    btnOK = MapDialogFrame::Build(this, QStringLiteral("Get Text..."),
                                  Title.isEmpty() ? QStringLiteral("Text Input") : Title, body, 0)
                .OK;
    connect(btnFont, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PickFontClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    NewInput->setFocus();
}

void TMapGetTextForm::PickFontClick()
{
    if (PickFont() && PickFont()(Style, FCoordSystem, FObject))
        laFont->setText(FontStyleDesc(Style));
}

// Accepts any text that is not empty, including spaces alone. The focus is set before the throw,
// which leaves the method.
void TMapGetTextForm::OKClick()
{
    if (NewInput->text().isEmpty()) {
        NewInput->setFocus();
        throw Exception(QStringLiteral("No text entered!"));
    }
    accept();
}

namespace MapGetText {

// Accepts a null object and one without points. The cast gives nullptr for a first point of
// another type, so callers test the result.
TMapPointText *FirstText(TMapObject *Object)
{
    return Object && Object->PointCount() > 0 ? dynamic_cast<TMapPointText *>(Object->Point(0)) : nullptr;
}

void SetPickFontDialog(const TPickFontDialog &Dialog)
{
    PickFont() = Dialog ? Dialog : DefaultPickFont();
}

bool ShowMapTextDlg(TMapObject *TextObject, TMapCoordSystem CoordSystem, const QString &Title)
{
    // Checked before the form is built, so an object without points never opens the dialog.
    if (TextObject->PointCount() < 1)
        throw Exception(QStringLiteral("Assertion failed: no points in text object (MapGetText)"));
    TMapGetTextForm form(TextObject, CoordSystem, Title);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The point is looked up again after the dialog closes; if it is not a text point, only the
    // style is stored.
    if (TMapPointText *text = MapGetText::FirstText(TextObject))
        text->SetText(form.NewInput->text());
    TextObject->SetStyle(form.Style);
    return true;
}

} // namespace MapGetText
