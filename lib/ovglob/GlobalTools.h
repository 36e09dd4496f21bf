#pragma once
// The application-wide colour scheme (ovGlobal), the per-form styling component that applies it
// (TovGlobalForm, named "ovGlobalForm1" on every form) and the styled panel (TovCustomPanel / TovPanel).

#include "lib/ovutil/ovColors.h"

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TDataSet;
class TDBGrid;
class TStringGrid;
class TMultiOutline;
class QAbstractButton;
struct TRegTree;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// One role of a surface: background colour and font (with its colour).
class TStyle {
public:
    TColor Color = clBtnFace;
    QFont Font;
    TColor FontColor = clBlack;
};

// One surface: its five roles.
class TControlStyle {
public:
    TStyle Title, Fixed, Normal, ReadOnly, Required;
    TStyle &Role(int i);
    static const QStringList &RoleNames(); // "Title", "Fixed", "Normal", "ReadOnly", "Required"
};

class TovGlobal {
public:
    // The new object becomes ovGlobal; the one it replaces is freed by its owner (see GlobalTools::InitUnit).
    TovGlobal();
    ~TovGlobal();
    TovGlobal(const TovGlobal &) = delete;
    TovGlobal &operator=(const TovGlobal &) = delete;

    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    bool FlatStyle = false;
    int ShadowX = 7;
    int ShadowY = 6;
    TColor ShadowColor = clGray;
    QString Texture;
    QString ToolbarTexture;
    bool UseGlyphs = true;
    bool UsePanelBevels = false;
    bool UseShadows = true;
    std::function<void(QWidget *sender)> OnExecute;
    std::function<void(QWidget *sender)> OnSaveFormDimensions;
    std::function<void(QWidget *sender)> OnLoadFormDimensions;

    TControlStyle DBGridStyle, StringGridStyle, OutlineStyle, FormStyle, DialogStyle;
    int MarginTop = 0, MarginLeft = 0, MarginBottom = 0, MarginRight = 0, StairCaseX = 0, StairCaseY = 0;
    QImage TextureBitmap;
    QImage ToolbarBitmap;
    std::array<QImage, 5> GlyphBitmaps;
    // The five 10 x 10 shadow tiles tinted for the scheme, transparent where the source is white:
    // bottom-left corner, bottom edge, bottom-right corner, right edge, top-right corner.
    std::array<QImage, 5> ShadowImages;
    QString ColourDepth; // "High" or "256"
    QString SchemeName;
    TDataSet *SchemeDataSet = nullptr;

    void SetScheme(const QString &name);
    QString GetScheme() const;
    void ApplySchemeGlobally();
    void LoadFromFile(const QString &name);
    void SaveToFile(const QString &name);
    void LoadFromDatabase(const QString &name, TDataSet *dataSet);
    void SaveToDatabase(const QString &name, TDataSet *dataSet);
    void CopyRegistryToDatabase(TDataSet *dataSet);
    void PrepareShadowImageList();
    static void Blend(const QImage &bitmap1, const QImage &bitmap2, QImage &result, double amount);
    const QList<QColor> &GetPalette();
    void SetTextureFileName(const QString &name);
    void SetToolbarTextureFileName(const QString &name);
    void SetFlatStyle(bool flat);
    void SetPanelBevels(bool value) { UsePanelBevels = value; }
    void SetShadows(bool value) { UseShadows = value; }
    void SetOnLoadFormDimensions(std::function<void(QWidget *)> event) { OnLoadFormDimensions = std::move(event); }
    void SetOnSaveFormDimensions(std::function<void(QWidget *)> event) { OnSaveFormDimensions = std::move(event); }
    static QString FlatText(const QString &text);

private:
    QImage FShadowSource;
    QList<QColor> FPalette;
};

// The one scheme object; null before GlobalTools::InitUnit and after DoneUnit.
extern TovGlobal *ovGlobal;

namespace GlobalTools {

// Creates ovGlobal (loading the scheme "Default"); called once the application object exists. Calling it
// again replaces the scheme object.
void InitUnit();
void DoneUnit();

// The 200 entries of the shared palette, all different; the first sixteen are fixed.
const std::array<TColor, 200> &ovPalette();
const QStringList &BitmapNames();
QString SchemesKey(const QString &colourDepth);

// The schemes installed with the program: a text file of [scheme\section] blocks of name=value lines (colours
// may be written #RRGGBB), embedded in the library. Empty: no installed schemes (tests of the bare store).
QString SchemeSeedFile();
void SetSchemeSeedFile(const QString &fileName);
// The schemes of a seed text as key trees named after the schemes, values in the stored form; raises
// EConvertError naming the line for anything else.
QList<TRegTree> ParseSchemeSeed(const QString &text);
// Stores the installed schemes missing from a colour depth's branch, once per seed version (a scheme the
// user deleted afterwards stays deleted); never replaces a stored scheme. False when nothing could be
// stored (no seed, or a read-only machine store: the loader then reads the seed itself).
bool InstallSeedSchemes(const QString &colourDepth);

// Font text of the stored schemes: size,"face",letters,colour.
QString FontToText(const TStyle &style);
void FontFromText(const QString &text, TStyle &style);

// The styling meaning of a control's Tag (kept as the widget property "Tag").
int Tag(const QObject *control);
void SetTag(QObject *control, int tag);

} // namespace GlobalTools

