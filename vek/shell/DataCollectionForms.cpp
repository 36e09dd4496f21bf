/*
 * Draws blank log sheets from a table of layouts and sends them to a printer, a preview or a
 * separate PDF program. A form's kind, 0 to 5, ties the parts together: OfferedEntries attaches it
 * to a caption, the dialog stores it as item data, and PrintForm uses it to look up the layout and
 * choose the paper. PaintForm does the drawing for printer and preview alike, so both show the
 * same page. Menu commands and a registered screen open the dialog, and the small Print functions
 * bypass it.
 */
#include "vek/shell/DataCollectionForms.h"

#include "vek/base/Screens.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace DataCollectionForms {

namespace {



// Prints as a line to be filled in by hand after the title. FormLayout copies it when first
// called, so that call must not come from another unit's static initialisation, where this string
// may not be set yet.
const QString Blank = QStringLiteral(" : ________________________");

} // namespace

// The position in the table is the kind, and the class names do not follow that order: index 2
// holds TDataCollectionForm3 and index 3 holds TDataCollectionForm2. Do not sort it. The table is
// built once on the first call, so the returned reference stays valid while the program runs.
const TFormLayout &FormLayout(int Kind)
{
    static const TFormLayout forms[] = {
        {QStringLiteral("TDataCollectionForm"),
         QStringLiteral("Activities / Operations  Log For") + Blank,
         {QStringLiteral("Date"), QStringLiteral("Operation"), QStringLiteral("Crop or Paddock"),
          QStringLiteral("Area Worked"), QStringLiteral("Fertiliser/Chemical Seed/Sundry"),
          QStringLiteral("Rate / or / Total"), QStringLiteral("Growth Stage Weeds/Pests"), QStringLiteral("Machinery"),
          QStringLiteral("Hours"), QStringLiteral("Entered?")},
         QString()},
        {QStringLiteral("TDataCollectionForm1"),
         QStringLiteral("Chemicals & Spraying Condition Log For") + Blank,
         {QStringLiteral("Date"), QStringLiteral("Crop or Paddock"), QStringLiteral("Area Sprayed"),
          QStringLiteral("Water Rate"), QStringLiteral("Tmp \u00B0C"), QStringLiteral("Hum %"), QStringLiteral("Wnd Dir"),
          QStringLiteral("Wnd Spd"), QStringLiteral("Chemical / Wetter / Oil"), QStringLiteral("Rate/ or /Total"),
          QStringLiteral("Batch Number"), QStringLiteral("Weeds/Pests"), QStringLiteral("Crop Growth Stage "),
          QStringLiteral("Machinery"), QStringLiteral("Hours"), QStringLiteral("Done ?")},
         QString()},
        {QStringLiteral("TDataCollectionForm3"),
         QStringLiteral("Harvest Delivery Log For") + Blank,
         {QStringLiteral("Date"), QStringLiteral("Crop/Paddock"), QStringLiteral("Truck"), QStringLiteral("Driver"),
          QStringLiteral("Destination"), QStringLiteral("Receipt / Docket #"), QStringLiteral("Harvest Class"),
          QStringLiteral("Units "), QStringLiteral("Harvest Monitoring Information"), QStringLiteral("Entered?")},
         QStringLiteral("Units  : _____________________________(Tonnes / Kgs / Bins )")},
        {QStringLiteral("TDataCollectionForm2"),
         QStringLiteral("Crop Monitoring Log For") + Blank,
         {QStringLiteral("Date"), QStringLiteral("Crop or Paddock"), QStringLiteral("Growth Stage"),
          QStringLiteral("Weeds Pest or Observation"), QStringLiteral("Rate, Count, Density"), QStringLiteral("Notes"),
          QStringLiteral("Hours"), QStringLiteral("Entered ?")},
         QString()},
        {QStringLiteral("TDataCollectionForm4"),
         QStringLiteral("Livestock Movements Log For") + Blank,
         {QStringLiteral("Date"), QStringLiteral("Mob"), QStringLiteral("From Paddock"), QStringLiteral("To Paddock"),
          QStringLiteral("Tally"), QStringLiteral("Deaths"), QStringLiteral("Livestock Unit Rating"),
          QStringLiteral("Condition Score"), QStringLiteral("Avg. Body Weights"), QStringLiteral("Comments"),
          QStringLiteral("Hours"), QStringLiteral("Entered?")},
         QString()},
        {QStringLiteral("TDataCollectionForm5"),
         QStringLiteral("Livestock Activities / Operations  Log For") + Blank,
         {QStringLiteral("Date"), QStringLiteral("Operation"), QStringLiteral("Mob"), QStringLiteral("Tally"),
          QStringLiteral("Drug or Veterinary Consumable"), QStringLiteral("Rate / or / Total"),
          QStringLiteral("Batch #"), QStringLiteral("Comments"), QStringLiteral("Labour"), QStringLiteral("Hours"),
          QStringLiteral("Entered ?")},
         QString()},
    };
    // Throws instead of reading outside the table. The upper bound has to grow with the table.
    if (Kind < 0 || Kind > 5)
        throw Exception(QStringLiteral("Unknown data collection form %1").arg(Kind));
    return forms[Kind];
}

