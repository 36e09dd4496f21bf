/*
 * Draws an animal's ancestors as a fixed chart of boxes and lets the user walk up the pedigree and
 * back, with a second form for the details to show. The chart's constructor creates the boxes and
 * joining lines once; afterwards LoadAndShow loads Root and ShowTree writes it over the same
 * boxes. A mouse release on the chart sets Clicked, from which btnShowBLClick takes the next
 * animal, leaving the present one on BackList for BackClick. The settings form writes its ticks in
 * Save, and after OK the pedigree is loaded again.
 */
#include "vek/animals/forms/BloodlineForm.h"

#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalEnvironment.h"

#include <QAction>
#include <QBrush>
#include <QFont>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPen>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Boxes of 180 by 60 stand on a pitch of 220 by 70, which leaves 40 between columns for the
// joining lines and 10 between neighbours in the last column. kBoxes is 1 + 2 + 4 + 8, and the 8
// slots in the constructor belong to the same four generations, so the two have to change
// together.
constexpr int kBoxes = 15, kWidth = 180, kHeight = 60, kColumn = 220, kRow = 70;

// Counts how often Box + 1 can be halved before it reaches 1, which in heap order is the depth:
// box 5 goes 6, 3, 1 and gives 2.
int Generation(int Box)
{
    int g = 0;
    for (int k = Box + 1; k > 1; k /= 2)
        ++g;
    return g; // 0 the animal, 3 the great-grandparents
}

// The images: 0 sire side, 1 dam side, then the animal by sex (2 male, 3 female, 4 neuter, 5 unknown).
QColor ImageColour(int Index)
{
    static const QColor colours[] = {QColor(0x30, 0x60, 0xd0), QColor(0xd0, 0x30, 0x40), QColor(0x20, 0x40, 0xa0),
                                     QColor(0xb0, 0x20, 0x60), QColor(0x60, 0x90, 0x40), QColor(0x90, 0x90, 0x90)};
    return Index >= 0 && Index < 6 ? colours[Index] : QColor();
}

// Case does not matter: "Female" is found at 1 and gives image 3. A text outside the list gives
// -1, for which SetBox hides the image.
int SexImage(const QString &Sex)
{
    static const QStringList sexes{"male", "female", "neuter", "unknown"};
    const int at = int(sexes.indexOf(Sex.toLower()));
    return at < 0 ? -1 : 2 + at;
}

} // namespace

