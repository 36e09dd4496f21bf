#pragma once
// The saved formats of one file type, direction and export kind as a frame (list, New, Copy, Delete), and the
// "Saved Import Formats" dialog through which the animal file import saves and loads its layouts.

#include "vek/animalio/CSVFormats.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

class TFrameFieldFormats : public QWidget {
    Q_OBJECT
public:
    explicit TFrameFieldFormats(QWidget *parent = nullptr);

    QListWidget *lbFormats = nullptr;
    QLabel *lblCaption = nullptr;
    QPushButton *btnNewFormat = nullptr, *btnCopyFormat = nullptr, *btnDeleteFormat = nullptr;

    int CSVType() const { return FScope.CSVType; }
    void SetCSVType(int Type) { FScope.CSVType = Type; }
    int IsExport() const { return FScope.IsExport; }
    // -1 shows New, Copy and Delete side by side, 0 hides them, other values leave them.
    void SetIsExport(int Value);
    QString ExportKind() const { return FScope.ExportKind; }
    void SetExportKind(const QString &Kind) { FScope.ExportKind = Kind; }
    const CSVFormats::TFormatScope &Scope() const { return FScope; }

    void RefreshFormatList();
    QString GetSelectedFormatName() const;
    int GetSelectedFormatID() const;
    void SelectFormatByID(int FormatID);
    int CountSavedFormats() const { return CSVFormats::CountSavedFormats(FScope); }
    // Asks until the name is neither blank nor taken; false on Cancel.
    bool AskNewFormatName(QString &Name);
    void btnNewFormatClick();
    void btnCopyFormatClick();
    void btnDeleteFormatClick();
    void DeleteSelectedFormat() { btnDeleteFormatClick(); }
    void SetNewButtonVisible(bool Visible);

    bool CreatedJustNow = false;

private:
    CSVFormats::TFormatScope FScope;
};

class TfrmSaveLoadImportFormat : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSaveLoadImportFormat(QWidget *parent = nullptr);

    TFrameFieldFormats *Frame = nullptr;
    QPushButton *btnOK = nullptr, *btnDelete = nullptr, *btnCancel = nullptr;

    void SetSaveMode(bool Save);
    bool Chosen() const { return FChosen; }
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool FSaveMode = false, FChosen = false, FDoubleClick = false;
};
