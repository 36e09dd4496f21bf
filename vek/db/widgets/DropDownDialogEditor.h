#pragma once
// The drop-down dialog editor of a grid column: a line edit whose button (shown in the ellipsis style, or hidden)
// opens a picker; Picked fires on the button. Also the batch column of the entry grids.

#include <QLineEdit>

class QAction;
class TField;

class TDropDownDialogEditor : public QLineEdit {
    Q_OBJECT
public:
    enum TButtonStyle { bsNone, bsEllipsis };
    explicit TDropDownDialogEditor(QWidget *Parent = nullptr);
    TButtonStyle ButtonStyle() const { return FStyle; }
    void SetButtonStyle(TButtonStyle Style);
Q_SIGNALS:
    void Picked();

private:
    QAction *FButton;
    TButtonStyle FStyle = bsNone;
};

namespace PadGlobals {

// The picker button and caption of a grid's batch column: Editor shows its button (ellipsis style) while either
// is tracked; the field's display label follows what is tracked. Only a drop-down dialog editor is styled; Editor
// and Field may be nullptr.
void ConfigureBatchLocationColumn(QWidget *Editor, TField *Field, bool BatchNumbers, bool Locations);

} // namespace PadGlobals