TfmBloodline::TfmBloodline(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmBloodline"));
    setWindowTitle(QStringLiteral("Bloodline"));
    SetHelpContext(40000);
    FScene = new QGraphicsScene(this);
    Chart = new QGraphicsView(FScene, this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    // A graphics view receives its mouse events through the viewport, so the filter has to sit
    // there and not on the view.
    Chart->viewport()->installEventFilter(this);
    // Fifteen boxes, generations from left to right, each pair centred on the box it descends from.
    for (int k = 0; k < kBoxes; ++k) {
        // first is the number of the generation's first box, slots the count of last-column rows
        // one box spans. Box 2 has g 1, first 1 and slots 4, so its top is (4 + 2) * 70 - 30 = 390
        // and its centre 420; box 1 is centred at 140, and halfway between them, at 280, lies the
        // centre of box 0.
        const int g = Generation(k), first = (1 << g) - 1, slots = 8 >> g;
        const double top = ((k - first) * slots + slots / 2.0) * kRow - kHeight / 2.0;
        TChartBox box;
        box.Box = FScene->addRect(g * kColumn, top, kWidth, kHeight, QPen(Qt::black), QBrush(QColor(0xff, 0xff, 0xf0)));
        // The box number that eventFilter reads back; the image and text carry none and are traced
        // to it through their parent.
        box.Box->setData(0, k);
        // The rectangle was added in scene coordinates and its item stays at position 0, 0, so
        // children of the box are placed with scene coordinates too.
        box.Image = new QGraphicsRectItem(g * kColumn + 4, top + 4, 12, 12, box.Box);
        box.Image->setPen(Qt::NoPen);
        box.Text = new QGraphicsSimpleTextItem(box.Box);
        box.Text->setFont(QFont(QStringLiteral("Arial"), 8));
        if (k > 0) {
            // The line into the child box it descends from.
            const int child = (k - 1) / 2;
            // The child's number is smaller than k, so its box is already in Boxes; box 5 joins
            // box 2. The three lines run to the middle of the gap, along it to the height of the
            // new box, and into that box.
            const QRectF from = Boxes[child].Box->rect(), to = box.Box->rect();
            const double midX = from.right() + (kColumn - kWidth) / 2.0;
            FScene->addLine(from.right(), from.center().y(), midX, from.center().y());
            FScene->addLine(midX, from.center().y(), midX, to.center().y());
            FScene->addLine(midX, to.center().y(), to.left(), to.center().y());
        }
        Boxes << box;
    }

    btnShowBL = new QPushButton(QStringLiteral("&Bloodline..."), this);
    btnShowBL->setObjectName(QStringLiteral("btnShowBL"));
    btnBack = new QPushButton(QStringLiteral("Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnSettings = new QPushButton(QStringLiteral("Settings..."), this);
    btnSettings->setObjectName(QStringLiteral("btnSettings"));
    btnPrint = new QPushButton(QStringLiteral("Print..."), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnShowBL, btnBack, btnSettings, btnPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Chart, 1);
    layout->addLayout(buttons);
    resize(960, 640);

    connect(btnShowBL, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmBloodline.btnShowBLClick()", [this] { btnShowBLClick(); }); });
    connect(btnBack, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmBloodline.actBackExecute()", [this] { BackClick(); }); });
    connect(btnSettings, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmBloodline.btnSettingsClick()", [this] { SettingsClick(); }); });
    // Root is read at the click, so the report is for the animal now heading the chart, not the
    // one the form was opened with.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Bloodline Report"), ScafoldCommands::Screen<"PrintBloodline">(),
                                       {Root.AnimalID}, QStringLiteral("TfmBloodline.btnPrintClick()"));
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
}

TfmBloodline::~TfmBloodline() = default;

bool TfmBloodline::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == Chart->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        int box = -1;
        // The topmost item may be the text or image of a box, so the search climbs to the parent
        // that has a number. A joining line has neither number nor parent and leaves -1, as empty
        // background does. The event still goes on to the base class.
        for (QGraphicsItem *item = Chart->itemAt(static_cast<QMouseEvent *>(Event)->position().toPoint()); item;
             item = item->parentItem())
            if (item->data(0).isValid()) {
                box = item->data(0).toInt();
                break;
            }
        ChartClicked(box);
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

// The text is set before it is placed, because its height is needed to centre it. It starts 20
// from the left edge, clear of the image, which ends at 16.
void TfmBloodline::SetBox(int Box, const QString &Text, int AnimalID, int Image)
{
    TChartBox &b = Boxes[Box];
    b.AnimalID = AnimalID;
    b.ImageIndex = Image;
    b.Text->setText(Text);
    const QRectF r = b.Box->rect();
    b.Text->setPos(r.left() + 20, r.center().y() - b.Text->boundingRect().height() / 2);
    b.Image->setVisible(Image >= 0);
    b.Image->setBrush(ImageColour(Image));
}

// A number outside Boxes yields a default TChartBox with a null Text, and so an empty string.
QString TfmBloodline::BoxText(int Box) const
{
    return Boxes.value(Box).Text ? Boxes[Box].Text->text() : QString();
}

void TfmBloodline::ShowTree(const TBloodlineNode &Node)
{
    btnShowBL->setEnabled(false);
    // The boxes are reused, so ancestors of the previous animal have to be wiped first; Node may
    // lack some and the recursion below skips those. Odd boxes are sires and get image 0, even
    // ones dams and get image 1.
    for (int k = 1; k < kBoxes; ++k)
        SetBox(k, QStringLiteral(" Unknown"), 0, (k - 1) % 2);
    SetBox(0, Node.BoxText(), Node.AnimalID, SexImage(Node.Sex));
    Boxes[0].Box->setSelected(true);
    const std::function<void(const TBloodlineNode &, int)> parents = [&](const TBloodlineNode &N, int Box) {
        // Testing the sire is enough: it is odd, so a sire below 15 is at most 13 and its dam at
        // most 14. From box 7 the sire would be 15, which ends the recursion at the last
        // generation.
        const int sire = 2 * Box + 1, dam = 2 * Box + 2;
        if (sire >= kBoxes)
            return;
        if (N.Sire) {
            SetBox(sire, N.Sire->BoxText(), N.Sire->AnimalID, 0);
            parents(*N.Sire, sire);
        }
        if (N.Dam) {
            SetBox(dam, N.Dam->BoxText(), N.Dam->AnimalID, 1);
            parents(*N.Dam, dam);
        }
    };
    parents(Node, 0);
    btnBack->setEnabled(!BackList.isEmpty());
    // Forgets the click on the old tree, whose box may now hold another animal; this goes with
    // btnShowBL being disabled above.
    Clicked = -1;
}

void TfmBloodline::LoadAndShow(int AnimalID)
{
    Global::BeginBusyCursor();
    // Puts the cursor back on leaving, also when Load throws.
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    Root.Load(AnimalID);
    ShowTree(Root);
}

void TfmBloodline::ChartClicked(int Box)
{
    Clicked = Box;
    btnShowBL->setEnabled(Box > 0);
}

void TfmBloodline::btnShowBLClick()
{
    // Box 0 is already the animal shown, and an unknown ancestor has ID 0, so neither leads
    // anywhere.
    if (Clicked <= 0 || Boxes[Clicked].AnimalID <= 0)
        return;
    if (!Root.FindNode(Boxes[Clicked].AnimalID))
        return;
    // Has to come before the load, which overwrites box 0 and enables Back by whether BackList has
    // entries.
    BackList.append(Boxes[0].AnimalID);
    LoadAndShow(Boxes[Clicked].AnimalID);
}

void TfmBloodline::BackClick()
{
    if (BackList.isEmpty())
        return;
    // The entry is taken off before the load, so ShowTree disables Back on the last one. After
    // going from 10 to 20 to 30 the list is 10, 20; Back shows 20 and leaves 10.
    LoadAndShow(BackList.takeLast());
}

void TfmBloodline::SettingsClick()
{
    if (BloodlineForm::ShowBloodlineSettings())
        LoadAndShow(Boxes[0].AnimalID);
}

// ---------------------------------------------------------------------------------------------------------------

TfmBloodlineSettings::TfmBloodlineSettings(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmBloodlineSettings"));
    setWindowTitle(QStringLiteral("Boodline"));
    auto *header = new QLabel(QStringLiteral("Bloodline Settings"), this);
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    header->setFont(bold);
    // Rows are added in item order and not sorted, so a row number is also the item number; Save
    // depends on this.
    const auto list = [this](const char *Name, Bloodline::TItemList Which) {
        auto *l = new QListWidget(this);
        l->setObjectName(QLatin1String(Name));
        for (int i = 0; i < Bloodline::ItemCount; ++i) {
            auto *item = new QListWidgetItem(Bloodline::ItemNames().at(i), l);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Bloodline::GetBloodlineItemShown(i, Which) ? Qt::Checked : Qt::Unchecked);
        }
        return l;
    };
    lbReport = list("lbReport", Bloodline::ilReport);
    lbTree = list("lbTree", Bloodline::ilTree);
    auto *reportLabel = new QLabel(QStringLiteral("Show on &Report:"), this);
    reportLabel->setBuddy(lbReport);
    auto *treeLabel = new QLabel(QStringLiteral("Show on &Tree:"), this);
    treeLabel->setBuddy(lbTree);
    auto *info = new QTextBrowser(this);
    info->setObjectName(QStringLiteral("mmInformation"));
    info->setHtml(QStringLiteral("<span style=\"color:red; font-weight:bold\">Information:</span> Items selected under "
                                 "\"Show on Report\" will be displayed on the top left of the Bloodline Report.&nbsp; "
                                 "Items selected under \"Show on Tree\" will be displayed for each animal in the "
                                 "bloodline tree, this is limited to 3 items."));
    info->setMaximumHeight(80);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *lists = new QHBoxLayout;
    for (const auto &[label, l] : {std::pair{reportLabel, lbReport}, std::pair{treeLabel, lbTree}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(l, 1);
        lists->addLayout(column);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(lists, 1);
    layout->addWidget(info);
    layout->addLayout(buttons);
    resize(460, 420);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Save())
            done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Counts the ticks of the tree list before anything is written, so a refusal leaves all settings
// as they were and the form open. The limit is spelled out as 3 in the message and in the
// information text, which have to follow a change of MaxTreeItems.
bool TfmBloodlineSettings::Save()
{
    int ticked = 0;
    for (int i = 0; i < lbTree->count(); ++i)
        ticked += lbTree->item(i)->checkState() == Qt::Checked ? 1 : 0;
    if (ticked > Bloodline::MaxTreeItems) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Show on Tree"),
                                   QStringLiteral("Please select a maximum of 3 items on this list"), 0,
                                   VekMessage::taCenter);
        return false;
    }
    for (int i = 0; i < Bloodline::ItemCount; ++i) {
        Bloodline::SetBloodlineItemShown(i, Bloodline::ilReport, lbReport->item(i)->checkState() == Qt::Checked);
        Bloodline::SetBloodlineItemShown(i, Bloodline::ilTree, lbTree->item(i)->checkState() == Qt::Checked);
    }
    return true;
}

namespace BloodlineForm {

void ShowBloodline(int AnimalID)
{
    TfmBloodline form;
    form.LoadAndShow(AnimalID);
    KeyForms::ShowModal(&form);
}

// True only for OK after a successful Save; Cancel closes with 2 and has written nothing.
bool ShowBloodlineSettings()
{
    TfmBloodlineSettings form;
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace BloodlineForm
