// The dialogs for styles not made of lines and fills: the symbol picker with its linked label, the point style,
// the font picker in map and page systems, and the note editor.

#include "lib/ovmap/MapGetNote.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmap/MapPickFont.h"
#include "lib/ovmap/MapPickSymbol.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace MapViewFixture;

namespace {

using MapStyleDialogs = MapViewTest;

// One picker is driven through successive edits of the same two symbols, so each block starts from
// the state the previous one left: the label is renamed, removed, then created afresh.
TEST_F(MapStyleDialogs, TheSymbolPickerAndItsLinkedLabel)
{
    // The non-empty text makes CreateSymbol add a second object, the label, whose ID is kept in
    // the symbol's ExtraID. The other symbol gets an empty text and serves as the unlabelled case.
    TMapObject *tank = TMapObject::CreateSymbol(Lower, 150.1, -30.1, 0, QLatin1Char('T'), 0xFF, 12, fuFontFixed,
                                                QStringLiteral("Tank 1"), 0, 10, fuFontFixed);
    TMapObject *other = TMapObject::CreateSymbol(Lower, 150.2, -30.2, 0, QLatin1Char('!'), 0, 8, fuFontImperial,
                                                 QString(), 0, 10, fuFontFixed);
    TMapObject *label = M->FindObjectID(tank->ExtraID);
    // An assertion rather than an expectation, because the pointer is dereferenced further down.
    ASSERT_NE(label, nullptr);
    {
        TMapPickSymbolForm form(tank, mcWGS84);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose Symbol"));
        EXPECT_EQ(form.grSymbols->rowCount(), 5);
        EXPECT_EQ(form.grSymbols->columnCount(), 13);
        // The cells run along the rows. Counting straight on from '!' in the first cell, the last
        // of the 65 would be 'a'; it is 'k', so the table skips some characters and a cell cannot
        // be computed from the character code alone.
        EXPECT_EQ(form.grSymbols->item(0, 1)->text(), QStringLiteral("\""));
        EXPECT_EQ(form.grSymbols->item(4, 12)->text(), QStringLiteral("k"));
        EXPECT_EQ(form.SelectedSymbol(), QLatin1Char('T'));
        EXPECT_EQ(form.edText->text(), QStringLiteral("Tank 1"));
        EXPECT_EQ(form.seHeight->value(), 12);
        form.show();
        // The picture is written only when the variable is set, so an ordinary run leaves no file
        // behind.
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapPickSymbol.png"));
    }
    // Imperial shows as points; a character not in the table takes the first cell.
    TMapObjectStyle odd = other->Style();
    odd.stFillChar = u'~';
    other->SetStyle(odd);
    {
        TMapPickSymbolForm form(other, mcWGS84);
        EXPECT_EQ(form.cbUnits->currentIndex(), 0);
        EXPECT_EQ(form.SelectedSymbol(), QLatin1Char('!'));
        EXPECT_EQ(form.edText->text(), QString());
    }

    // OK: the label follows the text, all attributes go to the layer's symbols, each counted.
    WhenShown<TMapPickSymbolForm>([](TMapPickSymbolForm *Form) {
        Form->SelectSymbol(QLatin1Char('#'));
        Form->seHeight->setValue(20);
        Form->edText->setText(QStringLiteral("Tank 2"));
        Form->cbAllToLayer->setChecked(true);
        Form->btnOK->click();
    });
    // The tank is counted twice: once for its own change and once more in the pass over the layer,
    // which also reaches the other symbol, giving 1 + 2 = 3.
    EXPECT_EQ(MapPickSymbol::ShowPickSymbolDlg(tank, mcWGS84), 3) << "the symbol, then both symbols of its layer";
    EXPECT_EQ(tank->Style().stFillChar, u'#');
    EXPECT_EQ(other->Style().stFillChar, u'#');
    EXPECT_EQ(other->Style().stFontHeight, 20);
    // The label found at the start is still the same object; its text is changed in place instead
    // of the label being replaced.
    EXPECT_EQ(static_cast<TMapPointText *>(label->Point(0))->Text(), QStringLiteral("Tank 2"));
    // Emptied: the label goes and the link with it. Typed again: a new label just below, linked both ways.
    WhenShown<TMapPickSymbolForm>([](TMapPickSymbolForm *Form) {
        Form->edText->clear();
        Form->btnOK->click();
    });
    EXPECT_EQ(MapPickSymbol::ShowPickSymbolDlg(tank, mcWGS84), 1);
    EXPECT_EQ(tank->ExtraID, 0);
    // Only the two symbols remain. The old label has left the layer, so its pointer must not be
    // used from here on.
    EXPECT_EQ(Lower->Objects().Count(), 2);
    // A height in metres makes the label's offset depend on the conversion to map units, which is
    // compared below.
    TMapObjectStyle mm = tank->Style();
    mm.stFontUnits = fuFontMetres;
    mm.stFontHeight = 100;
    tank->SetStyle(mm);
    WhenShown<TMapPickSymbolForm>([](TMapPickSymbolForm *Form) {
        Form->edText->setText(QStringLiteral("New tank"));
        Form->btnOK->click();
    });
    EXPECT_EQ(MapPickSymbol::ShowPickSymbolDlg(tank, mcWGS84), 1);
    TMapObject *created = M->FindObjectID(tank->ExtraID);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->ObjectType, 6);
    EXPECT_EQ(created->ExtraID, tank->GetID());
    EXPECT_EQ(created->Point(0)->GetX(), tank->Point(0)->GetX());
    // Y grows northward, so a label below the symbol has the smaller Y, by exactly one font height
    // of the symbol.
    EXPECT_NEAR(tank->Point(0)->GetY() - created->Point(0)->GetY(), GetFontHeight(tank->Style(), mcWGS84), 1e-12);
    // Without this, a height of zero would let the comparison above pass with the label lying on
    // top of the symbol.
    EXPECT_GT(GetFontHeight(tank->Style(), mcWGS84), 0);
    // Cancel changes nothing.
    WhenShown<TMapPickSymbolForm>([](TMapPickSymbolForm *Form) { Form->reject(); });
    EXPECT_EQ(MapPickSymbol::ShowPickSymbolDlg(tank, mcWGS84), 0);

