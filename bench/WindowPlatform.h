/*
 * Answers a view's platform calls without a windowing system: the size given at construction comes
 * back from both size queries, requests to show or change something do nothing, and questions get
 * a fixed negative or empty answer. No call alters the object, so calls may come in any order and
 * none waits for a user.
 */
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Platform.h"

namespace quillane::bench {

// The desktop's services, for a view that asks only for the client size.
class WindowSizedPlatform : public Platform {
public:
    explicit WindowSizedPlatform(Size window) : window_(window) {}
    void MessageBox(BoxOwner, const std::string&, const std::string&, BoxIcon) override {}
    void ShowMessage(const std::string&) override {}
    // Declines at once, so code that needs a yes takes its other branch.
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> OpenPictureDialog(const std::vector<FileFilter>&) override { return {}; }
    std::optional<std::string> OpenFileDialog(const std::string&, const std::vector<FileFilter>&) override {
        return {};
    }
    std::optional<std::string> SavePictureDialog(const std::vector<FileFilter>&, const std::string&,
                                                 const SaveDialogRequest&) override {
        return {};
    }
    void SetMenuMark(int, bool) override {}
    void SetMenuItem(int, const std::string&, bool) override {}
    void SetTitleDetail(const std::string&) override {}
    void ShowPassingNote(const std::string&) override {}
    SetLine SetTextLine(const std::string&, int) override { return {}; }
    void CopyText(const std::string&) override {}
    void StartDialogsIn(const std::filesystem::path&) override {}
    // Stays empty even after SetRecentPictures, which drops the list it is given.
    std::vector<std::filesystem::path> RecentPictures() override { return {}; }
    void SetRecentPictures(const std::vector<std::filesystem::path>&) override {}
    Size ClientSize() override { return window_; }
    // Equal to ClientSize, so the window appears to fill the screen.
    Size PrimaryScreenSize() override { return window_; }
    void RequestClose() override {}
    void ShowHelpWindow() override {}

private:
    Size window_;
};

}  // namespace quillane::bench
