#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// An icon made the first time something draws or measures it, then kept: what it takes to make (a font loaded, a
// picture read and scaled) is not paid while a window is built, nor at all when it is never shown. `Sizes`, where
// given, answers what sizes the icon has without making it.
class TDeferredIconEngine : public QIconEngine {
public:
    TDeferredIconEngine(QString Key, std::function<QIcon()> Make, QList<QSize> Sizes = {})
        : m_key(std::move(Key)), m_make(std::move(Make)), m_sizes(std::move(Sizes))
    {
    }

    void paint(QPainter *Painter, const QRect &Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        Made().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
    }
    QPixmap pixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return Made().pixmap(Size, Mode, State);
    }
    QPixmap scaledPixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State, qreal Scale) override
    {
        return Made().pixmap(Size, Scale, Mode, State);
    }
    QSize actualSize(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return Made().actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override
    {
        return m_sizes.isEmpty() ? Made().availableSizes(Mode, State) : m_sizes;
    }
    // Never null: what it makes is drawn or built into the toolkit.
    bool isNull() override { return false; }
    QString key() const override { return m_key; }
    // A copy shares the icon once made.
    QIconEngine *clone() const override { return new TDeferredIconEngine(*this); }

private:
    const QIcon &Made()
    {
        if (!m_made)
            m_made = m_make();
        return *m_made;
    }

    QString m_key;
    std::function<QIcon()> m_make;
    QList<QSize> m_sizes;
    std::optional<QIcon> m_made;
};
