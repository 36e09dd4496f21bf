#include "lib/ovcont/ovOutlookBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "lib/ovglob/AppHooks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// A rectangle from its edges, right and bottom exclusive.
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
int RightOf(const QRect &r)
{
    return r.x() + r.width();
}
int BottomOf(const QRect &r)
{
    return r.y() + r.height();
}
const QColor silver(192, 192, 192), gray(128, 128, 128);
}  // namespace

TovOutlookButton &TovOutlookPanel::AddButton(const QString &text, int imageIndex)
{
    m_buttons.push_back(std::make_unique<TovOutlookButton>());
    m_buttons.back()->Text = text;
    m_buttons.back()->ImageIndex = imageIndex;
    return *m_buttons.back();
}

TovOutlookBar::TovOutlookBar(QWidget *parent) : QWidget(parent)
{
    resize(150, height());
    setMouseTracking(true);
    TabFont = CaptionFont = font();
}

TovOutlookBar::~TovOutlookBar() = default;

TovOutlookPanel &TovOutlookBar::AddPanel(const QString &text)
{
    m_panels.push_back(std::make_unique<TovOutlookPanel>());
    m_panels.back()->Text = text;
    UpdatePanels(true);
    return *m_panels.back();
}

void TovOutlookBar::SetPanelIndex(int i)
{
    if (i == m_panelIndex)
        return;
    m_panelIndex = i;
    HotTab = HotButton = -1;
    UpdatePanels(true);
}

void TovOutlookBar::SetTabHeight(int h)
{
    m_tabHeight = h;
    UpdatePanels(true);
}

void TovOutlookBar::SetImages(TImageList *images)
{
    m_images = images;
    UpdatePanels(true);
}

void TovOutlookBar::SetSmallImages(TImageList *images)
{
    m_smallImages = images;
    UpdatePanels(true);
}

TImageList *TovOutlookBar::ListFor(const TovOutlookPanel &p) const
{
    return p.SmallImages ? m_smallImages.data() : m_images.data();
}

void TovOutlookBar::LayoutTabs()
{
    const int n = std::min(PanelCount(), MaxPanels);
    OutHeight = height() - n * m_tabHeight - 2;
    int y = 1;
    for (int i = 0; i < n; ++i) {
        TovOutlookPanel &p = *m_panels[i];
        p.TabRect = Edges(1, y, width() - 2, y + m_tabHeight - 1);
        y += m_tabHeight;
        if (i == m_panelIndex) {
            const int tabBottom = BottomOf(p.TabRect);
            OutPanelRect = Edges(1, tabBottom + 1, width() - 2, tabBottom + OutHeight);
            y += OutHeight;
        }
    }
}

void TovOutlookBar::UpdateOutPanel(bool resetScroll)
{
    const QRect &o = OutPanelRect;
    const int left = o.x(), top = o.y(), right = RightOf(o), bottom = BottomOf(o);
    UpArrowRect = Edges(right - 25, top + 5, right - 6, top + 24);
    DownArrowRect = Edges(right - 25, bottom - 25, right - 6, bottom - 6);
    UpVisible = DownVisible = false;
    LastIndex = TopIndex - 1;
    if (m_panelIndex < 0 || m_panelIndex >= std::min(PanelCount(), MaxPanels))
        return;
    TovOutlookPanel &panel = *m_panels[m_panelIndex];
    TImageList *list = ListFor(panel);
    if (panel.ButtonCount() == 0 || !list)
        return;
    const bool small = panel.SmallImages;
    const int h = list->Size.height() + (small ? 2 : 6);
    const int w = list->Size.width() + (small ? 2 : 6);
    const int step = small ? h + 7 : h + 22;
    if (resetScroll)
        TopIndex = 0;
    LastIndex = std::min((o.height() + 1) / step + TopIndex - 1, panel.ButtonCount() - 1);
    int bt = top + 2;
    for (int i = TopIndex; i <= LastIndex; ++i, bt += step) {
        TovOutlookButton &b = panel.Button(i);
        const int bl = left + 2;
        if (small) {
            b.ButtonRect = Edges(bl, bt, right - 2, bt + h + 6);
            b.ImageRect = Edges(bl + 2, bt + 2, bl + w + 4, bt + h + 4);
        } else {
            b.ButtonRect = Edges(bl, bt, right - 2, bt + h + 21);
            const int c = (o.width() - w - 4) / 2;
            b.ImageRect = Edges(bl + c, bt + 4, bl + c + w + 4, bt + h + 6);
        }
    }
    UpVisible = TopIndex > 0;
    DownVisible = LastIndex < panel.ButtonCount() - 1;
}

void TovOutlookBar::UpdatePanels(bool relayout)
{
    if (relayout) {
        LayoutTabs();
        UpdateOutPanel(true);
    }
    update();
}

