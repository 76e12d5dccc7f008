#include "qt/TextBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace quillane {
namespace {

// Past this many characters a text is never put in a message box: the box's label lays the
// whole text out several times over to choose its size, some microseconds a character.
constexpr qsizetype kMostBoxCharacters = 4000;

// The width a message box gives its text, at most (its own limit on wide screens).
constexpr int kBoxTextWidth = 500;

// What a message box adds around its text: margins, the button row, the window frame.
constexpr int kBoxChromeHeight = 160;

QRect AvailableArea(const QWidget* parent) {
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

void ShowScrollingBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    if (icon != QMessageBox::NoIcon) {
        auto* picture = new QLabel;
        const int side = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        const QStyle::StandardPixmap standard = icon == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
                                                : icon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                                : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                                                                : QStyle::SP_MessageBoxInformation;
        picture->setPixmap(dialog.style()->standardIcon(standard, nullptr, &dialog).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    auto* view = new QPlainTextEdit;
    view->setObjectName("messageText");
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setPlainText(text);
    row->addWidget(view, 1);
    layout->addLayout(row, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);

    // Four fifths of the available area leave room for the window manager's frame; Qt keeps a
    // dialog inside the available area when it places it.
    const QRect area = AvailableArea(parent);
    const int width = std::min(area.width() * 4 / 5, std::max(640, view->fontMetrics().averageCharWidth() * 90));
    dialog.resize(width, area.height() * 4 / 5);
    // The keys scroll the text; Return and Escape close the dialog as they close a message box.
    view->setFocus();
    dialog.exec();
}

}  // namespace

bool FitsMessageBox(const QString& text, const QFont& font, const QRect& area) {
    if (text.size() > kMostBoxCharacters) return false;
    const QFontMetrics metrics(font);
    const int width = std::max(1, std::min(kBoxTextWidth, area.width() / 2));
    qsizetype lines = 0;
    for (const QString& paragraph : text.split('\n')) lines += 1 + metrics.horizontalAdvance(paragraph) / width;
    return lines * metrics.lineSpacing() + kBoxChromeHeight <= area.height() * 4 / 5;
}

void ShowTextBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, {}, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (!FitsMessageBox(text, box.font(), AvailableArea(parent))) {
        ShowScrollingBox(parent, icon, caption, text);
        return;
    }
    box.setText(text);
    box.exec();
}

}  // namespace quillane
