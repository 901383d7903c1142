#pragma once
// The store shows a few messages (an unreadable file) without knowing any window:
// the program or the CLI installs the sink that shows them.
#include <functional>
#include <string>

namespace miruka {

// text and caption are cp932.
using MessageSink = std::function<void(const std::string& text, const std::string& caption)>;

void SetMessageSink(MessageSink sink);   // an empty sink restores the default (stderr)
void ShowStoreMessage(const std::string& text, const std::string& caption);

}  // namespace miruka
