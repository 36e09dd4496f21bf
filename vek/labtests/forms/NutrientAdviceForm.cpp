/*
 * Gives fertiliser and treatment advice for the petiole results of one leaf test record. The
 * constructor reads the record and its crop, builds a group of questions for each of ten nutrients
 * and fills in the stored answers. An Advice button runs DoAdviceClick, which checks the measured
 * value and the entered soil levels, gathers the answers into facts and writes the resulting text
 * into the memo, from where it can be printed. Answers live in the controls while the window is
 * open; ShowPetioleNutrientAdvice stores them through Post after it closes.
 */
#include "vek/labtests/forms/NutrientAdviceForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovglob/AppHooks.h"
#include "platform/report/QRPrepared.h"
#include "platform/report/QRPrinters.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Terminology.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextCursor>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace NutrientAdvice;

namespace {

// Opens the messages DoAdviceClick shows when the leaf test setup or the measured value allows no
// advice; its trailing blank line sets off the reason that follows.
const QString kUnable = QStringLiteral("Unable to obtain advice for Nutrient...\n\n");

// A name in the program's SQL quoting: single quotes, or double quotes when it holds a single quote.
QString Quoted(const QString &Name)
{
    return Name.contains(QLatin1Char('\'')) ? QLatin1Char('"') + Name + QLatin1Char('"')
                                            : QLatin1Char('\'') + Name + QLatin1Char('\'');
}

// The advice printed as plain text lines, a fixed-pitch font, as many lines to an A4 page as fit.
TPreparedReport TextPages(const QStringList &Lines, const QString &Title)
{
    // One style object is shared by all the items, so the font is held once however long the
    // advice is.
    auto style = std::make_shared<TQRItemStyle>();
    style->Font = QFont(QStringLiteral("Courier New"));
    style->Font.setStyleHint(QFont::TypeWriter);
    style->Font.setPointSizeF(6.5);
    const double line = QRPaint::LineHeight(style->Font), top = 48, left = 24;
    // The top margin is kept at the bottom too, leaving 1123 - 96 = 1027 for text; at a line
    // height of 10 that makes 102 lines, the fraction being dropped so that no line runs into the
    // bottom margin.
    const int perPage = int((1123 - 2 * top) / line);
    TPreparedReport report;
    report.Title = Title;
    for (int i = 0; i < Lines.size(); ++i) {
        if (i % perPage == 0)
            report.Pages.push_back(TQRPage{QSizeF(794, 1123), {}});
        TQRPageItem item;
        item.Rect = QRectF(left, top + (i % perPage) * line, 794 - 2 * left, line);
        item.Text = Lines[i];
        item.Style = style;
        report.Pages.back().Items.push_back(item);
    }
    return report;
}

} // namespace

