#pragma once
// The recipient list of an article window: the addresses found in an article's header
// lines (senders, recipients, Reply-To, carbon-copy lists), in the order found, each
// once, at most 500 of at most 80 bytes. A response's "$3" line is written once per
// recipient.
#include <string>
#include <vector>

#include "store/article.h"

namespace miruka {

constexpr int kMaxRecipients = 500;
constexpr int kMaxRecipientBytes = 80;

class RecipientList {
public:
    // Starts over for a newly loaded article.
    void Clear();
    // Looks at one line of the article (without its line end).
    void Collect(const std::string& line, int kind, const char* articleId);
    // Reads the article's lines from its log and collects from each; false when the log
    // cannot be read.
    bool CollectFromLog(const std::string& fileName, const Article& a);

    const std::vector<std::string>& Addresses() const { return addresses_; }
    bool Empty() const { return addresses_.empty(); }

private:
    void Add(const std::string& address);
    void CollectFrom(const std::string& line);

    std::vector<std::string> addresses_;
    bool inRecipientsBlock_ = false;
    bool fromTaken_ = false;
    bool atLinesTaken_ = false;
};

// The addresses a "$3" line is written for: the list without "MHSX400", "INE00..."
// and the user's own IDs; for kind 11 an address with ".jp" is written as "INET:" + it.
std::vector<std::string> ResponseRecipients(const RecipientList& list, int kind,
                                            const std::vector<std::string>& ownIds);

// True when "$3" of a body line stands for the recipients, not the article's ID.
bool WritesRecipients(const RecipientList& list, int kind);

}  // namespace miruka
