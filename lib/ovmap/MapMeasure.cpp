/*
 * Shows the figures of a measurement in one small floating window shared by the program. The
 * window is made by the first UpdateMeasureForm, which fills and shows it, and it lives until
 * FreeMeasureForm. Hiding it also ends measuring in the map views.
 */
#include "lib/ovmap/MapMeasure.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapView.h"
#include "platform/rtl/SysUtils.h"

#include <QFormLayout>
#include <QLabel>

namespace {

// Returns a reference to the pointer itself, so that creating and freeing the window can assign
// through it.
TMapMeasureForm *&TheForm()
{
    static TMapMeasureForm *form = nullptr;
    return form;
}

} // namespace

TMapMeasureForm::TMapMeasureForm(QWidget *Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Measure"));
    auto *layout = new QFormLayout(this);
    // Adds one captioned line and hands back its value label, which Fill later writes to.
    const auto row = [this, layout](const QString &Caption) {
        auto *value = new QLabel(this);
        value->setMinimumWidth(140);
        layout->addRow(Caption, value);
        return value;
    };
    laDistance = row(QStringLiteral("Distance:"));
    laEW = row(QStringLiteral("East/West:"));
    laNS = row(QStringLiteral("North/South:"));
    laCumDist = row(QStringLiteral("Cumulative:"));
    laBearing = row(QStringLiteral("Bearing:"));
    laArea = row(QStringLiteral("Area:"));
}

void TMapMeasureForm::Fill(const TMapMeasure &Measure)
{
    laDistance->setText(MapCoords::BestTextDistance(Measure.Distance));
    laEW->setText(MapCoords::BestTextDistance(Measure.XDistance));
    laNS->setText(MapCoords::BestTextDistance(Measure.YDistance));
    laCumDist->setText(MapCoords::BestTextDistance(Measure.TotalDistance));
    laBearing->setText(MapMeasure::BearingText(Measure.Bearing));
    laArea->setText(MapCoords::BestTextArea(Measure.Area));
}

void TMapMeasureForm::hideEvent(QHideEvent *Event)
{
    QWidget::hideEvent(Event);
    // Goes through all registered views, not just the one measured in, and skips those that are no
    // TMapView or have no editor. Only the two distance measuring modes are switched to selecting;
    // other modes are left as they are.
    for (int i = 0; i < ViewManager::Count(); ++i)
        if (auto *view = dynamic_cast<TMapView *>(ViewManager::View(i)))
            if (view->Edit() && (view->Edit()->EditMode() == emMeasureDistance ||
                                 view->Edit()->EditMode() == emMeasureDistanceGotFirst))
                AppHooks::Guarded([view] { view->Edit()->SetEditMode(emSelectObject); });
}

namespace MapMeasure {

// Null until the first measurement is shown and again after FreeMeasureForm.
TMapMeasureForm *MeasureForm()
{
    return TheForm();
}

void ShowMeasureForm(bool Visible)
{
    // Never creates the window, so a call before the first measurement does nothing.
    if (TheForm())
        TheForm()->setVisible(Visible);
}

void UpdateMeasureForm(const TMapMeasure &Measure)
{
    if (!TheForm())
        TheForm() = new TMapMeasureForm();
    TheForm()->Fill(Measure);
    TheForm()->show();
}

QString BearingText(double Bearing)
{
    // A bearing of 90 ends in "(90.00°)" after the compass text and two spaces.
    return SysUtils::Format(QStringLiteral("%s  (%.2f\u00B0)"), MapCoords::DegToCompass(Bearing), Bearing);
}

void FreeMeasureForm()
{
    delete TheForm();
    // Reset so that the next update makes a new window instead of using the deleted one.
    TheForm() = nullptr;
}

} // namespace MapMeasure