int TovOutlookBar::GetPanelAtPos(const QPoint &pt) const
{
    for (int i = 0; i < std::min(PanelCount(), MaxPanels); ++i)
        if (m_panels[i]->TabRect.contains(pt))
            return i;
    return -1;
}

int TovOutlookBar::GetButtonAtPos(const QPoint &pt) const
{
    if (m_panelIndex < 0 || m_panelIndex >= PanelCount())
        return -1;
    const TovOutlookPanel &p = *m_panels[m_panelIndex];
    for (int i = TopIndex; i <= LastIndex && i < p.ButtonCount(); ++i)
        if (p.Button(i).ImageRect.contains(pt))
            return i;
    return -1;
}

int TovOutlookBar::GetButtonArea(const QPoint &pt) const
{
    if (m_panelIndex < 0 || m_panelIndex >= PanelCount())
        return -1;
    const TovOutlookPanel &p = *m_panels[m_panelIndex];
    for (int i = TopIndex; i <= LastIndex && i < p.ButtonCount(); ++i)
        if (p.Button(i).ButtonRect.contains(pt))
            return i;
    return -1;
}

void TovOutlookBar::ClickAtPos(const QPoint &pt)
{
    const int i = GetPanelAtPos(pt);
    if (i >= 0)
        SetPanelIndex(i);
}

void TovOutlookBar::StopTimer()
{
    delete m_timer;
    m_timer = nullptr;
}

void TovOutlookBar::TimedScroll()
{
    if (UpPressed && UpVisible)
        --TopIndex;
    else if (DownPressed && DownVisible)
        ++TopIndex;
    else {
        StopTimer();
        return;
    }
    UpdateOutPanel(false);
    update();
}

void TovOutlookBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (OnResize)
        AppHooks::Guarded(OnResize);
    UpdatePanels(true);
}

void TovOutlookBar::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    const int tab = GetPanelAtPos(pt);
    setCursor(tab >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (e->buttons() & Qt::LeftButton)
        return;
    if (tab != HotTab) {
        HotTab = tab;
        update();
    }
    const int area = GetButtonArea(pt);
    if (area != HotButton) {
        HotButton = area;
        update();
    }
}

void TovOutlookBar::mousePressEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    PressedTab = PressedButton = -1;
    if ((UpVisible && UpArrowRect.contains(pt)) || (DownVisible && DownArrowRect.contains(pt))) {
        (UpVisible && UpArrowRect.contains(pt) ? UpPressed : DownPressed) = true;
        StopTimer();
        m_timer = new QTimer(this);
        m_timer->setInterval(200);
        connect(m_timer, &QTimer::timeout, this, [this] { TimedScroll(); });
        m_timer->start();
        update();
        return;
    }
    const int tab = GetPanelAtPos(pt);
    if (tab >= 0) {
        PressedTab = tab;
        HotButton = -1;
    } else {
        PressedButton = GetButtonAtPos(pt);
    }
    update();
}

void TovOutlookBar::mouseReleaseEvent(QMouseEvent *)
{
    try {
        if (UpPressed || DownPressed) {
            StopTimer();
            const bool up = UpPressed;
            UpPressed = DownPressed = false;
            if (up ? UpVisible : DownVisible) {
                TopIndex += up ? -1 : 1;
                UpdateOutPanel(false);
            }
            update();
            return;
        }
        if (PressedButton >= 0) {
            const int b = PressedButton;
            PressedButton = -1;
            update();
            m_panels[m_panelIndex]->Button(b).Click();
        } else if (PressedTab >= 0) {
            const int t = PressedTab;
            PressedTab = -1;
            SetPanelIndex(t);
            update();
            m_panels[m_panelIndex]->Click();
        }
    } catch (...) {
        AppHooks::HandleException(std::current_exception());
    }
}

void TovOutlookBar::DrawTab(QPainter &p, int i, TovOutlookButtonState state)
{
    const QRect r = m_panels[i]->TabRect;
    p.fillRect(r, TabColor);
    const QRect f = r.adjusted(0, 0, -1, -1);
    QColor tl, br;
    switch (state) {
    case obRaised:
        tl = palette().color(QPalette::Light);
        br = Qt::black;
        break;
    case obFlat:
        tl = palette().color(QPalette::Midlight);
        br = palette().color(QPalette::Dark);
        break;
    case obSunken:
        tl = palette().color(QPalette::Dark);
        br = palette().color(QPalette::Light);
        break;
    }
    const int width = state == obSunken ? 2 : 1;
    for (int k = 0; k < width; ++k) {
        const QRect b = f.adjusted(k, k, -k, -k);
        p.setPen(tl);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(br);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    }
    p.setFont(TabFont);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_panels[i]->Text);
}

