#pragma once
#include <QLabel>
#include <QUrl>

namespace quillane {

// A text that works as a link: blue and underlined, red under the mouse, purple while pressed.
// Releasing the left button over it opens the link with the desktop's handler; its context menu
// copies the link. The caption is shown as plain text.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, const QUrl& url, QWidget* parent = nullptr);
    QUrl url() const { return url_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowColour(const QColor& colour);

    QUrl url_;
};

}  // namespace quillane