// Throws when the record does not exist, so no window appears for an unknown JobNo. The controls
// are built first and filled afterwards, because the filling walks the Checks map and the edit
// boxes made on the way.
TMeradoNutrientRecmd::TMeradoNutrientRecmd(int JobNo, QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("TMeradoNutrientRecmd"));
    setWindowTitle(QStringLiteral("Petiole Nutrient Recommendations"));
    const std::optional<TLeafRecord> record = ReadLeafRecord(JobNo);
    if (!record)
        throw std::runtime_error(QStringLiteral("Leaf test record %1 not found.").arg(JobNo).toStdString());
    FRecord = *record;
    // A crop that cannot be read is reported but does not stop the window; FCrop is then empty,
    // which the nitrogen and phosphorus range choice and the area on the printout have to work
    // with.
    try {
        FCrop = ReadCropInfo(FRecord.PdkID, FRecord.Year, FRecord.CropCode);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("GetCropInfo()"));
        FCrop = {};
    }

    auto *root = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Specify Petiole details for Recommendations"), this);
    heading->setObjectName(QStringLiteral("pnlHeading"));
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    root->addWidget(heading);
    auto *groups = new QGridLayout;
    root->addLayout(groups);
    // Field is the key that ties a check box to its answer. It must be spelled as in the table of
    // member pointers further down and as in AnswerFlags: an unknown key would give a null member
    // pointer when loading, or a null check box when Answers reads it back.
    auto check = [this](QGroupBox *Box, QVBoxLayout *L, const char *Field, const char *Caption) {
        auto *c = new QCheckBox(QString::fromUtf8(Caption), Box);
        c->setObjectName(QStringLiteral("cb") + QLatin1String(Field));
        L->addWidget(c);
        Checks.insert(QLatin1String(Field), c);
    };
    auto lineBox = [](QGroupBox *Box, QVBoxLayout *L, const char *Caption, const QString &Name) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf8(Caption), Box));
        auto *e = new QLineEdit(Box);
        e->setObjectName(Name);
        e->setMaximumWidth(80);
        row->addWidget(e);
        row->addStretch();
        L->addLayout(row);
        return e;
    };
    // Both arrays are indexed by the tag, so their order must follow the cases of the switch below
    // and the tags NutrientOfTag understands.
    static const char *const captions[] = {"Phosphorus Issues ", "Boron Issues ",  "Magnesium Issues ", "Manganese Issues ",
                                           "Zinc Issues ",       "Iron Issues ",   "Copper Issues ",    "Potassium Issues",
                                           "Chloride Issues ",   "Nitrogen Issues"};
    static const char *const buttons[] = {"btnPhosRex", "btnBoronRex",  "btnMagRex", "btnMangRex",     "btnZincRex",
                                          "btnIronRex", "btnCopperRex", "btnPotRex", "btnChlorideRex", "btnNitrRex"};
    // Counts the pH boxes as they are made: tags 0, 2 and 3 fill edPH[0], edPH[1] and edPH[2].
    // DoAdviceClick relies on this order to find the box of the group whose button was pressed.
    int ph = 0;
    for (int tag = 0; tag < 10; ++tag) {
        auto *box = new QGroupBox(QString::fromLatin1(captions[tag]), this);
        auto *l = new QVBoxLayout(box);
        switch (tag) {
        case 0:
            edPH[ph++] = lineBox(box, l, "Enter the pH of the soil in the Paddock", QStringLiteral("edPH1"));
            check(box, l, "PhosphorusSYMPTOMS", "Are phosphorus deficiency symptoms seen on the vines?");
            check(box, l, "PhosphorusHISTORYOK", "Does the vineyard have a good history of phosphorus fertiliser use?");
            check(box, l, "PhosphorusTESTSOK", "Are past phosphorus test results adequate?");
            break;
        case 1:
            check(box, l, "BoronSOILTREAT", "Has a boron soil treatment been applied in the last two seasons?");
            check(box, l, "BoronFoliarSpray", "Boron foliar spray been applied before flowering?");
            check(box, l, "BoronSYMPTOMS", "Symptoms of boron deficiency seen on vines?");
            break;
        case 2:
            edPH[ph++] = lineBox(box, l, "Enter the pH of the soil in the Paddock", QStringLiteral("edPH2"));
            check(box, l, "MagnesiumSYMPTOMS", "Magnesium deficiency symptoms seen on vines?");
            break;
        case 3:
            edPH[ph++] = lineBox(box, l, "Enter the pH of the soil in the Paddock", QStringLiteral("edPH3"));
            check(box, l, "ManganeseSPRAYED", "Manganese foliar or mancozeb sprays prior to sampling?");
            check(box, l, "ManganeseSYMPTOMS", "Manganese deficiency symptoms seen on vines?");
            break;
        case 4:
            check(box, l, "ZincSPRAYED", "Has a foliar nutrient or fungal spray which contains zinc been applied?");
            break;
        case 5:
            check(box, l, "IronSYMPTOMS", "Are iron deficiency symptoms seen on the vines?");
            break;
        case 6:
            check(box, l, "CopperSprayed", "Copper spray applied before flowering this season?");
            break;
        case 7:
            l->addWidget(new QLabel(QStringLiteral("Are potassium deficiency symptoms seen on the vines..."), box));
            check(box, l, "PotassiumEARLYSYMPTOMS", "Early in the season");
            check(box, l, "PotassiumVERAISSYMPTOMS", "Around veraison");
            edPotassium = lineBox(box, l, "Extractable/Exchangeable level in soil (mg/kg)", QStringLiteral("edPotassium"));
            break;
        case 8:
            check(box, l, "ChlorideSYMPTOMS", "Are symptoms of salt burn seen on the vines?");
            break;
        case 9: {
            l->addWidget(new QLabel(QStringLiteral("Want to change the amount of vegetative vigour?"), box));
            rbMore = new QRadioButton(QStringLiteral("More vigour? (Longer shoot length?)"), box);
            rbSame = new QRadioButton(QStringLiteral("No change? (The same shoot length?)"), box);
            rbLess = new QRadioButton(QStringLiteral("Less vigour? (Shorter shoot length?)"), box);
            rbMore->setObjectName(QStringLiteral("rbMore"));
            rbSame->setObjectName(QStringLiteral("rbSame"));
            rbLess->setObjectName(QStringLiteral("rbLess"));
            // The three buttons exclude each other because they share the group box as parent. The
            // wish is not among the values Answers collects, so each new window starts at more
            // vigour.
            rbMore->setChecked(true);
            for (QRadioButton *r : {rbMore, rbSame, rbLess})
                l->addWidget(r);
            auto *row = new QHBoxLayout;
            cbClimate = new QComboBox(box);
            cbClimate->setObjectName(QStringLiteral("cbClimate"));
            cbClimate->addItems({QStringLiteral("Mild or Cool"), QStringLiteral("Hot")});
            cbState = new QComboBox(box);
            cbState->setObjectName(QStringLiteral("cbState"));
            cbState->addItems(StateItems());
            row->addWidget(new QLabel(QStringLiteral("Climate"), box));
            row->addWidget(cbClimate);
            row->addWidget(new QLabel(QStringLiteral("State"), box));
            row->addWidget(cbState);
            row->addStretch();
            l->addLayout(row);
            edNitrogen = lineBox(box, l, "Actual Nitrogen applied. (Kg/Ha per Season)", QStringLiteral("edNitrogen"));
            edNitrogen->setMaxLength(10);
            break;
        }
        }
        auto *advice = new QPushButton(QStringLiteral("Advice"), box);
        advice->setObjectName(QLatin1String(buttons[tag]));
        advice->setProperty("tag", tag);
        FAdvice.insert(tag, advice);
        // The tag is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(advice, &QPushButton::clicked, this, [this, tag] { AppHooks::Guarded([this, tag] { DoAdviceClick(tag); }); });
        l->addWidget(advice, 0, Qt::AlignRight);
        l->addStretch();
        // Two rows of five: tag 7, potassium, lands in row 1, column 2, counted from 0.
        groups->addWidget(box, tag / 5, tag % 5);
    }
    memAdvice = new QPlainTextEdit(this);
    memAdvice->setObjectName(QStringLiteral("memAdvice"));
    memAdvice->setMinimumHeight(160);
    root->addWidget(memAdvice, 1);
    auto *keys = new QHBoxLayout;
    keys->addStretch();
    btnPrint = new QPushButton(QStringLiteral("&Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    keys->addWidget(btnPrint);
    keys->addWidget(btnClose);
    root->addLayout(keys);
    connect(btnPrint, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnPrintClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The memo can be edited, so Print follows its text, typed or generated; blanks alone do not
    // enable it.
    connect(memAdvice, &QPlainTextEdit::textChanged, this,
            [this] { btnPrint->setEnabled(!memAdvice->toPlainText().trimmed().isEmpty()); });

    // The stored answers, the soil measures kept within their ranges.
    const TAnswers &a = FRecord.Answers;
    for (auto it = Checks.begin(); it != Checks.end(); ++it) {
        // Maps each check box key to the answer it shows, so the loop can set all the boxes
        // without a line for each. It is built once and serves every later window.
        static const QHash<QString, bool TAnswers::*> fields{
            {QStringLiteral("PhosphorusSYMPTOMS"), &TAnswers::PhosphorusSYMPTOMS},
            {QStringLiteral("PhosphorusHISTORYOK"), &TAnswers::PhosphorusHISTORYOK},
            {QStringLiteral("PhosphorusTESTSOK"), &TAnswers::PhosphorusTESTSOK},
            {QStringLiteral("BoronSOILTREAT"), &TAnswers::BoronSOILTREAT},
            {QStringLiteral("BoronFoliarSpray"), &TAnswers::BoronFoliarSpray},
            {QStringLiteral("BoronSYMPTOMS"), &TAnswers::BoronSYMPTOMS},
            {QStringLiteral("MagnesiumSYMPTOMS"), &TAnswers::MagnesiumSYMPTOMS},
            {QStringLiteral("ManganeseSPRAYED"), &TAnswers::ManganeseSPRAYED},
            {QStringLiteral("ManganeseSYMPTOMS"), &TAnswers::ManganeseSYMPTOMS},
            {QStringLiteral("ZincSPRAYED"), &TAnswers::ZincSPRAYED},
            {QStringLiteral("IronSYMPTOMS"), &TAnswers::IronSYMPTOMS},
            {QStringLiteral("CopperSprayed"), &TAnswers::CopperSprayed},
            {QStringLiteral("PotassiumEARLYSYMPTOMS"), &TAnswers::PotassiumEARLYSYMPTOMS},
            {QStringLiteral("PotassiumVERAISSYMPTOMS"), &TAnswers::PotassiumVERAISSYMPTOMS},
            {QStringLiteral("ChlorideSYMPTOMS"), &TAnswers::ChlorideSYMPTOMS}};
        it.value()->setChecked(a.*fields.value(it.key()));
    }
    // A null level becomes an empty box, which keeps "not entered" apart from an entered 0.
    auto show = [](const QVariant &V) { return V.isNull() ? QString() : FormatLevel(V.toDouble()); };
    const QVariant phLevel = ForcedIntoRange(a.PHLevel, a.PHLevel.isNull(), GetNutrientValueRange(QLatin1String(SoilAcid)));
    for (QLineEdit *e : edPH)
        e->setText(show(phLevel));
    edPotassium->setText(show(ForcedIntoRange(a.ExtractablePotassium, a.ExtractablePotassium.isNull(),
                                              GetNutrientValueRange(QLatin1String(ExtractPot)))));
    edNitrogen->setText(show(ForcedIntoRange(a.ActualNitrogen, a.ActualNitrogen.isNull(),
                                             GetNutrientValueRange(QLatin1String(AcNitrogen)))));
    // The three pH boxes edit the one level.
    for (QLineEdit *e : edPH)
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString &Text) {
            // textEdited comes from the user's typing and not from setText, so copying the text to
            // the other two boxes does not set off further copying.
            for (QLineEdit *other : edPH)
                if (other != e)
                    other->setText(Text);
        });
    cbClimate->setCurrentIndex(a.ClimateIndex.isNull() ? 0 : std::clamp(a.ClimateIndex.toInt(), 0, 1));
    int state = a.StateIndex.isNull() ? 0 : a.StateIndex.toInt();
    // A stored index of 0 counts as no choice, just like null, and the client's own state is
    // looked up instead. When reading the client fails or the state is not in the list, the index
    // stays 0. An index of 1 or more is taken as stored, held within the list by the clamp below.
    if (a.StateIndex.isNull() || a.StateIndex.toInt() == 0) {
        QString clientState;
        try {
            Global::ReadCurrentClientInfo(6, clientState);
        } catch (...) {
            clientState.clear();
        }
        if (const int found = StateIndexOf(clientState); found >= 0)
            state = found;
    }
    cbState->setCurrentIndex(std::clamp(state, 0, int(StateItems().size()) - 1));
}

