#pragma once
// The tag list's "Import Tag Bucket" dialogs: the Allflex tag-reader file (with the hidden "FIX NLIS ONLY" that only
// pairs NLIS IDs with existing tags and animals) and any delimited tag file by columns and character positions.
// Each hands back new tag entries keyed by Visual ID; the tag list stores them.

#include "vek/animals/TagReaderFiles.h"
#include "vek/base/widgets/KeyForms.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

class TfmImpAllflex : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmImpAllflex(QWidget *Parent = nullptr);

    QLineEdit *edtFilename, *edtVIDPreview, *edtNLISPreview, *edtPrefix;
    QToolButton *btnBrowse;
    QProgressBar *ProgressBar1;
    QSpinBox *edtNumChar;
    QCheckBox *chkLeadingZeros;
    QPushButton *btnImport, *btnCancel, *btnHelp, *btnFixNLIS;

    // Reads the file for the preview (the browse button's work once a file is chosen).
    void LoadFile(const QString &FileName);
    void RefreshPreview();
    // "Import" (NLISOnly: "FIX NLIS ONLY", after its question).
    void btnImportClick(bool NLISOnly);
    void btnFixNLISClick();
    TTagEntries Entries;
    bool NLISOnly = false;

protected:
    void mouseDoubleClickEvent(QMouseEvent *Event) override;

private:
    TagReaderFiles::TAllflexOptions Options() const;
    QString FSample;
};

class TfmImportTagBucket : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmImportTagBucket(QWidget *Parent = nullptr);

    QLineEdit *edtFilename;
    QToolButton *btnBrowse;
    QSpinBox *spnLines;
    QPushButton *btnView, *btnImport, *btnCancel;
    QProgressBar *ProgressBar1;
    // Per value (NLIS ID, electronic ID, Visual ID): its row's controls.
    QSpinBox *spnColumn[3], *spnStart[3], *spnLength[3];
    QComboBox *cbxFrom[3], *cbxZeros[3];
    QLineEdit *edtPrefix[3], *edtPreview[3];
    QToolButton *btnPreview[3];

    void LoadFile(const QString &FileName);
    void UpdatePreview(int Value);
    // A preview box's button: every value of that row that will be imported, in the notes viewer.
    QStringList PreviewLines(int Value) const;
    void btnImportClick();
    const QStringList &Lines() const { return FLines; }
    TTagEntries Entries;

private:
    TagReaderFiles::TCustomRules Rules() const;
    QStringList FLines;
    bool FLoading = false;
};

namespace TagReaderForms {

// The Allflex dialog; on OK the entries and whether "FIX NLIS ONLY" made them.
bool ImportAllflexFile(TTagEntries &Entries, bool &NLISOnly);
// The custom dialog; on OK the entries.
bool ImportTagFile(TTagEntries &Entries);

} // namespace TagReaderForms