// Kind 3 is offered at most once, under one of three captions, and VitOnly wins over
// UseHorticulture. With Crops as the only flag set and no livestock, the list holds kinds 0 and 2.
// With nothing in use it is empty. Because list positions shift like this, callers must go by Kind
// and not by index.
QList<TEntry> OfferedEntries(const ProgramOptions::TOptionInputs &In, const ProgramOptions::TProgramFlags &F)
{
    QList<TEntry> entries;
    const bool crops = F.Crops || F.Perennial;
    const bool monitoring = F.Cmon || F.Weeds || F.Pests;
    if (crops)
        entries.append({QStringLiteral("Generic %1 Activities Form").arg(QStringLiteral("Paddock")), 0});
    if (crops && F.Chemicals)
        entries.append({QStringLiteral("Chemical Application & Conditions Form"), 1});
    if (crops)
        entries.append({QStringLiteral("Harvest Deliveries Form"), 2});
    if (In.VitOnly) {
        if (monitoring)
            entries.append({QStringLiteral("Pest and Disease Monitoring Form"), 3});
    } else if (In.UseHorticulture) {
        if (monitoring)
            entries.append({QStringLiteral("Pest and Disease and Weed Monitoring Form"), 3});
    } else if (monitoring || F.Pasture) {
        // Pasture alone is enough for the monitoring form here, but not in the two cases above.
        entries.append({QStringLiteral("Generic Crop & Pasture Monitoring Form"), 3});
    }
    if (In.Livestock && !In.CropOnly()) {
        entries.append({QStringLiteral("Livestock Movements Form"), 4});
        entries.append({QStringLiteral("Livestock Activities/Feeding/Treatments Form"), 5});
    }
    return entries;
}

QPageSize::PageSizeId PaperFor(const QString &ReportPaperSize)
{
    // The comparison is exact and case-sensitive; an empty or unknown setting gives A4.
    return ReportPaperSize == QLatin1String("USLetter") ? QPageSize::Letter : QPageSize::A4;
}