// Reads the controls into a copy of the stored answers, so an answer without a control on the
// window keeps its value. Nothing is saved here; Post and DoAdviceClick both take the current
// entries from it.
TAnswers TMeradoNutrientRecmd::Answers() const
{
    TAnswers a = FRecord.Answers;
    auto number = [](QLineEdit *E) {
        bool ok = false;
        const double v = E->text().trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    };
    // The first pH box can speak for all three because they are kept equal while typing.
    a.PHLevel = number(edPH[0]);
    a.ExtractablePotassium = number(edPotassium);
    a.ActualNitrogen = number(edNitrogen);
    if (cbClimate->currentIndex() >= 0)
        a.ClimateIndex = cbClimate->currentIndex();
    if (cbState->currentIndex() >= 0)
        a.StateIndex = cbState->currentIndex();
    for (const auto &[name, flag] : NutrientAdvice::AnswerFlags())
        a.*flag = Checks.value(QLatin1String(name))->isChecked();
    return a;
}

void TMeradoNutrientRecmd::Post()
{
    // The record in memory takes the answers after the save, so when SaveAnswers throws it still
    // holds what was loaded or last stored.
    const TAnswers a = Answers();
    SaveAnswers(FRecord.JobNo, a);
    FRecord.Answers = a;
}

