/*
 * Builds and runs the dialog that makes a run of consecutive Visual IDs, with matching NLIS IDs in
 * Australia. The constructor lays out the controls and connects them, then FormCreate fills them
 * from the stored settings. Later edits pass through CreatePreview, which in standard mode also
 * copies the boxes into the shared VIDFormat::Format() before composing the first and last ID.
 * FFilling holds that path back while code sets the controls. OK stores the settings, and
 * CreateVisualIDs then takes the entries from the closed but still living form.
 */
#include "vek/animals/forms/VisualIDsForm.h"

#include "vek/animals/forms/RegisterFormUtils.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace {

using namespace ConfigFiler;

const QString kCaption = QStringLiteral("Visual IDs");

// Country 0 is the test on both paths: the loaded country object decides, and the default country
// stands in when there is none.
bool InAustralia()
{
    const TCountry *country = Country::CountryObject();
    return country ? country->IsCountry(0) : TCountry::DefaultCountryID() == 0;
}

using RegisterFormUtils::Guarded;

// The label is returned so that the caller can set its buddy, which makes the ampersand in the
// text a shortcut to the edit beside it.
QLabel *Label(QWidget *Parent, const char *Name, const QString &Text, int X, int Y, int W = 90)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(QLatin1String(Name));
    l->setGeometry(X, Y, W, 18);
    return l;
}

// The box shows positions 1 to 3, but the code works with the index 0 to 2, which is also how the
// format keeps its orders.
QComboBox *OrderBox(QWidget *Parent, const char *Name, int X, int Y)
{
    auto *b = new QComboBox(Parent);
    b->setObjectName(QLatin1String(Name));
    b->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    b->setGeometry(X, Y, 45, 22);
    return b;
}

QCheckBox *Check(QWidget *Parent, const char *Name, const QString &Text, int X, int Y, int W = 100)
{
    auto *c = new QCheckBox(Text, Parent);
    c->setObjectName(QLatin1String(Name));
    c->setGeometry(X, Y, W, 20);
    return c;
}

// The range also guards values set from code: QSpinBox pulls a stored 0 up to a minimum of 1, so a
// run has at least one number.
QSpinBox *Spin(QWidget *Parent, const char *Name, int Min, int Max, int X, int Y)
{
    auto *s = new QSpinBox(Parent);
    s->setObjectName(QLatin1String(Name));
    s->setRange(Min, Max);
    s->setGeometry(X, Y, 75, 22);
    return s;
}

QLabel *Panel(QWidget *Parent, const char *Name, int X, int Y)
{
    auto *p = new QLabel(Parent);
    p->setObjectName(QLatin1String(Name));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    p->setGeometry(X, Y, 200, 24);
    return p;
}

} // namespace

