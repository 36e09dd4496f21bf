// File choosers open where a person expects and show their columns whole.
#include "vek/shell/FileDialogLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

void SettleChooser()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

} // namespace

// A chooser the screen pointed at a folder stays there, with its details' columns as wide as their titles and texts.
TEST(FileDialogLook, AChooserShowsItsColumnsWholeInTheFolderItWasGiven)
{
    TFileDialogLook look;
    qApp->installEventFilter(&look);
    QTemporaryDir folder;
    {
        QFile file(folder.filePath(QStringLiteral("a report with a long name.pdf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        QFileDialog dialog(nullptr, QStringLiteral("Export Report to File"), folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        SettleChooser();
        EXPECT_EQ(QDir(dialog.directory()), QDir(folder.path()));
        auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        QTRY_VERIFY(details->model()->rowCount(details->rootIndex()) > 0);
        SettleChooser();
        QHeaderView *header = details->header();
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            // Its title and its widest text (a file's date and time, its size) are whole.
            const QString title = details->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << title.toStdString();
            const QAbstractItemModel *model = details->model();
            for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
                const QString text = model->index(row, column, details->rootIndex()).data().toString();
                EXPECT_GT(header->sectionSize(column), details->fontMetrics().horizontalAdvance(text))
                    << title.toStdString() << ": " << text.toStdString();
            }
        }
    }
    qApp->removeEventFilter(&look);
}
