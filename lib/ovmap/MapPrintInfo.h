#pragma once
// The Printer Info window: what the device behind a painter reports about itself, as value lines (sizes,
// resolution, colours) and capability lines (what it can draw), for the print designer's diagnostics.

#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

class QPaintDevice;
class QPlainTextEdit;
class QPushButton;

namespace MapPrintInfo {

// One device's answers: a value per value index in the order of the listing (none where the platform has no
// such measure), and the five capability masks.
struct TDeviceCaps {
    std::vector<std::optional<int>> Values;
    int RasterCaps = 0, CurveCaps = 0, LineCaps = 0, PolygonalCaps = 0, TextCaps = 0;
};

// The measures the paint device gives (physical page size and offsets from a printer only); the capability
// masks are those of the painter, which draws alike on every device.
TDeviceCaps DeviceCaps(QPaintDevice *Device);
// The window's lines: the value lines, then the capability lines of each mask.
QStringList DeviceInfoLines(const TDeviceCaps &Caps);
// The window for the device, shown modally; True when closed with OK.
bool ShowPrintInfoDlg(QPaintDevice *Device);

} // namespace MapPrintInfo

class TMapPrintInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPrintInfoForm(QWidget *Parent = nullptr);
    QPlainTextEdit *Memo1;
    QPushButton *btnOK;
};
