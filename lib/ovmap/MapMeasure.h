#pragma once
// The Measuring window: the figures of the measurement a map view is making, in a small stay-on-top window that
// lives once for the process. Hiding it ends measuring in every map view.

#include <QWidget>

class QLabel;
struct TMapMeasure;

class TMapMeasureForm : public QWidget {
    Q_OBJECT
public:
    explicit TMapMeasureForm(QWidget *Parent = nullptr);
    QLabel *laDistance, *laEW, *laNS, *laCumDist, *laBearing, *laArea;
    void Fill(const TMapMeasure &Measure);

protected:
    void hideEvent(QHideEvent *Event) override;
};

namespace MapMeasure {

// The window, once UpdateMeasureForm made it; else nullptr.
TMapMeasureForm *MeasureForm();
// Shows or hides the window when it exists.
void ShowMeasureForm(bool Visible);
// Makes the window when needed, fills and shows it.
void UpdateMeasureForm(const TMapMeasure &Measure);
// "%s  (%.2f°)": the compass point and the bearing.
QString BearingText(double Bearing);
// Frees the window (the process's end, and tests).
void FreeMeasureForm();

} // namespace MapMeasure
