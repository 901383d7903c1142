#include "store/ish_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "store/ish_block.h"
#include "store/ish_crc.h"

namespace miruka {

namespace {

// One volume (or a single-volume file) as it came out of the text.
struct Volume {
    IshHeader header;
    bool whole = false;
    std::string bytes;
    int repaired = 0;
    std::string failure;
};

// Candidate lines: the text split at LF, each with its bytes 00-1F and 7F removed
// wherever they stand; lines left empty are skipped.
class CandidateLines {
public:
    explicit CandidateLines(std::string_view text) : text_(text) {}
    bool Next(std::string* line)
    {
        while (at_ < text_.size()) {
            size_t end = text_.find('\n', at_);
            if (end == std::string_view::npos) end = text_.size();
            line->clear();
            for (size_t i = at_; i < end; ++i) {
                const uint8_t b = static_cast<uint8_t>(text_[i]);
                if (b >= 0x20 && b != 0x7F) line->push_back(static_cast<char>(b));
            }
            at_ = end + 1;
            if (!line->empty()) return true;
        }
        return false;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Gathers the data and check lines of one volume into blocks and repairs each block
// as it closes: at its diagonal line, or when a sequence number lower than the last
// one starts the next block.
class VolumeReader {
public:
    explicit VolumeReader(const IshHeader& header)
        : block_(IshModeOf(header.mode).rawLength)
    {
        volume_.header = header;
        const uint64_t perLine = static_cast<uint64_t>(block_.RawLength() - 3);
        dataLines_ = (static_cast<uint64_t>(header.VolumeLength()) + 2 + perLine - 1) / perLine;
        blocks_ = (dataLines_ + perLine - 1) / perLine;
    }

    bool HasData() const { return hasData_; }
    bool Complete() const { return closed_ >= blocks_; }

    void Accept(const uint8_t* raw)
    {
        const int L = block_.RawLength();
        const int sequence = raw[0];
        if (sequence == 0 || sequence == L - 1 || sequence > L) return;
        if (sequence < previous_) CloseBlock();
        if (Complete()) return;
        hasData_ = true;
        block_.Put(sequence, raw);
        previous_ = sequence;
        if (sequence == L) CloseBlock();
    }

    Volume Finish()
    {
        if (!block_.Empty()) CloseBlock();
        if (volume_.failure.empty() && !Complete())
            volume_.failure = "incomplete: " + std::to_string(closed_) + " of " + std::to_string(blocks_) +
                              " blocks found";
        if (volume_.failure.empty()) CheckFileCrc();
        if (!volume_.failure.empty()) volume_.bytes.clear();
        volume_.whole = volume_.failure.empty();
        return std::move(volume_);
    }

private:
    void CloseBlock()
    {
        previous_ = 0;
        if (block_.Empty()) return;
        const uint64_t perBlock = static_cast<uint64_t>(block_.RawLength() - 3);
        const int dataLines = static_cast<int>(std::min<uint64_t>(perBlock, dataLines_ - closed_ * perBlock));
        ++closed_;
        if (volume_.failure.empty()) {
            const int repaired = block_.Repair(dataLines);
            if (repaired < 0) {
                volume_.failure = "block " + std::to_string(closed_) + " of " + std::to_string(blocks_) +
                                  " cannot be repaired (" + std::to_string(block_.LostRows(dataLines)) +
                                  " data lines lost)";
            } else {
                volume_.repaired += repaired;
                for (int r = 1; r <= dataLines; ++r)
                    volume_.bytes.append(reinterpret_cast<const char*>(block_.Payload(r)), perBlock);
            }
        }
        block_.Clear();
    }

    // The payload stream is the file's bytes, their stored CRC and zeros.
    void CheckFileCrc()
    {
        const size_t length = volume_.header.VolumeLength();
        const auto* data = reinterpret_cast<const uint8_t*>(volume_.bytes.data());
        const uint16_t stored = static_cast<uint16_t>(data[length] << 8 | data[length + 1]);
        if (stored != IshStoredCrc(data, length)) {
            volume_.failure = "file CRC error";
            return;
        }
        volume_.bytes.resize(length);
    }

    Volume volume_;
    IshBlock block_;
    uint64_t dataLines_ = 0;
    uint64_t blocks_ = 0;
    uint64_t closed_ = 0;
    int previous_ = 0;
    bool hasData_ = false;
};

std::vector<Volume> ReadVolumes(std::string_view text)
{
    std::vector<Volume> volumes;
    std::optional<VolumeReader> reader;
    IshHeader current;
    CandidateLines lines(text);
    std::string line;
    uint8_t raw[kIshMaxRawLength];
    while (lines.Next(&line)) {
        const int headerLength = DecodeIshHeaderLine(line, raw);
        IshHeader header;
        if (headerLength != 0 && ParseIshHeader(raw, headerLength, &header)) {
            // The copies of the current header are skipped; the same header again
            // after data lines (the same post twice) starts the file over.
            if (reader && header.SameHeader(current) && !reader->HasData()) continue;
            if (reader) volumes.push_back(reader->Finish());
            current = header;
            reader.emplace(header);
            continue;
        }
        if (!reader || !DecodeIshLine(current.mode, line, raw)) continue;
        reader->Accept(raw);
        if (reader->Complete()) {
            volumes.push_back(reader->Finish());
            reader.reset();
        }
    }
    if (reader) volumes.push_back(reader->Finish());
    return volumes;
}

// Volumes belong to one file when their headers agree on the file: a single volume
// only with its own exact header, a multi-volume part by name, size, CRCs and P.
std::string FileKey(const IshHeader& h)
{
    if (h.volume == 0) return std::string(reinterpret_cast<const char*>(h.raw), static_cast<size_t>(h.rawLength));
    std::string key(reinterpret_cast<const char*>(h.raw + 12), 11);
    char fields[64];
    std::snprintf(fields, sizeof fields, "/%u/%u/%u/%u/%u", static_cast<unsigned>(h.mode), h.size, h.wholeCrc,
                  h.wholeCrc32, h.volumeBytes);
    return key + fields;
}

IshFile FileOf(const IshHeader& header)
{
    IshFile file;
    file.header = header;
    file.name = header.name;
    file.size = header.size;
    file.hasTime = IshHeaderTime(header, &file.modified);
    return file;
}

// A file of several volumes is whole when every volume is, in order, and the whole
// file's CRCs check. A period encoder on a 64-bit machine wrote a wrong CRC-32, so
// that one only warns when the CRC-16 agrees.
IshFile JoinVolumes(const std::map<int, Volume>& parts)
{
    const IshHeader& first = parts.begin()->second.header;
    IshFile file = FileOf(first);
    const uint32_t count = first.Volumes();
    for (uint32_t v = 1; v <= count; ++v) {
        const auto part = parts.find(static_cast<int>(v));
        if (part == parts.end()) {
            file.failure = "volume " + std::to_string(v) + " of " + std::to_string(count) + " missing";
            break;
        }
        if (!part->second.whole) {
            file.failure = "volume " + std::to_string(v) + ": " + part->second.failure;
            break;
        }
        file.repairedLines += part->second.repaired;
        file.bytes += part->second.bytes;
    }
    if (file.failure.empty()) {
        const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
        if (IshStoredCrc(data, file.bytes.size()) != first.wholeCrc) file.failure = "file CRC error";
        else if (IshCrc32(data, file.bytes.size()) != first.wholeCrc32) file.warning = "the CRC-32 of the header differs";
    }
    file.whole = file.failure.empty();
    if (!file.whole) file.bytes.clear();
    return file;
}

}  // namespace

std::vector<IshFile> DecodeIsh(std::string_view text)
{
    // Files in the order their first header appears; per file its volumes, the first
    // whole copy of each kept (a post read twice is decoded once).
    std::vector<std::string> order;
    std::map<std::string, std::map<int, Volume>> files;
    for (Volume& v : ReadVolumes(text)) {
        const std::string key = FileKey(v.header);
        auto& parts = files[key];
        if (parts.empty()) order.push_back(key);
        const auto known = parts.find(v.header.volume);
        if (known == parts.end()) parts.emplace(v.header.volume, std::move(v));
        else if (!known->second.whole && v.whole) known->second = std::move(v);
    }

    std::vector<IshFile> decoded;
    for (const std::string& key : order) {
        std::map<int, Volume>& parts = files[key];
        if (parts.begin()->first != 0) {
            decoded.push_back(JoinVolumes(parts));
            continue;
        }
        Volume& v = parts.begin()->second;
        IshFile file = FileOf(v.header);
        file.whole = v.whole;
        file.bytes = std::move(v.bytes);
        file.repairedLines = v.repaired;
        file.failure = v.failure;
        decoded.push_back(std::move(file));
    }
    return decoded;
}

std::string IshStatusText(const IshFile& file)
{
    if (!file.whole) return "failed: " + file.failure;
    if (file.repairedLines > 0) return "repaired " + std::to_string(file.repairedLines);
    return "ok";
}

}  // namespace miruka
