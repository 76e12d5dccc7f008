#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

namespace quillane {

// A modal message with an OK button, its text shown as plain text. While the text fits well on
// the screen it is an ordinary message box; a longer one (a maze author's page of story, a list
// of failures) shows in a dialog with the same caption and icon whose text scrolls, sized to the
// screen's available area so that its OK button is always in reach. Returns when it is closed.
void ShowTextBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);

// Whether `text` fits a message box on a screen whose available area is `area`; the scrolling
// dialog is used when it does not.
bool FitsMessageBox(const QString& text, const QFont& font, const QRect& area);

}  // namespace quillane
