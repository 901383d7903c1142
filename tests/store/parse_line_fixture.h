#pragma once
// A store, the record being built and the ParseLines handed to the detectors, header
// tests and recognisers under test, as the reading loop would hand them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/article_base.h"
#include "store/parse_line.h"
#include "store/text_utils.h"

namespace miruka {

// A line whose texts stand at fixed 1-based byte columns, blanks in between and padded
// with blanks to `width` bytes, then CR LF. A text that reaches a later text's column
// is overwritten there.
inline std::string AtColumns(std::initializer_list<std::pair<int, std::string>> parts, int width = 0)
{
    std::string s;
    for (const auto& [column, text] : parts) {
        const std::size_t at = static_cast<std::size_t>(column - 1);
        if (s.size() < at) s.append(at - s.size(), ' ');
        s.replace(at, text.size(), text);
    }
    if (s.size() < static_cast<std::size_t>(width)) s.append(static_cast<std::size_t>(width) - s.size(), ' ');
    return s + "\r\n";
}

struct FixtureDay {
    int year;
    int month;
    int day;
};

// The record the recognisers fill: all zero, or as InitArticle leaves a new one.
enum class FixtureRecord { kZeroed, kInitialised };

class ParseLineFixture : public ::testing::Test {
protected:
    using RulesLookup = const KindRules* (*)(int32_t kind);

    ParseLineFixture(RulesLookup rulesFor, FixtureDay today, FixtureRecord record)
        : rulesFor_(rulesFor), today_(today), record_(record)
    {
    }

    void SetUp() override
    {
        SetFixedToday(today_.year, today_.month, today_.day);
        if (record_ == FixtureRecord::kInitialised) InitArticle(article_, 0, 0, 0, 0);
    }
    void TearDown() override { SetFixedToday(0, 0, 0); }

    // A ParseLine over a private copy of `text` (one spare NUL after it). Earlier lines
    // and their texts stay valid until ForgetLines.
    ParseLine& Line(const std::string& text, int lineNo = 1, bool withArticle = true)
    {
        texts_.push_back(std::make_unique<std::string>(text));
        std::string& copy = *texts_.back();
        copy.push_back('\0');
        lines_.push_back(std::make_unique<ParseLine>(ParseLine{base_, base_.Context(), copy.data(),
                                                               static_cast<int>(text.size()), 0, lineNo,
                                                               withArticle ? &article_ : nullptr}));
        return *lines_.back();
    }
    // The line handed out last, with the requests a recogniser left on it.
    ParseLine& LastLine() { return *lines_.back(); }
    void ForgetLines()
    {
        lines_.clear();
        texts_.clear();
    }

    const KindRules& Rules(int kind)
    {
        const KindRules* rules = rulesFor_(kind);
        EXPECT_NE(rules, nullptr) << "kind " << kind;
        static const KindRules none{};
        return rules != nullptr ? *rules : none;
    }
    ParserContext& Ctx() { return base_.Context(); }
    const ForumEntry& Forum() const { return *base_.Forum(article_.forumIndex); }

    ArticleBase base_;
    Article article_{};

private:
    RulesLookup rulesFor_;
    FixtureDay today_;
    FixtureRecord record_;
    std::vector<std::unique_ptr<std::string>> texts_;
    std::vector<std::unique_ptr<ParseLine>> lines_;
};

}  // namespace miruka