TfmVisualIDs::TfmVisualIDs(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmVisualIDs"));
    setWindowTitle(kCaption);
    SetHelpContext(40002);
    const Version::TVersionFlags &v = Version::Flags();
    // Either flag puts the dialog in enterprise mode, where the format comes from the program
    // settings and the boxes here do not write to it.
    FEnterprise = v.UseEnterprise || v.UseKZQ;

    auto *title = new QLabel(QStringLiteral("Create Visual IDs"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    RegisterFormUtils::MakeTitle(title);
    title->setGeometry(11, 6, 400, 24);

    grpYear = new QGroupBox(QStringLiteral("Year"), this);
    grpYear->setObjectName(QStringLiteral("grpYear"));
    grpYear->resize(120, 118);
    grpYear->move(11, 32);
    edtYear = new QLineEdit(grpYear);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    // The group's caption names the edit.
    edtYear->setGeometry(8, 30, 100, 22);
    // Digits only: other keys are dropped.
    edtYear->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtYear));
    chkIncYear = Check(grpYear, "chkIncYear", QStringLiteral("&Include"), 8, 68);
    cbxYearOrder = OrderBox(grpYear, "cbxYearOrder", 8, 90);

    grpTag = new QGroupBox(QStringLiteral("Prefix"), this);
    grpTag->setObjectName(QStringLiteral("grpTag"));
    grpTag->resize(120, 118);
    edtTag = new QLineEdit(grpTag);
    edtTag->setObjectName(QStringLiteral("edtTag"));
    edtTag->setGeometry(8, 30, 100, 22);
    chkIncTag = Check(grpTag, "chkIncTag", QStringLiteral("I&nclude"), 8, 68);
    cbxTagOrder = OrderBox(grpTag, "cbxTagOrder", 8, 90);

    grpNumber = new QGroupBox(QStringLiteral("Number"), this);
    grpNumber->setObjectName(QStringLiteral("grpNumber"));
    grpNumber->resize(250, 118);
    QLabel *startFrom = Label(grpNumber, "lblStartFrom", QStringLiteral("&Starting from"), 8, 20);
    edtStartFrom = Spin(grpNumber, "edtStartFrom", 1, 999999, 8, 40);
    startFrom->setBuddy(edtStartFrom);
    QLabel *numAnimals = Label(grpNumber, "lblNumAnimals", QStringLiteral("Number of &Animals"), 100, 20, 140);
    edtNumAnimals = Spin(grpNumber, "edtNumAnimals", 1, 999999, 100, 40);
    numAnimals->setBuddy(edtNumAnimals);
    lblTo = Label(grpNumber, "lblTo", QString(), 185, 43, 60);
    chkLeadingZeros = Check(grpNumber, "chkLeadingZeros", QStringLiteral("&Leading Zeros"), 8, 68, 140);
    cbxNumberOrder = OrderBox(grpNumber, "cbxNumberOrder", 8, 90);

    grpNLIS = new QGroupBox(QStringLiteral("NLIS"), this);
    grpNLIS->setObjectName(QStringLiteral("grpNLIS"));
    grpNLIS->setGeometry(11, 156, 500, 84);
    QLabel *property = Label(grpNLIS, "lblProperty", QStringLiteral("&Property ID"), 8, 20);
    edtProperty = new QComboBox(grpNLIS);
    property->setBuddy(edtProperty);
    edtProperty->setObjectName(QStringLiteral("edtProperty"));
    edtProperty->setGeometry(8, 40, 120, 22);
    QLabel *nlisTag = Label(grpNLIS, "lblNLISTag", QStringLiteral("&Tag"), 136, 20, 60);
    edtNLISTag = new QLineEdit(grpNLIS);
    nlisTag->setBuddy(edtNLISTag);
    edtNLISTag->setObjectName(QStringLiteral("edtNLISTag"));
    // Five characters is also the length CreatePreview cuts from the prefix when it fills this
    // edit.
    edtNLISTag->setMaxLength(5);
    edtNLISTag->setGeometry(136, 40, 70, 22);
    QLabel *digits = Label(grpNLIS, "lblNLISNumDigits", QStringLiteral("Nu&mber of Digits"), 214, 20, 120);
    // The upper limit of 6 matches the six zeros NLISIDOf puts before the number; a wider choice
    // would need more zeros there.
    edtNLISNumDigits = Spin(grpNLIS, "edtNLISNumDigits", 1, 6, 214, 40);
    digits->setBuddy(edtNLISNumDigits);
    Label(grpNLIS, "lblNLISPreview", QStringLiteral("Preview"), 340, 20, 100);
    edtNLISPreview = Panel(grpNLIS, "edtNLISPreview", 340, 40);
    edtNLISPreview->setFixedWidth(150);

    chkGenerateNLIS = Check(this, "chkGenerateNLIS", QStringLiteral("Generate NLIS IDs"), 11, 246, 160);
    chkIncDashes = Check(this, "chkIncDashes", QStringLiteral("Incl&ude Dashes"), 180, 246, 140);

    Label(this, "lblFirst", QStringLiteral("First Visual ID"), 11, 272, 200);
    pnlLower = Panel(this, "pnlLower", 11, 290);
    Label(this, "lblLast", QStringLiteral("Last Visual ID"), 240, 272, 200);
    pnlUpper = Panel(this, "pnlUpper", 240, 290);

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setTextFormat(Qt::RichText);
    lblNote->setText(QStringLiteral("<font color=\"red\">Please note :</font> <font color=\"blue\">Visual IDs created "
                                    "must be unique (i.e. must not already exist in Tag Bucket). Any duplicate Visual "
                                    "IDs created will not be added to the Visual ID List.</font>"));
    lblNote->setGeometry(11, 322, 500, 44);

    btnDefaults = new QPushButton(QStringLiteral("Default Settings..."), this);
    btnDefaults->setObjectName(QStringLiteral("btnDefaults"));
    btnDefaults->setGeometry(11, 376, 130, 26);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(270, 376, 75, 26);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(353, 376, 75, 26);
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(436, 376, 75, 26);
    // The size has to be set before FormCreate, which subtracts from the height when the NLIS
    // group is hidden.
    setFixedSize(522, 414);

    // The prefix and the NLIS tag are typed in capitals.
    for (QLineEdit *e : {edtTag, edtNLISTag})
        connect(e, &QLineEdit::textChanged, this, [e](const QString &Text) {
            // setText raises textChanged again, and this test ends the recursion, as the second
            // text is already in capitals.
            if (Text != Text.toUpper()) {
                // setText moves the cursor to the end, so its place is kept to let the user go on
                // typing in the middle of the text.
                const int at = e->cursorPosition();
                e->setText(Text.toUpper());
                e->setCursorPosition(at);
            }
        });
    // One handler serves the edits, spin boxes, check boxes and property list, as CreatePreview
    // reads every control afresh instead of using the signal's argument.
    const auto preview = [this] { Guarded("TfmVisualIDs.CreatePreview()", [this] { CreatePreview(); }); };
    for (QLineEdit *e : {edtYear, edtTag, edtNLISTag})
        connect(e, &QLineEdit::textChanged, this, preview);
    for (QSpinBox *s : {edtStartFrom, edtNumAnimals, edtNLISNumDigits})
        connect(s, &QSpinBox::valueChanged, this, preview);
    // clicked is raised by the user and not by setChecked, so filling the check boxes from code
    // starts no preview.
    for (QCheckBox *c : {chkIncYear, chkIncTag, chkLeadingZeros, chkIncDashes})
        connect(c, &QCheckBox::clicked, this, preview);
    connect(edtProperty, &QComboBox::currentIndexChanged, this, preview);
    for (QComboBox *b : {cbxYearOrder, cbxTagOrder, cbxNumberOrder}) {
        // The index before a change is kept on the box itself, because currentIndexChanged
        // delivers just the new one and OrderChanged needs both to swap.
        b->setProperty("remembered", b->currentIndex());
        connect(b, &QComboBox::currentIndexChanged, this,
                [this, b] { Guarded("TfmVisualIDs.cbxYearOrderChange()", [this, b] { OrderChanged(b); }); });
    }
    connect(chkGenerateNLIS, &QCheckBox::clicked, this,
            [this] { Guarded("TfmVisualIDs.chkGenerateNLISClick()", [this] { GenerateNLISClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Guarded("TfmVisualIDs.btnOKClick()", [this] {
            // The settings are stored before the dialog closes. The result 1 is what
            // CreateVisualIDs takes as OK; Cancel answers 2 and stores nothing.
            StoreSettings();
            done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnDefaults, &QPushButton::clicked, this,
            [this] { Guarded("TfmVisualIDs.btnDefaultsClick()", [this] { DefaultsClick(); }); });
    // Comes last, since it needs the controls, their connections and the form's size.
    FormCreate();
}

void TfmVisualIDs::FormCreate()
{
    // The signals are already connected, so without this flag the first setText would run
    // CreatePreview and, in standard mode, write half-filled boxes into the shared format.
    FFilling = true;
    VIDFormat::LoadVIDFormat();
    const bool australia = InAustralia();
    if (australia) {
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT NationalLivestockNumber FROM Farms"), {});
        for (q->First(); !q->Eof(); q->Next())
            edtProperty->addItem(q->Field(0)->AsString());
        // With no farms the index is -1 and the property text is empty, so an NLIS ID would start
        // with the tag.
        edtProperty->setCurrentIndex(edtProperty->count() > 0 ? 0 : -1);
    }
    // In enterprise mode this prefix is replaced by LayOutGroups further down.
    edtTag->setText(GetConfigString(3, QStringLiteral("SA_VIDTag"), QStringLiteral("AAAAA")));
    // Recording the prefix as already seen keeps CreatePreview from overwriting the stored NLIS
    // tag with the start of the prefix.
    FLastTag = edtTag->text();
    edtNumAnimals->setValue(GetConfigInteger(3, QStringLiteral("SA_VIDNumAnimals"), 1));
    edtStartFrom->setValue(GetConfigInteger(3, QStringLiteral("SA_VIDStartFrom"), 1));
    edtNLISTag->setText(GetConfigString(3, QStringLiteral("SA_VIDNLISTag"), QStringLiteral("AAAAA")));
    edtNLISNumDigits->setValue(GetConfigInteger(3, QStringLiteral("SA_VIDNLISNum"), 4));
    chkGenerateNLIS->setChecked(GetConfigBoolean(3, QStringLiteral("SA_VIDGenerateNLIS"), true));
    const VIDFormat::TVIDFormat &f = VIDFormat::Format();
    // Standard mode takes the year from the user's settings, or this year when none is stored.
    // Enterprise mode gets its year in LayOutGroups.
    if (!FEnterprise) {
        edtYear->setText(
            GetPrivateConfigString(QStringLiteral("SA_VIDYear"), QString::number(SysUtils::TodayDate().year())));
        chkLeadingZeros->setChecked(f.LeadingZeros);
        chkIncDashes->setChecked(!f.Separator.isEmpty());
    } else {
        chkLeadingZeros->setChecked(f.LeadingZeros);
    }
    btnDefaults->setVisible(FEnterprise);
    chkIncDashes->setVisible(!FEnterprise);
    chkIncYear->setChecked(f.IncYear);
    chkIncTag->setChecked(f.IncTag);
    const std::array<std::pair<QComboBox *, int>, 3> orders = {
        {{cbxYearOrder, f.YearOrder}, {cbxTagOrder, f.TagOrder}, {cbxNumberOrder, f.NumberOrder}}};
    for (const auto &[box, order] : orders) {
        // An order outside 0 to 2 is pulled to the nearest position, for example 5 to index 2, as
        // an index the box does not have would leave it blank.
        box->setCurrentIndex(std::clamp(order, 0, 2));
        // Has to be set by hand, because OrderChanged returns at once while FFilling is on and
        // would leave the constructor's value for the first swap.
        box->setProperty("remembered", box->currentIndex());
    }
    LayOutGroups();
    if (!australia) {
        grpNLIS->hide();
        chkGenerateNLIS->hide();
        // Hiding the box is not enough: GenerateEntries looks at its tick, so it is cleared to
        // keep NLIS IDs out of the entries.
        chkGenerateNLIS->setChecked(false);
        chkGenerateNLIS->setEnabled(false);
        // The lower half moves up into the NLIS group's place.
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->y() >= 246)
                w->move(w->x(), w->y() - 90);
        // The NLIS group starts at 156 and the controls below it at 246, hence 90: the form
        // shrinks from 414 to 324 high.
        setFixedSize(width(), height() - 90);
    }
    // setChecked raises no clicked signal, so the NLIS controls are brought in line with the box
    // here.
    GenerateNLISClick();
    // The flag is dropped before the call, as CreatePreview does nothing while it is on.
    FFilling = false;
    CreatePreview();
}

// Places the three groups from left to right by the format's orders and fits the edits to its
// digit counts. In enterprise mode it also resets the year and the prefix, so what was typed there
// is lost, and callers in that mode hold FFilling on.
void TfmVisualIDs::LayOutGroups()
{
    const VIDFormat::TVIDFormat &f = VIDFormat::Format();
    std::array<std::pair<int, QGroupBox *>, 3> groups = {
        {{f.YearOrder, grpYear}, {f.TagOrder, grpTag}, {f.NumberOrder, grpNumber}}};
    // A stable sort keeps Year, Prefix, Number for equal orders, so a format with repeated
    // positions still gives a fixed layout.
    std::stable_sort(groups.begin(), groups.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
    int x = 11;
    for (const auto &[order, group] : groups) {
        // With orders Year 2, Prefix 0, Number 1 the prefix goes to 11, the number to 136 (11 +
        // 120 + 5) and the year to 391 (136 + 250 + 5).
        group->move(x, 32);
        x += group->width() + 5;
    }
    // At least one character stays possible even when the format gives the part no digits.
    edtYear->setMaxLength(std::max(1, f.YearDigits));
    edtTag->setMaxLength(std::max(1, f.TagDigits));
    if (FEnterprise) {
        // The caption shows the width as a pattern: two year digits give "Year (99)".
        grpYear->setTitle(QStringLiteral("Year (%1)").arg(QString(std::max(0, f.YearDigits), QLatin1Char('9'))));
        grpTag->setTitle(QStringLiteral("Prefix (%1)").arg(QString(std::max(0, f.TagDigits), QLatin1Char('X'))));
        grpNumber->setTitle(QStringLiteral("Number (%1)").arg(QString(std::max(0, f.NumDigits), QLatin1Char('9'))));
        edtYear->setText(VisualIDFormat::FormatVIDYear(SysUtils::TodayDate().year()));
        // The prefix starts as a run of A in the format's width, "AAA" for three. FLastTag
        // follows, so this filling does not count as a change of prefix.
        edtTag->setText(QString(std::max(0, f.TagDigits), QLatin1Char('A')));
        FLastTag = edtTag->text();
        // An enforced format locks the include, order and leading zero boxes; the year and prefix
        // edits are not in the list.
        const bool enforced = VIDFormat::IsVIDFormatEnforced();
        for (QWidget *w : std::initializer_list<QWidget *>{chkIncYear, chkIncTag, cbxYearOrder, cbxTagOrder,
                                                           cbxNumberOrder, chkLeadingZeros})
            w->setEnabled(!enforced);
    }
}

QString TfmVisualIDs::NLISIDOf(int Number) const
{
    // With 4 digits, 42 becomes "00000042" and then "0042", while 12345 keeps its last four,
    // "2345".
    const QString digits = QStringLiteral("000000") + QString::number(Number);
    return edtProperty->currentText() + edtNLISTag->text() + digits.right(edtNLISNumDigits->value());
}

void TfmVisualIDs::CreatePreview()
{
    if (FFilling)
        return;
    // The NLIS tag follows the prefix only when the prefix itself has changed, so a tag typed by
    // hand survives changes to the other controls.
    if (edtTag->text() != FLastTag) {
        // Updated before setText, because that raises textChanged and enters CreatePreview again;
        // the nested call must find the prefix unchanged.
        FLastTag = edtTag->text();
        edtNLISTag->setText(SysUtils::LeftChars(FLastTag, 5));
    }
    // ComposeVisualID is given no format, so the choices go into the shared one before the
    // previews are composed. CreateVisualIDs reloads the format once the dialog is gone.
    if (!FEnterprise) {
        VIDFormat::TVIDFormat &f = VIDFormat::Format();
        f.IncYear = chkIncYear->isChecked();
        f.IncTag = chkIncTag->isChecked();
        f.YearOrder = cbxYearOrder->currentIndex();
        f.TagOrder = cbxTagOrder->currentIndex();
        f.NumberOrder = cbxNumberOrder->currentIndex();
        f.LeadingZeros = chkLeadingZeros->isChecked();
        f.Separator = chkIncDashes->isChecked() ? QStringLiteral("-") : QString();
    }
    edtYear->setEnabled(chkIncYear->isChecked());
    edtTag->setEnabled(chkIncTag->isChecked());
    const int start = edtStartFrom->value();
    // Both ends count: starting from 10 with 5 animals, the last number is 14. The largest case,
    // 1999998, is well within an int.
    const int last = start + edtNumAnimals->value() - 1;
    const int year = VisualIDFormat::IntOrZero(edtYear->text());
    lblTo->setText(QStringLiteral("to %1").arg(last));
    pnlLower->setText(VisualIDFormat::ComposeVisualID(edtTag->text(), year, start));
    pnlUpper->setText(VisualIDFormat::ComposeVisualID(edtTag->text(), year, last));
    // The NLIS preview shows the last number of the run, not the first.
    edtNLISPreview->setText(NLISIDOf(last));
}

// Keeps the three positions distinct in standard mode by giving the box that held the new position
// the changed box's old one. From Year 1, Prefix 2, Number 3, setting Year to 3 moves Number to 1.
// Enterprise mode just remembers the choice.
void TfmVisualIDs::OrderChanged(QComboBox *Box)
{
    if (FFilling)
        return;
    if (FEnterprise) {
        Box->setProperty("remembered", Box->currentIndex());
        return;
    }
    const int was = Box->property("remembered").toInt();
    const int now = Box->currentIndex();
    Box->setProperty("remembered", now);
    // Setting the other box raises its own currentIndexChanged; the flag makes that nested call
    // return instead of swapping back. Its remembered value is therefore set by hand as well.
    FFilling = true;
    for (QComboBox *other : {cbxYearOrder, cbxTagOrder, cbxNumberOrder})
        if (other != Box && other->currentIndex() == now) {
            other->setCurrentIndex(was);
            other->setProperty("remembered", was);
        }
    FFilling = false;
    // CreatePreview goes first because it writes the new orders into the format, from which
    // LayOutGroups then places the groups.
    CreatePreview();
    LayOutGroups();
}

void TfmVisualIDs::GenerateNLISClick()
{
    const bool on = chkGenerateNLIS->isChecked();
    // The box that switches these controls is a child of the form, not of the group, so it stays
    // usable when the group is disabled.
    for (QWidget *w : grpNLIS->findChildren<QWidget *>())
        w->setEnabled(on);
}

void TfmVisualIDs::DefaultsClick()
{
    // Other users get the message and the settings screen is not opened.
    if (!AppContext::UserIsAdmin()) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Information"),
            QStringLiteral("The Visual ID settings can only be modified by a VEK Administrator."), VekMessage::mkNote,
            VekMessage::taCenter);
        return;
    }
    const QVariant ok = ScafoldCommands::OpenScreenFor(QStringLiteral("Program Settings"),
                                                       ScafoldCommands::Screen<"ShowProgramSettings">(), {5},
                                                       QStringLiteral("TfmVisualIDs.btnDefaultsClick()"));
    if (!ok.toBool())
        return;
    // LayOutGroups sets the year and prefix texts, which would start a preview for each; a single
    // one follows when the flag is off.
    FFilling = true;
    VIDFormat::LoadVIDFormat();
    LayOutGroups();
    FFilling = false;
    CreatePreview();
}

// Saves the entries under the names FormCreate reads. The include, order, dash and leading zero
// choices belong to the format and are not saved here.
void TfmVisualIDs::StoreSettings()
{
    SetPrivateConfigString(QStringLiteral("SA_VIDYear"), edtYear->text());
    SetConfigString(3, QStringLiteral("SA_VIDTag"), edtTag->text());
    SetConfigInteger(3, QStringLiteral("SA_VIDNumAnimals"), edtNumAnimals->value());
    SetConfigInteger(3, QStringLiteral("SA_VIDStartFrom"), edtStartFrom->value());
    SetConfigString(3, QStringLiteral("SA_VIDNLISTag"), edtNLISTag->text());
    SetConfigInteger(3, QStringLiteral("SA_VIDNLISNum"), edtNLISNumDigits->value());
    SetConfigBoolean(3, QStringLiteral("SA_VIDGenerateNLIS"), chkGenerateNLIS->isChecked());
}

// Reads the controls directly, so the form must still exist, and composes by the shared format as
// CreatePreview last left it.
void TfmVisualIDs::GenerateEntries(TTagEntries &Entries) const
{
    const int start = edtStartFrom->value();
    const int last = start + edtNumAnimals->value() - 1;
    const int year = VisualIDFormat::IntOrZero(edtYear->text());
    const QString prefix = edtTag->text();
    for (int n = start; n <= last; ++n) {
        auto e = std::make_unique<TVIDListObj>();
        // The texts are cut to fixed lengths: 20 characters for both IDs and 7 for the prefix.
        e->VisualID = SysUtils::LeftChars(VisualIDFormat::ComposeVisualID(prefix, year, n), 20);
        if (chkGenerateNLIS->isChecked())
            e->NLISID = SysUtils::LeftChars(NLISIDOf(n), 20);
        e->VIDTag = SysUtils::LeftChars(prefix, 7);
        e->VIDYear = VisualIDFormat::ExpandVIDYear(year);
        e->VIDNumber = n;
        // The key is copied first, since the entry is moved away in the call that needs it.
        const QString key = e->VisualID;
        Entries.Add(key, std::move(e));
    }
}

namespace VisualIDsForm {

bool CreateVisualIDs(TTagEntries &Entries)
{
    bool ok = false;
    {
        TfmVisualIDs form;
        ok = KeyForms::ShowModal(&form) == 1;
        // The entries are made while the form lives and before the format is reloaded; the other
        // way round they could differ from the preview.
        if (ok)
            form.GenerateEntries(Entries);
    }
    // Runs after Cancel too, as the previews have already written to the shared format by then.
    if (!Version::Flags().UseEnterprise && !Version::Flags().UseKZQ)
        VIDFormat::LoadVIDFormat();
    return ok;
}

} // namespace VisualIDsForm