    // Without a layer there is no text to give.
    TMapObject bare(5);
    TMapPickSymbolForm form(&bare, mcWGS84);
    // The form is never shown here, so isVisible would be false for every child; isVisibleTo tells
    // whether the field was hidden explicitly.
    EXPECT_FALSE(form.edText->isVisibleTo(&form));
    EXPECT_FALSE(form.cbAllToLayer->isVisibleTo(&form));
}

TEST_F(MapStyleDialogs, ThePointStyleKeepsTransparencyAsOneStyle)
{
    TMapObject *a = TMapObject::CreatePoint(Lower, 150.1, -30.1, 0, 0xFF, QString(), 0, 10, fuFontFixed);
    TMapObject *b = TMapObject::CreatePoint(Lower, 150.2, -30.1, 0, 0xFF00, QString(), 0, 10, fuFontFixed);
    // The first point starts with mfClear and the dialog shows it as transparent, but saving
    // writes mfTransparentChar, so the two fill styles end up as one.
    TMapObjectStyle clear = a->Style();
    clear.stFillStyle = mfClear;
    a->SetStyle(clear);
    // The answer is queued before the dialog opens because the apply button asks its question
    // while the dialog is still running.
    Hooks.Answers << TAppAnswer::Yes;
    WhenShown<TMapPickPointStyleForm>([](TMapPickPointStyleForm *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Point Style"));
        EXPECT_TRUE(Form->cbTransparent->isChecked());
        Form->btnApplyLayer->click();
        Form->btnOK->click();
    });
    EXPECT_TRUE(MapPickSymbol::ShowPointStyleDlg(a));
    EXPECT_EQ(a->Style().stFillStyle, mfTransparentChar);
    EXPECT_EQ(b->Style().stFillStyle, mfTransparentChar) << "applied to the layer's points";
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Apply current style to all points on \"Paddocks\"?"));
    EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("2 points updated"));
    WhenShown<TMapPickPointStyleForm>([](TMapPickPointStyleForm *Form) {
        Form->cbTransparent->click();
        Form->reject();
    });
    // The box is toggled before the cancel, so an unchanged style shows that the click alone
    // writes nothing to the point.
    EXPECT_FALSE(MapPickSymbol::ShowPointStyleDlg(a));
    EXPECT_EQ(a->Style().stFillStyle, mfTransparentChar);
}

