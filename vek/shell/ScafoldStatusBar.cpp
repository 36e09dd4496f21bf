#include "vek/shell/ScafoldStatusBar.h"

#include "vek/base/Scafold.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyle>

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TScafoldStatusBar::TScafoldStatusBar(QWidget *Parent) : QStatusBar(Parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    setMouseTracking(true);
    TStatusPanel hint;
    hint.Width = 240;
    TStatusPanel filter;
    filter.Width = 159;
    filter.OwnerDraw = true;
    filter.Text = QStringLiteral("Farm Filter Status :");
    FPanels = {hint, filter};
}

QSize TScafoldStatusBar::sizeHint() const
{
    return QSize(QStatusBar::sizeHint().width(), fontMetrics().height() + 8);
}

QString TScafoldStatusBar::PanelText(int Index) const
{
    return Index >= 0 && Index < FPanels.size() ? FPanels[Index].Text : QString();
}

void TScafoldStatusBar::SetPanelText(int Index, const QString &Text)
{
    if (Index < 0 || Index >= FPanels.size())
        return;
    FPanels[Index].Text = Text;
    update();
}

QRect TScafoldStatusBar::PanelRect(int Index) const
{
    int left = 0;
    for (int i = 0; i < Index && i < FPanels.size(); ++i)
        left += FPanels[i].Width;
    // The last panel takes the rest of the bar.
    const int width =
        Index == FPanels.size() - 1 ? qMax(FPanels[Index].Width, this->width() - left) : FPanels.value(Index).Width;
    return QRect(left, 0, width, height());
}

int TScafoldStatusBar::HitTest(int X, int LastPanel) const
{
    if (FPanels.size() < 3)
        return -1;
    int left = FPanels[0].Width + FPanels[1].Width;
    for (int i = 2; i <= LastPanel && i < FPanels.size() && i <= 4; ++i) {
        const int right = left + FPanels[i].Width;
        if (X >= left && X <= right)
            return i;
        left = right;
    }
    return -1;
}

TDockedViewKind TScafoldStatusBar::Docked() const
{
    return DockedView ? DockedView() : TDockedViewKind::None;
}

TScafoldStatusBar::TPanelLook TScafoldStatusBar::PanelLook(int Index) const
{
    TPanelLook look;
    if (Index < 0 || Index >= FPanels.size())
        return look;
    const TStatusPanel &panel = FPanels[Index];
    if (Index == 1 && FPanels.size() > 1) {
        look = {BarColour, HighlightTextColour, false, false, true};
        return look;
    }
    if (Index == 0)
        return look;
    const TDockedViewKind view = Docked();
    if (CropDiaryEdition || view == TDockedViewKind::None)
        return look;
    switch (view) {
    case TDockedViewKind::PdkYear:
    case TDockedViewKind::PdkYearBudget:
    case TDockedViewKind::PadDiary:
        if (FPanels.size() < 3)
            return look;
        if (panel.Lowered) {
            QColor text = palette().color(QPalette::WindowText);
            if (Index >= 2 && Index <= 4)
                text = RecordKindColour ? RecordKindColour(Index - 2)
                                        : (Index == 2   ? QColor(Qt::black)
                                           : Index == 3 ? QColor(Qt::red)
                                                        : QColor(Qt::blue));
            look = {HighlightColour, text, true, true, true};
        } else {
            look = {BarColour, DimTextColour, false, true, true};
        }
        return look;
    case TDockedViewKind::PastureBudget:
        if (CropOnlyEdition)
            return look;
        look = panel.Lowered ? TPanelLook{HighlightColour, HighlightTextColour, true, true, true}
                             : TPanelLook{BarColour, DimTextColour, false, true, true};
        return look;
    case TDockedViewKind::LSDiary:
        if (CropOnlyEdition)
            return look;
        return {BarColour, Qt::red, false, true, true};
    default:
        return look;
    }
}

void TScafoldStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BarColour);
    for (int i = 0; i < FPanels.size(); ++i) {
        const QRect r = PanelRect(i);
        if (r.width() <= 0)
            continue;
        const TPanelLook look = PanelLook(i);
        QColor text = BarTextColour;
        bool bold = false;
        bool centred = false;
        if (look.Drawn) {
            painter.fillRect(r, look.Background);
            text = look.Text;
            bold = look.Bold;
            centred = look.Centred;
        }
        // Bevel: lowered panels look pressed in.
        painter.setPen(FPanels[i].Lowered ? palette().color(QPalette::Dark) : palette().color(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(FPanels[i].Lowered ? palette().color(QPalette::Light) : palette().color(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        QFont font = this->font();
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(text);
        const QRect textRect = r.adjusted(2, 0, -2, 0);
        const QString shown = painter.fontMetrics().elidedText(FPanels[i].Text, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine | (centred ? Qt::AlignHCenter : Qt::AlignLeft),
                         shown);
    }
}

void TScafoldStatusBar::StatusBar1MouseDown(int X, int)
{
    const TDockedViewKind view = Docked();
    if (CropDiaryEdition || view == TDockedViewKind::None)
        return;
    if (view == TDockedViewKind::PdkYear || view == TDockedViewKind::PadDiary) {
        const int panel = HitTest(X);
        if (panel >= 2 && PaddockLegendClick)
            PaddockLegendClick(panel);
        return;
    }
    if (CropOnlyEdition)
        return;
    if (view == TDockedViewKind::PastureBudget) {
        const int panel = HitTest(X);
        if (panel >= 2 && !FPanels[panel].Lowered && PastureBudgetPanelClick)
            PastureBudgetPanelClick(panel);
    } else if (view == TDockedViewKind::LSDiary && LivestockFeatures) {
        if (HitTest(X, 2) == 2 && RebuildLivestockNumbers)
            RebuildLivestockNumbers();
    }
}

void TScafoldStatusBar::CancelHint()
{
    QToolTip::hideText();
    FHint.clear();
    setToolTip(QString());
}

void TScafoldStatusBar::StatusBar1MouseMove(int X, int Y)
{
    const bool paddockView = PaddockViewExists && PaddockViewExists();
    const bool lsDiary = LSDiaryExists && LSDiaryExists();
    if (FPanels.size() < 3 || (!paddockView && LivestockFeatures && !lsDiary)) {
        CancelHint();
        return;
    }
    const int panel = HitTest(X, FPanels.size() > 3 ? 4 : 2);
    if (panel < 0) {
        CancelHint();
        return;
    }
    QString text;
    if (LivestockFeatures && !CropOnlyEdition && lsDiary && Docked() == TDockedViewKind::LSDiary) {
        if (panel == 2)
            text = QStringLiteral("Click to Rebuild Livestock Numbers");
    } else {
        const QString kind = panel == 2   ? QStringLiteral("Actual")
                             : panel == 3 ? QStringLiteral("Plan")
                                          : QStringLiteral("Recommendation");
        text = (FPanels[panel].Lowered ? QStringLiteral("Click to hide %1 records")
                                       : QStringLiteral("Click to show %1 records"))
                   .arg(kind) +
               QStringLiteral("...");
    }
    if (text != FHint) {
        QToolTip::hideText();
        FHint = text;
        setToolTip(text);
        if (isVisible() && !text.isEmpty())
            QToolTip::showText(mapToGlobal(QPoint(X, Y)), text, this);
    }
}

void TScafoldStatusBar::mousePressEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    StatusBar1MouseDown(p.x(), p.y());
    QStatusBar::mousePressEvent(Event);
}

void TScafoldStatusBar::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    StatusBar1MouseMove(p.x(), p.y());
    QStatusBar::mouseMoveEvent(Event);
}

namespace ScafoldStatusBar {

void ShowStatusNote(bool Show, const QString &Text, int Width)
{
    auto *window = dynamic_cast<QMainWindow *>(Scafold::ScafoldForm());
    if (!window)
        return;
    auto *bar = qobject_cast<TScafoldStatusBar *>(window->statusBar());
    if (!bar)
        return;
    QList<TStatusPanel> &panels = bar->Panels();
    while (panels.size() < 2)
        panels.append(TStatusPanel());
    int margin = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (margin <= 0)
        margin = 20;
    const int client = window->width();
    if (Show) {
        if (panels.size() < 3) {
            TStatusPanel panel;
            panel.Text = Text;
            panel.Width = Width;
            panel.Lowered = true;
            panel.OwnerDraw = true;
            panels.append(panel);
            bar->setToolTip(panel.Text);
        }
        panels[1].Width = client - panels[0].Width - panels[2].Width - margin - 1;
    } else {
        while (panels.size() > 2)
            panels.removeLast();
        panels[1].Width = client - panels[0].Width - margin;
        bar->setToolTip(QString());
    }
    bar->repaint();
    QCoreApplication::processEvents();
}

} // namespace ScafoldStatusBar
