#pragma once
// The title window's side of ArticleHost, an object of its own: what its article
// windows ask of it, answered from the window's store, title list, settings and article
// window table. The title window owns one and hands it to each article window.
#include <string>

#include "artwin/article_host.h"

namespace miruka {

class TMyWindow;

class TitleArticleHost final : public ArticleHost {
public:
    explicit TitleArticleHost(TMyWindow& window) : window_(window) {}

    const ArticleBase* Store() const override;
    const Article* ArticleAt(int position) const override;
    int ShownCount() const override;
    int CurrentPosition() const override;
    std::string LogFileName(int position) const override;
    std::string LogFileNameText(int position) const override;
    std::string TitleLineAt(int position) const override;
    void SelectPosition(int position) override;
    void MarkRead(int position) override;
    void ToggleMarkAt(int position) override;
    void SetCommentDestination(int position, const char* number) override;
    const Settings& Config() const override;
    bool ResponseEditorRunning() const override;
    void SetResponseProfile(const std::string& path) override;
    void TurnMacroModeOff() override;
    MacroLabels& MacroMenuLabels() override;
    platform::RegKey* OpenDialogKey() const override;
    int OpenArticleWindows() const override;
    void ArticleWindowClosed(int slot) override;
    void RememberArticleWindowPlace(bool replaceable, const WindowPlace& place) override;
    void BringToFront() override;
    void SetWriteFile(const std::string& path) override;
    THandleDlg* OpenHandleRegistration() override;
    void PostTitleCommand(int id) override;

private:
    TMyWindow& window_;
};

}  // namespace miruka
