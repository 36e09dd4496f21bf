/*
 * Runs two modal dialogs of the print designer: one edits the texts and fonts of the labels in a
 * title block, the other picks a map scale from a computed list. ShowMapPrintTitleDlg copies texts
 * and styles into its form and, only after OK, changes, creates or deletes label objects to match.
 * Label i sits in grid row i + 1 under the heading row, and RowStyles is indexed by that same row
 * number. ShowPickScaleDlg fills its list from the map's width and the allowed printed widths, and
 * hands the choice back through its reference parameter.
 */
#include "lib/ovmap/MapPrintTitle.h"

#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapPickFont.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlobal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Sets the grid's rows, the size of RowStyles and the largest label list accepted, so these stay
// in step.
constexpr int MaxLabels = 6;

// A positive Height is a font height in millimetres; the default of -1 keeps the font size that
// InitStyle gives.
TMapObjectStyle DefaultStyle(int Height = -1)
{
    TMapObjectStyle style;
    InitStyle(style);
    if (Height > 0) {
        style.stFontUnits = fuFontMillimetres;
        style.stFontHeight = Height;
    }
    return style;
}

// A null label, one without points or one whose first point is not text all give an empty string,
// so a missing label simply shows as a blank field.
QString LabelText(const TMapObject *Label)
{
    if (!Label || Label->PointCount() < 1)
        return {};
    const auto *p = dynamic_cast<const TMapPointText *>(Label->Point(0));
    return p ? p->Text() : QString();
}

// Label must not be null and must have a point. Existing flags are kept and ofModified is added to
// them.
void SetLabelText(TMapObject *Label, const QString &Text)
{
    if (auto *p = dynamic_cast<TMapPointText *>(Label->Point(0)))
        p->SetText(Text);
    Label->SetFlags(Label->Flags() | ofModified);
}

// The bounds are updated last, once the style and the text point they depend on are in place.
TMapObject *NewLabel(TMapLayer *Layer, const TMapObjectStyle &Style, double X, double Y, const QString &Text)
{
    auto *label = new TMapObject(Layer, 6);
    label->SetStyle(Style);
    TMapPointText::Create(label, X, Y, 0, Text);
    label->UpdateBounds();
    return label;
}

// An existing special label takes the text (or goes when it is empty); a missing one is made when there is text.
void WriteSpecial(TMapLayer *Layer, TMapObject *Label, const QString &Text, const TMapObjectStyle *Style,
                  const TMapObjectStyle &NewStyle, double X, double Y)
{
    if (Label) {
        if (Text.isEmpty()) {
            // The caller's pointer is dead after this, so it must not be used once the field has
            // been emptied.
            delete Label;
            return;
        }
        // A null Style keeps the font the label already has; date and preparer pass null because
        // the form offers a font button only for the title.
        if (Style)
            Label->SetStyle(*Style);
        SetLabelText(Label, Text);
    } else if (!Text.isEmpty()) {
        // X and Y serve new labels only; an existing one stays where the user has put it.
        NewLabel(Layer, NewStyle, X, Y, Text);
    }
}

} // namespace

// Hands out a reference to one shared function, so assigning to it replaces the picker behind all
// the font buttons.
std::function<bool(TMapObjectStyle &Style)> &TMapPrintTitleForm::PickFont()
{
    static std::function<bool(TMapObjectStyle &)> pick = [](TMapObjectStyle &Style) {
        return MapPickFont::ShowPickFontDialog(Style, mcLoMetric, nullptr, 0);
    };
    return pick;
}

