#pragma once
// Two small dialogs of the area page's map: the colours of its selection highlighting, and the paddock or crop a
// newly drawn sub-area belongs to.

#include "vek/paddocks/forms/AreaMapColours.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TAreaInfo;
class TMapObject;

// "Area Selection - Map Configuration Options": four colour rows, identified by their controls' tag (0 selected
// paddocks, 1 selected crops, 2 selectable crops, 3 selectable un-cropped areas, the last not shown).
class TMapAreaConfigForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapAreaConfigForm(QWidget *Parent = nullptr);

    void SetColours(const TAreaMapColours &Colours);
    TAreaMapColours Colours() const;
    QFrame *Shape(int Tag) const;
    QPushButton *btSelect(int Tag) const;
    QPushButton *btOK() const { return FOK; }
    // Opens the colour dialog on the row of the control's tag; another tag does nothing.
    void SelectColour(QObject *Control);

    // The colour dialog; tests answer for it (Registry::Entry<TColourPicker>()). True when a colour was chosen.
    struct TColourPicker : std::function<bool(QColor &Colour)> {
        using std::function<bool(QColor &Colour)>::function;
    };

private:
    TMapColor FColours[4] = {};
    QFrame *FShapes[4] = {};
    QPushButton *FSelect[4] = {};
    QWidget *FRows[4] = {};
    QPushButton *FOK, *FCancel;
};

// "Sub Area Assign": the job's paddocks or the season's cropped areas to pick the drawn sub-area's parent from.
class TPickAreaParentForm : public QDialog {
    Q_OBJECT
public:
    enum TOption : int { poCrops = 1, poPaddocks = 2, poJobAreasOnly = 4, poOpenOnCrops = 8 };
    TPickAreaParentForm(const QString &Year, int CropPdkID, const QString &CropCode, int PdkID, int Options,
                        QWidget *Parent = nullptr);
    ~TPickAreaParentForm() override;

    QListWidget *lbAreas() const { return FList; }
    QRadioButton *rbPaddocks() const { return FPaddocks; }
    QRadioButton *rbCrops() const { return FCrops; }
    QPushButton *btOK() const { return FOK; }
    // The picked item's area; null before OK.
    TAreaInfo *PickedArea() const;
    int LinkID() const { return FLinkID; }
    void OKClick();
    void ShowList(bool Crops);

private:
    QString FYear;
    int FCropPdkID, FPdkID, FOptions;
    QString FCropCode;
    int FLinkID = 0;
    QListWidget *FList;
    QRadioButton *FPaddocks, *FCrops;
    QPushButton *FOK, *FCancel, *FHelp;
};

namespace MapAreaDialogs {

// The colour options; on OK the four colours are taken (the hidden row keeps the value it was given) and true.
bool ShowMapAreaConfigDialog(TAreaMapColours &Colours);
// The parent of a drawn sub-area: on OK Area is a new copy of the picked item with the object's area in square
// metres (3 decimals) and the link ID chosen (the one of a sub-area already drawn for that area in the job, else a
// new map ID).
bool PickAreaParent(TMapObject *Object, const QString &Year, int CropPdkID, std::unique_ptr<TAreaInfo> &Area,
                    int Options, const QString &CropCode, int PdkID);

} // namespace MapAreaDialogs