void TovOutlookBar::DrawButton(QPainter &p, int panel, int button, TovOutlookButtonState state)
{
    const TovOutlookPanel &pn = *m_panels[panel];
    const TovOutlookButton &b = pn.Button(button);
    const QRect f = b.ImageRect.adjusted(0, 0, -1, -1);
    const QColor tl = state == obRaised ? silver : state == obFlat ? gray : QColor(Qt::black);
    const QColor br = state == obRaised ? QColor(Qt::black) : state == obFlat ? gray : silver;
    p.setPen(tl);
    p.drawLine(f.topLeft(), f.topRight());
    p.drawLine(f.topLeft(), f.bottomLeft());
    p.setPen(br);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.topRight(), f.bottomRight());
    TImageList *list = ListFor(pn);
    const QSize size = list ? list->Size : (pn.SmallImages ? QSize(16, 16) : QSize(24, 24));
    const QPoint at(b.ImageRect.x() + (b.ImageRect.width() - size.width()) / 2,
                    b.ImageRect.y() + (b.ImageRect.height() - size.height()) / 2);
    if (list && b.ImageIndex >= 0 && b.ImageIndex < list->Images.size())
        p.drawPixmap(at, list->Images[b.ImageIndex]);
    p.setFont(CaptionFont);
    p.setPen(Qt::white);
    if (pn.SmallImages) {
        const QRect caption(RightOf(b.ImageRect) + 4, b.ButtonRect.y(), RightOf(b.ButtonRect) - RightOf(b.ImageRect) - 4,
                            b.ButtonRect.height());
        p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, b.Text);
    } else {
        const QRect caption(b.ButtonRect.x(), BottomOf(b.ImageRect) + 2, b.ButtonRect.width(),
                            BottomOf(b.ButtonRect) - BottomOf(b.ImageRect) - 2);
        p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, b.Text);
    }
}

void TovOutlookBar::DrawRaised(QPainter &p, const QRect &r)
{
    p.fillRect(r, silver);
    const QRect f = r.adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Midlight));
    p.drawLine(f.topLeft(), f.topRight());
    p.drawLine(f.topLeft(), f.bottomLeft());
    p.setPen(Qt::black);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.topRight(), f.bottomRight());
    const QRect in = f.adjusted(1, 1, -1, -1);
    p.setPen(Qt::white);
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(gray);
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

void TovOutlookBar::DrawSunken(QPainter &p, const QRect &r)
{
    p.fillRect(r, silver);
    const QRect f = r.adjusted(0, 0, -1, -1);
    p.setPen(Qt::black);
    p.drawLine(f.topLeft(), f.topRight());
    p.drawLine(f.topLeft(), f.bottomLeft());
    p.setPen(palette().color(QPalette::Midlight));
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.topRight(), f.bottomRight());
    const QRect in = f.adjusted(1, 1, -1, -1);
    p.setPen(gray);
    p.drawLine(in.topLeft(), in.topRight());
    p.drawLine(in.topLeft(), in.bottomLeft());
    p.setPen(silver);
    p.drawLine(in.bottomLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomRight());
}

void TovOutlookBar::DrawUpArrow(QPainter &p, const QRect &r)
{
    p.setPen(Qt::black);
    for (int i = 0; i < 5; ++i)
        p.drawLine(r.x() + 5 + i, r.y() + 11 - i, r.x() + 13 - i, r.y() + 11 - i);
}

void TovOutlookBar::DrawDownArrow(QPainter &p, const QRect &r)
{
    p.setPen(Qt::black);
    for (int i = 0; i < 5; ++i)
        p.drawLine(r.x() + 5 + i, r.y() + 8 + i, r.x() + 13 - i, r.y() + 8 + i);
}

void TovOutlookBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Color);
    const QRect f = rect().adjusted(0, 0, -1, -1);
    p.setPen(Qt::black);
    p.drawLine(f.topLeft(), f.topRight());
    p.drawLine(f.topLeft(), f.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.topRight(), f.bottomRight());
    LayoutTabs();
    UpdateOutPanel(false);
    for (int i = 0; i < std::min(PanelCount(), MaxPanels); ++i)
        DrawTab(p, i, i == PressedTab ? obSunken : i == HotTab ? obRaised : obFlat);
    if (m_panelIndex < 0 || m_panelIndex >= std::min(PanelCount(), MaxPanels))
        return;
    p.fillRect(OutPanelRect, Color);
    if (ListFor(*m_panels[m_panelIndex]))
        for (int b = TopIndex; b <= LastIndex; ++b)
            DrawButton(p, m_panelIndex, b, b == PressedButton ? obSunken : b == HotButton ? obRaised : obFlat);
    if (UpVisible) {
        UpPressed ? DrawSunken(p, UpArrowRect) : DrawRaised(p, UpArrowRect);
        DrawUpArrow(p, UpArrowRect);
    }
    if (DownVisible) {
        DownPressed ? DrawSunken(p, DownArrowRect) : DrawRaised(p, DownArrowRect);
        DrawDownArrow(p, DownArrowRect);
    }
}