TMapPrintTitleForm::TMapPrintTitleForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapPrintTitleForm"));
    setWindowTitle(QStringLiteral("Title Block"));
    edTitle = new QLineEdit(this);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    edDate = new QLineEdit(this);
    edDate->setObjectName(QStringLiteral("edDate"));
    edWho = new QLineEdit(this);
    edWho->setObjectName(QStringLiteral("edWho"));
    btTitleStyle = new QPushButton(QStringLiteral("Font..."), this);
    btTitleStyle->setObjectName(QStringLiteral("btTitleStyle"));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(edTitle);
    titleRow->addWidget(btTitleStyle);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Title:"), titleRow);
    form->addRow(QStringLiteral("Date:"), edDate);
    form->addRow(QStringLiteral("Prepared By:"), edWho);
    sgLabels = new TovStringGrid(this);
    sgLabels->setObjectName(QStringLiteral("sgLabels"));
    sgLabels->SetColCount(1);
    // One row more than MaxLabels, because row 0 holds the "Label Lines" heading.
    sgLabels->SetRowCount(MaxLabels + 1);
    sgLabels->SetTitles({QStringLiteral("Label Lines")});
    sgLabels->setEllipseColumn(0);
    sgLabels->SetColWidths(0, 360);
    sgLabels->setMinimumHeight(190);
    // Sized like the grid so that a row number is also the index here; entry 0 belongs to the
    // heading and is never read.
    RowStyles.resize(MaxLabels + 1, DefaultStyle());
    btAll = new QPushButton(QStringLiteral("&Choose 1 font for all..."), this);
    btAll->setObjectName(QStringLiteral("btAll"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btAll);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(sgLabels);
    main->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { AppHooks::Guarded([] { MapGlobal::MappingHelpContext(34206); }); });
    connect(btTitleStyle, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PickFont()(TitleStyle); }); });
    connect(btAll, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            // The choice is made on a local style and copied only when the picker returns true, so
            // a cancelled choice leaves the separate row fonts alone. It starts from the default
            // font, not from a row's, and the title's font is not touched.
            TMapObjectStyle style = DefaultStyle();
            if (PickFont()(style))
                for (TMapObjectStyle &row : RowStyles)
                    row = style;
        });
    });
    sgLabels->OnEllipseClick = [this](TovStringGrid *Grid) {
        const int row = Grid->Row();
        // Keeps the heading row, or no row at all, from being used as an index into RowStyles.
        if (row >= 1 && row <= MaxLabels)
            PickFont()(RowStyles[size_t(row)]);
    };
}

QString TMapPrintTitleForm::LabelLine(int Row) const
{
    return sgLabels->Cells(0, Row);
}

void TMapPrintTitleForm::SetLabelLine(int Row, const QString &Text)
{
    sgLabels->SetCells(0, Row, Text);
}