TEST_F(MapStyleDialogs, TheFontPickerInMapAndPageSystems)
{
    TMapObjectStyle style;
    InitStyle(style);
    style.stFontUnits = fuFontMetres;
    // The escapement is in tenths of a degree and the spin box in whole degrees: -125 shows as
    // -12, where rounding down would give -13, and is saved as -120. Merely accepting the dialog
    // can therefore drop a fraction of a degree.
    style.stFontEscapement = -125;
    style.stFontHeight = 12;
    {
        TMapPickFontForm form(style, mcLoMetric, nullptr);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Font Picker"));
        EXPECT_EQ(form.cbUnits->count(), 3) << "a page offers points, millimetres and centimetres";
        // Metres are not among a page's units, so nothing is selected, and GetFontStyle then has
        // to keep the unit it was given.
        EXPECT_EQ(form.cbUnits->currentIndex(), -1);
        EXPECT_EQ(form.seRotation->value(), -12) << "truncated toward zero";
        EXPECT_FALSE(form.btnApplyLayer->isEnabled());
        form.GetFontStyle();
        EXPECT_EQ(form.Style.stFontUnits, fuFontMetres);
        EXPECT_EQ(form.Style.stFontEscapement, -120);
        // The compass: right of the centre is 0, above it 90, left 180, below -90.
        const QPoint c(form.pbCompass->width() / 2, form.pbCompass->height() / 2);
        // Widget Y grows downward, so the click at -20 lies above the centre and must give 90, not
        // -90.
        const std::pair<QPoint, int> clicks[] = {
            {c + QPoint(20, 0), 0}, {c + QPoint(0, -20), 90}, {c + QPoint(-20, 0), 180}, {c + QPoint(0, 20), -90}};
        for (const auto &[at, rotation] : clicks) {
            form.CompassClick(at.x(), at.y());
            EXPECT_EQ(form.seRotation->value(), rotation) << at.x() << "," << at.y();
        }
    }
    style.stFontUnits = fuFontImperial;
    TMapPickFontForm form(style, mcWGS84, nullptr);
    EXPECT_EQ(form.cbUnits->count(), 5);
    EXPECT_EQ(form.cbUnits->currentIndex(), 0);
    form.GetFontStyle();
    EXPECT_EQ(form.Style.stFontUnits, fuFontFixed) << "imperial is saved as points";

    // Apply to the layer's texts of the same size; Cancel afterwards still says something changed.
    TMapObject *a = TMapObject::CreateLabel(Lower, 150.1, -30.1, 0, QStringLiteral("A"), 0, 10, fuFontFixed);
    TMapObject *b = TMapObject::CreateLabel(Lower, 150.1, -30.2, 0, QStringLiteral("B"), 0, 14, fuFontFixed);
    // The note has the same size as the first label, to show that the layer pass covers notes as
    // well, although the question speaks only of labels.
    auto *note = new TMapObject(Lower, 7);
    TMapPointText::Create(note, 150.2, -30.2, 0, QStringLiteral("Note"));
    TMapObjectStyle ns = note->Style();
    ns.stFontHeight = 10;
    ns.stFontUnits = fuFontFixed;
    note->SetStyle(ns);
    Hooks.Answers << TAppAnswer::Yes;
    TMapObjectStyle edited = a->Style();
    WhenShown<TMapPickFontForm>([](TMapPickFontForm *Form) {
        EXPECT_TRUE(Form->btnApplyLayer->isEnabled());
        Form->seHeight->setValue(18);
        Form->cbBold->setChecked(true);
        // Same size means the size before editing: 10 matches the first label and the note, which
        // become 18, while the label of 14 stays. Matching against the newly typed 18 would find
        // none of them.
        Form->cbSameSize->setChecked(true);
        Form->btnApplyLayer->click();
        Form->reject();
    });
    // The result is true despite the cancel because the layer was already changed, so a caller
    // cannot take true to mean that its own style was updated.
    EXPECT_TRUE(MapPickFont::ShowPickFontDialog(edited, mcWGS84, a, 0));
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Apply this font style to all labels on \"Paddocks\"?"));
    EXPECT_EQ(a->Style().stFontHeight, 18);
    EXPECT_TRUE(a->Style().stFontStyle & fsBold);
    EXPECT_EQ(note->Style().stFontHeight, 18);
    EXPECT_EQ(b->Style().stFontHeight, 14) << "another size is left alone";
    EXPECT_EQ(edited.stFontHeight, 10) << "Cancel keeps the caller's style";
    WhenShown<TMapPickFontForm>([](TMapPickFontForm *Form) { Form->reject(); });
    EXPECT_FALSE(MapPickFont::ShowPickFontDialog(edited, mcWGS84, a, 0));
}

TEST_F(MapStyleDialogs, TheNoteEditorNeedsText)
{
    auto *note = new TMapObject(Lower, 7);
    TMapPointText::Create(note, 150.2, -30.2, 0, QStringLiteral("Spray"));
    // A second point with an empty text; the editor is expected to show and save the text of the
    // first point only.
    TMapPointText::Create(note, 150.3, -30.3, 0, QString());
    WhenShown<TMapGetNoteForm>([this](TMapGetNoteForm *Form) {
        EXPECT_EQ(Form->meText->toPlainText(), QStringLiteral("Spray"));
        Form->meText->clear();
        // With no text, OK reports the error and leaves the dialog open, which the remaining steps
        // of this callback rely on.
        Form->btnOK->click();
        EXPECT_EQ(Hooks.Errors.takeLast(), QStringLiteral("No text entered!"));
        Form->meText->setPlainText(QStringLiteral("Spray in autumn"));
        // The inner handler must be in place before the font button is clicked, since that click
        // does not return until the font picker closes.
        WhenShown<TMapPickFontForm>([](TMapPickFontForm *Font) {
            Font->seHeight->setValue(22);
            Font->btnOK->click();
        });
        Form->btnFont->click();
        EXPECT_TRUE(Form->laFont->text().contains(QStringLiteral("22")));
        Form->btnOK->click();
    });
    EXPECT_TRUE(MapGetNote::ShowMapNoteDlg(note, mcWGS84));
    EXPECT_EQ(static_cast<TMapPointText *>(note->Point(0))->Text(), QStringLiteral("Spray in autumn"));
    EXPECT_EQ(note->Style().stFontHeight, 22);
    TMapObject empty(7);
    // A note without points has no text to edit and must raise an exception; the marker string
    // stands for a call that ended normally.
    EXPECT_NE(TestSupport::MessageOf([&] { MapGetNote::ShowMapNoteDlg(&empty, mcWGS84); }),
              QStringLiteral("<no exception>"));
}

} // namespace