void TMeradoNutrientRecmd::Message(const QString &Text)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

bool TMeradoNutrientRecmd::CheckEnteredLevel(QLineEdit *Box, const QString &Label, const char *Measure)
{
    // Both limits are allowed. Unreadable or empty text counts as 0 and passes just when the range
    // includes 0; were the range 4 to 9, an empty box and 3.5 would both bring the message and 4
    // would pass. On failure the focus goes to the box, ready for correction.
    const auto [min, max] = GetNutrientValueRange(QLatin1String(Measure));
    const double value = NumberOr(Box->text(), 0);
    if (min <= value && value <= max)
        return true;
    Message(QStringLiteral("Please specify a %1 level in the range of %2 to %3 before proceeding.")
                .arg(Label, FormatLevel(min), FormatLevel(max)));
    Box->setFocus();
    return false;
}

void TMeradoNutrientRecmd::DoAdviceClick(int Tag)
{
    // Old advice goes first, so when a check below ends the method early the memo is empty and
    // cannot be taken for the answer to this click.
    memAdvice->clear();
    // Runs on every way out, early returns and exceptions included, and leaves Print matching what
    // the memo then holds.
    const auto finish = qScopeGuard([this] { btnPrint->setEnabled(!memAdvice->toPlainText().trimmed().isEmpty()); });
    const int nutrient = NutrientOfTag(Tag);
    if (nutrient == 0)
        return;
    // Advice hangs on the link between the client's own test items and the nutrient numbers used
    // here. Of several items linked to one nutrient, the one with the lowest ID supplies the name
    // for the messages.
    auto item = dbUtil::OpenBoundQuery(QStringLiteral("SELECT LongName FROM LeafTest WHERE MeradoNutrientID = :n ORDER BY ID"),
                                       {{QStringLiteral("n"), nutrient}});
    if (item->Eof()) {
        Message(kUnable + QStringLiteral("You have not specified a Merado ID for this Nutrient in your Leaf Test Items "
                                         "configuration."));
        return;
    }
    const QString name = item->Field(0)->AsString();
    // The measured value of this record for the nutrient; again the row with the lowest item ID is
    // used. A missing row and a null result are treated alike, as not entered.
    auto result = dbUtil::OpenBoundQuery(QStringLiteral("SELECT D.Result FROM LeafRecsDet AS D INNER JOIN LeafTest AS T ON "
                                                        "D.ID = T.ID WHERE D.JobNo = :j AND T.MeradoNutrientID = :n "
                                                        "ORDER BY T.ID"),
                                         {{QStringLiteral("j"), FRecord.JobNo}, {QStringLiteral("n"), nutrient}});
    if (result->Eof() || result->Field(0)->IsNull()) {
        Message(kUnable + Quoted(name) +
                QStringLiteral("\n\nYou have not specified a value for this Nutrient in your Leaf Test records."));
        return;
    }
    const double value = result->Field(0)->AsFloat();
    // For nitrogen and phosphorus the ranges depend on the crop; the other nutrients use the one
    // named Normal.
    const QString rangeType =
        nutrient == Nitrogen || nutrient == Phosphorus ? GetRangeType(FCrop) : QStringLiteral("Normal");
    const QString cls = LookupOutcome(nutrient, QString(), rangeType, value);
    // An empty class means that the value fits none of the nutrient's ranges, so the message
    // quotes the limits for the same range type that the lookup used.
    if (cls.isEmpty()) {
        const auto [lo, hi] = NutrientRangeTexts(nutrient, rangeType);
        Message(kUnable + Quoted(name) +
                QStringLiteral("\n\nThe value of %1 for this nutrient is out of range\n\nValid values are in the range "
                               "of...\n\n%2 to %3")
                    .arg(FormatLevel(value), lo, hi));
        return;
    }
    // The soil level is asked for just where the nutrient needs it. Tag 3, manganese, picks
    // edPH[2], so the focus falls in the group the user is working in although all three boxes
    // hold the same text.
    if ((nutrient == Phosphorus || nutrient == Magnesium || nutrient == Manganese) &&
        !CheckEnteredLevel(edPH[Tag == 0 ? 0 : Tag == 2 ? 1 : 2], QStringLiteral("pH"), SoilAcid))
        return;
    if (nutrient == Potassium && !CheckEnteredLevel(edPotassium, QStringLiteral("Extractable Potassium"), ExtractPot))
        return;
    if (nutrient == Nitrogen && !CheckEnteredLevel(edNitrogen, QStringLiteral("Actual Nitrogen"), AcNitrogen))
        return;
    // The facts come from the controls as they stand now, so changed answers count at once, before
    // they have been saved.
    TFacts facts;
    facts.Answers = Answers();
    facts.Crop = FCrop;
    facts.PHText = edPH[0]->text();
    facts.PotassiumText = edPotassium->text();
    facts.NitrogenText = edNitrogen->text();
    facts.HotClimate = cbClimate->currentIndex() != 0;
    facts.StateWA = cbState->currentText() == QLatin1String("WA");
    // Less is tested first, then More; what remains is Same.
    facts.Wish = rbLess->isChecked() ? TFacts::Less : rbMore->isChecked() ? TFacts::More : TFacts::Same;
    const QStringList codes = AdviceCodes(nutrient, cls, facts);
    // Set after the checks, so their messages are not shown under a busy cursor; the guard
    // restores the cursor even when building the text throws.
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    memAdvice->setPlainText(AdviceText(nutrient, codes));
    memAdvice->moveCursor(QTextCursor::Start);
}

