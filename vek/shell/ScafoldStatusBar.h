#pragma once
// The main window's status bar: a row of fixed-width panels (Qt has none, so the bar draws them itself). Panel 0
// shows the long hint of the control under the mouse and, during long database work, the progress bar; panel 1 the
// farm filter state or the progress caption; panels 2 to 4 are the legend panels a docked diary view adds (raised =
// off, lowered = on), 5 a filler. Clicks and hints on the legend panels go to the docked view.

#include <QColor>
#include <QList>
#include <QStatusBar>
#include <QString>

#include <functional>

// One panel; the bevel tells a legend panel's state.
struct TStatusPanel {
    int Width = 50;
    QString Text;
    bool Lowered = false;
    bool OwnerDraw = false;
};

// The view docked in the main panel, as the status bar sees it.
enum class TDockedViewKind { None, PdkYear, PdkYearBudget, PadDiary, PastureBudget, LSDiary, Other };

class TScafoldStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TScafoldStatusBar(QWidget *Parent = nullptr);

    QList<TStatusPanel> &Panels() { return FPanels; }
    const QList<TStatusPanel> &Panels() const { return FPanels; }
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    QString PanelText(int Index) const;
    void SetPanelText(int Index, const QString &Text);
    // The panel's rectangle in the bar.
    QRect PanelRect(int Index) const;

    // Panel 2, 3 or 4 under X (both borders belong to the panel; the first match wins), or -1. LastPanel limits
    // the panels tested.
    int HitTest(int X, int LastPanel = 4) const;

    // ---- Colours (set from the colour scheme)
    QColor BarColour = QColor(212, 208, 200);
    QColor BarTextColour = Qt::black;
    QColor HighlightColour = Qt::white;
    QColor HighlightTextColour = Qt::black;
    QColor DimTextColour = QColor(128, 128, 128);

    // ---- What the bar needs to know of the program (set by the main window)
    // The docked view; None when nothing is docked.
    std::function<TDockedViewKind()> DockedView;
    bool CropDiaryEdition = false;
    bool CropOnlyEdition = false;
    bool LivestockFeatures = false;
    // Paddock views, livestock diary exist (for the hints).
    std::function<bool()> PaddockViewExists;
    std::function<bool()> LSDiaryExists;
    // The record-kind colour of an actual (0), plan (1) or recommendation (2) record.
    std::function<QColor(int Kind)> RecordKindColour;
    // Clicks handed to the docked view: the record toggle of a paddock view (panel 2 actuals, 3 plans,
    // 4 recommendations), the pasture budget view's panel click, the livestock diary's rebuild.
    std::function<void(int Panel)> PaddockLegendClick;
    std::function<void(int Panel)> PastureBudgetPanelClick;
    std::function<void()> RebuildLivestockNumbers;

    // ---- The handlers (public so that tests can drive them by co-ordinates)
    void StatusBar1MouseDown(int X, int Y);
    void StatusBar1MouseMove(int X, int Y);
    // The hint the bar shows now (empty: hints off).
    QString CurrentHint() const { return FHint; }
    // How a panel is drawn: background, text colour, bold, centred.
    struct TPanelLook {
        QColor Background;
        QColor Text;
        bool Bold = false;
        bool Centred = false;
        bool Drawn = false;
    };
    TPanelLook PanelLook(int Index) const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    QSize sizeHint() const override;

private:
    void CancelHint();
    TDockedViewKind Docked() const;

    QList<TStatusPanel> FPanels;
    QString FHint;
};

namespace ScafoldStatusBar {

// The main window's note panel of long work (Scafold::TStatusNote): a lowered panel with Text and Width after
// panel 1, added once; panel 1 narrows to make room and widens again when it goes.
void ShowStatusNote(bool Show, const QString &Text, int Width);

} // namespace ScafoldStatusBar