void PaintForm(QPainter &Painter, const QRect &Page, const TFormLayout &Form, const QString &ClientName,
               const QString &AppTitle)
{
    // Measured in thousandths of the page so that every paper and resolution gives the same layout.
    const double w = Page.width(), h = Page.height();
    // X and Y turn a fraction of the page into an absolute position that includes the page's
    // offset. A width or height is therefore written as a difference, such as X(0.92) - X(0),
    // which takes the offset out again.
    const auto X = [&](double f) { return int(Page.left() + f * w); };
    const auto Y = [&](double f) { return int(Page.top() + f * h); };
    const auto font = [&](int Points) {
        QFont f(QStringLiteral("Arial"));
        // Points relative to a landscape page 297 mm wide.
        f.setPixelSize(qMax(1, int(Points * w / (297.0 / 25.4 * 72.0))));
        return f;
    };
    Painter.save();
    Painter.fillRect(Page, Qt::white);
    // Rules get thicker with the page, about 2.3 pixels at a width of 3508, and do not fall below
    // one pixel.
    Painter.setPen(QPen(Qt::black, qMax(1.0, w / 1500.0)));

    Painter.setFont(font(16));
    Painter.drawText(QRect(X(0.04), Y(0.03), X(0.92) - X(0), Y(0.06) - Y(0)), Qt::AlignLeft | Qt::AlignVCenter,
                     ClientName);
    Painter.setFont(font(22));
    Painter.drawText(QRect(X(0.04), Y(0.10), X(0.92) - X(0), Y(0.07) - Y(0)), Qt::AlignCenter, Form.Title);

    const double top = 0.19, headHeight = 0.08, rowHeight = 0.039;
    const int rows = 16;
    const double left = 0.04, right = 0.96;
    // The extra line sits directly above the right-hand part of the grid, ending at the same 0.96
    // edge.
    if (!Form.ExtraLine.isEmpty()) {
        Painter.setFont(font(10));
        Painter.drawText(QRect(X(0.55), Y(top - 0.03), X(0.41) - X(0), Y(0.03) - Y(0)), Qt::AlignRight | Qt::AlignVCenter,
                         Form.ExtraLine);
    }
    const int n = int(Form.Columns.size());
    // All columns share the width equally: 10 columns get 0.092 of the page each, 16 get 0.0575.
    // The division means a layout needs at least one column.
    const double colWidth = (right - left) / n;
    // Of the forms in FormLayout only the spraying one, with 16 columns, goes over the limit and
    // gets the smaller type. The livestock movements form has exactly 12 and keeps 9 points.
    Painter.setFont(font(n > 12 ? 7 : 9));
    for (int c = 0; c < n; ++c) {
        const QRect cell(X(left + c * colWidth), Y(top), X(colWidth) - X(0), Y(headHeight) - Y(0));
        // The two-pixel inset keeps the heading off the rules, and long headings wrap within their
        // cell.
        Painter.drawText(cell.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, Form.Columns[c]);
    }
    // Works out to 0.19 + 0.08 + 16 * 0.039 = 0.894, which clears the footer at 0.93. Check that
    // sum before adding rows or making them taller.
    const double bottom = top + headHeight + rows * rowHeight;
    // The grid: horizontal rules under the headings and each row, vertical rules between columns.
    for (int r = 0; r <= rows + 1; ++r) {
        const double y = r == 0 ? top : top + headHeight + (r - 1) * rowHeight;
        Painter.drawLine(X(left), Y(y), X(right), Y(y));
    }
    // Runs to n inclusive, so that the last rule closes the right edge.
    for (int c = 0; c <= n; ++c)
        Painter.drawLine(X(left + c * colWidth), Y(top), X(left + c * colWidth), Y(bottom));

    Painter.setFont(font(10));
    Painter.drawText(QRect(X(0.04), Y(0.93), X(0.92) - X(0), Y(0.04) - Y(0)), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Olvenmar Technologies - ") + AppTitle + QStringLiteral(" - Data Collection Form"));
    Painter.restore();
}



// An unknown kind throws from FormLayout before any device is touched. Copies counts for printing
// only: a preview ignores it, and zero or less prints nothing.
void PrintForm(int Kind, int Copies, bool Preview)
{
    const TFormLayout &form = FormLayout(Kind);
    const QString client = Global::GetMainFormCaption(false, true);
    const QString title = QCoreApplication::applicationName();
    // The spraying form is designed on Letter paper; the others follow the report paper setting.
    const QPageSize::PageSizeId paper =
        Kind == 1 ? QPageSize::Letter
                  : PaperFor(ConfigFiler::GetConfigString(4, QStringLiteral("ReportPaperSize"), QStringLiteral("A4")));
    // Sets paper and orientation before the painter begins, because the width and height read
    // afterwards depend on them. It captures this function's locals by reference, so an installed
    // preview must finish with it before returning.
    const auto paint = [&](QPagedPaintDevice *Device) {
        Device->setPageSize(QPageSize(paper));
        Device->setPageOrientation(QPageLayout::Landscape);
        QPainter painter;
        // A device that cannot start ends the whole run with an exception; copies already sent
        // stay printed.
        if (!painter.begin(Device))
            throw Exception(QStringLiteral("The printer could not start the document"));
        PaintForm(painter, QRect(0, 0, Device->width(), Device->height()), form, client, title);
        painter.end();
    };
    if (Preview) {
        if (Registry::Entry<TPreview>()) {
            Registry::Entry<TPreview>()(paint, paper);
            return;
        }
        QPrinter printer;
        // The preview dialog is built on this printer, so it needs the right page from the start,
        // before paint sets it again.
        printer.setPageSize(QPageSize(paper));
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrintPreviewDialog preview(&printer);
        preview.setWindowTitle(form.Title);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter *Printer) { paint(Printer); });
        KeyForms::ShowModal(&preview);
        return;
    }
    // A fresh device for each pass makes each copy its own job.
    for (int copy = 0; copy < Copies; ++copy) {
        std::unique_ptr<QPrinter> printer;
        // A device from the installed hook is not deleted here. With no hook, or when it returns
        // null, the default printer is used and the unique_ptr destroys it at the end of the pass.
        QPagedPaintDevice *device = Registry::Entry<TPrintDevice>() ? Registry::Entry<TPrintDevice>()() : nullptr;
        if (!device) {
            printer = std::make_unique<QPrinter>();
            printer->setDocName(form.Title);
            device = printer.get();
        }
        paint(device);
    }
}

void PrintActivitiesForm(int Copies, bool Preview)
{
    PrintForm(0, Copies, Preview);
}

void PrintSprayingForm(int Copies, bool Preview)
{
    PrintForm(1, Copies, Preview);
}

void PrintHarvestForm(int Copies, bool Preview)
{
    PrintForm(2, Copies, Preview);
}

// Draws the sheet itself in every case. The switch to the shipped PDF is made only in
// TDCF_Form::PrintClick.
void PrintCropMonitoringForm(int Copies, bool Preview)
{
    PrintForm(3, Copies, Preview);
}

void PrintLivestockMovementsForm(int Copies, bool Preview)
{
    PrintForm(4, Copies, Preview);
}

