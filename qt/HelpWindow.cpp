#include "qt/HelpWindow.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "help/HelpText.h"
#include "qt/LinkLabel.h"
#include "qt/WindowFrame.h"

namespace quillane {
namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The pages whose columns must line up use a fixed-pitch font; "Courier New" where it is
// installed, otherwise the system's monospace face.
QFont FixedPitchFont() {
    QFont font("Courier New", 9, QFont::Bold);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QPlainTextEdit* MakePageText(const HelpPage& page) {
    auto* text = new QPlainTextEdit;
    text->setPlainText(QString::fromStdString(page.text));
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (page.fixedPitch) text->setFont(FixedPitchFont());
    return text;
}

}  // namespace

HelpWindow::HelpWindow(const QString& versionLabel, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Quillane Help (Created By Vellacott)");
    setSizeGripEnabled(true);

    auto* topBar = new QHBoxLayout;
    topBar->setContentsMargins(4, 2, 4, 2);
    QString address = FromView(kFeedbackAddress);
    auto* link =
        new LinkLabel("Any Comments/Feature Requests/Bug Reports Can Be Sent To " + address, QUrl("mailto:" + address));
    // Wrapped where the window is narrow (a small or scaled screen), so that it never keeps the
    // window wider than the screen.
    link->setWordWrap(true);
    topBar->addWidget(link, 1);
    versionLabel_ = new QLabel(versionLabel);
    versionLabel_->setTextFormat(Qt::PlainText);
    versionLabel_->setFont(QFont("Arial", 10, QFont::Bold));
    QPalette red = versionLabel_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    versionLabel_->setPalette(red);
    topBar->addWidget(versionLabel_);

    pages_ = new QTabWidget;
    for (const HelpPage& page : HelpPages()) pages_->addTab(MakePageText(page), FromView(page.caption));

    exitButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogNoButton), "&Exit This Help Screen");
    exitButton_->setMinimumSize(141, 25);
    exitButton_->setAutoDefault(false);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottomBar = new QHBoxLayout;
    bottomBar->setContentsMargins(4, 0, 4, 2);
    bottomBar->addStretch();
    bottomBar->addWidget(exitButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(topBar);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottomBar);
}

void HelpWindow::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    if (lastPlace_.isValid()) {
        // Placed by its frame, as the first showing placed it; a client position would move the
        // window by its frame's thickness at every showing.
        resize(lastPlace_.size());
        if (QWindow* handle = windowHandle()) handle->setFramePosition(lastPlace_.topLeft());
        exec();
        return;
    }
    // The first showing covers the screen's available area, frame included, as a normal window,
    // not a maximised one, so the user can still make it smaller; later showings keep what the
    // user made of it. Shown modal already, as exec would show it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        ShowFramed(*this, area, area, false);
    }
    exec();
}

void HelpWindow::done(int result) {
    lastPlace_ = QRect(frameGeometry().topLeft(), size());
    QDialog::done(result);
}

}  // namespace quillane