TMapPickScaleForm::TMapPickScaleForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapPickScaleForm"));
    setWindowTitle(QStringLiteral("Scale Picker"));
    lbScales = new QListWidget(this);
    lbScales->setObjectName(QStringLiteral("lbScales"));
    edScale = new QLineEdit(QStringLiteral("0"), this);
    edScale->setObjectName(QStringLiteral("edScale"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *edit = new QHBoxLayout;
    edit->addWidget(new QLabel(QStringLiteral("Scale -  1:"), this));
    edit->addWidget(edScale);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lbScales);
    main->addLayout(edit);
    main->addLayout(buttons);
    connect(lbScales, &QListWidget::currentRowChanged, this, [this](int Row) {
        // The scale is read from the item's data, which spares parsing the "1:n" text. With no
        // current row, item() gives null and the field keeps its number.
        if (QListWidgetItem *item = lbScales->item(Row))
            edScale->setText(QString::number(item->data(Qt::UserRole).toInt()));
    });
    connect(lbScales, &QListWidget::itemDoubleClicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Lists scales from the largest print to the smallest. MapWidth is in millimetres on the ground
// and the two widths are in centimetres on paper: 2000000 with widths of 5 and 20 runs from about
// 1:10000 up to, but not including, 1:40000. A MinWidth or MaxWidth of 0 or less leaves the list
// empty.
void TMapPickScaleForm::FillScaleSizes(double MapWidth, double MinWidth, double MaxWidth, double Current)
{
    lbScales->clear();
    int selected = -1;
    int previous = 0;
    const double last = MinWidth > 0 ? MapWidth / (MinWidth * 10) : 0;
    double s = MaxWidth > 0 ? RoundScale(MapWidth / (MaxWidth * 10)) : 0;
    while (s > 0 && s < last) {
        // The printed width in centimetres comes from the unrounded scale: 2000000 at 12345 is
        // 16.2, shown as 16.
        const int p = int(std::round(MapWidth / s / 10));
        const int r = RoundScale(s);
        // Neighbouring steps can round to the same scale; only the first of them gets a row.
        if (r != previous) {
            const QString text = QStringLiteral("1:%1   (%2 cm)").arg(r).arg(p);
            if (lbScales->count() == 0 || lbScales->item(lbScales->count() - 1)->text() != text) {
                auto *item = new QListWidgetItem(text, lbScales);
                item->setData(Qt::UserRole, r);
                // Ends on the last row whose scale is not above Current: with rows 5000, 10000 and
                // 20000 and a Current of 12000 it is 10000. It stays -1, no selection, when every
                // row is above.
                if (r <= Current)
                    selected = lbScales->count() - 1;
            }
            previous = r;
        }
        // Stops after the first row that prints about 1 cm wide or less, even if MinWidth would
        // allow more.
        if (p < 2)
            break;
        s += GetScaleAdjustment(s);
    }
    // Without the blocker, selecting the row would overwrite edScale with that row's rounded
    // scale.
    const QSignalBlocker block(lbScales);
    lbScales->setCurrentRow(selected);
}

void TMapPickScaleForm::OKClick()
{
    // A row must be selected, but the number is taken from the edit field, so a scale typed after
    // picking a row wins. accept() comes last, once Scale holds the converted number.
    if (lbScales->currentRow() < 0) {
        AppHooks::ShowMessage(QStringLiteral("Please pick a scale, or select Cancel..."));
        return;
    }
    Scale = SysUtils::StrToInt(edScale->text().trimmed());
    accept();
}

namespace MapPrintTitle {

// Returns true after OK. Labels may have been deleted by then, so the caller has to collect them
// again instead of reusing its list or pointers.
bool ShowMapPrintTitleDlg(TMapLayer *Layer, const QList<TMapObject *> &Labels, const TMapRect &Rect,
                          TMapObject *TitleLabel, TMapObject *DateLabel, TMapObject *WhoLabel)
{
    // Checked before the form is filled, as a seventh label would have neither a grid row nor a
    // RowStyles entry.
    if (Labels.size() > MaxLabels)
        throw Exception(QStringLiteral("Sorry - maximum of %1 labels").arg(MaxLabels));
    TMapPrintTitleForm form;
    for (int i = 0; i < Labels.size(); ++i) {
        form.SetLabelLine(i + 1, LabelText(Labels[i]));
        form.RowStyles[size_t(i + 1)] = Labels[i]->Style();
    }
    form.TitleStyle = TitleLabel ? TitleLabel->Style() : DefaultStyle(5);
    form.edTitle->setText(LabelText(TitleLabel));
    form.edDate->setText(LabelText(DateLabel));
    form.edWho->setText(LabelText(WhoLabel));
    for (TMapObject *special : {TitleLabel, DateLabel, WhoLabel})
        if (special)
            special->SetFlags(special->Flags() | ofModified);
    if (form.exec() != QDialog::Accepted)
        return false;

    // Y grows upwards in tenths of a millimetre, so the first new label starts 5 mm below the top
    // edge.
    double x = Rect.West, y = Rect.North - 50;
    for (int row = 1; row <= MaxLabels; ++row) {
        const QString text = form.LabelLine(row);
        const TMapObjectStyle &style = form.RowStyles[size_t(row)];
        TMapObject *label = row - 1 < Labels.size() ? Labels[row - 1] : nullptr;
        if (!text.isEmpty()) {
            if (label) {
                label->SetStyle(style);
                SetLabelText(label, text);
                // The position moves to the existing label, so that a new one in the next row
                // lands beneath it and not at the default place.
                x = label->Point(0)->GetX();
                y = label->Point(0)->GetY();
            } else {
                NewLabel(Layer, style, x, y, text);
            }
            // Moves down two and a half font heights: after a label at y 500 with a height of 40,
            // a new one goes to 400. Blank rows skip this and leave no gap.
            y -= 2.5 * GetFontHeight(style, mcLoMetric);
        } else if (label) {
            delete label;
        }
    }
    WriteSpecial(Layer, TitleLabel, form.edTitle->text(), &form.TitleStyle, form.TitleStyle, Rect.West,
                 Rect.North - 5);
    WriteSpecial(Layer, DateLabel, form.edDate->text(), nullptr, DefaultStyle(4), Rect.West, Rect.South + 40);
    // A new preparer label starts 4 mm right of the middle, level with the date: West 0 and East
    // 1000 give x = 540.
    WriteSpecial(Layer, WhoLabel, form.edWho->text(), nullptr, DefaultStyle(4), (Rect.West + Rect.East) / 2 + 40,
                 Rect.South + 40);
    return true;
}

bool ShowPickScaleDlg(double MapWidth, double MinWidth, double MaxWidth, double &Scale)
{
    TMapPickScaleForm form;
    form.FillScaleSizes(MapWidth, MinWidth, MaxWidth, Scale);
    // Set after the list is filled so that the field shows the current scale itself, to the
    // nearest whole number. Scale changes only after OK.
    form.edScale->setText(QString::number(std::lround(Scale)));
    if (form.exec() != QDialog::Accepted)
        return false;
    Scale = form.Scale;
    return true;
}

} // namespace MapPrintTitle