void PrintLivestockActivitiesForm(int Copies, bool Preview)
{
    PrintForm(5, Copies, Preview);
}

QString PdfPrinterProgram()
{
    // Joined without a separator, so the application path has to end with one.
    return Global::GetAppPath() + QStringLiteral("ovPrintPDF/ovPrintPDF.exe");
}

bool IsPdfPrinterInstalled()
{
    // Looks at the disk on each call, so adding or removing the program takes effect without a
    // restart.
    return QFileInfo::exists(PdfPrinterProgram());
}

int PrintPdfForm(const QString &PdfPath, int Copies)
{
    // The path and the count go to the program as arguments of their own, so no path can change the command.
    QProcess process;
    process.setProgram(PdfPrinterProgram());
    process.setArguments({PdfPath, QString::number(Copies)});
    // The program's output goes straight to this process's own output channels instead of being
    // collected here.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted()) {
        VekMessage::ShowMessageBox(QStringLiteral("Data Collection Forms..."), QStringLiteral("Error"),
                                   QStringLiteral("An error ocurred whilst attempting to run another process.\n\nThe "
                                                  "name of the program to execute is...\n\n%1")
                                       .arg(PdfPrinterProgram()),
                                   VekMessage::mkError, VekMessage::taCenter);
        return -1;
    }
    // Waits without a time limit, so the calling thread is blocked until the program exits.
    process.waitForFinished(-1);
    return process.exitCode();
}

void ShowDataCollectionForms()
{
    const QList<TEntry> entries = OfferedEntries(ProgramOptions::LastInputs(), ProgramOptions::Flags());
    // With no form to offer, the command does nothing and shows no window.
    if (entries.isEmpty())
        return;
    TDCF_Form form(entries);
    KeyForms::ShowModal(&form);
}

// Both menu actions and the named screen lead to the same function, so the list of forms is worked
// out afresh at each opening.
void RegisterDataCollectionCommands()
{
    for (const char *action : {"DCF", "DCF2"})
        Scafold::RegisterMenuCommand(QLatin1String(action), [] { ShowDataCollectionForms(); });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowDataCollectionForms"), [](const QVariantList &) {
        ShowDataCollectionForms();
        return QVariant();
    });
}

} // namespace DataCollectionForms

TDCF_Form::TDCF_Form(const QList<DataCollectionForms::TEntry> &Entries, QWidget *Parent)
    : QDialog(Parent), FEntries(Entries)
{
    setObjectName(QStringLiteral("DCF_Form"));
    setWindowTitle(QStringLiteral("Data Collection Forms..."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Print Data Collection Forms..."), this));
    layout->addWidget(new QLabel(QStringLiteral("Form :"), this));
    FForm = new QComboBox(this);
    FForm->setObjectName(QStringLiteral("cbForm"));
    for (const auto &entry : Entries)
        FForm->addItem(entry.Caption, entry.Kind);
    // Has to follow the loop, since it works on captions already in the box.
    Global::ApplyTerminologyToComponent(QStringLiteral("TDCF_Form"), FForm, true);
    FForm->setCurrentIndex(0);
    layout->addWidget(FForm);
    layout->addWidget(new QLabel(QStringLiteral("Print how many copies of this form :"), this));
    FCopies = new QSpinBox(this);
    FCopies->setObjectName(QStringLiteral("seCopies"));
    FCopies->setRange(1, 99);
    FCopies->setValue(1);
    layout->addWidget(FCopies);
    auto *buttons = new QHBoxLayout;
    FPrint = new QPushButton(QStringLiteral("&Print"), this);
    FPreview = new QPushButton(QStringLiteral("Preview"), this);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(FPrint);
    buttons->addWidget(FPreview);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(FPrint, &QPushButton::clicked, this, [this] { PrintClick(false); });
    connect(FPreview, &QPushButton::clicked, this, [this] { PrintClick(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TDCF_Form::PrintClick(bool Preview)
{
    bool ok = false;
    // Reads the displayed text instead of the spin box's value, so a blank box fails the
    // conversion and the click does nothing.
    const int copies = FCopies->text().toInt(&ok);
    if (!ok || FForm->currentIndex() < 0)
        return;
    Global::BeginBusyCursor();
    // Restores the cursor on the early return for the PDF and also when printing throws.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    const int kind = FForm->currentData().toInt();
    // Without the PDF program, kind 3 falls through to the drawn form like the others, and Preview
    // then works for it too.
    if (kind == 3 && DataCollectionForms::IsPdfPrinterInstalled()) {
        // The shipped PDF has no preview: both buttons hand it to the PDF program.
        DataCollectionForms::PrintPdfForm(Global::GetAppPath() + QStringLiteral("DCF/PestAndDiseaseMonitoringForm.pdf"),
                                          copies);
        return;
    }
    DataCollectionForms::PrintForm(kind, copies, Preview);
}
