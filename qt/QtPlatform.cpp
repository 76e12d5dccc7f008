/*
 * Puts up the program's boxes, file dialogs and help window, and passes menu, title, note and
 * status changes on to the main window. The window pointer stays null until SetMainWindow is
 * called; until then boxes and dialogs have no parent, and calls that need the window do nothing
 * or return a default value. The methods that show a box, a dialog or the help window end their
 * wait with GiveKeyboardBack. The open and save dialogs share RunPictureDialog and one remembered
 * folder, so an accepted choice in one sets where the next starts.
 */
#include "qt/QtPlatform.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>

#include "help/HelpText.h"
#include "qt/HelpWindow.h"
#include "qt/MainWindow.h"
#include "qt/RecentPictures.h"
#include "qt/TextBox.h"
#include "qt/TextLines.h"
#include "shell/Startup.h"

namespace quillane {
namespace {

// Qt reads a filter's patterns from the parentheses at its end, separated by spaces; the text
// shown stays as given.
QString FilterText(const std::vector<FileFilter>& filters) {
    // For example, "Pictures" with "*.bmp;*.png" becomes "Pictures (*.bmp *.png)". Qt expects ";;"
    // between filters.
    QStringList entries;
    for (const FileFilter& filter : filters) {
        QString patterns = QString::fromStdString(filter.patterns);
        patterns.replace(';', ' ');
        entries << QString::fromStdString(filter.shownAs) + " (" + patterns + ")";
    }
    return entries.join(";;");
}

}  // namespace

QString QtPlatform::StartFolder() const {
    // Checked at each use, because the folder may have been removed since it was remembered, or
    // StartDialogsIn may have been given a path that is no folder.
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir()) return lastFolder_;
    // Qt may name a pictures folder that does not exist, so this one is checked too before the
    // home folder is taken.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

void QtPlatform::RememberFolderOf(const QString& file) {
    lastFolder_ = QFileInfo(file).absolutePath();
}

// Both are defined here, where HelpWindow is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

void QtPlatform::MessageBox(BoxOwner owner, const std::string& text, const std::string& caption, BoxIcon icon) {
    // Any other owner gives a box without a parent, even when the main window exists.
    QWidget* parent = owner == BoxOwner::MainWindow ? window_ : nullptr;
    ShowTextBox(parent, icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                QString::fromStdString(caption), QString::fromStdString(text));
    GiveKeyboardBack();
}

void QtPlatform::ShowMessage(const std::string& text) {
    ShowTextBox(window_, QMessageBox::NoIcon, kApplicationTitle, QString::fromStdString(text));
    GiveKeyboardBack();
}

std::optional<std::string> QtPlatform::RunPictureDialog(QFileDialog& dialog, const std::vector<FileFilter>& filters,
                                                        const std::string& suggestedName) {
    // A typed name need not exist: the loader then reports that the picture did not load.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Hides the patterns in parentheses that FilterText adds, so the user sees just the filter's
    // name.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(FilterText(filters));
    // Both dialogs start in the folder used last, which for a save may be the open dialog's.
    dialog.setDirectory(StartFolder());
    if (!suggestedName.empty()) dialog.selectFile(QString::fromStdString(suggestedName));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Done before the result is looked at, so a cancelled dialog gives back the keyboard and the
    // context as well.
    GiveKeyboardBack();
    if (!accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    // A cancelled dialog never gets here and leaves the remembered folder as it was.
    RememberFolderOf(chosen);
    return chosen.toStdString();
}

std::optional<std::string> QtPlatform::OpenPictureDialog(const std::vector<FileFilter>& filters) {
    QFileDialog dialog(window_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return RunPictureDialog(dialog, filters, {});
}

std::optional<std::string> QtPlatform::OpenFileDialog(const std::string& title,
                                                      const std::vector<FileFilter>& filters) {
    QFileDialog dialog(window_, QString::fromStdString(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return RunPictureDialog(dialog, filters, {});
}

bool QtPlatform::AskYesNo(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, window_);
    // Enter answers No unless the user moves to Yes, and any result other than Yes counts as no.
    box.setDefaultButton(QMessageBox::No);
    // Keeps Qt from reading a text with characters such as < as markup.
    box.setTextFormat(Qt::PlainText);
    const bool yes = box.exec() == QMessageBox::Yes;
    GiveKeyboardBack();
    return yes;
}

std::optional<std::string> QtPlatform::SavePictureDialog(const std::vector<FileFilter>& filters,
                                                         const std::string& defaultExtension,
                                                         const SaveDialogRequest& request) {
    QFileDialog dialog(window_, QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's dialog returns the path of an existing file without asking, so a question about
    // overwriting is left to the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString suffix = QString::fromStdString(defaultExtension);
    // ".bmp" becomes "bmp". The dialog adds the suffix with its own dot to a name typed without
    // one: "wall" gives "wall.bmp".
    if (suffix.startsWith('.')) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    return RunPictureDialog(dialog, filters, request.suggestedName);
}

void QtPlatform::SetMenuMark(int commandId, bool marked) {
    if (window_) window_->SetMenuMark(commandId, marked);
}

void QtPlatform::SetMenuItem(int commandId, const std::string& caption, bool shown) {
    if (window_) window_->SetMenuItem(commandId, caption, shown);
}

void QtPlatform::SetTitleDetail(const std::string& detail) {
    if (!window_) return;
    // An empty detail brings back the plain title.
    window_->setWindowTitle(detail.empty() ? QString(kMainWindowTitle)
                                           : QString(kMainWindowTitle) + " - " + QString::fromStdString(detail));
}

void QtPlatform::SetStatusText(const std::string& text) {
    if (window_) window_->SetStatusText(QString::fromStdString(text));
}

void QtPlatform::StartDialogsIn(const std::filesystem::path& folder) {
    // Taken unchecked, since StartFolder tests it before use; the next accepted dialog replaces
    // it.
    lastFolder_ = QString::fromStdString(folder.string());
}

std::vector<std::filesystem::path> QtPlatform::RecentPictures() {
    return ReadRecentPictures();
}

void QtPlatform::SetRecentPictures(const std::vector<std::filesystem::path>& pictures) {
    WriteRecentPictures(pictures);
}

void QtPlatform::ShowPassingNote(const std::string& text) {
    if (window_) window_->ShowPassingNote(QString::fromStdString(text));
}

SetLine QtPlatform::SetTextLine(const std::string& text, int height) {
    // The drawing's device pixels are the window's: crisp under any scale factor.
    if (!window_) return {};
    return SetTextLineIn(QGuiApplication::font(), QString::fromStdString(text), height, window_->devicePixelRatioF());
}

void QtPlatform::CopyText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

Size QtPlatform::ClientSize() {
    return window_ ? window_->ClientSize() : Size{};
}

Size QtPlatform::PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    // Qt gives the size in scaled units: 1280 x 720 at a ratio of 1.5 is 1920 x 1080 device
    // pixels.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return {size.width(), size.height()};
}

void QtPlatform::RequestClose() {
    if (window_) window_->Messages().SendClose();
}

void QtPlatform::ShowHelpWindow() {
    // Made when first asked for, not at start-up: most runs never open it. It is kept, hidden,
    // and shown again as the user left it.
    if (!helpWindow_) {
        // The version text is worked out once, when the window is made.
        helpWindow_ = std::make_unique<HelpWindow>(QString::fromStdString(VersionLabelText(ExecutablePath())));
    }
    helpWindow_->ShowModal();
    GiveKeyboardBack();
}

void QtPlatform::GiveKeyboardBack() {
    if (!window_) return;
    // With MakeCurrent last, the program's context is current on return whatever handing over the
    // keyboard did.
    window_->TakeKeyboard();
    // The command goes on drawing (a save) with the program's context, whatever the window
    // system made current while the box was up.
    window_->MakeCurrent();
}

}  // namespace quillane
