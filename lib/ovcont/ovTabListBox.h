#pragma once
// A list box that expands tab characters in its items at tab stops given in dialog units.

#include <QListWidget>

class TTabListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TTabListBox(QWidget *parent = nullptr);

    // Stops in dialog units (a quarter of the average character width each). One stop repeats every
    // that many units; several are absolute positions.
    void SetTabStops(const QList<quint16> &stops);
    // Pixel offsets at which the tab-separated parts of text start.
    QList<int> SegmentOffsets(const QString &text) const;

private:
    int DialogUnitsToPixels(int units) const;
    QList<quint16> m_stops;
};
