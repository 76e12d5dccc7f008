/*
 * A label that recolours its text as the pointer enters, leaves, presses and releases, and hands
 * its address to the desktop only when a left release lands on it. The colour lives in the palette
 * alone; no pressed state is stored.
 */
#include "qt/LinkLabel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

namespace quillane {

LinkLabel::LinkLabel(const QString& caption, const QUrl& url, QWidget* parent) : QLabel(caption, parent), url_(url) {
    setTextFormat(Qt::PlainText);
    QFont linkFont("Arial", 10, QFont::Bold);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    setToolTip(url_.toString());
    ShowColour(Qt::blue);
}

void LinkLabel::ShowColour(const QColor& colour) {
    // Works on a copy of the current palette, so only the text colour changes.
    QPalette shown = palette();
    shown.setColor(QPalette::WindowText, colour);
    setPalette(shown);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    ShowColour(Qt::red);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    ShowColour(Qt::blue);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ShowColour(QColor(128, 0, 128));
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    // Qt keeps sending the mouse to the label it was pressed on, so a release can come from
    // outside; dragging off before letting go cancels the click.
    bool over = rect().contains(event->position().toPoint());
    ShowColour(over ? Qt::red : Qt::blue);
    if (over) QDesktopServices::openUrl(url_);
}

void LinkLabel::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(tr("Copy Link Location"), this, [this] { QGuiApplication::clipboard()->setText(url_.toString()); });
    menu.exec(event->globalPos());
}

}  // namespace quillane