void TMeradoNutrientRecmd::btnPrintClick()
{
    // Prints the memo as it stands, with the user's own changes, not the advice as first
    // generated.
    const QString advice = memAdvice->toPlainText().trimmed();
    if (advice.isEmpty())
        return;
    try {
        // The C locale keeps the day and month names English on every system, as in "Monday, 3
        // June 2024 2:05 pm".
        const QString when =
            QLocale::c().toString(SysUtils::NowDateTime(), QStringLiteral("dddd, d MMMM yyyy h:mm ap"));
        const QStringList lines = PrintLines(windowTitle(), when, FRecord,
                                             AreaText(FCrop, Global::GetAreaUnitShortName()),
                                             MeradoWeatherAndModels::GetGrowthStageName(FRecord.GrowthID), advice);
        TQRPrintJob job;
        job.PrinterName = QRPrinters::Current().DefaultPrinterName();
        job.Title = QStringLiteral("Recommendation");
        // Thrown inside the try, so a missing printer ends in the same error message as a failure
        // while printing; the return there keeps the success message from following it.
        if (job.PrinterName.isEmpty())
            throw std::runtime_error("No default printer is defined.");
        QRPrinters::Current().PrintPages(TextPages(lines, job.Title), job);
    } catch (...) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("An Error occurred while printing file %1.").arg(QStringLiteral("Recommendation")),
                                   VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                               QStringLiteral("%1 printed successfully.").arg(QStringLiteral("Recommendation")),
                               VekMessage::mkNote, VekMessage::taCenter);
}

namespace NutrientAdviceForm {

void ShowPetioleNutrientAdvice(int JobNo)
{
    // A record that cannot be found throws here, before anything is shown or saved.
    TMeradoNutrientRecmd form(JobNo, QApplication::activeWindow());
    form.exec();
    // The result of exec is not looked at, so the answers are stored however the window was
    // closed. The form still exists at this point and Post can read its controls; a failed save is
    // reported and not passed on to the caller.
    try {
        form.Post();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Saving Petiole Nutrient Recommendations answers"));
    }
}

} // namespace NutrientAdviceForm
