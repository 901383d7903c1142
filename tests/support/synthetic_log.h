#pragma once
// A large synthetic capture log for the benchmarks and the tests, in one of two mixes:
// - mixed: PC-VAN mail and SIG messages, NIFTY-Serve forum messages and Internet mail
//   in their services' screen layouts, with cp932 body text of realistic line lengths,
//   prompts between the articles, now and then a quoted block, a blank line or a line
//   longer than the line reader's 82 bytes;
// - forums: about three quarters NIFTY-Serve forum messages under the conference
//   header lines of their forums, a quarter PC-VAN mail, body lines of 40 to 76 bytes.
// The same seed and mix give the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace miruka::synthetic {

enum class LogMix { kMixed, kForums };

// The mix named "mixed" or "forums"; false for another name.
inline bool LogMixNamed(const std::string& name, LogMix* mix)
{
    if (name == "mixed") *mix = LogMix::kMixed;
    else if (name == "forums") *mix = LogMix::kForums;
    else return false;
    return true;
}

class SyntheticLog {
public:
    explicit SyntheticLog(uint32_t seed, LogMix mix = LogMix::kMixed) : state_(seed ? seed : 1), mix_(mix) {}

    // Writes `articles` articles of about `bytes` bytes in all (0: about 2000 bytes
    // an article). Returns the number of bytes written, -1 on a write error.
    int64_t Write(std::FILE* out, int articles, int64_t bytes)
    {
        const int64_t perArticle = bytes > 0 && articles > 0 ? bytes / articles : 2000;
        bodyBytes_ = perArticle > 400 ? perArticle - 260 : 140;
        int64_t written = 0;
        for (int i = 0; i < articles; ++i) {
            std::string a;
            if (mix_ == LogMix::kForums) ForumsMixArticle(a, i);
            else MixedArticle(a, i);
            if (Next(4) == 0) a += kPrompts[Next(kPromptCount)];
            if (std::fwrite(a.data(), 1, a.size(), out) != a.size()) return -1;
            written += static_cast<int64_t>(a.size());
        }
        return written;
    }

private:
    static constexpr const char* kWords[] = {
        "今日は", "ミルカ", "ログ", "の", "を", "読み", "ます。", "パソコン通信", "について", "、",
        "ＰＣ－ＶＡＮ", "ニフティ", "フォーラム", "会議室", "メール", "ありがとうございました。", "test",
        "log", "MIRUKA", "1997", "です", "が", "ﾓﾃﾞﾑ", "9600bps", "で", "つないで", "みました", "。",
        "ソフト", "表示", "漢字", "と", "半角ｶﾅ", "なかなか", "便利", "では", "ないでしょうか", "？",
    };
    static constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
    static constexpr const char* kPrompts[] = {
        "番号またはコマンド=\r\n",
        "＞\r\n",
        "続けて表示しますか (Y/N) ?\r\n",
        "リターンキーを押して下さい=\r\n",
    };
    static constexpr int kPromptCount = sizeof kPrompts / sizeof kPrompts[0];
    static constexpr const char* kHandles[] = {"ミルカ太郎", "Taro", "花子", "ﾄﾘ", "NIFTY好き", "通信子"};
    static constexpr int kHandleCount = sizeof kHandles / sizeof kHandles[0];

