// The lines that the start prefilter passes by are lines that every start detector
// leaves alone: checked on the lines of every fixture, sample and synthetic log, on
// variants of them with marks written at the columns the detectors look at, and in
// the context states that change what a detector does.
#include "store/start_prefilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/line_corpus.h"
#include "store/article_base.h"
#include "store/log_loader.h"
#include "store/mfile.h"

namespace miruka {
namespace {

void AddLinesOf(const std::string& text, std::vector<std::string>& lines)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        // As the line reader hands them out: pieces of at most 82 bytes.
        for (size_t piece = at; piece < end; piece += kMaxLineBytes)
            lines.push_back(text.substr(piece, std::min<size_t>(kMaxLineBytes, end - piece)));
        at = end;
    }
}

std::vector<std::string> CorpusLines()
{
    std::vector<std::string> lines;
    for (const std::string& text : synthetic::StoredLogTexts()) AddLinesOf(text, lines);
    for (const std::string& text : synthetic::SyntheticLogTexts(5, 300)) AddLinesOf(text, lines);
    return lines;
}

// The line with one of the bytes the detectors look for written at one of the columns
// they look at; now and then a mark of the detectors' own texts at the start.
std::string Variant(const std::string& line, uint32_t& state)
{
    auto next = [&state](uint32_t bound) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % bound;
    };
    static const char kBytes[] = " /:[]#-=@0123456789AZalrIHh(\r\x82\x83\x94";
    static const int kColumns[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 18, 20, 21, 35, 41, 43, 52, 64, 68, 73, 76, 79};
    static const char* kStarts[] = {
        "ＩＤ", "コマンド", "番号またはコマンド=J", "番号　発言 (未読)", "番号　総数　登録済", "番号 ファイル名   登録者ID",
        "データライブラリ (1:", "データ名：", "ＯＳＬ\r", "ライブラリィ\r", "前回までのお知らせ\r", "今週のお知らせ    NEW",
        "パスワード\r", "＞", "－会議室", "インターネットニュース\r", "フォーラム\r", "電子会議室\r", "東京商工",
        "【企業名】", "lib>", "LIB>", "ID (", "ID  <", "hp>rea", "12/", "00045/00000 ", "- ", " 帝国"};
    std::string v = line;
    if (next(4) == 0) v.insert(0, kStarts[next(sizeof kStarts / sizeof kStarts[0])]);
    for (uint32_t edits = 1 + next(3); edits > 0; --edits) {
        const size_t at = static_cast<size_t>(kColumns[next(sizeof kColumns / sizeof kColumns[0])] - 1);
        if (v.size() <= at) v.resize(at + 1, ' ');
        v[at] = kBytes[next(sizeof kBytes - 1)];
    }
    if (v.size() > kJoinedLineBytes) v.resize(kJoinedLineBytes);
    return v;
}

TEST(StartPrefilter, PassesByOnlyLinesThatNoDetectorTakes)
{
    std::vector<std::string> lines = CorpusLines();
    ASSERT_GT(lines.size(), 10000u);
    uint32_t state = 1997;
    const size_t corpus = lines.size();
    for (size_t i = 0; i < corpus; ++i)
        for (int k = 0; k < 3; ++k) lines.push_back(Variant(lines[i], state));

    auto base = std::make_unique<ArticleBase>();
    Article record{};
    size_t plainPassed = 0;   // lines of the logs themselves, in the context of a load's start
    for (const int32_t kind : {0, 2, 32, 42}) {
        for (const int32_t step : {0, 100, 130, 131}) {
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                ParserContext& ctx = base->Context();
                ctx = ParserContext{};
                ctx.currentKind = kind;
                ctx.niftyStep = step;
                char text[kJoinedLineBytes + 1] = {};
                std::memcpy(text, line.data(), line.size());
                ParseLine p{*base, ctx, text, static_cast<int>(line.size()), 0, 1, &record};
                if (!StartsNothing(p)) continue;
                if (i < corpus && kind == 0 && step == 0) ++plainPassed;
                ParserContext before;
                std::memcpy(&before, &ctx, sizeof ctx);
                const Article recordBefore = record;
                ASSERT_EQ(RunStartDetectors(p), 0) << line;
                ASSERT_EQ(std::memcmp(&before, &ctx, sizeof ctx), 0) << "context changed by " << line;
                ASSERT_EQ(std::memcmp(&recordBefore, &record, sizeof record), 0) << "record changed by " << line;
                ASSERT_EQ(std::string(text, line.size()), line);
            }
        }
    }
    // Most lines are article text and are passed by.
    EXPECT_GT(plainPassed, corpus / 2);
}

// The prefilter is asked of a line's text up to its length, which stops short of the
// line's end where the line holds a NUL: the answer must come from those bytes alone.
TEST(StartPrefilter, AnswersFromALinesOwnBytesWhateverFollowsThem)
{
    std::vector<std::string> lines = CorpusLines();
    uint32_t state = 2024;
    const size_t corpus = lines.size();
    for (size_t i = 0; i < corpus; ++i) lines.push_back(Variant(lines[i], state));
    // Lines that the next one continues: a line cut at 82 bytes, and ends of a window.
    for (const char* start : {"", "1", "12", "ＩＤ", "番", "l"})
        for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{63}, size_t{67}, size_t{82}})
            lines.push_back((start + std::string(n, '7')).substr(0, kMaxLineBytes));
    // Bytes the prefilter's tests look for, at every column a line may lack.
    const std::string after = std::string("0/ [12/ ") + std::string(80, '/') + "ＩＤ";
    size_t differ = 0;
    for (const std::string& line : lines) {
        const int n = static_cast<int>(std::min<size_t>(line.size(), kMaxLineBytes));
        if (n == 0) continue;
        const std::string alone = line.substr(0, static_cast<size_t>(n));
        const std::string followed = alone + after;
        if (LineStartsNothing(alone.c_str(), n) != LineStartsNothing(followed.c_str(), n)) ++differ;
    }
    EXPECT_EQ(differ, 0u);
}

}  // namespace
}  // namespace miruka
