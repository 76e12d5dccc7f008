#pragma once
#include <QDialog>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;

namespace quillane {

// The program's help: six tabbed pages of text, the version of the program on disk, a link for
// sending mail and an exit button. Made once, hidden, at start-up and shown modally on request;
// the same window is shown each time, so its size, position, page and any typing in its pages
// carry over from one showing to the next.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // `versionLabel` is the text of the version label ("Version 1.2.2.71 ").
    explicit HelpWindow(const QString& versionLabel, QWidget* parent = nullptr);

    // Shows the window and returns when it has been closed, by its button, its close box or
    // the keyboard.
    void ShowModal();

    QTabWidget* Pages() const { return pages_; }
    QPushButton* ExitButton() const { return exitButton_; }
    QLabel* VersionLabel() const { return versionLabel_; }

    void done(int result) override;

private:
    QTabWidget* pages_;
    QPushButton* exitButton_;
    QLabel* versionLabel_;
    // Where the user left it: its frame's corner and its client size, empty before the first
    // showing.
    QRect lastPlace_;
};

}  // namespace quillane
