#pragma once
// "Select Ear Tags from CSV File": the tags of one column of a delimited file, visual or electronic, with a weight
// and a price column where the caller offers them; on Continue the tags are read and, when asked, the user's
// animal filter is filled from them.

#include "vek/animals/TagFile.h"
#include "vek/base/widgets/KeyForms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

class TfmSelectVIDFromCSV : public T_KeyForm {
    Q_OBJECT
public:
    // Options bit 0 offers the weight column, bit 1 the price column.
    explicit TfmSelectVIDFromCSV(int Options, QWidget *Parent = nullptr);

    QLineEdit *edFileName;
    QPushButton *btnBrowse, *btnViewData, *btnContinue, *btnCancel;
    QSpinBox *seHeaderLines, *seTagColumn, *seWeightColumn, *sePriceColumn;
    QLabel *lblFirstTag, *lblFirstWeight, *lblFirstPrice;
    QRadioButton *rbVisualID, *rbElectronicID;
    QWidget *pnlWeight, *pnlPrice;

    // Loads the file's lines (a file that cannot be read is reported once and leaves none).
    void LoadFile(const QString &FileName);
    void RefreshPreviews();
    // Continue's checks, the reading and the filter fill; True when the dialog may close with OK.
    bool ContinueClick();

    bool SkipDuplicates = false, Validate = false, FillFilter = false, AddNewTags = false;
    TagFile::TTagItems Tags;
    QStringList Rejected;
    const QStringList &Lines() const { return FLines; }

private:
    TagFile::TReadOptions ReadOptions() const;

    int FOptions = 0;
    QStringList FLines;
};

namespace SelectVIDFromCSVForm {

// Shows the dialog; on OK the tags (in the dialog's order) go to Tags when given, KeyKind is 0 for visual tags and
// 1 for electronic ones, ExtraColumns bit 0 a weight column, bit 1 a price column. Cancel empties Tags.
bool SelectTagsEx(TagFile::TTagItems *Tags, int Options, bool SkipDuplicates, int &KeyKind, bool Validate,
                  bool FillFilter, bool AddNewTags, int &ExtraColumns);
bool SelectTags(TagFile::TTagItems *Tags, int Options, bool SkipDuplicates, int &KeyKind, bool Validate,
                bool FillFilter, bool AddNewTags);

} // namespace SelectVIDFromCSVForm