    uint32_t Next(uint32_t bound)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ % bound;
    }

    std::string Id()
    {
        char id[9];
        std::snprintf(id, sizeof id, "%c%c%c%05u", 'A' + Next(26), 'A' + Next(26), 'A' + Next(26), Next(100000));
        return id;
    }

    std::string Date(char* time)
    {
        char date[9];
        const uint32_t month = 1 + Next(12), day = 1 + Next(28);
        std::snprintf(date, sizeof date, "%02u/%02u/%02u", 90 + Next(8), month, day);
        std::snprintf(time, 6, "%02u:%02u", Next(24), Next(60));
        return date;
    }

    // Words up to `width` bytes (at least one word); never starts with a byte that
    // opens an article.
    std::string Words(size_t width)
    {
        std::string line;
        for (int tries = 0; line.size() < width && tries < 40; ++tries) {
            const char* w = kWords[Next(kWordCount)];
            if (!line.empty() && line.size() + std::char_traits<char>::length(w) > width) continue;
            line += w;
        }
        return line;
    }

    void Body(std::string& a, int& lines)
    {
        size_t bytes = 0;
        const size_t target = static_cast<size_t>(bodyBytes_) / 2 + Next(static_cast<uint32_t>(bodyBytes_) + 1);
        while (bytes < target) {
            std::string line;
            const uint32_t shape = Next(100);
            if (shape < 6) {
                line = "";                               // blank line
            } else if (shape < 18) {
                line = "> " + Words(20 + Next(50));      // quoted
            } else if (shape < 19) {
                line = Words(110 + Next(100));           // longer than one line piece
            } else {
                line = Words(16 + Next(60));
            }
            line += "\r\n";
            bytes += line.size();
            a += line;
            ++lines;
        }
    }

    void MixedArticle(std::string& a, int i)
    {
        switch (Next(10)) {
        case 0: case 1: case 2: PcvanMail(a, i); break;
        case 3: case 4: case 5: PcvanSig(a, i); break;
        case 6: case 7: case 8: NiftyForum(a, i); break;
        default: InternetMail(a, i); break;
        }
    }

    // A body of lines of 40 to 76 bytes, now and then a quoted or blank one.
    void EvenBody(std::string& a, int& lines)
    {
        size_t bytes = 0;
        const size_t target = static_cast<size_t>(bodyBytes_) / 2 + Next(static_cast<uint32_t>(bodyBytes_) + 1);
        while (bytes < target) {
            const uint32_t shape = Next(100);
            std::string line;
            if (shape < 4) line = "";
            else if (shape < 14) line = "> " + FilledWords(38, 74);
            else line = FilledWords(40, 76);
            line += "\r\n";
            bytes += line.size();
            a += line;
            ++lines;
        }
    }

    // Words of at least `low` bytes (when the tries allow) and at most `high`.
    std::string FilledWords(size_t low, size_t high)
    {
        std::string line = Words(low);
        for (int tries = 0; line.size() < low && tries < 40; ++tries) {
            const char* w = kWords[Next(kWordCount)];
            if (line.size() + std::char_traits<char>::length(w) <= high) line += w;
        }
        return line;
    }

    // Forum messages come in runs under the header line of their conference; one in
    // four articles is a PC-VAN mail between the runs.
    void ForumsMixArticle(std::string& a, int i)
    {
        if (Next(4) == 0) {
            PcvanMail(a, i, true);
            conferenceLeft_ = 0;
            return;
        }
        if (conferenceLeft_ == 0) {
            char line[200];
            static const char* kForums[] = {"FMIRUKA", "FPCVAN", "FSOFT", "FMODEM", "FKANJI"};
            std::string name = "ミルカの会議室" + std::to_string(Next(20));
            conference_ = 1 + Next(20);
            std::snprintf(line, sizeof line, "- %-7s  MES(%2u):%-48s-\r\n", kForums[Next(5)], conference_,
                          name.c_str());
            a += line;
            conferenceLeft_ = 3 + static_cast<int>(Next(20));
        }
        --conferenceLeft_;
        NiftyForum(a, i, true);
        if (Next(6) == 0) a += "＞\r\n";
    }

    void PcvanMail(std::string& a, int i, bool even = false)
    {
        char line[200], time[6];
        const std::string date = Date(time);
        std::snprintf(line, sizeof line, "#M%07d         %s    %s\r\n", i % 10000000, date.c_str(), time);
        a += line;
        std::snprintf(line, sizeof line, "発信者：%-8s  %s\r\n", Id().c_str(), kHandles[Next(kHandleCount)]);
        a += line;
        std::snprintf(line, sizeof line, "受信者：%-8s\r\n", Id().c_str());
        a += line;
        a += "文書名：" + Words(10 + Next(30)) + "\r\n";
        int lines = 0;
        if (even) EvenBody(a, lines);
        else Body(a, lines);
    }

    void PcvanSig(std::string& a, int i)
    {
        char line[200], time[6];
        const std::string date = Date(time);
        std::snprintf(line, sizeof line, "#%d/%u 　 ミルカの会議室%u\r\n", 100 + i % 90000, 1 + Next(9), Next(5));
        a += line;
        std::string body;
        int lines = 0;
        Body(body, lines);
        std::snprintf(line, sizeof line, "★タイトル (%-8s)  %s  %s   %d)\r\n", Id().c_str(), date.c_str(), time, lines);
        a += line;
        a += Words(10 + Next(40)) + "\r\n";
        a += "★内容\r\n";
        a += body;
    }

    void NiftyForum(std::string& a, int i, bool even = false)
    {
        char line[200], time[6];
        const std::string date = Date(time);
        char handle[17];
        std::snprintf(handle, sizeof handle, "%s", kHandles[Next(kHandleCount)]);
        std::snprintf(line, sizeof line, "%05d/%05d  %-8s %-16s %s\r\n", i % 100000, (i + 7) % 100000,
                      Id().c_str(), handle, Words(8 + Next(28)).c_str());
        a += line;
        // Under a conference header line the message carries that conference's number.
        if (Next(3) == 0)
            std::snprintf(line, sizeof line, "(%02u)   %s %s  %05uへのコメント\r\n", even ? conference_ : Next(30),
                          date.c_str(), time, Next(100000));
        else
            std::snprintf(line, sizeof line, "(%02u)   %s %s\r\n", even ? conference_ : Next(30), date.c_str(), time);
        a += line;
        int lines = 0;
        if (even) {
            a += "\r\n";
            EvenBody(a, lines);
        } else {
            Body(a, lines);
        }
    }

    void InternetMail(std::string& a, int i)
    {
        char line[200];
        std::snprintf(line, sizeof line, "----------------------%04d          \r\n", i % 10000);
        a += line;
        std::snprintf(line, sizeof line, "From: %s <user%u@example.jp>\r\n", kHandles[Next(kHandleCount)], Next(1000));
        a += line;
        a += "Subject: " + Words(10 + Next(30)) + "\r\n";
        static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::snprintf(line, sizeof line, "Date: Sat, %u %s 199%u %02u:%02u:%02u +0900\r\n", 1 + Next(28),
                      kMonths[Next(12)], Next(8), Next(24), Next(60), Next(60));
        a += line;
        std::snprintf(line, sizeof line, "Message-Id: <1997%04u.%u@example.jp>\r\n", Next(10000), 10000 + i);
        a += line;
        a += "\r\n";
        int lines = 0;
        Body(a, lines);
    }

    uint32_t state_;
    LogMix mix_;
    int conferenceLeft_ = 0;
    uint32_t conference_ = 1;   // number of the conference whose header came last
    int64_t bodyBytes_ = 1740;
};

}  // namespace miruka::synthetic