enum TovFormOption {
    foUseGradientCaption,
    foUseShadows,
    foUseTexture,
    foUseDBGridStyle,
    foUseStringGridStyle,
    foUseOutlineStyle,
    foUseFormStyle,
    foUseDialogStyle,
    foEnterToTab,
    foF10Saves,
    foSaveOnLastControl,
    foUsePanelShadows,
    foUsePanelTexture,
    foF10isOk,
    foSaveFormDimensions,
    foLoadFormDimensions
};
using TovFormOptions = quint32; // bit (1 << option)
constexpr TovFormOptions FormOption(TovFormOption o)
{
    return TovFormOptions(1) << o;
}
inline constexpr TovFormOptions DefaultFormOptions = 2555;

enum TShadowMode { smAll, smParentPanels, smTagValue, smTagMask };

// Controls that edit a dataset's field through a data source; the F10 and last-control saves act only
// when the focused control is one of them.
class IDataAwareControl {
public:
    virtual ~IDataAwareControl() = default;
    virtual class TDataSource *DataSource() const = 0;
};

// A string grid that draws its own cells (bands, formats, read-only colours ...): form styling leaves its
// drawing alone and hands it the styling component instead, through which it takes the scheme's colours.
class ISelfDrawingGrid {
public:
    virtual ~ISelfDrawingGrid() = default;
    virtual void StyledBy(class TovGlobalForm *styler) = 0;
};

class TovGlobalForm : public QObject {
    Q_OBJECT
public:
    // Raises "ovGlobal must be on form" unless owner is a form (a window).
    explicit TovGlobalForm(QWidget *owner);
    ~TovGlobalForm() override;

    TovFormOptions FormOptions() const { return FFormOptions; }
    void SetFormOptions(TovFormOptions options);
    bool HasOption(TovFormOption o) const { return FFormOptions & FormOption(o); }
    TShadowMode ShadowMode = smTagMask;
    int ShadowTag = 99;
    int TextureID = 0;
    std::function<void(TStringGrid *grid, int col, int row, QPainter &painter, const QRect &rect, int state,
                       Qt::Alignment &alignment)>
        OnStringGridDrawCell;

    QWidget *Form() const { return FForm; }
    // After the form's controls exist: takes over its events once.
    void Loaded();
    void Update();
    void UpdateViaControl(QWidget *control);
    void UpdateComponents(QWidget *control);
    // The buttons given a glyph or a plain face by the last styling, in the order of their tab positions.
    const QList<QPointer<QAbstractButton>> &ChangedButtons() const { return FChangedButtons; }

    void OnStringGridDrawCellInternal(TStringGrid *grid, int col, int row, QPainter &p, const QRect &rect, int state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> FForm;
    TovFormOptions FFormOptions = DefaultFormOptions;
    bool FPatched = false;
    bool FKeysInstalled = false;
    QList<QPointer<QAbstractButton>> FChangedButtons;

    void PatchMethods();
    void PaintForm();
    void PaintShadows(QPainter &p);
    bool FormKeyDown(QWidget *target, QKeyEvent *event);
    bool FormKeyUp(QWidget *target, QKeyEvent *event);
    bool FormKeyPress(QWidget *target, QKeyEvent *event);
    bool SaveGate(QWidget *active) const;
    void SaveData();
    void StyleDBGrid(TDBGrid *grid);
    void StyleButton(QAbstractButton *button);
};

// A panel with the platform's bevels, painted in the scheme: gradient by Tag, texture, shrinking caption.
class TovCustomPanel : public QFrame {
    Q_OBJECT
public:
    explicit TovCustomPanel(QWidget *parent = nullptr);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v);
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor v);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &v);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment v);
    int Tag() const { return GlobalTools::Tag(this); }
    void SetTag(int v) { GlobalTools::SetTag(this, v); }

    // Which painting steps ran at the last paint, for checks: frame, gradient, texture, caption.
    enum { ppFrame = 1, ppGradient = 2, ppTexture = 4, ppCaption = 8 };
    int LastPaintSteps() const { return FLastPaintSteps; }
    // The caption's font size after shrinking to fit, at the last paint.
    int LastCaptionPointSize() const { return FLastCaptionPointSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void PaintOrigA(QPainter &p);
    void PaintOrigB(QPainter &p);

private:
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TColor FColor = clBtnFace;
    TColor FFontColor = clBtnText;
    QString FCaption;
    Qt::Alignment FAlignment = Qt::AlignCenter;
    int FLastPaintSteps = 0;
    int FLastCaptionPointSize = 0;
};

class TovPanel : public TovCustomPanel {
    Q_OBJECT
public:
    using TovCustomPanel::TovCustomPanel;
};
