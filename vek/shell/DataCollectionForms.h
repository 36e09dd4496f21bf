#pragma once
// Blank, ruled forms for recording work in the field on paper: one page per kind of activity, landscape, with the
// client's name, a title line, fixed column headings over 16 ruled rows and a footer. Each copy is its own print
// job. The monitoring form can come from a PDF shipped with the program instead, printed by the separate PDF
// printing program when it is installed (started with an argument list, never through a shell).

#include "vek/shell/ProgramOptions.h"
#include "vek/base/Registry.h"

#include <QDialog>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QPagedPaintDevice;
class QPainter;
class QPushButton;
class QSpinBox;

namespace DataCollectionForms {

struct TFormLayout {
    QString ClassName;
    QString Title;
    QStringList Columns;
    // A line above the last columns (the harvest form's units), empty for none.
    QString ExtraLine;
};
// The form of a kind (0 activities, 1 spraying, 2 harvest deliveries, 3 monitoring, 4 livestock movements,
// 5 livestock activities).
const TFormLayout &FormLayout(int Kind);

struct TEntry {
    QString Caption;
    int Kind;
};
// The entries offered by the features in use, in order, before the terminology is applied.
QList<TEntry> OfferedEntries(const ProgramOptions::TOptionInputs &In, const ProgramOptions::TProgramFlags &F);

// The paper of the forms: Letter when the report paper size is "USLetter", else A4.
QPageSize::PageSizeId PaperFor(const QString &ReportPaperSize);

// Draws the form's one page on Painter (the device's full page).
void PaintForm(QPainter &Painter, const QRect &Page, const TFormLayout &Form, const QString &ClientName,
               const QString &AppTitle);

// Where the pages go: the printer (one device per print job) and the preview. Tests install their own; empty
// ones put the default printer and the print preview back.
struct TPrintDevice : std::function<QPagedPaintDevice *()> {
    using function::function;
    using function::operator=;
};
struct TPreview : std::function<void(const std::function<void(QPagedPaintDevice *)> &Paint, QPageSize::PageSizeId)> {
    using function::function;
    using function::operator=;
};

// Prints the form Copies times (one job each) or previews it once.
void PrintForm(int Kind, int Copies, bool Preview);
void PrintActivitiesForm(int Copies, bool Preview);
void PrintSprayingForm(int Copies, bool Preview);
void PrintCropMonitoringForm(int Copies, bool Preview);
void PrintHarvestForm(int Copies, bool Preview);
void PrintLivestockMovementsForm(int Copies, bool Preview);
void PrintLivestockActivitiesForm(int Copies, bool Preview);

// The PDF printing program under the program folder.
QString PdfPrinterProgram();
bool IsPdfPrinterInstalled();
// Runs the PDF printing program with the PDF and the number of copies as two arguments and waits for it. A
// program that cannot be started is reported; the exit code, or -1 when it did not start.
int PrintPdfForm(const QString &PdfPath, int Copies);

void ShowDataCollectionForms();
void RegisterDataCollectionCommands();

} // namespace DataCollectionForms

class TDCF_Form : public QDialog {
    Q_OBJECT
public:
    TDCF_Form(const QList<DataCollectionForms::TEntry> &Entries, QWidget *Parent = nullptr);

    QComboBox *cbForm() const { return FForm; }
    QSpinBox *seCopies() const { return FCopies; }
    QPushButton *btnPrint() const { return FPrint; }
    QPushButton *btnPreview() const { return FPreview; }

    void PrintClick(bool Preview);

private:
    QList<DataCollectionForms::TEntry> FEntries;
    QComboBox *FForm;
    QSpinBox *FCopies;
    QPushButton *FPrint;
    QPushButton *FPreview;
};
