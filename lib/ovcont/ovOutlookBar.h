#pragma once
// A navigation bar: a column of tabs, one of them open on a scrollable list of image buttons.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TovOutlookBar;

// Images of one size, addressed by index.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QSize size, QObject *parent = nullptr) : QObject(parent), Size(size) {}
    QSize Size;
    QList<QPixmap> Images;
};

enum TovOutlookButtonState { obRaised, obFlat, obSunken };

class TovOutlookButton {
public:
    int Tag = 0;
    QString Text;
    int ImageIndex = -1;
    std::function<void(TovOutlookButton *sender)> OnClick;
    QRect ButtonRect;  // the whole button, also the caption area
    QRect ImageRect;   // the image frame
    void Click()
    {
        if (OnClick)
            OnClick(this);
    }
};

class TovOutlookPanel {
public:
    QString Text;
    bool SmallImages = false;
    std::function<void(TovOutlookPanel *sender)> OnClick;
    QRect TabRect;
    TovOutlookButton &AddButton(const QString &text, int imageIndex = -1);
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    TovOutlookButton &Button(int i) const { return *m_buttons[i]; }
    void Click()
    {
        if (OnClick)
            OnClick(this);
    }

private:
    std::vector<std::unique_ptr<TovOutlookButton>> m_buttons;
};

class TovOutlookBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxPanels = 128;

    explicit TovOutlookBar(QWidget *parent = nullptr);
    ~TovOutlookBar() override;

    TovOutlookPanel &AddPanel(const QString &text);
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    TovOutlookPanel &Panel(int i) const { return *m_panels[i]; }

    int PanelIndex() const { return m_panelIndex; }
    void SetPanelIndex(int i);
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int h);
    void SetImages(TImageList *images);
    void SetSmallImages(TImageList *images);
    QColor Color = QColor(128, 128, 128);
    QColor TabColor = QColor(192, 192, 192);
    QFont TabFont, CaptionFont;
    std::function<void()> OnResize;

    // Lays the bar out again (tabs, the open panel, scroll position) and repaints it.
    void UpdatePanels(bool relayout);
    int GetPanelAtPos(const QPoint &pt) const;
    int GetButtonAtPos(const QPoint &pt) const;  // image frame hit
    int GetButtonArea(const QPoint &pt) const;   // whole button hit
    void ClickAtPos(const QPoint &pt);
    void TimedScroll();

    // Layout state, in pixels.
    int OutHeight = 0;
    QRect OutPanelRect, UpArrowRect, DownArrowRect;
    int TopIndex = 0, LastIndex = -1;
    bool UpVisible = false, DownVisible = false, UpPressed = false, DownPressed = false;
    int PressedTab = -1, PressedButton = -1, HotTab = -1, HotButton = -1;
    QTimer *ScrollTimer() const { return m_timer; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void LayoutTabs();
    void UpdateOutPanel(bool resetScroll);
    TImageList *ListFor(const TovOutlookPanel &p) const;
    void DrawTab(QPainter &p, int i, TovOutlookButtonState state);
    void DrawButton(QPainter &p, int panel, int button, TovOutlookButtonState state);
    void DrawRaised(QPainter &p, const QRect &r);
    void DrawSunken(QPainter &p, const QRect &r);
    void DrawUpArrow(QPainter &p, const QRect &r);
    void DrawDownArrow(QPainter &p, const QRect &r);
    void StopTimer();

    std::vector<std::unique_ptr<TovOutlookPanel>> m_panels;
    int m_panelIndex = 0;
    int m_tabHeight = 23;
    QPointer<TImageList> m_images, m_smallImages;
    QTimer *m_timer = nullptr;
};
