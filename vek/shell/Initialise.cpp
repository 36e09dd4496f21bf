/*
 * Takes the program from launch to an open dataset and supplies the splash, the progress bar and
 * the hooks that restyle forms and keep their positions. Init checks the version, the data folder
 * and the main dataset first, each with its own message, and then runs the work folder step, the
 * application settings and RunSteps inside one try block. RunSteps is strictly ordered:
 * configuration and aliases, databases, splash, validation, then the switch to a client. Its false
 * means the program should end without being a failure, while an exception becomes Init's "unable
 * to start" message. The splash object lives from early in RunSteps until FreeSplash, and code in
 * between reaches it through Splash(), which can be null.
 */
#include "vek/shell/Initialise.h"

#include "lib/ovutil/MessageHooks.h"
#include "platform/rtl/ProgramClock.h"
#include "vek/paddocks/CalculateTotals.h"

#include "lib/ovcont/ovProgress.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/DBAlias.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/registry/RegistryStore.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/clients/Validation.h"
#include "platform/db/FileCheck.h"
#include "vek/db/Country.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/shell/InitialiseSteps.h"
#include "vek/base/VekMessage.h"
#include "vek/db/WinNetUtils.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/shell/DeferredIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QThread>

#include <unistd.h>

namespace Initialise {

// The value before start-up; Init sets it to 4000.
int HintHidePause = 2500;

namespace {

// The key read under HKEY_LOCAL_MACHINE for ShowStartupForm and SharedMappingData.
const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\");
const QString kInit = QStringLiteral("Initialise.Init()");

// Stand in for the real screen when set through SetScreenGeometry. An empty rectangle means the
// real one is asked.
QRect g_screen, g_workArea;

void Trace(const QString &Text)
{
    dbUtil::DebugLogLine(Text);
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

QString TrueFalse(bool Value)
{
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

// A registered clock replaces the system time. RunSteps takes the splash's start time from here
// and WaitForSplash compares with it, so both ends of the wait must use this function.
QDateTime Now()
{
    return Registry::Entry<TClock>() ? Registry::Entry<TClock>()() : QDateTime::currentDateTime();
}

// With neither a set geometry nor a screen, 1024 by 768 is assumed, so that callers such as
// OnSaveFormDimensions can divide by the width.
QRect ScreenRect()
{
    if (!g_screen.isEmpty())
        return g_screen;
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Setting only the screen rectangle leaves this on the real screen's available area, so a caller
// who replaces one should replace both.
QRect WorkArea()
{
    if (!g_workArea.isEmpty())
        return g_workArea;
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : ScreenRect();
}

// The edition's picture: one per edition, drawn rather than shipped as files.
QImage EditionPicture()
{
    const Version::TVersionFlags &f = Version::Flags();
    QString title = QStringLiteral("VEK");
    QColor top(0x1d, 0x4d, 0x2b), bottom(0x05, 0x12, 0x08);
    // The order decides when several flags are set: enterprise wins over viticulture, then crop
    // only, then Talmerend. With none set the plain title and green stay.
    if (f.UseEnterprise) {
        title = QStringLiteral("VEK Enterprise");
        top = QColor(0x1b, 0x2f, 0x5a);
    } else if (f.UseViticulture) {
        title = f.SecondViticultureEdition ? QStringLiteral("VEK Vineyard") : QStringLiteral("VEK Viticulture");
        top = QColor(0x4a, 0x13, 0x3a);
    } else if (f.UseCropOnly) {
        title = QStringLiteral("VEK Crop Diary");
        top = QColor(0x5a, 0x4a, 0x12);
    } else if (f.UseTalmerend) {
        title = QStringLiteral("VEK Cropping");
        top = QColor(0x3a, 0x5a, 0x12);
    }
    // The size matches the picture area of the splash once the progress bar's 13 pixels are taken
    // off its height of 321.
    QImage image(430, 308, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(image.rect(), gradient);
    // Paddock rows across the lower half.
    p.setPen(QPen(QColor(255, 255, 255, 28), 2));
    // The feet of the lines are 40 apart and the tops 22, so they draw together like rows seen in
    // perspective: the first runs from x = -40 to 140 and the last from 480 to 426.
    for (int i = 0; i < 14; ++i)
        p.drawLine(-40 + i * 40, image.height(), 140 + i * 22, 150);
    QFont font(QStringLiteral("Arial"), 30, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 34, 390, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(QFont(QStringLiteral("Arial"), 11));
    p.setPen(QColor(220, 235, 220));
    p.drawText(QRect(26, 92, 390, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Farm records, maps and reports"));
    return image;
}

// Draws into a pixmap with a font, so it needs a running GUI application. SetProgramIcon therefore
// calls it only when an icon is first asked for.
QIcon LetterIcon(const QString &Letter, const QColor &Colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(1, 1, 30, 30, 6, 6);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    p.drawText(pixmap.rect(), Qt::AlignCenter, Letter);
    return QIcon(pixmap);
}

// Labels with a tag other than 0 keep their own colour. MakeControls tags the picture holder and
// the version label with 1 for that purpose.
void WhiteLabels(QWidget *Parent)
{
    for (QLabel *label : Parent->findChildren<QLabel *>())
        if (GlobalTools::Tag(label) == 0) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(palette);
        }
}

// The form that owns a control, or the control itself when it is a window.
QWidget *ParentForm(QWidget *Control)
{
    return Control ? Control->window() : nullptr;
}

// One comma-separated text that OnFormUpdate searches for the class name. The search finds any
// part of the text, so a class whose name lies inside a listed name is left out as well.
const QString &ExcludedForms()
{
    static const QString list = QStringLiteral(
        "Tpt_BackupProgressForm,Tpt_RestoreProgressForm,Tpt_BackupDataForm,TRestoreDatasetOptions,TfrmLogData,"
        "TfrmLogOutData,TfrmLogOutCurrent,TfrmImportFromMaster,TXMLProgressForm,TfrmSelectAClient,"
        "TfrmSelectABudget,TfmSel_CreateClient,TfrmClientMaint,TfrmBudgetMaint,TfrmSendEmail,TDataMaintenance,"
        "TfrmConnection,TNewExistingMobFrm,TAddFrm");
    return list;
}

// Text is taken by value because ApplyTerminology changes it in place. Set runs only when it
// reports a replacement, so unchanged captions are not written back to their controls.
void Translate(const QString &FormName, QString Text, const std::function<void(const QString &)> &Set)
{
    if (Global::ApplyTerminology(FormName, Text))
        Set(Text);
}

// Works depth first through the child widgets and then handles the control itself. Children that
// are windows of their own are passed over, since terminology is looked up under a form's name and
// theirs would be a different one.
void ApplyTerminologyToControl(const QString &FormName, QWidget *Control)
{
    for (QObject *child : Control->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            ApplyTerminologyToControl(FormName, widget);
    // What a text editor holds is content, not a caption, so its wording must not be replaced. The
    // return also leaves its tool tip alone.
    if (qobject_cast<QPlainTextEdit *>(Control) || qobject_cast<QTextEdit *>(Control))
        return;
    // With one fixed row and one fixed column, cells 0 and 1 are visited in both directions, four
    // in all. The checks against ColCount and RowCount keep a grid that consists of little but its
    // fixed area within bounds.
    if (auto *grid = qobject_cast<TStringGrid *>(Control)) {
        // The fixed area and one line beyond it, bounds included.
        for (int c = 0; c <= grid->FixedCols() && c < grid->ColCount(); ++c)
            for (int r = 0; r <= grid->FixedRows() && r < grid->RowCount(); ++r)
                Translate(FormName, grid->Cells(c, r), [&](const QString &t) { grid->SetCells(c, r, t); });
    } else if (auto *label = qobject_cast<QLabel *>(Control)) {
        Translate(FormName, label->text(), [label](const QString &t) { label->setText(t); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(Control)) {
        Translate(FormName, button->text(), [button](const QString &t) { button->setText(t); });
    } else if (auto *box = qobject_cast<QGroupBox *>(Control)) {
        Translate(FormName, box->title(), [box](const QString &t) { box->setTitle(t); });
    }
    // Reached by every control except text editors, whatever its type, so tool tips are translated
    // even where no caption was handled above.
    Translate(FormName, Control->toolTip(), [Control](const QString &t) { Control->setToolTip(t); });
}

// Layouts are filed by object name, for example "Form.frmImportLog.FormLayout". Forms that share
// an object name share one layout, and renaming the object loses the stored one.
QString LayoutKey(const QWidget *Form)
{
    return QStringLiteral("Form.") + Form->objectName() + QStringLiteral(".FormLayout");
}

// An index past the end reads as an empty text, which is not a number, so missing and malformed
// items both give Default. " 12 " gives 12.
int IntOr(const QStringList &Items, int Index, int Default)
{
    bool ok = false;
    const int value = Items.value(Index).trimmed().toInt(&ok);
    return ok ? value : Default;
}

// Tells the user and lets the form carry on: a layout that cannot be read or stored is no reason
// to keep a window from opening or closing.
void LayoutFailure(const QString &Routine, std::exception_ptr E)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                               Routine + QStringLiteral("...\n\n") + AppHooks::ExceptionMessage(E),
                               VekMessage::mkError, VekMessage::taCenter);
}

// The closing steps of Init, whatever the outcome.
void FreeSplash()
{
    // The global pointer is cleared before the delete, so nothing run by the destructor can get
    // the dying splash from Splash().
    if (TInitialiseForm *splash = Splash()) {
        splash->Shown = false;
        SetInitialiseForm(nullptr);
        delete splash;
    } else {
        SetInitialiseForm(nullptr);
    }
}

} // namespace

// Null when there is no start-up form, and also when the registered one is of another type, so
// callers test the result.
TInitialiseForm *Splash()
{
    return dynamic_cast<TInitialiseForm *>(InitialiseForm());
}

// Replaces the real screen's measurements for the splash position and the form layouts. Empty
// rectangles bring the real ones back.
void SetScreenGeometry(const QRect &Screen, const QRect &WorkArea)
{
    g_screen = Screen;
    g_workArea = WorkArea;
}

// 256 colours at 8 bits is low, and 257 colours or 16 bits is high. A negative count passes on its
// own, whatever the depth.
bool IsHighColour(qint64 Colours, int BitsPerPixel)
{
    return Colours < 0 || Colours > 256 || BitsPerPixel > 8;
}

// The closing year never falls below 2010, so a computer clock set to 2005 still gives
// "1994-2010".
QString CopyrightText(int Year)
{
    return QStringLiteral("Copyright \u00A9 1994-%1 Olvenmar Technologies. All rights reserved.")
        .arg(std::max(Year, 2010));
}

// Full enterprise is tested first and has one icon whatever the other flags say. The mid tier
// chooses among the "_EE" icons and the remaining editions among the plain ones, with the second
// viticulture edition before Talmerend in both. That flag is settled in RunSteps after the
// databases open, so an earlier call could name another file.
QString EditionIconFile()
{
    const Version::TVersionFlags &f = Version::Flags();
    if (f.UseEnterprise)
        return QStringLiteral("Sentrova_EE.ico");
    if (f.EnterpriseOrMidTier) {
        if (f.SecondViticultureEdition)
            return QStringLiteral("Quoravel_EE.ico");
        return f.UseTalmerend ? QStringLiteral("Talmerend_EE.ico") : QStringLiteral("Sentrova_EE.ico");
    }
    if (f.SecondViticultureEdition)
        return QStringLiteral("Quoravel.ico");
    return f.UseTalmerend ? QStringLiteral("Talmerend.ico") : QStringLiteral("Sentrova.ico");
}

} // namespace Initialise

// ---- The splash

using namespace Initialise;

// Only sets up the bare window. The controls come from MakeControls when SetSplashLayout first
// needs them, so a start without a splash skips that work, and pg and the labels can be null until
// then.
TInitialiseForm::TInitialiseForm(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Window)
{
    setObjectName(QStringLiteral("InitialiseForm"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(430, 321);
    IconColours = {QColor(0x1b, 0x2f, 0x5a), QColor(0x3a, 0x5a, 0x12), QColor(0x1d, 0x4d, 0x2b),
                   QColor(0x4a, 0x13, 0x3a)};

    QScreen *screen = QGuiApplication::primaryScreen();
    HighColourDisplay = screen ? IsHighColour(-1, screen->depth()) : true;
    // Two monitors side by side: the first one's centre rather than the middle of both.
    const QRect desktop = ScreenRect();
    // On a desktop 3840 wide the splash starts at 960 - 215 = 745, centred on the left half. Up to
    // 2000 wide it is centred as usual.
    if (desktop.width() > 2000)
        move(desktop.width() / 4 - width() / 2, desktop.height() / 2 - height() / 2);
    else
        move(desktop.center() - rect().center());
}

// Called once per form, from SetSplashLayout while pnlImages is still null. The panel belongs to
// the form and the other controls to the panel, so deleting the splash frees them all.
void TInitialiseForm::MakeControls()
{
    pnlImages = new TovPanel(this);
    pnlImages->setObjectName(QStringLiteral("pnlImages"));
    pnlImages->SetBevelOuter(bvNone);
    pnlImages->setAutoFillBackground(true);
    QPalette black = pnlImages->palette();
    black.setColor(QPalette::Window, Qt::black);
    pnlImages->setPalette(black);
    pnlImages->setGeometry(0, 0, 430, 321);

    imHolder = new QLabel(pnlImages);
    imHolder->setObjectName(QStringLiteral("imHolder"));
    imHolder->setGeometry(0, 0, 430, 308);
    // Keeps WhiteLabels from recolouring the label that carries the picture.
    GlobalTools::SetTag(imHolder, 1);

    const auto label = [this](const char *Name, const QString &Caption) {
        auto *l = new QLabel(Caption, pnlImages);
        l->setObjectName(QString::fromLatin1(Name));
        return l;
    };
    QFont bold(QStringLiteral("Arial"), 9, QFont::Bold);
    lblMultiClient = label("lblMultiClient", QStringLiteral("MultiClient"));
    QFont big = bold;
    big.setPixelSize(16);
    lblMultiClient->setFont(big);
    lblMultiClient->setGeometry(12, 0, 200, 20);
    lblFeatures = label("lblFeatures", QStringLiteral("MultiFarm"));
    lblFeatures->setFont(bold);
    lblFeatures->setGeometry(12, 0, 300, 16);
    lblVersion = label("lblVersion", QString());
    // Marks the label as having its own colour, so WhiteLabels leaves the pale yellow set below.
    GlobalTools::SetTag(lblVersion, 1);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVersion->setWordWrap(true);
    lblVersion->setGeometry(230, 16, 188, 60);
    QPalette pale = lblVersion->palette();
    pale.setColor(QPalette::WindowText, QColor(235, 235, 200));
    lblVersion->setPalette(pale);
    lblCopyright = label("lblCopyright", CopyrightText(SysUtils::TodayDate().year()));
    lblCopyright->setGeometry(12, 0, 410, 14);
    lblCopyright2 = label("lblCopyright2", QStringLiteral("VEK is a trade mark of Olvenmar Technologies."));
    lblCopyright2->setGeometry(12, 0, 410, 14);
    pg = new QProgressBar(pnlImages);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setTextVisible(false);
    pg->setFixedHeight(13);
    pg->hide();
    PositionFooterLabels();
    PositionFeatureLabels();
}

// Works without the splash's controls, as RunSteps calls it whether or not a splash will be shown.
void TInitialiseForm::SetProgramIcon()
{
    const Version::TVersionFlags &f = Version::Flags();
    int icon = -1;
    // The result is an index into IconColours, not an icon number from a file. An ExeTarget other
    // than 0, 1 or 2 leaves -1, and then the application icon is set only if the edition's icon
    // file exists.
    switch (f.ExeTarget) {
    case 0:
        icon = 2;
        break;
    case 1:
        icon = 0;
        break;
    case 2:
        icon = f.UseViticulture ? 3 : 1;
        break;
    default:
        break;
    }
    // The edition's icon file beside the program wins over the drawn one.
    if (const QString iconFile = Global::AppPath + EditionIconFile(); QFileInfo::exists(iconFile))
        QApplication::setWindowIcon(QIcon(iconFile));
    else if (icon >= 0 && icon < IconColours.size()) {
        // Drawn the first time something asks for it (a title bar, a task bar) rather than at every start: drawing
        // it loads a font, which a start without a display or a splash never needs that early.
        const QColor colour = IconColours[icon];
        // The icon takes ownership of the engine. The colour is captured by value, because the
        // drawing function runs long after this method has returned.
        QApplication::setWindowIcon(QIcon(new TDeferredIconEngine(
            QStringLiteral("TLetterIconEngine"), [colour] { return LetterIcon(QStringLiteral("V"), colour); },
            QList<QSize>{QSize(32, 32)})));
    }
}

// Fills in the splash from the version flags. RunSteps calls it after SecondViticultureEdition has
// been settled, since the picture's title depends on it, and before show().
void TInitialiseForm::SetSplashLayout()
{
    const Version::TVersionFlags &f = Version::Flags();
    if (!pnlImages)
        MakeControls();
    imHolder->setPixmap(QPixmap::fromImage(EditionPicture()));
    imHolder->setGeometry(pnlImages->rect());
    WhiteLabels(pnlImages);
    // Lifts the label from 16 to 6 on the first call. The move is relative, so each further call
    // on the same form would lift it another 10.
    lblVersion->move(lblVersion->x(), lblVersion->y() - 10);
    QString version = QStringLiteral("Release") + QStringLiteral(": ") + Version::ProgramVersion;
    if (f.LivestockWithAnimals)
        version += QStringLiteral("\nIndividual Animal Recording");
    if (f.UseViticulture)
        version += QStringLiteral("\nViticulture Specific");
    if (f.UseDataMerging)
        version += QStringLiteral("\nData Merging");
    lblVersion->setText(version);
    // The lite and viticulture editions show no feature line. For the rest, mapping adds its
    // wording to "MultiFarm".
    const bool features = !f.LiteEdition && !f.UseViticulture;
    lblFeatures->setVisible(features);
    if (features) {
        QString text = QStringLiteral("MultiFarm");
        if (f.Mapping)
            text += f.UsePrecisionMaps ? QStringLiteral(" Hollowfen") : QStringLiteral(" with Mapping");
        lblFeatures->setText(text);
    }
    lblMultiClient->setVisible(f.UseMultiClient);
    // While the bar is hidden the window gives up its 13 pixels: 321 - 13 = 308. ShowProgressBar
    // adds them again when the bar is needed.
    if (pg->isHidden())
        setFixedHeight(321 - pg->height());
    pnlImages->setGeometry(0, 0, width(), height());
    PositionFooterLabels();
    PositionFeatureLabels();
}

void TInitialiseForm::PositionFooterLabels()
{
    if (!pg)
        return;
    const int panelHeight = height() - (pg->isVisible() ? pg->height() : 0);
    lblCopyright2->move(lblCopyright2->x(), panelHeight - lblCopyright2->height());
    lblCopyright->move(lblCopyright->x(), lblCopyright2->y() - lblCopyright->height());
}

// Depends on lblCopyright already being in place. With it at 280, the MultiClient label goes to
// 280 - 20 - 10 = 250 and the feature line to 250 - 16 - 5 = 229.
void TInitialiseForm::PositionFeatureLabels()
{
    if (!pg)
        return;
    lblMultiClient->move(lblMultiClient->x(), lblCopyright->y() - lblMultiClient->height() - 10);
    lblFeatures->move(lblFeatures->x(), lblMultiClient->y() - lblFeatures->height() - 5);
}

// Grows or shrinks the window by the bar's height instead of covering the picture. The splash
// itself must be on screen: inside a hidden window the bar never counts as visible, so repeated
// calls to show it would each add height.
void TInitialiseForm::ShowProgressBar(bool Show)
{
    if (!pg || Show == pg->isVisible())
        return;
    setFixedHeight(height() + (Show ? pg->height() : -pg->height()));
    pnlImages->setGeometry(0, 0, width(), height());
    pg->setGeometry(0, height() - pg->height(), width(), pg->height());
    // Must come before the labels are placed, as PositionFooterLabels asks whether the bar is
    // visible.
    pg->setVisible(Show);
    PositionFooterLabels();
    PositionFeatureLabels();
}

// Brings the splash to the front and repaints it at once, since long start-up steps do not return
// to the event loop. Errors are only traced, because the display must not stop the start.
void TInitialiseForm::RefreshFormDisplay()
{
    const QString routine = QStringLiteral("Initialise.RefreshFormDisplay()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    try {
        if (Shown) {
            Trace(QStringLiteral("BringToFront"));
            raise();
            Trace(QStringLiteral("DoActiveFormUpdate(True)"));
            repaint();
            Global::RefreshActiveForm(true);
        }
    } catch (...) {
        Trace(AppHooks::ExceptionMessage(std::current_exception()));
    }
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

void TInitialiseForm::DDFProgress(int Kind, int Value)
{
    InitDDFProgress(Kind, Value);
}

namespace Initialise {

// ---- Progress

void InitDDFProgress(int Kind, int Value)
{
    // Kind 0 sets the range and returns to zero, 1 sets a position, 2 moves on by one and 3
    // finishes. Other kinds do nothing. Exceptions are logged and go no further, so a fault in the
    // display cannot break off the work that reports its progress.
    try {
        QProgressBar *bar = nullptr;
        TInitialiseForm *splash = Splash();
        // A "ddfall" run never shows the splash, so it reports to the shared progress control.
        // Otherwise a report without a visible splash is dropped.
        if (Global::HasCommandLineSwitch(QStringLiteral("ddfall")))
            bar = ovProgress::GetProgressBarControl();
        else if (splash && splash->isVisible())
            bar = splash->pg;
        if (!bar)
            return;
        switch (Kind) {
        case 0:
            bar->setMaximum(Value);
            bar->setValue(0);
            break;
        case 1:
        case 2:
            if (!bar->isVisible()) {
                // The splash's own bar goes through ShowProgressBar so that the window's height
                // changes with it; a bar elsewhere is simply shown.
                if (splash && bar == splash->pg)
                    splash->ShowProgressBar(true);
                else
                    bar->show();
            }
            bar->setValue(Kind == 1 ? Value : bar->value() + 1);
            Global::RefreshActiveForm(true);
            break;
        case 3:
            // Unregisters the progress event even if the bar was never shown, so a later piece of
            // work has to register it again to be reported.
            Registry::Entry<dbUtil::TProgressEvent>() = nullptr;
            if (bar->isVisible()) {
                if (splash && bar == splash->pg)
                    splash->ShowProgressBar(false);
                else
                    bar->hide();
                Global::RefreshActiveForm(true);
            }
            break;
        default:
            break;
        }
    } catch (...) {
        dbUtil::DebugLog(QStringLiteral("Initialise.InitDDFProgress()"),
                         AppHooks::ExceptionMessage(std::current_exception()));
    }
}

// ---- Formats

void SetDateTimeFormats(TFormatSettings &Settings)
{
    // Brings the date format to a four-digit year and numeric days and months: "dd-MMM-yy" becomes
    // "DD-M-YYYY", while "d/MM/yyyy" only changes to capitals.
    QString format = Settings.ShortDateFormat.toUpper();
    // The run of a letter, when the letter's occurrences form one block; -1 otherwise.
    const auto run = [&format](QChar Letter, int &Count) {
        // Searches for as many letters in a row as the text holds altogether. If they are
        // scattered the search fails and gives -1, so only a single block is ever replaced.
        Count = int(format.count(Letter));
        const qsizetype at = format.indexOf(QString(Count, Letter));
        return Count > 0 ? at : -1;
    };
    int count = 0;
    qsizetype at = run(QLatin1Char('Y'), count);
    // One to three letters become four; a year that already has four or more is left.
    if (count > 0 && count < 4 && at >= 0)
        format.replace(at, count, QStringLiteral("YYYY"));
    // Three or more letters would mean a month or day name, so they are cut to the plain number.
    // One or two stay, which keeps a leading zero where the format had it.
    at = run(QLatin1Char('M'), count);
    if (count > 2 && at >= 0)
        format.replace(at, count, QStringLiteral("M"));
    at = run(QLatin1Char('D'), count);
    if (count > 2 && at >= 0)
        format.replace(at, count, QStringLiteral("D"));
    Settings.ShortDateFormat = format;
    // Ensures that a twelve-hour time always shows its half of the day, even where the system's
    // settings leave the marks blank.
    if (Settings.TimeAMString.trimmed().isEmpty())
        Settings.TimeAMString = QStringLiteral("a");
    if (Settings.TimePMString.trimmed().isEmpty())
        Settings.TimePMString = QStringLiteral("p");
}

void SetDateTimeFormats()
{
    // Changes the program-wide settings, so date texts made through them afterwards follow the
    // adjusted format.
    SetDateTimeFormats(SysUtils::FormatSettings());
}

// ---- Styling callbacks

void OnFormUpdate(QWidget *Control)
{
    // ovGlobal calls this for a control; the whole window around it is translated, not just that
    // control.
    QWidget *form = ParentForm(Control);
    if (!form)
        return;
    // The meta-object gives the nearest class declared with Q_OBJECT. A form without that macro
    // appears here under its base class's name, both for the exclusion list and for the
    // terminology.
    const QString className = QString::fromLatin1(form->metaObject()->className());
    if (ExcludedForms().contains(className))
        return;
    // The title is left alone only on a main window of class TScafoldForm; its controls are still
    // translated.
    if (!qobject_cast<QMainWindow *>(form) || className != QLatin1String("TScafoldForm"))
        Translate(className, form->windowTitle(), [form](const QString &t) { form->setWindowTitle(t); });
    ApplyTerminologyToControl(className, form);
}

// Stores "maximised,left,top,width,height" as one text, in the order OnLoadFormDimensions reads
// it. Controls that are not windows are ignored.
void OnSaveFormDimensions(QWidget *Form)
{
    if (!Form || !Form->isWindow())
        return;
    try {
        const QString key = LayoutKey(Form);
        QStringList items;
        // A maximised window's own rectangle is just the screen, so the last normal one is kept
        // and only the flag is changed to "True".
        if (Form->isMaximized()) {
            items = ConfigFiler::GetConfigString(2, key, QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (items.isEmpty()) {
                // Nothing stored yet: a normal size is made up, 100 narrower than the screen and
                // in the screen's proportions. On 1024 by 768 that gives "True,50,50,924,693". The
                // 64-bit product keeps the multiplication from overflowing.
                const QRect screen = ScreenRect();
                const int width = screen.width() - 100;
                items = {QStringLiteral("True"), QStringLiteral("50"), QStringLiteral("50"), QString::number(width),
                         QString::number(qint64(width) * screen.height() / screen.width())};
            } else {
                items[0] = QStringLiteral("True");
            }
        } else {
            // The window's own area, as it is put back: a position with its frame would be read back as the
            // area's on a system that frames the window only once it is shown, moving it by the frame each time.
            const QRect r = Form->geometry();
            items = {QStringLiteral("False"), QString::number(r.x()), QString::number(r.y()),
                     QString::number(r.width()), QString::number(r.height())};
        }
        ConfigFiler::SetConfigString(2, key, items.join(QLatin1Char(',')));
    } catch (...) {
        LayoutFailure(QStringLiteral("Initialise.OnSaveFormDimensions()"), std::current_exception());
    }
}

// The counterpart of OnSaveFormDimensions. The stored numbers may come from another screen, so
// they are checked against the present one before use.
void OnLoadFormDimensions(QWidget *Form)
{
    if (!Form || !Form->isWindow())
        return;
    try {
        const QStringList items =
            ConfigFiler::GetConfigString(2, LayoutKey(Form), QString()).split(QLatin1Char(','));
        // An empty setting splits into one empty item, so a form never stored before also ends
        // here and keeps its designed place and size.
        if (items.size() < 5)
            return;
        // The window is being shown and its modal loop (when it has one) has not started yet: a click or key let
        // through now that closed it would be lost to that loop, which would then wait on a hidden window for
        // ever. Input waits for the loop, and a scripted run leaves the window alone until it is up.
        const Global::TWindowAtWork shown(Form);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QRect screen = ScreenRect();
        const QRect work = WorkArea();
        const bool maximised = items[0].trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        // Each item has its own default, so one unreadable number does not discard the others.
        int left = IntOr(items, 1, 50), top = IntOr(items, 2, 50);
        int width = IntOr(items, 3, screen.width() - 100), height = IntOr(items, 4, screen.height() - 100);
        // Up to 20 pixels off the left or top edge are accepted. A window stored at x = 2500 and
        // opened on a screen 1920 wide comes back 20 inside the work area.
        if (left < -20 || left > screen.width())
            left = work.left() + 20;
        if (top < -20 || top > screen.height())
            top = work.top() + 20;
        // A stored size more than 20 beyond the screen is cut to the work area less 40, and the
        // position moves with it, leaving 20 clear on both sides. A width of 2560 becomes 1880 on
        // a work area 1920 wide.
        if (width > screen.width() + 20) {
            width = work.width() - 40;
            left = work.left() + 20;
        }
        if (height > screen.height() + 20) {
            height = work.height() - 40;
            top = work.top() + 20;
        }
        // Starts from the present size, so a window that cannot be resized is still moved to its
        // stored position but not stretched.
        QSize size = Form->size();
        // Only windows the user can size keep a stored size.
        if (Form->minimumSize() != Form->maximumSize()) {
            // The form's own limits win over the stored numbers, which may date from a design with
            // other limits. A maximum equal to QWIDGETSIZE_MAX is Qt's way of saying that none was
            // set.
            height = std::max(height, Form->minimumHeight());
            width = std::max(width, Form->minimumWidth());
            if (Form->maximumHeight() < QWIDGETSIZE_MAX)
                height = std::min(height, Form->maximumHeight());
            if (Form->maximumWidth() < QWIDGETSIZE_MAX)
                width = std::min(width, Form->maximumWidth());
            if (maximised)
                Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
            else
                size = QSize(width, height);
        }
        // Setting a rectangle would work against the maximised state requested above, so a
        // maximised form skips it.
        if (!maximised)
            Form->setGeometry(QRect(QPoint(left, top), size));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        LayoutFailure(QStringLiteral("Initialise.OnLoadFormDimensions()"), std::current_exception());
    }
}

// ---- Start-up steps

bool ShowSplash()
{
    const QString routine = QStringLiteral("Initialise.Init.ShowSplash()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    bool result = false;
    try {
        // Any one of the listed switches rules the splash out, whatever the registry says.
        result = true;
        // An unattended validation shows no window.
        for (const char *name : {"nosplash", "lsrebuild", "rebuildvek", "remoteddf", "axexport", "snoexport", "ddfall"})
            if (Global::HasCommandLineSwitch(QString::fromLatin1(name)))
                result = false;
        // Asked only when no switch has ruled the splash out. A missing value counts as 1, and
        // anything else but 1 hides the splash, as does an error while reading.
        if (result)
            result = Global::GetRegistryInteger(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("ShowStartupForm"), 1) == 1;
        Trace(QStringLiteral("Result = ") + TrueFalse(result));
    } catch (...) {
        Trace(AppHooks::ExceptionMessage(std::current_exception()));
        result = false;
    }
    dbUtil::DebugLog(routine, QStringLiteral("End"));
    return result;
}

// Makes sure there is a work database and points its alias at it. An existing file is kept, and
// only a missing one is copied from the program folder. The alias is set either way, because the
// later validation finds the database through it.
void InitialiseWorkFolder()
{
    const QString routine = QStringLiteral("Initialise.InitialiseWorkFolder()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    const QString target = Global::ResolveDatabaseFileName(Global::GetWorkPath(), QStringLiteral("VekWork.mdb"));
    Trace(QStringLiteral("Testing existance of VekWork database in ") + Quoted(target));
    if (QFileInfo::exists(target)) {
        Trace(QStringLiteral("VekWork database exists in ") + Quoted(target));
    } else {
        const QString source = Global::ResolveDatabaseFileName(Global::AppPath, QStringLiteral("VekWork.mdb"));
        Trace(QStringLiteral("WorkFile not found! - copying from ") + Quoted(source));
        // The copy's result is not checked: the work database is validated (and made) later.
        QFile::copy(source, target);
        Trace(QStringLiteral("WorkFile copied from ") + Quoted(source) + QStringLiteral(" to ") + Quoted(target));
    }
    DBAlias::SetAccessAliasPath(QStringLiteral("VEKWork"), target, HKEY_CURRENT_USER);
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

// Writes to the trace only: the result changes nothing, and a check that fails is traced without
// stopping the start.
void CheckUACPrivileges()
{
    const QString routine = QStringLiteral("Initialise.CheckUACPrivileges()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    try {
        Trace(QStringLiteral("Application is ") +
              (WinNetUtils::IsUserAnAdmin() ? QString() : QStringLiteral("NOT")) +
              QStringLiteral("running with elevated Administrator privileges"));
    } catch (...) {
        Trace(QStringLiteral("Unable to check Application ... silent exception"));
        Trace(AppHooks::ExceptionMessage(std::current_exception()));
    }
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

namespace {

void ApplicationSettings()
{
    Trace(QStringLiteral("Start Application Settings"));
    // The catch exists so that the trace shows the end of this step even when it fails. The
    // exception goes on to Init, which reports it.
    try {
        const QString edition = Global::GetClientEditionName();
        Trace(QStringLiteral("Version Description = ") +
              (edition.isEmpty() ? QCoreApplication::applicationName() : edition));
        Trace(QStringLiteral("Version Number = ") + Version::ProgramVersion);
        Trace(QStringLiteral("Version Build Date = ") + Version::VersionDate);
        for (const QString &line : Global::GetPathReport())
            Trace(line);
        dbUtil::SetShowCount(Global::HasCommandLineSwitch(QStringLiteral("showcount")));
        WinNetUtils::GetComputerName(ComputerName);
        Trace(QStringLiteral("Computer Name = ") + ComputerName);
        AreaInfo::ShowPdkNumbers = false;
        // Maps are shared unless the registry says otherwise, since a missing value reads as true.
        const bool shared =
            Global::GetRegistryBoolean(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("SharedMappingData"), true);
        Global::SetSharedMapMode(shared);
        Trace(QStringLiteral("Shared Mapping Data (Registry override) = ") +
              (shared ? QStringLiteral("ON") : QStringLiteral("OFF")));
        CheckUACPrivileges();
    } catch (...) {
        Trace(QStringLiteral("End Application Settings"));
        throw;
    }
    Trace(QStringLiteral("End Application Settings"));
}

// Tells ConfigFiler whose settings to use, where they are kept and in which mode. RunSteps calls
// it before reading its first setting, as a read made earlier would not yet have this set-up
// behind it.
void SettingsUser()
{
    QString user;
    if (Global::MultiClientMultiUser) {
        user = Global::GetWindowsUserName();
        Trace(QStringLiteral("Windows User Name set to : ") + Quoted(user));
    } else {
        Trace(QStringLiteral("Windows User Name set to : \"\" (Not Applicable for this version)"));
    }
    ConfigFiler::SetConfigUserName(user, TGlobalPermission::IsAdmin());
    Trace(QStringLiteral("Windows User Name written to SetConfigUserName()"));
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    Trace(QStringLiteral("Config Mode set to cmTables"));
    const bool enterprise = Version::Flags().EnterpriseOrMidTier;
    const QString local = QStringLiteral("VekLocal"), register_ = QStringLiteral("VekCBLocal");
    ConfigFiler::SetConfigDatabase(1, local);
    // Numbers 1 and 3 are in VekLocal for every edition. Numbers 2 and 4 go to VekCBLocal, except
    // in the enterprise and mid tier, where all four share VekLocal.
    ConfigFiler::SetConfigDatabase(2, enterprise ? local : register_);
    ConfigFiler::SetConfigDatabase(3, local);
    ConfigFiler::SetConfigDatabase(4, enterprise ? local : register_);
}

void CountryAndUnits()
{
    // Any country object from before is freed first, and the units follow once the new one is in
    // place.
    Country::FreeCountryObject();
    Trace(QStringLiteral("Start Configure Country settings"));
    Country::CreateCountryObject();
    Trace(QStringLiteral("End Configure Country settings"));
    Trace(QStringLiteral("Start Configure Units of Measure"));
    try {
        Trace(QStringLiteral("Application UOM is ") +
              (Units::UseMetricUnits ? QStringLiteral("Metric") : QStringLiteral("Imperial")));
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
    } catch (...) {
        Trace(QStringLiteral("End Configure Units of Measure"));
        throw;
    }
    Trace(QStringLiteral("End Configure Units of Measure"));
}

void ColourScheme()
{
    try {
        if (!HighColourDisplay && !ConfigFiler::GetConfigBoolean(5, QStringLiteral("SetLowColorScheme"), false)) {
            ConfigFiler::SetConfigString(5, QStringLiteral("ColourScheme"), QStringLiteral("Harvest"));
            ConfigFiler::SetConfigBoolean(5, QStringLiteral("SetLowColorScheme"), true);
        }
    } catch (...) {
        Trace(AppHooks::ExceptionMessage(std::current_exception()));
    }
    try {
        // RunSteps has normally created ovGlobal by now; the check lets this step stand on its
        // own.
        if (!ovGlobal)
            GlobalTools::InitUnit();
        ovGlobal->SetScheme(ConfigFiler::GetConfigString(5, QStringLiteral("ColourScheme"), QStringLiteral("Billabong")));
        ovGlobal->SetFlatStyle(ConfigFiler::GetConfigBoolean(5, QStringLiteral("ColourSchemeFlat"), false));
        ovGlobal->ApplySchemeGlobally();
        if (AutoQA)
            ovGlobal->UseGlyphs = false;
    } catch (...) {
        // The scheme only styles the forms: start without it.
    }
}

// The rebuild of every total; only a completed one stops the start-up's question: after an abort or a failure the
// totals are still wrong.
void UpdateFinancials()
{
    // Stays false when the screen is not registered or ends early, and the flag is then left
    // alone, so the next start asks again.
    bool completed = false;
    TStartupServices::Run([&completed] { completed = Registry::Entry<CalculateTotals::TAllTotalsScreen>()(); },
                          Registry::Entry<CalculateTotals::TAllTotalsScreen>() != nullptr, "ShowCalculateAllTotals");
    if (completed)
        ConfigFiler::SetConfigBoolean(6, QStringLiteral("RefreshAllData"), false);
}

void AskUpdateFinancials()
{
    // A missing setting reads as true, so a dataset that has never had its totals made gets the
    // question. Any answer but Yes leaves the setting, and the question returns at the next start.
    if (!ConfigFiler::GetConfigBoolean(6, QStringLiteral("RefreshAllData"), true))
        return;
    const QString text =
        SysUtils::Format(QStringLiteral("VEK will now validate your data files ...\n\nAll income/expenditure for all "
                                        "Crops and %s, for all seasons will be calculated, and indexed for faster "
                                        "access."),
                         {Global::FarmPaddockTermsLower().Paddock}) +
        QStringLiteral("\n\nDo you wish to proceed?\n\n(This function is also available from the "
                       "Utilities/Database Maintenance menu)");
    if (VekMessage::AskYesNoCancel(QStringLiteral("Update Financials"), QStringLiteral("Confirmation"), text,
                                   VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
        UpdateFinancials();
}

// The start opens the main dataset (the switch to client 1 below), and the units and settings read before that
// switch come from the files the main client's aliases name: on a machine's first start no installer has pointed
// them anywhere yet, and a run that ended while it had another dataset open (a validation of every client stopped
// part-way) left them on that one. They go to the main dataset of the data folder, which the switch confirms:
// another dataset, damaged or not, never decides how the program starts (a damaged one is named to the person).
void StartAliases(bool MainClient)
{
    if (Global::DatabasePath.isEmpty())
        return;
    const QString main = Global::ResolveDatabaseFileName(Global::DatabasePath, Global::VekFileName);
    const QString left = Global::GetAliasPath(Global::TVekAlias::VEK);
    // True only when the caller wants the main client, an alias is stored, and it leads to a
    // different file. Comparing absolute paths keeps two spellings of one location from counting
    // as different. RunSteps passes false for the enterprise and mid tier and for AutoQA, which
    // choose their dataset themselves.
    const bool elsewhere = MainClient && !left.isEmpty() &&
                           QFileInfo(Global::ResolveDatabaseFilePath(left)).absoluteFilePath() != QFileInfo(main).absoluteFilePath();
    if (elsewhere) {
        Trace(QStringLiteral("The last run left the main client's aliases on ") + Quoted(left) +
              QStringLiteral(": the start opens the main dataset"));
        // A damaged one is the reason the person's last dataset is not the one open: they are told so, once,
        // with where to go on from.
        const QString path = Global::ResolveDatabaseFilePath(left);
        // A dataset that no longer exists is not mentioned; the message is for one that is there
        // but damaged.
        if (QFileInfo::exists(path))
            if (const TFileCheck check = FileCheck::Check(path); check.Damaged) {
                Trace(QStringLiteral("The last dataset open is damaged: ") + check.Problem);
                const QString title = QCoreApplication::applicationName();
                VekMessage::ShowMessageBox(
                    title, QStringLiteral("Please Note"),
                    FileCheck::DamageText(path, check) +
                        QStringLiteral("\n\nIt is the dataset that was open when %1 last ended, so %1 has started "
                                       "on the main dataset instead. Opening that dataset again tells what can be "
                                       "done with the damaged file.")
                            .arg(title),
                    VekMessage::mkNote, VekMessage::taCenter);
            }
    }
    const QList<QPair<Global::TVekAlias, QString>> aliases = {{Global::TVekAlias::VEK, Global::VekFileName},
                                                             {Global::TVekAlias::Mapping, Global::MappingFileName}};
    // Both aliases' settings in one commit.
    const TRegistryStore::TBatch batch(TRegistryStore::Root(Global::SharedData ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER));
    // Normally only an empty alias is filled in. After a run that ended on another dataset both
    // are replaced, so that records and maps cannot come from two different datasets.
    for (const auto &[alias, file] : aliases)
        if (elsewhere || Global::GetAliasPath(alias).isEmpty()) {
            const QString path = Global::ResolveDatabaseFileName(Global::DatabasePath, file);
            Trace(QStringLiteral("Start: alias ") + Global::AliasName(alias) + QStringLiteral(" set to ") + Quoted(path));
            Global::SetVekDBPath(alias, path);
        }
}

// "/preparefirststart", the build's own first start on a home folder of its own: once the main dataset's data
// steps have run, its data folder's databases are kept as the started templates a new data folder is made from,
// and the program ends. False, doing nothing, without the switch.
bool PrepareFirstStart()
{
    if (!Global::HasCommandLineSwitch(QStringLiteral("preparefirststart")))
        return false;
    Trace(QStringLiteral("Keeping the data folder as the started templates in ") +
          Quoted(Global::GetStartedTemplatePath()));
    // The main dataset's totals are made once here, so that a data folder made from the copies has none to make
    // and its first start asks nothing.
    if (ConfigFiler::GetConfigBoolean(6, QStringLiteral("RefreshAllData"), true))
        UpdateFinancials();
    // Every data folder made from the copies makes its own identity at its first start.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM Config WHERE [Domain] = 'DBID'"));
    // Everything is closed before the files are copied, since an open connection could still hold
    // changes that have not reached them. The totals and the DELETE above have to come first for
    // the same reason.
    if (TdbMultiClient *clients = MultiClient::GetMultiClient())
        clients->CloseDatabases();
    dbUtil::CloseAllDatabases();
    DBAlias::CurrentSession()->DropConnections();
    Global::KeepStartedTemplates(Global::DatabasePath);
    return true;
}

void WaitForSplash(const QDateTime &Start)
{
    // Start is taken before the splash is shown, so the work done since counts towards the minimum
    // and a slow start adds no wait. Without a shown splash the loop ends at once. The short sleep
    // keeps it from using the processor fully.
    TInitialiseForm *splash = Splash();
    // Repaints only: input waits until the start-up returns.
    while (splash && splash->Shown && Start.msecsTo(Now()) < SplashMinimumMs) {
        splash->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(15);
    }
}

// Changed only by a "ddfall" run: 0 when every client database passed, 1 when one did not.
int g_exitCode = 0;

// The steps from the configuration to the open client. True means the program can go on. False
// means it should end quietly, as after a "ddfall" run or the preparation of templates. Failures
// that need telling are thrown and reported by Init.
bool RunSteps()
{
    Trace(QStringLiteral("Loading Queries into cache from ") + Quoted(Global::AppPath + QStringLiteral("Queries.dat")));
    dbUtil::LoadQueries(Global::AppPath + QStringLiteral("Queries.dat"));
    Trace(QStringLiteral("Closing ALL Databases"));
    dbUtil::CloseAllDatabases();
    SettingsUser();

    Trace(QStringLiteral("Initialising Splash Screen"));
    // Made even if no splash will be shown, because it also sets HighColourDisplay and the program
    // icon. FreeSplash deletes it on every way out.
    SetInitialiseForm(new TInitialiseForm());
    TInitialiseForm *splash = Splash();
    // Has to be known before StartAliases, which leaves the aliases as they are in an AutoQA run.
    AutoQA = Global::HasCommandLineSwitch(QStringLiteral("AutoQA"));
    Trace(QStringLiteral("AutoQA = ") + TrueFalse(AutoQA));
    Trace(QStringLiteral("Initialising Database Alias Paths"));
    Global::AdjustDBAliasPaths();
    StartAliases(!Version::Flags().EnterpriseOrMidTier && !AutoQA);
    // An interrupted restore is completed while the databases are still closed and before
    // leftovers are removed, so that the clean-up cannot take files the restore still needs. Both
    // steps are optional and run only if registered.
    if (const auto &complete = Registry::Entry<TStartupServices>().CompleteInterruptedRestore) {
        Trace(QStringLiteral("Completing an interrupted restore"));
        complete();
    }
    if (const auto &remove = Registry::Entry<TStartupServices>().RemoveLeftovers) {
        Trace(QStringLiteral("Removing the temporary files of runs that died"));
        remove();
    }
    Trace(QStringLiteral("Creating Data Modules and Opening Databases"));
    dBLists::OpenDatabases();
    Version::TVersionFlags &f = Version::Flags();
    // Needs the open databases for the country, and must come before the icon and the splash,
    // which both differ for this edition. With no country stored the default of -1 also counts as
    // different from 0.
    f.SecondViticultureEdition =
        f.UseViticulture && ConfigFiler::GetConfigInteger(4, QStringLiteral("Country"), -1) != 0;
    Trace(QStringLiteral("Setting Program Icon"));
    splash->SetProgramIcon();
    SetDateTimeFormats();

    const QDateTime start = Now();
    splash->Shown = false;
    // The splash's picture and labels are drawn only for a splash that is shown.
    if (ShowSplash()) {
        Trace(QStringLiteral("Setting Splash Screen layout"));
        splash->SetSplashLayout();
        Trace(QStringLiteral("Start Splash Screen Show"));
        // Set before show() because RefreshFormDisplay and WaitForSplash go by this flag, not by
        // the window's visibility.
        splash->Shown = true;
        try {
            splash->show();
        } catch (...) {
            Trace(AppHooks::ExceptionMessage(std::current_exception()));
        }
        splash->RefreshFormDisplay();
        Trace(QStringLiteral("End Splash Screen Show"));
    }

    // Done once per installation: the marker is written after the INSERT, so a copy that throws is
    // tried again at the next start, and one that succeeded is not repeated and cannot double the
    // rows.
    if (f.EnterpriseOrMidTier && !ConfigFiler::GetConfigBoolean(4, QStringLiteral("MigrateConfigDatabase1"), false)) {
        Trace(QStringLiteral("Migrating VekClientsAndBudgets..Config table to Local Config table"));
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO Config (ClientID, UserName, Domain, Value1, Value2, Value3, Value4, "
                                       "Value5, GUID) SELECT ClientID, UserName, Domain, Value1, Value2, Value3, "
                                       "Value4, Value5, '-99' FROM VekClientsAndBudgets..Config"));
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("MigrateConfigDatabase1"), true);
    }
    // Connections opened so far are dropped, so that validation does not meet the program's own
    // hold on the files.
    if (TdbMultiClient *clients = MultiClient::GetMultiClient()) {
        clients->CloseDatabases();
        DBAlias::CurrentSession()->DropConnections();
    }

    const bool force = Global::HasCommandLineSwitch(QStringLiteral("forceddf"));
    Trace(QStringLiteral("Validating Global Databases"));
    // The extra argument tells Run whether the step is registered, since the lambda around it is
    // never empty itself. The other wrapped steps below do the same.
    TStartupServices::Run([&] { Registry::Entry<TStartupServices>().ValidateGlobalDatabases(force); },
                          Registry::Entry<TStartupServices>().ValidateGlobalDatabases != nullptr,
                          "ValidateGlobalDatabases");
    CountryAndUnits();
    if (!ovGlobal)
        GlobalTools::InitUnit();
    // From here on ovGlobal can translate forms and keep their layouts. The hooks are set after
    // the units and before the colour scheme, which is the first step to go through all forms.
    ovGlobal->OnExecute = OnFormUpdate;
    ovGlobal->SetOnLoadFormDimensions(OnLoadFormDimensions);
    ovGlobal->SetOnSaveFormDimensions(OnSaveFormDimensions);
    ColourScheme();

    // An unattended validation of every client: the outcome goes into the exit code and no client
    // is opened. Returning false ends the program without a message.
    if (Global::HasCommandLineSwitch(QStringLiteral("ddfall"))) {
        Trace(QStringLiteral("Start Forced DDF"));
        bool passed = false;
        TStartupServices::Run(
            [&] { passed = Registry::Entry<TStartupServices>().ValidateAllClientDatabases(force); },
            Registry::Entry<TStartupServices>().ValidateAllClientDatabases != nullptr, "ValidateAllClientDatabases");
        g_exitCode = passed ? 0 : 1;
        Trace(QStringLiteral("Exiting Application"));
        Trace(QStringLiteral("End Forced DDF"));
        return false;
    }

    Trace(QStringLiteral("PrepareListOfAvailableDatasets()"));
    MultiClient::PrepareListOfAvailableDatabases();
    Trace(QStringLiteral("RegisterUserInDB()"));
    MultiClient::ResetUserID();
    // The enterprise and mid tier open the user's own default client. The other editions open
    // client 1, or in an AutoQA run the client named "QA", and a negative number for that name
    // stops the start.
    if (f.EnterpriseOrMidTier) {
        Trace(QStringLiteral("SwitchToDefaultClientForUser()"));
        TStartupServices::Run(Registry::Entry<TStartupServices>().SwitchToDefaultClientForUser,
                              "SwitchToDefaultClientForUser");
    } else {
        int client = 1;
        if (AutoQA) {
            client = MultiClient::GetClientIDForName(QStringLiteral("QA"));
            if (client < 0)
                throw Exception(QStringLiteral("QADB Unavailable"));
        }
        Trace(QStringLiteral("SwitchToDB()"));
        TStartupServices::Run([&] { Registry::Entry<TStartupServices>().SwitchToDB(client); },
                              Registry::Entry<TStartupServices>().SwitchToDB != nullptr, "SwitchToDB");
        // Placed after the switch, because the templates are made from the main dataset once its
        // data steps have run.
        if (PrepareFirstStart())
            return false;
    }
    Trace(QStringLiteral("UpdateUserIsAdmin()"));
    UserCaps::UpdateUserIsAdmin();
    Trace(QStringLiteral("PrepareVEKMapping()"));
    try {
        TStartupServices::Run(Registry::Entry<TStartupServices>().PrepareVEKMapping, "PrepareVEKMapping");
    } catch (...) {
        // The map store is reported by its own code; the program ends without a message of its own.
        return false;
    }

    ShowCACode = ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false);
    BackupOnExit = ConfigFiler::GetConfigBoolean(4, QStringLiteral("BackupOnExit"), true);
    // Written from the edition at every start, so a value changed by hand does not last.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("SharedLists"), f.EnterpriseOrMidTier);
    // Must come before AskUpdateFinancials, whose question uses the paddock term in the user's
    // wording.
    Global::LoadFarmPaddockTerms(true);
    AskUpdateFinancials();

    Trace(QStringLiteral("Initialisation process Successfull"));
    // Reached only when all steps have succeeded, so the stored version is that of the last
    // complete start.
    ConfigFiler::SetConfigString(6, QStringLiteral("VEKVersion"), Version::ProgramVersion);
    Trace(QStringLiteral("Waiting 1.5 seconds"));
    WaitForSplash(start);
    return true;
}

} // namespace

// Worth reading after Init has returned false, to tell a failed "ddfall" validation from one that
// passed.
int ExitCode()
{
    return g_exitCode;
}

namespace {

// The data folder and the database files in it (and in its clients' folder) can be written; the first one that
// cannot, or empty.
QString UnwritableDataPath(const QString &Folder)
{
    // Asks the system about the current user's rights without opening or changing the file.
    const auto writable = [](const QString &Path) { return ::access(QFile::encodeName(Path).constData(), W_OK) == 0; };
    // A folder that does not exist yet cannot refuse a write, so it passes here.
    if (!QFileInfo::exists(Folder))
        return QString();
    if (!writable(Folder))
        return Folder;
    // The folder has to end in a slash, since "Clients/" is added to it directly. Only the folders
    // and the database files directly in them are tested, and a missing Clients folder is no
    // objection.
    for (const QString &dir : QStringList{Folder, Folder + QStringLiteral("Clients/")}) {
        const QDir d(dir);
        if (d.exists() && !writable(dir))
            return dir;
        for (const QFileInfo &f : d.entryInfoList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB")}, QDir::Files))
            if (!writable(f.absoluteFilePath()))
                return f.absoluteFilePath();
    }
    return QString();
}

// The main dataset's file is checked against its own header as the program's connection first opens it (its pages
// are checked by validation, before that writes to it). A damaged one is named, with what the program offers: it can be put aside
// (kept beside it, renamed) and the program started on a new main dataset, from which a backup can be restored or
// the demonstration data opened. False when the program is to end.
bool MainDatasetUsable(const QString &Folder, const QString &Title)
{
    // True also when there is no main dataset at all: only an existing, damaged file needs a
    // decision from the user.
    const QString file = Global::ResolveDatabaseFileName(Folder, Global::VekFileName);
    if (!QFileInfo::exists(file))
        return true;
    const TFileCheck check = FileCheck::CheckOpening(file, Global::AliasName(Global::TVekAlias::VEK));
    if (!check.Damaged)
        return true;
    // Finds a name that is still free, so an earlier damaged file is never overwritten: ".damaged"
    // first, then ".damaged2", ".damaged3" and so on.
    QString aside = file + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = file + QStringLiteral(".damaged%1").arg(n);
    const int answer = VekMessage::AskYesNoNoDefault(
        QStringLiteral("Damaged Data File"), QStringLiteral("Problem"),
        MultiClient::DamagedFileMessage(file, check) +
            QStringLiteral("\n\n%1 can put the damaged file aside (kept as \"%2\") and start with a new main "
                           "dataset, from which you can restore your data from a backup or open the demonstration "
                           "data.\n\nPut the damaged file aside and start?")
                .arg(Title, QFileInfo(aside).fileName()),
        VekMessage::mkError, VekMessage::taCenter);
    if (answer != VekMessage::mrYes)
        return false;
    // The file is renamed, not copied, so its contents stay whole. If that fails it is still in
    // its old place and the program ends.
    if (!QFile::rename(file, aside)) {
        VekMessage::ShowMessageBox(Title, QStringLiteral("Problem"),
                                   QStringLiteral("The damaged file could not be put aside.\n\n%1 will now close.")
                                       .arg(Title),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    dbUtil::DebugLogLine(QStringLiteral("Damaged main dataset put aside as ") + aside + QStringLiteral(": ") +
                         check.Problem);
    // A copied file takes over the template's permissions, which may be read-only, so the owner's
    // right to write is set explicitly. Both steps have to succeed for the program to start.
    if (QFile::copy(Global::ResolveDatabaseFileName(Global::GetTemplatePath(), Global::VekFileName), file) &&
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther))
        return true;
    VekMessage::ShowMessageBox(Title, QStringLiteral("Problem"),
                               QStringLiteral("A new main dataset could not be made in \"%1\".\n\n%2 will now close.")
                                   .arg(QDir::toNativeSeparators(Folder), Title),
                               VekMessage::mkError, VekMessage::taCenter);
    return false;
}

} // namespace

// Runs once at launch. Each early return below has to end the busy cursor itself, and each has
// already told the user why. False can also mean an intended end, as after "ddfall", so a caller
// cannot take it for an error by itself.
bool Init()
{
    Global::BeginBusyCursor();
    bool result = false;
    // The platform has no window ghosting to switch off.
    const bool debug = Global::HasCommandLineSwitch(QStringLiteral("debug")) ||
                       QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // Until the paths are known the trace would land in whatever folder the program was started from; the trace
    // file starts afresh once they are.
    dbUtil::DebugMode = false;
    HintHidePause = 4000;
    try {
        Version::ExtractVersionInfo();
    } catch (...) {
        const QString title = QCoreApplication::applicationName();
        VekMessage::ShowMessageBox(
            title, QStringLiteral("Problem"),
            QStringLiteral("Error Extracting Version Information...\n\n") +
                SysUtils::Format(QStringLiteral("%s cannot be executed.\n\nAn invalid or corrupted file has been "
                                                "detected.\n\nError Code : %s"),
                                 {title, AppHooks::ExceptionMessage(std::current_exception())}) +
                QStringLiteral("\n\n") +
                SysUtils::Format(QStringLiteral("Please contact %s or your dealer if you require further assistance."),
                                 {QStringLiteral("Olvenmar Technologies")}),
            VekMessage::mkError, VekMessage::taCenter);
        Global::EndBusyCursor();
        return false;
    }
    // Sets DatabasePath, on which the three checks below depend. Each of them is skipped while it
    // is empty.
    Global::InitialiseGlobalPaths();
    // A data folder this user cannot write to is named, with how to mend it, before anything is tried on it.
    if (const QString unwritable = Global::DatabasePath.isEmpty() ? QString()
                                                                  : UnwritableDataPath(Global::DatabasePath);
        !unwritable.isEmpty()) {
        const QString title = QCoreApplication::applicationName();
        VekMessage::ShowMessageBox(
            title, QStringLiteral("Problem"),
            QStringLiteral("The data folder \"%1\" cannot be written (\"%2\" refuses this user's changes).\n\n%3 "
                           "keeps your records there and cannot start without saving to it. Give your user the right "
                           "to write to the folder and the files in it (its owner or your System Administrator can, "
                           "for example with \"chmod -R u+w\" on the folder), then start %3 again.\n\nThis copy "
                           "will now close.")
                .arg(QDir::toNativeSeparators(Global::DatabasePath), QDir::toNativeSeparators(unwritable), title),
            VekMessage::mkError, VekMessage::taCenter);
        Global::EndBusyCursor();
        return false;
    }
    // A second copy on the same data folder would clear the first one's work tables and trace and fail its own
    // updates on the other's locks: it says so and ends before it touches anything.
    if (!Global::DatabasePath.isEmpty() && !Global::HoldDataFolder(Global::DatabasePath)) {
        const QString title = QCoreApplication::applicationName();
        VekMessage::ShowMessageBox(
            title, QStringLiteral("Problem"),
            QStringLiteral("The data folder \"%1\" is in use by another running copy of %2.\n\nOnly one copy can "
                           "use it at a time: please close the other copy first.\n\nThis copy will now close.")
                .arg(QDir::toNativeSeparators(Global::DatabasePath), title),
            VekMessage::mkError, VekMessage::taCenter);
        Global::EndBusyCursor();
        return false;
    }
    // Comes after the data folder is held, because this check may rename the main dataset and must
    // not do so under another running copy.
    if (!Global::DatabasePath.isEmpty() &&
        !MainDatasetUsable(Global::DatabasePath, QCoreApplication::applicationName())) {
        Global::EndBusyCursor();
        return false;
    }
    // The switch or the Shift key was read at the top of Init, while a key held at launch could
    // still be noticed. The mode is set before StartDebugLog, so that the new trace starts with it
    // in force.
    dbUtil::DebugMode = debug;
    dbUtil::StartDebugLog();
    dbUtil::DebugLog(kInit, QStringLiteral("Start"));
    std::exception_ptr failure;
    try {
        // The work folder comes before the settings and RunSteps, since opening the databases
        // later needs its alias.
        InitialiseWorkFolder();
        ApplicationSettings();
        result = RunSteps();
    } catch (...) {
        // Kept rather than reported here, so that the splash and the busy cursor are gone before
        // the message box appears.
        result = false;
        failure = std::current_exception();
    }
    FreeSplash();
    dbUtil::DebugLog(kInit, QStringLiteral("End"));
    Global::EndBusyCursor();
    // A stop the user chose (a damaged file kept as it is) was told where it happened.
    if (failure && !MessageHooks::IsAbort(failure)) {
        const QString title = QCoreApplication::applicationName();
        const QString message = AppHooks::ExceptionMessage(failure);
        VekMessage::ShowMessageBox(
            title, QStringLiteral("Problem"),
            SysUtils::Format(QStringLiteral("%s is unable to start.\n\nReason :\n\n%s\n\nPlease contact your System "
                                            "Administrator for assistance.\n\nThis Application will now terminate."),
                             {title, message}),
            VekMessage::mkError, VekMessage::taCenter);
        // The user has already read the reason, so a failure to write it to the trace is dropped
        // rather than thrown out of Init.
        try {
            dbUtil::DebugLog(kInit, message);
        } catch (...) {
        }
    }
    return result;
}

} // namespace Initialise
