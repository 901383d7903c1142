/*
 * Passes each store message to the installed sink, or prints caption and text to stderr while the
 * sink is empty.
 */
#include "store/store_messages.h"

#include <cstdio>

namespace miruka {

namespace {
// Built on first use, so it exists even for a call made during static initialisation.
MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}
}  // namespace

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void ShowStoreMessage(const std::string& text, const std::string& caption)
{
    if (Sink()) {
        Sink()(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace miruka
