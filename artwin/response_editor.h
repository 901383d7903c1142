#pragma once
// The response editor: the user's outside editor (setting ResEditor) started by an
// article window on a response file or on the whole article, one at a time, and its
// watcher. The watcher is a thread that waits for the editor process to end; then it
// removes the response file a macro run created and the temporary article file when
// the user left them unchanged (a changed file is never removed) and tells the article
// windows on the GUI thread. The state shared with the watcher lives under one lock.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "store/file_facts.h"

class QWidget;

namespace miruka {

struct Settings;

extern const char kEditorCaption[];      // "ｴﾃﾞｨﾀｰｵｰﾌﾟﾝ不可！"
extern const char kEditorNotSet[];       // "ｴﾃﾞｨﾀｰの設定をしてください"
extern const char kEditorRunning[];      // "ｴﾃﾞｨﾀｰは既に起動しています"

class ResponseEditor {
public:
    static ResponseEditor& Instance();

    bool Running() const;
    // The running editor's process, or -1.
    pid_t Pid() const;
    // Refuses, with its message, when ResEditor is not set or an editor runs.
    bool Check(QWidget* parent, const Settings& settings) const;
    // The last macro run created the response file (cleared at the start of every run).
    void SetNewFile(bool created);
    // Writes the rows to a new private temporary file; its path, or "" (with the
    // message) when it cannot be written.
    std::string WriteTemporaryArticle(QWidget* parent, const std::vector<std::string>& rows);
    // Starts the editor on `file`. With `take` the file's stamp is remembered, so that
    // the watcher can tell whether the user changed it.
    bool Start(QWidget* parent, const Settings& settings, const std::string& file, int lineNumber, bool take);
    // Text was pasted into the editor unquoted: the response file is kept whatever
    // happens to it.
    void KeepResponse();
    // Called on the GUI thread after the watcher has cleaned up.
    void SetEndedCallback(std::function<void()> ended) { ended_ = std::move(ended); }
    // Asks a running editor to close (the title window closes).
    void Close();

private:
    ResponseEditor() = default;
    void Watch(pid_t pid);

    mutable std::mutex lock_;
    pid_t pid_ = -1;
    bool newFile_ = false;
    bool tempFile_ = false;
    std::string responsePath_;
    std::string tempPath_;
    FileStamp stamp_;
    std::function<void()> ended_;
};

}  // namespace miruka
